#pragma once
// UIWidget: the base of every drawable element and the concrete class of an invisible widget that
// only occupies a rectangle: integer width and height placed by a pivot, a colour with its alpha, a
// depth within its panel, edge anchoring, membership of the panel that batches it, and change
// tracking that refills its geometry only after a real change and re-transforms it after a move.

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/math/Bounds.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "ui-toolkit/core/widgets/UIGeometry.h"
#include "ui-toolkit/core/widgets/UIRect.h"

namespace MorvaEngine {
class Material;
class Shader;
class Texture;
class Texture2D;
}  // namespace MorvaEngine
class UIDrawCall;
class UIDrawCallOnRenderCallback;
class UIPanel;
class UIWidget;

// UIWidget/OnDimensionsChanged: the widget moved or changed size relative to its panel.
class UIWidgetOnDimensionsChanged : public managed::DelegateOf<void()> {
    MORVA_CLASS_NAMED("", UIWidgetOnDimensionsChanged, "UIWidget/OnDimensionsChanged", System::MulticastDelegate)
};
// UIWidget/OnPostFillCallback: (widget, index of its first vertex, verts, uvs, cols) after a fill.
class UIWidgetOnPostFillCallback
    : public managed::DelegateOf<void(UIWidget*, int32_t, BetterList<MorvaEngine::Vector3>*,
                                      BetterList<MorvaEngine::Vector2>*, BetterList<MorvaEngine::Color32>*)> {
    MORVA_CLASS_NAMED("", UIWidgetOnPostFillCallback, "UIWidget/OnPostFillCallback", System::MulticastDelegate)
};
// UIWidget/HitCheck: whether the widget accepts a hit at a world point.
class UIWidgetHitCheck : public managed::DelegateOf<bool(MorvaEngine::Vector3)> {
    MORVA_CLASS_NAMED("", UIWidgetHitCheck, "UIWidget/HitCheck", System::MulticastDelegate)
};

class UIWidget : public UIRect {
    MORVA_CLASS("", UIWidget, UIRect)
  public:
    using Pivot = UIWidgetPivot;
    using AspectRatioSource = UIWidgetAspectRatioSource;
    using OnDimensionsChanged = UIWidgetOnDimensionsChanged;
    using OnPostFillCallback = UIWidgetOnPostFillCallback;
    using HitCheck = UIWidgetHitCheck;
    using Vector2 = MorvaEngine::Vector2;
    using Vector4 = MorvaEngine::Vector4;
    using Color = MorvaEngine::Color;
    using Color32 = MorvaEngine::Color32;
    using Bounds = MorvaEngine::Bounds;
    using Matrix4x4 = MorvaEngine::Matrix4x4;

    // Colour and alpha.
    Color get_color() const { return mColor; }
    void set_color(Color value);
    float get_alpha() override { return mColor.a; }
    void set_alpha(float value) override;

    // Pivot: set keeps the drawn rectangle where it was; rawPivot moves it.
    Pivot get_pivot() const { return mPivot; }
    void set_pivot(Pivot value);
    Pivot get_rawPivot() const { return mPivot; }
    void set_rawPivot(Pivot value);
    Vector2 get_pivotOffset() const;

    // Size.
    int32_t get_width() const { return mWidth; }
    void set_width(int32_t value);
    int32_t get_height() const { return mHeight; }
    void set_height(int32_t value);
    void SetDimensions(int32_t w, int32_t h);
    virtual int32_t get_minWidth() { return 2; }
    virtual int32_t get_minHeight() { return 2; }
    virtual Vector2 get_localSize();
    Vector2 get_relativeSize() const { return Vector2{1.0f, 1.0f}; }
    virtual Vector4 get_border() { return Vector4{0.0f, 0.0f, 0.0f, 0.0f}; }
    virtual void set_border(Vector4) {}

    // Depth.
    int32_t get_depth() const { return mDepth; }
    void set_depth(int32_t value);
    int32_t get_raycastDepth();

    // Corners and sides, in the widget's shared array (overwritten by the next call).
    managed::Array<Vector3>* get_localCorners() override;
    managed::Array<Vector3>* get_worldCorners() override;
    managed::Array<Vector3>* GetSides(Transform* relativeTo) override;
    Vector3 get_localCenter();
    Vector3 get_worldCenter();
    Bounds CalculateBounds() { return CalculateBounds(nullptr); }
    Bounds CalculateBounds(Transform* relativeParent);
    Vector4 get_drawRegion() const { return mDrawRegion; }
    void set_drawRegion(Vector4 value);
    virtual Vector4 get_drawingDimensions();

    // Material, texture and shader: none here; the setters fail (subclasses own them).
    virtual MorvaEngine::Material* get_material() { return nullptr; }
    virtual void set_material(MorvaEngine::Material* value);
    virtual MorvaEngine::Texture* get_mainTexture();
    virtual void set_mainTexture(MorvaEngine::Texture* value);
    virtual MorvaEngine::Shader* get_shader();
    virtual void set_shader(MorvaEngine::Shader* value);

    UIDrawCallOnRenderCallback* get_onRender() const { return mOnRender; }
    void set_onRender(UIDrawCallOnRenderCallback* value);

    // Colliders.
    void ResizeCollider();
    bool get_hasBoxCollider();

    // Panel membership.
    UIPanel* CreatePanel();
    void RemoveFromPanel();
    void ParentHasChanged() override;
    void CheckLayer();

    // Layout.
    void SetRect(float x, float y, float width, float height) override;
    virtual void MakePixelPerfect();
    virtual void UpgradeFrom265();
    bool get_isAnchoredHorizontally() override;
    bool get_isAnchoredVertically() override;

    // Change tracking and geometry (driven by the panel once per frame).
    float CalculateFinalAlpha(int32_t frameID) override;
    float CalculateCumulativeAlpha(int32_t frameID);
    void Invalidate(bool includeChildren) override;
    bool UpdateVisibility(bool visibleByAlpha, bool visibleByPanel);
    bool get_isVisible();
    bool get_hasVertices() const { return geometry != nullptr && geometry->verts->size > 0; }
    virtual void MarkAsChanged();
    void SetDirty();
    bool UpdateTransform(int32_t frame);
    bool UpdateGeometry(int32_t frame);
    // The panel's pass over a widget none of whose inputs changed: not moved or changed since its last pass, its
    // transform not marked changed (or the panel's widgets static), and its final alpha what it was or not shown.
    // Then it does what UpdateTransform and UpdateGeometry would do (its final alpha taken for this frame) and answers
    // true; otherwise it answers false having changed nothing that those two would see differently.
    bool UpdateIfUnchanged(int32_t frame, bool widgetsAreStatic);
    void WriteToBuffers(BetterList<Vector3>* v, BetterList<Vector2>* u, BetterList<Color32>* c, BetterList<Vector3>* n,
                        BetterList<Vector4>* t);
    // Appends the widget's quads in its local space; this widget draws nothing.
    virtual void OnFill(BetterList<Vector3>* verts, BetterList<Vector2>* uvs, BetterList<Color32>* cols);

    // Panel order: depth, then material (by instance ID; a material before none).
    static int32_t PanelCompareFunc(UIWidget* left, UIWidget* right);
    // The panels' order first.
    static int32_t FullCompareFunc(UIWidget* left, UIWidget* right);

    // Engine callbacks.
    virtual void Awake();
    void OnDestroy();
    void OnApplicationPause(bool paused);

    // The panel's view of the widget's flags (read by the panel's update and tests).
    bool get_isChangedForRebuild() const { return mChanged; }
    bool get_isMoved() const { return mMoved; }
    bool get_isInFront() const { return mIsInFront; }
    bool get_isVisibleByAlpha() const { return mIsVisibleByAlpha; }
    bool get_isVisibleByPanel() const { return mIsVisibleByPanel; }

    // Public settings.
    OnDimensionsChanged* onChange = nullptr;
    OnPostFillCallback* onPostFill = nullptr;
    bool autoResizeBoxCollider = false;
    bool hideIfOffScreen = false;
    AspectRatioSource keepAspectRatio = AspectRatioSource::Free;
    float aspectRatio = 1.0f;
    HitCheck* hitCheck = nullptr;
    // Run-time state.
    managed::Ref<UIPanel> panel;
    UIGeometry* geometry = managed::New<UIGeometry>();
    bool fillGeometry = true;
    managed::Ref<UIDrawCall> drawCall;

  protected:
    void OnInit() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnAnchor() override;
    void UpdateFinalAlpha(int32_t frameID);

    // Stored with the widget.
    Color mColor{1.0f, 1.0f, 1.0f, 1.0f};
    Pivot mPivot = Pivot::Center;
    int32_t mWidth = 100;
    int32_t mHeight = 100;
    int32_t mDepth = 0;

    UIDrawCallOnRenderCallback* mOnRender = nullptr;
    bool mPlayMode = true;
    Vector4 mDrawRegion{0.0f, 0.0f, 1.0f, 1.0f};
    Matrix4x4 mLocalToPanel{};
    bool mIsVisibleByAlpha = true;
    bool mIsVisibleByPanel = true;
    bool mIsInFront = true;
    float mLastAlpha = 0.0f;
    bool mMoved = false;
    managed::Array<Vector3>* mCorners = managed::Array<Vector3>::New(4);
    int32_t mAlphaFrameID = -1;
    int32_t mMatrixFrame = -1;
    Vector3 mOldV0{0.0f, 0.0f, 0.0f};
    Vector3 mOldV1{0.0f, 0.0f, 0.0f};

  private:
    void ComputeLocalToPanel(int32_t frame);
};

// UISnapshotPoint: marks an object as a snapshot point of an editor preview (tagged "EditorOnly").
class UISnapshotPoint : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("", UISnapshotPoint, MorvaEngine::MonoBehaviour)
  public:
    void Start();

    bool isOrthographic = true;
    float nearClip = -100.0f;
    float farClip = 100.0f;
    int32_t fieldOfView = 35;
    float orthoSize = 30.0f;
    managed::Ref<MorvaEngine::Texture2D> thumbnail;
};
