/*
 * Runs a real HTTP or HTTPS server on the loopback interface that answers by path with what a test
 * has scripted, and keeps a record of the requests. Library workers call State's Handle, which
 * stores the request and picks the reply under one mutex, then answers without holding it. Both
 * constructors end in Start, which returns once the server is running; the HTTPS one writes its
 * certificates first. Stop wakes paused replies, ends idle kept connections and joins the server
 * thread, and must finish before State is freed.
 */
#include "testsupport/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

// Owns both OpenSSL objects and frees them even when MakeCertificate stops halfway, as both free
// functions accept null. Pass it by reference: a copy would free them a second time.
struct KeyAndCertificate {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~KeyAndCertificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Values such as "hash" and "keyid:always" are worked out from these two certificates, so the
    // subject's key must already be set.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    bool ok = ext != nullptr && X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not it was added.
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `commonName`, signed by `issuer` (itself when null).
bool MakeCertificate(KeyAndCertificate& out, const char* commonName, const KeyAndCertificate* issuer,
                     const std::string& subjectAltName, long serial) {
    out.key = EVP_EC_gen("P-256");
    out.cert = X509_new();
    if (out.key == nullptr || out.cert == nullptr) return false;
    X509* cert = out.cert;
    // The version field counts from zero: 2 means X.509 version 3, which extensions need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    // Valid from an hour ago, which allows for small clock differences, until a day from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, out.key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // An issuer must be finished first: its subject name is copied here and its key signs below.
    X509* issuerCert = issuer != nullptr ? issuer->cert : cert;
    EVP_PKEY* issuerKey = issuer != nullptr ? issuer->key : out.key;
    X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
    bool ok = true;
    if (issuer == nullptr) {
        ok = AddExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:TRUE") &&
             AddExtension(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign") &&
             AddExtension(cert, issuerCert, NID_subject_key_identifier, "hash");
    } else {
        // "keyid:always" copies the issuer's subject key identifier and fails if it has none, so
        // the root branch has to add one.
        ok = AddExtension(cert, issuerCert, NID_basic_constraints, "critical,CA:FALSE") &&
             AddExtension(cert, issuerCert, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
             AddExtension(cert, issuerCert, NID_ext_key_usage, "serverAuth") &&
             AddExtension(cert, issuerCert, NID_subject_alt_name, subjectAltName.c_str()) &&
             AddExtension(cert, issuerCert, NID_authority_key_identifier, "keyid:always");
    }
    // Signed last because the signature covers all the fields above. X509_sign returns the
    // signature's size, or 0 on failure.
    return ok && X509_sign(cert, issuerKey, EVP_sha256()) > 0;
}

// Writes the certificate when there is one, otherwise the key.
bool WritePem(const std::string& path, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    bool ok = cert != nullptr ? PEM_write_X509(f, cert) == 1
                              : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    // fclose comes first in the test so the file is closed even after a failed write; a failed
    // flush counts as failure too.
    return std::fclose(f) == 0 && ok;
}

int PortOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// Shuts down (the side or sides `how` names) every connection of the process whose local port is localPort and,
// unless remotePort is -1, whose peer's port is remotePort. The library keeps its sockets to itself (a handler is
// given none), so they are found among the process's descriptors by their ports.
void ShutDownConnectionsBetween(int localPort, int remotePort, int how) {
    // Linux lists the process's open descriptors in this folder, one entry for each number.
    DIR* fds = ::opendir("/proc/self/fd");
    if (fds == nullptr) return;
    while (dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which aren't numbers.
        if (end == entry->d_name || *end != '\0') continue;
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof(local), peerSize = sizeof(peer);
        if (::getsockname(int(fd), reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        // The listening socket has no peer and drops out here, so the server can go on accepting.
        if (::getpeername(int(fd), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        // Only the server's end matches. With server port 8080 and client port 50000, a client in
        // the same process has them the other way round. The socket is shut down, not closed,
        // because the library still owns the descriptor.
        if (PortOf(local) == localPort && (remotePort == -1 || PortOf(peer) == remotePort)) ::shutdown(int(fd), how);
    }
    ::closedir(fds);
}

// The server's workers, counting the connections they are handed (one for each accepted connection).
class CountingWorkers : public httplib::TaskQueue {
  public:
    CountingWorkers(size_t workers, std::atomic<size_t>& accepted) : pool_(workers), accepted_(accepted) {}
    void enqueue(std::function<void()> work) override {
        // Counted before queueing, so a connection still waiting for a worker is included.
        accepted_.fetch_add(1);
        pool_.enqueue(std::move(work));
    }
    void shutdown() override { pool_.shutdown(); }

  private:
    httplib::ThreadPool pool_;
    std::atomic<size_t>& accepted_;
};

}  // namespace

// Names match whatever their case, and the first match wins. A missing header and an empty one
// both give "", which HasHeader tells apart.
std::string LoopbackRequest::Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
        if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
    return std::string();
}

bool LoopbackRequest::HasHeader(const std::string& name) const {
    for (const auto& header : headers)
        if (strcasecmp(header.first.c_str(), name.c_str()) == 0) return true;
    return false;
}

// The mutex guards stopped, scripts, responders and requests; ended and accepted are atomic.
// Workers and the server thread use this object through a plain pointer, so it must outlive them.
struct LoopbackHttpServer::State {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool tls = false;
    bool keepConnections = false;
    bool stopped = false;
    std::atomic<bool> ended{false};
    std::atomic<size_t> accepted{0};
    std::string folder;
    std::string authorityFile;
    std::string otherAuthorityFile;

    mutable std::mutex mutex;
    std::condition_variable wake;
    // Shared, so a large body is not copied per request.
    std::map<std::string, std::shared_ptr<const LoopbackReply>> scripts;
    // Shared so that Handle can keep a responder alive while it runs, even if the path is given
    // another meanwhile.
    std::map<std::string, std::shared_ptr<LoopbackHttpServer::Responder>> responders;
    // Separate from mutex, so a running responder may call Requests or Script. It must not wait
    // for an answer from another responder path, which would need this same lock.
    std::mutex responderMutex;  // responders run one at a time
    std::vector<LoopbackRequest> requests;

    // Sleeps up to the time unless the server stops first; false once stopped.
    bool Pause(int milliseconds) {
        std::unique_lock<std::mutex> lock(mutex);
        // wait_for returns the predicate's value, hence the negation: Pause(500) with a stop after
        // 100 ms returns false at about 100 ms.
        return !wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopped; });
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        LoopbackRequest record;
        record.method = req.method;
        record.path = req.path;
        record.target = req.target;
        for (const auto& header : req.headers) record.headers.push_back(header);
        record.body = req.body;
        record.remotePort = req.remote_port;
        std::shared_ptr<const LoopbackReply> script;
        std::shared_ptr<LoopbackHttpServer::Responder> responder;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Stored before the reply is chosen, so requests that get a 404 or no answer are
            // recorded too. Lookup uses the path without its query; target keeps the query.
            requests.push_back(record);
            auto it = scripts.find(req.path);
            if (it != scripts.end()) script = it->second;
            auto computed = responders.find(req.path);
            if (computed != responders.end()) responder = computed->second;
        }
        if (responder) {
            std::lock_guard<std::mutex> lock(responderMutex);
            script = std::make_shared<const LoopbackReply>((*responder)(record));
        }
        if (!script) {
            res.status = 404;
            res.set_content("no script", "text/plain");
            return;
        }
        const LoopbackReply& reply = *script;
        // A stall cut short by Stop is treated like closeWithoutAnswer, so stopping doesn't wait
        // for the full stall.
        const bool stopped = reply.stallMilliseconds > 0 && !Pause(reply.stallMilliseconds);
        if (stopped || reply.closeWithoutAnswer) {
            // The client sees the connection end with no answer.
            ShutDownConnectionsBetween(req.local_port, req.remote_port, SHUT_RDWR);
            return;
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers) res.set_header(name, value);
        // The limit is 1 MiB, 1048576 bytes. The callback holds the script, so the body stays
        // alive until sent even if the path is scripted again.
        if (reply.chunkSize == 0 && !reply.contentType.empty() && reply.body.size() >= (1u << 20)) {
            // A large body goes out from the script itself, not from a copy.
            res.set_content_provider(reply.body.size(), reply.contentType,
                                     [script](size_t offset, size_t length, httplib::DataSink& sink) {
                                         return sink.write(script->body.data() + offset, length);
                                     });
            return;
        }
        if (reply.chunkSize == 0) {
            if (reply.contentType.empty()) {
                // Assigning the body directly leaves the headers as the script gave them, where
                // set_content would set the content type.
                res.body = reply.body;
            } else {
                res.set_content(reply.body, reply.contentType.c_str());
            }
            return;
        }
        const size_t chunk = reply.chunkSize;
        const int pause = reply.chunkPauseMilliseconds;
        res.set_chunked_content_provider(reply.contentType,
                                         [this, script, chunk, pause](size_t offset, httplib::DataSink& sink) {
                                             const std::string& body = script->body;
                                             // offset is the number of bytes sent so far. A
                                             // 10-byte body in chunks of 4 goes out as 4, 4 and 2
                                             // bytes at offsets 0, 4 and 8, and the call at 10
                                             // ends it.
                                             if (offset >= body.size()) {
                                                 sink.done();
                                                 return true;
                                             }
                                             // No pause before the first piece. When the server
                                             // stops, returning false breaks off the answer, and
                                             // the client sees an incomplete body.
                                             if (offset > 0 && pause > 0 && !Pause(pause)) return false;
                                             size_t n = std::min(chunk, body.size() - offset);
                                             return sink.write(body.data() + offset, n);
                                         });
    }

    void Start() {
        httplib::Server::Handler handler = [this](const httplib::Request& req, httplib::Response& res) {
            Handle(req, res);
        };
        const char* any = ".*";
        server->Get(any, handler);
        server->Post(any, handler);
        server->Put(any, handler);
        server->Patch(any, handler);
        server->Delete(any, handler);
        server->Options(any, handler);
        // By default one request per connection; kept connections wait a second for the next one.
        if (keepConnections) {
            // An answer's pieces go out at once: on a kept connection the peer's delayed acknowledgement would
            // otherwise hold each answer's last piece (40 ms a request).
            server->set_tcp_nodelay(true);
            server->set_keep_alive_max_count(100);
            server->set_keep_alive_timeout(1);
        } else {
            server->set_keep_alive_max_count(1);
        }
        // The library takes ownership of the queue. With 16 workers, a stalled or slowly chunked
        // reply holds one of them for its whole length.
        server->new_task_queue = [this] { return new CountingWorkers(16, accepted); };
        // Bound on the calling thread, so the port is known before the constructor returns; the
        // system picks a free one.
        port = server->bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("loopback server: no port");
        thread = std::thread([this] {
            // Blocks until the server is stopped; ended then tells Stop's loop that it can finish.
            server->listen_after_bind();
            ended = true;
        });
        while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void MakeCertificates(const LoopbackTlsOptions& options) {
        std::string pattern = (std::filesystem::temp_directory_path() / "morva-loopback-tls-XXXXXX").string();
        // mkdtemp replaces the six X characters in the string itself, so pattern holds the real
        // folder name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("loopback server: no folder");
        folder = pattern;
        authorityFile = folder + "/authority.pem";
        otherAuthorityFile = folder + "/other-authority.pem";
        KeyAndCertificate authority, other, leaf;
        // The second authority signs nothing but itself, so a client that trusts only that one has
        // no chain to the server's certificate. The keys in memory are freed on return; the server
        // reads the files.
        bool ok =
            MakeCertificate(authority, "Morva Test Authority", nullptr, "", 1) &&
            MakeCertificate(other, "Morva Other Authority", nullptr, "", 2) &&
            MakeCertificate(leaf, "loopback", &authority, options.subjectAltName, 3) &&
            WritePem(authorityFile, authority.cert, nullptr) && WritePem(otherAuthorityFile, other.cert, nullptr) &&
            WritePem(folder + "/server.pem", leaf.cert, nullptr) && WritePem(folder + "/server.key", nullptr, leaf.key);
        if (!ok) throw std::runtime_error("loopback server: certificates not made");
    }

    // Does nothing for a plain server, which has no folder. rmdir removes only an empty folder, so
    // a file added in MakeCertificates must also be listed here.
    void RemoveFolder() {
        if (folder.empty()) return;
        for (const char* name : {"/authority.pem", "/other-authority.pem", "/server.pem", "/server.key"})
            std::remove((folder + name).c_str());
        ::rmdir(folder.c_str());
        folder.clear();
    }
};

LoopbackHttpServer::LoopbackHttpServer() : state_(std::make_unique<State>()) {
    state_->server = std::make_unique<httplib::Server>();
    state_->Start();
}

LoopbackHttpServer::LoopbackHttpServer(const LoopbackTlsOptions& tls) : state_(std::make_unique<State>()) {
    state_->tls = true;
    // Has to be set before Start, which reads it when configuring the connections.
    state_->keepConnections = tls.keepConnections;
    state_->MakeCertificates(tls);
    std::string cert = state_->folder + "/server.pem";
    std::string key = state_->folder + "/server.key";
    // The constructor loads both files, so they must exist by now; a failed load shows up in
    // is_valid.
    state_->server = std::make_unique<httplib::SSLServer>(cert.c_str(), key.c_str());
    if (!state_->server->is_valid()) throw std::runtime_error("loopback server: TLS set-up failed");
    state_->Start();
}

LoopbackHttpServer::~LoopbackHttpServer() {
    Stop();
    state_->RemoveFolder();
}

void LoopbackHttpServer::Stop() {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        // Makes a second call harmless, as when the destructor follows an explicit Stop.
        if (state_->stopped) return;
        // Changed under the mutex so that a worker about to sleep in Pause can't miss the wake-up.
        state_->stopped = true;
    }
    state_->wake.notify_all();
    state_->server->stop();
    // The workers wait for the next request of an idle kept connection: ending its reading side ends the wait,
    // while an answer being written still goes out whole.
    while (state_->keepConnections && state_->thread.joinable() && !state_->ended) {
        // Repeated every 2 ms because a connection may become idle only after an earlier round,
        // once its answer is written.
        ShutDownConnectionsBetween(state_->port, -1, SHUT_RD);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (state_->thread.joinable()) state_->thread.join();
}

// Counts connections, not requests: several requests on one kept connection add one.
size_t LoopbackHttpServer::ConnectionsAccepted() const { return state_->accepted.load(); }

// Cuts both directions of the open connections, including one in the middle of an answer. The
// server itself keeps running.
void LoopbackHttpServer::DropConnections() { ShutDownConnectionsBetween(state_->port, -1, SHUT_RDWR); }

void LoopbackHttpServer::Script(const std::string& path, LoopbackReply reply) {
    auto script = std::make_shared<const LoopbackReply>(std::move(reply));
    std::lock_guard<std::mutex> lock(state_->mutex);
    // A path has either a script or a responder. Handle prefers a responder, so an old one left
    // here would hide the new script.
    state_->responders.erase(path);
    state_->scripts[path] = std::move(script);
}

void LoopbackHttpServer::Respond(const std::string& path, Responder responder) {
    auto shared = std::make_shared<Responder>(std::move(responder));
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->scripts.erase(path);
    state_->responders[path] = std::move(shared);
}

// Nothing is put between the port and pathAndQuery, so the latter must begin with a slash.
std::string LoopbackHttpServer::Url(const std::string& pathAndQuery) const {
    return std::string(state_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(state_->port) + pathAndQuery;
}

int LoopbackHttpServer::Port() const { return state_->port; }

// Returns a copy, so the caller can go through it while workers add more.
std::vector<LoopbackRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->requests;
}

// The path is compared exactly and without a query.
size_t LoopbackHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    size_t n = 0;
    for (const LoopbackRequest& r : state_->requests)
        if (r.path == path) ++n;
    return n;
}

// Clears only the record; scripts, responders and the connection count stay.
void LoopbackHttpServer::ClearRequests() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->requests.clear();
}

// Both names are empty for a plain HTTP server. The files themselves last until the server object
// is destroyed, not just until Stop.
const std::string& LoopbackHttpServer::AuthorityFile() const { return state_->authorityFile; }
const std::string& LoopbackHttpServer::OtherAuthorityFile() const { return state_->otherAuthorityFile; }

}  // namespace testsupport
