#pragma once
// Master constants read as decimal integers, for the client's own limits and timers.
#include <cstdint>

namespace Vantor::Common {

// False when the row does not exist. A value that is not a number raises FormatException, as the data
// always holds numbers for these ids.
bool TryMasterConstantInt(const char* id, int32_t& value);
// InvalidOperationException when the row does not exist.
int32_t RequiredMasterConstantInt(const char* id);

}  // namespace Vantor::Common
