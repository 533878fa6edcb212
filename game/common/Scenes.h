/*
 * Defines the shared vocabulary of navigation: the identifiers that scene management, parameter
 * bags and popups use to name a screen, and the small record that describes a popup's framing.
 * Each enumeration is paired with a MORVA_ENUM list that repeats its members, and the screens also
 * have a count beside them. These must change together.
 */
#pragma once
// Vantor.Common.Scenes: every screen of the client. A member's name is also the name of the level that
// holds the screen, or of a popup screen's prefab, so the names are exact and never reordered.
// Vantor.Common.UI.PopupTransitionType and PopupInfo: how a popup screen frames in and out.

#include <cstdint>

#include "platform/managed/ManagedClass.h"

namespace Vantor::Common {

// Values follow from position, starting at 0: None is 0, Title 1, QuestBattle 11 and
// CharaGachaResult 80. Inserting a member in the middle shifts the value of each one after it, so
// code or data holding the plain int would then mean another screen.
enum class Scenes : int32_t {
    // Stands for no screen. It is the zero value, so a default-initialized Scenes is None;
    // SceneManager's screen fields start with it and a copied SceneParameter keeps it.
    None,
    Title,
    Signup,
    MyPage,
    TeamEdit,
    Shop,
    Friend,
    // Names ending in Popup are scattered among the others, here 7 between Friend at 6 and Mission
    // at 8. A range of values therefore can't tell popup screens from full ones; SceneManager has
    // IsPopupScene for that question.
    FriendInvitationPopup,
    Mission,
    Chat,
    PresentBox,
    QuestBattle,
    CharacterDetail,
    CharacterGet,
    QuestFriendSelect,
    SoulTree,
    TeamBattle,
    TeamBattleRanking,
    TeamBattleReward,
    MugenBattle,
    MugenBattleReward,
    MugenBattleRanking,
    OtherMenu,
    OtherMenuBook,
    OtherMenuDetail,
    OtherMenuOption,
    OtherMenuPopup,
    OtherMenuSerial,
    OtherMenuStatus,
    OtherMenuSupport,
    DataLinkingIndexPopup,
    DataLinkingUnavailableConfirmPopup,
    DataLinkingSingleConfirmPopup,
    DataLinkingDoubleConfirmPopup,
    DataLinkingReconfirmPopup,
    DataLinkingGuidancePopup,
    OtherMenuHistory,
    CharacterLink,
    CharacterTheater,
    TheaterPlaying,
    DebugMenu,
    QuestBattleResult,
    QuestStageSelect,
    QuestSelectPrepare,
    TimeBuffItemPopup,
    CharacterDetailSimple,
    QuestBattleContinue,
    LoginBonusBeginner,
    LoginBonusNormal,
    CharacterPowerup,
    QuestBattlePause,
    Intro,
    OpeningMovie,
    CoinPopup,
    SoulticketPopup,
    GoldPopup,
    SellConfirmPopup,
    BillingConfirmPopup,
    TeamBattleCore,
    ItemBox,
    TeamBattlePrepare,
    QuestWorldMapPopup,
    DebugGacha,
    CharacterDetailIntroduction,
    CharactersSellConfirmPopup,
    SoulPieceSellConfirmPopup,
    WorldSelect,
    EditNamePopup,
    EditCommentPopup,
    ReceiveConfirmPopup,
    UserPolicyPopup,
    FriendRequestPopup,
    CoQuestBattleCore,
    QuestStageDetail,
    EventQuestSelect,
    SoulTreeOrbSelectPopup,
    CharactersLimitConfirmPopup,
    SoulTreeStatusUpPopup,
    TheaterOnlyQuest,
    CharaGachaAnimation,
    // The last value, 80, is one less than kSceneCount because None takes 0. A member appended
    // after this one raises the count by one.
    CharaGachaResult,
};
// Repeats the members above in the same order. A new screen needs its entry both in the
// enumeration and here, and kSceneCount, a hand-written 81 that includes None, has to follow.
MORVA_ENUM("Vantor.Common", Scenes, None, Title, Signup, MyPage, TeamEdit, Shop, Friend, FriendInvitationPopup, Mission,
           Chat, PresentBox, QuestBattle, CharacterDetail, CharacterGet, QuestFriendSelect, SoulTree, TeamBattle,
           TeamBattleRanking, TeamBattleReward, MugenBattle, MugenBattleReward, MugenBattleRanking, OtherMenu,
           OtherMenuBook, OtherMenuDetail, OtherMenuOption, OtherMenuPopup, OtherMenuSerial, OtherMenuStatus,
           OtherMenuSupport, DataLinkingIndexPopup, DataLinkingUnavailableConfirmPopup, DataLinkingSingleConfirmPopup,
           DataLinkingDoubleConfirmPopup, DataLinkingReconfirmPopup, DataLinkingGuidancePopup, OtherMenuHistory,
           CharacterLink, CharacterTheater, TheaterPlaying, DebugMenu, QuestBattleResult, QuestStageSelect,
           QuestSelectPrepare, TimeBuffItemPopup, CharacterDetailSimple, QuestBattleContinue, LoginBonusBeginner,
           LoginBonusNormal, CharacterPowerup, QuestBattlePause, Intro, OpeningMovie, CoinPopup, SoulticketPopup,
           GoldPopup, SellConfirmPopup, BillingConfirmPopup, TeamBattleCore, ItemBox, TeamBattlePrepare,
           QuestWorldMapPopup, DebugGacha, CharacterDetailIntroduction, CharactersSellConfirmPopup,
           SoulPieceSellConfirmPopup, WorldSelect, EditNamePopup, EditCommentPopup, ReceiveConfirmPopup,
           UserPolicyPopup, FriendRequestPopup, CoQuestBattleCore, QuestStageDetail, EventQuestSelect,
           SoulTreeOrbSelectPopup, CharactersLimitConfirmPopup, SoulTreeStatusUpPopup, TheaterOnlyQuest,
           CharaGachaAnimation, CharaGachaResult)
static constexpr int32_t kSceneCount = 81;

}  // namespace Vantor::Common

namespace Vantor::Common::UI {

// The numbers are written out, unlike those of Scenes, so moving a line here doesn't change a
// value. Scale and its three sized variants are separate values: a test for Scale alone doesn't
// match ScaleLarge, ScaleMedium or ScaleSmall.
enum class PopupTransitionType : int32_t {
    None = 0,
    Scale = 1,
    ScaleLarge = 2,
    ScaleMedium = 3,
    ScaleSmall = 4,
    Side = 5
};
// A new transition type has to be added to this list as well as to the enumeration.
MORVA_ENUM("Vantor.Common.UI", PopupTransitionType, None, Scale, ScaleLarge, ScaleMedium, ScaleSmall, Side)

struct PopupInfo {
    // Declared as a value type: a plain C++ struct that is copied on assignment, so changing one
    // copy leaves the others as they were.
    MORVA_VALUE_TYPE("Vantor.Common.UI", PopupInfo)
    PopupTransitionType Type = PopupTransitionType::None;
    // True: while this popup is the current screen the menu header is laid out above its back mask.
    bool IsUseHeader = false;

    // Gives type None and no header, from the member initializers.
    PopupInfo() = default;
    PopupInfo(PopupTransitionType type, bool isUseHeader) : Type(type), IsUseHeader(isUseHeader) {}
};

}  // namespace Vantor::Common::UI
