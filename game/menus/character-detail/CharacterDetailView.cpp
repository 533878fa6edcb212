/*
 * Drives the full character detail screen, which also serves as the book entry and as the result
 * of a gacha draw. Initialize stores the model and callback, lets CalledSceneCheck choose the mode
 * from the previous scene, and then binds the change handlers, whose drawing depends on that mode.
 * A character change runs model, statuses, doors and sell button in turn through nested callbacks,
 * while pictures load asynchronously; finished stages are reported by name through
 * BindEndCallback. The link balloon and the pulsing door background are separate small components
 * that this view fills or starts.
 */
#include "game/menus/character-detail/CharacterDetailView.h"

#include <string>

#include "framework/bindings/BindableObject.h"
#include "game/battle/common/MotionSetting.h"
#include "game/common/ButtonController.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/ConstantValues.h"
#include "game/common/GameConstant.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/Loading.h"
#include "game/common/MissionManager.h"
#include "game/common/PopupButton.h"
#include "game/common/QuantityConfirmPopup.h"
#include "game/common/RawImageLoader.h"
#include "game/common/SceneGraphUtils.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/SoundManager.h"
#include "game/common/StringUtils.h"
#include "game/common/TransitionUtils.h"
#include "game/common/TutorialManager.h"
#include "game/common/UI/Gauge.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/common/menus/MenuHeaderController.h"
#include "game/common/menus/MenuHeaderManager.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MCharacterLevelTable.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/records/MCharacterMaxLevel.h"
#include "game/masterdata/records/MGacha.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/character-detail/CharacterDetailScene.h"
#include "game/menus/character-powerup/EquipmentSlotDescriptionHover.h"
#include "game/menus/shop/ShopCommand.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/GachaModels.h"
#include "game/model/ItemModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Enumerator.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/StringOps.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Camera.h"
#include "scripting-api/rendering/Material.h"
#include "scripting-api/rendering/SkinnedMeshRenderer.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::CharacterDetail {
namespace {
using Model::CharacterModel;
using Model::Orvels::MasterRecordSequence;
using MorvaEngine::GameObject;
using System::String;
using Vantor::Common::SceneManager;
using Vantor::Common::Scenes;
namespace Orvels = Model::Orvels;

String* S(const char* text) { return String::New(text); }
String* S(const std::string& text) { return String::New(text); }
namespace Widgets = ::Vantor::Common::Widgets;

// Labels that are not alive are skipped, so the callers below can set text without testing each
// label first.
void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}

template <class T>
T* First(MasterRecordSequence* rows) {
    // Stays null when the sequence is empty, so callers must test the result or supply a fallback.
    // The sequence itself must not be null, as its enumerator is taken without a check.
    T* first = nullptr;
    managed::ForEach<T*>(rows->GetEnumerator(), [&first](T* row) {
        first = row;
        // Returning false ends the walk, so no row after the first is visited.
        return false;
    });
    return first;
}
template <class T>
T* First(const std::string& condition) {
    // The condition is filter text for the record type's own loader, such as "rarity = 4 and
    // limit_break_level = 0". No order is asked for, so it should match a single row wherever the
    // choice of row matters.
    return First<T>(T::LoadAll(S(condition)));
}

// The pieces of a sequence, in its order.
CharacterDetailView::PieceArray* Pieces(MasterRecordSequence* rows) {
    // A null sequence gives an empty array instead of null, so callers can loop up to Length()
    // without a check. The copy also allows access by index and more than one pass.
    auto* list = managed::New<managed::List<Orvels::MSoulPiece*>>();
    if (rows != nullptr)
        managed::ForEach<Orvels::MSoulPiece*>(rows->GetEnumerator(), [list](Orvels::MSoulPiece* p) { list->Add(p); });
    return list->ToArray();
}

// Takes the entry at index 0 of the unlocked skills. The result is null when the list is missing
// or empty, and the callers use that to tell a character with a link skill of its own from one
// that needs the general text.
Model::CharacterSkillModel* FirstUnlockedSkill(CharacterModel* character) {
    auto* skills = character->get_UnlockedSkills();
    return skills != nullptr && skills->Length() > 0 ? (*skills)[0] : nullptr;
}

void DestroyChildren(MorvaEngine::Component* holder) { Vantor::Common::DestroyChildren(holder); }

GameObject* Spawn(GameObject* prefab) {
    if (!managed::IsAlive(prefab)) return nullptr;
    return managed::As<GameObject*>(MorvaEngine::Object::Instantiate(prefab));
}

void PlaceUnder(GameObject* item, MorvaEngine::Transform* parent) {
    MorvaEngine::Transform* t = item->get_transform();
    t->set_parent(parent);
    // Local scale is relative to the parent, so it is set after the parent. In the other order the
    // change of parent could leave the item with a scale other than 1 inside the grid.
    t->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
}

// GetSoulMaxParam compares these words with the type text of the soul pieces, so they must keep
// the spelling of the master data. A value outside the enum gives an empty word.
const char* ParamName(ParamType type) {
    switch (type) {
        case ParamType::HP:
            return "hp";
        case ParamType::ATK:
            return "atk";
        case ParamType::DEF:
            return "def";
        case ParamType::SP:
            return "sp";
        case ParamType::CRT:
            return "crt";
    }
    return "";
}

// Counts zero while there is no character list, which BoxHasRoom then reads as an empty box.
int32_t CharacterCount() {
    auto* characters = Vantor::Common::User::get_Characters();
    return characters != nullptr ? characters->get_Count() : 0;
}

Menus::Common::MenuHeaderController* Header() { return Menus::Common::MenuHeaderManager::GetController(); }
}  // namespace

// --- CharacterLinkBalloonView ---

void CharacterLinkBalloonView::Awake() { Utils::TransitionUtils::AlphaTo(get_gameObject(), hideValue, 0.0f, nullptr); }

// Fills the balloon for the tapped character and should run before Show. arrowX is a world
// coordinate: the caller takes it from a thumbnail's get_position, and it is written back below
// through set_position, not through the local position.
void CharacterLinkBalloonView::Initialize(CharacterModel* shown, float arrowX) {
    if (shown == nullptr) return;
    Orvels::MCharacter* master = shown->get_Master();
    if (master != nullptr) SetText(characterNameLabel.Get(), I18n::GetMessage(master->get_Name()));
    Model::CharacterSkillModel* skill = FirstUnlockedSkill(shown);
    if (skill == nullptr) return;
    SetText(detailLabel.Get(), skill->get_LinkSkillDescription());
    if (balloonArrowSprite) {
        MorvaEngine::Transform* arrow = balloonArrowSprite->get_transform();
        // The whole position is read first and only x is replaced, so the arrow moves sideways
        // under the thumbnail and keeps its height and depth.
        MorvaEngine::Vector3 position = arrow->get_position();
        position.x = arrowX;
        arrow->set_position(position);
    }
}

void CharacterLinkBalloonView::Show(float seconds) {
    // A Close still pending from an earlier Show has to go first. With Show(3) at second 0 and
    // again at second 2, the old timer would close the balloon at second 3; cancelled, it stays
    // until second 5.
    CancelInvoke(MORVA_LITERAL("Close"));
    Invoke(MORVA_LITERAL("Close"), seconds);
    isShowing = true;
    Utils::TransitionUtils::AlphaTo(get_gameObject(), visibleValue, transitionTime, nullptr);
}

// Show schedules this method by name, so the name must stay equal to the text passed to Invoke and
// CancelInvoke. isShowing drops as the fade begins, not when it has ended.
void CharacterLinkBalloonView::Close() {
    isShowing = false;
    Utils::TransitionUtils::AlphaTo(get_gameObject(), hideValue, transitionTime, nullptr);
}

// --- CharacterDetailBgAnimation ---

void CharacterDetailBgAnimation::Awake() {
    // Remembers the alpha the texture was set up with. Step overwrites the alpha as it plays, and
    // Reset needs the first value to restore it.
    if (bgTexture) textureBaseAlpha = bgTexture->get_alpha();
}

// Clears the timers and restores the alpha, but leaves isPlay and mStarted alone; both callers set
// those two themselves straight afterwards.
void CharacterDetailBgAnimation::Reset() {
    mStartTime = mChangeTime = mDuration = 0.0f;
    if (bgTexture) bgTexture->set_alpha(textureBaseAlpha);
}

void CharacterDetailBgAnimation::PlayingNow() {
    Reset();
    isPlay = true;
    // With mStarted false, the next Step works out its schedule again from delayTime, so a
    // restarted pulse waits through the delay once more.
    mStarted = false;
}

// Disabling the object stops the pulse for good: after it is enabled again, Update does nothing
// until PlayingNow is called.
void CharacterDetailBgAnimation::OnDisable() {
    Reset();
    isPlay = false;
    mStarted = false;
}

void CharacterDetailBgAnimation::Update() {
    if (!isPlay) return;
    // The unscaled delta keeps the pulse running while the game's time scale is zero, for instance
    // during a pause.
    Step(ignoreTimeScale ? MorvaEngine::Time::get_unscaledDeltaTime() : MorvaEngine::Time::get_deltaTime());
}

void CharacterDetailBgAnimation::Step(float dt) {
    if (!isPlay) return;
    if (!mStarted) {
        mStarted = true;
        mStartTime = delayTime;
        mChangeTime = delayTime + bgVectorChangeTime;
        mDuration = 0.0f;
    }
    mDuration += dt;
    // Holds the alpha unchanged during the delay. The wait happens once per start: a turn needs at
    // least delayTime + bgVectorChangeTime and takes off only bgVectorChangeTime, so mDuration
    // never falls back below delayTime.
    if (mDuration < mStartTime) return;
    float t = mDuration / bgVectorChangeTime;
    if (spriteVector == SpriteVector::Minus) t = 1.0f - t;
    // A long frame can carry mDuration past the end of a leg, which would put t above 1, or below
    // 0 when falling.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    if (bgTexture) bgTexture->set_alpha(t);
    if (mDuration >= mChangeTime) {
        spriteVector = spriteVector == SpriteVector::Plus ? SpriteVector::Minus : SpriteVector::Plus;
        // Subtracts the length of a leg instead of setting zero, so the overrun carries on into
        // the next one. With a leg of 2 seconds, a step that ends at 2.1 leaves 0.1 and the pulse
        // keeps its rhythm.
        mDuration -= bgVectorChangeTime;
    }
}

// --- CharacterDetailView: mode and set-up ---

void CharacterDetailView::Start() {
    if (expGauge) expGauge->SetValue(0.0f);
}

// The names passed here are an agreement with whoever supplied the callback, who can tell the
// stages apart only by this text. A renamed or dropped report goes unnoticed here. Without a
// callback the report does nothing.
void CharacterDetailView::Report(const char* name) {
    if (BindEndCallback) BindEndCallback->Invoke(S(name));
}

void CharacterDetailView::Initialize(CharacterDetailViewModel* model, CharacterDetailCommand* detailCommand,
                                     EndCallback* endCallback) {
    viewModel = model;
    command = detailCommand;
    // Has to be stored before CalledSceneCheck, because the book and gacha modes report
    // "LocalizeTextureLoad" from inside that call.
    BindEndCallback = endCallback;
    // Runs before the two Bind calls, since the character handler reads scene and isBookItem to
    // decide which numbers to show and which slots can be tapped.
    CalledSceneCheck();
    CharacterDetailView* self = this;
    model->get_Character()->Bind(managed::NewDelegate<CharacterDetailViewModel::CharacterValue::Handler>(
        [self](System::Object* sender, CharacterDetailViewModel::CharacterValue::Args* e) {
            self->OnChangeCharacter(sender, e);
        }));
    model->get_Team()->Bind(managed::NewDelegate<CharacterDetailViewModel::TeamValue::Handler>(
        [self](System::Object* sender, CharacterDetailViewModel::TeamValue::Args* e) {
            self->OnChangeTeam(sender, e);
        }));
    Report("CharacterDetailViewInitialize");
    Vantor::Managers::TutorialManager* tutorial = Vantor::Managers::TutorialManager::get_Instance();
    // Outside the tutorial the set-up ends here. The rest narrows the screen down so that the home
    // icon is the way forward.
    if (tutorial == nullptr || !tutorial->get_IsTutorial()) return;
    Widgets::Show(characterGetObj.Get(), true);
    Widgets::Show(retryButton.Get(), false);
    Widgets::Show(backButton.Get(), false);
    if (characterThumbnailView) {
        // Without its collider the thumbnail takes no tap, so the player cannot wander off into
        // the introduction scene during the tutorial.
        if (auto* box = characterThumbnailView->get_gameObject()->GetComponentInChildren<MorvaEngine::BoxCollider>())
            box->set_enabled(false);
    }
    tutorial->DisableAllButton();
    if (homeIcon) {
        // Must follow DisableAllButton, which would otherwise switch the home button off again and
        // leave the player without a way on.
        if (auto* button = homeIcon->GetComponent<Vantor::Common::ButtonController>()) button->set_Enable(true);
    }
}

// Picks the mode the rest of the view follows through scene, isBookItem and the gacha members.
// Each case leads to one "LocalizeTextureLoad" report, whether or not it loads those pictures, so
// the receiver gets the same name in every mode.
void CharacterDetailView::CalledSceneCheck() {
    SceneManager* manager = SceneManager::get_Instance();
    scene = manager->get_PreviousScene();
    Model::SceneParameter* detail = manager->GetParameter(Scenes::CharacterDetail);
    // On the way back from the introduction scene, the previous scene is the introduction itself,
    // which says nothing about the mode. The scene that first led here is read from the bag
    // instead; when it is absent, None falls through to the normal mode.
    if (scene == Scenes::CharacterDetailIntroduction) scene = detail->Get<Scenes>("parentScene", Scenes::None);
    // Takes the first entry of the drawn list, the shop command for a repeat draw and the gacha
    // record of that draw. An absent or empty list leaves both gachaDrawInfo and mGacha null,
    // which is why the two cases below test them before GachaResultInit.
    auto takeDraw = [this](Model::SceneParameter* bag) {
        auto* infos = bag->Get<managed::Array<Model::GachaDrawInfo*>*>(Model::GachaDrawInfo::DrawnGachaInfos, nullptr);
        gachaDrawInfo = infos != nullptr && infos->Length() > 0 ? (*infos)[0] : nullptr;
        shopCommand = bag->Get<Shop::ShopItemCommand*>("shopCommand", nullptr);
        mGacha = gachaDrawInfo ? Orvels::MGacha::LoadFromPK(gachaDrawInfo->get_GachaId()) : nullptr;
    };
    switch (scene) {
        case Scenes::OtherMenuBook:
            // Stands beside scene as a second sign of the book; UpdateLinksGrid accepts either
            // one.
            isBookItem = true;
            Report("LocalizeTextureLoad");
            break;
        case Scenes::CharaGachaResult:
            if (auto* header = Header()) header->SetTitle(I18n::GetMessage("common_gacha_result"));
            // Here the draw lies in the bag of the detail scene. The animation case below reads
            // the bag of the animation scene, which is where BuySucceed puts the result of a
            // repeat draw.
            takeDraw(detail);
            // Without a draw or its gacha the scene's own check fails the set-up.
            if (gachaDrawInfo && mGacha) GachaResultInit();
            Report("LocalizeTextureLoad");
            break;
        case Scenes::CharaGachaAnimation:
            Widgets::Show(characterGetObj.Get(), true);
            if (auto* header = Header()) header->SetTitle(I18n::GetMessage("common_gacha_result"));
            takeDraw(manager->GetParameter(Scenes::CharaGachaAnimation));
            Report("LocalizeTextureLoad");
            if (gachaDrawInfo && mGacha) GachaResultInit();
            break;
        default:
            Widgets::Show(datailObj.Get(), true);
            Widgets::Show(sellButton.Get(), true);
            Widgets::Show(homeIcon.Get(), false);
            // Loads the three button pictures and sends the report itself after the last one, so
            // none is sent here.
            SetLocalizeLoad();
            break;
    }
}

// Loads the three pictures one after another, each request being made in the callback of the one
// before. This gives a single point at which all of them have arrived, so one report is enough and
// no counter is needed.
void CharacterDetailView::SetLocalizeLoad() {
    CharacterDetailView* self = this;
    using Callback = Vantor::Common::RawImageLoader::Callback;
    auto put = [](UITexture* texture, MorvaEngine::Texture2D* picture) {
        if (managed::IsAlive(texture)) texture->set_mainTexture(picture);
    };
    Vantor::Common::LocalizeImageLoader::LoadAsync(
        S("text_soulup"), managed::NewDelegate<Callback>([self, put](String*, MorvaEngine::Texture2D* soulup) {
            // The screen can be closed while a picture is loading, so each callback first checks
            // that the view still lives. If it does not, the chain ends here without further loads
            // and without the report.
            if (!managed::IsAlive(self)) return;
            put(self->soulupTexture.Get(), soulup);
            Vantor::Common::LocalizeImageLoader::LoadAsync(
                S("text_charaup"),
                managed::NewDelegate<Callback>([self, put](String*, MorvaEngine::Texture2D* charaup) {
                    if (!managed::IsAlive(self)) return;
                    put(self->powerupTexture.Get(), charaup);
                    Vantor::Common::LocalizeImageLoader::LoadAsync(
                        S("text_charalink"),
                        managed::NewDelegate<Callback>([self, put](String*, MorvaEngine::Texture2D* charalink) {
                            if (!managed::IsAlive(self)) return;
                            put(self->charalinkTexture.Get(), charalink);
                            self->Report("LocalizeTextureLoad");
                        }));
                }));
        }));
}

// Switches taps on the 3D model, which would start an attack motion. The sell dialogs turn them
// off while they are open. Without a model there is no collider and the call does nothing.
void CharacterDetailView::EnableCharacterTap(bool enable) {
    if (characterCollider) characterCollider->set_enabled(enable);
}

// Tests for the manager and the icon but not for a running tutorial, so the caller has to choose
// the right moment.
void CharacterDetailView::ShowTutorialNav() {
    if (Vantor::Managers::TutorialManager* tutorial = Vantor::Managers::TutorialManager::get_Instance();
        tutorial && homeIcon)
        tutorial->CreateUpRightArrow(homeIcon->get_transform());
}

// --- status display ---

void CharacterDetailView::OnChangeTeam(System::Object*, System::Object* change) {
    // The team is only kept here, to be handed on by OnClickPowerup; nothing on the screen is
    // redrawn for it.
    team = static_cast<CharacterDetailViewModel::TeamValue::Args*>(change)->get_NewValue();
    Report("OnChangeTeam");
}

void CharacterDetailView::OnChangeCharacter(System::Object*, System::Object* change) {
    characterModel = static_cast<CharacterDetailViewModel::CharacterValue::Args*>(change)->get_NewValue();
    CharacterDetailView* self = this;
    // Each stage receives the next one as its callback, so the order is model, statuses, doors,
    // sell button, report. UpdateCharacterStatuses returns without its callback when the character
    // or its master record is missing, and the later stages then do not run. UpdateSlidingDoors
    // does not wait for its pictures, so "OnChangeCharacter" may be reported before
    // "SlidingDoorsLoad".
    CreateCharacterView(managed::NewDelegate<System::Action>([self] {
        self->UpdateCharacterStatuses(
            self->characterModel.Get(), managed::NewDelegate<System::Action>([self] {
                self->UpdateSlidingDoors(self->characterModel.Get(), managed::NewDelegate<System::Action>([self] {
                                             self->UpdateSellButton(self->characterModel.Get(),
                                                                    managed::NewDelegate<System::Action>(
                                                                        [self] { self->Report("OnChangeCharacter"); }));
                                         }));
            }));
    }));
}

void CharacterDetailView::SetCharacterName(String* nameKey) {
    if (!characterName) return;
    String* text = I18n::GetMessage(nameKey);
    characterName->set_text(text);
    const int32_t length = text != nullptr ? text->Length() : 0;
    // Names of up to five characters keep the width the background was laid out with. A longer one
    // gets font size times length plus 100: at font size 30, eight characters give 30 * 8 + 100 =
    // 340.
    if (length <= 5 || !characterNameBg) return;
    MorvaEngine::Transform* bg = characterNameBg->get_transform();
    // SetRect places the widget as well as sizing it, so the local position is saved before and
    // put back after.
    const MorvaEngine::Vector3 kept = bg->get_localPosition();
    characterNameBg->SetRect(0.0f, 0.0f, float(characterName->get_fontSize() * length + 100),
                             float(characterNameBg->get_height()));
    bg->set_localPosition(kept);
}

// Fills the text and gauges in one of three ways: the book shows the highest values the character
// can reach, a gacha draw shows a new character with no corrections, and the normal mode shows the
// present values with their deltas. Name, thumbnail, special attack and link slots are common to
// all three. With no character or no master record it returns before the callback is invoked.
void CharacterDetailView::UpdateCharacterStatuses(CharacterModel* shown, System::Action* callback) {
    if (shown == nullptr) return;
    Orvels::MCharacter* master = shown->get_Master();
    if (master == nullptr) return;
    SetCharacterName(master->get_Name());
    if (characterThumbnailView) {
        auto* open =
            managed::NewDelegate<Vantor::Common::CharacterThumbnailView::ClickCallback>([](CharacterModel* tapped) {
                SceneManager* manager = SceneManager::get_Instance();
                Model::SceneParameter* bag = manager->GetParameter(Scenes::CharacterDetailIntroduction);
                // The tapped character travels in the introduction scene's bag, which is stored
                // before the scene change so that the bag can also be fetched again by scene.
                bag->Set("character", tapped);
                manager->StoreParameter(Scenes::CharacterDetailIntroduction, bag);
                manager->NextScene(Scenes::CharacterDetailIntroduction, bag, nullptr, true);
            });
        characterThumbnailView->Initialize(shown, open);
        // Fetched after Initialize, which is given the character to show. The null test covers a
        // thumbnail that is not there.
        if (Vantor::Common::CharacterThumbnailView* thumb = characterThumbnailView->get_Thumbnail()) {
            thumb->CorrectDepth(15);
            thumb->VisibleLoupe(true);
            thumb->VisibleLevel(false);
            thumb->SetInTeamIcon(shown->get_IsInTeam(), true);
        }
    }
    // The pieces of this pattern are loaded once and serve whichever mode runs below, each with
    // its own way of choosing the link piece.
    const int32_t patternId = master->get_MSoulPiecePatternId();
    PieceArray* pieces = Pieces(Orvels::MSoulPiece::GetAllPieces(patternId));
    // The marks are children named Mark_0, Mark_1 and so on. A count of 3 lights Mark_0 to Mark_2.
    // The first name not found ends the loop, so a count above the number of marks does no harm,
    // but the names must run without a gap.
    auto lightMarks = [this](int32_t count) {
        if (!limitBreakLevelContainer) return;
        for (int32_t i = 0; i < count; ++i) {
            MorvaEngine::Transform* mark =
                limitBreakLevelContainer->get_transform()->Find(S("Mark_" + std::to_string(i)));
            if (mark == nullptr) break;
            if (auto* sprite = mark->get_gameObject()->GetComponent<UISprite>())
                sprite->set_spriteName(S("limitbreak_on"));
        }
    };
    // Stands for "no further level". The 100 is just a scale of its own with the bar at its end,
    // unrelated to experience points, which is why the label says MAX instead of a fraction.
    auto fullGauge = [this] {
        if (expGauge) {
            expGauge->SetMaxValue(100.0f);
            expGauge->SetValue(100.0f);
        }
        SetText(expLabel.Get(), S("MAX"));
    };
    // Sets the link's name and returns its message key, because linkDescription builds its own key
    // by adding a suffix to it: a piece type "x" gives "soullink_x" and then "soullink_x_locked".
    auto linkName = [this](Orvels::MSoulPiece* link) {
        String* key = S("soullink_" + managed::ToUTF8(link->get_Type()));
        SetText(linkSkillNameLabel.Get(), I18n::GetMessage(key));
        return key;
    };
    // An unlocked skill brings its own description, and suffix and value are then not used. They
    // matter only for a character without one, where the text comes from the message table with
    // value put in for its placeholder.
    auto linkDescription = [this, shown](String* key, const char* suffix, int32_t value) {
        if (Model::CharacterSkillModel* skill = FirstUnlockedSkill(shown)) {
            SetText(linkSkillDescLabel.Get(), skill->get_LinkSkillDescription());
            return;
        }
        String* full = S(managed::ToUTF8(key) + suffix);
        auto* args = managed::New<managed::Dictionary<String*, String*>>();
        args->set_Item(MORVA_LITERAL("value"), Widgets::Decimal(value));
        SetText(linkSkillDescLabel.Get(), I18n::GetMessage(full, args));
    };
    auto noLink = [this] {
        SetText(linkSkillNameLabel.Get(), String::Empty());
        SetText(linkSkillDescLabel.Get(), String::Empty());
    };
    // Used by the book and gacha modes, which show no corrections; writing "(0)" also replaces a
    // delta left from a character shown before.
    auto deltasZero = [this] {
        for (UILabel* label :
             {hpDeltaLabel.Get(), atkDeltaLabel.Get(), defDeltaLabel.Get(), crtDeltaLabel.Get(), spDeltaLabel.Get()})
            SetText(label, GetInitDelta());
    };
    const bool gacha = scene == Scenes::CharaGachaAnimation || scene == Scenes::CharaGachaResult;
    if (scene == Scenes::OtherMenuBook) {
        lightMarks(Vantor::Common::MenuConstant::LimitBreakMaxLevelOrNone());
        fullGauge();
        SetText(characterName.Get(), I18n::GetMessage(shown->get_Name()));
        // The book shows values that are worked out, not the ones on the model: the master's
        // second maximum plus the matching soul pieces.
        SetText(hpValueLabel.Get(), Widgets::Decimal(GetMaxParameter(shown, ParamType::HP)));
        SetText(atkValueLabel.Get(), Widgets::Decimal(GetMaxParameter(shown, ParamType::ATK)));
        SetText(defValueLabel.Get(), Widgets::Decimal(GetMaxParameter(shown, ParamType::DEF)));
        SetText(spValueLabel.Get(), Widgets::Decimal(GetMaxParameter(shown, ParamType::SP)));
        SetText(crtValueLabel.Get(), Widgets::Decimal(GetMaxParameter(shown, ParamType::CRT)));
        // The same number stands on both sides, with the colour code between: for 90 the text is
        // "90/", the code, then "90". The code therefore applies to the right-hand number.
        const std::string full = std::to_string(GetCharacterFullMaxLevel(shown));
        SetText(levelLabel.Get(), S(full + "/" + RedColorCode + full));
        if (maxLevelSprite) maxLevelSprite->set_enabled(shown->get_IsLevelMaxInSpec());
        deltasZero();
        Orvels::MSoulPiece* link = nullptr;
        // The sum covers the parameters of every link piece, while the piece that gives the name
        // must also be of level 1. Link pieces of 5, 3 and 2 give a value of 10 for the
        // description.
        int32_t sum = 0;
        for (int32_t i = 0; i < pieces->Length(); ++i) {
            Orvels::MSoulPiece* piece = (*pieces)[i];
            if (piece->get_IsLinkSkill() != 1) continue;
            sum += piece->get_Parameter();
            if (link == nullptr && piece->get_Level() == 1) link = piece;
        }
        if (link == nullptr) {
            noLink();
        } else {
            linkDescription(linkName(link), "_locked", sum);
        }
    } else if (gacha) {
        // The retry picture is loaded for the animation path only. One picture serves both retry
        // buttons, since GachaResultInit leaves visible the one that fits the gacha's payment
        // method.
        if (scene != Scenes::CharaGachaResult) {
            CharacterDetailView* self = this;
            Vantor::Common::LocalizeImageLoader::LoadAsync(
                S("text_gacha_2"), managed::NewDelegate<Vantor::Common::RawImageLoader::Callback>(
                                       [self](String*, MorvaEngine::Texture2D* picture) {
                                           if (!managed::IsAlive(self)) return;
                                           if (self->retryGoldTexture) self->retryGoldTexture->set_mainTexture(picture);
                                           if (self->retryTicketTexture)
                                               self->retryTicketTexture->set_mainTexture(picture);
                                       }));
        }
        // Writes to the model itself, not to a copy for display, so later readers of this
        // character see level 1 too. The search below then looks for the row of level 2.
        if (shown->get_Level() == 0) shown->set_Level(1);
        Orvels::MCharacterLevelTable* next = nullptr;
        managed::ForEach<Orvels::MCharacterLevelTable*>(
            Orvels::MCharacterLevelTable::LoadAll(String::Empty())->GetEnumerator(),
            [&next, shown](Orvels::MCharacterLevelTable* row) {
                // Returning true goes on to the next row. The walk ends at the row one level above
                // the character; if there is none, next stays null and the label shows 0 as the
                // goal.
                if (row->get_Level() != shown->get_Level() + 1) return true;
                next = row;
                return false;
            });
        // Shows the total experience against the total needed for the next level. The normal mode
        // differs: it takes off what the present level already used up.
        SetText(expLabel.Get(), S(std::to_string(shown->get_Exp()) + "/" +
                                  (next != nullptr ? std::to_string(next->get_TotalExp()) : std::string("0"))));
        Widgets::Show(expGaugeValue.Get(), false);
        SetText(getCharacterName.Get(), I18n::GetMessage(shown->get_Name()));
        SetText(hpValueLabel.Get(), Widgets::Decimal(shown->get_Hp()));
        SetText(atkValueLabel.Get(), Widgets::Decimal(shown->get_Atk()));
        SetText(defValueLabel.Get(), Widgets::Decimal(shown->get_Def()));
        SetText(crtValueLabel.Get(), Widgets::Decimal(shown->get_Crt()));
        SetText(spValueLabel.Get(), Widgets::Decimal(shown->get_Sp()));
        deltasZero();
        // The limit break level is fixed at 0 here, so the maximum shown is that of the rarity
        // before any limit break. Without a row it shows 0.
        auto* maxRow = First<Orvels::MCharacterMaxLevel>("rarity = " + std::to_string(shown->get_Rarity()) +
                                                         " and limit_break_level = 0");
        SetText(levelLabel.Get(), S(std::to_string(shown->get_Level()) + "/" +
                                    std::to_string(maxRow != nullptr ? maxRow->get_MaxLevel() : 0)));
        if (maxLevelSprite) maxLevelSprite->set_enabled(shown->get_IsLevelMaxInSpec());
        Orvels::MSoulPiece* link = nullptr;
        // Takes the first link piece whatever its level and shows that piece's own parameter, not
        // the sum the other two modes use.
        for (int32_t i = 0; i < pieces->Length() && link == nullptr; ++i)
            if ((*pieces)[i]->get_IsLinkSkill() == 1) link = (*pieces)[i];
        if (link == nullptr) {
            noLink();
        } else {
            linkDescription(linkName(link), "_unlocked_detail", link->get_Parameter());
        }
        if (rarityGrid) {
            // Stars from an earlier update are removed first; otherwise a second update would add
            // its stars to the old ones.
            DestroyChildren(rarityGrid.Get());
            for (int32_t i = 0; i < shown->get_Rarity(); ++i) {
                auto* star = I18n::ResourcesLoad<GameObject>(S(RarityStarPrefabPath));
                if (star == nullptr) continue;
                PlaceUnder(star, rarityGrid->get_transform());
            }
            // Comes after the loop, once the new stars are children of the grid, so that they are
            // laid out together.
            rarityGrid->Reposition();
        }
    } else {
        lightMarks(shown->get_LimitBreakLevel());
        // Experience is stored as a running total, so the bar takes off the total of the present
        // level. With level totals of 1000 and 1500 and 1200 points gained, the label reads
        // "200/500" and the bar stands at 200 of 500. At the maximum level there is no next step,
        // and the full bar is shown instead.
        if (shown->get_Level() < shown->get_MaxLevel()) {
            auto* next = First<Orvels::MCharacterLevelTable>("Level = " + std::to_string(shown->get_Level() + 1));
            auto* cur = First<Orvels::MCharacterLevelTable>("Level = " + std::to_string(shown->get_Level()));
            const int32_t nextTotal = next != nullptr ? next->get_TotalExp() : 0;
            const int32_t curTotal = cur != nullptr ? cur->get_TotalExp() : 0;
            SetText(expLabel.Get(),
                    S(std::to_string(shown->get_Exp() - curTotal) + "/" + std::to_string(nextTotal - curTotal)));
            if (expGauge) {
                expGauge->SetMaxValue(float(nextTotal - curTotal));
                expGauge->SetValue(float(shown->get_Exp() - curTotal));
                // At exactly zero the fill object is hidden, so an empty bar shows no fill.
                if (expGauge->GetValue() == 0.0f) Widgets::Show(expGaugeValue.Get(), false);
            }
        } else {
            fullGauge();
        }
        SetText(levelLabel.Get(), S(std::to_string(shown->get_Level()) + "/" + std::to_string(shown->get_MaxLevel())));
        if (maxLevelSprite) maxLevelSprite->set_enabled(shown->get_IsLevelMaxInSpec());
        SetText(hpValueLabel.Get(), Widgets::Decimal(shown->get_Hp()));
        // The value and its correction both go in, as the shared helper formats the delta text
        // from the two.
        SetParamDelta(hpDeltaLabel.Get(), shown->get_Hp(), shown->get_CorrectionHp());
        SetText(atkValueLabel.Get(), Widgets::Decimal(shown->get_Atk()));
        SetParamDelta(atkDeltaLabel.Get(), shown->get_Atk(), shown->get_CorrectionAtk());
        SetText(defValueLabel.Get(), Widgets::Decimal(shown->get_Def()));
        SetParamDelta(defDeltaLabel.Get(), shown->get_Def(), shown->get_CorrectionDef());
        SetText(crtValueLabel.Get(), Widgets::Decimal(shown->get_Crt()));
        SetParamDelta(crtDeltaLabel.Get(), shown->get_Crt(), shown->get_CorrectionCrt());
        SetText(spValueLabel.Get(), Widgets::Decimal(shown->get_Sp()));
        SetParamDelta(spDeltaLabel.Get(), shown->get_Sp(), shown->get_CorrectionSp());
        // The locked text names the most the link can give ("up to {value}%"): the sum over every link piece, as
        // the book's detail shows it; without it the text would show the placeholder's name.
        Orvels::MSoulPiece* link = nullptr;
        int32_t sum = 0;
        for (int32_t i = 0; i < pieces->Length(); ++i) {
            if ((*pieces)[i]->get_IsLinkSkill() != 1) continue;
            sum += (*pieces)[i]->get_Parameter();
            if (link == nullptr) link = (*pieces)[i];
        }
        if (link == nullptr) {
            noLink();
        } else {
            linkDescription(linkName(link), "_locked", sum);
        }
    }
    String* exName = master->get_ExIntroductionName();
    // A missing name and an empty one are treated alike: both mean there is no special attack, and
    // the label says so instead of staying blank. The description below uses a dash for the same
    // case.
    SetText(specialAttackNameLabel.Get(), exName == nullptr || exName->Length() == 0
                                              ? I18n::GetMessage("ui_characterdetail_special_attack_not_have")
                                              : I18n::GetMessage(exName));
    String* exDesc = master->get_ExIntroductionDescription();
    SetText(specialAttackDescLabel.Get(),
            exDesc == nullptr || exDesc->Length() == 0 ? S("-") : I18n::GetMessage(exDesc));
    // Common to the three modes and placed before the callback, so the slots are built when the
    // next stage starts.
    UpdateLinksGrid(shown);
    if (callback) callback->Invoke();
}

// Adds the master's second maximum for the parameter to the pieces of the same type. With a second
// maximum of 3000 HP and hp pieces of 100 and 250 the result is 3350. A missing master record or
// an unknown type gives 0.
int32_t CharacterDetailView::GetMaxParameter(CharacterModel* shown, ParamType type) {
    Orvels::MCharacter* master = shown->get_Master();
    if (master == nullptr) return 0;
    PieceArray* pieces =
        Pieces(Orvels::MSoulPiece::LoadAll(S("pattern_id = " + std::to_string(master->get_MSoulPiecePatternId()))));
    int32_t second = 0;
    switch (type) {
        case ParamType::HP:
            second = master->get_SecondMaxHp();
            break;
        case ParamType::ATK:
            second = master->get_SecondMaxAtk();
            break;
        case ParamType::DEF:
            second = master->get_SecondMaxDef();
            break;
        case ParamType::SP:
            second = master->get_SecondMaxSp();
            break;
        case ParamType::CRT:
            second = master->get_SecondMaxCrt();
            break;
        default:
            return 0;
    }
    // Added as unsigned because overflow of signed integers is undefined in C++, while unsigned
    // addition wraps.
    return int32_t(uint32_t(second) + uint32_t(GetSoulMaxParam(pieces, type)));
}

// Sums the parameters of the pieces whose type text equals the word for this parameter. Pieces hp
// 100, atk 50 and hp 250 give 350 for HP. Null entries are passed over, and a null array gives 0.
int32_t CharacterDetailView::GetSoulMaxParam(PieceArray* pieces, ParamType type) {
    if (pieces == nullptr) return 0;
    const std::string name = ParamName(type);
    uint32_t sum = 0;  // 32-bit sums wrap as the data's own integers do
    for (int32_t i = 0; i < pieces->Length(); ++i) {
        Orvels::MSoulPiece* piece = (*pieces)[i];
        if (piece != nullptr && managed::ToUTF8(piece->get_Type()) == name) sum += uint32_t(piece->get_Parameter());
    }
    return int32_t(sum);
}

// The highest level a character of this rarity can reach: the maximum at the last limit break plus
// whatever the 'max_level' soul pieces add. A row of 80 with two pieces of 5 gives 90. A missing
// row counts as 0, and without a master record the pieces are left out.
int32_t CharacterDetailView::GetCharacterFullMaxLevel(CharacterModel* shown) {
    Orvels::MCharacter* master = shown->get_Master();
    // The condition takes the constant as a number, never its stored text.
    const int32_t limit = Vantor::Common::MenuConstant::LimitBreakMaxLevelOrNone();
    auto* row = First<Orvels::MCharacterMaxLevel>("rarity = " + std::to_string(shown->get_Rarity()) +
                                                  " and limit_break_level = " + std::to_string(limit));
    uint32_t level = row != nullptr ? uint32_t(row->get_MaxLevel()) : 0u;
    if (master != nullptr) {
        managed::ForEach<Orvels::MSoulPiece*>(
            Orvels::MSoulPiece::LoadAll(
                S("pattern_id = " + std::to_string(master->get_MSoulPiecePatternId()) + " and type = 'max_level'"))
                ->GetEnumerator(),
            [&level](Orvels::MSoulPiece* piece) { level += uint32_t(piece->get_Parameter()); });
    }
    return int32_t(level);
}

void CharacterDetailView::SetParamDelta(UILabel* label, int32_t value, int32_t correction) {
    Utils::StringUtils::SetDeltaValueUILabel(label, value, correction);
}

String* CharacterDetailView::GetInitDelta() { return MORVA_LITERAL("(0)"); }

// Builds two grids in step: one background per slot in the first and, in the second, a linked
// character, an empty slot or a lock. Both are emptied at the start, before the early return for
// characters without slots, so nothing from the character shown before is left.
void CharacterDetailView::UpdateLinksGrid(CharacterModel* shown) {
    DestroyChildren(charaLinkBgGrid.Get());
    DestroyChildren(charaLinkGrid.Get());
    auto* row = First<Orvels::MCharacterLinkSlot>("rarity = '" + std::to_string(shown->get_Rarity()) + "'");
    // The character's own slot count wins; 0 means it has none recorded, and the initial count for
    // the rarity is used. With a count of 0, an initial count of 1 and 4 slots in total, slot 0 is
    // open and slots 1 to 3 show the lock.
    const int32_t unlocked =
        shown->get_LinkSlotCount() != 0 ? shown->get_LinkSlotCount() : (row ? row->get_InitUnlockSlotQuantity() : 0);
    const int32_t total = row != nullptr ? row->get_SlotQuantity() : 0;
    Model::CharacterLinkModel* linkRecord = shown->get_CharacterLink();
    auto* linked = linkRecord != nullptr ? linkRecord->get_LinkedCharacters() : nullptr;
    const int32_t linkedCount = linked != nullptr ? linked->Length() : 0;
    auto emptyLabelAlpha = [this](float alpha) {
        if (charaLinkEmptyLabel) charaLinkEmptyLabel->set_alpha(alpha);
    };
    // Only in the normal mode do slots without a character react to a tap. In the gacha modes open
    // and locked slots look as usual but have no button, and the book shows its slots as open.
    const bool normal = !isBookItem && scene != Scenes::OtherMenuBook && scene != Scenes::CharaGachaAnimation &&
                        scene != Scenes::CharaGachaResult;
    const bool book = isBookItem || scene == Scenes::OtherMenuBook;
    // Without slots, or without a row for the rarity, the label for the empty case is shown and no
    // grid is laid out. The return also keeps total out of the division further down.
    if (total == 0) {
        emptyLabelAlpha(1.0f);
        return;
    }
    if (total > 0) {
        for (int32_t i = 0; i < total; ++i) {
            if (GameObject* bg = Spawn(emptyBgPrefab.Get())) {
                bg->set_name(S("charalinkBg_" + std::to_string(i)));
                if (charaLinkBgGrid) PlaceUnder(bg, charaLinkBgGrid->get_transform());
            }
            GameObject* item = nullptr;
            // The linked list can be shorter than the number of slots, so the index is checked
            // first. An entry whose id is not above 0 counts as an empty slot.
            CharacterModel* linkedCharacter = i < linkedCount ? (*linked)[i] : nullptr;
            if (linkedCharacter != nullptr && linkedCharacter->get_Id() > 0) {
                item = I18n::ResourcesLoad<GameObject>(S(CharacterThumbnailSmallPrefabPath));
                if (item != nullptr) {
                    item->get_transform()->set_localPosition(MorvaEngine::Vector3{0.0f, 0.0f, 0.0f});
                    if (auto* view = item->GetComponent<Vantor::Common::CharacterThumbnailView>()) {
                        CharacterDetailView* self = this;
                        // The thumbnail is captured so that its x is read at the moment of the
                        // tap. Here it would be too early, as the grid is repositioned only after
                        // the loop. The liveness test covers a slot that a later update has
                        // destroyed.
                        GameObject* holder = item;
                        view->Initialize(linkedCharacter,
                                         managed::NewDelegate<Vantor::Common::CharacterThumbnailView::ClickCallback>(
                                             [self, holder](CharacterModel* tapped) {
                                                 if (!self->characterLinkBalloon || !managed::IsAlive(holder)) return;
                                                 self->characterLinkBalloon->Initialize(
                                                     tapped, holder->get_transform()->get_position().x);
                                                 self->characterLinkBalloon->Show(3.0f);
                                             }),
                                         Vantor::Common::AbstractDragDropItem::ItemType::Item);
                    }
                }
            } else {
                // The book passes over the unlocked count and shows open slots throughout;
                // elsewhere an index at or above that count shows the lock.
                item = Spawn(i < unlocked || book ? emptyBgPrefab.Get() : lockPrefab.Get());
                if (item != nullptr && normal) {
                    auto* button = item->AddComponent<Vantor::Common::ButtonController>();
                    button->SetTarget(get_gameObject());
                    // The button finds its handler by name on this view's object, so the text must
                    // match the method OnClickLinkSlot as registered in the binding table below.
                    // Locked slots get the button too.
                    button->SetAction(MORVA_LITERAL("OnClickLinkSlot"));
                }
            }
            if (item == nullptr) continue;
            if (charaLinkGrid) PlaceUnder(item, charaLinkGrid->get_transform());
            // Raises the item with its children, so it is drawn above the slot background, which
            // gets no extra depth.
            Utils::DepthUtils::AddDepthRecursively(item, 15);
        }
        const int32_t width = slotBgSprite ? slotBgSprite->get_width() : 0;
        // Whole-number division: a width of 410 over 4 slots gives 102, not 102.5. total is above
        // 0 in this branch. Both grids get the same cell width, which keeps each item over its
        // background.
        const float cell = float(width / total);
        if (charaLinkBgGrid) {
            charaLinkBgGrid->cellWidth = cell;
            charaLinkBgGrid->Reposition();
        }
        emptyLabelAlpha(0.0f);
        if (charaLinkGrid) {
            charaLinkGrid->cellWidth = cell;
            charaLinkGrid->Reposition();
        }
    } else {
        emptyLabelAlpha(1.0f);
    }
    // Raised by 50 against the 15 of the slot items, so that the description is drawn over them.
    if (slotDescriptionHover) Utils::DepthUtils::AddDepthRecursively(slotDescriptionHover->get_gameObject(), 50);
}

// These words are parts of picture names, so they must match the resources. Rarities 1 and 2 share
// a picture; any other value outside 3 to 5 gives an empty word, which the caller takes to mean
// that there is nothing to load.
const char* CharacterDetailView::DoorWord(int32_t rarity) {
    switch (rarity) {
        case 1:
        case 2:
            return "normal";
        case 3:
            return "copper";
        case 4:
            return "silver";
        case 5:
            return "gold";
        default:
            return "";
    }
}

void CharacterDetailView::UpdateSlidingDoors(CharacterModel* shown, System::Action* callback) {
    // A missing character is handled like a rarity without pictures.
    const std::string word = shown != nullptr ? DoorWord(shown->get_Rarity()) : "";
    if (word.empty()) {
        // No door pictures for this rarity: both loads are reported at once, so the set-up still finishes.
        Report("SlidingDoorsLoad");
        Report("SlidingDoorsEffectLoad");
    } else {
        CharacterDetailView* self = this;
        using Callback = Vantor::Common::RawImageLoader::Callback;
        // The two loads run side by side and may finish in either order, which is why each has its
        // own report. For rarity 5 they ask for "CharacterDetail/detail_gold" and
        // "CharacterDetail/detail_gold2". Neither reports if the view is gone by then.
        Vantor::Common::RawImageLoader::LoadAsync(
            S("CharacterDetail/detail_" + word),
            managed::NewDelegate<Callback>([self](String*, MorvaEngine::Texture2D* picture) {
                if (!managed::IsAlive(self)) return;
                if (self->rarityBgLeftTexture) self->rarityBgLeftTexture->set_mainTexture(picture);
                if (self->rarityBgRightTexture) self->rarityBgRightTexture->set_mainTexture(picture);
                self->Report("SlidingDoorsLoad");
            }));
        Vantor::Common::RawImageLoader::LoadAsync(
            S("CharacterDetail/detail_" + word + "2"),
            managed::NewDelegate<Callback>([self](String*, MorvaEngine::Texture2D* picture) {
                if (!managed::IsAlive(self)) return;
                for (UITexture* door : {self->rarityBgLeftAnimTexture.Get(), self->rarityBgRightAnimTexture.Get()}) {
                    if (!managed::IsAlive(door)) continue;
                    door->set_mainTexture(picture);
                    // The pulse starts once the effect picture is in place, so both doors are
                    // restarted in the same callback and stay in step.
                    if (auto* pulse = door->get_gameObject()->GetComponent<CharacterDetailBgAnimation>())
                        pulse->PlayingNow();
                }
                self->Report("SlidingDoorsEffectLoad");
            }));
    }
    // Invoked without waiting for the pictures, so the next stage must not count on the doors
    // being textured.
    if (callback) callback->Invoke();
}

void CharacterDetailView::UpdateSellButton(CharacterModel* shown, System::Action* callback) {
    // Only records the answer, which OnClickSell reads when the button is pressed. A character is
    // held back while it is in a team or linked to one, and a missing character also counts as not
    // for sale.
    isNotSell = shown == nullptr || shown->get_IsInTeam() ||
                (shown->get_LinkedTeamIds() != nullptr && shown->get_LinkedTeamIds()->get_Count() > 0);
    if (callback) callback->Invoke();
}

// --- the model ---

void CharacterDetailView::CreateCharacterView(System::Action* callback) {
    // A new list for each character, so motions of the previous model cannot be asked of the new
    // one. playAnimationNo is left as it is, since PlayAttackAnimation brings it into range.
    playAnimationNames = managed::New<managed::List<String*>>();
    if (character) MorvaEngine::Object::Destroy(character.Get());
    // Both references are cleared before the new model is made. If none can be made,
    // EnableCharacterTap and UpdateCharacterModelPosition find nothing and do nothing.
    character = nullptr;
    characterCollider = nullptr;
    CharacterModel* shown = characterModel.Get();
    GameObject* model = shown != nullptr && charactersContainer ? Vantor::Common::CharacterMesh::InstantiateCharacter(
                                                                      charactersContainer.Get(), shown, true, true)
                                                                : nullptr;
    if (model != nullptr) {
        character = model;
        if (auto* setting = shown->get_MotionSetting()) {
            auto* states = setting->get_StateNames();
            for (int32_t i = 0; i < states->get_Count(); ++i)
                if (managed::StringOps::StartsWith(states->get_Item(i), MORVA_LITERAL("Attack")))
                    playAnimationNames->Add(states->get_Item(i));
        }
        if (auto* controller = model->GetComponent<Vantor::Common::CharacterMenuController>()) {
            controller->set_CharacterModel(shown);
            controller->SetIdleAndFaceMotions();
            CharacterDetailView* self = this;
            controller->OnCharacterClicked =
                managed::NewDelegate<Vantor::Common::CharacterMenuController::ClickedAction>(
                    [self](Vantor::Common::CharacterMenuController* tapped) { self->PlayAttackAnimation(tapped); });
        }
        if (auto* skin = model->GetComponentInChildren<MorvaEngine::SkinnedMeshRenderer>()) {
            if (MorvaEngine::Material* material = skin->get_material()) {
                // If the shader cannot be found the material keeps the one it has, and the shadow
                // values below are still written to it.
                if (auto* shader = MorvaEngine::Shader::Find(S(CharacterShadowShader))) material->set_shader(shader);
                material->SetColor(S("_ShadowColor"), MorvaEngine::Color{0.0f, 0.0f, 0.0f, 0.6f});
                material->SetFloat(S("_ShadowOffsetX"), -1.0f);
                material->SetFloat(S("_ShadowOffsetY"), -1.5f);
            }
        }
        characterCollider = model->GetComponent<MorvaEngine::CapsuleCollider>();
        // Works on the character member, not on the local model, and so has to come after the
        // assignment above.
        UpdateCharacterModelPosition();
    }
    // Invoked even when no model was made, so the statuses are still filled in.
    if (callback) callback->Invoke();
}

void CharacterDetailView::UpdateCharacterModelPosition() {
    if (!character || !cameraUI || !cameraCharacter || !characterPositionRef) return;
    // The layout marker belongs to the UI camera and the model to another one, so the marker's
    // position has to be converted before the model can stand at that place on the screen.
    const MorvaEngine::Vector3 position = Utils::VectorUtils::ConvUIPosTo3DPos(
        cameraUI.Get(), cameraCharacter.Get(), characterPositionRef->get_position(), 10.0f);
    character->get_transform()->set_position(position);
    // The controller's destination is set to the same point, so it has no other place to move the
    // model to.
    if (auto* controller = character->GetComponent<Vantor::Common::CharacterMenuController>())
        controller->PositionDestination = position;
}

// Plays the attack motions in turn. With three motions the taps play index 0, 1, 2 and then 0
// again, as 3 % 3 is 0. If the number stands at 3 and the next character has two motions, 3 % 2
// picks index 1, so a change of character needs no reset.
void CharacterDetailView::PlayAttackAnimation(Vantor::Common::CharacterMenuController* controller) {
    if (!playAnimationNames || playAnimationNames->get_Count() == 0 || controller == nullptr) return;
    // A tap during a running motion is dropped without moving the counter, so no motion is left
    // out of the rotation.
    if (controller->get_IsPlayingAnimtion()) return;
    const int32_t index = playAnimationNo % playAnimationNames->get_Count();
    controller->PlayAnimation(playAnimationNames->get_Item(index));
    playAnimationNo = index + 1;
}

// --- buttons ---

void CharacterDetailView::OpenCloseOnlyPopup(const char* title, const char* message) {
    // For callers that have switched taps on the model off; closing the popup switches them on
    // again. An empty title is passed on as an empty text instead of being looked up as a key. The
    // title must not be null, since its first character is read.
    CharacterDetailView* self = this;
    Vantor::Common::CommonPopup::get_Instance()->Open(
        title[0] != '\0' ? I18n::GetMessage(title) : String::Empty(), I18n::GetMessage(message),
        managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_close"),
                                                  managed::NewDelegate<System::Action>([self] {
                                                      Vantor::Common::CommonPopup::get_Instance()->Close();
                                                      // The popup is shared and can outlive this view, so
                                                      // the view is checked before it is touched.
                                                      if (managed::IsAlive(self)) self->EnableCharacterTap(true);
                                                  }),
                                                  Vantor::Common::ButtonSoundType::Default),
        false);
}

void CharacterDetailView::OnClickSell() {
    // Taps go off before any of the dialogs opens. They come back when the close-only popup is
    // closed or when SellConfirmCancelButtonClicked runs, so a new way out of this method needs to
    // switch them on as well.
    EnableCharacterTap(false);
    if (isNotSell) {
        OpenCloseOnlyPopup("ui_confirm_title", "ui_sell_cant_description");
        return;
    }
    CharacterModel* shown = characterModel.Get();
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    // In 64 bits: a price and a purse near the 32-bit limit must not wrap past the cap.
    const int64_t after =
        int64_t(shown != nullptr ? shown->get_SellPrice() : 0) + int64_t(player != nullptr ? player->get_Coin() : 0);
    // A coin limit that cannot be read refuses the sale, as one the coins would pass does.
    int32_t coinMax = 0;
    // A sale that lands exactly on the limit goes through. With a limit of 1000 and 950 coins, a
    // price of 50 is accepted and 51 is refused. The constant is read first, so coinMax is
    // compared only if the read succeeded.
    if (Vantor::Common::TryMasterConstantInt("player.coin_max", coinMax, "no character is sold") &&
        int64_t(coinMax) >= after) {
        SceneManager* manager = SceneManager::get_Instance();
        Model::SceneParameter* bag = manager->GetParameter(Scenes::SellConfirmPopup);
        bag->Set("confirm_type", S("SellConfirm"));
        bag->Set("base_character_model", shown);
        // The view itself goes into the bag, which gives the confirm popup a way to reach the two
        // SellConfirm methods below.
        bag->Set("character_detail_view", this);
        manager->StoreParameter(Scenes::SellConfirmPopup, bag);
        manager->NextScene(Scenes::SellConfirmPopup, bag, nullptr, true);
        return;
    }
    OpenCloseOnlyPopup("ui_sell_failure_title", "ui_sell_failure_description");
}

void CharacterDetailView::SellConfirmOkButtonClicked() { SellRequest(); }

void CharacterDetailView::SellConfirmCancelButtonClicked() {
    SceneManager::get_Instance()->BackScene();
    EnableCharacterTap(true);
}

// Hands over this view along with the character, so the command can call back into the screen.
void CharacterDetailView::SellRequest() { CharacterDetailCommand::SellRequest(characterModel.Get(), this); }

void CharacterDetailView::CallPlaySellSE() { StartCoroutine(PlaySellSE()); }

managed::Enumerator CharacterDetailView::PlaySellSE() {
    // The coroutine waits before it looks up the sound manager, so the manager is checked at the
    // time the sound is due and not 0.6 seconds earlier.
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.6f);
    if (auto* sound = Vantor::Common::SoundManager::get_Instance())
        sound->PlaySe(Vantor::Common::SeEvent::Sell, nullptr);
}

void CharacterDetailView::OnClickPowerup() {
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::CharacterPowerup);
    bag->Set("character", characterModel.Get());
    // Tells the powerup scene how it was reached: 1 from a tapped link slot, 0 from the powerup
    // button. OnClickLinkSlot sets the flag.
    bag->Set("powerup_scenes", int32_t(isClickSlot ? 1 : 0));
    bag->Set("team", team.Get());
    manager->NextScene(Scenes::CharacterPowerup, bag, nullptr, true);
}

void CharacterDetailView::OnClickLinkSlot() {
    // Must be set before the call, which reads it while filling the bag.
    isClickSlot = true;
    OnClickPowerup();
}

void CharacterDetailView::OnClickSoul() {
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::SoulTree);
    bag->Set("character", characterModel.Get());
    manager->NextScene(Scenes::SoulTree, bag, nullptr, true);
}

void CharacterDetailView::OnClickCharacterEdit() {
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::TeamEdit);
    // Passes the bindable object that holds the character, not the character itself as the powerup
    // and soul tree bags do. The cast gives both arms of the condition a common type.
    bag->Set("character", static_cast<System::Object*>(viewModel ? viewModel->get_Character() : nullptr));
    manager->NextScene(Scenes::TeamEdit, bag, nullptr, false);
}

void CharacterDetailView::OnClickBack() {
    SceneManager::get_Instance()->NextScene(Scenes::Shop, nullptr, nullptr, false);
}

void CharacterDetailView::OnClickMyPage() {
    Vantor::Managers::TutorialManager* tutorial = Vantor::Managers::TutorialManager::get_Instance();
    if (tutorial != nullptr && tutorial->get_IsTutorial()) {
        // In the tutorial the manager takes over from here, and the return keeps My Page from
        // being opened as well.
        tutorial->EndGacha();
        return;
    }
    SceneManager::get_Instance()->NextScene(Scenes::MyPage, nullptr, nullptr, true);
}

// --- gacha result ---

void CharacterDetailView::GachaResultInit() {
    // Needs gachaDrawInfo and mGacha, which are used below without a check; both calls in
    // CalledSceneCheck test them first.
    CharacterDetailView* self = this;
    // A repeat draw comes back through the view model. The binding passes its result to
    // BuySucceed, which opens the animation scene again.
    if (viewModel)
        viewModel->get_GachaResult()->Bind(managed::NewDelegate<CharacterDetailViewModel::GachaResultValue::Handler>(
            [self](System::Object* sender, CharacterDetailViewModel::GachaResultValue::Args* e) {
                self->BuySucceed(sender, e);
            }));
    // Coming from the draw animation, the header's back button leads to the shop. Coming from the
    // result list, the back action already set on the header is kept.
    if (scene != Scenes::CharaGachaResult) {
        if (auto* header = Header())
            header->ActionClickBack = managed::NewDelegate<System::Action>(
                [] { SceneManager::get_Instance()->NextScene(Scenes::Shop, nullptr, nullptr, true); });
    }
    Widgets::Show(datailName.Get(), true);
    if (Orvels::MCharacter* drawn = Orvels::MCharacter::LoadFromPK(gachaDrawInfo->get_ContentId()))
        SetCharacterName(drawn->get_Name());
    // The badge and the mission counts belong to a character drawn for the first time; a duplicate
    // changes neither.
    if (gachaDrawInfo->get_IsNew()) {
        Widgets::Show(newBadgeObject.Get(), true);
        if (Vantor::Common::MissionManager* missions = Vantor::Common::MissionManager::get_Instance()) {
            missions->UpdateUnachievedMissions(Vantor::Common::MissionCountType::CharacterRareFourFirst, 1);
            missions->UpdateUnachievedMissions(Vantor::Common::MissionCountType::CharacterRareFiveFirst, 1);
            missions->UpdateUnachievedMissions(Vantor::Common::MissionCountType::TotalCharacterBook, 1);
        }
    }
    // The gold button is the one left visible by default, so only the other payment has to swap
    // the two. The price member is set for gold alone, and OnClickBuy uses it only on its gold
    // path; the ticket path reads the price from the gacha record.
    if (managed::ToUTF8(mGacha->get_PaymentMethod()) == "gold") {
        SetText(amountBefore.Get(), Widgets::Decimal(mGacha->get_Price()));
        price = mGacha->get_Price();
    } else {
        Widgets::Show(retryBtnGold.Get(), false);
        Widgets::Show(retryBtnTicket.Get(), true);
        SetText(amountNeedTicket.Get(), Widgets::Decimal(mGacha->get_Price()));
    }
}

bool CharacterDetailView::BoxHasRoom() {
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    // There must be a free place: 99 characters of 100 pass and 100 of 100 do not. Without a
    // player the answer is no, so a draw is not started on missing data.
    return player != nullptr && CharacterCount() < player->get_MaxCharacter();
}

void CharacterDetailView::OpenBoxFullPopup() {
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::CharactersLimitConfirmPopup);
    manager->StoreParameter(Scenes::CharactersLimitConfirmPopup, bag);
    manager->NextScene(Scenes::CharactersLimitConfirmPopup, bag, nullptr, true);
}

void CharacterDetailView::RepeatDraw() {
    // Starts the draw without any test of gold, tickets or room. The two callers have made those
    // tests and asked the player before they come here.
    if (shopCommand && gachaDrawInfo)
        shopCommand->GachaPurchase(gachaDrawInfo->get_GachaId(), MORVA_LITERAL("CharacterGacha"));
}

void CharacterDetailView::OnClickBuy() {
    // Both are missing outside the gacha modes or when the draw could not be read; there is then
    // nothing to repeat.
    if (!mGacha || !gachaDrawInfo) return;
    CharacterDetailView* self = this;
    // One button serves both payments. Anything that is not gold goes to the ticket path, which
    // makes its own checks.
    if (managed::ToUTF8(mGacha->get_PaymentMethod()) != "gold") {
        OnClickUse();
        return;
    }
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    const int32_t gold = player != nullptr ? player->get_Gold() : 0;
    // Subtracted in 64 bits so that the difference cannot overflow. With 300 gold a price of 300
    // leaves 0 and passes, while 301 gives -1 and leads to the offer to buy gold.
    if (int64_t(gold) - price < 0) {
        Vantor::Common::CommonPopup::get_Instance()->Open(
            I18n::GetMessage("ui_common_purchase_confirm_caption"), I18n::GetMessage("error_exception_not-enough-gold"),
            managed::New<Vantor::Common::PopupButton>(
                I18n::GetMessage("ui_close"),
                managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); }),
                Vantor::Common::ButtonSoundType::No),
            managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_quest_prepare_timebuff_purchase"),
                                                      managed::NewDelegate<System::Action>([self] {
                                                          Vantor::Common::CommonPopup::get_Instance()->Close();
                                                          if (self->shopCommand)
                                                              self->shopCommand->GoldPurchase(nullptr);
                                                      }),
                                                      Vantor::Common::ButtonSoundType::Yes),
            false, false);
        return;
    }
    // Checked after the gold and before the confirm dialog, so the player is not asked to pay for
    // a character that has no place to go.
    if (!BoxHasRoom()) {
        OpenBoxFullPopup();
        return;
    }
    auto* args = managed::New<managed::Dictionary<String*, String*>>();
    // Fills the "amount" placeholder of the confirm text with the price of the draw.
    args->set_Item(MORVA_LITERAL("amount"), Widgets::Decimal(price));
    Vantor::Common::QuantityConfirmPopup::get_Instance()->Open(
        I18n::GetMessage("shop_gacha_purchase_title"), I18n::GetMessage(S("shop_gacha_purchase_confirm"), args),
        Vantor::Common::QuantityConfirmPopup::UseItemType::Gold, gold, gold - price,
        managed::New<Vantor::Common::PopupButton>(
            I18n::GetMessage("ui_cancel"),
            managed::NewDelegate<System::Action>([] { Vantor::Common::QuantityConfirmPopup::get_Instance()->Close(); }),
            Vantor::Common::ButtonSoundType::No),
        managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_ok"),
                                                  managed::NewDelegate<System::Action>([self] {
                                                      Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
                                                      // Covers the screen while the purchase runs, so it
                                                      // is shown before the draw is started.
                                                      Vantor::Common::Loading::get_Instance()->Show();
                                                      self->RepeatDraw();
                                                  }),
                                                  Vantor::Common::ButtonSoundType::Yes),
        false);
}

// The number of tickets the player has for this gacha. It is 0 without a gacha, without an item
// list, when the gacha names no ticket, or when no item matches.
int32_t CharacterDetailView::GetAmount() {
    if (!mGacha) return 0;
    auto ticket = mGacha->get_GachaTicketId();
    auto* items = Vantor::Common::User::get_Items();
    int32_t amount = 0;
    if (items == nullptr || !ticket.get_HasValue()) return 0;
    for (int32_t i = 0; i < items->get_Count(); ++i) {
        Model::BaseItemModel* item = items->get_Item(i);
        // The loop does not stop at a match, so with two entries for the same ticket the later one
        // decides; amounts are not added up.
        if (item != nullptr && item->get_MItemId() == ticket.get_Value()) amount = item->get_Amount();
    }
    return amount;
}

void CharacterDetailView::OnClickUse() {
    if (!mGacha || !gachaDrawInfo) return;
    CharacterDetailView* self = this;
    const int32_t tickets = GetAmount();
    // With no ticket at all the player is told so, and neither the box nor the confirm dialog is
    // reached.
    if (tickets < 1) {
        Vantor::Common::CommonPopup::get_Instance()->Open(
            String::Empty(), I18n::GetMessage("shop_purchase_none_ticket"),
            managed::New<Vantor::Common::PopupButton>(
                I18n::GetMessage("ui_close"),
                managed::NewDelegate<System::Action>([] { Vantor::Common::CommonPopup::get_Instance()->Close(); }),
                Vantor::Common::ButtonSoundType::Default),
            false);
        return;
    }
    if (!BoxHasRoom()) {
        OpenBoxFullPopup();
        return;
    }
    // The text is filled in two steps. The message lookup first turns the named placeholders into
    // marks, and fill then puts the values in: "Use {price} of {ticketname}" becomes "Use {1} of
    // {0}" and then, for a price of 1, "Use 1 of" with the gacha's name.
    auto* placeholders = managed::New<managed::Dictionary<String*, String*>>();
    placeholders->set_Item(MORVA_LITERAL("ticketname"), MORVA_LITERAL("{0}"));
    placeholders->set_Item(MORVA_LITERAL("price"), MORVA_LITERAL("{1}"));
    std::string message = managed::ToUTF8(I18n::GetMessage(S("shop_gacha_ticket_use_confirm"), placeholders));
    auto fill = [&message](const std::string& mark, const std::string& value) {
        // The search goes on behind the value just inserted. A value that itself contains the mark
        // is therefore not replaced again, and the loop comes to an end.
        for (size_t at = message.find(mark); at != std::string::npos; at = message.find(mark, at + value.size()))
            message.replace(at, mark.size(), value);
    };
    fill("{0}", managed::ToUTF8(I18n::GetMessage(mGacha->get_Name())));
    fill("{1}", std::to_string(mGacha->get_Price()));
    Vantor::Common::QuantityConfirmPopup::get_Instance()->Open(
        I18n::GetMessage("shop_gacha_ticket_use_title"), S(message),
        Vantor::Common::QuantityConfirmPopup::UseItemType::GachaTicket, tickets, tickets - mGacha->get_Price(),
        managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_no"), managed::NewDelegate<System::Action>([] {
                                                      Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
                                                  }),
                                                  Vantor::Common::ButtonSoundType::No),
        managed::New<Vantor::Common::PopupButton>(I18n::GetMessage("ui_yes"),
                                                  managed::NewDelegate<System::Action>([self] {
                                                      Vantor::Common::QuantityConfirmPopup::get_Instance()->Close();
                                                      self->RepeatDraw();
                                                  }),
                                                  Vantor::Common::ButtonSoundType::Yes),
        false);
}

void CharacterDetailView::BuySucceed(System::Object*, System::Object* change) {
    // The result can be null; the bag then holds a null list, which CalledSceneCheck reads as no
    // draw.
    auto* drawn = static_cast<CharacterDetailViewModel::GachaResultValue::Args*>(change)->get_NewValue();
    SceneManager* manager = SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Scenes::CharaGachaAnimation);
    // Stored under the key and in the bag that the animation case of CalledSceneCheck reads, so
    // the new draw takes the place of the old one when this screen opens again.
    bag->Set(Model::GachaDrawInfo::DrawnGachaInfos, drawn != nullptr ? drawn->ToArray() : nullptr);
    // Set for gold draws only; after a ticket draw the bag keeps whatever it had under this name.
    if (mGacha && managed::ToUTF8(mGacha->get_PaymentMethod()) == "gold") bag->Set("continueNum", int32_t(0));
    manager->NextScene(Scenes::CharaGachaAnimation, bag, nullptr, false);
}

MORVA_BIND(CharacterLinkBalloonView) {
    MORVA_FIELD(balloonArrowSprite);
    MORVA_FIELD(characterNameLabel);
    MORVA_FIELD(detailLabel);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Show);
    // Show schedules Close by its name, so the entry, the method and that text have to be renamed
    // together.
    MORVA_METHOD(Close);
    MORVA_GETTER(IsShowing);
}

MORVA_BIND(CharacterDetailBgAnimation) {
    MORVA_FIELD(bgTexture);
    MORVA_FIELD(bgVectorChangeTime);
    MORVA_FIELD(delayTime);
    MORVA_FIELD(spriteVector);
    MORVA_FIELD(ignoreTimeScale);
    MORVA_FIELD(isPlay);
    MORVA_FIELD(mStarted);
    MORVA_FIELD(mStartTime);
    MORVA_FIELD(mChangeTime);
    MORVA_FIELD(mDuration);
    MORVA_FIELD(textureBaseAlpha);
    MORVA_METHOD(Awake);
    MORVA_METHOD(OnDisable);
    // Step is not listed: Update is the registered entry point and passes it the time that has
    // gone by.
    MORVA_METHOD(Update);
    MORVA_METHOD(PlayingNow);
    MORVA_METHOD(Reset);
}

// Lists the fields and methods of the view by name. scene and BindEndCallback are not among them,
// and neither are the helpers called directly from C++, such as SetCharacterName, BoxHasRoom and
// RepeatDraw.
MORVA_BIND(CharacterDetailView) {
    MORVA_FIELD(characterName);
    MORVA_FIELD(levelLabel);
    MORVA_FIELD(expLabel);
    MORVA_FIELD(hpValueLabel);
    MORVA_FIELD(hpDeltaLabel);
    MORVA_FIELD(atkValueLabel);
    MORVA_FIELD(atkDeltaLabel);
    MORVA_FIELD(defValueLabel);
    MORVA_FIELD(defDeltaLabel);
    MORVA_FIELD(crtValueLabel);
    MORVA_FIELD(crtDeltaLabel);
    MORVA_FIELD(spValueLabel);
    MORVA_FIELD(spDeltaLabel);
    MORVA_FIELD(specialAttackNameLabel);
    MORVA_FIELD(specialAttackDescLabel);
    MORVA_FIELD(linkSkillNameLabel);
    MORVA_FIELD(linkSkillDescLabel);
    MORVA_FIELD(charaLinkEmptyLabel);
    MORVA_FIELD(getCharacterName);
    MORVA_FIELD(characterNameBg);
    MORVA_FIELD(maxLevelSprite);
    MORVA_FIELD(slotBgSprite);
    MORVA_FIELD(rarityBgLeftTexture);
    MORVA_FIELD(rarityBgRightTexture);
    MORVA_FIELD(rarityBgLeftAnimTexture);
    MORVA_FIELD(rarityBgRightAnimTexture);
    MORVA_FIELD(retryGoldTexture);
    MORVA_FIELD(retryTicketTexture);
    MORVA_FIELD(soulupTexture);
    MORVA_FIELD(powerupTexture);
    MORVA_FIELD(charalinkTexture);
    MORVA_FIELD(characterThumbnailView);
    MORVA_FIELD(expGauge);
    MORVA_FIELD(expGaugeValue);
    MORVA_FIELD(limitBreakLevelContainer);
    MORVA_FIELD(charaLinkBgGrid);
    MORVA_FIELD(charaLinkGrid);
    MORVA_FIELD(rarityGrid);
    MORVA_FIELD(emptyBgPrefab);
    MORVA_FIELD(lockPrefab);
    MORVA_FIELD(slotDescriptionHover);
    MORVA_FIELD(characterLinkBalloon);
    MORVA_FIELD(characterGetObj);
    MORVA_FIELD(datailObj);
    MORVA_FIELD(datailName);
    MORVA_FIELD(sellButton);
    MORVA_FIELD(homeIcon);
    MORVA_FIELD(retryButton);
    MORVA_FIELD(backButton);
    MORVA_FIELD(newBadgeObject);
    MORVA_FIELD(retryBtnGold);
    MORVA_FIELD(retryBtnTicket);
    MORVA_FIELD(amountBefore);
    MORVA_FIELD(amountNeedTicket);
    MORVA_FIELD(character);
    MORVA_FIELD(characterCollider);
    MORVA_FIELD(charactersContainer);
    MORVA_FIELD(characterPositionRef);
    MORVA_FIELD(cameraUI);
    MORVA_FIELD(cameraCharacter);
    MORVA_FIELD(viewModel);
    MORVA_FIELD(command);
    MORVA_FIELD(characterModel);
    MORVA_FIELD(team);
    MORVA_FIELD(playAnimationNames);
    MORVA_FIELD(playAnimationNo);
    MORVA_FIELD(isClickSlot);
    MORVA_FIELD(isNotSell);
    MORVA_FIELD(isBookItem);
    MORVA_FIELD(mGacha);
    MORVA_FIELD(gachaDrawInfo);
    MORVA_FIELD(price);
    MORVA_FIELD(shopCommand);
    MORVA_METHOD(Start);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(CalledSceneCheck);
    MORVA_METHOD(SetLocalizeLoad);
    MORVA_METHOD(EnableCharacterTap);
    MORVA_METHOD(ShowTutorialNav);
    MORVA_METHOD(OnChangeTeam);
    MORVA_METHOD(OnChangeCharacter);
    MORVA_METHOD(UpdateCharacterStatuses);
    MORVA_METHOD(GetMaxParameter);
    MORVA_METHOD(GetSoulMaxParam);
    MORVA_METHOD(GetCharacterFullMaxLevel);
    MORVA_METHOD(SetParamDelta);
    MORVA_METHOD(UpdateLinksGrid);
    MORVA_METHOD(UpdateSlidingDoors);
    MORVA_METHOD(UpdateSellButton);
    MORVA_METHOD(GetInitDelta);
    MORVA_METHOD(CreateCharacterView);
    MORVA_METHOD(UpdateCharacterModelPosition);
    MORVA_METHOD(PlayAttackAnimation);
    MORVA_METHOD(OnClickSell);
    MORVA_METHOD(OnClickBuy);
    MORVA_METHOD(OnClickUse);
    MORVA_METHOD(OnClickPowerup);
    // UpdateLinksGrid names this handler as text when it adds a button to a slot, so the two
    // spellings must agree.
    MORVA_METHOD(OnClickLinkSlot);
    MORVA_METHOD(OnClickSoul);
    MORVA_METHOD(OnClickCharacterEdit);
    MORVA_METHOD(OnClickBack);
    MORVA_METHOD(OnClickMyPage);
    MORVA_METHOD(SellConfirmOkButtonClicked);
    MORVA_METHOD(SellConfirmCancelButtonClicked);
    MORVA_METHOD(CallPlaySellSE);
    MORVA_METHOD(SellRequest);
    MORVA_METHOD(GachaResultInit);
    MORVA_METHOD(BuySucceed);
    MORVA_METHOD(GetAmount);
}

}  // namespace Vantor::Menus::CharacterDetail
