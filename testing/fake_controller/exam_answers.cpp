// What a controller answers to the reads of an exam: the controller
// software's version and the custom hardware parameters, by key.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <stdexcept>

#include "controller.h"

namespace fake_controller {

using nlohmann::json;

namespace {

// The parameters of a complete robot of the model (six joints), by key.
const std::map<std::string, std::string> &parameterDefaults()
{
    // Built on the first call and shared from then on; C++ makes the initialisation of a local
    // static thread-safe, and the returned reference stays valid for the rest of the run.
    static const std::map<std::string, std::string> defaults = {
        {"get_robot_serial", "ZR5B0-2024-0001"},
        {"get_cb_serial", "CBS1-2024-0001"},
        {"setup_env_version", "2.3.1"},
        {"boot_version",
         R"({"joint1": "1002003", "joint2": "1002003", "joint3": "1002003", "joint4": "1002003",)"
         R"( "joint5": "1002003", "joint6": "1002003", "tool": "1002004", "base": "1002005",)"
         R"( "master_board": "1003000", "slave_board": "1003001"})"},
        {"motor_type", "joint_MOTOR_ZORV,joint_MOTOR_ZORV,joint_MOTOR_ZORV,joint_MOTOR_ZORV,joint_MOTOR_ZORV,"
                       "joint_MOTOR_ZORV"},
        {"gear_type", "joint_GEAR_LEADER_DRIVE,joint_GEAR_LEADER_DRIVE,joint_GEAR_LEADER_DRIVE,"
                      "joint_GEAR_LEADER_DRIVE,joint_GEAR_LEADER_DRIVE,joint_GEAR_LEADER_DRIVE"},
        {"joints_constant", "0.12,0.12,0.09,0.06,0.06,0.06"},
    };
    return defaults;
}

// compare clamps the range to the end of text, so a text shorter than the prefix simply compares
// unequal and nothing is read past its end.
bool startsWith(const std::string &text, const std::string &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// The host's zone name: $TZ, else what the zone file links to, else the
// name file some systems keep, else "UTC".
std::string hostZone()
{
    if (const char *tz = std::getenv("TZ")) {
        std::string zone = tz;
        // TZ may carry a leading colon: ":Europe/Berlin" is returned as "Europe/Berlin".
        if (startsWith(zone, ":")) {
            zone.erase(0, 1);
        }
        // An empty value or the path of the zone file names no zone, so the search goes on with
        // the link below.
        if (!zone.empty() && zone != "/etc/localtime") {
            return zone;
        }
    }
    char target[512];
    // readlink writes no terminating zero, which is why the string is built from the returned
    // length. It returns -1 when the path is missing or is not a link, and the name file is tried
    // next.
    const ssize_t n = readlink("/etc/localtime", target, sizeof(target) - 1);
    if (n > 0) {
        const std::string path(target, size_t(n));
        const std::string marker = "zoneinfo/";
        const size_t at = path.find(marker);
        // "/usr/share/zoneinfo/Europe/Berlin" gives "Europe/Berlin"; a target that ends right
        // after the marker has no name to give and is passed over.
        if (at != std::string::npos && at + marker.size() < path.size()) {
            return path.substr(at + marker.size());
        }
    }
    std::ifstream file("/etc/timezone");
    std::string zone;
    if (file && std::getline(file, zone) && !zone.empty()) {
        return zone;
    }
    return "UTC";
}

}  // namespace

ProbePort &Controller::probe()
{
    // Turns a missing probe port into a clear exception instead of dereferencing a null pointer.
    if (!probe_) {
        throw std::logic_error("fake controller: started without its probe port");
    }
    return *probe_;
}

void Controller::setCustomParameter(const std::string &key, const std::string &value)
{
    // Takes no lock here: the called method locks mutex_, and a std::mutex must not be locked
    // twice by one thread.
    setCustomParameterReply(key, RpcReply::withResult(value));
}

void Controller::setCustomParameterReply(const std::string &key, RpcReply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    customParameters_.insert_or_assign(key, std::move(reply));
}

// Looks the key up with find, so asking for a key that was never read gives 0 and adds no entry.
int Controller::customParameterReads(const std::string &key) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = customParameterReads_.find(key);
    return found != customParameterReads_.end() ? found->second : 0;
}

void Controller::setClock(std::chrono::milliseconds offset, const std::string &zone)
{
    // Offset and zone change under one lock, so a date read never pairs a new offset with the old
    // zone. An empty zone means the host's own name. The zone is only the text appended to the
    // date; the digits come from the host's local time plus the offset.
    std::lock_guard<std::mutex> lock(mutex_);
    clockOffset_ = offset;
    clockZone_ = zone;
}

void Controller::setKinematics(bool real, const json &parameters)
{
    std::lock_guard<std::mutex> lock(mutex_);
    kinematics_[real] = parameters;
}

// Reads the clock fields without locking; examAnswer calls it with mutex_ already held.
std::string Controller::dateText() const
{
    using namespace std::chrono;
    const auto now = system_clock::now() + clockOffset_;
    // The time is split into whole seconds for the calendar and a rest for the fraction:
    // 1700000000123 ms becomes 1700000000 s and ".123".
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = std::time_t(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, int(ms % 1000));
    return std::string(text) + " " + (clockZone_.empty() ? hostZone() : clockZone_);
}

// Tries the version calls by full name first, as they belong to no robot, then the calls of a
// known robot. An empty optional means that this method has no answer, which leaves the call to
// the caller.
std::optional<RpcReply> Controller::examAnswer(const std::string &method, const json &params)
{
    if (method == "SystemInfo.getControlSoftwareFullVersion") {
        return RpcReply::withResult("0.33.0-rc.5");
    }
    if (method == "SystemInfo.getControlSoftwareVersionCode") {
        return RpcReply::withResult(33000);
    }
    if (method == "SystemInfo.getControlSoftwareVersionHash") {
        return RpcReply::withResult("5f1c0a7");
    }
    // Splits at the first dot only: "rob1.RobotConfig.getKinematicsParam" becomes "rob1" and
    // "RobotConfig.getKinematicsParam".
    const size_t dot = method.find('.');
    if (dot == std::string::npos || robotIndex(method.substr(0, dot)) < 0) {
        return std::nullopt;
    }
    const std::string call = method.substr(dot + 1);
    std::lock_guard<std::mutex> lock(mutex_);
    if (call == "RobotConfig.getKinematicsParam") {
        // A call without "real" asks for the entry stored under false; if setKinematics never
        // stored that entry, the call stays unanswered here.
        auto found = kinematics_.find(params.value("real", false));
        return found != kinematics_.end() ? std::optional<RpcReply>(RpcReply::withResult(found->second))
                                          : std::nullopt;
    }
    if (call != "RobotConfig.getHardwareCustomParameters") {
        return std::nullopt;
    }
    const std::string key = params.value("param", std::string());
    // Counted before the lookup, so reads of keys that find no answer count too; a call without
    // "param" counts under the empty key.
    ++customParameterReads_[key];
    // Replies that were set come first, so they can replace the computed date and the defaults,
    // also with an error.
    if (auto found = customParameters_.find(key); found != customParameters_.end()) {
        return found->second;
    }
    if (key == "date") {
        return RpcReply::withResult(dateText());
    }
    if (auto found = parameterDefaults().find(key); found != parameterDefaults().end()) {
        return RpcReply::withResult(found->second);
    }
    return std::nullopt;  // the model's own answers
}

}  // namespace fake_controller
