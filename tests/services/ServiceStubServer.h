// A stand-in for the outside services on 127.0.0.1: every request is recorded, and each path
// answers with the reply a test sets (or never answers).
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace deadeye::test {

struct StubReply {
    using Headers = std::vector<std::pair<std::string, std::string>>;
    StubReply() = default;
    StubReply(int status, std::string body, Headers headers = {}, bool neverAnswers = false)
        : status(status), body(std::move(body)), headers(std::move(headers)), neverAnswers(neverAnswers) {}

    int status = 200;
    std::string body;
    Headers headers;
    bool neverAnswers = false;  // holds the request until the server stops
};

struct StubRequest {
    std::string method, path, body, contentType;
};

class ServiceStubServer {
public:
    ServiceStubServer();
    ~ServiceStubServer();
    ServiceStubServer(const ServiceStubServer&) = delete;
    ServiceStubServer& operator=(const ServiceStubServer&) = delete;

    std::string Url(const std::string& path) const;
    // Paths without a reply answer 404.
    void Reply(const std::string& path, StubReply reply);
    std::vector<StubRequest> Requests() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, StubReply> replies_;
    std::vector<StubRequest> requests_;
};

}  // namespace deadeye::test
