#pragma once

// What the exam item tests share: a fake controller with the probe port on a
// loopback address of the test case's own (the probe and base ports are
// fixed), in a fresh work folder whose settings point at it; running an
// item's `test` on an exam thread; the description fixtures; the table
// columns that tune a controller. Addresses, one N per test case:
//   test_item_frame_test                  127.0.3.1 to 9
//   connect_test_item_test                127.0.3.10 to 39
//   control_box_time_item_test            127.0.3.40 to 59
//   power_on_test_item_test               127.0.3.60 to 79
//   robot_type_test_item_test             127.0.3.80 to 99
//   serial_number_test_item_test          127.0.3.100 to 129
//   version_uuid_test_item_test           127.0.3.130 to 159
//   gear_motor_test_item_test             127.0.3.160 to 189
//   robot_pose_test_item_test             127.0.3.190 to 209
//   dh_test_item_test                     127.0.3.210 to 239
//   test_item_screenshots_test            127.0.3.240 to 254
// and, through onBlock4:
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

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMetaType>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "controller.h"
#include "relmo/relmo.h"
#include "robot_info.h"
#include "robot_test_support.h"
#include "settings.h"
#include "test_item_interface.h"
#include "test_support.h"

namespace tovex_test {

using Status = kovo::tovex::TestItemInterface::TestStatus;
using TuneOptions = std::function<void(fake_controller::ControllerOptions&)>;
using TuneController = std::function<void(fake_controller::Controller&)>;

// A controller at 127.0.3.<n> with the probe port, whose robot is idle.
inline fake_controller::ControllerOptions itemOptions(int n)
{
    fake_controller::ControllerOptions options;
    options.address = "127.0.3." + std::to_string(n);
    options.basePort = kRobotBasePort;
    options.initialMode = "Idle";
    options.withProbe = true;
    return options;
}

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

// Runs the item's `test` on a thread of its own, as the exam does, while
// this (the GUI) thread keeps its events running; then delivers the status
// changes the run queued, so the form shows the end of the run. A run that
// has not ended after `limit_ms` is asked to stop and fails the test.
inline Status runItem(kovo::tovex::TestItemInterface& item, std::shared_ptr<kovo::zorv_sdk::Relmo> relmo,
                      int limit_ms = 90000)
{
    Status result = kovo::tovex::TestItemInterface::NoTest;
    std::unique_ptr<QThread> thread(QThread::create([&] { result = item.test(relmo); }));
    thread->setObjectName(QStringLiteral("TestManagerThread"));
    thread->start();
    QElapsedTimer timer;
    timer.start();
    while (!thread->wait(5)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (timer.elapsed() > limit_ms) {
            thread->requestInterruption();
            thread->wait();
            QTest::qFail("the item's test did not end in time", __FILE__, __LINE__);
            break;
        }
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return result;
}

// Copies the description fixtures into the work folder, where RobotInfo
// looks first.
inline bool installDescriptions(const TempWorkspace& ws)
{
    const QString from = QStringLiteral(TOVEX_TEST_DESCRIPTIONS "/config");
    const QString to = ws.file(QStringLiteral("zorv_description/config"));
    if (!QDir().mkpath(to)) {
        return false;
    }
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name)) {
            return false;
        }
    }
    return true;
}

// Attaches a RobotInfo to the Relmo as the main window does.
inline void attachRobotInfo(kovo::zorv_sdk::Relmo& relmo, kovo::tovex::RobotInfo* info)
{
    relmo.setProperty("robot_info", QVariant::fromValue<quint64>(quint64(quintptr(info))));
}

// The fake controller of one test case with the settings pointing at it and
// a logged-in Relmo (robot 0 selected, first state received).
class ItemRig
{
public:
    explicit ItemRig(int n, const TuneOptions& tune = {})
        : controller_(options(n, tune))
    {
        kovo::tovex::Settings::setIpAddress(QString::fromStdString(controller_.address()));
    }

    fake_controller::Controller& controller() { return controller_; }
    const TempWorkspace& workspace() const { return ws_; }

    // Connected, logged in, robot 0 selected and its mode in the state
    // cache; null (and a failed check) otherwise.
    std::shared_ptr<kovo::zorv_sdk::Relmo> relmo()
    {
        if (!relmo_) {
            relmo_ = loggedInRelmo(controller_);
            if (!relmo_) {
                return nullptr;
            }
            // Before the first state frame the selected robot's record still
            // holds its initial NoController.
            using kovo::common_interface::RobotModeType;
            const auto known = [this] {
                const RobotModeType mode = relmo_->getRealTimeState()->getRobotModeType();
                return mode != RobotModeType::Disconnected && mode != RobotModeType::NoController;
            };
            QElapsedTimer timer;
            timer.start();
            while (!known() && timer.elapsed() < 5000) {
                QTest::qWait(10);
            }
        }
        return relmo_;
    }

    // The logged-in Relmo above or, without `login`, one never connected.
    std::shared_ptr<kovo::zorv_sdk::Relmo> relmo(bool login)
    {
        return login ? relmo() : std::make_shared<kovo::zorv_sdk::Relmo>();
    }

    // The description fixtures in the work folder and a RobotInfo attached
    // to the Relmo.
    kovo::tovex::RobotInfo* withDescriptions()
    {
        if (!installDescriptions(ws_)) {
            return nullptr;
        }
        info_ = std::make_unique<kovo::tovex::RobotInfo>();
        if (auto r = relmo()) {
            attachRobotInfo(*r, info_.get());
        }
        return info_.get();
    }

private:
    static fake_controller::ControllerOptions options(int n, const TuneOptions& tune)
    {
        auto o = itemOptions(n);
        if (tune) {
            tune(o);
        }
        return o;
    }

    TempWorkspace ws_;
    fake_controller::Controller controller_;
    std::unique_ptr<kovo::tovex::RobotInfo> info_;
    std::shared_ptr<kovo::zorv_sdk::Relmo> relmo_; // goes first
};

// The text of a label found by its object name below `root`.
inline QString labelText(QWidget& root, const char* name)
{
    auto* label = root.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Whether the widget of that name below `root` would be shown with it.
inline bool shown(QWidget& root, const char* name)
{
    auto* w = root.findChild<QWidget*>(QLatin1String(name));
    return w && w->isVisibleTo(&root);
}

// Runs `item` against `relmo` and checks how the run ended: `status`
// returned and kept, `tip` in the tips row, which shows exactly while it is
// not empty.
inline void checkRun(kovo::tovex::TestItemInterface& item, std::shared_ptr<kovo::zorv_sdk::Relmo> relmo, int status,
                     const QString& tip)
{
    QCOMPARE(int(runItem(item, std::move(relmo))), status);
    QCOMPARE(int(item.status()), status);
    QCOMPARE(labelText(item, "lbl_tips"), tip);
    QCOMPARE(shown(item, "frm_tips"), !tip.isEmpty());
}

} // namespace tovex_test

Q_DECLARE_METATYPE(tovex_test::TuneOptions)
Q_DECLARE_METATYPE(tovex_test::TuneController)
