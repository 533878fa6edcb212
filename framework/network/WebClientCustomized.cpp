/*
 * Runs web transfers on top of the class library's WebClient, with its own decoding of bodies,
 * chunked uploads and file downloads through a part file. The public methods check their
 * arguments, then hand a core routine to StartAsyncTransfer, or run it in place for DownloadFile.
 * A core throws on failure, and its caller turns that into a completion event or throws it on.
 * Response bodies are opened through the extension class further down, which picks the decoder.
 * Cleanup follows one pattern: catch the managed error, close the streams, then throw it again.
 */
#include "framework/network/WebClientCustomized.h"

#include <strings.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/network/PartFile.h"
#include "platform/ios/KillPoints.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"
#include "platform/managed/net/Http.h"
#include "platform/managed/net/Streams.h"
#include "platform/managed/net/Uri.h"

namespace Pinwale::Network {
namespace {
using System::Net::ByteArray;
using System::Net::HttpWebRequest;
using System::Net::HttpWebResponse;
using System::Net::WebException;

// Called before a transfer starts, so a missing argument throws to the caller at once; inside the
// transfer it would only turn up as the error of the completion event.
void RequireArgument(const void* value, const char* name) {
    if (value == nullptr)
        managed::ThrowNew<System::ArgumentNullException>("Value cannot be null.\nParameter name: %s", name);
}

// Errors of a transfer routine: web errors (a cancel among them) pass on, others are wrapped.
template <class F>
auto WrappingNonWebErrors(F&& routine) {
    try {
        return routine();
    } catch (const managed::ManagedException& e) {
        System::Exception* error = e.Get();
        // A bare throw passes on the same exception object, so its status, for example Timeout,
        // still reaches code that tests it.
        if (dynamic_cast<WebException*>(error) != nullptr) throw;
        System::Net::ThrowWebException(System::Net::WebClient::RequestErrorMessage,
                                       System::Net::WebExceptionStatus::UnknownError, nullptr, error);
    }
}

// The file a download writes while it runs, claimed for this download alone; it replaces the target only when
// complete. Removed before its claim ends, so it never takes away a later writer's file.
struct PartialFile {
    std::string target;
    // The member part refers to a string inside claim, so claim must stay declared before it.
    // Members are destroyed after the destructor's body has run, which is why the claim still
    // holds while the file is removed.
    PartFileClaim claim;
    const std::string& part;
    FILE* file = nullptr;
    bool kept = false;
    explicit PartialFile(const std::string& fileName) : target(fileName), claim(fileName), part(claim.Path()) {
        // If the open fails the constructor throws and the destructor does not run; claim is
        // already built by then and is released on its own.
        file = std::fopen(part.c_str(), "wb");
        if (file == nullptr)
            managed::ThrowNew<System::IO::IOException>("Could not create the file \"%s\".", fileName.c_str());
    }
    void Write(const uint8_t* data, size_t size) {
        // The C library buffers these writes, so a full disk may show up only when Keep closes the
        // file.
        if (size != 0 && std::fwrite(data, 1, size, file) != size)
            managed::ThrowNew<System::IO::IOException>("Could not write the file \"%s\".", target.c_str());
    }
    void Keep() {
        // Closing writes out what is still buffered, so a failure here means an incomplete file
        // and must stop the rename. The pointer is cleared whatever the result, or the destructor
        // would close the file a second time.
        const bool closed = std::fclose(file) == 0;
        file = nullptr;
        // The rename replaces an earlier target in one step. If it fails, kept stays false and the
        // destructor removes the part file.
        if (!closed || std::rename(part.c_str(), target.c_str()) != 0)
            managed::ThrowNew<System::IO::IOException>("Could not complete the file \"%s\".", target.c_str());
        kept = true;
    }
    ~PartialFile() {
        if (file != nullptr) std::fclose(file);
        if (!kept) std::remove(part.c_str());
    }
};
}  // namespace

System::Net::WebRequest* WebClientCustomized::GetWebRequest(System::Uri* address) {
    auto* request = dynamic_cast<HttpWebRequest*>(System::Net::WebClient::GetWebRequest(address));
    if (request == nullptr) return nullptr;
    // With this off, an encoded body arrives as it was sent, together with its Content-Encoding,
    // and GetResponseStreamExtended decides what to do with it.
    request->set_AutomaticDecompression(System::Net::DecompressionMethods::None);
    // Set by hand, so only exactly "gzip" and "deflate" bodies are decoded, by this client.
    get_Headers()->SetUtf8("Accept-Encoding", "gzip, deflate");
    return request;
}

void WebClientCustomized::DownloadDataAsync(System::Uri* address, System::Object* userToken) {
    RequireArgument(address, "address");
    StartAsyncTransfer(managed::NewDelegate<System::Action>([this, address, userToken] {
        ByteArray* result = nullptr;
        System::Exception* error = managed::CatchManaged([&] { result = DownloadDataCore(address, userToken); });
        // An error that comes after a cancel request is reported as cancelled, with error and
        // result both null. If the core had already succeeded when the cancel came, there is no
        // error and the result goes out as usual.
        const bool cancelled = error != nullptr && get_CancelRequested();
        if (cancelled) error = nullptr;
        OnDownloadDataCompleted(managed::New<System::Net::DownloadDataCompletedEventArgs>(error ? nullptr : result,
                                                                                          error, cancelled, userToken));
    }));
}

void WebClientCustomized::UploadDataAsync(System::Uri* address, System::String* method, ByteArray* data,
                                          System::Object* userToken) {
    RequireArgument(address, "address");
    RequireArgument(data, "data");
    // UploadDataCore does not wrap its errors, unlike DownloadDataCore, so the event may carry an
    // exception that is not a WebException.
    StartAsyncTransfer(managed::NewDelegate<System::Action>([this, address, method, data, userToken] {
        ByteArray* result = nullptr;
        System::Exception* error =
            managed::CatchManaged([&] { result = UploadDataCore(address, method, data, userToken); });
        const bool cancelled = error != nullptr && get_CancelRequested();
        if (cancelled) error = nullptr;
        OnUploadDataCompleted(managed::New<System::Net::UploadDataCompletedEventArgs>(error ? nullptr : result, error,
                                                                                      cancelled, userToken));
    }));
}

void WebClientCustomized::DownloadFile(System::String* address, System::String* fileName) {
    RequireArgument(address, "address");
    RequireArgument(fileName, "fileName");
    // The text is converted before the Uri overload calls BeginTransfer, so an address that
    // CreateUri rejects fails before the transfer begins.
    DownloadFile(CreateUri(address), fileName);
}

void WebClientCustomized::DownloadFile(System::Uri* address, System::String* fileName) {
    RequireArgument(address, "address");
    RequireArgument(fileName, "fileName");
    // BeginTransfer and CompleteTransfer must pair up, so the error is caught and thrown only
    // after the second call; otherwise a failed download would leave the client busy.
    BeginTransfer(false);
    System::Exception* error =
        managed::CatchManaged([&] { WrappingNonWebErrors([&] { DownloadFileCore(address, fileName, nullptr); }); });
    CompleteTransfer();
    if (error != nullptr) managed::Throw(error);
}

void WebClientCustomized::DownloadFileAsync(System::Uri* address, System::String* fileName, System::Object* userToken) {
    RequireArgument(address, "address");
    RequireArgument(fileName, "fileName");
    StartAsyncTransfer(managed::NewDelegate<System::Action>([this, address, fileName, userToken] {
        // The rename to the target is the last step of the core, so an event with neither error
        // nor cancel means the target file is complete.
        System::Exception* error = managed::CatchManaged([&] { DownloadFileCore(address, fileName, userToken); });
        const bool cancelled = error != nullptr && get_CancelRequested();
        if (cancelled) error = nullptr;
        OnDownloadFileCompleted(
            managed::New<System::ComponentModel::AsyncCompletedEventArgs>(error, cancelled, userToken));
    }));
}

ByteArray* WebClientCustomized::ReadResponse(System::Net::WebResponse* response, System::Object* userToken) {
    // The stream must be opened before the length is read, because opening a decoded body sets the
    // length to -1. A gzip body of 300 bytes that unpacks to 1000 would otherwise be read with a
    // length of 300.
    auto* http = dynamic_cast<HttpWebResponse*>(response);
    System::IO::Stream* stream =
        http != nullptr ? HttpWebResponseExtensions::GetResponseStreamExtended(http) : response->GetResponseStream();
    const int64_t length = response->get_ContentLength();
    ByteArray* body = nullptr;
    System::Exception* error = managed::CatchManaged([&] { body = ReadAll(stream, length, userToken); });
    stream->Close();
    response->Close();
    if (error != nullptr) managed::Throw(error);
    return body;
}

ByteArray* WebClientCustomized::DownloadDataCore(System::Uri* address, System::Object* userToken) {
    return WrappingNonWebErrors([&] {
        System::Net::WebRequest* request = SetupRequest(address);
        return ReadResponse(GetWebResponse(request), userToken);
    });
}

ByteArray* WebClientCustomized::UploadDataCore(System::Uri* address, System::String* method, ByteArray* data,
                                               System::Object* userToken) {
    System::Net::WebRequest* request = SetupRequest(address, method);
    // The length is declared before the body stream is opened, since it goes out with the headers
    // ahead of the body.
    request->set_ContentLength(data->Length());
    auto* http = dynamic_cast<HttpWebRequest*>(request);
    System::IO::Stream* body =
        http != nullptr ? HttpWebRequestExtensions::GetRequestStreamExtended(http) : request->GetRequestStream();
    System::Exception* error = managed::CatchManaged([&] {
        const int64_t length = data->Length();
        int64_t written = 0;
        while (written < length) {
            // With the default buffer of 4096 and 10000 bytes, the chunks are 4096, 4096 and 1808,
            // and the events report 40, 81 and 100 percent. An empty array writes no chunk and
            // raises no event.
            const int32_t chunk = int32_t(std::min<int64_t>(length - written, socketBufferSize_));
            body->WriteBytes(data->begin() + written, chunk);
            written += chunk;
            if (get_IsAsync()) {
                // The product is 64-bit; in 32 bits, written * 100 would overflow from about 21
                // million bytes on.
                const int32_t percentage = length < 1 ? 0 : int32_t(written * 100 / length);
                OnUploadProgressChanged(managed::New<System::Net::UploadProgressChangedEventArgs>(
                    0, 0, written, length, percentage, userToken));
            }
        }
    });
    // Closed after a failed write too, and on success before the response is asked for, as the
    // server needs the whole body first.
    body->Close();
    if (error != nullptr) managed::Throw(error);
    return ReadResponse(GetWebResponse(request), userToken);
}

void WebClientCustomized::DownloadFileCore(System::Uri* address, System::String* fileName, System::Object* userToken) {
    // Created before the request, so a target that cannot be written fails before a request is set
    // up. An error thrown below unwinds through its destructor, which removes the part file.
    PartialFile file(fileName->ToUTF8());
    System::Net::WebRequest* request = SetupRequest(address);
    System::Net::WebResponse* response = GetWebResponse(request);
    auto* http = dynamic_cast<HttpWebResponse*>(response);
    System::IO::Stream* stream =
        http != nullptr ? HttpWebResponseExtensions::GetResponseStreamExtended(http) : response->GetResponseStream();
    const int64_t length = response->get_ContentLength();
    // A known length up to 32768 sizes the buffer exactly, so a body of 1000 bytes gets 1000. A
    // body of 50000, or one of unknown length (-1, as after decoding), gets 32768.
    const int32_t bufferSize = length >= 0 && length <= FileReadBufferSize ? int32_t(length) : FileReadBufferSize;
    std::vector<uint8_t> buffer(static_cast<size_t>(bufferSize));
    System::Exception* error = managed::CatchManaged([&] {
        int64_t total = 0;
        bool pieceWritten = false;
        while (true) {
            int32_t got = stream->ReadBytes(buffer.data(), bufferSize);
            if (got <= 0) break;
            if (get_IsAsync()) {
                total += got;
                RaiseDownloadProgress(total, response->get_ContentLength(), userToken);
            }
            file.Write(buffer.data(), size_t(got));
            // Considered only once, after the first piece has been written: the part file is then
            // in use and the target has not been replaced yet.
            if (!pieceWritten && ios::KillPointArmed("download"))
                ios::ReachKillPoint("download", address->get_AbsoluteUri()->ToUTF8());
            pieceWritten = true;
        }
    });
    stream->Close();
    response->Close();
    if (error != nullptr) managed::Throw(error);
    // Reached only when reading ended without an error; any other way out leaves the target
    // untouched.
    file.Keep();
}

MORVA_BIND(WebClientCustomized) {
    using namespace managed;
    MORVA_PROPERTY(SocketBufferSize);
    // Overloads are bound by full signature, since the name alone does not say which one is meant.
    MORVA_OVERLOAD(DownloadDataAsync, (void(System::Uri*))).Params("address");
    MORVA_OVERLOAD(DownloadDataAsync, (void(System::Uri*, System::Object*))).Params("address, userToken");
    MORVA_OVERLOAD(UploadDataAsync, (void(System::Uri*, System::String*, ByteArray*))).Params("address, method, data");
    MORVA_OVERLOAD(UploadDataAsync, (void(System::Uri*, System::String*, ByteArray*, System::Object*)))
        .Params("address, method, data, userToken");
    MORVA_OVERLOAD(DownloadFile, (void(System::String*, System::String*))).Params("address, fileName");
    MORVA_OVERLOAD(DownloadFile, (void(System::Uri*, System::String*))).Params("address, fileName");
    MORVA_OVERLOAD(DownloadFileAsync, (void(System::Uri*, System::String*))).Params("address, fileName");
    MORVA_OVERLOAD(DownloadFileAsync, (void(System::Uri*, System::String*, System::Object*)))
        .Params("address, fileName, userToken");
    MORVA_METHOD(GetWebRequest, MethodAttr::Private | MethodAttr::Virtual).Params("address");
}

// --- Extensions -------------------------------------------------------------------------------

System::IO::Stream* HttpWebRequestExtensions::GetRequestStreamExtended(HttpWebRequest* request) {
    RequireArgument(request, "request");
    // A body request already begun on this request is reused; a new one is started only when none
    // is recorded.
    System::Net::WebAsyncResult* pending = request->get_PendingBodyRequest();
    if (pending == nullptr) pending = BeginGetRequestStreamExtend(request, nullptr, nullptr);
    return request->AwaitBodyStream(pending);
}

System::Net::WebAsyncResult* HttpWebRequestExtensions::BeginGetRequestStreamExtend(HttpWebRequest* request,
                                                                                   System::Net::AsyncCallback* callback,
                                                                                   System::Object* state) {
    RequireArgument(request, "request");
    // The last argument is what allows a body on DELETE, which UploadDataCore needs for DELETE
    // uploads.
    return request->StartBodyRequest(callback, state, true);
}

System::IO::Stream* HttpWebResponseExtensions::GetResponseStreamExtended(HttpWebResponse* response) {
    RequireArgument(response, "response");
    response->CheckDisposed();
    System::IO::Stream* body = response->GetResponseStream();
    const std::string method = response->get_Method() != nullptr ? response->get_Method()->ToUTF8() : "";
    // Tested before the encoding, because the answer to a HEAD may name gzip and still have no
    // bytes to decode. The method is compared without regard to case, and a missing one counts as
    // not HEAD.
    if (body == System::IO::Stream::get_Null() || strcasecmp(method.c_str(), "HEAD") == 0)
        return System::IO::Stream::get_Null();
    // A stream that is already a decoder is handed back as it is, since a second decoder around it
    // would try to decode plain data.
    if (dynamic_cast<System::IO::GZipStream*>(body) != nullptr ||
        dynamic_cast<System::IO::DeflateStream*>(body) != nullptr) {
        response->set_ContentLength(-1);
        return body;
    }
    const std::string encoding = response->get_ContentEncoding()->ToUTF8();
    // Exactly these spellings: another case is delivered as it came.
    if (encoding == "gzip") {
        response->set_ContentLength(-1);
        return managed::New<System::IO::GZipStream>(body, System::IO::CompressionMode::Decompress);
    }
    // In HTTP, deflate means data in the zlib wrapper, so the decoder is ZLibStream and not the
    // raw DeflateStream.
    if (encoding == "deflate") {
        response->set_ContentLength(-1);
        return managed::New<System::IO::ZLibStream>(body, System::IO::CompressionMode::Decompress);
    }
    return body;
}

MORVA_BIND(HttpWebRequestExtensions) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    // Abstract and sealed together are how .NET metadata marks a static class.
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(GetRequestStreamExtended, kStatic).Params("request");
    MORVA_METHOD(BeginGetRequestStreamExtend, kStatic).Params("request, callback, state");
}

MORVA_BIND(HttpWebResponseExtensions) {
    using namespace managed;
    b.ClassFlags(TypeAttr::Public | TypeAttr::Abstract | TypeAttr::Sealed);
    MORVA_METHOD(GetResponseStreamExtended, MethodAttr::Public | MethodAttr::Static).Params("response");
}

}  // namespace Pinwale::Network
