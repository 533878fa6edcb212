#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Player/PreloadManager.h"
#include "game/battle/hud/UIController.h"
#include "platform/managed/GCHandle.h"
#include "scripting-api/object/GameObject.h"
#include "testsupport/GameWorld.h"
#include "tools/sample-behaviours/PlayTimings.h"

namespace {

using Sample::LoadingFrames;
using Sample::PlayFrame;
using Sample::PlayTimings;

PlayFrame F(const char* screen, double wall, double cpu, bool settled, const char* popup = "", bool network = false,
            bool download = false, bool loading = false) {
    PlayFrame f;
    f.screen = screen;
    f.popup = popup;
    f.wall = wall;
    f.cpu = cpu;
    f.settled = settled;
    f.network = network;
    f.download = download;
    f.loading = loading;
    return f;
}

// Each opening's figures are the sums over the frames it names, its window starting at the step that opened it.
TEST(PlayTimingsTest, EachOpeningCountsTheFramesFromItsStepToSettled) {
    PlayTimings t;
    t.Frame(F("Title", 0.016, 0.004, true));
    t.Stepped("tap \"Start\"");
    t.Frame(F("Title", 0.050, 0.010, false, "", true));
    t.Frame(F("Title", 0.050, 0.010, false, "", true));
    t.Frame(F("Title", 0.050, 0.010, false, "", true));
    t.Frame(F("Home", 0.100, 0.020, false, "", true, true));
    t.Frame(F("Home", 0.016, 0.005, true));
    t.Frame(F("Home", 0.016, 0.005, true));
    t.Stepped("tap \"Gift\"");
    t.Frame(F("Home", 0.020, 0.010, false, "Received"));
    t.Frame(F("Home", 0.040, 0.030, true, "Received"));
    t.Frame(F("Home", 0.200, 0.150, false, "", false, false, true));
    t.End();

    const auto& openings = t.Openings();
    ASSERT_EQ(openings.size(), 3u);
    struct Expected {
        const char* what;
        const char* step;
        size_t first, last;
        double cpu, wall, network, download;
    };
    const Expected expected[] = {
        {"screen Title", "(start)", 0, 0, 0.004, 0.016, 0, 0},
        {"screen Home", "tap \"Start\"", 1, 5, 0.055, 0.266, 0.150, 0.100},
        {"popup \"Received\"", "tap \"Gift\"", 7, 8, 0.040, 0.060, 0, 0},
    };
    for (size_t i = 0; i < openings.size(); ++i) {
        const auto& o = openings[i];
        const Expected& e = expected[i];
        EXPECT_EQ(o.what, e.what);
        EXPECT_EQ(o.step, e.step) << o.what;
        EXPECT_TRUE(o.settled) << o.what;
        EXPECT_EQ(o.firstFrame, e.first) << o.what;
        EXPECT_EQ(o.lastFrame, e.last) << o.what;
        EXPECT_NEAR(o.cpu, e.cpu, 1e-9) << o.what;
        EXPECT_NEAR(o.wall, e.wall, 1e-9) << o.what;
        EXPECT_NEAR(o.network, e.network, 1e-9) << o.what;
        EXPECT_NEAR(o.download, e.download, 1e-9) << o.what;
        // And the same sums made again from the frames the opening names.
        double cpu = 0, wall = 0;
        for (size_t k = o.firstFrame; k <= o.lastFrame; ++k) {
            cpu += t.Frames()[k].cpu;
            wall += t.Frames()[k].wall;
        }
        EXPECT_NEAR(o.cpu, cpu, 1e-9) << o.what;
        EXPECT_NEAR(o.wall, wall, 1e-9) << o.what;
    }

    // The frames over 33 ms outside the level load, by screen; the load's frame is the worst but not slow.
    const PlayTimings::FrameSummary summary = t.Summary();
    EXPECT_EQ(summary.frames, 10u);
    EXPECT_EQ(summary.slow, (std::vector<size_t>{1, 2, 3, 4, 8}));
    EXPECT_NEAR(summary.worst, 0.200, 1e-9);
    EXPECT_NEAR(summary.median, (0.040 + 0.050) / 2, 1e-9);
    EXPECT_NEAR(summary.p99, 0.200, 1e-9);
    const std::vector<std::string> table = t.Table();
    ASSERT_EQ(table.size(), 6u);
    EXPECT_NE(table[2].find("screen Home"), std::string::npos);
    EXPECT_NE(table[2].find("55.0"), std::string::npos) << table[2];
    EXPECT_NE(table[2].find("266.0"), std::string::npos) << table[2];
    EXPECT_NE(table[4].find("0 of 3 openings over their goal"), std::string::npos) << table[4];
    EXPECT_NE(table[5].find("5 over 33 ms outside level loads: Title 3, Home 2"), std::string::npos) << table[5];
    const std::string csv = t.Csv();
    EXPECT_NE(csv.find("screen Home,\"tap \"\"Start\"\"\",1,5,yes,55.0,266.0,150.0,100.0,-,-\n"), std::string::npos)
        << csv;
}

// The memory figures of an opening are the ones read in the frame it settled in; one that never settled has none.
TEST(PlayTimingsTest, AnOpeningsMemoryIsTheReadingOfTheFrameItSettledIn) {
    constexpr double kMB = 1024.0 * 1024.0;
    auto at = [&](PlayFrame f, double resident, double managed) {
        f.residentBytes = resident * kMB;
        f.managedBytes = managed * kMB;
        return f;
    };
    PlayTimings t;
    t.Frame(at(F("Home", 0.016, 0.004, false), 0, 0));
    t.Frame(at(F("Home", 0.016, 0.004, true), 200, 40.25));
    t.Frame(at(F("Home", 0.016, 0.004, true), 260, 90));  // later frames on the same screen change nothing
    t.Stepped("tap \"Quest\"");
    t.Frame(at(F("Quest", 0.016, 0.004, false), 0, 0));
    t.End();
    ASSERT_EQ(t.Openings().size(), 2u);
    EXPECT_DOUBLE_EQ(t.Openings()[0].residentBytes, 200 * kMB);
    EXPECT_DOUBLE_EQ(t.Openings()[0].managedBytes, 40.25 * kMB);
    EXPECT_DOUBLE_EQ(t.Openings()[1].residentBytes, 0);
    const std::vector<std::string> table = t.Table();
    EXPECT_NE(table[0].find("rss MB"), std::string::npos) << table[0];
    EXPECT_NE(table[1].find(" 200.0   40.25 "), std::string::npos) << table[1];
    EXPECT_NE(t.Csv().find(",200.0,40.25\n"), std::string::npos) << t.Csv();
    EXPECT_NE(t.Csv().find(",no,"), std::string::npos);
}

// The run collects once in each frame an opening settles in, and that frame's opening takes the live heap the
// collection left instead of the garbage-laden reading; frames that settle nothing ask for no collection.
TEST(PlayTimingsTest, AnOpeningsManagedHeapIsWhatTheCollectionInItsSettledFrameLeft) {
    constexpr double kMB = 1024.0 * 1024.0;
    auto at = [&](PlayFrame f, double managed) {
        f.residentBytes = 100 * kMB;
        f.managedBytes = managed * kMB;
        return f;
    };
    PlayTimings t;
    EXPECT_FALSE(t.Frame(at(F("Home", 0.016, 0.004, false), 0)));
    EXPECT_TRUE(t.Frame(at(F("Home", 0.016, 0.004, true), 30)));
    t.SettledFrameManaged(6 * kMB);
    EXPECT_FALSE(t.Frame(at(F("Home", 0.016, 0.004, true), 31)));  // nothing left to settle
    t.Stepped("tap \"Quest\"");
    EXPECT_FALSE(t.Frame(at(F("Quest", 0.016, 0.004, false), 0)));
    EXPECT_TRUE(t.Frame(at(F("Quest", 0.016, 0.004, true), 44)));
    t.SettledFrameManaged(7.5 * kMB);
    t.End();
    ASSERT_EQ(t.Openings().size(), 2u);
    EXPECT_DOUBLE_EQ(t.Openings()[0].managedBytes, 6 * kMB);
    EXPECT_DOUBLE_EQ(t.Openings()[1].managedBytes, 7.5 * kMB);
    EXPECT_DOUBLE_EQ(t.Frames()[1].managedBytes, 6 * kMB);
    EXPECT_DOUBLE_EQ(t.Frames()[2].managedBytes, 31 * kMB);
    EXPECT_NE(t.Table()[2].find(" 100.0    7.50 "), std::string::npos) << t.Table()[2];
}

// The record of the frames counts its own bytes, which the resident figure leaves out: the play's memory, not the
// game's, and by a long play's end as much as a tenth of the process.
TEST(PlayTimingsTest, TheRecordCountsItsOwnBytes) {
    PlayTimings t;
    EXPECT_EQ(t.RecordBytes(), 0.0);
    t.Frame(F("MyPage", 0.016, 0.004, true));
    EXPECT_EQ(t.RecordBytes(), double(sizeof(PlayFrame)));
    PlayFrame popup = F("CharaGachaAnimation", 0.016, 0.004, true);  // past the short-string buffer
    popup.popup = std::string(40, 'x');
    t.Frame(popup);
    EXPECT_GE(t.RecordBytes(), 2.0 * double(sizeof(PlayFrame)) + 20 + 41);
    EXPECT_LE(t.RecordBytes(), 2.0 * double(sizeof(PlayFrame)) + 2 * (40 + 41));
}

// The home page's line sets each later visit's heap beside the first visit's, all of them and the last three; an
// unsettled visit has no figure and is left out, and one under a story is set apart.
TEST(PlayTimingsTest, TheHomePagesLaterVisitsAreSetBesideItsFirst) {
    constexpr double kMB = 1024.0 * 1024.0;
    PlayTimings t;
    auto visit = [&](const char* screen, double managed, double resident) {
        t.Stepped(std::string("to ") + screen);
        PlayFrame f = F(screen, 0.016, 0.004, managed > 0);
        f.residentBytes = resident * kMB;
        t.Frame(f);
        if (managed > 0) t.SettledFrameManaged(managed * kMB);
    };
    const struct {
        double managed, resident;
    } home[] = {{2.0, 180}, {2.2, 170}, {0, 0}, {1.9, 175}, {2.1, 160}, {2.05, 190}, {2.02, 171}};
    for (const auto& h : home) {
        visit("MyPage", h.managed, h.resident);
        visit("Shop", 9.0, 300);  // other screens' figures are not the home page's
    }
    t.End();
    const std::vector<std::string> table = t.Table();
    auto line = std::find_if(table.begin(), table.end(),
                             [](const std::string& l) { return l.find("the home page's") != std::string::npos; });
    ASSERT_NE(line, table.end());
    EXPECT_EQ(*line,
              "timings: the home page's managed heap 2.00 MB at its first visit, -5.0 % to +10.0 % at the 5 later "
              "(the last 3 +1.0 % to +5.0 %); resident, the play's own record left out, 180.0 MB at its first, 160.0 "
              "to 190.0 at the later");
    // A visit with a story playing over the page holds the story's windows besides, and one after a popup screen
    // closed still has the popup's prefab loaded: each kind is set apart, not in the range (a story first).
    PlayTimings withStory;
    const struct {
        double managed;
        bool story, popupKept;
    } storied[] = {{2.0, false, false}, {2.1, false, false}, {2.6, true, false},  {2.05, false, false},
                   {2.64, false, true}, {2.2, true, true},   {1.96, false, false}};
    for (const auto& h : storied) {
        withStory.Stepped("to MyPage");
        PlayFrame f = F("MyPage", 0.016, 0.004, true);
        f.residentBytes = 180 * kMB;
        f.story = h.story;
        withStory.Frame(f);
        withStory.SettledFrameManaged(h.managed * kMB);
        withStory.SettledFramePopupKept(h.popupKept);
        withStory.Stepped("to Shop");
        withStory.Frame(F("Shop", 0.016, 0.004, true));
        withStory.SettledFrameManaged(9 * kMB);
    }
    withStory.End();
    const std::vector<std::string> storyTable = withStory.Table();
    line = std::find_if(storyTable.begin(), storyTable.end(),
                        [](const std::string& l) { return l.find("the home page's") != std::string::npos; });
    ASSERT_NE(line, storyTable.end());
    EXPECT_EQ(*line,
              "timings: the home page's managed heap 2.00 MB at its first visit, -2.0 % to +5.0 % at the 3 later "
              "(the last 3 -2.0 % to +5.0 %), +10.0 % to +30.0 % at the 2 under a story, +32.0 % at the 1 after a "
              "popup, its prefab kept until the next level load; resident, the play's own record left out, 180.0 MB "
              "at its first, 180.0 to 180.0 at the later");
    PlayTimings once;
    once.Frame(F("MyPage", 0.016, 0.004, true));
    once.SettledFrameManaged(2 * kMB);
    once.End();
    for (const std::string& l : once.Table()) EXPECT_EQ(l.find("the home page's"), std::string::npos) << l;
}

// A frame that began under a battle's loading screen is the battle's load as a player sees it: not slow however long,
// and marked so in the frame table beside the engine's level loads.
TEST(PlayTimingsTest, FramesUnderABattlesLoadingScreenAreNoSlowFrames) {
    PlayTimings t;
    const struct {
        double wall;
        bool level, screen;
    } frames[] = {{0.100, true, false}, {0.180, false, true}, {0.060, false, false}, {0.010, false, false}};
    for (const auto& f : frames) {
        PlayFrame frame = F("QuestBattle", f.wall, f.wall, false, "", false, false, f.level);
        frame.loadingScreen = f.screen;
        t.Frame(frame);
    }
    t.End();
    EXPECT_EQ(t.Summary().slow, (std::vector<size_t>{2}));
    const std::string csv = t.FramesCsv();
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "frame,screen,popup,wall_ms,cpu_ms,level_loading,server,download,play_cpu_ms,loading_screen");
    EXPECT_NE(csv.find("\n0,QuestBattle,,100.0,100.0,yes,no,no,0.0,no\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n1,QuestBattle,,180.0,180.0,no,no,no,0.0,yes\n"), std::string::npos) << csv;
}

// A frame is slow when it is over 33 ms and late for the rate it was paced to: a movie's frame at 30 frames a second
// takes 33.3 ms on time; one that missed a refresh at either rate is slow, and so is any long frame of an unpaced run.
TEST(PlayTimingsTest, AFrameOnTimeForItsPacedRateIsNoSlowFrame) {
    PlayTimings t;
    const struct {
        double wall, interval;
    } frames[] = {{1 / 30.0, 1 / 30.0}, {0.049, 1 / 30.0}, {0.051, 1 / 30.0}, {1 / 30.0, 1 / 60.0},
                  {0.030, 1 / 60.0},    {0.034, 0.0},      {0.020, 0.0}};
    for (const auto& f : frames) {
        PlayFrame frame = F("OpeningMovie", f.wall, 0.001, false);
        frame.interval = f.interval;
        t.Frame(frame);
    }
    t.End();
    EXPECT_EQ(t.Summary().slow, (std::vector<size_t>{2, 3, 5}));
}

// A screen replaced, or a popup gone, before it settled is counted up to its last frame and said never settled.
// The play's own sections are taken out of the frame they fall in: closed ones, nested ones counted once, and one
// still open at the turn, whose rest goes to the next frame.
TEST(PlayTimingsTest, ThePlaysOwnSectionsAreLeftOutOfTheFrames) {
    using R = Sample::ToolTime::Reading;
    Sample::ToolTime tool;
    // Frame 1: one section of 2 ms CPU, 3 ms wall, with a nested one inside it.
    tool.Begin(R{1.000, 10.000});
    tool.Begin(R{1.001, 10.001});
    tool.End(R{1.0015, 10.002});
    tool.End(R{1.002, 10.003});
    // Then a section open when the turn comes, 1 ms into it (the driver's turn inside its own section).
    tool.Begin(R{1.010, 10.010});
    R spent = tool.Turn(R{1.011, 10.012});
    EXPECT_NEAR(spent.cpu, 0.003, 1e-9);
    EXPECT_NEAR(spent.wall, 0.005, 1e-9);
    // Frame 2: the open section's rest after the turn, then nothing more.
    tool.End(R{1.014, 10.016});
    spent = tool.Turn(R{1.030, 10.040});
    EXPECT_NEAR(spent.cpu, 0.003, 1e-9);
    EXPECT_NEAR(spent.wall, 0.004, 1e-9);
    // Frame 3: no section at all; an end without a begin changes nothing.
    tool.End(R{1.040, 10.050});
    spent = tool.Turn(R{1.050, 10.060});
    EXPECT_EQ(spent.cpu, 0.0);
    EXPECT_EQ(spent.wall, 0.0);
}

TEST(PlayTimingsTest, WhatGoesBeforeSettlingIsMarked) {
    PlayTimings t;
    t.Stepped("tap \"Quest\"");
    t.Frame(F("Quest", 0.02, 0.01, false));
    t.Frame(F("Quest", 0.02, 0.01, false, "Not enough stamina"));
    t.Frame(F("Battle", 0.03, 0.02, false));
    t.Frame(F("Battle", 0.04, 0.03, true));
    t.End();
    const auto& openings = t.Openings();
    ASSERT_EQ(openings.size(), 3u);
    EXPECT_EQ(openings[0].what, "screen Quest");
    EXPECT_FALSE(openings[0].settled);
    EXPECT_EQ(openings[0].lastFrame, 1u);
    EXPECT_NEAR(openings[0].wall, 0.04, 1e-9);
    EXPECT_EQ(openings[1].what, "popup \"Not enough stamina\"");
    EXPECT_FALSE(openings[1].settled);
    EXPECT_EQ(openings[1].lastFrame, 1u);
    EXPECT_EQ(openings[2].what, "screen Battle");
    EXPECT_TRUE(openings[2].settled);
    // Its window is the step's: the frames the earlier screen took are part of the wait.
    EXPECT_EQ(openings[2].firstFrame, 0u);
    EXPECT_NEAR(openings[2].wall, 0.11, 1e-9);
    EXPECT_NE(t.Table()[1].find("(never settled)"), std::string::npos);
}

// A level asked for at once is loaded in the next frame's loading step, before its behaviours run: that frame is the
// one counted as a level load, not the frame that asked for it (whose end is when a turn first sees the load
// pending).
class LoadingFramesTest : public gametest::GameWorldTest {};

TEST_F(LoadingFramesTest, TheFrameThatCarriesALevelLoadIsTheOneCounted) {
    PreloadManager& queue = PreloadQueueInstance();
    LoadingFrames loading;
    loading.Turn(queue.IsLoadingOrQueued());  // the turn before the first frame
    std::vector<bool> counted, loadedIn;
    PreloadLevelOperation* level = nullptr;
    for (int frame = 0; frame < 4; ++frame) {
        const bool doneBefore = level != nullptr && level->IsDone();
        queue.UpdatePreloading();  // the player loop's loading step, early in the frame
        loadedIn.push_back(level != nullptr && level->IsDone() && !doneBefore);
        // A script of frame 1 asks for a level, as a screen change does.
        if (frame == 1) level = PreloadLevelOperation::LoadLevel("", "", -1, PreloadLevelOperation::kLoadLevel, true);
        counted.push_back(loading.Turn(queue.IsLoadingOrQueued()));
    }
    ASSERT_NE(level, nullptr);
    level->Release();
    EXPECT_EQ(loadedIn, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(counted, loadedIn);
}

// A battle's loading screen counts from the frame it first shows in, however soon after the last look at the scene it
// comes and however briefly it shows: the battle's level brings it hidden, the battle shows it as its load begins and
// hides it when the field is built, and the next battle's level brings another.
TEST_F(LoadingFramesTest, ABattlesLoadingScreenIsSeenInEachFrameItShows) {
    using Vantor::Games::QuestBattle::UI::LoadingUI;
    const auto level = [] {
        auto* go = managed::New<MorvaEngine::GameObject>(gametest::S("Loading"));
        go->SetActive(false);
        return go->AddComponent<LoadingUI>();
    };
    EXPECT_FALSE(Sample::PlayBattleLoadingScreenShows());
    std::vector<bool> seen;
    for (int battle = 0; battle < 2; ++battle) {
        managed::Handle<LoadingUI> screen(level());
        seen.push_back(Sample::PlayBattleLoadingScreenShows());
        screen.Get()->Show();
        seen.push_back(Sample::PlayBattleLoadingScreenShows());
        seen.push_back(Sample::PlayBattleLoadingScreenShows());
        screen.Get()->Hide();
        seen.push_back(Sample::PlayBattleLoadingScreenShows());
        MorvaEngine::Object::DestroyImmediate(screen.Get()->get_gameObject());
        seen.push_back(Sample::PlayBattleLoadingScreenShows());
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false, false, false, true, true, false, false}));
}

// The table marks each opening whose main-thread CPU is over its goal: 100 ms, and 150 ms for the first title and
// the first home page (they follow the start-up's and the sign-in's loads); a second title or home page has 100.
TEST(PlayTimingsTest, TheTableMarksEachOpeningOverItsGoal) {
    PlayTimings t;
    const struct {
        const char* screen;
        double cpu;
        bool over;
    } openings[] = {
        {"Title", 0.140, false}, {"MyPage", 0.149, false}, {"Shop", 0.101, true},
        {"MyPage", 0.120, true}, {"Title", 0.120, true},   {"Shop", 0.100, false},
    };
    for (const auto& o : openings) {
        t.Stepped(std::string("open ") + o.screen);
        t.Frame(F(o.screen, o.cpu, o.cpu, true));
    }
    t.End();
    const std::vector<std::string> table = t.Table();
    ASSERT_EQ(table.size(), std::size(openings) + 3);
    for (size_t i = 0; i < std::size(openings); ++i) {
        const std::string& line = table[i + 1];
        EXPECT_NE(line.find(std::string("screen ") + openings[i].screen), std::string::npos) << line;
        EXPECT_EQ(line.find("over its goal") != std::string::npos, openings[i].over) << line;
    }
    EXPECT_NE(table[1].find("140.0"), std::string::npos) << table[1];
    EXPECT_NE(table[3].find("(over its goal of 100.0 ms)"), std::string::npos) << table[3];
    EXPECT_NE(table[std::size(openings) + 1].find("3 of 6 openings over their goal"), std::string::npos)
        << table[std::size(openings) + 1];
}

}  // namespace
