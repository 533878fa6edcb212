/*
 * Disposes enumerators at a known moment and binds the sequence classes to the class library's
 * image. DisposeEnumerator does the work for ForEach and EnumeratorScope alike, and DisposeQuietly
 * wraps it for scopes left by an exception.
 */
#include "platform/managed/corlib/Iteration.h"

#include "platform/managed/Binding.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Metadata.h"

MORVA_BIND(System::Collections::IEnumerable) { MORVA_METHOD(GetEnumerator); }

namespace managed {

void DisposeEnumerator(System::Collections::IEnumerator* e) {
    if (e == nullptr) return;
    // Iterator coroutines are disposed directly; other enumerators need the interface check and
    // method lookup below.
    if (auto* it = dynamic_cast<Iterator*>(e)) {
        it->Dispose();
        return;
    }
    Class* disposable = ClassOf<System::IDisposable>();
    if (disposable == nullptr || !e->GetClass()->Implements(disposable)) return;
    const Method* m = FindMethod(e->GetClass(), "Dispose", 0);
    if (m == nullptr) return;
    System::Exception* ex = nullptr;
    // The method is resolved against the object's own class, so an override runs. Its exception
    // comes back in ex and is thrown again for the caller.
    Invoke(ResolveVirtualMethod(e, m), e, nullptr, &ex);
    if (ex != nullptr) Throw(ex);
}

System::Collections::IEnumerator* Sequence::GetEnumerator() {
    // A missing factory and a factory returning null end in the same exception.
    System::Collections::IEnumerator* e = factory_ ? factory_->Invoke() : nullptr;
    if (e == nullptr) ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return e;
}

MORVA_BIND(IteratorFactory) {
    b.ClassFlags(kSealedClass);
    MORVA_METHOD(Invoke);
}
MORVA_BIND(Sequence) {
    b.ClassFlags(kSealedClass);
    b.Interface<System::Collections::IEnumerable>();
    MORVA_METHOD(GetEnumerator, kVirtualMethod);
}

void RegisterIterationClasses() {
    ClassList<System::Collections::IEnumerable, IteratorFactory, Sequence>::Register(GetCorlibImage());
}

void EnumeratorScope::DisposeQuietly() noexcept {
    // Already unwinding: a second exception cannot leave a destructor, so it is dropped.
    try {
        DisposeEnumerator(e_);
    } catch (...) {
    }
}
}  // namespace managed
