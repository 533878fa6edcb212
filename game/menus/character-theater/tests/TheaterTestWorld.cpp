/*
 * Builds the world the theater tests run in and reads back which sounds they caused. SetUp makes a
 * sound bank, a panel and a glyph table in code, and the Make helpers then hang objects under that
 * panel, so they depend on SetUp having run. The screen widget is made only when a test calls
 * MakeScreen. Sound posts are read from the engine's call record, which both Take methods use up.
 */
#include "game/menus/character-theater/tests/TheaterTestWorld.h"

#include <fstream>

#include "game/common/SoundManager.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/model/SoundBankInfo.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace theatertest {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SeEvent;
using Vantor::Common::SoundManager;

void TheaterTest::SetUp() {
    MasterGameWorldTest::SetUp();
    SoundKit::SoundEngine::SetManualRenderForTests(true);
    // A failure here leaves SetUp at once with panel_ and font_ unset; gtest then skips the test
    // body but still runs TearDown.
    ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
    // The theater's effects in a bank of their own, known to the manager's map.
    soundengine::SoundBankData bank;
    bank.name = "SE_STORY";
    auto* map = managed::New<SoundManager::SoundBankInfoMap>();
    // A managed list, which the collector sees into, as a vector's storage it does not.
    auto* events = managed::New<System::Collections::Generic::List<System::String*>>();
    for (SeEvent effect :
         {SeEvent::StoryTap, SeEvent::Skip, SeEvent::PromotionRankUp, SeEvent::PromotionStarHigh,
          SeEvent::PromotionStarMiddle, SeEvent::SceneKakusei, SeEvent::EmoBikkuri, SeEvent::EmoJoyStar,
          SeEvent::EmoAngry, SeEvent::EmoSweat, SeEvent::EmoTrouble, SeEvent::EmoQuestion, SeEvent::EmoQuestion2,
          SeEvent::EmoFun, SeEvent::EmoShock, SeEvent::ScenePunch, SeEvent::StarLong})
        events->Add(SoundManager::GetSeEventName(effect));
    for (const char* name : {kTestSe, kTestBgm}) events->Add(S(name));
    // Each event goes into the bank with an empty second field and into the map under its own
    // name, so the bank file and the manager's map list the same events.
    for (System::String* event : *events) {
        bank.events.push_back(soundengine::BankEvent{U(event), {}});
        auto* info = managed::New<Vantor::Model::SoundBankInfo>();
        info->EventName = event;
        info->FileName = S("SE_STORY.bnk");
        map->set_Item(event, info);
    }
    const std::vector<uint8_t> bytes = soundengine::WriteSoundBank(bank);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the manager gets the map.
    std::ofstream(U(SoundKit::SoundEngine::GetBankFolderPath()) + "SE_STORY.bnk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    SoundManager::SetSoundBankInfoList(map);
    // Drops what was recorded during setup, so a test's first Take call doesn't return it.
    soundengine::TakeCallRecords();

    auto* root = managed::New<GameObject>(S("TheaterPanel"));
    // Must be set before the font is made, because Make without a parent reads panel_.
    panel_ = root->AddComponent<UIPanel>();

    font_ = Make("GridFont")->AddComponent<UIFont>();
    BMFont* table = font_->get_bmFont();
    table->set_charSize(32);
    table->set_texWidth(512);
    table->set_texHeight(512);
    for (int32_t code = ' '; code <= '~'; ++code) {
        BMGlyph* glyph = table->GetGlyph(code, true);
        // Cells are 32 pixels, 16 to a row: 'A' is 65 - 32 = 33, so column 1, row 2, at x 32, y
        // 64. The last, '~', lands at 448, 160, inside the 512 texture.
        glyph->x = ((code - ' ') % 16) * 32;
        glyph->y = ((code - ' ') / 16) * 32;
        // A space has no area to draw but still advances 10 like the rest.
        glyph->width = code == ' ' ? 0 : 8;
        glyph->height = code == ' ' ? 0 : 24;
        glyph->advance = 10;
    }
}

void TheaterTest::TearDown() {
    SoundManager::SetSoundBankInfoList(nullptr);
    SoundKit::SoundEngine::Term();
    MasterGameWorldTest::TearDown();
}

GameObject* TheaterTest::Make(const char* name, GameObject* parent) {
    auto* go = managed::New<GameObject>(S(name));
    GameObject* under = parent != nullptr ? parent : panel_->get_gameObject();
    go->get_transform()->SetParent(under->get_transform(), false);
    return go;
}

UIWidget* TheaterTest::MakeWidget(const char* name, int32_t width, int32_t height, GameObject* parent) {
    auto* widget = Make(name, parent)->AddComponent<UIWidget>();
    widget->set_width(width);
    widget->set_height(height);
    return widget;
}

UILabel* TheaterTest::MakeLabel(const char* name, int32_t width, int32_t height, GameObject* parent) {
    auto* label = Make(name, parent)->AddComponent<UILabel>();
    label->set_bitmapFont(font_.Get());
    label->set_fontSize(32);
    label->set_overflowMethod(UILabel::Overflow::ResizeHeight);
    label->set_width(width);
    label->set_height(height);
    return label;
}

void TheaterTest::MakeScreen(int32_t width, int32_t height) {
    UIWidget* screen = MakeWidget("Screen", width, height);
    screen->get_gameObject()->AddComponent<Vantor::Menus::CharacterTheater::FullScreenSizeView>();
    Frame(0.02);  // Start measures the sides
}

std::vector<std::string> TheaterTest::TakePostedEvents() {
    std::vector<std::string> posted;
    // Keeps the text before the first space; a line without one is kept whole, since find then
    // gives npos.
    for (const std::string& line : TakePostedLines()) posted.push_back(line.substr(0, line.find(' ')));
    return posted;
}

std::vector<std::string> TheaterTest::TakePostedLines() {
    std::vector<std::string> posted;
    // Taking empties the record, so calls other than posts are lost here too, and a second Take
    // call sees only newer posts.
    for (const std::string& line : soundengine::TakeCallRecords())
        if (line.rfind("PostEvent ", 0) == 0) posted.push_back(line.substr(10));
    return posted;
}

}  // namespace theatertest
