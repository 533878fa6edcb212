#include "platform/managed/StaticRoot.h"

#include <atomic>
#include <mutex>

namespace managed {
namespace {
std::mutex g_rootsMutex;
std::atomic<StaticRootBase*> g_roots{nullptr};
}  // namespace

void StaticRootBase::Link() {
    std::lock_guard<std::mutex> lock(g_rootsMutex);
    if (linked_) return;
    next_ = g_roots.load(std::memory_order_relaxed);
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
}  // namespace managed
