#pragma once
// The world map popup's memory picture as the sample makes it: a quad behind the cards whose shader tints its
// texture by "_Color" and blends by its alpha, and the animator the popup's memory view drives. The popup's panel
// starts its draw calls at kWorldMapPopupRenderQueue (its dim background first) and the picture's material draws
// one above, so the picture lies over the background and under the cards' panels, which follow.
//
// The animator: "Hidden" keeps the picture clear; the bool "Open" fades it in (0.4 s), "UnLock" more slowly
// (1.2 s, a section opened just now); with both off it fades out again; the trigger "Select" dips it once and goes
// back to the state its bools ask for. Its clips animate the picture's renderer (the child `picturePath` of the
// animator's object) through "material._Color".

#include <cstdint>
#include <string>
#include <vector>

class AnimatorController;
namespace Morva {
class AnimationClip;
class Mesh;
}  // namespace Morva

namespace SampleData {

constexpr int32_t kWorldMapPopupRenderQueue = 3400;
constexpr int32_t kWorldMapMemoryRenderQueue = kWorldMapPopupRenderQueue + 1;
constexpr const char* kWorldMapMemoryShader = "VANTOR/WorldMap/Memory";

std::string WorldMapMemoryShaderText();
// A quad of that size in the x-y plane, centred on its origin, texture coordinates 0..1 left to right and bottom
// to top.
Morva::Mesh* MakeWorldMapMemoryQuad(const char* name, float width, float height);
// The clips are appended to `clips`; keep them with the controller.
AnimatorController* MakeWorldMapMemoryController(const std::string& picturePath,
                                                 std::vector<Morva::AnimationClip*>& clips);

}  // namespace SampleData
