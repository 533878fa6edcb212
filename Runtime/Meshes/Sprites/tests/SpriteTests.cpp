/*
 * Checks sprites without any renderer: defaults, bounds, derived UVs, padding and border
 * rectangles, the stored binary form and listener notification. Each test makes its sprites
 * through a local SpriteWorld, which destroys them and restores the global graphics caps at the
 * end of the test. UVs are derived only on AwakeAfterLoad, so tests first fill the render data and
 * then call it. The storage tests write a sprite to bytes and read them into a second, empty
 * sprite.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/tests/SpriteTestSupport.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

using spritetest::SpriteWorld;

// Binary write and read of a whole sprite through its transfer slots.
struct SpriteRecord {
    // Borrowed from the SpriteWorld. The two overloads below let the same record be handed to the
    // write and the read helper, and the transfer type picks the direction.
    Morva::Sprite* sprite;
    void Transfer(BinaryWriteTransfer& transfer) { sprite->TransferBinaryWrite(transfer); }
    void Transfer(BinaryReadTransfer& transfer) { sprite->TransferBinaryRead(transfer); }
};

// Replaces the whole geometry and leaves the UVs at zero, so a test can tell derived UVs from
// untouched ones. Indices are not checked against the vertex count, which the damaged-data test
// relies on.
void PutSpriteVertices(Morva::Sprite* s, std::initializer_list<Vector3f> positions,
                       std::initializer_list<uint16_t> indices) {
    SpriteRenderData& rd = s->GetRenderData();
    rd.vertices.clear();
    for (const Vector3f& p : positions) rd.vertices.push_back(SpriteVertex{p, Vector2f()});
    rd.indices.assign(indices);
}

TEST(Sprite, FreshSpriteDefaults) {
    SpriteWorld world;
    Morva::Sprite* s = world.MakeSprite(nullptr, Rectf());
    EXPECT_EQ(s->GetPixelsToUnits(), 100.0f);
    const Vector4f uv = s->GetRenderData().uvTransform;
    EXPECT_EQ(uv.x, 1.0f);
    EXPECT_EQ(uv.y, 0.0f);
    EXPECT_EQ(uv.z, 1.0f);
    EXPECT_EQ(uv.w, 0.0f);
    EXPECT_TRUE(s->GetRenderData().vertices.empty());
    EXPECT_EQ(s->GetRenderData().m_UVsDirty, 1);
    // An empty rectangle gives no width, but the box keeps a half depth of 0.1.
    const AABB b = s->GetBounds(0, 0);
    EXPECT_EQ(b.GetCenter(), Vector3f(0, 0, 0));
    EXPECT_FLOAT_EQ(b.GetExtent().x, 0.0f);
    EXPECT_FLOAT_EQ(b.GetExtent().z, 0.1f);
    const Vector4f outer = s->GetOuterUV();
    EXPECT_EQ(outer.z, 1.0f);  // no texture: the whole unit square
}

TEST(Sprite, BoundsFollowRectOffsetAndPixelsPerUnit) {
    SpriteWorld world;
    Morva::Sprite* s = world.MakeSprite(nullptr, Rectf(10, 10, 200, 100));
    s->SetOffset(Vector2f(50, -20));
    const AABB b = s->GetBounds(0, 0);
    // The offset is subtracted and divided by the pixels per unit: -50 / 100 is -0.5 and 20 / 100
    // is 0.2. The rectangle's own position of (10, 10) does not count.
    EXPECT_FLOAT_EQ(b.GetCenter().x, -0.5f);
    EXPECT_FLOAT_EQ(b.GetCenter().y, 0.2f);
    // 200 pixels are 2 units, so half is 1.
    EXPECT_FLOAT_EQ(b.GetExtent().x, 1.0f);
    EXPECT_FLOAT_EQ(b.GetExtent().y, 0.5f);
    // A negative size still gives a well-ordered box.
    s->SetRect(Rectf(0, 0, -200, 100));
    EXPECT_FLOAT_EQ(s->GetBounds(0, 0).GetExtent().x, 1.0f);
}

TEST(Sprite, UVsDeriveFromTheTransformOverTheRightTextureSize) {
    SpriteWorld world;
    struct Case {
        int w, h, npotLevel;
        float expectedU;  // of a vertex at x = 50 with transform (1, 0, ...)
    } cases[] = {
        {100, 64, 0, 50.0f / 128.0f},  // no non-power-of-two support: the padded device size
        {100, 64, 2, 50.0f / 100.0f},  // supported: the data size
        {128, 64, 0, 50.0f / 128.0f},  // powers of two always use the data size
    };
    for (const Case& c : cases) {
        // Set before the texture is made, since the caps decide which size the UVs are divided by.
        GetGraphicsCaps().npotTextureLevel = c.npotLevel;
        Morva::Texture2D* t = world.MakeTexture(c.w, c.h, [](int, int) { return uint8_t(255); });
        Morva::Sprite* s = world.MakeSprite(t, Rectf(0, 0, float(c.w), float(c.h)));
        PutSpriteVertices(s, {{50, 32, 0}}, {});
        // Without this bit the awake call would leave the UVs at zero.
        s->GetRenderData().settingsRaw = kSpriteUVsFromTransform;
        s->AwakeAfterLoad(0);
        EXPECT_FLOAT_EQ(s->GetRenderData().vertices[0].uv.x, c.expectedU) << c.w << " npot " << c.npotLevel;
        // 32 / 64 in each case, because the height is a power of two throughout.
        EXPECT_FLOAT_EQ(s->GetRenderData().vertices[0].uv.y, 0.5f);
        EXPECT_EQ(s->GetRenderData().m_UVsDirty, 0);
    }
}

// Separates two reasons for not deriving: without the transform bit nothing is left to do and the
// dirty flag clears, while with the bit but no texture the flag stays up.
TEST(Sprite, UVsStayWithoutTheTransformBitOrTexture) {
    SpriteWorld world;
    Morva::Sprite* plain = world.MakeSprite(nullptr, Rectf(0, 0, 4, 4));
    PutSpriteVertices(plain, {{3, 3, 0}}, {});
    plain->AwakeAfterLoad(0);
    EXPECT_EQ(plain->GetRenderData().vertices[0].uv.x, 0.0f);
    EXPECT_EQ(plain->GetRenderData().m_UVsDirty, 0) << "cleared even without derivation";

    Morva::Sprite* waiting = world.MakeSprite(nullptr, Rectf(0, 0, 4, 4));
    waiting->GetRenderData().settingsRaw = kSpriteUVsFromTransform;
    waiting->AwakeAfterLoad(0);
    EXPECT_EQ(waiting->GetRenderData().m_UVsDirty, 1) << "a later awake retries";

    // Invalidation marks every live sprite.
    Morva::Sprite::InvalidateAllSpriteRenderData();
    EXPECT_EQ(plain->GetRenderData().m_UVsDirty, 1);
}

TEST(Sprite, PaddingAndUVRectangles) {
    SpriteWorld world;
    GetGraphicsCaps().npotTextureLevel = 2;
    Morva::Texture2D* t = world.MakeTexture(64, 32, [](int, int) { return uint8_t(255); });
    Morva::Sprite* s = world.MakeSprite(t, Rectf(0, 0, 20, 10));
    SpriteRenderData& rd = s->GetRenderData();
    // A 16 x 8 texture rectangle placed at (1, 2) inside the 20 x 10 sprite, so the trimmed
    // margins differ on each side.
    rd.textureRect = Rectf(8, 4, 16, 8);
    rd.textureRectOffset = Vector2f(1, 2);
    const Vector4f padding = s->GetPadding();
    EXPECT_FLOAT_EQ(padding.x, 1);
    EXPECT_FLOAT_EQ(padding.y, 2);
    EXPECT_FLOAT_EQ(padding.z, 3);  // 20 - (1 + 16)
    EXPECT_FLOAT_EQ(padding.w, 0);  // 10 - (2 + 8)
    const Vector4f outer = s->GetOuterUV();
    EXPECT_FLOAT_EQ(outer.x, 8.0f / 64);
    // The top edge: (4 + 8) / 32.
    EXPECT_FLOAT_EQ(outer.w, 12.0f / 32);
    // A right border equal to the right padding reaches the right edge of the texture rectangle.
    s->SetBorder(Vector4f(0, 0, 3, 0));
    const Vector4f inner = s->GetInnerUV();
    // The border ends at 20 - 3 = 17 in the sprite, which is 16 in the texture rectangle after its
    // offset of 1: (8 + 16) / 64.
    EXPECT_FLOAT_EQ(inner.z, outer.z);
    EXPECT_FLOAT_EQ(inner.x, (8.0f - 1.0f) / 64) << "with zero border the inner rect moves by the padding";
    // The left and right borders add up to the minimum width: 0 + 3.
    EXPECT_FLOAT_EQ(s->GetMinSize().x, 3.0f);
}

TEST(Sprite, BinaryFormRoundTripsAndPadsOddIndexCounts) {
    SpriteWorld world;
    Morva::Sprite* s = world.MakeSprite(nullptr, Rectf(1, 2, 3, 4));
    PutSpriteVertices(s, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {0, 1, 2});
    s->GetRenderData().settingsRaw = 0x81;
    // A value the reader could not produce by itself, so finding zero later proves the UVs were
    // not written.
    s->GetRenderData().vertices[0].uv = Vector2f(9, 9);
    SpriteRecord writer{s};
    std::vector<uint8_t> bytes = meshtest::WriteRecord(writer);
    // name (4 + pad), rect 16, offset 8, border 16, ppu 4, extrude 4, texture 8, vertices 4 + 36, indices 4 + 6 + 2
    // padding, textureRect 16, offset 8, settings 4, uvTransform 16.
    const size_t expected = 4 + 16 + 8 + 16 + 4 + 4 + 8 + 40 + 12 + 16 + 8 + 4 + 16;
    // The parts add up to 156 bytes. A changed field order or width must be reflected in this sum
    // and in the offset used by the damaged-data test.
    EXPECT_EQ(bytes.size(), expected);

    Morva::Sprite* copy = world.MakeSprite(nullptr, Rectf());
    SpriteRecord record{copy};
    ASSERT_TRUE(meshtest::ReadRecord(record, bytes));
    EXPECT_EQ(copy->GetRect(), Rectf(1, 2, 3, 4));
    ASSERT_EQ(copy->GetRenderData().vertices.size(), 3u);
    EXPECT_EQ(copy->GetRenderData().vertices[2].pos, Vector3f(7, 8, 9));
    EXPECT_EQ(copy->GetRenderData().vertices[0].uv.x, 0.0f) << "uvs are never stored";
    EXPECT_EQ(copy->GetRenderData().indices, std::vector<uint16_t>({0, 1, 2}));
    EXPECT_EQ(copy->GetRenderData().settingsRaw, 0x81u);
    EXPECT_TRUE(copy->GetRenderData().IsPackedTightly());
}

TEST(Sprite, AnIndexPastTheVerticesLoadsEmptyWithAnError) {
    SpriteWorld world;
    Morva::Sprite* s = world.MakeSprite(nullptr, Rectf(0, 0, 4, 4));
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    PutSpriteVertices(s, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 3});
    SpriteRecord writer{s};
    const std::vector<uint8_t> bytes = meshtest::WriteRecord(writer);
    Morva::Sprite* copy = world.MakeSprite(nullptr, Rectf());
    SpriteRecord record{copy};
    // Must exist before the read, to catch the message logged during it.
    meshtest::LogCapture log;
    // The read itself succeeds; only the geometry is dropped, vertices and indices together.
    ASSERT_TRUE(meshtest::ReadRecord(record, bytes));
    EXPECT_TRUE(copy->GetRenderData().vertices.empty());
    EXPECT_TRUE(copy->GetRenderData().indices.empty());
    EXPECT_TRUE(log.Contains("triangle index past its 3 vertices"));

    // A count far beyond the bytes is refused by the reader, not allocated.
    std::vector<uint8_t> damaged = bytes;
    // The fields before the vertex array take 60 bytes, so its count starts there.
    const size_t verticesCount = 4 + 16 + 8 + 16 + 4 + 4 + 8;
    const int32_t huge = 0x7FFFFFF0;
    std::memcpy(damaged.data() + verticesCount, &huge, 4);
    Morva::Sprite* third = world.MakeSprite(nullptr, Rectf());
    SpriteRecord thirdRecord{third};
    meshtest::ReadRecord(thirdRecord, damaged);
    // The result of the read is left open; what matters is that no more vertices appear than the
    // bytes can hold.
    EXPECT_LE(third->GetRenderData().vertices.size(), 3u);
}

// Counts destruction calls, so a second notification would show; bounds changes are ignored.
class RecordingSpriteListener : public MeshListener {
  public:
    int destroyed = 0;
    void OnListenedObjectDestroyed() override { ++destroyed; }
    void OnListenedBoundsChanged() override {}
};

TEST(Sprite, DestructionTellsListenersAndUnlinksThem) {
    SpriteWorld world;
    Morva::Sprite* s = world.MakeSprite(nullptr, Rectf());
    RecordingSpriteListener listener;
    s->GetListeners().PushBack(listener.GetListenerNode());
    // The sprite is destroyed by hand below, so the world must drop it first or its destructor
    // would destroy it again.
    world.Forget(s);
    DestroySingleObject(s);
    EXPECT_EQ(listener.destroyed, 1);
    // The listener outlives the sprite here, so its node must not stay linked into a list that is
    // gone.
    EXPECT_FALSE(listener.GetListenerNode().IsInList());
}

}  // namespace
