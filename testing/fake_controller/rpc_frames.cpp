/*
 * Builds length-prefixed frames and cuts a byte stream back into payloads: feed() appends to a
 * buffer and next() removes at most one frame from its front per call, so callers repeat next()
 * until it returns false.
 */
#include "rpc_frames.h"

namespace fake_controller {

namespace {
constexpr size_t kHeader = 8;
}

std::string rpcFrame(const std::string &payload)
{
    const auto n = static_cast<uint32_t>(payload.size());
    std::string frame = "SOF";
    frame.push_back('\x01');
    // Most significant byte first: a length of 300 becomes 00 00 01 2c.
    for (int shift = 24; shift >= 0; shift -= 8) {
        frame.push_back(static_cast<char>((n >> shift) & 0xff));
    }
    return frame + payload;
}

void RpcFrameReader::feed(const char *data, size_t size)
{
    buffer_.append(data, size);
}

bool RpcFrameReader::next(std::string &payload)
{
    // Once broken, the reader stays so and delivers nothing more.
    if (broken_) {
        return false;
    }
    const size_t mark = buffer_.find("SOF");
    if (mark == std::string::npos) {
        // Keep a possible start of a mark at the end.
        const size_t keep = buffer_.size() >= 2 ? 2 : buffer_.size();
        skipped_ += buffer_.size() - keep;
        buffer_.erase(0, buffer_.size() - keep);
        return false;
    }
    skipped_ += mark;
    buffer_.erase(0, mark);
    if (buffer_.size() < kHeader) {
        return false;
    }
    if (buffer_[3] != '\x01') {
        broken_ = true;
        return false;
    }
    uint32_t length = 0;
    for (size_t i = 4; i < kHeader; ++i) {
        length = (length << 8) | static_cast<uint8_t>(buffer_[i]);
    }
    if (length > kMaxPayload) {
        broken_ = true;
        return false;
    }
    // An incomplete frame stays buffered, its mark now at the front, for a later feed().
    if (buffer_.size() < kHeader + length) {
        return false;
    }
    payload = buffer_.substr(kHeader, length);
    buffer_.erase(0, kHeader + length);
    return true;
}

}  // namespace fake_controller
