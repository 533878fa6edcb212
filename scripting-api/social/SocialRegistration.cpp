// Registration of the social API and the Game Center platform in "MorvaEngine.dll".
#include "platform/managed/Binding.h"
#include "platform/managed/Registration.h"
#include "platform/managed/String.h"
#include "scripting-api/object/Object.h"
#include "scripting-api/social/GameCenterPlatform.h"
#include "scripting-api/social/Social.h"

namespace MorvaEngine {
using namespace SocialPlatforms;
using namespace SocialPlatforms::Impl;
using namespace SocialPlatforms::GameCenter;

// Both fields are bound without an attribute argument and so take the macro's default, unlike the
// private fields of the classes further down. Only the identifier is passed, so the managed name
// can come from nothing but the C++ name, and renaming a member renames it for managed code too.
MORVA_BIND(Range) {
    MORVA_FIELD(from);
    MORVA_FIELD(count);
}

// UserProfile implements this interface and supplies get_id as a public virtual accessor, so the
// two names have to stay alike.
MORVA_BIND(IUserProfile) { MORVA_METHOD(get_id); }

MORVA_BIND(ILocalUserMarker) {
    // These two members are given as a name and a parameter count rather than as C++ members, so
    // the compiler cannot check the spelling. LocalUser binds methods with the same two names; a
    // rename there has to be repeated here by hand.
    b.AbstractMethod("Authenticate", 1);
    b.AbstractMethod("get_authenticated", 0);
}

// The empty body is still needed: the type goes through the registration list and Achievement
// names it in b.Interface, although it brings no members. IAchievementDescription and IScore serve
// AchievementDescription and Score in the same way.
MORVA_BIND(IAchievement) {}

MORVA_BIND(IAchievementDescription) {}

MORVA_BIND(IScore) {}

// Only getters belong to the interface. Leaderboard binds the same four names as virtual accessors
// and adds the setters itself, so code that holds just an ILeaderboard gets no setter from it.
MORVA_BIND(ILeaderboard) {
    MORVA_METHOD(get_id);
    MORVA_METHOD(get_userScope);
    MORVA_METHOD(get_range);
    MORVA_METHOD(get_timeScope);
}

// GameCenterPlatform binds these five names again as virtual methods, so a change to one of them
// has to be made in both places.
MORVA_BIND(ISocialPlatform) {
    MORVA_METHOD(get_localUser);
    MORVA_METHOD(ReportProgress);
    MORVA_METHOD(ShowAchievementsUI);
    MORVA_METHOD(Authenticate);
    MORVA_METHOD(LoadFriends);
}

// A sealed class with a virtual Invoke is the shape the CLI gives a delegate type. The four
// callback bindings that follow repeat it, and they differ only in the C++ type that supplies
// Invoke.
MORVA_BIND(BoolCallback) {
    b.ClassFlags(managed::kSealedClass);
    MORVA_METHOD(Invoke, managed::kVirtualMethod);
}

MORVA_BIND(AchievementDescriptionsCallback) {
    b.ClassFlags(managed::kSealedClass);
    MORVA_METHOD(Invoke, managed::kVirtualMethod);
}

MORVA_BIND(AchievementsCallback) {
    b.ClassFlags(managed::kSealedClass);
    MORVA_METHOD(Invoke, managed::kVirtualMethod);
}

// This type is the second parameter of the LoadScores overload that takes a string; the overload
// that takes an ILeaderboard reports through BoolCallback instead.
MORVA_BIND(ScoresCallback) {
    b.ClassFlags(managed::kSealedClass);
    MORVA_METHOD(Invoke, managed::kVirtualMethod);
}

MORVA_BIND(UserProfilesCallback) {
    b.ClassFlags(managed::kSealedClass);
    MORVA_METHOD(Invoke, managed::kVirtualMethod);
}

MORVA_BIND(UserProfile) {
    using namespace managed;
    // The CLI requires a method that implements an interface member to be virtual, which is why
    // get_id cannot be bound with kPublic alone.
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kPublic = MethodAttr::Public;
    // SpecialName is the CLI mark for methods whose name has a meaning to tools, such as property
    // accessors. ToString is virtual too but is no accessor, so it takes kVirtual without this
    // bit.
    constexpr uint32_t kProperty = kVirtual | MethodAttr::SpecialName;
    b.Interface<IUserProfile>();
    MORVA_FIELD(m_UserName, FieldAttr::Private);
    MORVA_FIELD(m_ID, FieldAttr::Private);
    MORVA_FIELD(m_IsFriend, FieldAttr::Private);
    MORVA_FIELD(m_State, FieldAttr::Private);
    MORVA_FIELD(m_Image, FieldAttr::Private);
    MORVA_METHOD(ToString, kVirtual);
    MORVA_METHOD(get_id, kProperty);
    MORVA_METHOD(get_userName, kProperty);
    MORVA_METHOD(get_isFriend, kProperty);
    MORVA_METHOD(get_state, kProperty);
    // The setters are ordinary public methods, neither virtual nor SpecialName: managed code sees
    // them as calls and not as the write half of the properties above.
    MORVA_METHOD(SetUserName, kPublic);
    MORVA_METHOD(SetUserID, kPublic);
    MORVA_METHOD(SetImage, kPublic);
}

MORVA_BIND(LocalUser) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kPublic = MethodAttr::Public;
    constexpr uint32_t kProperty = kVirtual | MethodAttr::SpecialName;
    // The interface declares its two members as abstract, so the Authenticate and
    // get_authenticated bindings below must both stay virtual.
    b.Interface<ILocalUserMarker>();
    MORVA_FIELD(m_Friends, FieldAttr::Private);
    MORVA_FIELD(m_Authenticated, FieldAttr::Private);
    MORVA_FIELD(m_Underage, FieldAttr::Private);
    MORVA_METHOD(Authenticate, kVirtual);
    MORVA_METHOD(get_authenticated, kProperty);
    // None of these three is part of ILocalUserMarker, so they can be called only through a
    // LocalUser reference.
    MORVA_METHOD(SetFriends, kPublic);
    MORVA_METHOD(SetAuthenticated, kPublic);
    MORVA_METHOD(SetUnderage, kPublic);
}

MORVA_BIND(Achievement) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kProperty = kVirtual | MethodAttr::SpecialName;
    b.Interface<IAchievement>();
    MORVA_FIELD(m_Completed, FieldAttr::Private);
    MORVA_FIELD(m_Hidden, FieldAttr::Private);
    // The fields id and percentCompleted have no m_ prefix, so their names differ from their
    // accessors only by get_ and set_. They are private, and outside code goes through those
    // accessors.
    MORVA_FIELD(id, FieldAttr::Private);
    MORVA_FIELD(percentCompleted, FieldAttr::Private);
    MORVA_METHOD(ToString, kVirtual);
    MORVA_METHOD(get_id, kProperty);
    MORVA_METHOD(set_id, kProperty);
    MORVA_METHOD(get_percentCompleted, kProperty);
    MORVA_METHOD(set_percentCompleted, kProperty);
    // Completed and hidden are bound with a getter only, while id and percentCompleted above can
    // also be written.
    MORVA_METHOD(get_completed, kProperty);
    MORVA_METHOD(get_hidden, kProperty);
}

MORVA_BIND(AchievementDescription) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kPublic = MethodAttr::Public;
    constexpr uint32_t kProperty = kVirtual | MethodAttr::SpecialName;
    b.Interface<IAchievementDescription>();
    MORVA_FIELD(m_Title, FieldAttr::Private);
    MORVA_FIELD(m_Image, FieldAttr::Private);
    MORVA_FIELD(m_AchievedDescription, FieldAttr::Private);
    MORVA_FIELD(m_UnachievedDescription, FieldAttr::Private);
    MORVA_FIELD(m_Hidden, FieldAttr::Private);
    MORVA_FIELD(m_Points, FieldAttr::Private);
    MORVA_FIELD(id, FieldAttr::Private);
    MORVA_METHOD(ToString, kVirtual);
    MORVA_METHOD(get_id, kProperty);
    // The id is the one property here with a setter accessor; the texts, the hidden flag and the
    // points are bound as read-only properties.
    MORVA_METHOD(set_id, kProperty);
    MORVA_METHOD(get_title, kProperty);
    MORVA_METHOD(get_achievedDescription, kProperty);
    MORVA_METHOD(get_unachievedDescription, kProperty);
    MORVA_METHOD(get_hidden, kProperty);
    MORVA_METHOD(get_points, kProperty);
    // SetImage is a plain method, so it gets kPublic and not the accessor flags.
    MORVA_METHOD(SetImage, kPublic);
}

MORVA_BIND(Score) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kProperty = kVirtual | MethodAttr::SpecialName;
    b.Interface<IScore>();
    MORVA_FIELD(m_FormattedValue, FieldAttr::Private);
    MORVA_FIELD(m_UserID, FieldAttr::Private);
    MORVA_FIELD(m_Rank, FieldAttr::Private);
    // As in Achievement, the fields without the m_ prefix are the ones that have both a getter and
    // a setter below.
    MORVA_FIELD(leaderboardID, FieldAttr::Private);
    MORVA_FIELD(value, FieldAttr::Private);
    MORVA_METHOD(ToString, kVirtual);
    MORVA_METHOD(get_leaderboardID, kProperty);
    MORVA_METHOD(set_leaderboardID, kProperty);
    MORVA_METHOD(get_value, kProperty);
    MORVA_METHOD(set_value, kProperty);
}

MORVA_BIND(Leaderboard) {
    using namespace managed;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kPublic = MethodAttr::Public;
    constexpr uint32_t kProperty = kVirtual | MethodAttr::SpecialName;
    // The get_id, get_userScope, get_range and get_timeScope bindings below answer this interface.
    // Dropping one of them, or its virtual flag, would leave an interface member without an
    // implementation.
    b.Interface<ILeaderboard>();
    MORVA_FIELD(m_Loading, FieldAttr::Private);
    MORVA_FIELD(m_LocalUserScore, FieldAttr::Private);
    MORVA_FIELD(m_MaxRange, FieldAttr::Private);
    MORVA_FIELD(m_Scores, FieldAttr::Private);
    MORVA_FIELD(m_Title, FieldAttr::Private);
    MORVA_FIELD(m_UserIDs, FieldAttr::Private);
    MORVA_FIELD(id, FieldAttr::Private);
    MORVA_FIELD(userScope, FieldAttr::Private);
    MORVA_FIELD(range, FieldAttr::Private);
    MORVA_FIELD(timeScope, FieldAttr::Private);
    MORVA_METHOD(ToString, kVirtual);
    MORVA_METHOD(get_id, kProperty);
    MORVA_METHOD(get_userScope, kProperty);
    MORVA_METHOD(get_range, kProperty);
    MORVA_METHOD(get_timeScope, kProperty);
    // The setters are virtual accessors like the getters, although ILeaderboard does not bind
    // them.
    MORVA_METHOD(set_id, kProperty);
    MORVA_METHOD(set_userScope, kProperty);
    MORVA_METHOD(set_range, kProperty);
    MORVA_METHOD(set_timeScope, kProperty);
    // From here on the methods are non-virtual and outside ILeaderboard, so a caller needs the
    // concrete Leaderboard type to use them.
    MORVA_METHOD(SetLocalUserScore, kPublic);
    MORVA_METHOD(SetMaxRange, kPublic);
    MORVA_METHOD(SetScores, kPublic);
    MORVA_METHOD(SetTitle, kPublic);
    MORVA_METHOD(GetUserFilter, kPublic);
    MORVA_METHOD(SetUserFilter, kPublic);
}

MORVA_BIND(ActivePlatform) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Sealed is passed without Public here, whereas Social, whose members are also static, passes
    // both.
    b.ClassFlags(TypeAttr::Sealed);
    // The accessors are static, so the instance they get and set is shared by the whole program
    // and belongs to no object.
    MORVA_METHOD(get_Instance, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(set_Instance, kStatic | MethodAttr::SpecialName);
}

MORVA_BIND(Social) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Sealed);
    // Active and localUser are static properties and need SpecialName; the two methods after them
    // are called by name and take kStatic alone.
    MORVA_METHOD(get_Active, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(set_Active, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(get_localUser, kStatic | MethodAttr::SpecialName);
    MORVA_METHOD(ReportProgress, kStatic);
    MORVA_METHOD(ShowAchievementsUI, kStatic);
}

MORVA_BIND(GcUserProfileData) {
    // The binding states that this value type carries managed references, and the other three Gc
    // data types do the same before their fields. Keep the call when fields are added or removed,
    // as long as one of them still refers to a managed object.
    b.HoldsReferences();
    MORVA_FIELD(userName);
    MORVA_FIELD(userID);
    MORVA_FIELD(isFriend);
    MORVA_FIELD(image);
}

MORVA_BIND(GcAchievementDescriptionData) {
    b.HoldsReferences();
    MORVA_FIELD(m_Identifier);
    MORVA_FIELD(m_Title);
    MORVA_FIELD(m_Image);
    MORVA_FIELD(m_AchievedDescription);
    MORVA_FIELD(m_UnachievedDescription);
    MORVA_FIELD(m_Hidden);
    MORVA_FIELD(m_Points);
}

MORVA_BIND(GcAchievementData) {
    b.HoldsReferences();
    MORVA_FIELD(m_Identifier);
    MORVA_FIELD(m_PercentCompleted);
    MORVA_FIELD(m_Completed);
    MORVA_FIELD(m_Hidden);
    MORVA_FIELD(m_LastReportedDate);
}

MORVA_BIND(GcScoreData) {
    b.HoldsReferences();
    MORVA_FIELD(m_Category);
    // The value is registered as two fields here, whereas Score registers a single field named
    // value.
    MORVA_FIELD(m_ValueLow);
    MORVA_FIELD(m_ValueHigh);
    MORVA_FIELD(m_Date);
    MORVA_FIELD(m_FormattedValue);
    MORVA_FIELD(m_PlayerID);
    MORVA_FIELD(m_Rank);
}

MORVA_BIND(GcLeaderboard) {
    using namespace managed;
    // In CLI method attributes the access level is one small number and not a set of separate
    // bits, so this constant replaces Public or Private and must not be combined with them. It
    // limits the methods below to callers in the same assembly.
    constexpr uint32_t kAssembly = 0x3;
    b.ClassFlags(TypeAttr::Sealed);
    MORVA_FIELD(m_InternalLeaderboard, FieldAttr::Private);
    MORVA_FIELD(m_GenericLeaderboard, FieldAttr::Private);
    MORVA_METHOD(Contains, kAssembly);
    MORVA_METHOD(SetScores, kAssembly);
    MORVA_METHOD(SetLocalScore, kAssembly);
    MORVA_METHOD(SetMaxRange, kAssembly);
    MORVA_METHOD(SetTitle, kAssembly);
    MORVA_METHOD(Internal_LoadScores, kAssembly);
    MORVA_METHOD(Internal_LoadScoresWithUsers, kAssembly);
    MORVA_METHOD(Loading, kAssembly);
    MORVA_METHOD(Dispose, kAssembly);
}

MORVA_BIND(GameCenterPlatform) {
    using namespace managed;
    constexpr uint32_t kPrivateStatic = MethodAttr::Private | MethodAttr::Static;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    constexpr uint32_t kVirtual = MethodAttr::Public | MethodAttr::Virtual;
    constexpr uint32_t kProperty = kVirtual | MethodAttr::SpecialName;
    b.Interface<ISocialPlatform>();
    // These fields are static, so each instance of the platform shares the same callbacks and
    // caches.
    MORVA_STATIC_FIELD(s_AuthenticateCallback, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_FriendsCallback, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_AchievementDescriptionLoaderCallback, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_AchievementLoaderCallback, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_ProgressCallback, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_ScoreCallback, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_ScoreLoaderCallback, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_LeaderboardCallback, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_UsersCallback, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_adCache, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_friends, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_users, FieldAttr::Private);
    MORVA_STATIC_FIELD(s_ResetAchievements, FieldAttr::Private);
    // In spite of the m_ prefix, m_LocalUser and m_GcBoards are static like the s_ fields above,
    // and must be bound with the static macro.
    MORVA_STATIC_FIELD(m_LocalUser, FieldAttr::Private);
    MORVA_STATIC_FIELD(m_GcBoards, FieldAttr::Private);
    // The first five bindings match the five members of ISocialPlatform. The virtual methods after
    // them are not in that interface's binding and need a GameCenterPlatform reference.
    MORVA_METHOD(get_localUser, kProperty);
    MORVA_METHOD(ReportProgress, kVirtual);
    MORVA_METHOD(ShowAchievementsUI, kVirtual);
    MORVA_METHOD(Authenticate, kVirtual);
    MORVA_METHOD(LoadFriends, kVirtual);
    MORVA_METHOD(LoadAchievementDescriptions, kVirtual);
    MORVA_METHOD(LoadAchievements, kVirtual);
    MORVA_METHOD(ReportScore, kVirtual);
    // LoadScores has two overloads, so the name alone would be ambiguous in C++. The signature
    // picks one and must match the declaration exactly.
    MORVA_OVERLOAD(LoadScores, (void(System::String*, ScoresCallback*)), kVirtual);
    MORVA_OVERLOAD(LoadScores, (void(ILeaderboard*, BoolCallback*)), kVirtual);
    MORVA_METHOD(GetLoading, kVirtual);
    MORVA_OVERLOAD(ShowLeaderboardUI, (void()), kVirtual);
    MORVA_METHOD(LoadUsers, kVirtual);
    MORVA_METHOD(CreateLeaderboard, kVirtual);
    MORVA_METHOD(CreateAchievement, kVirtual);
    MORVA_METHOD(ResetAllAchievements, kStatic);
    MORVA_METHOD(ShowDefaultAchievementCompletionBanner, kStatic);
    // This overload is static, while the one without parameters is virtual. The signature keeps
    // the two apart, and each must get its own flags.
    MORVA_OVERLOAD(ShowLeaderboardUI, (void(System::String*, TimeScope)), kStatic);
    // From here to the end the methods are private and static, so managed code outside the class
    // cannot call them by ordinary means.
    MORVA_METHOD(AuthenticateCallbackWrapper, kPrivateStatic);
    MORVA_METHOD(FriendsCallbackWrapper, kPrivateStatic);
    MORVA_METHOD(ClearFriends, kPrivateStatic);
    MORVA_METHOD(SetFriends, kPrivateStatic);
    MORVA_METHOD(SetFriendImage, kPrivateStatic);
    MORVA_METHOD(TriggerFriendsCallbackWrapper, kPrivateStatic);
    MORVA_METHOD(ClearUsers, kPrivateStatic);
    MORVA_METHOD(SetUser, kPrivateStatic);
    MORVA_METHOD(SetUserImage, kPrivateStatic);
    MORVA_METHOD(TriggerUsersCallbackWrapper, kPrivateStatic);
    MORVA_METHOD(ClearAchievementDescriptions, kPrivateStatic);
    MORVA_METHOD(SetAchievementDescription, kPrivateStatic);
    MORVA_METHOD(SetAchievementDescriptionImage, kPrivateStatic);
    MORVA_METHOD(TriggerAchievementDescriptionCallback, kPrivateStatic);
    MORVA_METHOD(AchievementCallbackWrapper, kPrivateStatic);
    MORVA_METHOD(ProgressCallbackWrapper, kPrivateStatic);
    MORVA_METHOD(ScoreCallbackWrapper, kPrivateStatic);
    MORVA_METHOD(ScoreLoaderCallbackWrapper, kPrivateStatic);
    MORVA_METHOD(LeaderboardCallbackWrapper, kPrivateStatic);
    MORVA_METHOD(TriggerResetAchievementCallback, kPrivateStatic);
    // The Internal_ methods pair up by name with operations bound above, such as
    // Internal_LoadFriends with LoadFriends.
    MORVA_METHOD(Internal_Authenticate, kPrivateStatic);
    MORVA_METHOD(Internal_Authenticated, kPrivateStatic);
    MORVA_METHOD(Internal_UserName, kPrivateStatic);
    MORVA_METHOD(Internal_UserID, kPrivateStatic);
    MORVA_METHOD(Internal_Underage, kPrivateStatic);
    MORVA_METHOD(Internal_UserImage, kPrivateStatic);
    MORVA_METHOD(Internal_LoadFriends, kPrivateStatic);
    MORVA_METHOD(Internal_LoadAchievementDescriptions, kPrivateStatic);
    MORVA_METHOD(Internal_LoadAchievements, kPrivateStatic);
    MORVA_METHOD(Internal_ReportProgress, kPrivateStatic);
    MORVA_METHOD(Internal_ReportScore, kPrivateStatic);
    MORVA_METHOD(Internal_LoadScores, kPrivateStatic);
    MORVA_METHOD(Internal_ShowAchievementsUI, kPrivateStatic);
    MORVA_METHOD(Internal_ShowLeaderboardUI, kPrivateStatic);
    MORVA_METHOD(Internal_LoadUsers, kPrivateStatic);
    MORVA_METHOD(Internal_ResetAllAchievements, kPrivateStatic);
    MORVA_METHOD(Internal_ShowDefaultAchievementBanner, kPrivateStatic);
    MORVA_METHOD(Internal_ShowSpecificLeaderboardUI, kPrivateStatic);
}

void RegisterSocialApiClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();

    // The interfaces go first: each one that a binding names in b.Interface is registered here,
    // ahead of the lists that hold the implementing classes.
    managed::ClassList<UserState, UserScope, TimeScope, Range, IUserProfile, ILocalUserMarker, IAchievement,
                       IAchievementDescription, IScore, ILeaderboard, ISocialPlatform>::Register(engine);

    // The callback types come before GameCenterPlatform, whose LoadScores signatures mention two
    // of them.
    managed::ClassList<BoolCallback, AchievementDescriptionsCallback, AchievementsCallback, ScoresCallback,
                       UserProfilesCallback, UserProfile, LocalUser>::Register(engine);

    // The date fields are native date-time values: the class library has no managed DateTime yet.
    managed::ClassList<Achievement, AchievementDescription, Score, Leaderboard, ActivePlatform, Social,
                       GcUserProfileData, GcAchievementDescriptionData, GcAchievementData, GcScoreData,
                       GcLeaderboard>::Register(engine);

    // The platform goes last, after the interface, callback and data types it works with.
    managed::ClassList<GameCenterPlatform>::Register(engine);
    // The statics are reset only once the class has been registered; keep this call behind the
    // Register call.
    GameCenterPlatform::ResetStatics();
}

}  // namespace MorvaEngine
