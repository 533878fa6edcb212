#pragma once
// The sample atlas and pictures as the toolkit's suites use them: made from the game sample's descriptions
// by the generator's packer (tools/sample-data/descriptions/atlases/sample_ui.json and pictures/), then
// turned into live objects: the atlas texture (point filtering), its material, the "SampleUI Atlas" object
// with its UIAtlas, the sample bitmap font drawn from the atlas ("SampleFont", fonts/sample_dejavu_24.json),
// a picture texture, an engine sprite over a trimmed picture.

#include <cstdint>
#include <string>

#include "tools/sample-data/game/ImagePacking.h"

class UIAtlas;
class UIFont;
class UISpriteData;
namespace MorvaEngine {
class Material;
class Sprite;
class Texture2D;
}  // namespace MorvaEngine

namespace liroTest {

class ToolkitScene;
class ToolkitShaders;

struct SampleAtlas {
    UIAtlas* atlas = nullptr;
    MorvaEngine::Texture2D* texture = nullptr;
    MorvaEngine::Material* material = nullptr;
    SampleData::PackedAtlas packed;  // the image (rows from the top) and the sprite records
    SampleData::PackedFont font;     // the sample bitmap font whose glyph sheet the atlas holds

    const SampleData::PackedSprite* Find(const std::string& name) const;
    // The packed texel at (x, y) of the image, counted from its top-left corner: r, g, b, a.
    const uint8_t* Texel(int x, int y) const;
};

// The sample atlas (or another atlas of the sample's, by its description's name); `shader` replaces the
// description's (a premultiplied test). Objects go with the scene. Fails the calling test on an error.
void BuildSampleAtlas(ToolkitScene& scene, ToolkitShaders& shaders, SampleAtlas& out, const char* shader = nullptr,
                      const char* atlasName = "sample_ui");

// The sample bitmap font's object over a built sample atlas: its UIFont with the glyph table and symbols the
// generator stores. Fails the calling test on an error.
UIFont* BuildSampleFont(ToolkitScene& scene, const SampleAtlas& atlas);

// A picture of the sample as a point-filtered texture; its packed image in `packed` when asked.
MorvaEngine::Texture2D* BuildSamplePicture(ToolkitScene& scene, const char* name,
                                           SampleData::PackedPicture* packed = nullptr);
// The picture's engine sprite: rect the whole picture, texture rectangle its opaque part.
MorvaEngine::Sprite* BuildSampleSprite(ToolkitScene& scene, const char* name,
                                       SampleData::PackedPicture* packed = nullptr);
// An engine sprite over a texture with the given rect and texture rectangle (x, y, width, height, bottom-up).
MorvaEngine::Sprite* MakeEngineSprite(ToolkitScene& scene, MorvaEngine::Texture2D* texture, const float rect[4],
                                      const float textureRect[4]);

}  // namespace liroTest
