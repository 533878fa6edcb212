#pragma once
// Raising a user-authorization request (camera, microphone) with an operation that the reply
// completes. The state itself is the core's one record (Runtime/Core/Utilities/CommandLine.h), which
// Application's managed calls read and answer.

#include <cstdint>

namespace Morva {
class AsyncOperation;
}

namespace MorvaEngine {

// bits: UserAuthorization values. The request takes over the caller's reference to the operation
// (may be null); the reply resumes its waiting coroutine and releases it.
void SetPendingUserAuthorizationRequest(int32_t bits, Morva::AsyncOperation* operation);

}  // namespace MorvaEngine
