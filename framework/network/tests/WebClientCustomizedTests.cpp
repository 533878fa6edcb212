// The customized web client against the loopback server: chunked uploads with progress, bodies on
// every method, gzip and deflate bodies, file downloads, cancelling and the in-memory limit.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/network/PartFile.h"
#include "framework/network/WebClientCustomized.h"
#include "framework/network/tests/NetworkTestSupport.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Http.h"
#include "platform/managed/net/Uri.h"
#include "platform/managed/net/WebSettings.h"
#include "testsupport/LoopbackHttpServer.h"

namespace networktest {
namespace {

using testsupport::LoopbackHttpServer;
using testsupport::LoopbackReply;
using Client = N::WebClientCustomized;

// What a client's events reported, written on its transfer thread.
struct ClientEvents {
    // Guards the fields below, since the handlers write them on a transfer thread. Tests read them
    // without the lock once WaitForCompletion has returned, which relies on completion being the
    // last event of a transfer.
    std::mutex mutex;
    std::condition_variable changed;
    bool completed = false;
    bool cancelled = false;
    std::string error;  // "Class: message", empty for none
    // This marker tells a transfer that delivered no bytes object from one that delivered an empty
    // body, which leaves an empty string.
    std::string result = "<none>";
    std::vector<std::pair<int64_t, int32_t>> uploads;    // bytes sent, percentage
    std::vector<std::pair<int64_t, int64_t>> downloads;  // bytes received, total

    bool WaitForCompletion() {
        // The predicate form also handles a completion that arrived before the wait began, and it
        // ignores spurious wake-ups. After twenty seconds without completion the result is false.
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [this] { return completed; });
    }
    void Complete(System::Exception* e, bool wasCancelled, System::Net::ByteArray* bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        completed = true;
        cancelled = wasCancelled;
        if (e != nullptr) error = e->GetClass()->GetFullName() + ": " + e->get_Message()->ToUTF8();
        // The length is passed because a body may contain zero bytes. For a null array, as after
        // an error, a cancel or a file download, the marker stays.
        if (bytes != nullptr) result.assign(reinterpret_cast<const char*>(bytes->begin()), size_t(bytes->Length()));
        // Notifying under the lock keeps the condition variable alive during the call: the waiter
        // cannot return, and the test cannot destroy this object, until the lock is released.
        changed.notify_all();
    }
};

// Wires the completion events of all three kinds of transfer to one ClientEvents, so a test waits
// the same way whichever it starts. The handlers keep the bare pointer, so events must outlive the
// transfer. Callers hold the returned client in a managed::Handle while an asynchronous transfer
// runs.
Client* NewClient(ClientEvents* events) {
    auto* client = managed::New<Client>();
    client->add_DownloadDataCompleted(managed::NewDelegate<System::Net::DownloadDataCompletedEventHandler>(
        [events](System::Object*, System::Net::DownloadDataCompletedEventArgs* e) {
            events->Complete(e->get_Error(), e->get_Cancelled(), e->get_Result());
        }));
    client->add_UploadDataCompleted(managed::NewDelegate<System::Net::UploadDataCompletedEventHandler>(
        [events](System::Object*, System::Net::UploadDataCompletedEventArgs* e) {
            events->Complete(e->get_Error(), e->get_Cancelled(), e->get_Result());
        }));
    client->add_DownloadFileCompleted(managed::NewDelegate<System::ComponentModel::AsyncCompletedEventHandler>(
        [events](System::Object*, System::ComponentModel::AsyncCompletedEventArgs* e) {
            // A file download has no bytes to hand over, so its tests read the file itself and
            // result keeps its marker.
            events->Complete(e->get_Error(), e->get_Cancelled(), nullptr);
        }));
    client->add_UploadProgressChanged(managed::NewDelegate<System::Net::UploadProgressChangedEventHandler>(
        [events](System::Object*, System::Net::UploadProgressChangedEventArgs* e) {
            // Progress handlers take the lock themselves, while the completion handlers leave that
            // to Complete. Taking it in both places would deadlock, as the mutex is not recursive.
            std::lock_guard<std::mutex> lock(events->mutex);
            events->uploads.emplace_back(e->get_BytesSent(), e->get_ProgressPercentage());
        }));
    client->add_DownloadProgressChanged(managed::NewDelegate<System::Net::DownloadProgressChangedEventHandler>(
        [events](System::Object*, System::Net::DownloadProgressChangedEventArgs* e) {
            std::lock_guard<std::mutex> lock(events->mutex);
            events->downloads.emplace_back(e->get_BytesReceived(), e->get_TotalBytesToReceive());
        }));
    return client;
}

System::Uri* UriOf(const std::string& url) { return managed::New<System::Uri>(Text(url.c_str())); }

// Copies the bytes as they are, with no terminator. An empty text gives an array of length 0, not
// null.
System::Net::ByteArray* ByteText(const std::string& text) {
    auto* bytes = System::Net::ByteArray::New(int32_t(text.size()));
    std::copy(text.begin(), text.end(), bytes->begin());
    return bytes;
}

// Compresses the text in one call. The window bits also choose the wrapper: 15 gives a zlib
// stream, and 31, which is 15 + 16, gives a gzip stream.
std::string Deflated(const std::string& text, int windowBits) {
    z_stream z{};
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest possible output for this stream's settings, so it is asked
    // after deflateInit2. With that much room a single deflate call with Z_FINISH can write
    // everything.
    std::string out(deflateBound(&z, uLong(text.size())) + 32, '\0');
    // zlib declares its input pointer without const but only reads through it, so the text is not
    // changed.
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer from its upper bound to the bytes really written. Without this the body
    // would end in zero padding.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A missing file also reads as an empty string, so tests for which that matters ask FileExists as
// well.
std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
bool FileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// Gives each test a server and an empty folder of its own, so that file names and scripted paths
// cannot clash between tests.
class WebClientCustomizedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/morva-webclient-XXXXXX";
        // A fatal failure in SetUp keeps the test body from running, so no test works with an
        // empty folder name.
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // The server is stopped first, so nothing is being served any more while the folder is
        // deleted.
        server_.Stop();
        std::string command = "rm -rf '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    LoopbackHttpServer server_;
    std::string folder_;
};

TEST_F(WebClientCustomizedTest, SocketBufferSizeFallsBackTo4096) {
    Client* client = managed::New<Client>();
    EXPECT_EQ(client->get_SocketBufferSize(), 4096);
    // Only zero and negative sizes fall back to the default. Small positive sizes are kept as
    // given, even a single byte.
    const std::pair<int32_t, int32_t> cases[] = {{0, 4096}, {-1, 4096}, {100, 100}, {1, 1}};
    for (const auto& [given, stored] : cases) {
        client->set_SocketBufferSize(given);
        EXPECT_EQ(client->get_SocketBufferSize(), stored) << given;
    }
}

TEST_F(WebClientCustomizedTest, UploadsGoOutInChunksWithProgress) {
    server_.Script("/up", LoopbackReply{200, {}, "stored"});
    ClientEvents events;
    Client* client = NewClient(&events);
    // The handle keeps the client from being collected while the transfer thread works on it. The
    // local pointer alone is not relied on for that.
    managed::Handle<Client> keep(client);
    const std::string body(10000, 'u');
    client->UploadDataAsync(UriOf(server_.Url("/up")), Text("PUT"), ByteText(body));
    EXPECT_TRUE(client->get_IsBusy());
    ASSERT_TRUE(events.WaitForCompletion());
    EXPECT_EQ(events.error, "");
    EXPECT_EQ(events.result, "stored");
    // 10000 bytes leave in pieces of 4096, 4096 and 1808. The counts are running totals and the
    // percentages are cut, not rounded: 40.96 gives 40 and 81.92 gives 81.
    EXPECT_EQ(events.uploads, (std::vector<std::pair<int64_t, int32_t>>{{4096, 40}, {8192, 81}, {10000, 100}}));
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].method, "PUT");
    EXPECT_EQ(server_.Requests()[0].body, body);
    EXPECT_EQ(server_.Requests()[0].Header("Accept-Encoding"), "gzip, deflate");
    EXPECT_FALSE(server_.Requests()[0].HasHeader("Content-Type"));  // none unless the client names one
    // The test thread gets here as soon as completion is reported, so the client must have stopped
    // being busy before it raises that event.
    EXPECT_FALSE(client->get_IsBusy());

    // A second transfer on a busy client is refused.
    ClientEvents stalled;
    LoopbackReply stall;
    // The stall keeps the first download open long enough for the second call to find the client
    // busy.
    stall.stallMilliseconds = 20000;
    server_.Script("/stall", stall);
    Client* busy = NewClient(&stalled);
    managed::Handle<Client> keepBusy(busy);
    busy->DownloadDataAsync(UriOf(server_.Url("/stall")));
    // The refusal is thrown on the calling thread, not reported through the completion event, and
    // it leaves the running download alone.
    System::Exception* refused =
        managed::CatchManaged([busy, this] { busy->DownloadDataAsync(UriOf(server_.Url("/x"))); });
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(Utf8(refused->get_Message()), "WebClient does not support concurrent I/O operations.");
    // A cancel ends it with the cancelled flag only.
    busy->CancelAsync();
    ASSERT_TRUE(stalled.WaitForCompletion());
    EXPECT_TRUE(stalled.cancelled);
    EXPECT_EQ(stalled.error, "");
    EXPECT_EQ(stalled.result, "<none>");
}

// A forbidden body is reported through the completion event and the request never reaches the
// server. A missing address is a caller's mistake and is thrown at once by the call itself.
TEST_F(WebClientCustomizedTest, DeleteMayCarryABodyAndBodylessMethodsRefuseOne) {
    server_.Script("/item", LoopbackReply{200, {}, "gone"});
    struct Case {
        const char* method;
        const char* error;
    };
    const Case cases[] = {
        {"DELETE", ""},
        {"GET", "System.Net.ProtocolViolationException: Cannot send data when method is: GET"},
        {"HEAD", "System.Net.ProtocolViolationException: Cannot send data when method is: HEAD"},
        {"TRACE", "System.Net.ProtocolViolationException: Cannot send data when method is: TRACE"},
        {"CONNECT", "System.Net.ProtocolViolationException: Cannot send data when method is: CONNECT"},
    };
    for (const Case& c : cases) {
        server_.ClearRequests();
        ClientEvents events;
        Client* client = NewClient(&events);
        managed::Handle<Client> keep(client);
        client->UploadDataAsync(UriOf(server_.Url("/item")), Text(c.method), ByteText("id=7"));
        ASSERT_TRUE(events.WaitForCompletion()) << c.method;
        EXPECT_EQ(events.error, c.error) << c.method;
        // An empty expected error marks the one row that goes through, the DELETE row, which is
        // why its method and body can be written out here.
        if (*c.error == '\0') {
            ASSERT_EQ(server_.Requests().size(), 1u);
            EXPECT_EQ(server_.Requests()[0].method, "DELETE");
            EXPECT_EQ(server_.Requests()[0].body, "id=7");
        } else {
            // The check for a body must come before anything is sent, so the server has recorded
            // nothing.
            EXPECT_TRUE(server_.Requests().empty()) << c.method;
        }
    }
    ClientEvents none;
    Client* client = NewClient(&none);
    System::Exception* missing =
        managed::CatchManaged([client] { client->UploadDataAsync(nullptr, Text("POST"), nullptr); });
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(Utf8(missing->get_Message()), "Value cannot be null.\nParameter name: address");
}

TEST_F(WebClientCustomizedTest, ExactlyGzipAndDeflateBodiesAreDecoded) {
    const std::string text = std::string(5000, 'z') + "end";
    struct Case {
        const char* encoding;
        std::string body;
        std::string expected;
    };
    // The encoding name is compared with its case. "GZIP" therefore expects the compressed bytes
    // back unchanged, while "gzip" with the same body expects the text.
    const Case cases[] = {
        {"gzip", Deflated(text, 31), text},
        {"deflate", Deflated(text, 15), text},
        {"GZIP", Deflated(text, 31), Deflated(text, 31)},  // another spelling is delivered as it came
        {"", text, text},
    };
    for (const Case& c : cases) {
        LoopbackReply reply;
        reply.body = c.body;
        reply.contentType = "application/octet-stream";  // the server compresses no such body itself
        // The row without an encoding sends no Content-Encoding header at all, not an empty one.
        if (*c.encoding != '\0') reply.headers = {{"Content-Encoding", c.encoding}};
        server_.Script("/coded", reply);
        ClientEvents events;
        Client* client = NewClient(&events);
        managed::Handle<Client> keep(client);
        client->DownloadDataAsync(UriOf(server_.Url("/coded")));
        ASSERT_TRUE(events.WaitForCompletion()) << c.encoding;
        EXPECT_EQ(events.error, "") << c.encoding;
        EXPECT_EQ(events.result, c.expected) << c.encoding;
        // A decoded body has no known length while it is read.
        if (std::string(c.encoding) == "gzip") {
            // Progress counts decoded bytes, while a length sent by the server counts compressed
            // ones. The two cannot be compared, so the total is reported as -1.
            EXPECT_EQ(events.downloads.back().second, -1);
        }
    }
}

TEST_F(WebClientCustomizedTest, AnInMemoryBodyPastTheLimitFails) {
    LoopbackReply bomb;
    // 4 MiB of zeros shrink to a few kilobytes, so the body as sent is far below the 1 MiB limit.
    // Only a limit that counts decoded bytes can stop it.
    bomb.body = Deflated(std::string(4 << 20, '\0'), 31);
    bomb.contentType = "application/octet-stream";
    bomb.headers = {{"Content-Encoding", "gzip"}};
    server_.Script("/bomb", bomb);
    managed::net::SetInMemoryBodyLimit(1 << 20);
    ClientEvents events;
    Client* client = NewClient(&events);
    managed::Handle<Client> keep(client);
    client->DownloadDataAsync(UriOf(server_.Url("/bomb")));
    ASSERT_TRUE(events.WaitForCompletion());
    // The limit applies to the whole process, so it goes back to 256 MiB before the checks, where
    // later tests expect it.
    managed::net::SetInMemoryBodyLimit(size_t(256) << 20);
    EXPECT_EQ(events.error, "System.Net.WebException: The response body is larger than the in-memory limit.");
    // The part that was read before the limit was reached is dropped, not handed over as a result.
    EXPECT_EQ(events.result, "<none>");
}

TEST_F(WebClientCustomizedTest, FileDownloadsReplaceTheFileOnlyWhenComplete) {
    const std::string target = folder_ + "/asset.bin";
    // Empty and unknown-length bodies.
    server_.Script("/empty", LoopbackReply{200, {}, ""});
    LoopbackReply chunked;
    chunked.body = std::string(100000, 'c');
    chunked.chunkSize = 50000;
    chunked.contentType = "application/octet-stream";
    server_.Script("/chunked", chunked);
    Client* client = managed::New<Client>();
    // A body of no bytes must still create the file, which is why existence and content are
    // checked separately.
    client->DownloadFile(Text(server_.Url("/empty").c_str()), Text(target.c_str()));
    EXPECT_TRUE(FileExists(target));
    EXPECT_EQ(FileText(target), "");

    ClientEvents events;
    Client* async = NewClient(&events);
    managed::Handle<Client> keep(async);
    // The target exists already, left empty by the download above, so this also shows that a
    // finished download replaces an earlier file.
    async->DownloadFileAsync(UriOf(server_.Url("/chunked")), Text(target.c_str()));
    ASSERT_TRUE(events.WaitForCompletion());
    EXPECT_EQ(events.error, "");
    EXPECT_EQ(FileText(target), chunked.body);
    int64_t previous = 0;
    for (const auto& [received, total] : events.downloads) {
        // The received counts are running totals, so the difference is the size of one read, at
        // most 32768 bytes. 100000 bytes therefore need at least four reports, because three cover
        // only 98304.
        EXPECT_LE(received - previous, 32768);
        // A chunked answer names no length, so the total stays unknown right up to the last
        // report.
        EXPECT_EQ(total, -1);
        previous = received;
    }
    // After the loop this is the last running total, which has to cover the whole body.
    EXPECT_EQ(previous, 100000);

    // A failed download leaves the earlier file and no part file.
    LoopbackReply cut;
    cut.closeWithoutAnswer = true;
    server_.Script("/cut", cut);
    System::Exception* error =
        managed::CatchManaged([&] { client->DownloadFile(UriOf(server_.Url("/cut")), Text(target.c_str())); });
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetClass()->GetFullName(), "System.Net.WebException");
    EXPECT_EQ(FileText(target), chunked.body);
    EXPECT_FALSE(FileExists(target + ".part"));
    // A failure must release the client too. The next call uses the same one and would otherwise
    // be refused as busy.
    EXPECT_FALSE(client->get_IsBusy());
    // A file that cannot be made is an error wrapped as the client's own.
    System::Exception* unwritable = managed::CatchManaged(
        [&] { client->DownloadFile(UriOf(server_.Url("/empty")), Text((folder_ + "/missing/x").c_str())); });
    ASSERT_NE(unwritable, nullptr);
    EXPECT_EQ(Utf8(unwritable->get_Message()), "An error occurred performing a WebClient request.");
}

// Two downloads of one file at once (two clients, one address) each write a part file of their own: both end
// well and the file is whole, however their pieces interleave. A cancelled or failed download gives its part file
// up, so the next download of the file writes the plain one again.
TEST_F(WebClientCustomizedTest, TwoDownloadsOfOneFileAtOnceBothEndWithTheWholeFile) {
    const std::string target = folder_ + "/shared.bin";
    LoopbackReply slow;
    // The letters repeat every 23 bytes while a chunk has 2000, and 2000 % 23 = 22. Neighbouring
    // chunks therefore start on different letters, so a swapped or repeated piece would change the
    // file.
    for (int i = 0; i < 40000; ++i) slow.body += char('a' + i % 23);
    slow.chunkSize = 2000;
    // 40000 / 2000 = 20 chunks with 3 ms pauses stretch each transfer to some tens of
    // milliseconds, which gives the two downloads time to overlap.
    slow.chunkPauseMilliseconds = 3;
    slow.contentType = "application/octet-stream";
    server_.Script("/shared", slow);
    ClientEvents first, second;
    managed::Handle<Client> one(NewClient(&first));
    managed::Handle<Client> two(NewClient(&second));
    one->DownloadFileAsync(UriOf(server_.Url("/shared")), Text(target.c_str()));
    two->DownloadFileAsync(UriOf(server_.Url("/shared")), Text(target.c_str()));
    ASSERT_TRUE(first.WaitForCompletion());
    ASSERT_TRUE(second.WaitForCompletion());
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(second.error, "");
    EXPECT_EQ(FileText(target), slow.body);
    // These are the names the two downloads may claim: the plain one, and a numbered one when the
    // plain one is taken.
    for (const char* part : {".part", ".2.part"}) {
        EXPECT_FALSE(FileExists(target + part)) << part;
        // The claim is tracked apart from the file. A name still held after its file is gone would
        // push later downloads on to numbered names.
        EXPECT_FALSE(Pinwale::Network::IsPartFileClaimed(target + part)) << part;
    }

    // Cancelled while the answer stalls: no part file left, none held.
    LoopbackReply stalled;
    stalled.body = "late";
    stalled.stallMilliseconds = 20000;
    server_.Script("/stalled", stalled);
    ClientEvents cancelled;
    managed::Handle<Client> three(NewClient(&cancelled));
    three->DownloadFileAsync(UriOf(server_.Url("/stalled")), Text(target.c_str()));
    // The claim is made on the transfer thread, so the test waits for it, up to 2000 steps of 1
    // ms. Cancelling earlier could end the download before there was a part file to give up.
    for (int i = 0; i < 2000 && !Pinwale::Network::IsPartFileClaimed(target + ".part"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The loop also ends when its steps run out, so the claim is checked again before cancelling.
    EXPECT_TRUE(Pinwale::Network::IsPartFileClaimed(target + ".part"));
    three->CancelAsync();
    ASSERT_TRUE(cancelled.WaitForCompletion());
    EXPECT_TRUE(cancelled.cancelled);
    // Checked straight after completion, so the claim must be released before the event is raised,
    // not some time later.
    EXPECT_FALSE(Pinwale::Network::IsPartFileClaimed(target + ".part"));
    EXPECT_FALSE(FileExists(target + ".part"));
    EXPECT_EQ(FileText(target), slow.body) << "the earlier file stays";

    // Failed: the same.
    server_.Script("/missing", LoopbackReply{404, {}, "no such file"});
    System::Exception* error =
        managed::CatchManaged([&] { one->DownloadFile(UriOf(server_.Url("/missing")), Text(target.c_str())); });
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(Pinwale::Network::IsPartFileClaimed(target + ".part"));
    EXPECT_FALSE(FileExists(target + ".part"));
    // The answer with status 404 has a body of its own, and that text must not end up in the
    // target file.
    EXPECT_EQ(FileText(target), slow.body);
}

TEST_F(WebClientCustomizedTest, AHeadResponseGivesAnEmptyBody) {
    server_.Script("/head", LoopbackReply{200, {}, "not sent"});
    // This test makes its request directly instead of through a client, so the classes are
    // registered here before WebRequest::Create is asked for one.
    managed::RegisterNetClasses();
    auto* request =
        static_cast<System::Net::HttpWebRequest*>(System::Net::WebRequest::Create(UriOf(server_.Url("/head"))));
    request->set_Method(Text("HEAD"));
    auto* response = static_cast<System::Net::HttpWebResponse*>(request->GetResponse());
    System::IO::Stream* body = N::HttpWebResponseExtensions::GetResponseStreamExtended(response);
    // Compares identity, not content: a response to HEAD must give the shared null stream, so the
    // caller can read it to its end at once without a null check.
    EXPECT_EQ(body, System::IO::Stream::get_Null());
    response->Close();
    // The closed state is checked before the HEAD shortcut: after Close the same call throws
    // instead of returning the null stream again.
    System::Exception* disposed =
        managed::CatchManaged([response] { N::HttpWebResponseExtensions::GetResponseStreamExtended(response); });
    ASSERT_NE(disposed, nullptr);
    EXPECT_EQ(disposed->GetClass()->GetFullName(), "System.ObjectDisposedException");
}

}  // namespace
}  // namespace networktest
