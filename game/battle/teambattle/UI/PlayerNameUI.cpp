/*
 * Keeps owner names above the characters and fades them in and out with the fight. A label's alpha
 * is the only record of whether it is taken, so the order of calls matters: Awake clears the pool,
 * SetupItem claims a label for each character, StartBattle fades the named ones in, and a death or
 * EndBattle fades them out. Between those calls each label follows its own target in Update,
 * without help from the container.
 */
#include "game/battle/teambattle/UI/PlayerNameUI.h"

#include "framework/core/logging/Logger.h"
#include "game/battle/teambattle/Team.h"
#include "game/battle/teambattle/TeamBattleCharacter.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Camera.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/widgets/UILabel.h"

namespace Vantor::Games::TeamBattleCore::UI {

using MorvaEngine::Color;
using MorvaEngine::Vector3;

// Only stores the target, cameras and offset; the label moves at the next Update. For an opponent
// an offset of (0.5, 1, 0) is stored as (-0.5, 1, 0).
void PlayerNameUI::Setup(MorvaEngine::Transform* target, MorvaEngine::Camera* worldCamera,
                         MorvaEngine::Camera* uiCamera, bool isOpponent, Vector3 offset) {
    target3d = target;
    world3dCamera = worldCamera;
    ui2dCamera = uiCamera;
    if (isOpponent) {
        // With a left pivot the position marks the text's left edge, so a longer name grows to the
        // right, away from the character. The right pivot below does the opposite.
        label->set_pivot(UIWidgetPivot::Left);
        offset.x = -offset.x;
    } else {
        label->set_pivot(UIWidgetPivot::Right);
    }
    offset3d = offset;
}

void PlayerNameUI::Show() {
    System::String* name = get_PlayerName();
    // Unclaimed labels still carry the empty name from Awake, so StartBattle can run over the
    // whole pool without showing them.
    if (System::String::IsNullOrEmpty(name)) return;
    // Starts the fade from nothing instead of from the claimed alpha. At 0 the label looks free to
    // FindNotUseItem, so claiming has to be finished before names are shown.
    set_TextAlpha(0.0f);
    TweenAlpha::Begin(label->get_gameObject(), FadeTime, 1.0f);
}

// Once the fade reaches 0 the label counts as free again. Its text and target stay in place until
// the next claim replaces them.
void PlayerNameUI::Hide() { TweenAlpha::Begin(label->get_gameObject(), FadeTime, 0.0f); }

void PlayerNameUI::Update() {
    // A pool label that was never claimed has no target, so it stays where it is.
    if (!target3d || !world3dCamera || !ui2dCamera) return;
    // The offset is added along world axes, so it does not turn with the character.
    const Vector3 p = world3dCamera->WorldToScreenPoint(target3d->get_position() + offset3d);
    // The projected depth is dropped, so the character's distance from the battle camera does not
    // move the label in depth.
    label->get_transform()->set_position(ui2dCamera->ScreenToWorldPoint(Vector3{p.x, p.y, 0.0f}));
}

// These accessors keep no copies and go straight to the label, so the alpha that decides whether
// it is free is the live one, including a fade in progress.
System::String* PlayerNameUI::get_PlayerName() { return label->get_text(); }
void PlayerNameUI::set_PlayerName(System::String* value) { label->set_text(value); }
Color PlayerNameUI::get_TextColor() { return label->get_color(); }
void PlayerNameUI::set_TextColor(Color value) { label->set_color(value); }
Color PlayerNameUI::get_OutlineColor() { return label->get_effectColor(); }
void PlayerNameUI::set_OutlineColor(Color value) { label->set_effectColor(value); }
int32_t PlayerNameUI::get_Depth() { return label->get_depth(); }
void PlayerNameUI::set_Depth(int32_t value) { label->set_depth(value); }
float PlayerNameUI::get_TextAlpha() { return label->get_alpha(); }
void PlayerNameUI::set_TextAlpha(float value) { label->set_alpha(value); }

PlayerNameContainUI::PlayerNameContainUI() : playerNames(managed::New<managed::List<PlayerNameUI*>>()) {}

void PlayerNameContainUI::Awake() {
    for (PlayerNameUI* item : *playerNames) {
        item->set_PlayerName(System::String::Empty());
        item->set_TextAlpha(0.0f);
    }
}

PlayerNameUI* PlayerNameContainUI::FindNotUseItem() {
    for (PlayerNameUI* item : *playerNames) {
        // Alpha 0 is not above the limit and means free; the claimed value 0.0011 is above it and
        // means taken. The first free label in list order wins.
        if (!(item->get_TextAlpha() > FreeAlphaLimit)) return item;
    }
    return nullptr;
}

PlayerNameUI* PlayerNameContainUI::SetupItem(MorvaEngine::Transform* target, bool isMine, System::String* playerName,
                                             Vector3 localHeadPosition) {
    PlayerNameUI* item = FindNotUseItem();
    if (item == nullptr) {
        // The pool is laid out for both full teams; a shorter one leaves this character without a name.
        Pinwale::Logger::Get<PlayerNameContainUI>()->Warn(
            MORVA_LITERAL("PlayerNameContainUI.SetupItem : no free label, the character stays unlabelled."));
        return nullptr;
    }
    // The side flag is inverted because Setup asks for the opponent. A head at (0, 1.5, 0) with
    // the default offset gives (0, 2.5, 0), and the mirroring applies to this sum.
    item->Setup(target, world3dCamera.Get(), ui2dCamera.Get(), !isMine, offset + localHeadPosition);
    item->set_PlayerName(playerName);
    item->set_TextColor(isMine ? myTeamTextColor : opponentTeamTextColor);
    item->set_OutlineColor(isMine ? myTeamOutlineColor : opponentTeamOutlineColor);
    // The player's side has the higher depth, 4012 against 4011, so its names are drawn in front
    // where two overlap.
    item->set_Depth(isMine ? myTeamDepth : opponentTeamDepth);
    // This is what claims the label. Without it the next search would return the same one, and
    // later characters would take it over.
    item->set_TextAlpha(BoundAlpha);
    return item;
}

void PlayerNameContainUI::SetupItem(Character::Character* character) {
    Character::Team* team = character->get_OwnTeam();
    PlayerNameUI* item =
        SetupItem(character->get_transform(), character->get_IsMine(),
                  team != nullptr ? team->get_PlayerName() : nullptr, character->get_LocalHeadPosition());
    if (item == nullptr) return;
    // The handler captures the label and ignores its argument. Every successful call claims
    // another label and adds another handler, so call it once per character.
    character->add_OnDead(managed::NewDelegate<Character::Character::DeadHandler>(
        [item](Common::Character::Character*) { item->Hide(); }));
}

void PlayerNameContainUI::StartBattle() {
    for (PlayerNameUI* item : *playerNames) item->Show();
}

void PlayerNameContainUI::EndBattle() {
    for (PlayerNameUI* item : *playerNames) item->Hide();
}

}  // namespace Vantor::Games::TeamBattleCore::UI

using namespace Vantor::Games::TeamBattleCore::UI;

MORVA_BIND(PlayerNameUI) {
    MORVA_FIELD(label);
    MORVA_FIELD(offset3d);
    MORVA_FIELD(target3d);
    MORVA_FIELD(world3dCamera);
    MORVA_FIELD(ui2dCamera);
    MORVA_METHOD(Setup);
    MORVA_METHOD(Show);
    MORVA_METHOD(Hide);
    MORVA_METHOD(Update);
    MORVA_PROPERTY(PlayerName);
    MORVA_PROPERTY(TextColor);
    MORVA_PROPERTY(OutlineColor);
    MORVA_PROPERTY(Depth);
    MORVA_PROPERTY(TextAlpha);
}

MORVA_BIND(PlayerNameContainUI) {
    MORVA_FIELD(playerNames);
    MORVA_FIELD(offset);
    MORVA_FIELD(world3dCamera);
    MORVA_FIELD(ui2dCamera);
    MORVA_FIELD(myTeamTextColor);
    MORVA_FIELD(myTeamOutlineColor);
    MORVA_FIELD(myTeamDepth);
    MORVA_FIELD(opponentTeamTextColor);
    MORVA_FIELD(opponentTeamOutlineColor);
    MORVA_FIELD(opponentTeamDepth);
    MORVA_METHOD(Awake);
    MORVA_METHOD(FindNotUseItem);
    // SetupItem has two overloads, so the signature is written out to pick the one that takes a
    // character. The four-argument overload is not registered.
    MORVA_OVERLOAD(SetupItem, (void(Vantor::Games::TeamBattleCore::Character::Character*))).Params("character");
    MORVA_METHOD(StartBattle);
    MORVA_METHOD(EndBattle);
}
