#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/CullingState.h"

namespace {

std::vector<std::string>& CullingStateEvents() {
    static std::vector<std::string> events;
    return events;
}
void RecordCullingEndedFirst() {
    CullingStateEvents().push_back(IsCullingInProgress() ? "first:inside" : "first:after");
}
void RecordCullingEndedSecond() { CullingStateEvents().push_back("second"); }

TEST(CullingState, ListenersRunOnceWhenTheOutermostCullEndsInRegistrationOrder) {
    CullingStateEvents().clear();
    AddCullingEndedCallback(&RecordCullingEndedFirst);
    AddCullingEndedCallback(&RecordCullingEndedSecond);
    AddCullingEndedCallback(&RecordCullingEndedFirst);  // already listening: no second call

    EXPECT_FALSE(IsCullingInProgress());
    BeginCulling();
    BeginCulling();  // a cull started from inside another (a camera rendered from a callback)
    EXPECT_TRUE(IsCullingInProgress());
    EndCulling();
    EXPECT_TRUE(IsCullingInProgress());
    EXPECT_TRUE(CullingStateEvents().empty());
    EndCulling();
    EXPECT_FALSE(IsCullingInProgress());
    EXPECT_EQ(CullingStateEvents(), (std::vector<std::string>{"first:after", "second"}));

    // An unmatched end neither underflows nor calls anyone; a removed listener stays quiet.
    CullingStateEvents().clear();
    EndCulling();
    EXPECT_FALSE(IsCullingInProgress());
    RemoveCullingEndedCallback(&RecordCullingEndedFirst);
    BeginCulling();
    EndCulling();
    EXPECT_EQ(CullingStateEvents(), (std::vector<std::string>{"second"}));
    RemoveCullingEndedCallback(&RecordCullingEndedSecond);
}

}  // namespace
