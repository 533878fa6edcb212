#include "tools/sample-data/masterdb/MasterDatabase.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <cstring>

#include "platform/managed/crypto/RijndaelCore.h"

namespace SampleData {

namespace {
struct SqliteHandle {
    sqlite3* db = nullptr;
    ~SqliteHandle() { sqlite3_close(db); }
};

bool Exec(sqlite3* db, const std::string& sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = std::string("SQLite: ") + (message ? message : "failed") + " in: " + sql.substr(0, 200);
    sqlite3_free(message);
    return false;
}

// Identifiers are plain (the table reader checks them); quoted anyway.
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }
}  // namespace

bool BuildMasterDatabase(const std::vector<MasterTable>& tables, std::vector<uint8_t>& file, std::string& error) {
    file.clear();
    SqliteHandle handle;
    if (sqlite3_open(":memory:", &handle.db) != SQLITE_OK) {
        error = "SQLite: could not open a database in memory";
        return false;
    }
    sqlite3* db = handle.db;
    if (!Exec(db, "PRAGMA page_size=4096; PRAGMA encoding='UTF-8'; BEGIN", error)) return false;
    for (const MasterTable& table : tables) {
        std::string create = "CREATE TABLE " + Quoted(table.name) + " (";
        std::string insert = "INSERT INTO " + Quoted(table.name) + " VALUES (";
        for (size_t c = 0; c < table.columns.size(); ++c) {
            create += (c ? ", " : "") + Quoted(table.columns[c].name) + " " + table.columns[c].type +
                      (c == 0 ? " PRIMARY KEY" : "");
            insert += c ? ", ?" : "?";
        }
        if (!Exec(db, create + ")", error)) return false;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            error = std::string("SQLite: ") + sqlite3_errmsg(db);
            return false;
        }
        for (size_t r = 0; r < table.rows.size(); ++r) {
            const auto& row = table.rows[r];
            sqlite3_reset(statement);
            for (size_t c = 0; c < row.size(); ++c) {
                const int index = int(c) + 1;
                if (!row[c]) {
                    sqlite3_bind_null(statement, index);
                } else if (table.columns[c].type == "INTEGER") {
                    sqlite3_bind_int64(statement, index, std::strtoll(row[c]->c_str(), nullptr, 10));
                } else if (table.columns[c].type == "REAL") {
                    sqlite3_bind_double(statement, index, std::strtod(row[c]->c_str(), nullptr));
                } else {
                    sqlite3_bind_text(statement, index, row[c]->data(), int(row[c]->size()), SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(statement) != SQLITE_DONE) {
                error = table.name + " row " + std::to_string(r + 1) + ": " + sqlite3_errmsg(db);
                sqlite3_finalize(statement);
                return false;
            }
        }
        sqlite3_finalize(statement);
    }
    if (!Exec(db, "COMMIT", error)) return false;
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    if (bytes == nullptr || size <= 0) {
        error = "SQLite: the database could not be serialized";
        return false;
    }
    file.assign(bytes, bytes + size);
    sqlite3_free(bytes);
    // Whole pages, so whole cipher blocks.
    if (file.size() % 32 != 0) {
        error = "the database is not a whole number of 32-byte blocks";
        return false;
    }
    return true;
}

namespace {
bool RunBlocks256(const std::vector<uint8_t>& in, const std::string& key, std::vector<uint8_t>& out, bool encipher) {
    out.clear();
    managed::crypto::RijndaelCore cipher;
    if (key.size() != 32 || in.size() % 32 != 0 ||
        !cipher.Init(reinterpret_cast<const uint8_t*>(key.data()), key.size(), 32))
        return false;
    out.resize(in.size());
    for (size_t offset = 0; offset < in.size(); offset += 32) {
        if (encipher)
            cipher.EncryptBlock(in.data() + offset, out.data() + offset);
        else
            cipher.DecryptBlock(in.data() + offset, out.data() + offset);
    }
    return true;
}

std::string Hex(const unsigned char* digest, unsigned int length) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text.push_back(kDigits[digest[i] >> 4]);
        text.push_back(kDigits[digest[i] & 15]);
    }
    return text;
}

std::string Digest(const EVP_MD* type, const void* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, digest, &length, type, nullptr) != 1) return std::string();
    return Hex(digest, length);
}
}  // namespace

bool EncipherBlocks256(const std::vector<uint8_t>& plain, const std::string& key, std::vector<uint8_t>& out) {
    return RunBlocks256(plain, key, out, true);
}

bool DecipherBlocks256(const std::vector<uint8_t>& enciphered, const std::string& key, std::vector<uint8_t>& out) {
    return RunBlocks256(enciphered, key, out, false);
}

std::string Md5Hex(const std::vector<uint8_t>& bytes) { return Digest(EVP_md5(), bytes.data(), bytes.size()); }

std::string Sha256Hex(const std::string& text) { return Digest(EVP_sha256(), text.data(), text.size()); }

}  // namespace SampleData
