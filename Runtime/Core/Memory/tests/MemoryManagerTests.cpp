#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

TEST(MemoryLabels, NamesFollowNumbers) {
    EXPECT_STREQ(GetMemoryLabelName(MemoryLabel::Default), "Default");
    EXPECT_STREQ(GetMemoryLabelName(MemoryLabel::TempAlloc), "TempAlloc");
    EXPECT_STREQ(GetMemoryLabelName(MemoryLabel::WinRTTLS), "WinRTTLS");
    EXPECT_EQ(GetMemoryLabelName(MemoryLabel::Count), nullptr);
    EXPECT_EQ(kMemoryLabelCount, 87);
}

TEST(MemoryEntryPoints, AlignmentIsRaisedTo16) {
    const size_t aligns[] = {1, 4, 8, 16, 32, 64, 256};
    for (size_t a : aligns) {
        void* p = MORVA_MALLOC_ALIGNED(MemoryLabel::Default, 24, a);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % (a < 16 ? 16 : a), 0u) << a;
        MORVA_FREE(MemoryLabel::Default, p);
    }
}

TEST(MemoryEntryPoints, ReallocateKeepsContents) {
    char* p = static_cast<char*>(MORVA_MALLOC(MemoryLabel::String, 100));
    for (int i = 0; i < 100; ++i) p[i] = static_cast<char>(i);
    p = static_cast<char*>(MORVA_REALLOC(MemoryLabel::String, p, 10000));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(p[i], static_cast<char>(i));
    MORVA_FREE(MemoryLabel::String, p);
}

namespace {
struct Counted {
    static int alive;
    int value;
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;
}  // namespace

TEST(MemoryEntryPoints, NewAndDeleteConstructAndDestroy) {
    Counted* c = MORVA_NEW(Counted, MemoryLabel::Manager)(7);
    EXPECT_EQ(c->value, 7);
    EXPECT_EQ(Counted::alive, 1);
    MORVA_DELETE(c, MemoryLabel::Manager);
    EXPECT_EQ(Counted::alive, 0);
    MORVA_DELETE(static_cast<Counted*>(nullptr), MemoryLabel::Manager);
}
