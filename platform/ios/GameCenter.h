#pragma once
// Game Center, headless: a scripted social service with the answers, their order and their roads
// (at once or through the callback queue) that the engine's social bindings rely on. A test or a run
// scripts the platform side (availability, the local player and the sign-in outcome, other players,
// achievements and their descriptions, leaderboards, failures); requests answer through the
// installed delegate. Platform completions run at once inside the request, or, when deferred, on
// the thread that calls RunGameCenterCompletions (as the platform's own threads would).
//
// Answers reach the delegate only on the main thread. Queued answers are {method name, value}
// entries under one recursive lock; the player loop delivers at most one per frame
// (PumpGameCenterCallbacks). A direct answer runs at once on the main thread; produced on another
// thread it waits in the same queue and goes out with the next pump, ahead of the queued answer
// behind it. All functions are thread-safe; the lock is held while an answer runs, so answers may
// call back into the service.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ios {

// A player photo or an achievement image: PNG bytes of the given size; a placeholder has no bytes.
struct GameCenterImage {
    int32_t width = 76;
    int32_t height = 76;
    std::vector<uint8_t> png;
    bool IsPlaceholder() const { return png.empty(); }
};

struct GameCenterPlayer {
    std::string playerID;
    std::string alias;
    bool hasPhoto = false;  // without one the photo load fails and a placeholder stands in
    GameCenterImage photo;
};

struct GameCenterAchievementDescription {
    std::string identifier;
    std::string title;
    std::string achievedDescription;
    std::string unachievedDescription;
    bool hidden = false;
    int32_t maximumPoints = 0;
    bool imageLoads = true;  // false: its image load reports an error
    GameCenterImage image;
};

struct GameCenterAchievement {
    std::string identifier;
    double percentComplete = 0;
    bool completed = false;
    bool hidden = false;
    int64_t lastReportedDate = 0;  // seconds since 1970
    bool showsCompletionBanner = false;
};

struct GameCenterScore {
    std::string category;
    std::string playerID;
    std::string formattedValue;
    int64_t value = 0;
    int64_t date = 0;  // seconds since 1970
    int32_t rank = 0;
};

// A scripted leaderboard: its scores in rank order.
struct GameCenterLeaderboardData {
    std::string title;
    uint32_t maxRange = 0;
    std::vector<GameCenterScore> scores;
    bool fails = false;  // loads report an error
};

// The platform leaderboard object of one load (what the engine's leaderboard record owns).
struct GameCenterLeaderboard {
    std::string category;
    std::vector<std::string> playerIDs;  // non-empty: made for these players
    int32_t timeScope = 2;               // Today 0, Week 1, AllTime 2
    int32_t playerScope = 0;             // Global 0, FriendsOnly 1
    int32_t rangeFrom = 1;
    int32_t rangeCount = 10;
    bool loading = false;
    uint32_t owner = 0;  // the engine's token for its answers; 0 once released
};

// What a finished leaderboard load hands to the leaderboard's owner.
struct GameCenterLeaderboardResult {
    std::vector<GameCenterScore> scores;
    bool hasLocalScore = false;
    GameCenterScore localScore;
    uint32_t maxRange = 0;
    std::string title;
};

// Where answers go; the engine's social bindings implement it. Called on the main thread only.
class GameCenterDelegate {
  public:
    virtual ~GameCenterDelegate() = default;
    virtual void Call(const char* method) = 0;
    virtual void Call(const char* method, int32_t value) = 0;
    virtual void CallWithPlayer(const char* method, const GameCenterPlayer& player, bool isFriend, int32_t index) = 0;
    virtual void CallWithImage(const char* method, const GameCenterImage& image, int32_t index) = 0;
    virtual void CallWithDescription(const GameCenterAchievementDescription& description, int32_t index) = 0;
    virtual void CallWithAchievements(const std::vector<GameCenterAchievement>& achievements) = 0;
    virtual void CallWithScores(const std::vector<GameCenterScore>& scores) = 0;
    virtual void LeaderboardLoaded(uint32_t owner, const GameCenterLeaderboardResult& result) = 0;
};
void SetGameCenterDelegate(GameCenterDelegate* delegate);

constexpr int32_t kGameCenterNoArgument = -1000;

// --- Scripting the platform (tests, the sample run) ---------------------------------------------
void ResetGameCenter();  // everything back to the start state, the queue emptied
void SetGameCenterAvailable(bool available);
void SetGameCenterLocalPlayer(const GameCenterPlayer& player, bool underage);
void SetGameCenterSignInSucceeds(bool succeeds);  // the outcome of the next sign-ins
// The player is signed in already, as on a device whose account is set up (the sample run).
void SetGameCenterPlayerSignedIn(const GameCenterPlayer& player);
void SetGameCenterFriends(const std::vector<std::string>& playerIDs);
void AddGameCenterPlayer(const GameCenterPlayer& player);  // a player loads can find
void SetGameCenterPlayerLoadFails(bool fails);
void SetGameCenterAchievementDescriptions(const std::vector<GameCenterAchievementDescription>& descriptions,
                                          bool loadFails = false);
// The player's achievements as the platform stores them.
void SetGameCenterAchievements(const std::vector<GameCenterAchievement>& achievements, bool loadFails = false);
std::vector<GameCenterAchievement> GetGameCenterAchievements();
void SetGameCenterReportsFail(bool fail);  // progress, score and reset reports
void SetGameCenterLeaderboard(const std::string& category, const GameCenterLeaderboardData& data);
std::vector<GameCenterScore> GetGameCenterReportedScores();
// Completions wait for RunGameCenterCompletions instead of running inside the request.
void SetGameCenterCompletionsDeferred(bool deferred);
int RunGameCenterCompletions();  // runs the waiting completions in order; their count
bool GetGameCenterShowsCompletionBanner();
// The screens asked for: "achievements", or "leaderboard" with its category (empty for the
// default one) and the time scope applied (-1 when none was).
struct GameCenterScreen {
    std::string kind;
    std::string category;
    int32_t timeScope = -1;
};
std::vector<GameCenterScreen> GetGameCenterScreens();
// The screens are presented from the controller the provider answers (the shell installs the
// application's root controller) with their wrapper as delegate, animated; the player closing one
// makes the wrapper dismiss it. Without a provider or a controller nothing is presented (the request
// is still recorded).
class ViewController;
void SetGameCenterScreenPresenter(ViewController* (*provider)());
// The system screen now presented from the root controller, or null; its kind as above.
ViewController* GetPresentedGameCenterScreen();
std::string GetPresentedGameCenterScreenKind();
// The player closes the presented screen; false when none is shown.
bool PlayerClosesGameCenterScreen();
// Each leaderboard load as it was started (category, players, scopes, range).
std::vector<GameCenterLeaderboard> GetGameCenterLeaderboardLoads();

// --- What the engine calls ------------------------------------------------------------------------
void GameCenterAuthenticate();
bool GameCenterIsAuthenticated();
std::string GameCenterUserName();
std::string GameCenterUserID();
bool GameCenterIsUnderage();
// The stored user image when signed in and one is stored; otherwise a placeholder, now stored.
GameCenterImage GameCenterUserImage();
void GameCenterLoadFriends();
void GameCenterLoadUsers(const std::vector<std::string>& playerIDs);
void GameCenterLoadAchievementDescriptions();
void GameCenterLoadAchievements();
void GameCenterReportProgress(const std::string& identifier, double percent);
void GameCenterReportScore(int64_t score, const std::string& category);
void GameCenterLoadScores(const std::string& category);
void GameCenterResetAllAchievements();
void GameCenterShowAchievementsUI();
void GameCenterShowLeaderboardUI(const std::string* category, int32_t timeScope);
void GameCenterSetShowCompletionBanner(bool show);

std::shared_ptr<GameCenterLeaderboard> GameCenterCreateLeaderboard(const std::vector<std::string>& playerIDs);
// Loads the board; on success its owner gets LeaderboardLoaded, then LeaderboardCallbackWrapper(1)
// is queued; a failure queues LeaderboardCallbackWrapper(0).
void GameCenterLoadLeaderboard(const std::shared_ptr<GameCenterLeaderboard>& board);
bool GameCenterLeaderboardLoading(const std::shared_ptr<GameCenterLeaderboard>& board);
// The owner gets no more answers.
void GameCenterReleaseLeaderboard(const std::shared_ptr<GameCenterLeaderboard>& board);

// --- The callback queue ---------------------------------------------------------------------------
void QueueGameCenterCallback(const char* method, int32_t value = kGameCenterNoArgument);
// Delivers the direct answers waiting at the front, then the oldest queued answer, if any; true
// when a queued answer was delivered.
bool PumpGameCenterCallbacks();
size_t GetQueuedGameCenterCallbackCount();

}  // namespace ios
