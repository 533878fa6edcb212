/*
 * Times the download of one large body from a loopback HTTP server through the game's
 * SimpleRequest, which completes while engine frames are pumped, and through a bare libcurl
 * transfer as the baseline. Both use the same server, built with its random body on first use. A
 * run counts as valid when the received length equals kBody; the contents are not compared.
 */
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <cstdarg>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "framework/core/logging/Logger.h"
#include "game/common/SimpleRequest.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/String.h"
#include "testsupport/EngineFrames.h"
#include "testsupport/GameWorld.h"
#include "testsupport/LoopbackHttpServer.h"

namespace {

// 64 times 1,048,576, or 67,108,864 bytes.
constexpr size_t kBody = 64u << 20;

struct RequestBenchWorld {
    testsupport::LoopbackHttpServer server;
    testsupport::EngineFrames frames;
    RequestBenchWorld() {
        gametest::EnsureGameWorld();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // The fixed seed gives the same body on each run.
        std::mt19937 random(11);
        std::string body(kBody, '\0');
        for (char& c : body) c = char(random());
        testsupport::LoopbackReply reply;
        reply.body = std::move(body);
        reply.contentType = "application/octet-stream";
        server.Script("/master.db", reply);
        frames.Start();
    }
};

RequestBenchWorld& World() {
    static RequestBenchWorld world;
    return world;
}

// One download through the plain request; frames run every millisecond until its bytes arrive.
size_t DownloadWithRequest(RequestBenchWorld& world, System::String* url) {
    // Both callbacks capture these locals by reference. That holds because the function does not
    // return before one of them has set done. The text callback leaves received at 0, so a request
    // that ends that way stops the wait and shows up as a short body in the caller.
    size_t received = 0;
    bool done = false;
    auto* request = managed::New<Vantor::Utils::SimpleRequest>(
        url, managed::NewDelegate<Vantor::Utils::SimpleRequest::BytesCallback>([&](managed::Array<uint8_t>* bytes) {
            received = size_t(bytes->Length());
            done = true;
        }),
        managed::NewDelegate<Vantor::Utils::SimpleRequest::TextCallback>([&](System::String*) { done = true; }),
        nullptr);
    // Keeps a handle on the managed request for as long as the frames are pumped below.
    managed::Handle<Vantor::Utils::SimpleRequest> keep(request);
    request->Send(nullptr);
    while (!done) {
        // Completion is noticed only after a sleep and a frame, so the measured time can include a
        // little over a millisecond of waiting after the last byte.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        world.frames.Frame(1.0 / 60.0);
    }
    return received;
}

// libcurl hands over size * count bytes per call and treats any other return value as an error
// that aborts the transfer, so the full amount is returned.
size_t AppendToVector(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<uint8_t>*>(user);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

size_t DownloadWithCurl(const std::string& url) {
    // Starts empty and grows as data arrives, so the copies made on regrowth are part of the
    // baseline's time.
    std::vector<uint8_t> body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendToVector);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // The length is what tells the caller whether the whole body arrived.
    return body.size();
}

void BM_SimpleRequestDownload(benchmark::State& state) {
    RequestBenchWorld& world = World();
    System::String* url = System::String::New(world.server.Url("/master.db"));
    managed::Handle<System::String> keep(url);
    for (auto _ : state) {
        if (DownloadWithRequest(world, url) != kBody) state.SkipWithError("short body");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBody));
}
// Real time is used because the thread sleeps between frames, which CPU time would leave out.
BENCHMARK(BM_SimpleRequestDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CurlDownload(benchmark::State& state) {
    RequestBenchWorld& world = World();
    const std::string url = world.server.Url("/master.db");
    for (auto _ : state) {
        if (DownloadWithCurl(url) != kBody) state.SkipWithError("short body");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBody));
}
BENCHMARK(BM_CurlDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
