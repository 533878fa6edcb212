#pragma once
// AnimatorController: the concrete controller asset. Its layers, state machines, blend trees and
// parameters are compiled into one relocatable constant held in the controller's chained allocator.

#include <map>

#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/kinetra/Allocator.h"

class AnimatorController : public Morva::RuntimeAnimatorController {
    MORVA_DECLARE_OBJECT_CLASS(AnimatorController, 91)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::RuntimeAnimatorController Super;
    typedef std::map<uint32_t, std::string> TOSMap;
    ~AnimatorController() override;

    static void InitializeClass();

    void AwakeAfterLoad(int awakeMode) override;

    // Null unless the constant loaded whole and its indices are consistent: an inconsistent
    // controller leaves its animators unbound.
    const kinetra::ControllerConstant* GetAsset() const override;
    const kinetra::AnimationSet* GetAnimationSetBindings() const override { return m_AnimationSetBindings; }
    AnimationClipReferences GetAnimationClips() const override { return m_AnimationClips; }
    const AnimationClipReferences* GetStoredAnimationClips() const override { return &m_AnimationClips; }
    std::string StringFromID(uint32_t id) const override;
    AnimationClipReferences GetDependentClips() const override { return GetAnimationClips(); }

    const kinetra::ControllerConstant* GetStoredConstant() const { return m_Controller; }
    bool IsConstantConsistent() const { return m_ConstantConsistent; }
    const TOSMap& GetTOS() const { return m_TOS; }
    uint32_t GetControllerSize() const { return m_ControllerSize; }
    kinetra::memory::ChainedAllocator& GetBlobAllocator() { return m_Allocator; }

    // Installs a constant built in this controller's blob allocator (fixtures, tools).
    void SetControllerConstant(kinetra::ControllerConstant* constant, const TOSMap& tos, uint32_t sizeHint);
    // Replaces the clip list and links the clips' user lists, so that a changed or destroyed clip
    // rebinds this controller.
    void SetAnimationClips(const AnimationClipReferences& clips) {
        m_AnimationClips = clips;
        UpdateClipDependencies();
    }
    // Tells the animators to drop their bindings, then binds the clips anew (after loading, and
    // whenever a clip changed).
    void RebuildAnimationSetBindings();

  private:
    static void OnDidModifyMotionMessage(Morva::Object* receiver, int messageIndex, struct MessageData& data);
    void ReserveBlob(size_t bytesAvailable);
    void ValidateConstant();

    AnimationClipReferences m_AnimationClips;
    kinetra::memory::ChainedAllocator m_Allocator;
    kinetra::ControllerConstant* m_Controller;
    uint32_t m_ControllerSize;
    kinetra::AnimationSet* m_AnimationSetBindings;
    kinetra::memory::KinetraAllocator m_BindingAllocator;
    TOSMap m_TOS;
    bool m_ConstantConsistent;
};

void RegisterAnimatorControllerClass();
