// The screen check's rules on small screens of 960 x 640, each built with one fault (found, by its rule, on the
// object at fault) or none.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tools/sample-behaviours/ScreenCheck.h"

namespace screenchecktest {
namespace {

using Sample::ScreenItem;
using Sample::ScreenRect;
using Sample::ScreenRule;
using Kind = ScreenItem::Kind;

// Fills the fields that most rules need and leaves the rest at ScreenItem's defaults, so a case
// sets only the flags it is about. The drawn rectangle and the widget start out equal; a case
// about text leaving its widget must change one of them afterwards. Among pictures and labels the
// larger order is drawn later: a banner at 200 lies over a popup at 100. Among colliders the
// larger order gets the press first.
ScreenItem Item(Kind kind, const std::string& path, ScreenRect rect, int64_t order) {
    ScreenItem item;
    item.kind = kind;
    item.path = path;
    item.drawn = item.widget = rect;
    item.order = order;
    return item;
}

// The default order of 10 is above Frame's default of 1, so a label and a frame built without
// orders give text lying on its window. Cases about a label being covered depend on this 10 as
// well: the header's bar at 50 hides one, a sprite at 12 does too.
ScreenItem Label(const std::string& path, ScreenRect rect, const std::string& text, int64_t order = 10) {
    ScreenItem item = Item(Kind::Label, path, rect, order);
    item.text = text;
    return item;
}

// The frame flag marks a sprite as a plate or window and not a picture of something. The border
// and blank button cases rest on it: a framed button with no text or icon is expected to be
// reported.
ScreenItem Frame(const std::string& path, ScreenRect rect, int64_t order = 1) {
    ScreenItem item = Item(Kind::Sprite, path, rect, order);
    item.frame = true;
    return item;
}

// A texture whose picture is lettering.
ScreenItem Caption(const std::string& path, ScreenRect rect, int64_t order) {
    // The order has no default because cases need the picture on either side of a label. At 12
    // over a label of 10 the picture is the one reported; at 5 under a label of 10 it is the
    // label, so the finding falls on whichever text is drawn later.
    ScreenItem item = Item(Kind::Texture, path, rect, order);
    item.caption = true;
    return item;
}

// Marked in the layout as lying over the layout on purpose.
ScreenItem MarkedOverlay(ScreenItem item) {
    // The item comes in by value, so the mark lands on a copy and the call can wrap any other
    // builder inside a case's list.
    item.overlay = true;
    return item;
}

// A framed button with its caption.
std::vector<ScreenItem> CaptionedButton(const std::string& path, ScreenRect rect) {
    // The frame and the button share path, rectangle and order, and the caption is a child one
    // order above them. The caption is inset by 10 on each side: a button of {700, 40, 900, 100}
    // gets a label of {710, 50, 890, 90}. A rectangle less than 20 wide or high would give a label
    // turned inside out. The frame is at index 0, the button at 1 and the caption at 2.
    return {Frame(path, rect, 5), Item(Kind::Button, path, rect, 5),
            Label(path + "/Label", {rect.x0 + 10, rect.y0 + 10, rect.x1 - 10, rect.y1 - 10}, "OK", 6)};
}

// Lets a case adjust its items inside the braces of the case list, where no statements can stand.
// The lambdas address items by position, i[0] being the first one in the braces, so putting a new
// item before the others shifts each index the lambda uses.
template <class F>
std::vector<ScreenItem> With(std::vector<ScreenItem> items, F change) {
    // The change works on this function's own copy and may also append to it. Appending can move
    // the vector's storage, so a lambda must not keep a reference to an element across a
    // push_back.
    change(items);
    return items;
}

// Only the rule and the path of a finding are compared in the case lists. The wording that follows
// them is checked apart, through ScreenFindingLine, in the tests that ask for one exact line.
struct Found {
    ScreenRule rule;
    std::string path;
};

// An empty expected list is a claim of its own: the screen must give no finding at all, under any
// rule. The name is printed when the case fails, so it should tell the situation without the code.
struct Case {
    const char* name;
    std::vector<ScreenItem> items;
    std::vector<Found> expected;
};

// The control for the other cases, with texts that come close to a rule without breaking it.
// "Lv.10" stands next to the impossible "Lv.0", "12:05" next to "631171:05", and "Enter your name"
// contains the format key "name" as an ordinary word. A rule made too eager shows up here first.
std::vector<ScreenItem> CleanScreen() {
    std::vector<ScreenItem> items = {
        Item(Kind::Texture, "Root/Background", {-20, -20, 980, 660}, 0),  // bleeds past every edge: spans the screen
        Frame("Root/Window", {200, 100, 760, 540}),
        Label("Root/Window/Title", {220, 480, 680, 520}, "ボスを3体倒す"),
        Label("Root/Window/Level", {220, 420, 400, 450}, "Lv.10"),
        Label("Root/Window/Time", {420, 420, 600, 450}, "12:05"),
        Label("Root/Window/Prompt", {220, 360, 740, 400}, "Enter your name"),
    };
    // The button at {380, 120, 580, 180} gets its caption at {390, 130, 570, 170}, and all of it
    // lies inside the window, so neither a border nor an edge is crossed.
    for (ScreenItem& item : CaptionedButton("Root/Window/OK", {380, 120, 580, 180})) items.push_back(item);
    // This button has a picture and no caption. Its sprite shares path, rectangle and order with
    // the button item added after it, and the frame flag stays unset, so it is expected to pass
    // without any text on it.
    ScreenItem icon = Item(Kind::Sprite, "Root/Window/Close", {700, 480, 740, 520}, 7);
    items.push_back(icon);
    items.push_back(Item(Kind::Button, "Root/Window/Close", {700, 480, 740, 520}, 7));
    return items;
}

// Stands in for the names a program would collect from its texts. It is shared by every case, so a
// key added here can turn a label of an unrelated case, or of the clean screen, into a placeholder
// finding.
Sample::ScreenCheckContext Context() {
    Sample::ScreenCheckContext context;
    // These are matched without their braces: "param" is found inside "バトルparam回", "value" before
    // a percent sign, and "name" when it is the whole text. Text that still has its braces, as in
    // "ボスを{param}体倒す", has a case of its own.
    context.formatKeys = {"param", "value", "name"};
    // The key appears as the whole text of a label in the case on braces and dictionary keys,
    // which is how an entry that was never looked up would show.
    context.dictionaryKeys = {"mission_daily_title_boss"};
    return context;
}

// Each case finds what it expects, in order, and nothing else.
void ExpectFindings(const std::vector<Case>& cases) {
    // Built once and const, so no case can change what a later one is checked against.
    const Sample::ScreenCheckContext context = Context();
    for (const Case& c : cases) {
        const std::vector<Sample::ScreenFinding> findings = Sample::CheckScreen(c.items, context);
        // The findings are put into text before anything is compared, so a failure prints all that
        // was found on the screen and not only the entry that differs.
        std::string seen;
        for (const Sample::ScreenFinding& f : findings) seen += Sample::ScreenFindingLine("S", f) + "\n";
        // An ASSERT because the loop below uses the same index for both lists; with unequal sizes
        // it could read past the end of the expected ones. It returns from this function, so the
        // first case with a wrong count also ends the run of the cases after it. A wrong rule or
        // path is only an EXPECT and lets the rest go on.
        ASSERT_EQ(findings.size(), c.expected.size()) << c.name << ":\n" << seen;
        for (size_t i = 0; i < findings.size(); ++i) {
            // Compared place by place, so the right findings in another order fail too. When a
            // case expects several, they must be listed in the order CheckScreen returns them.
            EXPECT_EQ(findings[i].rule, c.expected[i].rule) << c.name << ":\n" << seen;
            EXPECT_EQ(findings[i].path, c.expected[i].path) << c.name << ":\n" << seen;
        }
    }
}

TEST(ScreenCheck, FindsEachFaultOnTheObjectAtFaultAndNothingOnACleanScreen) {
    // Rectangles are written x0, y0, x1, y1 on a screen of 960 x 640. Cases often come in pairs
    // that differ in one flag or one number, the first showing the fault and the second the
    // nearest layout that is allowed. Changing one of a pair usually means looking at its
    // neighbour.
    const std::vector<Case> cases = {
        {"clean", CleanScreen(), {}},
        {"label past the right edge",
         {Label("Root/Tip", {900, 10, 990, 40}, "100.00%")},
         {{ScreenRule::OffScreen, "Root/Tip"}}},
        {"sprite cut at the left edge",
         {Item(Kind::Sprite, "Root/Item", {-30, 100, 50, 180}, 1)},
         {{ScreenRule::OffScreen, "Root/Item"}}},
        {"label wholly off the screen is not seen", {Label("Root/Away", {1000, 10, 1100, 40}, "Skip")}, {}},
        {"a clipped page past the edge shows only its part inside its panel",
         With({Item(Kind::Texture, "Root/Pages/Page2/Banner", {525, 300, 985, 530}, 1)},
              [](std::vector<ScreenItem>& i) {
                  // Both flags are needed here: clipped makes the panel limit what is seen, and
                  // clipScrolls says that being cut by this panel is normal, as for a page on its
                  // way in.
                  i[0].clipped = i[0].clipScrolls = true;
                  // The banner spans x 525 to 985, which is 25 past the screen. The panel ends at
                  // 540, so only 525 to 540 is visible and nothing is off the screen.
                  i[0].clip = {40, 100, 540, 560};
              }),
         {}},
        {"a panel reaching past the edge lets its page show there",
         With({Item(Kind::Texture, "Root/Pages/Page2/Banner", {525, 300, 985, 530}, 1)},
              [](std::vector<ScreenItem>& i) {
                  i[0].clipped = i[0].clipScrolls = true;
                  // The same banner with the panel now ending at 1000. The clip no longer hides
                  // the part beyond 960, so the 25 units from 960 to 985 count and the banner is
                  // reported.
                  i[0].clip = {40, 100, 1000, 560};
              }),
         {{ScreenRule::OffScreen, "Root/Pages/Page2/Banner"}}},
        {"text cut by its widget",
         With({Label("Root/Name", {10, 10, 200, 40}, "A long speaker name")},
              [](std::vector<ScreenItem>& i) { i[0].textCut = true; }),
         {{ScreenRule::Overflow, "Root/Name"}}},
        {"text drawn past its widget",
         With({Label("Root/Count", {10, 10, 200, 40}, "0/1000")},
              [](std::vector<ScreenItem>& i) {
                  // Only the widget shrinks; the drawn rectangle still ends at x 200. The text
                  // therefore runs 100 past its widget, which ends at 100.
                  i[0].widget = {10, 10, 100, 40};
              }),
         {{ScreenRule::Overflow, "Root/Count"}}},
        {"a number whose widget follows its text, its rim drawn past it",
         With({Label("HUD/Damages/Damage", {524, 300, 623, 340}, "610")},
              [](std::vector<ScreenItem>& i) {
                  // The drawn text reaches past the widget on every side: by 2 at the left, 4 at
                  // the right, and 2 at the bottom and the top.
                  i[0].widget = {526, 302, 619, 338};
                  // With this flag the widget takes its size from the text, so the overhang of a
                  // few units is the outline of the letters and not text too long for its place.
                  // The case before has no such flag and is reported.
                  i[0].fitsText = true;
              }),
         {}},
        {"row cut by its popup's clipping",
         With({Label("Popup/List/Row", {100, 100, 500, 140}, "Link")},
              [](std::vector<ScreenItem>& i) {
                  // clipScrolls stays unset, so this is a fixed panel. The row covers y 100 to 140
                  // and the clip starts at 120: half of the row is lost, and nothing could bring
                  // it into view.
                  i[0].clipped = true;
                  i[0].clip = {100, 120, 500, 400};
              }),
         {{ScreenRule::Clipped, "Popup/List/Row"}}},
        {"a scrolling list shows rows partly",
         With({Label("Popup/List/Row", {100, 100, 500, 140}, "Link")},
              [](std::vector<ScreenItem>& i) {
                  // Row and clip are the same as in the case before; clipScrolls alone turns the
                  // finding into none, since a list that scrolls can bring the cut half into view.
                  i[0].clipped = i[0].clipScrolls = true;
                  i[0].clip = {100, 120, 500, 400};
              }),
         {}},
        {"labels stacked",
         {Label("Result/Exp", {100, 100, 300, 130}, "EXP +120", 10),
          Label("Result/Gold", {110, 110, 310, 140}, "Gold +50", 11)},
         {{ScreenRule::Overlap, "Result/Gold"}}},
        {"a badge marked as lying over its button",
         With(CaptionedButton("Menu/Gifts", {100, 100, 200, 160}),
              [](std::vector<ScreenItem>& i) {
                  // The badge shares a corner of 20 x 20 with the button, x 180 to 200 and y 140
                  // to 160, and also touches the caption, which ends at {190, 150}. The overlay
                  // mark has to excuse both.
                  ScreenItem badge = Label("Menu/Badge", {180, 140, 220, 170}, "3", 20);
                  badge.overlay = true;
                  i.push_back(badge);
              }),
         {}},
        {"a banner drawn over a popup's caption",
         {Frame("Popup/Window", {100, 100, 800, 500}, 100),
          Label("Popup/Window/Message", {150, 300, 750, 340}, "Hi", 101),
          Label("Banner/Text", {0, 290, 960, 330}, "Mission cleared", 200)},
         {{ScreenRule::Overlap, "Banner/Text"}}},
        {"the mission banner drawn over a popup's window",
         With({Frame("Popup/Window", {100, 100, 800, 500}, 100),
               Label("Popup/Window/Message", {150, 400, 750, 440}, "Use Game Center?", 101),
               Frame("Banner", {30, 260, 930, 370}, 200), Label("Banner/Text", {300, 290, 660, 330}, "Mission", 201)},
              [](std::vector<ScreenItem>& i) { i[0].popup = i[1].popup = true; }),
         {{ScreenRule::Overlap, "Banner"}, {ScreenRule::Overlap, "Banner/Text"}}},
        {"a cloud marked as drifting past the edge",
         With({Item(Kind::Sprite, "Sky/Cloud", {-90, 500, 110, 600}, 1)},
              [](std::vector<ScreenItem>& i) { i[0].overlay = true; }),
         {}},
        {"a popup's window covers the screen's labels under it",
         {Label("Screen/Name", {150, 300, 400, 340}, "name", 10), Frame("Popup/Window", {100, 100, 800, 500}, 100),
          Label("Popup/Window/Message", {150, 300, 750, 340}, "Hi", 101)},
         {}},
        {"an opaque sprite drawn between two overlapping labels hides the overlap",
         With({Label("Screen/Under", {20, 100, 300, 130}, "under", 10), Frame("Popup/Window", {50, 50, 400, 400}, 100),
               Label("Popup/Over", {110, 110, 310, 140}, "over", 101)},
              [](std::vector<ScreenItem>& i) { i[1].popup = i[2].popup = true; }),
         {}},
        {"a caption picture over a skill's name",
         {Label("Detail/Status/LinkSkillName", {500, 200, 760, 228}, "ソウルリンク", 10),
          Caption("Detail/CharalinkTexture", {520, 190, 640, 214}, 12)},
         {{ScreenRule::Overlap, "Detail/CharalinkTexture"}}},
        {"a caption picture hiding a label whole is still a second text over it",
         {Label("Result/Row/Skill", {110, 110, 200, 130}, "攻撃アップ", 10),
          Caption("Result/Row/Caption", {100, 100, 260, 140}, 12)},
         {{ScreenRule::Overlap, "Result/Row/Caption"}}},
        {"a label over a caption picture",
         {Caption("Home/FriendCaption", {100, 100, 220, 132}, 5),
          Label("Home/Count", {200, 110, 260, 130}, "3/50", 10)},
         {{ScreenRule::Overlap, "Home/Count"}}},
        {"caption pictures apart, on their buttons and marked as lying over on purpose",
         {Frame("Detail/Powerup", {300, 60, 450, 104}, 8), Item(Kind::Button, "Detail/Powerup", {300, 60, 450, 104}, 8),
          Caption("Detail/Powerup/Caption", {315, 70, 435, 94}, 9), Frame("Detail/Soul", {460, 60, 610, 104}, 8),
          Item(Kind::Button, "Detail/Soul", {460, 60, 610, 104}, 8),
          Caption("Detail/SoulCaption", {475, 70, 595, 94}, 9),
          Label("Detail/Name", {300, 300, 560, 328}, "ソウルリンク", 10),
          Caption("Detail/Above", {300, 340, 420, 364}, 9),
          MarkedOverlay(Caption("Detail/Stamp", {320, 290, 440, 330}, 20))},
         {}},
        {"a picture that is no caption under a label",
         {Item(Kind::Texture, "Detail/Portrait", {100, 100, 400, 400}, 1),
          Label("Detail/Portrait/Name", {120, 120, 300, 150}, "Ema", 10)},
         {}},
        {"a thumbnail laid across part of a button, and a button over part of a figure",
         With(CaptionedButton("Result/Home", {700, 40, 900, 100}),
              [](std::vector<ScreenItem>& i) {
                  // Covers x 700 to 740 of the button and also the start of its caption at 710.
                  // Two findings come from this one sprite: the caption as text partly hidden, and
                  // the thumbnail as a picture lying across a button.
                  i.push_back(Item(Kind::Sprite, "Result/Party/Thumb", {660, 60, 740, 140}, 20));
                  // Here the order is reversed: the figure at order 1 lies under the button at 5,
                  // and they share x 250 to 300. The finding still names the picture, not the
                  // button drawn over it.
                  i.push_back(Item(Kind::Texture, "Shop/Figure", {100, 200, 300, 600}, 1));
                  for (ScreenItem& item : CaptionedButton("Shop/Banner", {250, 300, 600, 400})) i.push_back(item);
              }),
         {{ScreenRule::Overlap, "Result/Home/Label"},
          {ScreenRule::Overlap, "Result/Party/Thumb"},
          {ScreenRule::Overlap, "Shop/Figure"}}},
        {"pictures on, around and over buttons as laid out",
         With(CaptionedButton("Menu/Go", {100, 100, 300, 160}),
              [](std::vector<ScreenItem>& i) {
                  // Wholly inside the button and at the same order, so it belongs to the button
                  // and does not lie across it.
                  i.push_back(Item(Kind::Sprite, "Menu/GoIcon", {110, 110, 150, 150}, 5));  // its icon
                  i.push_back(Frame("Menu/Window", {50, 50, 400, 300}, 1));                 // its window
                  // Covers the whole screen, button included, at a later order. Being see-through
                  // and spanning the screen, it is expected to count as dimming and not as a
                  // picture over the button.
                  ScreenItem veil = Item(Kind::Sprite, "Mask", {0, 0, 960, 640}, 30);       // a dimming veil
                  veil.alpha = 0.5f;
                  i.push_back(veil);
                  i.push_back(MarkedOverlay(Item(Kind::Sprite, "Tutorial/Finger", {250, 130, 330, 210}, 40)));
                  // Hides x 250 to 300 of the button. Its popup flag tells it from a sprite of the
                  // screen itself, so covering part of what lies behind is allowed.
                  ScreenItem window = Frame("Popup/Window", {250, 20, 700, 400}, 100);  // a popup's, over the screen
                  window.popup = true;
                  i.push_back(window);
              }),
         {}},
        {"a label lying in part under a sprite",
         {Label("Link/Stats/HpValue", {100, 100, 200, 130}, "1310", 10),
          Item(Kind::Sprite, "Link/Slots/Slot/Thumb", {180, 90, 276, 186}, 12)},
         {{ScreenRule::Overlap, "Link/Stats/HpValue"}}},
        {"a label over a sprite, under a veil, and over its own mark",
         With({Item(Kind::Sprite, "Link/Row/Frame", {100, 100, 400, 200}, 2),
               Label("Link/Row/Name", {120, 150, 300, 180}, "トウマ", 10),
               Item(Kind::Sprite, "Link/Row/Name/Mark", {280, 150, 310, 180}, 12),
               Item(Kind::Sprite, "Link/Row/Disabled", {100, 100, 400, 200}, 20)},
              [](std::vector<ScreenItem>& i) { i[3].alpha = 0.5f; }),
         {}},
        {"widgets under the menu header, hidden or in part",
         With(CaptionedButton("Prepare/Tab", {100, 560, 200, 600}),
              [](std::vector<ScreenItem>& i) {
                  // Reaches under the header's bar as well, yet is not expected among the
                  // findings: a background that fills the screen is meant to continue there.
                  i.push_back(Item(Kind::Texture, "Background", {0, 0, 960, 640}, 0));
                  // At y 590 to 620 this title lies entirely within the bar's 572 to 636, and its
                  // default order of 10 is below the bar's 50, so it is hidden whole. The tab, at
                  // 560 to 600, is hidden only in part; both are findings. The label after this
                  // one ends at 530 and stays clear.
                  i.push_back(Label("Prepare/Title", {300, 590, 500, 620}, "準備"));
                  i.push_back(Label("Prepare/Below", {300, 500, 500, 530}, "クエスト"));
                  // The bar runs 88 past the screen on both the left and the right. Since it spans
                  // the full width, it is not itself reported as off the screen.
                  ScreenItem bar = Frame("UI Root/MenuHeader/Bar", {-88, 572, 1048, 636}, 50);
                  // Slightly see-through, but still counted as hiding what lies under it. Compare
                  // the veils at 0.5, which only dim.
                  bar.alpha = 0.92f;
                  bar.header = true;
                  // The header's own text is drawn over the bar at 52. The header flag keeps it
                  // from being judged as a widget of the screen that got in the way.
                  ScreenItem back = Label("UI Root/MenuHeader/Back/Label", {20, 590, 100, 620}, "Back", 52);
                  back.header = true;
                  i.push_back(bar);
                  i.push_back(back);
              }),
         {{ScreenRule::UnderHeader, "Prepare/Tab"},
          {ScreenRule::UnderHeader, "Prepare/Tab/Label"},
          {ScreenRule::UnderHeader, "Prepare/Title"}}},
        {"a screen's labels drawn over the menu header, and the header's own",
         With({Label("Ranking/Tabs/Tab_1/Name", {150, 560, 230, 584}, "ブロンズ", 60),
               Caption("Ranking/Banner", {300, 590, 420, 620}, 61),
               Label("Ranking/Below", {300, 500, 500, 530}, "10位", 60)},
              [](std::vector<ScreenItem>& i) {
                  // The same bar as in the case before, but the screen's labels now have orders 60
                  // and 61, above its 50. The tab's name covers y 560 to 584 and so enters the bar
                  // by 12, which is enough; the label ending at 530 never reaches it.
                  ScreenItem bar = Frame("UI Root/MenuHeader/Bar", {-88, 572, 1048, 636}, 50);
                  bar.alpha = 0.92f;
                  bar.header = true;
                  // Lies over the bar too, but as part of the header it is no finding. Its
                  // rectangle keeps clear of the tab's name, which ends at y 584, and of the
                  // banner, which starts at x 300, so no overlap is added to the expected list.
                  ScreenItem title = Label("UI Root/MenuHeader/Title", {110, 590, 260, 620}, "ランキング", 52);
                  title.header = true;
                  i.push_back(bar);
                  i.push_back(title);
              }),
         {{ScreenRule::OverHeader, "Ranking/Tabs/Tab_1/Name"}, {ScreenRule::OverHeader, "Ranking/Banner"}}},
        {"a page laid over the whole screen and its header",
         With({Frame("UI Root/MenuHeader/Bar", {-88, 572, 1048, 636}, 50),
               Item(Kind::Texture, "UI Root/WebView/Container", {0, 0, 960, 640}, 300),
               Label("UI Root/WebView/Container/Close/Label", {400, 590, 560, 620}, "閉じる", 301)},
              [](std::vector<ScreenItem>& i) { i[0].header = true; }),
         {}},
        {"a title run across the next box's border, a caption across a panel's, text inside and a level on its "
         "portrait",
         With({Label("UI Root/MenuHeader/Title", {110, 590, 266, 620}, "チームバトル", 52),
               Frame("UI Root/MenuHeader/Bp", {248, 580, 456, 628}, 51),
               Frame("Detail/Status/SlotBg", {100, 100, 500, 400}, 5),
               Label("Detail/Gacha/NewCharacter", {250, 380, 650, 430}, "新キャラクター獲得！", 20),
               Label("Detail/Status/SlotBg/Name", {120, 300, 480, 340}, "アオイ", 20),
               Label("Detail/Status/Hp", {120, 250, 480, 290}, "HP 1310", 20),
               Item(Kind::Sprite, "Detail/Icon", {300, 255, 320, 285}, 5),
               Item(Kind::Texture, "HUD/Status/Thumb/Small/Thumbnail", {600, 100, 680, 180}, 5),
               Label("HUD/Status/Level", {600, 90, 680, 116}, "Lv.12", 20)},
              [](std::vector<ScreenItem>& i) { i[0].header = i[1].header = true; }),
         {{ScreenRule::AcrossBorder, "UI Root/MenuHeader/Title"},
          {ScreenRule::AcrossBorder, "Detail/Gacha/NewCharacter"}}},
        {"the header's plates interlocking, marked alone, and the values on them run into each other",
         With({Frame("UI Root/MenuHeader/Ap", {100, 580, 300, 628}, 51),
               Item(Kind::Button, "UI Root/MenuHeader/Ap", {100, 580, 300, 628}, 51),
               Frame("UI Root/MenuHeader/Coin", {285, 580, 445, 628}, 51),
               Item(Kind::Button, "UI Root/MenuHeader/Coin", {285, 580, 445, 628}, 51),
               Label("UI Root/MenuHeader/Ap/Value", {226, 592, 296, 614}, "120/120", 53),
               Label("UI Root/MenuHeader/Coin/Value", {290, 592, 430, 614}, "1,234,567", 53)},
              [](std::vector<ScreenItem>& i) {
                  // Every item belongs to the header here, so none is judged against it as a
                  // widget of the screen; only the rules between the items themselves remain.
                  for (ScreenItem& item : i) item.header = true;
                  // Marks the first four items, the sprite and button of each plate, and leaves
                  // out the two values. The plates share x 285 to 300 and are excused. The values
                  // share x 290 to 296 and are not, so the mark on a plate does not extend to the
                  // text on it. Both values have order 53, and the one later in the list is
                  // reported.
                  for (int plate = 0; plate < 4; ++plate) i[plate].overlay = true;
              }),
         {{ScreenRule::Overlap, "UI Root/MenuHeader/Coin/Value"}}},
        {"a veil drawn over its popup's window, and the screen's labels under it",
         With({Label("Present/List/Row/Name", {100, 400, 400, 430}, "ソウルピース", 10),
               Frame("Popup/Received/Window", {200, 100, 760, 540}, 100),
               Item(Kind::Texture, "Popup/Received/Item", {440, 300, 520, 380}, 101),
               Item(Kind::Texture, "Popup/Received/Mask", {0, 0, 960, 640}, 102),
               Label("Popup/Received/Close/Label", {400, 120, 560, 160}, "閉じる", 110)},
              [](std::vector<ScreenItem>& i) {
                  // Starts at 1 because item 0 is a label of the screen behind the popup. The
                  // comma joins two assignments into one loop body, so both apply to each k.
                  for (size_t k = 1; k < i.size(); ++k) i[k].popup = true, i[k].popupRoot = "Popup/Received";
                  // The veil at order 102 dims the window at 100 and the picture at 101, which are
                  // of its own popup. The close label at 110 is above it, and the screen's label
                  // at 10 is meant to be dimmed, so neither is reported.
                  i[3].alpha = 0.5f;
              }),
         {{ScreenRule::UnderDimming, "Popup/Received/Window"}, {ScreenRule::UnderDimming, "Popup/Received/Item"}}},
        {"a popup's veil under its window, and a second popup's veil over the first",
         With({Item(Kind::Texture, "Popup/StatusUp/Mask", {0, 0, 960, 640}, 90),
               Frame("Popup/StatusUp/Window", {200, 100, 760, 540}, 100),
               Label("Popup/StatusUp/Window/Title", {250, 480, 700, 520}, "ステータス強化", 101),
               Item(Kind::Texture, "Popup/Confirm/Mask", {0, 0, 960, 640}, 200),
               Frame("Popup/Confirm/Window", {300, 200, 660, 440}, 210)},
              [](std::vector<ScreenItem>& i) {
                  // The root tells which popup an item belongs to. Items 0 to 2 form the first
                  // popup and 3 to 4 the second, so these bounds have to follow the list above if
                  // an item is added.
                  for (size_t k = 0; k < 3; ++k) i[k].popup = true, i[k].popupRoot = "Popup/StatusUp";
                  for (size_t k = 3; k < 5; ++k) i[k].popup = true, i[k].popupRoot = "Popup/Confirm";
                  // The first veil, at 90, is under its own window at 100. The second, at 200,
                  // dims the first popup, but its root differs, and dimming a popup that lies
                  // behind is what a veil is for.
                  i[0].alpha = i[3].alpha = 0.5f;
              }),
         {}},
        {"a message popup over a popup's rows",
         With({Frame("Popup/Gold/Window/Grid/Item/Bg", {200, 300, 760, 410}, 100),
               Label("Popup/Gold/Window/Grid/Item/Name", {300, 340, 500, 370}, "100ゴールド", 101),
               Frame("CommonPopup/Container/Window", {240, 170, 720, 470}, 200),
               Label("CommonPopup/Container/Window/Message", {300, 380, 660, 410}, "購入完了", 201)},
              [](std::vector<ScreenItem>& i) {
                  // All four items are in popups, so the message window at order 200 may cover the
                  // row at 100 and 101. A banner without the popup flag, drawn over a popup's
                  // window, is reported in an earlier case.
                  i[0].popup = i[1].popup = i[2].popup = i[3].popup = true;
                  // Two different roots make this one popup over another. The row's name, {300,
                  // 340, 500, 370}, is wholly inside the message window, while its plate sticks
                  // out at both sides; neither counts as a fault.
                  i[0].popupRoot = i[1].popupRoot = "Popup/Gold";
                  i[2].popupRoot = i[3].popupRoot = "CommonPopup";
              }),
         {}},
        {"a window the screen opens over its own widgets behind its veil, and one over the window without one",
         With({Label("Prepare/Power/Value", {100, 400, 300, 430}, "9,000", 10),
               Item(Kind::Button, "Prepare/Tactics", {100, 300, 300, 356}, 10),
               Item(Kind::Sprite, "Prepare/Tactics", {100, 300, 300, 356}, 10),
               Label("Prepare/Tactics/Name", {150, 310, 250, 346}, "攻撃", 11),
               Item(Kind::Texture, "Prepare/TacticsPopup/Dim", {0, 0, 960, 640}, 59),
               Frame("Prepare/TacticsPopup/Content", {250, 140, 710, 500}, 60),
               Label("Prepare/TacticsPopup/Content/Note", {560, 400, 700, 430}, "ゴロウ", 70),
               Frame("Prepare/OtherPopup/Content", {620, 380, 900, 600}, 80)},
              [](std::vector<ScreenItem>& i) { i[4].alpha = 0.5f; }),
         {{ScreenRule::Overlap, "Prepare/TacticsPopup/Content/Note"}}},
        {"a framed button without caption or icon",
         {Frame("Menu/Go", {100, 100, 300, 160}, 5), Item(Kind::Button, "Menu/Go", {100, 100, 300, 160}, 5)},
         {{ScreenRule::BlankButton, "Menu/Go"}}},
        {"a button that is only its own plain texture, and one that is its own picture",
         With({Item(Kind::Texture, "Pause/Resume", {100, 100, 270, 160}, 5),
               Item(Kind::Button, "Pause/Resume", {100, 100, 270, 160}, 5),
               Item(Kind::Texture, "Shop/Banner", {300, 100, 700, 260}, 5),
               Item(Kind::Button, "Shop/Banner", {300, 100, 700, 260}, 5)},
              [](std::vector<ScreenItem>& i) { i[0].frame = i[1].frame = true; }),
         {{ScreenRule::BlankButton, "Pause/Resume"}}},
        {"a caption drawn on its button as a sibling",
         {Frame("Row/Button", {100, 100, 700, 188}, 5), Item(Kind::Button, "Row/Button", {100, 100, 700, 188}, 5),
          Label("Row/Name", {140, 120, 400, 160}, "Facebook", 6)},
         {}},
        {"a button whose caption is empty",
         {Frame("Menu/Go", {100, 100, 300, 160}, 5), Item(Kind::Button, "Menu/Go", {100, 100, 300, 160}, 5),
          Label("Menu/Go/Label", {110, 110, 290, 150}, " ", 6)},
         {{ScreenRule::BlankButton, "Menu/Go"}}},
        {"a format's name left in the text",
         {Label("Missions/Row/Title", {10, 10, 300, 40}, "バトルparam回"),
          Label("Detail/Bonus", {10, 100, 300, 140}, "瀕死回避が最大value%"),
          Label("Header/Name", {10, 200, 300, 240}, "name")},
         {{ScreenRule::Placeholder, "Missions/Row/Title"},
          {ScreenRule::Placeholder, "Detail/Bonus"},
          {ScreenRule::Placeholder, "Header/Name"}}},
        {"braces and a dictionary's key",
         {Label("Missions/Row/Title", {10, 10, 300, 40}, "ボスを{param}体倒す"),
          Label("Missions/Row/Desc", {10, 100, 300, 140}, "mission_daily_title_boss")},
         {{ScreenRule::Placeholder, "Missions/Row/Title"}, {ScreenRule::Placeholder, "Missions/Row/Desc"}}},
        {"values a player cannot have",
         {Label("Result/Chara/Level", {10, 10, 300, 40}, "Lv.0"),
          Label("Friends/Row/Wait", {10, 100, 300, 140}, "631171:05"),
          Label("SoulTree/Popup/SoulLevel", {10, 200, 300, 240}, "ソウルLv.0/3")},
         {{ScreenRule::Impossible, "Result/Chara/Level"}, {ScreenRule::Impossible, "Friends/Row/Wait"}}},
    };
    // The last case holds both sides of the level rule: "Lv.0" is impossible, while "ソウルLv.0/3", a
    // count towards a maximum, may start at zero and is missing from the expected list.
    ExpectFindings(cases);
}

// A scroll view over its panel's rectangle, moving along the axes its content is longer than the panel on.
enum Moves { Still, Across, Down };
// The rectangle is the panel, not the content, so whether the content is longer is told only by
// the flags. Still sets neither of them: such a view cannot move, and a collider in it owes it no
// drag.
ScreenItem View(const std::string& path, ScreenRect panel, Moves moves) {
    ScreenItem item = Item(Kind::ScrollView, path, panel, 0);
    item.movesX = moves == Across;
    item.movesY = moves == Down;
    return item;
}

// A collider tried by the raycast in `order`, handing its drag to the views named.
ScreenItem Collider(const std::string& path, ScreenRect rect, int64_t order, std::vector<std::string> dragsTo = {}) {
    // An empty dragsTo means the collider keeps the drag for itself. The names are the full paths
    // of the views, and a path that belongs to some other list does not help the one the collider
    // is in.
    ScreenItem item = Item(Kind::Collider, path, rect, order);
    item.dragsTo = std::move(dragsTo);
    return item;
}

// Sets clipScrolls as well, so a row cut by the panel's edge is not reported as clipped and the
// cases below find only drag faults.
ScreenItem ClippedTo(ScreenItem item, ScreenRect clip) {
    item.clipped = true;
    item.clip = clip;
    item.clipScrolls = true;
    return item;
}

// A list of rows in a panel of 400 x 300 at (100, 100), the views' content below "List/View".
TEST(ScreenCheck, EveryColliderInAListThatMovesHandsItsDragToTheList) {
    const ScreenRect panel{100, 100, 500, 400};
    // As wide as the panel and flush with its edge at y 400, so it is wholly visible and can be
    // pressed anywhere.
    const ScreenRect row{100, 300, 500, 400};
    // Whether a collider belongs to a list follows from its path: "List/View/Grid/Row" is below
    // "List/View" and owes it the drag, "List/Close" is not and owes nothing. The order of the
    // cases matters, because the tenth, the pages of lists, is picked by its index after the run;
    // add new ones after it.
    const std::vector<Case> cases = {
        {"a row handing its drag to its list",
         {View("List/View", panel, Down), ClippedTo(Collider("List/View/Grid/Row", row, 10, {"List/View"}), panel)},
         {}},
        {"a row without the drag component",
         {View("List/View", panel, Down), ClippedTo(Collider("List/View/Grid/Row", row, 10), panel)},
         {{ScreenRule::DragStops, "List/View/Grid/Row"}}},
        {"a row handing its drag to another list",
         {View("List/View", panel, Down), View("Other/View", {600, 100, 900, 400}, Down),
          ClippedTo(Collider("List/View/Grid/Row", row, 10, {"Other/View"}), panel)},
         {{ScreenRule::DragStops, "List/View/Grid/Row"}}},
        {"a list whose rows all fit cannot move",
         {View("List/View", panel, Still), ClippedTo(Collider("List/View/Grid/Row", row, 10), panel)},
         {}},
        {"a button over the list, outside its content",
         {View("List/View", panel, Down), ClippedTo(Collider("List/View/Grid/Row", row, 10, {"List/View"}), panel),
          Collider("List/Close", {440, 340, 490, 390}, 30)},
         {}},
        {"a thumbnail over its row takes the press; a label under the row never gets one",
         {View("List/View", panel, Down), ClippedTo(Collider("List/View/Grid/Row", row, 10, {"List/View"}), panel),
          ClippedTo(Collider("List/View/Grid/Row/Thumbnail", {110, 310, 190, 390}, 20), panel),
          ClippedTo(Collider("List/View/Grid/Row/Name", {200, 350, 400, 390}, 5), panel)},
         {{ScreenRule::DragStops, "List/View/Grid/Row/Thumbnail"}}},
        {"a row scrolled out of its panel is not pressed; one cut by its edge is",
         {View("List/View", panel, Down), ClippedTo(Collider("List/View/Grid/Row[1]", {100, 450, 500, 550}, 10), panel),
          ClippedTo(Collider("List/View/Grid/Row[2]", {100, 350, 500, 450}, 10), panel)},
         {{ScreenRule::DragStops, "List/View/Grid/Row[2]"}}},
        {"a row off the screen",
         {View("List/View", {100, 100, 1100, 400}, Down), Collider("List/View/Grid/Row", {970, 300, 1100, 400}, 10)},
         {}},
        {"a popup's veil hit before the screen covers the list",
         {View("List/View", panel, Down), ClippedTo(Collider("List/View/Grid/Row", row, 10), panel),
          Collider("Popup/Veil", {0, 0, 960, 640}, int64_t(1) << 40)},
         {}},
        {"pages of lists: a row owes its drag to its list and to the pages",
         {View("Book/Pages", panel, Across), View("Book/Pages/Page/List", panel, Down),
          ClippedTo(Collider("Book/Pages/Page/List/Row[1]", row, 10, {"Book/Pages/Page/List"}), panel),
          ClippedTo(
              Collider("Book/Pages/Page/List/Row[2]", {100, 200, 500, 300}, 10, {"Book/Pages/Page/List", "Book/Pages"}),
              panel)},
         {{ScreenRule::DragStops, "Book/Pages/Page/List/Row[1]"}}},
        {"a row's plate with no collider of its own or under it",
         {View("List/View", panel, Down), ClippedTo(Item(Kind::Sprite, "List/View/Grid/Row", row, 1), panel),
          ClippedTo(Collider("List/View/Grid/Row/Send", {420, 320, 490, 380}, 10, {"List/View"}), panel)},
         {{ScreenRule::DragStops, "List/View/Grid/Row"}}},
        {"a row's plate on its own collider, and on the list's backing that passes the drag on",
         {View("List/View", panel, Down), ClippedTo(Item(Kind::Sprite, "List/View/Grid/Row[1]", row, 1), panel),
          ClippedTo(Collider("List/View/Grid/Row[1]", row, 10, {"List/View"}), panel),
          ClippedTo(Item(Kind::Sprite, "List/View/Grid/Row[2]", {100, 200, 500, 300}, 1), panel),
          Collider("List/Backing", panel, 1, {"List/View"})},
         {}},
        {"a row's plate over the screen's backing, which does not",
         {View("List/View", panel, Down), ClippedTo(Item(Kind::Sprite, "List/View/Grid/Row", row, 1), panel),
          Collider("Screen/Backing", {0, 0, 960, 640}, 1)},
         {{ScreenRule::DragStops, "List/View/Grid/Row"}}},
        {"a row's plate under the mask a popup lays over the screen behind it, its veil taking the presses",
         {View("List/View", panel, Down), ClippedTo(Item(Kind::Sprite, "List/View/Grid/Row", row, 1), panel),
          With({Item(Kind::Sprite, "Popups/BackMask", {-1520, -1680, 2480, 2320}, 50)},
               [](std::vector<ScreenItem>& v) { v[0].alpha = 0.4f; })[0],
          Collider("Popups/BackMask", {-1520, -1680, 2480, 2320}, 100)},
         {}},
        {"a row's plate under a popup's veil or its window's collider",
         {View("List/View", panel, Down), ClippedTo(Item(Kind::Sprite, "List/View/Grid/Row[1]", row, 1), panel),
          ClippedTo(Item(Kind::Sprite, "List/View/Grid/Row[2]", {100, 200, 500, 300}, 1), panel),
          With({Item(Kind::Sprite, "Popup/Veil", {0, 0, 960, 640}, 50)},
               [](std::vector<ScreenItem>& v) {
                   // This veil has to account for the first row. The window's collider covers y
                   // 190 to 310, which is all of the second row but only 10 units of the first, at
                   // 300 to 400.
                   v[0].alpha = 0.5f;
                   // Marks the veil as a popup's, in front of the list. The window's collider gets
                   // the same mark and an order of 1 << 40, a value that needs the 64 bits of
                   // order and puts it ahead of any row.
                   v[0].popup = true;
               })[0],
          With({Collider("Popup/Window", {90, 190, 510, 310}, int64_t(1) << 40)},
               [](std::vector<ScreenItem>& v) { v[0].popup = true; })[0]},
         {}},
        {"banners moving across on a page of pages moving across take the drag themselves",
         {View("Shop/Pages", panel, Across), View("Shop/Pages/Table/Page/Banners", {150, 250, 450, 390}, Across),
          ClippedTo(
              Collider("Shop/Pages/Table/Page/Banners", {150, 250, 450, 390}, 10, {"Shop/Pages/Table/Page/Banners"}),
              panel),
          ClippedTo(Collider("Shop/Pages/Table/Page/Buy", {150, 120, 300, 200}, 10, {"Shop/Pages"}), panel)},
         {}},
        {"a carousel's frame on a page of pages hands the drag to the banners' view inside it",
         {View("Shop/Pages", panel, Across), View("Shop/Pages/Table/Page/Banners/View", {150, 250, 450, 390}, Across),
          ClippedTo(Collider("Shop/Pages/Table/Page/Banners", {150, 250, 450, 390}, 10,
                             {"Shop/Pages/Table/Page/Banners/View"}),
                    panel)},
         {}},
        {"a frame handing the drag to a view inside it that moves the other way keeps it from the pages",
         {View("Shop/Pages", panel, Across), View("Shop/Pages/Table/Page/Frame/List", {150, 250, 450, 390}, Down),
          ClippedTo(
              Collider("Shop/Pages/Table/Page/Frame", {150, 250, 450, 390}, 10, {"Shop/Pages/Table/Page/Frame/List"}),
              panel)},
         {{ScreenRule::DragStops, "Shop/Pages/Table/Page/Frame"}}},
        {"a page's list that cannot move hands the drag to nothing that moves",
         {View("Book/Pages", panel, Across), View("Book/Pages/Page/List", panel, Still),
          ClippedTo(Collider("Book/Pages/Page/List/Row", row, 10, {"Book/Pages/Page/List"}), panel)},
         {{ScreenRule::DragStops, "Book/Pages/Page/List/Row"}}},
    };
    ExpectFindings(cases);
    // Checks one of the cases again for its wording, which the case list does not compare. Index 9
    // counts from zero.
    const std::vector<Sample::ScreenFinding> nested =
        Sample::CheckScreen(cases[9].items, Context());  // the pages of lists
    // Stops the test before nested[0] is read from an empty list.
    ASSERT_EQ(nested.size(), 1u);
    // The line names the view that gets no drag. The row hands its drag to its own list, so only
    // the pages around it, Book/Pages, are mentioned.
    EXPECT_EQ(Sample::ScreenFindingLine("S", nested[0]),
              "S: Book/Pages/Page/List/Row[1]: a drag on it does not move its list (it keeps a drag from Book/Pages)");
}

TEST(ScreenCheck, FindingLinesNameTheScreenThePathAndTheRule) {
    // The label ends at x 990 on a screen 960 wide, which gives the 30 in the expected line.
    const std::vector<Sample::ScreenFinding> findings =
        Sample::CheckScreen({Label("Root/Tip", {900, 10, 990, 40}, "100.00%")}, Context());
    ASSERT_EQ(findings.size(), 1u);
    // The first argument is only the prefix of the line; the finding itself carries the path, the
    // rule's words and the measure.
    EXPECT_EQ(Sample::ScreenFindingLine("02-Title", findings[0]),
              "02-Title: Root/Tip: off the screen (past the right by 30)");
}

TEST(ScreenCheck, FormatKeysAreTheNamesInBraces) {
    // A set, so the expected names are sorted and free of repeats whatever order the texts bring
    // them in.
    std::set<std::string> keys;
    Sample::AddFormatKeys("ゴールド{gold}を使って{type}を{param}強化", keys);
    // Adds to the same set and must leave it as it was: a number, a name with spaces around it and
    // a brace that is never closed are not format names. The three names from the first text have
    // to survive the second call.
    Sample::AddFormatKeys("{0} and { spaced } and {unclosed", keys);
    EXPECT_EQ(keys, (std::set<std::string>{"gold", "param", "type"}));
}

}  // namespace
}  // namespace screenchecktest
