// The completion queue shared by every HTTP transport.
#include "platform/http/HttpClient.h"

#include <algorithm>

namespace deadeye {

HttpClient::RequestId HttpClient::Register(Destination destination) {
    std::lock_guard lock(mutex_);
    const RequestId id = nextId_++;
    inFlight_.emplace(id, std::move(destination));
    return id;
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Completion onDone) {
    const RequestId id = Register({std::move(onDone), nullptr});
    Start(id, std::move(request));
    return id;
}

HttpResult HttpClient::SendAndWait(HttpRequest request) {
    auto waiter = std::make_shared<std::promise<HttpResult>>();
    std::future<HttpResult> result = waiter->get_future();
    Start(Register({nullptr, std::move(waiter)}), std::move(request));
    return result.get();
}

void HttpClient::Complete(RequestId id, HttpResult result) {
    std::shared_ptr<std::promise<HttpResult>> waiter;
    {
        std::lock_guard lock(mutex_);
        auto found = inFlight_.find(id);
        if (found == inFlight_.end()) return;  // cancelled
        Destination destination = std::move(found->second);
        inFlight_.erase(found);
        if (destination.waiter) {
            waiter = std::move(destination.waiter);
        } else {
            finished_.push_back({++finishedCount_, id, std::move(destination.onDone), std::move(result)});
            finishedChanged_.notify_all();
            return;
        }
    }
    waiter->set_value(std::move(result));
}

void HttpClient::Cancel(RequestId id) {
    std::lock_guard lock(mutex_);
    inFlight_.erase(id);
    std::erase_if(finished_, [id](const Finished& entry) { return entry.id == id; });
}

std::size_t HttpClient::DeliverCompletions() {
    std::uint64_t lastToDeliver;
    {
        std::lock_guard lock(mutex_);
        lastToDeliver = finishedCount_;
    }
    std::size_t delivered = 0;
    for (;;) {
        Finished next;
        {
            // One at a time, so a completion that cancels another request still stops it.
            std::lock_guard lock(mutex_);
            if (finished_.empty() || finished_.front().sequence > lastToDeliver) break;
            next = std::move(finished_.front());
            finished_.pop_front();
        }
        if (next.onDone) next.onDone(next.result);
        ++delivered;
    }
    return delivered;
}

bool HttpClient::WaitForCompletions(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return finishedChanged_.wait_for(lock, limit, [this] { return !finished_.empty(); });
}

}  // namespace deadeye
