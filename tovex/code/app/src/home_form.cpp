/*
 * Runs the exam page: it turns clicks and combo changes into resets and exam starts, and turns
 * status signals into table rows, counters and progress. The stored test object decides what a
 * reset counts and shows, so a combo change is saved first and the reset then reads it back. A
 * start resets the page and then calls the test manager, whose signals return here to lock the
 * inputs, move the progress bar and unlock saving. Items must be added in id order and the id
 * lists set before a reset, which relies on both.
 */
#include "home_form.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QPushButton>
#include <QTableWidgetItem>

#include "ip_address.h"
#include "message_box.h"
#include "settings.h"
#include "skin.h"
#include "test_manager.h"
#include "ui_home_form.h"

namespace kovo {
namespace tovex {

namespace {

using Status = TestItemInterface::TestStatus;

// The test-object words: translated with the disambiguation for the combo
// entries, without it for the stored setting the combo is matched against.
[[maybe_unused]] const char* const kTestObjectWords[][2] = {
    QT_TRANSLATE_NOOP3("QObject", "Robot and Controller", "test_item"),
    QT_TRANSLATE_NOOP3("QObject", "Robot", "test_item"),
    QT_TRANSLATE_NOOP3("QObject", "Controller", "test_item"),
};
// The translate calls below get their text at run time, where lupdate cannot see it, so the words
// have to be listed as literals to reach the translation files.
[[maybe_unused]] const char* const kStoredTestObjectWords[] = {
    QT_TRANSLATE_NOOP("QObject", "Robot and Controller"),
    QT_TRANSLATE_NOOP("QObject", "Robot"),
    QT_TRANSLATE_NOOP("QObject", "Controller"),
};

constexpr int kColumnManual = 4;
constexpr int kFixedColumnWidth = 100;
constexpr int kIconSize = 8;
constexpr int kNgIconSize = 12;

// The untranslated word, which is the form kept in the settings. Comparing settings with this and
// not with the combo text keeps them valid when the language changes.
QString objectText(TestObject object)
{
    return QString::fromStdString(testObjectToString(object));
}

QString translatedObject(TestObject object)
{
    return QCoreApplication::translate("QObject", testObjectToString(object).c_str(), "test_item");
}

// The stored test object as the combo shows it.
QString storedObjectText()
{
    // This has to give the same words as translatedObject, otherwise the lookup in the combo finds
    // nothing and no entry is selected.
    return QCoreApplication::translate("QObject", Settings::getTestObject().toUtf8().constData());
}

// A cell frame whose layout centres one widget.
QFrame* cellFrame(const QString& name, QWidget* content, int margin)
{
    // The frame starts without a parent. Its layout makes the content a child of the frame, and
    // setCellWidget later hands the frame to the table, which then owns both.
    auto* frame = new QFrame();
    if (!name.isEmpty()) {
        frame->setObjectName(name);
    }
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addStretch();
    layout->addWidget(content);
    layout->addStretch();
    return frame;
}

} // namespace

HomeForm::HomeForm(std::shared_ptr<zorv_sdk::Relmo> relmo, QWidget* parent)
    : QWidget(parent), ui_(new Ui::HomeForm), relmo_(std::move(relmo))
{
    ui_->setupUi(this);

    countMutex_ = new QMutex();
    testManager_ = new TestManager();
    // Uses the member because the initializer list has already moved the parameter out, leaving it
    // empty.
    testManager_->setRelmo(relmo_);

    ipAddress_ = new IPAddress(ui_->wd_ip_address);
    ipAddress_->setObjectName(QStringLiteral("ip_address"));
    ipAddress_->setMinimumSize(120, 30);
    // The stored address is loaded before ipChanged is connected, so filling the field does not
    // write the setting back.
    ipAddress_->setIP(Settings::getIpAddress());
    ui_->hly_ip->addWidget(ipAddress_);
    // Return acts as a click on Start, and click() does nothing on a disabled button, so the key
    // cannot start a second exam while one runs.
    connect(ipAddress_, &IPAddress::returnPressed, ui_->pbn_start_test, &QAbstractButton::click);
    connect(ipAddress_, &IPAddress::ipChanged, this, [](const QString& ip) { Settings::setIpAddress(ip); });

    {
        // Adding the first entry to an empty combo selects index 0. Unblocked, that would reach
        // the index slot connected by setupUi and overwrite the stored test object. The order of
        // the entries matters too, as that slot casts the index to TestObject.
        const QSignalBlocker blocker(ui_->cmb_test_object);
        for (TestObject object : {RobotAndController, Robot, Controller}) {
            ui_->cmb_test_object->addItem(translatedObject(object));
        }
    }
    updateSelectTestObject(storedObjectText());

    connect(this, &HomeForm::sigTestObjectChanged, this, &HomeForm::onTestObjectChanged);
    connect(testManager_, &TestManager::sigGlobalTestStatusChanged, this, &HomeForm::onGlobalTestStatusChanged);
    connect(testManager_, &TestManager::sigTestIndexChanged, this, [this](int done) { showProgress(done); });
    connect(testManager_, &TestManager::sigPowerOffFailed, this, [this] {
        MessageBox::critical(this, tr("Tips"),
                             tr("The robot could not be powered off at the end of the exam and is still "
                                "connected. Power it off before leaving it."),
                             QMessageBox::Ok, QMessageBox::NoButton);
    });

    QHeaderView* header = ui_->tbw_test->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Stretch);
    // Column 0 fits its content, column 1 takes the spare width, and status, Details and Manual
    // stay at a fixed width.
    for (int column = 2; column <= kColumnManual; ++column) {
        header->setSectionResizeMode(column, QHeaderView::Fixed);
        header->resizeSection(column, kFixedColumnWidth);
    }

    // There is no total until the first resetTest, which sets the real range.
    ui_->prb_test->setRange(0, 0);
    ui_->prb_test->setValue(0);
    ui_->prb_test->setFormat(tr("Test progress: %p%(%1/%2)").arg(0).arg(0));
    ui_->prb_test->setAlignment(Qt::AlignCenter);

    // The label texts are the counters themselves, so they must hold a number before the first
    // status change. Testing is left out because countLabel gives nullptr for it.
    for (Status status : {TestItemInterface::NoTest, TestItemInterface::PassTest, TestItemInterface::Warning,
                          TestItemInterface::NG}) {
        countLabel(status)->setText(QStringLiteral("0"));
    }
    Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_6"), ui_->pbn_save_report);
}

HomeForm::~HomeForm()
{
    qDebug() << Q_FUNC_INFO << "start";
    // Stops and joins the exam thread before the items and the page go.
    delete testManager_;
    // Status changes use the mutex and the labels, so both go only after the exam thread has been
    // joined.
    delete countMutex_;
    delete ui_;
    qDebug() << Q_FUNC_INFO << "end";
}

void HomeForm::addTestItem(TestItemInterface* item)
{
    // A null item is kept in the list but gets no row and no connection, which is why the loops
    // over items_ test for null.
    items_.append(item);
    if (item) {
        connect(item, &TestItemInterface::sigStatusChanged, this,
                [this](Status old_status, Status new_status) { countStatusChange(old_status, new_status); });
    }
    testManager_->addTestItem(item);
    if (item) {
        addRow(item);
    }
}

void HomeForm::addRow(TestItemInterface* item)
{
    QTableWidget* table = ui_->tbw_test;
    const int row = table->rowCount();
    table->insertRow(row);
    for (int column = 0; column <= kColumnManual; ++column) {
        table->setItem(row, column, new QTableWidgetItem());
    }

    auto* lblId = new QLabel(QString::number(item->id()));
    lblId->setObjectName(QStringLiteral("lbl_id"));
    table->setCellWidget(row, 0, cellFrame(QStringLiteral("frm_id"), lblId, 0));

    auto* lblName = new QLabel(item->name());
    lblName->setObjectName(QStringLiteral("lbl_name"));
    table->setCellWidget(row, 1, cellFrame(QStringLiteral("frm_name"), lblName, 0));

    auto* frmStatus = new QFrame();
    frmStatus->setObjectName(QStringLiteral("frm_status"));
    auto* statusLayout = new QHBoxLayout(frmStatus);
    statusLayout->setSpacing(5);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* lblIcon = new QLabel();
    lblIcon->setObjectName(QStringLiteral("lbl_icon"));
    lblIcon->setFixedSize(kIconSize, kIconSize);
    // Icon and text start as NoTest by hand, since the connection below reacts only to later
    // changes.
    Skin::setPropertyPlus("test_status", QStringLiteral("no_test"), lblIcon);
    auto* lblStatus = new QLabel(TestItemInterface::statusText(TestItemInterface::NoTest));
    lblStatus->setObjectName(QStringLiteral("lbl_status"));
    statusLayout->addWidget(lblIcon);
    statusLayout->addWidget(lblStatus);
    table->setCellWidget(row, 2, frmStatus);

    auto* details = new QPushButton(tr("Details"));
    Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_10"), details);
    table->setCellWidget(row, 3, cellFrame(QString(), details, 2));

    auto* manual = new QPushButton(tr("Manual"));
    Skin::setPropertyPlus("qproperty", QStringLiteral("pbn_10"), manual);
    table->setCellWidget(row, kColumnManual, cellFrame(QString(), manual, 2));
    // Collected so that onGlobalTestStatusChanged can disable every Manual button during an exam.
    manualButtons_.append(manual);

    connect(item, &TestItemInterface::sigStatusChanged, this,
            [lblIcon, lblStatus, lblId, lblName](Status, Status new_status) {
                lblStatus->setText(TestItemInterface::statusText(new_status));
                QString icon;
                switch (new_status) {
                case TestItemInterface::NoTest:
                    icon = QStringLiteral("no_test");
                    break;
                case TestItemInterface::Testing:
                    icon = QStringLiteral("testing");
                    break;
                case TestItemInterface::PassTest:
                    icon = QStringLiteral("pass_test");
                    break;
                case TestItemInterface::Warning:
                    icon = QStringLiteral("warning");
                    break;
                case TestItemInterface::NG:
                    icon = QStringLiteral("NG");
                    break;
                }
                const bool ng = new_status == TestItemInterface::NG;
                // A status outside the five cases leaves the icon style as it was.
                if (!icon.isEmpty()) {
                    Skin::setPropertyPlus("test_status", icon, lblIcon);
                }
                lblIcon->setFixedSize(ng ? kNgIconSize : kIconSize, ng ? kNgIconSize : kIconSize);
                // Only NG marks the three text labels. Any other status empties the mark, so a row
                // loses it again on the next reset.
                const QString mark = ng ? QStringLiteral("NG") : QString();
                for (QLabel* label : {lblId, lblName, lblStatus}) {
                    Skin::setPropertyPlus("test_status", mark, label);
                }
            });
    connect(details, &QPushButton::clicked, this, [this, item] { emit sigGotoDetails(item->id()); });
    connect(manual, &QPushButton::clicked, this, [this, item] {
        // The reset clears all items, so a manual run also drops the results of an earlier full
        // exam. Only this item is then run, while the progress total stays that of the whole test
        // object.
        resetTest();
        testManager_->test(item);
    });
}

TestItemInterface* HomeForm::getTestItem(int id)
{
    for (TestItemInterface* item : qAsConst(items_)) {
        if (item && item->id() == id) {
            return item;
        }
    }
    return nullptr;
}

// The page needs the ids for its total, its visible rows and the report, and the manager gets the
// same list so that both work on the same items.
void HomeForm::setRobotTestItems(const QList<int>& ids)
{
    if (robotIds_ != ids) {
        robotIds_ = ids;
    }
    testManager_->setRobotTestItems(ids);
}

void HomeForm::setControllerTestItems(const QList<int>& ids)
{
    if (controllerIds_ != ids) {
        controllerIds_ = ids;
    }
    testManager_->setControllerTestItems(ids);
}

void HomeForm::setExamMode(int mode)
{
    // Any other mode leaves the column as it is.
    if (mode == 0) {
        ui_->tbw_test->setColumnHidden(kColumnManual, true);
    } else if (mode == 1) {
        ui_->tbw_test->setColumnHidden(kColumnManual, false);
    }
}

void HomeForm::setUsername(const QString& username)
{
    username_ = username;
}

void HomeForm::setReportReaders(const ExamReportReaders& readers)
{
    readers_ = readers;
}

void HomeForm::resetTest()
{
    if (testing_) {
        qDebug() << Q_FUNC_INFO << "refused: an exam is running";
        return;
    }
    examEnded_ = false; // the items' results are dropped below
    const QString object = Settings::getTestObject();
    const bool all = object == objectText(RobotAndController);
    const bool robot = object == objectText(Robot);
    const bool controller = object == objectText(Controller);
    // A stored text that matches none of the three words keeps the previous total and the
    // visibility of the rows.
    if (all) {
        total_ = items_.size();
    } else if (robot) {
        total_ = robotIds_.size();
    } else if (controller) {
        total_ = controllerIds_.size();
    }
    // The range comes first because QProgressBar ignores a value outside its current range.
    ui_->prb_test->setRange(0, total_);
    showProgress(0);

    // Every item, also those this exam will skip: nothing of an earlier
    // exam (another robot, perhaps) may reach its pages or reports.
    for (TestItemInterface* item : qAsConst(items_)) {
        if (item) {
            item->clearResults();
        }
    }
    ui_->lbl_test_result->setText(TestItemInterface::statusText(TestItemInterface::NoTest));
    // Set after the clearing, because status changes signalled there move the counters, also for
    // items outside the test object. The count has to start at the total of this exam.
    ui_->lbl_result_no_test->setText(QString::number(total_));

    for (int row = 0; row < ui_->tbw_test->rowCount(); ++row) {
        if (all) {
            ui_->tbw_test->showRow(row);
        } else if (robot || controller) {
            const QList<int>& ids = robot ? robotIds_ : controllerIds_;
            // Row r holds id r + 1. With robot ids 1, 2 and 5, rows 0, 1 and 4 stay visible and
            // the total is 3.
            ui_->tbw_test->setRowHidden(row, !ids.contains(row + 1));
        }
    }
}

void HomeForm::updateSelectTestObject(QString text)
{
    qDebug() << Q_FUNC_INFO << text;
    const QSignalBlocker blocker(ui_->cmb_test_object);
    // The match must be exact: in English "Robot" is also part of "Robot and Controller", the
    // first entry. Without a match the index is -1 and the combo shows no selection.
    ui_->cmb_test_object->setCurrentIndex(
        ui_->cmb_test_object->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void HomeForm::onTestObjectChanged()
{
    resetTest();
}

void HomeForm::on_pbn_start_test_clicked()
{
    resetTest();
    // No item is passed, unlike from a Manual button, so the run is not limited to a single one.
    testManager_->test(nullptr);
}

void HomeForm::on_pbn_save_report_clicked()
{
    // The button is enabled before the first exam and stays so after a
    // change of the test object dropped the results: there is nothing to
    // describe then.
    if (!examEnded_) {
        MessageBox::information(this, tr("Tips"),
                                tr("There is no exam result to save. Start an exam, then save its report."),
                                QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // The report object lives for this call only and reads the items as they are now. save() picks
    // the report kinds from the test object in the settings.
    ExamReport(items_, robotIds_, controllerIds_, examUsername_, readers_).save(this);
}

void HomeForm::on_cmb_test_object_currentIndexChanged(int index)
{
    // Stored before the signal, because resetTest, which the signal leads to, reads the test
    // object from the settings.
    Settings::setTestObject(objectText(TestObject(index)));
    emit sigTestObjectChanged();
}

void HomeForm::onGlobalTestStatusChanged(TestItemInterface::TestStatus global_test_status)
{
    const bool idle = global_test_status != TestItemInterface::Testing;
    // The two flags are equal only when the state flips: both false means an exam has just
    // started, both true that it has just ended. A repeated status therefore emits nothing and
    // keeps the operator's name.
    if (testing_ == idle) {
        testing_ = !idle;
        if (testing_) {
            // The report names whoever ran the exam, also when another
            // operator logs in before it is saved.
            examUsername_ = username_;
        }
        emit sigTestingChanged(testing_);
    }
    ui_->pbn_start_test->setEnabled(idle);
    for (QPushButton* manual : qAsConst(manualButtons_)) {
        manual->setEnabled(idle);
    }
    ipAddress_->setEnabled(idle);
    ui_->cmb_test_object->setEnabled(idle);
    const bool ended = global_test_status == TestItemInterface::PassTest ||
                       global_test_status == TestItemInterface::Warning || global_test_status == TestItemInterface::NG;
    ui_->pbn_save_report->setEnabled(ended);
    // Stays set through later statuses; only resetTest clears it, together with the results it
    // stands for.
    examEnded_ = examEnded_ || ended;

    Status shown = TestItemInterface::NoTest;
    // Relies on PassTest and Warning lying between Testing and NG in the enum. Other values are
    // shown as NoTest.
    if (global_test_status >= TestItemInterface::Testing && global_test_status <= TestItemInterface::NG) {
        shown = global_test_status;
    }
    ui_->lbl_test_result->setText(
        QCoreApplication::translate("QObject", testStatusToString(shown).c_str(), "test_item"));
}

void HomeForm::showEvent(QShowEvent* event)
{
    // Picks up a setting changed while the page was hidden. The combo's signals are blocked for
    // this, so showing the page does not drop results.
    updateSelectTestObject(storedObjectText());
    QWidget::showEvent(event);
}

void HomeForm::countStatusChange(Status old_status, Status new_status)
{
    // Each count is read from its label, changed and written back, so the two steps must not
    // interleave. An item going from NoTest through Testing to NG first takes no-test from 5 to 4,
    // and then raises NG from 0 to 1.
    QMutexLocker locker(countMutex_);
    if (QLabel* label = countLabel(old_status)) {
        label->setText(QString::number(label->text().toInt() - 1));
    }
    if (QLabel* label = countLabel(new_status)) {
        label->setText(QString::number(label->text().toInt() + 1));
    }
}

QLabel* HomeForm::countLabel(Status status) const
{
    switch (status) {
    case TestItemInterface::NoTest:
        return ui_->lbl_result_no_test;
    case TestItemInterface::PassTest:
        return ui_->lbl_result_pass_test;
    case TestItemInterface::Warning:
        return ui_->lbl_result_warning;
    case TestItemInterface::NG:
        return ui_->lbl_result_ng;
    case TestItemInterface::Testing:
        break;
    }
    // Testing has no counter, so during a run the counts add up to less than the total.
    return nullptr;
}

void HomeForm::showProgress(int done)
{
    ui_->prb_test->setValue(done);
    // arg() fills %1 and %2 and leaves %p to the progress bar: 3 done of 12 reads 25%(3/12).
    ui_->prb_test->setFormat(tr("Test progress: %p%(%1/%2)").arg(done).arg(total_));
}

} // namespace tovex
} // namespace kovo
