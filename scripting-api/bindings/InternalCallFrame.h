#pragma once
// The binding frame generated from InternalCallList.h. The managed side calls through
// ICallCell<id>, one resolution cell per call shared by every member that uses it (resolved by its
// signature text on first use; an unregistered call raises System.MissingMethodException). The
// native side registers through RegisterICall<id>, which takes only a body of the listed type.

#include <atomic>
#include <cstdint>

#include "platform/managed/InternalCalls.h"
#include "scripting-api/bindings/InternalCallList.h"

namespace MorvaEngine {

enum class ICall : int32_t {
#define MORVA_ICALL_ENUM(id, sig, kind, ...) id,
    MORVA_INTERNAL_CALLS(MORVA_ICALL_ENUM)
#undef MORVA_ICALL_ENUM
        Count
};
inline constexpr int32_t kICallCount = static_cast<int32_t>(ICall::Count);

// Pending: the managed member and its cell exist, the body waits for its component (the manifest
// says which); reaching it raises System.MissingMethodException.
enum class ICallKind : uint8_t { Bound, Empty, Pending };

inline constexpr const char* kICallSignatures[] = {
#define MORVA_ICALL_SIG(id, sig, kind, ...) sig,
    MORVA_INTERNAL_CALLS(MORVA_ICALL_SIG)
#undef MORVA_ICALL_SIG
};
inline constexpr ICallKind kICallKinds[] = {
#define MORVA_ICALL_KIND(id, sig, kind, ...) ICallKind::kind,
    MORVA_INTERNAL_CALLS(MORVA_ICALL_KIND)
#undef MORVA_ICALL_KIND
};

template <ICall id>
struct ICallTraits;
#define MORVA_ICALL_TRAITS(id, sig, kind, ...) \
    template <>                                \
    struct ICallTraits<ICall::id> {            \
        using Fn = __VA_ARGS__;                \
    };
MORVA_INTERNAL_CALLS(MORVA_ICALL_TRAITS)
#undef MORVA_ICALL_TRAITS

// Which calls have a managed member (set when a member's cell is instantiated) and which were
// registered with a body; the manifest test compares both with the list.
bool ICallHasManagedMember(ICall id);
bool ICallIsRegistered(ICall id);
void NoteICallManagedMember(ICall id);

template <ICall id>
struct ICallManagedMark {
    ICallManagedMark() { NoteICallManagedMember(id); }
};

template <ICall id>
class ICallCell;
template <ICall id>
class ICallCell {
    template <class Sig>
    struct Call;
    template <class R, class... A>
    struct Call<R(A...)> {
        static R Do(A... args) {
            (void)&s_mark;
            return s_fn.load(std::memory_order_relaxed)(args...);
        }
        // The cell's first value: it resolves the body by the call's signature, puts it in the cell and calls
        // it, so a resolved call is a load and a call with no test of its own (every engine read pays for one).
        // Unresolved, it raises System.MissingMethodException and stays in the cell, as a null cell did.
        [[gnu::noinline, gnu::cold]] static R Resolve(A... args) { return Resolved()(args...); }
        static R (*Resolved())(A...) {
            const char* signature = kICallSignatures[static_cast<int32_t>(id)];
            managed::InternalCallFn raw = managed::ResolveInternalCall(signature);
            if (!raw) managed::ThrowMissingInternalCall(signature);
            auto* fn = reinterpret_cast<R (*)(A...)>(raw);
            s_fn.store(fn, std::memory_order_relaxed);
            return fn;
        }
        static R (*Body())(A...) {
            R (*fn)(A...) = s_fn.load(std::memory_order_relaxed);
            return fn == &Resolve ? Resolved() : fn;
        }
        static inline std::atomic<R (*)(A...)> s_fn{&Resolve};
    };

  public:
    using Fn = typename ICallTraits<id>::Fn;
    template <class... A>
    static decltype(auto) Invoke(A&&... args) {
        return Call<Fn>::Do(static_cast<A&&>(args)...);
    }
    // The registered body itself, resolved as a call resolves it (raising System.MissingMethodException when none
    // is), for a hot caller that keeps it in a pointer of its own, beside others it may put there in its place.
    static Fn* Body() { return Call<Fn>::Body(); }

  private:
    static inline ICallManagedMark<id> s_mark;
};

// Enters the body under the call's name (its signature text without the argument list).
void RegisterICallRaw(ICall id, managed::InternalCallFn fn);
template <ICall id>
void RegisterICall(typename ICallTraits<id>::Fn* body) {
    static_assert(kICallKinds[static_cast<int32_t>(id)] != ICallKind::Pending,
                  "a pending call is written: change its kind in the list to Bound");
    RegisterICallRaw(id, reinterpret_cast<managed::InternalCallFn>(body));
}

}  // namespace MorvaEngine
