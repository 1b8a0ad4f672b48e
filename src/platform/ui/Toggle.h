// An on/off switch: each click flips it and tells its listeners; its graphic shows while on.
#pragma once

#include "platform/core/PersistentEvent.h"
#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/Selectable.h"

namespace deadeye {

template <class T> class Reflector;

class Toggle : public Selectable, public PointerClickHandler {
public:
    Ref<Graphic> graphic;  // the check mark
    PersistentEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Tells the listeners when the state changes.
    void set_isOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& event) override;
    void OnEnable() override;

    static void Reflect(Reflector<Toggle>& r);

private:
    void Set(bool on, bool notify);
    bool isOn_ = true;
};

}  // namespace deadeye
