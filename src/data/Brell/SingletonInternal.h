// A singleton slot without an Instance accessor: the first one created keeps it.
#pragma once

#include "data/Brell/SingletonSupport.h"

namespace deadeye::Brell {

template <class T>
class SingletonInternal : public Behaviour {
public:
    void Awake() override { detail::ClaimIfFree(instance, *this); }

protected:
    static inline Ref<T> instance;
};

}  // namespace deadeye::Brell
