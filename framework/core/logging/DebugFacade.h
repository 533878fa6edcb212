#pragma once
// The game-wide debug facade: game code calls these instead of the engine's debug operations.
// Every operation discards its arguments, except isDebugBuild.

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
    // True in a development build (the build settings' flag).
    static bool get_isDebugBuild();
};

namespace Pinwale {
// Tests pick the build kind: 1 development, 0 release, -1 the build settings again.
void SetDebugBuildForTests(int isDebugBuild);
}  // namespace Pinwale
