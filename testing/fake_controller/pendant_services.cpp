// The pendant programs' services of a controller: the plugin query port and
// the web pendant's HTTP service, and what "startup" does to the robot mode.

#include <stdexcept>

#include "controller.h"
#include "scenario.h"

namespace fake_controller {

using nlohmann::json;

namespace {

// A running access point as the web pendant reports it.
json wirelessConfig()
{
    // The library reads a braced list as an object when each element is a pair starting with a
    // string, as in the nested data. json::array keeps wlans a list of one name.
    return json{{"success", true},
                {"code", 0},
                {"message", "success"},
                {"data",
                 {{"ssid", "Deziz-X7-2401-0001"},
                  {"passwd", "fake-wifi-passphrase"},
                  {"status", "running"},
                  {"wlans", json::array({"wlan0"})}}}};
}

}  // namespace

// Each member is either a boolean, which sets the flag alone, or an object, which switches the
// service on even when it is empty. An absent member leaves the flag as it was.
void ControllerOptions::readPendantServices(const json &value)
{
    if (const auto found = value.find("plugins"); found != value.end()) {
        if (found->is_boolean()) {
            withPlugins = found->get<bool>();
        } else {
            withPlugins = true;
            const json &section = scenario::object(*found, "plugins");
            try {
                if (section.contains("reply")) {
                    pluginReply = PluginReply::fromJson(section.at("reply"));
                }
            } catch (const ScenarioError &e) {
                // The inner error knows only its place inside the reply, so the path to it is
                // added on the way out.
                throw e.under("plugins.reply");
            }
        }
    }
    if (const auto found = value.find("http"); found != value.end()) {
        if (found->is_boolean()) {
            withHttp = found->get<bool>();
        } else {
            withHttp = true;
            const json &section = scenario::object(*found, "http");
            // Held by name because items() refers to the object it walks, which must outlive the
            // loop.
            const json paths = section.contains("paths") ? scenario::object(section.at("paths"), "http.paths")
                                                         : json::object();
            for (const auto &path : paths.items()) {
                try {
                    httpAnswers[path.key()] = HttpAnswer::fromJson(path.value());
                } catch (const ScenarioError &e) {
                    throw e.under("http.paths." + path.key());
                }
            }
        }
    }
}

// The scenario's answers are registered after the two built-in ones, so for a path that both name,
// the scenario's comes last. Without a pluginReply the plugin service keeps the default set by its
// constructor.
void Controller::startPendantServices()
{
    if (options_.withPlugins) {
        plugins_ = std::make_unique<PluginService>(options_.address, kPluginPort);
        if (options_.pluginReply) {
            plugins_->setReply(*options_.pluginReply);
        }
    }
    if (options_.withHttp) {
        http_ = std::make_unique<HttpService>(options_.address, kHttpPort);
        http_->on("/api/health", HttpAnswer::json(json{{"success", true}}));
        http_->on("/api/network/get-wireless-config", HttpAnswer::json(wirelessConfig()));
        for (const auto &answer : options_.httpAnswers) {
            http_->on(answer.first, answer.second);
        }
    }
}

// Throws when the options left the plugin port out, instead of dereferencing a null pointer. The
// controller keeps ownership of the service it returns.
PluginService &Controller::plugins()
{
    if (!plugins_) {
        throw std::logic_error("fake controller: started without its plugin port");
    }
    return *plugins_;
}

HttpService &Controller::http()
{
    if (!http_) {
        throw std::logic_error("fake controller: started without its HTTP service");
    }
    return *http_;
}

// Replaces the whole sequence under the lock; steps set earlier are not kept.
void Controller::setStartupSequence(std::vector<ModeStep> steps)
{
    std::lock_guard<std::mutex> lock(mutex_);
    startupSequence_ = std::move(steps);
}

}  // namespace fake_controller
