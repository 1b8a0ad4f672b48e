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
    // Brings every element below in line with its layout.
    void UpdateLayout();

    // Whether the object carries a canvas that is switched off: then nothing from it down,
    // nested canvases included, is drawn or takes pointers.
    static bool HidesContent(const GameObject& object);

    // Enabled canvases on active objects of the current world, in the order they were enabled.
    static std::vector<Canvas*> active();

    // Elements below need the canvas's rectangle to lay out against.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Canvas>& r);
};

}  // namespace deadeye
