/*
 * Checks the transfer functions, which let one templated Transfer method write, read, describe and
 * remap an object. AllFieldsObject supplies the common field types, MakeFilled gives them known
 * values, and Expected builds the matching bytes by hand so that a shared mistake in reading and
 * writing would still show. Further tests cut or alter those bytes and expect a failed read with
 * one report. The last two groups drive the reader and writer directly on plain structs, to check
 * engine arrays and stored bools. The field order in a Transfer method is the byte order of the
 * data, so the expected bytes, offsets and tree tables must change with it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TransferUtility.h"

namespace {

// Takes 16 bytes when stored: 4 for the time, 4 for the value and 8 for the reference.
struct TestRecord {
    float time = 0;
    int32_t value = 0;
    PPtr<Morva::Object> target;
    MORVA_DECLARE_SERIALIZE(TestRecord)
};

template <class TransferFunction>
void TestRecord::Transfer(TransferFunction& transfer) {
    // The version appears in the type tree only; the expected bytes hold no trace of it.
    transfer.SetVersion(2);
    transfer.Transfer(time, "time");
    transfer.Transfer(value, "value");
    transfer.Transfer(target, "target");
}

// A class that uses every common field type.
class AllFieldsObject : public NamedObject {
  public:
    static constexpr int kClassID = 203;
    static constexpr const char* kClassName = "AllFieldsObject";
    typedef NamedObject Super;
    AllFieldsObject(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, NamedObject::kClassID, kClassName, sizeof(AllFieldsObject),
                           &ProduceObject<AllFieldsObject>, false);
    }
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    int32_t m_Int = 0;
    float m_Float = 0;
    bool m_Bool = false;
    uint8_t m_Byte = 0;
    uint16_t m_Short = 0;
    int64_t m_Long = 0;
    double m_Double = 0;
    std::string m_Text;
    std::vector<int32_t> m_Ints;
    std::vector<uint8_t> m_Bytes;
    std::vector<std::string> m_Names;
    std::map<std::string, int32_t> m_Table;
    PPtr<Morva::Object> m_Ref;
    // MakeFilled leaves this one null. Its pointed-to type differs from that of m_Ref, so the tree
    // test can tell whether the type name follows the template argument.
    PPtr<NamedObject> m_Null;
    TestRecord m_Record;
    std::vector<TestRecord> m_Records;
    std::vector<uint8_t> m_Blob;
    int32_t m_Debug = 0;
};

template <class TransferFunction>
void AllFieldsObject::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    transfer.Transfer(m_Int, "m_Int");
    transfer.Transfer(m_Float, "m_Float");
    // The mask affects the described meta flags; the value still takes a single byte.
    transfer.Transfer(m_Bool, "m_Bool", kTreatIntegerValueAsBoolean);
    transfer.Transfer(m_Byte, "m_Byte");
    transfer.Transfer(m_Short, "m_Short");
    // Bool, byte and short already add up to 4 bytes here, so no padding is written, but the call
    // still marks m_Short as aligned in the type tree.
    transfer.Align();
    transfer.Transfer(m_Long, "m_Long", kMetaFlagBit23);
    transfer.Transfer(m_Double, "m_Double");
    transfer.Transfer(m_Text, "m_Text");
    transfer.Transfer(m_Ints, "m_Ints");
    transfer.Transfer(m_Bytes, "m_Bytes");
    // Needed because the array may end off a 4-byte boundary: three elements take 4 + 3 bytes, and
    // one zero byte follows.
    transfer.Align();
    transfer.Transfer(m_Names, "m_Names");
    transfer.Transfer(m_Table, "m_Table");
    transfer.Transfer(m_Ref, "m_Ref", kStrongPPtrMask);
    transfer.Transfer(m_Null, "m_Null");
    transfer.Transfer(m_Record, "m_Record");
    transfer.Transfer(m_Records, "m_Records", kHideInEditorMask | kStrongPPtrMask | kIgnoreWithInspectorUndoMask);
    // The size travels in a local variable. On writing it comes from the vector; on reading it is
    // replaced by the stored size, and the vector must be resized to it before the bytes are
    // copied in.
    uint32_t blobSize = uint32_t(m_Blob.size());
    transfer.TransferTypeless(&blobSize, "m_Blob");
    if constexpr (TransferFunction::kIsReading) m_Blob.resize(blobSize);
    // An empty blob is passed as null with size 0. In the stored form the bytes are followed by
    // padding, so 5 bytes take up 8.
    transfer.TransferTypelessData(blobSize, m_Blob.empty() ? nullptr : m_Blob.data());
    transfer.Transfer(m_Debug, "m_Debug", kDebugPropertyMask);
}

MORVA_IMPLEMENT_OBJECT_SERIALIZE(AllFieldsObject)

// The expected encoding, built independently of the transfers.
class Bytes {
  public:
    // Each method returns the object so that calls can be chained in field order. Numbers are
    // copied in the host's byte order, and nothing is padded unless Pad or Str does it.
    Bytes& I32(int32_t v) { return Raw(&v, 4); }
    Bytes& U16(uint16_t v) { return Raw(&v, 2); }
    Bytes& U8(uint8_t v) { return Raw(&v, 1); }
    Bytes& F32(float v) { return Raw(&v, 4); }
    Bytes& I64(int64_t v) { return Raw(&v, 8); }
    Bytes& F64(double v) { return Raw(&v, 8); }
    // The length counts the characters without the padding: "a" takes 4 + 1 + 3 bytes, and an
    // empty string just the 4 bytes of its length.
    Bytes& Str(const std::string& s) {
        I32(int32_t(s.size()));
        Raw(s.data(), s.size());
        return Pad();
    }
    // Pads to a multiple of 4 measured from the start of the whole buffer, not from the start of
    // the field.
    Bytes& Pad() {
        while (data.size() % 4 != 0) data.push_back(0);
        return *this;
    }
    Bytes& Raw(const void* p, size_t n) {
        data.insert(data.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        return *this;
    }
    std::vector<uint8_t> data;
};

class TransferTest : public ::testing::Test {
  protected:
    void SetUp() override { RegisterTestClass(AllFieldsObject::kClassID, &AllFieldsObject::RegisterClass); }
    AllFieldsObject* Make() {
        return static_cast<AllFieldsObject*>(
            CreateObjectOfClass(AllFieldsObject::kClassID, 0, MemoryLabel::BaseObject, 0));
    }
    // The reference ID is only a number here, and no object with that ID is created. The values
    // are chosen to expose mix-ups: the long needs more than 32 bits, the byte and text lengths
    // force padding, and the table is given out of key order.
    AllFieldsObject* MakeFilled(int32_t refID) {
        AllFieldsObject* o = Make();
        o->SetName("Hero");
        o->m_Int = -7;
        o->m_Float = 1.5f;
        o->m_Bool = true;
        o->m_Byte = 0xAB;
        o->m_Short = 0x1234;
        o->m_Long = -5000000000LL;
        o->m_Double = 2.25;
        o->m_Text = "hello";
        o->m_Ints = {1, 2, 3};
        o->m_Bytes = {9, 8, 7};
        o->m_Names = {"a", ""};
        o->m_Table = {{"k", 5}, {"b", 6}};
        o->m_Ref.SetInstanceID(refID);
        o->m_Record = TestRecord{0.5f, 11, PPtr<Morva::Object>(refID)};
        o->m_Records = {TestRecord{1.0f, 1, PPtr<Morva::Object>(refID)}, TestRecord{2.0f, 2, PPtr<Morva::Object>()}};
        o->m_Blob = {1, 2, 3, 4, 5};
        o->m_Debug = 77;
        return o;
    }
    static std::vector<uint8_t> Expected(int32_t refID) {
        Bytes b;
        // Positions add up as follows: the name ends at 8, int and float at 16, the three small
        // fields at 20, long and double at 36, and the text at 48. The test with altered counts
        // relies on 36 and 48.
        b.Str("Hero").I32(-7).F32(1.5f).U8(1).U8(0xAB).U16(0x1234).Pad().I64(-5000000000LL).F64(2.25).Str("hello");
        b.I32(3).I32(1).I32(2).I32(3);
        b.I32(3).U8(9).U8(8).U8(7).Pad();
        b.I32(2).Str("a").Str("");
        // The map sorts its keys, so "b" is stored before "k" although it was inserted second.
        b.I32(2).Str("b").I32(6).Str("k").I32(5);
        // A reference is stored as two 32-bit numbers, here the instance ID followed by 0.
        b.I32(refID).I32(0);
        b.I32(0).I32(0);
        b.F32(0.5f).I32(11).I32(refID).I32(0);
        b.I32(2).F32(1.0f).I32(1).I32(refID).I32(0).F32(2.0f).I32(2).I32(0).I32(0);
        b.I32(5).U8(1).U8(2).U8(3).U8(4).U8(5).Pad();
        b.I32(77);
        return b.data;
    }
};

TEST_F(TransferTest, EveryCommonFieldTypeRoundTripsByteExactly) {
    AllFieldsObject* original = MakeFilled(-12);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*original, bytes, 0));
    // Comparing with the hand-built bytes pins down the format itself; a round trip alone would
    // also pass if reading and writing were wrong in the same way.
    EXPECT_EQ(bytes, Expected(-12));

    AllFieldsObject* copy = Make();
    copy->m_Ints.assign(10, 4);  // a longer array is replaced exactly
    ASSERT_TRUE(ReadObjectFromVector(*copy, bytes, 0));
    EXPECT_STREQ(copy->GetName(), "Hero");
    EXPECT_EQ(copy->m_Int, -7);
    EXPECT_EQ(copy->m_Float, 1.5f);
    EXPECT_TRUE(copy->m_Bool);
    EXPECT_EQ(copy->m_Byte, 0xAB);
    EXPECT_EQ(copy->m_Short, 0x1234);
    EXPECT_EQ(copy->m_Long, -5000000000LL);
    EXPECT_EQ(copy->m_Double, 2.25);
    EXPECT_EQ(copy->m_Text, "hello");
    EXPECT_EQ(copy->m_Ints, (std::vector<int32_t>{1, 2, 3}));
    // The copy held ten elements before. A capacity of 3 shows that the array was reallocated to
    // the exact size and not just shortened.
    EXPECT_EQ(copy->m_Ints.capacity(), 3u);
    EXPECT_EQ(copy->m_Bytes, (std::vector<uint8_t>{9, 8, 7}));
    EXPECT_EQ(copy->m_Names, (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(copy->m_Table, (std::map<std::string, int32_t>{{"k", 5}, {"b", 6}}));
    EXPECT_EQ(copy->m_Ref.GetInstanceID(), -12);  // in memory the instance ID itself travels
    EXPECT_EQ(copy->m_Null.GetInstanceID(), 0);
    EXPECT_EQ(copy->m_Record.value, 11);
    ASSERT_EQ(copy->m_Records.size(), 2u);
    EXPECT_EQ(copy->m_Records[0].target.GetInstanceID(), -12);
    EXPECT_EQ(copy->m_Records[1].time, 2.0f);
    EXPECT_EQ(copy->m_Blob, (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(copy->m_Debug, 77);

    std::vector<uint8_t> again;
    // Writing the copy again also covers values not compared one by one above, such as the second
    // record's value.
    ASSERT_TRUE(WriteObjectToVector(*copy, again, 0));
    EXPECT_EQ(again, bytes);
    DestroySingleObject(original);
    DestroySingleObject(copy);
}

TEST_F(TransferTest, TheTypeTreeDescribesTheSameLayout) {
    AllFieldsObject* object = MakeFilled(-12);
    TypeTree tree;
    GenerateTypeTree(*object, tree, 0);
    EXPECT_EQ(tree.m_Name, "Base");
    EXPECT_EQ(tree.m_Type, "AllFieldsObject");
    EXPECT_EQ(tree.m_Index, 0);
    // A size of -1 marks a node of variable length; the object has strings and arrays, so its root
    // is one.
    EXPECT_EQ(tree.m_ByteSize, -1);
    EXPECT_EQ(tree.m_ByteOffset, 0);
    EXPECT_NE(tree.m_MetaFlag & kAnyChildUsesAlignBytesFlag, 0u);
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children) names.push_back(child.m_Name.c_str());
    // The order equals the order of the Transfer calls, with the name of the base class first.
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name", "m_Int", "m_Float", "m_Bool", "m_Byte", "m_Short", "m_Long",
                                               "m_Double", "m_Text", "m_Ints", "m_Bytes", "m_Names", "m_Table", "m_Ref",
                                               "m_Null", "m_Record", "m_Records", "m_Blob", "m_Debug"}));
    // Each row gives a path through the tree and the type, stored size and meta flags expected
    // there. Flags passed for a field reach the nodes below it: the target inside m_Records has
    // 0x10041 although TestRecord transfers it without flags, while the single m_Record has 0.
    struct Case {
        const char* path;
        const char* type;
        int32_t size;
        uint32_t flags;
    } cases[] = {
        {"m_Name", "string", -1, 0x8000},
        {"m_Name.Array", "Array", -1, 0x4001},
        {"m_Name.Array.size", "int", 4, 0x1},
        {"m_Name.Array.data", "char", 1, 0x1},
        {"m_Bool", "bool", 1, 0x100},
        {"m_Short", "UInt16", 2, 0x4000},
        {"m_Long", "SInt64", 8, 0x800000},
        {"m_Double", "double", 8, 0},
        {"m_Ints", "vector", -1, 0},
        {"m_Ints.Array.data", "int", 4, 0},
        {"m_Bytes", "vector", -1, 0x4000},
        {"m_Names.Array.data", "string", -1, 0x8000},
        {"m_Table.Array.data", "pair", -1, 0x8000},
        {"m_Table.Array.data.first", "string", -1, 0x8000},
        {"m_Table.Array.data.second", "int", 4, 0},
        {"m_Ref", "PPtr<Object>", 8, 0x40},
        {"m_Ref.m_FileID", "int", 4, 0x41},
        {"m_Ref.m_PathID", "int", 4, 0x41},
        {"m_Null", "PPtr<NamedObject>", 8, 0},
        {"m_Record", "TestRecord", 16, 0},
        {"m_Records.Array.data.target", "PPtr<Object>", 8, 0x10041},
        {"m_Blob", "TypelessData", -1, 0x4000},
        {"m_Blob.data", "UInt8", 1, 0},
        {"m_Debug", "int", 4, 0x1000},
    };
    for (const Case& c : cases) {
        const TypeTree* node = FindTypeTreeChildByPath(tree, c.path);
        // Must stop the test, since the lines below dereference the node.
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
        EXPECT_EQ(node->m_ByteSize, c.size) << c.path;
        EXPECT_EQ(node->m_MetaFlag, c.flags) << c.path;
    }
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Record")->m_Version, 2);
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Ints.Array")->m_IsArray, 1);
    // Byte offsets of a live object; fields of temporaries stay -1 but keep their address.
    const char* base = reinterpret_cast<const char*>(object);
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Int")->m_ByteOffset,
              int32_t(reinterpret_cast<const char*>(&object->m_Int) - base));
    // The file ID is the first part of a reference, so its offset equals that of the reference
    // itself.
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Ref.m_FileID")->m_ByteOffset,
              int32_t(reinterpret_cast<const char*>(&object->m_Ref) - base));
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "m_Ints.Array.data")->m_ByteOffset, -1);
    EXPECT_NE(FindTypeTreeChildByPath(tree, "m_Ints.Array.data")->m_DirectPtr, nullptr);
    // Indices number the nodes depth first; the debug property takes one without option 0x20.
    EXPECT_EQ(tree.m_Children[0].m_Index, 1);
    EXPECT_GE(tree.m_Children.back().m_Index, 0);
    TypeTree omitted;
    // Describes the same object again with the option set, so that the two trees should differ
    // only in the indices.
    TypeTreeTransfer transfer(omitted, kOmitDebugPropertyIndices, nullptr, 0);
    object->TransferTypeTree(transfer);
    EXPECT_EQ(omitted.m_Children.back().m_Index, -1);
    // The trees count as equal although the last child has index -1 in one of them, so the
    // comparison does not look at indices.
    EXPECT_TRUE(CompareTypeTrees(tree, omitted));
    DestroySingleObject(object);
}

// Notes each visited reference and answers with an ID lowered by 1000, so -12 becomes -1012. Null
// is returned as null; otherwise an empty reference would turn into one to object -1000.
class CollectingFunctor : public GenerateIDFunctor {
  public:
    std::vector<std::pair<int32_t, uint32_t>> seen;
    int32_t GenerateInstanceID(int32_t id, uint32_t flags) override {
        seen.emplace_back(id, flags);
        return id == 0 ? 0 : id - 1000;
    }
};

TEST_F(TransferTest, RemappingVisitsEveryReferenceWithItsMetaFlags) {
    AllFieldsObject* object = MakeFilled(-12);
    CollectingFunctor functor;
    RemapObjectReferences(*object, functor, false, 0);
    // The order follows Transfer: m_Ref, m_Null, the target in m_Record, and then the targets of
    // the two entries in m_Records. Null references are visited too.
    std::vector<std::pair<int32_t, uint32_t>> expected = {{-12, 0x40}, {0, 0}, {-12, 0}, {-12, 0x10041}, {0, 0x10041}};
    EXPECT_EQ(functor.seen, expected);
    EXPECT_EQ(object->m_Ref.GetInstanceID(), -12);
    // The first pass only collected, as its third argument was false; this one stores the returned
    // IDs in the object.
    RemapObjectReferences(*object, functor, true, 0);
    EXPECT_EQ(object->m_Ref.GetInstanceID(), -1012);
    EXPECT_EQ(object->m_Records[0].target.GetInstanceID(), -1012);
    EXPECT_EQ(object->m_Null.GetInstanceID(), 0);
    DestroySingleObject(object);
}

// --- Damaged data ----------------------------------------------------------------------------------

TEST_F(TransferTest, EveryTruncationIsReportedOnceAndNeverCrashes) {
    AllFieldsObject* original = MakeFilled(-12);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*original, bytes, 0);
    // Tries each length from 0 up to one byte less than complete, so the data ends once inside or
    // between every field, including the padding.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + cut);
        // A new object for each cut, so values from an earlier partial read cannot hide a
        // difference.
        AllFieldsObject* copy = Make();
        CapturedLog log;
        EXPECT_FALSE(ReadObjectFromVector(*copy, truncated, 0)) << cut;
        EXPECT_EQ(log.Count("is corrupted! Remove it and launch morva again!"), 1u) << cut;
        DestroySingleObject(copy);
    }
    DestroySingleObject(original);
}

TEST_F(TransferTest, HostileCountsAreRefusedBeforeAnythingIsResized) {
    AllFieldsObject* original = MakeFilled(-12);
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*original, bytes, 0);
    // Offsets of counts in the encoding: name length 0, m_Text length 36, m_Ints count 48.
    struct Case {
        // Position of the 4-byte count to overwrite. The positions hold for the values set by
        // MakeFilled and move if an earlier field changes its stored length.
        size_t offset;
        int32_t value;
        const char* what;
    } cases[] = {{0, 0x7FFFFFFF, "huge name length"},    {0, -1, "negative name length"},
                 {36, 0x40000000, "huge string length"}, {48, 0x3FFFFFFF, "huge int array"},
                 {48, -100, "negative array count"},     {48, 100000, "count just past the data"}};
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        std::memcpy(damaged.data() + c.offset, &c.value, 4);
        AllFieldsObject* copy = Make();
        CapturedLog log;
        EXPECT_FALSE(ReadObjectFromVector(*copy, damaged, 0)) << c.what;
        EXPECT_EQ(log.Count("is corrupted!"), 1u) << c.what;
        // The limits are the sizes in the intact data, 3 numbers and 5 characters. They allow a
        // read that stops at the damage as well as one that has filled the other fields, but not a
        // buffer sized from the false count.
        EXPECT_LE(copy->m_Ints.capacity(), 3u) << c.what;
        EXPECT_LE(copy->m_Text.size(), 5u) << c.what;
        DestroySingleObject(copy);
    }
    DestroySingleObject(original);
}

}  // namespace

namespace {

struct ArrayHolder {
    // Carries a label other than the default so that the test can see whether reading preserves
    // it.
    DynamicArray<int32_t> values{MemoryLabel::Animation};
    DynamicArray<TestRecord> records;
    MORVA_DECLARE_SERIALIZE(ArrayHolder)
};
template <class TransferFunction>
void ArrayHolder::Transfer(TransferFunction& transfer) {
    transfer.Transfer(values, "values");
    transfer.Transfer(records, "records", kStrongPPtrMask);
}

// Sends the arrays through the writer, reader and type tree by hand, since ArrayHolder is a plain
// struct and the object helpers cannot be used for it.
TEST(DynamicArrayTransferTest, EngineArraysUseTheVectorLayoutAndKeepTheirLabel) {
    EnsureObjectModelForTests();
    ArrayHolder holder;
    for (int32_t v : {4, 5, 6}) holder.values.emplace_back(v);
    holder.records.emplace_back(TestRecord{1.0f, 2, PPtr<Morva::Object>(-12)});
    std::vector<uint8_t> bytes;
    {
        MemoryCacheWriter cache(bytes);
        CachedWriter writer;
        writer.InitWrite(cache);
        BinaryWriteTransfer transfer(0);
        transfer.SetWriter(writer);
        holder.Transfer(transfer);
        // The writer works through a cache, so it has to be completed before the bytes are
        // measured or read.
        writer.CompleteWriting();
    }
    // A count and three numbers, then a count and one record of 16 bytes, 36 in all.
    EXPECT_EQ(bytes.size(), 4u + 12 + 4 + 16);
    ArrayHolder back;
    back.values.set_label(MemoryLabel::Animation);
    // Ten old elements must give way to the three stored ones, with the capacity trimmed to match.
    for (int i = 0; i < 10; ++i) back.values.emplace_back(9);
    MemoryCacheReader cache(bytes);
    CachedReader reader;
    reader.InitRead(cache, 0, bytes.size());
    BinaryReadTransfer transfer(0);
    transfer.SetReader(reader);
    back.Transfer(transfer);
    reader.End();
    ASSERT_EQ(back.values.size(), 3u);
    EXPECT_EQ(back.values.capacity(), 3u);
    EXPECT_EQ(back.values.label(), MemoryLabel::Animation);
    EXPECT_EQ(back.values[2], 6);
    ASSERT_EQ(back.records.size(), 1u);
    EXPECT_EQ(back.records[0].target.GetInstanceID(), -12);

    TypeTree tree;
    TypeTreeTransfer describe(tree, 0, nullptr, 0);
    // Opens the root node, inside which the fields are recorded. It must be matched by
    // EndTransfer.
    describe.BeginTransfer("Base", "ArrayHolder", nullptr, 0);
    back.Transfer(describe);
    describe.EndTransfer();
    ASSERT_NE(FindTypeTreeChildByPath(tree, "records.Array.data.target"), nullptr);
    EXPECT_EQ(FindTypeTreeChildByPath(tree, "values")->m_Type, "vector");
}

}  // namespace

namespace {

struct StoredFlags {
    bool single = false;
    DynamicArray<bool> many;
    int32_t after = 0;
    MORVA_DECLARE_SERIALIZE(StoredFlags)
};
// Both alignments are part of the layout: one bool is followed by three bytes of padding, and
// three bools after their count by one.
template <class TransferFunction>
void StoredFlags::Transfer(TransferFunction& transfer) {
    transfer.Transfer(single, "single");
    transfer.Align();
    transfer.Transfer(many, "many");
    transfer.Align();
    transfer.Transfer(after, "after");
}

// Looks at the byte in memory and not at the bool's value, because a bool holding something like 2
// would still test as true and hide the difference.
unsigned char StoredByteOf(const bool& value) {
    unsigned char raw;
    std::memcpy(&raw, &value, 1);
    return raw;
}

// Any stored byte other than 0 reads as a proper true (byte 1); 0 stays false.
TEST(StoredBoolTest, StoredBoolBytesAreNormalisedOnRead) {
    EnsureObjectModelForTests();
    for (uint8_t stored : {uint8_t(0), uint8_t(1), uint8_t(2), uint8_t(0x7F), uint8_t(0xFF)}) {
        SCOPED_TRACE(int(stored));
        // The first byte is the single flag with its padding, then comes the count 3, three flags
        // with one byte of padding, and the number 42. The middle flag is always 1, so a neighbour
        // with another value cannot go unnoticed.
        std::vector<uint8_t> bytes = {stored, 0, 0, 0, 3, 0, 0, 0, stored, 1, stored, 0, 42, 0, 0, 0};
        StoredFlags flags;
        MemoryCacheReader cache(bytes);
        CachedReader reader;
        reader.InitRead(cache, 0, bytes.size());
        BinaryReadTransfer transfer(0);
        transfer.SetReader(reader);
        flags.Transfer(transfer);
        reader.End();
        // Confirms that the 16 bytes were enough; otherwise the values below could be leftovers
        // and not data.
        ASSERT_FALSE(reader.IsOutOfBounds());
        const unsigned char expected = stored != 0 ? 1 : 0;
        EXPECT_EQ(StoredByteOf(flags.single), expected);
        ASSERT_EQ(flags.many.size(), 3u);
        EXPECT_EQ(StoredByteOf(flags.many[0]), expected);
        EXPECT_EQ(StoredByteOf(flags.many[1]), 1);
        EXPECT_EQ(StoredByteOf(flags.many[2]), expected);
        // Reading 42 shows that both alignments were skipped correctly and that normalising the
        // flags did not shift the position.
        EXPECT_EQ(flags.after, 42);
    }
}

}  // namespace
