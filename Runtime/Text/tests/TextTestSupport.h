#pragma once
// Shared set-up of the text suite: the player's object model with the graphics and text classes (the
// font system started by its class initialiser), a headless device, DejaVu's bytes, a log capture and
// dynamic fonts made the way a loaded asset is.

#include <cstdint>
#include <string>
#include <vector>

namespace Morva {
class Font;
}
class NullGfxDevice;
namespace Morva {
class Texture2D;
}

void EnsureTextObjectModelForTests();
NullGfxDevice& TextTestDevice();

// A font file of the system's DejaVu family ("" regular, "Bold", "Oblique", "BoldOblique").
std::string DejaVuPath(const char* style = "");
std::vector<char> ReadTestFile(const std::string& path);

// A dynamic font over the bytes with its own glyph texture, awakened; destroyed with the holder.
struct TestDynamicFont {
    Morva::Font* font = nullptr;
    Morva::Texture2D* texture = nullptr;
    explicit TestDynamicFont(const std::vector<char>& bytes, int fontSize = 16, bool awake = true);
    ~TestDynamicFont();
    TestDynamicFont(const TestDynamicFont&) = delete;
    TestDynamicFont& operator=(const TestDynamicFont&) = delete;
    Morva::Font* operator->() { return font; }
};

// A static font of size 20 and line height 20 whose printable ASCII glyphs are 10 x 14 pixels with
// 10-pixel advances; a pixel scale of 0 keeps the font's own. Awakened; destroyed with the holder.
struct TestStaticFont {
    Morva::Font* font = nullptr;
    explicit TestStaticFont(float pixelScale = 0);
    ~TestStaticFont();
    TestStaticFont(const TestStaticFont&) = delete;
    TestStaticFont& operator=(const TestStaticFont&) = delete;
};

class TextCapturedLog {
  public:
    TextCapturedLog();
    ~TextCapturedLog();
    size_t Count(const std::string& fragment) const;
    std::vector<std::string> messages;
};

// A temporary folder removed with its holder.
struct TextTempFolder {
    std::string path;
    TextTempFolder();
    ~TextTempFolder();
    std::string Write(const std::string& name, const std::vector<char>& bytes) const;
};
