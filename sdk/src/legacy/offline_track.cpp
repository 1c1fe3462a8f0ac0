// The offline track (a path buffer of joint positions), streaming of joint
// positions, move groups, and the motion operations kept for compatibility.

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <thread>

#include "legacy/service_impl.h"

using namespace zorv_robot_namespace;
using namespace kovo::legacy;

namespace {

// Keeps a list of waypoints in the interface, filled from memory or from a text file, and plays it
// through a named path buffer on the controller. Appending touches just the local list; starting
// the track copies the list to the controller in small batches, has the buffer evaluated, waits
// until it is valid and then moves along it. offlineTrackMutex guards the list, and the start
// holds it to the end, its wait included. The remaining functions send joint positions straight to
// servoJoint, wait for queued moves or answer compatibility calls.
const std::string kPathBuffer = "rec";
constexpr int kPathBufferType = 2;
// Lines of a file are parsed into groups of this size before they join the track: 4500 lines go in
// as 2000, 2000 and 500.
constexpr size_t kFileBatch = 2000;
// Points per append request to the controller: a track of 25 points goes out as 10, 10 and 5.
constexpr size_t kAppendBatch = 10;

// Length of the decimal number at the start of text (optional sign, digits,
// optional point and exponent); 0 when there is none.
size_t numberLength(const char *text)
{
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-')
        ++i;
    // Digits on both sides of the point are counted together, so ".5" and "5." both give a length
    // of 2, while "-" and "." give 0.
    size_t digits = 0;
    // isdigit is undefined for negative values other than EOF, which a plain char can hold for
    // bytes above 127, hence the cast.
    while (std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (text[i] == '.') {
        ++i;
        while (std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // An exponent counts when at least one digit follows it: "-1.5e3," gives 6, but "2e," gives 1
    // and leaves the e unread.
    if (text[i] == 'e' || text[i] == 'E') {
        size_t j = i + 1;
        if (text[j] == '+' || text[j] == '-')
            ++j;
        if (std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            i = j;
        }
    }
    return i;
}

void skipSpace(const char *&p)
{
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
}

// One line of a track file: up to six numbers, each but the last followed
// by one separator character.
wayPoint_S parseLine(const std::string &line)
{
    // Value-initialised, so joints that the line does not supply stay 0: "0.1, -0.2,x" gives 0.1,
    // -0.2 and four zeros, and an empty line gives a point of six zeros.
    wayPoint_S w{};
    const char *p = line.c_str();
    for (int i = 0; i < 6; ++i) {
        skipSpace(p);
        const size_t n = numberLength(p);
        if (n == 0)
            break;
        // strtod gets a copy of exactly n characters. Given the rest of the line it would also
        // accept forms that numberLength does not, reading "0x10" as 16 instead of stopping after
        // the 0.
        w.jointAngles[i] = std::strtod(std::string(p, n).c_str(), nullptr);
        p += n;
        if (i == 5)
            break;
        skipSpace(p);
        if (!*p)
            break;
        ++p;  // the separator, whatever it is
    }
    return w;
}

}  // namespace

int ServiceInterface::robotServiceOfflineTrackWaypointAppend(const std::vector<wayPoint_S> &wayPoints)
{
    std::lock_guard<std::mutex> lock(impl->offlineTrackMutex);
    impl->offlineTrack.insert(impl->offlineTrack.end(), wayPoints.begin(), wayPoints.end());
    return ResultSuccess;
}

int ServiceInterface::robotServiceOfflineTrackWaypointAppend(const char *fileName)
{
    std::ifstream file;
    // A null name leaves the stream closed and so ends like a file that cannot be opened.
    if (fileName)
        file.open(fileName);
    if (!file.is_open()) {
        std::cout << "sdk log: file not exist." << std::endl;
        return ResultParamError;
    }
    int result = ResultFailed;  // a file without lines
    std::vector<wayPoint_S> batch;
    std::string line;
    while (std::getline(file, line)) {
        batch.push_back(parseLine(line));
        if (batch.size() == kFileBatch) {
            // The other overload takes the lock per batch, not for the whole file, so points from
            // another thread can land between two batches.
            result = robotServiceOfflineTrackWaypointAppend(batch);
            if (result != ResultSuccess)
                return result;
            batch.clear();
        }
    }
    // With an exact multiple of kFileBatch lines nothing is left here, and the result of the last
    // full batch stands.
    if (!batch.empty())
        result = robotServiceOfflineTrackWaypointAppend(batch);
    return result;
}

int ServiceInterface::robotServiceOfflineTrackWaypointClear()
{
    return guarded([&] {
        std::lock_guard<std::mutex> lock(impl->offlineTrackMutex);
        // The local list is emptied before the controller is asked, so it is already empty if that
        // request fails.
        impl->offlineTrack.clear();
        requireRobot(*impl)->getMotionControl()->pathBufferFree(kPathBuffer);
        return static_cast<int>(ResultSuccess);
    });
}

// The list is not emptied afterwards, so a second start sends the same track again. The lock keeps
// the list unchanged while it is copied through a reference; appends and clears from other threads
// block until this call returns.
int ServiceInterface::robotServiceOfflineTrackMoveStartup(bool)
{
    return guarded([&]() -> int {
        std::lock_guard<std::mutex> lock(impl->offlineTrackMutex);
        auto motion = requireRobot(*impl)->getMotionControl();
        const auto &track = impl->offlineTrack;
        motion->pathBufferAlloc(kPathBuffer, kPathBufferType, static_cast<int>(track.size()));
        std::vector<std::vector<double>> batch;
        for (const auto &w : track) {
            batch.push_back(toVector(w.jointAngles, 6));
            if (batch.size() == kAppendBatch) {
                motion->pathBufferAppend(kPathBuffer, batch);
                batch.clear();
            }
        }
        if (!batch.empty())
            motion->pathBufferAppend(kPathBuffer, batch);
        motion->pathBufferEval(kPathBuffer, {}, {}, 0.005);
        // A controller that never accepts the buffer must not hold the caller
        // (and the track's lock) for ever.
        const auto end = std::chrono::steady_clock::now() + timing.readyBound;
        // Validity is asked before the clock is checked, so a buffer that becomes valid during the
        // last pause still starts. On a timeout the function returns before movePathBuffer, and no
        // move along the track is requested.
        while (!motion->pathBufferValid(kPathBuffer)) {
            std::cout << "pathBufferValid " << std::endl;
            if (std::chrono::steady_clock::now() >= end)
                return ResultRequestTimeout;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        motion->movePathBuffer(kPathBuffer);
        return ResultSuccess;
    });
}

int ServiceInterface::robotServiceOfflineTrackMoveStop()
{
    robotMoveStop();
    return ResultSuccess;
}

int ServiceInterface::robotServiceEnterTcp2CanbusMode()
{
    impl->tcp2CanbusMode = true;
    return ResultSuccess;
}

int ServiceInterface::robotServiceLeaveTcp2CanbusMode()
{
    impl->tcp2CanbusMode = false;
    return ResultSuccess;
}

// Sends one servo target and returns servoJoint's own code. jointAngle must point to six values;
// null gives -1.
int ServiceInterface::robotServiceSetRobotPosData2Canbus(const double *jointAngle)
{
    if (!jointAngle)
        return -1;
    return guarded([&] {
        return requireRobot(*impl)->getMotionControl()->servoJoint(toVector(jointAngle, 6), 0.2, 0.2, 0.0, 0.0, 0.0);
    });
}

// Sends the points in order, with no pause of its own between them, and stops at the first nonzero
// code, leaving the rest unsent.
int ServiceInterface::robotServiceSetRobotPosData2Canbus(const std::vector<wayPoint_S> &wayPoints)
{
    for (const auto &w : wayPoints) {
        const int result = robotServiceSetRobotPosData2Canbus(w.jointAngles);
        if (result != 0)
            return result;
        // The mode is looked at after a send, so leaving it ends the stream behind the point in
        // progress, and the answer is still success.
        if (!impl->tcp2CanbusMode) {
            std::cout << "Leave Tcp2Canbus Mode!" << std::endl;
            return ResultSuccess;
        }
    }
    return ResultSuccess;
}

int ServiceInterface::setEndOfMoveGroup()
{
    requireRobot(*impl)->getMotionControl()->setEndPath();
    return ResultSuccess;
}

int ServiceInterface::waitMoveGroupFinished()
{
    return guarded([&]() -> int {
        auto runtime = impl->rpcClient->getRuntimeMachine();
        // Read once at entry, so moves queued during the wait do not prolong it. With a target of
        // 7 and a main pointer going 5, 6, 7, the wait ends at 7.
        const int target = runtime->getAdvancePtr(-1);
        const auto end = std::chrono::steady_clock::now() + timing.arrivalBound;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const int p = runtime->getMainPtr(-1);
            // A main pointer of -1 ends the wait too, whatever the target.
            if (p >= target || p == -1)
                return ResultSuccess;
            if (std::chrono::steady_clock::now() >= end)
                return ResultRequestTimeout;
        }
    });
}

int ServiceInterface::robotSetReducePara(double, const double *, int)
{
    return ResultSuccess;
}

int ServiceInterface::startMoveGroup(MoveModeType, bool, int)
{
    return ResultSuccess;
}

int ServiceInterface::startupOfflineExcitTrajService(const char *, Robot_Dyn_identify_traj, int, bool)
{
    std::cout << "startupOfflineExcitTrajService接口尚未实现！" << std::endl;
    return kResultUnsupported;
}

int ServiceInterface::getDynIdentifyResultsService(std::vector<int> &)
{
    std::cout << "getDynIdentifyResultsService接口尚未实现！" << std::endl;
    return kResultUnsupported;
}
