// Designer fields of an animator parameter.
#include "platform/animation/AnimatorParameter.h"

#include "platform/reflect/Reflector.h"

namespace deadeye {

// Lists a parameter's members by field name for the Reflector. All three defaults are listed
// whatever the type, since nothing here branches on it.
void AnimatorParameter::Reflect(Reflector<AnimatorParameter>& r) {
    r.field("name", &AnimatorParameter::name);
    r.field("type", &AnimatorParameter::type);
    r.field("defaultFloat", &AnimatorParameter::defaultFloat);
    r.field("defaultInt", &AnimatorParameter::defaultInt);
    r.field("defaultBool", &AnimatorParameter::defaultBool);
}

}  // namespace deadeye
