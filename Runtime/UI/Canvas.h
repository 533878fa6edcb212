#pragma once
// Canvas (class 223): the root of one user interface of the canvas UI. Every canvas renderer below
// it is drawn by the nearest enclosing canvas. A root canvas (or a nested one that overrides
// sorting) is listed by the canvas manager; other nested canvases draw inside their parent's
// element list at a placeholder. Main thread only.

#include <cstdint>

#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/DynamicArray.h"
#include "Runtime/UI/CanvasBatching.h"

namespace Morva {
class Transform;
}

namespace UI {

class RectTransform;

enum CanvasRenderMode : int32_t { kScreenSpaceOverlay = 0, kScreenSpaceCamera = 1, kWorldSpace = 2 };

class Canvas : public Morva::Behaviour {
    MORVA_DECLARE_OBJECT_CLASS(Canvas, 223)
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    typedef Morva::Behaviour Super;
    ~Canvas() override;

    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Serialized settings. A stored render mode outside 0-2 is kept as read; no path draws it.
    int32_t GetStoredRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int32_t mode);
    int32_t GetCameraInstanceID() const { return m_Camera; }
    void SetCameraInstanceID(int32_t instanceID);
    float GetPlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float distance) { m_PlaneDistance = distance; }
    bool GetStoredPixelPerfect() const { return m_PixelPerfect != 0; }
    void SetPixelPerfect(bool value) { m_PixelPerfect = value ? 1 : 0; }
    bool GetReceivesEvents() const { return m_ReceivesEvents != 0; }
    bool GetOverrideSorting() const { return m_OverrideSorting != 0; }
    void SetOverrideSorting(bool value);
    bool GetOverridePixelPerfect() const { return m_OverridePixelPerfect != 0; }
    void SetOverridePixelPerfect(bool value) { m_OverridePixelPerfect = value ? 1 : 0; }
    uint32_t GetSortingLayerID() const { return m_SortingLayerID; }
    void SetSortingLayerID(uint32_t id);
    int16_t GetSortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int16_t order);
    int16_t GetCachedSortingLayerValue() const { return m_CachedSortingLayerValue; }

    // The effective render mode: the root's, with a camera-space root without a camera as overlay.
    int32_t GetRenderMode() const;
    // The root's camera (resolved through the installed camera services), or null.
    Morva::Object* GetRootCamera() const;
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    Canvas* GetRootCanvas();
    // The canvas that sorts this one: the first upward that overrides sorting or has no parent.
    Canvas* GetSortingRoot();
    bool IsRootCanvas() const { return m_ParentCanvas == nullptr; }

    void UpdateCanvasHierarchy();
    void UpdateCanvasRectTransform(bool placeCamera);
    void PlaceInFrontOfCamera(uint32_t& mask);
    void UpdateCameraPlacement();

    // Only roots store these; a nested canvas forwards to its parent.
    void SetScaleFactor(float value);
    float GetScaleFactor() const;
    void SetReferencePixelsPerUnit(float value);
    float GetReferencePixelsPerUnit() const;
    bool GetPixelPerfect() const;
    AABB GetBounds();
    void MarkBoundsDirtyUpwards();

    // Element list, preparation and absolute depths.
    void RebuildElementList();
    bool Prepare();
    void AssignAbsoluteDepths();
    float GetCanvasAlpha();

    CanvasDrawList& GetDrawList() { return m_DrawList; }
    BatchedMeshMap& GetBatchedMeshes() { return m_BatchedMeshes; }
    const DynamicArray<Canvas*>& GetNestedCanvases() const { return m_NestedCanvases; }
    float GetPlaceholderOrder() const { return m_PlaceholderOrder; }
    Matrix4x4f overlayProjection;

    void OnTransformChanged(uint32_t mask);
    void OnCanvasHierarchyChanged();
    static void InitializeClass();
    static void CleanupClass();

  private:
    void LeaveCurrentPlace();
    void TakePlaceUnder(Canvas* parent);
    void RemoveFromNestedList(Canvas* nested);
    void NumberDepths(int32_t& counter);
    void SendDimensionsChangeToHierarchy();
    void AppendPlaceholderFor(Canvas* nested);
    Morva::Transform* GetTransformPtr() const;

    int32_t m_RenderMode;
    int32_t m_Camera;  // instance ID of the camera of a camera-space canvas
    float m_PlaneDistance;
    uint8_t m_PixelPerfect;
    uint8_t m_ReceivesEvents;
    uint8_t m_OverrideSorting;
    uint8_t m_OverridePixelPerfect;
    uint32_t m_SortingLayerID;
    int16_t m_SortingOrder;

    CanvasDrawList m_DrawList;
    BatchedMeshMap m_BatchedMeshes;
    Canvas* m_ParentCanvas;
    float m_PlaceholderOrder;
    float m_ScaleFactor;
    float m_ReferencePixelsPerUnit;
    Vector3f m_BoundsMin;
    Vector3f m_BoundsMax;
    uint8_t m_BoundsDirty;
    int16_t m_CachedSortingLayerValue;
    DynamicArray<Canvas*> m_NestedCanvases{MemoryLabel::DynamicArray};
};

// The nearest canvas on the game object or above it (any canvas, in its manager or not).
Canvas* FindCanvasInParents(Morva::Transform* transform);

}  // namespace UI
