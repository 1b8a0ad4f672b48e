// The registry's records: named before main, complete from whichever look-up comes first.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "platform/reflect/Reflector.h"

namespace deadeye {

// One probe type per way of looking a type up first, so that each test meets its type before
// anything else has looked it up.
template <int N>
class RegistryProbe : public Behaviour {
public:
    // The one reflected field, which is why the threaded test expects a count of exactly 1.
    int speed = 0;
    void Update() override {}
    void Halt() { speed = 0; }
    // Describes one base, one field and one method, the parts that ExpectWholeRecord asks the
    // record for.
    static void Reflect(Reflector<RegistryProbe>& r) {
        r.template base<Behaviour>();
        r.field("speed", &RegistryProbe::speed);
        r.method("Halt", &RegistryProbe::Halt);
    }
};
using FirstFoundByName = RegistryProbe<0>;
using FirstFoundByType = RegistryProbe<1>;
using FirstFoundInTheList = RegistryProbe<2>;
using FirstFoundByManyThreads = RegistryProbe<3>;
// The alias supplies the registered name: the tests look up "FirstFoundByName", not a spelling of
// the template. A test's string must therefore match its alias exactly.
DEADEYE_REGISTER(FirstFoundByName)
DEADEYE_REGISTER(FirstFoundByType)
DEADEYE_REGISTER(FirstFoundInTheList)
DEADEYE_REGISTER(FirstFoundByManyThreads)

// A chain of three types for look-ups up the bases; the middle one is registered by the test
// that needs it, after its derived type was first looked up.
class ChainMiddle : public Behaviour {
public:
    int depth = 0;
    int width = 0;
    static void Reflect(Reflector<ChainMiddle>& r) {
        r.base<Behaviour>();
        r.field("depth", &ChainMiddle::depth);
        r.field("width", &ChainMiddle::width);
    }
};
class ChainEnd : public ChainMiddle {
public:
    int width = 0;  // the same name as the middle's field, which it hides
    static void Reflect(Reflector<ChainEnd>& r) {
        r.base<ChainMiddle>();
        r.field("width", &ChainEnd::width);
    }
};
// ChainMiddle is left out here on purpose. Registered at this point, it would already be known
// when the chain test expects ChainEnd to have no base record.
DEADEYE_REGISTER(ChainEnd)

namespace {

// Walks the whole list and compares names, so a test can reach a record without calling either
// form of Find. Gives null when no name matches.
const TypeInfo* Listed(const std::string& name) {
    for (const TypeInfo* type : TypeRegistry::All())
        if (type->name == name) return type;
    return nullptr;
}

// N must be the probe that was registered under the given name, since the C++ type, the factory
// and the look-up by type are all checked against RegistryProbe<N>.
template <int N>
void ExpectWholeRecord(const TypeInfo* type, const std::string& name) {
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(type->name, name);
    EXPECT_EQ(type->kind, TypeInfo::Kind::Component);
    EXPECT_EQ(type->cppType, std::type_index(typeid(RegistryProbe<N>)));
    // Compared for equality, not as a mask: the probe overrides only Update, so an extra hook in
    // the record fails as well as a missing one.
    EXPECT_EQ(type->hooks, kHookUpdate);
    EXPECT_EQ(type->baseType, std::type_index(typeid(Behaviour)));
    EXPECT_NE(type->FindField("speed"), nullptr);
    EXPECT_NE(type->FindMethod("Halt"), nullptr);
    // An assertion, because the next line calls the factory and an empty one could not be called.
    ASSERT_TRUE(type->create);
    const std::unique_ptr<Object> made = type->create();
    // The factory returns a plain Object pointer, so the cast is what proves that the object made
    // is the probe itself.
    EXPECT_NE(dynamic_cast<RegistryProbe<N>*>(made.get()), nullptr);
    // Every later look-up gives the same record.
    EXPECT_EQ(TypeRegistry::Find(name), type);
    EXPECT_EQ(TypeRegistry::Find<RegistryProbe<N>>(), type);
    EXPECT_EQ(Listed(name), type);
}

TEST(TypeRegistryTest, FoundFirstByNameTheRecordIsWhole) {
    ExpectWholeRecord<0>(TypeRegistry::Find(std::string("FirstFoundByName")), "FirstFoundByName");
}

TEST(TypeRegistryTest, FoundFirstByTypeTheRecordIsWhole) {
    ExpectWholeRecord<1>(TypeRegistry::Find<FirstFoundByType>(), "FirstFoundByType");
}

TEST(TypeRegistryTest, ListedFirstTheRecordIsWhole) { ExpectWholeRecord<2>(Listed("FirstFoundInTheList"), "FirstFoundInTheList"); }

TEST(TypeRegistryTest, ThreadsLookingATypeUpAtOnceAllGetTheOneWholeRecord) {
    // Each thread writes only its own element of the two vectors, which are sized before the
    // threads start and never grow, so no lock is needed.
    constexpr int kThreads = 8;
    std::latch start(kThreads);
    std::vector<const TypeInfo*> found(kThreads, nullptr);
    std::vector<std::size_t> fieldCounts(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // Holds each thread until all eight have arrived, so that the first look-ups overlap
            // as closely as possible.
            start.arrive_and_wait();
            found[i] = TypeRegistry::Find(std::string("FirstFoundByManyThreads"));
            // Counted inside the thread, straight after the look-up. Counting after the joins
            // could miss a record that was handed out before its fields were filled in.
            fieldCounts[i] = found[i] != nullptr ? found[i]->fields.size() : 0;
        });
    // The joins must come before the results are read: they make the threads' writes visible here.
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(found[i], found[0]) << i;
        EXPECT_EQ(fieldCounts[i], 1u) << i;
    }
    ExpectWholeRecord<3>(found[0], "FirstFoundByManyThreads");
}

TEST(TypeRegistryTest, FieldsAreFoundUpTheBasesEvenWhenABaseIsRegisteredLater) {
    // This look-up has to come before ChainMiddle is registered, or the case of a base that
    // arrives late is not tested.
    const TypeInfo* end = TypeRegistry::Find<ChainEnd>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->base(), nullptr) << "the middle type is not registered yet";
    EXPECT_EQ(end->FindField("depth"), nullptr);

    TypeRegistry::Register<ChainMiddle>("ChainMiddle");
    const TypeInfo* middle = TypeRegistry::Find<ChainMiddle>();
    ASSERT_NE(middle, nullptr);
    // The same record that had no base above now gives one, so a missing base must not be
    // remembered as final.
    EXPECT_EQ(end->base(), middle);
    EXPECT_EQ(middle->base(), TypeRegistry::Find<Behaviour>());
    struct Case {
        const char* field;
        const TypeInfo* owner;
    };
    // Both types declare "width", and the search from the derived end stops at its own. "depth"
    // exists only in the middle type, so its owner is the middle record.
    for (const Case& c : {Case{"width", end}, Case{"depth", middle}}) {
        SCOPED_TRACE(c.field);
        const TypeInfo* owner = nullptr;
        const FieldInfo* field = end->FindField(c.field, &owner);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(owner, c.owner);
        EXPECT_EQ(field->name, c.field);
    }
    EXPECT_TRUE(end->IsA(*middle));
    // The relation runs one way, from derived to base.
    EXPECT_FALSE(middle->IsA(*end));
}

TEST(TypeRegistryTest, AnUnregisteredNameOrTypeIsNotFound) {
    EXPECT_EQ(TypeRegistry::Find(std::string("NoSuchType")), nullptr);
    EXPECT_EQ(TypeRegistry::Find(std::type_index(typeid(int))), nullptr);
}

}  // namespace
}  // namespace deadeye
