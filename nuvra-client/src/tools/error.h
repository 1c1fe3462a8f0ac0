#pragma once

#include <exception>
#include <optional>
#include <string>

namespace kovo::nuvra {

// A failure carried back to the command that asked; its text is what the user
// sees, so it never holds a secret or a token.
struct Error {
    std::string text;
};

// None on success.
using MaybeError = std::optional<Error>;

// Runs `work` and turns an exception thrown inside into a failure.
template <typename Work>
MaybeError guarded(Work&& work) {
    try {
        return work();
    } catch (const std::exception& e) {
        return Error{e.what()};
    }
}

}  // namespace kovo::nuvra
