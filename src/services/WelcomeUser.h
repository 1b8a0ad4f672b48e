// The panel that greets a new player with a coin gift; its button sets the coins flying to
// the counter.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class GameObject;
class Text;

class WelcomeUser : public Behaviour {
public:
    static constexpr const char* kWelcomeMessage = "YOU HAVE BEEN REWARDED A GIFT OF 2000 COINS FOR JOINING THIS GAME";

    Ref<Text> welcomeLabel;
    std::vector<Ref<GameObject>> coins;  // the coin animation

    void OnEnable() override;
    // Shows the coin animation only; crediting the gift is what the scene wires beside it.
    void GetReward();

    static void Reflect(Reflector<WelcomeUser>& r);
};

}  // namespace deadeye
