// The registry side of the declarative form (ManagedClass.h): the binder a class's Bind
// function fills, and the class list from which a module's registration function and class
// count are made. Include in the units that define Bind functions or a module's class list.
//
//   // the module's one class list, in registration order (bases before derived classes)
//   using EngineApiClasses = managed::ClassList<MorvaEngine::Object, MorvaEngine::Component, ...>;
//   void RegisterEngineApiClasses() { EngineApiClasses::Register(managed::GetEngineImage()); }
#pragma once

#include <cstddef>
#include <string_view>
#include <type_traits>

#include "platform/managed/Generic.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Registration.h"

namespace managed {

inline constexpr uint32_t kConstructorFlags = MethodAttr::Public | MethodAttr::SpecialName;
// Flags Bind functions pass most often: b.ClassFlags(kSealedClass), MORVA_METHOD(Invoke, kVirtualMethod).
inline constexpr uint32_t kSealedClass = TypeAttr::Public | TypeAttr::Sealed;
inline constexpr uint32_t kAbstractClass = TypeAttr::Public | TypeAttr::Abstract;
inline constexpr uint32_t kVirtualMethod = MethodAttr::Public | MethodAttr::Virtual;

// One overload of an overloaded member, chosen by its signature (no cast):
// Pick<void(int32_t)>(&C::Fire), Pick<int32_t() const>(&C::Get), Pick<void(Object*)>(&C::StaticFn).
// The class is given too (the macros pass the bound class), so an overload set that also holds
// a member template still resolves.
template <class Sig, class C>
constexpr auto Pick(Sig C::*member) {
    return member;
}
template <class Sig, class C = void>
constexpr auto Pick(Sig* function) {
    return function;
}

// Sets the parameter names of methods [first, end) from "a, b, c"; stops start-up when the
// count differs from a method's parameter count (only the longest arity must match it).
void SetParameterNames(Class* k, size_t first, std::string_view names);

namespace detail {
// A class declared by a MORVA_ line, or a generic script class (a reference class).
template <class T>
constexpr ManagedKind KindOf() {
    // Only a class's own declaration counts: one inherited from a base (an interface, the root
    // object) says nothing about an undeclared class.
    if constexpr (requires {
                      T::kManagedKind;
                      typename T::MorvaSelf;
                  }) {
        if constexpr (std::is_same_v<typename T::MorvaSelf, T>) return T::kManagedKind;
    }
    return ManagedKind::Reference;
}
}  // namespace detail

// What a Bind function receives: the class's builder, created by the registry from the class's
// MORVA_CLASS line, plus what only the declarative form needs.
template <class T>
class Binder : public MemberBuilder<Binder<T>, T> {
    using Base = MemberBuilder<Binder<T>, T>;

  public:
    explicit Binder(Class* k) { this->klass_ = k; }

    // Members as in the builder; a method of an interface is abstract (invoking it runs the
    // target's implementation), its parameter count and return class taken from the member.
    template <class F, class... A>
    Binder& Method(F fn, const char* name, A&&... a) {
        markFirst_ = this->klass_->GetMethods().size();
        if constexpr (detail::KindOf<T>() == ManagedKind::Interface) {
            using Tr = reg::FnTraits<F>;
            static_assert(Tr::kMember, "interface methods are members of the interface");
            (void)fn;
            this->AddAbstractMember(name, static_cast<int>(Tr::kArity), reg::Result<typename Tr::Ret>::Type());
            return *this;
        } else {
            return Base::Method(fn, name, std::forward<A>(a)...);
        }
    }
    template <auto Fn, class... A>
    Binder& Method(const char* name, A&&... a) {
        return Method(Fn, name, std::forward<A>(a)...);
    }
    // An interface method by name and parameter count, where the C++ interface spells it otherwise
    // (an overload set, or no C++ member at all).
    Binder& AbstractMethod(const char* name, int paramCount, ClassGetter returnType = nullptr) {
        markFirst_ = this->klass_->GetMethods().size();
        this->AddAbstractMember(name, paramCount, returnType);
        return *this;
    }
    template <class G, class S>
    Binder& Property(G getter, S setter, const char* name, uint32_t flags = MethodAttr::Public) {
        markFirst_ = this->klass_->GetMethods().size();
        return Base::Property(getter, setter, name, flags);
    }
    template <class G>
    Binder& Property(G getter, const char* name, uint32_t flags = MethodAttr::Public) {
        return Property(getter, nullptr, name, flags);
    }
    template <auto Getter, auto Setter = nullptr>
    Binder& Property(const char* name, uint32_t flags = MethodAttr::Public) {
        return Property(Getter, Setter, name, flags);
    }
    // An interface given by its class getter (a class-library interface with no C++ type here).
    Binder& InterfaceClass(ClassGetter iface) {
        this->AddInterfaceRecord(iface);
        return *this;
    }
    // Names of the parameters of the method (every arity) registered by the last Method call:
    // MORVA_METHOD(Fire, Defaults(0.5f)).Params("shots, delay").
    Binder& Params(std::string_view names) {
        SetParameterNames(this->klass_, markFirst_, names);
        return *this;
    }
    // An attribute on the class itself, wherever in Bind it is listed (Attribute<A>() applies to
    // the member listed last).
    // Numbers after the text are the attribute's further arguments: ClassAttribute<AddComponentMenu>("UI/Mask", 13).
    template <class A, class... Numbers>
    Binder& ClassAttribute(const char* text = "", Numbers... numbers) {
        static_assert((std::is_arithmetic_v<Numbers> && ...), "attribute arguments after the text are numbers");
        const double values[sizeof...(Numbers) + 1] = {double(numbers)...};
        this->AddClassAttributeRecord(&ClassOf<A>, text, values, sizeof...(Numbers));
        return *this;
    }
    // The type attributes in place of Public (Abstract is added for an abstract C++ class).
    Binder& ClassFlags(uint32_t flags) {
        if constexpr (std::is_abstract_v<T>) flags |= TypeAttr::Abstract;
        this->klass_->SetFlags(flags);
        return *this;
    }
    // A value type holding managed references: its boxes and arrays are scanned.
    Binder& HoldsReferences() {
        this->klass_->SetLayout(this->klass_->GetInstanceSize(), this->klass_->GetValueSize(), false);
        return *this;
    }

  private:
    size_t markFirst_ = 0;
};

// What an enumeration's MORVA_ENUM function receives.
template <class E>
class EnumBinder {
  public:
    explicit EnumBinder(Image* image) : image_(image) {}
    EnumBinder& Declare(const char* ns, const char* name) {
        klass_ = SetupEnum(image_, ns, name, sizeof(E), ClassOf<std::underlying_type_t<E>>());
        DeclareTypedArrays<E>(klass_);
        ClassSlot<E>::value = klass_;
        return *this;
    }
    // names: the enumerators' spelling as listed ("World, Self"), values in the same order.
    EnumBinder& Values(std::string_view names, const E* values, size_t count) {
        size_t i = 0;
        while (!names.empty() && i < count) {
            size_t comma = names.find(',');
            std::string_view one = names.substr(0, comma);
            while (!one.empty() && (one.front() == ' ' || one.front() == '\n')) one.remove_prefix(1);
            while (!one.empty() && (one.back() == ' ' || one.back() == '\n')) one.remove_suffix(1);
            klass_->AddEnumValue(std::string(one), static_cast<int64_t>(values[i++]));
            names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
        }
        return *this;
    }
    Class* GetClass() const { return klass_; }

  private:
    Image* image_;
    Class* klass_ = nullptr;
};

namespace detail {
// The type parameter count a generic name spells ("Pool`2" takes 2).
constexpr int GenericArity(std::string_view name) {
    size_t tick = name.rfind('`');
    int n = 0;
    if (tick == std::string_view::npos) return 0;
    for (size_t i = tick + 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) n = n * 10 + (name[i] - '0');
    return n;
}

template <class T>
concept HasBind = requires(Binder<T>& b) {
    T::Bind(b);
};

// A family of classes made by code (generic definitions of several arities): it registers
// kClassCount classes itself.
template <class T>
concept ClassFamily = requires(Image* image) {
    T::kClassCount;
    T::Register(image);
};

template <class T>
constexpr size_t CountOf() {
    if constexpr (ClassFamily<T>) {
        return T::kClassCount;
    } else {
        return 1;
    }
}

template <class T>
void RegisterOne(Image* image) {
    if constexpr (ClassFamily<T>) {
        T::Register(image);
    } else if constexpr (std::is_enum_v<T>) {
        EnumBinder<T> b(image);
        MorvaBindEnum(static_cast<T*>(nullptr), b);
    } else {
        static_assert(std::is_same_v<typename T::MorvaSelf, T>,
                      "a class in a class list declares itself (MORVA_CLASS, MORVA_VALUE_TYPE, ...)");
        Class* k = nullptr;
        if constexpr (T::kManagedKind == ManagedKind::Reference) {
            k = ClassBuilder<T, typename T::MorvaBase>(image, T::kManagedNamespace, T::kManagedName).GetClass();
        } else if constexpr (T::kManagedKind == ManagedKind::ValueType) {
            k = ValueTypeBuilder<T>(image, T::kManagedNamespace, T::kManagedName).GetClass();
        } else if constexpr (T::kManagedKind == ManagedKind::Interface) {
            k = InterfaceBuilder<T>(image, T::kManagedNamespace, T::kManagedName).GetClass();
        } else {
            Class* base = ClassOf<typename T::MorvaBase>();
            if (!base) FatalRegistration("base class not registered before", T::kManagedName);
            k = RegisterGenericDefinition(image, T::kManagedNamespace, T::kManagedName, GenericArity(T::kManagedName),
                                          base);
            ClassSlot<T>::value = k;
        }
        if constexpr (HasBind<T>) {
            Binder<T> b(k);
            T::Bind(b);
        }
    }
}
}  // namespace detail

// The `build` step of CloseGeneric for a generic script class with members: its Bind runs for
// each closed type.
template <class C>
void BindClosed(Class* k) {
    Binder<C> b(k);
    C::Bind(b);
}

// A module's classes in registration order (a base before its derived classes). Register adds
// them all to one image; kCount is what that image gains. An entry is a declared class, enum,
// interface or generic definition, or a family type (kClassCount, Register(Image*)) for
// classes that code makes, such as the definitions of "Action`1" to "Action`8".
template <class... T>
struct ClassList {
    static constexpr size_t kCount = (detail::CountOf<T>() + ... + 0);
    // An empty list (a folder's family before its first class) leaves the image unused.
    static void Register([[maybe_unused]] Image* image) { (detail::RegisterOne<T>(image), ...); }
};

// Several modules' lists registered into one image, in order.
template <class... Lists>
struct ClassLists {
    static constexpr size_t kCount = (Lists::kCount + ... + 0);
    static void Register(Image* image) { (Lists::Register(image), ...); }
};
}  // namespace managed
