#pragma once

// What the tests of the pendant, kernel, Wi-Fi, Bluetooth, CPU, collision,
// friction and brake items share beside item_test_support.h: their fake
// controllers live on 127.0.4.N, one N per test case:
//   rt_kernel_test_item_test              127.0.4.1 to 19
//   cpu_performance_test_item_test        127.0.4.20 to 39
//   bluetooth_test_item_test              127.0.4.40 to 59
//   collision_detection_test_item_test    127.0.4.60 to 89
//   release_brakes_test_item_test         127.0.4.90 to 109
//   friction_test_item_test               127.0.4.110 to 149
//   wired_marlu_test_item_test            127.0.4.150 to 169
//   wireless_test_item_test               127.0.4.170 to 189
//   wireless_wifi_test_item_test          127.0.4.190 to 229
//   more_item_screenshots_test            127.0.4.230 to 254

#include <QMetaType>
#include <QString>

#include <functional>
#include <string>

#include "controller.h"
#include "item_test_support.h"

namespace tovex_test {

using TuneOptions = std::function<void(fake_controller::ControllerOptions&)>;
using TuneController = std::function<void(fake_controller::Controller&)>;

// Options for ItemRig that move its controller to 127.0.4.<n>, then apply `more`.
inline TuneOptions onBlock4(int n, TuneOptions more = {})
{
    return [n, more](fake_controller::ControllerOptions& o) {
        o.address = "127.0.4." + std::to_string(n);
        if (more) {
            more(o);
        }
    };
}

// The controller software's full version as the controller answers it.
inline void setVersion(fake_controller::Controller& c, const std::string& version)
{
    c.rpc().on("SystemInfo.getControlSoftwareFullVersion", fake_controller::RpcReply::withResult(version));
}

// The failure text of a custom parameter read that the controller refuses.
inline QString refusedRead(const char* message)
{
    return QStringLiteral("rob1.RobotConfig.getHardwareCustomParameters--32000: %1").arg(QLatin1String(message));
}

} // namespace tovex_test

Q_DECLARE_METATYPE(tovex_test::TuneOptions)
Q_DECLARE_METATYPE(tovex_test::TuneController)
