#pragma once

#include <cstddef>
// Immutable tuples of one to seven items, and of seven items with a chained rest tuple, with
// structural equality, hashing, ordering and a bracketed text form.

#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "framework/core/lang/Callables.h"
#include "platform/managed/Box.h"
#include "platform/managed/Equality.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"

namespace System {
class String;
}

namespace managed {
class Image;
}

namespace Pinwale {

// Untyped comparers handed to the structural operations.
class IEqualityComparer : public System::Object {
    MORVA_INTERFACE("Pinwale", IEqualityComparer)
  public:
    using System::Object::Equals;
    using System::Object::GetHashCode;
    virtual bool Equals(System::Object* x, System::Object* y) = 0;
    virtual int32_t GetHashCode(System::Object* x) = 0;
};
class IComparer : public System::Object {
    MORVA_INTERFACE("Pinwale", IComparer)
  public:
    virtual int32_t Compare(System::Object* x, System::Object* y) = 0;
};
// The defaults: null-aware own Equals/GetHashCode, and null-first own ordering.
IEqualityComparer* DefaultEqualityComparer();
IComparer* DefaultComparer();

// Marker types of the protocols the tuples implement (their operations live on TupleBase).
class ITuple : public System::Object {
    MORVA_INTERFACE("Pinwale", ITuple)
  private:
};
class IStructuralEquatable : public System::Object {
    MORVA_INTERFACE("Pinwale", IStructuralEquatable)
  private:
};
class IStructuralComparable : public System::Object {
    MORVA_INTERFACE("Pinwale", IStructuralComparable)
  private:
};
class IComparable : public System::Object {
    MORVA_INTERFACE("Pinwale", IComparable)
  private:
};

class TupleBase : public System::Object {
  public:
    // ITuple
    virtual int32_t get_Size() = 0;
    virtual std::u16string InnerText() = 0;  // ITuple's ToString: the items without brackets
    // IStructuralEquatable, IStructuralComparable
    virtual bool StructuralEquals(System::Object* that, IEqualityComparer* comparer) = 0;
    virtual int32_t StructuralHash(IEqualityComparer* comparer) = 0;
    virtual int32_t StructuralCompare(System::Object* that, IComparer* comparer) = 0;
    // IComparable, under the default ordering.
    int32_t CompareTo(System::Object* that) { return StructuralCompare(that, DefaultComparer()); }

    bool Equals(System::Object* that) override { return StructuralEquals(that, DefaultEqualityComparer()); }
    int32_t GetHashCode() override { return StructuralHash(DefaultEqualityComparer()); }
    System::String* ToString() override;  // "(" inner text ")"
};

// The hash combiners (32-bit, wrapping).
struct TupleHash {
    static int32_t Combine(int32_t a, int32_t b) {
        return static_cast<int32_t>((static_cast<uint32_t>(a) << 5) + static_cast<uint32_t>(a)) ^ b;
    }
    static int32_t Combine(int32_t a, int32_t b, int32_t c) { return Combine(Combine(a, b), c); }
    static int32_t Combine(int32_t a, int32_t b, int32_t c, int32_t d) { return Combine(Combine(a, b), Combine(c, d)); }
    static int32_t Combine(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
        return Combine(Combine(a, b, c, d), e);
    }
    static int32_t Combine(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f) {
        return Combine(Combine(a, b, c, d), Combine(e, f));
    }
    static int32_t Combine(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g) {
        return Combine(Combine(a, b, c, d), Combine(e, f, g));
    }
    static int32_t Combine(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, int32_t g, int32_t h) {
        return Combine(Combine(a, b, c, d), Combine(e, f, g, h));
    }
};

namespace detail {
[[noreturn]] void ThrowTupleRestNotTuple();
[[noreturn]] void ThrowNullComparer();
void AppendItemText(std::u16string& out, System::Object* item);  // null: nothing
void AppendNumberText(std::u16string& out, System::Object* boxed);
int32_t CompareObjects(System::Object* a, System::Object* b);  // the default ordering

template <class T>
constexpr bool kIsObjectPointer = std::is_pointer_v<T>&& std::is_base_of_v<System::Object, std::remove_pointer_t<T>>;

template <class T>
System::Object* AsObject(const T& v) {
    if constexpr (kIsObjectPointer<T>) {
        return v;
    } else {
        return managed::Box<T>(v);
    }
}

// The default comparers' rules on typed items, without boxing.
template <class T>
struct ItemOps {
    static_assert(kIsObjectPointer<T> || std::is_arithmetic_v<T> || std::is_enum_v<T>,
                  "tuple items are managed references, numbers, flags or enumerations");
    static bool Equal(const T& a, const T& b) { return managed::EqualityTraits<T>::Equal(a, b); }
    static int32_t Hash(const T& v) {
        if constexpr (kIsObjectPointer<T>) {
            return managed::ObjectHash(v);
        } else if constexpr (std::is_same_v<T, bool>) {
            return v ? 1 : 0;
        } else if constexpr (std::is_enum_v<T> || (std::is_integral_v<T> && sizeof(T) <= 4)) {
            return static_cast<int32_t>(v);
        } else if constexpr (std::is_integral_v<T>) {
            return static_cast<int32_t>(static_cast<uint64_t>(v) ^ (static_cast<uint64_t>(v) >> 32));
        } else {
            return managed::EqualityTraits<T>::Hash(v);
        }
    }
    static int32_t Compare(const T& a, const T& b) {
        if constexpr (kIsObjectPointer<T>) {
            return CompareObjects(a, b);
        } else {
            return a < b ? -1 : (b < a ? 1 : 0);
        }
    }
    static void AppendText(std::u16string& out, const T& v) {
        if constexpr (kIsObjectPointer<T>) {
            AppendItemText(out, v);
        } else {
            AppendNumberText(out, managed::Box<T>(v));
        }
    }
};
}  // namespace detail

template <class... T>
class Tuple final : public TupleBase {
    static constexpr size_t N = sizeof...(T);
    static_assert(N >= 1 && N <= 8, "tuples hold one to eight slots");
    using Items = std::tuple<T...>;
    template <size_t I>
    using Item = std::tuple_element_t<I, Items>;
    // The eighth slot is always a tuple, compared through the comparer and hashed structurally.
    static constexpr size_t kPlain = N == 8 ? 7 : N;

  public:
    Tuple() = default;  // for creation by class only
    explicit Tuple(const T&... items) : items_(items...) {
        if constexpr (N == 8) {
            using Rest = Item<7>;
            static_assert(detail::kIsObjectPointer<Rest>, "the rest of an eight-slot tuple is a tuple");
            if (dynamic_cast<TupleBase*>(static_cast<System::Object*>(std::get<7>(items_))) == nullptr) {
                detail::ThrowTupleRestNotTuple();
            }
        }
    }

    const Item<0>& get_Item1() const { return std::get<0>(items_); }
    const auto& get_Item2() const requires(N >= 2) { return std::get<1>(items_); }
    const auto& get_Item3() const requires(N >= 3) { return std::get<2>(items_); }
    const auto& get_Item4() const requires(N >= 4) { return std::get<3>(items_); }
    const auto& get_Item5() const requires(N >= 5) { return std::get<4>(items_); }
    const auto& get_Item6() const requires(N >= 6) { return std::get<5>(items_); }
    const auto& get_Item7() const requires(N >= 7) { return std::get<6>(items_); }
    const auto& get_Rest() const requires(N == 8) { return std::get<7>(items_); }
    const Items& items() const { return items_; }

    int32_t get_Size() override {
        if constexpr (N == 8) {
            return 7 + RestTuple()->get_Size();
        } else {
            return static_cast<int32_t>(N);
        }
    }

    std::u16string InnerText() override {
        std::u16string out;
        AppendInner(out, std::make_index_sequence<kPlain>{});
        if constexpr (N == 8) {
            out += u", ";
            out += RestTuple()->InnerText();
        }
        return out;
    }

    bool StructuralEquals(System::Object* that, IEqualityComparer* comparer) override {
        auto* other = Same(that);
        if (!other) return false;
        if (!comparer) detail::ThrowNullComparer();
        if (!EqualItems(other, comparer, std::make_index_sequence<kPlain>{})) return false;
        if constexpr (N == 8) {
            return comparer->Equals(std::get<7>(items_), std::get<7>(other->items_));
        } else {
            return true;
        }
    }

    int32_t StructuralHash(IEqualityComparer* comparer) override {
        if (!comparer) detail::ThrowNullComparer();
        return HashItems(comparer, std::make_index_sequence<kPlain>{});
    }

    int32_t StructuralCompare(System::Object* that, IComparer* comparer) override {
        auto* other = Same(that);
        if (!other) return 1;
        if (!comparer) detail::ThrowNullComparer();
        int32_t r = 0;
        if (CompareItems(other, comparer, r, std::make_index_sequence<kPlain>{})) return r;
        if constexpr (N == 8) {
            return comparer->Compare(std::get<7>(items_), std::get<7>(other->items_));
        } else {
            return r;
        }
    }

  private:
    TupleBase* RestTuple() const { return static_cast<TupleBase*>(static_cast<System::Object*>(std::get<7>(items_))); }

    // A tuple of exactly this class: same arity and the same type arguments.
    Tuple* Same(System::Object* that) const {
        if (!that || that->GetClass() != GetClass()) return nullptr;
        return dynamic_cast<Tuple*>(that);
    }

    template <size_t... I>
    void AppendInner(std::u16string& out, std::index_sequence<I...>) const {
        ((out += (I == 0 ? u"" : u", "), detail::ItemOps<Item<I>>::AppendText(out, std::get<I>(items_))), ...);
    }

    template <size_t I>
    bool EqualItem(Tuple* other, IEqualityComparer* comparer) const {
        if (comparer == DefaultEqualityComparer()) {
            return detail::ItemOps<Item<I>>::Equal(std::get<I>(items_), std::get<I>(other->items_));
        }
        return comparer->Equals(detail::AsObject(std::get<I>(items_)), detail::AsObject(std::get<I>(other->items_)));
    }
    template <size_t... I>
    bool EqualItems(Tuple* other, IEqualityComparer* comparer, std::index_sequence<I...>) const {
        return (EqualItem<I>(other, comparer) && ...);  // stops at the first unequal item
    }

    template <size_t I>
    int32_t HashItem(IEqualityComparer* comparer) const {
        if (comparer == DefaultEqualityComparer()) return detail::ItemOps<Item<I>>::Hash(std::get<I>(items_));
        return comparer->GetHashCode(detail::AsObject(std::get<I>(items_)));
    }
    template <size_t... I>
    int32_t HashItems(IEqualityComparer* comparer, std::index_sequence<I...>) const {
        int32_t h[] = {HashItem<I>(comparer)...};
        if constexpr (N == 1) {
            return h[0];
        } else if constexpr (N == 8) {
            return TupleHash::Combine(h[I]..., RestTuple()->StructuralHash(comparer));
        } else {
            return TupleHash::Combine(h[I]...);
        }
    }

    template <size_t I>
    int32_t CompareItem(Tuple* other, IComparer* comparer) const {
        if (comparer == DefaultComparer()) {
            return detail::ItemOps<Item<I>>::Compare(std::get<I>(items_), std::get<I>(other->items_));
        }
        return comparer->Compare(detail::AsObject(std::get<I>(items_)), detail::AsObject(std::get<I>(other->items_)));
    }
    // True with r set at the first item that differs.
    template <size_t... I>
    bool CompareItems(Tuple* other, IComparer* comparer, int32_t& r, std::index_sequence<I...>) const {
        return (((r = CompareItem<I>(other, comparer)) != 0) || ...);
    }

    Items items_{};
};

// The comparers and "Tuple" beside the generic definitions "Tuple`1" to "Tuple`8", "Action`1" to "Action`8" and
// "Func`1" to "Func`9".
struct TupleDefinitions {
    static constexpr size_t kClassCount = 28;
    static void Register(managed::Image* image);
};

// Pinwale.Tuple's factory.
struct TupleFactory {
    template <class... T>
    static Tuple<T...>* Create(const T&... items) {
        return managed::New<Tuple<T...>>(items...);
    }
};

}  // namespace Pinwale

namespace managed {
namespace detail {
Class* TupleDefinition(size_t arity);
}
template <class... T>
struct ClassResolver<Pinwale::Tuple<T...>> {
    static Class* Get() { return CloseGeneric<Pinwale::Tuple<T...>, T...>(detail::TupleDefinition(sizeof...(T))); }
};
}  // namespace managed

namespace Pinwale::Extensions {
// Hands the tuple's items, in order, to the callable (the rest of an eight-slot tuple whole).
struct TupleExtensions {
    template <class... T, class D>
    static auto Unpack(Tuple<T...>* self, D* callable) {
        if (!self || !callable) {
            managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
        }
        return std::apply([callable](const T&... items) { return callable->Invoke(items...); }, self->items());
    }
};
}  // namespace Pinwale::Extensions
