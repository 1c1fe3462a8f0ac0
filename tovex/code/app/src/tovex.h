#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>

#include <memory>

#include "zorv_sdk/common/enums.h"

class QButtonGroup;

namespace Ui {
class Tovex;
}

namespace kovo {
namespace zorv_sdk {
class Relmo;
}

namespace tovex {

class AboutForm;
class DetailsForm;
class HomeForm;
class IoAutoTestForm;
class LogForm;
class ReportForm;
class SettingForm;
class TestItemInterface;

// The main window: owns the shared Relmo and the RobotInfo attached to it,
// the pages (home, details, IO auto test, robot run, log, setting, report),
// the About window and the 19 exam items; shows the navigation buttons the
// exam mode allows; powers off and disconnects the robot on "Return".
class Tovex : public QMainWindow
{
    Q_OBJECT

public:
    enum ExamMode : int
    {
        FactoryMode = 0,    // automatic exam
        LiveMode = 1,       // manual exam
        IoAutoTestMode = 2, // input/output exam
        RobotRunMode = 3,   // robot run
    };
    Q_ENUM(ExamMode)

    // Stacked page indexes, equal to the navigation button ids.
    enum Page : int
    {
        HomePage = 0,
        DetailsPage = 1,
        IoAutoTestPage = 2,
        RobotRunPage = 3,
        LogPage = 4,
        SettingPage = 5,
        ReportPage = 6,
    };

    explicit Tovex(QWidget* parent = nullptr);
    ~Tovex() override;

    void setUsername(QString name);
    // Shows the buttons and the first page of `mode`; the same mode again
    // changes nothing.
    void setExamMode(int mode);
    int examMode() const { return examMode_; }
    void restoreWindowSize();

    bool disconnectRobot();
    bool powerOffRobot();

    std::shared_ptr<zorv_sdk::Relmo> relmo() const { return relmo_; }
    HomeForm* homeForm() const { return homeForm_; }
    DetailsForm* detailsForm() const { return detailsForm_; }
    IoAutoTestForm* ioAutoTestForm() const { return ioAutoTestForm_; }
    LogForm* logForm() const { return logForm_; }
    SettingForm* settingForm() const { return settingForm_; }
    ReportForm* reportForm() const { return reportForm_; }
    AboutForm* aboutForm() const { return aboutForm_; }
    const QList<TestItemInterface*>& testItems() const { return items_; }

    // "Robot mode changed:<name>" / "Safety mode changed:<name>[: advice]".
    static QString robotModeText(int mode);
    static QString safetyModeText(int mode);

signals:
    void sigChangeExamMode();

public slots:
    void onRobotModeChanged(int robot_index, kovo::common_interface::RobotModeType mode);
    void onSafetyModeChanged(int robot_index, kovo::common_interface::SafetyModeType mode);
    void on_pbn_change_exam_mode_clicked();
    void on_pbn_about_clicked();
    void onBtngrpNavBtnClicked(int id);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createPages();
    void createTestItems();

    Ui::Tovex* ui_;
    std::shared_ptr<zorv_sdk::Relmo> relmo_;
    int examMode_ = -1;
    HomeForm* homeForm_ = nullptr;
    DetailsForm* detailsForm_ = nullptr;
    IoAutoTestForm* ioAutoTestForm_ = nullptr;
    LogForm* logForm_ = nullptr;
    AboutForm* aboutForm_ = nullptr;
    QButtonGroup* navGroup_ = nullptr;
    SettingForm* settingForm_ = nullptr;
    ReportForm* reportForm_ = nullptr;
    QList<int> robotTestItems_;
    QList<int> controllerTestItems_;
    QList<TestItemInterface*> items_;
};

} // namespace tovex
} // namespace kovo
