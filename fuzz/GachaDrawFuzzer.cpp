// A draw's answer and the master rows of its characters from the input, through the draw infos into both gacha
// animation players on small cut scenes with recording texture loaders, then a sequence of clip end reports,
// voice ends, hand-overs and taps from the input. The input gives up to six m_character rows (rarity from -1 to
// 6, voice event, direction "A", "B", another or none, dictionary key, 2D id, image scale) and the answer's
// characters and new ids (or the rest of the input as the answer's text). Checked: no managed exception escapes,
// the best draw leads, each player's next cut stays within its list and the current character within the draw.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "fuzz/SampleMasterFuzz.h"
#include "game/api/JsonReader.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/gacha/CharaGachaController.h"
#include "game/menus/gacha/CharaGachaPathManager.h"
#include "game/menus/gacha/GachaAnimationCut.h"
#include "game/menus/gacha/GachaAnimationPlayer.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/model/GachaModels.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "testsupport/ScriptingSetup.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace {
using namespace Vantor::Menus::Gacha;
using MorvaEngine::GameObject;
using System::String;

// Lives as long as the process: StartWorld starts it once, and WriteMaster writes its tables anew
// for each input.
fuzzsupport::SampleMaster s_master;
using Bytes = fuzzsupport::FuzzBytes;
using Row = fuzzsupport::SampleRow;
using fuzzsupport::FillSampleTable;

// Aborting is what makes libFuzzer report the input as a crash and keep it, so every broken check
// has to end here.
[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_gacha_draw: %s\n", what.c_str());
    std::abort();
}

void StartWorld() {
    // The static initialiser runs the set-up on the first input only. All fields of the setup have
    // to be filled in before StartScriptingWorld reads them.
    static const bool started = [] {
        testsupport::ScriptingSetup setup;
        setup.assetClasses = true;
        setup.graphicsClasses = true;  // the loaders' textures
        setup.registerGameClasses = &Vantor::RegisterGameAssemblyClasses;
        setup.privateApplicationFolder = true;
        setup.standingClock = true;
        testsupport::StartScriptingWorld(setup);
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        std::string error;
        if (!s_master.Start(error)) Fault(error);
        return true;
    }();
    (void)started;
}

// Takes one byte for the row count, then three per row: flags, rarity and image scale, in that
// order because a braced list is evaluated left to right. Changing the order of the reads changes
// what existing corpus inputs mean.
bool WriteMaster(Bytes& in) {
    std::vector<SampleData::MasterTable> tables = s_master.Schema();
    static const char* kVoices[] = {"", "Play_VO_GACHA_A", "Play_Unknown", "\xff\xfe"};
    static const char* kDirections[] = {"A", "B", "C", ""};
    static const char* kIds[] = {"1", "", "../..", "001%2"};
    std::vector<Row> characters;
    // Gives 0 to 6 rows with ids from 1. Answer picks ids from 0 to 7, so 0, 7 and any id above
    // the count name a character without a row.
    const int count = in.Next() % 7;
    for (int i = 0; i < count; ++i) {
        // Bits 0-1 pick the voice event and bit 2 makes it null; bit 3 makes the direction null,
        // bits 4-5 pick the 2D id and bits 6-7 the direction. Bit 6 also sets the dictionary key.
        // For example, 0x50 gives an empty voice, an empty 2D id, direction "B" and the key. The
        // image scale is signed, so byte 200 becomes -56.
        const int flags = in.Next();
        characters.push_back(
            {{"id", std::to_string(i + 1)},
             {"name", "chara_" + std::to_string(i)},
             {"rarity", std::to_string(in.Next() % 8 - 1)},
             {"resource_2d_id", kIds[(flags >> 4) & 3]},
             {"image_scale", std::to_string(int8_t(in.Next()))},
             {"gacha_message_bank_event", (flags & 4) ? std::nullopt : std::optional<std::string>(kVoices[flags & 3])},
             {"gacha_message_direction",
              (flags & 8) ? std::nullopt : std::optional<std::string>(kDirections[(flags >> 6) & 3])},
             {"gacha_message_dict_key", (flags & 64) ? "voice_key" : ""}});
    }
    for (SampleData::MasterTable& table : tables) {
        if (table.name == "m_character") FillSampleTable(table, characters);
        // One fixed row, so what varies between inputs is the character table and the answer.
        if (table.name == "m_gacha")
            FillSampleTable(
                table,
                {{{"id", "1"}, {"gacha_type", "GACHA_NORMAL"}, {"price", "300"}, {"gacha_content_type", "character"}}});
    }
    return s_master.Write(tables);
}

std::string Answer(Bytes& in) {
    // One first byte in eight hands everything left to the JSON reader as it is. That uses up the
    // input, so no bytes remain for the texture answers and steps in Run.
    if (in.Next() % 8 == 0) {  // the rest as the answer's text
        std::string text(reinterpret_cast<const char*>(in.data + in.at), in.size - in.at);
        in.at = in.size;
        return text;
    }
    std::string out = R"({"characters":[)";
    // A built answer holds 0 to 10 characters with distinct ids from 100 upwards, while their
    // master ids may repeat.
    const int count = in.Next() % 11;
    for (int i = 0; i < count; ++i)
        out += std::string(i ? "," : "") + "{\"id\":" + std::to_string(100 + i) +
               ",\"m_character_id\":" + std::to_string(in.Next() % 8) + "}";
    out += R"(],"new_content_ids":[)" + std::to_string(in.Next() % 8);
    return out + R"(],"player":{"id":1,"gold":0,"max_character":100,"user_type":1},"items":[]})";
}

GameObject* Node(GameObject* parent, const std::string& name) {
    auto* object = managed::New<GameObject>(String::New(name));
    if (parent != nullptr) object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}
// Besides making the node, records it in cuts, from which the steps in Run pick their targets. A
// cut made with plain Node would never receive an event.
GameObject* Cut(GameObject* parent, const std::string& name, std::vector<managed::Handle<GameObject>>& cuts) {
    GameObject* object = Node(parent, name);
    object->AddComponent<AnimationCutView>();
    cuts.emplace_back(object);
    return object;
}

// Builds one path manager for each rarity from 2 to 5, with its cuts assigned directly to its
// fields. The controller's Start comes last, when all four managers are in place. Master rows may
// have rarities from -1 to 6, so a draw can also hold a rarity that has no manager here.
CharaGachaController* ManagerScene(GameObject* root, std::vector<managed::Handle<GameObject>>& cuts) {
    auto* controller = Node(root, "Controller")->AddComponent<CharaGachaController>();
    for (int rarity = 2; rarity <= 5; ++rarity) {
        GameObject* r = Node(root, "R" + std::to_string(rarity));
        auto* m = r->AddComponent<CharaGachaPathManager>();
        m->rarityNum = rarity;
        m->Start();
        m->cut01 = Cut(r, "cut01", cuts);
        m->cut02 = Cut(r, "cut02", cuts);
        m->cut03Ray = Cut(r, "ray", cuts);
        m->cut03DialogA = Cut(r, "dialogA", cuts);
        m->cut03DialogB = Cut(r, "dialogB", cuts);
        m->cut03Telop = Cut(r, "telop", cuts);
        Node(m->cut03Telop.Get(), "Label")->AddComponent<UILabel>();
        Node(m->cut03DialogA.Get(), "dialog")->AddComponent<UITexture>();
        m->cut04BgRarity = Cut(r, "bg", cuts);
        m->cut04Chara = Cut(r, "chara", cuts);
        m->cut04Obi = Cut(r, "obi", cuts);
        // Rarity 3 is left without sparks, so the players also meet a manager whose cut is unset.
        if (rarity != 3) m->cut04Sparks = Cut(r, "sparks", cuts);
        auto* chara = managed::Array<UITexture*>::New(1);
        (*chara)[0] = Node(m->cut04Chara.Get(), "image")->AddComponent<UITexture>();
        m->charaRarity = chara;
        if (rarity == 2) controller->rarity2PathManager = m;
        if (rarity == 3) controller->rarity3PathManager = m;
        if (rarity == 4) controller->rarity4PathManager = m;
        if (rarity == 5) controller->rarity5PathManager = m;
    }
    controller->Start();
    return controller;
}

// Here no cut is assigned to a field: the controller is given just the five anchor transforms, and
// the cuts hang below them with the rarity in their names, such as cut04_bg_rarity_3. Names and
// anchors therefore have to stay as they are.
CharaGachaAnimationController* AnchoredScene(GameObject* root, std::vector<managed::Handle<GameObject>>& cuts) {
    GameObject* anchors[5];
    for (int i = 0; i < 5; ++i) anchors[i] = Node(root, "anchor" + std::to_string(i));
    // These three cuts exist once and serve all rarities, unlike those made in the loop.
    Cut(anchors[1], "cut02", cuts);
    Cut(anchors[2], "cut03_dialog_telop", cuts);
    Cut(anchors[1], "cut03_dialog_A", cuts);
    for (int rarity = 2; rarity <= 5; ++rarity) {
        const std::string r = "rarity_" + std::to_string(rarity);
        Cut(anchors[0], "cut01_" + r, cuts);
        Cut(anchors[1], "cut03_ray_" + r, cuts);
        Cut(anchors[1], "cut04_bg_" + r, cuts);
        Cut(anchors[2], "cut04_chara_" + r, cuts);
        Cut(anchors[3], "cut04_obi_" + r, cuts);
        if (rarity >= 4) Cut(anchors[4], "cut04_sparks_" + r, cuts);
    }
    return managed::New<CharaGachaAnimationController>(anchors[0]->get_transform(), anchors[1]->get_transform(),
                                                       anchors[2]->get_transform(), anchors[3]->get_transform(),
                                                       anchors[4]->get_transform());
}

// Turns the answer into draw infos, gives them to both controllers, answers their texture
// requests, then plays the input's steps and checks the state after each one.
void Run(Bytes& in) {
    auto* reader = managed::New<Vantor::Common::Api::JsonReader>(String::New(Answer(in)));
    Vantor::Model::GachaPlayResponse* response = nullptr;
    // Only the parsing may throw. A managed exception from anything later in this function reaches
    // the entry point and counts as a fault.
    System::Exception* malformed =
        managed::CatchManaged([&] { response = Vantor::Model::GachaPlayResponse::CreateFromJson(reader); });
    if (malformed != nullptr || response == nullptr) return;  // a malformed answer is refused before any draw
    auto* list =
        Vantor::Menus::Shop::ShopItemCommand::CreateGachaDrawInfos(1, MORVA_LITERAL("CharacterGacha"), response);
    if (list == nullptr) return;
    auto* infos = list->ToArray();
    // Each controller gets its own array, so reordering one cannot disturb the other. The check
    // for the best draw reads the array given to the first controller.
    auto* copy = list->ToArray();

    // Recording loaders: every request answered later, with a picture or as a failed load.
    auto* pending = managed::New<managed::List<GachaTextureLoaders::Callback*>>();
    // Runs parallel to pending: entry i of both lists belongs to the same request, so they are
    // added to and removed from together.
    auto* names = managed::New<managed::List<String*>>();
    auto* record = managed::NewDelegate<GachaTextureLoaders::Loader>(
        [pending, names](String* name, GachaTextureLoaders::Callback* callback) {
            names->Add(name);
            pending->Add(callback);
        });
    // From here to the matching call at the end there is no early return, so the recording loaders
    // do not stay in place for the next input.
    GachaTextureLoaders::Replace(record, record);
    auto answerAll = [&] {
        // Requests are answered oldest first, and each is taken off the lists before its callback
        // runs. A callback that asks for another texture just adds to the end, and the loop goes
        // on until none is left.
        while (pending->get_Count() > 0) {
            GachaTextureLoaders::Callback* callback = pending->get_Item(0);
            String* name = names->get_Item(0);
            pending->RemoveAt(0);
            names->RemoveAt(0);
            // One byte in four stands for a failed load and gives null. Otherwise a second byte
            // sets the height, from 1 to 1021.
            MorvaEngine::Texture2D* texture =
                in.Next() % 4 == 0 ? nullptr : managed::New<MorvaEngine::Texture2D>(2, 1 + in.Next() * 4);
            callback->Invoke(name, texture);
        }
    };

    std::vector<managed::Handle<GameObject>> cuts;
    GameObject* root = Node(nullptr, "GachaFuzz");
    CharaGachaController* controller = ManagerScene(root, cuts);
    CharaGachaAnimationController* anchored = AnchoredScene(root, cuts);
    controller->Initialize(infos);
    anchored->Initialize(copy);
    int best = 0;
    // A drawn id without a master row gives no info: the players skip the empty entries.
    for (int32_t i = 0; i < infos->Length(); ++i)
        if ((*infos)[i] != nullptr) best = std::max(best, (*infos)[i]->get_Rarity());
    // Skipped when there is no info or no rarity above 0. Since best > 0 implies at least one
    // entry, index 0 exists; the null test has to come before the rarity is read. Rarities 3, 5, 2
    // fail here, 5, 3, 2 pass.
    if (best > 0 && ((*infos)[0] == nullptr || (*infos)[0]->get_Rarity() != best)) Fault("the best draw does not lead");
    answerAll();
    // Failed loads count as answers too: a controller that waited for a picture which never came
    // would be caught here.
    if (!controller->get_WasCached() || !anchored->get_WasCached()) Fault("not ready after every answer");
    controller->PreStartAnimation();
    anchored->StartAnimation();
    // Starting the animations may ask for more textures, so the queue is emptied again before the
    // steps.
    answerAll();

    // Each step uses two bytes, the operation and then the cut, and 64 steps bound the time one
    // input can take. Events arrive in any order and at any cut, whether or not it is the one
    // playing.
    for (int step = 0; step < 64 && !in.Done(); ++step) {
        const int op = in.Next();
        GameObject* target = cuts.empty() ? nullptr : cuts[size_t(in.Next()) % cuts.size()].Get();
        auto* view = target != nullptr ? target->GetComponent<AnimationCutView>() : nullptr;
        // Clip ends hold two of the five values, so they come up more often than the rest. An
        // operation byte of 7 gives 2, a hand-over; 8 gives 3, a tap that goes to both controllers
        // and ignores the chosen cut.
        switch (op % 5) {
            case 0:
            case 1:
                if (view) view->AnimationEnd();  // a clip's end, or a voice's
                break;
            case 2:
                if (view) view->EndAnimationCut04ForSuccessionGacha();
                break;
            case 3:
                controller->TapSkip();
                anchored->TapSkip();
                break;
            default:
                if (view) view->PlayAndSetEventEnd();
                break;
        }
        const int32_t players = controller->get_PlayerList()->get_Count();
        // With an empty player list no number could be in range, so the check applies only when
        // there are players.
        if (players > 0 &&
            (controller->get_CurrentPlayerNumber() < 0 || controller->get_CurrentPlayerNumber() >= players))
            Fault("current character outside the draw");
        if (anchored->get_PlayerList()->get_Count() > 0 &&
            (anchored->get_CurrentPlayerNumber() < 0 ||
             anchored->get_CurrentPlayerNumber() >= anchored->get_PlayerList()->get_Count()))
            Fault("anchored: current character outside the draw");
        for (CharaGachaPlayer* player : *controller->get_PlayerList())
            if (player->get_NextAnimationCutNum() > player->get_AnimationCutList()->get_Count())
                Fault("a cut past the list");
    }
    GachaTextureLoaders::Replace(nullptr, nullptr);
    // Both scenes hang below this root, so destroying it removes every node built for this input.
    MorvaEngine::Object::DestroyImmediate(root);
}

}  // namespace

// One reader runs through the whole input: the master rows take the first bytes, then the answer,
// then the texture answers and steps. The rows have to be written before Run, which looks the
// drawn characters up in them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartWorld();
    Bytes in{data, size};
    if (!WriteMaster(in)) return 0;
    System::Exception* e = managed::CatchManaged([&] { Run(in); });
    if (e != nullptr) Fault(managed::ToUTF8(e->ToString()));
    return 0;
}
