// A list of listeners called in the order they were added.
//
// Listeners are kept by id, or by (object, member function) so that the same pair can be
// removed later: ev.AddListener(this, &Spawner::OnPathDone); ev.RemoveListener(this, &Spawner::OnPathDone).
// A member listener of an engine object is skipped, and dropped, once that object is destroyed.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"

namespace deadeye {

template <class... Args>
class Event {
public:
    using ListenerId = unsigned long;

    ListenerId AddListener(std::function<void(Args...)> listener) {
        return Add(std::move(listener), nullptr, {}, nullptr);
    }
    template <class C, class M>
    ListenerId AddListener(C* object, M member) {
        std::shared_ptr<Liveness> life;
        if constexpr (std::is_base_of_v<Object, C>) life = object->liveness();
        return Add([object, member](Args... args) { (object->*member)(args...); }, object, KeyOf(member), std::move(life));
    }
    void RemoveListener(ListenerId id) {
        RemoveWhere([id](const Entry& e) { return e.id == id; });
    }
    template <class C, class M>
    void RemoveListener(C* object, M member) {
        auto key = KeyOf(member);
        RemoveWhere([&](const Entry& e) { return e.object == object && e.member == key; });
    }
    void RemoveAllListeners() {
        RemoveWhere([](const Entry&) { return true; });
    }
    // Listeners that a call would reach now.
    std::size_t listenerCount() const {
        std::size_t count = 0;
        for (const auto& e : listeners_) count += e->Callable();
        return count;
    }

    // Calls every listener present when the call starts; listeners added during it wait for
    // the next call, listeners removed during it are skipped. Entries are only erased once
    // the outermost call has returned, so a running listener is never freed under itself.
    void Invoke(Args... args) {
        const std::size_t count = listeners_.size();
        ++invoking_;
        struct Leave {
            Event& event;
            ~Leave() {
                if (--event.invoking_ == 0) event.EraseRemoved();
            }
        } leave{*this};
        for (std::size_t i = 0; i < count; ++i) {
            Entry* e = listeners_[i].get();  // entries stay put while listeners add more
            if (e->removed) continue;
            if (!e->Callable()) {
                e->removed = true;
                continue;
            }
            e->call(args...);
        }
    }

private:
    using MemberKey = std::array<unsigned char, 2 * sizeof(void*)>;
    template <class M>
    static MemberKey KeyOf(M member) {
        static_assert(sizeof(M) <= sizeof(MemberKey));
        MemberKey key{};
        std::memcpy(key.data(), &member, sizeof(M));
        return key;
    }
    struct Entry {
        ListenerId id;
        const void* object;
        MemberKey member;
        std::function<void(Args...)> call;
        std::shared_ptr<Liveness> life;  // set for member listeners of engine objects
        bool removed = false;
        bool Callable() const { return !removed && (!life || life->alive); }
    };

    ListenerId Add(std::function<void(Args...)> call, const void* object, MemberKey member, std::shared_ptr<Liveness> life) {
        listeners_.push_back(std::make_unique<Entry>(Entry{++lastId_, object, member, std::move(call), std::move(life)}));
        return lastId_;
    }
    template <class Match>
    void RemoveWhere(Match&& match) {
        for (auto& e : listeners_)
            if (match(*e)) e->removed = true;
        if (invoking_ == 0) EraseRemoved();
    }
    void EraseRemoved() {
        std::erase_if(listeners_, [](const std::unique_ptr<Entry>& e) { return !e->Callable(); });
    }

    std::vector<std::unique_ptr<Entry>> listeners_;
    ListenerId lastId_ = 0;
    int invoking_ = 0;
};

}  // namespace deadeye
