/*
 * Runs force-controlled robot tasks: each start call checks its parameters, sends a dynamic model
 * and then a target force to the controller, stores a TaskRecord and wakes a monitor thread. The
 * monitor compares that record with the clock and with the pose and force that a real-time
 * subscription writes into a shared cache, and puts any non-zero outcome in state_.
 * fcWaitCondition polls state_, and a registered callback receives it, until fcExit sets the idle
 * flag. Task, cache, flags and callback have separate mutexes, and a generation number ties an
 * outcome to the task it was computed for.
 */
#include "zorv_sdk/force_control/force_control.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <stdexcept>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <utility>

#include "force_control/guide_traj_move.h"
#include "force_control/progress.h"
#include "zorv_sdk/math/robot_math.h"
#include "zorv_sdk/rpc/rpc_client.h"
#include "zorv_sdk/rtde/rtde_client.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::RobotInterface;
using common_interface::TaskFrameType;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// Stored in TaskRecord::type, where 0 means that no task was stored yet; runMonitors selects its
// checks by them.
constexpr int kTouch = 1;
constexpr int kSearch = 2;
constexpr int kInsert = 3;
constexpr int kConstant = 4;

// Outcomes held in state_, returned by fcWaitCondition and passed to the callback. None may be 0,
// which stands for "no outcome yet".
constexpr int kForceReached = 1;
constexpr int kTooFar = -1;
constexpr int kInsertDepth = 2;
constexpr int kSearchFound = 3;
constexpr int kForceLimit = -3;
constexpr int kMotionEnded = 4;
constexpr int kTimeout = -100;

// A search counts as found once the pose value on its axis differs from the start by more than
// this: 0.004 goes on, 0.006 ends it.
constexpr double kSearchTravel = 0.005;

// The values of the real-time topic. Shared with the subscriber, which may
// outlive the component when the real-time client does.
struct RealtimeCache
{
    mutable std::shared_mutex lock;
    // All four stay empty until the first message, so readers test the size before they index.
    std::vector<double> pose, speed, force, sensor;
};

// The monitor works on a copy of this record, so its checks run without the task lock while a
// start call may already store the next task.
struct TaskRecord
{
    int type = 0;
    int frame = 0;
    std::vector<double> feature = std::vector<double>(6, 0.0);
    std::vector<bool> compliance = std::vector<bool>(6, false);
    std::vector<double> env_stiff, damp_scale, stiff_scale;
    std::vector<double> wrench = std::vector<double>(6, 0.0);  // target (touch) or limit wrench
    // Empty until a pose is known; the distance checks are skipped for as long as it does not hold
    // 6 values.
    std::vector<double> start_pose;
    // The travel that ends the task: the allowed distance of a touch, the depth of an insertion,
    // kSearchTravel for a search.
    double distance = 0.0;
    // Counted from 0, unlike the axis of the parameters: axis 3 is stored as 2.
    double axis = 0.0;
    Clock::time_point start;
    // In milliseconds, counted from start.
    double timeout = 0.0;
    // One higher with each stored task; the monitor drops an outcome whose number no longer
    // matches.
    uint64_t generation = 0;
};

// index must be 0 to 5 and is not checked here; sixWith(2, -10) gives {0, 0, -10, 0, 0, 0}.
std::vector<double> sixWith(int index, double value)
{
    std::vector<double> v(6, 0.0);
    v[static_cast<size_t>(index)] = value;
    return v;
}

// Checks a task record before anything is sent: each failed check names the
// field on standard error, and the task does not start.
class RecordCheck
{
public:
    explicit RecordCheck(const char *operation) : operation_(operation) {}

    // A template because the compliance flags are a vector<bool> and the other fields vectors of
    // double. Returning the object lets checks be chained, and a later check still runs after a
    // failed one.
    template <class Vector>
    RecordCheck &six(const char *field, const Vector &values)
    {
        if (values.size() != 6) {
            fail(std::string(field) + " has " + std::to_string(values.size()) + " values instead of 6");
        }
        return *this;
    }

    // With NaN or plus infinity the monitor's "elapsed > timeout" would never become true and the
    // task would have no time limit. Zero and negative times pass; a negative one times out in the
    // first monitor round.
    RecordCheck &timeout(const char *field, double milliseconds)
    {
        if (!std::isfinite(milliseconds)) {
            fail(std::string(field) + " " + std::to_string(milliseconds) + " is not a finite time");
        }
        return *this;
    }

    // The callers subtract 1 to get a vector index, so 0 or 7 would point outside the six values.
    RecordCheck &axis(const char *field, int axis)
    {
        if (axis < 1 || axis > 6) {
            fail(std::string(field) + " " + std::to_string(axis) + " is outside 1 to 6");
        }
        return *this;
    }

    // The fields touch and constant force share.
    template <class Params>
    RecordCheck &contact(const Params &params)
    {
        return six("feature", params.feature)
            .six("compliance", params.compliance)
            .six("wrench", params.wrench)
            .six("env_stiff", params.env_stiff)
            .six("stiff_scale", params.stiff_scale)
            .six("limits", params.limits)
            .timeout("timeout", params.timeout);
    }

    // The fields insertion and search share.
    template <class Params>
    RecordCheck &guided(const Params &params)
    {
        axis("axis", params.axis).six("damp_scale", params.damp_scale).six("stiff_scale", params.stiff_scale);
        // Only pattern 4 reads the zigzag block, so its lateral axis may hold anything with the
        // other patterns.
        if (params.pattern == 4) {
            axis("zigzag.lateral_axis", params.zigzag.lateral_axis);
        }
        return *this;
    }

    bool passed() const { return passed_; }

private:
    // Neither throws nor ends the chain, so one call can print several lines; passed_ never
    // returns to true.
    void fail(const std::string &what)
    {
        errorLine(std::string("ForceControl::") + operation_ + ": " + what + "; task not started");
        passed_ = false;
    }

    // The pointer is kept, not the text, so the name must outlive the check; the callers pass
    // string literals.
    const char *operation_;
    bool passed_ = true;
};

}  // namespace

// State shared by the public object and the monitor thread. Both own it, so it survives when the
// ForceControl object is destroyed from inside the state callback.
class ForceControl::Impl
{
public:
    Impl(std::shared_ptr<RpcClient> rpc, std::shared_ptr<RtdeClient> rtde)
        : rpc_(std::move(rpc)), rtde_(std::move(rtde)), guide_(std::make_shared<GuideTrajMove>(rpc_))
    {
    }

    // The robot, or null with a line on standard error.
    std::shared_ptr<RobotInterface> robot(const char *operation)
    {
        auto found = firstRobot(rpc_);
        if (!found) {
            errorLine(std::string("ForceControl::") + operation + ": the RPC client names no robot (not logged in?)");
        }
        return found;
    }

    // Sets the topic, then subscribes to it. chanel_ and feed_ are assigned only after both
    // succeeded, so after a failure chanel_ stays -1 and realtimeReady refuses the tasks that need
    // these values. Without a real-time client nothing is subscribed and nothing is reported.
    void subscribeRealtimeState()
    {
        if (!rtde_) {
            return;
        }
        // The handler below pops the values in the order of these names, so a change to one list
        // needs the same change in the other.
        const int chanel = rtde_->setTopic(
            false, {"R1_actual_TCP_pose", "R1_actual_TCP_speed", "R1_actual_TCP_force", "R1_actual_TCP_force_sensor"},
            40.0, 1);
        if (chanel < 0) {
            errorLine("ForceControl: the real-time subscription failed (setTopic answered " + std::to_string(chanel) +
                      "); touch, insertion and search will not start");
            return;
        }
        // The subscriber holds the feed; the client drops it with the topic
        // (a disconnect, a removal), and then the chanel is no longer ours.
        auto feed = std::make_shared<std::weak_ptr<RealtimeCache>>(cache_);
        // The handler owns feed but only refers weakly to the cache: a message that arrives after
        // the component is gone finds no cache and is ignored.
        const auto handler = [feed](InputParser &parser) {
            const auto cache = feed->lock();
            if (!cache) {
                return;
            }
            auto pose = parser.popVectorDouble();
            auto speed = parser.popVectorDouble();
            auto force = parser.popVectorDouble();
            auto sensor = parser.popVectorDouble();
            // Taken after the parsing, so readers wait only for four moves, and under one lock
            // they see values of a single message.
            std::unique_lock<std::shared_mutex> lock(cache->lock);
            cache->pose = std::move(pose);
            cache->speed = std::move(speed);
            cache->force = std::move(force);
            cache->sensor = std::move(sensor);
        };
        if (const int result = rtde_->subscribe(chanel, handler)) {
            errorLine("ForceControl: the real-time subscription failed (subscribe answered " +
                      std::to_string(result) + "); touch, insertion and search will not start");
            // The topic already exists at this point, so a failed subscription has to give it
            // back.
            rtde_->removeTopic(false, chanel);
            return;
        }
        chanel_ = chanel;
        feed_ = feed;
    }

    // Gives back the topic of subscribeRealtimeState while it is still ours.
    void unsubscribeRealtimeState()
    {
        // Also true when nothing was ever subscribed, so rtde_ is not touched below when it is
        // null.
        if (feed_.expired()) {
            return;
        }
        if (const int result = rtde_->removeTopic(false, chanel_)) {
            errorLine("ForceControl: the real-time topic on chanel " + std::to_string(chanel_) +
                      " was not removed (removeTopic answered " + std::to_string(result) + ")");
        }
    }

    // A touch, insertion or search watches the real-time values; without them
    // (a real-time client given, but not subscribed) it does not start.
    bool realtimeReady(const char *operation) const
    {
        // A null client passes: tasks then start without real-time values. fcConstant does not
        // ask, since only the time-out check applies to its task.
        if (rtde_ && chanel_ < 0) {
            errorLine(std::string("ForceControl::") + operation +
                      ": no real-time values (the subscription failed); task not started");
            return false;
        }
        return true;
    }

    // Returns a copy, empty before the first message; the lock is released on return.
    std::vector<double> cachedPose() const
    {
        std::shared_lock<std::shared_mutex> lock(cache_->lock);
        return cache_->pose;
    }

    // Stores the task (under the task lock) and clears the outcome of the
    // previous one; `fill` sets the fields of this task type.
    template <class Fill>
    void storeTask(int type, Fill fill)
    {
        // Held over both the new record and the reset of state_. The monitor compares generations
        // under the same lock, so an outcome computed for task 4 cannot overwrite the zero that
        // task 5 has just set.
        std::unique_lock<std::shared_mutex> lock(taskLock_);
        TaskRecord record;
        record.type = type;
        fill(record);
        // The time-out counts from here, before the start call enables force control.
        record.start = Clock::now();
        record.generation = task_.generation + 1;
        task_ = std::move(record);
        state_ = 0;
    }

    // A task's start pose: the cached TCP pose when the task starts, or the
    // first one that arrives afterwards.
    void storeStartPose()
    {
        // Called by the start calls and by the monitor; the test for empty keeps whichever pose
        // came first. cachedPose locks the cache inside the task lock, so code that needs both
        // must take them in this order.
        std::unique_lock<std::shared_mutex> lock(taskLock_);
        if (task_.start_pose.empty()) {
            task_.start_pose = cachedPose();
        }
    }

    TaskRecord task() const
    {
        std::shared_lock<std::shared_mutex> lock(taskLock_);
        return task_;
    }

    // Every change of the idle or stop flag is made under the monitor mutex,
    // so that the monitor cannot miss it between its test and its wait. The
    // monitor never holds the mutex while it runs user code.
    void setIdle(bool idle)
    {
        {
            std::lock_guard<std::mutex> lock(monitorMutex_);
            idle_ = idle;
        }
        wake_.notify_all();
    }

    // Reads two atomics without the mutex, which is enough for polling loops that test again
    // shortly afterwards.
    bool active() const { return !idle_ && !stop_; }

    // Waits until a state callback in progress on the monitor thread has
    // returned; at once on the monitor thread itself (fcExit from the
    // callback).
    void waitForCallback()
    {
        // inCallback_ is cleared only after the callback returns, so waiting here on its own
        // thread would never end.
        if (std::this_thread::get_id() == monitor_.get_id()) {
            return;
        }
        // Call this after setIdle(true); otherwise the next monitor round could start another
        // callback as soon as this wait ends.
        std::unique_lock<std::mutex> lock(callbackMutex_);
        callbackDone_.wait(lock, [this] { return !inCallback_; });
    }

    // Starts force control when it is off; 0 or the controller's result.
    static int enable(common_interface::ForceControl &fc)
    {
        return fc.isFcEnabled() ? 0 : fc.fcEnable();
    }

    std::vector<double> taskForce(TaskFrameType type, const std::vector<double> &feature,
                                  const std::shared_ptr<RobotInterface> &robot);

    // The thread holds its own reference to Impl until monitor() returns, so Impl is freed only
    // after stop_ has been set.
    void startMonitor(const std::shared_ptr<Impl> &self)
    {
        monitor_ = std::thread([self] { self->monitor(); });
    }

    void monitor();
    // One round of the four monitors; the outcome they give (0 for none).
    int runMonitors(const TaskRecord &task, std::shared_ptr<RobotInterface> &robot);
    void report(const std::string &what);

    // Must stay declared before guide_, whose initializer reads it; members are initialized in
    // declaration order.
    std::shared_ptr<RpcClient> rpc_;
    std::shared_ptr<RtdeClient> rtde_;
    std::shared_ptr<GuideTrajMove> guide_;
    std::shared_ptr<RealtimeCache> cache_ = std::make_shared<RealtimeCache>();
    int chanel_ = -1;  // of the real-time topic; -1 while none is ours
    // Expires when the client drops the handler that owns the feed. The type is void because only
    // the expiry is ever asked.
    std::weak_ptr<void> feed_;

    std::atomic<bool> stop_{false};
    // True at first, so the monitor sleeps until a task starts.
    std::atomic<bool> idle_{true};
    std::atomic<int> state_{0};
    std::mutex monitorMutex_;
    std::condition_variable wake_;
    std::thread monitor_;

    mutable std::shared_mutex taskLock_;
    TaskRecord task_;

    // Guards callback_ and inCallback_. It is not held while user code runs, so a callback may
    // itself call registerStateCallBack or fcExit.
    std::mutex callbackMutex_;
    std::condition_variable callbackDone_;
    std::function<void(int)> callback_;
    bool inCallback_ = false;

    std::string lastReport_;  // monitor thread only
};

// Builds the task frame for the type, then turns the cached TCP force by the inverse of that
// frame. A feature without 6 values, or a POINT_FORCE frame without a robot, throws; the monitor
// catches this, while getTaskForce passes it on to its caller.
std::vector<double> ForceControl::Impl::taskForce(TaskFrameType type, const std::vector<double> &feature,
                                                  const std::shared_ptr<RobotInterface> &robot)
{
    if (feature.size() != 6) {
        throw std::invalid_argument("the task frame's feature has " + std::to_string(feature.size()) +
                                    " values instead of 6");
    }
    std::vector<double> frame;
    switch (type) {
    case TaskFrameType::POINT_FORCE: {
        if (!robot) {
            throw std::runtime_error("a POINT_FORCE frame needs the TCP pose, and the RPC client names no robot");
        }
        const auto tcp = robot->getRobotState()->getTcpPose();
        // rel is the TCP as seen from the feature, so its negative points from the TCP to the
        // feature's origin: a TCP at (0, 0, 0.1) gives the direction (0, 0, -0.1).
        const auto rel = robot_math::poseTrans(robot_math::poseInverse(feature), tcp);
        frame = robot_math::getTaskFrame(feature, Eigen::Vector3d(-rel[0], -rel[1], -rel[2]), 1);
        break;
    }
    case TaskFrameType::FRAME_FORCE:
        frame = feature;
        break;
    case TaskFrameType::MOTION_FORCE: {
        std::vector<double> speed;
        {
            // Kept in its own scope: the same lock is taken again before the return, and one
            // thread must not hold a shared_mutex twice.
            std::shared_lock<std::shared_mutex> lock(cache_->lock);
            speed = cache_->speed;
        }
        const auto rel = robot_math::poseTrans(robot_math::poseInverse(feature), speed);
        frame = robot_math::getTaskFrame(feature, Eigen::Vector3d(rel[0], rel[1], rel[2]), 2);
        break;
    }
    case TaskFrameType::TOOL_FORCE:
        // Here the feature is an offset from the tool, so the frame moves along with the cached
        // TCP pose.
        frame = robot_math::poseTrans(cachedPose(), feature);
        break;
    default:
        frame = std::vector<double>(6, 0.0);
        break;
    }
    std::shared_lock<std::shared_mutex> lock(cache_->lock);
    return robot_math::rotateWrench(robot_math::poseInverse(frame), cache_->force);
}

// Only the last text is remembered, so the failures A, A, B, A print three lines.
void ForceControl::Impl::report(const std::string &what)
{
    // Once per distinct failure: the monitor runs every millisecond.
    if (what != lastReport_) {
        lastReport_ = what;
        errorLine("ForceControl monitor: " + what);
    }
}

// Sleeps while idle; otherwise each round copies the task, runs the checks, publishes an outcome
// and calls the callback. The robot is kept between rounds to avoid looking it up each time.
void ForceControl::Impl::monitor()
{
    std::shared_ptr<RobotInterface> robot;
    while (!stop_) {
        {
            std::unique_lock<std::mutex> lock(monitorMutex_);
            wake_.wait(lock, [this] { return stop_ || !idle_; });
        }
        if (stop_) {
            break;
        }
        TaskRecord task = this->task();
        if (task.start_pose.empty()) {
            // The task began before the first real-time values came.
            storeStartPose();
            task = this->task();
        }
        try {
            const int outcome = runMonitors(task, robot);
            if (outcome != 0) {
                // A shared lock is enough because state_ is atomic and storeTask holds the lock
                // exclusively. The idle test drops an outcome that was computed while fcExit was
                // setting the flag.
                std::shared_lock<std::shared_mutex> lock(taskLock_);
                if (task_.generation == task.generation && !idle_) {
                    state_ = outcome;
                }
            }
        } catch (const std::exception &e) {
            // An exception that left the thread function would end the whole process, so it is
            // reported and the next round goes on.
            report(e.what());
        } catch (...) {
            report("unknown failure");
        }
        // Read back from state_ because a round without an outcome leaves the earlier one there.
        // The callback is therefore called again in every round until the task is idle or
        // replaced, and must cope with repeats.
        const int state = state_;
        if (state != 0) {
            std::function<void(int)> callback;
            {
                // Checked under the callback mutex: fcExit waits on it for
                // a call in progress, and none starts after it set idle.
                std::lock_guard<std::mutex> lock(callbackMutex_);
                if (!idle_ && !stop_) {
                    // A copy, so the registered function can be replaced while this call is still
                    // running.
                    callback = callback_;
                    inCallback_ = static_cast<bool>(callback);
                }
            }
            if (callback) {
                try {
                    callback(state);
                } catch (const std::exception &e) {
                    report(std::string("state callback threw: ") + e.what());
                } catch (...) {
                    report("state callback threw");
                }
                {
                    // Reached after a normal return and after a throw alike; otherwise fcExit
                    // would wait for ever.
                    std::lock_guard<std::mutex> lock(callbackMutex_);
                    inCallback_ = false;
                }
                callbackDone_.notify_all();
            }
        }
        std::this_thread::sleep_for(1ms);
    }
}

// The checks run in the order time, distance, force, and a later one overwrites an earlier one. A
// touch that exceeds its time and reaches its force in the same round gives 1, not -100.
int ForceControl::Impl::runMonitors(const TaskRecord &task, std::shared_ptr<RobotInterface> &robot)
{
    int outcome = 0;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - task.start).count();
    // Strictly greater, in whole milliseconds: with a timeout of 2000 the task goes on at 2000 and
    // ends at 2001.
    if (static_cast<double>(elapsed) > task.timeout) {
        outcome = kTimeout;
    }

    const std::vector<double> pose = cachedPose();
    if (task.type == kTouch && pose.size() == 6 && task.start_pose.size() == 6 &&
        robot_math::poseDistance(task.start_pose, pose) > task.distance) {
        outcome = kTooFar;
    }
    if ((task.type == kInsert || task.type == kSearch) && pose.size() == 6 && task.start_pose.size() == 6) {
        const auto i = static_cast<size_t>(task.axis);
        // The absolute difference counts travel in both directions: from 0.300 to 0.294 is 0.006,
        // which ends a search.
        if (i < 6 && std::fabs(task.start_pose[i] - pose[i]) > task.distance) {
            outcome = task.type == kInsert ? kInsertDepth : kSearchFound;
        }
    }
    if (task.type == kTouch || task.type == kInsert) {
        // A failure here must not hide the outcomes above.
        try {
            // Only POINT_FORCE reads the robot's state; the caller's pointer is filled so that
            // later rounds reuse it.
            if (!robot && task.frame == static_cast<int>(TaskFrameType::POINT_FORCE)) {
                robot = firstRobot(rpc_);  // looked up once it is there
            }
            const auto force = taskForce(static_cast<TaskFrameType>(task.frame), task.feature, robot);
            for (size_t i = 0; i < 6 && i < force.size() && i < task.wrench.size() && i < task.compliance.size();
                 ++i) {
                const double w = task.wrench[i];
                // The sign of w gives the direction to watch and 0 switches the axis off. With w =
                // -10, a force of -12 triggers, while -8 and +12 do not. Axes that are not
                // compliant are ignored.
                if (task.compliance[i] && ((w < 0 && force[i] < w) || (w > 0 && force[i] > w))) {
                    outcome = task.type == kTouch ? kForceReached : kForceLimit;
                    break;
                }
            }
        } catch (const std::exception &e) {
            report(std::string("force monitor: ") + e.what());
        }
    }
    return outcome;
}

// ---------------------------------------------------------------------------

ForceControl::ForceControl(std::shared_ptr<RpcClient> rpc, std::shared_ptr<RtdeClient> rtde)
    : d_(std::make_shared<Impl>(std::move(rpc), std::move(rtde)))
{
    // Started before the subscription, which is harmless as the monitor waits while idle. A failed
    // subscription does not fail the construction.
    d_->startMonitor(d_);
    d_->subscribeRealtimeState();
}

// Sets stop_ under the monitor mutex so the thread cannot miss it between its test and its wait,
// then joins the thread and gives back the real-time topic. A thread cannot join itself, hence the
// separate case for destruction from the callback.
ForceControl::~ForceControl()
{
    {
        std::lock_guard<std::mutex> lock(d_->monitorMutex_);
        d_->stop_ = true;
    }
    d_->wake_.notify_all();
    if (d_->monitor_.get_id() == std::this_thread::get_id()) {
        // Destroyed from the state callback: the monitor thread ends by
        // itself after the callback and frees the rest.
        d_->monitor_.detach();
    } else if (d_->monitor_.joinable()) {
        d_->monitor_.join();
    }
    d_->unsubscribeRealtimeState();
}

// Local failures return -1, and a non-zero controller result is returned as it is. The task is
// stored only after the controller has accepted both model and target, so a refused start leaves
// the previous record in place.
int ForceControl::fcTouch(const TouchParams &params)
{
    if (!d_->rpc_) {
        return -1;
    }
    if (!RecordCheck("fcTouch").contact(params).passed() || !d_->realtimeReady("fcTouch")) {
        return -1;
    }
    const auto robot = d_->robot("fcTouch");
    if (!robot) {
        return -1;
    }
    const auto fc = robot->getForceControl();

    // An axis keeps 0.5 when its wrench or limit is below 0.001, which also avoids dividing by
    // zero. Otherwise the ratio of wrench to limit is mapped linearly, 20 to 0 and 2000 to 1:
    // wrench 10 with limit 0.1 gives 100, hence 80 / 1980, about 0.04.
    std::vector<double> damp(6, 0.5);
    for (size_t i = 0; i < 6 && i < params.wrench.size() && i < params.limits.size(); ++i) {
        if (!(std::fabs(params.wrench[i]) < 0.001 || params.limits[i] < 0.001)) {
            damp[i] = (std::fabs(params.wrench[i] / params.limits[i]) - 20.0) / 1980.0;
        }
    }
    if (const int result = fc->setDynamicModelContact(params.env_stiff, damp, params.stiff_scale)) {
        return result;
    }
    if (const int result = fc->setTargetForce(params.feature, params.compliance, params.wrench, params.limits,
                                              static_cast<TaskFrameType>(params.frame_type))) {
        return result;
    }
    d_->storeTask(kTouch, [&](TaskRecord &task) {
        task.frame = params.frame_type;
        task.feature = params.feature;
        task.wrench = params.wrench;
        task.compliance = params.compliance;
        task.distance = params.distance;
        task.timeout = params.timeout;
    });
    d_->storeStartPose();
    // Still empty if no real-time pose has come; the progress line then shows empty brackets and
    // the monitor fills in the pose later.
    const auto start = d_->task().start_pose;
    progressLine("fcEnable pose: [" + (start.size() == 6 ? joinValues(start, ", ") : std::string()) + "] ");
    d_->setIdle(false);
    return Impl::enable(*fc);
}

// Holds a force while the robot carries out a motion. No start pose or distance is stored, because
// the monitor checks only the time; the end of the motion is noticed by fcWaitCondition.
int ForceControl::fcConstant(const ConstantParams &params)
{
    if (!d_->rpc_) {
        return -1;
    }
    if (!RecordCheck("fcConstant").contact(params).six("damp_scale", params.damp_scale).passed()) {
        return -1;
    }
    const auto robot = d_->robot("fcConstant");
    if (!robot) {
        return -1;
    }
    const auto fc = robot->getForceControl();

    std::vector<double> stiffness = params.env_stiff;
    // An answer of 0 replaces the caller's environment stiffness by zeros on all six axes for the
    // model sent below.
    if (fc->toolContact(params.compliance) == 0) {
        stiffness = std::vector<double>(6, 0.0);
    }
    if (const int result = fc->setDynamicModelContact(stiffness, params.damp_scale, params.stiff_scale)) {
        return result;
    }
    if (const int result = fc->setTargetForce(params.feature, params.compliance, params.wrench,
                                              std::vector<double>(6, 0.005),
                                              static_cast<TaskFrameType>(params.frame_type))) {
        return result;
    }
    d_->storeTask(kConstant, [&](TaskRecord &task) {
        task.frame = params.frame_type;
        task.feature = params.feature;
        task.compliance = params.compliance;
        task.env_stiff = params.env_stiff;
        task.damp_scale = params.damp_scale;
        task.stiff_scale = params.stiff_scale;
        task.timeout = params.timeout;
    });
    d_->setIdle(false);
    return Impl::enable(*fc);
}

// Pushes along one axis under force control and can add a guided move. The monitor ends the task
// by depth, force limit or time.
int ForceControl::fcInsert(const InsertParams &params)
{
    if (!d_->rpc_) {
        return -1;
    }
    const bool valid = RecordCheck("fcInsert")
                           .guided(params)
                           .six("force_limits", params.force_limits)
                           .timeout("time", params.time)
                           .passed();
    if (!valid || !d_->realtimeReady("fcInsert")) {
        return -1;
    }
    const auto robot = d_->robot("fcInsert");
    if (!robot) {
        return -1;
    }
    const int k = params.axis - 1;
    const auto fc = robot->getForceControl();
    const auto state = robot->getRobotState();

    const std::vector<bool> compliance(6, true);
    // The force is applied against the axis: axis 3 with force 10 gives {0, 0, -10, 0, 0, 0}.
    const std::vector<double> wrench = sixWith(k, -params.force);
    const std::vector<double> limits(6, params.limit);
    if (const int result = fc->setDynamicModelInsert(params.damp_scale, params.stiff_scale)) {
        return result;
    }
    // The TCP pose at the start serves as a fixed frame, so the force directions do not turn with
    // the tool during the insertion.
    const std::vector<double> feature = state->getTcpPose();
    if (const int result = fc->setTargetForce(feature, compliance, wrench, limits, TaskFrameType::FRAME_FORCE)) {
        return result;
    }
    d_->storeTask(kInsert, [&](TaskRecord &task) {
        task.frame = static_cast<int>(TaskFrameType::FRAME_FORCE);
        task.feature = feature;
        task.compliance = compliance;
        task.distance = params.depth;
        task.axis = k;
        task.timeout = params.time;
        // These are the signed limits that runMonitors compares with the measured force; an entry
        // of 0 sets no limit on its axis.
        task.wrench = params.force_limits;
    });
    d_->storeStartPose();
    // Enabled before the idle flag is cleared, so a failed enable does not wake the monitor.
    if (const int result = Impl::enable(*fc)) {
        return result;
    }
    d_->setIdle(false);

    switch (params.pattern) {
    case 1:
        // Rules out a division by a zero time. If the test fails, no guided move starts and the
        // call still returns 0 with the force task running.
        if (params.depth > 0 && params.time > 0) {
            const auto speed = robot_math::rotateWrench(state->getTcpPose(), sixWith(k, 1.2 * params.depth / params.time));
            d_->guide_->startSpeedLine(speed, params.time);
        }
        break;
    case 2:
        if (params.depth > 0 && params.time > 0) {
            // Composing the current pose with an offset along axis k puts the target at the given
            // depth in the tool's own direction.
            const auto target = robot_math::poseTrans(state->getTcpPose(), sixWith(k, params.depth));
            d_->guide_->startMoveLine(target, 1.2 * params.depth / params.time);
        }
        break;
    case 3:
        d_->guide_->startSpiral(params.spiral);
        break;
    case 4: {
        // Copied because params is const; the insertion depth replaces the caller's advance,
        // whereas fcSearch passes the block on unchanged.
        ZigzagParams zigzag = params.zigzag;
        zigzag.advance = params.depth;
        d_->guide_->startZigzag(zigzag, k);
        break;
    }
    default:
        break;
    }
    return 0;
}

// Works like fcInsert, but is compliant only on the first three axes and ends by kSearchTravel or
// time.
int ForceControl::fcSearch(const SearchParams &params)
{
    if (!d_->rpc_) {
        return -1;
    }
    const bool valid = RecordCheck("fcSearch").guided(params).timeout("timeout", params.timeout).passed();
    if (!valid || !d_->realtimeReady("fcSearch")) {
        return -1;
    }
    const auto robot = d_->robot("fcSearch");
    if (!robot) {
        return -1;
    }
    const int k = params.axis - 1;
    const auto fc = robot->getForceControl();

    const std::vector<bool> compliance{true, true, true, false, false, false};
    const std::vector<double> wrench = sixWith(k, -params.force);
    const std::vector<double> limits(6, 0.1);
    if (const int result = fc->setDynamicModelSearch(params.damp_scale, params.stiff_scale)) {
        return result;
    }
    if (const int result = fc->setTargetForce(robot->getRobotState()->getTcpPose(), compliance, wrench, limits,
                                              TaskFrameType::FRAME_FORCE)) {
        return result;
    }
    d_->storeTask(kSearch, [&](TaskRecord &task) {
        task.distance = kSearchTravel;
        task.axis = k;
        task.timeout = params.timeout;
        task.wrench = sixWith(k, -params.force_limit);
    });
    d_->storeStartPose();
    if (const int result = Impl::enable(*fc)) {
        return result;
    }
    d_->setIdle(false);

    // Only patterns 3 and 4 start a guided move here; with any other value the robot is moved by
    // the force alone.
    if (params.pattern == 3) {
        d_->guide_->startSpiral(params.spiral);
    } else if (params.pattern == 4) {
        d_->guide_->startZigzag(params.zigzag, k);
    }
    return 0;
}

// Blocks until there is an outcome or the task is no longer active, and returns 0 if it was exited
// without one. A constant-force task also ends with the robot's motion, which is followed here and
// not by the monitor.
int ForceControl::fcWaitCondition()
{
    if (d_->task().type == kConstant && d_->active()) {
        const auto robot = d_->robot("fcWaitCondition");
        if (!robot) {
            return d_->state_;
        }
        const auto motion = robot->getMotionControl();
        int id = motion->getExecId();
        // An id of -1 means that no motion is executing. The start has to be awaited first; a call
        // made before the motion begins would otherwise take that -1 for its end.
        while (id == -1 && d_->state_ == 0 && d_->active()) {
            std::this_thread::sleep_for(50ms);
            progressLine("1  exec_id: " + std::to_string(id));
            id = motion->getExecId();
        }
        while (id != -1 && d_->state_ == 0 && d_->active()) {
            std::this_thread::sleep_for(50ms);
            progressLine("2  exec_id: " + std::to_string(id));
            id = motion->getExecId();
        }
        if (d_->active()) {
            int expected = 0;
            // Replaces only a 0, so a time-out that the monitor stored in the meantime is kept.
            d_->state_.compare_exchange_strong(expected, kMotionEnded);
        }
        return d_->state_;
    }
    // The time-out monitor ends every task; an ended or never started task
    // has nothing to wait for.
    while (d_->state_ == 0 && d_->active()) {
        std::this_thread::sleep_for(50ms);
    }
    return d_->state_;
}

// Stops the guided move, idles the monitor, waits for a running callback and then disables force
// control if it is on. Once it is off, a repeated call returns 0.
int ForceControl::fcExit()
{
    if (!d_->rpc_) {
        return -1;
    }
    std::exception_ptr failure;
    try {
        d_->guide_->stop();
    } catch (...) {
        // Held back so that the monitor is idle and the callback has returned before the caller
        // sees the exception.
        failure = std::current_exception();
    }
    d_->setIdle(true);
    d_->waitForCallback();
    if (failure) {
        std::rethrow_exception(failure);
    }
    const auto robot = d_->robot("fcExit");
    if (!robot) {
        return -1;
    }
    const auto fc = robot->getForceControl();
    return fc->isFcEnabled() ? fc->fcDisable() : 0;
}

// Takes effect from the next monitor round; a call in progress finishes with the old function. An
// empty function switches the calls off.
void ForceControl::registerStateCallBack(std::function<void(int)> callback)
{
    std::lock_guard<std::mutex> lock(d_->callbackMutex_);
    d_->callback_ = std::move(callback);
}

// Uses the cached force, so it needs no running task. The robot is looked up only for POINT_FORCE,
// the one type that reads the live TCP pose, and without an RPC client the result is six zeros.
std::vector<double> ForceControl::getTaskForce(const TaskFrameType &type, const std::vector<double> &feature)
{
    if (!d_->rpc_) {
        return std::vector<double>(6, 0.0);
    }
    std::shared_ptr<RobotInterface> robot;
    if (type == TaskFrameType::POINT_FORCE) {
        robot = d_->robot("getTaskForce");
    }
    return d_->taskForce(type, feature, robot);
}

}  // namespace zorv_sdk
}  // namespace kovo
