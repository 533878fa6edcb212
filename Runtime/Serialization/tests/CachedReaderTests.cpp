/*
 * Checks the cached reader and writer over memory, block and file caches, and the trees that
 * TypeTreeTransfer builds. The cache tests mostly fill a source with a known byte pattern, read or
 * write across block edges and compare both the bytes and the final position. The failure tests
 * capture the log and count its messages. The tree tests drive BeginTransfer and EndTransfer by
 * hand, so they need no real object class.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <numeric>

#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Serialization/CachedReader.h"
#include "Runtime/Serialization/TypeTreeTransfer.h"

namespace {

// Gives 3, 10, 17 and so on, wrapping at 256: index 36 holds 255 and index 37 holds 6. As 7 is
// odd, any 256 neighbouring bytes all differ, so a read shifted by a few bytes shows up in a
// comparison.
std::vector<uint8_t> Sequence(size_t size) {
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) data[i] = uint8_t(i * 7 + 3);
    return data;
}

// Counts the direct reads that bypass the locked blocks.
class CountingReader : public MemoryCacheReader {
  public:
    using MemoryCacheReader::MemoryCacheReader;
    void DirectRead(void* destination, size_t position, size_t size) override {
        ++directReads;
        directBytes += size;
        // Forwarding keeps the delivered bytes real, so a test can check both the count and the
        // content.
        MemoryCacheReader::DirectRead(destination, position, size);
    }
    int directReads = 0;
    size_t directBytes = 0;
};

TEST(CachedReaderTest, AValueAcrossABlockEndIsReadInTwoPieces) {
    std::vector<uint8_t> data = Sequence(600);
    MemoryCacheReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 0, data.size());
    // Blocks are 256 bytes here, so the four bytes from 254 take two from the first block and two
    // from the second.
    reader.Skip(254);
    uint32_t value = 0;
    reader.Read(value);
    uint32_t expected;
    std::memcpy(&expected, &data[254], 4);
    EXPECT_EQ(value, expected);
    uint8_t next = 0;
    reader.Read(next);
    EXPECT_EQ(next, data[258]);
    // 254 skipped, 4 read and 1 read make 259; End reports the same position.
    EXPECT_EQ(reader.GetAbsolutePosition(), 259u);
    EXPECT_EQ(reader.End(), 259u);
    EXPECT_FALSE(reader.IsOutOfBounds());
}

TEST(CachedReaderTest, ReadingPastTheObjectIsReportedOnceAndGivesZeros) {
    std::vector<uint8_t> data = Sequence(64);
    MemoryCacheReader cache(data);
    CapturedLog log;
    CachedReader reader;
    // The readable range is [8, 24), and positions stay absolute within the cache rather than
    // relative to 8.
    reader.InitRead(cache, 8, 16);
    uint8_t buffer[16];
    reader.Read(buffer, 12);
    EXPECT_EQ(buffer[0], data[8]);
    uint64_t value = 0xFFFF;
    reader.Read(value);  // 20 + 8 > 24
    EXPECT_EQ(value, 0u);
    EXPECT_TRUE(reader.IsOutOfBounds());
    uint32_t second = 0xFF;
    // Four bytes from 20 would end exactly at 24 and fit, yet they read as zero: after the first
    // failure the reader delivers no more data.
    reader.Read(second);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(log.Count("The file 'MemoryStream' is corrupted! Remove it and launch morva again!\n"
                        "[Position out of bounds! 28 > 24]"),
              1u);
    EXPECT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.modes[0], 0x11);
    // The failed reads did not advance: 8 + 12 = 20.
    EXPECT_EQ(reader.End(), 20u);
}

TEST(CachedReaderTest, WholeBlocksGoStraightFromTheCache) {
    std::vector<uint8_t> data = Sequence(256 * 5);
    CountingReader cache(data);
    CachedReader reader;
    reader.InitRead(cache, 0, data.size());
    reader.Skip(256);
    // Starting on a block edge, 778 bytes cover three whole blocks and 10 bytes of a fourth. The
    // 768 bytes go out in a single direct read and the remaining 10 come through a locked block.
    std::vector<uint8_t> out(256 * 3 + 10);
    reader.Read(out.data(), out.size());
    EXPECT_EQ(cache.directReads, 1);
    EXPECT_EQ(cache.directBytes, 256u * 3);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + 256));
    EXPECT_EQ(reader.GetAbsolutePosition(), 256u * 4 + 10);
    uint8_t next = 0;
    // Shows that the ordinary path goes on at the right byte, 1034, after a direct read.
    reader.Read(next);
    EXPECT_EQ(next, data[256 * 4 + 10]);
    reader.End();
}

TEST(CachedReaderTest, ReadsOfAnyLengthAndAlignmentMatchTheSource) {
    std::vector<uint8_t> data = Sequence(2000);
    // The starts lie on a block edge, just before one and inside a block; the lengths fall below,
    // on and above one block. The furthest read ends at 511 + 700 = 1211, well within the 2000
    // bytes.
    for (size_t start : {0u, 3u, 255u, 256u, 511u}) {
        for (size_t length : {1u, 4u, 255u, 256u, 257u, 700u}) {
            MemoryCacheReader cache(data);
            CachedReader reader;
            reader.InitRead(cache, start, data.size() - start);
            std::vector<uint8_t> out(length);
            reader.Read(out.data(), length);
            EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + start)) << start << "+" << length;
            EXPECT_EQ(reader.End(), start + length);
        }
    }
}

TEST(CachedReaderTest, ReadingToTheVeryEndIsNotCorruption) {
    std::vector<uint8_t> data = Sequence(512);
    MemoryCacheReader cache(data);
    CapturedLog log;
    CachedReader reader;
    // The range ends both on a block edge and at the end of the data, where no further block
    // exists to step into.
    reader.InitRead(cache, 0, 512);
    std::vector<uint8_t> out(512);
    reader.Read(out.data(), 512);
    // 512 is already a multiple of 4, so aligning must not move past the end or report anything.
    reader.Align();
    EXPECT_EQ(reader.End(), 512u);
    EXPECT_TRUE(log.messages.empty());
}

TEST(CachedWriterTest, AlignPadsWithZerosToFourBytes) {
    // The lengths become 8, 8, 256 and 256: two need padding and two are already aligned, and 255
    // gets its padding byte as the last one of a block.
    for (size_t written : {5u, 8u, 255u, 256u}) {
        std::vector<uint8_t> buffer;
        MemoryCacheWriter cache(buffer);
        CachedWriter writer;
        writer.InitWrite(cache);
        // A non-zero payload, so that the zeros found behind it can only come from the padding.
        std::vector<uint8_t> payload(written, 0xEE);
        writer.Write(payload.data(), payload.size());
        writer.Align();
        size_t expected = (written + 3) / 4 * 4;
        EXPECT_EQ(writer.GetPosition(), expected);
        ASSERT_TRUE(writer.CompleteWriting());
        ASSERT_EQ(buffer.size(), expected);
        for (size_t i = written; i < expected; ++i) EXPECT_EQ(buffer[i], 0);
    }
}

TEST(CachedWriterTest, TheMemoryWriterGrowsByBlocksAndTrimsOnCompletion) {
    std::vector<uint8_t> buffer;
    MemoryCacheWriter cache(buffer);
    CachedWriter writer;
    writer.InitWrite(cache);
    std::vector<uint8_t> payload = Sequence(300);
    // Writing byte by byte takes the writer over the block edge at 256 in the middle of the run.
    for (uint8_t byte : payload) writer.WriteByte(byte);
    // Until completion the vector holds whole blocks: 300 bytes need two, which makes 512.
    // CompleteWriting then cuts it to the written length, so a caller must not use the buffer
    // before that.
    EXPECT_EQ(buffer.size(), 512u);
    writer.CompleteWriting();
    EXPECT_EQ(buffer, payload);
    EXPECT_EQ(buffer.capacity(), 300u);
}

TEST(CachedWriterTest, BlockWriterOutputReadsBackThroughMemoryBlocks) {
    BlockMemoryCacheWriter cache;
    CachedWriter writer;
    writer.InitWrite(cache);
    std::vector<uint8_t> payload = Sequence(1000);
    writer.Write(payload.data(), payload.size());
    writer.CompleteWriting();
    MemoryCacherReadBlocks blocks(cache.GetBlocks(), cache.GetFileLength(), BlockMemoryCacheWriter::kBlockSize);
    // The read cache hands out the writer's own first block, not a copy of it.
    EXPECT_EQ(blocks.GetAddressOfMemory(), cache.GetBlocks()[0]);
    CachedReader reader;
    reader.InitRead(blocks, 0, 1000);
    std::vector<uint8_t> out(1000);
    reader.Read(out.data(), out.size());
    EXPECT_EQ(out, payload);
    EXPECT_EQ(reader.End(), 1000u);
}

// Puts the given bytes into a uniquely named file and removes it on destruction. The tests declare
// it before the cache that reads it, so the cache is destroyed first.
class TempFile {
  public:
    explicit TempFile(const std::vector<uint8_t>& data) {
        // A writable array, because mkstemp replaces the X characters in place; the path can be
        // taken only after that call.
        char pattern[] = "/tmp/morva-cache-XXXXXX";
        int fd = mkstemp(pattern);
        path = pattern;
        if (fd >= 0) {
            ssize_t written = ::write(fd, data.data(), data.size());
            (void)written;
            ::close(fd);
        }
    }
    ~TempFile() { ::unlink(path.c_str()); }
    std::string path;
};

TEST(FileCacherReadTest, KeepsAtMostTheGivenNumberOfUnlockedBlocks) {
    TempFile file(Sequence(10000));
    FileCacherRead cache(file.path.c_str(), 7168, 2);
    EXPECT_EQ(cache.GetFileLength(), 10000u);
    uint8_t *start, *end;
    cache.LockCacheBlock(1, &start, &end);
    // The last block is short: 10000 - 7168 = 2832 bytes, so the end pointer follows the file
    // length and not the block size.
    EXPECT_EQ(end - start, 2832);
    EXPECT_EQ(start[0], Sequence(10000)[7168]);
    cache.UnlockCacheBlock(1);

    FileCacherRead small(file.path.c_str(), 256, 2);
    small.LockCacheBlock(0, &start, &end);
    small.LockCacheBlock(1, &start, &end);
    small.LockCacheBlock(2, &start, &end);
    // Locked blocks may exceed the maximum of 2, since their pointers are still in use.
    EXPECT_EQ(small.GetCachedBlockCount(), 3u);  // all locked: nothing dropped
    small.UnlockCacheBlock(0);
    EXPECT_FALSE(small.IsBlockCached(0));  // oldest unlocked goes once over the maximum
    // The maximum counts locked blocks as well: only block 0 was unlocked, yet it had to go
    // because three were cached.
    EXPECT_EQ(small.GetCachedBlockCount(), 2u);
    small.UnlockCacheBlock(1);
    small.UnlockCacheBlock(2);

    CapturedLog log;
    // A file cache has no single address for its content, so the call gives null and logs a
    // message.
    EXPECT_EQ(small.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(log.Count("GetAddressOfMemory called on CacheReaderBase which does not support it"), 1u);
}

TEST(FileCacherReadTest, ReadsAnObjectThroughTheCachedReader) {
    std::vector<uint8_t> data = Sequence(20000);
    TempFile file(data);
    FileCacherRead cache(file.path.c_str(), 7168, 2);
    CachedReader reader;
    // The range [100, 19100) starts inside block 0, takes in the whole of block 1 and ends inside
    // block 2, which is itself cut short by the end of the file.
    reader.InitRead(cache, 100, 19000);
    std::vector<uint8_t> out(19000);
    reader.Read(out.data(), out.size());
    EXPECT_TRUE(std::equal(out.begin(), out.end(), data.begin() + 100));
    EXPECT_EQ(reader.End(), 19100u);
}

TEST(FileCacherReadTest, AMissingFileIsReportedAndReadsAsCorrupted) {
    CapturedLog log;
    // Construction only logs the failure; the cache object stays usable, and the reader then meets
    // it as data that is out of bounds.
    FileCacherRead cache("/tmp/morva-no-such-file", 256, 2);
    EXPECT_EQ(log.Count("Could not open file /tmp/morva-no-such-file for read"), 1u);
    CachedReader reader;
    reader.InitRead(cache, 0, 16);
    // A non-zero start value shows that the failed read really writes zero.
    uint32_t value = 7;
    reader.Read(value);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(log.Count("is corrupted!"), 1u);
    reader.End();
}

TEST(CachedReaderTest, ReadNullTerminatedStringStopsAtZeroOrEnd) {
    const char buffer[] = {'a', 'b', 0, 'c', 'd'};
    const char* cursor = buffer;
    std::string first, second;
    EXPECT_TRUE(ReadNullTerminatedString(first, cursor, buffer + 5));
    EXPECT_EQ(first, "ab");
    // The cursor moves past the terminator, so the next call starts at 'c'.
    EXPECT_EQ(cursor, buffer + 3);
    // Reaching the end without a terminator still succeeds, and the cursor stops at the end, not
    // one beyond it.
    EXPECT_TRUE(ReadNullTerminatedString(second, cursor, buffer + 5));
    EXPECT_EQ(second, "cd");
    EXPECT_EQ(cursor, buffer + 5);
}

// --- Type trees ------------------------------------------------------------------------------------

TEST(TypeTreeTest, NodesSumSizesAndPassAlignmentUp) {
    TypeTree root;
    TypeTreeTransfer transfer(root, 0, nullptr, 0);
    transfer.BeginTransfer("Base", "Thing", nullptr, 0);
    transfer.BeginTransfer("inner", "Inner", nullptr, 0);
    int32_t i = 0;
    float f = 0;
    bool b = false;
    transfer.Transfer(i, "i");
    transfer.Transfer(f, "f");
    transfer.Transfer(b, "b");
    // 4 + 4 + 1 = 9: the sum is packed and does not include the padding that Align asks for.
    EXPECT_EQ(transfer.GetActiveNode()->m_ByteSize, 9);
    transfer.Align();
    EXPECT_EQ(root.m_Children[0].m_Children[2].m_MetaFlag, uint32_t(kAlignBytesFlag));
    EXPECT_NE(root.m_Children[0].m_MetaFlag & kAnyChildUsesAlignBytesFlag, 0u);
    EXPECT_EQ(root.m_MetaFlag & kAnyChildUsesAlignBytesFlag, 0u);  // not until "inner" closes
    transfer.EndTransfer();
    EXPECT_NE(root.m_MetaFlag & kAnyChildUsesAlignBytesFlag, 0u);
    std::vector<int32_t> list;
    transfer.Transfer(list, "list");
    transfer.EndTransfer();
    // The list has no fixed size, which makes the root variable, while the closed "inner" keeps
    // its 9.
    EXPECT_EQ(root.m_ByteSize, -1);
    EXPECT_EQ(root.m_Children[0].m_ByteSize, 9);
}

// An object without fields has a fixed size of 0, which differs from the -1 of a variable one.
TEST(TypeTreeTest, AnEmptyDescriptionIsTheRootAlone) {
    TypeTree root;
    TypeTreeTransfer transfer(root, 0, nullptr, 0);
    transfer.BeginTransfer("Base", "Empty", nullptr, 0);
    transfer.EndTransfer();
    EXPECT_EQ(root.m_ByteSize, 0);
    EXPECT_EQ(root.m_Index, 0);
    EXPECT_TRUE(root.m_Children.empty());
}

TEST(TypeTreeTest, DebugPropertiesSkipAnIndexOnlyWhenAsked) {
    for (uint32_t options : {0u, uint32_t(kOmitDebugPropertyIndices)}) {
        TypeTree root;
        TypeTreeTransfer transfer(root, options, nullptr, 0);
        int32_t a = 0, b = 0, c = 0;
        transfer.BeginTransfer("Base", "T", nullptr, 0);
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b", kDebugPropertyMask);
        transfer.Transfer(c, "c");
        transfer.EndTransfer();
        bool omit = options != 0;
        // "Base" takes 0 and "a" takes 1. When indices are omitted "b" gets -1 and uses up no
        // number, so "c" moves from 3 to 2.
        EXPECT_EQ(root.m_Children[1].m_Index, omit ? -1 : 2);
        EXPECT_EQ(root.m_Children[2].m_Index, omit ? 2 : 3);
    }
}

TEST(TypeTreeTest, OffsetsOnlyInsideTheDescribedObject) {
    struct Thing {
        int32_t a;
        int32_t b;
    } thing{}, outside{};
    TypeTree root;
    TypeTreeTransfer transfer(root, 0, &thing, sizeof(thing));
    transfer.BeginTransfer("Base", "Thing", &thing, 0);
    transfer.Transfer(thing.b, "b");
    transfer.Transfer(outside.a, "elsewhere");
    transfer.EndTransfer();
    EXPECT_EQ(root.m_Children[0].m_ByteOffset, 4);
    // A field outside the described object still gets its node and its address, only no offset.
    EXPECT_EQ(root.m_Children[1].m_ByteOffset, -1);
    EXPECT_EQ(root.m_Children[1].m_DirectPtr, &outside.a);
}

TEST(TypeTreeTest, PathsAndComparison) {
    TypeTree root;
    {
        TypeTreeTransfer transfer(root, 0, nullptr, 0);
        std::vector<std::vector<int32_t>> materials;
        transfer.BeginTransfer("Base", "Renderer", nullptr, 0);
        transfer.Transfer(materials, "m_Materials");
        transfer.EndTransfer();
    }
    const TypeTree* data = FindTypeTreeChildByPath(root, "m_Materials.Array.data");
    ASSERT_NE(data, nullptr);
    // The element of the outer vector is itself a vector, so "data" carries that type name.
    EXPECT_EQ(data->m_Type, "vector");
    EXPECT_EQ(FindTypeTreeNodeByPath(root, "m_Materials.Array.data"), data);
    // The trailing dot asks for a child with an empty name, and there is none.
    EXPECT_EQ(FindTypeTreeChildByPath(root, "m_Materials.Array."), nullptr);
    EXPECT_EQ(FindTypeTreeChildByPath(root, "m_Materials.Nothing"), nullptr);
    EXPECT_EQ(FindTypeTreeChildByPath(root, "m_Mat"), nullptr);

    TypeTree other = root;
    // Neither the index nor the editor flag belongs to the compared layout, so the trees stay
    // equal.
    other.m_Index = 40;
    other.m_Children[0].m_MetaFlag |= kHideInEditorMask;
    EXPECT_TRUE(CompareTypeTrees(root, other));
    // The copy's child points at the copy and not at the tree it came from.
    EXPECT_EQ(other.m_Children[0].m_Father, &other);
    other.m_Type = "MeshRenderer";
    EXPECT_FALSE(CompareTypeTrees(root, other));
    // Assigning again undoes the changed type and flag, so the align bit below is the only
    // difference left.
    other = root;
    other.m_Children[0].m_MetaFlag |= kAlignBytesFlag;
    EXPECT_FALSE(CompareTypeTrees(root, other));
}

}  // namespace
