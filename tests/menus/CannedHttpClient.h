// An HTTP client that answers in-process: each address the test has given a JSON body to gets it
// as a 200 reply, every other request fails as offline. Replies are delivered like any others.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "platform/http/HttpClient.h"

namespace deadeye::test {

class CannedHttpClient final : public HttpClient {
public:
    void Answer(const std::string& url, std::string json) {
        std::lock_guard lock(mutex_);
        answers_[url] = std::move(json);
    }

protected:
    void Start(RequestId id, HttpRequest request) override {
        std::unique_lock lock(mutex_);
        const auto found = answers_.find(request.url);
        if (found == answers_.end()) {
            lock.unlock();
            Complete(id, HttpResult::Failure(HttpError::Network, "offline: " + request.url + " not sent"));
            return;
        }
        HttpResult reply;
        reply.status = 200;
        reply.body = found->second;
        reply.headers.push_back({"Content-Type", "application/json"});
        lock.unlock();
        Complete(id, std::move(reply));
    }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> answers_;
};

}  // namespace deadeye::test
