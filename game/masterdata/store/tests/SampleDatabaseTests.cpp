// Every registered master record reads the sample's master database whole: each SELECT_STMT prepares
// against the tables the sample data writes, with as many columns as the record reads, and every
// property of every row reads.
#include <gtest/gtest.h>

#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/masterdata/tests/RecordWalk.h"

namespace {
using masterdatatest::MasterDataTest;

class SampleDatabaseTest : public MasterDataTest {};

TEST_F(SampleDatabaseTest, EveryRecordReadsItsTableOfTheSampleDatabase) {
    WriteSampleMasterDatabase();
    const auto classes = masterdatatest::MasterRecordClasses();
    EXPECT_GE(classes.size(), 10u);
    int32_t rows = 0;
    for (managed::Class* k : classes) {
        const masterdatatest::RecordWalkResult result = masterdatatest::WalkRecords(k);
        EXPECT_EQ(result.error, nullptr) << result.className << ": "
                                         << (result.error ? result.error->ToString()->ToUTF8() : std::string());
        rows += result.records;
    }
    EXPECT_GT(rows, 0);
}

}  // namespace
