#include "platform/ios/Views.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

#include "platform/ios/SystemServices.h"

namespace ios {
namespace {

struct ViewsState {
    int32_t interfaceOrientation = 1;
    int32_t statusBarOrientation = 1;
    int32_t deviceOrientation = 1;
    bool generatesOrientationNotifications = true;
    bool animationsEnabled = true;
    int attemptRotationCount = 0;
    int32_t idiom = 0;
    Window* keyWindow = nullptr;
};
ViewsState s_Views;

bool PortraitLikeInterface(int32_t orientation) { return orientation != 3 && orientation != 4; }

bool PathExists(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

// The window's size for an interface orientation: the screen's, turned for landscape.
Size WindowSizeFor(int32_t orientation) {
    const Size screen = Screen::Main().Bounds().size;
    return PortraitLikeInterface(orientation) ? screen : Size{screen.height, screen.width};
}

}  // namespace

// --- Affine transforms -----------------------------------------------------------------------------

AffineTransform AffineTransform::Rotation(double angle) {
    AffineTransform t;
    const double c = std::cos(angle), s = std::sin(angle);
    t.a = c, t.b = s, t.c = -s, t.d = c;
    return t;
}

AffineTransform AffineTransform::Inverted() const {
    const double det = a * d - b * c;
    if (det == 0) return *this;
    AffineTransform t;
    t.a = d / det, t.b = -b / det, t.c = -c / det, t.d = a / det;
    t.tx = -(tx * t.a + ty * t.c);
    t.ty = -(tx * t.b + ty * t.d);
    return t;
}

AffineTransform AffineTransform::Then(const AffineTransform& n) const {
    AffineTransform t;
    t.a = a * n.a + b * n.c;
    t.b = a * n.b + b * n.d;
    t.c = c * n.a + d * n.c;
    t.d = c * n.b + d * n.d;
    t.tx = tx * n.a + ty * n.c + n.tx;
    t.ty = tx * n.b + ty * n.d + n.ty;
    return t;
}

// --- Views -----------------------------------------------------------------------------------------

View::View(const Rect& frame) : m_Frame(frame) { m_Bounds.size = frame.size; }

View::~View() {
    RemoveFromSuperview();
    for (View* subview : m_Subviews) subview->m_Superview = nullptr;
}

void View::SetFrame(const Rect& frame) {
    const Size old = m_Bounds.size;
    m_Frame = frame;
    m_Bounds.size = frame.size;
    if (old.width != frame.size.width || old.height != frame.size.height) {
        if (m_AutoresizesSubviews) ResizeSubviews(old);
        LayoutSubviews();
    }
}

void View::SetBounds(const Rect& bounds) {
    const Size old = m_Bounds.size;
    m_Bounds = bounds;
    m_Frame.size = bounds.size;
    if (old.width != bounds.size.width || old.height != bounds.size.height) {
        if (m_AutoresizesSubviews) ResizeSubviews(old);
        LayoutSubviews();
    }
}

void View::ResizeSubviews(const Size& old) {
    const float dw = m_Bounds.size.width - old.width, dh = m_Bounds.size.height - old.height;
    for (View* subview : std::vector<View*>(m_Subviews)) {
        Rect frame = subview->m_Frame;
        if (subview->m_AutoresizingMask & kAutoresizeFlexibleWidth) frame.size.width += dw;
        if (subview->m_AutoresizingMask & kAutoresizeFlexibleHeight) frame.size.height += dh;
        subview->SetFrame(frame);
    }
}

void View::AddSubview(View* view) {
    if (view == nullptr || view == this) return;
    if (view->m_Superview == this) {
        BringSubviewToFront(view);
        return;
    }
    view->RemoveFromSuperview();
    view->m_Superview = this;
    m_Subviews.push_back(view);
}

void View::RemoveFromSuperview() {
    if (m_Superview == nullptr) return;
    std::vector<View*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void View::BringSubviewToFront(View* view) {
    auto it = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (it == m_Subviews.end()) return;
    m_Subviews.erase(it);
    m_Subviews.push_back(view);
}

Window* View::GetWindow() {
    View* top = this;
    while (top->m_Superview != nullptr) top = top->m_Superview;
    return dynamic_cast<Window*>(top);
}

Point View::ConvertToWindow(const Point& p) const {
    Point out = p;
    for (const View* v = this; v != nullptr && v->m_Superview != nullptr; v = v->m_Superview) {
        out.x += v->m_Frame.origin.x - v->m_Bounds.origin.x;
        out.y += v->m_Frame.origin.y - v->m_Bounds.origin.y;
    }
    return out;
}

Point View::ConvertFromWindow(const Point& p) const {
    const Point origin = ConvertToWindow(Point());
    return Point{p.x - origin.x, p.y - origin.y};
}

void View::TouchesBegan(const std::vector<Touch*>& touches, const Event& event) {
    if (m_Superview != nullptr) m_Superview->TouchesBegan(touches, event);
}
void View::TouchesMoved(const std::vector<Touch*>& touches, const Event& event) {
    if (m_Superview != nullptr) m_Superview->TouchesMoved(touches, event);
}
void View::TouchesEnded(const std::vector<Touch*>& touches, const Event& event) {
    if (m_Superview != nullptr) m_Superview->TouchesEnded(touches, event);
}
void View::TouchesCancelled(const std::vector<Touch*>& touches, const Event& event) {
    if (m_Superview != nullptr) m_Superview->TouchesCancelled(touches, event);
}

void View::SetAnimationsEnabled(bool enabled) { s_Views.animationsEnabled = enabled; }
bool View::AreAnimationsEnabled() { return s_Views.animationsEnabled; }

void ImageView::SetImage(Image* image) {
    if (image == m_Image) return;
    delete m_Image;
    m_Image = image;
}

// --- Screen ----------------------------------------------------------------------------------------

Screen& Screen::Main() {
    static Screen s_Main;
    return s_Main;
}

void Screen::Set(float widthPoints, float heightPoints, float scale, float nativeScale) {
    m_Bounds = MakeRect(0, 0, widthPoints, heightPoints);
    m_Scale = scale;
    m_NativeScale = nativeScale;
}

float MainScreenNativeScale() {
    const Screen& screen = Screen::Main();
    return screen.NativeScale() > 0 ? screen.NativeScale() : screen.Scale();
}

// --- View controllers ------------------------------------------------------------------------------

ViewController::~ViewController() {
    if (m_Presented != nullptr) m_Presented->m_Presenting = nullptr;
    if (m_Presenting != nullptr && m_Presenting->m_Presented == this) m_Presenting->m_Presented = nullptr;
    if (s_Views.keyWindow != nullptr && s_Views.keyWindow->RootViewController() == this)
        s_Views.keyWindow->SetRootViewController(nullptr);
}

int32_t ViewController::InterfaceOrientation() const { return s_Views.interfaceOrientation; }

void ViewController::PresentViewController(ViewController* controller, bool animated) {
    // One presented controller at a time, as the system refuses a second one.
    if (controller == nullptr || m_Presented != nullptr || controller->m_Presenting != nullptr) return;
    m_LastAnimated = animated;
    m_Presented = controller;
    controller->m_Presenting = this;
    controller->m_LastAnimated = animated;
    Window* window = m_View != nullptr ? m_View->GetWindow() : s_Views.keyWindow;
    if (window == nullptr) window = s_Views.keyWindow;
    controller->ViewWillAppear(animated);
    if (window != nullptr && controller->m_View != nullptr) {
        controller->m_View->SetFrame(window->Bounds());
        window->AddSubview(controller->m_View);
    }
    controller->ViewDidAppear(animated);
}

void ViewController::DismissViewController(bool animated) {
    ViewController* presenter = m_Presented != nullptr ? this : m_Presenting;
    if (presenter == nullptr) return;
    ViewController* presented = presenter->m_Presented;
    presenter->m_LastAnimated = animated;
    presented->m_LastAnimated = animated;
    presented->ViewWillDisappear(animated);
    if (presented->m_View != nullptr) presented->m_View->RemoveFromSuperview();
    presented->m_Presenting = nullptr;
    presenter->m_Presented = nullptr;
    presented->ViewDidDisappear(animated);
}

void ViewController::AttemptRotationToDeviceOrientation() {
    ++s_Views.attemptRotationCount;
    Window* window = s_Views.keyWindow;
    ViewController* root = window ? window->RootViewController() : nullptr;
    const int32_t device = s_Views.deviceOrientation;
    if (root == nullptr || device == s_Views.interfaceOrientation || !root->ShouldAutorotate()) return;
    if (root->SupportedInterfaceOrientations() & InterfaceOrientationMaskBit(device)) RotateInterface(device);
}

int ViewController::AttemptRotationCount() { return s_Views.attemptRotationCount; }

// --- Windows ---------------------------------------------------------------------------------------

Window::Window(const Rect& frame) : View(frame) {}

Window::~Window() {
    if (s_Views.keyWindow == this) s_Views.keyWindow = nullptr;
}

void Window::SetRootViewController(ViewController* controller) {
    if (controller == m_Root) return;
    ViewController* old = m_Root;
    View* newView = controller ? controller->GetView() : nullptr;
    if (old != nullptr) {
        old->ViewWillDisappear(false);
        View* oldView = old->GetView();
        if (oldView != nullptr && oldView != newView && oldView->Superview() == this) oldView->RemoveFromSuperview();
    }
    m_Root = controller;
    if (old != nullptr) old->ViewDidDisappear(false);
    if (controller == nullptr) return;
    controller->ViewWillAppear(false);
    if (newView != nullptr) {
        newView->SetFrame(Bounds());
        AddSubview(newView);
    }
    controller->ViewDidAppear(false);
    // A controller that cannot show the interface's orientation turns it to its first one.
    const int32_t supported = controller->SupportedInterfaceOrientations();
    if ((supported & InterfaceOrientationMaskBit(s_Views.interfaceOrientation)) == 0) {
        for (int32_t orientation = 1; orientation <= 4; ++orientation)
            if (supported & InterfaceOrientationMaskBit(orientation)) {
                RotateInterface(orientation);
                break;
            }
    }
}

void Window::MakeKeyAndVisible() {
    s_Views.keyWindow = this;
    SetHidden(false);
}

Window* Window::KeyWindow() { return s_Views.keyWindow; }

// --- Orientation -----------------------------------------------------------------------------------

int32_t StatusBarOrientation() { return s_Views.statusBarOrientation; }
void SetStatusBarOrientation(int32_t orientation) { s_Views.statusBarOrientation = orientation; }
int32_t DeviceOrientation() { return s_Views.deviceOrientation; }

void RotateDevice(int32_t orientation) {
    if (orientation < 1 || orientation > 4) return;
    s_Views.deviceOrientation = orientation;
    Window* window = s_Views.keyWindow;
    ViewController* root = window ? window->RootViewController() : nullptr;
    if (root == nullptr || orientation == s_Views.interfaceOrientation || !root->ShouldAutorotate()) return;
    if (root->SupportedInterfaceOrientations() & InterfaceOrientationMaskBit(orientation)) RotateInterface(orientation);
}

void RotateInterface(int32_t orientation) {
    const int32_t old = s_Views.interfaceOrientation;
    if (orientation < 1 || orientation > 4 || orientation == old) return;
    Window* window = s_Views.keyWindow;
    ViewController* root = window ? window->RootViewController() : nullptr;
    if (root != nullptr) root->WillRotateToInterfaceOrientation(orientation, 0.3);
    s_Views.interfaceOrientation = orientation;
    s_Views.statusBarOrientation = orientation;
    if (window != nullptr) {
        const Size size = WindowSizeFor(orientation);
        window->SetFrame(MakeRect(0, 0, size.width, size.height));
        if (root != nullptr && root->GetView() != nullptr) root->GetView()->SetFrame(window->Bounds());
    }
    if (root != nullptr) root->DidRotateFromInterfaceOrientation(old);
}

bool GeneratesDeviceOrientationNotifications() { return s_Views.generatesOrientationNotifications; }
void EndGeneratingDeviceOrientationNotifications() { s_Views.generatesOrientationNotifications = false; }

// --- Touches ---------------------------------------------------------------------------------------

Point Touch::LocationInView(const View* other) const {
    if (other == nullptr || view == nullptr || other == view) return location;
    return other->ConvertFromWindow(view->ConvertToWindow(location));
}

Point Touch::PreviousLocationInView(const View* other) const {
    if (other == nullptr || view == nullptr || other == view) return previousLocation;
    return other->ConvertFromWindow(view->ConvertToWindow(previousLocation));
}

void InjectTouches(const std::vector<Touch*>& touches, const Event& event) {
    std::vector<View*> views;
    for (Touch* touch : touches)
        if (touch != nullptr && touch->view != nullptr &&
            std::find(views.begin(), views.end(), touch->view) == views.end())
            views.push_back(touch->view);
    static const int32_t kDeliveredPhases[] = {0, 1, 3, 4};
    for (View* view : views) {
        for (int32_t phase : kDeliveredPhases) {
            std::vector<Touch*> group;
            for (Touch* touch : touches)
                if (touch != nullptr && touch->view == view && touch->phase == phase) group.push_back(touch);
            if (group.empty()) continue;
            switch (phase) {
                case 0:
                    view->TouchesBegan(group, event);
                    break;
                case 1:
                    view->TouchesMoved(group, event);
                    break;
                case 3:
                    view->TouchesEnded(group, event);
                    break;
                default:
                    view->TouchesCancelled(group, event);
                    break;
            }
        }
    }
}

// --- Bundle resources ------------------------------------------------------------------------------

std::string PathForResource(const std::string& name, const std::string& type) {
    std::string path;
    if (!JoinBelowFolder(BundleFolder(), type.empty() ? name : name + "." + type, path)) return std::string();
    return PathExists(path) ? path : std::string();
}

Image* ImageWithContentsOfFile(const std::string& path) {
    struct stat info;
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    return new Image(path);
}

View* LoadNibNamed(const std::string& name) {
    if (PathForResource(name, "storyboardc").empty() && PathForResource(name, "nib").empty()) return nullptr;
    return new View(Screen::Main().Bounds());
}

int32_t UserInterfaceIdiom() { return s_Views.idiom; }
void SetUserInterfaceIdiom(int32_t idiom) { s_Views.idiom = idiom; }

void ResetViewsForTests() {
    s_Views = ViewsState();
    Screen::Main().Reset();
}

}  // namespace ios
