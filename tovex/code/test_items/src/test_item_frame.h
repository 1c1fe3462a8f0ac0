#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "test_item_interface.h"

class QFrame;
class QLabel;
class QWidget;

namespace kovo {
namespace zorv_sdk {
class Relmo;
}

namespace tovex {

class RobotInfo;

// The pieces every exam item is built from: its state badge and tips row,
// the controller reads most items make, the version comparison of the
// version gates and the waits of a running `test`. Static only, no state.
//
// An item's own operations (init, reset, updateUi, fault, warning, success,
// test) call these; the badge and tips helpers run on the GUI thread, the
// reads and waits on the exam thread.
class TestItemFrame
{
public:
    TestItemFrame() = delete;

    // Value of the badge property "test_status": "no_test", "testing",
    // "pass_test", "warning", "NG"; empty for a status outside the table.
    static QString badgeValue(TestItemInterface::TestStatus status);

    // Shows a status on the badge: `lbl_status` gets the status text and
    // `frm_status` the badge property (through the skin, re-polishing its
    // children); a status outside the table leaves the property as it was.
    static void showStatus(QFrame* frm_status, QLabel* lbl_status, TestItemInterface::TestStatus status);

    // `lbl_tips` shows `tips`; `frm_tips` is visible exactly while it is not empty.
    static void showTips(QWidget* frm_tips, QLabel* lbl_tips, const QString& tips);

    // Compares two controller software versions: below 0 when `version` is
    // older than `other`, 0 when equal, above 0 when newer. Runs of digits
    // compare by their value (0.29.10 is newer than 0.29.9), other text by
    // the default locale's collation ("alpha" < "beta" < "rc"); a version
    // that is the start of the other is older (0.29.5 < 0.29.5-rc.7).
    static int compareVersions(const QString& version, const QString& other);
    // `version` is not empty and older than `minimum`.
    static bool isBelow(const QString& version, const QString& minimum);
    // `version` is not empty, at least `from` and older than `below`.
    static bool isInRange(const QString& version, const QString& from, const QString& below);

    // "v<major>.<minor>.<patch>" of a packed version number
    // (major * 1000000 + minor * 1000 + patch, each part taken modulo 1000).
    static QString packedVersionText(int packed);

    // The robot and control-box description that the main window attached
    // to `relmo` as the property "robot_info"; nullptr when there is none.
    static RobotInfo* robotInfo(const std::shared_ptr<zorv_sdk::Relmo>& relmo);

    // The controller's custom hardware parameter `key` of the selected
    // robot, as UTF-8. Empty when the controller's software does not know
    // the key. Throws the SDK's ZorvException when the read fails.
    static QString customParameter(const std::shared_ptr<zorv_sdk::Relmo>& relmo, const char* key);

    // Waits until `done` holds or `timeout_ms` have passed since the call,
    // polling it with this thread's events run (at most 100 ms at a time)
    // and a pause of `pause_ms` between polls. Ends early when the thread
    // is asked to stop (QThread::requestInterruption). Returns whether
    // `done` held at last.
    static bool waitFor(int timeout_ms, const std::function<bool()>& done, int pause_ms = 1);

    // The thread running the item has been asked to stop.
    static bool stopRequested();
};

} // namespace tovex
} // namespace kovo
