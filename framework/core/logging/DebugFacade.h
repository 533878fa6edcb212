#pragma once
// The game-wide debug facade: game code calls these instead of the engine's debug operations.
// Every operation discards its arguments, except isDebugBuild.

#include "scripting-api/math/ValueTypes.h"

namespace System {
class Object;
class Exception;
}  // namespace System

class Debug {
  public:
    static void Break() {}
    static void Log(System::Object*) {}
    static void Log(System::Object*, System::Object*) {}
    static void LogWarning(System::Object*) {}
    static void LogWarning(System::Object*, System::Object*) {}
    static void LogError(System::Object*) {}
    static void LogError(System::Object*, System::Object*) {}
    static void LogException(System::Exception*) {}
    static void LogException(System::Exception*, System::Object*) {}
    static void DrawLine(MorvaEngine::Vector3, MorvaEngine::Vector3) {}
    static void DrawLine(MorvaEngine::Vector3, MorvaEngine::Vector3, MorvaEngine::Color) {}
    static void DrawLine(MorvaEngine::Vector3, MorvaEngine::Vector3, MorvaEngine::Color, float) {}
    static void DrawLine(MorvaEngine::Vector3, MorvaEngine::Vector3, MorvaEngine::Color, float, bool) {}
    static void DrawRay(MorvaEngine::Vector3, MorvaEngine::Vector3) {}
    static void DrawRay(MorvaEngine::Vector3, MorvaEngine::Vector3, MorvaEngine::Color) {}
    static void DrawRay(MorvaEngine::Vector3, MorvaEngine::Vector3, MorvaEngine::Color, float) {}
    static void DrawRay(MorvaEngine::Vector3, MorvaEngine::Vector3, MorvaEngine::Color, float, bool) {}
    // True in a development build (the build settings' flag).
    static bool get_isDebugBuild();
};

namespace Pinwale {
// Tests pick the build kind: 1 development, 0 release, -1 the build settings again.
void SetDebugBuildForTests(int isDebugBuild);
}  // namespace Pinwale
