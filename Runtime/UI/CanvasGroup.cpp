/*
 * Keeps one alpha and three flags for a subtree and sends a message down the hierarchy when a
 * value, the enabled state or the parent changes. The message carries no values, so receivers have
 * to read the groups again. Combined alpha is not cached: GetCanvasAlpha recurses to the outermost
 * canvas, and GetGroupAlpha multiplies in the enabled groups on the stretch between one canvas and
 * its parent.
 */
#include "Runtime/UI/CanvasGroup.h"

#include <cmath>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/UI/Canvas.h"

namespace UI {

namespace {
void CanvasGroupParentChangedHandler(Morva::Object* receiver, int, MessageData&) {
    static_cast<CanvasGroup*>(receiver)->SendCanvasGroupChanged();
}
}  // namespace

MORVA_IMPLEMENT_OBJECT_CLASS(CanvasGroup)

CanvasGroup::CanvasGroup(MemoryLabel label, int creationMode)
    : Super(label, creationMode), m_Alpha(1.0f), m_Interactable(1), m_BlocksRaycasts(1), m_IgnoreParentGroups(0) {}

CanvasGroup::~CanvasGroup() = default;

// The handler is registered under this class's id, which is what makes the static cast in it
// valid. Moving the object under another parent can change which groups apply, hence the message.
void CanvasGroup::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformParentChanged, &CanvasGroupParentChangedHandler,
                                              kMessageNoParameter);
}

template <class TransferFunction>
void CanvasGroup::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Alpha, "m_Alpha", kSerializedScriptFieldMask);
    // The flags are stored as bytes but transferred as bools, so they pass through locals that are
    // copied back only when reading.
    bool interactable = m_Interactable != 0, blocks = m_BlocksRaycasts != 0, ignore = m_IgnoreParentGroups != 0;
    transfer.Transfer(interactable, "m_Interactable", kSerializedScriptFieldMask);
    transfer.Transfer(blocks, "m_BlocksRaycasts", kSerializedScriptFieldMask);
    transfer.Transfer(ignore, "m_IgnoreParentGroups", kSerializedScriptFieldMask);
    transfer.Align();
    if constexpr (TransferFunction::kIsReading) {
        m_Interactable = interactable ? 1 : 0;
        m_BlocksRaycasts = blocks ? 1 : 0;
        m_IgnoreParentGroups = ignore ? 1 : 0;
    }
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(CanvasGroup)

void CanvasGroup::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    // Sends unless bits 0x1 and 0x4 are both set: mode 0x5 or 0x7 stays silent, while 0x1 or 0x4
    // alone sends.
    if ((awakeMode & 0x5) != 0x5) SendCanvasGroupChanged();
}

void CanvasGroup::CheckConsistency() {
    Super::CheckConsistency();
    // Not a number compares false both ways; it becomes 0 like any value below the range.
    if (!(m_Alpha >= 0.0f)) m_Alpha = 0.0f;
    if (m_Alpha > 1.0f) m_Alpha = 1.0f;
}

// A disabled group drops out of the alpha product, so both switching on and switching off must
// notify.
void CanvasGroup::AddToManager() { SendCanvasGroupChanged(); }
void CanvasGroup::RemoveFromManager() { SendCanvasGroupChanged(); }

void CanvasGroup::SetAlpha(float alpha) {
    m_Alpha = alpha;
    // Clamps the member just stored, so it has to run after the assignment and before the message:
    // 1.5 is kept as 1.
    CheckConsistency();
    SendCanvasGroupChanged();
}

void CanvasGroup::SetInteractable(bool value) {
    m_Interactable = value ? 1 : 0;
    SendCanvasGroupChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool value) {
    m_BlocksRaycasts = value ? 1 : 0;
    SendCanvasGroupChanged();
}

void CanvasGroup::SetIgnoreParentGroups(bool value) {
    m_IgnoreParentGroups = value ? 1 : 0;
    SendCanvasGroupChanged();
}

void CanvasGroup::SendCanvasGroupChanged() {
    Morva::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActiveInHierarchy()) return;
    Morva::Transform* transform = gameObject->GetTransform();
    if (transform == nullptr) return;
    MessageData data;
    transform->SendMessageToHierarchy(kOnCanvasGroupChanged, data);
}

// With alphas 0.5 and 0.8 on the way up and a start of 0.5 the result is 0.2. If the first group
// ignores its parents, the result is 0.5.
float GetGroupAlpha(Morva::Transform* transform, Morva::Transform* stop, float start) {
    float product = 1.0f;
    for (Morva::Transform* t = transform; t != nullptr && t != stop; t = t->GetParent()) {
        Morva::GameObject* gameObject = t->GetGameObjectPtr();
        if (gameObject == nullptr) continue;
        auto* group = static_cast<CanvasGroup*>(gameObject->FindComponentOfExactClass(CanvasGroup::kClassID));
        // A disabled group is passed over entirely, including its flag to ignore parents.
        if (group == nullptr || !group->GetEnabled()) continue;
        product *= group->GetAlpha();
        if (group->GetIgnoreParentGroups()) return product;
    }
    return product * start;
}

float GetCanvasAlpha(Canvas& canvas) {
    Canvas* parent = canvas.GetParentCanvas();
    float start = parent != nullptr ? GetCanvasAlpha(*parent) : 1.0f;
    Morva::GameObject* gameObject = canvas.GetGameObjectPtr();
    Morva::Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    Morva::Transform* stop = nullptr;
    // The walk stops short of the parent canvas's transform because a group there is already part
    // of the parent's alpha; counting it again would square it. For a root canvas stop stays null
    // and the walk runs to the top of the hierarchy.
    if (parent != nullptr && parent->GetGameObjectPtr() != nullptr) stop = parent->GetGameObjectPtr()->GetTransform();
    return GetGroupAlpha(transform, stop, start);
}

}  // namespace UI
