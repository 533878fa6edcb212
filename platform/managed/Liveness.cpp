#include "platform/managed/Liveness.h"

#include <gc/gc.h>
#include <gc/gc_mark.h>

#include <unordered_set>
#include <vector>

#include "platform/managed/GCHandle.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/StaticRoot.h"

namespace managed {
bool IsRegisteredClass(const Class* k);

struct LivenessState {
    Class* filter;
    size_t capacity;
    LivenessCallback callback;
    void* userData;
    std::unordered_set<const void*> visited;
    std::unordered_set<const Class*> knownClasses, notClasses;
    std::vector<void*> stack;
    std::vector<System::Object*> batch;
};

namespace {
constexpr int kPointerFreeKind = 0;  // the collector's kind of atomic (unscanned) blocks

// A collector block is a managed object when its second word is a registered class.
Class* ManagedClassOf(LivenessState* s, void* block, size_t size) {
    if (size < kObjectHeaderSize) return nullptr;
    auto* k = static_cast<Class*>(static_cast<void**>(block)[1]);
    if (k == nullptr || s->notClasses.count(k)) return nullptr;
    if (s->knownClasses.count(k)) return k;
    if (IsRegisteredClass(k)) {
        s->knownClasses.insert(k);
        return k;
    }
    s->notClasses.insert(k);
    return nullptr;
}

void Flush(LivenessState* s) {
    if (!s->batch.empty()) {
        s->callback(s->batch.data(), static_cast<int>(s->batch.size()), s->userData);
        s->batch.clear();
    }
}

void Push(LivenessState* s, const void* p) {
    void* base = GC_base(const_cast<void*>(p));
    if (base != nullptr && s->visited.insert(base).second) s->stack.push_back(base);
}

void Walk(LivenessState* s) {
    while (!s->stack.empty()) {
        void* block = s->stack.back();
        s->stack.pop_back();
        size_t size = 0;
        int kind = GC_get_kind_and_size(block, &size);
        if (Class* k = ManagedClassOf(s, block, size)) {
            if (s->filter == nullptr || k->IsSubclassOf(s->filter)) {
                s->batch.push_back(static_cast<System::Object*>(block));
                if (s->batch.size() >= s->capacity) Flush(s);
            }
        }
        if (kind == kPointerFreeKind) continue;
        auto* words = static_cast<void**>(block);
        for (size_t i = 0; i < size / sizeof(void*); ++i) {
            if (words[i] != nullptr) Push(s, words[i]);
        }
    }
}
}  // namespace

LivenessState* BeginLiveness(Class* filter, size_t capacity, LivenessCallback callback, void* userData) {
    auto* s = new LivenessState{filter, capacity ? capacity : 64, callback, userData, {}, {}, {}, {}, {}};
    return s;
}

// Each walk reports what it reached before it returns: the caller goes on to trace what those
// objects reference, so a report held back to the end would come too late for that.
void LivenessFromRoot(System::Object* root, LivenessState* s) {
    if (root == nullptr || s == nullptr) return;
    Push(s, root);
    Walk(s);
    Flush(s);
}

void LivenessFromStatics(LivenessState* s) {
    if (s == nullptr) return;
    for (StaticRootBase* r = GetStaticRoots(); r; r = r->Next()) {
        if (System::Object* o = r->GetObject()) Push(s, o);
    }
    Walk(s);
    Flush(s);
}

void EndLiveness(LivenessState* s) {
    if (s == nullptr) return;
    Flush(s);
    delete s;
}
}  // namespace managed
