#pragma once
// Internal calls of the Game Center platform (GameCenterBindings.cpp).

#include <cstdint>

namespace System {
class String;
}
namespace managed {
template <class T>
class Array;
}
namespace MorvaEngine {
class Object;
}
namespace MorvaEngine::SocialPlatforms::GameCenter {
class GcLeaderboard;
}

#define MORVA_GC_PLATFORM "MorvaEngine.SocialPlatforms.GameCenter.GameCenterPlatform::"
#define MORVA_GC_LEADERBOARD "MorvaEngine.SocialPlatforms.GameCenter.GcLeaderboard::"

#define MORVA_INTERNAL_CALLS_SOCIAL(X)                                                                                \
    /* GameCenterPlatform: the shell's Game Center service; answers come back by method name. */                      \
    X(GameCenterPlatform_Internal_Authenticate, MORVA_GC_PLATFORM "Internal_Authenticate()", Bound, void())           \
    X(GameCenterPlatform_Internal_Authenticated, MORVA_GC_PLATFORM "Internal_Authenticated()", Bound, int32_t())      \
    X(GameCenterPlatform_Internal_UserName, MORVA_GC_PLATFORM "Internal_UserName()", Bound, System::String*())        \
    X(GameCenterPlatform_Internal_UserID, MORVA_GC_PLATFORM "Internal_UserID()", Bound, System::String*())            \
    X(GameCenterPlatform_Internal_Underage, MORVA_GC_PLATFORM "Internal_Underage()", Bound, int32_t())                \
    X(GameCenterPlatform_Internal_UserImage, MORVA_GC_PLATFORM "Internal_UserImage()", Bound, MorvaEngine::Object*()) \
    X(GameCenterPlatform_Internal_LoadFriends, MORVA_GC_PLATFORM "Internal_LoadFriends()", Bound, void())             \
    X(GameCenterPlatform_Internal_LoadAchievementDescriptions,                                                        \
      MORVA_GC_PLATFORM "Internal_LoadAchievementDescriptions()", Bound, void())                                      \
    X(GameCenterPlatform_Internal_LoadAchievements, MORVA_GC_PLATFORM "Internal_LoadAchievements()", Bound, void())   \
    X(GameCenterPlatform_Internal_ReportProgress,                                                                     \
      MORVA_GC_PLATFORM "Internal_ReportProgress(System.String,System.Double)", Bound, void(System::String*, double)) \
    X(GameCenterPlatform_Internal_ReportScore, MORVA_GC_PLATFORM "Internal_ReportScore(System.Int64,System.String)",  \
      Bound, void(int64_t, System::String*))                                                                          \
    X(GameCenterPlatform_Internal_LoadScores, MORVA_GC_PLATFORM "Internal_LoadScores(System.String)", Bound,          \
      void(System::String*))                                                                                          \
    X(GameCenterPlatform_Internal_ShowAchievementsUI, MORVA_GC_PLATFORM "Internal_ShowAchievementsUI()", Bound,       \
      void())                                                                                                         \
    X(GameCenterPlatform_Internal_ShowLeaderboardUI, MORVA_GC_PLATFORM "Internal_ShowLeaderboardUI()", Bound, void()) \
    X(GameCenterPlatform_Internal_LoadUsers, MORVA_GC_PLATFORM "Internal_LoadUsers(System.String[])", Bound,          \
      void(managed::Array<System::String*>*))                                                                         \
    X(GameCenterPlatform_Internal_ResetAllAchievements, MORVA_GC_PLATFORM "Internal_ResetAllAchievements()", Bound,   \
      void())                                                                                                         \
    X(GameCenterPlatform_Internal_ShowDefaultAchievementBanner,                                                       \
      MORVA_GC_PLATFORM "Internal_ShowDefaultAchievementBanner(System.Boolean)", Bound, void(int32_t))                \
    X(GameCenterPlatform_Internal_ShowSpecificLeaderboardUI,                                                          \
      MORVA_GC_PLATFORM "Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)", Bound,                      \
      void(System::String*, int32_t))                                                                                 \
    /* GcLeaderboard: m_InternalLeaderboard owns the native leaderboard record. */                                    \
    X(GcLeaderboard_Internal_LoadScores,                                                                              \
      MORVA_GC_LEADERBOARD "Internal_LoadScores(System.String,System.Int32,System.Int32,System.Int32,System.Int32)",  \
      Bound,                                                                                                          \
      void(MorvaEngine::SocialPlatforms::GameCenter::GcLeaderboard*, System::String*, int32_t, int32_t, int32_t,      \
           int32_t))                                                                                                  \
    X(GcLeaderboard_Internal_LoadScoresWithUsers,                                                                     \
      MORVA_GC_LEADERBOARD "Internal_LoadScoresWithUsers(System.String,System.Int32,System.String[])", Bound,         \
      void(MorvaEngine::SocialPlatforms::GameCenter::GcLeaderboard*, System::String*, int32_t,                        \
           managed::Array<System::String*>*))                                                                         \
    X(GcLeaderboard_Loading, MORVA_GC_LEADERBOARD "Loading()", Bound,                                                 \
      int32_t(MorvaEngine::SocialPlatforms::GameCenter::GcLeaderboard*))                                              \
    X(GcLeaderboard_Dispose, MORVA_GC_LEADERBOARD "Dispose()", Bound,                                                 \
      void(MorvaEngine::SocialPlatforms::GameCenter::GcLeaderboard*))
