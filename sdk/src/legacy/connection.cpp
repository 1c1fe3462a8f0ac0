// Construction, login and logout, the connection status, the robot type and
// the power-on hand-shake.

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <thread>

#include "legacy/service_impl.h"

using namespace zorv_robot_namespace;
using kovo::common_interface::RobotModeType;
using kovo::common_interface::ZorvException;

namespace kovo {
namespace legacy {

// Opens and closes an interface's two links to the controller and guards its lifetime against
// callbacks that are still running. Login connects the RPC client, takes the first robot from it,
// sets up the real-time client with its four topics, and last reads the robot type and kinematics.
// Each topic callback passes the HandlerGate before it touches the Impl, and the Impl's destructor
// closes that gate before the members go. A destructor that runs inside such a callback parks the
// real-time client for another thread to release. The shared timing object holds the pause of the
// power-on hand-shake.
Timing timing;

namespace {

// Both links are reached from the one port given to the login: port 8000 leads to 8004 for
// requests and 8010 for real-time data.
constexpr int kRpcPortOffset = 4;
constexpr int kRtdePortOffset = 10;
constexpr double kReferenceTemperature = 20.0;

// Maps the type name reported by the controller to the legacy code. Names are compared whole, so
// zorv_k6 does not match zorv_k6M.
struct RobotTypeRow
{
    const char *name;
    RobotType code;
};

// Compared in this order; the first equal name wins.
constexpr RobotTypeRow kRobotTypes[] = {
    {"zorv_k6", robot_zorv_k6},
    {"zorv_k8", robot_zorv_k8},
    {"zorv_k21", robot_zorv_k21},
    {"K4R", robot_K4R},
    {"zorv_k4", robot_zorv_k4},
    {"K6R", robot_K6R},
    {"zorv_k6QZ", robot_zorv_k6QZ},
    {"zorv_k8_41", robot_zorv_k8_41},
    {"K6E_14", robot_K6E_14},
    {"zorv_k6M", robot_zorv_k6M},
    {"K21R", robot_K21R},
    {"zorv_k27", robot_zorv_k27},
    {"zorv_k31", robot_zorv_k31},
    {"K31_2611", robot_K31_2611},
    {"K31_2761_E", robot_K31_2761_E},
    {"zorv_k31WG", robot_zorv_k31WG},
    {"zorv_V4", robot_zorv_V4},
    {"zorv_V7", robot_zorv_V7},
    {"zorv_P23D", robot_zorv_P23D},
    {"zorv_k23", robot_zorv_k23},
    {"K29", robot_K29},
    {"zorv_W7", robot_zorv_W7},
    {"zorv_k6-UOW", robot_zorv_k6_UOW},
    {"zorv_k31M_2011", robot_zorv_k31M_2011},
    {"zorv_k21_JN12", robot_zorv_k21_JN12},
    {"zorv_k31_DXM", robot_zorv_k31_DXM},
    {"zorv_kR21", robot_zorv_kR21},
    {"zorv_kR31", robot_zorv_kR31},
    {"zorv_kR8", robot_zorv_kR8},
    {"zorv_k36", robot_zorv_k36},
    {"zorv_k38", robot_zorv_k38},
    {"zorv_k46", robot_zorv_k46},
    {"zorv_k21_YH", robot_zorv_k21_YH},
    {"zorv_kR36", robot_zorv_kR36},
    {"zorv_k21M", robot_zorv_k21M},
    {"zorv_kR31M_32", robot_zorv_kR31M_32},
    {"zorv_kR31_W1", robot_zorv_kR31_W1},
    {"zorv_kR36_21", robot_zorv_kR36_21},
    {"K4_P", robot_K4_P},
    {"zorv_k6P_45", robot_zorv_k6P_45},
    {"K8_P", robot_K8_P},
    {"K21_P", robot_K21_P},
    {"K23_P", robot_K23_P},
    {"K27_P", robot_K27_P},
    {"KR8_P", robot_KR8_P},
};

// One topic of the login: names, rate, where its chanel goes, and what is
// printed when it fails.
struct TopicPlan
{
    std::vector<std::string> names;
    double frequency;
    // The Impl member that keeps the chanel number between logins; login takes a value below 0 to
    // mean that no topic is registered.
    int ServiceInterface::Impl::*chanel;
    void (ServiceInterface::Impl::*handler)(zorv_sdk::InputParser &);
    const char *setFailure;        // null: the chanel is not checked
    const char *subscribeFailure;  // null: the subscription is not checked
};

// Real-time clients whose interface was destroyed from one of their own
// callbacks. Their thread cannot end itself: a later caller's thread releases
// them. Never destroyed: the program may end while such a thread is still on
// its way out of the callback, parking its client.
std::mutex &parkedMutex()
{
    static auto *mutex = new std::mutex();
    return *mutex;
}

std::vector<std::shared_ptr<zorv_sdk::RtdeClient>> &parkedClients()
{
    static auto *clients = new std::vector<std::shared_ptr<zorv_sdk::RtdeClient>>();
    return *clients;
}

void park(std::shared_ptr<zorv_sdk::RtdeClient> client)
{
    std::lock_guard<std::mutex> lock(parkedMutex());
    parkedClients().push_back(std::move(client));
}

// On a thread that is no real-time thread of a parked client.
void releaseParked()
{
    std::vector<std::shared_ptr<zorv_sdk::RtdeClient>> clients;
    {
        // Only the swap runs under the lock. The clients are destroyed when the local vector goes,
        // after the lock is free, so a client's thread that is just parking something is not
        // blocked by the thread that waits for it to end.
        std::lock_guard<std::mutex> lock(parkedMutex());
        clients.swap(parkedClients());
    }
}

}  // namespace

// Counts a handler in unless the gate is closed. Each true answer needs one leave, or a close from
// another thread would wait for ever.
bool HandlerGate::enter()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_)
        return false;
    ++running_;
    thread_ = std::this_thread::get_id();
    return true;
}

void HandlerGate::leave()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
    }
    left_.notify_all();
}

// Returns true when called from within a handler, where waiting would mean waiting for itself, and
// false once no handler is running. closed_ is set first in both cases, so no further handler can
// enter; the wait gives up the mutex so that leave can count down.
bool HandlerGate::close()
{
    std::unique_lock<std::mutex> lock(mutex_);
    closed_ = true;
    if (running_ > 0 && thread_ == std::this_thread::get_id())
        return true;
    left_.wait(lock, [this] { return running_ == 0; });
    return false;
}

bool HandlerGate::closed()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return closed_;
}

CallbackThreads::Inside::Inside(CallbackThreads &threads) : threads_(threads)
{
    std::lock_guard<std::mutex> lock(threads_.mutex_);
    threads_.threads_.push_back(std::this_thread::get_id());
}

CallbackThreads::Inside::~Inside()
{
    std::lock_guard<std::mutex> lock(threads_.mutex_);
    // Removes one entry only: nested callbacks register their thread once each, and the outer ones
    // must stay listed.
    threads_.threads_.erase(std::find(threads_.threads_.begin(), threads_.threads_.end(), std::this_thread::get_id()));
}

bool CallbackThreads::runsHere() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(threads_.begin(), threads_.end(), std::this_thread::get_id()) != threads_.end();
}

// Returns a shared pointer of its own, so the robot stays alive for the caller even if a login
// replaces it meanwhile. Throws while no robot is set.
ServiceInterface::Impl::RobotPtr requireRobot(const ServiceInterface::Impl &impl)
{
    auto robot = impl.robot();
    if (!robot)
        throw ZorvException(common_interface::error_code::kNotLogined, "ServiceInterface: not logged in");
    return robot;
}

}  // namespace legacy
}  // namespace kovo

using namespace kovo::legacy;

ServiceInterface::Impl::Impl()
    : rpcClient(std::make_shared<kovo::zorv_sdk::RpcClient>()),
      rtdeClient(std::make_shared<kovo::zorv_sdk::RtdeClient>(0))
{
    for (int i = 0; i < 6; ++i) {
        jointMaxAcc[i] = 25.0;
        jointMaxVelc[i] = 25.0;
    }
    ServiceInterface::initToolInEndDescDataType(profileTool);
    ServiceInterface::initMoveRelativeDataType(relativeOffset);
    ServiceInterface::initCoordCalibrateByJointAngleAndToolDataType(relativeCoordinate);
    ServiceInterface::initCoordCalibrateByJointAngleAndToolDataType(teachCoordinate);
}

ServiceInterface::Impl::~Impl()
{
    // False means that no handler runs any more and none can start, so no topic callback uses this
    // Impl while its members go.
    if (!gate->close()) {
        releaseParked();
        return;  // the members go on this thread, the real-time client with them
    }
    // Destroyed from one of its callbacks, on the real-time thread: stop the
    // delivery now and leave the client's end to another thread.
    if (rtdeClient.use_count() == 1) {
        // Done only when this is the last owner; with another owner left, dropping the member does
        // not end the client here.
        rtdeClient->logout();
        rtdeClient->disconnect();
        // Moving leaves the member empty, so its destruction on this thread does nothing. The gate
        // and the thread list that the callback still needs on its way out are held by the
        // subscription itself.
        park(std::move(rtdeClient));
    }
}

ServiceInterface::Impl::RobotPtr ServiceInterface::Impl::robot() const
{
    std::lock_guard<std::mutex> lock(robotMutex);
    return robotInterface;
}

void ServiceInterface::Impl::setRobot(RobotPtr robot)
{
    std::lock_guard<std::mutex> lock(robotMutex);
    robotInterface = std::move(robot);
}

// Each map is fetched without the lock and only moved in under it, so readers such as forward
// kinematics do not wait for the controller. If a query throws, the maps stored before it stay and
// the later ones keep their former content.
void ServiceInterface::Impl::loadKinematics(const RobotPtr &robot)
{
    auto config = robot->getRobotConfig();
    auto real = config->getKinematicsParam(true);
    {
        std::lock_guard<std::mutex> lock(kinematicsMutex);
        realKinematics = std::move(real);
    }
    auto theoretical = config->getKinematicsParam(false);
    {
        std::lock_guard<std::mutex> lock(kinematicsMutex);
        theoreticalKinematics = std::move(theoretical);
    }
    auto compensation = config->getKinematicsCompensate(kReferenceTemperature);
    {
        std::lock_guard<std::mutex> lock(kinematicsMutex);
        kinematicsCompensation = std::move(compensation);
    }
}

std::vector<double> ServiceInterface::Impl::currentTcpOffset() const
{
    std::lock_guard<std::mutex> lock(kinematicsMutex);
    return tcpOffset;
}

ServiceInterface::ServiceInterface() : impl(std::make_unique<Impl>())
{
    releaseParked();
}

ServiceInterface::~ServiceInterface() = default;

int ServiceInterface::robotServiceLogin(const char *host, int port, const char *userName, const char *password)
{
    Impl &d = *impl;
    // From one of this object's callbacks the login cannot complete: its
    // topics need the real-time thread that the callback may hold, and a log
    // line may come from inside a request that holds the RPC link. The answer
    // of a busy link, before anything is dropped.
    if (d.inOwnCallback())
        return ResultSendRequestError;
    if (!host || !userName || !password)
        return ResultParamError;
    return guarded([&]() -> int {
        d.rpcClient->setRequestTimeout(1000);
        int connected;
        try {
            connected = d.rpcClient->connect(host, port + kRpcPortOffset);
        } catch (const ZorvException &) {
            // Handlers are tried in order: this one passes SDK errors on before the general one
            // below can take them for an unreadable host.
            throw;
        } catch (const std::exception &e) {  // a host text that is no address
            std::cerr << e.what() << std::endl;
            return ResultSocketConnectFailed;
        }
        // A refused login is no failure of the call: ask whether it took.
        if (connected != 0 || d.rpcClient->login(userName, password) != 0 || !d.rpcClient->hasLogined())
            return ResultSocketConnectFailed;

        const auto names = d.rpcClient->getRobotNames();
        if (names.empty())
            return ResultRealRobotMissing;
        auto robot = d.rpcClient->getRobotInterface(names.front());
        // From here on requireRobot succeeds, even if a later step of this login fails.
        d.setRobot(robot);
        auto offset = padded(robot->getRobotConfig()->getTcpOffset());
        {
            std::lock_guard<std::mutex> lock(d.kinematicsMutex);
            d.tcpOffset = std::move(offset);
        }

        int result = ResultSuccess;
        int rtde;
        try {
            rtde = d.rtdeClient->connect(host, port + kRtdePortOffset);
        } catch (const std::exception &e) {  // connect information it could not read
            std::cerr << e.what() << std::endl;
            rtde = -1;
        }
        // A failing real-time link does not end the login: it is kept in result while the topics,
        // the robot type and the kinematics are still handled.
        if (rtde != 0 && rtde != 1)  // 1: already connected
            result = ResultSocketConnectFailed;
        else if (!d.rtdeClient->hasLogined())  // a second login keeps the first's delivery
            result = d.rtdeClient->login(userName, password) == 0 ? ResultSuccess : ResultSocketConnectFailed;

        const TopicPlan topics[] = {
            {{"R1_robot_mode", "R1_actual_q", "R1_actual_current", "R1_target_q", "R1_target_qd",
              "R1_joint_temperatures", "R1_actual_TCP_pose", "R1_actual_qd", "R1_actual_joint_voltage",
              "R1_target_current", "R1_actual_TCP_speed"},
             50.0, &Impl::stateTopic, &Impl::onState, nullptr, nullptr},
            {{"R1_message"}, 200.0, &Impl::messageTopic, &Impl::onMessage, "Set message topic fail!", nullptr},
            {{"R1_standard_digital_input_bits", "R1_standard_digital_output_bits"}, 10.0, &Impl::ioTopic,
             &Impl::onIo, "Set io topic fail!", "Subscribe to io state FAILED"},
            {{"R1_safety_mode"}, 20.0, &Impl::safetyTopic, &Impl::onSafety, "Set safety mode topic fail!",
             "Subscribe to safety mode FAILED"},
        };
        // The callback holds shared copies of the gate and the thread list because both must
        // outlive the Impl. record is a bare pointer and may be used only after enter has returned
        // true.
        const std::shared_ptr<HandlerGate> gate = d.gate;
        const std::shared_ptr<CallbackThreads> threads = d.callbackThreads;
        Impl *record = &d;
        for (const TopicPlan &topic : topics) {
            // A second login registers its topics afresh: drop those of the
            // first, which would otherwise be delivered twice.
            if (d.*topic.chanel >= 0) {
                d.rtdeClient->removeTopic(false, d.*topic.chanel);
                // Cleared before setTopic, which may fail and end the login: the number of a
                // removed chanel would otherwise stay and be removed again next time.
                d.*topic.chanel = -1;
            }
            const int chanel = d.rtdeClient->setTopic(false, topic.names, topic.frequency, 0);
            if (topic.setFailure && chanel < 0) {
                std::cout << topic.setFailure << std::endl;
                // Ends the login at once: the topics set so far stay registered, and the robot
                // type and kinematics are not read.
                return -1;
            }
            d.*topic.chanel = chanel;
            // Copied because topic refers to the local array, which is gone when callbacks run
            // after the login.
            const auto handler = topic.handler;
            const int subscribed =
                d.rtdeClient->subscribe(chanel, [gate, threads, record, handler](kovo::zorv_sdk::InputParser &p) {
                    if (!gate->enter())
                        return;  // the interface is gone
                    struct Leave
                    {
                        // Declared before inside and so destroyed after it: the gate is left last,
                        // also when the handler throws. Leaving earlier would let a waiting
                        // destructor go on while the callback still had work to do.
                        HandlerGate &gate;
                        ~Leave() { gate.leave(); }
                    } leave{*gate};
                    const CallbackThreads::Inside inside(*threads);
                    (record->*handler)(p);
                });
            if (topic.subscribeFailure && subscribed != 0)
                std::cout << topic.subscribeFailure << std::endl;
        }

        const std::string typeName = robot->getRobotConfig()->getRobotType();
        // A name that is in no row leaves robotType as it was.
        for (const RobotTypeRow &row : kRobotTypes) {
            if (typeName == row.name) {
                d.robotType = row.code;
                break;
            }
        }

        // In any other mode the kinematics maps keep what they held before the login.
        if (robot->getRobotState()->getRobotModeType() == RobotModeType::Running)
            d.loadKinematics(robot);
        return result;
    });
}

int ServiceInterface::robotServiceLogin(const char *host, int port, const char *userName, const char *password,
                                        RobotType &robotType, RobotDhPara &dhPara)
{
    const int result = robotServiceLogin(host, port, userName, password);
    if (result != ResultSuccess)
        return result;
    return guarded([&]() -> int {
        auto compensation = requireRobot(*impl)->getRobotConfig()->getKinematicsCompensate(kReferenceTemperature);
        const auto group = [&compensation](const char *key, double (&out)[6]) {
            const auto it = compensation.find(key);
            // A missing key or a list of any length but six gives six zeros, unlike dhTable, which
            // keeps the values of a short list.
            const bool valid = it != compensation.end() && it->second.size() == 6;
            for (int i = 0; i < 6; ++i)
                out[i] = valid ? it->second[i] : 0.0;
        };
        RobotDhPara dh = dhPara;
        group("alpha", dh.alpha);
        group("a", dh.a);
        group("d", dh.d);
        group("theta", dh.theta);
        dhPara = dh;
        robotType = static_cast<RobotType>(impl->robotType.load());
        return ResultSuccess;
    });
}

int ServiceInterface::robotServiceLogout()
{
    return guarded([this] {
        // Only the real-time client's answer is returned. The robot interface and the chanel
        // numbers stay; the next login replaces them.
        impl->rpcClient->logout();
        return impl->rtdeClient->logout();
    });
}

void ServiceInterface::robotServiceGetConnectStatus(bool &connected)
{
    try {
        connected = impl->rpcClient->hasLogined();
    } catch (const ZorvException &e) {
        std::cerr << e.what() << std::endl;
    }
}

RobotType ServiceInterface::getRobotType()
{
    return static_cast<RobotType>(impl->robotType.load());
}

int ServiceInterface::robotServiceRobotHandShake(bool reportProgress)
{
    return guarded([&]() -> int {
        auto robot = requireRobot(*impl);
        auto manage = robot->getRobotManage();
        auto state = robot->getRobotState();
        // Sent once; the loop then watches for Idle, up to ten times, with timing.handshakePause
        // after each try that does not return.
        int r = manage->poweron();
        for (int attempt = 0; attempt < 10; ++attempt) {
            const bool idle = r == 0 && state->getRobotModeType() == RobotModeType::Idle;
            if (reportProgress) {
                if (idle) {
                    std::cout << "power on success!" << std::endl;
                    // startup's code replaces that of the power-on, so a failed start is what the
                    // caller gets after the last attempt.
                    r = manage->startup();
                    if (r == 0) {
                        std::cout << "Robot start up success!" << std::endl;
                        return ResultSuccess;
                    }
                    std::cout << "Robot start up failed!" << std::endl;
                } else {
                    std::cout << "Robot power on failed!" << std::endl;
                }
            } else if (idle) {
                // Without progress reports, reaching Idle is enough: the answer of startup does
                // not change the result.
                manage->startup();
                return ResultSuccess;
            }
            std::this_thread::sleep_for(timing.handshakePause);
        }
        // The controller accepted the power-on but the robot never reached
        // Idle: that is no success.
        return r == 0 ? static_cast<int>(ResultFailed) : r;
    });
}
