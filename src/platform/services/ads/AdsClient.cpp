// The simulated ad network: load outcomes, the full-screen overlay and event delivery.
#include "platform/services/ads/AdsClient.h"

#include <algorithm>

#include "platform/app/GameSettings.h"
#include "platform/core/Time.h"
#include "platform/log/Log.h"
#include "platform/services/CurrentSystem.h"

namespace deadeye {

// Simulates ad loads and a single full-screen ad at a time, delivering outcomes as calls queued in
// events_ and not from inside the request. EarlyUpdate drives it: it runs the queued calls that
// are due, then advances the ad on screen, so whatever that second step posts waits for a later
// update. showing_ and overlay_ are set together and cleared together. A load succeeds only after
// Initialize, and a show only with a loaded ad.
AdsClient::AdsClient(AdSimulation simulation) : simulation_(simulation), fillRolls_(simulation.seed) {}

AdSimulation AdsClient::SimulationFromSettings() {
    AdSimulation simulation;
    simulation.fillRate = GameSettings::Number("adFillRate", simulation.fillRate);
    simulation.loadLatencySeconds = GameSettings::Number("adLoadLatencySeconds", simulation.loadLatencySeconds);
    simulation.videoSeconds = GameSettings::Number("adVideoSeconds", simulation.videoSeconds);
    simulation.closeEarlySeconds = GameSettings::Number("adCloseEarlySeconds", simulation.closeEarlySeconds);
    // Converting a negative double to an unsigned integer is undefined, so a seed of -3 becomes 0
    // first.
    simulation.seed = static_cast<std::uint64_t>(std::max(0.0, GameSettings::Number("adSeed", 1)));
    const std::string viewer = GameSettings::Text("adViewer");
    if (viewer == "close-early") simulation.viewer = AdViewer::CloseEarly;
    else if (viewer == "manual") simulation.viewer = AdViewer::Manual;
    else if (!viewer.empty() && viewer != "watch-to-end")
        Log::Line("Ads: unknown adViewer \"", viewer, "\"; the viewer watches to the end");
    return simulation;
}

AdsClient& AdsClient::Current() { return CurrentSystem<AdsClient>(); }

double AdsClient::Now() { return Time::realtimeSinceStartup; }

// The queue takes an absolute due time: a delay of 0.5 posted at 12.0 falls due at 12.5. A
// negative delay counts as none.
void AdsClient::Post(std::function<void()> event, double delay) { events_.Post(std::move(event), Now() + std::max(0.0, delay)); }

void AdsClient::Initialize(bool userConsent, std::function<void()> onInitialized) {
    initialized_ = true;
    userConsent_ = userConsent;
    Log::Line("Ads: initialised, ", userConsent ? "personalised" : "non-personalised", " ads");
    if (onInitialized) Post(std::move(onInitialized));
}

void AdsClient::SetSimulation(const AdSimulation& simulation) {
    simulation_ = simulation;
    // Reseeding starts the sequence of rolls again, also for loads already waiting, which roll
    // when their answer comes.
    fillRolls_.seed(simulation.seed);
}

BannerAd& AdsClient::Banner(const std::string& unit) {
    auto& slot = banners_[unit];
    // The map makes an empty slot for a new unit. Holding the ad by pointer keeps its address
    // fixed, so references handed out earlier survive as more units are added.
    if (!slot) slot = std::make_unique<BannerAd>(*this, unit);
    return *slot;
}

FullScreenAd& AdsClient::Interstitial(const std::string& unit) {
    auto& slot = interstitials_[unit];
    if (!slot) slot = std::make_unique<FullScreenAd>(*this, AdFormat::Interstitial, unit);
    return *slot;
}

FullScreenAd& AdsClient::Rewarded(const std::string& unit) {
    auto& slot = rewarded_[unit];
    if (!slot) slot = std::make_unique<FullScreenAd>(*this, AdFormat::Rewarded, unit);
    return *slot;
}

std::vector<const BannerAd*> AdsClient::DrawnBanners() const {
    std::vector<const BannerAd*> drawn;
    for (const auto& [unit, banner] : banners_)
        if (banner->drawn()) drawn.push_back(banner.get());
    return drawn;
}

void AdsClient::StartLoad(const std::string& unit, std::function<void()> onFilled,
                          std::function<void(const AdError&)> onFailed) {
    if (!initialized_) {
        Post([onFailed] { onFailed({AdErrorCode::NotInitialized, "the ad network is not initialised"}); });
        return;
    }
    if (unit.empty()) {
        Post([onFailed] { onFailed({AdErrorCode::InvalidRequest, "no ad unit id"}); });
        return;
    }
    // The latency is fixed when the load is posted, but the fill rate is read when it is answered,
    // so a SetSimulation in between changes only the latter.
    Post([this, onFilled, onFailed] {
        // Rolled when the answer comes, so that a seed repeats the same sequence of outcomes.
        const double roll = std::uniform_real_distribution<double>(0.0, 1.0)(fillRolls_);
        // The roll is at least 0 and below 1, so a rate of 1 always fills and a rate of 0 never
        // does; at 0.25 a roll of 0.2 fills and 0.25 does not.
        if (roll < std::clamp(simulation_.fillRate, 0.0, 1.0)) onFilled();
        else onFailed({AdErrorCode::NoFill, "no ad to show"});
    }, simulation_.loadLatencySeconds);
}

void AdsClient::ShowFullScreen(FullScreenAd& ad) {
    // Tested before the load state, so a refused ad that was loaded stays loaded and can be shown
    // later.
    if (showing_ != nullptr) {
        Post([&ad] { ad.onFailedToShow.Invoke({AdErrorCode::AlreadyShowing, "another ad is being shown"}); });
        return;
    }
    if (!ad.isLoaded()) {
        Post([&ad] { ad.onFailedToShow.Invoke({AdErrorCode::NotReady, "no ad loaded"}); });
        return;
    }
    ad.state_ = AdLoadState::NotLoaded;  // an ad plays once
    showing_ = &ad;
    shownSince_ = Now();
    overlay_ = AdOverlay{ad.format(), ad.unit(), 0, simulation_.videoSeconds, false, userConsent_};
    Post([&ad] { ad.onOpened.Invoke(); });
}

void AdsClient::CloseOverlay() {
    if (showing_ == nullptr) return;
    FullScreenAd& ad = *showing_;
    // Cleared now and not when onClosed is delivered, so a handler of that event can show the next
    // ad at once.
    showing_ = nullptr;
    overlay_.reset();
    Post([&ad] { ad.onClosed.Invoke(); });
}

void AdsClient::EarlyUpdate() {
    // Runs before showing_ is tested, because a handler may close the ad or show another.
    events_.RunDue(Now());
    if (showing_ == nullptr) return;

    const double shown = Now() - shownSince_;
    overlay_->secondsShown = shown;
    // The reward comes before any close in the same frame: a viewer who closes at or after
    // the end has watched the whole video.
    if (showing_->format() == AdFormat::Rewarded && !overlay_->rewardEarned && shown >= simulation_.videoSeconds) {
        // Makes the reward pay once, however many frames the ad stays up afterwards.
        overlay_->rewardEarned = true;
        FullScreenAd& ad = *showing_;
        const AdReward reward = simulation_.reward;
        Post([&ad, reward] { ad.onRewardEarned.Invoke(reward); });
    }
    // With a 5 second video and closing after 1, a rewarded ad closes unpaid. If one long frame
    // takes it from 0.5 to 6 seconds, the reward above is posted first and the close follows it.
    if (simulation_.viewer == AdViewer::CloseEarly && shown >= simulation_.closeEarlySeconds) return CloseOverlay();
    if (simulation_.viewer == AdViewer::WatchToEnd && shown >= simulation_.videoSeconds) CloseOverlay();
}

}  // namespace deadeye
