#pragma once
// AnimatorOverrideController: plays another controller's state machines with some of its clips
// replaced. It answers the animator's questions by asking its base controller and substituting the
// clips of its (original, override) pairs.

#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/kinetra/Allocator.h"
#include "Runtime/Core/Objects/PPtr.h"

struct AnimationClipOverride {
    AnimationClipReference m_OriginalClip;
    AnimationClipReference m_OverrideClip;
};
typedef std::vector<AnimationClipOverride> AnimationClipOverrides;

namespace Morva {
class AnimatorOverrideController : public RuntimeAnimatorController {
    MORVA_DECLARE_OBJECT_CLASS(AnimatorOverrideController, 221)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef RuntimeAnimatorController Super;
    ~AnimatorOverrideController() override;

    static void InitializeClass();

    void AwakeAfterLoad(int awakeMode) override;

    // The base controller's constant and names; null and "" without a base.
    const kinetra::ControllerConstant* GetAsset() const override;
    std::string StringFromID(uint32_t id) const override;
    // Built on first use and kept until a clip or the base changes.
    const kinetra::AnimationSet* GetAnimationSetBindings() const override;
    // The base's clips with the overrides put in; a pair whose override is missing plays the original.
    AnimationClipReferences GetAnimationClips() const override;
    // As the clips played, but a pair always names its override, even one that is missing.
    AnimationClipReferences GetDependentClips() const override;

    RuntimeAnimatorController* GetController() const;
    void SetController(RuntimeAnimatorController* controller);
    const AnimationClipOverrides& GetClips() const { return m_Clips; }
    void SetClips(const AnimationClipOverrides& clips);

    // Drops the cached set and tells the users to rebind.
    void ReleaseBindingSet();

  private:
    static void OnAssetChangedMessage(Morva::Object* receiver, int messageIndex, struct MessageData& data);
    void BuildBindingSet() const;
    void DestroyBindingSet() const;
    void LinkToBase();
    // The base controller; null without one or when the bases lead back here (overrides naming each
    // other have no constant).
    RuntimeAnimatorController* GetBase() const;

    PPtr<RuntimeAnimatorController> m_Controller;
    AnimationClipOverrides m_Clips;
    mutable kinetra::AnimationSet* m_BindingSet;
    mutable kinetra::memory::KinetraAllocator m_Allocator;
    AssetUserNode m_BaseLink;
    bool m_Releasing;
};
}  // namespace Morva

void RegisterAnimatorOverrideControllerClass();
