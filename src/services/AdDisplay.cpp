// Banner and full-screen ad panels, kept in step with the ad network client every frame.
#include "services/AdDisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "platform/services/ads/AdsClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace deadeye {

namespace {

// Mirrors the ad client's state in a small tree of panels. Attach() makes the canvas object and
// Awake() its banner layer and hidden full-screen panel, which LateUpdate() relies on. Each
// LateUpdate() takes a snapshot from Wanted() and touches the panels only when it differs from the
// last one applied. Closing runs the other way: the button only tells the client, and the panel
// goes once a later snapshot has no overlay.
constexpr Color kBannerColor{0.96f, 0.78f, 0.18f, 1.f};
constexpr Color kBannerText{0.12f, 0.1f, 0.05f, 1.f};
constexpr Color kFullScreenColor{0.06f, 0.08f, 0.12f, 0.97f};
constexpr Color kCloseColor{0.85f, 0.2f, 0.18f, 1.f};

RectTransform* Element(GameObject* parent, const std::string& name) {
    GameObject* object = GameObject::Create(name, parent->transform());
    return object->AddComponent<RectTransform>();
}

// Places an element by its rectangle in screen pixels on the unscaled, screen-sized canvas.
void PlaceAt(RectTransform* rect, const Rect& pixels) {
    // With anchors and pivot all at the parent's lower-left corner, the anchored position is the
    // rectangle's own corner and the size delta its full size.
    rect->set_anchorMin(Vector2(0.f, 0.f));
    rect->set_anchorMax(Vector2(0.f, 0.f));
    rect->set_pivot(Vector2(0.f, 0.f));
    rect->set_anchoredPosition(Vector2(pixels.x, pixels.y));
    rect->set_sizeDelta(Vector2(pixels.width, pixels.height));
}

// Stretches an element over the part of its parent between the anchors.
void Stretch(RectTransform* rect, Vector2 anchorMin, Vector2 anchorMax) {
    rect->set_anchorMin(anchorMin);
    rect->set_anchorMax(anchorMax);
    rect->set_anchoredPosition(Vector2(0.f, 0.f));
    rect->set_sizeDelta(Vector2(0.f, 0.f));
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, int size, Color color) {
    RectTransform* rect = Element(parent, name);
    Stretch(rect, Vector2(0.f, 0.f), Vector2(1.f, 1.f));
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    label->fontStyle = FontStyle::Bold;
    // Leaves the pointer to the image behind the text, such as the close button's.
    label->raycastTarget = false;
    return label;
}

}  // namespace

void AdDisplay::Reflect(Reflector<AdDisplay>& r) { r.base<Behaviour>(); }
DEADEYE_REGISTER(AdDisplay)

AdDisplay& AdDisplay::Attach(GameObject* parent) {
    // A second call with the same parent finds the first display by its canvas's name. A child of
    // that name without an AdDisplay is passed over and a new canvas made.
    if (Transform* found = parent->transform()->Find("AdCanvas"))
        if (auto* display = found->gameObject()->GetComponent<AdDisplay>()) return *display;
    GameObject* object = GameObject::Create("AdCanvas", parent->transform());
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    return *object->AddComponent<AdDisplay>();
}

Rect AdDisplay::BannerRect(AdSize size, AdPosition position, float width, float height) {
    // The shorter side sets the scale, so turning the screen keeps a banner's size. At 1920 x 1080
    // the density is 1080 / 720 = 1.5, and a 320 x 50 banner becomes 480 x 75; below 360 pixels
    // the scale stays at 0.5.
    const float density = std::max(0.5f, std::min(width, height) / kReferenceHeight);
    // A width of zero or less means the whole screen width; any other is capped to it.
    const float w = size.width <= 0 ? width : std::min(width, size.width * density);
    const float h = std::min(height, size.height * density);
    // Starts centred, and each case moves only the axes it needs. y grows upwards: the 480 x 75
    // banner at Top of 1920 x 1080 lands at x 720, y 1005.
    float x = (width - w) / 2, y = (height - h) / 2;
    switch (position) {
        case AdPosition::Top: y = height - h; break;
        case AdPosition::Bottom: y = 0; break;
        case AdPosition::TopLeft: x = 0, y = height - h; break;
        case AdPosition::TopRight: x = width - w, y = height - h; break;
        case AdPosition::BottomLeft: x = 0, y = 0; break;
        case AdPosition::BottomRight: x = width - w, y = 0; break;
        case AdPosition::Center: break;
    }
    return {x, y, w, h};
}

GameObject* AdDisplay::BannerPanel(const std::string& unit) {
    // A new unit gets an empty slot here, filled through the reference below; later calls return
    // the same panel, so hidden banners are reused.
    Ref<GameObject>& slot = banners_[unit];
    if (slot) return slot.get();
    RectTransform* rect = Element(bannerLayer_.get(), "Banner " + unit);
    rect->gameObject()->AddComponent<Image>()->color = kBannerColor;
    Label(rect->gameObject(), "Label", "AD  " + unit, 16, kBannerText);
    slot = Ref<GameObject>(rect->gameObject());
    return slot.get();
}

void AdDisplay::Awake() {
    // Banners below the full-screen panel, whatever order they come in.
    RectTransform* layer = Element(gameObject(), "Banners");
    Stretch(layer, Vector2(0.f, 0.f), Vector2(1.f, 1.f));
    bannerLayer_ = Ref<GameObject>(layer->gameObject());
    BuildFullScreen();
    // The panel is built active, so it is hidden until LateUpdate() finds an overlay.
    fullScreen_->SetActive(false);
}

void AdDisplay::BuildFullScreen() {
    RectTransform* panel = Element(gameObject(), "FullScreenAd");
    Stretch(panel, Vector2(0.f, 0.f), Vector2(1.f, 1.f));
    panel->gameObject()->AddComponent<Image>()->color = kFullScreenColor;  // takes every pointer
    fullScreenTitle_ = Ref<Text>(Label(panel->gameObject(), "Title", "", 40, Color::white()));
    RectTransform* timer = Element(panel->gameObject(), "Timer");
    // A band from 10% to 30% of the panel's height, so 72 to 216 on one 720 high, below the
    // centred title.
    Stretch(timer, Vector2(0.f, 0.1f), Vector2(1.f, 0.3f));
    auto* timerText = timer->gameObject()->AddComponent<Text>();
    timerText->fontSize = 24;
    timerText->color = Color::white();
    timerText->alignment = TextAnchor::MiddleCenter;
    timerText->raycastTarget = false;
    fullScreenTimer_ = Ref<Text>(timerText);

    RectTransform* close = Element(panel->gameObject(), "Close");
    // Anchors and pivot share the upper-right corner, so the negative offset keeps a margin of 16
    // to both edges at any screen size.
    close->set_anchorMin(Vector2(1.f, 1.f));
    close->set_anchorMax(Vector2(1.f, 1.f));
    close->set_pivot(Vector2(1.f, 1.f));
    close->set_anchoredPosition(Vector2(-16.f, -16.f));
    close->set_sizeDelta(Vector2(64.f, 64.f));
    close->gameObject()->AddComponent<Image>()->color = kCloseColor;
    // Captures nothing and looks the client up at the click, so the listener does not depend on
    // this display's lifetime.
    close->gameObject()->AddComponent<Button>()->onClick.AddListener([] { AdsClient::Current().CloseOverlay(); });
    Label(close->gameObject(), "Label", "X", 32, Color::white());
    fullScreen_ = Ref<GameObject>(panel->gameObject());
}

// Reads the client and the screen size without touching the panels, so AtRest() can call it as
// well. Because places are computed in pixels, a resized screen that moves a banner also counts as
// a change.
AdDisplay::Shown AdDisplay::Wanted() {
    const AdsClient& client = AdsClient::Current();
    Shown wanted;
    for (const BannerAd* banner : client.DrawnBanners())
        wanted.banners.emplace_back(banner->unit(), BannerRect(banner->size(), banner->position(),
                                                               static_cast<float>(Screen::width),
                                                               static_cast<float>(Screen::height)));
    const auto& overlay = client.overlay();
    wanted.fullScreen = overlay.has_value();
    // Title and timer stay empty without an overlay, so leftover text cannot make two such
    // snapshots differ.
    if (!overlay) return wanted;
    const bool rewarded = overlay->format == AdFormat::Rewarded;
    wanted.title = std::string(rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT") + "\n" + overlay->unit;
    // Clamped so that a video running past its length never shows negative seconds.
    const double left = std::max(0.0, overlay->videoSeconds - overlay->secondsShown);
    if (!rewarded) wanted.timer = "Close with X";
    else if (overlay->rewardEarned) wanted.timer = "Reward earned - close with X";
    else wanted.timer = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
    return wanted;
}

// False until the first LateUpdate() has applied a snapshot, even if there is nothing to show.
bool AdDisplay::AtRest() const { return shownOnce_ && Wanted() == shown_; }

void AdDisplay::LateUpdate() {
    // Hiding and showing the panels again would re-enable their graphics every frame.
    Shown wanted = Wanted();
    if (shownOnce_ && wanted == shown_) return;
    // Hides all banners first, so that units missing from the new snapshot stay hidden; the loop
    // below turns the wanted ones back on.
    for (auto& [unit, panel] : banners_)
        if (panel) panel->SetActive(false);
    for (const auto& [unit, place] : wanted.banners) {
        GameObject* panel = BannerPanel(unit);
        PlaceAt(panel->GetComponent<RectTransform>(), place);
        panel->SetActive(true);
    }
    fullScreen_->SetActive(wanted.fullScreen);
    if (wanted.fullScreen) {
        fullScreenTitle_->text = wanted.title;
        fullScreenTimer_->text = wanted.timer;
    }
    // Moved only after the panels have read from it, since the move may leave its strings empty.
    shown_ = std::move(wanted);
    shownOnce_ = true;
}

}  // namespace deadeye
