#pragma once
// Windows, views, screens and view controllers as plain records, headless: the shell builds its view
// hierarchy over them and tests drive them (rotate the device, inject touches, set the screen). They
// keep geometry, hierarchy, appearance callbacks and the interface orientation; they draw nothing.
// Views do not own each other: whoever makes a view deletes it, and a deleted view leaves its
// superview and lets its subviews go. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace ios {

struct Point {
    float x = 0, y = 0;
};
struct Size {
    float width = 0, height = 0;
};
struct Rect {
    Point origin;
    Size size;
};
inline Rect MakeRect(float x, float y, float w, float h) { return Rect{Point{x, y}, Size{w, h}}; }

// The linear part (a b; c d) and the translation of a 2D affine map, applied to row vectors.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineTransform Rotation(double angle);
    AffineTransform Inverted() const;
    // This map followed by next.
    AffineTransform Then(const AffineTransform& next) const;
    bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
};

// Autoresizing bits.
enum : int32_t { kAutoresizeFlexibleWidth = 2, kAutoresizeFlexibleHeight = 16 };

class Touch;
class Event;
class ViewController;

class View {
  public:
    explicit View(const Rect& frame = Rect());
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Frame and bounds share the size; a size change lays the view out again and resizes the
    // subviews that autoresize.
    const Rect& Frame() const { return m_Frame; }
    void SetFrame(const Rect& frame);
    const Rect& Bounds() const { return m_Bounds; }
    void SetBounds(const Rect& bounds);
    const AffineTransform& Transform() const { return m_Transform; }
    void SetTransform(const AffineTransform& transform) { m_Transform = transform; }
    float ContentScaleFactor() const { return m_ContentScaleFactor; }
    virtual void SetContentScaleFactor(float scale) { m_ContentScaleFactor = scale; }
    int32_t AutoresizingMask() const { return m_AutoresizingMask; }
    void SetAutoresizingMask(int32_t mask) { m_AutoresizingMask = mask; }
    bool AutoresizesSubviews() const { return m_AutoresizesSubviews; }
    void SetAutoresizesSubviews(bool value) { m_AutoresizesSubviews = value; }
    bool IsHidden() const { return m_Hidden; }
    void SetHidden(bool hidden) { m_Hidden = hidden; }
    bool MultipleTouchEnabled() const { return m_MultipleTouch; }
    void SetMultipleTouchEnabled(bool value) { m_MultipleTouch = value; }
    bool ExclusiveTouch() const { return m_ExclusiveTouch; }
    void SetExclusiveTouch(bool value) { m_ExclusiveTouch = value; }
    // Accessibility: whether the view is an element and its traits.
    bool IsAccessibilityElement() const { return m_AccessibilityElement; }
    void SetIsAccessibilityElement(bool value) { m_AccessibilityElement = value; }
    uint64_t AccessibilityTraits() const { return m_AccessibilityTraits; }
    void SetAccessibilityTraits(uint64_t traits) { m_AccessibilityTraits = traits; }

    // Hierarchy. Adding a view that has another superview moves it; the newest subview is in front.
    void AddSubview(View* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(View* view);
    View* Superview() const { return m_Superview; }
    const std::vector<View*>& Subviews() const { return m_Subviews; }
    // The window the view is in, or null.
    class Window* GetWindow();

    // Layout: the default does nothing; LayoutCount counts calls for tests.
    virtual void LayoutSubviews() { ++m_LayoutCount; }
    int LayoutCount() const { return m_LayoutCount; }

    // Touch callbacks: the touches of this callback and every touch of the event. A view that does
    // not handle them passes them up to its superview (the next responder).
    virtual void TouchesBegan(const std::vector<Touch*>& touches, const Event& event);
    virtual void TouchesMoved(const std::vector<Touch*>& touches, const Event& event);
    virtual void TouchesEnded(const std::vector<Touch*>& touches, const Event& event);
    virtual void TouchesCancelled(const std::vector<Touch*>& touches, const Event& event);

    // The point in this view's coordinates given in the window's (transforms of views other than a
    // window's root are not applied).
    Point ConvertFromWindow(const Point& windowPoint) const;
    Point ConvertToWindow(const Point& viewPoint) const;

    // Animations of view changes (UIView's class switch; nothing animates here, it is recorded).
    static void SetAnimationsEnabled(bool enabled);
    static bool AreAnimationsEnabled();

  private:
    void ResizeSubviews(const Size& oldSize);
    Rect m_Frame;
    Rect m_Bounds;
    AffineTransform m_Transform;
    float m_ContentScaleFactor = 1;
    int32_t m_AutoresizingMask = 0;
    bool m_AutoresizesSubviews = true;
    bool m_Hidden = false;
    bool m_MultipleTouch = false;
    bool m_ExclusiveTouch = false;
    bool m_AccessibilityElement = false;
    uint64_t m_AccessibilityTraits = 0;
    int m_LayoutCount = 0;
    View* m_Superview = nullptr;
    std::vector<View*> m_Subviews;
};

// The accessibility trait that lets touches reach the view directly.
constexpr uint64_t kAccessibilityTraitAllowsDirectInteraction = 1ull << 13;

class Image {
  public:
    explicit Image(std::string path) : m_Path(std::move(path)) {}
    const std::string& Path() const { return m_Path; }

  private:
    std::string m_Path;
};

// An image view: keeps its image (owned).
class ImageView : public View {
  public:
    explicit ImageView(const Rect& frame = Rect(), Image* image = nullptr) : View(frame), m_Image(image) {}
    ~ImageView() override { delete m_Image; }
    Image* GetImage() const { return m_Image; }
    void SetImage(Image* image);  // takes ownership; the old image is freed

  private:
    Image* m_Image = nullptr;
};

// The spinning activity indicator.
class ActivityIndicatorView : public View {
  public:
    explicit ActivityIndicatorView(int32_t style) : View(MakeRect(0, 0, 20, 20)), m_Style(style) {}
    int32_t Style() const { return m_Style; }
    void StartAnimating() { m_Animating = true; }
    void StopAnimating() { m_Animating = false; }
    bool IsAnimating() const { return m_Animating; }

  private:
    int32_t m_Style;
    bool m_Animating = false;
};

// The device's screen: bounds in points (portrait, as the hardware is), scale and native scale;
// settable for tests and runs. The main screen starts as a 320 x 480 point screen at scale 1.
class Screen {
  public:
    static Screen& Main();
    const Rect& Bounds() const { return m_Bounds; }
    float Scale() const { return m_Scale; }
    // Zero when the screen has no native scale (systems before 8.0).
    float NativeScale() const { return m_NativeScale; }
    void Set(float widthPoints, float heightPoints, float scale, float nativeScale);
    void Reset() { *this = Screen(); }

  private:
    Rect m_Bounds = MakeRect(0, 0, 320, 480);
    float m_Scale = 1;
    float m_NativeScale = 1;
};
// The native scale when the screen has one, else its scale.
float MainScreenNativeScale();

// Interface orientations 1-4 (portrait, upside down, landscape left, landscape right; 0 unknown) and
// their mask bits (2 to the power of the orientation).
inline int32_t InterfaceOrientationMaskBit(int32_t orientation) {
    return orientation >= 1 && orientation <= 4 ? int32_t(1) << orientation : 0;
}

// A view controller. The orientation and status-bar answers come from the installed slots when set
// (AddViewControllerMethods of the shell), else from the virtual defaults.
class ViewController {
  public:
    ViewController() = default;
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    View* GetView() const { return m_View; }
    // Not owned; a controller whose view is taken keeps none.
    void SetView(View* view) { m_View = view; }
    bool WantsFullScreenLayout() const { return m_WantsFullScreenLayout; }
    void SetWantsFullScreenLayout(bool value) { m_WantsFullScreenLayout = value; }
    // The interface orientation the controller shows (the interface's orientation).
    int32_t InterfaceOrientation() const;

    virtual int32_t SupportedInterfaceOrientations() const { return 30; }
    virtual bool ShouldAutorotate() const { return true; }
    virtual bool PrefersStatusBarHidden() const { return false; }
    virtual int32_t PreferredStatusBarStyle() const { return 0; }

    virtual void ViewWillAppear(bool) {}
    virtual void ViewDidAppear(bool) {}
    virtual void ViewWillDisappear(bool) {}
    virtual void ViewDidDisappear(bool) {}
    virtual void WillRotateToInterfaceOrientation(int32_t /*orientation*/, double /*duration*/) {}
    virtual void DidRotateFromInterfaceOrientation(int32_t /*fromOrientation*/) {}

    // Modal presentation: the presented controller's view covers the window; dismissing removes it.
    // Completion runs at once (nothing animates); the last call's animated flag is kept.
    void PresentViewController(ViewController* controller, bool animated);
    void DismissViewController(bool animated);
    ViewController* PresentedViewController() const { return m_Presented; }
    ViewController* PresentingViewController() const { return m_Presenting; }
    bool LastTransitionAnimated() const { return m_LastAnimated; }

    // Asks the window's root controller to rotate the interface to the device orientation when it
    // allows it (UIViewController's class method); the number of calls is kept for tests.
    static void AttemptRotationToDeviceOrientation();
    static int AttemptRotationCount();

  private:
    View* m_View = nullptr;
    bool m_WantsFullScreenLayout = false;
    ViewController* m_Presented = nullptr;
    ViewController* m_Presenting = nullptr;
    bool m_LastAnimated = false;
};

class Window : public View {
  public:
    explicit Window(const Rect& frame = Rect());
    ~Window() override;
    // The root controller's view is placed in the window, sized to it; the old root's view stays
    // where it is. The appearance callbacks run, and when the new controller does not support the
    // interface orientation the interface turns to its first supported orientation.
    void SetRootViewController(ViewController* controller);
    ViewController* RootViewController() const { return m_Root; }
    void MakeKeyAndVisible();
    static Window* KeyWindow();

  private:
    ViewController* m_Root = nullptr;
};

// The interface orientation (the status bar's), the device's and the rotation that joins them.
int32_t StatusBarOrientation();
// setStatusBarOrientation: moves the status bar only (no controller hears it).
void SetStatusBarOrientation(int32_t orientation);
int32_t DeviceOrientation();
// Turns the device: when the key window's root controller autorotates and supports the orientation,
// the interface rotates to it (the root controller hears will/did rotate, the window and its root
// view take the rotated bounds).
void RotateDevice(int32_t orientation);
// Rotates the interface now (what a supported device rotation or a controller change does).
void RotateInterface(int32_t orientation);
// Orientation notifications of the device.
bool GeneratesDeviceOrientationNotifications();
void EndGeneratingDeviceOrientationNotifications();

// A touch: its phase (Began 0, Moved 1, Stationary 2, Ended 3, Cancelled 4), its location and the
// previous one in its view's coordinates, the timestamp in seconds, the tap count and the view.
class Touch {
  public:
    int32_t phase = 0;
    Point location;
    Point previousLocation;
    double timestamp = 0;
    int32_t tapCount = 1;
    View* view = nullptr;
    // The locations in another view's coordinates (through the window).
    Point LocationInView(const View* other) const;
    Point PreviousLocationInView(const View* other) const;
};

class Event {
  public:
    std::vector<Touch*> allTouches;
};

// Delivers touches as the system would: grouped by view and phase, each view hears Began, Moved
// (Stationary touches are not delivered), Ended and Cancelled with its touches and the event.
void InjectTouches(const std::vector<Touch*>& touches, const Event& event);

// The bundle's resources: the path of "name.type" in the bundle folder, empty when missing.
std::string PathForResource(const std::string& name, const std::string& type);
// A new image of the file, or null when it cannot be read.
Image* ImageWithContentsOfFile(const std::string& path);
// The first top-level view of a launch storyboard or nib in the bundle ("name.storyboardc" or
// "name.nib"), a new view the caller owns; null when the bundle has none.
View* LoadNibNamed(const std::string& name);
// The device's interface idiom: 0 phone, 1 pad. Settable; -1 means the device does not answer.
int32_t UserInterfaceIdiom();
void SetUserInterfaceIdiom(int32_t idiom);

// Back to a portrait interface and device, no key window, animations on, counters cleared.
void ResetViewsForTests();

}  // namespace ios
