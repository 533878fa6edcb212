#include "game/menus/character-theater/tests/TheaterTestWorld.h"

#include <fstream>

#include "game/common/SoundManager.h"
#include "game/menus/character-theater/views/FullScreenViews.h"
#include "game/model/SoundBankInfo.h"
#include "platform/audio/SoundBank.h"
#include "platform/audio/SoundEngine.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Dictionary.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace theatertest {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using Vantor::Common::SeEvent;
using Vantor::Common::SoundManager;

void TheaterTest::SetUp() {
    GameWorldTest::SetUp();
    SoundKit::SoundEngine::SetManualRenderForTests(true);
    ASSERT_EQ(SoundKit::SoundEngine::Init(), SoundKit::SoundResult::Success);
    // The theater's effects in a bank of their own, known to the manager's map.
    soundengine::SoundBankData bank;
    bank.name = "SE_STORY";
    auto* map = managed::New<SoundManager::SoundBankInfoMap>();
    for (SeEvent effect : {SeEvent::StoryTap, SeEvent::Skip}) {
        System::String* event = SoundManager::GetSeEventName(effect);
        bank.events.push_back(soundengine::BankEvent{U(event), {}});
        auto* info = managed::New<Vantor::Model::SoundBankInfo>();
        info->EventName = event;
        info->FileName = S("SE_STORY.bnk");
        map->set_Item(event, info);
    }
    const std::vector<uint8_t> bytes = soundengine::WriteSoundBank(bank);
    std::ofstream(U(SoundKit::SoundEngine::GetBankFolderPath()) + "SE_STORY.bnk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    SoundManager::SetSoundBankInfoList(map);
    soundengine::TakeCallRecords();

    auto* root = managed::New<GameObject>(S("TheaterPanel"));
    panel_ = root->AddComponent<UIPanel>();
}

void TheaterTest::TearDown() {
    SoundManager::SetSoundBankInfoList(nullptr);
    SoundKit::SoundEngine::Term();
    GameWorldTest::TearDown();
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

void TheaterTest::MakeScreen(int32_t width, int32_t height) {
    UIWidget* screen = MakeWidget("Screen", width, height);
    screen->get_gameObject()->AddComponent<Vantor::Menus::CharacterTheater::FullScreenSizeView>();
    Frame(0.02);  // Start measures the sides
}

std::vector<std::string> TheaterTest::TakePostedEvents() {
    std::vector<std::string> posted;
    for (const std::string& line : soundengine::TakeCallRecords()) {
        if (line.rfind("PostEvent ", 0) != 0) continue;
        const std::string rest = line.substr(10);
        posted.push_back(rest.substr(0, rest.find(' ')));
    }
    return posted;
}

}  // namespace theatertest
