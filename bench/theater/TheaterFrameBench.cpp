// One frame of a playing theater against the same panels idle: three characters on stage (plain visuals, no
// standing pictures in this world), a reserved background, the talk window typing one character a frame out of
// a long page, and a camera shake running with the talk; the baseline frame has the same five panels active
// and nothing playing. The theater suite's stage world (its panel prefabs built in code) is driven by hand; the
// emotion effects a play caches are made from the sample's descriptions of them, as the game's built-in ones are.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/tests/TheaterStage.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Renderer.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace {
using masterdatatest::RecordRow;
using Vantor::Menus::CharacterTheater::CharacterTheaterController;
using Vantor::Menus::CharacterTheater::WindowView;

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "TheaterFrameBench: %s\n", message.c_str());
    std::abort();
}

class Stage : public theatertest::TheaterStageTest {
  public:
    void TestBody() override {}
    void Begin() {
        SetUp();
        // The UI camera as the game's levels set theirs: orthographic, a unit size, clip planes at -10 and 10.
        auto* camera = uiRoot_->GetComponentInChildren<MorvaEngine::Camera>();
        if (camera == nullptr) Fail("the stage has no camera");
        camera->set_orthographic(true);
        camera->set_orthographicSize(1.0f);
        camera->set_nearClipPlane(-10.0f);
        camera->set_farClipPlane(10.0f);
        ServeStage();
        ServeEmotionEffects();
        std::string text;
        for (int i = 0; i < 60; ++i) text += "Sentence number " + std::to_string(i) + " goes on. ";
        RecordRow row{{"id", "1"},
                      {"theater_id", "7"},
                      {"background_resource_2d_id", "3"},
                      {"m_character_visual_id_window_narrator", "9"},
                      {"window_text", text},
                      {"window_text_speed", "4"},  // no time between characters: one a frame
                      {"shake_screen", "2"},
                      {"shake_screen_timing", "3"}};
        const char* sides[] = {"left", "center", "right"};
        for (int i = 0; i < 3; ++i) {
            row[std::string("m_character_visual_id_") + sides[i]] = std::to_string(8 + i);
            row[std::string(sides[i]) + "_character_position"] = std::to_string(2 + 4 * i);
            row[std::string(sides[i]) + "_character_appearance"] = "1";
        }
        WriteMasterDatabase({theatertest::Theaters({row}), theatertest::PlainVisuals({8, 9, 10})});
        player = MakePlayer();
    }
    void Finish() { TearDown(); }
    // Plays the row until its window is typing (74 frames). Plain frames: the suite's FramesUntil sleeps a
    // millisecond before each frame for work other threads hand back, and the theater's start hands none, so
    // those sleeps only made a run of the benchmark take minutes (a page types 116 frames between restarts).
    void StartTyping() {
        player->Play(7, false, false, nullptr);
        for (int i = 0; i < 600; ++i) {
            WindowView* window = WindowView::get_Instance();
            if (window != nullptr && window->get_IsShown() && window->displayLabel->get_text()->Length() > 0) return;
            Step();
        }
        Fail("the theater's window did not start typing within 600 frames");
    }
    void Idle() { player->SetAllPanelActive(true); }
    // The untimed frames (a page's restart) also render the sound and hand its callbacks back, as the sound
    // engine's initializer does at each late update in the player's loop, so the instances of the pages played
    // before are reaped: this world starts the engine itself, and without it every page's effects stayed as
    // instances each later post walked (the frame's time grew with the run's length, 2.95 us at 48,000 frames
    // to 4.64 us at 2.6 million).
    void Step() {
        Frame(1.0 / 60.0);
        SoundKit::SoundEngine::RenderAudio();
        SoundKit::SoundEngine::PostCallbacks();
    }
    // The timed frames alone go through here (never inlined), so a profile can collect inside them and leave out
    // the untimed restarts, which step through Step.
    __attribute__((noinline)) void TimedStep() { Frame(1.0 / 60.0); }
    bool Typing() { return !WindowView::get_Instance()->get_IsWaitingTap(); }
    // Taps every page away and waits for the closing sequence.
    void EndPlay() {
        for (int i = 0; i < 5000 && player->get_IsPlaying(); ++i) {
            Vantor::Menus::CharacterTheater::TapDispatcherView::get_Instance()->OnTapped();
            Step();
        }
        if (player->get_IsPlaying()) Fail("the theater did not end within 5,000 tapped frames");
    }
    CharacterTheaterController* player = nullptr;

  private:
    // The nine built-in emotion effects as their descriptions make them: a sprite renderer in the described
    // tint, served under the described resource path (this world has no atlas, so no sprite).
    void ServeEmotionEffects() {
        for (int i = 1; i <= 9; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "UI_EMO_%03d", i);
            std::string path = MORVA_GAME_DESCRIPTIONS_DIR "/prefabs/";
            path += name;
            path += ".json";
            std::ifstream file(path);
            std::stringstream text;
            text << file.rdbuf();
            rapidjson::Document d;
            d.Parse<rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag>(text.str().c_str());
            if (!file || d.HasParseError() || !d.IsObject() || !d.HasMember("resource") || !d["resource"].IsString())
                Fail(path + ": not an effect description");
            auto* effect = managed::New<MorvaEngine::GameObject>(System::String::New(name));
            effect->SetActive(false);  // a resource, not part of the stage's frame
            if (d.HasMember("components") && d["components"].IsArray()) {
                for (const rapidjson::Value& component : d["components"].GetArray()) {
                    if (!component.IsObject() || !component.HasMember("class") || !component["class"].IsString() ||
                        std::string(component["class"].GetString()) != "SpriteRenderer")
                        continue;
                    auto* renderer = effect->AddComponent<MorvaEngine::SpriteRenderer>();
                    if (component.HasMember("fields") && component["fields"].IsObject() &&
                        component["fields"].HasMember("m_Color")) {
                        const rapidjson::Value& c = component["fields"]["m_Color"];
                        if (!c.IsArray() || c.Size() != 4) Fail(path + ": m_Color is not four numbers");
                        renderer->set_color(
                            MorvaEngine::Color{c[0].GetFloat(), c[1].GetFloat(), c[2].GetFloat(), c[3].GetFloat()});
                    }
                }
            }
            effects_.push_back(managed::Handle<MorvaEngine::GameObject>(effect));
            ServeResource(d["resource"].GetString(), effect);
        }
    }
    std::vector<managed::Handle<MorvaEngine::GameObject>> effects_;
};

// The plays of one level: then the world is made anew, untimed, as the game changes level between its screens.
// Each play replaces the stage's three character slots, which come from the resource pool and are destroyed in
// place, and their records stay in the resource database until a level change kills them (the game's scene load
// does); a run of thousands of plays in one level gave every later reaper pass and category kill a longer walk and
// the collector a larger heap (the playing frame 2.93 us at 24,000 frames, 3.46 us at 1.7 million).
constexpr int kPlaysPerLevel = 50;

void BM_PlayingTheaterFrame(benchmark::State& state) {
    auto stage = std::make_unique<Stage>();
    stage->Begin();
    stage->StartTyping();
    int plays = 1;
    for (auto _ : state) {
        if (!stage->Typing()) {
            state.PauseTiming();
            stage->EndPlay();
            if (plays % kPlaysPerLevel == 0) {
                stage->Finish();
                stage = std::make_unique<Stage>();
                stage->Begin();
            }
            stage->StartTyping();
            ++plays;
            state.ResumeTiming();
        }
        stage->TimedStep();
    }
    stage->EndPlay();
    stage->Finish();
}
BENCHMARK(BM_PlayingTheaterFrame)->Unit(benchmark::kMicrosecond);

void BM_IdlePanelsFrame(benchmark::State& state) {
    Stage stage;
    stage.Begin();
    stage.Idle();
    for (auto _ : state) stage.TimedStep();
    stage.Finish();
}
BENCHMARK(BM_IdlePanelsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
