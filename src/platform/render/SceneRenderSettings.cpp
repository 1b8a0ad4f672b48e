// Scene lighting and fog from content.
#include "platform/render/SceneRenderSettings.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Copies the component's fields into the static RenderSettings, which all scenes share, whenever
// it is enabled. Changing a field afterwards has no effect until Apply runs again. Disabling
// restores nothing, so the values last until something else writes them, and of two such
// components the one enabled last wins.
void SceneRenderSettings::OnEnable() { Apply(); }

void SceneRenderSettings::Apply() const {
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogMode = fogMode;
    RenderSettings::fogDensity = fogDensity;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
    RenderSettings::ambientLight = ambientLight;
}

void SceneRenderSettings::Reflect(Reflector<SceneRenderSettings>& r) {
    r.base<Behaviour>();
    r.field("fog", &SceneRenderSettings::fog).field("fogColor", &SceneRenderSettings::fogColor);
    r.field("fogMode", &SceneRenderSettings::fogMode).field("fogDensity", &SceneRenderSettings::fogDensity);
    r.field("fogStartDistance", &SceneRenderSettings::fogStartDistance);
    r.field("fogEndDistance", &SceneRenderSettings::fogEndDistance);
    r.field("ambientLight", &SceneRenderSettings::ambientLight);
}

DEADEYE_REGISTER(SceneRenderSettings)

}  // namespace deadeye
