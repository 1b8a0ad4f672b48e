// A socket server on 127.0.0.1 that answers each connection with whatever bytes a test scripts,
// for replies no real HTTP server would send.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace deadeye::test {

class HttpRawServer {
public:
    // `reply` gets each connected socket after the request head has been read; the socket is closed after.
    explicit HttpRawServer(std::function<void(int socket)> reply);
    ~HttpRawServer();
    HttpRawServer(const HttpRawServer&) = delete;
    HttpRawServer& operator=(const HttpRawServer&) = delete;

    std::string Url() const;

    // The head of the first request on each connection so far, in arrival order.
    std::vector<std::string> RequestHeads() const;

    // Reads up to the blank line that ends a request head; nothing when the peer stops or nothing
    // comes for a while. For scripts that answer more than one request on a connection.
    static std::optional<std::string> ReadRequestHead(int socket);
    // Sends all of `bytes`; false once the peer has gone.
    static bool SendAll(int socket, const std::string& bytes);
    // Makes the coming close send a reset instead of an orderly end.
    static void ResetOnClose(int socket);
    // A port nothing listens on: bound, then released.
    static int ClosedPort();

private:
    void Serve();

    std::function<void(int)> reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
    std::thread thread_;
};

}  // namespace deadeye::test
