/*
 * Turns a memory label into its printable name by a bounds-checked table lookup, for messages such
 * as the out-of-memory report.
 */
#include "Runtime/Core/Memory/MemoryLabels.h"

namespace {
// Entry i names the label whose numeric value is i, so the order has to follow the enum: a label
// inserted there needs its name inserted at the same place here.
const char* const kMemoryLabelNames[kMemoryLabelCount + 1] = {
    "Default", "Permanent", "NewDelete", "MallocFree", "Thread", "PVS", "Manager", "DynamicGeometry", "VertexData",
    "ImmediateGeometry", "Geometry", "BatchedGeometry", "Particles", "Texture", "Shader", "TextureCache", "GfxDevice",
    "GfxThread", "Animation", "Audio", "AudioData", "AudioProcessing", "FMOD", "FMODStream", "FMODSample",
    "FMODExtraDSP", "Font", "Physics", "Serialization", "Input", "IO", "IO2", "ThreadStack", "TextAsset",
    "GarbageCollector", "GLib", "GLibImage", "Mono", "MonoCode", "ScriptingNativeRuntime", "BaseObject", "Resource",
    "Renderer", "Transform", "File", "TempOverflow", "Network", "WebCam", "Profiler", "MemoryProfiler",
    "MemoryProfilerString", "Culling", "Skinning", "Terrain", "Shadow", "STL", "String", "StaticString",
    "DynamicArray", "UTF16String", "Utility", "Curl", "PoolAlloc", "Navigation", "AssetServerCache", "TypeTree",
    "ScriptManager", "Substance", "Sprites", "ClusterRenderer", "EditorGui", "EditorUtility", "VersionControl",
    "UndoBuffer", "Undo", "AssetDatabase", "PreviewImage", "AssetImporter", "FBXImporter", "TempAlloc",
    "PS3VideoMemory", "PS3RingBuffers", "PS3RSXBuffers", "PS3DelayedRelease", "PSP2GXMBuffers", "PSP2GXMVertexData",
    "WinRTTLS", nullptr,
};
}  // namespace

const char* GetMemoryLabelName(MemoryLabel label) {
    const int32_t index = static_cast<int32_t>(label);
    // The signed index lets one test reject negative values as well as those past the last label;
    // ReportOutOfMemory prints the resulting null as "Custom".
    if (index < 0 || index >= kMemoryLabelCount) return nullptr;
    return kMemoryLabelNames[index];
}
