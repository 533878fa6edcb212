/*
 * Supplies the steps from which a derived client builds its transfers. BeginTransfer or
 * StartAsyncTransfer claims the client, SetupRequest creates and remembers the request, ReadAll
 * collects the body and reports progress, and a completion method frees the client before raising
 * its event. The busy, asynchronous and cancel flags are atomics; lock_ covers the current
 * request, the thread and changes to the handler fields. Handlers are invoked with the lock
 * released.
 */
#include "platform/managed/net/WebClient.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/net/Http.h"
#include "platform/managed/net/Streams.h"
#include "platform/managed/net/Uri.h"
#include "platform/managed/net/WebSettings.h"
#include "platform/managed/threading/Threading.h"

namespace System::Net {
namespace {
// Bytes read per step of a whole-body read.
constexpr int32_t kReadAllChunk = 64 << 10;
// Largest single read of a body whose length is known.
constexpr int32_t kKnownLengthChunk = 1 << 20;

// An unknown total (-1) or a total of 0 gives 0, which also avoids dividing by zero. Multiplying
// first keeps the fraction: 1 of 3 bytes is 100 / 3 = 33. The cap holds the result at 100 when
// more arrives than was announced.
int32_t DownloadPercentage(int64_t received, int64_t total) {
    if (total <= 0) return 0;
    return int32_t(std::min<int64_t>(100, received * 100 / total));
}
}  // namespace

DownloadProgressChangedEventArgs::DownloadProgressChangedEventArgs(int64_t bytesReceived, int64_t totalBytesToReceive,
                                                                   Object* userState)
    : ProgressChangedEventArgs(DownloadPercentage(bytesReceived, totalBytesToReceive), userState),
      bytesReceived_(bytesReceived),
      totalBytesToReceive_(totalBytesToReceive) {}

// The encoding is held by address and not owned, so one passed to SetEncoding must outlive its use
// by this client. Starting with UTF-8 lets Encoding() dereference the pointer without a test.
WebClient::WebClient() : encoding_(&managed::corlib::Encoding::UTF8()) {}

// Created on first use and returned live: entries added through the result go onto requests set up
// later.
WebHeaderCollection* WebClient::get_Headers() {
    if (headers_ == nullptr) headers_ = managed::New<WebHeaderCollection>();
    return headers_;
}

// Does nothing for an idle client or a synchronous transfer. The flag is set and the request read
// under one lock, so a transfer being set up is caught either here or in SetupRequest.
void WebClient::CancelAsync() {
    WebRequest* request = nullptr;
    {
        std::lock_guard<std::mutex> lock(lock_);
        if (!get_IsBusy() || !get_IsAsync()) return;
        cancelRequested_.store(true, std::memory_order_release);
        request = currentRequest_;
    }
    // The pointer was copied under the lock, so a slow abort does not hold up other users of
    // lock_.
    if (request != nullptr) request->Abort();
}

// Events: added and removed on any thread, raised on the transfer thread.
#define MORVA_WEB_CLIENT_EVENT(Name, Handler, field)                             \
    void WebClient::add_##Name(Handler* handler) {                               \
        std::lock_guard<std::mutex> lock(lock_);                                 \
        field = managed::Combine(field, handler);                                \
    }                                                                            \
    void WebClient::remove_##Name(Handler* handler) {                            \
        std::lock_guard<std::mutex> lock(lock_);                                 \
        field = static_cast<Handler*>(System::Delegate::Remove(field, handler)); \
    }
// Each use defines one add and remove pair. The handler type must be that of the field, since
// Remove's result is cast back to it without a check.
MORVA_WEB_CLIENT_EVENT(DownloadDataCompleted, DownloadDataCompletedEventHandler, downloadDataCompleted_)
MORVA_WEB_CLIENT_EVENT(UploadDataCompleted, UploadDataCompletedEventHandler, uploadDataCompleted_)
MORVA_WEB_CLIENT_EVENT(DownloadFileCompleted, ComponentModel::AsyncCompletedEventHandler, downloadFileCompleted_)
MORVA_WEB_CLIENT_EVENT(DownloadProgressChanged, DownloadProgressChangedEventHandler, downloadProgressChanged_)
MORVA_WEB_CLIENT_EVENT(UploadProgressChanged, UploadProgressChangedEventHandler, uploadProgressChanged_)
#undef MORVA_WEB_CLIENT_EVENT

WebRequest* WebClient::GetWebRequest(Uri* address) { return WebRequest::Create(address); }

WebResponse* WebClient::GetWebResponse(WebRequest* request) { return request->GetResponse(); }

// Completing first lets the handler start the next transfer on this client; while it was still
// busy, BeginTransfer would throw. An override has to call this method or CompleteTransfer, or the
// client stays busy.
void WebClient::OnDownloadDataCompleted(DownloadDataCompletedEventArgs* e) {
    CompleteTransfer();
    DownloadDataCompletedEventHandler* handler = nullptr;
    {
        // Only the copy is made under the lock. std::mutex is not recursive, so a handler that
        // adds or removes a handler, or starts another transfer, would deadlock if invoked inside
        // this block.
        std::lock_guard<std::mutex> lock(lock_);
        handler = downloadDataCompleted_;
    }
    if (handler != nullptr) handler->Invoke(this, e);
}

// The asynchronous flag is already cleared when the handler runs, so the outcome has to be read
// from the event arguments.
void WebClient::OnUploadDataCompleted(UploadDataCompletedEventArgs* e) {
    CompleteTransfer();
    UploadDataCompletedEventHandler* handler = nullptr;
    {
        std::lock_guard<std::mutex> lock(lock_);
        handler = uploadDataCompleted_;
    }
    if (handler != nullptr) handler->Invoke(this, e);
}

// Uses the plain argument class: the handler learns the error, the cancelled flag and the user
// state, but gets no bytes.
void WebClient::OnDownloadFileCompleted(ComponentModel::AsyncCompletedEventArgs* e) {
    CompleteTransfer();
    ComponentModel::AsyncCompletedEventHandler* handler = nullptr;
    {
        std::lock_guard<std::mutex> lock(lock_);
        handler = downloadFileCompleted_;
    }
    if (handler != nullptr) handler->Invoke(this, e);
}

// The transfer is still running here, so the client stays busy. ReadAll calls this between two
// reads on its own thread, so a slow handler slows the download.
void WebClient::OnDownloadProgressChanged(DownloadProgressChangedEventArgs* e) {
    DownloadProgressChangedEventHandler* handler = nullptr;
    {
        std::lock_guard<std::mutex> lock(lock_);
        handler = downloadProgressChanged_;
    }
    if (handler != nullptr) handler->Invoke(this, e);
}

// The percentage arrives ready-made in the arguments, whereas the download arguments compute
// theirs from the byte counts.
void WebClient::OnUploadProgressChanged(UploadProgressChangedEventArgs* e) {
    UploadProgressChangedEventHandler* handler = nullptr;
    {
        std::lock_guard<std::mutex> lock(lock_);
        handler = uploadProgressChanged_;
    }
    if (handler != nullptr) handler->Invoke(this, e);
}

// The exchange tests and claims in one step, so of two simultaneous callers just one gets through.
// The other flags are written after the claim; a refused call therefore leaves the running
// transfer's cancel flag alone.
void WebClient::BeginTransfer(bool async) {
    if (busy_.exchange(true, std::memory_order_acq_rel)) managed::ThrowNew<NotSupportedException>(ConcurrentUseMessage);
    cancelRequested_.store(false, std::memory_order_release);
    async_.store(async, std::memory_order_release);
}

// busy_ is cleared last: once it is false another thread may begin a transfer, and a later write
// to async_ would wipe out that transfer's flag. The cancel flag stays readable until the next
// BeginTransfer.
void WebClient::CompleteTransfer() {
    {
        std::lock_guard<std::mutex> lock(lock_);
        // Forgetting the request keeps a later CancelAsync from aborting one that has finished.
        currentRequest_ = nullptr;
        thread_ = nullptr;
    }
    async_.store(false, std::memory_order_release);
    busy_.store(false, std::memory_order_release);
}

void WebClient::StartAsyncTransfer(System::Action* body) {
    // Held for the whole start. CancelAsync cannot slip in between the busy claim and the reset of
    // the cancel flag, where its request would be lost, and a fast transfer cannot clear thread_
    // in CompleteTransfer before it is assigned below.
    std::lock_guard<std::mutex> lock(lock_);
    BeginTransfer(true);
    auto* start = managed::NewDelegate<System::Threading::ThreadStart>([body] { body->Invoke(); });
    thread_ = managed::New<System::Threading::Thread>(start);
    thread_->set_IsBackground(true);
    thread_->Start();
}

// GetWebRequest may be overridden, so it runs before the lock is taken, and a null result becomes
// a WebException. The client's headers are applied afterwards, on top of what the override set.
WebRequest* WebClient::SetupRequest(Uri* address) {
    WebRequest* request = GetWebRequest(address);
    if (request == nullptr) ThrowWebException(RequestErrorMessage, WebExceptionStatus::UnknownError);
    if (headers_ != nullptr) {
        WebHeaderCollection* target = request->get_Headers();
        for (const WebHeaderCollection::Entry& entry : headers_->Entries())
            for (const std::string& value : entry.second) target->SetUtf8(entry.first, value);
    }
    // Storing the request and testing the flag under one lock leaves no gap: a cancel that gets
    // the lock first is seen here, a later one finds the stored request.
    std::lock_guard<std::mutex> lock(lock_);
    currentRequest_ = request;
    // A cancel that came before the request existed reaches it now.
    if (cancelRequested_.load(std::memory_order_acquire)) request->Abort();
    return request;
}

// The method is set last, so it replaces one chosen by GetWebRequest.
WebRequest* WebClient::SetupRequest(Uri* address, String* method) {
    WebRequest* request = SetupRequest(address);
    request->set_Method(method);
    return request;
}

// A known length fills one array directly; a negative one takes the gathering path further down.
// Length 0 returns an empty array without touching the stream.
ByteArray* WebClient::ReadAll(IO::Stream* stream, int64_t length, Object* userToken) {
    const size_t limit = managed::net::InMemoryBodyLimit();
    // Checked before allocating. Without the sign test, -1 would turn into a huge unsigned number
    // and every body of unknown length would be refused.
    if (length > 0 && uint64_t(length) > limit)
        ThrowWebException("The response body is larger than the in-memory limit.",
                          WebExceptionStatus::MessageLengthLimitExceeded);
    if (length >= 0) {
        // A known length is read straight into the result.
        ByteArray* bytes = ByteArray::New(int32_t(length));
        int32_t filled = 0;
        while (filled < int32_t(length)) {
            // The first operand keeps the read inside the array, the second makes long bodies
            // report progress along the way. With full reads, 2,500,000 bytes take two steps of
            // 1,048,576 and one of 402,848.
            int32_t got =
                stream->ReadBytes(bytes->begin() + filled, std::min(int32_t(length) - filled, kKnownLengthChunk));
            if (got <= 0) break;
            filled += got;
            if (get_IsAsync()) RaiseDownloadProgress(filled, length, userToken);
        }
        // A stream that ends early is not an error here: with length 10 and 6 bytes received, the
        // caller gets a 6-byte array and has to compare lengths to notice.
        if (filled == int32_t(length)) return bytes;
        ByteArray* shorter = ByteArray::New(filled);
        std::copy(bytes->begin(), bytes->begin() + filled, shorter->begin());
        return shorter;
    }
    // An unknown length (a decoded body) is gathered in pieces, copied once into the result.
    constexpr size_t kPiece = size_t(1) << 20;
    // Growing the vector moves pointers, not body bytes, and the pieces are freed even when the
    // limit check throws.
    std::vector<std::unique_ptr<uint8_t[]>> pieces;
    size_t size = 0;
    while (true) {
        // Offset within the current piece. It is 0 at the start and again after each full
        // 1,048,576 bytes, which is when a new piece is added.
        const size_t used = size % kPiece;
        if (used == 0 && size / kPiece == pieces.size()) pieces.emplace_back(new uint8_t[kPiece]);
        int32_t got = stream->ReadBytes(pieces.back().get() + used, int32_t(kPiece - used));
        if (got <= 0) break;
        size += size_t(got);
        // Tested after every read, since the size is not known beforehand; a body of exactly the
        // limit passes.
        if (size > limit)
            ThrowWebException("The response body is larger than the in-memory limit.",
                              WebExceptionStatus::MessageLengthLimitExceeded);
        // The total passed on is negative, so the percentage stays 0 while the received count
        // rises.
        if (get_IsAsync()) RaiseDownloadProgress(int64_t(size), length, userToken);
    }
    ByteArray* bytes = ByteArray::New(int32_t(size));
    // Runs by bytes copied, not by number of pieces: when the size is an exact multiple of the
    // piece size, the last piece was added but never filled. An empty body copies nothing.
    for (size_t i = 0, copied = 0; copied < size; ++i) {
        const size_t n = std::min(kPiece, size - copied);
        std::memcpy(bytes->begin() + copied, pieces[i].get(), n);
        copied += n;
    }
    return bytes;
}

// Goes through the virtual method, so an override sees each step even with no handler attached.
void WebClient::RaiseDownloadProgress(int64_t received, int64_t total, Object* userToken) {
    OnDownloadProgressChanged(managed::New<DownloadProgressChangedEventArgs>(received, total, userToken));
}

Uri* WebClient::CreateUri(String* address) { return managed::New<Uri>(address); }

// --- Registration -----------------------------------------------------------------------------

MORVA_BIND(DownloadDataCompletedEventArgs) { MORVA_GETTER(Result); }
MORVA_BIND(UploadDataCompletedEventArgs) { MORVA_GETTER(Result); }
// Percentage and user state are bound on the base class ProgressChangedEventArgs, so just the byte
// counts are added here.
MORVA_BIND(DownloadProgressChangedEventArgs) {
    MORVA_GETTER(BytesReceived);
    MORVA_GETTER(TotalBytesToReceive);
}
MORVA_BIND(UploadProgressChangedEventArgs) {
    MORVA_GETTER(BytesReceived);
    MORVA_GETTER(TotalBytesToReceive);
    MORVA_GETTER(BytesSent);
    MORVA_GETTER(TotalBytesToSend);
}
MORVA_BIND(DownloadDataCompletedEventHandler) { MORVA_METHOD(Invoke); }
MORVA_BIND(UploadDataCompletedEventHandler) { MORVA_METHOD(Invoke); }
MORVA_BIND(DownloadProgressChangedEventHandler) { MORVA_METHOD(Invoke); }
MORVA_BIND(UploadProgressChangedEventHandler) { MORVA_METHOD(Invoke); }

MORVA_BIND(WebClient) {
    using namespace managed;
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_PROPERTY(Headers);
    MORVA_GETTER(IsBusy);
    MORVA_METHOD(CancelAsync);
    // Dispose has an empty body, so calling it does not stop a running transfer.
    MORVA_METHOD(Dispose);
    // The accessors follow the .NET form for events: add_ and remove_ methods marked SpecialName,
    // with a parameter called "value".
    MORVA_METHOD(add_DownloadDataCompleted, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(remove_DownloadDataCompleted, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(add_UploadDataCompleted, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(remove_UploadDataCompleted, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(add_DownloadFileCompleted, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(remove_DownloadFileCompleted, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(add_DownloadProgressChanged, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(remove_DownloadProgressChanged, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(add_UploadProgressChanged, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(remove_UploadProgressChanged, MethodAttr::Public | MethodAttr::SpecialName).Params("value");
    MORVA_METHOD(GetWebRequest, kProtectedVirtual).Params("address");
    MORVA_METHOD(GetWebResponse, kProtectedVirtual).Params("request");
}

}  // namespace System::Net

namespace System::ComponentModel {
MORVA_BIND(AsyncCompletedEventArgs) {
    MORVA_GETTER(Error);
    MORVA_GETTER(Cancelled);
    MORVA_GETTER(UserState);
}
MORVA_BIND(ProgressChangedEventArgs) {
    MORVA_GETTER(ProgressPercentage);
    MORVA_GETTER(UserState);
}
MORVA_BIND(AsyncCompletedEventHandler) { MORVA_METHOD(Invoke); }
}  // namespace System::ComponentModel

namespace System::Net {
// Called from RegisterNetClasses, whose once flag keeps the list from being registered twice. The
// System.ComponentModel classes go into the same image as the client.
void RegisterWebClientClasses(managed::Image* image) {
    managed::ClassList<ComponentModel::AsyncCompletedEventArgs, ComponentModel::ProgressChangedEventArgs,
                       ComponentModel::AsyncCompletedEventHandler, DownloadDataCompletedEventArgs,
                       UploadDataCompletedEventArgs, DownloadProgressChangedEventArgs, UploadProgressChangedEventArgs,
                       DownloadDataCompletedEventHandler, UploadDataCompletedEventHandler,
                       DownloadProgressChangedEventHandler, UploadProgressChangedEventHandler,
                       WebClient>::Register(image);
}
}  // namespace System::Net
