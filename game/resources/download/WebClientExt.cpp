/*
 * Downloads a batch of files one at a time. Start makes the client and calls RequestNextFile,
 * which claims a part file and starts a pending item; the client's completion event leads to
 * CompleteAttempt, which finishes the item or puts it back to Pending, and then to RequestNextFile
 * again, so the batch drives itself until nothing is pending. Item states and byte counts change
 * under the write lock of rwl, because the handlers run on transfer threads.
 */
#include "game/resources/download/WebClientExt.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>

#include "framework/network/PartFile.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/TypeInfo.h"
#include "platform/managed/net/Http.h"
#include "platform/managed/net/Streams.h"
#include "platform/managed/net/Uri.h"
#include "platform/managed/net/WebClient.h"
#include "platform/managed/threading/Threading.h"

namespace WebClientExt {
namespace {
// The folders of a file's path, made from the top down; false when one cannot be made.
bool MakeFoldersOf(const std::string& file) {
    const size_t slash = file.rfind('/');
    // A bare name or a file directly under the root needs no folder made.
    if (slash == std::string::npos || slash == 0) return true;
    const std::string folder = file.substr(0, slash);
    // Starts at 1 to step over a leading slash. For /a/b/f.bin the folder is /a/b: at 2 it makes
    // /a, and at 4, the end, /a/b.
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string partial = folder.substr(0, at);
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat info;
    // EEXIST also comes back when a plain file has the name, so the last folder is checked to be a
    // directory.
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Holds the write lock for a scope, released also when the scope is left by an error.
class WriteLockScope {
  public:
    explicit WriteLockScope(System::Threading::ReaderWriterLockSlim* lock) : lock_(lock) { lock_->EnterWriteLock(); }
    ~WriteLockScope() { lock_->ExitWriteLock(); }
    // A copy would release the lock a second time.
    WriteLockScope(const WriteLockScope&) = delete;
    WriteLockScope& operator=(const WriteLockScope&) = delete;

  private:
    System::Threading::ReaderWriterLockSlim* lock_;
};
}  // namespace

// --- Client ---------------------------------------------------------------------------------------

System::Net::WebRequest* WebClient::GetWebRequest(System::Uri* address) {
    System::Net::WebRequest* request = WebClientCustomized::GetWebRequest(address);
    // Read per request, so a changed Timeout applies from the next request on.
    if (request != nullptr) request->set_Timeout(get_Timeout());
    return request;
}

System::Net::WebResponse* WebClient::GetWebResponse(System::Net::WebRequest* request) {
    System::Net::WebResponse* response = nullptr;
    // The error is caught to record the status of its answer, then thrown on so the client still
    // reports the failure. An error without an HTTP answer leaves statusCode_ as it was.
    System::Exception* error = managed::CatchManaged([&] { response = WebClientCustomized::GetWebResponse(request); });
    if (error != nullptr) {
        // An error answer is a response seen too.
        if (auto* web = managed::As<System::Net::WebException*>(error))
            if (auto* http = managed::As<System::Net::HttpWebResponse*>(web->get_Response()))
                statusCode_.store(http->get_StatusCode(), std::memory_order_release);
        managed::Throw(error);
    }
    if (auto* http = managed::As<System::Net::HttpWebResponse*>(response)) {
        statusCode_.store(http->get_StatusCode(), std::memory_order_release);
        http->GetResponseStream()->set_ReadTimeout(get_Timeout());
    }
    return response;
}

// --- Batch ----------------------------------------------------------------------------------------

FailedLog::FailedLog(WebClient* wc, System::String* url, int64_t expectedDlSize, int64_t actualDlSize,
                     int32_t retryCount, System::String* message)
    : ResponseStatus(wc != nullptr ? wc->get_StatusCode() : 0),
      Url(url),
      ExpectedDownloadSize(expectedDlSize),
      ActualDownloadSize(actualDlSize),
      RetryCount(retryCount),
      Message(message) {}

FileDownloader::FileDownloader()
    : rwl(managed::New<System::Threading::ReaderWriterLockSlim>()),
      stateObjects(managed::New<System::Collections::Generic::Dictionary<System::String*, FileDownloadStateObject*>>()),
      failedLogs_(managed::New<System::Collections::Generic::List<FailedLog*>>()) {}

bool FileDownloader::ValidateItem(FileDownloadItem*) { return true; }

void FileDownloader::OnCompletedDownload(FileDownloadItem*) {}

void FileDownloader::AddItem(FileDownloadItem* item) {
    // The first item with a given URL wins; a later one is dropped even if its LocalPath differs.
    if (item == nullptr || item->Url == nullptr || stateObjects->ContainsKey(item->Url)) return;
    // Runs before the write lock is taken, unlike OnCompletedDownload, which is called inside it.
    if (!ValidateItem(item)) return;
    WriteLockScope writing(rwl);
    stateObjects->Add(item->Url, managed::New<FileDownloadStateObject>(item));
    totalDownloadSize = -1;
}

void FileDownloader::AddItems(System::Collections::Generic::List<FileDownloadItem*>* items) {
    for (int32_t i = 0; i < items->Count(); ++i) AddItem((*items)[i]);
}

int64_t FileDownloader::get_TotalDownloadSize() {
    if (totalDownloadSize == -1) {
        int64_t sum = 0;
        // Items count whatever their state, so the total does not shrink as files finish: lengths
        // 100 and 50 give 150 throughout.
        for (auto& entry : *stateObjects) sum += entry.value->Item->Length;
        totalDownloadSize = sum;
    }
    return totalDownloadSize;
}

int64_t FileDownloader::get_CurrentDownloadSize() {
    rwl->EnterReadLock();
    const int64_t size = currentDownloadSize;
    rwl->ExitReadLock();
    return size;
}

void FileDownloader::Start() {
    totalDownloadSize = -1;
    get_TotalDownloadSize();
    // A new list rather than a cleared one, so a list a caller already holds keeps its entries.
    failedLogs_ = managed::New<System::Collections::Generic::List<FailedLog*>>();
    // A finished batch has disposed its client, so a new start needs a new one. Both handlers must
    // be attached before RequestNextFile, or the first events could be missed.
    client = managed::New<WebClient>();
    client->set_Timeout(timeoutPerDownload_);
    client->add_DownloadProgressChanged(managed::NewDelegate<System::Net::DownloadProgressChangedEventHandler>(
        this, &FileDownloader::OnDownloadProgressChanged));
    client->add_DownloadFileCompleted(managed::NewDelegate<System::ComponentModel::AsyncCompletedEventHandler>(
        this, &FileDownloader::OnDownloadFileCompleted));
    RequestNextFile();
}

void FileDownloader::RequestNextFile() {
    // An item whose download cannot even start (no folder, a bad address) ends its attempt at once,
    // as a failed transfer would; the loop then takes the next pending item.
    for (;;) {
        FileDownloadStateObject* state = nullptr;
        bool folders = true;
        {
            WriteLockScope writing(rwl);
            // A failed item returns to Pending in its old place, so its retry can come before
            // items not yet tried.
            for (auto& entry : *stateObjects) {
                if (entry.value->State == FileDownloadState::Pending) {
                    state = entry.value;
                    break;
                }
            }
            if (state == nullptr) return;
            // Marked under the same lock as the search, so another search cannot pick the item
            // too.
            state->State = FileDownloadState::Started;
            folders = MakeFoldersOf(state->Item->LocalPath->ToUTF8());
        }
        // The lock is released by now, since the progress and completion handlers take it
        // themselves.
        state->Client = client;
        System::Exception* error = nullptr;
        if (folders) {
            state->partPath = System::String::New(Pinwale::Network::ClaimPartFile(state->Item->LocalPath->ToUTF8()));
            error = managed::CatchManaged([&] {
                client->DownloadFileAsync(managed::New<System::Uri>(state->Item->Url), state->partPath, state);
            });
            // The transfer is under way; its completion handler asks for the next file.
            if (error == nullptr) return;
        }
        WriteLockScope writing(rwl);
        // The retry limit also ends this loop: with a retry count of 1, an item with a bad address
        // comes round twice and is then given up.
        CompleteAttempt(state, false);
    }
}

void FileDownloader::OnDownloadProgressChanged(System::Object*, System::Net::DownloadProgressChangedEventArgs* e) {
    auto* state = managed::As<FileDownloadStateObject*>(e->get_UserState());
    if (state == nullptr) return;
    const int64_t length = state->Item->Length;
    progress_.store(length != 0 ? static_cast<float>(state->Downloaded) / static_cast<float>(length) : 0.0f,
                    std::memory_order_relaxed);
    WriteLockScope writing(rwl);
    const int64_t received = e->get_BytesReceived();
    // Counts only bytes beyond the furthest point reached so far, so a retry does not add the same
    // bytes twice. If the first attempt failed at 600, a retry reporting 500, 700 and 900 adds 0,
    // then 700 - 600 = 100, then 900 - 700 = 200.
    const int64_t increase =
        received <= state->DownloadedOnFailed ? 0 : received - std::max(state->Downloaded, state->DownloadedOnFailed);
    state->Downloaded = received;
    currentDownloadSize += increase;
}

void FileDownloader::OnDownloadFileCompleted(System::Object*, System::ComponentModel::AsyncCompletedEventArgs* e) {
    auto* state = managed::As<FileDownloadStateObject*>(e->get_UserState());
    if (state == nullptr) return;
    {
        WriteLockScope writing(rwl);
        CompleteAttempt(state, e->get_Error() == nullptr && !e->get_Cancelled());
    }
    // Called after the lock's scope has closed, because RequestNextFile enters the write lock
    // again and a ReaderWriterLockSlim by default refuses a second entry by the same thread.
    RequestNextFile();
}

void FileDownloader::CompleteAttempt(FileDownloadStateObject* state, bool transferred) {
    FileDownloadItem* item = state->Item;
    // No part file when the attempt could not start.
    const std::string part = state->partPath != nullptr ? state->partPath->ToUTF8() : std::string();
    // A clean end of transfer is not enough: 999 or 1001 bytes for a Length of 1000 make the
    // attempt fail.
    bool complete = transferred && !part.empty() && state->Downloaded == item->Length;
    // A rename that fails turns the attempt into a failed one, with the same retries as a network
    // error.
    if (complete && std::rename(part.c_str(), item->LocalPath->ToUTF8().c_str()) != 0) complete = false;
    if (!complete && !part.empty()) ::unlink(part.c_str());
    // Released only after the part file has been renamed or unlinked.
    Pinwale::Network::ReleasePartFile(part);
    state->partPath = nullptr;
    if (complete) {
        state->State = FileDownloadState::Finished;
        // An error in the override is not retried: the file stays under its name, but the item
        // counts as failed rather than completed.
        System::Exception* error = managed::CatchManaged([&] { OnCompletedDownload(item); });
        if (error == nullptr) {
            completed_.fetch_add(1, std::memory_order_acq_rel);
        } else {
            LogFailure(state, "Post process error");
            GiveUp(state);
        }
    } else {
        // The count is of retries, not attempts: with 1, the first failure moves CurrentRetryCount
        // from 0 to 1, and the second gives the item up.
        if (state->CurrentRetryCount < retryCountPerDownload_) {
            ++state->CurrentRetryCount;
            // Keeps the high-water mark that OnDownloadProgressChanged needs before Downloaded
            // restarts at 0.
            state->DownloadedOnFailed = std::max(state->DownloadedOnFailed, state->Downloaded);
            state->Downloaded = 0;
            state->State = FileDownloadState::Pending;
        } else {
            // Downloaded still holds the last attempt's bytes here, as only the retry branch
            // clears it.
            LogFailure(state, "Network Error");
            GiveUp(state);
        }
    }
    bool all = stateObjects->Count() > 0;
    // Items given up are Finished too, so completion means nothing is left to do, not that every
    // file arrived; the failed count tells the difference.
    for (auto& entry : *stateObjects) all = all && entry.value->State == FileDownloadState::Finished;
    hasCompleted.store(all, std::memory_order_release);
    if (all && client != nullptr) client->Dispose();
}

void FileDownloader::GiveUp(FileDownloadStateObject* state) {
    failed_.fetch_add(1, std::memory_order_acq_rel);
    state->State = FileDownloadState::Finished;
    if (errorHandling_ != ErrorHandlingMode::AbortingAll) return;
    // Pending items are failed without a log entry. If the third of five files is given up after
    // two successes, failed_ becomes 3 while failedLogs_ gains one entry.
    for (auto& entry : *stateObjects) {
        if (entry.value->State != FileDownloadState::Pending) continue;
        entry.value->State = FileDownloadState::Finished;
        failed_.fetch_add(1, std::memory_order_acq_rel);
    }
}

void FileDownloader::LogFailure(FileDownloadStateObject* state, const char* message) {
    // The caught error is dropped, so a failure to write the log cannot keep the caller from
    // giving the item up.
    managed::CatchManaged([&] {
        failedLogs_->Add(managed::New<FailedLog>(client, state->Item->Url, state->Item->Length, state->Downloaded,
                                                 state->CurrentRetryCount, System::String::New(message)));
    });
}

// --- Binding --------------------------------------------------------------------------------------

MORVA_BIND(WebClient) {
    MORVA_PROPERTY(Timeout);
    MORVA_GETTER(StatusCode);
}

MORVA_BIND(FileDownloadItem) {
    MORVA_FIELD(Url);
    MORVA_FIELD(LocalPath);
    MORVA_FIELD(Length);
}

MORVA_BIND(FileDownloadStateObject) {
    MORVA_FIELD(Item);
    MORVA_FIELD(State);
    MORVA_FIELD(Downloaded);
    MORVA_FIELD(DownloadedOnFailed);
    MORVA_FIELD(CurrentRetryCount);
    MORVA_FIELD(Client);
}

MORVA_BIND(FailedLog) {
    MORVA_FIELD(ResponseStatus);
    MORVA_FIELD(Url);
    MORVA_FIELD(ExpectedDownloadSize);
    MORVA_FIELD(ActualDownloadSize);
    MORVA_FIELD(RetryCount);
    MORVA_FIELD(Message);
}

MORVA_BIND(FileDownloader) {
    MORVA_METHOD(AddItem);
    MORVA_METHOD(AddItems);
    MORVA_METHOD(Start);
    MORVA_GETTER(TotalDownloadSize);
    MORVA_GETTER(IsNeededDownloading);
    MORVA_GETTER(CurrentDownloadSize);
    MORVA_GETTER(HasCompleted);
    MORVA_GETTER(Total);
    MORVA_GETTER(Progress);
    MORVA_GETTER(CompletedDownloadingCount);
    MORVA_GETTER(FailedDownloadingCount);
    MORVA_GETTER(FailedLogs);
    MORVA_PROPERTY(ErrorHandling);
    MORVA_PROPERTY(TimeoutPerDownload);
    MORVA_PROPERTY(RetryCountPerDownload);
    // Bound as virtual, like the next one, because PreDownloader overrides both.
    MORVA_METHOD(ValidateItem, managed::kVirtualMethod);
    MORVA_METHOD(OnCompletedDownload, managed::kVirtualMethod);
}

}  // namespace WebClientExt
