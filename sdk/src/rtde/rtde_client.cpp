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
    // starts nothing new. A handle they copy meanwhile counts from 0 up and
    // back down: its release must not tear down a second time.
    void close()
    {
        if (closing.exchange(true))
            return;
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
    std::atomic<bool> closing{false};  // set once, before the teardown calls anyone
};

namespace {

// Every handle that exists once the teardown began was made by it or after
// it (the count had reached 0), so `closing` is all it needs to check: the
// connector may already be on its way out with the polling thread.
template <class R, class F>
R whenOpen(RtdeClient::Impl &d, R closed, F &&call)
{
    if (d.closing)
        return closed;
    return call(*d.connector);
}

}  // namespace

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
    whenOpen(*d_, 0, [&](RtdeConnector &c) {
        c.setLogHandler(std::move(handler));
        return 0;
    });
}

int RtdeClient::connect(const std::string &ip, int port)
{
    return whenOpen(*d_, -1, [&](RtdeConnector &c) { return c.connect(ip, port); });
}

bool RtdeClient::hasConnected() const
{
    return !d_->udp() && whenOpen(*d_, false, [](RtdeConnector &c) { return c.hasConnected(); });
}

bool RtdeClient::hasConnected1(std::function<void(bool)> callback)
{
    if (d_->udp())
        return false;
    return whenOpen(*d_, false, [&](RtdeConnector &c) { return c.hasConnected1(std::move(callback)); });
}

int RtdeClient::login(const std::string &usrname, const std::string &passwd)
{
    return whenOpen(*d_, -1, [&](RtdeConnector &c) { return c.login(usrname, passwd); });
}

bool RtdeClient::hasLogined()
{
    return whenOpen(*d_, false, [](RtdeConnector &c) { return c.hasLogined(); });
}

// A closed link answers as the connector does once logged out and
// disconnected.
int RtdeClient::logout()
{
    return whenOpen(*d_, 0, [](RtdeConnector &c) { return c.logout(); });
}

int RtdeClient::disconnect()
{
    if (d_->udp())
        return -1;
    return whenOpen(*d_, 0, [](RtdeConnector &c) { return c.disconnect(); });
}

int RtdeClient::getProtocolVersion()
{
    return whenOpen(*d_, -1, [](RtdeConnector &c) { return c.getProtocolVersion(); });
}

std::map<std::string, int> RtdeClient::getInputMaps()
{
    return whenOpen(*d_, std::map<std::string, int>(), [](RtdeConnector &c) { return c.getInputMaps(); });
}

std::map<std::string, int> RtdeClient::getOutputMaps()
{
    return whenOpen(*d_, std::map<std::string, int>(), [](RtdeConnector &c) { return c.getOutputMaps(); });
}

int RtdeClient::setTopic(bool to_server, const std::vector<std::string> &names, double frequency, int chanel)
{
    return whenOpen(*d_, -1, [&](RtdeConnector &c) { return c.setTopic(to_server, names, frequency, chanel); });
}

int RtdeClient::removeTopic(bool to_server, int chanel)
{
    return whenOpen(*d_, 1, [&](RtdeConnector &c) { return c.removeTopic(to_server, chanel); });
}

std::unordered_map<int, common_interface::RtdeRecipe> RtdeClient::getRegisteredInputRecipe()
{
    return whenOpen(*d_, std::unordered_map<int, common_interface::RtdeRecipe>(),
                    [](RtdeConnector &c) { return c.getRegisteredInputRecipe(); });
}

std::unordered_map<int, common_interface::RtdeRecipe> RtdeClient::getRegisteredOutputRecipe()
{
    return whenOpen(*d_, std::unordered_map<int, common_interface::RtdeRecipe>(),
                    [](RtdeConnector &c) { return c.getRegisteredOutputRecipe(); });
}

int RtdeClient::subscribe(int chanel, std::function<void(InputParser &)> callback)
{
    return whenOpen(*d_, 0, [&](RtdeConnector &c) { return c.subscribe(chanel, std::move(callback)); });
}

int RtdeClient::publish(int chanel, std::function<void(OutputBuilder &)> callback)
{
    return whenOpen(*d_, -1, [&](RtdeConnector &c) { return c.publish(chanel, callback); });
}

int RtdeClient::setEventHandler(std::function<void(int)> handler)
{
    return whenOpen(*d_, 0, [&](RtdeConnector &c) { return c.setEventHandler(std::move(handler)); });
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
