#include "framework/network/Config.h"

#include "framework/network/HTTPService.h"
#include "framework/network/StubRequest.h"
#include "platform/managed/Binding.h"
#include "platform/managed/StaticRoot.h"

namespace Pinwale::Network {
namespace {
struct ConfigValues {
    bool filled = false;
    int32_t wwwConnectionPoolSize = 0;
    int32_t webClientConnectionPoolSize = 0;
    float timeout = 0.0f;
    float maxTimeout = 0.0f;
    int32_t retryCount = 0;
    int32_t maxRetryCount = 0;
    float progressInterval = 0.0f;
    int32_t bundleVersion = 0;
    bool syncRequest = false;
    bool stubRequest = false;
};
ConfigValues s_config;
managed::StaticRoot<StubRequestProvider> s_stubRequestProviderFunc{managed::StaticImage::Game};
managed::StaticRoot<RequestTypeArray> s_requestTypesUsingWebClient{managed::StaticImage::Game};
managed::StaticRoot<RequestTypeArray> s_defaultRequestTypesUsingWebClient{managed::StaticImage::Game};

// The class's static initialisation, done on first use: the default array, then the defaults.
void FillConfigDefaults();
ConfigValues& ConfigState() {
    if (!s_config.filled) FillConfigDefaults();
    return s_config;
}

StubRequestResult* DefaultStubProvider(HTTPRequest* request) { return DefaultStubRequestProvider::Request(request); }
}  // namespace

RequestTypeArray* Config::get_DefaultHTTPRequestTypesUsingWebClient() {
    if (s_defaultRequestTypesUsingWebClient.Get() == nullptr) {
        auto* types = RequestTypeArray::New(3);
        (*types)[0] = HTTPRequestType::Binary;
        (*types)[1] = HTTPRequestType::Text;
        (*types)[2] = HTTPRequestType::Download;
        s_defaultRequestTypesUsingWebClient = types;
    }
    return s_defaultRequestTypesUsingWebClient.Get();
}

namespace {
void FillConfigDefaults() {
    using D = Config;
    ConfigValues& v = s_config;
    v.filled = true;
    v.wwwConnectionPoolSize = D::DefaultWwwConnectionPoolSize;
    v.webClientConnectionPoolSize = D::DefaultWebClientConnectionPoolSize;
    v.timeout = D::DefaultTimeout;
    v.maxTimeout = D::DefaultMaxTimeout;
    v.retryCount = D::DefaultRetryCount;
    v.maxRetryCount = D::DefaultMaxRetryCount;
    v.progressInterval = D::DefaultProgressInterval;
    v.bundleVersion = D::DefaultBundleVersion;
    v.syncRequest = D::DefaultSyncRequest;
    v.stubRequest = D::DefaultStubRequest;
    s_stubRequestProviderFunc = managed::NewDelegate<StubRequestProvider>(&DefaultStubProvider);
    s_requestTypesUsingWebClient = Config::get_DefaultHTTPRequestTypesUsingWebClient();
}
}  // namespace

void Config::FillDefault() { FillConfigDefaults(); }

void Config::Clean() {
    FillDefault();
    HTTPService::Clean();
    DefaultStubRequestProvider::Clean();
}

int32_t Config::get_WwwConnectionPoolSize() { return ConfigState().wwwConnectionPoolSize; }
void Config::set_WwwConnectionPoolSize(int32_t value) { ConfigState().wwwConnectionPoolSize = value; }
int32_t Config::get_WebClientConnectionPoolSize() { return ConfigState().webClientConnectionPoolSize; }
void Config::set_WebClientConnectionPoolSize(int32_t value) { ConfigState().webClientConnectionPoolSize = value; }
float Config::get_Timeout() { return ConfigState().timeout; }
void Config::set_Timeout(float value) { ConfigState().timeout = value; }
float Config::get_MaxTimeout() { return ConfigState().maxTimeout; }
void Config::set_MaxTimeout(float value) { ConfigState().maxTimeout = value; }
int32_t Config::get_RetryCount() { return ConfigState().retryCount; }
void Config::set_RetryCount(int32_t value) { ConfigState().retryCount = value; }
int32_t Config::get_MaxRetryCount() { return ConfigState().maxRetryCount; }
void Config::set_MaxRetryCount(int32_t value) { ConfigState().maxRetryCount = value; }
float Config::get_ProgressInterval() { return ConfigState().progressInterval; }
void Config::set_ProgressInterval(float value) { ConfigState().progressInterval = value; }
int32_t Config::get_BundleVersion() { return ConfigState().bundleVersion; }
void Config::set_BundleVersion(int32_t value) { ConfigState().bundleVersion = value; }
bool Config::get_SyncRequest() { return ConfigState().syncRequest; }
void Config::set_SyncRequest(bool value) { ConfigState().syncRequest = value; }
bool Config::get_StubRequest() { return ConfigState().stubRequest; }
void Config::set_StubRequest(bool value) { ConfigState().stubRequest = value; }

StubRequestProvider* Config::get_StubRequestProviderFunc() {
    ConfigState();
    return s_stubRequestProviderFunc.Get();
}
void Config::set_StubRequestProviderFunc(StubRequestProvider* value) {
    ConfigState();
    s_stubRequestProviderFunc = value;
}
RequestTypeArray* Config::get_HTTPRequestTypesUsingWebClient() {
    ConfigState();
    return s_requestTypesUsingWebClient.Get();
}
void Config::set_HTTPRequestTypesUsingWebClient(RequestTypeArray* value) {
    ConfigState();
    s_requestTypesUsingWebClient = value;
}

bool Config::UsesWebClient(HTTPRequestType type) {
    RequestTypeArray* types = get_HTTPRequestTypesUsingWebClient();
    if (types == nullptr) return false;
    for (int32_t i = 0; i < types->Length(); ++i)
        if ((*types)[i] == type) return true;
    return false;
}

MORVA_BIND(Config) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_GETTER(DefaultHTTPRequestTypesUsingWebClient, kStatic);
    MORVA_PROPERTY(WwwConnectionPoolSize, kStatic);
    MORVA_PROPERTY(WebClientConnectionPoolSize, kStatic);
    MORVA_PROPERTY(Timeout, kStatic);
    MORVA_PROPERTY(MaxTimeout, kStatic);
    MORVA_PROPERTY(RetryCount, kStatic);
    MORVA_PROPERTY(MaxRetryCount, kStatic);
    MORVA_PROPERTY(ProgressInterval, kStatic);
    MORVA_PROPERTY(BundleVersion, kStatic);
    MORVA_PROPERTY(SyncRequest, kStatic);
    MORVA_PROPERTY(StubRequest, kStatic);
    MORVA_PROPERTY(StubRequestProviderFunc, kStatic);
    MORVA_PROPERTY(HTTPRequestTypesUsingWebClient, kStatic);
    MORVA_METHOD(Clean, kStatic);
    MORVA_METHOD(FillDefault, MethodAttr::Private | MethodAttr::Static);
}

}  // namespace Pinwale::Network
