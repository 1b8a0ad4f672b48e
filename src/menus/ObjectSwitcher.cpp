// Showing and hiding the switcher's lists.
#include "menus/ObjectSwitcher.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/Reflector.h"
#include "weapon/SetShown.h"

namespace deadeye {

// Shows every object of one list and hides every object of the other, as two independent calls.
// Awake publishes the switcher through a static reference, so callers can reach it without a scene
// lookup.
void ObjectSwitcher::Reflect(Reflector<ObjectSwitcher>& r) {
    r.base<Behaviour>();
    r.field("enableObjects", &ObjectSwitcher::enableObjects).field("DisableObjects", &ObjectSwitcher::DisableObjects);
    r.method("ButtonenableObjects", &ObjectSwitcher::ButtonenableObjects);
    r.method("ButtonDisabeleObjects", &ObjectSwitcher::ButtonDisabeleObjects);
}
DEADEYE_REGISTER(ObjectSwitcher)

void ObjectSwitcher::Awake() {
    // While the reference is set, a later switcher leaves it alone.
    if (!instane) instane = Ref<ObjectSwitcher>(this);
}

void ObjectSwitcher::ButtonenableObjects() {
    for (const Ref<GameObject>& object : enableObjects) SetShown(object, true);
}

void ObjectSwitcher::ButtonDisabeleObjects() {
    for (const Ref<GameObject>& object : DisableObjects) SetShown(object, false);
}

}  // namespace deadeye
