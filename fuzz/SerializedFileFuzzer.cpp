// A serialized file (a level, shared assets, resources or a bundle's file) read through the
// persistent manager: header, object table, every object's data and the repairs after loading.
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::StartEngineOnce();
    fuzzsupport::ReadWholeSerializedFile("CAB-fuzz", data, size);
    return 0;
}
