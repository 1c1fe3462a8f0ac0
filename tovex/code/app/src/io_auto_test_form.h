#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

class MessageBox;

namespace Ui {
class IoAutoTestForm;
}

namespace kovo {
namespace zorv_sdk {
class Relmo;
}

namespace tovex {

class FlowLayout;
class Io;
class IoAutoTestCell;
class IoAutoTestThread;

// The input/output exam page. Robot-robot: the IO of two control boxes of
// one type are wired to each other; the master robot (the program's main
// connection) is the sound test device and the slave robot (a connection of
// the page's own) the device under test. Robot-PLC: a PLC answers each
// output of the master on its input of the same number.
//
// The page connects and logs in both robots, reads their control-box types,
// builds the list of IO points from the master's control-box description,
// shows one cell per tested point, runs the exam on its worker and writes the
// IO exam report. Everything here runs on the GUI thread.
class IoAutoTestForm : public QWidget
{
    Q_OBJECT

public:
    IoAutoTestForm(std::shared_ptr<zorv_sdk::Relmo> master, QWidget* parent = nullptr);
    ~IoAutoTestForm() override;

    // The operator logged in; a run's report names the one of its start.
    void setUsername(QString name);

    // Rebuilds the IO list from the control-box description of the RobotInfo
    // attached to the master connection (property "robot_info").
    void loadIosFromRobotConfig();
    // The points of the IO list with these values (Io::IoType,
    // Io::InterfaceType, input or output), in list order.
    QList<std::shared_ptr<Io>> filterIos(int ioType, int interfaceType, bool isInput);

    // The time-out of each of a point's waits: the whole exam's budget in
    // seconds (the time-out field's text) shared by the points, in whole
    // milliseconds; 0 without points or for a text that is no number.
    static int timeoutPerIoMs(const QString& seconds, int points);

    // Where the start time and the report's file name take the time from
    // (the local clock by default).
    void setClock(std::function<QDateTime()> clock);

public slots:
    // The operator leaves for another exam mode: a running exam is stopped
    // without a question and the configuration view comes back.
    void onReturned();

private slots:
    void on_pbn_connect_master_clicked();
    void on_pbn_connect_slave_clicked();
    void on_pbn_start_test_clicked();
    void on_pbn_return_clicked();
    void on_stk_currentChanged(int arg1);
    void onTestProgressChanged(int value);
    void on_le_voltage_deviation_textChanged(const QString& arg1);
    void on_le_current_deviation_textChanged(const QString& arg1);
    void on_pbn_save_report_clicked();
    void on_cmb_test_io_currentIndexChanged(int index);

private:
    void connectMasterRobot();
    void connectSlaveRobot();
    // The connect button's work for either robot.
    void connectRobot(bool isMaster);
    void selectMasterRobot(int index);
    void selectSlaveRobot(int index);
    void selectRobot(bool isMaster, int index);
    void checkWhetherTheTwoControlBoxesAreOfTheSameType();
    bool bothRobotsReady() const;
    void createIoCells();
    FlowLayout* resetFlowLayout(QWidget* widget);
    void init();

    Ui::IoAutoTestForm* ui;
    std::shared_ptr<zorv_sdk::Relmo> master;
    std::shared_ptr<zorv_sdk::Relmo> slave;
    QVector<std::shared_ptr<IoAutoTestCell>> ioCells;
    QList<std::shared_ptr<Io>> ios;
    IoAutoTestThread* worker = nullptr;
    QString testStartTime;
    QString username;     // the operator logged in
    QString testUsername; // the operator logged in when the last run started
    std::function<QDateTime()> clock;
    // The open question whether to abort the running test; null otherwise.
    QPointer<MessageBox> returnQuestion;
};

} // namespace tovex
} // namespace kovo
