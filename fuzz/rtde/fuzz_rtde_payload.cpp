// Arbitrary payload bytes (CBOR, JSON text or neither) through the payload
// receipt of each transport, with a subscriber that pops every value type:
// the receipt logs and drops what it cannot take, and never crashes.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "rtde/payload_dispatcher.h"

using kovo::zorv_sdk::InputParser;
using kovo::zorv_sdk::PayloadDispatcher;
using kovo::zorv_sdk::RtdeLogSink;
using kovo::zorv_sdk::RtdeTransportKind;

namespace {

// Pops in a rotation; each pop on its own, so one failing pop does not hide
// the next ones.
void popEverything(InputParser &p)
{
    const std::function<void()> pops[] = {
        [&] { p.popBool(); },
        [&] { p.popInt32(); },
        [&] { p.popInt64(); },
        [&] { p.popInt16(); },
        [&] { p.popDouble(); },
        [&] { p.popChar(); },
        [&] { p.popVectorInt(); },
        [&] { p.popVectorInt16(); },
        [&] { p.popVectorDouble(); },
        [&] { p.popVectorVectorDouble(); },
        [&] { p.popVectorJointStateType(); },
        [&] { p.popRobotModeType(); },
        [&] { p.popOperationalModeType(); },
        [&] { p.popSafetyModeType(); },
        [&] { p.popRuntimeState(); },
        [&] { p.popRobotMsgVector(); },
        [&] { p.popPayload(); },
        [&] { p.popGripperStatusVector(); },
    };
    for (int round = 0; round < 2; ++round) {
        for (const auto &pop : pops) {
            try {
                pop();
            } catch (const std::exception &) {
            }
        }
    }
}

struct Receiver
{
    explicit Receiver(RtdeTransportKind kind) : dispatcher(kind, sink)
    {
        sink.set([](int, const char *, int, const std::string &) {});
        for (int chanel = -2; chanel <= 101; ++chanel)
            dispatcher.subscribe(chanel, popEverything);
        // One chanel whose subscriber lets the pop errors out to the receipt.
        dispatcher.subscribe(9, [](InputParser &p) {
            p.popInt32();
            p.popVectorInt();
            p.popPayload();
        });
    }
    RtdeLogSink sink;
    PayloadDispatcher dispatcher;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Receiver tcp(RtdeTransportKind::Tcp);
    static Receiver udp(RtdeTransportKind::Udp);
    static Receiver uds(RtdeTransportKind::Uds);
    Receiver *receivers[] = {&tcp, &udp, &uds};
    const int result = receivers[size % 3]->dispatcher.onPayload(data, size, true);
    if (result != 0 && result != -1)
        __builtin_trap();
    return 0;
}
