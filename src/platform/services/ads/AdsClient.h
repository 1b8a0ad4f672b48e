// The ad network client. No ad network is reachable from the game's machines, so the network is
// simulated in process: loads take the configured latency and fill at the configured rate, and a
// shown full-screen ad is an overlay that the front end draws and the viewer (simulated, or the
// player through the close control) ends. Every event reaches the game on the main thread at the
// start of a frame, never from inside the call that caused it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/services/MainThreadQueue.h"
#include "platform/services/ads/AdOverlay.h"
#include "platform/services/ads/AdSimulation.h"
#include "platform/services/ads/BannerAd.h"
#include "platform/services/ads/FullScreenAd.h"

namespace deadeye {

class AdsClient final : public EngineSystem {
public:
    // The simulation the run's settings describe.
    AdsClient() : AdsClient(SimulationFromSettings()) {}
    explicit AdsClient(AdSimulation simulation);

    // adFillRate, adLoadLatencySeconds, adViewer (watch-to-end, close-early, manual),
    // adVideoSeconds, adCloseEarlySeconds, adSeed; the simulation's defaults where unset.
    static AdSimulation SimulationFromSettings();

    static AdsClient& Current();

    // Starts the network with the player's answer to the consent question (false: only
    // non-personalised ads). Loads are refused until this is called; `onInitialized` follows in a
    // later frame.
    void Initialize(bool userConsent, std::function<void()> onInitialized = {});
    bool initialized() const { return initialized_; }
    bool userConsent() const { return userConsent_; }

    void SetSimulation(const AdSimulation& simulation);
    const AdSimulation& simulation() const { return simulation_; }

    // The ad object of a unit, created on first use and kept for the client's life.
    BannerAd& Banner(const std::string& unit);
    FullScreenAd& Interstitial(const std::string& unit);
    FullScreenAd& Rewarded(const std::string& unit);

    // Banners the front end draws, in unit order.
    std::vector<const BannerAd*> DrawnBanners() const;
    // The full-screen ad up now, if any.
    const std::optional<AdOverlay>& overlay() const { return overlay_; }
    // The overlay's close control: ends the ad; a rewarded video pays only if already earned.
    void CloseOverlay();

    void EarlyUpdate() override;
    // No ad on screen: its frames only deliver the events it owes, at the times
    // AddWakeTimes names.
    bool Quiescent() const override { return showing_ == nullptr; }
    void AddWakeTimes(WakeTimes& wake) const override { events_.AddWakeTime(wake); }
    void Shutdown() override { events_.Clear(); }

private:
    friend class BannerAd;
    friend class FullScreenAd;
    // The outcome of a load reaches one of the two after the latency (or at once when refused).
    void StartLoad(const std::string& unit, std::function<void()> onFilled, std::function<void(const AdError&)> onFailed);
    void ShowFullScreen(FullScreenAd& ad);
    void Post(std::function<void()> event, double delay = 0);
    static double Now();

    AdSimulation simulation_;
    std::mt19937_64 fillRolls_;
    bool initialized_ = false;
    bool userConsent_ = false;
    std::map<std::string, std::unique_ptr<BannerAd>> banners_;
    std::map<std::string, std::unique_ptr<FullScreenAd>> interstitials_, rewarded_;
    FullScreenAd* showing_ = nullptr;
    double shownSince_ = 0;
    std::optional<AdOverlay> overlay_;
    MainThreadQueue events_;
};

}  // namespace deadeye
