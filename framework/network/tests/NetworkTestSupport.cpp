/*
 * Turns log lines, worker calls and handler results into plain strings and counters that a test
 * reads afterwards. Both recording workers write to one shared journal: Connect stores the request
 * and notes it, Disconnect notes and drops it, and Finish drops it and calls the response handler
 * without a note. The journal and the index counters are process-wide and unlocked, so tests clear
 * the journal themselves and do not expect indexes to start at zero.
 */
#include "framework/network/tests/NetworkTestSupport.h"

#include <mutex>

#include "framework/core/logging/DebugFacade.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"

namespace networktest {

// Tests search for text such as "Error|Pinwale.Network.HTTPService|", so the separator and the
// order of the fields must stay.
void LogRecorder::HandleLog(Pinwale::LoggerReport* report) {
    lines.push_back(Utf8(System::String::NewUtf16(Pinwale::LogLevelName(report->get_LogLevel()))) + "|" +
                    Utf8(report->get_CallerName()) + "|" + Utf8(report->get_Message()));
}
MORVA_BIND(LogRecorder) { b.Interface<Pinwale::ILoggerHandler>(); }

// The reset comes before AddHandler, since it would otherwise drop the recorder as it does in the
// destructor.
LogCapture::LogCapture() {
    Pinwale::SetDebugBuildForTests(0);  // release: the bootstrap adds no device handler
    Pinwale::Logger::ResetForTests();
    recorder_.Reset(managed::New<LogRecorder>());
    Pinwale::Logger::AddHandler(recorder_.Get());
    Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::All);
}

LogCapture::~LogCapture() {
    Pinwale::Logger::ResetForTests();
    Pinwale::SetDebugBuildForTests(-1);
}

// Counts lines, not occurrences: a line that holds the fragment twice adds one, and an empty
// fragment matches every line.
size_t LogCapture::Count(const std::string& fragment) const {
    size_t n = 0;
    for (const std::string& line : Lines())
        if (line.find(fragment) != std::string::npos) ++n;
    return n;
}

// Returned by reference so that a test can clear or swap it.
std::vector<std::string>& WorkerJournal() {
    static std::vector<std::string> journal;
    return journal;
}

namespace {
int32_t s_nextWWWIndex = 0;
int32_t s_nextWebClientIndex = 0;

template <class W>
void Note(W* worker, const char* pool, const char* verb) {
    // The URL is read from the worker at this moment, so Connect sets the request first and
    // Disconnect clears it last.
    WorkerJournal().push_back(std::string(pool) + "#" + std::to_string(worker->index) + " " + verb + " " +
                              Utf8(worker->get_Url()));
}

}  // namespace

// The label wraps after 999: the thousand-and-first worker gets 0 again.
void RecordingWWWWorker::Initialize() { index = s_nextWWWIndex++ % 1000; }
void RecordingWWWWorker::Connect(N::HTTPRequest* request) {
    set_Request(request);
    Note(this, "www", "connect");
}
void RecordingWWWWorker::Disconnect() {
    Note(this, "www", "disconnect");
    set_Request(nullptr);
}
void RecordingWWWWorker::Finish() {
    // The worker is freed before the handler runs, so a handler already finds it without a
    // request. A worker with no request or no handler is just freed.
    N::HTTPRequest* request = get_Request();
    set_Request(nullptr);
    if (request != nullptr && request->get_ResponseHandler() != nullptr)
        request->get_ResponseHandler()->Invoke(request, managed::New<N::HTTPResponse>());
}
MORVA_BIND(RecordingWWWWorker) {}

void RecordingWebClientWorker::Initialize() { index = s_nextWebClientIndex++ % 1000; }
void RecordingWebClientWorker::Connect(N::HTTPRequest* request) {
    set_Request(request);
    Note(this, "web", "connect");
}
void RecordingWebClientWorker::Disconnect() {
    Note(this, "web", "disconnect");
    set_Request(nullptr);
}
void RecordingWebClientWorker::Finish() {
    N::HTTPRequest* request = get_Request();
    set_Request(nullptr);
    if (request != nullptr && request->get_ResponseHandler() != nullptr)
        request->get_ResponseHandler()->Invoke(request, managed::New<N::HTTPResponse>());
}
MORVA_BIND(RecordingWebClientWorker) {}

void HookedRequest::OnBeforeSend() {
    // Recorded before the throw, so a failed attempt still shows in the list.
    hooks.push_back("before");
    if (failBeforeSend) managed::ThrowNew<System::InvalidOperationException>("session key was not set");
}
void HookedRequest::OnAfterSend() { hooks.push_back("after"); }
MORVA_BIND(HookedRequest) {}

void RegisterNetworkTestClasses() {
    // Later calls do nothing, so each class is registered once per process.
    static std::once_flag once;
    std::call_once(once, [] {
        managed::ClassList<LogRecorder, RecordingWWWWorker, RecordingWebClientWorker, HookedRequest>::Register(
            managed::GetGameImage());
    });
}

std::string Outcome::Header(const std::string& name) const {
    // The first match wins and case counts. "<absent>" tells a missing header from an empty one.
    for (const auto& [key, value] : headers)
        if (key == name) return value;
    return "<absent>";
}

void Observe(N::HTTPRequest* request, Outcome* outcome) {
    // Shared by both handlers: the fields keep the latest answer, while the two counters add up.
    // The outcome is held by address and must outlive the handlers.
    auto record = [outcome](N::HTTPResponse* response) {
        outcome->status = static_cast<int>(response->get_Status());
        outcome->text = Utf8(response->get_Text());
        outcome->errorText = Utf8(response->get_ErrorText());
        // A null byte array and an empty one both give 0.
        outcome->bytes = response->get_Bytes() != nullptr ? size_t(response->get_Bytes()->Length()) : 0;
        outcome->headers.clear();
        for (auto& entry : *response->get_Headers()) outcome->headers.emplace_back(Utf8(entry.key), Utf8(entry.value));
    };
    request->set_ResponseHandler(
        managed::NewDelegate<N::ResponseDelegate>([outcome, record](N::HTTPRequest*, N::HTTPResponse* response) {
            ++outcome->responses;
            record(response);
        }));
    request->set_ErrorHandler(
        managed::NewDelegate<N::ErrorDelegate>([outcome, record](N::HTTPRequest*, N::HTTPResponse* response) {
            ++outcome->errors;
            record(response);
        }));
    request->set_ProgressHandler(managed::NewDelegate<N::ProgressDelegate>(
        [outcome](N::HTTPRequest*, float progress) { outcome->progress.push_back(progress); }));
}

System::String* Text(const char* utf8) { return System::String::New(utf8); }
std::string Utf8(System::String* s) { return s != nullptr ? s->ToUTF8() : std::string("<null>"); }

}  // namespace networktest
