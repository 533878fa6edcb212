/*
 * Stores and combines sets of animator values, split by type into sections such as ints, floats
 * and quaternions. A constant lists the typed entries; counting them sizes both a value array and
 * a mask, which holds one byte flag per element. Blending then mixes several weighted sources into
 * one array, and layering stacks arrays on top of each other, with a mask recording which outputs
 * still lack a value. Reference subtraction produces the deltas that additive layering adds back,
 * and loop blending spreads the gap between a clip's two ends over its values. Array and mask
 * loops run over the shorter of the sections they compare, so records of different sizes can meet.
 */
#include "Runtime/Animator/kinetra/ValueArrayOps.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Animator/kinetra/PoseMath.h"

namespace kinetra {

namespace {

struct ValueSectionCounts {
    uint32_t counts[7] = {};  // indexed by the section order below
};
enum ValueSection { kBoolSection, kIntSection, kFloatSection, kPositionSection, kQuaternionSection, kScaleSection };

// Triggers share the bool section, so both kinds take slots from the same byte array. A type
// without a section gives -1, and the caller must test for that before indexing the counts.
int SectionOfType(uint32_t type) {
    switch (type) {
        case kBoolType:
        case kTriggerType:
            return kBoolSection;
        case kIntType:
            return kIntSection;
        case kFloatType:
            return kFloatSection;
        case kPositionType:
            return kPositionSection;
        case kQuaternionType:
            return kQuaternionSection;
        case kScaleType:
            return kScaleSection;
        default:
            return -1;
    }
}

// A null constant yields zero for each section, which leads the create functions to build a valid
// but empty record rather than fail. Entries of an unknown type are skipped and get no storage.
ValueSectionCounts CountValueSections(const ValueArrayConstant* constant) {
    ValueSectionCounts result;
    if (constant == nullptr) return result;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i) {
        int section = SectionOfType(entries[i].m_Type);
        if (section >= 0) ++result.counts[section];
    }
    return result;
}

// Allocates one section and fills it with the initial value. Returns false only when the
// allocation fails; an empty section succeeds with a null pointer.
template <class T>
bool AllocateSection(memory::Allocator& allocator, uint32_t count, uint32_t& countField, OffsetPtr<T>& pointer,
                     const T& initial) {
    // Cleared before anything can fail, so a failed or empty section reads as count 0 with a null
    // pointer and the destroy function can run on a half-built record.
    countField = 0;
    pointer = nullptr;
    if (count == 0) return true;
    T* elements = allocator.ConstructArray<T>(count);
    if (elements == nullptr) return false;
    for (uint32_t i = 0; i < count; ++i) elements[i] = initial;
    // Count and pointer are set together, and only after the elements hold their initial value.
    countField = count;
    pointer = elements;
    return true;
}

inline uint32_t MinCount(uint32_t a, uint32_t b) { return a < b ? a : b; }

}  // namespace

// Returns null if an allocation fails, with the earlier allocations handed back first. The caller
// owns the result and must release it through DestroyValueArray with the same allocator.
ValueArray* CreateValueArray(const ValueArrayConstant* constant, memory::Allocator& allocator) {
    ValueArray* values = allocator.Construct<ValueArray>();
    if (values == nullptr) return nullptr;
    ValueSectionCounts c = CountValueSections(constant);
    // The chain stops at the first failed section. Initial values are neutral for their type: zero
    // for positions, the identity rotation (0, 0, 0, 1) for quaternions and one for scales. The
    // first three calls name T because a literal such as 0 would otherwise deduce a type that
    // conflicts with the pointer's.
    bool ok =
        AllocateSection<uint8_t>(allocator, c.counts[kBoolSection], values->m_BoolCount, values->m_BoolValues, 0) &&
        AllocateSection<int32_t>(allocator, c.counts[kIntSection], values->m_IntCount, values->m_IntValues, 0) &&
        AllocateSection<float>(allocator, c.counts[kFloatSection], values->m_FloatCount, values->m_FloatValues, 0.0f) &&
        AllocateSection(allocator, c.counts[kPositionSection], values->m_PositionCount, values->m_PositionValues,
                        float4(0, 0, 0, 0)) &&
        AllocateSection(allocator, c.counts[kQuaternionSection], values->m_QuaternionCount, values->m_QuaternionValues,
                        float4(0, 0, 0, 1)) &&
        AllocateSection(allocator, c.counts[kScaleSection], values->m_ScaleCount, values->m_ScaleValues,
                        float4(1, 1, 1, 1));
    if (!ok) {
        DestroyValueArray(values, allocator);
        return nullptr;
    }
    return values;
}

// The section pointers live inside the record, so the record itself must go last. Empty sections
// pass a null pointer to Deallocate.
void DestroyValueArray(ValueArray* values, memory::Allocator& allocator) {
    if (values == nullptr) return;
    allocator.Deallocate(values->m_BoolValues.Get());
    allocator.Deallocate(values->m_IntValues.Get());
    allocator.Deallocate(values->m_FloatValues.Get());
    allocator.Deallocate(values->m_PositionValues.Get());
    allocator.Deallocate(values->m_QuaternionValues.Get());
    allocator.Deallocate(values->m_ScaleValues.Get());
    allocator.Deallocate(values);
}

// Builds a mask with all flags off, sized to match an array made from the same constant. No bool
// section is allocated, in line with the mask operations below, which pass over bools. Failure is
// handled as in CreateValueArray.
ValueArrayMask* CreateValueArrayMask(const ValueArrayConstant* constant, memory::Allocator& allocator) {
    ValueArrayMask* mask = allocator.Construct<ValueArrayMask>();
    if (mask == nullptr) return nullptr;
    ValueSectionCounts c = CountValueSections(constant);
    // A typed constant rather than a literal 0, so that T is deduced as uint8_t from both the
    // pointer and the initial value.
    const uint8_t off = 0;
    bool ok =
        AllocateSection(allocator, c.counts[kIntSection], mask->m_IntCount, mask->m_IntValues, off) &&
        AllocateSection(allocator, c.counts[kFloatSection], mask->m_FloatCount, mask->m_FloatValues, off) &&
        AllocateSection(allocator, c.counts[kPositionSection], mask->m_PositionCount, mask->m_PositionValues, off) &&
        AllocateSection(allocator, c.counts[kQuaternionSection], mask->m_QuaternionCount, mask->m_QuaternionValues,
                        off) &&
        AllocateSection(allocator, c.counts[kScaleSection], mask->m_ScaleCount, mask->m_ScaleValues, off);
    if (!ok) {
        DestroyValueArrayMask(mask, allocator);
        return nullptr;
    }
    return mask;
}

void DestroyValueArrayMask(ValueArrayMask* mask, memory::Allocator& allocator) {
    if (mask == nullptr) return;
    allocator.Deallocate(mask->m_BoolValues.Get());
    allocator.Deallocate(mask->m_IntValues.Get());
    allocator.Deallocate(mask->m_FloatValues.Get());
    allocator.Deallocate(mask->m_PositionValues.Get());
    allocator.Deallocate(mask->m_QuaternionValues.Get());
    allocator.Deallocate(mask->m_ScaleValues.Get());
    allocator.Deallocate(mask);
}

// The result is the entry's position in the constant's list, not its slot in a typed section; the
// slot is the entry's m_Index. With duplicate ids the first entry wins. A null constant or an
// unknown id gives -1.
int32_t FindValueIndex(const ValueArrayConstant* constant, uint32_t id) {
    if (constant == nullptr) return -1;
    const ValueConstant* entries = constant->m_ValueArray.Get();
    for (uint32_t i = 0; i < constant->m_Count; ++i)
        if (entries[i].m_ID == id) return int32_t(i);
    return -1;
}

namespace {
// The five sections the mask operations act on, as (count, flags) pairs.
template <class Mask, class Fn>
void ForEachMaskSection(Mask& mask, Fn fn) {
    fn(mask.m_IntCount, mask.m_IntValues.Get());
    fn(mask.m_FloatCount, mask.m_FloatValues.Get());
    fn(mask.m_PositionCount, mask.m_PositionValues.Get());
    fn(mask.m_QuaternionCount, mask.m_QuaternionValues.Get());
    fn(mask.m_ScaleCount, mask.m_ScaleValues.Get());
}

// Hands the callback destination count and flags, then source count and flags. The two counts may
// differ, so the callback has to limit its own loop.
template <class Fn>
void ForEachMaskSectionPair(ValueArrayMask& destination, const ValueArrayMask& source, Fn fn) {
    fn(destination.m_IntCount, destination.m_IntValues.Get(), source.m_IntCount, source.m_IntValues.Get());
    fn(destination.m_FloatCount, destination.m_FloatValues.Get(), source.m_FloatCount, source.m_FloatValues.Get());
    fn(destination.m_PositionCount, destination.m_PositionValues.Get(), source.m_PositionCount,
       source.m_PositionValues.Get());
    fn(destination.m_QuaternionCount, destination.m_QuaternionValues.Get(), source.m_QuaternionCount,
       source.m_QuaternionValues.Get());
    fn(destination.m_ScaleCount, destination.m_ScaleValues.Get(), source.m_ScaleCount, source.m_ScaleValues.Get());
}
}  // namespace

// The byte is stored as given, and any nonzero value counts as set.
void FillValueMask(ValueArrayMask& mask, uint8_t value) {
    ForEachMaskSection(mask, [value](uint32_t count, uint8_t* flags) {
        // An empty section has a null pointer, and memset must not receive one even for zero
        // bytes.
        if (flags != nullptr) std::memset(flags, value, count);
    });
}

// Flags past the end of a shorter source keep their old value. The masks must be two different
// records, since memcpy does not allow overlap.
void CopyValueMask(ValueArrayMask& destination, const ValueArrayMask& source) {
    ForEachMaskSectionPair(destination, source, [](uint32_t dc, uint8_t* d, uint32_t sc, const uint8_t* s) {
        uint32_t n = MinCount(dc, sc);
        // The test keeps null pointers of empty sections away from memcpy.
        if (n > 0) std::memcpy(d, s, n);
    });
}

void OrValueMask(ValueArrayMask& destination, const ValueArrayMask& source) {
    ForEachMaskSectionPair(destination, source, [](uint32_t dc, uint8_t* d, uint32_t sc, const uint8_t* s) {
        // The result is reduced to 0 or 1: a destination of 0 and a source of 255 give 1.
        for (uint32_t i = 0, n = MinCount(dc, sc); i < n; ++i) d[i] = uint8_t(d[i] || s[i]);
    });
}

void AndValueMask(ValueArrayMask& destination, const ValueArrayMask& source) {
    ForEachMaskSectionPair(destination, source, [](uint32_t dc, uint8_t* d, uint32_t sc, const uint8_t* s) {
        // A set destination takes the source byte unchanged, so 1 and 255 give 255. Code reading
        // the flags should test for nonzero, not compare with 1. Destination flags beyond the
        // source's count are left alone.
        for (uint32_t i = 0, n = MinCount(dc, sc); i < n; ++i) d[i] = d[i] ? s[i] : uint8_t(0);
    });
}

void InvertValueMask(ValueArrayMask& mask) {
    ForEachMaskSection(mask, [](uint32_t count, uint8_t* flags) {
        // Any nonzero flag becomes 0 and zero becomes 1, so inverting twice also normalizes 255 to
        // 1.
        for (uint32_t i = 0; i < count; ++i) flags[i] = flags[i] ? 0 : 1;
    });
}

namespace {
template <class T>
void CopySection(uint32_t sc, const T* s, uint32_t dc, T* d) {
    uint32_t n = MinCount(sc, dc);
    for (uint32_t i = 0; i < n; ++i) d[i] = s[i];
}

template <class T>
void CopyMaskedSection(uint32_t sc, const T* s, uint32_t dc, T* d, uint32_t mc, const uint8_t* m) {
    uint32_t n = MinCount(MinCount(sc, dc), mc);
    for (uint32_t i = 0; i < n; ++i)
        if (m[i]) d[i] = s[i];
}
}  // namespace

// Copies by section and slot without consulting ids or types, so both arrays should share a
// layout; CopyMappedValues serves arrays that don't. Extra destination elements keep their values.
void CopyValueArray(const ValueArray& source, ValueArray& destination) {
    CopySection(source.m_BoolCount, source.m_BoolValues.Get(), destination.m_BoolCount, destination.m_BoolValues.Get());
    CopySection(source.m_IntCount, source.m_IntValues.Get(), destination.m_IntCount, destination.m_IntValues.Get());
    CopySection(source.m_FloatCount, source.m_FloatValues.Get(), destination.m_FloatCount,
                destination.m_FloatValues.Get());
    CopySection(source.m_PositionCount, source.m_PositionValues.Get(), destination.m_PositionCount,
                destination.m_PositionValues.Get());
    CopySection(source.m_QuaternionCount, source.m_QuaternionValues.Get(), destination.m_QuaternionCount,
                destination.m_QuaternionValues.Get());
    CopySection(source.m_ScaleCount, source.m_ScaleValues.Get(), destination.m_ScaleCount,
                destination.m_ScaleValues.Get());
}

// An element is copied only if source, destination and mask all have that slot and its flag is
// set. Bools follow the mask's own bool section, which CreateValueArrayMask does not allocate.
void CopyMaskedValues(const ValueArray& source, ValueArray& destination, const ValueArrayMask& mask) {
    CopyMaskedSection(source.m_BoolCount, source.m_BoolValues.Get(), destination.m_BoolCount,
                      destination.m_BoolValues.Get(), mask.m_BoolCount, mask.m_BoolValues.Get());
    CopyMaskedSection(source.m_IntCount, source.m_IntValues.Get(), destination.m_IntCount,
                      destination.m_IntValues.Get(), mask.m_IntCount, mask.m_IntValues.Get());
    CopyMaskedSection(source.m_FloatCount, source.m_FloatValues.Get(), destination.m_FloatCount,
                      destination.m_FloatValues.Get(), mask.m_FloatCount, mask.m_FloatValues.Get());
    CopyMaskedSection(source.m_PositionCount, source.m_PositionValues.Get(), destination.m_PositionCount,
                      destination.m_PositionValues.Get(), mask.m_PositionCount, mask.m_PositionValues.Get());
    CopyMaskedSection(source.m_QuaternionCount, source.m_QuaternionValues.Get(), destination.m_QuaternionCount,
                      destination.m_QuaternionValues.Get(), mask.m_QuaternionCount, mask.m_QuaternionValues.Get());
    CopyMaskedSection(source.m_ScaleCount, source.m_ScaleValues.Get(), destination.m_ScaleCount,
                      destination.m_ScaleValues.Get(), mask.m_ScaleCount, mask.m_ScaleValues.Get());
}

// Writes the weighted sum of the sources into the masked elements and leaves the others untouched.
// Bools are not blended. Source and default sections are read without a count check, so they must
// be at least as long as the part being written. With no sources, defaults fill the blended
// sections if given, and integers stay as they are.
void BlendValues(const ValueArray* defaults, ValueArray& destination, const ValueArray* const* sources,
                 const float* weights, uint32_t count, const ValueArrayMask& mask) {
    float total = 0.0f;
    for (uint32_t j = 0; j < count; ++j) total += weights[j];
    // Defaults make up only missing weight. Weights 0.25 and 0.5 leave a rest of 0.25, so
    // positions 4 and 8 with default 2 give 1 + 4 + 0.5 = 5.5. A total above 1 is not scaled back:
    // two sources at weight 1 simply add up.
    const bool fillDefault = defaults != nullptr && total < 1.0f;
    const float rest = 1.0f - total;

    // Additive sections: positions, floats and scales start from zero.
    auto blendAdd = [&](uint32_t destinationCount, float4* out, const uint8_t* flags, uint32_t maskCount,
                        auto sourceSection, const float4* defaultSection) {
        for (uint32_t i = 0; i < MinCount(destinationCount, maskCount); ++i) {
            if (!flags[i]) continue;
            // Summing in a local means the old output has no influence, and the destination may
            // itself be one of the sources.
            float4 sum(0, 0, 0, 0);
            for (uint32_t j = 0; j < count; ++j) sum = sum + sourceSection(j)[i] * weights[j];
            if (fillDefault) sum = sum + defaultSection[i] * rest;
            out[i] = sum;
        }
    };
    blendAdd(
        destination.m_PositionCount, destination.m_PositionValues.Get(), mask.m_PositionValues.Get(),
        mask.m_PositionCount, [&](uint32_t j) { return sources[j]->m_PositionValues.Get(); },
        defaults != nullptr ? defaults->m_PositionValues.Get() : nullptr);
    blendAdd(
        destination.m_ScaleCount, destination.m_ScaleValues.Get(), mask.m_ScaleValues.Get(), mask.m_ScaleCount,
        [&](uint32_t j) { return sources[j]->m_ScaleValues.Get(); },
        defaults != nullptr ? defaults->m_ScaleValues.Get() : nullptr);

    const uint8_t* floatFlags = mask.m_FloatValues.Get();
    float* floats = destination.m_FloatValues.Get();
    for (uint32_t i = 0; i < MinCount(destination.m_FloatCount, mask.m_FloatCount); ++i) {
        if (!floatFlags[i]) continue;
        float sum = 0.0f;
        for (uint32_t j = 0; j < count; ++j) sum += sources[j]->m_FloatValues[i] * weights[j];
        if (fillDefault) sum += defaults->m_FloatValues[i] * rest;
        floats[i] = sum;
    }

    // Quaternions: each addend joins the hemisphere of the running sum, so q and -q agree.
    const uint8_t* quaternionFlags = mask.m_QuaternionValues.Get();
    float4* quaternions = destination.m_QuaternionValues.Get();
    for (uint32_t i = 0; i < MinCount(destination.m_QuaternionCount, mask.m_QuaternionCount); ++i) {
        if (!quaternionFlags[i]) continue;
        float4 sum(0, 0, 0, 0);
        auto accumulate = [&sum](const float4& q, float weight) {
            float4 term = q * weight;
            // The first addend meets a zero sum, whose dot product is 0, so it goes in unflipped
            // and sets the hemisphere. Adding (0, 0, 0, 1) and (0, 0, 0, -1) at 0.5 each then
            // gives (0, 0, 0, 1) instead of cancelling to zero.
            sum = Dot4(sum, q) < 0.0f ? sum - term : sum + term;
        };
        for (uint32_t j = 0; j < count; ++j) accumulate(sources[j]->m_QuaternionValues[i], weights[j]);
        if (fillDefault) accumulate(defaults->m_QuaternionValues[i], rest);
        // Normalizing restores unit length, which a weighted sum of differing rotations loses.
        // Only the ratio of the weights affects the result here, not their total.
        quaternions[i] = Normalize4(sum);
    }

    // Integers follow the heaviest source (the first of equal weights).
    const uint8_t* intFlags = mask.m_IntValues.Get();
    int32_t* ints = destination.m_IntValues.Get();
    // Without a source there is nothing to index. Integers take no share of the defaults, even
    // when the weights total less than 1.
    if (count > 0) {
        uint32_t heaviest = 0;
        for (uint32_t j = 1; j < count; ++j)
            if (weights[j] > weights[heaviest]) heaviest = j;
        for (uint32_t i = 0; i < MinCount(destination.m_IntCount, mask.m_IntCount); ++i)
            if (intFlags[i]) ints[i] = sources[heaviest]->m_IntValues[i];
    }
}

// Applies one layer to the output and is called once per layer, lowest first. unwrittenMask must
// start with its flags set: the first layer to touch an element blends over the default, later
// ones over the output so far. With default 1, a layer value of 3 at weight 1 gives 3, and a
// second layer of 5 at weight 0.5 gives 4. Elements that no layer touches keep their old output
// and their flag.
void BlendLayerValues(const ValueArray& defaults, const ValueArray& layerValues, const ValueArrayMask& layerMask,
                      bool additive, ValueArray& output, ValueArrayMask& unwrittenMask, float w) {
    auto process = [](uint32_t count, const uint8_t* layerFlags, uint8_t* unwritten, auto&& blend) {
        for (uint32_t i = 0; i < count; ++i) {
            if (!layerFlags[i]) continue;
            // The flag is read for the blend before it is cleared below; the other order would
            // make the blend start from stale output.
            blend(i, unwritten[i] != 0);
            unwritten[i] = 0;
        }
    };
    auto vectorSection = [&](uint32_t count, const uint8_t* flags, uint8_t* unwritten, const float4* layer,
                             const float4* base, float4* out) {
        process(count, flags, unwritten, [&](uint32_t i, bool fresh) {
            const float4& b = fresh ? base[i] : out[i];
            // Additive layers scale their value by w without a limit. Override layers interpolate
            // below 1 and, from 1 upward, take the layer value itself, which avoids rounding and
            // never overshoots.
            if (additive)
                out[i] = b + layer[i] * w;
            else if (w < 1.0f)
                out[i] = b + (layer[i] - b) * w;
            else
                out[i] = layer[i];
        });
    };
    // Only output, layer mask and unwritten mask limit the range. The layer's values and the
    // defaults must cover it as well.
    uint32_t n = MinCount(MinCount(output.m_PositionCount, layerMask.m_PositionCount), unwrittenMask.m_PositionCount);
    vectorSection(n, layerMask.m_PositionValues.Get(), unwrittenMask.m_PositionValues.Get(),
                  layerValues.m_PositionValues.Get(), defaults.m_PositionValues.Get(), output.m_PositionValues.Get());
    n = MinCount(MinCount(output.m_ScaleCount, layerMask.m_ScaleCount), unwrittenMask.m_ScaleCount);
    vectorSection(n, layerMask.m_ScaleValues.Get(), unwrittenMask.m_ScaleValues.Get(), layerValues.m_ScaleValues.Get(),
                  defaults.m_ScaleValues.Get(), output.m_ScaleValues.Get());

    n = MinCount(MinCount(output.m_QuaternionCount, layerMask.m_QuaternionCount), unwrittenMask.m_QuaternionCount);
    const float4* layerQ = layerValues.m_QuaternionValues.Get();
    const float4* baseQ = defaults.m_QuaternionValues.Get();
    float4* outQ = output.m_QuaternionValues.Get();
    process(n, layerMask.m_QuaternionValues.Get(), unwrittenMask.m_QuaternionValues.Get(), [&](uint32_t i, bool fresh) {
        const float4 b = fresh ? baseQ[i] : outQ[i];
        const float4& l = layerQ[i];
        if (additive) {
            // Scaling x, y and z but not w, then normalizing, multiplies the tangent of the half
            // angle by w. Weight 0 gives no rotation and weight 1 the full one, but between them
            // the angle is approximate: half of a 90 degree turn comes out near 53 degrees, not
            // 45.
            float4 scaled(l.x * w, l.y * w, l.z * w, l.w);
            outQ[i] = QuatMul(b, Normalize4(scaled));
        } else if (w < 1.0f) {
            // The layer rotation is flipped into the base's hemisphere so the blend takes the
            // shorter way round; q and -q are the same rotation.
            float4 target = Dot4(l, b) < 0.0f ? -l : l;
            outQ[i] = Normalize4(b + (target - b) * w);
        } else {
            outQ[i] = l;
        }
    });

    n = MinCount(MinCount(output.m_FloatCount, layerMask.m_FloatCount), unwrittenMask.m_FloatCount);
    const float* layerF = layerValues.m_FloatValues.Get();
    const float* baseF = defaults.m_FloatValues.Get();
    float* outF = output.m_FloatValues.Get();
    process(n, layerMask.m_FloatValues.Get(), unwrittenMask.m_FloatValues.Get(), [&](uint32_t i, bool fresh) {
        float b = fresh ? baseF[i] : outF[i];
        if (additive)
            outF[i] = b + w * layerF[i];
        else if (w < 1.0f)
            outF[i] = w * layerF[i] + (1.0f - w) * b;
        else
            outF[i] = layerF[i];
    });

    n = MinCount(MinCount(output.m_IntCount, layerMask.m_IntCount), unwrittenMask.m_IntCount);
    const int32_t* layerI = layerValues.m_IntValues.Get();
    const int32_t* baseI = defaults.m_IntValues.Get();
    int32_t* outI = output.m_IntValues.Get();
    process(n, layerMask.m_IntValues.Get(), unwrittenMask.m_IntValues.Get(), [&](uint32_t i, bool fresh) {
        int32_t b = fresh ? baseI[i] : outI[i];
        // Integers cannot be mixed, so the layer wins above weight 0.5 and the base stays at
        // exactly 0.5 or below. The additive flag has no effect here. A fresh element under a
        // light layer still receives its default, because the caller clears its flag either way.
        outI[i] = (w >= 1.0f || w > 0.5f) ? layerI[i] : b;
    });
}

// Turns absolute values into offsets from the reference, in place, as additive layers in
// BlendLayerValues expect them. Calling it twice would subtract twice. Scales are differences too,
// not ratios: 1.5 against a reference of 1 leaves 0.5, which a layer at weight 0.5 adds to a base
// of 1 as 1.25.
void SubtractReferenceValues(const ValueArray& reference, ValueArray& values, const ValueArrayMask& mask) {
    for (uint32_t i = 0; i < MinCount(values.m_PositionCount, mask.m_PositionCount); ++i)
        if (mask.m_PositionValues[i])
            values.m_PositionValues[i] = values.m_PositionValues[i] - reference.m_PositionValues[i];
    // The inverse reference stands on the left because the additive layer multiplies base by delta
    // in that order. With the reference as base and weight 1, the product returns the original
    // rotation.
    for (uint32_t i = 0; i < MinCount(values.m_QuaternionCount, mask.m_QuaternionCount); ++i)
        if (mask.m_QuaternionValues[i])
            values.m_QuaternionValues[i] =
                Normalize4(QuatMul(QuatConjugate(reference.m_QuaternionValues[i]), values.m_QuaternionValues[i]));
    for (uint32_t i = 0; i < MinCount(values.m_ScaleCount, mask.m_ScaleCount); ++i)
        if (mask.m_ScaleValues[i]) values.m_ScaleValues[i] = values.m_ScaleValues[i] - reference.m_ScaleValues[i];
    for (uint32_t i = 0; i < MinCount(values.m_FloatCount, mask.m_FloatCount); ++i)
        if (mask.m_FloatValues[i]) values.m_FloatValues[i] = values.m_FloatValues[i] - reference.m_FloatValues[i];
}

// Shifts the values by the share t of the gap from stop to start. At t = 0 nothing changes; at t =
// 1 a value equal to stop lands on start, so the loop closes without a jump. With start 0 and stop
// 10, a value of 5 at t = 0.5 becomes 5 - 5 = 0, so steady drift is removed entirely.
void ApplyLoopBlend(const ValueArray& start, const ValueArray& stop, ValueArray& values, const ValueArrayMask& mask,
                    float t) {
    for (uint32_t i = 0; i < MinCount(values.m_PositionCount, mask.m_PositionCount); ++i)
        if (mask.m_PositionValues[i])
            values.m_PositionValues[i] =
                values.m_PositionValues[i] + (start.m_PositionValues[i] - stop.m_PositionValues[i]) * t;
    for (uint32_t i = 0; i < MinCount(values.m_ScaleCount, mask.m_ScaleCount); ++i)
        if (mask.m_ScaleValues[i])
            values.m_ScaleValues[i] = values.m_ScaleValues[i] + (start.m_ScaleValues[i] - stop.m_ScaleValues[i]) * t;
    for (uint32_t i = 0; i < MinCount(values.m_FloatCount, mask.m_FloatCount); ++i)
        if (mask.m_FloatValues[i]) values.m_FloatValues[i] += (start.m_FloatValues[i] - stop.m_FloatValues[i]) * t;
    for (uint32_t i = 0; i < MinCount(values.m_QuaternionCount, mask.m_QuaternionCount); ++i) {
        if (!mask.m_QuaternionValues[i]) continue;
        // The rotation that leads from stop to start: stop multiplied by d gives start. It
        // therefore has to be applied on the right of the value.
        float4 d = QuatMul(QuatConjugate(stop.m_QuaternionValues[i]), start.m_QuaternionValues[i]);
        // Takes the part t of that rotation with the same tangent scaling as additive layers:
        // exact at 0 and 1, approximate between.
        float4 dt = Normalize4(float4(t * d.x, t * d.y, t * d.z, d.w));
        values.m_QuaternionValues[i] = Normalize4(QuatMul(values.m_QuaternionValues[i], dt));
    }
}

// Copies values between arrays of different layout. indexMap needs one entry for each destination
// value, holding the position of its source in the source constant's list. Destinations without a
// usable source keep their current value.
void CopyMappedValues(const ValueArrayConstant& sourceConstant, const ValueArray& sourceValues,
                      const ValueArrayConstant& destinationConstant, ValueArray& destinationValues,
                      const int32_t* indexMap) {
    const ValueConstant* sources = sourceConstant.m_ValueArray.Get();
    const ValueConstant* destinations = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < destinationConstant.m_Count; ++i) {
        int32_t m = indexMap[i];
        // A negative entry means no source. It must be ruled out before the cast, which would turn
        // -1 into a huge index.
        if (m < 0 || uint32_t(m) >= sourceConstant.m_Count) continue;
        const ValueConstant& from = sources[m];
        const ValueConstant& to = destinations[i];
        // Nothing is converted. Even a bool and a trigger, which share a section, do not copy into
        // each other.
        if (from.m_Type != to.m_Type) continue;
        // The map gives list positions, while m_Index is the slot within the type's section. Both
        // slots are checked against the section counts below before use.
        uint32_t s = from.m_Index;
        uint32_t d = to.m_Index;
        switch (to.m_Type) {
            case kFloatType:
                if (s < sourceValues.m_FloatCount && d < destinationValues.m_FloatCount)
                    destinationValues.m_FloatValues[d] = sourceValues.m_FloatValues[s];
                break;
            case kIntType:
                if (s < sourceValues.m_IntCount && d < destinationValues.m_IntCount)
                    destinationValues.m_IntValues[d] = sourceValues.m_IntValues[s];
                break;
            case kBoolType:
            case kTriggerType:
                if (s < sourceValues.m_BoolCount && d < destinationValues.m_BoolCount)
                    destinationValues.m_BoolValues[d] = sourceValues.m_BoolValues[s];
                break;
            case kPositionType:
                if (s < sourceValues.m_PositionCount && d < destinationValues.m_PositionCount)
                    destinationValues.m_PositionValues[d] = sourceValues.m_PositionValues[s];
                break;
            case kQuaternionType:
                if (s < sourceValues.m_QuaternionCount && d < destinationValues.m_QuaternionCount)
                    destinationValues.m_QuaternionValues[d] = sourceValues.m_QuaternionValues[s];
                break;
            case kScaleType:
                if (s < sourceValues.m_ScaleCount && d < destinationValues.m_ScaleCount)
                    destinationValues.m_ScaleValues[d] = sourceValues.m_ScaleValues[s];
                break;
            default:
                break;
        }
    }
}

}  // namespace kinetra
