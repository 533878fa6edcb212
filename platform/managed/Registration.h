// Class registration: compile-checked metadata from member pointers. Include only in the units
// that register classes (one registration function per image or module, called at start-up).
//
//   managed::ClassBuilder<Enemy, MorvaEngine::MonoBehaviour>(managed::GetGameImage(), "Vantor", "Enemy")
//       .Field<&Enemy::health>("health")
//       .Field<&Enemy::target_>("target_", managed::FieldAttr::Private).Attribute<SerializeField>()
//       .Method<&Enemy::Update>("Update")
//       .Method<&Enemy::Fire>("Fire", managed::Defaults(1.0f));   // Fire(int, float = 1) gives arities 2 and 1
#pragma once

#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/managed/Array.h"
#include "platform/managed/Box.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Ref.h"
#include "platform/managed/StaticRoot.h"

namespace managed {

void AddClassToImage(Image* image, Class* klass);
// A reference class's record, made by every ClassBuilder: `*slot` is set before the base (from
// `base`, null for the root) is resolved; null functions leave the class without them.
Class* SetupReferenceClass(Image* image, const char* ns, const char* name, Class** slot, ClassGetter base,
                           uint32_t flags, uint32_t instanceSize, bool pointerFree, void (*construct)(void*),
                           void (*finalize)(void*), void (*copy)(void*, const System::Object*));
[[noreturn]] void FatalRegistration(const char* what, const char* name);
[[noreturn]] void ThrowNullSelf();
System::Object* AbstractMethodInvoker(const Method* m, System::Object* self, void** args);
System::Object* GenericDefinitionInvoker(const Method* m, System::Object* self, void** args);

namespace reg {
// One parameter as a method's registration records it: its class (resolved on query) and whether
// it is passed by reference.
struct ParamSpec {
    ClassGetter type;
    bool byRef;
};
// A method added to `klass` with parameters [0, count) of `params` (named "arg0", "arg1", ...;
// Params(...) names them later) and the identity a delegate made from it carries.
Method* AddMethodRecord(Class* klass, const char* name, uint32_t flags, const ParamSpec* params, size_t count,
                        ClassGetter returnType, MethodInvoker invoker, const void* data, uintptr_t identityFirst,
                        uintptr_t identitySecond, const void* target, size_t targetSize);

// How a default value is kept in native memory: a string default keeps its text and becomes a
// new managed string per call (a managed pointer may not live in the method's native data).
struct DefaultString {
    DefaultString(std::nullptr_t) {}
    DefaultString(const char* t) : isNull(t == nullptr), text(t ? t : "") {}
    bool isNull = true;
    std::string text;
};
System::String* MakeDefaultString(const DefaultString& d);
template <class P>
using StoredDefault = std::conditional_t<std::is_same_v<P, System::String*>, DefaultString, P>;

template <class T>
constexpr bool kIsManaged = std::is_base_of_v<System::Object, T>;
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsRef<Ptr<T>> : std::true_type {};

// How one C++ parameter type travels in the args array.
template <class A>
struct Arg {
    using V = std::remove_cvref_t<A>;
    static constexpr bool kByRef = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;
    static constexpr bool kReference = false;
    static constexpr ClassGetter Type() { return &ClassOf<V>; }
    static V& Get(void* p) { return *static_cast<V*>(p); }
};
template <>
struct Arg<bool> {
    static constexpr bool kReference = false;
    static constexpr bool kByRef = false;
    static constexpr ClassGetter Type() { return &ClassOf<bool>; }
    // Engine callers pass booleans in 32-bit slots; the first byte is the value on this target.
    static bool Get(void* p) { return *static_cast<const unsigned char*>(p) != 0; }
};
template <class T>
struct Arg<T*> {
    static constexpr bool kReference = kIsManaged<T>;
    static constexpr bool kByRef = !kIsManaged<T>;  // a pointer to a value is a ref/out parameter
    static constexpr ClassGetter Type() { return &ClassOf<std::remove_cv_t<T>>; }
    static T* Get(void* p) {
        if constexpr (kIsManaged<T>) {
            return static_cast<T*>(static_cast<System::Object*>(p));
        } else {
            return static_cast<T*>(p);
        }
    }
};
template <class T>
struct Arg<Ref<T>> {
    static constexpr bool kReference = true;
    static constexpr bool kByRef = false;
    static constexpr ClassGetter Type() { return &ClassOf<T>; }
    static Ref<T> Get(void* p) { return Ref<T>(static_cast<T*>(static_cast<System::Object*>(p))); }
};
template <class T>
struct Arg<const Ref<T>&> : Arg<Ref<T>> {};
template <class T>
struct Arg<Ptr<T>> {
    static constexpr bool kReference = true;
    static constexpr bool kByRef = false;
    static constexpr ClassGetter Type() { return &ClassOf<T>; }
    static Ptr<T> Get(void* p) { return Ptr<T>(static_cast<T*>(static_cast<System::Object*>(p))); }
};
template <class T>
struct Arg<const Ptr<T>&> : Arg<Ptr<T>> {};

// How a C++ result becomes the invoke result.
template <class R>
struct Result {
    static ClassGetter Type() { return &ClassOf<std::remove_cvref_t<R>>; }
    static System::Object* ToObject(const R& r) {
        using V = std::remove_cvref_t<R>;
        return Box(ClassOf<V>(), &r);
    }
};
template <>
struct Result<void> {
    static ClassGetter Type() { return nullptr; }
};
template <class T>
struct Result<T*> {
    static ClassGetter Type() { return &ClassOf<T>; }
    static System::Object* ToObject(T* r) {
        if constexpr (std::is_convertible_v<T*, System::Object*>) {
            return r;
        } else {
            return dynamic_cast<System::Object*>(r);  // an interface mixin: the object implementing it
        }
    }
};
template <class T>
struct Result<Ref<T>> {
    static ClassGetter Type() { return &ClassOf<T>; }
    static System::Object* ToObject(const Ref<T>& r) { return r.Get(); }
};
template <class T>
struct Result<Ptr<T>> {
    static ClassGetter Type() { return &ClassOf<T>; }
    static System::Object* ToObject(const Ptr<T>& r) { return r.Get(); }
};
template <>
struct Result<Enumerator> {
    static ClassGetter Type() { return &ClassOf<System::Collections::IEnumerator>; }
    static System::Object* ToObject(const Enumerator& e) { return e.Get(); }
};

template <class... A>
struct TypeList {};

template <class F>
struct FnTraits;
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Ret = R;
    using Cls = C;
    using Args = std::tuple<A...>;
    static constexpr bool kMember = true;
    static constexpr size_t kArity = sizeof...(A);
};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using Cls = void;
    using Args = std::tuple<A...>;
    static constexpr bool kMember = false;
    static constexpr size_t kArity = sizeof...(A);
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};

template <class T>
T* SelfAs(System::Object* self) {
    if (!self) ThrowNullSelf();
    if constexpr (kIsManaged<T>) {
        return static_cast<T*>(self);
    } else {
        return static_cast<T*>(UnboxAddress(self));  // a method of a value type runs on the boxed value
    }
}

// The form a bound function is kept in so that one invoker serves every method of a signature:
// a member of a managed class as a member of the root object (the object is its class's, so the
// call reaches the original member), a member of a plain base of a managed class as that base's
// own member, reached from the bound class (`self`: the object converts to the base with the
// compiler's own adjustment; a pointer to a member of the bound class would adjust it as a member
// call on the bound class at the base's address), a member of anything else (a value type, an
// interface mixin) as a member of the bound class, a free function as it is.
template <class F, class T>
struct Callable;
template <class T, class R, class... A>
struct Callable<R (*)(A...), T> {
    using plain = R (*)(A...);
    using type = plain;
    using self = void;
};
template <class T, class R, class... A>
struct Callable<R (*)(A...) noexcept, T> : Callable<R (*)(A...), T> {};
template <class To, class F>
concept ConvertsTo = requires(F f) {
    static_cast<To>(f);
};
template <class Root, class Own, class F>
using RootOr = std::conditional_t<ConvertsTo<Root, F>, Root, Own>;
template <class T, class R, class C, class... A>
struct Callable<R (C::*)(A...), T> {
    using plain = R (C::*)(A...);
    using type = std::conditional_t<kIsManaged<T>, RootOr<R (System::Object::*)(A...), R (C::*)(A...), R (C::*)(A...)>,
                                    R (T::*)(A...)>;
    using self =
        std::conditional_t<kIsManaged<T>,
                           std::conditional_t<ConvertsTo<R (System::Object::*)(A...), plain>, System::Object, T>, T>;
};
template <class T, class R, class C, class... A>
struct Callable<R (C::*)(A...) noexcept, T> : Callable<R (C::*)(A...), T> {};
template <class T, class R, class C, class... A>
struct Callable<R (C::*)(A...) const, T> {
    using plain = R (C::*)(A...) const;
    using type =
        std::conditional_t<kIsManaged<T>,
                           RootOr<R (System::Object::*)(A...) const, R (C::*)(A...) const, R (C::*)(A...) const>,
                           R (T::*)(A...) const>;
    using self = std::conditional_t<
        kIsManaged<T>, std::conditional_t<ConvertsTo<R (System::Object::*)(A...) const, plain>, System::Object, T>, T>;
};
template <class T, class R, class C, class... A>
struct Callable<R (C::*)(A...) const noexcept, T> : Callable<R (C::*)(A...) const, T> {};

template <class S, class Self, size_t... I>
System::Object* CallWith(S fn, System::Object* self, void** args, std::index_sequence<I...>) {
    using Tr = FnTraits<S>;
    using R = typename Tr::Ret;
    using Tuple = typename Tr::Args;
    auto call = [&]() -> R {
        if constexpr (Tr::kMember) {
            typename Tr::Cls* object = SelfAs<Self>(self);
            return (object->*fn)(Arg<std::tuple_element_t<I, Tuple>>::Get(args[I])...);
        } else {
            (void)self;
            return fn(Arg<std::tuple_element_t<I, Tuple>>::Get(args[I])...);
        }
    };
    if constexpr (std::is_void_v<R>) {
        call();
        return nullptr;
    } else {
        return Result<R>::ToObject(call());
    }
}

// One invoker per stored signature (and, for a plain base's member, per bound class): the function
// comes from the method's record.
template <class S, class Self = typename FnTraits<S>::Cls>
System::Object* Invoker(const Method* m, System::Object* self, void** args) {
    S fn;
    std::memcpy(static_cast<void*>(&fn), m->GetTarget(), sizeof(S));
    return CallWith<S, Self>(fn, self, args, std::make_index_sequence<FnTraits<S>::kArity>{});
}

// The shorter arities of a method with default values: the missing trailing arguments come
// from the stored defaults (values by address, references as they are).
template <class P, class V>
void* DefaultSlot(V& v) {
    if constexpr (std::is_same_v<V, DefaultString>) {
        return MakeDefaultString(v);
    } else if constexpr (Arg<P>::kReference) {
        return static_cast<System::Object*>(v);
    } else {
        return &v;
    }
}
// The last parameters' types from Off on, and their values taken from Skip on in a source tuple.
template <size_t Off, class Tuple, class Seq>
struct TailTuple;
template <size_t Off, class Tuple, size_t... K>
struct TailTuple<Off, Tuple, std::index_sequence<K...>> {
    using type = std::tuple<StoredDefault<std::remove_cvref_t<std::tuple_element_t<Off + K, Tuple>>>...>;
    template <size_t Skip, class Src>
    static type Make(const Src& src) {
        return type(std::tuple_element_t<K, type>(std::get<Skip + K>(src))...);
    }
};

template <class S, class Self, class Defaults, size_t Given>
System::Object* DefaultsInvoker(const Method* m, System::Object* self, void** args) {
    using Tr = FnTraits<S>;
    constexpr size_t N = Tr::kArity;
    constexpr size_t D = std::tuple_size_v<Defaults>;
    void* full[N];
    for (size_t i = 0; i < Given; ++i) full[i] = args[i];
    auto* defaults = static_cast<Defaults*>(const_cast<void*>(m->GetInvokerData()));
    [&]<size_t... J>(std::index_sequence<J...>) {
        ((full[N - D + J] = DefaultSlot<std::tuple_element_t<N - D + J, typename Tr::Args>>(std::get<J>(*defaults))),
         ...);
    }
    (std::make_index_sequence<N - Given>{});
    return Invoker<S, Self>(m, self, full);
}

// A signature's parameters as data: one table per signature, which every method of that signature
// hands to the registration (no code per method).
template <class Tuple>
struct ParamTable;
template <class... A>
struct ParamTable<std::tuple<A...>> {
    static constexpr ParamSpec kSpecs[sizeof...(A) + 1] = {ParamSpec{Arg<A>::Type(), Arg<A>::kByRef}...,
                                                           ParamSpec{nullptr, false}};
};

template <class T>
void Construct(void* mem) {
    if constexpr (detail::kConstructible<T, NoConstructor>) {
        ::new (mem) T(NoConstructor{});
    } else {
        ::new (mem) T();
    }
}
template <class T>
void CopyConstruct(void* mem, const System::Object* from) {
    ::new (mem) T(*static_cast<const T*>(from));
}
}  // namespace reg

// Default values of a method's trailing parameters; each shorter arity is registered. Values of
// reference parameters are null, except strings, which may be given as text.
template <class... V>
struct DefaultValues {
    std::tuple<V...> values;
};
template <class... V>
DefaultValues<std::decay_t<V>...> Defaults(V&&... v) {
    return {std::tuple<std::decay_t<V>...>(std::forward<V>(v)...)};
}

namespace reg {
// A bound function as the registration takes it: its signature's parameter table and result
// class, the invoker that calls it, and the function's bytes in the form the invoker keeps and as
// given (a delegate made from the same function carries the latter as its identity).
struct MethodSpec {
    const ParamSpec* params;
    size_t count;
    ClassGetter returnType;
    MethodInvoker invoker;
    const void* data;
    bool isStatic;
    uintptr_t identity[2];
    alignas(uintptr_t) unsigned char target[2 * sizeof(uintptr_t)];
    size_t targetSize;
};

// The state of a builder and the work each member does, out of line and shared by every class:
// a bound member costs its class's Bind the constants of its spec and one call.
class BuilderCore {
  public:
    Class* GetClass() const { return klass_; }

  protected:
    enum class LastKind { Class, Field, Method };
    void AddFieldRecord(const char* name, uint32_t flags, ClassGetter type, int32_t offset, void* address);
    void AddMethodFrom(const char* name, uint32_t flags, const MethodSpec& spec);
    // The "get_Name" and "set_Name" methods and the property record; no setter when null.
    void AddPropertyFrom(const char* name, uint32_t flags, const MethodSpec& getter, const MethodSpec* setter);
    void AddAbstractMember(const char* name, int paramCount, ClassGetter returnType);
    void AddGenericMethodDefinition(const char* name, int paramCount, uint32_t flags);
    // On the last field or method registered, else on the class.
    void AddAttributeRecord(ClassGetter type, const char* text);
    void AddClassAttributeRecord(ClassGetter type, const char* text, const double* numbers, size_t count);
    void AddInterfaceRecord(ClassGetter iface);

    Class* klass_ = nullptr;
    LastKind last_ = LastKind::Class;
    managed::Field* lastField_ = nullptr;
    managed::Method* lastMethod_ = nullptr;
};

// The spec of a function bound to class T, arguments [0, count) taken from the caller.
template <class T, class F>
MethodSpec SpecOf(F fn, size_t count, MethodInvoker invoker, const void* data) {
    using Tr = FnTraits<F>;
    static_assert(Tr::kArity <= kMaxInvokeArguments, "managed methods take at most 10 arguments");
    if constexpr (Tr::kMember) static_assert(std::is_base_of_v<typename Tr::Cls, T>, "member of another class");
    using Kept = Callable<F, T>;
    auto target = static_cast<typename Kept::type>(static_cast<typename Kept::plain>(fn));
    MethodSpec spec{ParamTable<typename Tr::Args>::kSpecs,
                    count,
                    Result<typename Tr::Ret>::Type(),
                    invoker,
                    data,
                    !Tr::kMember,
                    {0, 0},
                    {},
                    sizeof(target)};
    static_assert(sizeof(fn) <= sizeof(spec.identity) && sizeof(target) <= sizeof(spec.target));
    std::memcpy(static_cast<void*>(spec.identity), static_cast<const void*>(&fn), sizeof(fn));
    std::memcpy(static_cast<void*>(spec.target), static_cast<const void*>(&target), sizeof(target));
    return spec;
}
template <class T, class F>
MethodSpec SpecOf(F fn) {
    using Kept = Callable<F, T>;
    return SpecOf<T>(fn, FnTraits<F>::kArity, &Invoker<typename Kept::type, typename Kept::self>, nullptr);
}
}  // namespace reg

// Members common to classes and value types.
template <class Self, class T>
class MemberBuilder : public reg::BuilderCore {
  public:
    // A field, by its member pointer: MORVA_FIELD(health) passes &Enemy::health. One instance per
    // field type serves every field of it.
    template <class M, class C>
    Self& Field(M C::*member, const char* name, uint32_t flags = FieldAttr::Public) {
        int32_t offset = MemberOffset(static_cast<M T::*>(member));
        if constexpr (!reg::kIsManaged<T>) offset += static_cast<int32_t>(kObjectHeaderSize);
        AddFieldRecord(name, flags & ~FieldAttr::Static, reg::Arg<std::remove_cv_t<M>>::Type(), offset, nullptr);
        return self();
    }
    // A static field: a plain static value or a StaticRoot<U>.
    template <class S>
    Self& StaticField(S* address, const char* name, uint32_t flags = FieldAttr::Public) {
        using V = std::remove_cv_t<S>;
        if constexpr (std::is_base_of_v<StaticRootBase, V>) {
            AddFieldRecord(name, flags | FieldAttr::Static, &ClassOf<std::remove_pointer_t<decltype(address->Get())>>,
                           -1, address->Slot());
        } else {
            AddFieldRecord(name, flags | FieldAttr::Static, reg::Arg<V>::Type(), -1,
                           const_cast<void*>(static_cast<const void*>(address)));
        }
        return self();
    }
    // A method (member function: instance; free function: static). At most 10 parameters.
    template <class F>
    Self& Method(F fn, const char* name, uint32_t flags = MethodAttr::Public) {
        AddMethodFrom(name, flags, reg::SpecOf<T>(fn));
        return self();
    }
    template <class F, class... V>
    Self& Method(F fn, const char* name, DefaultValues<V...> defaults, uint32_t flags = MethodAttr::Public) {
        constexpr size_t N = reg::FnTraits<F>::kArity;
        static_assert(sizeof...(V) <= N, "more default values than parameters");
        Method(fn, name, flags);
        AddShorter<N - sizeof...(V)>(fn, name, flags, defaults, std::make_index_sequence<sizeof...(V)>{});
        return self();
    }
    // The same with the member as a template argument (the builder's older spelling).
    template <auto Member>
    Self& Field(const char* name, uint32_t flags = FieldAttr::Public) {
        return Field(Member, name, flags);
    }
    template <auto* Address>
    Self& StaticField(const char* name, uint32_t flags = FieldAttr::Public) {
        return StaticField(Address, name, flags);
    }
    template <auto Fn, class... A>
    Self& Method(const char* name, A&&... a) {
        return self().Method(Fn, name, std::forward<A>(a)...);
    }
    // A generic method definition (metadata only; invoking it raises InvalidOperationException).
    Self& GenericMethodDefinition(const char* name, int paramCount, uint32_t flags = MethodAttr::Public) {
        AddGenericMethodDefinition(name, paramCount, flags);
        return self();
    }
    // A property: "get_Name" and "set_Name" methods plus the property record.
    template <class G, class S>
    Self& Property(G getter, S setter, const char* name, uint32_t flags = MethodAttr::Public) {
        if constexpr (std::is_same_v<S, std::nullptr_t>) {
            AddPropertyFrom(name, flags, reg::SpecOf<T>(getter), nullptr);
        } else {
            reg::MethodSpec set = reg::SpecOf<T>(setter);
            AddPropertyFrom(name, flags, reg::SpecOf<T>(getter), &set);
        }
        return self();
    }
    template <class G>
    Self& Property(G getter, const char* name, uint32_t flags = MethodAttr::Public) {
        return Property(getter, nullptr, name, flags);
    }
    template <auto Getter, auto Setter = nullptr>
    Self& Property(const char* name, uint32_t flags = MethodAttr::Public) {
        return self().Property(Getter, Setter, name, flags);
    }
    // An attribute on the last field or method registered, else on the class.
    template <class A>
    Self& Attribute(const char* text = "") {
        AddAttributeRecord(&ClassOf<A>, text);
        return self();
    }
    template <class I>
    Self& Interface() {
        AddInterfaceRecord(&ClassOf<I>);
        return self();
    }

  protected:
    Self& self() { return static_cast<Self&>(*this); }
    template <size_t First, class F, class... V, size_t... J>
    void AddShorter(F fn, const char* name, uint32_t flags, DefaultValues<V...>& d, std::index_sequence<J...>) {
        // Arity First + k keeps the last (D - k) defaults.
        (AddArity<First + J, First>(fn, name, flags, d), ...);
    }
    template <size_t Given, size_t First, class F, class... V>
    void AddArity(F fn, const char* name, uint32_t flags, DefaultValues<V...>& d) {
        using Args = typename reg::FnTraits<F>::Args;
        constexpr size_t N = std::tuple_size_v<Args>;
        using Tail = reg::TailTuple<Given, Args, std::make_index_sequence<N - Given>>;
        using Values = typename Tail::type;
        using Kept = reg::Callable<F, T>;
        auto* values = new Values(Tail::template Make<Given - First>(d.values));
        AddMethodFrom(
            name, flags,
            reg::SpecOf<T>(fn, Given, &reg::DefaultsInvoker<typename Kept::type, typename Kept::self, Values, Given>,
                           values));
        lastMethod_->SetShorterArity(true);
    }
};

// A managed reference class T whose managed base is Base (a registered C++ base of T).
template <class T, class Base = System::Object>
class ClassBuilder : public MemberBuilder<ClassBuilder<T, Base>, T> {
    static_assert(std::is_base_of_v<System::Object, T>, "managed classes derive from System::Object");
    static_assert(std::is_base_of_v<Base, T>, "the managed base must be a C++ base");

  public:
    ClassBuilder(Image* image, const char* ns, const char* name, uint32_t flags = TypeAttr::Public) {
        if constexpr (__is_abstract(T)) flags |= TypeAttr::Abstract;
        void (*construct)(void*) = nullptr;
        void (*finalize)(void*) = nullptr;
        void (*copy)(void*, const System::Object*) = nullptr;
        if constexpr (!__is_abstract(T) && (detail::kConstructible<T> || detail::kConstructible<T, NoConstructor>)) {
            construct = &reg::Construct<T>;
            if constexpr (detail::NeedsFinalizer<T>) finalize = &detail::FinalizeThunk<T>;
        }
        if constexpr (!__is_abstract(T) && detail::kConstructible<T, const T&>) copy = &reg::CopyConstruct<T>;
        ClassGetter base = nullptr;
        if constexpr (!std::is_same_v<T, System::Object>) base = &ClassOf<Base>;
        this->klass_ = SetupReferenceClass(image, ns, name, &ClassSlot<T>::value, base, flags, sizeof(T),
                                           detail::IsPointerFree<T>(), construct, finalize, copy);
        DeclareTypedArrays<T*>(this->klass_);
    }
    // This class is a closed type of a generic definition ("Pool`1" with Enemy).
    ClassBuilder& GenericInstanceOf(Class* definition, std::vector<Class*> args) {
        this->klass_->SetGeneric(definition, std::move(args));
        return *this;
    }
};

// A value type (struct): plain C++ data, boxed when it travels as an object.
template <class V>
class ValueTypeBuilder : public MemberBuilder<ValueTypeBuilder<V>, V> {
    static_assert(std::is_trivially_copyable_v<V>, "value types are plain data");

  public:
    // pointerFree: false when the struct holds managed references (its boxes and arrays are scanned).
    ValueTypeBuilder(Image* image, const char* ns, const char* name, bool pointerFree = true,
                     TypeCode code = TypeCode::ValueType);
};

// More members on a value type registered elsewhere (members defined in another unit).
template <class V>
class ExtendValueType : public MemberBuilder<ExtendValueType<V>, V> {
  public:
    explicit ExtendValueType(Class* k) { this->klass_ = k; }
};

void SetupValueType(Class* k, uint32_t size, bool pointerFree, TypeCode code);
Class* GetValueTypeBase();
Class* GetEnumBaseClass();
template <class V>
ValueTypeBuilder<V>::ValueTypeBuilder(Image* image, const char* ns, const char* name, bool pointerFree, TypeCode code) {
    this->klass_ = new Class(image, ns, name, ClassKind::ValueType, GetValueTypeBase());
    SetupValueType(this->klass_, sizeof(V), pointerFree, code);
    DeclareTypedArrays<V>(this->klass_);
    ClassSlot<V>::value = this->klass_;
    AddClassToImage(image, this->klass_);
}

// An enumeration; its values box as the enumeration and read as the underlying type.
template <class E>
class EnumBuilder {
    static_assert(std::is_enum_v<E>);

  public:
    EnumBuilder(Image* image, const char* ns, const char* name);
    EnumBuilder& Value(const char* name, E value) {
        klass_->AddEnumValue(name, static_cast<int64_t>(value));
        return *this;
    }
    template <class A>
    EnumBuilder& Attribute(const char* text = "") {
        klass_->AddAttribute(AttributeData{&ClassOf<A>, text});
        return *this;
    }
    Class* GetClass() const { return klass_; }

  private:
    Class* klass_;
};
Class* SetupEnum(Image* image, const char* ns, const char* name, uint32_t size, Class* underlying);
template <class E>
EnumBuilder<E>::EnumBuilder(Image* image, const char* ns, const char* name) {
    klass_ = SetupEnum(image, ns, name, sizeof(E), ClassOf<std::underlying_type_t<E>>());
    DeclareTypedArrays<E>(klass_);
    ClassSlot<E>::value = klass_;
}

// An interface. Its methods are abstract: invoking one runs the implementation that the
// target's class (or a base) declares under the same name and parameter count.
template <class I>
class InterfaceBuilder {
  public:
    InterfaceBuilder(Image* image, const char* ns, const char* name);
    InterfaceBuilder& Method(const char* name, int paramCount, ClassGetter returnType = nullptr);
    Class* GetClass() const { return klass_; }

  private:
    Class* klass_;
};
Class* SetupInterface(Image* image, const char* ns, const char* name);
void AddAbstractMethod(Class* k, const char* name, int paramCount, ClassGetter returnType);
template <class I>
InterfaceBuilder<I>::InterfaceBuilder(Image* image, const char* ns, const char* name) {
    klass_ = SetupInterface(image, ns, name);
    ClassSlot<I>::value = klass_;
}
template <class I>
InterfaceBuilder<I>& InterfaceBuilder<I>::Method(const char* name, int paramCount, ClassGetter returnType) {
    AddAbstractMethod(klass_, name, paramCount, returnType);
    return *this;
}

// A generic type definition ("List`1"): the class that name lookups find; closed types name it
// as their definition.
Class* RegisterGenericDefinition(Image* image, const char* ns, const char* name, int arity);
Class* RegisterGenericDefinition(Image* image, const char* ns, const char* name, int arity, Class* parent);
}  // namespace managed
