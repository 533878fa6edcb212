/*
 * Puts a launch image or launch storyboard on the window until it is hidden, and provides the
 * orientation rotations for it. ShowSplashScreen makes a controller whose create computes the
 * settings, builds the SplashScreen view and chooses its content and transform; the rotation
 * callbacks later keep these matched to the interface. Everything hangs off the single s_Splash,
 * which the Instance methods read and the Hide functions clear. The settings must be computed
 * before the view picks its content, because image name, storyboard use and fixed orientation come
 * from them. The activity indicator shares the state but is shown and hidden separately.
 */
#include "Classes/SplashScreen.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Classes/MorvaAppController.h"
#include "Classes/MorvaView.h"
#include "Classes/ViewControllerMethods.h"
#include "platform/ios/Application.h"
#include "platform/ios/SystemServices.h"

namespace {

// The pointers are owned here: the Show functions allocate the objects and the Hide functions
// delete them. A null pointer means not shown. The settings outlive the splash and keep their last
// computed values.
struct SplashState {
    SplashScreenSettings settings;
    SplashScreen* splash = nullptr;
    SplashScreenController* controller = nullptr;
    ActivityIndicator* indicator = nullptr;
};
SplashState s_Splash;

bool SplashSupportsPortrait(const SplashScreenSettings& s) {
    return s.supportsPortrait || s.supportsPortraitUpsideDown;
}
bool SplashSupportsLandscape(const SplashScreenSettings& s) {
    return s.supportsLandscapeLeft || s.supportsLandscapeRight;
}

// The fixed transform of a splash screen that does not turn with the device.
int32_t SplashFixedOrientation() { return s_Splash.settings.landscapeOnlyStoryboard ? 3 : 1; }

}  // namespace

// --- Settings --------------------------------------------------------------------------------------

SplashScreenSettings ComputeSplashScreenSettings() {
    SplashScreenSettings s;
    const ios::PlistValue& orientations = ios::MainBundleInfoDictionary().Get("UISupportedInterfaceOrientations");
    for (size_t i = 0; i < orientations.Count(); ++i) {
        const std::string& name = orientations.At(i).AsString();
        if (name == "UIInterfaceOrientationPortrait") s.supportsPortrait = true;
        if (name == "UIInterfaceOrientationPortraitUpsideDown") s.supportsPortraitUpsideDown = true;
        if (name == "UIInterfaceOrientationLandscapeRight") s.supportsLandscapeRight = true;
        if (name == "UIInterfaceOrientationLandscapeLeft") s.supportsLandscapeLeft = true;
    }
    const int32_t idiom = ios::UserInterfaceIdiom();
    const bool pad = idiom > 0;  // -1: the device does not answer, as a phone
    const ios::Size screen = ios::Screen::Main().Bounds().size;
    // Tablets turn with the device, and so do phones with a 736-point side; both sides are
    // compared because the bounds may be reported in either orientation.
    s.rotatesWithDevice = pad || screen.height == 736 || screen.width == 736;
    const char* storyboard = ios::LaunchStoryboardName();
    s.usesLaunchStoryboard =
        _ios80orNewer && storyboard != nullptr && std::strcmp(storyboard, "LaunchScreen") == 0 && !pad;
    // Needs the support flags and usesLaunchStoryboard filled in above. It is decided here, before
    // create narrows the landscape flags.
    s.landscapeOnlyStoryboard = s.usesLaunchStoryboard && !SplashSupportsPortrait(s);
    return s;
}

const SplashScreenSettings& GetSplashScreenSettings() { return s_Splash.settings; }

// --- Rotations -------------------------------------------------------------------------------------

ios::AffineTransform OrientationRotation(int32_t orientation) {
    switch (orientation) {
        case 2:
            return ios::AffineTransform::Rotation(M_PI);
        case 3:
            return ios::AffineTransform::Rotation(M_PI_2);
        case 4:
            return ios::AffineTransform::Rotation(-M_PI_2);
        default:
            return ios::AffineTransform();
    }
}

ios::AffineTransform RelativeOrientationRotation(int32_t from, int32_t to) {
    // Undoes the first rotation, then applies the second. From 4 to 3 that is pi/2 followed by
    // pi/2, a half turn; from 3 to 3 nothing is left.
    return OrientationRotation(from).Inverted().Then(OrientationRotation(to));
}

void ApplySplashTransform(ios::ViewController* controller, ios::View* view, int32_t orientation) {
    if (view == nullptr) return;
    // A null controller counts as interface orientation 1.
    const int32_t current = EngineOrientationFromInterface(controller ? controller->InterfaceOrientation() : 1);
    // From iOS 8 on the window's coordinates turn with the interface, so only the difference to
    // the current orientation is needed. Earlier systems keep the window in portrait, and the view
    // carries the full rotation.
    const ios::AffineTransform transform =
        _ios80orNewer ? RelativeOrientationRotation(current, orientation) : OrientationRotation(orientation);
    // Only the step from the old transform to the new one may alter the bounds. Applying the same
    // orientation twice gives an identity step and leaves the size alone.
    const ios::AffineTransform change = view->Transform().Inverted().Then(transform);
    const double w = view->Bounds().size.width, h = view->Bounds().size.height;
    // The size passed through the step's linear part. A quarter turn has a = d = 0 and b, c = 1,
    // -1, so 320 x 568 becomes 568 x 320. This holds for steps of whole quarter turns, where one
    // of the two terms vanishes.
    const float newW = float(std::fabs(w * change.a + h * change.c));
    const float newH = float(std::fabs(w * change.b + h * change.d));
    view->SetTransform(transform);
    view->SetBounds(ios::MakeRect(0, 0, newW, newH));
}

// --- Launch image names ----------------------------------------------------------------------------

std::string LaunchImageName(const SplashScreenSettings& s, int32_t o) {
    const char* suffix = "";
    if (s.rotatesWithDevice) {
        // An orientation the app does not support falls through to the last branch, which names a
        // supported one, portrait first.
        if ((o == 1 || o == 2) && SplashSupportsPortrait(s))
            suffix = "-Portrait";
        else if ((o == 3 || o == 4) && SplashSupportsLandscape(s))
            suffix = "-Landscape";
        else
            suffix = SplashSupportsPortrait(s) ? "-Portrait" : "-Landscape";
    }
    const ios::Screen& screen = ios::Screen::Main();
    const float scale = screen.Scale();
    const char* version = _ios70orNewer ? "-700" : "";
    char name[128];
    if (ios::UserInterfaceIdiom() > 0) {
        const char* scaleText = std::fmin(scale, 2.0f) <= 1 ? "" : "@2x";
        // On a tablet the scale comes before the idiom: landscape at scale 2 on iOS 7 or newer
        // gives LaunchImage-700-Landscape@2x~ipad.
        std::snprintf(name, sizeof name, "LaunchImage%s%s%s~ipad", version, suffix, scaleText);
        return name;
    }
    const float limited = std::fmin(scale, 3.0f);
    const char* scaleText = limited <= 1 ? "" : (limited <= 2 ? "@2x" : "@3x");
    const ios::Size size = screen.Bounds().size;
    const char* sizeText = "";
    // The side is compared both ways round, so the name does not depend on how the bounds are
    // turned. Other sizes add no size text.
    if (size.height == 568 || size.width == 568) {
        sizeText = "-568h";
    } else if (size.height == 667 || size.width == 667) {
        sizeText = "-667h";
        version = "-800";
        // Display zoom renders the 4.7-inch layout at scale 3; it uses the scale-2 image.
        if (scale > 2) scaleText = "@2x";
    } else if (size.height == 736 || size.width == 736) {
        sizeText = "-736h";
        version = "-800";
    }
    // A phone of 375 x 667 points at scale 2 gives LaunchImage-800-667h@2x. One of 414 x 736 at
    // scale 3, held upright in an app that supports portrait, gives
    // LaunchImage-800-Portrait-736h@3x.
    std::snprintf(name, sizeof name, "LaunchImage%s%s%s%s", version, suffix, sizeText, scaleText);
    return name;
}

// --- Splash screen ---------------------------------------------------------------------------------

SplashScreen::~SplashScreen() { freeSubviews(); }

SplashScreen* SplashScreen::Instance() { return s_Splash.splash; }

void SplashScreen::updateOrientation(int32_t orientation) {
    const SplashScreenSettings& settings = s_Splash.settings;
    if (settings.usesLaunchStoryboard) {
        // The storyboard view is loaded once and afterwards only laid out again, whatever the
        // orientation. If the load fails the pointer stays null and the next call tries again.
        if (m_XibView != nullptr) return;
        m_XibView = ios::LoadNibNamed("LaunchScreen");
        if (m_XibView != nullptr) AddSubview(m_XibView);
        LayoutSubviews();
        return;
    }
    ios::Image* image =
        ios::ImageWithContentsOfFile(ios::PathForResource(LaunchImageName(settings, orientation), "png"));
    // The image view is created on the first call and reused on later turns, so a rotation only
    // swaps the picture.
    if (m_ImageView != nullptr) {
        unloadImage();
        m_ImageView->SetImage(image);
    } else {
        m_ImageView = new ios::ImageView(Bounds(), image);
        AddSubview(m_ImageView);
    }
    LayoutSubviews();
}

void SplashScreen::unloadImage() {
    if (m_ImageView != nullptr) m_ImageView->SetImage(nullptr);
}

void SplashScreen::LayoutSubviews() {
    // The storyboard view wins over the image view. Either one is stretched to the full bounds, so
    // this must run again after the bounds change.
    ios::View* content = m_XibView != nullptr ? m_XibView : m_ImageView;
    if (content != nullptr) content->SetFrame(Bounds());
    ios::ImageView::LayoutSubviews();
}

// May be called repeatedly, because the pointers are cleared after deletion. HideSplashScreen
// calls it and the destructor then finds nothing left.
void SplashScreen::freeSubviews() {
    if (m_ImageView != nullptr) {
        unloadImage();
        delete m_ImageView;
        m_ImageView = nullptr;
    }
    delete m_XibView;
    m_XibView = nullptr;
}

// --- Splash controller -----------------------------------------------------------------------------

ViewControllerClassRecord& SplashScreenControllerClass() {
    // One record for the program. Its function pointers are filled by ShowSplashScreen, and the
    // status bar methods below read them.
    static ViewControllerClassRecord s_Class = [] {
        ViewControllerClassRecord record;
        record.name = "SplashScreenController";
        return record;
    }();
    return s_Class;
}

SplashScreenController* SplashScreenController::Instance() { return s_Splash.controller; }

void SplashScreenController::create(ios::Window* window) {
    SplashScreenSettings& settings = s_Splash.settings;
    // Recomputed for each new splash, which also undoes the narrowing done below for an earlier
    // one.
    settings = ComputeSplashScreenSettings();
    const ios::Screen& screen = ios::Screen::Main();
    SplashScreen* splash = new SplashScreen(screen.Bounds());
    s_Splash.splash = splash;
    splash->SetContentScaleFactor(screen.Scale());
    if (settings.rotatesWithDevice) {
        splash->SetAutoresizingMask(ios::kAutoresizeFlexibleWidth | ios::kAutoresizeFlexibleHeight);
        splash->SetAutoresizesSubviews(true);
    } else if (SplashSupportsPortrait(settings)) {
        // A phone that supports portrait shows the portrait image only.
        settings.supportsLandscapeLeft = settings.supportsLandscapeRight = false;
    }
    // A storyboard splash keeps one landscape side. A landscape-only phone that lists both then
    // answers the mask 8 from SupportedInterfaceOrientations instead of 24.
    if (settings.usesLaunchStoryboard && settings.supportsLandscapeRight) settings.supportsLandscapeLeft = false;

    SetView(splash);
    SetWantsFullScreenLayout(true);
    if (window != nullptr) {
        window->AddSubview(splash);
        window->SetRootViewController(this);
        window->BringSubviewToFront(splash);
    }
    // Asked after the controller became the window's root, and converted, because image names and
    // transforms use engine orientations.
    const int32_t orientation = EngineOrientationFromInterface(InterfaceOrientation());
    splash->updateOrientation(orientation);
    ApplySplashTransform(this, splash, settings.rotatesWithDevice ? orientation : SplashFixedOrientation());
}

void SplashScreenController::WillRotateToInterfaceOrientation(int32_t orientation, double duration) {
    // The new image is chosen before the turn. A splash that does not rotate keeps its image and
    // is handled after the turn instead.
    if (s_Splash.settings.rotatesWithDevice && s_Splash.splash != nullptr)
        s_Splash.splash->updateOrientation(EngineOrientationFromInterface(orientation));
    ios::ViewController::WillRotateToInterfaceOrientation(orientation, duration);
}

void SplashScreenController::DidRotateFromInterfaceOrientation(int32_t fromOrientation) {
    // The interface has turned, so the counter-rotation that holds the splash in its fixed
    // orientation must be worked out again.
    if (!s_Splash.settings.rotatesWithDevice) ApplySplashTransform(this, s_Splash.splash, SplashFixedOrientation());
    ios::ViewController::DidRotateFromInterfaceOrientation(fromOrientation);
}

int32_t SplashScreenController::SupportedInterfaceOrientations() const {
    const SplashScreenSettings& s = s_Splash.settings;
    int32_t mask = 0;
    // The bits are those of UIInterfaceOrientationMask, 1 shifted left by the interface
    // orientation: portrait is 1, hence 2, and landscape left is 4, hence 16.
    if (s.supportsPortrait) mask |= 2;
    if (s.supportsPortraitUpsideDown) mask |= 4;
    if (s.supportsLandscapeRight) mask |= 8;
    if (s.supportsLandscapeLeft) mask |= 16;
    return mask;
}

bool SplashScreenController::PrefersStatusBarHidden() const {
    const ViewControllerClassRecord& own = SplashScreenControllerClass();
    return own.prefersStatusBarHidden ? own.prefersStatusBarHidden() : false;
}

int32_t SplashScreenController::PreferredStatusBarStyle() const {
    const ViewControllerClassRecord& own = SplashScreenControllerClass();
    return own.preferredStatusBarStyle ? own.preferredStatusBarStyle() : 0;
}

void ShowSplashScreen(ios::Window* window) {
    ViewControllerClassRecord& own = SplashScreenControllerClass();
    // The pointer doubles as a marker: once it is set, the methods are not added again.
    if (own.prefersStatusBarHidden == nullptr) AddStatusBarMethods(own);
    // Showing twice replaces the old splash; otherwise its view and controller would be lost when
    // the pointers are overwritten.
    HideSplashScreen();
    s_Splash.controller = new SplashScreenController();
    s_Splash.controller->create(window);
}

void HideSplashScreen() {
    SplashScreen* splash = s_Splash.splash;
    SplashScreenController* controller = s_Splash.controller;
    // Cleared before the teardown, so that Instance answers null to code that runs while the
    // objects are being removed.
    s_Splash.splash = nullptr;
    s_Splash.controller = nullptr;
    if (splash != nullptr) {
        splash->RemoveFromSuperview();
        splash->freeSubviews();
    }
    if (controller != nullptr) {
        // The view is detached first because it is deleted separately below, after its controller.
        controller->SetView(nullptr);
        delete controller;
    }
    delete splash;
}

// --- Activity indicator ----------------------------------------------------------------------------

ActivityIndicator* ActivityIndicator::Instance() { return s_Splash.indicator; }

void ActivityIndicator::show(ios::View* parent) {
    // Borrowed, not owned, and read again at each layout. The parent must live as long as the
    // indicator is shown.
    m_Parent = parent;
    if (parent != nullptr) parent->AddSubview(this);
    StartAnimating();
    LayoutSubviews();
}

// Centres the indicator at its own size: 37 x 37 in a parent of 320 x 568 sits at (141.5, 265.5).
// Without a parent the frame is left alone.
void ActivityIndicator::LayoutSubviews() {
    if (m_Parent != nullptr) {
        const ios::Size parent = m_Parent->Bounds().size;
        const ios::Size own = Bounds().size;
        SetFrame(
            ios::MakeRect(parent.width / 2 - own.width / 2, parent.height / 2 - own.height / 2, own.width, own.height));
    }
    ios::ActivityIndicatorView::LayoutSubviews();
}

void ShowActivityIndicator(ios::View* parent, int32_t style) {
    if (s_Splash.indicator != nullptr || style < 0) return;
    ActivityIndicator* indicator = new ActivityIndicator(style);
    indicator->SetContentScaleFactor(ios::Screen::Main().Scale());
    s_Splash.indicator = indicator;
    indicator->show(parent);
}

void HideActivityIndicator() {
    ActivityIndicator* indicator = s_Splash.indicator;
    if (indicator == nullptr) return;
    // Cleared first, as for the splash, so a new indicator can be shown from here on.
    s_Splash.indicator = nullptr;
    indicator->StopAnimating();
    indicator->RemoveFromSuperview();
    delete indicator;
}
