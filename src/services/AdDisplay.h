// What the player sees of the ad network: each shown banner as a panel at its size and place,
// and a full-screen ad as a panel over everything with a close control. It is an interface
// canvas above every other, so the full-screen panel takes every pointer (and with it every
// input below it) while it is up, and a banner takes the pointers that land on it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/services/ads/AdSize.h"
#include "platform/ui/Rect.h"

namespace deadeye {

template <class T> class Reflector;
class GameObject;
class Text;
class Image;

class AdDisplay : public Behaviour {
public:
    // Above every canvas of the game's scenes.
    static constexpr int kSortingOrder = 30000;
    // The game's interface is laid out for screens this many pixels high; there a density-independent
    // pixel is one pixel, and banners grow with larger screens as the interface does.
    static constexpr float kReferenceHeight = 720.f;

    // The display of the run, created with its canvas on first use below `parent`.
    static AdDisplay& Attach(GameObject* parent);

    // Where a banner of this size and place sits on a screen of width x height pixels.
    static Rect BannerRect(AdSize size, AdPosition position, float width, float height);

    void Awake() override;
    void LateUpdate() override;
    // The panels already show what the ad network client draws.
    bool AtRest() const override;

    static void Reflect(Reflector<AdDisplay>& r);

private:
    // What the panels show: each drawn banner's unit and place, and the full-screen text.
    struct Shown {
        std::vector<std::pair<std::string, Rect>> banners;
        bool fullScreen = false;
        std::string title, timer;
        bool operator==(const Shown&) const = default;
    };
    static Shown Wanted();
    GameObject* BannerPanel(const std::string& unit);
    void BuildFullScreen();

    Ref<GameObject> bannerLayer_;
    std::map<std::string, Ref<GameObject>> banners_;
    Ref<GameObject> fullScreen_;
    Ref<Text> fullScreenTitle_, fullScreenTimer_;
    Shown shown_;
    bool shownOnce_ = false;
};

}  // namespace deadeye
