#pragma once
// How an immediate-mode control looks: a background and text colour per visual state, border,
// margin, padding and overflow offsets, font and text settings, and how image and text share the
// control's rectangle. The record chooses the state to draw, draws background and content inside the
// current clip, clips overflowing content and measures content for layout; the native label, button
// and toggle are built on it. References (font, textures) are instance IDs: a style never keeps an
// asset alive, and one that no longer resolves counts as none. Main thread only.

#include <cstdint>
#include <string>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2f.h"

namespace Morva {
class Font;
}
class GUIState;
namespace Morva {
class Texture;
}
class TextMeshGenerator;
namespace Morva {
struct GUIContent;
}

namespace Morva {
struct GUIStyleState {
    int32_t background = 0;  // instance ID of a Texture2D, 0 none
    ColorRGBAf textColor = ColorRGBAf(0, 0, 0, 1);
};
}  // namespace Morva

namespace Morva {
struct RectOffset {
    int32_t left = 0, right = 0, top = 0, bottom = 0;
    int32_t GetHorizontal() const { return left + right; }
    int32_t GetVertical() const { return top + bottom; }
    // Grown by the offsets (left edge first, then right; top, then bottom).
    Rectf Add(const Rectf& r) const;
    Rectf Remove(const Rectf& r) const;
};
}  // namespace Morva

enum GUIImagePosition : int32_t { kImageLeft = 0, kImageAbove = 1, kImageOnly = 2, kTextOnly = 3 };

namespace Morva {
class GUIStyle {
  public:
    enum { kStateCount = 8, kOffsetCount = 4 };
    GUIStyle() = default;
    GUIStyle(const GUIStyle&) = default;
    GUIStyle& operator=(const GUIStyle&) = default;

    // Index 0-7 (normal, hover, active, focused, on-normal, on-hover, on-active, on-focused); null
    // outside that range.
    GUIStyleState* GetState(int index) { return index >= 0 && index < kStateCount ? &m_States[index] : nullptr; }
    // Index 0-3 (border, margin, padding, overflow); null outside.
    RectOffset* GetOffset(int index);

    const GUIStyleState& SelectState(const GUIState& state, bool isHover, bool isActive, bool on,
                                     bool hasKeyboardFocus) const;
    void Draw(GUIState& state, const Rectf& position, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    void DrawWithControlID(GUIState& state, const Rectf& position, const GUIContent& content, int controlID,
                           bool on) const;

    Vector2f CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIContent& content, float* minWidth, float* maxWidth) const;
    float GetLineHeight() const;
    Vector2f GetCursorPixelPosition(const Rectf& position, const GUIContent& content, int cursorIndex) const;
    // m_Font when it resolves, else the default font chain.
    Font* GetFont() const;

    // The default font of styles without one; 0 selects the built-in "Arial.ttf".
    static void SetDefaultFont(Font* font);

    std::string m_Name;
    GUIStyleState m_States[kStateCount];
    RectOffset m_Border, m_Margin, m_Padding, m_Overflow;
    int32_t m_Font = 0;
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = 0;
    int32_t m_ImagePosition = kImageLeft;
    Vector2f m_ContentOffset = Vector2f(0, 0);
    Vector2f m_ClipOffset = Vector2f(0, 0);  // not serialized, not reachable from scripts
    float m_FixedWidth = 0;
    float m_FixedHeight = 0;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

  private:
    TextMeshGenerator* GetGenerator(const Rectf& rect, const GUIContent& content, const ColorRGBAf& color) const;
    ColorRGBAf MeasuringColor() const;
};
}  // namespace Morva

// Image and text placement inside the content rectangle c.
struct GUIContentRects {
    Rectf image;  // width 0 when unset
    Rectf text;
    float width = 0, height = 0;  // the total content size
};
GUIContentRects CalcContentRects(const Rectf& c, int imagePosition, int alignment, Vector2f contentOffset,
                                 float imageWidth, float imageHeight, float textWidth, float textHeight);

// Native controls (GUI.DoButton, GUI.DoToggle, GUI.DoLabel).
bool DoButton(GUIState& state, const Rectf& r, const Morva::GUIContent& content, const Morva::GUIStyle& style);
bool DoToggle(GUIState& state, const Rectf& r, bool value, const Morva::GUIContent& content,
              const Morva::GUIStyle& style, int id);
void DoLabel(GUIState& state, const Rectf& r, const Morva::GUIContent& content, const Morva::GUIStyle& style);

// The texture behind an instance ID, or null when none resolves.
Morva::Texture* ResolveGUITexture(int32_t instanceID);

// Where style drawing lands. The default sink draws backgrounds and images through the GUI texture
// drawing of the screen-space GUI elements with the GUI clip material, and texts with the GUI text
// clip material (Runtime/GUIElements/GUIClipDrawing.h); tests install their own.
struct GUIDrawSink {
    virtual ~GUIDrawSink() = default;
    // A textured rectangle with a stretch border and a colour, clipped by the clip texture.
    virtual void DrawTexture(const Rectf& rect, Morva::Texture* texture, int left, int right, int top, int bottom,
                             const ColorRGBAf& color) = 0;
    virtual void DrawText(const Rectf& rect, TextMeshGenerator& generator, Morva::Font* font,
                          const ColorRGBAf& color) = 0;
    // The clip texture matrix was set to this rectangle (local GUI space).
    virtual void SetClipRect(const Rectf& rect) { (void)rect; }
};
// Null restores the default sink.
void SetGUIDrawSink(GUIDrawSink* sink);
GUIDrawSink& GetGUIDrawSink();

// The hint of the native button's control ID.
constexpr int kGUIButtonHint = 2001146706;
