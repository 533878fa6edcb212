/*
 * Keeps the list of static roots that have been set and clears chosen values in it. Link adds at
 * the head under the mutex and nothing is ever unlinked, so GetStaticRoots can hand out the head
 * without the lock.
 */
#include "platform/managed/StaticRoot.h"

#include <atomic>
#include <mutex>

#include "platform/managed/Ref.h"

namespace managed {
namespace {
std::mutex g_rootsMutex;
std::atomic<StaticRootBase*> g_roots{nullptr};
}  // namespace

void StaticRootBase::Link() {
    std::lock_guard<std::mutex> lock(g_rootsMutex);
    if (linked_) return;
    next_ = g_roots.load(std::memory_order_relaxed);
    // Stored after next_, with release: whoever loads this head also sees its link.
    g_roots.store(this, std::memory_order_release);
    linked_ = true;
}

StaticRootBase* GetStaticRoots() { return g_roots.load(std::memory_order_acquire); }

void ResetStatics(StaticImage image) {
    std::lock_guard<std::mutex> lock(g_rootsMutex);
    for (StaticRootBase* r = g_roots.load(); r; r = r->next_) {
        if (r->image_ == image) r->value_ = nullptr;
    }
}

size_t ReleaseStaticsOfDestroyedEngineObjects() {
    std::lock_guard<std::mutex> lock(g_rootsMutex);
    size_t released = 0;
    for (StaticRootBase* r = g_roots.load(); r; r = r->next_) {
        if (r->value_ != nullptr && !IsAlive(r->value_)) {
            r->value_ = nullptr;
            ++released;
        }
    }
    return released;
}
}  // namespace managed
