// A socket server on 127.0.0.1 that answers each connection with whatever bytes a test scripts,
// for replies no real HTTP server would send.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace deadeye::test {

class HttpRawServer {
public:
    // `reply` gets each connected socket after the request head has been read; the socket is closed after.
    explicit HttpRawServer(std::function<void(int socket)> reply);
    ~HttpRawServer();
    HttpRawServer(const HttpRawServer&) = delete;
    HttpRawServer& operator=(const HttpRawServer&) = delete;

    std::string Url() const;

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
    std::thread thread_;
};

}  // namespace deadeye::test
