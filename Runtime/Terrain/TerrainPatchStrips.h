#pragma once
// The sixteen index strips every terrain patch is drawn with: one per edge mask (bit set: that edge
// at full resolution; clear: stitched towards a neighbour one level coarser, its odd vertices left
// out). Vertex (x, z) of the 17 x 17 patch grid is index 17 * x + z.

#include <cstdint>

enum TerrainPatchEdge { kPatchEdgeLeft = 1, kPatchEdgeRight = 2, kPatchEdgeTop = 4, kPatchEdgeBottom = 8 };

// The cached triangle strip of the mask's low four bits (built on first use); count 0 when the strip
// builder could not make one strip.
const uint16_t* GetPatchIndexStrip(int edgeMask, int& count);
// The triangle list the strip of a mask is made from, for checks (three indices per triangle).
void BuildPatchTriangles(int edgeMask, uint32_t* out, int& count);
// Frees every built strip (engine shut-down).
void CleanupPatchIndexStrips();
