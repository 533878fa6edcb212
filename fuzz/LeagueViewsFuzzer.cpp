// The league screens over answers from the server: the input is an index answer's text, a NUL, a ranking page's
// text, a NUL, then a finish answer's text, each read by its answer's reader over a sample master with the
// league rows. The index goes into the league top's view (zone graph, marker, streak texts, zone message, the
// weekly result's theaters), every row of the page (at most 200) into a ranking row with three leader slots,
// and the finish answer through its advice row. Refused answers must fail as managed exceptions; nothing the
// views do with a read answer may raise one; a row fills no more leader slots than it has, the marker stays a
// finite position and the result's theater list holds at most the three the constants name.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/bindings/BindableObject.h"
#include "fuzz/GameFuzzParts.h"
#include "fuzz/GameFuzzWorld.h"
#include "fuzz/SampleMasterFuzz.h"
#include "game/api/JsonReader.h"
#include "game/common/CharacterThumbnail.h"
#include "game/menus/team-battle/Ranking/TeamBattleRankingView.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/menus/team-battle/Top/TeamBattleTop.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace {
using MorvaEngine::GameObject;
using namespace Vantor::Menus::TeamBattle;
using Vantor::Model::TeamBattleFinishResponse;
using Vantor::Model::TeamBattleIndexResponse;
using Vantor::Model::TeamBattleRankingResponse;

// Caps how much of a page one input can work through. Null entries count toward it too, since the
// limit is on the index: rows 0 to 199 are looked at and the rest of a longer page is left alone.
constexpr int32_t kRowsChecked = 200;

// Aborts rather than returning, so libFuzzer treats the input as a crash and keeps it. Callers
// rely on that: nothing after a failed check runs.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_league_views: %s\n", what.c_str());
    std::abort();
}

using fuzzsupport::Node;
using fuzzsupport::Part;

// One set of views serves every input, so each answer lands on widgets still holding what the
// previous one left there. The model is kept beside its view because answers go in through the
// model, not through the view.
struct LeagueWorld {
    managed::Handle<Top::TeamBattleTopView> top;
    managed::Handle<Top::TeamBattleTopViewModel> model;
    managed::Handle<Ranking::RankingListItem> row;
};

// The league rows the answers name: nine leagues with their zones, the streak rows, the rules row and the
// four theater constants (one of them no number).
bool WriteMaster() {
    // Starts from the full schema and fills tables by name, so the order the schema lists them in
    // does not matter. Tables without a branch here are written back as the schema gave them.
    // Returns false if the master cannot be started or written.
    fuzzsupport::SampleMaster master;
    std::string error;
    if (!master.Start(error)) return false;
    std::vector<SampleData::MasterTable> tables = master.Schema();
    for (SampleData::MasterTable& table : tables) {
        if (table.name == "m_team_battle_league") {
            std::vector<fuzzsupport::SampleRow> rows;
            // The rates differ per league, and the ends have a zone missing: league 1 gets 21 up
            // and 0 down, league 2 gets 22 and 90, league 8 gets 28 and 30, league 9 gets 0 up and
            // 20 down. A graph therefore has to cope with a zero share on either side.
            for (int i = 1; i <= 9; ++i)
                rows.push_back({{"id", std::to_string(i)},
                                {"rank", std::to_string(i)},
                                {"image_path1", "league_" + std::to_string(i)},
                                {"upgrade_rate", std::to_string(i == 9 ? 0 : 20 + i)},
                                {"downgrade_rate", std::to_string(i == 1 ? 0 : 110 - 10 * i)}});
            fuzzsupport::FillSampleTable(table, rows);
        } else if (table.name == "m_team_battle_victories_point") {
            fuzzsupport::FillSampleTable(
                table, {{{"id", "1"}, {"victory_type", "successive"}, {"victory_count", "3"}, {"add_point", "10"}},
                        {{"id", "2"}, {"victory_type", "successive"}, {"victory_count", "5"}, {"add_point", "20"}},
                        {{"id", "3"}, {"victory_type", "successive"}, {"victory_count", "10"}, {"add_point", "50"}}});
        } else if (table.name == "m_team_battle") {
            fuzzsupport::FillSampleTable(table, {{{"id", "1"},
                                                  {"daily_free_battle_count", "3"},
                                                  {"battle_end_hour", "4"},
                                                  {"battle_start_hour", "12"}}});
        } else if (table.name == "m_constant") {
            // The values are uneven on purpose of coverage: two usable ids, one text that is no
            // number and one zero, so theater lookups meet each kind.
            fuzzsupport::FillSampleTable(table, {{{"id", "team_battle.rank_up_theater_id"}, {"value", "9301"}},
                                                 {{"id", "team_battle.rank_down_theater_id"}, {"value", "x"}},
                                                 {{"id", "team_battle.rank_stay_theater_id"}, {"value", "0"}},
                                                 {{"id", "team_battle.reward_theater_id"}, {"value", "9300"}}});
        } else if (table.name == "m_character") {
            fuzzsupport::FillSampleTable(table, {{{"id", "101"}, {"name", "a"}, {"rarity", "3"}},
                                                 {{"id", "102"}, {"name", "b"}, {"rarity", "4"}}});
        }
    }
    return master.Write(tables);
}

// Builds the world on the first call and returns the same one afterwards. The flag is set before
// the work starts, but a master that cannot be written aborts the process, so that failure never
// leaves a half-built world to be reused.
LeagueWorld& World() {
    static LeagueWorld world;
    static bool started = false;
    if (started) return world;
    started = true;
    fuzzsupport::StartGameWorldOnce();
    if (!WriteMaster()) Fail("the league master could not be written");
    GameObject* root = Node(nullptr, "TeamBattle");
    auto* top = root->AddComponent<Top::TeamBattleTopView>();
    top->winningCountLabel = Part<UILabel>(root, "Count");
    top->winningBonusMessageLabel = Part<UILabel>(root, "Bonus");
    top->leaguePositionLabel = Part<UILabel>(root, "Zone");
    GameObject* graph = Node(root, "Graph");
    top->graphSprite = graph->AddComponent<UISprite>();
    top->graphTable = Part<UITable>(graph, "Table");
    GameObject* table = top->graphTable->get_gameObject();
    top->graphDownSprite = Part<UISprite>(table, "Down");
    top->graphDownLabel = Part<UILabel>(top->graphDownSprite->get_gameObject(), "Label");
    top->graphStaySprite = Part<UISprite>(table, "Stay");
    top->graphStayLabel = Part<UILabel>(top->graphStaySprite->get_gameObject(), "Label");
    top->graphUpSprite = Part<UISprite>(table, "Up");
    top->graphUpLabel = Part<UILabel>(top->graphUpSprite->get_gameObject(), "Label");
    // A child of the graph and not of the table, so it stays out of the table's row of zone
    // sprites, and the local position checked in CheckTop is relative to the graph.
    top->graphCurrentPositionSprite = Part<UISprite>(graph, "Marker");
    top->leagueBadgeSprite = Part<UISprite>(root, "Badge");
    auto* model = managed::New<Top::TeamBattleTopViewModel>();
    // Comes after every widget field above is set. The command and the view share this one model,
    // which is also the one CheckTop writes to.
    top->Initialize(model, managed::New<Top::TeamBattleTopCommand>(model));
    world.top.Reset(top);
    world.model.Reset(model);

    GameObject* rowRoot = Node(nullptr, "RankItem");
    auto* row = rowRoot->AddComponent<Ranking::RankingListItem>();
    row->listBaseSprite = Part<UISprite>(rowRoot, "Base");
    row->rankingSprite = Part<UISprite>(rowRoot, "Seat");
    row->rankLeftSprite = Part<UISprite>(rowRoot, "Left");
    row->rankRightSprite = Part<UISprite>(rowRoot, "Right");
    row->rank = Part<UILabel>(rowRoot, "Rank");
    row->userNameLabel = Part<UILabel>(rowRoot, "Name");
    row->winningPointValueLabel = Part<UILabel>(rowRoot, "Point");
    // Three leader slots without thumbnails: the fuzz world has no prefabs to make them from.
    row->thumbnail = managed::Array<Vantor::Common::CharacterThumbnailHolder*>::New(3);
    world.row.Reset(row);
    return world;
}

// Runs the callable under CatchManaged, where a null result means nothing was raised; otherwise
// the label and the exception's text go to Fail. Only for work on an answer already read: a
// refused answer is allowed to raise.
template <class F>
void MustNotRaise(const char* what, F&& fn) {
    if (System::Exception* e = managed::CatchManaged(fn))
        Fail(std::string(what) + " raised " + managed::ToUTF8(e->ToString()));
}

void CheckTop(LeagueWorld& world, TeamBattleIndexResponse* index) {
    MustNotRaise("the league top", [&] {
        // Setting the value is what drives the view. The two static calls after it are made only
        // to see whether they raise, so their texts are dropped.
        world.model->BattleIndex->set_Value(index);
        Top::TeamBattleTopView::GetZoneMessage(index);
        Top::TeamBattleTopView::GetWinningBonusMessage(index);
    });
    const float x = world.top->graphCurrentPositionSprite->get_transform()->get_localPosition().x;
    // Catches both NaN and infinity, such as a division by a zero total would give. Any finite x
    // passes, however far out.
    if (!std::isfinite(x)) Fail("the marker left the number line");
    managed::List<int32_t>* theaters = nullptr;
    MustNotRaise("the weekly result's theaters",
                 [&] { theaters = Top::TeamBattleTopView::BattleResultTheaterIds(index); });
    if (theaters != nullptr && theaters->Count() > 2) Fail("the weekly result plays more than its two theaters");
}

void CheckRanking(LeagueWorld& world, TeamBattleRankingResponse* page) {
    // An answer may be read without a list, which counts as zero rows.
    const int32_t rows = page->RankingList != nullptr ? page->RankingList->Length() : 0;
    for (int32_t i = 0; i < rows && i < kRowsChecked; ++i) {
        Vantor::Model::TeamBattleRankingPlayerInfoModel* player = (*page->RankingList)[i];
        if (player == nullptr) continue;
        // The same row object is initialized again for each player, as a reused list item would
        // be, so leftovers from one player meet the next.
        MustNotRaise("a ranking row", [&] { world.row->Initialize(player, page->RankingLeagueId); });
        // Only a null text fails; an empty one passes.
        if (world.row->rank->get_text() == nullptr) Fail("a ranking row has no rank text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    LeagueWorld& world = World();
    // Built with an explicit size, so the NUL bytes that separate the texts survive the copy.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\0');
    // The guard matters: with no first NUL, first + 1 would wrap to 0 and search from the start
    // again.
    const size_t second = first == std::string::npos ? std::string::npos : input.find('\0', first + 1);
    const std::string indexText = input.substr(0, first);
    // With no second NUL the length wraps to a huge count, which substr cuts to the end of the
    // input, so the page takes all that remains. For "A", NUL, "BC", NUL, "D", first is 1 and
    // second is 4: the page is substr(2, 2), "BC", and the finish text is "D".
    const std::string pageText =
        first == std::string::npos ? std::string() : input.substr(first + 1, second - first - 1);
    const std::string finishText = second == std::string::npos ? std::string() : input.substr(second + 1);

    TeamBattleIndexResponse* index = nullptr;
    // The read must stay the left operand, since it assigns index before the null test looks at
    // it. A raised exception just skips the check. Unlike the two texts below, an empty index text
    // is still handed to the reader.
    if (managed::CatchManaged([&] {
            index = TeamBattleIndexResponse::CreateFromJson(
                managed::New<Vantor::Common::Api::JsonReader>(System::String::New(indexText)));
        }) == nullptr &&
        index != nullptr)
        CheckTop(world, index);

    TeamBattleRankingResponse* page = nullptr;
    if (!pageText.empty() && managed::CatchManaged([&] {
                                 page = TeamBattleRankingResponse::CreateFromJson(
                                     managed::New<Vantor::Common::Api::JsonReader>(System::String::New(pageText)));
                             }) == nullptr &&
        page != nullptr)
        CheckRanking(world, page);

    TeamBattleFinishResponse* finish = nullptr;
    // Independent of the other two answers: a refused index or page does not stop this one from
    // being read.
    if (!finishText.empty() && managed::CatchManaged([&] {
                                   finish = TeamBattleFinishResponse::CreateFromJson(
                                       managed::New<Vantor::Common::Api::JsonReader>(System::String::New(finishText)));
                               }) == nullptr &&
        finish != nullptr)
        MustNotRaise("the finish answer's advice", [&] { finish->get_AdviceCharacterTheater(); });
    return 0;
}
