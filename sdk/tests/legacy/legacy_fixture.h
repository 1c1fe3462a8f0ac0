#pragma once

// A legacy interface logged in to its own fake controller. Each test case
// runs in a process of its own and takes an address 127.0.7.N of its own
// (N from its name; the fake moves on to the next N when the ports are
// taken), so the fixed ports never clash.

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "legacy/service_impl.h"
#include "legacy_controller.h"
#include "zorv_sdk/legacy/service_interface.h"
#include "zorv_test_support.h"

namespace legacy_test {

using namespace std::chrono_literals;
using namespace zorv_robot_namespace;
using fake_controller::LegacyController;
using fake_controller::RpcReply;
using nlohmann::json;

/// The address hint of the running test case.
inline int addressHint()
{
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(info->test_suite_name()) + "." + info->name();
    return static_cast<int>(std::hash<std::string>()(name) % 254) + 1;
}

inline std::string method(const std::string &name)
{
    return LegacyController::robotMethod(name);
}

/// A result of the fake's kinematics: [values, code].
inline RpcReply kinematicsReply(const std::vector<double> &values, int code)
{
    return RpcReply::withResult(json::array({values, code}));
}

/// The assertions take their arguments by reference, and a member of a packed
/// record may sit at an address its type must not be referenced at: they get
/// a copy.
template <typename T>
T copyOf(T value)
{
    return value;
}

inline std::vector<double> vec(const double *values, size_t n = 6)
{
    return std::vector<double>(values, values + n);
}

inline void expectNear(const std::vector<double> &actual, const std::vector<double> &expected, double eps = 1e-9)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], eps) << "element " << i;
}

/// Short waits, restored at the end of the test.
class ShortWaits
{
public:
    ShortWaits()
    {
        auto &t = kovo::legacy::timing;
        t.arrivalBound = 600ms;
        t.handshakePause = 20ms;
        t.modePoll = 5ms;
        t.readyBound = 600ms;
    }
    ~ShortWaits() { kovo::legacy::timing = saved_; }

private:
    kovo::legacy::Timing saved_ = kovo::legacy::timing;
};

class LegacyTest : public ::testing::Test
{
protected:
    void SetUp() override { controller = std::make_unique<LegacyController>(addressHint()); }
    // The interface goes first, before anything its callbacks may use.
    void TearDown() override { owned.reset(); }

    /// Logs the interface in; the result must be 0. With `settle`, waits
    /// until the first state and safety updates were handled, so that the
    /// first safety mode seen does not interrupt the test's first wait.
    void login(bool settle = true)
    {
        ASSERT_EQ(service.robotServiceLogin(controller->address().c_str(), controller->basePort(), "user", "secret"),
                  0);
        if (!settle)
            return;
        ASSERT_TRUE(zorv_test::eventually([this] { return settled(); }));
    }

    bool settled()
    {
        auto &d = ServiceInterfaceAccess::impl(service);
        std::lock_guard<std::mutex> lock(d.callbackMutex);
        return d.lastRobotMode != -1 && d.lastSafetyMode != 0;
    }

    /// Calls of a per-robot method.
    std::vector<json> calls(const std::string &name) const { return controller->calls(method(name)); }
    /// The last call of a per-robot method; null when there was none.
    json lastCall(const std::string &name) const
    {
        const auto all = calls(name);
        return all.empty() ? json() : all.back();
    }
    /// Every following call of a per-robot method answers `value`.
    void answer(const std::string &name, json value)
    {
        controller->rpc().on(method(name), RpcReply::withResult(std::move(value)));
    }

    ShortWaits waits;
    std::unique_ptr<LegacyController> controller;
    std::unique_ptr<ServiceInterface> owned = std::make_unique<ServiceInterface>();
    ServiceInterface &service = *owned;
};

/// The fixture with the interface logged in (and settled) before each test.
class LoggedInTest : public LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        login();
    }
};

}  // namespace legacy_test
