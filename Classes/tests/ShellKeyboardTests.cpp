/*
 * Drives the shell's pending application events, keyboard hooks, notification listeners, banner
 * and interstitial through their public calls, and checks what reaches the engine. The fixture
 * swaps the engine's pause entry for one that logs into a shared list, so a test reads pauses and
 * resumes as an ordered list of strings. Events raised by shell callbacks wait as flags until a
 * dispatch delivers and lowers them, while keyboard work waits until the pending main-thread calls
 * are run. Because hooks, seams and entry points are process-wide tables, each test works on them
 * in place and the fixture puts the saved copies back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Classes/MorvaAdvertisement.h"
#include "Classes/MorvaEngineDisplay.h"
#include "Classes/MorvaEngineEntry.h"
#include "Classes/MorvaKeyboard.h"
#include "Classes/MorvaListeners.h"
#include "Classes/MorvaShellHooks.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/ios/AdViews.h"
#include "platform/ios/Application.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/PendingAppEvents.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/rendering/Display.h"
#include "testsupport/ScriptingSetup.h"

namespace {

// Has static storage so that the pause lambda, which captures nothing, can write to it. It
// outlives each test, which is why SetUp clears it.
std::vector<std::string> s_ShellKeyboardCalls;

class ShellKeyboardTest : public ::testing::Test {
  protected:
    // Every suite of the shell's binary starts the one world with the same classes, so whichever runs
    // first, the settings classes the others make objects of are there.
    static void SetUpTestSuite() {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        testsupport::StartScriptingWorld(setup);
    }
    void SetUp() override {
        s_ShellKeyboardCalls.clear();
        // The four tables are copied before anything is replaced, since the getters return
        // references and the tests write straight into the live tables. Saving after the setPause
        // override would make TearDown restore the logging lambda.
        savedEntry_ = GetMorvaEngineEntryPoints();
        savedSeams_ = GetPlayerSeams();
        savedHooks_ = GetMorvaShellHooks();
        savedLevelHooks_ = GetLevelLoadingHooks();
        GetMorvaEngineEntryPoints().setPause = [](bool paused) {
            s_ShellKeyboardCalls.push_back(paused ? "pause" : "resume");
        };
        ios::ResetPendingAppEvents();
        ios::ResetKeyboard();
        ios::ResetAdViews();
        ResetMorvaInterstitialPresentationState();
        ios::GetMainRunLoop().Reset();
    }
    void TearDown() override {
        GetMorvaEngineEntryPoints() = savedEntry_;
        GetPlayerSeams() = savedSeams_;
        GetMorvaShellHooks() = savedHooks_;
        GetLevelLoadingHooks() = savedLevelHooks_;
        // SetUp keeps no copy of the view provider, so it is cleared here instead of being
        // restored like the tables above.
        ios::SetKeyboardMainViewProvider(nullptr);
        ios::ResetPendingAppEvents();
        ios::ResetKeyboard();
        ios::ResetAdViews();
        ios::GetMainRunLoop().Reset();
    }
    MorvaEngineEntryPoints savedEntry_{};
    PlayerSeams savedSeams_;
    MorvaShellHooks savedHooks_;
    LevelLoadingHooks savedLevelHooks_;
};

// --- Pending application events -------------------------------------------------------------------

const managed::Method* FakePendingEventMethod(const char* name) {
    // Stand-in handles; the interstitial's method is missing, as the banner's are in the real table.
    static const char* const kNames[] = {"Display.FireDisplaysUpdated", "ADBannerView.FireBannerWasClicked",
                                         "ADBannerView.FireBannerWasLoaded"};
    // The loop variable has to be a reference: its address is the handle, and a copy would give
    // the address of a local instead of the array element.
    for (const char* const& known : kNames)
        if (std::strcmp(name, known) == 0) return reinterpret_cast<const managed::Method*>(&known);
    return nullptr;
}

TEST_F(ShellKeyboardTest, PendingEventsAreDeliveredOnceEachInOrderAndMissingMethodsAreSkipped) {
    // Static so that the captureless recorder below can reach it; it is cleared because its
    // contents survive a repeated run of the test.
    static std::vector<const managed::Method*> s_invoked;
    s_invoked.clear();
    auto record = [](const managed::Method* method) { s_invoked.push_back(method); };

    // Raised in reverse order; delivered in the fixed one.
    MorvaOnInterstitialAdLoaded();
    MorvaOnAdBannerLoaded();
    MorvaOnAdBannerActionFinished();
    MorvaOnDisplaysUpdated();
    // The lookup and the invoker are both passed in, so this checks order and skipping without
    // running managed code. Four events are raised and three handles recorded, because the
    // interstitial's lookup answers null.
    DispatchPendingAppEventsWith(&FakePendingEventMethod, record);
    ASSERT_EQ(s_invoked.size(), 3u) << "the method that was not found is never called";
    EXPECT_EQ(s_invoked[0], FakePendingEventMethod("Display.FireDisplaysUpdated"));
    EXPECT_EQ(s_invoked[1], FakePendingEventMethod("ADBannerView.FireBannerWasClicked"));
    EXPECT_EQ(s_invoked[2], FakePendingEventMethod("ADBannerView.FireBannerWasLoaded"));
    // The interstitial's flag must be down as well, although nothing was called for it. If a
    // skipped event stayed raised, it would be looked up again at every dispatch.
    for (auto event : {ios::PendingAppEvent::kDisplaysUpdated, ios::PendingAppEvent::kBannerClicked,
                       ios::PendingAppEvent::kBannerLoaded, ios::PendingAppEvent::kInterstitialLoaded})
        EXPECT_FALSE(ios::IsPendingAppEventRaised(event));

    s_invoked.clear();
    DispatchPendingAppEventsWith(&FakePendingEventMethod, record);
    EXPECT_TRUE(s_invoked.empty()) << "each event once";

    // Delivery lowers a flag without retiring the event: raised again, it is delivered again, and
    // this time alone.
    MorvaOnAdBannerLoaded();
    DispatchPendingAppEventsWith(&FakePendingEventMethod, record);
    EXPECT_EQ(s_invoked,
              (std::vector<const managed::Method*>{FakePendingEventMethod("ADBannerView.FireBannerWasLoaded")}));
}

TEST_F(ShellKeyboardTest, TheFrameCallsTheManagedDisplayEventAndClearsTheAdvertisementEventsItCannotCall) {
    // The advertisement classes are not part of this program's managed API.
    ASSERT_NE(FindCommonScriptingMethod("Display.FireDisplaysUpdated"), nullptr);
    EXPECT_EQ(FindCommonScriptingMethod("ADBannerView.FireBannerWasClicked"), nullptr);
    EXPECT_EQ(FindCommonScriptingMethod("ADInterstitialAd.FireInterstitialWasLoaded"), nullptr);

    static int s_updates = 0;
    s_updates = 0;
    // The delegate is kept in a variable because the same object is needed to unsubscribe at the
    // end.
    auto* handler = managed::NewDelegate<MorvaEngine::DisplaysUpdatedDelegate>([] { ++s_updates; });
    MorvaEngine::Display::add_onDisplaysUpdated(handler);
    InstallMorvaKeyboardHooks();
    // Confirms that the seam leads to the real dispatcher before the test calls through it, so the
    // results below describe the path the player's frame uses.
    ASSERT_EQ(GetPlayerSeams().deliverPendingApplicationEvents, &DispatchPendingAppEvents);

    RebuildDisplayList();  // raises the displays event, with or without a display manager
    MorvaOnAdBannerActionFinished();
    MorvaOnAdBannerLoaded();
    MorvaOnInterstitialAdLoaded();
    GetPlayerSeams().deliverPendingApplicationEvents();
    EXPECT_EQ(s_updates, 1);
    EXPECT_FALSE(ios::IsPendingAppEventRaised(ios::PendingAppEvent::kBannerClicked));
    EXPECT_FALSE(ios::IsPendingAppEventRaised(ios::PendingAppEvent::kInterstitialLoaded));
    // A second delivery with nothing raised in between leaves the count at 1.
    GetPlayerSeams().deliverPendingApplicationEvents();
    EXPECT_EQ(s_updates, 1);
    // The managed world is started once for the suite, so a handler left subscribed would still be
    // attached to the display event in later tests.
    MorvaEngine::Display::remove_onDisplaysUpdated(handler);
}

// --- Keyboard hooks -----------------------------------------------------------------------------

TEST_F(ShellKeyboardTest, TheShellStartsTheKeyboardFollowsRotationsAndHidesItWhenALevelLoads) {
    InstallMorvaKeyboardHooks();
    MorvaShellHooks& hooks = GetMorvaShellHooks();
    CallMorvaShellHook(hooks.initializeKeyboard);
    ASSERT_NE(KeyboardDelegate::Existing(), nullptr);

    MorvaKeyboardShow(0, true, false, false, false, "name", "");
    // Showing the keyboard goes through the main thread's queue, so the queue is run before the
    // keyboard is expected to be active.
    ios::RunPendingMainThreadCalls();
    ASSERT_TRUE(MorvaKeyboardIsActive());
    CallMorvaShellHook(hooks.keyboardStartReorientation);
    EXPECT_TRUE(KeyboardDelegate::Existing()->rotating());
    CallMorvaShellHook(hooks.keyboardFinishReorientation);
    EXPECT_FALSE(KeyboardDelegate::Existing()->rotating());
    // Anything the end of the rotation has queued runs here, and the keyboard must still be up
    // afterwards.
    ios::RunPendingMainThreadCalls();
    EXPECT_TRUE(MorvaKeyboardIsActive());

    ASSERT_NE(GetLevelLoadingHooks().hideKeyboard, nullptr);
    // Hiding for a level load counts as finishing the input: done becomes true and canceled stays
    // false, which is how a script can tell it from a user's cancel.
    GetLevelLoadingHooks().hideKeyboard();
    EXPECT_TRUE(MorvaKeyboardIsDone());
    EXPECT_FALSE(MorvaKeyboardIsActive());
    EXPECT_FALSE(MorvaKeyboardWasCanceled());
}

// --- Listeners ------------------------------------------------------------------------------------

class KeyboardSuiteListener : public MorvaNotificationListener {
  public:
    explicit KeyboardSuiteListener(std::vector<std::string> implemented) : implemented_(std::move(implemented)) {}
    bool RespondsToSelector(const char* selector) const override {
        for (const std::string& name : implemented_)
            if (name == selector) return true;
        return false;
    }
    // Stores the selector and the notification's name in one string, such as "viewDidAppear:
    // kMorvaMainViewDidAppear", so a single comparison checks the pairing as well as the order.
    void PerformSelector(const char* selector, const ios::NotificationRecord& notification) override {
        heard.push_back(std::string(selector) + " " + notification.name);
    }
    std::vector<std::string> heard;

  private:
    std::vector<std::string> implemented_;
};

TEST_F(ShellKeyboardTest, ListenersAreSubscribedOnlyForTheMethodsTheyImplement) {
    // Each listener also claims a method from the other group, didBecomeActive: here and
    // viewDidAppear: on the life-cycle one. Those extra methods must stay silent even though their
    // notifications are posted.
    KeyboardSuiteListener view({"viewDidAppear:", "viewWillDisappear:", "didBecomeActive:"});
    // Life-cycle listeners are never unsubscribed: this one lives as long as the process.
    static KeyboardSuiteListener life({"didEnterBackground:", "willTerminate:", "viewDidAppear:"});
    life.heard.clear();
    MorvaRegisterMainViewListener(&view);
    MorvaRegisterLifeCycleListener(&life);
    // The order of this array fixes the order in which methods are heard. WillDisappear comes
    // before DidAppear, so the view hears viewWillDisappear: first although it lists
    // viewDidAppear: first.
    const char* const posted[] = {"kMorvaMainViewDidDisappear",
                                  "kMorvaMainViewWillDisappear",
                                  "kMorvaMainViewDidAppear",
                                  "kMorvaMainViewWillAppear",
                                  "UIApplicationDidFinishLaunchingNotification",
                                  "UIApplicationDidBecomeActiveNotification",
                                  "UIApplicationWillResignActiveNotification",
                                  "UIApplicationDidEnterBackgroundNotification",
                                  "UIApplicationWillEnterForegroundNotification",
                                  "UIApplicationWillTerminateNotification"};
    ios::NotificationCenter& center = ios::NotificationCenter::Default();
    for (const char* name : posted) center.Post(name, this);
    // A main-view listener hears no life-cycle notification and the reverse, whatever it implements.
    EXPECT_EQ(view.heard, (std::vector<std::string>{"viewWillDisappear: kMorvaMainViewWillDisappear",
                                                    "viewDidAppear: kMorvaMainViewDidAppear"}));
    EXPECT_EQ(life.heard, (std::vector<std::string>{"didEnterBackground: UIApplicationDidEnterBackgroundNotification",
                                                    "willTerminate: UIApplicationWillTerminateNotification"}));

    MorvaUnregisterMainViewListener(&view);
    view.heard.clear();
    // Posted without a sender this time, where the first round passed the test itself. The
    // life-cycle listener hears both rounds, two notifications each, which gives the 4 below.
    for (const char* name : posted) center.Post(name, nullptr);
    EXPECT_TRUE(view.heard.empty());
    EXPECT_EQ(life.heard.size(), 4u);
    MorvaUnregisterMainViewListener(&life);  // a life-cycle subscription is not a main-view one
    life.heard.clear();
    center.Post("UIApplicationWillTerminateNotification", nullptr);
    EXPECT_EQ(life.heard.size(), 1u);
}

// --- Advertisement banner -------------------------------------------------------------------------

TEST_F(ShellKeyboardTest, BannersAreLaidOutByTheirLayoutCode) {
    struct Case {
        const char* name;
        int32_t type;
        int32_t layout;
        bool show;
        float x, y;  // expected centre in a 320 x 480 parent
    };
    // Standard banners are 320 x 50, medium rectangles 300 x 250; the manual centre is (100, 120).
    const Case cases[] = {
        {"standard 1: bottom", 0, 1, true, 160, 480 - 25},
        {"standard 0: top", 0, 0, true, 160, 25},
        {"standard 3: bit 0 only", 0, 3, true, 160, 480 - 25},
        {"standard 2: top", 0, 2, true, 160, 25},
        {"standard -1: centred, manual y", 0, -1, true, 160, 120},
        {"medium 6: right, centred", 1, 6, true, 320 - 150, 240},
        {"medium 0: left, top", 1, 0, true, 150, 125},
        {"medium 9: centre x, bottom", 1, 9, true, 160, 480 - 125},
        {"medium 15: manual", 1, 15, true, 100, 120},
        {"medium -1: manual", 1, -1, true, 100, 120},
        {"hidden: below the bottom edge", 0, 0, false, 160, 480 + 50},
    };
    // Declared before the banners so that it outlives them, since they are destroyed first and
    // take their views out of it.
    ios::View parent(ios::MakeRect(0, 0, 320, 480));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor takes the layout before the type, the reverse of the order in the case
        // table.
        MorvaADBanner banner(&parent, c.layout, c.type);
        EXPECT_FALSE(banner.adVisible()) << "a banner starts hidden";
        // Given to every case, but it shows up just where the layout is manual: fully for medium
        // 15 and -1, and in y alone for standard -1.
        banner.positionForUserLayout(ios::Point{100, 120});
        banner.showBanner(c.show);
        const ios::Point center = banner.view()->center();
        EXPECT_FLOAT_EQ(center.x, c.x);
        EXPECT_FLOAT_EQ(center.y, c.y);
        EXPECT_EQ(banner.view()->Superview(), &parent);
    }
    EXPECT_TRUE(parent.Subviews().empty()) << "a released banner leaves its parent";

    // Without adType a banner is placed as a standard one (bit 0 only, centred) at its own size.
    ios::ADBannerView::SetFeatures(true, false, true);
    // The same code 6 with type 1 that gave right and centred above now has bit 0 clear, so it
    // means top. The width is centred at 160, and y is 125, half of the rectangle's own 250 and
    // not the 25 of a standard banner.
    MorvaADBanner old(&parent, 6, 1);
    old.showBanner(true);
    EXPECT_FLOAT_EQ(old.view()->center().x, 160);
    EXPECT_FLOAT_EQ(old.view()->center().y, 125);
}

TEST_F(ShellKeyboardTest, BannerActionsPauseOnlyInsideTheApplicationAndReportTheirEnd) {
    ios::View parent(ios::MakeRect(0, 0, 320, 480));
    MorvaADBanner banner(&parent, 1);
    banner.showBanner(true);

    // The argument says whether the action leaves the application. Both calls answer true, so the
    // action may go ahead either way; the difference is whether the engine is paused.
    EXPECT_TRUE(banner.view()->ScriptActionBegin(true));
    EXPECT_TRUE(s_ShellKeyboardCalls.empty()) << "leaving the application does not pause";
    EXPECT_TRUE(banner.view()->ScriptActionBegin(false));
    banner.view()->ScriptActionFinish();
    EXPECT_EQ(s_ShellKeyboardCalls, (std::vector<std::string>{"pause", "resume"}));
    // The click is reported to scripts once the action has finished, through the same pending flag
    // that MorvaOnAdBannerActionFinished raises.
    EXPECT_TRUE(ios::IsPendingAppEventRaised(ios::PendingAppEvent::kBannerClicked));

    banner.view()->ScriptLoad();
    EXPECT_TRUE(ios::IsPendingAppEventRaised(ios::PendingAppEvent::kBannerLoaded));

    // Rotation hides the banner until it is over.
    ios::NotificationCenter::Default().Post("kMorvaViewWillRotate", nullptr);
    EXPECT_TRUE(banner.view()->IsHidden());
    ios::NotificationCenter::Default().Post("kMorvaViewDidRotate", nullptr);
    EXPECT_FALSE(banner.view()->IsHidden());

    // The error goes to standard output, so the capture must start before the failure is scripted.
    testing::internal::CaptureStdout();
    banner.view()->ScriptFailure("no fill");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "ADBannerView error: no fill\n");
    EXPECT_FALSE(banner.adVisible());
    // A failure moves the banner to the hidden position, centre y 530. With a height of 50 its top
    // edge is at 505, clear of the 480 high parent.
    EXPECT_FLOAT_EQ(banner.view()->center().y, 480 + 50);
}

// --- Interstitial ---------------------------------------------------------------------------------

// Posts the appearance notifications as the game view's controllers do.
class AdSuitePostingController : public ios::ViewController {
  public:
    void ViewWillAppear(bool) override { Post("kMorvaMainViewWillAppear"); }
    void ViewDidAppear(bool) override { Post("kMorvaMainViewDidAppear"); }
    void ViewWillDisappear(bool) override { Post("kMorvaMainViewWillDisappear"); }
    void ViewDidDisappear(bool) override { Post("kMorvaMainViewDidDisappear"); }

  private:
    // The interstitial wrapper learns that the game is covered or back from these notifications,
    // so presenting from a plain controller that posts nothing would not give the pause and resume
    // expected below.
    void Post(const char* name) { ios::NotificationCenter::Default().Post(name, this); }
};

TEST_F(ShellKeyboardTest, AnInterstitialPausesOnceWhileTheGameIsHiddenAndResumesOnce) {
    AdSuitePostingController root;
    // Taken as a baseline because the counter covers every interstitial created, so the checks
    // below compare against it instead of absolute numbers.
    const int made = ios::ADInterstitialAd::CreatedCount();
    {
        MorvaInterstitialAd ad(&root, true);
        // Valid for the first advertisement alone. After its action finishes the wrapper holds a
        // new one, so later steps ask ad.view() again.
        ios::ADInterstitialAd* first = ad.view();
        first->ScriptLoad();
        EXPECT_TRUE(ios::IsPendingAppEventRaised(ios::PendingAppEvent::kInterstitialLoaded));

        ios::NotificationCenter& center = ios::NotificationCenter::Default();
        // A disappearance without a shown advertisement, as when some other controller covers the
        // game, must not pause the engine.
        center.Post("kMorvaMainViewDidDisappear", nullptr);
        EXPECT_TRUE(s_ShellKeyboardCalls.empty()) << "not shown yet";
        ad.show();
        EXPECT_EQ(first->presentingController(), &root);
        EXPECT_EQ(s_ShellKeyboardCalls, (std::vector<std::string>{"pause"}));
        EXPECT_EQ(MorvaInterstitialPresentationState(), 2);
        center.Post("kMorvaMainViewDidDisappear", nullptr);  // a second disappearance pauses nothing more

        // Closing brings the game view back (resume), then fetches a new advertisement (auto-reload).
        first->ScriptActionFinish();
        EXPECT_EQ(s_ShellKeyboardCalls, (std::vector<std::string>{"pause", "resume"}));
        EXPECT_EQ(MorvaInterstitialPresentationState(), 0);
        // With the presentation state already back at 0, another appearance adds no second resume.
        center.Post("kMorvaMainViewWillAppear", nullptr);
        EXPECT_EQ(s_ShellKeyboardCalls.size(), 2u);
        ASSERT_NE(ad.view(), nullptr);
        // One creation by the constructor and one by the reload after closing. The failure below
        // triggers a third, so an error also leads to a new request.
        EXPECT_EQ(ios::ADInterstitialAd::CreatedCount(), made + 2);

        testing::internal::CaptureStdout();
        ad.view()->ScriptFailure("offline");
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "ADInterstitialAd error: offline\n");
        EXPECT_EQ(ios::ADInterstitialAd::CreatedCount(), made + 3);
    }
    // Counted after the block has destroyed the first wrapper and before the next one is made, so
    // the later comparison shows that unloading freed the advertisement while its wrapper is still
    // alive.
    const int alive = ios::ADInterstitialAd::LiveCount();
    MorvaInterstitialAd once(&root, false);
    once.view()->ScriptUnload();
    EXPECT_EQ(once.view(), nullptr) << "without auto-reload a closed advertisement is dropped";
    EXPECT_EQ(ios::ADInterstitialAd::LiveCount(), alive);
    // The released wrapper hears nothing more (only the live one, which is idle).
    ios::NotificationCenter::Default().Post("kMorvaMainViewDidDisappear", nullptr);
    EXPECT_EQ(s_ShellKeyboardCalls.size(), 2u);
}

}  // namespace
