/*
 * Turns a graphic's rect, colour and material into vertices and render state for its
 * CanvasRenderer. The Set...Dirty methods raise a flag and queue the graphic with
 * CanvasUpdateRegistry, which later calls Rebuild; that runs UpdateGeometry and UpdateMaterial for
 * the raised flags. Layout changes go to LayoutRebuilder instead, and colour fades skip the queue
 * by writing straight to the renderer. GraphicRegistry records which graphics belong to which
 * canvas, and the enable, disable and reparenting handlers keep it current. The default material,
 * white texture, vertex pool, registry and empty list are shared by all graphics and filled on
 * first need.
 */
#include "scripting-api/ui/core/Graphic.h"

#include "platform/managed/Binding.h"
#include "platform/managed/InterfaceCast.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/ui/ComponentListPool.h"
#include "scripting-api/ui/ObjectPool.h"
#include "scripting-api/ui/SetPropertyUtility.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/core/VertexEffects.h"
#include "scripting-api/ui/layout/LayoutRebuilder.h"

namespace MorvaEngine::UI {
using detail::Live;
using detail::SameObject;

namespace {
using VertexPool = ObjectPool<VertexList*>;
managed::StaticRoot<MorvaEngine::Material> s_DefaultUI{managed::StaticImage::Engine};
// Filled in Graphic::OnEnable, not on read, so get_mainTexture can return null before that has
// succeeded.
managed::StaticRoot<MorvaEngine::Texture2D> s_WhiteTexture{managed::StaticImage::Engine};
managed::StaticRoot<VertexPool> s_VboPool{managed::StaticImage::Engine};
managed::StaticRoot<GraphicRegistry> s_GraphicRegistry{managed::StaticImage::Engine};
managed::StaticRoot<managed::List<Graphic*>> s_EmptyGraphicList{managed::StaticImage::Engine};

constexpr int32_t kVertexPoolFloor = 300;

VertexPool* GraphicVertexPool() {
    if (s_VboPool.Get() == nullptr) {
        // One delegate raises a list's capacity to at least 300 vertices and the other empties it.
        // UpdateGeometry does neither itself, so it depends on the pool to hand it an empty list.
        s_VboPool = managed::New<VertexPool>(
            managed::NewDelegate<Events::MorvaAction<VertexList*>>(
                [](VertexList* l) { EnsureVertexCapacity(l, kVertexPoolFloor); }),
            managed::NewDelegate<Events::MorvaAction<VertexList*>>([](VertexList* l) { l->Clear(); }));
    }
    return s_VboPool.Get();
}

void GraphicMarkLayoutForRebuild(MorvaEngine::RectTransform* rect) { LayoutRebuilder::MarkLayoutForRebuild(rect); }

// Compares exactly, alpha included and without tolerance, so the smallest difference counts as
// another colour.
bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

// Grows the list and never shrinks it. A full list of 4 asked for 300 gets a new array of 300 with
// its 4 items copied, and its size stays 4. A pointer taken to the old array no longer refers to
// the list's storage afterwards.
void EnsureVertexCapacity(VertexList* list, int32_t capacity) {
    if (list->Capacity() >= capacity) return;
    auto* items = managed::Array<UIVertex>::New(capacity);
    for (int32_t i = 0; i < list->_size; ++i) items->Get()[i] = list->_items->Get()[i];
    list->_items = items;
    // Counts as a change to the list, as in .NET, where an enumerator compares the version to
    // notice one.
    ++list->_version;
}

// --- ColorTween ----------------------------------------------------------------------------------

namespace CoroutineTween {
void ColorTween::TweenValue(float floatPercentage) {
    if (!ValidTarget()) return;
    // Clamped to 0..1, so a late step at 1.2 counts as 1 and does not overshoot. From alpha 1 to
    // alpha 0, a step at 0.25 gives 0.75.
    float t = floatPercentage < 0.0f ? 0.0f : (floatPercentage > 1.0f ? 1.0f : floatPercentage);
    Color c{m_StartColor.r + (m_TargetColor.r - m_StartColor.r) * t,
            m_StartColor.g + (m_TargetColor.g - m_StartColor.g) * t,
            m_StartColor.b + (m_TargetColor.b - m_StartColor.b) * t,
            m_StartColor.a + (m_TargetColor.a - m_StartColor.a) * t};
    // The channels the mode leaves out go back to the start colour, so whatever the target holds
    // there has no effect. CrossFadeAlpha relies on this when it passes black.
    if (m_TweenMode == ColorTweenMode::Alpha) {
        c.r = m_StartColor.r;
        c.g = m_StartColor.g;
        c.b = m_StartColor.b;
    } else if (m_TweenMode == ColorTweenMode::RGB) {
        c.a = m_StartColor.a;
    }
    m_Target->Invoke(c);
}

void ColorTween::AddOnChangedCallback(MorvaEngine::Events::MorvaAction<Color>* callback) {
    // Made with the first callback; later callbacks join the same event and receive the same
    // colour.
    if (m_Target == nullptr) m_Target = managed::New<ColorTweenCallback>();
    m_Target->AddListener(callback);
}
}  // namespace CoroutineTween

// --- Graphic -------------------------------------------------------------------------------------

MorvaEngine::Material* Graphic::get_defaultGraphicMaterial() {
    // Tests for a live object and not just for null, so a material that has been destroyed is
    // fetched again.
    if (!Live(s_DefaultUI.Get())) s_DefaultUI = MorvaEngine::Canvas::GetDefaultCanvasMaterial();
    return s_DefaultUI.Get();
}

void Graphic::set_color(Color value) {
    // The colour is written into the vertices by OnFillVBO, so a change needs new geometry but no
    // new material.
    if (SetPropertyUtility::SetColor(m_Color, value)) SetVerticesDirty();
}

MorvaEngine::RectTransform* Graphic::get_rectTransform() {
    // A plain null test: once found, the transform stays cached even if it is destroyed, which is
    // why UpdateGeometry checks it with Live before reading the rect.
    if (m_RectTransform == nullptr) m_RectTransform = GetComponent<MorvaEngine::RectTransform>();
    return m_RectTransform;
}

MorvaEngine::CanvasRenderer* Graphic::get_canvasRenderer() {
    // Looked up again once the cached renderer is gone. The result can still be null or dead, so
    // callers that may run during teardown test it.
    if (!Live(m_CanvasRender)) m_CanvasRender = GetComponent<MorvaEngine::CanvasRenderer>();
    return m_CanvasRender;
}

MorvaEngine::Canvas* Graphic::get_canvas() {
    if (!Live(m_Canvas)) CacheCanvas();
    return m_Canvas;
}

// Without a renderer (destroyed beside the graphic) there is no depth: the NullReferenceException a
// member call on none raises, not a call through a null pointer.
int32_t Graphic::get_depth() {
    MorvaEngine::CanvasRenderer* renderer = get_canvasRenderer();
    if (renderer == nullptr) managed::ThrowNullReference();
    return renderer->get_absoluteDepth();
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty() {
    // An inactive graphic ignores dirty requests, here and in the two methods below; nothing is
    // lost, because OnEnable marks everything dirty.
    if (!IsActive()) return;
    GraphicMarkLayoutForRebuild(get_rectTransform());
    if (m_OnDirtyLayoutCallback != nullptr) m_OnDirtyLayoutCallback->Invoke();
}

void Graphic::SetVerticesDirty() {
    if (!IsActive()) return;
    // The flag is what tells Rebuild which half to redo, since vertices and material share the one
    // graphic queue. Being queued without a flag would rebuild nothing.
    m_VertsDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    if (m_OnDirtyVertsCallback != nullptr) m_OnDirtyVertsCallback->Invoke();
}

void Graphic::SetMaterialDirty() {
    if (!IsActive()) return;
    m_MaterialDirty = true;
    CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(this);
    if (m_OnDirtyMaterialCallback != nullptr) m_OnDirtyMaterialCallback->Invoke();
}

// A destroyed material counts as none and falls back to the default.
MorvaEngine::Material* Graphic::get_material() { return Live(m_Material) ? m_Material : get_defaultMaterial(); }

void Graphic::set_material(MorvaEngine::Material* value) {
    if (SameObject(m_Material, value)) return;
    m_Material = value;
    SetMaterialDirty();
}

MorvaEngine::Material* Graphic::get_materialForRendering() {
    const ComponentsOf components(this);
    MorvaEngine::Material* currentMat = get_material();
    for (int32_t i = 0; i < components.Count(); ++i) {
        auto* modifier = managed::InterfaceCast<IMaterialModifier>(components[i]);
        // Modifiers are chained in component order: with material M and modifiers A and then B,
        // the result is B(A(M)). m_Material itself is not changed.
        if (modifier != nullptr) currentMat = modifier->GetModifiedMaterial(currentMat);
    }
    return currentMat;
}

MorvaEngine::Texture* Graphic::get_mainTexture() { return s_WhiteTexture.Get(); }

void Graphic::Rebuild(CanvasUpdate update) {
    // Does its work in PreRender alone; the registry also calls in LatePreRender, which is ignored
    // here.
    if (update != CanvasUpdate::PreRender) return;
    if (m_VertsDirty) {
        UpdateGeometry();
        // Cleared after the update, so if UpdateGeometry throws the graphic still counts as dirty.
        m_VertsDirty = false;
    }
    if (m_MaterialDirty) {
        UpdateMaterial();
        m_MaterialDirty = false;
    }
}

void Graphic::UpdateGeometry() {
    VertexPool* pool = GraphicVertexPool();
    VertexList* vbo = pool->Get();
    MorvaEngine::RectTransform* rt = get_rectTransform();
    if (Live(rt)) {
        Rect r = rt->get_rect();
        // A rect with a negative side produces no vertices of its own, while a zero side still
        // passes. The modifiers and SetVertices below run either way, so an empty list replaces
        // the earlier mesh.
        if (r.m_Width >= 0 && r.m_Height >= 0) {
            struct RectScope {
                Graphic* g;
                // Done in a destructor so that the flag also drops when OnFillVBO throws;
                // otherwise later calls to GetPixelAdjustedRect would keep returning this old
                // rect.
                ~RectScope() { g->m_RebuildRectRead = false; }
            } scope{this};
            m_RebuildRect = r;
            // From here until the scope ends, PixelAdjustedRectIn can answer from m_RebuildRect
            // without reading the transform again.
            m_RebuildRectRead = true;
            OnFillVBO(vbo);
        }
    }
    {
        const ComponentsOf components(this);
        for (int32_t i = 0; i < components.Count(); ++i) {
            auto* modifier = managed::InterfaceCast<IVertexModifier>(components[i]);
            // Each modifier edits the same list in component order, so a later one sees the
            // vertices an earlier one added or moved.
            if (modifier != nullptr) modifier->ModifyVertices(vbo);
        }
    }
    get_canvasRenderer()->SetVertices(vbo);
    // Released only after SetVertices has read the list, because the pool empties it and may hand
    // it to another graphic.
    pool->Release(vbo);
}

void Graphic::UpdateMaterial() {
    if (!IsActive()) return;
    get_canvasRenderer()->SetMaterial(get_materialForRendering(), get_mainTexture());
}

void Graphic::OnFillVBO(VertexList* vbo) {
    Rect r = GetPixelAdjustedRect();
    float x0 = r.m_XMin, y0 = r.m_YMin, x1 = r.m_XMin + r.m_Width, y1 = r.m_YMin + r.m_Height;
    UIVertex vert = UIVertex::get_simpleVert();
    vert.color = Color32::FromColor(m_Color);
    // Each row is x, y, u, v, going from bottom left to top left, top right and bottom right. A
    // rect at (-50, -10) sized 100 by 20 gives (-50,-10), (-50,10), (50,10), (50,-10), with the
    // texture stretched across the whole rect.
    const float corners[4][4] = {{x0, y0, 0, 0}, {x0, y1, 0, 1}, {x1, y1, 1, 1}, {x1, y0, 1, 0}};
    for (const auto& c : corners) AddVertex(vbo, vert, Vector3{c[0], c[1], 0}, Vector2{c[2], c[3]});
}

Rect Graphic::GetPixelAdjustedRect() { return PixelAdjustedRectIn(get_canvas()); }

Rect Graphic::PixelAdjustedRectIn(MorvaEngine::Canvas* c) {
    // Without a live pixel-perfect canvas the plain rect is enough: the saved one during a
    // geometry rebuild, otherwise a fresh read.
    if (!Live(c) || !c->get_pixelPerfect()) return m_RebuildRectRead ? m_RebuildRect : get_rectTransform()->get_rect();
    return RectTransformUtility::PixelAdjustRect(get_rectTransform(), c);
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) {
    MorvaEngine::Canvas* c = get_canvas();
    if (!Live(c) || !c->get_pixelPerfect()) return point;
    return RectTransformUtility::PixelAdjustPoint(point, Component::get_transform(), c);
}

// Walks from this graphic up to the root and asks each raycast filter on the way; a single refusal
// rejects the point. A graphic with no filters above it or on it accepts any point, since its own
// rect is not tested here.
bool Graphic::Raycast(Vector2 sp, MorvaEngine::Camera* eventCamera) {
    MorvaEngine::Transform* t = Component::get_transform();
    managed::List<MorvaEngine::Component*>* components = ComponentListPool::Get();
    bool ignoreParentGroups = false;
    while (Live(t)) {
        t->get_gameObject()->GetComponents<MorvaEngine::Component>(components);
        for (int32_t i = 0; i < components->Count(); ++i) {
            // Every component: the canvas group, a native component, is a filter too.
            System::Object* component = (*components)[i];
            auto* filter = managed::InterfaceCast<MorvaEngine::ICanvasRaycastFilter>(component);
            if (filter == nullptr) continue;
            if (auto* group = managed::As<MorvaEngine::CanvasGroup*>(component)) {
                if (ignoreParentGroups) continue;
                // The group that sets this is still asked itself; the groups met after it are
                // skipped. With such a group on a panel and another on the root, the root's group
                // is not consulted, but a filter on the root that is not a group still is.
                ignoreParentGroups = group->get_ignoreParentGroups();
            }
            if (!filter->IsRaycastLocationValid(sp, eventCamera)) {
                // The pooled list has to go back on this early exit as well as at the end.
                ComponentListPool::Release(components);
                return false;
            }
        }
        t = t->get_parent();
    }
    ComponentListPool::Release(components);
    return true;
}

void Graphic::RegisterDirtyLayoutCallback(Action* action) {
    // Combining builds a new delegate and leaves the old one as it was, so the result must be
    // assigned back. Removing the last action leaves null, which is why the Set...Dirty methods
    // test for it.
    m_OnDirtyLayoutCallback = managed::Combine(m_OnDirtyLayoutCallback, action);
}
void Graphic::UnregisterDirtyLayoutCallback(Action* action) {
    m_OnDirtyLayoutCallback = managed::Remove(m_OnDirtyLayoutCallback, action);
}
void Graphic::RegisterDirtyVerticesCallback(Action* action) {
    m_OnDirtyVertsCallback = managed::Combine(m_OnDirtyVertsCallback, action);
}
void Graphic::UnregisterDirtyVerticesCallback(Action* action) {
    m_OnDirtyVertsCallback = managed::Remove(m_OnDirtyVertsCallback, action);
}
void Graphic::RegisterDirtyMaterialCallback(Action* action) {
    m_OnDirtyMaterialCallback = managed::Combine(m_OnDirtyMaterialCallback, action);
}
void Graphic::UnregisterDirtyMaterialCallback(Action* action) {
    m_OnDirtyMaterialCallback = managed::Remove(m_OnDirtyMaterialCallback, action);
}

Graphic::ColorTweenRunner* Graphic::TweenRunnerForFades() {
    // Made on the first fade and kept, so later fades of this graphic share one runner.
    if (m_ColorTweenRunner == nullptr) {
        m_ColorTweenRunner = managed::New<ColorTweenRunner>();
        m_ColorTweenRunner->Init(this);
    }
    return m_ColorTweenRunner;
}

void Graphic::CrossFadeColor(Color targetColor, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB) {
    MorvaEngine::CanvasRenderer* renderer = get_canvasRenderer();
    if (!Live(renderer) || (!useRGB && !useAlpha)) return;
    // Starts from what the renderer shows now, not from m_Color, so a fade that interrupts another
    // continues from the colour reached so far.
    Color current = renderer->GetColor();
    if (SameColor(current, targetColor)) return;
    using CoroutineTween::ColorTweenMode;
    // The case with neither flag has already returned above, so the last choice can only mean
    // alpha alone.
    ColorTweenMode mode =
        useRGB && useAlpha ? ColorTweenMode::All : (useRGB ? ColorTweenMode::RGB : ColorTweenMode::Alpha);
    CoroutineTween::ColorTween colorTween{};
    colorTween.m_Duration = duration;
    colorTween.m_StartColor = current;
    colorTween.m_TargetColor = targetColor;
    colorTween.m_TweenMode = mode;
    colorTween.m_IgnoreTimeScale = ignoreTimeScale;
    colorTween.AddOnChangedCallback(
        managed::NewDelegate<Events::MorvaAction<Color>>([renderer](Color c) { renderer->SetColor(c); }));
    TweenRunnerForFades()->StartTween(colorTween);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The black is a filler, because only alpha is faded. A white renderer at alpha 1 faded to 0
    // is (1, 1, 1, 0.5) halfway.
    CrossFadeColor(Color{0, 0, 0, alpha}, duration, ignoreTimeScale, true, false);
}

void Graphic::CacheCanvas() {
    managed::List<MorvaEngine::Canvas*>* list = CanvasListPool::Get();
    get_gameObject()->GetComponentsInParent<MorvaEngine::Canvas>(false, list);
    // If no canvas is found, m_Canvas keeps its earlier value, so users of get_canvas test the
    // result with Live.
    if (list->Count() > 0) m_Canvas = (*list)[0];
    CanvasListPool::Release(list);
}

void Graphic::OnEnable() {
    UIBehaviour::OnEnable();
    // Refreshes the cached canvas first, because the graphic may have been moved while inactive
    // and must be registered under its present canvas.
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    // The built-in white texture comes with its internal call (listed as pending in the call
    // manifest); until then graphics hand their renderer no texture rather than failing to enable.
    if (!Live(s_WhiteTexture.Get()) && ICallIsRegistered(ICall::Texture2D_get_whiteTexture)) {
        s_WhiteTexture = MorvaEngine::Texture2D::get_whiteTexture();
    }
    SetAllDirty();
    SendGraphicEnabledDisabled();
}

void Graphic::OnDisable() {
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
    CanvasUpdateRegistry::UnRegisterCanvasElementForRebuild(this);
    // Empties the renderer so that the disabled graphic does not stay on screen.
    if (Live(get_canvasRenderer())) get_canvasRenderer()->Clear();
    // Calls the helper directly, since SetLayoutDirty does nothing when the graphic is not active
    // and the layout around it still has to close the gap.
    GraphicMarkLayoutForRebuild(get_rectTransform());
    SendGraphicEnabledDisabled();
    UIBehaviour::OnDisable();
}

void Graphic::SendGraphicEnabledDisabled() {
    const ComponentsOf components(this);
    for (int32_t i = 0; i < components.Count(); ++i) {
        auto* listener = managed::InterfaceCast<IGraphicEnabledDisabled>(components[i]);
        if (listener != nullptr) listener->OnSiblingGraphicEnabledDisabled();
    }
}

void Graphic::OnBeforeTransformParentChanged() {
    // Must happen before the move, while get_canvas still gives the old canvas;
    // OnTransformParentChanged then looks up the new one and registers there.
    GraphicRegistry::UnregisterGraphicForCanvas(get_canvas(), this);
    GraphicMarkLayoutForRebuild(get_rectTransform());
}

void Graphic::OnTransformParentChanged() {
    if (!IsActive()) return;
    CacheCanvas();
    GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    SetAllDirty();
}

void Graphic::OnCanvasHierarchyChanged() {
    if (!IsActive()) return;
    // Kept because CacheCanvas overwrites m_Canvas, and the old canvas is needed to take the
    // graphic out of its set.
    MorvaEngine::Canvas* currentCanvas = m_Canvas;
    CacheCanvas();
    if (!SameObject(currentCanvas, m_Canvas)) {
        GraphicRegistry::UnregisterGraphicForCanvas(currentCanvas, this);
        GraphicRegistry::RegisterGraphicForCanvas(get_canvas(), this);
    }
}

void Graphic::OnRectTransformDimensionsChange() {
    if (!get_gameObject()->get_activeInHierarchy()) return;
    SetVerticesDirty();
    // During a layout pass the size change usually comes from layout itself; marking layout dirty
    // then would queue more work into the pass that is still running. The vertices are marked in
    // either case.
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetLayoutDirty();
}

// --- GraphicRegistry -----------------------------------------------------------------------------

GraphicRegistry* GraphicRegistry::get_instance() {
    if (s_GraphicRegistry.Get() == nullptr) s_GraphicRegistry = managed::New<GraphicRegistry>();
    return s_GraphicRegistry.Get();
}

void GraphicRegistry::RegisterGraphicForCanvas(MorvaEngine::Canvas* c, Graphic* graphic) {
    if (!Live(c)) return;
    GraphicRegistry* registry = get_instance();
    GraphicSet* graphics = nullptr;
    // The first graphic on a canvas creates its set. Unregistering removes the graphic but leaves
    // the set, even when empty, for the next one to reuse.
    if (!registry->m_Graphics->TryGetValue(c, &graphics)) {
        graphics = managed::New<GraphicSet>();
        registry->m_Graphics->Add(c, graphics);
    }
    graphics->Add(graphic);
}

void GraphicRegistry::UnregisterGraphicForCanvas(MorvaEngine::Canvas* c, Graphic* graphic) {
    if (!Live(c)) return;
    GraphicSet* graphics = nullptr;
    if (get_instance()->m_Graphics->TryGetValue(c, &graphics)) graphics->Remove(graphic);
}

managed::List<Graphic*>* GraphicRegistry::GetGraphicsForCanvas(MorvaEngine::Canvas* canvas) {
    GraphicSet* graphics = nullptr;
    // Returns the set's own list, not a copy: it changes as graphics come and go, and callers
    // should only read it. The empty list below is likewise one shared instance.
    if (canvas != nullptr && get_instance()->m_Graphics->TryGetValue(canvas, &graphics)) return graphics->m_List;
    if (s_EmptyGraphicList.Get() == nullptr) s_EmptyGraphicList = managed::New<managed::List<Graphic*>>();
    return s_EmptyGraphicList.Get();
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(IVertexModifier) { MORVA_METHOD(ModifyVertices); }
MORVA_BIND(IMaterialModifier) { MORVA_METHOD(GetModifiedMaterial); }
MORVA_BIND(IGraphicEnabledDisabled) { MORVA_METHOD(OnSiblingGraphicEnabledDisabled); }

namespace CoroutineTween {
MORVA_BIND(ColorTweenCallback) {}

MORVA_BIND(ColorTween) {
    using namespace managed;
    // The tween carries a managed reference in m_Target, which this declares.
    b.HoldsReferences();
    b.Interface<ITweenValue>();
    MORVA_FIELD(m_Target, FieldAttr::Private);
    MORVA_FIELD(m_StartColor, FieldAttr::Private);
    MORVA_FIELD(m_TargetColor, FieldAttr::Private);
    MORVA_FIELD(m_TweenMode, FieldAttr::Private);
    MORVA_FIELD(m_Duration, FieldAttr::Private);
    MORVA_FIELD(m_IgnoreTimeScale, FieldAttr::Private);
    MORVA_PROPERTY(startColor);
    MORVA_PROPERTY(targetColor);
    MORVA_PROPERTY(tweenMode);
    MORVA_PROPERTY(duration);
    MORVA_PROPERTY(ignoreTimeScale);
    MORVA_METHOD(GetDuration);
    MORVA_METHOD(GetIgnoreTimescale);
    MORVA_METHOD(TweenValue);
    MORVA_METHOD(AddOnChangedCallback);
    MORVA_METHOD(ValidTarget);
}
}  // namespace CoroutineTween

MORVA_BIND(Graphic) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract);
    b.Interface<ICanvasElement>();
    b.ClassAttribute<DisallowMultipleComponent>();
    b.ClassAttribute<ExecuteInEditMode>();
    MORVA_FIELD(m_Material, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<MorvaEngine::Serialization::FormerlySerializedAsAttribute>("m_Mat");
    MORVA_FIELD(m_Color, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_RectTransform, FieldAttr::Private);
    MORVA_FIELD(m_CanvasRender, FieldAttr::Private);
    MORVA_FIELD(m_Canvas, FieldAttr::Private);
    MORVA_FIELD(m_VertsDirty, FieldAttr::Private);
    MORVA_FIELD(m_MaterialDirty, FieldAttr::Private);
    MORVA_GETTER(defaultGraphicMaterial);
    MORVA_PROPERTY(color);
    MORVA_GETTER(rectTransform);
    MORVA_GETTER(canvasRenderer);
    MORVA_GETTER(canvas);
    MORVA_GETTER(depth);
    MORVA_METHOD(SetAllDirty, kVirtual);
    MORVA_METHOD(SetLayoutDirty, kVirtual);
    MORVA_METHOD(SetVerticesDirty, kVirtual);
    MORVA_METHOD(SetMaterialDirty, kVirtual);
    MORVA_GETTER(defaultMaterial, kVirtual);
    MORVA_PROPERTY(material, kVirtual);
    MORVA_GETTER(materialForRendering, kVirtual);
    MORVA_GETTER(mainTexture, kVirtual);
    MORVA_METHOD(Rebuild, kVirtual);
    MORVA_METHOD(Raycast, kVirtual);
    MORVA_METHOD(SetNativeSize, kVirtual);
    MORVA_METHOD(RegisterDirtyLayoutCallback);
    MORVA_METHOD(UnregisterDirtyLayoutCallback);
    MORVA_METHOD(RegisterDirtyVerticesCallback);
    MORVA_METHOD(UnregisterDirtyVerticesCallback);
    MORVA_METHOD(RegisterDirtyMaterialCallback);
    MORVA_METHOD(UnregisterDirtyMaterialCallback);
    MORVA_METHOD(GetPixelAdjustedRect);
    MORVA_METHOD(PixelAdjustPoint);
    // The overload scripts get takes four arguments; the one with the separate useRGB flag is not
    // registered here.
    MORVA_OVERLOAD(CrossFadeColor, (void(Color, float, bool, bool)));
    MORVA_METHOD(CrossFadeAlpha);
    MORVA_METHOD(IsDestroyed, kVirtual);
}

MORVA_BIND(GraphicRegistry) {
    using namespace managed;
    MORVA_GETTER(instance);
    MORVA_METHOD(RegisterGraphicForCanvas);
    MORVA_METHOD(UnregisterGraphicForCanvas);
    MORVA_METHOD(GetGraphicsForCanvas);
}

}  // namespace MorvaEngine::UI
