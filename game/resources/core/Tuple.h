#pragma once
// The resource manager's own immutable pair and triple (Pellings.Tuple`2, Pellings.Tuple`3): items
// compared with their own Equals, hashed from 17 by 31 per item, written "Tuple(a, b)".

#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/managed/Box.h"
#include "platform/managed/Generic.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace managed {
class Image;
}

namespace Pellings {

namespace tuples {
template <class T>
constexpr bool kIsObjectPointer = std::is_pointer_v<T>&& std::is_base_of_v<System::Object, std::remove_pointer_t<T>>;

// Null items: hash 0, equal only to null; text empty.
bool ObjectItemsEqual(System::Object* a, System::Object* b);
int32_t ObjectItemHash(System::Object* item);
void AppendObjectItem(std::u16string& out, System::Object* item);
System::String* Text(const std::u16string& text);

template <class T>
struct ItemOps {
    static_assert(kIsObjectPointer<T> || std::is_trivially_copyable_v<T>,
                  "tuple items are managed references or registered value types");
    static bool Equal(const T& a, const T& b) {
        if constexpr (kIsObjectPointer<T>) {
            return ObjectItemsEqual(a, b);
        } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>) {
            return a == b;
        } else {
            return ObjectItemsEqual(managed::Box<T>(a), managed::Box<T>(b));
        }
    }
    static int32_t Hash(const T& v) {
        if constexpr (kIsObjectPointer<T>) {
            return ObjectItemHash(v);
        } else if constexpr (std::is_same_v<T, bool>) {
            return v ? 1 : 0;
        } else if constexpr (std::is_enum_v<T> || (std::is_integral_v<T> && sizeof(T) <= 4)) {
            return static_cast<int32_t>(v);
        } else {
            return ObjectItemHash(managed::Box<T>(v));
        }
    }
    static void Append(std::u16string& out, const T& v) {
        if constexpr (kIsObjectPointer<T>) {
            AppendObjectItem(out, v);
        } else {
            AppendObjectItem(out, managed::Box<T>(v));
        }
    }
};
}  // namespace tuples

// Two items (A, B) or three (A, B, C), fixed by the constructor.
template <class... T>
class Tuple final : public System::Object {
    static constexpr size_t N = sizeof...(T);
    static_assert(N == 2 || N == 3, "a pair or a triple");
    using Items = std::tuple<T...>;
    template <size_t I>
    using Item = std::tuple_element_t<I, Items>;

  public:
    Tuple() = default;  // for creation by class only
    explicit Tuple(const T&... items) : items_(items...) {}

    const Item<0>& get_A() const { return std::get<0>(items_); }
    const Item<1>& get_B() const { return std::get<1>(items_); }
    const auto& get_C() const requires(N == 3) { return std::get<2>(items_); }

    // False unless o is a tuple of exactly this constructed type; then ==.
    bool Equals(System::Object* o) override {
        if (o == nullptr || o->GetClass() != GetClass()) return false;
        return op_Equality(this, static_cast<Tuple*>(o));
    }
    int32_t GetHashCode() override {
        uint32_t h = 17;
        Hash(h, std::make_index_sequence<N>{});
        return static_cast<int32_t>(h);
    }
    // "Tuple(a, b)" / "Tuple(a, b, c)" with each item's own text.
    System::String* ToString() override {
        std::u16string out = u"Tuple(";
        Append(out, std::make_index_sequence<N>{});
        out += u")";
        return tuples::Text(out);
    }

    static bool op_Equality(Tuple* x, Tuple* y) {
        if (x == y) return true;
        if (x == nullptr || y == nullptr) return false;
        return x->EqualItems(y, std::make_index_sequence<N>{});
    }
    static bool op_Inequality(Tuple* x, Tuple* y) { return !op_Equality(x, y); }

  private:
    template <size_t... I>
    bool EqualItems(Tuple* o, std::index_sequence<I...>) const {
        return (tuples::ItemOps<Item<I>>::Equal(std::get<I>(items_), std::get<I>(o->items_)) && ...);
    }
    template <size_t... I>
    void Hash(uint32_t& h, std::index_sequence<I...>) const {
        ((h = h * 31u + static_cast<uint32_t>(tuples::ItemOps<Item<I>>::Hash(std::get<I>(items_)))), ...);
    }
    template <size_t... I>
    void Append(std::u16string& out, std::index_sequence<I...>) const {
        ((out += (I == 0 ? u"" : u", "), tuples::ItemOps<Item<I>>::Append(out, std::get<I>(items_))), ...);
    }

    Items items_{};
};

// Pellings.Tuple, the class-wide factory; its item types come from the arguments.
class TupleClass : public System::Object {
    MORVA_CLASS_NAMED("Pellings", TupleClass, "Tuple", System::Object)
  public:
    template <class A, class B>
    static Tuple<A, B>* Create(const A& a, const B& b) {
        return managed::New<Tuple<A, B>>(a, b);
    }
    template <class A, class B, class C>
    static Tuple<A, B, C>* Create(const A& a, const B& b, const C& c) {
        return managed::New<Tuple<A, B, C>>(a, b, c);
    }
};

// The factory class and the definitions "Tuple`2" and "Tuple`3".
struct TupleDefinitions {
    static constexpr size_t kClassCount = 3;
    static void Register(managed::Image* image);
};

namespace tuples {
managed::Class* Definition(size_t arity);
}  // namespace tuples

}  // namespace Pellings

template <class... T>
struct managed::ClassResolver<Pellings::Tuple<T...>> {
    static Class* Get() {
        return CloseGeneric<Pellings::Tuple<T...>, T...>(Pellings::tuples::Definition(sizeof...(T)));
    }
};
