// The theater's resource cache without an asset host: the play's rows, reserved backgrounds, visuals and
// speakers, what runs inside CacheResources, the dynamic rows' states and the release of backgrounds, the
// lookups and the final unload. The loads themselves run against the sample's asset host in the resource
// bridge's suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/character-theater/TheaterTypes.h"
#include "game/menus/character-theater/commands/ResourceCommands.h"
#include "game/menus/character-theater/views/CameraShakeView.h"
#include "game/model/CharacterTheaterResourceManagerModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"

namespace theatercachetest {
namespace {
using masterdatatest::MasterTable;
using Row = masterdatatest::RecordRow;
using Vantor::Model::CharacterTheaterResourceManagerModel;
using Vantor::Model::Orvels::MCharacterTheater;
using Vantor::Model::Orvels::MCharacterVisual;
using CacheState = CharacterTheaterResourceManagerModel::CacheState;
using Vantor::Menus::CharacterTheater::ConcentratedLineworkType;
using Vantor::Menus::CharacterTheater::EmotionIcon;

// The table is shaped by the record's own select statement, so it follows what the record reads.
// The tests name only the cells they care about.
MasterTable Theaters(const std::vector<Row>& rows) {
    return masterdatatest::RecordTable(MCharacterTheater::SELECT_STMT,
                                       {"background_resource_2d_id", "m_character_visual_id_window_narrator",
                                        "window_text", "bgm_event_name", "se", "event_name"},
                                       rows);
}

// Visuals without a 2-D resource: they preload at once and have no standing picture.
MasterTable PlainVisuals(std::initializer_list<int> ids) {
    std::vector<Row> rows;
    for (int id : ids) rows.push_back({{"id", std::to_string(id)}, {"resource_2d_id", "0"}});
    return masterdatatest::RecordTable(MCharacterVisual::SELECT_STMT, {"name", "resource_2d_id", "visual_size"}, rows);
}

// The background id is what the tests vary: "0" is none, "1" to "3" are the reserved colours, and
// "4" and "5" need a load of their own. The result can be changed by column name, which is how the
// tests add looks and a narrator.
Row TheaterRow(int id, int theater, const char* background) {
    return {
        {"id", std::to_string(id)}, {"theater_id", std::to_string(theater)}, {"background_resource_2d_id", background}};
}

// The delegate keeps the bare pointer, so the counter must outlive every call. The tests pass a
// local and expect the callbacks to have run before they return.
System::Action* Counter(int* calls) {
    return managed::NewDelegate<System::Action>([calls] { ++*calls; });
}

class TheaterResourceCacheTest : public modeltest::ModelWorldTest {
  protected:
    // The order of the ids is kept in the list because the order of the model's rows depends on
    // it.
    CharacterTheaterResourceManagerModel* Model(std::initializer_list<int32_t> theaterIds) {
        auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
        for (int32_t id : theaterIds) ids->Add(id);
        return managed::New<CharacterTheaterResourceManagerModel>(nullptr, ids);
    }
    // Returns the model's own row object, not a fresh load. A missing id is recorded as a failure
    // and gives null; the fatal ASSERT macros cannot be used in a function that returns a value.
    MCharacterTheater* RowOf(CharacterTheaterResourceManagerModel* model, int32_t id) {
        for (MCharacterTheater* row : *model->get_CharacterTheaters())
            if (row->get_Id() == id) return row;
        ADD_FAILURE() << "no row " << id;
        return nullptr;
    }
};

TEST_F(TheaterResourceCacheTest, RowsOfTheTheatersInTheGivenOrderAndTheMessageSpeedOption) {
    WriteMasterDatabase(
        {Theaters({TheaterRow(5, 7, "1"), TheaterRow(3, 7, "2"), TheaterRow(1, 2, "0"), TheaterRow(9, 9, "3")})});
    // Theater 7 is asked for first, so its rows lead, sorted by id although they were written as
    // 5, 3. Row 1 of theater 2 follows despite its smaller id, and theater 9 is left out: 3, 5, 1.
    std::vector<int32_t> ids;
    for (MCharacterTheater* row : *Model({7, 2})->get_CharacterTheaters()) ids.push_back(row->get_Id());
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 5, 1}));

    auto* single = managed::New<CharacterTheaterResourceManagerModel>(nullptr, 9);
    ASSERT_EQ(single->get_CharacterTheaters()->Count(), 1);
    EXPECT_TRUE(single->get_IsEnabledTextSpeed()) << "the option's default";
}

// Reserved colours only, no character, no linework: everything is ready inside the call, before the speakers'
// visuals are added; no background load starts.
TEST_F(TheaterResourceCacheTest, AReservedOnlyPlayCompletesInsideTheCall) {
    // The narrator is the only visual in this play. It is a speaker and not a look, so completion
    // does not wait for it.
    Row narrated = TheaterRow(2, 1, "3");
    narrated["m_character_visual_id_window_narrator"] = "8";
    WriteMasterDatabase({Theaters({TheaterRow(1, 1, "1"), narrated, TheaterRow(3, 1, "2"), TheaterRow(4, 1, "3"),
                                   TheaterRow(5, 1, "0")}),
                         PlainVisuals({8})});
    auto* star = managed::New<MorvaEngine::GameObject>(gametest::S("Star"));
    // The icon must be served before CacheResources runs. It is the only one provided, which is
    // why Star is found below and Angry is not.
    ServeResource("Default/Prefabs/Effects/Menus/CharacterTheater/UI_EMO_002", star);
    CharacterTheaterResourceManagerModel* model = Model({1});
    int calls = 0;
    // Starts as true, so the later check for false also fails if the callback never wrote it.
    bool narratorWhenCompleted = true;
    model->CacheResources(managed::NewDelegate<System::Action>([&] {
        ++calls;
        narratorWhenCompleted = model->GetVisual(8) != nullptr;
    }));
    // No frame has run yet: the callback must have come once, during the call itself.
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(narratorWhenCompleted);
    ASSERT_NE(model->GetVisual(8), nullptr) << "the speaker is added after";
    EXPECT_EQ(model->GetVisual(8)->get_Id(), 8);
    EXPECT_FALSE(model->get_IsCachingAny());
    for (MCharacterTheater* row : *model->get_CharacterTheaters())
        EXPECT_EQ(model->GetCacheState(row), CacheState::Completed) << row->get_Id();

    struct Reserved {
        int32_t id;
        MorvaEngine::Color color;
    };
    // The colours are transparent black, opaque black and opaque white. Red and alpha alone tell
    // them apart: (0, 0), (0, 1) and (1, 1).
    for (const Reserved& r : {Reserved{1, {0, 0, 0, 0}}, Reserved{2, {0, 0, 0, 1}}, Reserved{3, {1, 1, 1, 1}}}) {
        MorvaEngine::Texture2D* texture = model->GetBackground(r.id);
        ASSERT_NE(texture, nullptr) << r.id;
        EXPECT_EQ(texture->get_width(), 4);
        EXPECT_EQ(texture->get_height(), 4);
        // Index 15 is the last pixel of the 4 by 4 texture, so a fill that stops early would show
        // here.
        const MorvaEngine::Color pixel = (*texture->GetPixels())[15];
        EXPECT_EQ(pixel.r, r.color.r) << r.id;
        EXPECT_EQ(pixel.a, r.color.a) << r.id;
    }
    EXPECT_EQ(model->GetBackground(0), nullptr);
    // Without linework a single lookup gives null, but the lookup of all gives an empty array that
    // can be walked as it is.
    EXPECT_EQ(model->GetConcentratedLinework(ConcentratedLineworkType::ForShock), nullptr);
    EXPECT_EQ(model->GetAllConcentratedLineworks()->Length(), 0);
    EXPECT_EQ(model->GetEmotion(EmotionIcon::Default), nullptr);
    EXPECT_EQ(model->GetEmotion(EmotionIcon::Angry), nullptr) << "not built into the test world";
    // The icon's template stays inactive in the cache; every call makes a new copy.
    MorvaEngine::GameObject* one = model->GetEmotion(EmotionIcon::Star);
    MorvaEngine::GameObject* two = model->GetEmotion(EmotionIcon::Star);
    ASSERT_NE(one, nullptr);
    EXPECT_NE(one, two);
    EXPECT_NE(one, star);
    // A copy is inactive like its template, so whoever asks for an icon has to activate it before
    // it can be seen.
    EXPECT_FALSE(one->get_activeSelf());
}

// The looks' visuals are loaded once per id and preloaded; only then does the play start.
TEST_F(TheaterResourceCacheTest, LooksVisualsLoadOncePerIdAndPreloadBeforeTheStart) {
    // Both sides of row 1 show visual 3, so the same id is asked for twice within one row.
    Row first = TheaterRow(1, 1, "1");
    first["m_character_visual_id_left"] = "3";
    first["m_character_visual_id_right"] = "3";
    Row second = TheaterRow(2, 1, "1");
    second["m_character_visual_id_center"] = "4";
    second["m_character_visual_id_left"] = "99";  // no such visual: nothing to wait for
    WriteMasterDatabase({Theaters({first, second}), PlainVisuals({3, 4})});
    CharacterTheaterResourceManagerModel* model = Model({1});
    int calls = 0;
    model->CacheResources(Counter(&calls));
    // Visuals without a picture have nothing to wait for, and the unknown id 99 must not hold the
    // start back either, so completion arrives inside the call.
    EXPECT_EQ(calls, 1);
    MCharacterVisual* three = model->GetVisual(3);
    ASSERT_NE(three, nullptr);
    auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
    // The result follows the order asked for, not the order of the ids. 5 and 99 have no row and
    // are skipped without leaving a gap, so 4 and 3 land at 0 and 1. The entry for 3 is the very
    // object GetVisual returned.
    for (int32_t id : {4, 5, 3, 99}) ids->Add(id);
    auto* visuals = model->GetVisuals(ids);
    ASSERT_EQ(visuals->Count(), 2) << "absent ids skipped";
    EXPECT_EQ((*visuals)[0]->get_Id(), 4);
    EXPECT_EQ((*visuals)[1], three);
    // Visuals without a picture: nothing to load, the callback at once; the loading command ends on its first step.
    int standing = 0;
    model->CacheStandingTexture(RowOf(model, 1), Counter(&standing));
    EXPECT_EQ(standing, 1);
    auto* load = managed::New<Vantor::Menus::CharacterTheater::StandingTextureDynamicLoadEffect>(RowOf(model, 2));
    // False on the first MoveNext means the command ended without giving up a frame.
    EXPECT_FALSE(load->Execute(model)->MoveNext());
    EXPECT_TRUE(load->get_IsCompleted());
    EXPECT_EQ(model->GetStandingTexture(three), nullptr);
}

TEST_F(TheaterResourceCacheTest, ADynamicRowWaitsUntilItsLoadStarts) {
    Row dynamic = TheaterRow(1, 1, "4");
    WriteMasterDatabase({Theaters({dynamic, TheaterRow(2, 1, "2")})});
    CharacterTheaterResourceManagerModel* model = Model({1});
    // CacheResources is not called here, so no load has begun. A row whose background needs
    // loading waits, while one with a reserved colour counts as completed from the outset.
    EXPECT_EQ(model->GetCacheState(RowOf(model, 1)), CacheState::Waiting);
    EXPECT_EQ(model->GetCacheState(RowOf(model, 2)), CacheState::Completed);
    // The reserved row has no dynamic state; OnStartedTheater of the last dynamic row has no next one.
    model->OnStartedTheater(RowOf(model, 1));
    // Row 1 is the only dynamic row, so its start sets off no load, and its own state stays as it
    // was.
    EXPECT_EQ(model->GetCacheState(RowOf(model, 1)), CacheState::Waiting);
}

TEST_F(TheaterResourceCacheTest, WaitForDynamicCachingHoldsUntilTheRowIsCompleted) {
    WriteMasterDatabase({Theaters({TheaterRow(1, 1, "2"), TheaterRow(2, 1, "5")})});
    CharacterTheaterResourceManagerModel* model = Model({1});
    using Vantor::Menus::CharacterTheater::WaitForDynamicCachingEffect;
    // The row is completed already, so the command finishes on its first step and holds up
    // nothing.
    auto* reserved = managed::New<WaitForDynamicCachingEffect>(RowOf(model, 1));
    managed::Enumerator done = reserved->Execute(model);
    EXPECT_FALSE(done->MoveNext());
    EXPECT_TRUE(reserved->get_IsCompleted());

    auto* dynamic = managed::New<WaitForDynamicCachingEffect>(RowOf(model, 2));
    managed::Enumerator waiting = dynamic->Execute(model);
    // Each true asks to be stepped again. No load was started for row 2, so its state cannot
    // change and the command has to keep holding; three steps show that it does not give up after
    // the first.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(waiting->MoveNext()) << "Waiting never completes by itself";
    EXPECT_FALSE(dynamic->get_IsCompleted());
}

TEST_F(TheaterResourceCacheTest, UnloadDestroysEverythingAndForgetsTheVisuals) {
    WriteMasterDatabase({Theaters({TheaterRow(1, 1, "1"), TheaterRow(2, 1, "3")})});
    ServeResource("Default/Prefabs/Effects/Menus/CharacterTheater/UI_EMO_009",
                  managed::New<MorvaEngine::GameObject>(gametest::S("Surprise")));
    CharacterTheaterResourceManagerModel* model = Model({1});
    // A null callback is allowed; the caching still takes place.
    model->CacheResources(nullptr);
    // Checked before the unload, so that the null afterwards is due to the unload and not to an
    // icon that was never there.
    ASSERT_NE(model->GetEmotion(EmotionIcon::Surprise), nullptr);
    // The pointers are kept because the lookups give null after the unload, and only through these
    // can the destruction itself be checked.
    MorvaEngine::Texture2D* clear = model->GetBackground(1);
    MorvaEngine::Texture2D* white = model->GetBackground(3);
    ASSERT_NE(clear, nullptr);
    model->UnLoadAllTexture();
    Frame();  // destruction happens at the end of the frame
    EXPECT_FALSE(managed::IsAlive(clear));
    EXPECT_FALSE(managed::IsAlive(white));
    EXPECT_EQ(model->GetBackground(1), nullptr);
    EXPECT_EQ(model->GetEmotion(EmotionIcon::Surprise), nullptr);
    // A reserved row stays completed even with its texture gone. The state says that nothing is
    // left to load, not that GetBackground will return a texture.
    EXPECT_EQ(model->GetCacheState(RowOf(model, 1)), CacheState::Completed);
    model->UnLoadAllTexture();  // a second unload finds nothing
}

}  // namespace
}  // namespace theatercachetest
