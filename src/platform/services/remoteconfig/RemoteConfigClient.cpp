// Fetching, throttling, activation and reads of the remote configuration.
#include "platform/services/remoteconfig/RemoteConfigClient.h"

#include <algorithm>
#include <charconv>

#include "platform/app/GameSettings.h"
#include "platform/core/Time.h"
#include "platform/http/HttpDispatchSystem.h"
#include "platform/log/Log.h"
#include "platform/services/CurrentSystem.h"

namespace deadeye {

namespace {

// Fetches configuration values over HTTP and keeps them apart from the values in force until
// Activate() is called. Fetch() answers from the cache, refuses while throttled or sends a
// request, whose reply goes through OnReply(). Each of these paths ends in Finish(), which sets
// the status and queues the waiting completions for EarlyUpdate(). The Pending status marks a
// request under way, and later callers join it instead of sending their own. Reads look in active_
// first and then in defaults_, so a finished fetch changes nothing they return until it is
// activated.
constexpr int kTooManyRequests = 429;
// A server's Retry-After beyond a day is taken as a day.
constexpr std::chrono::seconds kLongestServerThrottle{24 * 60 * 60};

// Retry-After in whole seconds; the HTTP-date form is not used by our servers.
std::optional<std::chrono::seconds> RetryAfter(const HttpResult& result) {
    const auto header = result.Header("Retry-After");
    if (!header) return std::nullopt;
    long long seconds = 0;
    const auto [end, error] = std::from_chars(header->data(), header->data() + header->size(), seconds);
    // The whole header must be digits: "120" gives 120 seconds, while "120x" and an HTTP date give
    // no value, and the caller falls back to its own interval.
    if (end != header->data() + header->size() || seconds < 0) return std::nullopt;
    // A count of seconds too long to hold is longer than the cap too.
    if (error == std::errc::result_out_of_range && header->front() != '-') return kLongestServerThrottle;
    if (error != std::errc()) return std::nullopt;
    // A header of "100000" is cut to 86400 seconds.
    return std::min(std::chrono::seconds(seconds), kLongestServerThrottle);
}

}  // namespace

RemoteConfigClient::Settings RemoteConfigClient::SettingsFromGame() {
    Settings settings;
    settings.url = GameSettings::Text("remoteConfigUrl");
    settings.timeout = GameSettings::ServiceTimeout(settings.timeout);
    return settings;
}

RemoteConfigClient::RemoteConfigClient(Settings settings) { Configure(std::move(settings)); }

RemoteConfigClient::~RemoteConfigClient() { Shutdown(); }

RemoteConfigClient& RemoteConfigClient::Current() { return CurrentSystem<RemoteConfigClient>(); }

// Fetched values, throttle times and a request under way are left as they are; new settings apply
// from the next use.
void RemoteConfigClient::Configure(Settings settings) {
    settings_ = std::move(settings);
    clock_ = settings_.clock ? settings_.clock : CalendarClock::Default();
}

HttpClient& RemoteConfigClient::Http() {
    // Remembered so that a cancel goes to the client that holds the request, even if Configure()
    // has since set another.
    requestClient_ = settings_.http ? settings_.http : HttpDispatchSystem::Current().sharedClient();
    return *requestClient_;
}

void RemoteConfigClient::SetDefaults(const std::map<std::string, ConfigValue>& defaults) {
    // Replaces the whole set, so keys absent from `defaults` are gone afterwards. Just the text is
    // kept; GetValue() attaches the source again.
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = value.AsString();
}

void RemoteConfigClient::Fetch(std::chrono::seconds cacheAge, Completion onDone) {
    // Queued before the checks, so that every outcome below, including joining a pending fetch,
    // answers this caller through Finish().
    if (onDone) waiting_.push_back(std::move(onDone));
    if (info_.lastFetchStatus == LastFetchStatus::Pending) return;

    const auto now = clock_->Now();
    // With a cache age of 3600 seconds and a fetch 600 seconds ago, this succeeds without a
    // request. A cache age of 0 skips the cache but is still subject to the throttle below.
    if (haveFetched_ && cacheAge > std::chrono::seconds(0) && now - info_.fetchTime < cacheAge)
        return Finish(LastFetchStatus::Success, FetchFailureReason::None, FetchTaskState::Completed);
    if (settings_.url.empty()) {
        Log::Line("RemoteConfig: no configuration address; the fetch fails");
        return Finish(LastFetchStatus::Failure, FetchFailureReason::Error, FetchTaskState::Faulted);
    }
    // A clock set back since the last fetch must not stretch a wait past its length from now:
    // the fetch is taken as made now, the server's wait as at most the longest it may ask.
    lastServerFetch_ = std::min(lastServerFetch_, now);
    serverThrottleEnd_ = std::min(serverThrottleEnd_, now + kLongestServerThrottle);
    // The later of two waits applies: the client's own interval since its last request, and the
    // time set by a 429 reply. Before the first request the interval does not count, so the first
    // fetch can go at once.
    const auto throttleEnd = std::max(everReachedServer_ ? lastServerFetch_ + settings_.minimumFetchInterval
                                                         : CalendarClock::TimePoint{},
                                      serverThrottleEnd_);
    if (now < throttleEnd) {
        info_.throttledEndTime = throttleEnd;
        Log::Line("RemoteConfig: fetch throttled until ", CalendarClock::FormatUtc(throttleEnd));
        return Finish(LastFetchStatus::Failure, FetchFailureReason::Throttled, FetchTaskState::Faulted);
    }

    info_.lastFetchStatus = LastFetchStatus::Pending;
    // Set on sending, not on success, so failed and cancelled requests also use up the minimum
    // interval.
    lastServerFetch_ = now;
    everReachedServer_ = true;
    HttpRequest request = HttpRequest::Get(settings_.url);
    request.timeout = settings_.timeout;
    request.headers.push_back({"Accept", "application/json"});
    request_ = Http().Send(std::move(request), [this](const HttpResult& result) { OnReply(result); });
}

void RemoteConfigClient::OnReply(const HttpResult& result) {
    // The request is over, so a later cancel or shutdown must not use its id.
    request_ = 0;
    const auto now = clock_->Now();
    // Tested before Ok(), since 429 is also a failure but has to set the server's wait. With a
    // Retry-After of 120 a new request is refused for two minutes, or longer if the minimum
    // interval ends later.
    if (result.status == kTooManyRequests) {
        serverThrottleEnd_ = now + RetryAfter(result).value_or(settings_.minimumFetchInterval);
        info_.throttledEndTime = serverThrottleEnd_;
        Log::Line("RemoteConfig: the server throttled the fetch until ", CalendarClock::FormatUtc(serverThrottleEnd_));
        return Finish(LastFetchStatus::Failure, FetchFailureReason::Throttled, FetchTaskState::Faulted);
    }
    if (!result.Ok()) {
        Log::Line("RemoteConfig: fetch failed: ", result.errorText.empty() ? "HTTP " + std::to_string(result.status)
                                                                           : result.errorText);
        return Finish(LastFetchStatus::Failure, FetchFailureReason::Error, FetchTaskState::Faulted);
    }
    std::string error;
    // Parsed into a local first, so a rejected reply leaves both fetched_ and active_ unchanged.
    auto values = RemoteConfigReply::Parse(result.body, settings_.limits, error);
    if (!values) {
        Log::Line("RemoteConfig: reply rejected, the values in force stay: ", error);
        return Finish(LastFetchStatus::Failure, FetchFailureReason::Error, FetchTaskState::Faulted);
    }
    fetched_ = std::move(*values);
    haveFetched_ = true;
    fetchedUnactivated_ = true;
    // Set on success alone, as the cache check in Fetch() measures the age of values actually
    // held.
    info_.fetchTime = now;
    Finish(LastFetchStatus::Success, FetchFailureReason::None, FetchTaskState::Completed);
}

void RemoteConfigClient::CancelFetch() {
    // Without a pending fetch there are no completions to answer, and the last status must stay.
    if (info_.lastFetchStatus != LastFetchStatus::Pending) return;
    if (requestClient_ && request_ != 0) requestClient_->Cancel(request_);
    request_ = 0;
    Log::Line("RemoteConfig: fetch cancelled");
    // The status enum records a cancel as a failure; the task state is what tells callers the two
    // apart.
    Finish(LastFetchStatus::Failure, FetchFailureReason::Error, FetchTaskState::Cancelled);
}

void RemoteConfigClient::Finish(LastFetchStatus status, FetchFailureReason reason, FetchTaskState state) {
    info_.lastFetchStatus = status;
    info_.lastFetchFailureReason = reason;
    // Completions are posted, not run here, so one that calls Fetch() again meets a settled status
    // and an empty waiting list.
    for (Completion& done : waiting_) completions_.Post([done = std::move(done), state] { done(state); });
    waiting_.clear();
}

bool RemoteConfigClient::Activate() {
    // Returns true once per successful fetch; a repeat call with nothing new returns false.
    if (!fetchedUnactivated_) return false;
    // The whole set is replaced, so a key missing from the new reply falls back to its default.
    active_ = fetched_;
    fetchedUnactivated_ = false;
    return true;
}

ConfigValue RemoteConfigClient::GetValue(const std::string& key) const {
    // A remote value wins even when its text is empty, because presence of the key decides and not
    // its content.
    if (auto found = active_.find(key); found != active_.end())
        return ConfigValue::FromText(found->second, ConfigValueSource::Remote);
    if (auto found = defaults_.find(key); found != defaults_.end())
        return ConfigValue::FromText(found->second, ConfigValueSource::Default);
    return ConfigValue::FromText({}, ConfigValueSource::Static);
}

std::vector<std::string> RemoteConfigClient::Keys() const {
    std::vector<std::string> keys;
    for (const auto& [key, value] : defaults_) keys.push_back(key);
    for (const auto& [key, value] : active_)
        if (!defaults_.contains(key)) keys.push_back(key);
    // A key in both sets was added once above; sorting merges the two runs into one order.
    std::sort(keys.begin(), keys.end());
    return keys;
}

void RemoteConfigClient::EarlyUpdate() { completions_.RunDue(Time::realtimeSinceStartup); }

void RemoteConfigClient::Shutdown() {
    if (requestClient_ && request_ != 0) requestClient_->Cancel(request_);
    request_ = 0;
    // Waiting completions are dropped without an answer, unlike in CancelFetch(), which reports
    // Cancelled to them.
    waiting_.clear();
    completions_.Clear();
}

}  // namespace deadeye
