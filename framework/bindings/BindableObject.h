#pragma once
// An observable value: every counted change of it goes to the handlers bound to it.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include "framework/bindings/EventDispatcher.h"
#include "framework/core/lang/Callables.h"
#include "platform/managed/Box.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/String.h"

namespace Pinwale {

enum class PropertyChangedEventKind : int32_t { ForceUpdate = 0, Update = 1 };
MORVA_ENUM("Pinwale", PropertyChangedEventKind, ForceUpdate, Update)

template <class T>
class PropertyChangedEventArgs : public System::EventArgs {
  public:
    PropertyChangedEventArgs() = default;
    static PropertyChangedEventArgs* Update(T oldValue, T newValue) {
        return managed::New<PropertyChangedEventArgs>(PropertyChangedEventKind::Update, oldValue, newValue);
    }
    static PropertyChangedEventArgs* ForceUpdate(T value) {
        return managed::New<PropertyChangedEventArgs>(PropertyChangedEventKind::ForceUpdate, value, value);
    }
    PropertyChangedEventKind get_Kind() const { return kind_; }
    T get_OldValue() const { return oldValue_; }
    T get_NewValue() const { return newValue_; }

    PropertyChangedEventArgs(PropertyChangedEventKind kind, T oldValue, T newValue)
        : kind_(kind), oldValue_(oldValue), newValue_(newValue) {}

  private:
    PropertyChangedEventKind kind_ = PropertyChangedEventKind::ForceUpdate;
    T oldValue_{};
    T newValue_{};
};

namespace detail {

// The change-event kind test the bindable collections share: kind is one of first or more.
template <class Kind>
bool KindIsAnyOf(Kind kind, Kind first, std::initializer_list<Kind> more) {
    if (kind == first) return true;
    for (Kind k : more) {
        if (kind == k) return true;
    }
    return false;
}
template <class T>
constexpr bool kIsManagedPointer = std::is_pointer_v<T>&& std::is_base_of_v<System::Object, std::remove_pointer_t<T>>;
[[noreturn]] void ThrowArgumentNullUnnamed();
// ArgumentException "not of type: <full name>" for the parameter `param`.
[[noreturn]] void ThrowNotOfType(managed::Class* type, const char* param);

// Whether an untyped value can stand for a T: a T, or null when T is an object type.
template <class T>
bool IsObjectOfType(System::Object* value) {
    if constexpr (kIsManagedPointer<T>) {
        return value == nullptr ||
               managed::GetObjectClass(value)->IsSubclassOf(managed::ClassOf<std::remove_pointer_t<T>>());
    } else {
        return value != nullptr && managed::GetObjectClass(value) == managed::ClassOf<T>();
    }
}

[[noreturn]] void ThrowDeprecated();
[[noreturn]] void ThrowCloneNotOfType();
System::String* EmptyString();

// The value's own equality: identity or Equals for objects, exact comparison for numbers
// (NaN equals NaN, 0 equals -0).
template <class T>
bool ValuesEqual(const T& a, const T& b) {
    if constexpr (kIsManagedPointer<T>) {
        if (a == nullptr || b == nullptr) return a == b;
        return a == b || a->Equals(b);
    } else if constexpr (std::is_floating_point_v<T>) {
        return a == b || (std::isnan(a) && std::isnan(b));
    } else {
        return a == b;
    }
}

// A clone of v when it can clone itself, else v.
template <class T>
T CloneIfCloneable(T v) {
    if constexpr (kIsManagedPointer<T>) {
        if (auto* c = dynamic_cast<System::ICloneable*>(static_cast<System::Object*>(v))) {
            System::Object* copy = c->Clone();
            if (copy == nullptr) return nullptr;
            auto* typed = dynamic_cast<std::remove_pointer_t<T>*>(copy);
            if (typed == nullptr) ThrowCloneNotOfType();
            return typed;
        }
    }
    return v;
}
// A clone of v, which must be able to clone itself (a snapshot whose first item could).
template <class T>
T CloneRequired(T v) {
    if (v == nullptr) managed::ThrowNew<System::NullReferenceException>("item");
    if (dynamic_cast<System::ICloneable*>(static_cast<System::Object*>(v)) == nullptr) ThrowCloneNotOfType();
    return CloneIfCloneable(v);
}

// Runs an edit section of a bindable collection: the edit kind is set for its duration and
// cleared however it ends, so a failing section never leaves the collection marked as editing.
template <class EditKind, class F>
bool RunEditSection(EditKind& current, EditKind type, F&& section) {
    current = type;
    try {
        bool result = section();
        current = EditKind::None;
        return result;
    } catch (...) {
        current = EditKind::None;
        throw;
    }
}
}  // namespace detail

namespace detail {
// What every bindable value is whatever its value's type, out of line (BindableObject.cpp): the
// rule, the dispatcher as its common base and the rule's check. A closed value adds its typed value,
// policy and event.
class BindableObjectCore : public System::Object {
  public:
    BindableRules get_Rule() const { return rule_; }
    void set_Rule(BindableRules rule) { rule_ = rule; }

  protected:
    BindableObjectCore(EventDispatcherCore* dispatcher, BindableRules rule) : dispatcher_(dispatcher), rule_(rule) {}
    virtual void ValidateCallStackChanging();
    bool IsDispatchable() const { return IsDispatchableUnder(rule_, dispatcher_); }

    EventDispatcherCore* dispatcher_ = nullptr;
    BindableRules rule_ = BindableRules::NotAllowCallStackChanging;
};
// A new object of the class `type` gives (a closed dispatcher, made as New<T>() makes it), out of
// line so that an observable's constructor does not expand the making per closed type.
System::Object* NewOfClass(managed::ClassGetter type);
// A new C made by its class. A closed class made by class gets no finalizer, so C must need none.
template <class C>
C* NewByClass() {
    static_assert(!managed::detail::NeedsFinalizer<C>, "made by class, so nothing to finalize");
    return static_cast<C*>(NewOfClass(&managed::ClassOf<C>));
}
}  // namespace detail

template <class T>
class BindableObject : public detail::BindableObjectCore {
  public:
    using Args = PropertyChangedEventArgs<T>;
    using Dispatcher = EventDispatcher<Args>;
    using Handler = EventHandler<Args>;
    using ChangesPolicy = Func<T, T, bool>;

    BindableObject() : BindableObject(T{}, BindableRules::NotAllowCallStackChanging) {}
    explicit BindableObject(T value) : BindableObject(value, BindableRules::NotAllowCallStackChanging) {}
    BindableObject(T value, BindableRules rule)
        : detail::BindableObjectCore(NewDispatcher(), rule), value_(value), changesPolicy_(DefaultChangesPolicy()) {}
    // Copies that as (that, true, false). An exact match, so a bindable of object values given another
    // bindable copies it rather than holding it as its value.
    explicit BindableObject(BindableObject* that) : BindableObject(that, true, false) {}
    // Copies that: its value (or the value's clone), rule and policy; with the binding, its registrations too.
    BindableObject(BindableObject* that, bool withCopyBinding, bool withCopyValue = false)
        : detail::BindableObjectCore(CopiedDispatcher(that, withCopyBinding), Checked(that)->rule_),
          value_(CopiedValue(that, withCopyValue)),
          changesPolicy_(that->changesPolicy_) {}

    // Counts a change unless both are no object or the value's own equality says they are equal.
    static ChangesPolicy* DefaultChangesPolicy() {
        return managed::NewDelegate<ChangesPolicy>(
            [](T oldValue, T newValue) { return !detail::ValuesEqual(oldValue, newValue); });
    }

    T get_Value() const { return value_; }
    void set_Value(T newValue) {
        ValidateCallStackChanging();
        T oldValue = value_;
        value_ = newValue;
        if (changesPolicy_ != nullptr && !changesPolicy_->Invoke(oldValue, newValue)) return;
        if (!IsDispatchable()) return;
        TypedDispatcher()->Dispatch(this, Args::Update(oldValue, newValue));
    }
    void SetChangesPolicy(ChangesPolicy* changesPolicy) { changesPolicy_ = changesPolicy; }
    void ForceUpdate() {
        ValidateCallStackChanging();
        if (!IsDispatchable()) return;
        TypedDispatcher()->Dispatch(this, Args::ForceUpdate(value_));
    }

    void Bind(Handler* binder) { TypedDispatcher()->AddHandler(binder, false); }
    void Bind(System::Object* target, Handler* binder) { TypedDispatcher()->AddHandler(target, binder, false); }
    void BindOnce(Handler* binder) { TypedDispatcher()->AddHandler(binder, true); }
    void BindOnce(System::Object* target, Handler* binder) { TypedDispatcher()->AddHandler(target, binder, true); }
    bool IsBinding() const { return !dispatcher_->get_HandlerIsEmpty(); }
    bool IsBinding(Handler* binder) { return dispatcher_->ContainsHandler(binder, false); }
    bool IsBindingOnce() const { return !dispatcher_->get_OnceHandlerIsEmpty(); }
    bool IsBindingOnce(Handler* binder) { return dispatcher_->ContainsHandler(binder, true); }
    void Unbind(Handler* binder) { dispatcher_->RemoveHandler(binder); }
    void UnBindAll() { dispatcher_->RemoveAllHandlers(); }

    virtual System::Object* Clone() { return Clone(true, false); }
    virtual System::Object* Clone(bool withCopyBinding) { return Clone(withCopyBinding, false); }
    virtual System::Object* Clone(bool withCopyBinding, bool withCopyValue) {
        return managed::New<BindableObject>(this, withCopyBinding, withCopyValue);
    }

    System::String* ToString() override {
        if constexpr (detail::kIsManagedPointer<T>) {
            return value_ == nullptr ? detail::EmptyString() : value_->ToString();
        } else {
            return managed::Box<T>(value_)->ToString();
        }
    }

    // Retired comparison members.
    bool Equals(System::Object*, System::Object*) { detail::ThrowDeprecated(); }
    int32_t GetHashCode(System::Object*) { detail::ThrowDeprecated(); }
    using System::Object::Equals;
    using System::Object::GetHashCode;

  private:
    Dispatcher* TypedDispatcher() const { return static_cast<Dispatcher*>(dispatcher_); }
    static Dispatcher* NewDispatcher() { return detail::NewByClass<Dispatcher>(); }
    static BindableObject* Checked(BindableObject* that) {
        if (that == nullptr) managed::ThrowNew<System::NullReferenceException>("that");
        return that;
    }
    static Dispatcher* CopiedDispatcher(BindableObject* that, bool withCopyBinding) {
        Checked(that);
        return withCopyBinding ? managed::New<Dispatcher>(that->TypedDispatcher()) : NewDispatcher();
    }
    static T CopiedValue(BindableObject* that, bool withCopyValue) {
        return withCopyValue ? detail::CloneIfCloneable(that->value_) : that->value_;
    }

    T value_{};
    ChangesPolicy* changesPolicy_ = nullptr;
};

}  // namespace Pinwale

PINWALE_BINDINGS_CLOSED_GENERIC(PropertyChangedEventArgs, PropertyChangedEventArgs)
PINWALE_BINDINGS_CLOSED_GENERIC(BindableObject, BindableObject)
