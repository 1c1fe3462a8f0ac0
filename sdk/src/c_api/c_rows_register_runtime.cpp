// C functions over RegisterControl and RuntimeMachine, one row each (see
// c_rows_begin.h).

#include "zorv_sdk/interface/register_control.h"
#include "zorv_sdk/interface/runtime_machine.h"

#include "c_api/c_rows_begin.h"

// Gives C callers access to registers addressed by number, variables addressed by text key, Modbus
// signals, and the tasks, timers and triggers of the runtime. Control takes the same path in the
// rows: convert the arguments, call the method on self, write the answer by the result shape. No
// state is held here; whatever persists between calls belongs to the objects behind self. Getters
// with a default_value pass it on to the method, so choosing between stored value and default
// happens there, not in this layer. The vector functions without a row either spell out their own
// conversion or refuse at once.
ZORV_C(bool, RegisterControl, getBoolInput, (u32, address))
ZORV_C(int, RegisterControl, setBoolInput, (u32, address), (bool, value))
ZORV_C(int, RegisterControl, getInt32Input, (u32, address))
ZORV_C(int, RegisterControl, setInt32Input, (u32, address), (int, value))
ZORV_C(flt, RegisterControl, getFloatInput, (u32, address))
ZORV_C(int, RegisterControl, setFloatInput, (u32, address), (flt, value))
ZORV_C(dbl, RegisterControl, getDoubleInput, (u32, address))
ZORV_C(int, RegisterControl, setDoubleInput, (u32, address), (dbl, value))
ZORV_C(bool, RegisterControl, getBoolOutput, (u32, address))
ZORV_C(int, RegisterControl, setBoolOutput, (u32, address), (bool, value))
ZORV_C(int, RegisterControl, getInt32Output, (u32, address))
ZORV_C(int, RegisterControl, setInt32Output, (u32, address), (int, value))
ZORV_C(flt, RegisterControl, getFloatOutput, (u32, address))
ZORV_C(int, RegisterControl, setFloatOutput, (u32, address), (flt, value))
ZORV_C(dbl, RegisterControl, getDoubleOutput, (u32, address))
ZORV_C(int, RegisterControl, setDoubleOutput, (u32, address), (dbl, value))
ZORV_C(i16, RegisterControl, getInt16Register, (u32, address))
ZORV_C(int, RegisterControl, setInt16Register, (u32, address), (i16, value))
ZORV_C(bool, RegisterControl, variableUpdated, (str, key), (u64, since))
ZORV_C(bool, RegisterControl, hasNamedVariable, (str, key))
ZORV_C(text, RegisterControl, getNamedVariableType, (str, key))
ZORV_C(bool, RegisterControl, getBool, (str, key), (bool, default_value))
ZORV_C(int, RegisterControl, getInt32, (str, key), (int, default_value))
ZORV_C(flt, RegisterControl, getFloat, (str, key), (flt, default_value))
ZORV_C(dbl, RegisterControl, getDouble, (str, key), (dbl, default_value))
ZORV_C(text, RegisterControl, getString, (str, key), (str, default_value))
ZORV_C(int, RegisterControl, setBool, (str, key), (bool, value))
ZORV_C(int, RegisterControl, setInt32, (str, key), (int, value))
ZORV_C(int, RegisterControl, setFloat, (str, key), (flt, value))
ZORV_C(int, RegisterControl, setDouble, (str, key), (dbl, value))
ZORV_C(int, RegisterControl, setString, (str, key), (str, value))
ZORV_C(int, RegisterControl, setVecChar, (str, key), (bytes, value))
ZORV_C(int, RegisterControl, clearNamedVariable, (str, key))
ZORV_C(int, RegisterControl, setWatchDog, (str, key), (dbl, timeout), (int, action))
ZORV_C(int, RegisterControl, getWatchDogAction, (str, key))
ZORV_C(int, RegisterControl, getWatchDogTimeout, (str, key))
ZORV_C(int, RegisterControl, modbusAddSignal, (str, device_info), (int, slave_number), (int, signal_address),
       (int, signal_type), (str, signal_name), (bool, sequential_mode))
ZORV_C(int, RegisterControl, modbusDeleteSignal, (str, signal_name))
ZORV_C(int, RegisterControl, modbusDeleteAllSignals)
ZORV_C(int, RegisterControl, modbusGetSignalStatus, (str, signal_name))
ZORV_C(int, RegisterControl, modbusGetSignalIndex, (str, signal_name))
ZORV_C(int, RegisterControl, modbusGetSignalError, (str, signal_name))
ZORV_C(ints, RegisterControl, modbusGetSignalTypes)
ZORV_C(ints, RegisterControl, modbusGetSignalValues)
ZORV_C(ints, RegisterControl, modbusGetSignalErrors)
ZORV_C(int, RegisterControl, modbusSetDigitalInputAction, (str, robot_name), (str, signal_name), (enm, action))
ZORV_C(int, RegisterControl, modbusSetOutputRunstate, (str, robot_name), (str, signal_name), (enm, runstate))
ZORV_C(int, RegisterControl, modbusSetOutputSignal, (str, signal_name), (u16, value))
ZORV_C(int, RegisterControl, modbusSetOutputSignalPulse, (str, signal_name), (u16, value), (dbl, duration))
ZORV_C(int, RegisterControl, modbusSetSignalUpdateFrequency, (str, signal_name), (int, update_frequency))
ZORV_C(int, RegisterControl, getModbusDeviceStatus, (str, device_name))
ZORV_C(int, RegisterControl, modbusSendCustomCommand, (str, IP), (int, slave_number), (int, function_code),
       (u8bytes, data))

// The default's length comes before the capacity of out, so this one is not
// a row.
extern "C" int getVecChar(RegisterControl *self, const char *key, const char *default_value, char *out, int len,
                          int size)
{
    // Both len and size are int, so swapping them would still compile. len counts the bytes read
    // from default_value, while size is the capacity of out: with len = 4 and size = 64, four
    // default bytes go in and the answer has room for 64. The conversions of key and default_value
    // sit inside the lambda, as in a row, so they run as part of operation rather than before it.
    return c_api::operation<c_api::List<char>>(
        self, [&](RegisterControl &o) { return o.getVecChar(c_api::text(key), c_api::bytesToVector(default_value, len)); },
        out, size);
}

// Without a C form: they refuse with 6 and touch nothing.
extern "C" int getVecInt32(RegisterControl *, const char *, const int *, int *)
{
    // self is not looked at either, so the result is the same for any object, and the caller's
    // output array keeps its former contents. Check the result before reading that array.
    return 6;
}
extern "C" int getVecFloat(RegisterControl *, const char *, const float *, float *)
{
    // The parameters carry no element count for the default or for the output, unlike getVecChar,
    // which takes a length and a capacity.
    return 6;
}
extern "C" int getVecDouble(RegisterControl *, const char *, const double *, double *)
{
    // The default is not copied to the output, so a caller wanting it as a fallback has to apply
    // it on its own side.
    return 6;
}
extern "C" int setVecInt32(RegisterControl *, const char *, const int *)
{
    // The variable named by the key is left as it was; a later read will not find these values
    // because of this call.
    return 6;
}
extern "C" int setVecFloat(RegisterControl *, const char *, const float *)
{
    // A single float does have a working row, setFloat, which takes the value itself instead of a
    // pointer.
    return 6;
}
extern "C" int setVecDouble(RegisterControl *, const char *, const double *)
{
    // The pointer comes without a length, whereas setVecChar uses the bytes shape and so receives
    // value together with value_len.
    return 6;
}
extern "C" int modbusGetSignalNames(RegisterControl *, char **)
{
    // One char ** gives neither the number of buffers nor their size; the names result shape takes
    // both, as list, count and size.
    return 6;
}

// From here the rows act on RuntimeMachine. pause1 and abort1 call pause and abort under other C
// names, because an extern "C" pause or abort would denote the C library's function despite the
// namespace. The plan and exec shapes turn away a null out. For exec, the method's return type
// picks the write overload, so the buffer must hold 200 bytes for two texts, or 204 when an int
// follows them. A new method whose name is already exported by another class also needs ZORV_C_AS,
// since C names have no overloads.
ZORV_C(int, RuntimeMachine, newTask, (bool, daemon))
ZORV_C(int, RuntimeMachine, deleteTask, (int, tid))
ZORV_C(int, RuntimeMachine, detachTask, (int, tid))
ZORV_C(bool, RuntimeMachine, isTaskAlive, (int, tid))
ZORV_C(int, RuntimeMachine, switchTask, (int, tid))
ZORV_C(int, RuntimeMachine, nop)
ZORV_C(int, RuntimeMachine, setLabel, (int, tid), (str, lineno))
ZORV_C(int, RuntimeMachine, setPlanContext, (int, tid), (int, lineno), (str, comment))
ZORV_C(int, RuntimeMachine, gotoLine, (int, lineno))
ZORV_C(int, RuntimeMachine, getAdvancePtr, (int, tid))
ZORV_C(int, RuntimeMachine, getMainPtr, (int, tid))
ZORV_C(int, RuntimeMachine, getInterpPtr, (int, tid))
ZORV_C(int, RuntimeMachine, loadProgram, (str, program))
ZORV_C(int, RuntimeMachine, runProgram)
ZORV_C(int, RuntimeMachine, start)
ZORV_C(int, RuntimeMachine, stop)
ZORV_C_AS(int, RuntimeMachine, pause1, pause)
ZORV_C(int, RuntimeMachine, step)
ZORV_C(int, RuntimeMachine, resume)
ZORV_C_AS(int, RuntimeMachine, abort1, abort)
ZORV_C(int, RuntimeMachine, setResumeWait, (bool, wait))
ZORV_C(int, RuntimeMachine, getStatus)
ZORV_C(int, RuntimeMachine, getRuntimeState)
ZORV_C(int, RuntimeMachine, setBreakPoint, (int, lineno))
ZORV_C(int, RuntimeMachine, removeBreakPoint, (int, lineno))
ZORV_C(int, RuntimeMachine, clearBreakPoints)
ZORV_C(int, RuntimeMachine, timerStart, (str, name))
ZORV_C(int, RuntimeMachine, timerStop, (str, name))
ZORV_C(int, RuntimeMachine, timerReset, (str, name))
ZORV_C(int, RuntimeMachine, timerDelete, (str, name))
ZORV_C(dbl, RuntimeMachine, getTimer, (str, name))
ZORV_C(int, RuntimeMachine, triggBegin, (dbl, distance), (dbl, delay))
ZORV_C(int, RuntimeMachine, triggInterrupt, (dbl, distance), (dbl, delay))
ZORV_C(int, RuntimeMachine, triggEnd)
ZORV_C(plan, RuntimeMachine, getPlanContext, (int, tid))
ZORV_C(plan, RuntimeMachine, getAdvancePlanContext, (int, tid))
ZORV_C(exec, RuntimeMachine, getExecutionStatus)
ZORV_C(exec, RuntimeMachine, getExecutionStatus1)
ZORV_C(ints, RuntimeMachine, getTriggInterrupts)

#include "c_api/c_rows_end.h"
