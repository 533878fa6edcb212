/*
 * Turns a rectangle of game UI into the four screen-edge margins of a native web view. One
 * component is itself a web view and recomputes its margins when its panel's clip region moves;
 * the other drives a separate web view component on the same game object from its rectangle's
 * anchors. Both look their components up in Initialize, and until then their size updates return
 * without effect. The arithmetic sits in the two static Margins functions, which depend only on
 * their arguments, and the results go out through WebView::SetMargins.
 */
#include "framework/web/WebLayouts.h"

#include <cmath>

#include "framework/core/logging/Logger.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/application/Application.h"
#include "scripting-api/attributes/ScriptAttributes.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/panels/UIRoot.h"

namespace Pinwale::Web {

namespace {
// The nearest integer, halves away from zero.
int32_t RoundMargin(double value) { return static_cast<int32_t>(std::lround(value)); }

// Both upright orientations count as portrait; any other value is handled as landscape.
// UIWebView's aspect ratio and its margins must be read through this same test, or the ratio would
// be applied the wrong way round.
bool IsPortraitScreen() {
    const MorvaEngine::ScreenOrientation orientation = MorvaEngine::Screen::get_orientation();
    return orientation == MorvaEngine::ScreenOrientation::Portrait ||
           orientation == MorvaEngine::ScreenOrientation::PortraitUpsideDown;
}
}  // namespace

// --- UIWebView -------------------------------------------------------------------------------------

void UIWebView::Start() {
    if (initializeOnStart) Initialize();
}

void UIWebView::OnDestroy() { Dispose(); }

// Runs for the parameterless Initialize too, since that one calls this virtual overload with the
// view itself as receiver. The base call comes first because it creates the back end that the
// margins and the scale setting below are sent to.
void UIWebView::Initialize(IWebViewMessageReceiver* receiver) {
    WebView::Initialize(receiver);
    viewport = get_gameObject()->GetComponent<UIPanel>();
    const float width = float(MorvaEngine::Screen::get_width());
    const float height = float(MorvaEngine::Screen::get_height());
    // Stored as the side across divided by the side up in portrait and the inverse in landscape,
    // so 1000x2000 and 2000x1000 both give 0.5. The value therefore still holds after the device
    // is rotated.
    aspectRatio = IsPortraitScreen() ? width / height : height / width;
    // Replaces the logger the base Initialize has just set, so it has to come after that call.
    set_Logger(Pinwale::Logger::Get<UIWebView>());
    UpdateSize(viewport.Get());
    if (autoResizing) AddAutoResizeObserver();
    // The flag can only switch scaling on: a true already reported by the back end is kept.
    set_ScaleToFit(get_ScaleToFit() || scaleToFitOnInitialize);
}

void UIWebView::Dispose() {
    // Unsubscribes first, so that a panel outliving this view no longer calls into it.
    // autoResizing itself stays set, and a later Initialize subscribes again.
    if (autoResizing) RemoveAutoResizeObserver();
    WebView::Dispose();
}

// Turning it on while no panel is known only records the wish; Initialize then adds the observer.
// With a panel, the size is also updated at once, as the callback would otherwise wait for the
// next move.
void UIWebView::set_AutoResizing(bool value) {
    if (value == autoResizing) return;
    autoResizing = value;
    if (value) {
        AddAutoResizeObserver();
        UpdateSize(viewport.Get());
    } else {
        RemoveAutoResizeObserver();
    }
}

void UIWebView::AddAutoResizeObserver() {
    UIPanel* panel = viewport.Get();
    // A non-null observer means already subscribed, so repeated calls or a second Initialize don't
    // add the callback twice.
    if (!viewport || observer != nullptr) return;
    // The cast picks the UpdateSize overload that takes the panel, which is the one matching the
    // delegate.
    observer = managed::NewDelegate<UIPanelOnClippingMoved>(
        this, static_cast<void (UIWebView::*)(UIPanel*)>(&UIWebView::UpdateSize));
    panel->onClipMove = managed::Combine(panel->onClipMove, observer);
}

void UIWebView::RemoveAutoResizeObserver() {
    if (observer == nullptr) return;
    // If the panel is already gone there is nothing to unsubscribe from, and only the delegate is
    // dropped.
    if (viewport) viewport.Get()->onClipMove = managed::Remove(viewport.Get()->onClipMove, observer);
    observer = nullptr;
}

void UIWebView::UpdateSize() { UpdateSize(viewport.Get()); }

// Works in UI units with the origin at the screen centre and y upwards, then scales to pixels. On
// a 1000x2000 portrait screen with activeHeight 1000 and ratio 0.5, the virtual width is 500 and
// the scale 2. A 400x800 clip centred at (0, 0) has its top left corner at (-200, 400), which
// gives left 2*(250-200)=100, top 2*(500-400)=200, right 1000-(800+100)=100 and bottom
// 2000-(1600+200)=200. activeHeight must not be zero, as it is a divisor.
void UIWebView::Margins(float clipX, float clipY, float clipWidth, float clipHeight, int32_t activeHeight,
                        float aspectRatio, bool portrait, int32_t screenHeight, int32_t out[4]) {
    const float h = float(activeHeight);
    // In landscape the ratio is height over width, hence the division: height 500 at 0.5 gives a
    // width of 1000.
    const float virtualWidth = float(RoundMargin(portrait ? h * aspectRatio : h / aspectRatio));
    const float x0 = clipX - clipWidth * 0.5f;
    const float y0 = clipY + clipHeight * 0.5f;
    const float s = float(screenHeight) / h;
    const float left = s * (virtualWidth * 0.5f + x0);
    const float top = s * (h * 0.5f - y0);
    const float right = virtualWidth * s - (clipWidth * s + left);
    const float bottom = h * s - (clipHeight * s + top);
    out[0] = RoundMargin(left);
    out[1] = RoundMargin(top);
    out[2] = RoundMargin(right);
    out[3] = RoundMargin(bottom);
}

void UIWebView::UpdateSize(UIPanel* panel) {
    if (!viewport || panel == nullptr || !managed::IsAlive(panel)) return;
    UIRoot* root = panel->get_root();
    // Without a root there is no unit scale, and a height of zero or less would break the division
    // in Margins. The previous margins stay in force.
    if (root == nullptr || root->get_activeHeight() <= 0) return;
    const MorvaEngine::Vector4 clip = panel->get_finalClipRegion();
    int32_t margins[4];
    Margins(clip.x, clip.y, clip.z, clip.w, root->get_activeHeight(), aspectRatio, IsPortraitScreen(),
            MorvaEngine::Screen::get_height(), margins);
    SetMargins(margins[0], margins[1], margins[2], margins[3]);
}

// --- NIVUWebView -----------------------------------------------------------------------------------

void NIVUWebView::Start() {
    // Anchors from (0, 0) to (1, 1) make all four margins zero, so the view fills the screen.
    if (initializeOnStart) Initialize(MorvaEngine::Vector2::get_zero(), MorvaEngine::Vector2::get_one());
}

NIVUWebView* NIVUWebView::Initialize(MorvaEngine::Vector2 anchorMin, MorvaEngine::Vector2 anchorMax) {
    logger = Pinwale::Logger::Get<NIVUWebView>();
    rectTransform = get_gameObject()->GetComponent<MorvaEngine::RectTransform>();
    if (rectTransform) {
        MorvaEngine::RectTransform* rect = rectTransform.Get();
        rect->set_anchoredPosition(MorvaEngine::Vector2{0, 0});
        rect->set_anchorMin(anchorMin);
        rect->set_anchorMax(anchorMax);
        rect->set_right(MorvaEngine::Vector3{0, 0, 0});
        rect->set_sizeDelta(MorvaEngine::Vector2{1, 1});
    }
    // Looked up only after the rectangle is set, so on a first call a dimension change raised by
    // the lines above finds no web view and does nothing.
    webview = get_gameObject()->GetComponent<WebView>();
    if (webview) {
        WebView* view = webview.Get();
        view->Initialize();
        view->set_ScaleToFit(view->get_ScaleToFit() || scaleToFitOnInitialize);
    }
    set_AutoResizing(true);
    // Needed although the setter updates too: the setter returns early when autoResizing was
    // already true.
    UpdateSize();
    return this;
}

void NIVUWebView::set_AutoResizing(bool value) {
    if (value == autoResizing) return;
    autoResizing = value;
    if (value) UpdateSize();
}

void NIVUWebView::OnRectTransformDimensionsChange() {
    if (autoResizing) UpdateSize();
}

bool NIVUWebView::get_Visible() { return webview && webview.Get()->get_Visible(); }

void NIVUWebView::set_Visible(bool value) {
    if (webview) webview.Get()->set_Visible(value);
}

void NIVUWebView::LoadUrl(System::String* url) {
    if (webview) webview.Get()->LoadUrl(url);
}

// Takes the anchors as fractions of the whole screen, with y counted from the bottom. Anchors
// (0.25, 0.25) to (0.75, 1) on 1000x2000 give left 250, top 0, right 250 and bottom 500. Offsets
// and size delta play no part.
void NIVUWebView::Margins(MorvaEngine::Vector2 anchorMin, MorvaEngine::Vector2 anchorMax, int32_t width, int32_t height,
                          int32_t out[4]) {
    const double w = width;
    const double h = height;
    out[0] = RoundMargin(w * anchorMin.x);
    out[1] = RoundMargin(h * (1.0 - anchorMax.y));
    out[2] = RoundMargin(w * (1.0 - anchorMax.x));
    out[3] = RoundMargin(h * anchorMin.y);
}

void NIVUWebView::UpdateSize() {
    if (!rectTransform || !webview) return;
    MorvaEngine::RectTransform* rect = rectTransform.Get();
    const MorvaEngine::Vector2 anchorMin = rect->get_anchorMin();
    const MorvaEngine::Vector2 anchorMax = rect->get_anchorMax();
    if (logger != nullptr)
        logger->Debug(managed::corlib::FormatString(u"anchorMin:{0}, anchorMax:{1}", managed::Box(anchorMin),
                                                    managed::Box(anchorMax)));
    int32_t margins[4];
    Margins(anchorMin, anchorMax, MorvaEngine::Screen::get_width(), MorvaEngine::Screen::get_height(), margins);
    webview.Get()->SetMargins(margins[0], margins[1], margins[2], margins[3]);
}

void NIVUWebView::OnDestroy() {
    if (!webview) return;
    // The web view component disposes itself in its own OnDestroy as well; whichever runs second
    // finds no back end and returns.
    webview.Get()->Dispose();
    webview = nullptr;
}

MORVA_BIND(UIWebView) {
    using namespace managed;
    MORVA_FIELD(autoResizing, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(initializeOnStart, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(scaleToFitOnInitialize, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(viewport, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(aspectRatio, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    // Has no SerializeField, unlike the fields above: the subscription is made at run time by
    // AddAutoResizeObserver.
    MORVA_FIELD(observer, FieldAttr::Private);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnDestroy);
    MORVA_OVERLOAD(Initialize, (void(IWebViewMessageReceiver*)), kVirtualMethod).Params("receiver");
    MORVA_METHOD(Dispose, kVirtualMethod);
    MORVA_PROPERTY(AutoResizing);
    MORVA_GETTER(Viewport);
    // The two overloads share a name, so each is bound by its signature.
    MORVA_OVERLOAD(UpdateSize, (void()));
    MORVA_OVERLOAD(UpdateSize, (void(UIPanel*))).Params("viewport");
    MORVA_METHOD(AddAutoResizeObserver, MethodAttr::Private);
    MORVA_METHOD(RemoveAutoResizeObserver, MethodAttr::Private);
}

MORVA_BIND(NIVUWebView) {
    using namespace managed;
    MORVA_FIELD(autoResizing, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(initializeOnStart, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(scaleToFitOnInitialize, FieldAttr::Private).Attribute<MorvaEngine::SerializeField>();
    MORVA_FIELD(webview, FieldAttr::Private);
    MORVA_FIELD(rectTransform, FieldAttr::Private);
    MORVA_FIELD(logger, FieldAttr::Private);
    MORVA_METHOD(Start, kVirtualMethod);
    MORVA_METHOD(OnDestroy, kVirtualMethod);
    MORVA_METHOD(OnRectTransformDimensionsChange, kVirtualMethod);
    MORVA_METHOD(Initialize).Params("anchorMin, anchorMax");
    MORVA_PROPERTY(AutoResizing);
    MORVA_PROPERTY(Visible, kVirtualMethod);
    MORVA_METHOD(LoadUrl).Params("url");
    MORVA_METHOD(UpdateSize, MethodAttr::Private);
}

void WebLayoutClasses::Register(managed::Image* image) {
    using List = managed::ClassList<UIWebView, NIVUWebView>;
    // Adding a class to the list without raising kClassCount in the header stops the build here.
    static_assert(List::kCount == kClassCount, "WebLayouts.h counts its classes");
    List::Register(image);
}

}  // namespace Pinwale::Web
