#pragma once
// The battle fields as the sample makes them: textured grounds, walls and props for each map, and the map boxes by
// kind. Everything is drawn here from code (noise, strokes and shapes), so the same run gives the same bytes.
//
// The ground shaders ("VANTOR/Map/MAP Vertex Colored" and its two mobile forms) blend two tiled textures, "_MainTex"
// and "_SubTex", by the vertex colour's alpha and tint the result by its colour and "_Color": a ground mesh paints
// its paths and patches into its vertex colours. The boxes' shader ("VANTOR/Map/Boxes") draws its texture tinted by
// "_Color" and shaded by a fixed sun, so walls, props and boxes read as solids without the scene's lights.
//
// Assets (names as the prefabs refer to them):
//   mesh:/material:FieldGround001, FieldGround002, FieldGroundArena    the quest maps' and the arenas' grounds
//   mesh:FieldFence001, FieldTrees001Leaves, FieldTrees001Trunks, FieldRocks001      the field map's edge
//   mesh:FieldWalls002, FieldColumns002, FieldRocks002, FieldGate002                  the gate map's edge and gate
//   mesh:FieldArenaWalls                                                             the arenas' kerb
//   mesh:FieldArenaColumns, FieldArenaRocks                                          the co-op arena's ruins
//   mesh:FieldDecoFence                                                              the field's extra fences
//   mesh:FieldBox<kind>, material:FieldBox<kind>                                     each map box kind
//   mesh:FieldCoin, material:FieldCoin, FieldChestGold, FieldChest<Gold|Silver|Bronze|White>, FieldSoulCrystal   the
//   drops material:SampleWoodBox, SampleWoodBoxBroken                 the league battle's soul bomb box, whole and
//   broken material:FieldWood, FieldLeaves, FieldBark, FieldStone, FieldGate              the props' materials

#include <cstdint>
#include <string>
#include <vector>

#include "tools/sample-data/game/ImagePacking.h"

namespace Morva {
class AnimationClip;
class Mesh;
class Shader;
}  // namespace Morva

namespace SampleData {

class AssetTable;

// The generated surfaces: grounds first, then the props'.
enum class FieldSurface {
    Grass,
    Dirt,
    Paving,
    Sand,
    Slate,
    Gravel,
    Planks,
    Crate,
    Iron,
    Barrel,
    Terracotta,
    Chest,
    Stone,
    Bark,
    Leaves,
    Door,
    Count
};
const char* FieldSurfaceName(FieldSurface surface);
// A square texture of the surface that tiles seamlessly (128 pixels for a ground, 64 for a prop).
PackedImage MakeFieldSurface(FieldSurface surface);

// The map boxes of the quest blocks by the kind their model names (m_quest_box_model): each its own shape and
// material, standing on the ground within the box's one-unit collider.
struct FieldBoxKind {
    const char* name;  // "WoodBox": assets mesh:FieldBoxWoodBox, material:FieldBoxWoodBox
    FieldSurface surface;
};
const std::vector<FieldBoxKind>& FieldBoxKinds();
// The battle drops' metals: material `material` in the props' shader, the iron surface under `colour`.
struct FieldDropLook {
    const char* material;
    float colour[3];
};
const std::vector<FieldDropLook>& FieldDropLooks();

// The battle effects' particle: a soft white spark with a faint four-pointed glint, its alpha falling off from the
// centre; each effect tints it by its particles' colours.
PackedImage MakeFieldSpark();
// The menus' particle pictures (white, tinted by the particles' colours), each its own look beside the spark.
enum class MenuParticle { Twinkle, Glow };
PackedImage MakeMenuParticle(MenuParticle kind);
// The quest battle's floating pad, drawn where a thumb plants it: the base a pale ring over a faint disc with a mark
// towards each of the four directions, the knob a rounded cap with a bright rim. Both are tinted and faded by the
// pad's controller.
enum class PadPart { Base, Knob };
PackedImage MakePadPicture(PadPart part);

// A map box's "Broke": its model ("box_mdl") swells for a moment and is crushed flat, and lies there until the box
// goes.
Morva::AnimationClip* MakeFieldBoxBrokeClip(const std::string& name);

// The goal arrow under the controlled character: a flat arrow lying on its object's ground plane (y = 0) and pointing
// along +z, its shaft behind the origin and its head ahead of it, seen from above and below alike.
Morva::Mesh* MakeFieldGoalArrow(const char* name);
// The ring under a league fighter's feet: a flat band 0.08 wide inside a circle of radius 0.5 in the mesh's x-y
// plane (the fighter's ring turns it onto the ground), its middle open so the feet show, drawn from both sides.
Morva::Mesh* MakeFieldFootRing(const char* name);

std::string FieldGroundShaderText(const char* name, bool transparent);
std::string FieldPropShaderText(const char* name);

// Makes every field asset above into the table; `ground` is the bundle's map shader, `props` the boxes' shader.
void AddBattleFieldAssets(AssetTable& assets, Morva::Shader* ground, Morva::Shader* props);

}  // namespace SampleData
