#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plugins/ios/QMPCore.h"

namespace {
std::vector<std::string> g_lines;
void Capture(const char* line) { g_lines.emplace_back(line); }

TEST(QMPCoreLog, WritesTheTextLiterallyAndNullAsEmpty) {
    g_lines.clear();
    morva::plugins::SetDeviceLogWriter(&Capture);
    _QMPCore_Log("100% %s %n {0}");
    _QMPCore_Log(nullptr);
    morva::plugins::SetDeviceLogWriter(nullptr);
    EXPECT_EQ(g_lines, (std::vector<std::string>{"100% %s %n {0}", ""}));
}
}  // namespace
