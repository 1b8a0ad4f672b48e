// Registration of a type's fields and methods:
//
//   void PlayerHealthManager::Reflect(Reflector<PlayerHealthManager>& r) {
//       r.base<Behaviour>();
//       r.field("totalHealth", &PlayerHealthManager::totalHealth);
//       r.method("TakeDamage", &PlayerHealthManager::TakeDamage);
//   }
//   DEADEYE_REGISTER(PlayerHealthManager)
#pragma once

#include <string>
#include <type_traits>

#include "platform/core/Behaviour.h"
#include "platform/reflect/FieldTraits.h"
#include "platform/reflect/TypeRegistry.h"

namespace deadeye {

// Converts a designer-wired argument to a method's parameter type.
template <class A>
std::decay_t<A> ArgumentAs(const MethodArgument& argument) {
    using P = std::decay_t<A>;
    // A whole number counts as true unless it is 0; a float, text, object or empty argument falls
    // through to false instead of failing.
    if constexpr (std::is_same_v<P, bool>) {
        if (auto* b = std::get_if<bool>(&argument)) return *b;
        if (auto* i = std::get_if<int>(&argument)) return *i != 0;
        return false;
    } else if constexpr (std::is_arithmetic_v<P> || std::is_enum_v<P>) {
        // Enums take this branch too, by their number. A float loses its fraction for a
        // whole-number parameter, so 2.7 arrives as 2, while text, an object or no argument gives
        // zero.
        if (auto* i = std::get_if<int>(&argument)) return static_cast<P>(*i);
        if (auto* f = std::get_if<float>(&argument)) return static_cast<P>(*f);
        if (auto* b = std::get_if<bool>(&argument)) return static_cast<P>(*b);
        return P{};
    } else if constexpr (std::is_same_v<P, std::string>) {
        if (auto* s = std::get_if<std::string>(&argument)) return *s;
        return {};
    } else if constexpr (std::is_pointer_v<P>) {
        // An object of another class turns into null here, so a wired method with a pointer
        // parameter has to expect null.
        if (auto* o = std::get_if<Object*>(&argument)) return dynamic_cast<P>(*o);
        return nullptr;
    } else {
        static_assert(std::is_pointer_v<P>, "a wired method takes a bool, number, string or object pointer");
    }
}

template <class T>
class Reflector {
public:
    explicit Reflector(TypeInfo& info) : info_(info) {}

    template <class B>
    Reflector& base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.baseType = typeid(B);
        return *this;
    }

    template <class F>
    Reflector& field(std::string name, F T::*member) {
        FieldInfo info;
        info.name = std::move(name);
        // The void pointer must already be the address of the T part of the object, which
        // TypeInfo::cast delivers for engine objects: a static_cast from void* shifts nothing, so
        // the address of another base would reach the wrong member.
        info.load = [member](void* self, const nlohmann::json& value, LoadContext& context) {
            FieldTraits<F>::Load(static_cast<T*>(self)->*member, value, context);
        };
        info.copy = [member](void* self, const void* source, const CloneMap& map) {
            FieldTraits<F>::Copy(static_cast<T*>(self)->*member, static_cast<const T*>(source)->*member, map);
        };
        info.save = [member](const void* self) { return FieldTraits<F>::Save(static_cast<const T*>(self)->*member); };
        info_.fields.push_back(std::move(info));
        return *this;
    }

    // A field whose reading, copying and saving the type writes itself, for a value it keeps
    // in another form than one member.
    Reflector& field(FieldInfo info) {
        info_.fields.push_back(std::move(info));
        return *this;
    }

    template <class R>
    Reflector& method(std::string name, R (T::*fn)()) {
        info_.methods.push_back({std::move(name), false, [fn](void* self, const MethodArgument&) { (static_cast<T*>(self)->*fn)(); }});
        return *this;
    }

    template <class R, class A>
    Reflector& method(std::string name, R (T::*fn)(A)) {
        // ArgumentAs returns a decayed value that lives until the call ends, so a const
        // std::string& parameter can bind to it but must not be kept. The method's result is
        // dropped.
        info_.methods.push_back({std::move(name), true, [fn](void* self, const MethodArgument& argument) {
                                     (static_cast<T*>(self)->*fn)(ArgumentAs<A>(argument));
                                 }});
        return *this;
    }

private:
    TypeInfo& info_;
};

template <class T>
void FillTypeInfo(TypeInfo& info) {
    info.cppType = typeid(T);
    if constexpr (std::is_base_of_v<Object, T>) {
        info.kind = std::is_base_of_v<Component, T> ? TypeInfo::Kind::Component : TypeInfo::Kind::Asset;
        info.cast = [](Object* object) -> void* { return dynamic_cast<T*>(object); };
        // Abstract types, and those without a default constructor, keep a null create but can
        // still serve as bases.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [] { return std::unique_ptr<Object>(new T()); };
    }
    if constexpr (std::is_base_of_v<Behaviour, T>) info.hooks = HooksOf<T>();
    // A class that merely inherits a non-template Reflect fails this test, since its Reflector<T>
    // is not the base's Reflector. It then gets no fields and no baseType, which ends look-ups at
    // its own record.
    if constexpr (requires(Reflector<T>& r) { T::Reflect(r); }) {
        Reflector<T> reflector(info);
        T::Reflect(reflector);
    }
}

template <class T>
bool TypeRegistry::Register(const char* name) {
    Add(name, typeid(T), &FillTypeInfo<T>);
    return true;
}

template <class T>
const TypeInfo& StructType() {
    // Built once on first use and kept outside the registry, so its name stays empty.
    static const TypeInfo type = [] {
        TypeInfo info;
        FillTypeInfo<T>(info);
        info.Complete();
        return info;
    }();
    return type;
}

}  // namespace deadeye

// The name is pasted into an identifier, so Type has to be unqualified, as in PlayerHealthManager;
// the same spelling becomes the registry key.
#define DEADEYE_REGISTER(Type) \
    static const bool deadeye_registered_##Type [[maybe_unused]] = ::deadeye::TypeRegistry::Register<Type>(#Type);
