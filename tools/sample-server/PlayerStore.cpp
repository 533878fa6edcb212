/*
 * Keeps the sample server's state in one SQLite file: accounts and their signed requests, players,
 * collections, items, quests, the wallet and the league. Open makes the tables or moves an older
 * file over, and the methods then run their SQL through the small Statement class on the one
 * handle db_; with no file open they answer with an empty, default or failed result. Gold moves in
 * one transaction with its ledger line, and items in one with the coins or characters they are
 * exchanged for, so a failure undoes both. Several tables hold just a mark that something happened
 * once (a box filled, a request claimed, a transaction credited), and sqlite3_changes tells the
 * call that set the mark from a later one.
 */
#include "tools/sample-server/PlayerStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "tools/sample-server/ServerContext.h"

namespace MorvaSampleServer {
namespace {

// Bumped when the tables change; an older file is refused with a hint to start over.
constexpr const char* kSchemaVersion = "2";

// Open runs the whole text on new and older files alike, so each statement has to be repeatable.
// IF NOT EXISTS leaves a present table as it is, which means that a column added to a table here
// does not reach a file that has the table already; that takes an ALTER TABLE step in Open. The
// row in sqlite_sequence sets the drawn characters' counter to 1000, so the first drawn id is
// 1001, and its WHERE NOT EXISTS keeps a second run from setting it again.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS accounts ("
    " user_id INTEGER PRIMARY KEY, device_id TEXT NOT NULL UNIQUE, common_key BLOB NOT NULL,"
    " auth_count INTEGER NOT NULL DEFAULT 0, kind TEXT NOT NULL, session_key BLOB NOT NULL DEFAULT x'',"
    " session_started INTEGER NOT NULL DEFAULT 0);"
    // Every signed request's id with its body's hash; its answer is kept for the client's resends.
    "CREATE TABLE IF NOT EXISTS signed_requests ("
    " user_id INTEGER NOT NULL REFERENCES accounts(user_id), request_id TEXT NOT NULL, body_hash BLOB NOT NULL,"
    " seen_at INTEGER NOT NULL, answered INTEGER NOT NULL DEFAULT 0, answer TEXT NOT NULL DEFAULT '',"
    " signature TEXT NOT NULL DEFAULT '', PRIMARY KEY (user_id, request_id));"
    "CREATE INDEX IF NOT EXISTS signed_requests_seen ON signed_requests (seen_at);"
    "CREATE TABLE IF NOT EXISTS players ("
    " player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id), name TEXT NOT NULL, comment TEXT NOT NULL,"
    " level INTEGER NOT NULL, exp INTEGER NOT NULL, ap INTEGER NOT NULL, coin INTEGER NOT NULL,"
    " gold INTEGER NOT NULL, friend_point INTEGER NOT NULL, max_character INTEGER NOT NULL,"
    " max_team INTEGER NOT NULL, friend_max INTEGER NOT NULL, total_login_count INTEGER NOT NULL,"
    " user_type INTEGER NOT NULL, tutorial_status INTEGER NOT NULL, last_login_date TEXT NOT NULL,"
    " last_login_count_updated TEXT NOT NULL);"
    // Added to version 1 files as they open: the table is new, nothing older changes.
    "CREATE TABLE IF NOT EXISTS data_links ("
    " kind TEXT NOT NULL, external_id TEXT NOT NULL, user_id INTEGER NOT NULL REFERENCES accounts(user_id),"
    " PRIMARY KEY (kind, external_id));"
    // Added to version 1 files as they open: the present box and the login-bonus days.
    "CREATE TABLE IF NOT EXISTS presents ("
    " present_id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL REFERENCES accounts(user_id),"
    " grp TEXT NOT NULL, description TEXT NOT NULL, content_type TEXT NOT NULL, content_id INTEGER NOT NULL,"
    " amount INTEGER NOT NULL, created TEXT NOT NULL, expiration TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS present_boxes (player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id));"
    "CREATE TABLE IF NOT EXISTS reported_missions (player_id INTEGER NOT NULL, kind TEXT NOT NULL,"
    " mission_id INTEGER NOT NULL, period TEXT NOT NULL, PRIMARY KEY (player_id, kind, mission_id, period));"
    "CREATE TABLE IF NOT EXISTS login_bonus ("
    " player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id), normal_day INTEGER NOT NULL,"
    " last_day TEXT NOT NULL);"
    // Added to version 1 files as they open: the option settings and the accepted start-up warnings.
    "CREATE TABLE IF NOT EXISTS player_settings ("
    " player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id), notice_display INTEGER NOT NULL,"
    " message_speed INTEGER NOT NULL, use_of_hand INTEGER NOT NULL, hide_story_cleared INTEGER NOT NULL,"
    " screen_zoom INTEGER NOT NULL, ex_cut_in_skip INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS accepted_warnings ("
    " player_id INTEGER NOT NULL REFERENCES accounts(user_id), message_id INTEGER NOT NULL,"
    " PRIMARY KEY (player_id, message_id));"
    // Added to version 1 files as they open: the wallet's ledger, the store transactions credited, the
    // serial codes entered, the drawn characters and the running experience boost.
    "CREATE TABLE IF NOT EXISTS wallet_entries ("
    " entry_id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL REFERENCES accounts(user_id),"
    " kind TEXT NOT NULL, reason TEXT NOT NULL, gold INTEGER NOT NULL, coin INTEGER NOT NULL,"
    " request_time INTEGER NOT NULL, created TEXT NOT NULL, yen TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS store_transactions ("
    " transaction_id TEXT PRIMARY KEY, player_id INTEGER NOT NULL REFERENCES accounts(user_id));"
    "CREATE TABLE IF NOT EXISTS serial_codes ("
    " player_id INTEGER NOT NULL REFERENCES accounts(user_id), campaign_id INTEGER NOT NULL,"
    " PRIMARY KEY (player_id, campaign_id));"
    // Drawn characters' ids start above the owned collection's (1-12).
    "CREATE TABLE IF NOT EXISTS drawn_characters ("
    " character_id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL REFERENCES accounts(user_id),"
    " m_character_id INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO sqlite_sequence (name, seq) SELECT 'drawn_characters', 1000"
    " WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'drawn_characters');"
    "CREATE TABLE IF NOT EXISTS exp_up ("
    " player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id), ends_at INTEGER NOT NULL);"
    // Added to version 1 files as they open: friend relations, seen from each side.
    "CREATE TABLE IF NOT EXISTS friend_relations ("
    " relation_id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL REFERENCES accounts(user_id),"
    " other_id INTEGER NOT NULL, state TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS friend_boxes (player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id));"
    // Added to version 1 files as they open: edited characters and teams, soul-piece boards, the league.
    "CREATE TABLE IF NOT EXISTS collections (player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id),"
    " consumed_ids TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE IF NOT EXISTS owned_characters ("
    " player_id INTEGER NOT NULL REFERENCES accounts(user_id), id INTEGER NOT NULL, m_character_id INTEGER NOT NULL,"
    " level INTEGER NOT NULL, limit_break_level INTEGER NOT NULL, linked_ids TEXT NOT NULL,"
    " PRIMARY KEY (player_id, id));"
    "CREATE TABLE IF NOT EXISTS owned_teams ("
    " player_id INTEGER NOT NULL REFERENCES accounts(user_id), id INTEGER NOT NULL, is_main INTEGER NOT NULL,"
    " members TEXT NOT NULL, PRIMARY KEY (player_id, id));"
    "CREATE TABLE IF NOT EXISTS held_items ("
    " player_id INTEGER NOT NULL REFERENCES accounts(user_id), m_item_id INTEGER NOT NULL, amount INTEGER NOT NULL,"
    " PRIMARY KEY (player_id, m_item_id));"
    "CREATE TABLE IF NOT EXISTS soul_piece_nodes ("
    " player_id INTEGER NOT NULL REFERENCES accounts(user_id), character_id INTEGER NOT NULL,"
    " node_id INTEGER NOT NULL, level INTEGER NOT NULL, PRIMARY KEY (player_id, character_id, node_id));"
    // The experience of a character fed past its level's start (the collection keeps only levels).
    "CREATE TABLE IF NOT EXISTS character_exp ("
    " player_id INTEGER NOT NULL REFERENCES accounts(user_id), character_id INTEGER NOT NULL,"
    " exp INTEGER NOT NULL, PRIMARY KEY (player_id, character_id));"
    "CREATE TABLE IF NOT EXISTS league_standings ("
    " player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id), point INTEGER NOT NULL,"
    " successive INTEGER NOT NULL, total_victory INTEGER NOT NULL, battles INTEGER NOT NULL,"
    " battle_id INTEGER NOT NULL, battle_enemy_id INTEGER NOT NULL, battle_team_id INTEGER NOT NULL);"
    // Added to version 1 files as they open: the players the league top has shown last week's result.
    "CREATE TABLE IF NOT EXISTS league_weekly_seen ("
    " player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id));"
    // Added to version 1 files as they open: the league's losses in a row.
    "CREATE TABLE IF NOT EXISTS league_defeats ("
    " player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id), defeats INTEGER NOT NULL);"
    // Added to version 1 files as they open: the league's free battles used on an in-game day.
    "CREATE TABLE IF NOT EXISTS league_free_battles ("
    " player_id INTEGER PRIMARY KEY REFERENCES accounts(user_id), day INTEGER NOT NULL, used INTEGER NOT NULL);"
    // Added to version 1 files as they open: quest battles and their progress.
    "CREATE TABLE IF NOT EXISTS quest_plays ("
    " play_log_id INTEGER PRIMARY KEY AUTOINCREMENT, player_id INTEGER NOT NULL REFERENCES accounts(user_id),"
    " kind TEXT NOT NULL, quest_id INTEGER NOT NULL, level INTEGER NOT NULL, stage_id INTEGER NOT NULL,"
    " team_id INTEGER NOT NULL, finished INTEGER NOT NULL DEFAULT 0, answer TEXT NOT NULL DEFAULT '');"
    // Added to version 1 files as they open: the character a quest play's enemies drop.
    "CREATE TABLE IF NOT EXISTS quest_play_drops (play_log_id INTEGER PRIMARY KEY REFERENCES quest_plays(play_log_id),"
    " m_character_id INTEGER NOT NULL);"
    // Added to version 1 files as they open: mission rewards received (by the cleared mission's row),
    // the shop's Android pre-purchases and the Android orders credited.
    "CREATE TABLE IF NOT EXISTS received_missions (player_id INTEGER NOT NULL, reward_id INTEGER NOT NULL,"
    " PRIMARY KEY (player_id, reward_id));"
    "CREATE TABLE IF NOT EXISTS store_payloads (payload TEXT PRIMARY KEY,"
    " player_id INTEGER NOT NULL REFERENCES accounts(user_id), product_id TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS quest_progress ("
    " player_id INTEGER NOT NULL REFERENCES accounts(user_id), kind TEXT NOT NULL, quest_id INTEGER NOT NULL,"
    " level INTEGER NOT NULL, clear_time INTEGER NOT NULL, missions TEXT NOT NULL,"
    " PRIMARY KEY (player_id, kind, quest_id, level));";

// One prepared statement, finalised on scope exit.
class Statement {
  public:
    // The -1 lets SQLite read the text up to its end, and just the first statement in it is
    // compiled. When that fails stmt_ stays null: the Bind calls then do nothing and Step answers
    // SQLITE_ERROR, so a caller has to check Step alone.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    // Finalising a null statement does nothing, so a failed preparation needs no case of its own.
    ~Statement() { sqlite3_finalize(stmt_); }
    // A copy would finalise the same sqlite3_stmt a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Parameters count from 1 and match ?1, ?2 in the SQL, while the result columns of Int, Text
    // and Blob count from 0. Returning the statement lets the calls be chained up to Step.
    Statement& Bind(int index, int64_t value) {
        if (stmt_) sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be bound.
    // The length is passed along, so a text with a zero byte inside is stored whole.
    Statement& Bind(int index, const std::string& text) {
        if (stmt_) sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // Keys and hashes are bound as blobs so their bytes are kept as they are, with no text
    // encoding. An empty string becomes a blob of length 0 and not NULL, which the NOT NULL
    // columns accept.
    Statement& BindBlob(int index, const std::string& bytes) {
        if (stmt_) sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW means a row can be read and SQLITE_DONE that the statement has finished. Reads
    // therefore compare with the first and writes with the second; any other value is a failure.
    int Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
    // Valid after Step gave SQLITE_ROW. A NULL column reads as 0, which FindQuestPlay relies on
    // for a play without a drop.
    int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }
    std::string Text(int column) const {
        // The text is asked for before its length, since sqlite3_column_text may convert the value
        // and the byte count has to be that of the converted text. NULL becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    std::string Blob(int column) const {
        // SQLite gives a null pointer for a blob of length 0 as well as for NULL, so both come
        // back as an empty string. An account without a session key is read this way.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
        return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// "1,2,3" and back; the stored texts are our own.
std::string JoinIds(const std::vector<int32_t>& ids) {
    // The comma goes before each id but the first: {11, 12} gives "11,12", and an empty list gives
    // an empty text, which SplitIds turns back into an empty list.
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i) text += (i ? "," : "") + std::to_string(ids[i]);
    return text;
}

// Cuts the text at its commas. For "11,12" the first turn takes "11" and moves start to 3, the
// second finds no further comma, takes "12" up to the end and moves start past it, which ends the
// loop.
std::vector<int32_t> SplitIds(const std::string& text) {
    std::vector<int32_t> ids;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        // strtol reads a piece that is no number as 0 and reports nothing, so this suits texts
        // that JoinIds wrote and not input from elsewhere.
        ids.push_back(static_cast<int32_t>(std::strtol(text.substr(start, comma - start).c_str(), nullptr, 10)));
        start = comma + 1;
    }
    return ids;
}

// The text kept in accounts.kind. Files hold these words, so changing one would leave older rows
// with the former word; a kind with no case of its own is stored as "new".
const char* KindName(AccountKind kind) {
    switch (kind) {
        case AccountKind::Ready:
            return "ready";
        case AccountKind::Veteran:
            return "veteran";
        case AccountKind::Large:
            return "large";
        default:
            return "new";
    }
}

}  // namespace

PlayerStore::~PlayerStore() { Close(); }

// Can be called repeatedly: Open calls it first to let go of a file opened before, and the
// destructor calls it again. The null handle is what the methods' db_ checks look at.
void PlayerStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// For SQL without parameters or results, and it may hold several statements: they run in order and
// stop at the first that fails, so a BEGIN that went through earlier in the same text is still
// open then and the caller has to roll back.
bool PlayerStore::Execute(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : "SQLite error";
    // SQLite allocates the message and the caller has to free it, after it was copied into error.
    // Freeing a null one is allowed.
    sqlite3_free(message);
    return false;
}

// Opens or makes the file, sets the connection up, creates missing tables and then settles the
// schema version. The tables come before the version is read because a new file has no meta table
// to read from. On failure error holds a text to show and false is returned.
bool PlayerStore::Open(const std::string& path, bool reset, std::string& error) {
    Close();
    std::error_code fsError;
    const std::filesystem::path file(path);
    // A plain file name has no parent and needs no directory. A failure here is not reported by
    // itself, as opening the file below then fails and gives the message.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), fsError);
    if (reset) {
        // The journal, the write-ahead log and the shared-memory file belong to the database
        // beside them. Left behind, they would be taken for those of the new file, so they go
        // together; a name that does not exist is no error.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(path + suffix, fsError);
    }
    // Created readable by the owner only (the common keys are in it).
    const mode_t previous = umask(077);
    const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // The mask belongs to the whole process, so the former one is put back before the result is
    // looked at, on success and failure alike.
    umask(previous);
    if (rc != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, and the reason is read from it,
        // so the message is built before Close. The handle is null when there was no memory for
        // it.
        error = "cannot open the state file " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        Close();
        return false;
    }
    // When another connection holds the lock, a statement retries for up to 2000 milliseconds
    // before it fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    // A write-ahead log synced at its checkpoints, not each answer's commit: a state kept whole through a crash of
    // the server, where a sync on every commit made each answer wait on the disk.
    if (!Execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;", error) ||
        !Execute(kSchema, error)) {
        error = "cannot set up the state file " + path + ": " + error;
        Close();
        return false;
    }
    // A file that has been set up has one row here; a new one has none and falls through to the
    // insert at the end.
    Statement read(db_, "SELECT value FROM meta WHERE key = 'schema'");
    if (read.Step() == SQLITE_ROW) {
        if (read.Text(0) == "1") {
            // A file of the first version: its accounts gain the session key columns, which the server then fills
            // for the accounts logged in (AccountsWithoutSessionKey); the new tables were made above.
            if (!Execute("BEGIN IMMEDIATE;"
                         "ALTER TABLE accounts ADD COLUMN session_key BLOB NOT NULL DEFAULT x'';"
                         "ALTER TABLE accounts ADD COLUMN session_started INTEGER NOT NULL DEFAULT 0;"
                         "UPDATE meta SET value = '2' WHERE key = 'schema';"
                         "COMMIT;",
                         error)) {
                // The batch may have stopped after its BEGIN, so the transaction is rolled back. A
                // string of its own takes the rollback's message, since error still holds the
                // reason of the first failure, which the next line quotes.
                std::string ignored;
                Execute("ROLLBACK;", ignored);
                error = "cannot move the state file " + path + " over: " + error;
                Close();
                return false;
            }
            return true;
        }
        // Version "1" was handled above and the present version passes, so this refuses whatever
        // else the row holds.
        if (read.Text(0) != kSchemaVersion) {
            error = "the state file " + path + " is from another version of the server; start over with --reset";
            Close();
            return false;
        }
        return true;
    }
    // A new file: kSchema made the tables in their present form, so writing the version is all
    // that remains. The next Open then finds the row and leaves by the read above.
    Statement write(db_, "INSERT INTO meta (key, value) VALUES ('schema', ?1)");
    if (write.Bind(1, std::string(kSchemaVersion)).Step() != SQLITE_DONE) {
        error = "cannot write the state file " + path;
        Close();
        return false;
    }
    return true;
}

// Shared by the two lookups: with text set it binds that as ?1, else the number. The SQL has to
// select user_id, device_id, common_key, auth_count, session_key and session_started in this
// order, because the columns are read by position.
std::optional<Account> PlayerStore::FindAccount(const char* sql, const std::string* text, int64_t number) {
    if (!db_) return std::nullopt;
    Statement find(db_, sql);
    if (text)
        find.Bind(1, *text);
    else
        find.Bind(1, number);
    // No row and a failed read both come back as no account.
    if (find.Step() != SQLITE_ROW) return std::nullopt;
    Account account;
    account.userId = find.Int(0);
    account.deviceId = find.Text(1);
    account.commonKey = find.Blob(2);
    account.authCount = static_cast<int32_t>(find.Int(3));
    account.sessionKey = find.Blob(4);
    account.sessionStarted = find.Int(5);
    return account;
}

std::optional<Account> PlayerStore::FindByDeviceId(const std::string& deviceId) {
    return FindAccount(
        "SELECT user_id, device_id, common_key, auth_count, session_key, session_started FROM accounts"
        " WHERE device_id = ?1",
        &deviceId, 0);
}

std::optional<Account> PlayerStore::FindByUserId(int64_t userId) {
    return FindAccount(
        "SELECT user_id, device_id, common_key, auth_count, session_key, session_started FROM accounts"
        " WHERE user_id = ?1",
        nullptr, userId);
}

// One past the highest user id, so 1 in an empty table, through COALESCE. It reserves nothing: the
// id is taken when CreateAccount inserts it, and 0 means the read failed.
int64_t PlayerStore::NextUserId() {
    if (!db_) return 0;
    Statement next(db_, "SELECT COALESCE(MAX(user_id), 0) + 1 FROM accounts");
    return next.Step() == SQLITE_ROW ? next.Int(0) : 0;
}

// Writes the account, its player and, for a kind other than New, the quests already cleared, in
// one transaction, so a failed insert leaves no account without a player. A user id or device id
// that exists already fails on its key and gives false. The session key is not written here; its
// column starts empty until a login sets it.
bool PlayerStore::CreateAccount(const Account& account, const Player& player, AccountKind kind) {
    if (!db_) return false;
    std::string error;
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and
    // not halfway through the writes. The other transactions in this file begin the same way.
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    Statement insertAccount(db_,
                            "INSERT INTO accounts (user_id, device_id, common_key, auth_count, kind)"
                            " VALUES (?1, ?2, ?3, ?4, ?5)");
    insertAccount.Bind(1, account.userId)
        .Bind(2, account.deviceId)
        .BindBlob(3, account.commonKey)
        .Bind(4, account.authCount)
        .Bind(5, std::string(KindName(kind)));
    // player.id has to equal account.userId: the players row refers to an accounts row, and
    // foreign keys are enforced on this connection.
    Statement insertPlayer(db_,
                           "INSERT INTO players (player_id, name, comment, level, exp, ap, coin, gold, friend_point,"
                           " max_character, max_team, friend_max, total_login_count, user_type, tutorial_status,"
                           " last_login_date, last_login_count_updated)"
                           " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)");
    insertPlayer.Bind(1, player.id)
        .Bind(2, player.name)
        .Bind(3, player.comment)
        .Bind(4, player.level)
        .Bind(5, player.exp)
        .Bind(6, player.ap)
        .Bind(7, player.coin)
        .Bind(8, player.gold)
        .Bind(9, player.friendPoint)
        .Bind(10, player.maxCharacter)
        .Bind(11, player.maxTeam)
        .Bind(12, player.friendMax)
        .Bind(13, player.totalLoginCount)
        .Bind(14, player.userType)
        .Bind(15, player.tutorialStatus)
        .Bind(16, player.lastLoginDate)
        .Bind(17, player.lastLoginCountUpdated);
    // The account goes in first, since the player's row refers to it. When it fails the second
    // Step is skipped by the &&.
    bool ok = insertAccount.Step() == SQLITE_DONE && insertPlayer.Step() == SQLITE_DONE;
    // A veteran gets the ready quests and seven more; the ready and the large account share the
    // same five.
    if (kind != AccountKind::New) {
        for (const QuestProgress& progress :
             kind == AccountKind::Veteran ? VeteranQuestProgresses() : ReadyQuestProgresses()) {
            if (!ok) break;
            Statement insertProgress(
                db_,
                "INSERT INTO quest_progress (player_id, kind, quest_id, level, clear_time, missions)"
                " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
            insertProgress.Bind(1, player.id).Bind(2, progress.kind).Bind(3, progress.questId).Bind(4, progress.level);
            ok = insertProgress.Bind(5, progress.clearTimeMs).Bind(6, progress.missions).Step() == SQLITE_DONE;
        }
    }
    Execute(ok ? "COMMIT;" : "ROLLBACK;", error);
    return ok;
}

// A login touches two rows, the account's counter and session key and the player's login count and
// dates, and both have to change or neither does. The one loginDate goes into last_login_date and
// last_login_count_updated.
bool PlayerStore::RecordLogin(int64_t userId, int32_t authCount, const std::string& loginDate,
                              const std::string& sessionKey, int64_t now) {
    if (!db_) return false;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    Statement account(db_,
                      "UPDATE accounts SET auth_count = ?2, session_key = ?3, session_started = ?4 WHERE user_id = ?1");
    account.Bind(1, userId).Bind(2, authCount).BindBlob(3, sessionKey).Bind(4, now);
    Statement player(db_,
                     "UPDATE players SET total_login_count = total_login_count + 1, last_login_date = ?2,"
                     " last_login_count_updated = ?2 WHERE player_id = ?1");
    player.Bind(1, userId).Bind(2, loginDate);
    // An UPDATE that matches no row still ends in SQLITE_DONE, so the row count shows whether the
    // user exists. It is read right after each Step, because the next write replaces it.
    const bool ok = account.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1 && player.Step() == SQLITE_DONE &&
                    sqlite3_changes(db_) == 1;
    Execute(ok ? "COMMIT;" : "ROLLBACK;", error);
    return ok;
}

// The accounts that have logged in (auth_count above 0) but whose session_key is empty, as after
// the move from version 1, where the new column starts as an empty blob. The caller works out each
// key and stores it with SetSessionKey; sessionKey and sessionStarted are left unset in the
// result.
std::vector<Account> PlayerStore::AccountsWithoutSessionKey() {
    std::vector<Account> accounts;
    if (!db_) return accounts;
    Statement list(db_,
                   "SELECT user_id, device_id, common_key, auth_count FROM accounts"
                   " WHERE auth_count > 0 AND length(session_key) = 0 ORDER BY user_id");
    while (list.Step() == SQLITE_ROW) {
        Account account;
        account.userId = list.Int(0);
        account.deviceId = list.Text(1);
        account.commonKey = list.Blob(2);
        account.authCount = static_cast<int32_t>(list.Int(3));
        accounts.push_back(std::move(account));
    }
    return accounts;
}

// Sets the key and its start time without counting a login, unlike RecordLogin. False for an
// unknown user, as no row changes then.
bool PlayerStore::SetSessionKey(int64_t userId, const std::string& sessionKey, int64_t started) {
    if (!db_) return false;
    Statement update(db_, "UPDATE accounts SET session_key = ?2, session_started = ?3 WHERE user_id = ?1");
    return update.Bind(1, userId).BindBlob(2, sessionKey).Bind(3, started).Step() == SQLITE_DONE &&
           sqlite3_changes(db_) == 1;
}

// What is known of a request id of this user. A record with answered false was claimed and has no
// answer yet; one with answered true can still have an empty answer, after PruneSignedRequests
// cleared it. The body hash lets the caller tell a resend from another request under the same id.
std::optional<SignedRequestRecord> PlayerStore::FindSignedRequest(int64_t userId, const std::string& requestId) {
    if (!db_) return std::nullopt;
    Statement find(db_,
                   "SELECT body_hash, answered, answer, signature FROM signed_requests"
                   " WHERE user_id = ?1 AND request_id = ?2");
    if (find.Bind(1, userId).Bind(2, requestId).Step() != SQLITE_ROW) return std::nullopt;
    SignedRequestRecord record;
    record.bodyHash = find.Blob(0);
    record.answered = find.Int(1) != 0;
    record.answer = find.Text(2);
    record.signature = find.Text(3);
    return record;
}

// The primary key (user_id, request_id) decides: the first call inserts the row and returns true,
// a later one is ignored with no row changed and returns false. Check and write are one statement,
// so no second claim can come between them. False also covers a failed write.
bool PlayerStore::ClaimSignedRequest(int64_t userId, const std::string& requestId, const std::string& bodyHash,
                                     int64_t now) {
    if (!db_) return false;
    Statement claim(db_,
                    "INSERT OR IGNORE INTO signed_requests (user_id, request_id, body_hash, seen_at)"
                    " VALUES (?1, ?2, ?3, ?4)");
    return claim.Bind(1, userId).Bind(2, requestId).BindBlob(3, bodyHash).Bind(4, now).Step() == SQLITE_DONE &&
           sqlite3_changes(db_) == 1;
}

// The extended error code and message of the latest SQLite call on this handle. It has to be asked
// straight after the failure, before another statement replaces them.
std::string PlayerStore::LastError() const {
    if (!db_) return "no state file open";
    return std::to_string(sqlite3_extended_errcode(db_)) + " (" + sqlite3_errmsg(db_) + ")";
}

// Completes a claimed request so that FindSignedRequest can give the same answer and signature to
// a resend. It updates the row of ClaimSignedRequest and makes none: without a claim nothing is
// stored, and the result is still true.
bool PlayerStore::StoreSignedAnswer(int64_t userId, const std::string& requestId, const std::string& answer,
                                    const std::string& signature) {
    if (!db_) return false;
    Statement store(db_,
                    "UPDATE signed_requests SET answered = 1, answer = ?3, signature = ?4"
                    " WHERE user_id = ?1 AND request_id = ?2");
    return store.Bind(1, userId).Bind(2, requestId).Bind(3, answer).Bind(4, signature).Step() == SQLITE_DONE;
}

// Gives up a claim so the same id can be claimed again. The condition answered = 0 keeps a request
// that has its answer, so releasing one after StoreSignedAnswer changes nothing.
void PlayerStore::ReleaseSignedRequest(int64_t userId, const std::string& requestId) {
    if (!db_) return;
    Statement release(db_, "DELETE FROM signed_requests WHERE user_id = ?1 AND request_id = ?2 AND answered = 0");
    release.Bind(1, userId).Bind(2, requestId).Step();
}

// Clears in two steps by age: rows seen before idsBefore go altogether, after which their ids
// could be claimed again, and those left from before answersBefore lose just their answer text.
// With answersBefore the later of the two times, an id stays refused longer than its answer is
// kept.
void PlayerStore::PruneSignedRequests(int64_t idsBefore, int64_t answersBefore) {
    if (!db_) return;
    Statement ids(db_, "DELETE FROM signed_requests WHERE seen_at < ?1");
    ids.Bind(1, idsBefore).Step();
    // The length check passes over rows emptied by an earlier run, so they are not written again.
    // Their body hash and answered mark stay.
    Statement answers(
        db_, "UPDATE signed_requests SET answer = '', signature = '' WHERE seen_at < ?1 AND length(answer) > 0");
    answers.Bind(1, answersBefore).Step();
}

// Counts claimed and answered requests alike, as long as PruneSignedRequests has left their rows.
int64_t PlayerStore::CountSignedRequests(int64_t userId) {
    if (!db_) return 0;
    Statement count(db_, "SELECT COUNT(*) FROM signed_requests WHERE user_id = ?1");
    return count.Bind(1, userId).Step() == SQLITE_ROW ? count.Int(0) : 0;
}

// The pair of kind and external id is the table's primary key, so it leads to one user at most.
std::optional<int64_t> PlayerStore::FindLinkedUser(const std::string& kind, const std::string& externalId) {
    if (!db_) return std::nullopt;
    Statement find(db_, "SELECT user_id FROM data_links WHERE kind = ?1 AND external_id = ?2");
    find.Bind(1, kind).Bind(2, externalId);
    if (find.Step() != SQLITE_ROW) return std::nullopt;
    return find.Int(0);
}

// A plain INSERT on purpose of the result: an external id linked already, to this user or another,
// breaks the primary key and gives false. Moving a link takes an Unlink first.
bool PlayerStore::Link(const std::string& kind, const std::string& externalId, int64_t userId) {
    if (!db_) return false;
    Statement link(db_, "INSERT INTO data_links (kind, external_id, user_id) VALUES (?1, ?2, ?3)");
    link.Bind(1, kind).Bind(2, externalId).Bind(3, userId);
    return link.Step() == SQLITE_DONE;
}

// The user id is part of the condition, so a link held by another user stays and the call returns
// false.
bool PlayerStore::Unlink(const std::string& kind, const std::string& externalId, int64_t userId) {
    if (!db_) return false;
    Statement unlink(db_, "DELETE FROM data_links WHERE kind = ?1 AND external_id = ?2 AND user_id = ?3");
    unlink.Bind(1, kind).Bind(2, externalId).Bind(3, userId);
    return unlink.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

bool PlayerStore::HasLink(const std::string& kind, int64_t userId) {
    if (!db_) return false;
    Statement find(db_, "SELECT 1 FROM data_links WHERE kind = ?1 AND user_id = ?2");
    find.Bind(1, kind).Bind(2, userId);
    return find.Step() == SQLITE_ROW;
}

// Looks the link up from the user's side, where HasLink just tells whether there is one. The table
// does not limit a user to one external id of a kind; the first row found is returned.
std::optional<std::string> PlayerStore::LinkedId(const std::string& kind, int64_t userId) {
    if (!db_) return std::nullopt;
    Statement find(db_, "SELECT external_id FROM data_links WHERE kind = ?1 AND user_id = ?2");
    find.Bind(1, kind).Bind(2, userId);
    if (find.Step() != SQLITE_ROW) return std::nullopt;
    return find.Text(0);
}

// The whole box, oldest first. The first call for a player also fills it with firstPresents; the
// row in present_boxes remembers this, so a box the player has emptied is not filled again.
std::vector<StoredPresent> PlayerStore::Presents(int64_t playerId, const std::vector<StoredPresent>& firstPresents) {
    std::vector<StoredPresent> presents;
    if (!db_) return presents;
    Statement opened(db_, "INSERT OR IGNORE INTO present_boxes (player_id) VALUES (?1)");
    // One changed row means this call set the mark. On later calls the insert is ignored, the
    // count is 0 and firstPresents is not looked at.
    if (opened.Bind(1, playerId).Step() == SQLITE_DONE && sqlite3_changes(db_) == 1) {
        for (const StoredPresent& present : firstPresents) AddPresent(playerId, present);
    }
    Statement list(db_,
                   "SELECT present_id, grp, description, content_type, content_id, amount, created, expiration"
                   " FROM presents WHERE player_id = ?1 ORDER BY present_id");
    list.Bind(1, playerId);
    while (list.Step() == SQLITE_ROW) {
        StoredPresent p;
        p.id = list.Int(0);
        p.group = list.Text(1);
        p.description = list.Text(2);
        p.contentType = list.Text(3);
        p.contentId = static_cast<int32_t>(list.Int(4));
        p.amount = static_cast<int32_t>(list.Int(5));
        p.created = list.Text(6);
        p.expiration = list.Text(7);
        presents.push_back(std::move(p));
    }
    return presents;
}

// The id comes from AUTOINCREMENT, so present.id is not used, and an id is not given out again
// after its present was received.
bool PlayerStore::AddPresent(int64_t playerId, const StoredPresent& present) {
    if (!db_) return false;
    Statement add(db_,
                  "INSERT INTO presents (player_id, grp, description, content_type, content_id, amount, created,"
                  " expiration) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    add.Bind(1, playerId).Bind(2, present.group).Bind(3, present.description).Bind(4, present.contentType);
    add.Bind(5, present.contentId).Bind(6, present.amount).Bind(7, present.created).Bind(8, present.expiration);
    return add.Step() == SQLITE_DONE;
}

// Moves the presents with these ids from the box to the player in one transaction, and returns
// those it took, in the box's order. An id that is not in this player's box is passed over without
// an error, so the returned list and not ids tells what was received. No value means that nothing
// was changed.
std::optional<std::vector<StoredPresent>> PlayerStore::ReceivePresents(int64_t playerId,
                                                                       const std::vector<int64_t>& ids) {
    if (!db_) return std::nullopt;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return std::nullopt;
    // Presents begins no transaction of its own and can therefore run inside this one. Reading the
    // box here, under the write lock, keeps another connection from taking the same presents
    // meanwhile.
    std::vector<StoredPresent> held = Presents(playerId, {});
    std::vector<StoredPresent> received;
    bool ok = true;
    for (const StoredPresent& present : held) {
        if (std::find(ids.begin(), ids.end(), present.id) == ids.end()) continue;
        // Chooses the players column to credit: a "common_gold" present of 50 adds 50 to gold. A
        // content type without a column gives null, and the credit is skipped.
        const char* column = present.contentType == "coin"           ? "coin"
                             : present.contentType == "common_gold"  ? "gold"
                             : present.contentType == "friend_point" ? "friend_point"
                             : present.contentType == "ap"           ? "ap"
                                                                     : nullptr;
        if (column != nullptr) {
            // A column name cannot be a bound parameter, so it is put into the text. It comes from
            // the literals above and not from the stored content type.
            const std::string sql =
                std::string("UPDATE players SET ") + column + " = " + column + " + ?1 WHERE player_id = ?2";
            Statement credit(db_, sql.c_str());
            ok = ok && credit.Bind(1, present.amount).Bind(2, playerId).Step() == SQLITE_DONE;
        }
        // A character joins the collection as a drawn one does.
        if (present.contentType == "character") {
            Statement add(db_, "INSERT INTO drawn_characters (player_id, m_character_id) VALUES (?1, ?2)");
            ok = ok && add.Bind(1, playerId).Bind(2, present.contentId).Step() == SQLITE_DONE;
        }
        // The present leaves the box in the transaction that credits it, so it cannot be credited
        // twice. After a failure ok stays false and the remaining writes are skipped.
        Statement take(db_, "DELETE FROM presents WHERE present_id = ?1 AND player_id = ?2");
        ok = ok && take.Bind(1, present.id).Bind(2, playerId).Step() == SQLITE_DONE;
        received.push_back(present);
    }
    // Also reached when the COMMIT itself fails, as on a busy file; the transaction is still open
    // then and has to be rolled back before the next BEGIN.
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return std::nullopt;
    }
    return received;
}

// Counts a login-bonus day once per value of day. The pair is the day number and whether this call
// counted it: with 3 days stored, the first call on a new day gives (4, true) and a second one on
// that day (4, false). A player without a row starts at 0, so the first day is 1.
std::optional<std::pair<int32_t, bool>> PlayerStore::CountLoginBonusDay(int64_t playerId, const std::string& day) {
    if (!db_) return std::nullopt;
    Statement read(db_, "SELECT normal_day, last_day FROM login_bonus WHERE player_id = ?1");
    read.Bind(1, playerId);
    int32_t days = 0;
    if (read.Step() == SQLITE_ROW) {
        days = static_cast<int32_t>(read.Int(0));
        // Days are compared for equality alone, so any other text counts as a new day, and a gap
        // of several days moves the count by one.
        if (read.Text(1) == day) return std::make_pair(days, false);
    }
    // Inserts the player's first day or overwrites the row, as player_id is the key.
    Statement write(db_,
                    "INSERT INTO login_bonus (player_id, normal_day, last_day) VALUES (?1, ?2, ?3)"
                    " ON CONFLICT(player_id) DO UPDATE SET normal_day = ?2, last_day = ?3");
    if (write.Bind(1, playerId).Bind(2, days + 1).Bind(3, day).Step() != SQLITE_DONE) return std::nullopt;
    return std::make_pair(days + 1, true);
}

// Adds one ledger line and begins no transaction, so a caller can write it beside the change of
// the purse it records. entry.id is ignored; the table gives the id.
bool PlayerStore::WriteWalletEntry(int64_t playerId, const WalletEntry& entry) {
    Statement add(db_,
                  "INSERT INTO wallet_entries (player_id, kind, reason, gold, coin, request_time, created, yen)"
                  " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    add.Bind(1, playerId).Bind(2, entry.kind).Bind(3, entry.reason).Bind(4, entry.gold).Bind(5, entry.coin);
    add.Bind(6, entry.requestTime).Bind(7, entry.created).Bind(8, entry.yen);
    return add.Step() == SQLITE_DONE;
}

// A single drawn character is handed on as an array of one; a null pointer means that nothing is
// drawn. The two deltas raise the player's limits of characters and teams.
bool PlayerStore::Spend(int64_t playerId, int32_t gold, int32_t coin, const std::string& reason, int64_t now,
                        DrawnCharacter* drawn, int32_t maxCharacterDelta, int32_t maxTeamDelta) {
    return SpendAll(playerId, gold, coin, reason, now, drawn, drawn != nullptr ? 1 : 0, maxCharacterDelta,
                    maxTeamDelta);
}

// Several draws for one payment in gold. The ids of the new characters are written into drawn,
// which has to hold their masterId before the call.
bool PlayerStore::SpendOnDraws(int64_t playerId, int32_t gold, const std::string& reason, int64_t now,
                               std::vector<DrawnCharacter>& drawn) {
    return SpendAll(playerId, gold, 0, reason, now, drawn.data(), drawn.size(), 0, 0);
}

// Takes the price and gives what was bought in one transaction: the purse, a ledger line for each
// currency used, raised limits and drawn characters. Negative amounts are refused at once, since
// subtracting one would add to the purse. On false nothing is stored, and ids already put into
// drawn are void.
bool PlayerStore::SpendAll(int64_t playerId, int32_t gold, int32_t coin, const std::string& reason, int64_t now,
                           DrawnCharacter* drawn, size_t drawnCount, int32_t maxCharacterDelta, int32_t maxTeamDelta) {
    if (!db_ || gold < 0 || coin < 0 || maxCharacterDelta < 0 || maxTeamDelta < 0) return false;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    // The check of the purse and the payment are one statement. A player with 200 gold asked for
    // 300 matches no row, so nothing is subtracted.
    Statement spend(db_,
                    "UPDATE players SET gold = gold - ?2, coin = coin - ?3"
                    " WHERE player_id = ?1 AND gold >= ?2 AND coin >= ?3");
    // No changed row means an unknown player or too little gold or coin. A price of 0 still
    // matches the row and counts as changed, so a free purchase goes through.
    bool ok = spend.Bind(1, playerId).Bind(2, gold).Bind(3, coin).Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
    WalletEntry entry;
    entry.reason = reason;
    entry.requestTime = now;
    entry.created = DateTimeText(now);
    // Gold and coin get a line of their own, because WalletEntries lists one kind at a time. A
    // price of 0 leaves no line.
    if (ok && gold > 0) {
        entry.kind = "use_gold";
        entry.gold = gold;
        ok = WriteWalletEntry(playerId, entry);
    }
    if (ok && coin > 0) {
        entry.kind = "use_coin";
        // The same entry object may have served for the gold line just before, so its gold is
        // cleared; otherwise the coin line would carry that amount too.
        entry.gold = 0;
        entry.coin = coin;
        ok = WriteWalletEntry(playerId, entry);
    }
    if (ok && maxCharacterDelta > 0) {
        Statement grow(db_, "UPDATE players SET max_character = max_character + ?2 WHERE player_id = ?1");
        ok = grow.Bind(1, playerId).Bind(2, maxCharacterDelta).Step() == SQLITE_DONE;
    }
    if (ok && maxTeamDelta > 0) {
        Statement grow(db_, "UPDATE players SET max_team = max_team + ?2 WHERE player_id = ?1");
        ok = grow.Bind(1, playerId).Bind(2, maxTeamDelta).Step() == SQLITE_DONE;
    }
    for (size_t i = 0; ok && i < drawnCount; ++i) {
        Statement add(db_, "INSERT INTO drawn_characters (player_id, m_character_id) VALUES (?1, ?2)");
        ok = add.Bind(1, playerId).Bind(2, drawn[i].masterId).Step() == SQLITE_DONE;
        // The id is that of the latest insert on this connection, so it is read before the next
        // one. The loop stops once an insert fails.
        drawn[i].id = sqlite3_last_insert_rowid(db_);
    }
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return false;
    }
    return true;
}

// One statement both checks and subtracts, so AP cannot fall below 0 and no transaction is needed.
// False for an unknown player or too few points.
bool PlayerStore::SpendAp(int64_t playerId, int32_t ap) {
    if (!db_ || ap < 0) return false;
    Statement spend(db_, "UPDATE players SET ap = ap - ?2 WHERE player_id = ?1 AND ap >= ?2");
    return spend.Bind(1, playerId).Bind(2, ap).Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

// Exchanges gold for coins, AP or both, with one ledger line for the gold. What is gained gets no
// line, and a price of 0 writes none at all.
bool PlayerStore::Buy(int64_t playerId, int32_t gold, int32_t coinGain, int32_t apGain, const std::string& reason,
                      int64_t now) {
    if (!db_ || gold < 0 || coinGain < 0 || apGain < 0) return false;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    // The condition looks at the gold before the subtraction, and payment and gain are one UPDATE.
    // A purse of exactly the price passes and ends at 0.
    Statement buy(db_,
                  "UPDATE players SET gold = gold - ?2, coin = coin + ?3, ap = ap + ?4"
                  " WHERE player_id = ?1 AND gold >= ?2");
    bool ok = buy.Bind(1, playerId).Bind(2, gold).Bind(3, coinGain).Bind(4, apGain).Step() == SQLITE_DONE &&
              sqlite3_changes(db_) == 1;
    if (ok && gold > 0) {
        WalletEntry entry;
        entry.kind = "use_gold";
        entry.reason = reason;
        entry.gold = gold;
        entry.requestTime = now;
        entry.created = DateTimeText(now);
        ok = WriteWalletEntry(playerId, entry);
    }
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return false;
    }
    return true;
}

// As Buy, with friend points as the price. The single UPDATE succeeds or fails as a whole and
// there is no ledger line, so it needs no transaction.
bool PlayerStore::BuyWithFriendPoints(int64_t playerId, int32_t friendPoints, int32_t coinGain, int32_t apGain) {
    if (!db_ || friendPoints < 0 || coinGain < 0 || apGain < 0) return false;
    Statement buy(db_,
                  "UPDATE players SET friend_point = friend_point - ?2, coin = coin + ?3, ap = ap + ?4"
                  " WHERE player_id = ?1 AND friend_point >= ?2");
    return buy.Bind(1, playerId).Bind(2, friendPoints).Bind(3, coinGain).Bind(4, apGain).Step() == SQLITE_DONE &&
           sqlite3_changes(db_) == 1;
}

// Remembers which product a pre-purchase text stands for. The text is the primary key, so a
// repeated one is refused with false instead of replacing the earlier product.
bool PlayerStore::AddStorePayload(const std::string& payload, int64_t playerId, const std::string& productId) {
    if (!db_) return false;
    Statement add(db_, "INSERT INTO store_payloads (payload, player_id, product_id) VALUES (?1, ?2, ?3)");
    return add.Bind(1, payload).Bind(2, playerId).Bind(3, productId).Step() == SQLITE_DONE;
}

// Finds the product for the player the payload was made for; another player's payload gives no
// value, the same as an unknown one.
std::optional<std::string> PlayerStore::StorePayloadProduct(const std::string& payload, int64_t playerId) {
    if (!db_) return std::nullopt;
    Statement find(db_, "SELECT product_id FROM store_payloads WHERE payload = ?1 AND player_id = ?2");
    if (find.Bind(1, payload).Bind(2, playerId).Step() != SQLITE_ROW) return std::nullopt;
    return find.Text(0);
}

// All characters added to the player outside the stored collection: drawn ones, presents, mission
// rewards and quest drops share this table. Rows stay even when such a character is used up or
// sold, so CollectionOf leaves out those in the collection's consumedIds.
std::vector<DrawnCharacter> PlayerStore::DrawnCharacters(int64_t playerId) {
    std::vector<DrawnCharacter> drawn;
    if (!db_) return drawn;
    Statement list(db_,
                   "SELECT character_id, m_character_id FROM drawn_characters WHERE player_id = ?1"
                   " ORDER BY character_id");
    list.Bind(1, playerId);
    while (list.Step() == SQLITE_ROW) drawn.push_back({list.Int(0), static_cast<int32_t>(list.Int(1))});
    return drawn;
}

// Credits a store transaction once. True means credited now, false credited before, and no value
// that it failed and may be tried again. The claim of the id, the gold and the ledger line share
// one transaction, so a failed credit gives the id free again.
std::optional<bool> PlayerStore::CreditTransaction(int64_t playerId, const std::string& transactionId, int32_t gold,
                                                   const std::string& reason, const std::string& yen, int64_t now) {
    if (!db_ || gold < 0) return std::nullopt;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return std::nullopt;
    Statement claim(db_, "INSERT OR IGNORE INTO store_transactions (transaction_id, player_id) VALUES (?1, ?2)");
    if (claim.Bind(1, transactionId).Bind(2, playerId).Step() != SQLITE_DONE) {
        Execute("ROLLBACK;", error);
        return std::nullopt;
    }
    // The insert was ignored because the transaction id has a row, whichever player that belongs
    // to; TransactionOwner tells whose it is.
    if (sqlite3_changes(db_) == 0) {  // credited before
        Execute("ROLLBACK;", error);
        return false;
    }
    Statement credit(db_, "UPDATE players SET gold = gold + ?2 WHERE player_id = ?1");
    // An unknown player changes no row and makes the whole credit fail, so the id does not stay
    // claimed without gold.
    bool ok = credit.Bind(1, playerId).Bind(2, gold).Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
    WalletEntry entry;
    entry.kind = "charge";
    entry.reason = reason;
    entry.gold = gold;
    entry.requestTime = now;
    entry.created = DateTimeText(now);
    entry.yen = yen;
    ok = ok && WriteWalletEntry(playerId, entry);
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return std::nullopt;
    }
    return true;
}

// The player a transaction was credited to, or no value when the id has no row yet.
std::optional<int64_t> PlayerStore::TransactionOwner(const std::string& transactionId) {
    if (!db_) return std::nullopt;
    Statement find(db_, "SELECT player_id FROM store_transactions WHERE transaction_id = ?1");
    if (find.Bind(1, transactionId).Step() != SQLITE_ROW) return std::nullopt;
    return find.Int(0);
}

// One kind of line, newest first. The kinds written in this file are "use_gold", "use_coin" and
// "charge"; amounts are kept positive, so the kind and not the sign tells spending from buying.
std::vector<WalletEntry> PlayerStore::WalletEntries(int64_t playerId, const std::string& kind) {
    std::vector<WalletEntry> entries;
    if (!db_) return entries;
    Statement list(db_,
                   "SELECT entry_id, kind, reason, gold, coin, request_time, created, yen FROM wallet_entries"
                   " WHERE player_id = ?1 AND kind = ?2 ORDER BY entry_id DESC");
    list.Bind(1, playerId).Bind(2, kind);
    while (list.Step() == SQLITE_ROW) {
        WalletEntry e;
        e.id = list.Int(0);
        e.kind = list.Text(1);
        e.reason = list.Text(2);
        e.gold = static_cast<int32_t>(list.Int(3));
        e.coin = static_cast<int32_t>(list.Int(4));
        e.requestTime = list.Int(5);
        e.created = list.Text(6);
        e.yen = list.Text(7);
        entries.push_back(std::move(e));
    }
    return entries;
}

// True for the first entry of this campaign by the player, false for a repeat, and no value for a
// failed write, so the caller can tell a used code from an error.
std::optional<bool> PlayerStore::RegisterSerialCode(int64_t playerId, int64_t campaignId) {
    if (!db_) return std::nullopt;
    Statement enter(db_, "INSERT OR IGNORE INTO serial_codes (player_id, campaign_id) VALUES (?1, ?2)");
    if (enter.Bind(1, playerId).Bind(2, campaignId).Step() != SQLITE_DONE) return std::nullopt;
    return sqlite3_changes(db_) == 1;
}

// When the experience boost ends, or 0 when none was ever set. The row is not removed at its end,
// so the caller has to compare the time with the present one.
int64_t PlayerStore::ExpUpEnd(int64_t playerId) {
    if (!db_) return 0;
    Statement read(db_, "SELECT ends_at FROM exp_up WHERE player_id = ?1");
    return read.Bind(1, playerId).Step() == SQLITE_ROW ? read.Int(0) : 0;
}

// Overwrites an earlier end, also with an earlier time. To lengthen a running boost the caller
// reads ExpUpEnd and adds to it.
bool PlayerStore::SetExpUpEnd(int64_t playerId, int64_t end) {
    if (!db_) return false;
    Statement write(db_,
                    "INSERT INTO exp_up (player_id, ends_at) VALUES (?1, ?2)"
                    " ON CONFLICT(player_id) DO UPDATE SET ends_at = ?2");
    return write.Bind(1, playerId).Bind(2, end).Step() == SQLITE_DONE;
}

// True just the first time a mission is reported for this player, kind and period. A new period
// text makes a new key, so the same mission can be reported again then. A failed write gives false
// too.
bool PlayerStore::MarkMissionReported(int64_t playerId, const std::string& kind, int32_t missionId,
                                      const std::string& period) {
    if (!db_) return false;
    Statement insert(db_,
                     "INSERT OR IGNORE INTO reported_missions (player_id, kind, mission_id, period)"
                     " VALUES (?1, ?2, ?3, ?4)");
    if (insert.Bind(1, playerId).Bind(2, kind).Bind(3, int64_t(missionId)).Bind(4, period).Step() != SQLITE_DONE)
        return false;
    return sqlite3_changes(db_) == 1;
}

std::vector<MissionReward> PlayerStore::MissionRewards(int64_t playerId) {
    std::vector<MissionReward> rewards;
    if (!db_) return rewards;
    // A reported mission's rowid serves as the id of its reward. The LEFT JOIN keeps missions that
    // have no row in received_missions, and the IS NOT NULL column is 1 for those already
    // received.
    Statement list(db_,
                   "SELECT m.rowid, m.kind, m.mission_id, m.period, r.reward_id IS NOT NULL FROM reported_missions m"
                   " LEFT JOIN received_missions r ON r.player_id = m.player_id AND r.reward_id = m.rowid"
                   " WHERE m.player_id = ?1 ORDER BY m.rowid");
    list.Bind(1, playerId);
    while (list.Step() == SQLITE_ROW)
        rewards.push_back(
            {list.Int(0), list.Text(1), static_cast<int32_t>(list.Int(2)), list.Text(3), list.Int(4) != 0});
    return rewards;
}

// Marks the rewards received and adds the characters they give, both or neither. rewardIds are the
// ids MissionRewards returned.
bool PlayerStore::ReceiveMissionRewards(int64_t playerId, const std::vector<int64_t>& rewardIds,
                                        std::vector<DrawnCharacter>& granted) {
    if (!db_) return false;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    bool ok = true;
    for (size_t i = 0; ok && i < rewardIds.size(); ++i) {
        // A plain INSERT, so a reward received before, or listed twice in rewardIds, breaks the
        // primary key. That fails the whole call and takes back the rewards marked earlier in the
        // loop.
        Statement take(db_, "INSERT INTO received_missions (player_id, reward_id) VALUES (?1, ?2)");
        ok = take.Bind(1, playerId).Bind(2, rewardIds[i]).Step() == SQLITE_DONE;
    }
    for (DrawnCharacter& character : granted) {
        if (!ok) break;
        Statement add(db_, "INSERT INTO drawn_characters (player_id, m_character_id) VALUES (?1, ?2)");
        ok = add.Bind(1, playerId).Bind(2, character.masterId).Step() == SQLITE_DONE;
        // Gives the caller the id under which CollectionOf will list the character. It holds only
        // if the call returns true.
        character.id = sqlite3_last_insert_rowid(db_);
    }
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return false;
    }
    return true;
}

std::optional<Player> PlayerStore::LoadPlayer(int64_t playerId) {
    if (!db_) return std::nullopt;
    // The present count is not a column of players but counted from the box with each load. Both
    // conditions use ?1, so one Bind serves the two. A box that Presents has not filled yet counts
    // as 0.
    Statement load(db_,
                   "SELECT player_id, name, comment, level, exp, ap, coin, gold, friend_point, max_character,"
                   " max_team, friend_max, total_login_count, user_type, tutorial_status, last_login_date,"
                   " last_login_count_updated, (SELECT COUNT(*) FROM presents WHERE presents.player_id = ?1)"
                   " FROM players WHERE player_id = ?1");
    load.Bind(1, playerId);
    if (load.Step() != SQLITE_ROW) return std::nullopt;
    Player p;
    p.id = load.Int(0);
    p.name = load.Text(1);
    p.comment = load.Text(2);
    // Serves the columns that fit 32 bits. The numbers below follow the order of the SELECT, so a
    // column added in its middle moves all that come after it.
    auto i32 = [&](int column) { return static_cast<int32_t>(load.Int(column)); };
    p.level = i32(3);
    p.exp = i32(4);
    p.ap = i32(5);
    p.coin = i32(6);
    p.gold = i32(7);
    p.friendPoint = i32(8);
    p.maxCharacter = i32(9);
    p.maxTeam = i32(10);
    p.friendMax = i32(11);
    p.totalLoginCount = i32(12);
    p.userType = i32(13);
    p.tutorialStatus = i32(14);
    p.lastLoginDate = load.Text(15);
    p.lastLoginCountUpdated = load.Text(16);
    p.presentCount = i32(17);
    return p;
}

// The name a player past the tutorial chose at its sign-up.
constexpr const char* kPastTutorialName = "Hina";

// Builds the record in memory and stores nothing; CreateAccount does that. A new account keeps the
// given name and starts at level 1 with 20 AP. The other kinds ignore the name and start at level
// 12 with 1500 coins, and a large one has 600 gold in place of 200 and room for 400 characters and
// 60 friends.
Player MakeStartingPlayer(int64_t playerId, const std::string& name, AccountKind kind) {
    Player p;
    p.id = playerId;
    p.name = name;
    p.maxCharacter = 100;
    p.maxTeam = 5;
    p.friendMax = 20;
    // These two limits apply to the large account alone; the block for finished accounts below
    // leaves them as set here.
    if (kind == AccountKind::Large) {
        // Room for the large account's characters and friends (LargeAccount.h).
        p.maxCharacter = 400;
        p.friendMax = 60;
    }
    if (kind != AccountKind::New) {
        // Finished the tutorial (user type Normal, step TutorialEnd), with some play behind it, and named in its
        // sign-up: the registration's own name is only the client's stand-in until then.
        p.name = kPastTutorialName;
        p.level = 12;
        p.exp = 4800;
        p.ap = 30;
        p.coin = 1500;
        p.gold = 200;
        p.friendPoint = 320;  // enough for the friend-point coin product once
        p.userType = 1;
        p.tutorialStatus = 70;
        // Enough for a ten-draw, whose result is one of the large account's list screens.
        if (kind == AccountKind::Large) p.gold = 600;
    } else {
        // At the start of the tutorial (user type Tutorial, step Initialize).
        p.level = 1;
        p.ap = 20;
        p.userType = 0;
        p.tutorialStatus = 1;
    }
    return p;
}

// The fields are kind, quest id, level, clear time in milliseconds and missions. The missions text
// has one character per mission, '1' for done: quest 2 was cleared in 83.2 seconds with its first
// two missions done.
std::vector<QuestProgress> ReadyQuestProgresses() {
    // The theater-only story 4 has no battle to time.
    return {{"main", 1, 0, 65400, "111"},
            {"main", 2, 0, 83200, "110"},
            {"main", 3, 0, 125700, "101"},
            {"main", 4, 0, 0, "000"},
            {"main", 5, 0, 97300, "011"}};
}

std::vector<QuestProgress> VeteranQuestProgresses() {
    std::vector<QuestProgress> progresses = ReadyQuestProgresses();
    // Adds quests 6 to 12 with times that grow by a second each, from 96000 ms for quest 6 to
    // 102000 ms for quest 12, and the first mission done.
    for (int32_t quest = 6; quest <= 12; ++quest) progresses.push_back({"main", quest, 0, 90000 + quest * 1000, "100"});
    return progresses;
}

// Changes the name or the comment, as which says. Names are not unique in the table, so a taken
// one is accepted; CountPlayersNamed tells how many bear it.
bool PlayerStore::UpdateProfileText(int64_t playerId, ProfileText which, const std::string& value) {
    if (!db_) return false;
    // The column comes from the enumeration, never from the request.
    Statement update(db_, which == ProfileText::Name ? "UPDATE players SET name = ?2 WHERE player_id = ?1"
                                                     : "UPDATE players SET comment = ?2 WHERE player_id = ?1");
    update.Bind(1, playerId).Bind(2, value);
    // Writing the text the player already has counts as a changed row, so false means an unknown
    // player or a failed write.
    return update.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

int64_t PlayerStore::CountPlayersNamed(const std::string& name) {
    if (!db_) return 0;
    Statement count(db_, "SELECT COUNT(*) FROM players WHERE name = ?1");
    count.Bind(1, name);
    return count.Step() == SQLITE_ROW ? count.Int(0) : 0;
}

// Sets both values together, as they describe one state: user type 0 goes with a running tutorial
// and 1 with a finished one. The type also decides in StartingCollection whether the player begins
// with the starter alone or the full sample.
bool PlayerStore::SetTutorial(int64_t playerId, int32_t userType, int32_t tutorialStatus) {
    if (!db_) return false;
    Statement update(db_, "UPDATE players SET user_type = ?2, tutorial_status = ?3 WHERE player_id = ?1");
    update.Bind(1, playerId).Bind(2, userType).Bind(3, tutorialStatus);
    return update.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
}

// Without a stored row the defaults of PlayerSettings are returned, so a player who has changed
// nothing needs no row.
PlayerSettings PlayerStore::LoadSettings(int64_t playerId) {
    PlayerSettings settings;
    if (!db_) return settings;
    Statement read(db_,
                   "SELECT notice_display, message_speed, use_of_hand, hide_story_cleared, screen_zoom, ex_cut_in_skip"
                   " FROM player_settings WHERE player_id = ?1");
    read.Bind(1, playerId);
    if (read.Step() != SQLITE_ROW) return settings;
    settings.noticeDisplay = static_cast<int32_t>(read.Int(0));
    settings.messageSpeed = static_cast<int32_t>(read.Int(1));
    settings.useOfHand = static_cast<int32_t>(read.Int(2));
    settings.hideStoryCleared = static_cast<int32_t>(read.Int(3));
    settings.screenZoom = static_cast<int32_t>(read.Int(4));
    settings.exCutInSkip = static_cast<int32_t>(read.Int(5));
    return settings;
}

// Writes all six settings at once. A caller that changes a single one has to start from
// LoadSettings, or the others go back to whatever the struct holds.
bool PlayerStore::SaveSettings(int64_t playerId, const PlayerSettings& settings) {
    if (!db_) return false;
    Statement write(db_,
                    "INSERT INTO player_settings (player_id, notice_display, message_speed, use_of_hand,"
                    " hide_story_cleared, screen_zoom, ex_cut_in_skip) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
                    " ON CONFLICT(player_id) DO UPDATE SET notice_display = ?2, message_speed = ?3, use_of_hand = ?4,"
                    " hide_story_cleared = ?5, screen_zoom = ?6, ex_cut_in_skip = ?7");
    write.Bind(1, playerId)
        .Bind(2, settings.noticeDisplay)
        .Bind(3, settings.messageSpeed)
        .Bind(4, settings.useOfHand)
        .Bind(5, settings.hideStoryCleared)
        .Bind(6, settings.screenZoom)
        .Bind(7, settings.exCutInSkip);
    return write.Step() == SQLITE_DONE;
}

bool PlayerStore::IsWarningAccepted(int64_t playerId, int64_t messageId) {
    if (!db_) return false;
    Statement read(db_, "SELECT 1 FROM accepted_warnings WHERE player_id = ?1 AND message_id = ?2");
    read.Bind(1, playerId).Bind(2, messageId);
    return read.Step() == SQLITE_ROW;
}

// Accepting the same warning again is ignored and still true, so a repeated request does no harm.
bool PlayerStore::AcceptWarning(int64_t playerId, int64_t messageId) {
    if (!db_) return false;
    Statement write(db_, "INSERT OR IGNORE INTO accepted_warnings (player_id, message_id) VALUES (?1, ?2)");
    write.Bind(1, playerId).Bind(2, messageId);
    return write.Step() == SQLITE_DONE;
}

// The player's side of the relations, in the order they were made. The first call adds the
// relations in first, marked by a row in friend_boxes, so friends removed later do not come back
// on the next call.
std::vector<FriendRelation> PlayerStore::FriendRelations(int64_t playerId, const std::vector<FriendRelation>& first) {
    std::vector<FriendRelation> relations;
    if (!db_) return relations;
    Statement seeded(db_, "INSERT OR IGNORE INTO friend_boxes (player_id) VALUES (?1)");
    seeded.Bind(1, playerId);
    if (seeded.Step() == SQLITE_DONE && sqlite3_changes(db_) == 1) {
        // The ids in first are not used; AddFriendRelation lets the table give each relation its
        // own.
        for (const FriendRelation& r : first) AddFriendRelation(playerId, r.otherId, r.state);
    }
    Statement read(db_,
                   "SELECT relation_id, other_id, state FROM friend_relations WHERE player_id = ?1"
                   " ORDER BY relation_id");
    read.Bind(1, playerId);
    while (read.Step() == SQLITE_ROW) relations.push_back({read.Int(0), read.Int(1), read.Text(2)});
    return relations;
}

// Writes one side. A relation between two players of this server takes a second call with the ids
// exchanged, since the lists are read by player_id. Returns the new relation's id, or 0 on
// failure.
int64_t PlayerStore::AddFriendRelation(int64_t playerId, int64_t otherId, const std::string& state) {
    if (!db_) return 0;
    Statement write(db_, "INSERT INTO friend_relations (player_id, other_id, state) VALUES (?1, ?2, ?3)");
    write.Bind(1, playerId).Bind(2, otherId).Bind(3, state);
    return write.Step() == SQLITE_DONE ? sqlite3_last_insert_rowid(db_) : 0;
}

// Moves a relation on when it belongs to this player and is in the state from; anything else gives
// no value and changes nothing. The returned record carries the other player's id, which the
// caller needs to change that side through ChangeFriendRelationWith.
std::optional<FriendRelation> PlayerStore::ChangeFriendRelation(int64_t playerId, int64_t relationId,
                                                                const std::string& from, const std::string& to) {
    if (!db_) return std::nullopt;
    Statement read(db_,
                   "SELECT other_id FROM friend_relations WHERE relation_id = ?1 AND player_id = ?2 AND state = ?3");
    read.Bind(1, relationId).Bind(2, playerId).Bind(3, from);
    if (read.Step() != SQLITE_ROW) return std::nullopt;
    const int64_t otherId = read.Int(0);
    Statement write(db_, "UPDATE friend_relations SET state = ?2 WHERE relation_id = ?1");
    write.Bind(1, relationId).Bind(2, to);
    if (write.Step() != SQLITE_DONE) return std::nullopt;
    return FriendRelation{relationId, otherId, to};
}

// The counterpart for the other side, whose relation id the caller does not know: it is found by
// the two players and the state. No matching row is not an error, as the other side may be no
// account here.
void PlayerStore::ChangeFriendRelationWith(int64_t playerId, int64_t otherId, const std::string& from,
                                           const std::string& to) {
    if (!db_) return;
    Statement write(db_,
                    "UPDATE friend_relations SET state = ?4 WHERE player_id = ?1 AND other_id = ?2 AND state = ?3");
    write.Bind(1, playerId).Bind(2, otherId).Bind(3, from).Bind(4, to);
    write.Step();
}

// Deletes the relation if it is this player's and in the expected state, and returns what it was,
// so that the caller can clear the other side with RemoveFriendRelationWith.
std::optional<FriendRelation> PlayerStore::RemoveFriendRelation(int64_t playerId, int64_t relationId,
                                                                const std::string& state) {
    if (!db_) return std::nullopt;
    Statement read(db_,
                   "SELECT other_id FROM friend_relations WHERE relation_id = ?1 AND player_id = ?2 AND state = ?3");
    read.Bind(1, relationId).Bind(2, playerId).Bind(3, state);
    if (read.Step() != SQLITE_ROW) return std::nullopt;
    const int64_t otherId = read.Int(0);
    Statement remove(db_, "DELETE FROM friend_relations WHERE relation_id = ?1");
    remove.Bind(1, relationId);
    if (remove.Step() != SQLITE_DONE) return std::nullopt;
    return FriendRelation{relationId, otherId, state};
}

// Deletes whatever relations the player has with the other one, in any state. As for the change
// above, finding none is fine.
void PlayerStore::RemoveFriendRelationWith(int64_t playerId, int64_t otherId) {
    if (!db_) return;
    Statement remove(db_, "DELETE FROM friend_relations WHERE player_id = ?1 AND other_id = ?2");
    remove.Bind(1, playerId).Bind(2, otherId);
    remove.Step();
}

// Exact matches, lowest id first. The limit goes to SQL's LIMIT, where a negative number means no
// limit.
std::vector<int64_t> PlayerStore::PlayersNamed(const std::string& name, int64_t limit) {
    std::vector<int64_t> ids;
    if (!db_) return ids;
    Statement read(db_, "SELECT player_id FROM players WHERE name = ?1 ORDER BY player_id LIMIT ?2");
    read.Bind(1, name).Bind(2, limit);
    while (read.Step() == SQLITE_ROW) ids.push_back(read.Int(0));
    return ids;
}

// The collection as last written, or no value if the player has no row in collections. That row
// and not the number of characters is the mark, so a collection stored empty is still a stored
// one. Soul-piece nodes and fed experience live in their own tables and are added by CollectionOf.
std::optional<StoredCollection> PlayerStore::LoadCollection(int64_t playerId) {
    if (!db_) return std::nullopt;
    Statement seeded(db_, "SELECT consumed_ids FROM collections WHERE player_id = ?1");
    if (seeded.Bind(1, playerId).Step() != SQLITE_ROW) return std::nullopt;
    StoredCollection collection;
    collection.consumedIds = SplitIds(seeded.Text(0));
    Statement characters(db_,
                         "SELECT id, m_character_id, level, limit_break_level, linked_ids FROM owned_characters "
                         "WHERE player_id = ?1 ORDER BY id");
    characters.Bind(1, playerId);
    while (characters.Step() == SQLITE_ROW) {
        StoredCharacter c;
        c.id = static_cast<int32_t>(characters.Int(0));
        c.masterId = static_cast<int32_t>(characters.Int(1));
        c.level = static_cast<int32_t>(characters.Int(2));
        c.limitBreakLevel = static_cast<int32_t>(characters.Int(3));
        c.linkedIds = SplitIds(characters.Text(4));
        collection.characters.push_back(std::move(c));
    }
    Statement teams(db_, "SELECT id, is_main, members FROM owned_teams WHERE player_id = ?1 ORDER BY id");
    teams.Bind(1, playerId);
    while (teams.Step() == SQLITE_ROW) {
        StoredTeam t;
        t.id = static_cast<int32_t>(teams.Int(0));
        t.main = teams.Int(1) != 0;
        // The members come back in the order they were joined, which is their slot order in the
        // team.
        t.members = SplitIds(teams.Text(2));
        collection.teams.push_back(std::move(t));
    }
    return collection;
}

// Replaces the whole stored collection, so it has to be given complete; a character left out is
// gone from owned_characters.
bool PlayerStore::SaveCollection(int64_t playerId, const StoredCollection& collection) {
    if (!db_) return false;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    if (!WriteCollection(playerId, collection) || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return false;
    }
    return true;
}

// Puts the player back to having no stored collection, and CollectionOf then starts from
// StartingCollection again. The consumed ids go too, so drawn characters that had been used up are
// listed again.
bool PlayerStore::ForgetCollection(int64_t playerId) {
    if (!db_) return false;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    bool ok = true;
    for (const char* sql :
         {"DELETE FROM collections WHERE player_id = ?1", "DELETE FROM owned_characters WHERE player_id = ?1",
          "DELETE FROM owned_teams WHERE player_id = ?1"})
        ok = ok && Statement(db_, sql).Bind(1, playerId).Step() == SQLITE_DONE;
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return false;
    }
    return true;
}

// The player's stacks, or no value when there are no rows, which HeldItemsOf answers with the
// sample's stacks. An empty list therefore cannot be stored; a player who has used up everything
// needs at least one stack with amount 0.
std::optional<std::vector<std::pair<int32_t, int32_t>>> PlayerStore::LoadHeldItems(int64_t playerId) {
    if (!db_) return std::nullopt;
    // The rowid follows the order of insertion, so the stacks come back in the order
    // ReplaceItemsAndCoin or DrawWithItems wrote them.
    Statement read(db_, "SELECT m_item_id, amount FROM held_items WHERE player_id = ?1 ORDER BY rowid");
    read.Bind(1, playerId);
    std::vector<std::pair<int32_t, int32_t>> items;
    while (read.Step() == SQLITE_ROW)
        items.emplace_back(static_cast<int32_t>(read.Int(0)), static_cast<int32_t>(read.Int(1)));
    if (items.empty()) return std::nullopt;
    return items;
}

// remaining is the full list of stacks after the sale, not the sold pieces; working it out is the
// caller's part. Negative coins are refused, as they would turn the sale into a payment.
bool PlayerStore::SellItems(int64_t playerId, const std::vector<std::pair<int32_t, int32_t>>& remaining,
                            int32_t coins) {
    if (coins < 0) return false;
    return ReplaceItemsAndCoin(playerId, remaining, coins);
}

bool PlayerStore::SpendItems(int64_t playerId, const std::vector<std::pair<int32_t, int32_t>>& remaining,
                             int32_t coins) {
    if (coins < 0) return false;
    // The price becomes a negative change of the purse, widened to 64 bits before the sign is
    // turned.
    return ReplaceItemsAndCoin(playerId, remaining, -int64_t(coins));
}

// Exchanges the player's stacks for remaining and adds coins, which may be negative, in one
// transaction. An empty list is refused because LoadHeldItems would read it as nothing stored and
// the sample's stacks would return. An item listed twice breaks the primary key and undoes the
// whole change.
bool PlayerStore::ReplaceItemsAndCoin(int64_t playerId, const std::vector<std::pair<int32_t, int32_t>>& remaining,
                                      int64_t coins) {
    if (!db_ || remaining.empty()) return false;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    bool ok = Statement(db_, "DELETE FROM held_items WHERE player_id = ?1").Bind(1, playerId).Step() == SQLITE_DONE;
    for (const auto& [item, amount] : remaining) {
        if (!ok) break;
        Statement insert(db_, "INSERT INTO held_items (player_id, m_item_id, amount) VALUES (?1, ?2, ?3)");
        ok = insert.Bind(1, playerId).Bind(2, item).Bind(3, amount).Step() == SQLITE_DONE;
    }
    if (ok) {
        // A spending never takes the purse below 0.
        Statement change(db_, "UPDATE players SET coin = coin + ?2 WHERE player_id = ?1 AND coin + ?2 >= 0");
        // With 100 coins and a change of -150 the condition fails, no row changes, and the
        // rollback also brings back the stacks deleted above.
        ok = change.Bind(1, playerId).Bind(2, coins).Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
    }
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return false;
    }
    return true;
}

// Pays for draws with items: the stacks are replaced as in ReplaceItemsAndCoin, and the characters
// are added in the same transaction, so tickets are not lost on a failed draw. The purse is not
// touched. remaining has to be the full list and may not be empty.
bool PlayerStore::DrawWithItems(int64_t playerId, const std::vector<std::pair<int32_t, int32_t>>& remaining,
                                std::vector<DrawnCharacter>& drawn) {
    if (!db_ || remaining.empty()) return false;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    bool ok = Statement(db_, "DELETE FROM held_items WHERE player_id = ?1").Bind(1, playerId).Step() == SQLITE_DONE;
    for (const auto& [item, amount] : remaining) {
        if (!ok) break;
        Statement insert(db_, "INSERT INTO held_items (player_id, m_item_id, amount) VALUES (?1, ?2, ?3)");
        ok = insert.Bind(1, playerId).Bind(2, item).Bind(3, amount).Step() == SQLITE_DONE;
    }
    for (size_t i = 0; ok && i < drawn.size(); ++i) {
        Statement add(db_, "INSERT INTO drawn_characters (player_id, m_character_id) VALUES (?1, ?2)");
        ok = add.Bind(1, playerId).Bind(2, drawn[i].masterId).Step() == SQLITE_DONE;
        // Valid for the caller once the method has returned true; after a rollback no character
        // has this id.
        drawn[i].id = sqlite3_last_insert_rowid(db_);
    }
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return false;
    }
    return true;
}

// Writes what is left of the collection and pays the price together. A sold character that came
// from a draw has to be in remaining.consumedIds, because its row in drawn_characters stays and
// CollectionOf would list it again.
bool PlayerStore::SellCharacters(int64_t playerId, const StoredCollection& remaining, int32_t coins) {
    if (!db_ || coins < 0) return false;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    bool ok = WriteCollection(playerId, remaining);
    if (ok) {
        Statement credit(db_, "UPDATE players SET coin = coin + ?2 WHERE player_id = ?1");
        ok = credit.Bind(1, playerId).Bind(2, coins).Step() == SQLITE_DONE && sqlite3_changes(db_) == 1;
    }
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return false;
    }
    return true;
}

// Expects an open transaction, which SaveCollection and SellCharacters provide: it deletes the
// former rows before writing the new ones, and a failure in between has to be rolled back by the
// caller. Two characters or two teams with the same id break the primary key and fail it.
bool PlayerStore::WriteCollection(int64_t playerId, const StoredCollection& collection) {
    bool ok =
        Statement(db_, "INSERT OR REPLACE INTO collections (player_id, consumed_ids) VALUES (?1, ?2)")
                .Bind(1, playerId)
                .Bind(2, JoinIds(collection.consumedIds))
                .Step() == SQLITE_DONE &&
        Statement(db_, "DELETE FROM owned_characters WHERE player_id = ?1").Bind(1, playerId).Step() == SQLITE_DONE &&
        Statement(db_, "DELETE FROM owned_teams WHERE player_id = ?1").Bind(1, playerId).Step() == SQLITE_DONE;
    for (const StoredCharacter& c : collection.characters) {
        if (!ok) break;
        // Just these columns are kept. soulNodes and fedExp are not written here, as they change
        // through SetSoulPieceNode and SetCharacterExp.
        Statement insert(db_,
                         "INSERT INTO owned_characters (player_id, id, m_character_id, level, limit_break_level, "
                         "linked_ids) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        ok = insert.Bind(1, playerId)
                 .Bind(2, c.id)
                 .Bind(3, c.masterId)
                 .Bind(4, c.level)
                 .Bind(5, c.limitBreakLevel)
                 .Bind(6, JoinIds(c.linkedIds))
                 .Step() == SQLITE_DONE;
    }
    for (const StoredTeam& t : collection.teams) {
        if (!ok) break;
        Statement insert(db_, "INSERT INTO owned_teams (player_id, id, is_main, members) VALUES (?1, ?2, ?3, ?4)");
        ok = insert.Bind(1, playerId).Bind(2, t.id).Bind(3, t.main ? 1 : 0).Bind(4, JoinIds(t.members)).Step() ==
             SQLITE_DONE;
    }
    return ok;
}

// The bought nodes of one character's board as pairs of node id and level; empty when none was
// bought. CollectionOf calls this once per character.
std::vector<std::pair<int32_t, int32_t>> PlayerStore::SoulPieceNodes(int64_t playerId, int32_t characterId) {
    std::vector<std::pair<int32_t, int32_t>> nodes;
    if (!db_) return nodes;
    Statement read(db_,
                   "SELECT node_id, level FROM soul_piece_nodes WHERE player_id = ?1 AND character_id = ?2 "
                   "ORDER BY node_id");
    read.Bind(1, playerId).Bind(2, characterId);
    while (read.Step() == SQLITE_ROW)
        nodes.emplace_back(static_cast<int32_t>(read.Int(0)), static_cast<int32_t>(read.Int(1)));
    return nodes;
}

// Keeps the higher of the stored and the given level, so a repeated or late write cannot lower a
// node: with level 3 stored, writing 2 leaves 3.
bool PlayerStore::SetSoulPieceNode(int64_t playerId, int32_t characterId, int32_t nodeId, int32_t level) {
    if (!db_) return false;
    Statement write(db_,
                    "INSERT INTO soul_piece_nodes (player_id, character_id, node_id, level) VALUES (?1, ?2, ?3, ?4) "
                    "ON CONFLICT (player_id, character_id, node_id) DO UPDATE SET level = MAX(level, excluded.level)");
    return write.Bind(1, playerId).Bind(2, characterId).Bind(3, nodeId).Bind(4, level).Step() == SQLITE_DONE;
}

// The total experience last stored for the character, or 0. CharacterExp uses it just while it
// lies within the character's present level, so a row from before a level change does no harm.
int64_t PlayerStore::CharacterExpOf(int64_t playerId, int32_t characterId) {
    if (!db_) return 0;
    Statement read(db_, "SELECT exp FROM character_exp WHERE player_id = ?1 AND character_id = ?2");
    return read.Bind(1, playerId).Bind(2, characterId).Step() == SQLITE_ROW ? read.Int(0) : 0;
}

// Replaces the total instead of adding to it, so the caller passes the sum. Unlike a node's level
// it may also go down.
bool PlayerStore::SetCharacterExp(int64_t playerId, int32_t characterId, int64_t exp) {
    if (!db_) return false;
    Statement write(db_,
                    "INSERT INTO character_exp (player_id, character_id, exp) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (player_id, character_id) DO UPDATE SET exp = excluded.exp");
    return write.Bind(1, playerId).Bind(2, characterId).Bind(3, exp).Step() == SQLITE_DONE;
}

// Gathers a standing from three tables, each of which may lack the player. What is missing keeps
// the default of LeagueStanding, so a player new to the league and one with no losses stored load
// without an error.
LeagueStanding PlayerStore::LoadLeague(int64_t playerId) {
    LeagueStanding standing;
    if (!db_) return standing;
    Statement read(db_,
                   "SELECT point, successive, total_victory, battles, battle_id, battle_enemy_id, battle_team_id "
                   "FROM league_standings WHERE player_id = ?1");
    if (read.Bind(1, playerId).Step() == SQLITE_ROW) {
        standing.point = static_cast<int32_t>(read.Int(0));
        standing.successive = static_cast<int32_t>(read.Int(1));
        standing.totalVictory = static_cast<int32_t>(read.Int(2));
        standing.battles = static_cast<int32_t>(read.Int(3));
        standing.battleId = read.Int(4);
        standing.battleEnemyId = read.Int(5);
        standing.battleTeamId = static_cast<int32_t>(read.Int(6));
    }
    Statement defeats(db_, "SELECT defeats FROM league_defeats WHERE player_id = ?1");
    if (defeats.Bind(1, playerId).Step() == SQLITE_ROW) standing.defeats = static_cast<int32_t>(defeats.Int(0));
    Statement free(db_, "SELECT day, used FROM league_free_battles WHERE player_id = ?1");
    if (free.Bind(1, playerId).Step() == SQLITE_ROW) {
        standing.freeDay = free.Int(0);
        standing.freeUsed = static_cast<int32_t>(free.Int(1));
    }
    return standing;
}

// Writes the whole standing back into the three tables LoadLeague reads, so a caller changes a
// loaded one and passes all of it. The && stops at the first write that fails.
bool PlayerStore::SaveLeague(int64_t playerId, const LeagueStanding& s) {
    if (!db_) return false;
    Statement write(db_,
                    "INSERT OR REPLACE INTO league_standings (player_id, point, successive, total_victory, battles, "
                    "battle_id, battle_enemy_id, battle_team_id) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    return write.Bind(1, playerId)
                   .Bind(2, s.point)
                   .Bind(3, s.successive)
                   .Bind(4, s.totalVictory)
                   .Bind(5, s.battles)
                   .Bind(6, s.battleId)
                   .Bind(7, s.battleEnemyId)
                   .Bind(8, s.battleTeamId)
                   .Step() == SQLITE_DONE &&
           Statement(db_, "INSERT OR REPLACE INTO league_defeats (player_id, defeats) VALUES (?1, ?2)")
                   .Bind(1, playerId)
                   .Bind(2, s.defeats)
                   .Step() == SQLITE_DONE &&
           Statement(db_, "INSERT OR REPLACE INTO league_free_battles (player_id, day, used) VALUES (?1, ?2, ?3)")
                   .Bind(1, playerId)
                   .Bind(2, s.freeDay)
                   .Bind(3, s.freeUsed)
                   .Step() == SQLITE_DONE;
}

bool PlayerStore::LeagueWeeklyResultSeen(int64_t playerId) {
    if (!db_) return false;
    Statement read(db_, "SELECT 1 FROM league_weekly_seen WHERE player_id = ?1");
    return read.Bind(1, playerId).Step() == SQLITE_ROW;
}

// Sets a mark that has no week in it, so once set it holds for good. Setting it again is ignored
// and still true.
bool PlayerStore::MarkLeagueWeeklyResultSeen(int64_t playerId) {
    if (!db_) return false;
    return Statement(db_, "INSERT OR IGNORE INTO league_weekly_seen (player_id) VALUES (?1)")
               .Bind(1, playerId)
               .Step() == SQLITE_DONE;
}

}  // namespace MorvaSampleServer

namespace MorvaSampleServer {

// Logs a new battle and returns its id, which FindQuestPlay and FinishQuestPlay take. The row
// starts with finished 0 and an empty answer from the table's defaults.
std::optional<int64_t> PlayerStore::StartQuestPlay(int64_t playerId, const QuestPlay& play) {
    if (!db_) return std::nullopt;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return std::nullopt;
    Statement insert(db_,
                     "INSERT INTO quest_plays (player_id, kind, quest_id, level, stage_id, team_id)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.Bind(1, playerId).Bind(2, play.kind).Bind(3, play.questId).Bind(4, play.level).Bind(5, play.stageId);
    bool ok = insert.Bind(6, play.teamId).Step() == SQLITE_DONE;
    // Taken right after the insert, before another one can change it. If the insert failed the
    // number means nothing, but ok is false then and it is not returned.
    const int64_t playLogId = sqlite3_last_insert_rowid(db_);
    // The dropped character is settled when the battle starts and kept beside the play. No row is
    // written for 0, which FindQuestPlay gives back as 0.
    if (ok && play.dropCharacterId > 0) {
        Statement drop(db_, "INSERT INTO quest_play_drops (play_log_id, m_character_id) VALUES (?1, ?2)");
        ok = drop.Bind(1, playLogId).Bind(2, play.dropCharacterId).Step() == SQLITE_DONE;
    }
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return std::nullopt;
    }
    return playLogId;
}

// The player id is part of the condition, so another player's battle is not found. For a finished
// play, answer holds the text FinishQuestPlay stored, which can be sent again to a client that
// repeats its request.
std::optional<QuestPlay> PlayerStore::FindQuestPlay(int64_t playerId, int64_t playLogId) {
    if (!db_) return std::nullopt;
    Statement read(db_,
                   "SELECT kind, quest_id, level, stage_id, team_id, finished, answer,"
                   " (SELECT m_character_id FROM quest_play_drops WHERE quest_play_drops.play_log_id = ?1)"
                   " FROM quest_plays WHERE play_log_id = ?1 AND player_id = ?2");
    read.Bind(1, playLogId).Bind(2, playerId);
    if (read.Step() != SQLITE_ROW) return std::nullopt;
    QuestPlay play;
    play.playLogId = playLogId;
    play.kind = read.Text(0);
    play.questId = static_cast<int32_t>(read.Int(1));
    play.level = static_cast<int32_t>(read.Int(2));
    play.stageId = static_cast<int32_t>(read.Int(3));
    play.teamId = static_cast<int32_t>(read.Int(4));
    play.finished = read.Int(5) != 0;
    play.answer = read.Text(6);
    play.dropCharacterId = static_cast<int32_t>(read.Int(7));
    return play;
}

// One row for each cleared quest and level, sorted by kind, quest and level.
std::vector<QuestProgress> PlayerStore::QuestProgresses(int64_t playerId) {
    std::vector<QuestProgress> progresses;
    if (!db_) return progresses;
    Statement read(db_,
                   "SELECT kind, quest_id, level, clear_time, missions FROM quest_progress WHERE player_id = ?1"
                   " ORDER BY kind, quest_id, level");
    read.Bind(1, playerId);
    while (read.Step() == SQLITE_ROW) {
        QuestProgress progress;
        progress.kind = read.Text(0);
        progress.questId = static_cast<int32_t>(read.Int(1));
        progress.level = static_cast<int32_t>(read.Int(2));
        progress.clearTimeMs = static_cast<int32_t>(read.Int(3));
        progress.missions = read.Text(4);
        progresses.push_back(progress);
    }
    return progresses;
}

// Ends a battle once: in one transaction it adds the drop, closes the play with its answer,
// credits coins and experience and merges the progress. A play that is unknown, another player's
// or finished already gives false and changes nothing. cleared and dropped may be null, for a
// battle without a clear or a drop.
bool PlayerStore::FinishQuestPlay(int64_t playerId, int64_t playLogId, int32_t coins, int32_t exp,
                                  const QuestProgress* cleared, DrawnCharacter* dropped,
                                  const std::function<std::string()>& answer) {
    if (!db_) return false;
    std::string error;
    if (!Execute("BEGIN IMMEDIATE;", error)) return false;
    bool ok = true;
    // The drop comes before the answer is built, so that answer() can already use the id set here.
    if (dropped != nullptr) {
        Statement add(db_, "INSERT INTO drawn_characters (player_id, m_character_id) VALUES (?1, ?2)");
        ok = add.Bind(1, playerId).Bind(2, dropped->masterId).Step() == SQLITE_DONE;
        dropped->id = sqlite3_last_insert_rowid(db_);
    }
    // The condition finished = 0 is what makes a second call fail, so the same battle cannot pay
    // twice.
    Statement finish(db_,
                     "UPDATE quest_plays SET finished = 1, answer = ?1"
                     " WHERE play_log_id = ?2 AND player_id = ?3 AND finished = 0");
    // answer() is called here, inside the open transaction and before the coins, experience and
    // progress are written, so data it loads from the store does not include them yet. It may
    // read, but a method that begins its own transaction would fail, as SQLite does not nest them.
    ok = ok && finish.Bind(1, answer()).Bind(2, playLogId).Bind(3, playerId).Step() == SQLITE_DONE &&
         sqlite3_changes(db_) == 1;
    Statement credit(db_, "UPDATE players SET coin = coin + ?1, exp = exp + ?2 WHERE player_id = ?3");
    ok = ok && credit.Bind(1, coins).Bind(2, exp).Bind(3, playerId).Step() == SQLITE_DONE;
    if (ok && cleared != nullptr) {
        // Progress is merged with the earlier clear of the same quest and level: the shorter time
        // and every mission done in either one are kept, so a weaker run takes nothing away.
        std::string missions = cleared->missions;
        int32_t best = cleared->clearTimeMs;
        Statement before(db_,
                         "SELECT clear_time, missions FROM quest_progress"
                         " WHERE player_id = ?1 AND kind = ?2 AND quest_id = ?3 AND level = ?4");
        before.Bind(1, playerId).Bind(2, cleared->kind).Bind(3, cleared->questId).Bind(4, cleared->level);
        if (before.Step() == SQLITE_ROW) {
            // With 65400 ms stored, a new clear in 70000 ms keeps 65400. A stored time of 0, as
            // for a quest without a battle, stays 0.
            best = std::min(best, static_cast<int32_t>(before.Int(0)));
            const std::string earlier = before.Text(1);
            // Merges character by character: "101" now and "110" earlier give "111". The result
            // has the length of the new text, and a shorter earlier one leaves the rest as it is.
            for (size_t i = 0; i < missions.size() && i < earlier.size(); ++i) {
                if (earlier[i] == '1') missions[i] = '1';
            }
        }
        // The values were merged above, so the row can simply be overwritten if it exists. The
        // play, the credit and this row are then committed together below.
        Statement write(db_,
                        "INSERT INTO quest_progress (player_id, kind, quest_id, level, clear_time, missions)"
                        " VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(player_id, kind, quest_id, level)"
                        " DO UPDATE SET clear_time = ?5, missions = ?6");
        write.Bind(1, playerId).Bind(2, cleared->kind).Bind(3, cleared->questId).Bind(4, cleared->level);
        ok = write.Bind(5, best).Bind(6, missions).Step() == SQLITE_DONE;
    }
    if (!ok || !Execute("COMMIT;", error)) {
        Execute("ROLLBACK;", error);
        return false;
    }
    return true;
}

}  // namespace MorvaSampleServer
