#pragma once
// Internal calls of the canvas classes (CanvasBindings.cpp): Canvas, CanvasGroup, CanvasRenderer,
// RectTransform and RectTransformUtility. Included by InternalCallList.h.

#include <cstdint>

namespace System {
class Object;
}
namespace managed {
class ArrayBase;
}
namespace MorvaEngine {
struct Color;
struct Rect;
struct Vector2;
class Camera;
class Canvas;
class CanvasGroup;
class CanvasRenderer;
class Material;
class RectTransform;
class Texture;
class Transform;
class TextGenerator;
}  // namespace MorvaEngine

#define MORVA_ICALL_RT_V2(X, name)                                                                                  \
    X(RectTransform_INTERNAL_get_##name, "MorvaEngine.RectTransform::INTERNAL_get_" #name "(MorvaEngine.Vector2&)", \
      Bound, void(MorvaEngine::RectTransform*, MorvaEngine::Vector2*))                                              \
    X(RectTransform_INTERNAL_set_##name, "MorvaEngine.RectTransform::INTERNAL_set_" #name "(MorvaEngine.Vector2&)", \
      Bound, void(MorvaEngine::RectTransform*, MorvaEngine::Vector2*))

#define MORVA_INTERNAL_CALLS_CANVAS(X)                                                                                 \
    /* Canvas: render mode, sorting and the default material (bodies over UI::Canvas). */                              \
    X(Canvas_get_renderMode, "MorvaEngine.Canvas::get_renderMode()", Bound, int32_t(MorvaEngine::Canvas*))             \
    X(Canvas_get_isRootCanvas, "MorvaEngine.Canvas::get_isRootCanvas()", Bound, int32_t(MorvaEngine::Canvas*))         \
    X(Canvas_get_worldCamera, "MorvaEngine.Canvas::get_worldCamera()", Bound,                                          \
      MorvaEngine::Camera*(MorvaEngine::Canvas*))                                                                      \
    X(Canvas_get_scaleFactor, "MorvaEngine.Canvas::get_scaleFactor()", Bound, float(MorvaEngine::Canvas*))             \
    X(Canvas_set_scaleFactor, "MorvaEngine.Canvas::set_scaleFactor(System.Single)", Bound,                             \
      void(MorvaEngine::Canvas*, float))                                                                               \
    X(Canvas_get_referencePixelsPerUnit, "MorvaEngine.Canvas::get_referencePixelsPerUnit()", Bound,                    \
      float(MorvaEngine::Canvas*))                                                                                     \
    X(Canvas_set_referencePixelsPerUnit, "MorvaEngine.Canvas::set_referencePixelsPerUnit(System.Single)", Bound,       \
      void(MorvaEngine::Canvas*, float))                                                                               \
    X(Canvas_get_pixelPerfect, "MorvaEngine.Canvas::get_pixelPerfect()", Bound, int32_t(MorvaEngine::Canvas*))         \
    X(Canvas_get_renderOrder, "MorvaEngine.Canvas::get_renderOrder()", Bound, int32_t(MorvaEngine::Canvas*))           \
    X(Canvas_get_sortingOrder, "MorvaEngine.Canvas::get_sortingOrder()", Bound, int32_t(MorvaEngine::Canvas*))         \
    X(Canvas_get_cachedSortingLayerValue, "MorvaEngine.Canvas::get_cachedSortingLayerValue()", Bound,                  \
      int32_t(MorvaEngine::Canvas*))                                                                                   \
    X(Canvas_GetDefaultCanvasMaterial, "MorvaEngine.Canvas::GetDefaultCanvasMaterial()", Bound,                        \
      MorvaEngine::Material*())                                                                                        \
    X(Canvas_GetDefaultCanvasTextMaterial, "MorvaEngine.Canvas::GetDefaultCanvasTextMaterial()", Bound,                \
      MorvaEngine::Material*())                                                                                        \
    /* CanvasGroup: the three flags. */                                                                                \
    X(CanvasGroup_get_interactable, "MorvaEngine.CanvasGroup::get_interactable()", Bound,                              \
      int32_t(MorvaEngine::CanvasGroup*))                                                                              \
    X(CanvasGroup_get_blocksRaycasts, "MorvaEngine.CanvasGroup::get_blocksRaycasts()", Bound,                          \
      int32_t(MorvaEngine::CanvasGroup*))                                                                              \
    X(CanvasGroup_get_ignoreParentGroups, "MorvaEngine.CanvasGroup::get_ignoreParentGroups()", Bound,                  \
      int32_t(MorvaEngine::CanvasGroup*))                                                                              \
    /* CanvasRenderer: colour, material, vertices, depth. */                                                           \
    X(CanvasRenderer_INTERNAL_CALL_SetColor,                                                                           \
      "MorvaEngine.CanvasRenderer::INTERNAL_CALL_SetColor(MorvaEngine.CanvasRenderer,MorvaEngine.Color&)", Bound,      \
      void(MorvaEngine::CanvasRenderer*, MorvaEngine::Color*))                                                         \
    X(CanvasRenderer_GetColor, "MorvaEngine.CanvasRenderer::GetColor()", Bound,                                        \
      MorvaEngine::Color(MorvaEngine::CanvasRenderer*))                                                                \
    X(CanvasRenderer_set_isMask, "MorvaEngine.CanvasRenderer::set_isMask(System.Boolean)", Bound,                      \
      void(MorvaEngine::CanvasRenderer*, int32_t))                                                                     \
    X(CanvasRenderer_SetMaterial, "MorvaEngine.CanvasRenderer::SetMaterial(MorvaEngine.Material,MorvaEngine.Texture)", \
      Bound, void(MorvaEngine::CanvasRenderer*, MorvaEngine::Material*, MorvaEngine::Texture*))                        \
    X(CanvasRenderer_SetVerticesInternal, "MorvaEngine.CanvasRenderer::SetVerticesInternal(System.Object)", Bound,     \
      void(MorvaEngine::CanvasRenderer*, System::Object*))                                                             \
    X(CanvasRenderer_SetVerticesInternalArray,                                                                         \
      "MorvaEngine.CanvasRenderer::SetVerticesInternalArray(MorvaEngine.UIVertex[],System.Int32)", Bound,              \
      void(MorvaEngine::CanvasRenderer*, managed::ArrayBase*, int32_t))                                                \
    X(CanvasRenderer_Clear, "MorvaEngine.CanvasRenderer::Clear()", Bound, void(MorvaEngine::CanvasRenderer*))          \
    X(CanvasRenderer_get_absoluteDepth, "MorvaEngine.CanvasRenderer::get_absoluteDepth()", Bound,                      \
      int32_t(MorvaEngine::CanvasRenderer*))                                                                           \
    /* RectTransform: the rectangle and the five layout vectors. */                                                    \
    X(RectTransform_INTERNAL_get_rect, "MorvaEngine.RectTransform::INTERNAL_get_rect(MorvaEngine.Rect&)", Bound,       \
      void(MorvaEngine::RectTransform*, MorvaEngine::Rect*))                                                           \
    MORVA_ICALL_RT_V2(X, anchorMin)                                                                                    \
    MORVA_ICALL_RT_V2(X, anchorMax)                                                                                    \
    MORVA_ICALL_RT_V2(X, anchoredPosition)                                                                             \
    MORVA_ICALL_RT_V2(X, sizeDelta)                                                                                    \
    MORVA_ICALL_RT_V2(X, pivot)                                                                                        \
    /* RectTransformUtility: containment and pixel snapping. */                                                        \
    X(RectTransformUtility_INTERNAL_CALL_RectangleContainsScreenPoint,                                                 \
      "MorvaEngine.RectTransformUtility::INTERNAL_CALL_RectangleContainsScreenPoint(MorvaEngine.RectTransform,"        \
      "MorvaEngine.Vector2&,MorvaEngine.Camera)",                                                                      \
      Bound, int32_t(MorvaEngine::RectTransform*, MorvaEngine::Vector2*, MorvaEngine::Camera*))                        \
    X(RectTransformUtility_INTERNAL_CALL_PixelAdjustPoint,                                                             \
      "MorvaEngine.RectTransformUtility::INTERNAL_CALL_PixelAdjustPoint(MorvaEngine.Vector2&,MorvaEngine.Transform,"   \
      "MorvaEngine.Canvas,MorvaEngine.Vector2&)",                                                                      \
      Bound, void(MorvaEngine::Vector2*, MorvaEngine::Transform*, MorvaEngine::Canvas*, MorvaEngine::Vector2*))        \
    X(RectTransformUtility_PixelAdjustRect,                                                                            \
      "MorvaEngine.RectTransformUtility::PixelAdjustRect(MorvaEngine.RectTransform,MorvaEngine.Canvas)", Bound,        \
      MorvaEngine::Rect(MorvaEngine::RectTransform*, MorvaEngine::Canvas*))                                            \
    /* Font and TextGenerator: the fonts and the text layout canvas texts draw with                                    \
     * (TextGeneratorBindings.cpp). */                                                                                 \
    X(Font_get_material, "MorvaEngine.Font::get_material()", Bound, MorvaEngine::Material*(System::Object*))           \
    X(Font_get_dynamic, "MorvaEngine.Font::get_dynamic()", Bound, int32_t(System::Object*))                            \
    X(Font_get_fontSize, "MorvaEngine.Font::get_fontSize()", Bound, int32_t(System::Object*))                          \
    X(Font_HasCharacter, "MorvaEngine.Font::HasCharacter(System.Char)", Bound, int32_t(System::Object*, char16_t))     \
    X(TextGenerator_Init, "MorvaEngine.TextGenerator::Init()", Bound, void(MorvaEngine::TextGenerator*))               \
    X(TextGenerator_Dispose_cpp, "MorvaEngine.TextGenerator::Dispose_cpp()", Bound, void(MorvaEngine::TextGenerator*)) \
    X(TextGenerator_INTERNAL_CALL_Populate_Internal_cpp,                                                               \
      "MorvaEngine.TextGenerator::INTERNAL_CALL_Populate_Internal_cpp(MorvaEngine.TextGenerator,System.String,"        \
      "MorvaEngine.Font,MorvaEngine.Color&,System.Int32,System.Single,System.Single,MorvaEngine.FontStyle,"            \
      "System.Boolean,System.Boolean,System.Int32,System.Int32,System.Int32,System.Int32,System.Boolean,"              \
      "MorvaEngine.TextAnchor,System.Single,System.Single,System.Single,System.Single,System.Boolean)",                \
      Bound,                                                                                                           \
      int32_t(MorvaEngine::TextGenerator*, System::String*, System::Object*, MorvaEngine::Color*, int32_t, float,      \
              float, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float, float,    \
              float, float, int32_t))                                                                                  \
    X(TextGenerator_get_rectExtents, "MorvaEngine.TextGenerator::get_rectExtents()", Bound,                            \
      MorvaEngine::Rect(MorvaEngine::TextGenerator*))                                                                  \
    X(TextGenerator_get_vertexCount, "MorvaEngine.TextGenerator::get_vertexCount()", Bound,                            \
      int32_t(MorvaEngine::TextGenerator*))                                                                            \
    X(TextGenerator_get_characterCount, "MorvaEngine.TextGenerator::get_characterCount()", Bound,                      \
      int32_t(MorvaEngine::TextGenerator*))                                                                            \
    X(TextGenerator_get_lineCount, "MorvaEngine.TextGenerator::get_lineCount()", Bound,                                \
      int32_t(MorvaEngine::TextGenerator*))                                                                            \
    X(TextGenerator_get_fontSizeUsedForBestFit, "MorvaEngine.TextGenerator::get_fontSizeUsedForBestFit()", Bound,      \
      int32_t(MorvaEngine::TextGenerator*))                                                                            \
    X(TextGenerator_GetVerticesInternal, "MorvaEngine.TextGenerator::GetVerticesInternal(System.Object)", Bound,       \
      void(MorvaEngine::TextGenerator*, System::Object*))
