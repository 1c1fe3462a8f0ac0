// The real-time state cache: its getters, the three state topics, the change
// signals, the track record and what a lost link does.

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <thread>

#include "relmo_test_support.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using kovo::zorv_sdk::RealtimeRobotState;
using nlohmann::json;
using namespace relmo_test;

namespace {

using Doubles = std::vector<double>;
using Names = std::vector<std::string>;

// The cache's own change signals, as "name(index,value)", from any thread.
class CacheSignals
{
public:
    explicit CacheSignals(RealtimeRobotState *state)
    {
        // The cache may outlive this recorder (a frame under way holds it):
        // its slots keep what they write to alive and are disconnected here.
        auto seen = seen_;
        connections_ << QObject::connect(state, &RealtimeRobotState::runtimeStateChanged, state,
                                         [seen](RuntimeState s) {
                                             handOver();
                                             seen->add(QStringLiteral("runtime(%1)").arg(int(s)));
                                         },
                                         Qt::DirectConnection)
                     << QObject::connect(state, &RealtimeRobotState::safetyModeChanged, state,
                                         [seen](int i, SafetyModeType m) {
                                             handOver();
                                             seen->add(QStringLiteral("safety(%1,%2)").arg(i).arg(int(m)));
                                         },
                                         Qt::DirectConnection)
                     << QObject::connect(state, &RealtimeRobotState::robotModeChanged, state,
                                         [seen](int i, RobotModeType m) {
                                             handOver();
                                             seen->add(QStringLiteral("mode(%1,%2)").arg(i).arg(int(m)));
                                         },
                                         Qt::DirectConnection);
        handOver();
    }
    ~CacheSignals()
    {
        for (const auto &connection : connections_) {
            QObject::disconnect(connection);
        }
    }
    CacheSignals(const CacheSignals &) = delete;
    CacheSignals &operator=(const CacheSignals &) = delete;

    QStringList all() const
    {
        std::lock_guard<std::mutex> lock(seen_->mutex);
        return seen_->list;
    }
    int count(const QString &text) const { return all().count(text); }
    void clear()
    {
        std::lock_guard<std::mutex> lock(seen_->mutex);
        seen_->list.clear();
    }

private:
    struct Seen
    {
        void add(const QString &text)
        {
            std::lock_guard<std::mutex> lock(mutex);
            list << text;
        }
        std::mutex mutex;
        QStringList list;
    };
    std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
    QList<QMetaObject::Connection> connections_;
};

Names perRobot(const Names &names, int robots)
{
    Names out;
    for (int r = 1; r <= robots; ++r) {
        for (const std::string &name : names) {
            out.push_back("R" + std::to_string(r) + "_" + name);
        }
    }
    return out;
}

Names concat(Names a, const Names &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const Names kStateTopic = {"is_simulation_enabled", "target_speed_fraction", "actual_payload", "actual_q",
                           "actual_current", "robot_mode", "safety_mode", "actual_TCP_pose", "actual_TCP_speed",
                           "actual_tool_pose", "handle_status", "actual_TCP_force", "actual_TCP_force_sensor",
                           "enc_tick_count"};
const Names kPowerTopic = {"actual_joint_voltage", "joint_temperatures", "joint_mode", "actual_main_voltage",
                           "actual_robot_voltage", "actual_robot_current"};
const Names kIoTopic = {"collision_level", "masterboard_temperature", "controlbox_humidity",
                        "standard_digital_input_bits", "tool_digital_input_bits",
                        "configurable_digital_input_bits", "link_digital_input_bits",
                        "standard_digital_output_bits", "tool_digital_output_bits",
                        "configurable_digital_output_bits", "link_digital_output_bits",
                        "standard_analog_input_values", "tool_analog_input_values",
                        "standard_analog_output_values", "tool_analog_output_values"};

// Robot 1's first joint position is the number of the frame, so that a test
// sees which frames the cache took in.
void numberTheFrames(Controller &controller)
{
    controller.rtde().setValueFunction("R1_actual_q", [](const fake_controller::RtdeFrameInfo &frame) {
        return json({double(frame.seq), 0.0, 0.0, 0.0, 0.0, 0.0});
    });
}

// The controller's answers to the runtime state read, which every login read
// starts with: counted; the next n fail ("busy"), and the next one can be
// held until released (or until this goes). The others get the model's
// answer.
class StatusReads
{
public:
    explicit StatusReads(Controller &controller) : controller_(controller)
    {
        id_ = controller_.addAnswer([this](const std::string &method, const json &) {
            if (method != "RuntimeMachine.getStatus") {
                return std::optional<RpcReply>();
            }
            std::unique_lock<std::mutex> lock(mutex_);
            ++reads_;
            if (holdNext_) {
                holdNext_ = false;
                held_ = true;
                changed_.notify_all();
                changed_.wait_for(lock, std::chrono::seconds(60), [this] { return !held_; });
            }
            changed_.notify_all();
            if (failures_ > 0) {
                --failures_;
                return std::optional<RpcReply>(RpcReply::withError(-32000, "busy"));
            }
            return std::optional<RpcReply>();
        });
    }
    ~StatusReads()
    {
        release();
        controller_.removeAnswer(id_);
    }
    StatusReads(const StatusReads &) = delete;
    StatusReads &operator=(const StatusReads &) = delete;

    void fail(int reads)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        failures_ = reads;
    }
    void holdNext()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        holdNext_ = true;
    }
    bool waitForHeld(int timeoutMs = kWaitMs)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return held_; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = false;
        changed_.notify_all();
    }
    int reads() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return reads_;
    }

private:
    Controller &controller_;
    int id_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    int reads_ = 0;
    int failures_ = 0;
    bool holdNext_ = false;
    bool held_ = false;
};

// A controller whose robot shows Disconnected, and a Relmo logged in to it
// with robot 0 selected, whose RPC requests may wait long for a held reply.
struct DisconnectedRobot
{
    explicit DisconnectedRobot(int n) : controller(options(n))
    {
        ok = connectAndLogin(relmo, controller) && relmo.selectRobot(0) == 0;
        relmo.getRpcClient()->setRequestTimeout(15000);
    }
    static fake_controller::ControllerOptions options(int n)
    {
        auto options = controllerOptions(n);
        options.initialMode = "Disconnected";
        return options;
    }

    Controller controller;
    Relmo relmo;
    std::shared_ptr<RealtimeRobotState> state = relmo.getRealTimeState();
    bool ok = false;
};

// Waits for the condition without serving the test thread's events, so that
// what was queued for it stays queued.
bool waitServingNoEvents(const std::function<bool()> &condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > kWaitMs) {
            return condition();
        }
        QThread::msleep(2);
    }
    return true;
}

bool near(const Doubles &a, const Doubles &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::abs(a[i] - b[i]) > 1e-9) {
            return false;
        }
    }
    return true;
}

}  // namespace

class StateCacheTest : public QObject
{
    Q_OBJECT

private slots:
    void defaultsWithoutASelectedRobot()
    {
        LogCapture log;
        Relmo relmo;
        auto state = relmo.getRealTimeState();
        QCOMPARE(state->getDof(), 6);
        QCOMPARE(state->getRobotType(), std::string("unkown"));
        QCOMPARE(state->getControlBoxType(), std::string("unkown"));
        QCOMPARE(int(state->getRobotModeType()), int(RobotModeType::Disconnected));
        QCOMPARE(int(state->getSafetyModeType()), int(SafetyModeType::Undefined));
        QCOMPARE(int(state->getRuntimeState()), int(RuntimeState::Stopped));
        QCOMPARE(state->getThreadID(), -1);
        QCOMPARE(state->getGravity(), (Doubles{0.0, 0.0, -9.81}));
        const auto dh = state->getRealDHParam();
        QCOMPARE(int(dh.size()), 5);
        for (const char *key : {"a", "d", "alpha", "theta", "beta"}) {
            QCOMPARE(dh.at(key), Doubles(6, 0.0));
        }
        QCOMPARE(int(state->getTheoryDHParam().size()), 5);
        QVERIFY(state->getTcpPose().empty());
        QVERIFY(state->getJointState().empty());
        QVERIFY(std::get<1>(state->getPayload()).empty());
        QVERIFY(!state->getStandardDigitalInput(0));
        QCOMPARE(state->getEncTickCount(0), 0);
        QVERIFY(state->getTcpForce(Doubles(6, 0.0)).empty());
        QCOMPARE(state->selectRobot(0), -1);
        QCOMPARE(state->selectRobot(-1), -1);
        QCOMPARE(log.count(QtWarningMsg, "Relmo select robot of 0 out of range(0, 0)"), 1);
        QCOMPARE(log.count(QtWarningMsg, "Relmo select robot of -1 out of range(0, 0)"), 1);
    }

    void unfinishedOperations()
    {
        Relmo relmo;
        auto s = relmo.getRealTimeState();
        using kovo::common_interface::JointServoModeType;
        using kovo::common_interface::StandardOutputRunState;
        const Doubles zeros(6, 0.0);
        // Each row: the warning and a call that checks its fixed result.
        const std::vector<std::pair<QString, std::function<bool()>>> rows = {
            {"getElbowPosistion is not yet completed. ", [&] { return s->getElbowPosistion() == zeros; }},
            {"getElbowVelocity is not yet completed. ", [&] { return s->getElbowVelocity() == zeros; }},
            {"getBaseForce is not yet completed. ", [&] { return s->getBaseForce() == zeros; }},
            {"getTcpTargetPose is not yet completed. ", [&] { return s->getTcpTargetPose() == zeros; }},
            {"getTcpTargetSpeed is not yet completed. ", [&] { return s->getTcpTargetSpeed() == zeros; }},
            {"getTcpTargetForce is not yet completed. ", [&] { return s->getTcpTargetForce() == zeros; }},
            {"getJointServoMode is not yet completed. ",
             [&] { return s->getJointServoMode() == std::vector<JointServoModeType>(6, JointServoModeType::Unknown); }},
            {"getJointSpeeds is not yet completed. ", [&] { return s->getJointSpeeds() == zeros; }},
            {"getJointAccelerations is not yet completed. ", [&] { return s->getJointAccelerations() == zeros; }},
            {"getJointTorqueSensors is not yet completed. ", [&] { return s->getJointTorqueSensors() == zeros; }},
            {"getBaseForceSensor is not yet completed. ", [&] { return s->getBaseForceSensor() == zeros; }},
            {"getTcpForceSensors is not yet completed. ", [&] { return s->getTcpForceSensors() == zeros; }},
            {"getJointTargetPositions is not yet completed. ", [&] { return s->getJointTargetPositions() == zeros; }},
            {"getJointTargetSpeeds is not yet completed. ", [&] { return s->getJointTargetSpeeds() == zeros; }},
            {"getJointTargetAccelerations is not yet completed. ",
             [&] { return s->getJointTargetAccelerations() == zeros; }},
            {"getJointTargetTorques is not yet completed. ", [&] { return s->getJointTargetTorques() == zeros; }},
            {"getJointTargetCurrents is not yet completed. ", [&] { return s->getJointTargetCurrents() == zeros; }},
            {"getConfigurableInputAction is not yet completed. ", [&] { return int(s->getConfigurableInputAction(1)) == 0; }},
            {"getConfigurableOutputRunstate is not yet completed. ",
             [&] { return int(s->getConfigurableOutputRunstate(1)) == 0; }},
            {"getStandardDigitalInputAction is not yet completed. ",
             [&] { return int(s->getStandardDigitalInputAction(1)) == 0; }},
            {"getToolDigitalInputAction is not yet completed. ", [&] { return int(s->getToolDigitalInputAction(1)) == 0; }},
            {"getConfigurableDigitalInputAction is not yet completed. ",
             [&] { return int(s->getConfigurableDigitalInputAction(1)) == 0; }},
            {"setToolDigitalOutputRunstate is not yet completed. ",
             [&] { return s->setToolDigitalOutputRunstate(1, StandardOutputRunState::PowerOn) == -1; }},
            {"setConfigurableDigitalOutputRunstate is not yet completed. ",
             [&] { return s->setConfigurableDigitalOutputRunstate(1, StandardOutputRunState::PowerOn) == -1; }},
            {"getStandardDigitalOutputRunstate is not yet completed. ",
             [&] { return int(s->getStandardDigitalOutputRunstate(1)) == 0; }},
            {"getToolDigitalOutputRunstate is not yet completed. ",
             [&] { return int(s->getToolDigitalOutputRunstate(1)) == 0; }},
            {"getConfigurableDigitalOutputRunstate is not yet completed. ",
             [&] { return int(s->getConfigurableDigitalOutputRunstate(1)) == 0; }},
            {"setToolAnalogOutputRunstate is not yet completed. ",
             [&] { return s->setToolAnalogOutputRunstate(1, StandardOutputRunState::PowerOn) == -1; }},
            {"getStandardAnalogOutputRunstate is not yet completed. ",
             [&] { return int(s->getStandardAnalogOutputRunstate(1)) == 0; }},
            {"getToolAnalogOutputRunstate is not yet completed. ",
             [&] { return int(s->getToolAnalogOutputRunstate(1)) == 0; }},
            {"setToolAnalogInputDomainis not yet completed. ", [&] { return s->setToolAnalogInputDomain(1, 2) == -1; }},
            {"getStandardAnalogInputDomain not yet completed. ", [&] { return s->getStandardAnalogInputDomain(1) == -1; }},
            {"getToolAnalogInputDomain not yet completed. ", [&] { return s->getToolAnalogInputDomain(1) == -1; }},
            {"setToolAnalogOutputDomain not yet completed. ", [&] { return s->setToolAnalogOutputDomain(1, 2) == -1; }},
            {"getStandardAnalogOutputDomain not yet completed. ", [&] { return s->getStandardAnalogOutputDomain(1) == -1; }},
            {"getToolAnalogOutputDomain not yet completed. ", [&] { return s->getToolAnalogOutputDomain(1) == -1; }},
            {"setToolDigitalOutput not yet completed. ", [&] { return s->setToolDigitalOutput(1, true) == -1; }},
            {"setConfigurableDigitalOutput not yet completed. ", [&] { return s->setConfigurableDigitalOutput(1, true) == -1; }},
            {"setToolAnalogOutput not yet completed. ", [&] { return s->setToolAnalogOutput(1, 0.5) == -1; }},
        };
        QCOMPARE(int(rows.size()), 39);
        for (const auto &row : rows) {
            LogCapture log;
            QVERIFY2(row.second() && row.second(), qPrintable(row.first));
            QCOMPARE(int(log.lines().size()), 2);
            QVERIFY2(log.lines()[0].type == QtWarningMsg && log.lines()[0].text == "RealtimeRobotState::" + row.first &&
                         log.lines()[1].text == log.lines()[0].text,
                     qPrintable(log.dump()));
        }
    }

    void selectionAndReset()
    {
        Controller controller(controllerOptions(90, {"rob1", "rob2"}));
        controller.rpc().on("rob2.RobotConfig.getDof", fake_controller::RpcReply::withResult(7));
        LogCapture log;
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        auto state = relmo.getRealTimeState();
        QCOMPARE(state->getRobotNames(), (Names{"rob1", "rob2"}));
        QCOMPARE(state->selectRobot(2), -1);
        QCOMPARE(state->selectRobot(1), 0);
        QCOMPARE(state->getDof(), 7);
        QCOMPARE(state->getRobotType(), std::string("zr5"));
        QCOMPARE(state->getMasterBoardFirmwareVersion(), 101);
        QCOMPARE(state->getStandardDigitalInputNum(), 16);
        QCOMPARE(state->getTcpMaxSpeeds(), (Doubles{2.0, 2.0, 2.0, 3.1, 3.1, 3.1}));
        QCOMPARE(log.count("Robot index changed from -1 to 1"), 1);
        log.clear();
        QCOMPARE(state->selectRobot(1), 0);
        QVERIFY2(log.lines().empty(), qPrintable(log.dump()));

        state->reset();
        QCOMPARE(state->getDof(), 6);
        QCOMPARE(log.count("Reset robot index."), 1);
        QCOMPARE(state->selectRobot(1), 0);
        QCOMPARE(log.count("Robot index changed from -1 to 1"), 1);
        QCOMPARE(state->getDof(), 7);
    }

    void topicNames_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("robots");
        QTest::newRow("one robot") << 91 << 1;
        QTest::newRow("two robots") << 92 << 2;
    }

    void topicNames()
    {
        QFETCH(int, n);
        QFETCH(int, robots);
        Names names;
        for (int r = 1; r <= robots; ++r) {
            names.push_back("rob" + std::to_string(r));
        }
        Controller controller(controllerOptions(n, names));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QVERIFY(controller.rtde().waitForRecipes(4, std::chrono::milliseconds(kWaitMs)));
        const auto recipes = controller.rtde().recipes();
        QCOMPARE(recipes[1]["segments"].get<Names>(),
                 concat({"runtime_state", "runtime_context"}, perRobot(kStateTopic, robots)));
        QCOMPARE(recipes[2]["segments"].get<Names>(), perRobot(kPowerTopic, robots));
        QCOMPARE(recipes[3]["segments"].get<Names>(),
                 concat({"modbus_signals", "modbus_signals_errors"}, perRobot(kIoTopic, robots)));
        QCOMPARE(recipes[1]["segments"].size(), size_t(2 + 14 * robots));
        QCOMPARE(recipes[2]["segments"].size(), size_t(6 * robots));
        QCOMPARE(recipes[3]["segments"].size(), size_t(2 + 15 * robots));
        QCOMPARE(recipes[1].value("frequency", 0.0), 50.0);
        QCOMPARE(recipes[2].value("frequency", 0.0), 1.0);
        QCOMPARE(recipes[3].value("frequency", 0.0), 10.0);
    }

    void framesFillTheRecords()
    {
        Controller controller(controllerOptions(93, {"rob1", "rob2"}));
        controller.setTopicValue("R2_actual_TCP_force", json({1.0, 2.0, 3.0, 0.1, 0.2, 0.3}));
        controller.setTopicValue("R2_standard_digital_input_bits", -1);
        controller.setTopicValue("R2_link_digital_input_bits", int32_t(0x80000001));
        controller.setTopicValue("R2_masterboard_temperature", 41.5);
        controller.setTopicValue("R2_actual_robot_current", 2.5);
        controller.setTopicValue("R2_joint_mode", json({"Running", "Fault", "Idle", "Idle", "Idle", "Idle"}));
        controller.setTopicValue("runtime_context", json({5, 42}));
        controller.setTopicValue("modbus_signals", json({1, 0, 1}));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(1), 0);
        auto state = relmo.getRealTimeState();
        QVERIFY(waitUntil([&] { return state->getRobotCurrent() == 2.5 && state->getControlBoxTemperature() == 41.5; }));
        QCOMPARE(state->getMainCurrent(), 2.5);
        QCOMPARE(state->getThreadID(), 5);
        QCOMPARE(state->getLineNumber(), 42);
        QCOMPARE(state->getModbusSignalValues(), (std::vector<int>{1, 0, 1}));
        QCOMPARE(state->getTcpForce(), (Doubles{1.0, 2.0, 3.0, 0.1, 0.2, 0.3}));
        for (int bit : {0, 31, 63}) {
            QVERIFY(state->getStandardDigitalInput(bit));
        }
        QVERIFY(!state->getStandardDigitalInput(64));
        QVERIFY(!state->getStandardDigitalInput(-1));
        QVERIFY(state->getStaticLinkInput(0));
        QVERIFY(state->getStaticLinkInput(31));
        QVERIFY(!state->getStaticLinkInput(1));
        QVERIFY(!state->getStaticLinkInput(40));  // 32 entries once a frame came
        QCOMPARE(int(state->getJointState()[1]), int(kovo::common_interface::JointStateType::Fault));

        // The force in the orientation of a tool offset.
        QCOMPARE(state->getTcpForce(Doubles(6, 0.0)), state->getTcpForce());
        QCOMPARE(state->getTcpForce(Doubles{1.0, 2.0}), state->getTcpForce());
        QVERIFY(near(state->getTcpForce({0.5, 0.0, 0.0, 0.0, 0.0, M_PI}), {-1.0, -2.0, 3.0, -0.1, -0.2, 0.3}));
        // Rotations that are not their own inverse: the force is turned back
        // by the transpose, R^T f; the offset's translation moves nothing.
        // A quarter turn about z has R^T (x, y, z) = (y, -x, z), about x
        // (x, z, -y).
        QVERIFY(near(state->getTcpForce({0.5, -0.2, 0.1, 0.0, 0.0, M_PI_2}), {2.0, -1.0, 3.0, 0.2, -0.1, 0.3}));
        QVERIFY(near(state->getTcpForce({0.0, 0.0, 0.0, M_PI_2, 0.0, 0.0}), {1.0, 3.0, -2.0, 0.1, 0.3, -0.2}));

        // A context of one element changes nothing.
        controller.setTopicValue("runtime_context", json({9}));
        serveEvents(100);
        QCOMPARE(state->getThreadID(), 5);
    }

    // The same value in frame after frame is one change.
    void changeSignalsOnce()
    {
        Controller controller(controllerOptions(94));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        CacheSignals changes(relmo.getRealTimeState().get());
        SignalRecorder forwarded(&relmo);
        const size_t before = controller.calls().size();
        controller.setSafetyMode(0, "ProtectiveStop");
        controller.setRuntimeState("Running");
        controller.setRobotMode(0, "Idle");
        QVERIFY(waitUntil([&] { return changes.all().size() >= 3; }));
        serveEvents(200);  // ten more frames
        QCOMPARE(changes.count("safety(0,5)"), 1);
        QCOMPARE(changes.count("runtime(0)"), 1);
        QCOMPARE(changes.count("mode(0,5)"), 1);
        QCOMPARE(changes.all().size(), 3);
        QCOMPARE(controller.calls().size(), before);  // Idle after PowerOff, not PowerOn: nothing to read
        // Relmo passes them on in its own thread.
        QVERIFY(forwarded.waitFor("robotModeChanged"));
        QCOMPARE(forwarded.last("robotModeChanged").thread, QThread::currentThreadId());
        QCOMPARE(forwarded.count("safetyModeChanged"), 1);
        QCOMPARE(forwarded.count("runtimeStateChanged"), 1);
        QCOMPARE(int(relmo.getRealTimeState()->getRobotModeType()), int(RobotModeType::Idle));
    }

    // The fake's robot model: the topics and the reads follow power-on,
    // start-up and power-off; entering Idle from PowerOn re-reads the power-on
    // information, entering Running the gravity.
    void powerCycle()
    {
        Controller controller(controllerOptions(95));
        controller.setTopicValue("R1_safety_mode", "Normal");
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        auto state = relmo.getRealTimeState();
        CacheSignals changes(state.get());

        size_t before = controller.calls().size();
        QCOMPARE(relmo.getRobotManage()->poweron(), 0);
        QVERIFY(waitUntil([&] { return changes.count("mode(0,5)") == 1; }));
        QCOMPARE(changes.all(), (QStringList{"mode(0,4)", "mode(0,5)"}));
        auto calls = controller.calls();
        const std::vector<std::string> powerOnReads = {
            "rob1.RobotConfig.getDof", "rob1.RobotConfig.getKinematicsParam", "rob1.RobotConfig.getKinematicsParam",
            "rob1.RobotState.getJointUniqueIds", "rob1.RobotState.getToolUniqueId",
            "rob1.RobotState.getJointFirmwareVersions", "rob1.RobotState.getJointHardwareVersions",
            "rob1.RobotConfig.getJointMaxPositions", "rob1.RobotConfig.getJointMinPositions",
            "rob1.RobotConfig.getJointMaxSpeeds", "rob1.RobotConfig.getJointMaxAccelerations",
            "rob1.RobotState.getToolFirmwareVersion", "rob1.RobotState.getToolHardwareVersion",
            "rob1.RobotState.getPedestalUniqueId", "rob1.RobotState.getPedestalFirmwareVersion",
            "rob1.RobotState.getPedestalHardwareVersion", "rob1.RobotConfig.getGravity",
            "rob1.RobotConfig.getHardwareCustomParameters"};
        QCOMPARE(std::vector<std::string>(calls.begin() + long(before), calls.end()),
                 concat({"rob1.RobotManage.poweron"}, powerOnReads));
        QCOMPARE(state->getJointUniqueIds(), (Names{"J1", "J2", "J3", "J4", "J5", "J6"}));
        QCOMPARE(state->getJointsModelType(), (Names{"M1", "M1", "M2", "M3", "M3", "M3"}));
        QCOMPARE(state->getPedestalHardwareVersion(), 108);

        before = controller.calls().size();
        QCOMPARE(relmo.getRobotManage()->startup(), 0);
        QVERIFY(waitUntil([&] { return changes.count("mode(0,8)") == 1; }));
        calls = controller.calls();
        QCOMPARE(std::vector<std::string>(calls.begin() + long(before), calls.end()),
                 (Names{"rob1.RobotManage.startup", "rob1.RobotConfig.getGravity"}));

        QCOMPARE(relmo.getRobotManage()->poweroff(), 0);
        QVERIFY(waitUntil([&] { return changes.count("mode(0,3)") == 1; }));
        QCOMPARE(changes.all(), (QStringList{"mode(0,4)", "mode(0,5)", "mode(0,6)", "mode(0,8)", "mode(0,3)"}));
        QCOMPARE(int(relmo.getRobotState()->getRobotModeType()), int(RobotModeType::PowerOff));
    }

    void trackRecord()
    {
        Controller controller(controllerOptions(96));
        numberTheFrames(controller);
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        auto state = relmo.getRealTimeState();
        std::mutex mutex;
        std::vector<double> seen;
        std::vector<double> readBack;
        auto calls = [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return seen.size();
        };
        state->startTrackRecord(
            [&](const Doubles &q, const Doubles &) {
                const double now = state->getJointPositions().at(0);  // the cache is free meanwhile
                std::lock_guard<std::mutex> lock(mutex);
                seen.push_back(q.at(0));
                readBack.push_back(now);
            },
            0.1);
        QVERIFY(waitUntil([&] { return calls() >= 3; }));
        state->stopTrackRecord();
        {
            std::lock_guard<std::mutex> lock(mutex);
            QCOMPARE(seen[1] - seen[0], 5.0);
            QCOMPARE(seen[2] - seen[1], 5.0);
            QCOMPARE(readBack[0], seen[0]);
        }
        serveEvents(100);  // one delivery may have been under way
        const size_t stopped = calls();
        serveEvents(200);
        QCOMPARE(calls(), stopped);

        state->startTrackRecord([&](const Doubles &, const Doubles &) {
            std::lock_guard<std::mutex> lock(mutex);
            seen.push_back(-1);
        }, 0.01);
        serveEvents(200);
        state->stopTrackRecord();
        QCOMPARE(calls(), stopped);
    }

    // The cache's callback finds the RPC link gone while it holds its lock:
    // the loss is reported once, after the lock is released. The frame tells
    // the robot NoController and Undefined itself, also a robot that was
    // Disconnected, whose change starts no read once the session ended.
    void lostRpcLinkWhileTopicsStream_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("mode");
        QTest::newRow("powered off") << 97 << "PowerOff";
        QTest::newRow("disconnected") << 118 << "Disconnected";
    }

    void lostRpcLinkWhileTopicsStream()
    {
        QFETCH(int, n);
        QFETCH(QString, mode);
        auto options = controllerOptions(n);
        options.initialMode = mode.toStdString();
        Controller controller(options);
        auto relmo = std::make_unique<Relmo>();
        QVERIFY(connectAndLogin(*relmo, controller));
        QCOMPARE(relmo->selectRobot(0), 0);
        auto state = relmo->getRealTimeState();
        CacheSignals changes(state.get());
        SignalRecorder recorder(relmo.get());
        controller.drop(Controller::Channel::Rpc);
        if (!recorder.waitFor("disconnected")) {
            relmo.release();  // its threads are stuck: leave them be so the test can fail
            QFAIL("no disconnected() after the RPC link was lost");
        }
        QVERIFY(waitUntil([&] { return changes.count("mode(0,-1)") == 1; }));
        serveEvents(300);
        QCOMPARE(recorder.count("disconnected"), 1);
        QCOMPARE(recorder.count("logined"), 1);
        QCOMPARE(recorder.names().last(), QString("disconnected"));  // no robot's state after it
        QCOMPARE(changes.count("mode(0,-1)"), 1);
        QCOMPARE(changes.count("safety(0,0)"), 1);
        QCOMPARE(int(state->getRobotModeType()), int(RobotModeType::NoController));
        QCOMPARE(int(state->getSafetyModeType()), int(SafetyModeType::Undefined));
        QVERIFY(!relmo->hasConnected());
        QVERIFY(state->getRobotCurrent() >= 0.0);  // the cache answers
    }

    void lostRealTimeLink()
    {
        Controller controller(controllerOptions(98));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        SignalRecorder recorder(&relmo);
        controller.drop(Controller::Channel::Rtde);
        QVERIFY(recorder.waitFor("disconnected"));
        serveEvents(300);
        QCOMPARE(recorder.count("disconnected"), 1);
        QCOMPARE(recorder.named("robotModeChanged").front().args,
                 (QVariantList{0, QVariant::fromValue(RobotModeType::NoController)}));
    }

    // While the controller keeps the login read that a robot leaving
    // Disconnected started waiting, and the topics stream on, the getters of
    // other threads answer: the read runs without the cache's lock. That they
    // did not wait for the read's time-out shows in the held reply, released
    // only after they answered: it still completes that very read, the only
    // one started.
    void gettersAnswerWhileTheControllerIsSilent()
    {
        auto options = controllerOptions(100);
        options.initialMode = "Disconnected";
        Controller controller(options);
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        auto state = relmo.getRealTimeState();
        CacheSignals changes(state.get());
        relmo.getRpcClient()->setRequestTimeout(15000);  // far beyond the few steps below

        HeldReply held(controller, "RuntimeMachine.getStatus");
        controller.setRobotMode(0, "PowerOff");
        QVERIFY(held.waitForCall());
        QCOMPARE(state->getRobotNames(), (Names{"rob1"}));
        QCOMPARE(state->getRobotType(), std::string("zr5"));
        QCOMPARE(state->getTcpPose().size(), size_t(6));
        QCOMPARE(changes.count("mode(0,3)"), 0);  // the signal follows the read
        held.release();
        QVERIFY(waitUntil([&] { return changes.count("mode(0,3)") == 1; }));
        QCOMPARE(held.calls(), 1);
        QCOMPARE(int(state->getRobotModeType()), int(RobotModeType::PowerOff));
    }

    // A robot leaving Disconnected makes the cache read the login
    // information of every robot once more; two robots leaving in the same
    // frame start one read, and a robot that leaves once more starts another.
    void leavingDisconnectedRereadsEveryRobot()
    {
        Controller controller(controllerOptions(101, {"rob1", "rob2"}));  // the topics show PowerOff
        for (const std::string robot : {"rob1", "rob2"}) {
            controller.rpc().on(robot + ".RobotState.getRobotModeType", RpcReply::withResult("Disconnected"));
        }
        controller.rpc().once("rob2.RobotConfig.getRobotType", RpcReply::withResult("zr-login"));
        controller.rpc().on("rob2.RobotConfig.getRobotType", RpcReply::withResult("zr-again"));
        Relmo relmo;
        relmo.getRpcClient()->setRequestTimeout(2000);
        auto state = relmo.getRealTimeState();
        CacheSignals changes(state.get());
        QVERIFY(connectAndLogin(relmo, controller));
        QVERIFY(waitUntil([&] { return changes.count("mode(0,3)") == 1 && changes.count("mode(1,3)") == 1; }));
        const Names calls = controller.calls();
        QCOMPARE(std::count(calls.begin(), calls.end(), "RuntimeMachine.getStatus"), 2L);  // at login, and once more
        QCOMPARE(std::count(calls.begin(), calls.end(), "rob2.RobotConfig.getRobotType"), 2L);
        QCOMPARE(relmo.selectRobot(1), 0);
        QCOMPARE(state->getRobotType(), std::string("zr-again"));
        serveEvents(100);  // a few more frames change nothing
        QCOMPARE(changes.all(), (QStringList{"mode(0,3)", "mode(1,3)"}));

        for (const std::string robot : {"rob1", "rob2"}) {
            controller.rpc().on(robot + ".RobotState.getRobotModeType", RpcReply::withResult("PowerOff"));
        }
        controller.setRobotMode(0, "Disconnected");
        QVERIFY(waitUntil([&] { return changes.count("mode(0,0)") == 1; }));
        controller.setRobotMode(0, "PowerOff");
        QVERIFY(waitUntil([&] { return changes.count("mode(0,3)") == 2; }));
        const Names again = controller.calls();
        QCOMPARE(std::count(again.begin(), again.end(), "RuntimeMachine.getStatus"), 3L);
    }

    // A reconnect read that fails is owed: it is read again, at most once a
    // second, until one succeeds; then no more.
    void failedReconnectReadIsReadAgain()
    {
        DisconnectedRobot robot(103);
        QVERIFY(robot.ok);
        CacheSignals changes(robot.state.get());
        LogCapture log;
        StatusReads status(robot.controller);
        status.fail(1);
        robot.controller.rpc().on("rob1.RobotConfig.getRobotType", RpcReply::withResult("zr-new"));
        robot.controller.setRobotMode(0, "PowerOff");
        QVERIFY(waitUntil([&] { return robot.state->getRobotType() == "zr-new"; }, 10000));
        QCOMPARE(status.reads(), 2);
        QCOMPARE(log.count(QtWarningMsg, "Read robot information FAILED:"), 1);
        QCOMPARE(changes.all(), QStringList{"mode(0,3)"});  // the mode came with the failed read
        serveEvents(1500);
        QCOMPARE(status.reads(), 2);
    }

    // While every read fails, the retries stay few, and they run without
    // the cache's lock: the getters of other threads answer while one of
    // them waits for the controller.
    void failingReconnectReadsAreFewAndLeaveTheGettersFree()
    {
        DisconnectedRobot robot(104);
        QVERIFY(robot.ok);
        StatusReads status(robot.controller);
        status.fail(1000);
        QElapsedTimer timer;
        timer.start();
        robot.controller.setRobotMode(0, "PowerOff");
        QVERIFY(waitUntil([&] { return status.reads() >= 3; }, 10000));  // the read and two retries
        const qint64 seconds = timer.elapsed() / 1000;
        QVERIFY2(status.reads() <= seconds + 2, qPrintable(QStringLiteral("%1 reads in %2 s").arg(status.reads()).arg(seconds)));

        status.holdNext();
        QVERIFY(status.waitForHeld(10000));
        auto type = std::async(std::launch::async, [&] { return robot.state->getRobotType(); });
        const bool answered = type.wait_for(std::chrono::milliseconds(kWaitMs)) == std::future_status::ready;
        status.fail(0);
        status.release();
        QVERIFY(answered);
        QCOMPARE(type.get(), std::string("zr5"));
    }

    // An owed read that fails because the RPC link went down (closed here
    // while the controller holds the read) ends its session: the frames,
    // still coming, do not try it again. The next login's read, which
    // started after the debt, pays it: no retry follows. 100 frames at
    // 50 Hz outlast the second between two tries.
    void owedReadEndsWithTheLink()
    {
        DisconnectedRobot robot(108);
        QVERIFY(robot.ok);
        std::atomic<int> frames{0};
        robot.state->startTrackRecord([&frames](const Doubles &, const Doubles &) { ++frames; }, 0.02);
        LogCapture log;
        StatusReads status(robot.controller);
        status.fail(1000);
        robot.controller.setRobotMode(0, "PowerOff");
        QVERIFY(waitUntil([&] { return status.reads() == 1; }));
        status.holdNext();
        QVERIFY(status.waitForHeld(10000));  // the first retry
        const int failures = log.count(QtWarningMsg, "Read robot information FAILED:");
        QCOMPARE(robot.relmo.getRpcClient()->disconnect(), 0);
        QVERIFY(waitUntil([&] { return log.count(QtWarningMsg, "Read robot information FAILED:") == failures + 1; }));
        status.release();
        const int seen = frames;
        QVERIFY(waitUntil([&] { return frames >= seen + 100; }, 20000));
        QCOMPARE(log.count(QtWarningMsg, "Read robot information FAILED:"), failures + 1);
        QCOMPARE(status.reads(), 2);

        status.fail(0);
        QVERIFY(connectAndLogin(robot.relmo, robot.controller));
        QCOMPARE(status.reads(), 3);
        const int again = frames;
        QVERIFY(waitUntil([&] { return frames >= again + 100; }, 20000));
        QCOMPARE(status.reads(), 3);
    }

    // A disconnection while the read that a frame started is under way: the
    // frame's mode is not stored, and no change signal follows
    // disconnected(). The track record, called every frame after the frame's
    // own steps, shows when that frame is done.
    void noModeSignalAfterADisconnectionDuringAReconnectRead()
    {
        DisconnectedRobot robot(105);
        QVERIFY(robot.ok);
        CacheSignals changes(robot.state.get());
        SignalRecorder recorder(&robot.relmo);
        std::atomic<int> frames{0};
        robot.state->startTrackRecord([&frames](const Doubles &, const Doubles &) { ++frames; }, 0.02);
        QVERIFY(waitUntil([&] { return frames > 0; }));
        StatusReads status(robot.controller);
        status.holdNext();
        robot.controller.setRobotMode(0, "PowerOff");
        QVERIFY(status.waitForHeld());
        const int seen = frames;  // the polling thread waits in the read
        QCOMPARE(robot.relmo.disconnectFromServer(), 0);
        status.release();
        QVERIFY(waitUntil([&] { return frames > seen; }));
        QCoreApplication::processEvents();  // what the frame emitted reaches the Relmo's thread
        QCOMPARE(changes.all(), QStringList());
        const QStringList names = recorder.names();
        QVERIFY2(names.count(QStringLiteral("disconnected")) == 1, qPrintable(names.join(',')));
        const QStringList after = names.mid(names.indexOf(QStringLiteral("disconnected")) + 1);
        QVERIFY2(after.isEmpty(), qPrintable(names.join(',')));
        QCOMPARE(int(robot.state->getRobotModeType()), int(RobotModeType::Disconnected));
    }

    // The same with the read that a mode message started: once its reads
    // end, the message does not tell its mode, nor is the rest of its list
    // handled. The read's failure, logged once the link is gone, shows when
    // the message goes on.
    void noModeSignalAfterADisconnectionDuringAMessagesRead()
    {
        DisconnectedRobot robot(108);
        QVERIFY(robot.ok);
        QVERIFY(robot.controller.waitForMessageTopic(std::chrono::milliseconds(kWaitMs)));
        LogCapture log;
        SignalRecorder recorder(&robot.relmo);
        std::atomic<int> afterDisconnect{0};
        std::atomic<bool> reported{false};
        recorder.onEmission = [&](const Emission &e) {
            if (e.name == QLatin1String("disconnected")) {
                reported = true;
            } else if (reported) {
                ++afterDisconnect;
            }
        };
        StatusReads status(robot.controller);
        status.holdNext();
        QVERIFY(robot.controller.pushRobotMessages(
            json::array({Controller::robotMessage(30045, {"RobotModeType.PowerOff"}),
                         Controller::robotMessage(30200, {"zr-late", "late"})})));
        QVERIFY(status.waitForHeld());
        QCOMPARE(robot.relmo.disconnectFromServer(), 0);
        status.release();
        QVERIFY(waitUntil([&] { return log.count(QtWarningMsg, "Read robot information FAILED:") == 1; }));
        // Anything told now would come at once from the thread that logged.
        QVERIFY(!waitUntil([&] { return afterDisconnect > 0; }, 500));
        QCoreApplication::processEvents();
        const QStringList names = recorder.names();
        QVERIFY2(names.indexOf(QStringLiteral("disconnected")) == names.size() - 1, qPrintable(names.join(',')));
        QVERIFY(robot.state->getRobotType() != "zr-late");
    }

    // A read whose session ends while the RPC link stays up (the program
    // closes the real-time client itself) stores nothing more, and so asks
    // nothing more. The reconnect read is held at its first call, or at one
    // of the robot's reads (it stored the robot's type already). The polling
    // thread pauses once the read is over.
    void readOfAnEndedSessionStoresNothing_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("held");
        QTest::newRow("held at the runtime state") << 116 << "RuntimeMachine.getStatus";
        QTest::newRow("held at a robot's read") << 119 << "rob1.RobotState.getMasterBoardUniqueId";
    }

    void readOfAnEndedSessionStoresNothing()
    {
        QFETCH(int, n);
        QFETCH(QString, held);
        DisconnectedRobot robot(n);
        QVERIFY(robot.ok);
        SignalRecorder recorder(&robot.relmo);
        LogCapture log;
        HeldReply hold(robot.controller, held.toStdString());
        robot.controller.rpc().on("rob1.RobotState.getSlaveBoardUniqueId", RpcReply::withResult("late-board"));
        robot.controller.setRobotMode(0, "PowerOff");
        QVERIFY(hold.waitForCall());
        const size_t asked = robot.controller.calls().size();
        QCOMPARE(robot.relmo.getRtdeClient()->disconnect(), 0);
        const bool reported = recorder.count("disconnected") == 1;
        hold.release();
        QVERIFY(reported);
        QVERIFY(log.waitFor("Pause RTDE polling..."));
        QCOMPARE(robot.controller.calls().size(), asked);
        QVERIFY(robot.state->getSlaveBoardUniqueId() != "late-board");
    }

    // A Relmo that goes ends its session: a read under way in its cache,
    // which the program still holds, stores nothing more. The track record,
    // called every frame after the frame's own steps, shows when the read's
    // frame is done.
    void readOutlivingItsRelmoStoresNothing()
    {
        auto options = controllerOptions(120);
        options.initialMode = "Disconnected";
        Controller controller(options);
        auto relmo = std::make_unique<Relmo>();
        QVERIFY(connectAndLogin(*relmo, controller));
        QCOMPARE(relmo->selectRobot(0), 0);
        relmo->getRpcClient()->setRequestTimeout(15000);
        auto state = relmo->getRealTimeState();
        std::atomic<int> frames{0};
        state->startTrackRecord([&frames](const Doubles &, const Doubles &) { ++frames; }, 0.02);
        HeldReply hold(controller, "rob1.RobotState.getMasterBoardUniqueId");
        controller.rpc().on("rob1.RobotState.getSlaveBoardUniqueId", RpcReply::withResult("late-board"));
        controller.setRobotMode(0, "PowerOff");
        QVERIFY(hold.waitForCall());
        const size_t asked = controller.calls().size();
        const int seen = frames;
        relmo.reset();
        hold.release();
        QVERIFY(waitUntil([&] { return frames > seen; }));
        QCOMPARE(controller.calls().size(), asked);
        QVERIFY(state->getSlaveBoardUniqueId() != "late-board");
        state->stopTrackRecord();
    }

    // A disconnect ends the session as it begins: a message under way while
    // the links close tells nothing. A script event handler of the
    // program's own holds the disconnect after the real-time link was closed
    // while the mode message's read goes on; the polling thread pauses once
    // the message is over.
    void messageUnderWayWhileTheLinksCloseTellsNothing()
    {
        DisconnectedRobot robot(117);
        QVERIFY(robot.ok);
        QVERIFY(robot.controller.waitForMessageTopic(std::chrono::milliseconds(kWaitMs)));
        serveEvents(100);
        SignalRecorder recorder(&robot.relmo);
        LogCapture log;
        StatusReads status(robot.controller);
        status.holdNext();
        QVERIFY(robot.controller.pushRobotMessages(
            json::array({Controller::robotMessage(30045, {"RobotModeType.PowerOff"}),
                         Controller::robotMessage(30039, {"SafetyModeType.Normal"})})));
        QVERIFY(status.waitForHeld());
        const int told = int(recorder.all().size());  // the mode message's own robotMessageRecieved

        std::mutex mutex;
        std::condition_variable changed;
        bool holding = false;
        bool letGo = false;
        robot.relmo.getScriptClient()->setEventHandler([&](int) {
            std::unique_lock<std::mutex> lock(mutex);
            holding = true;
            changed.notify_all();
            changed.wait_for(lock, std::chrono::seconds(60), [&] { return letGo; });
        });
        std::thread disconnecter([&robot] { robot.relmo.disconnectFromServer(); });
        bool held = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            held = changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] { return holding; });
        }
        status.release();
        const bool over = held && log.waitFor("Pause RTDE polling...");
        const QStringList before = recorder.names().mid(told);
        {
            std::lock_guard<std::mutex> lock(mutex);
            letGo = true;
            changed.notify_all();
        }
        disconnecter.join();
        robot.relmo.getScriptClient()->setEventHandler(nullptr);
        QVERIFY(held);
        QVERIFY(over);
        QCOMPARE(before, QStringList());
        QVERIFY(recorder.waitFor("disconnected"));
        QCOMPARE(recorder.names().mid(told),
                 (QStringList{"robotModeChanged", "safetyModeChanged", "logined", "disconnected"}));
        QCOMPARE(int(robot.state->getRobotModeType()), int(RobotModeType::Disconnected));  // not written
    }

    // A robot leaving Disconnected while another login read runs: its own
    // read gives way to that one (it is not even tried: the RPC client would
    // refuse it as busy), and is read once that one ended, which started
    // before the change and may have read the robot already: only a read
    // that started after the change pays it. Here the robot's type changes
    // with it; the running read is held before it reads the robot, or after
    // (it read the old type), and succeeds or fails.
    void reconnectReadGivesWayToARunningLoginRead_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("fails");
        QTest::newRow("held before the robot") << 106 << "RuntimeMachine.getStatus" << false;
        QTest::newRow("held before the robot, fails") << 107 << "RuntimeMachine.getStatus" << true;
        QTest::newRow("held after the robot's type") << 109 << "rob1.RobotState.getMasterBoardUniqueId" << false;
    }

    void reconnectReadGivesWayToARunningLoginRead()
    {
        QFETCH(int, n);
        QFETCH(QString, held);
        QFETCH(bool, fails);
        DisconnectedRobot robot(n);
        QVERIFY(robot.ok);
        CacheSignals changes(robot.state.get());
        LogCapture log;
        HeldReply hold(robot.controller, held.toStdString());
        StatusReads status(robot.controller);
        status.fail(fails ? 1 : 0);
        robot.controller.rpc().on("rob1.RobotConfig.getRobotType", RpcReply::withResult("zr-old"));
        auto statusCalls = [&robot] {
            const Names calls = robot.controller.calls();
            return std::count(calls.begin(), calls.end(), "RuntimeMachine.getStatus");
        };
        const long before = statusCalls();
        std::thread reader([&robot] {
            try {
                robot.state->updateRobotInformationOnLogin();
            } catch (const std::exception &) {
                // the failing row's read
            }
        });
        const bool wasHeld = hold.waitForCall();
        robot.controller.rpc().on("rob1.RobotConfig.getRobotType", RpcReply::withResult("zr-new"));
        robot.controller.setRobotMode(0, "PowerOff");
        const bool changed = wasHeld && waitUntil([&] { return changes.count("mode(0,3)") == 1; });
        const long calls = statusCalls();
        hold.release();
        reader.join();
        QVERIFY(changed);
        QCOMPARE(calls, before + 1);  // the frame's read gave way
        QVERIFY(waitUntil([&] { return status.reads() == 2; }, 10000));
        QVERIFY(waitUntil([&] { return robot.state->getRobotType() == "zr-new"; }));
        serveEvents(1500);
        QCOMPARE(status.reads(), 2);
        QCOMPARE(log.count(QtWarningMsg, "Read robot information FAILED:"), 0);
    }

    // A reconnect read during which something that is no standard exception
    // is thrown (here by an event handler of the program's own on the RPC
    // client, which the reset link calls inside the read; the SDK hands it
    // on as its own exception) still ends: after the recovery, a robot
    // leaving Disconnected is read again.
    void throwInsideAReadStillEndsIt()
    {
        DisconnectedRobot robot(110);
        QVERIFY(robot.ok);
        std::atomic<int> thrown{0};
        robot.relmo.getRpcClient()->setEventHandler([&thrown](int) {
            ++thrown;
            throw 42;
        });
        robot.controller.rpc().once("RuntimeMachine.getStatus", RpcReply::resetConnection());
        robot.controller.setRobotMode(0, "PowerOff");
        const bool threw = waitUntil([&] { return thrown > 0; }, 10000);
        robot.relmo.getRpcClient()->setEventHandler(nullptr);
        QVERIFY(threw);
        robot.relmo.getRpcClient()->setRequestTimeout(2000);
        QVERIFY(connectAndLogin(robot.relmo, robot.controller));
        QCOMPARE(robot.relmo.selectRobot(0), 0);
        CacheSignals changes(robot.state.get());
        robot.controller.setRobotMode(0, "Disconnected");
        QVERIFY(waitUntil([&] { return changes.count("mode(0,0)") == 1; }));
        robot.controller.rpc().on("rob1.RobotConfig.getRobotType", RpcReply::withResult("zr-again"));
        robot.controller.setRobotMode(0, "PowerOff");
        QVERIFY(waitUntil([&] { return robot.state->getRobotType() == "zr-again"; }));
    }

    // A change that the cache queued for the Relmo's thread in one session
    // is dropped when it is delivered in the next, however late: here that
    // thread serves no events from the change until after the disconnection,
    // a new login and a selection, while the controller went back to Normal.
    void changeOfAnEndedSessionIsDropped()
    {
        Controller controller(controllerOptions(111));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        serveEvents(100);
        CacheSignals changes(relmo.getRealTimeState().get());
        SignalRecorder recorder(&relmo);
        controller.setSafetyMode(0, "ProtectiveStop");
        QVERIFY(waitServingNoEvents([&] { return changes.count("safety(0,5)") == 1; }));
        QCOMPARE(relmo.disconnectFromServer(), 0);
        controller.setSafetyMode(0, "Normal");
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        serveEvents(300);
        const QStringList names = recorder.names();
        const auto all = recorder.all();
        const int login = names.lastIndexOf(QStringLiteral("logined"));
        QVERIFY(login > 0);
        for (int k = login; k < names.size(); ++k) {
            if (names[k] == QLatin1String("safetyModeChanged")) {
                QCOMPARE(all[size_t(k)].args, (QVariantList{0, QVariant::fromValue(SafetyModeType::Normal)}));
            }
        }
        QCOMPARE(int(relmo.getRealTimeState()->getSafetyModeType()), int(SafetyModeType::Normal));
    }

    // The reset of a new connect is the new session's own change: its
    // runtimeStateChanged(Stopped) is told after a disconnection, on the
    // thread that connects or queued from the connect thread.
    void resetOfANewConnectIsTold_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("blocking");
        QTest::newRow("connect") << 112 << true;
        QTest::newRow("non-blocking connect") << 113 << false;
    }

    void resetOfANewConnectIsTold()
    {
        QFETCH(int, n);
        QFETCH(bool, blocking);
        Controller controller(controllerOptions(n));
        controller.setRuntimeState("Running");
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        QCOMPARE(int(relmo.getRealTimeState()->getRuntimeState()), int(RuntimeState::Running));
        QCOMPARE(relmo.disconnectFromServer(), 0);
        serveEvents(100);
        SignalRecorder recorder(&relmo);
        const QString ip = QString::fromStdString(controller.address());
        if (blocking) {
            QCOMPARE(relmo.connect(ip, kBasePort), 0);
        } else {
            std::atomic<int> result{1};
            QCOMPARE(relmo.nonblock_connect2(ip, kBasePort, [&result](int r) { result = r; }), 0);
            QVERIFY(waitUntil([&] { return result == 0; }));
        }
        QVERIFY(recorder.waitFor("runtimeStateChanged"));
        QCOMPARE(recorder.last("runtimeStateChanged").args.value(0).value<RuntimeState>(), RuntimeState::Stopped);
        QCOMPARE(recorder.last("runtimeStateChanged").thread, QThread::currentThreadId());
        serveEvents(100);
        QCOMPARE(recorder.count("runtimeStateChanged"), 1);
    }

    // Between a loss and its report the mode messages tell what the links
    // allow: 30045 NoController, 30039 Undefined. Relmo reports a lost link
    // as soon as a client tells it; here the program's own event handler
    // takes that client's place, so that the report does not come. The
    // real-time link is closed while a mode message's read is held (the
    // rest of the list still comes), the RPC link before the list comes.
    void modeMessagesBetweenALossAndItsReport_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("realTime");
        QTest::newRow("real-time link") << 114 << true;
        QTest::newRow("RPC link") << 115 << false;
    }

    void modeMessagesBetweenALossAndItsReport()
    {
        QFETCH(int, n);
        QFETCH(bool, realTime);
        DisconnectedRobot robot(n);
        QVERIFY(robot.ok);
        QVERIFY(robot.controller.waitForMessageTopic(std::chrono::milliseconds(kWaitMs)));
        SignalRecorder recorder(&robot.relmo);
        StatusReads status(robot.controller);
        const json list = json::array({Controller::robotMessage(30045, {"RobotModeType.PowerOff"}),
                                       Controller::robotMessage(30039, {"SafetyModeType.Normal"})});
        if (realTime) {
            robot.relmo.getRtdeClient()->setEventHandler([](int) {});
            status.holdNext();
            QVERIFY(robot.controller.pushRobotMessages(list));
            QVERIFY(status.waitForHeld());
            QCOMPARE(robot.relmo.getRtdeClient()->disconnect(), 0);
            status.release();
        } else {
            robot.relmo.getRpcClient()->setEventHandler([](int) {});
            QCOMPARE(robot.relmo.getRpcClient()->disconnect(), 0);
            QVERIFY(robot.controller.pushRobotMessages(list));
        }
        const Qt::HANDLE self = QThread::currentThreadId();
        auto fromTheMessages = [&](const QString &name) {
            for (const Emission &e : recorder.named(name)) {
                if (e.thread != self) {
                    return e.args;
                }
            }
            return QVariantList();
        };
        QVERIFY(waitUntil([&] { return !fromTheMessages("safetyModeChanged").isEmpty(); }));
        QCOMPARE(fromTheMessages("robotModeChanged"),
                 (QVariantList{0, QVariant::fromValue(RobotModeType::NoController)}));
        QCOMPARE(fromTheMessages("safetyModeChanged"),
                 (QVariantList{0, QVariant::fromValue(SafetyModeType::Undefined)}));
        QCOMPARE(recorder.count("disconnected"), 0);
    }

    // A period that is not a number, negative, or more frames than an int
    // counts is refused with a warning, and the track record is off; the
    // longest period an int counts is taken, and so are the short ones that
    // mean off.
    void refusedTrackRecordPeriods()
    {
        Controller controller(controllerOptions(102));
        numberTheFrames(controller);
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        auto state = relmo.getRealTimeState();
        std::atomic<int> calls{0};
        auto count = [&calls](const Doubles &, const Doubles &) { ++calls; };
        auto framesPass = [&](int n) {
            const double from = state->getJointPositions().at(0);
            return waitUntil([&] { return state->getJointPositions().at(0) >= from + n; });
        };
        LogCapture log;
        int refused = 0;
        const double intFrames = 2147483648.0 / 50;  // 2^31 frames: one more than an int counts
        for (double period : {std::numeric_limits<double>::quiet_NaN(), -1.0, -0.01,
                              std::numeric_limits<double>::infinity(), 1e12, intFrames}) {
            const int before = calls;
            QCOMPARE(state->startTrackRecord(count, 0.1), 0);
            QVERIFY(waitUntil([&] { return calls > before; }));
            QCOMPARE(state->startTrackRecord(count, period), 0);
            QCOMPARE(log.count(QtWarningMsg, "Track record period refused:"), ++refused);
            QVERIFY(framesPass(10));  // a delivery under way may still call
            const int settled = calls;
            QVERIFY(framesPass(10));
            QVERIFY2(calls == settled, qPrintable(QString::number(period)));
        }
        for (double period : {std::nextafter(intFrames, 0.0), 0.01, 0.0}) {
            QCOMPARE(state->startTrackRecord(count, period), 0);
        }
        QCOMPARE(state->stopTrackRecord(), 0);
        QCOMPARE(log.count(QtWarningMsg, "Track record period refused:"), refused);
    }

    // A fifth robot has no record: its block is read past, nothing is stored.
    void moreThanFourRobots()
    {
        Controller controller(controllerOptions(99, {"r1", "r2", "r3", "r4", "r5"}));
        controller.setTopicValue("R4_masterboard_temperature", 44.0);
        controller.setTopicValue("R5_masterboard_temperature", 55.0);
        Relmo relmo;
        relmo.getRpcClient()->setRequestTimeout(2000);
        CacheSignals changes(relmo.getRealTimeState().get());
        QVERIFY(connectAndLogin(relmo, controller));
        for (const std::string &call : controller.calls()) {
            QVERIFY2(call.rfind("r5.", 0) != 0, call.c_str());
        }
        QCOMPARE(relmo.selectRobot(3), 0);
        auto state = relmo.getRealTimeState();
        QVERIFY(waitUntil([&] { return state->getControlBoxTemperature() == 44.0; }));
        for (const QString &change : changes.all()) {
            QVERIFY2(!change.contains(QLatin1String("(4,")), qPrintable(change));  // nor signals for it
        }
        QCOMPARE(relmo.selectRobot(4), 0);
        QCOMPARE(state->getControlBoxTemperature(), 0.0);
        QCOMPARE(state->getDof(), 6);
        QCOMPARE(state->updateGravity(4), 0);
        QCOMPARE(state->updateOperationMode(4), 0);
        QCOMPARE(state->updateIsLinkModeEnabled(4), 0);
        QCOMPARE(state->updateRobotInformationOnPoweron(-1), 0);
        for (const std::string &call : controller.calls()) {
            QVERIFY2(call.rfind("r5.", 0) != 0, call.c_str());
        }
    }
};

QTEST_GUILESS_MAIN(StateCacheTest)
#include "state_cache_test.moc"
