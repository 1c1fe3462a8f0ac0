// Arbitrary bytes as the controller's side of the RPC link: framed and
// matched by the link's reply reader, then checked and converted by the
// typed call for a spread of result types. Failures must be exceptions of
// the SDK, never a crash.

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "connector_asio/reply_reader.h"
#include "proxies/mock_values.h"  // the tuple samples
#include "rpc/json_rpc_client.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace {

using kovo::common_interface::ZorvException;
using kovo::jsonrpc_client::JsonRpcClient;

const std::string kId = "abcdefgh-ijkl-mnop";
const std::string kRequest = R"({"id":"abcdefgh-ijkl-mnop","jsonrpc":"2.0","method":"m"})";

// Hands the typed call a reply text that the reader took.
class CannedReply : public kovo::jsonrpc_client::IClientConnector
{
public:
    std::string reply;
    std::string Send(const std::string &) override { return reply; }
};

template <typename T>
void convert(JsonRpcClient &client)
{
    try {
        client.call<T>(kId, "m", {});
    } catch (const ZorvException &) {
    }
}

void convertAll(JsonRpcClient &client)
{
    using Doubles = std::vector<double>;
    convert<bool>(client);
    convert<int>(client);
    convert<uint64_t>(client);
    convert<double>(client);
    convert<std::string>(client);
    convert<Doubles>(client);
    convert<std::vector<std::string>>(client);
    convert<std::vector<Doubles>>(client);
    convert<std::unordered_map<std::string, Doubles>>(client);
    convert<std::tuple<Doubles, int>>(client);
    convert<std::tuple<std::string, std::string, int>>(client);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    // The first byte sets how the stream is cut into reads.
    const size_t chunk = data[0] % 64 + 1;
    ++data;
    --size;

    const kovo::LogHandler quiet = [](int, const char *, int, const std::string &) {};
    kovo::zorv_sdk::ReplyReader reader;
    reader.begin(kRequest);
    std::vector<std::string> replies;
    try {
        for (size_t pos = 0; pos < size; pos += chunk) {
            reader.feed(data + pos, std::min(chunk, size - pos), quiet);
            std::string reply;
            if (reader.takeReply(reply)) {
                replies.push_back(reply);
            }
        }
    } catch (const nlohmann::json::parse_error &) {
        // A reply that is not JSON ends the request; the link passes it on.
    }

    CannedReply connector;
    JsonRpcClient client(connector, jsonrpccxx::version::v2);
    replies.emplace_back(reinterpret_cast<const char *>(data), size);  // the bytes as a reply text
    for (const std::string &reply : replies) {
        connector.reply = reply;
        convertAll(client);
    }
    return 0;
}
