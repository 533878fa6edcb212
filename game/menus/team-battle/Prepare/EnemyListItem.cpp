/*
 * Fills one rival row from its record and wires the row's two taps. Initialize stores the callback
 * and the record before it touches a widget, so later taps work with what the latest call left.
 * The battle tap hands the row itself to the callback; a tap on the leader requests the rival's
 * details and, once they arrive, packs them into a parameter bag and moves to the status screen.
 * Widgets that are not alive are skipped, so a partly wired row still shows the rest.
 */
#include "game/menus/team-battle/Prepare/EnemyListItem.h"

#include <cmath>
#include <string>

#include "game/api/FriendApis.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/model/FriendModels.h"
#include "game/model/PlayerProfileResponse.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"

namespace Vantor::Menus::TeamBattle::Prepare {
namespace {
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

void RowText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
}  // namespace

// A rate of 1.6 gives 2 and 2.4 also gives 2; the balloon shows whole numbers.
int32_t EnemyListItem::BalloonRate(float pointRate) { return int32_t(std::round(pointRate)); }

// The lookup repeats while nothing is cached, so a row whose sprite is not alive yields null, and
// callers have to test for that.
MorvaEngine::GameObject* EnemyListItem::get_BpObject() {
    if (!bpObject && managed::IsAlive(bpSprite.Get())) bpObject = bpSprite->get_gameObject();
    return bpObject.Get();
}

void EnemyListItem::Initialize(Model::TeamBattleEnemyInfoModel* info, MorvaEngine::Texture2D* buttonTexture,
                               ClickAction* onBattleClicked) {
    battleClicked = onBattleClicked;
    enemyInfo = info;
    // A null record is still stored, so get_EnemyInfo returns null afterwards, while the widgets
    // keep what they showed before.
    if (info == nullptr) return;
    if (managed::IsAlive(characterThumbnailHolder.Get())) {
        EnemyListItem* self = this;
        // The id is copied into the tap handler, so the tap asks for the rival this call has
        // drawn.
        const int32_t playerId = info->PlayerId;
        characterThumbnailHolder->Initialize(
            info->get_LeaderCharacter(),
            managed::NewDelegate<Vantor::Common::CharacterThumbnailView::ClickCallback>(
                [self, playerId](Model::CharacterModel*) { self->ShowEnemyDetail(playerId); }));
        if (Vantor::Common::CharacterThumbnailView* thumbnail = characterThumbnailHolder->get_Thumbnail()) {
            thumbnail->CorrectDepth(5);
            thumbnail->VisibleLoupe(true);
        }
    }
    RowText(playerNameLabel.Get(), info->IsNpc ? I18n::GetMessage(info->PlayerName, nullptr) : info->PlayerName);
    RowText(battlePowerLabel.Get(), String::New(std::to_string(info->Power)));
    // The comparison is strict: exactly 1.0 hides the balloon, and the label is then left
    // unwritten.
    const bool scoreUp = info->PointRate > 1.0f;
    if (managed::IsAlive(scoreUpBalloonObject.Get())) scoreUpBalloonObject->SetActive(scoreUp);
    if (scoreUp) {
        auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
        values->set_Item(MORVA_LITERAL("rate"), String::New(std::to_string(BalloonRate(info->PointRate))));
        RowText(scoreUpLabel.Get(),
                I18n::GetMessage(MORVA_LITERAL("ui_teambattle_prepare_chooseenemy_scoreup_balloon"), values));
    }
    if (managed::IsAlive(gotoBattleButtonTexture.Get())) gotoBattleButtonTexture->set_mainTexture(buttonTexture);
}

void EnemyListItem::BattleButtonClicked() {
    if (battleClicked) battleClicked->Invoke(this);
}

void EnemyListItem::ShowEnemyDetail(int32_t playerId) {
    EnemyListItem* self = this;
    auto* shown = managed::NewDelegate<Vantor::Common::Api::FriendApi::DetailCallback>(
        [self](Menus::Friend::FriendTeamInfoResponse* answer) {
            // Without an answer the player stays on the current screen.
            if (answer == nullptr) return;
            SceneManager* scenes = SceneManager::get_Instance();
            Model::SceneParameter* bag = scenes->GetParameter(Scenes::OtherMenuStatus);
            bag->Set("team", answer->Team);
            bag->Set("characters", answer->Team != nullptr ? answer->Team->get_Characters() : nullptr);
            bag->Set("friend", answer->Friend);
            bag->Set("profile", answer->Profile);
            bag->Set("leagueId", answer->leagueId);
            // The record is read when the answer arrives. Its rank wins over the answer's, which
            // serves only when the row holds no record.
            Model::TeamBattleEnemyInfoModel* rival = self->enemyInfo.Get();
            bag->Set("rank", rival != nullptr ? rival->Rank : answer->rank);
            bag->Set("enemyinfo", rival);
            scenes->StoreParameter(Scenes::OtherMenuStatus, bag);
            scenes->NextScene(Scenes::OtherMenuStatus, bag, nullptr, true);
        });
    managed::New<Vantor::Common::Api::FriendApi>()->DetailFriend(playerId, shown, nullptr);
}

MORVA_BIND(EnemyListItem) {
    MORVA_FIELD(characterThumbnailHolder);
    MORVA_FIELD(playerNameLabel);
    MORVA_FIELD(battlePowerLabel);
    MORVA_FIELD(scoreUpLabel);
    MORVA_FIELD(scoreUpBalloonObject);
    MORVA_FIELD(gotoBattleButtonTexture);
    MORVA_FIELD(bpSprite);
    MORVA_FIELD(gotoBattleAnimationPosition);
    MORVA_FIELD(battleClicked);
    MORVA_FIELD(enemyInfo);
    MORVA_FIELD(bpObject);
    MORVA_GETTER(EnemyInfo);
    MORVA_GETTER(BpObject);
    MORVA_GETTER(GoToBattleAnimationPosition);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(BattleButtonClicked);
    MORVA_METHOD(ShowEnemyDetail);
}

}  // namespace Vantor::Menus::TeamBattle::Prepare
