#pragma once
// The framework's HTTP client over the class library's web client: every request asks for
// "gzip, deflate" and the client decodes exactly "gzip" and "deflate" bodies itself; request bodies
// go out in SocketBufferSize chunks with an upload-progress event each; DELETE may carry a body;
// each asynchronous transfer runs on a thread of its own and ends in its completion event. A file
// download writes a part file of its own (PartFile.h) and renames it when complete, so a failed
// download leaves an earlier file as it was. The web-client transport and the resource downloads
// derive from it.

#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/net/WebClient.h"

namespace System {
class Uri;
namespace IO {
class Stream;
}
namespace Net {
class HttpWebRequest;
class HttpWebResponse;
class AsyncCallback;
class WebAsyncResult;
}  // namespace Net
}  // namespace System

namespace Pinwale::Network {

class WebClientCustomized : public System::Net::WebClient {
    MORVA_CLASS("Pinwale.Network", WebClientCustomized, System::Net::WebClient)
  public:
    static constexpr int32_t DefaultSocketBufferSize = 4096;
    // The largest read of a file download (and its buffer).
    static constexpr int32_t FileReadBufferSize = 32768;

    int32_t get_SocketBufferSize() const { return socketBufferSize_; }
    // 0 or less stores 4096.
    void set_SocketBufferSize(int32_t value) { socketBufferSize_ = value > 0 ? value : DefaultSocketBufferSize; }

    // ArgumentNullException naming "address", "data" or "fileName" for a missing argument;
    // NotSupportedException (WebClient::ConcurrentUseMessage) while the client is busy.
    void DownloadDataAsync(System::Uri* address) { DownloadDataAsync(address, nullptr); }
    void DownloadDataAsync(System::Uri* address, System::Object* userToken);
    void UploadDataAsync(System::Uri* address, System::String* method, System::Net::ByteArray* data) {
        UploadDataAsync(address, method, data, nullptr);
    }
    void UploadDataAsync(System::Uri* address, System::String* method, System::Net::ByteArray* data,
                         System::Object* userToken);
    // Synchronous: web errors pass, others are wrapped in a WebException (RequestErrorMessage).
    void DownloadFile(System::String* address, System::String* fileName);
    void DownloadFile(System::Uri* address, System::String* fileName);
    void DownloadFileAsync(System::Uri* address, System::String* fileName) {
        DownloadFileAsync(address, fileName, nullptr);
    }
    void DownloadFileAsync(System::Uri* address, System::String* fileName, System::Object* userToken);

  protected:
    // Automatic decompression off and "Accept-Encoding: gzip, deflate" on the client's headers;
    // none for a request that is not HTTP.
    System::Net::WebRequest* GetWebRequest(System::Uri* address) override;

  private:
    System::Net::ByteArray* DownloadDataCore(System::Uri* address, System::Object* userToken);
    System::Net::ByteArray* UploadDataCore(System::Uri* address, System::String* method, System::Net::ByteArray* data,
                                           System::Object* userToken);
    void DownloadFileCore(System::Uri* address, System::String* fileName, System::Object* userToken);
    System::Net::ByteArray* ReadResponse(System::Net::WebResponse* response, System::Object* userToken);

    int32_t socketBufferSize_ = DefaultSocketBufferSize;
};

class HttpWebRequestExtensions : public System::Object {
    MORVA_CLASS("Pinwale.Network", HttpWebRequestExtensions, System::Object)
  public:
    // The request's body stream: its recorded start, or a new one, awaited up to the request's
    // Timeout (then the request is aborted and a WebException of status Timeout raised).
    static System::IO::Stream* GetRequestStreamExtended(System::Net::HttpWebRequest* request);
    // The platform's start of the body stream, except that DELETE may carry a body.
    static System::Net::WebAsyncResult* BeginGetRequestStreamExtend(System::Net::HttpWebRequest* request,
                                                                    System::Net::AsyncCallback* callback,
                                                                    System::Object* state);
};

class HttpWebResponseExtensions : public System::Object {
    MORVA_CLASS("Pinwale.Network", HttpWebResponseExtensions, System::Object)
  public:
    // The decoded body: empty without one or for HEAD; a gzip (RFC 1952) or zlib (RFC 1950) decoder
    // for a content encoding of exactly "gzip" or "deflate", the length then -1; else the body.
    static System::IO::Stream* GetResponseStreamExtended(System::Net::HttpWebResponse* response);
};

}  // namespace Pinwale::Network
