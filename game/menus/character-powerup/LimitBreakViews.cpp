/*
 * Drives the limit-break tab's screen: the grid of candidates, the row of chosen materials with
 * its preview, and the animation after a limit break. The views share one LimitBreakViewModel and
 * react to its bindable values, while taps and drags go to the current LimitBreakViewCommand.
 * LimitBreakScene::Initialize binds the views before it creates the commands and asks for the
 * candidates. A new base character sets the state to Start; coroutines lead on to Resulting, the
 * effects fly to the base, the first arrival starts the gauge tween, and its end sets Stop.
 * Handlers bound to the model check that their view is still alive.
 */
#include "game/menus/character-powerup/LimitBreakViews.h"

#include <string>

#include "framework/bindings/BindableList.h"
#include "framework/bindings/BindableObject.h"
#include "framework/core/logging/Logger.h"
#include "game/common/CharacterMenu.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/CommonPopup.h"
#include "game/common/GameConstant.h"
#include "game/common/GridChildren.h"
#include "game/common/I18n.h"
#include "game/common/PlayerPrefsManager.h"
#include "game/common/PopupButton.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SortConditions.h"
#include "game/common/SortPanels.h"
#include "game/common/SoundManager.h"
#include "game/common/TransitionUtils.h"
#include "game/common/UI/FadeManager.h"
#include "game/common/UIParts.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacterMaxLevel.h"
#include "game/masterdata/records/MLimitBreakExp.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/character-powerup/BezierCurve.h"
#include "game/menus/character-powerup/LimitBreakEffect.h"
#include "game/menus/character-powerup/LimitBreakRules.h"
#include "game/menus/character-powerup/ParticleSystemExtendCallback.h"
#include "game/menus/character-theater/CharacterTheaterController.h"
#include "game/model/CharacterModel.h"
#include "game/model/PlayerModel.h"
#include "game/model/TeamModel.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/behaviours/YieldInstructions.h"
#include "scripting-api/math/Random.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/EventDelegate.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenWidth.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIEventTrigger.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIScrollView.h"

namespace Vantor::Menus::LimitBreak {
using Model::CharacterModel;
using MorvaEngine::GameObject;
using MorvaEngine::Transform;
using MorvaEngine::Vector3;
using System::String;
using Vantor::Common::AbstractDragDropItem;
using Vantor::Common::CharacterThumbnailView;
using SelectionList = LimitBreakViewModel::CharacterBindableList;

namespace {
// The manager whose Awake ran last. It is null until one has woken, so callers check it, and
// LimitBreakScene::Initialize falls back to its own uiManager field.
managed::StaticRoot<UIManager> s_uiManager{managed::StaticImage::Game};

Pinwale::ILogger* AnimLogger() { return Pinwale::Logger::Get("Vantor.Menus.LimitBreak.LimitBreakAnimView"); }
Pinwale::ILogger* TweenLogger() { return Pinwale::Logger::Get("Vantor.Menus.LimitBreak.GaugeTweener"); }

namespace Widgets = ::Vantor::Common::Widgets;
String* N0(int32_t v) { return managed::corlib::FormatString(u"{0:n0}", v); }

// Compares identity ids, not character ids: two separate copies of one character match here
// although their ids differ. A null on either side counts as no match.
bool SameIdentity(CharacterModel* a, CharacterModel* b) {
    return a != nullptr && b != nullptr && String::Equals(a->get_CharaIdentityId(), b->get_CharaIdentityId());
}

// The experience one limit-break level takes for the character's rarity, read from the first
// matching row; the callback answers false once it has taken one. Without a row the result stays
// 0, which the arithmetic in LimitBreakRules takes as "no level can be reached". Each call loads
// the rows again.
int32_t NecessaryExpOf(CharacterModel* character) {
    int32_t found = 0;
    managed::ForEach<Model::Orvels::MLimitBreakExp*>(
        Model::Orvels::MLimitBreakExp::LoadAll(
            String::New("character_rarity = " + std::to_string(character->get_Rarity())))
            ->GetEnumerator(),
        [&found](Model::Orvels::MLimitBreakExp* row) {
            found = row->get_NecessaryExp();
            return false;
        });
    return found;
}

GameObject* Clone(GameObject* prefab) {
    if (prefab == nullptr) return nullptr;
    return managed::As<GameObject*>(MorvaEngine::Object::Instantiate(prefab));
}

// An effect with a ParticleSystemExtendCallback is ended through that component, with the same
// delay; other objects get the engine's timed destroy.
void DestroyAfter(GameObject* go, float seconds) {
    if (go == nullptr) return;
    if (auto* callback = go->GetComponent<ParticleSystemExtendCallback>())
        callback->ForceDestroy(seconds);
    else
        MorvaEngine::Object::Destroy(go, seconds);
}
}  // namespace

// --- UIManager ---

void UIManager::Awake() { s_uiManager = this; }

UIManager* UIManager::get_Instance() { return s_uiManager.Get(); }

// --- GaugeTweener ---

void GaugeTweener::Initialize(GaugeCalculator* calculator) {
    // Fresh lists on each call drop the callbacks of the previous run, so those for a new tween
    // must be added after this. LimitBreakGaugeView::Initialize calls it whenever the gauge is
    // rebuilt, which keeps finish and loop callbacks from piling up over several limit breaks.
    gaugeCalculator = calculator;
    OnFinish = managed::New<CallbackList>();
    OnLoop = managed::New<CallbackList>();
}

// LimitBreakInfoView::OnGaugeTweenFinished is a callback that does this: through
// InitBaseCharacterStatusLabels it re-initializes the gauge, and with it this tweener, while the
// finish list is still being run.
void GaugeTweener::Invoke(CallbackList* list) {
    if (list == nullptr) return;
    // A copy: a callback may rebuild the gauge and hand out new lists.
    auto* copy = managed::New<CallbackList>();
    copy->AddRange(list);
    for (EventDelegate* d : *copy) {
        if (d != nullptr) d->Execute();
    }
}

// Hooks each callback of the list to the tween's next finish. The last argument makes the entry
// one-shot, so a callback meant for one pass does not run again at the end of the next. The list
// itself is left unchanged and can be hooked again for a later pass.
void GaugeTweener::AddOneShots(CallbackList* list) {
    if (list == nullptr || !tweener) return;
    for (EventDelegate* d : *list) {
        if (d == nullptr) continue;
        EventDelegate::Add(tweener->onFinished, managed::NewDelegate<EventDelegate::Callback>([d] { d->Execute(); }),
                           true);
    }
}

// Animates the bar from FromValue to ToValue, both total experience and not positions on the bar.
// The way is cut into one pass per loop: if the start is 50 in loop 0 and the target is 30 in loop
// 2, loopCount is 2 and the passes run 50 to full, 0 to full and 0 to 30. Initialize must have
// run, since the calculator is used unchecked.
void GaugeTweener::Tween() {
    // Nothing to animate. The finish callbacks still run, because the rest of the result sequence
    // waits for them.
    if (FromValue >= ToValue) {
        Invoke(OnFinish.Get());
        return;
    }
    // DoTween switches this object off when a target lies exactly at the start of a loop, so a
    // later tween has to switch it on again.
    if (tweener && !tweener->get_gameObject()->get_activeSelf()) tweener->get_gameObject()->SetActive(true);
    const GaugeInfo f = gaugeCalculator->GetGaugeInfo(FromValue);
    const GaugeInfo g = gaugeCalculator->GetGaugeInfo(ToValue);
    fromOnGauge = f.ValueOnGauge;
    toOnGauge = g.ValueOnGauge;
    loopCount = g.LoopCount - f.LoopCount;
    TweenLogger()->Debug(String::New("start tween: OnGauge = " + std::to_string(fromOnGauge) + " ~ " +
                                     std::to_string(toOnGauge) + ", loopCount = " + std::to_string(loopCount)));
    DoTween(fromOnGauge);
}

// Plays one pass from the given position on the bar, then chooses the end of the pass from the
// loops left and the target. Passes that complete a loop call back into this method with 0, so the
// recursion runs through the tween's finish event and ends when loopCount reaches 0.
void GaugeTweener::DoTween(int32_t fromCurrent) {
    const int32_t w = gaugeCalculator->get_MaxGaugeWidth();
    const int32_t m = gaugeCalculator->get_MaxGaugeValue();
    // Without a tween there is no finish event to wait for, so the callbacks run here and the
    // caller's sequence can go on.
    if (!tweener) {
        Invoke(OnLoop.Get());
        Invoke(OnFinish.Get());
        return;
    }
    // Each pass starts with an empty finish list and registers what its own end must do.
    tweener->onFinished->Clear();
    tweener->ResetToBeginning();
    tweener->from = gaugeCalculator->CalcWidth(fromCurrent);
    // A pass that fills the bar with more to follow. The loop callbacks are added before the one
    // that starts the next pass, so the level-up effects belong to the loop just completed. The
    // counter goes down after the setup; the next pass sees the new value.
    if (loopCount > 0) {
        tweener->to = w;
        AddOneShots(OnLoop.Get());
        GaugeTweener* self = this;
        EventDelegate::Add(tweener->onFinished,
                           managed::NewDelegate<EventDelegate::Callback>([self] { self->DoTween(0); }), true);
        --loopCount;
    } else if (toOnGauge == m) {
        tweener->to = w;
        AddOneShots(OnLoop.Get());
        AddOneShots(OnFinish.Get());
    } else if (toOnGauge == 0) {
        tweener->get_gameObject()->SetActive(false);
        Invoke(OnFinish.Get());
        return;
    } else {
        tweener->to = gaugeCalculator->CalcWidth(toOnGauge);
        AddOneShots(OnFinish.Get());
    }
    TweenLogger()->Debug(
        String::New("tweening: width = " + std::to_string(tweener->from) + " ~ " + std::to_string(tweener->to)));
    tweener->PlayForward();
}

// --- LimitBreakGaugeView ---

void LimitBreakGaugeView::Initialize(int32_t currentValue, int32_t maxGaugeValue, int32_t maxLoopCount) {
    // Sets the gauge to a settled value without animation. The calculator has to exist before the
    // two update calls, which read it, and the preview starts equal to the current value, so it
    // reaches no further than the main bar. The tweener is initialized last and loses the
    // callbacks it held, so callers add theirs after this.
    if (previewGaugeBars) {
        for (UISprite* bar : *previewGaugeBars) {
            if (bar != nullptr) bar->get_gameObject()->SetActive(false);
        }
    }
    gaugeCalculator = managed::New<GaugeCalculator>(maxGaugeValue, maxLoopCount, maxGaugeWidth);
    CurrentValue = CurrentPreviewValue = currentValue;
    UpdateGauge();
    UpdatePreviewGauge();
    Tweener = GetComponent<GaugeTweener>();
    if (Tweener) Tweener->Initialize(gaugeCalculator.Get());
}

// Draws a total value on one bar. The calculator first reduces it to the part within its loop, and
// a part of 0 switches the bar off instead of giving it a width of 0.
void LimitBreakGaugeView::DrawBar(UISprite* bar, int32_t value) {
    if (bar == nullptr) return;
    const GaugeInfo info = gaugeCalculator->GetGaugeInfo(value);
    if (info.ValueOnGauge == 0) {
        bar->get_gameObject()->SetActive(false);
        return;
    }
    bar->get_gameObject()->SetActive(true);
    bar->set_width(gaugeCalculator->CalcWidth(info.ValueOnGauge));
}

void LimitBreakGaugeView::UpdateGauge() { DrawBar(gaugeBar.Get(), CurrentValue); }

// Shows the preview over several bars, one for each loop it spans beyond the current value. With
// 100 per loop, a current value of 50 and a preview of 230, the index is 2: bars 0 and 1 are full
// and bar 2 shows 30. With a preview of 200, DrawBar switches bar 2 off again because nothing is
// left on it.
void LimitBreakGaugeView::UpdatePreviewGauge() {
    if (!previewGaugeBars || !gaugeCalculator) return;
    const int32_t k = Rules::PreviewBarIndex(CurrentValue, CurrentPreviewValue, gaugeCalculator->get_MaxGaugeValue(),
                                             gaugeCalculator->get_MaxLoopCount());
    for (int32_t i = 0; i < previewGaugeBars->Count(); ++i) {
        UISprite* bar = (*previewGaugeBars)[i];
        if (bar == nullptr) continue;
        bar->get_gameObject()->SetActive(i <= k);
        if (i < k) bar->set_width(gaugeCalculator->get_MaxGaugeWidth());
    }
    // The index may reach the maximum loop count, and the array can hold fewer bars than that. In
    // that case the bars present are all full and there is none for the remainder.
    if (k < previewGaugeBars->Count()) DrawBar((*previewGaugeBars)[k], CurrentPreviewValue);
}

// The preview bars are hidden first, so that the moving main bar is what shows the gain. They
// return when the finish callback updates the preview.
void LimitBreakGaugeView::Tween() {
    if (previewGaugeBars) {
        for (UISprite* bar : *previewGaugeBars) {
            if (bar != nullptr) bar->get_gameObject()->SetActive(false);
        }
    }
    if (Tweener) Tweener->Tween();
}

// The part of a total that lies within its current loop; 0 until Initialize has made the
// calculator.
int32_t LimitBreakGaugeView::GetValueOngGauge(int32_t value) {
    return gaugeCalculator ? gaugeCalculator->GetGaugeInfo(value).ValueOnGauge : 0;
}

// --- CellView ---

void CellView::Intialize(CharacterModel* shown, bool isBase, String* baseIdentityId, BindSelection* bindSelection,
                         int32_t selectedIndex) {
    // Fills a freshly loaded cell. The thumbnail comes first, then the selection handler, then the
    // marker that decides whether the cell can be a material, and last the drag settings, which
    // depend on that marker and on the selection.
    character = shown;
    CellView* self = this;
    if (thumbnailHolder) {
        thumbnailHolder->Initialize(shown, managed::NewDelegate<CharacterThumbnailView::ClickCallback>(
                                               [self](CharacterModel* c) { self->OnCharacterSelected(c); }));
    }
    CharacterThumbnailView* thumb = thumbnailHolder ? thumbnailHolder->get_Thumbnail() : nullptr;
    if (thumb != nullptr) {
        thumb->VisibleMaxLevel(true);
        thumb->VisibleLimitBreakLevel(true);
        thumb->VisibleInTeamIcon(false);
        thumb->VisibleLink(false);
    }
    // The handler must be stored before bindSelection runs: the delegate from BuildCells asks this
    // cell for get_SelectionHandler and binds what it gets.
    selectionHandler = managed::NewDelegate<Pinwale::EventHandler<CharacterListArgs>>(
        [self](System::Object* sender, CharacterListArgs* change) { self->OnUpdateSelectedCharacter(sender, change); });
    if (bindSelection != nullptr) bindSelection->Invoke(this);
    const MorvaEngine::Color grey{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f};
    // One marker per cell, in this order: base, in team, linked. A base character that is also in
    // a team is marked as the base. The markers share one overlay and label, so a second setter
    // would overwrite the first.
    if (isBase) {
        set_IsBaseCharacter(true);
    } else if (shown->get_IsInTeam()) {
        set_IsInTeam(true);
        if (thumb != nullptr) {
            thumb->VisibleInTeamIcon(true);
            thumb->InTeamIconDepth(32);
            thumb->InTeamIconColor(grey);
        }
    } else if (shown->get_LinkedParentCharacter() != nullptr) {
        set_IsUseCharaLink(true);
        if (thumb != nullptr) {
            thumb->VisibleLink(true);
            thumb->LinkIconDepth(32);
            thumb->LinkIconColor(grey);
        }
    } else {
        // A free candidate: the shared marker overlay is switched off, and selectedIndex restores
        // a selection made before the grid was rebuilt. An index of -1 leaves the cell unselected.
        set_IsBaseCharacter(false);
        set_SelectedNumber(selectedIndex);
    }
    UpdateOverlay();
    // The base has its own identity too, so it is excluded; the bonus mark is for other copies.
    set_IsBonus(!isBase && String::Equals(shown->get_CharaIdentityId(), baseIdentityId));
    if (thumb != nullptr) {
        thumb->set_DragDropEnable(get_IsDragDropEnabled());
        thumb->set_Type(AbstractDragDropItem::ItemType::ItemInList);
        thumb->restriction = UIDragDropItem::Restriction::PressAndHold;
        thumb->set_ActionDragDropStart(managed::NewDelegate<AbstractDragDropItem::StartAction>(
            [self](AbstractDragDropItem* item) { return self->OnDragStart(item); }));
        thumb->set_ActionDragDropRelease(managed::NewDelegate<AbstractDragDropItem::ReleaseAction>(
            [self](AbstractDragDropItem* item, GameObject* target) { return self->OnDragRelease(item, target); }));
        // The info view plays the select and unselect sounds when the selection list changes, so a
        // tap that is refused stays without them.
        thumb->set_PlayDefaultSe(false);
    }
}

Pinwale::EventHandler<CharacterListArgs>* CellView::get_SelectionHandler() const { return selectionHandler.Get(); }

// Shared by the three marker setters. Each call writes the overlay and the label, also with false,
// so clearing one marker hides whichever marker was showing. Setting a marker takes back a
// selection, since a marked cell cannot be a material.
void CellView::SetMarker(bool value, const char* key) {
    if (basedOverlay) basedOverlay->SetActive(value);
    if (basedOverlayLabel) basedOverlayLabel->set_text(Vantor::I18n::GetMessage(key));
    if (value) set_IsSelected(false);
}

void CellView::set_IsBaseCharacter(bool value) {
    _isBasecharacter = value;
    SetMarker(value, LabelStringBaseDictKey);
}

void CellView::set_IsUseCharaLink(bool value) {
    _isUseCharaLink = value;
    SetMarker(value, LabelStringLinkDictKey);
}

void CellView::set_IsInTeam(bool value) {
    _isInTeam = value;
    SetMarker(value, LabelStringTeamDictKey);
}

void CellView::set_IsBonus(bool value) {
    _isBonus = value;
    if (bonusOverlay) bonusOverlay->SetActive(value);
}

// The drag setting is refreshed here because get_IsDragDropEnabled depends on the flag just
// written: a chosen cell cannot be dragged a second time. The common overlay is not refreshed;
// callers follow with UpdateOverlay.
void CellView::set_IsSelected(bool value) {
    _isSelected = value;
    if (selectedOverlay) selectedOverlay->SetActive(value);
    if (thumbnailHolder && thumbnailHolder->get_Thumbnail())
        thumbnailHolder->get_Thumbnail()->set_DragDropEnable(get_IsDragDropEnabled());
}

// Takes the zero-based place in the selection, or a negative value for "not chosen", and shows it
// counted from 1: index 0 gives "1". A marked cell ignores the place and stays unselected, so the
// markers have to be set before this is called.
void CellView::set_SelectedNumber(int32_t value) {
    _selectedNumber = value;
    if (value >= 0 && !_isInTeam && !_isBasecharacter && !_isUseCharaLink) {
        if (selectedOverlayNumberLabel) selectedOverlayNumberLabel->set_text(Widgets::Decimal(value + 1));
        set_IsSelected(true);
    } else {
        if (selectedOverlayNumberLabel) selectedOverlayNumberLabel->set_text(String::Empty());
        set_IsSelected(false);
    }
}

bool CellView::get_IsDragDropEnabled() const { return get_CanMaterialize() && !_isSelected; }

bool CellView::get_CanMaterialize() const { return !_isBasecharacter && !_isInTeam && !_isUseCharaLink; }

// The dimming layer covers chosen cells as well as marked ones. The setters do not call this, so
// it has to run after the last flag has changed.
void CellView::UpdateOverlay() {
    if (overlay) overlay->SetActive(_isBasecharacter || _isInTeam || _isUseCharaLink || _isSelected);
}

// Entry for both a tap on the thumbnail and a drag dropped on the slots. The cell's own markers
// have already ruled out the base, team members and linked characters, and no base is passed
// along. ToggleCharacter decides whether this adds or removes, so the cell waits for the list's
// change to update its look.
void CellView::OnCharacterSelected(CharacterModel* selected) {
    if (!get_CanMaterialize() || selected == nullptr) return;
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance())
        command->ToggleCharacter(selected, nullptr);
}

// Runs in each bound cell when a character is added or removed, not just in the cell concerned,
// because a removal moves the places behind it. With three chosen, taking out the first changes
// the labels 2 and 3 to 1 and 2. Characters are matched by id, so another model object of the same
// character still counts.
void CellView::OnUpdateSelectedCharacter(System::Object* sender, CharacterListArgs* change) {
    // The list holds the handler, not the cell's lifetime, so a call can arrive after the cell has
    // been destroyed.
    if (change == nullptr || !managed::IsAlive(this)) return;
    if (change->get_Kind() != Pinwale::ListChangedEventKind::Add &&
        change->get_Kind() != Pinwale::ListChangedEventKind::Remove)
        return;
    auto* list = dynamic_cast<SelectionList*>(sender);
    int32_t index = -1;
    if (list != nullptr && character) {
        for (int32_t i = 0; i < list->get_Count(); ++i) {
            if (list->get_Item(i)->get_Id() == character->get_Id()) {
                index = i;
                break;
            }
        }
    }
    set_IsSelected(index >= 0);
    set_SelectedNumber(index);
    UpdateOverlay();
}

// Called by RemoveAllCells before the cell is destroyed. It needs the list the cell was bound to;
// another list would leave the old binding in place.
void CellView::UnBind(SelectionList* list) {
    if (list != nullptr && selectionHandler) list->Unbind(selectionHandler.Get());
}

bool CellView::OnDragStart(AbstractDragDropItem* item) {
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance()) command->VisibleMovingToSlot(true);
    if (auto* thumb = dynamic_cast<CharacterThumbnailView*>(item)) thumb->VisibleSelect(true);
    return true;
}

// Decides whether the drop landed on the row of chosen materials. The slot hint is taken back
// before anything else, so it goes away on a missed drop too. The answer tells whether the target
// counted, which does not mean the character was added: ToggleCharacter may still refuse it.
bool CellView::OnDragRelease(AbstractDragDropItem* item, GameObject* target) {
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance()) command->VisibleMovingToSlot(false);
    if (target == nullptr) return false;
    const std::string name = target->get_name() ? target->get_name()->ToUTF8() : std::string();
    bool counted = false;
    // A target with a sprite is judged by its exact name, and one with a thumbnail by a part of
    // its name, so that copies with something added to the name still match. These names come from
    // the scene and prefabs, and renaming the objects there stops drops from counting.
    if (target->GetComponent<UISprite>() != nullptr)
        counted = name == "Slots" || name == "SelectedCharacterThumbnailGrid";
    else if (target->GetComponent<CharacterThumbnailView>() != nullptr)
        counted = name.find("SelectedCharacterThumbnail") != std::string::npos;
    auto* thumb = dynamic_cast<CharacterThumbnailView*>(item);
    if (counted && thumb != nullptr) OnCharacterSelected(thumb->get_Character());
    return counted;
}

// --- MaterialCharactersView ---

void MaterialCharactersView::Initialize(CharacterModel* base, SelectionList* materialCharacters,
                                        SelectionList* selected) {
    // Must come before selectedCharacters is replaced: the old cells are unbound from the list
    // they were bound to, which is the one still stored here.
    RemoveAllCells();
    baseCharacter = base;
    selectedCharacters = selected;
    MaterialCharactersView* self = this;
    materialCharacters->Bind(
        managed::NewDelegate<SelectionList::Handler>([self](System::Object* sender, CharacterListArgs* change) {
            self->OnMaterialCharacterEditted(sender, change);
        }));
}

// Rebuilds the grid when the candidate list reports an Edit; other kinds of change leave the cells
// alone. While keepsCells is set, the existing cells stay even then. A rebuild also returns the
// scroll view to its start, provided the grid's direct parent carries one.
void MaterialCharactersView::OnMaterialCharacterEditted(System::Object* sender, CharacterListArgs* change) {
    if (change == nullptr || change->get_Kind() != Pinwale::ListChangedEventKind::Edit || !managed::IsAlive(this))
        return;
    if (keepsCells) return;
    BuildCells(dynamic_cast<SelectionList*>(sender));
    if (grid) {
        Transform* parent = grid->get_transform()->get_parent();
        if (parent != nullptr) {
            if (auto* scroll = parent->GetComponent<UIScrollView>()) scroll->ResetPosition();
        }
    }
}

// Replaces all cells with one for each visible candidate. Cells that can be materials are put in
// front and the base, team members and linked characters behind, with the list's order kept inside
// both groups. The selection survives a rebuild, because each new cell is given its place in the
// selection list.
void MaterialCharactersView::BuildCells(SelectionList* list) {
    RemoveAllCells();
    if (list == nullptr || !grid) return;
    // "first" takes the cells that can be materials and "second" the marked ones. They are kept
    // apart and parented at the end, since the order of AddChild is meant to be the order on
    // screen.
    auto* first = managed::New<System::Collections::Generic::List<CellView*>>();
    auto* second = managed::New<System::Collections::Generic::List<CellView*>>();
    SelectionList* selected = selectedCharacters.Get();
    // Handed to each cell so that it can bind itself to the selection without holding the list.
    // The captured pointer is the list the view had when the rebuild began.
    auto* bind = managed::NewDelegate<CellView::BindSelection>([selected](CellView* cell) {
        if (selected != nullptr) selected->Bind(cell->get_SelectionHandler());
    });
    auto* removed = managed::New<CharacterList>();
    // Each cell's thumbnail shows its character's master row: the list's rows are read in one query.
    CharacterModel::LoadMasters(list->AsList());
    for (CharacterModel* candidate : *list) {
        if (candidate == nullptr || !candidate->get_Visible()) continue;
        auto* cell = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(CellPrefabPath));
        CellView* view = cell != nullptr ? cell->GetComponent<CellView>() : nullptr;
        if (view == nullptr) continue;
        // The place in the selection, searched by id; -1 when the candidate is not chosen. At ten
        // chosen characters at most, a plain search is enough.
        int32_t index = -1;
        if (selected != nullptr) {
            for (int32_t i = 0; i < selected->get_Count(); ++i) {
                if (selected->get_Item(i)->get_Id() == candidate->get_Id()) {
                    index = i;
                    break;
                }
            }
        }
        const bool isBase = baseCharacter && candidate->get_Id() == baseCharacter->get_Id();
        view->Intialize(candidate, isBase, baseCharacter ? baseCharacter->get_CharaIdentityId() : nullptr, bind, index);
        if (view->get_CanMaterialize()) {
            first->Add(view);
        } else {
            // The character may have been chosen before it joined a team or was linked, so it is
            // noted here and taken out of the selection below.
            second->Add(view);
            removed->Add(candidate);
        }
    }
    // After the cells exist, so each renumbers through its binding.
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance()) {
        for (CharacterModel* c : *removed) command->RemoveSelectedCharacter(c);
    }
    for (auto* group : {first, second}) {
        for (CellView* view : *group) {
            grid->AddChild(view->get_transform());
            view->get_transform()->set_localScale(Vector3{1, 1, 1});
        }
    }
    if (UIManager* manager = UIManager::get_Instance()) {
        if (manager->limitBreakInfoView) {
            // The storage size lives in the model, which is reached through the view command.
            // Without a command it shows as 0. The count is that of the whole list, including
            // candidates that got no cell because they are not visible.
            LimitBreakViewModel* model = LimitBreakViewCommand::get_Instance()
                                             ? LimitBreakViewCommand::get_Instance()->get_ViewModel()
                                             : nullptr;
            manager->limitBreakInfoView->UpdateStorageSize(list->get_Count(),
                                                           model ? model->CharacterStorageSize->get_Value() : 0);
        }
    }
    grid->Reposition();
}

// Unbinds each cell before its object is destroyed, so the selection list does not go on calling
// handlers of cells that are gone. selectedCharacters must therefore still be the list the cells
// were bound to.
void MaterialCharactersView::RemoveAllCells() {
    if (!grid) return;
    Transform* parent = grid->get_transform();
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (auto* cell = parent->GetChild(i)->GetComponent<CellView>()) cell->UnBind(selectedCharacters.Get());
    Vantor::Common::DestroyChildren(parent);
    grid->Reposition();
}

// --- LimitBreakAnimView ---

void LimitBreakAnimView::Initialize(Pinwale::BindableObject<AnimationState>* animeState) {
    LimitBreakAnimView* self = this;
    animeState->Bind(managed::NewDelegate<Pinwale::BindableObject<AnimationState>::Handler>(
        [self](System::Object* sender, Pinwale::PropertyChangedEventArgs<AnimationState>* e) {
            if (managed::IsAlive(self)) self->OnUpdatedState(sender, e);
        }));
}

// Handles the two ends of the animation. Start puts up the overlay and launches the coroutines
// that step through the states between; Stop is set by LimitBreakInfoView::OnGaugeTweenFinished.
// Resulting needs nothing here, as the info view reacts to it.
void LimitBreakAnimView::OnUpdatedState(System::Object*, Pinwale::PropertyChangedEventArgs<AnimationState>* e) {
    switch (e->get_NewValue()) {
        case AnimationState::Start:
            overlayer = Vantor::I18n::ResourcesLoad<GameObject>(MORVA_LITERAL(OverlayPrefabPath), get_transform());
            StartCoroutine(StartAnimation());
            break;
        case AnimationState::Stop:
            AnimLogger()->Debug(MORVA_LITERAL("stop animation"));
            // The chosen materials are dealt with while the overlay is still up, and the overlay
            // goes after that.
            if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance())
                command->MaterializeSelectedCharacter();
            if (overlayer) MorvaEngine::Object::Destroy(overlayer.Get());
            overlayer = nullptr;
            break;
        default:
            break;
    }
}

// The yield comes before the state change, so Materialize is set in a later step and not from
// inside the notification for Start that launched this coroutine. The view command must exist by
// then, as it is used without a check.
managed::Enumerator LimitBreakAnimView::StartAnimation() {
    AnimLogger()->Debug(MORVA_LITERAL("start animation"));
    co_yield nullptr;
    LimitBreakViewCommand::get_Instance()->SetAnimationState(AnimationState::Materialize);
    StartCoroutine(Materialize());
}

// Passes straight on to Resulting after one yield; that state makes the info view start the flying
// effects.
managed::Enumerator LimitBreakAnimView::Materialize() {
    AnimLogger()->Debug(MORVA_LITERAL("start materialize"));
    co_yield nullptr;
    AnimLogger()->Debug(MORVA_LITERAL("start resulting"));
    LimitBreakViewCommand::get_Instance()->SetAnimationState(AnimationState::Resulting);
}

// --- LimitBreakInfoView ---

Vantor::Common::SortCharacterCondition* LimitBreakInfoView::get_sortCondition() {
    return LimitBreakViewCommand::get_SortCondition();
}

// Connects the view to a new model and brings all labels to the base character's present state.
// The handlers are bound first and the two ForceUpdate calls come near the end, so those updates
// find the simulator, the thumbnail list and the storage limit already in place.
void LimitBreakInfoView::Initialize(LimitBreakViewModel* model, MorvaEngine::Texture* texture) {
    viewModel = model;
    CharacterModel* base = model->BaseCharacter->get_Value();
    // Called for its effect: the first use reads the stored sort condition from the preferences.
    get_sortCondition();
    // The simulator holds the base for all later previews. OnUpdatedBaseCharacter gives it the new
    // base after a limit break.
    simulator = managed::New<LimitBreakSimulator>(base);
    LimitBreakInfoView* self = this;
    model->BaseCharacter->Bind(managed::NewDelegate<Pinwale::BindableObject<CharacterModel*>::Handler>(
        [self](System::Object* s, Pinwale::PropertyChangedEventArgs<CharacterModel*>* e) {
            if (managed::IsAlive(self)) self->OnUpdatedBaseCharacter(s, e);
        }));
    model->SelectedCharacters->Bind(
        managed::NewDelegate<SelectionList::Handler>([self](System::Object* s, CharacterListArgs* e) {
            if (managed::IsAlive(self)) self->OnUpdatedSelectedCharacter(s, e);
        }));
    model->AnimeState->Bind(managed::NewDelegate<Pinwale::BindableObject<AnimationState>::Handler>(
        [self](System::Object* s, Pinwale::PropertyChangedEventArgs<AnimationState>* e) {
            if (managed::IsAlive(self)) self->OnAnimStateResulting(s, e);
        }));
    model->CharacterStorageSize->Bind(managed::NewDelegate<Pinwale::BindableObject<int32_t>::Handler>(
        [self](System::Object* s, Pinwale::PropertyChangedEventArgs<int32_t>* e) {
            if (managed::IsAlive(self)) self->OnUpdateStorageSize(s, e);
        }));
    model->ErrorString->Bind(managed::NewDelegate<Pinwale::BindableObject<String*>::Handler>(
        [self](System::Object* s, Pinwale::PropertyChangedEventArgs<String*>* e) {
            if (managed::IsAlive(self)) self->OnError(s, e);
        }));
    model->MovingToList->Bind(managed::NewDelegate<Pinwale::BindableObject<bool>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<bool>* e) {
            if (managed::IsAlive(self) && self->moveToListObject) self->moveToListObject->SetActive(e->get_NewValue());
        }));
    model->MovingToSlot->Bind(managed::NewDelegate<Pinwale::BindableObject<bool>::Handler>(
        [self](System::Object*, Pinwale::PropertyChangedEventArgs<bool>* e) {
            if (managed::IsAlive(self) && self->moveToSlotObject) self->moveToSlotObject->SetActive(e->get_NewValue());
        }));
    if (baseCharacterInfo) {
        baseCharacterInfo->Initialize(base);
        if (CharacterThumbnailView* thumb = baseCharacterInfo->get_Thumbnail()) {
            // get_IsInTeam tells whether the base is in a team, while this loop finds out whether
            // that includes the current team, which the icon shows differently. Without a current
            // team or members it stays false.
            bool mainTeam = false;
            if (Model::TeamModel* current = Vantor::Common::User::get_CurrentTeam()) {
                if (auto* members = current->get_Characters()) {
                    for (CharacterModel* member : *members) {
                        if (member != nullptr && member->get_Id() == base->get_Id()) mainTeam = true;
                    }
                }
            }
            thumb->VisibleInTeamIcon(base->get_IsInTeam());
            if (base->get_IsInTeam()) thumb->SetInTeamIcon(true, mainTeam);
            thumb->VisibleLink(base->get_LinkedTeamIds() != nullptr && base->get_LinkedTeamIds()->Count() > 0);
            thumb->VisibleLevel(false);
            thumb->VisibleLimitBreakLevel(false);
        }
    }
    if (totalGainExp) totalGainExp->set_text(MORVA_LITERAL("0"));
    if (necessaryCoin) necessaryCoin->set_text(MORVA_LITERAL("0"));
    limitBreakLvUpFlg = false;
    newBaseCharacterModel = nullptr;
    selectedCharacterThumbnailList = managed::New<ThumbnailList>();
    // Two baselines with different uses: baseLimitBreakLv is what the preview's pips are compared
    // with, and limitBreakBeforeLvUp is the level the finish effect counts up from. They are moved
    // on separately after a limit break.
    baseLimitBreakLv = limitBreakBeforeLvUp = base->get_LimitBreakLevel();
    Model::Orvels::MConstant* maxRow = Model::Orvels::MConstant::LoadById("player.max_characters");
    maxStorageSize = 0;
    // A missing or unreadable constant gives 0. UpdateStorageSize then finds no room to extend and
    // draws the buy button in the disabled color.
    if (maxRow == nullptr || !managed::corlib::TryParseInt32(maxRow->get_Value(), maxStorageSize)) maxStorageSize = 0;
    UpdateStorageSize(model->MaterialCharacters->get_Count(), model->CharacterStorageSize->get_Value());
    if (limitBreakTexture) {
        limitBreakTexture->set_mainTexture(texture);
        if (texture != nullptr) {
            limitBreakTexture->set_width(texture->get_width());
            limitBreakTexture->set_height(texture->get_height());
        }
    }
    InitBaseCharacterStatusLabels(base);
    model->MaterialCharacters->ForceUpdate();
    model->CharacterStorageSize->ForceUpdate();
    if (sortPanel && sortPanel->get_gameObject()->get_activeSelf()) sortPanel->get_gameObject()->SetActive(false);
    PrepareLevelUpEffect();
}

// Replaces the prefab's manager with a copy prepared in advance, so the finish effect just has to
// be switched on. From here on levelUpEffectManager means the copy. The base's character model is
// loaded into it now, and everything is left inactive until CreateFinishEffect.
void LimitBreakInfoView::PrepareLevelUpEffect() {
    if (!levelUpEffectManager) return;
    GameObject* copy = Clone(levelUpEffectManager->get_gameObject());
    if (copy == nullptr) return;
    levelUpEffectObject = copy;
    levelUpEffectManager = copy->GetComponent<LimitBreakEffectManager>();
    copy->get_transform()->set_position(Vector3{0, 0, 0});
    copy->get_transform()->set_localScale(Vector3{1, 1, 1});
    if (!levelUpEffectManager) return;
    if (levelUpEffectManager->UI && animationRootTrans) {
        // The UI part leaves the copy and moves under the animation root. Switching the copy on or
        // off no longer reaches it, which is why both CreateFinishEffect and CloseLevelUpEffect
        // handle the UI and the copy separately.
        Transform* ui = levelUpEffectManager->UI->get_transform();
        ui->SetParent(animationRootTrans.Get(), false);
        ui->set_localPosition(Vector3{0, 0, 0});
        ui->set_localScale(Vector3{1, 1, 1});
    }
    LimitBreakInfoView* self = this;
    if (LimitBreakEffectController* controller = levelUpEffectManager->Controller.Get()) {
        controller->OnLimitBreakEffectFinished = managed::NewDelegate<System::Action>([self] {
            if (managed::IsAlive(self)) self->CloseLevelUpEffect();
        });
        CharacterModel* base = viewModel->BaseCharacter->get_Value();
        if (controller->CharacterContainer) {
            GameObject* model = Vantor::Common::CharacterMesh::InstantiateCharacter(
                controller->CharacterContainer.Get(), base, true, true);
            if (model != nullptr) {
                if (auto* menu = model->GetComponent<Vantor::Common::CharacterMenuController>()) {
                    menu->set_CharacterModel(base);
                    menu->SetIdleAndFaceMotions();
                }
            }
        }
    }
    if (levelUpEffectManager->UI) levelUpEffectManager->UI->SetActive(false);
    copy->SetActive(false);
}

// Covers the screen at once, switches the effect off behind the cover and then fades back in, so
// the effect does not vanish in plain view. Both parts are only hidden and can be shown again for
// the next limit break.
void LimitBreakInfoView::CloseLevelUpEffect() {
    LimitBreakInfoView* self = this;
    auto* fade = Vantor::Common::UI::FadeManager::get_Instance();
    fade->ShowImmediatedly(nullptr);
    if (levelUpEffectManager && levelUpEffectManager->UI) levelUpEffectManager->UI->SetActive(false);
    if (levelUpEffectObject) levelUpEffectObject->SetActive(false);
    (void)self;
    fade->FadeIn(nullptr);
}

// Passes the parent on to the commands that exist at this moment. Commands created later do not
// learn of it, so this belongs after LimitBreakScene::Initialize.
void LimitBreakInfoView::UpdatePowerupParent(GameObject* parent) {
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance()) command->SetParentObject(parent);
    if (LimitBreakApiCommand* api = LimitBreakApiCommand::get_Instance()) api->SetParentObject(parent);
}

void LimitBreakInfoView::UpdateCharacterModel() {
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance()) command->UpdateCharacter();
}

// A second tap while the panel is open does nothing. The panel is activated at almost no size and
// scaled up to 1; the end of the transition is announced to this object by method name, so
// OnCompletedTransition has to keep its name.
void LimitBreakInfoView::OpenSortPanel() {
    if (!sortPanel || sortPanel->get_gameObject()->get_activeSelf()) return;
    GameObject* panel = sortPanel->get_gameObject();
    panel->SetActive(true);
    panel->get_transform()->set_localScale(Vector3{0.0001f, 0.0001f, 0.0001f});
    Vantor::Utils::TransitionUtils::PopupScaleIn(panel, Vector3{1, 1, 1}, MORVA_LITERAL("OnCompletedTransition"),
                                                 get_gameObject());
    LimitBreakInfoView* self = this;
    sortPanel->Initialize(
        managed::NewDelegate<Vantor::Common::SortCharacterPanel::SortAction>(
            [self](Vantor::Common::SortCharacterCondition* c) { self->RecieveSortCharacterCondition(c); }),
        get_sortCondition());
    // Records the panel as open in the power-up screen's parameter, where it can be read back
    // later.
    LimitBreakViewCommand::SetSortPopupOn(true);
}

void LimitBreakInfoView::RecieveSortCharacterCondition(Vantor::Common::SortCharacterCondition* condition) {
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance())
        command->RecieveSortCharacterCondition(condition);
}

// The key reads as true until it has been stored, so the first call goes through and writes false.
// Because it is written before the theater plays, a later call finds it already cleared and
// returns.
void LimitBreakInfoView::OpenFirstViewTutorial(Vantor::Menus::CharacterTheater::CharacterTheaterController* theater) {
    using Vantor::Common::PlayerPrefsManager;
    String* key = MORVA_LITERAL(PlayerPrefsManager::PrefsFirstViewTutorialLimitBreak);
    if (!PlayerPrefsManager::GetBool(key, true)) return;
    PlayerPrefsManager::SetBool(key, false);
    if (theater != nullptr && managed::IsAlive(theater)) theater->Play(9001, false, false, nullptr);
}

// The button's action. One material of rarity 3 or higher is enough to ask for confirmation first;
// a selection without any goes on directly. An empty selection finds no rare character and stops
// at the count check.
void LimitBreakInfoView::OnReleaseLimitBreakBtn() {
    using Vantor::Common::CommonPopup;
    using Vantor::Common::PopupButton;
    bool rare = false;
    for (CharacterModel* c : *viewModel->SelectedCharacters) {
        if (c->get_Rarity() >= 3) rare = true;
    }
    if (rare) {
        LimitBreakInfoView* self = this;
        CommonPopup::get_Instance()->Open(
            Vantor::I18n::GetMessage(PopupTitle), Vantor::I18n::GetMessage(PopupRarityMessage),
            managed::New<PopupButton>(Vantor::I18n::GetMessage("ui_no"), managed::NewDelegate<System::Action>([] {
                                          CommonPopup::get_Instance()->Close();
                                      }),
                                      Vantor::Common::ButtonSoundType::No),
            managed::New<PopupButton>(Vantor::I18n::GetMessage("ui_yes"), managed::NewDelegate<System::Action>([self] {
                                          // Closed before the request goes on: RequestAfterConfirm
                                          // may open the same popup instance again to report a
                                          // lack of coins, and closing afterwards would take that
                                          // message away.
                                          CommonPopup::get_Instance()->Close();
                                          if (managed::IsAlive(self)) self->RequestAfterConfirm();
                                      }),
                                      Vantor::Common::ButtonSoundType::Yes),
            false, false);
        return;
    }
    if (viewModel->SelectedCharacters->get_Count() == 0) return;
    RequestAfterConfirm();
}

// Works with the price of the last preview, which OnUpdatedSelectedCharacter renews on each change
// of the selection. A price below 1 stops the request without a message. Owning exactly the price
// is enough: with 500 coins and a price of 500 the request is sent, with 499 the popup opens.
void LimitBreakInfoView::RequestAfterConfirm() {
    using Vantor::Common::CommonPopup;
    if (simulatorResult.NecessaryCoin < 1) return;
    Model::PlayerModel* player = Vantor::Common::User::get_Player();
    const int64_t coin = player != nullptr ? player->get_Coin() : 0;
    if (coin < simulatorResult.NecessaryCoin) {
        CommonPopup::get_Instance()->Open(
            Vantor::I18n::GetMessage(PopupTitle), Vantor::I18n::GetMessage(PopupHaveCoinMessage),
            managed::New<Vantor::Common::PopupButton>(
                Vantor::I18n::GetMessage("ui_close"),
                managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); }),
                Vantor::Common::ButtonSoundType::Default),
            false);
        return;
    }
    if (LimitBreakApiCommand* api = LimitBreakApiCommand::get_Instance()) api->RequestLimitBreak();
}

void LimitBreakInfoView::OnClickExtendMaxCharacter() {
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance()) command->RequestExtendMaxCharacter();
}

// Shows used and available places, and colors the buy button by whether the storage can still
// grow. The limit itself counts as grown out: at 300 of 300 the disabled color is used. Just the
// color changes here; the button still receives taps.
void LimitBreakInfoView::UpdateStorageSize(int32_t count, int32_t storage) {
    if (characterStorageSizeLabel)
        characterStorageSizeLabel->set_text(String::New(std::to_string(count) + "/" + std::to_string(storage)));
    if (storageBuyButton) {
        const MorvaEngine::Color32 c = storage < maxStorageSize ? Vantor::Common::UIParts::get_EnableColor()
                                                                : Vantor::Common::UIParts::get_DisableColor();
        storageBuyButton->set_color(MorvaEngine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f});
    }
}

void LimitBreakInfoView::OnUpdateStorageSize(System::Object*, Pinwale::PropertyChangedEventArgs<int32_t>* e) {
    UpdateStorageSize(viewModel->MaterialCharacters->get_Count(), e->get_NewValue());
}

void LimitBreakInfoView::UpdateLimitBreakSprite(bool flag) {
    if (!limitBreakTexture || limitBreakTexture->get_mainTexture() == nullptr) return;
    limitBreakTexture->set_alpha(flag ? 1.0f : 0.0f);
}

// Lights the level pips after switching both rows off. With a level of 3 previewed from level 1,
// the base row lights pips 0 to 2 and the "up" row lights pips 1 and 2, the levels that would be
// gained.
void LimitBreakInfoView::UpdateLimitBreakLvSprites(int32_t count, bool up, int32_t from) {
    for (SpriteArray* pips : {limitBreakLvSprites.Get(), limitBreakLvUpSprites.Get()}) {
        if (pips == nullptr) continue;
        for (int32_t i = 0; i < pips->Length(); ++i) {
            if ((*pips)[i] != nullptr) (*pips)[i]->set_alpha(0.0f);
        }
    }
    // A level above the number of pips leaves both rows dark instead of showing a wrong level.
    if (!limitBreakLvSprites || count > limitBreakLvSprites->Length()) return;
    for (int32_t i = 0; i < count; ++i) {
        if ((*limitBreakLvSprites)[i] != nullptr) (*limitBreakLvSprites)[i]->set_alpha(1.0f);
    }
    // The start index matters just when up is true, so the 10 that some callers pass together with
    // false has no effect.
    if (!up || !limitBreakLvUpSprites) return;
    for (int32_t i = std::max(from, 0); i < count && i < limitBreakLvUpSprites->Length(); ++i) {
        if ((*limitBreakLvUpSprites)[i] != nullptr) (*limitBreakLvUpSprites)[i]->set_alpha(1.0f);
    }
}

// Brings the labels, the gauge and the pips to the character's settled state, both when the tab
// opens and after a result animation. The gauge's Initialize also drops the tweener's callbacks,
// so this must not run between adding them and the tween's end.
void LimitBreakInfoView::InitBaseCharacterStatusLabels(CharacterModel* character) {
    if (prevHpLabel) prevHpLabel->set_text(Widgets::Decimal(character->get_Hp()));
    if (prevAtkLabel) prevAtkLabel->set_text(Widgets::Decimal(character->get_Atk()));
    if (prevDefLabel) prevDefLabel->set_text(Widgets::Decimal(character->get_Def()));
    if (prevCrtLabel) prevCrtLabel->set_text(Widgets::Decimal(character->get_Crt()));
    if (prevSpLabel) prevSpLabel->set_text(Widgets::Decimal(character->get_Sp()));
    if (lvLabel)
        lvLabel->set_text(
            String::New(std::to_string(character->get_Level()) + "/" + std::to_string(character->get_MaxLevel())));
    if (gauge)
        gauge->Initialize(character->get_LimitBreakExp(), NecessaryExpOf(character),
                          Vantor::Common::MenuConstant::LimitBreakMaxLevelOrNone());
    UpdateLimitBreakLvSprites(character->get_LimitBreakLevel(), false, 10);
    UpdateLimitBreakSprite(false);
    // After the gauge's Initialize, because the label reads the gauge's new current value. A gain
    // of 0 leaves the part already collected.
    UpdateGaugeLabel(0);
}

// Adds the gain to what is already on the gauge and does not wrap at a full level: with 50 on the
// gauge, a gain of 80 and 100 per level it reads "130/100". The sum is taken in 64 bits, so a very
// large gain cannot overflow.
void LimitBreakInfoView::UpdateGaugeLabel(int32_t gain) {
    if (!gaugeLabel || !gauge) return;
    CharacterModel* base = simulator ? simulator->GetBaseCharacter() : nullptr;
    const int64_t shown = int64_t(gain) + gauge->GetValueOngGauge(gauge->get_CurrentValue());
    gaugeLabel->set_text(String::New(std::to_string(shown) + "/" + std::to_string(base ? NecessaryExpOf(base) : 0)));
}

// Recomputes the whole preview whenever a character is added or removed. The simulation starts
// from the base each time instead of adjusting the last result, because one material can change
// the order and the price of the others.
void LimitBreakInfoView::OnUpdatedSelectedCharacter(System::Object* sender, CharacterListArgs* change) {
    if (change == nullptr) return;
    if (change->get_Kind() == Pinwale::ListChangedEventKind::Add) {
        Widgets::PlaySe(Vantor::Common::SeEvent::Select);
        // Clears the mark of the last level-up, which would otherwise make CreateFinishEffect play
        // for a limit break that gains no level. OnGaugeTweenLooped sets it again when the gauge
        // completes a loop.
        limitBreakLvUpFlg = false;
    } else if (change->get_Kind() == Pinwale::ListChangedEventKind::Remove) {
        Widgets::PlaySe(Vantor::Common::SeEvent::Unselect);
    } else {
        return;
    }
    auto* list = dynamic_cast<SelectionList*>(sender);
    // A sender that is not the selection list is treated as an empty selection, which resets the
    // preview to zero.
    CharacterList* chosen = list != nullptr ? list->AsList() : managed::New<CharacterList>();
    UpdateSelectedCharacterThumbnails(chosen);
    simulatorResult = simulator->Simulate(chosen);
    // The view command refuses further additions while this flag is set, so it has to follow each
    // new result, also downward when a removal brings the level below the maximum.
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance())
        command->SetLimitBreakMaxFlg(simulatorResult.IsLimitBreakMax);
    if (gauge) {
        // The preview is a total like the current value, not just the gain: 250 collected and a
        // gain of 80 give 330.
        gauge->set_CurrentPreviewValue(gauge->get_CurrentValue() + simulatorResult.GainExp);
        gauge->UpdatePreviewGauge();
    }
    if (totalGainExp) totalGainExp->set_text(N0(simulatorResult.GainExp));
    UpdateGaugeLabel(simulatorResult.GainExp);
    UpdateLimitBreakSprite(limitBreakLvUpFlg);
    UpdateLimitBreakLvSprites(simulatorResult.LimitBreakLv, baseLimitBreakLv < simulatorResult.LimitBreakLv,
                              baseLimitBreakLv);
    if (necessaryCoin) necessaryCoin->set_text(N0(simulatorResult.NecessaryCoin));
    // The button takes taps as soon as something is chosen. Coins are not looked at here;
    // RequestAfterConfirm checks them.
    if (limitBreakButtonCollider) limitBreakButtonCollider->set_enabled(chosen->Count() > 0);
}

// Destroys and rebuilds the whole row, which keeps its order equal to the selection's. An entry
// may already have been destroyed elsewhere, hence the check before its object is used. A
// character whose thumbnail cannot be made is left out, so places in this list can differ from
// places in the selection.
void LimitBreakInfoView::UpdateSelectedCharacterThumbnails(CharacterList* list) {
    for (CharacterThumbnailView* thumb : *selectedCharacterThumbnailList) {
        if (thumb != nullptr && managed::IsAlive(thumb)) MorvaEngine::Object::Destroy(thumb->get_gameObject());
    }
    selectedCharacterThumbnailList->Clear();
    for (CharacterModel* c : *list) {
        if (CharacterThumbnailView* thumb = InstantiateSelectedCharacterThumbnail(c))
            selectedCharacterThumbnailList->Add(thumb);
    }
    if (selectedCharacterThumbnailGrid) selectedCharacterThumbnailGrid->Reposition();
}

// Makes one thumbnail of the row of chosen materials. A tap on it removes the character, and so
// does dragging it back to the list. The result is null when the prefab or its thumbnail component
// is missing.
CharacterThumbnailView* LimitBreakInfoView::InstantiateSelectedCharacterThumbnail(CharacterModel* character) {
    GameObject* copy = Clone(selectedCharacterThumbnailPrefab.Get());
    if (copy == nullptr) return nullptr;
    copy->SetActive(true);
    if (selectedCharacterThumbnailGrid)
        copy->get_transform()->SetParent(selectedCharacterThumbnailGrid->get_transform(), false);
    // Set after the parent, so the copy has scale 1 relative to the grid whatever the prefab had.
    copy->get_transform()->set_localScale(Vector3{1, 1, 1});
    auto* thumb = copy->GetComponent<CharacterThumbnailView>();
    if (thumb == nullptr) return nullptr;
    thumb->Initialize(character, managed::NewDelegate<CharacterThumbnailView::ClickCallback>([](CharacterModel* c) {
                          if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance())
                              command->RemoveSelectedCharacter(c);
                      }),
                      AbstractDragDropItem::ItemType::Item);
    thumb->restriction = UIDragDropItem::Restriction::PressAndHold;
    thumb->set_DragDropEnable(true);
    thumb->set_Type(AbstractDragDropItem::ItemType::Item);
    thumb->set_TargetPosition(MorvaEngine::Vector2{198.0f, -10.0f});
    LimitBreakInfoView* self = this;
    thumb->set_ActionDragDropStart(
        managed::NewDelegate<AbstractDragDropItem::StartAction>([self](AbstractDragDropItem* item) {
            auto* dragged = dynamic_cast<CharacterThumbnailView*>(item);
            if (dragged == nullptr) return false;
            auto* clone = dynamic_cast<CharacterThumbnailView*>(dragged->get_CloneObject());
            ThumbnailList* list = self->selectedCharacterThumbnailList.Get();
            // The row's entry is switched from the dragged thumbnail to its clone, matched by
            // character id. The next rebuild then destroys the clone, and the fade at the start of
            // the animation is applied to it.
            for (int32_t i = 0; clone != nullptr && list != nullptr && i < list->Count(); ++i) {
                CharacterThumbnailView* at = (*list)[i];
                if (at != nullptr && at->get_Character() != nullptr && dragged->get_Character() != nullptr &&
                    at->get_Character()->get_Id() == dragged->get_Character()->get_Id()) {
                    (*list)[i] = clone;
                    break;
                }
            }
            if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance())
                command->VisibleMovingToList(true);
            dragged->VisibleSelect(true);
            return true;
        }));
    thumb->set_ActionDragDropRelease(
        managed::NewDelegate<AbstractDragDropItem::ReleaseAction>([](AbstractDragDropItem* item, GameObject* target) {
            if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance())
                command->VisibleMovingToList(false);
            if (target == nullptr) return false;
            auto* surface = target->GetComponent<CharacterThumbnailView>();
            // Just a thumbnail of the candidate list counts as a target, recognised by the surface
            // status. Dropping on another chosen thumbnail answers false and leaves the selection
            // as it was.
            if (surface == nullptr ||
                item->GetSurfaceStatus(surface) != AbstractDragDropItem::SurfaceStatus::ItemToList)
                return false;
            auto* dragged = dynamic_cast<CharacterThumbnailView*>(item);
            if (dragged != nullptr) {
                if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance())
                    command->RemoveSelectedCharacter(dragged->get_Character());
            }
            return true;
        }));
    // Looked up by path, so the prefab has to keep a child of that name; without it the thumbnail
    // simply has no bonus mark.
    if (Transform* bonus = copy->get_transform()->Find(MORVA_LITERAL("Content/Bonus"))) {
        CharacterModel* base = viewModel->BaseCharacter->get_Value();
        bonus->get_gameObject()->SetActive(SameIdentity(character, base));
    }
    return thumb;
}

void LimitBreakInfoView::OnError(System::Object*, Pinwale::PropertyChangedEventArgs<String*>* e) {
    using Vantor::Common::CommonPopup;
    CommonPopup::get_Instance()->Open(
        MORVA_LITERAL("CommError"), e->get_NewValue(),
        managed::New<Vantor::Common::PopupButton>(
            Vantor::StaticResource::Message::get_Close(),
            managed::NewDelegate<System::Action>([] { CommonPopup::get_Instance()->Close(); }),
            Vantor::Common::ButtonSoundType::Default),
        false);
}

// --- the result animation ---

void LimitBreakInfoView::OnUpdatedBaseCharacter(System::Object*,
                                                Pinwale::PropertyChangedEventArgs<CharacterModel*>* e) {
    // Starts the result sequence once the model's base has been replaced. The simulator gets the
    // new base, the tweener gets the way from old to new experience, and the state change comes
    // last because the views react to it and use what was set before. A null base ends it here.
    CharacterModel* before = e->get_OldValue();
    CharacterModel* after = e->get_NewValue();
    if (after == nullptr) return;
    simulator->SetBaseCharacter(after);
    oldBaseCharacterModel = before;
    newBaseCharacterModel = after;
    if (gauge && gauge->get_Tweener()) {
        GaugeTweener* tweener = gauge->get_Tweener();
        // Both are total experience. Without an old base the gauge starts from 0.
        tweener->set_FromValue(before != nullptr ? before->get_LimitBreakExp() : 0);
        tweener->set_ToValue(after->get_LimitBreakExp());
        LimitBreakGaugeView* view = gauge.Get();
        const int32_t exp = after->get_LimitBreakExp();
        // Added before GaugeUpDirection adds its own finish callback, so the bars settle on the
        // new value first and OnGaugeTweenFinished rebuilds them afterwards. The value is captured
        // as a number, so it does not depend on the model staying as it is.
        tweener->get_OnFinish()->Add(
            managed::New<EventDelegate>(managed::NewDelegate<EventDelegate::Callback>([view, exp] {
                if (!managed::IsAlive(view)) return;
                view->set_CurrentValue(exp);
                view->UpdateGauge();
                view->set_CurrentPreviewValue(exp);
                view->UpdatePreviewGauge();
            })));
    }
    // Takes the pips back from the previewed level to the old one. OnGaugeTweenLooped then lights
    // them one at a time as the gauge fills.
    UpdateLimitBreakLvSprites(before != nullptr ? before->get_LimitBreakLevel() : 0, false, 10);
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance())
        command->SetAnimationState(AnimationState::Start);
}

void LimitBreakInfoView::OnAnimStateResulting(System::Object*, Pinwale::PropertyChangedEventArgs<AnimationState>* e) {
    if (e->get_NewValue() == AnimationState::Resulting) LimitBreakAnimation();
}

// All coroutines start in the same step; the delay between them is worked out inside each from its
// number.
void LimitBreakInfoView::LimitBreakAnimation() {
    const int32_t count = selectedCharacterThumbnailList ? selectedCharacterThumbnailList->Count() : 0;
    for (int32_t i = 0; i < count; ++i) StartCoroutine(CreateFirstEffectsCoroutine(i));
}

// Places a copy of the prefab in world space. The position is set before the parent, and SetParent
// is told to keep it, so the root's own position does not shift the effect. A life of 0 leaves the
// destruction to the caller.
GameObject* LimitBreakInfoView::Spawn(GameObject* prefab, Vector3 position, float life) {
    GameObject* copy = Clone(prefab);
    if (copy == nullptr) return nullptr;
    copy->SetActive(true);
    copy->get_transform()->set_position(position);
    if (animationRootTrans) copy->get_transform()->SetParent(animationRootTrans.Get(), true);
    if (life > 0) DestroyAfter(copy, life);
    return copy;
}

// Takes one chosen thumbnail from fading out to its light reaching the base. The fade and the
// trail's appearance happen at the same moment for all of them; the number just delays the
// departure. Number 0 leaves after 0.15 + 0.4 = 0.55 seconds and number 3 after 0.85, and each
// flight takes another 0.5.
managed::Enumerator LimitBreakInfoView::CreateFirstEffectsCoroutine(int32_t num) {
    const float delayTime = num * 0.1f;
    ThumbnailList* list = selectedCharacterThumbnailList.Get();
    CharacterThumbnailView* thumb = list != nullptr && num < list->Count() ? (*list)[num] : nullptr;
    Vector3 born{0, 0, 0};
    if (thumb != nullptr && managed::IsAlive(thumb)) {
        auto* fade = thumb->get_gameObject()->AddComponent<TweenAlpha>();
        fade->delay = 0.1f;
        fade->duration = 0.2f;
        fade->from = 1.0f;
        fade->to = 0.0f;
        fade->PlayForward();
        // Read before the first wait, since the thumbnail may be gone afterwards. Without a
        // thumbnail the effects start at the origin.
        born = thumb->get_transform()->get_position();
    }
    if (GameObject* effect = Spawn(bornEffectPrefab.Get(), born, 0.0f)) {
        effect->set_name(String::Concat(effect->get_name(), Widgets::Decimal(num)));
        DestroyAfter(effect, 3.0f);
    }
    Widgets::PlaySe(Vantor::Common::SeEvent::GouseiCharaShine);
    co_yield managed::New<MorvaEngine::WaitForSeconds>(0.15f);
    GameObject* trajectory = Spawn(trajectoryEffectPrefab.Get(), born, 0.0f);
    if (trajectory != nullptr) trajectory->set_name(String::Concat(trajectory->get_name(), Widgets::Decimal(num)));
    Widgets::PlaySe(Vantor::Common::SeEvent::GouseiSoul);
    co_yield managed::New<MorvaEngine::WaitForSeconds>(delayTime + 0.4f);
    Widgets::PlaySe(Vantor::Common::SeEvent::GouseiSoulAbsorb);
    // The trail may have been destroyed during the wait. The arrival is still reported, because
    // the gauge would not start if this were the one to trigger it.
    if (trajectory == nullptr || !managed::IsAlive(trajectory)) {
        OnArrived(nullptr);
        co_return;
    }
    auto* curve = trajectory->GetComponent<BezierCurve>();
    const float randomPosX = MorvaEngine::Random::Range(-0.1f, 0.5f);
    const float randomPosY = MorvaEngine::Random::Range(0.4f, 0.6f);
    const Vector3 s = trajectory->get_transform()->get_position();
    const Vector3 end = baseCharacterPos ? baseCharacterPos->get_position() : Vector3{0, 0, 0};
    const float betweenXRange = (end.x - s.x) / 3.0f;
    // The path rises and then dips on its way: the second point lies 0.4 to 0.6 above the start,
    // and the third 0.7 below the second, so 0.1 to 0.3 below the start. The random part keeps
    // trails from the same row apart.
    const Vector3 second{betweenXRange + randomPosX, s.y + randomPosY, end.z};
    const Vector3 third{betweenXRange + 2.0f * randomPosX, second.y - 0.7f, end.z};
    // Without a curve component the flight is skipped and the arrival follows at once, so the
    // sequence goes on.
    if (curve == nullptr) {
        OnArrived(trajectory);
        co_return;
    }
    curve->Duration = 0.5f;
    curve->StartCurve(s, second, third, end);
    curve->set_enabled(true);
    LimitBreakInfoView* self = this;
    // The curve ends half a second later, when the tab may already be closed, so the view is
    // checked before it is used.
    curve->EndCallback = managed::NewDelegate<System::Action>([self, trajectory] {
        if (managed::IsAlive(self)) self->OnArrived(trajectory);
    });
}

// Runs once per material. Each arrival shows its own absorption effect, while the gauge moves for
// all of them together and is started by the first. The trail lingers for 0.2 seconds before it
// goes.
void LimitBreakInfoView::OnArrived(GameObject* trajectory) {
    const Vector3 end = baseCharacterPos ? baseCharacterPos->get_position() : Vector3{0, 0, 0};
    Spawn(absorptionEffectPrefab.Get(), end, 1.5f);
    Widgets::PlaySe(Vantor::Common::SeEvent::Gousei01);
    GaugeUpDirection();
    if (trajectory != nullptr && managed::IsAlive(trajectory)) DestroyAfter(trajectory, 0.2f);
}

void LimitBreakInfoView::GaugeUpDirection() {
    // Later arrivals stop here while the gauge is still moving. CreateFinishEffect clears the
    // flag, so the next limit break can start the gauge again.
    if (gaugeUpDirectionFlg) return;
    gaugeUpDirectionFlg = true;
    // Counted up from the old level by OnGaugeTweenLooped, since the model already holds the final
    // level at this point.
    tempAnimLv = oldBaseCharacterModel ? oldBaseCharacterModel->get_LimitBreakLevel() : 0;
    // Without a gauge the sequence goes straight to its end, so the Stop state is still set and
    // the overlay removed.
    if (!gauge || !gauge->get_Tweener()) {
        OnGaugeTweenFinished();
        return;
    }
    LimitBreakInfoView* self = this;
    GaugeTweener* tweener = gauge->get_Tweener();
    // These join the callback from OnUpdatedBaseCharacter on the lists made by the last gauge
    // Initialize. They must be added before the tween starts, because a tween with nothing to
    // animate runs the finish list at once.
    tweener->get_OnFinish()->Add(managed::New<EventDelegate>(managed::NewDelegate<EventDelegate::Callback>([self] {
        if (managed::IsAlive(self)) self->OnGaugeTweenFinished();
    })));
    tweener->get_OnLoop()->Add(managed::New<EventDelegate>(managed::NewDelegate<EventDelegate::Callback>([self] {
        if (managed::IsAlive(self)) self->OnGaugeTweenLooped();
    })));
    gauge->Tween();
}

// One call per level gained: it plays the full-gauge effects and lights the next pip. From level 1
// with two completed loops, the pips go to 2 and then 3. The flag tells CreateFinishEffect that
// there is a level-up to show.
void LimitBreakInfoView::OnGaugeTweenLooped() {
    Spawn(gaugeMaxEffectPrefab.Get(), gaugeMaxEffectGaugePos ? gaugeMaxEffectGaugePos->get_position() : Vector3{},
          2.0f);
    Spawn(gaugeMaxBaseEffectPrefab.Get(),
          gaugeMaxEffectBaseCharaPos ? gaugeMaxEffectBaseCharaPos->get_position() : Vector3{}, 2.0f);
    ++tempAnimLv;
    UpdateLimitBreakLvSprites(tempAnimLv, false, 10);
    limitBreakLvUpFlg = true;
    Widgets::PlaySe(Vantor::Common::SeEvent::GouseiGaugeFlash);
}

// Sets Stop first, which settles the materials and removes the overlay, and then shows the new
// base's values. The new level becomes the baseline of the next preview. Rebuilding the gauge here
// also clears the callbacks of this run.
void LimitBreakInfoView::OnGaugeTweenFinished() {
    if (LimitBreakViewCommand* command = LimitBreakViewCommand::get_Instance())
        command->SetAnimationState(AnimationState::Stop);
    if (newBaseCharacterModel) {
        baseLimitBreakLv = newBaseCharacterModel->get_LimitBreakLevel();
        InitBaseCharacterStatusLabels(newBaseCharacterModel.Get());
    }
    StartCoroutine(CreateFinishEffect());
}

// Shows the level-up effect, or just frees the gauge flag when no loop was completed. The flag is
// otherwise cleared at the very end, after the wait.
managed::Enumerator LimitBreakInfoView::CreateFinishEffect() {
    if (!limitBreakLvUpFlg) {
        gaugeUpDirectionFlg = false;
        co_return;
    }
    // Both have to be switched on, as PrepareLevelUpEffect moved the UI out of the copy.
    if (levelUpEffectManager && levelUpEffectManager->UI) levelUpEffectManager->UI->SetActive(true);
    if (levelUpEffectObject) levelUpEffectObject->SetActive(true);
    CharacterModel* base = simulator->GetBaseCharacter();
    const int32_t nextLevel = simulatorResult.LimitBreakLv;
    const int32_t currentLevel = limitBreakBeforeLvUp;
    Model::Orvels::MCharacterMaxLevel* row = nullptr;
    // Looks up the character level limit that belongs to the new limit-break level and the base's
    // rarity; the first row is taken.
    managed::ForEach<Model::Orvels::MCharacterMaxLevel*>(
        Model::Orvels::MCharacterMaxLevel::LoadAll(String::New("limit_break_level = '" + std::to_string(nextLevel) +
                                                               "' AND rarity = '" + std::to_string(base->get_Rarity()) +
                                                               "'"))
            ->GetEnumerator(),
        [&row](Model::Orvels::MCharacterMaxLevel* found) {
            row = found;
            return false;
        });
    LimitBreakEffectController* controller = levelUpEffectManager ? levelUpEffectManager->Controller.Get() : nullptr;
    LimitBreakEffectPanel* panel = controller != nullptr ? controller->LimitBreakPanel.Get() : nullptr;
    if (panel != nullptr) {
        auto* values = managed::New<managed::Dictionary<String*, String*>>();
        // Without a row for the new level the text names no level.
        values->set_Item(MORVA_LITERAL("level"),
                         row != nullptr ? Widgets::Decimal(row->get_MaxLevel()) : String::Empty());
        panel->set_Text(Vantor::I18n::GetMessage(MORVA_LITERAL("ui_limitbreak_levelup_message"), values));
        // The panel starts at the old level and is raised step by step below.
        panel->set_Level(currentLevel);
    }
    // Moved on once the old level has been read, so that the next limit break counts up from here.
    limitBreakBeforeLvUp = nextLevel;
    if (controller != nullptr) controller->Play();
    co_yield managed::New<MorvaEngine::WaitForSeconds>(1.0f);
    if (panel != nullptr && managed::IsAlive(panel)) {
        // One step for each level gained, 0.8 seconds apart: from 1 to 3 the calls come 0.8 and
        // 1.6 seconds after the wait. The method is called by name, so the panel's LevelUp has to
        // keep it.
        for (int32_t i = 1; i <= nextLevel - currentLevel; ++i) panel->Invoke(MORVA_LITERAL("LevelUp"), i * 0.8f);
    }
    UpdateLimitBreakSprite(limitBreakLvUpFlg);
    if (GameObject* effect =
            Spawn(limitBreakEffectPrefab.Get(),
                  effectLimitBreakTransformRef ? effectLimitBreakTransformRef->get_position() : Vector3{}, 2.0f))
        effect->get_transform()->set_localScale(Vector3{1, 1, 1});
    gaugeUpDirectionFlg = false;
}

int32_t LimitBreakInfoView::MaterialCount() const { return viewModel ? viewModel->MaterialCharacters->get_Count() : 0; }

// --- LimitBreakScene ---

void LimitBreakScene::Initialize(MorvaEngine::Texture* texture) {
    // Builds the tab for the character the previous screen left in the scene parameter; without
    // one, nothing is made. The order matters: the views bind to the model, then the commands are
    // created, then the candidates are requested. BuildCells uses the view command, so the request
    // must not come before it exists.
    auto* manager = Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(Vantor::Common::Scenes::CharacterPowerup);
    auto* character = bag->Get<CharacterModel*>("character", nullptr);
    if (character == nullptr) return;
    auto* model = managed::New<LimitBreakViewModel>(character);
    UIManager* ui = UIManager::get_Instance();
    // Used when no manager has woken yet to register itself.
    if (ui == nullptr) ui = uiManager.Get();
    if (ui == nullptr) return;
    if (ui->AnimationController) ui->AnimationController->Initialize(model->AnimeState);
    if (ui->limitBreakInfoView) ui->limitBreakInfoView->Initialize(model, texture);
    if (ui->CharactersView)
        ui->CharactersView->Initialize(character, model->MaterialCharacters, model->SelectedCharacters);
    LimitBreakViewCommand::Create(model);
    requestCommand = LimitBreakApiCommand::Create(character, model);
    requestCommand->RequestGetCharactersAll(LimitBreakInfoView::get_sortCondition());
    // A base already at level 4 refuses materials from the start. No preview has run at this
    // point, so the flag has to be set from the level itself.
    LimitBreakViewCommand::get_Instance()->SetLimitBreakMaxFlg(character->get_LimitBreakLevel() == 4);
}

void LimitBreakScene::OnDestroy() {
    // The model is taken from this scene's own command, not from the current instance, which may
    // already belong to a newer tab. If Initialize stopped early there is no command and nothing
    // to release. The views are unbound before the commands let go of the model.
    LimitBreakViewModel* model = requestCommand ? requestCommand->get_ViewModel() : nullptr;
    if (model == nullptr) return;
    model->UnBindAll();
    LimitBreakViewCommand::ReleaseInstancesOf(model);
}

MORVA_BIND(UIManager) {
    MORVA_FIELD(AnimationController);
    MORVA_FIELD(CharactersView);
    MORVA_FIELD(limitBreakInfoView);
    MORVA_FIELD(MaterialCharacterQuantity);
    MORVA_FIELD(AddStorageBtn);
    MORVA_FIELD(SortBtn);
    MORVA_METHOD(Awake);
    MORVA_GETTER(Instance, managed::MethodAttr::Public | managed::MethodAttr::Static);
}

// In these tables, the members marked private are ones the code above fills at run time; they are
// not meant to be set up in a prefab.
MORVA_BIND(GaugeTweener) {
    MORVA_FIELD(tweener);
    MORVA_FIELD(gaugeCalculator, managed::FieldAttr::Private);
    MORVA_FIELD(OnFinish, managed::FieldAttr::Private);
    MORVA_FIELD(OnLoop, managed::FieldAttr::Private);
    MORVA_PROPERTY(FromValue);
    MORVA_PROPERTY(ToValue);
    MORVA_METHOD(Initialize).Params("calculator");
    MORVA_METHOD(Tween);
}

MORVA_BIND(LimitBreakGaugeView) {
    MORVA_FIELD(gaugeBar);
    MORVA_FIELD(previewGaugeBars);
    MORVA_FIELD(maxGaugeWidth);
    MORVA_FIELD(gaugeCalculator, managed::FieldAttr::Private);
    MORVA_FIELD(Tweener, managed::FieldAttr::Private);
    MORVA_PROPERTY(CurrentValue);
    MORVA_PROPERTY(CurrentPreviewValue);
    MORVA_METHOD(Initialize).Params("currentValue, maxGaugeValue, maxLoopCount");
    MORVA_METHOD(Tween);
    MORVA_METHOD(GetValueOngGauge).Params("value");
}

// The spelling "Intialize" is the method's registered name, so it can only change here and in the
// class together.
MORVA_BIND(CellView) {
    MORVA_FIELD(overlay);
    MORVA_FIELD(bonusOverlay);
    MORVA_FIELD(basedOverlay);
    MORVA_FIELD(basedOverlayLabel);
    MORVA_FIELD(selectedOverlay);
    MORVA_FIELD(selectedOverlayNumberLabel);
    MORVA_FIELD(thumbnailHolder);
    MORVA_FIELD(character, managed::FieldAttr::Private);
    MORVA_FIELD(selectionHandler, managed::FieldAttr::Private);
    MORVA_PROPERTY(IsBaseCharacter);
    MORVA_PROPERTY(IsUseCharaLink);
    MORVA_PROPERTY(IsInTeam);
    MORVA_PROPERTY(IsBonus);
    MORVA_PROPERTY(IsSelected);
    MORVA_PROPERTY(SelectedNumber);
    MORVA_GETTER(IsDragDropEnabled);
    MORVA_GETTER(CanMaterialize);
    MORVA_METHOD(Intialize).Params("character, isBase, baseIdentityId, bindSelection, selectedIndex");
    MORVA_METHOD(OnCharacterSelected).Params("character");
    MORVA_METHOD(UnBind).Params("list");
}

MORVA_BIND(MaterialCharactersView) {
    MORVA_FIELD(grid);
    MORVA_FIELD(baseCharacter, managed::FieldAttr::Private);
    MORVA_FIELD(selectedCharacters, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("baseCharacter, materialCharacters, selectedCharacters");
}

MORVA_BIND(LimitBreakAnimView) {
    MORVA_FIELD(overlayer, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("animeState");
    MORVA_METHOD(StartAnimation);
    MORVA_METHOD(Materialize);
}

// Besides the references, this lists the coroutines and callbacks. OnCompletedTransition is among
// them because OpenSortPanel hands it over as a string.
MORVA_BIND(LimitBreakInfoView) {
    MORVA_FIELD(baseCharacterInfo);
    MORVA_FIELD(totalGainExp);
    MORVA_FIELD(gauge);
    MORVA_FIELD(necessaryCoin);
    MORVA_FIELD(limitBreakButtonCollider);
    MORVA_FIELD(limitBreakLvSprites);
    MORVA_FIELD(limitBreakLvUpSprites);
    MORVA_FIELD(prevHpLabel);
    MORVA_FIELD(prevAtkLabel);
    MORVA_FIELD(prevDefLabel);
    MORVA_FIELD(prevCrtLabel);
    MORVA_FIELD(prevSpLabel);
    MORVA_FIELD(lvLabel);
    MORVA_FIELD(characterStorageSizeLabel);
    MORVA_FIELD(selectedCharacterThumbnailGrid);
    MORVA_FIELD(moveToSlotObject);
    MORVA_FIELD(moveToListObject);
    MORVA_FIELD(selectedCharacterThumbnailPrefab);
    MORVA_FIELD(gaugeLabel);
    MORVA_FIELD(sortPanel);
    MORVA_FIELD(bornEffectPrefab);
    MORVA_FIELD(absorptionEffectPrefab);
    MORVA_FIELD(gaugeMaxEffectPrefab);
    MORVA_FIELD(limitBreakEffectPrefab);
    MORVA_FIELD(gaugeMaxBaseEffectPrefab);
    MORVA_FIELD(trajectoryEffectPrefab);
    MORVA_FIELD(baseCharacterPos);
    MORVA_FIELD(animationRootTrans);
    MORVA_FIELD(gaugeMaxEffectGaugePos);
    MORVA_FIELD(gaugeMaxEffectBaseCharaPos);
    MORVA_FIELD(effectLimitBreakTransformRef);
    MORVA_FIELD(limitBreakTexture);
    MORVA_FIELD(levelUpEffectManager);
    MORVA_FIELD(storageBuyButton);
    MORVA_FIELD(viewModel, managed::FieldAttr::Private);
    MORVA_FIELD(levelUpEffectObject, managed::FieldAttr::Private);
    MORVA_FIELD(simulator, managed::FieldAttr::Private);
    MORVA_FIELD(selectedCharacterThumbnailList, managed::FieldAttr::Private);
    MORVA_FIELD(oldBaseCharacterModel, managed::FieldAttr::Private);
    MORVA_FIELD(newBaseCharacterModel, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("viewModel, limitBreakTexture");
    MORVA_METHOD(UpdatePowerupParent).Params("parent");
    MORVA_METHOD(UpdateCharacterModel);
    MORVA_METHOD(OpenSortPanel);
    MORVA_METHOD(OpenFirstViewTutorial).Params("theater");
    MORVA_METHOD(OnReleaseLimitBreakBtn);
    MORVA_METHOD(OnClickExtendMaxCharacter);
    MORVA_METHOD(OnCompletedTransition);
    MORVA_METHOD(UpdateStorageSize).Params("count, storage");
    MORVA_METHOD(UpdateLimitBreakSprite).Params("flag");
    MORVA_METHOD(LimitBreakAnimation);
    MORVA_METHOD(CreateFirstEffectsCoroutine).Params("num");
    MORVA_METHOD(GaugeUpDirection);
    MORVA_METHOD(OnGaugeTweenLooped);
    MORVA_METHOD(OnGaugeTweenFinished);
    MORVA_METHOD(CreateFinishEffect);
}

MORVA_BIND(LimitBreakScene) {
    MORVA_FIELD(uiManager);
    MORVA_FIELD(requestCommand, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("limitBreakTexture");
    MORVA_METHOD(OnDestroy);
}

}  // namespace Vantor::Menus::LimitBreak
