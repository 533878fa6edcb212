/*
 * Keeps a controller linked in two directions: to the users it tells about changes, and to the
 * clips whose changes it wants to hear of. Derived classes supply the clip list through
 * GetDependentClips, and UpdateClipDependencies rebuilds the links from it. On destruction the
 * users are told first and then both lists are emptied.
 */
#include "Runtime/Animator/RuntimeAnimatorController.h"

#include "Runtime/Animation/Motion.h"
#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialization/TransferFunctions.h"

Morva::RuntimeAnimatorController::RuntimeAnimatorController(MemoryLabel label, int creationMode)
    : NamedObject(label, creationMode), m_UserList(this), m_DependencyList(this) {}

// Derived destructors may have released the lists already; a second run finds them empty.
Morva::RuntimeAnimatorController::~RuntimeAnimatorController() { ReleaseUserLists(); }

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Morva::RuntimeAnimatorController)

void RegisterRuntimeAnimatorControllerClass() {
    AddClassLifecycleCallbacks(Morva::RuntimeAnimatorController::kClassID,
                               &Morva::RuntimeAnimatorController::RegisterClass, nullptr, nullptr, nullptr);
}

void Morva::RuntimeAnimatorController::ReleaseUserLists() {
    // Must come before the Clear calls, since an emptied user list has nobody left to notify.
    m_UserList.NotifyUsers(kDidModifyAnimatorController);
    m_DependencyList.Clear();
    m_UserList.Clear();
}

void Morva::RuntimeAnimatorController::NotifyUsersOfChange() { m_UserList.NotifyUsers(kDidModifyAnimatorController); }

void Morva::RuntimeAnimatorController::UpdateClipDependencies() {
    AnimationClipReferences clips = GetDependentClips();
    // Links are rebuilt from nothing, so clips that the controller no longer uses do not stay
    // linked.
    m_DependencyList.Clear();
    m_DependencyList.Reserve(clips.size());
    // Every clip is a Motion: linking its user list both ways lets its "OnDidModifyMotion" reach
    // this controller. References that do not resolve are skipped.
    for (const AnimationClipReference& clip : clips)
        if (Morva::Motion* motion = dynamic_object_cast<Morva::Motion>(ResolveObjectReference(clip.instanceID)))
            motion->LinkUserList(m_DependencyList);
}

template <class TransferFunction>
void Morva::RuntimeAnimatorController::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::RuntimeAnimatorController)
