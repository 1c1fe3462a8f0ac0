// C functions over Math, Serial, Socket, SyncMove, SystemInfo and Trace, one
// row each (see c_rows_begin.h).

#include "zorv_sdk/interface/math.h"
#include "zorv_sdk/interface/serial.h"
#include "zorv_sdk/interface/socket.h"
#include "zorv_sdk/interface/sync_move.h"
#include "zorv_sdk/interface/system_info.h"
#include "zorv_sdk/interface/trace.h"

#include "c_api/c_rows_begin.h"

// Turns plain C calls into calls on the interface objects: a row expands to an exported function
// that converts its pointers and scalars, calls the method on self and hands the answer to the
// result shape's output rule. The poseAdd row becomes int poseAdd(Math *self, const double *p1,
// const double *p2, double *result), reading six doubles from each input and answering through
// result. A rows argument adds a count, so four poses mean 24 doubles and poses_count = 4. Extern
// "C" names ignore the namespace, so alarm1 avoids being the same function as POSIX alarm. Only
// peek is written out by hand.
ZORV_C(fix6, Math, poseAdd, (v6, p1), (v6, p2))
ZORV_C(fix6, Math, poseSub, (v6, p1), (v6, p2))
ZORV_C(fix6, Math, interpolatePose, (v6, p1), (v6, p2), (dbl, alpha))
ZORV_C(fix6, Math, poseTrans, (v6, pose_from), (v6, pose_from_to))
ZORV_C(fix6, Math, poseTransInv, (v6, pose_from), (v6, pose_to_from))
ZORV_C(fix6, Math, poseInverse, (v6, pose))
ZORV_C(dbl, Math, poseDistance, (v6, p1), (v6, p2))
ZORV_C(dbl, Math, poseAngleDistance, (v6, p1), (v6, p2))
ZORV_C(bool, Math, poseEqual, (v6, p1), (v6, p2), (dbl, eps))
ZORV_C(fix6, Math, transferRefFrame, (v9, F_b_a_old), (a3, V_in_a), (int, type))
ZORV_C(fix6, Math, poseRotation, (v6, pose), (v3, rotv))
ZORV_C(fix4, Math, rpyToQuaternion, (v3, rpy))
ZORV_C(fix3, Math, quaternionToRpy, (v4, quant))
ZORV_C(fix3, Math, tcpOffsetIdentify, (rows, poses))
ZORV_C(fix6, Math, calibrateCoordinate, (rows, poses), (int, type))
ZORV_C(fix6, Math, calculateCircleFourthPoint, (v6, p1), (v6, p2), (v6, p3), (int, mode))
ZORV_C(fix6, Math, forceTrans, (v6, pose_a_in_b), (v6, force_in_a))
ZORV_C(fix6, Math, getDeltaPoseBySensorDistance, (v3, distances), (dbl, position), (dbl, radius), (dbl, track_scale))
ZORV_C(fix6, Math, deltaPoseTrans, (v6, pose_a_in_b), (v6, ft_in_a))
ZORV_C(fix6, Math, deltaPoseAdd, (v6, pose_a_in_b), (v3, v_in_b))

ZORV_C(int, Serial, serialOpen, (str, device), (int, baud), (flt, stop_bits), (int, even), (str, serial_name))
ZORV_C(int, Serial, serialClose, (str, serial_name))
ZORV_C(int, Serial, serialReadByte, (str, variable), (str, serial_name))
ZORV_C(int, Serial, serialReadByteList, (int, number), (str, variable), (str, serial_name))
ZORV_C(int, Serial, serialReadString, (str, variable), (str, serial_name), (str, prefix), (str, suffix), (bool, interpret_escape))
ZORV_C(int, Serial, serialSendAllString, (bool, is_check), (chars, str), (str, serial_name))
ZORV_C(int, Serial, serialSendByte, (chr, value), (str, serial_name))
ZORV_C(int, Serial, serialSendInt, (int, value), (str, serial_name))
ZORV_C(int, Serial, serialSendLine, (str, str), (str, serial_name))
ZORV_C(int, Serial, serialSendString, (str, str), (str, serial_name))

ZORV_C(int, Socket, socketOpen, (str, address), (int, port), (str, socket_name))
ZORV_C(int, Socket, socketClose, (str, socket_name))
ZORV_C(int, Socket, socketReadAllString, (str, variable), (str, socket_name))
ZORV_C(int, Socket, socketReadAsciiFloat, (int, number), (str, variable), (str, socket_name))
ZORV_C(int, Socket, socketReadBinaryInteger, (int, number), (str, variable), (str, socket_name))
ZORV_C(int, Socket, socketReadByteList, (int, number), (str, variable), (str, socket_name))
ZORV_C(int, Socket, socketReadString, (str, variable), (str, socket_name), (str, prefix), (str, suffix), (bool, interpret_escape))
ZORV_C(int, Socket, socketSendAllString, (bool, is_check), (chars, str), (str, socket_name))
ZORV_C(int, Socket, socketSendByte, (chr, value), (str, socket_name))
ZORV_C(int, Socket, socketSendInt, (int, value), (str, socket_name))
ZORV_C(int, Socket, socketSendLine, (str, str), (str, socket_name))
ZORV_C(int, Socket, socketSendString, (str, str), (str, socket_name))

ZORV_C(int, SyncMove, syncMoveOn, (str, syncident), (strset, taskset))
ZORV_C(int, SyncMove, waitSyncTasks, (str, syncident), (strset, taskset))
ZORV_C(int, SyncMove, syncMoveOff, (str, syncident))
ZORV_C(bool, SyncMove, syncMoveSegment, (int, id))
ZORV_C(int, SyncMove, syncMoveUndo)
ZORV_C(int, SyncMove, syncMoveSuspend)
ZORV_C(int, SyncMove, syncMoveResume)
ZORV_C(bool, SyncMove, isSyncMoveOn)

ZORV_C(int, SystemInfo, getControlSoftwareVersionCode)
ZORV_C(int, SystemInfo, getInterfaceVersionCode)
ZORV_C(u64, SystemInfo, getControlSystemTime)
ZORV_C(text, SystemInfo, getControlSoftwareFullVersion)
ZORV_C(text, SystemInfo, getControlSoftwareBuildDate)
ZORV_C(text, SystemInfo, getControlSoftwareVersionHash)

ZORV_C_AS(int, Trace, alarm1, alarm, (enm, level), (int, code), (strlist, args))
ZORV_C(int, Trace, popup, (enm, level), (str, title), (str, msg), (int, mode))
ZORV_C(int, Trace, textmsg, (str, msg))
ZORV_C(int, Trace, notify, (str, msg))

// At most num records: the caller sized its array by what it asked for.
extern "C" int peek(Trace *self, uint64_t num, uint64_t last_time, RobotMsgC *msgs)
{
    // Output rule used by this one function, with the same three parts as PlanContext in
    // c_records.h: CType for the C result, accepts for the output parameters and write for the
    // answer.
    struct Messages
    {
        using CType = int;
        // Sets no condition on the array or the count. Its parameter types follow the trailing
        // arguments given to operation, msgs and then num.
        static bool accepts(RobotMsgC *, uint64_t) { return true; }
        // Here count is the capacity of records, not the number of messages received; that number
        // is messages.size() and may be smaller or zero.
        static int write(const std::vector<RobotMsg> &messages, RobotMsgC *records, uint64_t count)
        {
            // The limit passed on is the caller's capacity: with num = 5 and seven messages in the
            // answer, room for five is what the converter is told.
            c_api::robotMsgsToC(messages, records, static_cast<size_t>(count));
            // The result carries no record count, so an empty answer and a full one both give 0.
            return 0;
        }
    };
    // Here num serves twice, as the amount requested from peek and as the array's capacity. A row
    // would declare separate parameters for the result shape after the arguments, so it could not
    // share num this way. The lambda may capture by reference because it is used while this call
    // is still running.
    return c_api::operation<Messages>(self, [&](Trace &o) { return o.peek(num, last_time); }, msgs, num);
}

#include "c_api/c_rows_end.h"
