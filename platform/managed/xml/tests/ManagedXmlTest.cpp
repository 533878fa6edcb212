// The XML writer and reader over managed byte arrays and strings, null strings included.
#include <gtest/gtest.h>

#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/xml/ManagedXml.h"

namespace managed::xml {
namespace {

TEST(ManagedXml, StringsRoundTripThroughAByteArrayNullIncluded) {
    ASSERT_TRUE(Initialize());
    XmlWriter writer;
    writer.WriteStartElement("Dictionary");
    ASSERT_TRUE(Serialize(writer, System::String::New("caf\xC3\xA9 <&>")));
    // The cast gives the null pointer its type for overload choice. Null becomes an entry of its
    // own, read back as null, while the empty string below comes back as a real string of length
    // 0.
    ASSERT_TRUE(Serialize(writer, static_cast<System::String*>(nullptr)));
    ASSERT_TRUE(Serialize(writer, System::String::Empty()));
    writer.WriteEndElement();
    Array<uint8_t>* bytes = ToByteArray(writer);
    ASSERT_NE(bytes, nullptr) << writer.LastError();
    // The collection runs between writing and reading, while bytes is held only by this local, and
    // its contents are still needed below.
    Collect();

    std::string error;
    auto reader = CreateReader(bytes, &error);
    ASSERT_TRUE(reader) << error;
    ASSERT_TRUE(reader->ReadStartElement("Dictionary"));
    // b starts non-null, so finding it null later proves that Deserialize stored the null.
    System::String *a = nullptr, *b = System::String::Empty(), *c = nullptr;
    ASSERT_TRUE(Deserialize(*reader, a)) << reader->LastError();
    ASSERT_TRUE(Deserialize(*reader, b)) << reader->LastError();
    ASSERT_TRUE(Deserialize(*reader, c)) << reader->LastError();
    EXPECT_EQ(a->ToUTF8(), "caf\xC3\xA9 <&>");
    EXPECT_EQ(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Length(), 0);
    EXPECT_TRUE(reader->ReadEndElement());

    EXPECT_FALSE(CreateReader(nullptr, &error));
    // Ending an element that was never started puts the writer in its failed state, which
    // ToByteArray reports as null.
    XmlWriter broken;
    broken.WriteEndElement();
    EXPECT_EQ(ToByteArray(broken), nullptr);
}

}  // namespace
}  // namespace managed::xml
