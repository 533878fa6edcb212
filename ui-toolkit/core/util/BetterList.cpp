/*
 * Keeps the two open generic definitions that the header's ClassResolver specialisations close
 * over an element type, and the throws behind Slot's checks. Registration must come before the
 * first resolve, as both getters return null until then.
 */
#include "ui-toolkit/core/util/BetterList.h"

#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"

namespace liro::detail {
namespace {
managed::Class* s_listDefinition = nullptr;
managed::Class* s_compareDefinition = nullptr;
}  // namespace

managed::Class* BetterListDefinition() { return s_listDefinition; }
managed::Class* BetterListCompareFuncDefinition() { return s_compareDefinition; }

// Slot measures against capacity: with 3 items in the initial 32 slots, index 10 passes and 32
// throws.
void ThrowListIndexOutOfRange() {
    managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
}
// Raised while buffer is null: before the first Add, after Release, or after ToArray on an empty
// list.
void ThrowListWithoutArray() {
    managed::ThrowNew<System::NullReferenceException>("Object reference not set to an instance of an object");
}

void RegisterBetterListDefinitions(managed::Image* image) {
    s_listDefinition = managed::RegisterGenericDefinition(image, "", "BetterList`1", 1);
    // The base passed here matches the one BetterListCompareFunc declares.
    s_compareDefinition = managed::RegisterGenericDefinition(image, "", "BetterList`1/CompareFunc", 1,
                                                             managed::ClassOf<System::MulticastDelegate>());
}
}  // namespace liro::detail
