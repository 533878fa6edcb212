#pragma once
// UIPanel: the rect that owns every widget below it (up to the next panel). It keeps them in depth
// order and batches runs that share material, texture and shader into draw calls, optionally clips
// them to a rectangle with soft edges or a mask texture (accumulating down nested panels), culls what
// falls outside, and multiplies its alpha into theirs. Every enabled panel sits in one registry sorted
// by depth, which orders their draw calls; the first panel to reach its late update in a frame updates
// them all and hands out render queues from 3000.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/widgets/UIRect.h"

namespace MorvaEngine {
class Texture2D;
}
class UIDrawCall;
class UIDrawCallOnRenderCallback;
class UIPanel;
class UIWidget;

// UIPanel/RenderQueue: how the panel's draw calls get their render queues.
enum class UIPanelRenderQueue : int32_t { Automatic = 0, StartAt = 1, Explicit = 2 };
MORVA_ENUM_NAMED("", UIPanelRenderQueue, "UIPanel/RenderQueue", Automatic, StartAt, Explicit)

// UIPanel/OnGeometryUpdated: raised after a frame in which a widget of the panel changed geometry.
class UIPanelOnGeometryUpdated : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("", UIPanelOnGeometryUpdated, "UIPanel/OnGeometryUpdated", System::MulticastDelegate)
};
// UIPanel/OnClippingMoved: raised with the panel when its clip region or offset changes.
class UIPanelOnClippingMoved : public managed::DelegateOf<void(UIPanel*)> {
    MORVA_CLASS_NAMED("", UIPanelOnClippingMoved, "UIPanel/OnClippingMoved", System::MulticastDelegate)
};

class UIPanel : public UIRect {
    MORVA_CLASS("", UIPanel, UIRect)
  public:
    using RenderQueue = UIPanelRenderQueue;
    using OnGeometryUpdated = UIPanelOnGeometryUpdated;
    using OnClippingMoved = UIPanelOnClippingMoved;
    using Clipping = UIDrawCallClipping;
    using Vector2 = MorvaEngine::Vector2;
    using Vector4 = MorvaEngine::Vector4;
    using Matrix4x4 = MorvaEngine::Matrix4x4;
    using Bounds = MorvaEngine::Bounds;

    UIPanel();

    // The registry: every initialised, enabled panel by depth, then instance ID.
    static managed::List<UIPanel*>* get_list();
    static int32_t CompareFunc(UIPanel* a, UIPanel* b);
    static int32_t get_nextUnusedDepth();

    int32_t get_depth() const { return mDepth; }
    void set_depth(int32_t value);
    int32_t get_sortingOrder() const { return mSortingOrder; }
    void set_sortingOrder(int32_t value);
    float get_alpha() override { return mAlpha; }
    void set_alpha(float value) override;
    Clipping get_clipping() const { return mClipping; }
    void set_clipping(Clipping value);
    MorvaEngine::Texture2D* get_clipTexture() const { return mClipTexture.Get(); }
    void set_clipTexture(MorvaEngine::Texture2D* value);
    Vector2 get_clipOffset() const { return mClipOffset; }
    void set_clipOffset(Vector2 value);
    Vector4 get_baseClipRegion() const { return mClipRange; }
    void set_baseClipRegion(Vector4 value);
    Vector4 get_clipRange() const { return mClipRange; }
    void set_clipRange(Vector4 value) { set_baseClipRegion(value); }
    Vector2 get_clipSoftness() const { return mClipSoftness; }
    void set_clipSoftness(Vector2 value);
    Vector4 get_finalClipRegion();
    int32_t get_clipCount();
    bool get_hasClipping() const { return mClipping == Clipping::SoftClip || mClipping == Clipping::TextureMask; }
    bool get_hasCumulativeClipping() { return get_clipCount() != 0; }
    bool get_clipsChildren() { return get_clipCount() != 0; }
    bool get_canBeAnchored() override { return mClipping != Clipping::None; }
    UIPanel* get_parentPanel() const { return mParentPanel.Get(); }
    bool get_halfPixelOffset() const { return mHalfPixelOffset; }
    bool get_usedForUI();
    Vector3 get_drawCallOffset();
    float get_width() { return GetViewSize().x; }
    float get_height() { return GetViewSize().y; }
    managed::Array<Vector3>* get_localCorners() override;
    managed::Array<Vector3>* get_worldCorners() override;
    managed::Array<Vector3>* GetSides(Transform* relativeTo) override;

    Vector2 GetViewSize();
    Vector2 GetWindowSize();
    bool IsVisible(Vector3 worldPos);
    bool IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d);
    bool IsVisible(UIWidget* w);
    bool Affects(UIWidget* w);
    void UpdateTransformMatrix();
    void InvalidateClipping();
    virtual Vector3 CalculateConstrainOffset(Vector2 min, Vector2 max);
    bool ConstrainTargetToBounds(Transform* target, Bounds& targetBounds, bool immediate);
    bool ConstrainTargetToBounds(Transform* target, bool immediate);
    static UIPanel* Find(Transform* trans) { return Find(trans, false, -1); }
    static UIPanel* Find(Transform* trans, bool createIfMissing) { return Find(trans, createIfMissing, -1); }
    static UIPanel* Find(Transform* trans, bool createIfMissing, int32_t layer);
    // Tests: every widget's pass in full, as before unchanged widgets had their short answer (the same results).
    static void SetFullWidgetChecks(bool full);

    float CalculateFinalAlpha(int32_t frameID) override;
    void Invalidate(bool includeChildren) override;
    void SetRect(float x, float y, float width, float height) override;
    void ParentHasChanged() override;

    // Widgets and draw calls.
    void AddWidget(UIWidget* w);
    void RemoveWidget(UIWidget* w);
    void SortWidgets();
    UIDrawCall* FindDrawCall(UIWidget* w);
    void SetDirty();
    void RebuildAllDrawCalls() { mRebuild = true; }
    void Refresh();

    // Engine callbacks.
    void Awake();
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate();

    // Public settings.
    OnGeometryUpdated* onGeometryUpdated = nullptr;
    bool showInPanelTool = true;
    bool generateNormals = false;
    bool widgetsAreStatic = false;
    bool cullWhileDragging = true;
    bool alwaysOnScreen = false;
    bool anchorOffset = false;
    bool softBorderPadding = true;
    RenderQueue renderQueue = RenderQueue::Automatic;
    int32_t startingRenderQueue = 3000;
    // Run-time state.
    managed::List<UIWidget*>* widgets = nullptr;
    managed::List<UIDrawCall*>* drawCalls = nullptr;
    Matrix4x4 worldToLocal = Matrix4x4::get_identity();
    Vector4 drawCallClipRange{0.0f, 0.0f, 1.0f, 1.0f};
    OnClippingMoved* onClipMove = nullptr;

    // Update state a test or a tool may read.
    bool get_rebuildPending() const { return mRebuild; }

  protected:
    void OnInit() override;
    void OnStart() override;
    void OnAnchor() override;

  private:
    void UpdateSelf();
    void UpdateLayers();
    void UpdateWidgets();
    void FillAllDrawCalls();
    bool FillDrawCall(UIDrawCall* dc);
    void UpdateDrawCalls();
    void FindParent();
    void SuspendCulling();
    static void UpdateAll();

    managed::Ref<MorvaEngine::Texture2D> mClipTexture;
    float mAlpha = 1.0f;
    Clipping mClipping = Clipping::None;
    Vector4 mClipRange{0.0f, 0.0f, 300.0f, 200.0f};
    Vector2 mClipSoftness{4.0f, 4.0f};
    int32_t mDepth = 0;
    int32_t mSortingOrder = 0;
    bool mRebuild = false;
    bool mResized = false;
    Vector2 mClipOffset{0.0f, 0.0f};
    float mCullTime = 0.0f;
    float mUpdateTime = 0.0f;
    int32_t mMatrixFrame = -1;
    int32_t mAlphaFrameID = 0;
    int32_t mLayer = -1;
    Vector2 mMin{0.0f, 0.0f};
    Vector2 mMax{0.0f, 0.0f};
    bool mHalfPixelOffset = false;
    bool mSortWidgets = false;
    bool mUpdateScroll = false;
    managed::Ref<UIPanel> mParentPanel;
    UIDrawCallOnRenderCallback* mOnRender = nullptr;
    bool mForced = false;
};
