// Chat lines drawn through the toolkit on Mesa's ES 3 device, 64 x 64 pixels at one unit a pixel, in the sample
// bitmap font at half its size: the chat screen adds a notice (orange), an activity (light blue) and a player's
// line (the bracketed name in 98FF91, the text white) to its table inside the list's clipping panel; a fourth
// line below the panel's region is not drawn, and nothing is drawn outside the region.
// The game's world is added by the friend badge's unit of this suite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/common/ScenePrefabs.h"
#include "game/menus/chat/ChatMessage.h"
#include "game/menus/chat/ChatScene.h"
#include "platform/managed/String.h"
#include "ui-toolkit/core/text/UIFont.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/tests/LiroPixelFixture.h"
#include "ui-toolkit/tests/SampleAtlas.h"
#include "ui-toolkit/tests/TestFonts.h"

namespace chatlinepixeltest {
namespace {

using MorvaEngine::Color;
using MorvaEngine::GameObject;
using MorvaEngine::Vector2;
using MorvaEngine::Vector3;
using MorvaEngine::Vector4;
using Vantor::Menus::Chat::ChatMessage;
using Vantor::Menus::Chat::ChatScene;

class ChatLinePixelTest : public liropixeltest::LiroPixelTest {
  protected:
    void SetUp() override {
        LiroPixelTest::SetUp();
        if (HasFatalFailure()) return;
        liroTest::ResetTextSettings();
        liroTest::BuildSampleAtlas(scene, shaders, sample);
        font = liroTest::BuildSampleFont(scene, sample);
        ASSERT_NE(font, nullptr);
        // The line as its prefab has it: a left-pivoted label with inline codes on, its height following the
        // text once the screen sets its width.
        linePrefab = scene.Make("Message");
        linePrefab->set_layer(5);
        auto* line = linePrefab->AddComponent<UILabel>();
        line->set_bitmapFont(font);
        line->set_fontSize(font->get_defaultSize() / 2);
        line->set_supportEncoding(true);
        line->set_pivot(UIWidget::Pivot::Left);
        line->set_overflowMethod(UILabel::Overflow::ResizeHeight);
        line->set_depth(2);
        linePrefab->SetActive(false);
        Vantor::Common::SetScenePrefabForTests(System::String::New(ChatScene::ChatPrefabPath), linePrefab);
        // The list: a clipping panel over units [-24, 24] x [-13, 30] with the table at its top-left corner. The
        // screen itself stays asleep on an inactive object: only its line adding is drawn.
        UIPanel* list = ClipPanel(root, Vector4{0, 8.5f, 48, 43}, Vector2{0, 0});
        GameObject* tableObject = scene.Child(list->get_gameObject(), "Table");
        tableObject->get_transform()->set_localPosition(Vector3{-24, 30, 0});
        table = tableObject->AddComponent<UITable>();
        table->columns = 1;
        GameObject* screenObject = scene.Make("Chat");
        screenObject->SetActive(false);
        chat = screenObject->AddComponent<ChatScene>();
        chat->chatTable = table;
        chat->chatMessageWidth = 48;
    }
    void TearDown() override {
        Vantor::Common::SetScenePrefabForTests(nullptr, nullptr);
        liroTest::ResetTextSettings();
        LiroPixelTest::TearDown();
    }
    void Add(ChatMessage::MessageType type, const char* name, const char* id, const char* text) {
        chat->AddChatChild(managed::New<ChatMessage>(type, System::String::New(name), System::String::New(id),
                                                     System::String::New(text)));
    }
    // Rows (from the bottom) and columns of the pixels of one colour, within 24 of each channel.
    struct Found {
        int count = 0, top = -1, bottom = 64, left = 64, right = -1;
    };
    static Found Where(const std::vector<uint8_t>& pixels, const std::vector<int>& colour) {
        Found out;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
                bool near = true;
                for (size_t c = 0; c < 3; ++c) near = near && std::abs(int(p[c]) - colour[c]) <= 24;
                if (!near) continue;
                ++out.count;
                out.top = std::max(out.top, y);
                out.bottom = std::min(out.bottom, y);
                out.left = std::min(out.left, x);
                out.right = std::max(out.right, x);
            }
        return out;
    }
    liroTest::SampleAtlas sample;
    UIFont* font = nullptr;
    GameObject* linePrefab = nullptr;
    UITable* table = nullptr;
    ChatScene* chat = nullptr;
};

TEST_F(ChatLinePixelTest, NoticeActivityAndPlayerLinesInTheirColoursClippedByTheList) {
    Add(ChatMessage::MessageType::Notice, "", "", "News");
    Add(ChatMessage::MessageType::Activity, "", "", "Won");
    Add(ChatMessage::MessageType::Player, "Mi", "900001", "ok");
    Add(ChatMessage::MessageType::Player, "Zed", "900002", "low");
    ASSERT_EQ(table->get_transform()->get_childCount(), 4);
    Draw();
    const std::vector<uint8_t> pixels = ReadPixelsRGBA(0, 0, 64, 64);
    const Found notice = Where(pixels, {255, 174, 16});
    const Found activity = Where(pixels, {140, 197, 255});
    const Found name = Where(pixels, {152, 255, 145});
    const Found text = Where(pixels, {255, 255, 255});
    for (const Found* found : {&notice, &activity, &name, &text}) EXPECT_GT(found->count, 8);
    // One line under the other, in the order they came.
    EXPECT_LT(activity.top, notice.bottom);
    EXPECT_LT(name.top, activity.bottom);
    // The player's text follows the bracketed name on its line.
    EXPECT_GT(text.left, name.left);
    EXPECT_LE(text.bottom, name.top);
    EXPECT_GE(text.top, name.bottom);
    // Lines start at the list's left edge (unit -24, column 8).
    for (const Found* found : {&notice, &activity, &name}) EXPECT_GE(found->left, 8);
    EXPECT_LE(notice.left, 10);
    // Nothing outside the list's region (columns 8 to 55, rows 19 to 61): the fourth line is cut away.
    int outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t* p = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
            const bool lit = p[0] != 0 || p[1] != 0 || p[2] != 0;
            if (lit && (x < 8 || x > 55 || y < 19 || y > 61)) ++outside;
        }
    EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace chatlinepixeltest
