/*
 * Checks the vertex lists that Image and RawImage generate, plus the sizing, dirty flags, load
 * repair and alpha hit test around them. The fixture builds a native sprite, puts it on an image
 * whose lower-left corner is the origin, and calls the generator for the image's type directly, so
 * expected positions can be read as plain distances from 0. Quads are four consecutive vertices in
 * the order bottom-left, top-left, top-right, bottom-right, and the numeric indices in the tests
 * rely on that order. Sprites live until TearDown, while textures are destroyed by the test that
 * creates them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Sprite.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/ui/canvas/CanvasClasses.h"
#include "scripting-api/ui/core/Image.h"
#include "scripting-api/ui/tests/UiLibraryWorld.h"

namespace UiImageTests {
using namespace MorvaEngine::UI;
using UiImage = MorvaEngine::UI::Image;
using MGameObject = MorvaEngine::GameObject;
using MorvaEngine::RectTransform;
using MorvaEngine::Vector2;
using MorvaEngine::Vector4;

class ImageTest : public uilibtest::UiLibraryTest {
  protected:
    // Destroys the native sprites before the base fixture shuts down, then empties the list so
    // that no pointer to a destroyed object remains in it.
    void TearDown() override {
        for (Morva::Object* o : sprites_) DestroySingleObject(o);
        sprites_.clear();
        uilibtest::UiLibraryTest::TearDown();
    }
    // A sprite of w x h pixels without a texture (uv rectangles are the unit square), no padding.
    MorvaEngine::Sprite* MakeSprite(float w, float h, Vector4 border = Vector4{0, 0, 0, 0}, float ppu = 100) {
        // The test works on two views of one object: the rect, border and render data are set on
        // the native sprite, and the caller gets its scripting wrapper. Only the native pointer is
        // recorded for destruction.
        Morva::Sprite* sprite = CreateObject<Morva::Sprite>();
        sprites_.push_back(sprite);
        sprite->SetRect(Rectf(0, 0, w, h));
        sprite->SetBorder(Vector4f(border.x, border.y, border.z, border.w));
        sprite->SetPixelsToUnits(ppu);
        // The texture rectangle has the same size as the sprite's rect, which is what makes the
        // padding zero. A smaller one would move the drawn edges inward and shift the positions
        // the tests expect.
        sprite->GetRenderData().textureRect = Rectf(0, 0, w, h);
        return static_cast<MorvaEngine::Sprite*>(GetScriptingWrapper(sprite));
    }
    // An image w x h units with its pivot at the lower-left corner (positions from 0).
    UiImage* MakeImage(float w, float h, MorvaEngine::Sprite* sprite, ImageType type) {
        MGameObject* go = UiGo("image");
        auto* rt = static_cast<RectTransform*>(go->get_transform());
        rt->set_pivot(Vector2{0, 0});
        rt->set_sizeDelta(Vector2{w, h});
        UiImage* image = go->AddComponent<UiImage>();
        image->set_sprite(sprite);
        image->set_type(type);
        return image;
    }
    // Picks the generator from the image's current type, so a test can change the type or any
    // other property and call this again for a fresh list. Only the simple path receives the
    // image's preserve-aspect flag; the filled path is given false, so filled images cover the
    // whole rectangle.
    static VertexList* Fill(UiImage* image) {
        VertexList* vbo = managed::New<VertexList>();
        switch (image->get_type()) {
            case ImageType::Sliced:
                image->GenerateSlicedSprite(vbo);
                break;
            case ImageType::Tiled:
                image->GenerateTiledSprite(vbo);
                break;
            case ImageType::Filled:
                image->GenerateFilledSprite(vbo, false);
                break;
            default:
                image->GenerateSimpleSprite(vbo, image->get_preserveAspect());
                break;
        }
        return vbo;
    }
    // Right edge of everything drawn. An empty list gives -1e9, which cannot be mistaken for a
    // real edge in the comparisons below.
    static float MaxX(VertexList* vbo) {
        float m = -1e9f;
        for (int32_t i = 0; i < vbo->Count(); ++i) m = std::max(m, (*vbo)[i].position.x);
        return m;
    }
    // Native sprites made by MakeSprite, held here so that TearDown can destroy them.
    std::vector<Morva::Object*> sprites_;
};

TEST_F(ImageTest, SlicedAndTiledVertexCountsBordersAndTileLimit) {
    // Without a border a sliced image is the simple quad.
    UiImage* plain = MakeImage(100, 100, MakeSprite(100, 100), ImageType::Sliced);
    // The sprite and the rectangle are both square, so keeping the aspect does not change the
    // shape here; the check is on the vertex count of the borderless path.
    plain->set_preserveAspect(true);
    EXPECT_EQ(Fill(plain)->Count(), 4);

    // Nine cells, or eight without the centre.
    UiImage* sliced = MakeImage(100, 100, MakeSprite(100, 100, Vector4{10, 10, 10, 10}), ImageType::Sliced);
    EXPECT_EQ(Fill(sliced)->Count(), 36);
    sliced->set_fillCenter(false);
    EXPECT_EQ(Fill(sliced)->Count(), 32);

    // Borders of 8 and 12 units in a 10-unit rectangle shrink to 4 and 6.
    UiImage* narrow = MakeImage(10, 100, MakeSprite(100, 100, Vector4{800, 0, 1200, 0}), ImageType::Sliced);
    // Both borders shrink by one common factor, so their 2 to 3 ratio survives: 10 * 2/5 = 4 and
    // 10 * 3/5 = 6. The centre column is left with no width, but its quads are still emitted,
    // hence 36 vertices. Cells run column by column, three rows of four vertices each, so column 1
    // starts at index 12 and column 2 at index 24.
    VertexList* vbo = Fill(narrow);
    ASSERT_EQ(vbo->Count(), 36);
    EXPECT_FLOAT_EQ((*vbo)[0].position.x, 0);   // column 0 from x 0
    EXPECT_FLOAT_EQ((*vbo)[2].position.x, 4);   // to x 4
    EXPECT_FLOAT_EQ((*vbo)[12].position.x, 4);  // column 1 from 4
    EXPECT_FLOAT_EQ((*vbo)[14].position.x, 4);  // to 10 - 6
    EXPECT_FLOAT_EQ((*vbo)[26].position.x, 10);

    // 1000 x 10 units of a 1-pixel tile: at most 100 columns of 10 units (and 100 rows).
    UiImage* many = MakeImage(1000, 10, MakeSprite(1, 1, Vector4{0, 0, 0, 0}, 100), ImageType::Tiled);
    vbo = Fill(many);
    // The count fixes the rows as well as the columns: the 10-unit height is cut into 100 rows of
    // 0.1 units, just as the 1000-unit width is cut into 100 columns of 10.
    EXPECT_EQ(vbo->Count(), 100 * 100 * 4);
    EXPECT_FLOAT_EQ((*vbo)[2].position.x, 10);
    EXPECT_FLOAT_EQ(MaxX(vbo), 1000);
}

// A sliced or tiled image reads its canvas's reference pixels per unit once for the borders and the tiles: under
// a canvas of 50 a 100-pixel-per-unit sprite's 10-pixel border is 5 units, as the public ratio of 2 says.
TEST_F(ImageTest, SlicedAndTiledCutsFollowTheCanvasReferencePixelsPerUnit) {
    MGameObject* canvasGo = UiGo("canvas");
    auto* canvas = canvasGo->AddComponent<MorvaEngine::Canvas>();
    canvas->set_referencePixelsPerUnit(50);
    struct Case {
        ImageType type;
        int32_t vertexIndex;  // a vertex on the first inner cut (x = the border)
    };
    // The two generators reach the left border cut at different vertices. Sliced starts with the
    // corner cell, whose top-right vertex (index 2) lies on the cut; tiled starts with the first
    // centre tile, whose bottom-left vertex (index 0) lies there.
    const Case cases[] = {{ImageType::Sliced, 2}, {ImageType::Tiled, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        UiImage* image = MakeImage(200, 100, MakeSprite(40, 40, Vector4{10, 10, 10, 10}), c.type);
        // The image has to be under the canvas before Fill runs, because the ratio comes from that
        // canvas: 100 / 50 = 2. Passing false keeps the local layout values, so the image is still
        // 200 units wide.
        image->get_gameObject()->get_transform()->SetParent(canvasGo->get_transform(), false);
        ASSERT_FLOAT_EQ(image->get_pixelsPerUnit(), 2.0f);
        VertexList* vbo = Fill(image);
        // Stops the test before the indexed read below if the list is too short.
        ASSERT_GT(vbo->Count(), c.vertexIndex);
        EXPECT_FLOAT_EQ((*vbo)[c.vertexIndex].position.x, 5.0f);
        EXPECT_FLOAT_EQ(MaxX(vbo), 200.0f);
    }
}

TEST_F(ImageTest, TiledLastColumnIsCutWithItsUVs) {
    // A 100-pixel tile at 1 pixel per unit (sprite and reference both 100).
    MorvaEngine::Sprite* tile = MakeSprite(100, 100, Vector4{0, 0, 0, 0}, 100);
    UiImage* tiled = MakeImage(250, 100, tile, ImageType::Tiled);
    VertexList* vbo = Fill(tiled);
    // 250 units hold two whole tiles and a half one: 0 to 100, 100 to 200 and 200 to 250, three
    // quads in one row. The last quad starts at index 8, and its right edge has u = 50 / 100 =
    // 0.5, so the tile is cut rather than squeezed. Index 6 is the right edge of the second, whole
    // tile, where u is still 1.
    ASSERT_EQ(vbo->Count(), 12);
    EXPECT_FLOAT_EQ((*vbo)[8].position.x, 200);
    EXPECT_FLOAT_EQ((*vbo)[10].position.x, 250);
    EXPECT_FLOAT_EQ((*vbo)[10].uv0.x, 0.5f);
    EXPECT_FLOAT_EQ((*vbo)[6].uv0.x, 1);
}

TEST_F(ImageTest, PreserveAspectNativeSizeFillMethodAndLoadRepairs) {
    UiImage* image = MakeImage(100, 100, MakeSprite(200, 100), ImageType::Simple);
    auto* rt = static_cast<RectTransform*>(image->get_transform());
    // With the pivot in the centre the rectangle runs from -50 to 50. A 2:1 sprite in a 100 x 100
    // rectangle keeps the full width and gets a height of 50, so y goes from -25 to 25.
    rt->set_pivot(Vector2{0.5f, 0.5f});
    image->set_preserveAspect(true);
    VertexList* vbo = Fill(image);
    EXPECT_FLOAT_EQ((*vbo)[0].position.y, -25);
    EXPECT_FLOAT_EQ((*vbo)[1].position.y, 25);
    EXPECT_FLOAT_EQ((*vbo)[2].position.x, 50);

    rt->set_anchorMin(Vector2{0.2f, 0.3f});
    rt->set_anchorMax(Vector2{0.8f, 0.9f});
    // The upper anchor is pulled onto the lower one, here (0.2, 0.3). With separate anchors
    // sizeDelta would be added to the distance between them, and 200 x 100 would not be the real
    // size.
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(rt->get_sizeDelta().x, 200);
    EXPECT_FLOAT_EQ(rt->get_sizeDelta().y, 100);
    EXPECT_FLOAT_EQ(rt->get_anchorMax().x, 0.2f);
    EXPECT_FLOAT_EQ(rt->get_anchorMax().y, 0.3f);
    EXPECT_FLOAT_EQ(image->get_preferredWidth(), 200);

    // A real change of method resets the origin to 0, since an origin index means something
    // different for each method.
    image->set_fillOrigin(2);
    image->set_fillMethod(FillMethod::Radial360);  // the same method: the origin stays
    EXPECT_EQ(image->get_fillOrigin(), 2);
    image->set_fillMethod(FillMethod::Vertical);
    EXPECT_EQ(image->get_fillOrigin(), 0);

    // Writing the fields directly goes around the setters, as loaded data does, so
    // OnAfterDeserialize has to repair the values. Horizontal has two origins, so 2 falls back to
    // 0, and an amount of 3 is clamped to 1. Radial360 has four, so 3 is kept.
    image->m_FillMethod = FillMethod::Horizontal;
    image->m_FillOrigin = 2;
    image->m_FillAmount = 3;
    image->OnAfterDeserialize();
    EXPECT_EQ(image->get_fillOrigin(), 0);
    EXPECT_EQ(image->get_fillAmount(), 1);
    image->m_FillMethod = FillMethod::Radial360;
    image->m_FillOrigin = 3;
    image->OnAfterDeserialize();
    EXPECT_EQ(image->get_fillOrigin(), 3);

    // An override sprite is drawn and sized in place of the sprite.
    image->set_overrideSprite(MakeSprite(40, 30));
    EXPECT_FLOAT_EQ(image->get_preferredHeight(), 30);
    // Clearing the override brings back the base sprite, whose height is 100.
    image->set_overrideSprite(nullptr);
    EXPECT_FLOAT_EQ(image->get_preferredHeight(), 100);
}

// One fill setup and its expected result. The vertex count is four per quad drawn, and 0 means
// nothing is drawn. An empty corner list skips the corner check and leaves the count, range and UV
// checks.
struct FillCase {
    FillMethod method;
    int32_t origin;
    bool clockwise;
    float amount;
    int32_t vertices;
    // Expected corners of the first quad (x, y) in a 100 x 100 image; uvs follow x / 100, y / 100.
    std::vector<float> first;
};

TEST_F(ImageTest, FillMethodsCutPositionsAndUVsTogether) {
    // Radial counts follow from the pieces touched. Radial360 has four quadrants: 0.6 * 4 = 2.4
    // touches three, giving 12 vertices, and 0.3 * 4 = 1.2 touches two, giving 8. Radial180 has
    // two halves: 0.7 * 2 = 1.4 touches both. Amounts very near 0 or 1, such as 0.0005 and 0.9995,
    // give an empty list or the full quad. A triangular wedge is still a quad, with one corner
    // repeated.
    const FillCase cases[] = {
        {FillMethod::Horizontal, 0, true, 0.0005f, 0, {}},
        {FillMethod::Radial360, 0, true, 1, 4, {0, 0, 0, 100, 100, 100, 100, 0}},
        {FillMethod::Horizontal, 1, true, 0.25f, 4, {75, 0, 75, 100, 100, 100, 100, 0}},
        {FillMethod::Vertical, 0, true, 0.5f, 4, {0, 0, 0, 50, 100, 50, 100, 0}},
        {FillMethod::Radial90, 0, false, 0.9995f, 4, {0, 0, 0, 100, 100, 100, 100, 0}},
        // Bottom-left, bottom-right and top-right: the wedge from the bottom edge up to the diagonal.
        {FillMethod::Radial90, 0, false, 0.5f, 4, {0, 0, 100, 100, 100, 100, 100, 0}},
        {FillMethod::Radial180, 0, true, 0.5f, 4, {}},
        {FillMethod::Radial360, 0, true, 0.25f, 4, {}},
        {FillMethod::Radial360, 2, false, 0.6f, 12, {}},
        // Origins outside the range are taken modulo the corner count (5 is 1, -1 is 3).
        {FillMethod::Radial90, 5, true, 0.3f, 4, {}},
        {FillMethod::Radial360, -1, true, 0.3f, 8, {}},
        {FillMethod::Radial180, -7, false, 0.7f, 8, {}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin) + " amount " +
                     std::to_string(c.amount));
        UiImage* image = MakeImage(100, 100, MakeSprite(100, 100), ImageType::Filled);
        image->set_fillMethod(c.method);
        // The origin must be set after the method, because changing the method resets it to 0. In
        // the other order the Horizontal case with origin 1 would fill 0 to 25 instead of 75 to
        // 100.
        image->set_fillOrigin(c.origin);
        image->set_fillClockwise(c.clockwise);
        image->set_fillAmount(c.amount);
        VertexList* vbo = Fill(image);
        ASSERT_EQ(vbo->Count(), c.vertices);
        for (int32_t i = 0; i < vbo->Count(); ++i) {
            const MorvaEngine::UIVertex& v = (*vbo)[i];
            EXPECT_GE(v.position.x, 0);
            EXPECT_LE(v.position.x, 100);
            // Position and UV have to be cut by the same amount. If only the position moved, the
            // picture would be squeezed into the filled part instead of being uncovered by it.
            EXPECT_NEAR(v.uv0.x, v.position.x / 100, 1e-5);
            EXPECT_NEAR(v.uv0.y, v.position.y / 100, 1e-5);
        }
        for (size_t i = 0; i < c.first.size() / 2; ++i) {
            EXPECT_NEAR((*vbo)[static_cast<int32_t>(i)].position.x, c.first[2 * i], 1e-3) << i;
            EXPECT_NEAR((*vbo)[static_cast<int32_t>(i)].position.y, c.first[2 * i + 1], 1e-3) << i;
        }
    }
}

TEST_F(ImageTest, RadialFillsCoverTheirShareOfTheArea) {
    // The drawn area of each radial method follows the amount (quads are convex here).
    auto area = [](VertexList* vbo) {
        // Shoelace sum over each quad. The sign is dropped only at the end, so all quads must wind
        // the same way or their areas would cancel. A repeated corner adds nothing, so triangular
        // wedges are measured correctly.
        double total = 0;
        for (int32_t q = 0; q + 3 < vbo->Count(); q += 4) {
            for (int i = 0; i < 4; ++i) {
                const auto& a = (*vbo)[q + i].position;
                const auto& b = (*vbo)[q + (i + 1) % 4].position;
                total += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
            }
        }
        return std::abs(total) / 2;
    };
    for (FillMethod method : {FillMethod::Radial180, FillMethod::Radial360}) {
        UiImage* image = MakeImage(100, 100, MakeSprite(100, 100), ImageType::Filled);
        image->set_fillMethod(method);
        image->set_fillAmount(0.5f);
        EXPECT_NEAR(area(Fill(image)), 5000, 1) << static_cast<int>(method);
        // For Radial360 this is one 50 x 50 quadrant. For Radial180 it is half of one 50 x 100
        // half, cut along its diagonal. Both come to 2500 of the 10000 units.
        image->set_fillAmount(0.25f);
        EXPECT_NEAR(area(Fill(image)), 2500, 1) << static_cast<int>(method);
    }
}

TEST_F(ImageTest, RawImageFillsItsRectAndSnapsOddSizes) {
    MGameObject* go = UiGo("raw");
    auto* rt = static_cast<RectTransform*>(go->get_transform());
    rt->set_sizeDelta(Vector2{100, 100});
    RawImage* raw = go->AddComponent<RawImage>();
    auto* texture = managed::New<MorvaEngine::Texture2D>(255, 256);
    raw->set_texture(texture);
    VertexList* vbo = managed::New<VertexList>();
    raw->OnFillVBO(vbo);
    ASSERT_EQ(vbo->Count(), 4);
    EXPECT_FLOAT_EQ((*vbo)[0].position.x, -50);
    // The odd width of 255 covers only 255/256 of the rectangle, so the right edge lies at about
    // 49.61 instead of 50. The even height of 256 reaches the full 50.
    EXPECT_FLOAT_EQ((*vbo)[2].position.x, 255.0f / 256.0f * 100 - 50);
    EXPECT_FLOAT_EQ((*vbo)[2].position.y, 50);
    // The native size is the texture size times the UV rect's size: 255 * 2 = 510 and 256 * 2 =
    // 512. The width is not rounded up to an even number here.
    raw->set_uvRect(MorvaEngine::Rect{0, 0, 2, 2});
    raw->SetNativeSize();
    EXPECT_FLOAT_EQ(rt->get_sizeDelta().x, 510);
    EXPECT_FLOAT_EQ(rt->get_sizeDelta().y, 512);
    MorvaEngine::Object::DestroyImmediate(texture);
}

TEST_F(ImageTest, RawImageCornersCarryTheUVRectAndTheColour) {
    MGameObject* go = UiGo("raw");
    auto* rt = static_cast<RectTransform*>(go->get_transform());
    rt->set_sizeDelta(Vector2{100, 100});
    RawImage* raw = go->AddComponent<RawImage>();
    auto* texture = managed::New<MorvaEngine::Texture2D>(64, 64);
    raw->set_texture(texture);
    raw->set_uvRect(MorvaEngine::Rect{0.25f, 0.5f, 0.5f, 0.25f});
    // The float colour becomes bytes in the vertices: 0.2 * 255 = 51 and 0.6 * 255 = 153.
    raw->set_color(MorvaEngine::Color{1, 0, 0.2f, 0.6f});
    VertexList* vbo = managed::New<VertexList>();
    raw->OnFillVBO(vbo);
    ASSERT_EQ(vbo->Count(), 4);
    // Bottom-left, top-left, top-right, bottom-right, with the rect's corners as UVs.
    const float uvs[4][2] = {{0.25f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}, {0.75f, 0.5f}};
    const float xy[4][2] = {{-50, -50}, {-50, 50}, {50, 50}, {50, -50}};
    for (int32_t i = 0; i < 4; ++i) {
        const MorvaEngine::UIVertex& v = (*vbo)[i];
        EXPECT_FLOAT_EQ(v.uv0.x, uvs[i][0]) << i;
        EXPECT_FLOAT_EQ(v.uv0.y, uvs[i][1]) << i;
        EXPECT_FLOAT_EQ(v.position.x, xy[i][0]) << i;
        EXPECT_FLOAT_EQ(v.position.y, xy[i][1]) << i;
        EXPECT_FLOAT_EQ(v.position.z, 0) << i;
        EXPECT_EQ(v.color.r, 255) << i;
        EXPECT_EQ(v.color.g, 0) << i;
        EXPECT_EQ(v.color.b, 51) << i;
        EXPECT_EQ(v.color.a, 153) << i;
    }
    MorvaEngine::Object::DestroyImmediate(texture);
}

TEST_F(ImageTest, RawImageMarksOnlyRealChangesDirty) {
    MGameObject* go = UiGo("raw");
    RawImage* raw = go->AddComponent<RawImage>();
    auto* first = managed::New<MorvaEngine::Texture2D>(8, 8);
    auto* second = managed::New<MorvaEngine::Texture2D>(8, 8);
    // Assigned before the table runs, so that the first case really is a repeat. The cases share
    // one RawImage and build on each other, so their order matters.
    raw->set_texture(first);
    const struct {
        const char* name;
        std::function<void()> change;
        bool vertices, material;
    } cases[] = {
        {"the same texture", [&] { raw->set_texture(first); }, false, false},
        {"another texture", [&] { raw->set_texture(second); }, true, true},
        {"an identical UV rect", [&] { raw->set_uvRect(raw->get_uvRect()); }, false, false},
        {"another UV rect",
         [&] {
             raw->set_uvRect(MorvaEngine::Rect{0, 0, 0.5f, 1});
         },
         true, false},
    };
    for (const auto& c : cases) {
        // Both flags are cleared before each change, so what is read afterwards comes from that
        // change alone. A new UV rect moves only vertex data and must leave the material flag
        // alone.
        raw->m_VertsDirty = raw->m_MaterialDirty = false;
        c.change();
        EXPECT_EQ(raw->m_VertsDirty, c.vertices) << c.name;
        EXPECT_EQ(raw->m_MaterialDirty, c.material) << c.name;
    }
    MorvaEngine::Object::DestroyImmediate(first);
    MorvaEngine::Object::DestroyImmediate(second);
}

TEST_F(ImageTest, RawImageWithoutATextureDrawsTheWhiteTextureOrNothing) {
    MGameObject* go = UiGo("raw");
    auto* rt = static_cast<RectTransform*>(go->get_transform());
    rt->set_sizeDelta(Vector2{30, 20});
    RawImage* raw = go->AddComponent<RawImage>();
    // A texture that is gone counts as none.
    auto* texture = managed::New<MorvaEngine::Texture2D>(8, 8);
    raw->set_texture(texture);
    MorvaEngine::Object::DestroyImmediate(texture);
    // The qualified call skips RawImage's own version and gets the base class fallback, which may
    // be null; the two branches below cover both outcomes.
    MorvaEngine::Texture* white = raw->Graphic::get_mainTexture();
    EXPECT_EQ(raw->get_mainTexture(), white);
    VertexList* vbo = managed::New<VertexList>();
    // A marker vertex tells the outcomes apart: 1 means the list was not touched, 4 means it was
    // cleared and refilled, and 5 would mean the quad was appended to old contents.
    vbo->Add(MorvaEngine::UIVertex::get_simpleVert());
    raw->OnFillVBO(vbo);
    raw->SetNativeSize();
    if (white == nullptr) {
        // Nothing to draw: the list and the rect are left as they were.
        EXPECT_EQ(vbo->Count(), 1);
        EXPECT_FLOAT_EQ(rt->get_sizeDelta().x, 30);
        EXPECT_FLOAT_EQ(rt->get_sizeDelta().y, 20);
    } else {
        EXPECT_EQ(vbo->Count(), 4);
        EXPECT_FLOAT_EQ(rt->get_sizeDelta().x, float(white->get_width()));
    }
}

TEST_F(ImageTest, AlphaHitTestReadsThePixelOfTheDrawnSprite) {
    // An 8 x 1 texture: the left half at alpha 0.4, the right half opaque.
    auto* texture = managed::New<MorvaEngine::Texture2D>(8, 1);
    for (int32_t x = 0; x < 8; ++x) texture->SetPixel(x, 0, MorvaEngine::Color{1, 1, 1, x < 4 ? 0.4f : 1.0f});
    MorvaEngine::Sprite* sprite = MakeSprite(8, 1);
    // The texture is attached through the native sprite's render data, so both wrappers are first
    // resolved to their native objects by instance ID.
    auto* native = static_cast<Morva::Sprite*>(FindObjectFromInstanceID(sprite->GetInstanceID()));
    native->GetRenderData().texture =
        PPtr<Morva::Texture2D>(static_cast<Morva::Texture2D*>(FindObjectFromInstanceID(texture->GetInstanceID())));

    UiImage* image = MakeImage(100, 50, sprite, ImageType::Simple);
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{10, 25}, nullptr));  // threshold 1: no test
    image->set_eventAlphaThreshold(0.5f);
    // The point is scaled from the 100-unit width to the 8 pixels: 10 / 100 * 8 = 0.8 falls in
    // pixel 0 with alpha 0.4, and 90 / 100 * 8 = 7.2 falls in pixel 7, which is opaque.
    EXPECT_FALSE(image->IsRaycastLocationValid(Vector2{10, 25}, nullptr));
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{90, 25}, nullptr));
    // An alpha equal to the threshold counts as a hit.
    image->set_eventAlphaThreshold(0.4f);
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{10, 25}, nullptr));

    // Only an override sprite (no base sprite), sliced: the point maps through the drawn sprite.
    image->set_sprite(nullptr);
    image->set_overrideSprite(sprite);
    // The sprite has no border, so the sliced mapping is the same straight scaling and the two
    // points hit the same pixels as before.
    image->set_type(ImageType::Sliced);
    image->set_eventAlphaThreshold(0.5f);
    EXPECT_FALSE(image->IsRaycastLocationValid(Vector2{10, 25}, nullptr));
    EXPECT_TRUE(image->IsRaycastLocationValid(Vector2{90, 25}, nullptr));
    MorvaEngine::Object::DestroyImmediate(texture);
}
}  // namespace UiImageTests
