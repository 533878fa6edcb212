// How a managed class declares itself: one line at the top of the class names its managed
// namespace and base, and a static Bind function (defined in the class's .cpp, where
// Binding.h is included) lists its members once each. The module's class list calls Bind at
// start-up. This header is included by every managed class header: it holds only macros and
// forward declarations.
//
//   class Enemy : public MorvaEngine::MonoBehaviour {
//       MORVA_CLASS("Vantor", Enemy, MorvaEngine::MonoBehaviour)
//     public:
//       int32_t health = 100;
//       void Update();
//   };
//   // Enemy.cpp
//   MORVA_BIND(Enemy) {
//       MORVA_FIELD(health);
//       MORVA_METHOD(Update);
//   }
#pragma once

namespace managed {
template <class T>
class Binder;
template <class T>
class EnumBinder;

enum class ManagedKind { Reference, ValueType, Interface, GenericDefinition };
}  // namespace managed

// A reference class. Base is the managed base (a C++ base of the class); the class's managed
// name is its C++ name. Leaves the class body in the private section.
#define MORVA_CLASS(Ns, Name, ...) MORVA_CLASS_NAMED(Ns, Name, #Name, __VA_ARGS__)
// The same where the managed name differs from the C++ name ("List`1", a clashing C++ name).
#define MORVA_CLASS_NAMED(Ns, Name, ManagedName, ...)                \
    MORVA_MEMBERLESS_CLASS_NAMED(Ns, Name, ManagedName, __VA_ARGS__) \
                                                                     \
  public:                                                            \
    static void Bind(::managed::Binder<Name>& b);                    \
                                                                     \
  private:

// A reference class with nothing to list (an exception, a marker): public, no Bind to define.
#define MORVA_MEMBERLESS_CLASS(Ns, Name, ...) MORVA_MEMBERLESS_CLASS_NAMED(Ns, Name, #Name, __VA_ARGS__)
#define MORVA_MEMBERLESS_CLASS_NAMED(Ns, Name, ManagedName, ...)                              \
  public:                                                                                     \
    using MorvaSelf = Name;                                                                   \
    using MorvaBase = __VA_ARGS__;                                                            \
    static constexpr ::managed::ManagedKind kManagedKind = ::managed::ManagedKind::Reference; \
    static constexpr const char* kManagedNamespace = Ns;                                      \
    static constexpr const char* kManagedName = ManagedName;                                  \
                                                                                              \
  private:

// A value type (a plain struct, boxed when it travels as an object).
#define MORVA_VALUE_TYPE(Ns, Name) MORVA_VALUE_TYPE_NAMED(Ns, Name, #Name)
#define MORVA_VALUE_TYPE_NAMED(Ns, Name, ManagedName)                                         \
  public:                                                                                     \
    using MorvaSelf = Name;                                                                   \
    static constexpr ::managed::ManagedKind kManagedKind = ::managed::ManagedKind::ValueType; \
    static constexpr const char* kManagedNamespace = Ns;                                      \
    static constexpr const char* kManagedName = ManagedName;                                  \
    static void Bind(::managed::Binder<Name>& b);

// An interface (a C++ mixin of pure virtual members). Its methods are abstract.
#define MORVA_INTERFACE(Ns, Name) MORVA_INTERFACE_NAMED(Ns, Name, #Name)
#define MORVA_INTERFACE_NAMED(Ns, Name, ManagedName)                                          \
  public:                                                                                     \
    using MorvaSelf = Name;                                                                   \
    static constexpr ::managed::ManagedKind kManagedKind = ::managed::ManagedKind::Interface; \
    static constexpr const char* kManagedNamespace = Ns;                                      \
    static constexpr const char* kManagedName = ManagedName;                                  \
    static void Bind(::managed::Binder<Name>& b);

// A generic type definition ("Pool`1"), declared by a tag type at namespace scope. Closed types
// are made on first use through managed::CloseGeneric (Generic.h) from the definition's class,
// ClassOf<Tag>(). Base is the definition's managed base.
#define MORVA_GENERIC_DEFINITION(Ns, Tag, ManagedName, ...)                                               \
    struct Tag {                                                                                          \
        using MorvaSelf = Tag;                                                                            \
        using MorvaBase = __VA_ARGS__;                                                                    \
        static constexpr ::managed::ManagedKind kManagedKind = ::managed::ManagedKind::GenericDefinition; \
        static constexpr const char* kManagedNamespace = Ns;                                              \
        static constexpr const char* kManagedName = ManagedName;                                          \
    }

// An enumeration, at namespace scope after it: its managed values are its enumerators, named
// as in C++ (a misspelt one does not compile).
#define MORVA_ENUM(Ns, Enum, ...) MORVA_ENUM_NAMED(Ns, Enum, #Enum, __VA_ARGS__)
#define MORVA_ENUM_NAMED(Ns, Enum, ManagedName, ...)                                                 \
    template <class MorvaEnumBinder>                                                                 \
    void MorvaBindEnum(Enum*, MorvaEnumBinder& b) {                                                  \
        using enum Enum;                                                                             \
        const Enum values[] = {__VA_ARGS__};                                                         \
        b.Declare(Ns, ManagedName).Values(#__VA_ARGS__, values, sizeof(values) / sizeof(values[0])); \
    }

// The definition of a class's Bind function (in its .cpp, after including Binding.h).
#define MORVA_BIND(Name) void Name::Bind([[maybe_unused]] ::managed::Binder<Name>& b)

// Members, inside Bind. The managed name is the C++ identifier; trailing arguments are the
// builder's (flags, Defaults(...)). An explicit name only where the managed name differs.
#define MORVA_FIELD(member, ...) b.Field(&MorvaSelf::member, #member __VA_OPT__(, ) __VA_ARGS__)
#define MORVA_FIELD_AS(member, name, ...) b.Field(&MorvaSelf::member, name __VA_OPT__(, ) __VA_ARGS__)
#define MORVA_STATIC_FIELD(member, ...) b.StaticField(&MorvaSelf::member, #member __VA_OPT__(, ) __VA_ARGS__)
#define MORVA_STATIC_FIELD_AS(member, name, ...) b.StaticField(&MorvaSelf::member, name __VA_OPT__(, ) __VA_ARGS__)
#define MORVA_METHOD(member, ...) b.Method(&MorvaSelf::member, #member __VA_OPT__(, ) __VA_ARGS__)
#define MORVA_METHOD_AS(member, name, ...) b.Method(&MorvaSelf::member, name __VA_OPT__(, ) __VA_ARGS__)
// One overload of an overloaded member, chosen by its signature in parentheses, without a cast:
//   MORVA_OVERLOAD(Destroy, (void(Object*, float)))      MORVA_OVERLOAD(Get, (int32_t() const))
#define MORVA_OVERLOAD(member, sig, ...) \
    b.Method(::managed::Pick<MORVA_DEPAREN sig>(&MorvaSelf::member), #member __VA_OPT__(, ) __VA_ARGS__)
// The same for a member the class declares itself whose overload set also holds a member
// template (GetComponent(Type*) beside GetComponent<T>()): the class is named for the choice.
#define MORVA_OVERLOAD_OWN(member, sig, ...) \
    b.Method(::managed::Pick<MORVA_DEPAREN sig, MorvaSelf>(&MorvaSelf::member), #member __VA_OPT__(, ) __VA_ARGS__)
#define MORVA_OVERLOAD_AS(member, name, sig, ...) \
    b.Method(::managed::Pick<MORVA_DEPAREN sig>(&MorvaSelf::member), name __VA_OPT__(, ) __VA_ARGS__)
// The managed constructor (Ctor registered as ".ctor").
#define MORVA_CTOR() b.Method(&MorvaSelf::Ctor, ".ctor", ::managed::kConstructorFlags)
// A property from get_Name and set_Name; a read-only one from get_Name alone.
#define MORVA_PROPERTY(Name, ...) \
    b.Property(&MorvaSelf::get_##Name, &MorvaSelf::set_##Name, #Name __VA_OPT__(, ) __VA_ARGS__)
#define MORVA_GETTER(Name, ...) b.Property(&MorvaSelf::get_##Name, #Name __VA_OPT__(, ) __VA_ARGS__)

#define MORVA_DEPAREN(...) __VA_ARGS__
