// Component shortcuts to its game object.
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace deadeye {

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& tag) const { return gameObject_->CompareTag(tag); }

}  // namespace deadeye
