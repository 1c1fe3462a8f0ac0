#include "controller.h"

#include <stdexcept>

namespace fake_controller {

using nlohmann::json;

ControllerOptions ControllerOptions::fromJson(const json &value)
{
    ControllerOptions options;
    options.address = value.value("address", options.address);
    options.basePort = value.value("base_port", options.basePort);
    options.robots = value.value("robots", options.robots);
    options.user = value.value("user", options.user);
    options.password = value.value("password", options.password);
    return options;
}

Controller::Controller(ControllerOptions options) : options_(std::move(options))
{
    if (options_.withRpc) {
        RpcServiceOptions rpc;
        rpc.address = options_.address;
        rpc.port = static_cast<uint16_t>(options_.basePort + kRpcOffset);
        rpc.robots = options_.robots;
        rpc.user = options_.user;
        rpc.password = options_.password;
        rpc_ = std::make_unique<RpcService>(rpc);
    }
    if (options_.withRtde) {
        RtdeServiceOptions rtde;
        rtde.transport = RtdeTransport::Tcp;
        rtde.address = options_.address;
        rtde.port = static_cast<uint16_t>(options_.basePort + kRtdeOffset);
        rtde_ = std::make_unique<RtdeService>(rtde);
    }
    if (options_.withScript) {
        script_ = std::make_unique<ScriptService>(options_.address,
                                                  static_cast<uint16_t>(options_.basePort + kScriptOffset));
    }
}

Controller::~Controller() = default;

RpcService &Controller::rpc()
{
    if (!rpc_) {
        throw std::logic_error("fake controller: started without its RPC service");
    }
    return *rpc_;
}

RtdeService &Controller::rtde()
{
    if (!rtde_) {
        throw std::logic_error("fake controller: started without its real-time service");
    }
    return *rtde_;
}

ScriptService &Controller::script()
{
    if (!script_) {
        throw std::logic_error("fake controller: started without its script service");
    }
    return *script_;
}

void Controller::drop(Channel channel)
{
    switch (channel) {
    case Channel::Rpc:
        rpc().closeConnections();
        break;
    case Channel::Rtde:
        rtde().closeClient();
        break;
    case Channel::Script:
        script().closeClient();
        break;
    }
}

std::vector<std::string> Controller::calls() const
{
    std::vector<std::string> methods;
    if (!rpc_) {
        return methods;
    }
    for (const std::string &payload : rpc_->received()) {
        const json request = json::parse(payload, nullptr, false);
        if (request.is_object() && request.contains("method") && request["method"].is_string()) {
            methods.push_back(request["method"].get<std::string>());
        }
    }
    return methods;
}

}  // namespace fake_controller
