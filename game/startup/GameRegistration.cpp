/*
 * Fills the game image with classes at start-up. A single type list names the game's own class
 * families, and a one-time guard hands it to the image. A wider entry point first registers the
 * modules the game builds on and then calls that same guarded step. Two counting functions mirror
 * the two registering ones, so what was declared can be compared with what the image holds. The
 * only state is the guard flag; the classes themselves go into the image.
 */
#include "game/startup/GameRegistration.h"

#include "framework/bindings/BindingsRegistration.h"
#include "framework/core/CoreRegistration.h"
#include "framework/services/ServicesRegistration.h"
#include "game/api/ApiClasses.h"
#include "game/battle/common/BattleCommonClasses.h"
#include "game/battle/coop/CoopBattleClasses.h"
#include "game/battle/hud/BattleHudClasses.h"
#include "game/battle/managers/BattleManagerClasses.h"
#include "game/battle/quest/QuestBattleClasses.h"
#include "game/battle/result/BattleResultClasses.h"
#include "game/battle/teambattle/AI/TeamBattleAiClasses.h"
#include "game/battle/teambattle/Debugger/TeamBattleDebuggerClasses.h"
#include "game/battle/teambattle/TeamBattleClasses.h"
#include "game/battle/teambattle/UI/TeamBattleUiClasses.h"
#include "game/common/CommonClasses.h"
#include "game/common/CommonToolsClasses.h"
#include "game/common/SceneClasses.h"
#include "game/common/menus/MenuCommonClasses.h"
#include "game/effects/image-effects/ImageEffectClasses.h"
#include "game/effects/post-effects/PostEffectClasses.h"
#include "game/effects/samples/SampleGameplayClasses.h"
#include "game/masterdata/records/MasterRecordClasses.h"
#include "game/masterdata/store/MasterStoreClasses.h"
#include "game/menus/billing-confirm/BillingConfirmMenuClasses.h"
#include "game/menus/character-detail/CharacterDetailMenuClasses.h"
#include "game/menus/character-powerup/CharacterPowerupMenuClasses.h"
#include "game/menus/character-theater/CharacterTheaterMenuClasses.h"
#include "game/menus/chat/ChatMenuClasses.h"
#include "game/menus/coin-shop/CoinShopMenuClasses.h"
#include "game/menus/data-linking/DataLinkingMenuClasses.h"
#include "game/menus/edit-comment/EditCommentMenuClasses.h"
#include "game/menus/edit-name/EditNameMenuClasses.h"
#include "game/menus/friend-invitation/FriendInvitationMenuClasses.h"
#include "game/menus/friend/FriendMenuClasses.h"
#include "game/menus/gacha-result/GachaResultMenuClasses.h"
#include "game/menus/gacha/GachaMenuClasses.h"
#include "game/menus/gold-shop/GoldShopMenuClasses.h"
#include "game/menus/intro/IntroMenuClasses.h"
#include "game/menus/item-box/ItemBoxMenuClasses.h"
#include "game/menus/loading-tips/LoadingTipsMenuClasses.h"
#include "game/menus/login-bonus/LoginBonusMenuClasses.h"
#include "game/menus/mission/MissionMenuClasses.h"
#include "game/menus/my-page/MyPageMenuClasses.h"
#include "game/menus/opening-movie/OpeningMovieMenuClasses.h"
#include "game/menus/other-menu-book/OtherMenuBookMenuClasses.h"
#include "game/menus/other-menu-history/OtherMenuHistoryMenuClasses.h"
#include "game/menus/other-menu-option/OtherMenuOptionMenuClasses.h"
#include "game/menus/other-menu-serial/OtherMenuSerialMenuClasses.h"
#include "game/menus/other-menu-status/OtherMenuStatusMenuClasses.h"
#include "game/menus/other-menu-support/OtherMenuSupportMenuClasses.h"
#include "game/menus/other-menu/OtherMenuMenuClasses.h"
#include "game/menus/present-box/PresentBoxMenuClasses.h"
#include "game/menus/quest-stage-select/QuestStageSelectMenuClasses.h"
#include "game/menus/receive-confirm/ReceiveConfirmMenuClasses.h"
#include "game/menus/shop/ShopMenuClasses.h"
#include "game/menus/signup/SignupMenuClasses.h"
#include "game/menus/soul-piece/SoulPieceMenuClasses.h"
#include "game/menus/soulticket-shop/SoulticketShopMenuClasses.h"
#include "game/menus/team-battle-result/TeamBattleResultMenuClasses.h"
#include "game/menus/team-battle/TeamBattleMenuClasses.h"
#include "game/menus/team-edit/TeamEditMenuClasses.h"
#include "game/menus/theater-only-quest/TheaterOnlyQuestMenuClasses.h"
#include "game/menus/theater-playing/TheaterPlayingMenuClasses.h"
#include "game/menus/time-buff-item/TimeBuffItemMenuClasses.h"
#include "game/menus/title/TitleMenuClasses.h"
#include "game/menus/user-policy/UserPolicyMenuClasses.h"
#include "game/menus/world-select/WorldSelectMenuClasses.h"
#include "game/model/ModelClasses.h"
#include "game/resources/bridge/ResourceBridgeClasses.h"
#include "game/resources/core/ResourcesRegistration.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Metadata.h"
#include "platform/pathfinding/PathfindingClasses.h"
#include "platform/rooms/kit/PhotonKitClasses.h"
#include "platform/tween/TweenKitClasses.h"
#include "ui-toolkit/ToolkitRegistration.h"

namespace Vantor {
namespace {
// One family per folder (a subsystem's folder, a battle group, a screen), each listing its own
// classes; a family whose classes derive from another folder's comes after it. The tween library, the
// pathfinding kit and the rooms kit the game calls come first.
using GameClassList = managed::ClassList<
    TweenKit::TweenKitClasses, Pathfinding::PathfindingClasses, PhotonKitClasses, CommonClasses, SceneClasses,
    MenuCommonClasses, ApiClasses, ModelClasses, CharacterTheaterTypeClasses, TeamBattleTypeClasses, MasterStoreClasses,
    MasterRecordClasses, ResourceBridgeClasses, BattleCommonClasses, QuestBattleClasses, BattleManagerClasses,
    BattleHudClasses, BattleResultClasses, TeamBattleClasses, TeamBattleAiClasses, TeamBattleUiClasses,
    TeamBattleDebuggerClasses, CoopBattleClasses, CommonToolsClasses, IntroMenuClasses, OpeningMovieMenuClasses,
    TitleMenuClasses, SignupMenuClasses, UserPolicyMenuClasses, WorldSelectMenuClasses, MyPageMenuClasses,
    LoginBonusMenuClasses, ReceiveConfirmMenuClasses, PresentBoxMenuClasses, MissionMenuClasses, OtherMenuMenuClasses,
    OtherMenuSupportMenuClasses, OtherMenuOptionMenuClasses, OtherMenuStatusMenuClasses, OtherMenuHistoryMenuClasses,
    OtherMenuBookMenuClasses, OtherMenuSerialMenuClasses, QuestStageSelectMenuClasses, LoadingTipsMenuClasses,
    CharacterDetailMenuClasses, CharacterPowerupMenuClasses, ItemBoxMenuClasses, SoulPieceMenuClasses, ShopMenuClasses,
    GachaMenuClasses, GachaResultMenuClasses, GoldShopMenuClasses, BillingConfirmMenuClasses, CoinShopMenuClasses,
    SoulticketShopMenuClasses, TeamBattleMenuClasses, TeamBattleResultMenuClasses, TeamEditMenuClasses,
    TimeBuffItemMenuClasses, TheaterOnlyQuestMenuClasses, TheaterPlayingMenuClasses, ChatMenuClasses, FriendMenuClasses,
    FriendInvitationMenuClasses, DataLinkingMenuClasses, EditNameMenuClasses, EditCommentMenuClasses,
    CharacterTheaterMenuClasses, ImageEffectClasses, PostEffectClasses, SampleGameplayClasses>;
// Guards only the game's own list; the other modules' registration functions do not consult it. It
// is a plain bool without a lock, so registration belongs on one thread, and nothing here sets it
// back to false.
bool s_GameRegistered = false;
}  // namespace

// Passes the whole family list to the game image in one call, in the order the list is written.
// That order is why a family with base classes in another folder has to stay behind that folder's
// family.
void RegisterGameClasses() {
    if (s_GameRegistered) return;
    // Set before the list is registered, so a call that comes back in here while registration is
    // still running returns at once instead of adding the classes again.
    s_GameRegistered = true;
    GameClassList::Register(managed::GetGameImage());
}

// Reads the count from the list type, not from the image or the flag, so it does not tell whether
// registration has already happened. Adding a class to a family changes this number without any
// edit here.
size_t GameClassCount() { return GameClassList::kCount; }

// The calls follow the modules' dependencies, so a new module belongs after those it derives from
// and before those that derive from it. A second call runs the first five functions again and
// stops only at the game's own guard, which leaves any protection against repeats in those five to
// the functions themselves.
void RegisterGameAssemblyClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterBindingsClasses();
    RegisterToolkitClasses();
    Pinwale::RegisterServicesClasses();
    Pellings::RegisterResourcesClasses();
    // Comes last because the game's classes build on the modules registered above.
    RegisterGameClasses();
}

// Has one term for each of the six registration calls above, and the two must change together. The
// start-up test expects the image's declared classes to equal this sum plus the sample scripts, so
// a module registered but not counted here would make that comparison fail. With 100 classes
// counted here and 5 sample scripts, for instance, it expects 105.
size_t GameAssemblyClassCount() {
    // Closed generic types are not part of these sums: they join an image when first used, which
    // is why the test leaves them out of its own tally.
    return Pinwale::FrameworkClassCount() + Pinwale::BindingsClassCount() + ToolkitClassCount() +
           Pinwale::ServicesClassCount() + Pellings::ResourcesClassCount() + GameClassCount();
}
}  // namespace Vantor
