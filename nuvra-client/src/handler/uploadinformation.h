#pragma once

#include <cstdint>
#include <string>

#include "tools/error.h"

namespace kovo::nuvra::uploadinformation {

// The temporary object-storage grant for one upload ("stsUploadInfo").
struct StsUploadInfo {
    std::string accessKeyId;
    std::string accessKeySecret;
    std::string accessToken;  // the storage security token
    std::int64_t accessTokenExpirationMillis = 0;
    std::string bucket;
    std::string endPoint;
    std::string internalEndPoint;
    std::string mediaId;
};

// Asks where and how to put a file of that name, size and MD5 into the folder
// `parentId`. `mediaId` is accepted and not sent.
MaybeError Get(const std::string& parentId, const std::string& spaceId, const std::string& unionId,
               const std::string& fileName, std::int64_t fileSize, const std::string& md5,
               const std::string& addConflictPolicy, const std::string& mediaId,
               const std::string& accessToken, StsUploadInfo& info);

}  // namespace kovo::nuvra::uploadinformation
