// Arbitrary bytes fed in arbitrary chunks: the frames delivered never depend
// on where the stream was split, never exceed the length cap, re-pack to
// the same frames, and the parser's state stays in range.
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/sof_frame.h"

using kovo::zorv_sdk::FrameParser;
using kovo::zorv_sdk::kMaxFramePayload;

namespace {

struct Frame
{
    uint8_t mode;
    std::string payload;
    bool operator==(const Frame &o) const { return mode == o.mode && payload == o.payload; }
};

constexpr int kCallbackResult = 1;

void check(bool ok)
{
    if (!ok) {
        std::abort();
    }
}

int collect(std::vector<Frame> &frames, const uint8_t *p, size_t n, uint8_t mode)
{
    check(n <= static_cast<size_t>(kMaxFramePayload));
    check(mode == 0 || mode == 1);
    check(mode != 0 || n <= 0xFFFF);
    frames.push_back({mode, std::string(reinterpret_cast<const char *>(p), n)});
    return kCallbackResult;
}

void checkResult(int r)
{
    check(r == 0 || r == kCallbackResult || r == kovo::zorv_sdk::kFrameBadS || r == kovo::zorv_sdk::kFrameTooLong);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    // First byte: how many of the next bytes are chunk sizes (used in turn).
    const size_t splitCount = std::min<size_t>(data[0] % 16, size - 1);
    const uint8_t *splits = data + 1;
    const uint8_t *stream = data + 1 + splitCount;
    const size_t streamSize = size - 1 - splitCount;

    std::vector<Frame> whole;
    FrameParser oneShot([&](const uint8_t *p, size_t n, uint8_t m) { return collect(whole, p, n, m); });
    checkResult(oneShot.parse(stream, streamSize));
    check(oneShot.state() >= 0 && oneShot.state() <= 6);

    std::vector<Frame> chunked;
    FrameParser parser;
    auto perCall = [&](const uint8_t *p, size_t n, uint8_t m) { return collect(chunked, p, n, m); };
    size_t pos = 0;
    size_t turn = 0;
    while (pos < streamSize) {
        size_t chunk = splitCount ? splits[turn++ % splitCount] : streamSize;
        if (chunk == 0) {
            // An empty call changes nothing and reports 0.
            check(parser.parse(stream + pos, 0, perCall) == 0);
            chunk = 1;
        }
        chunk = std::min(chunk, streamSize - pos);
        checkResult(parser.parse(stream + pos, chunk, perCall));
        check(parser.state() >= 0 && parser.state() <= 6);
        pos += chunk;
    }
    check(parser.state() == oneShot.state());
    check(chunked == whole);

    // What was delivered packs back into a stream that yields the same frames.
    std::vector<uint8_t> repacked;
    for (const auto &f : whole) {
        kovo::zorv_sdk::packFrame(f.mode, f.payload, repacked);
    }
    std::vector<Frame> again;
    FrameParser reparser([&](const uint8_t *p, size_t n, uint8_t m) { return collect(again, p, n, m); });
    const int r = reparser.parse(repacked.data(), repacked.size());
    check(r == (whole.empty() ? 0 : kCallbackResult));
    check(reparser.state() == 0);
    check(again == whole);
    return 0;
}
