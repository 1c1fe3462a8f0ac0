// The offline track (track files, the path buffer "rec"), streaming of joint
// positions, move groups and the compatibility operations.

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "legacy_fixture.h"

namespace {

using namespace legacy_test;

// Converts a JSON array to doubles, so a test can compare it exactly with an expected vector.
std::vector<double> doubles(const json &value)
{
    return value.get<std::vector<double>>();
}

// A file of its own, removed at the end.
class TrackFile
{
public:
    // The process id keeps test programs that run at the same time apart, and the counter keeps
    // files of one process apart, so a test may hold several TrackFile objects at once.
    explicit TrackFile(const std::string &text)
        : path_("/tmp/zorv_legacy_track_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++) + ".txt")
    {
        // The stream is a temporary that ends with this statement. The text is therefore flushed
        // and the file closed before the service opens it. An empty text still creates a file,
        // which the test of the empty track needs.
        std::ofstream(path_) << text;
    }
    ~TrackFile() { std::remove(path_.c_str()); }
    // The pointer belongs to this object, so keep the object alive for as long as the path is in
    // use.
    const char *path() const { return path_.c_str(); }

private:
    static int &counter()
    {
        static int n = 0;
        return n;
    }
    std::string path_;
};

// Each test here starts logged in, since the service calls below talk to the controller.
class LegacyOfflineTest : public LegacyTest
{
protected:
    void SetUp() override
    {
        LegacyTest::SetUp();
        login();
    }

    // The joint angles of the offline track, as the start-up sends them.
    std::vector<std::vector<double>> sentTrack()
    {
        // Joins the waypoints of all append requests so far, in sending order, and hides how they
        // were split into requests. The recorded calls add up over a test, so after two start-ups
        // the result holds both tracks.
        std::vector<std::vector<double>> out;
        for (const auto &call : calls("MotionControl.pathBufferAppend"))
            for (const auto &q : call.at("waypoints"))
                out.push_back(q.get<std::vector<double>>());
        return out;
    }
};

TEST_F(LegacyOfflineTest, TrackFileLines)
{
    // Each line must give exactly one waypoint. After a number, blanks are skipped and one
    // character is taken as the separator, whatever it is. Missing values become 0, values past
    // the sixth are dropped, and text that is no number ends the line: "1,x,3" gives 1 and five
    // zeros, without the 3.
    const struct
    {
        const char *line;
        std::vector<double> q;
    } rows[] = {
        {"0.1,0.2,0.3,0.4,0.5,0.6", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}},
        {"1,2,3", {1, 2, 3, 0, 0, 0}},
        {"1 2 3", {1, 3, 0, 0, 0, 0}},  // the separator after 1 is the digit 2
        {" -1.5e-1 ; +2.  ;3", {-0.15, 2, 3, 0, 0, 0}},
        {"1,2,3,4,5,6,7,8", {1, 2, 3, 4, 5, 6}},
        {"1,x,3", {1, 0, 0, 0, 0, 0}},
        {"abc", {0, 0, 0, 0, 0, 0}},
        {"", {0, 0, 0, 0, 0, 0}},
        {"4;5\r", {4, 5, 0, 0, 0, 0}},
    };
    std::string text;
    // All rows go into one file, so row i must come back as waypoint i. The newline after the last
    // row must not add a waypoint.
    for (const auto &row : rows)
        text += std::string(row.line) + "\n";
    TrackFile file(text);
    // Loading only fills the track inside the service; the start-up below is what sends it.
    EXPECT_EQ(service.robotServiceOfflineTrackWaypointAppend(file.path()), 0);
    EXPECT_EQ(service.robotServiceOfflineTrackMoveStartup(false), 0);
    const auto sent = sentTrack();
    // This has to stop the test on a mismatch, because the loop uses the index of a sent waypoint
    // to read the table.
    ASSERT_EQ(sent.size(), std::size(rows));
    for (size_t i = 0; i < sent.size(); ++i)
        expectNear(sent[i], rows[i].q, 1e-15);
}

TEST_F(LegacyOfflineTest, TrackFilesThatAreMissingEmptyOrLong)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(service.robotServiceOfflineTrackWaypointAppend("/nonexistent/track.txt"), 10002);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sdk log: file not exist.\n");
    // A file without lines has a result of its own, 10001, apart from the 10002 for a missing one.
    // Neither failed load may leave points behind, since exactly 4500 are expected below.
    TrackFile empty("");
    EXPECT_EQ(service.robotServiceOfflineTrackWaypointAppend(empty.path()), 10001);

    std::string text;
    // The first joint carries the line number, so a lost, doubled or moved line shows in the
    // values.
    for (int i = 0; i < 4500; ++i)
        text += std::to_string(i) + ",0,0,0,0,0\n";
    TrackFile longFile(text);
    EXPECT_EQ(service.robotServiceOfflineTrackWaypointAppend(longFile.path()), 0);
    EXPECT_EQ(service.robotServiceOfflineTrackMoveStartup(false), 0);
    const json alloc = calls("MotionControl.pathBufferAlloc").back();
    EXPECT_EQ(alloc.at("size"), 4500);
    const auto sent = sentTrack();
    ASSERT_EQ(sent.size(), 4500u);
    EXPECT_EQ(sent[4499][0], 4499.0);  // in file order
}

TEST_F(LegacyOfflineTest, StartupSendsThePathBufferAndPlaysIt)
{
    std::vector<wayPoint_S> points(25);
    // The first joint numbers the points from 0 to 24, to show their order after the split into
    // requests.
    for (int i = 0; i < 25; ++i)
        points[i].jointAngles[0] = i;
    EXPECT_EQ(service.robotServiceOfflineTrackWaypointAppend(points), 0);
    // This answer is used up by one query, so the start-up has to ask again. One line is printed
    // for it.
    controller->rpc().once(method("MotionControl.pathBufferValid"), RpcReply::withResult(false));
    testing::internal::CaptureStdout();
    EXPECT_EQ(service.robotServiceOfflineTrackMoveStartup(true), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "pathBufferValid \n");

    const json alloc = calls("MotionControl.pathBufferAlloc").at(0);
    EXPECT_EQ(alloc.at("name"), "rec");
    EXPECT_EQ(alloc.at("type"), 2);
    EXPECT_EQ(alloc.at("size"), 25);
    const auto appends = calls("MotionControl.pathBufferAppend");
    // The 25 points go out in batches of 10, 10 and 5. The last point is entry 4 of the third
    // batch: 2 * 10 + 4 = 24.
    ASSERT_EQ(appends.size(), 3u);
    EXPECT_EQ(appends[0].at("waypoints").size(), 10u);
    EXPECT_EQ(appends[1].at("waypoints").size(), 10u);
    EXPECT_EQ(appends[2].at("waypoints").size(), 5u);
    EXPECT_EQ(appends[2].at("waypoints")[4][0], 24.0);
    const json eval = calls("MotionControl.pathBufferEval").at(0);
    EXPECT_TRUE(eval.at("a").empty());
    EXPECT_TRUE(eval.at("v").empty());
    EXPECT_EQ(eval.at("t"), 0.005);
    EXPECT_EQ(calls("MotionControl.movePathBuffer").at(0).at("name"), "rec");
    const auto order = controller->methods();
    // Playing must come last, after the buffer has been filled, evaluated and found valid.
    EXPECT_EQ(order.back(), method("MotionControl.movePathBuffer"));

    // The track stays: a second start-up sends it again. Clearing frees it.
    EXPECT_EQ(service.robotServiceOfflineTrackMoveStartup(false), 0);
    EXPECT_EQ(calls("MotionControl.pathBufferAlloc").at(1).at("size"), 25);
    EXPECT_EQ(service.robotServiceOfflineTrackWaypointClear(), 0);
    EXPECT_EQ(calls("MotionControl.pathBufferFree").at(0).at("name"), "rec");
    // A start-up with a cleared track is no error: it allocates a buffer of size 0 and returns 0.
    EXPECT_EQ(service.robotServiceOfflineTrackMoveStartup(false), 0);
    EXPECT_EQ(calls("MotionControl.pathBufferAlloc").at(2).at("size"), 0);
}

TEST_F(LegacyOfflineTest, StartupGivesUpOnABufferThatNeverBecomesValid)
{
    // Unlike once(), on() keeps answering, so each query of this test gets false.
    controller->rpc().on(method("MotionControl.pathBufferValid"), RpcReply::withResult(false));
    testing::internal::CaptureStdout();
    EXPECT_EQ(service.robotServiceOfflineTrackMoveStartup(false), 10007);
    // Only the presence of the line is tested, as the number of queries before giving up is not
    // fixed here.
    EXPECT_NE(testing::internal::GetCapturedStdout().find("pathBufferValid \n"), std::string::npos);
    EXPECT_TRUE(calls("MotionControl.movePathBuffer").empty());
    // The track's lock was let go.
    EXPECT_EQ(service.robotServiceOfflineTrackWaypointAppend(std::vector<wayPoint_S>(1)), 0);

    // The buffer would still never become valid, so 10008 instead of 10007 shows that the start-up
    // ends at the failed allocation.
    controller->rpc().once(method("MotionControl.pathBufferAlloc"), RpcReply::withError(-32000, "x"));
    EXPECT_EQ(service.robotServiceOfflineTrackMoveStartup(false), 10008);
}

TEST_F(LegacyOfflineTest, StreamingJointPositions)
{
    const double q[6] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    EXPECT_EQ(service.robotServiceSetRobotPosData2Canbus(q), 0);
    const json servo = calls("MotionControl.servoJoint").at(0);
    EXPECT_EQ(doubles(servo.at("q")), vec(q));
    EXPECT_EQ(servo.at("a"), 0.2);
    EXPECT_EQ(servo.at("v"), 0.2);
    EXPECT_EQ(servo.at("t"), 0.0);
    EXPECT_EQ(servo.at("lookahead_time"), 0.0);
    EXPECT_EQ(servo.at("gain"), 0.0);
    // The cast picks the pointer overload. A null pointer gives -1 and sends nothing, which the
    // count of 5 below confirms: two single positions and three points.
    EXPECT_EQ(service.robotServiceSetRobotPosData2Canbus(static_cast<const double *>(nullptr)), -1);
    controller->rpc().once(method("MotionControl.servoJoint"), RpcReply::withResult(6));
    EXPECT_EQ(service.robotServiceSetRobotPosData2Canbus(q), 6);

    std::vector<wayPoint_S> points(3);
    EXPECT_EQ(service.robotServiceSetRobotPosData2Canbus(points), 0);
    EXPECT_EQ(calls("MotionControl.servoJoint").size(), 5u);
    // The queued answers are used in order: the first point succeeds, the second gets -2, and the
    // third is never sent. The count goes from 5 to 7.
    controller->rpc().once(method("MotionControl.servoJoint"), RpcReply::withResult(0));
    controller->rpc().once(method("MotionControl.servoJoint"), RpcReply::withResult(-2));
    EXPECT_EQ(service.robotServiceSetRobotPosData2Canbus(points), -2);
    EXPECT_EQ(calls("MotionControl.servoJoint").size(), 7u);

    EXPECT_EQ(service.robotServiceLeaveTcp2CanbusMode(), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(service.robotServiceSetRobotPosData2Canbus(points), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Leave Tcp2Canbus Mode!\n");
    EXPECT_EQ(calls("MotionControl.servoJoint").size(), 8u);  // only the first
    EXPECT_EQ(service.robotServiceSetRobotPosData2Canbus(q), 0);  // the one-position form ignores the mode
    EXPECT_EQ(service.robotServiceEnterTcp2CanbusMode(), 0);
    EXPECT_EQ(service.robotServiceSetRobotPosData2Canbus(points), 0);
    // After the 8 above come one single position and, with the mode entered again, all three
    // points: 8 + 1 + 3 = 12.
    EXPECT_EQ(calls("MotionControl.servoJoint").size(), 12u);
}

TEST_F(LegacyOfflineTest, MoveGroups)
{
    EXPECT_EQ(service.setEndOfMoveGroup(), 0);
    EXPECT_EQ(calls("MotionControl.setEndPath").size(), 1u);
    // An error reply comes out of this call as an exception, not as a result code like 10008.
    controller->rpc().once(method("MotionControl.setEndPath"), RpcReply::withError(-32000, "x"));
    EXPECT_THROW(service.setEndOfMoveGroup(), kovo::common_interface::ZorvException);

    // Main pointer -1: done after one pause.
    EXPECT_EQ(service.waitMoveGroupFinished(), 0);
    // RuntimeMachine methods are recorded under their bare names, while the others here go through
    // method().
    EXPECT_EQ(controller->calls("RuntimeMachine.getMainPtr").size(), 1u);
    EXPECT_EQ(controller->calls("RuntimeMachine.getAdvancePtr").at(0).at("tid"), -1);

    // The advance pointer stays at 5 and the main pointer reads 3, 4, 5. The wait ends once they
    // meet, after three more readings: 1 + 3 = 4.
    controller->rpc().on("RuntimeMachine.getAdvancePtr", RpcReply::withResult(5));
    for (int p : {3, 4, 5})
        controller->rpc().once("RuntimeMachine.getMainPtr", RpcReply::withResult(p));
    EXPECT_EQ(service.waitMoveGroupFinished(), 0);
    EXPECT_EQ(controller->calls("RuntimeMachine.getMainPtr").size(), 4u);

    // A main pointer that never arrives is given up after the bound.
    controller->rpc().on("RuntimeMachine.getMainPtr", RpcReply::withResult(2));
    EXPECT_EQ(service.waitMoveGroupFinished(), 10007);
}

TEST_F(LegacyOfflineTest, CompatibilityOperations)
{
    // None of the four operations may send a request, so the count must be the same at the end.
    const size_t before = controller->methods().size();
    EXPECT_EQ(service.robotSetReducePara(1.0, nullptr, 3), 0);
    EXPECT_EQ(service.startMoveGroup(MoveModeNone, true, 2), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(service.startupOfflineExcitTrajService("x", RobotDynIdentifyTrajNone, 1, true), 30000);
    // The 7 is there to show that the call leaves the caller's vector alone.
    std::vector<int> results{7};
    EXPECT_EQ(service.getDynIdentifyResultsService(results), 30000);
    // The text is compared byte by byte, so this file and the SDK source must keep the same
    // encoding.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "startupOfflineExcitTrajService接口尚未实现！\ngetDynIdentifyResultsService接口尚未实现！\n");
    EXPECT_EQ(results, std::vector<int>{7});
    EXPECT_EQ(controller->methods().size(), before);
}

}  // namespace
