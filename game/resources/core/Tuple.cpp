/*
 * Holds the non-template half of the tuples: the null-aware helpers behind ItemOps and the generic
 * definitions that ClassResolver closes over the item types. TupleDefinitions::Register has to run
 * before a tuple's class is first resolved.
 */
#include "game/resources/core/Tuple.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Equality.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"

namespace Pellings {
namespace {
// Indexed by arity; slots 0 and 1 stay null.
managed::Class* g_tupleDefinitions[4] = {};
}

namespace tuples {
bool ObjectItemsEqual(System::Object* a, System::Object* b) {
    if (a == nullptr) return b == nullptr;
    return a->Equals(b);
}
int32_t ObjectItemHash(System::Object* item) { return item != nullptr ? item->GetHashCode() : 0; }
void AppendObjectItem(std::u16string& out, System::Object* item) {
    if (item == nullptr) return;
    // An item whose ToString returns null adds nothing, like a null item.
    if (System::String* text = item->ToString()) out += text->View();
}
System::String* Text(const std::u16string& text) { return System::String::NewUtf16(text); }
managed::Class* Definition(size_t arity) { return arity < 4 ? g_tupleDefinitions[arity] : nullptr; }
}  // namespace tuples

MORVA_BIND(TupleClass) {
    using namespace managed;
    // Abstract and sealed together are how .NET metadata marks a static class.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
}

void TupleDefinitions::Register(managed::Image* image) {
    managed::ClassList<TupleClass>::Register(image);
    g_tupleDefinitions[2] = managed::RegisterGenericDefinition(image, "Pellings", "Tuple`2", 2);
    g_tupleDefinitions[3] = managed::RegisterGenericDefinition(image, "Pellings", "Tuple`3", 3);
}
}  // namespace Pellings
