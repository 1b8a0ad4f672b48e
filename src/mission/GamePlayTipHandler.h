// The caution banner of the gameplay scene ("ATTENTION" / "TAKE A HEADSHOT").
#pragma once

#include <string>

#include "data/SingletonBase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace deadeye {

template <class T> class Reflector;
class Text;

class GamePlayTipHandler : public SingletonBase<GamePlayTipHandler> {
public:
    Ref<Text> topText, littleDetail;
    Ref<GameObject> obj;  // the banner

    void Awake() override;
    void ShowCautionScreen(std::string topTextValue, std::string littleDetailValue);

    static void Reflect(Reflector<GamePlayTipHandler>& r);
};

}  // namespace deadeye
