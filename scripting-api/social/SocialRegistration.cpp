// Registration of the social API and the Game Center platform in "MorvaEngine.dll".
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/social/GameCenterPlatform.h"
#include "scripting-api/social/Social.h"

namespace MorvaEngine {
using namespace SocialPlatforms;
using namespace SocialPlatforms::Impl;
using namespace SocialPlatforms::GameCenter;

void RegisterSocialApiClasses() {
    using namespace managed;
    Image* engine = GetEngineImage();
    constexpr uint32_t kPublic = MethodAttr::Public;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kProperty = kVirtual | MethodAttr::SpecialName;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    constexpr uint32_t kAssembly = 0x3;  // assembly-internal member access
    const char* ns = "MorvaEngine.SocialPlatforms";
    const char* impl = "MorvaEngine.SocialPlatforms.Impl";
    const char* gc = "MorvaEngine.SocialPlatforms.GameCenter";

    EnumBuilder<UserState>(engine, ns, "UserState")
        .Value("Online", UserState::Online)
        .Value("OnlineAndAway", UserState::OnlineAndAway)
        .Value("OnlineAndBusy", UserState::OnlineAndBusy)
        .Value("Offline", UserState::Offline)
        .Value("Playing", UserState::Playing);
    EnumBuilder<UserScope>(engine, ns, "UserScope")
        .Value("Global", UserScope::Global)
        .Value("FriendsOnly", UserScope::FriendsOnly);
    EnumBuilder<TimeScope>(engine, ns, "TimeScope")
        .Value("Today", TimeScope::Today)
        .Value("Week", TimeScope::Week)
        .Value("AllTime", TimeScope::AllTime);
    ValueTypeBuilder<Range>(engine, ns, "Range").Field<&Range::from>("from").Field<&Range::count>("count");

    InterfaceBuilder<IUserProfile>(engine, ns, "IUserProfile").Method("get_id", 0);
    InterfaceBuilder<ILocalUserMarker>(engine, ns, "ILocalUser")
        .Method("Authenticate", 1)
        .Method("get_authenticated", 0);
    InterfaceBuilder<IAchievement>(engine, ns, "IAchievement");
    InterfaceBuilder<IAchievementDescription>(engine, ns, "IAchievementDescription");
    InterfaceBuilder<IScore>(engine, ns, "IScore");
    InterfaceBuilder<ILeaderboard>(engine, ns, "ILeaderboard")
        .Method("get_id", 0)
        .Method("get_userScope", 0)
        .Method("get_range", 0)
        .Method("get_timeScope", 0);
    InterfaceBuilder<ISocialPlatform>(engine, ns, "ISocialPlatform")
        .Method("get_localUser", 0)
        .Method("ReportProgress", 3)
        .Method("ShowAchievementsUI", 0)
        .Method("Authenticate", 2)
        .Method("LoadFriends", 2);

    constexpr uint32_t kDelegate = TypeAttr::Public | TypeAttr::Sealed;
    ClassBuilder<BoolCallback, System::MulticastDelegate>(engine, ns, "BoolCallback", kDelegate)
        .Method<&BoolCallback::Invoke>("Invoke", kVirtual);
    ClassBuilder<AchievementDescriptionsCallback, System::MulticastDelegate>(
        engine, ns, "AchievementDescriptionsCallback", kDelegate)
        .Method<&AchievementDescriptionsCallback::Invoke>("Invoke", kVirtual);
    ClassBuilder<AchievementsCallback, System::MulticastDelegate>(engine, ns, "AchievementsCallback", kDelegate)
        .Method<&AchievementsCallback::Invoke>("Invoke", kVirtual);
    ClassBuilder<ScoresCallback, System::MulticastDelegate>(engine, ns, "ScoresCallback", kDelegate)
        .Method<&ScoresCallback::Invoke>("Invoke", kVirtual);
    ClassBuilder<UserProfilesCallback, System::MulticastDelegate>(engine, ns, "UserProfilesCallback", kDelegate)
        .Method<&UserProfilesCallback::Invoke>("Invoke", kVirtual);

    ClassBuilder<UserProfile>(engine, impl, "UserProfile")
        .Interface<IUserProfile>()
        .Field<&UserProfile::m_UserName>("m_UserName", FieldAttr::Private)
        .Field<&UserProfile::m_ID>("m_ID", FieldAttr::Private)
        .Field<&UserProfile::m_IsFriend>("m_IsFriend", FieldAttr::Private)
        .Field<&UserProfile::m_State>("m_State", FieldAttr::Private)
        .Field<&UserProfile::m_Image>("m_Image", FieldAttr::Private)
        .Method<&UserProfile::ToString>("ToString", kVirtual)
        .Method<&UserProfile::get_id>("get_id", kProperty)
        .Method<&UserProfile::get_userName>("get_userName", kProperty)
        .Method<&UserProfile::get_isFriend>("get_isFriend", kProperty)
        .Method<&UserProfile::get_state>("get_state", kProperty)
        .Method<&UserProfile::SetUserName>("SetUserName", kPublic)
        .Method<&UserProfile::SetUserID>("SetUserID", kPublic)
        .Method<&UserProfile::SetImage>("SetImage", kPublic);
    ClassBuilder<LocalUser, UserProfile>(engine, impl, "LocalUser")
        .Interface<ILocalUserMarker>()
        .Field<&LocalUser::m_Friends>("m_Friends", FieldAttr::Private)
        .Field<&LocalUser::m_Authenticated>("m_Authenticated", FieldAttr::Private)
        .Field<&LocalUser::m_Underage>("m_Underage", FieldAttr::Private)
        .Method<&LocalUser::Authenticate>("Authenticate", kVirtual)
        .Method<&LocalUser::get_authenticated>("get_authenticated", kProperty)
        .Method<&LocalUser::SetFriends>("SetFriends", kPublic)
        .Method<&LocalUser::SetAuthenticated>("SetAuthenticated", kPublic)
        .Method<&LocalUser::SetUnderage>("SetUnderage", kPublic);
    // The date fields are native date-time values: the class library has no managed DateTime yet.
    ClassBuilder<Achievement>(engine, impl, "Achievement")
        .Interface<IAchievement>()
        .Field<&Achievement::m_Completed>("m_Completed", FieldAttr::Private)
        .Field<&Achievement::m_Hidden>("m_Hidden", FieldAttr::Private)
        .Field<&Achievement::id>("id", FieldAttr::Private)
        .Field<&Achievement::percentCompleted>("percentCompleted", FieldAttr::Private)
        .Method<&Achievement::ToString>("ToString", kVirtual)
        .Method<&Achievement::get_id>("get_id", kProperty)
        .Method<&Achievement::set_id>("set_id", kProperty)
        .Method<&Achievement::get_percentCompleted>("get_percentCompleted", kProperty)
        .Method<&Achievement::set_percentCompleted>("set_percentCompleted", kProperty)
        .Method<&Achievement::get_completed>("get_completed", kProperty)
        .Method<&Achievement::get_hidden>("get_hidden", kProperty);
    ClassBuilder<AchievementDescription>(engine, impl, "AchievementDescription")
        .Interface<IAchievementDescription>()
        .Field<&AchievementDescription::m_Title>("m_Title", FieldAttr::Private)
        .Field<&AchievementDescription::m_Image>("m_Image", FieldAttr::Private)
        .Field<&AchievementDescription::m_AchievedDescription>("m_AchievedDescription", FieldAttr::Private)
        .Field<&AchievementDescription::m_UnachievedDescription>("m_UnachievedDescription", FieldAttr::Private)
        .Field<&AchievementDescription::m_Hidden>("m_Hidden", FieldAttr::Private)
        .Field<&AchievementDescription::m_Points>("m_Points", FieldAttr::Private)
        .Field<&AchievementDescription::id>("id", FieldAttr::Private)
        .Method<&AchievementDescription::ToString>("ToString", kVirtual)
        .Method<&AchievementDescription::get_id>("get_id", kProperty)
        .Method<&AchievementDescription::set_id>("set_id", kProperty)
        .Method<&AchievementDescription::get_title>("get_title", kProperty)
        .Method<&AchievementDescription::get_achievedDescription>("get_achievedDescription", kProperty)
        .Method<&AchievementDescription::get_unachievedDescription>("get_unachievedDescription", kProperty)
        .Method<&AchievementDescription::get_hidden>("get_hidden", kProperty)
        .Method<&AchievementDescription::get_points>("get_points", kProperty)
        .Method<&AchievementDescription::SetImage>("SetImage", kPublic);
    ClassBuilder<Score>(engine, impl, "Score")
        .Interface<IScore>()
        .Field<&Score::m_FormattedValue>("m_FormattedValue", FieldAttr::Private)
        .Field<&Score::m_UserID>("m_UserID", FieldAttr::Private)
        .Field<&Score::m_Rank>("m_Rank", FieldAttr::Private)
        .Field<&Score::leaderboardID>("leaderboardID", FieldAttr::Private)
        .Field<&Score::value>("value", FieldAttr::Private)
        .Method<&Score::ToString>("ToString", kVirtual)
        .Method<&Score::get_leaderboardID>("get_leaderboardID", kProperty)
        .Method<&Score::set_leaderboardID>("set_leaderboardID", kProperty)
        .Method<&Score::get_value>("get_value", kProperty)
        .Method<&Score::set_value>("set_value", kProperty);
    ClassBuilder<Leaderboard>(engine, impl, "Leaderboard")
        .Interface<ILeaderboard>()
        .Field<&Leaderboard::m_Loading>("m_Loading", FieldAttr::Private)
        .Field<&Leaderboard::m_LocalUserScore>("m_LocalUserScore", FieldAttr::Private)
        .Field<&Leaderboard::m_MaxRange>("m_MaxRange", FieldAttr::Private)
        .Field<&Leaderboard::m_Scores>("m_Scores", FieldAttr::Private)
        .Field<&Leaderboard::m_Title>("m_Title", FieldAttr::Private)
        .Field<&Leaderboard::m_UserIDs>("m_UserIDs", FieldAttr::Private)
        .Field<&Leaderboard::id>("id", FieldAttr::Private)
        .Field<&Leaderboard::userScope>("userScope", FieldAttr::Private)
        .Field<&Leaderboard::range>("range", FieldAttr::Private)
        .Field<&Leaderboard::timeScope>("timeScope", FieldAttr::Private)
        .Method<&Leaderboard::ToString>("ToString", kVirtual)
        .Method<&Leaderboard::get_id>("get_id", kProperty)
        .Method<&Leaderboard::get_userScope>("get_userScope", kProperty)
        .Method<&Leaderboard::get_range>("get_range", kProperty)
        .Method<&Leaderboard::get_timeScope>("get_timeScope", kProperty)
        .Method<&Leaderboard::set_id>("set_id", kProperty)
        .Method<&Leaderboard::set_userScope>("set_userScope", kProperty)
        .Method<&Leaderboard::set_range>("set_range", kProperty)
        .Method<&Leaderboard::set_timeScope>("set_timeScope", kProperty)
        .Method<&Leaderboard::SetLocalUserScore>("SetLocalUserScore", kPublic)
        .Method<&Leaderboard::SetMaxRange>("SetMaxRange", kPublic)
        .Method<&Leaderboard::SetScores>("SetScores", kPublic)
        .Method<&Leaderboard::SetTitle>("SetTitle", kPublic)
        .Method<&Leaderboard::GetUserFilter>("GetUserFilter", kPublic)
        .Method<&Leaderboard::SetUserFilter>("SetUserFilter", kPublic);

    ClassBuilder<ActivePlatform>(engine, ns, "ActivePlatform", TypeAttr::Sealed)
        .Method<&ActivePlatform::get_Instance>("get_Instance", kStatic | MethodAttr::SpecialName)
        .Method<&ActivePlatform::set_Instance>("set_Instance", kStatic | MethodAttr::SpecialName);
    ClassBuilder<Social>(engine, "MorvaEngine", "Social", TypeAttr::Public | TypeAttr::Sealed)
        .Method<&Social::get_Active>("get_Active", kStatic | MethodAttr::SpecialName)
        .Method<&Social::set_Active>("set_Active", kStatic | MethodAttr::SpecialName)
        .Method<&Social::get_localUser>("get_localUser", kStatic | MethodAttr::SpecialName)
        .Method<&Social::ReportProgress>("ReportProgress", kStatic)
        .Method<&Social::ShowAchievementsUI>("ShowAchievementsUI", kStatic);

    ValueTypeBuilder<GcUserProfileData>(engine, gc, "GcUserProfileData", false)
        .Field<&GcUserProfileData::userName>("userName")
        .Field<&GcUserProfileData::userID>("userID")
        .Field<&GcUserProfileData::isFriend>("isFriend")
        .Field<&GcUserProfileData::image>("image");
    ValueTypeBuilder<GcAchievementDescriptionData>(engine, gc, "GcAchievementDescriptionData", false)
        .Field<&GcAchievementDescriptionData::m_Identifier>("m_Identifier")
        .Field<&GcAchievementDescriptionData::m_Title>("m_Title")
        .Field<&GcAchievementDescriptionData::m_Image>("m_Image")
        .Field<&GcAchievementDescriptionData::m_AchievedDescription>("m_AchievedDescription")
        .Field<&GcAchievementDescriptionData::m_UnachievedDescription>("m_UnachievedDescription")
        .Field<&GcAchievementDescriptionData::m_Hidden>("m_Hidden")
        .Field<&GcAchievementDescriptionData::m_Points>("m_Points");
    ValueTypeBuilder<GcAchievementData>(engine, gc, "GcAchievementData", false)
        .Field<&GcAchievementData::m_Identifier>("m_Identifier")
        .Field<&GcAchievementData::m_PercentCompleted>("m_PercentCompleted")
        .Field<&GcAchievementData::m_Completed>("m_Completed")
        .Field<&GcAchievementData::m_Hidden>("m_Hidden")
        .Field<&GcAchievementData::m_LastReportedDate>("m_LastReportedDate");
    ValueTypeBuilder<GcScoreData>(engine, gc, "GcScoreData", false)
        .Field<&GcScoreData::m_Category>("m_Category")
        .Field<&GcScoreData::m_ValueLow>("m_ValueLow")
        .Field<&GcScoreData::m_ValueHigh>("m_ValueHigh")
        .Field<&GcScoreData::m_Date>("m_Date")
        .Field<&GcScoreData::m_FormattedValue>("m_FormattedValue")
        .Field<&GcScoreData::m_PlayerID>("m_PlayerID")
        .Field<&GcScoreData::m_Rank>("m_Rank");

    ClassBuilder<GcLeaderboard>(engine, gc, "GcLeaderboard", TypeAttr::Sealed)
        .Field<&GcLeaderboard::m_InternalLeaderboard>("m_InternalLeaderboard", FieldAttr::Private)
        .Field<&GcLeaderboard::m_GenericLeaderboard>("m_GenericLeaderboard", FieldAttr::Private)
        .Method<&GcLeaderboard::Contains>("Contains", kAssembly)
        .Method<&GcLeaderboard::SetScores>("SetScores", kAssembly)
        .Method<&GcLeaderboard::SetLocalScore>("SetLocalScore", kAssembly)
        .Method<&GcLeaderboard::SetMaxRange>("SetMaxRange", kAssembly)
        .Method<&GcLeaderboard::SetTitle>("SetTitle", kAssembly)
        .Method<&GcLeaderboard::Internal_LoadScores>("Internal_LoadScores", kAssembly)
        .Method<&GcLeaderboard::Internal_LoadScoresWithUsers>("Internal_LoadScoresWithUsers", kAssembly)
        .Method<&GcLeaderboard::Loading>("Loading", kAssembly)
        .Method<&GcLeaderboard::Dispose>("Dispose", kAssembly);

    using P = GameCenterPlatform;
    ClassBuilder<P>(engine, gc, "GameCenterPlatform")
        .Interface<ISocialPlatform>()
        .StaticField<&P::s_AuthenticateCallback>("s_AuthenticateCallback", FieldAttr::Private)
        .StaticField<&P::s_FriendsCallback>("s_FriendsCallback", FieldAttr::Private)
        .StaticField<&P::s_AchievementDescriptionLoaderCallback>("s_AchievementDescriptionLoaderCallback",
                                                                 FieldAttr::Private)
        .StaticField<&P::s_AchievementLoaderCallback>("s_AchievementLoaderCallback", FieldAttr::Private)
        .StaticField<&P::s_ProgressCallback>("s_ProgressCallback", FieldAttr::Private)
        .StaticField<&P::s_ScoreCallback>("s_ScoreCallback", FieldAttr::Private)
        .StaticField<&P::s_ScoreLoaderCallback>("s_ScoreLoaderCallback", FieldAttr::Private)
        .StaticField<&P::s_LeaderboardCallback>("s_LeaderboardCallback", FieldAttr::Private)
        .StaticField<&P::s_UsersCallback>("s_UsersCallback", FieldAttr::Private)
        .StaticField<&P::s_adCache>("s_adCache", FieldAttr::Private)
        .StaticField<&P::s_friends>("s_friends", FieldAttr::Private)
        .StaticField<&P::s_users>("s_users", FieldAttr::Private)
        .StaticField<&P::s_ResetAchievements>("s_ResetAchievements", FieldAttr::Private)
        .StaticField<&P::m_LocalUser>("m_LocalUser", FieldAttr::Private)
        .StaticField<&P::m_GcBoards>("m_GcBoards", FieldAttr::Private)
        .Method<&P::get_localUser>("get_localUser", kProperty)
        .Method<&P::ReportProgress>("ReportProgress", kVirtual)
        .Method<&P::ShowAchievementsUI>("ShowAchievementsUI", kVirtual)
        .Method<&P::Authenticate>("Authenticate", kVirtual)
        .Method<&P::LoadFriends>("LoadFriends", kVirtual)
        .Method<&P::LoadAchievementDescriptions>("LoadAchievementDescriptions", kVirtual)
        .Method<&P::LoadAchievements>("LoadAchievements", kVirtual)
        .Method<&P::ReportScore>("ReportScore", kVirtual)
        .Method<static_cast<void (P::*)(System::String*, ScoresCallback*)>(&P::LoadScores)>("LoadScores", kVirtual)
        .Method<static_cast<void (P::*)(ILeaderboard*, BoolCallback*)>(&P::LoadScores)>("LoadScores", kVirtual)
        .Method<&P::GetLoading>("GetLoading", kVirtual)
        .Method<static_cast<void (P::*)()>(&P::ShowLeaderboardUI)>("ShowLeaderboardUI", kVirtual)
        .Method<&P::LoadUsers>("LoadUsers", kVirtual)
        .Method<&P::CreateLeaderboard>("CreateLeaderboard", kVirtual)
        .Method<&P::CreateAchievement>("CreateAchievement", kVirtual)
        .Method<&P::ResetAllAchievements>("ResetAllAchievements", kStatic)
        .Method<&P::ShowDefaultAchievementCompletionBanner>("ShowDefaultAchievementCompletionBanner", kStatic)
        .Method<static_cast<void (*)(System::String*, TimeScope)>(&P::ShowLeaderboardUI)>("ShowLeaderboardUI", kStatic)
        .Method<&P::AuthenticateCallbackWrapper>("AuthenticateCallbackWrapper", kPrivateStatic)
        .Method<&P::FriendsCallbackWrapper>("FriendsCallbackWrapper", kPrivateStatic)
        .Method<&P::ClearFriends>("ClearFriends", kPrivateStatic)
        .Method<&P::SetFriends>("SetFriends", kPrivateStatic)
        .Method<&P::SetFriendImage>("SetFriendImage", kPrivateStatic)
        .Method<&P::TriggerFriendsCallbackWrapper>("TriggerFriendsCallbackWrapper", kPrivateStatic)
        .Method<&P::ClearUsers>("ClearUsers", kPrivateStatic)
        .Method<&P::SetUser>("SetUser", kPrivateStatic)
        .Method<&P::SetUserImage>("SetUserImage", kPrivateStatic)
        .Method<&P::TriggerUsersCallbackWrapper>("TriggerUsersCallbackWrapper", kPrivateStatic)
        .Method<&P::ClearAchievementDescriptions>("ClearAchievementDescriptions", kPrivateStatic)
        .Method<&P::SetAchievementDescription>("SetAchievementDescription", kPrivateStatic)
        .Method<&P::SetAchievementDescriptionImage>("SetAchievementDescriptionImage", kPrivateStatic)
        .Method<&P::TriggerAchievementDescriptionCallback>("TriggerAchievementDescriptionCallback", kPrivateStatic)
        .Method<&P::AchievementCallbackWrapper>("AchievementCallbackWrapper", kPrivateStatic)
        .Method<&P::ProgressCallbackWrapper>("ProgressCallbackWrapper", kPrivateStatic)
        .Method<&P::ScoreCallbackWrapper>("ScoreCallbackWrapper", kPrivateStatic)
        .Method<&P::ScoreLoaderCallbackWrapper>("ScoreLoaderCallbackWrapper", kPrivateStatic)
        .Method<&P::LeaderboardCallbackWrapper>("LeaderboardCallbackWrapper", kPrivateStatic)
        .Method<&P::TriggerResetAchievementCallback>("TriggerResetAchievementCallback", kPrivateStatic)
        .Method<&P::Internal_Authenticate>("Internal_Authenticate", kPrivateStatic)
        .Method<&P::Internal_Authenticated>("Internal_Authenticated", kPrivateStatic)
        .Method<&P::Internal_UserName>("Internal_UserName", kPrivateStatic)
        .Method<&P::Internal_UserID>("Internal_UserID", kPrivateStatic)
        .Method<&P::Internal_Underage>("Internal_Underage", kPrivateStatic)
        .Method<&P::Internal_UserImage>("Internal_UserImage", kPrivateStatic)
        .Method<&P::Internal_LoadFriends>("Internal_LoadFriends", kPrivateStatic)
        .Method<&P::Internal_LoadAchievementDescriptions>("Internal_LoadAchievementDescriptions", kPrivateStatic)
        .Method<&P::Internal_LoadAchievements>("Internal_LoadAchievements", kPrivateStatic)
        .Method<&P::Internal_ReportProgress>("Internal_ReportProgress", kPrivateStatic)
        .Method<&P::Internal_ReportScore>("Internal_ReportScore", kPrivateStatic)
        .Method<&P::Internal_LoadScores>("Internal_LoadScores", kPrivateStatic)
        .Method<&P::Internal_ShowAchievementsUI>("Internal_ShowAchievementsUI", kPrivateStatic)
        .Method<&P::Internal_ShowLeaderboardUI>("Internal_ShowLeaderboardUI", kPrivateStatic)
        .Method<&P::Internal_LoadUsers>("Internal_LoadUsers", kPrivateStatic)
        .Method<&P::Internal_ResetAllAchievements>("Internal_ResetAllAchievements", kPrivateStatic)
        .Method<&P::Internal_ShowDefaultAchievementBanner>("Internal_ShowDefaultAchievementBanner", kPrivateStatic)
        .Method<&P::Internal_ShowSpecificLeaderboardUI>("Internal_ShowSpecificLeaderboardUI", kPrivateStatic);
    GameCenterPlatform::ResetStatics();
}

}  // namespace MorvaEngine
