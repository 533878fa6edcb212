// The hardware statistics report: form escaping, the version text without the driver, the flag bits,
// the hash, and one form per installation reaching a loopback service through the player's seams.

#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/DeviceIdentity.h"
#include "Classes/HardwareStats.h"
#include "Classes/tests/ShellWorld.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSeams.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "platform/ios/PlayerPrefs.h"
#include "platform/ios/UserDefaults.h"
#include "platform/ios/WWW.h"

namespace hardwarestats {
namespace {

std::string ReferenceMD5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr);
    std::string hex;
    char pair[3];
    for (unsigned int i = 0; i < size; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

TEST(HardwareStatsFormTest, EscapingKeepsUnreservedBytesAndEncodesTheRest) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {" ", "+"},
        {"&", "%26"},
        {"\xE3", "%e3"},
        {"-_.~", "-_.~"},
        {"Apple A8 GPU", "Apple+A8+GPU"},
        {"@&;:<>=?\"'/\\!#%+", "%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b"},
        {std::string("\x00\x1f\x7f\xff", 4), "%00%1f%7f%ff"},
        {"aZ09()*,[]{}|^`$", "aZ09()*,[]{}|^`$"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EscapeFormValue(c.in), c.out) << c.in;
}

TEST(HardwareStatsFormTest, DriverTextLeavesTheVersionOnlyFromIndexTwo) {
    struct Case {
        const char *version, *driver, *out;
    } cases[] = {
        {"OpenGL ES 3.2 Mesa 22.3.6", "Mesa 22.3.6", "OpenGL ES 3.2"},
        {"OpenGL ES 2.0 IMGSGX543-97 ", "IMGSGX543-97 ", "OpenGL ES 2.0"},  // ends with blank and driver
        {"OpenGL ES 3.0 Apple A8", "Apple", "OpenGL ES 3.0 A8"},            // found inside: only its own blank goes
        {"ab", "b", "ab"},                                                  // index 1: unchanged
        {"Mesa 22", "Mesa 22", "Mesa 22"},                                  // index 0: unchanged
        {"abX", "X", "a"},                                                  // index 2: the one byte before goes too
        {"OpenGL ES 3.2", "Metal", "OpenGL ES 3.2"},                        // absent
        {"OpenGL ES 3.2", "", "OpenGL ES 3.2"},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoveDriverFromVersionText(c.version, c.driver), c.out) << c.version;
}

TEST(HardwareStatsFormTest, FlagsAreTheFixedBitsPlusSettingsAndDepthSupportAndAlwaysNegative) {
    struct Case {
        bool build, depth, shadow;
        uint32_t flags;
    } cases[] = {
        {false, false, false, 0xC00008C0u}, {true, false, false, 0xC00008C2u}, {false, true, false, 0xC10008C0u},
        {false, false, true, 0xC20008C0u},  {true, true, true, 0xC30008C2u},
    };
    for (const Case& c : cases) {
        const uint32_t flags = HardwareStatsFlags(c.build, c.depth, c.shadow);
        EXPECT_EQ(flags, c.flags);
        EXPECT_LT(static_cast<int32_t>(flags), 0);
        HardwareStatsReport report;
        report.flags = flags;
        const std::string body = BuildHardwareStatsBody(report);
        EXPECT_NE(body.find("&flags=" + std::to_string(static_cast<int32_t>(flags)) + "&"), std::string::npos);
    }
}

HardwareStatsReport SampleReport() {
    HardwareStatsReport report;
    report.os = "iPhone OS 8.2";
    report.cpu = "arm64";
    report.gfxName = "Apple A8 GPU";
    report.gfxVendor = "Apple Inc.";
    report.gfxVersion = "OpenGL ES 3.0";
    report.gfxDriver = "Apple A8 GPU - 77.14";
    report.cpuCount = 2;
    report.ramMB = 1015;
    report.vramMB = 256;
    report.screenWidth = 750;
    report.screenHeight = 1334;
    report.platform = 8;
    report.flags = HardwareStatsFlags(true, true, false);
    report.appId = "com.example.game&co";
    report.uuid = "A1B2C3D4-0000-4000-8000-00000000AB&C";
    report.model = "iPhone7,2 &x";
    report.engineVersion = "4.6.5p4";
    report.build = "1.0 b=2";
    return report;
}

TEST(HardwareStatsFormTest, HashIsTheMD5OfThePrefixAndTheUnescapedValues) {
    HardwareStatsReport report = SampleReport();
    const std::string prefix = "0123456789abcdefghij!@#$%^&*";
    ASSERT_EQ(prefix.size(), 28u);
    const std::string hash = HardwareStatsHash(prefix, report);
    EXPECT_EQ(hash, ReferenceMD5Hex(prefix + report.uuid + report.os + report.cpu + report.gfxName + report.gfxVendor +
                                    report.gfxVersion));
    EXPECT_EQ(HardwareStatsHash(prefix, report), hash);
    report.gfxVersion += " ";
    EXPECT_NE(HardwareStatsHash(prefix, report), hash);
    // The prefix setting refuses anything but 28 printable characters.
    const std::string saved = GetHardwareStatsHashPrefix();
    EXPECT_FALSE(SetHardwareStatsHashPrefix("short"));
    EXPECT_FALSE(SetHardwareStatsHashPrefix(std::string(27, 'a') + "\n"));
    EXPECT_EQ(GetHardwareStatsHashPrefix(), saved);
    EXPECT_TRUE(SetHardwareStatsHashPrefix(prefix));
    EXPECT_EQ(GetHardwareStatsHashPrefix(), prefix);
    EXPECT_TRUE(SetHardwareStatsHashPrefix(saved));
}

TEST(HardwareStatsFormTest, BodyListsTheFieldsInOrderEscapingOnlyTheDescriptiveOnes) {
    HardwareStatsReport report = SampleReport();
    report.hash = "00112233445566778899aabbccddeeff";
    EXPECT_EQ(BuildHardwareStatsBody(report),
              "os=iPhone+OS+8.2&cpu=arm64&gfxname=Apple+A8+GPU&gfxvendor=Apple+Inc.&gfxversion=OpenGL+ES+3.0"
              "&gfxdriver=Apple+A8+GPU+-+77.14&cpucount=2&ram=1015&vram=256&screen=750+x+1334&platform=8"
              "&flags=-1056962366&hash=00112233445566778899aabbccddeeff&appId=com.example.game%26co"
              "&uuid=A1B2C3D4-0000-4000-8000-00000000AB&C&model=iPhone7,2 &x&morva=4.6.5p4&build=1.0 b=2");
}

// --- The report through the player's seams, received by a loopback service ------------------------

class HardwareStatsServiceTest : public testsupport::ShellWorldTest {
  protected:
    void SetUp() override {
        server_.Post("/HWStats.cgi", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex_);
            bodies_.push_back(request.body);
            contentTypes_.push_back(request.get_header_value("Content-Type"));
            response.set_content("ok", "text/plain");
        });
        server_.set_keep_alive_max_count(1);  // the connection closes with the answer: stop() need not wait
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        char folder[] = "/tmp/morva-hwstats-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
        ios::SetStandardUserDefaultsPath(folder_ + "/UserDefaults.prefs");

        previousSettings_ = GlobalManagerAt(kPlayerSettings);
        settings_ = CreateObject<PlayerSettings>();
        settings_->enableHWStatistics = true;
        settings_->iPhoneBundleIdentifier = "com.example.stats game";
        SetGlobalManagerAt(kPlayerSettings, settings_);

        savedSeams_ = GetPlayerSeams();
        InstallHardwareStatsSeams();
        savedEndpoint_ = GetHardwareStatsEndpoint();
        SetHardwareStatsEndpoint("http://127.0.0.1:" + std::to_string(port_) + "/");
        savedArgc_ = GetArgc();
        savedArgv_ = GetArgv();
        SetArguments({"player"});
    }
    void TearDown() override {
        PlayerSeams& seams = GetPlayerSeams();
        seams.releaseHardwareStatsRequest(&GetPlayerState().hardwareStatisticsRequest);
        seams = savedSeams_;
        SetHardwareStatsEndpoint(savedEndpoint_);
        SetGlobalManagerAt(kPlayerSettings, previousSettings_);
        DestroySingleObject(settings_);
        SetupArgv(savedArgc_, savedArgv_);
        server_.stop();
        thread_.join();
        unlink((folder_ + "/UserDefaults.prefs").c_str());
        rmdir(folder_.c_str());
    }

    // The command line keeps pointers into the vector; the fixture's own is put back before it goes.
    void SetArguments(std::vector<std::string> arguments) {
        arguments_ = std::move(arguments);
        argv_.clear();
        for (const std::string& argument : arguments_) argv_.push_back(argument.c_str());
        SetupArgv(static_cast<int>(argv_.size()), argv_.data());
    }

    // Start-up's call, then the request pumped until the service answered.
    void StartUp() {
        void** slot = &GetPlayerState().hardwareStatisticsRequest;
        GetPlayerSeams().sendHardwareStats(slot);
        if (*slot == nullptr) return;
        WWW* request = static_cast<WWW*>(*slot);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!request->IsDone() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(request->IsDone());
        EXPECT_EQ(request->GetError(), nullptr);
    }

    size_t ReceivedCount() {
        std::lock_guard<std::mutex> lock(mutex_);
        return bodies_.size();
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::vector<std::string> bodies_;
    std::vector<std::string> contentTypes_;
    std::string folder_;
    Morva::Object* previousSettings_ = nullptr;
    PlayerSettings* settings_ = nullptr;
    PlayerSeams savedSeams_;
    std::string savedEndpoint_;
    std::vector<std::string> arguments_;
    std::vector<const char*> argv_;
    int savedArgc_ = 0;
    const char* const* savedArgv_ = nullptr;
};

TEST_F(HardwareStatsServiceTest, OneFormPerInstallationReleasedAtShutdown) {
    StartUp();
    ASSERT_EQ(ReceivedCount(), 1u);
    EXPECT_TRUE(ReadBoolPreference("StatsDone", false));
    EXPECT_EQ(contentTypes_[0], "application/x-www-form-urlencoded");
    const std::string& body = bodies_[0];
    EXPECT_EQ(body.rfind("os=", 0), 0u) << body;
    EXPECT_NE(body.find("&platform=8&flags=-"), std::string::npos) << body;
    EXPECT_NE(body.find("&appId=com.example.stats+game&uuid=" + std::string(MorvaDeviceIdText()) + "&model="),
              std::string::npos)
        << body;
    // The hash the service gets matches the values it gets.
    const HardwareStatsReport report = CollectHardwareStats();
    EXPECT_NE(body.find("&hash=" +
                        ReferenceMD5Hex(GetHardwareStatsHashPrefix() + report.uuid + report.os + report.cpu +
                                        report.gfxName + report.gfxVendor + report.gfxVersion) +
                        "&"),
              std::string::npos)
        << body;
    EXPECT_EQ(body, BuildHardwareStatsBody(report));

    // A second start-up of the same installation sends nothing and keeps the first request.
    void* first = GetPlayerState().hardwareStatisticsRequest;
    StartUp();
    EXPECT_EQ(ReceivedCount(), 1u);
    EXPECT_EQ(GetPlayerState().hardwareStatisticsRequest, first);

    // Shutdown releases the request and clears the slot.
    GetPlayerSeams().releaseHardwareStatsRequest(&GetPlayerState().hardwareStatisticsRequest);
    EXPECT_EQ(GetPlayerState().hardwareStatisticsRequest, nullptr);
}

TEST_F(HardwareStatsServiceTest, NothingIsSentOrMarkedUnlessEveryConditionHolds) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool setting;
        bool endpoint;
    } cases[] = {
        {"batch mode", {"player", "-batchmode"}, true, true},
        {"automated", {"player", "-automated"}, true, true},
        {"setting off", {"player"}, false, true},
        {"no endpoint", {"player"}, true, false},
    };
    const std::string endpoint = GetHardwareStatsEndpoint();
    for (const Case& c : cases) {
        SetArguments(c.arguments);
        settings_->enableHWStatistics = c.setting;
        SetHardwareStatsEndpoint(c.endpoint ? endpoint : "");
        StartUp();
        EXPECT_EQ(GetPlayerState().hardwareStatisticsRequest, nullptr) << c.name;
        EXPECT_FALSE(ReadBoolPreference("StatsDone", false)) << c.name;
    }
    EXPECT_EQ(ReceivedCount(), 0u);
    // A later interactive start-up with the setting on still reports.
    SetArguments({"player"});
    settings_->enableHWStatistics = true;
    SetHardwareStatsEndpoint(endpoint);
    StartUp();
    EXPECT_EQ(ReceivedCount(), 1u);
}

// A GPU the player cannot run on stops graphics start-up before the report. (The passing path loads
// the global managers, which would change the world the other suites of this process share.)
int s_HardwareStatsSendsAtRefusal = 0;

TEST_F(HardwareStatsServiceTest, GraphicsStartUpRefusedByTheCapabilityCheckSendsNothing) {
    PlayerSeams& seams = GetPlayerSeams();
    seams.sendHardwareStats = [](void**) { ++s_HardwareStatsSendsAtRefusal; };
    seams.checkGraphicsCapabilities = []() -> const char* { return "no shaders"; };
    EXPECT_FALSE(PlayerInitEngineGraphics());
    EXPECT_EQ(s_HardwareStatsSendsAtRefusal, 0);
    EXPECT_EQ(ReceivedCount(), 0u);
}

}  // namespace
}  // namespace hardwarestats
