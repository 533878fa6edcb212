// The element-type-free body of List<T> (List.h): elements move as bytes.
#include "platform/managed/List.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/managed/Exception.h"

namespace managed::detail {
namespace {
char* ListData(ArrayBase* items) { return static_cast<char*>(items->Data()); }
// Widens before multiplying, so 300,000,000 elements of 16 bytes give 4,800,000,000 on a 64-bit
// platform instead of wrapping at 32 bits. The count must not be negative.
std::size_t ListBytes(int64_t count, uint32_t elementSize) { return static_cast<std::size_t>(count) * elementSize; }
// With last set and size 5, the positions are tried as 4, 3, 2, 1, 0. The result is still an index
// from the front.
template <class F>
int32_t ListScan(int32_t size, bool last, F&& matches) {
    for (int32_t k = 0; k < size; ++k) {
        int32_t i = last ? size - 1 - k : k;
        if (matches(i)) return i;
    }
    return -1;
}
// Compares bit patterns, not numeric values, which is why List<T>::Search handles floating-point
// elements itself.
template <class W>
int32_t ListScanWord(const char* d, int32_t size, const void* value, bool last) {
    W v;
    std::memcpy(&v, value, sizeof(W));
    return ListScan(size, last, [&](int32_t i) {
        W e;
        std::memcpy(&e, d + ListBytes(i, sizeof(W)), sizeof(W));
        return e == v;
    });
}
}  // namespace

// The result may be a different array, so the caller must store it; the old one is left unchanged.
// Null items count as capacity 0.
ArrayBase* ListReserve(ArrayBase* items, int32_t size, int64_t min, ListShape shape) {
    int64_t capacity = items ? items->Length() : 0;
    if (min <= capacity) return items;
    if (min > INT32_MAX) ThrowNew<System::OutOfMemoryException>("Array dimensions exceeded supported range.");
    // Computed in 64 bits: capacity 4 grows to 8, or straight to 9 if min is 9. Doubling
    // 1,500,000,000 is cut to INT32_MAX, which still covers min because larger requests were
    // refused above.
    int64_t grown = capacity == 0 ? 4 : capacity * 2;
    if (grown < min) grown = min;
    if (grown > INT32_MAX) grown = INT32_MAX;
    ArrayBase* a = NewArrayOfClass(shape.arrayClass(), static_cast<int32_t>(grown));
    if (size > 0) std::memcpy(ListData(a), ListData(items), ListBytes(size, shape.elementSize));
    return a;
}

// The caller must still fill the slot and raise its count. Inserting at 1 in [a, b, c] leaves [a,
// b, b, c], with the old b still in the gap.
ArrayBase* ListOpenGap(ArrayBase* items, int32_t size, int32_t index, ListShape shape) {
    // The unsigned comparison also catches negative indexes, as -1 becomes 4294967295. An index
    // equal to size is allowed and inserts at the end.
    if (static_cast<uint32_t>(index) > static_cast<uint32_t>(size)) ThrowArgumentOutOfRange("index");
    items = ListReserve(items, size, int64_t{size} + 1, shape);
    char* d = ListData(items);
    std::memmove(d + ListBytes(index + 1, shape.elementSize), d + ListBytes(index, shape.elementSize),
                 ListBytes(size - index, shape.elementSize));
    return items;
}

void ListRemoveAt(ArrayBase* items, int32_t size, int32_t index, uint32_t elementSize) {
    // An empty list fails here for every index, before its possibly null array is touched.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(size)) ThrowArgumentOutOfRange("index");
    char* d = ListData(items);
    std::memmove(d + ListBytes(index, elementSize), d + ListBytes(index + 1, elementSize),
                 ListBytes(size - index - 1, elementSize));
    // Removing index 0 from [a, b, c] gives [b, c, 0]. Without the zero, a removed reference would
    // stay in the array beyond the count, which the caller lowers.
    std::memset(d + ListBytes(size - 1, elementSize), 0, elementSize);
}

void ListCheckRange(int32_t size, int32_t index, int32_t count) {
    if (index < 0) ThrowArgumentOutOfRange("index");
    if (count < 0) ThrowArgumentOutOfRange("count");
    // Subtracting avoids the overflow that index + count could cause. An index past the end makes
    // the difference negative, so size 5 with index 6 and count 0 fails here and is reported as
    // "count".
    if (size - index < count) ThrowArgumentOutOfRange("count");
}

// Expects a range that passed ListCheckRange. Removing two elements at index 1 from [a, b, c, d,
// e] leaves [a, d, e, 0, 0].
void ListRemoveRange(ArrayBase* items, int32_t size, int32_t index, int32_t count, uint32_t elementSize) {
    char* d = ListData(items);
    std::memmove(d + ListBytes(index, elementSize), d + ListBytes(index + count, elementSize),
                 ListBytes(size - index - count, elementSize));
    std::memset(d + ListBytes(size - count, elementSize), 0, ListBytes(count, elementSize));
}

void ListZero(ArrayBase* items, int32_t from, int32_t count, uint32_t elementSize) {
    // The count test lets a list that has no array yet be cleared.
    if (count > 0) std::memset(ListData(items) + ListBytes(from, elementSize), 0, ListBytes(count, elementSize));
}

// The sum of size and count is formed in 64 bits, so an oversized request reaches the limit check
// in ListReserve without wrapping. The caller adds count to its own size.
ArrayBase* ListAppend(ArrayBase* items, int32_t size, const void* source, int32_t count, ListShape shape) {
    if (count <= 0) return items;
    // The source stays readable when it is the items the list grows out of (the old array is not freed).
    items = ListReserve(items, size, int64_t{size} + count, shape);
    std::memmove(ListData(items) + ListBytes(size, shape.elementSize), source, ListBytes(count, shape.elementSize));
    return items;
}

// The new array is exactly size long, without spare capacity. An empty list gives an array of
// length 0 even when items is null.
ArrayBase* ListToArray(ArrayBase* items, int32_t size, ListShape shape) {
    ArrayBase* a = NewArrayOfClass(shape.arrayClass(), size);
    if (size > 0) std::memcpy(ListData(a), ListData(items), ListBytes(size, shape.elementSize));
    return a;
}

void ListReverse(ArrayBase* items, int32_t size, uint32_t elementSize) {
    if (size < 2) return;
    char* d = ListData(items);
    // The indexes meet in the middle, so with an odd size the centre element stays in place.
    for (int32_t i = 0, j = size - 1; i < j; ++i, --j) {
        char* a = d + ListBytes(i, elementSize);
        char* b = d + ListBytes(j, elementSize);
        if (elementSize == 8) {  // pointers: one word each
            uint64_t x, y;
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            std::memcpy(a, &y, 8);
            std::memcpy(b, &x, 8);
        } else {
            // Swapping byte by byte serves any element size without a temporary buffer.
            for (uint32_t k = 0; k < elementSize; ++k) std::swap(a[k], b[k]);
        }
    }
}

int32_t ListIndexOf(ArrayBase* items, int32_t size, const void* value, uint32_t elementSize, ListMatch match,
                    bool last) {
    // Returns before the array is touched, because an empty list may have none.
    if (size <= 0) return -1;
    const char* d = ListData(items);
    if (match == ListMatch::ObjectEquals) {
        System::Object* object;
        // value points to the slot holding the reference, so the object pointer has to be read out
        // of it first.
        std::memcpy(&object, value, sizeof(object));
        return ListScan(size, last, [&](int32_t i) {
            System::Object* element;
            std::memcpy(&element, d + ListBytes(i, sizeof(element)), sizeof(element));
            return ObjectEquals(element, object);
        });
    }
    // Pointers and 32-bit numbers, the common elements, compare as one word.
    if (elementSize == 8) return ListScanWord<uint64_t>(d, size, value, last);
    if (elementSize == 4) return ListScanWord<uint32_t>(d, size, value, last);
    // Other element sizes, such as 1, 2 or 12 bytes, are compared with memcmp over the whole
    // element.
    return ListScan(size, last,
                    [&](int32_t i) { return std::memcmp(d + ListBytes(i, elementSize), value, elementSize) == 0; });
}

void ListSortPointers(ArrayBase* items, int32_t size, PointerCompare compare, void* context) {
    if (size < 2) return;
    // Binds the function to its context, giving SafeSort the plain two-argument callable it
    // expects. The context must stay valid for the whole sort; List<T>::Sort passes the address of
    // a local lambda.
    struct Erased {
        PointerCompare fn;
        void* context;
        int32_t operator()(void* a, void* b) const { return fn(context, a, b); }
    } erased{compare, context};
    // Every pointer has one representation here, so the elements sort as void* whatever they point at.
    SafeSort(static_cast<void**>(items->Data()), size, erased);
}
}  // namespace managed::detail
