// A downloaded master database before it is used: the input is the file as the asset host serves it (or,
// selector bit 0, a plain database text the target enciphers under the key, so inputs reach the
// database's own reader), announced by its own MD5 (bit 1) or by a text of the input, under the right key,
// another one or a short one (bits 2-3). The download's worker step takes it or refuses it: a refusal
// leaves the previous pair and the kept hash as they were; a taken file is "master.db" byte for byte, its
// decryption "_master.db" opening with the database header, and the kept hash its MD5. Then the constant
// table is read from whichever database is in place: SQLite's refusals (the class library's plain
// Exception, FileNotFoundException), unreadable texts (FormatException) and the constants' cache refusing
// a repeated or NULL key (a damaged file SQLite reads without noticing) are answers. No exception may
// leave the worker step.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/platform/Platform.h"
#include "fuzz/GameFuzzWorld.h"
#include "fuzz/MasterFuzzParts.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/masterdata/store/MasterSqliteService.h"
#include "game/masterdata/store/Sqlite.h"
#include "platform/managed/Array.h"
#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/IO.h"
#include "tools/sample-data/masterdb/MasterDatabase.h"

namespace {
using Vantor::Database::MasterSqliteService;

constexpr const char* kKey = "fuzzfuzzfuzzfuzzfuzzfuzzfuzzfuzz";
constexpr const char* kOtherKey = "0123456789abcdef0123456789abcdef";
constexpr char kHeader[] = "SQLite format 3";

std::string s_folder;
std::vector<uint8_t> s_goodFile;  // the pair every input starts from

[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_master_download: %s\n", what.c_str());
    std::abort();
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ResetCaches() {
    MasterSqliteService::RefreshHash();
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
}

// The previous pair: a small database enciphered under the key, decrypted in place.
void PutGoodPair() {
    std::ofstream(s_folder + "/master.db", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(s_goodFile.data()), std::streamsize(s_goodFile.size()));
    ResetCaches();
    MasterSqliteService::Decrypt(System::String::New(kKey));
}

void Start() {
    static const bool started = [] {
        fuzzsupport::StartGameWorldOnce();
        s_folder = Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8();
        const SampleData::MasterTable constants{"m_constant",
                                                {{"id", "TEXT"}, {"value", "TEXT"}, {"description", "TEXT"}},
                                                {{"db.version", "1", std::nullopt}}};
        std::vector<uint8_t> plain;
        std::string error;
        if (!SampleData::BuildMasterDatabase({constants}, plain, error) ||
            !SampleData::EncipherBlocks256(plain, kKey, s_goodFile))
            Fault("the starting database: " + error);
        ::Sqlite::SetStepBudget(200000);
        return true;
    }();
    (void)started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Before any input check: libFuzzer's first, empty call starts it outside the runs it counts (fuzz/README.md).
    Start();
    if (size == 0) return 0;
    PutGoodPair();
    const uint8_t selector = data[0];
    std::vector<uint8_t> rest(data + 1, data + size);
    std::string announced;
    if ((selector & 2) == 0) {
        const size_t length = std::min<size_t>(rest.size(), 32);
        announced.assign(rest.begin(), rest.begin() + std::ptrdiff_t(length));
        rest.erase(rest.begin(), rest.begin() + std::ptrdiff_t(length));
    }
    std::vector<uint8_t> served = rest;
    if (selector & 1) {
        rest.resize((rest.size() + 31) / 32 * 32);
        if (!SampleData::EncipherBlocks256(rest, kKey, served)) Fault("the target's own encipherment");
    }
    if (selector & 2) announced = SampleData::Md5Hex(served);
    const char* keys[] = {kKey, kOtherKey, "short key", ""};
    System::String* key = System::String::New(keys[(selector >> 2) & 3]);

    const std::string beforeFile = Read(s_folder + "/master.db");
    const std::string beforePlain = Read(s_folder + "/_master.db");
    const std::string beforeHash = MasterSqliteService::GetHash()->ToUTF8();

    auto* bytes = managed::Array<uint8_t>::New(int32_t(served.size()));
    std::copy(served.begin(), served.end(), bytes->begin());
    System::String* refusal = nullptr;
    if (System::Exception* e = managed::CatchManaged(
            [&] { refusal = MasterSqliteService::TakeDownloadedFile(bytes, System::String::New(announced), key); })) {
        Fault("the worker step raised " + managed::ToUTF8(e->ToString()));
    }
    const std::string afterFile = Read(s_folder + "/master.db");
    const std::string afterPlain = Read(s_folder + "/_master.db");
    ResetCaches();
    const std::string afterHash = MasterSqliteService::GetHash()->ToUTF8();
    if (refusal != nullptr) {
        if (refusal->Length() == 0) Fault("an empty refusal");
        if (afterFile != beforeFile || afterPlain != beforePlain) Fault("a refused download changed the pair");
        if (afterHash != beforeHash) Fault("a refused download changed the kept hash");
    } else {
        if (afterFile != std::string(served.begin(), served.end())) Fault("a taken file is not what was served");
        if (afterPlain.size() != served.size() || afterPlain.compare(0, sizeof(kHeader), kHeader, sizeof(kHeader)) != 0)
            Fault("a taken file does not decrypt to a database");
        if (afterHash != SampleData::Md5Hex(served)) Fault("the kept hash is not the taken file's");
    }
    System::Exception* read =
        managed::CatchManaged([] { (void)Vantor::Model::Orvels::MConstant::LoadById("db.version"); });
    if (read != nullptr && !fuzzsupport::IsMasterDatabaseRefusal(read) && !fuzzsupport::IsRecordCacheKeyRefusal(read))
        Fault(managed::ToUTF8(read->ToString()));
    return 0;
}
