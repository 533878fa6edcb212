#pragma once
// Internal calls of MorvaEngine.Debug: messages and exceptions to the engine log.

#include <cstdint>

namespace System {
class Exception;
class String;
}  // namespace System
namespace MorvaEngine {
class Object;
}  // namespace MorvaEngine

#define MORVA_INTERNAL_CALLS_DEBUG(X)                                                                               \
    X(Debug_Internal_Log, "MorvaEngine.Debug::Internal_Log(System.Int32,System.String,MorvaEngine.Object)", Bound,  \
      void(int32_t, System::String*, MorvaEngine::Object*))                                                         \
    X(Debug_Internal_LogException, "MorvaEngine.Debug::Internal_LogException(System.Exception,MorvaEngine.Object)", \
      Bound, void(System::Exception*, MorvaEngine::Object*))                                                        \
    X(Debug_get_isDebugBuild, "MorvaEngine.Debug::get_isDebugBuild()", Bound, int32_t())
