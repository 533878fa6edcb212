/*
 * Loads an avatar's constant into a blob allocator owned by the avatar and hands it out only once
 * it has passed validation. Transfer reads the size hint, reserves the blob, reads the constant
 * and the name table, then validates or drops everything. CheckConsistency can rebuild the human
 * skeleton's index table and validates again. GetAsset is the gate the result passes through, and
 * users on m_UserList are notified after loading and on destruction.
 */
#include "Runtime/Animator/Avatar.h"

#include "Runtime/Animator/kinetra/AvatarConstant.h"
#include "Runtime/Animator/kinetra/ConstantTransfer.h"
#include "Runtime/Animator/kinetra/ConstantValidation.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Utilities/LogReporter.h"

namespace {
constexpr size_t kAvatarBlobBlockSize = 4096;
// A stored size hint above this many bytes per stored byte cannot be right: it would only reserve
// memory that the read never fills.
constexpr size_t kAvatarHintPerStoredByte = 16;
}  // namespace

Avatar::Avatar(MemoryLabel label, int creationMode)
    : NamedObject(label, creationMode),
      m_Allocator(kAvatarBlobBlockSize),
      m_Avatar(nullptr),
      m_AvatarSize(0),
      m_ConstantConsistent(false),
      m_UserList(this) {}

// Users are notified before anything is torn down, so the constant is still there while they
// react. The blob's memory goes last, after the pointer into it is cleared.
Avatar::~Avatar() {
    m_UserList.NotifyUsers(kDidModifyAvatar);
    m_UserList.Clear();
    m_TOS.clear();
    m_Avatar = nullptr;
    m_Allocator.Reset();
}

MORVA_IMPLEMENT_OBJECT_CLASS(Avatar)

void RegisterAvatarClass() {
    AddClassLifecycleCallbacks(Avatar::kClassID, &Avatar::RegisterClass, nullptr, nullptr, nullptr);
}

const kinetra::AvatarConstant* Avatar::GetAsset() const { return m_ConstantConsistent ? m_Avatar : nullptr; }

// Goes through GetAsset, so an avatar whose constant failed validation is not human, whatever its
// skeleton holds.
bool Avatar::IsHuman() const {
    const kinetra::AvatarConstant* constant = GetAsset();
    if (constant == nullptr) return false;
    const kinetra::Human* human = constant->m_Human.Get();
    if (human == nullptr) return false;
    const kinetra::Skeleton* skeleton = human->m_Skeleton.Get();
    return skeleton != nullptr && skeleton->m_Count > 0;
}

void Avatar::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    m_UserList.NotifyUsers(kDidModifyAvatar);
}

void Avatar::CheckConsistency() {
    Super::CheckConsistency();
    if (m_Avatar == nullptr) return;
    kinetra::Human* human = m_Avatar->m_Human.Get();
    kinetra::Skeleton* humanSkeleton = human != nullptr ? human->m_Skeleton.Get() : nullptr;
    if (humanSkeleton == nullptr || humanSkeleton->m_Count == 0) return;
    // Only the counts are compared: a table of the right length is kept without looking at its
    // entries.
    if (m_Avatar->m_HumanSkeletonIndexCount == humanSkeleton->m_Count) return;
    // The index table does not match the human skeleton: rebuild it by node ID. The former table
    // stays in the blob until the allocator is reset.
    int32_t* indices = m_Allocator.ConstructArray<int32_t>(humanSkeleton->m_Count);
    if (indices == nullptr) return;
    kinetra::Skeleton empty;
    const kinetra::Skeleton* avatarSkeleton = m_Avatar->m_AvatarSkeleton.Get();
    // Without node IDs there is nothing to match on, so all entries become -1. A missing avatar
    // skeleton is replaced by an empty one for the matching.
    if (!humanSkeleton->m_ID.IsNull())
        kinetra::BuildSkeletonIndexArray(*humanSkeleton, avatarSkeleton != nullptr ? *avatarSkeleton : empty, indices);
    else
        for (uint32_t i = 0; i < humanSkeleton->m_Count; ++i) indices[i] = -1;
    m_Avatar->m_HumanSkeletonIndexCount = humanSkeleton->m_Count;
    m_Avatar->m_HumanSkeletonIndexArray = indices;
    // The earlier verdict was about the old table, so it must be reached again.
    ValidateConstant();
}

// Acts only before anything is in the blob. SIZE_MAX means the stored size is unknown and the hint
// is taken as it is.
void Avatar::ReserveBlob(size_t bytesAvailable) {
    if (m_Avatar != nullptr || m_Allocator.GetHead() != nullptr) return;
    size_t hint = m_AvatarSize;
    // Dividing the hint avoids the overflow that multiplying the byte count could cause. A hint of
    // 1,000,000 gives 62,500: with 1,000 bytes left it is dropped to 0, with 100,000 left it is
    // kept.
    if (bytesAvailable != SIZE_MAX && hint / kAvatarHintPerStoredByte > bytesAvailable) hint = 0;
    m_Allocator.Reserve(hint);
}

void Avatar::DropConstant() {
    m_Avatar = nullptr;
    m_ConstantConsistent = false;
    m_Allocator.Reset();
}

void Avatar::ValidateConstant() {
    // Starts from false, so having no constant also counts as not consistent.
    m_ConstantConsistent = false;
    if (m_Avatar == nullptr) return;
    std::string problem;
    m_ConstantConsistent = kinetra::ValidateAvatarConstant(*m_Avatar, problem);
    if (!m_ConstantConsistent)
        ReportLogFormat(kLogModeError,
                        "Avatar '%s' (instance ID %d) has an inconsistent constant (%s); animators will not bind it",
                        GetName(), GetInstanceID(), problem.c_str());
}

// Keeps the pointer without copying the constant, so its memory must last as long as the avatar
// uses it; the map is copied. Users are not notified here.
void Avatar::SetAvatarConstant(kinetra::AvatarConstant* constant, const TOSMap& tos, uint32_t sizeHint) {
    m_Avatar = constant;
    m_TOS = tos;
    m_AvatarSize = sizeHint;
    ValidateConstant();
}

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    kinetra::memory::Allocator* previous = transfer.GetAllocator();
    // Data read from here on is placed in this avatar's blob. The previous allocator must be put
    // back afterwards, or later objects would use this one.
    transfer.SetAllocator(&m_Allocator);
    // Has to come before the constant, because ReserveBlob takes its hint from this value.
    transfer.Transfer(m_AvatarSize, "m_AvatarSize");
    if constexpr (TransferFunction::kIsTypeTree) {
        kinetra::AvatarConstant defaults;
        transfer.Transfer(defaults, "m_Avatar");
    } else if constexpr (TransferFunction::kIsRemapping) {
        // Remapping does not visit the constant at all, only the fields around it.
        ReserveBlob(SIZE_MAX);
    } else if constexpr (TransferFunction::kIsReading) {
        ReserveBlob(transfer.GetCachedReader().GetBytesLeft());
        if (m_Avatar == nullptr) m_Avatar = m_Allocator.Construct<kinetra::AvatarConstant>();
        if (m_Avatar != nullptr)
            transfer.Transfer(*m_Avatar, "m_Avatar");
        else
            kinetra::StopConstantRead(transfer);
    } else {
        ReserveBlob(SIZE_MAX);
        if (m_Avatar == nullptr) m_Avatar = m_Allocator.Construct<kinetra::AvatarConstant>();
        // Stands in if the allocation failed, so the field is still transferred and the layout
        // stays the same.
        kinetra::AvatarConstant empty;
        transfer.Transfer(m_Avatar != nullptr ? *m_Avatar : empty, "m_Avatar");
    }
    transfer.Transfer(m_TOS, "m_TOS");
    transfer.SetAllocator(previous);
    if constexpr (TransferFunction::kIsReading) {
        // Checked after m_TOS, so running out of data in either the constant or the names discards
        // both.
        if (transfer.GetCachedReader().IsOutOfBounds()) {
            // Never keep a half-read constant: the avatar stays without one.
            ReportLogFormat(kLogModeError, "Avatar '%s' (instance ID %d): its constant could not be read", GetName(),
                            GetInstanceID());
            DropConstant();
            m_TOS.clear();
        } else {
            ValidateConstant();
        }
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Avatar)
