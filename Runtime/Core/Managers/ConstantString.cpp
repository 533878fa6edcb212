/*
 * Holds a name in one word: either the address of a table entry, or the address of a heap text
 * with bit 0 set. AssignCString creates the blocks, Assign shares an existing one by raising its
 * count, and Release lowers the count and frees the block at zero. Count and label share one
 * 32-bit header, so a single atomic step changes the count and yields the label with it.
 */
#include "Runtime/Core/Managers/ConstantString.h"

#include <cstring>

#include "Runtime/Core/Objects/CoreSupport.h"

namespace {
// Constant storage: the table is valid before any start-up code runs and after all clean-up.
// Bit 0 of a string's word marks a heap copy, so the table's texts must sit on even addresses.
alignas(4) const char kEmptyText[] = "";
alignas(4) const char kTextMeshText[] = "TextMesh";
const char* const kCommonStrings[] = {kEmptyText, kTextMeshText};
}  // namespace

const char* FindCommonString(const char* text) {
    for (const char* entry : kCommonStrings)
        if (std::strcmp(entry, text) == 0) return entry;
    return nullptr;
}

ConstantString::ConstantString() : m_Word(reinterpret_cast<uintptr_t>(kCommonStrings[0])) {}

// Assign compares and releases the old word, so the member needs a valid value first; the table's
// empty text costs nothing to release.
ConstantString::ConstantString(const ConstantString& other) : m_Word(reinterpret_cast<uintptr_t>(kCommonStrings[0])) {
    Assign(other);
}

ConstantString& ConstantString::operator=(const ConstantString& other) {
    if (this != &other) Assign(other);
    return *this;
}

ConstantString::~ConstantString() { Release(); }

void ConstantString::AssignCString(const char* text, MemoryLabel label) {
    if (text == nullptr) text = "";
    if (m_Word != 0 && text == c_str()) return;  // assigning its own text
    Release();
    if (const char* common = FindCommonString(text)) {
        m_Word = reinterpret_cast<uintptr_t>(common);
        return;
    }
    size_t length = std::strlen(text);
    // Four header bytes, the text and its terminator: a 10-character name takes 15 bytes. The
    // 16-byte alignment puts the text at an even address, which leaves bit 0 free for the mark.
    char* block = static_cast<char*>(ObjectAllocate(length + 5, 16, label));
    uint32_t header = 1u | (static_cast<uint32_t>(label) << 16);
    std::memcpy(block, &header, 4);
    std::memcpy(block + 4, text, length + 1);
    m_Word = reinterpret_cast<uintptr_t>(block + 4) | 1u;
}

void ConstantString::Assign(const ConstantString& other) {
    if (m_Word == other.m_Word) return;
    Release();
    if (!other.IsHeapCopy()) {
        m_Word = other.m_Word;
        return;
    }
    uint32_t* header = other.Header();
    uint32_t current = __atomic_load_n(header, __ATOMIC_SEQ_CST);
    for (;;) {
        if ((current & 0xFFFFu) >= kMaxReferenceCount) {
            // The count would spill into the label bits: give this string its own copy.
            AssignCString(other.c_str(), static_cast<MemoryLabel>(current >> 16));
            return;
        }
        // A failed exchange reloads current, so the limit is tested again against the fresh count.
        if (__atomic_compare_exchange_n(header, &current, current + 1, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST))
            break;
    }
    m_Word = other.m_Word;
}

void ConstantString::Release() {
    if (IsHeapCopy()) {
        uint32_t* header = Header();
        // The label is taken from this result, because another sharer may free the block once this
        // reference is given up.
        uint32_t after = __atomic_sub_fetch(header, 1u, __ATOMIC_SEQ_CST);
        if ((after & 0xFFFFu) == 0) ObjectFree(header, static_cast<MemoryLabel>(after >> 16));
    }
    m_Word = 0;
}

int ConstantString::GetReferenceCount() const {
    if (!IsHeapCopy()) return 0;
    return static_cast<int>(__atomic_load_n(Header(), __ATOMIC_SEQ_CST) & 0xFFFFu);
}

bool ConstantString::operator==(const char* text) const {
    // Null text compares as "", but a released string equals nothing, not even "".
    return m_Word != 0 && std::strcmp(c_str(), text != nullptr ? text : "") == 0;
}
