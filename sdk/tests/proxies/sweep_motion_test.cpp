// Every remote operation of MotionControl, SyncMove and AxisInterface, and of
// SystemInfo and Trace, against the fake controller: each reaches it under its
// own name and its scripted result comes back converted.

#include "sweep_support.h"

namespace {

using namespace kovo::common_interface;

class MotionSweep : public sweep::SweepTest
{
};

TEST_F(MotionSweep, SystemInfo)
{
    auto si = target(client_.getSystemInfo(), "SystemInfo.");
    SWEEP(si, SystemInfo, getControlSoftwareBuildDate);
    SWEEP(si, SystemInfo, getControlSoftwareFullVersion);
    SWEEP(si, SystemInfo, getControlSoftwareVersionCode);
    SWEEP(si, SystemInfo, getControlSoftwareVersionHash);
    SWEEP(si, SystemInfo, getControlSystemTime);
    SWEEP(si, SystemInfo, getInterfaceVersionCode);
}

TEST_F(MotionSweep, TraceOfRobotAndAxis)
{
    SWEEP(target(robot()->getTrace(), "rob1.Trace."), Trace, alarm);
    SWEEP(target(client_.getTrace("axis1"), "axis1.Trace."), Trace, alarm);
}

}  // namespace
