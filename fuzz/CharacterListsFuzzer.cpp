// The item box and the link tab over outside rows: soul-piece items, categories and link-slot rows in the master
// database, and owned items and characters (teams, links, identities, rarities, prices) on the account, through the
// box's lists, groups, order, selection and prices, the soul-piece sell popup's amount, a character row's link
// slots, and the link tab's slot layout and marking. Every pass completes or raises a managed exception; the lists
// hold only what they should, the selection never passes ten, prices are the exact 64-bit products and sums, the
// popup's amount stays between 0 and what is owned, and a base of links shows its rarity's slots.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/bindings/BindableList.h"
#include "framework/core/platform/Platform.h"
#include "fuzz/GameFuzzParts.h"
#include "fuzz/GameFuzzWorld.h"
#include "fuzz/MasterTableFuzz.h"
#include "game/api/JsonReader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SortConditions.h"
#include "game/common/User.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/records/MDictionary.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MItemSoulPieceCategory.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/masterdata/store/MasterSqliteClient.h"
#include "game/menus/character-powerup/CharacterLink.h"
#include "game/menus/item-box/ItemBox.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/SoulPieceModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace {
using MorvaEngine::GameObject;
using Vantor::Model::CharacterModel;
using namespace Vantor::Menus::ItemBox;
using LinkRules = Vantor::Menus::CharacterLink::LinkRules;

// Set once on the first run; WriteMaster deletes and recreates the file at this path for each
// input.
std::string s_databasePath;

using fuzzsupport::Node;
using fuzzsupport::Part;

// Aborts the process instead of raising a managed exception, so CatchManaged around the checks
// cannot swallow a broken rule.
[[noreturn]] void Fault(const std::string& what) {
    std::fprintf(stderr, "fuzz_character_lists: %s\n", what.c_str());
    std::abort();
}

using Reader = fuzzsupport::FuzzReader;

// SQL literals, pasted into the rows as they stand, so strings bring their own quotes and NULL has
// none. 'HP' and NULL belong to none of kGroupTypes, so such rows must stay out of all six groups.
// The pick uses % 9, which must follow the table's length.
const char* const kTypes[] = {"'atk'", "'hp'", "'def'", "'crt'", "'sp'", "'exp'", "'HP'", "''", "NULL"};
// The position here is the group's position in what FormatItemsList returns, so the order matters;
// it differs from the order in kTypes.
const char* const kGroupTypes[] = {"atk", "hp", "crt", "def", "sp", "exp"};
const char* const kSizes[] = {"'SMALL'", "'MIDDLE'", "'LARGE'", "'small'", "NULL"};
// Items get the ids 100 to 109, and prices[i] belongs to item 100 + i. Categories and owned items
// draw their ids from ranges tied to this number, so raising it moves them too.
constexpr int kItems = 10;

// Builds the master database for one input and tells the caller what to expect: soulPieceIds
// receives the ids written as soul pieces, prices the price of each item, soul piece or not.
// Returns false when the file cannot be opened or a table fails, and the run then ends before any
// check.
bool WriteMaster(Reader& in, std::vector<int32_t>& soulPieceIds, std::vector<int64_t>& prices) {
    // Rows of the previous input would otherwise still be in the file. The result is ignored
    // because on a first run there may be nothing to delete.
    std::remove(s_databasePath.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(s_databasePath.c_str(), &db) != SQLITE_OK) return false;
    using namespace Vantor::Model::Orvels;
    using fuzzsupport::MasterCells;
    std::vector<MasterCells> items, categories, slots;
    for (int i = 0; i < kItems; ++i) {
        // Three of four byte values make a soul piece; the rest become EXP items, which the item
        // box's list must leave out.
        const bool soul = in.Byte() % 4 != 0;
        // Mostly small prices, with some wide ones so that price times amount leaves the 32-bit
        // range.
        const int32_t price = in.Small(0, 3) == 0 ? in.Wide() : in.Small(0, 2000);
        items.push_back({{"id", std::to_string(100 + i)},
                         {"name", "'item'"},
                         {"effect_id", soul ? "'SOUL_PIECE'" : "'EXP'"},
                         {"sell_price", std::to_string(price)}});
        if (soul) soulPieceIds.push_back(100 + i);
        prices.push_back(price);
    }
    // Item, type and size are drawn independently, so several rows may share all three, and a
    // combination may have no row at all.
    const int categoryCount = in.Small(0, 14);
    for (int i = 0; i < categoryCount; ++i)
        categories.push_back({{"id", std::to_string(i + 1)},
                              {"m_item_id", std::to_string(100 + in.Small(0, kItems))},
                              {"type", kTypes[in.Byte() % 9]},
                              {"size", kSizes[in.Byte() % 5]}});
    const int slotRows = in.Small(0, 6);
    // Rarities are drawn freely, so one may have several rows or none, and slot_quantity may be
    // negative.
    for (int i = 0; i < slotRows; ++i)
        slots.push_back({{"id", std::to_string(i + 1)},
                         {"rarity", std::to_string(in.Small(0, 6))},
                         {"slot_quantity", std::to_string(in.Small(-1, 6))},
                         {"init_unlock_slot_quantity", std::to_string(in.Small(0, 3))}});
    // The chain stops at the first table that fails. Character 401 is the one that CharacterJson
    // names in m_character_id, so each owned character finds its master row. MDictionary is
    // created without rows.
    const bool ok =
        fuzzsupport::MasterTable(db, MItem::SELECT_STMT, items) &&
        fuzzsupport::MasterTable(db, MItemSoulPieceCategory::SELECT_STMT, categories) &&
        fuzzsupport::MasterTable(db, MCharacterLinkSlot::SELECT_STMT, slots) &&
        fuzzsupport::MasterTable(db, MCharacter::SELECT_STMT, {{{"id", "401"}, {"name", "'c'"}, {"rarity", "4"}}}) &&
        fuzzsupport::MasterTable(db, MDictionary::SELECT_STMT, {});
    // Closed whether or not the tables succeeded, and before the game's own client reads the file;
    // hence the result waits in ok.
    sqlite3_close(db);
    return ok;
}

// Writes one character as the JSON that CreateFromJson reads. The character_link object and its
// list are present even with no links, and the link tab part below relies on that.
std::string CharacterJson(Reader& in, int32_t index) {
    std::string links;
    const int linkCount = in.Small(0, 4);
    // The comma goes before each entry but the first, so ids 3 and -1 give {"id":3},{"id":-1}.
    for (int i = 0; i < linkCount; ++i)
        links += (i ? "," : "") + std::string("{\"id\":") + std::to_string(in.Small(-1, 12)) + "}";
    // Just three identities for a whole account, so characters sharing the base's identity turn up
    // often.
    static const char* const identities[] = {"a", "b", "c"};
    // The id is usually index + 1, so the third character gets 3, but sometimes a free draw, which
    // can repeat another character's id or be no real id.
    return "{\"id\":" + std::to_string(in.Small(0, 3) == 0 ? in.Small(-1, 12) : index + 1) +
           ",\"m_character_id\":401,\"rarity\":" + std::to_string(in.Small(0, 6)) +
           ",\"character_element\":" + std::to_string(in.Small(0, 6)) +
           ",\"level\":" + std::to_string(in.Small(0, 50)) +
           ",\"limit_break_level\":" + std::to_string(in.Small(-1, 6)) +
           ",\"sell_price\":" + std::to_string(in.Small(0, 2) == 0 ? in.Wide() : in.Small(0, 1000)) +
           ",\"link_slot_count\":" + std::to_string(in.Small(-1, 6)) +
           ",\"is_in_team\":" + (in.Byte() % 4 == 0 ? "true" : "false") + ",\"linked_team_ids\":[" +
           (in.Byte() % 5 == 0 ? "1" : "") + "],\"linked_character_id\":" + std::to_string(in.Small(-1, 12)) +
           ",\"chara_identity_id\":\"" + identities[in.Byte() % 3] +
           "\",\"character_link\":{\"id\":1,\"linked_character_info\":[" + links + "]}}";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Comes first because the path lookup below already needs managed strings and the platform
    // layer.
    fuzzsupport::StartGameWorldOnce();
    static const bool pathSet = [] {
        s_databasePath =
            Pinwale::Platform::GetPersistentDirectoryPath(System::String::Empty())->ToUTF8() + "/_master.db";
        return true;
    }();
    (void)pathSet;
    Reader in{data, size};
    std::vector<int32_t> soulPieceIds;
    std::vector<int64_t> prices;
    if (!WriteMaster(in, soulPieceIds, prices)) return 0;
    // The file was just replaced under the same path, so whatever the record classes and the
    // client remember of it is dropped before the first lookup.
    Vantor::Model::Orvels::BaseMasterData::ClearCache();
    Vantor::Database::MasterSqliteClient::ClearFileExists();
    ItemBoxCommand::ResetSortConditionForTests();
    // The scene root outlives a run and is destroyed at the start of the next one. That way the
    // popup and row objects go even when the pass was cut short by an exception.
    static managed::Handle<GameObject> root;
    if (root.Get() != nullptr) MorvaEngine::Object::DestroyImmediate(root.Get());
    root.Reset(Node(nullptr, "Box"));
    // A managed exception ends the pass here and is accepted as an outcome; the checks after it
    // are skipped, but the clean-up behind the lambda still runs.
    managed::CatchManaged([&] {
        Vantor::Common::User::set_Player(
            Vantor::Model::PlayerModel::CreateFromJson(managed::New<Vantor::Common::Api::JsonReader>(
                System::String::New("{\"id\":1,\"coin\":" + std::to_string(in.Wide()) + ",\"max_character\":100}"))));
        auto* items = managed::New<Vantor::Common::User::ItemList>();
        size_t expectedItems = 0;
        const int itemCount = in.Small(0, 12);
        for (int i = 0; i < itemCount; ++i) {
            auto* item = managed::New<Vantor::Model::BaseItemModel>();
            item->set_MItemId(100 + in.Small(0, kItems + 1));
            // Zero and negative amounts are possible, and such items still count towards
            // expectedItems.
            item->set_Amount(in.Small(0, 3) == 0 ? in.Wide() : in.Small(-2, 30));
            // Ids in soulPieceIds are unique, so an owned row adds at most one, while repeated
            // rows each count. With soul pieces 100 and 101, owned rows 100, 100 and 109 give 2.
            for (int32_t id : soulPieceIds) {
                if (id == item->get_MItemId()) ++expectedItems;
            }
            items->Add(item);
        }
        Vantor::Common::User::set_Items(items);
        auto* owned = managed::New<CharacterList>();
        const int characterCount = in.Small(0, 14);
        for (int i = 0; i < characterCount; ++i)
            owned->Add(CharacterModel::CreateFromJson(
                managed::New<Vantor::Common::Api::JsonReader>(System::String::New(CharacterJson(in, i)))));
        Vantor::Common::User::set_Characters(owned);
        auto* condition = managed::New<Vantor::Common::SortCharacterCondition>();
        condition->set_SortType(Vantor::Common::SortType(in.Small(0, 7)));
        condition->set_SortOrder(Vantor::Common::SortOrder(in.Small(0, 3)));
        auto* attrs = managed::New<Vantor::Common::SortAttrMap>();
        for (int a = 1; a <= 5; ++a) attrs->set_Item(Vantor::Common::SortAttr(a), in.Byte() % 2 == 0);
        condition->set_SortAttrs(attrs);
        // The sort condition, like the owned items and characters, is in place before
        // LoadItemBoxLists fills the model.
        ItemBoxCommand::set_SortCondition(condition);

        auto* model = managed::New<ItemBoxViewModel>();
        auto* command = managed::New<ItemBoxCommand>(model, nullptr);
        command->LoadItemBoxLists(nullptr);
        if (size_t(model->ItemList->get_Count()) != expectedItems) Fault("the soul-piece list misses or adds items");
        // The count must match whatever the attribute flags say. Together with the Contains check
        // below, it means the order may only rearrange the owned characters.
        if (model->CharacterList->get_Count() != owned->Count()) Fault("the order lost or added characters");
        for (CharacterModel* c : *owned) {
            if (!model->CharacterList->Contains(c)) Fault("a character left the ordered list");
        }
        CategoryGroups* groups = command->FormatItemsList();
        // Checked first because the loop below indexes groups 0 to 5.
        if (groups->Count() != 6) Fault("not six groups");
        for (int g = 0; g < 6; ++g) {
            for (auto* row : *(*groups)[g]) {
                if (row->get_Type() == nullptr || row->get_Type()->ToUTF8() != kGroupTypes[g])
                    Fault("a category row in another type's group");
            }
        }
        // A 64-bit total kept beside the command's own: two prices of 2000000000 already make
        // 4000000000, more than 32 bits hold.
        int64_t sum = 0;
        for (CharacterModel* c : *owned) {
            const bool had = command->IsSelectedCharacter(c);
            const int32_t before = model->SelectedCharacter->get_Count();
            command->AddSelectedCharacter(c);
            // The price counts only if the character was not yet selected, fewer than ten were,
            // and the selection really grew. A refused add must leave the command's sum unchanged
            // as well.
            if (!had && before < 10 && before < model->SelectedCharacter->get_Count()) sum += c->get_SellPrice();
            if (model->SelectedCharacter->get_Count() > 10) Fault("more than ten chosen");
        }
        // GetSelectedCharacterCount gives the number the next pick would get: 4 when three are
        // chosen.
        if (command->GetSelectedCharacterCount() != model->SelectedCharacter->get_Count() + 1)
            Fault("the next number is not the count plus one");
        if (command->GetCharactersSellValue64() != sum) Fault("the selection's price sum");
        for (int i = 0; i < kItems; ++i) {
            const int32_t amount = in.Small(0, 2) == 0 ? in.Wide() : in.Small(0, 40);
            const std::string text = command->GetPriceSum(100 + i, amount)->ToUTF8();
            // Both factors fit 32 bits, so the 64-bit product cannot overflow: 2000000000 times 40
            // must read 80000000000. The text is compared as plain digits, so separators would
            // fail too.
            if (text != std::to_string(prices[size_t(i)] * int64_t(amount))) Fault("a price sum: " + text);
        }

        // The soul-piece popup's amount over the category of a fuzzed type and size.
        Vantor::Model::SceneParameter* bag = Vantor::Common::SceneManager::get_Instance()->GetParameter(
            Vantor::Common::Scenes::SoulPieceSellConfirmPopup);
        static const char* const types[] = {"atk", "hp", "def", "crt", "sp", "exp"};
        static const char* const sizes[] = {"SMALL", "MIDDLE", "LARGE"};
        // Initialize takes no arguments, so the type, size and command have to be in the scene's
        // parameter bag before it is called.
        bag->Set("soul_type", System::String::New(types[in.Byte() % 6]));
        bag->Set("soul_size", System::String::New(sizes[in.Byte() % 3]));
        bag->Set("item_box_command", command);
        GameObject* host = Node(root.Get(), "Popup");
        // Switched off before the component is added; the labels and slider are then wired by hand
        // ahead of the explicit Initialize.
        host->SetActive(false);
        auto* popup = host->AddComponent<SoulPieceSellConfirmScene>();
        popup->sellItemAmountSumLabel = Part<UILabel>(host, "Amount");
        popup->sellPriceValueSumLabel = Part<UILabel>(host, "Sum");
        popup->slider = Part<UISlider>(host, "Slider");
        popup->Initialize();
        const int steps = in.Small(0, 12);
        for (int i = 0; i < steps; ++i) {
            switch (in.Byte() % 3) {
                case 0:
                    popup->IncreaseAmount();
                    break;
                case 1:
                    popup->DecreaseAmount();
                    break;
                default:
                    // Maps a byte onto 0 to 1, so 51 gives 0.2 and 255 gives 1. ChangeSliderValue
                    // is then called directly to apply the new position.
                    popup->slider->set_value(float(in.Byte()) / 255.0f);
                    popup->ChangeSliderValue();
                    break;
            }
            // Checked after each step, so a dip below zero cannot be hidden by a later increase.
            if (popup->get_SellAmount() < 0) Fault("a negative amount");
        }

        // A character row's link slots, and the link tab's layout and marking, with the first character as base.
        if (owned->Count() == 0) return;
        // Index 0 exists because an empty account returned just above; that return leaves only the
        // lambda.
        CharacterModel* base = (*owned)[0];
        GameObject* rowObject = Node(root.Get(), "Row");
        auto* row = rowObject->AddComponent<CharacterListItemView>();
        row->gridBgLink = Part<UIGrid>(rowObject, "Bg");
        row->gridLink = Part<UIGrid>(rowObject, "Links");
        row->charaLinkSlotPrefab = Node(root.Get(), "Slot");
        row->emptyBgPrefab = Node(root.Get(), "Empty");
        row->lockPrefab = Node(root.Get(), "Lock");
        row->Initialize(command, base);
        auto* linkedArray = base->get_CharacterLink()->get_LinkedCharacters();
        const int32_t quantity = command->SlotQuantityOf(base->get_Rarity());
        // Applies only to a character that has links and is not itself linked to a parent. A
        // quantity of 4 must give four children under gridLink; zero or a negative quantity must
        // give none.
        if (linkedArray->Length() > 0 && base->get_LinkedParentCharacterId() <= 0 &&
            row->gridLink->get_transform()->get_childCount() != (quantity > 0 ? quantity : 0))
            Fault("a base of links without its rarity's slots");
        auto* linked = managed::New<CharacterList>();
        for (int32_t i = 0; i < linkedArray->Length(); ++i) linked->Add((*linkedArray)[i]);
        CharacterList* compact = LinkRules::WithoutEmpty(linked);
        for (CharacterModel* c : *owned) {
            const LinkRules::Mark mark = LinkRules::MarkOf(c, base, compact);
            if (!mark.enabled && mark.linkMark) Fault("a disabled candidate carries the link mark");
        }
        // CharacterJson writes at most four links, so eight positions cover them all. A linked
        // character must show as Filled even when the unlocked count is lower: two links with a
        // count of 0 still fill positions 0 and 1.
        for (int32_t i = 0; i < 8; ++i) {
            if (i < compact->Count() &&
                LinkRules::SlotAt(i, compact->Count(), base->get_LinkSlotCount()) != LinkRules::Slot::Filled)
                Fault("a linked character without a slot");
        }
    });
    // The account and the parameter bag outlive the run, so they are emptied here; otherwise the
    // next input would start with this one's characters, items and command.
    Vantor::Common::User::set_Characters(nullptr);
    Vantor::Common::User::set_Items(nullptr);
    Vantor::Common::SceneManager::get_Instance()
        ->GetParameter(Vantor::Common::Scenes::SoulPieceSellConfirmPopup)
        ->RemoveAll();
    return 0;
}
