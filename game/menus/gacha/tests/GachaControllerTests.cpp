// The draw animation over the four per-rarity path managers: the best draw first, names requested once and
// readiness after the last raw and localized answer, the cut machine on synthetic clip events (reports, the
// two-frame overlap, the voiced dialog's three reports, the hand-over), taps, subtitles per character, the
// image names and the character scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/common/I18n.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/menus/gacha/CharaGachaController.h"
#include "game/menus/gacha/CharaGachaPathManager.h"
#include "game/menus/gacha/GachaAnimationCut.h"
#include "game/menus/gacha/GachaAnimationScale.h"
#include "game/menus/gacha/tests/GachaTestWorld.h"
#include "game/model/GachaModels.h"
#include "platform/audio/binding/SoundKit.h"
#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/Renderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace gacha_controller_tests {
namespace {
using gachatest::Chara;
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::Gacha;
using Vantor::Model::GachaDrawInfo;

// Reads the object's own flag only; an inactive parent doesn't make this false.
bool Active(GameObject* object) { return object->get_activeSelf(); }

class GachaControllerTest : public gachatest::GachaTest {
  protected:
    void SetUp() override {
        GachaTest::SetUp();
        // The rows differ where the cuts branch: 402 has an empty voice event, 501 and 502 share
        // direction A but not the voice or subtitle, and 503 asks for direction C, which the scene
        // has no dialog object for.
        WriteCharacters({Chara(301, 3), Chara(302, 3), Chara(201, 2), Chara(401, 4), Chara(402, 4, ""),
                         Chara(501, 5, "Play_VO_GACHA_A", "A", "voice_501"),
                         Chara(502, 5, "Play_VO_GACHA_B", "A", "voice_502"), Chara(503, 5, "Play_VO_GACHA_A", "C")},
                        {{"chara_name_301", "Three"},
                         {"chara_name_302", "Other three"},
                         {"chara_name_501", "Five"},
                         {"voice_501", "Hello from five"},
                         {"voice_502", "Hello from the other five"}});
    }
    // Initialised, every texture answered, started: Cut01 of the first character plays.
    CharaGachaController* Started(managed::Array<GachaDrawInfo*>* infos) {
        CharaGachaController* controller = BuildManagerScene();
        controller->Initialize(infos);
        // Two rounds of answers are needed: this one makes the controller ready, and
        // PreStartAnimation then waits for a second one before Cut01 shows.
        AnswerAll();
        EXPECT_TRUE(controller->get_WasCached());
        controller->PreStartAnimation();
        AnswerAll();  // the first character's own textures, confirmed
        return controller;
    }
};

TEST_F(GachaControllerTest, BestDrawMovesToTheFrontByOneSwap) {
    struct Case {
        std::vector<int> rarities;
        std::vector<int> order;  // original indexes after the sort
    };
    // In the third case the first 5 sits at index 3 and trades places with index 0, giving 3, 1,
    // 2, 0; the second 5 at index 7 stays. Equal rarities leave the order alone, and a negative
    // rarity loses to 2.
    for (const Case& c :
         {Case{{3, 5, 2, 5, 4}, {1, 0, 2, 3, 4}}, Case{{0, 0, 0}, {0, 1, 2}},
          Case{{3, 3, 4, 5, 3, 2, 3, 5, 3, 3}, {3, 1, 2, 0, 4, 5, 6, 7, 8, 9}}, Case{{-1, 2}, {1, 0}}}) {
        // The content id carries the original index, so reading the ids after the call shows where
        // each draw went.
        std::vector<std::pair<int, int>> draws;
        for (size_t i = 0; i < c.rarities.size(); ++i) draws.push_back({static_cast<int>(i), c.rarities[i]});
        auto* infos = Draw(draws);
        MoveBestDrawFirst(infos);
        std::vector<int> order;
        for (int32_t i = 0; i < infos->Length(); ++i) order.push_back((*infos)[i]->get_ContentId());
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(GachaControllerTest, TenDrawOpensInTheBestColoursAndRequestsEachNameOnce) {
    CharaGachaController* controller = BuildManagerScene();
    auto* infos =
        Draw({{301, 3}, {302, 3}, {401, 4}, {501, 5}, {301, 3}, {201, 2}, {302, 3}, {501, 5}, {301, 3}, {302, 3}});
    controller->Initialize(infos);
    // The first rarity-5 draw was at index 3, so it and the 301 at index 0 have changed places;
    // the later 501 at index 7 hasn't moved.
    EXPECT_EQ((*infos)[0]->get_ContentId(), 501);
    EXPECT_EQ((*infos)[3]->get_ContentId(), 301) << "the array is reordered in place";
    std::vector<int> rarities;
    for (int32_t r : *controller->get_RaritiesList()) rarities.push_back(r);
    // Each rarity is listed once, in order of first appearance after the swap: 5, 3, 4, then 2
    // from index 5.
    EXPECT_EQ(rarities, (std::vector<int>{5, 3, 4, 2}));
    EXPECT_EQ(controller->get_PlayerList()->get_Count(), 10);

    std::vector<std::string> raw = RequestedNames(false);
    // Sorting a copy brings equal names together, so adjacent_find catches a repeat wherever it
    // was requested. Repeats are likely here: four rarities share pictures such as the butterfly,
    // and 301 is drawn three times.
    std::vector<std::string> sorted = raw;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a name is requested once";
    EXPECT_NE(std::find(raw.begin(), raw.end(), "CharacterGacha/TexturesDialog/dialog_501"), raw.end());
    EXPECT_NE(std::find(raw.begin(), raw.end(), "CharacterGacha/ray_rarity_2"), raw.end());
    // The whole list is compared, so this also fixes the order: localized names follow the rarity
    // list.
    EXPECT_EQ(RequestedNames(true), (std::vector<std::string>{"chara_moji_rarity_5", "chara_moji_rarity_3",
                                                              "chara_moji_rarity_4", "chara_moji_rarity_2"}));
    // Nothing answered inside the requests; readiness only after the last raw and the last localized answer.
    EXPECT_FALSE(controller->get_WasCached());
    // Every raw name is answered here and one localized name is held back, which shows that the
    // raw answers alone don't make the controller ready.
    AnswerAllBut("chara_moji_rarity_2");
    EXPECT_FALSE(controller->get_WasCached());
    Answer("chara_moji_rarity_2", 32);
    EXPECT_TRUE(controller->get_WasCached());

    controller->PreStartAnimation();
    AnswerAll();
    EXPECT_TRUE(Active(Obj(5, "cut01"))) << "Cut01 of rarity 5";
    EXPECT_FALSE(Active(Obj(3, "cut01")));
    EXPECT_FALSE(controller->backGroundCamera->get_activeSelf());
}

TEST_F(GachaControllerTest, VoicedCharacterPlaysEveryCutAndHandsOverAtTheEnd) {
    // The subtitle check below needs a language other than Japanese, which would leave the scene's
    // own label text in place.
    SetDeviceLanguage("en");
    int lastCalls = 0;
    CharaGachaController* controller = BuildManagerScene();
    controller->OnPlayedLastCharacterAnimation =
        managed::NewDelegate<CharaGachaController::LastAction>([&lastCalls](bool value) {
            EXPECT_FALSE(value);
            ++lastCalls;
        });
    controller->Initialize(Draw({{501, 5}}));
    AnswerAll();
    ASSERT_TRUE(controller->get_WasCached());
    controller->PreStartAnimation();
    EXPECT_FALSE(Active(Obj(5, "cut01"))) << "waits for the first character's own textures";
    AnswerAll();
    CharaGachaPlayer* player = controller->get_CurrentPlayer();
    // Cut01, Cut02, the ray, the dialog at index 3 and Cut04.
    ASSERT_EQ(player->get_AnimationCutList()->get_Count(), 5);
    EXPECT_TRUE(Active(Obj(5, "cut01")));

    End(Obj(5, "cut01"));
    EXPECT_TRUE(Active(Obj(5, "cut02")));
    EXPECT_TRUE(Active(Obj(5, "cut01"))) << "the old cut stays under the new one";
    // One frame after the change the old cut is still on; after two more, three in all, it must be
    // off. The two checks together bracket the two-frame overlap.
    Frames(1);
    EXPECT_TRUE(Active(Obj(5, "cut01")));
    Frames(2);
    EXPECT_FALSE(Active(Obj(5, "cut01")));

    End(Obj(5, "cut02"));
    End(Obj(5, "cut03Ray"));
    ASSERT_TRUE(Active(Obj(5, "cut03DialogA")));
    EXPECT_EQ(U(View(Obj(5, "cut03DialogA"))->get_DialogBankEvent()), "Play_VO_GACHA_A");
    EXPECT_EQ(U(Obj(5, "cut03Telop")->GetComponentInChildren<UILabel>()->get_text()), "Hello from five");
    // Dialog object, subtitle object and the voice's end.
    End(Obj(5, "cut03DialogA"));
    // That makes two of the dialog's three reports, so Cut04 must still be off.
    End(Obj(5, "cut03Telop"));
    EXPECT_FALSE(Active(Obj(5, "cut04Chara")));
    // Sends the third report by hand in place of the voice's end; the next test gets it from the
    // sound engine instead.
    View(Obj(5, "cut03DialogA"))->AnimationEnd();
    EXPECT_TRUE(Active(Obj(5, "cut04Chara")));
    EXPECT_EQ(U(Obj(5, "cut04Obi")->GetComponentInChildren<UILabel>()->get_text()), "Five");

    // Five reports complete Cut04, and the character object sends two of them, hence its name
    // twice in the list.
    for (const char* cut : {"cut04BgRarity", "cut04Chara", "cut04Obi", "cut04Sparks", "cut04Chara"}) End(Obj(5, cut));
    EXPECT_EQ(lastCalls, 0) << "Cut04's end moves nothing on";
    // The hand-over point is a separate signal from the end reports. With a single character there
    // is no next player, so it calls the last-character action instead.
    View(Obj(5, "cut04Chara"))->EndAnimationCut04ForSuccessionGacha();
    EXPECT_EQ(lastCalls, 1);
}

TEST_F(GachaControllerTest, VoiceEndReachesTheDialogThroughTheSoundEngine) {
    CharaGachaController* controller = Started(Draw({{501, 5}}));
    // Each of these cuts completes on a single report, so after the loop the dialog is the current
    // cut.
    for (const char* cut : {"cut01", "cut02", "cut03Ray"}) End(Obj(5, cut));
    End(Obj(5, "cut03DialogA"));
    End(Obj(5, "cut03Telop"));
    // Empties the record of posted events, so the check below sees just the voice event.
    TakePostedEvents();
    View(Obj(5, "cut03DialogA"))->PlayAndSetEventEnd();
    EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{"Play_VO_GACHA_A"}));
    EXPECT_FALSE(Active(Obj(5, "cut04Chara")));
    // Audio is rendered and callbacks are delivered by hand in each pass, because the voice's end
    // arrives through an engine callback. The limit of 60 frames turns a lost callback into a
    // failure instead of an endless wait.
    ASSERT_TRUE(FramesUntil(
        [&] {
            SoundKit::SoundEngine::RenderAudio();
            SoundKit::SoundEngine::PostCallbacks();
            return Active(Obj(5, "cut04Chara"));
        },
        60))
        << "the voice's end is the dialog's last report";
    // The counter is the index of the cut to start next, so with Cut04 running at index 4 of five
    // it stands at 5, the end of the list.
    EXPECT_EQ(controller->get_CurrentPlayer()->get_NextAnimationCutNum(), 5);
}

TEST_F(GachaControllerTest, UnvoicedOrLowRarityHasFourCutsAndAnUnknownDirectionPlaysWithoutDialog) {
    struct Case {
        int id, rarity;
        int cuts;
        bool error;
    };
    // 301 is below rarity 4, 402 has no voice event, 501 meets both conditions, and 503 meets both
    // but its direction has no dialog object, which costs it the cut and logs one error.
    for (const Case& c :
         {Case{301, 3, 4, false}, Case{402, 4, 4, false}, Case{501, 5, 5, false}, Case{503, 5, 4, true}}) {
        SCOPED_TRACE(c.id);
        CharaGachaController* controller = BuildManagerScene();
        TakeLoggerLines();
        controller->Initialize(Draw({{c.id, c.rarity}}));
        auto* player = controller->get_PlayerList()->get_Item(0);
        EXPECT_EQ(player->get_AnimationCutList()->get_Count(), c.cuts);
        EXPECT_EQ(TakeLoggerLines("Error").size(), c.error ? 1u : 0u);
        // Nothing answers this round's texture requests, so they are dropped before the next round
        // builds its own scene.
        Requests().clear();
    }
}

TEST_F(GachaControllerTest, TapsSkipToCut04ThenToTheNextCharacterAndStopAtTheLast) {
    CharaGachaController* controller = BuildManagerScene();
    // The highest rarity is already at index 0, so the players keep the order written here.
    controller->Initialize(Draw({{301, 3}, {302, 3}, {201, 2}}));
    EXPECT_FALSE(controller->TapSkip()) << "before the textures";
    AnswerAll();
    EXPECT_FALSE(controller->TapSkip()) << "before the first cut";
    controller->PreStartAnimation();
    AnswerAll();
    CharaGachaPlayer* first = controller->get_CurrentPlayer();

    // Clears earlier events so that the stop event is the only one the tap can be seen to post.
    TakePostedEvents();
    EXPECT_TRUE(controller->TapSkip()) << "Cut01 to its own Cut04";
    EXPECT_EQ(TakePostedEvents(), (std::vector<std::string>{"Stop_All_Except_BGM09_home"}));
    // This character has four cuts, so a jump to Cut04 at index 3 leaves the counter at 4.
    EXPECT_EQ(first->get_NextAnimationCutNum(), 4);
    EXPECT_TRUE(Active(Obj(3, "cut04Chara")));
    EXPECT_FALSE(Active(Obj(3, "cut02"))) << "skipped cuts are never shown";
    Frames(3);
    EXPECT_FALSE(Active(Obj(3, "cut01")));

    // A late report counts on the cut current now (Cut04), which moves nothing.
    End(Obj(3, "cut01"));
    // Index 3 is Cut04 in a list without the dialog. The report came from Cut01's object, yet it
    // is counted here, so one report is in and Cut04 isn't complete.
    EXPECT_EQ(first->get_AnimationCutList()->get_Item(3)->get_EndedCutNum(), 1);
    EXPECT_EQ(controller->get_CurrentPlayer(), first);

    // A tap during Cut04 takes the next character straight to Cut04, unlike the hand-over, which
    // starts the next one at the Cut03 ray.
    EXPECT_TRUE(controller->TapSkip()) << "Cut04 to the next character's Cut04";
    EXPECT_EQ(controller->get_CurrentPlayerNumber(), 1);
    EXPECT_TRUE(Active(Obj(3, "cut04Chara"))) << "the same rarity's objects, now the second character's";
    // Both characters are rarity 3 and use the same objects, so the active flag alone can't show
    // the change; the name on the label does.
    EXPECT_EQ(U(Obj(3, "cut04Obi")->GetComponentInChildren<UILabel>()->get_text()), "Other three");
    EXPECT_TRUE(controller->TapSkip());
    EXPECT_EQ(controller->get_CurrentPlayerNumber(), 2);
    EXPECT_TRUE(Active(Obj(2, "cut04Chara")));
    // The third character has another rarity and so other objects; the previous rarity's picture
    // has to be switched off.
    EXPECT_FALSE(Active(Obj(3, "cut04Chara")));
    TakePostedEvents();
    // A refused tap must leave the sounds alone too, which the empty event list below confirms.
    EXPECT_FALSE(controller->TapSkip()) << "the last character's Cut04";
    EXPECT_TRUE(TakePostedEvents().empty());
}

TEST_F(GachaControllerTest, HandOverStartsTheNextCharacterAtCut03) {
    CharaGachaController* controller = Started(Draw({{401, 4}, {301, 3}}));
    // Jumps to Cut04 first, since the hand-over signal comes from that cut's view.
    controller->TapSkip();
    View(Obj(4, "cut04Chara"))->EndAnimationCut04ForSuccessionGacha();
    EXPECT_EQ(controller->get_CurrentPlayerNumber(), 1);
    // The two-frame overlap holds between cuts of one character, not between characters, so no
    // frames are run before this check.
    EXPECT_FALSE(Active(Obj(4, "cut04Chara"))) << "the previous character's cuts end at once";
    EXPECT_TRUE(Active(Obj(3, "cut03Ray")));
    EXPECT_FALSE(Active(Obj(3, "cut01")));
}

TEST_F(GachaControllerTest, TwoVoicedCharactersOfOneRarityEachShowTheirOwnSubtitle) {
    SetDeviceLanguage("en");
    CharaGachaController* controller = BuildManagerScene();
    controller->Initialize(Draw({{501, 5}, {502, 5}}));
    // Passing true takes in inactive children; the subtitle object isn't shown yet at this stage.
    UILabel* label = (*Obj(5, "cut03Telop")->GetComponentsInChildren<UILabel>(true))[0];
    // Both players write to the one shared label during Initialize and 502 is set up last. Its
    // text would stay under 501's voice if the player didn't write the label again when it starts.
    EXPECT_EQ(U(label->get_text()), "Hello from the other five") << "each player's set-up wrote its own text";
    AnswerAll();
    controller->PreStartAnimation();
    AnswerAll();
    EXPECT_EQ(U(label->get_text()), "Hello from five");
    controller->TapSkip();
    View(Obj(5, "cut04Chara"))->EndAnimationCut04ForSuccessionGacha();
    EXPECT_EQ(U(label->get_text()), "Hello from the other five");

    SetDeviceLanguage("ja");
    Vantor::I18n::set_CurrentLanguage(static_cast<int32_t>(Vantor::I18n::LanguageCode::Ja));
    // A marker text that no character row contains, so any write to the label would show.
    label->set_text(S("scene subtitle"));
    auto* manager = controller->ManagerFor(5);
    // Called for its effect on the label; the returned object isn't needed.
    manager->GetCut03DialogTelop(Vantor::Model::Orvels::MCharacter::LoadFromPK(501));
    EXPECT_EQ(U(label->get_text()), "scene subtitle") << "Japanese keeps the scene's text";
}

TEST_F(GachaControllerTest, RarityOutsideTheTablePlaysWithTheNearestContent) {
    CharaGachaController* controller = BuildManagerScene();
    TakeLoggerLines();
    controller->Initialize(Draw({{501, 7}}));
    // Rarity 7 has no content of its own, so the nearest, 5, is used and one error is logged.
    // Taking the lines also empties the log for the last check, which shows that playing doesn't
    // report it again.
    EXPECT_EQ(TakeLoggerLines("Error").size(), 1u);
    AnswerAll();
    controller->PreStartAnimation();
    AnswerAll();
    EXPECT_TRUE(Active(Obj(5, "cut01")));
    EXPECT_TRUE(TakeLoggerLines("Error").empty());
}

TEST_F(GachaControllerTest, PathManagerNamesFollowTheRarity) {
    CharaGachaController* controller = BuildManagerScene();
    CharaGachaPathManager* two = controller->ManagerFor(2);
    std::vector<std::string> names;
    auto* list = two->GetTexturesName();
    for (int32_t i = 0; i < list->Length(); ++i) names.push_back(U((*list)[i]));
    // The order is part of the check. The flare name ending in rarity_3 is right for a rarity-2
    // manager, as the second flare uses that image for every rarity, and the background name ends
    // in the bare number.
    EXPECT_EQ(names,
              (std::vector<std::string>{
                  "CharacterGacha/Butterfly", "CharacterGacha/kirakira_rarity_2", "CharacterGacha/flare_rarity_2",
                  "CharacterGacha/flare_rarity_3", "CharacterGacha/butterfly_sub_rarity_2",
                  "CharacterGacha/linework_rarity_2", "CharacterGacha/twinkle", "CharacterGacha/white_bg",
                  "CharacterGacha/ray_rarity_2", "CharacterGacha/fade", "RarityBg/raritybg_2",
                  "CharacterGacha/chara_hoshi", "CharacterGacha/chara_obi", "CharacterGacha/sparks",
                  "CharacterGacha/glow_hoshi", "CharacterGacha/black_bg"}));
    EXPECT_EQ(U((*two->GetLocalizeTexturesName())[0]), "chara_moji_rarity_2");
}

TEST_F(GachaControllerTest, CharacterPictureAndDialogNames) {
    // Replaces the fixture's characters and adds a raw-image entry for 302's gacha picture, so 302
    // gets that name while the others fall back to the plain stand picture.
    WriteCharacters(
        {Chara(301, 3), Chara(302, 3), Chara(401, 4), Chara(402, 4, ""), Chara(501, 5, "Play_VO_GACHA_A", "A")}, {},
        {"Characters/302/stand_gacha"});
    using Vantor::Model::Orvels::MCharacter;
    auto names = [](MCharacter* c) {
        std::vector<std::string> out;
        // A bare manager with no scene and no Start is enough here, because these names depend on
        // the character alone.
        auto* list = CharaGachaPathManager().GetTexturesDependChara(c);
        for (int32_t i = 0; i < list->Length(); ++i) out.push_back(U((*list)[i]));
        return out;
    };
    EXPECT_EQ(names(MCharacter::LoadFromPK(301)), (std::vector<std::string>{"Characters/301/stand"}));
    EXPECT_EQ(names(MCharacter::LoadFromPK(302)), (std::vector<std::string>{"Characters/302/stand_gacha"}));
    EXPECT_EQ(names(MCharacter::LoadFromPK(402)), (std::vector<std::string>{"Characters/402/stand"}))
        << "rarity 4 without a voice has no dialog";
    // With a voice the dialog picture is listed before the character's own.
    EXPECT_EQ(names(MCharacter::LoadFromPK(501)),
              (std::vector<std::string>{"CharacterGacha/TexturesDialog/dialog_501", "Characters/501/stand"}));
}

TEST_F(GachaControllerTest, CharacterScaleIsSinglePrecisionWithThe640Cap) {
    struct Case {
        int measured, textureHeight, imageScale;
        float last, first;
    };
    // First case: 1024 counts as 640, so 640 / 640 x 0.8 = 0.8. Second case: 320 is under the cap,
    // so 640 / 320 x 1.0 = 2.0.
    for (const Case& c : {Case{640, 1024, 80, 0.8f, 0.8f}, Case{640, 320, 100, 2.0f, 2.0f}}) {
        // EXPECT_FLOAT_EQ allows a few units in the last place, so these cases check the formula
        // but can't tell the two orders apart.
        EXPECT_FLOAT_EQ(CharacterImageScale(c.measured, c.textureHeight, c.imageScale, ScaleOrder::PercentLast),
                        c.last);
        EXPECT_FLOAT_EQ(CharacterImageScale(c.measured, c.textureHeight, c.imageScale, ScaleOrder::PercentFirst),
                        c.first);
    }
    // The two orders part in the last bit (a texture over 640 counts as 640).
    EXPECT_EQ(CharacterImageScale(300, 700, 60, ScaleOrder::PercentLast), 0.28125f);
    // Exact comparison is needed here. 700 counts as 640 and 300 / 640 x 0.6 is 0.28125; rounding
    // to single precision at each step makes this order land just below it, so reordering the
    // arithmetic breaks the test.
    EXPECT_EQ(CharacterImageScale(300, 700, 60, ScaleOrder::PercentFirst), 0.28124997f);
    WriteCharacters({Chara(301, 3, "", "", "", 80)});
    CharaGachaController* controller = BuildManagerScene();
    GameObject* measure = Root();
    auto* widget = rewardstest::Child(measure, "Measure")->AddComponent<UIWidget>();
    widget->set_height(640);
    auto* scale = widget->get_gameObject()->AddComponent<AutoScaleWidget>();
    // Awake and Start are called by hand so that the widget's height of 640 is in the shared
    // measure before the manager reads it.
    scale->Awake();
    scale->Start();
    ASSERT_EQ(AutoScaleWidget::MeasuredHeight(), 640);
    CharaGachaPathManager* manager = controller->ManagerFor(3);
    auto* dict = managed::New<CharaGachaPathManager::TextureDict>();
    // The 1024 texture tests the cap through the manager: without it the scale would be 640 / 1024
    // x 0.8 = 0.5 instead of 0.8.
    dict->set_Item(S("Characters/301/stand"), TextureOfHeight(1024));
    manager->SetCut04CharaTexture(dict, Vantor::Model::Orvels::MCharacter::LoadFromPK(301));
    UITexture* chara = (*manager->charaRarity.Get())[0];
    // The widget keeps the texture's real height; the fitting is done by the transform's scale.
    EXPECT_EQ(chara->get_height(), 1024);
    EXPECT_FLOAT_EQ(chara->get_transform()->get_localScale().x, 0.8f);
    // The second picture widget must get the same scale as the first; y is read here and x above,
    // so both axes are covered.
    EXPECT_FLOAT_EQ((*manager->charaRarity.Get())[1]->get_transform()->get_localScale().y, 0.8f);
}

}  // namespace
}  // namespace gacha_controller_tests
