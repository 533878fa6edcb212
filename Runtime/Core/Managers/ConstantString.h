#pragma once
// ConstantString: an immutable shared name, one pointer wide. A text of the common-string table is
// shared with the table at no cost; any other text lives in one reference-counted block (32-bit
// header: count in the low 16 bits, memory label in the high 16 bits, then the text) that strings
// assigned from each other share.

#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"

class ConstantString {
  public:
    ConstantString();
    ConstantString(const ConstantString& other);
    ConstantString& operator=(const ConstantString& other);
    ~ConstantString();

    void AssignCString(const char* text, MemoryLabel label);
    void Assign(const ConstantString& other);
    void Release();

    // Never null after construction or assignment.
    const char* c_str() const { return reinterpret_cast<const char*>(m_Word & ~uintptr_t(1)); }
    bool IsHeapCopy() const { return (m_Word & 1u) != 0; }
    bool IsNull() const { return m_Word == 0; }
    // The sharers of a heap copy (0 for a table text).
    int GetReferenceCount() const;
    bool operator==(const char* text) const;

    // The largest number of strings that share one heap copy; the next assignment makes a copy.
    static constexpr uint32_t kMaxReferenceCount = 0xFFFF;

  private:
    uint32_t* Header() const { return reinterpret_cast<uint32_t*>((m_Word & ~uintptr_t(1)) - 4); }
    uintptr_t m_Word;
};

// The common-string table: "" (entry 0) and "TextMesh". Null when the text is not in it.
const char* FindCommonString(const char* text);
