#include "scripting-api/web/WWW.h"

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "platform/managed/Binding.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/Registration.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/Encoding.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/rendering/Texture.h"

namespace MorvaEngine {
namespace {

using managed::corlib::Encoding;
using System::String;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kUrlForbidden[] = {0x40, 0x26, 0x3B, 0x3A, 0x3C, 0x3E, 0x3D, 0x3F, 0x22, 0x27, 0x2F, 0x5C, 0x21,
                                     0x23, 0x25, 0x2B, 0x24, 0x2C, 0x7B, 0x7D, 0x7C, 0x5E, 0x5B, 0x5D, 0x60};
constexpr uint8_t kQpForbidden[] = {0x26, 0x3B, 0x3D, 0x3F, 0x22, 0x27, 0x25, 0x2B, 0x5F};
constexpr char kUcHex[] = "0123456789ABCDEF";
constexpr char kLcHex[] = "0123456789abcdef";

managed::StaticRoot<ByteArray> s_UcHexChars{managed::StaticImage::Engine};
managed::StaticRoot<ByteArray> s_LcHexChars{managed::StaticImage::Engine};
managed::StaticRoot<ByteArray> s_UrlForbidden{managed::StaticImage::Engine};
managed::StaticRoot<ByteArray> s_QpForbidden{managed::StaticImage::Engine};

ByteArray* NewBytes(const uint8_t* data, size_t size) {
    ByteArray* array = ByteArray::New(int32_t(size));
    if (size != 0) std::memcpy(array->begin(), data, size);
    return array;
}
ByteArray* NewBytes(const Bytes& bytes) { return NewBytes(bytes.data(), bytes.size()); }
Bytes ToVector(ByteArray* array) {
    if (array == nullptr) RaiseNullException("Object reference not set to an instance of an object");
    return Bytes(array->begin(), array->begin() + array->Length());
}

// Lazily made so a reset of the engine image's statics does not leave them null.
ByteArray* StaticBytes(managed::StaticRoot<ByteArray>& root, const uint8_t* data, size_t size) {
    if (root.Get() == nullptr) root = NewBytes(data, size);
    return root.Get();
}

const Encoding& Require(const TextEncoding* e) {
    if (e == nullptr) RaiseNullException("Object reference not set to an instance of an object");
    return *e;
}

Bytes GetBytes(const Encoding& e, String* s) {
    if (s == nullptr) RaiseNullException("Object reference not set to an instance of an object");
    return e.GetBytes(s->View());
}
String* GetString(const Encoding& e, const Bytes& bytes) { return String::NewUtf16(e.GetString(bytes)); }
void Append(Bytes& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }
void Append(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

bool ByteSetContains(const uint8_t* set, size_t size, uint8_t b) { return std::memchr(set, b, size) != nullptr; }

void EncodeInto(Bytes& out, const uint8_t* input, size_t size, uint8_t escapeChar, uint8_t space,
                const uint8_t* forbidden, size_t forbiddenSize, const char* hex) {
    out.reserve(out.size() + size * 2);
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = input[i];
        if (b == 0x20) {
            out.push_back(space);
        } else if (b >= 0x21 && b <= 0x7E && !ByteSetContains(forbidden, forbiddenSize, b)) {
            out.push_back(b);
        } else {
            out.push_back(escapeChar);
            out.push_back(uint8_t(hex[b >> 4]));
            out.push_back(uint8_t(hex[b & 15]));
        }
    }
}

int HexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
uint8_t HexPair(uint8_t high, uint8_t low) {
    int h = HexValue(high), l = HexValue(low);
    return (h < 0 || l < 0) ? uint8_t('?') : uint8_t(h * 16 + l);
}

Bytes DecodeBytes(const Bytes& input, uint8_t escapeChar, uint8_t space) {
    Bytes out;
    out.reserve(input.size());
    for (size_t i = 0; i < input.size(); ++i) {
        uint8_t b = input[i];
        if (b == space) {
            out.push_back(0x20);
        } else if (b == escapeChar && i + 2 < input.size()) {
            out.push_back(HexPair(input[i + 1], input[i + 2]));
            i += 2;
        } else {
            out.push_back(b);
        }
    }
    return out;
}

void UrlEncodeInto(Bytes& out, const Bytes& input) {
    EncodeInto(out, input.data(), input.size(), WWWTranscoder::urlEscapeChar, WWWTranscoder::urlSpace, kUrlForbidden,
               sizeof(kUrlForbidden), kLcHex);
}

bool SevenBitCleanBytes(const Bytes& bytes) {
    for (uint8_t b : bytes)
        if (b < 0x20 || b > 0x7E) return false;
    return true;
}

// A multipart field or file name. Names that are not plain printable ASCII, or that could end the
// quoted text (a double quote or a backslash), become an encoded word, so no name can break the
// part header.
Bytes EncodedName(String* text) {
    Bytes utf8 = GetBytes(Encoding::UTF8(), text);
    std::u16string_view view = text->View();
    bool plain = SevenBitCleanBytes(utf8) && view.find(u"=?") == std::u16string_view::npos &&
                 view.find(u'"') == std::u16string_view::npos && view.find(u'\\') == std::u16string_view::npos;
    if (plain) return utf8;
    Bytes out;
    Append(out, "=?");
    Append(out, Encoding::UTF8().WebName());
    Append(out, "?Q?");
    EncodeInto(out, utf8.data(), utf8.size(), WWWTranscoder::qpEscapeChar, WWWTranscoder::qpSpace, kQpForbidden,
               sizeof(kQpForbidden), kUcHex);
    Append(out, "?=");
    return out;
}

void AddEntry(WWWForm* form, String* fieldName, String* fileName, ByteArray* data, String* type) {
    form->fieldNames->Add(fieldName);
    form->fileNames->Add(fileName);
    form->formData->Add(data);
    form->types->Add(type);
}

String* Literal(std::string_view text) { return String::New(text); }

bool IsWhite(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}
std::u16string_view TrimWhite(std::u16string_view s) {
    while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
    return s;
}
std::u16string_view TrimQuotes(std::u16string_view s) {
    while (!s.empty() && (s.front() == u'\'' || s.front() == u'"')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u'\'' || s.back() == u'"')) s.remove_suffix(1);
    return s;
}
char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }
size_t FindIgnoringCase(std::u16string_view text, std::u16string_view word) {
    if (word.size() > text.size()) return std::u16string_view::npos;
    for (size_t i = 0; i + word.size() <= text.size(); ++i) {
        size_t j = 0;
        while (j < word.size() && UpperAscii(text[i + j]) == UpperAscii(word[j])) ++j;
        if (j == word.size()) return i;
    }
    return std::u16string_view::npos;
}

}  // namespace

// ================================================================================================
// WWW

WWW::WWW(String* url) { InitWWW(url, nullptr, nullptr); }

WWW::WWW(String* url, WWWForm* form) {
    if (form == nullptr) RaiseNullException("Object reference not set to an instance of an object");
    StringArray* headers = FlattenedHeadersFrom(form->get_headers());
    InitWWW(url, form->get_data(), headers);
}

WWW::WWW(String* url, ByteArray* postData, StringDictionary* headers) {
    InitWWW(url, postData, FlattenedHeadersFrom(headers));
}

WWW::WWW(String* url, int32_t version, uint32_t crc) { CachedCtor(url, version, crc); }

WWW* WWW::LoadFromCacheOrDownload(String* url, int32_t version, uint32_t crc) {
    return managed::New<WWW>(url, version, crc);
}

void WWW::InitWWW(String* url, ByteArray* postData, StringArray* headers) {
    ICallCell<ICall::WWW_InitWWW>::Invoke(this, url, postData, headers);
}
void WWW::CachedCtor(String* url, int32_t version, uint32_t crc) {
    ICallCell<ICall::WWW_ctor>::Invoke(this, url, version, crc);
}
void WWW::DestroyWWW(bool cancel) { ICallCell<ICall::WWW_DestroyWWW>::Invoke(this, cancel ? 1 : 0); }
void WWW::Dispose() { DestroyWWW(true); }
void WWW::Finalize() { DestroyWWW(false); }

String* WWW::get_responseHeadersString() { return ICallCell<ICall::WWW_get_responseHeadersString>::Invoke(this); }
ByteArray* WWW::get_bytes() { return static_cast<ByteArray*>(ICallCell<ICall::WWW_get_bytes>::Invoke(this)); }
String* WWW::get_error() { return ICallCell<ICall::WWW_get_error>::Invoke(this); }
bool WWW::get_isDone() { return ICallCell<ICall::WWW_get_isDone>::Invoke(this) != 0; }
float WWW::get_progress() { return ICallCell<ICall::WWW_get_progress>::Invoke(this); }
float WWW::get_uploadProgress() { return ICallCell<ICall::WWW_get_uploadProgress>::Invoke(this); }
AssetBundle* WWW::get_assetBundle() { return ICallCell<ICall::WWW_get_assetBundle>::Invoke(this); }
Texture2D* WWW::GetTexture(bool markNonReadable) {
    return ICallCell<ICall::WWW_GetTexture>::Invoke(this, markNonReadable ? 1 : 0);
}

StringDictionary* WWW::get_responseHeaders() {
    if (!get_isDone()) RaiseMorvaException("WWW is not finished downloading yet");
    return ParseHTTPHeaderString(get_responseHeadersString());
}

String* WWW::get_text() {
    if (!get_isDone()) RaiseMorvaException("WWW is not ready downloading yet");
    const Encoding& encoding = GetTextEncoder();
    return GetString(encoding, ToVector(get_bytes()));
}

const TextEncoding& WWW::GetTextEncoder() {
    String* contentType = nullptr;
    if (get_responseHeaders()->TryGetValue(Literal("CONTENT-TYPE"), &contentType)) {
        if (const Encoding* e = EncodingForContentType(contentType)) return *e;
    }
    return Encoding::UTF8();
}

const TextEncoding* WWW::EncodingForContentType(String* contentType) {
    if (contentType == nullptr) return nullptr;
    std::u16string_view value = contentType->View();
    size_t charset = FindIgnoringCase(value, u"charset");
    if (charset == std::u16string_view::npos) return nullptr;
    size_t equals = value.find(u'=', charset);
    if (equals == std::u16string_view::npos) return nullptr;
    // Quotes are trimmed before the cut at ';', as the reference does.
    std::u16string_view name = TrimWhite(TrimQuotes(TrimWhite(value.substr(equals + 1))));
    size_t semicolon = name.find(u';');
    if (semicolon != std::u16string_view::npos) name = name.substr(0, semicolon);
    std::string utf8 = managed::corlib::Utf::ToUtf8(name);
    if (const Encoding* e = Encoding::GetEncoding(utf8)) return e;
    Debug::Log(String::New("Unsupported encoding: '" + utf8 + "'"));
    return nullptr;
}

StringArray* WWW::FlattenedHeadersFrom(System::Collections::Hashtable* headers) {
    if (headers == nullptr) return nullptr;
    StringArray* flat = StringArray::New(headers->get_Count() * 2);
    int32_t i = 0;
    for (auto& entry : *headers) {
        (*flat)[i++] = entry.key != nullptr ? entry.key->ToString() : nullptr;
        (*flat)[i++] = entry.value != nullptr ? entry.value->ToString() : nullptr;
    }
    return flat;
}

StringArray* WWW::FlattenedHeadersFrom(StringDictionary* headers) {
    if (headers == nullptr) return nullptr;
    StringArray* flat = StringArray::New(headers->get_Count() * 2);
    int32_t i = 0;
    for (auto& entry : *headers) {
        (*flat)[i++] = entry.key;
        (*flat)[i++] = entry.value;
    }
    return flat;
}

StringDictionary* WWW::ParseHTTPHeaderString(String* input) {
    if (input == nullptr) managed::ThrowNew<System::ArgumentException>("input was null to ParseHTTPHeaderString");
    auto* result = managed::New<StringDictionary>();
    std::u16string_view text = input->View();
    size_t position = 0;
    bool first = true;
    while (position < text.size()) {
        size_t end = text.find_first_of(u"\r\n", position);
        std::u16string_view line = text.substr(position, end == std::u16string_view::npos ? text.npos : end - position);
        if (end == std::u16string_view::npos)
            position = text.size();
        else
            position = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
        if (first) {
            first = false;
            if (line.substr(0, 4) == u"HTTP") {
                result->set_Item(Literal("STATUS"), String::NewUtf16(line));
                continue;
            }
        }
        size_t separator = line.find(u": ");
        if (separator == std::u16string_view::npos) continue;
        String* key = managed::StringOps::ToUpperInvariant(String::NewUtf16(line.substr(0, separator)));
        result->set_Item(key, String::NewUtf16(line.substr(separator + 2)));
    }
    return result;
}

String* WWW::EscapeURL(String* s) { return EscapeURL(s, &Encoding::UTF8()); }

String* WWW::EscapeURL(String* s, const TextEncoding* e) {
    if (s == nullptr || e == nullptr) return nullptr;
    if (s->Length() == 0) return String::Empty();
    return WWWTranscoder::URLEncode(s, e);
}

String* WWW::UnEscapeURL(String* s) { return UnEscapeURL(s, &Encoding::UTF8()); }

String* WWW::UnEscapeURL(String* s, const TextEncoding* e) {
    if (s == nullptr) return nullptr;
    std::u16string_view view = s->View();
    if (view.find(u'%') == view.npos && view.find(u'+') == view.npos) return s;
    return WWWTranscoder::URLDecode(s, e);
}

const TextEncoding& WWW::get_DefaultEncoding() { return Encoding::ASCII(); }

// ================================================================================================
// WWWForm

void WWWForm::Ctor() {
    formData = managed::New<System::Collections::Generic::List<ByteArray*>>();
    fieldNames = managed::New<System::Collections::Generic::List<String*>>();
    fileNames = managed::New<System::Collections::Generic::List<String*>>();
    types = managed::New<System::Collections::Generic::List<String*>>();
    boundary = ByteArray::New(40);
    for (int32_t i = 0; i < 40; ++i) {
        int32_t r = Random::Range(48, 110);
        if (r >= 58) r += 7;
        if (r >= 91) r += 6;
        (*boundary)[i] = uint8_t(r);
    }
}

void WWWForm::AddField(String* fieldName, String* value) { AddField(fieldName, value, &Encoding::UTF8()); }

void WWWForm::AddField(String* fieldName, String* value, const TextEncoding* e) {
    fieldNames->Add(fieldName);
    fileNames->Add(nullptr);
    const Encoding& encoding = Require(e);
    formData->Add(NewBytes(GetBytes(encoding, value)));
    types->Add(String::New(std::string("text/plain; charset=\"") + encoding.WebName() + "\""));
}

void WWWForm::AddBinaryData(String* fieldName, ByteArray* contents, String* fileName, String* mimeType) {
    // A type is written into the part header as it is: a line break there would forge headers.
    if (mimeType != nullptr) {
        for (char16_t c : mimeType->View()) {
            if (c < 0x20 || c == 0x7F)
                managed::ThrowNew<System::ArgumentException>("mimeType may not contain control characters");
        }
    }
    containsFiles = true;
    if (contents == nullptr) RaiseNullException("Object reference not set to an instance of an object");
    static const uint8_t kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
    bool png = contents->Length() > 8 && std::memcmp(contents->begin(), kPng, 8) == 0;
    if (fileName == nullptr)
        fileName = String::Concat(fieldName != nullptr ? fieldName : String::Empty(), Literal(png ? ".png" : ".dat"));
    String* type = mimeType != nullptr ? mimeType : Literal(png ? "image/png" : "application/octet-stream");
    AddEntry(this, fieldName, fileName, contents, type);
}

System::Collections::Hashtable* WWWForm::get_headers() {
    auto* table = managed::New<System::Collections::Hashtable>();
    if (!containsFiles) {
        table->Add(Literal("Content-Type"), Literal("application/x-www-form-urlencoded"));
        return table;
    }
    std::string value = "multipart/form-data; boundary=\"";
    value.append(reinterpret_cast<const char*>(boundary->begin()), size_t(boundary->Length()));
    value += "\"";
    table->Add(Literal("Content-Type"), String::New(value));
    return table;
}

ByteArray* WWWForm::get_data() {
    Bytes out;
    out.reserve(1024);
    const int32_t count = fieldNames->get_Count();
    if (!containsFiles) {
        for (int32_t i = 0; i < count; ++i) {
            if (i > 0) out.push_back('&');
            UrlEncodeInto(out, GetBytes(Encoding::UTF8(), fieldNames->get_Item(i)));
            out.push_back('=');
            UrlEncodeInto(out, ToVector(formData->get_Item(i)));
        }
        return NewBytes(out);
    }
    const Bytes boundaryBytes = ToVector(boundary);
    for (int32_t i = 0; i < count; ++i) {
        Append(out, "\r\n--");
        Append(out, boundaryBytes);
        Append(out, "\r\nContent-Type: ");
        Append(out, GetBytes(Encoding::UTF8(), types->get_Item(i)));
        Append(out, "\r\nContent-disposition: form-data; name=\"");
        Append(out, EncodedName(fieldNames->get_Item(i)));
        out.push_back('"');
        if (String* fileName = fileNames->get_Item(i)) {
            Append(out, "; filename=\"");
            Append(out, EncodedName(fileName));
            out.push_back('"');
        }
        Append(out, "\r\n\r\n");
        Append(out, ToVector(formData->get_Item(i)));
    }
    Append(out, "\r\n--");
    Append(out, boundaryBytes);
    Append(out, "--\r\n");
    return NewBytes(out);
}

// ================================================================================================
// WWWTranscoder

ByteArray* WWWTranscoder::get_ucHexChars() {
    return StaticBytes(s_UcHexChars, reinterpret_cast<const uint8_t*>(kUcHex), 16);
}
ByteArray* WWWTranscoder::get_lcHexChars() {
    return StaticBytes(s_LcHexChars, reinterpret_cast<const uint8_t*>(kLcHex), 16);
}
ByteArray* WWWTranscoder::get_urlForbidden() {
    return StaticBytes(s_UrlForbidden, kUrlForbidden, sizeof(kUrlForbidden));
}
ByteArray* WWWTranscoder::get_qpForbidden() { return StaticBytes(s_QpForbidden, kQpForbidden, sizeof(kQpForbidden)); }

ByteArray* WWWTranscoder::Encode(ByteArray* input, uint8_t escapeChar, uint8_t space, ByteArray* forbidden,
                                 bool uppercase) {
    Bytes in = ToVector(input);
    Bytes set = ToVector(forbidden);
    ByteArray* hex = uppercase ? get_ucHexChars() : get_lcHexChars();
    char digits[16];
    for (int i = 0; i < 16; ++i) digits[i] = char((*hex)[i]);
    Bytes out;
    EncodeInto(out, in.data(), in.size(), escapeChar, space, set.data(), set.size(), digits);
    return NewBytes(out);
}

ByteArray* WWWTranscoder::Decode(ByteArray* input, uint8_t escapeChar, uint8_t space) {
    return NewBytes(DecodeBytes(ToVector(input), escapeChar, space));
}

ByteArray* WWWTranscoder::URLEncode(ByteArray* toEncode) {
    Bytes out;
    UrlEncodeInto(out, ToVector(toEncode));
    return NewBytes(out);
}

String* WWWTranscoder::URLEncode(String* toEncode, const TextEncoding* e) {
    Bytes out;
    UrlEncodeInto(out, GetBytes(Require(e), toEncode));
    return GetString(WWW::get_DefaultEncoding(), out);
}

String* WWWTranscoder::QPEncode(String* toEncode, const TextEncoding* e) {
    Bytes in = GetBytes(Require(e), toEncode);
    Bytes out;
    EncodeInto(out, in.data(), in.size(), qpEscapeChar, qpSpace, kQpForbidden, sizeof(kQpForbidden), kUcHex);
    return GetString(WWW::get_DefaultEncoding(), out);
}

String* WWWTranscoder::URLDecode(String* toDecode, const TextEncoding* e) {
    Bytes in = GetBytes(WWW::get_DefaultEncoding(), toDecode);
    return GetString(Require(e), DecodeBytes(in, urlEscapeChar, urlSpace));
}

bool WWWTranscoder::SevenBitClean(ByteArray* input) { return SevenBitCleanBytes(ToVector(input)); }
bool WWWTranscoder::SevenBitClean(String* s, const TextEncoding* e) {
    return SevenBitCleanBytes(GetBytes(Require(e), s));
}

ByteArray* WWWTranscoder::Byte2Hex(uint8_t b, ByteArray* hexChars) {
    Bytes hex = ToVector(hexChars);
    if (hex.size() < 16)
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    const uint8_t pair[2] = {hex[b >> 4], hex[b & 15]};
    return NewBytes(pair, 2);
}

uint8_t WWWTranscoder::Hex2Byte(ByteArray* b, int32_t offset) {
    if (b == nullptr) RaiseNullException("Object reference not set to an instance of an object");
    if (offset < 0 || offset + 1 >= b->Length())
        managed::ThrowNew<System::IndexOutOfRangeException>("Index was outside the bounds of the array.");
    return HexPair((*b)[offset], (*b)[offset + 1]);
}

bool WWWTranscoder::ByteArrayContains(ByteArray* array, uint8_t b) {
    if (array == nullptr) RaiseNullException("Object reference not set to an instance of an object");
    return ByteSetContains(array->begin(), size_t(array->Length()), b);
}

// ================================================================================================
// Caching

bool Caching::IsVersionCached(String* url, int32_t version) {
    return ICallCell<ICall::Caching_IsVersionCached>::Invoke(url, version) != 0;
}

// ================================================================================================

MORVA_BIND(WWW) {
    using namespace managed;
    constexpr uint32_t kPrivate = MethodAttr::Private;
    constexpr uint32_t kProperty = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    using System::String;
    b.Interface<System::IDisposable>();
    MORVA_FIELD(m_Ptr, FieldAttr::Private);
    MORVA_METHOD_AS(Ctor, ".ctor", kCtor);
    MORVA_METHOD_AS(CachedCtor, ".ctor", kCtor);
    MORVA_METHOD(InitWWW, kPrivate);
    MORVA_METHOD(DestroyWWW, kPrivate);
    MORVA_METHOD(Dispose);
    MORVA_OVERLOAD(LoadFromCacheOrDownload, (WWW * (String*, int32_t)), kStatic);
    MORVA_OVERLOAD(LoadFromCacheOrDownload, (WWW * (String*, int32_t, uint32_t)), kStatic);
    MORVA_OVERLOAD(EscapeURL, (String * (String*)), kStatic);
    MORVA_OVERLOAD(UnEscapeURL, (String * (String*)), kStatic);
    MORVA_METHOD(get_responseHeaders, kProperty);
    MORVA_METHOD(get_text, kProperty);
    MORVA_METHOD(get_responseHeadersString, kProperty);
    MORVA_METHOD(get_bytes, kProperty);
    MORVA_METHOD(get_error, kProperty);
    MORVA_METHOD(get_isDone, kProperty);
    MORVA_METHOD(get_progress, kProperty);
    MORVA_METHOD(get_uploadProgress, kProperty);
    MORVA_METHOD(get_assetBundle, kProperty);
    MORVA_METHOD(get_texture, kProperty);
    MORVA_METHOD(GetTexture, kPrivate);
    MORVA_OVERLOAD(ParseHTTPHeaderString, (StringDictionary * (String*)), kPrivate | MethodAttr::Static);
}

MORVA_BIND(WWWForm) {
    using namespace managed;
    constexpr uint32_t kProperty = MethodAttr::Public | MethodAttr::SpecialName;
    constexpr uint32_t kCtor = MethodAttr::Public | MethodAttr::SpecialName;
    using System::String;
    MORVA_FIELD(formData, FieldAttr::Private);
    MORVA_FIELD(fieldNames, FieldAttr::Private);
    MORVA_FIELD(fileNames, FieldAttr::Private);
    MORVA_FIELD(types, FieldAttr::Private);
    MORVA_FIELD(boundary, FieldAttr::Private);
    MORVA_FIELD(containsFiles, FieldAttr::Private);
    MORVA_METHOD_AS(Ctor, ".ctor", kCtor);
    MORVA_OVERLOAD(AddField, (void(String*, String*)));
    MORVA_OVERLOAD(AddBinaryData, (void(String*, ByteArray*)));
    MORVA_OVERLOAD(AddBinaryData, (void(String*, ByteArray*, String*, String*)));
    MORVA_METHOD(get_headers, kProperty);
    MORVA_METHOD(get_data, kProperty);
}

MORVA_BIND(WWWTranscoder) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(Encode, kStatic);
    MORVA_METHOD(Decode, kStatic);
    MORVA_OVERLOAD(URLEncode, (ByteArray * (ByteArray*)), kStatic);
    MORVA_OVERLOAD(SevenBitClean, (bool(ByteArray*)), kStatic);
    MORVA_METHOD(Byte2Hex, kStatic);
    MORVA_METHOD(Hex2Byte, kStatic);
    MORVA_METHOD(ByteArrayContains, kStatic);
}

MORVA_BIND(CacheIndex) {
    b.HoldsReferences();
    MORVA_FIELD(name);
    MORVA_FIELD(bytesUsed);
    MORVA_FIELD(expires);
}

MORVA_BIND(Caching) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(IsVersionCached, kStatic);
}

void RegisterWebApiClasses() {
    using namespace managed;
    managed::Image* engine = GetEngineImage();
    managed::ClassList<WWW, WWWForm, WWWTranscoder, CacheIndex, Caching>::Register(engine);
}

}  // namespace MorvaEngine
