// The C entry: clients, their callbacks and the interface pointers they lend.

#include "zorv_sdk/c_api/rpc_c.h"

#include <algorithm>
#include <string>
#include <vector>

#include "c_api/c_convert.h"
#include "zorv_sdk/rpc/rpc_client.h"

namespace kovo {
namespace common_interface {

namespace {

using c_api::Value;

// A controller-wide object of the client, lent out under the client.
template <class T>
T *lendOfClient(RpcClient *client, std::shared_ptr<T> (ZorvApi::*get)())
{
    // T is deduced from the getter, so a caller names neither the type nor the cast. The getter is
    // a member of ZorvApi and is applied to the RpcClient, which works because the client derives
    // from it. Passing client as the second argument ties the lent pointer to that client.
    return c_api::run<Value<T *>>(client, [&](RpcClient &c) { return c_api::lend((c.*get)(), client); });
}

// An object of the robot, lent out under the robot's client.
template <class T>
T *lendOfRobot(RobotInterface *robot, std::shared_ptr<T> (RobotInterface::*get)())
{
    return c_api::guarded<T *>([&] {
        // Held in a local so that the robot stays borrowed while its getter runs and its owner is
        // read.
        const auto r = c_api::borrow(robot);
        // The parentheses around (*r).*get are needed: a call binds tighter than .*, so without
        // them get itself would be called. The owner is the robot's client, not the robot, which
        // puts the new pointer on the same level as the robot's own.
        return c_api::lend(((*r).*get)(), r.owner());
    });
}

// The names learnt at login into count buffers of size bytes each, without
// a NULL after them; the number of names. A null list with count 0 asks for
// that number alone; other lists are refused as every name list is.
struct LoginNames
{
    using CType = int;
    static bool accepts(char **names, int count, int size)
    {
        // The first half admits the counting call, null with 0. Null with a count of 2 does not
        // match it and goes to the common check.
        return (names == nullptr && count == 0) || c_api::Names::accepts(names, count, size);
    }
    static int write(const std::vector<std::string> &value, char **names, int count, int size)
    {
        // Needs a count that is not negative, since -1 would turn into the largest size_t and no
        // longer limit n. In the counting call n is 0, so the null list is not touched below.
        const size_t n = std::min(value.size(), static_cast<size_t>(count));
        for (size_t i = 0; i < n; ++i) {
            c_api::textToC(value[i], names[i], size);
        }
        // The full number, not n: with three names and a count of 2, two buffers are filled and 3
        // is returned, which tells the caller that one is missing.
        return static_cast<int>(value.size());
    }
};

}  // namespace

extern "C" RpcClient *rpc_create_client(int mode)
{
    return c_api::guarded<RpcClient *>([&] {
        auto client = std::make_shared<RpcClient>(mode);
        // Set before the client is handed out, so no C caller ever holds one in the other mode
        // unless it asks for it through rpc_set_exception_free.
        client->setExceptionFree(true);
        return c_api::adopt(std::move(client));
    });
}

extern "C" void rpc_destroy_client(RpcClient *client)
{
    // Destroying null does nothing, as with free.
    if (client == nullptr) {
        return;
    }
    // The registry lets go first; the client goes when its last running call
    // ends, here or on the thread making that call.
    c_api::guarded<int>([&] {
        c_api::release(client).reset();
        // The value has no meaning; guarded<int> needs one and the function returns void.
        return 0;
    });
}

extern "C" int rpc_connect(RpcClient *client, const char *ip, int port)
{
    // A host that is no address fails like an unreachable one.
    return c_api::guarded<int>(
        [&] {
            // Borrowing and the conversion of ip both sit inside the guard, so a failure in either
            // gives kConnectFailed. That special value is why guarded is used here and not run, as
            // in the neighbouring functions.
            const auto c = c_api::borrow(client);
            return c->connect(c_api::text(ip), port);
        },
        error_code::kConnectFailed);
}

extern "C" int rpc_disconnect(RpcClient *client)
{
    return c_api::run<Value<int>>(client, [](RpcClient &c) { return c.disconnect(); });
}

extern "C" bool rpc_hasConnected(RpcClient *client)
{
    return c_api::run<Value<bool>>(client, [](RpcClient &c) { return c.hasConnected(); });
}

extern "C" int rpc_login(RpcClient *client, const char *user, const char *password)
{
    return c_api::run<Value<int>>(client,
                                  [&](RpcClient &c) { return c.login(c_api::text(user), c_api::text(password)); });
}

extern "C" int rpc_logout(RpcClient *client)
{
    return c_api::run<Value<int>>(client, [](RpcClient &c) { return c.logout(); });
}

extern "C" bool rpc_hasLogined(RpcClient *client)
{
    return c_api::run<Value<bool>>(client, [](RpcClient &c) { return c.hasLogined(); });
}

extern "C" int rpc_setRequestTimeout(RpcClient *client, int timeout)
{
    return c_api::run<Value<int>>(client, [&](RpcClient &c) { return c.setRequestTimeout(timeout); });
}

extern "C" void rpc_setLogHandler(RpcClient *client, RpcLogHandlerC handler)
{
    c_api::run<Value<int>>(client, [&](RpcClient &c) {
        if (handler == nullptr) {
            // Null brings back the default handler; it does not silence the log.
            c.setLogHandler(GetDefaultLogHandler());
        } else {
            // The function pointer is captured by value because the client keeps this lambda after
            // the call has returned; a reference to the parameter would dangle.
            c.setLogHandler([handler](int level, const char *file, int line, const std::string &message) {
                // The text belongs to message and lasts only for the duration of the handler,
                // which must copy what it wants to keep.
                handler(level, file, line, message.c_str());
            });
        }
        return 0;
    });
}

extern "C" int rpc_setEventHandler(RpcClient *client, RpcEventHandlerC handler)
{
    return c_api::run<Value<int>>(client, [&](RpcClient &c) {
        if (handler == nullptr) {
            // An empty EventHandler takes the previous one away. Unlike the log, events have no
            // default to return to.
            return c.setEventHandler(EventHandler());
        }
        // Only the event number is passed on. There is no user argument, so a handler serving
        // several clients cannot tell from the call which one it came from.
        return c.setEventHandler([handler](int event) { handler(event); });
    });
}

extern "C" int rpc_set_exception_free(RpcClient *client, bool enable)
{
    return c_api::run<Value<int>>(client, [&](RpcClient &c) { return c.setExceptionFree(enable); });
}

extern "C" int rpc_errorCode(RpcClient *client)
{
    return c_api::run<Value<int>>(client, [](RpcClient &c) { return c.errorCode(); });
}

extern "C" int rpc_shutdown(RpcClient *client)
{
    return c_api::run<Value<int>>(client, [](RpcClient &c) { return c.shutdown(); });
}

extern "C" Math *rpc_getMath(RpcClient *client)
{
    return lendOfClient(client, &ZorvApi::getMath);
}

extern "C" SystemInfo *rpc_getSystemInfo(RpcClient *client)
{
    return lendOfClient(client, &ZorvApi::getSystemInfo);
}

extern "C" RuntimeMachine *rpc_getRuntimeMachine(RpcClient *client)
{
    return lendOfClient(client, &ZorvApi::getRuntimeMachine);
}

extern "C" RegisterControl *rpc_getRegisterControl(RpcClient *client)
{
    return lendOfClient(client, &ZorvApi::getRegisterControl);
}

extern "C" Socket *rpc_getSocket(RpcClient *client)
{
    return lendOfClient(client, &ZorvApi::getSocket);
}

extern "C" Serial *rpc_getSerial(RpcClient *client)
{
    return lendOfClient(client, &ZorvApi::getSerial);
}

extern "C" int rpc_getRobotNames(RpcClient *client, char **names, int count, int size)
{
    // The three trailing arguments go to LoginNames, whose accepts judges them and whose write
    // fills them. A caller that does not know the number calls first with null and 0, then with
    // that many buffers.
    return c_api::run<LoginNames>(client, [](RpcClient &c) { return c.getRobotNames(); }, names, count, size);
}

extern "C" int rpc_getAxisNames(RpcClient *client, char **names, int count, int size)
{
    return c_api::run<LoginNames>(client, [](RpcClient &c) { return c.getAxisNames(); }, names, count, size);
}

extern "C" RobotInterface *rpc_getRobotInterface(RpcClient *client, const char *name)
{
    // The conversion of name runs inside the lambda, under the same protection as the call itself.
    // The result is lent under the client, and robot_ functions later find that client again
    // through the robot's owner.
    return c_api::run<Value<RobotInterface *>>(
        client, [&](RpcClient &c) { return c_api::lend(c.getRobotInterface(c_api::text(name)), client); });
}

extern "C" AxisInterface *rpc_getAxisInterface(RpcClient *client, const char *name)
{
    return c_api::run<Value<AxisInterface *>>(
        client, [&](RpcClient &c) { return c_api::lend(c.getAxisInterface(c_api::text(name)), client); });
}

extern "C" SyncMove *rpc_getSyncMove(RpcClient *client, const char *name)
{
    // Looks the object up by name on the client; robot_getSyncMove reaches a SyncMove through a
    // robot instead. Both are lent under the client.
    return c_api::run<Value<SyncMove *>>(
        client, [&](RpcClient &c) { return c_api::lend(c.getSyncMove(c_api::text(name)), client); });
}

extern "C" Trace *rpc_getTrace(RpcClient *client, const char *name)
{
    return c_api::run<Value<Trace *>>(
        client, [&](RpcClient &c) { return c_api::lend(c.getTrace(c_api::text(name)), client); });
}

extern "C" RobotConfig *robot_getRobotConfig(RobotInterface *robot)
{
    return lendOfRobot(robot, &RobotInterface::getRobotConfig);
}

extern "C" MotionControl *robot_getMotionControl(RobotInterface *robot)
{
    return lendOfRobot(robot, &RobotInterface::getMotionControl);
}

extern "C" ForceControl *robot_getForceControl(RobotInterface *robot)
{
    return lendOfRobot(robot, &RobotInterface::getForceControl);
}

extern "C" IoControl *robot_getIoControl(RobotInterface *robot)
{
    return lendOfRobot(robot, &RobotInterface::getIoControl);
}

extern "C" SyncMove *robot_getSyncMove(RobotInterface *robot)
{
    return lendOfRobot(robot, &RobotInterface::getSyncMove);
}

extern "C" RobotAlgorithm *robot_getRobotAlgorithm(RobotInterface *robot)
{
    return lendOfRobot(robot, &RobotInterface::getRobotAlgorithm);
}

extern "C" RobotManage *robot_getRobotManage(RobotInterface *robot)
{
    return lendOfRobot(robot, &RobotInterface::getRobotManage);
}

extern "C" RobotState *robot_getRobotState(RobotInterface *robot)
{
    return lendOfRobot(robot, &RobotInterface::getRobotState);
}

extern "C" Trace *robot_getTrace(RobotInterface *robot)
{
    // As with the other robot_ getters, the pointer is owned through the client, so the robot
    // pointer is needed only for this call.
    return lendOfRobot(robot, &RobotInterface::getTrace);
}

}  // namespace common_interface
}  // namespace kovo
