/*
 * Checks the PlayerPrefs and Time scripting calls against real engine state instead of mocks. The
 * preference tests write through the static API into a defaults file in a fresh temporary
 * directory, then read back through the same API. The time tests place a TimeManager in its global
 * slot, drive it from a hand-stepped clock, and compare the static getters with the manager's own
 * values. Both fixtures change process-wide state, so each test depends on SetUp having run.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Managers/tests/ScopedClassFactory.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/LogReporter.h"
#include "Runtime/Time/TimeManager.h"
#include "platform/ios/UserDefaults.h"
#include "platform/managed/String.h"
#include "scripting-api/ScriptingApi.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/bindings/ScriptingBindings.h"
#include "scripting-api/tests/ScriptingWorld.h"
#include "testsupport/ManagedText.h"

namespace ApplicationApiSuite {
using namespace MorvaEngine;

using managedtest::S;

class PlayerPrefsApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterAllInternalCalls();
        RegisterScriptingApiClasses();
        // A writable array is needed because mkdtemp replaces the trailing X characters in place;
        // the finished name is then copied into dir_.
        char pattern[] = "/tmp/morva-prefs-api-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ios::SetStandardUserDefaultsPath(dir_ + "/UserDefaults.prefs");
    }
    void TearDown() override {
        // The file has to go first, since rmdir only removes an empty directory.
        std::remove((dir_ + "/UserDefaults.prefs").c_str());
        ::rmdir(dir_.c_str());
    }
    std::string dir_;
};

TEST_F(PlayerPrefsApiTest, GettersReturnTheDefaultForOtherKindsAndMissingKeys) {
    PlayerPrefs::SetFloat(S("speed"), 1.5f);
    // A float is stored under this key, so the int getter returns the caller's default 7, not 1.5
    // converted to 1.
    EXPECT_EQ(PlayerPrefs::GetInt(S("speed"), 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat(S("speed")), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetInt(S("never")), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat(S("never")), 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString(S("never"))->ToUTF8(), "");
    // A null default still yields a String object, since the result is dereferenced here.
    EXPECT_EQ(PlayerPrefs::GetString(S("never"), nullptr)->ToUTF8(), "");
    PlayerPrefs::SetInt(S("lives"), 3);
    // The stored int 3 is not turned into the text "3"; the kind mismatch selects the default "d".
    EXPECT_EQ(PlayerPrefs::GetString(S("lives"), S("d"))->ToUTF8(), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey(S("lives")));
    PlayerPrefs::DeleteKey(S("lives"));
    EXPECT_FALSE(PlayerPrefs::HasKey(S("lives")));
}

TEST_F(PlayerPrefsApiTest, NullKeysAndValuesBecomeEmptyTextAndSaveReachesStorage) {
    PlayerPrefs::SetString(nullptr, S("under the empty key"));
    EXPECT_EQ(PlayerPrefs::GetString(S(""))->ToUTF8(), "under the empty key");
    PlayerPrefs::SetString(S("title"), nullptr);
    // Storing a null value still creates an entry, so the fallback "d" is not used.
    EXPECT_EQ(PlayerPrefs::GetString(S("title"), S("d"))->ToUTF8(), "");
    PlayerPrefs::SetString(S("名前"), S("ユニ"));
    PlayerPrefs::Save();
    // Sets the same path again after Save; the non-ASCII key and value must still be readable
    // afterwards.
    ios::SetStandardUserDefaultsPath(dir_ + "/UserDefaults.prefs");
    EXPECT_EQ(PlayerPrefs::GetString(S("名前"))->ToUTF8(), "ユニ");
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey(S("名前")));
}

// The time manager on a stepped clock, in its global slot.
class TimeApiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scriptingtest::EnsureScriptingWorld();
        factory_ = std::make_unique<ScopedClassFactory>(ScopedClassFactory::For<TimeManager>());
        s_clock = 10.0;
        // The lambda captures nothing, so the time it returns has to live in a static member
        // rather than in the fixture object.
        SetTimeManagerClock([](void*) { return s_clock; }, nullptr);
        time_ = CreateObject<TimeManager>();
        SetGlobalManagerAt(kTimeManager, time_);
        SetLogMessageCallback([](const std::string& message, std::string*, std::string*, int, std::string*, int*,
                                 uint32_t, int) { Logged().push_back(message); });
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        // The list is a function-local static that outlives each fixture, so entries from an
        // earlier test must be dropped.
        Logged().clear();
    }
    void TearDown() override {
        SetLogMessageCallback(nullptr);
        SetConsoleFilterCallback(nullptr);
        // The slot is emptied before the object is destroyed, so it never holds a dangling
        // pointer.
        SetGlobalManagerAt(kTimeManager, nullptr);
        DestroySingleObject(time_);
        SetTimeManagerClock(nullptr, nullptr);
        factory_.reset();
    }
    static std::vector<std::string>& Logged() {
        static std::vector<std::string> logged;
        return logged;
    }
    static double s_clock;
    std::unique_ptr<ScopedClassFactory> factory_;
    TimeManager* time_ = nullptr;
};
double TimeApiTest::s_clock = 0;

// Cases run in order on one manager, so each refused value must leave the last accepted one in
// place: after 100 is set, 150 is refused and the scale stays 100. 100.00001f rounds to the next
// float above 100, about 100.0000076, which pins the upper bound as inclusive and exact.
TEST_F(TimeApiTest, TimeScaleAcceptsZeroToHundredAndRefusesTheRest) {
    const char* kMessage = "Time.timeScale is out of range. Needs to be between 0 and 100.";
    struct Case {
        float value;
        bool accepted;
    } cases[] = {
        {0.5f, true},
        {0.0f, true},
        {100.0f, true},
        {150.0f, false},
        {-0.01f, false},
        {100.00001f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {std::numeric_limits<float>::infinity(), false},
        {2.0f, true},
    };
    for (const Case& c : cases) {
        float before = Time::get_timeScale();
        // Clearing per case makes the later count of one message apply to this value alone.
        Logged().clear();
        Time::set_timeScale(c.value);
        if (c.accepted) {
            EXPECT_EQ(Time::get_timeScale(), c.value);
            EXPECT_TRUE(Logged().empty());
        } else {
            EXPECT_EQ(Time::get_timeScale(), before) << c.value;
            // A fatal assertion, because the next line indexes element 0.
            ASSERT_EQ(Logged().size(), 1u) << c.value;
            EXPECT_EQ(Logged()[0], kMessage);
        }
    }
}

TEST_F(TimeApiTest, GettersReadTheManagersClock) {
    time_->Update();
    time_->Update();
    // Steps the clock from 10.0 to 10.25, so the third Update sees time move, unlike the second.
    s_clock += 0.25;
    time_->Update();
    EXPECT_EQ(Time::get_frameCount(), time_->GetFrameCount());
    EXPECT_EQ(Time::get_time(), time_->GetCurTime());
    EXPECT_EQ(Time::get_deltaTime(), time_->GetDeltaTime());
    EXPECT_EQ(Time::get_unscaledTime(), time_->GetUnscaledTime());
    EXPECT_EQ(Time::get_unscaledDeltaTime(), time_->GetUnscaledDeltaTime());
    EXPECT_EQ(Time::get_smoothDeltaTime(), time_->GetSmoothDeltaTime());
    EXPECT_EQ(Time::get_timeSinceLevelLoad(), time_->GetTimeSinceLevelLoad());
    // The clock moves to 13.25 with no Update after it, so only the realtime getter is compared
    // here; the cast brings the manager's value to float before the exact comparison.
    s_clock += 3.0;
    EXPECT_EQ(Time::get_realtimeSinceStartup(), static_cast<float>(time_->GetRealtimeSinceStartup()));
}

}  // namespace ApplicationApiSuite
