#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "zorv_sdk/common/log.h"
#include "zorv_sdk/global.h"
#include "zorv_sdk/rtde/input_parser.h"
#include "zorv_sdk/rtde/output_builder.h"
#include "zorv_sdk/rtde/rtde_recipe.h"

namespace kovo {
namespace zorv_sdk {

/// Client of a controller's real-time data exchange channel: registers topics
/// on numbered chanels, receives the values of output topics through
/// subscribers (called on the client's own polling thread) and publishes the
/// values of input topics.
///
/// Transport mode: 0 TCP, 1 the controller's local socket, any other value
/// UDP. Operations return int status codes (0 success, negative failure) and
/// report failures through the log handler; connect raises the errors of a
/// host text that is no numeric address and of bad connect information (on
/// UDP also socket errors and a missing answer).
///
/// Copies share one client; the last one destroyed logs out, disconnects and
/// stops the polling thread.
///
/// Threads. Each client has one polling thread; while the client is logged
/// in it reads, and every subscriber runs on it, one frame after the other.
/// The event handler runs on the thread that ends the connection, with no
/// lock of the client held: the program's own thread for disconnect() (and
/// for the destruction of the last copy), the polling thread when the link
/// is lost (the server closed or reset it, or a write failed). The log
/// handler runs on whichever thread logs the line.
///
/// Calling back into the client from a subscriber or handler on the polling
/// thread: connect, disconnect, logout, subscribe, the getters and the
/// destruction of the client work as from any thread (a client destroyed
/// there is freed once the callback has returned, and nothing of it runs
/// after). login answers at once (0 when connected), and reading starts once
/// the callback has returned. Every call that sends, publish, setTopic and removeTopic, waits
/// in vain for its write, which needs the polling thread: after the send
/// wait (100 ms, ZORV_RTDE_SEND_WAIT_MS) it logs "RTDE send TIMEOUT" and
/// publish and setTopic return -1, although the message still goes out once
/// the callback has returned. A chanel that setTopic took there stays taken
/// and its recipe registered, so its frames will come: subscribe to it
/// (getRegisteredOutputRecipe() names it), or set topics up on another
/// thread. A handler that the program's disconnect() called runs on the
/// program's thread, where every call works.
class ZORV_SDK_EXPORT RtdeClient
{
public:
    explicit RtdeClient(int mode = 0);
    ~RtdeClient();
    RtdeClient(const RtdeClient &other);
    RtdeClient &operator=(const RtdeClient &other);

    /// An empty handler is ignored and the current one stays. The handler
    /// runs on the thread that logs: the caller's, or the polling thread.
    void setLogHandler(LogHandler handler);

    /// 0 connected, 1 already connected, -1 failure. The local socket client
    /// ignores host and port.
    int connect(const std::string &ip, int port);
    /// Always false on UDP, which has no connection.
    bool hasConnected() const;
    /// Keeps the callback (nothing calls it) and returns hasConnected();
    /// UDP: false, the callback is dropped.
    bool hasConnected1(std::function<void(bool)> callback);

    /// Starts the delivery of subscribed topics; nothing is sent. 0 or -1
    /// (not connected, or the polling thread did not start within 1 s).
    int login(const std::string &usrname, const std::string &passwd);
    bool hasLogined();
    /// Pauses the delivery; keeps connection, topics and subscribers. 0.
    int logout();
    /// Closes the connection and forgets maps, topics and subscribers; event
    /// 1 goes to the event handler. UDP: -1, nothing is done.
    int disconnect();

    /// "version" of the server's connect information; -1 while none is held.
    int getProtocolVersion();
    std::map<std::string, int> getInputMaps();
    std::map<std::string, int> getOutputMaps();

    /// Registers a topic and sends its recipe. Returns the chanel taken (the
    /// requested one when free, else the lowest free one of that direction),
    /// -1 (not connected or logged in, a name outside the server's map, or
    /// the recipe not sent) or -2 (no free chanel). On the polling thread:
    /// -1 with the chanel taken, see the class comment.
    int setTopic(bool to_server, const std::vector<std::string> &names, double frequency, int chanel);
    /// Frees a chanel (0 to 99) and sends the removal; removing an output
    /// topic also drops its subscriber. 0; 1 not connected or not logged in;
    /// -1 a chanel outside 0 to 99. On the polling thread the removal goes
    /// out once the callback has returned.
    int removeTopic(bool to_server, int chanel);
    std::unordered_map<int, common_interface::RtdeRecipe> getRegisteredInputRecipe();
    std::unordered_map<int, common_interface::RtdeRecipe> getRegisteredOutputRecipe();

    /// Files the callback for a chanel, replacing any earlier one; it runs on
    /// the polling thread, once per frame of the chanel. Exceptions out of
    /// the callback are caught and logged. 0.
    int subscribe(int chanel, std::function<void(InputParser &)> callback);
    /// Builds a message with the callback (on the caller's thread) and sends
    /// it within 100 ms. 0 sent, -1 not sent. Exceptions of the callback pass
    /// out. Called on the polling thread (from a subscriber, or from the
    /// event handler after a lost link) it times out (-1), as the write needs
    /// that thread; the message goes out once the callback has returned.
    int publish(int chanel, std::function<void(OutputBuilder &)> callback);
    /// Event 1: the connection was closed or lost (never on UDP). Runs on the
    /// thread that ended it, see the class comment. 0.
    int setEventHandler(std::function<void(int)> handler);

    class Impl;

private:
    friend struct RtdeInternalAccess;
    // Drops this handle; the last one logs out, disconnects and stops the
    // polling thread while it still leads to the record.
    void release();
    std::shared_ptr<Impl> d_;
};

}  // namespace zorv_sdk
}  // namespace kovo

/// A new client of the mode on the heap, owned by the caller.
extern "C" ZORV_SDK_EXPORT kovo::zorv_sdk::RtdeClient *createRtdeClient(int mode);
/// Destroys and frees the client; null does nothing.
extern "C" ZORV_SDK_EXPORT void destroyRtdeClient(kovo::zorv_sdk::RtdeClient *client);
