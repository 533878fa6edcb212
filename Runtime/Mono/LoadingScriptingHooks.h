#pragma once
// The managed half of loading: the loading thread attaches to the runtime, and the unused-asset
// collection follows the managed heap from its statics and from script behaviours, and a finished
// level load collects the managed heap in full.

// Installed once the runtime runs.
void InstallLoadingScriptingHooks();
