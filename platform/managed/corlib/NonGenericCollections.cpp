/*
 * Describes the untyped collection interfaces to the managed type system, registers them in the
 * corlib image, and supplies the non-template helpers that the header's templates call.
 * Registration creates two generic enumerator definitions and keeps them in file-level pointers,
 * from which the ClassResolver specializations later build closed enumerator classes, so it has to
 * run before an enumerator class is first resolved. An untyped copy checks the whole range once
 * through CheckUntypedCopy and then stores element by element through SetArrayElement.
 */
#include "platform/managed/corlib/NonGenericCollections.h"

#include <cstring>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"

// The untyped protocols name the C++ members that clash with typed ones ("Object" suffix) by their
// managed names.
namespace System::Collections {
using managed::ClassOf;

MORVA_BIND(ICollection) {
    MORVA_METHOD(get_Count);
    MORVA_METHOD(get_IsSynchronized);
    MORVA_METHOD(get_SyncRoot);
    b.AbstractMethod("CopyTo", 2);
}
MORVA_BIND(IList) {
    b.AbstractMethod("get_Item", 1, &ClassOf<Object>);
    b.AbstractMethod("set_Item", 2);
    b.AbstractMethod("Add", 1, &ClassOf<int32_t>);
    b.AbstractMethod("Contains", 1, &ClassOf<bool>);
    b.AbstractMethod("IndexOf", 1, &ClassOf<int32_t>);
    b.AbstractMethod("Insert", 2);
    b.AbstractMethod("Remove", 1);
    MORVA_METHOD(RemoveAt);
    MORVA_METHOD(Clear);
    MORVA_METHOD(get_IsReadOnly);
    MORVA_METHOD(get_IsFixedSize);
}
MORVA_BIND(DictionaryEntry) {
    b.HoldsReferences();
    MORVA_FIELD_AS(key, "_key", managed::FieldAttr::Private);
    MORVA_FIELD_AS(value, "_value", managed::FieldAttr::Private);
}
MORVA_BIND(IDictionaryEnumerator) {
    MORVA_METHOD(get_Key);
    MORVA_METHOD(get_Value);
    MORVA_METHOD(get_Entry);
}
MORVA_BIND(IDictionary) {
    b.AbstractMethod("get_Item", 1, &ClassOf<Object>);
    b.AbstractMethod("set_Item", 2);
    b.AbstractMethod("Add", 2);
    b.AbstractMethod("Contains", 1, &ClassOf<bool>);
    b.AbstractMethod("Remove", 1);
    MORVA_METHOD(Clear);
    MORVA_METHOD(GetEnumerator);
    b.AbstractMethod("get_Keys", 0, &ClassOf<ICollection>);
    b.AbstractMethod("get_Values", 0, &ClassOf<ICollection>);
    MORVA_METHOD(get_IsReadOnly);
    MORVA_METHOD(get_IsFixedSize);
}
}  // namespace System::Collections

namespace managed {
MORVA_BIND(ObjectCollection) {
    b.ClassFlags(kSealedClass);
    b.Interface<System::Collections::IEnumerable>();
    b.Interface<System::Collections::ICollection>();
    MORVA_METHOD(get_Count, kVirtualMethod);
    MORVA_METHOD(GetEnumerator, kVirtualMethod);
}

namespace {
// Both stay null until RegisterNonGenericCollectionClasses has run.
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
    // The null test comes first because the later checks all read the array.
    if (array == nullptr) ThrowArgumentNull("array");
    if (array->GetRank() != 1) {
        ThrowNew<System::ArgumentException>("Only single dimensional arrays are supported for the requested action.");
    }
    if (index < 0) {
        ThrowNew<System::ArgumentOutOfRangeException>("Non-negative number required.\nParameter name: index");
    }
    // Subtracting cannot overflow since index is known to be non-negative here, whereas index +
    // count could. With length 5, index 3 and count 3, 2 < 3 throws; index equal to the length
    // passes when count is 0.
    if (array->Length() - index < count) {
        ThrowNew<System::ArgumentException>(
            "Destination array was not long enough. Check destIndex and length, and the array's lower bounds.");
    }
    Class* target = array->GetElementClass();
    // Either direction will do: strings may go into an object array, and elements typed as object
    // may go into a string array. In the second case the real class is only known per element, so
    // SetArrayElement can still throw after earlier elements were stored.
    if (!target->IsSubclassOf(elementClass) && !elementClass->IsSubclassOf(target)) {
        ThrowNew<System::ArgumentException>(
            "Target array type is not compatible with the type of items in the collection.");
    }
}

void SetArrayElement(ArrayBase* array, int32_t i, System::Object* value) {
    array->CheckIndex(i);
    Class* target = array->GetElementClass();
    // An array of values needs a box of exactly its element class; nothing is widened, so a boxed
    // int32 does not fit an int64 array, and null is refused.
    if (target->IsValueType()) {
        if (value == nullptr || GetObjectClass(value) != target) {
            // A null value has no class of its own, so Object is named as the source type in the
            // error.
            ThrowInvalidCast(value ? GetObjectClass(value) : ClassOf<System::Object>(), target);
        }
        const uint32_t size = array->GetElementSize();
        std::memcpy(array->ElementAddress(i, size), UnboxAddress(value), size);
        return;
    }
    // Null skips the class test because a reference array can hold it.
    if (value != nullptr && !GetObjectClass(value)->IsSubclassOf(target))
        ThrowInvalidCast(GetObjectClass(value), target);
    *static_cast<System::Object**>(array->ElementAddress(i, sizeof(System::Object*))) = value;
}

void RegisterNonGenericCollectionClasses() {
    using namespace System::Collections;
    Image* corlib = GetCorlibImage();
    const char* ns = "System.Collections";
    ClassList<ICollection, IList, DictionaryEntry, IDictionaryEnumerator, IDictionary>::Register(corlib);
    // The number of type parameters must match the argument lists in the header's ClassResolver
    // specializations: T here, K and V for the dictionary.
    g_listEnumerator = RegisterGenericDefinition(corlib, ns, "ListObjectEnumerator`1", 1);
    g_listEnumerator->AddInterface(&ClassOf<IEnumerator>);
    g_dictionaryEnumerator = RegisterGenericDefinition(corlib, ns, "DictionaryObjectEnumerator`2", 2);
    g_dictionaryEnumerator->AddInterface(&ClassOf<IEnumerator>);
    g_dictionaryEnumerator->AddInterface(&ClassOf<IDictionaryEnumerator>);
    ClassList<ObjectCollection>::Register(corlib);
}

}  // namespace managed
