#pragma once

// The rs_ functions against the legacy fake controller. Every test starts and
// ends with no context and the handle counter at 0; each test case has an
// address 127.0.10.N of its own (N from its name, see legacy_fixture.h).

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "c_api/rs_context.h"
#include "legacy_fixture.h"
#include "zorv_sdk/c_api/rs_c.h"

namespace rs_test {

using namespace legacy_test;

/// An environment variable set (or removed) for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const char *value) : name_(name)
    {
        if (const char *old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (old_)
            setenv(name_.c_str(), old_->c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_;
    std::optional<std::string> old_;
};

class RsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rs_uninitialize();
        kovo::c_api::rs::RegistryAccess::setCounter(0);
        controller = std::make_unique<LegacyController>(addressHint(), 30000, "127.0.10.");
    }
    // Every context goes before the fake controller.
    void TearDown() override { rs_uninitialize(); }

    /// A new context; its handle.
    RsHandle create()
    {
        RsHandle handle = 0;
        EXPECT_EQ(rs_create_context(&handle), 0);
        return handle;
    }

    /// A new context logged in to the fake controller. With `settle`, waits
    /// until the first state and safety updates were handled, so that the
    /// first safety mode seen does not end a wait for arrival.
    RsHandle loggedIn(bool settle = false)
    {
        const RsHandle handle = create();
        EXPECT_EQ(rs_login(handle, controller->address().c_str(), controller->basePort()), 0);
        if (settle) {
            EXPECT_TRUE(zorv_test::eventually([&] {
                auto &d = ServiceInterfaceAccess::impl(service(handle));
                std::lock_guard<std::mutex> lock(d.callbackMutex);
                return d.lastRobotMode != -1 && d.lastSafetyMode != 0;
            }));
        }
        return handle;
    }

    /// The legacy interface of a living context.
    static ServiceInterface &service(RsHandle handle)
    {
        return kovo::c_api::rs::findContext(handle)->service();
    }

    /// Calls of a per-robot method.
    std::vector<json> calls(const std::string &name) const { return controller->calls(method(name)); }

    ShortWaits waits;
    std::unique_ptr<LegacyController> controller;
};

/// The identity tool.
inline ToolInEndDesc identityTool()
{
    ToolInEndDesc tool{};
    tool.orientation.w = 1.0;
    return tool;
}

}  // namespace rs_test
