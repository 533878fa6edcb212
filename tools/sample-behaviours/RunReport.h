#pragma once
// What the player's console says about a run at the player's level: a line per screen entered (and per common
// popup with what it says), per request to a server with its answer's status, per battle starting and finishing
// with its result. The engine's own log is the detail beside it.

#include <functional>
#include <string>

namespace Sample {

// Starts listening to the requests; `say` gets every line (requests end on the main thread, within a frame).
void StartRunReport(std::function<void(const std::string& line)> say);

// One turn a frame, before the frame runs: the screens, popups and battles that changed since the last turn.
void RunReportTurn();

// The console's line for a request that ended (exposed for the tests): "request: METHOD PATH -> STATUS", with
// ", error CODE" when the server answered with a game error code, " (failed: WHY)" when the exchange failed.
std::string RequestLine(const std::string& method, const std::string& url, int status, const std::string& errorCode,
                        bool failed, const std::string& why);

}  // namespace Sample
