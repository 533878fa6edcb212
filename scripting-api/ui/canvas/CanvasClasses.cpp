/*
 * Carries script calls on canvases, canvas renderers and rect transforms over to native code, and
 * adds managed work around them: vertex limits, anchor and size arithmetic, screen-point
 * projection and layout mirroring. Internal calls take vectors by address and booleans as
 * integers, while the geometry helpers are built from the rect transform getters and setters
 * defined here. Two static roots hold the event delegates; the add and remove accessors replace
 * them and the send methods invoke them. The bind blocks at the end describe the types to the
 * managed runtime, and RegisterCanvasApiClasses registers them.
 */
#include "scripting-api/ui/canvas/CanvasClasses.h"

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {

namespace {
// Holds the combined delegate of the will-render subscribers in managed static storage. It reads
// as null while nobody has subscribed, so it has to be tested before it is invoked.
managed::StaticRoot<WillRenderCanvases> s_WillRenderCanvases{managed::StaticImage::Engine};
managed::StaticRoot<ReapplyDrivenProperties> s_ReapplyDrivenProperties{managed::StaticImage::Engine};
}  // namespace

UIVertex UIVertex::get_simpleVert() {
    // Value initialisation zeroes the position and both texture coordinates; callers then
    // overwrite what they need, as the input field does for its caret and highlight quads.
    UIVertex v{};
    v.normal = Vector3{0, 0, -1};
    v.color = Color32{255, 255, 255, 255};
    v.tangent = Vector4{1, 0, 0, -1};
    return v;
}

// --- Canvas --------------------------------------------------------------------------------------

RenderMode Canvas::get_renderMode() {
    // The native value is cast without a range check, so the numbers of the RenderMode enumerators
    // have to stay equal to the native ones.
    return static_cast<RenderMode>(ICallCell<ICall::Canvas_get_renderMode>::Invoke(this));
}
// Native code answers with an integer; comparing with zero makes a proper bool of it, here and in
// the other flag getters.
bool Canvas::get_isRootCanvas() { return ICallCell<ICall::Canvas_get_isRootCanvas>::Invoke(this) != 0; }
bool Canvas::get_pixelPerfect() { return ICallCell<ICall::Canvas_get_pixelPerfect>::Invoke(this) != 0; }
int32_t Canvas::get_renderOrder() { return ICallCell<ICall::Canvas_get_renderOrder>::Invoke(this); }
Camera* Canvas::get_worldCamera() { return ICallCell<ICall::Canvas_get_worldCamera>::Invoke(this); }
int32_t Canvas::get_sortingOrder() { return ICallCell<ICall::Canvas_get_sortingOrder>::Invoke(this); }
int32_t Canvas::get_cachedSortingLayerValue() {
    return ICallCell<ICall::Canvas_get_cachedSortingLayerValue>::Invoke(this);
}
// A static call: no canvas is passed, unlike the instance members around it.
Material* Canvas::GetDefaultCanvasMaterial() { return ICallCell<ICall::Canvas_GetDefaultCanvasMaterial>::Invoke(); }
Material* Canvas::GetDefaultCanvasTextMaterial() {
    return ICallCell<ICall::Canvas_GetDefaultCanvasTextMaterial>::Invoke();
}
float Canvas::get_scaleFactor() { return ICallCell<ICall::Canvas_get_scaleFactor>::Invoke(this); }
void Canvas::set_scaleFactor(float value) { ICallCell<ICall::Canvas_set_scaleFactor>::Invoke(this, value); }
float Canvas::get_referencePixelsPerUnit() { return ICallCell<ICall::Canvas_get_referencePixelsPerUnit>::Invoke(this); }
void Canvas::set_referencePixelsPerUnit(float value) {
    ICallCell<ICall::Canvas_set_referencePixelsPerUnit>::Invoke(this, value);
}

void Canvas::add_willRenderCanvases(WillRenderCanvases* value) {
    // Combine returns the delegate that includes the new handler, and later sends read just the
    // static root, so the result has to be stored back. Removal works the same way.
    s_WillRenderCanvases = managed::Combine(s_WillRenderCanvases.Get(), value);
}
void Canvas::remove_willRenderCanvases(WillRenderCanvases* value) {
    s_WillRenderCanvases = managed::Remove(s_WillRenderCanvases.Get(), value);
}
void Canvas::SendWillRenderCanvases() {
    // With no subscribers the root is null and the send does nothing.
    if (WillRenderCanvases* handler = s_WillRenderCanvases.Get()) handler->Invoke();
}
// Raises the event synchronously: the handlers have run by the time this returns.
void Canvas::ForceUpdateCanvases() { SendWillRenderCanvases(); }

// --- CanvasGroup ---------------------------------------------------------------------------------

bool CanvasGroup::get_interactable() { return ICallCell<ICall::CanvasGroup_get_interactable>::Invoke(this) != 0; }
bool CanvasGroup::get_blocksRaycasts() { return ICallCell<ICall::CanvasGroup_get_blocksRaycasts>::Invoke(this) != 0; }
bool CanvasGroup::get_ignoreParentGroups() {
    return ICallCell<ICall::CanvasGroup_get_ignoreParentGroups>::Invoke(this) != 0;
}
bool CanvasGroup::IsRaycastLocationValid(Vector2, Camera*) { return get_blocksRaycasts(); }

// --- CanvasRenderer ------------------------------------------------------------------------------

void CanvasRenderer::SetColor(Color color) { INTERNAL_CALL_SetColor(&color); }
// The colour crosses to native code by address. The pointer refers to SetColor's own parameter, so
// it is valid just for the duration of the call.
void CanvasRenderer::INTERNAL_CALL_SetColor(Color* color) {
    ICallCell<ICall::CanvasRenderer_INTERNAL_CALL_SetColor>::Invoke(this, color);
}
Color CanvasRenderer::GetColor() { return ICallCell<ICall::CanvasRenderer_GetColor>::Invoke(this); }
void CanvasRenderer::set_isMask(bool value) {
    // The bool is widened to an explicit 0 or 1, the mirror of the != 0 test used when flags are
    // read.
    ICallCell<ICall::CanvasRenderer_set_isMask>::Invoke(this, value ? 1 : 0);
}
void CanvasRenderer::SetMaterial(Material* material, Texture* texture) {
    ICallCell<ICall::CanvasRenderer_SetMaterial>::Invoke(this, material, texture);
}
void CanvasRenderer::SetVertices(managed::List<UIVertex>* vertices) {
    // Checked before Count is called, so a null list surfaces as a managed exception.
    if (vertices == nullptr) managed::ThrowNew<System::NullReferenceException>("%s", "");
    // 65535 vertices still pass; 65536 is the first count that is refused.
    if (vertices->Count() > kMaxVertices) {
        Debug::LogWarning(
            System::String::New("Number of vertices set exceeds 65535, rendering of this element will be skipped"),
            this);
        // Empties the caller's own list, not a copy. The submit below still runs, so the native
        // renderer receives an empty list instead of no call.
        vertices->Clear();
    }
    SetVerticesInternal(vertices);
}
void CanvasRenderer::SetVertices(managed::Array<UIVertex>* vertices, int32_t size) {
    // The same limit as the list overload, but here just the count is reset: the caller's array
    // keeps its contents, and the native call is made with size 0.
    if (size > kMaxVertices) {
        Debug::LogWarning(
            System::String::New("Number of vertices set exceeds 65535, rendering of this element will be skipped"),
            this);
        size = 0;
    }
    SetVerticesInternalArray(vertices, size);
}
void CanvasRenderer::SetVerticesInternalArray(managed::Array<UIVertex>* vertices, int32_t size) {
    ICallCell<ICall::CanvasRenderer_SetVerticesInternalArray>::Invoke(this, vertices, size);
}
// Takes the list as a plain object, so the native side has to know that it is a list of UIVertex;
// SetVertices is the typed way in.
void CanvasRenderer::SetVerticesInternal(System::Object* vertices) {
    ICallCell<ICall::CanvasRenderer_SetVerticesInternal>::Invoke(this, vertices);
}
void CanvasRenderer::Clear() { ICallCell<ICall::CanvasRenderer_Clear>::Invoke(this); }
int32_t CanvasRenderer::get_absoluteDepth() { return ICallCell<ICall::CanvasRenderer_get_absoluteDepth>::Invoke(this); }

// --- RectTransform -------------------------------------------------------------------------------

Rect RectTransform::get_rect() {
    // The native call fills the rectangle through the pointer; value initialisation gives it a
    // defined content beforehand.
    Rect r{};
    ICallCell<ICall::RectTransform_INTERNAL_get_rect>::Invoke(this, &r);
    return r;
}
// Generates one getter and setter pair per vector property, each passing the vector by address to
// the internal call whose name contains the property name. A new property therefore needs matching
// INTERNAL_get and INTERNAL_set calls, declarations in the class and a MORVA_PROPERTY line in the
// bind block.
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

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    // Top and Bottom work on y (axis 1), Left and Right on x (axis 0). Top and Right are the far
    // edges, where the parent's normalised coordinate is 1.
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool far = edge == Edge::Top || edge == Edge::Right;
    const float anchor = far ? 1.0f : 0.0f;
    // Both anchors go to the same coordinate on this axis. Each vector is read whole and written
    // back whole, which keeps the component of the other axis.
    Vector2 v = get_anchorMin();
    (axis == 0 ? v.x : v.y) = anchor;
    set_anchorMin(v);
    v = get_anchorMax();
    (axis == 0 ? v.x : v.y) = anchor;
    set_anchorMax(v);
    // With the two anchors together on the axis, the parent contributes no length, so the size
    // delta is the size itself.
    Vector2 sizeDelta = get_sizeDelta();
    (axis == 0 ? sizeDelta.x : sizeDelta.y) = size;
    set_sizeDelta(sizeDelta);
    Vector2 position = get_anchoredPosition();
    const Vector2 pivot = get_pivot();
    // The anchored position locates the pivot, so the part of the size between the edge and the
    // pivot is added to the inset. With inset 10, size 100 and pivot 0.5, Left gives 10 + 50 = 60,
    // a span from 10 to 110. Right gives -10 - 50 = -60, a span from -110 to -10 measured from the
    // right edge.
    const float p = axis == 0 ? pivot.x : pivot.y;
    (axis == 0 ? position.x : position.y) = far ? -inset - size * (1.0f - p) : inset + size * p;
    set_anchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Vertical ? 1 : 0;
    // Stays zero when the parent is missing or is not a RectTransform; the size delta then equals
    // the requested size.
    Vector2 parentSize{0, 0};
    if (auto* parent = managed::As<RectTransform*>(get_parent())) {
        Rect r = parent->get_rect();
        parentSize = Vector2{r.m_Width, r.m_Height};
    }
    const Vector2 anchorMin = get_anchorMin(), anchorMax = get_anchorMax();
    Vector2 sizeDelta = get_sizeDelta();
    // The anchors already stretch the rectangle by their share of the parent, so the delta
    // supplies the difference. For a parent width of 400, anchors 0.25 and 0.75 and size 300: 300
    // - 400 * 0.5 = 100. A size smaller than the anchored share gives a negative delta.
    if (i == 0) {
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    } else {
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
    }
    set_sizeDelta(sizeDelta);
}

void RectTransform::add_reapplyDrivenProperties(ReapplyDrivenProperties* value) {
    // The same store-back pattern as the will-render event; this delegate additionally receives
    // the transform to update.
    s_ReapplyDrivenProperties = managed::Combine(s_ReapplyDrivenProperties.Get(), value);
}
void RectTransform::remove_reapplyDrivenProperties(ReapplyDrivenProperties* value) {
    s_ReapplyDrivenProperties = managed::Remove(s_ReapplyDrivenProperties.Get(), value);
}
void RectTransform::SendReapplyDrivenProperties(RectTransform* driven) {
    if (ReapplyDrivenProperties* handler = s_ReapplyDrivenProperties.Get()) handler->Invoke(driven);
}

// --- RectTransformUtility ------------------------------------------------------------------------

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, Vector2 screenPoint, Camera* cam) {
    return ICallCell<ICall::RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint>::Invoke(rect, &screenPoint,
                                                                                                     cam) != 0;
}
Vector2 RectTransformUtility::PixelAdjustPoint(Vector2 point, Transform* elementTransform, Canvas* canvas) {
    // The adjusted point comes back through the last argument, not as the return value of the
    // internal call.
    Vector2 output{};
    ICallCell<ICall::RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint>::Invoke(&point, elementTransform, canvas,
                                                                                  &output);
    return output;
}
Rect RectTransformUtility::PixelAdjustRect(RectTransform* rectTransform, Canvas* canvas) {
    return ICallCell<ICall::RectTransformUtility_PixelAdjustRect>::Invoke(rectTransform, canvas);
}

Ray RectTransformUtility::ScreenPointToRay(Camera* cam, Vector2 screenPos) {
    // A camera that is not alive counts as no camera. The fallback ray runs along +z from z =
    // -100: for screen point (200, 50) it starts at (200, 50, -100) and meets the plane z = 0 at
    // distance 100.
    if (managed::IsAlive(cam)) return cam->ScreenPointToRay(Vector3{screenPos.x, screenPos.y, 0.0f});
    Ray ray{};
    ray.m_Origin = Vector3{screenPos.x, screenPos.y, -100.0f};
    ray.m_Direction = Vector3{0, 0, 1};
    return ray;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector3& worldPoint) {
    // Cleared before anything can fail, so the caller reads zero and not an old value after a
    // false return.
    worldPoint = Vector3{0, 0, 0};
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    // Has to come before the plane is built, which reads the rectangle's rotation and position.
    if (rect == nullptr) managed::ThrowNew<System::NullReferenceException>("rect");
    // The plane passes through the rectangle's position, its normal being the local -z direction
    // after rotation. It is unbounded: a point outside the rectangle's edges still succeeds, so
    // containment needs RectangleContainsScreenPoint.
    const Plane plane = Plane::FromNormalAndPoint(rect->get_rotation() * Vector3{0, 0, -1}, rect->get_position());
    float enter = 0.0f;
    if (!plane.Raycast(ray, enter)) return false;
    worldPoint = ray.GetPoint(enter);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vector2 screenPoint, Camera* cam,
                                                              Vector2& localPoint) {
    // Same contract as the world version: zero unless the method returns true.
    localPoint = Vector2{0, 0};
    Vector3 worldPoint{};
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, worldPoint)) return false;
    const Vector3 local = rect->InverseTransformPoint(worldPoint);
    // The point lies in the rectangle's plane, where local z is zero up to rounding, so dropping z
    // loses nothing.
    localPoint = Vector2{local.x, local.y};
    return true;
}

void RectTransformUtility::FlipLayoutOnAxis(RectTransform* rect, int32_t axis, bool keepPositioning, bool recursive) {
    // A rect that is not alive is skipped silently.
    if (!managed::IsAlive(rect)) return;
    if (recursive) {
        // Children that are not RectTransforms are passed over together with everything below
        // them. Those that are get keepPositioning = false, so the caller's flag affects just the
        // topmost rectangle.
        for (int32_t i = 0; i < rect->get_childCount(); ++i) {
            if (auto* child = managed::As<RectTransform*>(rect->GetChild(i)))
                FlipLayoutOnAxis(child, axis, false, true);
        }
    }
    // Returns a reference, so the selected component can be both read and assigned. An axis other
    // than 0 selects y.
    auto at = [axis](Vector2& v) -> float& { return axis == 0 ? v.x : v.y; };
    Vector2 pivot = rect->get_pivot();
    at(pivot) = 1.0f - at(pivot);
    rect->set_pivot(pivot);
    // The pivot has been mirrored by now; position and anchors stay as they were.
    if (keepPositioning) return;
    Vector2 anchoredPosition = rect->get_anchoredPosition();
    at(anchoredPosition) = -at(anchoredPosition);
    rect->set_anchoredPosition(anchoredPosition);
    Vector2 anchorMin = rect->get_anchorMin();
    Vector2 anchorMax = rect->get_anchorMax();
    // Kept because anchorMin is overwritten before anchorMax is derived from it. Mirroring swaps
    // the roles of the ends and so keeps min below max: anchors 0.1 and 0.4 become 0.6 and 0.9.
    const float oldMin = at(anchorMin);
    at(anchorMin) = 1.0f - at(anchorMax);
    at(anchorMax) = 1.0f - oldMin;
    rect->set_anchorMin(anchorMin);
    rect->set_anchorMax(anchorMax);
}

void RectTransformUtility::FlipLayoutAxes(RectTransform* rect, bool keepPositioning, bool recursive) {
    if (!managed::IsAlive(rect)) return;
    // Descends like FlipLayoutOnAxis, again with keepPositioning off for the children.
    if (recursive) {
        for (int32_t i = 0; i < rect->get_childCount(); ++i) {
            if (auto* child = managed::As<RectTransform*>(rect->GetChild(i))) FlipLayoutAxes(child, false, true);
        }
    }
    auto transposed = [](Vector2 v) { return Vector2{v.y, v.x}; };
    // Pivot and size are swapped even when the position is kept: a 100 by 30 size delta becomes 30
    // by 100. FlipLayoutOnAxis, by contrast, leaves the size alone.
    rect->set_pivot(transposed(rect->get_pivot()));
    rect->set_sizeDelta(transposed(rect->get_sizeDelta()));
    if (keepPositioning) return;
    rect->set_anchoredPosition(transposed(rect->get_anchoredPosition()));
    rect->set_anchorMin(transposed(rect->get_anchorMin()));
    rect->set_anchorMax(transposed(rect->get_anchorMax()));
}

// --- RectTransform corners -----------------------------------------------------------------------

void RectTransform::GetLocalCorners(managed::Array<Vector3>* fourCornersArray) {
    // Longer arrays are accepted; elements after the fourth are not touched.
    if (fourCornersArray == nullptr || fourCornersArray->Length() < 4) {
        Debug::LogError(
            System::String::New("Calling GetLocalCorners with an array that is null or has less than 4 elements."));
        return;
    }
    const Rect r = get_rect();
    // The far corner is the minimum plus the size. A rectangle with minimum (-50, -10), width 100
    // and height 20 yields (-50, -10), (-50, 10), (50, 10) and (50, -10), with z = 0 in local
    // space.
    const float x0 = r.m_XMin, y0 = r.m_YMin, x1 = r.m_XMin + r.m_Width, y1 = r.m_YMin + r.m_Height;
    (*fourCornersArray)[0] = Vector3{x0, y0, 0.0f};
    (*fourCornersArray)[1] = Vector3{x0, y1, 0.0f};
    (*fourCornersArray)[2] = Vector3{x1, y1, 0.0f};
    (*fourCornersArray)[3] = Vector3{x1, y0, 0.0f};
}

void RectTransform::GetWorldCorners(managed::Array<Vector3>* fourCornersArray) {
    // Repeats the check although GetLocalCorners has it too: that method returns nothing, so a
    // refusal there would go unnoticed and the loop below would index the bad array.
    if (fourCornersArray == nullptr || fourCornersArray->Length() < 4) {
        Debug::LogError(
            System::String::New("Calling GetWorldCorners with an array that is null or has less than 4 elements."));
        return;
    }
    // The caller's array serves as the work space: it first receives the local corners, and each
    // is then replaced by its world position in the same slot.
    GetLocalCorners(fourCornersArray);
    for (int32_t i = 0; i < 4; ++i) (*fourCornersArray)[i] = TransformPoint((*fourCornersArray)[i]);
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(UIVertex) {
    // The fields are listed in the order in which the struct declares them.
    MORVA_FIELD(position);
    MORVA_FIELD(normal);
    MORVA_FIELD(color);
    MORVA_FIELD(uv0);
    MORVA_FIELD(uv1);
    MORVA_FIELD(tangent);
    MORVA_GETTER(simpleVert);
}

MORVA_BIND(ICanvasRaycastFilter) { MORVA_METHOD(IsRaycastLocationValid); }

// The two delegate types need no members here; binding them makes the types known.
MORVA_BIND(WillRenderCanvases) {}
MORVA_BIND(ReapplyDrivenProperties) {}

MORVA_BIND(Canvas) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_GETTER(renderMode);
    MORVA_GETTER(isRootCanvas);
    MORVA_GETTER(worldCamera);
    MORVA_GETTER(pixelPerfect);
    MORVA_PROPERTY(scaleFactor);
    MORVA_PROPERTY(referencePixelsPerUnit);
    MORVA_GETTER(renderOrder);
    MORVA_GETTER(sortingOrder);
    MORVA_GETTER(cachedSortingLayerValue);
    MORVA_METHOD(GetDefaultCanvasMaterial);
    MORVA_METHOD(GetDefaultCanvasTextMaterial);
    // SpecialName marks the pair as event accessors, the convention of managed metadata, instead
    // of ordinary methods.
    MORVA_METHOD(add_willRenderCanvases, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(remove_willRenderCanvases, MethodAttr::Public | MethodAttr::SpecialName);
    // Private for scripts although public in C++; ForceUpdateCanvases is the script-visible way to
    // raise the event.
    MORVA_METHOD(SendWillRenderCanvases, MethodAttr::Private);
    MORVA_METHOD(ForceUpdateCanvases);
}

MORVA_BIND(CanvasGroup) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // Declares the interface to the managed side as well; C++ inheritance alone does not appear in
    // this block. The method implementing it is bound as virtual below.
    b.Interface<ICanvasRaycastFilter>();
    MORVA_GETTER(interactable);
    MORVA_GETTER(blocksRaycasts);
    MORVA_GETTER(ignoreParentGroups);
    MORVA_METHOD(IsRaycastLocationValid, MethodAttr::Public | MethodAttr::Virtual);
}

MORVA_BIND(CanvasRenderer) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(SetColor);
    MORVA_METHOD(GetColor);
    // Bound as a single accessor, since the class has a setter for this property but no getter.
    MORVA_METHOD(set_isMask, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(SetMaterial);
    // The name is overloaded, so each signature is spelled out to select the right member
    // function.
    MORVA_OVERLOAD(SetVertices, (void(managed::List<UIVertex>*)));
    MORVA_OVERLOAD(SetVertices, (void(managed::Array<UIVertex>*, int32_t)));
    MORVA_METHOD(Clear);
    MORVA_GETTER(absoluteDepth);
    MORVA_METHOD(INTERNAL_CALL_SetColor, MethodAttr::Private);
    MORVA_METHOD(SetVerticesInternal, MethodAttr::Private);
    MORVA_METHOD(SetVerticesInternalArray, MethodAttr::Private);
}

MORVA_BIND(RectTransform) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_GETTER(rect);
    MORVA_METHOD(GetLocalCorners);
    MORVA_METHOD(GetWorldCorners);
    MORVA_PROPERTY(anchorMin);
    MORVA_PROPERTY(anchorMax);
    MORVA_PROPERTY(anchoredPosition);
    MORVA_PROPERTY(sizeDelta);
    MORVA_PROPERTY(pivot);
    MORVA_METHOD(SetInsetAndSizeFromParentEdge);
    MORVA_METHOD(SetSizeWithCurrentAnchors);
    MORVA_METHOD(add_reapplyDrivenProperties, MethodAttr::Public | MethodAttr::SpecialName);
    MORVA_METHOD(remove_reapplyDrivenProperties, MethodAttr::Public | MethodAttr::SpecialName);
    // Hidden from scripts like the canvas send method; scripts subscribe through the two accessors
    // above.
    MORVA_METHOD(SendReapplyDrivenProperties, MethodAttr::Private);
}

MORVA_BIND(DrivenRectTransformTracker) {
    // Both methods have empty bodies in the header, so script calls are accepted and record
    // nothing.
    MORVA_METHOD(Add);
    MORVA_METHOD(Clear);
}

MORVA_BIND(RectTransformUtility) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    MORVA_METHOD(RectangleContainsScreenPoint);
    MORVA_METHOD(PixelAdjustPoint);
    MORVA_METHOD(PixelAdjustRect);
    MORVA_METHOD(ScreenPointToRay);
    MORVA_METHOD(ScreenPointToWorldPointInRectangle);
    MORVA_METHOD(ScreenPointToLocalPointInRectangle);
    MORVA_METHOD(FlipLayoutOnAxis);
    MORVA_METHOD(FlipLayoutAxes);
}

void RegisterCanvasApiClasses() {
    // A bind block describes a type, but the type is registered by being named in this list, so a
    // new class needs both. The enumerations have no block here; their MORVA_ENUM lines in the
    // header name their values.
    managed::ClassList<RenderMode, UIVertex, ICanvasRaycastFilter, WillRenderCanvases, Canvas, CanvasGroup,
                       CanvasRenderer, RectTransformEdge, RectTransformAxis, ReapplyDrivenProperties, RectTransform,
                       RectTransformUtility, DrivenTransformProperties,
                       DrivenRectTransformTracker>::Register(managed::GetEngineImage());
}

}  // namespace MorvaEngine
