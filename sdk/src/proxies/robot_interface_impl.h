#pragma once

#include <memory>
#include <string>

#include "proxies/record.h"
#include "zorv_sdk/interface/robot_interface.h"

namespace kovo {
namespace jsonrpc_client {

/// Record of one robot: makes the robot's nine area objects, all with its
/// name, client and mock flag, and holds them for the getters.
class RobotInterfaceImpl
{
public:
    RobotInterfaceImpl(const std::string &name, const ClientRef &client, bool mock);

    std::shared_ptr<common_interface::RobotConfig> getRobotConfig();
    std::shared_ptr<common_interface::MotionControl> getMotionControl();
    std::shared_ptr<common_interface::ForceControl> getForceControl();
    std::shared_ptr<common_interface::IoControl> getIoControl();
    std::shared_ptr<common_interface::SyncMove> getSyncMove();
    std::shared_ptr<common_interface::RobotAlgorithm> getRobotAlgorithm();
    std::shared_ptr<common_interface::RobotManage> getRobotManage();
    std::shared_ptr<common_interface::RobotState> getRobotState();
    std::shared_ptr<common_interface::Trace> getTrace();

private:
    std::shared_ptr<common_interface::RobotConfig> robotConfig_;
    std::shared_ptr<common_interface::MotionControl> motionControl_;
    std::shared_ptr<common_interface::ForceControl> forceControl_;
    std::shared_ptr<common_interface::IoControl> ioControl_;
    std::shared_ptr<common_interface::SyncMove> syncMove_;
    std::shared_ptr<common_interface::RobotAlgorithm> robotAlgorithm_;
    std::shared_ptr<common_interface::RobotManage> robotManage_;
    std::shared_ptr<common_interface::RobotState> robotState_;
    std::shared_ptr<common_interface::Trace> trace_;
};

/// The RobotInterface object that the library hands out: owns its record.
class RobotInterface1 : public common_interface::RobotInterface
{
public:
    RobotInterface1(const std::string &name, const ClientRef &client, bool mock);
    ~RobotInterface1() override;
};

}  // namespace jsonrpc_client
}  // namespace kovo
