#pragma once
// Name IDs of the animation system (CRC-32 of the UTF-8 text), the fixed table of value names the
// bindings use, and the value-constant services the binding code calls.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kinetra {

namespace memory {
class Allocator;
}
struct ValueArrayConstant;
struct ValueArray;
struct Skeleton;
struct SkeletonPose;

// Builds the CRC-32 table once (guarded; concurrent first calls see a complete table).
void InitNameHashTable();
// The standard reflected CRC-32 (zlib form) of the bytes; the empty name gives 0.
uint32_t HashName(std::string_view name);
// The running register of a transform path: 0xFFFFFFFF for the empty path; extending it feeds "/"
// and the component (the root's children take no separator). The path's ID is ~register.
constexpr uint32_t kEmptyPathRegister = 0xFFFFFFFFu;
uint32_t ExtendPathRegister(uint32_t parentRegister, std::string_view component);
inline uint32_t PathIDFromRegister(uint32_t pathRegister) { return ~pathRegister; }

constexpr int kBindingNameCount = 103;
struct BindingName {
    uint32_t hash;
    const char* name;
};
const BindingName* GetBindingNameTable();
// index 0 to 102.
uint32_t GetBindingNameHash(int index);
constexpr int kGravityWeightBindingName = 43;

// A header (alignment 8) and count entries (alignment 4) given the type and their position as
// index; m_ID is left 0 for the caller. Count 0 leaves the data pointer null.
ValueArrayConstant* CreateValueArrayConstant(uint32_t type, uint32_t count, memory::Allocator& allocator);
void InitValueArrayConstant(ValueArrayConstant* constant, uint32_t type, uint32_t count, memory::Allocator& allocator);
// A new header holding a copy of the first count entries (count must not exceed the source's).
ValueArrayConstant* CopyValueArrayConstant(const ValueArrayConstant& source, uint32_t count,
                                           memory::Allocator& allocator);
void DestroyValueArrayConstant(ValueArrayConstant* constant, memory::Allocator& allocator);
// Copies, for every source entry i whose map[i] is not -1 and whose destination entry has the same
// type, the value at the source index into the destination index.
void CopyValuesByConstant(const ValueArrayConstant& sourceConstant, const ValueArray& sourceValues,
                          const ValueArrayConstant& destinationConstant, ValueArray& destinationValues,
                          const int32_t* map);

// Per skeleton node, the value indices of its position, rotation and scale (-1 = not animated).
struct SkeletonTQSMap {
    int32_t m_TIndex = -1;
    int32_t m_QIndex = -1;
    int32_t m_SIndex = -1;
};
void SkeletonPoseToValues(const Skeleton& skeleton, const SkeletonPose& pose, const SkeletonTQSMap* bindings,
                          ValueArray& values);

}  // namespace kinetra
