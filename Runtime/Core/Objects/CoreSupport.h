#pragma once
// The memory manager's services that the object model needs, behind one small header so that the
// object model's headers stay light. The object model reports through the log reporter.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemoryLabels.h"

// Labelled allocation for the object model (16-byte aligned at least).
void* ObjectAllocate(size_t size, size_t alignment, MemoryLabel label);
void ObjectFree(void* ptr, MemoryLabel label);
