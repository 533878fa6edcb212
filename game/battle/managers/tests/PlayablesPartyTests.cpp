// The party in play: a change raises its event twice and takes the previous character's place while the
// others cool down, a reservation lapses after a second, the enemies' targets and the camera's look-at
// point with a friend, and the all-killed event only when the whole party is down.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/hud/BattleNotices.h"
#include "game/battle/hud/CharacterStatus.h"
#include "game/battle/managers/PlayablesManager.h"
#include "game/battle/quest/CoolTime.h"
#include "game/battle/quest/FollowPlayable.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/quest/SoulTreeEnhancement.h"
#include "game/battle/quest/characters/AutoModeAI.h"
#include "game/battle/quest/characters/Playable.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/model/CharacterModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animation.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace playablespartytest {
namespace {
using gametest::S;
using gametest::U;
using modeltest::SampleTable;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Games::QuestBattle::Characters::Playable;
using Vantor::Managers::PlayablesManager;

// Builds the party by hand instead of loading it: each test adds members through Member and then
// calls ChangePlayable to put one in control. The manager is new for every test, so its lists
// start without earlier members.
class PlayablesPartyTest : public masterdatatest::MasterGameWorldTest {
  protected:
    void SetUp() override {
        MasterGameWorldTest::SetUp();
        WriteMasterDatabase({SampleTable("m_character"), SampleTable("m_character_attack"),
                             SampleTable("m_attack_collision"), SampleTable("m_character_element"),
                             SampleTable("m_constant")});
        // The controller exists before the manager and is reached later through its static
        // instance, where the healing test hooks into OnNextBlockStart.
        managed::New<GameObject>(S("Controller"))->AddComponent<Vantor::Games::QuestBattle::QuestBattleController>();
        // Must precede the manager, whose Awake makes the bomb stock from this count.
        Vantor::Common::User::set_CanUseExCount(0);
        manager_ = managed::New<GameObject>(S("PlayablesManager"))->AddComponent<PlayablesManager>();
    }
    // The caller's index should match the order of adding for party members, because
    // ChangePlayable picks by position in the list. Friends go to a list of their own and use
    // indices from 3 up in these tests.
    Playable* Member(Vector3 at, int32_t index, bool isFriend = false) {
        auto* go = managed::New<GameObject>(S("Chara"));
        go->get_transform()->set_position(at);
        auto* chara = go->AddComponent<Playable>();
        chara->CharacterModel =
            managed::New<Vantor::Model::CharacterModel>(Vantor::Model::Orvels::MCharacter::LoadFromPK(10001), 1);
        // Set before the status is made from the model; the healing test relies on 5000 as the
        // full HP.
        chara->CharacterModel->set_CorrectionHp(5000);
        chara->SetCharacterStatus(index);
        chara->CoolTime =
            managed::New<Vantor::Games::QuestBattle::Battle::CoolTime>(chara->CharacterModel->get_Master());
        // A disabled component gets no per-frame update, so characters change only through the
        // calls a test makes. Their game objects stay active, which is what the manager switches.
        chara->set_enabled(false);
        chara->IsFriend = isFriend;
        (isFriend ? manager_->GetFriendsPlayable() : manager_->playables.Get())->Add(chara);
        return chara;
    }
    PlayablesManager* manager_ = nullptr;
};

TEST_F(PlayablesPartyTest, AChangeTakesThePlaceOfThePreviousCharacterAndRaisesItsEventTwice) {
    Playable* first = Member(Vector3{0, 0, 0}, 0);
    Playable* second = Member(Vector3{50, 0, 50}, 1);
    Playable* third = Member(Vector3{-50, 0, 0}, 2);
    std::vector<Playable*> heard;
    manager_->OnPlayableChanged =
        managed::NewDelegate<PlayablesManager::PlayableEvent>([&heard](Playable* p) { heard.push_back(p); });
    manager_->ChangePlayable(0, false);
    // Moves the first character away from where it was created, so that the third one arriving at
    // (3, 4) shows it took the current place and not the starting one.
    first->get_transform()->set_position(Vector3{3, 0, 4});
    // Empties all cool times left from the first change, so that any charging seen below was
    // started by the second change alone.
    for (Playable* p : {first, second, third}) p->CoolTime->AllClear();
    // Drops the events of the first change; only those of the change to index 2 are compared.
    heard.clear();
    manager_->ChangePlayable(2, false);
    // Both events already carry the new character; neither one names the character that left.
    EXPECT_EQ(heard, (std::vector<Playable*>{third, third}));
    EXPECT_EQ(manager_->get_Playable(), third);
    EXPECT_EQ(manager_->get_PlayableIndex(), 2);
    EXPECT_FALSE(first->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(second->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(third->get_gameObject()->get_activeSelf());
    // The third character was created at x -50, z 0.
    EXPECT_FLOAT_EQ(third->get_transform()->get_position().x, 3);
    EXPECT_FLOAT_EQ(third->get_transform()->get_position().z, 4);
    // The others cool down; the new one does not.
    EXPECT_TRUE(first->CoolTime->get_IsCharging());
    EXPECT_TRUE(second->CoolTime->get_IsCharging());
    EXPECT_FALSE(third->CoolTime->get_IsCharging());
}

TEST_F(PlayablesPartyTest, AReservationLapsesAfterASecond) {
    Member(Vector3{0, 0, 0}, 0);
    manager_->ChangePlayable(0, false);
    // The flag keeps the change from being carried out, which leaves the reservation open long
    // enough to lapse.
    manager_->get_Playable()->IsAbleToAttack = false;  // mid-attack: the reservation waits
    manager_->SwitchToSubCharacter1();
    // The value is the index of the wanted character. Zero stands for no reservation, as the last
    // check of this test shows.
    EXPECT_EQ(manager_->charaChangeReserveToIndex, 1);
    // The waits add up: the first check comes after 30 frames, within the second, and the next
    // after 30 + 40 = 70 frames, beyond it.
    Frames(30);
    manager_->SwitchCharacterReserveExecute();
    EXPECT_EQ(manager_->charaChangeReserveToIndex, 1);
    Frames(40);
    manager_->SwitchCharacterReserveExecute();
    EXPECT_EQ(manager_->charaChangeReserveToIndex, 0);
}

TEST_F(PlayablesPartyTest, TargetsAndTheLookAtPointIncludeTheActiveLivingFriend) {
    Playable* lead = Member(Vector3{0, 0, 0}, 0);
    manager_->ChangePlayable(0, false);
    lead->get_transform()->set_position(Vector3{2, 0, 0});
    Playable* pal = Member(Vector3{4, 0, 6}, 3, true);
    // With a living, active friend present, the friend is returned ahead of the controlled
    // character; once the friend is dead the same call falls back to the leader.
    EXPECT_EQ(manager_->GetEnablePlayable(), pal);
    EXPECT_EQ(manager_->GetPlayableTargetsList()->Count(), 2);
    auto* cameraObject = managed::New<GameObject>(S("Main Camera"));
    cameraObject->AddComponent<MorvaEngine::Camera>();
    auto* follow = cameraObject->AddComponent<Vantor::Games::QuestBattle::Cameras::FollowPlayable>();
    manager_->FocusCameraOnPlayable(true);
    // The point lies midway between the two: x is (2 + 4) / 2 = 3 and z is (0 + 6) / 2 = 3. The
    // height is 0.3 although both stand at 0.
    EXPECT_FLOAT_EQ(follow->PointToLookAt.x, 3);
    EXPECT_FLOAT_EQ(follow->PointToLookAt.y, 0.3f);
    EXPECT_FLOAT_EQ(follow->PointToLookAt.z, 3);
    // Only the flag changes and the object stays active, so the flag alone takes the friend out of
    // the targets.
    pal->IsDead = true;
    EXPECT_EQ(manager_->GetEnablePlayable(), lead);
    EXPECT_EQ(manager_->GetPlayableTargetsList()->Count(), 1);
}

TEST_F(PlayablesPartyTest, TheAllKilledEventWaitsForTheWholeParty) {
    Playable* a = Member(Vector3{0, 0, 0}, 0);
    Playable* b = Member(Vector3{1, 0, 0}, 1);
    manager_->ChangePlayable(0, false);
    int killed = 0;
    int all = 0;
    manager_->OnPlayableKilled =
        managed::NewDelegate<PlayablesManager::PlayableEvent>([&killed](Playable*) { ++killed; });
    manager_->OnAllPlayablesKilled = managed::NewDelegate<System::Action>([&all] { ++all; });
    // The flag is set before the notification because the manager decides from the members' state
    // whether anyone is left. Notifying first would still count this character as alive.
    a->IsDead = true;
    manager_->PlayableHasBeenKilled();
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(all, 0);
    EXPECT_TRUE(manager_->ContainAlivePlayable());
    b->IsDead = true;
    manager_->PlayableHasBeenKilled();
    // The single event is raised for each notification, the other one only for the second, when no
    // living member remains.
    EXPECT_EQ(killed, 2);
    EXPECT_EQ(all, 1);
}

// The bonus notice container over a bare template (this world has no thumbnail prefab).
EnhanceInfosContainerUI* BonusNotices() {
    auto* root = managed::New<GameObject>(S("EnhanceInfos"));
    // Kept inactive while the parts are wired, so that no Awake in it runs on empty fields. The
    // template is a child of this root and is held back with it until the root is activated at the
    // end.
    root->SetActive(false);
    auto* container = root->AddComponent<EnhanceInfosContainerUI>();
    auto* templ = managed::New<GameObject>(S("Info"));
    templ->get_transform()->set_parent(root->get_transform());
    auto* notice = templ->AddComponent<EnhanceInfoUI>();
    auto part = [templ](const char* name) {
        auto* go = managed::New<GameObject>(S(name));
        go->get_transform()->set_parent(templ->get_transform());
        return go;
    };
    notice->thumbnail = part("Thumbnail")->AddComponent<Vantor::Common::CommonThumbnailHolder>();
    notice->label = part("Label")->AddComponent<UILabel>();
    notice->iconSprite = part("Icon")->AddComponent<UISprite>();
    notice->backSprite = part("Back")->AddComponent<UISprite>();
    notice->frameSprite = part("Frame")->AddComponent<UISprite>();
    notice->flashLineSprite = part("FlashLine")->AddComponent<UISprite>();
    notice->flashFrameSprite = part("FlashFrame")->AddComponent<UISprite>();
    // One curve without keys serves all four fields, since the test reads the queued notices and
    // not their animation.
    auto* flat = managed::New<MorvaEngine::AnimationCurve>();
    notice->alphaShift = flat;
    notice->flashAlpha = flat;
    notice->positionShift = flat;
    notice->verticalShift = flat;
    container->baseInfoItem = templ;
    root->SetActive(true);
    return container;
}

TEST_F(PlayablesPartyTest, BlockStartHealingIsAppliedAtOnceAndShownAtTheNextBlock) {
    Playable* healer = Member(Vector3{0, 0, 0}, 0);
    Playable* fallen = Member(Vector3{1, 0, 0}, 1);
    Playable* plain = Member(Vector3{2, 0, 0}, 2);
    manager_->ChangePlayable(0, false);
    // The third character gets no rate and serves as the control: its HP must stay at 700 and it
    // must get no notice.
    healer->CharacterStatus->StEnhance->sum->blockStartHealingRate = 0.1f;
    fallen->CharacterStatus->StEnhance->sum->blockStartHealingRate = 0.25f;
    healer->CharacterStatus->set_HP(1000);
    fallen->CharacterStatus->set_HP(0);
    plain->CharacterStatus->set_HP(700);
    std::vector<int> heals;
    // The sign carries the soul flag: a soul heal of 500 is stored as 500, any other as -500, so
    // one comparison checks both the amount and the kind.
    healer->CharacterStatus->OnHeal =
        managed::NewDelegate<Vantor::Games::QuestBattle::UI::CharacterStatus::HealHandler>(
            [&heals](int32_t points, bool soul) { heals.push_back(soul ? points : -points); });
    auto* controller = Vantor::Games::QuestBattle::QuestBattleController::get_Instance();
    int earlier = 0;
    // Stands for a handler armed by an earlier block. It must be replaced rather than added to, so
    // its counter stays at 0 when the event is invoked.
    controller->OnNextBlockStart = managed::NewDelegate<System::Action>([&earlier] { ++earlier; });
    manager_->NextBlockInvokeSoulSkills();
    // Healed now, so that the snapshot written next holds it: 5000 x 0.1, as a soul skill.
    EXPECT_EQ(healer->CharacterStatus->get_HP(), 1500);
    EXPECT_EQ(heals, std::vector<int>{500});
    EXPECT_NE(manager_->ToJson()->ToUTF8().find("1500"), std::string::npos);
    EXPECT_EQ(fallen->CharacterStatus->get_HP(), 0);  // nobody at 0 HP is healed
    EXPECT_EQ(plain->CharacterStatus->get_HP(), 700);
    // The display replaces what was armed before and waits for the next block.
    ASSERT_NE(controller->OnNextBlockStart, nullptr);
    // Made after the healing and before the event, so that the notices counted below can only come
    // from the event.
    EnhanceInfosContainerUI* notices = BonusNotices();
    controller->OnNextBlockStart->Invoke();
    EXPECT_EQ(earlier, 0);
    // Showing the notices must not heal a second time; that would give 2000.
    EXPECT_EQ(healer->CharacterStatus->get_HP(), 1500);
    // A bonus notice for every character with the bonus (the fallen one too), with its healing share.
    ASSERT_EQ(notices->viewsQueue->get_Count(), 2);
    auto ends = [](const std::string& text, const std::string& tail) {
        // The length is compared first because the subtraction is unsigned and would wrap around
        // for a text shorter than the tail.
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    // The rate 0.1 is shown as 10 with a full-width percent sign. Only the end of the text is
    // compared, so the wording before it can change. The queue follows party order: healer first,
    // then the fallen one.
    EXPECT_PRED2(ends, U(notices->viewsQueue->get_Item(0)->label->get_text()), " 10\uFF05");
    EXPECT_PRED2(ends, U(notices->viewsQueue->get_Item(1)->label->get_text()), " 25\uFF05");
}

TEST_F(PlayablesPartyTest, FriendsStandInTheirSlotsBesideTheLeaderWhenPlacedAndActivated) {
    Playable* lead = Member(Vector3{0, 0, 0}, 0);
    manager_->ChangePlayable(0, false);
    lead->get_transform()->set_position(Vector3{10, 0, 20});
    lead->get_transform()->set_eulerAngles(Vector3{0, 180, 0});  // facing -z: its right is -x
    Playable* left = Member(Vector3{-50, 0, 0}, 3, true);
    Playable* right = Member(Vector3{50, 0, 0}, 4, true);
    // The index chooses the side: 0 is the leader's right, 1 the left. The starting positions lie
    // on the opposite sides to where the two end up, so they cannot decide the result by chance.
    left->get_gameObject()->AddComponent<Vantor::Games::QuestBattle::Characters::FriendsAI>()->Index = 1;
    right->get_gameObject()->AddComponent<Vantor::Games::QuestBattle::Characters::FriendsAI>()->Index = 0;
    // Inactive at first, so the check after placing can show that placing alone does not switch a
    // friend on.
    for (Playable* f : {left, right}) f->get_gameObject()->SetActive(false);
    // A later block: the friends exist, so they are only placed.
    manager_->InstantiateFriends(nullptr);
    // The slot is 2 to the leader's right and 1 ahead. Turned by 180 degrees, right is -x and
    // ahead is -z: 10 - 2 = 8 and 20 - 1 = 19. The left slot mirrors it at 10 + 2 = 12.
    EXPECT_NEAR(right->get_transform()->get_position().x, 8, 1e-4f);
    EXPECT_NEAR(right->get_transform()->get_position().z, 19, 1e-4f);
    EXPECT_NEAR(left->get_transform()->get_position().x, 12, 1e-4f);
    EXPECT_NEAR(left->get_transform()->get_eulerAngles().y, 180, 1e-3f);
    EXPECT_FALSE(left->get_gameObject()->get_activeSelf());
    // The leader moves between placing and activation, so the last positions, -2 and -1, prove
    // that activation works out the slots afresh instead of keeping the earlier ones.
    lead->get_transform()->set_position(Vector3{0, 0, 0});
    manager_->ActivateFriendPlayer();
    EXPECT_TRUE(left->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(right->get_gameObject()->get_activeSelf());
    EXPECT_NEAR(right->get_transform()->get_position().x, -2, 1e-4f);
    EXPECT_NEAR(right->get_transform()->get_position().z, -1, 1e-4f);
}

}  // namespace
}  // namespace playablespartytest
