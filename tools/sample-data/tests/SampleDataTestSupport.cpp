/*
 * Gives the sample-data tests their shared inputs and the searches they repeat. Descriptions are
 * read, and the whole sample written, on first use and then kept in function-local statics, so
 * later callers share one read-only copy. The walkers build on one depth-first search of the
 * description JSON, and the level helpers follow slash-separated paths of object names through it.
 * Pointers handed back point into the caller's document, atlas or level, which must outlive them.
 * Several helpers report through gtest as well as by return value, so they belong inside a running
 * test.
 */
#include "tools/sample-data/tests/SampleDataTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace SampleDataTest {

using namespace SampleData;

// Read once, on the first call. A failure ends the whole test program with status 1, so callers
// get a filled set and have no error to check.
const DescriptionSet& SampleDescriptions() {
    static const DescriptionSet set = [] {
        DescriptionSet read;
        std::string error;
        if (!ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, read, error)) {
            std::fprintf(stderr, "the sample's descriptions cannot be read: %s\n", error.c_str());
            std::exit(1);
        }
        return read;
    }();
    return set;
}

// Runs once before the suite's first test, so its tests share one started engine.
void EngineObjectsTest::SetUpTestSuite() { ASSERT_TRUE(StartSampleDataEngine()); }

// Visits a parent before its children. Names are joined with a leading slash, so with an empty
// starting path a child "B" of "A" is visited as "/A/B"; an object without a string name adds just
// the slash.
void ForEachObject(const rapidjson::Value& node, const std::string& path, const ObjectVisit& visit) {
    if (node.IsArray()) {
        for (const rapidjson::Value& item : node.GetArray()) ForEachObject(item, path, visit);
        return;
    }
    if (!node.IsObject()) return;
    // Only a node without "components" counts as a root; an object that happens to have an
    // "objects" member beside its components is still visited as an object.
    if (node.HasMember("objects") && !node.HasMember("components")) {  // a description's root
        ForEachObject(node["objects"], path, visit);
        return;
    }
    const std::string at =
        path + "/" + (node.HasMember("name") && node["name"].IsString() ? node["name"].GetString() : "");
    // A visit that returns false prunes this object's children only; its siblings are still
    // walked.
    if (visit(node, at) && node.HasMember("children")) ForEachObject(node["children"], at, visit);
}

// The inner visit returns true for each object, so nothing is pruned and components of inactive
// objects are seen too.
void ForEachComponent(const rapidjson::Value& node, const ComponentVisit& visit) {
    ForEachObject(node, "", [&](const rapidjson::Value& object, const std::string& path) {
        if (object.HasMember("components") && object["components"].IsArray())
            for (const rapidjson::Value& component : object["components"].GetArray()) visit(component, object, path);
        return true;
    });
}

// Takes the first component that has both the script and a "fields" member; one with the right
// script but no fields is passed over. Null means none was found.
const rapidjson::Value* ScriptFields(const rapidjson::Value& o, const std::string& script) {
    if (!o.IsObject() || !o.HasMember("components")) return nullptr;
    for (const rapidjson::Value& c : o["components"].GetArray())
        if (c.HasMember("script") && c["script"].GetString() == script && c.HasMember("fields")) return &c["fields"];
    return nullptr;
}

// The database works on its own copy of the bytes, so the vector may go once this returns. The
// caller closes the handle; null means failure.
sqlite3* OpenInMemory(const std::vector<uint8_t>& plain) {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be closed;
        // closing a null one does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // The buffer must come from SQLite's allocator, because the free-on-close flag below makes
    // SQLite release it. Asking for zero bytes yields null, which is why null counts as a failure
    // only when there are bytes to copy.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(plain.size()));
    if (copy == nullptr && !plain.empty()) {
        sqlite3_close(db);
        return nullptr;
    }
    if (!plain.empty()) std::memcpy(copy, plain.data(), plain.size());
    if (sqlite3_deserialize(db, "main", copy, sqlite3_int64(plain.size()), sqlite3_int64(plain.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE) != SQLITE_OK) {
        // The buffer is not freed here: with the free-on-close flag SQLite releases it even when
        // deserializing fails, and a second free would corrupt the heap.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// mkdtemp replaces the X's in place, so the pattern itself becomes the folder's name. Removing the
// folder is left to the caller.
std::string TempFolder(const char* tag) {
    std::string pattern = std::string("/tmp/morva-") + tag + "-XXXXXX";
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    return pattern;
}

// Accepts comments and trailing commas. A parse error fails the test but does not stop it, and the
// description is returned all the same.
Description JsonDescription(const std::string& name, const std::string& text) {
    Description d;
    d.name = name;
    d.path = name + ".json";
    d.document = std::make_unique<rapidjson::Document>();
    d.document->Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(text.c_str());
    EXPECT_FALSE(d.document->HasParseError()) << text;
    return d;
}

std::map<std::string, std::string> DictionaryTexts(const char* content) {
    std::vector<MasterTable> tables;
    std::string error;
    EXPECT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    std::map<std::string, std::string> texts;
    for (const MasterTable& table : tables) {
        if (table.name != "m_dictionary") continue;
        // The column count stands for "not found", as no real index can reach it.
        size_t key = table.columns.size(), text = table.columns.size();
        for (size_t c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].name == "dictkey") key = c;
            if (table.columns[c].name == content) text = c;
        }
        EXPECT_LT(key, table.columns.size());
        EXPECT_LT(text, table.columns.size()) << content;
        // Leaves the map empty, so a missing column also trips the last check. Otherwise null
        // cells read as empty texts, and a repeated key keeps its last row.
        if (key == table.columns.size() || text == table.columns.size()) break;
        for (const auto& row : table.rows) texts[row[key].value_or("")] = row[text].value_or("");
    }
    EXPECT_FALSE(texts.empty()) << "no dictionary";
    return texts;
}

// The whole game sample as the generator writes it, written once for the tests that read it (a writing takes
// seconds, and no test changes what it holds) and removed when the program ends; empty options when it
// could not be written (WrittenGameSampleError says why).
namespace {

struct WrittenSample {
    GameSampleOptions options;
    std::string error;
};

const WrittenSample& TheWrittenSample() {
    static const WrittenSample sample = [] {
        WrittenSample written;
        const std::string folder = TempFolder("game-sample");
        written.options.descriptions = MORVA_GAME_DESCRIPTIONS_DIR;
        written.options.bundle = folder + "/bundle";
        written.options.server = folder + "/server";
        // On failure the half-written folder goes at once and the options are reset; an empty
        // bundle path is what callers test for, with the reason kept in the error.
        if (!WriteGameSample(written.options, written.error)) {
            std::filesystem::remove_all(folder);
            written.options = GameSampleOptions();
        }
        return written;
    }();
    // Registered once the sample is written, so it runs before the sample's own destruction.
    [[maybe_unused]] static const bool removed = [] {
        std::atexit([] {
            // Both statics are already built when this runs at exit, so the call just returns the
            // sample and writes nothing.
            const std::string& bundle = TheWrittenSample().options.bundle;
            std::error_code ignored;
            // The bundle's parent is the temporary folder, so the server's files go with it. The
            // error-code overload keeps a failed removal from throwing during exit.
            if (!bundle.empty()) std::filesystem::remove_all(std::filesystem::path(bundle).parent_path(), ignored);
        });
        return true;
    }();
    return sample;
}

}  // namespace

// Whichever of these two is called first does the writing.
const GameSampleOptions& WrittenGameSample() { return TheWrittenSample().options; }
const std::string& WrittenGameSampleError() { return TheWrittenSample().error; }

// True when at least one version folder holds the file. A missing raw_image folder gives an empty
// iteration and so false. The path must be relative, since joining an absolute one would drop the
// version folder.
bool RawImagePublished(const GameSampleOptions& options, const std::string& path) {
    std::error_code error;
    for (const auto& version : std::filesystem::directory_iterator(options.server + "/raw_image", error))
        if (std::filesystem::exists(version.path() / path)) return true;
    return false;
}

// A fatal check here returns from this function only; a caller that must stop has to look for the
// failure itself.
void ExpectSceneInSample(const char* scene) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    EXPECT_TRUE(RawImagePublished(options, "Characters/0117/stand.pb"));
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    EXPECT_NE(mainData.find(std::string("Assets/Scenes/") + scene + ".scene"), std::string::npos);
}

// The returned object lives in the level passed in and is valid only as long as that level keeps
// its document.
const rapidjson::Value* ReadSceneLevel(const char* scene, ScreenLevel& level) {
    ExpectSceneInSample(scene);
    std::string error;
    if (!level.Read(scene, error)) {
        ADD_FAILURE() << scene << ": " << error;
        return nullptr;
    }
    const rapidjson::Value* object = level.At(scene);
    if (object == nullptr) ADD_FAILURE() << scene << " has no object of its own name under UI Root";
    return object;
}

// Rectangles that only touch do not overlap: with x 0 and width 10 against x 10, the test 10 < 0 +
// 10 fails.
bool Overlap(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// An empty string means success. The atlas is only read, while the font is packed and stored under
// its own name; a failed packing still leaves an entry for it in the map.
std::string ReadSampleUIAtlas(Description& atlas, std::map<std::string, PackedFont>& fonts) {
    const std::string dir = MORVA_GAME_DESCRIPTIONS_DIR;
    std::string error;
    Description font;
    if (!ReadDescriptionFile(dir + "/atlases/sample_ui.json", "atlases", atlas, error)) return error;
    if (!ReadDescriptionFile(dir + "/fonts/sample_dejavu_24.json", "fonts", font, error)) return error;
    if (!PackFont(font, fonts[font.name], error)) return error;
    return "";
}

// Counts fully opaque pixels by the top four bits of each channel, so near shades fall together:
// (255, 128, 16) becomes 0xF81. A colour is common from one percent up, for instance 50 pixels of
// 5,000.
std::set<uint32_t> CommonColours(const PackedImage& image) {
    std::map<uint32_t, int> counts;
    int opaque = 0;
    for (size_t p = 0; p + 3 < image.rgba.size(); p += 4) {
        if (image.rgba[p + 3] < 255) continue;
        ++opaque;
        ++counts[uint32_t(image.rgba[p] >> 4) << 8 | uint32_t(image.rgba[p + 1] >> 4) << 4 | (image.rgba[p + 2] >> 4)];
    }
    std::set<uint32_t> common;
    for (const auto& [colour, count] : counts)
        if (count * 100 >= opaque) common.insert(colour);
    return common;
}

// Fonts are packed first because the atlases are given the finished font map. Only UI atlases are
// kept, keyed by their object, and the first under a key stays.
PackedSampleArt PackSampleArt(const DescriptionSet& set) {
    PackedSampleArt art;
    std::string error;
    for (const Description& d : set.fonts) {
        PackedFont font;
        EXPECT_TRUE(PackFont(d, font, error)) << error;
        art.fonts.emplace(d.name, std::move(font));
    }
    for (const Description& d : set.atlases) {
        PackedAtlas atlas;
        EXPECT_TRUE(PackAtlas(d, atlas, error, &art.fonts)) << error;
        if (atlas.uiAtlas) art.atlases.emplace(atlas.uiObject, std::move(atlas));
    }
    return art;
}

// Copies four bytes a pixel, row by row. The rectangle must lie within the image: in one 64 wide,
// the pixel at (3, 2) starts at byte (2 * 64 + 3) * 4 = 524.
std::vector<uint8_t> PixelsOf(const PackedImage& image, int x, int y, int width, int height) {
    std::vector<uint8_t> out;
    for (int row = y; row < y + height; ++row)
        for (int col = x; col < x + width; ++col)
            for (int c = 0; c < 4; ++c)
                out.push_back(image.rgba[(size_t(row) * size_t(image.width) + size_t(col)) * 4 + c]);
    return out;
}

const PackedSprite* SpriteNamed(const PackedAtlas& atlas, const std::string& name) {
    for (const PackedSprite& s : atlas.sprites)
        if (s.name == name) return &s;
    return nullptr;
}

// The path starts below the root and leaves out its name. Positions are scaled by the ancestors
// alone, so a root at 10 with scale 2 and a child at 5 give 20. Only the x scale is read and
// applied to both axes, and rotation is not counted.
bool FindPrefabWidget(const rapidjson::Value& root, const std::string& path, const char* script, PrefabWidget& out) {
    const rapidjson::Value* o = &root;
    float x = 0, y = 0, scale = 1;
    for (size_t start = 0;;) {
        if (o->HasMember("position")) {
            x += scale * (*o)["position"][0].GetFloat();
            y += scale * (*o)["position"][1].GetFloat();
        }
        if (o->HasMember("scale")) scale *= (*o)["scale"][0].GetFloat();
        // For "a/b" the start goes 0, 2, 4; passing the length 3 means the last name has been
        // entered and its own position and scale added.
        if (start > path.size() || path.empty()) break;  // an empty path: the root's own widget
        const size_t bar = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, bar - start);
        start = bar + 1;
        const rapidjson::Value* next = nullptr;
        if (o->HasMember("children"))
            for (const rapidjson::Value& child : (*o)["children"].GetArray())
                if (name == child["name"].GetString()) next = &child;
        if (next == nullptr) return false;
        o = next;
    }
    out.object = o;
    out.fields = ScreenLevel::FieldsOf(*o, script);
    if (out.fields == nullptr) return false;
    const float w = scale * (*out.fields)["mWidth"].GetFloat(), h = scale * (*out.fields)["mHeight"].GetFloat();
    // The pivot counts 0 to 8 by rows from the top left, 4 being the centre. With y upwards, a 40
    // by 10 widget at (20, 20) spans x 20 to 60 and y 10 to 20 for pivot 0, but x -20 to 20 and y
    // 20 to 30 for pivot 8.
    const int pivot = out.fields->HasMember("mPivot") ? (*out.fields)["mPivot"].GetInt() : 4;
    out.x0 = pivot % 3 == 0 ? x : pivot % 3 == 2 ? x - w : x - w / 2;
    out.y1 = pivot / 3 == 0 ? y : pivot / 3 == 2 ? y + h : y + h / 2;
    out.x1 = out.x0 + w;
    out.y0 = out.y1 - h;
    return true;
}
// Shared edges count as apart.
bool Apart(const PrefabWidget& a, const PrefabWidget& b) {
    return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
}

std::set<std::string> CaptionKeys() {
    std::set<std::string> keys;
    for (const char* file : {"/resources/Default/I18n/labels.txt", "/master/m_dictionary.tsv"}) {
        std::ifstream in(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + file);
        // A line without a tab is taken whole, because substr accepts npos as "to the end". Each
        // line counts, a heading line included.
        for (std::string line; std::getline(in, line);) keys.insert(line.substr(0, line.find('\t')));
    }
    return keys;
}
std::string CaptionKeyOf(const rapidjson::Value& object) {
    const rapidjson::Value* named = ScreenLevel::FieldsOf(object, "Vantor.Common.UI.LabelLocalization");
    return named != nullptr && named->HasMember("key") ? (*named)["key"].GetString() : "";
}

// Inactive sprites are visited too, and paths carry the leading slash of ForEachObject.
void ForEachLevelSprite(const Description& level,
                        const std::function<void(const std::string&, const rapidjson::Value&)>& visit) {
    ForEachComponent(
        level.Root(), [&](const rapidjson::Value& component, const rapidjson::Value&, const std::string& path) {
            if (component.HasMember("script") && std::string(component["script"].GetString()) == "UISprite")
                visit(path, component["fields"]);
        });
}

// The flag is true only for a camera whose "orthographic" field is present and true.
void ForEachCamera(const Description& d, const std::function<void(bool, const rapidjson::Value&)>& each) {
    ForEachComponent(d.Root(), [&](const rapidjson::Value& component, const rapidjson::Value&, const std::string&) {
        if (!component.HasMember("class") || std::string(component["class"].GetString()) != "Camera") return;
        const rapidjson::Value& fields = component["fields"];
        each(fields.HasMember("orthographic") && fields["orthographic"].GetBool(), fields);
    });
}

// An inactive object hides its whole subtree; one without an "active" member counts as active.
void ForEachActiveObject(const rapidjson::Value& o, const std::string& path,
                         const std::function<void(const rapidjson::Value&, const std::string&)>& visit) {
    ForEachObject(o, path, [&](const rapidjson::Value& object, const std::string& at) {
        if (object.HasMember("active") && !object["active"].GetBool()) return false;
        visit(object, at);
        return true;
    });
}

const rapidjson::Value* NamedIn(const rapidjson::Value& list, const char* name) {
    if (!list.IsArray()) return nullptr;
    for (const rapidjson::Value& o : list.GetArray())
        if (o.IsObject() && o.HasMember("name") && std::string(o["name"].GetString()) == name) return &o;
    return nullptr;
}

// A missing step turns the pointer null and it stays null through the remaining names. No names at
// all give the starting object back.
const rapidjson::Value* ChildAt(const rapidjson::Value* o, std::initializer_list<const char*> names) {
    for (const char* name : names)
        o = o != nullptr && o->HasMember("children") ? NamedIn((*o)["children"], name) : nullptr;
    return o;
}

// The search for "UI Root" runs only after a successful read. The pointer it keeps points into the
// level's own document.
bool ScreenLevel::Read(const char* name, std::string& error) {
    return ReadDescriptionFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/levels/" + name + ".json", "levels", level_,
                               error) &&
           (uiRoot_ = NamedIn((*level_.document)["objects"], "UI Root")) != nullptr;
}

// Starts at "UI Root" when no object is given. An empty path does not mean the start itself: it
// looks for a child with an empty name.
const rapidjson::Value* ScreenLevel::At(const std::string& at, const rapidjson::Value* from) const {
    const rapidjson::Value* o = from != nullptr ? from : uiRoot_;
    for (size_t start = 0; o != nullptr && start <= at.size();) {
        const size_t bar = std::min(at.find('/', start), at.size());
        o = o->HasMember("children") ? NamedIn((*o)["children"], at.substr(start, bar - start).c_str()) : nullptr;
        start = bar + 1;
    }
    return o;
}

const rapidjson::Value* ScreenLevel::Top(const char* name) const {
    return NamedIn((*level_.document)["objects"], name);
}

// Checks references held directly in a field or in an array field, not deeper ones. The count
// returned lets a test notice that there was nothing to check.
int ScreenLevel::ExpectReferencesResolve(const rapidjson::Value& object, const std::string& script,
                                         bool outsideRoot) const {
    const rapidjson::Value* fields = FieldsOf(object, script);
    EXPECT_NE(fields, nullptr) << script;
    if (fields == nullptr) return 0;
    int refs = 0;
    auto check = [&](const rapidjson::Value& value, const char* field) {
        const char* member = field;
        if (!value.IsObject() || !value.HasMember("ref")) return;
        ++refs;
        const std::string to = value["ref"].GetString();
        // Such a reference is looked up whole as the name of one top-level object; it is not split
        // at slashes.
        if (outsideRoot && to.rfind("UI Root/", 0) != 0) {
            EXPECT_NE(NamedIn((*level_.document)["objects"], to.c_str()), nullptr)
                << script << "." << member << " -> " << to;
            return;
        }
        EXPECT_EQ(to.rfind("UI Root/", 0), 0u) << to;
        // The prefix "UI Root/" is 8 characters and At already starts there. The size test comes
        // first because substr throws when the text is shorter than 8.
        EXPECT_NE(to.size() > 8 ? At(to.substr(8)) : nullptr, nullptr) << script << "." << field << " -> " << to;
    };
    for (const auto& member : fields->GetObject()) {
        if (member.value.IsArray())
            for (const rapidjson::Value& v : member.value.GetArray()) check(v, member.name.GetString());
        else
            check(member.value, member.name.GetString());
    }
    return refs;
}

// The first button missing or without its controller ends the check for those after it. The target
// is compared as text, not resolved.
void ScreenLevel::ExpectButtonsCall(const std::vector<ButtonAction>& buttons, const std::string& target) const {
    for (const auto& [name, action] : buttons) {
        const rapidjson::Value* b = At(name);
        ASSERT_NE(b, nullptr) << name;
        const rapidjson::Value* fields = FieldsOf(*b, "Vantor.Common.ButtonController");
        ASSERT_NE(fields, nullptr) << name;
        EXPECT_EQ(std::string((*fields)["clickAction"].GetString()), action) << name;
        EXPECT_EQ(std::string((*fields)["target"]["ref"].GetString()), target) << name;
    }
}

}  // namespace SampleDataTest
