/*
 * Plays the part of banner and interstitial advertisements whose events are triggered by Script
 * calls. Each such call updates the view's own state first and then tells the delegate, if one is
 * set. An interstitial also drives the appearance callbacks of the controller that presents it.
 * Feature switches and interstitial counts sit in one shared state, which ResetAdViews returns to
 * its defaults except for the live count.
 */
#include "platform/ios/AdViews.h"

namespace ios {
namespace {
struct AdViewsState {
    bool initWithAdType = true;
    bool adType = true;
    bool sizeThatFits = true;
    int interstitialsAlive = 0;
    int interstitialsMade = 0;
};
AdViewsState s_AdViews;
}  // namespace

void ADBannerView::SetFeatures(bool initWithAdType, bool adType, bool sizeThatFits) {
    s_AdViews.initWithAdType = initWithAdType;
    s_AdViews.adType = adType;
    s_AdViews.sizeThatFits = sizeThatFits;
}
bool ADBannerView::RespondsToInitWithAdType() { return s_AdViews.initWithAdType; }
bool ADBannerView::RespondsToAdType() { return s_AdViews.adType; }
bool ADBannerView::RespondsToSizeThatFits() { return s_AdViews.sizeThatFits; }

ADBannerView::ADBannerView() : View(MakeRect(0, 0, 320, 50)) {}

ADBannerView::ADBannerView(int32_t type) : View(MakeRect(0, 0, 320, 50)), m_Type(type) {
    // The base view has already been given the 320 x 50 frame, so only the medium rectangle needs
    // another.
    if (m_Type == kADAdTypeMediumRectangle) SetFrame(MakeRect(0, 0, 300, 250));
}

// The offered height is ignored: a standard banner offered a width of 320 answers 320 x 50, and
// 568 answers 568 x 66. A width of exactly 480 still gives 50.
Size ADBannerView::sizeThatFits(const Size& size) const {
    if (m_Type == kADAdTypeMediumRectangle) return Size{300, 250};
    return Size{size.width, size.width > 480 ? 66.0f : 50.0f};
}

// Moves the frame without resizing it: a 320 x 50 banner centred on (160, 25) gets its origin at
// (0, 0).
void ADBannerView::setCenter(const Point& center) {
    Rect frame = Frame();
    frame.origin.x = center.x - frame.size.width / 2;
    frame.origin.y = center.y - frame.size.height / 2;
    SetFrame(frame);
}

Point ADBannerView::center() const {
    const Rect& frame = Frame();
    return Point{frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
}

void ADBannerView::ScriptLoad() {
    if (m_Delegate != nullptr) m_Delegate->bannerViewDidLoadAd(*this);
}

void ADBannerView::ScriptFailure(const std::string& description) {
    if (m_Delegate != nullptr) m_Delegate->bannerViewDidFailToReceiveAd(*this, AdError{description});
}

bool ADBannerView::ScriptActionBegin(bool willLeaveApplication) {
    // Without a delegate the answer is false, so the action does not begin.
    return m_Delegate != nullptr && m_Delegate->bannerViewActionShouldBegin(*this, willLeaveApplication);
}

void ADBannerView::ScriptActionFinish() {
    if (m_Delegate != nullptr) m_Delegate->bannerViewActionDidFinish(*this);
}

ADInterstitialAd::ADInterstitialAd() {
    ++s_AdViews.interstitialsAlive;
    ++s_AdViews.interstitialsMade;
}

ADInterstitialAd::~ADInterstitialAd() { --s_AdViews.interstitialsAlive; }

void ADInterstitialAd::presentFromViewController(ViewController* controller) {
    m_PresentedFrom = controller;
    ++m_Presents;
    // Full screen: the presenting controller's view goes away under it.
    if (controller != nullptr) {
        controller->ViewWillDisappear(true);
        controller->ViewDidDisappear(true);
    }
}

void ADInterstitialAd::ScriptLoad() {
    // Set before the delegate is told, so loaded() is already true inside its callback.
    m_Loaded = true;
    if (m_Delegate != nullptr) m_Delegate->interstitialAdDidLoad(*this);
}

void ADInterstitialAd::ScriptFailure(const std::string& description) {
    if (m_Delegate != nullptr) m_Delegate->interstitialAdDidFail(*this, AdError{description});
}

bool ADInterstitialAd::ScriptActionBegin(bool willLeaveApplication) {
    return m_Delegate != nullptr && m_Delegate->interstitialAdActionShouldBegin(*this, willLeaveApplication);
}

void ADInterstitialAd::ScriptActionFinish() {
    // Closing brings the presenting controller's view back.
    if (ViewController* presenter = m_PresentedFrom) {
        // Cleared before the callbacks, so a controller that presents again from them is not
        // forgotten, and a second finish without a new presentation sends no appearance calls.
        m_PresentedFrom = nullptr;
        presenter->ViewWillAppear(true);
        presenter->ViewDidAppear(true);
    }
    // The delegate may release this advertisement: nothing of it is touched afterwards.
    if (m_Delegate != nullptr) m_Delegate->interstitialAdActionDidFinish(*this);
}

void ADInterstitialAd::ScriptUnload() {
    m_Loaded = false;
    if (m_Delegate != nullptr) m_Delegate->interstitialAdDidUnload(*this);
}

int ADInterstitialAd::LiveCount() { return s_AdViews.interstitialsAlive; }
int ADInterstitialAd::CreatedCount() { return s_AdViews.interstitialsMade; }

void ResetAdViews() {
    // Advertisements that outlive the reset still decrement this count when destroyed; starting
    // again from zero would take it negative.
    const int alive = s_AdViews.interstitialsAlive;
    s_AdViews = AdViewsState();
    s_AdViews.interstitialsAlive = alive;
}

}  // namespace ios
