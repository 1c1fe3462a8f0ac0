#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "rtde/rtde_internal.h"
#include "rtde/rtde_log.h"

namespace kovo {
namespace zorv_sdk {

/// Which connector a dispatcher serves; the texts and the receive counting
/// differ between them.
enum class RtdeTransportKind { Tcp, Udp, Uds };

/// Subscriber table of one connector, and the receipt of payloads: decodes
/// each one (CBOR, else JSON text), finds the subscriber of its chanel and
/// calls it with an InputParser, catching and logging every failure.
///
/// The table may change on any thread while the polling thread dispatches; a
/// subscriber removed or replaced during its own call finishes that call.
class PayloadDispatcher
{
public:
    using Subscriber = std::function<void(InputParser &)>;

    /// Payloads nested deeper than this are refused like undecodable ones
    /// (the payload's own array is level 1). The deepest value a pop reads,
    /// a list of robot messages with their argument lists, is level 4.
    static constexpr int kMaxPayloadDepth = 8;

    PayloadDispatcher(RtdeTransportKind kind, RtdeLogSink &log);

    /// Files (or replaces) the subscriber of a chanel; TCP restarts its count.
    void subscribe(int chanel, Subscriber subscriber);
    /// Drops the subscriber and the count of a chanel.
    void remove(int chanel);
    void clear();

    /// 0, or -1 after a caught exception. TCP drops payloads while not
    /// logged in.
    int onPayload(const uint8_t *data, size_t length, bool loggedIn);

    /// Ends a receive window (TCP): the counts of the chanels whose window
    /// was whole, and a new window for every chanel at 0. A window that a
    /// subscribe began, or that a pause of the polling cut, is not whole.
    std::vector<std::pair<int, int>> takeCounts();
    /// The polling paused (a logout): no current window is whole.
    void cutWindows();

private:
    void dump(const uint8_t *data, size_t length);

    RtdeTransportKind kind_;
    RtdeLogSink &log_;
    std::mutex mutex_;
    std::unordered_map<int, std::shared_ptr<const Subscriber>> subscribers_;
    struct Window
    {
        int frames = 0;
        bool whole = false;
    };
    std::unordered_map<int, Window> counts_;
    std::shared_ptr<InputParser::Impl> spare_;  // polling thread only
};

}  // namespace zorv_sdk
}  // namespace kovo
