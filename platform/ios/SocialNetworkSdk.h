#pragma once
// The social-network SDK as a recording layer: initialisation, one session (opened by a login with read
// permissions, closed by a logout), the signed-in user's profile and graph requests. Nothing leaves the
// machine: each login, profile and graph request is recorded and waits until a test script answers it;
// answers reach the installed delegate at once, on the calling (main) thread. The session's access token
// is kept in memory only and never logged. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ios::social {

// What the plug-in's managed side is told. `json` is the answer's JSON text.
class SocialNetworkDelegate {
  public:
    virtual ~SocialNetworkDelegate() = default;
    virtual void SessionOpened() = 0;
    virtual void LoginFailed(const std::string& error) = 0;
    virtual void ProfileAnswered(int32_t requestId, const std::string& error, const std::string& json) = 0;
    virtual void GraphAnswered(int32_t requestId, const std::string& error, const std::string& json) = 0;
};
// Replaces the delegate (null: answers are dropped).
void SetSocialNetworkDelegate(SocialNetworkDelegate* delegate);

void InitializeSocialNetwork();
bool IsSocialNetworkInitialized();
bool IsSessionValid();
// The open session's token; empty without one.
std::string SessionAccessToken();

// Recorded; waits for AnswerLogin or FailLogin. A login while one waits replaces it.
void LoginWithReadPermissions(const std::vector<std::string>& permissions);
// Closes the session (and forgets a login that waits).
void Logout();
// Recorded; each answers later under the caller's request id. Both need an open session: without one
// they fail at once, inside the call, with "no session".
void RequestProfile(int32_t requestId);
using GraphParameters = std::vector<std::pair<std::string, std::string>>;
void RequestGraph(int32_t requestId, const std::string& path, const std::string& method,
                  const GraphParameters& parameters);

// Test scripts.
bool HasPendingLogin();
// Opens the session for the login that waits (false when none waits).
bool AnswerLogin(const std::string& accessToken);
// The login that waits fails ("cancelled" for a cancel by the user).
bool FailLogin(const std::string& error);
// The oldest unanswered profile or graph request answers with a JSON text, or fails with an error text
// (an empty one reads "unknown error").
bool AnswerProfile(const std::string& json);
bool FailProfile(const std::string& error);
bool AnswerGraph(const std::string& json);
bool FailGraph(const std::string& error);

struct SocialGraphRequest {
    std::string path;
    std::string method;
    GraphParameters parameters;
};
struct SocialNetworkRecords {
    int initializations = 0;
    int logouts = 0;
    int profileRequests = 0;
    std::vector<std::vector<std::string>> logins;  // the permissions of each login, in order
    std::vector<SocialGraphRequest> graphRequests;
};
const SocialNetworkRecords& GetSocialNetworkRecords();
void ResetSocialNetworkForTests();

}  // namespace ios::social
