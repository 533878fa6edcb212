/*
 * Creates managed arrays of one and two dimensions from an element class or an array class. Each
 * creation path checks the lengths and rank, constructs the object in collector memory, and only
 * then writes its length and rank fields. That order matters, because construction resets those
 * fields to their defaults.
 */
#include "platform/managed/Array.h"

#include <cstdint>

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"

namespace managed {
Class* ArrayBase::GetElementClass() const { return GetClass()->GetElementClass(); }
uint32_t ArrayBase::GetElementSize() const { return GetClass()->GetElementClass()->GetArrayElementSize(); }

void ThrowIndexOutOfRange() {
    ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
}

void ArrayBase::ThrowOutOfRange() { ThrowIndexOutOfRange(); }

namespace {
size_t CheckedArrayBytes(Class* arrayClass, int64_t count) {
    uint32_t elementSize = arrayClass->GetElementClass()->GetArrayElementSize();
    // The first test keeps the product in the second below 2^63, so it cannot wrap. Negative
    // counts must be rejected by the caller.
    if (count > INT32_MAX || static_cast<uint64_t>(count) * elementSize > (uint64_t{1} << 40)) {
        ThrowNew<System::OutOfMemoryException>("Array dimensions exceeded supported range.");
    }
    return ArrayBase::kDataOffset + static_cast<size_t>(count) * elementSize;
}

// The length is tested first, so a negative length with a null class raises OverflowException.
void CheckOneDimensional(Class* k, int32_t length) {
    if (length < 0) ThrowNew<System::OverflowException>("Arithmetic operation resulted in an overflow.");
    if (k == nullptr || k->GetRank() != 1) ThrowNew<System::ArgumentException>("not a one-dimensional array class");
}
}  // namespace

ArrayBase* AllocateArray(Class* arrayClass, int64_t count) {
    void* mem = AllocObjectMemory(CheckedArrayBytes(arrayClass, count), arrayClass->IsPointerFree());
    detail::ConstructingScope scope(arrayClass);
    // With no construct function set, the object is a plain ArrayBase, and typed code would then
    // view it as a type it was not constructed as.
    if (auto construct = arrayClass->GetArrayConstruct()) {
        construct(mem);
        return static_cast<ArrayBase*>(mem);
    }
    return ::new (mem) ArrayBase();
}

size_t ArrayBytes(Class* arrayClass, int32_t length) {
    CheckOneDimensional(arrayClass, length);
    // Header included: 10 elements of 4 bytes need 32 + 40 = 72 bytes.
    return CheckedArrayBytes(arrayClass, length);
}

ArrayBase* NewArrayOfClassAt(void* memory, Class* k, int32_t length) {
    CheckOneDimensional(k, length);
    ArrayBase* a;
    {
        detail::ConstructingScope scope(k);
        if (auto construct = k->GetArrayConstruct()) {
            construct(memory);
            a = static_cast<ArrayBase*>(memory);
        } else {
            a = ::new (memory) ArrayBase();
        }
    }
    a->length_ = length;
    a->rank_ = 1;
    a->lengths_[0] = length;
    return a;
}

void SetArrayConstruct(Class* arrayClass, void (*construct)(void*)) {
    if (arrayClass->GetArrayConstruct() == nullptr) arrayClass->SetArrayConstructFn(construct);
}

void SetElementArrayConstructs(Class* element, void (*rank1)(void*), void (*rank2)(void*)) {
    // The rank 1 entry stands for the pair: once it is set, a later rank2 is ignored too.
    if (element->GetElementArrayConstruct(1) == nullptr) element->SetElementArrayConstructs(rank1, rank2);
}

ArrayBase* NewArray(Class* elementClass, int32_t length) {
    return NewArrayOfClass(GetArrayClass(elementClass, 1), length);
}

ArrayBase* NewArray2D(Class* elementClass, int32_t length0, int32_t length1) {
    return NewArray2DOfClass(GetArrayClass(elementClass, 2), length0, length1);
}

ArrayBase* NewArrayOfClass(Class* k, int32_t length) {
    CheckOneDimensional(k, length);
    ArrayBase* a = AllocateArray(k, length);
    a->length_ = length;
    a->rank_ = 1;
    a->lengths_[0] = length;
    return a;
}

ArrayBase* NewArray2DOfClass(Class* k, int32_t length0, int32_t length1) {
    if (length0 < 0 || length1 < 0)
        ThrowNew<System::OverflowException>("Arithmetic operation resulted in an overflow.");
    if (k == nullptr || k->GetRank() != 2) ThrowNew<System::ArgumentException>("not a two-dimensional array class");
    // Widened before multiplying: 65536 by 65536 gives 2^32, which AllocateArray refuses, where 32
    // bits would wrap to 0.
    int64_t total = int64_t{length0} * length1;
    ArrayBase* a = AllocateArray(k, total);
    // The cast loses nothing, since AllocateArray has thrown for totals above INT32_MAX.
    a->length_ = static_cast<int32_t>(total);
    a->rank_ = 2;
    a->lengths_[0] = length0;
    // Array2D::At uses this as the row stride: in a 3 by 4 array, element (1, 2) is at 1 * 4 + 2 =
    // 6.
    a->lengths_[1] = length1;
    return a;
}
}  // namespace managed
