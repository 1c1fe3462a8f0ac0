#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "proxies/record.h"
#include "rpc/zorv_api_impl.h"
#include "rpc_service.h"
#include "zorv_sdk/rpc/rpc_client.h"

namespace facade_test {

// Equality of results (a robot message has no operator==).
inline bool same(const kovo::common_interface::RobotMsg &a, const kovo::common_interface::RobotMsg &b)
{
    return a.timestamp == b.timestamp && a.level == b.level && a.code == b.code && a.source == b.source &&
           a.args == b.args;
}
template <class T>
bool same(const T &a, const T &b)
{
    return a == b;
}
template <class T>
bool same(const std::vector<T> &a, const std::vector<T> &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (!same(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

/// An RpcClient that shows its call layer to the tests, as its interface
/// objects reach it.
class TestClient : public kovo::zorv_sdk::RpcClient
{
public:
    kovo::jsonrpc_client::ClientRef calls() { return d_->anchor(); }
};

/// A record of the class "Probe": runs the proxy pattern with any result type
/// and any parameters, as the rows do.
class ProbeRecord : public kovo::jsonrpc_client::NamedRecord
{
public:
    ProbeRecord(const std::string &name, kovo::jsonrpc_client::ClientRef client, bool mock)
        : NamedRecord("Probe", name, std::move(client), mock)
    {
    }

    template <class R>
    R invoke(const char *op, kovo::jsonrpc_client::Params params = {})
    {
        return call<R>(op, params);
    }
};

/// Counts the request ids that the proxies draw.
class IdDraws
{
public:
    IdDraws() : saved_(kovo::jsonrpc_client::requestIdMaker)
    {
        count() = 0;
        real() = saved_;
        kovo::jsonrpc_client::requestIdMaker = &counted;
    }
    ~IdDraws() { kovo::jsonrpc_client::requestIdMaker = saved_; }

    int drawn() const { return count(); }

private:
    static int &count()
    {
        static int n = 0;
        return n;
    }
    static std::string (*&real())()
    {
        static std::string (*maker)() = nullptr;
        return maker;
    }
    static std::string counted()
    {
        ++count();
        return real()();
    }

    std::string (*saved_)();
};

/// A fake controller with the robots rob1 and rob2 and the axis axis1, and a
/// client logged in to it.
class ControllerTest : public ::testing::Test
{
protected:
    static fake_controller::RpcServiceOptions options()
    {
        fake_controller::RpcServiceOptions o;
        o.robots = {"rob1", "rob2"};
        o.axes = {"axis1"};
        return o;
    }

    void SetUp() override
    {
        // Room for a busy machine (or a sanitizer): the default of 100 ms is
        // a real controller's, and nothing here waits out a time limit.
        client_.setRequestTimeout(5000);
        ASSERT_EQ(client_.connect(service_.address(), service_.port()), 0);
        ASSERT_EQ(client_.login("user", "secret"), 0);
    }

    size_t sent() const { return service_.received().size(); }

    /// The last request the controller received, parsed.
    nlohmann::json lastRequest() const
    {
        const auto all = service_.received();
        return all.empty() ? nlohmann::json() : nlohmann::json::parse(all.back());
    }
    std::string lastRequestText() const
    {
        const auto all = service_.received();
        return all.empty() ? std::string() : all.back();
    }

    fake_controller::RpcService service_{options()};
    TestClient client_;
};

}  // namespace facade_test
