#pragma once

#include <string>

#include "tools/error.h"

namespace kovo::nuvra::getfilelist {

// Answers per listing request and the most pages followed; a drive that keeps
// handing out continuation tokens beyond that is an error.
constexpr int kMaxResults = 20;
constexpr int kMaxPages = 10000;

// Lists the folder `parentId` ("0", the drive's root, when empty) page by page
// and, when every page has come, prints them all to standard output. Nothing
// is printed on failure.
MaybeError Getfilelist(const std::string& accessToken, const std::string& spaceId,
                       const std::string& unionId, const std::string& parentId);

}  // namespace kovo::nuvra::getfilelist
