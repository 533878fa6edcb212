/*
 * Writes typed maps as XML and reads them back, then feeds in broken documents and checks the
 * error raised and what the map kept. Small helpers turn byte arrays into text and back, and Get
 * reduces a lookup to one string so that expectations can compare it. The broken documents share
 * one table, and each is read into a fresh map, so nothing stored by an earlier case can affect a
 * later one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "framework/core/CoreRegistration.h"
#include "framework/core/xml/XmlSerializeSupport.h"
#include "platform/managed/Box.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "testsupport/ManagedText.h"

namespace Pinwale {
namespace {

using StringMap = managed::Dictionary<System::String*, System::String*>;
using CountMap = managed::Dictionary<int32_t, double>;

using managedtest::S;
// The array carries its length and no terminator, so the length is passed on.
std::string Text(managed::Array<uint8_t>* bytes) {
    return std::string(reinterpret_cast<const char*>(bytes->begin()), static_cast<size_t>(bytes->Length()));
}
// Empty text still gives a real array of length 0, so the "empty" case reaches the XML reader and
// not the null-argument check.
managed::Array<uint8_t>* XmlBytes(const std::string& text) {
    auto* a = managed::Array<uint8_t>::New(static_cast<int32_t>(text.size()));
    if (!text.empty()) std::memcpy(a->begin(), text.data(), text.size());
    return a;
}
// Keeps three outcomes apart: "<absent>" for a missing key, "<null>" for a key holding null, and
// the text itself, which may be empty.
std::string Get(StringMap* map, const char* key) {
    System::String* value = nullptr;
    if (!map->TryGetValue(S(key), &value)) return "<absent>";
    return value ? value->ToUTF8() : "<null>";
}

class XmlSerializeSupportTest : public ::testing::Test {
  protected:
    void SetUp() override {}
};

TEST_F(XmlSerializeSupportTest, WritesTheDocumentAndReadsItBack) {
    auto* map = managed::New<StringMap>();
    // The entries cover characters that XML must escape, a null value, a key outside ASCII and an
    // empty value that must not come back as null.
    map->set_Item(S("b"), S("x < y & \"z\""));
    map->set_Item(S("a"), nullptr);
    map->set_Item(S("ü"), S(""));
    managed::Array<uint8_t>* xml = XmlSerializeSupport::ToXml(map);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It also fixes the order: "b" was added first and leads, although "a" sorts before it.
    EXPECT_EQ(Text(xml).rfind("<Dictionary><KeyValuePair><Key><string>b</string></Key><Value><string>x &lt; y", 0), 0u)
        << Text(xml);

    auto* back = managed::New<StringMap>();
    back->set_Item(S("a"), S("overwritten"));
    back->set_Item(S("kept"), S("k"));
    XmlSerializeSupport::WriteFromXml(back, xml);
    // Three entries are read, of which "a" replaces an existing one, and "kept" stays: four in
    // all.
    EXPECT_EQ(back->Count(), 4);
    EXPECT_EQ(Get(back, "b"), "x < y & \"z\"");
    EXPECT_EQ(Get(back, "a"), "<null>");
    EXPECT_EQ(Get(back, "ü"), "");
    EXPECT_EQ(Get(back, "kept"), "k");

    auto* counts = managed::New<CountMap>();
    counts->set_Item(7, 0.25);
    // Exact equality below demands that the written digits give back the same double, even at this
    // size, and that a negative key keeps its sign.
    counts->set_Item(-1, 1e300);
    auto* countsBack = managed::New<CountMap>();
    XmlSerializeSupport::WriteFromXml(countsBack, XmlSerializeSupport::ToXml(counts));
    EXPECT_EQ(countsBack->get_Item(7), 0.25);
    EXPECT_EQ(countsBack->get_Item(-1), 1e300);

    auto* empty = managed::New<StringMap>();
    XmlSerializeSupport::WriteFromXml(empty, XmlSerializeSupport::ToXml(empty));
    EXPECT_EQ(empty->Count(), 0);
}

TEST_F(XmlSerializeSupportTest, MalformedDocumentsFailAndKeepWhatWasRead) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"other root", "<Map></Map>"},
        {"missing value",
         "<Dictionary><KeyValuePair><Key><string>a</string></Key><Value><string>1</string></Value></KeyValuePair>"
         "<KeyValuePair><Key><string>b</string></Key></KeyValuePair></Dictionary>"},
        {"wrong value type",
         "<Dictionary><KeyValuePair><Key><string>c</string></Key><Value><int>1</int></Value>"
         "</KeyValuePair></Dictionary>"},
        {"not well-formed", "<Dictionary><KeyValuePair>"},
        {"entity expansion", "<!DOCTYPE d [<!ENTITY x \"xxxxxxxx\">]><Dictionary>&x;</Dictionary>"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        auto* map = managed::New<StringMap>();
        System::Exception* error =
            managed::CatchManaged([map, &c] { XmlSerializeSupport::WriteFromXml(map, XmlBytes(c.text)); });
        ASSERT_NE(error, nullptr) << c.name;
        // This check counts the class itself as well, since the exception raised is XmlException
        // and not a type derived from it.
        EXPECT_TRUE(managed::GetObjectClass(error)->IsSubclassOf(managed::ClassOf<System::Xml::XmlException>()))
            << c.name << ": " << managed::GetObjectClass(error)->GetName();
        // A pair is stored once it has been read completely, so the first one stays although the
        // second lacks its value.
        if (std::string(c.name) == "missing value") {
            EXPECT_EQ(Get(map, "a"), "1");
        }
    }
    // The map is checked before the document, so the empty bytes are never parsed. The type
    // arguments are spelled out because nullptr gives nothing to deduce them from.
    System::Exception* error = managed::CatchManaged(
        [] { XmlSerializeSupport::WriteFromXml<System::String*, System::String*>(nullptr, XmlBytes("")); });
    EXPECT_TRUE(managed::GetObjectClass(error)->IsSubclassOf(managed::ClassOf<System::ArgumentNullException>()));
}

}  // namespace
}  // namespace Pinwale
