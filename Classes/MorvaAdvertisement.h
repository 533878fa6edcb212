#pragma once
// The shell's advertisement views for the engine's advertisement API: a banner placed over the game
// view by a layout code, hidden during rotations, pausing the engine while the user is inside an
// advertisement and reporting loads and finished actions; and an interstitial presented full screen,
// pausing the engine while it hides the game view and reloaded or dropped when closed. The reports
// reach managed code in the next frame as pending application events. Main thread only.

#include <cstdint>

#include "Classes/MorvaListeners.h"
#include "platform/ios/AdViews.h"

// Layout codes: -1 manual (the centre from positionForUserLayout:). Otherwise bits 0-1 give the vertical
// placement (0 top, 1 bottom, 2 centre, 3 manual y) and, for a medium rectangle, bits 2-3 the
// horizontal one (0 left, 1 right, 2 centre, 3 manual x); other banners use bit 0 only and are centred.
class MorvaADBanner : public ios::ADBannerViewDelegate {
  public:
    MorvaADBanner(ios::View* parent, int32_t layout, int32_t type);  // initWithParent:layout:type:
    MorvaADBanner(ios::View* parent, int32_t layout);                // initWithParent:layout: (type 0)
    ~MorvaADBanner() override;
    MorvaADBanner(const MorvaADBanner&) = delete;
    MorvaADBanner& operator=(const MorvaADBanner&) = delete;

    void layoutBanner(int32_t layout);
    void positionForUserLayout(const ios::Point& center);
    void showBanner(bool show);
    ios::ADBannerView* view() const { return _view; }
    bool adVisible() const { return _showingBanner; }

    float layoutXImpl(const ios::View& parent) const;
    float layoutYImpl(const ios::View& parent) const;
    void layoutBannerImpl();
    void orientBannerImpl(int32_t /*interfaceOrientation*/) {}  // a hook for a subclass
    void orientationWillChange();
    void orientationDidChange();

    void bannerViewDidLoadAd(ios::ADBannerView& banner) override;
    void bannerViewDidFailToReceiveAd(ios::ADBannerView& banner, const ios::AdError& error) override;
    bool bannerViewActionShouldBegin(ios::ADBannerView& banner, bool willLeaveApplication) override;
    void bannerViewActionDidFinish(ios::ADBannerView& banner) override;

  private:
    void initImpl(ios::View* parent, int32_t layout, int32_t type);
    bool isMediumRectangle() const;

    ios::ADBannerView* _view = nullptr;
    ios::Point _userLayoutCenter;
    int32_t _bannerLayout = 0;
    bool _showingBanner = false;
    int _observers[2] = {0, 0};
};

class MorvaInterstitialAd : public ios::ADInterstitialAdDelegate, public MorvaNotificationListener {
  public:
    MorvaInterstitialAd(ios::ViewController* controller, bool autoReload);  // initWithController:autoReload:
    ~MorvaInterstitialAd() override;
    MorvaInterstitialAd(const MorvaInterstitialAd&) = delete;
    MorvaInterstitialAd& operator=(const MorvaInterstitialAd&) = delete;

    void show();
    void reloadAD();
    void unloadAD();
    ios::ADInterstitialAd* view() const { return _view; }

    void interstitialAdDidLoad(ios::ADInterstitialAd& ad) override;
    void interstitialAdDidFail(ios::ADInterstitialAd& ad, const ios::AdError& error) override;
    bool interstitialAdActionShouldBegin(ios::ADInterstitialAd& ad, bool willLeaveApplication) override;
    void interstitialAdActionDidFinish(ios::ADInterstitialAd& ad) override;
    void interstitialAdDidUnload(ios::ADInterstitialAd& ad) override;

    void viewWillAppear();
    void viewDidDisappear();
    bool RespondsToSelector(const char* selector) const override;
    void PerformSelector(const char* selector, const ios::NotificationRecord& notification) override;

  private:
    void closed();
    ios::ADInterstitialAd* _view = nullptr;
    ios::ViewController* _presentController = nullptr;
    bool _autoReload = false;
};

// The interstitial presentation state: 0 idle, 1 shown, 2 the engine paused while the game view is hidden.
int32_t MorvaInterstitialPresentationState();
void ResetMorvaInterstitialPresentationState();
