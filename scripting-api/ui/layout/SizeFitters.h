/*
 * Declares components that react to change in three different ways. ContentSizeFitter waits for
 * the layout system to call its two SetLayout methods, while AspectRatioFitter implements the same
 * interface with empty bodies and recalculates from its own callbacks. CanvasScaler's setters only
 * store values, which Update picks up on its next run. Enums sit outside the classes and are bound
 * to managed code under nested names such as ContentSizeFitter/FitMode.
 */
#pragma once
// MorvaEngine.UI size fitters and canvas scaler: ContentSizeFitter sizes its rectangle to the
// layout sizes of its own elements, AspectRatioFitter keeps a width-to-height ratio, CanvasScaler
// sets a root canvas's scale factor and reference pixels per unit from the screen every frame.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/eventsystems/EventSystem.h"
#include "scripting-api/ui/layout/LayoutInterfaces.h"

namespace MorvaEngine::UI {

// Chosen separately for each axis. Unconstrained leaves the axis neither sized nor tracked as
// driven.
enum class ContentFitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
MORVA_ENUM_NAMED("MorvaEngine.UI", ContentFitMode, "ContentSizeFitter/FitMode", Unconstrained, MinSize, PreferredSize)

class ContentSizeFitter : public EventSystems::UIBehaviour, public ILayoutSelfController {
    MORVA_CLASS("MorvaEngine.UI", ContentSizeFitter, EventSystems::UIBehaviour)
  public:
    using FitMode = ContentFitMode;

    FitMode get_horizontalFit() const { return m_HorizontalFit; }
    void set_horizontalFit(FitMode value);
    FitMode get_verticalFit() const { return m_VerticalFit; }
    void set_verticalFit(FitMode value);
    MorvaEngine::RectTransform* get_rectTransform();

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void OnEnable() override;
    void OnDisable() override;
    // Catches size changes that come from elsewhere, such as a resized parent under stretched
    // anchors, and asks for a new layout pass.
    void OnRectTransformDimensionsChange() override { SetDirty(); }

    // Both axes start unconstrained, so adding the component changes no size until a mode is
    // picked.
    FitMode m_HorizontalFit = FitMode::Unconstrained;
    FitMode m_VerticalFit = FitMode::Unconstrained;
    // Filled on the first call of get_rectTransform and null until then, so read it through the
    // getter.
    MorvaEngine::RectTransform* m_Rect = nullptr;
    // Lists the properties this component currently controls; it is emptied at the start of each
    // horizontal pass and on disabling.
    MorvaEngine::DrivenRectTransformTracker m_Tracker{};

  protected:
    void SetDirty();

  private:
    // The axis must be 0 or 1, as it is also cast to RectTransformAxis.
    void HandleSelfFittingAlongAxis(int32_t axis);
};

// Selects which side is the input and which is computed. The last two modes take the parent as
// input and drive anchors and position as well as size.
enum class AspectMode : int32_t {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    // The largest rectangle of the ratio that still lies inside the parent, which may leave bars
    // on two sides.
    FitInParent = 3,
    // The smallest rectangle of the ratio that covers the whole parent, which may stick out on two
    // sides.
    EnvelopeParent = 4
};
MORVA_ENUM_NAMED("MorvaEngine.UI", AspectMode, "AspectRatioFitter/AspectMode", None, WidthControlsHeight,
                 HeightControlsWidth, FitInParent, EnvelopeParent)

class AspectRatioFitter : public EventSystems::UIBehaviour, public ILayoutSelfController {
    MORVA_CLASS("MorvaEngine.UI", AspectRatioFitter, EventSystems::UIBehaviour)
  public:
    AspectMode get_aspectMode() const { return m_AspectMode; }
    void set_aspectMode(AspectMode value);
    float get_aspectRatio() const { return m_AspectRatio; }
    void set_aspectRatio(float value);
    MorvaEngine::RectTransform* get_rectTransform();

    // The fitter acts outside the layout passes.
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    void OnEnable() override { SetDirty(); }
    void OnDisable() override;
    // Goes straight to UpdateRect, which checks for itself whether the component is active.
    void OnRectTransformDimensionsChange() override { UpdateRect(); }

    AspectMode m_AspectMode = AspectMode::None;
    // Width divided by height, so 1.5 means 150 wide for a height of 100.
    float m_AspectRatio = 1;
    MorvaEngine::RectTransform* m_Rect = nullptr;
    MorvaEngine::DrivenRectTransformTracker m_Tracker{};

  protected:
    // Applies the shape immediately despite its name; no rebuild is queued here.
    void SetDirty();

  private:
    // A ratio at or below 0 (or not a number) leaves the rectangle as it is.
    void UpdateRect();
    Vector2 GetParentSize();
    // Needs the anchors in their final state, as the result depends on the span between them.
    float GetSizeDeltaToProduceSize(float size, int32_t axis);
};

// Consulted for root canvases that are not in world space; world-space ones take their scale from
// m_DynamicPixelsPerUnit.
enum class CanvasScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
MORVA_ENUM_NAMED("MorvaEngine.UI", CanvasScaleMode, "CanvasScaler/ScaleMode", ConstantPixelSize, ScaleWithScreenSize,
                 ConstantPhysicalSize)
enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
MORVA_ENUM_NAMED("MorvaEngine.UI", ScreenMatchMode, "CanvasScaler/ScreenMatchMode", MatchWidthOrHeight, Expand, Shrink)
enum class PhysicalUnit : int32_t { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };
MORVA_ENUM_NAMED("MorvaEngine.UI", PhysicalUnit, "CanvasScaler/Unit", Centimeters, Millimeters, Inches, Points, Picas)

class CanvasScaler : public EventSystems::UIBehaviour {
    MORVA_CLASS("MorvaEngine.UI", CanvasScaler, EventSystems::UIBehaviour)
  public:
    using ScaleMode = CanvasScaleMode;
    using Unit = PhysicalUnit;
    // The same base serves the logarithm and the power, so it cancels out, and another base above
    // 1 would give the same scale apart from rounding.
    static constexpr float kLogBase = 2;

    ScaleMode get_uiScaleMode() const { return m_UiScaleMode; }
    // As with the other setters of this class, the new value reaches the canvas when Handle next
    // runs, not on assignment.
    void set_uiScaleMode(ScaleMode value) { m_UiScaleMode = value; }
    float get_referencePixelsPerUnit() const { return m_ReferencePixelsPerUnit; }
    void set_referencePixelsPerUnit(float value) { m_ReferencePixelsPerUnit = value; }
    float get_scaleFactor() const { return m_ScaleFactor; }
    void set_scaleFactor(float value) { m_ScaleFactor = value; }
    Vector2 get_referenceResolution() const { return m_ReferenceResolution; }
    void set_referenceResolution(Vector2 value) { m_ReferenceResolution = value; }
    ScreenMatchMode get_screenMatchMode() const { return m_ScreenMatchMode; }
    void set_screenMatchMode(ScreenMatchMode value) { m_ScreenMatchMode = value; }
    float get_matchWidthOrHeight() const { return m_MatchWidthOrHeight; }
    void set_matchWidthOrHeight(float value) { m_MatchWidthOrHeight = value; }
    Unit get_physicalUnit() const { return m_PhysicalUnit; }
    void set_physicalUnit(Unit value) { m_PhysicalUnit = value; }
    float get_fallbackScreenDPI() const { return m_FallbackScreenDPI; }
    void set_fallbackScreenDPI(float value) { m_FallbackScreenDPI = value; }
    float get_defaultSpriteDPI() const { return m_DefaultSpriteDPI; }
    void set_defaultSpriteDPI(float value) { m_DefaultSpriteDPI = value; }
    float get_dynamicPixelsPerUnit() const { return m_DynamicPixelsPerUnit; }
    void set_dynamicPixelsPerUnit(float value) { m_DynamicPixelsPerUnit = value; }

    void OnEnable() override;
    void OnDisable() override;
    // Polling is what notices a change of screen size, DPI or settings, as none of them notifies
    // this class. Frames without a change cost a recalculation but no canvas write.
    virtual void Update() { Handle(); }
    virtual void Handle();
    virtual void HandleWorldCanvas();
    virtual void HandleConstantPixelSize();
    virtual void HandleScaleWithScreenSize();
    virtual void HandleConstantPhysicalSize();

    ScaleMode m_UiScaleMode = ScaleMode::ConstantPixelSize;
    float m_ReferencePixelsPerUnit = 100;
    float m_ScaleFactor = 1;
    Vector2 m_ReferenceResolution{800, 600};
    ScreenMatchMode m_ScreenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // Weight between the two axis ratios: 0 follows the width alone, 1 the height alone.
    float m_MatchWidthOrHeight = 0;
    Unit m_PhysicalUnit = Unit::Points;
    // Takes over when the screen reports a DPI that is not above 0.
    float m_FallbackScreenDPI = 96;
    // Divides the reference pixels per unit in the physical-size mode, so it must not be 0 there.
    float m_DefaultSpriteDPI = 96;
    float m_DynamicPixelsPerUnit = 1;
    // Looked up in OnEnable; null before the first enabling.
    MorvaEngine::Canvas* m_Canvas = nullptr;
    // The last values sent to the canvas. They start at 1 and 100, the same numbers that OnDisable
    // restores, so the two places have to change together.
    float m_PrevScaleFactor = 1;
    float m_PrevReferencePixelsPerUnit = 100;

  protected:
    // Each writes the canvas only when the value differs from the last one written.
    void SetScaleFactor(float scaleFactor);
    void SetReferencePixelsPerUnit(float referencePixelsPerUnit);
};

}  // namespace MorvaEngine::UI
