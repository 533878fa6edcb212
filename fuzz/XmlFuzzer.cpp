// The class library's XML reader over outside text: every node walked, attributes and the plain
// value deserializers tried on each element.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/managed/xml/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::unique_ptr<managed::xml::XmlReader> reader =
        managed::xml::XmlReader::Create(std::span<const uint8_t>(data, size));
    if (!reader) return 0;
    int nodes = 0;
    while (reader->Read() && ++nodes < 100000) {
        reader->Name();
        reader->Value();
        reader->GetAttribute("name");
    }
    std::unique_ptr<managed::xml::XmlReader> values =
        managed::xml::XmlReader::Create(std::span<const uint8_t>(data, size));
    if (values) {
        std::string text;
        managed::xml::XmlSerializer::Deserialize(*values, text);
    }
    return 0;
}
