// WWW: the managed handle owns one reference to the engine's web request (m_Ptr). Texts cross as
// UTF-8; a disposed handle raises "WWW class has already been disposed.".
#include <cstring>

#include "Runtime/Bundles/AssetBundle.h"
#include "Runtime/Bundles/BundleCache.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Textures/ImageDecoding.h"
#include "Runtime/Textures/Texture2D.h"
#include "platform/ios/WWW.h"
#include "platform/ios/WWWBundles.h"
#include "platform/managed/Array.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "platform/managed/net/WebSettings.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/bindings/TextureBindings.h"
#include "scripting-api/rendering/Texture.h"
#include "scripting-api/web/WWW.h"

namespace MorvaEngine {
namespace {

// Backs the script-side web request class with the engine's own requests. Creating one stores its
// pointer in the managed handle, later reads fetch it back through one checked accessor, and
// disposal empties the handle and drops the reference on the main thread. Raw bytes and textures
// are refused for cached downloads with the message below, which is logged rather than raised.
// Registration also installs the hook through which a coroutine waits for a request.
const char* const kCachedDataMessage = "WWWCached data can only be accessed using the assetBundle property!";

// A null managed string becomes an empty one, so a null address or header text does not fail here.
std::string WebUtf8(System::String* s) { return s == nullptr ? std::string() : s->ToUTF8(); }

::WWW* Request(MorvaEngine::WWW* self) {
    ::WWW* request = self != nullptr ? reinterpret_cast<::WWW*>(self->m_Ptr) : nullptr;
    // Catches a missing handle as well as one whose pointer is zero, the state WWW_DestroyWWW
    // leaves behind. Callers use the result untested.
    if (request == nullptr) RaiseNullException("WWW class has already been disposed.");
    return request;
}

// Has the plain function shape that PostToMainThread takes. The pending reference keeps the
// request alive until this runs.
void ReleaseOnMainThread(void* request) { static_cast<::WWW*>(request)->Release(); }

void WWW_InitWWW(MorvaEngine::WWW* self, System::String* url, managed::ArrayBase* postData,
                 managed::ArrayBase* headers) {
    WWWHeaders map;
    auto* flat = reinterpret_cast<StringArray*>(headers);
    const int32_t n = flat != nullptr ? flat->Length() : 0;
    // Names and values alternate in one flat array. The bound n - 1 ignores a name without a
    // value: five entries give the pairs 0/1 and 2/3 and skip entry 4. An empty array gives a
    // bound of -1 and no pass. A repeated name keeps its last value.
    for (int32_t i = 0; i < n - 1; i += 2) map[WebUtf8((*flat)[i])] = WebUtf8((*flat)[i + 1]);
    auto* body = reinterpret_cast<ByteArray*>(postData);
    const void* data = body != nullptr ? body->begin() : nullptr;
    // A length of -1 marks a request without a body, as distinct from an empty body of length 0.
    const int length = body != nullptr ? body->Length() : -1;
    self->m_Ptr = reinterpret_cast<intptr_t>(::WWW::Create(WebUtf8(url).c_str(), data, length, map));
}

void WWW_ctor(MorvaEngine::WWW* self, System::String* url, int32_t version, uint32_t crc) {
    // The pointer lands in the same field as for a plain request, so the reads and the disposal
    // serve both kinds.
    self->m_Ptr = reinterpret_cast<intptr_t>(CreateCachedWWW(WebUtf8(url).c_str(), version, crc));
}

void WWW_DestroyWWW(MorvaEngine::WWW* self, int32_t cancel) {
    // Read directly instead of through Request, so disposing twice, or finalizing after a dispose,
    // does nothing instead of raising.
    auto* request = reinterpret_cast<::WWW*>(self->m_Ptr);
    // Emptied before the release, so a later dispose finds zero and the handle's one reference is
    // not dropped twice.
    self->m_Ptr = 0;
    if (request == nullptr) return;
    // Must come before the release, which may drop the last reference.
    if (cancel != 0) request->Cancel();
    // The finalizer runs on its own thread; the request belongs to the main thread.
    if (Thread::CurrentThreadIsMainThread())
        request->Release();
    else
        managed::PostToMainThread(&ReleaseOnMainThread, request);
}

System::String* WWW_get_responseHeadersString(MorvaEngine::WWW* self) {
    return System::String::New(std::string_view(Request(self)->GetResponseHeaders()));
}

managed::ArrayBase* WWW_get_bytes(MorvaEngine::WWW* self) {
    ::WWW* request = Request(self);
    // Logs and returns null without an exception, so scripts have to test for null here.
    if (request->GetType() == ::WWW::kCachedDownload) {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    // An unfinished download gives an empty array, not null, which sets it apart from the refusal
    // above.
    if (!request->HasDownloadedOrMayBlock()) return ByteArray::New(0);
    const uint8_t* data = request->GetData();
    // With no data the size is forced to zero, which skips the copy below.
    const size_t size = data != nullptr ? request->GetSize() : 0;
    ByteArray* bytes = ByteArray::New(int32_t(size));
    // The bytes are copied, so the array stays valid after the request is disposed.
    if (size != 0) std::memcpy(bytes->begin(), data, size);
    return bytes;
}

System::String* WWW_get_error(MorvaEngine::WWW* self) {
    const char* error = Request(self)->GetError();
    // Null tells the script that there is no error; an empty text would still count as one.
    return error != nullptr ? System::String::New(error) : nullptr;
}

// Null while the request runs, when it failed or when its data is no bundle (each logged).
MorvaEngine::AssetBundle* WWW_get_assetBundle(MorvaEngine::WWW* self) {
    Morva::AssetBundle* bundle = GetAssetBundleFromWWW(*Request(self));
    return bundle != nullptr ? static_cast<MorvaEngine::AssetBundle*>(GetScriptingWrapper(bundle)) : nullptr;
}

// A new texture on every call, decoded from the downloaded bytes (from none before the download
// ends, which leaves the error picture); the caller owns it.
MorvaEngine::Texture2D* WWW_GetTexture(MorvaEngine::WWW* self, int32_t markNonReadable) {
    ::WWW* request = Request(self);
    // Tested before the texture is made, so a refusal leaves no unused texture behind.
    if (request->GetType() == ::WWW::kCachedDownload) {
        ErrorString(kCachedDataMessage);
        return nullptr;
    }
    Morva::Texture2D* texture = CreateTexture2DFromCode(4, MemoryLabel::BaseObject);
    // Before the data is available both pointer and size are empty, yet the script still gets a
    // texture.
    const uint8_t* data = request->HasDownloadedOrMayBlock() ? request->GetData() : nullptr;
    const size_t size = data != nullptr ? request->GetSize() : 0;
    LoadMemoryBufferIntoTexture(*texture, data, size, false, markNonReadable != 0);
    return static_cast<MorvaEngine::Texture2D*>(GetScriptingWrapper(texture));
}

int32_t WWW_get_isDone(MorvaEngine::WWW* self) { return Request(self)->IsDone() ? 1 : 0; }
float WWW_get_progress(MorvaEngine::WWW* self) { return Request(self)->GetProgress(); }
float WWW_get_uploadProgress(MorvaEngine::WWW* self) { return Request(self)->GetUploadProgress(); }

// A coroutine yielding a managed WWW waits for its request (a disposed one continues at once).
bool WaitForWebRequest(ScriptingObject* value, Morva::Object* owner, void (*continuation)(Morva::Object*, void*),
                       void (*cleanup)(void*), void* record) {
    // The cast is unchecked, so this hook must be called only with web request objects.
    auto* www = static_cast<MorvaEngine::WWW*>(value);
    // The handle's pointer is passed even when it is zero, since going through Request would raise
    // for a disposed one. Note that the argument order differs from this function's own.
    ContinueCoroutineWhenWWWDone(reinterpret_cast<::WWW*>(www->m_Ptr), continuation, owner, record, cleanup);
    return true;
}

int32_t Caching_IsVersionCached(System::String* url, int32_t version) {
    return IsVersionCached(WebUtf8(url), version) ? 1 : 0;
}

}  // namespace

void RegisterWWWBindings() {
    InstallWebBundleDownloads();
    // One certificate-authority setting for the engine's web requests and the class library's client.
    managed::net::SetCertificateAuthoritiesSource(&GetWebRequestCertificateAuthorities);
    // The coroutine code reaches web requests through this function pointer, so it has to be set
    // before a script yields one.
    SetCoroutineWebRequestWait(&WaitForWebRequest);
    RegisterICall<ICall::WWW_InitWWW>(&WWW_InitWWW);
    RegisterICall<ICall::WWW_ctor>(&WWW_ctor);
    RegisterICall<ICall::WWW_DestroyWWW>(&WWW_DestroyWWW);
    RegisterICall<ICall::WWW_get_responseHeadersString>(&WWW_get_responseHeadersString);
    RegisterICall<ICall::WWW_get_bytes>(&WWW_get_bytes);
    RegisterICall<ICall::WWW_get_error>(&WWW_get_error);
    RegisterICall<ICall::WWW_get_isDone>(&WWW_get_isDone);
    RegisterICall<ICall::WWW_get_progress>(&WWW_get_progress);
    RegisterICall<ICall::WWW_get_uploadProgress>(&WWW_get_uploadProgress);
    RegisterICall<ICall::WWW_get_assetBundle>(&WWW_get_assetBundle);
    RegisterICall<ICall::WWW_GetTexture>(&WWW_GetTexture);
    RegisterICall<ICall::Caching_IsVersionCached>(&Caching_IsVersionCached);
}

}  // namespace MorvaEngine
