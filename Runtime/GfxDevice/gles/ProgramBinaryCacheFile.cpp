/*
 * Names, reads, splits and writes program cache files with plain POSIX calls and keeps no state
 * between calls. The key gives a file its name, the reader returns the whole contents, and the
 * parser divides them into the format and binary that the writer put there. Failures are reported
 * as false.
 */
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Runtime/GfxDevice/gles/ProgramBinaryCache.h"

// The cache files alone, without GL: the fuzz target reads through these.
namespace {
bool WriteAllProgramBytes(int fd, const uint8_t* data, size_t size) {
    // write may take fewer bytes than asked, so the loop resumes after the last one taken; a
    // result of zero ends it as a failure instead of spinning.
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}
}  // namespace

std::string MakeProgramBinaryCacheKey(const std::string& renderer, const std::string& version,
                                      const std::string& vertexText, const std::string& fragmentText, int fogMode) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_md5(), nullptr);
    // Each part ends in a zero byte so that moving text between parts changes the key.
    for (const std::string* part : {&renderer, &version, &vertexText, &fragmentText})
        EVP_DigestUpdate(context, part->c_str(), part->size() + 1);
    int32_t fog = fogMode;
    EVP_DigestUpdate(context, &fog, sizeof(fog));
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);
    static const char kHex[] = "0123456789abcdef";
    std::string key;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0x3f becomes "3f".
        key += kHex[digest[i] >> 4];
        key += kHex[digest[i] & 15];
    }
    return key;
}

bool ParseProgramBinaryCacheFile(const uint8_t* data, size_t size, uint32_t* format, const uint8_t** binary,
                                 size_t* binarySize) {
    if (data == nullptr || size < kProgramBinaryCacheMinFileSize || size > kProgramBinaryCacheMaxFileSize) return false;
    // Copied because data need not be aligned for a 32-bit read. The binary is not copied: it
    // points into data and lives only as long. A 5-byte file gives a 1-byte binary.
    std::memcpy(format, data, 4);
    *binary = data + 4;
    *binarySize = size - 4;
    return true;
}

bool ReadProgramBinaryCacheFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    // Measured on the open descriptor, so the file checked is the one read.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
              size_t(info.st_size) >= kProgramBinaryCacheMinFileSize &&
              size_t(info.st_size) <= kProgramBinaryCacheMaxFileSize;
    if (ok) {
        bytes.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += size_t(got);
        }
        // A file that changed size under us is not trusted.
        ok = done == bytes.size();
    }
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

bool WriteProgramBinaryCacheFile(const std::string& path, uint32_t format, const uint8_t* binary, size_t size) {
    if (binary == nullptr || size == 0 || size + 4 > kProgramBinaryCacheMaxFileSize) return false;
    // The process id keeps two processes from writing the same temporary file.
    std::string temporary = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    uint8_t head[4];
    std::memcpy(head, &format, 4);
    bool ok = WriteAllProgramBytes(fd, head, 4) && WriteAllProgramBytes(fd, binary, size);
    // The close stands first so that it also runs after a failed write.
    ok = ::close(fd) == 0 && ok;
    // The rename swaps the name in one step: a reader opens either the old file or the complete
    // new one.
    if (ok) ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}
