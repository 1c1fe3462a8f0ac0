// Robot message dispatch: frames of the "R1_message" topic pushed by the fake
// controller, and the signals, texts and cache writes they give.

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <memory>

#include "relmo_test_support.h"

using fake_controller::Controller;
using fake_controller::RpcReply;
using nlohmann::json;
using namespace relmo_test;

namespace {

// The defaults let a row name just what it varies: level INFO, which the signals below show as 4,
// and source rob1, which they show as robot index 0.
json msg(int code, std::vector<std::string> args, const std::string &level = "INFO", const std::string &source = "rob1")
{
    return Controller::robotMessage(code, args, level, source);
}

// Gives one signal argument the spelling used in the expected lists. The enum types are told apart
// by metatype id and written as numbers, so RobotModeType.Running compares as 8 whatever text a
// QVariant would make of it.
QString format(const QVariant &value)
{
    const int type = value.userType();
    if (type == qMetaTypeId<RobotModeType>()) {
        return QString::number(int(value.value<RobotModeType>()));
    }
    if (type == qMetaTypeId<SafetyModeType>()) {
        return QString::number(int(value.value<SafetyModeType>()));
    }
    if (type == qMetaTypeId<OperationalModeType>()) {
        return QString::number(int(value.value<OperationalModeType>()));
    }
    // Just the code of a RobotMsg is compared, as in "#30080"; its level, source and text are
    // checked through the plain arguments of robotMessageRecieved, which comes with it.
    if (type == qMetaTypeId<RobotMsg>()) {
        return QLatin1Char('#') + QString::number(value.value<RobotMsg>().code);
    }
    if (type == QMetaType::Bool) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    // Numbers and strings end here. An empty string leaves nothing behind, so a tool sensor
    // without a name reads "robotToolSensorChanged(0,)".
    return value.toString();
}

// "name(arg,arg,...)"
QString format(const Emission &e)
{
    // Commas inside an argument are not escaped: the text "args: {a, b}" goes in as it is. The
    // result is meant for comparing whole strings, not for splitting back into arguments.
    QStringList args;
    for (const QVariant &a : e.args) {
        args << format(a);
    }
    return e.name + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
}

// What the real-time thread emitted for the frames pushed, up to a closing
// frame of its own. Called on the test thread.
QStringList dispatchTo(Controller &controller, SignalRecorder &recorder, const std::vector<json> &messages)
{
    // The closing frame has the same text in each dispatch, so one left over from an earlier call
    // would end the wait below at once.
    recorder.clear();
    // The closing frame is pushed after the messages, so by the time its signal is recorded the
    // signals of the messages have been recorded too. Failures come back as a one-entry list
    // instead of an empty one, because many cases expect an empty list and would otherwise pass
    // without a frame having arrived.
    if (!controller.pushRobotMessages(json(messages)) ||
        !controller.pushRobotMessages(json::array({msg(2, {"end of case"})}))) {
        return {QStringLiteral("push failed")};
    }
    // The text is checked as well as the name, since a case can send a popupDismiss of its own, as
    // the row "popup dismiss" does with "dialog".
    if (!waitUntil([&] { return recorder.count("popupDismiss") > 0 && recorder.last("popupDismiss").args.value(0) == "end of case"; })) {
        return {QStringLiteral("no closing frame")};
    }
    QStringList out;
    for (const Emission &e : recorder.all()) {
        // The recorder keeps the emissions of both threads in one list, and how they interleave is
        // not fixed. Dropping those of the calling thread leaves an order that can be compared
        // exactly.
        if (e.thread == QThread::currentThreadId()) {
            continue;  // forwarded from the state cache
        }
        out << format(e);
    }
    out.removeLast();  // the closing frame
    return out;
}

// The list without the two robotMessageRecieved signals every message of
// the last dispatch row gives.
QStringList withoutMessageSignals(QStringList list)
{
    // The prefix covers robotMessageRecieved(...) and robotMessage(...) alike, while
    // robotModeChanged(...) and robotTypeChanged(...) stay in the list.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](const QString &s) { return s.startsWith(QLatin1String("robotMessage")); }),
               list.end());
    return list;
}

// A controller of its own and a Relmo logged in to it, for the cases that
// break the shared one.
struct OwnController
{
    // A QVERIFY in here would leave the constructor but not the test, so the outcome is kept in
    // ok, which a case has to check before it uses the other members. If the login fails, the &&
    // skips the wait for the topic.
    explicit OwnController(fake_controller::ControllerOptions options) : controller(std::move(options))
    {
        ok = connectAndLogin(relmo, controller) &&
             controller.waitForMessageTopic(std::chrono::milliseconds(kWaitMs));
    }
    // The failure strings of dispatchTo do not start with "robotMessage", so they pass the filter
    // and still show up in the comparison.
    QStringList dispatch(const std::vector<json> &messages)
    {
        return withoutMessageSignals(dispatchTo(controller, recorder, messages));
    }

    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the recorder goes before the Relmo it watches, and the Relmo before the
    // controller it is connected to.
    Controller controller;
    Relmo relmo;
    SignalRecorder recorder{&relmo};
    bool ok = false;
};

}  // namespace

// The cases share one controller and one Relmo, logged in once, so what a row writes to the cache
// is still there for the next. Cases that cut the link or end the session build an OwnController
// instead. Qt Test takes the rows of a slot from the slot of the same name with "_data" added, and
// runs a row's checks up to the first one that fails.
class DispatchTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<Controller> controller;
    std::unique_ptr<Relmo> relmo;
    std::unique_ptr<SignalRecorder> recorder;

    QStringList dispatch(const std::vector<json> &messages) { return dispatchTo(*controller, *recorder, messages); }

private slots:
    void initTestCase()
    {
        // Two robots are needed: rob1 becomes index 0 and rob2 index 1, which the row "second
        // robot" and the kinematics case rely on. The first argument differs for each controller
        // in these tests: 40 here, 41 to 44 in the cases with their own.
        controller = std::make_unique<Controller>(controllerOptions(40, {"rob1", "rob2"}));
        relmo = std::make_unique<Relmo>();
        QVERIFY(connectAndLogin(*relmo, *controller));
        // The cache getters take no robot index, so the selection decides whose values they give.
        // Cases assume robot 0 and have to select it again if they change it.
        QCOMPARE(relmo->selectRobot(0), 0);
        QVERIFY(controller->waitForMessageTopic(std::chrono::milliseconds(kWaitMs)));
        recorder = std::make_unique<SignalRecorder>(relmo.get());
    }

    void cleanupTestCase()
    {
        // Reverse order of creation, for the same reason as in OwnController. Resetting an empty
        // pointer does nothing, so this also works when initTestCase stopped halfway.
        recorder.reset();
        relmo.reset();
        controller.reset();
    }

    void dispatchByCode_data()
    {
        // The messages travel as dumped JSON text, because a test column needs a type known to
        // Qt's metatype system; dispatchByCode parses them back into a list.
        QTest::addColumn<QByteArray>("messages");
        QTest::addColumn<QStringList>("expected");
        auto row = [](const char *name, const std::vector<json> &messages, const QStringList &expected) {
            QTest::newRow(name) << QByteArray::fromStdString(json(messages).dump()) << expected;
        };
        // The start shared by the rows for robot 0. The number after it is the level: DEBUG gives
        // 0, WARNING 1, ERROR 2, FATAL 3 and INFO 4.
        const QString rmr = QStringLiteral("robotMessageRecieved(0,rob1,");

        // Code 1 brings its own text, so the message signals carry "Body" without the "[code]"
        // prefix seen in the later rows. The second argument of popup is the level, here 1 for
        // WARNING.
        row("popup", {msg(1, {"Title", "Body", "2"}, "WARNING")},
            {"popup(0,1,Title,Body,2)", rmr + "1,1,Body)", "robotMessage(0,rob1,1,#1)"});
        // From here to the teach pendant row, a code gives at most its own signal: the pair
        // robotMessageRecieved and robotMessage does not come with it.
        row("popup dismiss", {msg(2, {"dialog"})}, {"popupDismiss(dialog)"});
        row("system halt", {msg(3, {"panel"})}, {"systemHalt(panel)"});
        row("modbus created", {msg(10, {"sig_b"})}, {"modbusSignalCreated(sig_b)"});
        row("modbus removed", {msg(11, {"sig_b"})}, {"modbusSignalRemoved(sig_b)"});
        // An empty list is a real result here: dispatchTo has seen the closing frame, so the
        // message was passed over to the dispatch and gave no signal on the real-time thread.
        row("modbus value", {msg(12, {"sig_b", "1"})}, {});
        row("runtime context", {msg(13, {"3", "12", "4", "note"})}, {"runtimeContextUpdated(3,12,4,note)"});
        // The second argument "x" is not a number. It is told as 0 and the message still goes out,
        // unlike the bad numbers of codes 30 and 30307 further down.
        row("interp context", {msg(14, {"2", "x", "5", "c"})}, {"interpContextUpdated(2,0,5,c)"});
        row("task deleted", {msg(16, {"7"})}, {"taskDeleted(7)"});
        row("pnio value", {msg(30, {"1", "1", "0", "5"})}, {});
        row("pnio off", {msg(31, {"false"})}, {});
        row("pnio device", {msg(32, {"dev-1"})}, {"pnioDeviceChanged(dev-1)"});
        row("pnio network", {msg(33, {"10.0.0.2", "255.255.255.0", "10.0.0.1"})},
            {"pnioNetworkChanged(10.0.0.2,255.255.255.0,10.0.0.1)"});
        // "Connected" gives true, and another word, such as "Lost" in the next row, gives false
        // rather than being ignored.
        row("icm", {msg(40, {"Connected"})}, {"icmStatusChanged(true)"});
        row("icm other", {msg(40, {"Lost"})}, {"icmStatusChanged(false)"});
        row("teach pendant", {msg(60080, {"true"})}, {"teachPendantEnabledChanged(true)"});
        const QString moved =
            "[30031] Large movement of the robot detected while it was powered off. The joints were moved while it "
            "was powered off, or the encoders do not function";
        // An ERROR without a popup: the code has a signal of its own, which comes before the
        // message pair and takes the popup's place. Compare code 30080 below, which has none and
        // does give a popup.
        row("joint moved", {msg(30031, {}, "ERROR")},
            {"jointMovedDuringPoweroff(0)", rmr + "2,30031," + moved + ")", "robotMessage(0,rob1,2,#30031)"});
        row("tool sensor", {msg(30419, {"ft-300"})},
            {"robotToolSensorChanged(0,ft-300)", rmr + "4,30419,[30419] Tool sensor type changed to ft-300)",
             "robotMessage(0,rob1,4,#30419)"});
        // With the argument missing, the signal still goes out with an empty name, and the text
        // keeps its unfilled "%1".
        row("tool sensor without name", {msg(30419, {})},
            {"robotToolSensorChanged(0,)", rmr + "4,30419,[30419] Tool sensor type changed to %1)",
             "robotMessage(0,rob1,4,#30419)"});
        row("tool sensor removed", {msg(30420, {})},
            {"robotToolSensorRemoved(0)", rmr + "4,30420,[30420] Tool sensor is removed.)",
             "robotMessage(0,rob1,4,#30420)"});
        row("tool sensor status", {msg(30432, {"true"})},
            {"robotToolSensorStatusChanged(0,true)", rmr + "4,30432,[30432] Tool sensor status changed to true)",
             "robotMessage(0,rob1,4,#30432)"});
        row("collision", {msg(30014, {"3"}, "FATAL")},
            {"robotCollisionOccurred(0,3)", rmr + "3,30014,[30014] Protective Stop: Collision detected by joint 3)",
             "robotMessage(0,rob1,3,#30014)"});
        // A missing joint number is told as 0, and level DEBUG changes nothing but the level
        // number in the message signal.
        row("collision without joint", {msg(30014, {}, "DEBUG")},
            {"robotCollisionOccurred(0,0)", rmr + "0,30014,[30014] Protective Stop: Collision detected by joint %1)",
             "robotMessage(0,rob1,0,#30014)"});
        row("program loaded", {msg(15, {"main.script"})},
            {"programLoaded(0,main.script)", rmr + "4,15,[15] program loaded: main.script)",
             "robotMessage(0,rob1,4,#15)"});
        // For a code without a signal of its own the level decides: ERROR and WARNING open a popup
        // ahead of the message pair, INFO does not. The popup takes the source as its title, the
        // full text as its body and 0 as its last argument.
        row("error popup", {msg(30080, {}, "ERROR")},
            {"popup(0,2,rob1,[30080] Robot cable not connected,0)", rmr + "2,30080,[30080] Robot cable not connected)",
             "robotMessage(0,rob1,2,#30080)"});
        row("warning popup", {msg(30080, {}, "WARNING")},
            {"popup(0,1,rob1,[30080] Robot cable not connected,0)", rmr + "1,30080,[30080] Robot cable not connected)",
             "robotMessage(0,rob1,1,#30080)"});
        row("info: no popup", {msg(30080, {}, "INFO")},
            {rmr + "4,30080,[30080] Robot cable not connected)", "robotMessage(0,rob1,4,#30080)"});
        // From here on the code's own signal follows the message pair, whereas the tool sensor,
        // collision and program rows send it first. The lists are compared in order, so swapping
        // the emissions fails a row.
        row("freedrive", {msg(30083, {"true"})},
            {rmr + "4,30083,[30083] Freedrive status changed to true)", "robotMessage(0,rob1,4,#30083)",
             "freedriveEnabled(0,true)"});
        row("operational mode", {msg(30027, {"OperationalModeType.Automatic"})},
            {rmr + "4,30027,[30027] Operational mode changed: OperationalModeType.Automatic)",
             "robotMessage(0,rob1,4,#30027)", "operationalModeChanged(0,1)"});
        // The mode is matched with its type prefix: "OperationalModeType.Automatic" gives 1, the
        // bare "Automatic" gives 0, and the signal is sent in both cases.
        row("operational mode unknown", {msg(30027, {"Automatic"})},
            {rmr + "4,30027,[30027] Operational mode changed: Automatic)", "robotMessage(0,rob1,4,#30027)",
             "operationalModeChanged(0,0)"});
        row("safety mode", {msg(30039, {"SafetyModeType.ProtectiveStop"})},
            {rmr + "4,30039,[30039] Safety mode changed: SafetyModeType.ProtectiveStop)",
             "robotMessage(0,rob1,4,#30039)", "safetyModeChanged(0,5)"});
        row("robot type", {msg(30200, {"zr7", "C1"})},
            {rmr + "4,30200,[30200] Robot type changed to 'zr7', and robot subtype changed to 'C1')",
             "robotMessage(0,rob1,4,#30200)", "robotTypeChanged(zr7,C1)"});
        // robotTypeChanged needs both arguments. With one, the message is still shown, with "%2"
        // left in its text, but the change is not signalled.
        row("robot type, one argument", {msg(30200, {"zr7"})},
            {rmr + "4,30200,[30200] Robot type changed to 'zr7', and robot subtype changed to '%2')",
             "robotMessage(0,rob1,4,#30200)"});
        row("link mode", {msg(30201, {"true"})},
            {rmr + "4,30201,[30201] Link mode changed to true)", "robotMessage(0,rob1,4,#30201)",
             "linkModeChanged(0,true)"});
        // Neither "true" nor "false", so the message is shown and no linkModeChanged follows.
        row("link mode other", {msg(30201, {"maybe"})},
            {rmr + "4,30201,[30201] Link mode changed to maybe)", "robotMessage(0,rob1,4,#30201)"});
        // The template is "%1(%2%)": 2 and 50 give "2(50%)". The percentage appears in the text
        // alone; the signal carries the level.
        row("slow down", {msg(30307, {"2", "50"})},
            {rmr + "4,30307,[30307] Slow down level changed to 2(50%))", "robotMessage(0,rob1,4,#30307)",
             "slowDownChanged(0,2)"});
        row("second robot", {msg(30083, {"false"}, "INFO", "rob2")},
            {"robotMessageRecieved(1,rob2,4,30083,[30083] Freedrive status changed to false)",
             "robotMessage(1,rob2,4,#30083)", "freedriveEnabled(1,false)"});
        // The source is not one of the two robots, yet taskDeleted goes out, as it carries no
        // robot index.
        row("unknown source", {msg(16, {"1"}, "INFO", "teach_pendant")}, {"taskDeleted(1)"});
        // A source of the form "name:line" marks a script message. It gives scriptError with the
        // line number and the filled text without its "[code]" prefix, and neither popup nor
        // message pair, although the level is ERROR.
        row("script line", {msg(30099, {"Fault"}, "ERROR", "main:12")},
            {"scriptError(12,Set Kinematics Compensate parameters failed because the robot safety mode is in Fault)"});
        row("script line not a number", {msg(30420, {}, "ERROR", "main:abc")},
            {"scriptError(0,Tool sensor is removed.)"});
        row("script message, then more", {msg(30420, {}, "ERROR", "main:3:x"), msg(16, {"4"})},
            {"scriptError(3,Tool sensor is removed.)", "taskDeleted(4)"});
        // Guards against filling the marks one after another. The first step would give '%2' and
        // '%2', and the second would turn both into C1, losing the type that was sent.
        row("argument holding a mark", {msg(30200, {"%2", "C1"})},
            {rmr + "4,30200,[30200] Robot type changed to '%2', and robot subtype changed to 'C1')",
             "robotMessage(0,rob1,4,#30200)", "robotTypeChanged(%2,C1)"});
    }

    void dispatchByCode()
    {
        QFETCH(QByteArray, messages);
        QFETCH(QStringList, expected);
        QCOMPARE(dispatch(json::parse(messages.toStdString()).get<std::vector<json>>()), expected);
        // The ICM status told is also what the getter answers.
        if (expected.contains(QStringLiteral("icmStatusChanged(true)"))) {
            QVERIFY(relmo->icmIsConnected());
        } else if (expected.contains(QStringLiteral("icmStatusChanged(false)"))) {
            QVERIFY(!relmo->icmIsConnected());
        }
    }

    // The arguments a code reads must be there; without them it emits nothing.
    void missingArguments_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("args");
        for (int code : {1, 2, 3, 10, 11, 13, 14, 16, 32, 33, 40, 60080}) {
            // Codes 1 and 33 read three arguments, 13 and 14 four, the others here one. Each row
            // sends one fewer: code 13 gets three, code 16 gets none. Codes that cope with missing
            // arguments, such as 30014, are left out of the list.
            const int needed = code == 1 || code == 33 ? 3 : code == 13 || code == 14 ? 4 : 1;
            QTest::addRow("%d", code) << code << needed - 1;
        }
    }

    void missingArguments()
    {
        QFETCH(int, code);
        QFETCH(int, args);
        // Each argument is the number "1", so a message is dropped for the count of its arguments
        // and not for a value that cannot be read.
        QCOMPARE(dispatch({msg(code, std::vector<std::string>(size_t(args), "1"))}), QStringList());
    }

    // An unlisted code is still shown; after its list the callback reports it.
    void unlistedCodes()
    {
        LogCapture log;
        const QString text = QStringLiteral("[99999] Unknown error(99999). args: {a, b}");
        // The second message shows that the unlisted code does not cut the list short:
        // freedriveEnabled still arrives. The unlisted code is handled like 30080, with a popup
        // for ERROR, and its arguments are listed in braces in the text.
        QCOMPARE(dispatch({msg(99999, {"a", "b"}, "ERROR"), msg(30083, {"true"})}),
                 (QStringList{"popup(0,2,rob1," + text + ",0)", "robotMessageRecieved(0,rob1,2,99999," + text + ")",
                              "robotMessage(0,rob1,2,#99999)",
                              "robotMessageRecieved(0,rob1,4,30083,[30083] Freedrive status changed to true)",
                              "robotMessage(0,rob1,4,#30083)", "freedriveEnabled(0,true)"}));
        // The report is written on another thread after the list is done, so the test waits for it
        // before counting. Exactly one is expected for the one unlisted code.
        QVERIFY(log.waitFor("RTDE user throw: Max error code"));
        QCOMPARE(log.count("RTDE user throw"), 1);
        // A message the SDK cannot read comes as code -1, which is unlisted too.
        log.clear();
        // The code is a string instead of a number, and there is no source or level either. The
        // message is shown with an empty source, robot index 0 and level 3.
        QCOMPARE(dispatch({json{{"code", "not a number"}}}),
                 (QStringList{"popup(0,3,,[-1] Unknown error(-1). args: {},0)",
                              "robotMessageRecieved(0,,3,-1,[-1] Unknown error(-1). args: {})",
                              "robotMessage(0,,3,#-1)"}));
        QVERIFY(log.waitFor("RTDE user throw: Max error code"));
    }

    // One number the dispatch cannot read costs only its own message.
    void badNumbersKeepTheRestOfTheList()
    {
        LogCapture log;
        // The three messages fail to different degrees. Code 30 with "x" is dropped whole, 30307
        // with "abc" keeps its text but sends no slowDownChanged, and 16 is untouched, which shows
        // that the list went on.
        QCOMPARE(dispatch({msg(30, {"x", "1", "0", "5"}), msg(30307, {"abc", "10"}), msg(16, {"9"})}),
                 (QStringList{"robotMessageRecieved(0,rob1,4,30307,[30307] Slow down level changed to abc(10%))",
                              "robotMessage(0,rob1,4,#30307)", "taskDeleted(9)"}));
        QVERIFY(log.count(QtWarningMsg, "PNIO value change with a bad number ignored") == 1);
        QVERIFY(log.count(QtWarningMsg, "Slow down level is not a number") == 1);
        // Both bad numbers are dealt with inside the dispatch as a single warning each; neither
        // ends up as an unknown error of the callback.
        QCOMPARE(log.count("RTDE unknown error"), 0);
    }

    // The mode rows write the cache and start its reads.
    void stateMessagesWriteTheCache()
    {
        auto state = relmo->getRealTimeState();
        // Duplicates are kept: zeta is created twice and removed once, so one zeta remains beside
        // alpha. The sig_b rows leave nothing behind, since one creates the name and the next
        // removes it.
        dispatch({msg(10, {"zeta"}), msg(10, {"alpha"}), msg(10, {"zeta"}), msg(11, {"zeta"})});
        QCOMPARE(state->getModbusSignalNames(), (std::vector<std::string>{"alpha", "zeta"}));
        // dispatch() returns after the closing frame's signal, so these writes are done and the
        // getters can be read without waiting. The slow-down message has no percentage, and its
        // level is stored all the same.
        dispatch({msg(30083, {"true"}), msg(30201, {"true"}), msg(30307, {"3"}), msg(30027, {"OperationalModeType.Automatic"})});
        QVERIFY(state->isFreedriveEnabled());
        QVERIFY(state->isLinkModeEnabled());
        QCOMPARE(state->getSlowDownLevel(), 3);
        QCOMPARE(int(state->getOperationalMode()), int(OperationalModeType::Automatic));

        // The new type's kinematics: the real ones are read with true.
        const json real = {{"a", {1.0, 2.0}}, {"d", {3.0}}, {"alpha", {0.5}}, {"theta", {0.0}}, {"beta", {0.0}}};
        // The nonzero values have the opposite sign of the real ones, so mixing up the two reads
        // would show in the comparisons below.
        const json theory = {{"a", {-1.0, -2.0}}, {"d", {-3.0}}, {"alpha", {-0.5}}, {"theta", {0.0}}, {"beta", {0.0}}};
        controller->setKinematics(true, real);
        controller->setKinematics(false, theory);
        const size_t before = controller->calls().size();
        // The message is for rob2 while robot 0 is selected: the type and its kinematics go to the
        // robot named as the source. The selection is changed afterwards, just to read them.
        dispatch({msg(30200, {"zr9", "D2"}, "INFO", "rob2")});
        relmo->selectRobot(1);
        QCOMPARE(state->getRobotType(), std::string("zr9"));
        QCOMPARE(state->getRobotSubType(), std::string("D2"));
        QCOMPARE(state->getRealDHParam(), real.get<kovo::zorv_sdk::DhParam>());
        QCOMPARE(state->getTheoryDHParam(), theory.get<kovo::zorv_sdk::DhParam>());
        auto calls = controller->calls();
        calls.erase(calls.begin(), calls.begin() + long(before));
        // The full list is compared, so an extra or repeated read fails too: the joint count, then
        // the two sets of kinematics. The snapshot is taken after selectRobot(1) and therefore
        // includes what that call asked for.
        QCOMPARE(calls, (std::vector<std::string>{"rob2.RobotConfig.getDof", "rob2.RobotConfig.getKinematicsParam",
                                                  "rob2.RobotConfig.getKinematicsParam",
                                                  "RegisterControl.getBool"}));
        // Back to rob1, which the cases after this one expect on the shared Relmo.
        relmo->selectRobot(0);
    }

    // Robot mode messages: Running re-reads gravity, PowerOn to Idle the
    // power-on information; without the RPC link the mode is NoController.
    void robotModeMessages()
    {
        // The controller's model gets the mode as well, because its state frames carry it. With
        // another mode there, a frame between the two dispatches could replace PowerOn in the
        // record, and Idle would no longer follow PowerOn.
        controller->setRobotMode(0, "PowerOn");
        size_t before = controller->calls().size();
        QCOMPARE(dispatch({msg(30045, {"RobotModeType.PowerOn"})}).last(), QStringLiteral("robotModeChanged(0,4)"));
        before = controller->calls().size();
        // PowerOn is 4 and Idle 5. last() is enough because the mode signal comes after the
        // message pair.
        QCOMPARE(dispatch({msg(30045, {"RobotModeType.Idle"})}).last(), QStringLiteral("robotModeChanged(0,5)"));
        auto calls = controller->calls();
        // Checked first because the indexing below has no bounds check. The power-on read starts
        // with getDof, and its 17th call, at before + 16, is getGravity.
        QVERIFY(calls.size() >= before + 17);
        QCOMPARE(QString::fromStdString(calls[before]), QStringLiteral("rob1.RobotConfig.getDof"));
        QCOMPARE(QString::fromStdString(calls[before + 16]), QStringLiteral("rob1.RobotConfig.getGravity"));

        before = controller->calls().size();
        QCOMPARE(dispatch({msg(30045, {"RobotModeType.Running"})}).last(), QStringLiteral("robotModeChanged(0,8)"));
        calls = controller->calls();
        QCOMPARE(QString::fromStdString(calls.at(before)), QStringLiteral("rob1.RobotConfig.getGravity"));

        // Without its type prefix the mode is unknown and told as -1, while an unknown operational
        // mode is told as 0.
        QCOMPARE(dispatch({msg(30045, {"Running"})}).last(), QStringLiteral("robotModeChanged(0,-1)"));

        // Idle after any mode but PowerOn reads nothing (one list: no frame
        // comes between its messages).
        before = controller->calls().size();
        // The model still says PowerOn. A state frame between two separate pushes could put that
        // back into the record, and Idle would then start the power-on read this case rules out.
        QCOMPARE(dispatch({msg(30045, {"RobotModeType.PowerOff"}), msg(30045, {"RobotModeType.Idle"})}).last(),
                 QStringLiteral("robotModeChanged(0,5)"));
        calls = controller->calls();
        QCOMPARE(std::vector<std::string>(calls.begin() + long(before), calls.end()), std::vector<std::string>());
    }

    // A robot leaving Disconnected starts the login read; when the
    // controller answers it with an error, the message still stores and
    // signals its mode, and the messages behind it in the list still come.
    void failedLoginReadKeepsTheList()
    {
        auto options = controllerOptions(41);
        // The robot has to start in Disconnected, so that the PowerOff message is the one that
        // leaves it and starts the read.
        options.initialMode = "Disconnected";
        OwnController own(options);
        QVERIFY(own.ok);
        LogCapture log;
        // Set up after the login, so that the login's own calls cannot use up the single error
        // reply. The position in the call list is noted next, to find the first call the message
        // causes.
        own.controller.rpc().once("RuntimeMachine.getStatus", RpcReply::withError(-32000, "busy"));
        const size_t before = own.controller.calls().size();
        // OwnController::dispatch leaves out the message pairs, so what remains is one signal per
        // message: mode 3 for PowerOff, the popup with level 4 for INFO, and safety mode 5.
        QCOMPARE(own.dispatch({msg(30045, {"RobotModeType.PowerOff"}), msg(1, {"Title", "Body", "0"}),
                               msg(30039, {"SafetyModeType.ProtectiveStop"})}),
                 (QStringList{"robotModeChanged(0,3)", "popup(0,4,Title,Body,0)", "safetyModeChanged(0,5)"}));
        QCOMPARE(own.controller.calls().at(before), std::string("RuntimeMachine.getStatus"));
        QCOMPARE(log.count(QtWarningMsg, "Read robot information FAILED:"), 1);
        QVERIFY2(log.dump().contains("busy"), qPrintable(log.dump()));
        // The record took the message's mode: the next frame, still showing
        // the model's Disconnected, changes it back.
        QVERIFY(waitUntil([&] {
            // The thread tells the two sources of this signal apart: the message's own came on the
            // real-time thread, while a change found by the state cache is forwarded on the test
            // thread.
            const Emission e = own.recorder.last("robotModeChanged");
            return e.thread == QThread::currentThreadId() &&
                   e.args == QVariantList{0, QVariant::fromValue(RobotModeType::Disconnected)};
        }));
    }

    // Once the lost RPC link was reported, the messages that still come on
    // the real-time link act on nothing: no signal, no record, no flag, no
    // table, no loader. Each comes in a frame of its own. The track record,
    // called every frame of the state topic that follows the messages'
    // frames, shows when they were handled.
    void messagesAfterTheLostLinkWasReported()
    {
        OwnController own(controllerOptions(42));
        QVERIFY(own.ok);
        QCOMPARE(own.relmo.selectRobot(0), 0);
        auto state = own.relmo.getRealTimeState();
        // Atomic because the callback counts on another thread than the one that reads it here.
        std::atomic<int> frames{0};
        state->startTrackRecord([&frames](const std::vector<double> &, const std::vector<double> &) { ++frames; },
                                0.02);
        own.controller.drop(Controller::Channel::Rpc);
        QVERIFY(own.recorder.waitFor("disconnected"));
        // Clears the signals of the login and of the lost link itself, so that whatever is
        // recorded from here on comes from the messages pushed below.
        own.recorder.clear();
        LogCapture log;
        for (const json &message :
             {msg(30432, {"true"}), msg(40, {"Connected"}), msg(31, {"true"}), msg(30, {"1", "1", "0", "5"}),
              msg(30083, {"true"}), msg(10, {"sig"})}) {
            QVERIFY(own.controller.pushRobotMessages(json::array({message})));
        }
        QVERIFY(own.controller.pushRobotMessages(
            json::array({msg(30045, {"RobotModeType.Idle"}), msg(30039, {"SafetyModeType.Normal"}),
                         msg(1, {"Title", "Body", "0"})})));
        // Read after the last push. With seen at 10 the wait ends at 13, so a frame already under
        // way at the time of the push is not enough to end it.
        const int seen = frames;
        QVERIFY(waitUntil([&] { return frames > seen + 2; }));
        // Delivers signals still queued for the test thread; without it the recorder could be
        // empty merely because they had not arrived yet.
        QCoreApplication::processEvents();
        QCOMPARE(own.recorder.names(), QStringList());
        QCOMPARE(int(state->getRobotModeType()), int(RobotModeType::NoController));
        QCOMPARE(int(state->getSafetyModeType()), int(SafetyModeType::Undefined));
        QVERIFY(!state->isFreedriveEnabled());
        QVERIFY(state->getModbusSignalNames().empty());
        QVERIFY(!own.relmo.icmIsConnected());
        QVERIFY(own.relmo.getPnAddressData().empty());
        QCOMPARE(log.count("pn_server connected changed"), 0);
        QCOMPARE(log.count("Exit the ready pn address table"), 0);
    }

    // A receiver that disconnects halfway through a list ends the session:
    // the rest of the list acts on nothing, nor does the rest of the message
    // whose signal it received (code 10 adds its name after the signal).
    // The polling thread pauses once it is back from the list.
    void disconnectionByAReceiverEndsTheList_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("received");
        QTest::newRow("between messages") << 43 << 16 << "taskDeleted";
        QTest::newRow("within a message") << 44 << 10 << "modbusSignalCreated";
    }

    void disconnectionByAReceiverEndsTheList()
    {
        QFETCH(int, n);
        QFETCH(int, code);
        QFETCH(QString, received);
        OwnController own(controllerOptions(n));
        QVERIFY(own.ok);
        QCOMPARE(own.relmo.selectRobot(0), 0);
        auto state = own.relmo.getRealTimeState();
        LogCapture log;
        // Set before the push, since the handler has to be in place when the first message
        // arrives. It runs as part of the emission, so the session ends while the list is still
        // being worked through.
        own.recorder.onEmission = [&own, received](const Emission &e) {
            if (e.name == received) {
                own.relmo.disconnectFromServer();
            }
        };
        // The messages after the first leave traces that the checks below look for: the ICM
        // status, the PNIO flag and table, the freedrive flag, a signal name, and signals such as
        // popupDismiss.
        QVERIFY(own.controller.pushRobotMessages(
            json::array({msg(code, {"1"}), msg(40, {"Connected"}), msg(31, {"true"}), msg(30, {"1", "1", "0", "5"}),
                         msg(30432, {"true"}), msg(30083, {"true"}), msg(10, {"sig"}), msg(2, {"dialog"})})));
        // A closing frame cannot mark the end here, because the session is over and nothing would
        // be emitted for it. The polling thread's log line serves instead.
        QVERIFY(log.waitFor("Pause RTDE polling..."));
        QCoreApplication::processEvents();
        const QStringList names = own.recorder.names();
        // indexOf() finds the first "disconnected". If that is also the last entry, the signal
        // came once and nothing was emitted after it.
        QVERIFY2(names.indexOf(QStringLiteral("disconnected")) == names.size() - 1, qPrintable(names.join(',')));
        QVERIFY(!state->isFreedriveEnabled());
        // For the row with code 10 this also covers the message that was being handled: its own
        // name "1" must not be added once its signal has ended the session.
        QVERIFY(state->getModbusSignalNames().empty());
        QVERIFY(!own.relmo.icmIsConnected());
        QVERIFY(own.relmo.getPnAddressData().empty());
        QCOMPARE(log.count("pn_server connected changed"), 0);
    }
};

// A QCoreApplication is enough, as the cases need an event loop for queued signals but open no
// window.
QTEST_GUILESS_MAIN(DispatchTest)
#include "dispatch_test.moc"
