#pragma once
// The shop's ticket area: the running ticket gachas, each with its name, ticket picture, tickets held, end date
// (none for a gacha that does not really end) and description, and a use button that confirms the ticket cost
// and hands the draw to the area's one purchase command; a draw opens the animation.
#include <cstdint>

#include "platform/managed/ManagedClass.h"
#include "platform/managed/Ref.h"
#include "scripting-api/behaviours/Behaviour.h"

class UIGrid;
class UILabel;
class UIScrollView;
class UITexture;
class UIWidget;
namespace System {
class String;
}
namespace System::Collections::Generic {
template <class T>
class List;
}
namespace MorvaEngine {
class Transform;
}
namespace Vantor::Model {
class ContentPurchasedInfo;
class GachaDrawInfo;
class ShopTicketItemModel;
}  // namespace Vantor::Model

namespace Vantor::Menus::Shop {

class ShopCommand;
class ShopItemCommand;
class ShopTicketViewModel;

class ShopTicketItemView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Shop", ShopTicketItemView, MorvaEngine::MonoBehaviour)
  public:
    static constexpr const char* TicketImagePath = "Shop/Ticket/tktimg_";

    void Initialize(Model::ShopTicketItemModel* gacha, ShopItemCommand* itemCommand);
    void SetTicketInfo(Model::ShopTicketItemModel* gacha);
    void SetLabelAlign();
    // The end-date label hidden when the gacha ends ten or more years from now (or its end does not read).
    void SetLabelActivate();
    void SetTicketImage();
    // The widget on the bottom anchor, stacked above what is there already; returns its height.
    int32_t SetArrangeBottomAlign(UIWidget* widget, bool stacked);
    static void SafeGameObjectSetActive(UIWidget* widget, bool active);
    void OnUseTicketButton();
    void OnClickLope();

    managed::Ref<UILabel> NameLabel;
    managed::Ref<UILabel> Amount;
    managed::Ref<UILabel> Limit;
    managed::Ref<UILabel> Description;
    managed::Ref<UITexture> ticketImage;
    managed::Ref<MorvaEngine::Transform> bottomAnchor;
    managed::Ref<UIWidget> limitLabelObj;
    managed::Ref<UIWidget> descriptionLabelObj;
    managed::Ptr<ShopItemCommand> command;
    managed::Ptr<Model::ShopTicketItemModel> ticketItem;
    int32_t bottomAlignOffset = 4;
};

class ShopTicketView : public MorvaEngine::MonoBehaviour {
    MORVA_CLASS("Vantor.Menus.Shop", ShopTicketView, MorvaEngine::MonoBehaviour)
  public:
    using TicketList = System::Collections::Generic::List<Model::ShopTicketItemModel*>;
    using DrawList = System::Collections::Generic::List<Model::GachaDrawInfo*>;
    static constexpr const char* TicketItemPrefabPath = "Menus/Shop/TicketItem";
    static constexpr const char* ShopStandPath = "Shop/Character/shop_stand";

    void Initialize(ShopCommand* shopCommand);
    void OnUpdateTicketItemModel(TicketList* list);
    void BuyGachaSucceed(DrawList* list);
    void OpenPurchasedContentSucceed(Model::ContentPurchasedInfo* info);
    void BuyFailed(System::String* message);

    managed::Ref<UIGrid> ticketGrid;
    managed::Ref<UIScrollView> scrollView;
    managed::Ref<UITexture> shopStandTexture;
    managed::Ptr<ShopCommand> command;
    managed::Ptr<ShopItemCommand> itemCommand;
    managed::Ptr<ShopTicketViewModel> viewModel;
};

}  // namespace Vantor::Menus::Shop
