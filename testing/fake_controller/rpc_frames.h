#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fake_controller {

/// One mode-1 SOF frame: "SOF", 0x01, the payload length as 4 bytes
/// big-endian, the payload.
std::string rpcFrame(const std::string &payload);

/// Collects the frames of a byte stream split anywhere. Bytes before a
/// frame's "SOF" mark are skipped (and counted); a mode other than 1 or a
/// length above the limit marks the stream as broken.
class RpcFrameReader
{
public:
    static constexpr uint32_t kMaxPayload = 64u * 1024u * 1024u;

    void feed(const char *data, size_t size);
    /// Takes the next complete payload; false when none is complete.
    bool next(std::string &payload);
    bool broken() const { return broken_; }
    size_t skippedBytes() const { return skipped_; }

private:
    std::string buffer_;
    bool broken_ = false;
    size_t skipped_ = 0;
};

}  // namespace fake_controller
