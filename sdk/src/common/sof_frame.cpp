/*
 * Packs payloads into frames and recovers them from a byte stream that may be cut at any point. A
 * frame is the letters S, O, F, a mode byte, a big-endian length and the payload. The parser is a
 * state machine whose position, partial length and partial payload survive between calls, so one
 * instance must serve a single stream and get its bytes in order. A completed frame goes to the
 * callback, after which the state is cleared for the next one.
 */
#include "sof_frame.h"

#include <algorithm>

namespace kovo {
namespace zorv_sdk {

namespace {

constexpr uint8_t kMarkS = 'S';
constexpr uint8_t kMarkO = 'O';
constexpr uint8_t kMarkF = 'F';

// The payload store grows with the bytes that really arrive; only this much
// is reserved on the peer's word.
constexpr size_t kInitialReserve = 64 * 1024;
// A store grown past this is released after its frame, so one large reply
// does not pin its memory for the life of the link.
constexpr size_t kKeepCapacity = 1024 * 1024;

// Mode 0 has a two-byte length field and mode 1 a four-byte one. The parser lets no other mode get
// this far, so a frame meant for it has to be packed with 0 or 1.
int lengthSize(uint8_t mode)
{
    return mode == 0 ? 2 : 4;
}

}  // namespace

// Appends to out without clearing it, so several frames can be gathered in one buffer. The length
// must fit its field, which for mode 0 means at most 65535 bytes.
void packFrame(uint8_t mode, const uint8_t *payload, size_t length, std::vector<uint8_t> &out)
{
    const int lenSize = lengthSize(mode);
    out.reserve(out.size() + 4 + static_cast<size_t>(lenSize) + length);
    out.push_back(kMarkS);
    out.push_back(kMarkO);
    out.push_back(kMarkF);
    out.push_back(mode);
    const auto len = static_cast<uint32_t>(length);
    // Highest byte first: a length of 300 in mode 0 is sent as 01 2C, in mode 1 as 00 00 01 2C.
    for (int shift = (lenSize - 1) * 8; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(len >> shift));
    }
    out.insert(out.end(), payload, payload + length);
}

void packFrame(uint8_t mode, const std::string &payload, std::vector<uint8_t> &out)
{
    packFrame(mode, reinterpret_cast<const uint8_t *>(payload.data()), payload.size(), out);
}

void packFrame(uint8_t mode, const std::vector<uint8_t> &payload, std::vector<uint8_t> &out)
{
    packFrame(mode, payload.data(), payload.size(), out);
}

FrameParser::FrameParser(FrameCallback callback) : callback_(std::move(callback))
{
}

void FrameParser::clearFrame()
{
    state_ = 0;
    mode_ = 0;
    length_ = 0;
    pendingLength_ = 0;
    lengthBytes_ = 0;
    // clear() keeps the capacity for the next frame; swapping with an empty vector is what really
    // gives the memory back.
    if (payload_.capacity() > kKeepCapacity) {
        std::vector<uint8_t>().swap(payload_);
    } else {
        payload_.clear();
    }
}

void FrameParser::reset()
{
    clearFrame();
}

// A callback given to parse takes precedence over the one from the constructor; with neither, the
// frame is dropped and the result is 0. The data pointer refers to the parser's own store, so it
// is valid only during the call, and the callback must not feed or reset this same parser. An
// empty payload gets a pointer to a dummy byte, so the callback never sees null.
int FrameParser::deliver(const FrameCallback &callback)
{
    static const uint8_t kEmpty = 0;
    const FrameCallback &target = callback ? callback : callback_;
    int result = 0;
    if (target) {
        // Stays in state 6 while the callback runs: if it throws, the frame is
        // still complete and pending.
        result = target(payload_.empty() ? &kEmpty : payload_.data(), payload_.size(), mode_);
    }
    // Skipped when the callback throws. The next parse call with at least one byte then finds
    // nothing wanting in state 6 and delivers the same frame again before it uses that byte.
    clearFrame();
    return result;
}

// Consumes the whole buffer, which may hold part of a frame or several. The result is reset at
// every step, so the return value tells of the last step alone: a complete frame followed by a
// single S returns 0, whatever the callback returned.
int FrameParser::parse(const uint8_t *data, size_t size, const FrameCallback &callback)
{
    int result = 0;
    size_t pos = 0;
    while (pos < size) {
        result = 0;
        switch (state_) {
        case 0:
            if (data[pos++] == kMarkS) {
                state_ = 1;
            } else {
                result = kFrameBadS;
            }
            break;
        case 1:
            if (data[pos] == kMarkO) {
                ++pos;
                state_ = 2;
            } else {
                // The byte is not consumed, because it may itself begin a frame. In S S O F the
                // second S fails here, is looked at again in state 0 and starts the real marker.
                state_ = 0;
                result = kFrameBadO;
            }
            break;
        case 2:
            if (data[pos] == kMarkF) {
                ++pos;
                state_ = 3;
            } else {
                state_ = 0;
                result = kFrameBadF;
            }
            break;
        case 3:
            mode_ = data[pos++];
            if (mode_ == 0 || mode_ == 1) {
                state_ = 4;
                pendingLength_ = 0;
                lengthBytes_ = 0;
            } else {
                // Unknown mode: the mode byte stays consumed, hunt from the next byte.
                clearFrame();
            }
            break;
        case 4:
        case 5: {
            // Shifts in one byte at a time: 00 00 01 2C gives 0, 0, 1 and then 300. States 4 and 5
            // run the same code and merely mark the first and second half of the field.
            pendingLength_ = (pendingLength_ << 8) | data[pos++];
            ++lengthBytes_;
            const int total = lengthSize(mode_);
            if (lengthBytes_ == total / 2) {
                state_ = 5;
            } else if (lengthBytes_ == total) {
                // Compared while still unsigned, before the cast to int32_t could make a huge
                // length negative. The payload of a refused frame is not skipped; its bytes go
                // through the search for the next S.
                if (pendingLength_ > static_cast<uint32_t>(kMaxFramePayload)) {
                    clearFrame();
                    result = kFrameTooLong;
                    break;
                }
                length_ = static_cast<int32_t>(pendingLength_);
                payload_.clear();
                payload_.reserve(std::min(static_cast<size_t>(length_), kInitialReserve));
                state_ = 6;
                // An empty frame is delivered at once, since state 6 runs only when another byte
                // arrives and that could be much later.
                if (length_ == 0) {
                    result = deliver(callback);
                }
            }
            break;
        }
        case 6: {
            const size_t wanted = static_cast<size_t>(length_) - payload_.size();
            // Takes no more than this frame still needs. With 250 of 300 bytes held and 100
            // arriving, 50 are taken and the other 50 are parsed as the start of the next frame.
            const size_t n = std::min(wanted, size - pos);
            payload_.insert(payload_.end(), data + pos, data + pos + n);
            pos += n;
            if (payload_.size() == static_cast<size_t>(length_)) {
                result = deliver(callback);
            }
            break;
        }
        default:
            clearFrame();
            break;
        }
    }
    return result;
}

}  // namespace zorv_sdk
}  // namespace kovo
