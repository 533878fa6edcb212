/*
 * Maps call names to native functions under a reader-writer lock: registration holds it
 * exclusively, while look-ups and the count share it.
 */
#include "platform/managed/InternalCalls.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "platform/managed/Exception.h"

namespace managed {
namespace {
struct CallTable {
    std::shared_mutex mutex;
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, InternalCallFn, std::less<>> calls;  // byte-wise comparison: case matters
};
CallTable& Table() {
    // Made on first use and never destroyed, so code running during static initialization or exit
    // can still use it.
    static CallTable* t = new CallTable;
    return *t;
}
}  // namespace

void AddInternalCallRaw(const char* name, InternalCallFn fn) {
    CallTable& t = Table();
    std::unique_lock<std::shared_mutex> lock(t.mutex);
    // Registering a name again replaces its function.
    t.calls[name] = fn;
}

InternalCallFn ResolveInternalCall(std::string_view signature) {
    CallTable& t = Table();
    std::shared_lock<std::shared_mutex> lock(t.mutex);
    auto it = t.calls.find(signature);
    if (it != t.calls.end()) return it->second;
    // With no exact match, "A::F(int)" is retried as "A::F", so one bare entry serves the
    // overloads not registered themselves.
    size_t paren = signature.find('(');
    if (paren == std::string_view::npos) return nullptr;
    it = t.calls.find(signature.substr(0, paren));
    return it == t.calls.end() ? nullptr : it->second;
}

size_t GetInternalCallCount() {
    CallTable& t = Table();
    std::shared_lock<std::shared_mutex> lock(t.mutex);
    return t.calls.size();
}

void ThrowMissingInternalCall(const char* signature) {
    ThrowNew<System::MissingMethodException>("No internal call is registered for %s", signature);
}
}  // namespace managed
