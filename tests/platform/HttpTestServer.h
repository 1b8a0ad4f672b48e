// A well-behaved HTTP server on 127.0.0.1 with the routes the client tests call.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace deadeye::test {

// Routes:
//   GET  /hello               "hello", header X-Reply: yes
//   ANY  /echo                JSON {method, body, contentType, custom (X-Custom), headers (name to value),
//                             params (form fields)}
//   GET  /status/N            status N, body "status N" (none for 204)
//   GET, POST /redirect?to=URL[&status=N]  302 (or N) to URL;  GET /redirect/loop 302 to itself
//   GET  /sized/N             N bytes with a Content-Length;  /chunked/N the same without one
//   GET  /drip                one byte every 50 ms for 10 s
class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::string Url(std::string_view path) const;
    // Requests that reached a handler so far.
    int RequestsSeen() const { return requests_.load(); }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> requests_{0};
};

}  // namespace deadeye::test
