// Canvas, CanvasGroup, CanvasRenderer, RectTransform and RectTransformUtility: the bodies call the
// native canvas (Runtime/UI). The receiver is dereferenced with its class (NullReferenceException
// for a null or destroyed one); engine-object arguments count as none when null or destroyed.
#include <algorithm>

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/RectTransformUtility.h"
#include "Runtime/UI/UIVertex.h"
#include "platform/managed/Array.h"
#include "platform/managed/List.h"
#include "scripting-api/bindings/CanvasNativeReads.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/SceneObjectBindings.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/ScriptingObjectDereference.h"
#include "scripting-api/math/Shapes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"

namespace MorvaEngine {
namespace {
using NativeTransform = Morva::Transform;

// For receivers: raises when the wrapper does not resolve, so callers can chain on the reference.
// The class ID of the requested native type goes into the lookup, and the unchecked static_cast
// depends on that.
template <class Native>
Native& CanvasSelf(ScriptingObject* wrapper) {
    return *static_cast<Native*>(ScriptingWrapperToObjectOrThrow(wrapper, Native::kClassID));
}
// For arguments: the same lookup by class ID, but a wrapper that does not resolve gives null
// instead of raising. The UI functions that receive the result therefore have to accept null.
template <class Native>
Native* CanvasArg(ScriptingObject* wrapper) {
    return static_cast<Native*>(ScriptingWrapperToObject(wrapper, Native::kClassID));
}
// Filled by position, so the order has to stay x, y, width, height as in the managed Rect.
MorvaEngine::Rect CanvasManagedRect(const Rectf& r) { return MorvaEngine::Rect{r.x, r.y, r.width, r.height}; }

int32_t Canvas_get_renderMode(MorvaEngine::Canvas* self) { return CanvasSelf<UI::Canvas>(self).GetRenderMode(); }
int32_t Canvas_get_isRootCanvas(MorvaEngine::Canvas* self) { return CanvasSelf<UI::Canvas>(self).IsRootCanvas(); }
// The root canvas's camera; null when it has none or it does not resolve.
MorvaEngine::Camera* Canvas_get_worldCamera(MorvaEngine::Canvas* self) {
    // The native side hands back a plain object pointer; the cast of its wrapper is unchecked and
    // relies on that object being a camera.
    Morva::Object* camera = CanvasSelf<UI::Canvas>(self).GetRootCamera();
    return camera != nullptr ? static_cast<MorvaEngine::Camera*>(GetScriptingWrapper(camera)) : nullptr;
}
int32_t Canvas_get_pixelPerfect(MorvaEngine::Canvas* self) { return CanvasSelf<UI::Canvas>(self).GetPixelPerfect(); }
// The order is kept by the canvas manager, not by the canvas, and is looked up by the canvas's
// address. A destroyed canvas raises in CanvasSelf, so the manager is not asked about it.
int32_t Canvas_get_renderOrder(MorvaEngine::Canvas* self) {
    return UI::GetCanvasManager().GetRenderOrder(&CanvasSelf<UI::Canvas>(self));
}
int32_t Canvas_get_sortingOrder(MorvaEngine::Canvas* self) { return CanvasSelf<UI::Canvas>(self).GetSortingOrder(); }
int32_t Canvas_get_cachedSortingLayerValue(MorvaEngine::Canvas* self) {
    return CanvasSelf<UI::Canvas>(self).GetCachedSortingLayerValue();
}
// Belongs to no canvas, so there is no receiver to check. The native side answers with an instance
// ID, where 0 means no material and comes out as null.
MorvaEngine::Material* Canvas_GetDefaultCanvasMaterial() {
    int32_t id = UI::GetDefaultCanvasMaterial();
    return id != 0 ? static_cast<MorvaEngine::Material*>(GetScriptingWrapperForInstanceID(id)) : nullptr;
}
// Follows the same steps as Canvas_GetDefaultCanvasMaterial but asks for a separate ID, so callers
// should not assume that both give the same material.
MorvaEngine::Material* Canvas_GetDefaultCanvasTextMaterial() {
    int32_t id = UI::GetDefaultCanvasTextMaterial();
    return id != 0 ? static_cast<MorvaEngine::Material*>(GetScriptingWrapperForInstanceID(id)) : nullptr;
}
float Canvas_get_scaleFactor(MorvaEngine::Canvas* self) { return CanvasSelf<UI::Canvas>(self).GetScaleFactor(); }
void Canvas_set_scaleFactor(MorvaEngine::Canvas* self, float value) {
    CanvasSelf<UI::Canvas>(self).SetScaleFactor(value);
}
float Canvas_get_referencePixelsPerUnit(MorvaEngine::Canvas* self) {
    return CanvasSelf<UI::Canvas>(self).GetReferencePixelsPerUnit();
}
void Canvas_set_referencePixelsPerUnit(MorvaEngine::Canvas* self, float value) {
    CanvasSelf<UI::Canvas>(self).SetReferencePixelsPerUnit(value);
}

// The three group getters report this group's own flags; nothing here combines them with those of
// parent groups.
int32_t CanvasGroup_get_interactable(MorvaEngine::CanvasGroup* self) {
    return CanvasSelf<UI::CanvasGroup>(self).GetInteractable();
}
int32_t CanvasGroup_get_blocksRaycasts(MorvaEngine::CanvasGroup* self) {
    return CanvasSelf<UI::CanvasGroup>(self).GetBlocksRaycasts();
}
int32_t CanvasGroup_get_ignoreParentGroups(MorvaEngine::CanvasGroup* self) {
    return CanvasSelf<UI::CanvasGroup>(self).GetIgnoreParentGroups();
}

// The native renderer takes a colour as four floats in the order r, g, b, a.
// CanvasRenderer_GetColor unpacks the same order, so the two must change together.
void CanvasRenderer_INTERNAL_CALL_SetColor(MorvaEngine::CanvasRenderer* self, MorvaEngine::Color* color) {
    const float c[4] = {color->r, color->g, color->b, color->a};
    CanvasSelf<UI::CanvasRenderer>(self).SetColor(c);
}
MorvaEngine::Color CanvasRenderer_GetColor(MorvaEngine::CanvasRenderer* self) {
    // Left unset because the native call is expected to fill all four elements. When the receiver
    // raises, the array is never read.
    float c[4];
    CanvasSelf<UI::CanvasRenderer>(self).GetColor(c);
    return MorvaEngine::Color{c[0], c[1], c[2], c[3]};
}
void CanvasRenderer_set_isMask(MorvaEngine::CanvasRenderer* self, int32_t value) {
    CanvasSelf<UI::CanvasRenderer>(self).SetIsMask(value != 0);
}
void CanvasRenderer_SetMaterial(MorvaEngine::CanvasRenderer* self, MorvaEngine::Material* material,
                                MorvaEngine::Texture* texture) {
    // Resolved before the arguments, so a destroyed renderer raises whatever material and texture
    // are passed.
    UI::CanvasRenderer& renderer = CanvasSelf<UI::CanvasRenderer>(self);
    // Both arguments are looked up without a class ID, unlike CanvasArg, and neither raises. Each
    // falls back to 0 on its own, so a live material with a null texture passes the material's ID
    // and 0. The renderer is given IDs, not pointers.
    Morva::Object* nativeMaterial = ScriptingObjectToObject(material);
    Morva::Object* nativeTexture = ScriptingObjectToObject(texture);
    renderer.SetMaterial(nativeMaterial ? nativeMaterial->GetInstanceID() : 0,
                         nativeTexture ? nativeTexture->GetInstanceID() : 0);
}
// The list's backing array and count are read from the managed list itself; an object that is not a
// vertex list counts as none.
void CanvasRenderer_SetVerticesInternal(MorvaEngine::CanvasRenderer* self, System::Object* vertices) {
    // The receiver comes first, so a destroyed renderer raises even when the list is null or
    // empty.
    UI::CanvasRenderer& renderer = CanvasSelf<UI::CanvasRenderer>(self);
    // The list's exact class is one comparison (the closed class is made once); anything else asks
    // dynamic_cast.
    using VertexList = managed::List<MorvaEngine::UIVertex>;
    // Looked up on the first call and kept for later ones, which leaves the usual case at one
    // pointer comparison.
    static managed::Class* const s_VertexListClass = managed::ClassOf<VertexList>();
    // The null test stands before GetClass so that a null list is never dereferenced; it falls to
    // the dynamic_cast, which gives null for null. The static_cast is reached only on an exact
    // class match.
    auto* list = vertices != nullptr && vertices->GetClass() == s_VertexListClass ? static_cast<VertexList*>(vertices)
                                                                                  : dynamic_cast<VertexList*>(vertices);
    // Having nothing to draw is still submitted, as a null pointer and a count of 0. Returning
    // without the call would leave the renderer unaware that its earlier vertices are to be
    // replaced.
    if (list == nullptr || list->_items == nullptr || list->_size <= 0) {
        renderer.SetVertices(nullptr, 0);
        return;
    }
    // The backing array is usually longer than the list: size 4 in an array of 16 submits 4. The
    // smaller value is taken because the two fields are read separately; size 10 over an array of
    // 8 submits 8, not two elements past the end.
    int32_t count = list->_size < list->_items->Length() ? list->_size : list->_items->Length();
    // The managed vertices are read in place as native ones, with no conversion, so both UIVertex
    // types must keep the same size and field order. A field added to one has to be added to the
    // other. The pointer leads into the managed array itself.
    renderer.SetVertices(reinterpret_cast<const UI::UIVertex*>(list->_items->Get()), count);
}
// Never past the array's end; a negative size submits nothing.
void CanvasRenderer_SetVerticesInternalArray(MorvaEngine::CanvasRenderer* self, managed::ArrayBase* vertices,
                                             int32_t size) {
    UI::CanvasRenderer& renderer = CanvasSelf<UI::CanvasRenderer>(self);
    // The cast does no check, so the caller must pass an array of UIVertex; the list version above
    // tests the class because it receives a plain object.
    auto* array = static_cast<managed::Array<MorvaEngine::UIVertex>*>(vertices);
    // A null array counts as length 0, which also keeps the upper bound of the clamp from falling
    // below its lower bound, as std::clamp requires.
    const int32_t length = array != nullptr ? array->Length() : 0;
    // With an array of 4, size 6 gives 4, size 3 gives 3 and size -1 gives 0. A null array gives 0
    // for any size.
    const int32_t count = std::clamp(size, 0, length);
    // A count above 0 proves that the array is not null, so Get is called only then; otherwise a
    // null pointer goes with the count of 0.
    renderer.SetVertices(count > 0 ? reinterpret_cast<const UI::UIVertex*>(array->Get()) : nullptr, count);
}
void CanvasRenderer_Clear(MorvaEngine::CanvasRenderer* self) { CanvasSelf<UI::CanvasRenderer>(self).Clear(); }
int32_t CanvasRenderer_get_absoluteDepth(MorvaEngine::CanvasRenderer* self) {
    return CanvasSelf<UI::CanvasRenderer>(self).GetAbsoluteDepth();
}

// The rect can only be read here, while each of the five properties below gets both a getter and a
// setter.
void RectTransform_INTERNAL_get_rect(MorvaEngine::RectTransform* self, MorvaEngine::Rect* value) {
    *value = CanvasManagedRect(CanvasSelf<UI::RectTransform>(self).GetRect());
}
// Writes a getter and a setter for one property. The first argument is the script spelling and
// ends the function names, the second is the native spelling: anchorMin with AnchorMin gives
// RectTransform_INTERNAL_get_anchorMin, which calls GetAnchorMin. The getter copies x and y out at
// once, so the reference to the native value does not outlive the call.
#define MORVA_RECT_TRANSFORM_BODIES(name, Name)                                                         \
    void RectTransform_INTERNAL_get_##name(MorvaEngine::RectTransform* self, MorvaEngine::Vector2* v) { \
        const Vector2f& stored = CanvasSelf<UI::RectTransform>(self).Get##Name();                       \
        *v = MorvaEngine::Vector2{stored.x, stored.y};                                                  \
    }                                                                                                   \
    void RectTransform_INTERNAL_set_##name(MorvaEngine::RectTransform* self, MorvaEngine::Vector2* v) { \
        CanvasSelf<UI::RectTransform>(self).Set##Name(Vector2f(v->x, v->y));                            \
    }
// These lines produce ten functions. A further property needs a line here and its two
// registrations in RegisterCanvasBindings.
MORVA_RECT_TRANSFORM_BODIES(anchorMin, AnchorMin)
MORVA_RECT_TRANSFORM_BODIES(anchorMax, AnchorMax)
MORVA_RECT_TRANSFORM_BODIES(anchoredPosition, AnchoredPosition)
MORVA_RECT_TRANSFORM_BODIES(sizeDelta, SizeDelta)
MORVA_RECT_TRANSFORM_BODIES(pivot, Pivot)
#undef MORVA_RECT_TRANSFORM_BODIES

int32_t RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint(MorvaEngine::RectTransform* rect,
                                                                        MorvaEngine::Vector2* screenPoint,
                                                                        MorvaEngine::Camera* cam) {
    // A static call, so nothing raises for a missing rect; it is passed on as null. The camera
    // goes through the lookup without a class ID, and the reinterpret_cast adjusts no address, so
    // it relies on the ScriptingObject part lying at the start of the wrapper.
    return UI::RectangleContainsScreenPoint(CanvasArg<UI::RectTransform>(rect),
                                            Vector2f(screenPoint->x, screenPoint->y),
                                            ScriptingObjectToObject(reinterpret_cast<ScriptingObject*>(cam)));
}
void RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint(MorvaEngine::Vector2* point,
                                                         MorvaEngine::Transform* elementTransform,
                                                         MorvaEngine::Canvas* canvas, MorvaEngine::Vector2* output) {
    // Neither the transform nor the canvas is a receiver here, so a null or destroyed one reaches
    // the native function as null instead of raising.
    NativeTransform* transform = TransformFromScriptingWrapper(elementTransform);
    // The point is copied in and the answer held in a local before output is written, so point and
    // output may be the same vector.
    Vector2f adjusted = UI::PixelAdjustPoint(Vector2f(point->x, point->y), transform, CanvasArg<UI::Canvas>(canvas));
    *output = MorvaEngine::Vector2{adjusted.x, adjusted.y};
}
MorvaEngine::Rect RectTransformUtility_PixelAdjustRect(MorvaEngine::RectTransform* rectTransform,
                                                       MorvaEngine::Canvas* canvas) {
    // Either argument may arrive as null, as in PixelAdjustPoint, but the answer goes back by
    // value instead of through an output pointer.
    return CanvasManagedRect(
        UI::PixelAdjustRect(CanvasArg<UI::RectTransform>(rectTransform), CanvasArg<UI::Canvas>(canvas)));
}

}  // namespace

// Lets a loop discard points cheaply. With bounds of 10, 20, 110, 70, the point (5, 30) is out
// because 5 is below 10, while (50, 30) is only possibly inside and still needs the full test.
// CanvasArg is used so that a null rect does not raise.
void RectTransformScreenBounds(MorvaEngine::RectTransform* rect, float bounds[4]) {
    UI::RectangleScreenBounds(CanvasArg<UI::RectTransform>(rect), bounds);
}

// Written out by hand, so a new body stays unbound until it gets a line here. Each line names its
// call twice, and the two must agree: the getters of scaleFactor and referencePixelsPerUnit have
// the same signature, so the types would not reveal a swap.
void RegisterCanvasBindings() {
    RegisterICall<ICall::Canvas_get_renderMode>(&Canvas_get_renderMode);
    RegisterICall<ICall::Canvas_get_isRootCanvas>(&Canvas_get_isRootCanvas);
    RegisterICall<ICall::Canvas_get_pixelPerfect>(&Canvas_get_pixelPerfect);
    RegisterICall<ICall::Canvas_get_renderOrder>(&Canvas_get_renderOrder);
    RegisterICall<ICall::Canvas_get_sortingOrder>(&Canvas_get_sortingOrder);
    RegisterICall<ICall::Canvas_get_worldCamera>(&Canvas_get_worldCamera);
    RegisterICall<ICall::Canvas_get_cachedSortingLayerValue>(&Canvas_get_cachedSortingLayerValue);
    RegisterICall<ICall::Canvas_GetDefaultCanvasMaterial>(&Canvas_GetDefaultCanvasMaterial);
    RegisterICall<ICall::Canvas_GetDefaultCanvasTextMaterial>(&Canvas_GetDefaultCanvasTextMaterial);
    RegisterICall<ICall::Canvas_get_scaleFactor>(&Canvas_get_scaleFactor);
    RegisterICall<ICall::Canvas_set_scaleFactor>(&Canvas_set_scaleFactor);
    RegisterICall<ICall::Canvas_get_referencePixelsPerUnit>(&Canvas_get_referencePixelsPerUnit);
    RegisterICall<ICall::Canvas_set_referencePixelsPerUnit>(&Canvas_set_referencePixelsPerUnit);
    RegisterICall<ICall::CanvasGroup_get_interactable>(&CanvasGroup_get_interactable);
    RegisterICall<ICall::CanvasGroup_get_blocksRaycasts>(&CanvasGroup_get_blocksRaycasts);
    RegisterICall<ICall::CanvasGroup_get_ignoreParentGroups>(&CanvasGroup_get_ignoreParentGroups);
    RegisterICall<ICall::CanvasRenderer_INTERNAL_CALL_SetColor>(&CanvasRenderer_INTERNAL_CALL_SetColor);
    RegisterICall<ICall::CanvasRenderer_GetColor>(&CanvasRenderer_GetColor);
    RegisterICall<ICall::CanvasRenderer_set_isMask>(&CanvasRenderer_set_isMask);
    RegisterICall<ICall::CanvasRenderer_SetMaterial>(&CanvasRenderer_SetMaterial);
    RegisterICall<ICall::CanvasRenderer_SetVerticesInternal>(&CanvasRenderer_SetVerticesInternal);
    RegisterICall<ICall::CanvasRenderer_SetVerticesInternalArray>(&CanvasRenderer_SetVerticesInternalArray);
    RegisterICall<ICall::CanvasRenderer_Clear>(&CanvasRenderer_Clear);
    RegisterICall<ICall::CanvasRenderer_get_absoluteDepth>(&CanvasRenderer_get_absoluteDepth);
    RegisterICall<ICall::RectTransform_INTERNAL_get_rect>(&RectTransform_INTERNAL_get_rect);
    // The ten functions registered from here to the pivot setter come from
    // MORVA_RECT_TRANSFORM_BODIES, so a search for their full names finds no written definition.
    RegisterICall<ICall::RectTransform_INTERNAL_get_anchorMin>(&RectTransform_INTERNAL_get_anchorMin);
    RegisterICall<ICall::RectTransform_INTERNAL_set_anchorMin>(&RectTransform_INTERNAL_set_anchorMin);
    RegisterICall<ICall::RectTransform_INTERNAL_get_anchorMax>(&RectTransform_INTERNAL_get_anchorMax);
    RegisterICall<ICall::RectTransform_INTERNAL_set_anchorMax>(&RectTransform_INTERNAL_set_anchorMax);
    RegisterICall<ICall::RectTransform_INTERNAL_get_anchoredPosition>(&RectTransform_INTERNAL_get_anchoredPosition);
    RegisterICall<ICall::RectTransform_INTERNAL_set_anchoredPosition>(&RectTransform_INTERNAL_set_anchoredPosition);
    RegisterICall<ICall::RectTransform_INTERNAL_get_sizeDelta>(&RectTransform_INTERNAL_get_sizeDelta);
    RegisterICall<ICall::RectTransform_INTERNAL_set_sizeDelta>(&RectTransform_INTERNAL_set_sizeDelta);
    RegisterICall<ICall::RectTransform_INTERNAL_get_pivot>(&RectTransform_INTERNAL_get_pivot);
    RegisterICall<ICall::RectTransform_INTERNAL_set_pivot>(&RectTransform_INTERNAL_set_pivot);
    RegisterICall<ICall::RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint>(
        &RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint);
    RegisterICall<ICall::RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint>(
        &RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint);
    RegisterICall<ICall::RectTransformUtility_PixelAdjustRect>(&RectTransformUtility_PixelAdjustRect);
}

}  // namespace MorvaEngine
