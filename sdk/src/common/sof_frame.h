#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kovo {
namespace zorv_sdk {

/// Receives one complete frame: payload bytes (valid during the call only),
/// payload length and mode byte. Its result becomes the step's result.
using FrameCallback = std::function<int(const uint8_t *payload, size_t length, uint8_t mode)>;

/// Largest payload a frame may announce; a longer one is rejected as a bad
/// frame and the parser hunts for the next "S".
constexpr int32_t kMaxFramePayload = 64 * 1024 * 1024;

/// Appends one frame ("SOF", mode, big-endian length, payload) to out.
void packFrame(uint8_t mode, const std::string &payload, std::vector<uint8_t> &out);
void packFrame(uint8_t mode, const std::vector<uint8_t> &payload, std::vector<uint8_t> &out);

/// Incremental reader of a frame stream split into arbitrary chunks.
class FrameParser
{
public:
    explicit FrameParser(FrameCallback callback = nullptr);

    /// Consumes the bytes; every complete frame goes to `callback` when set,
    /// else to the parser's own callback. Returns the last step's result.
    int parse(const uint8_t *data, size_t size, const FrameCallback &callback = nullptr);

    /// 0 when no frame is in progress.
    int state() const { return state_; }

    /// Drops any frame in progress.
    void reset();

private:
    FrameCallback callback_;
    int state_ = 0;
    uint8_t mode_ = 0;
    int32_t length_ = 0;
    std::vector<uint8_t> payload_;
};

}  // namespace zorv_sdk
}  // namespace kovo
