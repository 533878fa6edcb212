#pragma once
// The class library's web client (System.Net.WebClient) as far as the framework's customized
// client drives it: headers and text encoding, the busy and asynchronous flags, one transfer thread
// per asynchronous call, cancelling, the five events with their argument classes, the overridable
// request and response steps, request setup and reading a whole response. The transfer routines
// themselves belong to the client that derives from it.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/managed/Array.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/ManagedClass.h"

namespace System {
class Action;
class Exception;
class Uri;
namespace IO {
class Stream;
}
namespace Threading {
class Thread;
}
}  // namespace System
namespace managed {
class Image;
namespace corlib {
class Encoding;
}
}  // namespace managed

namespace System::ComponentModel {

class AsyncCompletedEventArgs : public Object {
    MORVA_CLASS("System.ComponentModel", AsyncCompletedEventArgs, Object)
  public:
    AsyncCompletedEventArgs(Exception* error, bool cancelled, Object* userState)
        : error_(error), cancelled_(cancelled), userState_(userState) {}
    Exception* get_Error() const { return error_; }
    bool get_Cancelled() const { return cancelled_; }
    Object* get_UserState() const { return userState_; }

  private:
    Exception* error_;
    bool cancelled_;
    Object* userState_;
};

class ProgressChangedEventArgs : public Object {
    MORVA_CLASS("System.ComponentModel", ProgressChangedEventArgs, Object)
  public:
    ProgressChangedEventArgs(int32_t progressPercentage, Object* userState)
        : progressPercentage_(progressPercentage), userState_(userState) {}
    int32_t get_ProgressPercentage() const { return progressPercentage_; }
    Object* get_UserState() const { return userState_; }

  private:
    int32_t progressPercentage_;
    Object* userState_;
};

class AsyncCompletedEventHandler : public managed::DelegateOf<void(Object*, AsyncCompletedEventArgs*)> {
    MORVA_CLASS("System.ComponentModel", AsyncCompletedEventHandler, System::MulticastDelegate)
};

}  // namespace System::ComponentModel

namespace System::Net {

class WebHeaderCollection;
class WebRequest;
class WebResponse;

using ByteArray = managed::Array<uint8_t>;

class DownloadDataCompletedEventArgs : public ComponentModel::AsyncCompletedEventArgs {
    MORVA_CLASS("System.Net", DownloadDataCompletedEventArgs, ComponentModel::AsyncCompletedEventArgs)
  public:
    DownloadDataCompletedEventArgs(ByteArray* result, Exception* error, bool cancelled, Object* userState)
        : AsyncCompletedEventArgs(error, cancelled, userState), result_(result) {}
    // The body, or null when the transfer failed or was cancelled.
    ByteArray* get_Result() const { return result_; }

  private:
    ByteArray* result_;
};

class UploadDataCompletedEventArgs : public ComponentModel::AsyncCompletedEventArgs {
    MORVA_CLASS("System.Net", UploadDataCompletedEventArgs, ComponentModel::AsyncCompletedEventArgs)
  public:
    UploadDataCompletedEventArgs(ByteArray* result, Exception* error, bool cancelled, Object* userState)
        : AsyncCompletedEventArgs(error, cancelled, userState), result_(result) {}
    ByteArray* get_Result() const { return result_; }

  private:
    ByteArray* result_;
};

class DownloadProgressChangedEventArgs : public ComponentModel::ProgressChangedEventArgs {
    MORVA_CLASS("System.Net", DownloadProgressChangedEventArgs, ComponentModel::ProgressChangedEventArgs)
  public:
    DownloadProgressChangedEventArgs(int64_t bytesReceived, int64_t totalBytesToReceive, Object* userState);
    int64_t get_BytesReceived() const { return bytesReceived_; }
    int64_t get_TotalBytesToReceive() const { return totalBytesToReceive_; }

  private:
    int64_t bytesReceived_;
    int64_t totalBytesToReceive_;
};

class UploadProgressChangedEventArgs : public ComponentModel::ProgressChangedEventArgs {
    MORVA_CLASS("System.Net", UploadProgressChangedEventArgs, ComponentModel::ProgressChangedEventArgs)
  public:
    UploadProgressChangedEventArgs(int64_t bytesReceived, int64_t totalBytesToReceive, int64_t bytesSent,
                                   int64_t totalBytesToSend, int32_t progressPercentage, Object* userState)
        : ProgressChangedEventArgs(progressPercentage, userState),
          bytesReceived_(bytesReceived),
          totalBytesToReceive_(totalBytesToReceive),
          bytesSent_(bytesSent),
          totalBytesToSend_(totalBytesToSend) {}
    int64_t get_BytesReceived() const { return bytesReceived_; }
    int64_t get_TotalBytesToReceive() const { return totalBytesToReceive_; }
    int64_t get_BytesSent() const { return bytesSent_; }
    int64_t get_TotalBytesToSend() const { return totalBytesToSend_; }

  private:
    int64_t bytesReceived_, totalBytesToReceive_, bytesSent_, totalBytesToSend_;
};

class DownloadDataCompletedEventHandler : public managed::DelegateOf<void(Object*, DownloadDataCompletedEventArgs*)> {
    MORVA_CLASS("System.Net", DownloadDataCompletedEventHandler, System::MulticastDelegate)
};
class UploadDataCompletedEventHandler : public managed::DelegateOf<void(Object*, UploadDataCompletedEventArgs*)> {
    MORVA_CLASS("System.Net", UploadDataCompletedEventHandler, System::MulticastDelegate)
};
class DownloadProgressChangedEventHandler
    : public managed::DelegateOf<void(Object*, DownloadProgressChangedEventArgs*)> {
    MORVA_CLASS("System.Net", DownloadProgressChangedEventHandler, System::MulticastDelegate)
};
class UploadProgressChangedEventHandler : public managed::DelegateOf<void(Object*, UploadProgressChangedEventArgs*)> {
    MORVA_CLASS("System.Net", UploadProgressChangedEventHandler, System::MulticastDelegate)
};

class WebClient : public Object {
    MORVA_CLASS("System.Net", WebClient, Object)
  public:
    static constexpr const char* ConcurrentUseMessage = "WebClient does not support concurrent I/O operations.";
    static constexpr const char* RequestErrorMessage = "An error occurred performing a WebClient request.";

    WebClient();

    WebHeaderCollection* get_Headers();
    void set_Headers(WebHeaderCollection* value) { headers_ = value; }
    // The text encoding (UTF-8 unless set); a C++ member, the class library has no managed encoding.
    const managed::corlib::Encoding& Encoding() const { return *encoding_; }
    void SetEncoding(const managed::corlib::Encoding& encoding) { encoding_ = &encoding; }
    bool get_IsBusy() const { return busy_.load(std::memory_order_acquire); }
    // Ends a running asynchronous transfer: its request is aborted and its completion event comes
    // with the cancelled flag.
    void CancelAsync();
    void Dispose() {}

    // Every byte of the stream (`length` of them when not -1), with a download-progress event
    // per read while asynchronous. A body past the in-memory limit fails with a WebException
    // (MessageLengthLimitExceeded).
    ByteArray* ReadAll(IO::Stream* stream, int64_t length, Object* userToken);

    void add_DownloadDataCompleted(DownloadDataCompletedEventHandler* handler);
    void remove_DownloadDataCompleted(DownloadDataCompletedEventHandler* handler);
    void add_UploadDataCompleted(UploadDataCompletedEventHandler* handler);
    void remove_UploadDataCompleted(UploadDataCompletedEventHandler* handler);
    void add_DownloadFileCompleted(ComponentModel::AsyncCompletedEventHandler* handler);
    void remove_DownloadFileCompleted(ComponentModel::AsyncCompletedEventHandler* handler);
    void add_DownloadProgressChanged(DownloadProgressChangedEventHandler* handler);
    void remove_DownloadProgressChanged(DownloadProgressChangedEventHandler* handler);
    void add_UploadProgressChanged(UploadProgressChangedEventHandler* handler);
    void remove_UploadProgressChanged(UploadProgressChangedEventHandler* handler);

  protected:
    // The request for an address (an HttpWebRequest for http and https).
    virtual WebRequest* GetWebRequest(Uri* address);
    // The request's response; derived clients see every response here.
    virtual WebResponse* GetWebResponse(WebRequest* request);

    // Each completion first marks the client free, then raises its event.
    virtual void OnDownloadDataCompleted(DownloadDataCompletedEventArgs* e);
    virtual void OnUploadDataCompleted(UploadDataCompletedEventArgs* e);
    virtual void OnDownloadFileCompleted(ComponentModel::AsyncCompletedEventArgs* e);
    virtual void OnDownloadProgressChanged(DownloadProgressChangedEventArgs* e);
    virtual void OnUploadProgressChanged(UploadProgressChangedEventArgs* e);

    // The pieces a transfer routine is made of.
    // Marks the client busy (NotSupportedException ConcurrentUseMessage when it already is) and
    // sets or clears the asynchronous flag.
    void BeginTransfer(bool async);
    // Clears both flags.
    void CompleteTransfer();
    bool get_IsAsync() const { return async_.load(std::memory_order_acquire); }
    // Whether CancelAsync asked the running transfer to stop.
    bool get_CancelRequested() const { return cancelRequested_.load(std::memory_order_acquire); }
    // Under the client's lock: BeginTransfer(true) and a new thread running `body`.
    void StartAsyncTransfer(System::Action* body);
    // The request for a download, or for an upload with that method; the client's headers are
    // copied onto it after GetWebRequest. Remembered for CancelAsync.
    WebRequest* SetupRequest(Uri* address);
    WebRequest* SetupRequest(Uri* address, String* method);
    // An absolute address from text (UriFormatException otherwise).
    Uri* CreateUri(String* address);
    void RaiseDownloadProgress(int64_t received, int64_t total, Object* userToken);

  private:
    WebHeaderCollection* headers_ = nullptr;
    const managed::corlib::Encoding* encoding_;
    std::atomic<bool> busy_{false};
    std::atomic<bool> async_{false};
    std::atomic<bool> cancelRequested_{false};
    std::mutex lock_;
    WebRequest* currentRequest_ = nullptr;  // guarded by lock_
    System::Threading::Thread* thread_ = nullptr;

    DownloadDataCompletedEventHandler* downloadDataCompleted_ = nullptr;
    UploadDataCompletedEventHandler* uploadDataCompleted_ = nullptr;
    ComponentModel::AsyncCompletedEventHandler* downloadFileCompleted_ = nullptr;
    DownloadProgressChangedEventHandler* downloadProgressChanged_ = nullptr;
    UploadProgressChangedEventHandler* uploadProgressChanged_ = nullptr;
};

// The web client's classes, for the web module's list.
void RegisterWebClientClasses(managed::Image* image);

}  // namespace System::Net
