// The request text written member by member equals the JSON library's dump
// of the request object, or fails with the same text, for any id, method,
// key and string value.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "jsonrpc/client.h"

namespace {

using jsonrpccxx::json;

std::string outcome(bool reference, const std::string &id, const std::string &method,
                    const jsonrpccxx::named_parameter &params)
{
    try {
        if (!reference) {
            return jsonrpccxx::JsonRpcClient::BuildRequest(id, method, params);
        }
        json request = {{"id", id}, {"jsonrpc", "2.0"}, {"method", method}};
        if (!params.empty()) {
            request["params"] = json(params);
        }
        return request.dump();
    } catch (const std::exception &e) {
        return std::string("threw: ") + e.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Fields apart by zero bytes: id, method, then key and value pairs.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            fields.emplace_back();
        } else {
            fields.back() += static_cast<char>(data[i]);
        }
    }
    fields.resize(std::max<size_t>(fields.size(), 2));
    jsonrpccxx::named_parameter params;
    for (size_t i = 2; i + 1 < fields.size(); i += 2) {
        params[fields[i]] = (i / 2) % 2 ? json(fields[i + 1]) : json::array({fields[i + 1], json{{fields[i + 1], 1}}});
    }
    if (outcome(false, fields[0], fields[1], params) != outcome(true, fields[0], fields[1], params)) {
        __builtin_trap();
    }
    return 0;
}
