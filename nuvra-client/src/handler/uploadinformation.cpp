/*
 * Fetches the storage grant for one upload and copies it into the caller's struct. Get sends the
 * file's description as query values of a GET request, then looks for the "stsUploadInfo" object
 * in the answer and reads its text fields through readText. Missing fields are not an error here,
 * so a caller has to check that the ones it needs are filled.
 */
#include "handler/uploadinformation.h"

#include "handler/open_client.h"

namespace kovo::nuvra::uploadinformation {
namespace {

// Leaves `out` as it was when the field is absent or null; any other type than text is a failure
// that names the field.
MaybeError readText(const nlohmann::ordered_json& record, const char* name, std::string& out) {
    const auto it = record.find(name);
    if (it == record.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) return Error{std::string("invalid upload information: ") + name + " is not a text"};
    out = it->get<std::string>();
    return std::nullopt;
}

}  // namespace

MaybeError Get(const std::string& parentId, const std::string& spaceId, const std::string& unionId,
               const std::string& fileName, std::int64_t fileSize, const std::string& md5,
               const std::string& addConflictPolicy, const std::string& /*mediaId*/,
               const std::string& accessToken, StsUploadInfo& info) {
    // Clears a grant left from an earlier call. A failure further down can still leave some fields
    // filled, so `info` counts only on success.
    info = StsUploadInfo{};
    std::unique_ptr<openapi::Client> client;
    if (auto err = openapi::CreateClient(client)) return err;
    const openapi::Query query = {{"unionId", unionId},
                                  {"fileName", fileName},
                                  {"fileSize", std::to_string(fileSize)},
                                  {"md5", md5},
                                  {"addConflictPolicy", addConflictPolicy}};
    openapi::Answer answer;
    const std::string path = openapi::drivePath(spaceId, {parentId, "uploadInfos"});
    if (auto err = client->call("GET", path, query, nullptr, &accessToken, answer)) return err;

    const auto sts = answer.body.find("stsUploadInfo");
    if (sts == answer.body.end() || !sts->is_object()) {
        return Error{"invalid upload information: no stsUploadInfo in the answer"};
    }
    // Pairs each JSON name with the member it fills, so a new text field needs just one more pair.
    for (auto [name, field] : {std::pair{"accessKeyId", &info.accessKeyId},
                               std::pair{"accessKeySecret", &info.accessKeySecret},
                               std::pair{"accessToken", &info.accessToken},
                               std::pair{"bucket", &info.bucket},
                               std::pair{"endPoint", &info.endPoint},
                               std::pair{"internalEndPoint", &info.internalEndPoint},
                               std::pair{"mediaId", &info.mediaId}}) {
        if (auto err = readText(*sts, name, *field)) return err;
    }
    // Unlike the text fields, an expiry of another type is passed over and stays 0, which
    // therefore means unknown.
    const auto expiry = sts->find("accessTokenExpirationMillis");
    if (expiry != sts->end() && expiry->is_number_integer()) {
        info.accessTokenExpirationMillis = expiry->get<std::int64_t>();
    }
    return std::nullopt;
}

}  // namespace kovo::nuvra::uploadinformation
