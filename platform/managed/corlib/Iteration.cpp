#include "platform/managed/corlib/Iteration.h"

#include "platform/managed/CoreTypes.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/Registration.h"

namespace managed {

void DisposeEnumerator(System::Collections::IEnumerator* e) {
    if (e == nullptr) return;
    if (auto* it = dynamic_cast<Iterator*>(e)) {
        it->Dispose();
        return;
    }
    Class* disposable = ClassOf<System::IDisposable>();
    if (disposable == nullptr || !e->GetClass()->Implements(disposable)) return;
    const Method* m = FindMethod(e->GetClass(), "Dispose", 0);
    if (m == nullptr) return;
    System::Exception* ex = nullptr;
    Invoke(ResolveVirtualMethod(e, m), e, nullptr, &ex);
    if (ex != nullptr) Throw(ex);
}

System::Collections::IEnumerator* Sequence::GetEnumerator() {
    System::Collections::IEnumerator* e = factory_ ? factory_->Invoke() : nullptr;
    if (e == nullptr) ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return e;
}

void RegisterIterationClasses() {
    Image* corlib = GetCorlibImage();
    InterfaceBuilder<System::Collections::IEnumerable>(corlib, "System.Collections", "IEnumerable")
        .Method("GetEnumerator", 0, &ClassOf<System::Collections::IEnumerator>);
    ClassBuilder<IteratorFactory, System::MulticastDelegate>(corlib, "System.Runtime.CompilerServices",
                                                             "IteratorFactory", TypeAttr::Public | TypeAttr::Sealed)
        .Method<&IteratorFactory::Invoke>("Invoke");
    ClassBuilder<Sequence>(corlib, "System.Runtime.CompilerServices", "IteratorSequence",
                           TypeAttr::Public | TypeAttr::Sealed)
        .Interface<System::Collections::IEnumerable>()
        .Method<&Sequence::GetEnumerator>("GetEnumerator", MethodAttr::Public | MethodAttr::Virtual);
}

void EnumeratorScope::DisposeQuietly() noexcept {
    // Already unwinding: a second exception cannot leave a destructor, so it is dropped.
    try {
        DisposeEnumerator(e_);
    } catch (...) {
    }
}
}  // namespace managed
