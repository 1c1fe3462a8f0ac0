/*
 * Builds random request ids from one shared engine, seeded on first use and guarded by its own
 * mutex.
 */
#include "rpc/request_id.h"

#include <mutex>
#include <random>

namespace kovo {
namespace jsonrpc_client {

namespace {

constexpr char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

struct IdGenerator
{
    IdGenerator()
    {
        std::random_device source;
        engine.seed(source());
    }
    std::mutex mutex;
    std::mt19937 engine;
};

IdGenerator &generator()
{
    static IdGenerator instance;  // created once, thread-safe
    return instance;
}

}  // namespace

std::string makeRequestId()
{
    std::string id(18, '-');
    // Both bounds are inclusive: 61 is the last of the 62 characters, and the terminating null at
    // 62 stays out of reach.
    std::uniform_int_distribution<int> pick(0, 61);
    IdGenerator &gen = generator();
    std::lock_guard<std::mutex> lock(gen.mutex);
    // Positions 8 and 13 keep the dash from the fill. With 16 draws and 2 skips, i ends at 17, the
    // last position.
    for (size_t i = 0, drawn = 0; drawn < 16; ++i) {
        if (i == 8 || i == 13) {
            continue;
        }
        id[i] = kAlphabet[pick(gen.engine)];
        ++drawn;
    }
    return id;
}

}  // namespace jsonrpc_client
}  // namespace kovo
