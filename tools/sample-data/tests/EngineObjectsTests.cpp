// Engine objects built from descriptions: serialized fields set by name, prefabs whose scripts resolve by class,
// the whole sample as the server and the client read it, the built-in message boxes and the engine sample's arena.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/kinetra/BindingNames.h"
#include "Runtime/Animator/kinetra/ClipConstant.h"
#include "Runtime/Animator/kinetra/ControllerConstant.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Core/Managers/Behaviour.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Objects/ComponentRequirements.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/SceneGraph/GameObject.h"
#include "Runtime/Core/SceneGraph/Transform.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Meshes/MeshFilter.h"
#include "Runtime/Meshes/Renderer.h"
#include "Runtime/Meshes/SkinnedMeshRenderer.h"
#include "Runtime/Meshes/Sprites/Sprite.h"
#include "Runtime/Meshes/Sprites/SpriteRenderer.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Serialization/SerializedFileWriter.h"
#include "Runtime/Shaders/assets/Material.h"
#include "Runtime/Text/TextMesh.h"
#include "platform/audio/SoundBank.h"
#include "platform/ios/DeploymentSettings.h"
#include "platform/ios/Store.h"
#include "platform/managed/Array.h"
#include "platform/managed/Metadata.h"
#include "tools/sample-behaviours/PlayScript.h"
#include "tools/sample-behaviours/SampleScripts.h"
#include "tools/sample-behaviours/TouchScript.h"
#include "tools/sample-data/SampleDataCommon.h"
#include "tools/sample-data/game/DescribedLevels.h"
#include "tools/sample-data/game/FigurePictures.h"
#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/game/GameSample.h"
#include "tools/sample-data/game/ImagePacking.h"
#include "tools/sample-data/game/MissionBanner.h"
#include "tools/sample-data/game/ObjectBuilder.h"
#include "tools/sample-data/game/SampleCharacter.h"
#include "tools/sample-data/game/SampleFigures.h"
#include "tools/sample-data/game/SoundBanks.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/tests/SampleDataTestSupport.h"
#include "ui-toolkit/core/panels/shaders/LiroShaders.h"

namespace {

using namespace SampleData;
using namespace SampleDataTest;

// Levels are built in a live world: a changed mesh tells its users and a behaviour queues its start,
// neither logging an error for a missing message dispatch or delayed-call manager.
TEST_F(EngineObjectsTest, ChangedMeshesAndQueuedCallsLogNoError) {
    ASSERT_NE(GetDelayedCallManagerPtr(), nullptr);
    const uint64_t errors = GetLogMessageCount(LogType::Error);
    Morva::Mesh* mesh = CreateObject<Morva::Mesh>();
    mesh->SetChannelsDirty(kVertexChannelMaskPosition, true);
    CallDelayed([](Morva::Object*, void*) {}, 0, nullptr, nullptr, kRunDynamicFrameRate, 1.0f, 0.0f);
    EXPECT_EQ(GetLogMessageCount(LogType::Error), errors);
    DestroySingleObject(mesh);
}

TEST_F(EngineObjectsTest, FieldsAreSetByTheirSerializedNamesAndRefusedWhenUnknown) {
    Morva::GameObject* go = Morva::CreateGameObjectWithTransform("Text");
    std::string error;
    auto* text = static_cast<TextMesh*>(AddComponentByName(*go, "TextMesh", &error));
    ASSERT_NE(text, nullptr) << error;
    auto noReferences = [](void*, const rapidjson::Value&, std::string& why) -> Morva::Object* {
        why = "no references here";
        return nullptr;
    };
    Description good =
        JsonDescription("good", R"({"m_Text": "Intro", "m_CharacterSize": 0.25, "m_Color": {"rgba": 4278222847}})");
    ASSERT_TRUE(SetSerializedFields(*text, *good.document, noReferences, nullptr, error)) << error;
    EXPECT_EQ(text->GetText(), "Intro");
    EXPECT_FLOAT_EQ(text->GetCharacterSize(), 0.25f);
    struct Case {
        const char* fields;
        const char* message;
    };
    const Case cases[] = {
        {R"({"m_Txt": "x"})", "no such field"},
        {R"({"m_Text": 3})", "a text"},
        {R"({"m_FontSize": "big"})", "a whole number"},
        {R"({"m_Color": [1, 2]})", "an array of the record's members"},
        {R"({"m_Color": {"rgba": 1.5}})", "a whole number"},
        {R"({"m_Font": {"ref": "Nowhere"}})", "no references here"},
    };
    for (const Case& c : cases) {
        Description bad = JsonDescription("bad", c.fields);
        EXPECT_FALSE(SetSerializedFields(*text, *bad.document, noReferences, nullptr, error)) << c.fields;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refused set leaves the fields as they were.
        EXPECT_EQ(text->GetText(), "Intro");
    }
    DestroyGameObjectHierarchy(*go);
}

// A prefab names its script by class; written to a file and loaded back, the script resolves by that name
// and the behaviour keeps its described field.
TEST_F(EngineObjectsTest, APrefabsScriptResolvesByClassNameWhenLoaded) {
    DescriptionSet set;
    Description prefab =
        JsonDescription("Spinning", R"({"components": [{"script": "Sample.Spinner", "fields": {"speed": 12.5}}],
                       "children": [{"name": "Child", "position": [1, 2, 3]}]})");
    const std::string folder = TempFolder("prefab");
    SetBaseFolder(folder);
    CreatePathNamePersistentManager(2);
    int32_t rootPathID = 0, behaviourPathID = 0, scriptPathID = 0;
    {
        AssetTable assets;
        ObjectBuilder builder(set, assets);
        std::string error;
        Morva::GameObject* root = builder.BuildRoot(prefab, *prefab.document, error);
        ASSERT_NE(root, nullptr) << error;
        ASSERT_TRUE(builder.Finish(error)) << error;
        SerializedFileWriter writer;
        builder.AddTo(writer);
        rootPathID = writer.PathIDOf(root->GetInstanceID());
        auto* behaviour = root->QueryComponent<Morva::MonoBehaviour>();
        behaviourPathID = writer.PathIDOf(behaviour->GetInstanceID());
        scriptPathID = writer.PathIDOf(behaviour->GetScript().GetInstanceID());
        ASSERT_NE(scriptPathID, 0);
        ASSERT_TRUE(writer.WriteToFile(folder + "/prefab.assets", SerializedFileWriteOptions()));
    }
    // As a whole file loads: the script asset is there when its behaviour binds it.
    auto* script = dynamic_object_cast<MonoScript>(
        ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("prefab.assets", scriptPathID)));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptClassName(), "Spinner");
    EXPECT_EQ(script->GetNamespace(), "Sample");
    auto* loaded = dynamic_object_cast<Morva::MonoBehaviour>(
        ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("prefab.assets", behaviourPathID)));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetClass(), managed::ClassOf<Sample::Spinner>());
    auto* spinner = static_cast<Sample::Spinner*>(loaded->GetInstance());
    ASSERT_NE(spinner, nullptr);
    EXPECT_FLOAT_EQ(spinner->speed, 12.5f);
    Morva::Object* root =
        ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("prefab.assets", rootPathID));
    ASSERT_NE(root, nullptr);
    DestroyGameObjectHierarchy(*static_cast<Morva::GameObject*>(root));
    DestroyPersistentManager();
    std::filesystem::remove_all(folder);
}

// A reference inside a prefab points into each instance's own copy: two cells of one grid keep their own
// parts, not the stand-alone prefab's nor each other's.
TEST_F(EngineObjectsTest, APrefabsReferencesPointIntoEachInstance) {
    DescriptionSet set;
    set.prefabs.push_back(JsonDescription("Cell", R"({"name": "Cell",
        "components": [{"class": "SkinnedMeshRenderer", "fields": {"m_RootBone": {"ref": "Cell/Bone",
                                                                                   "component": "Transform"}}}],
        "children": [{"name": "Bone"}]})"));
    Description grid = JsonDescription("Grid", R"({"name": "Grid",
        "children": [{"prefab": "Cell", "name": "Day1"}, {"prefab": "Cell", "name": "Day2"}]})");
    AssetTable assets;
    ObjectBuilder builder(set, assets);
    std::string error;
    Morva::GameObject* cell = builder.BuildRoot(set.prefabs[0], *set.prefabs[0].document, error);
    ASSERT_NE(cell, nullptr) << error;
    Morva::GameObject* root = builder.BuildRoot(grid, *grid.document, error);
    ASSERT_NE(root, nullptr) << error;
    ASSERT_TRUE(builder.Finish(error)) << error;
    std::vector<Morva::GameObject*> owners{cell};
    for (int i = 0; i < root->GetTransform()->GetChildCount(); ++i)
        owners.push_back(root->GetTransform()->GetChild(i)->GetGameObjectPtr());
    ASSERT_EQ(owners.size(), 3u);
    for (Morva::GameObject* owner : owners) {
        auto* renderer = owner->QueryComponent<Morva::SkinnedMeshRenderer>();
        ASSERT_NE(renderer, nullptr) << owner->GetName();
        EXPECT_EQ(static_cast<Morva::Transform*>(renderer->GetRootBoneReference()), owner->GetTransform()->GetChild(0))
            << owner->GetName();
    }
}

TEST_F(EngineObjectsTest, PrefabsThatContainThemselvesAndUnknownScriptsAreRefused) {
    DescriptionSet set;
    set.prefabs.push_back(JsonDescription("Loop", R"({"children": [{"prefab": "Loop"}]})"));
    Description unknown = JsonDescription("Unknown", R"({"components": [{"script": "Vantor.NoSuchScreen"}]})");
    AssetTable assets;
    ObjectBuilder builder(set, assets);
    std::string error;
    EXPECT_EQ(builder.BuildRoot(set.prefabs[0], *set.prefabs[0].document, error), nullptr);
    EXPECT_NE(error.find("nest deeper"), std::string::npos) << error;
    EXPECT_EQ(builder.BuildRoot(unknown, *unknown.document, error), nullptr);
    EXPECT_NE(error.find("no script class Vantor.NoSuchScreen"), std::string::npos) << error;
}

// The whole sample, as the server and the client find it: the master database deciphers with the
// deployment's key and lists the bundles the server folder holds, each of which deciphers to a bundle
// stream of the listed size.
TEST_F(EngineObjectsTest, TheSampleIsWhatTheServerAndTheClientRead) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;

    std::string text;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/deployment.json", text));
    ios::DeploymentSettings deployment;
    ASSERT_TRUE(ios::ParseDeploymentSettings(text, deployment, &error)) << error;
    const std::string masterKey = deployment.GetString("masterDatabaseKey");
    const std::string assetKey = deployment.GetString("assetBundleKey");
    EXPECT_EQ(deployment.GetInteger("chatPort"), 6667);
    // The CA the bundle names is the one the server's certificate comes from.
    std::string bundleCa, serverCa;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/" + deployment.GetString("caFile"), bundleCa));
    ASSERT_TRUE(
        ReadWholeFile(std::filesystem::path(options.server).parent_path().string() + "/certs/ca.pem", serverCa));
    EXPECT_EQ(bundleCa, serverCa);
    EXPECT_NE(bundleCa.find("BEGIN CERTIFICATE"), std::string::npos);
    // The title signs in with the public half of the account key the server's certificates folder holds.
    std::string accountKey;
    ASSERT_TRUE(ReadWholeFile(
        std::filesystem::path(options.server).parent_path().string() + "/certs/account-public.xml", accountKey));
    ASSERT_NE(accountKey.find("<RSAKeyValue>"), std::string::npos);
    int keyCopies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(options.bundle + "/Data")) {
        std::string bytes;
        if (entry.is_regular_file() && ReadWholeFile(entry.path().string(), bytes) &&
            bytes.find(accountKey) != std::string::npos)
            ++keyCopies;
    }
    EXPECT_EQ(keyCopies, 1);

    // The UI toolkit's shader set is stored with the built-in shaders, every variant under its name.
    std::string builtins;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/morva default resources", builtins));
    // The store's catalogue is one the store reads.
    std::vector<ios::StoreProduct> catalogue;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/store/products", text));
    EXPECT_TRUE(ios::ParseStoreCatalogue(text, catalogue, &error)) << error;
    for (const LiroShaderText& shader : MakeLiroShaderTexts())
        EXPECT_NE(builtins.find("Shader \"" + shader.name + "\""), std::string::npos) << shader.name;
    // So are the quest maps' shaders the map builder finds by name.
    for (const char* name : {"VANTOR/Map/MAP Vertex Colored", "VANTOR/Map/Mobile MAP Vertex Colored",
                             "VANTOR/Map/Mobile MAP Vertex Colored Transparent", "VANTOR/Map/Boxes"})
        EXPECT_NE(builtins.find(std::string("Shader \"") + name + "\""), std::string::npos) << name;
    // And the menus' shadowed character shader with the three values they set.
    const size_t character = builtins.find("Shader \"VANTOR/Characters/Character One Light Shadow\"");
    ASSERT_NE(character, std::string::npos);
    for (const char* property : {"_ShadowColor", "_ShadowOffsetX", "_ShadowOffsetY"})
        EXPECT_NE(builtins.find(property, character), std::string::npos) << property;
    // Its shadow shows: after the opaque scene, a first pass laying the model on its ground in the shadow colour,
    // leant by the offsets and blended once a pixel over what lies there, writing no depth; then the body's pass
    // (the pixel test of the home page's stage sees where it falls).
    {
        const size_t end = builtins.find("Shader \"", character + 1);
        const std::string text =
            builtins.substr(character, end == std::string::npos ? std::string::npos : end - character);
        const size_t shadowPass = text.find("Pass {"), bodyPass = text.find("Pass {", shadowPass + 1);
        ASSERT_NE(bodyPass, std::string::npos);
        const std::string shadow = text.substr(shadowPass, bodyPass - shadowPass);
        for (const char* part : {"ZWrite Off", "Blend SrcAlpha OneMinusSrcAlpha", "Comp NotEqual Pass Replace",
                                 "vec2(_ShadowOffsetX, -_ShadowOffsetY)", "_ShadowColor.a"})
            EXPECT_NE(shadow.find(part), std::string::npos) << part;
        EXPECT_NE(text.find("combine texture * constant", bodyPass), std::string::npos);
        EXPECT_LT(text.find("\"Queue\" = \"Geometry+10\""), shadowPass);
    }
    // And the battle characters' toon shader, the one their EX cut-in swaps in and the quest result's staging one,
    // with the face atlas and the colours the flashes set.
    for (const char* name :
         {"VANTOR/Characters/Character One Light One Material", "VANTOR/Characters/Character One Light Movie",
          "VANTOR/Characters/Character One Light One Material No Shadow"}) {
        const size_t toon = builtins.find(std::string("Shader \"") + name + "\"");
        ASSERT_NE(toon, std::string::npos) << name;
        for (const char* property : {"_MainTex2", "_OutlineColor", "_Emission"})
            EXPECT_NE(builtins.find(property, toon), std::string::npos) << name << " " << property;
    }

    std::string master;
    ASSERT_TRUE(ReadWholeFile(options.server + "/master/master.db", master));
    std::vector<uint8_t> enciphered(master.begin(), master.end()), plain;
    ASSERT_TRUE(ReadWholeFile(options.server + "/master/version.json", text));
    EXPECT_NE(text.find("\"hash\":\"" + Md5Hex(enciphered) + "\""), std::string::npos) << text;
    ASSERT_TRUE(DecipherBlocks256(enciphered, masterKey, plain));
    sqlite3* db = OpenInMemory(plain);
    ASSERT_NE(db, nullptr);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT asset_bundle_name, version, ios_file_size, ios_encrypted_file_size "
                                 "FROM m_asset_bundle",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    int bundles = 0;
    int plainBundles = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        ++bundles;
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string file;
        ASSERT_TRUE(ReadWholeFile(
            options.server + "/asset_bundle/ios/" + std::to_string(sqlite3_column_int(statement, 1)) + "/" + name,
            file))
            << name;
        EXPECT_EQ(int64_t(file.size()), sqlite3_column_int64(statement, 3)) << name;
        std::vector<uint8_t> stream(file.begin(), file.end());
        // "<name>.byte" is enciphered; any other bundle is served as written.
        const bool enciphered = name.size() > 5 && name.compare(name.size() - 5, 5, ".byte") == 0;
        plainBundles += enciphered ? 0 : 1;
        if (enciphered) {
            ASSERT_TRUE(DecipherBlocks256(std::vector<uint8_t>(file.begin(), file.end()), assetKey, stream)) << name;
        }
        stream.resize(size_t(sqlite3_column_int64(statement, 2)));
        EXPECT_EQ(std::string(stream.begin(), stream.begin() + 8), "MorvaWeb") << name;
    }
    sqlite3_finalize(statement);
    EXPECT_GE(bundles, 2);
    EXPECT_EQ(plainBundles, 1) << "one plain bundle for the engine's cache";
    // Raw images: a ".pb" deciphers to a PNG of its served size's plain part, a ".png" is a PNG as served.
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT path, version, encrypted_file_size FROM m_raw_image", -1, &statement, nullptr),
        SQLITE_OK);
    int pb = 0, png = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string path = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        std::string file;
        ASSERT_TRUE(ReadWholeFile(
            options.server + "/raw_image/" + std::to_string(sqlite3_column_int(statement, 1)) + "/" + path, file))
            << path;
        EXPECT_EQ(int64_t(file.size()), sqlite3_column_int64(statement, 2)) << path;
        std::vector<uint8_t> image(file.begin(), file.end());
        if (path.size() > 3 && path.compare(path.size() - 3, 3, ".pb") == 0) {
            ++pb;
            ASSERT_TRUE(DecipherBlocks256(std::vector<uint8_t>(file.begin(), file.end()), assetKey, image)) << path;
        } else {
            ++png;
        }
        ASSERT_GE(image.size(), 8u) << path;
        EXPECT_EQ(std::string(image.begin() + 1, image.begin() + 4), "PNG") << path;
    }
    sqlite3_finalize(statement);
    EXPECT_GE(pb, 1);
    EXPECT_EQ(png, 1);
    // Every enemy a quest stage spawns has its thumbnail, by its lower-case model id.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT resource_3d_id FROM m_enemy WHERE 'QuestEnemyThumbnail/' || "
                                 "lower(resource_3d_id) || '.pb' NOT IN (SELECT path FROM m_raw_image)",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW)
        ADD_FAILURE() << "no thumbnail for " << reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    // The home page's images: the beginner banner is the raw image row its constant names (a fixed id, so
    // pictures added later cannot move it), the eight captions in both languages and the event's banner.
    auto rows = [&](const std::string& sql) {
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sql;
        int count = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) ++count;
        sqlite3_finalize(statement);
        return count;
    };
    EXPECT_EQ(rows("SELECT 1 FROM m_raw_image r JOIN m_constant c ON c.id = 'loginbonus.beginner_banner_id' AND "
                   "CAST(c.value AS INTEGER) = r.id WHERE r.path = 'LoginBonus/bn_beginner_login_bonus.pb'"),
              1);
    EXPECT_EQ(rows("SELECT 1 FROM m_raw_image GROUP BY id HAVING count(*) > 1"), 0) << "raw image ids are unique";
    // Each character is known by its own face, the gacha's pool among them: no two share a look, and each has its
    // thumbnail and its gacha picture.
    EXPECT_EQ(rows("SELECT 1 FROM m_character GROUP BY resource_2d_id HAVING count(*) > 1"), 0);
    EXPECT_EQ(rows("SELECT 1 FROM m_character GROUP BY resource_3d_id HAVING count(*) > 1"), 0);
    // The book shows each character under its own number: two with one number read as one entry twice.
    EXPECT_EQ(rows("SELECT 1 FROM m_character WHERE book_order IS NOT NULL GROUP BY book_order HAVING count(*) > 1"), 0)
        << "book numbers are unique across the book";
    EXPECT_EQ(rows("SELECT 1 FROM m_character WHERE 'Characters/' || resource_2d_id || '/thumb.pb' NOT IN "
                   "(SELECT path FROM m_raw_image) OR 'Characters/' || resource_2d_id || '/stand_gacha.pb' NOT IN "
                   "(SELECT path FROM m_raw_image)"),
              0);
    // Every item a player can hold has its thumbnail (the orb popup, the item box and the rewards draw it).
    EXPECT_EQ(rows("SELECT 1 FROM m_item WHERE 'Items/' || resource_2d_id || '/thumb.pb' NOT IN "
                   "(SELECT path FROM m_raw_image)"),
              0);
    // Every currency picture the master constants name has its thumbnail (the present box and rewards draw it).
    EXPECT_EQ(rows("SELECT 1 FROM m_constant WHERE id LIKE 'default_resource2did_%' AND "
                   "'Items/' || value || '/thumb.pb' NOT IN (SELECT path FROM m_raw_image)"),
              0);
    EXPECT_EQ(rows("SELECT 1 FROM m_constant WHERE id LIKE 'default_resource2did_%'"), 5);
    // The quest preparation's three over-limit checks read a missing limit as 0 and would warn on every go.
    EXPECT_EQ(rows("SELECT 1 FROM m_constant WHERE id IN ('player.coin_max', 'player.friend_point_max', "
                   "'player.soul_piece_max') AND CAST(value AS INTEGER) > 0"),
              3);
    for (const char* caption : {"gacha", "quest", "battle", "friend", "team", "item", "mission", "other"})
        for (const char* language : {"ja", "en"})
            EXPECT_EQ(rows(std::string("SELECT 1 FROM m_raw_image WHERE path = 'Localize/") + language + "/text_" +
                           caption + ".pb'"),
                      1)
                << language << " " << caption;
    EXPECT_EQ(rows("SELECT 1 FROM m_raw_image WHERE path = 'EventQuest/bn_event_guerrilla_10101_home.pb'"), 1);
    // The quest battle's drops and balls the effect manager loads are downloaded with the title's data: the bound
    // coin and carriers, every soul piece the soul-piece helper names (004 to 021), the bomb and heal balls.
    {
        std::vector<std::string> drops{"QuestBattle/Items/ITM_BOUND_COIN", "QuestBattle/Items/ITM_BOUND_COMMON",
                                       "QuestBattle/Items/ITM_BOUND_PACKAGE",
                                       "Effects/Game/Common/Battle/FX_PBL/FX_PBL_001_pfb",
                                       "Effects/Game/Common/Battle/FX_PBL/FX_HLG_001_pfb"};
        for (int n = 4; n <= 21; ++n)
            drops.push_back(std::string("Effects/Game/Common/Battle/FX_ITM/FX_ITM_0") + (n < 10 ? "0" : "") +
                            std::to_string(n));
        for (const std::string& drop : drops)
            EXPECT_EQ(rows("SELECT 1 FROM m_asset_map a JOIN m_asset_bundle b ON b.asset_bundle_name = "
                           "a.asset_bundle_name AND b.tag = 'TOP_DL' WHERE a.asset_name = 'Prefabs/" +
                           drop + "'"),
                      1)
                << drop;
        // Each character's EX cut-in, by the name its skill asks for: the row's cut-in id, else its EX model's id,
        // else its model's (without "_mdl").
        EXPECT_EQ(rows("SELECT 1 FROM (SELECT replace(coalesce(nullif(ex_cutin_resource_3d_id, ''), "
                       "nullif(ex_atk_resource_3d_id, ''), resource_3d_id), '_mdl', '') AS n FROM m_character) WHERE "
                       "'Prefabs/Skillcuts/SKL_' || n || '/SKL_' || n NOT IN (SELECT a.asset_name FROM m_asset_map a "
                       "JOIN m_asset_bundle b ON b.asset_bundle_name = a.asset_bundle_name AND b.tag = 'TOP_DL')"),
                  0);
    }
    // The character detail's pictures: every character's standing picture, the doors (and their pulsing
    // overlay) of each rarity word, the captions in both languages.
    EXPECT_EQ(rows("SELECT id FROM m_character WHERE 'Characters/' || resource_2d_id || '/stand.pb' NOT IN "
                   "(SELECT path FROM m_raw_image)"),
              0);
    for (const char* word : {"normal", "copper", "silver", "gold"})
        for (const char* form : {"", "2"})
            EXPECT_EQ(rows(std::string("SELECT 1 FROM m_raw_image WHERE path = 'CharacterDetail/detail_") + word +
                           form + ".pb'"),
                      1)
                << word << form;
    for (const char* caption : {"text_soulup", "text_charaup", "text_charalink", "text_gacha_2"})
        for (const char* language : {"ja", "en"})
            EXPECT_EQ(rows(std::string("SELECT 1 FROM m_raw_image WHERE path = 'Localize/") + language + "/" + caption +
                           ".pb'"),
                      1)
                << language << " " << caption;
    // The menus' models (home, shop banners, character detail) each read their character's settings text.
    EXPECT_EQ(rows("SELECT c.id FROM m_character c WHERE NOT EXISTS (SELECT 1 FROM m_asset_map m WHERE "
                   "m.asset_name = 'Texts/_Settings/' || c.resource_3d_id)"),
              0);
    // Rarity 4 has four link slots, one open at first; a character breaks its limit four times at most.
    EXPECT_EQ(rows("SELECT 1 FROM m_character_link_slot WHERE rarity = 4 AND slot_quantity = 4 AND "
                   "init_unlock_slot_quantity = 1"),
              1);
    EXPECT_EQ(rows("SELECT 1 FROM m_constant WHERE id = 'character.limit_break.max' AND value = '4'"), 1);
    // The player status counts the rare medals by the item its constant names.
    EXPECT_EQ(rows("SELECT 1 FROM m_item i JOIN m_constant c ON c.id = 'item.id.raremedal' AND "
                   "CAST(c.value AS INTEGER) = i.id"),
              1);
    // The sample player's main team (characters 101-103): the home page waits for each member's settings text,
    // downloaded with the title's data (they name the first party member's model, checked below).
    EXPECT_EQ(rows("SELECT 1 FROM m_character c JOIN m_asset_map m ON m.asset_name = 'Texts/_Settings/' || "
                   "c.resource_3d_id JOIN m_asset_bundle b ON b.asset_bundle_name = m.asset_bundle_name AND "
                   "b.tag = 'TOP_DL' WHERE c.id IN (101, 102, 103)"),
              3);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM m_constant WHERE id='db.common_cache_number'", -1, &statement,
                                 nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ROW);
    sqlite3_finalize(statement);
    // The sample character's model is downloaded with the title's data, under the path its motion setting names.
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT m.asset_bundle_name, b.tag FROM m_asset_map m JOIN m_asset_bundle b ON "
                                 "b.asset_bundle_name = m.asset_bundle_name WHERE m.asset_name LIKE "
                                 "'%Prefabs/Chara/ch10001_base_00_mdl'",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "sample_chara.byte");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "TOP_DL");
    EXPECT_NE(sqlite3_step(statement), SQLITE_ROW) << "one row";
    sqlite3_finalize(statement);
    // The controller and every state clip its motion setting names ("State,clip,layer" lines) are in the model's
    // bundle, under the folder of the setting's controller path.
    {
        std::string setting;
        ASSERT_TRUE(
            ReadWholeFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/texts/_Settings/ch10001_base_00.txt", setting));
        std::vector<std::string> names{"Prefabs/Chara/ch10001_base_00_ctrl"};
        std::istringstream lines(setting);
        for (std::string line; std::getline(lines, line);) {
            if (std::count(line.begin(), line.end(), ',') != 2) continue;
            const std::string clip = line.substr(line.find(',') + 1, line.rfind(',') - line.find(',') - 1);
            names.push_back("Prefabs/Chara/" + clip);
        }
        ASSERT_EQ(names.size(), 13u) << "the controller and twelve clips";
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT asset_bundle_name FROM m_asset_map WHERE asset_name = ?", -1,
                                     &statement, nullptr),
                  SQLITE_OK);
        for (const std::string& name : names) {
            sqlite3_reset(statement);
            sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << name;
            EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "sample_chara.byte") << name;
        }
        sqlite3_finalize(statement);
    }
    // The character detail loads the effects of each character's attack states before it shows the model: every
    // one its settings text names is in a bundle, under its path without "Default/".
    {
        std::vector<std::string> models;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT DISTINCT resource_3d_id FROM m_character", -1, &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            models.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        ASSERT_FALSE(models.empty());
        int effects = 0;
        for (const std::string& model : models) {
            std::string setting;
            ASSERT_TRUE(
                ReadWholeFile(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/texts/_Settings/" + model + ".txt", setting))
                << model;
            std::istringstream lines(setting);
            std::string state;
            for (std::string line; std::getline(lines, line);) {
                if (std::count(line.begin(), line.end(), ',') == 2) state = line.substr(0, line.find(','));
                if (state.rfind("Attack", 0) != 0 || line.rfind("OnEffect,", 0) != 0) continue;
                const size_t from = line.find(',', std::string("OnEffect,").size()) + 1;
                std::string path = line.substr(from, line.find(',', from) - from);
                if (path.rfind("Default/", 0) == 0) path = path.substr(std::string("Default/").size());
                EXPECT_EQ(rows("SELECT 1 FROM m_asset_map WHERE asset_name = '" + path + "'"), 1)
                    << model << " " << path;
                ++effects;
            }
        }
        EXPECT_GE(effects, static_cast<int>(models.size()));
    }
    // The quest blocks' maps, decorations and boxes are downloaded with the title's data under the paths their
    // rows give: a map by its prefab path (the table's "Default/Prefabs/" dropped) with its day and night
    // lightmaps beside it ("pfb" as "D" and "N"), a box below Models/Map_Objects/.
    {
        const std::string downloaded =
            " IN (SELECT a.asset_name FROM m_asset_map a JOIN m_asset_bundle b ON "
            "b.asset_bundle_name = a.asset_bundle_name AND b.tag = 'TOP_DL')";
        const std::string mapPath = "replace(m.path, 'Default/Prefabs/', '')";
        EXPECT_GE(rows("SELECT 1 FROM m_map_model"), 2);
        EXPECT_EQ(rows("SELECT 1 FROM m_map_model m WHERE 'Prefabs/' || " + mapPath + " NOT" + downloaded), 0);
        for (const char* time : {"D", "N"})
            EXPECT_EQ(rows("SELECT 1 FROM m_map_model m WHERE 'Textures/' || replace(" + mapPath + ", 'pfb', '" + time +
                           "') NOT" + downloaded),
                      0)
                << time;
        EXPECT_EQ(rows("SELECT 1 FROM m_map_decoration_model m WHERE 'Prefabs/' || " + mapPath + " NOT" + downloaded),
                  0);
        EXPECT_EQ(
            rows("SELECT 1 FROM m_quest_box_model m WHERE 'Prefabs/Models/Map_Objects/' || m.path NOT" + downloaded),
            0);
        // Every block names a map there is, and every block of a stage is a block there is.
        EXPECT_EQ(rows("SELECT 1 FROM m_quest_block q WHERE q.model_id NOT IN (SELECT id FROM m_map_model)"), 0);
        for (int i = 1; i <= 5; ++i) {
            const std::string column = "m_quest_block_id" + std::to_string(i);
            EXPECT_EQ(rows("SELECT 1 FROM m_quest_stage s WHERE s." + column + " > 0 AND s." + column +
                           " NOT IN (SELECT id FROM m_quest_block)"),
                      0)
                << column;
        }
        // A boss stands only in its stage's last block: a block whose boss is dead never counts its enemies as all
        // killed, so a boss block with another after it could never be left.
        for (int i = 1; i < 5; ++i) {
            const std::string block = "m_quest_block_id" + std::to_string(i);
            EXPECT_EQ(rows("SELECT 1 FROM m_quest_stage s JOIN m_quest_block q ON q.id = s." + block +
                           " WHERE ifnull(q.boss_location1, '') != '' AND s.m_quest_block_id" + std::to_string(i + 1) +
                           " > 0"),
                      0)
                << block;
        }
        // Each enemy and boss model: its motion setting, and the model, controller and state clips it names.
        std::vector<std::string> models;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT resource_3d_id FROM m_enemy UNION SELECT resource_3d_id FROM m_boss",
                                     -1, &statement, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(statement) == SQLITE_ROW)
            models.push_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        ASSERT_GE(models.size(), 4u);
        for (const std::string& model : models) {
            std::string setting;
            ASSERT_TRUE(ReadWholeFile(
                std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/texts/_Settings/" + model + "_mdl.txt", setting))
                << model;
            std::vector<std::string> names{"Texts/_Settings/" + model + "_mdl"};
            std::istringstream lines(setting);
            std::string line;
            std::getline(lines, line);
            names.push_back("Prefabs/" + line.substr(std::string("Default/Prefabs/").size()));
            std::getline(lines, line);
            const std::string controller = line.substr(std::string("Default/Prefabs/").size());
            names.push_back("Prefabs/" + controller);
            const std::string folder = "Prefabs/" + controller.substr(0, controller.rfind('/') + 1);
            std::getline(lines, line);
            std::set<std::string> states;
            for (int state = std::atoi(line.c_str()); state > 0 && std::getline(lines, line); --state) {
                const size_t a = line.find(','), b = line.find(',', a + 1);
                states.insert(line.substr(0, a));
                names.push_back(folder + line.substr(a + 1, b - a - 1));
                for (int events = std::atoi(line.c_str() + b + 1); events > 0 && std::getline(lines, line); --events) {
                }
            }
            // Every state the enemy's modes play; a boss also its EX's "Skill".
            std::vector<std::string> played{"Idle",     "Run",          "SideWalk",     "Attack1",      "Attack2",
                                            "Attack3",  "Attack1Ready", "Attack2Ready", "Attack3Ready", "Guard",
                                            "BackStep", "Damage",       "Damage2",      "StandUp",      "Dead"};
            if (model.rfind("BS_", 0) == 0) played.push_back("Skill");
            for (const std::string& state : played) EXPECT_EQ(states.count(state), 1u) << model << ": " << state;
            for (const std::string& name : names)
                EXPECT_EQ(rows("SELECT 1 FROM m_asset_map m WHERE m.asset_name = '" + name + "' AND m.asset_name" +
                               downloaded),
                          1)
                    << model << ": " << name;
        }
        // An enemy with a texture variation finds its body texture where the resource loader asks for it.
        EXPECT_GE(rows("SELECT 1 FROM m_enemy WHERE variation <> ''"), 1);
        EXPECT_EQ(rows("SELECT 1 FROM m_enemy e WHERE e.variation <> '' AND 'Textures/Models/Character/Enemy/' || "
                       "e.resource_3d_id || '/' || e.resource_3d_id || '_' || e.variation || '_body_o' NOT" +
                       downloaded),
                  0);
    }
    // Exactly one localized asset: the downloaded notice text.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT asset_name FROM m_asset_map WHERE i18n = 1", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "Texts/SampleNotice");
    EXPECT_NE(sqlite3_step(statement), SQLITE_ROW) << "one row";
    sqlite3_finalize(statement);
    // The league notifications' four rows, and the built-in dictionary's keys in the master dictionary.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM m_constant WHERE id LIKE 'team_battle.league_%_notify_%'",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 4);
    sqlite3_finalize(statement);
    ASSERT_EQ(
        sqlite3_prepare_v2(db,
                           "SELECT dictkey, content_ja, content_en, builtin_tsv FROM m_dictionary WHERE dictkey IN "
                           "('ui_yes', 'error_force_move_title') ORDER BY dictkey",
                           -1, &statement, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "error_force_move_title");
    EXPECT_NE(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2))).find(".\nReturning"),
              std::string::npos);  // the escaped line break is a line break in the master text
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "はい");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)), "Yes");
    EXPECT_EQ(sqlite3_column_int(statement, 3), 1);
    sqlite3_finalize(statement);
    // Every published sound bank row names a file of the asset host of its size, with its events beside it.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT id, file_path, version, file_size, flag FROM m_sound_bank ORDER BY id", -1,
                                 &statement, nullptr),
              SQLITE_OK);
    std::vector<std::string> published;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const std::string filePath = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        const int version = sqlite3_column_int(statement, 2);
        published.push_back(filePath + " v" + std::to_string(version) + " flag " +
                            std::to_string(sqlite3_column_int(statement, 4)));
        std::string file;
        ASSERT_TRUE(ReadWholeFile(options.server + "/Audio/iOS/v" + std::to_string(version) + "/" + filePath, file));
        EXPECT_EQ(int64_t(file.size()), sqlite3_column_int64(statement, 3)) << filePath;
        soundengine::SoundBankData publishedBank;
        ASSERT_EQ(soundengine::ReadSoundBank(reinterpret_cast<const uint8_t*>(file.data()), file.size(), &publishedBank,
                                             &error),
                  soundengine::BankReadStatus::Ok);
        sqlite3_stmt* events = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT event_name, event_id FROM m_sound_bank_event WHERE bank_id = ?", -1,
                                     &events, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int(events, 1, sqlite3_column_int(statement, 0));
        size_t eventCount = 0;
        while (sqlite3_step(events) == SQLITE_ROW) {
            const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(events, 0));
            EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(events, 1)),
                      std::to_string(soundengine::NameId(name)));
            ++eventCount;
        }
        sqlite3_finalize(events);
        EXPECT_EQ(eventCount, publishedBank.events.size()) << filePath;
    }
    sqlite3_finalize(statement);
    // The growth screens' sounds (limit break, growth board and its popups) are events of a published bank.
    for (const char* name :
         {"Play_SE_UI_GOUSEI_01", "Play_SE_UI_GOUSEI_CHARA_SHINE", "Play_SE_UI_GOUSEI_SOUL",
          "Play_SE_UI_GOUSEI_SOUL_ABSORB", "Play_SE_UI_GOUSEI_GAGE_FLASH", "Play_SE_UI_BEYOND_LIMIT",
          "Play_SE_UI_STAGE_PATH", "Play_SE_UI_POPUP_SLIDEIN", "Play_SE_UI_ICON_SHINE", "Play_SE_UI_ICON_FLASH",
          "Play_SE_UI_PLUS_MINUS", "Play_SE_UI_RESULT_RANKUP_LOGO", "Play_SE_UI_RESULT_EXP", "Stop_SE_UI_RESULT_EXP"}) {
        sqlite3_stmt* event = nullptr;
        ASSERT_EQ(
            sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM m_sound_bank_event WHERE event_name = ?", -1, &event, nullptr),
            SQLITE_OK);
        sqlite3_bind_text(event, 1, name, -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(event), SQLITE_ROW);
        EXPECT_GE(sqlite3_column_int(event, 0), 1) << name;
        sqlite3_finalize(event);
    }
    // The title's banks are tutorial banks, which the download of either start-up tag fetches: a new device has
    // them in its bank folder only that way.
    EXPECT_EQ(published,
              (std::vector<std::string>{
                  "SE_ACT.bnk v1 flag 0",      "SE_GACHA.bnk v1 flag 0",     "SE_THEATER.bnk v1 flag 0",
                  "SE_TITLE.bnk v1 flag 1",    "SE_UI.bnk v1 flag 0",        "SYSTEM.bnk v1 flag 0",
                  "VOX_CHARA.bnk v1 flag 0",   "_ZK_COMMON.bnk v1 flag 0",   "bgm01_quest.bnk v1 flag 0",
                  "bgm02_boss.bnk v1 flag 0",  "bgm03_gacha.bnk v1 flag 0",  "bgm04_title.bnk v1 flag 1",
                  "bgm05_clear.bnk v1 flag 0", "bgm06_result.bnk v1 flag 0", "bgm07_battle.bnk v1 flag 0",
                  "bgm08_lose.bnk v1 flag 0",  "bgm09_home.bnk v1 flag 1",   "bgm15_lose_result.bnk v1 flag 0",
                  "bgm_theater.bnk v1 flag 0", "SE_UI.bnk v2 flag 0"}));
    sqlite3_close(db);

    // The text resources travel in mainData with the resource table's entries.
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    for (const char* needle :
         {"default/i18n/common", "buildinjectproperty", "ui_ok\tOK\tOK", "\"build_env\":\"sample\""})
        EXPECT_NE(mainData.find(needle), std::string::npos) << needle;

    // The sound banks ship in the streaming assets in the sound-event engine's form.
    std::string bankFile;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/Raw/Audio/Init.bnk", bankFile));
    soundengine::SoundBankData bank;
    ASSERT_EQ(
        soundengine::ReadSoundBank(reinterpret_cast<const uint8_t*>(bankFile.data()), bankFile.size(), &bank, &error),
        soundengine::BankReadStatus::Ok)
        << error;
    EXPECT_EQ(bank.name, "Init");
    ASSERT_EQ(bank.parameters.size(), 3u);
    EXPECT_EQ(bank.parameters[0].name, "VOL_SE_MASTER");
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/Raw/Audio/SE_TITLE.bnk", bankFile));
    ASSERT_EQ(
        soundengine::ReadSoundBank(reinterpret_cast<const uint8_t*>(bankFile.data()), bankFile.size(), &bank, &error),
        soundengine::BankReadStatus::Ok);
    EXPECT_EQ(bank.events.size(), 11u);
}

// The physics settings keep the UI's colliders out of every collision: the battle's HUD buttons lie on the field near
// its origin, where they held a character walking into them for good (the automatic play stood there, out of the
// next enemy group's sight). Every other pair of layers still collides.
TEST_F(EngineObjectsTest, TheUiLayersCollidersTouchNothing) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    constexpr int kUiLayer = 5;
    // The stored matrix: its count, then a word per layer whose bit j says it collides with layer j.
    std::string stored;
    auto put = [&stored](uint32_t word) { stored.append(reinterpret_cast<const char*>(&word), sizeof word); };
    put(32);
    for (int layer = 0; layer < 32; ++layer) put(layer == kUiLayer ? 0u : ~(1u << kUiLayer));
    EXPECT_NE(mainData.find(stored), std::string::npos);
}

// The message boxes, the reward popup and the thumbnails the game loads by resource path: stored in the data
// folder's resources file with the atlases and font they draw with, listed in mainData's resource table, their
// parts wired and their buttons clicking the box's handlers once loaded.
TEST_F(EngineObjectsTest, TheMessageBoxesAreBuiltInResourcesWithTheirPartsWired) {
    const GameSampleOptions& options = WrittenGameSample();
    ASSERT_FALSE(options.bundle.empty()) << WrittenGameSampleError();
    std::string error;
    std::string mainData;
    ASSERT_TRUE(ReadWholeFile(options.bundle + "/Data/mainData", mainData));
    EXPECT_NE(mainData.find("default/prefabs/common/commonpopup"), std::string::npos);
    EXPECT_NE(mainData.find("default/prefabs/common/quantityconfirmpopup"), std::string::npos);
    EXPECT_NE(mainData.find("default/prefabs/menus/chat/chatcontroller"), std::string::npos);
    for (const char* path :
         {"default/prefabs/menus/chat/message", "default/prefabs/menus/chat/roomselectpopup",
          "default/prefabs/popupscenes/chat", "default/prefabs/popupscenes/editnamepopup",
          "default/prefabs/popupscenes/editcommentpopup", "default/prefabs/popupscenes/othermenupopup",
          "default/prefabs/popupscenes/othermenusupport", "default/prefabs/popupscenes/othermenuoption",
          "default/prefabs/popupscenes/othermenuserial", "default/prefabs/menus/othermenuhistory/buyrecorditem",
          "default/prefabs/menus/othermenuhistory/userecorditem",
          "default/prefabs/menus/othermenubook/othermenubooklist",
          "default/prefabs/menus/othermenubook/othermenubookitem",
          "default/prefabs/menus/othermenubook/othermenubookitemempty",
          "default/prefabs/menus/othermenustatus/teameffectitem",
          "default/prefabs/menus/othermenustatus/completerateitem"})
        EXPECT_NE(mainData.find(path), std::string::npos) << path;
    for (const char* path :
         {"menus/friend/friendlistitem", "menus/friend/demandlistitem", "menus/friend/searchlistitem",
          "popupscenes/friendinvitationpopup", "popupscenes/datalinkingindexpopup",
          "popupscenes/datalinkingguidancepopup", "popupscenes/datalinkingunavailableconfirmpopup",
          "popupscenes/datalinkingsingleconfirmpopup", "popupscenes/datalinkingdoubleconfirmpopup",
          "popupscenes/datalinkingreconfirmpopup"})
        EXPECT_NE(mainData.find(std::string("default/prefabs/") + path), std::string::npos) << path;
    for (const char* path : {"rewardgetpopup", "commonthumbnail", "commonthumbnailmedium", "commonthumbnailquestsmall",
                             "characterthumbnail", "characterthumbnailsmall", "characterthumbnaillarge"})
        EXPECT_NE(mainData.find(std::string("default/prefabs/common/") + path), std::string::npos) << path;
    EXPECT_NE(mainData.find("default/prefabs/common/mission"), std::string::npos);
    for (const char* path : {"common/warningpopup", "common/banpopup", "tutorial/menuguidearrow"})
        EXPECT_NE(mainData.find(std::string("default/prefabs/") + path), std::string::npos) << path;
    for (const char* path : {"backgroundpanel", "characterpanel", "windowpanel", "fullscreeneffectpanel", "fillpanel",
                             "characterpositionview"})
        EXPECT_NE(mainData.find(std::string("default/prefabs/menus/charactertheater/") + path), std::string::npos)
            << path;
    for (const char* path : {"common/manager/effectmanager", "questbattle/ui/damageui", "questbattle/ui/enemygaugeui",
                             "questbattle/ui/friendgaugeui", "questbattle/ui/friendname"})
        EXPECT_NE(mainData.find(std::string("default/prefabs/") + path), std::string::npos) << path;
    for (int n = 8; n <= 19; ++n) {  // the bad statuses' HUD icons, both sets
        const std::string icon =
            std::string("default/prefabs/effects/gui/corepart/ui_qat_0") + (n < 10 ? "0" : "") + std::to_string(n);
        EXPECT_NE(mainData.find(icon), std::string::npos) << icon;
    }
    EXPECT_NE(mainData.find("resources.assets"), std::string::npos);

    SetBaseFolder(options.bundle + "/Data");
    CreatePathNamePersistentManager(2);
    const std::set<std::string> wanted{"CommonPopup",
                                       "QuantityConfirmPopup",
                                       "RewardGetPopup",
                                       "CommonThumbnail",
                                       "CharacterThumbnailSmall",
                                       "Mission",
                                       "WarningPopup",
                                       "BanPopup",
                                       "MenuGuideArrow",
                                       "CharacterPanel",
                                       "CharacterPositionView",
                                       "EffectManager",
                                       "DamageUI",
                                       "EnemyGaugeUI",
                                       "FriendGaugeUI",
                                       "FriendName",
                                       "BossGaugeUI",
                                       "Chat",
                                       "ChatLine",
                                       "RoomSelectPopup",
                                       "EditNamePopup",
                                       "EditCommentPopup",
                                       "ReceiveConfirmPopup",
                                       "ReceiveItem",
                                       "PresentListCell",
                                       "MissionItem",
                                       "OtherMenuController",
                                       "OtherMenuSupportController",
                                       "OtherMenuOptionController",
                                       "OtherMenuSerialController",
                                       "SerialCodeInputForm",
                                       "BuyRecordItem",
                                       "UseRecordItem",
                                       "OtherMenuBookList",
                                       "OtherMenuBookItem",
                                       "OtherMenuBookItemEmpty",
                                       "CompleteRateItem",
                                       "FriendListItem",
                                       "DemandListItem",
                                       "SearchListItem",
                                       "FriendInvitationPopup",
                                       "DataLinkingIndexPopup",
                                       "DataLinkingGuidancePopup",
                                       "DataLinkingUnavailableConfirmPopup",
                                       "DataLinkingSingleConfirmPopup",
                                       "DataLinkingDoubleConfirmPopup",
                                       "DataLinkingReconfirmPopup",
                                       "Cloud_01",
                                       "Cloud_02",
                                       "Cloud_03",
                                       "NamePlate",
                                       "LoginBonusNormal"};
    std::map<std::string, Morva::GameObject*> roots;
    std::map<std::string, Morva::GameObject*> emotionIcons;  // "UI_EMO_..." roots: only the nine built-in ones
    Morva::GameObject* banner = nullptr;
    Morva::GameObject* tapFlash = nullptr;
    for (int32_t pathID = 1; pathID < 12000; ++pathID) {
        auto* go = dynamic_object_cast<Morva::GameObject>(
            ResolveObjectReference(GetPersistentManager()->InstanceIDForPathAndPathID("resources.assets", pathID)));
        if (go == nullptr) continue;
        const std::string name = go->GetName();
        if (wanted.count(name) != 0 && go->GetComponentCount() > 1) roots[name] = go;
        if (name == "Banner" && go->GetComponentCount() > 1) banner = go;
        if (name == "FX_COM_002") tapFlash = go;
        if (name.rfind("UI_EMO_", 0) == 0) emotionIcons[name] = go;
    }
    ASSERT_EQ(roots.size(), wanted.size());
    ASSERT_NE(banner, nullptr);
    // The tap flash draws its particles with a textured material of its own (without one they would show in
    // the missing-material colour).
    ASSERT_NE(tapFlash, nullptr);
    auto* flashRenderer = tapFlash->QueryComponent<ParticleSystemRenderer>();
    ASSERT_NE(flashRenderer, nullptr);
    ASSERT_EQ(flashRenderer->GetMaterialCount(), 1);
    Morva::Material* flashMaterial = flashRenderer->GetMaterial(0);
    ASSERT_NE(flashMaterial, nullptr);
    EXPECT_STREQ(flashMaterial->GetName(), "TapFlash");
    EXPECT_NE(flashMaterial->GetSavedProperties().GetOrAddTexEnv(FastPropertyName("_MainTex").index).m_Texture, 0);
    // The theater's emotion icons: each listed under its path and drawing the shared mark; the lineworks are
    // downloaded, never built in.
    std::set<Morva::Sprite*> iconSprites;
    std::set<std::string> expectedIcons;
    for (int i = 1; i <= 9; ++i) {
        const std::string name = "UI_EMO_00" + std::to_string(i);
        expectedIcons.insert(name);
        EXPECT_NE(mainData.find("default/prefabs/effects/menus/charactertheater/ui_emo_00" + std::to_string(i)),
                  std::string::npos)
            << name;
    }
    std::set<std::string> iconNames;
    for (const auto& [name, icon] : emotionIcons) {
        iconNames.insert(name);
        auto* renderer = icon->QueryComponent<Morva::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr) << name;
        Morva::Sprite* sprite = renderer->GetSprite();
        EXPECT_NE(sprite, nullptr) << name;
        iconSprites.insert(sprite);
    }
    EXPECT_EQ(iconNames, expectedIcons);
    EXPECT_EQ(iconSprites.size(), 1u) << "one mark, stored once";
    EXPECT_EQ(mainData.find("ui_emo_010"), std::string::npos);
    // Every serialized reference of the box's component is set, and each button's click names a handler.
    struct Box {
        const char* root;
        const char* component;
        std::vector<const char*> references;
    };
    const Box boxes[] = {
        {"CommonPopup",
         "CommonPopupComponent",
         {"dialogTitle", "dialogMessage", "leftButton", "rightButton", "middleButton", "containerPanel", "scrollview",
          "titleIndex"}},
        {"QuantityConfirmPopup",
         "QuantityConfirmPopupComponent",
         {"dialogTitle", "dialogMessage", "leftButton", "rightButton", "middleButton", "threeLeftButton",
          "threeMiddleButton", "threeRightButton", "useItemType", "leftLabel", "rightLabel", "container",
          "titleIndex"}},
        {"RewardGetPopup",
         "RewardGetPopupComponent",
         {"titleLabel", "messageLabel", "itemNameLabel", "buttonLabel", "thumbnailHolder", "titleObj", "container"}},
        {"CommonThumbnail",
         "CommonThumbnailView",
         {"thumbnail", "frame", "background", "enemyElement", "characterElement", "mask"}},
        {"CharacterThumbnailSmall",
         "CharacterThumbnailView",
         {"content", "thumb", "frame", "inTeamIcon", "element", "level", "loupe", "limitBreakLevel", "bg", "link",
          "mask", "focus", "maxLevel", "select", "buttonController"}},
        {"Banner", "MissionManager", {"title", "message", "animator"}},
        {"WarningPopup",
         "WarningPopupController",
         {"warningAgree", "messageLabel", "containerPanel", "middleBtn", "messageScroll"}},
        {"BanPopup", "BanPopupController", {"messageLabel", "containerPanel", "middleBtn", "messageScroll"}},
        {"MenuGuideArrow", "TweenPosition", {}},  // the tutorial sets its two points
        {"CharacterPanel/Positions", "CharacterPositionContainerView", {"parentPanel"}},
        {"CharacterPositionView", "CharacterPositionView", {"mainCharacterTexture", "faceTexture", "emotion"}},
        {"EffectManager",
         "EffectManager",
         {"Particles", "WalkDustFxPrfbs", "Ambients", "lineFxPrfbs", "subFxPrfbs", "fxStaPrfbs", "HiddingShadow",
          "BoundCoin"}},
        {"DamageUI", "DamageUI", {"damageLabel", "signLabel"}},
        {"EnemyGaugeUI", "EnemyGaugeUI", {"gaugeForeground", "gaugeBackground", "levelLabel"}},
        {"FriendGaugeUI", "GaugeUI", {"gaugeForeground", "gaugeBackground", "levelLabel"}},
        {"FriendName", "FriendName", {"nameLabel"}},
        {"BossGaugeUI",
         "BossGaugeUI",
         {"gaugeForeground", "gaugeBackground", "GaugeBackGround", "nameLabel", "levelLabel"}},
        {"Chat",
         "ChatScene",
         {"submitBtn", "roomSelectBtn", "roomChangeLabel", "roomNumberLabel", "chatTable", "messageInput",
          "messageScroll", "messageScrollPanel", "leftPosRef", "rightPosRef", "topPosRef", "bottomPosRef",
          "characterFilterSource", "closeBtn", "chatContainer", "chatTitle", "chatTitleBase"}},
        {"ChatLine", "ChatNameClickableLink", {}},
        {"RoomSelectPopup", "RoomSelectPopup", {"inputText", "dialogTitle", "leftButton", "rightButton", "container"}},
        {"EditNamePopup", "EditNameView", {"nameLabel", "inputName", "nameCount", "characterFileterSource", "mask"}},
        {"EditNamePopup", "EditNameScene", {"view"}},
        {"EditCommentPopup", "EditCommentView", {"commentLabel", "inputComment", "characterFileterSource", "mask"}},
        {"EditCommentPopup", "EditCommentScene", {"view"}},
        {"ReceiveConfirmPopup",
         "ReceiveConfirmPopupView",
         {"grid", "gridSingle", "overflowMessage", "titleLabel", "descriptionLabel", "descriptionLabelSingle"}},
        {"ReceiveConfirmPopup", "ReceiveConfirmPopupScene", {"view"}},
        {"ReceiveItem", "ReceiveItemView", {"icon", "itemName", "amount", "maskPanel"}},
        {"PresentListCell", "CellController", {"title", "description", "thumbnail", "expiration"}},
        {"MissionItem",
         "MissionItemView",
         {"Title", "Description", "Progress", "RewardName", "RewardValue", "RewardNoticeLabel", "ThumbnailHolder",
          "RewardNotice", "RewardBtn", "ReceiveButton", "NewBadge", "RewardBtnBg", "ItemBaseSprite"}},
        {"OtherMenuController", "OtherMenuController", {"view"}},
        {"OtherMenuSupportController", "OtherMenuSupportController", {"view"}},
        {"OtherMenuOptionController", "OtherMenuOptionController", {"view"}},
        {"OtherMenuOptionController",
         "OtherMenuOptionView",
         {"stopSleepModeSlider", "stopSleepModeLeftLabel", "bgmVolumeSlider", "voiceVolumeSlider",
          "hideStoryClearedSlider", "hideStoryClearedRightLabel", "pushEventEndSlider", "pushEventEndRightLabel",
          "pushMask"}},
        {"OtherMenuSerialController",
         "OtherMenuSerialController",
         {"titleLabel", "serialCodeInputForm", "descriptionLabel", "closeButtonLable"}},
        {"SerialCodeInputForm",
         "SerialCodeInputForm",
         {"campaignSelectHintLabel", "serialInputHintLabel", "campaignLabel", "campaignPopupList",
          "campaignPopupButton", "serialInput", "SendButton", "DisableMask"}},
        {"BuyRecordItem", "BuyRecordItemView", {"date", "title", "value", "thumbnail", "thumbnailBg"}},
        {"UseRecordItem", "UseRecordItemView", {"date", "title", "value", "thumbnail", "thumbnailBg"}},
        {"OtherMenuBookList", "BookListView", {"characterGrid", "TitleBaseCenter", "RarityLabel"}},
        {"OtherMenuBookItem",
         "BookItemView",
         {"thumbnail", "thumbnailBg", "bookOrder", "frame", "attackType", "maxLevel", "isNewBadge"}},
        {"OtherMenuBookItemEmpty", "BookItemView", {"thumbnail", "thumbnailBg", "bookOrder"}},
        {"CompleteRateItem", "CompleteRateItemView", {"chapterLabel", "rateLabel"}},
        {"FriendListItem",
         "FriendListItemView",
         {"level", "snsImage", "snsImageTexture", "charaView", "userName", "snsName", "snsIcon", "friendMessage",
          "lastLoginDate", "allowLimit", "cancelFriendBtn", "sendFriendBtn", "allowFriendBtn", "clearBtn"}},
        {"DemandListItem",
         "FriendListItemView",
         {"level", "charaView", "userName", "friendMessage", "lastLoginDate", "allowLimit", "cancelFriendBtn",
          "sendFriendBtn", "allowFriendBtn", "clearBtn"}},
        {"SearchListItem",
         "SearchListItemView",
         {"charaView", "userName", "friendMessage", "level", "lastLoginDate", "allowButton", "cancelButton",
          "removeButton", "demandButton"}},
        // The popups' scene scripts sit beside "Center", the window they scale (the scene manager finds them below
        // the root).
        {"FriendInvitationPopup/Scene",
         "FriendInvitationScene",
         {"SuccessNumber", "GetItemLabel", "thumbnailView", "thumbnail", "thumbnailBackGround", "thumbnailFrame",
          "iconSprite", "element", "platformIcon", "platformInviteMessage"}},
        {"DataLinkingIndexPopup/Scene", "DataLinkingIndexPopupScene", {"gameServiceLoginView", "facebookLoginView"}},
        {"DataLinkingIndexPopup/Center/Frame/Facebook",
         "ServiceLoginView",
         {"buttonSprite", "icon", "nameLabel", "button", "buttonLabel", "descriptionLabel"}},
        {"DataLinkingGuidancePopup/Scene",
         "DataLinkingGuidancePopupScene",
         {"facebookLoginView", "vilkorIdLoginView", "CloseLabel"}},
        {"DataLinkingUnavailableConfirmPopup/Scene",
         "DataLinkingConfirmPopupScene",
         {"currentWorldPlayerView", "dataExistLabel", "currentWorldContinueLabel"}},
        {"DataLinkingSingleConfirmPopup/Scene",
         "DataLinkingConfirmPopupScene",
         {"currentWorldPlayerView", "dataExistLabel", "currentWorldContinueLabel", "currentWorldTransferLabel"}},
        {"DataLinkingDoubleConfirmPopup/Scene",
         "DataLinkingConfirmPopupScene",
         {"currentWorldPlayerView", "anotherWorldPlayerView", "dataExistLabel", "anotherWorldDataExistLabel",
          "currentWorldContinueLabel", "currentWorldTransferLabel", "anotherWorldCautionLabel",
          "anotherWorldCoutionLabel2"}},
        {"DataLinkingReconfirmPopup/Scene",
         "DataLinkingReconfirmPopupScene",
         {"currentPlayerView", "destinationPlayerView", "cautionLabel"}},
        {"Cloud_01", "CloudView", {}},
        {"Cloud_02", "CloudView", {}},
        {"Cloud_03", "CloudView", {}},
        {"NamePlate", "NamePlateView", {"name", "level", "rarity", "statusTable"}},
        {"LoginBonusNormal", "LoginBonusNormalView", {"itemsGrid", "colliderMask", "addColliderMask", "theater"}},
        {"LoginBonusNormal", "LoginBonusNormalScene", {"loginBonusView"}},
        // The view takes the theater controller of its own object.
        {"LoginBonusNormal", "CharacterTheaterController", {"UiRoot"}},
        {"LoginBonusNormal/Window/Grid/Day31",
         "LoginBonusItemView",
         {"thumbnail", "bg", "frame", "number", "name", "stamp", "stampAnim", "kirakira", "rarity", "rarityGrid",
          "stampSprite"}},
        {"DataLinkingReconfirmPopup/Center/Destination",
         "TransferPlayerView",
         {"nameLabel", "idLabel", "lastLoginLabel", "goldLabel", "coinLabel", "accountStateLabel", "serviceIcon",
          "worldIcon", "LoggedInView", "LoggedOutView", "globalTexture", "japanTexture"}},
    };
    // A child by its path below a root ("Center/Facebook").
    auto below = [](Morva::GameObject* go, const std::string& path) -> Morva::GameObject* {
        size_t from = 0;
        while (go != nullptr && from < path.size()) {
            const size_t to = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, to - from);
            Morva::Transform* t = go->GetTransform();
            go = nullptr;
            for (int i = 0; i < t->GetChildCount(); ++i)
                if (name == t->GetChild(i)->GetGameObjectPtr()->GetName()) go = t->GetChild(i)->GetGameObjectPtr();
            from = to + 1;
        }
        return go;
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.root);
        // The banner's manager sits on the child that the animator moves.
        const std::string rootPath = box.root;
        const size_t slash = rootPath.find('/');
        Morva::GameObject* root = rootPath == "Banner" ? banner : roots.at(rootPath.substr(0, slash));
        if (slash != std::string::npos) root = below(root, rootPath.substr(slash + 1));
        ASSERT_NE(root, nullptr);
        Morva::MonoBehaviour* component = nullptr;
        for (int i = 0; i < root->GetComponentCount(); ++i) {
            auto* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(root->GetComponentAtIndex(i));
            if (behaviour != nullptr && behaviour->GetClass() != nullptr &&
                behaviour->GetClass()->GetName() == box.component)
                component = behaviour;
        }
        ASSERT_NE(component, nullptr);
        System::Object* instance = component->GetInstance();
        ASSERT_NE(instance, nullptr);
        for (const char* name : box.references) {
            const managed::Field* field = component->GetClass()->FindField(name);
            ASSERT_NE(field, nullptr) << name;
            System::Object* value =
                *reinterpret_cast<System::Object**>(reinterpret_cast<char*>(instance) + field->GetOffset());
            EXPECT_NE(value, nullptr) << name;
        }
        // The effect manager's tables hold one element per type, in the types' order.
        if (std::string(box.root) == "EffectManager") {
            const std::pair<const char*, int32_t> tables[] = {{"Particles", 12}, {"WalkDustFxPrfbs", 4},
                                                              {"Ambients", 3},   {"lineFxPrfbs", 6},
                                                              {"subFxPrfbs", 2}, {"fxStaPrfbs", 9}};
            for (auto [name, length] : tables) {
                const managed::Field* field = component->GetClass()->FindField(name);
                auto* array =
                    *reinterpret_cast<managed::ArrayBase**>(reinterpret_cast<char*>(instance) + field->GetOffset());
                ASSERT_NE(array, nullptr) << name;
                EXPECT_EQ(array->Length(), length) << name;
            }
        }
    }
    // The home page's name plate shows up to five stars, and the monthly calendar has a day cell for each day of
    // the longest month (the view fills the cells below its grid in order, so a missing one loses a day).
    {
        auto cellsWith = [](Morva::GameObject* parent, const char* component) {
            int count = 0;
            Morva::Transform* t = parent->GetTransform();
            for (int i = 0; i < t->GetChildCount(); ++i) {
                Morva::GameObject* go = t->GetChild(i)->GetGameObjectPtr();
                for (int c = 0; c < go->GetComponentCount(); ++c) {
                    auto* behaviour = dynamic_object_cast<Morva::MonoBehaviour>(go->GetComponentAtIndex(c));
                    if (behaviour != nullptr && behaviour->GetClass() != nullptr &&
                        behaviour->GetClass()->GetName() == component) {
                        ++count;
                        break;
                    }
                }
            }
            return count;
        };
        Morva::GameObject* stars = below(roots.at("NamePlate"), "Status/Rarity");
        ASSERT_NE(stars, nullptr);
        EXPECT_EQ(cellsWith(stars, "UISprite"), 5);
        Morva::GameObject* days = below(roots.at("LoginBonusNormal"), "Window/Grid");
        ASSERT_NE(days, nullptr);
        EXPECT_EQ(cellsWith(days, "LoginBonusItemView"), 31);
        for (const char* path : {"default/prefabs/menus/mypage/cloud_01", "default/prefabs/menus/mypage/cloud_02",
                                 "default/prefabs/menus/mypage/cloud_03", "default/prefabs/menus/mypage/nameplate",
                                 "default/prefabs/popupscenes/loginbonusnormal"})
            EXPECT_NE(mainData.find(path), std::string::npos) << path;
    }
    // The warning's button starts as a warning that asks for agreement needs it until the box is ticked: no touch
    // area, and the grey cover on.
    {
        auto child = [](Morva::GameObject* go, const char* name) -> Morva::GameObject* {
            Morva::Transform* t = go->GetTransform();
            for (int i = 0; i < t->GetChildCount(); ++i)
                if (std::string(t->GetChild(i)->GetGameObjectPtr()->GetName()) == name)
                    return t->GetChild(i)->GetGameObjectPtr();
            return nullptr;
        };
        Morva::GameObject* container = child(roots.at("WarningPopup"), "Container");
        ASSERT_NE(container, nullptr);
        Morva::GameObject* ok = child(container, "Ok");
        ASSERT_NE(ok, nullptr);
        auto* touch = ok->QueryComponent<Morva::Collider>();
        ASSERT_NE(touch, nullptr);
        EXPECT_FALSE(touch->GetEnabled());
        Morva::GameObject* cover = child(ok, "Disable");
        ASSERT_NE(cover, nullptr);
        auto* sprite = cover->QueryComponent<Morva::Behaviour>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(sprite->GetEnabled());
    }
    // The banner's animator plays a controller whose clip ends with the event that shows the next banner.
    Morva::Animator* animator = banner->QueryComponent<Morva::Animator>();
    ASSERT_NE(animator, nullptr);
    AnimatorController* controller = dynamic_cast<AnimatorController*>(animator->GetRuntimeAnimatorController());
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->GetAnimationClips().size(), 1u);
    auto* play = dynamic_object_cast<Morva::AnimationClip>(
        ResolveObjectReference(controller->GetAnimationClips()[0].instanceID));
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->GetEvents().size(), 1u);
    EXPECT_EQ(play->GetEvents()[0].functionName, "OnFinishAnimation");
    EXPECT_FLOAT_EQ(play->GetEvents()[0].time, play->GetLength());
    for (const auto& [name, root] : roots) DestroyGameObjectHierarchy(*root);
    for (const auto& [name, icon] : emotionIcons) DestroyGameObjectHierarchy(*icon);
    DestroyGameObjectHierarchy(*tapFlash);
    DestroyPersistentManager();
}

// Built objects stay asleep in the generator: a script's Awake would rearrange what is written (the radius
// of a sleeping enemy moves itself and its enemy around when it wakes).
TEST_F(EngineObjectsTest, BuiltObjectsKeepTheirScriptsAsleep) {
    DescriptionSet set;
    Description level = JsonDescription("Nest", R"({"objects": [{"name": "Enemy", "children": [
        {"name": "Radius", "components": [{"class": "SphereCollider", "fields": {"m_IsTrigger": true, "m_Radius": 9}},
                                          {"script": "DisableOutsideRadius"}]}]}]})");
    AssetTable assets;
    ObjectBuilder builder(set, assets);
    std::string error;
    ASSERT_TRUE(BuildLevel(level, builder, error)) << error;
    ASSERT_EQ(builder.Roots().size(), 1u);
    Morva::GameObject* enemy = builder.Roots()[0];
    EXPECT_STREQ(enemy->GetName(), "Enemy");
    EXPECT_TRUE(enemy->IsActive());
    ASSERT_EQ(enemy->GetTransform()->GetChildCount(), 1);
    EXPECT_STREQ(enemy->GetTransform()->GetChild(0)->GetGameObjectPtr()->GetName(), "Radius");
}

// The engine sample's described levels: every description of the folder makes its asset, the arena's and the
// image effects' objects resolve every reference (the effects' shaders and pictures among them), and each
// level is written, the arena with its touch script beside it.
TEST_F(EngineObjectsTest, TheDescribedArenaIsWrittenWithItsAssetsAndTouchScript) {
    DescriptionSet set;
    std::string error;
    ASSERT_TRUE(ReadDescriptions(std::string(MORVA_GAME_DESCRIPTIONS_DIR) + "/engine", set, error)) << error;
    ASSERT_EQ(DescribedLevelPaths(set),
              (std::vector<std::string>{"Assets/ImageEffects.scene", "Assets/SampleArena.scene"}));
    const std::string folder = TempFolder("described");
    ASSERT_TRUE(WriteDescribedLevels(set, folder, 4, error)) << error;
    for (const char* file : {"/level3", "/sharedassets4.assets", "/level4", "/sharedassets5.assets"})
        EXPECT_TRUE(std::filesystem::exists(folder + file)) << file;
    std::string touches;
    ASSERT_TRUE(ReadWholeFile(folder + "/SampleArena.touches", touches));
    EXPECT_NE(touches.find("frames "), std::string::npos);
    std::filesystem::remove_all(folder);
}

TEST_F(EngineObjectsTest, DescribedAssetsThatCannotBeMadeAreRefusedNamingTheirDescription) {
    struct Case {
        const char* kind;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"materials", R"({"shader": "shader:Missing"})", "no shader \"shader:Missing\""},
        {"materials", R"({"shader": "shader:Sample/Lit", "textures": {"_MainTex": "atlas:none"}})", "made picture"},
        {"materials", R"({"shader": "shader:Sample/Lit", "color": [1, 0, 0]})", "[r, g, b, a]"},
        {"clips", R"({"curves": [{"path": "A", "rotation": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]})", "key times rise"},
        {"clips", R"({"wrap": "bounce", "curves": []})", "wraps"},
        {"clips", R"({"curves": [{"path": "A", "position": [[0, 1, 2]]}]})", "[time, x, y, z]"},
        {"clips", R"({"curves": []})", "at least one curve"},
        {"meshes", R"({"box": [1, 2]})", "an array of numbers"},
    };
    for (const Case& c : cases) {
        DescriptionSet set;
        Description d = JsonDescription("Broken", c.text);
        d.path = std::string(c.kind) + "/Broken.json";
        std::string kind = c.kind;
        (kind == "materials" ? set.materials : kind == "clips" ? set.clips : set.meshes).push_back(std::move(d));
        const std::string folder = TempFolder("broken");
        std::string error;
        EXPECT_FALSE(WriteDescribedLevels(set, folder, 1, error)) << c.text;
        EXPECT_NE(error.find(std::string(c.kind) + "/Broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
