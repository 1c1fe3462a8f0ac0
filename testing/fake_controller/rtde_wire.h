#pragma once

// Byte-level pieces of the real-time channel as the fake controller speaks
// them: SOF frames, the ping marker and payload coding. Written from the wire
// format alone, independent of the SDK's own reader and writer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fake_controller {

/// The nine bytes the client writes as keep-alive: "__ping__" and a zero byte.
extern const std::string kRtdePing;
/// The UDP map request datagram.
extern const std::string kRtdeMapRequest;

/// One SOF frame: "SOF", mode, big-endian length (2 bytes in mode 0, 4 in
/// mode 1), payload. The length field is written as given, so a test can
/// announce a length that does not match the payload.
std::vector<uint8_t> rtdeFrame(uint8_t mode, const std::vector<uint8_t> &payload);
/// Only the header of a frame announcing `length` bytes.
std::vector<uint8_t> rtdeFrameHeader(uint8_t mode, uint32_t length);

/// The payload of an array: CBOR, or its JSON text when `asJsonText`.
std::vector<uint8_t> rtdePayload(const nlohmann::json &array, bool asJsonText = false);

/// Reads the client's byte stream: frames, pings, and anything else counted
/// as junk. Frames arriving in pieces are joined.
class RtdeStreamReader
{
public:
    using FrameHandler = std::function<void(uint8_t mode, const std::vector<uint8_t> &payload)>;
    using PingHandler = std::function<void()>;

    RtdeStreamReader(FrameHandler onFrame, PingHandler onPing);

    void feed(const uint8_t *data, size_t size);
    size_t junkBytes() const { return junk_; }

private:
    void drain();

    FrameHandler onFrame_;
    PingHandler onPing_;
    std::vector<uint8_t> buffer_;
    size_t junk_ = 0;
};

}  // namespace fake_controller
