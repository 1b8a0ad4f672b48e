// The analytics client: named events with optional parameters, stamped with the time and the user
// properties, appended as JSON lines to a file in the data folder and, when an endpoint is set,
// posted to it in batches. A batch that fails stays queued for the next one; the queue is bounded,
// oldest events going first. Completions and posting run on the main thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/services/CalendarClock.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/analytics/AnalyticsParameter.h"

namespace deadeye {

enum class AnalyticsDependencyStatus : std::int32_t { Available = 0, Unavailable = 1 };

class AnalyticsClient final : public EngineSystem {
public:
    struct Settings {
        // Folder of the event file; empty: the application's data folder.
        std::string folder;
        // http(s) address batches are posted to as {"events": [...]}; empty keeps events local.
        std::string endpoint;
        std::size_t batchSize = 50;
        // Real time between posts of a partial batch, and before retrying a failed one.
        double flushIntervalSeconds = 30;
        std::size_t maxQueuedEvents = 1000;
        // The event file is moved to "<name>.1" (replacing the previous one) once it grows past this.
        std::uintmax_t maxFileBytes = 4 << 20;
        std::chrono::milliseconds timeout{10'000};
        std::shared_ptr<CalendarClock> clock;
        std::shared_ptr<HttpClient> http;
    };
    using DependencyCompletion = std::function<void(AnalyticsDependencyStatus)>;

    static constexpr const char* kFileName = "analytics-events.jsonl";
    // The event that marks a player's sign-in.
    static constexpr const char* kLoginEvent = "login";

    // The collector and timeout of the run's settings (analyticsUrl, serviceTimeoutSeconds).
    AnalyticsClient() : AnalyticsClient(SettingsFromGame()) {}
    static Settings SettingsFromGame();
    explicit AnalyticsClient(Settings settings);
    ~AnalyticsClient() override;

    static AnalyticsClient& Current();

    // Checks that events can be recorded (the data folder takes the event file); the answer
    // follows in a later frame.
    void CheckDependencies(DependencyCompletion onDone);
    // Off, events are dropped and nothing is posted.
    void SetCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
    bool collectionEnabled() const { return collectionEnabled_; }

    // Records an event; false (with a log line) when a name or value breaks the rules or
    // collection is off.
    bool LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {});
    bool LogEvent(const std::string& name, const std::string& parameterName, std::int64_t value);
    bool LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
    // Attached to every later event; an empty value removes the property.
    bool SetUserProperty(const std::string& name, const std::string& value);

    // Posts what is queued at the next frame instead of waiting for the interval.
    void Flush() { nextPostAt_ = 0; }
    std::size_t queuedEvents() const { return queue_.size() + inFlight_.size(); }
    std::size_t droppedEvents() const { return dropped_; }
    const std::filesystem::path& file() const { return file_; }

    void EarlyUpdate() override;
    // No request in flight and no full batch waiting: its frames only run the calls it owes
    // and post on the interval, at the times AddWakeTimes names.
    bool Quiescent() const override;
    void AddWakeTimes(WakeTimes& wake) const override;
    void Shutdown() override;

private:
    // Events wait to be posted to an endpoint, and nothing is posting them now.
    bool WaitingToPost() const;
    // A full batch goes at once unless the last post failed.
    bool BatchFull() const;
    void Append(const nlohmann::json& record);
    void Enqueue(nlohmann::json record);
    void TrimQueue();
    void PostBatch();
    void OnPosted(const HttpResult& result);
    static double Now();

    Settings settings_;
    std::filesystem::path file_;
    std::shared_ptr<CalendarClock> clock_;
    bool collectionEnabled_ = true;
    std::map<std::string, std::string> userProperties_;
    std::deque<nlohmann::json> queue_;
    std::vector<nlohmann::json> inFlight_;
    std::size_t dropped_ = 0;
    bool writeFailing_ = false;
    double nextPostAt_ = 0;
    bool backingOff_ = false;
    std::shared_ptr<HttpClient> requestClient_;
    HttpClient::RequestId request_ = 0;
    MainThreadQueue completions_;
};

}  // namespace deadeye
