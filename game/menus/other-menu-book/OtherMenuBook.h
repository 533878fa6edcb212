#pragma once
// The character book: every character with a book number, grouped by rarity from 5 down to 1, owned
// cells with their frame, element, new badge and tap to the detail screen, unowned cells with the
// picture and number only, and the completion line.
#include <cstdint>

#include "game/common/BaseScene.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

namespace MorvaEngine {
class GameObject;
}
namespace Pinwale {
template <class T>
class ListChangedEventArgs;
template <class T>
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace Vantor::Model {
class BookModel;
}
namespace managed {
template <class T>
class Array;
}
class UIGrid;
class UILabel;
class UISprite;
class UITable;
class UITexture;

namespace Vantor::Menus::OtherMenuBook {

class BookViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuBook", BookViewModel, System::Object)
  public:
    using BookList = Pinwale::BindableList<Model::BookModel*>;
    BookViewModel();

    BookList* bookList = nullptr;
    Pinwale::BindableObject<int32_t>* allCharacterCount = nullptr;
    Pinwale::BindableObject<int32_t>* haveCharacterCount = nullptr;
};

class BookCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuBook", BookCommand, System::Object)
  public:
    using Cells = System::Collections::Generic::List<Model::BookModel*>;
    explicit BookCommand(BookViewModel* model) : viewModel(model) {}
    explicit BookCommand(managed::NoConstructorTag) {}

    // A failed request is logged (the request layer has shown its popup), then onFailed runs when given.
    void GetCharacterBookState(System::Action* onFinished, System::Action* onFailed = nullptr);
    // Marks the master cells the server names (each entry counts, a repeated one too), then the counts
    // and the list.
    void FetchAndSetData(Cells* serverList);
    // The characters with a book number, highest rarity first, each an unowned cell.
    static Cells* GetAllFromMaster();

    managed::Ptr<BookViewModel> viewModel;
};

class BookItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuBook", BookItemView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<MorvaEngine::GameObject> thumbnail;
    managed::Ref<MorvaEngine::GameObject> isNewBadge;
    managed::Ref<UISprite> attackType;
    managed::Ref<UITexture> thumbnailBg;
    managed::Ref<UISprite> frame;
    managed::Ref<UILabel> bookOrder;
    managed::Ref<UISprite> maxLevel;
    managed::Ptr<Model::BookModel> bookCell;
    managed::Ptr<System::Action> callback;

    void Initialize(Model::BookModel* cell, System::Action* callback);
    void SetCharacterImage();
    void SetRarityBg();
    void SetRarityFrame();
    void SetAttackAttribute();
    void SetIsNewBadge();
    void SetBookOrderNo();
    void SetClickAction();
    void OnClickThumbnail();
};

class BookListView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuBook", BookListView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* OwnedCellPrefabPath = "Menus/OtherMenuBook/OtherMenuBookItem";
    static constexpr const char* UnownedCellPrefabPath = "Menus/OtherMenuBook/OtherMenuBookItemEmpty";

    managed::Ref<UIGrid> characterGrid;
    managed::Ref<UISprite> TitleBaseCenter;
    managed::Ref<UILabel> RarityLabel;
    managed::Ptr<System::Action> callback;
    managed::Array<Model::BookModel*>* bookCellList = nullptr;
    int32_t callbackCount = 0;

    void Initialize(managed::Array<Model::BookModel*>* cells, System::Action* callback);
    void CreateCharacters();
    void CreateTitle();
    void DeleteNumber();
};

class BookView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuBook", BookView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* ListPrefabPath = "Menus/OtherMenuBook/OtherMenuBookList";

    managed::Ref<UITable> cellContainer;
    managed::Ref<UILabel> completeLabel;
    managed::Ptr<BookViewModel> viewModel;
    managed::Ptr<BookCommand> command;
    managed::Ptr<System::Action> callback;
    int32_t callbackCount = 0;

    void Initialize(BookCommand* command, BookViewModel* viewModel, System::Action* callback);
    // Rebuilds the groups on an Edit of the list; other changes are left alone.
    void OnEdited(System::Object* sender, Pinwale::ListChangedEventArgs<Model::BookModel*>* e);
    void DeleteNumber();
};

class OtherMenuBookScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.OtherMenuBook", OtherMenuBookScene, Vantor::Common::BaseScene)
  public:
    managed::Ref<BookView> view;
    managed::Ptr<BookViewModel> viewModel;
    managed::Ptr<BookCommand> command;

    void Initialize();
    void OnLoadBookListsFinished();
    void AllInitializeComplete();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::OtherMenuBook
