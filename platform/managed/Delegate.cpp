#include "platform/managed/Delegate.h"

#include <vector>

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"

namespace managed {
void ThrowDelegateTypeMismatch() { ThrowNew<System::ArgumentException>("Delegates must be of the same type."); }

System::Object* InvokeMethodForDelegate(const Method* m, System::Object* target, void** args) {
    ManagedFrame frame(m);
    return m->GetInvoker()(m, target, args);
}

namespace detail {
void* AllocClosure(std::size_t size, bool pointerFree) { return AllocObjectMemory(size ? size : 1, pointerFree); }
void RegisterClosureFinalizer(void* closure, void (*fn)(void*)) { RegisterObjectFinalizer(closure, fn); }
}  // namespace detail
}  // namespace managed

namespace System {
namespace {
std::vector<Delegate*> Flatten(Delegate* d) {
    std::vector<Delegate*> out;
    if (d->invocationList_) {
        for (Delegate* x : *d->invocationList_) out.push_back(x);
    } else {
        out.push_back(d);
    }
    return out;
}

Delegate* Make(Delegate* like, const std::vector<Delegate*>& list) {
    if (list.empty()) return nullptr;
    if (list.size() == 1) return list[0];
    auto* d = static_cast<Delegate*>(like->GetClass()->CreateInstance());
    if (d == nullptr) managed::ThrowNew<ArgumentException>("delegate class cannot be instantiated");
    Delegate* last = list.back();
    d->target_ = last->target_;
    d->method_ = last->method_;
    d->closure_ = last->closure_;
    d->call_ = last->call_;
    d->identity_[0] = last->identity_[0];
    d->identity_[1] = last->identity_[1];
    auto* array = managed::Array<Delegate*>::New(static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) array->Get()[i] = list[i];
    d->invocationList_ = array;
    return d;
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
    std::vector<Delegate*> list = Flatten(a);
    for (Delegate* d : Flatten(b)) list.push_back(d);
    return Make(a, list);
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
