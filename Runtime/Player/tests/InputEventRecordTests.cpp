/*
 * Checks that event records own their command-name text: copy construction, assignment over an
 * empty or filled record, and self-assignment each leave the destination with its own string or
 * null.
 */
#include <gtest/gtest.h>

#include "Runtime/Input/InputEventQueue.h"

namespace {

// Two records never share a command-name text: copies own theirs, and assignment frees the old one.
TEST(InputEventRecord, CopiesOwnTheirCommandNames) {
    InputEvent fresh;
    EXPECT_EQ(fresh.type, InputEvent::kIgnore);
    EXPECT_EQ(fresh.GetCommandName(), nullptr);

    InputEvent command;
    command.type = 14;
    command.keyCode = 27;
    command.SetCommandName("Copy");
    InputEvent copy(command);
    ASSERT_NE(copy.GetCommandName(), nullptr);
    // Pointers are compared here, since equal text alone would not reveal a shared buffer.
    EXPECT_NE(copy.GetCommandName(), command.GetCommandName());
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
    EXPECT_EQ(copy.keyCode, 27);

    copy = fresh;
    EXPECT_EQ(copy.GetCommandName(), nullptr);
    EXPECT_EQ(copy.type, InputEvent::kIgnore);
    copy = command;
    command.SetCommandName("Paste");
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
    // Self-assignment must keep the text, although assignment normally frees the destination's old
    // name.
    const InputEvent& self = copy;
    copy = self;
    EXPECT_STREQ(copy.GetCommandName(), "Copy");
}

}  // namespace
