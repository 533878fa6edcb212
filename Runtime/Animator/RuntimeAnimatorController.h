#pragma once
// RuntimeAnimatorController: the abstract asset that animators and override controllers play,
// with its users (told of changes) and its links to the clips it depends on.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Utilities/UserList.h"

namespace kinetra {
struct ControllerConstant;
struct AnimationSet;
}  // namespace kinetra

// A reference to an animation clip, stored as "PPtr<AnimationClip>" (the clip class belongs to
// the legacy animation module).
struct AnimationClipReference {
    int32_t instanceID = 0;
    bool operator==(const AnimationClipReference& other) const { return instanceID == other.instanceID; }
};
typedef std::vector<AnimationClipReference> AnimationClipReferences;

namespace Morva {
class RuntimeAnimatorController : public NamedObject {
    MORVA_DECLARE_OBJECT_CLASS(RuntimeAnimatorController, 93)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef NamedObject Super;
    ~RuntimeAnimatorController() override;

    virtual const kinetra::ControllerConstant* GetAsset() const = 0;
    virtual const kinetra::AnimationSet* GetAnimationSetBindings() const = 0;
    virtual AnimationClipReferences GetAnimationClips() const = 0;
    // The clip list the controller stores, read in place (valid until the list changes), or null when the list
    // is made on each call (an override controller's).
    virtual const AnimationClipReferences* GetStoredAnimationClips() const { return nullptr; }
    virtual std::string StringFromID(uint32_t id) const = 0;
    virtual void UpdateClipDependencies();
    virtual AnimationClipReferences GetDependentClips() const = 0;

    // "OnDidModifyAnimatorController" to every user.
    void NotifyUsersOfChange();
    AssetUserList& GetUserList() { return m_UserList; }
    AssetUserList& GetDependencyList() { return m_DependencyList; }

  protected:
    // The destructor's part shared with the derived classes' own destruction order.
    void ReleaseUserLists();

  private:
    AssetUserList m_UserList;
    AssetUserList m_DependencyList;
};
}  // namespace Morva

void RegisterRuntimeAnimatorControllerClass();
