#pragma once
// The engine sample's described levels (descriptions/engine/): levels and prefabs as the game sample
// writes them (ObjectBuilder.h), the assets they draw on described too, and a touch script per level
// that stands in for the player's fingers.
//
// Kinds beside levels/, prefabs/ and atlases/ (an atlas's picture is the texture "atlas:<name>"):
//   shaders/<name>.shader  a shader text, the asset "shader:<name>"; "shader:Sample/Lit" is the sample
//                          levels' own lit shader
//   meshes/<name>.json     {"box": [x, y, z], "uvRepeat": 1}: "mesh:<name>"
//   materials/<name>.json  {"shader": "shader:...", "color": [r, g, b, a], "colors": {"_TintColor": [...]},
//                          "floats": {"_Name": 1}, "textures": {"_MainTex": "atlas:..."},
//                          "scales": {"_MainTex": [x, y]}}: "material:<name>"
//   clips/<name>.json      a legacy clip named <name>, as long as its last key: {"wrap": "loop" | "once" |
//                          "clamp", "curves": [{"path": "Hips/LegL", "rotation": [[time, x, y, z], ...] (Euler
//                          degrees), "position": [[time, x, y, z], ...]}]}: "clip:<name>"
//   touches/<level>.touches  copied beside the level as "<level>.touches" (the player's --touches)
//
// A level's file holds every described asset (before its objects, so each loads before its users).

#include <string>
#include <vector>

#include "tools/sample-data/game/GameDescriptions.h"

namespace SampleData {

// The level paths the build lists for the described levels, in name order ("Assets/SampleArena.scene").
std::vector<std::string> DescribedLevelPaths(const DescriptionSet& set);

// Writes every described level as the data folder's "level<index - 1>" (from firstIndex on, in name order)
// with its shared-assets file and touch script; false with a message naming the description.
bool WriteDescribedLevels(const DescriptionSet& set, const std::string& dataFolder, int firstIndex, std::string& error);

}  // namespace SampleData
