#pragma once

#include <cstdint>

#include "Runtime/Core/Memory/DynamicArray.h"

// Hands out small integer IDs from 1 upwards; freed IDs come back last-freed first. Element k of
// the array holds the next free ID after k. ID 0 is never handed out.
class IDFreeList {
  public:
    IDFreeList();

    // 0 when the array cannot grow (reported).
    uint32_t Allocate();
    // Freeing 0 or an ID that was never handed out is reported and ignored.
    void Free(uint32_t id);

  private:
    DynamicArray<uint32_t> m_Array;
    uint32_t m_Head;
};
