#pragma once
// What the sample data's tests share: the sample's descriptions read once, the whole sample written once, one walk
// over a description's objects, and the small readers of levels, prefabs, pictures and tables the checks use.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/GameSample.h"
#include "tools/sample-data/game/ImagePacking.h"

namespace SampleDataTest {

using SampleData::Description;
using SampleData::DescriptionSet;
using SampleData::GameSampleOptions;
using SampleData::PackedAtlas;
using SampleData::PackedFont;
using SampleData::PackedImage;
using SampleData::PackedSprite;

// The sample's descriptions as the generator reads them, read once for the whole program (no test changes them).
// A folder that cannot be read ends the program with the reason: no check means anything without it.
const DescriptionSet& SampleDescriptions();

// The whole game sample as the generator writes it, written once for the tests that read it (a writing takes
// seconds, and no test changes what it holds) and removed when the program ends; empty options when it
// could not be written (WrittenGameSampleError says why).
const GameSampleOptions& WrittenGameSample();
const std::string& WrittenGameSampleError();
// Whether the asset host publishes the raw image, at whichever version (raw_image/<version>/<path>).
bool RawImagePublished(const GameSampleOptions& options, const std::string& path);
// The sample is written with the scene (its level is in the player's data) and a character's standing picture.
void ExpectSceneInSample(const char* scene);

// The tests that build engine objects run in a live world started once.
class EngineObjectsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
};

// Every object of a level or prefab description, depth first: `node` may be a description's root (its "objects"),
// an object (its "children") or a list of either. `visit` gets each object with its path of names below `path`
// ("/a/b") and answers whether to go on into the object's children.
using ObjectVisit = std::function<bool(const rapidjson::Value& object, const std::string& path)>;
void ForEachObject(const rapidjson::Value& node, const std::string& path, const ObjectVisit& visit);
// Every component of every object below `node` (ForEachObject's order), with its object and the object's path.
using ComponentVisit =
    std::function<void(const rapidjson::Value& component, const rapidjson::Value& object, const std::string& path)>;
void ForEachComponent(const rapidjson::Value& node, const ComponentVisit& visit);
// The object of a list (a description's "objects", an object's "children") by its name, or null.
const rapidjson::Value* NamedIn(const rapidjson::Value& list, const char* name);
// The object the names lead to from `o`, one child a name, or null.
const rapidjson::Value* ChildAt(const rapidjson::Value* o, std::initializer_list<const char*> names);
// The fields of the object's component with the script, or null.
const rapidjson::Value* ScriptFields(const rapidjson::Value& object, const std::string& script);

// A deciphered master database opened in memory (the connection owns its copy); null when SQLite refuses it.
sqlite3* OpenInMemory(const std::vector<uint8_t>& plain);
// A new folder under /tmp named after the tag.
std::string TempFolder(const char* tag);
// A description made from JSON text, as if read from "<name>.json".
Description JsonDescription(const std::string& name, const std::string& text);
// The sample dictionary's texts of one language column ("content_ja", "content_en") by their keys.
std::map<std::string, std::string> DictionaryTexts(const char* content);
// The keys of the screens' fixed captions (labels.txt) and of the master dictionary.
std::set<std::string> CaptionKeys();
// The localization key a label's object carries, or "" without one.
std::string CaptionKeyOf(const rapidjson::Value& object);

bool Overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh);
// Reads the sample UI atlas's description and packs the font its glyph sheet is cut from: the error, or "".
std::string ReadSampleUIAtlas(Description& atlas, std::map<std::string, PackedFont>& fonts);
// The colours that cover at least 1 % of a picture's opaque pixels, each channel cut to 16 levels.
std::set<uint32_t> CommonColours(const PackedImage& image);
// The sample's fonts and atlases packed as the generator packs them: fonts by name, UI atlases by their object.
struct PackedSampleArt {
    std::map<std::string, PackedFont> fonts;
    std::map<std::string, PackedAtlas> atlases;  // by UI atlas object ("SampleHUD Atlas")
};
PackedSampleArt PackSampleArt(const DescriptionSet& set);
// A rectangle's pixels, RGBA, its top row first.
std::vector<uint8_t> PixelsOf(const PackedImage& image, int x, int y, int width, int height);
const PackedSprite* SpriteNamed(const PackedAtlas& atlas, const std::string& name);

// Calls `visit` with each UISprite of a level, shown or not, with its object's path and the sprite's fields.
void ForEachLevelSprite(const Description& level,
                        const std::function<void(const std::string&, const rapidjson::Value&)>& visit);
// Every camera of a level or prefab description: whether it is orthographic (a UI camera) and its fields.
void ForEachCamera(const Description& d, const std::function<void(bool, const rapidjson::Value&)>& each);
// Calls `visit` with every object of a description whose object and parents are all active.
void ForEachActiveObject(const rapidjson::Value& o, const std::string& path,
                         const std::function<void(const rapidjson::Value&, const std::string&)>& visit);

// A screen's level: the sample is made with it and its objects under "UI Root" are read for the checks.
class ScreenLevel {
  public:
    bool Read(const char* name, std::string& error);
    // The object at the "/"-separated path under "UI Root", or null.
    const rapidjson::Value* At(const std::string& at, const rapidjson::Value* from = nullptr) const;
    static const rapidjson::Value* FieldsOf(const rapidjson::Value& o, const std::string& script) {
        return ScriptFields(o, script);
    }
    // Every reference the script's fields hold (lists included) names an object of the level; their number.
    // With outsideRoot, a reference may also name a top-level object of the level (a 3D camera, a model container).
    int ExpectReferencesResolve(const rapidjson::Value& object, const std::string& script,
                                bool outsideRoot = false) const;
    // Each button, by its path under "UI Root", calls its action on the target through its button controller.
    using ButtonAction = std::pair<const char*, const char*>;
    void ExpectButtonsCall(const std::vector<ButtonAction>& buttons, const std::string& target) const;
    // "UI Root" itself.
    const rapidjson::Value* Root() const { return uiRoot_; }
    // A top-level object of the level by its name, or null.
    const rapidjson::Value* Top(const char* name) const;

  private:
    Description level_;
    const rapidjson::Value* uiRoot_ = nullptr;
};

// The scene's level as the sample has it (the sample's levels name it, ExpectSceneInSample), read into `level`; its
// object of the scene's own name, or null with the failure said.
const rapidjson::Value* ReadSceneLevel(const char* scene, ScreenLevel& level);

// A widget's rectangle in its prefab's units, found by the object's "/"-separated path below the prefab's root:
// the positions and scales of the objects above it, its size and its pivot (3 left, 5 right, the rest about the
// middle across; 0-2 top, 6-8 bottom, the rest about the middle up and down).
struct PrefabWidget {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    const rapidjson::Value* object = nullptr;
    const rapidjson::Value* fields = nullptr;
    float Middle() const { return (y0 + y1) / 2; }
};
bool FindPrefabWidget(const rapidjson::Value& root, const std::string& path, const char* script, PrefabWidget& out);
bool Apart(const PrefabWidget& a, const PrefabWidget& b);

}  // namespace SampleDataTest
