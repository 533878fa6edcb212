#include "platform/managed/Array.h"

#include <cstdint>

#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"

namespace managed {
Class* ArrayBase::GetElementClass() const { return GetClass()->GetElementClass(); }
uint32_t ArrayBase::GetElementSize() const { return GetClass()->GetElementClass()->GetArrayElementSize(); }

void ThrowIndexOutOfRange() { ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array."); }

void ArrayBase::CheckIndex(int32_t i) const {
    if (static_cast<uint32_t>(i) >= static_cast<uint32_t>(length_)) ThrowIndexOutOfRange();
}

ArrayBase* AllocateArray(Class* arrayClass, int64_t count) {
    uint32_t elementSize = arrayClass->GetElementClass()->GetArrayElementSize();
    if (count > INT32_MAX || static_cast<uint64_t>(count) * elementSize > (uint64_t{1} << 40)) {
        ThrowNew<System::OutOfMemoryException>("Array dimensions exceeded supported range.");
    }
    size_t bytes = ArrayBase::kDataOffset + static_cast<size_t>(count) * elementSize;
    void* mem = AllocObjectMemory(bytes, arrayClass->IsPointerFree());
    detail::ConstructingScope scope(arrayClass);
    return ::new (mem) ArrayBase();
}

ArrayBase* NewArray(Class* elementClass, int32_t length) {
    if (length < 0) ThrowNew<System::OverflowException>("Arithmetic operation resulted in an overflow.");
    Class* k = GetArrayClass(elementClass, 1);
    if (k == nullptr) ThrowNew<System::ArgumentNullException>("elementClass");
    ArrayBase* a = AllocateArray(k, length);
    a->length_ = length;
    a->rank_ = 1;
    a->lengths_[0] = length;
    return a;
}

ArrayBase* NewArray2D(Class* elementClass, int32_t length0, int32_t length1) {
    if (length0 < 0 || length1 < 0) ThrowNew<System::OverflowException>("Arithmetic operation resulted in an overflow.");
    Class* k = GetArrayClass(elementClass, 2);
    if (k == nullptr) ThrowNew<System::ArgumentNullException>("elementClass");
    int64_t total = int64_t{length0} * length1;
    ArrayBase* a = AllocateArray(k, total);
    a->length_ = static_cast<int32_t>(total);
    a->rank_ = 2;
    a->lengths_[0] = length0;
    a->lengths_[1] = length1;
    return a;
}
}  // namespace managed
