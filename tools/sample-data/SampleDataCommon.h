#pragma once
// What the engine sample and the game sample write alike: the built-in resources (the dynamic font over
// DejaVu Sans, the built-in shaders and materials), the global managers in "mainData", the application
// bundle's frame (Info.plist, Data/Managed/) and the engine start of the generator.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class SerializedFileWriter;
struct Vector2f;
struct Vector3f;
namespace Morva {
class Mesh;
class Shader;
}  // namespace Morva

namespace SampleData {

// The built-in resources file as levels refer to it, and the identifiers of the objects in it that
// sample objects use.
inline constexpr const char* kBuiltinResourcesPath = "Library/morva default resources";
inline constexpr int32_t kBuiltinArialMaterialID = 10100;
inline constexpr int32_t kBuiltinArialFontID = 10102;
inline constexpr int32_t kBuiltinArialTextureID = 10103;
// The immediate-mode GUI's built-in skin ("GameSkin/GameSkin.guiskin"), its pictures and its script record.
inline constexpr int32_t kBuiltinSkinID = 11000;
inline constexpr int32_t kBuiltinSkinBoxID = 11001;
inline constexpr int32_t kBuiltinSkinSliderID = 11009;
inline constexpr int32_t kBuiltinSkinThumbID = 11011;
inline constexpr int32_t kBuiltinSkinScriptID = 12001;
// The font file of the built-in dynamic font and of generated bitmap fonts (fonts-dejavu-core).
inline constexpr const char* kBuiltinFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Whether the class is registered with a factory (not abstract, not a placeholder).
bool IsBuiltClass(int classID);
// Writes the file and prints "wrote PATH"; false with a message when it cannot.
bool WriteSerializedFile(SerializedFileWriter& writer, const std::string& path);

// Starts the object model and the scripting runtime with the player's classes and the whole game
// assembly, as the player registers them. Once per process; false with a message on failure.
bool StartSampleDataEngine();

// Makes the built-in shaders from their committed texts; before WriteMainData and WriteBuiltinResources.
bool CreateBuiltinShaders();

// A sample's own shader kept with the built-in ones (in the built-in resources file, found by name only),
// at a local identifier of its own.
struct SampleShader {
    Morva::Shader* shader;
    int32_t localID;
};

// The camera image effects' shaders (game/effects/shaders), kept with the built-in ones from this local
// identifier on, in the order of MakeEffectShaderTexts; their names are in the script mapper, so
// Shader.Find finds them, and levels refer to them in the built-in file.
inline constexpr int32_t kEffectShaderFirstID = 10900;
// Makes them from their texts (the caller destroys them after writing).
std::vector<SampleShader> MakeEffectShaders();

struct MainDataOptions {
    std::vector<std::string> levelPaths;  // the build's levels, in order ("Assets/Intro.scene")
    std::vector<std::string> tags;        // user tags from the first user tag on
    std::vector<std::pair<int, std::string>> layers;
    bool shadows = true;  // shadows at every quality level, reaching 25 units
    // Layers whose colliders touch no other collider in the physics settings' layer matrix (every other pair
    // collides).
    std::vector<int> layersTouchingNothing;
    // Shaders of the sample's own, named in the script mapper beside the built-in ones (so Shader.Find
    // finds them) and written into the built-in resources by WriteBuiltinResources.
    std::vector<SampleShader> shaders;
    // Text resources (path as Resources.Load names it, text), stored in mainData and listed in the
    // resource table.
    std::vector<std::pair<std::string, std::string>> textResources;
    // Objects kept in another file of the data folder (prefabs), listed in the resource table by path. They
    // are made once the managers exist (the scripts' classes are known then) and live until mainData is
    // written.
    struct FileResource {
        std::string path;    // as Resources.Load names it
        int32_t instanceID;  // the live object while mainData is written
        std::string file;    // relative to the data folder
        int32_t localID;     // its identifier in that file
    };
    std::function<bool(std::vector<FileResource>&)> fileResources;
    // The first level's objects (mainData is the first level's file), added after the managers.
    std::function<bool(SerializedFileWriter&)> firstLevelObjects;
};
// "mainData": every built global manager; the scripting manager stays alive for the levels' scripts.
bool WriteMainData(const std::string& dataFolder, const MainDataOptions& options);
// "morva default resources" in the data folder, with the sample's own shaders and the immediate-mode GUI's
// built-in skin.
bool WriteBuiltinResources(const std::string& dataFolder, const std::vector<SampleShader>& shaders = {});
// The sample levels' lit shader text ("Sample/Lit"): a forward base pass with the main light's shadows, a
// shadow caster and a vertex-lit fallback (SampleLitShader.h holds the programs).
std::string SampleLitShaderText();
// A box of the given size centred on its origin: four vertices a face with the face's normal, and texture
// coordinates running 0..uvRepeat across each face.
Morva::Mesh* MakeSampleBox(const char* name, const Vector3f& size, float uvRepeat);
// A mesh of one sub-mesh from its vertices (positions, normals, texture coordinates) and its triangles' indices.
Morva::Mesh* MakeSampleMesh(const char* name, const std::vector<Vector3f>& positions,
                            const std::vector<Vector3f>& normals, const std::vector<Vector2f>& uvs,
                            const std::vector<uint32_t>& indices);

// The application bundle around the data folder: its Info.plist and the (empty) assemblies folder.
// displayName is the application's name under its icon (a window's title).
bool WriteBundleFrame(const std::string& bundle, const std::string& dataFolder, const std::string& identifier,
                      const std::string& displayName);

}  // namespace SampleData
