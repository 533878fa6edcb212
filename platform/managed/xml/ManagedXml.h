#pragma once
// The XML writer and reader over managed byte arrays and strings.
#include <memory>
#include <string>

#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/xml/Xml.h"

namespace System {
class String;
namespace Xml {
// A document that is not well-formed, or an element out of place for its reader.
MORVA_DECLARE_EXCEPTION("System.Xml", XmlException, SystemException)
}  // namespace Xml
}  // namespace System

namespace managed::xml {

// The document as a managed UTF-8 byte array; null when the writer failed (see LastError).
Array<uint8_t>* ToByteArray(XmlWriter& writer);
// A reader over a managed byte array; null (with the reason) for a null array or text that is not
// well-formed.
std::unique_ptr<XmlReader> CreateReader(Array<uint8_t>* buffer, std::string* error = nullptr);

// A managed string as a <string> element; null is written as an empty element marked xsi:nil and
// read back as null.
bool Serialize(XmlWriter& writer, System::String* value);
bool Deserialize(XmlReader& reader, System::String*& value);

}  // namespace managed::xml
