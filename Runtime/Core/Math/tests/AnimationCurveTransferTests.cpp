/*
 * Tests the serialized form of AnimationCurve: its binary layout, keys used in place from a
 * resource image, and its type tree. WriteCurveBytes and ReadCurveBytes run TransferAnimationCurve
 * over an in-memory buffer, while CurveOwner embeds a curve as a named field for the type tree.
 * Each test calls EnsureObjectModelForTests before it transfers anything.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Core/Math/AnimationCurveTransfer.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TransferFunctions.h"

namespace {

// A record holding a curve field, as an owner's transfer sees it.
struct CurveOwner {
    AnimationCurve curve;
    MORVA_DECLARE_SERIALIZE(CurveOwner)
};
template <class TransferFunction>
void CurveOwner::Transfer(TransferFunction& transfer) {
    transfer.Transfer(curve, "rolloffCustomCurve");
}

// CompleteWriting runs before bytes is returned, while the cache and writer that refer to it are
// still alive.
std::vector<uint8_t> WriteCurveBytes(AnimationCurve& curve) {
    std::vector<uint8_t> bytes;
    MemoryCacheWriter cache(bytes);
    CachedWriter writer;
    writer.InitWrite(cache);
    BinaryWriteTransfer transfer(0);
    transfer.SetWriter(writer);
    TransferAnimationCurve(transfer, curve);
    writer.CompleteWriting();
    return bytes;
}

// Passing an image puts it in slot 0 and makes it active, so the keys are then found by an offset
// into it instead of following the count.
void ReadCurveBytes(const std::vector<uint8_t>& bytes, AnimationCurve& curve, ResourceImage* image = nullptr) {
    MemoryCacheReader cache(const_cast<std::vector<uint8_t>&>(bytes));
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    ResourceImage* images[CachedReader::kResourceImageCount] = {image, nullptr, nullptr};
    reader.SetResourceImages(images);
    if (image != nullptr) reader.SetActiveResourceImage(0);
    BinaryReadTransfer transfer(0);
    transfer.SetReader(reader);
    TransferAnimationCurve(transfer, curve);
    reader.End();
}

TEST(AnimationCurveTransfer, EmptyCurveIsTwelveBytesAndKeysRoundTrip) {
    EnsureObjectModelForTests();
    AnimationCurve empty;
    // A 4-byte count of zero and two 4-byte wrap modes.
    EXPECT_EQ(WriteCurveBytes(empty).size(), 12u);

    AnimationCurve curve;
    curve.AddKey(Keyframe(0.0f, 1.0f));
    curve.AddKey(Keyframe(1.0f, 0.0f));
    curve.m_PreInfinity = kInternalRepeat;
    std::vector<uint8_t> bytes = WriteCurveBytes(curve);
    // The count, two keys of 16 bytes each (time, value and two slopes) and the two wrap modes: 44
    // bytes.
    ASSERT_EQ(bytes.size(), 4u + 32 + 8);
    AnimationCurve back;
    // Sampling the still empty curve first means the checks after the read would also notice an
    // answer left over from before it.
    EXPECT_FLOAT_EQ(back.Evaluate(0.5f), 0.0f);
    ReadCurveBytes(bytes, back);
    ASSERT_EQ(back.GetKeyCount(), 2);
    EXPECT_EQ(back.m_PreInfinity, kInternalRepeat);
    EXPECT_FLOAT_EQ(back.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(back.Evaluate(1.0f), 0.0f);
}

TEST(AnimationCurveTransfer, CountBeyondTheBytesReadsAsEmpty) {
    EnsureObjectModelForTests();
    // A little-endian count of 0x0FFFFFFF keys, nearly 4 GiB at 16 bytes each, with only 8 bytes
    // after it.
    std::vector<uint8_t> bytes = {0xFF, 0xFF, 0xFF, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0};
    AnimationCurve curve;
    // Starting with a key shows that a refused count empties the curve rather than leaving its old
    // contents.
    curve.AddKey(Keyframe(0.0f, 5.0f));
    ReadCurveBytes(bytes, curve);
    EXPECT_EQ(curve.GetKeyCount(), 0);
}

TEST(AnimationCurveTransfer, ResourceImageKeysAreUsedInPlaceUntilTheCurveChanges) {
    EnsureObjectModelForTests();
    const Keyframe keys[2] = {Keyframe(0.0f, 2.0f), Keyframe(2.0f, 4.0f)};
    // The process id keeps test processes running at the same time from sharing the file.
    std::string path = ::testing::TempDir() + std::to_string(::getpid()) + "-curve_keys.resS";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Four bytes of padding move the keys to offset 4, so ignoring the offset would read wrong
    // keys.
    uint32_t pad = 0;
    std::fwrite(&pad, 4, 1, f);
    std::fwrite(keys, sizeof(keys), 1, f);
    std::fclose(f);
    ResourceImage image(path.c_str(), false);
    // Count 2 at offset 4, then the wrap modes.
    std::vector<uint8_t> bytes = {2, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0};
    AnimationCurve curve;
    ReadCurveBytes(bytes, curve, &image);
    ASSERT_EQ(curve.GetKeyCount(), 2);
    // The key array points into the image, so the image has to outlive that use; here it is
    // declared before the curve and destroyed after it. Adding a key moves the curve to storage of
    // its own.
    EXPECT_FALSE(curve.GetKeys().owns_data());
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 4.0f);
    curve.AddKey(Keyframe(3.0f, 1.0f));
    EXPECT_TRUE(curve.GetKeys().owns_data());
    EXPECT_EQ(curve.GetKeyCount(), 3);
    std::remove(path.c_str());
}

TEST(AnimationCurveTransfer, TypeTreeHasVersionTwoAndHiddenParts) {
    EnsureObjectModelForTests();
    CurveOwner owner;
    TypeTree root;
    TypeTreeTransfer transfer(root, 0, &owner, sizeof(owner));
    // The root node is opened and closed by hand around Transfer, which makes the curve its only
    // child.
    transfer.BeginTransfer("Base", "CurveOwner", &owner, 0);
    owner.Transfer(transfer);
    transfer.EndTransfer();
    ASSERT_EQ(root.m_Children.size(), 1u);
    const TypeTree& curve = root.m_Children[0];
    EXPECT_EQ(curve.m_Type, "AnimationCurve");
    EXPECT_EQ(curve.m_Version, 2);
    ASSERT_EQ(curve.m_Children.size(), 3u);
    EXPECT_EQ(curve.m_Children[0].m_Name, "m_Curve");
    // Bit 0 must be set on each of the curve's three parts; this is what the test name calls
    // hidden.
    EXPECT_EQ(curve.m_Children[0].m_MetaFlag & 1u, 1u);
    EXPECT_EQ(curve.m_Children[0].m_Children[0].m_Children[1].m_Type, "Keyframe");
    EXPECT_EQ(curve.m_Children[0].m_Children[0].m_Children[1].m_Children.size(), 4u);
    EXPECT_EQ(curve.m_Children[1].m_Name, "m_PreInfinity");
    EXPECT_EQ(curve.m_Children[1].m_MetaFlag & 1u, 1u);
    EXPECT_EQ(curve.m_Children[2].m_Name, "m_PostInfinity");
    EXPECT_EQ(curve.m_Children[2].m_MetaFlag & 1u, 1u);
}

}  // namespace
