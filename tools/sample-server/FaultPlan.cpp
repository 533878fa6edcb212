/*
 * Turns a fault spec into rules and decides, request by request, which of them fire.
 * ParseFaultSpec cuts the text at commas and ParseRule checks each piece against kModes, so an
 * accepted rule has a known mode, a value in range and a target its mode supports. FaultPlan keeps
 * the rules beside one counter per rule, in the same order and under one mutex. Set replaces both
 * together, and Fire counts a match before it tests the rule's WHEN.
 */
#include "tools/sample-server/FaultPlan.h"

#include <charconv>
#include <string_view>

namespace MorvaSampleServer {
namespace {

// One row of the mode table: whether the mode needs "=VALUE", and which kinds of target accept it.
// chat and room default to false, so a row that concerns neither can leave them out.
struct ModeName {
    const char* name;
    FaultMode mode;
    bool takesValue;
    bool api;
    bool asset;
    bool chat = false;
    bool room = false;
};

// The flags are matched by position: takesValue, api, asset, chat, room. The drop-after row reads
// false, true, false, false, true, so it takes no value and applies to the API and the room
// server.
constexpr ModeName kModes[] = {
    {"delay", FaultMode::Delay, true, true, true},
    {"drop-before", FaultMode::DropBefore, false, true, true, true},
    {"drop-after", FaultMode::DropAfter, false, true, false, false, true},
    {"http", FaultMode::HttpStatus, true, true, true},
    {"code", FaultMode::ErrorCode, true, true, false},
    {"malformed-json", FaultMode::MalformedJson, false, true, false},
    {"bad-signature", FaultMode::BadSignature, false, true, false},
    {"cut", FaultMode::Cut, false, false, true, true},
    {"wrong-size", FaultMode::WrongSize, false, false, true},
    {"not-found", FaultMode::NotFound, false, false, true},
    {"corrupt", FaultMode::Corrupt, false, false, true},
};

// Succeeds only when from_chars uses up the whole text: "12" gives 12, while "12x", "+5" and a
// number too large for int64_t fail. A leading minus is accepted, so callers check the lower bound
// themselves.
bool ParseNumber(std::string_view text, int64_t& value) {
    if (text.empty()) return false;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    return failure == std::errc() && end == text.data() + text.size();
}

// The slash belongs to the prefix test, so "assets/x" is not an asset target and is judged as an
// API path instead.
bool IsAssetTarget(std::string_view target) { return target == "asset" || target.rfind("asset/", 0) == 0; }

// Checks the alphabet only. A path that no handler serves is still accepted, and its rule then
// simply never matches a served one.
bool ValidApiPath(std::string_view path) {
    if (path.empty()) return false;
    for (const char c : path)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '/'))
            return false;
    return true;
}

// Cuts at the first ":", then at "@", then at "=". The "@" has to go before the "=", since WHEN
// can hold an equals sign of its own: "init/index:code=5@every=3" leaves "code=5", which then
// gives the name "code" and the value "5". On failure the rule may be half filled, and the caller
// drops it.
bool ParseRule(std::string_view text, FaultRule& rule, std::string& error) {
    const std::string shown(text);
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        error = "a fault needs TARGET:MODE: \"" + shown + "\"";
        return false;
    }
    rule.target = std::string(text.substr(0, colon));
    std::string_view rest = text.substr(colon + 1);
    if (const size_t at = rest.find('@'); at != std::string_view::npos) {
        const std::string_view when = rest.substr(at + 1);
        rest = rest.substr(0, at);
        if (when == "always") {
            rule.when = FaultWhen::Always;
        } else if (when == "once") {
            rule.when = FaultWhen::Once;
        } else if (when.rfind("every=", 0) == 0 && ParseNumber(when.substr(6), rule.every) && rule.every >= 1 &&
                   rule.every <= 1000000) {
            // The lower bound of 1 keeps the remainder by rule.every in Fire from dividing by
            // zero.
            rule.when = FaultWhen::Every;
        } else if (when.rfind("first=", 0) == 0 && ParseNumber(when.substr(6), rule.every) && rule.every >= 1 &&
                   rule.every <= 1000000) {
            // N goes into rule.every here as well; rule.when tells Fire whether to read it as a
            // period or as a limit.
            rule.when = FaultWhen::First;
        } else {
            error = "a fault's WHEN is always, once, every=N or first=N (N from 1): \"" + shown + "\"";
            return false;
        }
    }
    std::string_view name = rest, value;
    const size_t equals = rest.find('=');
    if (equals != std::string_view::npos) {
        name = rest.substr(0, equals);
        value = rest.substr(equals + 1);
    }
    const ModeName* mode = nullptr;
    for (const ModeName& candidate : kModes)
        if (name == candidate.name) mode = &candidate;
    if (mode == nullptr) {
        error = "unknown fault mode \"" + std::string(name) + "\"";
        return false;
    }
    rule.mode = mode->mode;
    // What counts is the "=" itself: "cut=" is refused for carrying a value, while "code=" passes
    // here and fails in ParseNumber on the empty text.
    if (mode->takesValue != (equals != std::string_view::npos)) {
        error = std::string("the fault mode ") + mode->name + (mode->takesValue ? " needs a value" : " takes no value");
        return false;
    }
    if (mode->takesValue && !ParseNumber(value, rule.value)) {
        error = std::string("the fault mode ") + mode->name + " takes a whole number: \"" + shown + "\"";
        return false;
    }
    if (rule.mode == FaultMode::Delay && (rule.value < 0 || rule.value > 600000)) {
        error = "a delay is 0 to 600000 milliseconds";
        return false;
    }
    if (rule.mode == FaultMode::HttpStatus && (rule.value < 500 || rule.value > 599)) {
        error = "an HTTP fault is a status from 500 to 599";
        return false;
    }
    if (rule.mode == FaultMode::ErrorCode && (rule.value < 1 || rule.value > 999999)) {
        error = "an error code is from 1 to 999999";
        return false;
    }
    // The reserved words are recognized before the path check, because "asset", "chat" and "room"
    // would also pass as API paths.
    const bool asset = IsAssetTarget(rule.target);
    const bool chat = rule.target == kChatTarget;
    const bool room = rule.target == kRoomTarget;
    if (!asset && !chat && !room && rule.target != "*" && !ValidApiPath(rule.target)) {
        error = "a fault's target is an API path, \"*\", \"asset\", \"asset/PREFIX\", \"chat\" or \"room\": \"" +
                rule.target + "\"";
        return false;
    }
    // The target's kind picks one column of the mode's row, and "*" shares the api column with
    // plain paths. So "room:drop-after" is accepted and "chat:drop-after" is refused.
    if (room ? !mode->room : chat ? !mode->chat : asset ? !mode->asset : !mode->api) {
        error = std::string("the fault mode ") + mode->name + " does not apply to " +
                (room    ? "the room server"
                 : chat  ? "the chat server"
                 : asset ? "the asset host"
                         : "the API");
        return false;
    }
    return true;
}

}  // namespace

// New rules gather in parsed and are appended only once the last piece has passed, so a failure
// leaves rules untouched and success keeps what it already held in front. Empty pieces are
// skipped: "asset:cut,,room:drop-after," gives two rules, and an empty spec gives none.
bool ParseFaultSpec(const std::string& spec, std::vector<FaultRule>& rules, std::string& error) {
    std::vector<FaultRule> parsed;
    std::string_view text = spec;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view piece = text.substr(0, comma);
        if (!piece.empty()) {
            FaultRule rule;
            if (!ParseRule(piece, rule, error)) return false;
            parsed.push_back(std::move(rule));
        }
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    for (FaultRule& rule : parsed) rules.push_back(std::move(rule));
    return true;
}

// Both vectors change under one lock and keep equal lengths, since Fire uses one index for both.
// Counts restart at zero, so setting the same rules again lets a "once" rule fire again.
void FaultPlan::Set(std::vector<FaultRule> rules) {
    std::lock_guard<std::mutex> lock(mutex_);
    rules_ = std::move(rules);
    matched_.assign(rules_.size(), 0);
}

bool FaultPlan::Empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rules_.empty();
}

// Returns a copy taken under the lock, so the caller can read it while other threads go on
// counting.
std::vector<int64_t> FaultPlan::Matched() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return matched_;
}

// The lock is held for the whole walk, which makes counting and deciding one step: two
// simultaneous requests cannot both be the first match of a "once" rule. The fired rules are
// copies and stay valid after a later Set.
std::vector<FaultRule> FaultPlan::Fire(const std::string& apiPath, const std::string& assetPath, bool chat, bool room) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<FaultRule> fired;
    for (size_t i = 0; i < rules_.size(); ++i) {
        const FaultRule& rule = rules_[i];
        bool matches = false;
        if (rule.target == kChatTarget) {
            matches = chat;
        } else if (rule.target == kRoomTarget) {
            matches = room;
        } else if (IsAssetTarget(rule.target)) {
            // substr(6) drops "asset/", so "asset/master/" compares "master/" with the start of
            // assetPath. A bare "asset/" leaves an empty prefix, which matches every nonempty
            // asset path.
            matches = !assetPath.empty() && (rule.target == "asset" || assetPath.rfind(rule.target.substr(6), 0) == 0);
        } else {
            matches = !apiPath.empty() && (rule.target == "*" || rule.target == apiPath);
        }
        if (!matches) continue;
        // Matches are counted even when the rule stays quiet. With N = 3, Every fires at counts 3,
        // 6 and 9, and First at 1, 2 and 3.
        const int64_t count = ++matched_[i];
        const bool fires = rule.when == FaultWhen::Always || (rule.when == FaultWhen::Once && count == 1) ||
                           (rule.when == FaultWhen::Every && count % rule.every == 0) ||
                           (rule.when == FaultWhen::First && count <= rule.every);
        if (fires) fired.push_back(rule);
    }
    return fired;
}

}  // namespace MorvaSampleServer
