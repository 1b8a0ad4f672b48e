// Object identity and the destroy entry points.
#include "platform/core/Object.h"

#include "platform/core/World.h"

namespace deadeye {

namespace {
// Gives each object an id from one program-wide counter starting at 1 and a liveness flag, and
// forwards destroy and keep-on-load requests to the current world. Requests for null or dead
// objects are ignored.
std::uint64_t NextObjectId() {
    static std::uint64_t next = 1;
    return next++;
}
}  // namespace

Object::Object() : id_(NextObjectId()), liveness_(std::make_shared<Liveness>()) {}
// References share the block, so one that outlives the object reads false here.
Object::~Object() { liveness_->alive = false; }

const std::string& Object::name() const { return name_; }
void Object::set_name(std::string name) { name_ = std::move(name); }

void Object::Destroy(Object* object, float delay) {
    if (object == nullptr || !object->IsAlive()) return;
    World::Current().ScheduleDestroy(object, delay);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (object == nullptr || !object->IsAlive()) return;
    World::Current().MarkDontDestroyOnLoad(object);
}

}  // namespace deadeye
