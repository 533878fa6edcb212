/*
 * Carries XML between the writer and reader and the runtime's own arrays and strings. Output is
 * gathered in a std::string and then copied into a managed array; input goes to the parser as a
 * span over the array's bytes. A null string survives the round trip through an xsi:nil attribute.
 */
#include "platform/managed/xml/ManagedXml.h"

#include <cstring>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace managed::xml {
namespace {
constexpr const char* kInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
}

Array<uint8_t>* ToByteArray(XmlWriter& writer) {
    std::string text;
    if (!writer.ToString(text)) return nullptr;
    auto* bytes = Array<uint8_t>::New(static_cast<int32_t>(text.size()));
    if (!text.empty()) std::memcpy(bytes->begin(), text.data(), text.size());
    return bytes;
}

std::unique_ptr<XmlReader> CreateReader(Array<uint8_t>* buffer, std::string* error) {
    if (!buffer) {
        if (error) *error = "The buffer is null.";
        return nullptr;
    }
    return XmlReader::Create(std::span<const uint8_t>(buffer->begin(), static_cast<size_t>(buffer->Length())), error);
}

bool Serialize(XmlWriter& writer, System::String* value) {
    if (value) return writer.WriteElementString("string", value->ToUTF8());
    return writer.WriteStartElement("string") && writer.WriteAttributeString("xmlns:xsi", kInstanceNamespace) &&
           writer.WriteAttributeString("xsi:nil", "true") && writer.WriteEndElement();
}

bool Deserialize(XmlReader& reader, System::String*& value) {
    if (!reader.IsStartElement("string")) return reader.Fail("Element 'string' was expected.");
    // Read before the content, because ReadElementContentAsString moves the reader past this
    // element and its attributes.
    const bool nil = reader.GetAttribute("xsi:nil").value_or("") == "true";
    std::string text;
    if (!reader.ReadElementContentAsString(text)) return false;
    // The nil mark wins over any text in the element; an empty element without it gives an empty
    // string, not null.
    value = nil ? nullptr : System::String::New(text);
    return true;
}

}  // namespace managed::xml

namespace managed {
void RegisterXmlClasses() { ClassList<System::Xml::XmlException>::Register(GetCorlibImage()); }
}  // namespace managed
