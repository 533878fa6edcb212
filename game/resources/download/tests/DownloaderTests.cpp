// The batch file downloader and the pre-downloader against a loopback asset host: one file at a
// time, retries that never count bytes twice, the two error modes, and files that are complete or
// absent under their names.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "game/resources/core/FileSystem.h"
#include "game/resources/core/ResourceManagerImpl.h"
#include "game/resources/core/tests/ResourcesWorld.h"
#include "game/resources/core/tests/TestPlugins.h"
#include "game/resources/download/PreDownloader.h"
#include "game/resources/download/WebClientExt.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"

namespace resourcestest {
namespace {
using WebClientExt::ErrorHandlingMode;
using WebClientExt::FileDownloader;
using WebClientExt::FileDownloadItem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<none>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }
std::string Body(size_t size, char fill = 'x') { return std::string(size, fill); }

// The asset host: per path, a list of answers used in turn (the last one repeats).
class AssetHost {
  public:
    enum Kind { Full, Status404, CutAfter };
    struct Answer {
        Kind kind = Full;
        std::string body;
        size_t cut = 0;    // CutAfter: bytes sent before the connection is closed
        size_t chunk = 0;  // Full: sent in pieces of this size (one read each)
    };
    // The port is bound before the server thread starts, so port_ is final before Url can be
    // called, and the constructor returns only once the server reports that it is running.
    AssetHost() {
        server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) { Answer(req, res); });
        // One request per connection, so a retry or the next file arrives on a fresh one and a cut
        // answer cannot disturb the request after it.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Stopping the server makes listen_after_bind return, which lets the join end. Destroying
    // thread_ while it is still joinable would terminate the process.
    ~AssetHost() {
        server_.stop();
        thread_.join();
    }
    // Replaces the path's whole list but leaves its request count alone: a list set after two
    // requests begins with its third answer. The type is spelled "struct Answer" because the
    // method of the same name hides the plain name.
    void Script(const std::string& path, std::vector<struct Answer> answers) {
        std::lock_guard<std::mutex> lock(mutex_);
        answers_[path] = std::move(answers);
    }
    // Requests answered with 404 count too. A path that was never requested gives 0, because the
    // map inserts a zero for it.
    int Requests(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        return counts_[path];
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  private:
    void Answer(const httplib::Request& req, httplib::Response& res) {
        struct Answer answer;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // The request is counted before the path is looked up, so a path without a script is
            // counted as well.
            const int n = counts_[req.path]++;
            auto it = answers_.find(req.path);
            if (it == answers_.end() || it->second.empty()) {
                res.status = 404;
                return;
            }
            // Here n is the number of earlier requests for this path: with two answers, requests
            // one to four use indexes 0, 1, 1 and 1. The empty list has already returned, so
            // size() - 1 cannot wrap. The answer is copied so that the lock is not held while the
            // body is sent.
            answer = it->second[std::min<size_t>(n, it->second.size() - 1)];
        }
        if (answer.kind == Status404) {
            res.status = 404;
            return;
        }
        // The provider below runs after this method has returned, so it captures its own copy of
        // the body.
        const std::string body = answer.body;
        // The full body size is announced even for a cut: a cut of 400 in a body of 1,000 promises
        // 1,000 bytes and delivers 400.
        const size_t cut = answer.kind == CutAfter ? answer.cut : body.size();
        const size_t chunk = answer.chunk != 0 ? answer.chunk : body.size();
        res.set_content_provider(
            body.size(), "application/octet-stream",
            [body, cut, chunk](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset >= cut) return false;  // the connection is cut
                // Without a chunk size, a cut of 400 in 1,000 bytes sends min(1000, 400) = 400 at
                // once, and the next call comes with offset 400 and ends the transfer. A chunk of
                // 100 without a cut takes ten calls.
                const size_t n = std::min(chunk, cut - offset);
                sink.write(body.data() + offset, n);
                // The pause between pieces keeps them from running together into one read at the
                // client.
                std::this_thread::sleep_for(std::chrono::milliseconds(chunk != body.size() ? 2 : 0));
                return true;
            });
    }
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Guards answers_ and counts_, which the server's threads use while the test thread scripts
    // and counts.
    std::mutex mutex_;
    std::map<std::string, std::vector<struct Answer>> answers_;
    std::map<std::string, int> counts_;
};

class DownloaderTest : public ResourcesTest {
  protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        // The folder is only named here, not made, so a test that writes a file into it beforehand
        // has to create it first.
        dir_ = folder_ + "/downloads";
    }
    // The length is what the batch is told to expect, not what the host sends; a test makes a
    // transfer short by letting the two differ.
    FileDownloadItem* Item(const std::string& path, int64_t length, const std::string& local) {
        return managed::New<FileDownloadItem>(S(host_.Url(path).c_str()), S((dir_ + "/" + local).c_str()), length);
    }
    // Gives up after 20 seconds, so a stuck batch fails the test instead of hanging it. The flag
    // is read once more at the end, which still accepts a batch that finishes right at the
    // deadline.
    static bool WaitFor(FileDownloader* batch) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!batch->get_HasCompleted() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return batch->get_HasCompleted();
    }
    AssetHost host_;
    std::string dir_;
};

TEST_F(DownloaderTest, FilesAreFetchedOneAfterAnotherIntoTheirPaths) {
    host_.Script("/a", {{AssetHost::Full, Body(100, 'a'), 0, 0}});
    host_.Script("/b", {{AssetHost::Full, Body(300, 'b'), 0, 0}});
    managed::Handle<FileDownloader> batch(managed::New<FileDownloader>());
    batch->AddItem(Item("/a", 100, "x/y/a.bin"));
    batch->AddItem(Item("/a", 100, "other.bin"));  // the same URL: ignored
    batch->AddItem(Item("/b", 300, "b.bin"));
    // The ignored duplicate adds neither to the count nor to the size, which is 100 + 300 = 400.
    EXPECT_EQ(batch->get_Total(), 2);
    EXPECT_EQ(batch->get_TotalDownloadSize(), 400);
    EXPECT_TRUE(batch->get_IsNeededDownloading());
    batch->Start();
    ASSERT_TRUE(WaitFor(batch.Get()));
    EXPECT_EQ(ReadFile(dir_ + "/x/y/a.bin"), Body(100, 'a')) << "folders made as needed";
    EXPECT_EQ(ReadFile(dir_ + "/b.bin"), Body(300, 'b'));
    EXPECT_FALSE(Exists(dir_ + "/other.bin"));
    EXPECT_FALSE(Exists(dir_ + "/b.bin.part"));
    EXPECT_EQ(batch->get_CompletedDownloadingCount(), 2);
    EXPECT_EQ(batch->get_FailedDownloadingCount(), 0);
    EXPECT_EQ(batch->get_CurrentDownloadSize(), 400);
    EXPECT_EQ(batch->get_FailedLogs()->Count(), 0);
    EXPECT_EQ(host_.Requests("/a"), 1);
}

TEST_F(DownloaderTest, AnEmptyBatchRequestsNothingAndNeverCompletes) {
    managed::Handle<FileDownloader> batch(managed::New<FileDownloader>());
    EXPECT_FALSE(batch->get_IsNeededDownloading());
    batch->Start();
    // Nothing signals that a batch stays idle, so the test gives it a moment before looking.
    // WaitFor would spend its full 20 seconds here, since an empty batch never reports completion.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(batch->get_HasCompleted());
    EXPECT_EQ(batch->get_Total(), 0);
}

TEST_F(DownloaderTest, RetriesCountEachByteOnceAndGiveUpAfterTheLastAttempt) {
    // 700 bytes of a 1,000-byte file, then the whole file in reads of 100: 700 + 300 counted.
    host_.Script("/retried", {{AssetHost::Full, Body(700, 'r'), 0, 0}, {AssetHost::Full, Body(1000, 'R'), 0, 100}});
    host_.Script("/missing", {{AssetHost::Status404, "", 0, 0}});
    managed::Handle<FileDownloader> batch(managed::New<FileDownloader>());
    batch->set_ErrorHandling(ErrorHandlingMode::Continuity);
    batch->AddItem(Item("/retried", 1000, "retried.bin"));
    batch->AddItem(Item("/missing", 50, "missing.bin"));
    batch->Start();
    ASSERT_TRUE(WaitFor(batch.Get()));
    EXPECT_EQ(ReadFile(dir_ + "/retried.bin"), Body(1000, 'R'));
    // The first attempt counts 700. In the second, the first seven reads of 100 cover bytes
    // already counted and only the last three add to the sum; counting each attempt in full would
    // give 1,700.
    EXPECT_EQ(batch->get_CurrentDownloadSize(), 1000);
    EXPECT_EQ(host_.Requests("/retried"), 2);
    EXPECT_EQ(host_.Requests("/missing"), 2) << "one retry by default";
    EXPECT_EQ(batch->get_CompletedDownloadingCount(), 1);
    EXPECT_EQ(batch->get_FailedDownloadingCount(), 1);
    ASSERT_EQ(batch->get_FailedLogs()->Count(), 1);
    WebClientExt::FailedLog* log = batch->get_FailedLogs()->get_Item(0);
    EXPECT_EQ(U(log->Message), "Network Error");
    // The log counts repeats, not attempts: two requests are one retry.
    EXPECT_EQ(log->RetryCount, 1);
    EXPECT_EQ(log->ResponseStatus, 404);
    EXPECT_EQ(log->ExpectedDownloadSize, 50);
    EXPECT_FALSE(Exists(dir_ + "/missing.bin"));
}

TEST_F(DownloaderTest, ErrorModesDecideWhetherTheRestIsFetched) {
    for (ErrorHandlingMode mode : {ErrorHandlingMode::AbortingAll, ErrorHandlingMode::Continuity}) {
        // The host lives through both rounds of the loop, so each mode uses its own paths to start
        // from request counts of zero.
        const std::string prefix = mode == ErrorHandlingMode::AbortingAll ? "/abort" : "/go";
        managed::Handle<FileDownloader> batch(managed::New<FileDownloader>());
        batch->set_ErrorHandling(mode);
        for (int i = 1; i <= 5; ++i) {
            const std::string path = prefix + std::to_string(i);
            host_.Script(path, {{i == 2 ? AssetHost::Status404 : AssetHost::Full, Body(10), 0, 0}});
            batch->AddItem(Item(path, 10, path.substr(1) + ".bin"));
        }
        batch->Start();
        ASSERT_TRUE(WaitFor(batch.Get()));
        const bool aborting = mode == ErrorHandlingMode::AbortingAll;
        // File 2 of 5 fails. When aborting, only file 1 is complete, and files 3 to 5 count as
        // failed along with file 2 although they were never requested: 1 + 4. Otherwise only file
        // 2 is lost: 4 + 1.
        EXPECT_EQ(batch->get_CompletedDownloadingCount(), aborting ? 1 : 4);
        EXPECT_EQ(batch->get_FailedDownloadingCount(), aborting ? 4 : 1);
        for (int i = 3; i <= 5; ++i) EXPECT_EQ(host_.Requests(prefix + std::to_string(i)), aborting ? 0 : 1);
    }
}

TEST_F(DownloaderTest, ACutOrShortTransferNeverReplacesTheFileUnderItsName) {
    host_.Script("/cut", {{AssetHost::CutAfter, Body(1000, 'n'), 400, 0}});
    host_.Script("/nofolder", {{AssetHost::Full, Body(10, 'f'), 0, 0}});
    // The response is complete as HTTP, 500 bytes announced and 500 sent, so only the comparison
    // with the expected 1,000 reveals that the file is short.
    host_.Script("/short", {{AssetHost::Full, Body(500, 's'), 0, 0}});
    ::mkdir(dir_.c_str(), 0700);
    // This file has two roles: its content must survive the cut transfer, and being a plain file
    // it blocks the folder that the first item needs.
    WriteFile(dir_ + "/cut.bin", "previous");
    managed::Handle<FileDownloader> batch(managed::New<FileDownloader>());
    batch->set_ErrorHandling(ErrorHandlingMode::Continuity);
    batch->AddItem(Item("/nofolder", 10, "cut.bin/below/f.bin"));  // its folder cannot be made: a file is in the way
    batch->AddItem(Item("/cut", 1000, "cut.bin"));
    batch->AddItem(Item("/short", 1000, "short.bin"));
    batch->Start();
    ASSERT_TRUE(WaitFor(batch.Get()));
    EXPECT_EQ(ReadFile(dir_ + "/cut.bin"), "previous");
    EXPECT_FALSE(Exists(dir_ + "/short.bin"));
    EXPECT_FALSE(Exists(dir_ + "/cut.bin.part"));
    EXPECT_FALSE(Exists(dir_ + "/short.bin.part"));
    EXPECT_EQ(host_.Requests("/short"), 2) << "a short file is retried like a network error";
    // The folder is tried before the host is asked, so this failure costs no request.
    EXPECT_EQ(host_.Requests("/nofolder"), 0);
    EXPECT_EQ(batch->get_FailedDownloadingCount(), 3) << "the folder failure counts, and the next files still start";
}

TEST_F(DownloaderTest, AFullDiskFailsTheFileAndTheNextOneStillStarts) {
    host_.Script("/big", {{AssetHost::Full, Body(256 * 1024, 'g'), 0, 0}});
    host_.Script("/small", {{AssetHost::Full, Body(10, 's'), 0, 0}});
    ::mkdir(dir_.c_str(), 0700);
    WriteFile(dir_ + "/big.bin", "previous");
    // Writes past 64 KiB fail as on a full disk (the signal such a write raises is ignored).
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    // Only the soft limit is lowered; the hard limit stays as it was, so the process may raise the
    // soft one again afterwards. The limit holds for the whole process, including the transfer
    // thread.
    limited.rlim_cur = 64 * 1024;
    // By default this signal ends the process. Ignored, it leaves the write to fail with an error
    // that the downloader can handle.
    void (*oldHandler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    managed::Handle<FileDownloader> batch(managed::New<FileDownloader>());
    batch->set_ErrorHandling(ErrorHandlingMode::Continuity);
    batch->AddItem(Item("/big", 256 * 1024, "big.bin"));
    batch->AddItem(Item("/small", 10, "small.bin"));
    batch->Start();
    // The result is kept and asserted only after the limit and the signal handler are restored: a
    // failing ASSERT leaves the test at once, and later tests would then run under the limit.
    const bool done = WaitFor(batch.Get());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(done);
    EXPECT_EQ(ReadFile(dir_ + "/big.bin"), "previous");
    EXPECT_FALSE(Exists(dir_ + "/big.bin.part"));
    EXPECT_EQ(ReadFile(dir_ + "/small.bin"), Body(10, 's'));
    EXPECT_EQ(batch->get_FailedDownloadingCount(), 1);
    EXPECT_EQ(batch->get_CompletedDownloadingCount(), 1);
}

TEST_F(DownloaderTest, PreDownloadsSkipCurrentFilesAndIndexFinishedOnes) {
    Pellings::ResourceManagerImpl* rmi = AssembleManager();
    Pellings::FileSystem* index = rmi->Filesystem;
    index->Format();
    const std::string root = U(Pellings::FileSystem::get_FSPath());
    host_.Script("/same", {{AssetHost::Full, Body(5, 'o'), 0, 0}});
    host_.Script("/newer", {{AssetHost::Full, Body(8, 'n'), 0, 0}});
    host_.Script("/broken", {{AssetHost::Status404, "", 0, 0}});
    // The test writes no file for this entry, so skipping it rests on the index alone: version 3
    // is recorded and version 3 is offered.
    index->AddEntry(S("bundles/same.byte"), 3);
    index->AddEntry(S("bundles/newer.byte"), 3);
    ::mkdir((root + "/bundles").c_str(), 0700);
    WriteFile(root + "/bundles/newer.byte", "old");
    auto asset = [this](int32_t version, const char* url, const char* path, int64_t size) {
        return static_cast<Pellings::PluginVantor::IPreDownloadAsset*>(
            managed::New<TestPreDownloadAsset>(version, S(host_.Url(url).c_str()), S(path), size));
    };
    auto* assets = managed::New<System::Collections::Generic::List<Pellings::PluginVantor::IPreDownloadAsset*>>();
    assets->Add(asset(3, "/same", "bundles/same.byte", 5));
    assets->Add(asset(4, "/newer", "bundles/newer.byte", 8));
    assets->Add(asset(1, "/broken", "raw/broken.pb", 9));
    assets->Add(asset(1, "/newer", "bundles/again.byte", 8));  // the same URL as an earlier item
    assets->Add(asset(1, "/escape", "../escape", 1));          // a path that would leave the cache
    managed::Handle<Pellings::PluginVantor::PreDownloader> batch(
        managed::New<Pellings::PluginVantor::PreDownloader>(rmi));
    batch->set_ErrorHandling(ErrorHandlingMode::Continuity);
    // Drops errors logged so far, so the count below covers only AddPreDownload.
    TakeLoggerErrors();
    batch->AddPreDownload(assets);
    // Of five assets two remain, the newer and the broken one, with 8 + 9 = 17 bytes. The others
    // are current, a repeated URL, and a path outside the cache.
    EXPECT_EQ(batch->get_Total(), 2);
    EXPECT_EQ(batch->get_TotalDownloadSize(), 17) << "the current file does not count";
    EXPECT_EQ(TakeLoggerErrors().size(), 1u) << "the escaping path is reported";
    batch->Start();
    ASSERT_TRUE(WaitFor(batch.Get()));
    EXPECT_EQ(ReadFile(root + "/bundles/newer.byte"), Body(8, 'n'));
    // The entry moves from 3 to 4 with the finished download, while the failed file below gets no
    // entry at all.
    EXPECT_EQ(index->GetVersion(S("bundles/newer.byte")), 4);
    EXPECT_EQ(index->GetVersion(S("bundles/same.byte")), 3);
    EXPECT_FALSE(index->Contains(S("raw/broken.pb")));
    EXPECT_EQ(host_.Requests("/same"), 0);
    EXPECT_EQ(host_.Requests("/escape"), 0);
    // A second FileSystem object shares no memory with the first, so the version it reports must
    // have been read back from disk.
    EXPECT_EQ(managed::New<Pellings::FileSystem>()->GetVersion(S("bundles/newer.byte")), 4) << "kept on disk";
}
}  // namespace
}  // namespace resourcestest
