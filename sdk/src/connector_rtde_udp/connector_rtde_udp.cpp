/*
 * Carries the real-time protocol in datagrams. connect sends the map request, waits for the answer
 * on the caller's thread, stores it as connect information and installs the new link. Reading
 * happens on the polling thread: doRead starts one receive, onRead checks and feeds the datagram
 * and calls doRead again, directly or through retryTimer_. A Link ties a socket to its server, and
 * read handlers hold a shared pointer to it, so one that finishes late can compare its link with
 * current() and stop.
 */
#include "connector_rtde_udp/connector_rtde_udp.h"

#include <sys/socket.h>

#include <algorithm>
#include <cctype>

#include "common/socket_util.h"

namespace kovo {
namespace zorv_sdk {

namespace {

const RtdeTexts kTexts = {
    "RTDE UDP client login succeed.",
    "RTDE UDP client login TIMEOUT: ",
    nullptr,
    "setTopic: RTDE UDP client has not logined",
    "setTopic: Run out of input channels.",
    "setTopic: Run out of Output channels.",
    nullptr,
    "RTDE UDP client has not logined",
    nullptr,
    "publish: RTDE UDP client has not logined",
    "publish: RTDE UDP client has not logined",
    "RTDE UDP send TIMEOUT",
    "RTDE UDP send failed: ",
    "",
    "",
    nullptr,
};

const std::string kMapRequest = "__getInputOutputMap";
constexpr size_t kMaxAnswer = 32768;

}  // namespace

AsioUdp::AsioUdp() : RtdeConnector(RtdeTransportKind::Udp, kTexts), retryTimer_(loop_) {}

AsioUdp::~AsioUdp()
{
    stopPolling();
    closeSocket();
}

std::string AsioUdp::receiveAnswer(Link &link)
{
    // Fixed once before the loop, so a datagram from another sender does not start the wait anew.
    const auto deadline = std::chrono::steady_clock::now() + timings.connectInfoWait;
    std::vector<char> buffer(kMaxAnswer);
    const int fd = link.socket.native_handle();
    for (;;) {
        asio::ip::udp::endpoint sender;
        socklen_t senderLength = static_cast<socklen_t>(sender.capacity());
        // MSG_TRUNC: the datagram's real length, so an oversized one is seen.
        const ssize_t n = ::recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC, sender.data(),
                                     &senderLength);
        if (n >= 0) {
            sender.resize(senderLength);
            if (sender != link.server)
                continue;  // not the server's answer
            // n is the real length and can exceed the buffer; building the string from it would
            // then read past the end.
            if (static_cast<size_t>(n) > buffer.size())
                throw asio::system_error(asio::error::message_size, "RTDE UDP client recv connect info");
            return std::string(buffer.data(), static_cast<size_t>(n));
        }
        if (const asio::error_code error = waitReadable(fd, deadline))
            throw asio::system_error(error, "RTDE UDP client recv connect info");
    }
}

int AsioUdp::connect(const std::string &host, int port)
{
    // Address and port are checked before the lock and the close, so bad arguments leave the
    // current link in place.
    const asio::ip::address address = asio::ip::make_address(host);  // raises for a name
    if (!validPort(port))
        throw asio::system_error(asio::error::invalid_argument, "RTDE UDP client " + portOutOfRange(port));
    std::lock_guard<std::recursive_mutex> lock(lock_);
    closeSocketSafely();
    auto link = std::make_shared<Link>(loop_);
    link->server = asio::ip::udp::endpoint(address, static_cast<unsigned short>(port));
    // The new socket becomes the current one however connect ends; reading
    // resumes on it when logged in.
    struct Install
    {
        AsioUdp &self;
        std::shared_ptr<Link> link;
        ~Install()
        {
            // install is declared after lock, so this runs while lock_ is still held, on a throw
            // as well as on a normal return.
            self.slot_.set(link);
            // Posted because doRead uses fields that belong to the polling thread.
            if (self.loggedIn_)
                asio::post(self.loop_, [this_ = &self] { this_->doRead(); });
        }
    } install{*this, link};

    link->socket.open(asio::ip::udp::v4());
    link->socket.bind(asio::ip::udp::endpoint(asio::ip::udp::v4(), 0));
    link->socket.send_to(asio::buffer(kMapRequest), link->server);
    const std::string answer = receiveAnswer(*link);

    // The answer is compact JSON: it ends at the first whitespace.
    auto begin = std::find_if(answer.begin(), answer.end(), [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
    // For " {"a":1}\nrest" this leaves {"a":1}; a blank answer leaves an empty text.
    auto end = std::find_if(begin, answer.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    storeConnectInfo(std::string(begin, end));
    return 0;
}

int AsioUdp::login(const std::string &user, const std::string &password)
{
    if (!current()) {
        RTDE_LOG(log_, kLogError) << "RTDE UDP client login FAILED: not connected";
        return -1;
    }
    return RtdeConnector::login(user, password);
}

int AsioUdp::doRead()
{
    auto link = current();
    if (!link || !link->socket.is_open())
        return -1;
    // One receive at a time per link: receiveBuffer_ and senderEndpoint_ are shared, and a second
    // receive would write to them too.
    if (readPending_ == link)
        return 0;
    readPending_ = link;
    link->socket.async_receive_from(asio::buffer(receiveBuffer_), senderEndpoint_, MSG_TRUNC,
                                    [this, link](const asio::error_code &error, size_t bytes) { onRead(link, error, bytes); });
    return 0;
}

void AsioUdp::onRead(const std::shared_ptr<Link> &link, const asio::error_code &received, size_t bytes)
{
    // A late handler of a replaced socket must not clear the mark of the new socket's receive.
    if (readPending_ == link)
        readPending_.reset();
    if (link != current())
        return;  // a socket that a new connect replaced
    asio::error_code error = received;
    if (!error && bytes > receiveBuffer_.size()) {
        error = asio::error::message_size;  // the datagram did not fit
        bytes = 0;
    }
    if (error && error != asio::error::eof) {
        RTDE_LOG(log_, kLogError) << "RTDE UDP client recv package failed: " << error.message();
        // An aborted receive on a closed socket is a normal end and is not retried.
        if (link->socket.is_open() || error != asio::error::operation_aborted) {
            RTDE_LOG(log_, kLogError) << "Data: " << receivedText(bytes);
            // The count only adds a log line from the fourth failure in a row; reading goes on
            // regardless.
            if (++readFailures_ > 3)
                RTDE_LOG(log_, kLogError) << "RTDE UDP client recv retry fail\n";
            // Read on after a short pause: a failure that repeats at once must
            // not keep the polling thread turning.
            retryTimer_.expires_after(std::chrono::milliseconds(20));
            retryTimer_.async_wait([this, link](const asio::error_code &timer) {
                if (!timer && link == current())
                    doRead();
            });
        }
        return;
    }
    if (senderEndpoint_ != link->server) {
        RTDE_LOG(log_, kLogDebug) << "RTDE UDP client dropped a datagram from " << senderEndpoint_;
        doRead();
        return;
    }
    // Before login, datagrams are still read but thrown away. An end-of-file result also comes
    // this far and feeds nothing.
    if (!error && loggedIn_)
        feed(receiveBuffer_.data(), bytes);
    readFailures_ = 0;
    doRead();
}

void AsioUdp::asyncWrite(const std::shared_ptr<void> &handle, const std::shared_ptr<std::vector<uint8_t>> &bytes,
                         std::function<void(const asio::error_code &)> done)
{
    auto link = std::static_pointer_cast<Link>(handle);
    // The handler holds link and bytes because asio does not own the buffer it sends from.
    link->socket.async_send_to(asio::buffer(*bytes), link->server,
                               [link, bytes, done](const asio::error_code &error, size_t) { done(error); });
}

asio::error_code AsioUdp::closeSocket()
{
    auto link = slot_.take();
    return link ? cancelAndClose(link->socket) : asio::error_code();
}

std::function<void()> AsioUdp::detachSocket()
{
    // The link is taken out at once, when detachSocket is called; the closing waits until the
    // returned function runs.
    return [link = slot_.take()] {
        if (link)
            cancelAndClose(link->socket);
    };
}

bool AsioUdp::socketClosed()
{
    // Having no link at all is not reported as closed.
    auto link = current();
    return link && !link->socket.is_open();
}

}  // namespace zorv_sdk
}  // namespace kovo
