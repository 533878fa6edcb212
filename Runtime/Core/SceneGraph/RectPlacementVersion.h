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
inline void NoteRectPlacementChange() { g_RectPlacementVersion.fetch_add(1, std::memory_order_relaxed); }
