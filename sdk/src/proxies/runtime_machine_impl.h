/*
 * Declares the program runtime calls, from loading and stepping to tasks, timers and breakpoints,
 * as a public object that forwards to a record. The record keeps no runtime state of its own in
 * these declarations: a task or line is named by the tid or lineno passed with each call.
 */
#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/runtime_machine.h"

namespace kovo {
namespace jsonrpc_client {

/// Record behind one RuntimeMachine object: one proxy per remote operation, each
/// defined by a row in runtime_machine_impl.cpp.
class RuntimeMachineImpl : public ControllerRecord
{
public:
    // There is no name parameter here, as the record derives from ControllerRecord and not from
    // NamedRecord.
    RuntimeMachineImpl(const ClientRef &client, bool mock);

    int abort();
    int arbitraryResume();
    int clearBreakPoints();
    int clearPreloadPrograms();
    int deleteTask(int tid);
    int detachTask(int tid);
    int enterCritical(double timeout);
    int exitCritical();
    // A tuple result has commas, so its row must put the type in parentheses. Otherwise the
    // preprocessor would split this one into three macro arguments; ZORV_PROXY_TYPE_ takes the
    // parentheses off again.
    std::tuple<int, int, std::string> getAdvancePlanContext(int tid);
    int getAdvancePtr(int tid);
    std::tuple<std::string, std::string> getExecutionStatus();
    std::tuple<std::string, std::string, int> getExecutionStatus1();
    int getInterpPtr(int tid);
    int getMainPtr(int tid);
    std::tuple<int, int, std::string> getPlanContext(int tid);
    std::string getPreloadProgram(int index);
    common_interface::RuntimeState getRuntimeState();
    // Has the same result type as getRuntimeState but is sent under its own name, so the two
    // remain separate remote methods.
    common_interface::RuntimeState getStatus();
    int getTaskQueueSize(int tid);
    double getTimer(const std::string &name);
    std::vector<int> getTriggInterrupts();
    int gotoLine(int lineno);
    bool isTaskAlive(int tid);
    int loadProgram(const std::string &program);
    int newTask(bool daemon);
    int nop();
    int pause();
    int preloadProgram(int index, const std::string &program);
    int removeBreakPoint(int lineno);
    int resume();
    int runProgram();
    int setBreakPoint(int lineno);
    int setLabel(int tid, const std::string &lineno);
    int setPlanContext(int tid, int lineno, const std::string &comment);
    int setResumeWait(bool wait);
    int start();
    int step();
    int stop();
    int switchTask(int tid);
    int timerDelete(const std::string &name);
    int timerReset(const std::string &name);
    int timerStart(const std::string &name);
    int timerStop(const std::string &name);
    int triggBegin(double distance, double delay);
    int triggEnd();
    int triggInterrupt(double distance, double delay);
};

/// The RuntimeMachine object that the library hands out: owns its record.
class RuntimeMachine1 : public common_interface::RuntimeMachine
{
public:
    RuntimeMachine1(const ClientRef &client, bool mock);
    ~RuntimeMachine1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
