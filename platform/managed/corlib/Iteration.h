#pragma once
// for-each over untyped enumerators (IEnumerator, iterator coroutines) with the deterministic
// disposal of the managed `foreach`: the enumerator is disposed when the loop ends, breaks or
// throws. Iterator coroutines release what their frame holds (open statements, files) at
// once instead of waiting for the finalizer.
#include <type_traits>

#include "platform/managed/Delegate.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/Exception.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace managed {
// Disposes an enumerator now: an iterator coroutine destroys its frame (its locals' destructors
// run); another class implementing System.IDisposable has its Dispose method invoked. Null and
// non-disposable enumerators are left alone. Whatever Dispose throws comes out.
void DisposeEnumerator(System::Collections::IEnumerator* e);

// An element of an untyped sequence as T: value types unboxed, references type-checked;
// InvalidCastException for an element of another class.
template <class T>
T ElementAs(System::Object* obj) {
    if constexpr (std::is_pointer_v<T>) {
        return Cast<T>(obj);
    } else {
        return Unbox<T>(obj);
    }
}

// Runs body(element) for each element of e, as T. body returns void, or bool where false breaks
// the loop. The enumerator is disposed on every way out; a Dispose failure after a throwing
// body replaces the body's exception, as a `finally` would.
template <class T, class F>
void ForEach(System::Collections::IEnumerator* e, F&& body) {
    if (e == nullptr) ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    try {
        while (e->MoveNext()) {
            if constexpr (std::is_same_v<std::invoke_result_t<F&, T>, bool>) {
                if (!body(ElementAs<T>(e->get_Current()))) break;
            } else {
                body(ElementAs<T>(e->get_Current()));
            }
        }
    } catch (...) {
        DisposeEnumerator(e);
        throw;
    }
    DisposeEnumerator(e);
}

// Makes the enumerator of a sequence (a fresh iterator coroutine each time).
class IteratorFactory : public DelegateOf<System::Collections::IEnumerator*()> {
    MORVA_CLASS("System.Runtime.CompilerServices", IteratorFactory, System::MulticastDelegate)
};

// A sequence (IEnumerable) over an iterator coroutine: every GetEnumerator starts the coroutine
// anew with the same arguments, as a compiler-made iterator method's result does.
//   Sequence* rows = MakeSequence([table] { return Rows(table); });
//   ForEach<Row*>(rows, [&](Row* r) { ... });   // disposed on break and throw
class Sequence final : public System::Object, public System::Collections::IEnumerable {
    MORVA_CLASS_NAMED("System.Runtime.CompilerServices", Sequence, "IteratorSequence", System::Object)

  public:
    explicit Sequence(IteratorFactory* factory) : factory_(factory) {}
    System::Collections::IEnumerator* GetEnumerator() override;  // NullReferenceException when the factory gives null

  private:
    IteratorFactory* factory_;
};
template <class F>
Sequence* MakeSequence(F make) {
    return New<Sequence>(NewDelegate<IteratorFactory>([make]() -> System::Collections::IEnumerator* {
        return static_cast<System::Collections::IEnumerator*>(make());
    }));
}
template <class T, class F>
void ForEach(Sequence* sequence, F&& body) {
    if (sequence == nullptr)
        ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    ForEach<T>(sequence->GetEnumerator(), body);
}

// Disposes an enumerator at the end of a scope (for hand-written loops). It swallows nothing:
// use ForEach where Dispose itself may throw.
class EnumeratorScope {
  public:
    explicit EnumeratorScope(System::Collections::IEnumerator* e) : e_(e) {}
    ~EnumeratorScope() noexcept(false) {
        if (e_ != nullptr && std::uncaught_exceptions() == uncaught_)
            DisposeEnumerator(e_);
        else if (e_ != nullptr)
            DisposeQuietly();
    }
    EnumeratorScope(const EnumeratorScope&) = delete;
    EnumeratorScope& operator=(const EnumeratorScope&) = delete;

  private:
    void DisposeQuietly() noexcept;
    System::Collections::IEnumerator* e_;
    int uncaught_ = std::uncaught_exceptions();
};
}  // namespace managed
