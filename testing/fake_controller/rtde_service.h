#pragma once

// The fake controller's real-time data exchange service: serves its clients
// over TCP, UDP or a local stream socket, records what they register and
// send, pushes scripted values on the output topics each registers, and can
// misbehave in the ways the tests need.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace fake_controller {

enum class RtdeTransport { Tcp, Udp, Uds };

/// How the service writes frames (pushed topics and injected payloads).
enum class RtdeWriteStyle {
    Whole,       ///< one write (one datagram) per frame
    ByteByByte,  ///< every byte on its own write (datagram)
    Batched,     ///< all frames of one step in one write, junk bytes before and between them
};

/// What a value function learns about the frame it fills.
struct RtdeFrameInfo
{
    int chanel = 0;
    uint64_t seq = 0;  ///< frame number within the topic, from 0
    std::chrono::steady_clock::time_point scheduled;
};

using RtdeValueFunction = std::function<nlohmann::json(const RtdeFrameInfo &)>;

struct RtdeServiceOptions
{
    RtdeTransport transport = RtdeTransport::Tcp;
    std::string address = "127.0.0.1";  ///< TCP and UDP
    uint16_t port = 0;                   ///< 0: an ephemeral port
    std::string socketPath;              ///< local socket; empty: a fresh path in /tmp
    std::string protocol = "rtde";
    int version = 1;
    /// The variable maps of the connect information; empty: a default set.
    std::map<std::string, int> inputs;
    std::map<std::string, int> outputs;
};

/// Misbehaviour switches; all off by default.
struct RtdeFaults
{
    bool silent = false;        ///< accept (or take the map request) but never answer
    bool stopReading = false;   ///< stop reading what the client sends
    bool pushOutputs = true;    ///< push registered output topics at their rate
    std::set<int> mutedOutputs; ///< output chanels whose pushed frames are left out
    uint8_t frameMode = 0;      ///< mode byte of the frames the service writes (0 or 1)
    bool jsonText = false;      ///< payloads as JSON text instead of CBOR
    RtdeWriteStyle style = RtdeWriteStyle::Whole;
};

/// Several clients at once on TCP and the local socket, each connection with
/// its own topics and push schedule, as a controller serves them; on UDP the
/// sender of the latest map request (a UDP client that leaves says nothing).
/// Connections are numbered from 1 in the order they were accepted (UDP: map
/// requests). The faults and injections act on every connection served, or
/// on the one a test names by its number.
class RtdeService
{
public:
    /// The connection argument that means every connection being served.
    static constexpr int kEveryConnection = 0;

    /// Listening (or bound, for UDP) when the constructor returns.
    explicit RtdeService(RtdeServiceOptions options = RtdeServiceOptions());
    ~RtdeService();

    RtdeService(const RtdeService &) = delete;
    RtdeService &operator=(const RtdeService &) = delete;

    RtdeTransport transport() const { return options_.transport; }
    uint16_t port() const { return port_; }
    const std::string &socketPath() const { return socketPath_; }
    /// The UDP port the last map request came from (0 before one came).
    uint16_t clientPort() const;
    /// The numbers of the connections being served, oldest first.
    std::vector<int> liveConnections() const;

    // --- Connect information -------------------------------------------
    /// The JSON text the service sends as connect information (without the
    /// two line feeds that end it on stream transports).
    std::string connectInfoJson() const;
    /// Replaces the connect information by exact bytes, sent as given (on
    /// stream transports include the "\n\n" end mark yourself).
    void setConnectInfoText(const std::string &text);

    // --- Scripted values -------------------------------------------------
    /// Value of an output variable in every pushed frame (default 0).
    void setValue(const std::string &name, const nlohmann::json &value);
    void setValueFunction(const std::string &name, RtdeValueFunction function);

    // --- Faults ------------------------------------------------------------
    /// For every connection (those with faults of their own included), or
    /// for the one named only.
    void setFaults(const RtdeFaults &faults, int connection = kEveryConnection);
    /// The faults every connection has, or those the named one has.
    RtdeFaults faults(int connection = kEveryConnection) const;

    // --- Injection -------------------------------------------------------------
    // To every connection served, or to the one named. A send is true when
    // the bytes went out on at least one connection, false when none is
    // there (or has the topic) or every write failed.
    /// Frames (by each connection's faults' mode, coding and style) and
    /// writes the arrays.
    bool sendPayloads(const std::vector<nlohmann::json> &arrays, int connection = kEveryConnection);
    bool sendPayload(const nlohmann::json &array, int connection = kEveryConnection)
    {
        return sendPayloads({array}, connection);
    }
    /// Writes a frame around raw payload bytes.
    bool sendFrame(uint8_t mode, const std::vector<uint8_t> &payload, int connection = kEveryConnection);
    /// Writes bytes as they are (one write or datagram).
    bool sendRaw(const std::vector<uint8_t> &bytes, int connection = kEveryConnection);
    /// Sends exactly `count` frames of the registered output topic `chanel`
    /// to each connection that registered it, evenly spread over `window`;
    /// returns the number of frames that went out on at least one.
    int sendBurst(int chanel, int count, std::chrono::milliseconds window, int connection = kEveryConnection);
    /// End of stream: the service closes its side in order (FIN). Stream
    /// transports only.
    void closeClient(int connection = kEveryConnection);
    /// Abortive close: the client sees a connection reset.
    void resetClient(int connection = kEveryConnection);

    // --- Records -------------------------------------------------------------
    /// Every recipe message (element 1 of payloads on chanel 100), in order.
    std::vector<nlohmann::json> recipes() const;
    /// Topics registered now, keyed by (to_server, chanel): those of the
    /// named connection, or of every connection served (where two have the
    /// same key, the newer connection's).
    std::map<std::pair<bool, int>, nlohmann::json> topics(int connection = kEveryConnection) const;
    /// Data arrays the client sent on a chanel other than 100, in order.
    std::vector<nlohmann::json> inputs(int chanel) const;
    /// The same, each with the number of the connection it came on: from 1,
    /// in the order connections were accepted (UDP: of the map request from
    /// the datagram's sender; 0 for a sender that made none).
    std::vector<std::pair<int, nlohmann::json>> inputsByConnection(int chanel) const;
    /// Payloads that were neither CBOR nor JSON text of a non-empty array.
    int badPayloads() const;
    int pings() const;
    std::vector<std::chrono::steady_clock::time_point> pingTimes() const;
    int connections() const;   ///< accepted connections (UDP: map requests)
    int disconnects() const;   ///< connections the client ended
    int framesPushed() const;  ///< frames written by the pusher and bursts

    // --- Bounded waits ---------------------------------------------------------
    bool waitForRecipes(size_t count, std::chrono::milliseconds timeout) const;
    bool waitForInputs(int chanel, size_t count, std::chrono::milliseconds timeout) const;
    bool waitForPings(int count, std::chrono::milliseconds timeout) const;
    bool waitForConnections(int count, std::chrono::milliseconds timeout) const;
    bool waitForDisconnects(int count, std::chrono::milliseconds timeout) const;

private:
    struct Connection;
    struct Schedule
    {
        nlohmann::json recipe;
        std::chrono::steady_clock::duration period{};
        std::chrono::steady_clock::time_point next;
        uint64_t seq = 0;
    };

    void setUpStream();
    void setUpUdp();
    /// Binds the IPv4 socket to the address and port of the options; keeps the port taken.
    void bindToAddress();
    void acceptLoop();
    void readLoop(std::shared_ptr<Connection> connection);
    void udpLoop();
    void pushLoop();
    /// `tables`: the connection whose topics a recipe changes (null: none);
    /// `number`: the connection the inputs are recorded under.
    void onPayload(const std::vector<uint8_t> &payload, Connection *tables, int number);
    std::string connectInfoText(bool stream) const;
    nlohmann::json frameFor(int chanel, Schedule &schedule);
    std::vector<uint8_t> encode(const std::vector<nlohmann::json> &arrays, const RtdeFaults &faults) const;
    /// Under mutex_: the connections served, or the named one.
    std::vector<std::shared_ptr<Connection>> targets(int connection) const;
    /// Under mutex_: the faults a connection has.
    const RtdeFaults &faultsOf(const Connection &connection) const;
    bool writeTo(Connection &connection, const std::vector<uint8_t> &bytes, RtdeWriteStyle style);
    /// Frames and writes the arrays by the faults' style; stops at the first failed write.
    bool writeArrays(Connection &connection, const std::vector<nlohmann::json> &arrays, const RtdeFaults &faults);
    /// `write` for every target with its faults; true when one took it.
    bool writeToTargets(int connection,
                        const std::function<bool(Connection &, const RtdeFaults &)> &write);
    void dropConnection(const std::shared_ptr<Connection> &connection, bool abortive);
    /// Stops serving the connections (every one, or the named one) and drops them.
    void dropClients(bool abortive, int connection);
    bool waitUntil(std::chrono::milliseconds timeout, const std::function<bool()> &done) const;

    RtdeServiceOptions options_;
    uint16_t port_ = 0;
    std::string socketPath_;
    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    RtdeFaults faults_;
    std::string connectInfoOverride_;
    bool hasConnectInfoOverride_ = false;
    std::map<std::string, nlohmann::json> values_;
    std::map<std::string, RtdeValueFunction> valueFunctions_;
    std::vector<std::shared_ptr<Connection>> served_;  // oldest first; UDP: the latest map request's sender
    std::vector<std::shared_ptr<Connection>> all_;  // every accepted connection, joined at the end
    std::vector<uint8_t> udpClient_;  // sockaddr bytes of the latest UDP map request
    std::vector<nlohmann::json> recipes_;
    std::map<int, std::vector<nlohmann::json>> inputs_;
    std::map<int, std::vector<int>> inputConnections_;  // beside inputs_: the connection of each
    std::map<std::vector<uint8_t>, int> udpNumbers_;      // UDP sender address -> its map request's number
    int badPayloads_ = 0;
    std::vector<std::chrono::steady_clock::time_point> pingTimes_;
    int connections_ = 0;
    int disconnects_ = 0;
    int framesPushed_ = 0;

    std::mutex udpWriteMutex_;
    std::thread ioThread_;
    std::thread pushThread_;
};

}  // namespace fake_controller
