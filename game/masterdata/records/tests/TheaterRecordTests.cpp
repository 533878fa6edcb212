// Character theater rows: the loader's order and first row, the texts parsed from the columns (backgrounds,
// speakers, events, sound cues) with their format errors, the enumerations' fall-backs, and the window text's
// translation.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/lang/Callables.h"
#include "game/masterdata/records/MCharacterTheater.h"
#include "game/masterdata/records/MCharacterVisual.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/character-theater/commands/TheaterEffect.h"
#include "game/model/CharacterTheaterLooksModel.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/TypeInfo.h"

namespace theaterrecordtest {
namespace {
using gametest::U;
using masterdatatest::MasterDataTest;
using masterdatatest::MasterTable;
using masterdatatest::Thrown;
using namespace Vantor::Model::Orvels;
using namespace Vantor::Menus::CharacterTheater;
using Vantor::Model::FullScreenEffectType;
using Cell = masterdatatest::RecordCell;
using Row = masterdatatest::RecordRow;

// The theater table with every column the record reads; a column a row does not name is NULL.
MasterTable TheaterTable(const std::vector<Row>& rows) {
    // The listed columns are the ones that the tests fill with texts such as "4a" or "5&5"; the
    // rest hold numbers. The column set comes from the record's own SELECT statement, so the two
    // cannot drift apart.
    return masterdatatest::RecordTable(MCharacterTheater::SELECT_STMT,
                                       {"background_resource_2d_id", "m_character_visual_id_window_narrator",
                                        "window_text", "bgm_event_name", "se", "event_name"},
                                       rows);
}

// Takes key and text pairs and puts the same text in both languages, so the results do not depend
// on the active one.
MasterTable Dictionary(const std::vector<std::pair<const char*, const char*>>& texts) {
    MasterTable table{"m_dictionary", {}, {}};
    for (const char* column : {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en",
                               "builtin_tsv", "memo_used_in_place", "memo_max_characters_ja", "memo_max_rows_ja",
                               "memo_max_characters_en", "memo_max_rows_en"})
        table.columns.push_back({column, "TEXT"});
    // The cells follow the column order above: the key, then the text at the third and fifth
    // places, with nulls between and after.
    for (const auto& [key, text] : texts)
        table.rows.push_back({key, std::nullopt, text, std::nullopt, text, std::nullopt, std::nullopt, std::nullopt,
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    return table;
}

// Copies into a standard vector, which gtest can compare and print. The list must not be null.
std::vector<int32_t> Ints(System::Collections::Generic::List<int32_t>* list) {
    std::vector<int32_t> out;
    for (int32_t v : *list) out.push_back(v);
    return out;
}

class TheaterRecordTest : public MasterDataTest {
  protected:
    // One row read alone, with the given cells (id 1 of theater 1 unless named).
    MCharacterTheater* ReadRow(Row row) {
        // `emplace` does nothing when the key exists, so a test's own id or theater_id wins over
        // these defaults.
        row.emplace("id", "1");
        row.emplace("theater_id", "1");
        // Each call writes a database with just this row, so the cases of a loop can all use id 1
        // without meeting each other's data.
        WriteMasterDatabase({TheaterTable({row})});
        // The id is read back from the row, so a test that names one gets that record. It must be
        // a decimal text, since a null cell or other text would fail here.
        MCharacterTheater* record = MCharacterTheater::LoadFromPK(std::stoi(*row["id"]));
        // A fatal ASSERT cannot be used in a function that returns a value, so a missing row is
        // reported here and the null still reaches the caller.
        EXPECT_NE(record, nullptr);
        return record;
    }
};

// Loading by theater does more than select: it sorts by id, marks the first row and initializes
// the looks of each row. Loading by primary key does none of the last two, which the end of the
// test shows on the same row 3.
TEST_F(TheaterRecordTest, TheaterLoadsByAscendingIdWithOnlyTheSmallestFirst) {
    // The rows are written as 5, 3, 9 so that ascending order cannot come from insertion order,
    // and row 1 of theater 8 has the smallest id of all but must not appear.
    WriteMasterDatabase({TheaterTable({
        {{"id", "5"}, {"theater_id", "7"}, {"m_character_visual_id_left", "12"}},
        {{"id", "3"}, {"theater_id", "7"}, {"m_character_visual_id_left", "4"}, {"m_character_visual_id_right", "0"}},
        {{"id", "9"}, {"theater_id", "7"}},
        {{"id", "1"}, {"theater_id", "8"}},
    })});
    auto* rows = MCharacterTheater::LoadByTheaterId(7);
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(rows->Count(), 3);
    std::vector<int32_t> ids;
    std::vector<bool> first;
    for (MCharacterTheater* row : *rows) {
        ids.push_back(row->get_Id());
        first.push_back(row->get_IsFirst());
    }
    EXPECT_EQ(ids, (std::vector<int32_t>{3, 5, 9}));
    // The mark goes to id 3, the smallest of theater 7, although id 5 was written first.
    EXPECT_EQ(first, (std::vector<bool>{true, false, false}));
    // A null center and a 0 right slot name no visual.
    EXPECT_EQ(Ints(rows->get_Item(0)->get_AppearanceVisualIds()), (std::vector<int32_t>{4}));
    // Position 1 is row 5, whose only visual is 12 on the left.
    EXPECT_EQ(Ints(rows->get_Item(1)->get_AppearanceVisualIds()), (std::vector<int32_t>{12}));
    // A theater without rows gives an empty list, so callers can iterate without a null check.
    EXPECT_EQ(MCharacterTheater::LoadByTheaterId(99)->Count(), 0);

    // A row read alone is not initialized.
    MCharacterTheater* alone = MCharacterTheater::LoadFromPK(3);
    ASSERT_NE(alone, nullptr);
    // Row 3 was first when its theater was loaded; the mark belongs to that loaded record and is
    // not stored in the table.
    EXPECT_FALSE(alone->get_IsFirst());
    EXPECT_EQ(alone->get_AppearanceVisualIds()->Count(), 0);
    // In contrast to the theater loader, a missing primary key gives null.
    EXPECT_EQ(MCharacterTheater::LoadFromPK(4), nullptr);
    const std::string text = U(alone->ToString());
    // Null columns print as nothing between "=" and the comma, as PreFullScreenEffect does here.
    EXPECT_EQ(text.rfind("MCharacterTheater(Id=3,TheaterId=7,PreFullScreenEffect=,", 0), 0u) << text;
    EXPECT_NE(text.find(",MCharacterVisualIdLeft=4,"), std::string::npos) << text;
    // "EventName=,)" is exactly 12 characters, so this pins the last field, its trailing comma and
    // the closing bracket.
    EXPECT_EQ(text.substr(text.size() - 12), "EventName=,)") << text;
}

// Looks are built once per slot when a theater is loaded, and a slot without a character gets one
// too. The left slot has every column set, the center mostly nulls and values out of range, and
// the right a visual of 0.
TEST_F(TheaterRecordTest, EverySlotGetsLooksFromItsColumnsOnceInitialized) {
    using Vantor::Model::CharacterTheaterAppearanceType;
    using Vantor::Model::CharacterTheaterExitType;
    using Vantor::Model::CharacterTheaterLooksModel;
    using Vantor::Model::TheaterPosition;
    WriteMasterDatabase({TheaterTable({
        {{"id", "2"},
         {"theater_id", "6"},
         {"m_character_visual_id_left", "12"},
         {"left_character_face", "2"},
         {"left_character_emotion", "9"},
         {"left_character_position", "3"},
         {"left_character_appearance", "5"},
         {"left_character_exit", "2"},
         {"left_character_force_highlight", "1"},
         {"left_character_shake", "2"},
         {"left_character_shake_timing", "3"},
         // Shake values outside their enumerations fall back; a null visual is 0.
         {"center_character_shake", "7"},
         {"center_character_shake_timing", "0"},
         {"center_character_force_highlight", "2"},
         {"m_character_visual_id_right", "0"},
         {"right_character_appearance", "4"}},
    })});
    // The theater loader is needed here, since a record read by its key has no looks.
    MCharacterTheater* row = MCharacterTheater::LoadByTheaterId(6)->get_Item(0);
    auto* all = row->GetAllLooks();
    ASSERT_EQ(all->Count(), 3);
    EXPECT_NE(all, row->GetAllLooks());  // a new list each time, the same looks
    EXPECT_EQ(all->get_Item(1), row->GetAllLooks()->get_Item(1));

    CharacterTheaterLooksModel* left = row->GetLooks(TheaterPosition::Left);
    // The list order is Left, Center, Right, and `GetLooks` hands out the same objects as the
    // list, not copies.
    ASSERT_EQ(left, all->get_Item(0));
    EXPECT_EQ(left->get_Position(), TheaterPosition::Left);
    EXPECT_EQ(left->get_VisualId(), 12);
    EXPECT_EQ(left->get_Face(), Vantor::Model::CharacterFaceType::Smile);
    EXPECT_EQ(left->get_Emotion(), EmotionIcon::Surprise);
    EXPECT_EQ(left->get_PositionNumber(), 3);
    // Column value 5 is TackleFromRight. The right slot's 4 counts as a tackle as well, so the
    // tackle test covers more than one member.
    EXPECT_EQ(left->get_Appearance(), CharacterTheaterAppearanceType::TackleFromRight);
    EXPECT_TRUE(left->get_IsTackleAppearance());
    EXPECT_EQ(left->get_Exit(), CharacterTheaterExitType::SlideOutToLeft);
    EXPECT_TRUE(left->get_ForceHighlight());
    // Shake type 2 and timing 3 are members of their enumerations and pass through; the center
    // slot shows what happens to 7 and 0.
    EXPECT_EQ(left->get_ShakeType(), CharacterShakeType::HorizontalAndVertical);
    EXPECT_EQ(left->get_ShakeTiming(), CharacterShakeTiming::AfterTalk);
    EXPECT_TRUE(left->get_HasVisualId());

    CharacterTheaterLooksModel* center = row->GetLooks(TheaterPosition::Center);
    // A null visual reads as 0, and 0 means that the slot has no character. Callers should ask
    // `get_HasVisualId` before loading anything for the slot.
    EXPECT_EQ(center->get_VisualId(), 0);
    EXPECT_FALSE(center->get_HasVisualId());
    // Null face and emotion columns have different results: the face becomes Unknown, the emotion
    // Default.
    EXPECT_EQ(center->get_Face(), Vantor::Model::CharacterFaceType::Unknown);
    EXPECT_EQ(center->get_Emotion(), EmotionIcon::Default);
    // Shake type 7 is no member and becomes None, while timing 0 becomes BeforeTalk, so a timing
    // is present even when nothing shakes.
    EXPECT_EQ(center->get_ShakeType(), CharacterShakeType::None);
    EXPECT_EQ(center->get_ShakeTiming(), CharacterShakeTiming::BeforeTalk);
    EXPECT_FALSE(center->get_ForceHighlight());  // only 1 highlights

    // A slot without a character still keeps the other values of its columns, here the tackle
    // appearance.
    CharacterTheaterLooksModel* right = row->GetLooks(TheaterPosition::Right);
    EXPECT_EQ(right->get_Position(), TheaterPosition::Right);
    EXPECT_FALSE(right->get_HasVisualId());
    EXPECT_TRUE(right->get_IsTackleAppearance());
    // The center's null and the right's 0 are left out, so only the left visual needs preparing.
    EXPECT_EQ(Ints(row->get_AppearanceVisualIds()), (std::vector<int32_t>{12}));

    // A row read alone has no looks.
    MCharacterTheater* alone = MCharacterTheater::LoadFromPK(2);
    // Before initialization a single slot gives null while the full list is merely empty, so code
    // that asks for one slot has to handle null.
    EXPECT_EQ(alone->GetLooks(TheaterPosition::Left), nullptr);
    EXPECT_EQ(alone->GetAllLooks()->Count(), 0);
    // A position outside the enumeration gives null even on an initialized row, and does not
    // throw.
    EXPECT_EQ(row->GetLooks(TheaterPosition(7)), nullptr);
}

// The id is parsed from a text column when asked for. Null and empty both read as 0, which has no
// picture.
TEST_F(TheaterRecordTest, BackgroundIdsAndTheirPictures) {
    struct Case {
        Cell text;
        int32_t id;
        bool caching;
        const char* path;
    };
    // The cases 3 and 4 sit on either side of the point where an id begins to name a picture: 3
    // gives an empty path and needs no caching, 4 gives a path ending in its own number and does.
    const Case cases[] = {
        {"3", 3, false, ""},
        {"4", 4, true, "Background/CharacterTheater/4"},
        {"12", 12, true, "Background/CharacterTheater/12"},
        {"", 0, false, ""},
        {std::nullopt, 0, false, ""},
    };
    for (const Case& c : cases) {
        MCharacterTheater* row = ReadRow({{"background_resource_2d_id", c.text}});
        const std::string label = c.text ? *c.text : "(null)";
        EXPECT_EQ(row->get_BackgroundId(), c.id) << label;
        EXPECT_EQ(row->get_DynamicCachingRequired(), c.caching) << label;
        EXPECT_EQ(U(row->get_BackgroundRawImagePath()), c.path) << label;
    }
    // Loading the row succeeds; the text is checked only in the getter. Row id 21 differs from the
    // default 1 to show that the message names the row really at fault, and "4a" shows that a
    // leading number is not enough.
    MCharacterTheater* broken = ReadRow({{"id", "21"}, {"background_resource_2d_id", "4a"}});
    EXPECT_EQ(Thrown([&] { broken->get_BackgroundId(); }),
              "System.FormatException: background_resource_2d_id of m_character_theater row 21 is not a decimal "
              "integer: \"4a\"");
    // The path is built from the parsed id, so it fails on the same text and does not quietly
    // return an empty path.
    EXPECT_NE(Thrown([&] { broken->get_BackgroundRawImagePath(); }), "");
}

// The column is split at "&", then empty pieces and zeros are dropped. "12&0&&7" has the pieces
// 12, 0, empty and 7, which leaves 12 and 7 in that order, and "5&5" stays two speakers.
TEST_F(TheaterRecordTest, SpeakersKeepOrderAndRepeatsWithoutTheEmptyOnes) {
    struct Case {
        Cell text;
        std::vector<int32_t> ids;
    };
    const Case cases[] = {{"0", {}},          {"&&", {}}, {"5&5", {5, 5}}, {"12&0&&7", {12, 7}},
                          {std::nullopt, {}}, {"", {}},   {"3", {3}}};
    for (const Case& c : cases) {
        MCharacterTheater* row = ReadRow({{"m_character_visual_id_window_narrator", c.text}});
        EXPECT_EQ(Ints(row->get_WindowNarrators()), c.ids) << (c.text ? *c.text : "(null)");
    }
    // The message quotes only the piece that does not parse, "x", not the whole "5&x". One bad
    // piece fails the whole text, so the valid 5 is not returned.
    MCharacterTheater* broken = ReadRow({{"id", "8"}, {"m_character_visual_id_window_narrator", "5&x"}});
    EXPECT_EQ(Thrown([&] { broken->get_WindowNarrators(); }),
              "System.FormatException: m_character_visual_id_window_narrator of m_character_theater row 8 is not a "
              "decimal integer: \"x\"");
}

TEST_F(TheaterRecordTest, EventNamesAreASetOfTheNonEmptyPieces) {
    // Split at commas this gives empty, a, empty, b, a and B. Dropping the empty pieces and the
    // second a leaves three names, and b and B stay apart because the comparison is
    // case-sensitive.
    MCharacterTheater* row = ReadRow({{"event_name", ",a,,b,a,B"}});
    auto* names = row->get_EventNames();
    EXPECT_EQ(names->Count(), 3);
    for (const char* name : {"a", "b", "B"}) EXPECT_TRUE(names->Contains(System::String::New(name))) << name;
    EXPECT_FALSE(names->Contains(System::String::Empty()));
    // A null column gives an empty set, not null, so `Contains` can be called on any row.
    EXPECT_EQ(ReadRow({})->get_EventNames()->Count(), 0);
}

// A cue is a name, "=" and a timing number, and cues are joined by "&". A number outside the
// timings drops its cue silently, but a piece that cannot be read as a cue fails the whole text.
TEST_F(TheaterRecordTest, SoundCuesKeepTheTimingsOfTheEnumeration) {
    struct Case {
        Cell text;
        std::vector<std::pair<std::u16string, SeTiming>> cues;
    };
    // Timing 0 and 9 are dropped, while 1, 3, 6 and 7 are kept. In "x=7=9" only the first two
    // pieces around "=" count, so the timing is 7 and the 9 is ignored.
    const Case cases[] = {
        {"x=0", {}},
        {"x=7=9", {{u"x", SeTiming::AfterPostFullScreen}}},
        {"a=1&b=9&c=3", {{u"a", SeTiming::CharacterAppearing}, {u"c", SeTiming::WithTalking}}},
        {"a=6&b=7", {{u"a", SeTiming::WithPreFullscreenEffector}, {u"b", SeTiming::AfterPostFullScreen}}},
        {"", {}},
        {std::nullopt, {}},
    };
    for (const Case& c : cases) {
        MCharacterTheater* row = ReadRow({{"se", c.text}});
        EXPECT_EQ(row->ParseSeCues(), c.cues) << (c.text ? *c.text : "(null)");
    }
    struct Broken {
        const char* text;
        const char* error;
    };
    // Unlike the speaker and event columns, an empty piece is an error here: "a=1&&b=2" fails on
    // the nothing between the two "&", even though both real cues are well formed.
    const Broken broken[] = {
        {"x", "System.FormatException: se of m_character_theater row 1 holds a piece without \"=\": \"x\""},
        {"a=1&&b=2", "System.FormatException: se of m_character_theater row 1 holds a piece without \"=\": \"\""},
        {"x=y", "System.FormatException: se of m_character_theater row 1 is not a decimal integer: \"y\""},
    };
    for (const Broken& b : broken) {
        MCharacterTheater* row = ReadRow({{"se", b.text}});
        EXPECT_EQ(Thrown([&] { row->ParseSeCues(); }), b.error) << b.text;
        // The list checks the text too, so a broken row stops before it plays.
        EXPECT_EQ(Thrown([&] { row->get_SeList(); }), b.error) << b.text;
    }
    // The cues come out as objects in the text's order, unknown timings dropped.
    MCharacterTheater* row = ReadRow({{"se", "Play_A=1&Play_B=9&Play_C=7"}});
    auto* list = row->get_SeList();
    // Three cues were written, but Play_B has timing 9 and is dropped. The check is fatal because
    // the next lines index the list.
    ASSERT_EQ(list->Count(), 2);
    // The list holds plain objects, so each element has to be cast before its fields can be read.
    auto* first = managed::Cast<SePoint*>((*list)[0]);
    auto* last = managed::Cast<SePoint*>((*list)[1]);
    EXPECT_EQ(U(first->EventName), "Play_A");
    EXPECT_EQ(first->Timing, SeTiming::CharacterAppearing);
    EXPECT_EQ(U(last->EventName), "Play_C");
    EXPECT_EQ(last->Timing, SeTiming::AfterPostFullScreen);
}

// Most getters test that the number is a member and return None when it is not. A few pass the
// number on unchanged, so code that switches on those must expect values without a name.
TEST_F(TheaterRecordTest, EnumerationsFallBackOutsideTheirMembers) {
    MCharacterTheater* row = ReadRow({{"special_full_screen_effect", "5"},
                                      {"special_full_screen_effect_timing", "25"},
                                      {"flash_effect", "4"},
                                      {"flash_effect_timing", "2"},
                                      {"shake_screen", "9"},
                                      {"shake_screen_timing", "3"},
                                      {"bgm_start_timing", "4"},
                                      {"talk_with_bounce", "1"},
                                      {"window_text_speed", "9"},
                                      {"window_text_size", "1"},
                                      {"post_full_screen_effect", "99"}});
    EXPECT_EQ(row->get_SpecialFullScreenEffectType(), SpecialEffectType::Rival);
    // Type and timing are judged separately: timing 25 falls back to None while effect 5 stays
    // Rival.
    EXPECT_EQ(row->get_SpecialFullScreenEffectTimingType(), SpecialFullScreenEffectTiming::None);
    EXPECT_EQ(row->get_FlashEffectType(), FlashType::None);
    EXPECT_EQ(row->get_FlashEffectTimingType(), FlashTiming::AfterTalking);
    EXPECT_EQ(row->get_CameraShakeType(), ShakeType::None);
    EXPECT_EQ(row->get_CameraShakeTiming(), ShakeTiming::WithTalking);
    EXPECT_EQ(row->get_BgmStartTimingType(), BgmTiming::None);
    EXPECT_EQ(row->get_TalkWithBounceType(), BounceType::Bounce);
    // No member test for these.
    EXPECT_EQ(int32_t(row->get_WindowTextSpeedType()), 9);
    // Here the number 1 is a member, Big; the speed next to it keeps its 9.
    EXPECT_EQ(row->get_WindowTextSizeType(), TextSize::Big);
    // Compared as an integer, since 99 has no member to compare with.
    EXPECT_EQ(int32_t(row->get_PostFullScreenEffectType()), 99);
    // Null columns: no full-screen effect, a talk window.
    EXPECT_EQ(row->get_PreFullScreenEffectType(), FullScreenEffectType::None);
    // A null window type means a talk window and 1 a system window, so rows need to name the type
    // only for system messages.
    EXPECT_EQ(row->get_WindowVisualType(), Vantor::Model::WindowType::Talk);
    EXPECT_EQ(ReadRow({{"window_type", "1"}})->get_WindowVisualType(), Vantor::Model::WindowType::System);
}

// Any one of three columns is enough: the bounce, the post full-screen effect or the special
// effect. The rows set them so that each of the three is the deciding one once.
TEST_F(TheaterRecordTest, ConcentratedLineworkForShoutDepartureOrRival) {
    struct Case {
        Row row;
        bool required;
    };
    // Bounce 2 decides alone, while bounce 1 does not and leaves it to post effect 13. In the
    // third row post effect 12 does not count but special effect 5, Rival, does; in the fourth, 0
    // and 4 are near misses that give false.
    const Case cases[] = {
        {{{"talk_with_bounce", "2"}}, true},  // the post effect is not read: null here
        {{{"talk_with_bounce", "1"}, {"post_full_screen_effect", "13"}}, true},
        {{{"post_full_screen_effect", "12"}, {"special_full_screen_effect", "5"}}, true},
        {{{"post_full_screen_effect", "0"}, {"special_full_screen_effect", "4"}}, false},
        {{}, false},
    };
    // The index is the label, so a failure names the row's position in the table above.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ReadRow(cases[i].row)->get_RequireConcentratedLinework(), cases[i].required) << i;
}

// The window text is first tried as a dictionary key. If there is no such key, the text itself is
// the template, and in both cases the named placeholders are filled from the parameters.
TEST_F(TheaterRecordTest, WindowTextTranslatesOrFillsItsOwnPlaceholders) {
    // Both tables go into one write, because the dictionary and the theater rows are needed
    // together.
    WriteMasterDatabase({Dictionary({{"theater_hello", "Hello {name}!"}}),
                         TheaterTable({{{"id", "1"}, {"window_text", "theater_hello"}},
                                       {{"id", "2"}, {"window_text", "Bye {name}, {{{place}}}"}},
                                       {{"id", "3"}, {"window_text", ""}},
                                       {{"id", "4"}}})});
    auto* params = managed::New<MCharacterTheater::TextMap>();
    params->Add(System::String::New("name"), System::String::New("Mio"));
    params->Add(System::String::New("place"), System::String::New("home"));
    std::vector<std::string> texts;
    for (int32_t id = 1; id <= 4; ++id) {
        MCharacterTheater* row = MCharacterTheater::LoadFromPK(id);
        // The parameters have to be handed over before the translated text is read.
        row->NamedFormattedWindowText(params);
        texts.push_back(U(row->get_TranslatedWindowText()));
    }
    // In "{{{place}}}" the doubled braces stand for one literal brace each and the inner pair
    // marks the placeholder, which gives "{home}". The empty text of row 3 and the null of row 4
    // both end as an empty text.
    EXPECT_EQ(texts, (std::vector<std::string>{"Hello Mio!", "Bye Mio, {home}", "", ""}));
    // The last parameters win.
    MCharacterTheater* row = MCharacterTheater::LoadFromPK(1);
    // Uses the same key with another value, so a result kept from the first call would still say
    // "Mio".
    auto* other = managed::New<MCharacterTheater::TextMap>();
    other->Add(System::String::New("name"), System::String::New("Ren"));
    row->NamedFormattedWindowText(params);
    row->NamedFormattedWindowText(other);
    EXPECT_EQ(U(row->get_TranslatedWindowText()), "Hello Ren!");
    // Using a text that is not a dictionary key, as in row 2, is a normal case and must not log
    // anything.
    EXPECT_TRUE(TakeLogLines().empty());
}

// The class and group of each command a row makes, in creation order.
std::vector<std::string> Commands(MCharacterTheater::ObjectList* effects) {
    // Each entry is the class name and the execution order, such as "TalkWindowEffect 200", so one
    // comparison covers which commands exist, their order in the list and when they run.
    std::vector<std::string> out;
    for (System::Object* effect : *effects) {
        auto* command = managed::Cast<TheaterEffect*>(effect);
        out.push_back(command->GetClass()->GetName() + " " + std::to_string(command->GetExecutionOrder()));
    }
    return out;
}

// The list is in creation order, not sorted by group: the dispose command with 1000 comes third,
// ahead of commands with 10. These rows are read by key, so they have no looks and add no commands
// for the slots.
TEST_F(TheaterRecordTest, ARowMakesItsCommandsInAFixedOrderWithTheirGroups) {
    const std::vector<std::string> always = {"WaitForDynamicCachingEffect 0", "StandingTextureDynamicLoadEffect 5",
                                             "StandingTextureDisposeEffect 1000"};
    // Puts the varying commands between the fixed ones at both ends. A plain talk row has 3 + 1 +
    // 5 = 9 commands, a count that the test of the slots builds on.
    auto expect = [&](std::vector<std::string> middle, const char* window) {
        std::vector<std::string> all = always;
        all.insert(all.end(), middle.begin(), middle.end());
        all.push_back("PreWindowDisposeEffect 1");
        all.push_back("PostWindowDisposeEffect 299");
        all.push_back("FaceChangingEffect 200");
        all.push_back("SystemWindowDisposeEffect 1");
        all.push_back(window);
        return all;
    };
    struct Case {
        const char* label;
        Row cells;
        std::vector<std::string> middle;
        const char* window;
    };
    // An effect's timing column becomes its group: flash timing 2 gives 250, shake timing 3 gives
    // 200, cue timing 6 gives 11 and 7 gives 200000. A special effect whose timing falls back to
    // None is still made, in group 0. Music needs both a name and a timing, and a row without text
    // waits for a tap whatever its window type.
    const Case cases[] = {
        {"plain talk", {{"window_text", "Hi"}}, {"BackgroundVisualEffect 10"}, "TalkWindowEffect 200"},
        {"no text", {}, {"BackgroundVisualEffect 10"}, "WaitForTapEffect 200"},
        {"system window",
         {{"window_text", "Hi"}, {"window_type", "1"}},
         {"BackgroundVisualEffect 10"},
         "SystemWindowEffect 200"},
        {"system window without text", {{"window_type", "1"}}, {"BackgroundVisualEffect 10"}, "WaitForTapEffect 200"},
        {"covers",
         {{"window_text", "Hi"}, {"pre_full_screen_effect", "1"}, {"post_full_screen_effect", "13"}},
         {"FullScreenEffect 11", "FullScreenEffect 100000", "BackgroundVisualEffect 10"},
         "TalkWindowEffect 200"},
        {"special outside its timings",
         {{"window_text", "Hi"}, {"special_full_screen_effect", "5"}, {"special_full_screen_effect_timing", "25"}},
         {"SpecialFullScreenEffect 0", "BackgroundVisualEffect 10"},
         "TalkWindowEffect 200"},
        {"flash and shake",
         {{"window_text", "Hi"},
          {"flash_effect", "1"},
          {"flash_effect_timing", "2"},
          {"shake_screen", "1"},
          {"shake_screen_timing", "3"}},
         {"FlashEffect 250", "BackgroundVisualEffect 10", "CameraShakeEffect 200"},
         "TalkWindowEffect 200"},
        {"music without a name",
         {{"window_text", "Hi"}, {"bgm_start_timing", "2"}, {"bgm_event_name", ""}},
         {"BackgroundVisualEffect 10"},
         "TalkWindowEffect 200"},
        {"music without a timing",
         {{"window_text", "Hi"}, {"bgm_event_name", "Play_BGM"}},
         {"BackgroundVisualEffect 10"},
         "TalkWindowEffect 200"},
        {"music and cues",
         {{"window_text", "Hi"}, {"bgm_start_timing", "1"}, {"bgm_event_name", "Play_BGM"}, {"se", "a=6&b=7"}},
         {"BackgroundVisualEffect 10", "BgmEffect 11", "SeEffect 11", "SeEffect 200000"},
         "TalkWindowEffect 200"},
    };
    for (const Case& c : cases) {
        MCharacterTheater* row = ReadRow(c.cells);
        EXPECT_EQ(Commands(row->CreateEffects()), expect(c.middle, c.window)) << c.label;
    }
    // The first row of a theater lifts the start-up fill as its fourth command.
    MCharacterTheater* first = ReadRow({{"window_text", "Hi"}});
    // A row read by key is not marked as first, so the test sets the mark that the theater loader
    // would give.
    first->set_IsFirst(true);
    const std::vector<std::string> commands = Commands(first->CreateEffects());
    // Fatal, because position 3 is read next. The fill comes right after the three leading
    // commands and moves all later ones by one place.
    ASSERT_GE(commands.size(), 4u);
    EXPECT_EQ(commands[3], "FullScreenFillEffect 10");
    // Each call makes new commands.
    EXPECT_NE(first->CreateEffects()->get_Item(0), first->CreateEffects()->get_Item(0));
}

// Each slot of an initialized row adds its four commands (five without text: the emotion change), Left,
// Center, Right; slots without a character too.
TEST_F(TheaterRecordTest, AnInitializedRowAddsTheSlotCommandsOfItsThreeLooks) {
    // Row 4 has text and is the first of its theater; row 5 has neither property. Together they
    // cover four and five commands per slot, with and without the fill.
    WriteMasterDatabase({TheaterTable(
        {{{"id", "4"}, {"theater_id", "9"}, {"window_text", "Hi"}}, {{"id", "5"}, {"theater_id", "9"}}})});
    // The result is dropped on purpose: lines logged up to here should not count in the check at
    // the end.
    TakeLogLines();
    MCharacterTheater::TheaterList* rows = MCharacterTheater::LoadByTheaterId(9);
    const std::vector<std::string> talk = Commands(rows->get_Item(0)->CreateEffects());
    // 9 commands of a plain talk row, 1 for the fill and 3 slots of 4 make 22.
    ASSERT_EQ(talk.size(), 22u) << "the first row also lifts the fill";
    const std::vector<std::string> slot = {"CharacterAppearanceEffect 100", "CharacterExitEffect 300",
                                           "CharacterVisualDisposeEffect 1", "CharacterShakeEffect 195"};
    // The slots begin at position 10, after the 9 common commands and the fill, and take four
    // places each: 10 to 13, 14 to 17 and 18 to 21.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::vector<std::string>(talk.begin() + 10 + 4 * i, talk.begin() + 14 + 4 * i), slot) << i;
    const std::vector<std::string> silent = Commands(rows->get_Item(1)->CreateEffects());
    // 9 common commands and 3 slots of 5 make 24, with no fill because this is the second row.
    ASSERT_EQ(silent.size(), 24u);
    // Without the fill, position 8 is the last common command. The left slot then takes 9 to 13,
    // so its fifth command, the emotion change, is at 13.
    EXPECT_EQ(silent[8], "WaitForTapEffect 200");
    EXPECT_EQ(silent[13], "EmotionChangingEffect 190");
    EXPECT_TRUE(TakeLogLines().empty());
}

// As with the theater table, the listed columns are those that the tests fill with texts, and the
// others hold numbers.
MasterTable Visuals(const std::vector<Row>& rows) {
    return masterdatatest::RecordTable(MCharacterVisual::SELECT_STMT, {"name", "resource_2d_id", "visual_size"}, rows);
}

using Vantor::Model::CharacterFaceType;

// Calls of a visual's PreLoad callback, by id.
struct CallbackLog {
    // Holds one entry per call, so the tests can tell a callback that ran twice from one that ran
    // once.
    std::vector<int32_t> ids;
    // The delegate keeps a pointer to this log, so the log must stay in place and outlive every
    // call of the delegate.
    MCharacterVisual::LoadedCallback* Callback() {
        auto* self = this;
        return managed::NewDelegate<MCharacterVisual::LoadedCallback>([self](int32_t id) { self->ids.push_back(id); });
    }
};

std::vector<std::string> Texts(System::Collections::Generic::List<System::String*>* list) {
    std::vector<std::string> out;
    for (System::String* text : *list) out.push_back(U(text));
    return out;
}

class CharacterVisualTest : public MasterDataTest {};

// A face counts as available when its flag is exactly 1, so has_sad_face with 2 adds nothing.
// Default needs no flag and comes first.
TEST_F(CharacterVisualTest, FacesAndPicturePathsFollowTheFlags) {
    WriteMasterDatabase({Visuals({{{"id", "1"},
                                   {"resource_2d_id", "1203"},
                                   {"has_smile_face", "1"},
                                   {"has_other2_face", "1"},
                                   {"has_sad_face", "2"}}})});
    MCharacterVisual* visual = MCharacterVisual::LoadFromPK(1);
    ASSERT_NE(visual, nullptr);
    std::vector<CharacterFaceType> types;
    for (CharacterFaceType type : *visual->GetEnableFaceTypes()) types.push_back(type);
    EXPECT_EQ(types, (std::vector<CharacterFaceType>{CharacterFaceType::Default, CharacterFaceType::Smile,
                                                     CharacterFaceType::Other02}));
    EXPECT_TRUE(visual->get_HasResource2DId());
    // The standing picture takes the first place and each flagged face adds its own. Default adds
    // no face picture, which is why three face types also give three paths.
    EXPECT_EQ(Texts(visual->GetRequiredRawImagePaths()),
              (std::vector<std::string>{"Characters/1203/stand", "Characters/1203/faces/smile",
                                        "Characters/1203/faces/other02"}));
    // Nothing is loaded for the paths.
    EXPECT_FALSE(visual->get_HasFaces());
    EXPECT_EQ(visual->GetFace(CharacterFaceType::Smile), nullptr);
    // Asking for types and paths works from the columns alone; the faces themselves are null until
    // `PreLoad` has run.
    EXPECT_EQ(visual->GetFaceOne(), nullptr);
}

TEST_F(CharacterVisualTest, VisualsWithoutAResourceIdHaveNoPicturesAndLoadAtOnce) {
    // Four ways to have no resource id: zero, not a number, empty and null. The first two also set
    // the smile flag, to show that a flag without a resource id yields no path.
    WriteMasterDatabase({Visuals({{{"id", "1"}, {"resource_2d_id", "0"}, {"has_smile_face", "1"}},
                                  {{"id", "2"}, {"resource_2d_id", "abc"}, {"has_smile_face", "1"}},
                                  {{"id", "3"}, {"resource_2d_id", ""}},
                                  {{"id", "4"}}})});
    for (int32_t id = 1; id <= 4; ++id) {
        MCharacterVisual* visual = MCharacterVisual::LoadFromPK(id);
        EXPECT_FALSE(visual->get_HasResource2DId()) << id;
        EXPECT_EQ(U(visual->get_StandRawImagePath()), "") << id;
        EXPECT_EQ(visual->GetRequiredRawImagePaths()->Count(), 0) << id;
        // A fresh log for each visual, so the comparison below shows exactly one call with this
        // visual's own id.
        CallbackLog log;
        // With nothing to fetch, the callback runs before `PreLoad` returns, so callers must be
        // ready for it inside the call.
        visual->PreLoad(log.Callback());
        EXPECT_EQ(log.ids, (std::vector<int32_t>{id}));
        EXPECT_FALSE(visual->get_HasFaces()) << id;
        // Even the Default face is missing after `PreLoad` here, unlike a visual that has a
        // resource id but no flagged faces.
        EXPECT_EQ(visual->GetFace(CharacterFaceType::Default), nullptr) << id;
        visual->PreLoad(nullptr);  // no callback: nothing to call
    }
}

// A visual with faces to load fetches them as raw images; that road runs against the sample's asset host
// (game/resources/bridge/tests/DownloadedContentTests.cpp). Here: the Default face alone has no picture.
TEST_F(CharacterVisualTest, PreLoadOfOnlyTheDefaultFaceCallsBackInsideTheCall) {
    // The resource id is valid but no face flag is set, so the only face is Default.
    WriteMasterDatabase({Visuals({{{"id", "7"}, {"resource_2d_id", "1203"}}})});
    MCharacterVisual* plain = MCharacterVisual::LoadFromPK(7);
    CallbackLog plainLog;
    plain->PreLoad(plainLog.Callback());
    EXPECT_EQ(plainLog.ids, (std::vector<int32_t>{7}));
    // `get_HasFaces` stays false although `PreLoad` has finished, so it cannot be used to tell
    // whether loading is done.
    EXPECT_FALSE(plain->get_HasFaces());
    // A face that the visual lacks falls back to the Default entry: asking for Sad returns an
    // object whose type is Default. Callers that need the exact face have to check its type.
    ASSERT_NE(plain->GetFace(CharacterFaceType::Sad), nullptr);
    EXPECT_EQ(plain->GetFace(CharacterFaceType::Sad)->Type, CharacterFaceType::Default);
    // The Default entry does not count for `GetFaceOne`, which finds nothing when there are no
    // other faces.
    EXPECT_EQ(plain->GetFaceOne(), nullptr);
    // Unloading also drops the Default entry, so even the fallback is gone afterwards.
    plain->UnLoadTexture();
    EXPECT_EQ(plain->GetFace(CharacterFaceType::Default), nullptr);
}

TEST_F(CharacterVisualTest, SizesNamesOffsetsAndLoadsByIds) {
    WriteMasterDatabase(
        {Dictionary({{"visual_ren", "Ren"}}), Visuals({{{"id", "3"},
                                                        {"name", "visual_ren"},
                                                        {"visual_size", "M2"},
                                                        {"face_x_offset", "-4"},
                                                        {"face_y_offset", "120"}},
                                                       {{"id", "5"}, {"name", "Plain name"}, {"visual_size", "m2"}},
                                                       {{"id", "6"}, {"visual_size", ""}},
                                                       {{"id", "9"}, {"visual_size", "L2"}}})});
    // The size text must match a member's name exactly: "M2" is read, but "m2" and the empty text
    // become Unknown without an error.
    const std::vector<std::pair<int32_t, VisualSizeType>> sizes = {
        {3, VisualSizeType::M2}, {5, VisualSizeType::Unknown}, {6, VisualSizeType::Unknown}, {9, VisualSizeType::L2}};
    for (const auto& [id, size] : sizes) EXPECT_EQ(MCharacterVisual::LoadFromPK(id)->get_VisualSizeType(), size) << id;
    MCharacterVisual* ren = MCharacterVisual::LoadFromPK(3);
    EXPECT_EQ(U(ren->get_TranslatedName()), "Ren");
    // A name that is not a dictionary key is shown as it stands, the same rule as for the window
    // text.
    EXPECT_EQ(U(MCharacterVisual::LoadFromPK(5)->get_TranslatedName()), "Plain name");
    // The offsets are integers in the table and become the two parts of a vector, with the sign
    // kept.
    EXPECT_EQ(ren->get_FaceOffset().x, -4.0f);
    EXPECT_EQ(ren->get_FaceOffset().y, 120.0f);
    EXPECT_EQ(ren->get_Texture(), nullptr);

    // Returns the found ids in the order in which the loader delivers them, so both order and
    // repeats are checked.
    auto idsOf = [](std::vector<int32_t> wanted) {
        auto* ids = managed::New<System::Collections::Generic::List<int32_t>>();
        for (int32_t id : wanted) ids->Add(id);
        std::vector<int32_t> found;
        for (MCharacterVisual* visual : *MCharacterVisual::LoadFromIds(ids)) found.push_back(visual->get_Id());
        return found;
    };
    EXPECT_EQ(idsOf({5, 5}), (std::vector<int32_t>{5}));
    // Asked for 9, 3 and 42, the loader gives 3 and 9: in id order, with the unknown 42 left out
    // silently. Callers cannot match results to requests by position.
    EXPECT_EQ(idsOf({9, 3, 42}), (std::vector<int32_t>{3, 9}));
    // No ids give an empty list that can still be iterated, not null.
    EXPECT_EQ(idsOf({}), (std::vector<int32_t>{}));
}

}  // namespace
}  // namespace theaterrecordtest
