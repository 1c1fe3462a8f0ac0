#include "zorv_sdk/rtde/rtde_c.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "rtde/rtde_connector.h"
#include "rtde/rtde_internal.h"
#include "zorv_sdk/rtde/rtde_client.h"

using kovo::zorv_sdk::InputParser;
using kovo::zorv_sdk::OutputBuilder;
using kovo::zorv_sdk::RtdeClient;

namespace {

RtdeClient *client(RtdeClientHandle handle)
{
    return reinterpret_cast<RtdeClient *>(handle);
}

InputParser *parser(InputParserHandle handle)
{
    return reinterpret_cast<InputParser *>(handle);
}

OutputBuilder *builder(OutputBuilderHandle handle)
{
    return reinterpret_cast<OutputBuilder *>(handle);
}

// Exceptions must not cross into C: they become -1 and a log record.
template <typename Call>
int guarded(RtdeClient *c, const char *what, Call call)
{
    try {
        return call();
    } catch (const std::exception &e) {
        auto &log = kovo::zorv_sdk::RtdeInternalAccess::connector(*c).log();
        RTDE_LOG(log, kovo::kLogError) << what << " FAILED: " << e.what();
    } catch (...) {
        auto &log = kovo::zorv_sdk::RtdeInternalAccess::connector(*c).log();
        RTDE_LOG(log, kovo::kLogError) << what << " FAILED: an exception that is not a standard exception";
    }
    return -1;
}

void copyText(char (&target)[100], const std::string &text)
{
    const size_t n = text.size() < 99 ? text.size() : 99;
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

void freeMessages(RobotMsgC *messages, int count)
{
    for (int i = 0; i < count; ++i) {
        if (messages[i].args) {
            for (int a = 0; a < messages[i].args_count; ++a)
                std::free(messages[i].args[a]);
            std::free(messages[i].args);
        }
    }
    std::free(messages);
}

template <typename T>
int pushValue(OutputBuilderHandle handle, T value)
{
    if (!handle)
        return -1;
    builder(handle)->push(value);
    return 0;
}

template <typename T>
int pushList(OutputBuilderHandle handle, const T *values, int count)
{
    if (!values || count < 1)
        return -1;
    return pushValue(handle, std::vector<T>(values, values + count));
}

template <typename T, typename Pop>
int popInto(InputParserHandle handle, T *values, int capacity, Pop pop)
{
    if (!handle || !values || capacity < 1)
        return -1;
    const auto list = pop(*parser(handle));
    const size_t n = list.size() < static_cast<size_t>(capacity) ? list.size() : static_cast<size_t>(capacity);
    for (size_t i = 0; i < n; ++i)
        values[i] = list[i];
    return static_cast<int>(list.size());
}

}  // namespace

extern "C" {

RtdeClientHandle rtde_create_client(int mode)
{
    return reinterpret_cast<RtdeClientHandle>(createRtdeClient(mode));
}

void rtde_destroy_client(RtdeClientHandle handle)
{
    destroyRtdeClient(client(handle));
}

void rtde_setLogHandler(RtdeClientHandle handle, RtdeLogHandlerC handler)
{
    if (!handle || !handler)
        return;
    client(handle)->setLogHandler([handler](int level, const char *file, int line, const std::string &message) {
        handler(level, file, line, message.c_str());
    });
}

int rtde_connect(RtdeClientHandle handle, const char *host, int port)
{
    if (!handle || !host)
        return -1;
    RtdeClient *c = client(handle);
    return guarded(c, "RTDE client connect", [&] { return c->connect(host, port); });
}

bool rtde_hasConnected(RtdeClientHandle handle)
{
    return handle && client(handle)->hasConnected();
}

int rtde_login(RtdeClientHandle handle, const char *user, const char *password)
{
    if (!handle || !user || !password)
        return -1;
    return client(handle)->login(user, password);
}

bool rtde_hasLogined(RtdeClientHandle handle)
{
    return handle && client(handle)->hasLogined();
}

int rtde_logout(RtdeClientHandle handle)
{
    return handle ? client(handle)->logout() : -1;
}

int rtde_disconnect(RtdeClientHandle handle)
{
    return handle ? client(handle)->disconnect() : -1;
}

int rtde_getProtocolVersion(RtdeClientHandle handle)
{
    return handle ? client(handle)->getProtocolVersion() : -1;
}

int rtde_setTopic(RtdeClientHandle handle, bool to_server, const char *names, double frequency, int chanel)
{
    if (!handle || !names)
        return -1;
    std::vector<std::string> list;
    const std::string text(names);
    size_t begin = 0;
    for (;;) {
        const size_t comma = text.find(',', begin);
        list.push_back(text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin));
        if (comma == std::string::npos)
            break;
        begin = comma + 1;
    }
    RtdeClient *c = client(handle);
    return guarded(c, "setTopic", [&] { return c->setTopic(to_server, list, frequency, chanel); });
}

int rtde_removeTopic(RtdeClientHandle handle, bool to_server, int chanel)
{
    if (!handle)
        return -1;
    RtdeClient *c = client(handle);
    return guarded(c, "removeTopic", [&] { return c->removeTopic(to_server, chanel); });
}

int rtde_subscribe(RtdeClientHandle handle, int chanel, RtdeSubscribeCallbackC callback)
{
    if (!handle || !callback)
        return -1;
    return client(handle)->subscribe(chanel, [callback](InputParser &p) {
        callback(reinterpret_cast<InputParserHandle>(&p));
    });
}

int rtde_publish(RtdeClientHandle handle, int chanel, RtdePublishCallbackC callback)
{
    if (!handle || !callback)
        return -1;
    RtdeClient *c = client(handle);
    return guarded(c, "publish", [&] {
        return c->publish(chanel, [callback](OutputBuilder &b) { callback(reinterpret_cast<OutputBuilderHandle>(&b)); });
    });
}

// --- Pushes ------------------------------------------------------------------

int rtde_pushInt(OutputBuilderHandle handle, int value)
{
    return pushValue(handle, value);
}

int rtde_pushDouble(OutputBuilderHandle handle, double value)
{
    return pushValue(handle, value);
}

int rtde_pushVectorDouble(OutputBuilderHandle handle, const double *values, int count)
{
    return pushList(handle, values, count);
}

int rtde_pushTupleIntBool(OutputBuilderHandle handle, int value, bool flag)
{
    return pushValue(handle, std::make_tuple(value, flag));
}

int rtde_pushInt16(OutputBuilderHandle handle, int16_t value)
{
    return pushValue(handle, value);
}

int rtde_pushVectorInt16(OutputBuilderHandle handle, const int16_t *values, int count)
{
    return pushList(handle, values, count);
}

int rtde_pushVectorInt(OutputBuilderHandle handle, const int *values, int count)
{
    return pushList(handle, values, count);
}

int rtde_pushString(OutputBuilderHandle handle, const char *value)
{
    return value ? pushValue(handle, std::string(value)) : -1;
}

int rtde_pushChar(OutputBuilderHandle handle, char value)
{
    return pushValue(handle, value);
}

int rtde_pushRtdeRecipe(OutputBuilderHandle handle, const RtdeRecipeC *recipe)
{
    if (!handle || !recipe || recipe->segment_count < 0 || (recipe->segment_count > 0 && !recipe->segments))
        return -1;
    kovo::common_interface::RtdeRecipe value;
    value.to_server = recipe->to_server;
    value.chanel = recipe->chanel;
    value.frequency = recipe->frequency;
    value.trigger = recipe->trigger;
    for (int32_t i = 0; i < recipe->segment_count; ++i) {
        if (!recipe->segments[i])
            return -1;
        value.segments.emplace_back(recipe->segments[i]);
    }
    builder(handle)->push(value);
    return 0;
}

// --- Pops returning the value ---------------------------------------------------

bool rtde_popBool(InputParserHandle handle)
{
    return handle && parser(handle)->popBool();
}

int rtde_popInt32(InputParserHandle handle)
{
    return handle ? parser(handle)->popInt32() : 0;
}

int64_t rtde_popInt64(InputParserHandle handle)
{
    return handle ? parser(handle)->popInt64() : 0;
}

int16_t rtde_popInt16(InputParserHandle handle)
{
    return handle ? parser(handle)->popInt16() : 0;
}

double rtde_popDouble(InputParserHandle handle)
{
    return handle ? parser(handle)->popDouble() : 0.0;
}

char rtde_popChar(InputParserHandle handle)
{
    return handle ? parser(handle)->popChar() : '\0';
}

int rtde_popRobotModeType(InputParserHandle handle)
{
    return handle ? static_cast<int>(parser(handle)->popRobotModeType()) : 0;
}

int rtde_popOperationalModeType(InputParserHandle handle)
{
    return handle ? static_cast<int>(parser(handle)->popOperationalModeType()) : 0;
}

int rtde_popSafetyModeType(InputParserHandle handle)
{
    return handle ? static_cast<int>(parser(handle)->popSafetyModeType()) : 0;
}

int rtde_popRuntimeState(InputParserHandle handle)
{
    return handle ? static_cast<int>(parser(handle)->popRuntimeState()) : 0;
}

int rtde_popVectorJointStateType(InputParserHandle handle)
{
    if (!handle)
        return -1;
    const auto states = parser(handle)->popVectorJointStateType();
    return states.empty() ? -1 : static_cast<int>(states.front());
}

// --- Pops filling caller memory -----------------------------------------------------

int rtde_popVectorInt(InputParserHandle handle, int *values, int capacity)
{
    return popInto(handle, values, capacity, [](InputParser &p) { return p.popVectorInt(); });
}

int rtde_popVectorInt16(InputParserHandle handle, int16_t *values, int capacity)
{
    return popInto(handle, values, capacity, [](InputParser &p) { return p.popVectorInt16(); });
}

int rtde_popVectorDouble(InputParserHandle handle, double *values, int capacity)
{
    return popInto(handle, values, capacity, [](InputParser &p) { return p.popVectorDouble(); });
}

int rtde_popVectorVectorDouble(InputParserHandle handle, double ***rows, int max_rows, int columns)
{
    if (!handle || !rows || max_rows < 1 || columns < 1)
        return -1;
    const auto list = parser(handle)->popVectorVectorDouble();
    const size_t n = list.size();
    if (n > static_cast<size_t>(max_rows))
        return -2;
    auto **table = static_cast<double **>(std::malloc(sizeof(double *) * (n > 0 ? n : 1)));
    if (!table)
        return -3;
    size_t copied = 0;
    for (; copied < n; ++copied) {
        if (list[copied].size() != static_cast<size_t>(columns))
            break;
        table[copied] = static_cast<double *>(std::malloc(sizeof(double) * static_cast<size_t>(columns)));
        if (!table[copied])
            break;
        std::memcpy(table[copied], list[copied].data(), sizeof(double) * static_cast<size_t>(columns));
    }
    if (copied < n) {
        for (size_t i = 0; i < copied; ++i)
            std::free(table[i]);
        std::free(table);
        return -3;
    }
    *rows = table;
    return static_cast<int>(n);
}

int rtde_popRobotMsgVector(InputParserHandle handle, RobotMsgListC *list)
{
    if (!handle || !list)
        return -1;
    const auto messages = parser(handle)->popRobotMsgVector();
    const int n = static_cast<int>(messages.size());
    if (n == 0) {
        list->messages = nullptr;
        list->count = 0;
        return 0;
    }
    auto *out = static_cast<RobotMsgC *>(std::calloc(static_cast<size_t>(n), sizeof(RobotMsgC)));
    if (!out) {
        list->messages = nullptr;
        return -2;
    }
    for (int i = 0; i < n; ++i) {
        const auto &message = messages[static_cast<size_t>(i)];
        RobotMsgC &target = out[i];
        target.timestamp = message.timestamp;
        target.level = static_cast<int32_t>(message.level);
        target.code = message.code;
        copyText(target.source, message.source);
        target.args_count = 0;
        target.args = nullptr;
        if (message.args.empty())
            continue;
        target.args = static_cast<char **>(std::calloc(message.args.size(), sizeof(char *)));
        if (!target.args) {
            freeMessages(out, i + 1);
            list->messages = nullptr;
            return -2;
        }
        for (const auto &arg : message.args) {
            auto *text = static_cast<char(*)[100]>(std::malloc(100));
            if (!text) {
                freeMessages(out, i + 1);
                list->messages = nullptr;
                return -2;
            }
            copyText(*text, arg);
            target.args[target.args_count++] = *text;
        }
    }
    list->messages = out;
    list->count = n;
    return n;
}

int rtde_popPayload(InputParserHandle handle, double *payload)
{
    if (!handle || !payload)
        return -1;
    const auto value = parser(handle)->popPayload();
    payload[0] = std::get<0>(value);
    const auto &cog = std::get<1>(value);
    const auto &aom = std::get<2>(value);
    const auto &inertia = std::get<3>(value);
    if (cog.size() != 3 || aom.size() != 3 || inertia.size() != 6)
        return -2;
    std::memcpy(payload + 1, cog.data(), 3 * sizeof(double));
    std::memcpy(payload + 4, aom.data(), 3 * sizeof(double));
    std::memcpy(payload + 7, inertia.data(), 6 * sizeof(double));
    return 0;
}

}  // extern "C"
