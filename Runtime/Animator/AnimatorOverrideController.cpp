/*
 * Answers an animator's questions from a base controller, swaps clips on the way, and caches the
 * binding set built from the result. The set is created on the first GetAnimationSetBindings call
 * and lives in this object's own allocator. SetController, SetClips and the two change messages
 * drop it through ReleaseBindingSet. Queries reach the base through GetBase, which refuses looping
 * chains, so they give an empty or null answer instead of recursing. The link made by LinkToBase
 * registers this object as a user of its base.
 */
#include "Runtime/Animator/AnimatorOverrideController.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorPropertyBindings.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Serialization/TransferFunctions.h"

// Outside a type tree the names are dropped and the two references are told apart by position
// alone, so their order in Transfer is part of the stored format.
template <>
struct SerializeTraits<AnimationClipOverride> {
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumEncodedSize = 16;
    static const char* GetTypeString() { return "AnimationClipOverride"; }
    template <class TransferFunction>
    static void Transfer(AnimationClipOverride& data, TransferFunction& transfer) {
        OverrideClipField(transfer, data.m_OriginalClip.instanceID, "m_OriginalClip");
        OverrideClipField(transfer, data.m_OverrideClip.instanceID, "m_OverrideClip");
    }
    template <class TransferFunction>
    static void OverrideClipField(TransferFunction& transfer, int32_t& instanceID, const char* name) {
        // Only the type tree needs the field's name and PPtr type, so only that pass wraps the
        // reference in a named node.
        if constexpr (TransferFunction::kIsTypeTree) {
            transfer.BeginTransfer(name, "PPtr<AnimationClip>", &instanceID, 0);
            transfer.TransferPPtr(instanceID);
            transfer.EndTransfer();
        } else {
            (void)name;
            transfer.TransferPPtr(instanceID);
        }
    }
};

Morva::AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, int creationMode)
    : Morva::RuntimeAnimatorController(label, creationMode),
      m_BindingSet(nullptr),
      m_Allocator(int32_t(MemoryLabel::Animation)),
      m_BaseLink(this),
      m_Releasing(false) {}

// The set is freed first, while m_Allocator, from which it was built, still exists; members are
// destroyed only after this body ends.
Morva::AnimatorOverrideController::~AnimatorOverrideController() {
    DestroyBindingSet();
    m_BaseLink.Detach();
    m_Clips.clear();
    ReleaseUserLists();
}

MORVA_IMPLEMENT_OBJECT_CLASS(Morva::AnimatorOverrideController)

void RegisterAnimatorOverrideControllerClass() {
    AddClassLifecycleCallbacks(Morva::AnimatorOverrideController::kClassID,
                               &Morva::AnimatorOverrideController::RegisterClass,
                               &Morva::AnimatorOverrideController::InitializeClass, nullptr, nullptr);
}

void Morva::AnimatorOverrideController::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidModifyAnimatorController,
                                              &Morva::AnimatorOverrideController::OnAssetChangedMessage, 0);
    Morva::GameObject::RegisterMessageHandler(kClassID, kDidModifyMotion,
                                              &Morva::AnimatorOverrideController::OnAssetChangedMessage, 0);
}

void Morva::AnimatorOverrideController::OnAssetChangedMessage(Morva::Object* receiver, int, MessageData&) {
    // The base controller or a clip changed: the set goes, and the animators playing this
    // controller drop their bindings (they refer into the set) and rebind on their next update.
    static_cast<Morva::AnimatorOverrideController*>(receiver)->ReleaseBindingSet();
}

// Also runs when no set was built, passing null on. Clearing the pointer is what makes the next
// GetAnimationSetBindings call build afresh.
void Morva::AnimatorOverrideController::DestroyBindingSet() const {
    DestroyAnimationSetBindings(m_BindingSet, m_Allocator);
    m_BindingSet = nullptr;
}

void Morva::AnimatorOverrideController::ReleaseBindingSet() {
    // Overrides that name each other pass the message round: each releases once.
    if (m_Releasing) return;
    // Raised before the notification because that can come back here. If A and B override each
    // other, A notifies B, B notifies A, and A's second entry returns at once.
    m_Releasing = true;
    // Users are told while the set still exists, since their bindings point into it. Destroying it
    // first would leave them holding dangling pointers.
    NotifyUsersOfChange();
    DestroyBindingSet();
    m_Releasing = false;
}

// Follows the chain of overrides until it meets a controller that is not an override, or null,
// then returns the direct base rather than the end of the chain.
Morva::RuntimeAnimatorController* Morva::AnimatorOverrideController::GetBase() const {
    constexpr int kLongestOverrideChain = 64;
    Morva::RuntimeAnimatorController* base = m_Controller.Get();
    Morva::RuntimeAnimatorController* walk = base;
    for (int depth = 0; walk != nullptr; ++depth) {
        // The first test catches loops through this object; the depth limit ends loops further
        // down that never return here. Depth starts at 0, so 65 controllers may follow this one
        // and a 66th makes the result null.
        if (walk == this || depth > kLongestOverrideChain) return nullptr;
        Morva::AnimatorOverrideController* next = dynamic_cast<Morva::AnimatorOverrideController*>(walk);
        walk = next != nullptr ? next->m_Controller.Get() : nullptr;
    }
    return base;
}

// Returns the assigned controller as it stands, even where GetBase answers null because the chain
// loops.
Morva::RuntimeAnimatorController* Morva::AnimatorOverrideController::GetController() const {
    return m_Controller.Get();
}

void Morva::AnimatorOverrideController::LinkToBase() {
    if (Morva::RuntimeAnimatorController* base = m_Controller.Get())
        base->GetUserList().AddUser(m_BaseLink);
    else
        m_BaseLink.Detach();
}

// Only direct self-reference is turned into null here; longer loops are accepted and left to
// GetBase. The field is set first because LinkToBase reads it, and the old set is released last.
void Morva::AnimatorOverrideController::SetController(Morva::RuntimeAnimatorController* controller) {
    // A controller cannot override itself.
    if (controller == this) controller = nullptr;
    m_Controller = PPtr<Morva::RuntimeAnimatorController>(controller);
    LinkToBase();
    ReleaseBindingSet();
}

void Morva::AnimatorOverrideController::SetClips(const AnimationClipOverrides& clips) {
    m_Clips = clips;
    ReleaseBindingSet();
}

// Transfer fills m_Controller without going through SetController, so the link to the base has to
// be made here.
void Morva::AnimatorOverrideController::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    LinkToBase();
    NotifyUsersOfChange();
}

const kinetra::ControllerConstant* Morva::AnimatorOverrideController::GetAsset() const {
    Morva::RuntimeAnimatorController* base = GetBase();
    return base != nullptr ? base->GetAsset() : nullptr;
}

std::string Morva::AnimatorOverrideController::StringFromID(uint32_t id) const {
    Morva::RuntimeAnimatorController* base = GetBase();
    return base != nullptr ? base->StringFromID(id) : std::string();
}

// Keeps the length and order of the base's list. With base clips A, B, A and pairs A to X, B to a
// missing clip, the result is X, B, X.
AnimationClipReferences Morva::AnimatorOverrideController::GetAnimationClips() const {
    Morva::RuntimeAnimatorController* base = GetBase();
    if (base == nullptr) return AnimationClipReferences();
    AnimationClipReferences clips = base->GetAnimationClips();
    for (AnimationClipReference& clip : clips) {
        for (const AnimationClipOverride& pair : m_Clips) {
            if (!(pair.m_OriginalClip == clip)) continue;
            // The first pair naming the clip decides; a missing override plays the original.
            if (ResolveInstanceReference<Morva::AnimationClip>(pair.m_OverrideClip.instanceID) != nullptr)
                clip = pair.m_OverrideClip;
            // Stops even when the override was missing, so a later pair for the same clip is not
            // tried. It also keeps a clip just put in from being replaced again by a pair that
            // names it as an original.
            break;
        }
    }
    return clips;
}

// Differs from GetAnimationClips in skipping the lookup of the override: for a pair B to a missing
// clip, the entry becomes the missing reference and not B.
AnimationClipReferences Morva::AnimatorOverrideController::GetDependentClips() const {
    Morva::RuntimeAnimatorController* base = GetBase();
    if (base == nullptr) return AnimationClipReferences();
    AnimationClipReferences clips = base->GetAnimationClips();
    for (AnimationClipReference& clip : clips) {
        for (const AnimationClipOverride& pair : m_Clips) {
            if (!(pair.m_OriginalClip == clip)) continue;
            clip = pair.m_OverrideClip;
            break;
        }
    }
    return clips;
}

// Const because it only fills a cache on demand; the cast is needed where the pairs or the clip
// dependencies, which are not mutable, change. GetAsset is also null when the chain loops or the
// base itself has no constant.
void Morva::AnimatorOverrideController::BuildBindingSet() const {
    DestroyBindingSet();
    const kinetra::ControllerConstant* constant = GetAsset();
    Morva::AnimatorOverrideController* self = const_cast<Morva::AnimatorOverrideController*>(this);
    if (constant == nullptr) {
        // Without a base the pairs cannot mean anything: they are gone until the asset loads again.
        AnimationClipOverrides().swap(self->m_Clips);
        return;
    }
    self->UpdateClipDependencies();
    // Uses the played clips, not the dependent ones, so a missing override is bound as its
    // original.
    m_BindingSet = CreateAnimationSetBindings(constant, GetAnimationClips(), m_Allocator);
}

// A null result is not remembered: while there is no constant, each call tries to build again.
const kinetra::AnimationSet* Morva::AnimatorOverrideController::GetAnimationSetBindings() const {
    if (m_BindingSet == nullptr) BuildBindingSet();
    return m_BindingSet;
}

template <class TransferFunction>
void Morva::AnimatorOverrideController::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Controller, "m_Controller");
    transfer.Transfer(m_Clips, "m_Clips");
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::AnimatorOverrideController)
