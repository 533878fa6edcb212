/*
 * Builds the world the gacha tests run in: a sound bank on disk, texture loaders that only record,
 * and two kinds of scene made in code. Texture requests pile up in a pending list until a test
 * answers them by name, so the test decides when and in which order loading finishes. One scene
 * wires a path manager per rarity field by field; the other lays out named objects under five
 * anchors, to be found by child path. Set-up must run before either scene is built, since both
 * hang under the root it creates, and tear-down unhooks the loaders before the fixture goes away.
 */
#include "game/menus/gacha/tests/GachaTestWorld.h"

#include <fstream>

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Shaders/assets/Shader.h"
#include "framework/core/lang/Callables.h"
#include "game/common/SoundManager.h"
#include "game/menus/gacha/CharaGachaController.h"
#include "game/menus/gacha/CharaGachaPathManager.h"
#include "game/menus/gacha/GachaAnimationCut.h"
#include "game/model/GachaModels.h"
#include "game/model/SoundBankInfo.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace gachatest {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using namespace Vantor::Menus::Gacha;
using Vantor::Common::SoundManager;

// The optional columns are written only for non-empty strings, so a plain Chara(301, 3) has no
// message columns at all. The strings are dereferenced unchecked and must not be null. The 2D
// resource id is the character id itself, which makes picture names predictable.
Values Chara(int id, int rarity, const char* voice, const char* direction, const char* dictKey, int imageScale) {
    Values row = shoptest::Character(id, rarity);
    row.push_back({"resource_2d_id", std::to_string(id)});
    row.push_back({"image_scale", std::to_string(imageScale)});
    if (*voice) row.push_back({"gacha_message_bank_event", voice});
    if (*direction) row.push_back({"gacha_message_direction", direction});
    if (*dictKey) row.push_back({"gacha_message_dict_key", dictKey});
    return row;
}

void GachaTest::SetUp() {
    ShopWorldTest::SetUp();
    // Manual rendering is chosen before Init, so the engine comes up in that mode. If Init fails,
    // the ASSERT ends the set-up and the test body is skipped, but TearDown still runs and has to
    // cope with an empty root and no shader.
    SoundKit::SoundEngine::SetManualRenderForTests(true);
    ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
    soundengine::SoundBankData bank;
    bank.name = "SE_GACHA";
    // Bank and map are filled together: each event needs an entry in the bank file and an info
    // that names that file. The events carry no actions, so posting one leaves a record and plays
    // nothing.
    auto* map = managed::New<SoundManager::SoundBankInfoMap>();
    for (const char* name : {"Stop_All_Except_BGM09_home", "Play_SE_UI_SKIP", "Set_BGM09_HOME_MUTE", "Play_VO_GACHA_A",
                             "Play_VO_GACHA_B", "Play_SE_GACHA_FLASH"}) {
        bank.events.push_back(soundengine::BankEvent{name, {}});
        auto* info = managed::New<Vantor::Model::SoundBankInfo>();
        info->EventName = S(name);
        info->FileName = S("SE_GACHA.bnk");
        map->set_Item(S(name), info);
    }
    System::String* skip = SoundManager::GetSeEventName(Vantor::Common::SeEvent::Skip);
    // The skip event's name comes from SoundManager and may already be in the list above. It is
    // added only when absent, so that the bank does not hold the same event twice.
    if (!map->ContainsKey(skip)) {
        bank.events.push_back(soundengine::BankEvent{U(skip), {}});
        auto* info = managed::New<Vantor::Model::SoundBankInfo>();
        info->EventName = skip;
        info->FileName = S("SE_GACHA.bnk");
        map->set_Item(skip, info);
    }
    const std::vector<uint8_t> bytes = soundengine::WriteSoundBank(bank);
    // The stream is a temporary, destroyed at the end of this statement, so the file is written
    // out and closed before the bank list is handed over below.
    std::ofstream(U(SoundKit::SoundEngine::GetBankFolderPath()) + "SE_GACHA.bnk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    SoundManager::SetSoundBankInfoList(map);
    // Throws away what the set-up itself has caused, so a test's first TakePostedEvents starts
    // from nothing.
    soundengine::TakeCallRecords();

    GachaTest* self = this;
    // Makes one recording loader for each kind of texture. It never calls back by itself; it
    // stores the name, the kind and the callback. The callback goes into a managed handle because
    // the request outlives the loader call.
    auto record = [self](bool localized) {
        return managed::NewDelegate<GachaTextureLoaders::Loader>(
            [self, localized](System::String* name, GachaTextureLoaders::Callback* callback) {
                self->requests_.push_back(Request{U(name), localized, managed::Handle(callback)});
            });
    };
    // The order of the arguments matters: plain loader first, localized second. Both hold a raw
    // pointer to this fixture, so TearDown must remove them before the fixture is destroyed.
    GachaTextureLoaders::Replace(record(false), record(true));
    root_ = managed::Handle(managed::New<GameObject>(S("GachaRoot")));
}

// The loaders go first, so nothing more can be recorded, and then the pending callbacks are let
// go. The base class is torn down last, as it was set up first.
void GachaTest::TearDown() {
    GachaTextureLoaders::Replace(nullptr, nullptr);
    requests_.clear();
    // The shader was created as an engine object, so clearing its managed handle is not enough and
    // it is destroyed by instance id. The lookup may find nothing if the object is already gone,
    // and an id of 0 means that no test needed a shader.
    if (shaderId_ != 0)
        if (Morva::Object* shader = FindObjectFromInstanceID(shaderId_)) DestroySingleObject(shader);
    shaderId_ = 0;
    shader_ = {};
    root_ = {};
    for (auto& anchor : anchors_) anchor = {};
    SoundKit::SoundEngine::Term();
    ShopWorldTest::TearDown();
}

// Writes a whole master, so a second call within a test replaces the characters of the first. Raw
// images are numbered from 1 and get the .pb ending here: the paths {"a", "b"} become id 1 with
// "a.pb" and id 2 with "b.pb". Pass the paths without the ending.
void GachaTest::WriteCharacters(const std::vector<Values>& characters, const rewardstest::Texts& texts,
                                const std::vector<std::string>& rawImages) {
    std::vector<Values> raw;
    int id = 1;
    for (const std::string& path : rawImages)
        raw.push_back({{"id", std::to_string(id++)}, {"tag", "GACHA"}, {"path", path + ".pb"}, {"version", "1"}});
    WriteMaster(shoptest::ShopMaster(texts, {{"m_character", characters}, {"m_raw_image", raw}}));
}

// Each pair is a character id and its rarity. The rarity is not checked against the character's
// row, so the caller must keep the two equal. The order of the pairs is the order of the array,
// and an empty list gives an array of length 0.
managed::Array<Vantor::Model::GachaDrawInfo*>* GachaTest::Draw(const std::vector<std::pair<int, int>>& idAndRarity) {
    auto* infos = managed::Array<Vantor::Model::GachaDrawInfo*>::New(static_cast<int32_t>(idAndRarity.size()));
    for (size_t i = 0; i < idAndRarity.size(); ++i) {
        auto* info = managed::New<Vantor::Model::GachaDrawInfo>();
        info->set_GachaId(1);
        info->set_ContentId(idAndRarity[i].first);
        info->set_Rarity(idAndRarity[i].second);
        (*infos)[static_cast<int32_t>(i)] = info;
    }
    return infos;
}

// Lists only what is still pending, in the order of the requests and with repeats kept. Read it
// before answering.
std::vector<std::string> GachaTest::RequestedNames(bool localized) {
    std::vector<std::string> out;
    for (const Request& r : requests_)
        if (r.localized == localized) out.push_back(r.name);
    return out;
}

// Half as wide as high, so 64 gives 32 x 64. A height of 1 would halve to 0, hence the lower limit
// of 1 for the width.
MorvaEngine::Texture2D* GachaTest::TextureOfHeight(int height) {
    return managed::New<MorvaEngine::Texture2D>(height / 2 > 0 ? height / 2 : 1, height);
}

// Answers the oldest pending request of that name, whichever loader it came through. Two requests
// for one name need two calls. A name that is not pending fails the test without stopping it.
void GachaTest::Answer(const std::string& name, int height) {
    for (size_t i = 0; i < requests_.size(); ++i) {
        if (requests_[i].name != name) continue;
        // The request is moved out and erased before its callback runs, because the callback may
        // ask for more textures and so grow the list, which would leave a reference into it
        // dangling.
        Request request = std::move(requests_[i]);
        requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
        request.callback.Get()->Invoke(S(name.c_str()), TextureOfHeight(height));
        return;
    }
    ADD_FAILURE() << "no request for " << name;
}

void GachaTest::AnswerAll(int height) { AnswerAllBut("", height); }

// The names are copied first, since each answer changes the list. Requests made by the callbacks
// are not in the copy and stay pending, so loading in several stages takes several calls. A name
// requested twice is copied twice and answered twice.
void GachaTest::AnswerAllBut(const std::string& except, int height) {
    std::vector<std::string> names;
    for (const Request& r : requests_)
        if (r.name != except) names.push_back(r.name);
    for (const std::string& name : names) Answer(name, height);
}

// Empties the whole call record, including lines that are not posts, so each call returns only
// what came after the one before.
std::vector<std::string> GachaTest::TakePostedEvents() {
    std::vector<std::string> posted;
    for (const std::string& line : soundengine::TakeCallRecords())
        if (line.rfind("PostEvent ", 0) == 0) posted.push_back(line.substr(10, line.find(' ', 10) - 10));
    return posted;
}

namespace {
// A null parent leaves the object at the top level of the scene.
GameObject* Node(GameObject* parent, const std::string& name) {
    auto* object = managed::New<GameObject>(S(name.c_str()));
    if (parent != nullptr) object->get_transform()->SetParent(parent->get_transform(), false);
    return object;
}
// The AnimationCutView has to be on the object itself, since View and End look for it there.
GameObject* CutObject(GameObject* parent, const std::string& name) {
    GameObject* object = Node(parent, name);
    object->AddComponent<AnimationCutView>();
    return object;
}
UITexture* TextureWidget(GameObject* parent, const std::string& name) {
    return Node(parent, name)->AddComponent<UITexture>();
}
}  // namespace

// The shader is made on first use and shared from then on, while each renderer gets a material of
// its own, so a texture set on one does not show up on the others. The _MainTex property is
// declared so that the material has a place for it.
void GachaTest::AddParticle(GameObject* object) {
    if (!shader_.Get()) {
        Morva::Shader* shader = CreateObject<Morva::Shader>();
        shader->SetScriptText(
            "Shader \"Test/Gacha\" { Properties { _MainTex (\"Tex\", 2D) = \"white\" {} } SubShader { Pass { } } }");
        shaderId_ = shader->GetInstanceID();
        shader_ = managed::Handle(static_cast<MorvaEngine::Shader*>(GetScriptingWrapper(shader)));
    }
    auto* renderer = object->AddComponent<MorvaEngine::MeshRenderer>();
    auto* materials = managed::Array<MorvaEngine::Material*>::New(1);
    (*materials)[0] = managed::New<MorvaEngine::Material>(shader_.Get());
    renderer->set_sharedMaterials(materials);
}

MorvaEngine::Renderer* GachaTest::Particle(GameObject* parent, const std::string& name) {
    GameObject* object = Node(parent, name);
    AddParticle(object);
    return object->GetComponent<MorvaEngine::Renderer>();
}

// Builds the objects R2 to R5 under the root, each with a path manager whose fields point at its
// own children. Almost every cut object bears the name of its field, which is what lets Obj find
// it by that name.
CharaGachaController* GachaTest::BuildManagerScene() {
    GameObject* host = Node(Root(), "Controller");
    auto* controller = host->AddComponent<CharaGachaController>();
    controller->backGroundCamera = Node(Root(), "BackGroundCamera");
    for (int rarity = 2; rarity <= 5; ++rarity) {
        GameObject* r = Node(Root(), "R" + std::to_string(rarity));
        auto* manager = r->AddComponent<CharaGachaPathManager>();
        // The rarity is set before Start is called by hand, so Start already sees it; the cut
        // objects are filled in only afterwards.
        manager->rarityNum = rarity;
        manager->Start();
        manager->cut01 = CutObject(r, "cut01");
        manager->cut02 = CutObject(r, "cut02");
        manager->cut03Ray = CutObject(r, "cut03Ray");
        manager->cut03DialogA = CutObject(r, "cut03DialogA");
        manager->cut03DialogB = CutObject(r, "cut03DialogB");
        manager->cut03Telop = CutObject(r, "cut03Telop");
        // The label begins with text, so one that nobody has touched reads "scene subtitle" and
        // not empty.
        Node(manager->cut03Telop.Get(), "Label")->AddComponent<UILabel>()->set_text(S("scene subtitle"));
        TextureWidget(manager->cut03DialogA.Get(), "dialog_a");
        TextureWidget(manager->cut03DialogA.Get(), "cut03_bg");
        manager->cut04BgRarity = CutObject(r, "cut04BgRarity");
        manager->cut04Chara = CutObject(r, "cut04Chara");
        manager->cut04Obi = CutObject(r, "cut04Obi");
        manager->cut04Sparks = CutObject(r, "cut04Sparks");
        manager->charaNameLabel = Node(manager->cut04Obi.Get(), "name")->AddComponent<UILabel>();
        manager->charaBg = TextureWidget(manager->cut04BgRarity.Get(), "chara_bg");
        // The order is fixed: index 0 is the character, index 1 its shadow.
        auto* chara = managed::Array<UITexture*>::New(2);
        (*chara)[0] = TextureWidget(manager->cut04Chara.Get(), "chara");
        (*chara)[1] = TextureWidget(manager->cut04Chara.Get(), "chara_shadow");
        manager->charaRarity = chara;
        manager->cut03RayRarity = TextureWidget(manager->cut03Ray.Get(), "ray");
        manager->twinkle = Particle(manager->cut01.Get(), "twinkle");
        auto* sparks = managed::Array<MorvaEngine::Renderer*>::New(1);
        (*sparks)[0] = Particle(manager->cut04Sparks.Get(), "spark");
        manager->sparks = sparks;
        if (rarity == 2) controller->rarity2PathManager = manager;
        if (rarity == 3) controller->rarity3PathManager = manager;
        if (rarity == 4) controller->rarity4PathManager = manager;
        if (rarity == 5) controller->rarity5PathManager = manager;
    }
    // Started last, when all four managers and their cuts are in place.
    controller->Start();
    return controller;
}

// Obj(3, "cut01") looks for R3 under the root and then for its child cut01. It gives null if
// either is absent, for example before BuildManagerScene has run.
GameObject* GachaTest::Obj(int rarity, const char* field) {
    Transform* r = Root()->get_transform()->Find(S(("R" + std::to_string(rarity)).c_str()));
    Transform* child = r ? r->Find(S(field)) : nullptr;
    return child ? child->get_gameObject() : nullptr;
}

AnimationCutView* GachaTest::View(GameObject* object) { return object->GetComponent<AnimationCutView>(); }

// Reports one animation end. There is no null check, so the object must exist and carry a cut
// view.
void GachaTest::End(GameObject* object) { View(object)->AnimationEnd(); }

// Lays out the objects under five anchors, whose index here is the number that make and Anchored
// take. Without sparks the fifth anchor stays empty for every rarity.
void GachaTest::BuildAnchoredScene(bool withSparks) {
    const char* names[5] = {"AnimationRoot", "AnchorCenter", "AnchorBottom", "AnchorCenterObi", "AnchorLeftBottom"};
    GameObject* anchors[5];
    for (int i = 0; i < 5; ++i) anchors[i] = Node(Root(), names[i]);
    // Walks a slash path, reuses what is already there and creates the rest. After "cut02", the
    // path "cut02/cut02_fade" finds cut02 again and adds only cut02_fade beneath it. Without the
    // reuse there would be two cut02 objects, and a lookup could hit the wrong one.
    auto make = [&](int anchor, const std::string& path, bool cut) {
        GameObject* parent = anchors[anchor];
        size_t start = 0;
        GameObject* object = nullptr;
        while (start <= path.size()) {
            const size_t slash = path.find('/', start);
            const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            Transform* existing = parent->get_transform()->Find(S(part.c_str()));
            object = existing ? existing->get_gameObject() : Node(parent, part);
            parent = object;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        // Only the last object of the path becomes a cut, and only once; the objects on the way to
        // it stay plain.
        if (cut && object->GetComponent<AnimationCutView>() == nullptr) object->AddComponent<AnimationCutView>();
        return object;
    };
    // Cut02 and the telop are shared by all rarities, so they are made once, outside the loop.
    make(1, "cut02", true);
    make(1, "cut02/cut02_fade", false)->AddComponent<UITexture>();
    make(1, "cut02/cut02_bg", false)->AddComponent<UITexture>();
    make(2, "cut03_dialog_telop", true);
    make(2, "cut03_dialog_telop/cut03_telop/Label", false)->AddComponent<UILabel>()->set_text(S("scene subtitle"));
    for (int rarity = 2; rarity <= 5; ++rarity) {
        const std::string r = "rarity_" + std::to_string(rarity);
        make(0, "cut01_" + r, true);
        // The bare names are wrapped in std::string because a braced list in a range loop needs a
        // single element type. The flare_anim_rarity_3 path is fixed, so cut01_rarity_2 gets it
        // just as cut01_rarity_3 does.
        for (const std::string& p :
             {std::string("butterfly_anim/butterfly/body"), "butterfly_anim/kirakira_" + r, "flare_anim/flare_" + r,
              std::string("flare_anim_rarity_3/flare_rarity_3"), "line_" + r, "butterfly_sub_" + r,
              "linework_anim/linework_anim01/linework_" + r, "linework_anim/linework_anim02/linework_" + r,
              "linework_anim/linework_anim03/linework_" + r, std::string("twinkle")}) {
            GameObject* o = make(0, "cut01_" + r + "/" + p, false);
            // Only the last object of each path gets a renderer: for
            // "butterfly_anim/butterfly/body" that is body, not the two above it.
            AddParticle(o);
        }
        make(1, "cut03_ray_" + r, true);
        for (const std::string& p : {"ray_" + r, std::string("fade"), std::string("cut03_bg")})
            make(1, "cut03_ray_" + r + "/" + p, false)->AddComponent<UITexture>();
        make(1, "cut04_bg_" + r, true);
        make(1, "cut04_bg_" + r + "/cut04_rarity_all/chara_all/chara_bg_" + r, false)->AddComponent<UITexture>();
        make(1, "cut04_bg_" + r + "/cut04_rarity_all/black_bg_all/black_bg", false)->AddComponent<UITexture>();
        make(2, "cut04_chara_" + r, true);
        for (const std::string& p :
             {"chara_all/chara/chara_" + r, "chara_all/chara/chara_shadow_" + r, "chara_all_add/chara_" + r + "_add",
              "chara_all_add_02/chara_" + r + "_add_02", "chara_all_add_03/chara_" + r + "_add_03"})
            make(2, "cut04_chara_" + r + "/cut04_rarity_all/" + p, false)->AddComponent<UITexture>();
        make(3, "cut04_obi_" + r, true);
        for (const std::string& p : {"chara_rarity/chara_obi_" + r, "chara_rarity/chara_moji_" + r,
                                     "chara_rarity_add/chara_moji_" + r + "_add"})
            make(3, "cut04_obi_" + r + "/cut04_rarity_all/" + p, false)->AddComponent<UITexture>();
        make(3, "cut04_obi_" + r + "/cut04_rarity_all/chara_rarity/chara_hoshi/star1", false)
            ->AddComponent<UITexture>();
        make(3, "cut04_obi_" + r + "/cut04_rarity_all/chara_name_Label", false)->AddComponent<UILabel>();
        // A rarity's sparks are one cut with a renderer below it. Leaving them out removes the cut
        // object too, not just the renderer.
        if (withSparks) {
            make(4, "cut04_sparks_" + r, true);
            GameObject* all = make(4, "cut04_sparks_" + r + "/cut04_rarity_all/sparks_all", false);
            Particle(all, "spark");
        }
    }
    // Dialogs are told apart by direction, not by rarity, so a single A and a single B serve all
    // characters.
    for (const char* direction : {"A", "B"}) {
        GameObject* dialog = make(1, std::string("cut03_dialog_") + direction, true);
        TextureWidget(dialog, "dialog");
    }
    // The handles are stored at the end, so lookups by anchor work only once the scene is
    // complete.
    for (int i = 0; i < 5; ++i) {
        anchors_[i] = managed::Handle(anchors[i]->get_transform());
    }
}

// Gives null for a path that does not exist. Tests that use the result directly therefore need a
// path that BuildAnchoredScene has made.
GameObject* GachaTest::Anchored(int anchor, const std::string& path) {
    Transform* child = AnchorOf(anchor)->Find(S(path.c_str()));
    return child ? child->get_gameObject() : nullptr;
}

}  // namespace gachatest
