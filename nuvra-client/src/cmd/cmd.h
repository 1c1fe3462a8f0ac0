#pragma once

#include <string>

// The command tree of nuvra-client: "upload", "get", "config", "config create".
namespace kovo::nuvra::cmd {

// Long names of the account and file options.
inline constexpr const char* Key = "appKey";
inline constexpr const char* Secret = "appSecret";
inline constexpr const char* UnionId = "unionId";
inline constexpr const char* DstParentId = "parentId";
inline constexpr const char* FilePath = "filepath";

// What the drive does when the folder already holds a file of that name.
inline constexpr const char* addConflictPolicy = "overwrite";

// The drive space that holds the folders (a deployment setting); empty when
// the deployment set none.
std::string SpaceID();

// Runs the command that the arguments name (argv[0] is the program path) and
// returns the process exit status: 0 success, 1 a command-line or command
// error (reported on standard error with the command's usage), -1 a failed
// object-storage upload.
int Execute(int argc, const char* const* argv);

}  // namespace kovo::nuvra::cmd
