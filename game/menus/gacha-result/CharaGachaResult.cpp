/*
 * Shows the characters drawn from a gacha and lets the player draw again, extend the character
 * limit or go on to team editing. The scene first loads three localized pictures into the view
 * model, one after another, and then creates the command and sets up the view with the draws taken
 * from the scene parameters. The view reports each finished part by name, and the scene completes
 * its loading task when the last expected name has come in. Later changes of the character limit
 * travel through the view model's MaxCharacter, to which the view binds its count label.
 */
#include "game/menus/gacha-result/CharaGachaResult.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "framework/core/logging/Logger.h"
#include "game/api/BaseApiRequest.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/Extend/CharacterListExtend.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/Loading.h"
#include "game/common/MissionManager.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SimpleRequest.h"
#include "game/common/SoundManager.h"
#include "game/common/UIParts.h"
#include "game/common/User.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterMaxLevel.h"
#include "game/masterdata/records/MGacha.h"
#include "game/masterdata/records/MRawImage.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/menus/gacha/GachaCutSequence.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/GachaModels.h"
#include "game/model/PlayerModel.h"
#include "game/model/ShopModels.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::CharaGachaResult {

using Model::GachaDrawInfo;
using Model::Orvels::MCharacter;
using MorvaEngine::GameObject;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;

namespace {
using TextMap = System::Collections::Generic::Dictionary<String*, String*>;

String* DecimalText(int64_t value) { return String::New(std::to_string(value)); }

// A missing character list counts as zero owned, so the label and the room check work before the
// user data is there.
int32_t OwnedCharacters() {
    auto* owned = Vantor::Common::User::get_Characters();
    return owned != nullptr ? owned->get_Count() : 0;
}

Model::PlayerModel* Player() { return Vantor::Common::User::get_Player(); }

// The gacha screens' loaders: the raw-image and localized-image loaders of the game, or a test's.
Menus::Gacha::GachaTextureLoaders::Loader* GachaRaw() { return Menus::Gacha::GachaTextureLoaders::Raw(); }
Menus::Gacha::GachaTextureLoaders::Loader* GachaLocalized() { return Menus::Gacha::GachaTextureLoaders::Localized(); }

Vantor::Common::PopupButton* Button(String* label, System::Action* action, Vantor::Common::ButtonSoundType sound) {
    return managed::New<Vantor::Common::PopupButton>(label, action, sound);
}

void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}

// A null texture is still assigned, which takes the old picture off the widget. The size then
// stays as it was, since there is nothing to measure.
void SetSized(UITexture* widget, MorvaEngine::Texture* texture) {
    if (!managed::IsAlive(widget)) return;
    widget->set_mainTexture(texture);
    if (managed::IsAlive(texture)) {
        widget->set_width(texture->get_width());
        widget->set_height(texture->get_height());
    }
}
}  // namespace

// --- view model and command ---

CharaGachaResultViewModel::CharaGachaResultViewModel()
    : drawGachaInfoList(managed::New<DrawList>()),
      maxCharacter(managed::New<IntValue>()),
      errorString(managed::New<TextValue>()) {}

// Edits the list object made in the view model's constructor instead of replacing it. That object
// has a getter but no setter, so whoever holds it goes on holding the right one.
void CharaGachaResultCommand::SetValue(InfoList* list) { viewModel->get_DrawGachaInfoList()->Edit(list); }

// Copies the player's current limit into the bindable value, 0 without a player. The view's label
// follows through its binding, so nothing here needs to know the view.
void CharaGachaResultCommand::UpdateMaxCharacter() {
    Model::PlayerModel* player = Player();
    viewModel->get_MaxCharacter()->set_Value(player != nullptr ? player->get_MaxCharacter() : 0);
}

// Opens the extension dialog and turns its outcome into view model changes: success writes
// MaxCharacter, failure writes ErrorString. The callbacks capture the view model alone, so they
// need neither this command nor the view when the answer comes.
void CharaGachaResultCommand::RequestExtendMaxCharacter() {
    CharaGachaResultViewModel* model = viewModel.Get();
    Vantor::Common::Extend::CharacterListExtend::ShowDialog(
        nullptr,
        managed::NewDelegate<Vantor::Common::Extend::CharacterListExtend::SuccessCallback>(
            [model](Model::PurchaseMaxCharacterResponse* response) {
                // A null response leaves the limit as it was.
                if (response != nullptr) model->get_MaxCharacter()->set_Value(response->get_MaxCharacter());
            }),
        managed::NewDelegate<Vantor::Common::Extend::CharacterListExtend::ErrorCallback>(
            [model](Vantor::Common::HTTPResponseWrapper* error) {
                // The error goes out as its code in decimal text, "0" when no error object is
                // given.
                String* code = DecimalText(error != nullptr ? error->get_ErrorCode() : 0);
                auto* value = model->get_ErrorString();
                // The same code again still notifies.
                if (String::Equals(value->get_Value(), code)) {
                    value->ForceUpdate();
                } else {
                    value->set_Value(code);
                }
            }));
}

// --- list item ---

void CharaGachaResultItemView::Initialize(GachaDrawInfo* info) {
    // Stored before the master lookup, because the detail button sends this draw on even when the
    // lookup below fails.
    result = info;
    // A null draw and an id without a master row end the same way: the error is logged, with id 0
    // for the null draw, and the labels keep what the prefab shows.
    MCharacter* master = info != nullptr ? MCharacter::LoadFromPK(info->get_ContentId()) : nullptr;
    if (master == nullptr) {
        Pinwale::Logger::Get<CharaGachaResultItemView>()->Error(
            String::Concat(MORVA_LITERAL("no master character "), DecimalText(info ? info->get_ContentId() : 0)));
        return;
    }
    character = managed::New<Model::CharacterModel>(master);
    // A character built from its master row has no level; one just drawn starts at level 1, and the thumbnail shows it.
    character->set_Level(1);
    // The master row holds message keys, not display text, so both names go through the
    // dictionary.
    SetText(characterName.Get(), I18n::GetMessage(master->get_Name(), nullptr));
    SetText(specialAttackName.Get(), I18n::GetMessage(master->get_ExIntroductionName(), nullptr));
    if (thumbnail) thumbnail->Initialize(character.Get());

    // Without a row for the rarity at limit-break level 0 the label stays as it is.
    Model::Orvels::MCharacterMaxLevel* maxLevel = nullptr;
    const int32_t rarity = master->get_Rarity();
    // Returning true goes on to the next row and false ends the walk, so the first row that fits
    // both the rarity and the initial limit-break level is taken.
    managed::ForEach<Model::Orvels::MCharacterMaxLevel*>(
        Model::Orvels::MCharacterMaxLevel::LoadAll(nullptr)->GetEnumerator(),
        [&maxLevel, rarity](Model::Orvels::MCharacterMaxLevel* row) {
            if (row->get_Rarity() != rarity || row->get_LimitBreakLevel() != InitLimitBreakLevel) return true;
            maxLevel = row;
            return false;
        });
    if (maxLevel != nullptr) {
        auto* values = managed::New<TextMap>();
        values->set_Item(MORVA_LITERAL("value"), DecimalText(maxLevel->get_MaxLevel()));
        SetText(charaMaxLevel.Get(), I18n::GetMessage(MORVA_LITERAL("ui_gacha_result_maxlevel"), values));
    }

    // Collects the pieces of this character's pattern that carry a link skill. The list serves
    // twice: its first level 1 piece names the ability, and all its pieces add up to the value in
    // the locked text.
    auto* links = managed::New<System::Collections::Generic::List<Model::Orvels::MSoulPiece*>>();
    managed::ForEach<Model::Orvels::MSoulPiece*>(
        Model::Orvels::MSoulPiece::GetAllPieces(master->get_MSoulPiecePatternId())->GetEnumerator(),
        [links](Model::Orvels::MSoulPiece* piece) {
            if (piece->get_IsLinkSkill() == 1) links->Add(piece);
            return true;
        });
    Model::Orvels::MSoulPiece* first = nullptr;
    for (Model::Orvels::MSoulPiece* piece : *links)
        if (first == nullptr && piece->get_Level() == 1) first = piece;
    // Without a level 1 link piece the character has no ability to show, so both labels are
    // emptied; otherwise the prefab's own text would remain.
    if (first == nullptr) {
        SetText(soulAbilityName.Get(), String::Empty());
        SetText(soulAbilityDescLabel.Get(), String::Empty());
    } else {
        // The piece's type completes the key: a type "x" gives "soullink_x" for the name and,
        // further down, "soullink_x_locked" for the description of a skill not yet unlocked.
        String* key = String::Concat(MORVA_LITERAL("soullink_"), first->get_Type());
        SetText(soulAbilityName.Get(), I18n::GetMessage(key, nullptr));
        // The first unlocked skill, if there is one, supplies the description itself. Both a null
        // and an empty array lead to the locked text instead.
        auto* skills = character->get_UnlockedSkills();
        Model::CharacterSkillModel* skill = skills != nullptr && skills->Length() > 0 ? (*skills)[0] : nullptr;
        if (skill != nullptr) {
            SetText(soulAbilityDescLabel.Get(), skill->get_LinkSkillDescription());
        } else {
            // Adds the parameters of all link pieces, not just the level 1 piece that gave the
            // name. Three pieces of 10, 20 and 30 put "60" into the text's {value}. The 64-bit sum
            // leaves room for many large parameters.
            int64_t sum = 0;
            for (Model::Orvels::MSoulPiece* piece : *links) sum += piece->get_Parameter();
            auto* values = managed::New<TextMap>();
            values->set_Item(MORVA_LITERAL("value"), DecimalText(sum));
            SetText(soulAbilityDescLabel.Get(),
                    I18n::GetMessage(String::Concat(key, MORVA_LITERAL("_locked")), values));
        }
    }
    // The badge is switched on here but not off, so for a character that is not new it stays in
    // the state the prefab gives it.
    if (info->get_IsNew() && newBadge) newBadge->SetActive(true);
}

// Hands the detail scene an array of one draw under DrawnGachaInfos, the same key and array type
// with which this screen receives its own draws.
void CharaGachaResultItemView::OnClickDetailButton() {
    auto* parameter = managed::New<Model::SceneParameter>(Scenes::CharacterDetail);
    auto* one = managed::Array<GachaDrawInfo*>::New(1);
    (*one)[0] = result.Get();
    parameter->Set<System::Object*>(GachaDrawInfo::DrawnGachaInfos, one);
    SceneManager::get_Instance()->NextScene(Scenes::CharacterDetail, parameter, nullptr, true);
}

// --- view ---

void CharaGachaResultView::Report(const char* name) {
    // The scene compares these names with its loadingList, so a new or changed name has to be
    // entered there as well. Without a callback the report is dropped.
    if (callBack) callBack->Invoke(String::New(name));
}

void CharaGachaResultView::Initialize(CharaGachaResultCommand* resultCommand, CharaGachaResultViewModel* model,
                                      InfoList* infos, Shop::ShopItemCommand* itemCommand, LoadEnd* loadEndCallback) {
    // All fields are set before anything is drawn, because the label, background and list methods
    // below read them instead of taking arguments.
    command = resultCommand;
    viewModel = model;
    // A null list becomes an empty one, so the methods called from here can ask for its count
    // without a null check.
    gachaDrawInfos = infos != nullptr ? infos : managed::New<InfoList>();
    shopCommand = itemCommand;
    callBack = loadEndCallback;
    CharaGachaResultView* self = this;
    // The view model can outlive the view, so the handler checks that the view is still alive
    // before it touches a label.
    model->get_MaxCharacter()->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>* e) {
            if (managed::IsAlive(self)) self->UpdateCharactersNumLabel(e->get_NewValue());
        }));
    // The pictures are copied once and not bound, so they must already be in the view model when
    // this method runs. The scene sees to that by loading them first.
    if (exceuteGachaTexture) exceuteGachaTexture->set_mainTexture(model->get_ExecuteGachaTexture());
    if (gachaCountTexture) gachaCountTexture->set_mainTexture(model->get_GachaCountTexture());
    if (gachaBonusTexture) gachaBonusTexture->set_mainTexture(model->get_GachaBonusTexture());
    // Unreadable: the extension button shows as off, as the purchase refuses it.
    maxCharacterStorageSize = 0;
    Vantor::Common::TryMasterConstantInt("player.max_characters", maxCharacterStorageSize,
                                         "no character storage is sold");
    // Binding waits for a change, so the label is filled once by hand. This must come after
    // maxCharacterStorageSize is read, since the button's colour depends on it.
    UpdateCharactersNumLabel(model->get_MaxCharacter()->get_Value());
    // The first draw stands for the whole result: its gacha sets the price shown here and used by
    // OnClickBuy. An empty list or an unknown gacha gives a price of 0.
    GachaDrawInfo* first = gachaDrawInfos->get_Count() > 0 ? gachaDrawInfos->get_Item(0) : nullptr;
    Model::Orvels::MGacha* gacha = first != nullptr ? Model::Orvels::MGacha::LoadFromPK(first->get_GachaId()) : nullptr;
    price = gacha != nullptr ? gacha->get_Price() : 0;
    SetText(priceLabel.Get(), DecimalText(price));
    SetBackground();
    SetResultList();
    auto* missions = Vantor::Common::MissionManager::get_Instance();
    if (missions != nullptr) {
        missions->UpdateUnachievedMissions(Vantor::Common::MissionCountType::CharacterRareFourFirst, 1);
        missions->UpdateUnachievedMissions(Vantor::Common::MissionCountType::CharacterRareFiveFirst, 1);
        missions->UpdateUnachievedMissions(Vantor::Common::MissionCountType::TotalCharacterBook, 1);
    }
}

// The argument goes unused: a change notification is just the trigger, and both numbers are read
// afresh from the user data. The signature lets the binding and the set-up share one method.
void CharaGachaResultView::UpdateCharactersNumLabel(int32_t) {
    Model::PlayerModel* player = Player();
    const int32_t max = player != nullptr ? player->get_MaxCharacter() : 0;
    auto* values = managed::New<TextMap>();
    values->set_Item(MORVA_LITERAL("value"), DecimalText(OwnedCharacters()));
    values->set_Item(MORVA_LITERAL("max"), DecimalText(max));
    SetText(haveCharacterLabel.Get(), I18n::GetMessage(MORVA_LITERAL("ui_gacha_result_maxchara"), values));
    // The button looks enabled while the limit is below the largest size on sale. With 200 on
    // sale, a limit of 150 shows it enabled and a limit of 200 disabled. Just the colour changes
    // here, not whether the button reacts.
    if (extendCharacterButtonSprite)
        extendCharacterButtonSprite->set_color((max < maxCharacterStorageSize
                                                    ? Vantor::Common::UIParts::get_EnableColor()
                                                    : Vantor::Common::UIParts::get_DisableColor())
                                                   .ToColor());
}

// Pictures the first drawn character and trims the stars to its rarity. The pictures arrive
// through callbacks, possibly after the view is gone, so each callback checks that the view is
// alive before using it.
void CharaGachaResultView::SetBackground() {
    GachaDrawInfo* first = gachaDrawInfos->get_Count() > 0 ? gachaDrawInfos->get_Item(0) : nullptr;
    MCharacter* ch = first != nullptr ? MCharacter::LoadFromPK(first->get_ContentId()) : nullptr;
    if (ch == nullptr) {
        // Nothing to picture: the loads cannot report, so the set-up would wait for ever.
        Pinwale::Logger::Get<CharaGachaResultView>()->Error(MORVA_LITERAL("gacha result without a drawn character"));
        // These are the three names the scene waits for. Reporting them all lets the task complete
        // although no picture was asked for.
        Report("CharacterBgLoad");
        Report("BackGroundLoad");
        Report("AllMethodEnded");
        return;
    }
    // The special gacha picture is preferred. If its path is empty or the raw-image table does not
    // know it, the character's ordinary 2D picture takes its place.
    String* picture = ch->get_ResourceGacha2dPath();
    if (String::IsNullOrEmpty(picture) || !Model::Orvels::MRawImage::Exists(picture))
        picture = ch->get_Resource2dPath();
    CharaGachaResultView* self = this;
    // The master row gives the scale in percent: 80 becomes 0.8 and is applied to width and height
    // alike, with depth left at 1.
    const float s = static_cast<float>(ch->get_ImageScale()) * 0.01f;
    GachaRaw()->Invoke(picture,
                       managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                           [self, s](String*, MorvaEngine::Texture2D* texture) {
                               if (!managed::IsAlive(self)) return;
                               // The character and its shadow share one texture and one scale, so
                               // the two outlines match. A missing widget is skipped without
                               // losing the other.
                               for (UITexture* widget : {self->charaTexture.Get(), self->charaShadowTexture.Get()}) {
                                   if (!managed::IsAlive(widget)) continue;
                                   SetSized(widget, texture);
                                   widget->get_transform()->set_localScale({s, s, 1.0f});
                               }
                               // Reported outside the loop and whatever the texture was, so a null
                               // picture or a missing widget does not keep the task waiting.
                               self->Report("CharacterBgLoad");
                           }));
    // The rarity is the suffix of the three picture names that follow: rarity 4 asks for
    // "RarityBg/raritybg_4" as the background.
    const std::string r = std::to_string(ch->get_Rarity());
    GachaRaw()->Invoke(String::New("RarityBg/raritybg_" + r),
                       managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                           [self](String*, MorvaEngine::Texture2D* texture) {
                               if (!managed::IsAlive(self)) return;
                               SetSized(self->bgTexture.Get(), texture);
                               self->Report("BackGroundLoad");
                           }));
    // This picture and the lettering after it report nothing, so the task can complete before they
    // arrive and they may appear a little later.
    GachaRaw()->Invoke(String::New(ObiImageName + r), managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                                          [self](String*, MorvaEngine::Texture2D* texture) {
                                                              if (managed::IsAlive(self))
                                                                  SetSized(self->obiTexture.Get(), texture);
                                                          }));
    // Here just the texture is exchanged and the widget keeps its own size, unlike the pictures
    // above, which take the size of their texture.
    GachaLocalized()->Invoke(String::New(MojiImaneName + r),
                             managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                 [self](String*, MorvaEngine::Texture2D* texture) {
                                     if (managed::IsAlive(self) && self->mojiTexture)
                                         self->mojiTexture->set_mainTexture(texture);
                                 }));
    if (starGrid) {
        MorvaEngine::Transform* stars = starGrid->get_transform();
        const std::u16string prefix = u"chara_hoshi0";
        // Walks backwards because detaching a star moves the later children down by one index; a
        // forward walk would skip the next child.
        for (int32_t i = stars->get_childCount() - 1; i >= 0; --i) {
            GameObject* star = stars->GetChild(i)->get_gameObject();
            std::u16string name(star->get_name()->View());
            // Stars are recognised by name, with the number read after the prefix. For rarity 3,
            // "chara_hoshi03" stays while "chara_hoshi04" and "chara_hoshi05" go. Children with
            // another name, no number or any non-digit after the prefix are left alone.
            if (name.rfind(prefix, 0) != 0) continue;
            int32_t number = 0;
            bool digits = name.size() > prefix.size();
            for (size_t k = prefix.size(); k < name.size() && digits; ++k) {
                digits = name[k] >= u'0' && name[k] <= u'9';
                if (digits) number = number * 10 + (name[k] - u'0');
            }
            if (!digits || number <= ch->get_Rarity()) continue;
            // Detached before it is destroyed, so the Reposition below lays out just the remaining
            // stars even if the destruction takes effect later.
            star->get_transform()->SetParent(nullptr, false);
            MorvaEngine::Object::Destroy(star);
        }
        starGrid->Reposition();
    }
    // Marks the end of the direct work in this method. The scene still waits for the character and
    // background pictures if they have not arrived by now.
    Report("AllMethodEnded");
}

// Rebuilds the list from nothing: the old children go first, so a second call does not show draws
// twice. An item whose prefab or component cannot be found is left without data and the remaining
// draws are still listed.
void CharaGachaResultView::SetResultList() {
    if (!grid) return;
    MorvaEngine::Transform* parent = grid->get_transform();
    Vantor::Common::DestroyChildren(parent);
    for (GachaDrawInfo* info : *gachaDrawInfos.Get()) {
        GameObject* item = I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(ResultItemPrefabPath), parent);
        CharaGachaResultItemView* itemView = item != nullptr ? item->GetComponent<CharaGachaResultItemView>() : nullptr;
        if (itemView != nullptr) itemView->Initialize(info);
    }
    // The grid is laid out once, after all items are in, and the scroll position is reset
    // afterwards because it depends on the finished layout.
    grid->Reposition();
    if (scrollView) scrollView->ResetPosition();
}

// Draws again from the same gacha after three checks in a fixed order: there is a draw to repeat,
// the gold suffices, and there is room for a character. Only then does the confirmation open, and
// the purchase itself is sent from its OK button.
void CharaGachaResultView::OnClickBuy() {
    // Before the set-up has read the draw (its pictures still loading) there is nothing to draw again.
    if (gachaDrawInfos == nullptr || gachaDrawInfos->get_Count() == 0) return;
    Model::PlayerModel* player = Player();
    const int64_t gold = player != nullptr ? player->get_Gold() : 0;
    // Taken into a local so that the popup buttons capture the command and not the view, which may
    // be gone when they are pressed.
    Shop::ShopItemCommand* itemCommand = shopCommand.Get();
    using Vantor::Common::ButtonSoundType;
    using Vantor::Common::CommonPopup;
    // Gold equal to the price is enough. With 200 gold and a price of 300 the difference is -100,
    // and the popup offers to buy gold instead; with 300 it is 0 and the method goes on.
    if (gold - price < 0) {
        CommonPopup::get_Instance()->Open(
            I18n::GetMessage("ui_common_purchase_confirm_caption"), I18n::GetMessage("error_exception_not-enough-gold"),
            Button(I18n::GetMessage("ui_close"),
                   managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); }),
                   ButtonSoundType::None),
            Button(I18n::GetMessage("ui_quest_prepare_timebuff_purchase"),
                   managed::NewDelegate<System::Action>([itemCommand] {
                       CommonPopup::get_Instance()->Close();
                       if (itemCommand != nullptr) itemCommand->GoldPurchase(nullptr);
                   }),
                   ButtonSoundType::None),
            false, false);
        return;
    }
    // Full means owned has reached the limit: 150 of 150 goes to the limit popup, 149 of 150 goes
    // on. Without a player this check is skipped.
    if (player != nullptr && OwnedCharacters() >= player->get_MaxCharacter()) {
        SceneManager* scenes = SceneManager::get_Instance();
        Model::SceneParameter* parameter = scenes->GetParameter(Scenes::CharactersLimitConfirmPopup);
        scenes->StoreParameter(Scenes::CharactersLimitConfirmPopup, parameter);
        // The command is captured so that the popup's action can refresh the limit in the view
        // model, which updates the count label here through the binding.
        CharaGachaResultCommand* resultCommand = command.Get();
        scenes->NextScene(Scenes::CharactersLimitConfirmPopup, parameter,
                          managed::NewDelegate<SceneManager::ParameterAction>(
                              [resultCommand](Model::SceneParameter*) { resultCommand->UpdateMaxCharacter(); }),
                          true);
        return;
    }
    GachaDrawInfo* first = gachaDrawInfos->get_Count() > 0 ? gachaDrawInfos->get_Item(0) : nullptr;
    const int32_t gachaId = first != nullptr ? first->get_GachaId() : 0;
    using Vantor::Common::QuantityConfirmPopup;
    auto* values = managed::New<TextMap>();
    values->set_Item(MORVA_LITERAL("amount"), DecimalText(price));
    // The popup shows the gold before and after the draw: 500 gold and a price of 300 appear as
    // 500 and 200. The check above has already ruled out a negative remainder.
    QuantityConfirmPopup::get_Instance()->Open(
        I18n::GetMessage("shop_gacha_purchase_title"),
        I18n::GetMessage(MORVA_LITERAL("shop_gacha_purchase_confirm"), values), QuantityConfirmPopup::UseItemType::Gold,
        static_cast<int32_t>(gold), static_cast<int32_t>(gold - price),
        Button(I18n::GetMessage("ui_cancel"),
               managed::NewDelegate<System::Action>([] { QuantityConfirmPopup::get_Instance()->Close(); }),
               ButtonSoundType::None),
        Button(I18n::GetMessage("ui_ok"), managed::NewDelegate<System::Action>([itemCommand, gachaId] {
                   // Only the tap that finds the popup open draws: a second tap during its fade-out sends nothing.
                   if (!QuantityConfirmPopup::get_Instance()->get_IsShowPopup()) return;
                   Vantor::Common::Loading::get_Instance()->Show();
                   QuantityConfirmPopup::get_Instance()->Close();
                   if (itemCommand != nullptr) itemCommand->GachaPurchase(gachaId, MORVA_LITERAL("CharacterGacha"));
               }),
               ButtonSoundType::None),
        false);
}

void CharaGachaResultView::OnClickCharacterEdit() {
    SceneManager::get_Instance()->NextScene(Scenes::TeamEdit, nullptr, nullptr, false);
}

// Does nothing until Initialize has supplied the command. The answer comes back through the view
// model, so there is no result to handle here.
void CharaGachaResultView::OnClickExtendMaxCharacter() {
    if (command) command->RequestExtendMaxCharacter();
}

// --- scene ---

void CharaGachaResultScene::RegisteringTaskPhase() {
    // The registered task does not end when LoadTextures returns. It stays open until
    // LoadEndCallback calls CompleteTask, after the pictures have loaded and the view has made its
    // reports.
    CharaGachaResultScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->LoadTextures(); }));
}

// Ends the other sounds and brings the home music back to audible. It is excepted from the stop,
// so it is unmuted and not started anew.
void CharaGachaResultScene::PlayBGM() {
    if (Vantor::Common::SoundManager* sound = Vantor::Common::SoundManager::get_Instance()) {
        sound->StopAllExceptHomeBGM();
        sound->UnMuteHomeBGM();
    }
}

void CharaGachaResultScene::LoadTextures() {
    // Created before the first load, since each callback below stores its texture in it.
    // Initialize runs from the innermost callback, when all three textures are in place.
    viewModel = managed::New<CharaGachaResultViewModel>();
    CharaGachaResultScene* self = this;
    using Callback = Vantor::Common::RawImageLoader::Callback;
    // One after another, as the screen shows them in this order.
    GachaLocalized()->Invoke(
        MORVA_LITERAL("text_gacha_1"), managed::NewDelegate<Callback>([self](String*, MorvaEngine::Texture2D* a) {
            self->viewModel->set_ExecuteGachaTexture(a);
            GachaLocalized()->Invoke(MORVA_LITERAL("text_gacha_count"),
                                     managed::NewDelegate<Callback>([self](String*, MorvaEngine::Texture2D* b) {
                                         self->viewModel->set_GachaCountTexture(b);
                                         GachaLocalized()->Invoke(
                                             MORVA_LITERAL("text_gacha_bonus1"),
                                             managed::NewDelegate<Callback>([self](String*, MorvaEngine::Texture2D* c) {
                                                 self->viewModel->set_GachaBonusTexture(c);
                                                 self->Initialize();
                                             }));
                                     }));
        }));
}

void CharaGachaResultScene::Initialize() {
    SceneManager* scenes = SceneManager::get_Instance();
    // The draws are read from the parameters of the gacha animation scene, not from a set
    // belonging to this one.
    Model::SceneParameter* bag = scenes->GetParameter(Scenes::CharaGachaAnimation);
    auto* infos = managed::New<CharaGachaResultCommand::InfoList>();
    // Without the array the list stays empty. The view then finds no character to picture and
    // reports all names at once, so the task still completes.
    if (auto* array = bag->Get<managed::Array<GachaDrawInfo*>*>(GachaDrawInfo::DrawnGachaInfos, nullptr))
        for (int32_t i = 0; i < array->Length(); ++i) infos->Add((*array)[i]);
    // May be null when the parameters hold no such command; the view checks it before each use.
    shopCommand = bag->Get<Shop::ShopItemCommand*>("shopCommand", nullptr);
    if (auto* header = Menus::Common::MenuHeaderManager::GetController()) {
        // Replaces the header's back action, so that going back from the result leads to the shop.
        header->ActionClickBack = managed::NewDelegate<System::Action>(
            [] { SceneManager::get_Instance()->NextScene(Scenes::Shop, nullptr, nullptr, true); });
    }
    // Must be filled before the view is initialized, because the view can report during that very
    // call. A report that meets a missing or empty list is dropped, and its name would then be
    // waited for without end.
    loadingList = managed::New<StringList>();
    for (const char* name : {"CharacterBgLoad", "BackGroundLoad", "AllMethodEnded"})
        loadingList->Add(String::New(name));
    command = managed::New<CharaGachaResultCommand>(viewModel.Get());
    CharaGachaResultScene* self = this;
    if (view)
        view->Initialize(
            command.Get(), viewModel.Get(), infos, shopCommand.Get(),
            managed::NewDelegate<CharaGachaResultView::LoadEnd>([self](String* name) { self->LoadEndCallback(name); }));
    command->SetValue(infos);
}

// Each expected name counts once; an unknown or repeated name is not found by Remove and changes
// nothing. With "AllMethodEnded" in first, two names remain, and the second picture to arrive
// empties the list and completes the task. Later reports stop at the empty list, so CompleteTask
// is called once per filling. Names are matched by content, since each report creates a new
// string.
void CharaGachaResultScene::LoadEndCallback(String* name) {
    if (!loadingList || loadingList->get_Count() == 0) return;
    if (!loadingList->Remove(name)) return;
    if (loadingList->get_Count() == 0) CompleteTask();
}

}  // namespace Vantor::Menus::CharaGachaResult

// The first three values have getters only: their objects stay the same and changes happen inside
// them, which keeps bindings valid. The textures are plain values that the scene sets, so they are
// full properties.
MORVA_BIND(Vantor::Menus::CharaGachaResult::CharaGachaResultViewModel) {
    MORVA_FIELD(drawGachaInfoList, managed::FieldAttr::Private);
    MORVA_FIELD(maxCharacter, managed::FieldAttr::Private);
    MORVA_FIELD(errorString, managed::FieldAttr::Private);
    MORVA_FIELD(executeGachaTexture, managed::FieldAttr::Private);
    MORVA_FIELD(gachaCountTexture, managed::FieldAttr::Private);
    MORVA_FIELD(gachaBonusTexture, managed::FieldAttr::Private);
    MORVA_GETTER(DrawGachaInfoList);
    MORVA_GETTER(MaxCharacter);
    MORVA_GETTER(ErrorString);
    MORVA_PROPERTY(ExecuteGachaTexture);
    MORVA_PROPERTY(GachaCountTexture);
    MORVA_PROPERTY(GachaBonusTexture);
}

MORVA_BIND(Vantor::Menus::CharaGachaResult::CharaGachaResultCommand) {
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_METHOD(SetValue).Params("list");
    MORVA_METHOD(RequestExtendMaxCharacter);
    MORVA_METHOD(UpdateMaxCharacter);
    MORVA_METHOD(GetViewModel);
}

// The fields without the private mark are widgets that the code above reads but does not assign.
// The two private ones are filled by Initialize.
MORVA_BIND(Vantor::Menus::CharaGachaResult::CharaGachaResultItemView) {
    MORVA_FIELD(characterName);
    MORVA_FIELD(specialAttackName);
    MORVA_FIELD(charaMaxLevel);
    MORVA_FIELD(soulAbilityName);
    MORVA_FIELD(soulAbilityDescLabel);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(newBadge);
    MORVA_FIELD(result, managed::FieldAttr::Private);
    MORVA_FIELD(character, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("info");
    MORVA_METHOD(OnClickDetailButton);
}

// Again the unmarked fields are widgets from outside, and the private ones are state set in
// Initialize. Each name must match the member as spelled in the class, so a renamed member has to
// be changed here too.
MORVA_BIND(Vantor::Menus::CharaGachaResult::CharaGachaResultView) {
    MORVA_FIELD(grid);
    MORVA_FIELD(scrollView);
    MORVA_FIELD(charaTexture);
    MORVA_FIELD(charaShadowTexture);
    MORVA_FIELD(bgTexture);
    MORVA_FIELD(obiTexture);
    MORVA_FIELD(mojiTexture);
    MORVA_FIELD(exceuteGachaTexture);
    MORVA_FIELD(gachaCountTexture);
    MORVA_FIELD(gachaBonusTexture);
    MORVA_FIELD(starGrid);
    MORVA_FIELD(priceLabel);
    MORVA_FIELD(haveCharacterLabel);
    MORVA_FIELD(extendCharacterButtonSprite);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(gachaDrawInfos, managed::FieldAttr::Private);
    MORVA_FIELD(shopCommand, managed::FieldAttr::Private);
    MORVA_FIELD(price, managed::FieldAttr::Private);
    MORVA_FIELD(callBack, managed::FieldAttr::Private);
    MORVA_FIELD(maxCharacterStorageSize, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("command, viewModel, drawnGachaInfos, shopCommand, loadEndCallback");
    MORVA_METHOD(OnClickBuy);
    MORVA_METHOD(OnClickCharacterEdit);
    MORVA_METHOD(OnClickExtendMaxCharacter);
}

MORVA_BIND(Vantor::Menus::CharaGachaResult::CharaGachaResultScene) {
    // Shared by the two phase methods, which are registered as virtual and not public.
    // LoadTextures and Initialize are not registered, as they are reached through the callbacks
    // above.
    constexpr uint32_t kProtectedVirtual = managed::MethodAttr::Private | managed::MethodAttr::Virtual;
    MORVA_FIELD(view);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(command, managed::FieldAttr::Private);
    MORVA_FIELD(shopCommand, managed::FieldAttr::Private);
    MORVA_FIELD(loadingList, managed::FieldAttr::Private);
    MORVA_METHOD(RegisteringTaskPhase, kProtectedVirtual);
    MORVA_METHOD(PlayBGM, kProtectedVirtual);
    MORVA_METHOD(LoadEndCallback).Params("name");
}
