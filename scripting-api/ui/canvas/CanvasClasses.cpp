#include "scripting-api/ui/canvas/CanvasClasses.h"

#include "Runtime/ScriptingBindings/InternalCallFrame.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {

namespace {
managed::StaticRoot<WillRenderCanvases> s_WillRenderCanvases{managed::StaticImage::Engine};
}

UIVertex UIVertex::get_simpleVert() {
    UIVertex v{};
    v.normal = Vector3{0, 0, -1};
    v.color = Color32{255, 255, 255, 255};
    v.tangent = Vector4{1, 0, 0, -1};
    return v;
}

// --- Canvas --------------------------------------------------------------------------------------

RenderMode Canvas::get_renderMode() {
    return static_cast<RenderMode>(ICallCell<ICall::Canvas_get_renderMode>::Invoke(this));
}
bool Canvas::get_isRootCanvas() { return ICallCell<ICall::Canvas_get_isRootCanvas>::Invoke(this) != 0; }
bool Canvas::get_pixelPerfect() { return ICallCell<ICall::Canvas_get_pixelPerfect>::Invoke(this) != 0; }
int32_t Canvas::get_renderOrder() { return ICallCell<ICall::Canvas_get_renderOrder>::Invoke(this); }
Camera* Canvas::get_worldCamera() { return ICallCell<ICall::Canvas_get_worldCamera>::Invoke(this); }
int32_t Canvas::get_sortingOrder() { return ICallCell<ICall::Canvas_get_sortingOrder>::Invoke(this); }
int32_t Canvas::get_cachedSortingLayerValue() {
    return ICallCell<ICall::Canvas_get_cachedSortingLayerValue>::Invoke(this);
}
Material* Canvas::GetDefaultCanvasMaterial() { return ICallCell<ICall::Canvas_GetDefaultCanvasMaterial>::Invoke(); }

void Canvas::add_willRenderCanvases(WillRenderCanvases* value) {
    s_WillRenderCanvases = managed::Combine(s_WillRenderCanvases.Get(), value);
}
void Canvas::remove_willRenderCanvases(WillRenderCanvases* value) {
    s_WillRenderCanvases = managed::Remove(s_WillRenderCanvases.Get(), value);
}
void Canvas::SendWillRenderCanvases() {
    if (WillRenderCanvases* handler = s_WillRenderCanvases.Get()) handler->Invoke();
}

// --- CanvasGroup ---------------------------------------------------------------------------------

bool CanvasGroup::get_interactable() { return ICallCell<ICall::CanvasGroup_get_interactable>::Invoke(this) != 0; }
bool CanvasGroup::get_blocksRaycasts() { return ICallCell<ICall::CanvasGroup_get_blocksRaycasts>::Invoke(this) != 0; }
bool CanvasGroup::get_ignoreParentGroups() {
    return ICallCell<ICall::CanvasGroup_get_ignoreParentGroups>::Invoke(this) != 0;
}
bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*) { return get_blocksRaycasts(); }

// --- CanvasRenderer ------------------------------------------------------------------------------

void CanvasRenderer::SetColor(Color color) { INTERNAL_CALL_SetColor(&color); }
void CanvasRenderer::INTERNAL_CALL_SetColor(Color* color) {
    ICallCell<ICall::CanvasRenderer_INTERNAL_CALL_SetColor>::Invoke(this, color);
}
Color CanvasRenderer::GetColor() { return ICallCell<ICall::CanvasRenderer_GetColor>::Invoke(this); }
void CanvasRenderer::set_isMask(bool value) {
    ICallCell<ICall::CanvasRenderer_set_isMask>::Invoke(this, value ? 1 : 0);
}
void CanvasRenderer::SetMaterial(Material* material, Texture* texture) {
    ICallCell<ICall::CanvasRenderer_SetMaterial>::Invoke(this, material, texture);
}
void CanvasRenderer::SetVertices(managed::List<UIVertex>* vertices) {
    if (vertices == nullptr) managed::ThrowNew<System::NullReferenceException>("%s", "");
    if (vertices->Count() > kMaxVertices) {
        Debug::LogWarning(
            System::String::New("Number of vertices set exceeds 65535, rendering of this element will be skipped"),
            this);
        vertices->Clear();
    }
    SetVerticesInternal(vertices);
}
void CanvasRenderer::SetVerticesInternal(System::Object* vertices) {
    ICallCell<ICall::CanvasRenderer_SetVerticesInternal>::Invoke(this, vertices);
}
void CanvasRenderer::Clear() { ICallCell<ICall::CanvasRenderer_Clear>::Invoke(this); }
int32_t CanvasRenderer::get_absoluteDepth() { return ICallCell<ICall::CanvasRenderer_get_absoluteDepth>::Invoke(this); }

// --- RectTransform -------------------------------------------------------------------------------

Rect RectTransform::get_rect() {
    Rect r{};
    ICallCell<ICall::RectTransform_INTERNAL_get_rect>::Invoke(this, &r);
    return r;
}
#define MORVA_RECT_TRANSFORM_VECTOR(name)                                          \
    Vector2 RectTransform::get_##name() {                                          \
        Vector2 v{};                                                               \
        ICallCell<ICall::RectTransform_INTERNAL_get_##name>::Invoke(this, &v);     \
        return v;                                                                  \
    }                                                                              \
    void RectTransform::set_##name(Vector2 value) {                                \
        ICallCell<ICall::RectTransform_INTERNAL_set_##name>::Invoke(this, &value); \
    }
MORVA_RECT_TRANSFORM_VECTOR(anchorMin)
MORVA_RECT_TRANSFORM_VECTOR(anchorMax)
MORVA_RECT_TRANSFORM_VECTOR(anchoredPosition)
MORVA_RECT_TRANSFORM_VECTOR(sizeDelta)
MORVA_RECT_TRANSFORM_VECTOR(pivot)
#undef MORVA_RECT_TRANSFORM_VECTOR

// --- RectTransformUtility ------------------------------------------------------------------------

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam) {
    return ICallCell<ICall::RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint>::Invoke(rect, &screenPoint,
                                                                                                     cam) != 0;
}
Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas) {
    Vector2 output{};
    ICallCell<ICall::RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint>::Invoke(&point, elementTransform, canvas,
                                                                                  &output);
    return output;
}
Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas) {
    return ICallCell<ICall::RectTransformUtility_PixelAdjustRect>::Invoke(rectTransform, canvas);
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(UIVertex) {
    MORVA_FIELD(position);
    MORVA_FIELD(normal);
    MORVA_FIELD(color);
    MORVA_FIELD(uv0);
    MORVA_FIELD(uv1);
    MORVA_FIELD(tangent);
    MORVA_GETTER(simpleVert);
}

// IsRaycastLocationValid takes the managed camera; it is listed with the camera's classes.
MORVA_BIND(ICanvasRaycastFilter) {}

MORVA_BIND(WillRenderCanvases) {}

MORVA_BIND(Canvas) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_GETTER(renderMode);
    MORVA_GETTER(isRootCanvas);
    MORVA_GETTER(worldCamera);
    MORVA_GETTER(pixelPerfect);
    MORVA_GETTER(renderOrder);
    MORVA_GETTER(sortingOrder);
    MORVA_GETTER(cachedSortingLayerValue);
    MORVA_METHOD(GetDefaultCanvasMaterial);
    MORVA_METHOD(add_willRenderCanvases, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(remove_willRenderCanvases, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(SendWillRenderCanvases, MethodAttr::Private);
}

MORVA_BIND(CanvasGroup) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    b.Interface<ICanvasRaycastFilter>();
    MORVA_GETTER(interactable);
    MORVA_GETTER(blocksRaycasts);
    MORVA_GETTER(ignoreParentGroups);
}

MORVA_BIND(CanvasRenderer) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(SetColor);
    MORVA_METHOD(GetColor);
    MORVA_METHOD(set_isMask, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(SetMaterial);
    MORVA_METHOD(SetVertices);
    MORVA_METHOD(Clear);
    MORVA_GETTER(absoluteDepth);
    MORVA_METHOD(INTERNAL_CALL_SetColor, MethodAttr::Private);
    MORVA_METHOD(SetVerticesInternal, MethodAttr::Private);
}

MORVA_BIND(RectTransform) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_GETTER(rect);
    MORVA_PROPERTY(anchorMin);
    MORVA_PROPERTY(anchorMax);
    MORVA_PROPERTY(anchoredPosition);
    MORVA_PROPERTY(sizeDelta);
    MORVA_PROPERTY(pivot);
}

MORVA_BIND(RectTransformUtility) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // RectangleContainsScreenPoint takes the managed camera; it is listed with the camera's classes.
    MORVA_METHOD(PixelAdjustPoint);
    MORVA_METHOD(PixelAdjustRect);
}

void RegisterCanvasApiClasses() {
    managed::ClassList<RenderMode, UIVertex, ICanvasRaycastFilter, WillRenderCanvases, Canvas, CanvasGroup,
                       CanvasRenderer, RectTransform, RectTransformUtility>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
