#pragma once

#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/error.h"

// What the commands share with the tree that runs them.
namespace kovo::nuvra::cmd {

struct Outcome {
    int status = 0;
    // When set, reported as the command's error (status 1).
    std::optional<std::string> error;

    static Outcome fail(std::string text) { return Outcome{1, std::move(text)}; }
};

// Reads the text option `name` of `app`: the value given, else its default
// (or, for the application key and secret, the environment's value). An
// error when no option of that name is registered.
MaybeError readText(const CLI::App& app, const std::string& name, std::string& value);

// The error when the deployment gave no drive space id.
std::string spaceIdMissing();

Outcome runGet(const CLI::App& app);
Outcome runUpload(const CLI::App& app);

}  // namespace kovo::nuvra::cmd
