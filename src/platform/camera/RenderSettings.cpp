// Render settings storage and defaults.
#include "platform/camera/RenderSettings.h"

namespace deadeye {

namespace {
// These constants feed both the initial values below and Reset(), so a fresh process and a reset
// one start alike. The start and end distances matter only once the mode is switched to linear.
constexpr Color kFogColor{0.5f, 0.5f, 0.5f, 1.f};
constexpr FogMode kFogMode = FogMode::ExponentialSquared;
constexpr float kFogDensity = 0.01f;
constexpr float kFogStart = 0.f;
constexpr float kFogEnd = 300.f;
constexpr Color kAmbientLight{0.2f, 0.2f, 0.2f, 1.f};
}  // namespace

bool RenderSettings::fog = false;
Color RenderSettings::fogColor = kFogColor;
FogMode RenderSettings::fogMode = kFogMode;
float RenderSettings::fogDensity = kFogDensity;
float RenderSettings::fogStartDistance = kFogStart;
float RenderSettings::fogEndDistance = kFogEnd;
Color RenderSettings::ambientLight = kAmbientLight;

void RenderSettings::Reset() {
    // The settings are static and outlive any scene, so a setting left out here would carry its
    // last value into the next one.
    fog = false;
    fogColor = kFogColor;
    fogMode = kFogMode;
    fogDensity = kFogDensity;
    fogStartDistance = kFogStart;
    fogEndDistance = kFogEnd;
    ambientLight = kAmbientLight;
}

}  // namespace deadeye
