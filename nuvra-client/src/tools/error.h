#pragma once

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

}  // namespace kovo::nuvra
