/*
 * Fills a player panel for three situations: the player's own standing, either side of a prepared
 * battle, and a listed rival. Each initialiser picks a leader thumbnail, then sets name, rank,
 * score and power through small helpers that skip missing widgets, so layouts may leave some out.
 * The own side takes its leader from the main team; a rival's is built from master data.
 * SetSummaryMode replaces the standing with dashes and belongs after an initialiser, which would
 * overwrite it.
 */
#include "game/menus/team-battle/TeamBattleCharacterInfo.h"

#include "game/common/CharacterThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MTeamBattleLeague.h"
#include "game/menus/team-battle/TeamBattleCommon.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamBattleLeagueRecords.h"
#include "game/model/TeamBattlePlayRecords.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"

namespace Vantor::Menus::TeamBattle {
namespace {
using System::String;
using TextMap = System::Collections::Generic::Dictionary<String*, String*>;

// Grouped digits without decimals, for example 1234567 as 1,234,567 where the comma is the group
// separator.
String* PanelNumber(int32_t value) { return managed::corlib::FormatString(u"{0:n0}", value); }
String* PanelDash() { return MORVA_LITERAL("-"); }
// The message with "value" filled.
String* PanelValueMessage(const char* key, String* value) {
    auto* values = managed::New<TextMap>();
    values->set_Item(MORVA_LITERAL("value"), value);
    return I18n::GetMessage(String::New(key), values);
}
// A computer rival's name is a localisation key.
String* PanelRivalName(String* name, bool isNpc) { return isNpc ? I18n::GetMessage(name, nullptr) : name; }

// A label that is unassigned in the layout or already destroyed is skipped, so callers need no
// check of their own.
void PanelSetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
namespace Widgets = ::Vantor::Common::Widgets;
void PanelSetAlpha(UISprite* sprite, float alpha) {
    if (managed::IsAlive(sprite)) sprite->set_alpha(alpha);
}
// A null name counts as empty, leaving the suffix alone.
String* PanelSuffixed(String* name, const char16_t* suffix) {
    return String::Concat(name != nullptr ? name : String::Empty(), String::NewUtf16(suffix));
}
// Gives null when the master data has no such character; the caller passes that on to the
// thumbnail.
Model::CharacterModel* PanelMasterCharacter(int32_t id, int32_t level) {
    Model::Orvels::MCharacter* master = Model::Orvels::MCharacter::LoadFromPK(id);
    return master != nullptr ? managed::New<Model::CharacterModel>(master, level) : nullptr;
}
}  // namespace

::Vantor::Common::CharacterThumbnailView* TeamBattleCharacterInfo::get_Thumbnail() {
    return managed::IsAlive(thumbnail.Get()) ? thumbnail->get_Thumbnail() : nullptr;
}

// Uses the first team flagged as main, whose first member is the leader. The result tells whether
// a main team was found, not whether a leader was shown: an empty main team passes a null leader
// and still gives true.
bool TeamBattleCharacterInfo::ShowMainLeader(ClickHandler* onClick) {
    ::Vantor::Common::User::TeamList* teams = ::Vantor::Common::User::get_Teams();
    for (int32_t i = 0; teams != nullptr && i < teams->Count(); ++i) {
        Model::TeamModel* team = (*teams)[i];
        if (team == nullptr || !team->get_IsMain()) continue;
        Model::TeamModel::CharacterList* members = team->get_Characters();
        Model::CharacterModel* leader = members != nullptr && members->Count() > 0 ? (*members)[0] : nullptr;
        if (managed::IsAlive(thumbnail.Get())) thumbnail->Initialize(leader, onClick);
        return true;
    }
    return false;
}

// Number and sprite both derive from the same power value, so they are set together.
void TeamBattleCharacterInfo::ShowPower(int32_t power) {
    PanelSetText(attackPowerLabel.Get(), PanelNumber(power));
    Widgets::SpriteName(attackPowerSprite.Get(), TeamBattleCommon::GetAttackPowerSpriteName(power));
}

// Shows the player's own standing. Without a main team the panel is left entirely as it was;
// without an index only leader and name are filled.
void TeamBattleCharacterInfo::Initialize(Model::TeamBattleIndexResponse* index, ClickHandler* onClick) {
    if (!ShowMainLeader(onClick)) return;
    Model::PlayerModel* player = ::Vantor::Common::User::get_Player();
    PanelSetText(userNameLabel.Get(), player != nullptr ? player->get_Name() : nullptr);
    if (index == nullptr) return;
    Model::Orvels::MTeamBattleLeague* league = index->get_MLeague();
    if (league != nullptr) {
        PanelSetText(leagueNameLabel.Get(), I18n::GetMessage(league->get_Name(), nullptr));
        // This panel uses a variant of the badge: an image path of "badge" gives the sprite name
        // "badge2". The battle overload below uses the path unchanged.
        Widgets::SpriteName(leagueBadgeSprite.Get(), PanelSuffixed(league->get_ImagePath1(), u"2"));
        Widgets::SpriteName(leagueRankSprite.Get(), league->get_ImagePath2());
    }
    // A rank below 1 means no placing. Rank 0 gives the out-of-range text, rank 1200 the rank
    // message with 1,200 filled in.
    PanelSetText(rankLabel.Get(),
                 index->Rank < 1 ? I18n::GetMessage("ui_teambattle_ranking_out-of-range")
                                 : PanelValueMessage("ui_teambattle_playerinfo_rank_value", PanelNumber(index->Rank)));
    // A score of 0 shows a bare dash, without the message around it.
    PanelSetText(scoreLabel.Get(), index->Score < 1 ? PanelDash()
                                                    : PanelValueMessage("ui_teambattle_playerinfo_score_value",
                                                                        PanelNumber(index->Score)));
    ShowPower(index->Power);
}

void TeamBattleCharacterInfo::Initialize(Model::TeamBattlePrepareResponse* prepare,
                                         Model::TeamBattleEnemyInfoModel* enemy, ClickHandler* onClick) {
    // A null enemy selects the player's own side. Here the result of ShowMainLeader is ignored, so
    // the name is set even without a main team.
    if (enemy != nullptr) {
        if (managed::IsAlive(thumbnail.Get()))
            thumbnail->Initialize(PanelMasterCharacter(enemy->LeaderCharacterId, enemy->LeaderCharacterLevel), onClick);
    } else {
        ShowMainLeader(onClick);
    }
    // Both sides show the league of the prepare answer; the enemy record is not asked for one.
    Model::Orvels::MTeamBattleLeague* league = prepare != nullptr ? prepare->get_MLeague() : nullptr;
    if (league != nullptr) {
        PanelSetText(leagueNameLabel.Get(), I18n::GetMessage(league->get_Name(), nullptr));
        Widgets::SpriteName(leagueBadgeSprite.Get(), league->get_ImagePath1());
        Widgets::SpriteName(leagueRankSprite.Get(), league->get_ImagePath2());
    }
    if (enemy == nullptr) {
        Model::PlayerModel* player = ::Vantor::Common::User::get_Player();
        PanelSetText(userNameLabel.Get(), player != nullptr ? player->get_Name() : nullptr);
        // The own side ends here, leaving rank, score and power labels untouched.
        return;
    }
    PanelSetText(userNameLabel.Get(), PanelRivalName(enemy->PlayerName, enemy->IsNpc));
    // Plain numbers or a dash here, without the message texts used for the player's own standing.
    PanelSetText(rankLabel.Get(), enemy->Rank < 1 ? PanelDash() : PanelNumber(enemy->Rank));
    PanelSetText(scoreLabel.Get(), enemy->Score < 1 ? PanelDash() : PanelNumber(enemy->Score));
    ShowPower(enemy->Power);
}

void TeamBattleCharacterInfo::InitializeEnemy(Model::TeamBattleEnemyModel* enemy, ClickHandler* onClick) {
    // Unlike the overload above, null has no meaning of its own here and is raised as an exception
    // before any widget changes.
    if (enemy == nullptr) managed::ThrowNew<System::NullReferenceException>("enemy");
    if (managed::IsAlive(thumbnail.Get()))
        thumbnail->Initialize(PanelMasterCharacter(enemy->LeaderCharacterId, enemy->Level), onClick);
    PanelSetText(userNameLabel.Get(), PanelRivalName(enemy->Name, enemy->IsNpc));
    PanelSetText(scoreLabel.Get(), enemy->Score <= 0 ? PanelDash() : PanelNumber(enemy->Score));
    ShowPower(enemy->Power);
}

void TeamBattleCharacterInfo::FixThumbnailDepth() {
    if (managed::IsAlive(thumbnail.Get())) Utils::DepthUtils::AddDepthRecursively(thumbnail->get_gameObject(), 10);
}

// Rank and score keep their message wording around the dash, while power shows the dash alone.
void TeamBattleCharacterInfo::SetSummaryMode() {
    PanelSetText(rankLabel.Get(), PanelValueMessage("ui_teambattle_playerinfo_rank_value", PanelDash()));
    PanelSetText(scoreLabel.Get(), PanelValueMessage("ui_teambattle_playerinfo_score_value", PanelDash()));
    // The sprites are made transparent, not deactivated, so their objects stay active. The
    // initialisers do not set alpha back.
    PanelSetAlpha(attackPowerSprite.Get(), 0.0f);
    PanelSetAlpha(leagueBadgeSprite.Get(), 0.0f);
    PanelSetAlpha(leagueRankSprite.Get(), 0.0f);
    PanelSetText(attackPowerLabel.Get(), PanelDash());
    // Colour and text change together, under one check, since the league name label doubles as the
    // yellow summary notice.
    if (managed::IsAlive(leagueNameLabel.Get())) {
        leagueNameLabel->set_color(MorvaEngine::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f});
        leagueNameLabel->set_text(I18n::GetMessage("ui_teambattle_endofbattle_summary_text"));
    }
}

// InitializeEnemy is bound by name; the two Initialize overloads are not listed.
MORVA_BIND(TeamBattleCharacterInfo) {
    MORVA_FIELD(leagueBadgeSprite);
    MORVA_FIELD(leagueRankSprite);
    MORVA_FIELD(leagueNameLabel);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(userNameLabel);
    MORVA_FIELD(rankLabel);
    MORVA_FIELD(scoreLabel);
    MORVA_FIELD(attackPowerSprite);
    MORVA_FIELD(attackPowerLabel);
    MORVA_GETTER(Thumbnail);
    MORVA_METHOD(InitializeEnemy).Params("enemy, onClick");
    MORVA_METHOD(FixThumbnailDepth);
    MORVA_METHOD(SetSummaryMode);
}

}  // namespace Vantor::Menus::TeamBattle
