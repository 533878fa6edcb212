/*
 * Times WebClientCustomized on a loopback server for a body kept in memory (plain or gzip), a body
 * written to a file and a batch of small files over TLS; the memory and file cases also run
 * through plain libcurl for comparison. World() starts the scripting world once and scripts the
 * replies, so every benchmark calls it before its timed loop. The client's asynchronous download
 * is turned into a blocking call by waiting on a Completion, so an iteration covers the whole
 * transfer. The batch takes its replies from two TLS servers of its own.
 */
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <random>
#include <string>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "framework/core/CoreRegistration.h"
#include "framework/network/WebClientCustomized.h"
#include "framework/services/ServicesRegistration.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "platform/managed/net/Uri.h"
#include "platform/managed/net/WebSettings.h"
#include "testsupport/LoopbackHttpServer.h"
#include "testsupport/ScriptingSetup.h"

namespace {

constexpr size_t kMemoryBody = 16u << 20;
constexpr size_t kFileBody = 64u << 20;
// A batch download as the title's after the tutorial: small files one after another over TLS.
constexpr int kBatchFiles = 90;
// 24 KiB, so a batch of 90 files moves 90 * 24,576 = 2,211,840 bytes.
constexpr size_t kBatchFileBody = 24u << 10;

void RegisterWebBenchClasses() {
    Pinwale::RegisterFrameworkClasses();
    Pinwale::RegisterServicesClasses();
}

// Text-like data that compresses about as a game server's JSON does.
std::string BenchBody(size_t size) {
    // The fixed seed gives the same bytes on every run, which keeps the compressed size, and so
    // the timings, comparable.
    std::mt19937 random(7);
    const char* words[] = {"\"id\":", "\"name\":\"", "\"level\":", "\"items\":[", "],", "},{", "true", "false"};
    std::string body;
    // The spare 64 bytes take the overshoot of the last round: a round adds at most 9 characters
    // of word and 5 digits, so the string never reallocates before it is cut to size.
    body.reserve(size + 64);
    while (body.size() < size) {
        body += words[random() % 8];
        body += std::to_string(random() % 100000);
    }
    body.resize(size);
    return body;
}

std::string Gzip(const std::string& text) {
    z_stream z{};
    // Window bits 31 are 15 for the largest window plus 16, which makes zlib write a gzip header
    // and trailer instead of its own.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // With room for the worst case that deflateBound gives, a single deflate call with Z_FINISH
    // can write the whole stream; the string is cut to total_out afterwards.
    std::string out(deflateBound(&z, uLong(text.size())), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

struct WebBenchWorld {
    testsupport::LoopbackHttpServer server;
    // The process id keeps two bench processes running at once from writing to the same file.
    std::string file = "/tmp/morva-webclient-bench-" + std::to_string(::getpid()) + ".bin";
    WebBenchWorld() {
        testsupport::ScriptingSetup setup;
        setup.registerGameClasses = &RegisterWebBenchClasses;
        testsupport::StartScriptingWorld(setup);
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        std::string body = BenchBody(kMemoryBody);
        testsupport::LoopbackReply plain;
        plain.body = body;
        plain.contentType = "application/octet-stream";
        server.Script("/plain", plain);
        testsupport::LoopbackReply gzip;
        gzip.body = Gzip(body);
        gzip.contentType = "application/octet-stream";
        gzip.headers = {{"Content-Encoding", "gzip"}};
        server.Script("/gzip", gzip);
        testsupport::LoopbackReply big;
        big.body = BenchBody(kFileBody);
        big.contentType = "application/octet-stream";
        server.Script("/big", big);
    }
    ~WebBenchWorld() { std::remove(file.c_str()); }
};

// Built on the first call and shared by all later ones, so the cost of making and compressing the
// bodies is paid once and outside the timed loops. Its destructor removes the download file at
// exit.
WebBenchWorld& World() {
    static WebBenchWorld world;
    return world;
}

// Carries the result from the completion handler to the waiting thread; the mutex guards both
// finished and bytes.
struct Completion {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    size_t bytes = 0;
};

// The handler captures the local completion by reference, so this function must not return before
// the handler has run; the wait on finished ensures that. The handle keeps the client alive for
// the same time.
size_t DownloadWithClient(const std::string& url) {
    Completion completion;
    auto* client = managed::New<Pinwale::Network::WebClientCustomized>();
    managed::Handle<Pinwale::Network::WebClientCustomized> keep(client);
    client->add_DownloadDataCompleted(managed::NewDelegate<System::Net::DownloadDataCompletedEventHandler>(
        [&completion](System::Object*, System::Net::DownloadDataCompletedEventArgs* e) {
            std::lock_guard<std::mutex> lock(completion.mutex);
            // A missing result counts as 0 bytes, which the callers' size check then reports as a
            // short body.
            completion.bytes = e->get_Result() != nullptr ? size_t(e->get_Result()->Length()) : 0;
            completion.finished = true;
            // Notified with the lock still held: the waiter cannot leave its wait, and so destroy
            // the condition variable on its stack, until this call has been made.
            completion.done.notify_all();
        }));
    client->DownloadDataAsync(managed::New<System::Uri>(System::String::New(url)));
    std::unique_lock<std::mutex> lock(completion.mutex);
    // The predicate also covers a download that completes before the wait starts, when the
    // notification has already gone by.
    completion.done.wait(lock, [&completion] { return completion.finished; });
    return completion.bytes;
}

// Returning any count other than the one passed in would make libcurl abort the transfer.
size_t AppendToString(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

size_t DownloadWithCurl(const std::string& url, bool decode, FILE* file = nullptr) {
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // This both sends the Accept-Encoding header and makes libcurl unpack the answer; without it a
    // gzip body would arrive still compressed.
    if (decode) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    if (file != nullptr) {
        // With no write function set, libcurl writes to this FILE with fwrite.
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    } else {
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendToString);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    }
    curl_easy_perform(curl);
    curl_off_t received = 0;
    curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &received);
    curl_easy_cleanup(curl);
    return file != nullptr ? size_t(received) : body.size();
}

void BM_WebClientMemory(benchmark::State& state) {
    WebBenchWorld& world = World();
    const std::string url = world.server.Url(state.range(0) ? "/gzip" : "/plain");
    for (auto _ : state) {
        if (DownloadWithClient(url) != kMemoryBody) state.SkipWithError("short body");
    }
    // Counts the unpacked size for both arguments, so the gzip and plain rates can be compared
    // directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMemoryBody));
}
// Real time is used because the benchmark thread spends the download waiting, which CPU time would
// not show.
BENCHMARK(BM_WebClientMemory)->Arg(0)->Arg(1)->ArgName("gzip")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlMemory(benchmark::State& state) {
    WebBenchWorld& world = World();
    const std::string url = world.server.Url(state.range(0) ? "/gzip" : "/plain");
    for (auto _ : state) {
        DownloadWithCurl(url, state.range(0) != 0);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kMemoryBody));
}
BENCHMARK(BM_CurlMemory)->Arg(0)->Arg(1)->ArgName("gzip")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WebClientFile(benchmark::State& state) {
    WebBenchWorld& world = World();
    auto* client = managed::New<Pinwale::Network::WebClientCustomized>();
    managed::Handle<Pinwale::Network::WebClientCustomized> keep(client);
    System::String* url = System::String::New(world.server.Url("/big"));
    System::String* file = System::String::New(world.file);
    for (auto _ : state) client->DownloadFile(url, file);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBody));
}
BENCHMARK(BM_WebClientFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlFile(benchmark::State& state) {
    WebBenchWorld& world = World();
    const std::string url = world.server.Url("/big");
    for (auto _ : state) {
        FILE* file = std::fopen(world.file.c_str(), "wb");
        DownloadWithCurl(url, false, file);
        // Closing inside the loop puts the flush of the last buffered bytes into the measured
        // time.
        std::fclose(file);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBody));
}
BENCHMARK(BM_CurlFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The batch from a TLS server that closes each connection with its answer (keep 0: a connection and a handshake per
// file) and from one that keeps it for the next request (keep 1).
struct BatchServer {
    testsupport::LoopbackHttpServer server;
    explicit BatchServer(bool keep) : server(testsupport::LoopbackTlsOptions{"IP:127.0.0.1", keep}) {
        testsupport::LoopbackReply file;
        file.body = BenchBody(kBatchFileBody);
        file.contentType = "application/octet-stream";
        server.Script("/file", file);
    }
};
// BatchAuthorities takes no arguments, so the authority file of the server in use reaches it
// through this global, which must be set before the downloads start.
std::string g_batchAuthorities;
std::string BatchAuthorities() { return g_batchAuthorities; }

void BM_WebClientBatch(benchmark::State& state) {
    World();
    // Static because the library may call this function several times to settle the iteration
    // count; the servers are then started once and reused.
    static BatchServer closing(false);
    static BatchServer keeping(true);
    BatchServer& batch = state.range(0) ? keeping : closing;
    g_batchAuthorities = batch.server.AuthorityFile();
    managed::net::SetCertificateAuthoritiesSource(&BatchAuthorities);
    const std::string url = batch.server.Url("/file");
    // The servers outlive a single call, so their connection count keeps growing and only the
    // difference from here belongs to this run.
    const size_t accepted = batch.server.ConnectionsAccepted();
    for (auto _ : state) {
        for (int i = 0; i < kBatchFiles; ++i)
            if (DownloadWithClient(url) != kBatchFileBody) state.SkipWithError("short body");
    }
    // For example, 180 new connections over 2 iterations give 90 per batch, one for each file.
    state.counters["connections_per_batch"] =
        double(batch.server.ConnectionsAccepted() - accepted) / double(std::max<int64_t>(1, state.iterations()));
    managed::net::SetCertificateAuthoritiesSource(nullptr);
}
BENCHMARK(BM_WebClientBatch)->Arg(0)->Arg(1)->ArgName("keep")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
