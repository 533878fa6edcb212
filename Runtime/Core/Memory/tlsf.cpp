/*
 * Hands out variable-size blocks from a region the caller supplies, using free lists indexed by
 * size class. A Control at the region's start holds the lists and two levels of bitmaps telling
 * which have entries; the blocks follow end to end, closed by a zero-size sentinel. Allocation
 * rounds the request up, takes the head of a list whose blocks are all large enough and returns
 * the surplus. Release merges with free neighbours and files the result under its new size. There
 * is no locking, so callers must serialise access to a pool.
 */
#include "Runtime/Core/Memory/tlsf.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kSlIndexCountLog2 = 5;
constexpr size_t kAlignSize = 8;
constexpr int kFlIndexMax = 32;
constexpr int kSlIndexCount = 1 << kSlIndexCountLog2;
constexpr int kFlIndexShift = kSlIndexCountLog2 + 3;
constexpr int kFlIndexCount = kFlIndexMax - kFlIndexShift + 1;
constexpr size_t kSmallBlockSize = size_t(1) << kFlIndexShift;

// Sizes are multiples of 8, which leaves the low bits of the size field free for these flags.
constexpr size_t kFreeBit = 1;
constexpr size_t kPrevFreeBit = 2;

// Only the size field costs space in a used block. prevPhys lies in the last 8 bytes of the
// previous block's payload, and the two list links lie in this block's own payload, so they hold
// user data whenever that payload is in use.
struct BlockHeader {
    BlockHeader* prevPhys;  // only valid while the previous block is free
    size_t size;            // payload size with the two status bits
    BlockHeader* nextFree;  // only valid while this block is free
    BlockHeader* prevFree;
};

constexpr size_t kBlockHeaderOverhead = sizeof(size_t);
constexpr size_t kBlockStartOffset = offsetof(BlockHeader, size) + sizeof(size_t);
// 32 - 8 = 24 bytes: a free payload must hold its two links and the next block's prevPhys.
constexpr size_t kBlockSizeMin = sizeof(BlockHeader) - sizeof(BlockHeader*);
constexpr size_t kBlockSizeMax = size_t(1) << kFlIndexMax;

// nullBlock ends each list in place of a null pointer, so linking and unlinking can write to both
// neighbours without testing for the end.
struct Control {
    BlockHeader nullBlock;
    uint32_t flBitmap;
    uint32_t slBitmap[kFlIndexCount];
    BlockHeader* blocks[kFlIndexCount][kSlIndexCount];
};
static_assert(sizeof(Control) == kTlsfControlSize, "pool control layout");
static_assert(kTlsfPoolOverhead == kTlsfControlSize + 2 * kBlockHeaderOverhead, "pool overhead");
static_assert(kTlsfMinimumPoolSize == kTlsfPoolOverhead + kBlockSizeMin, "smallest pool");

inline int Ffs(uint32_t word) { return word ? __builtin_ctz(word) : -1; }
inline int Fls(uint32_t word) { return word ? 31 - __builtin_clz(word) : -1; }
inline int FlsSize(size_t size) { return size ? 63 - __builtin_clzll(static_cast<unsigned long long>(size)) : -1; }

inline size_t BlockSize(const BlockHeader* b) { return b->size & ~(kFreeBit | kPrevFreeBit); }
inline void SetBlockSize(BlockHeader* b, size_t size) { b->size = size | (b->size & (kFreeBit | kPrevFreeBit)); }
inline bool IsLast(const BlockHeader* b) { return BlockSize(b) == 0; }
inline bool IsFree(const BlockHeader* b) { return (b->size & kFreeBit) != 0; }
inline void SetFree(BlockHeader* b) { b->size |= kFreeBit; }
inline void SetUsed(BlockHeader* b) { b->size &= ~kFreeBit; }
inline bool IsPrevFree(const BlockHeader* b) { return (b->size & kPrevFreeBit) != 0; }
inline void SetPrevFree(BlockHeader* b) { b->size |= kPrevFreeBit; }
inline void SetPrevUsed(BlockHeader* b) { b->size &= ~kPrevFreeBit; }

inline BlockHeader* FromPtr(const void* ptr) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) - kBlockStartOffset);
}
inline void* ToPtr(const BlockHeader* b) {
    return const_cast<char*>(reinterpret_cast<const char*>(b)) + kBlockStartOffset;
}
inline BlockHeader* OffsetToBlock(const void* ptr, ptrdiff_t offset) {
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(ptr)) + offset);
}
inline BlockHeader* BlockNext(const BlockHeader* b) {
    // The next header starts 8 bytes before this payload ends, because its prevPhys overlaps the
    // payload.
    return OffsetToBlock(ToPtr(b), static_cast<ptrdiff_t>(BlockSize(b) - kBlockHeaderOverhead));
}
inline BlockHeader* LinkNext(BlockHeader* b) {
    BlockHeader* next = BlockNext(b);
    next->prevPhys = b;
    return next;
}
inline void MarkAsFree(BlockHeader* b) {
    BlockHeader* next = LinkNext(b);
    SetPrevFree(next);
    SetFree(b);
}
inline void MarkAsUsed(BlockHeader* b) {
    BlockHeader* next = BlockNext(b);
    SetPrevUsed(next);
    SetUsed(b);
}

inline size_t TlsfAlignUp(size_t x, size_t align) { return (x + (align - 1)) & ~(align - 1); }
inline size_t AlignDown(size_t x, size_t align) { return x - (x & (align - 1)); }

// 0 for sizes that cannot be served (0 and 2^32 or more).
inline size_t AdjustRequestSize(size_t size) {
    if (size == 0 || size >= kBlockSizeMax) return 0;
    const size_t aligned = TlsfAlignUp(size, kAlignSize);
    return aligned < kBlockSizeMin ? kBlockSizeMin : aligned;
}

// Gives the list that a block of this size belongs in. Below 256 the step is 8, so 104 goes to (0,
// 13). From 256 on, the top bit picks the first level and the five bits after it the second: for
// 1000 the top bit is 9, so fl is 9 - 7 = 2, and 1000 >> 4 = 62 without its leading bit is 30.
inline void MappingInsert(size_t size, int* fli, int* sli) {
    int fl, sl;
    if (size < kSmallBlockSize) {
        fl = 0;
        sl = static_cast<int>(size) / static_cast<int>(kSmallBlockSize / kSlIndexCount);
    } else {
        fl = FlsSize(size);
        sl = static_cast<int>(size >> (fl - kSlIndexCountLog2)) ^ (1 << kSlIndexCountLog2);
        fl -= kFlIndexShift - 1;
    }
    *fli = fl;
    *sli = sl;
}

// Rounds up so that each block in the list found is large enough and none has to be measured. 1000
// becomes 1015 and maps to (2, 31), which holds 1008 to 1023, so a free block of exactly 1000 is
// passed over. Sizes under 32 skip this, as the shift would be negative.
inline void MappingSearch(size_t size, int* fli, int* sli) {
    if (size >= (size_t(1) << kSlIndexCountLog2)) {
        const size_t round = (size_t(1) << (FlsSize(size) - kSlIndexCountLog2)) - 1;
        size += round;
    }
    MappingInsert(size, fli, sli);
}

BlockHeader* SearchSuitableBlock(Control* control, int* fli, int* sli) {
    int fl = *fli;
    int sl = *sli;
    if (fl >= kFlIndexCount) return nullptr;
    uint32_t slMap = control->slBitmap[fl] & (~0u << sl);
    if (!slMap) {
        // With nothing left in this first level, a block from a higher one is large enough. The
        // new indices go back to the caller, which unlinks the block from the list it was found
        // in.
        const uint32_t flMap = fl + 1 >= 32 ? 0 : control->flBitmap & (~0u << (fl + 1));
        if (!flMap) return nullptr;
        fl = Ffs(flMap);
        *fli = fl;
        slMap = control->slBitmap[fl];
    }
    sl = Ffs(slMap);
    *sli = sl;
    return control->blocks[fl][sl];
}

void RemoveFreeBlock(Control* control, BlockHeader* b, int fl, int sl) {
    BlockHeader* prev = b->prevFree;
    BlockHeader* next = b->nextFree;
    next->prevFree = prev;
    prev->nextFree = next;
    // Only removing the head can empty a list. The bits must be cleared with the last block,
    // because the search relies on them without looking at the list.
    if (control->blocks[fl][sl] == b) {
        control->blocks[fl][sl] = next;
        if (next == &control->nullBlock) {
            control->slBitmap[fl] &= ~(1u << sl);
            if (!control->slBitmap[fl]) control->flBitmap &= ~(1u << fl);
        }
    }
}

void InsertFreeBlock(Control* control, BlockHeader* b, int fl, int sl) {
    BlockHeader* current = control->blocks[fl][sl];
    b->nextFree = current;
    b->prevFree = &control->nullBlock;
    current->prevFree = b;
    control->blocks[fl][sl] = b;
    control->flBitmap |= (1u << fl);
    control->slBitmap[fl] |= (1u << sl);
}

// Finds the list from the current size, so it must run before the size changes.
void BlockRemove(Control* control, BlockHeader* b) {
    int fl, sl;
    MappingInsert(BlockSize(b), &fl, &sl);
    RemoveFreeBlock(control, b, fl, sl);
}

void BlockInsert(Control* control, BlockHeader* b) {
    int fl, sl;
    MappingInsert(BlockSize(b), &fl, &sl);
    InsertFreeBlock(control, b, fl, sl);
}

// The remainder gets a payload of at least 24 bytes, the minimum; a smaller surplus stays with the
// block.
inline bool CanSplit(const BlockHeader* b, size_t size) { return BlockSize(b) >= sizeof(BlockHeader) + size; }

// Cuts b after size bytes: 1000 split at 104 leaves 1000 - 112 = 888. The new header lies in old
// payload, and SetBlockSize keeps whatever low bits were there. MarkAsFree sets the free bit, but
// the caller must still set or clear the prev-free bit.
BlockHeader* Split(BlockHeader* b, size_t size) {
    BlockHeader* remaining = OffsetToBlock(ToPtr(b), static_cast<ptrdiff_t>(size - kBlockHeaderOverhead));
    const size_t remainSize = BlockSize(b) - (size + kBlockHeaderOverhead);
    SetBlockSize(remaining, remainSize);
    SetBlockSize(b, size);
    MarkAsFree(remaining);
    return remaining;
}

BlockHeader* Absorb(BlockHeader* prev, BlockHeader* b) {
    prev->size += BlockSize(b) + kBlockHeaderOverhead;
    LinkNext(prev);
    return prev;
}

BlockHeader* MergePrev(Control* control, BlockHeader* b) {
    if (IsPrevFree(b)) {
        BlockHeader* prev = b->prevPhys;
        BlockRemove(control, prev);
        b = Absorb(prev, b);
    }
    return b;
}

BlockHeader* MergeNext(Control* control, BlockHeader* b) {
    BlockHeader* next = BlockNext(b);
    // The sentinel is marked used, so merging stops at the end of the pool.
    if (IsFree(next)) {
        BlockRemove(control, next);
        b = Absorb(b, next);
    }
    return b;
}

void TrimFree(Control* control, BlockHeader* b, size_t size) {
    if (CanSplit(b, size)) {
        BlockHeader* remaining = Split(b, size);
        // b is still free here, so the remainder must record that; MarkAsUsed in PrepareUsed
        // clears the bit again.
        LinkNext(b);
        SetPrevFree(remaining);
        BlockInsert(control, remaining);
    }
}

void TrimUsed(Control* control, BlockHeader* b, size_t size) {
    if (CanSplit(b, size)) {
        BlockHeader* remaining = Split(b, size);
        SetPrevUsed(remaining);
        // When a used block shrinks, the block after the cut may be free, and two free blocks must
        // not touch.
        remaining = MergeNext(control, remaining);
        BlockInsert(control, remaining);
    }
}

BlockHeader* LocateFree(Control* control, size_t size) {
    int fl = 0, sl = 0;
    BlockHeader* b = nullptr;
    if (size) {
        MappingSearch(size, &fl, &sl);
        // Rounding can carry a size just under 2^32 into level 25, one past the last.
        if (fl < kFlIndexCount) b = SearchSuitableBlock(control, &fl, &sl);
    }
    if (b != nullptr && b != &control->nullBlock) {
        RemoveFreeBlock(control, b, fl, sl);
        return b;
    }
    return nullptr;
}

void* PrepareUsed(Control* control, BlockHeader* b, size_t size) {
    if (b == nullptr) return nullptr;
    TrimFree(control, b, size);
    MarkAsUsed(b);
    return ToPtr(b);
}

void ControlConstruct(Control* control) {
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.prevFree = &control->nullBlock;
    control->nullBlock.prevPhys = nullptr;
    control->nullBlock.size = 0;
    control->flBitmap = 0;
    for (int i = 0; i < kFlIndexCount; ++i) {
        control->slBitmap[i] = 0;
        for (int j = 0; j < kSlIndexCount; ++j) control->blocks[i][j] = &control->nullBlock;
    }
}

void DefaultWalker(void* ptr, size_t size, int used, void*) {
    std::printf("\t%p %s size: %zx (%p)\n", ptr, used ? "used" : "free", size, static_cast<void*>(FromPtr(ptr)));
}

}  // namespace

tlsf_pool tlsf_create(void* mem, size_t bytes) {
    const size_t poolBytes = bytes > kTlsfPoolOverhead ? AlignDown(bytes - kTlsfPoolOverhead, kAlignSize) : 0;
    if (poolBytes < kBlockSizeMin || poolBytes > kBlockSizeMax) {
        std::printf("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(kTlsfMinimumPoolSize));
        return nullptr;
    }
    Control* control = static_cast<Control*>(mem);
    ControlConstruct(control);
    // The first block's previous-block field overlaps the control's last word; a first block never
    // reads it.
    BlockHeader* b =
        OffsetToBlock(static_cast<char*>(mem) + sizeof(Control), -static_cast<ptrdiff_t>(kBlockHeaderOverhead));
    // Clears what the region held before, since SetBlockSize keeps the old low bits.
    b->size = 0;
    SetBlockSize(b, poolBytes);
    SetFree(b);
    SetPrevUsed(b);
    BlockInsert(control, b);
    // The sentinel needs only its size field inside the region: its prevPhys lies in the first
    // block's payload, and its links are not used because it is never free.
    BlockHeader* sentinel = LinkNext(b);
    sentinel->size = 0;
    SetUsed(sentinel);
    SetPrevFree(sentinel);
    return mem;
}

void* tlsf_allocate(tlsf_pool pool, size_t size) {
    Control* control = static_cast<Control*>(pool);
    const size_t adjust = AdjustRequestSize(size);
    if (adjust == 0) return nullptr;
    return PrepareUsed(control, LocateFree(control, adjust), adjust);
}

void tlsf_release(tlsf_pool pool, void* ptr) {
    if (ptr == nullptr) return;
    Control* control = static_cast<Control*>(pool);
    BlockHeader* b = FromPtr(ptr);
    // Marking first also sets the prev-free bit of the block behind, which the merges do not
    // repeat. Filing comes last because the list depends on the merged size.
    MarkAsFree(b);
    b = MergePrev(control, b);
    b = MergeNext(control, b);
    BlockInsert(control, b);
}

void* tlsf_resize(tlsf_pool pool, void* ptr, size_t size) {
    Control* control = static_cast<Control*>(pool);
    if (ptr != nullptr && size == 0) {
        tlsf_release(pool, ptr);
        return nullptr;
    }
    if (ptr == nullptr) return tlsf_allocate(pool, size);

    BlockHeader* b = FromPtr(ptr);
    BlockHeader* next = BlockNext(b);
    const size_t current = BlockSize(b);
    const size_t combined = current + BlockSize(next) + kBlockHeaderOverhead;
    const size_t adjust = AdjustRequestSize(size);
    if (adjust == 0) return nullptr;

    if (adjust > current && (!IsFree(next) || adjust > combined)) {
        void* moved = tlsf_allocate(pool, size);
        if (moved != nullptr) {
            // The copy must come before the release, which writes list links into the old payload.
            // If no room was found, the old block stays as it was.
            std::memcpy(moved, ptr, current < size ? current : size);
            tlsf_release(pool, ptr);
        }
        return moved;
    }
    if (adjust > current) {
        MergeNext(control, b);
        // The block behind the absorbed one still has its prev-free bit set; this clears it.
        MarkAsUsed(b);
    }
    // Serves both cases: it returns what growing took beyond the need, or the tail of a block that
    // shrinks.
    TrimUsed(control, b, adjust);
    return ptr;
}

void tlsf_walk(tlsf_pool pool, tlsf_walker walker, void* user) {
    if (walker == nullptr) walker = DefaultWalker;
    BlockHeader* b =
        OffsetToBlock(static_cast<char*>(pool) + sizeof(Control), -static_cast<ptrdiff_t>(kBlockHeaderOverhead));
    while (b != nullptr && !IsLast(b)) {
        walker(ToPtr(b), BlockSize(b), !IsFree(b), user);
        b = BlockNext(b);
    }
}

int tlsf_verify(tlsf_pool pool) {
    Control* control = static_cast<Control*>(pool);
    int status = 0;
    // Each failed check lowers status by one, so 0 means consistent and a negative result counts
    // the failures.
    auto check = [&status](bool ok) {
        if (!ok) --status;
    };
    for (int i = 0; i < kFlIndexCount; ++i) {
        for (int j = 0; j < kSlIndexCount; ++j) {
            const uint32_t flMap = control->flBitmap & (1u << i);
            const uint32_t slList = control->slBitmap[i];
            const uint32_t slMap = slList & (1u << j);
            const BlockHeader* b = control->blocks[i][j];
            if (!flMap) check(!slMap);  // second-level map without first-level bit
            if (!slMap) {
                check(b == &control->nullBlock);
                continue;
            }
            check(slList != 0);
            check(b != &control->nullBlock);
            while (b != &control->nullBlock) {
                int fli, sli;
                check(IsFree(b));
                check(!IsPrevFree(b));  // free blocks are always merged
                check(!IsFree(BlockNext(b)));
                check(IsPrevFree(BlockNext(b)));
                check(BlockSize(b) >= kBlockSizeMin);
                MappingInsert(BlockSize(b), &fli, &sli);
                check(fli == i && sli == j);
                b = b->nextFree;
            }
        }
    }
    // Physical walk: status bits agree with the neighbours and no two free blocks touch.
    BlockHeader* b =
        OffsetToBlock(static_cast<char*>(pool) + sizeof(Control), -static_cast<ptrdiff_t>(kBlockHeaderOverhead));
    bool prevFree = false;
    while (!IsLast(b)) {
        check(IsPrevFree(b) == prevFree);
        if (prevFree) check(b->prevPhys != nullptr && BlockNext(b->prevPhys) == b);
        check(!(prevFree && IsFree(b)));
        check(BlockSize(b) % kAlignSize == 0);
        prevFree = IsFree(b);
        b = BlockNext(b);
    }
    check(IsPrevFree(b) == prevFree);
    return status;
}

size_t tlsf_block_size(void* ptr) { return ptr ? BlockSize(FromPtr(ptr)) : 0; }
