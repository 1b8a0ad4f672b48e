// A colour laid over the whole screen, for fades to and from black; the front end draws it
// over the frame, and alpha 0 draws nothing. Cut-scene fade tracks set it.
#pragma once

#include "platform/core/EngineSystem.h"
#include "platform/math/Color.h"

namespace deadeye {

class ScreenFade : public EngineSystem {
public:
    // The current world's fade, added on first use.
    static ScreenFade& Get();

    const Color& overlay() const { return overlay_; }
    void set_overlay(const Color& overlay) { overlay_ = overlay; }
    // It only holds a colour; frames do nothing to it.
    bool Quiescent() const override { return true; }

private:
    Color overlay_ = Color::clear();
};

}  // namespace deadeye
