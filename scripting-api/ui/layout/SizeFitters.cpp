/*
 * Applies layout sizes, aspect ratios and canvas scales to native UI objects, and registers the
 * three components with the managed runtime. ContentSizeFitter's changes only queue a layout
 * rebuild; its sizes are written later, when SetLayoutHorizontal and then SetLayoutVertical run.
 * AspectRatioFitter skips that queue and writes its rectangle as soon as a setting or dimension
 * changes. Both record what they drive in m_Tracker, so each pass has to clear old entries before
 * adding new ones. CanvasScaler works by polling: Handle picks one branch, and the two Set helpers
 * drop writes that repeat the last value.
 */
#include "scripting-api/ui/layout/SizeFitters.h"

#include <cmath>

#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/Mathf.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/ui/SetPropertyUtility.h"
#include "scripting-api/ui/UiEquality.h"
#include "scripting-api/ui/layout/LayoutRebuilder.h"

namespace MorvaEngine::UI {
using detail::Live;

namespace {
// Works on the caller's own cache field by reference, so both fitters share one lookup rule. A
// lookup that returns null is not remembered and is tried again on the next call.
MorvaEngine::RectTransform* FitterRect(MorvaEngine::RectTransform*& cache, MorvaEngine::Component* self) {
    if (cache == nullptr) cache = self->GetComponent<MorvaEngine::RectTransform>();
    return cache;
}
}  // namespace

// --- ContentSizeFitter ---------------------------------------------------------------------------

void ContentSizeFitter::set_horizontalFit(FitMode value) {
    // SetStruct stores the value and reports whether it differed, so assigning the current mode
    // again queues no rebuild.
    if (SetPropertyUtility::SetStruct(m_HorizontalFit, value)) SetDirty();
}
void ContentSizeFitter::set_verticalFit(FitMode value) {
    if (SetPropertyUtility::SetStruct(m_VerticalFit, value)) SetDirty();
}
MorvaEngine::RectTransform* ContentSizeFitter::get_rectTransform() { return FitterRect(m_Rect, this); }

// The base call comes first, so the base class has finished its own enabling by the time SetDirty
// asks IsActive.
void ContentSizeFitter::OnEnable() {
    UIBehaviour::OnEnable();
    SetDirty();
}

// Releases the driven properties, then queues a rebuild so the layout around this element settles
// without the fitter.
void ContentSizeFitter::OnDisable() {
    m_Tracker.Clear();
    // Called directly rather than through SetDirty, so the request does not depend on IsActive
    // while the component is being disabled.
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    UIBehaviour::OnDisable();
}

// Writes no size itself; it queues the rectangle, and the layout pass later calls the two
// SetLayout methods. An inactive fitter queues nothing.
void ContentSizeFitter::SetDirty() {
    if (!IsActive()) return;
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
}

void ContentSizeFitter::SetLayoutHorizontal() {
    // Cleared only here, so both axes stay driven after the vertical pass.
    m_Tracker.Clear();
    HandleSelfFittingAlongAxis(0);
}

// Adds to the tracker without clearing it, so it relies on SetLayoutHorizontal having run first in
// the same pass.
void ContentSizeFitter::SetLayoutVertical() { HandleSelfFittingAlongAxis(1); }

// Sizes one axis, 0 for horizontal and 1 for vertical, from the layout size that the mode selects.
void ContentSizeFitter::HandleSelfFittingAlongAxis(int32_t axis) {
    const FitMode fit = axis == 0 ? m_HorizontalFit : m_VerticalFit;
    // Returning before the tracker is touched leaves this axis undriven, so its size stays free to
    // be edited or set by others.
    if (fit == FitMode::Unconstrained) return;
    MorvaEngine::RectTransform* rect = get_rectTransform();
    m_Tracker.Add(this, rect,
                  axis == 0 ? DrivenTransformProperties::SizeDeltaX : DrivenTransformProperties::SizeDeltaY);
    // Unconstrained has already returned, so whatever is not MinSize here takes the preferred
    // size.
    const float size =
        fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis) : LayoutUtility::GetPreferredSize(rect, axis);
    // The cast relies on RectTransformAxis numbering horizontal as 0 and vertical as 1, the same
    // convention as the axis parameter. The anchors stay as they are; only the size delta is
    // worked out to reach the wanted size.
    rect->SetSizeWithCurrentAnchors(static_cast<RectTransformAxis>(axis), size);
}

// --- AspectRatioFitter ---------------------------------------------------------------------------

void AspectRatioFitter::set_aspectMode(AspectMode value) {
    if (SetPropertyUtility::SetStruct(m_AspectMode, value)) SetDirty();
}
// The value is stored even when it is zero, negative or not a number; UpdateRect is where such a
// ratio is turned away.
void AspectRatioFitter::set_aspectRatio(float value) {
    if (SetPropertyUtility::SetStruct(m_AspectRatio, value)) SetDirty();
}
MorvaEngine::RectTransform* AspectRatioFitter::get_rectTransform() { return FitterRect(m_Rect, this); }

// The size last applied stays on the rectangle; only the claim on its properties is dropped before
// the rebuild is queued.
void AspectRatioFitter::OnDisable() {
    m_Tracker.Clear();
    LayoutRebuilder::MarkLayoutForRebuild(get_rectTransform());
    UIBehaviour::OnDisable();
}

// Recomputes at once instead of queueing, so a caller sees the new size as soon as the setter
// returns.
void AspectRatioFitter::SetDirty() {
    if (IsActive()) UpdateRect();
}

// A parent that is missing or has no RectTransform counts as size 0 by 0, and
// GetSizeDeltaToProduceSize then returns the requested size unchanged.
Vector2 AspectRatioFitter::GetParentSize() {
    auto* parent = managed::As<MorvaEngine::RectTransform*>(get_rectTransform()->get_parent());
    if (!Live(parent)) return Vector2{0, 0};
    Rect r = parent->get_rect();
    return Vector2{r.m_Width, r.m_Height};
}

// A rectangle's size is its size delta plus the share of the parent that its anchors span, so that
// share is subtracted. For a size of 200 in a parent 300 high with anchors from 0 to 1, the delta
// is 200 - 300 * 1 = -100.
float AspectRatioFitter::GetSizeDeltaToProduceSize(float size, int32_t axis) {
    MorvaEngine::RectTransform* rect = get_rectTransform();
    const Vector2 parent = GetParentSize();
    const Vector2 anchorMin = rect->get_anchorMin(), anchorMax = rect->get_anchorMax();
    return axis == 0 ? size - parent.x * (anchorMax.x - anchorMin.x) : size - parent.y * (anchorMax.y - anchorMin.y);
}

// Entry point for each recalculation, whether from a setter, OnEnable or a dimension change; it
// tests IsActive itself because the dimension callback arrives without that check.
void AspectRatioFitter::UpdateRect() {
    if (!IsActive()) return;
    // Clearing comes before the ratio test and the switch, so a bad ratio or the None mode also
    // releases what an earlier mode was driving.
    m_Tracker.Clear();
    // Every mode divides or multiplies by the ratio; without a positive one there is no shape to keep.
    if (!(m_AspectRatio > 0)) return;
    MorvaEngine::RectTransform* rect = get_rectTransform();
    switch (m_AspectMode) {
        case AspectMode::WidthControlsHeight: {
            // Only the height is claimed; the width remains the user's input. A width of 200 at
            // ratio 1.6 gives a height of 125.
            m_Tracker.Add(this, rect, DrivenTransformProperties::SizeDeltaY);
            rect->SetSizeWithCurrentAnchors(RectTransformAxis::Vertical, rect->get_rect().m_Width / m_AspectRatio);
            break;
        }
        case AspectMode::HeightControlsWidth: {
            // The mirror case: the height is the input, and a height of 100 at ratio 1.6 gives a
            // width of 160.
            m_Tracker.Add(this, rect, DrivenTransformProperties::SizeDeltaX);
            rect->SetSizeWithCurrentAnchors(RectTransformAxis::Horizontal, rect->get_rect().m_Height * m_AspectRatio);
            break;
        }
        case AspectMode::FitInParent:
        case AspectMode::EnvelopeParent: {
            // Both parent modes own position, anchors and size together, because the rectangle is
            // stretched over the parent and then corrected on one axis.
            m_Tracker.Add(this, rect,
                          DrivenTransformProperties::Anchors | DrivenTransformProperties::AnchoredPosition |
                              DrivenTransformProperties::SizeDelta);
            // The anchors must be stretched before the size delta is computed, since
            // GetSizeDeltaToProduceSize reads them back. With anchors 0 to 1, a delta of 0 means
            // exactly the parent's size.
            rect->set_anchorMin(Vector2{0, 0});
            rect->set_anchorMax(Vector2{1, 1});
            rect->set_anchoredPosition(Vector2{0, 0});
            Vector2 sizeDelta{0, 0};
            const Vector2 parent = GetParentSize();
            // Compares the parent with the wanted shape without dividing by its height, which may
            // be 0.
            const bool parentIsWider = parent.y * m_AspectRatio < parent.x;
            const bool fit = m_AspectMode == AspectMode::FitInParent;
            // Decides which axis keeps the parent's size. With a 400 by 300 parent and ratio 2,
            // 600 < 400 is false, so the parent is not wider. FitInParent then corrects the height
            // to 200 with a delta of -100, giving 400 by 200. EnvelopeParent corrects the width to
            // 600 with a delta of 200, giving 600 by 300. When the shapes match exactly, either
            // branch yields a delta of 0.
            if (parentIsWider != fit) {
                sizeDelta.y = GetSizeDeltaToProduceSize(parent.x / m_AspectRatio, 1);
            } else {
                sizeDelta.x = GetSizeDeltaToProduceSize(parent.y * m_AspectRatio, 0);
            }
            rect->set_sizeDelta(sizeDelta);
            break;
        }
        default:
            break;
    }
}

// --- CanvasScaler --------------------------------------------------------------------------------

void CanvasScaler::OnEnable() {
    UIBehaviour::OnEnable();
    m_Canvas = GetComponent<MorvaEngine::Canvas>();
    Handle();
}

// Puts the canvas back to 1 and 100, the values the m_Prev fields start with. If nothing else was
// ever written, both helpers return before they touch m_Canvas.
void CanvasScaler::OnDisable() {
    SetScaleFactor(1);
    SetReferencePixelsPerUnit(100);
    UIBehaviour::OnDisable();
}

void CanvasScaler::Handle() {
    // Scaling applies to root canvases, so a scaler on a nested canvas has no effect. The liveness
    // test has to come first because the second operand dereferences the pointer.
    if (!Live(m_Canvas) || !m_Canvas->get_isRootCanvas()) return;
    // World-space canvases have no fixed relation to the screen's pixels, so m_UiScaleMode is
    // ignored for them.
    if (m_Canvas->get_renderMode() == RenderMode::WorldSpace) {
        HandleWorldCanvas();
        return;
    }
    switch (m_UiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            HandleConstantPixelSize();
            break;
        case ScaleMode::ScaleWithScreenSize:
            HandleScaleWithScreenSize();
            break;
        case ScaleMode::ConstantPhysicalSize:
            HandleConstantPhysicalSize();
            break;
        default:
            break;
    }
}

void CanvasScaler::HandleWorldCanvas() {
    SetScaleFactor(m_DynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPixelSize() {
    SetScaleFactor(m_ScaleFactor);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

// Compares the screen with the reference resolution per axis and combines the two ratios. For a
// 1600 by 600 screen and an 800 by 600 reference, the ratios are 2 and 1.
void CanvasScaler::HandleScaleWithScreenSize() {
    const Vector2 screen{static_cast<float>(Screen::get_width()), static_cast<float>(Screen::get_height())};
    float scale = 0;
    switch (m_ScreenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending in log space: a weight of 0.5 gives the geometric mean of the two ratios.
            const float logWidth = Mathf::Log(screen.x / m_ReferenceResolution.x, kLogBase);
            const float logHeight = Mathf::Log(screen.y / m_ReferenceResolution.y, kLogBase);
            // With ratios 2 and 1 the logarithms are 1 and 0. A weight of 0 gives 2^1 = 2, a
            // weight of 1 gives 2^0 = 1, and 0.5 gives 2^0.5, about 1.414.
            const float logAverage = Mathf::Lerp(logWidth, logHeight, m_MatchWidthOrHeight);
            scale = std::pow(kLogBase, logAverage);
            break;
        }
        case ScreenMatchMode::Expand:
            // The smaller ratio leaves the canvas at least as large as the reference on both axes:
            // scale 1 in the example, so 1600 by 600 units.
            scale = std::min(screen.x / m_ReferenceResolution.x, screen.y / m_ReferenceResolution.y);
            break;
        case ScreenMatchMode::Shrink:
            // The larger ratio keeps the canvas within the reference on both axes: scale 2 in the
            // example, so 800 by 300 units.
            scale = std::max(screen.x / m_ReferenceResolution.x, screen.y / m_ReferenceResolution.y);
            break;
        default:
            break;
    }
    SetScaleFactor(scale);
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

// Makes one canvas unit equal one chosen physical unit by dividing dots per inch by units per
// inch.
void CanvasScaler::HandleConstantPhysicalSize() {
    // Devices the platform does not know report a negative DPI: unknown, like 0.
    float dpi = Screen::get_dpi();
    if (!(dpi > 0)) dpi = m_FallbackScreenDPI;
    // Holds how many of the chosen units make up an inch.
    float targetDPI = 1;
    switch (m_PhysicalUnit) {
        case Unit::Centimeters:
            targetDPI = 2.54f;
            break;
        case Unit::Millimeters:
            targetDPI = 25.4f;
            break;
        case Unit::Inches:
            targetDPI = 1;
            break;
        case Unit::Points:
            targetDPI = 72;
            break;
        case Unit::Picas:
            targetDPI = 6;
            break;
        default:
            break;
    }
    // At 96 DPI with points, the scale is 96 / 72, about 1.333 pixels per point.
    SetScaleFactor(dpi / targetDPI);
    // Converts the sprite density to the chosen unit as well, so sprites keep their physical size
    // when the unit changes. With 100 reference pixels, points and a sprite DPI of 96, this is 100
    // * 72 / 96 = 75.
    SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit * targetDPI / m_DefaultSpriteDPI);
}

// Compares with the last value written from here, not with the canvas's current one, so a value
// set on the canvas by other code stays until this component's own result changes.
void CanvasScaler::SetScaleFactor(float scaleFactor) {
    if (scaleFactor == m_PrevScaleFactor) return;
    m_Canvas->set_scaleFactor(scaleFactor);
    m_PrevScaleFactor = scaleFactor;
}

void CanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit) {
    if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit) return;
    m_Canvas->set_referencePixelsPerUnit(referencePixelsPerUnit);
    // Remembered only after the canvas has been written, so the field keeps describing what was
    // really sent.
    m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}

// --- registration --------------------------------------------------------------------------------

MORVA_BIND(ContentSizeFitter) {
    using namespace managed;
    // Marks the two layout callbacks as public virtual methods, matching the interface registered
    // below.
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.Interface<ILayoutSelfController>();
    b.ClassAttribute<AddComponentMenu>("Layout/Content Size Fitter");
    b.ClassAttribute<RequireComponent>("MorvaEngine.RectTransform");
    b.ClassAttribute<ExecuteInEditMode>();
    // The field is public in C++ but protected to managed code. SerializeField is what gets a
    // non-public field saved and shown in the inspector.
    MORVA_FIELD(m_HorizontalFit, FieldAttr::Family).Attribute<SerializeField>();
    MORVA_FIELD(m_VerticalFit, FieldAttr::Family).Attribute<SerializeField>();
    // Neither the cached rectangle nor the tracker carries SerializeField, since both are rebuilt
    // at run time.
    MORVA_FIELD(m_Rect, FieldAttr::Private);
    MORVA_FIELD(m_Tracker, FieldAttr::Private);
    MORVA_PROPERTY(horizontalFit);
    MORVA_PROPERTY(verticalFit);
    // Registered as a getter alone, so scripts can read the rectangle but not replace it.
    MORVA_GETTER(rectTransform);
    MORVA_METHOD(SetLayoutHorizontal, kVirtual);
    MORVA_METHOD(SetLayoutVertical, kVirtual);
}

MORVA_BIND(AspectRatioFitter) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    b.Interface<ILayoutSelfController>();
    b.ClassAttribute<AddComponentMenu>("Layout/Aspect Ratio Fitter");
    b.ClassAttribute<RequireComponent>("MorvaEngine.RectTransform");
    b.ClassAttribute<ExecuteInEditMode>();
    MORVA_FIELD(m_AspectMode, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_AspectRatio, FieldAttr::Private).Attribute<SerializeField>();
    MORVA_FIELD(m_Rect, FieldAttr::Private);
    MORVA_FIELD(m_Tracker, FieldAttr::Private);
    MORVA_PROPERTY(aspectMode);
    MORVA_PROPERTY(aspectRatio);
    MORVA_GETTER(rectTransform);
    // Registered although the bodies are empty, because the interface declared above requires both
    // methods.
    MORVA_METHOD(SetLayoutHorizontal, kVirtual);
    MORVA_METHOD(SetLayoutVertical, kVirtual);
}

MORVA_BIND(CanvasScaler) {
    using namespace managed;
    // These methods are public in C++ but are exposed to managed code as private virtual ones, so
    // scripts do not call them as part of the public API.
    constexpr uint32_t kHook = MethodAttr::Private | MethodAttr::Virtual;
    b.ClassAttribute<AddComponentMenu>("Layout/Canvas Scaler");
    b.ClassAttribute<RequireComponent>("MorvaEngine.Canvas");
    b.ClassAttribute<ExecuteInEditMode>();
    MORVA_FIELD(m_UiScaleMode, FieldAttr::Private)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>("Determines how UI elements in the Canvas are scaled.");
    MORVA_FIELD(m_ReferencePixelsPerUnit, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>(
            "If a sprite has this 'Pixels Per Unit' setting, then one pixel in the sprite will cover one unit in "
            "the UI.");
    MORVA_FIELD(m_ScaleFactor, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>("Scales all UI elements in the Canvas by this factor.");
    MORVA_FIELD(m_ReferenceResolution, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>(
            "The resolution the UI layout is designed for. If the screen resolution is larger, the UI will be "
            "scaled up, and if it's smaller, the UI will be scaled down. This is done in accordance with the "
            "Screen Match Mode.");
    MORVA_FIELD(m_ScreenMatchMode, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>(
            "A mode used to scale the canvas area if the aspect ratio of the current resolution doesn't fit the "
            "reference resolution.");
    MORVA_FIELD(m_MatchWidthOrHeight, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>(
            "Determines if the scaling is using the width or height as reference, or a mix in between.");
    MORVA_FIELD(m_PhysicalUnit, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>("The physical unit to specify positions and sizes in.");
    MORVA_FIELD(m_FallbackScreenDPI, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>("The DPI to assume if the screen DPI is not known.");
    MORVA_FIELD(m_DefaultSpriteDPI, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>(
            "The pixels per inch to use for sprites that have a 'Pixels Per Unit' setting that matches the "
            "'Reference Pixels Per Unit' setting.");
    MORVA_FIELD(m_DynamicPixelsPerUnit, FieldAttr::Family)
        .Attribute<SerializeField>()
        .Attribute<TooltipAttribute>(
            "The amount of pixels per unit to use for dynamically created bitmaps in the UI, such as Text.");
    // The canvas pointer and the two last-written values are run-time state, so they are
    // registered without SerializeField.
    MORVA_FIELD(m_Canvas, FieldAttr::Private);
    MORVA_FIELD(m_PrevScaleFactor, FieldAttr::Private);
    MORVA_FIELD(m_PrevReferencePixelsPerUnit, FieldAttr::Private);
    MORVA_PROPERTY(uiScaleMode);
    MORVA_PROPERTY(referencePixelsPerUnit);
    MORVA_PROPERTY(scaleFactor);
    MORVA_PROPERTY(referenceResolution);
    MORVA_PROPERTY(screenMatchMode);
    MORVA_PROPERTY(matchWidthOrHeight);
    MORVA_PROPERTY(physicalUnit);
    MORVA_PROPERTY(fallbackScreenDPI);
    MORVA_PROPERTY(defaultSpriteDPI);
    MORVA_PROPERTY(dynamicPixelsPerUnit);
    MORVA_METHOD(Update, kHook);
    MORVA_METHOD(Handle, kHook);
    MORVA_METHOD(HandleWorldCanvas, kHook);
    MORVA_METHOD(HandleConstantPixelSize, kHook);
    MORVA_METHOD(HandleScaleWithScreenSize, kHook);
    MORVA_METHOD(HandleConstantPhysicalSize, kHook);
}

}  // namespace MorvaEngine::UI
