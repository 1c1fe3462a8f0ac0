/*
 * Keeps one process-wide table of the addresses given to C callers and copies values between C
 * memory and C++ containers. An owner enters the table through adopt(), what it hands out enters
 * through lend(), and release() takes both away together; find() turns an address back into shared
 * pointers that hold object and owner for the length of a call. One mutex guards the table. The
 * inbound converters throw BadPointer where a required pointer is null, while the outbound text
 * converters count on a buffer size that was checked beforehand.
 */
#include "c_api/c_convert.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "rpc/json_rpc_client.h"

namespace kovo {
namespace c_api {

void setLastError(int code)
{
    jsonrpc_client::JsonRpcClient::setErrorCode(code);
}

bool callFailed()
{
    return jsonrpc_client::JsonRpcClient::errorCode() != 0;
}

// ---------------------------------------------------------------------------
// Registry

struct Registry::State
{
    // An owner's entry sets `owned` and leaves `lent` and `owner` empty; a lent entry does the
    // reverse. Testing `owned` is how the code tells them apart.
    struct Entry
    {
        const std::type_info *type = nullptr;
        std::shared_ptr<void> owned;  // owners: held here
        std::weak_ptr<void> lent;     // lent objects: watched only
        const void *owner = nullptr;  // lent objects: whose
    };

    std::mutex mutex;
    std::unordered_map<const void *, Entry> entries;
    size_t sweepAt = 64;

    // Drops lent entries whose object is gone; runs when the table has
    // doubled since the last sweep, so its size stays bounded by what lives.
    void sweep()
    {
        for (auto it = entries.begin(); it != entries.end();) {
            // An owner's `lent` is empty and therefore also reads as expired, so the test of
            // `owned` is what keeps owners in the table.
            if (!it->second.owned && it->second.lent.expired()) {
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
        // With 100 entries left the next sweep waits for 200; with 10 left it waits for 64, so
        // small tables are not scanned on every lend.
        sweepAt = std::max<size_t>(64, entries.size() * 2);
    }
};

Registry &Registry::instance()
{
    static Registry registry;
    return registry;
}

Registry::State &Registry::state()
{
    // Never destroyed: C callers may release handles from static destructors.
    static State *state = new State();
    return *state;
}

void Registry::adopt(std::shared_ptr<void> owner, const std::type_info &type)
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The key is read before the pointer is moved away; afterwards owner.get() would be null.
    const void *key = owner.get();
    State::Entry entry;
    entry.type = &type;
    entry.owned = std::move(owner);
    // Replaces the whole entry that an expired lent object may have left at the same, reused
    // address.
    s.entries[key] = std::move(entry);
}

std::shared_ptr<void> Registry::release(const void *handle, const std::type_info &type)
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.entries.find(handle);
    // A lent handle has no `owned` and is refused here: only owners can be released.
    if (handle == nullptr || it == s.entries.end() || !it->second.owned || *it->second.type != type) {
        return nullptr;
    }
    // Moved out before the erase so that the owner's destructor does not run under the lock; a
    // destructor that came back to the registry would block on the mutex.
    std::shared_ptr<void> owner = std::move(it->second.owned);
    s.entries.erase(it);
    for (auto lent = s.entries.begin(); lent != s.entries.end();) {
        if (lent->second.owner == handle) {
            lent = s.entries.erase(lent);
        } else {
            ++lent;
        }
    }
    return owner;
}

void Registry::lend(std::shared_ptr<void> object, const std::type_info &type, const void *owner)
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The sweep comes before the new entry is made: it would erase an entry whose `lent` is not
    // set yet and leave the reference below dangling.
    if (s.entries.size() >= s.sweepAt) {
        s.sweep();
    }
    const void *key = object.get();
    auto &entry = s.entries[key];
    if (entry.owned) {
        return;  // an owner is never lent out
    }
    entry.type = &type;
    entry.lent = object;
    entry.owner = owner;
}

std::pair<std::shared_ptr<void>, std::shared_ptr<void>> Registry::find(const void *handle,
                                                                        const std::type_info &type)
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = s.entries.find(handle);
    if (handle == nullptr || it == s.entries.end() || *it->second.type != type) {
        return {};
    }
    if (it->second.owned) {
        // The empty second pointer tells Borrowed::owner() that the object is its own owner.
        return {it->second.owned, nullptr};
    }
    const auto owner = s.entries.find(it->second.owner);
    if (owner == s.entries.end() || !owner->second.owned) {
        return {};
    }
    // lock() either takes a share or yields null if the object is already gone, so it cannot
    // vanish between test and use.
    std::shared_ptr<void> object = it->second.lent.lock();
    if (!object) {
        return {};
    }
    return {std::move(object), owner->second.owned};
}

// ---------------------------------------------------------------------------
// Arguments in

std::string text(const char *s)
{
    return std::string(required(s));
}

std::vector<double> arrayToVector(const double *values, int count)
{
    required(values);
    return std::vector<double>(values, values + count);
}

std::vector<std::vector<double>> arrayToMatrix(const double *values, int rows, int columns)
{
    if (rows < 0 || (rows > 0 && values == nullptr)) {
        throw BadPointer();
    }
    std::vector<std::vector<double>> matrix;
    matrix.reserve(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        // With 6 columns, row 2 starts at values + 12. The factors are widened first so that the
        // product is not computed in int.
        const double *row = values + static_cast<size_t>(i) * static_cast<size_t>(columns);
        matrix.emplace_back(row, row + columns);
    }
    return matrix;
}

std::array<double, 3> arrayToArray3(const double *values)
{
    required(values);
    return {values[0], values[1], values[2]};
}

std::vector<bool> arrayToBoolVector(const bool *flags, int count)
{
    // Read as bytes: a C caller may hand any non-zero byte for true.
    const auto *bytes = reinterpret_cast<const unsigned char *>(required(flags));
    std::vector<bool> result(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        result[static_cast<size_t>(i)] = bytes[i] != 0;
    }
    return result;
}

std::vector<int> arrayToIntVector(const int *values, int count)
{
    return values == nullptr ? std::vector<int>() : std::vector<int>(values, values + count);
}

std::vector<std::string> stringListToVector(const char **list)
{
    std::vector<std::string> result;
    for (; list != nullptr && *list != nullptr; ++list) {
        result.emplace_back(*list);
    }
    return result;
}

std::unordered_set<std::string> stringListToSet(const char **list)
{
    const auto names = stringListToVector(list);
    return std::unordered_set<std::string>(names.begin(), names.end());
}

std::vector<char> textToChars(const char *s)
{
    required(s);
    return std::vector<char>(s, s + std::strlen(s));
}

// ---------------------------------------------------------------------------
// Results out

int textToC(const std::string &value, char *buf, int size)
{
    // size must be at least 1 to leave room for the NUL. With size 8, a text of 7 bytes fits and
    // gives 0; one of 8 bytes is cut to 7 and gives 9.
    const size_t room = static_cast<size_t>(size) - 1;
    const size_t n = std::min(value.size(), room);
    std::memcpy(buf, value.data(), n);
    buf[n] = '\0';
    return value.size() <= room ? 0 : static_cast<int>(value.size() + 1);
}

void fixedToC(const std::vector<double> &from, double *to, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        to[i] = i < from.size() ? from[i] : 0.0;
    }
}

int stringsToC(const std::vector<std::string> &names, char **list, int count, int size)
{
    const size_t n = std::min(names.size(), static_cast<size_t>(count));
    bool cut = n < names.size();
    for (size_t i = 0; i < n; ++i) {
        // textToC() stands left of || so that it runs for each name even after one was cut.
        cut = textToC(names[i], list[i], size) != 0 || cut;
    }
    // The list needs count + 1 entries, as n may equal count. Three names with count 2 put NULL in
    // list[2] and return 3.
    list[n] = nullptr;
    return cut ? static_cast<int>(names.size()) : 0;
}

void rowsToC(const std::vector<std::vector<double>> &from, double **rows)
{
    // Everything is checked before the first value is written. The table is
    // read no further than its NULL entry.
    for (size_t i = 0; i < from.size(); ++i) {
        if (rows[i] == nullptr || from[i].size() > kMaxJoints) {
            throw AnswerTooLong();
        }
    }
    for (size_t i = 0; i < from.size(); ++i) {
        std::copy(from[i].begin(), from[i].end(), rows[i]);
    }
}

void robotMsgsToC(const std::vector<common_interface::RobotMsg> &messages, RobotMsgC *records, size_t count)
{
    if (records == nullptr) {
        return;
    }
    const size_t n = std::min(messages.size(), count);
    for (size_t i = 0; i < n; ++i) {
        const auto &message = messages[i];
        RobotMsgC &record = records[i];
        record.timestamp = message.timestamp;
        record.level = static_cast<int32_t>(message.level);
        record.code = message.code;
        textToC(message.source, record.source, sizeof(record.source));
        for (size_t j = 0; record.args != nullptr && j < message.args.size() && record.args[j] != nullptr; ++j) {
            textToC(message.args[j], record.args[j], 8);
        }
    }
}

void textToField(const std::string &value, char *field, size_t n)
{
    const size_t used = std::min(value.size(), n - 1);
    std::memcpy(field, value.data(), used);
    // `used` is at most n - 1, so at least one zero ends the text, and bytes of an earlier text
    // are cleared.
    std::memset(field + used, 0, n - used);
}

}  // namespace c_api
}  // namespace kovo
