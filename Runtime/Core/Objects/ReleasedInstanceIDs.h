#pragma once
// The count of instance IDs released since the process started, read inline: unchanged across a call, no object went
// in it. Lean on purpose: a message's sender reads it around every receiver it calls.

#include <atomic>
#include <cstdint>

extern std::atomic<uint64_t> g_ReleasedInstanceIDs;

inline uint64_t ReadReleasedInstanceIDCount() { return g_ReleasedInstanceIDs.load(std::memory_order_relaxed); }
