// The league battle's result panel drawn on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel, while it
// counts: a result without bonuses (the general row spawned from the score row resource, then the separator, the
// total and the ranking). Half-way through the separator's task the line is drawn at that share of its width from
// its middle; half-way through the total's fade-in the total's bar is drawn at that share of its brightness, the
// separator then whole and the ranking not yet shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Resources/ResourceManager.h"
#include "game/menus/team-battle-result/TeamBattleResultView.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GamePixelWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"

namespace teambattleresultpixeltest {
namespace {
using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::TeamBattleResult::BattleScoreDetail;
using Vantor::Games::TeamBattleResult::TeamBattleResultView;
using Vantor::Model::TeamBattleFinishResponse;

[[maybe_unused]] const bool g_resultWorldAdded = testsupport::AddGamePixelWorld();

class TeamBattleResultPixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        // The score row prefab comes from the resources, as the level's copy does.
        if (GlobalManagerAt(kResourceManager) == nullptr) {
            resources = CreateObject<ResourceManager>();
            SetGlobalManagerAt(kResourceManager, resources);
        }
    }
    void TearDown() override {
        if (resources != nullptr) {
            SetGlobalManagerAt(kResourceManager, nullptr);
            DestroySingleObject(resources);
            resources = nullptr;
        }
        LiroPixelTest::TearDown();
    }
    // A score row whose widget is a bar of colour c, w x h.
    BattleScoreDetail* Row(GameObject* parent, const char* name, float y, int w, int h, Color c) {
        LiroTestQuad* bar = Quad(parent, 0, y, w, h, c, 4);
        GameObject* go = bar->get_gameObject();
        go->set_name(System::String::New(name));
        auto* row = go->AddComponent<BattleScoreDetail>();
        row->widget = bar;
        // Labels without a font: they keep the texts and draw nothing.
        row->captionLabel = scene.Child(go, "Caption")->AddComponent<UILabel>();
        row->valueLabel = scene.Child(go, "Value")->AddComponent<UILabel>();
        return row;
    }
    // Lit pixels (any channel above 40) of one row of the screen, and the brightest red there.
    struct Line {
        int lit = 0, first = -1, last = -1, brightest = 0;
    };
    Line Scan(int y) {
        const std::vector<uint8_t> row = ReadPixelsRGBA(0, y, 64, 1);
        Line line;
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = &row[size_t(x) * 4];
            if (p[0] <= 40 && p[1] <= 40 && p[2] <= 40) continue;
            ++line.lit;
            if (line.first < 0) line.first = x;
            line.last = x;
            line.brightest = std::max(line.brightest, int(p[0]));
        }
        return line;
    }
    // A frame that takes no time (the counting stands still), then the UI camera's render.
    void DrawStill() {
        frames.Frame(0.0);
        auto* native = static_cast<Morva::Camera*>(ScriptingWrapperToObject(camera, Morva::Camera::kClassID));
        ASSERT_NE(native, nullptr);
        testsupport::RenderCameraFrame(*native);
    }
    // Steps of 5 ms until the condition holds (at most 5 s).
    template <class F>
    bool RunUntil(F done) {
        for (int i = 0; i < 1000; ++i) {
            if (done()) return true;
            frames.Frame(0.005);
        }
        return done();
    }

    ResourceManager* resources = nullptr;
};

TEST_F(TeamBattleResultPixelTest, MidCountTheSeparatorGrowsFromItsMiddleAndTheTotalFadesIn) {
    // The row prefab, kept out of the UI while it waits to be copied.
    GameObject* shelf = scene.Make("Shelf");
    shelf->SetActive(false);
    BattleScoreDetail* prefab = Row(shelf, "ScoreDetail", 0, 40, 4, Color{0, 1, 0, 1});
    resources->AddResource("default/prefabs/teambattle/result/scoredetail", prefab->get_gameObject()->GetInstanceID());

    GameObject* holder = scene.Child(root, "Result");
    auto* view = holder->AddComponent<TeamBattleResultView>();
    view->centerPanel = scene.Child(holder, "Panel")->AddComponent<UIPanel>();
    GameObject* panel = view->centerPanel->get_gameObject();
    view->getScoreDetail = Row(panel, "Get", 26, 40, 4, Color{0, 0, 1, 1});
    GameObject* table = scene.Child(panel, "Table");
    table->get_transform()->set_localPosition(Vector3{0, 16, 0});
    view->scoreDetailTable = table->AddComponent<UITable>();
    view->separator = Quad(panel, 0, 0, 40, 2, Color{1, 1, 1, 1}, 4);
    view->totalScoreDetail = Row(panel, "Total", -10, 40, 4, Color{1, 0, 0, 1});
    view->rankingDetail = Row(panel, "Ranking", -22, 40, 4, Color{1, 1, 0, 1});
    view->tapScreenText = Quad(panel, 0, -29, 8, 2, Color{1, 1, 1, 1}, 4);
    view->Prepare(TeamBattleFinishResponse::CreateFromJson(System::String::New(
                      R"({"get_normal_point":40,"before_point":100,"now_point":140,"new_rank":3})")),
                  nullptr);
    ASSERT_EQ(view->scoreDetailTable->get_transform()->get_childCount(), 1);
    BattleScoreDetail* general =
        view->scoreDetailTable->get_transform()->GetChild(0)->get_gameObject()->GetComponent<BattleScoreDetail>();
    ASSERT_NE(general, nullptr);

    // Half-way through the separator: the general row has counted and shows, the total not yet.
    MorvaEngine::Transform* line = view->separator->get_transform();
    ASSERT_TRUE(RunUntil([&] { return line->get_localScale().x >= 0.5f; }));
    const float share = line->get_localScale().x;
    ASSERT_LT(share, 0.6f);
    DrawStill();
    ASSERT_NEAR(line->get_localScale().x, share, 0.01f);
    EXPECT_EQ(general->get_ValueText()->ToUTF8(), "40");
    EXPECT_FLOAT_EQ(general->get_Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(view->totalScoreDetail->get_Alpha(), 0.0f);
    const Line separator = Scan(32);
    EXPECT_NEAR(separator.lit, 40 * share, 1.5);
    // From its middle: as many pixels left of the centre as right of it.
    EXPECT_NEAR(separator.first + separator.last + 1, 64, 1);
    EXPECT_EQ(Scan(32 - 10).lit, 0) << "the total is not drawn yet";

    // Half-way through the total's fade-in: the separator whole, the total's bar at that share of red.
    BattleScoreDetail* total = view->totalScoreDetail.Get();
    ASSERT_TRUE(RunUntil([&] { return total->get_Alpha() >= 0.5f; }));
    const float alpha = total->get_Alpha();
    ASSERT_LT(alpha, 0.6f);
    DrawStill();
    ASSERT_NEAR(total->get_Alpha(), alpha, 0.01f);
    EXPECT_EQ(Scan(32).lit, 40);
    const Line fading = Scan(32 - 10);
    EXPECT_EQ(fading.lit, 40);
    EXPECT_NEAR(fading.brightest, 255 * alpha, 6);
    EXPECT_EQ(Scan(32 - 22).lit, 0) << "the ranking is not drawn yet";
    EXPECT_EQ(total->get_ValueText()->ToUTF8(), "100");
}

}  // namespace
}  // namespace teambattleresultpixeltest
