#pragma once
// 16-bit triangle strips counted and expanded into triangle lists (triangle i uses indices i, i+1,
// i+2; odd positions swap their first two indices to keep the winding; triangles with two equal
// indices are dropped), and a triangle list turned into one strip.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Memory/DynamicArray.h"

int CountStripTriangles(const uint16_t* strip, int count);
// out must hold 3 x CountStripTriangles entries.
void ConvertStripToTriangles(const uint16_t* strip, int count, uint16_t* out);
void ConvertStripToTriangles32(const uint16_t* strip, int count, uint32_t* out);
void AppendStripAsTriangles(const uint16_t* strip, int count, std::vector<uint32_t>& indices);
void AppendStripAsTriangles(const uint16_t* strip, int count, DynamicArray<uint32_t>& indices);
// False (strip empty) when the builder fails or does not give exactly one strip.
bool Stripify(const uint32_t* indices, int indexCount, DynamicArray<uint32_t>& strip);
