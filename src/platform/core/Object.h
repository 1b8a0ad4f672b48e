// The root of everything the engine owns: a name, an identity and a liveness block that
// references consult, so that a destroyed object tests as absent everywhere.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace deadeye {

class GameObject;
class Component;

// Shared between an object and every reference to it; outlives the object.
struct Liveness {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const;
    void set_name(std::string name);
    std::uint64_t GetInstanceID() const { return id_; }
    const std::shared_ptr<Liveness>& liveness() const { return liveness_; }
    bool IsAlive() const { return liveness_->alive; }

    // Removes the object (a game object with its children and components, or one component)
    // at the end of the frame, or after delay seconds of game time; until then it still answers.
    static void Destroy(Object* object, float delay = 0.f);
    // Keeps a root object (and its children) alive across scene loads.
    static void DontDestroyOnLoad(Object* object);

protected:
    // Called once the object has been torn down; references test false from here on.
    void MarkDestroyed() { liveness_->alive = false; }
    friend class World;

private:
    std::uint64_t id_;
    std::shared_ptr<Liveness> liveness_;
    std::string name_;
};

}  // namespace deadeye
