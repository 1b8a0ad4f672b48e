// Recording, the event file and batch posting of analytics events.
#include "platform/services/analytics/AnalyticsClient.h"

#include <cmath>
#include <fstream>

#include "platform/app/Application.h"
#include "platform/app/GameSettings.h"
#include "platform/core/Time.h"
#include "platform/http/HttpDispatchSystem.h"
#include "platform/log/Log.h"
#include "platform/services/CurrentSystem.h"
#include "platform/services/analytics/AnalyticsNames.h"

namespace deadeye {

namespace {

// Quoted and escaped, so that a hostile name cannot forge log lines.
std::string Quoted(const std::string& text) {
    // Checks analytics events, writes accepted ones to a local file and, when an endpoint is set,
    // queues them for posting. LogEvent() runs the checks, then Append() and Enqueue();
    // EarlyUpdate() later moves a batch from queue_ to inFlight_ and sends it, and OnPosted()
    // either discards that batch or puts it back. request_ is non-zero while a post is under way,
    // which keeps a second one from starting. The two containers together are held to the queue
    // limit, and nextPostAt_ and backingOff_ decide when the next post may go.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

AnalyticsClient::Settings AnalyticsClient::SettingsFromGame() {
    Settings settings;
    settings.endpoint = GameSettings::Text("analyticsUrl");
    settings.timeout = GameSettings::ServiceTimeout(settings.timeout);
    return settings;
}

// The initialisers read settings_, so it must stay declared before file_, clock_ and nextPostAt_.
// A first partial batch waits one full flush interval from construction.
AnalyticsClient::AnalyticsClient(Settings settings)
    : settings_(std::move(settings)),
      file_(std::filesystem::path(settings_.folder.empty() ? Application::persistentDataPath() : settings_.folder) / kFileName),
      clock_(settings_.clock ? settings_.clock : CalendarClock::Default()),
      nextPostAt_(Now() + settings_.flushIntervalSeconds) {
    // With a batch size of 0, any waiting queue would count as full and PostBatch() would take no
    // events from it, posting empty batches without end.
    settings_.batchSize = std::max<std::size_t>(1, settings_.batchSize);
}

AnalyticsClient::~AnalyticsClient() { Shutdown(); }

AnalyticsClient& AnalyticsClient::Current() { return CurrentSystem<AnalyticsClient>(); }

double AnalyticsClient::Now() { return Time::realtimeSinceStartup; }

void AnalyticsClient::CheckDependencies(DependencyCompletion onDone) {
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    // Opening in append mode creates a missing file and leaves existing events untouched, so the
    // check can run at any time.
    const bool writable = !ec && std::ofstream(file_, std::ios::app).good();
    const auto status = writable ? AnalyticsDependencyStatus::Available : AnalyticsDependencyStatus::Unavailable;
    if (!writable) Log::Line("Analytics: cannot write events to ", file_.string());
    // Posted rather than called here, so the caller has returned before its completion runs in
    // EarlyUpdate().
    if (onDone) completions_.Post([onDone = std::move(onDone), status] { onDone(status); });
}

// The first rule broken is kept in `problem` and ends the checks. Nothing is written or queued
// until the name and every parameter have passed, so a rejected event leaves no partial record.
bool AnalyticsClient::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
    if (!collectionEnabled_) return false;
    std::string problem = AnalyticsNames::Problem(name, AnalyticsNames::kMaxEventName);
    if (problem.empty() && parameters.size() > AnalyticsNames::kMaxParameters)
        problem = "more than " + std::to_string(AnalyticsNames::kMaxParameters) + " parameters";
    nlohmann::json params = nlohmann::json::object();
    for (const AnalyticsParameter& parameter : parameters) {
        if (!problem.empty()) break;
        problem = AnalyticsNames::Problem(parameter.name, AnalyticsNames::kMaxParameterName);
        if (!problem.empty()) {
            // This name has just failed its check and may hold any character, hence the quoting.
            // The messages further down can use the name as it is, because it has passed by then.
            problem = "parameter " + Quoted(parameter.name) + ": " + problem;
            break;
        }
        if (const auto* text = std::get_if<std::string>(&parameter.value)) {
            // The size is in bytes, not characters: 100 bytes pass and 101 are rejected, and a
            // UTF-8 letter outside ASCII takes two or more.
            if (text->size() > AnalyticsNames::kMaxParameterText) {
                problem = "parameter " + parameter.name + " is longer than " + std::to_string(AnalyticsNames::kMaxParameterText);
                break;
            }
            params[parameter.name] = *text;
        } else if (const auto* whole = std::get_if<std::int64_t>(&parameter.value)) {
            params[parameter.name] = *whole;
        } else {
            const double number = std::get<double>(parameter.value);
            // JSON has no form for NaN or infinity; the library would write them as null.
            if (!std::isfinite(number)) {
                problem = "parameter " + parameter.name + " is not a finite number";
                break;
            }
            params[parameter.name] = number;
        }
    }
    if (!problem.empty()) {
        Log::Line("Analytics: event ", Quoted(name), " rejected: ", problem);
        return false;
    }
    // The time is taken when the event is logged, so a late post still carries the original
    // moment. "params" and "user" are left out when empty.
    nlohmann::json record = {{"name", name}, {"time", CalendarClock::FormatUtc(clock_->Now())}};
    if (!params.empty()) record["params"] = std::move(params);
    if (!userProperties_.empty()) record["user"] = userProperties_;
    // Written to the file first, because Enqueue() takes the record by move. The user properties
    // were copied in above, so later changes do not alter a queued event.
    Append(record);
    if (!settings_.endpoint.empty()) Enqueue(std::move(record));
    return true;
}

bool AnalyticsClient::LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value) {
    return LogEvent(name, {AnalyticsParameter(parameterName, value)});
}

bool AnalyticsClient::LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
    return LogEvent(name, {AnalyticsParameter(parameterName, value)});
}

bool AnalyticsClient::SetUserProperty(const std::string& name, const std::string& value) {
    std::string problem = AnalyticsNames::Problem(name, AnalyticsNames::kMaxUserPropertyName);
    // The length is in bytes; an empty value passes and leads to the removal below.
    if (problem.empty() && value.size() > AnalyticsNames::kMaxUserPropertyValue)
        problem = "the value is longer than " + std::to_string(AnalyticsNames::kMaxUserPropertyValue);
    if (!problem.empty()) {
        Log::Line("Analytics: user property ", Quoted(name), " rejected: ", problem);
        return false;
    }
    if (value.empty()) userProperties_.erase(name);
    else userProperties_[name] = value;
    return true;
}

void AnalyticsClient::Append(const nlohmann::json& record) {
    std::error_code ec;
    // The size is tested before writing, so the file can pass the limit by one record: at 4194303
    // bytes with the default limit of 4194304 it still takes another, and the following call moves
    // it. On an error file_size() returns the largest value, so !ec has to be tested after it.
    if (std::filesystem::exists(file_, ec) && std::filesystem::file_size(file_, ec) >= settings_.maxFileBytes && !ec) {
        std::filesystem::path previous = file_;
        previous += ".1";
        std::filesystem::rename(file_, previous, ec);
    }
    // Its error is not checked here, since a folder that cannot be made shows up as a failed
    // stream below.
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    // Invalid UTF-8 is replaced instead of making dump() throw. Line breaks inside text are
    // escaped, which keeps one record to a line.
    out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushed before good() is read, so that an error in the buffered write is noticed in this
    // call.
    out.flush();
    const bool failed = !out.good();
    // One line per run of failures, not one per event.
    if (failed && !writeFailing_) Log::Line("Analytics: cannot append to ", file_.string());
    writeFailing_ = failed;
}

void AnalyticsClient::Enqueue(nlohmann::json record) {
    queue_.push_back(std::move(record));
    TrimQueue();
}

void AnalyticsClient::TrimQueue() {
    // Events in flight cannot be dropped, so the limit is never below their number. With a maximum
    // of 1000, 50 in flight and 951 queued, the total of 1001 drops one event from the front of
    // the queue.
    const std::size_t limit = std::max(settings_.maxQueuedEvents, inFlight_.size());
    std::size_t droppedNow = 0;
    while (queue_.size() + inFlight_.size() > limit && !queue_.empty()) {
        queue_.pop_front();
        ++droppedNow;
    }
    if (droppedNow > 0) {
        dropped_ += droppedNow;
        Log::Line("Analytics: queue full, dropped the ", droppedNow, " oldest unsent events");
    }
}

bool AnalyticsClient::WaitingToPost() const {
    return !settings_.endpoint.empty() && collectionEnabled_ && request_ == 0 && !queue_.empty();
}

// After a failure even a full batch waits out the interval, so that a dead endpoint is not hammered.
bool AnalyticsClient::BatchFull() const { return !backingOff_ && queue_.size() >= settings_.batchSize; }

void AnalyticsClient::EarlyUpdate() {
    // Completions run first, so events they log or a Flush() they make count in the posting check
    // of the same frame.
    completions_.RunDue(Now());
    if (WaitingToPost() && (Now() >= nextPostAt_ || BatchFull())) PostBatch();
}

// A full batch must keep frames coming, because AddWakeTimes() names the interval's end and not
// the earlier moment at which the batch may go.
bool AnalyticsClient::Quiescent() const { return request_ == 0 && !(WaitingToPost() && BatchFull()); }

void AnalyticsClient::AddWakeTimes(WakeTimes& wake) const {
    completions_.AddWakeTime(wake);
    if (WaitingToPost()) wake.AtRealTime(nextPostAt_);
}

void AnalyticsClient::PostBatch() {
    // With a batch size of 50 and 120 events queued, successful posts take 50, then 50 in a
    // following frame, and the last 20 wait for the interval.
    const std::size_t count = std::min(settings_.batchSize, queue_.size());
    inFlight_.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.begin() + count));
    // The elements just moved from are empty shells and must leave the queue before anything else
    // reads it.
    queue_.erase(queue_.begin(), queue_.begin() + count);

    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = settings_.endpoint;
    request.timeout = settings_.timeout;
    request.headers.push_back({"Content-Type", "application/json"});
    // The body gets its own copy of the events; inFlight_ keeps them for a retry.
    request.body = nlohmann::json{{"events", inFlight_}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Remembered so that Shutdown() cancels on the same client that was given the request.
    requestClient_ = settings_.http ? settings_.http : HttpDispatchSystem::Current().sharedClient();
    request_ = requestClient_->Send(std::move(request), [this](const HttpResult& result) { OnPosted(result); });
}

void AnalyticsClient::OnPosted(const HttpResult& result) {
    request_ = 0;
    // Counted from the reply, not from the send, so a slow request does not use up the wait before
    // the next one.
    nextPostAt_ = Now() + settings_.flushIntervalSeconds;
    backingOff_ = !result.Ok();
    if (result.Ok()) {
        inFlight_.clear();
        return;
    }
    Log::Line("Analytics: a batch of ", inFlight_.size(), " events was not delivered (",
              result.errorText.empty() ? "HTTP " + std::to_string(result.status) : result.errorText,
              "); kept for the next batch");
    // Back at the front, in their order, ahead of what was logged meanwhile.
    queue_.insert(queue_.begin(), std::make_move_iterator(inFlight_.begin()), std::make_move_iterator(inFlight_.end()));
    // Cleared before TrimQueue(), which would otherwise count the returned events twice and drop
    // too many.
    inFlight_.clear();
    TrimQueue();
}

void AnalyticsClient::Shutdown() {
    if (requestClient_ && request_ != 0) requestClient_->Cancel(request_);
    // With the id reset, a second call, such as the destructor's after an explicit shutdown, does
    // not cancel again.
    request_ = 0;
    completions_.Clear();
}

}  // namespace deadeye
