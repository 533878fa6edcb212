/*
 * Backs the header's templates with their non-template parts: a null-checked fetch of an untyped
 * enumerator, and the one shared definition from which each closed FixedSizeQueue class is made.
 */
#include "game/common/Collections.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"

namespace Vantor::Common {

System::Collections::IEnumerator* AotSafeExtensions::EnumeratorOf(System::Object* source) {
    // A null source and an object that is not an IEnumerable both leave the cast as null, so both
    // raise the same exception.
    auto* sequence = dynamic_cast<System::Collections::IEnumerable*>(source);
    if (sequence == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    System::Collections::IEnumerator* e = sequence->GetEnumerator();
    if (e == nullptr)
        managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
    return e;
}

}  // namespace Vantor::Common

namespace Vantor::Utils {
namespace {
managed::Class* s_fixedSizeQueueDefinition = nullptr;
}

managed::Class* FixedSizeQueueDefinition() {
    // Register must have run before a FixedSizeQueue class is first resolved; otherwise this ends
    // in the fatal error.
    if (s_fixedSizeQueueDefinition == nullptr) managed::FatalUnregisteredClass("Vantor.Utils.FixedSizeQueue`1");
    return s_fixedSizeQueueDefinition;
}

void CollectionDefinitions::Register(managed::Image* image) {
    s_fixedSizeQueueDefinition = managed::RegisterGenericDefinition(image, "Vantor.Utils", "FixedSizeQueue`1", 1);
}

}  // namespace Vantor::Utils
