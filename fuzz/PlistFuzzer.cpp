// The bundle's Info.plist (the XML property-list form) read into a value, then written and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ios/PlistValue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ios::PlistValue value;
    if (!ios::ReadPlistXML(std::string(reinterpret_cast<const char*>(data), size), value)) return 0;
    ios::PlistValue again;
    // What we write we read back the same.
    if (!ios::ReadPlistXML(ios::WritePlistXML(value), again) || !(again == value)) __builtin_trap();
    return 0;
}
