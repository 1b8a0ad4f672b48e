// The stand-in services' request log and scripted replies.
#include "ServiceStubServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace deadeye::test {

// Serves scripted replies from a thread of its own and records what it is asked. The port is bound
// before the thread starts, so Url is valid as soon as construction ends. Tests and handlers share
// the replies and the request log under one mutex.
ServiceStubServer::ServiceStubServer() : server_(std::make_unique<httplib::Server>()) {
    httplib::Server& server = *server_;
    server.set_tcp_nodelay(true);
    // One request a connection, so that stopping does not wait out an idle keep-alive.
    server.set_keep_alive_max_count(1);
    const auto handle = [this](const httplib::Request& request, httplib::Response& response) {
        StubReply reply;
        bool known = false;
        {
            // The reply is copied under the lock and the lock let go before any waiting, so a
            // request held open does not block Reply or Requests.
            std::lock_guard lock(mutex_);
            requests_.push_back({request.method, request.path, request.body, request.get_header_value("Content-Type")});
            if (auto found = replies_.find(request.path); found != replies_.end()) {
                reply = found->second;
                known = true;
            }
        }
        if (!known) {
            response.status = 404;
            return;
        }
        while (reply.neverAnswers && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        response.status = reply.status;
        for (const auto& [name, value] : reply.headers) response.set_header(name, value);
        response.set_content(reply.body, "application/json");
    };
    server.Get(".*", handle);
    server.Post(".*", handle);

    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the stub server cannot bind to 127.0.0.1");
    thread_ = std::thread([&server] { server.listen_after_bind(); });
    // Waits at most 500 times 10 ms, 5 s, for the listener to come up.
    for (int wait = 0; wait < 500 && !server.is_running(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

ServiceStubServer::~ServiceStubServer() {
    // Set before the join, because a handler holding a request leaves its loop only on this flag.
    stopping_ = true;
    server_->stop();
    thread_.join();
}

std::string ServiceStubServer::Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

void ServiceStubServer::Reply(const std::string& path, StubReply reply) {
    std::lock_guard lock(mutex_);
    // A later reply for the same path replaces the earlier one.
    replies_[path] = std::move(reply);
}

std::vector<StubRequest> ServiceStubServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace deadeye::test
