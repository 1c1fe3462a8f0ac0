#pragma once

#include <string>

#include "tools/error.h"

namespace kovo::nuvra::filemanager {

// The grant for one object upload, filled from the upload information.
struct OssAuth {
    std::string AccessKeyId;
    std::string AccessKeySecret;
    std::string StsToken;  // the storage security token
    std::string Endpoint;  // "https://" and the storage host
    std::string Bucket;
    std::string ObjectKey;
    std::string AccessToken;  // the drive's access token; carried, not used here

    // Puts the file at `path` as ObjectKey into Bucket. On failure writes
    // "Error:", "Error1:" or "Error2:" (client, bucket name, put), a blank and
    // the failure's text to standard output and returns the process status
    // the program must end with (-1); returns 0 on success.
    int Upload(const std::string& path) const;
};

// Registers the object `objectKey` as `fileName` in the folder `parentId`.
MaybeError Addfilemetadata(const std::string& parentId, const std::string& spaceId,
                           const std::string& accessToken, const std::string& fileName,
                           const std::string& objectKey, const std::string& addConflictPolicy,
                           const std::string& unionId);

}  // namespace kovo::nuvra::filemanager
