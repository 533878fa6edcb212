#pragma once
// The manifest of the engine's internal calls: every class with its number of calls, the calls
// written (InternalCallList.h) and the calls still pending with what they wait for. A pending call
// is not registered, so reaching it raises System.MissingMethodException.

#include <cstddef>
#include <cstdint>
#include <span>

namespace MorvaEngine {

struct ICallClassEntry {
    const char* className;  // "MorvaEngine.Transform"
    int32_t callCount;
    // Non-empty: the calls of this class not named in the list or the pending list wait for this.
    const char* pendingFor;
};

struct PendingICall {
    const char* signature;
    const char* waitsFor;
};

// Engine helpers of the binding units (not internal calls) that wait for a later subsystem.
struct PendingHelper {
    const char* name;
    const char* waitsFor;
};

std::span<const ICallClassEntry> GetICallClassTable();
std::span<const PendingICall> GetPendingICalls();
std::span<const PendingHelper> GetPendingHelpers();

// Calls of the table not registered with a body (named pending calls plus whole pending classes).
int32_t CountPendingICalls();
int32_t CountTableICalls();

}  // namespace MorvaEngine
