/*
 * Fetches a drive folder page by page and prints the pages as one text. Getfilelist sends a
 * request, toPage checks the answer and reduces it to the known members, and the nextToken it
 * extracts feeds the next request until it comes back empty. Pages are collected first and printed
 * by printPage at the end, so an error on a later page leaves no partial listing on standard
 * output.
 */
#include "handler/getfilelist.h"

#include <array>
#include <iostream>
#include <map>

#include "handler/open_client.h"

namespace kovo::nuvra::getfilelist {
namespace {

using ojson = nlohmann::ordered_json;

// The members of a listed file, in the order they are printed. Each entry is
// printed flat: no member holds an object or a list.
constexpr std::array<const char*, 15> kEntryMembers = {
    "contentType", "createTime", "creator",   "fileExtension", "fileId",
    "fileName",    "filePath",   "fileSize",  "fileType",      "icon",
    "modifier",    "modifyTime", "parentId",  "spaceId",       "thumbnail"};

// Copies only the members in kEntryMembers, so unknown ones are dropped. Absent and null members
// are left out, while one of the wrong type fails the whole listing: a fileSize of 12 passes, "12"
// does not.
MaybeError toEntry(const ojson& in, ojson& out) {
    if (!in.is_object()) return Error{"invalid listing answer: a file entry is not an object"};
    out = ojson::object();
    for (const char* name : kEntryMembers) {
        const auto it = in.find(name);
        if (it == in.end() || it->is_null()) continue;
        const bool isSize = std::string_view(name) == "fileSize";
        if (isSize ? !it->is_number_integer() : !it->is_string()) {
            return Error{std::string("invalid listing answer: file member ") + name + " has the wrong type"};
        }
        out[name] = *it;
    }
    return std::nullopt;
}

// One page as printed: the answer's header fields (sorted by name) and body.
MaybeError toPage(const openapi::Answer& answer, ojson& page, std::string& nextToken) {
    std::map<std::string, std::string> sorted;
    for (const auto& [name, value] : answer.headers) {
        // A repeated header name is joined in order of arrival: values "a" and "b" become "a, b".
        auto [it, fresh] = sorted.emplace(name, value);
        if (!fresh) it->second += ", " + value;
    }
    // ordered_json keeps insertion order, so the map's sorting carries over to the output.
    ojson headers = ojson::object();
    for (const auto& [name, value] : sorted) headers[name] = value;

    ojson body = ojson::object();
    // Without this, an answer lacking nextToken would leave the previous page's token in place and
    // the caller's loop would not stop.
    nextToken.clear();
    const auto files = answer.body.find("files");
    if (files != answer.body.end() && !files->is_null()) {
        if (!files->is_array()) return Error{"invalid listing answer: files is not a list"};
        ojson list = ojson::array();
        for (const auto& in : *files) {
            ojson entry;
            if (auto err = toEntry(in, entry)) return err;
            list.push_back(std::move(entry));
        }
        body["files"] = std::move(list);
    }
    const auto token = answer.body.find("nextToken");
    if (token != answer.body.end() && !token->is_null()) {
        if (!token->is_string()) return Error{"invalid listing answer: nextToken is not a text"};
        nextToken = token->get<std::string>();
        body["nextToken"] = nextToken;
    }
    page = ojson::object();
    page["headers"] = std::move(headers);
    page["body"] = std::move(body);
    return std::nullopt;
}

// Indented JSON; "<", ">" and "&" (only ever inside texts) as escapes.
std::string printPage(const ojson& page) {
    // Indents by three blanks. The replace handler puts U+FFFD in place of invalid UTF-8, where
    // the default handler would throw.
    const std::string dumped = page.dump(3, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string out;
    out.reserve(dumped.size());
    for (char c : dumped) {
        switch (c) {
            case '<': out += "\\u003c"; break;
            case '>': out += "\\u003e"; break;
            case '&': out += "\\u0026"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

MaybeError Getfilelist(const std::string& accessToken, const std::string& spaceId,
                       const std::string& unionId, const std::string& parentId) {
    std::unique_ptr<openapi::Client> client;
    if (auto err = openapi::CreateClient(client)) return err;

    // An empty parentId is requested as "0".
    const std::string parent = parentId.empty() ? "0" : parentId;
    const std::string path = openapi::drivePath(spaceId);
    std::vector<ojson> pages;
    std::string nextToken;
    for (;;) {
        // Tested before each request: a listing that ends exactly on page kMaxPages succeeds, but
        // one more token after it makes the whole call fail with nothing printed.
        if (static_cast<int>(pages.size()) >= kMaxPages) {
            return Error{"listing stopped after " + std::to_string(kMaxPages) +
                         " pages: the drive keeps handing out a nextToken"};
        }
        const openapi::Query query = {{"unionId", unionId},
                                      {"parentId", parent},
                                      {"maxResults", std::to_string(kMaxResults)},
                                      {"orderType", "createTimeAsc"},
                                      {"nextToken", nextToken}};
        openapi::Answer answer;
        if (auto err = client->call("GET", path, query, nullptr, &accessToken, answer)) return err;
        ojson page;
        if (auto bad = toPage(answer, page, nextToken)) return bad;
        // The page is stored before the token is tested, so the last page is kept as well.
        pages.push_back(std::move(page));
        if (nextToken.empty()) break;
    }

    // Two pages come out as "pages{", the first object, ", ", the second object and "}".
    std::string out = "pages{";
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (i) out += ", ";
        out += printPage(pages[i]);
    }
    out += "}\n";
    // The flush comes before the stream test below, since a write error may show only once
    // buffered text is pushed out.
    std::cout << out << std::flush;
    // A listing that did not reach its reader (a full device, a closed
    // pipe) is a failure, not an empty folder.
    if (!std::cout) return Error{"cannot write the listing to standard output"};
    return std::nullopt;
}

}  // namespace kovo::nuvra::getfilelist
