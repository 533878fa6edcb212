#pragma once
// What the player's console says about a run at the player's level: a line per screen entered (and per common
// popup with what it says), per request to a server with its answer's status, per battle starting and finishing
// with its result. The engine's own log is the detail beside it.

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Sample {

// Starts listening to the requests; `say` gets every line (requests end on the main thread, within a frame).
void StartRunReport(std::function<void(const std::string& line)> say);

// One turn a frame, before the frame runs: the screens, popups and battles that changed since the last turn.
void RunReportTurn();

// The console's line for a request that ended (exposed for the tests): "request: METHOD PATH -> STATUS", with
// ", error CODE" when the server answered with a game error code, " (failed: WHY)" when the exchange failed.
std::string RequestLine(const std::string& method, const std::string& url, int status, const std::string& errorCode,
                        bool failed, const std::string& why);

// What a run did, for the summary at its end: the screens in the order first entered (with how often), the battles
// with their results, the requests by their answers' status.
class RunTally {
  public:
    void Screen(const std::string& name);
    void BattleStarted(const std::string& battle);
    void BattleFinished(const std::string& battle, const std::string& result);
    void Request(int status, bool failed);
    // "screens: ...", "battles: ...", "requests: ..." lines.
    std::vector<std::string> Lines() const;

  private:
    std::vector<std::pair<std::string, int>> m_Screens;
    std::vector<std::pair<std::string, std::string>> m_Battles;  // the battle, and its result ("under way" first)
    std::map<int, int> m_Statuses;
    int m_Requests = 0;
    int m_Failed = 0;
};

// The run's tally so far.
const RunTally& CurrentRunTally();

}  // namespace Sample
