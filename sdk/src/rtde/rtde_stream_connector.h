#pragma once

#include "rtde/rtde_connector.h"

namespace kovo {
namespace zorv_sdk {

/// What the stream transports (TCP, the local stream socket) share: one
/// current socket, the connect information read after the connect, and a
/// read that runs on while logged in, all in the same frames.
template <typename Protocol>
class RtdeStreamConnector : public RtdeConnector
{
public:
    ~RtdeStreamConnector() override;

    /// 1 when already connected; -1 (logged) when the connection or its
    /// connect information fails; raises what openConnection or the
    /// connect information's parser raise.
    int connect(const std::string &host, int port) final;

protected:
    using Socket = typename Protocol::socket;

    RtdeStreamConnector(RtdeTransportKind kind, const RtdeTexts &texts);

    /// Closes the old socket and connects a new one, installed as the
    /// current one even when its connect fails; null (logged) on failure.
    /// Called under `lock_`.
    virtual std::shared_ptr<Socket> openConnection(const std::string &host, int port) = 0;
    /// Each read that ends, whatever its result (TCP's ping counts quiet).
    virtual void onReadEnd() {}
    /// A ping that runs on its own finds a dead link after a failed read;
    /// without it the read starts again.
    virtual bool keepsAlive() const { return false; }

    std::shared_ptr<Socket> current() { return slot_.get(); }
    void install(std::shared_ptr<Socket> socket) { slot_.set(std::move(socket)); }

    int doRead() override;
    std::shared_ptr<void> currentLink() override { return current(); }
    void asyncWrite(const std::shared_ptr<void> &link, const std::shared_ptr<std::vector<uint8_t>> &bytes,
                    std::function<void(const asio::error_code &)> done) override;
    asio::error_code closeSocket() override;
    std::function<void()> detachSocket() override;
    bool socketClosed() override;

private:
    void onRead(const std::shared_ptr<Socket> &socket, const asio::error_code &error, size_t bytes);
    /// A read found no connection: an Error while still logged in.
    void reportNotConnected();

    SocketSlot<Socket> slot_;
    std::shared_ptr<Socket> readPending_;  // polling thread: the socket a read waits on
};

extern template class RtdeStreamConnector<asio::ip::tcp>;
extern template class RtdeStreamConnector<asio::local::stream_protocol>;

}  // namespace zorv_sdk
}  // namespace kovo
