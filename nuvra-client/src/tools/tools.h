#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "tools/error.h"

// File functions of the upload: digest, size and base name.
namespace kovo::nuvra::tools {

// Block size of the digest pass; one block is held at a time.
constexpr std::size_t kMd5BlockSize = 8192;

// MD5 (RFC 1321) of the file's bytes as 32 lower-case hexadecimal digits in
// `hex`; an error when the file cannot be opened or read.
MaybeError Md5Sum(const std::string& path, std::string& hex);

// Size in bytes; 0 when the file's status cannot be read.
std::int64_t FileSize(const std::string& path);

// Splits after the last "\" or "/": (directory part, final element). A drive
// prefix such as "C:" stays with the directory part.
std::pair<std::string, std::string> GetFileName(const std::string& path);

}  // namespace kovo::nuvra::tools
