#pragma once
// Keeps the master database current on the device and readable: "master.db" is the file as the asset
// host serves it (Rijndael with a 256-bit block and key, ECB, no padding, under the deployment's master
// key), "_master.db" its decryption, which the query client opens. The local hash (MD5 of "master.db")
// goes to the game server with every request.
//
// Files are replaced whole (WholeFile.h), so a write cut short leaves the previous pair in place; a
// decryption replaces "_master.db" only when it gives a database.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Object.h"

namespace System {
class String;
}
namespace managed {
template <class T>
class Array;
}
namespace Pinwale {
template <class... A>
class Action;
}
namespace Vantor::Menus::Initialize {
class InitializeFailureMessage;
}

namespace Vantor::Database {

class MasterData;

class MasterSqliteService : public System::Object {
    MORVA_CLASS("Vantor.Database", MasterSqliteService, System::Object)

  public:
    // Success, and the failure's message (null on success).
    using ResultCallback = Pinwale::Action<bool, Menus::Initialize::InitializeFailureMessage*>;
    // The download's received fraction, 0 to 1.
    using ProgressCallback = Pinwale::Action<float>;

    // What one sequence's worker steps hand to its main-thread completions.
    class SequenceState : public System::Object {
        MORVA_CLASS_NAMED("Vantor.Database", SequenceState, "MasterSqliteService/SequenceState", System::Object)
      public:
        System::String* localHash = nullptr;
        System::String* refusal = nullptr;  // why a downloaded file was not taken
    };

    static constexpr const char* MasterDBFileName = "master.db";
    // The largest master database read or written.
    static constexpr int64_t kMaxDatabaseBytes = int64_t(256) << 20;

    // The whole start-up: the game server's state request, the comparison with the local hash, the
    // download when they differ, the decryption. The callback runs on the main thread in every case.
    static void Initialize(ResultCallback* callback, ProgressCallback* progress);
    // Compares the local hash with the answer's; decrypts the local file when they are equal. Calls back
    // with success either way: the caller downloads when IsUpdate is then true.
    static void CheckUpdate(MasterData* masterData, ResultCallback* callback);
    // Downloads the answer's file, takes it only when its MD5 is the announced hash (letter case aside),
    // replaces "master.db" whole, decrypts it and records its hash in the preference "MasterHash".
    static void Download(MasterData* masterData, ResultCallback* callback, ProgressCallback* progress);

    // A download's worker step: takes the bytes as the new "master.db" only when their MD5 is the
    // announced hash (letter case aside) and they decrypt to a database under the key, then decrypts them
    // into "_master.db". Null when taken; otherwise why not, with the previous pair left in place (a
    // write that fails midway leaves the previous "_master.db").
    static System::String* TakeDownloadedFile(managed::Array<uint8_t>* bytes, System::String* announcedHash,
                                              System::String* key);

    static System::String* get_EncryptedFileName();
    static System::String* get_EncryptedFilePath();
    static System::String* get_DecryptedFileName();
    static System::String* get_DecryptedFilePath();

    // Decrypts "master.db" into "_master.db" with the key's UTF-8 bytes, on the calling thread. Raises
    // CryptographicException for a file that is not whole blocks or a key that is not 32 bytes, and
    // IOException for a file that cannot be read or written or that decrypts to no database; the
    // previous "_master.db" then stays.
    static void Decrypt(System::String* key);
    // The MD5 of "master.db" in lower-case hexadecimal, computed once and kept; the empty text without the
    // file (computed again next time). Any thread.
    static System::String* GetHash();
    // The next GetHash reads the file again.
    static void RefreshHash();
    // Deletes "_master.db" (and clears the query client's file-exists flag) when it exists.
    static void DeleteDecryptedFile();
    // Deletes "master.db" when it exists; the kept hash stays.
    static void DeleteEncryptedFile();
    static void DebugUpdateDatabase() {}

  private:
    // Lower-case hexadecimal MD5 of a file; the empty text when it does not exist.
    static System::String* GetFileHash(System::String* path);
};

}  // namespace Vantor::Database
