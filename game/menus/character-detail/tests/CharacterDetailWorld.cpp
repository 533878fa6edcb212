/*
 * Builds the world that the character detail tests run in: a small set of master tables, prefabs
 * and pictures served under their resource paths, a player, and a CharacterDetailView wired by
 * hand. SetUp writes the tables and registers the resources; a test then calls MakeView for its
 * view, and may swap the player through SetPlayer or turn JSON into a character through Owned.
 * Objects created without a parent are recorded in prefabs_, pictures_ or root_, and TearDown
 * destroys what these hold before it clears the state kept in User and SceneManager, so that one
 * test leaves nothing to the next.
 */
#include "game/menus/character-detail/tests/CharacterDetailWorld.h"

#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/UI/Gauge.h"
#include "game/common/User.h"
#include "game/masterdata/records/MAssetMap.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/tests/RecordTables.h"
#include "game/menus/character-detail/CharacterDetailView.h"
#include "game/menus/character-powerup/EquipmentSlotDescriptionHover.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace characterdetailtest {
namespace {
using gametest::S;
using MorvaEngine::GameObject;
using Vantor::Common::CharacterThumbnailView;
using namespace Vantor::Menus::CharacterDetail;

// One m_character row. The name argument is a dictionary key that also yields the keys for the
// full name and the special attack: "chara_alice" gives "chara_alice_full" and "ex_chara_alice",
// both of which SetUp's dictionary holds. For the other characters it holds the plain key alone,
// so their derived keys have no text. The stat columns are the same for each character, so
// differences between two of them come from id, rarity and pattern.
modeltest::Cells Character(int id, int rarity, const char* name, int pattern) {
    // The row for kOdd gets an empty name column, while its full_name and ex_introduction_name are
    // still built from the argument. The second cell type, kNull, marks a column that is NULL and
    // not merely empty, as the special attack's description is here.
    return {{"id", std::to_string(id)},
            {"rarity", std::to_string(rarity)},
            {"name", id == kOdd ? modeltest::Cell(std::string()) : modeltest::Cell(std::string(name))},
            {"full_name", std::string(name) + "_full"},
            {"m_soul_piece_pattern_id", std::to_string(pattern)},
            {"resource_3d_id", "none_" + std::to_string(id)},
            {"second_max_hp", "2000"},
            {"second_max_atk", "700"},
            {"second_max_def", "600"},
            {"second_max_sp", "500"},
            {"second_max_crt", "150"},
            {"ex_introduction_name", std::string("ex_") + name},
            {"ex_introduction_description", modeltest::kNull}};
}

// One m_soul_piece row; node_id repeats the id, so each piece sits on its own node. The link
// argument is 0 or 1 and splits plain pieces from link skill pieces. In SetUp's rows for pattern
// 7, which is Alice's, the plain hp pieces add up to 100 + 50 = 150 over levels 1 and 2, and the
// two link pieces give atk 5 at level 1 and 7 at level 2. Pattern 8 has a single def piece, and
// pattern 9 has no piece at all.
modeltest::Cells Piece(int id, int pattern, int level, const char* type, int parameter, int link) {
    return {{"id", std::to_string(id)},
            {"pattern_id", std::to_string(pattern)},
            {"node_id", std::to_string(id)},
            {"level", std::to_string(level)},
            {"type", std::string(type)},
            {"parameter", std::to_string(parameter)},
            {"is_link_skill", std::to_string(link)}};
}

// The thumbnail prefab as the common suite builds it (no collider: the suites run without physics).
GameObject* ThumbnailPrefab(const char* name, CharacterThumbnailView::ThumbnailSize size) {
    GameObject* root = Node(nullptr, name);
    // Switched off before the first component is added, so that the components do not wake while
    // the view's fields are still empty. The prefab is returned in this state, and whoever makes a
    // copy has to switch the copy on.
    root->SetActive(false);
    root->AddComponent<UIWidget>();
    auto* button = root->AddComponent<Vantor::Common::ButtonController>();
    auto* view = root->AddComponent<CharacterThumbnailView>();
    // The size is the only field that differs between the prefabs made here; the object tree is
    // the same for each.
    view->size = size;
    view->buttonController = button;
    view->bg = Part<UITexture>(root, "Bg");
    view->content = Node(root, "Content");
    // The picture hangs under Content and not under the root, so hiding Content hides it too,
    // while the frame, labels and icons beside it stay as they are.
    view->thumb = Part<UITexture>(view->content.Get(), "Thumb");
    view->frame = Part<UISprite>(root, "Frame");
    view->element = Part<UISprite>(root, "Element");
    view->inTeamIcon = Part<UISprite>(root, "InTeam");
    view->level = Part<UILabel>(root, "Level");
    view->limitBreakLevel = Part<UILabel>(root, "LimitBreak");
    view->loupe = Part<UISprite>(root, "Loupe");
    view->link = Part<UISprite>(root, "Link");
    view->maxLevel = Part<UISprite>(root, "MaxLevel");
    // Mask, Focus and Select are bare nodes without a widget: there is nothing to see on them but
    // whether they are active.
    view->mask = Node(root, "Mask");
    view->focus = Node(root, "Focus");
    view->select = Node(root, "Select");
    return root;
}
}  // namespace

// Makes an empty object, under the parent if there is one. The false passed to SetParent keeps the
// local position, rotation and scale instead of the place in the world, so a child starts at its
// parent's origin. With a null parent the object stands alone and no root takes it down, so the
// caller must put it in prefabs_ or root_ for TearDown to find.
GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(S(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}

void CharacterDetailWorld::SetUp() {
    // The base fixture comes first, since the calls below build on it; TearDown runs the base last
    // to mirror this.
    UserWorldTestOf::SetUp();
    // The rows have to agree with each other, so check the sums before changing one. Going from
    // limit break 0 to 4 at rarity 4 costs 100 + 200 + 300 + 400 = 1000 coins, exactly
    // player.coin_max. One material of rarity 4 and one of rarity 2 give 90 + 15 = 105 exp, just
    // over the 100 for a level, while either alone falls short. In the level table total_exp is a
    // running total, so level 2 to 3 takes 250 - 100 = 150. Rarity 4 has four link slots with one
    // open at first, rarity 2 has none, and rarity 7 has no slot row.
    std::vector<SampleData::MasterTable> tables = {
        usertest::Dictionary({{"chara_alice", "Alice"},
                              {"chara_alice_full", "Alice in full"},
                              {"chara_bobbie", "Bobbie"},
                              {"chara_cy", "Cy"},
                              {"chara_odd", "Odd"},
                              {"ex_chara_alice", "Alice Ex"},
                              {"soullink_atk", "Link attack"},
                              {"soullink_atk_locked", "Locked: attack +{value}"},
                              {"soullink_atk_unlocked_detail", "Attack +{value}"},
                              {"ui_characterdetail_special_attack_not_have", "No special"},
                              {"ui_close", "Close"},
                              {"ui_ok", "OK"},
                              {"ui_cancel", "Cancel"},
                              {"ui_confirm_title", "Confirm"},
                              {"ui_sell_cant_description", "Cannot sell"},
                              {"ui_sell_failure_title", "Sale failed"},
                              {"ui_sell_failure_description", "Too many coins"},
                              {"ui_common_sell_success_caption", "Sold"},
                              {"ui_sell_end", "The sale is done"},
                              {"shop_purchase_none_ticket", "No ticket"},
                              {"error_exception_not-enough-gold", "Not enough gold"},
                              {"error_exception_not-enough-coin", "Not enough coins"},
                              {"ui_limitbreak_warning", "Warning"},
                              {"ui_limitbreak_warning_rare_message", "Rare materials"},
                              {"ui_limitbreak_warning_have_medal_message", "Too few coins"},
                              {"ui_yes", "Yes"},
                              {"ui_characterlink_confirm_caption", "Link"},
                              {"ui_characterlink_confirm_message", "Take it from {name}?"},
                              {"ui_characterlink_already-linked_message", "Already linked"},
                              {"ui_no", "No"},
                              {"shop_gacha_purchase_title", "Draw again"},
                              {"shop_gacha_purchase_confirm", "Spend {amount}?"},
                              {"common_gacha_result", "Result"},
                              {"ui_characterlink_slot_locked_message", "Locked"},
                              {"ui_characterlink_slot_not_selected_message", "Not selected"},
                              {"item_name_soulpiece_red", "Red piece"},
                              {"item_name_soulpiece_green", "Green piece"},
                              {"item_name_soulpiece_blue", "Blue piece"},
                              {"item_name_soulpiece_orange", "Orange piece"},
                              {"item_name_soulpiece_purple", "Purple piece"},
                              {"item_name_soulpiece_gold", "Gold piece"},
                              {"itembox_confirm_sell_zero", "Choose at least one"},
                              {"common_select", "Select"},
                              {"common_lift", "Lift"},
                              {"ui_last_confirm_title", "Last check"},
                              {"ui_sell_rarity_attention_popup", "Rare ones are chosen"}}),
        modeltest::RowsLike("m_character",
                            {Character(kAlice, 4, "chara_alice", 7), Character(kBobbie, 4, "chara_bobbie", 8),
                             Character(kCy, 2, "chara_cy", 9), Character(kOdd, 7, "chara_odd", 9)}),
        modeltest::RowsLike("m_soul_piece",
                            {Piece(1, 7, 1, "hp", 100, 0), Piece(2, 7, 2, "hp", 50, 0), Piece(3, 7, 1, "atk", 30, 0),
                             Piece(4, 7, 1, "max_level", 5, 0), Piece(5, 7, 2, "atk", 7, 1),
                             Piece(6, 7, 1, "atk", 5, 1), Piece(7, 8, 1, "def", 9, 0)}),
        modeltest::RowsLike(
            "m_character_link_slot",
            {{{"id", "1"}, {"rarity", "4"}, {"slot_quantity", "4"}, {"init_unlock_slot_quantity", "1"}},
             {{"id", "2"}, {"rarity", "2"}, {"slot_quantity", "0"}, {"init_unlock_slot_quantity", "0"}}}),
        modeltest::RowsLike("m_character_level_table", {{{"id", "1"}, {"level", "1"}, {"total_exp", "0"}},
                                                        {{"id", "2"}, {"level", "2"}, {"total_exp", "100"}},
                                                        {{"id", "3"}, {"level", "3"}, {"total_exp", "250"}},
                                                        {{"id", "4"}, {"level", "4"}, {"total_exp", "450"}}}),
        modeltest::RowsLike("m_character_max_level",
                            {{{"id", "1"}, {"rarity", "4"}, {"limit_break_level", "0"}, {"max_level", "40"}},
                             {{"id", "2"}, {"rarity", "4"}, {"limit_break_level", "4"}, {"max_level", "60"}},
                             {{"id", "3"}, {"rarity", "2"}, {"limit_break_level", "0"}, {"max_level", "20"}}}),
        usertest::Constants({{"character.limit_break.max", "4"},
                             {"player.coin_max", "1000"},
                             {"player.max_characters", "300"},
                             {"character.limit_break_identity_id_same_bonus", "1.5"}}),
        // Limit break: rarity 4 takes 100 a level; rarity 2 has no row, rarity 7 a row of 0.
        modeltest::RowsLike("m_limit_break_exp", {{{"id", "1"}, {"character_rarity", "4"}, {"necessary_exp", "100"}},
                                                  {{"id", "2"}, {"character_rarity", "7"}, {"necessary_exp", "0"}}}),
        modeltest::RowsLike(
            "m_limit_break_material_exp",
            {{{"id", "1"}, {"base_character_rarity", "4"}, {"material_character_rarity", "2"}, {"gain_exp", "15"}},
             {{"id", "2"}, {"base_character_rarity", "4"}, {"material_character_rarity", "4"}, {"gain_exp", "90"}}}),
        modeltest::RowsLike("m_limit_break_necessary_coin", {{{"id", "1"},
                                                              {"base_character_rarity", "4"},
                                                              {"base_character_limit_break_level", "0"},
                                                              {"necessary_coin", "100"}},
                                                             {{"id", "2"},
                                                              {"base_character_rarity", "4"},
                                                              {"base_character_limit_break_level", "1"},
                                                              {"necessary_coin", "200"}},
                                                             {{"id", "3"},
                                                              {"base_character_rarity", "4"},
                                                              {"base_character_limit_break_level", "2"},
                                                              {"necessary_coin", "300"}},
                                                             {{"id", "4"},
                                                              {"base_character_rarity", "4"},
                                                              {"base_character_limit_break_level", "3"},
                                                              {"necessary_coin", "400"}}}),
        modeltest::RowsLike("m_gacha", {{{"id", "1"},
                                         {"name", "gacha_gold"},
                                         {"payment_method", "gold"},
                                         {"price", "300"},
                                         {"gacha_ticket_id", modeltest::kNull}},
                                        {{"id", "2"},
                                         {"name", "gacha_ticket"},
                                         {"payment_method", "ticket"},
                                         {"price", "1"},
                                         {"gacha_ticket_id", "50"}}}),
        masterdatatest::RecordTable(Vantor::Model::Orvels::MAssetMap::SELECT_STMT, {"asset_bundle_name", "asset_name"},
                                    {}),
        SampleData::RawImageTableColumns(),
        modeltest::SampleTable("m_product"),
    };
    // Lets a derived fixture add tables of its own. They must join the list before WriteMaster,
    // which gets the whole set in one call. The entries are moved out, so the list that MoreMaster
    // hands over is left with emptied tables.
    for (SampleData::MasterTable& more : MoreMaster()) tables.push_back(std::move(more));
    WriteMaster(tables);
    // A copy that outlives SetUp, with the additions from MoreMaster included; the local list is
    // gone when this method returns.
    master_ = tables;
    // Each entry pairs the resource path with the object's name and size. The path is the key the
    // prefab is served under, so it must match what the loading code asks for letter by letter;
    // the name only labels the object.
    for (auto [path, name, size] : {std::tuple{"Default/Prefabs/Common/CharacterThumbnailSmall",
                                               "CharacterThumbnailSmall", CharacterThumbnailView::ThumbnailSize::Small},
                                    std::tuple{"Default/Prefabs/Common/CharacterThumbnail", "CharacterThumbnail",
                                               CharacterThumbnailView::ThumbnailSize::Medium}}) {
        GameObject* prefab = ThumbnailPrefab(name, size);
        // Recorded as well as served: this entry is what TearDown goes by to destroy the prefab.
        prefabs_.emplace_back(prefab);
        ServeResource(path, prefab);
    }
    GameObject* star = Node(nullptr, "Star");
    // Inactive like the thumbnails, so the template itself never counts as a visible star; only
    // copies that are switched on do.
    star->SetActive(false);
    star->AddComponent<UISprite>();
    prefabs_.emplace_back(star);
    ServeResource("Default/Prefabs/Menus/CharacterDetail/Star", star);
    // The localized button pictures and the door pictures of rarities 1 to 5, as the raw-image loader asks for them.
    for (const char* name :
         {"Localize/en/text_soulup", "Localize/en/text_charaup", "Localize/en/text_charalink",
          "Localize/en/text_gacha_2", "CharacterDetail/detail_normal", "CharacterDetail/detail_normal2",
          "CharacterDetail/detail_copper", "CharacterDetail/detail_copper2", "CharacterDetail/detail_silver",
          "CharacterDetail/detail_silver2", "CharacterDetail/detail_gold", "CharacterDetail/detail_gold2"})
        ServePicture(name, 8, 8);
    // The starting player owns no coins and no gold and has room for 100 characters, which is
    // below the player.max_characters of 300 in the constants. A test about buying, selling or
    // extending calls SetPlayer again with its own numbers.
    SetPlayer(0, 0, 100);
}

// Serves a blank texture of the given size under the textures folder:
// "CharacterDetail/detail_gold" becomes "Default/Textures/CharacterDetail/detail_gold". Callers
// therefore pass the path without that prefix. The texture is recorded in pictures_ for TearDown,
// so a test may call this for further pictures and need not clean up after itself.
void CharacterDetailWorld::ServePicture(const std::string& path, int32_t width, int32_t height) {
    auto* picture = managed::New<MorvaEngine::Texture2D>(width, height);
    pictures_.emplace_back(picture);
    ServeResource(("Default/Textures/" + path).c_str(), picture);
}

void CharacterDetailWorld::TearDown() {
    // DestroyImmediate takes effect on the spot instead of waiting for the end of a frame, so the
    // objects are gone before the next test's SetUp. The lists are cleared afterwards so that they
    // hold no handles to destroyed objects.
    for (auto& prefab : prefabs_) MorvaEngine::Object::DestroyImmediate(prefab.Get());
    prefabs_.clear();
    for (auto& picture : pictures_) MorvaEngine::Object::DestroyImmediate(picture.Get());
    pictures_.clear();
    // A test that never called MakeView has no root, hence the check. Destroying the root takes
    // the view and everything parented below it along.
    if (root_.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(root_.Get());
    root_.Reset(nullptr);
    // User and SceneManager keep their state outside the fixture, so it would survive into the
    // next test if it were not cleared here.
    Vantor::Common::User::set_Characters(nullptr);
    Vantor::Common::User::set_Player(nullptr);
    Vantor::Common::SceneManager::ResetForTests();
    UserWorldTestOf::TearDown();
}

// Turns a character's JSON into a model through the model's own reader. The model is just handed
// back: a test that needs it among the user's characters has to put it there itself.
Vantor::Model::CharacterModel* CharacterDetailWorld::Owned(const std::string& json) {
    return Vantor::Model::CharacterModel::CreateFromJson(modeltest::Reader(json));
}

// Replaces the whole player and does not edit the current one, so all three values must be given
// each time, even to change one. SetPlayer(0, 0, 100) reads
// {"user_type":1,"coin":0,"gold":0,"max_character":100}; user_type is fixed at 1.
void CharacterDetailWorld::SetPlayer(int32_t coin, int32_t gold, int32_t maxCharacter) {
    const std::string json = R"({"user_type":1,"coin":)" + std::to_string(coin) + R"(,"gold":)" + std::to_string(gold) +
                             R"(,"max_character":)" + std::to_string(maxCharacter) + "}";
    Vantor::Common::User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(modeltest::Reader(json)));
}

// Builds the view with its fields wired in code, in place of a layout. It is meant to be called
// once per test: root_ holds a single root, and TearDown destroys just that one. No character is
// given to the view here; it comes back wired but unfilled.
CharacterDetailView* CharacterDetailWorld::MakeView() {
    GameObject* root = Node(nullptr, "CharacterDetailView");
    root_.Reset(root);
    auto* view = root->AddComponent<CharacterDetailView>();
    view->characterName = Part<UILabel>(root, "CharacterName");
    // The font size and the background's 120 by 40 are known starting values, so a test can tell
    // whether the view has changed them.
    view->characterName->set_fontSize(kNameFontSize);
    view->characterNameBg = Part<UISprite>(root, "CharacterNameBg");
    view->characterNameBg->set_width(120);
    view->characterNameBg->set_height(40);
    // The braced list takes its element type from the pairs, so they must all be pointers to
    // members of the same type. That is why labels, textures and plain objects each have a loop of
    // their own; a sprite field added to this list would not compile. The string becomes the
    // child's name under the root.
    for (auto [field, name] : {std::pair{&CharacterDetailView::levelLabel, "Level"},
                               std::pair{&CharacterDetailView::expLabel, "Exp"},
                               std::pair{&CharacterDetailView::hpValueLabel, "Hp"},
                               std::pair{&CharacterDetailView::hpDeltaLabel, "HpDelta"},
                               std::pair{&CharacterDetailView::atkValueLabel, "Atk"},
                               std::pair{&CharacterDetailView::atkDeltaLabel, "AtkDelta"},
                               std::pair{&CharacterDetailView::defValueLabel, "Def"},
                               std::pair{&CharacterDetailView::defDeltaLabel, "DefDelta"},
                               std::pair{&CharacterDetailView::crtValueLabel, "Crt"},
                               std::pair{&CharacterDetailView::crtDeltaLabel, "CrtDelta"},
                               std::pair{&CharacterDetailView::spValueLabel, "Sp"},
                               std::pair{&CharacterDetailView::spDeltaLabel, "SpDelta"},
                               std::pair{&CharacterDetailView::specialAttackNameLabel, "ExName"},
                               std::pair{&CharacterDetailView::specialAttackDescLabel, "ExDesc"},
                               std::pair{&CharacterDetailView::linkSkillNameLabel, "LinkName"},
                               std::pair{&CharacterDetailView::linkSkillDescLabel, "LinkDesc"},
                               std::pair{&CharacterDetailView::charaLinkEmptyLabel, "LinkEmpty"},
                               std::pair{&CharacterDetailView::getCharacterName, "GetName"},
                               std::pair{&CharacterDetailView::amountBefore, "AmountBefore"},
                               std::pair{&CharacterDetailView::amountNeedTicket, "AmountTicket"}})
        (view->*field) = Part<UILabel>(root, name);
    view->maxLevelSprite = Part<UISprite>(root, "MaxLevel");
    view->slotBgSprite = Part<UISprite>(root, "SlotBg");
    // The slot bar needs a known width before the view lays anything out against it.
    view->slotBgSprite->set_width(kSlotBarWidth);
    for (auto [field, name] : {std::pair{&CharacterDetailView::rarityBgLeftTexture, "DoorL"},
                               std::pair{&CharacterDetailView::rarityBgRightTexture, "DoorR"},
                               std::pair{&CharacterDetailView::rarityBgLeftAnimTexture, "DoorAnimL"},
                               std::pair{&CharacterDetailView::rarityBgRightAnimTexture, "DoorAnimR"},
                               std::pair{&CharacterDetailView::retryGoldTexture, "RetryGold"},
                               std::pair{&CharacterDetailView::retryTicketTexture, "RetryTicket"},
                               std::pair{&CharacterDetailView::soulupTexture, "Soulup"},
                               std::pair{&CharacterDetailView::powerupTexture, "Powerup"},
                               std::pair{&CharacterDetailView::charalinkTexture, "Charalink"}})
        (view->*field) = Part<UITexture>(root, name);
    // Runs after the loop above because it reads the two door fields set there. Each animation
    // sits on the same object as the texture it drives, so the left and right doors are
    // independent of each other.
    for (UITexture* door : {view->rarityBgLeftAnimTexture.Get(), view->rarityBgRightAnimTexture.Get()}) {
        auto* pulse = door->get_gameObject()->AddComponent<CharacterDetailBgAnimation>();
        pulse->bgTexture = door;
    }
    GameObject* holder = Node(root, "Thumbnail");
    // Off while the holder is being set up, and on again once its size is known, so that it wakes
    // with Large and not with its default. The holder has a ThumbnailSize of its own, separate
    // from the enum that the thumbnail view uses.
    holder->SetActive(false);
    auto* thumbnailHolder = holder->AddComponent<Vantor::Common::CharacterThumbnailHolder>();
    thumbnailHolder->size = Vantor::Common::CharacterThumbnailHolder::ThumbnailSize::Large;
    holder->SetActive(true);
    view->characterThumbnailView = thumbnailHolder;
    // The gauge wakes with its bar in place, as the layout's does: it takes the bar's width as its full width.
    GameObject* gauge = Node(root, "ExpGauge");
    gauge->SetActive(false);
    view->expGauge = gauge->AddComponent<Vantor::Common::UI::Gauge>();
    view->expGauge->valueSprite = Part<UISprite>(gauge, "Value");
    // Must come before the gauge is switched on. Set later, the gauge would already have taken the
    // width of a fresh sprite as its full width, and 200 would no longer stand for a full bar.
    view->expGauge->valueSprite->set_width(200);
    // This is the bar's own object, not a second one: switching expGaugeValue off hides the very
    // sprite that the gauge resizes.
    view->expGaugeValue = view->expGauge->valueSprite->get_gameObject();
    gauge->SetActive(true);
    view->limitBreakLevelContainer = Node(root, "LimitBreak");
    // Four marks, one for each step up to the character.limit_break.max of 4 in the constants. All
    // start with the "off" picture, so a mark with another sprite name was changed by the view.
    // They are created in order, which makes Mark_0 the first child.
    for (const char* mark : {"Mark_0", "Mark_1", "Mark_2", "Mark_3"})
        Part<UISprite>(view->limitBreakLevelContainer.Get(), mark)->set_spriteName(S("limitbreak_off"));
    view->charaLinkBgGrid = Part<UIGrid>(root, "LinkBgGrid");
    view->charaLinkGrid = Part<UIGrid>(root, "LinkGrid");
    view->rarityGrid = Part<UIGrid>(root, "RarityGrid");
    // The two slot templates have no parent and are inactive, so they neither show up under the
    // view nor go down with its root; that is why they are added to prefabs_. Unlike the star,
    // they are set straight into the view's fields and not served by path. Their sprite names
    // differ so that copies of them can be told apart in the grids.
    GameObject* empty = Node(nullptr, "EmptySlot");
    empty->SetActive(false);
    empty->AddComponent<UISprite>()->set_spriteName(S("slot_empty"));
    GameObject* lock = Node(nullptr, "LockSlot");
    lock->SetActive(false);
    lock->AddComponent<UISprite>()->set_spriteName(S("slot_lock"));
    prefabs_.emplace_back(empty);
    prefabs_.emplace_back(lock);
    view->emptyBgPrefab = empty;
    view->lockPrefab = lock;
    GameObject* hover = Node(root, "Hover");
    view->slotDescriptionHover =
        hover->AddComponent<Vantor::Menus::CharacterEquipment::EquipmentSlotDescriptionHover>();
    // Gives the hover a sprite at a known depth below it, different from a depth of 0.
    Part<UISprite>(hover, "HoverBg")->set_depth(3);
    GameObject* balloon = Node(root, "Balloon");
    balloon->AddComponent<UIWidget>();
    view->characterLinkBalloon = balloon->AddComponent<CharacterLinkBalloonView>();
    // The labels and the arrow are children of the balloon, so they move and hide together with
    // it.
    view->characterLinkBalloon->characterNameLabel = Part<UILabel>(balloon, "Name");
    view->characterLinkBalloon->detailLabel = Part<UILabel>(balloon, "Detail");
    view->characterLinkBalloon->balloonArrowSprite = Part<UISprite>(balloon, "Arrow");
    for (auto [field, name] :
         {std::pair{&CharacterDetailView::characterGetObj, "CharacterGet"},
          std::pair{&CharacterDetailView::datailObj, "Detail"},
          std::pair{&CharacterDetailView::datailName, "DetailName"},
          std::pair{&CharacterDetailView::sellButton, "Sell"}, std::pair{&CharacterDetailView::homeIcon, "Home"},
          std::pair{&CharacterDetailView::retryButton, "Retry"}, std::pair{&CharacterDetailView::backButton, "Back"},
          std::pair{&CharacterDetailView::newBadgeObject, "New"},
          std::pair{&CharacterDetailView::retryBtnGold, "RetryGoldButton"},
          std::pair{&CharacterDetailView::retryBtnTicket, "RetryTicketButton"}}) {
        GameObject* object = Node(root, name);
        // These objects all start hidden, so one that is active later was switched on by the view.
        // The view has to turn on what it needs and cannot rely on a button being there already.
        object->SetActive(false);
        (view->*field) = object;
    }
    // The field takes a Transform and not a GameObject, so it cannot join the list above, and this
    // node stays active so that what is parented to it can show.
    view->charactersContainer = Node(root, "Characters")->get_transform();
    // The caller only borrows the view: root_ keeps its object, and TearDown destroys it.
    return view;
}

}  // namespace characterdetailtest
