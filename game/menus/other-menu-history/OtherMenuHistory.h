#pragma once
// The purchase and use history: the balance tab and three paged record tabs, the command that asks the
// wallet requests, the scene whose set-up ends at the first balance, and the two row kinds. While the
// screen is open the header's purchase buttons buy and then refresh the tab on screen.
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
class BindableList;
template <class T>
class BindableObject;
}  // namespace Pinwale
namespace Vantor::Model {
class WalletHistoryListResponse;
}
namespace Vantor::Common::UI {
class TabController;
}
namespace Vantor::Menus::Common::Command {
class MenuHeaderCommand;
}
class UIGrid;
class UILabel;
class UIScrollView;
class UITexture;

namespace Vantor::Menus::OtherMenuHistory {

class HistoryItemModel;

// OtherMenuHistoryView.Tab: the tab bar's index is the value.
enum class OtherMenuHistoryViewTab : int32_t { Amount = 0, Charged = 1, UseGold = 2, UseCoin = 3 };
MORVA_ENUM_NAMED("Vantor.Menus.OtherMenuHistory", OtherMenuHistoryViewTab, "OtherMenuHistoryView/Tab", Amount, Charged,
                 UseGold, UseCoin)
enum class UseRecordItemViewUseRecordType : int32_t { Gold = 0, Coin = 1 };
MORVA_ENUM_NAMED("Vantor.Menus.OtherMenuHistory", UseRecordItemViewUseRecordType, "UseRecordItemView/UseRecordType",
                 Gold, Coin)

class OtherMenuHistoryViewModel : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuHistory", OtherMenuHistoryViewModel, System::Object)
  public:
    using RecordList = Pinwale::BindableList<HistoryItemModel*>;
    OtherMenuHistoryViewModel();

    Pinwale::BindableObject<HistoryItemModel*>* Amount = nullptr;
    RecordList* ChargeHistoryList = nullptr;
    RecordList* UseGoldHistoryList = nullptr;
    RecordList* UseCoinHistoryList = nullptr;
    Pinwale::BindableObject<int32_t>* Page = nullptr;
    Pinwale::BindableObject<int32_t>* PageCount = nullptr;
};

class OtherMenuHistoryCommand : public System::Object {
    MORVA_CLASS("Vantor.Menus.OtherMenuHistory", OtherMenuHistoryCommand, System::Object)
  public:
    explicit OtherMenuHistoryCommand(OtherMenuHistoryViewModel* model) : viewModel(model) {}
    explicit OtherMenuHistoryCommand(managed::NoConstructorTag) {}

    // Each answer lands in the view model; errors the request layer leaves to the screen change nothing.
    void DoGetAmount();
    // Page 0 lets the server choose the page.
    void DoGetChargedHistory(int32_t page);
    void DoGetUseGoldHistory(int32_t page);
    void DoGetUseCoinHistory(int32_t page);
    // Page, page count, then the whole list.
    void ApplyPage(OtherMenuHistoryViewModel::RecordList* list, Model::WalletHistoryListResponse* response);

    managed::Ptr<OtherMenuHistoryViewModel> viewModel;
    // Run when a balance request fails (the request layer has spoken): the view ends the scene's set-up
    // then, so a failed first balance still lets the player leave.
    managed::Ptr<System::Action> onAmountFailed;
};

class BuyRecordItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuHistory", BuyRecordItemView, MorvaEngine::MonoBehaviour)
  public:
    managed::Ref<UILabel> date;
    managed::Ref<UILabel> title;
    managed::Ref<UILabel> value;
    managed::Ref<UITexture> thumbnail;
    managed::Ref<UITexture> thumbnailBg;

    void Initialize(HistoryItemModel* record);
    // The purchase's value text: gold without a free part shows the paid part alone; a coin purchase
    // always starts with "+".
    static System::String* GetValueText(HistoryItemModel* record);
    static System::String* SeparateDigits(int32_t number);
};

class UseRecordItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuHistory", UseRecordItemView, MorvaEngine::MonoBehaviour)
  public:
    using UseRecordType = UseRecordItemViewUseRecordType;

    managed::Ref<UILabel> date;
    managed::Ref<UILabel> title;
    managed::Ref<UILabel> value;
    managed::Ref<UITexture> thumbnail;
    managed::Ref<UITexture> thumbnailBg;

    void Initialize(HistoryItemModel* record, UseRecordType type);
    static System::String* GetValueText(int32_t charged, int32_t common);
    static System::String* SeparateDigits(int32_t number);
};

class OtherMenuHistoryView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.OtherMenuHistory", OtherMenuHistoryView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* BuyRecordItemPrefabPath = "Menus/OtherMenuHistory/BuyRecordItem";
    static constexpr const char* UseRecordItemPrefabPath = "Menus/OtherMenuHistory/UseRecordItem";
    using Tab = OtherMenuHistoryViewTab;

    managed::Ptr<OtherMenuHistoryCommand> command;
    managed::Ptr<OtherMenuHistoryViewModel> viewModel;
    managed::Ref<Vantor::Common::UI::TabController> tabController;
    managed::Ref<UILabel> title;
    managed::Ref<UILabel> chargedGold;
    managed::Ref<UILabel> commonGold;
    managed::Ref<UILabel> totalGold;
    managed::Ref<UILabel> chargedCoin;
    managed::Ref<UILabel> commonCoin;
    managed::Ref<UILabel> totalCoin;
    managed::Ref<UILabel> pageCount;
    managed::Ref<UIGrid> gridCharged;
    managed::Ref<UIGrid> gridUseGold;
    managed::Ref<UIGrid> gridUseCoin;
    managed::Ref<UIScrollView> scrollCharged;
    managed::Ref<UIScrollView> scrollUseGold;
    managed::Ref<UIScrollView> scrollUseCoin;
    managed::Ref<MorvaEngine::GameObject> noBuyRecordMessage;
    managed::Ref<MorvaEngine::GameObject> noUseRecordGoldMessage;
    managed::Ref<MorvaEngine::GameObject> noUseRecordCoinMessage;
    managed::Ref<MorvaEngine::GameObject> pageChanger;
    Tab currentTab = Tab::Amount;
    int32_t currentPage = -1;
    int32_t currentPageCount = -1;
    managed::Ptr<System::Action> OnInitFinish;

    void Initialize(OtherMenuHistoryCommand* command, OtherMenuHistoryViewModel* viewModel,
                    System::Action* onInitFinish);
    void ShowHistory(int32_t tab, int32_t page);
    void OnChangeTab(int32_t index);
    void OnClickTab() {}
    void OnClickLeftArrow();
    void OnClickRightArrow();
    void ShowPageChanger();
    void OnChangeAmount(HistoryItemModel* record);
    void OnChangeChargeHistory();
    void OnChangeUseGoldHistory();
    void OnChangeUseCoinHistory();
    void OnChangePage(int32_t page);
    void OnChangePageCount(int32_t count);

  private:
    void RefreshAfterPurchase();
    void ShowPageLabel();
    void BuildRows(OtherMenuHistoryViewModel::RecordList* list, UIGrid* grid, UIScrollView* scroll,
                   MorvaEngine::GameObject* emptyMessage, int32_t kind);

    managed::Ptr<Common::Command::MenuHeaderCommand> headerCommand;
};

class OtherMenuHistoryScene : public Vantor::Common::BaseScene {
    MORVA_CLASS("Vantor.Menus.OtherMenuHistory", OtherMenuHistoryScene, Vantor::Common::BaseScene)
  public:
    managed::Ref<OtherMenuHistoryView> view;
    managed::Ptr<OtherMenuHistoryViewModel> viewModel;
    managed::Ptr<OtherMenuHistoryCommand> command;

    void Initialize();

  protected:
    void RegisteringTaskPhase() override;
};

}  // namespace Vantor::Menus::OtherMenuHistory
