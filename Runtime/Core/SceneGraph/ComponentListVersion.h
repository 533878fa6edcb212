#pragma once
// One number for "what a component query could answer": it moves whenever any game object's
// component list changes (a component added, removed or reordered, a list read from a file or
// handed out for writing) and whenever an object's managed wrapper is bound or released. A copy of
// a query's answer taken at one value is still the answer while the value stays the same. Lean on
// purpose: the managed UI library reads it.

#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> g_ComponentListVersion;

inline uint32_t GetComponentListVersion() { return g_ComponentListVersion.load(std::memory_order_relaxed); }
inline void NoteComponentListChange() { g_ComponentListVersion.fetch_add(1, std::memory_order_relaxed); }
