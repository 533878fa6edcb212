/*
 * Plays the platform's game service in memory: setters fill one state record, engine calls read
 * it, and answers go back through a delegate. A request takes the mutex, checks availability and
 * gives its work to Complete, which runs it at once or holds it for RunGameCenterCompletions. The
 * work answers through Direct, or by name through QueueGameCenterCallback, and
 * PumpGameCenterCallbacks delivers at most one named answer per call. Answers produced off the
 * main thread share that queue, which keeps their order. The system screens near the end are view
 * controllers whose pointers are not guarded by the mutex.
 */
#include "platform/ios/GameCenter.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "platform/ios/Views.h"

namespace ios {
namespace {

// A queued answer by name, or a direct answer that was produced off the main thread.
struct QueuedAnswer {
    const char* method;  // static text
    // kGameCenterNoArgument here makes the pump call the method without an argument.
    int32_t value;
    // When set, this entry is a direct answer and method is null; the pump tells the two kinds
    // apart by this field.
    std::function<void()> direct;
};

// Everything ResetGameCenter restores by assigning a fresh record. The answer queue, the delegate
// and the screen pointers live outside it and need their own handling.
struct GameCenterState {
    bool available = true;
    GameCenterPlayer localPlayer;
    bool underage = false;
    bool signInSucceeds = true;
    bool signedIn = false;
    bool hasUserImage = false;
    GameCenterImage userImage;
    std::vector<std::string> friends;
    std::map<std::string, GameCenterPlayer> players;
    bool playerLoadFails = false;
    std::vector<GameCenterAchievementDescription> descriptions;
    bool descriptionsFail = false;
    std::vector<GameCenterAchievement> achievements;  // the platform's store
    // Makes loads fail but also stops a first report, which has to load the achievements before it
    // can compare against them.
    bool achievementsFail = false;
    bool hasCache = false;
    // Kept apart from the store above: reports are compared with this copy first, and only those
    // that raise the percentage go on to the store.
    std::map<std::string, GameCenterAchievement> cache;  // the engine side's cache, by identifier
    bool reportsFail = false;
    bool showBanner = false;
    std::map<std::string, GameCenterLeaderboardData> leaderboards;
    std::vector<GameCenterScore> reportedScores;
    std::vector<GameCenterScreen> screens;
    std::vector<GameCenterLeaderboard> leaderboardLoads;
    bool deferred = false;
    // Platform work held back while deferred is set, run in the order it was added.
    std::deque<std::function<void()>> completions;
};

// Recursive because locked functions call each other, as GameCenterUserName calls
// GameCenterIsAuthenticated, and because completions and delegate calls run with the lock held and
// may come back in. A plain mutex would deadlock there.
std::recursive_mutex& Mutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
GameCenterState& GameCenterStore() {
    static GameCenterState state;
    return state;
}
std::deque<QueuedAnswer>& Queue() {
    static std::deque<QueuedAnswer> queue;
    return queue;
}
GameCenterDelegate* s_Delegate = nullptr;

typedef std::lock_guard<std::recursive_mutex> Lock;

// Runs a platform completion now, or keeps it for RunGameCenterCompletions.
void Complete(std::function<void()> completion) {
    GameCenterState& state = GameCenterStore();
    if (state.deferred) {
        state.completions.push_back(std::move(completion));
    } else {
        // Runs inside the caller's lock and before the request returns, so without deferral the
        // whole chain of nested completions is finished by then.
        completion();
    }
}

// Looked up when an answer is delivered, not when it is produced: a waiting answer goes to
// whichever delegate is set by then, and is dropped if there is none.
GameCenterDelegate* Delegate() { return s_Delegate; }

// A direct answer runs at once on the main thread. Produced on another thread, it waits in the
// queue for the main thread instead (the managed side's static state is not locked); waiting
// direct answers do not count towards the one queued answer per frame and keep their order.
void Direct(std::function<void(GameCenterDelegate&)> answer) {
    if (Thread::CurrentThreadIsMainThread()) {
        // Runs ahead of named answers that are already queued, since those wait for the pump.
        if (GameCenterDelegate* d = Delegate()) answer(*d);
        return;
    }
    // No lock is taken here, so callers must hold the mutex, as the requests and the completions
    // they start do. The value is a filler, because the pump runs direct entries without reading
    // it.
    Queue().push_back(QueuedAnswer{nullptr, kGameCenterNoArgument, [answer] {
                                       if (GameCenterDelegate* d = Delegate()) answer(*d);
                                   }});
}

// The friends trigger carries 1 for success, the users trigger carries no argument.
void TriggerPlayers(bool friends) {
    if (friends) {
        QueueGameCenterCallback("TriggerFriendsCallbackWrapper", 1);
    } else {
        QueueGameCenterCallback("TriggerUsersCallbackWrapper");
    }
}

// The players of these identifiers, in order: Clear(n), Set(record, i) each, then each photo, then
// the trigger (queued).
void LoadPlayers(const std::vector<std::string>& playerIDs, bool friends) {
    // With nothing to look up, the trigger is queued at once, even while completions are deferred,
    // and no Clear call is sent.
    if (playerIDs.empty()) {
        TriggerPlayers(friends);
        return;
    }
    Complete([playerIDs, friends] {
        GameCenterState& state = GameCenterStore();
        std::vector<GameCenterPlayer> found;
        if (!state.playerLoadFails) {
            // Unknown identifiers are skipped, so the indexes sent later count found players and
            // not requested ones. For a, x, b with x unknown, n is 2, a gets index 0 and b gets
            // index 1.
            for (const std::string& id : playerIDs) {
                auto it = state.players.find(id);
                if (it != state.players.end()) found.push_back(it->second);
            }
        }
        // A failed load and a load that finds nobody look the same to the delegate: the trigger
        // alone, without a Clear call.
        if (found.empty()) {
            TriggerPlayers(friends);
            return;
        }
        const int32_t n = int32_t(found.size());
        // The count goes out before any record, so the receiver knows the size before the indexed
        // Set calls arrive.
        Direct([friends, n](GameCenterDelegate& d) { d.Call(friends ? "ClearFriends" : "ClearUsers", n); });
        for (int32_t i = 0; i < n; ++i) {
            // Copied into the answer, which may run from the queue after this completion and its
            // list are gone.
            const GameCenterPlayer player = found[i];
            Direct([player, friends, i](GameCenterDelegate& d) {
                d.CallWithPlayer(friends ? "SetFriends" : "SetUser", player, friends, i);
            });
        }
        // Every photo answers (a placeholder when the load fails); the last one triggers.
        for (int32_t i = 0; i < n; ++i) {
            // Each photo is a completion of its own. When deferred they join the end of the list,
            // behind work already waiting there.
            Complete([found, friends, i, n] {
                const GameCenterImage photo = found[i].hasPhoto ? found[i].photo : GameCenterImage();
                Direct([photo, friends, i](GameCenterDelegate& d) {
                    d.CallWithImage(friends ? "SetFriendImage" : "SetUserImage", photo, i);
                });
                // Relies on completions running in order: with n at 3, index 2 comes last, so the
                // trigger is queued after all photo answers have been produced.
                if (i == n - 1) TriggerPlayers(friends);
            });
        }
    });
}

void ReportAchievement(const GameCenterAchievement& achievement) {
    Complete([achievement] {
        GameCenterState& state = GameCenterStore();
        // A failing report answers 0 and leaves the store as it was.
        if (state.reportsFail) {
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        bool stored = false;
        for (GameCenterAchievement& a : state.achievements) {
            if (a.identifier == achievement.identifier) {
                // The whole record is replaced, not just its percentage; an identifier not in the
                // store yet is appended below.
                a = achievement;
                stored = true;
            }
        }
        if (!stored) state.achievements.push_back(achievement);
        QueueGameCenterCallback("ProgressCallbackWrapper", 1);
    });
}

void ReportFromCache(const std::string& identifier, double percent) {
    GameCenterState& state = GameCenterStore();
    auto it = state.cache.find(identifier);
    if (it != state.cache.end()) {
        GameCenterAchievement& cached = it->second;
        // Progress may only rise. With 40 cached, a report of 40 or 30 answers 0 and goes no
        // further, while 41 passes. Once 100 is cached, nothing passes, not even a larger number.
        if (cached.percentComplete >= 100.0 || cached.percentComplete >= percent) {
            QueueGameCenterCallback("ProgressCallbackWrapper", 0);
            return;
        }
        // The cached entry is changed before it is handed on, because ReportAchievement captures a
        // copy and that copy must carry the new percentage.
        cached.percentComplete = percent;
        cached.completed = percent >= 100.0;
        ReportAchievement(cached);
        return;
    }
    // A first report for an identifier is accepted whatever its percentage, since there is nothing
    // to compare it with.
    GameCenterAchievement created;
    created.identifier = identifier;
    created.percentComplete = percent;
    created.completed = percent >= 100.0;
    // The banner setting is taken when the entry is created; later reports reuse the entry with
    // the flag it already has.
    created.showsCompletionBanner = state.showBanner;
    state.cache[identifier] = created;
    ReportAchievement(created);
}

void BuildCache(const std::vector<GameCenterAchievement>& achievements) {
    GameCenterState& state = GameCenterStore();
    // Entries not in the new list disappear. If an identifier occurs twice in the list, the later
    // one wins.
    state.cache.clear();
    for (const GameCenterAchievement& a : achievements) state.cache[a.identifier] = a;
    // Set even for an empty list, so having no achievements still counts as loaded and later
    // reports skip the load.
    state.hasCache = true;
}

// The scores a board shows: its players' scores, else its range of the ranking (friends and the
// local player only for the friends scope).
std::vector<GameCenterScore> SelectScores(const GameCenterLeaderboardData& data, const GameCenterLeaderboard& board) {
    const GameCenterState& state = GameCenterStore();
    std::vector<GameCenterScore> pool;
    for (const GameCenterScore& score : data.scores) {
        // A board that names players ignores both the friend scope and the range; all scores of
        // those players are returned, in stored order.
        if (!board.playerIDs.empty()) {
            bool wanted = false;
            for (const std::string& id : board.playerIDs) wanted = wanted || id == score.playerID;
            if (wanted) pool.push_back(score);
            continue;
        }
        if (board.playerScope == 1) {
            // The local player belongs to the friends scope without being in the friend list.
            bool isFriend = score.playerID == state.localPlayer.playerID;
            for (const std::string& id : state.friends) isFriend = isFriend || id == score.playerID;
            if (!isFriend) continue;
        }
        pool.push_back(score);
    }
    if (!board.playerIDs.empty()) return pool;
    std::vector<GameCenterScore> range;
    // The range starts at 1, the pool at 0. From 3 with a count of 2 gives first = 2 and takes
    // indexes 2 and 3, the third and fourth scores.
    const int64_t first = int64_t(board.rangeFrom) - 1;
    // A start below 1 is raised to index 0, but the end is still counted from first. From 0 with a
    // count of 3 gives first = -1 and an end of 2, so two scores come back. The end also stops at
    // the pool's size.
    for (int64_t i = first < 0 ? 0 : first; i < int64_t(pool.size()) && i < first + board.rangeCount; ++i) {
        range.push_back(pool[size_t(i)]);
    }
    return range;
}

void LogScores(const std::vector<GameCenterScore>& scores) {
    for (size_t i = 0; i < scores.size(); ++i) {
        // The printed number is the index and starts at 0. The casts make the arguments match %d
        // and %lld, which a variadic call does not do by itself.
        PrintConsoleLog("Nr %d: %s - %s - %lld\n", int(i), scores[i].playerID.c_str(), scores[i].formattedValue.c_str(),
                        static_cast<long long>(scores[i].date));
    }
}

}  // namespace

void SetGameCenterDelegate(GameCenterDelegate* delegate) {
    Lock lock(Mutex());
    // Only the pointer is kept, so the delegate must outlive its registration; pass null before
    // destroying it.
    s_Delegate = delegate;
}

void ResetGameCenter() {
    // Screens are closed first and outside the lock, through the same path as a player closing
    // them. The loop ends because finishing a screen clears s_PresentedScreen.
    while (PlayerClosesGameCenterScreen()) {
    }
    Lock lock(Mutex());
    // Also drops held completions without running them, so their requests never answer.
    GameCenterStore() = GameCenterState();
    // The queue is not part of the state record and has to be cleared separately.
    Queue().clear();
}

void SetGameCenterAvailable(bool available) {
    Lock lock(Mutex());
    GameCenterStore().available = available;
}
// Changes who the local player is without signing them in; the underage flag is reported only once
// they are signed in.
void SetGameCenterLocalPlayer(const GameCenterPlayer& player, bool underage) {
    Lock lock(Mutex());
    GameCenterStore().localPlayer = player;
    GameCenterStore().underage = underage;
}
// Puts the player straight into the signed-in state, without going through a completion and
// without any answer to the delegate.
void SetGameCenterPlayerSignedIn(const GameCenterPlayer& player) {
    Lock lock(Mutex());
    GameCenterState& state = GameCenterStore();
    state.localPlayer = player;
    state.signedIn = true;
    state.userImage = player.hasPhoto ? player.photo : GameCenterImage();
    state.hasUserImage = true;
}
void SetGameCenterSignInSucceeds(bool succeeds) {
    Lock lock(Mutex());
    GameCenterStore().signInSucceeds = succeeds;
}
void SetGameCenterFriends(const std::vector<std::string>& playerIDs) {
    Lock lock(Mutex());
    // Only identifiers are kept. A friend shows up in a load only if AddGameCenterPlayer has
    // registered a player under the same identifier.
    GameCenterStore().friends = playerIDs;
}
void AddGameCenterPlayer(const GameCenterPlayer& player) {
    Lock lock(Mutex());
    GameCenterStore().players[player.playerID] = player;
}
void SetGameCenterPlayerLoadFails(bool fails) {
    Lock lock(Mutex());
    GameCenterStore().playerLoadFails = fails;
}
void SetGameCenterAchievementDescriptions(const std::vector<GameCenterAchievementDescription>& descriptions,
                                          bool loadFails) {
    Lock lock(Mutex());
    GameCenterStore().descriptions = descriptions;
    GameCenterStore().descriptionsFail = loadFails;
}
void SetGameCenterAchievements(const std::vector<GameCenterAchievement>& achievements, bool loadFails) {
    Lock lock(Mutex());
    // Replaces the store only; the engine-side cache is not rebuilt here.
    GameCenterStore().achievements = achievements;
    GameCenterStore().achievementsFail = loadFails;
}
std::vector<GameCenterAchievement> GetGameCenterAchievements() {
    Lock lock(Mutex());
    // Returned by value, so the caller can read the list after the lock is released.
    return GameCenterStore().achievements;
}
void SetGameCenterReportsFail(bool fail) {
    Lock lock(Mutex());
    GameCenterStore().reportsFail = fail;
}
void SetGameCenterLeaderboard(const std::string& category, const GameCenterLeaderboardData& data) {
    Lock lock(Mutex());
    GameCenterStore().leaderboards[category] = data;
}
std::vector<GameCenterScore> GetGameCenterReportedScores() {
    Lock lock(Mutex());
    return GameCenterStore().reportedScores;
}
void SetGameCenterCompletionsDeferred(bool deferred) {
    Lock lock(Mutex());
    // Turning deferral off does not run what is already held; that still waits for
    // RunGameCenterCompletions, while new work runs at once.
    GameCenterStore().deferred = deferred;
}
int RunGameCenterCompletions() {
    Lock lock(Mutex());
    int ran = 0;
    // Completions may start further ones; those run in this call too.
    while (!GameCenterStore().completions.empty()) {
        // Taken off the list before it runs, so a nested call to this function cannot run it a
        // second time.
        std::function<void()> completion = std::move(GameCenterStore().completions.front());
        GameCenterStore().completions.pop_front();
        completion();
        ++ran;
    }
    // Follow-up work is included. A deferred friends load that finds two players counts 4: the
    // request, the player lookup and two photos.
    return ran;
}
bool GetGameCenterShowsCompletionBanner() {
    Lock lock(Mutex());
    return GameCenterStore().showBanner;
}
std::vector<GameCenterScreen> GetGameCenterScreens() {
    Lock lock(Mutex());
    return GameCenterStore().screens;
}
std::vector<GameCenterLeaderboard> GetGameCenterLeaderboardLoads() {
    Lock lock(Mutex());
    return GameCenterStore().leaderboardLoads;
}

void GameCenterAuthenticate() {
    Lock lock(Mutex());
    GameCenterState& state = GameCenterStore();
    // Both cases are known without asking the platform, so the answer is direct: 0 when
    // unavailable, 1 when already signed in. A real sign-in answers through the queue instead.
    if (!state.available || state.signedIn) {
        const int32_t result = state.available ? 1 : 0;
        Direct([result](GameCenterDelegate& d) { d.Call("AuthenticateCallbackWrapper", result); });
        return;
    }
    Complete([] {
        // The state is read when the completion runs, so a player or result set while it was held
        // still takes effect.
        GameCenterState& s = GameCenterStore();
        // signedIn stays false after a failure, so the next call tries again.
        if (!s.signInSucceeds) {
            QueueGameCenterCallback("AuthenticateCallbackWrapper", 0);
            return;
        }
        s.signedIn = true;
        // The photo, or a placeholder when it cannot be had, becomes the user image.
        s.userImage = s.localPlayer.hasPhoto ? s.localPlayer.photo : GameCenterImage();
        s.hasUserImage = true;
        QueueGameCenterCallback("AuthenticateCallbackWrapper", 1);
    });
}

bool GameCenterIsAuthenticated() {
    Lock lock(Mutex());
    // Turning availability off hides a signed-in player without signing them out; turning it back
    // on shows them again.
    return GameCenterStore().available && GameCenterStore().signedIn;
}
std::string GameCenterUserName() {
    Lock lock(Mutex());
    // An empty string stands for nobody signed in. The nested call takes the mutex a second time.
    return GameCenterIsAuthenticated() ? GameCenterStore().localPlayer.alias : std::string();
}
std::string GameCenterUserID() {
    Lock lock(Mutex());
    return GameCenterIsAuthenticated() ? GameCenterStore().localPlayer.playerID : std::string();
}
bool GameCenterIsUnderage() {
    Lock lock(Mutex());
    return GameCenterIsAuthenticated() && GameCenterStore().underage;
}
GameCenterImage GameCenterUserImage() {
    Lock lock(Mutex());
    GameCenterState& state = GameCenterStore();
    if (GameCenterIsAuthenticated() && state.hasUserImage) return state.userImage;
    // The default image is stored as well as returned, replacing a photo kept from before; a
    // sign-in that completes sets the image again.
    state.userImage = GameCenterImage();
    state.hasUserImage = true;
    return state.userImage;
}

void GameCenterLoadFriends() {
    Lock lock(Mutex());
    if (!GameCenterIsAuthenticated()) {
        // Without a sign-in the answer is a direct 0 under a name of its own, not the friends
        // trigger.
        Direct([](GameCenterDelegate& d) { d.Call("FriendsCallbackWrapper", 0); });
        return;
    }
    // The friend list is read when this completion runs. The player lookup inside is another
    // completion, so a deferred friends load takes two steps before its photos.
    Complete([] { LoadPlayers(GameCenterStore().friends, true); });
}

void GameCenterLoadUsers(const std::vector<std::string>& playerIDs) {
    Lock lock(Mutex());
    // Availability is the only condition; users can be looked up without a sign-in.
    if (!GameCenterStore().available) return;  // the platform classes are missing: no answer
    LoadPlayers(playerIDs, false);
}

void GameCenterLoadAchievementDescriptions() {
    Lock lock(Mutex());
    if (!GameCenterStore().available) return;
    Complete([] {
        GameCenterState& state = GameCenterStore();
        if (state.descriptionsFail) {
            PrintConsoleLog("Failed to load achievement descriptions %s\n",
                            "The requested operation could not be completed.");
            // Both failure answers are named, so clearing the list and triggering the callback
            // take two pump calls.
            QueueGameCenterCallback("ClearAchievementDescriptions", 0);
            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
            return;
        }
        // A copy, so the image completions below keep matching indexes even if the descriptions
        // are replaced while they wait.
        const std::vector<GameCenterAchievementDescription> descriptions = state.descriptions;
        const int32_t n = int32_t(descriptions.size());
        Direct([n](GameCenterDelegate& d) { d.Call("ClearAchievementDescriptions", n); });
        // The trigger normally comes from the last image completion; with no descriptions there is
        // none, so it is queued here.
        if (n == 0) {
            QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
            return;
        }
        for (int32_t i = 0; i < n; ++i) {
            const GameCenterAchievementDescription description = descriptions[i];
            Direct([description, i](GameCenterDelegate& d) { d.CallWithDescription(description, i); });
        }
        for (int32_t i = 0; i < n; ++i) {
            Complete([descriptions, i, n] {
                // A failed image sends nothing for that index, unlike player photos, where a
                // default image is sent.
                if (descriptions[i].imageLoads) {
                    const GameCenterImage image = descriptions[i].image;
                    Direct([image, i](GameCenterDelegate& d) {
                        d.CallWithImage("SetAchievementDescriptionImage", image, i);
                    });
                }
                // Outside the image test, so the trigger still comes when the last image does not
                // load.
                if (i == n - 1) QueueGameCenterCallback("TriggerAchievementDescriptionCallback");
            });
        }
    });
}

void GameCenterLoadAchievements() {
    Lock lock(Mutex());
    if (!GameCenterStore().available) return;
    Complete([] {
        GameCenterState& state = GameCenterStore();
        std::vector<GameCenterAchievement> result;
        if (state.achievementsFail) {
            PrintConsoleLog("Failed to load achievements %s\n", "The requested operation could not be completed.");
        } else {
            result = state.achievements;
            // The cache is rebuilt only by a successful load. A failed one leaves it alone and
            // still answers, with an empty list.
            BuildCache(result);
            for (size_t i = 0; i < result.size(); ++i) {
                PrintConsoleLog("Nr %d: %s - %d - %lld\n", int(i), result[i].identifier.c_str(),
                                result[i].completed ? 1 : 0, static_cast<long long>(result[i].lastReportedDate));
            }
        }
        Direct([result](GameCenterDelegate& d) { d.CallWithAchievements(result); });
    });
}

void GameCenterReportProgress(const std::string& identifier, double percent) {
    Lock lock(Mutex());
    if (!GameCenterStore().available) return;
    if (GameCenterStore().hasCache) {
        ReportFromCache(identifier, percent);
        return;
    }
    // Without a cache the achievements load first; a failed load ends the report without an answer.
    Complete([identifier, percent] {
        GameCenterState& state = GameCenterStore();
        // hasCache stays false here, so the next report tries the load again.
        if (state.achievementsFail) return;
        // An earlier held report may have built the cache already, and its store update may still
        // be waiting. Say 50 and then 40 are reported while deferred: the kept cache holds 50 and
        // turns 40 away, while a rebuild from the older store would let 40 through to overwrite
        // 50.
        if (!state.hasCache) BuildCache(state.achievements);
        ReportFromCache(identifier, percent);
    });
}

void GameCenterReportScore(int64_t score, const std::string& category) {
    Lock lock(Mutex());
    if (!GameCenterStore().available) return;
    Complete([score, category] {
        GameCenterState& state = GameCenterStore();
        // reportsFail is one switch for achievement reports, score reports and the achievement
        // reset.
        if (state.reportsFail) {
            QueueGameCenterCallback("ScoreCallbackWrapper", 0);
            return;
        }
        GameCenterScore reported;
        reported.category = category;
        reported.playerID = state.localPlayer.playerID;
        reported.value = score;
        reported.formattedValue = std::to_string(score);
        // Added to the list of reported scores only; the leaderboard data that loads read is not
        // changed.
        state.reportedScores.push_back(reported);
        QueueGameCenterCallback("ScoreCallbackWrapper", 1);
    });
}

void GameCenterLoadScores(const std::string& category) {
    Lock lock(Mutex());
    if (!GameCenterStore().available) return;
    GameCenterLeaderboard board;
    board.category = category;
    board.timeScope = 2;
    // Asks for the range from 1 with a count of 1, so at most the first matching score comes back.
    board.rangeFrom = 1;
    board.rangeCount = 1;
    Complete([board] {
        GameCenterState& state = GameCenterStore();
        std::vector<GameCenterScore> scores;
        auto it = state.leaderboards.find(board.category);
        // An unknown category is treated like a failing board: the failure is logged and the
        // delegate gets an empty list.
        if (it == state.leaderboards.end() || it->second.fails) {
            PrintConsoleLog("Failed to load scores %s\n", "The requested operation could not be completed.");
        } else {
            scores = SelectScores(it->second, board);
            LogScores(scores);
        }
        Direct([scores](GameCenterDelegate& d) { d.CallWithScores(scores); });
    });
}

void GameCenterResetAllAchievements() {
    Lock lock(Mutex());
    if (!GameCenterStore().available) return;
    Complete([] {
        GameCenterState& state = GameCenterStore();
        if (state.reportsFail) {
            QueueGameCenterCallback("TriggerResetAchievementCallback", 0);
            return;
        }
        state.achievements.clear();
        QueueGameCenterCallback("TriggerResetAchievementCallback", 1);
    });
}

// --- The system screens ----------------------------------------------------------------------------

namespace {

// Declared early because the controller keeps a pointer to its delegate and the delegate's method
// takes a controller.
class GameCenterScreenDelegate;

// The platform's achievement or leaderboard screen: a full-screen controller that tells its delegate
// when the player is done with it.
class GameCenterScreenController final : public ViewController {
  public:
    GameCenterScreenController(std::string kind, GameCenterScreenDelegate* delegate)
        : m_Kind(std::move(kind)), m_Delegate(delegate), m_ScreenView(Screen::Main().Bounds()) {
        // The view is a member of this object, so it exists by the time the body runs and lives
        // exactly as long as the controller.
        SetView(&m_ScreenView);
    }
    ~GameCenterScreenController() override {
        // A controller destroyed while still on screen takes itself down, without animation, so
        // that its presenter is not left holding it.
        if (PresentingViewController() != nullptr) DismissViewController(false);
    }
    const std::string& Kind() const { return m_Kind; }
    GameCenterScreenDelegate* Delegate() const { return m_Delegate; }
    std::string category;
    int32_t timeScope = -1;

  private:
    std::string m_Kind;
    GameCenterScreenDelegate* m_Delegate;
    View m_ScreenView;
};

class GameCenterScreenDelegate {
  public:
    virtual ~GameCenterScreenDelegate() = default;
    virtual void ScreenDidFinish(GameCenterScreenController* controller) = 0;
};

ViewController* (*s_ScreenPresenter)() = nullptr;
// Borrowed: the wrappers below own the controllers. It is set only while a screen is up.
GameCenterScreenController* s_PresentedScreen = nullptr;

void PresentGameCenterScreen(GameCenterScreenController* screen) {
    ViewController* root = s_ScreenPresenter ? s_ScreenPresenter() : nullptr;
    // With no presenter or no root controller nothing is shown, although the request has already
    // been recorded in the state.
    if (root == nullptr) return;
    root->PresentViewController(screen, true);
    // Asking the controller who presents it shows whether the presentation took place; if it did
    // not, the screen is not remembered as presented.
    if (screen->PresentingViewController() == root) s_PresentedScreen = screen;
}

void DismissGameCenterScreen(GameCenterScreenController* screen) {
    if (screen == nullptr) return;
    // Cleared before the dismissal, so code that runs during it already sees no presented screen.
    if (s_PresentedScreen == screen) s_PresentedScreen = nullptr;
    screen->DismissViewController(true);
}

// The achievement screen's wrapper: one for the process, made on first use.
class AchievementWrapper final : public GameCenterScreenDelegate {
  public:
    void showAchievementsUI() {
        // The new controller is built first, then the old one is destroyed, whose destructor
        // dismisses it if still shown. Only after that is the new one presented.
        m_AchievementsView.reset(new GameCenterScreenController("achievements", this));
        PresentGameCenterScreen(m_AchievementsView.get());
    }
    void ScreenDidFinish(GameCenterScreenController* controller) override {
        // Dismissed first, then released: the controller may be the one this wrapper keeps.
        DismissGameCenterScreen(controller);
        // Only the controller held here is released; any other is just dismissed.
        if (m_AchievementsView.get() == controller) m_AchievementsView.reset();
    }

  private:
    std::unique_ptr<GameCenterScreenController> m_AchievementsView;
};

class LeaderboardWrapper final : public GameCenterScreenDelegate {
  public:
    void showLeaderboardUI(const std::string* category, int32_t timeScope) {
        m_LeaderboardController.reset(new GameCenterScreenController("leaderboard", this));
        // Without a category the time scope is dropped too, and the controller keeps its empty
        // category and -1.
        if (category != nullptr) {
            m_LeaderboardController->category = *category;
            m_LeaderboardController->timeScope = timeScope;
        }
        PresentGameCenterScreen(m_LeaderboardController.get());
    }
    void ScreenDidFinish(GameCenterScreenController* controller) override {
        DismissGameCenterScreen(controller);
        if (m_LeaderboardController.get() == controller) m_LeaderboardController.reset();
    }

  private:
    std::unique_ptr<GameCenterScreenController> m_LeaderboardController;
};

AchievementWrapper& SharedAchievementWrapper() {
    static AchievementWrapper s_Wrapper;
    return s_Wrapper;
}
LeaderboardWrapper& SharedLeaderboardWrapper() {
    static LeaderboardWrapper s_Wrapper;
    return s_Wrapper;
}

}  // namespace

void SetGameCenterScreenPresenter(ViewController* (*provider)()) { s_ScreenPresenter = provider; }

ViewController* GetPresentedGameCenterScreen() { return s_PresentedScreen; }

std::string GetPresentedGameCenterScreenKind() { return s_PresentedScreen ? s_PresentedScreen->Kind() : std::string(); }

bool PlayerClosesGameCenterScreen() {
    GameCenterScreenController* screen = s_PresentedScreen;
    if (screen == nullptr) return false;
    // The delegate may destroy the controller in this call, so screen must not be used afterwards.
    screen->Delegate()->ScreenDidFinish(screen);
    return true;
}

void GameCenterShowAchievementsUI() {
    {
        // The lock covers only the check and the record. It is released before presenting, so view
        // controller code does not run under it.
        Lock lock(Mutex());
        if (!GameCenterStore().available) return;
        GameCenterStore().screens.push_back(GameCenterScreen{"achievements", std::string(), -1});
    }
    SharedAchievementWrapper().showAchievementsUI();
}

void GameCenterShowLeaderboardUI(const std::string* category, int32_t timeScope) {
    {
        Lock lock(Mutex());
        if (!GameCenterStore().available) return;
        // Without a category the time scope is not applied.
        if (category != nullptr) {
            GameCenterStore().screens.push_back(GameCenterScreen{"leaderboard", *category, timeScope});
        } else {
            GameCenterStore().screens.push_back(GameCenterScreen{"leaderboard", std::string(), -1});
        }
    }
    SharedLeaderboardWrapper().showLeaderboardUI(category, timeScope);
}

void GameCenterSetShowCompletionBanner(bool show) {
    Lock lock(Mutex());
    // Affects achievement entries created by later reports; entries already cached keep their
    // flag.
    GameCenterStore().showBanner = show;
}

std::shared_ptr<GameCenterLeaderboard> GameCenterCreateLeaderboard(const std::vector<std::string>& playerIDs) {
    auto board = std::make_shared<GameCenterLeaderboard>();
    // The owner is not set here, and a load delivers its result only to a board whose owner is not
    // 0.
    board->playerIDs = playerIDs;
    return board;
}

void GameCenterLoadLeaderboard(const std::shared_ptr<GameCenterLeaderboard>& board) {
    Lock lock(Mutex());
    if (board == nullptr || !GameCenterStore().available) return;
    // Set before Complete, which may run the work at once and clear the flag again; set
    // afterwards, it would stay true.
    board->loading = true;
    // Keeps a copy of the request as it was at this moment, whatever happens to the board later.
    GameCenterStore().leaderboardLoads.push_back(*board);
    // The captured shared pointer keeps the board alive until the platform answers, even if the
    // caller has let go of it.
    Complete([board] {
        GameCenterState& state = GameCenterStore();
        board->loading = false;
        if (board->owner == 0) return;  // released before the platform answered
        auto it = state.leaderboards.find(board->category);
        if (it == state.leaderboards.end() || it->second.fails) {
            PrintConsoleLog("Failed to load scores %s\n", "The requested operation could not be completed.");
            // A failed load sends only this 0; LeaderboardLoaded is not called.
            QueueGameCenterCallback("LeaderboardCallbackWrapper", 0);
            return;
        }
        GameCenterLeaderboardResult result;
        result.scores = SelectScores(it->second, *board);
        LogScores(result.scores);
        // The local score is looked for among all stored scores, not in the selected range, so it
        // is found even if the range leaves it out. The first match wins.
        for (const GameCenterScore& score : it->second.scores) {
            // The test for an empty identifier keeps a local player that was never set from
            // matching scores that have none.
            if (score.playerID == state.localPlayer.playerID && !score.playerID.empty()) {
                result.hasLocalScore = true;
                result.localScore = score;
                break;
            }
        }
        result.maxRange = it->second.maxRange;
        result.title = it->second.title;
        // A board released before the answer reaches the main thread gets nothing.
        Direct([board, result](GameCenterDelegate& d) {
            if (board->owner != 0) d.LeaderboardLoaded(board->owner, result);
        });
        // Queued after the result, so the board's data has reached the delegate before it hears of
        // success.
        QueueGameCenterCallback("LeaderboardCallbackWrapper", 1);
    });
}

bool GameCenterLeaderboardLoading(const std::shared_ptr<GameCenterLeaderboard>& board) {
    Lock lock(Mutex());
    return board != nullptr && board->loading;
}

void GameCenterReleaseLeaderboard(const std::shared_ptr<GameCenterLeaderboard>& board) {
    Lock lock(Mutex());
    // Does not cancel a running load. Its completion still clears loading, then sees owner 0 and
    // ends without an answer.
    if (board != nullptr) board->owner = 0;
}

void QueueGameCenterCallback(const char* method, int32_t value) {
    Lock lock(Mutex());
    // Only the text pointer is stored, so method must stay valid until the answer is pumped;
    // string literals do.
    Queue().push_back(QueuedAnswer{method, value, nullptr});
}

bool PumpGameCenterCallbacks() {
    Lock lock(Mutex());
    // Direct answers waiting for the main thread go first, up to the next queued answer.
    while (!Queue().empty() && Queue().front().direct) {
        // Moved out and removed before it runs, because the answer may queue more entries or pump
        // again.
        std::function<void()> direct = std::move(Queue().front().direct);
        Queue().pop_front();
        direct();
    }
    // False means no named answer was delivered, even if direct answers ran just before. For
    // direct, direct, A, direct, B the first call runs two direct answers and A, the second runs
    // one and B, the third returns false.
    if (Queue().empty()) return false;
    QueuedAnswer answer = Queue().front();
    Queue().pop_front();
    if (answer.method != nullptr) {
        // The delegate is called with the mutex held. Without a delegate the answer is used up all
        // the same and the call still returns true.
        if (GameCenterDelegate* d = Delegate()) {
            if (answer.value == kGameCenterNoArgument) {
                d->Call(answer.method);
            } else {
                d->Call(answer.method, answer.value);
            }
        }
    }
    return true;
}

size_t GetQueuedGameCenterCallbackCount() {
    Lock lock(Mutex());
    // Waiting direct answers are counted too, so this can be higher than the number of pump calls
    // that will return true.
    return Queue().size();
}

}  // namespace ios
