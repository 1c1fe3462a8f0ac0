#include "zorv_sdk/rpc/rpc_client.h"

#include "common/log_macros.h"
#include "connector_asio/connector_asio.h"
#include "connector_asio/login_text.h"
#include "rpc/request_id.h"
#include "rpc/zorv_api_impl.h"
#include "zorv_sdk/common/zorv_exception.h"

namespace kovo {
namespace zorv_sdk {

using common_interface::ZorvException;
namespace ec = common_interface::error_code;

namespace {

// Major part of kInterfaceVersion; minor and patch are not compared.
constexpr int kInterfaceMajor = 0;

// Keeps the record for the length of one operation: the event handler,
// called back inside it, may drop the last handle and even free the
// RpcClient itself, so an operation works on its own pointer.
class Use
{
public:
    explicit Use(jsonrpc_client::ZorvApiImpl *record) : record_(record) { record_->hold(); }
    ~Use() { record_->release(); }
    Use(const Use &) = delete;
    Use &operator=(const Use &) = delete;

    jsonrpc_client::ZorvApiImpl *operator->() const { return record_; }

private:
    jsonrpc_client::ZorvApiImpl *record_;
};

}  // namespace

RpcClient::RpcClient(int)
{
    d_ = new jsonrpc_client::ZorvApiImpl(std::make_shared<ConnectorAsio>(), false);
}

RpcClient::RpcClient(const RpcClient &other) : ZorvApi(other)
{
    ++d_->handles;
    d_->hold();
}

RpcClient &RpcClient::operator=(const RpcClient &other)
{
    if (d_ != other.d_) {
        ++other.d_->handles;
        other.d_->hold();
        release();
        ZorvApi::operator=(other);
    }
    return *this;
}

RpcClient::~RpcClient()
{
    release();
}

void RpcClient::release()
{
    jsonrpc_client::ZorvApiImpl *const record = d_;
    if (!record) {
        return;
    }
    // Only the first handle to reach 0 tears down: the event handler that the
    // disconnect calls may copy the client, and that copy counts from 0 up
    // and back down again. Each handle keeps its own share, so the record
    // outlives every handle made meanwhile.
    if (--record->handles == 0 && !record->closing.exchange(true)) {
        // The interface objects' calls under way end first; later ones are
        // refused, also those that outlive the record.
        record->anchor()->close();
        // The record stays this handle's while the link goes: the event
        // handler may call the client, which then answers as a closed link
        // (connect refuses to start anew).
        record->link().logout();
        record->link().disconnect();
    }
    d_ = nullptr;
    record->release();
}

int RpcClient::connect(const std::string &host, int port)
{
    const Use d(d_);
    Connector &link = d->link();
    if (link.hasConnected() && d->versionAccepted) {
        return 0;
    }
    if (d->closing) {
        return ec::kConnectFailed;  // the last handle is gone, or going
    }
    d->versionAccepted = false;
    const int result = link.connect(host, port);
    if (result != 0) {
        return result;
    }

    // The version query must pass before anything else is sent: it runs
    // without login, and a failure is never hidden behind a mock value.
    int code = 0;
    link.forceLogined(true);
    try {
        code = d->client().callOrThrow<int>(jsonrpc_client::makeRequestId(), "SystemInfo.getInterfaceVersionCode", {});
    } catch (const ZorvException &e) {
        link.forceLogined(false);
        ZORV_LOG(link.getLogHandler(), kLogInfo) << "SDK getInterfaceVersionCode error: " << e.what();
        if (e.code() == ec::kMethodNotFound) {
            return ec::kRequestTimeout;
        }
        return e.code() <= ec::kNotConnected && e.code() >= ec::kParseError ? ec::kRecvFailed
                                                                          : ec::kVersionQueryFailed;
    } catch (...) {
        link.forceLogined(false);
        ZORV_LOG(link.getLogHandler(), kLogInfo) << "SDK getInterfaceVersionCode unkown error";
        return ec::kVersionQueryFailed;
    }
    link.forceLogined(false);

    const int major = code / 1000000;
    const int minor = (code % 1000000) / 1000;
    const int patch = code % 1000;
    ZORV_LOG(link.getLogHandler(), kLogInfo) << "SDK INTERFACE VERSION: " << kInterfaceVersion;
    ZORV_LOG(link.getLogHandler(), kLogInfo)
        << "SERVER INTERFACE VERSION: " << major << "." << minor << "." << patch;
    if (major != kInterfaceMajor) {
        link.disconnect();
        return ec::kVersionMismatch;
    }
    d->versionAccepted = true;
    return 0;
}

int RpcClient::disconnect()
{
    const Use d(d_);
    return d->link().disconnect();
}

bool RpcClient::hasConnected() const
{
    const Use d(d_);
    return d->link().hasConnected();
}

int RpcClient::login(const std::string &user, const std::string &password)
{
    const Use d(d_);
    const int result = d->link().login(user, password);
    if (result != 0) {
        return result;  // refused before anything was sent
    }
    d->updateNames();
    return result;
}

int RpcClient::logout()
{
    d_->forgetRobots();
    return d_->link().logout();
}

bool RpcClient::hasLogined()
{
    return d_->link().hasLogined();
}

int RpcClient::setRequestTimeout(int milliseconds)
{
    return d_->link().setRequestTimeout(milliseconds);
}

int RpcClient::getRequestTimeout() const
{
    const Use d(d_);
    return d->link().getRequestTimeout();
}

int RpcClient::setEventHandler(EventHandler handler)
{
    return d_->link().setEventHandler(std::move(handler));
}

void RpcClient::setLogHandler(LogHandler handler)
{
    d_->link().setLogHandler(std::move(handler));
}

int RpcClient::setExceptionFree(bool enable)
{
    return d_->setExceptionFree(enable);
}

int RpcClient::errorCode() const
{
    return jsonrpc_client::JsonRpcClient::errorCode();
}

int RpcClient::shutdown()
{
    const Use d(d_);
    if (!d->link().hasLogined()) {
        return 0;
    }
    d->link().Send("__tp_shutdown__");
    return 0;
}

int RpcClient::enableServerRpcLogging(bool enable)
{
    const Use d(d_);
    if (!d->link().hasLogined()) {
        return 0;
    }
    d->link().Send(std::string("__enable_server_logging__\n") + (enable ? "true" : "false"));
    return 0;
}

}  // namespace zorv_sdk
}  // namespace kovo

kovo::zorv_sdk::RpcClient *createRpcClient(int mode)
{
    return new kovo::zorv_sdk::RpcClient(mode);
}

void destroyRpcClient(kovo::zorv_sdk::RpcClient *client)
{
    delete client;
}
