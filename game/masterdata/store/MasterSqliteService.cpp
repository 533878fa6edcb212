/*
 * Keeps the local master database current: it asks the server for the current state, lets
 * MasterData judge the hash of the local encrypted file, downloads a new file if needed and
 * decrypts it into the database that queries open. Hashing, checking and decrypting run in the
 * first delegate of SimpleThread::Call; the second one picks the next step or calls back, and a
 * SequenceState carries results between them. The hash of the encrypted file is kept behind a
 * mutex, and RefreshHash drops it so that the next GetHash reads the file again.
 */
#include "game/masterdata/store/MasterSqliteService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "framework/core/platform/Platform.h"
#include "game/api/JsonReader.h"
#include "game/common/Config.h"
#include "game/common/I18n.h"
#include "game/common/InitializeFailureMessage.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SimpleThread.h"
#include "game/masterdata/store/MasterData.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/WholeFile.h"
#include "game/model/PlayerAuthorization.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"
#include "platform/managed/crypto/Hash.h"
#include "platform/managed/crypto/ManagedCrypto.h"
#include "platform/managed/crypto/Symmetric.h"

namespace Vantor::Database {
namespace serviceio {
// Limits the memory used for hashing and decrypting, whatever the size of the file. Decrypt passes
// full chunks to the cipher, so this must stay a multiple of its block: 1048576 / 32 = 32768
// blocks.
constexpr size_t kChunkBytes = size_t(1) << 20;
constexpr size_t kCipherBlockBytes = 32;
static_assert(kChunkBytes % kCipherBlockBytes == 0, "a chunk holds whole cipher blocks");
constexpr char kSqliteHeader[] = "SQLite format 3";  // with its zero byte: 16 bytes

// The kept local hash: written by workers, read by request headers on the main thread. A refresh bumps
// the generation, so a computation that started before it never stores its stale answer.
std::mutex s_hashMutex;
// Empty stands for "not known". The hash of a missing file is empty too, so that answer is never
// kept and the file is looked for again at the next call.
std::string s_cachedHash;
// For example, GetHash notes generation 4 and starts reading, RefreshHash raises it to 5, and the
// finished hash goes back to that one caller without being kept.
uint64_t s_hashGeneration = 0;

std::string FilesFolder() { return Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8(); }

// The error number is an argument because errno may change between the failing call and the throw,
// for instance through a close.
[[noreturn]] void ThrowIO(const std::string& what, int error) {
    managed::ThrowNew<System::IO::IOException>("%s: %s", what.c_str(), std::strerror(error));
}

// Only a regular file counts: a folder of that name, or a stat that fails for whatever reason,
// gives false.
bool FileExists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Keeps folder paths out of error messages: "/a/b/master.db" gives "master.db", and a path without
// a slash comes back whole.
std::string FileName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A file opened for reading, closed on every way out; its size bounded.
class InputFile {
  public:
    // Ends with an open, regular file of bounded size, or throws. The checks use fstat on the
    // descriptor, so they judge the very file that was opened even if another one takes over the
    // path meanwhile.
    explicit InputFile(const std::string& path) : name_(FileName(path)) {
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) ThrowIO("Could not read " + name_, errno);
        struct stat info {};
        int error = 0;
        if (fstat(fd_, &info) != 0)
            error = errno;
        else if (!S_ISREG(info.st_mode))
            error = EISDIR;
        // Looked at only when the earlier checks passed, so the first cause is the one reported.
        if (error == 0 && int64_t(info.st_size) > MasterSqliteService::kMaxDatabaseBytes) error = EFBIG;
        if (error != 0) {
            ::close(fd_);  // the destructor does not run for a constructor that throws
            fd_ = -1;
            ThrowIO("Could not read " + name_, error);
        }
        size_ = int64_t(info.st_size);
    }
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    int64_t Size() const { return size_; }
    // Up to `size` bytes; 0 at the end.
    size_t Read(uint8_t* into, size_t size) {
        // A signal can interrupt a read before it delivers anything; that read is simply repeated.
        // Getting fewer bytes than asked is normal, so a caller that needs a full buffer has to
        // loop.
        while (true) {
            const ssize_t got = ::read(fd_, into, size);
            if (got >= 0) return size_t(got);
            if (errno != EINTR) ThrowIO("Could not read " + name_, errno);
        }
    }

  private:
    std::string name_;
    int fd_ = -1;
    // The size at opening. Decrypt reads exactly this many bytes and does not follow a file that
    // grows.
    int64_t size_ = 0;
};

// Gives 32 lower-case hex digits, or an empty text for a missing file, so "nothing downloaded yet"
// is an ordinary answer. A file that exists but cannot be read throws.
std::string FileMd5(const std::string& path) {
    if (!FileExists(path)) return std::string();
    InputFile in(path);
    std::unique_ptr<managed::crypto::HashContext> md5 =
        managed::crypto::HashContext::Create(managed::crypto::HashAlgorithm::MD5);
    std::vector<uint8_t> chunk(kChunkBytes);
    // Pieces of any length will do here, as a hash does not need whole blocks. Without a hash
    // context the loop is skipped and the check below reports the failure.
    for (size_t got; md5 && (got = in.Read(chunk.data(), chunk.size())) > 0;) md5->Append({chunk.data(), got});
    managed::crypto::Bytes digest;
    if (!md5 || !md5->Finish(digest)) ThrowIO("Could not hash " + FileName(path), EIO);
    return managed::crypto::ToHexLower(digest);
}

[[noreturn]] void ThrowCrypto(const std::string& message) {
    managed::Throw(managed::New<System::Security::Cryptography::CryptographicException>(System::String::New(message)));
}
using Menus::Initialize::InitializeFailureMessage;
using Utils::SimpleRequest;

Pinwale::ILogger* ServiceLogger() { return Pinwale::Logger::Get<MasterSqliteService>(); }

System::String* AuthorizedDeviceId() { return Model::PlayerAuthorization::get_AuthorizedDeviceId(); }

// A null callback is accepted here and in the two failure helpers; the work is done all the same,
// only nobody is told.
void Succeed(MasterSqliteService::ResultCallback* callback) {
    if (callback != nullptr) callback->Invoke(true, nullptr);
}

// Also empties the stored "MasterHash" and saves at once, so the hash of an earlier run does not
// outlive a failed state request. This comes before the null check and so happens without a
// callback too.
void FailStateRequest(MasterSqliteService::ResultCallback* callback, System::String* error) {
    ServiceLogger()->Warn(System::String::Concat(
        System::String::Concat(MORVA_LITERAL("Can't get master state.("), error), MORVA_LITERAL(")")));
    Common::PlayerPrefsManager::SetString(MORVA_LITERAL("MasterHash"), System::String::Empty());
    Common::PlayerPrefsManager::Save();
    if (callback == nullptr) return;
    callback->Invoke(false, InitializeFailureMessage::CreateSimpleErrorMessage(
                                System::String::Concat(MORVA_LITERAL("get_current_master_data error: "), error)));
}

// Leaves the stored "MasterHash" alone, unlike a failed state request. The precise error goes to
// the log only; the callback gets the general text for "ui_download_failed".
void FailDownload(MasterSqliteService::ResultCallback* callback, System::String* error) {
    ServiceLogger()->Warn(System::String::Concat(
        System::String::Concat(MORVA_LITERAL("Can't download master data.("), error), MORVA_LITERAL(")")));
    if (callback == nullptr) return;
    callback->Invoke(false, InitializeFailureMessage::CreateSimpleErrorMessage(
                                I18n::GetMessage(MORVA_LITERAL("ui_download_failed"), nullptr)));
}

// Decrypts on a worker with the deployment's key (read here, on the main thread), then calls back with
// success: a failed decryption is logged by the worker and leaves the previous "_master.db".
void DecryptThenSucceed(MasterSqliteService::ResultCallback* callback) {
    System::String* key = Common::Config::get_MasterDatabaseKey();
    Common::SimpleThread::Call(managed::NewDelegate<System::Action>([key] { MasterSqliteService::Decrypt(key); }),
                               managed::NewDelegate<System::Action>([callback] { Succeed(callback); }));
}

// The master key's decryptor (Rijndael 256/256, ECB, no padding); raises CryptographicException for a key
// that is not 32 bytes.
std::unique_ptr<managed::crypto::CryptoTransform> MasterDecryptor(const std::string& keyBytes) {
    std::string error;
    std::unique_ptr<managed::crypto::SymmetricAlgorithm> rijndael =
        managed::crypto::SymmetricAlgorithm::Create(managed::crypto::CipherAlgorithm::Rijndael);
    rijndael->SetMode(managed::crypto::CipherMode::ECB);
    rijndael->SetPadding(managed::crypto::PaddingMode::None);
    // Both sizes must be set before the decryptor is made. A 256-bit block is Rijndael but not
    // AES, whose block is 128 bits, and it is the reason for kCipherBlockBytes being 32.
    if (!rijndael->SetBlockSize(256, &error) || !rijndael->SetKeySize(256, &error)) ThrowCrypto(error);
    // The cipher would take a shorter key at its own size; the master key is 256 bits.
    if (keyBytes.size() != 32) ThrowCrypto("Specified key is not a valid size for this algorithm.");
    // The key is the text's own bytes; nothing here ever writes it anywhere.
    std::unique_ptr<managed::crypto::CryptoTransform> decryptor =
        rijndael->CreateDecryptor(managed::crypto::AsBytes(keyBytes), {}, &error);
    if (!decryptor) ThrowCrypto(error);
    return decryptor;
}

// Whether a file would decrypt to a database under the key: whole blocks, and a first block that opens
// with the database header. Checked before the file is taken, so an announced file that cannot be used
// never replaces the pair in place and never counts as current.
bool DecryptsToDatabase(managed::crypto::ByteView content, const std::string& keyBytes) {
    // The empty file needs its own test, since 0 % 32 is 0 and would pass as whole blocks. A file
    // of 100 bytes is refused because 100 % 32 leaves 4.
    if (content.size() == 0 || content.size() % kCipherBlockBytes != 0) return false;
    std::unique_ptr<managed::crypto::CryptoTransform> decryptor;
    // A key of the wrong size raises an exception; here it only means that the answer is no.
    if (managed::CatchManaged([&] { decryptor = MasterDecryptor(keyBytes); }) != nullptr) return false;
    managed::crypto::Bytes plain;
    std::string error;
    // One block is enough: the 16 header bytes lie within the first 32, and in ECB mode a block
    // decrypts without its neighbours.
    const managed::crypto::ByteView first(content.data(), kCipherBlockBytes);
    if (!decryptor->TransformFinalBlock(first, plain, &error)) return false;
    return plain.size() >= sizeof(kSqliteHeader) &&
           std::memcmp(plain.data(), kSqliteHeader, sizeof(kSqliteHeader)) == 0;
}
}  // namespace serviceio
using namespace serviceio;

// Returns null on success, otherwise the reason as text. The file is written only after all checks
// on the bytes, so a download refused by them leaves the encrypted file in place untouched.
// Decryption follows the write, so when it fails, the new encrypted file is already there.
System::String* MasterSqliteService::TakeDownloadedFile(managed::Array<uint8_t>* bytes, System::String* announcedHash,
                                                        System::String* key) {
    if (bytes == nullptr) return MORVA_LITERAL("no file");
    if (int64_t(bytes->Length()) > MasterSqliteService::kMaxDatabaseBytes) {
        return MORVA_LITERAL("the file is larger than a master database may be");
    }
    const managed::crypto::ByteView content(bytes->begin(), size_t(bytes->Length()));
    managed::crypto::Bytes digest;
    if (!managed::crypto::ComputeHash(managed::crypto::HashAlgorithm::MD5, content, digest)) {
        return MORVA_LITERAL("the file could not be hashed");
    }
    // The digest is compared as lower-case hex, so the announced text is folded first and "A1B2"
    // matches "a1b2". Only ASCII letters are changed, whatever the locale. A null announcement
    // becomes an empty text, which equals no digest.
    std::string announced = announcedHash != nullptr ? announcedHash->ToUTF8() : std::string();
    std::transform(announced.begin(), announced.end(), announced.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    if (managed::crypto::ToHexLower(digest) != announced) {
        return MORVA_LITERAL("the file is not the one the server announced");
    }
    if (!DecryptsToDatabase(content, key != nullptr ? key->ToUTF8() : std::string())) {
        return MORVA_LITERAL("the file does not decrypt to a database");
    }
    const int error = ReplaceFileWhole(FilesFolder() + "/" + MasterDBFileName, content.data(), content.size());
    if (error != 0) return System::String::New(std::string("Could not write master.db: ") + std::strerror(error));
    // Has to come after the write and before the next GetHash, which would otherwise return the
    // hash of the file just replaced.
    RefreshHash();
    // Whole blocks under a good key: what is left to fail is reading or writing the files.
    if (System::Exception* failed = managed::CatchManaged([key] { Decrypt(key); })) return failed->get_Message();
    return nullptr;
}

// Sends the state request and returns; the rest runs in callbacks. The answer is parsed, the local
// file is hashed on a worker, and UpdateCheck then chooses between a download and decrypting the
// file already there. The progress callback is used by the download alone.
void MasterSqliteService::Initialize(ResultCallback* callback, ProgressCallback* progress) {
    auto* onError = managed::NewDelegate<SimpleRequest::TextCallback>(
        [callback](System::String* error) { FailStateRequest(callback, error); });
    auto* onSuccess = managed::NewDelegate<SimpleRequest::TextCallback>([callback, progress](System::String* text) {
        MasterData* masterData = nullptr;
        // An answer that is no JSON object fails as the request would, so the title offers its retry.
        System::Exception* unreadable = managed::CatchManaged(
            [&] { masterData = managed::New<MasterData>(managed::New<Common::Api::JsonReader>(text)); });
        if (unreadable != nullptr) {
            FailStateRequest(callback, unreadable->get_Message());
            return;
        }
        // Both delegates hold this object: the worker fills it in and the second delegate reads it
        // afterwards. Starting with the empty text means that the reader finds no null even if no
        // hash was ever set.
        auto* state = managed::New<SequenceState>();
        state->localHash = System::String::Empty();
        // Makes the worker hash the file as it is now rather than answer from an earlier
        // computation.
        RefreshHash();
        Common::SimpleThread::Call(managed::NewDelegate<System::Action>([state] { state->localHash = GetHash(); }),
                                   managed::NewDelegate<System::Action>([masterData, state, callback, progress] {
                                       if (masterData->UpdateCheck(state->localHash)) {
                                           Download(masterData, callback, progress);
                                       } else {
                                           // Without a download the decrypted database is still
                                           // built anew from the local encrypted file.
                                           DecryptThenSucceed(callback);
                                       }
                                   }));
    });
    auto* request = managed::New<SimpleRequest>(MORVA_LITERAL("master"), MORVA_LITERAL("get_current_master_data"),
                                                onSuccess, onError, nullptr);
    request->set_DeviceId(AuthorizedDeviceId());
    request->Send(nullptr);
}

// Makes the same comparison as Initialize for a MasterData already at hand, but downloads nothing.
// When UpdateCheck returns true the callback is told of success at once; otherwise the local file
// is decrypted first. Success therefore says that the check is done, not which of the two cases
// applied.
void MasterSqliteService::CheckUpdate(MasterData* masterData, ResultCallback* callback) {
    auto* state = managed::New<SequenceState>();
    state->localHash = System::String::Empty();
    RefreshHash();
    Common::SimpleThread::Call(managed::NewDelegate<System::Action>([state] { state->localHash = GetHash(); }),
                               managed::NewDelegate<System::Action>([masterData, state, callback] {
                                   if (masterData->UpdateCheck(state->localHash)) {
                                       Succeed(callback);
                                   } else {
                                       DecryptThenSucceed(callback);
                                   }
                               }));
}

// The address and the hash both come from masterData and must belong together, as the received
// bytes are accepted only if their MD5 equals that hash. Saved settings and the callback wait for
// the second delegate.
void MasterSqliteService::Download(MasterData* masterData, ResultCallback* callback, ProgressCallback* progress) {
    auto* onError = managed::NewDelegate<SimpleRequest::TextCallback>(
        [callback](System::String* error) { FailDownload(callback, error); });
    auto* onSuccess =
        managed::NewDelegate<SimpleRequest::BytesCallback>([masterData, callback](managed::Array<uint8_t>* bytes) {
            auto* state = managed::New<SequenceState>();
            state->localHash = System::String::Empty();
            // The key and the announced hash are fetched before the worker starts and captured by
            // it, so the worker itself reads neither Config nor masterData.
            System::String* key = Common::Config::get_MasterDatabaseKey();
            System::String* announced = masterData->get_Hash();
            Common::SimpleThread::Call(managed::NewDelegate<System::Action>([state, bytes, key, announced] {
                                           state->refusal = TakeDownloadedFile(bytes, announced, key);
                                           // The new hash is computed only for an accepted file;
                                           // after a refusal the second delegate returns before
                                           // using it.
                                           if (state->refusal == nullptr) state->localHash = GetHash();
                                       }),
                                       managed::NewDelegate<System::Action>([state, callback] {
                                           if (state->refusal != nullptr) {
                                               FailDownload(callback, state->refusal);
                                               return;
                                           }
                                           // Saved only once the file has been replaced and
                                           // decrypted, so the stored hash stands for a file that
                                           // went through the whole sequence.
                                           Common::PlayerPrefsManager::SetString(MORVA_LITERAL("MasterHash"),
                                                                                 state->localHash);
                                           Common::PlayerPrefsManager::Save();
                                           Succeed(callback);
                                       }));
        });
    auto* request = managed::New<SimpleRequest>(masterData->get_Url(), onSuccess, onError, progress);
    request->set_DeviceId(AuthorizedDeviceId());
    request->Send(nullptr);
}

System::String* MasterSqliteService::get_EncryptedFileName() { return MORVA_LITERAL("master.db"); }
System::String* MasterSqliteService::get_DecryptedFileName() { return MORVA_LITERAL("_master.db"); }
System::String* MasterSqliteService::get_EncryptedFilePath() {
    return System::String::New(FilesFolder() + "/" + MasterDBFileName);
}
// This name is put together from MasterDBFileName, while the query client has "_master.db" as a
// literal; the two must stay in step or queries would look for another file.
System::String* MasterSqliteService::get_DecryptedFilePath() {
    return System::String::New(FilesFolder() + "/_" + MasterDBFileName);
}

// Works chunk by chunk, so memory does not grow with the database. The output goes through a
// WholeFileWriter and counts only from Commit on; a throw before that leaves the previous database
// in use. A null key is treated as an empty one and fails before either file is opened.
void MasterSqliteService::Decrypt(System::String* key) {
    std::string error;
    std::unique_ptr<managed::crypto::CryptoTransform> decryptor =
        MasterDecryptor(key != nullptr ? key->ToUTF8() : std::string());

    const std::string folder = FilesFolder();
    InputFile in(folder + "/" + MasterDBFileName);
    WholeFileWriter out(folder + "/_" + MasterDBFileName);
    if (out.Error() != 0) ThrowIO("Could not write _master.db", out.Error());
    std::vector<uint8_t> chunk(kChunkBytes);
    managed::crypto::Bytes plain;
    int64_t left = in.Size();
    bool first = true;
    while (left > 0) {
        size_t filled = 0;
        const size_t want = size_t(std::min<int64_t>(left, int64_t(chunk.size())));
        // A read may return less than asked, and a partly filled chunk could split a cipher block.
        // A file of 2.5 MiB thus goes through as pieces of 1, 1 and 0.5 MiB.
        while (filled < want) {
            const size_t got = in.Read(chunk.data() + filled, want - filled);
            if (got == 0) ThrowIO("Could not read master.db", EIO);  // shorter than it was
            filled += got;
        }
        // Lowered before the transform, because reaching 0 marks this piece as the last one, which
        // has to go to TransformFinalBlock.
        left -= int64_t(filled);
        plain.clear();
        const managed::crypto::ByteView piece(chunk.data(), filled);
        const bool ok = left > 0 ? decryptor->TransformBlock(piece, plain, &error)
                                 : decryptor->TransformFinalBlock(piece, plain, &error);
        if (!ok) ThrowCrypto(error);
        // Only the first piece holds the header, and it is tested before anything is written.
        if (first && (plain.size() < sizeof(kSqliteHeader) ||
                      std::memcmp(plain.data(), kSqliteHeader, sizeof(kSqliteHeader)) != 0)) {
            // A wrong key or a damaged file: the decrypted database in place stays.
            managed::ThrowNew<System::IO::IOException>("master.db does not decrypt to a database");
        }
        first = false;
        if (!out.Write(plain.data(), plain.size())) ThrowIO("Could not write _master.db", out.Error());
    }
    // Still true only if the loop never ran, that is, for an empty input; without this test an
    // empty database would be committed.
    if (first) managed::ThrowNew<System::IO::IOException>("master.db does not decrypt to a database");
    // The new file must be in place before the kept connections are dropped, or a query in between
    // could open the previous file again.
    if (!out.Commit()) ThrowIO("Could not write _master.db", out.Error());
    // The queries' kept connections of the previous file go; the new one is kept for from its first read.
    Sqlite::FileReplaced(get_DecryptedFileName());
}

// The file is read outside the lock, so a long computation does not block RefreshHash or other
// callers. Two callers that find nothing kept may both hash the file, which costs time but does no
// harm.
System::String* MasterSqliteService::GetHash() {
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(s_hashMutex);
        if (!s_cachedHash.empty()) return System::String::New(s_cachedHash);
        generation = s_hashGeneration;
    }
    const std::string hash = FileMd5(FilesFolder() + "/" + MasterDBFileName);
    std::lock_guard<std::mutex> lock(s_hashMutex);
    if (generation == s_hashGeneration) s_cachedHash = hash;
    return System::String::New(hash);
}

// Both changes happen under one lock, so GetHash cannot see the cleared text together with the old
// generation.
void MasterSqliteService::RefreshHash() {
    std::lock_guard<std::mutex> lock(s_hashMutex);
    s_cachedHash.clear();
    ++s_hashGeneration;
}

// The file goes first, then the connections kept for it, then the remembered existence; without
// the last step get_FileExists would go on answering true. If there is no file, nothing is reset.
void MasterSqliteService::DeleteDecryptedFile() {
    const std::string path = FilesFolder() + "/_" + MasterDBFileName;
    if (!FileExists(path)) return;
    ::unlink(path.c_str());
    Sqlite::FileReplaced(get_DecryptedFileName());
    MasterSqliteClient::ClearFileExists();
}

void MasterSqliteService::DeleteEncryptedFile() {
    const std::string path = FilesFolder() + "/" + MasterDBFileName;
    if (FileExists(path)) ::unlink(path.c_str());
}

// Always reads the file given and neither uses nor changes the kept hash. A null path and a
// missing file both give an empty text.
System::String* MasterSqliteService::GetFileHash(System::String* path) {
    return System::String::New(FileMd5(path != nullptr ? path->ToUTF8() : std::string()));
}

MORVA_BIND(MasterSqliteService::SequenceState) {
    MORVA_FIELD(localHash);
    MORVA_FIELD(refusal);
}

MORVA_BIND(MasterSqliteService) {
    using namespace managed;
    constexpr uint32_t kStatic = MethodAttr::Public | MethodAttr::Static;
    MORVA_METHOD(Initialize, kStatic).Params("callback, progress");
    MORVA_METHOD(CheckUpdate, kStatic).Params("masterData, callback");
    MORVA_METHOD(Download, kStatic).Params("masterData, callback, progress");
    MORVA_METHOD(TakeDownloadedFile, kStatic).Params("bytes, announcedHash, key");
    MORVA_GETTER(EncryptedFileName);
    MORVA_GETTER(EncryptedFilePath);
    MORVA_GETTER(DecryptedFileName);
    MORVA_GETTER(DecryptedFilePath);
    MORVA_METHOD(Decrypt).Params("key");
    MORVA_METHOD(GetHash);
    MORVA_METHOD(RefreshHash);
    MORVA_METHOD(DeleteDecryptedFile);
    MORVA_METHOD(DeleteEncryptedFile);
    MORVA_METHOD(DebugUpdateDatabase);
}

}  // namespace Vantor::Database
