#pragma once

// Trap tables: each row makes one call against the fake controller with a
// scripted reply, and checks the one request it sent: its method, its
// "params", and optionally a piece of the request text as written.

#include <cstddef>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "facade_fixture.h"

namespace facade_test {

// Runs `call`, which must fail with `code`.
inline void expectFailure(const std::function<void()> &call, int code)
{
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const kovo::common_interface::ZorvException &e) {
        EXPECT_EQ(e.code(), code) << e.what();
    }
}

struct TrapCase
{
    const char *what;
    std::string method;
    nlohmann::json reply;
    std::function<void()> call;  // makes the call and checks its result
    nlohmann::json params;       // null: the request carries no "params"
    const char *text = nullptr;  // when set, must appear in the request text as written
};

/// How a row's "params" are compared with the request's.
enum class TrapNumbers
{
    AsValues,   ///< 1 and 1.0 are equal
    AsWritten,  ///< compared as text, so an int where a double belongs (or the reverse) shows
};

class TrapTest : public ControllerTest
{
protected:
    /// Runs the rows in order; stops at the first row that fails fatally.
    template <size_t N>
    void runTraps(const TrapCase (&cases)[N], TrapNumbers numbers = TrapNumbers::AsValues)
    {
        for (const auto &c : cases) {
            checkTrap(c, numbers);
            if (HasFatalFailure())
                return;
        }
    }

private:
    void checkTrap(const TrapCase &c, TrapNumbers numbers)
    {
        SCOPED_TRACE(c.what);
        service_.once(c.method, fake_controller::RpcReply::withResult(c.reply));
        const size_t before = sent();
        try {
            c.call();
        } catch (const kovo::common_interface::ZorvException &e) {
            ADD_FAILURE() << "failed with " << e.code() << ": " << e.what();
        }
        ASSERT_EQ(sent(), before + 1);
        const nlohmann::json request = lastRequest();
        EXPECT_EQ(request["method"], c.method);
        if (c.params.is_null()) {
            EXPECT_FALSE(request.contains("params")) << lastRequestText();
        } else if (numbers == TrapNumbers::AsWritten) {
            EXPECT_EQ(request.value("params", nlohmann::json()).dump(), c.params.dump()) << lastRequestText();
        } else {
            EXPECT_EQ(request.value("params", nlohmann::json()), c.params) << lastRequestText();
        }
        if (c.text != nullptr) {
            EXPECT_NE(lastRequestText().find(c.text), std::string::npos) << lastRequestText();
        }
    }
};

}  // namespace facade_test
