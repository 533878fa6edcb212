/*
 * Checks that the managed Sprite and its DataUtility report what the native sprite holds, and that
 * they raise managed exceptions where there is nothing valid to report. A test makes a native
 * sprite through the fixture, writes to it or to its render data, and reads the values back
 * through its scripting wrapper. The fixture owns the native objects listed in made_ and destroys
 * them after the test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/tests/ScriptingWorld.h"

namespace SpriteApiSuite {
using MorvaEngine::Sprites::DataUtility;
using MSprite = MorvaEngine::Sprite;

// These overloads turn the value types into float lists, which the test macros can compare and
// print element by element.
std::vector<float> Floats(MorvaEngine::Vector4 v) { return {v.x, v.y, v.z, v.w}; }
std::vector<float> Floats(MorvaEngine::Vector2 v) { return {v.x, v.y}; }
std::vector<float> Floats(MorvaEngine::Rect r) { return {r.m_XMin, r.m_YMin, r.m_Width, r.m_Height}; }

class SpriteApiTest : public ::testing::Test {
  protected:
    void SetUp() override { scriptingtest::EnsureScriptingWorld(); }
    void TearDown() override {
        // The list must hold live objects only; a test that destroys one itself has to take it out
        // first.
        for (Morva::Object* o : made_) DestroySingleObject(o);
    }
    Morva::Sprite* MakeSprite() {
        Morva::Sprite* sprite = CreateObject<Morva::Sprite>();
        made_.push_back(sprite);
        return sprite;
    }
    static MSprite* Wrapper(Morva::Sprite* sprite) { return static_cast<MSprite*>(GetScriptingWrapper(sprite)); }
    std::vector<Morva::Object*> made_;
};

TEST_F(SpriteApiTest, RectanglesBorderAndMinimumSize) {
    Morva::Sprite* sprite = MakeSprite();
    sprite->SetRect(Rectf(2, 3, 40, 50));
    sprite->SetBorder(Vector4f(4, 6, 8, 10));
    sprite->SetPixelsToUnits(32.0f);
    // A reference, so the assignments below change the sprite's own data.
    SpriteRenderData& data = sprite->GetRenderData();
    data.textureRect = Rectf(1, 2, 30, 40);
    data.textureRectOffset = Vector2f(0.5f, 1.5f);
    MSprite* managed = Wrapper(sprite);
    EXPECT_EQ(Floats(managed->get_rect()), (std::vector<float>{2, 3, 40, 50}));
    EXPECT_EQ(managed->get_pixelsPerUnit(), 32.0f);
    EXPECT_EQ(Floats(managed->get_border()), (std::vector<float>{4, 6, 8, 10}));
    EXPECT_EQ(Floats(managed->get_textureRect()), (std::vector<float>{1, 2, 30, 40}));
    EXPECT_EQ(Floats(managed->get_textureRectOffset()), (std::vector<float>{0.5f, 1.5f}));
    // The minimum size adds opposite borders: 4 + 8 = 12 across and 6 + 10 = 16 up.
    EXPECT_EQ(Floats(DataUtility::GetMinSize(managed)), (std::vector<float>{12, 16}));
    // Without a texture the uv rectangles are the whole unit square.
    EXPECT_EQ(managed->get_texture(), nullptr);
    EXPECT_EQ(Floats(DataUtility::GetOuterUV(managed)), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(Floats(DataUtility::GetInnerUV(managed)), (std::vector<float>{0, 0, 1, 1}));
    // The expected value is read from the native sprite, so this checks that the padding is passed
    // on unchanged, not how it is computed.
    const Vector4f padding = sprite->GetPadding();
    EXPECT_EQ(Floats(DataUtility::GetPadding(managed)),
              (std::vector<float>{padding.x, padding.y, padding.z, padding.w}));
}

TEST_F(SpriteApiTest, TextureOfTheRenderData) {
    Morva::Sprite* sprite = MakeSprite();
    Morva::Texture2D* texture = CreateObject<Morva::Texture2D>();
    made_.push_back(texture);
    sprite->GetRenderData().texture = PPtr<Morva::Texture2D>(texture);
    // Comparing pointers is enough: a native object answers with the same wrapper whenever it is
    // asked.
    EXPECT_EQ(Wrapper(sprite)->get_texture(), GetScriptingWrapper(texture));
}

TEST_F(SpriteApiTest, TightlyPackedSpritesRefuseTheirTextureRectangle) {
    Morva::Sprite* sprite = MakeSprite();
    sprite->GetRenderData().settingsRaw = kSpritePackingModeTight;
    MSprite* managed = Wrapper(sprite);
    // CatchManaged returns the exception that the call raised, or null if there was none, so both
    // calls can be made before anything is checked.
    System::Exception* rect = managed::CatchManaged([&] { managed->get_textureRect(); });
    System::Exception* offset = managed::CatchManaged([&] { managed->get_textureRectOffset(); });
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(offset, nullptr);
    EXPECT_EQ(rect->GetClass()->GetName(), "MorvaException");
    EXPECT_EQ(rect->get_Message()->ToUTF8(), "Sprite is not rectangle-packed. TextureRect is invalid.");
    EXPECT_EQ(offset->get_Message()->ToUTF8(), "Sprite is not rectangle-packed. TextureRectOffset is invalid.");
    // Tight packing with the rectangle bit set as well (3) is another mode: the rectangle is read.
    sprite->GetRenderData().settingsRaw = 3;
    EXPECT_EQ(managed::CatchManaged([&] { managed->get_textureRect(); }), nullptr);
}

TEST_F(SpriteApiTest, NullAndDestroyedSpritesRaiseTheNullReferenceException) {
    Morva::Sprite* sprite = MakeSprite();
    // Fetched while the sprite is alive; the calls below then use a wrapper whose native object is
    // gone.
    MSprite* managed = Wrapper(sprite);
    // Keeps TearDown from destroying the sprite a second time.
    made_.clear();
    DestroySingleObject(sprite);
    // Covers both ways of having no sprite: the wrapper of a destroyed one and a plain null
    // argument.
    std::vector<std::function<void()>> calls = {
        [&] { managed->get_rect(); },
        [&] { managed->get_border(); },
        [&] { managed->get_texture(); },
        [&] { DataUtility::GetMinSize(managed); },
        [&] { DataUtility::GetOuterUV(nullptr); },
        [&] { DataUtility::GetPadding(nullptr); },
    };
    // The dynamic_cast yields null for another exception type and also when nothing was raised, so
    // either fails the check, and i names the call.
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_NE(dynamic_cast<System::NullReferenceException*>(managed::CatchManaged(calls[i])), nullptr) << i;
}

}  // namespace SpriteApiSuite
