// The delivering analytics channel. Events logged before the service has answered its
// dependency check wait for the answer; after a no they reach the engine log only.
#include "services/AnalyticsLog.h"

#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/services/analytics/AnalyticsClient.h"

namespace deadeye {

// Turns each logged event into a deferred call and passes it to Deliver, which runs it, queues it
// or drops it according to two flags. Those flags are set by the dependency answer that Start asks
// for. Both LogEvent overloads also write the event name to the engine log, whatever becomes of
// the delivery.
void AnalyticsLog::Reflect(Reflector<AnalyticsLog>& r) {
    r.base<Behaviour>();
    r.method("LogEvent", static_cast<void (AnalyticsLog::*)(const std::string&)>(&AnalyticsLog::LogEvent));
}
DEADEYE_REGISTER(AnalyticsLog)

void AnalyticsLog::Start() {
    Ref<AnalyticsLog> self(this);
    AnalyticsClient::Current().CheckDependencies([self](AnalyticsDependencyStatus status) {
        // The callback holds a Ref instead of a bare this, so an answer that comes after the
        // component is gone is ignored.
        if (!self) return;
        if (status != AnalyticsDependencyStatus::Available) {
            Log::Line("Could not resolve all analytics dependencies: ", static_cast<int>(status));
            self->refused_ = true;
            self->waiting_.clear();
            return;
        }
        AnalyticsClient& client = AnalyticsClient::Current();
        client.SetCollectionEnabled(true);
        client.LogEvent(AnalyticsClient::kLoginEvent);
        self->delivering_ = true;
        while (!self->waiting_.empty()) {
            // Moved out and popped before it runs, so the queue never holds an entry that is
            // already being sent.
            auto send = std::move(self->waiting_.front());
            self->waiting_.pop_front();
            send();
        }
    });
}

void AnalyticsLog::Deliver(std::function<void()> send) {
    if (delivering_) send();
    else if (!refused_) waiting_.push_back(std::move(send));
}

void AnalyticsLog::LogEvent(const std::string& info) {
    // Captures by value, because a queued call can run long after the caller's string is gone.
    Deliver([info] { AnalyticsClient::Current().LogEvent(info); });
    Log::Write(info);
}

void AnalyticsLog::LogEvent(const std::string& info, const std::string& paramenterName, int parameterValue) {
    Deliver([info, paramenterName, parameterValue] {
        AnalyticsClient::Current().LogEvent(info, paramenterName, parameterValue);
    });
    // The parameter goes to the service only; the engine log gets the bare event name.
    Log::Write(info);
}

}  // namespace deadeye
