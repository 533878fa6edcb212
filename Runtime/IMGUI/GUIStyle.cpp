/*
 * Turns a style, a rectangle and some content into draw calls on the current sink, and measures
 * content for layout with the same text generator. Controls run per event: the click handler
 * updates the hot control and the event type, and on repaint DrawWithControlID derives hover,
 * active and focus flags for Draw. Draw then picks a state, sets the clip, draws the background,
 * places image and text through CalcContentRects and leaves the clip at the visible rectangle. The
 * sink pointer and the GUI state are shared, so the order of clip and draw calls matters.
 */
#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GUIElements/GUIClipDrawing.h"
#include "Runtime/IMGUI/GUIResources.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture.h"

namespace {
// Null means the clip drawing of the GUI elements: backgrounds and images through the GUI texture
// drawing with the clip material, texts with the text clip material.
GUIDrawSink* gGUIDrawSink = nullptr;

// Halves round upwards, also below zero: 2.5 gives 3 and -2.5 gives -2. std::round would give -3
// for the latter, so shapes crossing zero would snap unevenly.
float GUIStyleRound(float v) { return std::floor(v + 0.5f); }

// Limits an image scale to at most 1, so images shrink but are not enlarged. A 0/0 ratio, from an
// empty area and a zero image side, arrives as NaN and becomes 0. Without clampLow a negative
// scale passes through, and the caller has to cope with a negative size.
float GUIFitFactor(float k, bool clampLow) {
    if (std::isnan(k)) return 0;
    if (k > 1) k = 1;
    if (clampLow && k < 0) k = 0;
    return k;
}

// Sets the clip matrix and tells the sink in one step, so that a sink that records clips sees the
// same rectangles as the real drawing.
void SetStyleClip(const Rectf& rect) {
    SetGUIClipTextureMatrix(rect);
    GetGUIDrawSink().SetClipRect(rect);
}

// Rectangles that don't meet give a zero size, not a negative one: x spans 0-10 and 20-30 give x0
// = 20, x1 = 10 and width 0. Draw relies on this to detect that nothing of the content shows.
Rectf IntersectGUIRects(const Rectf& a, const Rectf& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.GetXMax(), b.GetXMax()), y1 = std::min(a.GetYMax(), b.GetYMax());
    return Rectf(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
}
}  // namespace

// The sink is borrowed, not owned: it has to stay alive until another one, or null, is set.
void SetGUIDrawSink(GUIDrawSink* sink) { gGUIDrawSink = sink; }
GUIDrawSink& GetGUIDrawSink() { return gGUIDrawSink != nullptr ? *gGUIDrawSink : GetGUIClipDrawSink(); }

Morva::Texture* ResolveGUITexture(int32_t instanceID) {
    if (instanceID == 0) return nullptr;
    return PPtr<Morva::Texture>(instanceID).Get();
}

Rectf Morva::RectOffset::Add(const Rectf& r) const {
    return Rectf(r.x - float(left), r.y - float(top), r.width + float(left) + float(right),
                 r.height + float(top) + float(bottom));
}
// The inverse of Add. The size is not clamped: a width of 10 less offsets of 8 and 8 gives -6, so
// callers must be ready for negative content sizes.
Rectf Morva::RectOffset::Remove(const Rectf& r) const {
    return Rectf(r.x + float(left), r.y + float(top), r.width - float(left) - float(right),
                 r.height - float(top) - float(bottom));
}

// The result points into this style, so writing through it edits the style, and it is valid only
// as long as the style is.
Morva::RectOffset* Morva::GUIStyle::GetOffset(int index) {
    switch (index) {
        case 0:
            return &m_Border;
        case 1:
            return &m_Margin;
        case 2:
            return &m_Padding;
        case 3:
            return &m_Overflow;
        default:
            return nullptr;
    }
}

Morva::Font* Morva::GUIStyle::GetFont() const {
    if (m_Font != 0)
        if (Morva::Font* font = PPtr<Morva::Font>(m_Font).Get()) return font;
    return GetDefaultGUIFont();
}

void Morva::GUIStyle::SetDefaultFont(Morva::Font* font) { SetDefaultGUIFont(font); }

// A state other than normal counts only if its background resolves; one that merely changes the
// text colour is passed over. Later tests override earlier ones: focus beats hover, and active
// beats both. For example, with on and hover set but backgrounds only at 0, 1 and 4, index 5 is
// unavailable, so 4 is returned, not the plain hover state 1.
const Morva::GUIStyleState& Morva::GUIStyle::SelectState(const GUIState& state, bool isHover, bool isActive, bool on,
                                                         bool hasKeyboardFocus) const {
    const int base = on ? 4 : 0;
    auto available = [&](int index) { return ResolveGUITexture(m_States[index].background) != nullptr; };
    const Morva::GUIStyleState* chosen = nullptr;
    if (isHover && available(base + 1)) chosen = &m_States[base + 1];
    if (hasKeyboardFocus) {
        // A focused control without focus art borrows the hover art, even when the mouse is
        // elsewhere.
        if (available(base + 3))
            chosen = &m_States[base + 3];
        else if (available(base + 1))
            chosen = &m_States[base + 1];
    }
    if (isActive && isHover && available(base + 2)) chosen = &m_States[base + 2];
    // Disabled controls drop hover, focus and active art but can still show on-normal through the
    // fallback below.
    if (state.m_Enabled == 0) chosen = nullptr;
    if (chosen != nullptr) return *chosen;
    if (on && available(4)) return m_States[4];
    return m_States[0];
}

// Follows the formula Draw uses for text in the normal state, read from the global GUI state
// because the measuring methods are not handed one.
ColorRGBAf Morva::GUIStyle::MeasuringColor() const {
    const GUIState& state = GetGUIState();
    ColorRGBAf k = state.m_Color * state.m_ContentColor * m_States[0].textColor;
    if (state.m_Enabled == 0) k.a *= 0.5f;
    return k;
}

// Wraps at the padded width less the fitted image. With a width of 120, padding of 10 and 10, a
// padded height of 20 and a 40x40 image on the left, the scale is 0.5, the image takes 20 and text
// wraps at 80. A style that doesn't wrap passes 0. The result is null for image-only styles that
// wrap, so callers have to check it.
TextMeshGenerator* Morva::GUIStyle::GetGenerator(const Rectf& rect, const Morva::GUIContent& content,
                                                 const ColorRGBAf& color) const {
    const Rectf q = m_Padding.Remove(rect);
    float wrapWidth = 0;
    if (m_WordWrap) {
        if (m_ImagePosition == kImageOnly) return nullptr;
        wrapWidth = q.width;
        if (m_ImagePosition == kImageLeft)
            if (Morva::Texture* image = ResolveGUITexture(content.image)) {
                const float iw = float(image->GetDataWidth()), ih = float(image->GetDataHeight());
                // The low clamp matters when the rectangle is smaller than the padding: a negative
                // scale would add width here instead of taking it away.
                if (iw > 0) wrapWidth -= GUIStyleRound(iw * GUIFitFactor(std::min(q.width / iw, q.height / ih), true));
            }
    }
    return GetTextMeshGenerator(content.text, GetFont(), m_Alignment, 3, m_RichText, true, ColorRGBA32(color),
                                m_FontSize, wrapWidth, 16.0f, 1.0f, m_FontStyle);
}

// Fits the image into what the text leaves, then aligns the pair as one block. Take c = (0, 0,
// 100, 20), image left, alignment 4, a 40x40 image and 30x12 text. The scale is min(70/40, 20/40)
// = 0.5, so the image is 20x20 and the block 50x20. X is 25 and Y is 0, which puts the image at
// (25, 0) and the text at (46, 4).
GUIContentRects CalcContentRects(const Rectf& c, int imagePosition, int alignment, Vector2f contentOffset, float iw,
                                 float ih, float tw, float th) {
    GUIContentRects out;
    float iw2 = iw, ih2 = ih;
    auto fit = [&](float k, bool clampLow) {
        // The ratios passed in are computed before this test, so without an image they may be
        // infinite or NaN. They are ignored then and the sizes stay as given.
        if (iw > 0) {
            k = GUIFitFactor(k, clampLow);
            iw2 = GUIStyleRound(iw * k);
            ih2 = GUIStyleRound(ih * k);
        }
    };
    float W = 0, H = 0;
    switch (imagePosition) {
        case kImageLeft:
            // Text has priority: if it is wider than c the ratio is negative, the clamp makes it
            // 0, and the image vanishes while the text starts at X.
            fit(std::min((c.width - tw) / iw, c.height / ih), true);
            W = iw2 + tw;
            H = std::max(ih2, th);
            break;
        case kImageAbove:
            fit(std::min(c.width / iw, (c.height - th) / ih), true);
            W = std::max(iw2, tw);
            H = ih2 + th;
            break;
        case kImageOnly:
            fit(std::min(c.width / iw, c.height / ih), false);
            W = iw2;
            H = ih2;
            break;
        case kTextOnly:
            W = tw;
            H = th;
            break;
        default:
            // An unknown image position leaves both rectangles unset, so Draw shows the background
            // alone.
            return out;
    }
    out.width = W;
    out.height = H;
    float fx = 0, fy = 0;
    // The alignment is a 3x3 grid read row by row: 5 is column 2, row 1, giving fx = 1 and fy =
    // 0.5, the middle of the right edge. Values outside 0-8 fall back to the top left.
    if (alignment >= 0 && alignment <= 8) {
        fx = float(alignment % 3) * 0.5f;
        fy = float(alignment / 3) * 0.5f;
    }
    const float X = GUIStyleRound(c.x + fx * (c.width - W) + contentOffset.x);
    const float Y = GUIStyleRound(c.y + fy * (c.height - H) + contentOffset.y);
    switch (imagePosition) {
        case kImageLeft:
            if (iw2 > 0) out.image = Rectf(X, Y + (H - ih2) * 0.5f, iw2, ih2);
            if (tw > 0) out.text = Rectf(iw2 > 0 ? X + iw2 + 1 : X, Y + (H - th) * 0.5f, tw, th);
            break;
        case kImageAbove:
            if (iw2 > 0) out.image = Rectf(GUIStyleRound(X + (W - iw2) * 0.5f), Y, iw2, ih2);
            if (tw > 0) out.text = Rectf(GUIStyleRound(X + (W - tw) * 0.5f), Y + ih2, tw, th);
            break;
        case kImageOnly:
            // An image-only scale can be negative, so this test also drops images that got a
            // negative size.
            if (iw2 > 0) out.image = Rectf(GUIStyleRound(X + (W - iw2) * 0.5f), Y, iw2, ih2);
            break;
        default:
            if (tw > 0) out.text = Rectf(X, Y, tw, th);
            break;
    }
    return out;
}

void Morva::GUIStyle::Draw(GUIState& state, const Rectf& position, const Morva::GUIContent& content, bool isHover,
                           bool isActive, bool on, bool hasKeyboardFocus) const {
    const float width = m_FixedWidth != 0 ? m_FixedWidth : position.width;
    const float height = m_FixedHeight != 0 ? m_FixedHeight : position.height;
    const float x0 = GUIStyleRound(position.x), y0 = GUIStyleRound(position.y);
    const float x1 = GUIStyleRound(position.x + width), y1 = GUIStyleRound(position.y + height);
    // Rounds the edges, not the size, so neighbours sharing an edge meet without a gap. x = 0.4
    // with width 10.2 spans 0 to 11, and a control starting at 10.6 also starts at 11.
    const Rectf r(x0, y0, x1 - x0, y1 - y0);
    const Rectf visible = state.m_Clip.GetVisibleRect();
    // Controls wholly above or below the visible area cost nothing; there is no horizontal culling.
    if (y1 < visible.y || y0 > visible.y + visible.height) return;

    const Morva::GUIStyleState& s =
        SelectState(state, isHover && state.m_Global->hoverAllowed, isActive, on, hasKeyboardFocus);
    GUIDrawSink& sink = GetGUIDrawSink();
    const bool disabled = state.m_Enabled == 0;

    SetStyleClip(visible);
    if (Morva::Texture* background = ResolveGUITexture(s.background)) {
        ColorRGBAf color = state.m_Color * state.m_BackgroundColor;
        if (disabled) color.a *= 0.5f;
        // Drawn under the visible clip, before any content clip is set, because the overflow
        // reaches outside the control's rectangle.
        sink.DrawTexture(m_Overflow.Add(r), background, m_Border.left, m_Border.right, m_Border.top, m_Border.bottom,
                         color);
    }

    ColorRGBAf base = state.m_Color * state.m_ContentColor;
    // Taken from base before the disabled fade, so that text alpha is halved once; computed after
    // it, the alpha would fall to a quarter.
    ColorRGBAf textColor = s.textColor * base;
    if (disabled) {
        base.a *= 0.5f;
        textColor.a *= 0.5f;
    }
    TextMeshGenerator* generator = nullptr;
    float tw = 0, th = 0;
    if (m_ImagePosition != kImageOnly && content.text.GetCount() > 0) {
        generator = GetGenerator(r, content, textColor);
        if (generator != nullptr) {
            tw = generator->GetRect().width;
            th = generator->GetRect().height;
        }
    }
    Morva::Texture* image = m_ImagePosition != kTextOnly ? ResolveGUITexture(content.image) : nullptr;
    const float iw = image ? float(image->GetDataWidth()) : 0, ih = image ? float(image->GetDataHeight()) : 0;
    const Rectf c = m_Padding.Remove(r);
    const GUIContentRects rects = CalcContentRects(c, m_ImagePosition, m_Alignment, m_ContentOffset, iw, ih, tw, th);

    bool clipped = false;
    // The narrower clip is set only when content overflows: text 100 wide in a content area 80
    // wide is cut, text 60 wide keeps the visible clip.
    if (m_TextClipping != 0 && (rects.width > c.width || rects.height > c.height)) {
        Rectf clip = c;
        clip.x += m_ContentOffset.x + m_ClipOffset.x;
        clip.y += m_ContentOffset.y + m_ClipOffset.y;
        clip = IntersectGUIRects(clip, visible);
        // Returning here is fine for later drawing, as the clip is still the visible rectangle set
        // above.
        if (clip.width <= 0 || clip.height <= 0) return;
        SetStyleClip(clip);
        clipped = true;
    } else {
        SetStyleClip(visible);
    }
    if (rects.text.width != 0 && generator != nullptr) sink.DrawText(rects.text, *generator, GetFont(), textColor);
    // A nonzero width implies a resolved image, because a missing one enters the layout with width
    // 0.
    if (rects.image.width != 0) sink.DrawTexture(rects.image, image, 0, 0, 0, 0, base);
    if (clipped) SetStyleClip(visible);
}

void Morva::GUIStyle::DrawWithControlID(GUIState& state, const Rectf& position, const Morva::GUIContent& content,
                                        int controlID, bool on) const {
    const InputEvent& event = state.GetEvent();
    const bool over = position.Contains(event.mousePosition.x, event.mousePosition.y);
    const int hot = state.m_Global->hotControl;
    bool isHover = false;
    if (over && state.m_Clip.IsMouseInside()) {
        // While another control is held, this one shows no hover; the mouse still counts as used.
        isHover = hot == controlID || hot == 0;
        state.m_MouseUsed = 1;
    }
    const bool enabled = state.m_Enabled != 0;
    const bool isActive = hot == controlID && enabled && over;
    const bool focus = state.m_KeyboardControl == controlID && enabled && state.m_KeyboardFocusAllowed != 0;
    Draw(state, position, content, isHover, isActive, on, focus);
}

// Adds up the unscaled image and the text, then the padding. A fixed side replaces the sum and
// gets no padding, as it already covers the whole control.
Vector2f Morva::GUIStyle::CalcSize(const Morva::GUIContent& content) const {
    if (m_FixedWidth != 0 && m_FixedHeight != 0) return Vector2f(m_FixedWidth, m_FixedHeight);
    float tw = 0, th = 0;
    const bool hasText = content.text.GetCount() > 0;
    if (hasText && m_ImagePosition != kImageOnly)
        if (TextMeshGenerator* g = GetGenerator(Rectf(0, 0, 0, 0), content, MeasuringColor())) {
            tw = g->GetRect().width;
            th = g->GetRect().height;
        }
    Morva::Texture* image = ResolveGUITexture(content.image);
    float iw = 0, ih = 0;
    if (image != nullptr && m_ImagePosition != kTextOnly) {
        iw = float(image->GetDataWidth());
        ih = float(image->GetDataHeight());
    }
    float w = 0, h = 0;
    switch (m_ImagePosition) {
        case kImageLeft:
            w = tw + iw;
            h = std::max(th, ih);
            break;
        case kImageAbove:
            w = std::max(tw, iw);
            h = th + ih;
            break;
        case kImageOnly:
            w = iw;
            h = ih;
            break;
        case kTextOnly:
            w = tw;
            h = th;
            break;
        default:
            break;
    }
    // Empty content still gets one line of height, so an empty text control doesn't collapse to
    // its padding.
    if (m_ImagePosition != kImageOnly && !hasText && image == nullptr) h = GetLineHeight();
    return Vector2f(m_FixedWidth != 0 ? m_FixedWidth : w + float(m_Padding.left) + float(m_Padding.right),
                    m_FixedHeight != 0 ? m_FixedHeight : h + float(m_Padding.top) + float(m_Padding.bottom));
}

float Morva::GUIStyle::CalcHeight(const Morva::GUIContent& content, float width) const {
    if (m_FixedHeight != 0) return m_FixedHeight;
    float text = 0;
    // The height of 1000 matters only for fitting a left image when wrapping; it is large so that
    // the width normally decides the scale. A null generator leaves the text height at 0.
    if (TextMeshGenerator* g = GetGenerator(Rectf(0, 0, width, 1000), content, MeasuringColor()))
        text = g->GetRect().height;
    Morva::Texture* image = ResolveGUITexture(content.image);
    const float ih = image ? float(image->GetDataHeight()) : 0;
    float h = 0;
    switch (m_ImagePosition) {
        case kImageLeft:
            h = std::max(ih, text);
            break;
        case kImageAbove:
            h = ih + text;
            break;
        case kImageOnly:
            h = ih;
            break;
        case kTextOnly:
            h = text;
            break;
        default:
            break;
    }
    return h + float(m_Padding.top) + float(m_Padding.bottom);
}

// Gives layout a range to choose from. Wrapping text may shrink to 32: text 200 wide gives 32 to
// 200, text 20 wide gives 20 to 20. Without wrapping both ends are equal. Padding is added to
// both, but not to a fixed width.
void Morva::GUIStyle::CalcMinMaxWidth(const Morva::GUIContent& content, float* minWidth, float* maxWidth) const {
    if (m_FixedWidth != 0) {
        *minWidth = *maxWidth = m_FixedWidth;
        return;
    }
    // Size and style overrides only count when the style names a font of its own.
    const bool ownFont = m_Font != 0 && PPtr<Morva::Font>(m_Font).Get() != nullptr;
    TextMeshGenerator* g =
        GetTextMeshGenerator(content.text, GetFont(), m_Alignment, 3, m_RichText, true, ColorRGBA32(255, 255, 255, 255),
                             ownFont ? m_FontSize : 0, 0.0f, 16.0f, 1.0f, ownFont ? m_FontStyle : 0);
    float mx = g ? g->GetRect().width : 0;
    float mn = m_WordWrap ? std::min(mx, 32.0f) : mx;
    if (Morva::Texture* image = ResolveGUITexture(content.image)) {
        const float iw = float(image->GetDataWidth());
        switch (m_ImagePosition) {
            case kImageOnly:
                // A resolved image replaces the text width measured above.
                mn = mx = iw;
                break;
            case kImageAbove:
                mn = std::max(mn, iw);
                mx = std::max(mx, iw);
                break;
            case kImageLeft:
                mn += iw;
                mx += iw;
                break;
            default:
                break;
        }
    }
    const float pad = float(m_Padding.left) + float(m_Padding.right);
    *minWidth = mn + pad;
    *maxWidth = mx + pad;
}

float Morva::GUIStyle::GetLineHeight() const {
    Morva::Font* font = GetFont();
    return font != nullptr ? font->LineSpacingForSize(m_FontSize) : 0.0f;
}

Vector2f Morva::GUIStyle::GetCursorPixelPosition(const Rectf& position, const Morva::GUIContent& content,
                                                 int cursorIndex) const {
    // Uses the same padded rectangle and wrapping as drawing, so the caret index maps to the same
    // line breaks. Styles that yield no generator report the origin.
    TextMeshGenerator* g = GetGenerator(position, content, MeasuringColor());
    if (g == nullptr) return Vector2f(0, 0);
    return g->GetCursorPosition(m_Padding.Remove(position), cursorIndex) + m_ContentOffset + m_ClipOffset;
}

namespace {
bool GUIMouseInside(const Rectf& r, const InputEvent& e) { return r.Contains(e.mousePosition.x, e.mousePosition.y); }

// The shared input handling of the button and the toggle; true when clicked or Space was pressed.
bool HandleGUIClickControl(GUIState& state, const Rectf& r, int id, bool* repaint) {
    InputEvent& e = state.GetEvent();
    GUIGlobalControlState& global = *state.m_Global;
    *repaint = false;
    switch (state.GetEventTypeForControl(e, id)) {
        case InputEvent::kMouseDown:
            if (GUIMouseInside(r, e)) {
                // Claiming the hot control ties the coming release to this id, wherever the mouse
                // goes meanwhile.
                global.hotControl = id;
                e.type = InputEvent::kUsed;
            }
            break;
        case InputEvent::kMouseUp:
            if (global.hotControl == id) {
                // Released even if the mouse is outside, or the control would stay hot. Only a
                // release inside counts as a click, so dragging off cancels it.
                global.hotControl = 0;
                e.type = InputEvent::kUsed;
                if (GUIMouseInside(r, e)) {
                    state.m_Changed = 1;
                    return true;
                }
            }
            break;
        case InputEvent::kMouseDrag:
            if (global.hotControl == id) e.type = InputEvent::kUsed;
            break;
        case InputEvent::kKeyDown:
            if (e.character == 32 && state.m_KeyboardControl == id) {
                e.type = InputEvent::kUsed;
                state.m_Changed = 1;
                return true;
            }
            break;
        case InputEvent::kRepaint:
            *repaint = true;
            break;
        default:
            break;
    }
    return false;
}
}  // namespace

bool DoButton(GUIState& state, const Rectf& r, const Morva::GUIContent& content, const Morva::GUIStyle& style) {
    // The id is requested for all events, not just repaint, since the one stored on mouse down has
    // to match on mouse up.
    const int id = state.GetControlID(kGUIButtonHint, kGUIFocusNative, r);
    bool repaint = false;
    const bool clicked = HandleGUIClickControl(state, r, id, &repaint);
    if (repaint) style.DrawWithControlID(state, r, content, id, false);
    return clicked;
}

bool DoToggle(GUIState& state, const Rectf& r, bool value, const Morva::GUIContent& content,
              const Morva::GUIStyle& style, int id) {
    bool repaint = false;
    const bool clicked = HandleGUIClickControl(state, r, id, &repaint);
    if (repaint) style.DrawWithControlID(state, r, content, id, value);
    // The toggle keeps no value itself: the caller must store the result and pass it in next time.
    return clicked ? !value : value;
}

void DoLabel(GUIState& state, const Rectf& r, const Morva::GUIContent& content, const Morva::GUIStyle& style) {
    // A label takes no control id and passes no flags, so it can't become hot or focused and draws
    // in the normal state.
    if (state.GetEvent().type == InputEvent::kRepaint) style.Draw(state, r, content, false, false, false, false);
}
