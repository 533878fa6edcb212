/*
 * Loads a controller's compiled constant into a blob allocator, checks it, and builds from it and
 * the clip list the binding set that animators evaluate with. Reading fills the blob and sets the
 * consistency flag; waking then links the clips and builds the set, and a changed clip builds it
 * again. Both the constant and the set are pointed to by animators, so users are notified before
 * either is freed. The set is destroyed before the blob, because it was created from the constant
 * that lives there.
 */
#include "Runtime/Animator/AnimatorController.h"

#include "Runtime/Animation/AnimatorPropertyBindings.h"
#include "Runtime/Animator/kinetra/ConstantTransfer.h"
#include "Runtime/Animator/kinetra/ConstantValidation.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/Utilities/LogReporter.h"

// A clip reference is stored as nothing but its object pointer, so a clip list has the same layout
// as a list of PPtr<AnimationClip>.
template <>
struct SerializeTraits<AnimationClipReference> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumEncodedSize = 8;
    static const char* GetTypeString() { return "PPtr<AnimationClip>"; }
    template <class TransferFunction>
    static void Transfer(AnimationClipReference& data, TransferFunction& transfer) {
        transfer.TransferPPtr(data.instanceID);
    }
};

namespace {
constexpr size_t kControllerBlobBlockSize = 4096;
constexpr size_t kControllerHintPerStoredByte = 16;
}  // namespace

AnimatorController::AnimatorController(MemoryLabel label, int creationMode)
    : Morva::RuntimeAnimatorController(label, creationMode),
      m_Allocator(kControllerBlobBlockSize),
      m_Controller(nullptr),
      m_ControllerSize(0),
      m_AnimationSetBindings(nullptr),
      m_BindingAllocator(int32_t(MemoryLabel::Animation)),
      m_ConstantConsistent(false) {}

AnimatorController::~AnimatorController() {
    // Has to come first: animators may still point into the binding set and the constant freed
    // below.
    NotifyUsersOfChange();
    m_TOS.clear();
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_BindingAllocator);
    m_AnimationSetBindings = nullptr;
    // The constant lives in the blob.
    m_Controller = nullptr;
    m_Allocator.Reset();
    m_AnimationClips.clear();
}

MORVA_IMPLEMENT_OBJECT_CLASS(AnimatorController)

void RegisterAnimatorControllerClass() {
    AddClassLifecycleCallbacks(AnimatorController::kClassID, &AnimatorController::RegisterClass,
                               &AnimatorController::InitializeClass, nullptr, nullptr);
}

void AnimatorController::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidModifyMotion, &AnimatorController::OnDidModifyMotionMessage,
                                              0);
}

void AnimatorController::OnDidModifyMotionMessage(Morva::Object* receiver, int, MessageData&) {
    // A clip changed: its curves and bindings may be new, so the set is built again.
    static_cast<AnimatorController*>(receiver)->RebuildAnimationSetBindings();
}

const kinetra::ControllerConstant* AnimatorController::GetAsset() const {
    return m_ConstantConsistent ? m_Controller : nullptr;
}

std::string AnimatorController::StringFromID(uint32_t id) const {
    TOSMap::const_iterator it = m_TOS.find(id);
    // An unknown id gives an empty string, not an error.
    return it != m_TOS.end() ? it->second : std::string();
}

void AnimatorController::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Waking again with a set already built changes nothing; without a constant there is nothing
    // to bind.
    if (m_AnimationSetBindings != nullptr || m_Controller == nullptr) return;
    // Linked before the set is built, so that a later change to any of these clips reaches this
    // controller.
    UpdateClipDependencies();
    RebuildAnimationSetBindings();
}

void AnimatorController::RebuildAnimationSetBindings() {
    // Animators hold pointers into the old set: they release them before it goes.
    NotifyUsersOfChange();
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_BindingAllocator);
    m_AnimationSetBindings = nullptr;
    // Tested only after the old set is gone, so an inconsistent constant leaves the controller
    // with no set instead of a stale one.
    if (!m_ConstantConsistent || m_Controller == nullptr) return;
    m_AnimationSetBindings = CreateAnimationSetBindings(m_Controller, GetAnimationClips(), m_BindingAllocator);
    if (m_AnimationSetBindings == nullptr)
        ReportLogFormat(kLogModeError, "Animator controller '%s' (instance ID %d): its clips could not be bound",
                        GetName(), GetInstanceID());
}

void AnimatorController::ReserveBlob(size_t bytesAvailable) {
    // Reserves once, while the blob is still unused; a later transfer keeps the storage it has.
    if (m_Controller != nullptr || m_Allocator.GetHead() != nullptr) return;
    size_t hint = m_ControllerSize;
    // The size comes from the data, so it is believed only up to 16 bytes per byte left to read.
    // With 1000 bytes left, 16000 passes (1000 is not above 1000), while 16016 gives 1001 and the
    // hint drops to 0. Dividing the hint avoids the overflow that multiplying the byte count could
    // cause. SIZE_MAX means there is no such limit.
    if (bytesAvailable != SIZE_MAX && hint / kControllerHintPerStoredByte > bytesAvailable) hint = 0;
    m_Allocator.Reserve(hint);
}

void AnimatorController::ValidateConstant() {
    m_ConstantConsistent = false;
    if (m_Controller == nullptr) return;
    std::string problem;
    m_ConstantConsistent = kinetra::ValidateControllerConstant(*m_Controller, problem);
    if (!m_ConstantConsistent)
        ReportLogFormat(kLogModeError,
                        "Animator controller '%s' (instance ID %d) has an inconsistent constant (%s); animators will "
                        "not bind it",
                        GetName(), GetInstanceID(), problem.c_str());
}

void AnimatorController::SetControllerConstant(kinetra::ControllerConstant* constant, const TOSMap& tos,
                                               uint32_t sizeHint) {
    // The blob allocator must own the constant, since nothing here frees it separately. Bindings
    // are not rebuilt by this call; RebuildAnimationSetBindings does that.
    m_Controller = constant;
    m_TOS = tos;
    m_ControllerSize = sizeHint;
    ValidateConstant();
}

template <class TransferFunction>
void AnimatorController::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    kinetra::memory::Allocator* previous = transfer.GetAllocator();
    // While this is set, arrays inside the constant come from the blob and live as long as it
    // does. The previous allocator is put back before returning.
    transfer.SetAllocator(&m_Allocator);
    // Goes ahead of the constant because ReserveBlob needs the size before the first allocation.
    transfer.Transfer(m_ControllerSize, "m_ControllerSize");
    if constexpr (TransferFunction::kIsTypeTree) {
        // A type tree needs only the shape, so a default constant on the stack serves and the blob
        // stays untouched.
        kinetra::ControllerConstant defaults;
        transfer.Transfer(defaults, "m_Controller");
    } else if constexpr (TransferFunction::kIsRemapping) {
        // Remapping does not visit the constant; the clip references it has to change are in
        // m_AnimationClips.
        ReserveBlob(SIZE_MAX);
    } else if constexpr (TransferFunction::kIsReading) {
        ReserveBlob(transfer.GetCachedReader().GetBytesLeft());
        if (m_Controller == nullptr) m_Controller = m_Allocator.Construct<kinetra::ControllerConstant>();
        if (m_Controller != nullptr)
            transfer.Transfer(*m_Controller, "m_Controller");
        else
            kinetra::StopConstantRead(transfer);
    } else {
        ReserveBlob(SIZE_MAX);
        if (m_Controller == nullptr) m_Controller = m_Allocator.Construct<kinetra::ControllerConstant>();
        // Stands in when the blob could not supply a constant, so that the field is still written.
        kinetra::ControllerConstant empty;
        transfer.Transfer(m_Controller != nullptr ? *m_Controller : empty, "m_Controller");
    }
    transfer.Transfer(m_TOS, "m_TOS");
    transfer.Transfer(m_AnimationClips, "m_AnimationClips");
    transfer.Align();
    transfer.SetAllocator(previous);
    if constexpr (TransferFunction::kIsReading) {
        // A read past the end may have left the constant half filled, so everything derived from
        // it is dropped: the pointer and flag first, then the bindings, then the blob they refer
        // to.
        if (transfer.GetCachedReader().IsOutOfBounds()) {
            ReportLogFormat(kLogModeError, "Animator controller '%s' (instance ID %d): its constant could not be read",
                            GetName(), GetInstanceID());
            m_Controller = nullptr;
            m_ConstantConsistent = false;
            DestroyAnimationSetBindings(m_AnimationSetBindings, m_BindingAllocator);
            m_AnimationSetBindings = nullptr;
            m_Allocator.Reset();
            m_TOS.clear();
        } else {
            ValidateConstant();
        }
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(AnimatorController)
