/*
 * Fetches http, https and file URLs with libcurl and hands the bytes to the engine, either as
 * plain data or through a WebStream decoder. WWW::Create builds the request and Start attaches its
 * easy handle to one shared multi handle. Nothing moves until Pump runs on the main thread, from
 * the player's updateWebRequests hook or from a status query. Pump runs the curl callbacks, which
 * collect headers and body, feed the decoder and watch for stalls, and then passes finished
 * transfers to OnTransferEnded. An error or a finished download sets m_Done, after which curl's
 * own result no longer counts.
 */
#include "platform/ios/WWW.h"

#include <curl/curl.h>
#include <strings.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include "MorvaBuildInfo.h"
#include "Runtime/Bundles/WebStream.h"
#include "Runtime/Bundles/WebStreamHeader.h"
#include "Runtime/Core/Managers/DelayedCallManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Core/Utilities/StringUtilities.h"
#include "Runtime/Player/PlayerSeams.h"
#include "platform/ios/WWWResponseHeaders.h"

namespace {

// A lying Content-Length must not make us reserve memory up front.
constexpr uint64_t kMaxReservation = 16u << 20;
// GetSize answers a signed 32-bit count on the engine side.
constexpr size_t kMaxDownloadBytes = 0x7fffffff;
// An eleventh redirect ends the transfer with CURLE_TOO_MANY_REDIRECTS, which DescribeFailure
// words.
constexpr long kMaxRedirects = 10;

// Read by the class library's web client on its transfer threads too.
std::mutex g_CertificateAuthoritiesLock;
// Path of a PEM file; empty leaves libcurl's default certificate store in use.
std::string g_CertificateAuthorities;
// Both timeouts are in seconds. Start reads the connect timeout and the constructor copies the
// idle one, so a change reaches new requests and not those under way.
double g_ConnectTimeout = 60.0;
double g_IdleTimeout = 60.0;

// Seconds on the monotonic clock, so a change of the wall clock neither fires nor delays the idle
// timeout. Only differences between two values mean anything.
double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

bool IsMainThread() { return Thread::CurrentThreadIsMainThread(); }

// The platform's texts for the failures a transfer can end with.
std::string DescribeFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return "A server with the specified hostname could not be found.";
        case CURLE_COULDNT_CONNECT:
            return "Could not connect to the server.";
        case CURLE_OPERATION_TIMEDOUT:
            return "The request timed out.";
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "unsupported URL";
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return "An SSL error has occurred and a secure connection to the server cannot be made.";
        case CURLE_FILE_COULDNT_READ_FILE:
        case CURLE_REMOTE_FILE_NOT_FOUND:
            return "The requested URL was not found on this server.";
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE:
            return "The network connection was lost.";
        case CURLE_TOO_MANY_REDIRECTS:
            return "too many HTTP redirects";
        // Other codes take libcurl's own text. A header line that HeaderCallback refuses ends here
        // too, as a write error.
        default:
            return curl_easy_strerror(code);
    }
}

// The platform's localized status texts (lower case, as it words them).
const char* StatusText(long status) {
    switch (status) {
        case 400:
            return "bad request";
        case 401:
            return "unauthorized";
        case 402:
            return "payment required";
        case 403:
            return "forbidden";
        case 404:
            return "not found";
        case 405:
            return "method not allowed";
        case 406:
            return "unacceptable";
        case 408:
            return "request timed out";
        case 409:
            return "conflict";
        case 410:
            return "no longer exists";
        case 411:
            return "length required";
        case 413:
            return "request too large";
        case 414:
            return "requested URL too long";
        case 415:
            return "unsupported media type";
        case 429:
            return "too many requests";
        case 500:
            return "internal server error";
        case 501:
            return "unimplemented";
        case 502:
            return "bad gateway";
        case 503:
            return "service unavailable";
        case 504:
            return "gateway timed out";
        case 505:
            return "HTTP version not supported";
        default:
            break;
    }
    // Codes without a text of their own fall back to their class: 302 gives "redirected", 418
    // gives "client error". OnHTTPError is reached only outside 200-299, so success codes need no
    // text.
    if (status >= 100 && status < 200) return "informational";
    if (status >= 300 && status < 400) return "redirected";
    if (status >= 400 && status < 500) return "client error";
    if (status >= 500 && status < 600) return "server error";
    return "server error";
}

class iPhoneWWW;

// Read by the stepped clock's wait, which makes no engine of its own.
bool g_WebRequestEngineMade = false;

// The one curl multi handle; every transfer runs in it, driven from the main thread.
class WebRequestEngine {
  public:
    static WebRequestEngine& Get() {
        static WebRequestEngine engine;
        g_WebRequestEngineMade = true;
        return engine;
    }
    // Registers the handle without starting any traffic; the next Pump does that. Attach and
    // Detach must pair up, because m_Running is unsigned and decides whether Pump does any work.
    void Attach(CURL* easy) {
        curl_multi_add_handle(m_Multi, easy);
        ++m_Running;
    }
    void Detach(CURL* easy) {
        curl_multi_remove_handle(m_Multi, easy);
        --m_Running;
    }
    void Pump();
    // Waits up to the given time for socket activity.
    void Wait(int milliseconds) { curl_multi_poll(m_Multi, nullptr, 0, milliseconds, nullptr); }
    size_t GetRunning() const { return m_Running; }
    // When pumping resumed after a pause (a suspended application, a long load): time before it
    // does not count as a stalled transfer.
    double GetResumeTime() const { return m_ResumeTime; }

  private:
    // Runs once, on the first Get, so curl's global setup comes before any handle this code makes.
    WebRequestEngine() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_Multi = curl_multi_init();
    }
    CURLM* m_Multi = nullptr;
    size_t m_Running = 0;
    // Set while Pump runs. Callbacks and the decoder may ask a request for its state, which would
    // pump again, and libcurl does not allow curl_multi_perform to be entered from its own
    // callbacks.
    bool m_Pumping = false;
    double m_LastPump = 0.0;
    double m_ResumeTime = 0.0;
};

// One request and its curl easy handle. The curl callbacks get the object as their user pointer
// and run inside Pump, so the fields are changed on the pumping thread without a lock.
class iPhoneWWW : public WWW {
  public:
    iPhoneWWW(const std::string& url, bool useCache, int cacheVersion, uint32_t crc);

    // Starts the transfer; a refused request ends at once with its error.
    void Start(const WWWHeaders& headers, const void* postData, int postLength);

    // Null until the first body bytes are stored. More data can reallocate m_Data, so the pointer
    // must not be kept across a call that pumps.
    const uint8_t* GetData() override { return m_HasData ? m_Data.data() : nullptr; }
    size_t GetSize() override { return m_Data.size(); }
    // Zero means finished or unknown: without an announced length there is nothing to estimate
    // from.
    double GetETA() override { return m_Done ? 0.0 : m_TimeRemaining; }
    void Cancel() override;
    float GetProgress() override;
    float GetUploadProgress() override;
    const char* GetError() override { return m_ErrorText.empty() ? nullptr : m_ErrorText.c_str(); }
    std::string GetUrl() override { return m_PublicUrl; }
    std::string GetResponseHeaders() override { return m_ResponseHeaderText; }
    bool IsRequestDone() override;

    // Called by the engine once curl reports the transfer ended.
    void OnTransferEnded(CURLcode code);

  protected:
    // Protected, so a request ends through Release and not by a direct delete while others hold
    // references.
    ~iPhoneWWW() override;

  private:
    static size_t HeaderCallback(char* buffer, size_t size, size_t count, void* user);
    static size_t WriteCallback(char* buffer, size_t size, size_t count, void* user);
    static int ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t ulTotal, curl_off_t ulNow);

    void OnResponse();
    void OnHTTPError(long status);
    void OnDataReceived();
    void OnFailure(const std::string& text);
    void OnFinished();
    void Fail(const std::string& text);
    void DetachTransfer();

    std::string m_Url;        // what is fetched: credentials removed
    std::string m_PublicUrl;  // GetUrl
    std::string m_User;
    std::string m_Password;
    CURL* m_Easy = nullptr;
    curl_slist* m_HeaderList = nullptr;
    bool m_Attached = false;
    // Set by Cancel; the write and progress callbacks then stop the transfer, and OnTransferEnded
    // reports nothing.
    bool m_ShouldAbort = false;
    // The platform's timeout is the longest pause without progress, not a limit on the transfer.
    double m_IdleTimeout;
    // Moved forward by header lines, body bytes and a change in the uploaded count. It starts at
    // construction, so waiting for the first answer counts as idle time too.
    double m_LastActivity;
    curl_off_t m_LastUploaded = 0;
    bool m_TimedOut = false;

    WWWResponseHeaderBlock m_HeaderBlock;  // of the latest response
    std::vector<uint8_t> m_Data;
    bool m_HasData = false;

    std::string m_ResponseHeaderText;
    std::string m_ErrorText;
    double m_StartTime;
    double m_TimeRemaining = 0.0;
    double m_UploadProgress = 0.0;
    // Zero when the server announced no length; progress and remaining time then stay at zero
    // until the end.
    uint64_t m_ExpectedLength = 0;
    // The outcome is decided. m_ErrorText tells failure from success: it is empty after a success.
    bool m_Done = false;
    // OnResponse has run. It is called for the first body bytes or, for an answer without a body,
    // at the end of the transfer.
    bool m_ResponseReceived = false;
};

void WebRequestEngine::Pump() {
    // Returns at once when re-entered, when idle or off the main thread, so status queries may
    // call it freely.
    if (m_Pumping || m_Running == 0 || !IsMainThread()) return;
    m_Pumping = true;
    const double now = Now();
    // After a gap of more than a second the idle clock restarts. With pumps at 10 s and 40 s,
    // m_ResumeTime becomes 40, and the 30 s between them are not held against a transfer that
    // could not have moved.
    if (now - m_LastPump > 1.0) m_ResumeTime = now;
    m_LastPump = now;
    int stillRunning = 0;
    curl_multi_perform(m_Multi, &stillRunning);
    int queued = 0;
    // Finished transfers are collected after curl_multi_perform returns, outside curl's callbacks,
    // where OnTransferEnded may remove the handle from the multi handle.
    while (CURLMsg* message = curl_multi_info_read(m_Multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        iPhoneWWW* request = nullptr;
        // CURLOPT_PRIVATE holds the iPhoneWWW that Start stored, which leads from the curl handle
        // back to its request.
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&request));
        // The message is invalid once its handle is removed: copy the result first.
        CURLcode code = message->data.result;
        if (request != nullptr) request->OnTransferEnded(code);
    }
    m_Pumping = false;
}

// Splits credentials off an absolute URL; false when curl cannot parse it (the transfer then
// reports the malformed URL itself).
bool SplitCredentials(const std::string& url, std::string* bare, std::string* user, std::string* password) {
    CURLU* handle = curl_url();
    if (handle == nullptr) return false;
    // Schemes that curl does not support still parse here, so that the transfer itself reports
    // them as an unsupported URL.
    bool ok = curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    if (ok) {
        char* part = nullptr;
        if (curl_url_get(handle, CURLUPART_USER, &part, CURLU_URLDECODE) == CURLUE_OK) {
            *user = part;
            curl_free(part);
        }
        part = nullptr;
        if (curl_url_get(handle, CURLUPART_PASSWORD, &part, CURLU_URLDECODE) == CURLUE_OK) {
            *password = part;
            curl_free(part);
        }
        if (!user->empty() || !password->empty()) {
            curl_url_set(handle, CURLUPART_USER, nullptr, 0);
            curl_url_set(handle, CURLUPART_PASSWORD, nullptr, 0);
            part = nullptr;
            if (curl_url_get(handle, CURLUPART_URL, &part, 0) == CURLUE_OK) {
                *bare = part;
                curl_free(part);
            } else {
                ok = false;
            }
        } else {
            *bare = url;
        }
    }
    curl_url_cleanup(handle);
    return ok;
}

std::string PrintableHeaderName(const std::string& name) {
    std::string out;
    for (char c : name) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

iPhoneWWW::iPhoneWWW(const std::string& url, bool useCache, int cacheVersion, uint32_t crc)
    : WWW(useCache, cacheVersion, crc), m_IdleTimeout(g_IdleTimeout), m_LastActivity(Now()), m_StartTime(Now()) {
    // GetUrl, the log text and the decoder's cache name all come from the stripped URL; the
    // credentials reach curl separately in Start.
    if (!SplitCredentials(url, &m_Url, &m_User, &m_Password)) m_Url = url;
    m_PublicUrl = m_Url;
}

// The order matters. The handle leaves the multi handle first, so Pump can no longer reach this
// object, and the header list goes last because curl uses it without copying it.
iPhoneWWW::~iPhoneWWW() {
    DetachTransfer();
    if (m_Easy != nullptr) curl_easy_cleanup(m_Easy);
    if (m_HeaderList != nullptr) curl_slist_free_all(m_HeaderList);
}

void iPhoneWWW::Start(const WWWHeaders& headers, const void* postData, int postLength) {
    // All headers are checked before a curl handle exists, so a refusal leaves nothing to detach
    // and the caller gets a request that is already done.
    for (const auto& [name, value] : headers) {
        if (IsSafeRequestHeader(name, value)) continue;
        std::string text = FormatString(
            "Refused request header '%s' for %s: a header name may hold no control "
            "character or ':', a value no CR, LF or NUL",
            PrintableHeaderName(name).c_str(), RedactUrlForLog(m_Url).c_str());
        ErrorString(text);
        Fail(text);
        return;
    }
    m_Easy = curl_easy_init();
    if (m_Easy == nullptr) {
        Fail("The request could not be created.");
        return;
    }
    CURL* e = m_Easy;
    curl_easy_setopt(e, CURLOPT_URL, m_Url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // Narrower than the list above: a server can redirect to http or https but not to a local
    // file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
    // Keeps libcurl from using signals for its timeouts, which does not suit a process with
    // several threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Certificate and host checks stay on (curl's defaults), stated so no later change drops them.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // A copy taken under the lock. libcurl copies string options as well, so the local may go out
    // of scope while the transfer runs.
    const std::string authorities = GetWebRequestCertificateAuthorities();
    if (!authorities.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, authorities.c_str());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(g_ConnectTimeout * 1000.0));
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HeaderCallback);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteCallback);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);
    // curl calls the progress callback only with this set to 0. The idle timeout and the abort of
    // a silent transfer depend on it.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    if (!m_User.empty() || !m_Password.empty()) {
        // Sent only when the server asks, and only once: a second challenge fails the request.
        curl_easy_setopt(e, CURLOPT_USERNAME, m_User.c_str());
        curl_easy_setopt(e, CURLOPT_PASSWORD, m_Password.c_str());
        curl_easy_setopt(e, CURLOPT_HTTPAUTH, long(CURLAUTH_ANY));
    }
    for (const auto& [name, value] : headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        m_HeaderList = curl_slist_append(m_HeaderList, line.c_str());
    }
    if (postData != nullptr && postLength > 0) {
        // The size must come before the body: COPYPOSTFIELDS copies that many bytes, and without a
        // size it would stop at the first NUL. The caller may free postData once Start returns.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postLength));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, static_cast<const char*>(postData));
        // A post goes over a connection of its own, closed with its answer: over a kept one that the server closed
        // under it, libcurl would send it again, and a post is not safe to send twice. Other requests take the
        // connections the engine keeps.
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
        // No "Expect: 100-continue" round trip before the body.
        m_HeaderList = curl_slist_append(m_HeaderList, "Expect:");
    }
    // curl keeps a pointer to the list, so it must live as long as the transfer; the destructor
    // frees it.
    if (m_HeaderList != nullptr) curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_HeaderList);
    WebRequestEngine::Get().Attach(e);
    m_Attached = true;
}

void iPhoneWWW::DetachTransfer() {
    // The flag makes repeated calls harmless: the end of a transfer, Cancel and the destructor all
    // come here, and m_Running must drop once per Attach.
    if (!m_Attached) return;
    m_Attached = false;
    WebRequestEngine::Get().Detach(m_Easy);
}

// Ends a request whose transfer never started. Unlike OnFailure it does not feed the decoder, as
// no data can have arrived.
void iPhoneWWW::Fail(const std::string& text) {
    m_Done = true;
    m_ErrorText = text;
}

size_t iPhoneWWW::HeaderCallback(char* buffer, size_t size, size_t count, void* user) {
    auto* self = static_cast<iPhoneWWW*>(user);
    const size_t bytes = size * count;
    self->m_LastActivity = Now();
    // Any return other than the byte count makes curl abort, so a line the header block refuses
    // ends the request with an error.
    return self->m_HeaderBlock.AddLine(std::string_view(buffer, bytes)) ? bytes : 0;
}

size_t iPhoneWWW::WriteCallback(char* buffer, size_t size, size_t count, void* user) {
    auto* self = static_cast<iPhoneWWW*>(user);
    const size_t bytes = size * count;
    self->m_LastActivity = Now();
    // Body bytes mean that the headers are complete, so the status is judged before anything is
    // stored. An HTTP error therefore keeps no body, and GetData stays null.
    if (!self->m_ResponseReceived) self->OnResponse();
    // An HTTP error or a cancel ends the transfer here.
    if (self->m_Done || self->m_ShouldAbort) return 0;
    // Checked before the buffer grows, which keeps the size within the signed 32-bit range that
    // GetProgress casts to.
    if (self->m_Data.size() + bytes > kMaxDownloadBytes) {
        self->OnFailure("The download is too large.");
        return 0;
    }
    if (!self->m_HasData) {
        // An announced 200 MiB reserves 16 MiB and an announced 5000 bytes reserves 5000; an
        // unknown length starts at 1024. The vector grows past that as data arrives.
        uint64_t reserve = self->m_ExpectedLength != 0 ? self->m_ExpectedLength : 1024;
        self->m_Data.reserve(size_t(std::min(reserve, kMaxReservation)));
        self->m_HasData = true;
    }
    self->m_Data.insert(self->m_Data.end(), buffer, buffer + bytes);
    self->OnDataReceived();
    return bytes;
}

int iPhoneWWW::ProgressCallback(void* user, curl_off_t, curl_off_t, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* self = static_cast<iPhoneWWW*>(user);
    if (ulTotal > 0) self->m_UploadProgress = double(float(ulNow) / float(ulTotal));
    const double now = Now();
    if (ulNow != self->m_LastUploaded) {
        self->m_LastUploaded = ulNow;
        self->m_LastActivity = now;
    }
    // The pause counts from the later of the last activity and the last resume. With activity at
    // 100 s, a resume at 170 s and now 175 s, 5 s have passed and not 75, so a 60 s limit holds.
    const double since = std::max(self->m_LastActivity, WebRequestEngine::Get().GetResumeTime());
    if (now - since > self->m_IdleTimeout) {
        // Returning 1 makes curl report an abort by callback; the flag lets OnTransferEnded turn
        // that into a timeout.
        self->m_TimedOut = true;
        return 1;
    }
    return self->m_ShouldAbort ? 1 : 0;
}

void iPhoneWWW::OnResponse() {
    m_ResponseReceived = true;
    char* scheme = nullptr;
    curl_easy_getinfo(m_Easy, CURLINFO_SCHEME, &scheme);
    const bool http = scheme != nullptr && (strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0);
    if (!http) return;  // a file keeps status 200, no header text and no announced length
    long status = 200;
    curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    curl_easy_getinfo(m_Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    m_ExpectedLength = length > 0 ? uint64_t(length) : 0;
    m_ResponseHeaderText = m_HeaderBlock.Text();
    if (status < 200 || status > 299) OnHTTPError(status);
}

void iPhoneWWW::OnHTTPError(long status) {
    m_Done = true;
    m_ErrorText = FormatString("%ld: %s", status, StatusText(status));
}

void iPhoneWWW::OnDataReceived() {
    // The remaining time uses the average rate since the start: 1,000,000 of 4,000,000 bytes after
    // 2 s is 500,000 bytes a second, so 6 s are left. The floor of 0.1 s keeps the first bytes
    // from giving an absurd rate.
    double elapsed = std::max(0.1, Now() - m_StartTime);
    double received = double(m_Data.size());
    double rate = received / elapsed;
    double remaining = m_ExpectedLength > received ? double(m_ExpectedLength) - received : 0.0;
    m_TimeRemaining = (m_ExpectedLength == 0 || rate <= 0.0) ? 0.0 : remaining / rate;
    FeedWebStream(false);
}

void iPhoneWWW::OnFailure(const std::string& text) {
    m_Done = true;
    m_ErrorText = text;
    // The decoder must hear that no more bytes will come, after a failure too, or a wait on it
    // would not end.
    FeedWebStream(true);
}

void iPhoneWWW::OnFinished() {
    m_Done = true;
    FeedWebStream(true);
}

void iPhoneWWW::OnTransferEnded(CURLcode code) {
    DetachTransfer();
    if (m_Done || m_ShouldAbort) return;  // an HTTP error, a refused size or a cancel already decided
    if (m_TimedOut) code = CURLE_OPERATION_TIMEDOUT;
    if (code == CURLE_OK) {
        // An empty body never reaches WriteCallback, so the status is examined here. This may turn
        // a completed transfer into an HTTP error, hence the second look at m_Done.
        if (!m_ResponseReceived) OnResponse();
        if (!m_Done) OnFinished();
        return;
    }
    OnFailure(DescribeFailure(code));
}

void iPhoneWWW::Cancel() {
    if (m_Done) return;
    m_ShouldAbort = true;
    // Outside curl's callbacks (main thread, not pumping) the transfer can stop at once.
    DetachTransfer();
}

bool iPhoneWWW::IsRequestDone() {
    if (!m_Done) WebRequestEngine::Get().Pump();
    return m_Done;
}

// Pumps first, so polling alone moves the transfer along. With 512 of 2048 bytes it gives 0.25;
// without an announced length it stays at 0 and jumps to 1 at the end.
float iPhoneWWW::GetProgress() {
    if (!m_Done) WebRequestEngine::Get().Pump();
    if (m_Done) return 1.0f;
    if (m_ExpectedLength == 0) return 0.0f;
    return float(int32_t(m_Data.size())) / float(m_ExpectedLength);
}

float iPhoneWWW::GetUploadProgress() {
    if (!m_Done) WebRequestEngine::Get().Pump();
    // An answer counts as a finished upload, which also covers requests that send no body.
    return m_ResponseReceived ? 1.0f : float(m_UploadProgress);
}

// Both Create and InstallWebRequestSeams come here. The hook is set once, so a later call does not
// overwrite a hook that was replaced in between.
void InstallWebRequestPump() {
    static std::once_flag s_once;
    std::call_once(s_once, [] { GetPlayerSeams().updateWebRequests = &UpdateWebRequests; });
}

}  // namespace

// ------------------------------------------------------------------------------------------------

WWW::WWW(bool useCache, int cacheVersion, uint32_t crc)
    : m_UseCache(useCache), m_CacheVersion(cacheVersion), m_Crc(crc) {}

WWW::~WWW() {
    if (m_WebStream != nullptr) m_WebStream->Release();
    m_WebStream = nullptr;
}

WWW* WWW::Create(const char* url, const void* postData, int postLength, const WWWHeaders& headers, bool useCache,
                 int cacheVersion, uint32_t crc) {
    InstallWebRequestPump();
    std::string text = url != nullptr ? url : "";
    WWWHeaders sent = headers;
    // The four letters match https as well; file URLs get no version header. The entry goes into a
    // copy and replaces a caller's value under the same key.
    if (text.size() >= 4 && text.compare(0, 4, "http") == 0) sent["X-Morva-Version"] = MORVA_ENGINE_VERSION;
    auto* request = new iPhoneWWW(text, useCache, cacheVersion, crc);
    request->Start(sent, postData, postLength);
    return request;
}

void WWW::Release() {
    // The release half publishes this thread's writes and the acquire half lets the last holder
    // see them all before it deletes.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

bool WWW::IsDone() {
    // Asked first in every case: the query moves the transfer (and the decoder's input) along.
    const bool requestDone = IsRequestDone();
    if (m_WebStream == nullptr) return requestDone;
    // Counted here too, so a wait that runs outside the frame loop (BlockUntilDone) ends.
    m_WebStream->UpdateLoadedLevels();
    return m_WebStream->IsDone();
}

void WWW::BlockUntilDone() {
    // IsDone pumps on each turn. While transfers run, the wait ends early on socket activity; with
    // none left the decoder may still be working, so a short sleep is enough. Pump does nothing
    // off the main thread, so a running download needs this call on it.
    while (!IsDone()) {
        if (WebRequestEngine::Get().GetRunning() != 0)
            WebRequestEngine::Get().Wait(20);
        else
            Thread::Sleep(0.005);
    }
}

bool WWW::IsDataAccessible() {
    // Tests for an error and not for completion: a request still under way passes.
    if (const char* error = GetError()) {
        ErrorString(FormatString(
            "You are trying to load data from a www stream which had the following error when downloading.\n%s",
            error));
        return false;
    }
    return true;
}

void WWW::SetThreadPriority(int priority) {
    // Kept as well as passed on, because the decoder may not exist yet; FeedWebStream applies the
    // stored value when it makes one.
    m_ThreadPriority = priority;
    if (m_WebStream != nullptr) m_WebStream->SetWorkerPriority(priority);
}

bool WWW::UsesCache() const {
    // Once there is a decoder, its cache key decides; before that the answer is just what the
    // caller asked for.
    if (m_WebStream != nullptr) return !m_WebStream->GetCacheKey().empty();
    return m_UseCache;
}

// Blocks until the decoder ends. Returns 1 when it failed, and 0 on success or when the download
// is plain data.
int WWW::FinishWebStream() {
    if (m_WebStream == nullptr) return 0;
    m_WebStream->WaitForCompletion();
    return m_WebStream->HasFailed() ? 1 : 0;
}

void WWW::FeedWebStream(bool downloadComplete) {
    // The first bytes decide, once, whether this is a web stream. An incomplete header is parsed
    // again from the start when more arrives; an invalid one, or one still incomplete at the end,
    // leaves the download as plain data.
    if (!m_StreamKindDecided) {
        LockPartialData();
        const uint8_t* data = GetPartialData();
        size_t size = GetPartialSize();
        int result = kWebStreamHeaderIncomplete;
        if (data != nullptr && size != 0) {
            WebStreamHeader header;
            result = ParseWebStreamHeader(header, data, data + size);
        }
        UnlockPartialData();
        if (result == kWebStreamHeaderParsed) {
            std::string url = GetUrl();
            m_WebStream = new WebStream(m_UseCache ? url.c_str() : nullptr, m_UseCache ? m_CacheVersion : 0, m_Crc);
            m_WebStream->Retain();
            m_WebStream->SetWorkerPriority(m_ThreadPriority);
            m_StreamKindDecided = true;
        } else if (result == kWebStreamHeaderInvalid || downloadComplete) {
            m_StreamKindDecided = true;
        }
    }
    if (m_WebStream != nullptr) {
        size_t size = GetPartialSize();
        // Only bytes past m_BytesFed are passed on: with 300 fed and 1000 present, 700 go. At the
        // end of the download the call is made even with nothing new, to deliver the completion
        // flag.
        if (size > m_BytesFed || downloadComplete) {
            m_WebStream->FeedData(GetPartialData() + m_BytesFed, size - m_BytesFed, downloadComplete);
            m_BytesFed = size;
        }
    }
}

namespace {
struct CoroutineWait {
    WWW* request;
    void (*continuation)(Morva::Object*, void*);
    void* coroutine;
    void (*cleanup)(void*);
};

// Compares the record's address, so cancelling one wait leaves other coroutines waiting on the
// same behaviour alone.
int MatchCoroutineWait(void* userData, void* wait) { return userData == wait; }

void CheckCoroutineWait(Morva::Object* behaviour, void* userData) {
    auto* wait = static_cast<CoroutineWait*>(userData);
    // A null request counts as done, so its coroutine continues at the first check. Otherwise
    // IsDone also pumps the transfer.
    if (wait->request != nullptr && !wait->request->IsDone()) return;
    // Read first: the continuation may destroy the behaviour.
    const int32_t behaviourID = behaviour->GetInstanceID();
    wait->continuation(behaviour, wait->coroutine);
    if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
        calls->CancelCallDelayed(behaviourID, &CheckCoroutineWait, &MatchCoroutineWait, wait);
}

// The cleanup handed to CallDelayed: it gives back the reference taken in
// ContinueCoroutineWhenWWWDone, cleans up the coroutine and frees the record. CheckCoroutineWait
// must not free any of them itself.
void EndCoroutineWait(void* userData) {
    auto* wait = static_cast<CoroutineWait*>(userData);
    if (wait->request != nullptr) wait->request->Release();
    wait->cleanup(wait->coroutine);
    delete wait;
}
}  // namespace

void ContinueCoroutineWhenWWWDone(WWW* request, void (*continuation)(Morva::Object*, void*), Morva::Object* behaviour,
                                  void* coroutine, void (*cleanup)(void*)) {
    // The wait holds its own reference, so the request outlives a caller that lets go of it before
    // it is done.
    if (request != nullptr) request->Retain();
    auto* wait = new CoroutineWait{request, continuation, coroutine, cleanup};
    // A negative rate keeps the check due on every pass; the next-frame bit makes it once a pass.
    CallDelayed(&CheckCoroutineWait, behaviour != nullptr ? behaviour->GetInstanceID() : 0, wait, &EndCoroutineWait,
                kRunDynamicFrameRate | kWaitForNextFrame, 0.0f, -1.0f);
}

void UpdateWebRequests() { WebRequestEngine::Get().Pump(); }

void WaitForWebRequests(double seconds) {
    // Tests the flag before calling Get, which would otherwise create the engine merely to wait on
    // nothing.
    if (!g_WebRequestEngineMade || seconds <= 0) return;
    WebRequestEngine& engine = WebRequestEngine::Get();
    // Fractions of a millisecond are cut off, so 0.0004 s would become 0 and return at once; the
    // minimum of 1 ms keeps it a wait. Data is moved by the next Pump.
    if (engine.GetRunning() > 0) engine.Wait(std::max(1, int(seconds * 1000.0)));
}

void InstallWebRequestSeams() { InstallWebRequestPump(); }

void SetWebRequestTimeouts(double connectSeconds, double idleSeconds) {
    g_ConnectTimeout = connectSeconds;
    g_IdleTimeout = idleSeconds;
}

void SetWebRequestCertificateAuthorities(const std::string& pemFile) {
    std::lock_guard<std::mutex> lock(g_CertificateAuthoritiesLock);
    g_CertificateAuthorities = pemFile;
}

std::string GetWebRequestCertificateAuthorities() {
    std::lock_guard<std::mutex> lock(g_CertificateAuthoritiesLock);
    return g_CertificateAuthorities;
}

size_t GetRunningWebRequestCount() { return WebRequestEngine::Get().GetRunning(); }

std::string RedactUrlForLog(const std::string& url) {
    std::string out = url.substr(0, url.find_first_of("?#"));
    size_t scheme = out.find("://");
    size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    size_t pathStart = out.find('/', authority);
    size_t at = out.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
    if (scheme != std::string::npos && at != std::string::npos && at >= authority)
        out.erase(authority, at + 1 - authority);
    return out;
}

bool IsSafeRequestHeader(const std::string& name, const std::string& value) {
    // A line break in a name or value would end the header line and start another one in the
    // request. An empty value is allowed; Start has a form for it.
    if (name.empty()) return false;
    // Unsigned, so bytes above 0x7f do not turn negative and count as control characters. A space
    // is refused in a name too.
    for (unsigned char c : name)
        if (c <= 0x20 || c == 0x7f || c == ':') return false;
    for (unsigned char c : value)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}
