// The fake controller as a program, for running the SDK's clients by hand:
//   fake_controller [scenario.json]
// The scenario is a JSON object with one member per service; a missing file
// argument starts every service with its defaults. The program runs until
// SIGINT or SIGTERM.
//
//   {"rpc": {"address": "127.0.0.1", "port": 30004, "version": 26000,
//            "robots": ["rob1"], "user": "u", "password": "p",
//            "methods": {"rob1.RobotState.getJointPositions": {"result": [0, 0, 0, 0, 0, 0]},
//                        "rob1.RobotManage.poweron": {"error": {"code": -32000, "message": "busy"},
//                                                     "delay_ms": 50}}},
//    "rtde": {"transport": "tcp", "address": "127.0.0.1", "port": 30010,
//             "values": {"R1_robot_mode": "Running"}},
//    "script": {"address": "127.0.0.1", "port": 30002},
//    "research": {"address": "127.0.0.1", "port": 30005, "period_us": 1000}}
//
// "rpc" also takes "socket", a local socket path served beside TCP. "rtde"
// takes "transport" "tcp", "udp" or "uds" (with "socket_path"); its "values"
// are pushed on every output topic that names them. "script" takes
// "socket_path" in place of address and port for a local socket. "research"
// streams state datagrams to the client it last heard from. A member of
// the wrong type ends the program with status 2 and the member's name.
//
// A "controller" member starts the three services together on one address,
// at the ports a program derives from one base port (RPC base + 4, real-time
// base + 10, script base + 2); it starts only when the scenario names it:
//   {"controller": {"address": "127.0.0.1", "base_port": 30000, "robots": ["rob1"]}}
// It also takes "plugins" (the plugin query port 29999) and "http" (the web
// pendant's HTTP service on 8090): true, or their answers:
//   "plugins": {"reply": {"plugins": {"zorv_marlu": "1.8.2"}}},
//   "http": {"paths": {"/api/health": {"status": 200, "json": {"success": true}}}}
//
// An "io_wiring" member starts controllers whose IO is wired for the
// input/output exam (io_wiring.h): a master and a slave wired output to
// input, or a master alone whose outputs come back on its inputs (a PLC):
//   {"io_wiring": {"master": {"address": "127.0.0.1", "control_box_type": "CB_S1"},
//                  "slave": {"address": "127.0.0.2", "control_box_type": "CB_S1"},
//                  "stuck": [{"side": "slave", "group": "standard_digital", "index": 3, "level": false}]}}
// scenarios/io_pair.json and scenarios/io_plc.json are ready-made ones.

#include <signal.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "controller.h"
#include "io_wiring.h"
#include "research_peer.h"
#include "rpc_service.h"
#include "rtde_service.h"
#include "scenario.h"
#include "script_service.h"

namespace {

using nlohmann::json;

// A running service; released when the program ends.
using Running = std::shared_ptr<void>;

std::shared_ptr<void> startRpc(const json &section)
{
    std::map<std::string, fake_controller::RpcReply> methods;
    auto options = fake_controller::RpcServiceOptions::fromJson(section, methods);
    auto service = std::make_shared<fake_controller::RpcService>(options);
    for (auto &method : methods) {
        service->on(method.first, method.second);
    }
    std::cout << "rpc: listening on " << service->address() << ":" << service->port();
    if (!service->socketPath().empty()) {
        std::cout << " and " << service->socketPath();
    }
    std::cout << std::endl;
    return service;
}

std::shared_ptr<void> startRtde(const json &section)
{
    using fake_controller::scenario::member;
    fake_controller::RtdeServiceOptions options;
    const std::string transport = member(section, "transport", std::string("tcp"));
    if (transport == "udp") {
        options.transport = fake_controller::RtdeTransport::Udp;
    } else if (transport == "uds") {
        options.transport = fake_controller::RtdeTransport::Uds;
    } else if (transport != "tcp") {
        throw fake_controller::ScenarioError("transport", "must be \"tcp\", \"udp\" or \"uds\", not " + transport);
    }
    options.address = member(section, "address", options.address);
    options.port = member(section, "port", options.port);
    options.socketPath = member(section, "socket_path", options.socketPath);
    // Held by name: a range-for over the items of a temporary would walk freed memory.
    const json values = section.contains("values") ? fake_controller::scenario::object(section.at("values"), "values")
                                                   : json::object();
    auto service = std::make_shared<fake_controller::RtdeService>(options);
    for (const auto &value : values.items()) {
        service->setValue(value.key(), value.value());
    }
    std::cout << "rtde: " << transport << " on ";
    if (options.transport == fake_controller::RtdeTransport::Uds) {
        std::cout << service->socketPath();
    } else {
        std::cout << options.address << ":" << service->port();
    }
    std::cout << std::endl;
    return service;
}

std::shared_ptr<void> startScript(const json &section)
{
    using fake_controller::scenario::member;
    std::shared_ptr<fake_controller::ScriptService> service;
    if (section.contains("socket_path")) {
        service = std::make_shared<fake_controller::ScriptService>(member(section, "socket_path", std::string()));
        std::cout << "script: listening on " << service->socketPath() << std::endl;
    } else {
        const auto address = member(section, "address", std::string("127.0.0.1"));
        service = std::make_shared<fake_controller::ScriptService>(address, member(section, "port", uint16_t(0)));
        std::cout << "script: listening on " << address << ":" << service->port() << std::endl;
    }
    return service;
}

std::shared_ptr<void> startResearch(const json &section)
{
    using fake_controller::scenario::member;
    fake_controller::ResearchPeerOptions options;
    options.address = member(section, "address", options.address);
    options.port = member(section, "port", options.port);
    options.period = std::chrono::microseconds(member(section, "period_us", 1000));
    auto peer = std::make_shared<fake_controller::ResearchPeer>(options);
    std::cout << "research: udp on " << peer->address() << ":" << peer->port() << std::endl;
    return peer;
}

std::shared_ptr<void> startController(const json &section)
{
    auto controller = std::make_shared<fake_controller::Controller>(fake_controller::ControllerOptions::fromJson(section));
    std::cout << "controller: " << controller->address() << " base port " << controller->basePort() << std::endl;
    return controller;
}

std::shared_ptr<void> startIoWiring(const json &section)
{
    std::shared_ptr<fake_controller::IoRig> rig = fake_controller::IoRig::fromJson(section);
    std::cout << "io_wiring: master " << rig->master->address() << " base port " << rig->master->basePort();
    if (rig->slave) {
        std::cout << ", slave " << rig->slave->address() << " base port " << rig->slave->basePort();
    } else {
        std::cout << ", loopback";
    }
    std::cout << std::endl;
    return rig;
}

// Each service: its scenario member and how to start it.
const std::vector<std::pair<std::string, std::function<Running(const json &)>>> kServices = {
    {"rpc", startRpc},
    {"rtde", startRtde},
    {"script", startScript},
    {"research", startResearch},
    {"controller", startController},  // only when the scenario names it
    {"io_wiring", startIoWiring},      // the same
};

}  // namespace

int main(int argc, char **argv)
{
    json scenario = json::object();
    if (argc > 1) {
        std::ifstream file(argv[1]);
        if (!file) {
            std::cerr << "fake_controller: cannot open " << argv[1] << std::endl;
            return 2;
        }
        try {
            scenario = json::parse(file);
        } catch (const std::exception &e) {
            std::cerr << "fake_controller: " << argv[1] << ": " << e.what() << std::endl;
            return 2;
        }
        if (!scenario.is_object()) {
            std::cerr << "fake_controller: " << argv[1] << ": the scenario must be a JSON object" << std::endl;
            return 2;
        }
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any service thread starts

    std::vector<Running> running;
    for (const auto &service : kServices) {
        if (!scenario.contains(service.first) && (argc > 1 || service.first == "controller" || service.first == "io_wiring")) {
            continue;
        }
        try {
            const json section = scenario.value(service.first, json::object());
            running.push_back(service.second(fake_controller::scenario::object(section, "")));
        } catch (const fake_controller::ScenarioError &e) {
            std::cerr << "fake_controller: " << e.under(service.first).what() << std::endl;
            return 2;
        } catch (const std::exception &e) {
            std::cerr << "fake_controller: " << service.first << ": " << e.what() << std::endl;
            return 1;
        }
    }

    int received = 0;
    sigwait(&signals, &received);
    return 0;
}
