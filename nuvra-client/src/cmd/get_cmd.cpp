/*
 * Turns the command's options into a printed folder listing: the key and secret are exchanged for
 * an access token, which goes to Getfilelist with the space id, unionId and parentId, and a
 * missing space id ends the run before a token is requested.
 */
#include <iostream>

#include "cmd/cmd.h"
#include "cmd/commands.h"
#include "handler/getfilelist.h"
#include "handler/token.h"
#include "tools/text.h"

namespace kovo::nuvra::cmd {
Outcome runGet(const CLI::App& app) {
    std::string appKey, appSecret, unionId, parentId;
    if (auto err = readText(app, Key, appKey)) {
        return Outcome::fail("获取key失败，不能为空或获取失败: " + tools::quote(err->text));
    }
    if (auto err = readText(app, Secret, appSecret)) {
        return Outcome::fail("获取secret失败，不能为空或获取失败: " + tools::quote(err->text));
    }
    if (auto err = readText(app, UnionId, unionId)) {
        return Outcome::fail("获取unionId失败，不能为空或获取失败: " + tools::quote(err->text));
    }
    // Unlike the reads above, a failure here does not end the command: parentId stays empty, and
    // Getfilelist then lists parent "0".
    if (auto err = readText(app, DstParentId, parentId)) {
        std::cout << "parentId未定义 " << tools::quote(err->text) << std::flush;
    }
    const std::string spaceId = SpaceID();
    if (spaceId.empty()) return Outcome::fail(spaceIdMissing());

    std::string accessToken;
    if (auto err = token::Get(appKey, appSecret, accessToken)) {
        return Outcome::fail("获取accesstoken失败，不能为空或获取失败: " + tools::quote(err->text));
    }
    if (auto err = getfilelist::Getfilelist(accessToken, spaceId, unionId, parentId)) {
        std::cout << tools::quote(err->text) << std::endl;
        return Outcome::fail("获取文件列表失败");
    }
    return Outcome{};
}

}  // namespace kovo::nuvra::cmd
