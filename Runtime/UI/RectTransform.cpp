/*
 * Derives a transform's local position and its rectangle from anchors, anchored position, size
 * delta and pivot, measured against the parent's rectangle. Setters go through SetAndUpdate to
 * UpdateIfChanged, which recalculates this rectangle, then those of the children, and then sends
 * the dimensions message. Control also runs the other way: when the transform is moved directly,
 * OnTransformChanged works the move back into the anchored position. A parent's rectangle must be
 * current before its children's are calculated.
 */
#include "Runtime/UI/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Managers/MessageHandlers.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/MathSerializeTraits.h"
#include "Runtime/Core/SceneGraph/RectPlacementVersion.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace UI {

namespace {

void SendRectDimensionsChange(Morva::GameObject* gameObject) {
    if (gameObject == nullptr) return;
    MessageData data;
    gameObject->SendMessageToComponents(kOnRectTransformDimensionsChange, data);
}

// The class ID must match exactly, so a plain Transform gives null.
RectTransform* AsRectTransform(Morva::Transform* transform) {
    return transform != nullptr && transform->GetClassID() == RectTransform::kClassID
               ? static_cast<RectTransform*>(transform)
               : nullptr;
}

void RectTransformChangedHandler(Morva::Object* receiver, int, MessageData& data) {
    static_cast<RectTransform*>(receiver)->OnTransformChanged(uint32_t(data.data.intValue));
}

}  // namespace

// The limit is 0.00008 up to a magnitude of 80 and one millionth of the larger value above it: at
// 1000 it is 0.001. The negated test makes a NaN count as different.
bool RectVectorsApproximatelyEqual(const Vector2f& a, const Vector2f& b) {
    for (int i = 0; i < 2; ++i) {
        float limit = std::max(0.000001f * std::max(std::fabs(a[i]), std::fabs(b[i])), 0.00008f);
        if (!(std::fabs(b[i] - a[i]) < limit)) return false;
    }
    return true;
}

MORVA_IMPLEMENT_OBJECT_CLASS(RectTransform)

RectTransform::RectTransform(MemoryLabel label, int creationMode)
    : Super(label, creationMode),
      m_AnchorMin(0.5f, 0.5f),
      m_AnchorMax(0.5f, 0.5f),
      m_AnchoredPosition(0.0f, 0.0f),
      m_SizeDelta(100.0f, 100.0f),
      m_Pivot(0.5f, 0.5f) {
    // A rect transform always listens to its own transform changes.
    SetSupportsTransformChangedInternal(uint8_t(Morva::kSupportsTransformChanged));
}

RectTransform::~RectTransform() = default;

void RectTransform::InitializeClass() {
    Morva::GameObject::RegisterMessageHandler(kClassID, kTransformChanged, &RectTransformChangedHandler,
                                              kMessageIntParameter);
}

// The rectangle itself is not stored; AwakeAfterLoad calculates it again from these five values.
template <class TransferFunction>
void RectTransform::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_AnchorMin, "m_AnchorMin", kScriptVectorMask);
    transfer.Transfer(m_AnchorMax, "m_AnchorMax", kScriptVectorMask);
    transfer.Transfer(m_AnchoredPosition, "m_AnchoredPosition", kScriptVectorMask);
    transfer.Transfer(m_SizeDelta, "m_SizeDelta", kScriptVectorMask);
    transfer.Transfer(m_Pivot, "m_Pivot", kScriptVectorMask);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(RectTransform)

void RectTransform::AwakeAfterLoad(int awakeMode) {
    Super::AwakeAfterLoad(awakeMode);
    UpdateIfChanged();
    SendReapplyDrivenProperties();
}

void RectTransform::Reset() {
    Super::Reset();
    m_AnchorMin = Vector2f(0.5f, 0.5f);
    m_AnchorMax = Vector2f(0.5f, 0.5f);
    m_AnchoredPosition = Vector2f(0.0f, 0.0f);
    m_SizeDelta = Vector2f(100.0f, 100.0f);
    m_Pivot = Vector2f(0.5f, 0.5f);
}

void RectTransform::ResetInContext() {
    Super::ResetInContext();
    Morva::GameObject* gameObject = GetGameObjectPtr();
    auto* spriteRenderer = gameObject != nullptr
                               ? static_cast<Morva::SpriteRenderer*>(static_cast<Morva::Renderer*>(
                                     gameObject->FindComponentOfExactClass(Morva::SpriteRenderer::kClassID)))
                               : nullptr;
    if (spriteRenderer == nullptr) return;
    // The rectangle covers the sprite in world units, with the pivot where the sprite's own is. A
    // sprite without a positive pixels-to-units has no size in units: it counts as no sprite.
    Morva::Sprite* sprite = static_cast<Morva::Sprite*>(spriteRenderer->GetSprite());
    if (sprite == nullptr || !(sprite->GetPixelsToUnits() > 0)) {
        SetSizeDelta(Vector2f(1, 1));
        return;
    }
    // A sprite of 200 by 100 pixels at 100 pixels per unit gives a size of 2 by 1. If its bounds
    // start at (-0.5, -0.5), the pivot is (0.25, 0.5). A zero width or height would divide by
    // zero, so the pivot is then left as it was.
    const float unitsPerPixel = 1.0f / sprite->GetPixelsToUnits();
    const Vector2f size(sprite->GetRect().width * unitsPerPixel, sprite->GetRect().height * unitsPerPixel);
    SetSizeDelta(size);
    if (size.x != 0 && size.y != 0) {
        const Vector3f boundsMin = sprite->GetBounds(0, 0).GetMin();
        SetPivot(Vector2f(-boundsMin.x / size.x, -boundsMin.y / size.y));
    }
}

// Sets the flag again whatever the new messages are; OnTransformChanged depends on it to follow
// direct moves.
void RectTransform::SupportedMessagesDidChange(uint32_t) {
    SetSupportsTransformChangedInternal(uint8_t(Morva::kSupportsTransformChanged));
}

void RectTransform::Deactivate(int deactivateMode) {
    Super::Deactivate(deactivateMode);
    if (deactivateMode == Morva::kWillDestroySingleComponentDeactivate) {
        MessageData data;
        SendMessageToHierarchy(kOnRectTransformRemoved, data);
    }
    SendReapplyDrivenProperties();
}

// A value within the tolerance is dropped and the stored one kept, so no recalculation or message
// follows. The comparison is with the stored value, so a run of tiny steps does not add up.
void RectTransform::SetAndUpdate(Vector2f& field, const Vector2f& value) {
    if (RectVectorsApproximatelyEqual(field, value)) return;
    field = value;
    UpdateIfChanged();
}

void RectTransform::SetAnchorMin(const Vector2f& value) { SetAndUpdate(m_AnchorMin, value); }
void RectTransform::SetAnchorMax(const Vector2f& value) { SetAndUpdate(m_AnchorMax, value); }
void RectTransform::SetAnchoredPosition(const Vector2f& value) { SetAndUpdate(m_AnchoredPosition, value); }
void RectTransform::SetSizeDelta(const Vector2f& value) { SetAndUpdate(m_SizeDelta, value); }
void RectTransform::SetPivot(const Vector2f& value) { SetAndUpdate(m_Pivot, value); }

// With a parent rectangle of x -200 and width 400, anchors at 0.5, size 100, pivot 0.5 and
// position 10, x is 0 + 10 - 50 = -40 and the width 100. With anchors 0 and 1, size -20 and
// position 0, x is -200 + 10 = -190 and the width 380. A parent that is not a RectTransform counts
// as a default rectangle.
Rectf RectTransform::GetRectInParentSpace() {
    Rectf parent;
    if (RectTransform* parentRect = AsRectTransform(GetParent())) parent = parentRect->GetRect();
    Vector2f anchorMin(parent.x + parent.width * m_AnchorMin.x, parent.y + parent.height * m_AnchorMin.y);
    Vector2f anchorMax(parent.x + parent.width * m_AnchorMax.x, parent.y + parent.height * m_AnchorMax.y);
    Rectf r;
    r.x = anchorMin.x + m_AnchoredPosition.x - m_SizeDelta.x * m_Pivot.x;
    r.y = anchorMin.y + m_AnchoredPosition.y - m_SizeDelta.y * m_Pivot.y;
    r.width = anchorMax.x - anchorMin.x + m_SizeDelta.x;
    r.height = anchorMax.y - anchorMin.y + m_SizeDelta.y;
    return r;
}

Vector3f RectTransform::PivotPositionInParent(const Rectf& r) const {
    return Vector3f(r.x + r.width * m_Pivot.x, r.y + r.height * m_Pivot.y, GetLocalPosition().z);
}

int RectTransform::RecalculateRect() {
    Rectf parentSpace = GetRectInParentSpace();
    Vector3f pivot = PivotPositionInParent(parentSpace);
    int bits = 0;
    const Vector3f& local = GetLocalPosition();
    if (local.x != pivot.x || local.y != pivot.y || local.z != pivot.z) {
        SetLocalValuesInternal(GetLocalRotation(), pivot, GetLocalScale());
        SetHasChanged(true);
        // kAwakeChanged marks the move as this class's own, so OnTransformChanged does not work it
        // back into the anchored position.
        SendTransformChanged(kPositionChanged | kAwakeChanged);
        bits |= kRectMovedLocalPosition;
    }
    // The stored rectangle is relative to the pivot: x -40 with the pivot at 10 gives -50. A
    // change of anchored position alone therefore moves the transform but leaves the rectangle,
    // and so the children, as they were.
    Rectf localRect(parentSpace.x - pivot.x, parentSpace.y - pivot.y, parentSpace.width, parentSpace.height);
    if (localRect != m_Rect) {
        m_Rect = localRect;
        NoteRectPlacementChange();
        bits |= kRectChangedRect;
    }
    return bits;
}

// The descent stops at a child whose rectangle did not change. Messages go out from the deepest
// level up, so a receiver finds the rectangles below it already updated.
void RectTransform::UpdateChildRects() {
    for (int i = 0; i < GetChildCount(); ++i) {
        RectTransform* child = AsRectTransform(GetChild(i));
        if (child == nullptr) continue;
        if ((child->RecalculateRect() & kRectChangedRect) != 0) {
            child->UpdateChildRects();
            SendRectDimensionsChange(child->GetGameObjectPtr());
        }
    }
}

void RectTransform::UpdateIfChanged() {
    if ((RecalculateRect() & kRectChangedRect) == 0) return;
    UpdateChildRects();
    SendRectDimensionsChange(GetGameObjectPtr());
}

void RectTransform::OnTransformChanged(uint32_t mask) {
    if ((mask & kParentingChanged) != 0) {
        UpdateIfChanged();
        return;
    }
    if ((mask & kPositionChanged) == 0 || (mask & (kAwakeChanged | kSiblingOrderChanged)) != 0) return;
    // Someone moved the transform directly: the anchored position follows.
    Vector3f pivot = PivotPositionInParent(GetRectInParentSpace());
    const Vector3f& local = GetLocalPosition();
    // The gap between the actual and the expected position is added: expected x 10, moved to 25,
    // adds 15. The recalculation that follows then arrives at the same position.
    SetAnchoredPosition(m_AnchoredPosition + Vector2f(local.x - pivot.x, local.y - pivot.y));
}

void RectTransform::SendReapplyDrivenProperties() {
    if (GetScriptingManagerPtr() == nullptr) return;
    const ScriptingMethod* method =
        FindManagedMethodByName("MorvaEngine.dll", "MorvaEngine", "RectTransform", "SendReapplyDrivenProperties");
    if (method == nullptr) return;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(GetScriptingWrapper(this));
    invocation.contextInstanceID = GetInstanceID();
    invocation.Invoke();
}

void RectTransform::RecordLayoutStateBeforeReparent() {
    m_SavedRect = m_Rect;
    m_SavedWorldPosition = GetPosition();
}

// Needs RecordLayoutStateBeforeReparent to have run before the parent changed. The size is
// restored first: a saved width of 100 that became 140 takes 40 off the size delta. The fields are
// written directly, so the setters' tolerance drops no small correction.
void RectTransform::RestoreLayoutStateAfterReparent() {
    RecalculateRect();
    m_SizeDelta += Vector2f(m_SavedRect.width - m_Rect.width, m_SavedRect.height - m_Rect.height);
    RecalculateRect();
    Morva::Transform* parent = GetParent();
    Matrix4x4f worldToLocal = parent != nullptr ? parent->GetWorldToLocalMatrix() : GetWorldToLocalMatrix();
    // The world offset is turned as a vector, without translation, into the parent's space: under
    // a parent scaled by 2, an offset of 10 becomes 5.
    Vector3f offset = worldToLocal.MultiplyVector3(m_SavedWorldPosition - GetPosition());
    m_AnchoredPosition += Vector2f(offset.x, offset.y);
    UpdateIfChanged();
}

void RectTransform::SetAnchoredPositionFromMerge(const Vector3f& position) {
    SetAnchoredPosition(Vector2f(position.x, position.y));
}

}  // namespace UI
