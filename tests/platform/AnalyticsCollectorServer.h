// An analytics endpoint on 127.0.0.1: records the events of every batch posted to /collect and can
// be told to refuse the next few batches.
#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace deadeye::test {

class AnalyticsCollectorServer {
public:
    AnalyticsCollectorServer();
    ~AnalyticsCollectorServer();
    AnalyticsCollectorServer(const AnalyticsCollectorServer&) = delete;
    AnalyticsCollectorServer& operator=(const AnalyticsCollectorServer&) = delete;

    std::string Url() const;
    // The next `count` batches get a 503 and are not recorded.
    void RefuseNext(int count);
    // Events of the accepted batches, in arrival order.
    std::vector<nlohmann::json> Events() const;
    // Sizes of the accepted batches.
    std::vector<std::size_t> Batches() const;
    int Refused() const;

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    int refuseNext_ = 0;
    int refused_ = 0;
    std::vector<nlohmann::json> events_;
    std::vector<std::size_t> batches_;
};

}  // namespace deadeye::test
