// The animator's name hashing from managed code. The other animator and legacy-animation calls are
// declared with their managed members and come with their components.
#include <zlib.h>

#include <cstring>
#include <string>

#include "Runtime/ScriptingBindings/InternalCallFrame.h"
#include "Runtime/ScriptingBindings/ScriptingBindings.h"
#include "platform/managed/String.h"

namespace MorvaEngine {
namespace {

// zlib's CRC-32 of the UTF-8 bytes up to the first zero byte, as a signed int; null gives 0.
int32_t Animator_StringToHash(System::String* name) {
    if (name == nullptr) return 0;
    std::string utf8 = name->ToUTF8();
    size_t length = std::strlen(utf8.c_str());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(utf8.data()), static_cast<uInt>(length));
    return static_cast<int32_t>(static_cast<uint32_t>(crc));
}

}  // namespace

void RegisterAnimatorBindings() { RegisterICall<ICall::Animator_StringToHash>(&Animator_StringToHash); }

}  // namespace MorvaEngine
