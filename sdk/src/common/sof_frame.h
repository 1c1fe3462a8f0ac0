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

/// Step results of FrameParser::parse other than 0 and a callback's result.
constexpr int kFrameBadS = -1;          ///< a byte other than "S" where a frame should start (dropped)
constexpr int kFrameBadO = -2;          ///< "S" not followed by "O" (the byte is examined again)
constexpr int kFrameBadF = -3;          ///< "SO" not followed by "F" (the byte is examined again)
constexpr int kFrameTooLong = -4;       ///< the announced length exceeds kMaxFramePayload (header dropped)

/// Appends one frame ("SOF", mode, big-endian length, payload) to out.
/// Mode 0 carries a 2-byte length (the caller keeps the payload under
/// 64 KiB), any other mode a 4-byte length.
void packFrame(uint8_t mode, const std::string &payload, std::vector<uint8_t> &out);
void packFrame(uint8_t mode, const std::vector<uint8_t> &payload, std::vector<uint8_t> &out);
void packFrame(uint8_t mode, const uint8_t *payload, size_t length, std::vector<uint8_t> &out);

/// Incremental reader of a frame stream split into arbitrary chunks.
///
/// States: 0 hunting for "S", 1 after "S", 2 after "SO", 3 after "SOF",
/// 4 and 5 reading the length (first and second half), 6 reading the
/// payload. Modes other than 0 and 1 abandon the frame right after the mode
/// byte. A zero-length payload is delivered as soon as its header is
/// complete. Not thread-safe.
class FrameParser
{
public:
    explicit FrameParser(FrameCallback callback = nullptr);

    /// Consumes the bytes; every complete frame goes to `callback` when set,
    /// else to the parser's own callback, else it is dropped. Returns the
    /// last step's result: 0, kFrameBadS/O/F, kFrameTooLong, or the result
    /// of the callback that took the frame completed by the last step (0
    /// without a callback). An exception of the callback passes out; the
    /// completed frame then stays pending until reset() or the next byte.
    int parse(const uint8_t *data, size_t size, const FrameCallback &callback = nullptr);

    /// 0 when no frame is in progress.
    int state() const { return state_; }

    /// Drops any frame in progress.
    void reset();

private:
    int deliver(const FrameCallback &callback);
    void clearFrame();

    FrameCallback callback_;
    int state_ = 0;
    uint8_t mode_ = 0;
    int32_t length_ = 0;
    std::vector<uint8_t> payload_;
    uint32_t pendingLength_ = 0;  // length bits read so far
    int lengthBytes_ = 0;         // length bytes read so far
};

}  // namespace zorv_sdk
}  // namespace kovo
