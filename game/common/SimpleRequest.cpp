#include "game/common/SimpleRequest.h"

#include <algorithm>
#include <climits>
#include <string>

#include "framework/async/ReadyOperations.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/api/ApiErrorHandler.h"
#include "game/api/JsonReader.h"
#include "game/common/AppTime.h"
#include "game/common/Config.h"
#include "game/common/Game.h"
#include "game/common/I18n.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/EnumInfo.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/NumberFormat.h"
#include "platform/managed/corlib/NumberParse.h"
#include "platform/managed/corlib/Uri.h"
#include "platform/managed/net/Http.h"
#include "platform/managed/net/Uri.h"
#include "platform/managed/threading/Threading.h"
#include "scripting-api/application/Application.h"

namespace Vantor::Common {
namespace {
managed::StaticRoot<UserAgent> s_cachedUserAgent{managed::StaticImage::Game};

// The device generation's member name (its number when the value has none).
System::String* GenerationName(int32_t generation) {
    if (const managed::corlib::EnumInfo* info = managed::corlib::EnumRegistry::Find(u"MorvaEngine.iPhoneGeneration")) {
        return System::String::NewUtf16(info->ToString(generation));
    }
    return System::String::NewUtf16(managed::corlib::ToString(generation));
}
}  // namespace

UserAgent* UserAgent::Resolve(bool refresh) {
    if (refresh) s_cachedUserAgent = nullptr;
    if (s_cachedUserAgent.Get() == nullptr) {
        System::String* text = managed::corlib::FormatString(
            u"{0}/i:{1}/u:{2}/d:{3}/o:{4}/e:s/", MORVA_LITERAL("/VantorQuellmarch"),
            Escape(Pinwale::Platform::GetBundleIdentifier()), MorvaEngine::Application::get_morvaVersion(),
            Escape(GenerationName(MorvaEngine::iPhone::get_generation())),
            Escape(MorvaEngine::SystemInfo::get_operatingSystem()));
        s_cachedUserAgent = managed::New<UserAgent>(text);
    }
    return s_cachedUserAgent.Get();
}

System::String* UserAgent::Escape(System::String* text) {
    if (text == nullptr) return System::String::Empty();
    std::u16string escaped(text->View());
    std::replace(escaped.begin(), escaped.end(), u'/', u'_');
    return System::String::NewUtf16(escaped);
}

HTTPResponseWrapper::HTTPResponseWrapper(Pinwale::Network::HTTPResponse* response) {
    if (response == nullptr) return;
    if (response->HeaderContains(MORVA_LITERAL("X-ERROR-CODE"))) {
        System::String* codeText = response->GetHeader(MORVA_LITERAL("X-ERROR-CODE"), nullptr);
        int32_t code = -1;
        if (TryParseErrorCode(codeText, code)) {
            errorCode_ = code;
        } else {
            // A code the server never sends: kept as text for the error path instead of failing here.
            errorCode_ = -1;
            errorText_ = codeText;
        }
        System::String* dictKey = response->GetHeader(MORVA_LITERAL("X-ERROR-DICTKEY"), nullptr);
        errorDictkey_ = dictKey != nullptr ? dictKey : System::String::Empty();
        customMessage_ = CustomMessageOf(response->get_Text());
    } else {
        errorCode_ = -1;
        errorDictkey_ = System::String::Empty();
        customMessage_ = managed::New<CustomMessageMap>();
        if (response->get_HasErrorText()) errorText_ = response->get_ErrorText();
    }
    json_ = managed::New<Api::JsonReader>(response->get_Text());
    if (json_->IsNull()) return;
    const int64_t requestTime = json_->GetLong(MORVA_LITERAL("request_time"), 0);
    if (requestTime == 0) return;
    // A time outside the calendar's range is no time: the clock keeps its anchor.
    managed::CatchManaged([requestTime] { AppTime::set_ServerTime(AppTime::FromUnixTime(requestTime, true)); });
}

CustomMessageMap* HTTPResponseWrapper::CustomMessageOf(System::String* body) {
    return Api::ApiErrorHandler::GetCustomMessageFromJson(body);
}

bool HTTPResponseWrapper::TryParseErrorCode(System::String* text, int32_t& code) {
    if (text == nullptr) return false;
    return managed::corlib::TryParseInt32(text->View(), code);
}

MORVA_BIND(UserAgent) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(Resolve, kStatic).Params("refresh");
    MORVA_METHOD(Escape, kStatic).Params("text");
    MORVA_METHOD(ToString, MethodAttr::Public | MethodAttr::Virtual);
}

MORVA_BIND(HTTPResponseWrapper) {
    MORVA_PROPERTY(ErrorCode);
    MORVA_PROPERTY(ErrorDictkey);
    MORVA_PROPERTY(CustomMessage);
    MORVA_PROPERTY(ErrorText);
    MORVA_PROPERTY(Json);
}

}  // namespace Vantor::Common

namespace Vantor::Utils {
namespace {
using Vantor::Common::CustomMessageMap;
using Vantor::Common::HTTPResponseWrapper;

[[noreturn]] void FailTransfer(const std::string& message) {
    managed::ThrowNew<System::Net::WebException>("%s", message.c_str());
}

void CloseQuietly(System::Net::WebResponse* response) {
    if (response != nullptr) managed::CatchManaged([response] { response->Close(); });
}
}  // namespace

std::atomic<int64_t> SimpleRequest::s_maxResponseBytes{SimpleRequest::DefaultMaxResponseBytes};

SimpleRequest::SimpleRequest(System::String* requestUrl, TextCallback* onSuccessText, TextCallback* onErrorText,
                             ProgressCallback* onProgressValue)
    : onSuccess(onSuccessText), onError(onErrorText), onProgress(onProgressValue) {
    Init(requestUrl);
}

SimpleRequest::SimpleRequest(System::String* requestUrl, BytesCallback* onSuccessBytes, TextCallback* onErrorText,
                             ProgressCallback* onProgressValue)
    : onSuccessAsBytes(onSuccessBytes), onError(onErrorText), onProgress(onProgressValue) {
    Init(requestUrl);
}

SimpleRequest::SimpleRequest(System::String* controller, System::String* action, TextCallback* onSuccessText,
                             TextCallback* onErrorText, ProgressCallback* onProgressValue)
    : onSuccess(onSuccessText), onError(onErrorText), onProgress(onProgressValue) {
    System::String* path = System::String::Concat(System::String::Concat(controller, MORVA_LITERAL("/")), action);
    Init(System::String::Concat(Common::Config::get_CurrentApiHost(), path));
}

void SimpleRequest::Init(System::String* requestUrl) {
    url = requestUrl;
    error = System::String::Empty();
    userAgent = Common::UserAgent::Resolve(false)->ToString();
    platform = Common::Platform::get_ServerCurrent();
    bundleVersion = Pinwale::Platform::GetBundleVersion();
    lang = I18n::get_CurrentLanguageString();
    logger = Pinwale::Logger::Get<SimpleRequest>();
    response = managed::Array<uint8_t>::New(0);
}

System::String* SimpleRequest::ToQueryString(Parameters* parameters) {
    if (parameters == nullptr) return System::String::Empty();
    std::u16string query = u"?";
    bool first = true;
    for (auto& entry : *parameters) {
        if (!first) query += u'&';
        first = false;
        query += managed::corlib::CallManaged([&] {
            return managed::corlib::UriEscape::EscapeDataString(entry.key != nullptr ? entry.key->View()
                                                                                     : std::u16string_view());
        });
        query += u'=';
        query += managed::corlib::CallManaged([&] {
            return managed::corlib::UriEscape::EscapeDataString(entry.value != nullptr ? entry.value->View()
                                                                                       : std::u16string_view());
        });
    }
    return System::String::NewUtf16(query);
}

System::String* SimpleRequest::get_ResponseText() {
    if (response == nullptr || response->Length() == 0) return System::String::Empty();
    const std::string_view bytes(reinterpret_cast<const char*>(response->Get()), size_t(response->Length()));
    return System::String::NewUtf16(managed::corlib::Utf::ToUtf16(bytes));
}

void SimpleRequest::Send(Parameters* parameters) {
    logger->Debug(System::String::Concat(MORVA_LITERAL("SimpleRequest"), url));
    // The address is made here, on the main thread that owns the parameters.
    System::String* address = nullptr;
    if (System::Exception* e =
            managed::CatchManaged([&] { address = System::String::Concat(url, ToQueryString(parameters)); })) {
        error = e->get_Message();
        isCompleted.store(true, std::memory_order_release);
    } else {
        System::Threading::ThreadPool::QueueUserWorkItem(managed::NewDelegate<System::Threading::WaitCallback>(
            [this, address](System::Object*) { Transfer(address); }));
    }
    MorvaOps::MorvaAsync::InvokeNextFrame::Call(managed::NewDelegate<System::Action>([this] { Poll(); }));
}

void SimpleRequest::Transfer(System::String* address) {
    // Seconds to the milliseconds the client takes, without overflowing (a negative time-out is refused there).
    const int32_t timeoutMs = int32_t(std::clamp<int64_t>(int64_t(Timeout) * 1000, INT32_MIN, INT32_MAX));
    System::Net::WebResponse* answer = nullptr;
    System::IO::Stream* body = nullptr;
    System::Exception* failure = managed::CatchManaged([&] {
        auto* request = managed::Cast<System::Net::HttpWebRequest*>(
            System::Net::WebRequest::Create(managed::New<System::Uri>(address)));
        request->set_Method(MORVA_LITERAL("GET"));
        request->set_Timeout(timeoutMs);
        request->set_UserAgent(userAgent);
        System::Net::WebHeaderCollection* headers = request->get_Headers();
        headers->Add(MORVA_LITERAL("X-LANGUAGE"), lang);
        headers->Add(MORVA_LITERAL("X-PLATFORM"), platform);
        headers->Add(MORVA_LITERAL("X-BUNDLE-VERSION"), bundleVersion);
        // Before the first account there is no device id: the header is left out.
        if (!System::String::IsNullOrEmpty(deviceId_)) headers->Add(MORVA_LITERAL("X-DEVICE-ID"), deviceId_);

        answer = request->GetResponse();
        auto* http = managed::Cast<System::Net::HttpWebResponse*>(answer);
        responseHeaders = http->get_Headers();
        // Only a success status carries the asked-for body (an error page never arrives as data).
        const int32_t status = http->get_StatusCode();
        if (status < 200 || status > 299)
            FailTransfer("The remote server answered with status " + std::to_string(status));
        body = http->GetResponseStream();
        body->set_ReadTimeout(timeoutMs);

        System::String* lengthText = responseHeaders->Get(MORVA_LITERAL("Content-Length"));
        if (lengthText == nullptr) managed::ThrowArgumentNull("s");
        const int32_t length =
            managed::corlib::CallManaged([&] { return managed::corlib::ParseInt32(lengthText->View()); });
        if (length < 0) FailTransfer("The announced body length " + std::to_string(length) + " is negative");
        if (length > get_MaxResponseBytes()) {
            FailTransfer("The announced body of " + std::to_string(length) + " bytes is larger than the limit of " +
                         std::to_string(get_MaxResponseBytes()) + " bytes");
        }

        auto* data = managed::Array<uint8_t>::New(length);
        uint8_t spare[DownloadBufferSize];
        int64_t total = 0;
        for (;;) {
            const bool inBody = total < length;
            const int32_t want =
                inBody ? int32_t(std::min<int64_t>(DownloadBufferSize, length - total)) : DownloadBufferSize;
            const int32_t got = body->ReadBytes(inBody ? data->Get() + total : spare, want);
            if (got <= 0) break;
            if (!inBody) FailTransfer("More bytes arrived than the " + std::to_string(length) + " announced");
            total += got;
            progress.store(float(double(total) / double(length)), std::memory_order_relaxed);
        }
        if (total < length) {
            FailTransfer("The body ended after " + std::to_string(total) + " of " + std::to_string(length) + " bytes");
        }
        if (length == 0) progress.store(1.0f, std::memory_order_relaxed);
        body->Close();
        answer->Close();
        response = data;
    });
    if (failure != nullptr) {
        if (body != nullptr) managed::CatchManaged([body] { body->Close(); });
        CloseQuietly(answer);
        System::String* message = failure->get_Message();
        error = System::String::IsNullOrEmpty(message) ? MORVA_LITERAL("The request failed") : message;
    }
    isCompleted.store(true, std::memory_order_release);
}

void SimpleRequest::Poll() {
    // Completion first: once it is seen, the progress read after it is the transfer's last, so the final
    // report (1 for a whole body) always comes before the delivery.
    const bool completed = isCompleted.load(std::memory_order_acquire);
    if (onProgress != nullptr) onProgress->Invoke(progress.load(std::memory_order_relaxed));
    if (!completed) {
        MorvaOps::MorvaAsync::InvokeNextFrame::Call(managed::NewDelegate<System::Action>([this] { Poll(); }));
        return;
    }
    Deliver();
}

void SimpleRequest::Deliver() {
    if (!System::String::IsNullOrEmpty(error)) {
        if (onError != nullptr) onError->Invoke(error);
        return;
    }
    System::String* codeText =
        responseHeaders != nullptr ? responseHeaders->Get(MORVA_LITERAL("X-ERROR-CODE")) : nullptr;
    if (codeText != nullptr) {
        int32_t code = 0;
        if (HTTPResponseWrapper::TryParseErrorCode(codeText, code)) {
            auto* wrapper = managed::New<HTTPResponseWrapper>();
            wrapper->set_ErrorCode(code);
            System::String* dictKey = responseHeaders->Get(MORVA_LITERAL("X-ERROR-DICTKEY"));
            wrapper->set_ErrorDictkey(dictKey != nullptr ? dictKey : System::String::Empty());
            wrapper->set_CustomMessage(HTTPResponseWrapper::CustomMessageOf(get_ResponseText()));
            if (Common::Api::ApiErrorHandler::BeforeHandleErrorCode(wrapper)) return;
            if (Common::Api::ApiErrorHandler::HandleErrorCode(wrapper)) return;
        }
        if (onError != nullptr) onError->Invoke(codeText);
        return;
    }
    if (onSuccessAsBytes != nullptr) onSuccessAsBytes->Invoke(response);
    if (onSuccess != nullptr) onSuccess->Invoke(get_ResponseText());
}

MORVA_BIND(SimpleRequest) {
    using namespace managed;
    MORVA_METHOD(Send).Params("parameters");
    MORVA_GETTER(ResponseText);
    MORVA_METHOD(ToQueryString, MethodAttr::Public | MethodAttr::Static).Params("parameters");
    MORVA_PROPERTY(DeviceId);
    MORVA_FIELD(Timeout);
}

}  // namespace Vantor::Utils
