#pragma once
// MorvaEngine.UI.Graphic: the base of everything drawn on a canvas. Property changes only mark the
// graphic dirty and queue it with the CanvasUpdateRegistry; the rebuild fills a pooled vertex list,
// lets the vertex modifiers of its game object rewrite it and hands it to the CanvasRenderer.
// GraphicRegistry lists the enabled graphics of each canvas for the graphic raycaster; the colour
// cross-fades run as a ColorTween in the graphic's TweenRunner.

#include <cstdint>

#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"
#include "scripting-api/events/MorvaAction.h"
#include "scripting-api/events/MorvaEvent.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/ui/IndexedSet.h"
#include "scripting-api/ui/TweenRunner.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/CanvasUpdateRegistry.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"

namespace MorvaEngine {
class Material;
class Texture;
class Texture2D;
}  // namespace MorvaEngine

namespace MorvaEngine::UI {

using VertexList = managed::List<UIVertex>;

// Components that rewrite a graphic's vertices after it filled them (vertex effects).
class IVertexModifier {
    MORVA_INTERFACE("MorvaEngine.UI", IVertexModifier)
  public:
    virtual void ModifyVertices(VertexList* verts) = 0;

  protected:
    ~IVertexModifier() = default;
};

// Components that replace the material a graphic renders with (masks).
class IMaterialModifier {
    MORVA_INTERFACE("MorvaEngine.UI", IMaterialModifier)
  public:
    virtual MorvaEngine::Material* GetModifiedMaterial(MorvaEngine::Material* baseMaterial) = 0;

  protected:
    ~IMaterialModifier() = default;
};

// Components told when a graphic beside them is enabled or disabled.
class IGraphicEnabledDisabled {
    MORVA_INTERFACE("MorvaEngine.UI", IGraphicEnabledDisabled)
  public:
    virtual void OnSiblingGraphicEnabledDisabled() = 0;

  protected:
    ~IGraphicEnabledDisabled() = default;
};

namespace CoroutineTween {

enum class ColorTweenMode : int32_t { All = 0, RGB = 1, Alpha = 2 };
MORVA_ENUM("MorvaEngine.UI.CoroutineTween", ColorTweenMode, All, RGB, Alpha)

class ColorTweenCallback : public MorvaEngine::Events::MorvaEvent<Color> {
    MORVA_CLASS_NAMED("MorvaEngine.UI.CoroutineTween", ColorTweenCallback, "ColorTween/ColorTweenCallback",
                      MorvaEngine::Events::MorvaEvent<Color>)
};

struct ColorTween {
    MORVA_VALUE_TYPE("MorvaEngine.UI.CoroutineTween", ColorTween)
  public:
    ColorTweenCallback* m_Target;
    Color m_StartColor;
    Color m_TargetColor;
    ColorTweenMode m_TweenMode;
    float m_Duration;
    bool m_IgnoreTimeScale;

    Color get_startColor() const { return m_StartColor; }
    void set_startColor(Color value) { m_StartColor = value; }
    Color get_targetColor() const { return m_TargetColor; }
    void set_targetColor(Color value) { m_TargetColor = value; }
    ColorTweenMode get_tweenMode() const { return m_TweenMode; }
    void set_tweenMode(ColorTweenMode value) { m_TweenMode = value; }
    float get_duration() const { return m_Duration; }
    void set_duration(float value) { m_Duration = value; }
    bool get_ignoreTimeScale() const { return m_IgnoreTimeScale; }
    void set_ignoreTimeScale(bool value) { m_IgnoreTimeScale = value; }
    float GetDuration() const { return m_Duration; }
    bool GetIgnoreTimescale() const { return m_IgnoreTimeScale; }

    void TweenValue(float floatPercentage);
    void AddOnChangedCallback(MorvaEngine::Events::MorvaAction<Color>* callback);
    bool ValidTarget() const { return m_Target != nullptr; }
};

}  // namespace CoroutineTween

class Graphic : public EventSystems::UIBehaviour, public ICanvasElement {
    MORVA_CLASS("MorvaEngine.UI", Graphic, EventSystems::UIBehaviour)
  public:
    using Action = MorvaEngine::Events::MorvaAction<>;
    using ColorTweenRunner = CoroutineTween::TweenRunner<CoroutineTween::ColorTween>;

    static MorvaEngine::Material* get_defaultGraphicMaterial();

    Color get_color() const { return m_Color; }
    void set_color(Color value);
    MorvaEngine::RectTransform* get_rectTransform();
    MorvaEngine::CanvasRenderer* get_canvasRenderer();
    MorvaEngine::Canvas* get_canvas();
    int32_t get_depth();

    virtual void SetAllDirty();
    virtual void SetLayoutDirty();
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    virtual MorvaEngine::Material* get_defaultMaterial() { return get_defaultGraphicMaterial(); }
    virtual MorvaEngine::Material* get_material();
    virtual void set_material(MorvaEngine::Material* value);
    virtual MorvaEngine::Material* get_materialForRendering();
    virtual MorvaEngine::Texture* get_mainTexture();
    void Rebuild(CanvasUpdate update) override;
    virtual void SetNativeSize() {}
    virtual bool Raycast(Vector2 sp, MorvaEngine::Camera* eventCamera);

    void RegisterDirtyLayoutCallback(Action* action);
    void UnregisterDirtyLayoutCallback(Action* action);
    void RegisterDirtyVerticesCallback(Action* action);
    void UnregisterDirtyVerticesCallback(Action* action);
    void RegisterDirtyMaterialCallback(Action* action);
    void UnregisterDirtyMaterialCallback(Action* action);

    Rect GetPixelAdjustedRect();
    // The same rectangle for `canvas`, what get_canvas gives: a generation asking more than one thing of its
    // canvas looks it up once.
    Rect PixelAdjustedRectIn(MorvaEngine::Canvas* canvas);
    Vector2 PixelAdjustPoint(Vector2 point);
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha) {
        CrossFadeColor(targetColor, duration, ignoreTimeScale, useAlpha, true);
    }
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

    // ICanvasElement.
    MorvaEngine::Transform* get_transform() override { return Component::get_transform(); }
    bool IsDestroyed() override { return UIBehaviour::IsDestroyed(); }

    // UIBehaviour hooks.
    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnBeforeTransformParentChanged() override;
    void OnTransformParentChanged() override;
    void OnDidApplyAnimationProperties() override { SetAllDirty(); }
    void OnCanvasHierarchyChanged() override;

    MorvaEngine::Material* m_Material = nullptr;
    Color m_Color{1, 1, 1, 1};
    MorvaEngine::RectTransform* m_RectTransform = nullptr;
    MorvaEngine::CanvasRenderer* m_CanvasRender = nullptr;
    MorvaEngine::Canvas* m_Canvas = nullptr;
    bool m_VertsDirty = false;
    bool m_MaterialDirty = false;
    Action* m_OnDirtyLayoutCallback = nullptr;
    Action* m_OnDirtyVertsCallback = nullptr;
    Action* m_OnDirtyMaterialCallback = nullptr;
    ColorTweenRunner* m_ColorTweenRunner = nullptr;

  protected:
    virtual void UpdateGeometry();
    virtual void UpdateMaterial();
    virtual void OnFillVBO(VertexList* vbo);

  private:
    // The rectangle UpdateGeometry read, which the fill's pixel-adjusted rectangle reuses while it
    // runs: the rectangle is read once per rebuild.
    Rect m_RebuildRect{};
    bool m_RebuildRectRead = false;
    // Made and bound to this graphic on first use.
    ColorTweenRunner* TweenRunnerForFades();
    void CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB);
    void CacheCanvas();
    void SendGraphicEnabledDisabled();
};

// The enabled graphics of each canvas, for the graphic raycaster.
class GraphicRegistry : public System::Object {
    MORVA_CLASS("MorvaEngine.UI", GraphicRegistry, System::Object)
  public:
    using GraphicSet = Collections::IndexedSet<Graphic*>;

    static GraphicRegistry* get_instance();
    static void RegisterGraphicForCanvas(MorvaEngine::Canvas* c, Graphic* graphic);
    static void UnregisterGraphicForCanvas(MorvaEngine::Canvas* c, Graphic* graphic);
    // The canvas's set itself (in set order), or a shared empty list.
    static managed::List<Graphic*>* GetGraphicsForCanvas(MorvaEngine::Canvas* canvas);

    managed::Dictionary<MorvaEngine::Canvas*, GraphicSet*>* m_Graphics =
        managed::New<managed::Dictionary<MorvaEngine::Canvas*, GraphicSet*>>();
};

// Raises a list's capacity to at least `capacity` (pooled lists keep their storage).
void EnsureVertexCapacity(VertexList* list, int32_t capacity);
// Appends `base` with its position and first UV replaced. The two are written into the added
// vertex: changing a local copy between appends made each append read back bytes just partly
// stored, a stall per vertex.
inline void AddVertex(VertexList* list, const UIVertex& base, Vector3 position, Vector2 uv0) {
    list->Add(base);
    UIVertex& added = (*list)[list->Count() - 1];
    added.position = position;
    added.uv0 = uv0;
}

}  // namespace MorvaEngine::UI
