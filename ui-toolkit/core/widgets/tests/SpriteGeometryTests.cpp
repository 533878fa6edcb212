// The image widgets' fills as geometry: nine-slice boundaries with flipping and the invisible centre,
// tiles cut at the last column and row, the radial cuts, the advanced mode's per-region tiling and its
// corner rule, minimum sizes from the border, the drawing colour, and the vertex limit that ends fills
// of huge or unbounded rectangles.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/tests/TestWidgets.h"
#include "ui-toolkit/tests/ToolkitWorld.h"

namespace spritegeometrytest {
using MorvaEngine::Color;
using MorvaEngine::Color32;
using MorvaEngine::Rect;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;
using Type = UIBasicSprite::Type;
using Dir = UIBasicSprite::FillDirection;
using Adv = UIBasicSprite::AdvancedType;
using Flip = UIBasicSprite::Flip;

// Each test makes a sprite with the fixture's Sprite, sets its public fields, and passes it to
// Fill, which runs OnFill once and copies the resulting lists into a Geometry. The expectations
// then read that copy by quad index, so they depend on the order in which a fill emits its quads
// as well as on their corners. No frame is run, so everything a fill needs has to be set by hand
// before Fill is called. Changing a field afterwards has no effect on a Geometry already taken,
// and the tests that vary one sprite call Fill again after each change.
struct Geometry {
    std::vector<Vector3> v;
    std::vector<Vector2> uv;
    std::vector<Color32> c;
    // The division drops an incomplete quad at the end; Fill reports a vertex count that is not a
    // multiple of 4 on its own.
    size_t Quads() const { return v.size() / 4; }
    // Quad q's corners as (x0, y0, x1, y1) and its coordinates likewise.
    Vector4 Pos(size_t q) const { return Vector4{v[q * 4].x, v[q * 4].y, v[q * 4 + 2].x, v[q * 4 + 2].y}; }
    // Corners 0 and 2 are diagonal opposites and are not sorted, so a mirrored quad shows a first
    // coordinate larger than its third. Corners 1 and 3 stay unseen, which is enough for
    // rectangles but not for radially cut pieces.
    Vector4 UV(size_t q) const { return Vector4{uv[q * 4].x, uv[q * 4].y, uv[q * 4 + 2].x, uv[q * 4 + 2].y}; }
};

// The components are checked one by one with an absolute tolerance, so a failure shows which side
// is off, and the label tells which case it came from.
void ExpectVec4(Vector4 actual, Vector4 expected, const std::string& what, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps) << what;
    EXPECT_NEAR(actual.y, expected.y, eps) << what;
    EXPECT_NEAR(actual.z, expected.z, eps) << what;
    EXPECT_NEAR(actual.w, expected.w, eps) << what;
}

class SpriteGeometryTest : public liroTest::ToolkitTest {
  protected:
    // A sprite drawing (0, 0) to (width, height) of its own space.
    LiroTestSprite* Sprite(Type type, int w = 100, int h = 100) {
        // Each call makes a new object, so table-driven tests carry no setting from one case into
        // the next.
        auto* s = scene.Make("Sprite")->AddComponent<LiroTestSprite>();
        // With this pivot the drawn rectangle starts at the origin; a centred 100-unit sprite
        // would run from -50 to 50 and none of the expected positions would hold.
        s->set_pivot(UIWidget::Pivot::BottomLeft);
        s->SetDimensions(w, h);
        s->set_type(type);
        // The tests call OnFill directly, so the alpha that goes into the vertex colours is
        // supplied here.
        s->finalAlpha = 1.0f;
        return s;
    }
    MorvaEngine::Texture2D* Texture(int w, int h) {
        auto* t = managed::New<MorvaEngine::Texture2D>(w, h, MorvaEngine::TextureFormat::RGBA32, false);
        scene.TrackObject(t);
        return t;
    }
    // The three lists are new on every call, so filling the same sprite twice gives two separate
    // results and the second does not append to the first.
    Geometry Fill(LiroTestSprite* s) {
        auto* v = managed::New<BetterList<Vector3>>();
        auto* u = managed::New<BetterList<Vector2>>();
        auto* c = managed::New<BetterList<Color32>>();
        s->OnFill(v, u, c);
        Geometry g;
        // The copy loop indexes all three lists by the vertex count, so their sizes have to agree.
        EXPECT_EQ(v->size, u->size);
        EXPECT_EQ(v->size, c->size);
        EXPECT_EQ(v->size % 4, 0);
        // Only the first size entries are read, since a list's buffer may be longer than its
        // contents. An empty fill never touches the buffer at all.
        for (int32_t i = 0; i < v->size; ++i) {
            g.v.push_back(v->buffer->Get()[i]);
            g.uv.push_back(u->buffer->Get()[i]);
            g.c.push_back(c->buffer->Get()[i]);
        }
        return g;
    }
};

TEST_F(SpriteGeometryTest, SlicedDrawsNineQuadsEightWithoutItsCentreAndOneWithoutABorder) {
    // A border is (left, bottom, right, top), and the counts are quads times four: 9 give 36, 8
    // give 32. A single nonzero side is enough for the nine-slice layout, so the border of 1 at
    // the top still yields all eight outer quads, those of zero width included. A tiled centre in
    // the Sliced type remains one quad.
    struct Case {
        Type type;
        Vector4 border;
        Adv centre;
        size_t vertices;
    } cases[] = {
        {Type::Sliced, {10, 5, 10, 5}, Adv::Sliced, 36},    {Type::Sliced, {10, 5, 10, 5}, Adv::Tiled, 36},
        {Type::Sliced, {10, 5, 10, 5}, Adv::Invisible, 32}, {Type::Sliced, {0, 0, 0, 0}, Adv::Sliced, 4},
        {Type::Advanced, {0, 0, 0, 0}, Adv::Sliced, 4},     {Type::Sliced, {0, 0, 0, 1}, Adv::Invisible, 32},
    };
    MorvaEngine::Texture2D* tex = Texture(64, 64);
    for (const Case& k : cases) {
        LiroTestSprite* s = Sprite(k.type);
        s->tex = tex;
        s->border = k.border;
        s->centerType = k.centre;
        Geometry g = Fill(s);
        EXPECT_EQ(g.v.size(), k.vertices) << int(k.type) << " border " << k.border.x << " centre " << int(k.centre);
    }
}

TEST_F(SpriteGeometryTest, SlicedBoundariesFollowTheBorderAndFlipExchangesItsSides) {
    LiroTestSprite* s = Sprite(Type::Sliced, 100, 50);
    s->border = Vector4{10, 5, 10, 5};
    // The rectangle is (x, y, width, height), so the inner edges lie at 0.1 and 0.9 across and at
    // 0.2 and 0.8 up.
    s->inner = Rect{0.1f, 0.2f, 0.8f, 0.6f};
    Geometry g = Fill(s);
    ASSERT_EQ(g.Quads(), 9u);
    // Column by column from the left, each from the bottom up.
    const float columns[4] = {g.Pos(0).x, g.Pos(0).z, g.Pos(3).z, g.Pos(6).z};
    // Quads 0, 1 and 2 stack up in the left column, so their upper edges give the rows. Quads 3
    // and 6 begin the next two columns and give the column edges the same way.
    const float rows[4] = {g.Pos(0).y, g.Pos(0).w, g.Pos(1).w, g.Pos(2).w};
    EXPECT_EQ(std::vector<float>(columns, columns + 4), (std::vector<float>{0, 10, 90, 100}));
    EXPECT_EQ(std::vector<float>(rows, rows + 4), (std::vector<float>{0, 5, 45, 50}));
    EXPECT_FLOAT_EQ(g.v[1].y, 5.0f);  // the first quad: (0, 0), (0, 5), (10, 5), (10, 0)
    EXPECT_FLOAT_EQ(g.v[3].x, 10.0f);
    ExpectVec4(g.UV(0), Vector4{0, 0, 0.1f, 0.2f}, "outer min to inner min");
    ExpectVec4(g.UV(8), Vector4{0.9f, 0.8f, 1, 1}, "inner max to outer max");

    // Unequal sides make the exchange visible. Unflipped, the inner columns would fall at 10 and
    // 80; flipped, they fall at 20 and 100 - 10 = 90.
    s->border = Vector4{10, 5, 20, 5};
    s->set_flip(Flip::Horizontally);
    g = Fill(s);
    EXPECT_FLOAT_EQ(g.Pos(0).z, 20.0f);  // the right border's width on the left
    EXPECT_FLOAT_EQ(g.Pos(3).z, 90.0f);
    ExpectVec4(g.UV(0), Vector4{1, 0, 0.9f, 0.2f}, "mirrored: outer max to inner max");

    s->set_flip(Flip::Both);
    // With 5 at the bottom and 8 at the top, a vertical flip puts the row edges at 8 and 50 - 5 =
    // 45 instead of 5 and 42.
    s->border = Vector4{10, 5, 20, 8};
    g = Fill(s);
    EXPECT_FLOAT_EQ(g.Pos(0).w, 8.0f);  // the top border's height at the bottom
    EXPECT_FLOAT_EQ(g.Pos(1).w, 45.0f);
    ExpectVec4(g.UV(0), Vector4{1, 1, 0.9f, 0.8f}, "both mirrored");
}

TEST_F(SpriteGeometryTest, SimpleCoordinatesFollowTheFlip) {
    // The outer rectangle spans 0.25 to 0.75 across and 0.5 to 1 up. A flip swaps the two ends of
    // its axis in the coordinates only; the position stays the same in all four cases.
    struct Case {
        Flip flip;
        Vector4 uv;
    } cases[] = {{Flip::Nothing, {0.25f, 0.5f, 0.75f, 1}},
                 {Flip::Horizontally, {0.75f, 0.5f, 0.25f, 1}},
                 {Flip::Vertically, {0.25f, 1, 0.75f, 0.5f}},
                 {Flip::Both, {0.75f, 1, 0.25f, 0.5f}}};
    for (const Case& k : cases) {
        LiroTestSprite* s = Sprite(Type::Simple);
        s->outer = Rect{0.25f, 0.5f, 0.5f, 0.5f};
        s->set_flip(k.flip);
        Geometry g = Fill(s);
        ASSERT_EQ(g.Quads(), 1u);
        ExpectVec4(g.Pos(0), Vector4{0, 0, 100, 100}, "position");
        ExpectVec4(g.UV(0), k.uv, "flip " + std::to_string(int(k.flip)));
    }
}

TEST_F(SpriteGeometryTest, TilesStartBottomLeftAndOnlyTheLastColumnAndRowAreCut) {
    // Tiles of 100 units fill 250 by 100 in one row of three columns, the last with 50 units left.
    LiroTestSprite* s = Sprite(Type::Tiled, 250, 100);
    s->tex = Texture(200, 200);
    s->inner = Rect{0.25f, 0.25f, 0.5f, 0.5f};  // 100 texels a tile
    Geometry g = Fill(s);
    ASSERT_EQ(g.Quads(), 3u);
    ExpectVec4(g.Pos(0), Vector4{0, 0, 100, 100}, "first tile");
    ExpectVec4(g.Pos(2), Vector4{200, 0, 250, 100}, "the last tile, 50 wide");
    ExpectVec4(g.UV(0), Vector4{0.25f, 0.25f, 0.75f, 0.75f}, "a whole tile");
    // Half of the last tile fits, so its right coordinate is 0.25 + 0.5 x 50/100 = 0.5. The
    // texture is cut there and not squeezed into the narrower quad.
    ExpectVec4(g.UV(2), Vector4{0.25f, 0.25f, 0.5f, 0.75f}, "cut halfway");

    // Two rows, the second cut; pixel size 0.5 halves the tiles.
    s->SetDimensions(100, 75);
    // The tiles become 50 by 50, so a width of 100 takes two whole columns and a height of 75
    // takes one whole row and one of 25.
    s->pixelSize = 0.5f;
    g = Fill(s);
    ASSERT_EQ(g.Quads(), 4u);
    ExpectVec4(g.Pos(3), Vector4{50, 50, 100, 75}, "the last row, 25 high");
    // 25 of the tile's 50 units remain, which gives 0.25 + 0.5 x 25/50 = 0.5.
    EXPECT_NEAR(g.UV(3).w, 0.5f, 1e-5f);

    s->set_flip(Flip::Horizontally);
    g = Fill(s);
    // The first quad's left edge now takes the inner rectangle's right side, 0.25 + 0.5 = 0.75.
    EXPECT_FLOAT_EQ(g.UV(0).x, 0.75f);
}

TEST_F(SpriteGeometryTest, TilesUnderTwoTexelsOrWithoutATextureDrawNothing) {
    LiroTestSprite* tiled = Sprite(Type::Tiled);
    tiled->tex = Texture(64, 64);
    tiled->inner = Rect{0, 0, 1.0f / 64.0f, 1};  // one texel wide
    EXPECT_EQ(Fill(tiled).v.size(), 0u);
    // Exactly two texels is already enough to draw, so this pair of cases pins both sides of the
    // limit.
    tiled->inner = Rect{0, 0, 2.0f / 64.0f, 1};
    EXPECT_EQ(Fill(tiled).Quads(), 100u);  // 50 columns, two rows of 64 (the second cut)
    tiled->tex = nullptr;
    EXPECT_EQ(Fill(tiled).v.size(), 0u);
    LiroTestSprite* advanced = Sprite(Type::Advanced);
    advanced->border = Vector4{4, 4, 4, 4};
    // This sprite is given no texture, and its border rules out the single quad that a borderless
    // advanced sprite draws.
    EXPECT_EQ(Fill(advanced).v.size(), 0u);
}

TEST_F(SpriteGeometryTest, RadialFillsCutThePiecesTheAmountReaches) {
    const float k = 41.421356f;  // tan(22.5 degrees) x 100
    // The full-circle fill grows from the top-left quarter to the bottom-left and then the
    // bottom-right one, but the quads are emitted by position: bottom-left, top-left,
    // bottom-right. Amounts that end on a piece's edge give whole rectangles. An amount of 0.0009
    // counts as empty, and 1 gives a single quad instead of one for each piece.
    struct Case {
        Dir dir;
        float amount;
        std::vector<Vector4> quads;  // (x0, y0, x1, y1) of whole pieces
    } cases[] = {
        {Dir::Radial360, 0.25f, {{0, 50, 50, 100}}},
        {Dir::Radial360, 0.5f, {{0, 0, 50, 50}, {0, 50, 50, 100}}},
        {Dir::Radial360, 0.75f, {{0, 0, 50, 50}, {0, 50, 50, 100}, {50, 0, 100, 50}}},
        {Dir::Radial360, 0.0009f, {}},
        {Dir::Radial360, 1.0f, {{0, 0, 100, 100}}},
        {Dir::Radial180, 1.0f, {{0, 0, 100, 100}}},
        {Dir::Radial90, 1.0f, {{0, 0, 100, 100}}},
        {Dir::Radial180, 0.5f, {{0, 0, 50, 100}}},
        {Dir::Horizontal, 0.5f, {{0, 0, 50, 100}}},
        {Dir::Vertical, 0.25f, {{0, 0, 100, 25}}},
    };
    for (const Case& c : cases) {
        LiroTestSprite* s = Sprite(Type::Filled);
        s->set_fillDirection(c.dir);
        s->set_fillAmount(c.amount);
        Geometry g = Fill(s);
        const std::string what = "direction " + std::to_string(int(c.dir)) + " at " + std::to_string(c.amount);
        ASSERT_EQ(g.Quads(), c.quads.size()) << what;
        for (size_t q = 0; q < c.quads.size(); ++q) {
            ExpectVec4(g.Pos(q), c.quads[q], what);
            // The sprite is 100 units wide and high and shows the whole texture, so each
            // coordinate is its position divided by 100.
            ExpectVec4(g.UV(q), c.quads[q] * 0.01f, what + " (coordinates)");
        }
    }

    // The cut pieces themselves, corner by corner.
    struct Cut {
        Dir dir;
        float amount;
        bool invert;
        // All four vertices are listed in the order they are emitted, because a cut piece is no
        // rectangle and two opposite corners would not describe it. A triangle repeats one corner
        // to remain a quad.
        std::vector<Vector2> corners;
    } cuts[] = {
        // Radial90 about the bottom-left corner up to the ray at 22.5 degrees.
        {Dir::Radial90, 0.25f, false, {{0, 0}, {100, k}, {100, k}, {100, 0}}},
        // Radial180: the triangle of the bottom edge's middle and the left corners.
        {Dir::Radial180, 0.25f, false, {{0, 0}, {0, 100}, {0, 100}, {50, 0}}},
        // Inverted horizontally: the right part remains.
        {Dir::Horizontal, 0.25f, true, {{75, 0}, {75, 100}, {100, 100}, {100, 0}}},
    };
    // In the Radial180 row, a quarter of the whole amount is half of the left 50 by 100 piece, so
    // the cut follows that piece's diagonal from (50, 0) to (0, 100).
    for (const Cut& c : cuts) {
        LiroTestSprite* s = Sprite(Type::Filled);
        s->set_fillDirection(c.dir);
        s->set_fillAmount(c.amount);
        s->set_invert(c.invert);
        Geometry g = Fill(s);
        ASSERT_EQ(g.v.size(), c.corners.size()) << int(c.dir);
        for (size_t i = 0; i < c.corners.size(); ++i) {
            EXPECT_NEAR(g.v[i].x, c.corners[i].x, 1e-3f) << int(c.dir) << " corner " << i;
            EXPECT_NEAR(g.v[i].y, c.corners[i].y, 1e-3f) << int(c.dir) << " corner " << i;
            // The coordinates are a hundredth of the positions, and so is their tolerance: 1e-3
            // becomes 1e-5.
            EXPECT_NEAR(g.uv[i].x, c.corners[i].x * 0.01f, 1e-5f) << int(c.dir) << " corner " << i;
            EXPECT_NEAR(g.uv[i].y, c.corners[i].y * 0.01f, 1e-5f) << int(c.dir) << " corner " << i;
        }
    }
}

TEST_F(SpriteGeometryTest, AdvancedCentreTilesAndTheCornerRule) {
    LiroTestSprite* s = Sprite(Type::Advanced);
    s->tex = Texture(64, 64);
    s->inner = Rect{0.25f, 0.25f, 0.5f, 0.5f};  // 32-unit tiles
    s->border = Vector4{10, 10, 10, 10};
    s->centerType = Adv::Tiled;
    Geometry g = Fill(s);
    // Column 0 (three cells), the bottom edge, nine centre tiles, the top edge, column 2.
    ASSERT_EQ(g.Quads(), 3u + 1u + 9u + 1u + 3u);
    // Rows from the bottom, tiles from the left: 32, 32 and 16 units wide.
    const float widths[3] = {g.Pos(4).z - g.Pos(4).x, g.Pos(5).z - g.Pos(5).x, g.Pos(6).z - g.Pos(6).x};
    // The centre cell runs from 10 to 90, and its 80 units hold two whole tiles and a rest of 16.
    // Four quads come before it, so its rows of three begin at quads 4, 7 and 10.
    EXPECT_EQ(std::vector<float>(widths, widths + 3), (std::vector<float>{32, 32, 16}));
    EXPECT_FLOAT_EQ(g.Pos(6).z, 90.0f);
    // The cut tile keeps 16 of 32 units: 0.25 + 0.5 x 16/32 = 0.5.
    EXPECT_NEAR(g.UV(6).z, 0.5f, 1e-5f);  // halfway between the inner rectangle's edges
    EXPECT_FLOAT_EQ(g.Pos(10).w, 90.0f);  // the third row cut at the cell's top
    EXPECT_FLOAT_EQ(g.Pos(10).w - g.Pos(10).y, 16.0f);

    // In these cases the corner appears exactly when one of the two edges meeting there is sliced;
    // two tiled or two invisible edges leave it out.
    struct Case {
        Adv left, bottom;
        bool bottomLeftCorner;
    } cases[] = {{Adv::Tiled, Adv::Tiled, false},
                 {Adv::Sliced, Adv::Tiled, true},
                 {Adv::Tiled, Adv::Sliced, true},
                 {Adv::Invisible, Adv::Invisible, false}};
    for (const Case& c : cases) {
        s->centerType = Adv::Invisible;
        // The one sprite is reused, so both edge modes are assigned in every pass and no case
        // inherits the previous one's.
        s->leftType = c.left;
        s->bottomType = c.bottom;
        g = Fill(s);
        // The number of quads before the corner changes with the modes, so it is looked up by its
        // exact rectangle and not by index.
        bool found = false;
        for (size_t q = 0; q < g.Quads(); ++q)
            found = found || (g.Pos(q).x == 0 && g.Pos(q).y == 0 && g.Pos(q).z == 10 && g.Pos(q).w == 10);
        EXPECT_EQ(found, c.bottomLeftCorner) << "left " << int(c.left) << " bottom " << int(c.bottom);
    }
    // A tiled left edge: tiles of 32 up the 80-unit cell, spanning its width.
    s->leftType = Adv::Tiled;
    // The sliced bottom edge keeps the bottom-left corner as quad 0. The left edge's tiles
    // therefore are quads 1 to 3, reaching from 10 to 42, to 74 and, cut to 16 units, to 90.
    s->bottomType = Adv::Sliced;
    g = Fill(s);
    EXPECT_EQ(g.Pos(1).x, 0.0f);
    EXPECT_EQ(g.Pos(1).z, 10.0f);
    EXPECT_FLOAT_EQ(g.Pos(1).w - g.Pos(1).y, 32.0f);
    EXPECT_FLOAT_EQ(g.Pos(3).w, 90.0f);
}

TEST_F(SpriteGeometryTest, MinimumSizesComeFromTheBorderMadeEven) {
    // The two borders of an axis are added, scaled by the pixel size and brought up to an even
    // number, never below 2: 3 + 4 = 7 gives 8, and (5 + 5) x 2 gives 20. The fraction in 1.25 +
    // 1.25 = 2.5 counts too, since the result is 4 and not 2. A simple sprite ignores its border.
    struct Case {
        Type type;
        Vector4 border;
        float pixelSize;
        int minWidth, minHeight;
    } cases[] = {{Type::Sliced, {3, 0, 4, 0}, 1, 8, 2},
                 {Type::Sliced, {0, 0, 0, 0}, 1, 2, 2},
                 {Type::Advanced, {3, 5, 3, 5}, 2, 12, 20},
                 {Type::Simple, {30, 30, 30, 30}, 1, 2, 2},
                 {Type::Sliced, {1.25f, 0, 1.25f, 0}, 1, 4, 2}};
    for (const Case& c : cases) {
        LiroTestSprite* s = Sprite(c.type);
        s->border = c.border;
        s->pixelSize = c.pixelSize;
        EXPECT_EQ(s->get_minWidth(), c.minWidth) << int(c.type) << " " << c.border.x;
        EXPECT_EQ(s->get_minHeight(), c.minHeight) << int(c.type) << " " << c.border.y;
    }
    LiroTestSprite* s = Sprite(Type::Sliced);
    s->border = Vector4{3, 0, 4, 0};
    // The setter applies the same minimum, so the border has to be in place before the width is
    // asked for.
    s->set_width(1);
    EXPECT_EQ(s->get_width(), 8);
}

TEST_F(SpriteGeometryTest, TheDrawingColourTakesTheFinalAlphaPremultipliedAndLinear) {
    LiroTestSprite* s = Sprite(Type::Simple);
    s->set_color(Color{1, 1, 1, 0.25f});  // the colour's own alpha is replaced by the final alpha
    s->finalAlpha = 0.5f;
    s->pma = true;
    // 1 x 0.5 x 255 is 127.5, and the conversion to bytes cuts it to 127. Without
    // premultiplication, as below, only the alpha byte shows the 0.5.
    Color32 c = Fill(s).c[0];
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{127, 127, 127, 127}));
    s->pma = false;
    c = Fill(s).c[0];
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{255, 255, 255, 127}));
    s->finalAlpha = 1.0f;
    s->pma = true;  // an alpha of exactly 1 multiplies nothing
    s->set_color(Color{0.5f, 0.5f, 0.5f, 1});
    c = Fill(s).c[0];
    EXPECT_EQ((std::vector<int>{c.r, c.g, c.b, c.a}), (std::vector<int>{127, 127, 127, 255}));

    // In the linear colour space red, green and blue are raised to 2.2 after the premultiplication.
    PlayerSettings* settings = CreateObject<PlayerSettings>();
    settings->m_ActiveColorSpace = 1;
    SetGlobalManagerAt(kPlayerSettings, settings);
    // The hook outlives this test, so the old one is kept and put back once both fills are done.
    bool (*savedLinear)() = GetPlayerSeams().supportsLinearColorSpace;
    GetPlayerSeams().supportsLinearColorSpace = [] { return true; };
    c = Fill(s).c[0];
    s->finalAlpha = 0.5f;
    // Both colours are stored first and compared only after the global state is restored. The
    // alpha is left out of the 2.2 power, so it stays at 127 while red falls to 12.
    Color32 half = Fill(s).c[0];
    GetPlayerSeams().supportsLinearColorSpace = savedLinear;
    // The manager slot is emptied before the settings object is destroyed, so it never refers to a
    // destroyed object.
    SetGlobalManagerAt(kPlayerSettings, nullptr);
    DestroySingleObject(settings);
    EXPECT_EQ((std::vector<int>{c.r, c.a}), (std::vector<int>{55, 255}));        // 0.5^2.2 = 0.2176
    EXPECT_EQ((std::vector<int>{half.r, half.a}), (std::vector<int>{12, 127}));  // 0.25^2.2 = 0.0474
}

TEST_F(SpriteGeometryTest, FillSettingsRaiseOnlyTheChangeFlagAndTheAmountIsClamped) {
    LiroTestSprite* s = Sprite(Type::Filled);
    // The setters called while building the sprite may have raised the flag, so it is cleared to
    // observe just the next call.
    s->ClearChanged();
    // The amount clamps to 0, which differs from the value the sprite starts with, so this counts
    // as a change.
    s->set_fillAmount(-1.0f);
    EXPECT_FLOAT_EQ(s->get_fillAmount(), 0.0f);
    EXPECT_TRUE(s->get_hasChangedSinceRebuild());
    s->ClearChanged();
    s->set_fillAmount(-5.0f);  // clamps to the same value
    EXPECT_FALSE(s->get_hasChangedSinceRebuild());
    s->set_fillAmount(2.0f);
    EXPECT_FLOAT_EQ(s->get_fillAmount(), 1.0f);
    EXPECT_TRUE(s->get_hasChangedSinceRebuild());
    s->ClearChanged();
    s->set_fillDirection(Dir::Radial360);  // the default
    s->set_invert(false);
    EXPECT_FALSE(s->get_hasChangedSinceRebuild());
    s->set_invert(true);
    EXPECT_TRUE(s->get_hasChangedSinceRebuild());
}

// Stored sizes may be anything: a fill stops at 65,000 vertices, which no draw call draws, and ends for
// an unbounded or undefined rectangle.
TEST_F(SpriteGeometryTest, HugeOrUnboundedRectanglesStopAtTheVertexLimit) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        Type type;
        Vector4 dims;
        // This is an upper bound. 65,000 vertices are 16,250 whole quads, so stopping there leaves
        // no quad incomplete. A rectangle of zero width has to draw nothing even when its height
        // is infinite.
        size_t most;
    } cases[] = {
        {Type::Tiled, {0, 0, 1e9f, 1e9f}, 65000},
        {Type::Tiled, {0, 0, inf, inf}, 65000},
        {Type::Tiled, {0, 0, 0, inf}, 0},
        {Type::Tiled, {nan, nan, nan, nan}, 0},
        {Type::Tiled, {-inf, 0, inf, 10}, 65000},
        {Type::Advanced, {0, 0, 1e9f, 1e9f}, 65000},
        {Type::Advanced, {0, 0, inf, inf}, 65000},
        {Type::Advanced, {-inf, -inf, inf, inf}, 65000},
        {Type::Advanced, {nan, nan, nan, nan}, 65000},
    };
    MorvaEngine::Texture2D* tex = Texture(64, 64);
    for (const Case& c : cases) {
        LiroTestSprite* s = Sprite(c.type);
        s->tex = tex;
        // 2/64 of a 64-texel texture is the smallest tile that still draws, which makes the tile
        // counts as large as they can get.
        s->inner = Rect{0.25f, 0.25f, 2.0f / 64.0f, 2.0f / 64.0f};  // two-texel tiles
        s->border = Vector4{4, 4, 4, 4};
        s->centerType = Adv::Tiled;
        // With every edge and the centre tiled, the limit has to hold across the regions together,
        // not just inside one of them.
        s->leftType = s->rightType = s->topType = s->bottomType = Adv::Tiled;
        // Sprite takes whole-number sizes, so infinite and undefined rectangles are supplied
        // through dims instead.
        s->useDims = true;
        s->dims = c.dims;
        // A fill that never ended would hang here, so returning at all is part of what is tested.
        Geometry g = Fill(s);
        EXPECT_LE(g.v.size(), c.most) << int(c.type) << " " << c.dims.z;
        // Only rectangles starting at a finite x must reach the limit exactly. For a start at
        // minus infinity or an undefined one, just the upper bound is required.
        if (c.most == 65000 && std::isfinite(c.dims.x)) {
            EXPECT_EQ(g.v.size(), 65000u) << int(c.type) << " " << c.dims.z;
        }
    }
}

}  // namespace spritegeometrytest
