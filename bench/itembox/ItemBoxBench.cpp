// The item box's character tab for 300 owned characters: one whole-list edit of the view model (the view drops
// the old rows, instantiates a row per visible character and fills it: thumbnail, name, level, limit-break marks,
// team state, selection state, and the link slots of the rows within reach of the list's clipped view) against
// instantiating the same 300 row prefabs under the grid without filling them. A third of the characters are bases
// of two links, a tenth in a team.
#include <benchmark/benchmark.h>

#include <cstdarg>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/LogReporter.h"
#include "framework/bindings/BindableList.h"
#include "framework/core/logging/Logger.h"
#include "game/api/JsonReader.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/UI/TabController.h"
#include "game/common/User.h"
#include "game/masterdata/store/Sqlite.h"
#include "game/masterdata/tests/MasterDataWorld.h"
#include "game/menus/item-box/ItemBox.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/tests/ModelTestWorld.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "tools/sample-data/masterdb/MasterTables.h"
#include "ui-toolkit/core/panels/UIPanel.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace {
using MorvaEngine::GameObject;
using namespace Vantor::Menus::ItemBox;

constexpr int kCharacters = 300;

GameObject* Node(GameObject* parent, const char* name) {
    auto* go = managed::New<GameObject>(System::String::New(name));
    if (parent != nullptr) go->get_transform()->SetParent(parent->get_transform(), false);
    return go;
}
template <class W>
W* Part(GameObject* parent, const char* name) {
    return Node(parent, name)->AddComponent<W>();
}

GameObject* ThumbnailPrefab() {
    GameObject* root = Node(nullptr, "CharacterThumbnailSmall");
    root->SetActive(false);
    root->AddComponent<UIWidget>();
    auto* view = root->AddComponent<Vantor::Common::CharacterThumbnailView>();
    view->buttonController = root->AddComponent<Vantor::Common::ButtonController>();
    view->bg = Part<UITexture>(root, "Bg");
    view->content = Node(root, "Content");
    view->thumb = Part<UITexture>(view->content.Get(), "Thumb");
    view->frame = Part<UISprite>(root, "Frame");
    view->element = Part<UISprite>(root, "Element");
    view->inTeamIcon = Part<UISprite>(root, "InTeam");
    view->level = Part<UILabel>(root, "Level");
    view->limitBreakLevel = Part<UILabel>(root, "LimitBreak");
    view->loupe = Part<UISprite>(root, "Loupe");
    view->link = Part<UISprite>(root, "Link");
    view->maxLevel = Part<UISprite>(root, "MaxLevel");
    view->mask = Node(root, "Mask");
    return root;
}

GameObject* RowPrefab() {
    GameObject* row = Node(nullptr, "BoxCharacterItem");
    row->SetActive(false);
    row->AddComponent<UIWidget>();
    auto* item = row->AddComponent<CharacterListItemView>();
    item->selectButtonSprite = Part<UISprite>(row, "SelectButton");
    item->selectButtonLabel = Part<UILabel>(row, "SelectLabel");
    item->checkedLabel = Node(row, "CheckedLabel");
    item->checkedNum = Part<UILabel>(row, "CheckedNum");
    item->checkedButtonSprite = Node(row, "CheckedButton");
    item->checkMaxMask = Node(row, "MaxMask");
    item->sellButton = Part<Vantor::Common::ButtonController>(row, "SellButton");
    item->sellbuttonMask = Node(row, "SellMask");
    item->characterName = Part<UILabel>(row, "Name");
    item->characterLevel = Part<UILabel>(row, "Level");
    item->levelMax = Node(row, "LevelMax");
    item->limitBreakObj = Node(row, "LimitBreak");
    for (const char* mark : {"Mark_0", "Mark_1", "Mark_2", "Mark_3"}) Part<UISprite>(item->limitBreakObj.Get(), mark);
    GameObject* holder = Node(row, "Thumbnail");
    holder->SetActive(false);
    item->thumbnail = holder->AddComponent<Vantor::Common::CharacterThumbnailHolder>();
    item->thumbnail->size = Vantor::Common::CharacterThumbnailHolder::ThumbnailSize::Small;
    holder->SetActive(true);
    item->linkedArrow = Node(row, "LinkedArrow");
    item->gridBgLink = Part<UIGrid>(row, "GridBgLink");
    item->gridLink = Part<UIGrid>(row, "GridLink");
    item->linkAttention = Node(row, "LinkAttention");
    item->linkEmpty = Node(row, "LinkEmpty");
    item->linked = Node(row, "Linked");
    item->isLinkParent = Node(row, "IsLinkParent");
    return row;
}

struct BoxWorld : masterdatatest::MasterGameWorldTest {
    managed::Handle<GameObject> rowPrefab, thumbnailPrefab, slotPrefab, emptyPrefab, lockPrefab, root;
    managed::Handle<ItemBoxViewModel> model;
    managed::Handle<ItemBoxCommand> command;
    managed::Handle<ItemBoxView> view;
    managed::Handle<CharacterList> owned;

    void TestBody() override {}

    BoxWorld() {
        MasterGameWorldTest::SetUp();
        SetConsoleFilterCallback([](int, const char*, va_list) { return 0; });
        Pinwale::Logger::SetLogLevel(Pinwale::LogLevel::Off);
        // The pictures the rows show have their records, as in the game's master: a picture without one
        // is looked up in the database again on every request (nothing is kept for an absent row).
        SampleData::MasterTable pictures = SampleData::RawImageTableColumns();
        for (const char* path :
             {"Characters/chara_alice/thumb.pb", "Thumbnail/ch_frame_bg1.pb", "Thumbnail/ch_frame_bg2.pb",
              "Thumbnail/ch_frame_bg3.pb", "Thumbnail/ch_frame_bg4.pb", "Thumbnail/ch_frame_bg5.pb"})
            pictures.rows.push_back({std::to_string(pictures.rows.size() + 1), "", path, "1", "100", ""});
        WriteMasterDatabase(
            {modeltest::RowsLike("m_character", {{{"id", "401"}, {"name", "chara_alice"}, {"rarity", "4"}}}),
             modeltest::RowsLike(
                 "m_character_link_slot",
                 {{{"id", "1"}, {"rarity", "4"}, {"slot_quantity", "4"}, {"init_unlock_slot_quantity", "1"}}}),
             modeltest::SampleTable("m_item"), modeltest::SampleTable("m_item_soul_piece_category"),
             modeltest::SampleTable("m_constant"), modeltest::SampleTable("m_dictionary"), pictures});
        thumbnailPrefab.Reset(ThumbnailPrefab());
        ServeResource("Default/Prefabs/Common/CharacterThumbnailSmall", thumbnailPrefab.Get());
        GameObject* row = RowPrefab();
        auto* item = row->GetComponent<CharacterListItemView>();
        GameObject* slot = Node(nullptr, "CharaLinkSlot");
        slot->SetActive(false);
        GameObject* slotHolder = Node(slot, "Thumbnail");
        slotHolder->SetActive(false);
        slotHolder->AddComponent<Vantor::Common::CharacterThumbnailHolder>()->size =
            Vantor::Common::CharacterThumbnailHolder::ThumbnailSize::Small;
        slotHolder->SetActive(true);
        slotPrefab.Reset(slot);
        emptyPrefab.Reset(Node(nullptr, "EmptyBg"));
        emptyPrefab->SetActive(false);
        lockPrefab.Reset(Node(nullptr, "Lock"));
        lockPrefab->SetActive(false);
        item->charaLinkSlotPrefab = slot;
        item->emptyBgPrefab = emptyPrefab.Get();
        item->lockPrefab = lockPrefab.Get();
        rowPrefab.Reset(row);
        ServeResource("Default/Prefabs/Menus/ItemBox/BoxCharacterItem", row);

        auto* list = managed::New<CharacterList>();
        for (int i = 1; i <= kCharacters; ++i) {
            std::string json =
                R"({"id":)" + std::to_string(i) +
                R"(,"m_character_id":401,"name":"chara_alice","resource_2d_id":"chara_alice","rarity":4,"level":)" +
                std::to_string(i % 40 + 1) + R"(,"max_level":40,"limit_break_level":)" + std::to_string(i % 5) +
                R"(,"sell_price":100,"link_slot_count":2)";
            if (i % 10 == 0) json += R"(,"is_in_team":true)";
            if (i % 3 == 0 && i > 2)
                json += R"(,"character_link":{"id":1,"linked_character_info":[{"id":)" + std::to_string(i - 1) +
                        R"(},{"id":)" + std::to_string(i - 2) + "}]}";
            list->Add(Vantor::Model::CharacterModel::CreateFromJson(
                managed::New<Vantor::Common::Api::JsonReader>(System::String::New(json + "}"))));
        }
        owned.Reset(list);
        Vantor::Common::User::set_Characters(list);
        Vantor::Common::User::set_Player(Vantor::Model::PlayerModel::CreateFromJson(
            managed::New<Vantor::Common::Api::JsonReader>(MORVA_LITERAL(R"({"id":1,"max_character":400})"))));

        root.Reset(Node(nullptr, "ItemBoxView"));
        // The screen's panel, which the rows' widgets join (without one each would make a UI of its own).
        root->AddComponent<UIPanel>();
        auto* box = root->AddComponent<ItemBoxView>();
        // The characters' list as the screen lays it out: a clipped scroll view of 940 x 440 over a grid of one
        // 540 x 120 row a line.
        GameObject* characters = Node(root.Get(), "CharacterScroll");
        auto* scrollPanel = characters->AddComponent<UIPanel>();
        scrollPanel->set_depth(2);
        scrollPanel->set_clipping(UIPanel::Clipping::SoftClip);
        scrollPanel->set_baseClipRegion(MorvaEngine::Vector4{0, 0, 940, 440});
        auto* scroll = characters->AddComponent<UIScrollView>();
        scroll->movement = UIScrollView::Movement::Vertical;
        box->uiCharacterScrollView = scroll;
        box->gridCharacter = Part<UIGrid>(characters, "Grid");
        box->gridCharacter->get_transform()->set_localPosition(MorvaEngine::Vector3{0, 160, 0});
        box->gridCharacter->maxPerLine = 1;
        box->gridCharacter->cellWidth = 540;
        box->gridCharacter->cellHeight = 120;
        box->haveCharacter = Part<UILabel>(root.Get(), "HaveCharacter");
        model.Reset(managed::New<ItemBoxViewModel>());
        command.Reset(managed::New<ItemBoxCommand>(model.Get(), box));
        box->Initialize(command.Get(), model.Get());
        view.Reset(box);
        // One edit before the timed ones: by the time the game opens the box it has read the texts'
        // dictionary, and a picture's record is kept after its first lookup, so a timed edit reads no
        // master.
        model->CharacterList->Edit(ItemBoxCommand::SortCharacters());
        DropRows();
    }
    // The rows go at the end of a frame, as the screen's do; outside the timing.
    void DropRows() {
        MorvaEngine::Transform* grid = view->gridCharacter->get_transform();
        for (int32_t i = grid->get_childCount() - 1; i >= 0; --i)
            MorvaEngine::Object::DestroyImmediate(grid->GetChild(i)->get_gameObject());
        Frames(1);
    }
};

BoxWorld& World() {
    static BoxWorld world;
    return world;
}

void BM_ItemBox_CharacterTabOf300(benchmark::State& state) {
    BoxWorld& w = World();
    const int64_t opened = ::Sqlite::OpenedConnectionTotal();
    for (auto _ : state) {
        w.model->CharacterList->Edit(ItemBoxCommand::SortCharacters());
        state.PauseTiming();
        w.DropRows();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
    // Master queries of the edits and the frames after them: 0 while every record they ask for is kept.
    state.counters["master_queries"] =
        benchmark::Counter(double(::Sqlite::OpenedConnectionTotal() - opened), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ItemBox_CharacterTabOf300)->Unit(benchmark::kMillisecond);

void BM_ItemBox_InstantiateRowPrefabs300(benchmark::State& state) {
    BoxWorld& w = World();
    UIGrid* grid = w.view->gridCharacter.Get();
    for (auto _ : state) {
        for (int i = 0; i < kCharacters; ++i) {
            auto* row = managed::As<GameObject*>(MorvaEngine::Object::Instantiate(w.rowPrefab.Get()));
            row->get_transform()->SetParent(grid->get_transform(), false);
            row->SetActive(true);
        }
        state.PauseTiming();
        w.DropRows();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_ItemBox_InstantiateRowPrefabs300)->Unit(benchmark::kMillisecond);

}  // namespace
