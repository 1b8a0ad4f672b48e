// The remote tuning values: defaults, the one fetch and its logging, and the reads of the ad
// interval and the new player's menu bypass.
#include "services/RemoteValues.h"

#include <chrono>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "platform/reflect/Reflector.h"
#include "platform/services/remoteconfig/RemoteConfigClient.h"

namespace deadeye {

namespace {

// Installs default tuning values in the remote config client, starts a fetch, and activates the
// result if it succeeded. Start keeps a single instance and leads to iniliaze, whose fetch reports
// back to OnFetched. The static reads go through Read, which looks only at whether _instance is
// set, not at whether the fetch has finished. The ad interval rests on Time1ForAds, a static time
// stamp shared by isDealayCompleteForAds and setTime1ForAds.
constexpr const char* kInitDelayRoutine = "RemoteValuesInit";
constexpr float kInitDelaySeconds = 0.1f;

// Seconds since the epoch as a double, so that the smallest time point cannot overflow a difference.
double SecondsOf(CalendarClock::TimePoint at) {
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}

}  // namespace

void RemoteValues::Reflect(Reflector<RemoteValues>& r) {
    r.base<Behaviour>();
    r.method("initPlugin", &RemoteValues::initPlugin);
    r.method("StopTask", &RemoteValues::StopTask);
}
DEADEYE_REGISTER(RemoteValues)

std::map<std::string, ConfigValue> RemoteValues::DefaultValues() { return {{kAdDelay, 40}, {kByPassToggle, true}}; }

void RemoteValues::Start() {
    // The comparison with this keeps a repeated Start on the surviving instance from destroying
    // its own object.
    if (_instance && _instance.get() != this) {
        Object::Destroy(gameObject());
        return;
    }
    // From here on Read asks the client instead of DefaultValues; iniliaze, called just below,
    // gives the client those defaults.
    _instance = Ref<RemoteValues>(this);
    Object::DontDestroyOnLoad(gameObject());
    iniliaze();
}

void RemoteValues::LogRemote(const std::string& message) { Log::Line("RemoteConfig::", message); }

void RemoteValues::iniliaze() {
    if (is_initialized) return;
    defaults = DefaultValues();
    RemoteConfigClient& client = RemoteConfigClient::Current();
    // Installed before the fetch starts, so that reads made while it is pending have defaults to
    // fall back on.
    client.SetDefaults(defaults);
    Log::Write("SplashScene: RemoteValues Initialized");
    LogRemote("SplashScene: Fetching data");
    const Ref<RemoteValues> self(this);
    client.Fetch(std::chrono::hours(0), [self](FetchTaskState state) {
        // The fetch outlives a destroyed reader; the values it activates are the service's.
        if (self) self->OnFetched(state);
    });
}

void RemoteValues::OnFetched(FetchTaskState state) {
    switch (state) {
        case FetchTaskState::Cancelled: LogRemote("SplashScene: Fetch canceled."); break;
        case FetchTaskState::Faulted: LogRemote("SplashScene: Fetch encountered an error."); break;
        case FetchTaskState::Completed: LogRemote("SplashScene: Fetch completed successfully!"); break;
    }
    RemoteConfigClient& client = RemoteConfigClient::Current();
    const RemoteConfigInfo& info = client.info();
    // The task state above is only logged. What happens to the values depends on the status the
    // client recorded, and only Success leads to Activate.
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Pending: LogRemote("SplashScene: Latest Fetch call still pending."); break;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                LogRemote("SplashScene: Fetch throttled until " + CalendarClock::FormatUtc(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                LogRemote("SplashScene: Fetch failed for unknown reason");
            break;
        case LastFetchStatus::Success:
            client.Activate();
            LogRemote("SplashScene: Remote data loaded and ready (last fetch time " + CalendarClock::FormatUtc(info.fetchTime) +
                      ").");
            break;
        case LastFetchStatus::NoFetchYet: break;
    }
    // Set after a failure or a cancel as well, so later calls to iniliaze or initPlugin on this
    // instance return without fetching again.
    is_initialized = true;
}

// Asks the client directly, without the fallback to DefaultValues that Read has, and logs what it
// got.
ConfigValue RemoteValues::getRemoteValue(const std::string& key) {
    const ConfigValue value = RemoteConfigClient::Current().GetValue(key);
    Log::Line("Getting Remote Value for Key: ", key, " Value:", value.AsString());
    return value;
}

ConfigValue RemoteValues::Read(const std::string& key) {
    if (_instance) return RemoteConfigClient::Current().GetValue(key);
    // at throws std::out_of_range for an unknown key, so before an instance exists callers may ask
    // only for kAdDelay and kByPassToggle.
    return DefaultValues().at(key);
}

bool RemoteValues::ByPassToggle() {
    const bool bypass = Read(kByPassToggle).AsBool();
    Log::Line("Value for MainMenuByPassToggle is:", bypass ? "True" : "False");
    return bypass;
}

bool RemoteValues::isDealayCompleteForAds() {
    const CalendarClock::TimePoint now = CalendarClock::Default()->Now();
    const double secondsPassed = SecondsOf(now) - SecondsOf(Time1ForAds);
    const double delay = Read(kAdDelay).AsDouble();
    Log::Line("Value for Ad Delay is:", delay);
    Log::Line("Value for SecondsPassed is: ", secondsPassed);
    // The comparison is strict: with the default delay of 40, exactly 40 seconds answers false and
    // 40.5 answers true. A no leaves Time1ForAds alone, so asking often does not push the next
    // interstitial back.
    if (secondsPassed <= delay) return false;
    Time1ForAds = now;
    return true;
}

// Restarts the interval without asking whether it was over, so the next checks answer no until the
// delay has passed again.
void RemoteValues::setTime1ForAds() { Time1ForAds = CalendarClock::Default()->Now(); }

void RemoteValues::initPlugin() {
    if (is_initialized) return;
    // Scheduled under a name so that StopTask can cancel it during the delay. iniliaze tests the
    // flag again when it runs, in case a fetch finished in between.
    Invoke(kInitDelayRoutine, kInitDelaySeconds, [this] { iniliaze(); });
}

void RemoteValues::StopTask() { CancelInvoke(kInitDelayRoutine); }

}  // namespace deadeye
