#include "platform/managed/net/HttpTransfer.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <strings.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <mutex>
#include <type_traits>

#include "platform/managed/net/WebSettings.h"

namespace managed::net {
namespace {
// Body bytes received ahead of the reader before the transfer pauses.
constexpr size_t kReceiveWindow = 4u << 20;
// The longest single wait for socket activity, so an abort or a deadline is seen promptly.
constexpr int kPollSliceMs = 100;

// The threads in a transfer's driving loop, waiting for its answer.
struct AwaitedTransfers {
    std::mutex lock;
    std::condition_variable none;
    int count = 0;
};
AwaitedTransfers& Awaited() {
    static AwaitedTransfers* awaited = new AwaitedTransfers();  // transfer threads may outlast exit
    return *awaited;
}
struct AwaitingScope {
    AwaitingScope() {
        std::lock_guard<std::mutex> guard(Awaited().lock);
        ++Awaited().count;
    }
    ~AwaitingScope() {
        AwaitedTransfers& awaited = Awaited();
        std::lock_guard<std::mutex> guard(awaited.lock);
        if (--awaited.count == 0) awaited.none.notify_all();
    }
    AwaitingScope(const AwaitingScope&) = delete;
    AwaitingScope& operator=(const AwaitingScope&) = delete;
};

std::once_flag s_curlGlobalInit;
std::mutex s_webSettingsLock;
std::string (*s_authoritiesSource)() = nullptr;
size_t s_inMemoryBodyLimit = size_t(256) << 20;

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }
CURL* Easy(void* p) { return static_cast<CURL*>(p); }

std::string_view TrimSpace(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The trust store connections share: the system's authorities (libcurl's default bundle, parsed once per
// process, and its folder, looked up by name as needed) with the application's own joined. Parsing the
// bundle again for every connection was most of a request's CPU. The store is rebuilt from the parsed
// system certificates when the application's authorities change; a connection holds its own reference.
struct SharedTrust {
    std::mutex lock;
    bool systemRead = false;
    std::vector<X509*> system;
    std::string systemFolder;
    std::string authorities;  // the application's authorities' text the store was built with
    X509_STORE* store = nullptr;
    uint64_t generation = 0;  // counts the stores built: connections are kept under the one they verified with
};
SharedTrust& Trust() {
    static SharedTrust* trust = new SharedTrust();  // lives for the process; transfer threads may outlast exit
    return *trust;
}

std::vector<X509*> ReadCertificates(BIO* in) {
    std::vector<X509*> certs;
    if (in == nullptr) return certs;
    while (X509* cert = PEM_read_bio_X509(in, nullptr, nullptr, nullptr)) certs.push_back(cert);
    ERR_clear_error();
    BIO_free(in);
    return certs;
}

void ReadSystemAuthorities(SharedTrust& trust) {
    trust.systemRead = true;
    CURL* e = curl_easy_init();
    if (e == nullptr) return;
    char* file = nullptr;
    char* folder = nullptr;
    curl_easy_getinfo(e, CURLINFO_CAINFO, &file);
    curl_easy_getinfo(e, CURLINFO_CAPATH, &folder);
    if (file != nullptr && *file != '\0') trust.system = ReadCertificates(BIO_new_file(file, "r"));
    if (folder != nullptr) trust.systemFolder = folder;
    curl_easy_cleanup(e);
}

// A new reference to the store for the application's authorities (a file of PEM certificates, or
// none) and the store's generation; null when it cannot be made.
X509_STORE* SharedTrustStore(const std::string& authoritiesFile, uint64_t& generation) {
    std::string text;
    if (!authoritiesFile.empty()) {
        std::ifstream in(authoritiesFile, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    SharedTrust& trust = Trust();
    std::lock_guard<std::mutex> guard(trust.lock);
    if (!trust.systemRead) ReadSystemAuthorities(trust);
    if (trust.store == nullptr || trust.authorities != text) {
        X509_STORE* store = X509_STORE_new();
        if (store == nullptr) return nullptr;
        for (X509* cert : trust.system) X509_STORE_add_cert(store, cert);
        if (!trust.systemFolder.empty()) X509_STORE_load_path(store, trust.systemFolder.c_str());
        for (X509* cert : ReadCertificates(BIO_new_mem_buf(text.data(), int(text.size())))) {
            X509_STORE_add_cert(store, cert);
            X509_free(cert);
        }
        ERR_clear_error();
        // The checks libcurl sets on the stores it fills: the trusted certificate first, and an
        // authority in the store trusted as an anchor.
        X509_STORE_set_flags(store, X509_V_FLAG_TRUSTED_FIRST | X509_V_FLAG_PARTIAL_CHAIN);
        X509_STORE_free(trust.store);
        trust.store = store;
        trust.authorities = std::move(text);
        ++trust.generation;
    }
    generation = trust.generation;
    return X509_STORE_up_ref(trust.store) == 1 ? trust.store : nullptr;
}

// The handles of transfers that ran to their end, kept for the next transfer to the same origin: the
// multi handle's connection cache holds the open connection, the easy handle its TLS sessions. Only a
// transfer under the same trust store takes them back, so a connection or a session is never reused
// with authorities other than those that verified it; handles kept under an older store are closed
// when one is next taken. libcurl itself checks on reuse that the host, port and TLS settings match
// and that the connection is still alive.
struct KeptHandles {
    std::string origin;
    uint64_t trustGeneration = 0;
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
};
// A few clients at once (the game's API, a batch download, a page) each keep their latest.
constexpr size_t kMaxKeptHandles = 6;
struct HandleKeeper {
    std::mutex lock;
    std::deque<KeptHandles> idle;  // the oldest first
};
HandleKeeper& Keeper() {
    static HandleKeeper* keeper = new HandleKeeper();  // lives for the process, as the trust store does
    return *keeper;
}

void Discard(KeptHandles& handles) {
    curl_easy_cleanup(handles.easy);
    curl_multi_cleanup(handles.multi);  // closes the connections it kept
}

bool TakeKeptHandles(const std::string& origin, uint64_t generation, CURLM*& multi, CURL*& easy) {
    HandleKeeper& keeper = Keeper();
    std::vector<KeptHandles> stale;
    bool found = false;
    {
        std::lock_guard<std::mutex> guard(keeper.lock);
        for (auto it = keeper.idle.rbegin(); it != keeper.idle.rend(); ++it) {
            if (it->origin != origin || it->trustGeneration != generation) continue;
            multi = it->multi;
            easy = it->easy;
            keeper.idle.erase(std::next(it).base());
            found = true;
            break;
        }
        for (auto it = keeper.idle.begin(); it != keeper.idle.end();) {
            if (it->trustGeneration == generation) {
                ++it;
                continue;
            }
            stale.push_back(*it);
            it = keeper.idle.erase(it);
        }
    }
    for (KeptHandles& handles : stale) Discard(handles);
    return found;
}

void KeepHandles(KeptHandles handles) {
    HandleKeeper& keeper = Keeper();
    std::vector<KeptHandles> dropped;
    {
        std::lock_guard<std::mutex> guard(keeper.lock);
        keeper.idle.push_back(std::move(handles));
        while (keeper.idle.size() > kMaxKeptHandles) {
            dropped.push_back(std::move(keeper.idle.front()));
            keeper.idle.pop_front();
        }
    }
    for (KeptHandles& old : dropped) Discard(old);
}

// "scheme://host:port" of a URL, the port made explicit; empty when the URL cannot be parsed.
std::string OriginOf(const std::string& url) {
    CURLU* parsed = curl_url();
    if (parsed == nullptr) return {};
    std::string origin;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* host = nullptr;
        char* port = nullptr;
        if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
            origin = std::string(scheme) + "://" + host + ":" + port;
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(parsed);
    return origin;
}

// Methods whose request may be sent twice (RFC 9110's idempotent ones): only they go over a kept
// connection, where a request the server did not answer is sent again.
bool MaySendTwice(const std::string& method) {
    return method == "GET" || method == "HEAD" || method == "OPTIONS" || method == "TRACE" || method == "PUT" ||
           method == "DELETE";
}

bool IsFollowedRedirect(int32_t status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}
}  // namespace

void SetCertificateAuthoritiesSource(std::string (*source)()) {
    std::lock_guard<std::mutex> lock(s_webSettingsLock);
    s_authoritiesSource = source;
}

std::string CurrentCertificateAuthorities() {
    std::string (*source)() = nullptr;
    {
        std::lock_guard<std::mutex> lock(s_webSettingsLock);
        source = s_authoritiesSource;
    }
    return source != nullptr ? source() : std::string();
}

void SetInMemoryBodyLimit(size_t bytes) {
    std::lock_guard<std::mutex> lock(s_webSettingsLock);
    s_inMemoryBodyLimit = bytes;
}

size_t InMemoryBodyLimit() {
    std::lock_guard<std::mutex> lock(s_webSettingsLock);
    return s_inMemoryBodyLimit;
}

const char* StandardReasonPhrase(int32_t status) {
    switch (status) {
        case 100:
            return "Continue";
        case 101:
            return "Switching Protocols";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 202:
            return "Accepted";
        case 203:
            return "Non-Authoritative Information";
        case 204:
            return "No Content";
        case 205:
            return "Reset Content";
        case 206:
            return "Partial Content";
        case 300:
            return "Multiple Choices";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 305:
            return "Use Proxy";
        case 307:
            return "Temporary Redirect";
        case 308:
            return "Permanent Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 406:
            return "Not Acceptable";
        case 407:
            return "Proxy Authentication Required";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "Length Required";
        case 412:
            return "Precondition Failed";
        case 413:
            return "Request Entity Too Large";
        case 414:
            return "Request-URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 416:
            return "Requested Range Not Satisfiable";
        case 417:
            return "Expectation Failed";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        case 505:
            return "HTTP Version Not Supported";
        default:
            return "";
    }
}

HttpTransfer::HttpTransfer(HttpTransferOptions options) : options_(std::move(options)) {
    std::call_once(s_curlGlobalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    authorities_ = CurrentCertificateAuthorities();
}

HttpTransfer::~HttpTransfer() { Release(); }

void HttpTransfer::Abort() {
    aborted_.store(true, std::memory_order_release);
    // Thread-safe by contract: interrupts a wait of the driving thread.
    std::lock_guard<std::mutex> lock(handleLock_);
    if (multi_ != nullptr) curl_multi_wakeup(Multi(multi_));
}

void HttpTransfer::Release() {
    std::lock_guard<std::mutex> lock(handleLock_);
    if (multi_ != nullptr && easy_ != nullptr) curl_multi_remove_handle(Multi(multi_), Easy(easy_));
    // Only a transfer that ran to its end leaves its connection fit for the next request; one released
    // in the middle of its body had its connection closed by the removal.
    const bool keep = completed_ && !aborted_.load(std::memory_order_acquire) && !origin_.empty() &&
                      multi_ != nullptr && easy_ != nullptr;
    if (keep) {
        curl_easy_reset(Easy(easy_));  // keeps the TLS sessions; the options pointed into this transfer
        KeepHandles(KeptHandles{origin_, trustGeneration_, Multi(multi_), Easy(easy_)});
    } else {
        if (easy_ != nullptr) curl_easy_cleanup(Easy(easy_));
        if (multi_ != nullptr) curl_multi_cleanup(Multi(multi_));
    }
    if (headerList_ != nullptr) curl_slist_free_all(static_cast<curl_slist*>(headerList_));
    easy_ = multi_ = headerList_ = nullptr;
    completed_ = false;
    if (trustStore_ != nullptr) X509_STORE_free(static_cast<X509_STORE*>(trustStore_));
    trustStore_ = nullptr;
    received_.clear();
    received_.shrink_to_fit();
    readOffset_ = 0;
    done_ = true;
}

void HttpTransfer::Fail(TransferFailure failure, std::string text) {
    if (failure_ != TransferFailure::None) return;
    failure_ = failure;
    failureText_ = std::move(text);
    done_ = true;
}

void HttpTransfer::FailFromCode(int code) {
    switch (static_cast<CURLcode>(code)) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return Fail(TransferFailure::NameResolution, "Error: NameResolutionFailure");
        case CURLE_COULDNT_CONNECT:
            return Fail(TransferFailure::Connect, "Error: ConnectFailure (Connection refused)");
        case CURLE_OPERATION_TIMEDOUT:
            return Fail(TransferFailure::Timeout, "The request timed out");
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            return Fail(
                TransferFailure::Trust,
                "Error: TrustFailure (The remote certificate is invalid according to the validation procedure.)");
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
            return Fail(TransferFailure::SecureChannel, "Error: SecureChannelFailure");
        case CURLE_GOT_NOTHING:
            return Fail(TransferFailure::ConnectionClosed, "The connection was closed unexpectedly.");
        case CURLE_SEND_ERROR:
            return Fail(TransferFailure::Send, "Error: SendFailure");
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
            return Fail(TransferFailure::Receive, "Error: ReceiveFailure");
        case CURLE_TOO_MANY_REDIRECTS:
            return Fail(TransferFailure::TooManyRedirects, "Too many automatic redirections were attempted.");
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return Fail(TransferFailure::Unsupported, "The URI prefix is not recognized.");
        default:
            return Fail(TransferFailure::Other,
                        errorBuffer_[0] != '\0' ? errorBuffer_ : curl_easy_strerror(static_cast<CURLcode>(code)));
    }
}

size_t HttpTransfer::OnHeader(char* buffer, size_t size, size_t count, void* user) {
    auto* self = static_cast<HttpTransfer*>(user);
    self->lastActivity_ = std::chrono::steady_clock::now();
    self->HeaderLine(std::string_view(buffer, size * count));
    // A head past its cap stops the transfer.
    return self->failure_ == TransferFailure::None ? size * count : 0;
}

ResponseHeadParser::Line ResponseHeadParser::AddLine(std::string_view line) {
    bytes_ += line.size();
    if (bytes_ > kMaxHeadBytes) return Line::TooLarge;
    std::string_view text = TrimSpace(line);
    if (text.size() >= 5 && text.compare(0, 5, "HTTP/") == 0) {
        // A status line starts a response: an interim one or a redirect's came before.
        fields.clear();
        hasLocation = false;
        contentLength = -1;
        bytes_ = line.size();
        size_t space = text.find(' ');
        protocolVersion = std::string(text.substr(5, space == std::string_view::npos ? text.npos : space - 5));
        if (protocolVersion == "2") protocolVersion = "2.0";
        status = 0;
        reason.clear();
        if (space != std::string_view::npos) {
            std::string_view rest = text.substr(space + 1);
            size_t end = rest.find(' ');
            std::string_view code = rest.substr(0, end);
            if (!code.empty() && code.size() <= 3 && code.find_first_not_of("0123456789") == std::string_view::npos)
                for (char c : code) status = status * 10 + (c - '0');
            if (end != std::string_view::npos) reason = std::string(TrimSpace(rest.substr(end + 1)));
        }
        if (reason.empty()) reason = StandardReasonPhrase(status);
        return Line::Field;
    }
    if (text.empty()) return Line::EndOfHead;
    if ((line.front() == ' ' || line.front() == '\t') && !fields.empty()) {
        fields.back().second += ' ';
        fields.back().second += text;
        return Line::Field;
    }
    size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon == 0) return Line::Field;
    if (fields.size() >= kMaxFields) return Line::TooLarge;
    std::string name(TrimSpace(text.substr(0, colon)));
    std::string value(TrimSpace(text.substr(colon + 1)));
    if (strcasecmp(name.c_str(), "Location") == 0) hasLocation = true;
    if (strcasecmp(name.c_str(), "Content-Length") == 0) {
        const bool valid =
            !value.empty() && value.size() <= 18 && value.find_first_not_of("0123456789") == std::string::npos;
        contentLength = -1;
        if (valid) {
            contentLength = 0;
            for (char c : value) contentLength = contentLength * 10 + (c - '0');
        }
    }
    fields.emplace_back(std::move(name), std::move(value));
    return Line::Field;
}

void HttpTransfer::HeaderLine(std::string_view line) {
    switch (head_.AddLine(line)) {
        case ResponseHeadParser::Line::TooLarge:
            Fail(TransferFailure::Receive, "The response head is too large.");
            return;
        case ResponseHeadParser::Line::Field:
            return;
        case ResponseHeadParser::Line::EndOfHead:
            break;
    }
    // An interim response, or a redirect the transfer follows, is not the answer.
    const int32_t status = head_.status;
    if (status >= 100 && status < 200) return;
    if (options_.followRedirects && IsFollowedRedirect(status) && head_.hasLocation &&
        redirects_ < options_.maxRedirects) {
        ++redirects_;
        return;
    }
    headComplete_ = true;
}

size_t HttpTransfer::OnBody(char* buffer, size_t size, size_t count, void* user) {
    auto* self = static_cast<HttpTransfer*>(user);
    const size_t bytes = size * count;
    self->lastActivity_ = std::chrono::steady_clock::now();
    self->headComplete_ = true;
    if (self->aborted_.load(std::memory_order_acquire)) return 0;
    size_t taken = 0;
    if (self->direct_ != nullptr && self->received_.size() == self->readOffset_) {
        taken = std::min(bytes, self->directRoom_ - self->directFilled_);
        std::memcpy(self->direct_ + self->directFilled_, buffer, taken);
        self->directFilled_ += taken;
        if (taken == bytes) return bytes;
    } else if (self->received_.size() - self->readOffset_ >= kReceiveWindow) {
        self->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    self->received_.insert(self->received_.end(), buffer + taken, buffer + bytes);
    return bytes;
}

size_t HttpTransfer::OnUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* self = static_cast<HttpTransfer*>(user);
    if (self->aborted_.load(std::memory_order_acquire)) return CURL_READFUNC_ABORT;
    const size_t room = size * count;
    const size_t left = self->options_.body.size() - self->uploadOffset_;
    const size_t n = std::min(room, left);
    if (n != 0) std::memcpy(buffer, self->options_.body.data() + self->uploadOffset_, n);
    self->uploadOffset_ += n;
    self->uploaded_ = int64_t(self->uploadOffset_);
    self->lastActivity_ = std::chrono::steady_clock::now();
    return n;
}

int HttpTransfer::OnSslContext(void*, void* sslContext, void* user) {
    auto* self = static_cast<HttpTransfer*>(user);
    // The system's authorities and the application's, from the store connections share (libcurl is
    // told to load none of its own): the store the transfer took at its start, under whose generation
    // the connection is kept.
    auto* store = static_cast<X509_STORE*>(self->trustStore_);
    if (store == nullptr) return CURLE_OUT_OF_MEMORY;
    SSL_CTX_set1_cert_store(static_cast<SSL_CTX*>(sslContext), store);
    return CURLE_OK;
}

static_assert(std::is_same_v<curl_off_t, int64_t>, "the seek callback is declared with int64_t");

int HttpTransfer::OnSeek(void* user, int64_t offset, int origin) {
    auto* self = static_cast<HttpTransfer*>(user);
    // libcurl rewinds the body to send the request again over a new connection.
    if (origin != SEEK_SET || offset < 0 || uint64_t(offset) > self->options_.body.size()) return CURL_SEEKFUNC_FAIL;
    self->uploadOffset_ = size_t(offset);
    self->uploaded_ = offset;
    return CURL_SEEKFUNC_OK;
}

bool HttpTransfer::ReceiveHead() {
    if (started_) return headComplete_ && failure_ == TransferFailure::None;
    started_ = true;
    if (aborted_.load(std::memory_order_acquire)) {
        Fail(TransferFailure::Aborted, "The request was canceled.");
        return false;
    }
    trustStore_ = SharedTrustStore(authorities_, trustGeneration_);
    origin_ = OriginOf(options_.url);
    {
        CURLM* multi = nullptr;
        CURL* easy = nullptr;
        if (origin_.empty() || !TakeKeptHandles(origin_, trustGeneration_, multi, easy)) {
            multi = curl_multi_init();
            easy = curl_easy_init();
        }
        std::lock_guard<std::mutex> lock(handleLock_);
        multi_ = multi;
        easy_ = easy;
    }
    if (multi_ == nullptr || easy_ == nullptr) {
        Fail(TransferFailure::Other, "The request could not be created.");
        return false;
    }
    CURL* e = Easy(easy_);
    curl_easy_setopt(e, CURLOPT_URL, options_.url.c_str());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, options_.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, long(options_.maxRedirects));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Peer and host-name checks stay on; no option of this client turns them off.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &HttpTransfer::OnSslContext);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, this);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::max(1, options_.timeoutMs)));
    // A request not safe to send twice goes over a connection of its own, closed with its answer, as every request
    // did before connections were kept.
    if (!MaySendTwice(options_.method)) {
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    // Larger receive steps: fewer trips through the driving loop for a big body.
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 128L << 10);
    curl_slist* list = nullptr;
    for (const auto& [name, value] : options_.headers) {
        // "Name;" is how curl sends a header with an empty value.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        list = curl_slist_append(list, line.c_str());
    }
    const std::string& method = options_.method;
    if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (options_.hasBody) {
        curl_easy_setopt(e, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(options_.body.size()));
        curl_easy_setopt(e, CURLOPT_READFUNCTION, &HttpTransfer::OnUpload);
        curl_easy_setopt(e, CURLOPT_READDATA, this);
        curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, &HttpTransfer::OnSeek);
        curl_easy_setopt(e, CURLOPT_SEEKDATA, this);
        list = curl_slist_append(list, "Expect:");
        // A body goes with the content type the request names, or none (not curl's form default).
        bool typed = false;
        for (const auto& header : options_.headers)
            typed = typed || strcasecmp(header.first.c_str(), "Content-Type") == 0;
        if (!typed) list = curl_slist_append(list, "Content-Type:");
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method != "GET") {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }
    headerList_ = list;
    if (list != nullptr) curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
    curl_multi_add_handle(Multi(multi_), e);
    lastActivity_ = std::chrono::steady_clock::now();
    const auto deadline = lastActivity_ + std::chrono::milliseconds(std::max(0, options_.timeoutMs));
    Drive([this] { return headComplete_; }, deadline);
    long connects = 0;
    if (curl_easy_getinfo(e, CURLINFO_NUM_CONNECTS, &connects) == CURLE_OK) connectionsOpened_ = connects;
    if (failure_ != TransferFailure::None) return false;
    if (!headComplete_) {
        Fail(TransferFailure::Other, "The server returned no response.");
        return false;
    }
    return true;
}

void WaitWhileTransfersAwaited(double seconds) {
    if (seconds <= 0) return;
    AwaitedTransfers& awaited = Awaited();
    std::unique_lock<std::mutex> guard(awaited.lock);
    awaited.none.wait_for(guard, std::chrono::duration<double>(seconds), [&] { return awaited.count == 0; });
}

template <class Ready>
bool HttpTransfer::Drive(Ready ready, std::chrono::steady_clock::time_point deadline) {
    CURLM* multi = Multi(multi_);
    const AwaitingScope awaiting;
    while (true) {
        if (aborted_.load(std::memory_order_acquire)) {
            Fail(TransferFailure::Aborted, "The request was canceled.");
            return false;
        }
        if (ready()) return true;
        if (done_) return false;
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURLcode code = message->data.result;
            if (aborted_.load(std::memory_order_acquire)) {
                Fail(TransferFailure::Aborted, "The request was canceled.");
                return false;
            }
            if (code != CURLE_OK) {
                FailFromCode(code);
                return false;
            }
            done_ = true;
            completed_ = true;
        }
        if (ready()) return true;
        if (done_) return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            Fail(TransferFailure::Timeout, "The request timed out");
            return false;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        curl_multi_poll(multi, nullptr, 0, int(std::min<int64_t>(left + 1, kPollSliceMs)), nullptr);
    }
}

int64_t HttpTransfer::ReadBody(uint8_t* destination, size_t size, int32_t readTimeoutMs) {
    if (!started_ && !ReceiveHead()) return -1;
    if (failure_ != TransferFailure::None && readOffset_ == received_.size()) return -1;
    if (easy_ == nullptr) return 0;  // released
    if (size == 0) return 0;
    // With nothing held back, the read's own buffer takes what arrives.
    if (received_.size() == readOffset_ && !done_ && !paused_) {
        direct_ = destination;
        directRoom_ = size;
        directFilled_ = 0;
        const auto deadline = readTimeoutMs < 0
                                  ? std::chrono::steady_clock::time_point::max() - std::chrono::hours(1)
                                  : std::chrono::steady_clock::now() + std::chrono::milliseconds(readTimeoutMs);
        Drive([this] { return directFilled_ > 0; }, deadline);
        direct_ = nullptr;
        const size_t filled = directFilled_;
        directFilled_ = 0;
        if (filled > 0) return int64_t(filled);
        if (failure_ != TransferFailure::None) return -1;
        if (received_.size() == readOffset_) return 0;  // the end of the body
    }
    auto available = [this] { return received_.size() > readOffset_; };
    while (!available() && !done_) {
        if (paused_) {
            paused_ = false;
            curl_easy_pause(Easy(easy_), CURLPAUSE_CONT);
            continue;
        }
        // The read time-out is a stall limit: each read waits that long for its next byte.
        const auto start = std::chrono::steady_clock::now();
        const auto deadline = readTimeoutMs < 0 ? std::chrono::steady_clock::time_point::max() - std::chrono::hours(1)
                                                : start + std::chrono::milliseconds(readTimeoutMs);
        if (!Drive(available, deadline) && !available()) {
            if (failure_ != TransferFailure::None) return -1;
            break;  // the end of the body
        }
    }
    if (!available()) return failure_ != TransferFailure::None ? -1 : 0;
    const size_t n = std::min(size, received_.size() - readOffset_);
    std::memcpy(destination, received_.data() + readOffset_, n);
    readOffset_ += n;
    if (readOffset_ == received_.size()) {
        received_.clear();
        readOffset_ = 0;
    } else if (readOffset_ > received_.size() / 2 && readOffset_ > (64u << 10)) {
        received_.erase(received_.begin(), received_.begin() + std::ptrdiff_t(readOffset_));
        readOffset_ = 0;
    }
    if (paused_ && received_.size() - readOffset_ < kReceiveWindow / 2) {
        paused_ = false;
        curl_easy_pause(Easy(easy_), CURLPAUSE_CONT);
    }
    return int64_t(n);
}

}  // namespace managed::net
