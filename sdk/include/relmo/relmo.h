#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QObject>
#include <QString>

#include "relmo/error_code_text.h"
#include "relmo/meta_types.h"
#include "relmo/realtime_robot_state.h"
#include "relmo/relmo_global.h"
#include "zorv_sdk/rpc/rpc_client.h"
#include "zorv_sdk/rtde/rtde_client.h"
#include "zorv_sdk/script/script_client.h"

namespace kovo {
namespace zorv_sdk {

/// One controller for a Qt program: connects and logs in its RPC, real-time
/// and script channels (base port + 4, + 10, + 2) with one call, keeps the
/// controller's robot names and the selected robot, hands out the SDK
/// interface objects, caches the real-time state (RealtimeRobotState) and
/// turns robot messages and connection events into Qt signals.
///
/// Operations may be called from any thread. Signals are emitted on the
/// thread that caused them: the caller's, the real-time polling thread
/// (robot messages), the script receive thread (script events) or the thread
/// that noticed a lost connection. A receiver may destroy the Relmo, even
/// from a slot connected directly to one of its signals: what was under way
/// stops and nothing more is emitted. The destructor waits for callbacks
/// running on other threads and for its background threads (non-blocking
/// connects, PROFINET table loads) to end.
///
/// What the robots report (robot messages, the state cache's changes, the
/// reads and loads they start) belongs to the session of the links in which
/// it came, from a login to the report of a lost link or a disconnect
/// (disconnected()): once that report came, nothing of the session acts any
/// more, also a change still queued for the Relmo's thread.
class RELMO_EXPORT Relmo : public QObject
{
    Q_OBJECT

public:
    explicit Relmo(QObject *parent = nullptr);
    ~Relmo() override;

    Relmo(const Relmo &) = delete;
    Relmo &operator=(const Relmo &) = delete;

    // --- Connection and login --------------------------------------------------
    /// Connects the clients that are not connected, in the order RPC,
    /// real-time, script; a failed RPC connect ends the attempt. When a link
    /// of a login was lost, the clients still logged in from it are
    /// disconnected first (and the loss is reported, unless it was), so that
    /// all three connect and log in anew. Returns 0 (and emits
    /// connected(ip, port)) or the last failing client's code.
    ///
    /// Connects run one at a time: one started while another is under way
    /// (a second nonblock_connect, or connect beside one) waits until that
    /// one has ended, then connects only what is still missing. After a
    /// successful one it finds all three connected, returns 0 and emits
    /// connected() too.
    int connect(const QString &ip, int port);
    /// connect() on a background thread; 0 at once. The callback (when set)
    /// gets result == 0 on that thread, unless the Relmo is gone by then.
    int nonblock_connect(const QString &ip, int port, std::function<void(bool)> callback);
    /// The same, with the result itself.
    int nonblock_connect2(const QString &ip, int port, std::function<void(int)> callback);
    /// Logs the three clients in, reads the robot information and subscribes
    /// the robot messages and state topics. 0; -1 not connected, RPC login
    /// refused or no chanel for robot messages; -2 real-time, -3 script login
    /// failed.
    int login(const QString &user, const QString &password);
    /// Closes the three connections and forgets the selection; returns the
    /// RPC client's disconnect result.
    int disconnectFromServer();
    bool hasConnected();
    /// All three clients logged in and a robot selected once since connecting.
    bool hasLogined();

    // --- Robot selection and scripts ------------------------------------------------
    /// Selects the robot at that position of the robot names (-1: none) and
    /// emits the state signals of a new selection. 0, or -1 out of range.
    /// Throws the SDK's ZorvException when the PROFINET state cannot be read.
    int selectRobot(int robot_index);
    QString getRobotName() const;
    int getRobotIndex() const;
    std::vector<std::string> getRobotNames();
    /// 1 for an empty text, else the script client's sendString result.
    int sendScript(const std::string &script);
    /// The last script sent for the current robot index.
    std::string getScript() const;
    /// Kinematics parameters of the selected robot; all zero on any failure.
    std::unordered_map<std::string, std::vector<double>> getDH(bool real);
    QString getErrorCodeMsg(int code);
    bool icmIsConnected();
    /// A copy of the PROFINET address table: row r holds the bytes of slot r + 1.
    std::vector<std::vector<uint8_t>> getPnAddressData();

    // --- Interface objects ------------------------------------------------------------
    // The RPC client's own objects (see RpcClient): kept past the Relmo and
    // its RPC client, their calls fail as on a closed link (-1). A call under
    // way on another thread when the Relmo goes ends first (within its
    // request time-out). While the program still holds the RPC client itself
    // (getRpcClient()), the Relmo's end disconnects it instead, and such a
    // call ends as at any disconnect.
    std::shared_ptr<common_interface::SystemInfo> getSystemInfo();
    std::shared_ptr<common_interface::RuntimeMachine> getRuntimeMachine();
    std::shared_ptr<common_interface::RegisterControl> getRegisterControl();
    std::shared_ptr<common_interface::GripperInterface> getGripperInterface();
    /// Of the selected robot; ZorvException (-1) when none is selected.
    std::shared_ptr<common_interface::RobotConfig> getRobotConfig();
    std::shared_ptr<common_interface::MotionControl> getMotionControl();
    std::shared_ptr<common_interface::ForceControl> getForceControl();
    std::shared_ptr<common_interface::IoControl> getIoControl();
    std::shared_ptr<common_interface::SyncMove> getSyncMove();
    std::shared_ptr<common_interface::RobotAlgorithm> getRobotAlgorithm();
    std::shared_ptr<common_interface::RobotManage> getRobotManage();
    std::shared_ptr<common_interface::RobotState> getRobotState();
    std::shared_ptr<common_interface::Trace> getTrace();
    std::shared_ptr<common_interface::RobotInterface> getRobotInterface(const std::string &name);
    std::shared_ptr<RealtimeRobotState> getRealTimeState();
    std::shared_ptr<RpcClient> getRpcClient();
    std::shared_ptr<RtdeClient> getRtdeClient();
    std::shared_ptr<ScriptClient> getScriptClient();

signals:
    void connected(const QString &ip, int port);
    void disconnected();
    void logined(bool has_login);
    void popup(int robot_index, int level, const QString &title, const QString &msg, int mode);
    void popupDismiss(const QString &src);
    void systemHalt(const QString &src);
    void scriptError(const QString &error);
    void scriptError(int lineno, const QString &error);
    void scriptError2(const QString &data, const QString &traceback);
    void variableUpdate(const QString &name, const QString &value);
    void runtimeStateChanged(kovo::common_interface::RuntimeState state);
    void freedriveEnabled(int robot_index, bool enabled);
    void robotMessageRecieved(int robot_index, QString src, int level, int code, const QString &msg);
    void robotMessageRecieved(int robot_index, const QString &src, int level,
                              const kovo::common_interface::RobotMsg &msg);
    void operationalModeChanged(int robot_index, kovo::common_interface::OperationalModeType mode);
    void linkModeChanged(int robot_index, bool enable);
    void safetyModeChanged(int robot_index, kovo::common_interface::SafetyModeType mode);
    void robotModeChanged(int robot_index, kovo::common_interface::RobotModeType mode);
    void robotTypeChanged(const QString &type, const QString &subtype);
    void slowDownChanged(int robot_index, int level);
    void runtimeContextUpdated(int tid, int lineno, int index, const QString &comment);
    void interpContextUpdated(int tid, int lineno, int index, const QString &comment);
    void taskDeleted(int tid);
    void icmStatusChanged(bool status);
    void pnioDeviceChanged(const QString &name);
    void pnioNetworkChanged(const QString &ip, const QString &subnet_mask, const QString &gateway);
    void teachPendantEnabledChanged(bool status);
    void modbusSignalCreated(const QString &name);
    void modbusSignalRemoved(const QString &name);
    void jointMovedDuringPoweroff(int robot_index);
    void robotCollisionOccurred(int robot_index, const QString &msg);
    void robotToolSensorChanged(int robot_index, const QString &sensor_id);
    void robotToolSensorRemoved(int robot_index);
    void robotToolSensorStatusChanged(int robot_index, bool status);
    void programLoaded(int robot_index, const QString &program);

private:
    class Private;

    /// Writes an SDK log line through Qt's message logger with the SDK's file
    /// and line.
    static void onSdkLog(int level, const char *file, int line, const std::string &message);

    std::shared_ptr<Private> d_;
};

}  // namespace zorv_sdk
}  // namespace kovo
