// The remembered cast answers as a dynamic cast does, for every way a base can sit in a class.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/core/CastCache.h"

namespace deadeye {
namespace {

struct Base {
    virtual ~Base() = default;
    int base = 0;
};
struct Interface {
    virtual ~Interface() = default;
    int interface = 0;
};
struct Plain : Base {};
struct Derived : Base {
    int derived = 0;
};
struct Mixed : Base, Interface {
    int mixed = 0;
};
// Two Base subobjects: which one the pointer names decides the answer.
struct Left : Base {};
struct Right : Base, Interface {};
struct Twice : Left, Right {};

template <class To>
void ExpectSameAsDynamicCast(Base* object, const std::string& name) {
    SCOPED_TRACE(name);
    // Cold, then from the table, and again after other types have passed through it.
    EXPECT_EQ((CastCache<To, Base>::Cast(object)), dynamic_cast<To*>(object));
    EXPECT_EQ((CastCache<To, Base>::Cast(object)), dynamic_cast<To*>(object));
}

TEST(CastCacheTest, AnswersAsADynamicCastForEveryKindOfObject) {
    Plain plain;
    Derived derived;
    Mixed mixed;
    Twice twice;
    struct Case {
        const char* name;
        Base* object;
    };
    const Case cases[] = {
        {"plain", &plain},
        {"derived", &derived},
        {"mixed", &mixed},
        {"twice, left base", static_cast<Left*>(&twice)},
        {"twice, right base", static_cast<Right*>(&twice)},
        {"none", nullptr},
    };
    for (int round = 0; round < 2; ++round)
        for (const Case& c : cases) {
            ExpectSameAsDynamicCast<Derived>(c.object, c.name);
            ExpectSameAsDynamicCast<Interface>(c.object, c.name);
            ExpectSameAsDynamicCast<Right>(c.object, c.name);
            ExpectSameAsDynamicCast<Base>(c.object, c.name);
        }
    // The cross cast from the right base reaches the interface inside the same object.
    EXPECT_EQ((CastCache<Interface, Base>::Cast(static_cast<Right*>(&twice))), static_cast<Interface*>(&twice));
    EXPECT_EQ((CastCache<Interface, Base>::Cast(static_cast<Left*>(&twice))), static_cast<Interface*>(&twice));
    EXPECT_EQ((CastCache<Right, Base>::Cast(static_cast<Left*>(&twice))), static_cast<Right*>(&twice));
}

// A thread's object made before the thread's first cast is destroyed after the thread's
// table, as the thread ends; a cast from its destructor still answers right.
struct CastsWhenDestroyed {
    Base* object = nullptr;
    Derived** answer = nullptr;
    ~CastsWhenDestroyed() {
        if (answer != nullptr) *answer = CastCache<Derived, Base>::Cast(object);
    }
};

TEST(CastCacheTest, ACastFromAThreadsLastDestructorsStillAnswers) {
    Derived derived;
    Derived* answer = nullptr;
    std::thread([&] {
        static thread_local CastsWhenDestroyed late;
        late.object = &derived;
        late.answer = &answer;
        ASSERT_EQ((CastCache<Derived, Base>::Cast(&derived)), &derived);
    }).join();
    EXPECT_EQ(answer, &derived);
}

}  // namespace
}  // namespace deadeye
