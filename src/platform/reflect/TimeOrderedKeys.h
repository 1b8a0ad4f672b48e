// Content loading for a struct of keys along time (curves, gradients): its fields as usual,
// then a refusal of keys that are not in ascending time order, so evaluation can search them.
#pragma once

#include <cstddef>

#include "platform/reflect/Reflector.h"

namespace deadeye {

template <class Keyed>
void LoadTimeOrderedKeys(Keyed& field, const nlohmann::json& value, LoadContext& context) {
    const std::size_t errorsBefore = context.errors().size();
    LoadFields(StructType<Keyed>(), &field, value, context);
    if (context.errors().size() != errorsBefore) return;
    for (std::size_t i = 1; i < field.keys.size(); ++i)
        if (!(field.keys[i - 1].time < field.keys[i].time)) {
            LoadContext::Scope keys(context, "keys");
            LoadContext::Scope key(context, i);
            return context.Error("keys must be in ascending time order");
        }
}

}  // namespace deadeye
