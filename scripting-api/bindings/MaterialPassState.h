#pragma once
// The pass that script code last activated with Material.SetPass, read by Graphics.DrawMeshNow:
// the shader's instance ID (0 until a SetPass succeeds) and the channel assignment the pass set.
// Main thread only; a successful SetPass replaces both, nothing else resets them.

#include <cstdint>

class ChannelAssigns;

namespace MorvaEngine {
int32_t GetScriptPassShaderInstanceID();
const ChannelAssigns* GetScriptPassChannels();
}  // namespace MorvaEngine
