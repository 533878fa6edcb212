/*
 * Checks the class registry: class IDs, names and base links, derivation tests, searches below a
 * class, and the effect of a repeated registration. The fixture brings the shared object model up
 * before each test, and the tests compare the registry's answers with the class table or with
 * fixed IDs. The registry outlives a test, so the two tests that add to it use IDs of their own,
 * 211 and 212.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Objects/tests/ObjectTestSupport.h"

namespace {

class ClassRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { EnsureObjectModelForTests(); }
};

TEST_F(ClassRegistryTest, EveryClassOfTheTableIsRegisteredUnderItsBase) {
    for (int i = 0; i < GetClassTableSize(); ++i) {
        const ClassTableEntry& entry = GetClassTableEntry(i);
        RTTI* record = FindClassRecord(entry.classID);
        ASSERT_NE(record, nullptr) << entry.name;
        EXPECT_STREQ(record->className, entry.name);
        EXPECT_EQ(record->isAbstract, entry.isAbstract) << entry.name;
        // The root's base is -1 in the table, but GetSuperClassID answers 0 for it, so the
        // expected value is mapped.
        EXPECT_EQ(GetSuperClassID(entry.classID), entry.baseClassID == -1 ? 0 : entry.baseClassID) << entry.name;
        EXPECT_TRUE(IsDerivedFrom(entry.classID, 0)) << entry.name;
        EXPECT_TRUE(IsDerivedFrom(entry.classID, entry.classID)) << entry.name;
        EXPECT_EQ(ClassIDForName(entry.name), entry.classID);
    }
}

TEST_F(ClassRegistryTest, DerivedClassTests) {
    // An ID without a class derives from nothing, not even the root: 7 and 300 against 0 give
    // false.
    struct Case {
        int derived, base;
        bool expected;
    } cases[] = {
        {4, 2, true},   {224, 4, true}, {224, 2, true}, {2, 4, false},    {114, 8, true},  {114, 18, true},
        {60, 53, true}, {60, 69, true}, {89, 27, true}, {48, 130, true},  {115, 49, true}, {5, 6, true},
        {5, 3, false},  {29, 3, true},  {1, 2, false},  {231, 230, true}, {74, 207, true}, {43, 2, false},
        {7, 0, false},  {0, 7, false},  {-1, 0, false}, {300, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDerivedFrom(c.derived, c.base), c.expected) << c.derived << " from " << c.base;
}

TEST_F(ClassRegistryTest, NamesAreCaseSensitiveAndUnknownOnesGiveDefaults) {
    EXPECT_EQ(ClassIDForName("Transform"), 4);
    EXPECT_EQ(ClassIDForName("transform"), -1);
    EXPECT_EQ(ClassIDForName("NetworkView"), -1);
    EXPECT_STREQ(ClassNameForID(7), "");
    EXPECT_EQ(FindClassRecord(7), nullptr);
    EXPECT_EQ(GetSuperClassID(0), 0);
    EXPECT_EQ(GetSuperClassID(114), 8);
    // An unregistered ID gives 0 just as the root does, so this result alone cannot tell the two
    // apart.
    EXPECT_EQ(GetSuperClassID(7), 0);
}

TEST_F(ClassRegistryTest, FindAllDerivedClassesOfComponent) {
    std::vector<int32_t> concrete;
    FindAllDerivedClasses(2, concrete, true);
    // The search includes the starting class, here 2 in first place. With the abstract classes it
    // gives 79 instead of 66: 13 more, as many as the IDs listed below.
    EXPECT_EQ(concrete.size(), 66u);
    ASSERT_GE(concrete.size(), 6u);
    EXPECT_EQ(std::vector<int32_t>(concrete.begin(), concrete.begin() + 6),
              (std::vector<int32_t>{2, 4, 20, 23, 33, 45}));
    std::vector<int32_t> all;
    FindAllDerivedClasses(2, all, false);
    EXPECT_EQ(all.size(), 79u);
    for (int id : {8, 25, 53, 56, 57, 69, 88, 133, 180, 181, 183, 229, 230})
        EXPECT_NE(std::find(all.begin(), all.end(), id), all.end()) << id;
}

TEST_F(ClassRegistryTest, TheFirstRegistrationOfAnIDWins) {
    AddClassToRegistry(211, 0, "FirstName211", 40, nullptr, true);
    AddClassToRegistry(211, 0, "SecondName211", 40, nullptr, true);
    EXPECT_STREQ(ClassNameForID(211), "FirstName211");
    EXPECT_EQ(ClassIDForName("SecondName211"), -1);
}

void LifetimeA() {}
void LifetimeB() {}

TEST_F(ClassRegistryTest, ADifferentSecondLifetimeRegistrationIsReported) {
    CapturedLog log;
    AddClassLifecycleCallbacks(212, LifetimeA, nullptr, nullptr, nullptr);
    AddClassLifecycleCallbacks(212, LifetimeA, nullptr, nullptr, nullptr);  // identical repeat: quiet
    EXPECT_EQ(log.Count("already registered"), 0u);
    AddClassLifecycleCallbacks(212, LifetimeB, nullptr, nullptr, nullptr);
    EXPECT_EQ(log.Count("ClassID: 212 is already registered. ClassID's have to be unique"), 1u);
    // The report does not block the second registration: LifetimeB has replaced LifetimeA.
    EXPECT_EQ(GetRegisterClassFunction(212), LifetimeB);
    // Clears the callbacks of 212 so that the process-wide table does not keep a test function.
    AddClassLifecycleCallbacks(212, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace
