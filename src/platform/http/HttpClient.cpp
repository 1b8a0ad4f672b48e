// The completion queue shared by every HTTP transport.
#include "platform/http/HttpClient.h"

#include <algorithm>

namespace deadeye {

// Every request gets an id and an inFlight entry before its transfer starts. Complete takes that
// entry out and either queues the result for DeliverCompletions or fulfils the promise of a caller
// blocked in SendAndWait. One mutex guards the id counter, the map and the finished list; it is
// released before a completion runs or a promise is set, so a completion may call Send or Cancel
// without deadlock.
HttpClient::HttpClient() : queue_(std::make_shared<Queue>()) {}

HttpClient::~HttpClient() {
    std::unordered_map<RequestId, Destination> inFlight;
    std::deque<Finished> finished;
    {
        std::lock_guard lock(queue_->mutex);
        inFlight.swap(queue_->inFlight);
        finished.swap(queue_->finished);
    }
    // Dropped outside the lock: a completion's captures may do anything as they go.
}

HttpClient::RequestId HttpClient::Register(Destination destination) {
    std::lock_guard lock(queue_->mutex);
    const RequestId id = queue_->nextId++;
    queue_->inFlight.emplace(id, std::move(destination));
    return id;
}

HttpClient::RequestId HttpClient::Send(HttpRequest request, Completion onDone) {
    // Registered before Start, because the transport may call Complete before Start returns; an id
    // missing from the map would be taken for a cancelled one and its result lost.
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
        std::lock_guard lock(queue_->mutex);
        auto found = queue_->inFlight.find(id);
        if (found == queue_->inFlight.end()) return;  // cancelled
        Destination destination = std::move(found->second);
        queue_->inFlight.erase(found);
        if (destination.waiter) {
            waiter = std::move(destination.waiter);
        } else {
            queue_->finished.push_back({++queue_->finishedCount, id, std::move(destination.onDone), std::move(result)});
            queue_->finishedChanged.notify_all();
            return;
        }
    }
    // The local pointer keeps the promise alive after its entry is erased.
    waiter->set_value(std::move(result));
}

void HttpClient::Cancel(RequestId id) {
    std::lock_guard lock(queue_->mutex);
    queue_->inFlight.erase(id);
    // A request sits in one container or the other, and Complete moves it under this same lock, so
    // it can't slip between the two removals.
    std::erase_if(queue_->finished, [id](const Finished& entry) { return entry.id == id; });
}

std::size_t HttpClient::DeliverCompletions() {
    // Only the local reference is used below: a completion may end this client.
    const std::shared_ptr<Queue> queue = queue_;
    std::uint64_t lastToDeliver;
    {
        std::lock_guard lock(queue->mutex);
        // Marks where this call stops. If finishedCount is 5 here, a request finishing during
        // delivery gets sequence 6 and stays queued, so completions that send new requests can't
        // keep the loop running.
        lastToDeliver = queue->finishedCount;
    }
    std::size_t delivered = 0;
    for (;;) {
        Finished next;
        {
            // One at a time, so a completion that cancels another request still stops it.
            std::lock_guard lock(queue->mutex);
            if (queue->finished.empty() || queue->finished.front().sequence > lastToDeliver) break;
            next = std::move(queue->finished.front());
            queue->finished.pop_front();
        }
        if (next.onDone) next.onDone(next.result);
        ++delivered;
    }
    return delivered;
}

bool HttpClient::WaitForCompletions(std::chrono::milliseconds limit) {
    std::unique_lock lock(queue_->mutex);
    // The predicate is tested before waiting, so a result already queued returns true at once.
    return queue_->finishedChanged.wait_for(lock, limit, [this] { return !queue_->finished.empty(); });
}

}  // namespace deadeye
