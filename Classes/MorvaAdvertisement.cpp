/*
 * Keeps two kinds of advertisement view in step with the engine. A banner is placed again whenever
 * its layout, visibility or orientation changes, and each of those paths ends in layoutBannerImpl,
 * which works from the stored layout code, user centre and showing flag. The interstitial follows
 * one file-wide state from 0 to 1 to 2 and back to 0: show starts it, and the main view's
 * disappear and appear callbacks pause and resume the engine. Each object is the delegate of the
 * platform view it owns.
 */
#include "Classes/MorvaAdvertisement.h"

#include <cstdio>
#include <cstring>

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaKeyboard.h"
#include "Classes/MorvaView.h"
#include "platform/ios/Application.h"
#include "platform/ios/TouchInput.h"

namespace {
int32_t s_InterstitialPresentationState = 0;

void SetEnginePausedForAd(bool paused) {
    if (void (*setPause)(bool) = GetMorvaEngineEntryPoints().setPause) setPause(paused);
}

// The application's orientation follows the root controller again once an advertisement is closed.
void UpdateOrientationAfterAd() {
    MorvaAppController* controller = GetAppController();
    if (controller == nullptr) return;
    updateOrientationFromController(*controller, static_cast<ios::ViewController*>(GetRootViewController()));
}
}  // namespace

// --- Banner ----------------------------------------------------------------------------------------

MorvaADBanner::MorvaADBanner(ios::View* parent, int32_t layout, int32_t type) { initImpl(parent, layout, type); }
MorvaADBanner::MorvaADBanner(ios::View* parent, int32_t layout) { initImpl(parent, layout, 0); }

// Without a parent the view is created but placed nowhere, as layoutBannerImpl returns at once
// when there is no superview. The layout fields are set before that call because it reads them.
// _showingBanner starts false, so a new banner waits below the bottom edge until showBanner(true).
void MorvaADBanner::initImpl(ios::View* parent, int32_t layout, int32_t type) {
    _view = ios::ADBannerView::RespondsToInitWithAdType() ? new ios::ADBannerView(type) : new ios::ADBannerView();
    _view->SetContentScaleFactor(ios::Screen::Main().Scale());
    if (parent != nullptr) _view->SetBounds(parent->Bounds());
    _view->SetAutoresizingMask(ios::kAutoresizeFlexibleWidth | ios::kAutoresizeFlexibleHeight);
    _view->setDelegate(this);

    _bannerLayout = layout;
    _showingBanner = false;
    if (parent != nullptr) parent->AddSubview(_view);

    orientBannerImpl(ios::StatusBarOrientation());
    layoutBannerImpl();

    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    // Both callbacks capture this, so the tokens are kept for the destructor, which must remove
    // them before the object goes away.
    _observers[0] =
        center.AddObserver("kMorvaViewWillRotate", [this](const ios::NotificationRecord&) { orientationWillChange(); });
    _observers[1] =
        center.AddObserver("kMorvaViewDidRotate", [this](const ios::NotificationRecord&) { orientationDidChange(); });
    ios::SetViewTouchProcessing(_view, 1);
}

MorvaADBanner::~MorvaADBanner() {
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    for (int token : _observers) center.RemoveObserver(token);
    ios::DropViewTouchProcessing(_view);
    _view->setDelegate(nullptr);
    _view->RemoveFromSuperview();
    delete _view;
}

bool MorvaADBanner::isMediumRectangle() const {
    return ios::ADBannerView::RespondsToAdType() && _view->adType() == ios::kADAdTypeMediumRectangle;
}

float MorvaADBanner::layoutXImpl(const ios::View& parent) const {
    const float parentWidth = parent.Bounds().size.width;
    const float bannerWidth = _view->Bounds().size.width;
    const bool medium = isMediumRectangle();
    if (_bannerLayout == -1) return medium ? _userLayoutCenter.x : parentWidth / 2;
    if (!medium) return parentWidth / 2;
    // For a medium rectangle 300 wide in a parent 768 wide, layout 5 (binary 0101) gives 5 >> 2 =
    // 1, so the centre is at 768 - 150 = 618 and the right edges meet.
    switch ((_bannerLayout >> 2) & 3) {
        case 0:
            return bannerWidth / 2;
        case 1:
            return parentWidth - bannerWidth / 2;
        case 2:
            return parentWidth / 2;
        default:
            return _userLayoutCenter.x;
    }
}

float MorvaADBanner::layoutYImpl(const ios::View& parent) const {
    const float parentHeight = parent.Bounds().size.height;
    const float bannerHeight = _view->Bounds().size.height;
    // Tested before the manual layout, so a banner that is not showing leaves the screen whatever
    // its layout. With a parent 1024 high and a banner 50 high the centre lands at 1074 and the
    // top edge at 1049.
    if (!_showingBanner) return parentHeight + bannerHeight;  // wholly below the bottom edge
    // -1 has to be caught before the masks: -1 & 1 is 1, which would put a manual banner that is
    // no medium rectangle at the bottom.
    if (_bannerLayout == -1) return _userLayoutCenter.y;
    const int32_t vertical = isMediumRectangle() ? (_bannerLayout & 3) : (_bannerLayout & 1);
    switch (vertical) {
        case 0:
            return bannerHeight / 2;
        case 1:
            return parentHeight - bannerHeight / 2;
        case 2:
            return parentHeight / 2;
        default:
            return _userLayoutCenter.y;
    }
}

void MorvaADBanner::layoutBannerImpl() {
    ios::View* parent = _view->Superview();
    if (parent == nullptr) return;
    const float x = layoutXImpl(*parent);
    const float y = layoutYImpl(*parent);
    const ios::Size size =
        ios::ADBannerView::RespondsToSizeThatFits() ? _view->sizeThatFits(parent->Bounds().size) : _view->Bounds().size;
    // The bounds keep the centre, as the platform's do: size first, then the centre.
    _view->SetBounds(ios::Rect{_view->Bounds().origin, size});
    _view->setCenter(ios::Point{x, y});
    parent->LayoutSubviews();
}

void MorvaADBanner::layoutBanner(int32_t layout) {
    _bannerLayout = layout;
    layoutBannerImpl();
}

void MorvaADBanner::positionForUserLayout(const ios::Point& center) {
    _userLayoutCenter = center;
    layoutBannerImpl();
}

void MorvaADBanner::showBanner(bool show) {
    // A banner is taken away by moving it below the edge, not by hiding the view. The hidden flag
    // is cleared even when show is false because a rotation may have left it set:
    // orientationDidChange clears it only for a showing banner.
    _view->SetHidden(false);
    _showingBanner = show;
    layoutBannerImpl();
}

void MorvaADBanner::orientationWillChange() { _view->SetHidden(true); }

void MorvaADBanner::orientationDidChange() {
    if (_showingBanner) _view->SetHidden(false);
    orientBannerImpl(MorvaCurrentOrientation());
    layoutBannerImpl();
}

void MorvaADBanner::bannerViewDidLoadAd(ios::ADBannerView&) { MorvaOnAdBannerLoaded(); }

void MorvaADBanner::bannerViewDidFailToReceiveAd(ios::ADBannerView&, const ios::AdError& error) {
    std::printf("ADBannerView error: %s\n", error.localizedDescription.c_str());
    // A failed load takes the banner off the screen. A later successful load is only reported, so
    // showBanner(true) has to be called again to bring it back.
    _showingBanner = false;
    layoutBannerImpl();
}

bool MorvaADBanner::bannerViewActionShouldBegin(ios::ADBannerView&, bool willLeaveApplication) {
    // Leaving the application pauses the engine through the life cycle instead.
    if (!willLeaveApplication) SetEnginePausedForAd(true);
    return true;
}

void MorvaADBanner::bannerViewActionDidFinish(ios::ADBannerView&) {
    UpdateOrientationAfterAd();
    SetEnginePausedForAd(false);
    MorvaOnAdBannerActionFinished();
}

// --- Interstitial ----------------------------------------------------------------------------------

int32_t MorvaInterstitialPresentationState() { return s_InterstitialPresentationState; }
void ResetMorvaInterstitialPresentationState() { s_InterstitialPresentationState = 0; }

MorvaInterstitialAd::MorvaInterstitialAd(ios::ViewController* controller, bool autoReload) {
    MorvaRegisterMainViewListener(this);
    _view = new ios::ADInterstitialAd();
    _view->setDelegate(this);
    _presentController = controller;
    _autoReload = autoReload;
}

MorvaInterstitialAd::~MorvaInterstitialAd() {
    MorvaUnregisterMainViewListener(this);
    unloadAD();
}

void MorvaInterstitialAd::show() {
    s_InterstitialPresentationState = 1;
    if (_view != nullptr) _view->presentFromViewController(_presentController);
}

// Can be called repeatedly: the pointer is nulled after the delete, so the destructor finds
// nothing to do if closed has already dropped the advertisement. view() returns null until
// reloadAD runs.
void MorvaInterstitialAd::unloadAD() {
    if (_view == nullptr) return;
    _view->setDelegate(nullptr);
    delete _view;
    _view = nullptr;
}

void MorvaInterstitialAd::reloadAD() {
    unloadAD();
    _view = new ios::ADInterstitialAd();
    _view->setDelegate(this);
}

// Only a disappearance that follows show pauses the engine; when the main view goes away for
// another reason the state is 0 and nothing happens. closed leaves the state alone, so the resume
// depends on viewWillAppear finding 2.
void MorvaInterstitialAd::viewDidDisappear() {
    if (s_InterstitialPresentationState != 1) return;
    SetEnginePausedForAd(true);
    s_InterstitialPresentationState = 2;
}

void MorvaInterstitialAd::viewWillAppear() {
    if (s_InterstitialPresentationState != 2) return;
    SetEnginePausedForAd(false);
    s_InterstitialPresentationState = 0;
}

bool MorvaInterstitialAd::RespondsToSelector(const char* selector) const {
    return selector != nullptr &&
           (std::strcmp(selector, "viewWillAppear:") == 0 || std::strcmp(selector, "viewDidDisappear:") == 0);
}

void MorvaInterstitialAd::PerformSelector(const char* selector, const ios::NotificationRecord&) {
    if (std::strcmp(selector, "viewWillAppear:") == 0)
        viewWillAppear();
    else if (std::strcmp(selector, "viewDidDisappear:") == 0)
        viewDidDisappear();
}

void MorvaInterstitialAd::interstitialAdDidLoad(ios::ADInterstitialAd&) { MorvaOnInterstitialAdLoaded(); }

void MorvaInterstitialAd::interstitialAdDidFail(ios::ADInterstitialAd&, const ios::AdError& error) {
    std::printf("ADInterstitialAd error: %s\n", error.localizedDescription.c_str());
    // The failed advertisement is replaced at once even if _autoReload is false; that flag is read
    // only in closed.
    reloadAD();
}

// The engine is not paused here, since viewDidDisappear does that once the main view is gone.
bool MorvaInterstitialAd::interstitialAdActionShouldBegin(ios::ADInterstitialAd&, bool) { return true; }

void MorvaInterstitialAd::closed() {
    UpdateOrientationAfterAd();
    if (_autoReload)
        reloadAD();
    else
        unloadAD();
}

void MorvaInterstitialAd::interstitialAdActionDidFinish(ios::ADInterstitialAd&) { closed(); }
void MorvaInterstitialAd::interstitialAdDidUnload(ios::ADInterstitialAd&) { closed(); }
