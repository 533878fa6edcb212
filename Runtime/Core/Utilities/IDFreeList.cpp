#include "Runtime/Core/Utilities/IDFreeList.h"

#include "Runtime/Core/Utilities/LogReporter.h"

IDFreeList::IDFreeList() : m_Head(1) { m_Array.push_back(2); }

uint32_t IDFreeList::Allocate() {
    const uint32_t id = m_Head;
    if (id == m_Array.size() && m_Array.push_back(id + 1) == nullptr) {
        ErrorString("IDFreeList: out of IDs");
        return 0;
    }
    m_Head = m_Array[id];
    return id;
}

void IDFreeList::Free(uint32_t id) {
    // The free list lives in the array itself: an ID outside it would write past its end.
    if (id == 0 || id >= m_Array.size()) {
        ErrorString("IDFreeList: freeing an ID that was not handed out");
        return;
    }
    m_Array[id] = m_Head;
    m_Head = id;
}
