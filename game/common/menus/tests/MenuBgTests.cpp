// The menu background over a background object built here: the kind each scene shows, the image path of
// each kind from the master sections and the quest position, the layers and the camera per scene, when
// a load is skipped or made, the release of the textures, and the manager without the object.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/common/Scenes.h"
#include "game/common/menus/MenuBgController.h"
#include "game/common/tests/UserWorld.h"
#include "game/model/CurrentQuest.h"
#include "platform/managed/Delegate.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace menubgtest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using usertest::Row;
using Vantor::Common::Scenes;
using Vantor::Menus::Common::MenuBgController;
using Vantor::Menus::Common::MenuBgManager;
using Vantor::Menus::Common::MenuBgType;
using Vantor::Model::CurrentMainQuest;

SampleData::MasterTable Sections(std::vector<Row> rows) {
    return usertest::Table("m_main_quest_section",
                           {{"id", "INTEGER"},
                            {"name", "TEXT"},
                            {"description", "TEXT"},
                            {"background_resource_2d_id", "TEXT"},
                            {"key_visual_path", "TEXT"},
                            {"number", "INTEGER"},
                            {"coming_soon", "INTEGER"}},
                           std::move(rows));
}

class MenuBgTest : public usertest::UserWorldTest {
  protected:
    void SetUp() override {
        UserWorldTest::SetUp();
        WriteMaster({Sections({{"1", "one", "", "1", "", "1", "0"},
                               {"3", "three", "", "7", "", "3", "0"},
                               {"4", "four", "", "", "", "4", "0"}})});
        CurrentMainQuest::set_NewestSection(1);
        CurrentMainQuest::set_CurrentSection(3);
        CurrentMainQuest::set_CurrentDifficulty(2);
        TakeLoggerLines();
    }

    // "MenuBg(Clone)" as the title makes it from its template: a camera and three full-screen layers.
    MenuBgController* BuildBackground() {
        auto* root = managed::New<GameObject>(S("MenuBg(Clone)"));
        auto* camera = managed::New<GameObject>(S("Camera"));
        camera->get_transform()->SetParent(root->get_transform(), false);
        UITexture* layers[3];
        const char* names[] = {"Newest", "Quest", "Unique"};
        for (int i = 0; i < 3; ++i) {
            auto* go = managed::New<GameObject>(S(names[i]));
            go->get_transform()->SetParent(root->get_transform(), false);
            layers[i] = go->AddComponent<UITexture>();
        }
        auto* c = root->AddComponent<MenuBgController>();
        c->cameraObj = camera;
        c->newestBgTexture = layers[0];
        c->questBgTexture = layers[1];
        c->uniqueBgTexture = layers[2];
        return c;
    }
    static std::string Shown(MenuBgController* c) {
        std::string out = c->cameraObj->get_activeSelf() ? "camera" : "-";
        for (UITexture* layer : {c->newestBgTexture.Get(), c->questBgTexture.Get(), c->uniqueBgTexture.Get()})
            out += layer->get_gameObject()->get_activeSelf() ? " on" : " off";
        return out;
    }
    // The background's debug lines since the last call (the preference store logs its writes too).
    std::vector<std::string> BgLines() {
        std::vector<std::string> out;
        for (std::string& line : TakeLoggerLines("Debug"))
            if (line.rfind("Vantor.Menus.Common.MenuBgController: ", 0) == 0) out.push_back(line.substr(38));
        return out;
    }
    static MorvaEngine::Texture2D* Picture() { return managed::New<MorvaEngine::Texture2D>(2, 2); }
};

TEST_F(MenuBgTest, EachSceneHasOneKind) {
    MenuBgController* c = BuildBackground();
    MenuBgManager::get_Instance()->Initialize();
    struct Case {
        Scenes scene;
        MenuBgType type;
        bool enabled;
    };
    const Case cases[] = {
        {Scenes::MyPage, MenuBgType::Newest, true},
        {Scenes::Friend, MenuBgType::Newest, true},
        {Scenes::CharacterDetail, MenuBgType::Newest, true},
        {Scenes::QuestStageSelect, MenuBgType::Quest, true},
        {Scenes::QuestWorldMapPopup, MenuBgType::Quest, true},
        {Scenes::Shop, MenuBgType::Unique, true},
        {Scenes::SoulTree, MenuBgType::Unique, true},
        {Scenes::PresentBox, MenuBgType::NotDoEnything, true},
        {Scenes::CoinPopup, MenuBgType::NotDoEnything, true},
        {Scenes::QuestBattle, MenuBgType::Disable, false},
        {Scenes::Title, MenuBgType::Disable, false},
        {Scenes::None, MenuBgType::Disable, false},
        {Scenes::CharaGachaResult, MenuBgType::None, true},
        {Scenes::TheaterPlaying, MenuBgType::None, true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c->GetBgType(k.scene), k.type) << int(k.scene);
        EXPECT_EQ(MenuBgManager::get_Instance()->CheckBgEnableScene(k.scene), std::optional<bool>(k.enabled))
            << int(k.scene);
    }
    TakeLoggerLines();
    c->GetBgType(Scenes::QuestBattle);
    c->GetBgType(Scenes::CharaGachaResult);
    EXPECT_EQ(BgLines(),
              (std::vector<std::string>{"MenuBgType Disable : QuestBattle", "MenuBgType None : CharaGachaResult"}));
}

TEST_F(MenuBgTest, PathsFollowTheSectionsAndTheDifficulty) {
    MenuBgController* c = BuildBackground();
    c->Initialize();
    EXPECT_EQ(U(c->GetBgPath(MenuBgType::Newest)), "Background/Menus/bg_001_normal");
    EXPECT_EQ(U(c->GetBgPath(MenuBgType::Unique)), "Background/Menus/bg_001_normal");
    EXPECT_EQ(U(c->GetBgPath(MenuBgType::None)), "");
    EXPECT_EQ(U(c->GetBgPath(MenuBgType::Disable)), "");
    const char* const suffixes[] = {"normal", "hard", "veryhard", "easy", "easy"};
    for (int difficulty = 0; difficulty < 5; ++difficulty) {
        CurrentMainQuest::set_CurrentDifficulty(difficulty == 4 ? -1 : difficulty);
        EXPECT_EQ(U(c->GetBgPath(MenuBgType::Quest)), std::string("Background/Menus/bg_007_") + suffixes[difficulty]);
    }
    // A section without a background id, or no section at all, gives no path.
    TakeLoggerLines();
    for (int section : {4, 99}) {
        CurrentMainQuest::set_CurrentSection(section);
        EXPECT_EQ(U(c->GetBgPath(MenuBgType::Quest)), "");
    }
    EXPECT_EQ(BgLines(), (std::vector<std::string>(2, "MenuBgManager : ForceUpdateBg Invalid path!")));
    // Nothing shown is missing its texture: nothing to read again for a popup scene.
    EXPECT_EQ(U(c->GetBgPath(MenuBgType::NotDoEnything)), "");
}

TEST_F(MenuBgTest, LayersAndCameraPerScene) {
    MenuBgController* c = BuildBackground();
    c->Initialize();
    struct Step {
        Scenes scene;
        const char* shown;
    };
    // Popup kinds leave everything; scenes without a background turn only the camera off.
    const Step steps[] = {
        {Scenes::MyPage, "camera on off off"},
        {Scenes::PresentBox, "camera on off off"},
        {Scenes::QuestStageSelect, "camera off on off"},
        {Scenes::QuestBattle, "- off on off"},
        {Scenes::Shop, "camera off off on"},
        {Scenes::CharaGachaResult, "- off off on"},
        {Scenes::CoinPopup, "- off off on"},
    };
    for (const Step& s : steps) {
        c->UpdateBgActive(s.scene);
        EXPECT_EQ(Shown(c), s.shown) << int(s.scene);
    }
    c->ForceUpdateBgActive(true);
    EXPECT_EQ(Shown(c), "camera off off on");
}

TEST_F(MenuBgTest, ALoadIsMadeOnlyForAPathToRead) {
    MenuBgController* c = BuildBackground();
    c->Initialize();
    int done = 0;
    auto* count = managed::NewDelegate<System::Action>([&done] { ++done; });
    // No path (a scene without a background, a section without an id): the completion runs at once.
    c->ChangeBg(Scenes::QuestBattle, count);
    c->ChangeBg(Scenes::CharaGachaResult, count);
    CurrentMainQuest::set_CurrentSection(4);
    c->ChangeBg(Scenes::QuestStageSelect, count);
    EXPECT_EQ(done, 3);

    // The played section at very hard goes to the quest layer: a load is asked for, so the completion waits.
    CurrentMainQuest::set_CurrentSection(3);
    TakeLoggerLines();
    c->ChangeBg(Scenes::QuestStageSelect, count);
    EXPECT_EQ(BgLines(), (std::vector<std::string>{"LoadBg bgType = Quest", "LoadBg oldPath = ",
                                                   "LoadBg path = Background/Menus/bg_007_veryhard",
                                                   "LoadBg oldTexture null = True"}));
    EXPECT_EQ(done, 3);

    // A shown layer whose texture was released is read again for a popup scene, with its old path.
    c->UpdateBgActive(Scenes::MyPage);
    c->newestBgTexture->set_mainTexture(Picture());
    EXPECT_EQ(U(c->GetBgPath(MenuBgType::NotDoEnything)), "");
    c->AllReleaseBg();
    EXPECT_EQ(c->newestBgTexture->get_mainTexture(), nullptr);
    EXPECT_EQ(c->questBgTexture->get_mainTexture(), nullptr);
    EXPECT_EQ(c->uniqueBgTexture->get_mainTexture(), nullptr);
    c->ForceUpdateBg(nullptr, count);
    c->ForceUpdateBg(S(""), count);
    EXPECT_EQ(done, 3);  // an empty forced path loads nothing and calls nothing
}

TEST_F(MenuBgTest, WithoutTheObjectTheManagerDoesNothing) {
    MenuBgManager* m = MenuBgManager::get_Instance();
    EXPECT_EQ(m->CheckBgEnableScene(Scenes::MyPage), std::nullopt);
    int done = 0;
    m->ChangeBg(Scenes::MyPage, managed::NewDelegate<System::Action>([&done] { ++done; }));
    m->UpdateBgActive(Scenes::MyPage);
    m->AllReleaseBg();
    EXPECT_EQ(done, 0);

    // The object appears later: the next call finds it and initialises it once.
    MenuBgController* c = BuildBackground();
    EXPECT_FALSE(c->get_IsAlreadyInitialized());
    EXPECT_EQ(m->CheckBgEnableScene(Scenes::Shop), std::optional<bool>(true));
    EXPECT_TRUE(c->get_IsAlreadyInitialized());
    m->UpdateBgActive(Scenes::Shop);
    EXPECT_EQ(Shown(c), "camera off off on");
}

}  // namespace
}  // namespace menubgtest
