#include "platform/managed/Delegate.h"

#include <cstdint>
#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/FrameStack.h"
#include "platform/managed/Metadata.h"

namespace managed {
void ThrowDelegateTypeMismatch() { ThrowNew<System::ArgumentException>("Delegates must be of the same type."); }

System::Object* InvokeMethodForDelegate(const Method* m, System::Object* target, void** args) {
    frames::ScopedFrame frame(m);
    return m->GetInvoker()(m, target, args);
}

namespace detail {
void* AllocClosure(std::size_t size, bool pointerFree) { return AllocObjectMemory(size ? size : 1, pointerFree); }
void RegisterClosureFinalizer(void* closure, void (*fn)(void*)) { RegisterObjectFinalizer(closure, fn); }
}  // namespace detail
}  // namespace managed

namespace System {
namespace {
// A delegate's entries: its invocation list's used part, or the delegate itself.
struct Entries {
    Delegate* const* data;
    int32_t count;
};
Entries EntriesOf(Delegate* const& d) {
    if (d->invocationList_ != nullptr) return {d->invocationList_->Get(), d->invocationCount_};
    return {&d, 1};
}

std::vector<Delegate*> Flatten(Delegate* d) {
    Entries e = EntriesOf(d);
    return std::vector<Delegate*>(e.data, e.data + e.count);
}

// A combined delegate over the first count slots of list; it calls as its last entry does when
// invoked as a single delegate.
Delegate* MakeOver(Delegate* like, managed::Array<Delegate*>* list, int32_t count) {
    auto* d = static_cast<Delegate*>(like->GetClass()->CreateInstance());
    if (d == nullptr) managed::ThrowNew<ArgumentException>("delegate class cannot be instantiated");
    Delegate* last = list->Get()[count - 1];
    d->target_ = last->target_;
    d->method_ = last->method_;
    d->closure_ = last->closure_;
    d->call_ = last->call_;
    d->identity_[0] = last->identity_[0];
    d->identity_[1] = last->identity_[1];
    d->invocationList_ = list;
    d->invocationCount_ = count;
    return d;
}

Delegate* Make(Delegate* like, const std::vector<Delegate*>& list) {
    if (list.empty()) return nullptr;
    if (list.size() == 1) return list[0];
    auto* array = managed::Array<Delegate*>::New(static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) array->Get()[i] = list[i];
    return MakeOver(like, array, static_cast<int32_t>(list.size()));
}

// Takes the slot after a delegate's entries for an extension of that delegate. Slots past every
// published delegate's entries are null, and only the first taker of one may write it and those
// after it, so delegates sharing an array never see each other's extensions.
bool ClaimSlot(Delegate*& slot, Delegate* value) {
    Delegate* expected = nullptr;
    return __atomic_compare_exchange_n(&slot, &expected, value, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE);
}
}  // namespace

void Delegate::CopyFrom(const Delegate* d) {
    target_ = d->target_;
    method_ = d->method_;
    closure_ = d->closure_;
    call_ = d->call_;
    identity_[0] = d->identity_[0];
    identity_[1] = d->identity_[1];
    invocationList_ = d->invocationList_;
    invocationCount_ = d->invocationCount_;
}

bool Delegate::SameTargetAndMethod(const Delegate* o) const {
    return o != nullptr && target_ == o->target_ && identity_[0] == o->identity_[0] &&
           identity_[1] == o->identity_[1] && call_ == o->call_;
}

bool Delegate::Equals(Object* other) {
    if (other == this) return true;
    if (other == nullptr || other->GetClass() != GetClass()) return false;
    auto* o = static_cast<Delegate*>(other);
    std::vector<Delegate*> a = Flatten(this), b = Flatten(o);
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i]->SameTargetAndMethod(b[i])) return false;
    }
    return true;
}

int32_t Delegate::GetHashCode() {
    uintptr_t h = identity_[0] ^ (identity_[1] * 31) ^ reinterpret_cast<uintptr_t>(target_);
    return static_cast<int32_t>(h ^ (h >> 32));
}

managed::Array<Delegate*>* Delegate::GetInvocationList() {
    std::vector<Delegate*> list = Flatten(this);
    auto* array = managed::Array<Delegate*>::New(static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) array->Get()[i] = list[i];
    return array;
}

Delegate* Delegate::Combine(Delegate* a, Delegate* b) {
    if (a == nullptr) return b;
    if (b == nullptr) return a;
    if (a->GetClass() != b->GetClass()) managed::ThrowDelegateTypeMismatch();
    const Entries first = EntriesOf(a);
    const Entries second = EntriesOf(b);
    const int64_t total = int64_t(first.count) + second.count;
    if (total > INT32_MAX / 2) managed::ThrowNew<OutOfMemoryException>("invocation list too long");
    // Joining onto a combined delegate whose array has room after its entries writes in place: a
    // list built up one handler at a time then costs amortised constant time per join instead of a
    // copy of everything joined so far.
    if (managed::Array<Delegate*>* list = a->invocationList_) {
        Delegate** slots = list->Get();
        if (total <= list->Length() && ClaimSlot(slots[first.count], second.data[0])) {
            for (int32_t i = 1; i < second.count; ++i) slots[first.count + i] = second.data[i];
            return MakeOver(a, list, static_cast<int32_t>(total));
        }
    }
    // A first join gets an array of its size; joins onto a combined delegate leave room for as many again.
    const int32_t capacity = static_cast<int32_t>(a->invocationList_ != nullptr ? total * 2 : total);
    auto* array = managed::Array<Delegate*>::New(capacity);
    Delegate** slots = array->Get();
    for (int32_t i = 0; i < first.count; ++i) slots[i] = first.data[i];
    for (int32_t i = 0; i < second.count; ++i) slots[first.count + i] = second.data[i];
    return MakeOver(a, array, static_cast<int32_t>(total));
}

Delegate* Delegate::Remove(Delegate* source, Delegate* value) {
    if (source == nullptr) return nullptr;
    if (value == nullptr) return source;
    if (source->GetClass() != value->GetClass()) managed::ThrowDelegateTypeMismatch();
    std::vector<Delegate*> s = Flatten(source), v = Flatten(value);
    if (v.size() > s.size()) return source;
    for (size_t start = s.size() - v.size() + 1; start-- > 0;) {
        bool match = true;
        for (size_t i = 0; i < v.size() && match; ++i) match = s[start + i]->SameTargetAndMethod(v[i]);
        if (match) {
            s.erase(s.begin() + static_cast<std::ptrdiff_t>(start),
                    s.begin() + static_cast<std::ptrdiff_t>(start + v.size()));
            return Make(source, s);
        }
    }
    return source;
}

Delegate* Delegate::RemoveAll(Delegate* source, Delegate* value) {
    for (;;) {
        Delegate* next = Remove(source, value);
        if (next == source) return source;
        source = next;
    }
}
}  // namespace System
