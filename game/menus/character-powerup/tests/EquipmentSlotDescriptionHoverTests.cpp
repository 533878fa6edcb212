// The link tab's description hover and its stat lines: a null or empty character is ignored, a shown one fills the
// link panel and closes itself three seconds of game time after the last show; a stat line's label follows only a
// changed value.
#include <gtest/gtest.h>

#include "game/menus/character-detail/tests/CharacterDetailWorld.h"
#include "game/menus/character-powerup/EquipmentSlotDescriptionHover.h"
#include "game/model/CharacterModel.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace characterdetailtest {
namespace {
using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using namespace Vantor::Menus::CharacterEquipment;

class EquipmentSlotDescriptionHoverTest : public CharacterDetailWorld {};

TEST_F(EquipmentSlotDescriptionHoverTest,
       AShownCharacterFillsTheLinkPanelAndTheHoverClosesThreeSecondsAfterTheLastShow) {
    GameObject* root = Node(nullptr, "Hover");
    prefabs_.emplace_back(root);
    root->AddComponent<UIWidget>();
    auto* hover = root->AddComponent<EquipmentSlotDescriptionHover>();
    hover->nameLabel = Part<UILabel>(root, "Name");
    hover->limitBreakCountLabel = Part<UILabel>(root, "LimitBreak");
    hover->characterLinkPanel = Node(root, "LinkPanel");
    hover->descriptionOnlyPanel = Node(root, "DescriptionPanel");
    hover->Show(nullptr, 0, 0, 0);
    hover->Show(Vantor::Model::CharacterModel::get_EmptyCharacter(), 0, 0, 0);
    EXPECT_FALSE(hover->get_IsShowing());
    hover->Show(Owned(R"({"id":3,"m_character_id":401,"name":"chara_alice","limit_break_level":2})"), 10, 20, 0);
    EXPECT_TRUE(hover->get_IsShowing());
    EXPECT_EQ(U(hover->nameLabel->get_text()), "Alice");
    EXPECT_EQ(U(hover->limitBreakCountLabel->get_text()), "2");
    EXPECT_TRUE(hover->characterLinkPanel->get_activeSelf());
    EXPECT_FALSE(hover->descriptionOnlyPanel->get_activeSelf());
    EXPECT_FLOAT_EQ(root->get_transform()->get_position().x, 10.0f);
    Frames(60, 2.0 / 60);
    hover->Show(Owned(R"({"id":3,"m_character_id":401,"name":"chara_alice"})"), 10, 20, 0);
    Frames(60, 2.0 / 60);  // 4 s after the first show, 2 after the second
    EXPECT_TRUE(hover->get_IsShowing());
    Frames(45, 1.5 / 45);
    EXPECT_FALSE(hover->get_IsShowing());
}

TEST_F(EquipmentSlotDescriptionHoverTest, AStatLineShowsItsSignedValueOnlyWhenTheValueChanges) {
    GameObject* root = Node(nullptr, "Hp");
    prefabs_.emplace_back(root);
    auto* line = root->AddComponent<SlotParameter>();
    line->parameter = Part<UILabel>(root, "Value");
    line->parameter->set_text(S("as laid out"));
    line->set_Parameter(0);  // unchanged: the label stays
    EXPECT_EQ(U(line->parameter->get_text()), "as laid out");
    line->set_Parameter(7);
    EXPECT_EQ(U(line->parameter->get_text()), "+7");
    line->set_Parameter(-5);
    EXPECT_EQ(U(line->parameter->get_text()), "-5");
    line->set_IsVisible(false);
    EXPECT_FALSE(line->get_IsVisible());
}

}  // namespace
}  // namespace characterdetailtest
