#pragma once
// One HTTP exchange over a libcurl easy handle in a multi handle of its own, driven by the thread
// that asks for its results (the class library's web request and web client run it on transfer
// threads). The request body is sent from memory; the response head is awaited within the
// request's time-out, then the body is read as it arrives, each read waiting at most the read
// time-out without progress. A received body is held back (the transfer paused) past a window, so
// a slow reader bounds the memory. Abort works from any thread. Peer and host-name checks are on;
// the system's authorities are trusted plus the application's own (WebSettings.h).
//
// A transfer that ran to its end leaves its connection (and TLS session) kept for the next transfer
// to the same scheme, host and port under the same trust: a batch of files fetched one after another
// pays one connection and one handshake, not one per file. A kept connection the server has closed
// meanwhile is replaced by a new one before the request goes out, or, when it dies under the
// request with no byte of answer, the request is sent once more over a new one. Requests that are
// not safe to send twice (POST, PATCH) always go over a new connection, closed with their answer.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace managed::net {

// Why a transfer failed, in the web client's terms.
enum class TransferFailure {
    None,
    Timeout,
    Aborted,
    NameResolution,
    Connect,
    Trust,
    SecureChannel,
    Send,
    Receive,
    ConnectionClosed,
    TooManyRedirects,
    Unsupported,
    Other,
};

struct HttpTransferOptions {
    std::string url;
    std::string method = "GET";
    std::vector<std::pair<std::string, std::string>> headers;  // sent as given
    std::vector<uint8_t> body;
    bool hasBody = false;
    int32_t timeoutMs = 100000;  // connecting, sending the body and receiving the head
    bool followRedirects = true;
    int32_t maxRedirects = 50;
};

using ResponseHeaderLines = std::vector<std::pair<std::string, std::string>>;

// While some thread waits on a transfer for its response (its head or its body), waits until no thread does, at most
// `seconds`; returns at once otherwise. A stepped frame clock's wait: its frames follow the time the answer takes.
void WaitWhileTransfersAwaited(double seconds);

// Reads a response head line by line as the transfer receives it: the status line, fields (a
// folded line continues the field before), the blank line that ends it. A new status line starts
// over (an interim response or a redirect came first). The head is capped in size and fields.
class ResponseHeadParser {
  public:
    static constexpr size_t kMaxHeadBytes = 256u << 10;
    static constexpr size_t kMaxFields = 1000;
    enum class Line { Field, EndOfHead, TooLarge };

    Line AddLine(std::string_view line);

    int32_t status = 0;
    std::string protocolVersion;  // "1.1"
    std::string reason;           // the standard phrase when the server sent none
    ResponseHeaderLines fields;
    bool hasLocation = false;
    int64_t contentLength = -1;  // -1: none announced (or not a plain decimal number)

  private:
    size_t bytes_ = 0;
};

class HttpTransfer {
  public:
    using Headers = ResponseHeaderLines;

    explicit HttpTransfer(HttpTransferOptions options);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Sends the request and waits for the final response's head; false on failure.
    bool ReceiveHead();
    // Copies up to `size` body bytes: the count, 0 at the end of the body, -1 on failure (a read
    // that waited `readTimeoutMs` without a byte fails with Timeout; negative waits without limit).
    int64_t ReadBody(uint8_t* destination, size_t size, int32_t readTimeoutMs);
    // Any thread: ends the transfer at its next step with Aborted.
    void Abort();
    // Frees the connection and handles at once (the driving thread, when done with the body).
    void Release();
    bool IsAborted() const { return aborted_.load(std::memory_order_acquire); }

    int32_t Status() const { return head_.status; }
    const std::string& ProtocolVersion() const { return head_.protocolVersion; }
    const std::string& Reason() const { return head_.reason; }
    const Headers& ResponseHeaders() const { return head_.fields; }
    // The announced body length, -1 when none was given.
    int64_t ContentLength() const { return head_.contentLength; }
    TransferFailure Failure() const { return failure_; }
    const std::string& FailureText() const { return failureText_; }
    int64_t BytesSent() const { return uploaded_; }
    // How many connections the transfer opened: 0 when it went over a kept one (after the head).
    int64_t ConnectionsOpened() const { return connectionsOpened_; }

  private:
    static size_t OnHeader(char* buffer, size_t size, size_t count, void* user);
    static size_t OnBody(char* buffer, size_t size, size_t count, void* user);
    static size_t OnUpload(char* buffer, size_t size, size_t count, void* user);
    static int OnSslContext(void* curl, void* sslContext, void* user);
    static int OnSeek(void* user, int64_t offset, int origin);
    void HeaderLine(std::string_view line);
    // Runs the transfer until `ready` holds, the transfer ends, or the deadline passes.
    template <class Ready>
    bool Drive(Ready ready, std::chrono::steady_clock::time_point deadline);
    void Fail(TransferFailure failure, std::string text);
    void FailFromCode(int code);

    HttpTransferOptions options_;
    void* multi_ = nullptr;
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
    std::string authorities_;
    void* trustStore_ = nullptr;  // the store this transfer's connections verify with (a reference)
    uint64_t trustGeneration_ = 0;
    std::string origin_;      // "scheme://host:port": the key of kept connections
    bool completed_ = false;  // the transfer ran to its end without a failure
    int64_t connectionsOpened_ = 0;
    char errorBuffer_[256] = {};

    std::atomic<bool> aborted_{false};
    std::mutex handleLock_;  // Abort against Release
    bool started_ = false;
    bool done_ = false;
    bool headComplete_ = false;
    bool paused_ = false;
    int32_t redirects_ = 0;
    ResponseHeadParser head_;
    size_t uploadOffset_ = 0;
    int64_t uploaded_ = 0;
    std::vector<uint8_t> received_;
    size_t readOffset_ = 0;
    // While a read waits, arriving bytes go straight into its buffer (no copy through received_).
    uint8_t* direct_ = nullptr;
    size_t directRoom_ = 0;
    size_t directFilled_ = 0;
    std::chrono::steady_clock::time_point lastActivity_;
    TransferFailure failure_ = TransferFailure::None;
    std::string failureText_;
};

// The standard reason phrase of a status code ("Not Found"); empty for an unknown code.
const char* StandardReasonPhrase(int32_t status);

}  // namespace managed::net
