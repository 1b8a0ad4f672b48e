// An event with designer-wired calls read from content plus listeners added at run time.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/PersistentCall.h"
#include "platform/reflect/FieldTraits.h"

namespace deadeye {

// Puts a list of wired calls in front of an event's run-time listeners. Invoke packs the event's
// argument into a MethodArgument once, hands it to each wired call, then passes the original
// arguments to the base event. The FieldTraits specialization loads, copies and saves the wired
// calls alone, so run-time listeners are neither saved nor copied by it.
template <class... Args>
class PersistentEvent : public Event<Args...> {
    static_assert(sizeof...(Args) <= 1, "a persistent event passes at most one argument");

public:
    // Wired calls first, in their order, then the run-time listeners.
    void Invoke(Args... args) {
        MethodArgument eventArgument = ToArgument(args...);
        for (const PersistentCall& call : persistentCalls) call.Invoke(eventArgument);
        Event<Args...>::Invoke(args...);
    }
    std::size_t persistentCallCount() const { return persistentCalls.size(); }

    std::vector<PersistentCall> persistentCalls;

private:
    static MethodArgument ToArgument() { return {}; }
    // Chooses by static type: an enum travels as its int value, so an enumerator equal to 2
    // arrives as 2, and a pointer travels as Object*. Other types, such as double, give the empty
    // argument.
    template <class A>
    static MethodArgument ToArgument(const A& a) {
        if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int> || std::is_same_v<A, float> ||
                      std::is_same_v<A, std::string>)
            return a;
        else if constexpr (std::is_enum_v<A>) return static_cast<int>(a);
        else if constexpr (std::is_pointer_v<A>) return static_cast<Object*>(a);
        else return {};
    }
};

template <class... Args>
struct FieldTraits<PersistentEvent<Args...>> {
    static void Load(PersistentEvent<Args...>& field, const nlohmann::json& value, LoadContext& context) {
        if (!value.is_array()) return context.Error("expected an array of calls, found " + detail::KindOf(value));
        field.persistentCalls.clear();
        // Sized in full before loading, because each call's deferred target step keeps a reference
        // to its element; growing the vector call by call could move elements already loaded.
        field.persistentCalls.resize(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            LoadContext::Scope scope(context, i);
            PersistentCall::Load(field.persistentCalls[i], value[i], context);
        }
    }
    static void Copy(PersistentEvent<Args...>& field, const PersistentEvent<Args...>& source, const CloneMap& map) {
        field.persistentCalls.resize(source.persistentCalls.size());
        for (std::size_t i = 0; i < source.persistentCalls.size(); ++i)
            field.persistentCalls[i].CopyFrom(source.persistentCalls[i], map);
    }
    static nlohmann::json Save(const PersistentEvent<Args...>& field) {
        nlohmann::json out = nlohmann::json::array();
        for (const PersistentCall& call : field.persistentCalls) out.push_back(call.Save());
        return out;
    }
};

}  // namespace deadeye
