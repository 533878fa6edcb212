#include "platform/managed/ObjectArena.h"

namespace managed {

void* ObjectArena::Refill(std::size_t bytes) {
    // A piece that would leave much of a new block unused is made on its own; the tail of the block before is left
    // behind (under an eighth of the largest block).
    if (bytes > kAloneBytes || bytes > nextBlockBytes_ / 2) return AllocObjectMemory(bytes, false);
    const std::size_t blockBytes = nextBlockBytes_;
    if (nextBlockBytes_ < kLargestBlockBytes) nextBlockBytes_ *= 2;
    auto* block = static_cast<unsigned char*>(AllocObjectMemory(blockBytes, false));
    next_ = block + bytes;
    end_ = block + blockBytes;
    return block;
}

}  // namespace managed
