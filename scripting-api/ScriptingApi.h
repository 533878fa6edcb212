#pragma once
// The managed engine API ("MorvaEngine.dll").

namespace MorvaEngine {
// Registers the managed engine API's classes in "MorvaEngine.dll"; once per process (later calls
// do nothing). The bridge's start-up calls it before managed code runs.
void RegisterScriptingApiClasses();
}  // namespace MorvaEngine
