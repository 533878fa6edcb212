#pragma once
// The battle's figures: each playable character's, enemy kind's and boss's model, built from a description in
// "figures/" (one file per model, named by the model: "figures/ch10001_base_00_mdl.json").
//
// A character: {"kind": "character", "face": {"fill": [r, g, b, a], "hair", "eyes", "clothes", "style": 2,
//   "mouth": 1}, "weapon": "sword"}: its skin, hair, eyes and coat colours, hair style and mouth, the fields of the
//   pictures' "face" shape (ImagePacking.h); its thumbnail and standing pictures are rendered from the model
//   (FigurePictures.h), so every picture of it shows the same face; every character stands on the one skeleton the
//   playables' controller moves.
// An enemy or a boss: {"kind": "enemy" or "boss", "body": "brute", "lizard", "imp" or "golem", "height": 1.5,
//   "skin", "coat", "dark", "metal", "accent", "eyes": [r, g, b, a], "weapon": "club", "variations":
//   [{"picture": "EnemyZK0001BodyB", "skin": [...], ...}]}: its own build, size and colours; each variation is the
//   same texture in other colours under that picture's name (the texture the enemy row's variation swaps in).
// Weapons: "sword", "spear", "bow", "staff", "hammer", "axe", "club" or "none".
//
// The model: its root (with the Animator, and for a character the legacy run's Animation and its AnimationSound),
// "mdl" holding the skinned body over the bones "mdl/Pelvis", ".../Chest", ".../Chest/Neck", ".../Chest/Arm_L",
// ".../Chest/Arm_R", ".../Leg_L", ".../Leg_R" (SampleFigureBonePaths; every part of the body wholly on one bone),
// and "Root/center" with Hip, Spine_01, Spine_02 and Head at the figure's hip, chest, neck and head, the nodes the
// battle looks up by name. The body is drawn in the playables' toon shader with a texture of 128 x 64: the face
// on the left half, mapped onto the head's front, and on the right half 8 colours (rows) in 8 shades (columns), each
// triangle taking the shade its facing gets from a light above and in front.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/ImagePacking.h"

namespace Morva {
class Mesh;
class Shader;
class Texture2D;
}  // namespace Morva

namespace SampleData {

class AssetTable;

struct SampleFigureVertex {
    float position[3];
    float normal[3];
    float uv[2];
    int bone;  // index into SampleFigureBonePaths
};

struct SampleFigureVariation {
    std::string picture;
    PackedImage texture;
};

// One model made from its description.
struct SampleFigure {
    std::string model;                  // "ch10001_base_00_mdl"
    std::string kind;                   // character, enemy or boss
    float height = 0;                   // its top above its feet
    float pelvisHeight = 0;             // the rest height its clips pose it at
    float bonePositions[7][3];          // each bone at rest, in "mdl"'s space
    float headPosition[3] = {0, 0, 0};  // the head's centre at rest
    float headRadius = 0;
    std::vector<SampleFigureVertex> vertices;  // three a triangle
    PackedImage texture;
    std::vector<SampleFigureVariation> variations;
    Description prefab;  // the model's object tree
    // A character's face fields and the description they came from, which its expressions redraw.
    std::shared_ptr<const rapidjson::Document> face;
    std::string path;
};

// Every figure the set describes, in name order; false with a message naming the description.
bool MakeSampleFigures(const DescriptionSet& set, std::vector<SampleFigure>& out, std::string& error);

// A character figure's texture with its face drawn in another expression (the "face" shape's "expression": smile,
// angry, surprised, sad or plain), the rest as it is; false with a message for a figure without a face.
bool FigureTextureWithExpression(const SampleFigure& figure, const std::string& expression, PackedImage& out,
                                 std::string& error);

// The figure's skinned mesh under its name.
Morva::Mesh* MakeSampleFigureMesh(const SampleFigure& figure, const std::string& name);

// Adds every figure MakeSampleFigures made: its mesh ("mesh:Figure_<model>"), texture ("picture:Figure_<model>"; its
// variations under their picture names) and material ("material:Figure_<model>", the toon shader with the face atlas
// for the face events) to the assets; its prefab moves to the set's prefabs; `pelvisHeights` gets each model's rest
// pelvis height, which its clips pose it at.
bool AddSampleFigures(DescriptionSet& set, std::vector<SampleFigure>& figures, AssetTable& assets,
                      Morva::Shader* toonShader, Morva::Texture2D* faces, std::map<std::string, float>& pelvisHeights,
                      std::string& error);

}  // namespace SampleData
