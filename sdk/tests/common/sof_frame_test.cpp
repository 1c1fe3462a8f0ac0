/*
 * Checks both halves of the framing: packFrame, which puts a header before a payload, and
 * FrameParser, which finds frames again in a byte stream cut at arbitrary places. A frame is the
 * mark "SOF", a mode byte, a big-endian length of four bytes in mode 1 or two in mode 0, then the
 * payload. The parser keeps its position between calls as a state, 0 while hunting for "S" and 6
 * while waiting for payload. parse returns the result of its last step: the callback's value on
 * delivery, 0 for progress, negative for bytes or lengths it rejects.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "common/sof_frame.h"

namespace {

using kovo::zorv_sdk::FrameCallback;
using kovo::zorv_sdk::FrameParser;
using kovo::zorv_sdk::kMaxFramePayload;
using kovo::zorv_sdk::packFrame;
using Bytes = std::vector<uint8_t>;

// A delivered frame copied into owned storage, so it can be compared after the callback has
// returned.
struct Frame
{
    uint8_t mode;
    std::string payload;
    bool operator==(const Frame &o) const { return mode == o.mode && payload == o.payload; }
};

std::ostream &operator<<(std::ostream &os, const Frame &f)
{
    // The cast matters: a uint8_t would print as a raw character instead of a number.
    return os << "{mode " << int(f.mode) << ", \"" << f.payload << "\"}";
}

// Records what a parser delivers. The callback holds a pointer to this object, so the collector
// must stay in place for as long as the parser may call it.
struct Collector
{
    std::vector<Frame> frames;
    int result = 0;
    FrameCallback callback()
    {
        return [this](const uint8_t *p, size_t n, uint8_t mode) {
            frames.push_back({mode, std::string(reinterpret_cast<const char *>(p), n)});
            // Read at call time, so a test may change result after the parser has been built.
            return result;
        };
    }
};

Bytes bytes(const std::string &s)
{
    return Bytes(s.begin(), s.end());
}

Bytes frame(uint8_t mode, const std::string &payload)
{
    Bytes out;
    packFrame(mode, payload, out);
    return out;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto &p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// 300 is 0x012C, so the length bytes are 00 00 01 2C in mode 1 and 01 2C in mode 0. 65535 is the
// most that two bytes can hold; 70000, or 0x11170, needs the wider field.
TEST(PackFrame, ByteLayout)
{
    const struct
    {
        uint8_t mode;
        size_t payloadSize;
        Bytes header;
    } cases[] = {
        {1, 2, {0x53, 0x4F, 0x46, 0x01, 0x00, 0x00, 0x00, 0x02}},
        {0, 2, {0x53, 0x4F, 0x46, 0x00, 0x00, 0x02}},
        {1, 300, {0x53, 0x4F, 0x46, 0x01, 0x00, 0x00, 0x01, 0x2C}},
        {0, 300, {0x53, 0x4F, 0x46, 0x00, 0x01, 0x2C}},
        {0, 0, {0x53, 0x4F, 0x46, 0x00, 0x00, 0x00}},
        {0, 65535, {0x53, 0x4F, 0x46, 0x00, 0xFF, 0xFF}},
        {1, 70000, {0x53, 0x4F, 0x46, 0x01, 0x00, 0x01, 0x11, 0x70}},
    };
    for (const auto &c : cases) {
        std::string payload(c.payloadSize, 'x');
        // An empty payload has no first two characters to overwrite.
        if (c.payloadSize >= 2) {
            payload[0] = 'a';
            payload[1] = 'b';
        }
        Bytes expected = concat({c.header, bytes(payload)});
        EXPECT_EQ(frame(c.mode, payload), expected) << "mode " << int(c.mode) << " size " << c.payloadSize;

        Bytes fromVector;
        packFrame(c.mode, bytes(payload), fromVector);
        EXPECT_EQ(fromVector, expected);
    }
}

TEST(PackFrame, AppendsToExistingOutput)
{
    // The byte already present must stay in front, since packFrame appends and does not clear;
    // streamOf relies on this to chain frames in one buffer.
    Bytes out = {0xAA};
    packFrame(0, std::string("ab"), out);
    EXPECT_EQ(out, (Bytes{0xAA, 0x53, 0x4F, 0x46, 0x00, 0x00, 0x02, 'a', 'b'}));
}

// A stream of several frames, both modes, an empty payload and binary bytes.
const std::vector<Frame> kStreamFrames = {
    {1, "{\"jsonrpc\":\"2.0\"}"},
    {0, ""},
    {0, std::string("\x00SOF\x01\xff", 6)},
    {1, ""},
    {1, std::string(300, 'z')},
};

Bytes streamOf(const std::vector<Frame> &frames)
{
    Bytes out;
    for (const auto &f : frames) {
        packFrame(f.mode, f.payload, out);
    }
    return out;
}

// The third payload contains "SOF" itself, which must pass as data: once a length is known, the
// parser counts bytes and does not look for a mark.
TEST(FrameParser, WholeStreamInOneChunk)
{
    const Bytes stream = streamOf(kStreamFrames);
    Collector c;
    FrameParser parser(c.callback());
    c.result = 7;
    EXPECT_EQ(parser.parse(stream.data(), stream.size()), 7);
    EXPECT_EQ(c.frames, kStreamFrames);
    EXPECT_EQ(parser.state(), 0);
}

TEST(FrameParser, StreamSplitAtEveryByte)
{
    const Bytes stream = streamOf(kStreamFrames);
    // Both ends are included, so the first or second call can be empty. In between, the cut falls
    // inside marks, lengths and payloads.
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        Collector c;
        FrameParser parser(c.callback());
        parser.parse(stream.data(), cut);
        parser.parse(stream.data() + cut, stream.size() - cut);
        ASSERT_EQ(c.frames, kStreamFrames) << "cut at " << cut;
        EXPECT_EQ(parser.state(), 0);
    }
}

TEST(FrameParser, OneBytePerCallDeliversOnLastPayloadByte)
{
    for (uint8_t mode : {0, 1}) {
        const Bytes f = frame(mode, "hello");
        Collector c;
        c.result = 5;
        FrameParser parser(c.callback());
        // Leaves out the last byte: until it arrives, each call returns 0, the state stays nonzero
        // and nothing is delivered.
        for (size_t i = 0; i + 1 < f.size(); ++i) {
            ASSERT_EQ(parser.parse(&f[i], 1), 0) << "byte " << i;
            ASSERT_NE(parser.state(), 0) << "byte " << i;
            ASSERT_TRUE(c.frames.empty());
        }
        EXPECT_EQ(parser.parse(&f.back(), 1), 5);
        EXPECT_EQ(c.frames, (std::vector<Frame>{{mode, "hello"}}));
        EXPECT_EQ(parser.state(), 0);
    }
}

// With no payload byte to wait for, delivery has to happen on the last length byte; otherwise the
// frame would hang until more data came.
TEST(FrameParser, ZeroLengthFrameDeliveredWithItsHeader)
{
    for (uint8_t mode : {0, 1}) {
        const Bytes f = frame(mode, "");
        Collector c;
        c.result = 3;
        FrameParser parser(c.callback());
        EXPECT_EQ(parser.parse(f.data(), f.size()), 3);
        EXPECT_EQ(c.frames, (std::vector<Frame>{{mode, ""}}));
        EXPECT_EQ(parser.state(), 0);
    }
}

TEST(FrameParser, ReturnsLastStepResult)
{
    int n = 0;
    // Returns 10 for the first frame and 20 for the second; parse reports just the later one. An
    // empty chunk takes no step and gives 0.
    FrameParser parser([&](const uint8_t *, size_t, uint8_t) { return ++n * 10; });
    const Bytes two = concat({frame(1, "a"), frame(0, "b")});
    EXPECT_EQ(parser.parse(two.data(), two.size()), 20);
    EXPECT_EQ(parser.parse(nullptr, 0), 0);
}

// Streams with damage: the step result of the whole chunk and the frames that survive.
struct DamageCase
{
    const char *name;
    Bytes stream;
    // Expected from parsing the whole stream in one call; the byte-by-byte run compares frames
    // alone.
    int result;
    std::vector<Frame> frames;
};

// A byte that breaks the mark is tried again as a possible "S", so "SOSOF" still yields its frame.
// A bad mode byte is consumed instead: in "SOFSOF" the second S is lost and the rest is dropped.
// The lengths 2^31 and 2^32-1 would turn negative in a signed 32-bit integer and must still be
// refused as too long. After a refusal the hunt resumes at the next byte, so a good frame behind
// it survives.
std::vector<DamageCase> damageCases()
{
    const Bytes len2 = {0x00, 0x00, 0x00, 0x02};
    return {
        {"stray byte after frame", concat({frame(1, "ab"), {'x'}}), -1, {{1, "ab"}}},
        {"stray bytes before S", concat({bytes("garbage"), frame(1, "ab")}), 0, {{1, "ab"}}},
        {"S then S", concat({{'S'}, frame(0, "ab")}), 0, {{0, "ab"}}},
        {"SOSOF restarts at second S", concat({bytes("SOSOF"), {0x01}, len2, bytes("ab")}), 0, {{1, "ab"}}},
        {"chunk ends on bad O", bytes("SX"), -1, {}},
        {"chunk ends on S then bad O re-examined", bytes("SS"), 0, {}},
        {"bad F examined again as S", concat({bytes("SOS"), bytes("OF"), {0x00, 0x00, 0x01, 'q'}}), 0, {{0, "q"}}},
        {"mode 2 abandoned, hunt after mode byte", concat({bytes("SOF"), {0x02}, frame(0, "ok")}), 0, {{0, "ok"}}},
        {"mode S byte not reused", concat({bytes("SOFS"), bytes("OF"), {0x00, 0x00, 0x01, 'q'}}), -1, {}},
        {"length over cap", concat({bytes("SOF"), {0x01, 0x04, 0x00, 0x00, 0x01}}), -4, {}},
        {"length 2^31", concat({bytes("SOF"), {0x01, 0x80, 0x00, 0x00, 0x00}}), -4, {}},
        {"length 2^32-1, then a good frame",
         concat({bytes("SOF"), {0x01, 0xFF, 0xFF, 0xFF, 0xFF}, frame(1, "next")}), 0, {{1, "next"}}},
    };
}

TEST(FrameParser, DamagedStreams)
{
    for (const auto &dc : damageCases()) {
        Collector c;
        FrameParser parser(c.callback());
        EXPECT_EQ(parser.parse(dc.stream.data(), dc.stream.size()), dc.result) << dc.name;
        EXPECT_EQ(c.frames, dc.frames) << dc.name;

        // The same stream one byte at a time delivers the same frames.
        Collector byByte;
        FrameParser slow(byByte.callback());
        // Each byte lives in a local that is gone after the pass, so the parser has to keep its
        // own copy of a payload it has not yet delivered.
        for (uint8_t b : dc.stream) {
            slow.parse(&b, 1);
        }
        EXPECT_EQ(byByte.frames, dc.frames) << dc.name << " (byte by byte)";
    }
}

TEST(FrameParser, BadMarkStepResults)
{
    const struct
    {
        const char *stream;
        std::vector<int> results;  // one call per byte
        std::vector<int> states;
    } cases[] = {
        {"xS", {-1, 0}, {0, 1}},
        // A byte that breaks "SOF" is examined again in state 0 within the same
        // call, so that call ends on the -1 of dropping it.
        {"SxS", {0, -1, 0}, {1, 0, 1}},
        {"SOxF", {0, 0, -1, -1}, {1, 2, 0, 0}},
        {"SOF", {0, 0, 0}, {1, 2, 3}},
    };
    for (const auto &c : cases) {
        // No callback is needed here, as none of these streams gets past the mark.
        FrameParser parser;
        const std::string s = c.stream;
        for (size_t i = 0; i < s.size(); ++i) {
            const auto b = static_cast<uint8_t>(s[i]);
            EXPECT_EQ(parser.parse(&b, 1), c.results[i]) << c.stream << " byte " << i;
            EXPECT_EQ(parser.state(), c.states[i]) << c.stream << " byte " << i;
        }
    }
}

TEST(FrameParser, LengthCapBoundary)
{
    // Exactly the cap is accepted (the parser waits for the payload) ...
    const Bytes atCap = {'S', 'O', 'F', 0x01, 0x04, 0x00, 0x00, 0x00};
    FrameParser parser;
    EXPECT_EQ(parser.parse(atCap.data(), atCap.size()), 0);
    EXPECT_EQ(parser.state(), 6);
    // The header bytes in this test spell out the cap, so a change to the constant stops the build
    // here until they are updated.
    static_assert(kMaxFramePayload == 0x04000000, "cap in the table above");

    // ... and a frame of that size really arrives whole.
    Collector c;
    FrameParser big(c.callback());
    std::string payload(static_cast<size_t>(kMaxFramePayload), 'p');
    const Bytes f = frame(1, payload);
    // Splitting in the middle makes the payload build up over two calls.
    const size_t half = f.size() / 2;
    big.parse(f.data(), half);
    big.parse(f.data() + half, f.size() - half);
    ASSERT_EQ(c.frames.size(), 1u);
    EXPECT_EQ(c.frames[0].payload.size(), payload.size());

    // One more byte is rejected as soon as the length is read.
    const Bytes overCap = {'S', 'O', 'F', 0x01, 0x04, 0x00, 0x00, 0x01};
    FrameParser rejecting;
    EXPECT_EQ(rejecting.parse(overCap.data(), overCap.size()), kovo::zorv_sdk::kFrameTooLong);
    // Back at 0 at once: the refused payload is not skipped by its length, and whatever follows is
    // searched for a new mark.
    EXPECT_EQ(rejecting.state(), 0);
}

TEST(FrameParser, ResetDropsFrameInProgress)
{
    Collector c;
    FrameParser parser(c.callback());
    const Bytes f = frame(1, "abcdef");
    // The frame has 14 bytes, 8 of header and 6 of payload; 12 are fed, so "ef" is still
    // outstanding at the reset.
    parser.parse(f.data(), f.size() - 2);
    parser.reset();
    EXPECT_EQ(parser.state(), 0);
    // The tail is hunted for "S" and dropped.
    EXPECT_EQ(parser.parse(f.data() + f.size() - 2, 2), -1);
    const Bytes g = frame(0, "x");
    parser.parse(g.data(), g.size());
    EXPECT_EQ(c.frames, (std::vector<Frame>{{0, "x"}}));
}

TEST(FrameParser, CallbackChoice)
{
    Collector own, perCall;
    FrameParser parser(own.callback());
    const Bytes f = frame(1, "a");
    // A callback passed to parse replaces the parser's own for that call only; the next plain call
    // goes to the original again.
    parser.parse(f.data(), f.size(), perCall.callback());
    EXPECT_TRUE(own.frames.empty());
    EXPECT_EQ(perCall.frames.size(), 1u);
    parser.parse(f.data(), f.size());
    EXPECT_EQ(own.frames.size(), 1u);

    FrameParser none;
    // Without a callback a complete frame is still consumed and the parser returns to the hunt,
    // with 0 as the result.
    EXPECT_EQ(none.parse(f.data(), f.size()), 0);
    EXPECT_EQ(none.state(), 0);
}

TEST(FrameParser, ThrowingCallbackLeavesFramePending)
{
    int calls = 0;
    bool fail = true;
    FrameParser parser([&](const uint8_t *, size_t n, uint8_t) {
        ++calls;
        if (fail) {
            throw std::runtime_error("callback");
        }
        return static_cast<int>(n);
    });
    const Bytes f = frame(1, "abc");
    // The exception reaches the caller, and the finished payload is kept in state 6 instead of
    // being lost.
    EXPECT_THROW(parser.parse(f.data(), f.size()), std::runtime_error);
    EXPECT_EQ(parser.state(), 6);
    fail = false;
    const uint8_t stray = 'x';
    // The retry returns 3 for the payload length, but the dropped stray byte is the last step, so
    // the call gives -1.
    EXPECT_EQ(parser.parse(&stray, 1), -1);  // the pending frame first, then the stray byte
    EXPECT_EQ(calls, 2);

    fail = true;
    EXPECT_THROW(parser.parse(f.data(), f.size()), std::runtime_error);
    // Gives up the pending frame. The next call only drops the stray byte, which is why calls
    // stays at 3: two failures and one retry.
    parser.reset();
    fail = false;
    EXPECT_EQ(parser.parse(&stray, 1), -1);
    EXPECT_EQ(calls, 3);
}

}  // namespace
