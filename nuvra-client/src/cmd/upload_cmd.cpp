/*
 * Uploads one local file in two stages: the bytes go to object storage, then the stored object is
 * registered in the drive folder. The options, space id and file name are checked first, so bad
 * input ends the command before a token is requested. The drive token then obtains a storage
 * grant, whose mediaId links the two stages. The first failing step ends the run.
 */
#include "cmd/cmd.h"
#include "cmd/commands.h"
#include "handler/filemanager.h"
#include "handler/token.h"
#include "handler/uploadinformation.h"
#include "tools/log.h"
#include "tools/text.h"
#include "tools/tools.h"

namespace kovo::nuvra::cmd {

Outcome runUpload(const CLI::App& app) {
    struct Read {
        const char* name;
        const char* failure;
        std::string value;
    };
    // The references below pick values by position, so a reordered row must be matched there.
    Read reads[] = {
        {Key, "获取key失败，不能为空或获取失败: ", {}},
        {Secret, "获取secret失败，不能为空或获取失败: ", {}},
        {UnionId, "获取unionId失败，不能为空或获取失败: ", {}},
        {FilePath, "获取filepath失败，不能为空或获取失败: ", {}},
        {DstParentId, "获取parentId错误，不能为空或获取失败: ", {}},
    };
    for (Read& read : reads) {
        if (auto err = readText(app, read.name, read.value)) {
            return Outcome::fail(read.failure + tools::quote(err->text));
        }
    }
    const std::string& appKey = reads[0].value;
    const std::string& appSecret = reads[1].value;
    const std::string& unionId = reads[2].value;
    const std::string& filePath = reads[3].value;
    const std::string& parentId = reads[4].value;
    const std::string spaceId = SpaceID();
    if (spaceId.empty()) return Outcome::fail(spaceIdMissing());
    // The drive keeps UTF-8 names. Any other name would reach it altered, and
    // two local files could land on one drive name: refuse it before anything
    // is sent.
    const std::string fileName = tools::GetFileName(filePath).second;
    if (!tools::isUtf8(fileName)) {
        return Outcome::fail("cannot upload " + tools::quote(filePath) +
                             ": its name is not valid UTF-8, and the drive keeps UTF-8 names only");
    }

    std::string accessToken;
    if (auto err = token::Get(appKey, appSecret, accessToken)) {
        return Outcome::fail("获取accesstoken失败，不能为空或获取失败: " + tools::quote(err->text));
    }

    // The digest and size are taken before the grant is requested because both are part of that
    // request.
    std::string md5;
    if (auto err = tools::Md5Sum(filePath, md5)) return Outcome::fail(err->text);
    const std::int64_t size = tools::FileSize(filePath);

    uploadinformation::StsUploadInfo info;
    if (auto err = uploadinformation::Get(parentId, spaceId, unionId, fileName, size, md5, addConflictPolicy,
                                          std::string(), accessToken, info)) {
        log().info("{}", err->text);
        return Outcome::fail(err->text);
    }

    // Two different tokens travel here: info.accessToken fills StsToken, while the drive's
    // accessToken fills the last member. The initializers follow the member order of OssAuth.
    const filemanager::OssAuth auth{info.accessKeyId, info.accessKeySecret, info.accessToken,
                                    "https://" + info.endPoint, info.bucket, info.mediaId, accessToken};
    // Upload has already printed its failure, so only the status is passed on and no error text is
    // set.
    if (const int status = auth.Upload(filePath); status != 0) return Outcome{status, std::nullopt};

    if (auto err = filemanager::Addfilemetadata(parentId, spaceId, accessToken, fileName, info.mediaId,
                                                addConflictPolicy, unionId)) {
        return Outcome::fail("添加元数据信息失败: " + tools::quote(err->text));
    }
    log().info("上传文件: {} 成功! ", filePath);
    return Outcome{};
}

}  // namespace kovo::nuvra::cmd
