#pragma once
// How immediate-mode GUI styles reach the device: backgrounds and images through DrawGUITexture with
// the GUI clip material, texts through the cached generator's mesh with the GUI text clip material.
// Both materials come from built-in shaders that mask everything outside the current clip rectangle
// ("_GUIClipTextureMatrix"). This is the styles' default draw sink. Main thread only.

struct GUIDrawSink;
namespace Morva {
class Material;
}

GUIDrawSink& GetGUIClipDrawSink();
// The shared materials over "Internal-GUITextureClip.shader" and "Internal-GUITextureClipText.shader",
// made on first use (null while the shader cannot be found).
Morva::Material* GetGUIClipMaterial();
Morva::Material* GetGUIClipTextMaterial();
// Forgets both materials (class clean-up, and tests that hand in other shaders).
void ResetGUIClipMaterials();
