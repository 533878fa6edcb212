#include "framework/core/lang/ListExtensions.h"

namespace Pinwale::Extensions::detail {
void ThrowNullReference() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}
void ThrowNullSequence() {
    managed::ThrowNew<System::ArgumentNullException>("Argument cannot be null.\nParameter name: collection");
}
}  // namespace Pinwale::Extensions::detail
