#pragma once
// Where the team battle's core hands work to its AI, HUD, floating name labels and result cut-ins.
// Every call the core makes into them goes through one of these functions, so the modules that
// provide them are wired here and nowhere else. A scene without the HUD (a core-only test) gets what
// keeps the battle going: an intro or cut-in that is skipped completes at once.
#include <cstdint>

namespace System {
class Action;
}
namespace MorvaEngine {
class Camera;
class Transform;
}  // namespace MorvaEngine
namespace Vantor::Model {
class TeamBattlePlayResponse;
}
namespace Vantor::Games::Common {
class MapObject;
}
namespace Vantor::Games::TeamBattleCore {
class TeamBattleCoreController;
}
namespace Vantor::Games::TeamBattleCore::AI {
class AiController;
}
namespace Vantor::Games::TeamBattleCore::Item {
class SoulBomb;
}
namespace Vantor::Games::TeamBattleCore::Character {
class Character;
}

namespace Vantor::Games::TeamBattleCore::Hooks {

// ---- AI ----
// The global AI's CreateAiController(owner).
AI::AiController* CreateAiController(Character::Character* owner);
// The character's AiController: StartBattle, EndBattle, OnDead, OnSuccessCollision(map object).
void StartAi(Character::Character* owner);
void EndAi(Character::Character* owner);
void OnAiDead(Character::Character* owner);
void OnAiSuccessCollision(Character::Character* owner, Common::MapObject* collision);
// The global AI's soul-bomb handlers, subscribed by the controller in its order.
void OnGlobalAiAppearSoulBomb(Item::SoulBomb* soulBomb);
void OnGlobalAiDisappearSoulBomb(Item::SoulBomb* soulBomb, Character::Character* character);

// ---- HUD ----
// The two setup infos, TeamBattleUI.Setup(mine, opponent), then per character of each team (slot i on
// slot i of its panel; a character without a slot is not bound, with a warning): the player's thumbnail
// click to OnClickThumnail, the thumbnail's dead, collided-attack, HP and status-effect marks, the
// floating name label (SetupItem); last each team's OnUpdateSoulBomb set to its panel's gauge.
void SetupHud(TeamBattleCoreController* controller, Model::TeamBattlePlayResponse* record);
// TeamBattleUI.StartAnimation(onCompleted); without the HUD onCompleted runs at once.
void StartHudAnimation(System::Action* onCompleted);
// ClearOnClickThumbnail on every thumbnail of the player's panel.
void ClearThumbnailClicks();
// TeamBattleUI.Hide(duration).
void HideHud(float duration);
// UiController.UiCamera and UiController.ResultParent; null without the HUD.
MorvaEngine::Camera* UiCamera();
MorvaEngine::Transform* ResultParent();

// ---- floating names ----
void NameLabelsStartBattle();
void NameLabelsEndBattle();

// ---- result cut-in ----
// CutInResultFactory<CutInResultWin or CutInResultLose>.Create(parent), started with onCompleted;
// the completion builds the result screen.
void PlayResultCutIn(MorvaEngine::Transform* parent, bool isWin, System::Action* onCompleted);

// ---- debug menu ----
// DebugUtility.FromDebugMenuScene, DebugUtility.ResponseData and the way back to the debug menu.
bool FromDebugMenuScene();
Model::TeamBattlePlayResponse* DebugResponseData();
void FinishToDebugMenu();

}  // namespace Vantor::Games::TeamBattleCore::Hooks
