// The remote configuration client: defaults set by the game, values fetched from the configured
// address (an HTTP GET of a JSON object), and activation that puts fetched values in force. Until a
// fetch has succeeded and been activated, every read gets the defaults. Completions run on the main
// thread at the start of a frame.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/http/HttpClient.h"
#include "platform/services/CalendarClock.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/remoteconfig/ConfigValue.h"
#include "platform/services/remoteconfig/RemoteConfigInfo.h"
#include "platform/services/remoteconfig/RemoteConfigReply.h"

namespace deadeye {

class RemoteConfigClient final : public EngineSystem {
public:
    struct Settings {
        // http(s) address of the configuration; empty fails every fetch at once, as offline.
        std::string url;
        // Fetches that reach the server are at least this far apart; closer ones are throttled.
        std::chrono::seconds minimumFetchInterval{3600};
        std::chrono::milliseconds timeout{10'000};
        RemoteConfigLimits limits;
        // Empty: the default calendar clock.
        std::shared_ptr<CalendarClock> clock;
        // Empty: the world's HTTP client.
        std::shared_ptr<HttpClient> http;
    };
    using Completion = std::function<void(FetchTaskState)>;

    // The address and timeout of the run's settings (remoteConfigUrl, serviceTimeoutSeconds).
    RemoteConfigClient() : RemoteConfigClient(SettingsFromGame()) {}
    static Settings SettingsFromGame();
    explicit RemoteConfigClient(Settings settings);
    ~RemoteConfigClient() override;

    static RemoteConfigClient& Current();
    // Takes effect from the next fetch.
    void Configure(Settings settings);

    // Replaces the defaults.
    void SetDefaults(const std::map<std::string, ConfigValue>& defaults);

    // Fetches unless values fetched less than `cacheAge` ago are on hand (zero always asks the
    // server). `onDone` runs in a later frame: Completed when values were fetched, Faulted when
    // the fetch failed or was throttled, Cancelled after CancelFetch. A fetch while one is under way
    // waits for that one.
    void Fetch(std::chrono::seconds cacheAge, Completion onDone = {});
    // Abandons the fetch under way; it ends as a failure.
    void CancelFetch();
    // Puts the last fetched values in force; false when there were none not yet activated.
    bool Activate();

    ConfigValue GetValue(const std::string& key) const;
    // Keys with a default or an active fetched value.
    std::vector<std::string> Keys() const;
    const RemoteConfigInfo& info() const { return info_; }

    void EarlyUpdate() override;
    void Shutdown() override;

private:
    void Finish(LastFetchStatus status, FetchFailureReason reason, FetchTaskState state);
    void OnReply(const HttpResult& result);
    HttpClient& Http();

    Settings settings_;
    std::shared_ptr<CalendarClock> clock_;
    std::map<std::string, std::string> defaults_, fetched_, active_;
    bool fetchedUnactivated_ = false;
    bool haveFetched_ = false;
    RemoteConfigInfo info_;
    CalendarClock::TimePoint lastServerFetch_{};
    bool everReachedServer_ = false;
    CalendarClock::TimePoint serverThrottleEnd_{};

    std::shared_ptr<HttpClient> requestClient_;
    HttpClient::RequestId request_ = 0;
    std::vector<Completion> waiting_;
    MainThreadQueue completions_;
};

}  // namespace deadeye
