/*
 * Covers the two halves of an upload: Upload puts the file into object storage, and
 * Addfilemetadata then registers it with the drive. They report failure differently: the first
 * prints it and returns a process status, the second returns the error to its caller. The key that
 * Upload stores under must be the objectKey given to Addfilemetadata.
 */
#include "handler/filemanager.h"

#include <iostream>

#include "handler/object_storage.h"
#include "handler/open_client.h"

namespace kovo::nuvra::filemanager {
namespace {

constexpr int kStorageFailureStatus = -1;

int fail(const char* label, const Error& err) {
    std::cout << label << " " << err.text << std::endl;
    return kStorageFailureStatus;
}

}  // namespace

int OssAuth::Upload(const std::string& path) const {
    std::unique_ptr<objectstorage::Client> client;
    // Each step has its own label, so the printed line tells which one failed; the bucket name is
    // checked before the put.
    if (auto err = objectstorage::Client::create(Endpoint, AccessKeyId, AccessKeySecret, StsToken, client)) {
        return fail("Error:", *err);
    }
    if (auto err = objectstorage::checkBucketName(Bucket)) return fail("Error1:", *err);
    if (auto err = guarded([&] { return client->putFile(Bucket, ObjectKey, path); })) return fail("Error2:", *err);
    return 0;
}

MaybeError Addfilemetadata(const std::string& parentId, const std::string& spaceId,
                           const std::string& accessToken, const std::string& fileName,
                           const std::string& objectKey, const std::string& addConflictPolicy,
                           const std::string& unionId) {
    std::unique_ptr<openapi::Client> client;
    if (auto err = openapi::CreateClient(client)) return err;
    // The object key is sent as mediaId, which ties the drive entry to the stored object.
    const nlohmann::ordered_json body = {{"addConflictPolicy", addConflictPolicy},
                                         {"fileName", fileName},
                                         {"fileType", "file"},
                                         {"mediaId", objectKey},
                                         {"parentId", parentId},
                                         {"unionId", unionId}};
    openapi::Answer answer;
    // The answer's content is dropped; only the error counts.
    return client->call("POST", openapi::drivePath(spaceId), {}, &body, &accessToken, answer);
}

}  // namespace kovo::nuvra::filemanager
