#pragma once
// A typed map as an XML document and back: a "Dictionary" root holding one "KeyValuePair" per entry
// (in enumeration order), each with a "Key" and a "Value" element around the value serializer's own
// element (<string>, <int>, <long>, <boolean>, <double>, <float>). UTF-8, no declaration, no
// indentation. Failures raise System.Xml.XmlException; null arguments ArgumentNullException.
// Include it only where it is used: its templates pull in the XML reader and writer.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/managed/Dictionary.h"
#include "platform/managed/xml/ManagedXml.h"
#include "platform/managed/xml/Xml.h"

namespace Pinwale {

namespace detail {
[[noreturn]] void ThrowXml(const std::string& reason);
[[noreturn]] void ThrowXmlArgumentNull(const char* name);
}  // namespace detail

class XmlSerializeSupport {
  public:
    template <class TKey, class TValue>
    static managed::Array<uint8_t>* ToXml(managed::Dictionary<TKey, TValue>* dictionary) {
        if (!dictionary) detail::ThrowXmlArgumentNull("dictionary");
        managed::xml::XmlWriter writer;
        writer.WriteStartElement("Dictionary");
        for (auto& entry : *dictionary) {
            writer.WriteStartElement("KeyValuePair");
            writer.WriteStartElement("Key");
            Serialize(writer, entry.key);
            writer.WriteEndElement();
            writer.WriteStartElement("Value");
            Serialize(writer, entry.value);
            writer.WriteEndElement();
            writer.WriteEndElement();
        }
        writer.WriteEndElement();
        managed::Array<uint8_t>* bytes = managed::xml::ToByteArray(writer);
        if (!bytes) detail::ThrowXml(writer.LastError());
        return bytes;
    }

    // Sets every entry of the document into `dictionary`: a key already there gets the new value and
    // other entries stay. Entries set before a failure stay too. An empty "Dictionary" reads as no entry.
    template <class TKey, class TValue>
    static void WriteFromXml(managed::Dictionary<TKey, TValue>* dictionary, managed::Array<uint8_t>* buffer) {
        if (!dictionary) detail::ThrowXmlArgumentNull("dictionary");
        if (!buffer) detail::ThrowXmlArgumentNull("buffer");
        std::string error;
        std::unique_ptr<managed::xml::XmlReader> reader = managed::xml::CreateReader(buffer, &error);
        if (!reader) detail::ThrowXml(error);
        managed::xml::XmlReader& r = *reader;
        r.MoveToContent();
        Check(r, r.ReadStartElement("Dictionary"));
        while (r.NodeType() != managed::xml::XmlNodeType::EndElement) {
            TKey key{};
            TValue value{};
            Check(r, r.ReadStartElement("KeyValuePair"));
            Check(r, r.ReadStartElement("Key"));
            Check(r, Deserialize(r, key));
            Check(r, r.ReadEndElement());
            Check(r, r.ReadStartElement("Value"));
            Check(r, Deserialize(r, value));
            Check(r, r.ReadEndElement());
            Check(r, r.ReadEndElement());
            dictionary->set_Item(key, value);
        }
        Check(r, r.ReadEndElement());
    }

  private:
    static void Check(managed::xml::XmlReader& reader, bool ok) {
        if (!ok) detail::ThrowXml(reader.LastError());
    }
    static void Serialize(managed::xml::XmlWriter& writer, System::String* value) {
        managed::xml::Serialize(writer, value);
    }
    static bool Deserialize(managed::xml::XmlReader& reader, System::String*& value) {
        return managed::xml::Deserialize(reader, value);
    }
    template <class T>
    static void Serialize(managed::xml::XmlWriter& writer, T value) {
        managed::xml::XmlSerializer::Serialize(writer, value);
    }
    template <class T>
    static bool Deserialize(managed::xml::XmlReader& reader, T& value) {
        return managed::xml::XmlSerializer::Deserialize(reader, value);
    }
};

}  // namespace Pinwale
