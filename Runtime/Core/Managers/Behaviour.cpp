/*
 * Keeps a behaviour in its class's manager only while it is enabled and active. AwakeAfterLoad and
 * SetEnabled work out the activity and pass it to UpdateEnabledState, which calls AddToManager or
 * RemoveFromManager only when the added state has to change. RegisterBehaviourClasses enters the
 * class callbacks that create and free the managers.
 */
#include "Runtime/Core/Managers/Behaviour.h"

#include "Runtime/Core/Managers/BehaviourManager.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Serialization/TransferFunctions.h"

using Morva::GameObject;

MORVA_IMPLEMENT_ABSTRACT_OBJECT_CLASS(Morva::Behaviour)

Morva::Behaviour::Behaviour(MemoryLabel label, int creationMode)
    : Super(label, creationMode), m_Enabled(1), m_IsAddedToManager(0) {}

Morva::Behaviour::~Behaviour() = default;

template <class TransferFunction>
void Morva::Behaviour::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // Only the enable flag is transferred. The added state starts at 0 in a new object, so a
    // loaded or cloned behaviour joins its manager through AwakeAfterLoad.
    transfer.Transfer(m_Enabled, "m_Enabled", kHideInEditorMask | kTreatIntegerValueAsBoolean);
    transfer.Align();
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(Morva::Behaviour)

void Morva::Behaviour::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActiveInHierarchy());
}

void Morva::Behaviour::Deactivate(int deactivateMode) {
    (void)deactivateMode;
    // A second call does nothing. m_Enabled is left alone, so a later UpdateEnabledState(true)
    // adds an enabled behaviour again.
    if (m_IsAddedToManager == 0) return;
    m_IsAddedToManager = 0;
    RemoveFromManager();
}

// The flag is written before the manager call, so a manager call that asks sees the new state.
void Morva::Behaviour::UpdateEnabledState(bool active) {
    if (active) {
        // Enabled 1 and added 0 adds, enabled 0 and added 1 removes, and equal states return here,
        // so no behaviour is added twice.
        if ((m_Enabled != 0) == (m_IsAddedToManager != 0)) return;
        if (m_Enabled != 0) {
            m_IsAddedToManager = 1;
            AddToManager();
        } else {
            m_IsAddedToManager = 0;
            RemoveFromManager();
        }
        return;
    }
    if (m_IsAddedToManager == 0) return;
    m_IsAddedToManager = 0;
    RemoveFromManager();
}

void Morva::Behaviour::SetEnabled(bool enable) {
    if ((m_Enabled != 0) == enable) return;
    m_Enabled = enable ? 1 : 0;
    GameObject* gameObject = GetGameObjectPtr();
    UpdateEnabledState(gameObject != nullptr && gameObject->IsActiveInHierarchy());
}

// --- Registration -----------------------------------------------------------------------------------

void RegisterBehaviourClasses() {
    AddClassLifecycleCallbacks(Morva::Behaviour::kClassID, &Morva::Behaviour::RegisterClass,
                               &Morva::Behaviour::InitializeClass, nullptr, &Morva::Behaviour::CleanupClass);
    AddClassLifecycleCallbacks(DelayedCallManager::kClassID, &DelayedCallManager::RegisterClass, nullptr, nullptr,
                               nullptr);
}
