#pragma once
// MorvaEngine.WWW (a handle on one engine web request), MorvaEngine.WWWForm (a POST body and its
// Content-Type from fields and files), MorvaEngine.WWWTranscoder (the URL and quoted-printable byte
// coders both use), MorvaEngine.Caching (is a bundle version in the download cache) and the cache's
// index record MorvaEngine.CacheIndex.
//
// Overloads taking an encoding are C++ members only: the class library has no managed encoding
// object, so they take the class library's encoding (null where the managed form accepts null).

#include <cstdint>

#include "platform/managed/Array.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
namespace Collections {
class Hashtable;
namespace Generic {
template <class K, class V>
class Dictionary;
template <class T>
class List;
}  // namespace Generic
}  // namespace Collections
}  // namespace System
namespace managed::corlib {
class Encoding;
}

namespace MorvaEngine {

using ByteArray = managed::Array<uint8_t>;
using StringArray = managed::Array<System::String*>;
using StringDictionary = System::Collections::Generic::Dictionary<System::String*, System::String*>;
using TextEncoding = managed::corlib::Encoding;

class AssetBundle;
class Texture2D;
class WWWForm;

class WWW : public System::Object {
    MORVA_CLASS("MorvaEngine", WWW, System::Object)
  public:
    explicit WWW(managed::NoConstructorTag) {}
    // A GET of url.
    explicit WWW(System::String* url);
    // A POST of the form's body with its headers; a null form raises NullReferenceException.
    WWW(System::String* url, WWWForm* form);
    // postData null or empty makes a GET; headers may be null.
    WWW(System::String* url, ByteArray* postData, StringDictionary* headers);
    // A cached download of the asset bundle at url.
    WWW(System::String* url, int32_t version, uint32_t crc);

    static WWW* LoadFromCacheOrDownload(System::String* url, int32_t version) {
        return LoadFromCacheOrDownload(url, version, 0);
    }
    static WWW* LoadFromCacheOrDownload(System::String* url, int32_t version, uint32_t crc);

    // Cancels an unfinished request and releases it; a second call does nothing.
    void Dispose();
    // Releases without cancelling (on the finalizer thread; the release is handed to the main thread).
    void Finalize();

    // MorvaException "WWW is not finished downloading yet" before isDone; upper-case keys, the
    // status line (when present) under "STATUS".
    StringDictionary* get_responseHeaders();
    // MorvaException "WWW is not ready downloading yet" before isDone; the bytes decoded with the
    // Content-Type's charset (UTF-8 when none or unknown).
    System::String* get_text();
    System::String* get_responseHeadersString();
    ByteArray* get_bytes();
    System::String* get_error();
    bool get_isDone();
    float get_progress();
    float get_uploadProgress();
    // The bundle the download yields; null while it runs or when the data is no bundle.
    AssetBundle* get_assetBundle();
    // A new texture decoded from the downloaded JPEG or PNG on every read; the caller owns it. Before
    // the download ends (or for data neither decoder takes) it holds the 8x8 error picture.
    Texture2D* get_texture() { return GetTexture(false); }

    static System::String* EscapeURL(System::String* s);
    static System::String* EscapeURL(System::String* s, const TextEncoding* e);
    static System::String* UnEscapeURL(System::String* s);
    static System::String* UnEscapeURL(System::String* s, const TextEncoding* e);

    // The encoding every fixed text of the web classes is written in (ASCII).
    static const TextEncoding& get_DefaultEncoding();

    // The native request (a ::WWW), zero once disposed.
    intptr_t m_Ptr = 0;

    static StringArray* FlattenedHeadersFrom(System::Collections::Hashtable* headers);
    static StringArray* FlattenedHeadersFrom(StringDictionary* headers);
    // ArgumentException "input was null to ParseHTTPHeaderString" for null.
    static StringDictionary* ParseHTTPHeaderString(System::String* input);
    // The charset of a Content-Type value, or null to use UTF-8 (logs an unknown name).
    static const TextEncoding* EncodingForContentType(System::String* contentType);

  private:
    friend void RegisterWebApiClasses();
    void Ctor(System::String* url) { InitWWW(url, nullptr, nullptr); }
    void InitWWW(System::String* url, ByteArray* postData, StringArray* headers);
    void CachedCtor(System::String* url, int32_t version, uint32_t crc);
    void DestroyWWW(bool cancel);
    Texture2D* GetTexture(bool markNonReadable);
    const TextEncoding& GetTextEncoder();
};

class WWWForm : public System::Object {
    MORVA_CLASS("MorvaEngine", WWWForm, System::Object)
  public:
    explicit WWWForm(managed::NoConstructorTag) {}
    WWWForm() { Ctor(); }
    void Ctor();

    void AddField(System::String* fieldName, System::String* value);
    // A null encoding raises NullReferenceException after the name was added.
    void AddField(System::String* fieldName, System::String* value, const TextEncoding* e);
    void AddBinaryData(System::String* fieldName, ByteArray* contents) {
        AddBinaryData(fieldName, contents, nullptr, nullptr);
    }
    // A mimeType with a control character raises ArgumentException before anything changes.
    void AddBinaryData(System::String* fieldName, ByteArray* contents, System::String* fileName,
                       System::String* mimeType);

    System::Collections::Hashtable* get_headers();
    ByteArray* get_data();

    System::Collections::Generic::List<ByteArray*>* formData = nullptr;
    System::Collections::Generic::List<System::String*>* fieldNames = nullptr;
    System::Collections::Generic::List<System::String*>* fileNames = nullptr;
    System::Collections::Generic::List<System::String*>* types = nullptr;
    ByteArray* boundary = nullptr;
    bool containsFiles = false;
};

class WWWTranscoder : public System::Object {
    MORVA_CLASS("MorvaEngine", WWWTranscoder, System::Object)
  public:
    static ByteArray* get_ucHexChars();
    static ByteArray* get_lcHexChars();
    static ByteArray* get_urlForbidden();
    static ByteArray* get_qpForbidden();
    static constexpr uint8_t urlEscapeChar = 0x25;
    static constexpr uint8_t urlSpace = 0x2B;
    static constexpr uint8_t qpEscapeChar = 0x3D;
    static constexpr uint8_t qpSpace = 0x5F;

    static ByteArray* Encode(ByteArray* input, uint8_t escapeChar, uint8_t space, ByteArray* forbidden, bool uppercase);
    static ByteArray* Decode(ByteArray* input, uint8_t escapeChar, uint8_t space);
    static ByteArray* URLEncode(ByteArray* toEncode);
    static System::String* URLEncode(System::String* toEncode, const TextEncoding* e);
    static System::String* QPEncode(System::String* toEncode, const TextEncoding* e);
    static System::String* URLDecode(System::String* toDecode, const TextEncoding* e);
    static bool SevenBitClean(ByteArray* input);
    static bool SevenBitClean(System::String* s, const TextEncoding* e);
    static ByteArray* Byte2Hex(uint8_t b, ByteArray* hexChars);
    static uint8_t Hex2Byte(ByteArray* b, int32_t offset);
    static bool ByteArrayContains(ByteArray* array, uint8_t b);
};

// One download cache as its index describes it: the cache's name, the bytes its bundles use and
// when it expires (seconds since 1970).
struct CacheIndex {
    MORVA_VALUE_TYPE("MorvaEngine", CacheIndex)
  public:
    System::String* name = nullptr;
    int32_t bytesUsed = 0;
    int32_t expires = 0;
};

class Caching : public System::Object {
    MORVA_CLASS("MorvaEngine", Caching, System::Object)
  public:
    static bool IsVersionCached(System::String* url, int32_t version);
};

void RegisterWebApiClasses();

}  // namespace MorvaEngine
