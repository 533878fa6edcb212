// The message boxes: the common popup's queue, sounds, sprites, once-only actions, title frame and
// scrolled message on the stepped clock, and the quantity confirm popup's icons, grouped amounts, queued
// requests with their own amounts, layouts and level changes. The boxes are spawned from prefabs built
// here, as the resource load would hand them over.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/PendingHooks.h"
#include "framework/core/lang/Callables.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/Extend/CharacterListExtend.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/SoundManager.h"
#include "game/common/User.h"
#include "game/common/tests/CommonSounds.h"
#include "game/common/tests/UserWorld.h"
#include "game/masterdata/records/MProduct.h"
#include "game/model/PlayerModel.h"
#include "game/model/SoundBankInfo.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/Metadata.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "testsupport/GameWorld.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace commonpopuptest {
namespace {

using gametest::S;
using gametest::U;
using MorvaEngine::GameObject;
using MorvaEngine::Vector3;
using Vantor::Common::ButtonSoundType;
using Vantor::Common::CommonPopup;
using Vantor::Common::CommonPopupComponent;
using Vantor::Common::PopupButton;
using Vantor::Common::QuantityConfirmPopup;
using Vantor::Common::QuantityConfirmPopupComponent;
using UseItemType = QuantityConfirmPopup::UseItemType;

// Unlike the sprite names the popup code sets, so reading it back means the button was left as the
// prefab had it. The icon name and the red title below serve the same purpose.
constexpr const char* kPrefabSprite = "bt_prefab";
constexpr const char* kPrefabIcon = "icon-prefab";
const MorvaEngine::Color kPrefabTitleColor{1.0f, 0.0f, 0.0f, 1.0f};

// SetUp refers to these by position when it writes the bank, which holds exactly these four
// events.
const char* const kEvents[] = {"Play_SE_UI_POPUP_NORMAL", "Play_SE_UI_YES", "Play_SE_UI_CANCEL", "Play_SE_UI_BUY"};

// A null parent makes a root object. Passing false to SetParent keeps the child's local position
// and scale as they are instead of preserving its place in the world.
GameObject* Child(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

UILabel* LabelOn(GameObject* parent, const char* name) {
    auto* label = Child(parent, name)->AddComponent<UILabel>();
    label->set_color(kPrefabTitleColor);
    return label;
}

// The caption goes on a child object, which is where Caption looks for it.
UISprite* ButtonOn(GameObject* parent, const char* name) {
    auto* sprite = Child(parent, name)->AddComponent<UISprite>();
    sprite->set_spriteName(S(kPrefabSprite));
    LabelOn(sprite->get_gameObject(), "Label");
    return sprite;
}

std::string Caption(UISprite* button) {
    return U(button->get_gameObject()->GetComponentInChildren<UILabel>()->get_text());
}
// Reads the object's own switch, not whether its parents are active too, so it tells what the
// popup decided for this one element.
bool Shown(MorvaEngine::Component* c) { return c->get_gameObject()->get_activeSelf(); }
std::string SpriteOf(UISprite* s) { return U(s->get_spriteName()); }

// Every live box of a kind, oldest first.
template <class T>
std::vector<T*> Boxes() {
    std::vector<T*> out;
    // The search gives no order to rely on, hence the sort by id. The inactive templates do not
    // count as boxes: with both prefabs alive, a first Open gives a list of one.
    auto* all = MorvaEngine::Object::FindObjectsOfType<T>();
    for (int32_t i = 0; i < all->Length(); ++i) out.push_back(all->Get()[i]);
    std::sort(out.begin(), out.end(), [](T* a, T* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return out;
}

// Gives every test a running sound engine with a silent bank, the button texts, empty popup queues
// and both prefabs served as resources. Time moves only when a test steps it through Frame or
// RunFor, so fades and growth can be stopped halfway.
class PopupTest : public gametest::GameWorldTest {
  protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        commontest::StartSoundEngine();
        commontest::WriteSilentBank("SE_UI", {kEvents[0], kEvents[1], kEvents[2], kEvents[3]});
        // Maps each event name to the bank file that holds it. All four point at the one silent
        // bank written above.
        auto* map = managed::New<Vantor::Common::SoundManager::SoundBankInfoMap>();
        for (const char* event : kEvents) {
            auto* info = managed::New<Vantor::Model::SoundBankInfo>();
            info->EventName = S(event);
            info->FileName = S("SE_UI.bnk");
            map->set_Item(S(event), info);
        }
        // The list is in place before the manager is asked for below, so its instance starts with
        // the events known.
        Vantor::Common::SoundManager::SetSoundBankInfoList(map);
        Vantor::Common::SoundManager::get_Instance();
        AddTextResources({{"Default/I18n/common",
                           "ui_ok\tOK\tOK\nui_yes\tはい\tYes\nui_no\tいいえ\tNo\n"
                           "ui_close\t閉じる\tClose\n"}});
        // Both popup managers are static and would otherwise bring boxes or waiting requests over
        // from an earlier test.
        CommonPopup::ResetForTests();
        QuantityConfirmPopup::ResetForTests();
        // The handles keep the templates referenced for the whole test; nothing else in the
        // fixture holds on to them.
        commonPrefab_.Reset(BuildCommonPrefab());
        quantityPrefab_.Reset(BuildQuantityPrefab());
        // Served where the sample data keeps them: the boxes come through the localized resource load.
        ServeResource("Default/Prefabs/Common/CommonPopup", commonPrefab_.Get());
        ServeResource("Default/Prefabs/Common/QuantityConfirmPopup", quantityPrefab_.Get());
        // Throws away whatever setting up has posted, so the first sounds a test reads are its
        // own.
        commontest::TakePostedEvents();
    }
    // Takes things down in the reverse sense: the popups first, then the sound list and the
    // engine, and the world they live in last.
    void TearDown() override {
        CommonPopup::ResetForTests();
        QuantityConfirmPopup::ResetForTests();
        Vantor::Common::SoundManager::SetSoundBankInfoList(nullptr);
        commontest::StopSoundEngine();
        GameWorldTest::TearDown();
    }

    // The box as the sample prefab lays it out: a container panel with the title and its frame, a clipped
    // scroll view holding the message, and the buttons with their captions. Inactive: a template.
    static GameObject* BuildCommonPrefab() {
        GameObject* root = Child(nullptr, "CommonPopup");
        // Switched off before the components are added, so the template stays hidden and is not
        // mistaken for an open box.
        root->SetActive(false);
        root->AddComponent<UIPanel>();
        auto* box = root->AddComponent<CommonPopupComponent>();
        GameObject* container = Child(root, "Container");
        box->containerPanel = container->AddComponent<UIPanel>();
        box->dialogTitle = LabelOn(container, "Title");
        box->titleIndex = Child(container, "TitleFrame");
        GameObject* scroll = Child(container, "Scroll");
        auto* clip = scroll->AddComponent<UIPanel>();
        clip->set_clipping(UIDrawCallClipping::SoftClip);
        // Centred on 0 and 100 high, so the view reaches from y = 50 down to -50. The message
        // below hangs from its top edge at y = 50, which lines it up with the top of the view, and
        // its 60 units of height fit without scrolling.
        clip->set_baseClipRegion(MorvaEngine::Vector4{0.0f, 0.0f, 400.0f, 100.0f});
        box->scrollview = scroll->AddComponent<UIScrollView>();
        box->scrollview->movement = UIScrollViewMovement::Vertical;
        // As the prefab stores it: no legacy movement scale for Awake to convert.
        const managed::Field* legacy = managed::ClassOf<UIScrollView>()->FindField("scale");
        *reinterpret_cast<Vector3*>(reinterpret_cast<char*>(box->scrollview.Get()) + legacy->GetOffset()) = Vector3{};
        box->dialogMessage = LabelOn(scroll, "Message");
        box->dialogMessage->set_pivot(UIWidgetPivot::Top);
        box->dialogMessage->set_width(380);
        box->dialogMessage->set_height(60);
        box->dialogMessage->get_transform()->set_localPosition(Vector3{0.0f, 50.0f, 0.0f});
        box->leftButton = ButtonOn(container, "Left");
        box->rightButton = ButtonOn(container, "Right");
        box->middleButton = ButtonOn(container, "Middle");
        return root;
    }

    // Carries two sets of buttons, left, right and middle for the shorter layouts and three more
    // for the layout with three choices, so that a test can tell which set was switched on.
    static GameObject* BuildQuantityPrefab() {
        GameObject* root = Child(nullptr, "QuantityConfirmPopup");
        root->SetActive(false);
        root->AddComponent<UIPanel>();
        auto* popup = root->AddComponent<QuantityConfirmPopupComponent>();
        GameObject* container = Child(root, "Container");
        popup->container = container;
        popup->dialogTitle = LabelOn(container, "Title");
        popup->dialogMessage = LabelOn(container, "Message");
        popup->titleIndex = Child(container, "TitleFrame");
        popup->leftButton = ButtonOn(container, "Left");
        popup->rightButton = ButtonOn(container, "Right");
        popup->middleButton = ButtonOn(container, "Middle");
        popup->threeLeftButton = ButtonOn(container, "ThreeLeft");
        popup->threeMiddleButton = ButtonOn(container, "ThreeMiddle");
        popup->threeRightButton = ButtonOn(container, "ThreeRight");
        popup->useItemType = Child(container, "Icon")->AddComponent<UISprite>();
        // Stays visible when a request's type has no icon of its own, which two of the icon cases
        // rely on.
        popup->useItemType->set_spriteName(S(kPrefabIcon));
        // The left label takes the amount before the purchase and the right one the amount after
        // it.
        popup->leftLabel = LabelOn(container, "Before");
        popup->rightLabel = LabelOn(container, "After");
        return root;
    }

    void RunFor(double seconds) {
        // Steps of 0.05 s, so 0.3 gives six frames. The small margin keeps rounding in the running
        // sum from adding one frame too many when seconds is a multiple of the step.
        for (double t = 0.0; t + 1e-9 < seconds; t += 0.05) Frame(0.05);
    }

    // An action that counts its runs.
    System::Action* Counting(int* runs) {
        // The delegate keeps the bare pointer, so the counter has to outlive every press that
        // could reach it; the tests keep it in a local declared before the request.
        return managed::NewDelegate<System::Action>([runs] { ++*runs; });
    }

    managed::Handle<GameObject> commonPrefab_;
    managed::Handle<GameObject> quantityPrefab_;
};

// --- the common popup ---------------------------------------------------------------------------------

TEST_F(PopupTest, TwoOpensQueueWithTwoSoundsAndCloseShowsTheNextWhileTheFirstFades) {
    CommonPopup* popups = CommonPopup::get_Instance();
    int runs = 0;
    // The first request opens its box at once; the second has to wait. Both carry the counter, so
    // a press action run by opening or closing would be noticed at the end.
    popups->Open(S("First"), S("one"), PopupButton::Ok(Counting(&runs)), false);
    popups->Open(S("Second"), S("two"), PopupButton::No(Counting(&runs)), PopupButton::Yes(Counting(&runs)), false,
                 true);
    // The opening sound belongs to the request, not to the box: two sounds have been posted
    // although one box is on screen.
    EXPECT_EQ(commontest::TakePostedEvents(),
              (std::vector<std::string>{"Play_SE_UI_POPUP_NORMAL", "Play_SE_UI_POPUP_NORMAL"}));
    EXPECT_TRUE(popups->get_IsShowPopup());
    EXPECT_EQ(popups->get_WaitingCount(), 1);
    std::vector<CommonPopupComponent*> boxes = Boxes<CommonPopupComponent>();
    ASSERT_EQ(boxes.size(), 1u);
    CommonPopupComponent* first = boxes[0];
    // A request with one button uses the middle one and hides the left.
    EXPECT_TRUE(Shown(first->middleButton.Get()));
    EXPECT_FALSE(Shown(first->leftButton.Get()));
    EXPECT_EQ(Caption(first->middleButton.Get()), "OK");

    // The texts wait for the box to grow (0.2 to 0.4 s).
    RunFor(0.3);
    EXPECT_FALSE(Shown(first->dialogTitle.Get()));
    RunFor(0.15);
    EXPECT_TRUE(Shown(first->dialogTitle.Get()));
    EXPECT_EQ(U(first->dialogTitle->get_text()), "First");
    // After 0.3 + 0.15 = 0.45 s the growth is over and the scale has settled at exactly 1.
    EXPECT_FLOAT_EQ(first->containerPanel->get_transform()->get_localScale().x, 1.0f);

    popups->Close();
    EXPECT_EQ(popups->get_WaitingCount(), 0);
    boxes = Boxes<CommonPopupComponent>();
    ASSERT_EQ(boxes.size(), 2u);  // the second opens at once while the first fades
    // Picks out the new box by comparing with the first, so it does not depend on the order of the
    // list.
    CommonPopupComponent* second = boxes[0] == first ? boxes[1] : boxes[0];
    // Closing hides the title straight away, before the fade has run.
    EXPECT_FALSE(Shown(first->dialogTitle.Get()));
    EXPECT_TRUE(Shown(second->leftButton.Get()));
    EXPECT_TRUE(Shown(second->rightButton.Get()));
    EXPECT_FALSE(Shown(second->middleButton.Get()));
    EXPECT_EQ(Caption(second->leftButton.Get()), "No");
    EXPECT_EQ(Caption(second->rightButton.Get()), "Yes");
    // A waiting request's white title is not kept.
    EXPECT_EQ(second->dialogTitle->get_color(), kPrefabTitleColor);
    EXPECT_TRUE(commontest::TakePostedEvents().empty());  // its sound played when it was asked for

    Frame(0.05);
    // One frame into the fade the first box is already partly transparent. Two more frames, 0.15 s
    // in all, and it is destroyed.
    EXPECT_LT(first->containerPanel->get_alpha(), 1.0f);
    RunFor(0.1);
    EXPECT_FALSE(managed::IsAlive(first));
    // The managed object can still be read after the engine object is gone, which shows that
    // closing emptied the title.
    EXPECT_EQ(U(first->dialogTitle->get_text()), "");
    // The manager reports the second box now, so the end of the first one's fade must not clear
    // the state.
    EXPECT_TRUE(popups->get_IsShowPopup());
    popups->Close();
    RunFor(0.2);
    EXPECT_FALSE(popups->get_IsShowPopup());
    EXPECT_TRUE(Boxes<CommonPopupComponent>().empty());
    // Close only takes boxes away; neither request's button action has run.
    EXPECT_EQ(runs, 0);
}

TEST_F(PopupTest, AWhiteTitleOnlyWhenTheRequestOpensAtOnce) {
    CommonPopup::get_Instance()->Open(S("T"), S("m"), PopupButton::No(nullptr), PopupButton::Yes(nullptr), false, true);
    // The same flag as for the queued request in the test before, where the prefab's red title
    // stayed. Here no other box is open, so white is applied.
    EXPECT_EQ(Boxes<CommonPopupComponent>()[0]->dialogTitle->get_color(), MorvaEngine::Color::get_white());
}

TEST_F(PopupTest, TheSoundTypePicksTheSpriteAndTheClickSound) {
    // The button is made by a function rather than stored, so that each one is created inside its
    // own case. The lambdas capture nothing and therefore convert to plain function pointers.
    struct Case {
        const char* name;
        void (*open)(PopupButton*);
        PopupButton* (*make)();
        const char* sprite;
        std::vector<std::string> click;
    };
    const Case cases[] = {
        // PopupButton.Close has no sound type: it becomes Default, so the prefab's sprite and Cancel.
        {"close button",
         [](PopupButton* b) { CommonPopup::get_Instance()->Open(S("t"), S("m"), b, false); },
         [] { return PopupButton::Close(nullptr); },
         kPrefabSprite,
         {"Play_SE_UI_CANCEL"}},
        {"buy",
         [](PopupButton* b) { CommonPopup::get_Instance()->Open(S("t"), S("m"), b, false); },
         [] {
             return managed::New<PopupButton>(S("Buy"), static_cast<System::Action*>(nullptr), ButtonSoundType::Buy);
         },
         "bt3_1",
         {"Play_SE_UI_BUY"}},
        {"no sound",
         [](PopupButton* b) { CommonPopup::get_Instance()->Open(S("t"), S("m"), b, false); },
         [] {
             return managed::New<PopupButton>(S("Quiet"), static_cast<System::Action*>(nullptr),
                                              ButtonSoundType::DontPlaySeYes);
         },
         kPrefabSprite,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open(c.make());
        // The last entry is the newest box, the one this case has just opened.
        CommonPopupComponent* box = Boxes<CommonPopupComponent>().back();
        EXPECT_EQ(SpriteOf(box->middleButton.Get()), c.sprite);
        // Drops the opening sound, so that what is read after the press is the click sound alone.
        commontest::TakePostedEvents();
        box->OnClickMiddle();
        EXPECT_EQ(commontest::TakePostedEvents(), c.click);
        // These presses have no action and leave the box open. It has to be closed and faded out
        // here, or the next case's request would wait in the queue.
        CommonPopup::get_Instance()->Close();
        RunFor(0.2);
    }

    // The plain form keeps None: sprite "bt3_1", a silent click that still closes the box.
    CommonPopup::get_Instance()->Open(S("m"), ButtonSoundType::None);
    CommonPopupComponent* box = Boxes<CommonPopupComponent>().back();
    EXPECT_EQ(SpriteOf(box->middleButton.Get()), "bt3_1");
    // This form takes no button from the caller; its caption comes from the ui_close text and its
    // title is left blank.
    EXPECT_EQ(Caption(box->middleButton.Get()), "Close");
    EXPECT_EQ(U(box->dialogTitle->get_text()), "");
    commontest::TakePostedEvents();
    box->OnClickMiddle();
    EXPECT_TRUE(commontest::TakePostedEvents().empty());
    EXPECT_FALSE(CommonPopup::get_Instance()->get_IsShowPopup());
    RunFor(0.2);

    // Two buttons without sound types: No on the left, Yes on the right.
    CommonPopup::get_Instance()->Open(
        S("t"), S("m"), managed::New<PopupButton>(S("L"), static_cast<System::Action*>(nullptr), ButtonSoundType::None),
        managed::New<PopupButton>(S("R"), static_cast<System::Action*>(nullptr), ButtonSoundType::None), false, false);
    box = Boxes<CommonPopupComponent>().back();
    // With two buttons the type None is replaced by the defaults of each side: "bt3_2" and the
    // cancel sound on the left, "bt3_1" and the yes sound on the right. In the plain form above
    // None stayed silent.
    EXPECT_EQ(SpriteOf(box->leftButton.Get()), "bt3_2");
    EXPECT_EQ(SpriteOf(box->rightButton.Get()), "bt3_1");
    commontest::TakePostedEvents();
    box->OnClickLeft();
    // The left press has already used up the box, yet the right one still sounds.
    box->OnClickRight();
    EXPECT_EQ(commontest::TakePostedEvents(), (std::vector<std::string>{"Play_SE_UI_CANCEL", "Play_SE_UI_YES"}));
}

TEST_F(PopupTest, PressesSoundEveryTimeAndRunOneActionPerBox) {
    CommonPopup* popups = CommonPopup::get_Instance();
    int ok = 0;
    popups->Open(S("t"), S("m"), PopupButton::Ok(Counting(&ok)), false);
    CommonPopupComponent* box = Boxes<CommonPopupComponent>()[0];
    commontest::TakePostedEvents();
    box->OnClickMiddle();
    box->OnClickMiddle();
    popups->ForceOnClickLeftButton();  // the middle button of a one-button box
    EXPECT_EQ(ok, 1);
    // Three presses, three sounds, one run of the action. The limit is on the action and not on
    // the press, so a player who taps twice hears it but cannot trigger it twice.
    EXPECT_EQ(commontest::TakePostedEvents(), std::vector<std::string>(3, "Play_SE_UI_YES"));
    // The box stays until something closes it.
    RunFor(0.5);
    EXPECT_TRUE(popups->get_IsShowPopup());

    // Left of a one-button box closes it without going through the queue's owner.
    box->OnClickLeft();
    // The three frames of the fade, after which the box is gone and the manager notices it
    // although Close was not called on it.
    RunFor(0.15);
    EXPECT_FALSE(managed::IsAlive(box));
    EXPECT_FALSE(popups->get_IsShowPopup());

    // Nothing on screen: forcing a press and closing do nothing.
    popups->ForceOnClickLeftButton();
    popups->Close();
    EXPECT_EQ(ok, 1);

    int left = 0, right = 0;
    // The single run is shared by the whole box, not counted per button: after the forced left
    // press neither the right button nor a second left press does anything more.
    popups->Open(S("t"), S("m"), PopupButton::No(Counting(&left)), PopupButton::Yes(Counting(&right)), false, false);
    box = Boxes<CommonPopupComponent>()[0];
    popups->ForceOnClickLeftButton();
    box->OnClickRight();
    // On a box with two buttons this stands for the left one, whose action has already run once.
    box->OnClickLeftOrMiddle();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 0);
}

TEST_F(PopupTest, TheTitleFrameShowsOnlyWithATitle) {
    for (const char* title : {"", "Notice"}) {
        SCOPED_TRACE(title);
        CommonPopup::get_Instance()->Open(S(title), S("m"), ButtonSoundType::Yes);
        CommonPopupComponent* box = Boxes<CommonPopupComponent>().back();
        // Past the 0.4 s of growth. The frame appears together with the texts, so an earlier check
        // would find it hidden in both cases.
        RunFor(0.45);
        EXPECT_EQ(box->titleIndex->get_activeSelf(), *title != '\0');
        CommonPopup::get_Instance()->Close();
        RunFor(0.2);
    }
}

TEST_F(PopupTest, ATallMessageStartsAtItsTopWhenTheTextsAppear) {
    struct Case {
        int height;
        bool resets;
    };
    // The view is 100 high: 400 does not fit and needs scrolling, 60 fits. Only the first is put
    // back to its top.
    for (const Case c : {Case{400, true}, Case{60, false}}) {
        SCOPED_TRACE(c.height);
        CommonPopup::get_Instance()->Open(S("t"), S("m"), ButtonSoundType::Yes);
        CommonPopupComponent* box = Boxes<CommonPopupComponent>().back();
        box->dialogMessage->set_height(c.height);
        // Scrolled away while the box grows.
        box->scrollview->get_transform()->set_localPosition(Vector3{0.0f, 120.0f, 0.0f});
        // The opposite of the movement above. A scroll view moves its content up by 120 and its
        // clip window down by 120, so the window stays in place on screen; setting one without the
        // other would not be a scrolled state.
        box->scrollview->get_panel()->set_clipOffset(MorvaEngine::Vector2{0.0f, -120.0f});
        RunFor(0.45);
        const float y = box->scrollview->get_transform()->get_localPosition().y;
        if (c.resets) {
            EXPECT_NEAR(y, 0.0f, 5.0f);  // the message's top at the view's top, within the soft edge
        } else {
            // A message that fits is left exactly where it was, which shows that the reset depends
            // on the height and does not run for every box.
            EXPECT_FLOAT_EQ(y, 120.0f);
        }
        CommonPopup::get_Instance()->Close();
        RunFor(0.2);
    }
}

TEST_F(PopupTest, WithoutItsPrefabARequestShowsNothingAndTheLoadSaysWhy) {
    // The resource paths stay registered while the templates behind them are gone, so both loads
    // come back with nothing to spawn.
    MorvaEngine::Object::DestroyImmediate(commonPrefab_.Get());
    MorvaEngine::Object::DestroyImmediate(quantityPrefab_.Get());
    // Empties the log first, so the errors counted below come from these two requests.
    TakeLoggerLines();
    CommonPopup::get_Instance()->Open(S("t"), S("m"), ButtonSoundType::Yes);
    QuantityConfirmPopup::get_Instance()->Open(S("t"), S("m"), UseItemType::Coin, 1, 0, PopupButton::No(nullptr),
                                               PopupButton::Yes(nullptr), false);
    EXPECT_FALSE(CommonPopup::get_Instance()->get_IsShowPopup());
    EXPECT_FALSE(QuantityConfirmPopup::get_Instance()->get_IsShowPopup());
    const std::vector<std::string> errors = TakeLoggerLines("Error");
    // The paths are compared in lower case, as the logged path need not keep the case of the
    // request. The count has to be exactly one per path: a silent failure and a repeated report
    // both fail.
    for (const char* path : {"default/prefabs/common/commonpopup", "default/prefabs/common/quantityconfirmpopup"}) {
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [&](const std::string& l) {
                                    std::string lower = l;
                                    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
                                    return lower.find(path) != std::string::npos;
                                }),
                  1)
            << path;
    }
}

// --- the quantity confirm popup -----------------------------------------------------------------------

TEST_F(PopupTest, QuantityIconsAndGroupedAmounts) {
    // The icon names do not follow the type names: Coin shows "icon-gold" and Gold shows
    // "icon-gem". None and a value outside the enum leave the prefab's icon alone.
    struct Case {
        UseItemType type;
        int32_t before, after;
        const char* icon;
        const char* beforeText;
        const char* afterText;
    };
    const Case cases[] = {
        {UseItemType::Coin, 1234567, 1000, "icon-gold", "1,234,567", "1,000"},
        {UseItemType::FriendPoint, 999, 0, "icon-friend", "999", "0"},
        {UseItemType::Gold, 50, -1500, "icon-gem", "50", "-1,500"},
        {UseItemType::GachaTicket, 3, 2, "icon-ticket", "3", "2"},
        {UseItemType::None, 10, 5, kPrefabIcon, "10", "5"},
        {static_cast<UseItemType>(9), 10, 5, kPrefabIcon, "10", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        // Opens at once because the previous popup was closed and faded out at the end of its
        // pass; otherwise this request would be queued and the checks would read the older popup.
        QuantityConfirmPopup::get_Instance()->Open(S("t"), S("m"), c.type, c.before, c.after, PopupButton::No(nullptr),
                                                   PopupButton::Yes(nullptr), false);
        QuantityConfirmPopupComponent* popup = Boxes<QuantityConfirmPopupComponent>().back();
        EXPECT_EQ(SpriteOf(popup->useItemType.Get()), c.icon);
        // Amounts are grouped in threes and a minus sign stays in front: -1500 reads "-1,500", and
        // 999 needs no comma.
        EXPECT_EQ(U(popup->leftLabel->get_text()), c.beforeText);
        EXPECT_EQ(U(popup->rightLabel->get_text()), c.afterText);
        QuantityConfirmPopup::get_Instance()->Close();
        RunFor(0.15);
        EXPECT_FALSE(managed::IsAlive(popup));
    }
}

TEST_F(PopupTest, AQueuedQuantityRequestOpensWithItsOwnButtonsAndAmounts) {
    QuantityConfirmPopup* popups = QuantityConfirmPopup::get_Instance();
    int bought = 0;
    // Buttons are given from left to right: two in this request, three in the next, whose middle
    // one has a type of its own.
    popups->Open(S("Coins"), S("Buy?"), UseItemType::Coin, 1000, 900, PopupButton::No(nullptr),
                 PopupButton::Yes(Counting(&bought)), false);
    popups->Open(S(""), S("Use?"), UseItemType::Gold, 5, 3, PopupButton::No(nullptr),
                 managed::New<PopupButton>(S("Later"), static_cast<System::Action*>(nullptr), ButtonSoundType::None),
                 PopupButton::Yes(nullptr), false);
    EXPECT_EQ(commontest::TakePostedEvents(),
              (std::vector<std::string>{"Play_SE_UI_POPUP_NORMAL", "Play_SE_UI_POPUP_NORMAL"}));
    // The second request differs in its type, amounts and layout, so the checks that follow would
    // show at once if it had written into the popup on screen.
    EXPECT_EQ(popups->get_WaitingCount(), 1);
    QuantityConfirmPopupComponent* first = Boxes<QuantityConfirmPopupComponent>()[0];
    // The popup on screen keeps its own currency and amounts.
    EXPECT_EQ(SpriteOf(first->useItemType.Get()), "icon-gold");
    EXPECT_EQ(U(first->leftLabel->get_text()), "1,000");
    EXPECT_EQ(U(first->rightLabel->get_text()), "900");
    // Two buttons use the plain left and right pair. The set for three choices stays hidden, its
    // middle one included.
    EXPECT_TRUE(Shown(first->leftButton.Get()));
    EXPECT_FALSE(Shown(first->middleButton.Get()));
    EXPECT_FALSE(Shown(first->threeMiddleButton.Get()));
    EXPECT_EQ(Caption(first->rightButton.Get()), "Yes");

    // A double tap: two sounds, one callback; the callback closes.
    first->OnClickRight();
    first->OnClickRight();
    // The action ran once and the popup is still open, as it does not close itself; the test calls
    // Close further down.
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(commontest::TakePostedEvents(), std::vector<std::string>(2, "Play_SE_UI_YES"));
    // Long enough for the title and its frame to appear, so that Close has something to clear.
    RunFor(0.35);
    EXPECT_TRUE(first->titleIndex->get_activeSelf());
    popups->Close();
    EXPECT_EQ(U(first->dialogTitle->get_text()), "");

    std::vector<QuantityConfirmPopupComponent*> popupsNow = Boxes<QuantityConfirmPopupComponent>();
    // The first popup is still fading while the second is already up, as with the common popup.
    ASSERT_EQ(popupsNow.size(), 2u);
    QuantityConfirmPopupComponent* second = popupsNow[0] == first ? popupsNow[1] : popupsNow[0];
    // The sound of the second request was posted when it was made, so showing it is silent.
    EXPECT_TRUE(commontest::TakePostedEvents().empty());
    // Now the other set of buttons is on and the plain left one is off.
    EXPECT_FALSE(Shown(second->leftButton.Get()));
    EXPECT_TRUE(Shown(second->threeLeftButton.Get()));
    EXPECT_TRUE(Shown(second->threeMiddleButton.Get()));
    EXPECT_TRUE(Shown(second->threeRightButton.Get()));
    EXPECT_EQ(Caption(second->threeMiddleButton.Get()), "Later");
    EXPECT_EQ(SpriteOf(second->useItemType.Get()), "icon-gem");
    EXPECT_EQ(U(second->leftLabel->get_text()), "5");
    // These amounts waited with the request: 5 and 3, not the 1,000 and 900 of the popup before.
    EXPECT_EQ(U(second->rightLabel->get_text()), "3");
    RunFor(0.35);
    EXPECT_FALSE(managed::IsAlive(first));
    EXPECT_FALSE(second->titleIndex->get_activeSelf());  // an empty title
    EXPECT_TRUE(Shown(second->dialogMessage.Get()));
    // The middle button keeps its own sound type (None: silent).
    second->OnClickMiddle();
    EXPECT_TRUE(commontest::TakePostedEvents().empty());
}

TEST_F(PopupTest, AQuantityRequestWithANullButtonFailsBeforeAnythingIsShown) {
    QuantityConfirmPopup* popups = QuantityConfirmPopup::get_Instance();
    // The null is the left button here and the middle one in the next call. Both raise before the
    // sound is posted or a box made, so a failed request leaves no trace and no half-built popup.
    EXPECT_ANY_THROW(popups->Open(S("t"), S("m"), UseItemType::Coin, 1, 0, nullptr, PopupButton::Yes(nullptr), false));
    EXPECT_ANY_THROW(popups->Open(S("t"), S("m"), UseItemType::Coin, 1, 0, PopupButton::No(nullptr), nullptr,
                                  PopupButton::Yes(nullptr), false));
    EXPECT_FALSE(popups->get_IsShowPopup());
    EXPECT_TRUE(commontest::TakePostedEvents().empty());
}

TEST_F(PopupTest, ALevelChangeLeavesNoQuantityPopupShowing) {
    QuantityConfirmPopup* popups = QuantityConfirmPopup::get_Instance();
    popups->Open(S("t"), S("m"), UseItemType::Coin, 1, 0, PopupButton::No(nullptr), PopupButton::Yes(nullptr), false);
    popups->Open(S("t2"), S("m2"), UseItemType::Gold, 2, 1, PopupButton::No(nullptr), PopupButton::Yes(nullptr), false);
    ASSERT_TRUE(popups->get_IsShowPopup());
    // Destroys the popup on screen without going through Close, so the manager has to notice the
    // loss itself.
    LoadEmptyLevel();
    Frame(0.05);
    EXPECT_FALSE(popups->get_IsShowPopup());
    // Close has nothing to close: the waiting request stays.
    popups->Close();
    // The level change drops what was showing but not the queue, and Close moves on to the next
    // request only when there is a popup to close.
    EXPECT_EQ(popups->get_WaitingCount(), 1);
    // With nothing on screen a forced press has no button to reach and must simply return.
    popups->ForceOnClickLeftButton();
}

// --- buying more room with gold ------------------------------------------------------------------------

class ExtendDialogTest : public usertest::UserWorldTestOf<PopupTest> {
  protected:
    void SetUp() override {
        UserWorldTestOf::SetUp();
        // Two box products: the first one is the dialogs'.
        WriteMaster(Master());
        // The dialogs keep static state, such as the cancel listener one of the tests stores, so
        // it is cleared both before and after each test.
        Vantor::Common::Extend::CharacterListExtend::ResetForTests();
        Vantor::Common::Extend::TeamExtend::ResetForTests();
    }
    static std::vector<SampleData::MasterTable> Master() {
        // The limit of 300 is what the box is compared with. The second product sells 5 slots for
        // 20 gold; the third, with other numbers, would give itself away if it were picked.
        return {Texts(), usertest::Constants({{"player.max_characters", "300"}}),
                usertest::Products(
                    {{"1", "coin", "gold", "5", "coin", std::nullopt, "100", "c", std::nullopt, "", ""},
                     {"2", "box", "gold", "20", "max_charas", std::nullopt, "5", "b", std::nullopt, "", ""},
                     {"3", "box2", "gold", "99", "max_charas", std::nullopt, "9", "b", std::nullopt, "", ""}})};
    }
    void TearDown() override {
        Vantor::Common::User::set_Player(nullptr);
        Vantor::Common::Extend::CharacterListExtend::ResetForTests();
        Vantor::Common::Extend::TeamExtend::ResetForTests();
        UserWorldTestOf::TearDown();
    }
    // Sets the two values the dialogs decide on, the gold to spend and the present size of the
    // box, on a new player model, so nothing is left over from an earlier case.
    static void SetPlayer(int32_t gold, int32_t maxCharacter) {
        auto* player = managed::New<Vantor::Model::PlayerModel>();
        player->set_Gold(gold);
        player->set_MaxCharacter(maxCharacter);
        Vantor::Common::User::set_Player(player);
    }
    // With a master database on the device its dictionary gives the texts.
    static SampleData::MasterTable Texts() {
        SampleData::MasterTable dictionary{"m_dictionary", {}, {}};
        for (const char* column : {"dictkey", "memo_category", "content_ja", "memo_ja", "content_en", "memo_en",
                                   "builtin_tsv", "memo_used_in_place", "memo_max_characters_ja", "memo_max_rows_ja",
                                   "memo_max_characters_en", "memo_max_rows_en"})
            dictionary.columns.push_back({column, "TEXT"});
        // The placeholders in braces are filled in by the dialogs, so the expected messages check
        // the numbers as well as the choice of text.
        const std::pair<const char*, const char*> texts[] = {
            {"ui_error", "Error"},
            {"error_exception_exceed-max-character", "The box is at its limit"},
            {"ui_common_purchase_confirm_caption", "Confirm"},
            {"shop_purchase_subject_gold", "{product} for {capital} gold"},
            {"ui_extend_character_label", "{quantity} slots"},
            {"ui_extend_team_label", "{quantity} team"},
            {"ui_character-extend_not-enough_gold", "Needs {gold_value} gold"},
            {"ui_team-extend_not-enough_gold", "A team needs {gold_value} gold"},
            {"ui_cancel", "Cancel"},
            {"ui_quest_prepare_goto-gold-purchase_button", "Buy gold"},
            {"ui_yes", "Yes"},
            {"ui_no", "No"},
        };
        // One cell for each of the twelve columns, with the same text for both languages, so the
        // language setting does not matter.
        for (const auto& [key, text] : texts)
            dictionary.rows.push_back({key, "ui", text, std::nullopt, text, std::nullopt, std::nullopt, std::nullopt,
                                       std::nullopt, std::nullopt, std::nullopt, std::nullopt});
        return dictionary;
    }
    // Boxes of earlier cases gone at once, and the queues empty.
    void ClearBoxes() {
        // Destroys the boxes immediately rather than through Close, which would take several
        // frames to fade and would open the next waiting request.
        for (CommonPopupComponent* box : Boxes<CommonPopupComponent>())
            MorvaEngine::Object::DestroyImmediate(box->get_gameObject());
        for (QuantityConfirmPopupComponent* box : Boxes<QuantityConfirmPopupComponent>())
            MorvaEngine::Object::DestroyImmediate(box->get_gameObject());
        CommonPopup::ResetForTests();
        QuantityConfirmPopup::ResetForTests();
    }
    static std::vector<CommonPopupComponent*> Messages() { return Boxes<CommonPopupComponent>(); }
    static std::vector<QuantityConfirmPopupComponent*> Confirmations() {
        return Boxes<QuantityConfirmPopupComponent>();
    }
};

TEST_F(ExtendDialogTest, TheCharacterBoxDialogByGoldAndLimit) {
    using Vantor::Common::Extend::CharacterListExtend;
    struct Case {
        const char* name;
        int32_t gold, maxCharacter, price;
        const char* title;  // the common popup's, or null for the confirmation
        const char* message;
        const char* before;  // the confirmation's amounts
        const char* after;
    } cases[] = {
        {"at the box limit", 5000, 300, 10, "Error", "The box is at its limit", nullptr, nullptr},
        {"gold equal to the price", 1000, 100, 1000, nullptr, "5 slots for 1000 gold", "1,000", "0"},
        {"one gold short", 999, 100, 1000, "Confirm", "Needs 1,000 gold", nullptr, nullptr},
        {"a huge price", 10, 100, 2147483647, "Confirm", "Needs 2,147,483,647 gold", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearBoxes();
        SetPlayer(c.gold, c.maxCharacter);
        // Price and quantity are passed in, so the product from the master data does not decide
        // these messages. The three nulls leave out the callbacks.
        CharacterListExtend::ShowDialog(UseItemType::Gold, c.price, 5, nullptr, nullptr, nullptr);
        // The two kinds of answer exclude each other: a refusal is a common popup and an offer is
        // a quantity popup, so the other list is checked to be empty.
        if (c.title != nullptr) {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_TRUE(Confirmations().empty());
            EXPECT_EQ(U(Messages()[0]->dialogTitle->get_text()), c.title);
            EXPECT_EQ(U(Messages()[0]->dialogMessage->get_text()), c.message);
        } else {
            EXPECT_TRUE(Messages().empty());
            ASSERT_EQ(Confirmations().size(), 1u);
            QuantityConfirmPopupComponent* popup = Confirmations()[0];
            EXPECT_EQ(U(popup->dialogTitle->get_text()), "Confirm");
            // The offer writes its price without grouping, "1000 gold", while the amounts beside
            // it and the refusal's text are grouped, "1,000".
            EXPECT_EQ(U(popup->dialogMessage->get_text()), c.message);
            EXPECT_EQ(U(popup->leftLabel->get_text()), c.before);
            EXPECT_EQ(U(popup->rightLabel->get_text()), c.after);
        }
    }
}

// A largest box the master cannot give is taken as reached: the limit's error, no confirmation, nothing raised.
TEST_F(ExtendDialogTest, ABoxLimitThatDoesNotReadShowsTheLimitsError) {
    using Vantor::Common::Extend::CharacterListExtend;
    // Runs the same request against each stored form of the limit that the helper supplies,
    // replacing the 300 in the master data.
    for (const usertest::HostileConstant& stored : usertest::HostileConstants()) {
        SCOPED_TRACE(stored.what);
        WriteMaster(usertest::WithConstant(Master(), "player.max_characters", stored));
        ClearBoxes();
        // Enough gold and a box of 100, well below 300: with a readable limit this player would
        // get the confirmation, so the error comes from the limit.
        SetPlayer(5000, 100);
        // A null result means that nothing was raised.
        EXPECT_EQ(managed::CatchManaged(
                      [] { CharacterListExtend::ShowDialog(UseItemType::Gold, 10, 5, nullptr, nullptr, nullptr); }),
                  nullptr);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_TRUE(Confirmations().empty());
        EXPECT_EQ(U(Messages()[0]->dialogTitle->get_text()), "Error");
        EXPECT_EQ(U(Messages()[0]->dialogMessage->get_text()), "The box is at its limit");
    }
}

TEST_F(ExtendDialogTest, CancellingTellsTheStoredListenerEndAndTheNotEnoughDialogOnlyCloses) {
    using Vantor::Common::Extend::CharacterListExtend;
    SetPlayer(50, 100);
    // The stored listener refers to this list, so it must not be called after the test has ended.
    std::vector<std::string> heard;
    // This form names no price or quantity, so both come from the first box product.
    CharacterListExtend::ShowDialog(nullptr, nullptr, nullptr,
                                    managed::NewDelegate<CharacterListExtend::CancelCallback>(
                                        [&heard](System::String* t) { heard.push_back(U(t)); }));
    // The first box product of the table.
    ASSERT_EQ(Confirmations().size(), 1u);
    EXPECT_EQ(U(Confirmations()[0]->dialogMessage->get_text()), "5 slots for 20 gold");
    // 50 gold less the price of 20 leaves 30.
    EXPECT_EQ(U(Confirmations()[0]->rightLabel->get_text()), "30");
    Confirmations()[0]->OnClickLeft();
    // The left button reports to the listener with the text "end".
    EXPECT_EQ(heard, std::vector<std::string>{"end"});
    ClearBoxes();
    // The listener stays for the plain form too.
    CharacterListExtend::ShowDialog(nullptr, nullptr, nullptr);
    // No listener was passed this time. The one from the first call is still stored, so a second
    // "end" is heard.
    Confirmations().back()->OnClickLeft();
    EXPECT_EQ(heard, (std::vector<std::string>{"end", "end"}));
    ClearBoxes();

    // Too little gold: without a menu header the right button only closes.
    SetPlayer(19, 100);
    CharacterListExtend::ShowDialog(nullptr, nullptr, nullptr);
    // 19 gold against a price of 20: the offer gives way to a message with its own two captions.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(U(Messages()[0]->dialogMessage->get_text()), "Needs 20 gold");
    EXPECT_EQ(Caption(Messages()[0]->leftButton.Get()), "Cancel");
    EXPECT_EQ(Caption(Messages()[0]->rightButton.Get()), "Buy gold");
    Messages()[0]->OnClickRight();
    EXPECT_FALSE(CommonPopup::get_Instance()->get_IsShowPopup());
    // Still two: the buttons of this message do not go through the cancel listener, even though it
    // is stored.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ExtendDialogTest, TheTeamDialogsCancelOnlyClosesAndTooLittleGoldLeadsToTheGoldShop) {
    using Vantor::Common::Extend::TeamExtend;
    SetPlayer(100, 100);
    // Counts both callbacks together; cancelling must reach neither of them.
    int calls = 0;
    auto* success =
        managed::NewDelegate<TeamExtend::SuccessCallback>([&calls](Vantor::Model::TeamListResponse*) { ++calls; });
    auto* error =
        managed::NewDelegate<TeamExtend::ErrorCallback>([&calls](Vantor::Common::HTTPResponseWrapper*) { ++calls; });
    // Gold equal to the price is enough here too, leaving 0. The quantity in the message is 1, a
    // single team.
    TeamExtend::ShowDialog(UseItemType::Gold, 100, nullptr, success, error);
    ASSERT_EQ(Confirmations().size(), 1u);
    EXPECT_EQ(U(Confirmations()[0]->dialogMessage->get_text()), "1 team for 100 gold");
    EXPECT_EQ(U(Confirmations()[0]->rightLabel->get_text()), "0");
    Confirmations()[0]->OnClickLeft();
    EXPECT_FALSE(QuantityConfirmPopup::get_Instance()->get_IsShowPopup());
    EXPECT_EQ(calls, 0);
    ClearBoxes();
    // The player still has 100 gold, so a price of 1000 is out of reach and the common popup
    // answers in place of the confirmation.
    TeamExtend::ShowDialog(UseItemType::Gold, 1000, nullptr, success, error);
    EXPECT_TRUE(Confirmations().empty());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(U(Messages()[0]->dialogMessage->get_text()), "A team needs 1,000 gold");
}

TEST_F(ExtendDialogTest, TheSampleMasterDataHoldsTheProductsAndLimitsTheUserStateReads) {
    std::vector<SampleData::MasterTable> tables;
    std::string error;
    ASSERT_TRUE(SampleData::ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    // Only the two tables the user state reads are written, which keeps the database small.
    std::vector<SampleData::MasterTable> used;
    for (const auto& table : tables)
        if (table.name == "m_constant" || table.name == "m_product") used.push_back(table);
    // Replaces the small tables from SetUp with the sample data, so the checks below read the real
    // descriptions.
    WriteMaster(used);
    for (const char* id : {"player.refresh_ap_max", "player.refresh_ap_interval", "player.coin_max", "player.gold_max",
                           "player.friend_point_max", "player.ap_max", "player.max_characters"}) {
        int32_t value = 0;
        // A constant that is missing, does not read as a number or is not positive fails here, and
        // the message names it.
        EXPECT_TRUE(Vantor::Common::TryMasterConstantInt(id, value) && value > 0) << id;
    }
    // Asserted first, because the next check reads through the pointer.
    ASSERT_NE(Vantor::Common::Extend::CharacterListExtend::get_DefaultProduct(), nullptr);
    // The quantity may be absent. It then counts as 0 and fails the check instead of passing
    // unnoticed.
    EXPECT_GT(
        Vantor::Common::Extend::CharacterListExtend::get_DefaultProduct()->get_ContentQuantity().GetValueOrDefault(),
        0);
    ASSERT_NE(Vantor::Common::Extend::TeamExtend::get_DefaultProduct(), nullptr);
    // A team product has to cost something; a price of 0 would make the gold check in the dialog
    // meaningless.
    EXPECT_GT(Vantor::Common::Extend::TeamExtend::get_DefaultProduct()->get_Price(), 0);
}

}  // namespace
}  // namespace commonpopuptest
