// The internal-call table: native functions that managed members call, keyed by
// "Namespace.Class::Method" text. Keys compare byte by byte (case matters); registering a name
// again replaces the earlier function. Lookups take a signature text
// ("MorvaEngine.Transform::INTERNAL_get_position(MorvaEngine.Vector3&)"): first the whole text,
// then the text before the first "(".
#pragma once

#include <atomic>
#include <cstddef>
#include <string_view>

namespace managed {
using InternalCallFn = void (*)();

void AddInternalCallRaw(const char* name, InternalCallFn fn);
template <class R, class... A>
void AddInternalCall(const char* name, R (*fn)(A...)) {
    AddInternalCallRaw(name, reinterpret_cast<InternalCallFn>(fn));
}
// Null when neither the whole text nor the text before "(" is registered.
InternalCallFn ResolveInternalCall(std::string_view signature);
size_t GetInternalCallCount();
[[noreturn]] void ThrowMissingInternalCall(const char* signature);

// The resolution cell of one internal call: resolved on first use, then one load per call.
// A signature that resolves to nothing raises System.MissingMethodException.
//   static managed::InternalCall<void(Transform*, Vector3*)> s_getPosition{
//       "MorvaEngine.Transform::INTERNAL_get_position(MorvaEngine.Vector3&)"};
//   s_getPosition(self, &result);
template <class Sig>
class InternalCall;
template <class R, class... A>
class InternalCall<R(A...)> {
  public:
    constexpr explicit InternalCall(const char* signature) : signature_(signature) {}
    R operator()(A... args) {
        using Fn = R (*)(A...);
        InternalCallFn fn = cell_.load(std::memory_order_relaxed);
        if (__builtin_expect(fn == nullptr, 0)) fn = Resolve();
        return reinterpret_cast<Fn>(fn)(args...);
    }

  private:
    // Out of the calling path, so a resolved call is a load, a test and a jump.
    [[gnu::noinline, gnu::cold]] InternalCallFn Resolve() {
        InternalCallFn fn = ResolveInternalCall(signature_);
        if (!fn) ThrowMissingInternalCall(signature_);
        cell_.store(fn, std::memory_order_relaxed);
        return fn;
    }
    const char* signature_;
    std::atomic<InternalCallFn> cell_{nullptr};
};
}  // namespace managed
