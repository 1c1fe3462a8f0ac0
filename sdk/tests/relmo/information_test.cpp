// The state cache's remote reads: what is read at login and at power-on, in
// which order, and how failures and odd answers are handled.

#include <QtTest>

#include <algorithm>
#include <atomic>

#include "relmo_test_support.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using nlohmann::json;
using namespace relmo_test;

namespace {

using Names = std::vector<std::string>;

// Builds the calls expected for one robot's login read, in order, each prefixed with the robot's
// name, so "rob1" gives "rob1.RobotConfig.getDof" first. The kinematics are listed twice because
// the real and the theoretical set are separate calls. The runtime state read carries no robot
// name, so callers put it in front themselves. The order matters beyond the full comparison:
// failedReadEndsOneRobot cuts this list after its fourth entry.
Names loginReads(const std::string &robot)
{
    Names reads;
    for (const char *call :
         {"RobotConfig.getDof", "RobotConfig.getKinematicsParam", "RobotConfig.getKinematicsParam",
          "RobotManage.getOperationalMode", "RobotManage.isLinkModeEnabled", "RobotManage.isFreedriveEnabled",
          "RobotConfig.getRobotType", "RobotConfig.getRobotSubType", "RobotConfig.getControlBoxType",
          "RobotState.getMasterBoardUniqueId", "RobotState.getSlaveBoardUniqueId",
          "RobotState.getMasterBoardFirmwareVersion", "RobotState.getMasterBoardHardwareVersion",
          "RobotState.getSlaveBoardFirmwareVersion", "RobotState.getSlaveBoardHardwareVersion",
          "RobotState.getSlowDownLevel", "IoControl.getStandardDigitalInputNum",
          "IoControl.getConfigurableDigitalInputNum", "IoControl.getStandardDigitalOutputNum",
          "IoControl.getConfigurableDigitalOutputNum", "IoControl.getStandardAnalogInputNum",
          "IoControl.getStandardAnalogOutputNum", "IoControl.getStaticLinkInputNum", "IoControl.getStaticLinkOutputNum",
          "RobotConfig.getTcpMaxSpeeds", "RobotConfig.getTcpMaxAccelerations", "IoControl.getToolDigitalOutputNum",
          "IoControl.getToolDigitalInputNum", "IoControl.getToolAnalogInputNum", "IoControl.getToolAnalogOutputNum",
          "RobotState.getRobotModeType", "RobotState.getSafetyModeType", "RobotConfig.getHardwareCustomParameters",
          "IoControl.getHandleIoStatus"}) {
        reads.push_back(robot + "." + call);
    }
    return reads;
}

// Builds the expected power-on reads of one robot. Its first three entries are the same calls as
// in the login read, so a robot powered at login is asked for them twice.
Names powerOnReads(const std::string &robot, bool withModelTypes)
{
    Names reads;
    for (const char *call :
         {"RobotConfig.getDof", "RobotConfig.getKinematicsParam", "RobotConfig.getKinematicsParam",
          "RobotState.getJointUniqueIds", "RobotState.getToolUniqueId", "RobotState.getJointFirmwareVersions",
          "RobotState.getJointHardwareVersions", "RobotConfig.getJointMaxPositions",
          "RobotConfig.getJointMinPositions", "RobotConfig.getJointMaxSpeeds", "RobotConfig.getJointMaxAccelerations",
          "RobotState.getToolFirmwareVersion", "RobotState.getToolHardwareVersion", "RobotState.getPedestalUniqueId",
          "RobotState.getPedestalFirmwareVersion", "RobotState.getPedestalHardwareVersion",
          "RobotConfig.getGravity"}) {
        reads.push_back(robot + "." + call);
    }
    // The joints' model types come through the same RPC method as the hardware interface version
    // in the login read. The two are told apart by position: here the call is the last one, right
    // after the gravity.
    if (withModelTypes) {
        reads.push_back(robot + ".RobotConfig.getHardwareCustomParameters");
    }
    return reads;
}

// Takes its first list by value and returns it extended, so calls can be nested to chain several
// robots' reads without changing the lists passed in.
Names concat(Names a, const Names &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The calls the controller got from position `from` on.
Names callsSince(const Controller &controller, size_t from)
{
    // One snapshot serves both ends of the range, so a call arriving meanwhile cannot mix
    // iterators of two lists. The position is clamped to the size: with 5 calls and `from` at 7,
    // the result is empty instead of a range that starts past the end.
    const Names all = controller.calls();
    return Names(all.begin() + long(std::min(from, all.size())), all.end());
}

// The calls of the login read: from the runtime state read to the first
// request of the real-time topics' set-up (there is none over RPC), that is
// up to the end.
Names loginCalls(const Controller &controller)
{
    const Names all = controller.calls();
    // Drops the calls made while connecting and logging in, which come before the state cache's
    // own reads. If the runtime state was never asked for, the search ends at the end and the
    // result is empty, so a comparison with an expected list fails.
    auto start = std::find(all.begin(), all.end(), "RuntimeMachine.getStatus");
    return Names(start, all.end());
}

}  // namespace

// Checks the state cache against the fake controller's record of calls and against its own
// getters. The getters answer for the robot selected in the Relmo, so a test selects a robot
// before it looks at that robot's values. Every test and data row passes its own number to
// controllerOptions.
class InformationTest : public QObject
{
    Q_OBJECT

private slots:
    void loginReadsInOrder()
    {
        Controller controller(controllerOptions(140, {"rob1", "rob2"}));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        // The runtime state is read once for the whole controller, then all of rob1's reads come
        // before the first of rob2's. No power-on reads are expected, since the initial mode is
        // left at its default here.
        QCOMPARE(loginCalls(controller), concat(concat({"RuntimeMachine.getStatus"}, loginReads("rob1")), loginReads("rob2")));
    }

    // A robot that is powered at login gets its power-on reads right after
    // its login reads; the joints' model types only with a hardware
    // interface that knows them.
    void poweredRobotsAlsoGetThePowerOnReads()
    {
        auto options = controllerOptions(141, {"rob1", "rob2"});
        options.initialMode = "Running";
        Controller controller(options);
        RpcReply legacy = RpcReply::withResult("LEGACY");
        // A one-time reply goes to the first matching call, which is rob2's version read during
        // login. With "LEGACY" as the version, the model types are not asked for, hence the
        // `false` for rob2 in the expected calls. rob1 has no such reply and gets the controller's
        // own answers.
        controller.rpc().once("rob2.RobotConfig.getHardwareCustomParameters", legacy);
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(loginCalls(controller),
                 concat(concat(concat(concat({"RuntimeMachine.getStatus"}, loginReads("rob1")), powerOnReads("rob1", true)),
                               loginReads("rob2")),
                        powerOnReads("rob2", false)));
        auto state = relmo.getRealTimeState();
        QCOMPARE(relmo.selectRobot(0), 0);
        // The same state object is asked throughout; changing the selection switches which robot's
        // record its getters show. For rob2 the model types stay empty, as nothing ever filled
        // them.
        QCOMPARE(state->getJointsModelType(), (Names{"M1", "M1", "M2", "M3", "M3", "M3"}));
        QCOMPARE(state->getHardwareInterfaceVersion(), std::string("2.1.0"));
        QCOMPARE(relmo.selectRobot(1), 0);
        QVERIFY(state->getJointsModelType().empty());
        QCOMPARE(state->getHardwareInterfaceVersion(), std::string("LEGACY"));
    }

    // Which modes at login count as powered: each numeric neighbour of a
    // powered mode is a row.
    void powerOnReadsAtLogin_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("mode");
        // Whether the power-on reads are expected after the login reads. The powered modes are not
        // one contiguous range: BackDrive lies between BrakeReleasing and Running and does not
        // count.
        QTest::addColumn<bool>("powered");
        QTest::newRow("PowerOff") << 153 << "PowerOff" << false;
        QTest::newRow("PowerOn") << 154 << "PowerOn" << true;
        QTest::newRow("Idle") << 155 << "Idle" << true;
        QTest::newRow("BrakeReleasing") << 156 << "BrakeReleasing" << true;
        QTest::newRow("BackDrive") << 157 << "BackDrive" << false;
        QTest::newRow("Running") << 158 << "Running" << true;
        QTest::newRow("Maintaince") << 159 << "Maintaince" << true;
        QTest::newRow("Error") << 160 << "Error" << false;
    }

    void powerOnReadsAtLogin()
    {
        QFETCH(int, n);
        QFETCH(QString, mode);
        QFETCH(bool, powered);
        auto options = controllerOptions(n);
        options.initialMode = mode.toStdString();
        Controller controller(options);
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        const Names login = concat({"RuntimeMachine.getStatus"}, loginReads("rob1"));
        // The runtime state and login reads are expected in every mode; the mode decides only
        // whether the power-on reads follow them.
        QCOMPARE(loginCalls(controller), powered ? concat(login, powerOnReads("rob1", true)) : login);
    }

    // The rule of the joints' model types, at a later power-on read.
    void jointsModelTypes_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Whether the power-on read is expected to ask for the model types at all, which depends
        // on the version stored by the login read just before it.
        QTest::addColumn<bool>("asked");
        // The text "X,Y" must not show up in the result: with this version it is never fetched,
        // and the names stored by the first login remain. An unasked read therefore keeps the old
        // list and does not clear it.
        QTest::newRow("legacy") << 142 << "LEGACY" << "X,Y" << QStringList{"M1", "M1", "M2", "M3", "M3", "M3"} << false;
        QTest::newRow("no version") << 143 << "" << "X,Y" << QStringList{"M1", "M1", "M2", "M3", "M3", "M3"} << false;
        QTest::newRow("three names") << 144 << "3.0" << "a,b,c" << QStringList{"a", "b", "c"} << true;
        // The text is split at every comma and empty pieces are kept, also at the ends: three
        // commas give four entries, with "x" as the second.
        QTest::newRow("empty pieces") << 145 << "3.0" << ",x,," << QStringList{"", "x", "", ""} << true;
        QTest::newRow("empty text") << 146 << "3.0" << "" << QStringList{} << true;
    }

    void jointsModelTypes()
    {
        QFETCH(int, n);
        QFETCH(QString, version);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QFETCH(bool, asked);
        auto options = controllerOptions(n);
        // With a powered mode, one call of the login update also runs the power-on reads, so both
        // the version and the model types are fetched by it.
        options.initialMode = "Idle";
        Controller controller(options);  // the login read gets the model's "M1,M1,M2,M3,M3,M3"
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(0), 0);
        auto state = relmo.getRealTimeState();

        // The version is read at login only: log in once more with the new one.
        controller.rpc().once("rob1.RobotConfig.getHardwareCustomParameters", RpcReply::withResult(version.toStdString()));
        // The two one-time replies are used in the order they were added: the login part takes the
        // version, the power-on part takes this text. Swapped, the text would be stored as the
        // version. Where the model types are not asked for, this second reply is left unused.
        controller.rpc().once("rob1.RobotConfig.getHardwareCustomParameters", RpcReply::withResult(text.toStdString()));
        const size_t before = controller.calls().size();
        // Repeats the reads directly, without a new connection or login, so the calls after
        // `before` are exactly those of this update.
        QCOMPARE(state->updateRobotInformationOnLogin(), 0);
        const Names calls = callsSince(controller, before);
        // The method's name alone would not tell the model types from the version, as both reads
        // use it. Only the one at the very end, right after the gravity, is the power-on read; the
        // version read is followed by the handle's I/O status. When it is not asked for, the
        // gravity is the last call.
        QCOMPARE(calls.back() == "rob1.RobotConfig.getHardwareCustomParameters" &&
                     calls[calls.size() - 2] == "rob1.RobotConfig.getGravity",
                 asked);
        QStringList got;
        for (const std::string &name : state->getJointsModelType()) {
            got << QString::fromStdString(name);
        }
        QCOMPARE(got, expected);
    }

    // A failed read ends that robot's reads; what was read stays, the next
    // robot is still read.
    void failedReadEndsOneRobot()
    {
        Controller controller(controllerOptions(147, {"rob1", "rob2"}));
        controller.rpc().on("rob1.RobotManage.getOperationalMode", RpcReply::withError(-32000, "operational mode unknown"));
        // The degrees of freedom are read before the failing call. The value 7 differs from the
        // usual 6, so finding it later shows that the early reads were stored and not rolled back.
        controller.rpc().on("rob1.RobotConfig.getDof", RpcReply::withResult(7));
        LogCapture log;
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        const Names calls = loginCalls(controller);
        const Names rob1 = loginReads("rob1");
        // Four calls are expected for rob1: the degrees of freedom, the two kinematics reads and
        // the operational mode. The failing call counts, since the controller did receive it;
        // nothing after it is sent for rob1.
        QCOMPARE(calls, concat(concat({"RuntimeMachine.getStatus"}, Names(rob1.begin(), rob1.begin() + 4)), loginReads("rob2")));
        QCOMPARE(log.count(QtDebugMsg, "rob1.RobotManage.getOperationalMode-"), 1);
        auto state = relmo.getRealTimeState();
        QCOMPARE(relmo.selectRobot(0), 0);
        QCOMPARE(state->getDof(), 7);
        QCOMPARE(state->getRobotType(), std::string());  // never read
        QCOMPARE(relmo.selectRobot(1), 0);
        QCOMPARE(state->getRobotType(), std::string("zr5"));
    }

    // The runtime state read is not guarded: login reports it and goes on.
    // A failed login read is not read again (only a robot leaving
    // Disconnected is): 100 frames at 50 Hz outlast the second a retry
    // would wait.
    void failedRuntimeStateRead()
    {
        Controller controller(controllerOptions(148));
        // A one-time failure: a second read would succeed, so if there were a retry it would show
        // only in the count of calls below, not as another error.
        controller.rpc().once("RuntimeMachine.getStatus", RpcReply::withError(-32000, "busy"));
        LogCapture log;
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(log.count(QtCriticalMsg, "Read robot information at login FAILED:"), 1);
        // The robots' names are there in spite of the failure, so they do not depend on the
        // runtime state read.
        QCOMPARE(relmo.getRobotNames(), (Names{"rob1"}));
        auto state = relmo.getRealTimeState();
        QCOMPARE(relmo.selectRobot(0), 0);
        // Atomic because the callback counts while the test thread polls. At 0.02 s a frame, 100
        // frames take about 2 s; the wait allows 20 s for a slow machine.
        std::atomic<int> frames{0};
        state->startTrackRecord([&frames](const std::vector<double> &, const std::vector<double> &) { ++frames; },
                                0.02);
        QVERIFY(waitUntil([&] { return frames >= 100; }, 20000));
        state->stopTrackRecord();
        const Names calls = controller.calls();
        QCOMPARE(std::count(calls.begin(), calls.end(), "RuntimeMachine.getStatus"), 1L);
        // Called directly, the same failure reaches the caller as an exception, whereas the login
        // path catches and logs it. The new failing reply is added after the calls were counted,
        // so it does not disturb that check.
        QVERIFY_EXCEPTION_THROWN(
            {
                controller.rpc().once("RuntimeMachine.getStatus", RpcReply::withError(-32000, "busy"));
                state->updateRobotInformationOnLogin();
            },
            kovo::common_interface::ZorvException);
    }

    // Calls the updates one by one with explicit indices and with -1. A return value of 0 does not
    // mean that something was read: it also comes back when there was nothing to do and when the
    // controller answered with an error.
    void singleReads()
    {
        Controller controller(controllerOptions(149, {"rob1"}));
        Relmo relmo;
        relmo.getRpcClient()->setRequestTimeout(2000);
        auto state = relmo.getRealTimeState();
        QCOMPARE(state->updateRobotInformationOnPoweron(-1), 0);  // no robot selected, nothing to read
        QVERIFY(connectAndLogin(relmo, controller));
        size_t before = controller.calls().size();
        QCOMPARE(state->updateRobotInformationOnPoweron(-1), 0);
        QCOMPARE(state->updateHDParamOnRobotTypeChanged(-1), 0);
        // Index 7 is passed over quietly, with 0 and no call, while index 1, one past the only
        // robot, throws std::out_of_range further down. Callers cannot count on one behaviour for
        // every index without a robot.
        QCOMPARE(state->updateGravity(7), 0);
        QCOMPARE(state->updateOperationMode(-1), 0);
        QVERIFY(callsSince(controller, before).empty());
        QVERIFY_EXCEPTION_THROWN(state->updateGravity(1), std::out_of_range);
        QVERIFY_EXCEPTION_THROWN(state->updateOperationMode(2), std::out_of_range);

        controller.rpc().on("rob1.RobotConfig.getGravity", RpcReply::withResult(json({0.0, 9.81, 0.0})));
        controller.rpc().on("rob1.RobotManage.getOperationalMode", RpcReply::withResult("Automatic"));
        controller.rpc().on("rob1.RobotManage.isLinkModeEnabled", RpcReply::withResult(true));
        QCOMPARE(state->updateGravity(0), 0);
        QCOMPARE(state->updateOperationMode(0), 0);
        QCOMPARE(state->updateIsLinkModeEnabled(0), 0);
        // The updates above worked on index 0 with no robot selected. The selection is needed only
        // now, because the getters take no index.
        QCOMPARE(relmo.selectRobot(0), 0);
        QCOMPARE(state->getGravity(), (std::vector<double>{0.0, 9.81, 0.0}));
        QCOMPARE(int(state->getOperationalMode()), int(OperationalModeType::Automatic));
        QVERIFY(state->isLinkModeEnabled());

        // Capturing starts here, so the counts below cover only the failures provoked from this
        // point on.
        LogCapture log;
        controller.rpc().on("rob1.RobotConfig.getGravity", RpcReply::withError(-32000, "no sensor"));
        QCOMPARE(state->updateGravity(0), 0);
        QCOMPARE(log.count(QtDebugMsg, "get gravity error: rob1.RobotConfig.getGravity-"), 1);
        // A failed read leaves the last good value in place; the caller learns of the failure from
        // the debug log alone.
        QCOMPARE(state->getGravity(), (std::vector<double>{0.0, 9.81, 0.0}));

        // A failed power-on read logs the controller's text; what it read stays.
        controller.rpc().on("rob1.RobotConfig.getDof", RpcReply::withResult(7));
        // The joints' ids come fourth in the power-on reads, after the degrees of freedom. The new
        // 7 is thus stored before the failure stops the rest.
        controller.rpc().once("rob1.RobotState.getJointUniqueIds", RpcReply::withError(-32000, "no joints"));
        QCOMPARE(state->updateRobotInformationOnPoweron(0), 0);
        QCOMPARE(log.count(QtDebugMsg, "rob1.RobotState.getJointUniqueIds-"), 1);
        QCOMPARE(state->getDof(), 7);
    }

    // Index -1 reads the selected robot and stores into its record; the
    // real kinematics are the ones read with true.
    void minusOneMeansTheSelectedRobot_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("powerOn");
        // Both selections are needed: with the second robot alone, -1 could just as well mean the
        // last one, and with the first alone, it could mean index 0.
        QTest::addColumn<int>("selected");
        QTest::newRow("power-on read, second robot") << 162 << true << 1;
        QTest::newRow("robot type read, second robot") << 163 << false << 1;
        QTest::newRow("power-on read, first robot") << 164 << true << 0;
        QTest::newRow("robot type read, first robot") << 165 << false << 0;
    }

    void minusOneMeansTheSelectedRobot()
    {
        QFETCH(int, n);
        QFETCH(bool, powerOn);
        QFETCH(int, selected);
        Controller controller(controllerOptions(n, {"rob1", "rob2"}));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        QCOMPARE(relmo.selectRobot(selected), 0);
        auto state = relmo.getRealTimeState();
        const json real = {{"a", {1.0, 2.0}}, {"d", {3.0}}, {"alpha", {0.5}}, {"theta", {0.0}}, {"beta", {0.0}}};
        // The opposite signs in `a`, `d` and `alpha` make the two sets differ, so storing one in
        // the other's place fails the comparison.
        const json theory = {{"a", {-1.0, -2.0}}, {"d", {-3.0}}, {"alpha", {-0.5}}, {"theta", {0.0}}, {"beta", {0.0}}};
        controller.setKinematics(true, real);
        controller.setKinematics(false, theory);
        const std::string robot = "rob" + std::to_string(selected + 1);
        // Set after the login, like the kinematics, so both records hold the earlier values until
        // the update below. Selection 1 gives "rob2", and only that robot answers 7.
        controller.rpc().on(robot + ".RobotConfig.getDof", RpcReply::withResult(7));
        const size_t before = controller.calls().size();
        // The robot type update makes just the three calls with which the power-on read begins, so
        // the checks of the stored values hold for both.
        QCOMPARE(powerOn ? state->updateRobotInformationOnPoweron(-1) : state->updateHDParamOnRobotTypeChanged(-1), 0);
        const Names typeReads = {robot + ".RobotConfig.getDof", robot + ".RobotConfig.getKinematicsParam",
                                 robot + ".RobotConfig.getKinematicsParam"};
        QCOMPARE(callsSince(controller, before), powerOn ? powerOnReads(robot, true) : typeReads);
        QCOMPARE(state->getDof(), 7);
        QCOMPARE(state->getRealDHParam(), real.get<kovo::zorv_sdk::DhParam>());
        QCOMPARE(state->getTheoryDHParam(), theory.get<kovo::zorv_sdk::DhParam>());
        // `1 - selected` turns 0 into 1 and 1 into 0. A store into the wrong record would show
        // here as 7 degrees of freedom or as the new kinematics.
        QCOMPARE(relmo.selectRobot(1 - selected), 0);  // the other robot's record is as it was
        QCOMPARE(state->getDof(), 6);
        QVERIFY(state->getRealDHParam() != real.get<kovo::zorv_sdk::DhParam>());
    }

    // A read keeps the controller's order, "m2" before "m1". Adding sorts the list and allows
    // duplicates: "a0" and a second "m1" give a0, m1, m1, m2. Removing takes out one match, so one
    // "m1" remains, and an unknown name changes nothing.
    void modbusSignalNames()
    {
        Controller controller(controllerOptions(150));
        controller.rpc().on("RegisterControl.modbusGetSignalNames", RpcReply::withResult(json({"m2", "m1"})));
        Relmo relmo;
        auto state = relmo.getRealTimeState();
        state->updateModbusSignalNames();  // not logged in: nothing is asked
        QVERIFY(controller.calls().empty());
        QVERIFY(connectAndLogin(relmo, controller));
        state->updateModbusSignalNames();
        QCOMPARE(state->getModbusSignalNames(), (Names{"m2", "m1"}));
        state->addModbusSignalName("a0");
        state->addModbusSignalName("m1");
        QCOMPARE(state->getModbusSignalNames(), (Names{"a0", "m1", "m1", "m2"}));
        state->removeModbusSignalName("m1");
        state->removeModbusSignalName("zz");
        QCOMPARE(state->getModbusSignalNames(), (Names{"a0", "m1", "m2"}));
    }

    // The signal names are read with a time-out of 2000 ms; the caller's
    // own is back afterwards, also after a failed read.
    void modbusReadTimeout_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("fails");
        QTest::newRow("read") << 152 << false;
        QTest::newRow("failed read") << 161 << true;
    }

    void modbusReadTimeout()
    {
        QFETCH(int, n);
        QFETCH(bool, fails);
        Controller controller(controllerOptions(n));
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        auto rpc = relmo.getRpcClient();
        std::atomic<int> during{0};
        // An empty optional declines the call, so that other methods get their usual answer. Both
        // returns spell out the optional type because a lambda's return type is deduced and must
        // be the same in each.
        const int answer = controller.addAnswer([&](const std::string &method, const json &) {
            if (method != "RegisterControl.modbusGetSignalNames") {
                return std::optional<RpcReply>();
            }
            // Sampled while the client is waiting for this very reply, the moment when the
            // temporary time-out is in force.
            during = rpc->getRequestTimeout();
            return std::optional<RpcReply>(fails ? RpcReply::withError(-32000, "no modbus") : RpcReply::withResult(json({"s1"})));
        });
        // Differs from the 2000 ms of the read, so the test can tell a restored time-out from one
        // left behind.
        rpc->setRequestTimeout(1500);
        auto state = relmo.getRealTimeState();
        state->updateModbusSignalNames();
        // The answer refers to locals declared after the controller, which are destroyed before
        // it, so it has to be taken out while they still exist.
        controller.removeAnswer(answer);
        QCOMPARE(during.load(), 2000);
        QCOMPARE(rpc->getRequestTimeout(), 1500);
        // A failed read does not throw out of the update; the list of names simply stays empty.
        QCOMPARE(state->getModbusSignalNames(), fails ? Names() : Names{"s1"});
    }

    // The caller's request time-out outlives a read of the signal names.
    void modbusReadKeepsTheRequestTimeout()
    {
        Controller controller(controllerOptions(151));
        RpcReply slow = RpcReply::withResult(json({"s1"}));
        slow.delay = std::chrono::milliseconds(300);
        controller.rpc().on("RegisterControl.modbusGetSignalNames", slow);
        Relmo relmo;
        QVERIFY(connectAndLogin(relmo, controller));
        relmo.getRpcClient()->setRequestTimeout(2000);
        auto state = relmo.getRealTimeState();
        state->updateModbusSignalNames();
        QCOMPARE(state->getModbusSignalNames(), (Names{"s1"}));
        RpcReply slowStatus = RpcReply::withResult("Running");
        slowStatus.delay = std::chrono::milliseconds(300);
        // Added after the login, whose own runtime state read would otherwise use it up. The reply
        // takes 300 ms, so a shorter time-out left behind by the names' read would make this call
        // fail.
        controller.rpc().once("RuntimeMachine.getStatus", slowStatus);
        QCOMPARE(int(relmo.getRuntimeMachine()->getStatus()), int(RuntimeState::Running));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because a class with Q_OBJECT defined in a .cpp file needs its meta-object code in the
// same translation unit.
QTEST_GUILESS_MAIN(InformationTest)
#include "information_test.moc"
