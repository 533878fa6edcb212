/*
 * Checks the internal calls behind the managed scripting API: how a signature text finds its
 * native body, and whether the signature list, the class table and the pending lists agree on the
 * same 920 calls. The fixture registers the calls and the API classes before each test, since
 * resolving a signature reads what was registered. The manifest test sorts every listed signature
 * into registered or pending and reconciles the counts class by class. The remaining tests run
 * calls: empty Gizmos bodies must have no visible effect, and a call with no body must raise a
 * missing-method error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/managed/Exception.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/bindings/InternalCallFrame.h"
#include "scripting-api/bindings/InternalCallManifest.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/math/Random.h"

namespace InternalCallFrameSuite {
using namespace MorvaEngine;

// Cuts at the first parenthesis, so overloads share one name: "MorvaEngine.Mesh::Optimize()" gives
// "MorvaEngine.Mesh::Optimize". Text without a parenthesis comes back whole, because substr
// accepts npos. The result is a view into the signature and must not outlive it.
std::string_view NameOf(std::string_view signature) { return signature.substr(0, signature.find('(')); }
// The part before the first "::", so the signature above gives "MorvaEngine.Mesh".
std::string_view ClassOf(std::string_view signature) { return signature.substr(0, signature.find("::")); }

class InternalCallFrameTest : public ::testing::Test {
  protected:
    // Runs once per test in the same process, so both registrations have to accept being repeated.
    void SetUp() override {
        RegisterAllInternalCalls();
        RegisterScriptingApiClasses();
    }
};

// The two bodies return different values, so a linker that folds identical functions cannot give
// them one address; the test compares addresses and does not call them.
int32_t ProbeBody() { return 7; }
int32_t OtherBody() { return 9; }

TEST_F(InternalCallFrameTest, SignatureTextsResolveByWholeTextThenByNameBeforeTheArguments) {
    // Registered without an argument list, so any argument text falls back to it.
    managed::AddInternalCall("MorvaEngine.FrameProbe::INTERNAL_get_position", &ProbeBody);
    // A runtime-style registration under a full signature text wins over the name alone.
    managed::AddInternalCall("MorvaEngine.FrameProbe::Other(System.Int32)", &OtherBody);
    auto probe = reinterpret_cast<managed::InternalCallFn>(&ProbeBody);
    auto other = reinterpret_cast<managed::InternalCallFn>(&OtherBody);
    struct Case {
        const char* text;
        managed::InternalCallFn expected;
    } cases[] = {
        {"MorvaEngine.FrameProbe::INTERNAL_get_position(MorvaEngine.Vector3&)", probe},
        {"MorvaEngine.FrameProbe::INTERNAL_get_position()", probe},
        {"MorvaEngine.FrameProbe::INTERNAL_get_position", probe},
        {"MorvaEngine.FrameProbe::Other(System.Int32)", other},
        {"MorvaEngine.FrameProbe::Other(System.Single)", nullptr},  // only the full text was registered
        {"MorvaEngine.FrameProbe::INTERNAL_get_Position(MorvaEngine.Vector3&)", nullptr},  // case matters
        {"MorvaEngine.frameProbe::INTERNAL_get_position", nullptr},
        {"MorvaEngine.FrameProbe::INTERNAL_get_positio", nullptr},
        {"MorvaEngine.FrameProbe::Unregistered", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(managed::ResolveInternalCall(c.text), c.expected) << c.text;
}

TEST_F(InternalCallFrameTest, ManifestAccountsForEveryCallOfTheTable) {
    std::span<const ICallClassEntry> table = GetICallClassTable();
    EXPECT_EQ(table.size(), 106u);
    EXPECT_EQ(CountTableICalls(), 920);

    std::map<std::string_view, int32_t> perClass;
    std::set<std::string_view> classNames;
    for (const ICallClassEntry& c : table) {
        EXPECT_TRUE(classNames.insert(c.className).second) << "class listed twice: " << c.className;
        EXPECT_GT(c.callCount, 0) << c.className;
    }
    std::set<std::string_view> names;
    // Shared by the written calls and the named pending ones, so a name found in both groups fails
    // as a duplicate. Each call it sees adds to its class's count, which the totals below rely on.
    auto checkForm = [&](std::string_view sig) {
        EXPECT_TRUE(classNames.count(ClassOf(sig))) << "class not in the table: " << sig;
        EXPECT_TRUE(names.insert(NameOf(sig)).second) << "name listed twice: " << sig;
        EXPECT_NE(sig.find('('), std::string_view::npos) << sig;
        EXPECT_EQ(sig.back(), ')') << sig;
        EXPECT_EQ(sig.find(' '), std::string_view::npos) << sig;
        ++perClass[ClassOf(sig)];
    };

    std::set<std::string_view> pendingTexts;
    for (const PendingICall& p : GetPendingICalls()) pendingTexts.insert(p.signature);
    std::map<std::string_view, const ICallClassEntry*> classByName;
    for (const ICallClassEntry& c : table) classByName[c.className] = &c;

    int32_t registered = 0;
    std::map<std::string_view, int32_t> listedPendingPerClass;
    for (int32_t i = 0; i < kICallCount; ++i) {
        ICall id = static_cast<ICall>(i);
        const char* sig = kICallSignatures[i];
        if (kICallKinds[i] == ICallKind::Pending) {
            // Declared with its managed member, waiting for its component: never registered, and
            // either named pending with a text of its own or counted by its pending class.
            EXPECT_FALSE(ICallIsRegistered(id)) << sig;
            EXPECT_EQ(managed::ResolveInternalCall(sig), nullptr) << sig;
            EXPECT_TRUE(ICallHasManagedMember(id)) << "pending without a managed member: " << sig;
            EXPECT_TRUE(classNames.count(ClassOf(sig))) << "class not in the table: " << sig;
            // A call that is also in the named pending list is not entered here; checkForm enters
            // it later, and doing both would report a false duplicate.
            EXPECT_TRUE(pendingTexts.count(sig) || names.insert(NameOf(sig)).second) << "name listed twice: " << sig;
            if (!pendingTexts.count(sig)) {
                const ICallClassEntry* c = classByName[ClassOf(sig)];
                ASSERT_NE(c, nullptr) << sig;
                EXPECT_NE(c->pendingFor[0], '\0') << "pending call of a class not marked pending: " << sig;
                // These calls are not added to perClass, so they stay in the remainder that the
                // class as a whole is waiting for.
                ++listedPendingPerClass[ClassOf(sig)];
            }
            continue;
        }
        checkForm(sig);
        // Written calls are registered with a body and reached by a managed member.
        EXPECT_TRUE(ICallIsRegistered(id)) << sig;
        EXPECT_NE(managed::ResolveInternalCall(sig), nullptr) << sig;
        EXPECT_TRUE(ICallHasManagedMember(id)) << "registered without a managed member: " << sig;
        ++registered;
    }
    int32_t pendingNamed = 0;
    for (const PendingICall& p : GetPendingICalls()) {
        checkForm(p.signature);
        EXPECT_NE(p.waitsFor[0], '\0') << p.signature;
        // Pending calls stay unregistered, so reaching one raises instead of doing nothing.
        EXPECT_EQ(managed::ResolveInternalCall(p.signature), nullptr) << p.signature;
        ++pendingNamed;
    }
    int32_t pendingWhole = 0;
    // For a class of 10 calls with 6 registered and 1 named pending, named is 7 and the remaining
    // 3 are pending as a whole: the class needs a pending text, and at most 3 of its listed calls
    // may be marked pending without a text of their own.
    for (const ICallClassEntry& c : table) {
        int32_t named = perClass[c.className];
        EXPECT_LE(named, c.callCount) << c.className;
        if (named < c.callCount) {
            EXPECT_NE(c.pendingFor[0], '\0') << c.className << " has unaccounted calls";
        } else {
            EXPECT_EQ(c.pendingFor[0], '\0') << c.className << " is complete but marked pending";
        }
        pendingWhole += c.callCount - named;
        EXPECT_LE(listedPendingPerClass[c.className], c.callCount - named) << c.className;
    }
    // Each call falls in exactly one group, so the three counts must add up to the table's total.
    EXPECT_EQ(registered + pendingNamed + pendingWhole, 920);
    EXPECT_EQ(CountPendingICalls(), pendingNamed + pendingWhole);
    std::printf("internal calls: %d registered, %d pending of %d\n", registered, CountPendingICalls(),
                CountTableICalls());
    for (const PendingHelper& h : GetPendingHelpers())
        std::printf("engine helper pending: %s (%s)\n", h.name, h.waitsFor);
}

TEST_F(InternalCallFrameTest, EmptyBodiesAreMarkedAndGizmosColourReadsWhite) {
    int32_t empty = 0;
    for (int32_t i = 0; i < kICallCount; ++i) {
        if (kICallKinds[i] != ICallKind::Empty) continue;
        // Counted before the exemptions below, so 13 covers those calls as well as the Gizmos
        // ones.
        ++empty;
        // Gizmos draw nothing in the player; the script component's constructor has nothing to do.
        if (std::string_view(kICallSignatures[i]) == "MorvaEngine.MonoBehaviour::.ctor()") continue;
        // Tooltips, editor repaints and leaving the GUI have nothing to do in the player.
        const std::string_view signature(kICallSignatures[i]);
        if (signature == "MorvaEngine.GUI::Internal_SetTooltip(System.String)" ||
            signature == "MorvaEngine.GUI::InternalRepaintEditorWindow()" ||
            signature == "MorvaEngine.GUIUtility::Internal_ExitGUI()")
            continue;
        // Meshes are already in drawing order.
        if (signature == "MorvaEngine.Mesh::Optimize()") continue;
        EXPECT_EQ(ClassOf(kICallSignatures[i]), "MorvaEngine.Gizmos") << kICallSignatures[i];
    }
    EXPECT_EQ(empty, 13);
    // Red goes in and white comes out: the setter keeps nothing.
    Gizmos::set_color(Color{1.0f, 0.0f, 0.0f, 1.0f});
    Color c = Gizmos::get_color();
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 1.0f);
    EXPECT_EQ(c.a, 1.0f);
    // There is no result to check; a null name, a NaN centre and a negative radius must simply
    // pass without raising.
    Gizmos::DrawIcon(Vector3{0, 0, 0}, nullptr, true);
    Gizmos::DrawWireSphere(Vector3{NAN, 0, 0}, -1.0f);
}

TEST_F(InternalCallFrameTest, PendingCallRaisesMissingMethodWhenReached) {
    // A named pending call, or else an unwritten call of a class still waiting for its subsystem; with
    // every call of the table written, a signature no body was registered for.
    std::string signature;
    if (!GetPendingICalls().empty()) {
        signature = GetPendingICalls()[0].signature;
    } else {
        for (const ICallClassEntry& c : GetICallClassTable()) {
            if (c.pendingFor[0] != '\0') {
                // An invented method on a real pending class, so no body is registered under it.
                signature = std::string(c.className) + "::NotWrittenYet()";
                break;
            }
        }
    }
    if (signature.empty()) signature = "MorvaEngine.Object::NeverRegistered()";
    // signature is declared ahead of the cell, so the text behind c_str() is alive when the call
    // is resolved.
    managed::InternalCall<void()> cell{signature.c_str()};
    System::Exception* ex = managed::CatchManaged([&] { cell(); });
    ASSERT_NE(ex, nullptr);
    EXPECT_NE(dynamic_cast<System::MissingMethodException*>(ex), nullptr);
}

}  // namespace InternalCallFrameSuite
