/* The rs_ header as a C99 program sees it (with the other C headers of the
 * SDK beside it), the layout of its records as C lays them out, and a whole
 * session through the rs_ functions. */
#include "rs_c_session.h"
#include "rs_layout_list.h"

#include <stddef.h>
#include <string.h>

#include "zorv_sdk/c_api/rpc_c.h"
#include "zorv_sdk/c_api/rs_c.h"
#include "zorv_sdk/force_control/force_control_c.h"
#include "zorv_sdk/rtde/rtde_c.h"

/* Each macro supplies its own trailing comma, so the list macro can set sizes and offsets side by
   side in one initializer. */
#define RS_C_SIZE(type) sizeof(type),
#define RS_C_OFFSET(type, member) offsetof(type, member),
const size_t rs_c_layout[] = {RS_C_LAYOUT(RS_C_SIZE, RS_C_OFFSET)};
const size_t rs_c_layout_count = sizeof(rs_c_layout) / sizeof(rs_c_layout[0]);

/* Position alone identifies a value here, so a reader of the array must keep the same order. */
const int rs_c_values[] = {
    ResultRealRobotMissing, ResultContinueError, LOG_LEVEL_CRITICAL, RobotToolAO, TOOL_POWER_24V, TOOL_IO_OUT,
    TOOL_DIGITAL_IO_3, IO_STATUS_OFF, TRACK_LINES, TRACK_CIRCLE, TEACH_ROT_Z, CollisionStopTypeZero, RobotPowerOff,
    ROBOT_SERVICE_NO_CONTROLLER, RobotModeReal, RobotPaused,
};
const size_t rs_c_value_count = sizeof(rs_c_values) / sizeof(rs_c_values[0]);

/* Needs a local result and a done label where it is used; __LINE__ is the line of the failing use. */
#define CHECK(condition)       \
    do {                       \
        if (!(condition)) {    \
            result = __LINE__; \
            goto done;         \
        }                      \
    } while (0)

int rs_c_session(const char *host, int port, double *joints)
{
    int result = 0;
    RsHandle handle = 0;
    /* Kept apart from the handle because 0 is a valid handle, the first one given out. */
    bool created = false;
    bool logged = false;
    wayPoint_S here;
    wayPoint_S pose;
    double target[6];
    int state = -1;
    int i;

    CHECK(rs_initialize() == 0);
    CHECK(rs_create_context(&handle) == 0);
    created = true;
    CHECK(rs_login(handle, host, port) == 0);
    CHECK(rs_get_login_status(handle, &logged) == 0 && logged);
    CHECK(rs_get_current_waypoint(handle, &here) == 0);
    /* Two copies, so that the change to target leaves the caller's angles as read: with 0.5 in the
       last joint, target gets 0.6 and joints keeps 0.5. */
    for (i = 0; i < 6; ++i) {
        joints[i] = here.jointAngles[i];
        target[i] = here.jointAngles[i];
    }
    target[5] += 0.1;
    CHECK(rs_forward_kin(handle, target, &pose) == 0);
    /* Compares bytes with no tolerance, so the angles must come back exactly as passed in. */
    CHECK(memcmp(pose.jointAngles, target, sizeof target) == 0);
    CHECK(rs_move_joint(handle, target, false) == 0);
    CHECK(rs_get_robot_state(handle, &state) == 0 && state == RobotStopped);
    CHECK(strcmp(rs_get_error_information_by_errcode(handle, ResultParamError), "Parameter error.") == 0);
    CHECK(rs_logout(handle) == 0);
    CHECK(rs_get_login_status(handle, &logged) == 0 && !logged);

done:
    /* Reached after success and failure alike; a failed destroy is reported only if no earlier
       step failed, so the first failing line is kept. */
    if (created && rs_destory_context(handle) != 0 && result == 0) {
        result = __LINE__;
    }
    return result;
}
