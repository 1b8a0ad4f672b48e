// What a mission of its own asks of the bot beyond "shoot the enemies": a thing to shoot
// before any character (an explosive, a bomb vest), characters to leave alone for now, and
// moments to hold fire. Each tactic keys on what the scene holds, so in a mission without
// its kind of object it changes nothing.
#pragma once

#include "platform/math/Math.h"

namespace deadeye {

class Collider;
class EnemyHealthManager;

class BotTactic {
public:
    virtual ~BotTactic() = default;

    // The bot looks at the scene again (a frame has passed since the last look): what the
    // tactic worked out for the last look no longer holds. Within a look nothing changes.
    virtual void NewLook() {}

    // A collider to strike before any character the bot would pick, or null. Asked every
    // frame the bot aims; the bot fires once its crosshair ray meets this very collider.
    virtual Collider* PreferredPart(const Vector3& eye, const Vector3& forward) {
        (void)eye;
        (void)forward;
        return nullptr;
    }
    // False for a character the bot must not shoot yet (it would fail the mission now).
    virtual bool MayShoot(const EnemyHealthManager& character) {
        (void)character;
        return true;
    }
    // Characters this tactic wants dealt with first (a hostage taker before a guard).
    virtual bool Urgent(const EnemyHealthManager& character) {
        (void)character;
        return false;
    }
    // True while the bot must neither aim nor fire (the player is carried somewhere).
    virtual bool Hold() { return false; }
};

}  // namespace deadeye
