// Result codes, their texts, the translation of SDK errors and controller
// message codes, and the record initialisers.

#include <cstring>
#include <iostream>
#include <map>

#include "legacy/service_impl.h"

using namespace zorv_robot_namespace;

namespace kovo {
namespace legacy {

// Translates numbers between the SDK, the controller and the legacy interface, and gives legacy
// records a known starting state. A failure caught by guarded arrives in reportException or
// reportOther; both print the text to standard error, and the first picks its result through the
// switch below. Controller message codes take a separate path through eventTypeOf, by a fixed
// offset or by a search of the row table. The initialisers build on each other, so a record that
// contains an orientation ends up with a unit quaternion in it. Nothing here changes shared state,
// so the functions need no particular call order.
int resultOfSdkError(int code)
{
    // No case stands for success, so call this only with the code of a real failure: an unlisted
    // number also comes back as an error.
    switch (code) {
    // A lost link and a missing login share one result; a caller that must tell them apart needs
    // the printed text.
    case common_interface::error_code::kNotConnected:
    case common_interface::error_code::kNotLogined:
        return ResultSocketDisconnect;
    case common_interface::error_code::kSocketNotOpen:
        return ResultSocketConnectFailed;
    case common_interface::error_code::kRequestTimeout:
        return ResultRequestTimeout;
    case common_interface::error_code::kRecvFailed:
        return ResultResolveResponseFailed;
    default:  // busy, send failed and every other error
        return ResultSendRequestError;
    }
}

namespace {

// Both bounds belong to the range, so a single code is written with first equal to last, as in
// {30022, 30022, 16}.
struct EventRow
{
    int first;
    int last;
    int type;
};

// Controller message codes 30001 to 30432 by legacy event type.
constexpr EventRow kEventRows[] = {
    {30022, 30022, 16},
    {30410, 30410, 17}, {30430, 30431, 17},
    {30027, 30027, 25}, {30045, 30045, 25},
    {30026, 30026, 26}, {30091, 30091, 26}, {30108, 30108, 26}, {30302, 30306, 26}, {30308, 30308, 26},
    {30312, 30312, 26},
    {30095, 30095, 45},
    {30092, 30092, 46},
    {30096, 30096, 1003},
    {30023, 30025, 1004},
    {30050, 30050, 1006}, {30404, 30404, 1006}, {30416, 30416, 1006},
    {30020, 30021, 1102}, {30048, 30048, 1102}, {30081, 30081, 1102},
    {30047, 30047, 1104}, {30082, 30082, 1104}, {30084, 30085, 1104}, {30107, 30107, 1104},
    {30035, 30036, 1105}, {30040, 30041, 1105}, {30411, 30411, 1105},
    {30429, 30429, 1106},
    {30016, 30017, 1109}, {30033, 30034, 1109}, {30405, 30407, 1109},
    {30401, 30402, 1112}, {30412, 30413, 1112},
    {30049, 30049, 1120}, {30311, 30311, 1120}, {30408, 30408, 1120},
    {30046, 30046, 1201},
    {30019, 30019, 1203},
    {30310, 30310, 1300},
    {30042, 30042, 2105},
    {30032, 30032, 2108},
    {30028, 30030, 2112},
    {30014, 30014, 2123}, {30037, 30037, 2123}, {30301, 30301, 2123},
    {30051, 30054, 2209},
    {30080, 30080, 2212},
    {30001, 30001, 2213}, {30010, 30010, 2213}, {30013, 30013, 2213}, {30093, 30094, 2213},
    {30421, 30421, 2304},
    {30038, 30038, 2400}, {30106, 30106, 2400},
    {30110, 30112, 2401},
    {30002, 30009, 2402}, {30011, 30012, 2402}, {30015, 30015, 2402}, {30018, 30018, 2402},
    {30044, 30044, 2402}, {30403, 30403, 2402}, {30409, 30409, 2402},
    {30043, 30043, 2500}, {30417, 30417, 2500},
    {30055, 30070, 2600}, {30075, 30079, 2600}, {30086, 30090, 2600}, {30097, 30100, 2600},
    {30102, 30105, 2600}, {30109, 30109, 2600}, {30309, 30309, 2600},
    {30031, 30031, 3000}, {30039, 30039, 3000}, {30200, 30201, 3000}, {30419, 30420, 3000},
    {30422, 30428, 3000}, {30432, 30432, 3000},
    {30083, 30083, 3010},
    {30307, 30307, 3015}, {30414, 30415, 3015},
    {30071, 30074, 3401}, {30101, 30101, 3401}, {30418, 30418, 3401},
};

// Returned for a code without a legacy type.
constexpr int kNoEventType = 10000;

}  // namespace

// Blocks whose legacy types rise in step with the codes are shifted by a constant; the irregular
// block from 30001 needs the table.
int eventTypeOf(int code)
{
    // 10001 becomes 2102 and 10022 becomes 2123.
    if (code >= 10001 && code <= 10022)
        return code - 7899;
    // 20001 becomes 2201 and 20007 becomes 2207.
    if (code >= 20001 && code <= 20007)
        return code - 17800;
    // The types jump here, hence a new offset: 20008 becomes 2301, not 2208.
    if (code >= 20008 && code <= 20014)
        return code - 17707;
    // 20015 becomes 2405 and 20018 becomes 2408.
    if (code >= 20015 && code <= 20018)
        return code - 17610;
    // This bound must grow with the table: a row for a code above 30432 would otherwise never be
    // searched.
    if (code >= 30001 && code <= 30432) {
        // The rows are ordered by type, not by code, which rules out a binary search. The first
        // matching row wins, so a new range must not overlap an older one.
        for (const EventRow &row : kEventRows)
            if (code >= row.first && code <= row.last)
                return row.type;
    }
    // Gaps in the table end here as well: 30113 passes the range check but matches no row.
    return kNoEventType;
}

int reportException(const common_interface::ZorvException &e)
{
    // std::endl also flushes, so the text is out before the caller acts on the result.
    std::cerr << e.what() << std::endl;
    return resultOfSdkError(e.code());
}

// The text must not be null; guarded passes either what() or a literal.
int reportOther(const char *what)
{
    std::cerr << what << std::endl;
    return ResultFailed;
}

}  // namespace legacy
}  // namespace kovo

std::string ServiceInterface::getErrDescByCode(RobotErrorCode code)
{
    // Filled once, on first use; only read afterwards.
    static const std::map<int, std::string> texts = {
        {ResultSuccess, "Success."},
        {ResultBase, "Error number base value."},
        {ResultFailed, "Failed."},
        {ResultParamError, "Parameter error."},
        {ResultSocketConnectFailed, "Socket connect failed."},
        {ResultSocketDisconnect, "Socket disconnect."},
        {ResultCreateRequestFailed, "Create request failed."},
        {ResultInternalVariableError, "Internal variable error."},
        {ResultRequestTimeout, "Request timeout."},
        {ResultSendRequestError, "Send request error."},
        {ResultResponseNull, "Response is NULL."},
        {ResultResolveResponseFailed, "Resolve response failed."},
        {ResultForwardKinFailed, "forward kin failed."},
        {ResultInverseKinFailed, "inverse kin failed."},
        {ResultToolCalibrationError, "Tool calibration error."},
        {ResultToolCalibrationParamError, "Tool calibration parameter error."},
        {ResultCoordCalibrationError, "Coordinate system calibration error."},
        {ResultBaseToUserError, "Base coordinate to user coordinate error."},
        {ResultUserToBaseError, "User coordinate to base coordinate error."},
        {ResultMotionVariableError, "Motion-related variable error."},
        {ResultMotionRequestError, "Motion-related request error."},
        {ResultMotionCreateRequestError, "Motion-related create request error."},
        {ResultMoveInterruptedByEvent, "The movement was interrupted by the event."},
        {ResultWaypointVectorLength, "Waypoint vector length issue."},
        {ResultResponseHasError, "There is an error message in the response."},
        {ResultRealRobotMissing, "Real robotic arm does not exist."},
        {ResultSlowStopError, "call slowStop return error."},
        {ResultFastStopError, "call fastStop return error."},
        {ResultPauseError, "call pause return error."},
        {ResultContinueError, "call continue return error."},
    };
    // find leaves the map unchanged and lets an unknown code give an empty text, where at would
    // throw.
    const auto it = texts.find(code);
    return it == texts.end() ? std::string() : it->second;
}

void ServiceInterface::initPosDataType(Pos &pos)
{
    pos.x = pos.y = pos.z = 0.0;
}

void ServiceInterface::initOriDataType(Ori &ori)
{
    // The single one gives the quaternion length 1; four zeros could not be normalised into a
    // rotation.
    ori = Ori{1.0, 0.0, 0.0, 0.0};
}

void ServiceInterface::initMoveRelativeDataType(MoveRelative &relative)
{
    // Clearing comes first because it also wipes the orientation, which the next call then sets to
    // its unit value.
    std::memset(&relative, 0, sizeof(relative));
    initOriDataType(relative.orientationOffset);
}

void ServiceInterface::initWayPointDataType(wayPoint_S &wayPoint)
{
    // Only the joint angles are reset; no other part of the waypoint is written.
    for (double &q : wayPoint.jointAngles)
        q = 0.0;
}

void ServiceInterface::initToolInEndDescDataType(ToolInEndDesc &tool)
{
    initPosDataType(tool.position);
    initOriDataType(tool.orientation);
}

void ServiceInterface::initCoordCalibrateByJointAngleAndToolDataType(CoordCalibrateByJointAngleAndTool &coord)
{
    // The tool lies inside the cleared record, so its orientation has to be set after this, not
    // before.
    std::memset(&coord, 0, sizeof(coord));
    initToolInEndDescDataType(coord.tool);
}

void ServiceInterface::initToolInertiaDataType(ToolInertia &inertia)
{
    for (double &v : inertia.inertia)
        v = 0.0;
}

void ServiceInterface::initToolDynamicsParamDataType(ToolDynamicsParam &param)
{
    // All zeros describes an empty flange: no mass, centre at the origin, no inertia.
    std::memset(&param, 0, sizeof(param));
}
