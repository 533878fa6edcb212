#pragma once
// One bit per 16-byte granule of the address space, set where a live block starts: lets a heap
// answer exactly whether a pointer is one of its blocks. Addresses are split into 4 GiB windows,
// each a sparse four-level table; there is no limit on the number of windows.

#include <cstddef>
#include <cstdint>

class PointerBitTable {
  public:
    PointerBitTable() = default;
    ~PointerBitTable();
    PointerBitTable(const PointerBitTable&) = delete;
    PointerBitTable& operator=(const PointerBitTable&) = delete;

    // False when the tables for the address could not be allocated.
    bool Set(const void* ptr);
    void Clear(const void* ptr);
    bool Test(const void* ptr) const;
    // Bytes held by the tables (counted as the heap's overhead).
    size_t GetTableBytes() const { return m_TableBytes; }

    struct Leaf;
    struct Level3;
    struct Level2;
    struct Root;

  private:
    struct Window {
        uint32_t key;
        Root* root;
    };
    Root* FindRoot(uint32_t high) const;
    Root* FindOrCreateRoot(uint32_t high);
    void* NewTable(size_t bytes);

    Window* m_Windows = nullptr;
    int m_WindowCount = 0;
    int m_WindowCapacity = 0;
    mutable int m_LastWindow = 0;
    size_t m_TableBytes = 0;
    Leaf* m_SpareLeaf = nullptr;
};
