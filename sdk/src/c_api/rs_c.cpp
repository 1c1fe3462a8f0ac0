// The rs_ contexts, their registry and login, and the rs_ functions that do
// more than pass their arguments on (the others are rows in c_rows_rs.cpp).

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <string>
#include <vector>

#include "c_api/rs_context.h"
#include "common/settings.h"

using namespace zorv_robot_namespace;

namespace kovo {
namespace c_api {
namespace rs {

namespace {

// ---- Registry ------------------------------------------------------------------

struct Entry
{
    RsHandle handle;
    std::shared_ptr<Context> context;
};

struct Registry
{
    std::mutex contextMutex;
    std::vector<Entry> entries;  // in creation order
    uint16_t counter = 0;
    // The gates of the contexts taken out of the list, for as long as their
    // context or a callback of it lives: rs_uninitialize waits for these too,
    // also while another thread is ending them.
    std::vector<std::weak_ptr<CallbackGate>> ended;

    // Under contextMutex: the context leaves the list of living ones.
    void takeOut(const Context &context)
    {
        ended.erase(std::remove_if(ended.begin(), ended.end(),
                                   [](const std::weak_ptr<CallbackGate> &gate) { return gate.expired(); }),
                    ended.end());
        ended.push_back(context.gate());
    }
};

Registry &registry()
{
    // Never destroyed: contexts still alive at exit are not torn down by a
    // static destructor while their threads may run.
    static Registry *r = new Registry();
    return *r;
}

uint64_t nextToken()
{
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// A row of six joint angles as the waypoint of its flange pose.
wayPoint_S waypointOfRow(ServiceInterface &service, const double *row)
{
    wayPoint_S w{};
    service.robotServiceRobotFk(row, 6, w);  // kinematics of the stored parameters: no failure to report
    return w;
}

// count rows of six joint angles (null only with none).
std::vector<wayPoint_S> waypointsOfRows(ServiceInterface &service, const double *rows, int count)
{
    if (count > 0) {
        required(rows);
    }
    std::vector<wayPoint_S> list;
    list.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        list.push_back(waypointOfRow(service, rows + static_cast<size_t>(i) * 6));
    }
    return list;
}

// The first min(list length, capacity) entries into out, their number into
// count.
template <class T>
void listToC(const std::vector<T> &list, T *out, int capacity, int *count)
{
    const size_t n = std::min(list.size(), static_cast<size_t>(std::max(capacity, 0)));
    std::copy(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n), out);
    *count = static_cast<int>(n);
}

// The pointers of listToC, checked before the operation runs.
template <class T>
void requireList(T *out, int capacity, int *count)
{
    required(count);
    if (capacity > 0) {
        required(out);
    }
}

}  // namespace

// ---- Callback gates ----------------------------------------------------------------

namespace {

// What every gate shares: the one lock, the wake-up of closers, and which
// thread waits in a close for which gate.
struct Gates
{
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::thread::id, const CallbackGate *> waiting;
};

Gates &gates()
{
    static Gates *g = new Gates();  // never destroyed, as the registry
    return *g;
}

}  // namespace

bool CallbackGate::enter()
{
    Gates &g = gates();
    std::lock_guard<std::mutex> lock(g.mutex);
    if (closed_) {
        return false;
    }
    running_.push_back(std::this_thread::get_id());
    return true;
}

void CallbackGate::leave()
{
    Gates &g = gates();
    {
        std::lock_guard<std::mutex> lock(g.mutex);
        running_.erase(std::find(running_.begin(), running_.end(), std::this_thread::get_id()));
    }
    g.changed.notify_all();
}

bool CallbackGate::waitWouldReach(std::thread::id self) const
{
    const Gates &g = gates();
    // No circle of waits exists (close() lets none form), so the walk ends.
    std::vector<const CallbackGate *> todo{this};
    while (!todo.empty()) {
        const CallbackGate *gate = todo.back();
        todo.pop_back();
        for (const std::thread::id &thread : gate->running_) {
            if (thread == self) {
                return true;
            }
            const auto waits = g.waiting.find(thread);
            if (waits != g.waiting.end()) {
                todo.push_back(waits->second);
            }
        }
    }
    return false;
}

size_t CallbackGate::closers() const
{
    Gates &g = gates();
    std::lock_guard<std::mutex> lock(g.mutex);
    return static_cast<size_t>(std::count_if(g.waiting.begin(), g.waiting.end(),
                                             [this](const auto &wait) { return wait.second == this; }));
}

void CallbackGate::close()
{
    Gates &g = gates();
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> lock(g.mutex);
    closed_ = true;
    // A thread that would wait for itself returns at once; every wait that
    // starts is checked under the same lock, so no circle of waits forms.
    while (!running_.empty() && !waitWouldReach(self)) {
        g.waiting[self] = this;
        g.changed.wait(lock);
        g.waiting.erase(self);
    }
}

// ---- Context ---------------------------------------------------------------------

Context::Context() : token_(nextToken()), service_(std::make_unique<ServiceInterface>()) {}

Context::~Context()
{
    service_.reset();
}

CoordCalibrateByJointAngleAndTool Context::userCoordinate() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return userCoordinate_;
}

void Context::setUserCoordinate(const CoordCalibrateByJointAngleAndTool &coord)
{
    std::lock_guard<std::mutex> lock(mutex_);
    userCoordinate_ = coord;
    userCoordinateSet_ = true;
}

void Context::setBaseCoordinate()
{
    std::lock_guard<std::mutex> lock(mutex_);
    userCoordinate_.coordinateType = 0;
    std::memset(userCoordinate_.jointAngleSets, 0, sizeof(userCoordinate_.jointAngleSets));
    userCoordinateSet_ = false;
}

template <class F>
int Context::setCallback(Slot<F> Context::*slot, F function, void *arg, F relay,
                         int (ServiceInterface::*registration)(F, void *))
{
    if (function != nullptr) {
        std::lock_guard<std::mutex> lock(mutex_);
        this->*slot = Slot<F>{function, arg};
    }
    return (*service_.*registration)(function != nullptr ? relay : nullptr, tokenArg());
}

int Context::setJointStatusCallback(RealTimeJointStatusCallback function, void *arg)
{
    return setCallback(&Context::jointStatus_, function, arg, &Context::onJointStatus,
                       &ServiceInterface::robotServiceRegisterRealTimeJointStatusCallback);
}

int Context::setRoadPointCallback(RealTimeRoadPointCallback function, void *arg)
{
    return setCallback(&Context::roadPoint_, function, arg, &Context::onRoadPoint,
                       &ServiceInterface::robotServiceRegisterRealTimeRoadPointCallback);
}

int Context::setEndSpeedCallback(RealTimeEndSpeedCallback function, void *arg)
{
    return setCallback(&Context::endSpeed_, function, arg, &Context::onEndSpeed,
                       &ServiceInterface::robotServiceRegisterRealTimeEndSpeedCallback);
}

int Context::setMovepStepCallback(RobotMovepStepNumCallback function, void *arg)
{
    return setCallback(&Context::movepStep_, function, arg, &Context::onMovepStep,
                       &ServiceInterface::robotServiceRegisterMovepStepNumNotifyCallback);
}

int Context::setLogCallback(RobotLogPrintCallback function, void *arg)
{
    return setCallback(&Context::log_, function, arg, &Context::onLog,
                       &ServiceInterface::robotServiceRegisterLogPrintCallback);
}

int Context::setEventCallback(RobotEventCallbackC function, void *arg)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        event_ = Slot<RobotEventCallbackC>{function, arg};
    }
    return service_->robotServiceRegisterRobotEventInfoCallback(function ? &Context::onEvent : nullptr,
                                                                function ? tokenArg() : nullptr);
}

template <class F, class... A>
void Context::relay(void *token, Slot<F> Context::*slot, A... args)
{
    // Keeps the context while its callback runs.
    std::shared_ptr<Context> self = findContextByToken(reinterpret_cast<uintptr_t>(token));
    if (!self) {
        return;
    }
    const std::shared_ptr<CallbackGate> gate = self->gate_;
    if (!gate->enter()) {
        return;
    }
    struct Leave
    {
        CallbackGate &gate;
        ~Leave() { gate.leave(); }
    } leave{*gate};
    Slot<F> callback;
    {
        std::lock_guard<std::mutex> lock(self->mutex_);
        callback = (*self).*slot;
    }
    if (callback.function != nullptr) {
        callback.function(args..., callback.arg);  // may destroy the context
    }
    // Let go inside the gate: a destroy that waits for this callback holds
    // the last reference then, and the context goes on its thread. Only a
    // context destroyed without that wait goes here, on its own thread.
    self.reset();
}

void Context::onJointStatus(const JointStatus *status, int size, void *token)
{
    relay(token, &Context::jointStatus_, status, size);
}

void Context::onRoadPoint(const wayPoint_S *wayPoint, void *token)
{
    relay(token, &Context::roadPoint_, wayPoint);
}

void Context::onEndSpeed(double speed, void *token)
{
    relay(token, &Context::endSpeed_, speed);
}

void Context::onMovepStep(int step, void *token)
{
    relay(token, &Context::movepStep_, step);
}

void Context::onLog(LOG_LEVEL level, const char *text, void *token)
{
    relay(token, &Context::log_, level, text);
}

void Context::onEvent(const RobotEventInfo *info, void *token)
{
    if (info == nullptr) {
        return;
    }
    const RobotEventInfoC event{info->eventType, info->eventCode, info->eventContent.c_str()};
    relay(token, &Context::event_, static_cast<const RobotEventInfoC *>(&event));
}

std::shared_ptr<Context> findContext(RsHandle handle)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.contextMutex);
    for (const Entry &entry : r.entries) {
        if (entry.handle == handle) {
            return entry.context;
        }
    }
    return nullptr;
}

std::shared_ptr<Context> findContextByToken(uint64_t token)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.contextMutex);
    for (const Entry &entry : r.entries) {
        if (entry.context->token() == token) {
            return entry.context;
        }
    }
    return nullptr;
}

void RegistryAccess::setCounter(uint16_t value)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> lock(r.contextMutex);
    r.counter = value;
}

}  // namespace rs
}  // namespace c_api
}  // namespace kovo

namespace zorv_robot_namespace {

namespace rs = kovo::c_api::rs;
using rs::call;
using rs::Context;
using rs::deref;

// ---- Contexts and login --------------------------------------------------------------

extern "C" int rs_initialize(void)
{
    return 0;
}

extern "C" int rs_uninitialize(void)
{
    std::vector<rs::Entry> gone;
    // Contexts ended before, whose callbacks may still run: those that
    // another thread is ending now, and those that a callback of their own
    // ended.
    std::vector<std::shared_ptr<rs::CallbackGate>> ending;
    {
        rs::Registry &r = rs::registry();
        std::lock_guard<std::mutex> lock(r.contextMutex);
        for (const std::weak_ptr<rs::CallbackGate> &gate : r.ended) {
            if (auto living = gate.lock()) {
                ending.push_back(std::move(living));
            }
        }
        gone.swap(r.entries);
        for (const rs::Entry &entry : gone) {
            r.takeOut(*entry.context);
        }
    }
    // Outside the lock: a running callback of one of them may be inside an
    // rs_ function. None of them starts a callback any more before the first
    // wait.
    for (const rs::Entry &entry : gone) {
        entry.context->closeCallbacks();
    }
    for (const std::shared_ptr<rs::CallbackGate> &gate : ending) {
        gate->close();
    }
    gone.clear();
    return 0;
}

extern "C" int rs_create_context(RsHandle *rshd)
{
    if (rshd == nullptr) {
        return rs::kNoContext;
    }
    std::shared_ptr<Context> context;
    try {
        context = std::make_shared<Context>();
    } catch (const std::exception &e) {
        return kovo::legacy::reportOther(e.what());
    }
    rs::Registry &r = rs::registry();
    std::lock_guard<std::mutex> lock(r.contextMutex);
    if (r.entries.size() >= rs::kContextLimit) {
        return rs::kNoFreeContext;
    }
    // After a wrap the counter may reach a handle still in use: skip it, so
    // that a handle always names one context. There is a free one among the
    // next kContextLimit + 1.
    const auto inUse = [&r](RsHandle h) {
        return std::any_of(r.entries.begin(), r.entries.end(), [h](const rs::Entry &e) { return e.handle == h; });
    };
    RsHandle handle = r.counter++;
    while (inUse(handle)) {
        handle = r.counter++;
    }
    r.entries.push_back({handle, std::move(context)});
    *rshd = handle;
    return 0;
}

extern "C" int rs_destory_context(RsHandle rshd)
{
    std::shared_ptr<Context> gone;
    {
        rs::Registry &r = rs::registry();
        std::lock_guard<std::mutex> lock(r.contextMutex);
        const auto it = std::find_if(r.entries.begin(), r.entries.end(),
                                     [rshd](const rs::Entry &e) { return e.handle == rshd; });
        if (it == r.entries.end()) {
            return rs::kNoContext;
        }
        gone = std::move(it->context);
        r.entries.erase(it);
        r.takeOut(*gone);
    }
    gone->closeCallbacks();
    // The context goes here, or when a call running on it ends.
    gone.reset();
    return 0;
}

namespace {

// The interface refuses what cannot complete from one of its own callbacks
// (a login, a start-up); this layer names that refusal 1004.
bool inOwnCallback(Context &c)
{
    return ServiceInterfaceAccess::impl(c.service()).inOwnCallback();
}

}  // namespace

extern "C" int rs_login(RsHandle rshd, const char *addr, int port)
{
    return call(rshd, [&](Context &c) {
        if (inOwnCallback(c)) {
            return rs::kInOwnCallback;
        }
        const std::string user = kovo::zorv_sdk::setting(rs::kUserVariable, rs::kDefaultLogin);
        const std::string password = kovo::zorv_sdk::setting(rs::kPasswordVariable, rs::kDefaultLogin);
        return c.service().robotServiceLogin(addr, port, user.c_str(), password.c_str());
    });
}

extern "C" void print_plan(const MoveProfile_t *) {}
extern "C" void print_move_relative_offset(const MoveRelative *) {}
extern "C" void print_waypoint(const wayPoint_S *) {}
extern "C" void print_tool_dynamics(const ToolDynamicsParam *) {}

extern "C" int rs_setcallback_realtime_roadpoint(RsHandle rshd, RealTimeRoadPointCallback function, void *arg)
{
    return call(rshd, [&](Context &c) { return c.setRoadPointCallback(function, arg); });
}

extern "C" int rs_setcallback_realtime_joint_status(RsHandle rshd, RealTimeJointStatusCallback function, void *arg)
{
    return call(rshd, [&](Context &c) { return c.setJointStatusCallback(function, arg); });
}

extern "C" int rs_setcallback_realtime_end_speed(RsHandle rshd, RealTimeEndSpeedCallback function, void *arg)
{
    return call(rshd, [&](Context &c) { return c.setEndSpeedCallback(function, arg); });
}

extern "C" int rs_setcallback_robot_event(RsHandle rshd, RobotEventCallbackC function, void *arg)
{
    return call(rshd, [&](Context &c) { return c.setEventCallback(function, arg); });
}

extern "C" int rs_setcallback_robot_loginfo(RsHandle rshd, RobotLogPrintCallback function, void *arg)
{
    return call(rshd, [&](Context &c) { return c.setLogCallback(function, arg); });
}

extern "C" int rs_setcallback_movep_step_num(RsHandle rshd, RobotMovepStepNumCallback function, void *arg)
{
    return call(rshd, [&](Context &c) { return c.setMovepStepCallback(function, arg); });
}

// ---- Move profile -------------------------------------------------------------------

extern "C" int rs_set_blend_radius(RsHandle rshd, double radius)
{
    return call(rshd, [&](Context &c) {
        if (!(radius > 0.0 && radius <= 0.05)) {
            return rs::kOutOfRange;
        }
        c.service().robotServiceSetGlobalBlendRadius(static_cast<float>(radius));  // its refusal is not reported
        return 0;
    });
}

extern "C" int rs_set_circular_loop_times(RsHandle rshd, int times)
{
    return call(rshd, [&](Context &c) {
        if (times < 1 || times > 1000) {
            return rs::kOutOfRange;
        }
        c.service().robotServiceSetGlobalCircularLoopTimes(times);
        return 0;
    });
}

// ---- The context's coordinate system ---------------------------------------------------

extern "C" int rs_set_user_coord(RsHandle rshd, const CoordCalibrateByJointAngleAndTool *userCoord)
{
    return call(rshd, [&](Context &c) {
        c.setUserCoordinate(deref(userCoord));
        return 0;
    });
}

extern "C" int rs_set_base_coord(RsHandle rshd)
{
    return call(rshd, [](Context &c) {
        c.setBaseCoordinate();
        return 0;
    });
}

extern "C" int rs_move_line_to(RsHandle rshd, const Pos *target, const ToolInEndDesc *tool, bool isBlock)
{
    return call(rshd, [&](Context &c) {
        return c.service().robotMoveLineToTargetPosition(c.userCoordinate(), deref(target), deref(tool), isBlock);
    });
}

extern "C" int rs_move_joint_to(RsHandle rshd, const Pos *target, const ToolInEndDesc *tool, bool isBlock)
{
    return call(rshd, [&](Context &c) {
        return c.service().robotMoveJointToTargetPosition(c.userCoordinate(), deref(target), deref(tool), isBlock);
    });
}

// ---- Offline track and streaming -------------------------------------------------------

extern "C" int rs_append_offline_track_waypoint(RsHandle rshd, const double *jointAngles, int count)
{
    return call(rshd, [&](Context &c) {
        if (count < 0 || count > 3000) {
            return rs::kOutOfRange;
        }
        return c.service().robotServiceOfflineTrackWaypointAppend(
            rs::waypointsOfRows(c.service(), jointAngles, count));
    });
}

extern "C" int rs_set_waypoints_to_canbus(RsHandle rshd, const double *jointAngles, int count)
{
    return call(rshd, [&](Context &c) {
        if (count < 0) {
            return rs::kOutOfRange;
        }
        return c.service().robotServiceSetRobotPosData2Canbus(rs::waypointsOfRows(c.service(), jointAngles, count));
    });
}

extern "C" int rs_startup_excit_traj_track(RsHandle rshd, const char *trackFile, int8_t type, int8_t subtype)
{
    return call(rshd, [&](Context &c) {
        return c.service().startupOfflineExcitTrajService(trackFile, kovo::c_api::EnumArg{type}, subtype, true);
    });
}

extern "C" int rs_get_dynidentify_results(RsHandle rshd, int *results, int capacity, int *count)
{
    return call<rs::NonZero>(rshd, [&](Context &c) {
        rs::requireList(results, capacity, count);
        std::vector<int> list;
        const int result = c.service().getDynIdentifyResultsService(list);
        if (result == 0) {
            rs::listToC(list, results, capacity, count);
        }
        return result;
    });
}

// ---- Kinematics ----------------------------------------------------------------------------

extern "C" int rs_forward_kin(RsHandle rshd, const double *jointAngle, wayPoint_S *wayPoint)
{
    return call(rshd, [&](Context &c) { return c.service().robotServiceRobotFk(jointAngle, 6, deref(wayPoint)); });
}

extern "C" int rs_inverse_kin_closed_form(RsHandle rshd, const Pos *pos, const Ori *ori, IkSolutions *ikSolutions)
{
    return call(rshd, [&](Context &c) {
        IkSolutions &out = deref(ikSolutions);
        std::vector<wayPoint_S> all;
        const int result = c.service().robotServiceRobotIk(deref(pos), deref(ori), all);
        if (result == 0) {
            const size_t n = std::min(all.size(), sizeof(out.solutions) / sizeof(out.solutions[0]));
            std::copy(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), out.solutions);
            out.solutionCount = static_cast<int>(n);
        }
        return result;
    });
}

extern "C" int rs_tool_calibration(RsHandle rshd, const ToolCalibrationPoints *points, ToolInEndDesc *toolInEnd)
{
    return call(rshd, [&](Context &c) {
        const ToolCalibrationPoints &p = deref(points);
        ToolInEndDesc &tool = deref(toolInEnd);
        // Counts beyond the record's arrays would read past it.
        if (p.positionPointCount < 0 || p.positionPointCount > 4 || p.orientationPointCount < 0 ||
            p.orientationPointCount > 3) {
            return rs::kOutOfRange;
        }
        const std::vector<wayPoint_S> positions(p.positionPoints, p.positionPoints + p.positionPointCount);
        const std::vector<wayPoint_S> orientations(p.orientationPoints,
                                                   p.orientationPoints + p.orientationPointCount);
        return c.service().robotServiceToolCalibration(positions, orientations,
                                                       kovo::c_api::EnumArg{p.orientationMethod}, tool);
    });
}

// ---- Start-up and robot state ----------------------------------------------------------------

extern "C" int rs_robot_startup(RsHandle rshd, const ToolDynamicsParam *tool, uint8_t collisionClass, bool readPose,
                                bool staticCollisionDetect, int boardMaxAcc, int *state)
{
    return call(rshd, [&](Context &c) {
        if (inOwnCallback(c)) {
            return rs::kInOwnCallback;
        }
        return c.service().rootServiceRobotStartup(deref(tool), collisionClass, readPose, staticCollisionDetect,
                                                   boardMaxAcc, rs::EnumOut<ROBOT_SERVICE_STATE>(state), true);
    });
}

extern "C" int rs_set_collision_class2(RsHandle rshd, int grade, int mode)
{
    const int level = static_cast<int>(static_cast<unsigned>(grade) | (static_cast<unsigned>(mode) << 5));
    return call(rshd, [&](Context &c) { return c.service().robotServiceSetRobotCollisionClass(level); });
}

extern "C" int rs_get_joint_status(RsHandle rshd, JointStatus *status)
{
    return call(rshd, [&](Context &c) { return c.service().robotServiceGetRobotJointStatus(status, 6); });
}

extern "C" int rs_get_robot_end_speed(RsHandle rshd, float *speed)
{
    // The diagnosis record holds no end speed: the one of the last state
    // update is reported once the robot answered.
    return call(rshd, [&](Context &c) {
        float &out = deref(speed);
        RobotDiagnosis diagnosis{};
        const int result = c.service().robotServiceGetRobotDiagnosisInfo(diagnosis);
        if (result == ResultSuccess) {
            out = static_cast<float>(ServiceInterfaceAccess::impl(c.service()).endSpeed.load());
        }
        return result;
    });
}

extern "C" int rs_set_robot_joint_motion_range(RsHandle rshd, const JointRangeOfMotionRange *ranges, bool enable)
{
    return call(rshd, [&](Context &c) {
        const JointRangeOfMotionRange *six = kovo::c_api::required(ranges);
        JointRangeOfMotion range{};
        range.enable = enable;
        std::copy(six, six + 6, range.range);
        return c.service().robotServiceSetJointRangeOfMotion(range);
    });
}

extern "C" const char *rs_get_error_information_by_errcode(RsHandle, int code)
{
    // Texts handed out stay where they are until the library goes.
    static std::mutex mutex;
    static auto *texts = new std::map<int, std::string>();
    try {
        const std::string text = ServiceInterface::getErrDescByCode(static_cast<RobotErrorCode>(code));
        if (text.empty()) {
            return "";
        }
        std::lock_guard<std::mutex> lock(mutex);
        return texts->emplace(code, text).first->second.c_str();
    } catch (...) {
        return "";
    }
}

// ---- Lists into caller arrays ------------------------------------------------------------------

extern "C" int rs_get_board_io_config(RsHandle rshd, int ioType, RobotIoDesc *configs, int capacity, int *count)
{
    return call(rshd, [&](Context &c) {
        rs::requireList(configs, capacity, count);
        std::vector<RobotIoDesc> list;
        const int result =
            c.service().robotServiceGetBoardIOConfig({static_cast<RobotIoType>(kovo::c_api::EnumArg{ioType})}, list);
        if (result == 0) {
            rs::listToC(list, configs, capacity, count);
        }
        return result;
    });
}

extern "C" int rs_parse_file_as_roadpoint_collection(RsHandle rshd, const char *fileName, int poseType,
                                                     const double *referenceJointAngle,
                                                     const ToolInEndDesc *toolInEnd, wayPoint_S *wayPoints,
                                                     int capacity, int *count)
{
    return call(rshd, [&](Context &c) {
        rs::requireList(wayPoints, capacity, count);
        std::vector<wayPoint_S> list;
        const int result = c.service().parseFileAsRoadpointCollection(
            fileName, kovo::c_api::EnumArg{poseType}, referenceJointAngle, deref(toolInEnd), list);
        if (result == 0) {
            rs::listToC(list, wayPoints, capacity, count);
        }
        return result;
    });
}

}  // namespace zorv_robot_namespace
