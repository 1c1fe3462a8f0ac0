#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

#include "test_item_interface.h"

class QFrame;
class QLabel;
class QMutex;
class QTableWidget;
class QWidget;

namespace kovo {
namespace zorv_sdk {
class Relmo;
}

namespace tovex {

class RobotInfo;

// The pieces every exam item is built from: its state badge and tips row,
// the start and the end of a run, the controller reads most items make, the
// version comparison of the version gates and the waits of a running
// `test`. Static only, no state.
//
// An item's own operations (init, reset, updateUi, fault, warning, success,
// test) call these; the badge and tips helpers run on the GUI thread, the
// run, read and wait helpers on the exam thread.
class TestItemFrame
{
public:
    TestItemFrame() = delete;

    // An item's tips and the lock that guards them together with the
    // item's other result members.
    struct Tips
    {
        QMutex& mutex;
        QString& text;
    };

    // Brings an item back to the start of a run: clears the tips and runs
    // `clear` (which empties the item's own result members) under the lock,
    // then empties the details and sets the status NoTest.
    static void reset(TestItemInterface* item, Tips tips, const std::function<void()>& clear = {});

    // Ends a run in NG or Warning: logs "<item's class>::fault" (or
    // "::warning") at debug level. A message that is not empty is logged at
    // `level`, kept as the tips and the details become `details`; an empty
    // one leaves tips and details as they were. The status is set last, so
    // the rest is in place when the change goes out.
    static void conclude(TestItemInterface* item, TestItemInterface::TestStatus status, QtMsgType level,
                         const QString& msg, const QString& details, Tips tips);

    // Ends a run in PassTest, logging "<item's class>::success" at debug
    // level: the details as they are, or `details`, or `text` as both the
    // tips and the details.
    static void pass(TestItemInterface* item);
    static void pass(TestItemInterface* item, const QString& details);
    static void pass(TestItemInterface* item, const QString& text, Tips tips);

    // The header row: `lbl_title` shows the id, ". " and the name, wrapped
    // into more lines where the row is too narrow; the badge the current
    // status.
    static void showHeader(TestItemInterface* item, QLabel* lbl_title, QFrame* frm_status, QLabel* lbl_status);

    // The height that shows all rows of an item's table: 29 px a row and
    // 35 for the header and the frame.
    static int tableHeight(const QTableWidget* table);
    // Lays out an item's table: the columns share its width and the rows
    // keep their height. Puts a label named `corner_name` with `corner_text`
    // centred over the top-left corner, where the headers meet, and returns it.
    static QLabel* setUpTable(QTableWidget* table, const QString& corner_text, const QString& corner_name);
    // Gives every cell of `table` an empty item whose text is centred.
    static void centreCells(QTableWidget* table);
    // Empties the text of every cell item of `table`.
    static void clearCells(QTableWidget* table);
    // Sizes a corner label to its table's headers: the vertical one's width
    // and the horizontal one's height.
    static void fitCorner(QLabel* corner, const QTableWidget* table);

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
