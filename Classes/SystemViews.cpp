/*
 * Paints the shell's toolbars, text views and web pages in software and lays the picture over the
 * frame as a texture. DrawSystemViews calls PrepareSystemViews, which walks the view tree without
 * pixels to get a signature and walks it again to paint only when that signature or the size
 * changed; UploadPicture then refreshes the texture. The caret stays out of the picture and is
 * drawn as a quad of its own. Picture, signature, textures and blink start share the one Drawing
 * behind State. Layout is in points, and the picture's scale turns it into pixels.
 */
#include "Classes/SystemViews.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "Classes/MorvaAppController.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GUIElements/GUITexture.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Textures/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/Application.h"
#include "platform/ios/OnScreenKeyboard.h"
#include "platform/ios/Screen.h"
#include "platform/ios/SystemFontFolders.h"
#include "platform/ios/TextInput.h"
#include "platform/ios/Views.h"
#include "platform/ios/WebDocumentText.h"
#include "platform/ios/WebView.h"

namespace shellviews {
namespace {

// --- Pixels ---------------------------------------------------------------------------------------------------

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// Rectangles that do not meet give an inverted result, which Empty reports as empty and over which
// the pixel loops run zero times.
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    return PixelRect{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// A rectangle in points, clipped to the picture.
PixelRect ToPixels(const Picture& p, float x, float y, float w, float h) {
    // Both edges are rounded, not origin and size, so areas that touch in points also touch in
    // pixels. At scale 1.5, x = 1 with w = 1 covers pixels 2 to 3, and its neighbour x = 2 starts
    // at 3.
    PixelRect r{int(std::lround(x * p.scale)), int(std::lround(y * p.scale)), int(std::lround((x + w) * p.scale)),
                int(std::lround((y + h) * p.scale))};
    return Intersect(r, PixelRect{0, 0, p.width, p.height});
}

// Straight alpha over straight alpha; coverage 0-255 scales the colour's own alpha.
void Blend(Picture& p, int x, int y, uint32_t color, int coverage) {
    // Colours are packed as RRGGBBAA, so the low byte is alpha. There is no bounds check: callers
    // must pass a pixel inside the picture.
    const int a = int(color & 0xFF) * coverage / 255;
    if (a <= 0) return;
    uint8_t* d = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
    const int sr = int(color >> 24), sg = int((color >> 16) & 0xFF), sb = int((color >> 8) & 0xFF);
    const int da = d[3];
    // Alpha 128 over an opaque pixel gives 128 + 127 = 255, and a channel of 200 over 100 becomes
    // (200 * 128 + 100 * 127) / 255 = 150. Over an empty pixel the result is the new colour with
    // its own alpha.
    const int outA = a + da * (255 - a) / 255;
    if (outA <= 0) return;
    auto mix = [&](int s, int dc) { return uint8_t((s * a + dc * da * (255 - a) / 255) / outA); };
    d[0] = mix(sr, d[0]);
    d[1] = mix(sg, d[1]);
    d[2] = mix(sb, d[2]);
    d[3] = uint8_t(outA);
}

// The area must already lie within the picture, which ToPixels ensures; Blend would otherwise
// write outside the buffer.
void Fill(Picture& p, const PixelRect& area, uint32_t color) {
    for (int y = area.y0; y < area.y1; ++y)
        for (int x = area.x0; x < area.x1; ++x) Blend(p, x, y, color, 255);
}

void FillPoints(Picture& p, float x, float y, float w, float h, uint32_t color, const PixelRect& clip) {
    Fill(p, Intersect(ToPixels(p, x, y, w, h), clip), color);
}

// A rounded rectangle with a one-pixel border.
void FillRoundedPoints(Picture& p, float x, float y, float w, float h, float radius, uint32_t fill, uint32_t border,
                       const PixelRect& clip) {
    const PixelRect r = ToPixels(p, x, y, w, h);
    // Corners and border are judged against r, while the loops run over the clipped area. A box
    // cut by the clip therefore gets no new corners or border at the cut.
    const PixelRect area = Intersect(r, clip);
    const float rad = radius * p.scale;
    for (int py = area.y0; py < area.y1; ++py) {
        for (int px = area.x0; px < area.x1; ++px) {
            // Distance outside the rounded corner's circle, for the pixels in a corner square.
            const float cx = std::clamp(float(px) + 0.5f, float(r.x0) + rad, float(r.x1) - rad);
            const float cy = std::clamp(float(py) + 0.5f, float(r.y0) + rad, float(r.y1) - rad);
            // For a pixel outside the corner squares the clamp returns its own centre, so the
            // distance is 0 and it counts as inside. In a corner it is the distance to that
            // corner's circle centre.
            const float d = std::hypot(float(px) + 0.5f - cx, float(py) + 0.5f - cy);
            if (d > rad + 0.5f) continue;
            // The border is the half pixel on each side of the arc plus the outermost row and
            // column on the straight sides.
            const bool edge = d > rad - 0.5f || px == r.x0 || px == r.x1 - 1 || py == r.y0 || py == r.y1 - 1;
            Blend(p, px, py, edge ? border : fill, 255);
        }
    }
}

// --- Fonts ----------------------------------------------------------------------------------------------------

struct FontFaces {
    FT_Library library = nullptr;
    std::vector<FT_Face> faces;  // the one with Japanese first
    std::vector<std::string> folders;
    bool loaded = false;

    ~FontFaces() { Close(); }
    void Close() {
        // Faces must be released before the library that made them.
        for (FT_Face face : faces) FT_Done_Face(face);
        faces.clear();
        if (library != nullptr) FT_Done_FreeType(library);
        library = nullptr;
        loaded = false;
    }
    void Load() {
        const std::vector<std::string>& now = ios::GetSystemFontFolders();
        // The scan runs again only when the list of folders differs from the one last used, so
        // calling this for each line of text is cheap.
        if (loaded && now == folders) return;
        Close();
        folders = now;
        // Set before anything can fail: if FreeType does not start, it is not tried again until
        // the folders change.
        loaded = true;
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            return;
        }
        std::vector<std::string> files;
        for (const std::string& folder : folders) {
            std::error_code error;
            // A folder that cannot be opened sets the error code and yields no entries, so the
            // remaining folders are still read.
            for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
                std::string extension = entry.path().extension().string();
                for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
                if (extension == ".ttf" || extension == ".otf" || extension == ".ttc") files.push_back(entry.path());
            }
        }
        // Directory order is unspecified. Sorting makes the choice of face the same on each run,
        // since FaceFor takes the first face that fits.
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            FT_Face face = nullptr;
            if (FT_New_Face(library, file.c_str(), 0, &face) != 0 || face == nullptr) continue;
            // Bitmap-only faces are dropped, because TextLine asks for arbitrary pixel sizes.
            if (!FT_IS_SCALABLE(face)) {
                FT_Done_Face(face);
                continue;
            }
            faces.push_back(face);
        }
        // The face that has kana draws Latin too, so mixed names keep one look.
        std::stable_partition(faces.begin(), faces.end(),
                              [](FT_Face face) { return FT_Get_Char_Index(face, 0x3042) != 0; });
    }
    // The face for a character and its glyph index; null when no face has it.
    FT_Face FaceFor(uint32_t code, FT_UInt& index) {
        // Faces are tried in order, and glyph index 0 is FreeType's answer for a character the
        // face lacks.
        for (FT_Face face : faces) {
            index = FT_Get_Char_Index(face, code);
            if (index != 0) return face;
        }
        // With no match, the first face is returned with index 0, which draws its missing-glyph
        // shape. Null comes back only when there are no faces at all, and TextLine tests for that.
        index = 0;
        return faces.empty() ? nullptr : faces.front();
    }
};

FontFaces& Fonts() {
    static FontFaces* fonts = new FontFaces();  // lives with the process: FreeType's faces outlive the frames
    return *fonts;
}

// Decodes one UTF-8 character and moves i past it. Bad input yields U+FFFD and advances a single
// byte, so a caller's loop always ends and picks up at the next valid character. i must be less
// than the string's size.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The number of continuation bytes from the lead byte: 0xE3 has the top bits 1110, so 2
    // follow. A stray continuation byte matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // Also catches a sequence cut off by the end of the string, before its missing bytes would be
    // read.
    if (extra < 0 || i + size_t(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    uint32_t code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char n = static_cast<unsigned char>(s[i + size_t(k)]);
        if ((n & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E3 81 82 starts as 0x3, becomes 0xC1 and then
        // 0x3042.
        code = (code << 6) | (n & 0x3F);
    }
    i += size_t(extra) + 1;
    return code;
}

// One line of text from (x, top) in points; answers its width in points. Without a picture it only measures.
float TextLine(Picture* p, const std::string& text, float x, float top, float size, uint32_t color,
               const PixelRect& clip) {
    FontFaces& fonts = Fonts();
    fonts.Load();
    // Measuring works at one pixel per point, so its answer does not depend on any picture.
    const float scale = p != nullptr ? p->scale : 1.0f;
    const FT_UInt pixels = FT_UInt(std::max(1.0f, std::round(size * scale)));
    float pen = x * scale;
    // The top of the line is turned into a baseline 0.86 of the size lower, because glyph bitmaps
    // are placed relative to the baseline.
    const float baseline = top * scale + float(pixels) * 0.86f;
    for (size_t i = 0; i < text.size();) {
        const uint32_t code = NextCodePoint(text, i);
        FT_UInt index = 0;
        FT_Face face = fonts.FaceFor(code, index);
        if (face == nullptr) {
            pen += float(pixels) * 0.5f;  // no font at all: the space a glyph would take
            continue;
        }
        // Set for each character, since neighbouring characters may come from different faces.
        FT_Set_Pixel_Sizes(face, 0, pixels);
        // A measuring call loads the glyph without rendering it; the advance is all it needs. A
        // glyph that fails to load takes no room.
        if (FT_Load_Glyph(face, index, p != nullptr ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) continue;
        const FT_GlyphSlot slot = face->glyph;
        // Only 8-bit grey bitmaps can be read as one coverage byte per pixel. Others are not drawn
        // but still advance the pen.
        if (p != nullptr && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            const int gx = int(std::lround(pen)) + slot->bitmap_left;
            const int gy = int(std::lround(baseline)) - slot->bitmap_top;
            for (unsigned row = 0; row < slot->bitmap.rows; ++row) {
                const int y = gy + int(row);
                // The clip is tested per row and per pixel because Blend does not test. Callers
                // pass clips that are already inside the picture.
                if (y < clip.y0 || y >= clip.y1) continue;
                const unsigned char* src = slot->bitmap.buffer + ptrdiff_t(row) * slot->bitmap.pitch;
                for (unsigned column = 0; column < slot->bitmap.width; ++column) {
                    const int px = gx + int(column);
                    if (px < clip.x0 || px >= clip.x1 || src[column] == 0) continue;
                    Blend(*p, px, y, color, src[column]);
                }
            }
        }
        // FreeType gives advances in 1/64 pixel: 640 moves the pen by 10 pixels.
        pen += float(slot->advance.x) / 64.0f;
    }
    // Back to points and relative to the start, so an empty string has width 0.
    return pen / scale - x;
}

float MeasureText(const std::string& text, float size) { return TextLine(nullptr, text, 0, 0, size, 0, PixelRect{}); }

// --- What is painted ----------------------------------------------------------------------------------------

std::vector<PaintedText>& Painted() {
    static auto* texts = new std::vector<PaintedText>();
    return *texts;
}

void PaintText(Picture& p, const std::string& text, float x, float top, float size, uint32_t color,
               const PixelRect& clip) {
    // With nothing visible the text is neither drawn nor recorded in the list that
    // LastPaintedTexts returns.
    if (clip.Empty()) return;
    const float width = TextLine(&p, text, x, top, size, color, clip);
    Painted().push_back(PaintedText{text, x, top, width, size});
}

// Adds up frame origins from the view to the root. The root's own origin is left out, so the
// result is in the root's coordinates.
ios::Point OriginIn(const ios::View& root, const ios::View& view) {
    ios::Point at{0, 0};
    for (const ios::View* v = &view; v != nullptr && v != &root; v = v->Superview()) {
        at.x += v->Frame().origin.x;
        at.y += v->Frame().origin.y;
    }
    return at;
}

std::string Masked(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        // Only the advance of i is wanted here, so a character of several bytes still gives one
        // bullet.
        NextCodePoint(text, i);
        out += "\xE2\x97\x8F";  // a bullet per character
    }
    return out;
}

constexpr float kFieldFontSize = 20;
constexpr float kTextViewFontSize = 18;
constexpr float kButtonFontSize = 14;
constexpr const char* kDoneTitle = "完了";
constexpr const char* kCancelTitle = "キャンセル";

// The text of an input with its composition underlined and the caret after it, scrolled so the caret shows.
void PaintInputText(Picture& p, const ios::TextInputView& input, const std::string& placeholder, float x, float top,
                    float width, float size, const PixelRect& clip, std::string& signature, Caret* caretApart) {
    const bool editing = input.IsFirstResponder();
    const bool secure = input.Traits().secureTextEntry;
    const std::string& text = input.Text();
    // The composition is taken as the last bytes of the text. The limit keeps the subtraction
    // below from wrapping when the marked count exceeds the text's length.
    const size_t marked = std::min(input.MarkedBytes(), text.size());
    const std::string committed = text.substr(0, text.size() - marked);
    const std::string composing = text.substr(text.size() - marked);
    // What is added here decides when the picture is repainted. Anything that changes the look of
    // the field must be part of it, or the old picture stays on screen.
    signature +=
        "|" + std::to_string(editing) + std::to_string(secure) + "|" + committed + "|" + composing + "|" + placeholder;
    if (p.width == 0) return;  // only described
    // Four points above and below the text leave room for descenders, the composition's underline
    // and the caret, and the sides cut off scrolled text.
    const PixelRect inside = Intersect(clip, ToPixels(p, x, top - 4, width, size + 8));
    if (text.empty()) {
        if (!placeholder.empty()) PaintText(p, placeholder, x, top, size, kPlaceholderColor, inside);
    }
    const std::string shownCommitted = secure ? Masked(committed) : committed;
    const std::string shownComposing = secure ? Masked(composing) : composing;
    const float committedWidth = MeasureText(shownCommitted, size);
    const float composingWidth = MeasureText(shownComposing, size);
    const float caretRoom = 3;
    // Text that fits is not moved. With 230 points of text in a width of 180 the shift is 230 + 3
    // - 180 = 53, so the text ends at 177 and 3 points remain for the caret.
    const float shift = std::max(0.0f, committedWidth + composingWidth + caretRoom - width);
    float pen = x - shift;
    if (!shownCommitted.empty()) PaintText(p, shownCommitted, pen, top, size, kTextColor, inside);
    pen += committedWidth;
    if (!shownComposing.empty()) {
        PaintText(p, shownComposing, pen, top, size, kTextColor, inside);
        FillPoints(p, pen, top + size + 1, composingWidth, 2, kCompositionColor, inside);
        pen += composingWidth;
    }
    // Only the input that is being edited has a caret.
    if (!editing) return;
    if (caretApart != nullptr) {
        // Clipped to the field as painting would clip it.
        const float x0 = std::max(pen + 0.5f, float(inside.x0) / p.scale);
        const float x1 = std::min(pen + 2.5f, float(inside.x1) / p.scale);
        const float y0 = std::max(top - 1, float(inside.y0) / p.scale);
        const float y1 = std::min(top + size + 2, float(inside.y1) / p.scale);
        // Stored in points and only if something is left after clipping; the default Caret means
        // none.
        if (x1 > x0 && y1 > y0) *caretApart = Caret{true, x0, y0, x1 - x0, y1 - y0};
        return;
    }
    // Without a place to report the caret it becomes part of the picture, with the same position
    // and size as the one reported above.
    FillPoints(p, pen + 0.5f, top - 1, 2, size + 3, kCaretColor, inside);
}

void PaintButtons(Picture& p, float right, float top, float height, const PixelRect& clip) {
    if (clip.Empty()) return;
    // Done and Cancel each centred in its half of the buttons' width, where a finger on them ends the edit.
    const float half = ios::kKeyboardButtonsWidth / 2;
    // Centres the title vertically by its font size.
    const float textTop = top + (height - kButtonFontSize) * 0.5f;
    const float doneWidth = MeasureText(kDoneTitle, kButtonFontSize);
    const float cancelWidth = MeasureText(kCancelTitle, kButtonFontSize);
    PaintText(p, kDoneTitle, right - 2 * half + (half - doneWidth) * 0.5f, textTop, kButtonFontSize, kButtonTextColor,
              clip);
    // Kept off the screen's edge when the title is about as wide as its half.
    const float cancelX = std::min(right - half + (half - cancelWidth) * 0.5f, right - 6 - cancelWidth);
    // With a half of 80 and a title of 76, centring would start at right - 78; the limit moves it
    // to right - 82, so the title ends 6 points from the edge.
    PaintText(p, kCancelTitle, cancelX, textTop, kButtonFontSize, kButtonTextColor, clip);
}

// The bar's frame and each visible field go into the signature, including in the walk without
// pixels, where the clip is empty and the fills do nothing.
void PaintToolbar(Picture& p, const ios::View& root, ios::Toolbar& bar, std::string& signature, Caret* caret) {
    const ios::Point at = OriginIn(root, bar);
    const ios::Size size = bar.Frame().size;
    signature += "toolbar" + std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(size.width) +
                 "," + std::to_string(size.height);
    const PixelRect clip = ToPixels(p, at.x, at.y, size.width, size.height);
    Fill(p, clip, kToolbarColor);
    FillPoints(p, at.x, at.y, size.width, 1, kFieldBorderColor, clip);
    for (const ios::BarButtonItem& item : bar.Items()) {
        // Only text fields are painted from the items. The cast also turns an item without a
        // custom view into null.
        auto* field = dynamic_cast<ios::TextField*>(item.customView);
        if (field == nullptr || field->IsHidden()) continue;
        // A field without a height gets 30 points. Its own vertical origin is not used; it is
        // centred in the bar instead.
        const float fieldH = field->Frame().size.height > 0 ? field->Frame().size.height : 30;
        // The field keeps a margin from the buttons beside it.
        const float fieldW = std::max(0.0f, field->Frame().size.width - 8);
        const float fx = at.x + std::max(8.0f, field->Frame().origin.x);
        const float fy = at.y + (size.height - fieldH) * 0.5f;
        FillRoundedPoints(p, fx, fy, fieldW, fieldH, 6, kFieldColor, kFieldBorderColor, clip);
        // The font shrinks in a low field: 30 points of height keep the full 20, while 24 leave
        // 18.
        const float textSize = std::min(kFieldFontSize, fieldH - 6);
        PaintInputText(p, *field, field->Placeholder(), fx + 7, fy + (fieldH - textSize) * 0.5f, fieldW - 14, textSize,
                       clip, signature, caret);
    }
    PaintButtons(p, at.x + size.width, at.y, size.height, clip);
}

void PaintTextView(Picture& p, const ios::View& root, ios::TextView& view, std::string& signature, Caret* caret) {
    const ios::Point at = OriginIn(root, view);
    const ios::Size size = view.Frame().size;
    signature += "textview" + std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(size.width) +
                 "," + std::to_string(size.height);
    const PixelRect clip = ToPixels(p, at.x, at.y, size.width, size.height);
    Fill(p, clip, kToolbarColor);
    const float buttons = ios::kKeyboardButtonsWidth;
    // The box begins 8 points from the left and stops 8 short of the buttons. A view narrower than
    // that gets a width of 0 instead of a negative one.
    FillRoundedPoints(p, at.x + 8, at.y + 6, std::max(0.0f, size.width - buttons - 16), size.height - 12, 6,
                      kFieldColor, kFieldBorderColor, clip);
    // The text lies 7 points inside the box on both sides, hence 15 = 8 + 7 and 30 = 16 + 14.
    // These offsets must change together with the box above.
    PaintInputText(p, view, std::string(), at.x + 15, at.y + 12, std::max(0.0f, size.width - buttons - 30),
                   kTextViewFontSize, clip, signature, caret);
    // The buttons sit in the top 48 points, however tall the text view is.
    PaintButtons(p, at.x + size.width, at.y, 48, clip);
}

// --- Web pages ----------------------------------------------------------------------------------------------

uint32_t Opaque(uint32_t rgb) { return (rgb << 8) | 0xFF; }

// A line of a block's text: its bytes [begin, end).
struct LineSpan {
    size_t begin = 0, end = 0;
};

// Lines of text no wider than width: broken at a space where a line has one (the space dropped), else between
// characters. Widths are summed a character at a time, so a page is laid out in one pass over its text.
std::vector<LineSpan> WrapText(const std::string& text, float size, float width) {
    std::vector<LineSpan> lines;
    size_t start = 0;
    // The comparison includes the end of the text, so an empty text gives one empty line, and so
    // does a text after its final newline. Such lines still take up height on the page.
    while (start <= text.size()) {
        const size_t newline = text.find('\n', start);
        const size_t stop = newline == std::string::npos ? text.size() : newline;
        size_t lineBegin = start;
        // widthAtSpace is the line's width up to its last space, so breaking there needs no second
        // measuring of the carried-over word.
        float lineWidth = 0, widthAtSpace = 0, spaceWidth = 0;
        size_t lastSpace = std::string::npos;
        for (size_t i = start; i < stop;) {
            const size_t from = i;
            NextCodePoint(text, i);
            // A malformed sequence must not carry the position past the newline that ends this
            // paragraph.
            i = std::min(i, stop);
            const bool space = i - from == 1 && text[from] == ' ';
            const float advance = MeasureText(text.substr(from, i - from), size);
            // The first character of a line is accepted whatever its width, so a very narrow view
            // still makes progress.
            if (from > lineBegin && lineWidth + advance > width) {
                if (!space && lastSpace != std::string::npos && lastSpace > lineBegin) {
                    lines.push_back(LineSpan{lineBegin, lastSpace});
                    lineBegin = lastSpace + 1;
                    // With a width of 5 and characters 1 wide, "ab cdef" overflows at e with a
                    // line width of 5. The line "ab" is pushed, and 5 - (2 + 1) = 2 remains for
                    // "cd", to which e is then added.
                    lineWidth -= widthAtSpace + spaceWidth;
                } else {
                    lines.push_back(LineSpan{lineBegin, from});
                    lineBegin = from;
                    lineWidth = 0;
                }
                lastSpace = std::string::npos;
                // A space that does not fit ends the line and is dropped, so the next line does
                // not start with it.
                if (space) {
                    lineBegin = i;
                    continue;
                }
            }
            if (space) {
                lastSpace = from;
                widthAtSpace = lineWidth;
                spaceWidth = advance;
            }
            lineWidth += advance;
        }
        // The rest of the paragraph, including one that never overflowed.
        lines.push_back(LineSpan{lineBegin, stop});
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    return lines;
}

// One laid-out line of a page: its runs of plain text and of links, painted and measured from the line's left.
void PaintPageLine(Picture& p, const std::string& text, const LineSpan& line,
                   const std::vector<ios::WebTextLink>& links, size_t linkShift, float x, float y, float fontSize,
                   bool inView, uint32_t color, uint32_t linkColor, const PixelRect& clip, float pageTop,
                   std::vector<ios::WebView::LinkArea>& areas) {
    // The first byte of the line not yet handled. It only moves forward, so the links must come in
    // text order.
    size_t at = line.begin;
    float pen = x;
    auto run = [&](size_t end, const ios::WebTextLink* link) {
        // Makes empty runs harmless, such as the plain text before a link that starts the line.
        if (end <= at) return;
        const std::string piece = text.substr(at, end - at);
        const float width = MeasureText(piece, fontSize);
        if (inView) {
            PaintText(p, piece, pen, y, fontSize, link != nullptr ? linkColor : color, clip);
            if (link != nullptr) FillPoints(p, pen, y + fontSize + 1, width, 1, linkColor, clip);
        }
        // Recorded for lines outside the view too, because the areas describe the whole page and
        // not the visible part.
        if (link != nullptr) {
            // A finger's reach: the whole line's height over the link's run.
            areas.push_back(ios::WebView::LinkArea{pen, y - pageTop - fontSize * 0.2f, width, fontSize * 1.45f,
                                                   link->href, link->onclick});
        }
        pen += width;
        at = end;
    };
    for (const ios::WebTextLink& link : links) {
        const size_t begin = link.begin + linkShift, end = link.end + linkShift;
        // Skips links on other lines. A link that wraps passes this test on each of its lines and
        // gets one area per line.
        if (end <= line.begin || begin >= line.end) continue;
        // For a line [0, 20) and a link [5, 9) the runs are plain [0, 5), link [5, 9) and, after
        // the loop, plain [9, 20).
        run(std::max(begin, line.begin), nullptr);
        run(std::min(end, line.end), &link);
    }
    run(line.end, nullptr);
}

void PaintWebView(Picture& p, const ios::View& root, ios::WebView& view, std::string& signature) {
    const ios::Point at = OriginIn(root, view);
    const ios::Size size = view.Frame().size;
    const std::string& document = view.Document();
    signature += "web" + std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(size.width) + "," +
                 std::to_string(size.height) + "," + std::to_string(document.size()) + "," +
                 std::to_string(std::hash<std::string>()(document)) + "," +
                 std::to_string(view.GetScrollView()->ContentOffset().y);
    // The walk without pixels stops here, so the page is parsed and laid out only for a repaint.
    // Link areas and content height are refreshed then too; the scroll offset is in the signature,
    // so scrolling causes one.
    if (document.empty() || p.width == 0) return;
    const ios::WebDocumentText page = ios::ReadWebDocumentText(document);
    const PixelRect clip = ToPixels(p, at.x, at.y, size.width, size.height);
    if (page.hasBackground) Fill(p, clip, Opaque(page.background));
    const uint32_t color = Opaque(page.textColor);
    const uint32_t linkColor = Opaque(page.linkColor);
    const float margin = 16;
    const float width = std::max(1.0f, size.width - 2 * margin);
    // The page scrolled by its scroll view's offset; laid out whole, so the scroll view learns the page's height
    // and the view where every link lies.
    ios::ScrollView* scroll = view.GetScrollView();
    // The page's top edge in root coordinates: a view at 100 scrolled by 250 has it at -150.
    const float top = at.y - scroll->ContentOffset().y;
    std::vector<ios::WebView::LinkArea> areas;
    float y = top + margin;
    for (const ios::WebTextBlock& block : page.blocks) {
        float fontSize = 16;
        std::string text = block.text;
        size_t linkShift = 0;
        if (block.kind == ios::WebTextBlock::Kind::Heading)
            fontSize = block.level <= 1 ? 26 : block.level == 2 ? 21 : 18;
        if (block.kind == ios::WebTextBlock::Kind::ListItem) {
            text = "・" + text;
            // The bullet's bytes move the text along, so link offsets move too: it takes 3 bytes
            // in UTF-8, and a link at [0, 4) becomes [3, 7).
            linkShift = text.size() - block.text.size();
        }
        for (const LineSpan& line : WrapText(text, fontSize, width)) {
            // Only the lines within the view are painted.
            const bool inView = line.end > line.begin && y + fontSize >= at.y && y <= at.y + size.height;
            PaintPageLine(p, text, line, block.links, linkShift, at.x + margin, y, fontSize, inView, color, linkColor,
                          clip, top, areas);
            // Advances for lines out of view as well; the content height below depends on it. Text
            // of 16 points takes 23.2 per line.
            y += fontSize * 1.45f;
        }
        y += block.kind == ios::WebTextBlock::Kind::Heading ? fontSize * 0.5f : fontSize * 0.6f;
    }
    // The link areas in the view's own points, from the page's top.
    for (ios::WebView::LinkArea& area : areas) area.x -= at.x;
    view.SetLinkAreas(std::move(areas));
    // Measured from the page's top, so the scroll offset cancels out, and never less than the
    // view's own height.
    scroll->SetContentSize(ios::Size{size.width, std::max(size.height, y + margin - top)});
}

// A view without width counts as hidden, and PaintTree then leaves out its whole subtree.
bool Shown(const ios::View& view) { return !view.IsHidden() && view.Frame().size.width > 0; }

// Goes through the children in order, so later siblings cover earlier ones. Toolbars, text views
// and web views paint themselves and are not entered; other views paint nothing and are only
// searched.
void PaintTree(Picture& p, const ios::View& root, ios::View& view, bool& any, std::string& signature, Caret* caret) {
    for (ios::View* child : view.Subviews()) {
        if (child == nullptr || !Shown(*child)) continue;
        if (auto* bar = dynamic_cast<ios::Toolbar*>(child)) {
            PaintToolbar(p, root, *bar, signature, caret);
            any = true;
            continue;  // its field is painted as its item
        }
        if (auto* textView = dynamic_cast<ios::TextView*>(child)) {
            PaintTextView(p, root, *textView, signature, caret);
            any = true;
            continue;
        }
        if (auto* web = dynamic_cast<ios::WebView*>(child)) {
            PaintWebView(p, root, *web, signature);
            // An empty web view is still described in the signature but does not by itself cause
            // anything to be drawn.
            any = any || !web->Document().empty();
            continue;
        }
        PaintTree(p, root, *child, any, signature, caret);
    }
}

// --- On the screen --------------------------------------------------------------------------------------------

struct Drawing {
    Picture picture;
    std::string signature;
    bool any = false;
    PPtr<Morva::Texture2D> texture;
    // The size the texture was last initialised with; UploadPicture compares it with the
    // picture's.
    int textureW = 0, textureH = 0;
    // False from a repaint until the picture has reached the texture, so a failed upload is tried
    // again on the next draw.
    bool uploaded = false;
    Caret caret;           // apart from the picture
    double changedAt = 0;  // when what the views show last changed: the caret's blink starts there
    PPtr<Morva::Texture2D> caretTexture;
    bool drawnOffScreen = false;  // the views' pairings drawn once for the driver (DrawSystemViewsOffScreen)
};
Drawing& State() {
    static auto* drawing = new Drawing();
    return *drawing;
}

Morva::Texture2D* UploadPicture(Drawing& d) {
    // The reference is resolved on each call, and a null answer leads to a new texture being made.
    Morva::Texture2D* texture = d.texture.Get();
    if (texture == nullptr || d.textureW != d.picture.width || d.textureH != d.picture.height) {
        if (texture == nullptr) {
            texture = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
            if (texture == nullptr) return nullptr;
            texture->Reset();
            texture->AwakeAfterLoad(0);
            texture->SetHideFlags(kHideAndDontSave);
            texture->SetName("System views");
            d.texture = texture;
        }
        // Storage is set up again only for a new texture or a new size. On failure the remembered
        // size stays as it was, so the next call comes back here.
        if (!texture->InitTexture(d.picture.width, d.picture.height, kTexFormatRGBA32, 0, 1)) return nullptr;
        texture->SetWrapMode(1);  // clamp
        texture->SetFilterMode(0);
        d.textureW = d.picture.width;
        d.textureH = d.picture.height;
    }
    uint8_t* data = texture->GetRawImageData();
    const size_t rowBytes = size_t(d.picture.width) * 4;
    // The buffer must hold the whole picture before the copy below writes to it.
    if (data == nullptr || texture->GetRawImageDataSize() < rowBytes * size_t(d.picture.height)) return nullptr;
    // Drawn under the GUI's pixel matrix, the texture's first row shows at the top.
    std::memcpy(data, d.picture.rgba.data(), rowBytes * size_t(d.picture.height));
    texture->UpdateImageData();
    return texture;
}

// A clamped, unfiltered texture of one colour, as the views' picture and caret are (null when it cannot be made).
Morva::Texture2D* MakeFlatTexture(const char* name, int width, int height, uint32_t color) {
    auto* texture = CreateObject<Morva::Texture2D>(MemoryLabel::Texture);
    if (texture == nullptr) return nullptr;
    texture->Reset();
    texture->AwakeAfterLoad(0);
    texture->SetHideFlags(kHideAndDontSave);
    texture->SetName(name);
    if (!texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1)) {
        // The object already exists at this point, so each failure from here on must destroy it
        // before returning null.
        DestroySingleObject(texture);
        return nullptr;
    }
    texture->SetWrapMode(1);
    texture->SetFilterMode(0);
    uint8_t* data = texture->GetRawImageData();
    const size_t pixels = size_t(width) * size_t(height);
    if (data == nullptr || texture->GetRawImageDataSize() < pixels * 4) {
        DestroySingleObject(texture);
        return nullptr;
    }
    // Unpacks the RRGGBBAA colour into bytes in the texture's RGBA order.
    for (size_t i = 0; i < pixels; ++i) {
        data[i * 4 + 0] = uint8_t(color >> 24);
        data[i * 4 + 1] = uint8_t(color >> 16);
        data[i * 4 + 2] = uint8_t(color >> 8);
        data[i * 4 + 3] = uint8_t(color);
    }
    texture->UpdateImageData();
    return texture;
}

// A texture of the caret's one colour, made once.
Morva::Texture2D* CaretTexture(Drawing& d) {
    if (Morva::Texture2D* made = d.caretTexture.Get()) return made;
    Morva::Texture2D* texture = MakeFlatTexture("System views caret", 2, 2, kCaretColor);
    // A failed attempt stores null, so a later call tries again.
    d.caretTexture = texture;
    return texture;
}

}  // namespace

void Picture::Reset(int w, int h, float pixelsPerPoint) {
    width = std::max(0, w);
    height = std::max(0, h);
    // A scale of zero or less would break the conversions between points and pixels, so it becomes
    // 1.
    scale = pixelsPerPoint > 0 ? pixelsPerPoint : 1;
    rgba.assign(size_t(width) * size_t(height) * 4, 0);
}

uint32_t Picture::Pixel(int x, int y) const {
    // Outside the picture the answer is 0, the same as for a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* d = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    return (uint32_t(d[0]) << 24) | (uint32_t(d[1]) << 16) | (uint32_t(d[2]) << 8) | uint32_t(d[3]);
}

bool PaintSystemViews(ios::View& root, Picture& picture, std::string* signature, Caret* caretApart) {
    const bool painting = picture.width > 0 && picture.height > 0;
    // Cleared only when painting, so a walk that merely describes the views keeps the texts of the
    // last real picture.
    if (painting) Painted().clear();
    if (caretApart != nullptr) *caretApart = Caret{};
    std::string painted;
    bool any = false;
    PaintTree(picture, root, root, any, painted, painting ? caretApart : nullptr);
    // Collected locally and moved out at the end; a caller that passes null gets just the answer
    // whether anything shows.
    if (signature != nullptr) *signature = std::move(painted);
    return any;
}

const std::vector<PaintedText>& LastPaintedTexts() { return Painted(); }

bool SystemViewFontsAvailable() {
    Fonts().Load();
    return !Fonts().faces.empty();
}

bool CaretShows(double secondsSinceChange) {
    if (!(secondsSinceChange >= 0)) return true;  // a clock set back: steady
    // Shown in the first half of each period. A change restarts at 0 seconds, so the caret is
    // visible right after typing.
    return std::fmod(secondsSinceChange, kCaretBlinkPeriod) < kCaretBlinkPeriod / 2;
}

SystemViewsFrame PrepareSystemViews(ios::View& root, int width, int height, float pixelsPerPoint, double now) {
    // The walk over a picture without pixels only describes what would show; the picture is painted only when that
    // changed, and the caret's blink never changes it.
    Drawing& d = State();
    SystemViewsFrame frame;
    Picture describe;
    // Width and height stay 0, which marks this picture as one to describe and not to paint.
    describe.scale = pixelsPerPoint;
    std::string signature;
    if (!PaintSystemViews(root, describe, &signature)) {
        // Forgetting the state here makes the views repaint when they come back, even if they look
        // the same as before.
        d.any = false;
        d.signature.clear();
        d.caret = Caret{};
        return frame;
    }
    // The size is compared separately because the signature only holds values in points and not
    // the picture's pixels.
    const bool changed = !d.any || d.picture.width != width || d.picture.height != height || signature != d.signature;
    d.any = true;
    frame.any = true;
    if (changed) {
        d.signature = std::move(signature);
        d.picture.Reset(width, height, pixelsPerPoint);
        // The caret goes into the shared state instead of the picture, so later calls can blink it
        // without another walk that paints.
        PaintSystemViews(root, d.picture, nullptr, &d.caret);
        d.changedAt = now;
        d.uploaded = false;
        frame.repainted = true;
    }
    frame.caret = d.caret;
    frame.caretShown = d.caret.present && CaretShows(now - d.changedAt);
    return frame;
}

const Picture& PreparedPicture() { return State().picture; }

void DrawSystemViews() {
    if (!IsGfxDevice()) return;
    auto* root = static_cast<ios::View*>(GetAppControllerView());
    if (root == nullptr) return;
    const int width = ios::GetScreenManager().GetWidth(), height = ios::GetScreenManager().GetHeight();
    if (width <= 0 || height <= 0) return;
    const float points = root->Bounds().size.width;
    // Pixels per point from the widths; a root view without a width falls back to one pixel per
    // point.
    const float scale = points > 0 ? float(width) / points : 1.0f;
    const SystemViewsFrame frame = PrepareSystemViews(*root, width, height, scale, ios::GetFrameClock().Now());
    if (!frame.any) return;
    Drawing& d = State();
    Morva::Texture2D* texture = d.texture.Get();
    // Uploads after a repaint, after a failed attempt, or when the texture object is gone.
    if (!d.uploaded || texture == nullptr) {
        texture = UploadPicture(d);
        d.uploaded = texture != nullptr;
    }
    if (texture == nullptr) return;
    GfxDevice& device = GetGfxDevice();
    GUIDeviceMatricesGuard matrices;
    device.SetViewport(0, 0, width, height);
    LoadGUIPixelMatrix(float(width), float(height));
    const ColorRGBA32 tint(128, 128, 128, 128);
    DrawGUITexture(Rectf(0, 0, float(width), float(height)), texture, tint, nullptr);
    // The caret over the picture: a quad of its colour, so a blink costs one small draw and no painting. The GUI's
    // pixel rectangles count from the bottom.
    if (frame.caretShown)
        if (Morva::Texture2D* caret = CaretTexture(d)) {
            // At scale 2 on a screen 1000 pixels high, a caret at y = 40 and 23 points tall is 46
            // pixels high, and its lower edge lies at 1000 - 80 - 46 = 874.
            const float h = frame.caret.height * scale;
            DrawGUITexture(
                Rectf(frame.caret.x * scale, float(height) - frame.caret.y * scale - h, frame.caret.width * scale, h),
                caret, tint, nullptr);
        }
}

bool DrawSystemViewsOffScreen() {
    Drawing& d = State();
    // Runs to completion once; later calls answer false at once. A run that could not draw leaves
    // the flag unset and may be repeated.
    if (d.drawnOffScreen || !IsGfxDevice()) return false;
    // A device without render textures (the null device) builds no driver code either.
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || !caps.supportsRenderTextureFormat[kRTFormatARGB32]) return false;
    // The screen's formats: 8-bit colour channels and a 24-bit depth buffer with stencil; the driver's code does not
    // depend on the target's size, nor on a texture's beyond whether its sides are powers of two.
    constexpr int kTargetSize = 16;
    Morva::Texture2D* caret = CaretTexture(d);
    // Sides of 3 are not powers of two, while the caret's texture has sides of 2, so both kinds
    // are drawn below.
    Morva::Texture2D* picture = MakeFlatTexture("System views stand-in", 3, 3, 0);
    RenderBufferManager& pool = GetRenderBufferManager();
    Morva::RenderTexture* target =
        pool.GetTempBuffer(kTargetSize, kTargetSize, DepthBitsToDepthFormat(24), kRTFormatARGB32, 0);
    if (caret != nullptr && picture != nullptr && target != nullptr) {
        // Remembered because the caller may be in the middle of rendering to its own target, which
        // is set again after the draws.
        Morva::RenderTexture* previous = Morva::RenderTexture::GetActive();
        Morva::RenderTexture::SetActive(target);
        {
            // The inner block ends the guard's life before the previous target becomes active
            // again.
            GUIDeviceMatricesGuard matrices;
            GetGfxDevice().SetViewport(0, 0, kTargetSize, kTargetSize);
            LoadGUIPixelMatrix(float(kTargetSize), float(kTargetSize));
            const ColorRGBA32 tint(128, 128, 128, 128);
            DrawGUITexture(Rectf(0, 0, float(kTargetSize), float(kTargetSize)), picture, tint, nullptr);
            DrawGUITexture(Rectf(0, 0, 2, 4), caret, tint, nullptr);
        }
        Morva::RenderTexture::SetActive(previous);
        d.drawnOffScreen = true;
    }
    // Released whether or not anything was drawn; each of the three objects may have failed on its
    // own. The caret's texture is kept for DrawSystemViews.
    if (target != nullptr) pool.ReleaseTempBuffer(target);
    if (picture != nullptr) DestroySingleObject(picture);
    return d.drawnOffScreen;
}

void InstallSystemViewDrawing() {
    // The player reaches the drawing through this pointer; RenderScreenshotPass calls it too, so
    // super-sized screenshots include these views.
    GetPlayerSeams().drawSystemViews = &DrawSystemViews;
    GetLevelLoadingHooks().afterLevelLoadedCaches.Install(AfterLevelLoadedStep::kDrawSystemViewsOffScreen,
                                                          [] { DrawSystemViewsOffScreen(); });
}

void ReleaseSystemViewDrawing() {
    Drawing& d = State();
    // The textures are destroyed before the state is replaced, because that state holds the
    // references to them.
    if (Morva::Texture2D* texture = d.texture.Get()) DestroySingleObject(texture);
    if (Morva::Texture2D* caret = d.caretTexture.Get()) DestroySingleObject(caret);
    // Back to the initial state, including the off-screen flag, so drawing after this starts
    // afresh with new textures.
    d = Drawing();
}

}  // namespace shellviews
