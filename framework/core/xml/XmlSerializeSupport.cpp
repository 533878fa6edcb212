/*
 * Raises the errors for the header's templates; the reason goes through "%s", so its percent signs
 * stay plain text.
 */
#include "framework/core/xml/XmlSerializeSupport.h"

#include "platform/managed/Exception.h"

namespace Pinwale::detail {
void ThrowXml(const std::string& reason) { managed::ThrowNew<System::Xml::XmlException>("%s", reason.c_str()); }
void ThrowXmlArgumentNull(const char* name) { managed::ThrowArgumentNull(name); }
}  // namespace Pinwale::detail
