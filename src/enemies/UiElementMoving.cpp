// The image that follows the pointer.
#include "enemies/UiElementMoving.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/Reflector.h"
#include "platform/ui/Image.h"

namespace deadeye {

void UiElementMoving::Reflect(Reflector<UiElementMoving>& r) {
    r.base<Behaviour>();
    r.field("point", &UiElementMoving::point);
}
DEADEYE_REGISTER(UiElementMoving)

// Interface world positions are screen pixels, so the pointer's position places the image.
void UiElementMoving::Update() {
    if (!point) return;
    const Vector2 pointer = InputSystem::For(gameObject()->world()).mousePosition();
    Transform* image = point->transform();
    image->set_position({pointer.x, pointer.y, image->position().z});
}

}  // namespace deadeye
