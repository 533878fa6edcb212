/*
 * Writes small serialized files into memory with SerializedFileWriter, damages some of them, and
 * checks what SerializedFile makes of the bytes. The usual path runs from TwoNodes, or a writer
 * set up in the test, to OpenedFile, which splits the bytes into memory blocks and opens them;
 * ReadObject then builds an object from one record. The layout filled in by the writer says where
 * records and object bodies lie, so damage can be aimed at a single field. Objects are held by raw
 * pointer, so the tests destroy what they create or read. A CapturedLog has to exist before the
 * call whose messages it counts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Runtime/Serialization/SerializedFile.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/tests/SerializationTestSupport.h"

namespace {

// Overwrites four bytes that must already exist; the buffer is not grown. The tests use it for the
// header, whose numbers are big-endian: metadata size at 0, file size at 4, format at 8 and data
// offset at 12. Format 10 is thus stored as 00 00 00 0A.
void PutBE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v >> 24);
    b[at + 1] = uint8_t(v >> 16);
    b[at + 2] = uint8_t(v >> 8);
    b[at + 3] = uint8_t(v);
}
// Metadata and object bodies are patched with this one. It copies the number in the host's byte
// order, so it gives little-endian bytes only on a little-endian host.
void PutLE32(std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }
uint32_t GetBE32(const std::vector<uint8_t>& b, size_t at) {
    // The casts come before the shifts because a byte of 0x80 or more, promoted to a signed int,
    // would reach the sign bit when shifted by 24.
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

// A serialized file opened over memory blocks.
struct OpenedFile {
    // Declared before the file and therefore destroyed after it, so the memory behind the block
    // pointers outlives the reader.
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> blocks;
    SerializedFile file;
    bool ok = false;
    // Records the result instead of asserting it, since many tests expect the opening to fail. The
    // length passed on is that of the whole buffer, including whatever lies before startOffset.
    OpenedFile(const std::vector<uint8_t>& bytes, uint32_t options = 0, uint32_t startOffset = 0) {
        blocks = MakeMemoryStreamBlocks(storage, bytes);
        ok = file.InitializeMemoryBlocks(blocks.data(), bytes.size(), startOffset, options);
    }
};

class SerializedFileTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureSerializationTestClasses(); }

    // Two nodes (path IDs 1 and 2) written with the options.
    std::vector<uint8_t> TwoNodes(const SerializedFileWriteOptions& options, SerializedFileLayout* layout = nullptr) {
        TestNode* a = MakeTestNode(11);
        TestNode* b = MakeTestNode(22);
        a->m_Numbers = {1, 2, 3};
        // Gives the file a reference from its first object to its second.
        a->m_Strong = PPtr<Morva::Object>(b);
        SerializedFileWriter writer;
        writer.AddObject(*a);
        writer.AddObject(*b);
        std::vector<uint8_t> bytes;
        // An ASSERT macro cannot stand here: it returns without a value, and this helper returns
        // the bytes.
        EXPECT_TRUE(writer.Write(bytes, options, layout));
        // The bytes no longer depend on the nodes, so a later read builds new objects from the
        // file alone.
        DestroySingleObject(a);
        DestroySingleObject(b);
        return bytes;
    }
};

// One row of the rejection table. The configure step changes how the file is written; the damage
// step patches the finished bytes with the help of the layout. A row that needs a consistent but
// unwelcome file uses the first, a row that needs an inconsistent one uses the second.
struct RejectionCase {
    const char* name;
    std::function<void(SerializedFileWriteOptions&)> configure;
    std::function<void(std::vector<uint8_t>&, const SerializedFileLayout&)> damage;
    bool opens;
    const char* message;  // a fragment of the reader's own report, or null for none
    const char* reason;   // a fragment of the refusal reason the opener reports ("" when none)
};

// Runs each row on a freshly written file, so damage never adds up between rows. A refusal shows
// up either as a log message or as a reason kept by the file, and a row names the one it expects;
// for the other it demands silence.
TEST_F(SerializedFileTest, HeaderAndMetadataRejectionTable) {
    auto none = [](SerializedFileWriteOptions&) {};
    auto intact = [](std::vector<uint8_t>&, const SerializedFileLayout&) {};
    // Null stands for "no log message": damaged metadata is expected to be reported through the
    // read error alone.
    const char* corrupted = nullptr;
    const char* kCorrupt = "it is corrupted";
    const char* kShort = "too short to hold a header";
    const char* kPast = "run past the end of the file";
    const char* kOrder = "another byte order";
    // The offsets follow from the record layout with short path IDs: path ID at 0, start at 4,
    // size at 8, 20 bytes in all. The object count therefore sits 4 bytes before the first record,
    // and the external count 20 bytes after the start of the second, which is the last. Limits are
    // tried from both sides where possible, such as a record that ends exactly at the end of the
    // file and one that ends a byte later.
    const RejectionCase cases[] = {
        {"intact", none, intact, true, nullptr, ""},
        {"19 bytes", none, [](auto& b, auto&) { b.resize(19); }, false, nullptr, kShort},
        {"metadata size all ones", none, [](auto& b, auto&) { PutBE32(b, 0, 0xFFFFFFFF); }, false, nullptr, kPast},
        {"format 1", none, [](auto& b, auto&) { PutBE32(b, 8, 1); }, false, nullptr,
         "format version 1 is not supported"},
        {"format 10", none, [](auto& b, auto&) { PutBE32(b, 8, 10); }, false, nullptr,
         "format version 10 is not supported"},
        {"file size beyond source", none, [](auto& b, auto&) { PutBE32(b, 4, uint32_t(b.size() + 1)); }, false, nullptr,
         kPast},
        {"file size 0xFFFFFFFF", none, [](auto& b, auto&) { PutBE32(b, 4, 0xFFFFFFFF); }, false, nullptr, kPast},
        {"data offset beyond file", none, [](auto& b, auto&) { PutBE32(b, 12, uint32_t(b.size() + 1)); }, false,
         nullptr, kPast},
        {"metadata beyond file", none, [](auto& b, auto&) { PutBE32(b, 0, uint32_t(b.size())); }, false, nullptr,
         kPast},
        {"big-endian", [](auto& o) { o.endianness = 1; }, intact, false, nullptr, kOrder},
        {"endianness 2", none, [](auto& b, auto&) { b[16] = 2; }, false, nullptr, kOrder},
        {"another build target", [](auto& o) { o.targetPlatform = 13; }, intact, false, "Build target is: 13", ""},
        {"type trees present", [](auto& o) { o.typeTreeField = 1; }, intact, false, "contains typetrees", ""},
        {"other engine version", [](auto& o) { o.versionText = "4.6.5p3"; }, intact, false,
         "Invalid serialized file version", ""},
        {"version with newline and 1", [](auto& o) { o.versionText = "anything\n1"; }, intact, true, nullptr, ""},
        {"version with newline and 2", [](auto& o) { o.versionText = "4.6.5p4\n2"; }, intact, false,
         "Invalid serialized file version", ""},
        {"records out of order", [](auto& o) { o.keepObjectOrder = true; },
         [](auto& b, auto& l) { PutLE32(b, l.recordOffsets[0], 5); }, false, corrupted, kCorrupt},
        {"duplicate path IDs", none, [](auto& b, auto& l) { PutLE32(b, l.recordOffsets[1], 1); }, false, corrupted,
         kCorrupt},
        {"long path ID beyond 32 bits",
         [](auto& o) {
             o.longPathIDs = true;
             // The high word lands in the upper half of the 64-bit path ID, so the ID no longer
             // fits in 32 bits. The next row shows that the long form itself is accepted.
             o.longPathIDHighWord = 5;
         },
         intact, false, corrupted, kCorrupt},
        {"long path IDs in range", [](auto& o) { o.longPathIDs = true; }, intact, true, nullptr, ""},
        {"record one byte past the end", none,
         [](auto& b, auto& l) {
             // Records store starts relative to the data offset, while the layout gives absolute
             // positions, hence the subtraction. With a file of 1000 bytes, data at 200 and start
             // 100, the size becomes 701 and the end 1001.
             uint32_t start = uint32_t(l.objectOffsets[1] - l.dataOffset);
             PutLE32(b, l.recordOffsets[1] + 8, uint32_t(b.size() - l.dataOffset - start + 1));
         },
         false, corrupted, kCorrupt},
        {"record ending exactly at the end", none,
         [](auto& b, auto& l) {
             uint32_t start = uint32_t(l.objectOffsets[1] - l.dataOffset);
             PutLE32(b, l.recordOffsets[1] + 8, uint32_t(b.size() - l.dataOffset - start));
         },
         true, nullptr, ""},
        {"record start wraps 32 bits", none,
         [](auto& b, auto& l) {
             // Added in 32 bits, 0xFFFFFFF0 + 0x20 gives 0x10, which would look like a small end
             // inside the file. The row passes only if the bounds check is not fooled by that
             // wrap.
             PutLE32(b, l.recordOffsets[1] + 4, 0xFFFFFFF0u);
             PutLE32(b, l.recordOffsets[1] + 8, 0x20);
         },
         false, corrupted, kCorrupt},
        {"huge object count", none, [](auto& b, auto& l) { PutLE32(b, l.recordOffsets[0] - 4, 0x7FFFFFFF); }, false,
         corrupted, kCorrupt},
        {"negative object count", none, [](auto& b, auto& l) { PutLE32(b, l.recordOffsets[0] - 4, 0xFFFFFFFF); }, false,
         corrupted, kCorrupt},
        {"huge external count", none, [](auto& b, auto& l) { PutLE32(b, l.recordOffsets[1] + 20, 0x7FFFFFFF); }, false,
         corrupted, kCorrupt},
        // No metadata at all: the reader must not search a buffer that does not exist.
        {"empty metadata", none, [](auto& b, auto&) { PutBE32(b, 0, 0); }, false, corrupted, kCorrupt},
        {"metadata cut inside the records", none,
         [](auto& b, auto& l) { PutBE32(b, 0, uint32_t(l.recordOffsets[1] + 6 - l.metadataOffset)); }, false, corrupted,
         kCorrupt},
    };
    for (const RejectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        SerializedFileWriteOptions options;
        c.configure(options);
        SerializedFileLayout layout;
        std::vector<uint8_t> bytes = TwoNodes(options, &layout);
        c.damage(bytes, layout);
        // Created after the writing, so that only messages from opening the file are counted.
        CapturedLog log;
        OpenedFile opened(bytes);
        EXPECT_EQ(opened.ok, c.opens);
        if (c.message != nullptr) {
            EXPECT_EQ(log.Count(c.message), 1u);
        } else {
            // The streamed text is evaluated only when the check fails, so the first message is
            // not touched while the list is empty.
            EXPECT_TRUE(log.messages.empty()) << log.messages[0];
        }
        // Searching for an empty fragment succeeds at position 0 in any text, so this line proves
        // nothing for rows without a reason; the exact comparison below covers those.
        EXPECT_NE(opened.file.GetReadError().find(c.reason), std::string::npos) << opened.file.GetReadError();
        if (c.reason[0] == '\0') {
            EXPECT_EQ(opened.file.GetReadError(), "");
        }
        // A refused file must not leave a partly filled object list behind.
        if (!c.opens) {
            EXPECT_TRUE(opened.file.GetObjects().empty());
        }
    }
}

// Uses a version text that does not match and expects it to be ignored in two cases: with the
// built-in option, and in a file that holds no objects.
TEST_F(SerializedFileTest, VersionIsNotCheckedForBuiltinFilesOrFilesWithoutObjects) {
    SerializedFileWriteOptions options;
    options.versionText = "1.0";
    std::vector<uint8_t> bytes = TwoNodes(options);
    CapturedLog log;
    EXPECT_TRUE(OpenedFile(bytes, kBuiltinResourceFile).ok);
    SerializedFileWriter empty;
    std::vector<uint8_t> emptyBytes;
    ASSERT_TRUE(empty.Write(emptyBytes, options));
    EXPECT_TRUE(OpenedFile(emptyBytes).ok);
    EXPECT_TRUE(log.messages.empty());
}

// In format 8 the metadata is found by counting back from the end of the file. A size of zero
// leaves no metadata, and a size equal to the file would make it start at offset 0, on top of the
// header.
TEST_F(SerializedFileTest, OldFormatsRejectAZeroOrOversizedMetadataBlock) {
    SerializedFileWriteOptions options;
    options.formatVersion = 8;
    std::vector<uint8_t> bytes = TwoNodes(options);
    std::vector<uint8_t> zero = bytes;
    PutBE32(zero, 0, 0);
    std::vector<uint8_t> oversized = bytes;
    PutBE32(oversized, 0, uint32_t(bytes.size()));
    EXPECT_FALSE(OpenedFile(zero).ok);
    EXPECT_FALSE(OpenedFile(oversized).ok);
}

TEST_F(SerializedFileTest, Format8KeepsItsMetadataAtTheEndAndAbsoluteObjectStarts) {
    SerializedFileWriteOptions options;
    options.formatVersion = 8;
    SerializedFileLayout layout;
    std::vector<uint8_t> bytes = TwoNodes(options, &layout);
    uint32_t metadataSize = GetBE32(bytes, 0);
    EXPECT_EQ(GetBE32(bytes, 4), bytes.size());
    // With a data offset of 0, the starts stored in the records are positions in the file itself;
    // the byteStart check below relies on this.
    EXPECT_EQ(GetBE32(bytes, 12), 0u);
    EXPECT_EQ(bytes[bytes.size() - metadataSize], 0);  // the endianness byte leads the metadata
    // The reported offset lies one byte after the start of the block because the endianness byte
    // comes first.
    EXPECT_EQ(layout.metadataOffset, bytes.size() - metadataSize + 1);
    EXPECT_EQ(layout.objectOffsets[0] % 16, 0u);
    EXPECT_LT(layout.objectOffsets[1], bytes.size() - metadataSize);

    OpenedFile opened(bytes);
    ASSERT_TRUE(opened.ok);
    ASSERT_EQ(opened.file.GetObjects().size(), 2u);
    EXPECT_EQ(opened.file.GetObjects()[0].byteStart, layout.objectOffsets[0]);
    EXPECT_EQ(opened.file.GetVersionText(), "4.6.5p4");
    EXPECT_EQ(opened.file.GetTargetPlatform(), 9);

    Morva::Object* object = nullptr;
    // The fourth argument asks for a persistent object, which is checked below.
    opened.file.ReadObject(2, 0, kCreateObjectDefault, true, &object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<TestNode*>(object)->m_Value, 22);
    EXPECT_TRUE(object->IsPersistent());
    DestroySingleObject(object);
}

TEST_F(SerializedFileTest, WriterAndReaderAgreeForEveryFormat) {
    // Format 1 is left out because the reader refuses it, as the rejection table shows.
    const uint32_t formats[] = {0, 2, 3, 4, 5, 6, 7, 8, 9};
    for (uint32_t format : formats) {
        SCOPED_TRACE(format);
        SerializedFileWriteOptions options;
        options.formatVersion = format;
        SerializedFileLayout layout;
        TestNode* a = MakeTestNode(-5);
        a->m_Numbers = {7, 8};
        a->SetName("node");
        SerializedFileWriter writer;
        // Path IDs are added in falling order, 40 and then 3, so the checks below prove that the
        // records come out sorted.
        writer.AddObject(*a, 40);
        // An object with an empty body: it has a record and an aligned position but no bytes, and
        // it is never read here.
        writer.AddRawObject(TestNode::kClassID, std::vector<uint8_t>(), 3);
        writer.AddExternalFile("sharedassets0.assets");
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(writer.Write(bytes, options, &layout));
        DestroySingleObject(a);
        for (size_t offset : layout.objectOffsets) EXPECT_EQ(offset % 16, 0u);

        // Before format 7 there is no version text: only built-in files pass the version check.
        uint32_t readOptions = format < 7 ? uint32_t(kBuiltinResourceFile) : 0u;
        OpenedFile opened(bytes, readOptions);
        ASSERT_TRUE(opened.ok);
        ASSERT_EQ(opened.file.GetObjects().size(), 2u);
        EXPECT_EQ(opened.file.GetObjects()[0].pathID, 3);
        EXPECT_EQ(opened.file.GetObjects()[1].pathID, 40);
        EXPECT_EQ(opened.file.GetClassID(40), TestNode::kClassID);
        ASSERT_EQ(opened.file.GetExternalCount(), 1u);
        EXPECT_EQ(opened.file.GetExternal(0).pathName, "sharedassets0.assets");

        Morva::Object* object = nullptr;
        opened.file.ReadObject(40, 0, kCreateObjectDefault, true, &object);
        ASSERT_NE(object, nullptr);
        TestNode* read = static_cast<TestNode*>(object);
        EXPECT_EQ(read->m_Value, -5);
        EXPECT_EQ(read->m_Numbers, (std::vector<int32_t>{7, 8}));
        EXPECT_STREQ(read->GetName(), "node");
        // The expected hide flags change at the same format as the read option above: 0xF up to
        // format 6, 0 from format 7.
        EXPECT_EQ(read->GetHideFlags(), format < 7 ? 0xF : 0);
        DestroySingleObject(object);
    }
}

// Covers records whose size or class does not fit, and entries marked as destroyed. The steps
// share one opened file, so the last check depends on the marks made before it.
TEST_F(SerializedFileTest, ReadingReportsLayoutMismatchAndSkipsDestroyedEntries) {
    TestNode* a = MakeTestNode(3);
    std::vector<uint8_t> body;
    ASSERT_TRUE(WriteObjectToVector(*a, body, kReadWriteFromSerializedFile));
    DestroySingleObject(a);
    // Four surplus bytes make the record longer than what the class reads, which triggers the
    // mismatch message without cutting off any field.
    body.resize(body.size() + 4, 0);
    SerializedFileWriter writer;
    writer.AddRawObject(TestNode::kClassID, body, 1);
    writer.AddRawObject(TestNode::kClassID, body, 2);
    // No class is registered under 999, so this record can be listed but not turned into an
    // object.
    writer.AddRawObject(999, body, 3);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(writer.Write(bytes, SerializedFileWriteOptions()));
    OpenedFile opened(bytes);
    ASSERT_TRUE(opened.ok);

    CapturedLog log;
    Morva::Object* object = nullptr;
    opened.file.ReadObject(1, 0, kCreateObjectDefault, false, &object);
    ASSERT_NE(object, nullptr);  // kept as read
    char expected[160];
    std::snprintf(expected, sizeof(expected),
                  "Mismatched serialization in the builtin class 'TestNode'. (Read %d bytes but expected %d bytes)",
                  int(body.size() - 4), int(body.size()));
    EXPECT_EQ(log.Count(expected), 1u);
    DestroySingleObject(object);

    // The result tells whether the path ID had a record: true for 2, false for 7 below.
    EXPECT_TRUE(opened.file.MarkDestroyed(2));
    EXPECT_FALSE(opened.file.IsAvailable(2));
    object = nullptr;
    opened.file.ReadObject(2, 0, kCreateObjectDefault, false, &object);
    EXPECT_EQ(object, nullptr);
    EXPECT_FALSE(opened.file.MarkDestroyed(7));  // inserted in order, destroyed
    EXPECT_EQ(opened.file.GetObjects().back().pathID, 7);

    opened.file.ReadObject(3, 0, kCreateObjectDefault, false, &object);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(log.Count("Could not produce class with ID 999"), 1u);

    std::vector<int32_t> creatable;
    opened.file.CollectCreatablePathIDs(creatable);
    // Of the entries 1, 2, 3 and 7, numbers 2 and 7 are destroyed and 3 has no class. Destroying
    // the object read from entry 1 did not mark the entry, so it stays creatable.
    EXPECT_EQ(creatable, (std::vector<int32_t>{1}));
}

TEST_F(SerializedFileTest, FileInsideALargerImageIsReadFromItsStartOffset) {
    std::vector<uint8_t> bytes = TwoNodes(SerializedFileWriteOptions());
    // Filler that is not zero surrounds the file's start, so a reader that forgot to add the
    // offset would meet 0xEE bytes instead of a header.
    std::vector<uint8_t> image(100 + bytes.size(), 0xEE);
    std::memcpy(image.data() + 100, bytes.data(), bytes.size());
    OpenedFile opened(image, 0, 100);
    ASSERT_TRUE(opened.ok);
    Morva::Object* object = nullptr;
    opened.file.ReadObject(1, 0, kCreateObjectDefault, true, &object);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(static_cast<TestNode*>(object)->m_Numbers, (std::vector<int32_t>{1, 2, 3}));
    DestroySingleObject(object);
    // The same file claimed one byte further into the image runs past its end.
    image.pop_back();
    EXPECT_FALSE(OpenedFile(image, 0, 100).ok);
    // This start lies far outside the image. Adding even 0x10 to it in 32 bits gives 0, so the
    // check has to hold without relying on a 32-bit sum.
    EXPECT_FALSE(OpenedFile(image, 0, 0xFFFFFFF0u).ok);
}

TEST_F(SerializedFileTest, DamagedObjectBodyGivesNoObject) {
    SerializedFileLayout layout;
    std::vector<uint8_t> bytes = TwoNodes(SerializedFileWriteOptions(), &layout);
    // The first node's array count (after its empty name, value) claims far more than the record holds.
    PutLE32(bytes, layout.objectOffsets[0] + 8, 100000);
    OpenedFile opened(bytes);
    // Opening succeeds because the damage is inside an object body, which is not examined until
    // that object is read.
    ASSERT_TRUE(opened.ok);
    size_t before = GetLiveObjectCount();
    CapturedLog log;
    Morva::Object* object = nullptr;
    opened.file.ReadObject(1, 0, kCreateObjectDefault, true, &object);
    EXPECT_EQ(object, nullptr);
    // The count returns to its earlier value, so the object begun for the failed read was
    // destroyed and not leaked.
    EXPECT_EQ(GetLiveObjectCount(), before);
    EXPECT_FALSE(log.messages.empty());
}

}  // namespace
