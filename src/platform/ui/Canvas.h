// The root of an interface drawn over the screen. Its rectangle covers the screen in
// canvas units (pixels divided by the scale of a CanvasScaler beside it, 1 without one).
// Canvases with a higher sortingOrder draw, and take pointer events, above lower ones.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Math.h"

namespace deadeye {

template <class T> class Reflector;
class GameObject;
class RectTransform;

class Canvas : public Behaviour {
public:
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen's size in canvas units.
    Vector2 canvasSize() const;
    // A canvas inside another canvas lays out as a plain element of it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    // The rectangle of this canvas, added when missing.
    RectTransform* rectTransform();

    // Puts the canvas over the screen: centred, scaled to pixels.
    void ApplyRootTransform();
    // Brings every element below in line with its layout. The tree is laid out again only
    // when something layout depends on has changed since the last time: an element's layout
    // fields, a transform below moved, re-parented, shown or hidden, an element added or
    // removed, the screen's size or the canvas's scale.
    void UpdateLayout();

    // Whether the object carries a canvas that is switched off: then nothing from it down,
    // nested canvases included, is drawn or takes pointers.
    static bool HidesContent(const GameObject& object);

    // Enabled canvases on active objects of the current world, in the order they were enabled,
    // into `found` (cleared first; the caller keeps it to reuse its storage each frame).
    static void Active(std::vector<Canvas*>& found);

    // Elements below need the canvas's rectangle to lay out against.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Canvas>& r);

private:
    // One transform of the tree below, as a layout found it.
    struct Seen {
        const Transform* node = nullptr;
        unsigned long pose = 0;
        bool active = false;
        bool operator==(const Seen&) const = default;
    };
    // Everything besides the tree's transforms that layout depends on.
    struct Inputs {
        unsigned long edits = ~0ul;
        int screenWidth = -1, screenHeight = -1;
        float scale = -1.f;
        bool operator==(const Inputs&) const = default;
    };
    Inputs CurrentInputs() const;
    // The transforms from this canvas down, stopping at hidden ones (hidden elements are not
    // laid out, and showing one changes what is seen).
    void See(std::vector<Seen>& seen) const;
    // Whether See would find the tree as the last layout left it; stops at the first
    // difference and builds no list, as most frames find nothing changed.
    bool SeesLaidOut() const;

    Inputs laidOutInputs_;
    std::vector<Seen> laidOut_;  // the tree as the last layout left it
};

}  // namespace deadeye
