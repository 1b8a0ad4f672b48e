// A list of listeners called in the order they were added.
//
// Listeners are kept by id, or by (object, member function) so that the same pair can be
// removed later: ev.AddListener(this, &Spawner::OnPathDone); ev.RemoveListener(this, &Spawner::OnPathDone).
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace deadeye {

template <class... Args>
class Event {
public:
    using ListenerId = unsigned long;

    ListenerId AddListener(std::function<void(Args...)> listener) {
        listeners_.push_back({++lastId_, nullptr, {}, std::move(listener)});
        return lastId_;
    }
    template <class C, class M>
    ListenerId AddListener(C* object, M member) {
        ListenerId id = AddListener([object, member](Args... args) { (object->*member)(args...); });
        listeners_.back().object = object;
        listeners_.back().member = KeyOf(member);
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    template <class C, class M>
    void RemoveListener(C* object, M member) {
        auto key = KeyOf(member);
        std::erase_if(listeners_, [&](const Entry& e) { return e.object == object && e.member == key; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Calls every listener present when the call starts; listeners added during it wait for
    // the next call, listeners removed during it are skipped.
    void Invoke(Args... args) {
        std::vector<ListenerId> ids;
        ids.reserve(listeners_.size());
        for (const Entry& e : listeners_) ids.push_back(e.id);
        for (ListenerId id : ids) {
            for (const Entry& e : listeners_)
                if (e.id == id) {
                    auto call = e.call;  // the listener may remove itself
                    call(args...);
                    break;
                }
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
    };
    std::vector<Entry> listeners_;
    ListenerId lastId_ = 0;
};

}  // namespace deadeye
