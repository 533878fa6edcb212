#include "platform/ios/SocialNetworkSdk.h"

#include <deque>

namespace ios::social {
namespace {
struct Waiting {
    int32_t id;
    bool graph;
};

struct SdkState {
    SocialNetworkDelegate* delegate = nullptr;
    bool initialized = false;
    bool sessionValid = false;
    bool loginWaits = false;
    std::string accessToken;
    std::deque<Waiting> waiting;
    SocialNetworkRecords records;
};

SdkState& State() {
    static SdkState state;
    return state;
}

void Request(int32_t id, bool graph) {
    SdkState& s = State();
    if (!s.sessionValid) {
        if (s.delegate == nullptr) return;
        if (graph)
            s.delegate->GraphAnswered(id, "no session", "");
        else
            s.delegate->ProfileAnswered(id, "no session", "");
        return;
    }
    s.waiting.push_back({id, graph});
}

bool Answer(bool graph, const std::string& error, const std::string& json) {
    SdkState& s = State();
    for (auto it = s.waiting.begin(); it != s.waiting.end(); ++it) {
        if (it->graph != graph) continue;
        const int32_t id = it->id;
        s.waiting.erase(it);
        if (s.delegate != nullptr) {
            if (graph)
                s.delegate->GraphAnswered(id, error, json);
            else
                s.delegate->ProfileAnswered(id, error, json);
        }
        return true;
    }
    return false;
}
}  // namespace

void SetSocialNetworkDelegate(SocialNetworkDelegate* delegate) { State().delegate = delegate; }

void InitializeSocialNetwork() {
    State().initialized = true;
    ++State().records.initializations;
}

bool IsSocialNetworkInitialized() { return State().initialized; }
bool IsSessionValid() { return State().sessionValid; }
std::string SessionAccessToken() { return State().sessionValid ? State().accessToken : std::string(); }

void LoginWithReadPermissions(const std::vector<std::string>& permissions) {
    State().records.logins.push_back(permissions);
    State().loginWaits = true;
}

void Logout() {
    SdkState& s = State();
    ++s.records.logouts;
    s.sessionValid = false;
    s.loginWaits = false;
    s.accessToken.clear();
}

void RequestProfile(int32_t requestId) {
    ++State().records.profileRequests;
    Request(requestId, false);
}

void RequestGraph(int32_t requestId, const std::string& path, const std::string& method,
                  const GraphParameters& parameters) {
    State().records.graphRequests.push_back({path, method, parameters});
    Request(requestId, true);
}

bool HasPendingLogin() { return State().loginWaits; }

bool AnswerLogin(const std::string& accessToken) {
    SdkState& s = State();
    if (!s.loginWaits) return false;
    s.loginWaits = false;
    s.sessionValid = true;
    s.accessToken = accessToken;
    if (s.delegate != nullptr) s.delegate->SessionOpened();
    return true;
}

bool FailLogin(const std::string& error) {
    SdkState& s = State();
    if (!s.loginWaits) return false;
    s.loginWaits = false;
    if (s.delegate != nullptr) s.delegate->LoginFailed(error);
    return true;
}

bool AnswerProfile(const std::string& json) { return Answer(false, "", json); }
bool FailProfile(const std::string& error) { return Answer(false, error.empty() ? "unknown error" : error, ""); }
bool AnswerGraph(const std::string& json) { return Answer(true, "", json); }
bool FailGraph(const std::string& error) { return Answer(true, error.empty() ? "unknown error" : error, ""); }

const SocialNetworkRecords& GetSocialNetworkRecords() { return State().records; }

void ResetSocialNetworkForTests() {
    SocialNetworkDelegate* delegate = State().delegate;
    State() = SdkState{};
    State().delegate = delegate;
}

}  // namespace ios::social
