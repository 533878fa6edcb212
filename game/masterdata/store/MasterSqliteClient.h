#pragma once
// The query client of the decrypted master database "_master.db": one client is one connection and one
// SELECT, stepped with IsStatementInRow and disposed by its reader. Values that come from outside the
// program go into a condition as bound parameters (the list form), never into the text.
#include <exception>
#include <string_view>

#include "game/masterdata/store/Sqlite.h"

namespace System::Collections::Generic {
template <class T>
class List;
}

namespace Vantor::Database {

class MasterSqliteClient : public Sqlite {
    MORVA_CLASS("Vantor.Database", MasterSqliteClient, Sqlite)

  public:
    static constexpr const char* dbName = "_master.db";

    // Closed.
    MasterSqliteClient();
    // Opens the master database (when it exists) and prepares the query.
    explicit MasterSqliteClient(System::String* query);
    // The same, then binds the i-th text to parameter i + 1.
    MasterSqliteClient(System::String* query, System::Collections::Generic::List<System::String*>* parameters);
    // The same with the query as UTF-8 text (the record family builds its queries so).
    MasterSqliteClient(std::string_view query, System::Collections::Generic::List<System::String*>* parameters);

    // Steps once: true on a row; false when not opened, at the end of the rows and on a step error
    // (which then comes back from Dispose).
    bool get_IsStatementInRow();

    // Whether "_master.db" exists; a true answer is kept until ClearFileExists.
    static bool get_FileExists();
    static void ClearFileExists();

    // Disposes on every way out of a reader's scope: explicitly (errors reach the caller) on the normal
    // path, quietly while another exception unwinds.
    class Scope {
      public:
        explicit Scope(MasterSqliteClient* client) : client_(client) {}
        ~Scope() noexcept(false);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        MasterSqliteClient* client_;
        int uncaught_ = std::uncaught_exceptions();
    };

  private:
    void BindAll(System::Collections::Generic::List<System::String*>* parameters);
};

}  // namespace Vantor::Database
