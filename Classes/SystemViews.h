#pragma once
// What the system draws over the game view on a phone: the on-screen keyboard's edit view (the field toolbar with
// its text field, Done and Cancel, or the multi-line text view with its toolbar) and the web views' pages. The
// views are the platform's records under the game view; each frame they are painted in points onto a picture of
// the screen's pixels (FreeType over the system fonts), and the picture is drawn over the game after its GUI, so
// the window and the captures show them. The picture is painted again only when what it shows changed. Main
// thread only.

#include <cstdint>
#include <string>
#include <vector>

namespace ios {
class View;
}

namespace shellviews {

// Straight-alpha RGBA pixels, top row first.
struct Picture {
    int width = 0, height = 0;
    float scale = 1;  // pixels per point
    std::vector<uint8_t> rgba;
    void Reset(int w, int h, float pixelsPerPoint);
    uint32_t Pixel(int x, int y) const;  // 0xRRGGBBAA
};

// Colours as 0xRRGGBBAA.
constexpr uint32_t kToolbarColor = 0xD1D5DBFF;
constexpr uint32_t kFieldColor = 0xFFFFFFFF;
constexpr uint32_t kFieldBorderColor = 0x9CA3AFFF;
constexpr uint32_t kTextColor = 0x000000FF;
constexpr uint32_t kPlaceholderColor = 0x9CA3AFFF;
constexpr uint32_t kCaretColor = 0x1A73E8FF;
constexpr uint32_t kCompositionColor = 0x1A73E8FF;
constexpr uint32_t kButtonTextColor = 0x0A60D0FF;

// The caret of the field being edited, in points of the screen.
struct Caret {
    bool present = false;
    float x = 0, y = 0, width = 0, height = 0;
};

// Paints every shown system view under root (root itself is the game view and is not painted) into picture;
// answers whether anything showed. A description of what was painted goes to signature (tests and the
// repaint decision compare it). With caretApart the caret is not painted but told there, so it can blink over the
// picture without the picture being painted again.
bool PaintSystemViews(ios::View& root, Picture& picture, std::string* signature = nullptr, Caret* caretApart = nullptr);

// The caret blinks as a phone's does: shown for the first half of each second after the field last changed, so it
// stays steady while a person types and blinks once they stop.
constexpr double kCaretBlinkPeriod = 1.0;
bool CaretShows(double secondsSinceChange);

// One frame's decision, before drawing: what the system views show at the time now (seconds), whether the picture
// had to be painted again (what the views show changed), and whether the caret shows this frame.
struct SystemViewsFrame {
    bool any = false;
    bool repainted = false;
    bool caretShown = false;
    Caret caret;
};
SystemViewsFrame PrepareSystemViews(ios::View& root, int width, int height, float pixelsPerPoint, double now);
const Picture& PreparedPicture();

// The texts painted, in order (tests): each text run with the point rectangle it was painted in.
struct PaintedText {
    std::string text;
    float x = 0, y = 0, width = 0, height = 0;
};
const std::vector<PaintedText>& LastPaintedTexts();

// The frame's step (after the GUI): the game view's system views over the picture on the screen.
void DrawSystemViews();
// Draws, into a small off-screen target, a quad with each kind of texture the views are drawn with (the screen's
// picture and the caret's), once until the drawing is released: the GL driver builds a program's code for each new
// pairing of a shader with a kind of texture at its first draw (16-20 ms each on a software rasterizer), which fell
// in the frame a text field or a web page first showed. True when it drew them now; a device without render textures
// draws nothing. Nothing on screen changes and the active target stays as it was.
bool DrawSystemViewsOffScreen();
// Puts DrawSystemViews into the player's frame and the screen capture, and DrawSystemViewsOffScreen into a level's
// load, where the first level draws them.
void InstallSystemViewDrawing();
// Forgets the picture and its texture (the graphics go away, tests).
void ReleaseSystemViewDrawing();

// The font faces text is painted with: the system font folders' faces, one that has Japanese first. Reloaded when
// the folders change.
bool SystemViewFontsAvailable();

}  // namespace shellviews
