/*
 * Exercises the CaseAction and CaseReturns matchers: chains of When pairs, each a predicate or
 * value pattern with a reaction or result, closed by an optional Default and run by Apply. Tests
 * of actions observe them through one trace: every marked action appends its name, and the
 * expected vector then shows which reactions ran and in what order. The trace builds up across
 * several Apply calls in a test, so each later expectation repeats the names of the earlier ones
 * unless the trace was cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/CoreRegistration.h"
#include "framework/core/lang/Case.h"
#include "platform/managed/Exception.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"

namespace Pinwale {
namespace {

using System::Object;
using System::String;

class CaseTest : public testing::Test {
  protected:
    // Names left in the trace would shift every expected vector, so each test begins with an empty
    // one.
    void SetUp() override { trace_.clear(); }
    // An action that records its name when it runs.
    System::Action* Mark(const char* name) {
        std::string n = name;
        // The delegate holds its own copy of the name and a plain pointer to the trace, so the
        // action must not run after the fixture is gone.
        auto* trace = &trace_;
        return managed::NewDelegate<System::Action>([n, trace] { trace->push_back(n); });
    }
    std::vector<std::string> trace_;
};

TEST_F(CaseTest, OnlyTheFirstMatchingReactionRunsAndLaterPredicatesAreNotAsked) {
    int secondAsked = 0;
    auto* isDisconnect = managed::NewDelegate<Func<int32_t, String*, bool>>([](int32_t s, String*) { return s == 3; });
    // Matches everything and counts its calls, so the test can tell a predicate that was skipped
    // from one that was asked and lost.
    auto* alsoMatches = managed::NewDelegate<Func<int32_t, String*, bool>>([&secondAsked](int32_t, String*) {
        ++secondAsked;
        return true;
    });
    auto* m =
        CaseAction::When(isDisconnect, Mark("disconnect"))->When(alsoMatches, Mark("error"))->Default(Mark("response"));
    // Both predicates would accept 3, but the first pair wins and the second is not even asked.
    m->Apply(3, String::New("client"));
    EXPECT_EQ(trace_, (std::vector<std::string>{"disconnect"}));
    EXPECT_EQ(secondAsked, 0);
    // 2 fails the first predicate, so the second is asked once and its action runs; the fallback
    // stays silent in both calls.
    m->Apply(2, nullptr);
    EXPECT_EQ(trace_, (std::vector<std::string>{"disconnect", "error"}));
    EXPECT_EQ(secondAsked, 1);
}

TEST_F(CaseTest, ValuePatternsCompareCandidateFirstAndNullOnlyMatchesNull) {
    // A value pattern matches by content: the pattern and the candidate below are separate String
    // objects with the same text.
    auto* m = CaseAction::When<String*>(String::New("billing"), Mark("billing"))
                  ->When(static_cast<String*>(nullptr), Mark("absent"))
                  ->Default(Mark("store"));
    m->Apply(String::New("billing"));
    m->Apply(String::New("other"));
    // Null reaches the null pattern and not the fallback, and it passes the "billing" pattern
    // first without a failure.
    m->Apply(nullptr);
    EXPECT_EQ(trace_, (std::vector<std::string>{"billing", "store", "absent"}));

    // Two values: the first differs, so the pair does not match.
    auto* two = CaseAction::When(1, String::New("a"), Mark("pair"));
    // The second value is equal, but 2 against 1 already rules the pair out, so only the next call
    // adds "pair".
    two->Apply(2, String::New("a"));
    two->Apply(1, String::New("a"));
    EXPECT_EQ(trace_, (std::vector<std::string>{"billing", "store", "absent", "pair"}));
}

TEST_F(CaseTest, NoMatchWithoutFallbackDoesNothingOrGivesTheDefaultValue) {
    // The cast picks the Default overload that takes the action with the matched value. A null
    // fallback is accepted here and acts as if there were none.
    auto* actions = CaseAction::When(1, Mark("one"))->Default(static_cast<Action<int32_t>*>(nullptr));
    actions->Apply(2);
    EXPECT_TRUE(trace_.empty());
    auto* results = CaseReturns<String*>::When(1, String::New("one"));
    EXPECT_EQ(results->Apply(2), nullptr);
    // Without a Default, an unmatched value gives the zero of the result type: null for a String
    // above, 0 for an int32_t here.
    EXPECT_EQ(CaseReturns<int32_t>::When(1, 10)->Apply(5), 0);
    EXPECT_EQ(CaseReturns<int32_t>::When(1, 10)->Default(7)->Apply(5), 7);
}

TEST_F(CaseTest, MatchersAreImmutableAndShareEarlierPairs) {
    auto* m1 = CaseAction::When(1, Mark("a"));
    auto* m2 = m1->When(2, Mark("b"));
    // m2 and m3 both grow from m1 with the same pattern. Had When changed m1 in place, "b" would
    // win in all three calls below; instead m1 matches nothing, m2 gives "b" and m3 gives "c".
    auto* m3 = m1->When(2, Mark("c"));
    m1->Apply(2);
    m2->Apply(2);
    m3->Apply(2);
    EXPECT_EQ(trace_, (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(m1->PairCount(), 1);

    trace_.clear();
    auto* withDefault = m1->Default(Mark("x"))->When(3, Mark("three"));
    withDefault->Apply(9);  // the fallback carries over a later When
    // A second Default replaces the first, so only "y" runs.
    m1->Default(Mark("x"))->Default(Mark("y"))->Apply(9);
    EXPECT_EQ(trace_, (std::vector<std::string>{"x", "y"}));
}

TEST_F(CaseTest, ResultFormsCallProducersOnlyWhenChosen) {
    int produced = 0;
    // Each call gives the next hundred, so the result shows how often the producer has run: 100,
    // then 200.
    auto* producer = managed::NewDelegate<Func<int32_t>>([&produced] { return ++produced * 100; });
    String* fixed = String::New("fixed");
    auto* m =
        CaseReturns<Object*>::When(1, static_cast<Object*>(fixed))->When(2, managed::NewDelegate<Func<Object*>>([] {
                                                                             return static_cast<Object*>(nullptr);
                                                                         }));
    EXPECT_EQ(m->Apply(1), fixed);
    EXPECT_EQ(m->Apply(1), fixed);  // the very same value every time

    // The pattern 1 appears twice. The plain value comes first and wins, so the producer of the
    // second pair is not called for it.
    auto* n = CaseReturns<int32_t>::When(1, 5)->When(1, producer)->When(2, producer);
    EXPECT_EQ(produced, 0);
    EXPECT_EQ(n->Apply(1), 5);
    EXPECT_EQ(produced, 0);
    EXPECT_EQ(n->Apply(2), 100);
    // A produced result is not kept: the second Apply calls the producer again and gets 200.
    EXPECT_EQ(n->Apply(2), 200);
    auto* sum = managed::NewDelegate<Func<int32_t, int32_t, int32_t>>([](int32_t a, int32_t b) { return a + b; });
    // With two values the producer receives both of them: 1 and 2 match the patterns and sum
    // returns 3.
    EXPECT_EQ(CaseReturns<int32_t>::When(1, 2, sum)->Apply(1, 2), 3);
}

TEST_F(CaseTest, TheGeneralWhenNamesTheAbsentArgumentAndLeavesTheReceiverUsable) {
    auto* m = CaseAction::When(1, Mark("one"));
    using P = Func<int32_t, bool>;
    // With both arguments null, the predicate is the one reported, which fixes the order of the
    // two checks.
    System::Exception* both =
        managed::CatchManaged([&] { m->When(static_cast<P*>(nullptr), static_cast<Action<int32_t>*>(nullptr)); });
    ASSERT_NE(both, nullptr);
    EXPECT_NE(both->get_Message()->ToUTF8().find("predicate"), std::string::npos);
    auto* any = managed::NewDelegate<P>([](int32_t) { return true; });
    System::Exception* cb = managed::CatchManaged([&] { m->When(any, static_cast<Action<int32_t>*>(nullptr)); });
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cb->GetClass()->GetName(), "ArgumentNullException");
    EXPECT_NE(cb->get_Message()->ToUTF8().find("callback"), std::string::npos);
    // The refused calls left no half-made pair behind, so m still extends and applies as before.
    m->When(2, Mark("two"))->Apply(2);
    EXPECT_EQ(trace_, (std::vector<std::string>{"two"}));
}

TEST_F(CaseTest, AFailingPredicatePassesOutAndTheMatcherStaysUsable) {
    // Throws only for negative input and otherwise does not match, so the same matcher can show
    // both a failure and a normal fallback.
    auto* fails = managed::NewDelegate<Func<int32_t, bool>>([](int32_t v) {
        if (v < 0) managed::ThrowNew<System::InvalidOperationException>("bad");
        return false;
    });
    auto* m = CaseAction::When(fails, Mark("never"))->Default(Mark("fallback"));
    EXPECT_NE(managed::CatchManaged([&] { m->Apply(-1); }), nullptr);
    // A predicate that throws is not taken as "no match": the exception leaves Apply and the
    // fallback does not run.
    EXPECT_TRUE(trace_.empty());
    m->Apply(1);
    EXPECT_EQ(trace_, (std::vector<std::string>{"fallback"}));
}

TEST_F(CaseTest, FourValues) {
    auto* m = CaseAction::When(1, 2, 3, String::New("d"), Mark("four"));
    // Only the fourth value differs, which is enough to reject the whole pattern.
    m->Apply(1, 2, 3, String::New("x"));
    m->Apply(1, 2, 3, String::New("d"));
    EXPECT_EQ(trace_, (std::vector<std::string>{"four"}));
}

}  // namespace
}  // namespace Pinwale
