#pragma once
// Managed handles of native asynchronous operations, made the way the engine makes them: allocated
// without running a constructor, m_Ptr set, owning the one reference the caller passes in.

namespace Morva {
class AsyncOperation;
}

namespace MorvaEngine {
class AsyncOperation;

// Null for null.
MorvaEngine::AsyncOperation* NewManagedAsyncOperation(Morva::AsyncOperation* operation);
}  // namespace MorvaEngine
