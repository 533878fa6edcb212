#pragma once
// The network layer's process-wide settings: what every new request starts with and is clamped
// to, the worker pool sizes, the stub provider and which request types travel over the web
// client (every other type over the engine's web request). Setters store what they are given;
// requests clamp when they copy. Main thread.

#include <cstdint>

#include "framework/core/lang/Callables.h"
#include "framework/network/HTTPTypes.h"
#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"

namespace Pinwale::Network {

class StubRequestResult;
using StubRequestProvider = Pinwale::Func<HTTPRequest*, StubRequestResult*>;
using RequestTypeArray = managed::Array<HTTPRequestType>;

class Config : public System::Object {
    MORVA_CLASS("Pinwale.Network", Config, System::Object)
  public:
    static constexpr int32_t DefaultWwwConnectionPoolSize = 5;
    static constexpr int32_t DefaultWebClientConnectionPoolSize = 5;
    static constexpr float DefaultTimeout = 10.0f;
    static constexpr float DefaultMaxTimeout = 60.0f;
    static constexpr int32_t DefaultRetryCount = 0;
    static constexpr int32_t DefaultMaxRetryCount = 3;
    static constexpr float DefaultProgressInterval = 0.5f;
    static constexpr int32_t DefaultBundleVersion = 1;
    static constexpr bool DefaultSyncRequest = false;
    static constexpr bool DefaultStubRequest = false;
    // Binary, Text, Download: the one shared default array.
    static RequestTypeArray* get_DefaultHTTPRequestTypesUsingWebClient();

    static int32_t get_WwwConnectionPoolSize();
    static void set_WwwConnectionPoolSize(int32_t value);
    static int32_t get_WebClientConnectionPoolSize();
    static void set_WebClientConnectionPoolSize(int32_t value);
    static float get_Timeout();
    static void set_Timeout(float value);
    static float get_MaxTimeout();
    static void set_MaxTimeout(float value);
    static int32_t get_RetryCount();
    static void set_RetryCount(int32_t value);
    static int32_t get_MaxRetryCount();
    static void set_MaxRetryCount(int32_t value);
    static float get_ProgressInterval();
    static void set_ProgressInterval(float value);
    static int32_t get_BundleVersion();
    static void set_BundleVersion(int32_t value);
    static bool get_SyncRequest();
    static void set_SyncRequest(bool value);
    static bool get_StubRequest();
    static void set_StubRequest(bool value);
    static StubRequestProvider* get_StubRequestProviderFunc();
    static void set_StubRequestProviderFunc(StubRequestProvider* value);
    // Null routes every type to the engine's web request.
    static RequestTypeArray* get_HTTPRequestTypesUsingWebClient();
    static void set_HTTPRequestTypesUsingWebClient(RequestTypeArray* value);

    // Whether the routing table sends this type over the web client.
    static bool UsesWebClient(HTTPRequestType type);

    // Every setting back to its default, the HTTP service destroyed and the stub rules emptied.
    static void Clean();

  private:
    static void FillDefault();
};

}  // namespace Pinwale::Network
