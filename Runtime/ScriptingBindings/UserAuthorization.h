#pragma once
// The pending user-authorization request (camera, microphone) that Application's reply answers. The
// dialog that raises a request sets it; the reply adds the granted bits and resumes the waiting
// coroutine.

#include <cstdint>

class AsyncOperation;

namespace MorvaEngine {

// bits: UserAuthorization values. The operation (may be null) is owned by the request from now on.
void SetPendingUserAuthorizationRequest(int32_t bits, ::AsyncOperation* operation);
int32_t GetPendingUserAuthorizationBits();
int32_t GetAuthorizedUserModes();
void ReplyToUserAuthorizationRequest(bool reply);
void ResetUserAuthorizationForTests();

}  // namespace MorvaEngine
