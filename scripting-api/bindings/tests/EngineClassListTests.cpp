#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Core/Objects/ClassRegistry.h"
#include "scripting-api/bindings/EngineClassList.h"

namespace EngineClassListSuite {

// Every entry of the lifecycle list is either recorded by RegisterAllEngineClasses or says what
// it waits for, never both; the list has 90 distinct IDs.
TEST(EngineClassListTest, BuiltEntriesAreRecordedAndTheRestSayWhatTheyWaitFor) {
    RegisterAllEngineClasses();
    std::set<int> ids;
    int pending = 0;
    for (const MorvaEngine::EngineClassEntry& entry : MorvaEngine::GetEngineClassList()) {
        EXPECT_TRUE(ids.insert(entry.classID).second) << "repeated " << entry.name;
        bool recorded = GetRegisterClassFunction(entry.classID) != nullptr;
        bool waiting = entry.pendingFor[0] != '\0';
        EXPECT_NE(recorded, waiting) << entry.name << " (" << entry.classID << ")"
                                     << (recorded ? " is built: clear its pending text" : " is not recorded");
        pending += waiting;
    }
    EXPECT_EQ(ids.size(), 90u);
    std::printf("engine classes waiting for their subsystems: %d of 90\n", pending);
}

}  // namespace EngineClassListSuite
