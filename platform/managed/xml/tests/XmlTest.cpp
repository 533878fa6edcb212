// The XML writer, pull reader and plain-value serializer, including the dictionary document the
// framework writes and reads back, and hostile input.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/managed/xml/Xml.h"

namespace managed::xml {
namespace {

TEST(XmlWriter, WritesCompactDocumentWithEscapes) {
    XmlWriter writer;
    ASSERT_TRUE(writer.WriteStartElement("Dictionary"));
    // In an attribute value the quote, `<` and `&` are escaped while `>` stays as it is; in
    // element text, as the Key below shows, `>` is escaped too.
    ASSERT_TRUE(writer.WriteAttributeString("note", "a\"b<&>"));
    ASSERT_TRUE(writer.WriteStartElement("KeyValuePair"));
    ASSERT_TRUE(writer.WriteElementString("Key", "x<y & z>"));
    // Text may follow a child element, and two calls in a row join into one run with nothing
    // between them.
    ASSERT_TRUE(writer.WriteString("caf\xC3\xA9 "));
    ASSERT_TRUE(writer.WriteString("\xE2\x82\xAC"));
    ASSERT_TRUE(writer.WriteEndElement());
    // Empty and Dictionary are both still open when ToString runs. Having no content, Empty comes
    // out as `<Empty/>`.
    ASSERT_TRUE(writer.WriteStartElement("Empty"));
    std::string text;
    ASSERT_TRUE(writer.ToString(text));  // open elements are closed
    EXPECT_EQ(text,
              "<Dictionary note=\"a&quot;b&lt;&amp;>\"><KeyValuePair><Key>x&lt;y &amp; z&gt;</Key>"
              "caf\xC3\xA9 \xE2\x82\xAC</KeyValuePair><Empty/></Dictionary>");
}

TEST(XmlWriter, DeclarationAndIndentationAreSettings) {
    // The values follow the field order of XmlWriterSettings: indent is true, and
    // omitXmlDeclaration is false, so the declaration is written.
    XmlWriter writer(XmlWriterSettings{true, false});
    writer.WriteStartElement("a");
    writer.WriteElementString("b", "1");
    std::string text;
    ASSERT_TRUE(writer.ToString(text));
    // An element holding only text stays on one line, so indenting adds no white space to its
    // value.
    EXPECT_EQ(text, "<?xml version=\"1.0\"?>\n<a>\n  <b>1</b>\n</a>\n");
}

// Each case runs calls until one is refused, then checks that the writer stays refused, whatever
// is asked of it next.
TEST(XmlWriter, MisuseFailsAndTheFailureSticks) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to a plain function pointer. Their &&
        // chains stop at the first call that returns false.
        bool (*act)(XmlWriter&);
    } cases[] = {
        {"bad element name", [](XmlWriter& w) { return w.WriteStartElement("1abc"); }},
        {"name with space", [](XmlWriter& w) { return w.WriteStartElement("a b"); }},
        {"end without start", [](XmlWriter& w) { return w.WriteEndElement(); }},
        {"text outside root", [](XmlWriter& w) { return w.WriteString("x"); }},
        {"second root", [](XmlWriter& w) { return w.WriteElementString("a", "") && w.WriteStartElement("b"); }},
        {"control character",
         [](XmlWriter& w) { return w.WriteStartElement("a") && w.WriteString(std::string("x\x01y", 3)); }},
        {"broken UTF-8", [](XmlWriter& w) { return w.WriteStartElement("a") && w.WriteString("\xC3("); }},
        {"encoded surrogate", [](XmlWriter& w) { return w.WriteStartElement("a") && w.WriteString("\xED\xA0\x80"); }},
        {"attribute after content",
         [](XmlWriter& w) {
             return w.WriteStartElement("a") && w.WriteString("t") && w.WriteAttributeString("k", "v");
         }},
        {"duplicate attribute",
         [](XmlWriter& w) {
             return w.WriteStartElement("a") && w.WriteAttributeString("k", "1") && w.WriteAttributeString("k", "2");
         }},
    };
    for (const auto& c : cases) {
        // A failure never clears, so each case needs a writer of its own.
        XmlWriter writer;
        EXPECT_FALSE(c.act(writer)) << c.name;
        EXPECT_FALSE(writer.LastError().empty()) << c.name;
        // The name is valid, so only the earlier failure can make this call return false.
        EXPECT_FALSE(writer.WriteStartElement("later")) << c.name;
        // The old content shows that a failing ToString empties its output instead of leaving it
        // alone.
        std::string text = "stale";
        EXPECT_FALSE(writer.ToString(text)) << c.name;
        EXPECT_TRUE(text.empty()) << c.name;
    }
    // No call has failed on this writer; ToString itself must notice that there is no root
    // element.
    XmlWriter empty;
    std::string text;
    EXPECT_FALSE(empty.ToString(text)) << "a document needs a root";
}

// One visited node. The text is copied out of the reader's view, so it does not depend on how long
// that view stays valid after the next Read.
struct Seen {
    XmlNodeType type;
    std::string text;  // name or value
    int depth;
    bool empty;
};

// Reads before it records, so the node the reader already stands on is left out. After
// MoveToContent that is the root's start, and the first entry is the root's first child.
std::vector<Seen> Walk(XmlReader& reader) {
    std::vector<Seen> seen;
    while (reader.Read()) {
        std::string text(reader.NodeType() == XmlNodeType::Text ? reader.Value() : reader.Name());
        seen.push_back({reader.NodeType(), text, reader.Depth(), reader.IsEmptyElement()});
    }
    return seen;
}

TEST(XmlReader, WalksElementsTextAndEndTagsInDocumentOrder) {
    std::string error;
    // The byte-order mark, the declaration and the comment before the root must give no nodes.
    auto reader = XmlReader::Create(
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- note -->\n<a x=\"1 &amp; 2\">\n  <b>t&lt;u</b>\n  <c/><d></d>"
        "<![CDATA[<raw>]]></a>\n",
        &error);
    ASSERT_TRUE(reader) << error;
    // A new reader stands before the first node, so a caller has to move it before asking for
    // names or attributes.
    EXPECT_EQ(reader->NodeType(), XmlNodeType::None);
    ASSERT_EQ(reader->MoveToContent(), XmlNodeType::Element);
    EXPECT_EQ(reader->GetAttribute("x").value_or("?"), "1 & 2");
    EXPECT_FALSE(reader->GetAttribute("y").has_value());
    std::vector<Seen> seen = Walk(*reader);
    using T = XmlNodeType;
    // Depth counts the enclosing elements: the text in b has a and b around it, giving 2, and b's
    // end tag is back at 1. `<c/>` and `<d></d>` give the same pair of nodes, with the empty flag
    // set on the start node only. The CDATA section arrives as ordinary text.
    const std::vector<std::tuple<T, std::string, int, bool>> expected = {
        {T::Element, "b", 1, false},    {T::Text, "t<u", 2, false},     {T::EndElement, "b", 1, false},
        {T::Element, "c", 1, true},     {T::EndElement, "c", 1, false}, {T::Element, "d", 1, true},
        {T::EndElement, "d", 1, false}, {T::Text, "<raw>", 1, false},   {T::EndElement, "a", 0, false},
    };
    // This must stop the test on a mismatch, because the loop below indexes expected by the size
    // of seen.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].type, std::get<0>(expected[i])) << i;
        EXPECT_EQ(seen[i].text, std::get<1>(expected[i])) << i;
        EXPECT_EQ(seen[i].depth, std::get<2>(expected[i])) << i;
        EXPECT_EQ(seen[i].empty, std::get<3>(expected[i])) << i;
    }
    EXPECT_TRUE(reader->Eof());
    // Reading on past the end is allowed and keeps returning false.
    EXPECT_FALSE(reader->Read());
}

TEST(XmlReader, HostileOrBrokenDocumentsAreRefused) {
    // The elements are std::string so that the sixteen zero bytes survive; a C string would end at
    // the first one. Zero bytes are ignored only after a document, so here no root is left. `&#0;`
    // names a character XML does not allow.
    const std::string cases[] = {
        "",         std::string(16, '\0'), "   ",        "<a>",         "<a></b>", "<a x='1' x='2'/>", "<a/><b/>",
        "text<a/>", "<a/>trailing",        "<a><b></a>", "<a>&#0;</a>", "<",
    };
    for (const auto& text : cases) {
        std::string error;
        EXPECT_FALSE(XmlReader::Create(text, &error)) << "'" << text << "'";
        EXPECT_NE(error.find("not well-formed"), std::string::npos) << error;
    }
    // Entities are never defined, so a document built to expand them stays small text.
    std::string bomb =
        "<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><x>&b;</x>";
    std::string error;
    // Both outcomes are accepted: refusing the document, or reading it with b left unexpanded.
    // Full expansion would give ten times ten, so 100 characters, far above the limit of 8 checked
    // below.
    auto reader = XmlReader::Create(bomb, &error);
    if (reader) {
        std::string content;
        ASSERT_TRUE(reader->ReadElementContentAsString(content)) << reader->LastError();
        EXPECT_LE(content.size(), 8u);
    }
}

TEST(XmlReader, ErrorPositionNamesTheLine) {
    std::string error;
    // The `</a>` on the third line meets the open `<b>`, so the error belongs to that line and not
    // to the one where b began.
    EXPECT_FALSE(XmlReader::Create("<a>\n<b>\n</a>", &error));
    EXPECT_NE(error.find("Line 3"), std::string::npos) << error;
}

// The dictionary document: the writer's output read back by the reader's pull loop.
std::string WriteDictionary(const std::vector<std::pair<std::string, int32_t>>& entries) {
    // The results of the writer calls are not checked one by one: the first failure sticks, so
    // ToString at the end reports it.
    XmlWriter writer;
    writer.WriteStartElement("Dictionary");
    for (const auto& [key, value] : entries) {
        writer.WriteStartElement("KeyValuePair");
        writer.WriteStartElement("Key");
        // The serializer adds its own typed element, so a key becomes
        // `<Key><string>alpha</string></Key>`.
        XmlSerializer::Serialize(writer, key);
        writer.WriteEndElement();
        writer.WriteStartElement("Value");
        XmlSerializer::Serialize(writer, value);
        writer.WriteEndElement();
        // The call before this one closed Value; this one closes KeyValuePair.
        writer.WriteEndElement();
    }
    writer.WriteEndElement();
    std::string text;
    EXPECT_TRUE(writer.ToString(text)) << writer.LastError();
    return text;
}

// Pulls the entries into a map that may already hold some. On failure it returns false with the
// reason in error, and the pairs completed before that point stay in the map.
bool ReadDictionary(std::string_view text, std::map<std::string, int32_t>& into, std::string& error) {
    auto reader = XmlReader::Create(text, &error);
    if (!reader) return false;
    XmlReader& r = *reader;
    // The comma operator stores the message and then yields false. The message has to be copied,
    // since the reader is destroyed on return.
    if (!r.ReadStartElement("Dictionary")) return error = r.LastError(), false;
    // MoveToContent does not move once the reader is on a node, so it serves as a peek here. An
    // empty Dictionary also gives an end node, so the loop then ends at once.
    while (r.MoveToContent() != XmlNodeType::EndElement) {
        std::string key;
        int32_t value = 0;
        // The chain must follow the order of the document. Deserialize moves past the typed
        // element, so the next end tag is that of Key or Value; the last ReadEndElement leaves
        // KeyValuePair.
        bool ok = r.ReadStartElement("KeyValuePair") && r.ReadStartElement("Key") &&
                  XmlSerializer::Deserialize(r, key) && r.ReadEndElement() && r.ReadStartElement("Value") &&
                  XmlSerializer::Deserialize(r, value) && r.ReadEndElement() && r.ReadEndElement();
        if (!ok) return error = r.LastError(), false;
        // The pair is stored only once its last end tag has been read, so a broken entry adds
        // nothing. An existing key gets the new value.
        into[key] = value;
    }
    if (!r.ReadEndElement()) return error = r.LastError(), false;
    return true;
}

TEST(XmlDictionaryDocument, RoundTripsAndOverwritesExistingKeys) {
    std::string text = WriteDictionary({{"alpha", 1}, {"b&<c>", -7}, {"", 2147483647}});
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(text.rfind("<Dictionary><KeyValuePair><Key><string>alpha</string></Key><Value><int>1</int>", 0), 0u)
        << text;
    // alpha must change from 99 to 1, while kept must survive because reading does not clear the
    // map.
    std::map<std::string, int32_t> dict{{"alpha", 99}, {"kept", 5}};
    std::string error;
    // Zero bytes after the document, as a fixed-size stream buffer leaves them, are ignored.
    ASSERT_TRUE(ReadDictionary(text + std::string(40, '\0'), dict, error)) << error;
    EXPECT_EQ(dict, (std::map<std::string, int32_t>{{"alpha", 1}, {"b&<c>", -7}, {"", 2147483647}, {"kept", 5}}));

    // With no entries only the root is written, and reading it must succeed and leave the map
    // empty.
    std::map<std::string, int32_t> empty;
    ASSERT_TRUE(ReadDictionary(WriteDictionary({}), empty, error)) << error;
    EXPECT_TRUE(empty.empty());
}

TEST(XmlDictionaryDocument, MisplacedOrMistypedContentFailsKeepingEarlierEntries) {
    // Each document breaks one rule: the wrong root, a missing Key, a number with a letter, a
    // number above 2147483647, a long where an int is due, and an element inside a string. The
    // second field is a piece of the message that must appear.
    const struct {
        const char* text;
        const char* expect;
    } cases[] = {
        {"<Map/>", "Dictionary"},
        {"<Dictionary><KeyValuePair><Value><int>1</int></Value></KeyValuePair></Dictionary>", "Key"},
        {"<Dictionary><KeyValuePair><Key><string>a</string></Key><Value><int>x1</int></Value></KeyValuePair>"
         "</Dictionary>",
         "not a valid int"},
        {"<Dictionary><KeyValuePair><Key><string>a</string></Key><Value><int>99999999999</int></Value>"
         "</KeyValuePair></Dictionary>",
         "not a valid int"},
        {"<Dictionary><KeyValuePair><Key><string>a</string></Key><Value><long>1</long></Value></KeyValuePair>"
         "</Dictionary>",
         "'int'"},
        {"<Dictionary><KeyValuePair><Key><string><b/></string></Key></KeyValuePair></Dictionary>", "only text"},
    };
    for (const auto& c : cases) {
        std::map<std::string, int32_t> dict;
        std::string error;
        EXPECT_FALSE(ReadDictionary(c.text, dict, error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
    std::map<std::string, int32_t> dict;
    std::string error;
    std::string text = WriteDictionary({{"first", 1}});
    // The insertion goes right before the final end tag and leaves two elements open. Create
    // checks the entire document first, so not even the complete first pair reaches the map.
    text.insert(text.size() - std::string("</Dictionary>").size(), "<KeyValuePair><Key>");
    EXPECT_FALSE(ReadDictionary(text, dict, error));  // not well-formed: nothing read
    text =
        "<Dictionary><KeyValuePair><Key><string>first</string></Key><Value><int>1</int></Value></KeyValuePair>"
        "<KeyValuePair><Key><string>second</string></Key></KeyValuePair></Dictionary>";
    // This document is well-formed, so the first pair is read and stored. The second one fails
    // where Value is expected, and its key is dropped.
    EXPECT_FALSE(ReadDictionary(text, dict, error));
    EXPECT_EQ(dict, (std::map<std::string, int32_t>{{"first", 1}}));
}

TEST(XmlSerializer, PlainValuesRoundTrip) {
    XmlWriter writer;
    writer.WriteStartElement("v");
    // This is -(2^53 + 1), which a double cannot hold, so a detour through floating point would
    // change the last digit.
    XmlSerializer::Serialize(writer, int64_t{-9007199254740993});
    XmlSerializer::Serialize(writer, true);
    XmlSerializer::Serialize(writer, 0.1);
    XmlSerializer::Serialize(writer, 1.5f);
    // Infinity is written as -INF and not in the C library's spelling, so the reader has to accept
    // that form too.
    XmlSerializer::Serialize(writer, -std::numeric_limits<double>::infinity());
    XmlSerializer::Serialize(writer, std::numeric_limits<double>::quiet_NaN());
    XmlSerializer::Serialize(writer, std::string("  spaced  "));
    XmlSerializer::Serialize(writer, std::string("   "));
    std::string text;
    ASSERT_TRUE(writer.ToString(text)) << writer.LastError();
    EXPECT_NE(text.find("<double>0.1</double>"), std::string::npos) << text;
    EXPECT_NE(text.find("<double>-INF</double>"), std::string::npos) << text;

    auto reader = XmlReader::Create(text);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(reader->ReadStartElement("v"));
    int64_t big = 0;
    bool flag = false;
    double tenth = 0, inf = 0, nan = 0;
    float one = 0;
    std::string spaced;
    // Values are read in the order they were written, because each overload insists on the element
    // name of its own type.
    ASSERT_TRUE(XmlSerializer::Deserialize(*reader, big)) << reader->LastError();
    ASSERT_TRUE(XmlSerializer::Deserialize(*reader, flag)) << reader->LastError();
    ASSERT_TRUE(XmlSerializer::Deserialize(*reader, tenth)) << reader->LastError();
    ASSERT_TRUE(XmlSerializer::Deserialize(*reader, one)) << reader->LastError();
    ASSERT_TRUE(XmlSerializer::Deserialize(*reader, inf)) << reader->LastError();
    ASSERT_TRUE(XmlSerializer::Deserialize(*reader, nan)) << reader->LastError();
    ASSERT_TRUE(XmlSerializer::Deserialize(*reader, spaced)) << reader->LastError();
    std::string blanks;
    ASSERT_TRUE(XmlSerializer::Deserialize(*reader, blanks)) << reader->LastError();
    EXPECT_EQ(blanks, "   ") << "white space alone is a value, not layout";
    EXPECT_EQ(big, -9007199254740993);
    EXPECT_TRUE(flag);
    // Exact comparison is intended: the short text 0.1 must parse back to the very same double.
    EXPECT_EQ(tenth, 0.1);
    EXPECT_EQ(one, 1.5f);
    EXPECT_TRUE(std::isinf(inf) && inf < 0);
    // NaN is not equal to itself, so it needs isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(nan));
    EXPECT_EQ(spaced, "  spaced  ");
    // The last value read leaves the reader on v's end tag, and nothing follows that.
    EXPECT_TRUE(reader->ReadEndElement());
    EXPECT_TRUE(reader->Eof());
}

}  // namespace
}  // namespace managed::xml

namespace managed::xml {
namespace {

// Nesting as deep as a hostile document likes must not exhaust the stack.
TEST(XmlReader, DeepNestingIsWalkedWithoutRecursion) {
    constexpr int kDepth = 200000;
    std::string text;
    // Each level takes 7 characters, 3 for the start tag and 4 for the end tag, so the text is
    // 1,400,000 characters long.
    text.reserve(kDepth * 7);
    for (int i = 0; i < kDepth; ++i) text += "<a>";
    for (int i = 0; i < kDepth; ++i) text += "</a>";
    std::string error;
    auto reader = XmlReader::Create(text, &error);
    ASSERT_TRUE(reader) << error;
    int nodes = 0;
    while (reader->Read()) ++nodes;
    // Each element gives a start node and an end node, so 200,000 levels make 400,000 nodes.
    EXPECT_EQ(nodes, 2 * kDepth);
    // Cutting 4 characters removes exactly one `</a>`, leaving the outermost element open.
    EXPECT_FALSE(XmlReader::Create(text.substr(0, text.size() - 4), &error)) << "one end tag short";
}

}  // namespace
}  // namespace managed::xml
