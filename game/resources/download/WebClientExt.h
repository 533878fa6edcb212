#pragma once
// WebClientExt: the batch file downloader. A list of files is fetched one after another over one
// web client, each with a time-out and a retry count, with running totals a screen polls and a
// record per file given up. The handlers run on the client's transfer threads.
//
// Each attempt writes a part file claimed for it (Pinwale::Network::ClaimPartFile) and released
// when the attempt ends, and renames it over LocalPath only when its byte count equals the item's
// Length (before OnCompletedDownload), so a cut transfer or a full disk never leaves a half file
// under the item's name, and the file already there stays whole until a complete one replaces it.

#include <atomic>
#include <cstdint>

#include "framework/network/WebClientCustomized.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/ManagedClass.h"

namespace System {
class Exception;
namespace ComponentModel {
class AsyncCompletedEventArgs;
}
namespace Net {
class DownloadProgressChangedEventArgs;
}
namespace Threading {
class ReaderWriterLockSlim;
}
}  // namespace System

namespace WebClientExt {

// The framework client with a time-out per request and the HTTP status it saw last.
class WebClient : public Pinwale::Network::WebClientCustomized {
    MORVA_CLASS("WebClientExt", WebClient, Pinwale::Network::WebClientCustomized)
  public:
    static constexpr int32_t DefaultTimeout = 100000;

    int32_t get_Timeout() const { return timeout_.load(std::memory_order_relaxed); }
    void set_Timeout(int32_t value) { timeout_.store(value, std::memory_order_relaxed); }
    // The status of the last HTTP response (an error answer included); 0 before any.
    int32_t get_StatusCode() const { return statusCode_.load(std::memory_order_acquire); }

  protected:
    // The request's time-out is Timeout.
    System::Net::WebRequest* GetWebRequest(System::Uri* address) override;
    // Records the status; the body's read time-out is Timeout.
    System::Net::WebResponse* GetWebResponse(System::Net::WebRequest* request) override;

  private:
    std::atomic<int32_t> timeout_{DefaultTimeout};
    std::atomic<int32_t> statusCode_{0};
};

class FileDownloadItem : public System::Object {
    MORVA_CLASS("WebClientExt", FileDownloadItem, System::Object)
  public:
    FileDownloadItem(System::String* url, System::String* localPath, int64_t length)
        : Url(url), LocalPath(localPath), Length(length) {}
    explicit FileDownloadItem(managed::NoConstructorTag) {}

    System::String* Url = nullptr;        // also the item's key in the batch
    System::String* LocalPath = nullptr;  // full path; folders are made as needed
    int64_t Length = 0;                   // expected bytes
};

enum class ErrorHandlingMode : int32_t { AbortingAll = 0, Continuity = 1 };
MORVA_ENUM_NAMED("WebClientExt", ErrorHandlingMode, "FileDownloader/ErrorHandlingMode", AbortingAll, Continuity)
enum class FileDownloadState : int32_t { Pending = 0, Started = 1, Finished = 2 };
MORVA_ENUM_NAMED("WebClientExt", FileDownloadState, "FileDownloader/FileDownloadState", Pending, Started, Finished)

class FileDownloadStateObject : public System::Object {
    MORVA_CLASS_NAMED("WebClientExt", FileDownloadStateObject, "FileDownloader/FileDownloadStateObject", System::Object)
  public:
    explicit FileDownloadStateObject(FileDownloadItem* item) : Item(item) {}

    FileDownloadItem* Item = nullptr;
    FileDownloadState State = FileDownloadState::Pending;
    int64_t Downloaded = 0;          // counted for the current attempt
    int64_t DownloadedOnFailed = 0;  // the most a failed attempt reached
    int32_t CurrentRetryCount = 0;
    WebClient* Client = nullptr;
    System::String* partPath = nullptr;  // the part file claimed for the current attempt
};

// One file given up.
class FailedLog : public System::Object {
    MORVA_CLASS_NAMED("WebClientExt", FailedLog, "FileDownloader/FailedLog", System::Object)
  public:
    FailedLog(WebClient* wc, System::String* url, int64_t expectedDlSize, int64_t actualDlSize, int32_t retryCount,
              System::String* message);

    int32_t ResponseStatus = 0;
    System::String* Url = nullptr;
    int64_t ExpectedDownloadSize = 0;
    int64_t ActualDownloadSize = 0;
    int32_t RetryCount = 0;
    System::String* Message = nullptr;
};

class FileDownloader : public System::Object {
    MORVA_CLASS("WebClientExt", FileDownloader, System::Object)
  public:
    static constexpr int32_t DefaultTimeoutPerDownload = 60000;
    static constexpr int32_t DefaultRetryCountPerDownload = 1;

    FileDownloader();

    // Ignores a URL already in the batch and an item ValidateItem rejects.
    void AddItem(FileDownloadItem* item);
    void AddItems(System::Collections::Generic::List<FileDownloadItem*>* items);
    // Fetches the files one after another; an empty batch requests nothing and never completes.
    void Start();

    int64_t get_TotalDownloadSize();
    bool get_IsNeededDownloading() { return get_TotalDownloadSize() > 0; }
    int64_t get_CurrentDownloadSize();
    bool get_HasCompleted() const { return hasCompleted.load(std::memory_order_acquire); }
    int32_t get_Total() const { return stateObjects->Count(); }
    float get_Progress() const { return progress_.load(std::memory_order_relaxed); }
    int32_t get_CompletedDownloadingCount() const { return completed_.load(std::memory_order_acquire); }
    int32_t get_FailedDownloadingCount() const { return failed_.load(std::memory_order_acquire); }
    System::Collections::Generic::List<FailedLog*>* get_FailedLogs() const { return failedLogs_; }
    ErrorHandlingMode get_ErrorHandling() const { return errorHandling_; }
    void set_ErrorHandling(ErrorHandlingMode value) { errorHandling_ = value; }
    int32_t get_TimeoutPerDownload() const { return timeoutPerDownload_; }
    void set_TimeoutPerDownload(int32_t value) { timeoutPerDownload_ = value; }
    int32_t get_RetryCountPerDownload() const { return retryCountPerDownload_; }
    void set_RetryCountPerDownload(int32_t value) { retryCountPerDownload_ = value; }

    // Whether an item joins the batch (all do here).
    virtual bool ValidateItem(FileDownloadItem* item);
    // A file is complete under its name; runs on the transfer thread with the batch's lock held.
    virtual void OnCompletedDownload(FileDownloadItem* item);

    int64_t totalDownloadSize = -1;  // -1: the sum is made again
    int64_t currentDownloadSize = 0;
    std::atomic<bool> hasCompleted{false};
    System::Threading::ReaderWriterLockSlim* rwl = nullptr;
    System::Collections::Generic::Dictionary<System::String*, FileDownloadStateObject*>* stateObjects = nullptr;
    WebClient* client = nullptr;

  private:
    void RequestNextFile();
    void OnDownloadProgressChanged(System::Object* sender, System::Net::DownloadProgressChangedEventArgs* e);
    void OnDownloadFileCompleted(System::Object* sender, System::ComponentModel::AsyncCompletedEventArgs* e);
    // The end of one attempt, under the write lock.
    void CompleteAttempt(FileDownloadStateObject* state, bool transferred);
    void GiveUp(FileDownloadStateObject* state);
    void LogFailure(FileDownloadStateObject* state, const char* message);

    std::atomic<float> progress_{0.0f};
    std::atomic<int32_t> completed_{0};
    std::atomic<int32_t> failed_{0};
    ErrorHandlingMode errorHandling_ = ErrorHandlingMode::AbortingAll;
    int32_t timeoutPerDownload_ = DefaultTimeoutPerDownload;
    int32_t retryCountPerDownload_ = DefaultRetryCountPerDownload;
    System::Collections::Generic::List<FailedLog*>* failedLogs_ = nullptr;
};

}  // namespace WebClientExt
