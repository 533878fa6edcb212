#include "tools/sample-server/ApiRoad.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <fstream>
#include <sstream>
#include <string_view>
#include <thread>

#include "tools/sample-server/SampleMissions.h"
#include "tools/sample-server/ServerContext.h"

namespace MorvaSampleServer {
namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
// How long a signed request's id is refused again, and its answer kept for the client's resends. A login's session
// lasts no longer than its ids are kept, so an id pruned can never be signed again: its session has ended.
constexpr int64_t kRequestIdLifetime = 7 * 24 * 3600;
constexpr int64_t kAnswerLifetime = 24 * 3600;
constexpr int64_t kPruneInterval = 600;

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The members every answer ends with: the server's clock and the (never announced) maintenance window.
void WriteCommonMembers(JsonWriter& json, int64_t now, int64_t maintStart = 0, int64_t maintEnd = 0) {
    json.Key("request_time");
    json.Int64(now);
    json.Key("maint_start_time");
    json.Int64(maintStart);
    json.Key("maint_end_time");
    json.Int64(maintEnd);
}

void WriteError(httplib::Response& response, ApiError error, const std::string& message, int64_t now) {
    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    json.StartObject();
    json.Key("message");
    json.String(message.c_str());
    json.Key("custom_message");
    json.StartObject();
    json.EndObject();
    WriteCommonMembers(json, now);
    json.EndObject();
    response.set_header("X-ERROR-CODE", std::to_string(static_cast<int32_t>(error)));
    response.set_header("X-ERROR-DICTKEY", ApiErrorDictKey(error));
    response.set_content(buffer.GetString(), buffer.GetSize(), kJsonType);
}

std::string UtcMinute(int64_t unixSeconds) {
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &parts);
    return text;
}

// A code answered on purpose: "message" and "custom_message" as the client's error handling reads
// them, with the sample's official site and store pages for the maintenance and update codes.
void WriteFault(httplib::Response& response, const ApiFault& fault, const ServerContext& context, int64_t now) {
    // A maintenance began ten minutes ago and lasts the hour; its message names the window.
    const int64_t maintStart = now - 600, maintEnd = now + 3000;
    const std::string message = fault.code == 9001
                                    ? "The sample server is under maintenance from " + UtcMinute(maintStart) + " to " +
                                          UtcMinute(maintEnd) + " (UTC)."
                                    : "The sample server refuses this request on purpose.";
    rapidjson::StringBuffer buffer;
    JsonWriter json(buffer);
    json.StartObject();
    json.Key("message");
    json.String(message.c_str());
    json.Key("custom_message");
    json.StartObject();
    json.Key("message");
    json.String(message.c_str());
    if (fault.code == 9001) {
        json.Key("official_site");
        json.String((context.apiBase + "page/official").c_str());
    }
    if (fault.code == 9002) {
        json.Key("app_store_url");
        json.String((context.apiBase + "page/store").c_str());
    }
    json.EndObject();
    if (fault.code == 9001)
        WriteCommonMembers(json, now, maintStart, maintEnd);
    else
        WriteCommonMembers(json, now);
    json.EndObject();
    response.set_header("X-ERROR-CODE", std::to_string(fault.code));
    response.set_header("X-ERROR-DICTKEY", "error_exception_fault_" + std::to_string(fault.code));
    response.set_content(buffer.GetString(), buffer.GetSize(), kJsonType);
}

// The common headers, when sent, must name what the game has.
ApiError CheckCommonHeaders(const ApiRequest& request, std::string& message) {
    const std::string& world = request.Header("X-WORLD");
    if (!world.empty() && world != "jp" && world != "gl") {
        message = "unknown world";
        return ApiError::InvalidWorld;
    }
    const std::string& language = request.Header("X-LANGUAGE");
    if (!language.empty() && language != "ja" && language != "en") {
        message = "unknown language";
        return ApiError::InvalidLanguage;
    }
    const std::string& platform = request.Header("X-PLATFORM");
    if (!platform.empty() && platform != "APPLE") {
        message = "unknown platform";
        return ApiError::UnknownPlatform;
    }
    return ApiError::None;
}

// The stand-in page's heading for a path, in the device's language: the page's family (news, help, the
// rewards, ...) or, for "page/...", the page itself; a path it does not know reads as a plain page of the game.
struct PageHeading {
    const char* path;  // a whole path, or a family ending in "/"
    const char* japanese;
    const char* english;
};
constexpr PageHeading kPageHeadings[] = {
    {"/page/terms", "利用規約", "Terms of Use"},
    {"/page/privacy", "プライバシーポリシー", "Privacy Policy"},
    {"/page/settlement", "資金決済法に基づく表示", "Payment Services Notice"},
    {"/page/official", "公式サイト", "Official Site"},
    {"/page/store", "ストア", "Store"},
    {"/page/battle_ranking_reward", "ランキング報酬", "Ranking Rewards"},
    {"/page/league_", "リーグランキング報酬", "League Ranking Rewards"},
    {"/news/", "お知らせ", "News"},
    {"/help/", "ヘルプ", "Help"},
    {"/team_battle_reward/", "リーグ報酬", "League Rewards"},
    {"/team_effect_information/", "チーム効果", "Team Effects"},
    {"/medal_shop/", "メダル交換所", "Medal Exchange"},
};

// The pages' paper and ink: the web view is laid over the game without a background of its own, so a page sets
// them to read the same over any screen.
constexpr const char* kPagePaper = "#f7f4ec";
constexpr const char* kPageInk = "#1f2937";

// The page's language by the web view's "X-LANGUAGE" header, as the API's texts are chosen: English for "en",
// else the game's own Japanese.
bool EnglishPage(const httplib::Request& request) { return request.get_header_value("X-LANGUAGE") == "en"; }

// A stand-in page of the game's web site: a heading and a line in the device's language (never the path it was
// asked by), a script telling the game through the web view's page script that it has loaded, and the two page
// messages the game acts on: a link closing the popup and one opening the shop on its second tab.
std::string SampleWebPage(const std::string& path, bool english) {
    const char* heading = "Vantor";  // the game's name, the same in both languages
    for (const PageHeading& known : kPageHeadings) {
        const std::string_view name = known.path;
        if (name.back() == '/' || name.back() == '_' ? path.rfind(name, 0) == 0 : path == name) {
            heading = english ? known.english : known.japanese;
            break;
        }
    }
    const std::string lang = english ? "en" : "ja";
    const char* line = english ? "This page is being prepared." : "このページは準備中です。";
    const char* close = english ? "Close" : "閉じる";
    const char* shop = english ? "Shop" : "ショップ";
    return "<!DOCTYPE html>\n<html lang=\"" + lang + "\"><head><meta charset=\"utf-8\"><title>" + heading +
           "</title></head>\n<body bgcolor=\"" + std::string(kPagePaper) + "\" text=\"" + kPageInk + "\"><h1>" +
           heading + "</h1>\n<p>" + line +
           "</p>\n<p><a href=\"#\" onclick=\"window.morva.send('command=close');return false;\">" + close +
           "</a></p>\n<p><a href=\"#\" onclick=\"window.morva.send('scene=Shop&amp;tab=2');return false;\">" + shop +
           "</a></p>\n<script>window.onMorvaReady=function(){window.morva.send('command=loaded');};</script></body>"
           "</html>\n";
}

// The page the sample data wrote for a path (descriptions/pages/: the terms, the privacy policy, the notices) in
// the page's language, or empty when it wrote none. The road's pattern keeps the path to letters, digits and "_"
// under one family; a notice's view takes its number from "id", digits only.
std::string GeneratedWebPage(const std::string& dataDir, const httplib::Request& request, bool english) {
    if (dataDir.empty()) return std::string();
    std::string name = request.path.substr(1);
    if (name == "news/view") {
        const std::string id = request.get_param_value("id");
        if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos)
            return std::string();
        name += "-" + std::to_string(std::stol(id));
    }
    std::ifstream in(dataDir + "/pages/" + name + (english ? ".en" : ".ja") + ".html", std::ios::binary);
    if (!in) return std::string();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The head goes out, then the connection ends: the client receives no answer.
void DropAnswer(httplib::Response& response) {
    response.body.clear();  // a body set would be written in place of the provider
    response.set_content_provider(size_t(1), "application/json",
                                  [](size_t, size_t, httplib::DataSink&) { return false; });
}

const ApiHandlerEntry* FindHandler(const std::string& path) {
    for (const ApiHandlerEntry& entry : ApiHandlerTable())
        if (path == entry.path) return &entry;
    return nullptr;
}

}  // namespace

void ApiRoad::Install(httplib::Server& server) {
    server.set_payload_max_length(kMaxApiBodyBytes);
    // The game's web pages (news, help, terms, rankings, …) that its web view shows under the API host: one
    // small page each, the same bytes every time for a language.
    server.Get(R"(/(page|news|help|team_battle_reward|team_effect_information|medal_shop)/[A-Za-z0-9_]+)",
               [this](const httplib::Request& request, httplib::Response& response) {
                   const bool english = EnglishPage(request);
                   std::string page = GeneratedWebPage(context_.dataDir, request, english);
                   if (page.empty()) page = SampleWebPage(request.path, english);
                   response.set_content(page, "text/html; charset=utf-8");
                   if (logRequests_) std::fprintf(stderr, "morva-sample-server: page %s\n", request.path.c_str());
               });
    server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, request.body, response);
    });
    // The body is read here, not by the HTTP layer, whose own reading refuses a form over 8 KiB whatever limit it is
    // given: the API reads form bodies up to kMaxApiBodyBytes, as it says.
    server.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                             const httplib::ContentReader& reader) {
        std::string body;
        const bool whole = reader([&body](const char* data, size_t size) {
            if (body.size() + size > kMaxApiBodyBytes) return false;
            body.append(data, size);
            return true;
        });
        if (!whole) {
            response.status = 413;
            WriteError(response, ApiError::ApiFormat, "request refused", context_.clock.Now());
            return;
        }
        Answer(request, body, response);
    });
    // What the HTTP layer refuses before routing (a body over the limit, a malformed request, a method
    // the API has no use for) gets the API's error form as well, keeping its status; a server error (a
    // handler's failure, a --faults status) stays a bare status.
    server.set_error_handler([this](const httplib::Request& request, httplib::Response& response) {
        if (!response.has_header("X-ERROR-CODE") && response.status < 500)
            WriteError(response, ApiError::ApiFormat, "request refused", context_.clock.Now());
        if (logRequests_)
            std::fprintf(stderr, "morva-sample-server: api %s -> HTTP %d\n", request.method.c_str(), response.status);
    });
}

void ApiRoad::Answer(const httplib::Request& http, const std::string& body, httplib::Response& response) {
    const std::string path = http.path.size() > 1 ? http.path.substr(1) : std::string();
    WireFaults wire;
    bool dropAfter = false;
    for (const FaultRule& rule : context_.faults.Fire(path, "")) {
        const char* what = nullptr;
        switch (rule.mode) {
            case FaultMode::Delay:
                std::this_thread::sleep_for(std::chrono::milliseconds(rule.value));
                continue;
            case FaultMode::DropBefore:
                DropAnswer(response);
                what = "dropped before handling";
                break;
            case FaultMode::HttpStatus:
                response.status = int(rule.value);
                response.set_content("server error\n", "text/plain");
                what = "HTTP status";
                break;
            case FaultMode::ErrorCode:
                WriteFault(response, ApiFault{path, int32_t(rule.value)}, context_, context_.clock.Now());
                what = "error code";
                break;
            case FaultMode::DropAfter:
                dropAfter = true;
                continue;
            case FaultMode::MalformedJson:
                wire.malformedJson = true;
                continue;
            case FaultMode::BadSignature:
                wire.badSignature = true;
                continue;
            default:
                continue;
        }
        if (logRequests_)
            std::fprintf(stderr, "morva-sample-server: api %s /%s -> %s (fault)\n", http.method.c_str(), path.c_str(),
                         what);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        AnswerRequest(http, body, response, wire);
    }
    if (dropAfter) {
        DropAnswer(response);
        if (logRequests_)
            std::fprintf(stderr, "morva-sample-server: api %s /%s -> dropped after handling (fault)\n",
                         http.method.c_str(), path.c_str());
    }
}

void ApiRoad::AnswerRequest(const httplib::Request& http, const std::string& body, httplib::Response& response,
                            WireFaults wire) {
    const int64_t now = context_.clock.Now();
    ApiRequest request;
    request.path = http.path.size() > 1 ? http.path.substr(1) : std::string();
    ApiError error = ApiError::None;
    std::string message;
    for (const ApiFault& fault : context_.apiFaults) {
        if (fault.path != request.path) continue;
        WriteFault(response, fault, context_, now);
        if (logRequests_)
            std::fprintf(stderr, "morva-sample-server: api %s /%s -> %d (fault)\n", http.method.c_str(),
                         request.path.c_str(), fault.code);
        return;
    }
    const ApiHandlerEntry* entry = FindHandler(request.path);
    if (!entry) {
        error = ApiError::NotFound;
        message = "no such API";
    } else if (http.method != (entry->method == ApiMethod::Get ? "GET" : "POST")) {
        error = ApiError::ApiFormat;
        message = "wrong method";
    }
    if (error == ApiError::None) {
        for (const auto& [name, value] : http.headers) request.headers[Upper(name)] = value;
        request.requestId = request.Header("X-REQUEST-ID");
        request.body = body;
        const size_t queryStart = http.target.find('?');
        // The URI the client signed: the API host it was given and the path and query it sent.
        request.uriText = context_.apiBase + (http.target.size() > 1 ? http.target.substr(1) : std::string());
        std::string reason;
        error = CheckCommonHeaders(request, message);
        if (error == ApiError::None &&
            (!ParseFormFields(request.body, request.form, reason) ||
             (queryStart != std::string::npos &&
              !ParseFormFields(std::string_view(http.target).substr(queryStart + 1), request.query, reason)))) {
            error = ApiError::ApiFormat;
            message = reason;
        }
    }
    ApiAnswer answer;
    std::string sessionKey;
    bool claimed = false;  // this request's id was recorded now
    if (error == ApiError::None && entry->signing == ApiSigning::Session) {
        std::string identity;
        request.signer = context_.FindIdentifiedAccount(request, answer, identity);
        const std::string& signature = request.Header("X-SIGNATURE");
        const std::string& masterHash = request.Header("X-MASTER-HASH");
        if (!request.signer) {
            error = answer.Error();
            message = answer.Message();
        } else if (request.signer->authCount == 0) {
            error = ApiError::InvalidAuthToken;
            message = "no login behind this request";
        } else if (!IsRequestId(request.requestId) || signature.empty()) {
            error = ApiError::Validation;
            message = "X-REQUEST-ID and X-SIGNATURE required";
        } else {
            sessionKey = context_.SessionKeyFor(*request.signer);
            const std::string expected =
                SchemeSignature(sessionKey, request.uriText + "-" + request.requestId + "-" + request.body);
            if (!ConstantTimeEquals(expected, signature)) {
                error = ApiError::Authentication;
                message = "bad signature";
            } else if (const std::string served = context_.Master().hash;
                       !masterHash.empty() && !served.empty() && masterHash != served) {
                error = ApiError::NotMatchCurrentResourceUpdate;
                message = "the master database has changed";
            }
        }
        PruneRequestIds(now);
        if (error == ApiError::None && now - request.signer->sessionStarted > kRequestIdLifetime) {
            error = ApiError::InvalidAuthToken;
            message = "the login has ended";
        }
        if (error == ApiError::None) {
            const std::string bodyHash = Sha256(request.body);
            const int64_t userId = request.signer->userId;
            if (const std::optional<SignedRequestRecord> earlier =
                    context_.store.FindSignedRequest(userId, request.requestId)) {
                if (earlier->bodyHash != bodyHash) {
                    error = ApiError::Validation;
                    message = "request id used for another request";
                } else if (!earlier->answered || earlier->answer.empty()) {
                    error = ApiError::Validation;
                    message = "request id used before";
                } else {
                    // The client's resend of a request whose answer it lost: the stored answer again.
                    response.set_header("X-SIGNATURE", earlier->signature);
                    response.set_content(earlier->answer, kJsonType);
                    if (logRequests_)
                        std::fprintf(stderr, "morva-sample-server: api %s /%s -> answered again\n", http.method.c_str(),
                                     request.path.c_str());
                    return;
                }
            } else if (!context_.store.ClaimSignedRequest(userId, request.requestId, bodyHash, now)) {
                std::fprintf(stderr, "morva-sample-server: %s failed: the state file refused a request id: %s\n",
                             entry->path, context_.store.LastError().c_str());
                response.status = 500;
                return;
            } else {
                claimed = true;
            }
            if (error == ApiError::None) answer.SignWith(sessionKey, request.requestId);
        }
    }
    if (error == ApiError::None) {
        answer.Json().StartObject();
        try {
            entry->handler(request, context_, answer);
        } catch (const std::exception& failure) {
            // A fault of the server, not of the request: reported as one, without the client's data. Its id is
            // free again, as the request changed nothing.
            std::fprintf(stderr, "morva-sample-server: %s failed: %s\n", entry->path, failure.what());
            if (claimed) context_.store.ReleaseSignedRequest(request.signer->userId, request.requestId);
            response.status = 500;
            return;
        }
        error = answer.Error();
        message = answer.Message();
    }
    // A refusal changed nothing, so the client may send that request again under its id.
    if (claimed && error != ApiError::None)
        context_.store.ReleaseSignedRequest(request.signer->userId, request.requestId);
    for (const auto& [name, value] : answer.Headers()) response.set_header(name, value);
    if (error != ApiError::None) {
        WriteError(response, error, message, now);
    } else {
        JsonWriter& json = answer.Json();
        if (entry->signing == ApiSigning::Session)
            WriteClearMissionsMember(json, context_, request.signer->userId, now);
        WriteCommonMembers(json, now);
        json.EndObject();
        const std::string body(answer.Buffer().GetString(), answer.Buffer().GetSize());
        // A wire fault spoils only what is sent: a resend of the request is answered from the good copy.
        const std::string sent = wire.malformedJson ? body.substr(0, body.size() / 2) : body;
        if (!answer.SignKey().empty()) {
            const std::string signature = SchemeSignature(answer.SignKey(), answer.SignRequestId() + "-" + body);
            if (claimed &&
                !context_.store.StoreSignedAnswer(request.signer->userId, request.requestId, body, signature))
                std::fprintf(stderr, "morva-sample-server: %s: the state file refused an answer\n", entry->path);
            std::string sentSignature =
                sent == body ? signature : SchemeSignature(answer.SignKey(), answer.SignRequestId() + "-" + sent);
            if (wire.badSignature)
                sentSignature = SchemeSignature(answer.SignKey(), answer.SignRequestId() + "-" + sent + "-");
            response.set_header("X-SIGNATURE", sentSignature);
        }
        response.set_content(sent, kJsonType);
    }
    if (logRequests_)
        std::fprintf(stderr, "morva-sample-server: api %s /%s -> %d\n", http.method.c_str(), request.path.c_str(),
                     static_cast<int32_t>(error));
}

void ApiRoad::PruneRequestIds(int64_t now) {
    if (lastPrune_ != 0 && now >= lastPrune_ && now - lastPrune_ < kPruneInterval) return;
    lastPrune_ = now;
    context_.store.PruneSignedRequests(now - kRequestIdLifetime, now - kAnswerLifetime);
}

}  // namespace MorvaSampleServer
