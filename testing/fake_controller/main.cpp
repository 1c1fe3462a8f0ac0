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
//                                                     "delay_ms": 50}}}}

#include <signal.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "rpc_service.h"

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

// Each service: its scenario member and how to start it.
const std::vector<std::pair<std::string, std::function<Running(const json &)>>> kServices = {
    {"rpc", startRpc},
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
    }

    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before any service thread starts

    std::vector<Running> running;
    try {
        for (const auto &service : kServices) {
            if (argc <= 1 || scenario.contains(service.first)) {
                running.push_back(service.second(scenario.value(service.first, json::object())));
            }
        }
    } catch (const std::exception &e) {
        std::cerr << "fake_controller: " << e.what() << std::endl;
        return 1;
    }

    int received = 0;
    sigwait(&signals, &received);
    return 0;
}
