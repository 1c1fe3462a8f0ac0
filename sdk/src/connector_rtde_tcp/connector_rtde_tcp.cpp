/*
 * Opens the TCP socket for the real-time connector and runs two timers on its loop. onLoopStart
 * starts both: one sends a ping when reads have stopped, the other compares the frames received
 * per chanel with the rate in its recipe. silentTicks_ links reading and pinging: onReadEnd sets
 * it to 0 and sendPing counts it up. statsDue_ links the statistics timer with afterPayload, so
 * whichever comes first after the due time runs the round. Both fields belong to the polling
 * thread and carry no lock.
 */
#include "connector_rtde_tcp/connector_rtde_tcp.h"

#include <cmath>

#include "common/socket_util.h"

namespace kovo {
namespace zorv_sdk {

namespace {

const RtdeTexts kTexts = {
    "RTDE client login succeed.",
    "RTDE client login TIMEOUT: ",
    "setTopic: RTDE client has not connected",
    "setTopic: RTDE client has not logined",
    "setTopic: Run out of input chanels.",
    "setTopic: Run out of Output chanels.",
    "RTDE client has not connected",
    "RTDE client has not logined",
    "publish: RTDE client has not connected",
    "publish: RTDE client has not logined",
    "RTDE send failed because client has not logined yet",
    "RTDE send TIMEOUT",
    "RTDE send failed: ",
    "RTDE client disconnected.",
    "RTDE client disconnect FAILED: ",
    "RTDE client recv connect info FAILED: ",
};

// The socket's receive and send time-outs; the send time-out also bounds
// the connect.
constexpr int kSocketTimeoutMs = 10000;

// The explicit length keeps the closing zero byte: 8 characters and the zero make 9, while a plain
// C string would end before it.
const std::string kPing("__ping__\0", 9);

}  // namespace

AsioTcp::AsioTcp()
    : RtdeStreamConnector(RtdeTransportKind::Tcp, kTexts), pingTimer_(loop_), statsTimer_(loop_)
{
}

AsioTcp::~AsioTcp()
{
    stopPolling();  // before the timers go
}

std::shared_ptr<AsioTcp::Socket> AsioTcp::openConnection(const std::string &host, int port)
{
    // Checked before the close below, so a port out of range leaves the present connection alone.
    if (!validPort(port)) {
        RTDE_LOG(log_, kLogError) << "RTDE client connect info FAILED: " << portOutOfRange(port);
        return nullptr;
    }
    closeSocketSafely();
    auto socket = std::make_shared<Socket>(loop_);
    asio::error_code error;
    socket->open(asio::ip::tcp::v4(), error);
    if (!error) {
        socket->set_option(asio::socket_base::keep_alive(true), error);
        socket->set_option(asio::ip::tcp::no_delay(true), error);
        setSocketTimeouts(socket->native_handle(), kSocketTimeoutMs);  // best effort: the link works without them
    }
    const asio::ip::address address = asio::ip::make_address(host);  // raises for a name
    const asio::ip::tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    install(socket);
    if (!error)
        error = connectWithin(socket->native_handle(), endpoint.data(), static_cast<socklen_t>(endpoint.size()),
                              kSocketTimeoutMs);
    if (error) {
        RTDE_LOG(log_, kLogError) << "RTDE client connect info FAILED: " << error.message();
        return nullptr;
    }
    return socket;
}

void AsioTcp::onLoopStart()
{
    armRepeating(pingTimer_, &RtdeTimings::pingPeriod, &AsioTcp::sendPing);
    statsDue_ = std::chrono::steady_clock::now() + timings.statsPeriod;
    armStatistics();
}

void AsioTcp::afterPayload()
{
    runStatisticsIfDue();
}

void AsioTcp::armStatistics()
{
    statsTimer_.expires_at(statsDue_);
    statsTimer_.async_wait([this](const asio::error_code &error) {
        if (error)
            return;
        // When afterPayload has already run the round, statsDue_ has moved on: this call then does
        // nothing and armStatistics waits for the new time.
        runStatisticsIfDue();
        armStatistics();
    });
}

void AsioTcp::runStatisticsIfDue()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < statsDue_)
        return;
    checkStatistics();
    // From this round, not from when it was due: a round that a logout held
    // back must not be followed by a short window. Read at every round, so
    // a test can change it.
    statsDue_ = now + timings.statsPeriod;
}

void AsioTcp::armRepeating(asio::steady_timer &timer, std::chrono::milliseconds RtdeTimings::*period,
                           void (AsioTcp::*tick)())
{
    timer.expires_after(timings.*period);  // read at every round, so a test can change it
    // The handler refers to the timer and to this object, so polling must have stopped before
    // either goes.
    timer.async_wait([this, &timer, period, tick](const asio::error_code &error) {
        if (error)
            return;
        (this->*tick)();
        armRepeating(timer, period, tick);
    });
}

void AsioTcp::sendPing()
{
    // Uses the count before the increment: after a read, ticks one and two see 0 and 1 and stay
    // quiet, tick three sees 2 and may ping, as may later ticks until a read resets it.
    const int previous = silentTicks_++;
    if (previous < 2 || !connected_ || !loggedIn_)
        return;
    enqueueWrite(currentLink(), std::make_shared<std::vector<uint8_t>>(kPing.begin(), kPing.end()), nullptr);
}

void AsioTcp::checkStatistics()
{
    for (const auto &entry : dispatcher_.takeCounts()) {
        const int chanel = entry.first;
        const int count = entry.second;
        double frequency = 0.0;
        bool messageTopic = false;
        {
            // Held for the lookup only, so the warning is logged without it. A chanel with no
            // recipe keeps frequency 0 and expects nothing.
            std::lock_guard<std::mutex> tables(tableMutex_);
            auto recipe = outputRecipes_.find(chanel);
            if (recipe != outputRecipes_.end()) {
                frequency = recipe->second.frequency;
                const auto &segments = recipe->second.segments;
                static const std::string suffix = "_message";
                messageTopic = segments.size() == 1 && segments[0].size() >= suffix.size() &&
                               segments[0].compare(segments[0].size() - suffix.size(), suffix.size(), suffix) == 0;
            }
        }
        // At 50 per second this is 5 * 50 * 0.8 = 200: a count of 199 warns, 200 does not.
        const double wanted = std::ceil(5.0 * frequency * 0.8);
        // Converting a double beyond the range of int is undefined, hence the cap; zero, negative
        // and NaN values end at 0, which gives no warning.
        int expected = wanted >= 2147483647.0 ? 2147483647 : wanted > 0 ? static_cast<int>(wanted) : 0;
        if (messageTopic)
            expected = 0;
        if (count < expected) {
            RTDE_LOG(log_, kLogWarning) << "The chanel " << chanel << " of RTDE received " << count << " packages "
                                        << "less than " << frequency * 5.0 << " in " << 5 << " seconds";
        }
    }
}

}  // namespace zorv_sdk
}  // namespace kovo
