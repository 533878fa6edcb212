/*
 * Writes a font object to a byte vector, checks the bytes at computed offsets, and reads them,
 * partly patched, into a second object. LayoutFont joins the NamedObject fields and a FontLayout
 * in one serialized class, and Owned registers that class and holds one instance for the length of
 * a test. The offsets are sums of the field sizes before them, so adding, moving or resizing a
 * stored field means recomputing them. The last test checks names and types in the generated type
 * tree instead of bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Core/Managers/NamedObject.h"
#include "Runtime/Core/Objects/ClassRegistry.h"
#include "Runtime/Core/Objects/ClassTable.h"
#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Serialization/FontLayout.h"
#include "Runtime/Serialization/TransferFunctions.h"
#include "Runtime/Serialization/TransferUtility.h"
#include "Runtime/Serialization/TypeTree.h"

namespace {

// A font as the text subsystem will hold it: the NamedObject part, then the layout.
class LayoutFont : public NamedObject {
  public:
    static constexpr int kClassID = 217;
    static constexpr const char* kClassName = "Font";
    typedef NamedObject Super;
    LayoutFont(MemoryLabel label, int mode) : NamedObject(label, mode) {}
    int GetClassID() const override { return kClassID; }
    static void RegisterClass() {
        AddClassToRegistry(kClassID, NamedObject::kClassID, kClassName, sizeof(LayoutFont), &ProduceObject<LayoutFont>,
                           false);
    }
    MORVA_DECLARE_OBJECT_SERIALIZE()
  public:
    FontLayout layout;
};

// The base part must go first: an empty name takes 4 bytes, so the layout starts at byte 4, and
// the offsets in the tests count from there.
template <class TransferFunction>
void LayoutFont::Transfer(TransferFunction& transfer) {
    Super::Transfer(transfer);
    layout.Transfer(transfer);
}
MORVA_IMPLEMENT_OBJECT_SERIALIZE(LayoutFont)

struct Owned {
    LayoutFont* font;
    // Registration has to come before CreateObject, which makes the object from its registered
    // class.
    Owned() {
        RegisterTestClass(LayoutFont::kClassID, &LayoutFont::RegisterClass);
        font = CreateObject<LayoutFont>();
    }
    ~Owned() { DestroySingleObject(font); }
    LayoutFont* operator->() { return font; }
};

// The fractions are sums of powers of two, so they survive a float round trip exactly.
CharacterInfo Character(uint32_t code) {
    CharacterInfo info;
    info.index = code;
    info.uv = {0.25f, 0.5f, 0.125f, 0.0625f};
    info.vert = {1, -2, 7, 9};
    info.width = 7.5f;
    info.flipped = true;
    return info;
}

// Copies the bytes because the position need not be aligned for an int. The caller must leave four
// bytes from that position on.
int32_t ReadInt(const std::vector<uint8_t>& bytes, size_t at) {
    int32_t value;
    memcpy(&value, bytes.data() + at, 4);
    return value;
}

// Looks at direct children only and returns null if none has the name. The result points into the
// tree and is valid only while the tree lives unchanged.
const TypeTree* Child(const TypeTree& tree, const char* name) {
    for (const TypeTree& child : tree.m_Children)
        if (strcmp(child.m_Name.c_str(), name) == 0) return &child;
    return nullptr;
}

}  // namespace

// Characters are 44 bytes each (the bool padded); 3 bytes of font data get one padding byte;
// the size is a float in the file and whole points in memory.
TEST(FontLayout, EncodingAndRoundTrip) {
    Owned source;
    source->layout.m_CharacterRects = {Character('A'), Character('B')};
    source->layout.m_KerningValues[{65, 86}] = -1.5f;
    source->layout.m_FontData = {'t', 't', 'f'};
    source->layout.m_FontSize = 13;
    source->layout.m_FontNames = {"Arialish"};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source.font, bytes, 0));
    // m_Name (4 + 0 bytes), six 4-byte fields, the material reference (8 bytes), the characters.
    const size_t charactersAt = 4 + 6 * 4 + 8;
    // The count stands at 4 + 24 + 8 = 36. The two characters fill bytes 40 to 127, which puts the
    // texture reference at 128 and the kerning count at 136.
    ASSERT_EQ(2, ReadInt(bytes, charactersAt));
    const size_t textureAt = charactersAt + 4 + 2 * 44;
    ASSERT_EQ(1, ReadInt(bytes, textureAt + 8)) << "one kerning pair after the texture reference";
    const size_t fontDataAt = textureAt + 8 + 4 + 8 + 4;
    ASSERT_EQ(3, ReadInt(bytes, fontDataAt));
    // The font data count is at 152 and its three bytes at 156 to 158, so 159 is the padding byte
    // and the size starts at 160.
    EXPECT_EQ(0, bytes[fontDataAt + 7]) << "padding";
    float size;
    memcpy(&size, bytes.data() + fontDataAt + 8, 4);
    EXPECT_FLOAT_EQ(13.0f, size);

    // 13.9 in the file loads as 13.
    const float fractional = 13.9f;
    memcpy(bytes.data() + fontDataAt + 8, &fractional, 4);
    Owned copy;
    ASSERT_TRUE(ReadObjectFromVector(*copy.font, bytes, 0));
    // The fraction is cut off; rounding would give 14.
    EXPECT_EQ(13, copy->layout.m_FontSize);
    ASSERT_EQ(2u, copy->layout.m_CharacterRects.size());
    EXPECT_EQ(uint32_t('B'), copy->layout.m_CharacterRects[1].index);
    EXPECT_TRUE(copy->layout.m_CharacterRects[1].flipped);
    EXPECT_FLOAT_EQ(0.0625f, copy->layout.m_CharacterRects[0].uv.height);
    EXPECT_FLOAT_EQ(-1.5f, (copy->layout.m_KerningValues[{65, 86}]));
    EXPECT_EQ(source->layout.m_FontData, copy->layout.m_FontData);
    EXPECT_EQ(source->layout.m_FontNames, copy->layout.m_FontNames);
}

// A dynamic font stores no characters and keeps its own table when loaded.
TEST(FontLayout, DynamicFontsKeepTheirCharacterTable) {
    Owned source;
    source->layout.m_ConvertCase = FontLayout::kDynamicFont;
    source->layout.m_CharacterRects = {Character('A')};
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(WriteObjectToVector(*source.font, bytes, 0));
    // One character was set, yet the count written at byte 36 is zero.
    EXPECT_EQ(0, ReadInt(bytes, 4 + 6 * 4 + 8));

    Owned stored;
    stored->layout.m_CharacterRects = {Character('X'), Character('Y')};
    std::vector<uint8_t> withCharacters;
    ASSERT_TRUE(WriteObjectToVector(*stored.font, withCharacters, 0));
    // Turn the stored font dynamic: the reader drops the two stored characters.
    const int32_t dynamic = FontLayout::kDynamicFont;
    // Byte 24 is the sixth 4-byte field, m_ConvertCase. It precedes the characters, so the reader
    // knows the font is dynamic before it reaches them.
    memcpy(withCharacters.data() + 4 + 5 * 4, &dynamic, 4);
    Owned loaded;
    // A character found in neither source, so its survival shows that the table was left alone
    // rather than refilled.
    loaded->layout.m_CharacterRects = {Character('Q')};
    ASSERT_TRUE(ReadObjectFromVector(*loaded.font, withCharacters, 0));
    ASSERT_EQ(1u, loaded->layout.m_CharacterRects.size());
    EXPECT_EQ(uint32_t('Q'), loaded->layout.m_CharacterRects[0].index);
    EXPECT_EQ(-2, loaded->layout.m_ConvertCase);
}

TEST(FontLayout, TypeTree) {
    Owned font;
    TypeTree tree;
    GenerateTypeTree(*font.font, tree, 0);
    EXPECT_EQ(4, tree.m_Version);
    const TypeTree* rects = Child(tree, "m_CharacterRects");
    ASSERT_NE(nullptr, rects);
    EXPECT_STREQ("vector", rects->m_Type.c_str());
    const TypeTree* kerning = Child(tree, "m_KerningValues");
    ASSERT_NE(nullptr, kerning);
    EXPECT_STREQ("map", kerning->m_Type.c_str());
    // The lowest meta flag bit is set for the kerning values and clear for the default material
    // below.
    EXPECT_EQ(1u, kerning->m_MetaFlag & 1u);
    const TypeTree* size = Child(tree, "m_FontSize");
    ASSERT_NE(nullptr, size);
    EXPECT_STREQ("float", size->m_Type.c_str());
    const TypeTree* fallback = Child(tree, "m_FallbackFonts");
    ASSERT_NE(nullptr, fallback);
    ASSERT_FALSE(fallback->m_Children.empty());
    const TypeTree& array = fallback->m_Children[0];
    // The element type is the second child of the array node, so the size is checked before
    // indexing.
    ASSERT_GE(array.m_Children.size(), 2u);
    EXPECT_STREQ("PPtr<Font>", array.m_Children[1].m_Type.c_str());
    EXPECT_STREQ("PPtr<Material>", Child(tree, "m_DefaultMaterial")->m_Type.c_str());
    EXPECT_EQ(0u, Child(tree, "m_DefaultMaterial")->m_MetaFlag & 1u);
}
