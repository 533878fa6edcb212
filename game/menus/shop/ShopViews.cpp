/*
 * Runs the shop screen from its loading task to the turning of its banners. ShopScene loads the
 * caption textures, then creates the command and initializes ShopView, which binds to the view
 * model and asks for the shop items. The items become at most two gacha pages, each a
 * ShopGachaListView with its own carousel, while the 3D models of both pages share one container.
 * Clicks, drags and timers go through the command to the view model, whose bindings call the views
 * back. Two separate key lists track loading: ShopView's hides the indicator, and ShopScene's
 * completes the scene task.
 */
#include "game/menus/shop/ShopViews.h"

#include <set>
#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/common/AppTime.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CommonPopup.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/Loading.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SoundManager.h"
#include "game/common/TutorialManager.h"
#include "game/common/WebViewPopup.h"
#include "game/common/WidgetUtils.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MGacha.h"
#include "game/masterdata/records/MShopTheater.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/menus/shop/ShopItemView.h"
#include "game/menus/shop/ShopListViews.h"
#include "game/menus/shop/ShopTexts.h"
#include "game/menus/shop/ShopTicketViews.h"
#include "game/model/CharacterModel.h"
#include "game/model/GachaModels.h"
#include "game/model/ShopModels.h"
#include "game/resources/bridge/AssetBundleLoader.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/GCHandle.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/tween/TweenKit.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/assets/Assets.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/ObjectGenerics.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/panels/UIWarmUp.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/util/LiroToolsGenerics.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UICenterOnChild.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"
#include "ui-toolkit/interaction/UIWrapContent.h"

namespace Vantor::Menus::Shop {
namespace {
using namespace ShopTexts;
using Model::ShopBannerModel;
using Model::ShopItemModel;
using Model::Orvels::MCharacter;
using Model::Orvels::MGacha;
using Model::Orvels::MShopTheater;
using Model::Orvels::MSoulPiece;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

namespace Widgets = ::Vantor::Common::Widgets;
void DestroyChildren(Transform* parent) { Vantor::Common::DestroyChildren(parent); }
// Returns null when the prefab does not load, and callers skip that entry. The local scale is set
// back to 1 after parenting, so the object follows its parent's scale alone.
GameObject* Spawn(const char* path, Transform* parent) {
    GameObject* object = I18n::ResourcesLoad<GameObject>(String::New(path), parent);
    if (object != nullptr) object->get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    return object;
}

}  // namespace

// --- ShopBannerView ---

void ShopBannerView::Initialize(ShopBannerModel* banner, KeyAction* end, KeyAction* load) {
    // The load callback below reads both callbacks from the view, so they are stored before the
    // load starts.
    bannerModel = banner;
    endCallBack = end;
    loadCallBack = load;
    get_transform()->set_localScale(Vector3{1.0f, 1.0f, 1.0f});
    ShopBannerView* self = this;
    Vantor::Common::RawImageLoader::LoadAsync(
        banner->get_MainImgPath(), managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                       [self](String*, MorvaEngine::Texture2D* texture) {
                                           // The liveness test covers only the widget. Both keys
                                           // go out even when no picture could be shown, because
                                           // the loading lists wait for them and not for a visible
                                           // texture.
                                           if (managed::IsAlive(self) && self->bannerTexture)
                                               self->bannerTexture->set_mainTexture(texture);
                                           // The two callbacks feed different lists: endCallBack
                                           // reaches ShopScene::LoadEndCallback, which completes
                                           // the scene task, and loadCallBack reaches
                                           // ShopView::LoadedCallback, which hides the loading
                                           // indicator.
                                           if (self->endCallBack)
                                               self->endCallBack->Invoke(MORVA_LITERAL("BannerTextureLoaded"));
                                           if (self->loadCallBack)
                                               self->loadCallBack->Invoke(MORVA_LITERAL("BannerInitializeLoaded"));
                                       }));
}

void ShopBannerView::OnClickHelp() {
    if (!IsTutorial()) Vantor::Common::WebViewPopup::get_Instance()->OpenHelp();
}
void ShopBannerView::OnClickBannerDetail() {
    if (!IsTutorial()) Vantor::Common::WebViewPopup::get_Instance()->OpenNews();
}
void ShopBannerView::DragBanner(GameObject* centered) {
    if (managed::IsAlive(centered)) MorvaEngine::Debug::LogError(centered->get_name());
}

// --- ShopGachaListView ---

void ShopGachaListView::Initialize(ShopView* shopView, ShopViewModel* shopViewModel, BannerList* banners,
                                   ShopCommand* shopCommand, ShopItemModel* gacha, GameObject* container,
                                   KeyAction* loadedCallback, KeyAction* endCallback) {
    // The handlers bound further down and CrerateBannerList work on these fields, so they are all
    // filled first.
    id = gacha->get_Id();
    view = shopView;
    viewModel = shopViewModel;
    command = shopCommand;
    bannerModelList = banners;
    shopModel = gacha;
    charactersContainer = container;
    LoadedCallback = loadedCallback;
    EndCallback = endCallback;
    if (IsTutorial()) {
        // An empty item stands in for the continuous variant. With null the button would be hidden
        // below; this way it stays visible and is merely disabled at the end of the method.
        straightModel = managed::New<ShopItemModel>();
    } else {
        // Stays null when the query gives no row, and that null is what hides the second button
        // further down.
        ShopItemModel* straight = nullptr;
        managed::ForEach<MGacha*>(MGacha::GetStraightGacha(id)->GetEnumerator(), [&straight](MGacha* row) {
            straight = ShopCommand::CreateShopItem(row);
            return false;
        });
        straightModel = straight;
    }
    ShopGachaListView* self = this;
    // This handler leads to an empty method that touches no member. The two after it use the
    // page's widgets and command, so they first test that the page is still alive.
    viewModel->get_BannerModelList()->Bind(managed::NewDelegate<Pinwale::BindableObject<BannerList*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<BannerList*>* e) {
            self->OnUpdateBannerModelList(e->get_NewValue());
        }));
    viewModel->get_CurrentBanner()->Bind(managed::NewDelegate<Pinwale::BindableObject<ShopBannerModel*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<ShopBannerModel*>* e) {
            if (managed::IsAlive(self)) self->OnChangeBanner(e->get_NewValue());
        }));
    viewModel->get_CurrentGachaItem()->Bind(managed::NewDelegate<Pinwale::BindableObject<ShopGachaListView*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<ShopGachaListView*>* e) {
            if (managed::IsAlive(self)) self->OnChangeGachaItem(e->get_NewValue());
        }));
    if (buyButton) buyButton->Initialize(gacha);
    if (buystraightButton) {
        // A gacha without a continuous variant in its section offers one button only.
        if (straightModel)
            buystraightButton->Initialize(straightModel.Get());
        else
            buystraightButton->get_gameObject()->SetActive(false);
    }
    // Needs bannerModelList and both callbacks, and sets bannerCount, on which SetPage,
    // HandBannerDrag and ShopView::CountBanners rely.
    CrerateBannerList();
    // The textures are copied once, with no binding behind them; one set in the view model after
    // this point would not reach the page. The single and the continuous button share the same
    // caption and count pictures.
    if (exceuteGachaTexture) exceuteGachaTexture->set_mainTexture(viewModel->get_ExceuteGachaTexture());
    if (exceuteStraightGachaTexture) exceuteStraightGachaTexture->set_mainTexture(viewModel->get_ExceuteGachaTexture());
    if (gachaCountTexture) gachaCountTexture->set_mainTexture(viewModel->get_GachaCountTexture());
    if (gachaStraightCountTexture) gachaStraightCountTexture->set_mainTexture(viewModel->get_GachaCountTexture());
    if (gachaBonusTexture) gachaBonusTexture->set_mainTexture(viewModel->get_GachaBonusTexture());
    MGacha* row = MGacha::LoadFromPK(id);
    // Only a "limited" page puts its banners forward and registers itself as the command's initial
    // item, the page OnClickPrevGacha asks for. It starts without an arrow, whereas any other
    // page, or one whose row is absent, shows one.
    if (row != nullptr && TextIs(row->get_LayoutCategory(), "limited")) {
        command->UpdateBannerList(bannerModelList.Get());
        command->SetInitItem(this);
        Widgets::Show(gachaItemArrow.Get(), false);
    } else {
        Widgets::Show(gachaItemArrow.Get(), true);
    }
    // Comes last so that it overrides the arrow shown by the branch above: in the tutorial the
    // continuous purchase and the way to another page stay closed.
    if (IsTutorial()) {
        if (continutyButton) continutyButton->set_Enable(false);
        if (buystraightButton) buystraightButton->Disable();
        Widgets::Show(gachaItemArrow.Get(), false);
    }
}

// A drag on the carousel turns its banners; one of a single banner has nothing to turn, so the drag turns the gacha
// pages around it instead. The carousel's scroll view lies on the banner frame or inside it: the scroll view moves its
// own object as it turns, so the frame holding it keeps its collider in place and a press scales it about its middle
// (on the scroll view's object the collider went off with the turns and the view grew about the place it had turned
// to).
void ShopGachaListView::HandBannerDrag() {
    if (!gachaBanner) return;
    UIDragScrollView* drag = gachaBanner->GetComponent<UIDragScrollView>();
    UIScrollView* carousel = gachaBanner->GetComponent<UIScrollView>();
    // The carousel may lie on the frame itself or on one of its children, so the children are
    // searched only when the frame has none.
    if (!managed::IsAlive(carousel)) carousel = gachaBanner->GetComponentInChildren<UIScrollView>();
    if (!managed::IsAlive(drag) || !managed::IsAlive(carousel)) return;
    // The search for the page scroll view begins at the parent, which keeps a carousel lying on
    // the frame itself from being found as its own surroundings.
    Transform* above = gachaBanner->get_transform()->get_parent();
    UIScrollView* pages = managed::IsAlive(above) ? LiroTools::FindInParents<UIScrollView>(above) : nullptr;
    // With 3 banners the drag turns the carousel; with 1, or none, it goes to the pages. Where no
    // outer scroll view exists, the carousel takes the drag whatever the count.
    drag->scrollView = bannerCount > 1 || !managed::IsAlive(pages) ? carousel : pages;
}

// Rebuilds the carousel and its lights from bannerModelList; a null list gives an empty carousel
// with bannerCount 0. The order matters: children are spawned and laid out, then wrapped, then
// counted, and only then is the drag target chosen.
void ShopGachaListView::CrerateBannerList() {
    if (shopBannerGrid) DestroyChildren(shopBannerGrid->get_transform());
    auto* list = managed::New<TransformList>();
    for (int32_t i = 0; bannerModelList && i < bannerModelList->get_Count(); ++i) {
        GameObject* banner = Spawn(SimpleBannerPrefabPath, shopBannerGrid ? shopBannerGrid->get_transform() : nullptr);
        // A banner that does not spawn is left out, so bannerList can be shorter than bannerCount.
        // That is why SetPage checks its index against both.
        if (banner == nullptr) continue;
        // The index travels in the object's name: DragBanner strips BannerNamePrefix and parses
        // the rest, so name and prefix have to agree.
        banner->set_name(String::Concat(MORVA_LITERAL("ShopBanner"), Decimal(i)));
        list->Add(banner->get_transform());
        // Starts the picture load. Every banner initialized here reports to both key lists,
        // although each list holds its key once.
        if (ShopBannerView* bannerView = banner->GetComponent<ShopBannerView>())
            bannerView->Initialize(bannerModelList->get_Item(i), EndCallback.Get(), LoadedCallback.Get());
        if (IsTutorial() && gachaBanner)
            if (auto* scale = gachaBanner->GetComponent<Vantor::Common::ButtonController>()) scale->set_Enable(false);
    }
    // The grid gives the new children their positions before the wrap component sorts and wraps
    // them.
    if (shopBannerGrid) shopBannerGrid->Reposition();
    bannerList = list;
    if (shopBannerGrid)
        if (UIWrapContent* wrap = shopBannerGrid->GetComponent<UIWrapContent>()) {
            wrap->SortBasedOnScrollMovement();
            wrap->WrapContent();
        }
    // Counts the models, not the spawned objects, and has to be set before HandBannerDrag, which
    // decides by it.
    bannerCount = bannerModelList ? bannerModelList->get_Count() : 0;
    HandBannerDrag();
    lightList = managed::New<SpriteList>();
    if (lights) {
        DestroyChildren(lights->get_transform());
        for (int32_t i = 0; i < bannerCount; ++i) {
            GameObject* light = Spawn(LightPrefabPath, lights->get_transform());
            UISprite* sprite = light != nullptr ? light->GetComponent<UISprite>() : nullptr;
            if (sprite == nullptr) continue;
            // The first light starts lit; from then on SetPage repaints all of them.
            sprite->set_spriteName(i == 0 ? MORVA_LITERAL("carousel_on") : MORVA_LITERAL("carousel_off"));
            lightList->Add(sprite);
        }
        lights->Reposition();
    }
    ShopGachaListView* self = this;
    // A banner that comes to rest in the middle after a drag is reported to this page's
    // DragBanner, which brings the lights, the shared banner and the model into line.
    if (center)
        center->onCenter = managed::NewDelegate<UICenterOnChild::OnCenterCallback>(
            [self](GameObject* centered) { self->DragBanner(centered); });
}

void ShopGachaListView::SetPage(int32_t index) {
    // A page without banners has nothing to turn to.
    if (bannerCount <= 0) return;
    // The index wraps by one step at either end. With 3 banners, 3 becomes 0 and -1 becomes 2.
    // Anything further out lands on the same two ends, so 7 also becomes 0; this is not a modulo.
    if (index >= bannerCount) index = 0;
    if (index < 0) index = bannerCount - 1;
    // Stored before CenterOn, so that a DragBanner call reporting this same banner stops at its
    // own index test instead of entering SetPage again.
    nowBanner = index;
    if (center && bannerList && index < bannerList->get_Count()) center->CenterOn(bannerList->get_Item(index));
    // Every page keeps turning on its own timer, but the banner in the view model and the model
    // container are shared. Only the current gacha may change those; the other pages just move
    // their carousel and lights.
    const bool current = command->IsCurrentGacha(this);
    if (current && bannerModelList && index < bannerModelList->get_Count())
        command->ChangeBanner(bannerModelList->get_Item(index));
    for (int32_t i = 0; lightList && i < lightList->get_Count(); ++i)
        lightList->get_Item(i)->set_spriteName(i == nowBanner ? MORVA_LITERAL("carousel_on")
                                                              : MORVA_LITERAL("carousel_off"));
    if (current) Change3DModel();
}

// Picks the model by name. Each child of the shared container is switched off first, so models of
// the other page disappear too, and the one matching this gacha and nowBanner is switched on. When
// none matches, as for a banner without a character, no model is shown.
void ShopGachaListView::Change3DModel() {
    if (!charactersContainer) return;
    Transform* container = charactersContainer->get_transform();
    // The closing underscore keeps ids apart: the prefix for id 1 ends in "1_" and so does not
    // match a model of gacha 12, whose name continues with "12_".
    const std::string prefix = std::string(ModelNamePrefix) + std::to_string(id) + "_";
    for (int32_t i = 0; i < container->get_childCount(); ++i) {
        GameObject* child = container->GetChild(i)->get_gameObject();
        child->SetActive(false);
        const std::string name = child->get_name()->ToUTF8();
        if (name.rfind(prefix, 0) != 0) continue;
        int32_t index = -1;
        // What follows the prefix has to parse as a number equal to nowBanner. CreateCharacters
        // writes the banner's index there.
        if (!managed::corlib::TryParseInt32(String::New(name.substr(prefix.size())), index) || index != nowBanner)
            continue;
        // Update keeps turning the model, so each showing starts again from the same facing.
        child->get_transform()->set_rotation(MorvaEngine::Quaternion{0.0f, -0.5f, 0.0f, 1.0f});
        // From here Update rotates this model. The field is left unchanged when no child matches.
        rotation3d = child;
        child->SetActive(true);
    }
}

void ShopGachaListView::SingleItemArrowView() { Widgets::Show(gachaItemArrow.Get(), false); }

// Called from the OnFinished action that ShopView gives the tutorial's theater: the arrow points
// at the buy button only once the theater is over.
void ShopGachaListView::OnFinishedTutorialTheater() {
    if (buyButton) Managers::TutorialManager::get_Instance()->CreateDownRightArrow(buyButton->get_transform(), 35.0f);
}

void ShopGachaListView::OnClickNext() {
    // A turn by hand restarts the countdown, otherwise the automatic turn in Update could follow
    // it almost at once.
    nowChangeBannerTime = 0.0f;
    SetPage(nowBanner + 1);
}
void ShopGachaListView::OnClickPrev() {
    nowChangeBannerTime = 0.0f;
    SetPage(nowBanner - 1);
}
void ShopGachaListView::OnClickNextGacha() {
    // The arrow of a page that is not current leads to that page itself: ShopView finds it by id
    // and centers on it.
    if (view) view->NextGachaItem(this);
}
void ShopGachaListView::OnClickPrevGacha() {
    // On the current page the same arrow leads to the command's initial item. NextGachaItem
    // ignores a null or destroyed page, so having none is harmless.
    if (view) view->NextGachaItem(command->GetInitItem());
}
void ShopGachaListView::OnClickBannerDetail() {
    // Details open only for a gacha that carries a news id; without one the click does nothing.
    if (IsTutorial() || !shopModel || !shopModel->get_NewsId().get_HasValue()) return;
    Vantor::Common::WebViewPopup::get_Instance()->GachaIndex(shopModel->get_NewsId().get_Value());
}

// Turns the centered object's name back into a banner index. An object with another name, or with
// something other than a number after the prefix, is ignored.
void ShopGachaListView::DragBanner(GameObject* centered) {
    if (!managed::IsAlive(centered)) return;
    const std::string name = centered->get_name()->ToUTF8();
    if (name.rfind(BannerNamePrefix, 0) != 0) return;
    int32_t index = 0;
    if (!managed::corlib::TryParseInt32(String::New(name.substr(std::string(BannerNamePrefix).size())), index)) return;
    // SetPage itself centers a banner, which can lead back here. The equal index ends that round
    // trip and leaves the timer alone.
    if (index == nowBanner) return;
    nowChangeBannerTime = 0.0f;
    SetPage(index);
}

void ShopGachaListView::Update() {
    // The angle is applied per call and not scaled by the frame time, so the turning speed follows
    // the frame rate.
    if (rotation3d) rotation3d->get_transform()->Rotate(Vector3{0.0f, rotationSpeed, 0.0f});
    nowChangeBannerTime += MorvaEngine::Time::get_deltaTime();
    // SetPage wraps past the last banner to the first, so the automatic turn goes round without
    // end. On a page without banners it returns at once and only the timer restarts.
    if (nowChangeBannerTime > changeBannerTime) {
        nowChangeBannerTime = 0.0f;
        SetPage(nowBanner + 1);
    }
}

void ShopGachaListView::OnChangeBanner(ShopBannerModel* banner) {
    // A null banner leaves the decoration as it is; only a banner without a decoration path hides
    // it.
    if (!bannerDecoration || banner == nullptr) return;
    String* path = banner->get_DecorationPath();
    if (path == nullptr || path->Length() == 0) {
        bannerDecoration->SetActive(false);
        return;
    }
    // The object is shown before its picture has arrived, so the earlier texture stays visible
    // until the load ends, and beyond that if the load yields null.
    bannerDecoration->SetActive(true);
    UITexture* texture = bannerDecoration->GetComponent<UITexture>();
    Vantor::Common::LocalizeImageLoader::LoadAsync(path, managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                             [texture](String*, MorvaEngine::Texture2D* loaded) {
                                                                 if (managed::IsAlive(texture) && loaded != nullptr)
                                                                     texture->set_mainTexture(loaded);
                                                             }));
}

void ShopGachaListView::OnChangeGachaItem(ShopGachaListView*) {
    // The page passed in is ignored; the command is asked instead whether this page is the current
    // one.
    isCurrent = command->IsCurrentGacha(this);
    if (!gachaItemArrow) return;
    auto* button = gachaItemArrow->GetComponent<Vantor::Common::ButtonController>();
    // One arrow serves both directions. On the current page, if visible, it is turned by 180
    // degrees and goes back; in every other case it points forward. The handlers are given by
    // name, so renaming one has to reach these strings as well.
    if (gachaItemArrow->get_activeInHierarchy() && isCurrent) {
        gachaItemArrow->get_transform()->set_localEulerAngles(Vector3{0.0f, 0.0f, -180.0f});
        if (button != nullptr) button->SetAction(MORVA_LITERAL("OnClickPrevGacha"));
    } else {
        gachaItemArrow->get_transform()->set_localEulerAngles(Vector3{0.0f, 0.0f, 0.0f});
        if (button != nullptr) button->SetAction(MORVA_LITERAL("OnClickNextGacha"));
    }
}

// Intentionally without effect: the carousel is built from the list handed to Initialize, and a
// new list in the view model does not rebuild it.
void ShopGachaListView::OnUpdateBannerModelList(BannerList*) {}

// --- ShopView ---

void ShopView::Initialize(ShopViewModel* model, ShopCommand* shopCommand, KeyAction* endCallback) {
    // The three lists are created anew before anything is bound, because the handlers clear and
    // fill them without a null test.
    shopGachaListViews = managed::New<PageList>();
    shopItemModelList = managed::New<ItemList>();
    loadList = managed::New<StringList>();
    // This field is exposed through the bindings and may arrive already filled, so it is created
    // only when absent.
    if (!buttonList) buttonList = managed::New<ObjectList>();
    ShopView* self = this;
    if (IsTutorial()) {
        Managers::TutorialManager::get_Instance()->DisableAllButton();
        if (theater) {
            // The action looks through the page list when the theater ends, not now, when the list
            // is still empty. Pages built in the meantime are therefore included, and destroyed
            // ones are passed over.
            theater->OnFinished = managed::NewDelegate<System::Action>([self] {
                for (int32_t i = 0; i < self->shopGachaListViews->get_Count(); ++i)
                    if (managed::IsAlive(self->shopGachaListViews->get_Item(i)))
                        self->shopGachaListViews->get_Item(i)->OnFinishedTutorialTheater();
            });
            theater->DisplayEffectCharacterTheater(TutorialTheaterId, 300);
        }
    }
    viewModel = model;
    command = shopCommand;
    EndCallback = endCallback;
    // All bindings are in place before RequestShopItemsList at the end of the method, so that a
    // list set by that request reaches OnUpdateShopItemsList, which builds the pages.
    model->get_ShopItemModelsList()->Bind(managed::NewDelegate<Pinwale::BindableObject<ItemList*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<ItemList*>* e) {
            if (managed::IsAlive(self)) self->OnUpdateShopItemsList(e->get_NewValue());
        }));
    model->get_CurrentBanner()->Bind(managed::NewDelegate<Pinwale::BindableObject<ShopBannerModel*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<ShopBannerModel*>* e) {
            if (managed::IsAlive(self)) self->OnChangeBanner(e->get_NewValue());
        }));
    model->get_ShopState()->Bind(managed::NewDelegate<Pinwale::BindableObject<ShopSceneState>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<ShopSceneState>* e) {
            if (managed::IsAlive(self)) self->OnChangeShopState(e->get_NewValue());
        }));
    model->get_CurrentGachaItem()->Bind(managed::NewDelegate<Pinwale::BindableObject<ShopGachaListView*>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<ShopGachaListView*>* e) {
            if (managed::IsAlive(self)) self->OnChangeGacha(e->get_NewValue());
        }));
    if (ticketView) ticketView->Initialize(shopCommand);
    if (shopListView) shopListView->Initialize();
    SceneManager* scenes = SceneManager::get_Instance();
    // The parameter object is kept: the three area methods write the chosen area into it, and
    // OnTicketView below already needs it. "continueNum" is dropped so that a value from an
    // earlier visit does not carry over.
    parameter = scenes->GetParameter(Scenes::Shop);
    parameter->Remove(MORVA_LITERAL("continueNum"));
    Model::SceneParameter* characterGet = scenes->GetParameter(Scenes::CharacterGet);
    auto* drawn =
        managed::As<Model::GachaDrawInfo*>(characterGet->Get<System::Object*>(Model::GachaDrawInfo::DrawnGachaInfo));
    // The info of a draw is left in the CharacterGet scene's parameter. When it came from a ticket
    // gacha, the player returns to the ticket area instead of the character gachas. Command,
    // parameter and the state binding are all needed here, so this cannot move further up.
    if (TextIs(command->GetGachaContent(drawn), "GACHA_TICKET")) {
        OnTicketView();
        isTicketGachaDone = true;
    }
    SetBadge(ticketBadge.Get(), GetHaveTicket());
    if (Vantor::Common::SoundManager* sound = Vantor::Common::SoundManager::get_Instance()) sound->PlayDefaultBGM();
    if (Menus::Common::MenuHeaderController* header = Menus::Common::MenuHeaderManager::GetController()) {
        header->ActionClickBack = managed::NewDelegate<System::Action>([] {
            SceneManager* manager = SceneManager::get_Instance();
            // Back returns to the quest stage selection only if the player came from there; from
            // anywhere else it leads to My Page.
            if (manager->get_PreviousScene() == Scenes::QuestStageSelect)
                manager->BackScene();
            else
                manager->NextScene(Scenes::MyPage, nullptr, nullptr, true);
        });
    }
    command->RequestShopItemsList();
    SetToggleTexture("text_ticket_gacha");
}

void ShopView::SetToggleTexture(const char* image) {
    // The widget is captured rather than the view, and tested when the picture arrives, since it
    // may be gone by then. A load that yields null keeps the former caption.
    UITexture* texture = toTicketTexture.Get();
    Vantor::Common::LocalizeImageLoader::LoadAsync(String::New(image),
                                                   managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                       [texture](String*, MorvaEngine::Texture2D* loaded) {
                                                           if (managed::IsAlive(texture) && loaded != nullptr)
                                                               texture->set_mainTexture(loaded);
                                                       }));
}

// Reduces the list to the pages to show. The first "limited" and the first "normal" gacha win, and
// the limited one goes first whatever the incoming order: normal A, limited B, limited C gives the
// pages B, A. A null list empties the selection.
void ShopView::OnUpdateShopItemsList(ItemList* list) {
    shopItemModelList->Clear();
    commonGachaItemModel = nullptr;
    limitedGachaItemModel = nullptr;
    const bool tutorial = IsTutorial();
    for (int32_t i = 0; list != nullptr && i < list->get_Count(); ++i) {
        ShopItemModel* item = list->get_Item(i);
        MGacha* row = MGacha::LoadFromPK(item->get_Id());
        // An item without a master row cannot be sorted into a category and gets no page.
        if (row == nullptr) continue;
        if (tutorial) {
            // The tutorial shows exactly one page at most: the first gacha of the tutorial type.
            // The layout categories are not looked at.
            if (shopItemModelList->get_Count() == 0 && TextIs(row->get_GachaType(), "GACHA_TUTORIAL"))
                shopItemModelList->Add(item);
            continue;
        }
        // A gacha with a second draw count set never becomes a page of its own.
        if (row->get_GachaDrawCount2().get_HasValue()) continue;
        if (!commonGachaItemModel && TextIs(row->get_LayoutCategory(), "normal")) commonGachaItemModel = item;
        if (!limitedGachaItemModel && TextIs(row->get_LayoutCategory(), "limited")) limitedGachaItemModel = item;
    }
    if (!tutorial) {
        if (limitedGachaItemModel) shopItemModelList->Add(limitedGachaItemModel.Get());
        if (commonGachaItemModel) shopItemModelList->Add(commonGachaItemModel.Get());
    }
    UpdateBannerModelList();
}

void ShopView::UpdateBannerModelList() {
    Vantor::Common::Loading::get_Instance()->Show();
    // Both keys are entered before any page starts loading, so a report that comes back at once
    // finds its key.
    loadList->Add(MORVA_LITERAL("BannerInitializeLoaded"));
    loadList->Add(MORVA_LITERAL("CharacterModelLoaded"));
    shopGachaListViews->Clear();
    ShopView* self = this;
    auto* loaded = managed::NewDelegate<KeyAction>([self](String* key) { self->LoadedCallback(key); });
    ShopGachaListView* first = nullptr;
    // Builds a page per selected gacha and remembers which one is to be current: the first page in
    // the tutorial, otherwise the limited gacha's page.
    for (int32_t i = 0; i < shopItemModelList->get_Count(); ++i) {
        ShopItemModel* gacha = shopItemModelList->get_Item(i);
        GameObject* object = Spawn(GachaItemPrefabPath, gachaItemGrid ? gachaItemGrid->get_transform() : nullptr);
        ShopGachaListView* page = object != nullptr ? object->GetComponent<ShopGachaListView>() : nullptr;
        if (page == nullptr) continue;
        shopGachaListViews->Add(page);
        page->Initialize(this, viewModel.Get(), command->GetBannerList(gacha->get_Id()), command.Get(), gacha,
                         charactersContainer.Get(), loaded, EndCallback.Get());
        if (IsTutorial()) {
            if (first == nullptr) first = page;
        } else if (limitedGachaItemModel && gacha == limitedGachaItemModel.Get()) {
            first = page;
        }
    }
    // Without a limited gacha the lone normal page becomes current. It has no neighbour to go to,
    // so its arrow is hidden.
    if (first == nullptr && !IsTutorial() && !limitedGachaItemModel && shopGachaListViews->get_Count() == 1) {
        first = shopGachaListViews->get_Item(0);
        first->SingleItemArrowView();
    }
    // Done after the loop, when every page has bound its CurrentGachaItem handler, so all of them
    // can set their arrow from this one change.
    if (first != nullptr) command->ChangeGachaItem(first);
    // The grid places the pages first; the scroll view then resets against their final positions.
    if (gachaItemGrid) gachaItemGrid->Reposition();
    if (gachaItemScrollView) gachaItemScrollView->ResetPosition();
    if (center)
        center->onCenter = managed::NewDelegate<UICenterOnChild::OnCenterCallback>(
            [self](GameObject* centered) { self->DragBanner(centered); });
    // Removes the models of an earlier build before CreateCharacters fills the container again.
    if (charactersContainer) DestroyChildren(charactersContainer->get_transform());
    // Without a banner no texture reports: the indicator does not wait for one.
    if (CountBanners() == 0) LoadedCallback(MORVA_LITERAL("BannerInitializeLoaded"));
    // SetInitPage waits for the models, because turning to page 0 also looks up the model of the
    // first banner.
    LoadCharacterModelAssetBundle(managed::NewDelegate<System::Action>([self] { self->SetInitPage(); }));
}

// ShopScene and UpdateBannerModelList use a result of 0 to stop waiting for banner textures. The
// list is tested for null, so a call before Initialize gives 0 as well.
int32_t ShopView::CountBanners() const {
    int32_t count = 0;
    for (int32_t i = 0; shopGachaListViews && i < shopGachaListViews->get_Count(); ++i)
        if (managed::IsAlive(shopGachaListViews->get_Item(i))) count += shopGachaListViews->get_Item(i)->bannerCount;
    return count;
}

// The end of character loading. The page is turned first, so the first model is already chosen
// when the two keys report the characters as finished: one to ShopScene's list, one to this view's
// own.
void ShopView::SetInitPage() {
    ShopGachaListView* current = viewModel->get_CurrentGachaItem()->get_Value();
    if (managed::IsAlive(current)) current->SetPage(0);
    if (EndCallback) EndCallback->Invoke(MORVA_LITERAL("CharacterModelView"));
    LoadedCallback(MORVA_LITERAL("CharacterModelLoaded"));
}

void ShopView::LoadedCallback(String* key) {
    // Every banner reports; only the first finds its key, and the indicator hides once.
    const int32_t before = loadList->get_Count();
    loadList->Remove(key);
    // Hiding takes both keys, one for the banners and one for the characters. A report that finds
    // the list already empty has before = 0 and does not hide an indicator that something else may
    // have shown since.
    if (loadList->get_Count() == 0 && before > 0) Vantor::Common::Loading::get_Instance()->Hide();
}

// Handles a page that comes to rest in the middle. The gacha is changed first, because SetPage
// passes on its banner and model only for the current gacha. Calling it with the page's own
// nowBanner keeps the carousel where it was but publishes that banner again.
void ShopView::DragBanner(GameObject* centered) {
    ShopGachaListView* page = managed::IsAlive(centered) ? centered->GetComponent<ShopGachaListView>() : nullptr;
    if (page == nullptr) return;
    command->ChangeGachaItem(page);
    page->Change3DModel();
    page->SetPage(page->nowBanner);
}

// Finds the page among the grid's children by gacha id and centers on it. The change of the
// current gacha is not made here; it follows from the centering, through DragBanner.
void ShopView::NextGachaItem(ShopGachaListView* page) {
    if (!managed::IsAlive(page) || !gachaItemGrid || !center) return;
    Transform* grid = gachaItemGrid->get_transform();
    for (int32_t i = 0; i < grid->get_childCount(); ++i) {
        auto* child = grid->GetChild(i)->get_gameObject()->GetComponent<ShopGachaListView>();
        if (child != nullptr && child->id == page->id) center->CenterOn(child->get_transform());
    }
}

void ShopView::OnChangeGacha(ShopGachaListView* page) {
    // A newly current page asks for the banners of its own gacha; a null or destroyed page asks
    // for nothing.
    if (managed::IsAlive(page)) command->RequestBannerList(page->id);
}

int32_t ShopView::GetHaveTicket() { return command->GetTicketAllAmount(); }

// Shows a count on a badge: 7 gives a sprite 40 wide with "7", 42 one 48 wide with "42", and 150
// one 48 wide with "99". Zero or less switches off sprite and label, while the object itself stays
// active.
void ShopView::SetBadge(GameObject* badge, int32_t count) {
    if (!managed::IsAlive(badge)) return;
    UISprite* sprite = badge->GetComponent<UISprite>();
    Transform* countChild = badge->get_transform()->Find(MORVA_LITERAL("Count"));
    UILabel* label = countChild != nullptr ? countChild->get_gameObject()->GetComponent<UILabel>() : nullptr;
    if (count <= 0) {
        if (sprite != nullptr) sprite->set_enabled(false);
        if (label != nullptr) label->set_enabled(false);
        return;
    }
    if (sprite != nullptr) sprite->set_enabled(true);
    if (label != nullptr) label->set_enabled(true);
    // SetRect places the sprite as well as sizing it, so the badge's position is saved here and
    // put back at the end.
    const Vector3 kept = badge->get_transform()->get_localPosition();
    if (count < 10) {
        if (sprite != nullptr) sprite->SetRect(0.0f, 0.0f, 40.0f, 40.0f);
        if (countChild != nullptr) countChild->set_localPosition(Vector3{-20.0f, 0.0f, 0.0f});
        if (label != nullptr) label->set_text(Decimal(count));
    } else {
        if (sprite != nullptr) sprite->SetRect(0.0f, 0.0f, 48.0f, 40.0f);
        // Numbers up to 98 are written out; 99 and everything above reads "99".
        if (label != nullptr) label->set_text(count < 99 ? Decimal(count) : MORVA_LITERAL("99"));
    }
    badge->get_transform()->set_localPosition(kept);
}

// The one place where an area change becomes visible. The gacha objects, including the model
// container, show only in the gacha area, and the introduction character in both of the others.
void ShopView::OnChangeShopState(ShopSceneState state) {
    if (state == ShopSceneState::Other) return;
    const bool gacha = state == ShopSceneState::Gacha;
    for (GameObject* object : {gachaItemObj.Get(), charactersContainer.Get(), characterInfo.Get(), stageObj.Get()})
        Widgets::Show(object, gacha);
    Widgets::Show(ticketObj.Get(), state == ShopSceneState::Ticket);
    Widgets::Show(shopListObj.Get(), state == ShopSceneState::ShopList);
    Widgets::Show(introductionCharacter.Get(), !gacha);
    // The shop list leaves the two icons as they were, so they keep pointing from the area the
    // player came from.
    if (state != ShopSceneState::ShopList) {
        Widgets::Show(ticketIcon.Get(), !gacha);
        Widgets::Show(gachaIcon.Get(), gacha);
    }
    // The badge is refreshed on the gacha side and hidden on the ticket side; the shop list leaves
    // it alone.
    if (gacha)
        SetBadge(ticketBadge.Get(), GetHaveTicket());
    else if (state == ShopSceneState::Ticket)
        Widgets::Show(ticketBadge.Get(), false);
    if (shopListButton)
        shopListButton->set_spriteName(state == ShopSceneState::ShopList ? MORVA_LITERAL("bt_toggle1_on")
                                                                         : MORVA_LITERAL("bt_toggle1_off"));
    isGachaTop = gacha;
    if (gacha && shopBackGround) {
        const int32_t ui = MorvaEngine::LayerMask::NameToLayer(MORVA_LITERAL("UI"));
        const int32_t background = MorvaEngine::LayerMask::NameToLayer(MORVA_LITERAL("UIBackground"));
        // Moves the background with all its children, inactive ones too, to the layer behind the
        // UI. Once moved, the first test fails on later calls, so this happens a single time.
        // NameToLayer gives -1 for an unknown layer, which must not be assigned.
        if (shopBackGround->get_layer() == ui && background >= 0) {
            auto* children = shopBackGround->GetComponentsInChildren<Transform>(true);
            for (int32_t i = 0; i < children->Length(); ++i)
                children->Get()[i]->get_gameObject()->set_layer(background);
        }
    }
    if (!gacha) IntroductionCharacterMove();
}

// The area is written to the scene parameter and stored before the switch, so that
// CheckCurrentState can find it again. ChangeShopState then drives the visible change through the
// view model, and the toggle button receives the opposite action and caption.
void ShopView::OnTicketView() {
    parameter->Set("ShopState", ShopSceneState::Ticket);
    SceneManager::get_Instance()->StoreParameter(Scenes::Shop, parameter.Get());
    command->ChangeShopState(ShopSceneState::Ticket);
    if (changeGachaButton) changeGachaButton->SetAction(MORVA_LITERAL("OnGachaView"));
    Widgets::Show(ticketBadge.Get(), false);
    SetToggleTexture("text_chara_gacha");
}

void ShopView::OnGachaView() {
    parameter->Set("ShopState", ShopSceneState::Gacha);
    SceneManager::get_Instance()->StoreParameter(Scenes::Shop, parameter.Get());
    command->ChangeShopState(ShopSceneState::Gacha);
    if (changeGachaButton) changeGachaButton->SetAction(MORVA_LITERAL("OnTicketView"));
    // OnTicketView hid the badge object, and SetBadge only switches its parts, so the object has
    // to be shown again first.
    Widgets::Show(ticketBadge.Get(), true);
    SetBadge(ticketBadge.Get(), GetHaveTicket());
    SetToggleTexture("text_ticket_gacha");
}

// The toggle button keeps its action and caption, so from the shop list it still does what it did
// in the area before.
void ShopView::OnShopListView() {
    parameter->Set("ShopState", ShopSceneState::ShopList);
    SceneManager::get_Instance()->StoreParameter(Scenes::Shop, parameter.Get());
    command->ChangeShopState(ShopSceneState::ShopList);
}

// Opens no area: the popup says that the orb gacha is still being prepared, and its single button
// closes it.
void ShopView::OnOrbGachaView() {
    auto* close = managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); });
    Vantor::Common::CommonPopup::get_Instance()->Open(
        String::New("鋭意作成中"), String::New("オーブガチャは現在作成中です"),
        managed::New<Vantor::Common::PopupButton>(Text("ui_ok"), close, Vantor::Common::ButtonSoundType::Yes), false);
}

// Runs after the models are made. Only the ticket area is restored; a stored shop list, a stored
// gacha area or no stored value leaves the screen as it is.
void ShopView::CheckCurrentState() {
    if (parameter && parameter->Get<ShopSceneState>("ShopState", ShopSceneState::Gacha) == ShopSceneState::Ticket)
        OnTicketView();
}

// Plays the theaters that are due on entry from My Page. onEnd is passed on whichever way the
// method leaves: invoked at once when nothing plays, or handed to the player. ShopScene completes
// its task with it, so a new early return has to invoke it too.
void ShopView::TheaterStartCheck(System::Action* onEnd) {
    if (SceneManager::get_Instance()->get_PreviousScene() != Scenes::MyPage) {
        if (onEnd != nullptr) onEnd->Invoke();
        return;
    }
    if (!theater) {
        // A level without its theater player plays nothing and counts nothing.
        MorvaEngine::Debug::LogWarning(MORVA_LITERAL("ShopView: no theater player; the shop theaters are skipped"));
        if (onEnd != nullptr) onEnd->Invoke();
        return;
    }
    auto* plays = managed::New<CharacterTheater::CharacterTheaterController::IntList>();
    System::Collections::Generic::List<MShopTheater*>* theaters = MShopTheater::LoadViewableTheater();
    for (int32_t i = 0; theaters != nullptr && i < theaters->get_Count(); ++i) {
        MShopTheater* theater = theaters->get_Item(i);
        // Has to come before the count is read, since it may set that count back to zero.
        TheaterCountCheck(theater);
        String* key = String::Concat(MORVA_LITERAL(TheaterCountKey), Decimal(theater->get_Id()));
        const int32_t count = Vantor::Common::PlayerPrefsManager::GetInt(key, 0);
        // With a repeat count of 2 the theater is queued at counts 0 and 1 and skipped from 2 on,
        // until a reset.
        if (count >= theater->get_RepeatCount()) continue;
        plays->Add(theater->get_CharacterTheaterId());
        // Counted when queued, before it plays.
        Vantor::Common::PlayerPrefsManager::SetInt(key, count + 1);
    }
    if (plays->get_Count() == 0) {
        if (onEnd != nullptr) onEnd->Invoke();
        return;
    }
    // All queued theaters go to the player in one call, so onEnd is given once for the whole row
    // and not per theater.
    theater->DisplayEffectCharacterTheater(plays, TheaterBaseDepth, onEnd);
}

// Joins today's local date with the time of day from the row, such as "2020/01/31 05:00:00" for a
// reset time of 05:00. A missing or unreadable time counts as midnight.
String* ShopView::GetTodayResetTime(MShopTheater* theater) {
    managed::corlib::TimeSpan reset;
    String* text = theater->get_ResetTime();
    // The result is set back to zero on failure, so nothing depends on what TryParse leaves in it.
    if (text == nullptr || !managed::corlib::TimeSpan::TryParse(text->View(), reset))
        reset = managed::corlib::TimeSpan();
    if (reset.Ticks() < 0 || reset.Ticks() > managed::corlib::DateTime::MaxTicks) {
        // A span the zero date cannot take (negative, or past the last date) has no time of day: the theater
        // resets at midnight, as with an unreadable one, and the row is named once.
        static std::set<int32_t> named;
        if (named.insert(theater->get_Id()).second)
            MorvaEngine::Debug::LogWarning(
                String::Concat(MORVA_LITERAL("ShopView: shop theater reset time out of range, midnight used, theater "),
                               Decimal(theater->get_Id())));
        reset = managed::corlib::TimeSpan();
    }
    const std::u16string day = Vantor::Common::AppTime::get_LocalTimeNow().ToString(u"yyyy/MM/dd ");
    // Read as a moment counted from the zero date, the span keeps only its time of day: 1 day and
    // 2 hours becomes "02:00:00", the whole day being dropped.
    const std::u16string time = managed::corlib::DateTime(reset.Ticks()).ToString(u"HH:mm:ss");
    return String::NewUtf16(day + time);
}

bool ShopView::TimeOverCheck(managed::corlib::DateTimeOffset moment) {
    // At the exact moment this is still false; it must have gone by.
    return Vantor::Common::AppTime::get_LocalTimeNow() > moment;
}

bool ShopView::ResetCheck(managed::corlib::DateTimeOffset last, managed::corlib::DateTimeOffset todayReset) {
    // True when the last reset took place before today's reset time, so today's is still due.
    return todayReset > last;
}

// Sets a theater's play count to zero once per day, at the first entry after its reset time. With
// a reset at 05:00 and a stored moment of yesterday 06:00, entering at 04:00 does nothing,
// entering at 05:01 resets and stores 05:01, and entering at 08:00 finds 05:01 later than 05:00
// and does nothing.
void ShopView::TheaterCountCheck(MShopTheater* theater) {
    using Vantor::Common::AppTime;
    using Vantor::Common::PlayerPrefsManager;
    const managed::corlib::DateTimeOffset todayReset = AppTime::Parse(GetTodayResetTime(theater));
    const bool passed = TimeOverCheck(todayReset);
    String* resetKey = String::Concat(MORVA_LITERAL(TheaterResetTimeKey), Decimal(theater->get_Id()));
    String* stored = PlayerPrefsManager::GetString(resetKey, String::Empty());
    bool storedSet = stored != nullptr && stored->Length() > 0;
    managed::corlib::DateTimeOffset last;
    if (storedSet && !AppTime::TryParse(stored, last)) {
        // A damaged stored moment would stop every entry from My Page: it counts as none.
        MorvaEngine::Debug::LogError(String::Concat(
            MORVA_LITERAL("ShopView: unreadable shop theater reset moment of theater "), Decimal(theater->get_Id())));
        storedSet = false;
    }
    // Without a stored moment, having passed today's reset time is enough for a reset.
    if (!passed || (storedSet && !ResetCheck(last, todayReset))) return;
    // What is stored is the time of this entry, not the reset time. TryParse above has to read the
    // same text again, so both sides depend on the format of ToString.
    PlayerPrefsManager::SetString(resetKey, String::NewUtf16(AppTime::get_LocalTimeNow().ToString()));
    PlayerPrefsManager::SetInt(String::Concat(MORVA_LITERAL(TheaterCountKey), Decimal(theater->get_Id())), 0);
}

// --- featured characters ---

void ShopView::LoadCharacterModelAssetBundle(System::Action* callback) {
    // Caches the settings of every featured character, then creates the models when the last load
    // has reported. The callback runs at the end of CreateCharacters, and not at all if the view
    // is destroyed in the meantime.
    auto* names = managed::New<StringList>();
    ShopViewModel::CharacterList* characters = viewModel->get_CharacterModelList();
    for (int32_t i = 0; characters != nullptr && i < characters->get_Count(); ++i) {
        String* name = String::Concat(MORVA_LITERAL("_Settings/"), characters->get_Item(i)->get_Resource3dId());
        // Characters that share a 3D resource need one load. Names must be unique here, because
        // each load takes its name off the waiting list once.
        if (!names->Contains(name)) names->Add(name);
    }
    if (names->get_Count() == 0) {
        // No character in any banner: nothing to wait for, the models (none) are made at once.
        CreateCharacters(callback);
        return;
    }
    auto* waiting = managed::New<StringList>();
    // The whole list is filled before the first load starts. Were names added one by one, a load
    // that answers at once would empty the list early and create the models too soon.
    waiting->AddRange(names);
    ShopView* self = this;
    for (int32_t i = 0; i < names->get_Count(); ++i) {
        String* name = names->get_Item(i);
        // The settings are texts: cached as a prefab the name resolves to no bundle, and no model is made.
        Vantor::Common::AssetBundleLoader::CacheAssetBundle<String>(
            name, Pellings::LifeTimeEnum::OnLevelChange,
            managed::NewDelegate<Vantor::Common::AssetBundleLoader::CacheCallback>(
                [self, waiting, name, callback](String*, bool) {
                    // A failed load counts as done too: the model may then be missing.
                    if (!waiting->Remove(name)) return;
                    if (waiting->get_Count() == 0 && managed::IsAlive(self)) self->CreateCharacters(callback);
                }));
    }
}

// Makes one hidden model for each banner that has a character, over all pages. Models differ only
// by name, which Change3DModel uses to show the right one.
void ShopView::CreateCharacters(System::Action* callback) {
    for (int32_t p = 0; p < shopItemModelList->get_Count(); ++p) {
        ShopItemModel* gacha = shopItemModelList->get_Item(p);
        ShopCommand::BannerList* banners = command->GetBannerList(gacha->get_Id());
        for (int32_t i = 0; i < banners->get_Count(); ++i) {
            Model::CharacterModel* character = banners->get_Item(i)->get_Character();
            if (character == nullptr) continue;
            GameObject* model = InstantiateCharacter(character);
            if (model == nullptr) continue;
            // The name ends in gacha id and banner index, for example "12_2" for the third banner
            // of gacha 12. The index counts banners and not models, so it still fits when a banner
            // before it has no character.
            model->set_name(String::New(std::string(ShopGachaListView::ModelNamePrefix) +
                                        std::to_string(gacha->get_Id()) + "_" + std::to_string(i)));
            if (auto* renderer = model->GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>()) {
                MorvaEngine::Material* material = renderer->get_material();
                // If the shader is not found the material keeps its own, and the shadow values are
                // set on it regardless.
                if (MorvaEngine::Shader* shader = MorvaEngine::Shader::Find(MORVA_LITERAL(ShadowShaderName)))
                    material->set_shader(shader);
                material->SetColor(MORVA_LITERAL("_ShadowColor"), MorvaEngine::Color{0.0f, 0.0f, 0.0f, 0.6f});
                material->SetFloat(MORVA_LITERAL("_ShadowOffsetX"), -1.0f);
            }
            // The model is placed first, since the menu controller then takes this position as its
            // destination.
            SetInitButton3dCameraPos(model);
            if (auto* controller = model->GetComponent<Vantor::Common::CharacterMenuController>())
                controller->PositionDestination = model->get_transform()->get_position();
            // All models wait switched off; SetPage turns on the one that belongs to the banner
            // shown.
            model->SetActive(false);
        }
    }
    // Returns to a stored ticket area only now, after every page's models exist, and before the
    // callback reports the characters as done.
    CheckCurrentState();
    if (callback != nullptr) callback->Invoke();
}

GameObject* ShopView::InstantiateCharacter(Model::CharacterModel* character) {
    GameObject* model = Vantor::Common::CharacterMesh::InstantiateCharacter(
        charactersContainer ? charactersContainer->get_transform() : nullptr, character, true, true);
    if (model == nullptr) return nullptr;
    if (auto* controller = model->GetComponent<Vantor::Common::CharacterMenuController>())
        controller->PositionInStack = positionCount;
    // Counts only models that were really made and is not reset between builds in this class, so
    // each controller gets its own place in the stack.
    ++positionCount;
    // With its collider off the model is not hit by raycasts.
    if (auto* capsule = model->GetComponent<MorvaEngine::CapsuleCollider>()) capsule->set_enabled(false);
    return model;
}

// Places the model so that it matches the target point laid out in the UI, converting between the
// two cameras. If a camera or the target is not assigned, the model stays where it was created.
GameObject* ShopView::SetInitButton3dCameraPos(GameObject* model) {
    if (!cameraUI || !camera3d || !characterTargetPos) return model;
    const Vector3 p = characterTargetPos->get_transform()->get_position();
    model->get_transform()->set_position(
        Vantor::Utils::VectorUtils::ConvUIPosTo3DPos(cameraUI.Get(), camera3d.Get(), p, 10.5f));
    // The stage is set from the same UI point with a larger last argument, 13.0 against the
    // model's 10.5. It is repeated for each model with the same result as long as target and
    // cameras do not move.
    if (characterStage)
        characterStage->get_transform()->set_position(
            Vantor::Utils::VectorUtils::ConvUIPosTo3DPos(cameraUI.Get(), camera3d.Get(), p, 13.0f));
    return model;
}

// Fills the character panel for the banner now shown. Both the master row and the banner's
// character are needed, the row for texts and stars, the character for the maximum values. If
// either is absent, every text becomes "-", the element shows its placeholder sprite and the stars
// are removed.
void ShopView::OnChangeBanner(ShopBannerModel* banner) {
    auto setText = [](UILabel* label, String* text) {
        if (managed::IsAlive(label)) label->set_text(text);
    };
    MCharacter* master =
        banner != nullptr && banner->get_ContentId() != 0 ? MCharacter::LoadFromPK(banner->get_ContentId()) : nullptr;
    if (master == nullptr || banner->get_Character() == nullptr) {
        for (UILabel* label :
             {characterName.Get(), specialAttackName.Get(), specialAttackDescription.Get(), statusHPValue.Get(),
              statusATKValue.Get(), statusDEFValue.Get(), abilityName.Get(), abilityDescription.Get()})
            setText(label, MORVA_LITERAL("-"));
        if (characterElement) characterElement->set_spriteName(MORVA_LITERAL("gacha_element_99"));
        if (rarityGrid) DestroyChildren(rarityGrid->get_transform());
        return;
    }
    Model::CharacterModel* character = banner->get_Character();
    setText(characterName.Get(), Text(master->get_Name()));
    setText(specialAttackName.Get(), Text(master->get_ExIntroductionName()));
    setText(specialAttackDescription.Get(), Text(master->get_ExIntroductionDescription()));
    if (characterElement)
        characterElement->set_spriteName(
            String::Concat(MORVA_LITERAL("gacha_element_"), Decimal(master->get_CharacterElement())));
    setText(statusHPValue.Get(), GetMaxParameter(character, ParamType::HP));
    setText(statusATKValue.Get(), GetMaxParameter(character, ParamType::ATK));
    setText(statusDEFValue.Get(), GetMaxParameter(character, ParamType::DEF));
    auto* links = managed::New<SoulPieceList>();
    managed::ForEach<MSoulPiece*>(
        MSoulPiece::LoadAll(String::Concat(MORVA_LITERAL("pattern_id = "), Decimal(master->get_MSoulPiecePatternId())))
            ->GetEnumerator(),
        [links](MSoulPiece* piece) {
            // Only link skill pieces are collected, because SetCharacterAbilityLabel adds up
            // everything it receives.
            if (piece->get_IsLinkSkill() == 1) links->Add(piece);
        });
    SetCharacterAbilityLabel(links);
    if (rarityGrid) {
        DestroyChildren(rarityGrid->get_transform());
        // One star per level of rarity: a rarity of 5 spawns five. The old ones were removed just
        // before, so stars do not add up from banner to banner.
        for (int32_t i = 0; i < master->get_Rarity(); ++i) Spawn(RarityStarPrefabPath, rarityGrid->get_transform());
        rarityGrid->Reposition();
    }
}

// The highest value a character can reach: the second maximum from its row plus all soul pieces of
// that type. With a base HP of 3000 and hp pieces of 200 and 150 the text is "3350". A null
// character or an unknown row gives "-".
String* ShopView::GetMaxParameter(Model::CharacterModel* character, ParamType type) {
    MCharacter* master = character != nullptr ? MCharacter::LoadFromPK(character->get_MCharacterId()) : nullptr;
    if (master == nullptr) return MORVA_LITERAL("-");
    auto* pieces = managed::New<SoulPieceList>();
    managed::ForEach<MSoulPiece*>(
        MSoulPiece::LoadAll(String::Concat(MORVA_LITERAL("pattern_id = "), Decimal(master->get_MSoulPiecePatternId())))
            ->GetEnumerator(),
        [pieces](MSoulPiece* piece) { pieces->Add(piece); });
    // Anything that is neither HP nor ATK is read as DEF, here and in GetSoulMaxParam, so a
    // further type would need a branch in both.
    const int32_t base = type == ParamType::HP    ? master->get_SecondMaxHp()
                         : type == ParamType::ATK ? master->get_SecondMaxAtk()
                                                  : master->get_SecondMaxDef();
    return Decimal(base + GetSoulMaxParam(pieces, type));
}

// Adds the parameters of the pieces whose type text is "hp", "atk" or "def" to match the requested
// type; other pieces do not count, and a null list gives 0.
int32_t ShopView::GetSoulMaxParam(SoulPieceList* pieces, ParamType type) {
    const char* name = type == ParamType::HP ? "hp" : type == ParamType::ATK ? "atk" : "def";
    int32_t sum = 0;
    for (int32_t i = 0; pieces != nullptr && i < pieces->get_Count(); ++i)
        if (TextIs(pieces->get_Item(i)->get_Type(), name)) sum += pieces->get_Item(i)->get_Parameter();
    return sum;
}

// Name and description come from the first link skill piece, while the value is the sum over the
// whole list. Two pieces of 5 and 7, the first of type "atk", give the text "soullink_atk" and the
// description "soullink_atk_locked" with 12 filled in.
void ShopView::SetCharacterAbilityLabel(SoulPieceList* pieces) {
    int32_t total = 0;
    MSoulPiece* first = nullptr;
    for (int32_t i = 0; pieces != nullptr && i < pieces->get_Count(); ++i) {
        total += pieces->get_Item(i)->get_Parameter();
        if (first == nullptr && pieces->get_Item(i)->get_IsLinkSkill() == 1) first = pieces->get_Item(i);
    }
    // Without a link skill piece there is no key to build, so both labels show "-".
    if (first == nullptr) {
        if (abilityName) abilityName->set_text(MORVA_LITERAL("-"));
        if (abilityDescription) abilityDescription->set_text(MORVA_LITERAL("-"));
        return;
    }
    String* key = String::Concat(MORVA_LITERAL("soullink_"), first->get_Type());
    auto* values = managed::New<System::Collections::Generic::Dictionary<String*, String*>>();
    values->set_Item(MORVA_LITERAL("value"), Decimal(total));
    if (abilityName) abilityName->set_text(Text(key));
    if (abilityDescription)
        abilityDescription->set_text(I18n::GetMessage(String::Concat(key, MORVA_LITERAL("_locked")), values));
}

void ShopView::IntroductionCharacterMove() {
    // The character slides in once per view. The flag is set when the tween completes, not when it
    // starts.
    if (isIntroductionCharacterMoved || !introductionCharacter) return;
    auto* self = static_cast<System::Object*>(get_gameObject());
    // The tween calls StartHandler and CompleteHandler by name on this view's own object, not on
    // the moving one, so renaming either method has to reach these strings.
    TweenKit::Tween::MoveFrom(introductionCharacter.Get(),
                              TweenKit::MakeHash("x", 13.0f, "time", 1.0f, "easeType", "easeOutCubic", "loopType",
                                                 "none", "delay", 0.05f, "onstart", "StartHandler", "onstarttarget",
                                                 self, "oncomplete", "CompleteHandler", "oncompletetarget", self));
}

// Blocks the first button while the character is moving in, by switching off its collider;
// CompleteHandler switches it on again.
void ShopView::StartHandler() {
    if (!buttonList || buttonList->get_Count() == 0 || !managed::IsAlive(buttonList->get_Item(0))) return;
    if (auto* box = buttonList->get_Item(0)->GetComponentInChildren<MorvaEngine::BoxCollider>())
        box->set_enabled(false);
}

void ShopView::CompleteHandler() {
    if (buttonList && buttonList->get_Count() > 0 && managed::IsAlive(buttonList->get_Item(0)))
        if (auto* box = buttonList->get_Item(0)->GetComponentInChildren<MorvaEngine::BoxCollider>())
            box->set_enabled(true);
    // Set even when there is no button to release, so that later area changes do not repeat the
    // slide.
    isIntroductionCharacterMoved = true;
}

void ShopView::Update() {
    // Turns the view's own object, a separate field from the rotation3d of each page, which the
    // page rotates itself.
    if (rotation3d) rotation3d->get_transform()->Rotate(Vector3{0.0f, rotationSpeed, 0.0f});
}

// --- ShopScene ---

void ShopScene::RegisteringTaskPhase() {
    // A view model already present is kept; a new one is made only when there is none.
    if (!viewModel) viewModel = managed::New<ShopViewModel>();
    ShopScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] {
        using Vantor::Common::LocalizeImageLoader;
        using Callback = Vantor::Common::RawImageLoader::Callback;
        // The three caption textures load in a chain, each started by the callback of the one
        // before, and Initialize runs after the last. The pages copy the textures when they are
        // created and do not look again, so starting the view earlier would leave captions empty.
        LocalizeImageLoader::LoadAsync(
            MORVA_LITERAL("text_gacha_1"), managed::NewDelegate<Callback>([self](String*, MorvaEngine::Texture2D* t1) {
                self->viewModel->set_ExceuteGachaTexture(t1);
                LocalizeImageLoader::LoadAsync(
                    MORVA_LITERAL("text_gacha_count"),
                    managed::NewDelegate<Callback>([self](String*, MorvaEngine::Texture2D* t2) {
                        self->viewModel->set_GachaCountTexture(t2);
                        LocalizeImageLoader::LoadAsync(
                            MORVA_LITERAL("text_gacha_bonus1"),
                            managed::NewDelegate<Callback>([self](String*, MorvaEngine::Texture2D* t3) {
                                self->viewModel->set_GachaBonusTexture(t3);
                                self->Initialize();
                            }));
                    }));
            }));
    }));
}

namespace {
// The pairings WarmUpAhead has drawn (or tried), and the picture it draws them with: kept for the process, since a
// draw the warm-up thread has not made yet is left out once its texture goes.
constexpr int32_t kAheadClips[] = {1, 2};
// Index of the next entry in kAheadClips; once it equals the number of entries, the warm-up is
// finished.
int32_t s_PairingsAhead = 0;

}  // namespace

// Returns the same small texture on every call and makes a new one only if the earlier one has
// been destroyed.
MorvaEngine::Texture2D* ShopScene::AheadPicture() {
    // The handle is created once and not released, which keeps the picture referenced across
    // scenes.
    static auto* const held = new managed::Handle<MorvaEngine::Texture2D>();
    if (!managed::IsAlive(held->Get())) {
        // As Vantor::Common's image loading makes a picture: a new texture given an image file's pixels.
        auto* picture = managed::New<MorvaEngine::Texture2D>(3, 3, MorvaEngine::TextureFormat::ARGB32, false, false);
        // With this flag the engine does not clear the texture away when a new scene loads.
        picture->set_hideFlags(MorvaEngine::HideFlags::HideAndDontSave);
        picture->Apply();
        held->Reset(picture);
    }
    return held->Get();
}

// Draws one pairing per call, so the cost can be spread over several calls. With two entries the
// first call draws entry 0, the second entry 1, and the third returns 0 without drawing. A return
// of 0 therefore tells the caller that nothing is left.
int32_t ShopScene::WarmUpAhead() {
    constexpr int32_t kPairings = int32_t(sizeof(kAheadClips) / sizeof(kAheadClips[0]));
    if (s_PairingsAhead >= kPairings) return 0;
    MorvaEngine::Shader* plain = MorvaEngine::Shader::Find(MORVA_LITERAL("Unlit/Transparent Colored"));
    const int32_t drawn = UIWarmUp::WarmUpWidgetPairing(nullptr, plain, AheadPicture(), kAheadClips[s_PairingsAhead]);
    // A device that draws nothing off-screen has no driver code to build: nothing is tried again.
    s_PairingsAhead = drawn == 0 ? kPairings : s_PairingsAhead + 1;
    return drawn;
}

void ShopScene::Initialize() {
    command = managed::New<ShopCommand>(viewModel.Get());
    loadingList = managed::New<StringList>();
    // Both keys are entered before the view starts, because a report could come back during its
    // Initialize.
    loadingList->Add(MORVA_LITERAL("BannerTextureLoaded"));
    loadingList->Add(MORVA_LITERAL("CharacterModelView"));
    ShopScene* self = this;
    // This one delegate is passed through ShopView and its pages down to each banner, so all
    // reports for the scene task arrive in LoadEndCallback.
    auto* report = managed::NewDelegate<ShopView::KeyAction>([self](String* key) { self->LoadEndCallback(key); });
    if (view) {
        view->Initialize(viewModel.Get(), command.Get(), report);
    } else {
        MorvaEngine::Debug::LogError(MORVA_LITERAL("ShopScene: no shop view"));
    }
    // No banner in any page (or no page): no texture would ever report, so its key is not waited for.
    if (view && view->CountBanners() == 0) LoadEndCallback(MORVA_LITERAL("BannerTextureLoaded"));
}

// Takes a finished key off the list and completes the scene task when the textures and the
// character models have both reported. With three banners, the first texture report removes the
// key and the other two find nothing to remove.
void ShopScene::LoadEndCallback(String* key) {
    loadingList->Remove(key);
    if (loadingList->get_Count() > 0 || completions > 0) return;
    // Every banner reports its texture; a late report must not run the completion (and the theaters) again.
    ++completions;
    ShopScene* self = this;
    // The tutorial skips the entry theaters; its own theater was already started in
    // ShopView::Initialize.
    if (IsTutorial()) {
        CompleteTask();
        return;
    }
    // The task completes only after the theaters have ended, or at once when none is due.
    if (view)
        view->TheaterStartCheck(managed::NewDelegate<System::Action>([self] { self->CompleteTask(); }));
    else
        CompleteTask();
}

// --- bindings ---

MORVA_BIND(ShopBannerView) {
    MORVA_FIELD(bannerTexture);
    MORVA_FIELD(bannerModel, managed::FieldAttr::Private);
    MORVA_FIELD(endCallBack, managed::FieldAttr::Private);
    MORVA_FIELD(loadCallBack, managed::FieldAttr::Private);
    // The parameter names are a handwritten text in the order of the signature; they may differ
    // from the C++ names, as here, where the method calls them end and load.
    MORVA_METHOD(Initialize).Params("banner, endCallBack, loadCallBack");
    MORVA_METHOD(GetBannerModel);
    MORVA_METHOD(OnClickHelp);
    MORVA_METHOD(OnClickBannerDetail);
    MORVA_METHOD(DragBanner).Params("centered");
}

MORVA_BIND(ShopGachaListView) {
    // The fields without the Private attribute are the page's widgets. The code tests them before
    // use, so a page may leave some of them out.
    MORVA_FIELD(shopBannerGrid);
    MORVA_FIELD(buyButton);
    MORVA_FIELD(buystraightButton);
    MORVA_FIELD(lights);
    MORVA_FIELD(center);
    MORVA_FIELD(exceuteGachaTexture);
    MORVA_FIELD(exceuteStraightGachaTexture);
    MORVA_FIELD(gachaCountTexture);
    MORVA_FIELD(gachaStraightCountTexture);
    MORVA_FIELD(gachaBonusTexture);
    MORVA_FIELD(bannerDecoration);
    MORVA_FIELD(gachaItemArrow);
    MORVA_FIELD(continutyButton);
    MORVA_FIELD(gachaBanner);
    MORVA_FIELD(id, managed::FieldAttr::Private);
    MORVA_FIELD(rotation3d, managed::FieldAttr::Private);
    MORVA_FIELD(rotationSpeed, managed::FieldAttr::Private);
    MORVA_FIELD(charactersContainer, managed::FieldAttr::Private);
    MORVA_FIELD(bannerModelList, managed::FieldAttr::Private);
    MORVA_FIELD(EndCallback, managed::FieldAttr::Private);
    MORVA_FIELD(LoadedCallback, managed::FieldAttr::Private);
    MORVA_FIELD(bannerCount, managed::FieldAttr::Private);
    MORVA_FIELD(lightList, managed::FieldAttr::Private);
    MORVA_FIELD(nowBanner, managed::FieldAttr::Private);
    MORVA_FIELD(changeBannerTime, managed::FieldAttr::Private);
    MORVA_FIELD(nowChangeBannerTime, managed::FieldAttr::Private);
    MORVA_FIELD(bannerList, managed::FieldAttr::Private);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(view, managed::FieldAttr::Private);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(shopModel, managed::FieldAttr::Private);
    MORVA_FIELD(straightModel, managed::FieldAttr::Private);
    MORVA_FIELD(isCurrent, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize)
        .Params("view, viewModel, banners, command, gacha, charactersContainer, loadedCallback, endCallback");
    MORVA_METHOD(SetPage).Params("index");
    MORVA_METHOD(Change3DModel);
    MORVA_METHOD(SingleItemArrowView);
    MORVA_METHOD(OnFinishedTutorialTheater);
    MORVA_METHOD(SetBannerLists).Params("list");
    MORVA_METHOD(OnClickNext);
    MORVA_METHOD(OnClickPrev);
    // OnChangeGachaItem sets this handler and the next one on the arrow by name, so the names here
    // and there belong together.
    MORVA_METHOD(OnClickNextGacha);
    MORVA_METHOD(OnClickPrevGacha);
    MORVA_METHOD(OnClickBannerDetail);
    MORVA_METHOD(DragBanner).Params("centered");
    MORVA_METHOD(Update);
    MORVA_METHOD(OnChangeBanner).Params("banner");
    MORVA_METHOD(OnChangeGachaItem).Params("page");
    MORVA_METHOD(OnUpdateBannerModelList).Params("list");
}

MORVA_BIND(ShopView) {
    MORVA_FIELD(gachaItemObj);
    MORVA_FIELD(charactersContainer);
    MORVA_FIELD(characterInfo);
    MORVA_FIELD(stageObj);
    MORVA_FIELD(ticketObj);
    MORVA_FIELD(ticketView);
    MORVA_FIELD(shopListObj);
    MORVA_FIELD(shopListView);
    MORVA_FIELD(introductionCharacter);
    MORVA_FIELD(shopBackGround);
    MORVA_FIELD(gachaItemGrid);
    MORVA_FIELD(gachaItemScrollView);
    MORVA_FIELD(center);
    MORVA_FIELD(toTicketTexture);
    // Its action is swapped by name between OnGachaView and OnTicketView, both listed further
    // down.
    MORVA_FIELD(changeGachaButton);
    MORVA_FIELD(shopListButton);
    MORVA_FIELD(ticketBadge);
    MORVA_FIELD(ticketIcon);
    MORVA_FIELD(gachaIcon);
    MORVA_FIELD(theater);
    MORVA_FIELD(cameraUI);
    MORVA_FIELD(camera3d);
    MORVA_FIELD(characterTargetPos);
    MORVA_FIELD(characterStage);
    MORVA_FIELD(characterName);
    MORVA_FIELD(specialAttackName);
    MORVA_FIELD(specialAttackDescription);
    MORVA_FIELD(characterElement);
    MORVA_FIELD(statusHPValue);
    MORVA_FIELD(statusATKValue);
    MORVA_FIELD(statusDEFValue);
    MORVA_FIELD(abilityName);
    MORVA_FIELD(abilityDescription);
    MORVA_FIELD(rarityGrid);
    MORVA_FIELD(buttonList);
    MORVA_FIELD(positionCount, managed::FieldAttr::Private);
    MORVA_FIELD(rotation3d);
    MORVA_FIELD(rotationSpeed, managed::FieldAttr::Private);
    MORVA_FIELD(isIntroductionCharacterMoved, managed::FieldAttr::Private);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(parameter, managed::FieldAttr::Private);
    MORVA_FIELD(EndCallback, managed::FieldAttr::Private);
    MORVA_FIELD(commonGachaItemModel, managed::FieldAttr::Private);
    MORVA_FIELD(limitedGachaItemModel, managed::FieldAttr::Private);
    MORVA_FIELD(shopItemModelList, managed::FieldAttr::Private);
    MORVA_FIELD(shopGachaListViews, managed::FieldAttr::Private);
    MORVA_FIELD(loadList, managed::FieldAttr::Private);
    MORVA_FIELD(isTicketGachaDone, managed::FieldAttr::Private);
    MORVA_FIELD(isGachaTop, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("viewModel, command, endCallback");
    MORVA_METHOD(OnGachaView);
    MORVA_METHOD(OnTicketView);
    MORVA_METHOD(OnShopListView);
    MORVA_METHOD(OnOrbGachaView);
    MORVA_METHOD(NextGachaItem).Params("page");
    MORVA_METHOD(LoadedCallback).Params("key");
    MORVA_METHOD(GetHaveTicket);
    MORVA_METHOD(SetBadge).Params("badge, count");
    MORVA_METHOD(OnUpdateShopItemsList).Params("list");
    MORVA_METHOD(OnChangeShopState).Params("state");
    MORVA_METHOD(OnChangeGacha).Params("page");
    MORVA_METHOD(OnChangeBanner).Params("banner");
    MORVA_METHOD(CheckCurrentState);
    MORVA_METHOD(DragBanner).Params("centered");
    MORVA_METHOD(TheaterStartCheck).Params("onEnd");
    MORVA_METHOD(TheaterCountCheck).Params("theater");
    MORVA_METHOD(GetTodayResetTime).Params("theater");
    MORVA_METHOD(TimeOverCheck).Params("moment");
    MORVA_METHOD(ResetCheck).Params("last, todayReset");
    MORVA_METHOD(LoadCharacterModelAssetBundle).Params("callback");
    MORVA_METHOD(CreateCharacters).Params("callback");
    MORVA_METHOD(InstantiateCharacter).Params("character");
    MORVA_METHOD(SetInitButton3dCameraPos).Params("model");
    MORVA_METHOD(GetMaxParameter).Params("character, type");
    MORVA_METHOD(GetSoulMaxParam).Params("pieces, type");
    MORVA_METHOD(SetCharacterAbilityLabel).Params("pieces");
    MORVA_METHOD(IntroductionCharacterMove);
    // Named as text in the tween of IntroductionCharacterMove, like CompleteHandler after it; all
    // three places have to change together.
    MORVA_METHOD(StartHandler);
    MORVA_METHOD(CompleteHandler);
    MORVA_METHOD(Update);
}

MORVA_BIND(ShopScene) {
    MORVA_FIELD(view);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(loadingList, managed::FieldAttr::Private);
    // Goes from 0 to 1 with the first completion and stays there; LoadEndCallback returns early
    // from then on.
    MORVA_FIELD(completions, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(LoadEndCallback).Params("key");
    MORVA_METHOD(RegisteringTaskPhase, managed::MethodAttr::Virtual);
}

}  // namespace Vantor::Menus::Shop
