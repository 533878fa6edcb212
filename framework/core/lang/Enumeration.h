#pragma once

#include <cstddef>
// Enumeration classes: classes whose values are their own public class-wide fields, each with a
// number, a name and a default flag. The base finds a class's values once, by reflection over
// the fields the class itself declares (in declaration order), keeps them in the application
// cache and answers lookups by number or name, leniently (falling back to a default) or
// strictly (ArgumentException "Failed to parse {class}. The value was {n}" / "The name was
// {name}"). The caches are locked; All hands out the kept list itself, so a change a caller makes
// to it is seen by every later lookup of that class.
//
//   class Suit : public Enumeration {
//   public:
//       static managed::StaticRoot<Suit> Hearts;   // registered with .StaticField<&Suit::Hearts>("Hearts")
//   };

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Array.h"
#include "platform/managed/Equality.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Metadata.h"

namespace System {
class String;
}

namespace managed {
class Image;
}

namespace Pinwale {

class IMemory;

class Enumeration : public System::Object {
    MORVA_CLASS("Pinwale", Enumeration, System::Object)
  public:
    int32_t get_Value() const { return value_; }
    System::String* get_Name() const { return name_; }
    bool get_IsDefault() const { return isDefault_; }

    // Equal to `enumeration` or to any present member of `moreEnumerations`.
    bool IsAnyOf(Enumeration* enumeration, managed::Array<Enumeration*>* moreEnumerations = nullptr);
    // Same number and same concrete class; names are not compared.
    bool Equals(System::Object* that) override;
    int32_t GetHashCode() override { return value_; }
    System::String* ToString() override { return name_; }
    // By number, whatever the classes; 1 for null or a non-enumeration.
    virtual int32_t CompareTo(System::Object* that);
    // The number; NullReferenceException for null.
    static int32_t op_Implicit(Enumeration* enumeration);

    // The kept list of TEnum's values in declaration order: the same list on every call.
    template <class TEnum>
    static managed::List<TEnum*>* All() {
        return Values<TEnum>();
    }
    // `enumeration`, then each member of `moreEnumerations` not yet in the list.
    template <class TEnum>
    static managed::List<TEnum*>* Of(TEnum* enumeration, managed::Array<TEnum*>* moreEnumerations = nullptr) {
        auto* result = managed::New<managed::List<TEnum*>>();
        result->Add(enumeration);
        if (moreEnumerations == nullptr) return result;
        for (int32_t i = 0; i < moreEnumerations->Length(); ++i) {
            TEnum* candidate = moreEnumerations->Get()[i];
            bool present = false;
            for (int32_t j = 0; j < result->Count() && !present; ++j) {
                TEnum* held = (*result)[j];
                present = held == candidate || (held != nullptr && held->Equals(candidate));
            }
            if (!present) result->Add(candidate);
        }
        return result;
    }

    template <class TEnum>
    static TEnum* FromValue(int32_t value) {
        return FromValue<TEnum>(value, Default<TEnum>());
    }
    template <class TEnum>
    static TEnum* FromValue(int32_t value, TEnum* defaultValue) {
        TEnum* found = Find<TEnum>([value](Enumeration* e) { return e->value_ == value; });
        return found ? found : defaultValue;
    }
    template <class TEnum>
    static TEnum* FromValueStrictly(int32_t value) {
        TEnum* found = Find<TEnum>([value](Enumeration* e) { return e->value_ == value; });
        if (found == nullptr) ThrowValueNotFound(managed::ClassOf<TEnum>(), value);
        return found;
    }
    template <class TEnum>
    static TEnum* FromName(System::String* name) {
        return FromName<TEnum>(name, Default<TEnum>());
    }
    template <class TEnum>
    static TEnum* FromName(System::String* name, TEnum* defaultValue) {
        TEnum* found = Find<TEnum>([name](Enumeration* e) { return NamesEqual(e->name_, name); });
        return found ? found : defaultValue;
    }
    template <class TEnum>
    static TEnum* FromNameStrictly(System::String* name) {
        TEnum* found = Find<TEnum>([name](Enumeration* e) { return NamesEqual(e->name_, name); });
        if (found == nullptr) ThrowNameNotFound(managed::ClassOf<TEnum>(), name);
        return found;
    }

  protected:
    static constexpr const char* EnumerationsCacheKey = "Pinwale.Enumeration.ValuesCache";
    static constexpr const char* DefaultValueCacheKey = "Pinwale.Enumeration.DefaultValueCache";

    Enumeration(int32_t value, System::String* name) : Enumeration(value, name, false) {}
    Enumeration(int32_t value, System::String* name, bool isDefault)
        : value_(value), name_(name), isDefault_(isDefault) {}

    // The first value flagged default, kept once found; null when none is (looked for again then).
    template <class TEnum>
    static TEnum* Default() {
        managed::Class* enumClass = managed::ClassOf<TEnum>();
        if (Enumeration* kept = KeptDefault(enumClass)) return static_cast<TEnum*>(kept);
        TEnum* found = Find<TEnum>([](Enumeration* e) { return e->isDefault_; });
        KeepDefault(enumClass, found);
        return found;
    }
    // The first value, in declaration order, for which `predicate` holds; else `defaultValue`.
    template <class TEnum, class Predicate>
    static TEnum* Parse(Predicate&& predicate, TEnum* defaultValue) {
        TEnum* found = Find<TEnum>(predicate);
        return found ? found : defaultValue;
    }
    // The store kept in the application cache under `cacheKey`, made on first use.
    static IMemory* Cache(System::String* cacheKey);

    // The kept list of TEnum's values, made on first use and stored in the application cache; lookups
    // walk this very list, so changes made to it through All are seen by them.
    template <class TEnum>
    static managed::List<TEnum*>* Values() {
        managed::Class* enumClass = managed::ClassOf<TEnum>();
        if (System::Object* kept = KeptValues(enumClass)) return static_cast<managed::List<TEnum*>*>(kept);
        auto* values = managed::New<managed::List<TEnum*>>();
        for (Enumeration* value : DeclaredValues(enumClass)) values->Add(static_cast<TEnum*>(value));
        // Another thread may have kept its list meanwhile: every caller gets the one kept.
        return static_cast<managed::List<TEnum*>*>(KeepValues(enumClass, values));
    }
    // The first of TEnum's values for which `predicate` holds, in list order; null when none does.
    template <class TEnum, class Predicate>
    static TEnum* Find(Predicate&& predicate) {
        managed::List<TEnum*>* values = Values<TEnum>();
        for (int32_t i = 0; i < values->Count(); ++i) {
            TEnum* candidate = (*values)[i];
            if (candidate != nullptr && predicate(candidate)) return candidate;
        }
        return nullptr;
    }

  private:
    // The class's own public class-wide values, in declaration order (found by reflection).
    static std::vector<Enumeration*> DeclaredValues(managed::Class* enumClass);
    static System::Object* KeptValues(managed::Class* enumClass);
    static System::Object* KeepValues(managed::Class* enumClass, System::Object* values);
    static Enumeration* KeptDefault(managed::Class* enumClass);
    static void KeepDefault(managed::Class* enumClass, Enumeration* value);
    static bool NamesEqual(System::String* a, System::String* b);
    [[noreturn]] static void ThrowValueNotFound(managed::Class* enumClass, int32_t value);
    [[noreturn]] static void ThrowNameNotFound(managed::Class* enumClass, System::String* name);

    int32_t value_ = 0;
    System::String* name_ = nullptr;
    bool isDefault_ = false;
};

namespace detail {
managed::Class* TypedEnumerationDefinition();
[[noreturn]] void ThrowTypedValueNotFound(managed::Class* enumClass, const std::string& valueText);
[[noreturn]] void ThrowNotComparable();
[[noreturn]] void ThrowNullTypedValue();
std::string ObjectText(System::Object* value);  // empty for null
std::string NumberText(double value);
std::string NumberText(int64_t value);
std::string NumberText(uint64_t value);

template <class T>
constexpr bool kIsObject = std::is_pointer_v<T>&& std::is_base_of_v<System::Object, std::remove_pointer_t<T>>;

// The class library's hash of a value: small integers are their own hash.
template <class T>
int32_t HashOf(const T& v) {
    if constexpr (kIsObject<T>) {
        return v->GetHashCode();
    } else if constexpr ((std::is_integral_v<T> || std::is_enum_v<T>)&&sizeof(T) <= 4) {
        return static_cast<int32_t>(v);
    } else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) {
        auto bits = static_cast<uint64_t>(v);
        return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
    } else {
        return managed::EqualityTraits<T>::Hash(v);
    }
}
template <class T>
std::string TextOf(const T& v) {
    if constexpr (kIsObject<T>) {
        return ObjectText(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return NumberText(static_cast<double>(v));
    } else if constexpr (std::is_signed_v<T> || std::is_enum_v<T>) {
        return NumberText(static_cast<int64_t>(v));
    } else {
        return NumberText(static_cast<uint64_t>(v));
    }
}
}  // namespace detail

// An enumeration whose values also carry a typed value (managed name "Enumeration`1"); the base
// number of each value is the typed value's hash code.
template <class TValue>
class EnumerationOf : public Enumeration {
  public:
    // (sought value, candidate's typed value) -> match.
    using EqualityComparer = Func<TValue, TValue, bool>;

    TValue get_Value() const { return typed_; }

    bool Equals(System::Object* that) override {
        if (that == this) return true;
        if (that == nullptr || !managed::GetObjectClass(that)->IsSubclassOf(managed::ClassOf<EnumerationOf>())) {
            return false;
        }
        auto* other = static_cast<EnumerationOf*>(that);
        if (!TypedEquals(typed_, other->typed_)) return false;
        return managed::GetObjectClass(that) == managed::GetObjectClass(this);
    }
    int32_t GetHashCode() override { return detail::HashOf(typed_); }
    int32_t CompareTo(System::Object* that) override {
        if (that == this) return 0;
        if (that == nullptr || !managed::GetObjectClass(that)->IsSubclassOf(managed::ClassOf<EnumerationOf>()))
            return 1;
        const TValue& other = static_cast<EnumerationOf*>(that)->typed_;
        if constexpr (std::is_arithmetic_v<TValue> || std::is_enum_v<TValue>) {
            return typed_ < other ? -1 : (other < typed_ ? 1 : 0);
        } else if constexpr (std::is_same_v<TValue, System::String*>) {
            if (other == nullptr) return 1;
            int c = typed_->View().compare(other->View());
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        } else if constexpr (std::is_pointer_v<TValue> &&
                             std::is_base_of_v<Enumeration, std::remove_pointer_t<TValue>>) {
            return typed_->CompareTo(other);
        } else {
            detail::ThrowNotComparable();
        }
    }

    // The typed lookups of TEnum (a class derived from EnumerationOf<TValue>).
    template <class TEnum>
    static TEnum* FromValue(TValue value) {
        return FromValue<TEnum>(value, Default<TEnum>());
    }
    template <class TEnum>
    static TEnum* FromValue(TValue value, TEnum* defaultValue) {
        TEnum* found = Find<TEnum>([&](TEnum* e) { return DefaultMatch(value, e->typed_); });
        return found ? found : defaultValue;
    }
    template <class TEnum>
    static TEnum* FromValue(TValue value, TEnum* defaultValue, EqualityComparer* equalityComparer) {
        TEnum* found = Find<TEnum>([&](TEnum* e) { return equalityComparer->Invoke(value, e->typed_); });
        return found ? found : defaultValue;
    }
    template <class TEnum>
    static TEnum* FromValueStrictly(TValue value) {
        TEnum* found = Find<TEnum>([&](TEnum* e) { return DefaultMatch(value, e->typed_); });
        if (found == nullptr) detail::ThrowTypedValueNotFound(managed::ClassOf<TEnum>(), detail::TextOf(value));
        return found;
    }
    template <class TEnum>
    static TEnum* FromValueStrictly(TValue value, EqualityComparer* equalityComparer) {
        TEnum* found = Find<TEnum>([&](TEnum* e) { return equalityComparer->Invoke(value, e->typed_); });
        if (found == nullptr) detail::ThrowTypedValueNotFound(managed::ClassOf<TEnum>(), detail::TextOf(value));
        return found;
    }

  protected:
    EnumerationOf(TValue value, System::String* name) : EnumerationOf(value, name, false) {}
    EnumerationOf(TValue value, System::String* name, bool isDefault)
        : Enumeration(HashRequired(value), name, isDefault), typed_(value) {}

  private:
    static int32_t HashRequired(const TValue& value) {
        if constexpr (detail::kIsObject<TValue>) {
            if (value == nullptr) detail::ThrowNullTypedValue();
        }
        return detail::HashOf(value);
    }
    static bool TypedEquals(const TValue& a, const TValue& b) {
        if constexpr (detail::kIsObject<TValue>) {
            return a == b || (a != nullptr && a->Equals(b));
        } else {
            return managed::EqualityTraits<TValue>::Equal(a, b);
        }
    }
    // No match for an absent sought value; else the sought value's own equality.
    static bool DefaultMatch(const TValue& sought, const TValue& candidate) {
        if constexpr (detail::kIsObject<TValue>) {
            return sought != nullptr && sought->Equals(candidate);
        } else {
            return managed::EqualityTraits<TValue>::Equal(sought, candidate);
        }
    }
    TValue typed_{};
};

// The generic definition "Enumeration`1".
struct EnumerationDefinitions {
    static constexpr size_t kClassCount = 1;
    static void Register(managed::Image* image);
};

}  // namespace Pinwale

namespace managed {
template <class TValue>
struct ClassResolver<Pinwale::EnumerationOf<TValue>> {
    static Class* Get() {
        return CloseGeneric<Pinwale::EnumerationOf<TValue>, TValue>(Pinwale::detail::TypedEnumerationDefinition());
    }
};
}  // namespace managed
