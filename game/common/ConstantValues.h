#pragma once
// Master constants read as decimal integers, for the client's own limits and timers.
#include <cstdint>

namespace Vantor::Common {

// False when the row does not exist or its value is no decimal integer (said once per id): the caller
// takes its default.
bool TryMasterConstantInt(const char* id, int32_t& value);
// The same for a limit that has no default: a missing row is said too (once per id, with the caller's outcome),
// and the caller refuses or leaves out what the limit guards.
bool TryMasterConstantInt(const char* id, int32_t& value, const char* outcome);
// InvalidOperationException when the row does not exist or its value is no decimal integer.
int32_t RequiredMasterConstantInt(const char* id);

}  // namespace Vantor::Common
