#pragma once

// Removes duplicate vertex positions (exactly equal floats) and rewrites a 16-bit index list to
// the kept positions.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Core/Memory/DynamicArray.h"

// positions: positionCount entries, compacted in place; positionCount becomes the kept count.
// remap: positionCount (before welding) entries, the new index of every old position.
// Returns true when a duplicate was found; false leaves positions and indices as they were, and
// also when an index is out of range (reported) or the work tables cannot be allocated.
bool WeldVertices(Vector3f* positions, size_t& positionCount, uint16_t* indices, size_t indexCount, int* remap);

// The same over engine arrays: positions shrink to the kept count, remap is resized to the count
// before welding.
bool WeldVertices(DynamicArray<Vector3f>& positions, DynamicArray<uint16_t>& indices16, DynamicArray<int>& remap);
