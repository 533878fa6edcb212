/*
 * Shows the character book: the master list of characters, marked with what the player owns and
 * grouped by rarity. The scene binds the view to the view model and only then sends the request;
 * the answer is merged into a fresh master list, whose Edit event makes BookView build a
 * BookListView per rarity, and each of those its cells. Completion travels back the other way: a
 * cell reports its image, a group counts its cells down, the view counts its groups down and then
 * tells the scene. Views can be destroyed while loads are pending, so the callbacks check for that
 * first.
 */
#include "game/menus/other-menu-book/OtherMenuBook.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/api/CharacterApi.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/model/CharacterGrowthRecords.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIEventTrigger.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::OtherMenuBook {
namespace {
using Model::BookModel;
using Model::Orvels::MCharacter;
using MorvaEngine::GameObject;
using System::String;
using IntBindable = Pinwale::BindableObject<int32_t>;
using Cells = BookCommand::Cells;

Pinwale::ILogger* BookLogger() { return Pinwale::Logger::Get<BookCommand>(); }

void DestroyChildren(MorvaEngine::Transform* parent) { Vantor::Common::DestroyChildren(parent); }

// The heading of one rarity group: message key, sprite name and outline colour in channels of 0 to
// 255. CreateTitle finds a row by rarity - 1, so the order of the table's rows matters.
struct RarityTitle {
    const char* key;
    const char* sprite;
    uint8_t r, g, b;
};
// Rarities 1 to 5.
constexpr RarityTitle kRarityTitles[] = {
    {"ui_book_rarity_normal", "index_other", 25, 25, 37},
    {"ui_book_rarity_high-normal", "index_other", 25, 25, 37},
    {"ui_book_rarity_rare", "index_rare", 132, 51, 25},
    {"ui_book_rarity_super-rare", "index_superrare", 35, 43, 51},
    {"ui_book_rarity_ultra-rare", "index_ultrarare", 93, 57, 0},
};
}  // namespace

// --- view model and command ---------------------------------------------------------------------------

BookViewModel::BookViewModel()
    : bookList(managed::New<BookList>()),
      allCharacterCount(managed::New<IntBindable>(0)),
      haveCharacterCount(managed::New<IntBindable>(0)) {}

// Makes new models on each call, so marks from an earlier fetch do not carry over. A missing
// master list yields an empty list rather than null, which FetchAndSetData relies on.
Cells* BookCommand::GetAllFromMaster() {
    MCharacter::CharacterList* characters = MCharacter::LoadAllBookList();
    auto* cells = managed::New<Cells>(characters != nullptr ? characters->Count() : 0);
    for (int32_t i = 0; characters != nullptr && i < characters->Count(); ++i)
        cells->Add(managed::New<BookModel>((*characters)[i]));
    return cells;
}

// Starts from all master characters as not owned and marks those the server names. With master ids
// 1, 2, 3 and server ids 2 and 9, cell 2 is marked, 9 matches nothing, and the counts become 1 of
// 3. A null server list leaves everything unowned.
void BookCommand::FetchAndSetData(Cells* serverList) {
    Cells* master = GetAllFromMaster();
    int32_t have = 0;
    for (int32_t i = 0; serverList != nullptr && i < serverList->Count(); ++i) {
        BookModel* entry = (*serverList)[i];
        if (entry == nullptr) continue;
        for (int32_t j = 0; j < master->Count(); ++j) {
            BookModel* cell = (*master)[j];
            // Cells are matched by character id, not by position, as the two lists need not share
            // an order or a length.
            if (cell->character == nullptr || cell->character->get_Id() != entry->characterId) continue;
            cell->isAlreadyHave = true;
            cell->isNew = entry->isNew;
            cell->isLevelMaxInSpec = entry->isLevelMaxInSpec;
            ++have;
            break;
        }
    }
    // Both counts are set before Edit, because Edit triggers BookView::OnEdited, which reads them
    // for the completion label.
    viewModel->allCharacterCount->set_Value(master->Count());
    viewModel->haveCharacterCount->set_Value(have);
    viewModel->bookList->Edit(master);
}

void BookCommand::GetCharacterBookState(System::Action* onFinished, System::Action* onFailed) {
    BookCommand* self = this;
    managed::New<Vantor::Common::Api::BookApi>()->GetCharacterBookState(
        managed::NewDelegate<Pinwale::Action<Cells*>>([self, onFinished](Cells* list) {
            // The data goes in before the caller hears of it, so onFinished can count on the
            // filled view model. On failure the view model is left as it was.
            self->FetchAndSetData(list);
            if (onFinished) onFinished->Invoke();
        }),
        managed::NewDelegate<Vantor::Common::Api::BaseApiRequest::ErrorCallback>(
            [onFailed](Vantor::Common::HTTPResponseWrapper* error) {
                // The error may be null, in which case the log line ends after its prefix.
                String* text = error != nullptr ? error->ToString() : String::Empty();
                BookLogger()->Debug(String::Concat(MORVA_LITERAL(">> error: "), text));
                if (onFailed) onFailed->Invoke();
            }));
}

// --- cells ---------------------------------------------------------------------------------------------

void BookItemView::Initialize(BookModel* cell, System::Action* done) {
    // Both fields are set first: the steps below read bookCell, and the image callback reads
    // callback.
    bookCell = cell;
    callback = done;
    SetCharacterImage();
    SetRarityBg();
    // An unowned cell gets no frame, element or new badge. It still gets its image, rarity
    // background and book number.
    if (cell->isAlreadyHave) {
        SetRarityFrame();
        SetAttackAttribute();
        SetIsNewBadge();
    }
    SetBookOrderNo();
    SetClickAction();
    if (maxLevel) maxLevel->set_enabled(cell->isLevelMaxInSpec);
}

void BookItemView::SetCharacterImage() {
    // The texture may arrive after the cell has been destroyed by a rebuild. The callback then
    // does nothing, and does not report to the group either.
    managed::Ref<BookItemView> self(this);
    Vantor::Common::CharacterImage::GetImage(
        bookCell->character->get_Resource2DId(),
        managed::NewDelegate<Vantor::Common::CharacterImage::TextureCallback>([self](MorvaEngine::Texture* texture) {
            if (!self) return;
            if (self->thumbnail)
                if (UITexture* widget = self->thumbnail->GetComponent<UITexture>()) widget->set_mainTexture(texture);
            // Reports even if there was no thumbnail to fill, because the group waits for one call
            // per cell, not for a visible picture.
            if (self->callback) self->callback->Invoke();
        }));
}

void BookItemView::SetRarityBg() {
    // Holds the background widget rather than the cell, since that is what the callback touches.
    // This load is not part of the group's count, so the book can be reported complete before the
    // backgrounds are in. Rarity 4 loads "Thumbnail/ch_frame_bg4".
    managed::Ref<UITexture> background(thumbnailBg.Get());
    Vantor::Common::RawImageLoader::LoadAsync(
        String::New("Thumbnail/ch_frame_bg" + std::to_string(bookCell->character->get_Rarity())),
        managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
            [background](String*, MorvaEngine::Texture2D* texture) {
                if (background) background->set_mainTexture(texture);
            }));
}

void BookItemView::SetRarityFrame() {
    if (frame)
        frame->set_spriteName(String::New("thum_frame_" + std::to_string(bookCell->character->get_Rarity()) + "_l"));
}

void BookItemView::SetAttackAttribute() {
    const int32_t element = bookCell->character->get_CharacterElement();
    // Elements outside 1 to 5 have no sprite name here, so the widget keeps the one it has.
    // Element 2 gives "ch_element_2_m".
    if (attackType && element >= 1 && element <= 5)
        attackType->set_spriteName(String::New("ch_element_" + std::to_string(element) + "_m"));
}

void BookItemView::SetIsNewBadge() {
    if (isNewBadge) isNewBadge->SetActive(bookCell->isNew);
}

void BookItemView::SetBookOrderNo() {
    // The book number is optional: 7 gives "No.7", and a character without one shows a bare "No.".
    auto order = bookCell->character->get_BookOrder();
    if (bookOrder)
        bookOrder->set_text(String::New("No." + (order.get_HasValue() ? std::to_string(order.get_Value()) : "")));
}

void BookItemView::SetClickAction() {
    // Initialize calls this for every cell, so the check that keeps unowned characters from
    // opening the detail screen sits here. Each call adds another trigger, so it should run once
    // per cell.
    if (!bookCell->isAlreadyHave) return;
    auto* trigger = get_gameObject()->AddComponent<UIEventTrigger>();
    // Add needs a list to append to, so one is made if the trigger has none.
    if (trigger->onClick == nullptr) trigger->onClick = managed::New<UIEventTrigger::DelegateList>();
    BookItemView* self = this;
    EventDelegate::Add(trigger->onClick, managed::NewDelegate<EventDelegate::Callback>([self] {
                           if (managed::IsAlive(self)) self->OnClickThumbnail();
                       }));
}

void BookItemView::OnClickThumbnail() {
    Vantor::Common::SceneManager* scenes = Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* bag = scenes->GetParameter(Vantor::Common::Scenes::OtherMenuDetail);
    // The character and its max-level mark are put in the bag and stored before NextScene is
    // called, so they are in place when the next scene starts.
    bag->Set("m_character", bookCell->character);
    bag->Set("is_max_level", bookCell->isLevelMaxInSpec);
    scenes->StoreParameter(Vantor::Common::Scenes::OtherMenuDetail, bag);
    scenes->NextScene(Vantor::Common::Scenes::CharacterDetail, nullptr, nullptr, true);
}

// --- groups --------------------------------------------------------------------------------------------

void BookListView::Initialize(managed::Array<BookModel*>* cells, System::Action* done) {
    // Only stores the input. BookView calls CreateCharacters and CreateTitle afterwards, and both
    // read bookCellList.
    bookCellList = cells;
    callback = done;
}

void BookListView::CreateCharacters() {
    if (characterGrid) DestroyChildren(characterGrid->get_transform());
    // Counts the cells whose image is still awaited; DeleteNumber takes one off for each.
    callbackCount = 0;
    BookListView* self = this;
    for (int32_t i = 0; bookCellList != nullptr && i < bookCellList->Length(); ++i) {
        BookModel* cell = (*bookCellList)[i];
        // Owned and unowned characters use different prefabs, which is why the widgets of a cell
        // are checked for null before use.
        String* path = cell->isAlreadyHave ? MORVA_LITERAL(OwnedCellPrefabPath) : MORVA_LITERAL(UnownedCellPrefabPath);
        auto* go = I18n::ResourcesLoad<GameObject>(path, characterGrid ? characterGrid->get_transform() : nullptr);
        if (go == nullptr) continue;  // the load has reported it
        // Counted before Initialize, since that call starts the image load whose callback counts
        // down again. A prefab that failed to load is never counted, so the group does not wait
        // for it.
        ++callbackCount;
        managed::Ref<BookItemView>(go->GetComponent<BookItemView>())
            ->Initialize(cell, managed::NewDelegate<System::Action>([self] {
                             if (managed::IsAlive(self)) self->DeleteNumber();
                         }));
    }
    // The grid is laid out once, after all its cells exist.
    if (characterGrid) characterGrid->Reposition();
    // With no cell loaded there is no image callback to wait for, so the group reports itself
    // finished here; otherwise BookView would never reach zero.
    if (callbackCount == 0 && callback) callback->Invoke();
}

void BookListView::CreateTitle() {
    if (bookCellList == nullptr || bookCellList->Length() == 0) return;
    // The first cell speaks for the whole group, because BookView puts a single rarity into each.
    const int32_t rarity = (*bookCellList)[0]->character->get_Rarity();
    // Guards the table lookup below. A rarity outside it gets a black outline, and text and sprite
    // stay as the prefab has them.
    if (rarity < 1 || rarity > 5) {
        if (RarityLabel) RarityLabel->set_effectColor(MorvaEngine::Color::get_black());
        return;
    }
    const RarityTitle& title = kRarityTitles[rarity - 1];
    if (RarityLabel) {
        RarityLabel->set_text(I18n::GetMessage(String::Intern(title.key), nullptr));
        // Bytes are scaled to the 0 to 1 range the colour uses. Rarity 3 takes row 2, so its red
        // is 132 / 255, about 0.52; the alpha is about one half for every rarity.
        RarityLabel->set_effectColor(
            MorvaEngine::Color{title.r / 255.0f, title.g / 255.0f, title.b / 255.0f, 127 / 255.0f});
    }
    if (TitleBaseCenter) TitleBaseCenter->set_spriteName(String::Intern(title.sprite));
}

void BookListView::DeleteNumber() {
    // With three cells the count runs 3, 2, 1, 0, and the last image to arrive passes the news on
    // to BookView.
    if (--callbackCount == 0 && callback) callback->Invoke();
}

// --- the whole book --------------------------------------------------------------------------------------

void BookView::Initialize(BookCommand* bookCommand, BookViewModel* model, System::Action* done) {
    command = bookCommand;
    viewModel = model;
    callback = done;
    BookView* self = this;
    // Nothing is drawn here; the view fills itself when the list is next edited. The binding
    // belongs to the model, so its handler checks that the view is still alive.
    model->bookList->Bind(managed::NewDelegate<BookViewModel::BookList::Handler>(
        [self](System::Object* sender, BookViewModel::BookList::Args* e) {
            if (managed::IsAlive(self)) self->OnEdited(sender, e);
        }));
}

void BookView::OnEdited(System::Object*, Pinwale::ListChangedEventArgs<BookModel*>* e) {
    // The book is replaced as a whole through Edit, so other kinds of change are ignored and do
    // not rebuild it.
    if (e == nullptr || e->get_Kind() != Pinwale::ListChangedEventKind::Edit) return;
    // Values for the placeholders of the completion message, such as count 12 and all 300. The
    // message takes strings, so the numbers are converted first.
    auto* counts = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    counts->set_Item(MORVA_LITERAL("count"), String::New(std::to_string(viewModel->haveCharacterCount->get_Value())));
    counts->set_Item(MORVA_LITERAL("all"), String::New(std::to_string(viewModel->allCharacterCount->get_Value())));
    if (completeLabel) completeLabel->set_text(I18n::GetMessage(MORVA_LITERAL("ui_book_complete_character"), counts));

    // Every edit rebuilds the book from nothing, so the old groups go before new ones are added to
    // the same container.
    if (cellContainer) DestroyChildren(cellContainer->get_transform());
    callbackCount = 0;
    BookView* self = this;
    // Groups are created from rarity 5 down to 1, which makes the rarest the container's first
    // child. A cell without a character, or with a rarity outside this range, falls into no group.
    for (int32_t rarity = 5; rarity >= 1; --rarity) {
        auto* cells = managed::New<managed::List<BookModel*>>();
        for (int32_t i = 0; i < viewModel->bookList->get_Count(); ++i) {
            BookModel* cell = viewModel->bookList->get_Item(i);
            if (cell->character != nullptr && cell->character->get_Rarity() == rarity) cells->Add(cell);
        }
        // A rarity with no characters gets no group, and so no empty heading.
        if (cells->Count() == 0) continue;
        auto* go = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(ListPrefabPath),
                                                   cellContainer ? cellContainer->get_transform() : nullptr);
        if (go == nullptr) continue;  // the load has reported it
        ++callbackCount;
        managed::Ref<BookListView> group(go->GetComponent<BookListView>());
        // Initialize has to come first, as it hands over the cells that the next two calls read.
        group->Initialize(cells->ToArray(), managed::NewDelegate<System::Action>([self] {
                              if (managed::IsAlive(self)) self->DeleteNumber();
                          }));
        group->CreateCharacters();
        group->CreateTitle();
    }
    if (cellContainer) cellContainer->Reposition();
    // If no group was created, nothing will count down, so the view reports completion itself.
    if (callbackCount == 0 && callback) callback->Invoke();
}

void BookView::DeleteNumber() {
    // The same countdown as in BookListView, one level up: it counts groups where that one counts
    // cells.
    if (--callbackCount == 0 && callback) callback->Invoke();
}

// --- scene -----------------------------------------------------------------------------------------------

void OtherMenuBookScene::RegisteringTaskPhase() {
    OtherMenuBookScene* self = this;
    // A task ends through CompleteTask, not when its action returns: Initialize comes back while
    // the request is still running, whereas the second action completes at once.
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->AllInitializeComplete(); }));
}

void OtherMenuBookScene::Initialize() {
    viewModel = managed::New<BookViewModel>();
    command = managed::New<BookCommand>(viewModel.Get());
    OtherMenuBookScene* self = this;
    // The view is bound before the request below is sent, so that it is listening when the answer
    // edits the list.
    view->Initialize(command.Get(), viewModel.Get(), managed::NewDelegate<System::Action>([self] {
                         if (managed::IsAlive(self)) self->AllInitializeComplete();
                     }));
    // A failed request still ends the first task, so the set-up finishes and the player can leave the empty book.
    auto* finished = managed::NewDelegate<System::Action>([self] {
        if (managed::IsAlive(self)) self->OnLoadBookListsFinished();
    });
    // The same delegate serves success and failure. After a failure the list has not been edited,
    // so the view has built no groups.
    command->GetCharacterBookState(finished, finished);
}

void OtherMenuBookScene::OnLoadBookListsFinished() { CompleteTask(); }

void OtherMenuBookScene::AllInitializeComplete() { CompleteTask(); }

MORVA_BIND(BookViewModel) {
    MORVA_FIELD(bookList);
    MORVA_FIELD(allCharacterCount);
    MORVA_FIELD(haveCharacterCount);
}

MORVA_BIND(BookCommand) {
    using namespace managed;
    MORVA_FIELD(viewModel);
    // The default covers the last parameter, so onFailed may be left out by a caller that goes
    // through the binding.
    MORVA_METHOD(GetCharacterBookState, managed::Defaults(nullptr)).Params("onFinished, onFailed");
    MORVA_METHOD(FetchAndSetData).Params("serverList");
    MORVA_METHOD(GetAllFromMaster, MethodAttr::Public | MethodAttr::Static);
}

MORVA_BIND(BookItemView) {
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(isNewBadge);
    MORVA_FIELD(attackType);
    MORVA_FIELD(thumbnailBg);
    MORVA_FIELD(frame);
    MORVA_FIELD(bookOrder);
    MORVA_FIELD(maxLevel);
    MORVA_FIELD(bookCell);
    MORVA_FIELD(callback);
    MORVA_METHOD(Initialize).Params("cell, callback");
    MORVA_METHOD(SetCharacterImage);
    MORVA_METHOD(SetRarityBg);
    MORVA_METHOD(SetRarityFrame);
    MORVA_METHOD(SetAttackAttribute);
    MORVA_METHOD(SetIsNewBadge);
    MORVA_METHOD(SetBookOrderNo);
    MORVA_METHOD(SetClickAction);
    MORVA_METHOD(OnClickThumbnail);
}

MORVA_BIND(BookListView) {
    MORVA_FIELD(characterGrid);
    MORVA_FIELD(TitleBaseCenter);
    MORVA_FIELD(RarityLabel);
    MORVA_FIELD(callback);
    MORVA_FIELD(bookCellList);
    MORVA_FIELD(callbackCount);
    MORVA_METHOD(Initialize).Params("cells, callback");
    MORVA_METHOD(CreateCharacters);
    MORVA_METHOD(CreateTitle);
    MORVA_METHOD(DeleteNumber);
}

MORVA_BIND(BookView) {
    MORVA_FIELD(cellContainer);
    MORVA_FIELD(completeLabel);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(callback);
    MORVA_FIELD(callbackCount);
    MORVA_METHOD(Initialize).Params("command, viewModel, callback");
    MORVA_METHOD(OnEdited).Params("sender, e");
    MORVA_METHOD(DeleteNumber);
}

MORVA_BIND(OtherMenuBookScene) {
    using namespace managed;
    // The flags combined here are Private and Virtual, for a phase method that the base scene
    // calls and this class overrides.
    constexpr uint32_t kProtectedVirtual = MethodAttr::Private | MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnLoadBookListsFinished);
    MORVA_METHOD(AllInitializeComplete);
}

}  // namespace Vantor::Menus::OtherMenuBook
