#pragma once
// Advertisement views, scripted: a banner view and an interstitial advertisement that load, fail and
// run actions when a test or run says so, and answer their delegates on the main thread as the
// platform's would. Nothing is fetched or drawn. Main thread only.

#include <cstdint>
#include <string>

#include "platform/ios/Views.h"

namespace ios {

class ADBannerView;
class ADInterstitialAd;

struct AdError {
    std::string localizedDescription;
};

class ADBannerViewDelegate {
  public:
    virtual ~ADBannerViewDelegate() = default;
    virtual void bannerViewDidLoadAd(ADBannerView& banner) = 0;
    virtual void bannerViewDidFailToReceiveAd(ADBannerView& banner, const AdError& error) = 0;
    virtual bool bannerViewActionShouldBegin(ADBannerView& banner, bool willLeaveApplication) = 0;
    virtual void bannerViewActionDidFinish(ADBannerView& banner) = 0;
};

// Banner types: 0 the standard banner, 1 the medium rectangle.
enum : int32_t { kADAdTypeBanner = 0, kADAdTypeMediumRectangle = 1 };

class ADBannerView : public View {
  public:
    // Which selectors banner views answer (older systems lack the typed initialiser, adType and
    // sizeThatFits:). All three by default.
    static void SetFeatures(bool initWithAdType, bool adType, bool sizeThatFits);
    static bool RespondsToInitWithAdType();
    static bool RespondsToAdType();
    static bool RespondsToSizeThatFits();

    ADBannerView();                       // init: a standard banner
    explicit ADBannerView(int32_t type);  // initWithAdType:
    int32_t adType() const { return m_Type; }
    // A standard banner is as wide as it may be and 50 points high (66 in landscape widths above
    // 480); a medium rectangle is 300 x 250.
    Size sizeThatFits(const Size& size) const;
    void setDelegate(ADBannerViewDelegate* delegate) { m_Delegate = delegate; }
    ADBannerViewDelegate* delegate() const { return m_Delegate; }
    void setCenter(const Point& center);
    Point center() const;

    // Scripted events; each reaches the delegate when there is one.
    void ScriptLoad();
    void ScriptFailure(const std::string& description);
    // The user taps the banner: true when the delegate let the action begin.
    bool ScriptActionBegin(bool willLeaveApplication);
    void ScriptActionFinish();

  private:
    int32_t m_Type = kADAdTypeBanner;
    ADBannerViewDelegate* m_Delegate = nullptr;
};

class ADInterstitialAdDelegate {
  public:
    virtual ~ADInterstitialAdDelegate() = default;
    virtual void interstitialAdDidLoad(ADInterstitialAd& ad) = 0;
    virtual void interstitialAdDidFail(ADInterstitialAd& ad, const AdError& error) = 0;
    virtual bool interstitialAdActionShouldBegin(ADInterstitialAd& ad, bool willLeaveApplication) = 0;
    virtual void interstitialAdActionDidFinish(ADInterstitialAd& ad) = 0;
    virtual void interstitialAdDidUnload(ADInterstitialAd& ad) = 0;
};

class ADInterstitialAd {
  public:
    ADInterstitialAd();
    ~ADInterstitialAd();
    ADInterstitialAd(const ADInterstitialAd&) = delete;
    ADInterstitialAd& operator=(const ADInterstitialAd&) = delete;
    void setDelegate(ADInterstitialAdDelegate* delegate) { m_Delegate = delegate; }
    ADInterstitialAdDelegate* delegate() const { return m_Delegate; }
    bool loaded() const { return m_Loaded; }
    // Presents the advertisement full screen over the controller's view: the controller hears its view
    // disappear, and appear again when the user closes the advertisement (ScriptActionFinish).
    void presentFromViewController(ViewController* controller);
    ViewController* presentingController() const { return m_PresentedFrom; }
    int presentCount() const { return m_Presents; }

    void ScriptLoad();
    void ScriptFailure(const std::string& description);
    bool ScriptActionBegin(bool willLeaveApplication);
    void ScriptActionFinish();  // the user closes the advertisement
    void ScriptUnload();

    // Interstitials alive now and made so far (tests watch reloads and releases).
    static int LiveCount();
    static int CreatedCount();

  private:
    ADInterstitialAdDelegate* m_Delegate = nullptr;
    ViewController* m_PresentedFrom = nullptr;
    bool m_Loaded = false;
    int m_Presents = 0;
};

void ResetAdViews();

}  // namespace ios
