#pragma once

// A logged-in RPC client and a real-time client against the fake controller
// with its force scene; the component under test is made on top.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "force_scene.h"
#include "rpc_service.h"
#include "rtde_service.h"
#include "zorv_sdk/force_control/force_control.h"
#include "zorv_sdk/rpc/rpc_client.h"
#include "zorv_sdk/rtde/rtde_client.h"
#include "zorv_test_support.h"

namespace force_test {

using nlohmann::json;
using Six = std::vector<double>;

inline const Six kZero(6, 0.0);
/// Where the tool of ForceTest rests.
inline const Six kStartPose{0.1, 0.2, 0.3, 0.0, 0.0, 0.0};

/// A pose of the request against the expected one.
inline void expectPose(const json &actual, const Six &expected, const std::string &what)
{
    ASSERT_EQ(actual.size(), 6u) << what;
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(actual[i].get<double>(), expected[i], 1e-12) << what << " value " << i;
    }
}

class ControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto quiet = [](int, const char *, int, const std::string &) {};
        rpc_->setLogHandler(quiet);
        // Room for a busy machine: the default 100 ms is a real controller's,
        // and the connect's version query timed out under load.
        rpc_->setRequestTimeout(5000);
        ASSERT_EQ(rpc_->connect(rpcService_.address(), rpcService_.port()), 0);
        ASSERT_EQ(rpc_->login("user", "secret"), 0);
        rtde_->setLogHandler(rtdeLog_.handler());
        ASSERT_EQ(rtde_->connect("127.0.0.1", rtdeService_.port()), 0);
        ASSERT_EQ(rtde_->login("user", "secret"), 0);
    }

    /// Every params object of the requests for "rob1.<area>.<operation>", in order.
    std::vector<json> calls(const std::string &area, const std::string &operation) const
    {
        std::vector<json> out;
        const std::string name = scene_.method(area, operation);
        for (const auto &payload : rpcService_.received()) {
            const json request = json::parse(payload, nullptr, false);
            if (request.is_object() && request.value("method", std::string()) == name) {
                out.push_back(request.value("params", json::object()));
            }
        }
        return out;
    }

    /// The methods of every JSON request after the first `skip` payloads.
    std::vector<std::string> methods(size_t skip = 0) const
    {
        std::vector<std::string> out;
        const auto all = rpcService_.received();
        for (size_t i = skip; i < all.size(); ++i) {
            const json request = json::parse(all[i], nullptr, false);
            if (request.is_object()) {
                out.push_back(request.value("method", std::string()));
            }
        }
        return out;
    }

    zorv_test::LogCapture rtdeLog_;  // outlives the real-time client
    fake_controller::RpcService rpcService_;
    fake_controller::RtdeService rtdeService_;
    fake_controller::ForceScene scene_{rpcService_, rtdeService_};
    std::shared_ptr<kovo::zorv_sdk::RpcClient> rpc_ = std::make_shared<kovo::zorv_sdk::RpcClient>();
    std::shared_ptr<kovo::zorv_sdk::RtdeClient> rtde_ = std::make_shared<kovo::zorv_sdk::RtdeClient>();
};

/// The component on top, once its cache holds the scene's values.
class ForceTest : public ControllerTest
{
protected:
    /// A torque no task in these tests watches: its arrival shows that the
    /// component's cache is filled.
    static constexpr double kMarker = 0.001;

    void SetUp() override
    {
        ControllerTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        scene_.setPose(kStartPose);
        scene_.setForce({0, 0, 0, 0, 0, kMarker});
        fc_ = std::make_unique<kovo::zorv_sdk::ForceControl>(rpc_, rtde_);
        ASSERT_TRUE(zorv_test::eventually([&] {
            return fc_->getTaskForce(kovo::common_interface::TaskFrameType::FRAME_FORCE, kZero)[5] == kMarker;
        })) << "no real-time values reached the component; real-time log:\n"
            << rtdeLog_.dump();
    }

    void TearDown() override { fc_.reset(); }

    std::unique_ptr<kovo::zorv_sdk::ForceControl> fc_;
};

}  // namespace force_test
