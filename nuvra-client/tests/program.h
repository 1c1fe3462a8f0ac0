#pragma once

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "child_process.h"
#include "fake_drive.h"

namespace kovo::nuvra::test {

constexpr int kStorageFailureStatus = 255;  // the program's -1

// A fresh directory under the system's temporary one, removed with all it holds.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "nuvra_test_XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The digest md5sum gives, the reference for the program's own.
inline std::string md5sumOf(const std::filesystem::path& path) {
    const auto result = testing::runChild("/usr/bin/md5sum", {path.string()});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return result.out.substr(0, 32);
}

// Runs nuvra-client with an environment that holds none of the caller's
// NUVRA_ settings, only `env`, and no proxy between it and the loopback fake;
// standard output goes to stdoutPath when one is given.
inline testing::ChildResult runNuvra(const std::vector<std::string>& args, std::vector<std::string> env = {},
                                     const std::string& stdoutPath = "") {
    testing::ChildOptions options;
    options.stdoutPath = stdoutPath;
    options.unsetEnv = {"NUVRA_*", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
    options.setEnv = std::move(env);
    options.timeout = std::chrono::seconds(120);
    auto result = testing::runChild(NUVRA_CLIENT_PATH, args, options);
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.timedOut);
    return result;
}

// Tests that talk to a fresh fake drive.
class DriveTest : public ::testing::Test {
protected:
    std::vector<std::string> driveEnv() const {
        return {"NUVRA_OPENAPI_ENDPOINT=" + drive.openApiEndpoint(), "NUVRA_CA_FILE=" + drive.caFile(),
                "NUVRA_SPACE_ID=" + drive.account().spaceId};
    }
    testing::ChildResult run(const std::vector<std::string>& args, std::vector<std::string> extraEnv = {}) {
        auto env = driveEnv();
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        auto result = runNuvra(args, env);
        expectNoSecrets(result);
        return result;
    }
    // "-k", key, "-s", secret, "-u", union id, "-p", parent.
    std::vector<std::string> account(const std::string& parent) const {
        const auto& a = drive.account();
        return {"-k", a.appKey, "-s", a.appSecret, "-u", a.unionId, "-p", parent};
    }
    // Neither the application secret nor any token or key secret the drive
    // handed out may appear in what the program prints.
    void expectNoSecrets(const testing::ChildResult& result) const {
        std::vector<std::string> secrets = {drive.account().appSecret};
        for (const auto& t : drive.issuedAccessTokens()) secrets.push_back(t);
        for (const auto& g : drive.grants()) {
            secrets.push_back(g.keySecret);
            secrets.push_back(g.securityToken);
        }
        for (const auto& s : secrets) {
            EXPECT_EQ(result.out.find(s), std::string::npos) << "secret on standard output";
            EXPECT_EQ(result.err.find(s), std::string::npos) << "secret on standard error";
        }
    }

    testing::FakeDrive drive;
};

// The file names that the desktop program reads from a listing: every brace
// pair without inner braces, after the first "{", that parses as an object
// with a text "fileName".
inline std::vector<std::string> listedFileNames(const std::string& out) {
    const auto first = out.find('{');
    const std::string rest = first == std::string::npos ? out : out.substr(first);
    std::vector<std::string> names;
    static const std::regex flat(R"(\{[^{}]*\})");
    for (auto it = std::sregex_iterator(rest.begin(), rest.end(), flat); it != std::sregex_iterator(); ++it) {
        const auto object = nlohmann::json::parse(it->str(), nullptr, false);
        if (object.is_object() && object.contains("fileName") && object["fileName"].is_string()) {
            names.push_back(object["fileName"]);
        }
    }
    return names;
}

}  // namespace kovo::nuvra::test
