#pragma once
// One number for "where the canvas UI's rectangles are": it moves whenever a rect transform's
// matrix may have changed (its cache or an ancestor's dropped), a rect transform's rectangle
// changed, a rect transform went away, or a canvas renderer's draw depth or link changed. What was
// read of rect transforms' places and renderers' depths at one value still holds while the value
// stays the same (the graphic raycaster keeps its screen boxes by it). Lean on purpose: the
// managed UI library reads it.

#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> g_RectPlacementVersion;

inline uint32_t GetRectPlacementVersion() { return g_RectPlacementVersion.load(std::memory_order_relaxed); }
// A plain load and store, not a locked add: every transform change of a rect transform passes here,
// and the changes that matter come from the main thread; two racing notes still move the value.
inline void NoteRectPlacementChange() {
    g_RectPlacementVersion.store(g_RectPlacementVersion.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
