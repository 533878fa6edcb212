#include "platform/managed/corlib/Iteration.h"

#include "platform/managed/CoreTypes.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/Metadata.h"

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

void EnumeratorScope::DisposeQuietly() noexcept {
    // Already unwinding: a second exception cannot leave a destructor, so it is dropped.
    try {
        DisposeEnumerator(e_);
    } catch (...) {
    }
}
}  // namespace managed
