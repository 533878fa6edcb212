#pragma once
// WWW: the engine's one web request, shared (reference counted) by scripts, coroutines, cached
// bundle downloads and every other user. WWW::Create makes the shell's request (iPhoneWWW) over
// libcurl and starts it at once. Transfers advance when the main thread pumps them (the player
// loop once a frame, and every IsDone / progress query), so each callback and every change of a
// request's fields happens on the main thread. When the first bytes are a bundle stream, they are
// also fed to a bundle stream decoder while they arrive.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class WebStream;

// Request headers, ordered by byte-wise name comparison (names differing in case stay apart).
typedef std::map<std::string, std::string> WWWHeaders;

class WWW {
  public:
    enum RequestType { kPlatformRequest = 1, kCachedDownload = 2 };

    // A new started request, reference count 1 for the caller. A body is posted only when present
    // and longer than zero bytes; otherwise the request is a GET. For an "http…" URL the header
    // "X-Morva-Version" carries the engine version. Main thread.
    static WWW* Create(const char* url, const void* postData, int postLength, const WWWHeaders& headers,
                       bool useCache = false, int cacheVersion = 0, uint32_t crc = 0);

    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_acq_rel); }
    // The last release destroys the request; it must happen on the main thread.
    void Release();
    int GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    // Done once the request finished or failed; with a bundle decoder, once the decoder is.
    bool IsDone();
    // True once the download has finished; never waits.
    bool HasDownloadedOrMayBlock() { return IsDone(); }
    // Pumps (main thread) until the request is done.
    virtual void BlockUntilDone();

    // Bytes received so far (null before any arrived) and their count. The pointer stays valid
    // until the next pump.
    virtual const uint8_t* GetData() = 0;
    virtual size_t GetSize() = 0;
    const uint8_t* GetPartialData() { return GetData(); }
    size_t GetPartialSize() { return GetSize(); }
    virtual double GetETA() = 0;
    // Data only changes on the main thread: nothing to lock.
    void LockPartialData() {}
    void UnlockPartialData() {}
    // Stops an unfinished transfer; the request does not become done through it.
    virtual void Cancel() = 0;
    virtual float GetProgress() = 0;
    virtual float GetUploadProgress() = 0;
    // Null when there is no error.
    virtual const char* GetError() = 0;
    void SetError(const std::string& error) { m_Error = error; }
    // The URL without credentials and without its query.
    virtual std::string GetUrl() = 0;
    // "Name: value\n" per header, no status line.
    virtual std::string GetResponseHeaders() { return m_ResponseHeaders; }
    virtual int GetType() const { return kPlatformRequest; }
    virtual bool IsRequestDone() = 0;
    // False, with the error logged, when the download failed.
    virtual bool IsDataAccessible();
    virtual void SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_ThreadPriority; }
    WebStream* GetWebStream() const { return m_WebStream; }
    bool UsesCache() const;
    // Completes the decoder's work on this thread; 0 without a decoder.
    int FinishWebStream();

  protected:
    WWW(bool useCache, int cacheVersion, uint32_t crc);
    virtual ~WWW();
    // Hands newly received bytes to the bundle stream decoder (creating it when the data begins
    // with a bundle stream header).
    void FeedWebStream(bool downloadComplete);

    std::string m_Error;
    std::string m_ResponseHeaders;

  private:
    WebStream* m_WebStream = nullptr;
    bool m_StreamKindDecided = false;
    size_t m_BytesFed = 0;
    bool m_UseCache;
    int m_CacheVersion;
    uint32_t m_Crc;
    int m_ThreadPriority = 2;
    std::atomic<int> m_RefCount{1};
};

namespace Morva {
class Object;
}

// A coroutine waiting for a request: checked on every pass of the delayed calls (after Update and
// after LateUpdate, from the next frame on) on behalf of the behaviour; once the request is done
// (or null) it calls continuation(behaviour, coroutine). When the wait ends (done, or the behaviour
// is gone) it releases its reference on the request and calls cleanup(coroutine). Main thread.
void ContinueCoroutineWhenWWWDone(WWW* request, void (*continuation)(Morva::Object* behaviour, void* coroutine),
                                  Morva::Object* behaviour, void* coroutine, void (*cleanup)(void* coroutine));

// Advances every running transfer and delivers its callbacks. Main thread; the player loop calls
// it once a frame, queries call it too.
void UpdateWebRequests();
// While requests are running, waits for socket activity on them, at most `seconds`; returns at once otherwise. Main
// thread only (it drives the requests). A stepped frame clock's wait: its frames follow the time the answers take.
void WaitForWebRequests(double seconds);
// Puts UpdateWebRequests in the player loop's seam (the shell does it at start; the first request
// also does, once).
void InstallWebRequestSeams();
// Timeouts of new requests, in seconds: connecting, and the longest pause without data.
// Defaults 60 and 60.
void SetWebRequestTimeouts(double connectSeconds, double idleSeconds);
// A PEM file of certificate authorities that new requests trust instead of the system's (for
// servers signed by the application's own authority); empty goes back to the system's. Peer and
// host verification stay on either way.
void SetWebRequestCertificateAuthorities(const std::string& pemFile);
// The file set above (empty for the system's authorities); any thread. The class library's web
// client trusts it beside the system's.
std::string GetWebRequestCertificateAuthorities();
// Number of transfers still attached to the engine (for tests).
size_t GetRunningWebRequestCount();

// The URL as it may appear in a log line: without credentials, query and fragment.
std::string RedactUrlForLog(const std::string& url);
// Whether a request header may be sent: a name of visible characters without ':', a value
// without CR, LF or NUL.
bool IsSafeRequestHeader(const std::string& name, const std::string& value);
