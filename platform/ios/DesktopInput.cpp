#include "platform/ios/DesktopInput.h"

#include <algorithm>
#include <cmath>

#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/TextInput.h"
#include "platform/ios/TouchInput.h"
#include "platform/ios/WebView.h"

namespace ios {

ShownRect FitSurfaceInDrawable(int surfaceW, int surfaceH, int drawableW, int drawableH) {
    ShownRect rect;
    if (surfaceW <= 0 || surfaceH <= 0 || drawableW <= 0 || drawableH <= 0) return rect;
    const double scale = std::min(double(drawableW) / surfaceW, double(drawableH) / surfaceH);
    rect.width = float(surfaceW * scale);
    rect.height = float(surfaceH * scale);
    rect.x = float((drawableW - double(rect.width)) / 2);
    rect.y = float((drawableH - double(rect.height)) / 2);
    return rect;
}

bool WindowPointToView(const WindowGeometry& g, const View& view, float x, float y, Point& out) {
    if (g.windowW <= 0 || g.windowH <= 0) return false;
    const ShownRect shown = FitSurfaceInDrawable(g.surfaceW, g.surfaceH, g.drawableW, g.drawableH);
    if (shown.width <= 0 || shown.height <= 0) return false;
    // Window points to drawable pixels (a high-density window has more pixels than points), then into the
    // picture's share of the drawable.
    const double px = double(x) * g.drawableW / g.windowW, py = double(y) * g.drawableH / g.windowH;
    const double u = (px - shown.x) / shown.width, v = (py - shown.y) / shown.height;
    const bool inside = u >= 0 && u <= 1 && v >= 0 && v <= 1;
    const Size bounds = view.Bounds().size;
    out.x = float(std::clamp(u, 0.0, 1.0) * bounds.width);
    out.y = float(std::clamp(v, 0.0, 1.0) * bounds.height);
    return inside;
}

DesktopFingers::DesktopFingers() = default;
DesktopFingers::~DesktopFingers() = default;

void DesktopFingers::Deliver(Touch* touch, int32_t phase, const Point& at, double time) {
    touch->previousLocation = phase == kTouchBegan ? at : touch->location;
    touch->location = at;
    touch->phase = phase;
    touch->timestamp = time;
    touch->view = m_View;
    if (m_View == nullptr) return;
    // The event lists every finger still on the glass, so the touch layer takes none of them for stale.
    Event event;
    for (auto& entry : m_Down) event.allTouches.push_back(entry.second.touch.get());
    if (std::find(event.allTouches.begin(), event.allTouches.end(), touch) == event.allTouches.end())
        event.allTouches.push_back(touch);
    InjectTouches({touch}, event);
}

namespace {
// The link of a shown page under a point of the view, and the page; null where there is none.
const WebView::LinkArea* PageLinkAt(View* root, const Point& at, WebView** page) {
    if (root == nullptr) return nullptr;
    Point inView;
    WebView* web = ShownWebViewAt(*root, at, &inView);
    if (web == nullptr) return nullptr;
    if (page != nullptr) *page = web;
    return web->LinkAt(inView);
}

bool SameLink(const WebView::LinkArea& a, const WebView::LinkArea& b) {
    return a.x == b.x && a.y == b.y && a.href == b.href && a.onclick == b.onclick;
}
}  // namespace

void DesktopFingers::Down(int64_t finger, const Point& at, double time, int taps) {
    auto it = m_Down.find(finger);
    if (it != m_Down.end()) {
        Move(finger, at, time);
        return;
    }
    if (auto page = m_PageFingers.find(finger); page != m_PageFingers.end()) {
        page->second.now = at;
        return;
    }
    // The keyboard's strip lies over the game: what lands on it is the keyboard's.
    if (KeyboardTakesTouchAt(at)) return;
    // So is a link of a page shown over it: the page's.
    if (finger != kWheelFinger && PageLinkAt(m_View, at, nullptr) != nullptr) {
        m_PageFingers[finger] = PageFinger{at, at};
        return;
    }
    Finger& added = m_Down[finger];
    added.touch = std::make_unique<Touch>();
    added.touch->tapCount = std::max(1, taps);
    added.order = ++m_Order;
    Deliver(added.touch.get(), kTouchBegan, at, time);
}

void DesktopFingers::Move(int64_t finger, const Point& at, double time) {
    if (auto page = m_PageFingers.find(finger); page != m_PageFingers.end()) {
        page->second.now = at;
        return;
    }
    auto it = m_Down.find(finger);
    if (it == m_Down.end()) return;
    Touch* touch = it->second.touch.get();
    if (touch->location.x == at.x && touch->location.y == at.y) return;
    Deliver(touch, kTouchMoved, at, time);
}

void DesktopFingers::Up(int64_t finger, double time) {
    if (auto page = m_PageFingers.find(finger); page != m_PageFingers.end()) {
        const PageFinger lifted = page->second;
        m_PageFingers.erase(page);
        // A tap: lifted on the link it went down on (the page may have changed under it meanwhile).
        WebView* web = nullptr;
        const WebView::LinkArea* downLink = PageLinkAt(m_View, lifted.down, nullptr);
        const WebView::LinkArea* upLink = PageLinkAt(m_View, lifted.now, &web);
        if (downLink != nullptr && upLink != nullptr && SameLink(*downLink, *upLink)) web->FollowLink(*upLink);
        return;
    }
    auto it = m_Down.find(finger);
    if (it == m_Down.end()) return;
    Touch* touch = it->second.touch.get();
    const Point at = touch->location;
    // Listed among the fingers on the glass no more once it has lifted.
    std::unique_ptr<Touch> lifted = std::move(it->second.touch);
    m_Down.erase(it);
    Deliver(lifted.get(), kTouchEnded, at, time);
    // The touch layer compares touch objects by address for two more frames (an end held back to the frame
    // after its Began, then the slot's release): kept until then, so no new finger takes its address.
    m_Retired.emplace_back(std::move(lifted), 4);
    if (finger == kWheelFinger) m_WheelLeft[0] = m_WheelLeft[1] = 0;
}

void DesktopFingers::CancelAll(double time) {
    m_PageFingers.clear();
    std::vector<int64_t> fingers;
    for (const auto& entry : m_Down) fingers.push_back(entry.first);
    std::vector<std::unique_ptr<Touch>> canceled;
    for (int64_t finger : fingers) {
        canceled.push_back(std::move(m_Down[finger].touch));
        m_Down.erase(finger);
    }
    for (auto& touch : canceled) {
        Deliver(touch.get(), kTouchCanceled, touch->location, time);
        m_Retired.emplace_back(std::move(touch), 4);
    }
    m_WheelLeft[0] = m_WheelLeft[1] = 0;
}

void DesktopFingers::PointerMoved(const Point& at, double time) {
    if (m_PointerAlone) return;
    int64_t newest = -1;
    uint64_t order = 0;
    for (const int64_t finger : {kMouseFinger, kSecondFinger}) {
        auto it = m_Down.find(finger);
        if (it != m_Down.end() && it->second.order > order) newest = finger, order = it->second.order;
    }
    if (newest >= 0) Move(newest, at, time);
    // A button held on a page's link follows the pointer too.
    for (const int64_t finger : {kMouseFinger, kSecondFinger})
        if (auto page = m_PageFingers.find(finger); page != m_PageFingers.end()) page->second.now = at;
}

void DesktopFingers::Wheel(const Point& at, float notchesX, float notchesY, double time) {
    if (notchesX == 0 && notchesY == 0) return;
    // A page under the pointer scrolls itself; the game below it sees nothing.
    if (m_View != nullptr && !IsDown(kWheelFinger) && WebViewTakesWheelAt(*m_View, at, notchesY)) return;
    // A turn's first notch leads by the drag's start, which the list does not follow.
    const bool first = !IsDown(kWheelFinger);
    if (first) Down(kWheelFinger, at, time, 1);
    const auto drag = [first](float notches) {
        if (notches == 0) return 0.0f;
        const float lead = first ? kWheelLeadPoints : 0.0f;
        return notches * kWheelNotchPoints + (notches > 0 ? lead : -lead);
    };
    // Turning the wheel away from the player brings what is above into view: the finger drags downwards.
    m_WheelLeft[0] -= drag(notchesX);
    m_WheelLeft[1] += drag(notchesY);
    m_WheelIdleFrames = 0;
}

void DesktopFingers::Frame(double time) {
    for (auto it = m_Retired.begin(); it != m_Retired.end();)
        it = --it->second <= 0 ? m_Retired.erase(it) : std::next(it);
    auto wheel = m_Down.find(kWheelFinger);
    if (wheel == m_Down.end()) return;
    if (m_WheelLeft[0] == 0 && m_WheelLeft[1] == 0) {
        // Held while the wheel rests a moment (the next notch goes on with the same drag), then lifted.
        if (++m_WheelIdleFrames > kWheelQuietFrames) Up(kWheelFinger, time);
        return;
    }
    Point at = wheel->second.touch->location;
    const Size bounds = m_View != nullptr ? m_View->Bounds().size : Size{0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float step = std::clamp(m_WheelLeft[axis], -kWheelStepPoints, kWheelStepPoints);
        m_WheelLeft[axis] -= step;
        float& coordinate = axis == 0 ? at.x : at.y;
        const float limit = axis == 0 ? bounds.width : bounds.height;
        coordinate += step;
        // A drag that reaches the edge of the view has nowhere further to go.
        if (coordinate < 0 || coordinate > limit) {
            coordinate = std::clamp(coordinate, 0.0f, limit);
            m_WheelLeft[axis] = 0;
        }
    }
    m_WheelIdleFrames = 0;
    Move(kWheelFinger, at, time);
}

bool DesktopFingers::IsDown(int64_t finger) const { return m_Down.count(finger) != 0; }
int DesktopFingers::DownCount() const { return int(m_Down.size()); }

bool DesktopFingers::HasLocation(int64_t finger, Point& out) const {
    auto it = m_Down.find(finger);
    if (it == m_Down.end()) return false;
    out = it->second.touch->location;
    return true;
}

std::string WithoutLastCharacter(const std::string& text) {
    size_t end = text.size();
    if (end == 0) return text;
    --end;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void DesktopTextEntry::Commit(const std::string& text) {
    const std::string base = m_Composing ? m_Committed : MorvaKeyboardGetText();
    m_Composing = false;
    m_Committed.clear();
    KeyboardType(base + text);
}

void DesktopTextEntry::Compose(const std::string& text) {
    if (!m_Composing) {
        if (text.empty()) return;
        m_Committed = MorvaKeyboardGetText();
        m_Composing = true;
    }
    KeyboardCompose(m_Committed, text);
    // Composition dropped: the field shows its committed text again.
    if (text.empty()) m_Composing = false;
}

void DesktopTextEntry::Backspace() {
    // While composing, the input method edits its own marked text.
    if (m_Composing) return;
    KeyboardType(WithoutLastCharacter(MorvaKeyboardGetText()));
}

void DesktopTextEntry::Done() {
    if (m_Composing) Commit(std::string());
    KeyboardPressDone();
}

void DesktopTextEntry::Cancel() {
    m_Composing = false;
    m_Committed.clear();
    KeyboardPressCancel();
}

}  // namespace ios
