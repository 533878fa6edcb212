#pragma once
// Fonts for the toolkit's text suites: a fixed-width bitmap font whose numbers are easy to follow, an
// engine dynamic font over the system's DejaVu Sans, and the layout's class-wide settings put back to
// their defaults between tests.

#include <cstdint>

#include "ui-toolkit/tests/ToolkitWorld.h"

class UIFont;
namespace MorvaEngine {
class Font;
class Material;
class Texture2D;
}  // namespace MorvaEngine

namespace liroTest {

class ToolkitScene;
class ToolkitShaders;

// The grid font: glyph table 256 x 256 and char size 16; every printable character from '!' to '~' is
// an 8 x 12 rectangle in a 16 x 16 cell at offset (1, 2) advancing 10; the space advances 5 and has no
// rectangle. Drawn with its own material over a texture of that size.
struct GridFont {
    static constexpr int32_t kLetterAdvance = 10;
    static constexpr int32_t kSpaceAdvance = 5;
    static constexpr int32_t kCharSize = 16;
    static constexpr int32_t kTextureSize = 256;
    UIFont* font = nullptr;
    MorvaEngine::Texture2D* texture = nullptr;
    MorvaEngine::Material* material = nullptr;
};
GridFont MakeGridFont(ToolkitScene& scene, ToolkitShaders& shaders, const char* name = "Grid Font");

// An engine dynamic font over a DejaVu face of the system ("DejaVuSans", "DejaVuSerif", ...; the engine
// names the font after the face's family) with its own glyph texture and a material over the toolkit's
// text shader; destroyed with the scene. Null (and the calling test failed) when the file is missing.
MorvaEngine::Font* MakeDejaVuFont(ToolkitScene& scene, ToolkitShaders& shaders, const char* face = "DejaVuSans",
                                  int32_t size = 16);

// LiroText's settings and derived values as a fresh process has them.
void ResetTextSettings();

// A toolkit test laying out text in the grid font at size 16 with the default settings (Update done).
class GridTextTest : public ToolkitTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Update after changing settings.
    static void Settle();

    GridFont grid;
};

}  // namespace liroTest
