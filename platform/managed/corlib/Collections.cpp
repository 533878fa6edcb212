// Class registration and the shared failures of the collections.
#include "platform/managed/corlib/Collections.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CharInfo.h"

namespace System::Collections {
MORVA_BIND(Hashtable) {
    MORVA_METHOD(get_Item);
    MORVA_METHOD(set_Item);
    MORVA_METHOD(Add);
    MORVA_METHOD(ContainsKey);
    MORVA_METHOD(Remove);
    MORVA_METHOD(Clear);
    MORVA_GETTER(Count);
}
}  // namespace System::Collections

namespace managed {
namespace {
Class* g_queueDefinition = nullptr;
Class* g_stackDefinition = nullptr;
Class* g_hashSetDefinition = nullptr;
}  // namespace

Class* GetQueueDefinition() { return g_queueDefinition; }
Class* GetStackDefinition() { return g_stackDefinition; }
Class* GetHashSetDefinition() { return g_hashSetDefinition; }

void ThrowCollectionModified() {
    ThrowNew<System::InvalidOperationException>("Collection was modified; enumeration operation may not execute.");
}
void ThrowEmptyCollection(const char* message) { ThrowNew<System::InvalidOperationException>("%s", message); }
void ThrowNullableWithoutValue() { ThrowNew<System::InvalidOperationException>("Nullable object must have a value."); }

int32_t CompareStringsOrdinal(System::String* a, System::String* b) {
    if (a == b) return 0;
    if (a == nullptr) return -1;
    if (b == nullptr) return 1;
    return corlib::CharInfo::CompareOrdinal(a->View(), b->View());
}

void RegisterIterationClasses();
void RegisterNonGenericCollectionClasses();
namespace corlib {
void RegisterStringBuilder();

// The collections, StringBuilder and the types their registration needs.
void RegisterCollectionClasses() {
    Image* corlib = GetCorlibImage();
    g_queueDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "Queue`1", 1);
    g_stackDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "Stack`1", 1);
    g_hashSetDefinition = RegisterGenericDefinition(corlib, "System.Collections.Generic", "HashSet`1", 1);
    ClassList<System::Collections::Hashtable>::Register(corlib);
    RegisterStringBuilder();
    RegisterIterationClasses();
    RegisterNonGenericCollectionClasses();
}
}  // namespace corlib
}  // namespace managed
