/*
 * Builds the frames and payloads of the real-time channel and takes a received byte stream apart
 * again. Outgoing data goes from rtdePayload() to rtdeFrame(), which puts the header in front.
 * Incoming chunks collect in a buffer that is scanned after every feed(), with the handlers called
 * from inside that scan.
 */
#include "rtde_wire.h"

#include <algorithm>
#include <cstring>

namespace fake_controller {

// The explicit size keeps the trailing zero byte, which a plain C string conversion would drop.
const std::string kRtdePing("__ping__\0", 9);
const std::string kRtdeMapRequest = "__getInputOutputMap";

std::vector<uint8_t> rtdeFrameHeader(uint8_t mode, uint32_t length)
{
    std::vector<uint8_t> out{'S', 'O', 'F', mode};
    // Mode 0 writes just the low 16 bits, so its lengths must stay below 65536: 70000 would go out
    // as 4464.
    if (mode == 1) {
        out.push_back(static_cast<uint8_t>(length >> 24));
        out.push_back(static_cast<uint8_t>(length >> 16));
    }
    out.push_back(static_cast<uint8_t>(length >> 8));
    out.push_back(static_cast<uint8_t>(length));
    return out;
}

std::vector<uint8_t> rtdeFrame(uint8_t mode, const std::vector<uint8_t> &payload)
{
    auto out = rtdeFrameHeader(mode, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<uint8_t> rtdePayload(const nlohmann::json &array, bool asJsonText)
{
    if (asJsonText) {
        const std::string text = array.dump();
        return std::vector<uint8_t>(text.begin(), text.end());
    }
    return nlohmann::json::to_cbor(array);
}

RtdeStreamReader::RtdeStreamReader(FrameHandler onFrame, PingHandler onPing)
    : onFrame_(std::move(onFrame)), onPing_(std::move(onPing))
{
}

void RtdeStreamReader::feed(const uint8_t *data, size_t size)
{
    buffer_.insert(buffer_.end(), data, data + size);
    drain();
}

void RtdeStreamReader::drain()
{
    static const uint8_t sof[] = {'S', 'O', 'F'};
    size_t pos = 0;
    while (pos < buffer_.size()) {
        const size_t left = buffer_.size() - pos;
        const uint8_t *p = buffer_.data() + pos;
        // A ping, or the beginning of one.
        const size_t pingCmp = std::min(left, kRtdePing.size());
        // Compares no more bytes than have arrived, so a marker cut off by the end of a chunk
        // waits for the next feed() instead of counting as junk.
        if (std::memcmp(p, kRtdePing.data(), pingCmp) == 0) {
            if (left < kRtdePing.size())
                break;
            pos += kRtdePing.size();
            if (onPing_)
                onPing_();
            continue;
        }
        const size_t sofCmp = std::min(left, sizeof(sof));
        if (std::memcmp(p, sof, sofCmp) == 0) {
            if (left < 4)
                break;
            const uint8_t mode = p[3];
            if (mode > 1) {
                // Skips the 'S' alone, so the scan resumes at the next byte and can still find a
                // real frame there.
                pos += 1;
                ++junk_;
                continue;
            }
            const size_t header = mode == 0 ? 6 : 8;
            if (left < header)
                break;
            uint32_t length = 0;
            // Big-endian: bytes 01 02 give 1 * 256 + 2 = 258.
            for (size_t i = 4; i < header; ++i)
                length = (length << 8) | p[i];
            // pos still points at the 'S', so the header is parsed again once more bytes arrive.
            if (left < header + length)
                break;
            std::vector<uint8_t> payload(p + header, p + header + length);
            pos += header + length;
            if (onFrame_)
                onFrame_(mode, payload);
            continue;
        }
        pos += 1;
        ++junk_;
    }
    // Removes what was consumed in one go; an unfinished ping or frame stays at the front.
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(pos));
}

}  // namespace fake_controller
