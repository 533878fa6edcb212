/*
 * Opens TCP connections by host name and port and offers each as a blocking managed byte stream.
 * TcpClient::Connect resolves the name, tries the addresses in turn and wraps the connected
 * descriptor in a SocketCore, which GetStream then shares with a NetworkStream, so closing either
 * one ends both. Reads and writes hold the descriptor through a SocketUse for the length of the
 * call, which lets Close come from another thread meanwhile. A failed connect surfaces as a
 * SocketException, a failed transfer as an IOException with a SocketException inside.
 */
#include "platform/managed/net/Sockets.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/managed/Binding.h"
#include "platform/managed/String.h"

namespace managed::net {

// One socket shared by the client and its stream. Every operation holds a use while it runs; Close
// shuts the socket down at once and the descriptor is closed when the last use ends, so a number in
// use is never handed to another socket while a blocked call still names it.
class SocketCore {
  public:
    explicit SocketCore(int fd) : fd_(fd) {}
    ~SocketCore() {
        // fd_ is already -1 if Close or the last Release closed it, so the number is not closed a
        // second time.
        if (fd_ >= 0) ::close(fd_);
    }
    SocketCore(const SocketCore&) = delete;
    SocketCore& operator=(const SocketCore&) = delete;

    // The descriptor for one operation, or -1 once closed; pair with Release.
    int Acquire() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (closed_) return -1;
        // Counted under the lock Close takes: either Close sees this use and leaves the descriptor
        // open, or this call sees closed_ and gets -1.
        ++uses_;
        return fd_;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        // With two uses running when Close comes, the first Release takes uses_ from 2 to 1 and
        // leaves the descriptor open; the second reaches 0 and closes it.
        if (--uses_ == 0 && closed_ && fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    void Close() {
        std::lock_guard<std::mutex> lock(mutex_);
        // The client and its stream may both call Close; later calls do nothing.
        if (closed_) return;
        closed_ = true;
        connected_ = false;
        if (fd_ < 0) return;
        ::shutdown(fd_, SHUT_RDWR);
        // With uses outstanding, the shutdown has already made their blocked calls return, and the
        // last Release closes the descriptor.
        if (uses_ == 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    bool IsClosed() {
        std::lock_guard<std::mutex> lock(mutex_);
        return closed_;
    }
    bool Connected() const { return connected_.load(); }
    // Clears only the flag; the descriptor stays open until Close or the destructor.
    void MarkFailed() { connected_ = false; }
    int32_t ReceiveTimeout() const { return receiveTimeoutMs_.load(); }
    void SetReceiveTimeout(int32_t ms) {
        // 0 stands for no limit, and negative values are folded into it. The value is stored
        // before the descriptor is asked for, so it reads back even on a closed socket.
        receiveTimeoutMs_ = ms < 0 ? 0 : ms;
        const int fd = Acquire();
        if (fd < 0) return;
        timeval tv{};
        // 2500 ms becomes 2 s and 500000 µs; tv_usec has to stay below one million.
        tv.tv_sec = receiveTimeoutMs_ / 1000;
        tv.tv_usec = (receiveTimeoutMs_ % 1000) * 1000;
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        Release();
    }

  private:
    std::mutex mutex_;
    int fd_;
    int uses_ = 0;
    bool closed_ = false;
    // Atomic because this and the time-out are read without taking mutex_.
    std::atomic<bool> connected_{true};
    std::atomic<int32_t> receiveTimeoutMs_{0};
};

namespace {

// Scoped hold on the descriptor. A null or closed core gives fd() -1, and the destructor then
// skips Release because no use was counted.
class SocketUse {
  public:
    explicit SocketUse(SocketCore* core) : core_(core), fd_(core != nullptr ? core->Acquire() : -1) {}
    ~SocketUse() {
        if (fd_ >= 0) core_->Release();
    }
    SocketUse(const SocketUse&) = delete;
    SocketUse& operator=(const SocketUse&) = delete;
    int fd() const { return fd_; }

  private:
    SocketCore* core_;
    int fd_;
};

System::Net::Sockets::SocketException* NewSocketException(int error) {
    return New<System::Net::Sockets::SocketException>(System::String::New(std::strerror(error)), error);
}

[[noreturn]] void ThrowTransportError(const char* what, int error) {
    System::Exception* inner = NewSocketException(error);
    const std::string message =
        std::string("Unable to ") + what + " data on the transport connection: " + std::strerror(error) + ".";
    Throw(New<System::IO::IOException>(System::String::New(message), inner));
}

// Waits for a connect that a signal interrupted and returns its outcome (0 or an error number).
int FinishInterruptedConnect(int fd) {
    // An interrupted connect goes on in the kernel, and calling connect again would report it as
    // already in progress, so this waits, without a time limit, for the socket to become writable.
    pollfd p{fd, POLLOUT, 0};
    for (;;) {
        const int r = ::poll(&p, 1, -1);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return errno;
        break;
    }
    // Writable only means the attempt has settled; SO_ERROR tells success (0) from a failure such
    // as ECONNREFUSED.
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
    return error;
}

// A connected descriptor for host:port, or throws SocketException with the last failure.
int ConnectTo(const std::string& host, int32_t port) {
    if (port < 0 || port > 65535)
        ThrowNew<System::ArgumentOutOfRangeException>(
            "Specified argument was out of the range of valid values.\n"
            "Parameter name: port");
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    const int resolved = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
    if (resolved != 0) {
        // Resolver codes are not errno values, so the text comes from gai_strerror and one fixed
        // number is reported for every resolver failure.
        Throw(New<System::Net::Sockets::SocketException>(System::String::New(::gai_strerror(resolved)), 11001));
    }
    // Each failed address overwrites this: if the first is unreachable and the second times out,
    // the caller sees the time-out.
    int lastError = ECONNREFUSED;
    for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        int error = ::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ? 0 : errno;
        if (error == EINTR) error = FinishInterruptedConnect(fd);
        if (error == 0) {
            ::freeaddrinfo(found);
            // Sends small writes at once instead of holding them back to be merged with later
            // ones.
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            return fd;
        }
        lastError = error;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    Throw(NewSocketException(lastError));
}

[[noreturn]] void ThrowNotConnected() {
    ThrowNew<System::InvalidOperationException>("The operation is not allowed on non-connected sockets.");
}

}  // namespace
}  // namespace managed::net

namespace System::Net::Sockets {

using managed::net::SocketCore;
using managed::net::SocketUse;

NetworkStream::NetworkStream(std::shared_ptr<SocketCore> socket) : socket_(std::move(socket)) {}

bool NetworkStream::get_CanRead() { return socket_ != nullptr && !socket_->IsClosed(); }
bool NetworkStream::get_CanWrite() { return get_CanRead(); }

int32_t NetworkStream::get_ReadTimeout() {
    if (socket_ == nullptr) managed::ThrowNew<ObjectDisposedException>("Cannot access a closed Stream.");
    const int32_t ms = socket_->ReceiveTimeout();
    // The core keeps "no limit" as 0, while the stream's property shows it as -1; the setter maps
    // it back.
    return ms == 0 ? -1 : ms;
}

void NetworkStream::set_ReadTimeout(int32_t value) {
    if (socket_ == nullptr) managed::ThrowNew<ObjectDisposedException>("Cannot access a closed Stream.");
    // 0 is refused here because the core would take it as no limit.
    if (value == 0 || value < -1)
        managed::ThrowNew<ArgumentOutOfRangeException>(
            "Timeout can be only be set to 'System.Threading.Timeout.Infinite' or a value > 0.");
    socket_->SetReceiveTimeout(value == -1 ? 0 : value);
}

int32_t NetworkStream::ReadBytes(uint8_t* destination, int32_t count) {
    SocketUse use(socket_.get());
    if (use.fd() < 0) managed::ThrowNew<ObjectDisposedException>("Cannot access a disposed object.");
    // Tested after the descriptor, so an empty read on a closed stream still throws.
    if (count <= 0) return 0;
    for (;;) {
        const ssize_t n = ::recv(use.fd(), destination, size_t(count), 0);
        // May be fewer bytes than asked for; 0 for a positive count means the stream has ended.
        if (n >= 0) return static_cast<int32_t>(n);
        const int error = errno;
        if (error == EINTR) continue;
        // A receive time-out also ends up here, so Connected turns false after one.
        socket_->MarkFailed();
        // A receive time-out reads as the platform's "timed out".
        managed::net::ThrowTransportError("read", error == EAGAIN || error == EWOULDBLOCK ? ETIMEDOUT : error);
    }
}

void NetworkStream::WriteBytes(const uint8_t* source, int32_t count) {
    SocketUse use(socket_.get());
    if (use.fd() < 0) managed::ThrowNew<ObjectDisposedException>("Cannot access a disposed object.");
    while (count > 0) {
        // send may take only part: if 600 of 1000 bytes go out, the loop continues with the
        // remaining 400. MSG_NOSIGNAL makes a broken connection return EPIPE rather than raise
        // SIGPIPE, which by default ends the process.
        const ssize_t n = ::send(use.fd(), source, size_t(count), MSG_NOSIGNAL);
        if (n < 0) {
            const int error = errno;
            if (error == EINTR) continue;
            socket_->MarkFailed();
            managed::net::ThrowTransportError("write", error);
        }
        source += n;
        count -= static_cast<int32_t>(n);
    }
}

void NetworkStream::Close() {
    if (socket_ != nullptr) socket_->Close();
}

TcpClient::TcpClient(String* hostname, int32_t port) { Connect(hostname, port); }

TcpClient::~TcpClient() {
    if (socket_ != nullptr) socket_->Close();
}

void TcpClient::Connect(String* hostname, int32_t port) {
    if (hostname == nullptr)
        managed::ThrowNew<ArgumentNullException>("Value cannot be null.\nParameter name: hostname");
    if (socket_ != nullptr) {
        // A client connects once; after Close it cannot be connected again.
        if (socket_->IsClosed()) managed::ThrowNew<ObjectDisposedException>("Cannot access a disposed object.");
        managed::ThrowNew<InvalidOperationException>("The socket is already connected.");
    }
    // Throws on failure before socket_ is set, so a failed Connect can be tried again on the same
    // client.
    const int fd = managed::net::ConnectTo(hostname->ToUTF8(), port);
    socket_ = std::make_shared<SocketCore>(fd);
}

NetworkStream* TcpClient::GetStream() {
    if (socket_ == nullptr || socket_->IsClosed()) managed::net::ThrowNotConnected();
    // Created on first request and then returned every time, so callers share one stream.
    if (stream_ == nullptr) stream_ = managed::New<NetworkStream>(socket_);
    return stream_;
}

// Reports the flag left by earlier operations without probing the network, so a lost peer goes
// unnoticed until a read or write fails.
bool TcpClient::get_Connected() const { return socket_ != nullptr && socket_->Connected(); }

int32_t TcpClient::get_ReceiveTimeout() const { return socket_ != nullptr ? socket_->ReceiveTimeout() : 0; }

void TcpClient::set_ReceiveTimeout(int32_t value) {
    // Before Connect there is no core to hold the value, so setting throws, whereas the getter
    // answers 0.
    if (socket_ == nullptr) managed::net::ThrowNotConnected();
    socket_->SetReceiveTimeout(value);
}

void TcpClient::Close() {
    if (socket_ != nullptr) socket_->Close();
}

MORVA_BIND(SocketException) { MORVA_GETTER(ErrorCode); }
MORVA_BIND(NetworkStream) {}
MORVA_BIND(TcpClient) {
    MORVA_METHOD(Connect).Params("hostname, port");
    MORVA_METHOD(GetStream);
    MORVA_GETTER(Connected);
    MORVA_PROPERTY(ReceiveTimeout);
    MORVA_METHOD(Close);
}

void RegisterSocketClasses(managed::Image* image) {
    managed::ClassList<SocketException, NetworkStream, TcpClient>::Register(image);
}
}  // namespace System::Net::Sockets
