// Every answer the request layer reads, swept: each operation of the API table sent through the real request path
// to the loopback game server, which answers with the operation's accepted answer bent at one place (a key
// removed, its value null, of another JSON kind, a number past the 32-bit and 64-bit ranges, an array grown to
// 2,000 elements). The screen's callbacks hear exactly one outcome: the record, or the error callback of a refused
// answer; no exception leaves the reader and nothing is logged as escaping. A fixed seed's sample runs by default;
// MORVA_SWEEP=full runs every case. The counts are printed.
// Each list an accepted answer holds is also read at 10,000 and at 100,000 copies of its own first element, and the
// reading's work (the main thread's managed allocations and their bytes: the parse and every record are made there)
// must grow with the list, not with its square.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/api/TeamBattleApi.h"
#include "game/api/tests/ApiTestWorld.h"
#include "game/common/User.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Runtime.h"
#include "platform/managed/String.h"
#include "testsupport/CiFigures.h"
#include "testsupport/Sweeps.h"
#include "testsupport/game-api/ApiTable.h"

namespace apitest {
namespace {

// A JSON document as text pieces: enough to bend one value and write the rest back as it was.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object } kind = Kind::Null;
    std::string text;                                                    // the scalar as written
    std::vector<std::pair<std::string, std::unique_ptr<Json>>> members;  // key as written (quoted); arrays: no key
};

class JsonReaderForSweep {
  public:
    explicit JsonReaderForSweep(const std::string& text) : s_(text) {}
    std::unique_ptr<Json> Read() {
        Blank();
        auto value = std::make_unique<Json>();
        const char c = at_ < s_.size() ? s_[at_] : '\0';
        if (c == '{' || c == '[') {
            value->kind = c == '{' ? Json::Kind::Object : Json::Kind::Array;
            ++at_;
            Blank();
            const char end = c == '{' ? '}' : ']';
            while (at_ < s_.size() && s_[at_] != end) {
                std::string key;
                if (c == '{') {
                    key = StringText();
                    Blank();
                    ++at_;  // ':'
                }
                value->members.emplace_back(key, Read());
                Blank();
                if (at_ < s_.size() && s_[at_] == ',') ++at_;
                Blank();
            }
            ++at_;
        } else if (c == '"') {
            value->kind = Json::Kind::String;
            value->text = StringText();
        } else {
            const size_t start = at_;
            while (at_ < s_.size() && std::string(",]} \n\t\r").find(s_[at_]) == std::string::npos) ++at_;
            value->text = s_.substr(start, at_ - start);
            value->kind = value->text == "null"                             ? Json::Kind::Null
                          : value->text == "true" || value->text == "false" ? Json::Kind::Bool
                                                                            : Json::Kind::Number;
        }
        return value;
    }

  private:
    void Blank() {
        while (at_ < s_.size() && std::string(" \n\t\r").find(s_[at_]) != std::string::npos) ++at_;
    }
    std::string StringText() {
        const size_t start = at_++;
        while (at_ < s_.size() && s_[at_] != '"') at_ += s_[at_] == '\\' ? 2 : 1;
        ++at_;
        return s_.substr(start, at_ - start);
    }
    const std::string& s_;
    size_t at_ = 0;
};

void Write(const Json& value, std::string& out) {
    if (value.kind != Json::Kind::Object && value.kind != Json::Kind::Array) {
        out += value.text;
        return;
    }
    const bool object = value.kind == Json::Kind::Object;
    out += object ? '{' : '[';
    bool first = true;
    for (const auto& [key, member] : value.members) {
        if (member == nullptr) continue;  // removed
        if (!first) out += ',';
        first = false;
        if (object) out += key + ":";
        Write(*member, out);
    }
    out += object ? '}' : ']';
}

std::string Written(const Json& root) {
    std::string out;
    Write(root, out);
    return out;
}

struct AnswerCase {
    size_t row;
    std::string what;
    std::string body;
};

// Every bend of every value below the root, each written as a whole answer.
void BendAll(Json& root, Json& value, const std::string& path, size_t row, std::vector<AnswerCase>& cases) {
    for (size_t i = 0; i < value.members.size(); ++i) {
        // Plain references: clang 14 lets no lambda capture a structured binding.
        const std::string& key = value.members[i].first;
        std::unique_ptr<Json>& member = value.members[i].second;
        const std::string at = path + "/" + (key.empty() ? std::to_string(i) : key);
        Json saved = std::move(*member);
        auto scalar = [&](const char* what, Json::Kind kind, const char* text) {
            *member = Json{};
            member->kind = kind;
            member->text = text;
            cases.push_back({row, at + ": " + what, Written(root)});
        };
        if (!key.empty()) {
            std::unique_ptr<Json> kept = std::move(member);
            cases.push_back({row, at + ": missing", Written(root)});
            member = std::move(kept);
        }
        if (saved.kind != Json::Kind::Null) scalar("null", Json::Kind::Null, "null");
        if (saved.kind == Json::Kind::String)
            scalar("a number for a text", Json::Kind::Number, "12345");
        else
            scalar("a text for a value", Json::Kind::String, "\"not a number\"");
        if (saved.kind != Json::Kind::Object) scalar("an object", Json::Kind::Number, "{}");
        if (saved.kind != Json::Kind::Array) scalar("an array", Json::Kind::Number, "[1]");
        if (saved.kind == Json::Kind::Number || saved.kind == Json::Kind::String) {
            scalar("past 32 bits", Json::Kind::Number, "2147483648");
            scalar("past 32 bits below", Json::Kind::Number, "-2147483649");
            scalar("past 64 bits", Json::Kind::Number, "18446744073709551616");
            scalar("a fraction", Json::Kind::Number, "1.5");
            scalar("past the double range", Json::Kind::Number, "1e999");
        }
        *member = std::move(saved);
        if (member->kind == Json::Kind::Array && !member->members.empty()) {
            // Grown to 2,000 copies of its first element.
            const std::string first = [&] {
                std::string out;
                Write(*member->members.front().second, out);
                return out;
            }();
            std::string grown = "[";
            for (int n = 0; n < 2000; ++n) grown += (n ? "," : "") + first;
            grown += "]";
            Json saved2 = std::move(*member);
            *member = Json{};
            member->kind = Json::Kind::Number;  // written as raw text
            member->text = grown;
            cases.push_back({row, at + ": 2,000 elements", Written(root)});
            *member = std::move(saved2);
        }
        if (member->kind == Json::Kind::Object || member->kind == Json::Kind::Array)
            BendAll(root, *member, at, row, cases);
    }
}

class AnswerSweepTest : public ApiWorldTest {
  protected:
    void SetUp() override {
        ApiWorldTest::SetUp();
        Vantor::Common::Api::TeamBattleApi::SetTeamCharacterMaxForTests(3);  // this world has no master database
    }
    void TearDown() override {
        Vantor::Common::Api::TeamBattleApi::SetTeamCharacterMaxForTests(0);
        ForgetUserState();
        ApiWorldTest::TearDown();
    }
    static void ForgetUserState() {
        Vantor::Common::User::set_Player(nullptr);
        Vantor::Common::User::set_Characters(nullptr);
        Vantor::Common::User::set_Teams(nullptr);
        Vantor::Common::User::set_Items(nullptr);
    }
};

TEST_F(AnswerSweepTest, EveryBentAnswerReachesTheScreenAsOneOutcomeAndNoExceptionEscapesItsReader) {
    const auto rows = gameapitest::ApiTable();
    std::vector<AnswerCase> cases;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string answer = rows[r].answer();
        std::unique_ptr<Json> root = JsonReaderForSweep(answer).Read();
        ASSERT_EQ(Written(*root).size() > 0, true);
        cases.push_back({r, "as accepted", Written(*root)});
        BendAll(*root, *root, "", r, cases);
    }
    const size_t all = cases.size();
    testsupport::TakeSweepSample(cases, 400);
    const auto started = std::chrono::steady_clock::now();
    int32_t read = 0, refused = 0, escaped = 0;
    TakeEngineLog();
    for (const AnswerCase& c : cases) {
        const gameapitest::ApiRow& row = rows[c.row];
        const std::string name = std::string(row.className) + "." + row.operation + " " + c.what;
        ClearPopups();
        ForgetUserState();
        TakeLoggerLines();
        Server().Answer(row.path, gameapitest::SignedBody(c.body));
        gameapitest::ApiOutcome outcome;
        if (System::Exception* thrown = managed::CatchManaged([&] { row.send(&outcome); })) {
            ++escaped;
            ADD_FAILURE() << name << ": " << thrown->ToString()->ToUTF8();
            continue;
        }
        const bool done = FramesUntil([&] { return outcome.Done(); }, 600);
        Settle(2);
        std::vector<std::string> escapes;
        for (const std::string& line : TakeEngineLog())
            if (line.find("Exception") != std::string::npos) escapes.push_back(line);
        // An operation without an error callback (the special soul pieces) refuses by its log line alone.
        bool saidInvalid = false;
        for (const std::string& line : TakeLoggerLines("Error"))
            saidInvalid = saidInvalid || line.find("invalid response: ") != std::string::npos;
        const int heard = outcome.successes + int(outcome.errorCodes.size());
        const bool one = (done && heard == 1) || (heard == 0 && saidInvalid);
        if (!one || !escapes.empty()) {
            ++escaped;
            ADD_FAILURE() << name << ": " << outcome.successes << " successes, " << outcome.errorCodes.size()
                          << " errors" << (escapes.empty() ? std::string() : ", logged: " + escapes.front());
            continue;
        }
        (outcome.successes == 1 && !saidInvalid ? read : refused) += 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const bool leaked = testsupport::SweepLeakFound();
    char figure[256];
    std::snprintf(figure, sizeof(figure),
                  "answer sweep: %zu cases of %zu over %zu operations, %d read, %d refused, %d escaped, %s, %.1f s",
                  cases.size(), all, rows.size(), read, refused, escaped, leaked ? "leaks" : "no leak", seconds);
    testsupport::ReportFigure(figure);
    EXPECT_EQ(escaped, 0);
    EXPECT_FALSE(leaked);
}

// Every array of the value that has an element to copy, its elements' own arrays included.
void CollectLists(Json& value, const std::string& path, std::vector<std::pair<std::string, Json*>>& lists) {
    if (value.kind == Json::Kind::Array && !value.members.empty()) lists.emplace_back(path, &value);
    for (size_t i = 0; i < value.members.size(); ++i) {
        const std::string& key = value.members[i].first;
        CollectLists(*value.members[i].second, path + "/" + (key.empty() ? std::to_string(i) : key), lists);
    }
}

// The whole answer with the list grown to `count` copies of its first element.
std::string WithListOf(const Json& root, Json& list, size_t count) {
    std::string first;
    Write(*list.members.front().second, first);
    std::string grown;
    grown.reserve((first.size() + 1) * count + 2);
    grown += '[';
    for (size_t n = 0; n < count; ++n) {
        if (n != 0) grown += ',';
        grown += first;
    }
    grown += ']';
    Json saved = std::move(list);
    list = Json{};
    list.kind = Json::Kind::Number;  // written as raw text
    list.text = std::move(grown);
    std::string body = Written(root);
    list = std::move(saved);
    return body;
}

TEST_F(AnswerSweepTest, EveryListAnswerAtAHundredThousandElementsIsReadInWorkLinearInItsSize) {
    const auto rows = gameapitest::ApiTable();
    struct ListCase {
        size_t row;
        std::string path;
    };
    std::vector<ListCase> cases;
    for (size_t r = 0; r < rows.size(); ++r) {
        std::unique_ptr<Json> root = JsonReaderForSweep(rows[r].answer()).Read();
        std::vector<std::pair<std::string, Json*>> lists;
        CollectLists(*root, "", lists);
        for (const auto& list : lists) cases.push_back({r, list.first});
    }
    ASSERT_FALSE(cases.empty());
    const size_t all = cases.size();
    testsupport::TakeSweepSample(cases, 6);
    constexpr size_t kSmall = 10000, kLarge = 100000;
    constexpr double kMostGrowth = 12.0;  // for ten times the elements; work per element per element gives 100
    int32_t read = 0, refused = 0, failed = 0, perElement = 0;
    double largestGrowth = 0;
    std::string largestAt;
    TakeEngineLog();
    for (const ListCase& c : cases) {
        const gameapitest::ApiRow& row = rows[c.row];
        const std::string name = std::string(row.className) + "." + row.operation + " " + c.path;
        std::unique_ptr<Json> root = JsonReaderForSweep(row.answer()).Read();
        std::vector<std::pair<std::string, Json*>> lists;
        CollectLists(*root, "", lists);
        Json* list = nullptr;
        for (const auto& l : lists)
            if (l.first == c.path) list = l.second;
        ASSERT_NE(list, nullptr) << name;
        uint64_t allocations[2] = {0, 0}, bytes[2] = {0, 0};
        bool sound = true, success = false;
        for (int size = 0; size < 2 && sound; ++size) {
            const size_t count = size == 0 ? kSmall : kLarge;
            ClearPopups();
            ForgetUserState();
            TakeLoggerLines();
            Server().Answer(row.path, gameapitest::SignedBody(WithListOf(*root, *list, count)));
            gameapitest::ApiOutcome outcome;
            const uint64_t allocationsBefore = managed::GetAllocationCount();
            const uint64_t bytesBefore = managed::GetAllocatedBytes();
            if (System::Exception* thrown = managed::CatchManaged([&] { row.send(&outcome); })) {
                ADD_FAILURE() << name << " at " << count << ": " << thrown->ToString()->ToUTF8();
                sound = false;
                break;
            }
            // The body is megabytes; the frames only wait for the transfer thread.
            const bool done = FramesUntil([&] { return outcome.Done(); }, 30000);
            Settle(2);
            allocations[size] = managed::GetAllocationCount() - allocationsBefore;
            bytes[size] = managed::GetAllocatedBytes() - bytesBefore;
            std::vector<std::string> escapes;
            for (const std::string& line : TakeEngineLog())
                if (line.find("Exception") != std::string::npos) escapes.push_back(line);
            bool saidInvalid = false;
            for (const std::string& line : TakeLoggerLines("Error"))
                saidInvalid = saidInvalid || line.find("invalid response: ") != std::string::npos;
            const int heard = outcome.successes + int(outcome.errorCodes.size());
            if (!((done && heard == 1) || (heard == 0 && saidInvalid)) || !escapes.empty()) {
                ADD_FAILURE() << name << " at " << count << ": " << outcome.successes << " successes, "
                              << outcome.errorCodes.size() << " errors"
                              << (escapes.empty() ? std::string() : ", logged: " + escapes.front());
                sound = false;
            }
            success = outcome.successes == 1 && !saidInvalid;
        }
        if (!sound) {
            ++failed;
            continue;
        }
        const double growth = std::max(double(allocations[1]) / double(std::max<uint64_t>(allocations[0], 1)),
                                       double(bytes[1]) / double(std::max<uint64_t>(bytes[0], 1)));
        // Whether the counters see the elements at all (lists of small shared integers allocate nothing each).
        if (allocations[1] >= allocations[0] + (kLarge - kSmall)) ++perElement;
        if (growth > largestGrowth) {
            largestGrowth = growth;
            largestAt = name;
        }
        if (growth > kMostGrowth) {
            ++failed;
            ADD_FAILURE() << name << ": " << allocations[0] << " allocations of " << bytes[0] << " bytes at " << kSmall
                          << " elements, " << allocations[1] << " of " << bytes[1] << " at " << kLarge << " (" << growth
                          << " times)";
            continue;
        }
        (success ? read : refused) += 1;
    }
    char figure[320];
    std::snprintf(figure, sizeof(figure),
                  "big lists: %zu lists of %zu over %zu operations at %zu and %zu elements, %d read, %d refused, "
                  "%d failed, %d allocating per element, largest growth %.2f (%s)",
                  cases.size(), all, rows.size(), kSmall, kLarge, read, refused, failed, perElement, largestGrowth,
                  largestAt.c_str());
    testsupport::ReportFigure(figure);
    EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace apitest
