// The bindable values' shared body (BindableObject.h), once for every value type.
#include "framework/bindings/BindableObject.h"

namespace Pinwale::detail {

void BindableObjectCore::ValidateCallStackChanging() { Pinwale::ValidateCallStackChanging(rule_, dispatcher_); }

System::Object* NewOfClass(managed::ClassGetter type) {
    managed::Class* k = type();
    if (k == nullptr) managed::FatalUnregisteredClass("Pinwale::detail::NewOfClass");
    return k->CreateInstance();
}

}  // namespace Pinwale::detail
