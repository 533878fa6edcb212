// One frame of a playing theater against the same panels idle: three characters on stage (plain visuals, no
// standing pictures in this world), a reserved background, the talk window typing one character a frame out of
// a long page, and a camera shake running with the talk; the baseline frame has the same five panels active
// and nothing playing. The theater suite's stage world (its panel prefabs built in code) is driven by hand.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/tests/TheaterStage.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "game/menus/character-theater/views/WindowView.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace {
using masterdatatest::RecordRow;
using Vantor::Menus::CharacterTheater::CharacterTheaterController;
using Vantor::Menus::CharacterTheater::WindowView;

class Stage : public theatertest::TheaterStageTest {
  public:
    void TestBody() override {}
    void Begin() {
        SetUp();
        ServeStage();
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
    // Plays the row until its window is typing.
    void StartTyping() {
        player->Play(7, false, false, nullptr);
        WindowView* window = nullptr;
        FramesUntil(
            [&] {
                window = WindowView::get_Instance();
                return window != nullptr && window->get_IsShown() && window->displayLabel->get_text()->Length() > 0;
            },
            600);
    }
    void Idle() { player->SetAllPanelActive(true); }
    void Step() { Frame(1.0 / 60.0); }
    bool Typing() { return !WindowView::get_Instance()->get_IsWaitingTap(); }
    // Taps every page away and waits for the closing sequence.
    void EndPlay() {
        for (int i = 0; i < 5000 && player->get_IsPlaying(); ++i) {
            Vantor::Menus::CharacterTheater::TapDispatcherView::get_Instance()->OnTapped();
            Step();
        }
    }
    CharacterTheaterController* player = nullptr;
};

void BM_PlayingTheaterFrame(benchmark::State& state) {
    Stage stage;
    stage.Begin();
    stage.StartTyping();
    for (auto _ : state) {
        if (!stage.Typing()) {
            state.PauseTiming();
            stage.EndPlay();
            stage.StartTyping();
            state.ResumeTiming();
        }
        stage.Step();
    }
    stage.EndPlay();
    stage.Finish();
}
BENCHMARK(BM_PlayingTheaterFrame)->Unit(benchmark::kMicrosecond);

void BM_IdlePanelsFrame(benchmark::State& state) {
    Stage stage;
    stage.Begin();
    stage.Idle();
    for (auto _ : state) stage.Step();
    stage.Finish();
}
BENCHMARK(BM_IdlePanelsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
