#pragma once
// Enumeration classes: classes whose values are their own public class-wide fields, each with a
// number, a name and a default flag. The base finds a class's values once, by reflection over
// the fields the class itself declares (in declaration order), keeps them in the application
// cache and answers lookups by number or name, leniently (falling back to a default) or
// strictly (ArgumentException "Failed to parse {class}. The value was {n}" / "The name was
// {name}"). The caches are locked; All hands out a copy of the kept list.
//
//   class Suit : public Enumeration {
//   public:
//       static managed::StaticRoot<Suit> Hearts;   // registered with .StaticField<&Suit::Hearts>("Hearts")
//   };

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"

namespace System {
class String;
}

namespace Pinwale {

class IMemory;

class Enumeration : public System::Object {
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

    // A new list of TEnum's values in declaration order.
    template <class TEnum>
    static managed::List<TEnum*>* All() {
        return CopyAs<TEnum>(Values(managed::ClassOf<TEnum>()));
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
        Enumeration* found = FindByValue(managed::ClassOf<TEnum>(), value);
        return found ? static_cast<TEnum*>(found) : defaultValue;
    }
    template <class TEnum>
    static TEnum* FromValueStrictly(int32_t value) {
        return static_cast<TEnum*>(FindByValueStrictly(managed::ClassOf<TEnum>(), value));
    }
    template <class TEnum>
    static TEnum* FromName(System::String* name) {
        return FromName<TEnum>(name, Default<TEnum>());
    }
    template <class TEnum>
    static TEnum* FromName(System::String* name, TEnum* defaultValue) {
        Enumeration* found = FindByName(managed::ClassOf<TEnum>(), name);
        return found ? static_cast<TEnum*>(found) : defaultValue;
    }
    template <class TEnum>
    static TEnum* FromNameStrictly(System::String* name) {
        return static_cast<TEnum*>(FindByNameStrictly(managed::ClassOf<TEnum>(), name));
    }

    // The untyped halves of the lookups (for the class `enumClass`).
    static Enumeration* FindByValue(managed::Class* enumClass, int32_t value);
    static Enumeration* FindByValueStrictly(managed::Class* enumClass, int32_t value);
    static Enumeration* FindByName(managed::Class* enumClass, System::String* name);
    static Enumeration* FindByNameStrictly(managed::Class* enumClass, System::String* name);
    static Enumeration* DefaultOf(managed::Class* enumClass);

protected:
    static constexpr const char* EnumerationsCacheKey = "Pinwale.Enumeration.ValuesCache";
    static constexpr const char* DefaultValueCacheKey = "Pinwale.Enumeration.DefaultValueCache";

    Enumeration(int32_t value, System::String* name) : Enumeration(value, name, false) {}
    Enumeration(int32_t value, System::String* name, bool isDefault) : value_(value), name_(name), isDefault_(isDefault) {}

    // The first value flagged default; null when none is.
    template <class TEnum>
    static TEnum* Default() {
        return static_cast<TEnum*>(DefaultOf(managed::ClassOf<TEnum>()));
    }
    // The first value, in declaration order, for which `predicate` holds; else `defaultValue`.
    template <class TEnum, class Predicate>
    static TEnum* Parse(Predicate&& predicate, TEnum* defaultValue) {
        managed::List<Enumeration*>* values = Values(managed::ClassOf<TEnum>());
        for (int32_t i = 0; i < values->Count(); ++i) {
            auto* candidate = static_cast<TEnum*>((*values)[i]);
            if (predicate(candidate)) return candidate;
        }
        return defaultValue;
    }
    // The store kept in the application cache under `cacheKey`, made on first use.
    static IMemory* Cache(System::String* cacheKey);

    // The kept list of the class's values (not a copy: callers must not change it).
    static managed::List<Enumeration*>* Values(managed::Class* enumClass);

private:
    template <class TEnum>
    static managed::List<TEnum*>* CopyAs(managed::List<Enumeration*>* values) {
        auto* copy = managed::New<managed::List<TEnum*>>(values->Count());
        for (int32_t i = 0; i < values->Count(); ++i) copy->Add(static_cast<TEnum*>((*values)[i]));
        return copy;
    }

    int32_t value_ = 0;
    System::String* name_ = nullptr;
    bool isDefault_ = false;
};

void RegisterEnumerationClasses();

}  // namespace Pinwale
