#pragma once
// Small collection helpers of the client: safe enumeration of a typed sequence through the untyped
// enumeration interface, a bounded first-in-first-out queue and an in-place shuffle.
#include <cstdint>
#include <utility>

#include "platform/managed/Generic.h"
#include "platform/managed/List.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/Random.h"

namespace managed {
class Image;
}

namespace Vantor::Common {

struct AotSafeExtensions {
    // A lazy sequence of the source's elements as T: each enumeration asks the source for its untyped
    // enumerator and checks every element is a T (InvalidCastException otherwise), and the untyped
    // enumerator is disposed when the enumeration ends, is abandoned or fails. Reset raises
    // NotSupportedException. NullReferenceException for a null source, when enumerated.
    template <class T>
    static managed::Sequence* AsSafeEnumerable(System::Collections::IEnumerable* source) {
        System::Object* owner = source != nullptr ? dynamic_cast<System::Object*>(source) : nullptr;
        return managed::MakeSequence([owner] { return Elements<T>(owner); });
    }

  private:
    static System::Collections::IEnumerator* EnumeratorOf(System::Object* source);

    template <class T>
    static managed::Enumerator Elements(System::Object* source) {
        System::Collections::IEnumerator* e = EnumeratorOf(source);
        managed::EnumeratorScope disposeAtEnd(e);
        while (e->MoveNext()) {
            System::Object* item = e->get_Current();
            (void)managed::ElementAs<T>(item);  // the cast's check
            co_yield item;
        }
    }
};

}  // namespace Vantor::Common

namespace Vantor::Utils {

// A queue that keeps only its newest `length` items.
template <class T>
class FixedSizeQueue : public System::Collections::Generic::Queue<T> {
    using Base = System::Collections::Generic::Queue<T>;

  public:
    static constexpr int32_t DefaultLength = 150;

    FixedSizeQueue() = default;
    // A length below 1 counts as 1: every caller keeps at least one item, and a queue that kept none
    // would drop each item as it arrives.
    explicit FixedSizeQueue(int32_t length) : length_(length < 1 ? 1 : length) {}

    void Enqueue(const T& item) {
        while (Base::Count() >= length_) Base::Dequeue();
        Base::Enqueue(item);
    }
    int32_t get_Length() const { return length_; }

  private:
    int32_t length_ = DefaultLength;
};

managed::Class* FixedSizeQueueDefinition();

// The generic definitions of this header, for the folder's class list.
struct CollectionDefinitions {
    static constexpr size_t kClassCount = 1;
    static void Register(managed::Image* image);
};

}  // namespace Vantor::Utils

namespace Vantor::StaticResource {

struct RandomExtensions {
    // Fisher-Yates from the last element down, drawing from the caller's generator; a list of fewer
    // than two elements leaves the generator untouched.
    template <class T>
    static void Shuffle(managed::corlib::Random& rng, managed::List<T>* list) {
        if (list == nullptr) managed::ThrowArgumentNull("list");
        const int32_t count = list->Count();
        if (count < 2) return;
        for (int32_t i = count - 1; i >= 1; --i) {
            const int32_t j = rng.Next(i + 1);
            T held = (*list)[i];
            list->set_Item(i, (*list)[j]);
            list->set_Item(j, held);
        }
    }
};

}  // namespace Vantor::StaticResource

namespace managed {
template <class T>
struct ClassResolver<Vantor::Utils::FixedSizeQueue<T>> {
    static Class* Get() {
        return CloseGeneric<Vantor::Utils::FixedSizeQueue<T>, T>(Vantor::Utils::FixedSizeQueueDefinition(), nullptr,
                                                                 ClassOf<System::Collections::Generic::Queue<T>>());
    }
};
}  // namespace managed
