#pragma once
// The splash screen: between launch and the first rendered frame the window shows the launch image
// (or the launch storyboard) in the interface's orientation, optionally with a spinning activity
// indicator on top. Also the orientation rotations the shell's views share. Main thread only.

#include <cstdint>
#include <string>

#include "platform/ios/Views.h"

struct ViewControllerClassRecord;

// What the bundle's Info.plist and the device say, computed once by the controller's create.
struct SplashScreenSettings {
    bool supportsPortrait = false;
    bool supportsPortraitUpsideDown = false;
    bool supportsLandscapeRight = false;
    bool supportsLandscapeLeft = false;
    bool rotatesWithDevice = false;
    bool usesLaunchStoryboard = false;
    bool landscapeOnlyStoryboard = false;
};
SplashScreenSettings ComputeSplashScreenSettings();
const SplashScreenSettings& GetSplashScreenSettings();

// The content rotation of an engine orientation (2 by pi, 3 by pi/2, 4 by -pi/2, else none), and
// the rotation from one orientation's content to another's.
ios::AffineTransform OrientationRotation(int32_t orientation);
ios::AffineTransform RelativeOrientationRotation(int32_t from, int32_t to);
// Turns the view to show the orientation inside the controller's interface orientation: its new
// transform, and bounds that keep it covering the same area.
void ApplySplashTransform(ios::ViewController* controller, ios::View* view, int32_t orientation);

// The launch image's resource name (type "png") for an engine orientation under the settings.
std::string LaunchImageName(const SplashScreenSettings& settings, int32_t orientation);

class SplashScreen : public ios::ImageView {
  public:
    explicit SplashScreen(const ios::Rect& frame) : ios::ImageView(frame) {}
    ~SplashScreen() override;
    static SplashScreen* Instance();
    void updateOrientation(int32_t orientation);
    void unloadImage();
    void LayoutSubviews() override;
    void freeSubviews();
    ios::ImageView* LaunchImageView() const { return m_ImageView; }
    ios::View* StoryboardView() const { return m_XibView; }

  private:
    ios::ImageView* m_ImageView = nullptr;
    ios::View* m_XibView = nullptr;
};

class SplashScreenController : public ios::ViewController {
  public:
    static SplashScreenController* Instance();
    void create(ios::Window* window);
    void WillRotateToInterfaceOrientation(int32_t orientation, double duration) override;
    void DidRotateFromInterfaceOrientation(int32_t fromOrientation) override;
    bool ShouldAutorotate() const override { return true; }
    int32_t SupportedInterfaceOrientations() const override;
    bool PrefersStatusBarHidden() const override;
    int32_t PreferredStatusBarStyle() const override;
};
ViewControllerClassRecord& SplashScreenControllerClass();

class ActivityIndicator : public ios::ActivityIndicatorView {
  public:
    explicit ActivityIndicator(int32_t style) : ios::ActivityIndicatorView(style) {}
    static ActivityIndicator* Instance();
    void show(ios::View* parent);
    void LayoutSubviews() override;

  private:
    ios::View* m_Parent = nullptr;
};

void ShowSplashScreen(ios::Window* window);
void HideSplashScreen();
// A negative style, or an indicator already shown, shows nothing.
void ShowActivityIndicator(ios::View* parent, int32_t style);
void HideActivityIndicator();
