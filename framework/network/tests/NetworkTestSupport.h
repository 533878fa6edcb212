#pragma once
// What the network suites share: recorded framework log lines, recording pool workers, a request
// whose hooks can fail, handlers that write what they receive into a plain record, and frames
// that wait for the loopback server.

#include <string>
#include <vector>

#include "framework/core/logging/Logger.h"
#include "framework/network/HTTPRequest.h"
#include "framework/network/HTTPResponse.h"
#include "framework/network/WWWWorker.h"
#include "framework/network/WebClientWorker.h"
#include "platform/managed/GCHandle.h"

namespace networktest {

namespace N = Pinwale::Network;

// The suites' own managed classes; the services world registers them at start-up.
void RegisterNetworkTestClasses();

class LogRecorder : public Pinwale::ILoggerHandler {
    MORVA_CLASS("PinwaleNetworkTests", LogRecorder, System::Object)
  public:
    void HandleLog(Pinwale::LoggerReport* report) override;
    // "Level|caller|message" per line.
    std::vector<std::string> lines;
};

// Records every framework log line from construction on (all levels); restores the logger after.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& Lines() const { return recorder_.Get()->lines; }
    // Lines whose text contains the fragment.
    size_t Count(const std::string& fragment) const;

  private:
    managed::Handle<LogRecorder> recorder_;
};

// What the recording workers were asked to do, as "pool#index verb url" lines.
std::vector<std::string>& WorkerJournal();

// Pool workers that only record: Connect keeps the request until Finish frees them.
class RecordingWWWWorker : public N::WWWWorker {
    MORVA_CLASS("PinwaleNetworkTests", RecordingWWWWorker, N::WWWWorker)
  public:
    void Initialize() override;
    void Connect(N::HTTPRequest* request) override;
    void Disconnect() override;
    // Ends the exchange with a 200 response to the handler.
    void Finish();
    int32_t index = 0;
};
class RecordingWebClientWorker : public N::WebClientWorker {
    MORVA_CLASS("PinwaleNetworkTests", RecordingWebClientWorker, N::WebClientWorker)
  public:
    void Initialize() override;
    void Connect(N::HTTPRequest* request) override;
    void Disconnect() override;
    void Finish();
    int32_t index = 0;
};

// A POST whose hooks record themselves and fail when told to.
class HookedRequest : public N::Post {
    MORVA_CLASS("PinwaleNetworkTests", HookedRequest, N::Post)
  public:
    explicit HookedRequest(System::String* url) : N::Post(url) {}
    bool failBeforeSend = false;
    std::vector<std::string> hooks;

  protected:
    void OnBeforeSend() override;
    void OnAfterSend() override;
};

// What a request's handlers received.
struct Outcome {
    int responses = 0;
    int errors = 0;
    std::vector<float> progress;
    int status = 0;
    std::string text;
    std::string errorText;
    std::vector<std::pair<std::string, std::string>> headers;
    size_t bytes = 0;
    bool Done() const { return responses + errors > 0; }
    std::string Header(const std::string& name) const;
};
// Sets the three handlers of the request to write into the outcome.
void Observe(N::HTTPRequest* request, Outcome* outcome);

System::String* Text(const char* utf8);
std::string Utf8(System::String* s);

}  // namespace networktest
