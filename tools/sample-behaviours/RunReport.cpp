/*
 * Turns a run into spoken lines and a tally. RunReportTurn polls the screen, the popup and three
 * kinds of battle, compares them with what the previous turn left in the file-level variables, and
 * speaks only on a change. Requests come in by callback instead, through WatchExchange. Both paths
 * speak through Say and feed s_Tally, which CurrentRunTally exposes. Until StartRunReport has run,
 * Say drops its lines and no request is counted, though turns would still tally screens and
 * battles.
 */
#include "tools/sample-behaviours/RunReport.h"

#include <string>
#include <utility>

#include "framework/network/HTTPRequest.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/HTTPService.h"
#include "game/battle/coop/CoopFlow.h"
#include "game/battle/quest/QuestBattleController.h"
#include "game/battle/teambattle/TeamBattleCoreController.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/String.h"
#include "tools/sample-behaviours/FingerTools.h"
#include "tools/sample-behaviours/PlayDriver.h"

namespace Sample {
namespace {

std::function<void(const std::string&)> s_Say;
RunTally s_Tally;

// What the last turn saw. Objects are remembered by instance id: a managed pointer does not live here.
std::string s_Screen;
std::string s_Popup;  // the message of the popup reported last, empty once it has gone
int32_t s_Quest = 0;  // the quest battle's controller being followed
// These three flags belong to the controller in s_Quest and are cleared together when another one
// is followed.
bool s_QuestStarted = false;
bool s_QuestFinished = false;
bool s_QuestCleared = false;  // its last boss fell (the controller's finish event)
int32_t s_TeamBattle = 0;
Vantor::Games::TeamBattleCore::SceneState s_TeamState = Vantor::Games::TeamBattleCore::SceneState::Intro;
int32_t s_Coop = 0;  // the co-op battle's scene controller being followed, and the scene state it reported last
int32_t s_CoopState = -1;
int32_t s_CoopPlayTurns = 0;  // turns the co-op battle has been in play
// The finishing message divides this by 60, so 600 turns are announced as 10 s; that holds at 60
// turns a second.
constexpr int32_t kCoopRouteTurns = 600;

void Say(const std::string& line) {
    if (s_Say) s_Say(line);
}

const char* MethodName(Pinwale::Network::HTTPMethod method) {
    using Pinwale::Network::HTTPMethod;
    switch (method) {
        case HTTPMethod::Get:
            return "GET";
        case HTTPMethod::Head:
            return "HEAD";
        case HTTPMethod::Post:
            return "POST";
        case HTTPMethod::Put:
            return "PUT";
        case HTTPMethod::Delete:
            return "DELETE";
        default:
            return "OTHER";
    }
}

// Without a response the status stays 0 and the code empty, so an exchange that got no answer
// reads "-> 0 (failed)". The same status and failed flag go to the tally, which keeps the summary
// in step with the lines.
void WatchExchange(Pinwale::Network::HTTPRequest* request, Pinwale::Network::HTTPResponse* response, bool failed) {
    if (request == nullptr) return;
    System::Uri* uri = request->get_Uri();
    std::string url = uri != nullptr ? managed::ToUTF8(Pinwale::Network::HTTPRequest::UriText(uri)) : "";
    // Drops the query string. Without a '?' find gives npos, and substr then keeps the whole text.
    url = url.substr(0, url.find('?'));
    int status = 0;
    std::string code, why;
    if (response != nullptr) {
        status = int(response->get_Status());
        code = managed::ToUTF8(response->GetHeader(System::String::New("X-ERROR-CODE"), nullptr));
        if (failed) why = managed::ToUTF8(response->get_ErrorText());
    }
    Say(RequestLine(MethodName(request->get_Method()), url, status, code, failed, why));
    s_Tally.Request(status, failed);
}

// Polls the quest controller. The start is checked before the finish, so a turn that first sees
// both still reports them in that order.
void FollowQuest() {
    using Vantor::Games::QuestBattle::QuestBattleController;
    QuestBattleController* quest = QuestBattleController::get_Instance();
    if (!managed::IsAlive(quest)) {
        s_Quest = 0;
        return;
    }
    // A new instance id means another battle. The finish handler is added inside this branch so
    // that each followed controller gets it once; adding it every turn would pile up handlers. The
    // handler captures nothing and only sets a file-level flag, so it holds no pointer to the
    // controller.
    if (quest->GetInstanceID() != s_Quest) {
        s_Quest = quest->GetInstanceID();
        s_QuestStarted = s_QuestFinished = s_QuestCleared = false;
        quest->OnQuestFinish =
            managed::Combine(quest->OnQuestFinish, managed::NewDelegate<System::Action>([] { s_QuestCleared = true; }));
    }
    const std::string stage = "quest stage " + std::to_string(quest->stageId);
    if (!s_QuestStarted && quest->hasPlayedStartCutIn) {
        s_QuestStarted = true;
        Say("battle: " + stage + " starts" + (quest->isResumeQuest ? " (resumed)" : ""));
        s_Tally.BattleStarted(stage);
    }
    // The result is settled once, on the first turn that sees the quest finished: cleared if
    // OnQuestFinish has been raised by then, failed otherwise.
    if (!s_QuestFinished && quest->IsFinishedQuest) {
        s_QuestFinished = true;
        Say("battle: " + stage + " finished: " + (s_QuestCleared ? "cleared" : "failed"));
        s_Tally.BattleFinished(stage, s_QuestCleared ? "cleared" : "failed");
    }
}

void FollowTeamBattle() {
    using namespace Vantor::Games::TeamBattleCore;
    // Relies on RunReportTurn having stored this turn's screen already. Leaving the screen forgets
    // the id, so the next battle starts from fresh state.
    if (s_Screen != "TeamBattleCore") {
        s_TeamBattle = 0;
        return;
    }
    auto* battle = FindScreen<TeamBattleCoreController>();
    if (!managed::IsAlive(battle)) return;
    if (battle->GetInstanceID() != s_TeamBattle) {
        s_TeamBattle = battle->GetInstanceID();
        // Intro is the assumed starting point: a battle first seen in Intro says nothing, while
        // one first seen already in Battle is reported at once.
        s_TeamState = SceneState::Intro;
    }
    const SceneState state = battle->get_CurrentSceneState();
    // Lines come from state changes only. States other than Battle and the two results are
    // remembered below without a line.
    if (state == s_TeamState) return;
    const std::string name = "team battle " + std::to_string(battle->get_BattleId());
    if (state == SceneState::Battle) {
        Say("battle: " + name + " starts");
        s_Tally.BattleStarted(name);
    }
    if (state == SceneState::ResultWin || state == SceneState::ResultLose) {
        Say("battle: " + name + " finished: " + (state == SceneState::ResultWin ? "won" : "lost"));
        s_Tally.BattleFinished(name, state == SceneState::ResultWin ? "won" : "lost");
    }
    s_TeamState = state;
}

// The co-op battle's scene states as a player sees them: the waiting room, the load once the room's master starts,
// and the battle.
void FollowCoopBattle() {
    using namespace Vantor::Games::CoQuestBattle::Core;
    if (s_Screen != "CoQuestBattleCore") {
        s_Coop = 0;
        return;
    }
    auto* controller = FindScreen<Controller>();
    if (!managed::IsAlive(controller) || !controller->StateMachine) return;
    if (controller->GetInstanceID() != s_Coop) {
        s_Coop = controller->GetInstanceID();
        // -1 stands for no state reported yet, so the first state seen passes the comparison
        // below.
        s_CoopState = -1;
        s_CoopPlayTurns = 0;
    }
    // A state machine that has not entered a state yet is not asked for its type.
    if (controller->StateMachine->CurrentState == nullptr) return;
    const Scene::StateType state = controller->StateMachine->get_CurrentStateType();
    // The co-op battle has no end: its route has done its work once the battle has run a while.
    if (state == Scene::StateType::Play && ++s_CoopPlayTurns == kCoopRouteTurns && SampleRoute() == "coop")
        RouteFinished("the co-op battle has run " + std::to_string(kCoopRouteTurns / 60) + " s");
    // Must stay below the play count. During play the state is the same turn after turn, so
    // returning any earlier would hold the count at 1 and the route would never finish.
    if (int32_t(state) == s_CoopState) return;
    s_CoopState = int32_t(state);
    if (state == Scene::StateType::WaitingRoom) Say("battle: co-op battle: the waiting room");
    if (state == Scene::StateType::LoadResource) Say("battle: co-op battle: the room's master starts");
    if (state == Scene::StateType::Play) {
        Say("battle: co-op battle starts");
        s_Tally.BattleStarted("co-op battle");
    }
}

}  // namespace

std::string RequestLine(const std::string& method, const std::string& url, int status, const std::string& errorCode,
                        bool failed, const std::string& why) {
    // The path is what a person follows; the host is the same for every request of a run.
    std::string path = url;
    if (const size_t scheme = path.find("://"); scheme != std::string::npos) {
        // Skips the three characters of "://" and looks for the slash that ends the host. A URL
        // with a host but no path becomes "/"; text without a scheme is kept whole.
        const size_t slash = path.find('/', scheme + 3);
        path = slash == std::string::npos ? "/" : path.substr(slash);
    }
    std::string line = "request: " + method + " " + path + " -> " + std::to_string(status);
    if (!errorCode.empty()) line += ", error " + errorCode;
    if (failed) line += " (failed" + (why.empty() ? std::string() : ": " + why) + ")";
    return line;
}

// A linear search over a vector keeps the screens in the order first entered, which a map keyed by
// name would lose.
void RunTally::Screen(const std::string& name) {
    for (auto& [screen, times] : m_Screens)
        if (screen == name) return void(++times);
    m_Screens.emplace_back(name, 1);
}

// The text "under way" is also the marker BattleFinished searches for, so the two must stay the
// same.
void RunTally::BattleStarted(const std::string& battle) { m_Battles.emplace_back(battle, "under way"); }

// Searches from the back, so the newest unfinished battle of that name gets the result. Stage 1001
// lost and then cleared gives two entries, "failed" and "cleared". A finish with no matching start
// is added as an entry of its own.
void RunTally::BattleFinished(const std::string& battle, const std::string& result) {
    for (auto it = m_Battles.rbegin(); it != m_Battles.rend(); ++it)
        if (it->first == battle && it->second == "under way") return void(it->second = result);
    m_Battles.emplace_back(battle, result);
}

// A failed exchange is counted apart and not under its status, so the total is always the failures
// plus the sum of the status counts.
void RunTally::Request(int status, bool failed) {
    ++m_Requests;
    if (failed)
        ++m_Failed;
    else
        ++m_Statuses[status];
}

std::vector<std::string> RunTally::Lines() const {
    std::vector<std::string> lines;
    std::string screens;
    for (const auto& [screen, times] : m_Screens)
        screens += (screens.empty() ? "" : ", ") + screen + (times > 1 ? " (" + std::to_string(times) + ")" : "");
    lines.push_back("screens: " +
                    (m_Screens.empty() ? std::string("none") : std::to_string(m_Screens.size()) + ": " + screens));
    std::string battles;
    for (const auto& [battle, result] : m_Battles) battles += (battles.empty() ? "" : ", ") + battle + " " + result;
    lines.push_back("battles: " + (m_Battles.empty() ? std::string("none") : battles));
    // The map yields the statuses in ascending order, failures last. Five requests of which one
    // failed could read "requests: 5: 4 answered 200, 1 failed".
    std::string statuses;
    for (const auto& [status, count] : m_Statuses)
        statuses += (statuses.empty() ? "" : ", ") + std::to_string(count) + " answered " + std::to_string(status);
    if (m_Failed > 0) statuses += (statuses.empty() ? "" : ", ") + std::to_string(m_Failed) + " failed";
    lines.push_back("requests: " +
                    (m_Requests == 0 ? std::string("none") : std::to_string(m_Requests) + ": " + statuses));
    return lines;
}

// The reference is to the live tally, which keeps changing as the run goes on.
const RunTally& CurrentRunTally() { return s_Tally; }

void StartRunReport(std::function<void(const std::string& line)> say) {
    // Set before the watcher is installed, so the first request reported already has somewhere to
    // go.
    s_Say = std::move(say);
    Pinwale::Network::SetExchangeWatcher(&WatchExchange);
}

void RunReportTurn() {
    const std::string screen = PlayScreenName();
    // An empty name is not reported but is stored below, so coming back to the same screen after a
    // turn without a name counts as entering it again.
    if (!screen.empty() && screen != s_Screen) {
        Say("screen: " + screen);
        s_Tally.Screen(screen);
    }
    // Has to precede the Follow calls, because the team and co-op battles decide from s_Screen
    // whether they are on.
    s_Screen = screen;
    std::string message;
    // Forgetting the message once the popup has gone lets the same text be reported when it shows
    // again. While a popup stays up, only a changed, non-empty message speaks.
    if (!PlayPopupShown(message)) {
        s_Popup.clear();
    } else if (!message.empty() && message != s_Popup) {
        s_Popup = message;
        Say("popup: \"" + message + "\"");
    }
    FollowQuest();
    FollowTeamBattle();
    FollowCoopBattle();
}

}  // namespace Sample
