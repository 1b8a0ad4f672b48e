// Accept loop and socket helpers of the scripted server.
#include "HttpRawServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace deadeye::test {

namespace {

// Serves scripted replies over bare TCP from a single thread. Serve accepts a connection, reads
// its request head, records it, hands the socket to the reply callback and closes it, so
// connections are handled strictly one after another. The recorded heads are shared with the
// test's thread under mutex_, and stopping_ is what ends the loop. The constructor binds and
// listens before it starts the thread, so a client may connect as soon as it returns.
constexpr int kPollMs = 50;
constexpr std::size_t kMaxRequestHead = 64 << 10;

// A TCP socket bound to 127.0.0.1 on a free port; returns the port.
int BindLoopback(int socket) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot bind to 127.0.0.1");
    }
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

}  // namespace

HttpRawServer::HttpRawServer(std::function<void(int socket)> reply) : reply_(std::move(reply)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("cannot create a socket");
    port_ = BindLoopback(listener_);
    listen(listener_, 16);
    thread_ = std::thread([this] { Serve(); });
}

HttpRawServer::~HttpRawServer() {
    // An idle loop sees the flag within one 50 ms poll. The join comes before the close so that
    // the thread cannot poll or accept on a closed descriptor.
    stopping_ = true;
    thread_.join();
    close(listener_);
}

std::string HttpRawServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/raw"; }

void HttpRawServer::Serve() {
    while (!stopping_) {
        pollfd incoming{listener_, POLLIN, 0};
        if (poll(&incoming, 1, kPollMs) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        // A connection without a complete head adds nothing to heads_, but reply_ still gets its
        // socket.
        if (std::optional<std::string> head = ReadRequestHead(connection)) {
            std::lock_guard lock(mutex_);
            heads_.push_back(std::move(*head));
        }
        reply_(connection);
        close(connection);
    }
}

std::optional<std::string> HttpRawServer::ReadRequestHead(int socket) {
    // One byte at a time, so that nothing after the head (a body, the next request) is consumed.
    std::string head;
    char byte;
    while (!head.ends_with("\r\n\r\n") && head.size() < kMaxRequestHead) {
        pollfd readable{socket, POLLIN, 0};
        if (poll(&readable, 1, 2000) <= 0) return std::nullopt;
        if (recv(socket, &byte, 1, 0) <= 0) return std::nullopt;
        head += byte;
    }
    // The loop also stops at 65536 bytes, so the ending has to be checked again here.
    if (!head.ends_with("\r\n\r\n")) return std::nullopt;
    return head;
}

std::vector<std::string> HttpRawServer::RequestHeads() const {
    std::lock_guard lock(mutex_);
    return heads_;
}

bool HttpRawServer::SendAll(int socket, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a vanished peer
        // into an error return instead of a SIGPIPE, which would end the test process.
        const ssize_t wrote = send(socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) return false;
        sent += static_cast<std::size_t>(wrote);
    }
    return true;
}

void HttpRawServer::ResetOnClose(int socket) {
    // Lingering switched on with a timeout of zero makes close drop unsent data and send a reset.
    linger abort{1, 0};
    setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

int HttpRawServer::ClosedPort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    const int port = BindLoopback(probe);
    close(probe);
    return port;
}

}  // namespace deadeye::test
