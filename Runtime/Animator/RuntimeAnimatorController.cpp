#include "Runtime/Animator/RuntimeAnimatorController.h"

#include "Runtime/Animation/Motion.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialization/TransferFunctions.h"

RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, int creationMode)
    : NamedObject(label, creationMode), m_UserList(this), m_DependencyList(this) {}

RuntimeAnimatorController::~RuntimeAnimatorController() { ReleaseUserLists(); }

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(RuntimeAnimatorController)

void RegisterRuntimeAnimatorControllerClass() {
    AddClassLifecycleCallbacks(RuntimeAnimatorController::kClassID, &RuntimeAnimatorController::RegisterClass, nullptr,
                               nullptr, nullptr);
}

void RuntimeAnimatorController::ReleaseUserLists() {
    m_UserList.NotifyUsers(kDidModifyAnimatorController);
    m_DependencyList.Clear();
    m_UserList.Clear();
}

void RuntimeAnimatorController::NotifyUsersOfChange() { m_UserList.NotifyUsers(kDidModifyAnimatorController); }

void RuntimeAnimatorController::UpdateClipDependencies() {
    AnimationClipReferences clips = GetDependentClips();
    m_DependencyList.Clear();
    m_DependencyList.Reserve(clips.size());
    // Every clip is a Motion: linking its user list both ways lets its "OnDidModifyMotion" reach
    // this controller. References that do not resolve are skipped.
    for (const AnimationClipReference& clip : clips)
        if (Motion* motion = dynamic_object_cast<Motion>(ResolveObjectReference(clip.instanceID)))
            motion->LinkUserList(m_DependencyList);
}

template <class TransferFunction>
void RuntimeAnimatorController::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(RuntimeAnimatorController)
