// The capabilities reply a detached device client reads back from the far side of its ring: the
// far side is another process's code, so its bytes are outside input. Input: the reply as it
// arrives (any length; a short reply fills the record's head, a long one is cut at the block).
// The record is then written back and read again, which must give the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    GraphicsCaps caps;
    ReadGfxCapsBlock(caps, data, uint32_t(size));
    const uint32_t blockSize = GetGfxCapsBlockSize();
    std::vector<uint8_t> written(blockSize);
    WriteGfxCapsBlock(caps, written.data());
    GraphicsCaps again;
    ReadGfxCapsBlock(again, written.data(), blockSize);
    std::vector<uint8_t> rewritten(blockSize);
    WriteGfxCapsBlock(again, rewritten.data());
    if (written != rewritten) std::abort();
    const size_t compared = size < blockSize ? size : blockSize;
    if (compared != 0 && std::memcmp(written.data(), data, compared) != 0) std::abort();
    return 0;
}
