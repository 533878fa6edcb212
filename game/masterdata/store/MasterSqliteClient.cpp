/*
 * Opens "_master.db" for one query, binds the caller's texts before the first step and tells the
 * reader whether a row is there. A constructor that takes parameters either hands over a client
 * with all of them bound or closes it and throws, so a reader can put the client into a Scope
 * straight after making it. Whether the file exists is remembered for all threads in one atomic
 * flag.
 */
#include "game/masterdata/store/MasterSqliteClient.h"

#include <sys/stat.h>

#include <atomic>
#include <exception>

#include "framework/core/platform/Platform.h"
#include "platform/managed/Binding.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"

namespace Vantor::Database {
namespace {
// Read by the message lookup and by workers of the title's warm-up.
std::atomic<bool> s_fileExists{false};
}  // namespace

MasterSqliteClient::MasterSqliteClient() : Sqlite(MORVA_LITERAL("_master.db")) {}

MasterSqliteClient::MasterSqliteClient(System::String* query) : Sqlite(MORVA_LITERAL("_master.db"), query) {}

MasterSqliteClient::MasterSqliteClient(System::String* query,
                                       System::Collections::Generic::List<System::String*>* parameters)
    : Sqlite(MORVA_LITERAL("_master.db"), query) {
    BindAll(parameters);
}

MasterSqliteClient::MasterSqliteClient(std::string_view query,
                                       System::Collections::Generic::List<System::String*>* parameters)
    : Sqlite(MORVA_LITERAL("_master.db"), query) {
    BindAll(parameters);
}

void MasterSqliteClient::BindAll(System::Collections::Generic::List<System::String*>* parameters) {
    // A client that did not open has nothing to bind to; its reader just sees no row.
    if (!get_IsOpened() || parameters == nullptr) return;
    try {
        for (int32_t i = 0; i < parameters->Count(); ++i) BindText(i + 1, parameters->get_Item(i));
    } catch (...) {
        // The caller gets no client to dispose.
        DisposeQuietly();
        throw;
    }
}

bool MasterSqliteClient::get_IsStatementInRow() {
    if (!get_IsOpened()) return false;
    return IsInRow(get_PreparedStatement());
}

bool MasterSqliteClient::get_FileExists() {
    // A missing file is looked up again at each call, so one that is decrypted later is noticed
    // without a reset.
    if (s_fileExists.load(std::memory_order_acquire)) return true;
    System::String* folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty());
    const std::string path = folder->ToUTF8() + "/" + dbName;
    struct stat info {};
    const bool exists = stat(path.c_str(), &info) == 0;
    if (exists) s_fileExists.store(true, std::memory_order_release);
    return exists;
}

void MasterSqliteClient::ClearFileExists() { s_fileExists.store(false, std::memory_order_release); }

MasterSqliteClient::Scope::~Scope() noexcept(false) {
    if (client_ == nullptr) return;
    // More exceptions in flight than at construction means that unwinding runs this destructor,
    // and a throw from it would then end the program.
    if (std::uncaught_exceptions() > uncaught_) {
        client_->DisposeQuietly();
    } else {
        client_->Dispose();
    }
}

MORVA_BIND(MasterSqliteClient) {
    MORVA_GETTER(IsStatementInRow);
    MORVA_GETTER(FileExists);
    MORVA_METHOD(ClearFileExists);
}

}  // namespace Vantor::Database
