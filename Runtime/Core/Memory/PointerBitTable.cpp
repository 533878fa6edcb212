/*
 * Records block starts as single bits in sparse trees, one tree for each distinct upper half of an
 * address. Set builds the missing tables on its way down, while Clear and Test stop at the first
 * gap. Emptied leaves are parked or freed, but the upper tables stay until destruction. There is
 * no lock here, and even the const Test may update the remembered window, so callers must
 * serialise every access.
 */
#include "Runtime/Core/Memory/PointerBitTable.h"

#include <cstring>

#include "Runtime/Core/Memory/BaseAllocator.h"

// 512 bits at 16 bytes each cover 8 KiB of addresses. The count of set bits shows when the leaf is
// empty without a scan.
struct PointerBitTable::Leaf {
    uint32_t bits[16];
    uint32_t count;
};
// 32 leaves cover 256 KiB.
struct PointerBitTable::Level3 {
    Leaf* leaves[32];
};
// 128 entries cover 32 MiB.
struct PointerBitTable::Level2 {
    Level3* next[128];
};
// 128 entries cover the full 4 GiB of a window.
struct PointerBitTable::Root {
    Level2* next[128];
};

namespace {
struct Index {
    uint32_t root, second, third, word, bit;
};
// Cuts the low 32 bits into table indices. For 0x12345670 they are root 9, second 13, third 2,
// word 11 and bit 7. The lowest four bits are dropped, so 0x12345678 maps to the same bit.
inline Index Split(const void* ptr) {
    const uint64_t a = reinterpret_cast<uintptr_t>(ptr);
    return Index{static_cast<uint32_t>((a >> 25) & 127), static_cast<uint32_t>((a >> 18) & 127),
                 static_cast<uint32_t>((a >> 13) & 31), static_cast<uint32_t>((a >> 9) & 15),
                 static_cast<uint32_t>((a >> 4) & 31)};
}
inline uint32_t High(const void* ptr) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ptr) >> 32); }
}  // namespace

PointerBitTable::~PointerBitTable() {
    for (int w = 0; w < m_WindowCount; ++w) {
        Root* root = m_Windows[w].root;
        if (root == nullptr) continue;
        for (Level2* l2 : root->next) {
            if (l2 == nullptr) continue;
            for (Level3* l3 : l2->next) {
                if (l3 == nullptr) continue;
                for (Leaf* leaf : l3->leaves) LowLevelAllocator::Free(leaf);
                LowLevelAllocator::Free(l3);
            }
            LowLevelAllocator::Free(l2);
        }
        LowLevelAllocator::Free(root);
    }
    LowLevelAllocator::Free(m_Windows);
    // The spare leaf hangs on no tree, so the walk above does not reach it.
    LowLevelAllocator::Free(m_SpareLeaf);
}

// Zero filling matters: it makes child pointers null and leaf bits clear. The byte total covers
// tables made here, not the window array.
void* PointerBitTable::NewTable(size_t bytes) {
    void* p = LowLevelAllocator::AllocateZeroedTable(1, bytes);
    if (p != nullptr) m_TableBytes += bytes;
    return p;
}

PointerBitTable::Root* PointerBitTable::FindRoot(uint32_t high) const {
    // Tries the window of the last hit before searching. The count check also keeps an empty table
    // from reading the null array.
    if (m_LastWindow < m_WindowCount && m_Windows[m_LastWindow].key == high) return m_Windows[m_LastWindow].root;
    for (int w = 0; w < m_WindowCount; ++w) {
        if (m_Windows[w].key == high) {
            m_LastWindow = w;
            return m_Windows[w].root;
        }
    }
    return nullptr;
}

PointerBitTable::Root* PointerBitTable::FindOrCreateRoot(uint32_t high) {
    if (Root* root = FindRoot(high)) return root;
    if (m_WindowCount == m_WindowCapacity) {
        const int capacity = m_WindowCapacity == 0 ? 8 : m_WindowCapacity * 2;
        auto* windows = static_cast<Window*>(LowLevelAllocator::Malloc(sizeof(Window) * capacity));
        // The old array is still in place here, so a failed growth loses no window.
        if (windows == nullptr) return nullptr;
        if (m_Windows != nullptr) {
            std::memcpy(windows, m_Windows, sizeof(Window) * m_WindowCount);
            LowLevelAllocator::Free(m_Windows);
        }
        m_Windows = windows;
        m_WindowCapacity = capacity;
    }
    auto* root = static_cast<Root*>(NewTable(sizeof(Root)));
    if (root == nullptr) return nullptr;
    // The window is entered only once its root exists, so a failed allocation leaves no entry
    // behind.
    m_Windows[m_WindowCount] = Window{high, root};
    m_LastWindow = m_WindowCount++;
    return root;
}

bool PointerBitTable::Set(const void* ptr) {
    Root* root = FindOrCreateRoot(High(ptr));
    if (root == nullptr) return false;
    const Index i = Split(ptr);
    // A reference to the parent's slot, so a new table is linked in as it is made. If a deeper
    // allocation then fails, the empty tables remain valid and a later Set uses them.
    Level2*& l2 = root->next[i.root];
    if (l2 == nullptr && (l2 = static_cast<Level2*>(NewTable(sizeof(Level2)))) == nullptr) return false;
    Level3*& l3 = l2->next[i.second];
    if (l3 == nullptr && (l3 = static_cast<Level3*>(NewTable(sizeof(Level3)))) == nullptr) return false;
    Leaf*& leaf = l3->leaves[i.third];
    if (leaf == nullptr) {
        if (m_SpareLeaf != nullptr) {
            // Needs no clearing, since a leaf is parked only with its count at 0. Its bytes were
            // never taken off the total, so none are added.
            leaf = m_SpareLeaf;
            m_SpareLeaf = nullptr;
        } else if ((leaf = static_cast<Leaf*>(NewTable(sizeof(Leaf)))) == nullptr) {
            return false;
        }
    }
    const uint32_t mask = 1u << i.bit;
    // Setting a bit twice must not raise the count, or the leaf would never be seen as empty.
    if ((leaf->bits[i.word] & mask) == 0) {
        leaf->bits[i.word] |= mask;
        ++leaf->count;
    }
    return true;
}

void PointerBitTable::Clear(const void* ptr) {
    Root* root = FindRoot(High(ptr));
    if (root == nullptr) return;
    const Index i = Split(ptr);
    Level2* l2 = root->next[i.root];
    if (l2 == nullptr) return;
    Level3* l3 = l2->next[i.second];
    if (l3 == nullptr) return;
    Leaf*& leaf = l3->leaves[i.third];
    if (leaf == nullptr) return;
    const uint32_t mask = 1u << i.bit;
    // Clearing an address that is not set changes nothing, which keeps the count from dropping
    // below the number of set bits.
    if ((leaf->bits[i.word] & mask) == 0) return;
    leaf->bits[i.word] &= ~mask;
    if (--leaf->count == 0) {
        // One emptied leaf is kept for the next block start, so an allocate/free pair in a quiet
        // region does not allocate and free a leaf each time.
        if (m_SpareLeaf == nullptr) {
            m_SpareLeaf = leaf;  // all its bits are clear again
        } else {
            LowLevelAllocator::Free(leaf);
            m_TableBytes -= sizeof(Leaf);
        }
        // Empties the slot in the parent table, so the tree no longer reaches a leaf that is
        // parked or freed.
        leaf = nullptr;
    }
}

bool PointerBitTable::Test(const void* ptr) const {
    Root* root = FindRoot(High(ptr));
    if (root == nullptr) return false;
    const Index i = Split(ptr);
    const Level2* l2 = root->next[i.root];
    if (l2 == nullptr) return false;
    const Level3* l3 = l2->next[i.second];
    if (l3 == nullptr) return false;
    const Leaf* leaf = l3->leaves[i.third];
    return leaf != nullptr && (leaf->bits[i.word] & (1u << i.bit)) != 0;
}
