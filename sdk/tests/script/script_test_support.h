#pragma once

#include <chrono>
#include <string>

namespace script_test {

using Ms = std::chrono::milliseconds;

/// The end marker of a script and of a batch of replies.
inline const std::string M = "\r\n\r\n";

/// A variable update as the controller writes it.
inline std::string update(const std::string &name, const std::string &valueJson)
{
    return R"({"event":"updateVariable","name":")" + name + R"(","value":)" + valueJson + "}";
}

}  // namespace script_test
