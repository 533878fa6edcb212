#pragma once
// Operations on value arrays and their masks: section by section, allocating nothing (creation and
// release aside).

#include <cstdint>

namespace kinetra {

namespace memory {
class Allocator;
}
struct ValueArray;
struct ValueArrayMask;
struct ValueArrayConstant;

// A value array sized for the constant (one slot per value of each section type), every element
// at its initial value; released with DestroyValueArray.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator);
// A mask of the same shape (no boolean section), every flag false.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator);
void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator);

int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id);

void FillValueMask(ValueArrayMask& mask, uint8_t value);
void CopyValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void OrValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void AndValueMask(ValueArrayMask& destination, const ValueArrayMask& source);
void InvertValueMask(ValueArrayMask& mask);

void CopyValueArray(const ValueArray& source, ValueArray& destination);
void CopyMaskedValues(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask);

// Weighted blend of count sources into destination where the mask is set; defaults (or null) fill
// what the weights leave short of 1.
void BlendValues(const ValueArray* defaults, ValueArray& destination, const ValueArray* const* sources,
                 const float* weights, uint32_t count, const ValueArrayMask& mask);
// Blends one layer into the output; every processed entry is cleared in the unwritten mask.
void BlendLayerValues(const ValueArray& defaults, const ValueArray& layerValues, const ValueArrayMask& layerMask,
                      bool additive, ValueArray& output, ValueArrayMask& unwrittenMask, float layerWeight);
void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask);
void ApplyLoopBlend(const ValueArray& start, const ValueArray& stop, ValueArray& values, const ValueArrayMask& mask,
                    float cycleFraction);
// Through map (one entry per destination value, -1 skips) between arrays of two constants.
void CopyMappedValues(const ValueArrayConstant& sourceConstant, const ValueArray& sourceValues,
                      const ValueArrayConstant& destinationConstant, ValueArray& destinationValues,
                      const int32_t* indexMap);

}  // namespace kinetra
