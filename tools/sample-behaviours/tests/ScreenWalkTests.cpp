// What the screen walk reads of a texture's picture: one plain colour is a fill with no picture a player reads (a
// button showing only that is blank), anything else a picture, and a picture the scripts cannot read a picture too.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Textures/Texture2D.h"
#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "scripting-api/bindings/EngineObjectDereference.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-behaviours/ScreenWalk.h"

namespace screenwalktest {
namespace {
using MorvaEngine::Color;
using MorvaEngine::Texture2D;

class ScreenWalkTest : public gametest::GameWorldTest {
  protected:
    // An 8x8 picture, `corner` in its upper right quarter and `fill` elsewhere.
    Texture2D* Picture(Color fill, Color corner) {
        auto* texture = managed::New<Texture2D>(8, 8, MorvaEngine::TextureFormat::RGBA32, false);
        auto* colors = managed::Array<Color>::New(64);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) (*colors)[y * 8 + x] = x >= 4 && y >= 4 ? corner : fill;
        texture->SetPixels(colors);
        texture->Apply(false, false);
        kept_.push_back(managed::Handle<Texture2D>(texture));
        return texture;
    }
    void TearDown() override {
        kept_.clear();
        GameWorldTest::TearDown();
    }
    std::vector<managed::Handle<Texture2D>> kept_;
};

TEST_F(ScreenWalkTest, OnePlainColourIsNoPicture) {
    const Color white{1, 1, 1, 1}, red{0.9f, 0.2f, 0.2f, 1};
    EXPECT_TRUE(Sample::PlainPicture(Picture(white, white)));
    EXPECT_TRUE(Sample::PlainPicture(nullptr));
    EXPECT_FALSE(Sample::PlainPicture(Picture(white, red)));
    // A picture the scripts cannot read is taken for a picture.
    Texture2D* sealed = Picture(red, red);
    Texture2DFromScriptingWrapper(sealed)->SetIsReadable(false);
    EXPECT_FALSE(Sample::PlainPicture(sealed));
}

}  // namespace
}  // namespace screenwalktest
