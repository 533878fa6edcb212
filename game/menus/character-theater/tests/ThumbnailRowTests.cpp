// The theater's thumbnail row on a 1136 x 640 screen: slots centred on a position number for one to four
// things, the scale and the twinkle's 8/9 of it, the vertical offset computed once or written at least 0, the
// fast fades, slots beyond the things hidden, and the twinkle replayed only on shown slots, off for one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/CommonThumbnail.h"
#include "game/common/SeEvent.h"
#include "game/menus/character-theater/commands/PanelCommands.h"
#include "game/menus/character-theater/tests/TheaterStage.h"
#include "game/menus/character-theater/tests/TheaterTestWorld.h"
#include "game/menus/character-theater/views/FadableView.h"
#include "game/menus/character-theater/views/ThumbnailView.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Array.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace theatertest {
namespace {

using gametest::S;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::CommonThumbnailHolder;
using Vantor::Common::CommonThumbnailView;
using namespace Vantor::Menus::CharacterTheater;

class ThumbnailRowTest : public TheaterTest {
  protected:
    void SetUp() override {
        TheaterTest::SetUp();
        prefab_.Reset(ThumbnailPrefab());
        ServeResource("Default/Prefabs/Common/CommonThumbnail", prefab_.Get());
        MakeScreen(1136, 640);
        // The row as the screen data lays it out: its widget and fader, four slots of a holder and a twinkle.
        UIWidget* rowWidget = MakeWidget("ThumbnailRow", 1136, 640);
        GameObject* row = rowWidget->get_gameObject();
        row->SetActive(false);
        row->AddComponent<FadableView>();
        view_ = row->AddComponent<ThumbnailView>();
        view_->thumbnails = managed::Array<ThumbnailItemView*>::New(4);
        for (int32_t i = 0; i < 4; ++i) {
            GameObject* slotObject = Make(("Slot" + std::to_string(i)).c_str(), row);
            GameObject* holderObject = Make("Holder", slotObject);
            auto* holder = holderObject->AddComponent<CommonThumbnailHolder>();
            holder->size = CommonThumbnailHolder::ThumbnailSize::Small;
            GameObject* twinkle = Make("Twinkle", slotObject);
            auto* slot = slotObject->AddComponent<ThumbnailItemView>();
            slot->holder = holder;
            slot->twinkling = twinkle;
            (*view_->thumbnails)[i] = slot;
        }
        row->SetActive(true);
        Frame(0.02);
    }
    void TearDown() override {
        MorvaEngine::Object::DestroyImmediate(prefab_.Get());
        TheaterTest::TearDown();
    }
    static GameObject* ThumbnailPrefab() {
        auto* root = managed::New<GameObject>(S("CommonThumbnail"));
        root->SetActive(false);
        root->AddComponent<UISprite>();
        auto* view = root->AddComponent<CommonThumbnailView>();
        auto part = [root](const char* name) {
            auto* go = managed::New<GameObject>(S(name));
            go->get_transform()->SetParent(root->get_transform(), false);
            return go;
        };
        view->background = part("Background")->AddComponent<UITexture>();
        view->thumbnail = part("Thumbnail")->AddComponent<UITexture>();
        view->frame = part("Frame")->AddComponent<UISprite>();
        view->enemyElement = part("EnemyElement")->AddComponent<UISprite>();
        view->characterElement = part("CharacterElement")->AddComponent<UISprite>();
        view->mask = part("Mask")->AddComponent<UISprite>();
        return root;
    }
    // n received items (a received coin: an item with no master record behind it).
    static ThumbnailView::ThingList* Things(int32_t n) {
        auto* list = managed::New<ThumbnailView::ThingList>();
        for (int32_t i = 0; i < n; ++i) {
            auto* item = managed::New<Vantor::Model::ReceiveItemModel>();
            item->set_ContentType(Vantor::Model::RewardContentType::Coin);
            item->set_ResourceId(S("0001"));
            list->Add(item);
        }
        return list;
    }
    ThumbnailItemView* Slot(int32_t i) { return (*view_->thumbnails)[i]; }
    Vector3 HolderAt(int32_t i) { return Slot(i)->holder->get_transform()->get_localPosition(); }

    managed::Handle<GameObject> prefab_;
    managed::Ref<ThumbnailView> view_;
};

TEST_F(ThumbnailRowTest, TheRowIsCentredOnItsPositionWithWholeUnitSpacing) {
    struct Case {
        int32_t count, position;
        std::vector<float> xs;
    };
    const Case cases[] = {
        {3, 6, {-50.0f, 0.0f, 50.0f}},
        {2, 6, {-25.0f, 25.0f}},
        {1, 6, {0.0f}},
        {4, 6, {-75.0f, -25.0f, 25.0f, 75.0f}},  // 50 x 3 / 2 in integers
        {2, 3, {-309.0f, -259.0f}},              // -284 - 25
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " at " + std::to_string(c.position));
        view_->set_PositionNumber(c.position);
        view_->FadeIn(Things(c.count));
        for (int32_t i = 0; i < c.count; ++i) {
            EXPECT_FLOAT_EQ(HolderAt(i).x, c.xs[i]) << i;
            EXPECT_FLOAT_EQ(HolderAt(i).y, 0.0f) << i;  // the computed Y cancels the offset
            EXPECT_FLOAT_EQ(Slot(i)->twinkling->get_transform()->get_localPosition().x, c.xs[i]);
            EXPECT_TRUE(Slot(i)->get_IsShown());
        }
        for (int32_t i = c.count; i < 4; ++i) EXPECT_FALSE(Slot(i)->get_IsShown()) << i;
    }
}

TEST_F(ThumbnailRowTest, ScaleAndVerticalOffset) {
    view_->FadeIn(Things(2));
    view_->set_Expand(150);
    EXPECT_FLOAT_EQ(Slot(0)->holder->get_transform()->get_localScale().x, 1.5f);
    EXPECT_FLOAT_EQ(Slot(0)->holder->get_transform()->get_localScale().z, 1.0f);
    EXPECT_EQ(Slot(1)->twinkling->get_transform()->get_localScale().y, 1.5f * 0.8888889f);  // 1.3333334
    view_->set_Padding(80);
    EXPECT_FLOAT_EQ(HolderAt(0).x, -40.0f);
    EXPECT_FLOAT_EQ(HolderAt(1).x, 40.0f);

    EXPECT_EQ(view_->get_Y(), 320);  // (640 - the bottom anchor's 0) / 2, kept
    view_->set_Y(-5);
    EXPECT_EQ(view_->get_Y(), 0);
    EXPECT_FLOAT_EQ(HolderAt(0).y, -320.0f);
    view_->set_Y(10);
    EXPECT_FLOAT_EQ(HolderAt(1).y, -310.0f);
}

TEST_F(ThumbnailRowTest, FadesTwinklesAndHiding) {
    auto* fade = view_->GetComponent<FadableView>();
    EXPECT_FALSE(fade->get_IsShown());
    view_->FadeIn(Things(1));
    Frames(4, 0.05);
    EXPECT_TRUE(fade->get_IsShown());

    // Only the shown slot twinkles.
    view_->TwinklingAll();
    EXPECT_TRUE(Slot(0)->twinkling->get_activeSelf());
    EXPECT_FALSE(Slot(1)->twinkling->get_activeSelf());
    // A replay turns it off for the rest of the frame, so the effect starts over.
    view_->TwinklingAll();
    EXPECT_FALSE(Slot(0)->twinkling->get_activeSelf());
    Frame(0.02);
    EXPECT_TRUE(Slot(0)->twinkling->get_activeSelf());

    view_->StartCoroutine(view_->FadeOutImpl());
    Frames(4, 0.05);
    EXPECT_FALSE(fade->get_IsShown());
    EXPECT_FALSE(Slot(0)->get_IsShown());
    EXPECT_FALSE(Slot(0)->twinkling->get_activeSelf());

    view_->FadeIn(Things(2));
    view_->Hide();
    EXPECT_FALSE(fade->get_IsShown());
    EXPECT_FALSE(Slot(0)->get_IsShown());
    EXPECT_FALSE(Slot(1)->get_IsShown());
}

// The row's commands: laid out as asked (a y of -1 keeps the row's own), faded in, then 0.3 s more; twinkling
// first sounds the long star and waits 0.07 s, and twinkles the shown slots. The disposer fades the row out.
TEST_F(ThumbnailRowTest, TheThumbnailCommandsShowTheRowAndTakeItAway) {
    const struct {
        bool twinkling;
        double seconds;
    } cases[] = {{false, 0.1 + 0.3}, {true, 0.07 + 0.1 + 0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twinkling);
        view_->Hide();
        TakePostedEvents();
        auto* show =
            managed::New<ThumbnailEffect>(ExecutionOrder::TextWindowEffector, 150, 40, 3, Things(1), c.twinkling, -1);
        EXPECT_EQ(show->GetExecutionOrder(), 200);
        view_->StartCoroutine(show->Execute(nullptr));
        EXPECT_EQ(view_->get_Expand(), 150);
        EXPECT_EQ(view_->get_Padding(), 40);
        EXPECT_EQ(view_->get_PositionNumber(), 3);
        double seconds = 0;
        while (!show->get_IsCompleted() && seconds < 3) {
            Frame(0.01);
            seconds += 0.01;
        }
        EXPECT_NEAR(seconds, c.seconds, 0.045);
        EXPECT_TRUE(view_->GetComponent<FadableView>()->get_IsShown());
        EXPECT_EQ(Slot(0)->twinkling->get_activeSelf(), c.twinkling);
        EXPECT_EQ(TakePostedEvents(), c.twinkling ? std::vector<std::string>{EventOf(Vantor::Common::SeEvent::StarLong)}
                                                  : std::vector<std::string>{});
    }
    auto* dispose = managed::New<ThumbnailDisposeEffect>(ExecutionOrder::PostWindowDisposeEffector);
    EXPECT_EQ(dispose->GetExecutionOrder(), 299);
    view_->StartCoroutine(dispose->Execute(nullptr));
    Frames(6, 0.05);
    EXPECT_TRUE(dispose->get_IsCompleted());
    EXPECT_FALSE(view_->GetComponent<FadableView>()->get_IsShown());
}

}  // namespace
}  // namespace theatertest
