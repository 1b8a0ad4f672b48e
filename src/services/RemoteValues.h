// The game's two remote tuning values: the least time between two interstitials and whether a
// new player skips the main menu. A start-up component that survives scene loads; it installs
// the defaults, fetches once and activates what arrives. Until a fetch has succeeded the
// defaults are in force, and they are what every read gets before any instance exists.
#pragma once

#include <map>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/CalendarClock.h"
#include "platform/services/remoteconfig/ConfigValue.h"
#include "platform/services/remoteconfig/RemoteConfigInfo.h"

namespace deadeye {

template <class T> class Reflector;

class RemoteValues : public Behaviour {
public:
    static constexpr const char* kAdDelay = "AdDelay";
    static constexpr const char* kByPassToggle = "MainMenuByPassToggle";

    static inline Ref<RemoteValues> _instance;
    // When the last interstitial was allowed; the smallest time, so the first check of a run passes.
    static inline CalendarClock::TimePoint Time1ForAds = CalendarClock::TimePoint::min();

    bool is_initialized = false;  // the first fetch has finished, whatever its outcome
    std::map<std::string, ConfigValue> defaults;

    // The first instance becomes the run's one; a later copy destroys itself without fetching.
    void Start() override;

    // Installs the defaults and starts the one fetch.
    void iniliaze();
    ConfigValue getRemoteValue(const std::string& key);

    static bool ByPassToggle();
    // Whether an interstitial may be shown now; a yes restarts the interval.
    static bool isDealayCompleteForAds();
    static void setTime1ForAds();

    void initPlugin();
    bool ISPluginIniitalized() const { return is_initialized; }
    void StopTask();

    static void Reflect(Reflector<RemoteValues>& r);

private:
    static std::map<std::string, ConfigValue> DefaultValues();
    // A value of the service, or its default when no instance has installed them.
    static ConfigValue Read(const std::string& key);
    static void LogRemote(const std::string& message);
    void OnFetched(FetchTaskState state);
};

}  // namespace deadeye
