#pragma once

#include "zorv_sdk/interface/types.h"

namespace kovo {
namespace jsonrpc_client {
class RuntimeMachineImpl;
}  // namespace jsonrpc_client

namespace common_interface {

/// The program runtime: tasks, programs, run, pause, stop, breakpoints, timers
/// and triggers.
///
/// Handed out by ZorvApi::getRuntimeMachine as a shared object, usable while
/// its RpcClient lives. Every operation is one remote call named
/// "RuntimeMachine.<operation>", with the arguments as named parameters. A
/// failed call throws ZorvException; in exception-free mode it returns the mock
/// value of its result type and leaves the code in RpcClient::errorCode. A copy
/// shares the record of its source and never owns it.
class ZORV_SDK_EXPORT RuntimeMachine
{
public:
    RuntimeMachine();
    RuntimeMachine(const RuntimeMachine &other);
    RuntimeMachine &operator=(const RuntimeMachine &other);
    virtual ~RuntimeMachine();

    int abort();
    int arbitraryResume();
    int clearBreakPoints();
    int clearPreloadPrograms();
    int deleteTask(int tid);
    int detachTask(int tid);
    int enterCritical(double timeout);
    int exitCritical();
    std::tuple<int, int, std::string> getAdvancePlanContext(int tid);
    int getAdvancePtr(int tid);
    std::tuple<std::string, std::string> getExecutionStatus();
    std::tuple<std::string, std::string, int> getExecutionStatus1();
    int getInterpPtr(int tid);
    int getMainPtr(int tid);
    std::tuple<int, int, std::string> getPlanContext(int tid);
    std::string getPreloadProgram(int index);
    RuntimeState getRuntimeState();
    RuntimeState getStatus();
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

protected:
    jsonrpc_client::RuntimeMachineImpl *d_;
};

}  // namespace common_interface
}  // namespace kovo
