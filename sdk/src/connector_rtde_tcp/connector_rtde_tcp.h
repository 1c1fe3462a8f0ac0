#pragma once

#include "rtde/rtde_stream_connector.h"

namespace kovo {
namespace zorv_sdk {

/// The real-time connector over TCP: a connect that gives up after the
/// socket's 10 s time-out when nothing answers, connect information after
/// the accept, mode 0 frames both ways, a keep-alive ping after two quiet
/// seconds and a five-second check of the receive rates.
class AsioTcp : public RtdeStreamConnector<asio::ip::tcp>
{
public:
    AsioTcp();
    ~AsioTcp() override;

    /// One statistics round: warns about chanels that received fewer frames
    /// than 80 % of their rate over five seconds, then starts the counts anew.
    /// A chanel's window is judged only when whole: not the one its
    /// subscribe began, nor one a logout cut.
    void checkStatistics();

protected:
    std::shared_ptr<Socket> openConnection(const std::string &host, int port) override;
    void onReadEnd() override { silentTicks_ = 0; }
    bool keepsAlive() const override { return true; }
    void onLoopStart() override;
    void afterPayload() override;

private:
    /// Runs `tick` every `period` of the timings on the polling thread.
    void armRepeating(asio::steady_timer &timer, std::chrono::milliseconds RtdeTimings::*period,
                      void (AsioTcp::*tick)());
    void sendPing();
    /// Waits for the next statistics round. The round also runs between two
    /// payloads of one read: subscribers that fall behind keep the timer
    /// from running while the frames they have not taken queue up.
    void armStatistics();
    void runStatisticsIfDue();

    asio::steady_timer pingTimer_;
    asio::steady_timer statsTimer_;
    int silentTicks_ = 0;  // polling thread
    std::chrono::steady_clock::time_point statsDue_ = std::chrono::steady_clock::time_point::max();  // polling thread
};

}  // namespace zorv_sdk
}  // namespace kovo
