// Where the interface objects come from, what they share and how long they
// live: getters, copies, and objects handed out before a second login.

#include "facade_fixture.h"
#include "proxies/axis_interface_impl.h"
#include "proxies/robot_interface_impl.h"
#include "proxies/trace_impl.h"

namespace facade_test {
namespace {

using namespace kovo::common_interface;
using namespace kovo::jsonrpc_client;
using fake_controller::RpcReply;

using InterfaceObjects = ControllerTest;

// Comparing shared pointers compares addresses, so equality here means one and the same object,
// not two objects with equal content.
TEST_F(InterfaceObjects, GettersHandOutTheSameObjects)
{
    EXPECT_EQ(client_.getRobotNames(), (std::vector<std::string>{"rob1", "rob2"}));
    EXPECT_EQ(client_.getAxisNames(), (std::vector<std::string>{"axis1"}));

    // Two null pointers are equal too, so the equality on the next line would prove little without
    // this check.
    EXPECT_NE(client_.getMath(), nullptr);
    EXPECT_EQ(client_.getMath(), client_.getMath());
    EXPECT_EQ(client_.getSocket(), client_.getSocket());
    EXPECT_EQ(client_.getSerial(), client_.getSerial());
    EXPECT_EQ(client_.getSystemInfo(), client_.getSystemInfo());
    EXPECT_EQ(client_.getRuntimeMachine(), client_.getRuntimeMachine());
    EXPECT_EQ(client_.getRegisterControl(), client_.getRegisterControl());
    EXPECT_EQ(client_.getGripperInterface(), client_.getGripperInterface());

    auto robot = client_.getRobotInterface("rob1");
    // An assertion, because the pointer is dereferenced from here on and a null one would end the
    // whole run.
    ASSERT_NE(robot, nullptr);
    EXPECT_EQ(robot, client_.getRobotInterface("rob1"));
    EXPECT_NE(robot, client_.getRobotInterface("rob2"));
    EXPECT_NE(robot->getRobotConfig(), nullptr);
    EXPECT_EQ(robot->getRobotConfig(), robot->getRobotConfig());
    EXPECT_EQ(robot->getMotionControl(), robot->getMotionControl());
    EXPECT_EQ(robot->getForceControl(), robot->getForceControl());
    EXPECT_EQ(robot->getIoControl(), robot->getIoControl());
    EXPECT_EQ(robot->getRobotAlgorithm(), robot->getRobotAlgorithm());
    EXPECT_EQ(robot->getRobotManage(), robot->getRobotManage());
    EXPECT_EQ(robot->getRobotState(), robot->getRobotState());
    EXPECT_NE(robot->getSyncMove(), nullptr);
    EXPECT_NE(robot->getTrace(), nullptr);

    // By name: robots first, then axes.
    EXPECT_EQ(client_.getSyncMove("rob1"), robot->getSyncMove());
    EXPECT_EQ(client_.getTrace("rob1"), robot->getTrace());
    auto axis = client_.getAxisInterface("axis1");
    ASSERT_NE(axis, nullptr);
    // The cast is unchecked and relies on the client building its axis objects as AxisInterface1.
    // The result is a plain pointer that keeps nothing alive, so `axis` has to stay in scope while
    // it is used.
    AxisInterfaceImpl *axisRecord = std::static_pointer_cast<AxisInterface1>(axis)->getImpl();
    EXPECT_EQ(client_.getSyncMove("axis1"), axisRecord->getSyncMove());
    EXPECT_EQ(client_.getTrace("axis1"), axisRecord->getTrace());
    // An unknown name answers with null and does not throw, so callers have to test the pointer.
    EXPECT_EQ(client_.getSyncMove("nobody"), nullptr);
    EXPECT_EQ(client_.getTrace("nobody"), nullptr);
    EXPECT_EQ(client_.getAxisInterface("nobody"), nullptr);
}

TEST_F(InterfaceObjects, ObjectsOutliveTheirRobotInterface)
{
    service_.on("rob1.Trace.alarm", RpcReply::withResult(4));
    // The robot pointer is a temporary that is gone after this statement; just the Trace is kept.
    std::shared_ptr<Trace> trace = client_.getRobotInterface("rob1")->getTrace();
    // A weak pointer watches the robot object without extending its life, which is what makes the
    // check after logout meaningful.
    std::weak_ptr<RobotInterface> robot = client_.getRobotInterface("rob1");

    ASSERT_EQ(client_.logout(), 0);  // the client drops its robot objects
    // Expiry shows two things: the client released the robot, and the Trace still held does not
    // keep it alive.
    EXPECT_TRUE(robot.expired());
    EXPECT_EQ(client_.getRobotNames(), std::vector<std::string>{});
    ASSERT_EQ(client_.login("user", "secret"), 0);
    // The answer 4 differs from the mock value 0, so it must have come from the controller.
    EXPECT_EQ(trace->alarm(TraceLevel::INFO, 0, {}), 4);
    EXPECT_EQ(lastRequest()["method"], "rob1.Trace.alarm");
}

TEST_F(InterfaceObjects, CopiesShareTheRecordAndFreeNothing)
{
    service_.on("rob1.Trace.alarm", RpcReply::withResult(6));
    auto trace = client_.getRobotInterface("rob1")->getTrace();
    {
        Trace copy(*trace);
        EXPECT_EQ(copy.alarm(TraceLevel::INFO, 0, {}), 6);
        // This one starts default-built, so it can reach the record only through the assignment.
        Trace assigned;
        assigned = copy;
        EXPECT_EQ(assigned.alarm(TraceLevel::INFO, 0, {}), 6);
    }
    // The copies are gone; the original still owns a working record.
    EXPECT_EQ(trace->alarm(TraceLevel::INFO, 0, {}), 6);

    RobotInterface robotCopy(*client_.getRobotInterface("rob2"));
    // The copy was made from a temporary pointer and still hands out the very Trace object that
    // the client's own rob2 does.
    EXPECT_EQ(robotCopy.getTrace(), client_.getRobotInterface("rob2")->getTrace());
}

TEST_F(InterfaceObjects, ObjectsFromBeforeASecondLoginKeepWorking)
{
    service_.on("rob1.Trace.alarm", RpcReply::withResult(1));
    auto before = client_.getRobotInterface("rob1");
    auto axisTraceBefore = client_.getTrace("axis1");

    // A second login with no logout between. The old objects are held by local pointers
    // throughout, so their addresses cannot be reused and the inequalities below are reliable.
    ASSERT_EQ(client_.login("user", "secret"), 0);
    auto after = client_.getRobotInterface("rob1");
    EXPECT_NE(after, before);
    EXPECT_NE(after->getTrace(), before->getTrace());
    EXPECT_NE(client_.getTrace("axis1"), axisTraceBefore);

    // An object from before the login still sends through the client and under the same remote
    // name; replacing it in the client does not cut it off.
    EXPECT_EQ(before->getTrace()->alarm(TraceLevel::INFO, 0, {}), 1);
    EXPECT_EQ(lastRequest()["method"], "rob1.Trace.alarm");
    service_.on("axis1.Trace.alarm", RpcReply::withResult(2));
    EXPECT_EQ(axisTraceBefore->alarm(TraceLevel::INFO, 0, {}), 2);
    EXPECT_EQ(lastRequest()["method"], "axis1.Trace.alarm");
}

TEST(InterfaceRecords, RobotRecordsShareTheirNameAndMockFlag)
{
    // A mock robot answers from every area object without a client.
    RobotInterface1 robot("robot1", nullptr, true);
    EXPECT_EQ(robot.getTrace()->alarm(TraceLevel::INFO, 0, {}), 0);

    // Not a mock and without a client, yet usable here: building a method name and handing out the
    // SyncMove object make no remote call.
    AxisInterface1 axis("axis9", nullptr, false);
    EXPECT_EQ(axis.getImpl()->methodName("poweronExtAxis"), "axis9.AxisInterface.poweronExtAxis");
    EXPECT_EQ(axis.getImpl()->getSyncMove(), axis.getImpl()->getSyncMove());
}

// A client record made in mock mode answers everything without its link.
class NoLink : public IClientConnector
{
public:
    // Throws on use, so a mock record that did reach its link could not go on to give the expected
    // answer.
    std::string Send(const std::string &) override { throw std::runtime_error("no link"); }
};

TEST(InterfaceRecords, MockClientRecordAnswersWithoutItsLink)
{
    ZorvApiImpl record(std::make_shared<NoLink>(), true);
    EXPECT_EQ(record.getSystemInfo()->getControlSoftwareFullVersion(), "\"str\"");

    // One mock axis, "axis1", whatever the name asked for.
    auto axis = record.getAxisInterface("any");
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(record.getAxisInterface("other"), axis);
    AxisInterfaceImpl *axisRecord = std::static_pointer_cast<AxisInterface1>(axis)->getImpl();
    // The remote name is built from "axis1", not from the "any" that was asked for.
    EXPECT_EQ(axisRecord->methodName("getAxisModeType"), "axis1.AxisInterface.getAxisModeType");
    EXPECT_EQ(axisRecord->getTrace()->alarm(TraceLevel::FATAL, 1, {}), 0);
}

// Objects held past their record call nothing: they fail as on a closed link.
TEST(InterfaceRecords, ObjectsHeldPastTheirRecordFailAsNotConnected)
{
    // Declared outside the block so that it outlives the record, which is destroyed at the closing
    // brace.
    std::shared_ptr<SystemInfo> info;
    {
        ZorvApiImpl record(std::make_shared<NoLink>(), false);
        info = record.getSystemInfo();
    }
    // Caught by hand because both the code and the text are compared. The link would have thrown
    // "no link", so the different text shows that the call stopped before reaching it.
    try {
        info->getControlSoftwareVersionCode();
        ADD_FAILURE() << "the call did not fail";
    } catch (const ZorvException &e) {
        EXPECT_EQ(e.code(), -1);
        EXPECT_STREQ(e.what(), "RPC client has not connected");
    }
}

}  // namespace
}  // namespace facade_test
