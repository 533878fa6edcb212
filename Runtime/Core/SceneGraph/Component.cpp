/*
 * Ties a component to its game object through m_GameObject: naming and message sending go through
 * that reference, and a component without an owner falls back to its class name or does nothing.
 * Loading stores the owner as an instance ID, AwakeAfterLoad resolves it, and CheckConsistency
 * then makes sure the owner's list also contains the component.
 */
#include "Runtime/Core/SceneGraph/Component.h"

#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/ScriptComponentHooks.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {
// Zero-initialized, so the hook pointers are null until SetScriptComponentHooks copies a set in;
// AwakeAll tests for that before sorting scripts.
ScriptComponentHooks s_ScriptHooks = {};
}

void SetScriptComponentHooks(const ScriptComponentHooks& hooks) { s_ScriptHooks = hooks; }
const ScriptComponentHooks& GetScriptComponentHooks() { return s_ScriptHooks; }

namespace Morva {

Component::Component(MemoryLabel label, int creationMode) : EditorExtension(label, creationMode) {}
Component::~Component() = default;

MORVA_IMPLEMENT_OBJECT_CLASS(Component)

void Component::AwakeAfterLoad(int awakeMode) {
    (void)awakeMode;
    // Called for its effect: it resolves the stored ID, and until then GetResolvedGameObjectPtr
    // returns null.
    m_GameObject.Get();
}

const char* Component::GetName() const {
    if (GameObject* gameObject = m_GameObject.Get()) return gameObject->GetName();
    return GetClassName();
}

void Component::SetName(const char* name) {
    if (GameObject* gameObject = m_GameObject.Get()) gameObject->SetName(name);
}

void Component::SendMessageToGameObject(const MessageIdentifier& message, MessageData& data) {
    if (GameObject* gameObject = m_GameObject.Get()) gameObject->SendMessageToComponents(message, data);
}

void Component::CheckConsistency() {
    GameObject* gameObject = m_GameObject.Get();
    if (gameObject == nullptr) return;
    if (gameObject->GetComponentIndex(this) != -1) return;
    std::string text =
        std::string("CheckConsistency: GameObject does not reference component ") + GetClassName() + ". Fixing.";
    ReportLogMessage(text.c_str(), __LINE__, kLogModeError, gameObject->GetInstanceID());
    // The full add, not AppendComponentEntry, so the component is also awakened and announced.
    gameObject->AddComponentInternal(this);
}

template <class TransferFunction>
void Component::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    // A clone's owner is not taken from the source's data.
    if ((transfer.GetFlags() & kIsCloningObject) != 0) return;
    PPtr<GameObject> reference(m_GameObject.GetInstanceID());
    transfer.Transfer(reference, "m_GameObject", kHideInEditorMask | kStrongPPtrMask | kIgnoreWithInspectorUndoMask);
    if constexpr (TransferFunction::kIsReading || TransferFunction::kIsRemapping) {
        // An unchanged, already resolved reference is left alone, so remapping to the same ID does
        // not discard the resolved pointer.
        if (reference.GetInstanceID() != m_GameObject.GetInstanceID() || !m_GameObject.IsResolved())
            m_GameObject.SetInstanceID(reference.GetInstanceID());
    }
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(Component)

}  // namespace Morva
