// The collecting route of the local analytics endpoint.
#include "AnalyticsCollectorServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace deadeye::test {

// Serves one POST route on a loopback port picked by the system and keeps what arrives for a test
// to read. The route is registered and the port bound before the listening thread starts, so the
// URL is known once construction ends; the constructor then waits up to 500 x 10 ms for the server
// to run. Handlers run on server threads, so all they share with the test is guarded by mutex_.
AnalyticsCollectorServer::AnalyticsCollectorServer() : server_(std::make_unique<httplib::Server>()) {
    server_->set_tcp_nodelay(true);
    // One request per connection, so that stopping never waits for an idle keep-alive connection.
    server_->set_keep_alive_max_count(1);
    server_->Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(mutex_);
        // Refusal comes before parsing, so it leaves no trace but the counter.
        if (refuseNext_ > 0) {
            --refuseNext_;
            ++refused_;
            response.status = 503;
            return;
        }
        // With exceptions off, bad JSON yields a discarded value, which is no object and gets the
        // 400.
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        if (!body.is_object() || !body.contains("events") || !body["events"].is_array() ||
            request.get_header_value("Content-Type") != "application/json") {
            response.status = 400;
            return;
        }
        batches_.push_back(body["events"].size());
        for (const auto& event : body["events"]) events_.push_back(event);
        response.status = 204;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the collector cannot bind to 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int wait = 0; wait < 500 && !server_->is_running(); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

AnalyticsCollectorServer::~AnalyticsCollectorServer() {
    // Stopping makes listen_after_bind return; without it the join would block.
    server_->stop();
    thread_.join();
}

std::string AnalyticsCollectorServer::Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/collect"; }

void AnalyticsCollectorServer::RefuseNext(int count) {
    std::lock_guard lock(mutex_);
    refuseNext_ = count;
}

std::vector<nlohmann::json> AnalyticsCollectorServer::Events() const {
    std::lock_guard lock(mutex_);
    // The copy is made while the lock is held.
    return events_;
}

std::vector<std::size_t> AnalyticsCollectorServer::Batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

int AnalyticsCollectorServer::Refused() const {
    std::lock_guard lock(mutex_);
    return refused_;
}

}  // namespace deadeye::test
