#include "platform/managed/corlib/NonGenericCollections.h"

#include <cstring>

#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"

namespace managed {
namespace {
Class* g_listEnumerator = nullptr;
Class* g_dictionaryEnumerator = nullptr;
}  // namespace

namespace detail {
void ThrowEnumerationNotStarted() {
    ThrowNew<System::InvalidOperationException>("Enumeration has not started. Call MoveNext.");
}
void ThrowEnumerationFinished() { ThrowNew<System::InvalidOperationException>("Enumeration already finished."); }
Class* ListObjectEnumeratorDefinition() { return g_listEnumerator; }
Class* DictionaryObjectEnumeratorDefinition() { return g_dictionaryEnumerator; }
}  // namespace detail

void CheckUntypedCopy(ArrayBase* array, int32_t index, int32_t count, Class* elementClass) {
    if (array == nullptr) ThrowArgumentNull("array");
    if (array->GetRank() != 1) {
        ThrowNew<System::ArgumentException>("Only single dimensional arrays are supported for the requested action.");
    }
    if (index < 0) {
        ThrowNew<System::ArgumentOutOfRangeException>("Non-negative number required.\nParameter name: index");
    }
    if (array->Length() - index < count) {
        ThrowNew<System::ArgumentException>(
            "Destination array was not long enough. Check destIndex and length, and the array's lower bounds.");
    }
    Class* target = array->GetElementClass();
    if (!target->IsSubclassOf(elementClass) && !elementClass->IsSubclassOf(target)) {
        ThrowNew<System::ArgumentException>(
            "Target array type is not compatible with the type of items in the collection.");
    }
}

void SetArrayElement(ArrayBase* array, int32_t i, System::Object* value) {
    array->CheckIndex(i);
    Class* target = array->GetElementClass();
    if (target->IsValueType()) {
        if (value == nullptr || GetObjectClass(value) != target) {
            ThrowInvalidCast(value ? GetObjectClass(value) : ClassOf<System::Object>(), target);
        }
        const uint32_t size = array->GetElementSize();
        std::memcpy(array->ElementAddress(i, size), UnboxAddress(value), size);
        return;
    }
    if (value != nullptr && !GetObjectClass(value)->IsSubclassOf(target))
        ThrowInvalidCast(GetObjectClass(value), target);
    *static_cast<System::Object**>(array->ElementAddress(i, sizeof(System::Object*))) = value;
}

void RegisterNonGenericCollectionClasses() {
    using namespace System::Collections;
    Image* corlib = GetCorlibImage();
    const char* ns = "System.Collections";
    InterfaceBuilder<ICollection>(corlib, ns, "ICollection")
        .Method("get_Count", 0, &ClassOf<int32_t>)
        .Method("get_IsSynchronized", 0, &ClassOf<bool>)
        .Method("get_SyncRoot", 0, &ClassOf<System::Object>)
        .Method("CopyTo", 2);
    InterfaceBuilder<IList>(corlib, ns, "IList")
        .Method("get_Item", 1, &ClassOf<System::Object>)
        .Method("set_Item", 2)
        .Method("Add", 1, &ClassOf<int32_t>)
        .Method("Contains", 1, &ClassOf<bool>)
        .Method("IndexOf", 1, &ClassOf<int32_t>)
        .Method("Insert", 2)
        .Method("Remove", 1)
        .Method("RemoveAt", 1)
        .Method("Clear", 0)
        .Method("get_IsReadOnly", 0, &ClassOf<bool>)
        .Method("get_IsFixedSize", 0, &ClassOf<bool>);
    ValueTypeBuilder<DictionaryEntry>(corlib, ns, "DictionaryEntry", false)
        .Field<&DictionaryEntry::key>("_key", FieldAttr::Private)
        .Field<&DictionaryEntry::value>("_value", FieldAttr::Private);
    InterfaceBuilder<IDictionaryEnumerator>(corlib, ns, "IDictionaryEnumerator")
        .Method("get_Key", 0, &ClassOf<System::Object>)
        .Method("get_Value", 0, &ClassOf<System::Object>)
        .Method("get_Entry", 0, &ClassOf<DictionaryEntry>);
    InterfaceBuilder<IDictionary>(corlib, ns, "IDictionary")
        .Method("get_Item", 1, &ClassOf<System::Object>)
        .Method("set_Item", 2)
        .Method("Add", 2)
        .Method("Contains", 1, &ClassOf<bool>)
        .Method("Remove", 1)
        .Method("Clear", 0)
        .Method("GetEnumerator", 0, &ClassOf<IDictionaryEnumerator>)
        .Method("get_Keys", 0, &ClassOf<ICollection>)
        .Method("get_Values", 0, &ClassOf<ICollection>)
        .Method("get_IsReadOnly", 0, &ClassOf<bool>)
        .Method("get_IsFixedSize", 0, &ClassOf<bool>);

    g_listEnumerator = RegisterGenericDefinition(corlib, ns, "ListObjectEnumerator`1", 1);
    g_listEnumerator->AddInterface(&ClassOf<IEnumerator>);
    g_dictionaryEnumerator = RegisterGenericDefinition(corlib, ns, "DictionaryObjectEnumerator`2", 2);
    g_dictionaryEnumerator->AddInterface(&ClassOf<IEnumerator>);
    g_dictionaryEnumerator->AddInterface(&ClassOf<IDictionaryEnumerator>);
    ClassBuilder<ObjectCollection>(corlib, ns, "ObjectCollection", TypeAttr::Public | TypeAttr::Sealed)
        .Interface<IEnumerable>()
        .Interface<ICollection>()
        .Method<&ObjectCollection::get_Count>("get_Count", MethodAttr::Public | MethodAttr::Virtual)
        .Method<&ObjectCollection::GetEnumerator>("GetEnumerator", MethodAttr::Public | MethodAttr::Virtual);
}

}  // namespace managed
