// Asynchronous HTTP: requests run in the background, their completions wait in a queue until the
// main thread collects them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/http/HttpRequest.h"
#include "platform/http/HttpResult.h"

namespace deadeye {

class HttpClient {
public:
    using RequestId = std::uint64_t;
    using Completion = std::function<void(const HttpResult&)>;

    HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    // Completions not yet delivered are dropped. A completion may hold the last reference to its
    // client: delivery then ends with that completion.
    virtual ~HttpClient();

    // Starts the request. `onDone` runs once, inside a later DeliverCompletions call, never before
    // Send returns and never on another thread.
    RequestId Send(HttpRequest request, Completion onDone);
    // Drops the completion of a request whose caller is going away; the transfer may still run to
    // its end, unseen.
    void Cancel(RequestId id);
    // Runs the completions of requests that have finished, in finishing order; those that finish
    // meanwhile, including requests sent by these completions, wait for the next call. The frame
    // loop calls this once per frame. Returns how many ran.
    std::size_t DeliverCompletions();
    // Blocks until a completion is waiting for delivery or `limit` passes; true if one is waiting.
    bool WaitForCompletions(std::chrono::milliseconds limit);

    // For tools and start-up code off the frame loop: sends and waits for the result, which is handed
    // back directly rather than queued. Never call it from a completion.
    HttpResult SendAndWait(HttpRequest request);

protected:
    // Begins the transfer. The implementation calls Complete(id, ...) exactly once, from any thread,
    // possibly before Start returns.
    virtual void Start(RequestId id, HttpRequest request) = 0;
    void Complete(RequestId id, HttpResult result);

private:
    // Where a result goes: the delivery queue, or a caller blocked in SendAndWait.
    struct Destination {
        Completion onDone;
        std::shared_ptr<std::promise<HttpResult>> waiter;
    };
    struct Finished {
        std::uint64_t sequence;
        RequestId id;
        Completion onDone;
        HttpResult result;
    };

    // Shared with a delivery in progress, so that it outlives a client destroyed by a completion.
    struct Queue {
        std::mutex mutex;
        std::condition_variable finishedChanged;
        RequestId nextId = 1;
        std::uint64_t finishedCount = 0;
        std::unordered_map<RequestId, Destination> inFlight;
        std::deque<Finished> finished;
    };

    RequestId Register(Destination destination);

    std::shared_ptr<Queue> queue_;
};

}  // namespace deadeye
