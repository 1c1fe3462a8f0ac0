#pragma once

// The controller's research-control peer: a UDP socket that sends one
// 980-byte state datagram per period to the client it last heard from and
// records the 229-byte command datagrams it receives. It can damage the
// stream the ways the tests need: short and oversized datagrams, missing
// ones, states from a foreign address.
//
// State datagram (little-endian): id u64 @0, robot_mode i32 @12,
// safety_mode i32 @16, error i32 @20, q f64[7] @140; every other byte
// carries a pattern (fillByte) that a client must pass on unchanged.
// Command datagram: id u64 @0, command i32 @8, q f64[7] @12, 160 reserved
// bytes, motion_finished u8 @228.

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fake_controller {

constexpr size_t kResearchStateSize = 980;
constexpr size_t kResearchCommandSize = 229;

struct ResearchPeerOptions
{
    std::string address = "127.0.0.1";
    uint16_t port = 0;  ///< 0: an ephemeral port
    std::chrono::microseconds period{1000};
};

/// One command datagram as the peer read it.
struct ResearchCommand
{
    uint64_t id = 0;
    int32_t command = 0;
    std::array<double, 7> q{};
    uint8_t motion_finished = 0;
    bool allZero = false;  ///< every one of the 229 bytes is zero (a keep-alive)
    bool reservedZero = false;  ///< the 160 reserved bytes are zero
    std::chrono::steady_clock::time_point received;
};

/// What replaces the next regular state datagram.
enum class ResearchFault {
    Short,      ///< the state cut to `length` bytes
    Oversized,  ///< the state followed by filler up to `length` bytes
    Missing,    ///< nothing is sent in that period
    Foreign,    ///< the state is sent from another socket of the same address
};

class ResearchPeer
{
public:
    /// Bound when the constructor returns; sends nothing until a client has
    /// sent a datagram.
    explicit ResearchPeer(ResearchPeerOptions options = ResearchPeerOptions());
    ~ResearchPeer();

    ResearchPeer(const ResearchPeer &) = delete;
    ResearchPeer &operator=(const ResearchPeer &) = delete;

    /// The byte at `offset` of state `id` outside its named fields.
    static uint8_t fillByte(size_t offset, uint64_t id)
    {
        return static_cast<uint8_t>(offset * 7 + id * 13 + 1);
    }

    uint16_t port() const { return port_; }
    const std::string &address() const { return options_.address; }

    /// States flow each period while streaming (the default) and a client is known.
    void setStreaming(bool on);
    /// No state with an id above `id` is sent (0, the default: no limit).
    void stopAfter(uint64_t id);
    /// Fields of the following states.
    void setModes(int32_t robotMode, int32_t safetyMode);
    void setError(int32_t error);
    /// The next `count` periods send the fault instead of a regular state;
    /// faults queue in order. Each one still takes the period's id.
    void inject(ResearchFault fault, int count = 1, size_t length = 0);

    /// Every 229-byte datagram received, in order.
    std::vector<ResearchCommand> commands() const;
    /// Received datagrams of another length.
    int badDatagrams() const;
    /// Ids of the regular states sent, and of the damaged or foreign ones.
    std::vector<uint64_t> sentIds() const;
    std::vector<uint64_t> faultIds() const;
    /// When each regular state went out, and when it was due.
    std::vector<std::chrono::steady_clock::time_point> sendTimes() const;
    std::vector<std::chrono::steady_clock::time_point> dueTimes() const;

    bool waitForCommands(size_t count, std::chrono::milliseconds timeout) const;
    bool waitForStates(size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Injected
    {
        ResearchFault fault;
        size_t length;
    };

    void run();
    void receiveAll();
    void sendDue(std::chrono::steady_clock::time_point due);
    std::vector<uint8_t> state(uint64_t id) const;

    ResearchPeerOptions options_;
    int fd_ = -1;
    int foreignFd_ = -1;
    uint16_t port_ = 0;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stop_ = false;
    bool streaming_ = true;
    uint64_t lastId_ = 0;
    bool haveClient_ = false;
    std::vector<uint8_t> client_;  // sockaddr_in bytes
    int32_t robotMode_ = 8;        // Running
    int32_t safetyMode_ = 1;       // Normal
    int32_t error_ = 0;
    std::deque<Injected> injected_;
    uint64_t nextId_ = 1;
    std::vector<ResearchCommand> commands_;
    int bad_ = 0;
    std::vector<uint64_t> sentIds_, faultIds_;
    std::vector<std::chrono::steady_clock::time_point> sendTimes_, dueTimes_;

    std::thread thread_;
};

}  // namespace fake_controller
