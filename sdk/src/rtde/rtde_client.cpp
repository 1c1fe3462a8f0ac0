#include "zorv_sdk/rtde/rtde_client.h"

#include <atomic>

#include "connector_rtde_tcp/connector_rtde_tcp.h"
#include "connector_rtde_udp/connector_rtde_udp.h"
#include "connector_rtde_uds/connector_rtde_uds.h"
#include "rtde/rtde_internal.h"

namespace kovo {
namespace zorv_sdk {

namespace {

constexpr int kModeTcp = 0;
constexpr int kModeUds = 1;

std::unique_ptr<RtdeConnector> makeConnector(int mode)
{
    if (mode == kModeTcp)
        return std::unique_ptr<RtdeConnector>(new AsioTcp());
    if (mode == kModeUds)
        return std::unique_ptr<RtdeConnector>(new AsioUds());
    return std::unique_ptr<RtdeConnector>(new AsioUdp());
}

}  // namespace

class RtdeClient::Impl
{
public:
    explicit Impl(int mode) : connector(makeConnector(mode)), mode(mode) {}

    // The last handle's teardown, while that handle still leads here: the
    // event handler that the disconnect calls, and a subscriber still
    // running, may call the client, which then answers as a closed link and
    // starts nothing new.
    void close()
    {
        closing = true;
        connector->logout();
        if (!udp())
            connector->disconnect();
        if (connector->onPollingThread()) {
            // Destroyed from a subscriber or the event handler: the polling
            // thread is inside the connector and frees it on its way out.
            connector.release()->retireOnPollingThread();
        } else {
            connector->stopPolling();
        }
    }

    bool udp() const { return mode != kModeTcp && mode != kModeUds; }

    std::unique_ptr<RtdeConnector> connector;
    const int mode;
    std::atomic<int> handles{1};  // RtdeClient objects that share this record
    std::atomic<bool> closing{false};
};

RtdeConnector &RtdeInternalAccess::connector(RtdeClient &client)
{
    return *client.d_->connector;
}

RtdeClient::RtdeClient(int mode) : d_(std::make_shared<Impl>(mode)) {}

RtdeClient::~RtdeClient()
{
    release();
}

RtdeClient::RtdeClient(const RtdeClient &other) : d_(other.d_)
{
    ++d_->handles;
}

RtdeClient &RtdeClient::operator=(const RtdeClient &other)
{
    if (d_ != other.d_) {
        ++other.d_->handles;
        release();
        d_ = other.d_;
    }
    return *this;
}

void RtdeClient::release()
{
    if (--d_->handles == 0)
        d_->close();
}

void RtdeClient::setLogHandler(LogHandler handler)
{
    d_->connector->setLogHandler(std::move(handler));
}

int RtdeClient::connect(const std::string &ip, int port)
{
    if (d_->closing)
        return -1;
    return d_->connector->connect(ip, port);
}

bool RtdeClient::hasConnected() const
{
    return !d_->udp() && d_->connector->hasConnected();
}

bool RtdeClient::hasConnected1(std::function<void(bool)> callback)
{
    if (d_->udp())
        return false;
    return d_->connector->hasConnected1(std::move(callback));
}

int RtdeClient::login(const std::string &usrname, const std::string &passwd)
{
    if (d_->closing)
        return -1;
    return d_->connector->login(usrname, passwd);
}

bool RtdeClient::hasLogined()
{
    return d_->connector->hasLogined();
}

int RtdeClient::logout()
{
    return d_->connector->logout();
}

int RtdeClient::disconnect()
{
    if (d_->udp())
        return -1;
    return d_->connector->disconnect();
}

int RtdeClient::getProtocolVersion()
{
    return d_->connector->getProtocolVersion();
}

std::map<std::string, int> RtdeClient::getInputMaps()
{
    return d_->connector->getInputMaps();
}

std::map<std::string, int> RtdeClient::getOutputMaps()
{
    return d_->connector->getOutputMaps();
}

int RtdeClient::setTopic(bool to_server, const std::vector<std::string> &names, double frequency, int chanel)
{
    return d_->connector->setTopic(to_server, names, frequency, chanel);
}

int RtdeClient::removeTopic(bool to_server, int chanel)
{
    return d_->connector->removeTopic(to_server, chanel);
}

std::unordered_map<int, common_interface::RtdeRecipe> RtdeClient::getRegisteredInputRecipe()
{
    return d_->connector->getRegisteredInputRecipe();
}

std::unordered_map<int, common_interface::RtdeRecipe> RtdeClient::getRegisteredOutputRecipe()
{
    return d_->connector->getRegisteredOutputRecipe();
}

int RtdeClient::subscribe(int chanel, std::function<void(InputParser &)> callback)
{
    return d_->connector->subscribe(chanel, std::move(callback));
}

int RtdeClient::publish(int chanel, std::function<void(OutputBuilder &)> callback)
{
    return d_->connector->publish(chanel, callback);
}

int RtdeClient::setEventHandler(std::function<void(int)> handler)
{
    return d_->connector->setEventHandler(std::move(handler));
}

}  // namespace zorv_sdk
}  // namespace kovo

kovo::zorv_sdk::RtdeClient *createRtdeClient(int mode)
{
    return new kovo::zorv_sdk::RtdeClient(mode);
}

void destroyRtdeClient(kovo::zorv_sdk::RtdeClient *client)
{
    delete client;
}
