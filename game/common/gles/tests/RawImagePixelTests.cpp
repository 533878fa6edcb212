// A raw image the way the game shows one, on Mesa's ES 3 device: the sample's menu background (sky and sun at
// the top, ground at the bottom) written as the asset host's PNG file, its bytes loaded into a texture as the
// resource manager's raw-image load does, and drawn full screen by a UITexture. The sky stays at the top.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/managed/Array.h"
#include "scripting-api/rendering/Texture.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"

namespace rawimagepixeltest {
namespace {

// The background's sky and ground colours ("background" and the ground rectangle of its description).
const std::vector<int> kSky{82, 140, 199}, kGround{64, 128, 64};

bool Close(const std::vector<int>& a, const std::vector<int>& b) {
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
}

class RawImagePixelTest : public liropixeltest::LiroPixelTest {};

TEST_F(RawImagePixelTest, AServedBackgroundIsDrawnTopUp) {
    SampleData::PackedPicture picture;
    ASSERT_NE(liroTest::BuildSamplePicture(scene, "MenuBg001Normal", &picture), nullptr);
    std::vector<uint8_t> png;
    ASSERT_TRUE(SampleData::EncodePicturePng(picture.image, png));

    // The load's last step: a 1 x 1 texture the file's bytes replace.
    auto* texture = managed::New<MorvaEngine::Texture2D>(1, 1, MorvaEngine::TextureFormat::RGBA32, false, false);
    scene.TrackObject(texture);
    auto* bytes = managed::Array<uint8_t>::New(int32_t(png.size()));
    std::copy(png.begin(), png.end(), bytes->Get());
    ASSERT_TRUE(texture->LoadImage(bytes));
    texture->Apply();
    ASSERT_EQ(texture->get_height(), picture.image.height);

    auto* layer = scene.Child(root, "Bg")->AddComponent<UITexture>();
    layer->SetDimensions(64, 64);
    layer->set_mainTexture(texture);
    Draw();
    Draw();

    // Read-back rows count from the bottom; the middle column misses the sun and the hills.
    EXPECT_TRUE(Close(At(32, 60), kSky)) << "top: " << At(32, 60)[0] << "," << At(32, 60)[1] << "," << At(32, 60)[2];
    EXPECT_TRUE(Close(At(32, 3), kGround)) << "bottom: " << At(32, 3)[0] << "," << At(32, 3)[1] << "," << At(32, 3)[2];
}

}  // namespace
}  // namespace rawimagepixeltest
