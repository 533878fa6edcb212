/*
 * Hashes names and transform paths, creates and copies value constants, and moves values between
 * value arrays. Both lookup tables are filled on first use behind their own once flag, and filling
 * the name table hashes each text, which builds the CRC table first. A value constant entry gives
 * a type and an index within that type's section of a value array. The copy routine resolves both
 * ends of a mapping through such entries, while the pose routine writes to the sections directly
 * by index.
 */
#include "Runtime/Animator/kinetra/BindingNames.h"

#include <mutex>

#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"

namespace kinetra {

namespace {

uint32_t s_NameHashTable[256];
std::once_flag s_NameHashTableOnce;

// Entry i is the register after shifting the byte i out through eight steps. For i = 128, seven
// shifts bring the set bit down to 1 and the eighth step gives 0 ^ 0xEDB88320, so entry 128 is the
// polynomial itself.
void BuildNameHashTable() {
    // 0xEDB88320 is the bit reflection of the polynomial 0x04C11DB7.
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        s_NameHashTable[i] = crc;
    }
}

// Advances a raw register, with no inversion before or after, so a text can be fed in pieces: "a"
// and then "b" leaves the same register as "ab". The table must already be built, which is why the
// callers run InitNameHashTable first.
uint32_t FeedNameBytes(uint32_t crc, std::string_view bytes) {
    for (unsigned char b : bytes) crc = s_NameHashTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return crc;
}

// Positions matter: kGravityWeightBindingName is 43 and must keep pointing at "GravityWeight", so
// inserting or removing a text before it shifts the index. The list must also have
// kBindingNameCount texts, because missing ones would be null pointers, which HashName can't take.
const char* const kBindingNameTexts[kBindingNameCount] = {
    "T",
    "Q",
    "S",
    "A",
    "B",
    "C",
    "D",
    "E",
    "X",
    "Y",
    "Z",
    "W",
    "Result",
    "Min",
    "Max",
    "Value",
    "MinMin",
    "MinMax",
    "MaxMin",
    "MaxMax",
    "In",
    "Out",
    "RangeA",
    "RangeB",
    "RangeC",
    "RangeD",
    "RangeE",
    "WeightA",
    "WeightB",
    "WeightC",
    "WeightD",
    "WeightE",
    "OutA",
    "OutB",
    "OutC",
    "OutD",
    "OutE",
    "Num",
    "Den",
    "Rem",
    "DampTime",
    "DeltaTime",
    "PreviousValue",
    "GravityWeight",
    "SrcRefX",
    "DstRefX",
    "SrcPivotX",
    "DstPivotX",
    "RefWeight",
    "PivotWeight",
    "XI",
    "XO",
    "Condition",
    "StateTime",
    "StateSpeed",
    "StateExitTime",
    "DoTransition",
    "NextStateStartTime",
    "TransitionDuration",
    "TransitionOffset",
    "TransitionStartTime",
    "StateMachineWeight",
    "TransitionTime",
    "BlendWeight",
    "StateWeight",
    "StabilizeFeet",
    "RootX",
    "LeftFoot.WeightT",
    "LeftFoot.WeightR",
    "RightFoot.WeightT",
    "RightFoot.WeightR",
    "ComputeSource",
    "LookAt",
    "LeftFootX",
    "RightFootX",
    "LeftFootSpeedT",
    "LeftFootSpeedQ",
    "RightFootSpeedT",
    "RightFootSpeedQ",
    "LeftFootStableT",
    "LeftFootStableQ",
    "RightFootStableT",
    "RightFootStableQ",
    "RootSpeedT",
    "RootSpeedQ",
    "RootStableT",
    "RootStableQ",
    "LeftFootProjX",
    "RightFootProjX",
    "PlantFeet",
    "LeftFootSafeX",
    "RightFootSafeX",
    "PositionX",
    "PositionY",
    "PositionZ",
    "QuaternionX",
    "QuaternionY",
    "QuaternionZ",
    "QuaternionW",
    "ScaleX",
    "ScaleY",
    "ScaleZ",
    "DynamicCurve",
};

BindingName s_BindingNames[kBindingNameCount];
std::once_flag s_BindingNamesOnce;

// Gives the start of the section that holds values of `type` and sets `count` to its length in
// values, not bytes. Bools and triggers share one section. An unknown type gives null and a count
// of 0, so a bounds check against the count rejects each index.
template <class T>
T* SectionOf(const ValueArray& values, uint32_t type, uint32_t& count) {
    switch (type) {
        case kFloatType:
            count = values.m_FloatCount;
            return reinterpret_cast<T*>(values.m_FloatValues.Get());
        case kIntType:
            count = values.m_IntCount;
            return reinterpret_cast<T*>(values.m_IntValues.Get());
        case kBoolType:
        case kTriggerType:
            count = values.m_BoolCount;
            return reinterpret_cast<T*>(values.m_BoolValues.Get());
        case kPositionType:
            count = values.m_PositionCount;
            return reinterpret_cast<T*>(values.m_PositionValues.Get());
        case kQuaternionType:
            count = values.m_QuaternionCount;
            return reinterpret_cast<T*>(values.m_QuaternionValues.Get());
        case kScaleType:
            count = values.m_ScaleCount;
            return reinterpret_cast<T*>(values.m_ScaleValues.Get());
        default:
            count = 0;
            return nullptr;
    }
}

// Bytes per value in the section SectionOf returns for the same type; the two switches must cover
// the same types. Positions and scales take a full float4, so value 2 starts at byte 32. 0 marks
// an unknown type.
size_t ValueTypeSize(uint32_t type) {
    switch (type) {
        case kFloatType:
        case kIntType:
            return 4;
        case kBoolType:
        case kTriggerType:
            return 1;
        case kPositionType:
        case kQuaternionType:
        case kScaleType:
            return sizeof(float4);
        default:
            return 0;
    }
}

}  // namespace

void InitNameHashTable() { std::call_once(s_NameHashTableOnce, &BuildNameHashTable); }

uint32_t HashName(std::string_view name) {
    InitNameHashTable();
    // The register starts with all bits set and is inverted at the end, the same convention as the
    // path registers. Extending the empty path by "a" and then "b" and inverting the result
    // therefore equals HashName("a/b").
    return ~FeedNameBytes(0xFFFFFFFFu, name);
}

uint32_t ExtendPathRegister(uint32_t parentRegister, std::string_view component) {
    InitNameHashTable();
    uint32_t crc = parentRegister;
    if (parentRegister != kEmptyPathRegister) crc = FeedNameBytes(crc, "/");
    return FeedNameBytes(crc, component);
}

const BindingName* GetBindingNameTable() {
    // HashName enters call_once on the CRC table's flag from inside this one. That works because
    // the flags are different; sharing a single flag would deadlock.
    std::call_once(s_BindingNamesOnce, [] {
        for (int i = 0; i < kBindingNameCount; ++i)
            s_BindingNames[i] = BindingName{HashName(kBindingNameTexts[i]), kBindingNameTexts[i]};
    });
    return s_BindingNames;
}

uint32_t GetBindingNameHash(int index) {
    if (index < 0 || index >= kBindingNameCount) return 0;
    return GetBindingNameTable()[index].hash;
}

// Overwrites the array pointer without releasing what it held, so the constant should not own
// entries yet. The count is set only once the entries exist: after a failed allocation the
// constant is empty, not a count with a null array.
void InitValueArrayConstant(ValueArrayConstant* constant, uint32_t type, uint32_t count, memory::Allocator& allocator) {
    constant->m_Count = 0;
    constant->m_ValueArray = nullptr;
    if (count == 0) return;
    ValueConstant* entries = allocator.ConstructArray<ValueConstant>(count);
    if (entries == nullptr) return;
    for (uint32_t i = 0; i < count; ++i) {
        entries[i].m_Type = type;
        entries[i].m_Index = i;
    }
    constant->m_Count = count;
    constant->m_ValueArray = entries;
}

ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator) {
    ValueArrayConstant* constant = allocator.Construct<ValueArrayConstant>();
    // Null is returned only when the header can't be allocated. If just the entries fail, the
    // caller gets an empty constant, so a caller that needs all entries must compare m_Count with
    // its request.
    if (constant != nullptr) InitValueArrayConstant(constant, type, count, allocator);
    return constant;
}

ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator) {
    // A request beyond the source is cut down to it: asking for 5 entries of 3 copies 3.
    if (count > source.m_Count) count = source.m_Count;
    ValueArrayConstant* constant = allocator.Construct<ValueArrayConstant>();
    if (constant == nullptr) return nullptr;
    if (count == 0) return constant;
    ValueConstant* entries = allocator.ConstructArray<ValueConstant>(count);
    if (entries == nullptr) return constant;
    const ValueConstant* from = source.m_ValueArray.Get();
    // Entries keep the type and index they had in the source; they are not renumbered.
    for (uint32_t i = 0; i < count; ++i) entries[i] = from[i];
    constant->m_Count = count;
    constant->m_ValueArray = entries;
    return constant;
}

void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator) {
    if (constant == nullptr) return;
    // The entries go first, because their address is worked out from the offset stored in the
    // header.
    allocator.Deallocate(constant->m_ValueArray.Get());
    allocator.Deallocate(constant);
}

// `map` needs one element per source entry. Say source entry 1 is a float at index 4 and map[1] is
// 0, where destination entry 0 is a float at index 2: bytes 16 to 19 of the source floats go to
// bytes 8 to 11 of the destination floats. If two source entries map to the same target, the later
// one wins.
void CopyValuesByConstant(const ValueArrayConstant& sourceConstant, const ValueArray& sourceValues,
                          const ValueArrayConstant& destinationConstant, ValueArray& destinationValues,
                          const int32_t* map) {
    const ValueConstant* sources = sourceConstant.m_ValueArray.Get();
    const ValueConstant* destinations = destinationConstant.m_ValueArray.Get();
    for (uint32_t i = 0; i < sourceConstant.m_Count; ++i) {
        int32_t target = map[i];
        if (target < 0 || uint32_t(target) >= destinationConstant.m_Count) continue;
        const ValueConstant& from = sources[i];
        const ValueConstant& to = destinations[target];
        // The types must be identical. A bool is not copied to a trigger, although both live in
        // the same section.
        if (from.m_Type != to.m_Type) continue;
        size_t size = ValueTypeSize(from.m_Type);
        if (size == 0) continue;
        uint32_t fromCount = 0;
        uint32_t toCount = 0;
        const uint8_t* fromSection = SectionOf<uint8_t>(sourceValues, from.m_Type, fromCount);
        uint8_t* toSection = SectionOf<uint8_t>(destinationValues, to.m_Type, toCount);
        // The constants and the value arrays are separate objects, so an index from a constant is
        // checked against the section it is used on. A mismatch skips this entry and the loop goes
        // on.
        if (from.m_Index >= fromCount || to.m_Index >= toCount) continue;
        for (size_t b = 0; b < size; ++b) toSection[to.m_Index * size + b] = fromSection[from.m_Index * size + b];
    }
}

void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const SkeletonTQSMap* bindings,
                          ValueArray& values) {
    const xform* transforms = pose.m_X.Get();
    // Only nodes present in both the skeleton and the pose are written, so `bindings` must cover
    // at least that many nodes.
    uint32_t count = skeleton.m_Count < pose.m_Count ? skeleton.m_Count : pose.m_Count;
    for (uint32_t i = 0; i < count; ++i) {
        const SkeletonTQSMap& binding = bindings[i];
        // Position, rotation and scale are tested separately, so a node can be bound for only some
        // of them. Slots that no binding reaches keep their previous values.
        if (binding.m_TIndex >= 0 && uint32_t(binding.m_TIndex) < values.m_PositionCount)
            values.m_PositionValues[binding.m_TIndex] = transforms[i].t;
        if (binding.m_QIndex >= 0 && uint32_t(binding.m_QIndex) < values.m_QuaternionCount)
            values.m_QuaternionValues[binding.m_QIndex] = transforms[i].q;
        if (binding.m_SIndex >= 0 && uint32_t(binding.m_SIndex) < values.m_ScaleCount)
            values.m_ScaleValues[binding.m_SIndex] = transforms[i].s;
    }
}

}  // namespace kinetra
