// Theater scripts from bytes: one to six rows of a theater (covers, special effects, flashes, the reserved
// backgrounds and their tints, camera shakes, window types, texts with markup, speeds, sizes, bounces, music
// and sound cues, and three slots of looks with any face, emotion, position number, entrance, exit, highlight
// and shake) written into the master database through the records' columns, played by the theater player on
// its stage of panel prefabs (the theater suite's, built in code) with taps and skip clicks the bytes place
// on the frames. Every play ends within the frame cap and calls OnFinished exactly once; nothing throws out
// of the player.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/masterdata/records/MAssetBundle.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/store/MConstant.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/character-theater/tests/TheaterStage.h"
#include "game/menus/character-theater/views/TapDispatcherView.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace {
using masterdatatest::RecordRow;
using Vantor::Menus::CharacterTheater::CharacterTheaterController;
using Vantor::Menus::CharacterTheater::SkipButtonView;
using Vantor::Menus::CharacterTheater::TapDispatcherView;

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_theater_script: %s\n", what);
    std::abort();
}

class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Pick(std::initializer_list<std::string> choices) {
        const int i = Byte() % int(choices.size());
        return *(choices.begin() + i);
    }
    std::string Number(int low, int high) { return std::to_string(low + Byte() % (high - low + 1)); }
    bool Done() const { return at_ >= size_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// The theater suite's stage world, driven by hand: one set-up and tear-down per input.
class Stage : public theatertest::TheaterStageTest {
  public:
    void TestBody() override {}
    void Begin() { SetUp(); }
    void Finish() { TearDown(); }

    void Play(Input& in) {
        ServeStage();
        std::vector<RecordRow> rows;
        const int count = 1 + in.Byte() % 6;
        for (int i = 0; i < count; ++i) rows.push_back(Row(in, i + 1));
        // The asset and constant tables (empty: no linework is downloaded) so a shouting row's linework load finds
        // nothing.
        WriteMasterDatabase(
            {theatertest::Theaters(rows), theatertest::PlainVisuals({8, 9}),
             masterdatatest::RecordTable(Vantor::Model::Orvels::MAssetMap::SELECT_STMT,
                                         {"asset_bundle_name", "asset_name"}, {}),
             masterdatatest::RecordTable(Vantor::Model::Orvels::MAssetBundle::SELECT_STMT,
                                         {"asset_bundle_name", "tag", "dependencies", "updated"}, {}),
             masterdatatest::RecordTable(Vantor::Model::Orvels::MConstant::SELECT_STMT, {"value", "description"}, {})});
        CharacterTheaterController* player = MakePlayer();
        int finished = 0;
        player->OnFinished = managed::NewDelegate<System::Action>([&finished] { ++finished; });
        if (System::Exception* e =
                managed::CatchManaged([&] { player->Play(7, true, (in.Byte() & 1) != 0, nullptr); })) {
            std::fprintf(stderr, "%s\n", e->ToString()->ToUTF8().c_str());
            Fail("Play threw");
        }
        // Frames of 1/30 s: each byte taps, clicks skip or waits; once the bytes run out, a tap every
        // tenth frame plays the scene to its end.
        constexpr int kCap = 9000;
        int frame = 0;
        for (; frame < kCap && player->get_IsPlaying(); ++frame) {
            const int action = in.Done() ? (frame % 10 == 0 ? 1 : 0) : in.Byte() % 16;
            if (action == 1 || action == 2) TapDispatcherView::get_Instance()->OnTapped();
            if (action == 3 && frame > 30) {
                SkipButtonView* skip = SkipButtonView::get_Instance();
                if (skip->get_gameObject()->get_activeSelf()) skip->OnClicked();
            }
            Frame(1.0 / 30.0);
        }
        if (player->get_IsPlaying()) Fail("the play did not end within the frame cap");
        Frames(40, 1.0 / 30.0);
        if (finished != 1) Fail("OnFinished was not called exactly once");
        if (CharacterTheaterController::get_Playing() != nullptr) Fail("a player still counts as playing");
    }

  private:
    static RecordRow Row(Input& in, int id) {
        RecordRow row{{"id", std::to_string(id)}, {"theater_id", "7"}};
        row["pre_full_screen_effect"] = in.Number(0, 14);
        row["post_full_screen_effect"] = in.Pick({"0", "0", "2", "12", "13", "7"});
        row["special_full_screen_effect"] = in.Number(0, 8);
        row["special_full_screen_effect_timing"] = in.Pick({"0", "10", "20", "30", "40", "25"});
        row["flash_effect"] = in.Number(0, 4);
        row["flash_effect_timing"] = in.Number(0, 3);
        row["background_resource_2d_id"] = in.Pick({"0", "1", "2", "3", ""});
        row["background_effect"] = in.Number(0, 3);
        row["m_character_visual_id_window_narrator"] = in.Pick({"8", "9", "8&9", "0", "", "7"});
        row["shake_screen"] = in.Number(0, 4);
        row["shake_screen_timing"] = in.Number(0, 4);
        row["window_type"] = in.Number(0, 2);
        row["window_text"] = in.Pick(
            {"Hi", "", "[red]red[-] words", "one[p]two", "a\nb\nc\nd\ne", "[Red]x[-]", "[p]", "x\n\n", "[blue]]["});
        row["window_text_speed"] = in.Number(0, 4);
        row["window_text_size"] = in.Number(0, 2);
        row["talk_with_bounce"] = in.Number(0, 3);
        row["bgm_event_name"] = in.Pick({"", kTestBgm});
        row["bgm_start_timing"] = in.Number(0, 4);
        row["se"] = in.Pick({"", std::string(kTestSe) + "=" + in.Number(1, 6), std::string(kTestSe) + "=9"});
        for (const char* side : {"left", "center", "right"}) {
            const std::string s = side;
            row["m_character_visual_id_" + s] = in.Pick({"8", "9", "0", "8"});
            row[s + "_character_face"] = in.Number(0, 9);
            row[s + "_character_emotion"] = in.Number(0, 10);
            row[s + "_character_position"] = in.Number(-1, 12);
            row[s + "_character_appearance"] = in.Number(0, 6);
            row[s + "_character_exit"] = in.Number(0, 4);
            row[s + "_character_force_highlight"] = in.Number(0, 1);
            row[s + "_character_shake"] = in.Number(0, 3);
            row[s + "_character_shake_timing"] = in.Number(0, 4);
        }
        row["event_name"] = in.Pick({"", "e"});
        return row;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    Stage stage;
    stage.Begin();
    stage.Play(in);
    stage.Finish();
    return 0;
}
