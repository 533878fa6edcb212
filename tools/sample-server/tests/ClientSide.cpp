#include "tools/sample-server/tests/ClientSide.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace SampleServerTest {

TempDir::TempDir() {
    char pattern[] = "/tmp/morva-sample-server-XXXXXX";
    if (!::mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

MorvaSampleServer::SampleServerOptions ServerOptionsIn(const TempDir& dir) {
    MorvaSampleServer::SampleServerOptions options;
    options.dataDir = dir / "data";
    std::filesystem::create_directories(options.dataDir);
    options.certsDir = dir / "certs";
    options.statePath = dir / "state.sqlite";
    options.fixedTime = 1700000000;
    options.storeKeyFile = dir / "store-public.pem";
    WriteFileText(options.storeKeyFile, ReceiptSigner::Tests().PublicPem());
    return options;
}

struct ReceiptSigner::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

ReceiptSigner::ReceiptSigner() : key_(std::make_unique<Key>()) {
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    if (!context || EVP_PKEY_keygen_init(context) != 1 || EVP_PKEY_keygen(context, &key_->pkey) != 1)
        throw std::runtime_error("no Ed25519 key");
    EVP_PKEY_CTX_free(context);
}

ReceiptSigner::~ReceiptSigner() = default;

const ReceiptSigner& ReceiptSigner::Tests() {
    static const ReceiptSigner s_signer;
    return s_signer;
}

std::string ReceiptSigner::PublicPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, key_->pkey);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

std::string ReceiptSigner::Sign(const std::string& text) const {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char signature[64];
    size_t size = sizeof signature;
    if (EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key_->pkey) != 1 ||
        EVP_DigestSign(context, signature, &size, reinterpret_cast<const unsigned char*>(text.data()), text.size()) !=
            1)
        throw std::runtime_error("signing failed");
    EVP_MD_CTX_free(context);
    return B64(std::string(reinterpret_cast<const char*>(signature), size));
}

std::string ReceiptSigner::Receipt(const std::string& product, const std::string& transaction, int64_t dateMs,
                                   const std::string& bundle) const {
    return R"({"bundleId":")" + bundle + R"(","purchase":{"productId":")" + product + R"(","transactionId":")" +
           transaction + R"(","quantity":1,"purchaseDateMs":)" + std::to_string(dateMs) + R"(,"signature":")" +
           Sign(ReceiptSignedText(bundle, product, transaction, 1, dateMs)) + R"("}})";
}

std::string ReceiptSignedText(const std::string& bundle, const std::string& product, const std::string& transaction,
                              int quantity, int64_t dateMs) {
    return "morva-store-receipt-1\n" + bundle + "\n" + product + "\n" + transaction + "\n" + std::to_string(quantity) +
           "\n" + std::to_string(dateMs) + "\n";
}

std::string ReceiptField(const std::string& receiptJson) {
    std::string escaped;
    for (char c : B64(receiptJson))
        escaped += c == '+' ? "%2B" : c == '/' ? "%2F" : c == '=' ? "%3D" : std::string(1, c);
    return escaped;
}

std::string PublicKeyIn(const MorvaSampleServer::SampleServerOptions& options) {
    return ReadFileText(options.certsDir + "/account-public.xml");
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

namespace {

size_t CurlCollectBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

size_t CurlCollectHeader(char* data, size_t size, size_t count, void* user) {
    const std::string line(data, size * count);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
        std::string name = line.substr(0, colon);
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of("\r\n ") + 1);
        (*static_cast<std::map<std::string, std::string>*>(user))[name] = value;
    }
    return size * count;
}

}  // namespace

HttpAnswer Https(const std::string& url, const std::string& caFile, const std::vector<std::string>& headers,
                 const std::optional<std::string>& postBody) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    HttpAnswer answer;
    CURL* curl = initialised ? curl_easy_init() : nullptr;
    if (!curl) {
        answer.curlCode = CURLE_FAILED_INIT;
        return answer;
    }
    curl_slist* list = nullptr;
    for (const std::string& header : headers) list = curl_slist_append(list, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Certificate and host checks stay on; the sample CA is the only one trusted.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.empty() ? "/nonexistent" : caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CurlCollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &CurlCollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &answer.headers);
    if (postBody) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, postBody->data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    answer.curlCode = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return answer;
}

std::string RawTlsExchange(int port, const std::string& caFile, const std::string& request) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    SSL_CTX_load_verify_locations(ctx, caFile.c_str(), nullptr);
    SSL_CTX_set_verify(ctx, SSL_VERIFY_PEER, nullptr);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    std::string response;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
        SSL* ssl = SSL_new(ctx);
        X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "127.0.0.1");
        SSL_set_fd(ssl, fd);
        if (SSL_connect(ssl) == 1 && SSL_write(ssl, request.data(), static_cast<int>(request.size())) > 0) {
            char buffer[4096];
            int n = 0;
            // Until the answer is complete (its head and Content-Length bytes), or the server closes.
            auto complete = [&] {
                const size_t head = response.find("\r\n\r\n");
                if (head == std::string::npos) return false;
                const size_t field = response.find("Content-Length: ");
                const size_t length = field < head ? std::strtoul(response.c_str() + field + 16, nullptr, 10) : 0;
                return response.size() >= head + 4 + length;
            };
            while (!complete() && (n = SSL_read(ssl, buffer, sizeof(buffer))) > 0)
                response.append(buffer, static_cast<size_t>(n));
        }
        SSL_free(ssl);
    }
    close(fd);
    SSL_CTX_free(ctx);
    return response;
}

std::string B64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string UnB64(const std::string& text) {
    if (text.empty() || text.size() % 4 != 0) return {};
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return {};
    size_t size = static_cast<size_t>(n);
    for (size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) --size;
    out.resize(size);
    return out;
}

std::string XorBytes(const std::string& data, const std::string& key) {
    std::string out = data;
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(out[i] ^ key[i % key.size()]);
    return out;
}

std::string ClientSignature(const std::string& key, const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 15]);
    }
    return B64(hex);
}

std::string ClientMaskData(const std::string& publicKeyXml, const std::string& text) {
    auto element = [&](const std::string& name) {
        const size_t start = publicKeyXml.find("<" + name + ">") + name.size() + 2;
        return UnB64(publicKeyXml.substr(start, publicKeyXml.find("</" + name + ">") - start));
    };
    const std::string modulus = element("Modulus"), exponent = element("Exponent");
    BIGNUM* n =
        BN_bin2bn(reinterpret_cast<const unsigned char*>(modulus.data()), static_cast<int>(modulus.size()), nullptr);
    BIGNUM* e =
        BN_bin2bn(reinterpret_cast<const unsigned char*>(exponent.data()), static_cast<int>(exponent.size()), nullptr);
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_N, n);
    OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_RSA_E, e);
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(build);
    EVP_PKEY_CTX* fromData = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    EVP_PKEY* key = nullptr;
    EVP_PKEY_fromdata_init(fromData);
    EVP_PKEY_fromdata(fromData, &key, EVP_PKEY_PUBLIC_KEY, params);
    std::string cipher;
    EVP_PKEY_CTX* ctx = key ? EVP_PKEY_CTX_new(key, nullptr) : nullptr;
    size_t length = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    if (ctx && EVP_PKEY_encrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_encrypt(ctx, nullptr, &length, in, text.size()) == 1) {
        cipher.resize(length);
        if (EVP_PKEY_encrypt(ctx, reinterpret_cast<unsigned char*>(cipher.data()), &length, in, text.size()) == 1)
            cipher.resize(length);
        else
            cipher.clear();
    }
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(key);
    EVP_PKEY_CTX_free(fromData);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    BN_free(n);
    BN_free(e);
    return B64(cipher);
}

namespace {

// The headers the title screen's account steps set before the scheme's own.
std::vector<std::string> CommonAccountHeaders() {
    return {"User-Agent: /VantorQuellmarch/i:test/u:4.6.5p4/d:iPhoneUnknown/o:Linux/e:s/", "X-WORLD: jp",
            "X-LANGUAGE: en", "X-PLATFORM: APPLE", "X-BUNDLE-VERSION: 1.0.0"};
}

}  // namespace

HttpAnswer SampleClient::Register(const std::string& random) {
    std::vector<std::string> headers = CommonAccountHeaders();
    headers.push_back("X-REQUEST-ID: ffffffffffffffffffffffffffffffff");
    headers.push_back("X-CLIENT-LOCALE: en_US");
    headers.push_back("X-MASK-DATA: " + ClientMaskData(publicKey_, random));
    HttpAnswer answer =
        Https(api_ + "player_authentication/register", ca_, headers, std::string("platform=APPLE&name=name"));
    if (answer.status == 200 && answer.Header("X-ERROR-CODE").empty()) {
        deviceId = answer.Header("X-DEVICE-ID");
        userId = answer.Header("X-USER-ID");
        commonKey = XorBytes(UnB64(answer.Header("X-AUTHORIZATION-KEY")), random);
        authCount = 0;
    }
    return answer;
}

HttpAnswer SampleClient::Login(const std::string& random, const std::string& requestId) {
    const std::string body = "dummy=dummy";
    const std::string count = std::to_string(authCount + 1);
    std::vector<std::string> headers = CommonAccountHeaders();
    headers.push_back("X-DEVICE-ID: " + deviceId);
    headers.push_back("X-AUTH-COUNT: " + count);
    headers.push_back("X-AUTHORIZATION: " + ClientSignature(commonKey, deviceId + "-" + count + "-" + body));
    headers.push_back("X-MASK-DATA: " + ClientMaskData(publicKey_, random));
    headers.push_back("X-REQUEST-ID: " + requestId);
    HttpAnswer answer = Https(api_ + "player_authentication/login", ca_, headers, body);
    lastLoginError.clear();
    if (!answer.Header("X-ERROR-CODE").empty()) {
        lastLoginError = answer.Header("X-ERROR-CODE");
        return answer;
    }
    const std::string session = XorBytes(XorBytes(UnB64(answer.Header("X-SESSION-KEY")), commonKey), random);
    if (!session.empty() && answer.Header("X-SIGNATURE") == ClientSignature(session, requestId + "-" + answer.body)) {
        sessionKey = session;
        ++authCount;
    } else {
        lastLoginError = "signature";
    }
    return answer;
}

HttpAnswer SampleClient::Signed(const std::string& pathAndQuery, const std::string& body, const std::string& requestId,
                                const std::vector<std::string>& extraHeaders) {
    const std::string uri = api_ + pathAndQuery;
    std::vector<std::string> headers = CommonAccountHeaders();
    // An extra header replaces a common one of its name (a device of another language, say).
    for (const std::string& extra : extraHeaders) {
        const std::string name = extra.substr(0, extra.find(':') + 1);
        std::erase_if(headers, [&](const std::string& h) { return h.compare(0, name.size(), name) == 0; });
    }
    headers.insert(headers.end(), extraHeaders.begin(), extraHeaders.end());
    headers.push_back("X-REQUEST-ID: " + requestId);
    headers.push_back("X-SIGNATURE: " + ClientSignature(sessionKey, uri + "-" + requestId + "-" + body));
    headers.push_back("X-DEVICE-ID: " + deviceId);
    return Https(uri, ca_, headers, body);
}

bool SampleClient::AnswerSignedFor(const HttpAnswer& answer, const std::string& requestId) const {
    return !answer.Header("X-SIGNATURE").empty() &&
           answer.Header("X-SIGNATURE") == ClientSignature(sessionKey, requestId + "-" + answer.body);
}

::testing::AssertionResult SignedInServer::StartSignedIn(const std::string& random,
                                                         std::optional<MorvaSampleServer::AccountKind> kind) {
    options_ = ServerOptionsIn(dir_);
    if (kind) options_.accountKind = *kind;
    options_.earlierWalletHistory = earlierWalletHistory_;
    options_.fullPresentBox = fullPresentBox_;
    std::string error;
    if (!server_.Start(options_, error)) return ::testing::AssertionFailure() << "server: " << error;
    client_ = std::make_unique<SampleClient>(server_, PublicKeyIn(options_));
    const std::string refused = client_->Register(random).Header("X-ERROR-CODE");
    if (!refused.empty()) return ::testing::AssertionFailure() << "sign-up refused: " << refused;
    client_->Login();
    if (!client_->lastLoginError.empty())
        return ::testing::AssertionFailure() << "login refused: " << client_->lastLoginError;
    return ::testing::AssertionSuccess();
}

rapidjson::Document SignedInServer::Send(const std::string& path, const std::string& body, std::string* text) {
    char id[33];
    std::snprintf(id, sizeof(id), "%032x", ++requests_);
    const HttpAnswer answer = client_->Signed(path, "XXX=XXX" + body, id, {});
    rapidjson::Document document;
    if (!answer.Header("X-ERROR-CODE").empty()) {
        document.SetString(answer.Header("X-ERROR-CODE").c_str(), document.GetAllocator());
        return document;
    }
    EXPECT_TRUE(client_->AnswerSignedFor(answer, id)) << path;
    if (text != nullptr) *text = answer.body;
    document.Parse(answer.body.c_str(), answer.body.size());
    return document;
}

}  // namespace SampleServerTest
