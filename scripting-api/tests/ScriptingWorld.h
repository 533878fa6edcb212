#pragma once
// The scripting suite's world: the object model with the scene graph, behaviours, script
// components and time, the bridge started with the real scripting API and its internal calls,
// once per process.

namespace scriptingtest {
void EnsureScriptingWorld();
}
