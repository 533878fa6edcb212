#pragma once
// RectTransform (class 224): a transform that also describes a rectangle relative to its parent's
// rectangle (anchors, anchored position, size delta, pivot). The rectangle is computed from the
// parent's and written back into the local position, so the ordinary hierarchy places the UI.
// Main thread only.

#include <cstdint>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/SceneGraph/Transform.h"

namespace UI {

// Bits RecalculateRect returns.
enum RectRecalculateBits : int { kRectMovedLocalPosition = 1, kRectChangedRect = 2 };

class RectTransform : public Morva::Transform {
    MORVA_DECLARE_OBJECT_CLASS(RectTransform, 224)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Transform Super;
    ~RectTransform() override;

    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void ResetInContext() override;
    void SupportedMessagesDidChange(uint32_t mask) override;
    void Deactivate(int deactivateMode) override;
    void RecordLayoutStateBeforeReparent() override;
    void RestoreLayoutStateAfterReparent() override;
    void SetAnchoredPositionFromMerge(const Vector3f& position) override;

    // The cached rectangle in this transform's own space (computed first when all four are 0).
    Rectf GetRect() {
        if (m_Rect.x == 0.0f && m_Rect.y == 0.0f && m_Rect.width == 0.0f && m_Rect.height == 0.0f) RecalculateRect();
        return m_Rect;
    }
    const Vector2f& GetAnchorMin() const { return m_AnchorMin; }
    const Vector2f& GetAnchorMax() const { return m_AnchorMax; }
    const Vector2f& GetAnchoredPosition() const { return m_AnchoredPosition; }
    const Vector2f& GetSizeDelta() const { return m_SizeDelta; }
    const Vector2f& GetPivot() const { return m_Pivot; }
    // Each does nothing when the value is approximately the stored one.
    void SetAnchorMin(const Vector2f& value);
    void SetAnchorMax(const Vector2f& value);
    void SetAnchoredPosition(const Vector2f& value);
    void SetSizeDelta(const Vector2f& value);
    void SetPivot(const Vector2f& value);

    Rectf GetRectInParentSpace();
    // kRectMovedLocalPosition and/or kRectChangedRect.
    int RecalculateRect();
    // RecalculateRect and, when the rectangle changed, the resized descendants and their
    // "OnRectTransformDimensionsChange" (children before their parents).
    void UpdateIfChanged();
    // Raises the managed reapplyDrivenProperties event (nothing without a scripting manager).
    void SendReapplyDrivenProperties();
    void OnTransformChanged(uint32_t mask);

    static void InitializeClass();

  private:
    void SetAndUpdate(Vector2f& field, const Vector2f& value);
    void UpdateChildRects();
    Vector3f PivotPositionInParent(const Rectf& parentSpaceRect) const;

    Vector2f m_AnchorMin;
    Vector2f m_AnchorMax;
    Vector2f m_AnchoredPosition;
    Vector2f m_SizeDelta;
    Vector2f m_Pivot;
    Rectf m_Rect;
    // Kept across a re-parenting that keeps the world pose.
    Rectf m_SavedRect;
    Vector3f m_SavedWorldPosition;
};

// |b - a| < max(0.000001 * max(|a|, |b|), 0.00008) for both components.
bool RectVectorsApproximatelyEqual(const Vector2f& a, const Vector2f& b);

}  // namespace UI
