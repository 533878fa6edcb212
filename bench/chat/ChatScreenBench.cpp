// Opening the chat screen with a full history: ChatScene.AddChatChild for each of the 150 kept lines (a line
// made from its prefab, sized, given its text, put under the table, the table laid out again and the list
// reset) against making the same 150 lines and laying the table out once.
#include <benchmark/benchmark.h>

#include <string>

#include "framework/core/logging/Logger.h"
#include "game/common/ScenePrefabs.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/chat/ChatScene.h"
#include "game/startup/GameRegistration.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/text/BMFont.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace {
using MorvaEngine::GameObject;
using System::String;
using Vantor::Menus::Chat::ChatMessage;
using Vantor::Menus::Chat::ChatScene;

constexpr int kLines = 150;

GameObject* Child(const char* name, GameObject* parent) {
    auto* go = managed::New<GameObject>(String::New(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

struct ChatBenchWorld : gametest::GameWorldTest {
    managed::Handle<GameObject> linePrefab;
    managed::Handle<managed::List<ChatMessage*>> history;

    void TestBody() override {}
    // The frame after the screen went: its delayed calls and destructions run, outside the timing.
    void EndFrame() { Frames(1); }

    ChatBenchWorld() {
        // The world a player has: the whole game assembly, every engine manager, frames on a stepped clock.
        GameWorldTest::SetUp();
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // A line as its prefab has it: a label in a grid font, growing in height with its text.
        GameObject* prefab = Child("Message", nullptr);
        prefab->SetActive(false);
        UIFont* font = Child("Font", prefab)->AddComponent<UIFont>();
        BMFont* table = font->get_bmFont();
        table->set_charSize(24);
        table->set_texWidth(512);
        table->set_texHeight(512);
        for (int32_t code = ' '; code <= '~'; ++code) {
            BMGlyph* glyph = table->GetGlyph(code, true);
            glyph->width = code == ' ' ? 0 : 8;
            glyph->height = code == ' ' ? 0 : 20;
            glyph->advance = 10;
        }
        auto* label = prefab->AddComponent<UILabel>();
        label->set_bitmapFont(font);
        label->set_fontSize(24);
        label->set_overflowMethod(UILabel::Overflow::ResizeHeight);
        linePrefab.Reset(prefab);
        Vantor::Common::SetScenePrefabForTests(String::New(ChatScene::ChatPrefabPath), prefab);
        history.Reset(managed::New<managed::List<ChatMessage*>>());
        for (int i = 0; i < kLines; ++i) {
            history->Add(managed::New<ChatMessage>(ChatMessage::MessageType::Player, String::New("Mira"),
                                                   String::New("900001"),
                                                   String::New("line " + std::to_string(i) + " of the room's talk")));
        }
    }
};

ChatBenchWorld& World() {
    static ChatBenchWorld world;
    return world;
}

// The screen's list: a clipping panel with its scroll view and the table under it.
ChatScene* MakeScreen() {
    GameObject* root = Child("Chat", nullptr);
    auto* scene = root->AddComponent<ChatScene>();
    GameObject* list = Child("List", root);
    auto* panel = list->AddComponent<UIPanel>();
    panel->set_clipping(UIPanel::Clipping::SoftClip);
    panel->set_baseClipRegion(MorvaEngine::Vector4{280.0f, 137.0f, 560.0f, 275.0f});
    scene->messageScrollPanel = panel;
    scene->messageScroll = list->AddComponent<UIScrollView>();
    scene->chatTable = Child("Table", list)->AddComponent<UITable>();
    scene->chatTable->columns = 1;
    scene->chatMessageWidth = 560;
    return scene;
}

void BM_OpenWithFullHistoryLineByLine(benchmark::State& state) {
    World();
    managed::List<ChatMessage*>* history = World().history.Get();
    for (auto _ : state) {
        state.PauseTiming();
        ChatScene* scene = MakeScreen();
        state.ResumeTiming();
        for (int32_t i = 0; i < history->get_Count(); ++i) scene->AddChatChild(history->get_Item(i));
        state.PauseTiming();
        MorvaEngine::Object::DestroyImmediate(scene->get_gameObject());
        World().EndFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenWithFullHistoryLineByLine)->Unit(benchmark::kMillisecond);

void BM_SameLinesInOneTablePass(benchmark::State& state) {
    World();
    managed::List<ChatMessage*>* history = World().history.Get();
    for (auto _ : state) {
        state.PauseTiming();
        ChatScene* scene = MakeScreen();
        state.ResumeTiming();
        MorvaEngine::Transform* table = scene->chatTable->get_transform();
        for (int32_t i = 0; i < history->get_Count(); ++i) {
            GameObject* line = Vantor::Common::SpawnScenePrefab(String::New(ChatScene::ChatPrefabPath), nullptr,
                                                                Pellings::LifeTimeEnum::Medium);
            auto* label = line->GetComponent<UILabel>();
            label->set_width(560);
            label->set_text(history->get_Item(i)->GetMessage(ChatMessage::DisplaySceneType::Default));
            line->get_transform()->set_parent(table);
            line->get_transform()->set_localScale(MorvaEngine::Vector3::get_one());
        }
        scene->chatTable->Reposition();
        scene->messageScroll->ResetPosition();
        state.PauseTiming();
        MorvaEngine::Object::DestroyImmediate(scene->get_gameObject());
        World().EndFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SameLinesInOneTablePass)->Unit(benchmark::kMillisecond);

}  // namespace
