/*
 * Lets the player spend small, medium and large orbs on a character's experience and previews the
 * result. The scene reads its parameters, builds the view model and the command, and lets the view
 * bind to the model before the command fills it. Each step on an orb counter stores the selection
 * in the model, and the command then recomputes the total, which redraws the bars and labels.
 * Confirming sends the counts; the reply is held in the command while the gauge animates and is
 * applied when the gauge finishes. Sizes are indexed 0 small, 1 medium and 2 large throughout.
 */
#include "game/menus/soul-piece/ExpSelectionPopup.h"

#include <algorithm>
#include <string>

#include "framework/bindings/BindableObject.h"
#include "framework/core/lang/Callables.h"
#include "game/api/SoulPieceApi.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
#include "game/common/PopupButton.h"
#include "game/common/RewardGetPopup.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/SeEvent.h"
#include "game/common/SoundManager.h"
#include "game/common/UIParts.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacterLevelTable.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/masterdata/store/MConstant.h"
#include "game/masterdata/store/MasterRecord.h"
#include "game/menus/soul-piece/StatusUpPopup.h"
#include "game/model/CharacterModel.h"
#include "game/model/ItemModel.h"
#include "game/model/RewardContent.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Collections.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/application/PlayerPrefs.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/anim/TweenAlpha.h"
#include "ui-toolkit/core/anim/TweenWidth.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIButton.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace Vantor::Menus::SoulPiece::View::PowerUp::Exp {
namespace {
using Model::CharacterModel;
using Model::Orvels::MCharacterLevelTable;
using Model::Orvels::MItem;
using Model::Orvels::MSoulPiece;
using MorvaEngine::GameObject;
using System::String;
using ::Vantor::Common::SeEvent;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;

String* S(const std::string& text) { return String::New(text); }
void SetText(UILabel* label, String* text) {
    // Skips a label that is not alive, so callers can pass a widget reference without testing it.
    if (managed::IsAlive(label)) label->set_text(text);
}
namespace Widgets = ::Vantor::Common::Widgets;
String* Message(const std::string& key, std::initializer_list<std::pair<const char*, String*>> values = {}) {
    Texts* texts = nullptr;
    // With no values to fill in, GetMessage receives a null dictionary rather than an empty one.
    if (values.size() > 0) {
        texts = managed::New<Texts>();
        for (const auto& [name, value] : values) texts->set_Item(String::New(name), value);
    }
    return ::Vantor::I18n::GetMessage(S(key), texts);
}
int32_t OrbExp(MItem* orb) {
    int32_t exp = 0;
    // The quantity is stored as text. A missing orb or text that is not a number counts as 0, so
    // it adds nothing to the total.
    if (orb == nullptr || !managed::corlib::TryParseInt32(orb->get_EffectQuantity(), exp)) return 0;
    return exp;
}
MItem* OrbOf(MSoulPiece* piece, int32_t size) {
    // A size other than 0 or 1 falls through to the large orb, so callers keep to the range 0 to
    // 2.
    return size == 0   ? piece->get_SmallPieceItem()
           : size == 1 ? piece->get_MediumPieceItem()
                       : piece->get_LargePieceItem();
}
// Level-table rows in table order.
template <class F>
void EachLevelRow(F f) {
    // The callback returns true to go on to the next row and false to stop. With no table loaded
    // it is not called, and the caller's result stays null.
    if (auto* rows = MCharacterLevelTable::get_Levels())
        managed::ForEach<MCharacterLevelTable*>(rows->GetEnumerator(),
                                                [&f](MCharacterLevelTable* row) { return f(row); });
}
}  // namespace

// --- view model and command ---

ExpSelectionPopupViewModel::ExpSelectionPopupViewModel()
    : character(managed::New<CharacterValue>()),
      expMaxBalloonTexture(managed::New<TextureValue>()),
      totalExp(managed::New<IntValue>()) {
    // The three arrays share the size index, so entry 1 of each belongs to the medium orb.
    for (int32_t size = 0; size < 3; ++size) {
        orbs[size] = managed::New<ItemValue>();
        selections[size] = managed::New<IntValue>();
        possessions[size] = managed::New<IntValue>();
    }
}

ExpSelectionPopupCommand::ExpSelectionPopupCommand(ExpSelectionPopupViewModel* model, CharacterModel* shown,
                                                   MorvaEngine::Texture2D* texture, ResultAction* callback)
    : specialSoulPiece(managed::New<MSoulPiece>(0, 0, 0, 1, MORVA_LITERAL("exp"), 1, MSoulPiece::Nullable(0),
                                                MORVA_LITERAL("exp"), 0, 0, 0, 0, 0)),
      viewModel(model),
      character(shown),
      expUpdateExecuted(callback) {
    // The view copies this texture once in its Initialize instead of binding to it, so it has to
    // be in the model before the view is initialized.
    model->get_ExpMaxBalloonTexture()->set_Value(texture);
}

void ExpSelectionPopupCommand::ApplyExpMaxBalloonTexture(MorvaEngine::Texture2D* texture) {
    viewModel->get_ExpMaxBalloonTexture()->set_Value(texture);
}

void ExpSelectionPopupCommand::ApplyCurrentItemToView() {
    // The character goes first: if it is at max level, OnCharacter marks the selectors, and
    // set_Possession then keeps them disabled even when orbs are held.
    viewModel->get_Character()->set_Value(character.Get());
    MItem* orbs[3];
    for (int32_t size = 0; size < 3; ++size) {
        orbs[size] = OrbOf(specialSoulPiece.Get(), size);
        viewModel->Orb(size)->set_Value(orbs[size]);
    }
    // Amounts are written after all the orbs because a new orb reinitializes its selector, which
    // clears the possession and disables the buttons. Writing them earlier would let that reset
    // wipe them out.
    for (int32_t size = 0; size < 3; ++size) {
        Model::BaseItemModel* item = orbs[size] != nullptr ? HeldItem(orbs[size]->get_Id()) : nullptr;
        // An orb the player does not hold shows 0, which leaves its selector disabled.
        viewModel->Possession(size)->set_Value(item != nullptr ? item->get_Amount() : 0);
    }
}

// Sums count times experience over the three sizes and also publishes the result to the model,
// which drives the view's preview. With 3 small orbs worth 100 each and 1 medium orb worth 500,
// the total is 800.
int32_t ExpSelectionPopupCommand::CalculateTotalExp() {
    int64_t total = 0;
    for (int32_t size = 0; size < 3; ++size)
        total += int64_t(viewModel->Selection(size)->get_Value()) * OrbExp(viewModel->Orb(size)->get_Value());
    // The sum is kept in 64 bits and clamped, so a large selection stops at INT32_MAX instead of
    // wrapping to a negative number.
    const int32_t value = int32_t(std::clamp<int64_t>(total, 0, INT32_MAX));
    viewModel->get_TotalExp()->set_Value(value);
    return value;
}

// Tells whether the current selection would bring the character to the experience of its highest
// level. With a cap row at 10000 and a character at 9500, a selection worth 500 gives true and one
// worth 499 gives false.
bool ExpSelectionPopupCommand::CheckLevelMax() {
    // Runs before the character test on purpose: publishing the total is a side effect that the
    // view relies on, even when the answer is false.
    const int32_t total = CalculateTotalExp();
    if (!character) return false;
    MCharacterLevelTable* cap = nullptr;
    const int32_t maxLevel = character->get_MaxLevel();
    EachLevelRow([&cap, maxLevel](MCharacterLevelTable* row) {
        // Takes the first row at or above the max level, which relies on the table being in
        // ascending level order. Without such a row there is no cap and the answer is false.
        if (row->get_Level() < maxLevel) return true;
        cap = row;
        return false;
    });
    // Widened to 64 bits because the total may already be INT32_MAX before the character's own
    // experience is added.
    return cap != nullptr && int64_t(total) + character->get_Exp() >= cap->get_TotalExp();
}

// Builds two parallel lists with one entry per size, so position links an id to its quantity.
// Sizes with a count of 0 stay in the lists, and a missing orb gets id 0.
void ExpSelectionPopupCommand::StrengthenExp(int32_t small, int32_t medium, int32_t large, SuccessAction* success) {
    auto* ids = managed::New<IntList>();
    auto* quantities = managed::New<IntList>();
    const int32_t counts[] = {small, medium, large};
    for (int32_t size = 0; size < 3; ++size) {
        MItem* orb = viewModel->Orb(size)->get_Value();
        ids->Add(orb != nullptr ? orb->get_Id() : 0);
        quantities->Add(counts[size]);
    }
    UseSpecialNode(ids, quantities, success);
}

void ExpSelectionPopupCommand::UseSpecialNode(IntList* itemIds, IntList* quantities, SuccessAction* success) {
    ExpSelectionPopupCommand* self = this;
    managed::New<::Vantor::Common::Api::SoulPieceApi>()->UpdateSpecialNode(
        character ? character->get_Id() : 0, itemIds, quantities,
        managed::NewDelegate<::Vantor::Common::Api::SoulPieceApi::SpecialCallback>(
            [self, success](CharacterModel* updated, bool reachedMaxLevel) {
                // The updated character is only stored here. The model keeps the old one while the
                // gauge animates, and UpdateCharacter swaps it in afterwards.
                self->response = updated;
                if (success != nullptr) success->Invoke(reachedMaxLevel);
            }));
}

void ExpSelectionPopupCommand::UpdateCharacter() {
    // Without a pending reply there is nothing to apply, so a second call does nothing.
    if (!response) return;
    CharacterModel* updated = response.Get();
    // Has to precede ApplyCurrentItemToView, which publishes this member to the model.
    character = updated;
    ApplyCurrentItemToView();
    // Tells whoever opened the popup about the new character. The callback is optional.
    if (expUpdateExecuted) expUpdateExecuted->Invoke(updated);
    response = nullptr;
}

// --- orb counter ---

void ExpOrbSelector::Initialize(MItem* item) {
    if (thumbnail) {
        thumbnail->Initialize(item);
        thumbnail->set_ThumbnailDepth(7);
    }
    SetText(selectionLabel.Get(), S("\u00d7" + std::to_string(current)));
    // The selector starts out disabled and shows "---" through ShowEnabled, which overwrites the
    // count set above. It becomes usable when set_Possession receives a positive amount.
    isEnabled = false;
    possession = 0;
    ShowEnabled();
}

void ExpOrbSelector::set_Possession(int32_t value) {
    possession = value;
    SetText(possessionLabel.Get(), S("\u00d7" + std::to_string(value)));
    // Buttons need both a held orb and a character below max level. The thumbnail color below
    // depends on the held amount alone, so a held orb keeps its normal color at max level.
    set_IsEnabled(value > 0 && !isLevelMax);
    if (thumbnail) {
        if (auto* widget = thumbnail->get_ThumbnailWidget())
            widget->set_color(value > 0 ? ::Vantor::Common::UIParts::get_EnableColor().ToColor()
                                        : ::Vantor::Common::UIParts::get_DisableColor().ToColor());
    }
}

void ExpOrbSelector::set_MaxValue(int32_t value) {
    if (value == maxValue) return;
    maxValue = value;
    // Announces the unchanged current value, not the new maximum, so that the view recomputes the
    // total and the limit state.
    Announce();
}

// Writes the value without comparing it to maxValue, so the caller supplies one in range. An equal
// value returns early and raises no ValueChanged.
void ExpOrbSelector::set_CurrentValue(int32_t value) {
    if (value == current) return;
    current = value;
    Announce();
}

void ExpOrbSelector::set_IsCharacterLevelMax(bool value) {
    isLevelMax = value;
    // Passing false only clears the mark. The buttons come back with the next set_Possession or
    // set_IsEnabled call.
    if (value) set_IsEnabled(false);
}

void ExpOrbSelector::set_IsEnabled(bool value) {
    isEnabled = value;
    ShowEnabled();
}

// Brings both buttons and the count label in line with isEnabled. Each button carries a child
// named "Disabled" that is shown in the opposite state, and its collider is switched off so that a
// disabled button takes no touches.
void ExpOrbSelector::ShowEnabled() {
    for (GameObject* button : {minusButton.Get(), plusButton.Get()}) {
        if (!managed::IsAlive(button)) continue;
        if (MorvaEngine::Transform* disabled = button->get_transform()->Find(MORVA_LITERAL("Disabled")))
            disabled->get_gameObject()->SetActive(!isEnabled);
        if (auto* collider = button->GetComponent<MorvaEngine::BoxCollider>()) collider->set_enabled(isEnabled);
    }
    SetText(selectionLabel.Get(), isEnabled ? S("\u00d7" + std::to_string(current)) : MORVA_LITERAL("---"));
}

void ExpOrbSelector::IncreaseAmount() {
    // Limit mode is set by the view once the selection reaches the level cap; it blocks only
    // increases, so the player can still step back. The sum is widened so that a count at
    // INT32_MAX cannot overflow. With a maximum of 5, a count of 4 goes to 5 and a count of 5
    // stays.
    if (IsLimitMode || int64_t(current) + 1 > maxValue) return;
    Widgets::PlaySe(SeEvent::PlusMinus);
    ++current;
    Announce();
}

void ExpOrbSelector::DecreaseAmount() {
    if (current <= 0) return;
    // The sound comes after the limit test, so a held button goes silent when it reaches 0.
    Widgets::PlaySe(SeEvent::PlusMinus);
    --current;
    Announce();
}

void ExpOrbSelector::Announce() {
    // A disabled selector keeps its "---" text, but listeners are still told the value.
    if (isEnabled) SetText(selectionLabel.Get(), S("\u00d7" + std::to_string(current)));
    if (ValueChanged) ValueChanged->Invoke(current);
}

void ExpOrbSelector::PlusButtonClick() {
    // The first step happens at once on the press. Later steps come from Update while pressed
    // stays set, and the timers restart so that an earlier hold does not carry over.
    IncreaseAmount();
    pressed = true;
    increaseMode = true;
    pressTime = 0.0f;
    holdingIntervalCounter = 0.0f;
}

void ExpOrbSelector::MinusButtonClick() {
    DecreaseAmount();
    pressed = true;
    increaseMode = false;
    pressTime = 0.0f;
    holdingIntervalCounter = 0.0f;
}

void ExpOrbSelector::ButtonRelease() {
    // Ends the repeat. Without this call Update would go on stepping in the last direction.
    pressed = false;
    pressTime = 0.0f;
    holdingIntervalCounter = 0.0f;
}

void ExpOrbSelector::Update() {
    if (!pressed) return;
    const float dt = MorvaEngine::Time::get_deltaTime();
    pressTime += dt;
    // The hold delay has to pass before the interval counter starts, so a short tap changes the
    // count by one only.
    if (pressTime <= holdTime) return;
    holdingIntervalCounter += dt;
    if (holdingIntervalCounter < holdingValueChangeInterval) return;
    // Subtracting the interval instead of zeroing the counter keeps the remainder, so the repeat
    // rate does not drift with the frame rate. With an interval of 0.1 and frames of 0.04, the
    // third frame reaches 0.12, makes one step and carries 0.02 over. At most one step is made in
    // a frame.
    holdingIntervalCounter -= holdingValueChangeInterval;
    if (increaseMode) {
        IncreaseAmount();
    } else {
        DecreaseAmount();
    }
}

// --- scene ---

void ExpSelectionPopupScene::RegisteringTaskPhase() {
    MorvaEngine::Transform* parent = get_transform()->get_parent();
    // Looks for the panel among this object's siblings. If it is not there, the transition target
    // is left alone.
    MorvaEngine::Transform* main = parent != nullptr ? parent->Find(MORVA_LITERAL("MainPanel")) : nullptr;
    if (main != nullptr) set_PopupTransitionTarget(main->get_gameObject());
    ExpSelectionPopupScene* self = this;
    RegisterTask(managed::NewDelegate<System::Action>([self] { self->Initialize(); }));
}

void ExpSelectionPopupScene::Initialize() {
    viewModel = managed::New<ExpSelectionPopupViewModel>();
    Model::SceneParameter* bag =
        ::Vantor::Common::SceneManager::get_Instance()->GetParameter(::Vantor::Common::Scenes::SoulTreeOrbSelectPopup);
    CharacterModel* character = bag->Get<CharacterModel*>("character", nullptr);
    // An opener that passes no character or texture gets the empty character and a black texture,
    // so the command always has both. The callback may stay null, as UpdateCharacter tests it.
    if (character == nullptr) character = CharacterModel::get_EmptyCharacter();
    auto* texture = bag->Get<MorvaEngine::Texture2D*>("expmax_tex", nullptr);
    if (texture == nullptr) texture = MorvaEngine::Texture2D::get_blackTexture();
    auto* callback = bag->Get<ExpSelectionPopupCommand::ResultAction*>("callback", nullptr);
    command = managed::New<ExpSelectionPopupCommand>(viewModel.Get(), character, texture, callback);
    // The view binds its handlers before the values are filled in, so the changes made by the next
    // line reach them.
    if (view) view->Initialize(viewModel.Get(), command.Get());
    command->ApplyCurrentItemToView();
    CompleteTask();
}

void ExpSelectionPopupScene::OnClickCancel() { Close(); }

// --- view ---

ExpOrbSelector* ExpSelectionPopupView::Selector(int32_t size) const {
    return size == 0 ? smallSelector.Get() : size == 1 ? mediumSelector.Get() : largeSelector.Get();
}

void ExpSelectionPopupView::Initialize(ExpSelectionPopupViewModel* model, ExpSelectionPopupCommand* popupCommand) {
    viewModel = model;
    command = popupCommand;
    SetEnableStrengthenButton(false);
    if (progressWidthTween) {
        // The end of this width animation is what applies the server's reply, through
        // GaugeAnimationFinished.
        progressWidthTween->AddOnFinished(
            managed::NewDelegate<UITweener::Callback>(this, &ExpSelectionPopupView::GaugeAnimationFinished));
    }
    ExpSelectionPopupView* self = this;
    using CharacterArgs = Pinwale::PropertyChangedEventArgs<CharacterModel*>;
    using IntArgs = Pinwale::PropertyChangedEventArgs<int32_t>;
    using ItemArgs = Pinwale::PropertyChangedEventArgs<MItem*>;
    model->get_Character()->Bind(managed::NewDelegate<Pinwale::EventHandler<CharacterArgs>>(
        [self](System::Object*, CharacterArgs* e) { self->OnCharacter(e->get_NewValue()); }));
    model->get_TotalExp()->Bind(managed::NewDelegate<Pinwale::EventHandler<IntArgs>>(
        [self](System::Object*, IntArgs* e) { self->OnTotalExp(e->get_NewValue()); }));
    for (int32_t size = 0; size < 3; ++size) {
        // A change of orb resets its selector and then attaches ValueChanged, which links the
        // counter to the model.
        model->Orb(size)->Bind(
            managed::NewDelegate<Pinwale::EventHandler<ItemArgs>>([self, size](System::Object*, ItemArgs* e) {
                ExpOrbSelector* selector = self->Selector(size);
                if (!managed::IsAlive(selector)) return;
                selector->Initialize(e->get_NewValue());
                selector->ValueChanged = managed::NewDelegate<ExpOrbSelector::ValueAction>([self, size](int32_t n) {
                    // The selection must be stored before CheckLimitMode, because the command sums
                    // the counts from the model and not from the selectors.
                    self->viewModel->Selection(size)->set_Value(n);
                    self->CheckLimitMode();
                });
            }));
        model->Possession(size)->Bind(
            managed::NewDelegate<Pinwale::EventHandler<IntArgs>>([self, size](System::Object*, IntArgs* e) {
                ExpOrbSelector* selector = self->Selector(size);
                if (!managed::IsAlive(selector)) return;
                // The held amount is also the most that can be selected. Possession is set first
                // so that the selector is already enabled when set_MaxValue announces and
                // refreshes its label.
                selector->set_Possession(e->get_NewValue());
                selector->set_MaxValue(e->get_NewValue());
            }));
    }
    if (expMaxTexture) expMaxTexture->set_mainTexture(model->get_ExpMaxBalloonTexture()->get_Value());
}

void ExpSelectionPopupView::OnTotalExp(int32_t total) {
    SetText(totalExpLabel.Get(), S(std::to_string(total)));
    // The button works only with a positive total, so an empty selection cannot be sent.
    SetEnableStrengthenButton(total > 0);
    CharacterModel* character = viewModel->get_Character()->get_Value();
    if (character != nullptr)
        UpdateExp(character, int32_t(std::min<int64_t>(int64_t(total) + character->get_Exp(), INT32_MAX)));
}

void ExpSelectionPopupView::OnCharacter(CharacterModel* character) {
    if (character == nullptr) return;
    SetText(currentLevelLabel.Get(), S(std::to_string(character->get_Level())));
    // A character at max level has no next level to measure against, so the branch writes fixed
    // texts and a full bar, disables the selectors and returns without calling UpdateExp.
    if (character->get_IsLevelMax()) {
        isLevelMaxMode = true;
        Widgets::Show(levelMaxPanel.Get(), true);
        SetText(progressLabel.Get(), MORVA_LITERAL("[ffff00]MAX[-]"));
        if (currentExpBar) currentExpBar->set_value(1.0f);
        SetText(leftExpLabel.Get(), MORVA_LITERAL("0"));
        SetText(afterLevelLabel.Get(), MORVA_LITERAL("--"));
        for (int32_t size = 0; size < 3; ++size) {
            if (ExpOrbSelector* selector = Selector(size); managed::IsAlive(selector)) {
                selector->set_IsCharacterLevelMax(true);
                selector->set_IsEnabled(false);
            }
        }
        if (expMaxBalloonSprite) expMaxBalloonSprite->get_gameObject()->SetActive(false);
        return;
    }
    isLevelMaxMode = false;
    // Called with the character's own experience, so both bars show the same value until orbs are
    // selected.
    UpdateExp(character, character->get_Exp());
}

// Finds the highest level the experience pays for, without going past the character's max level.
// With rows at 0, 100 and 300 for levels 1 to 3, an experience of 250 gives level 2, and 400 gives
// level 3, or level 2 if that is the maximum.
MCharacterLevelTable* ExpSelectionPopupView::GetLevelTableFromExp(int32_t exp) {
    CharacterModel* character = viewModel ? viewModel->get_Character()->get_Value() : nullptr;
    const int32_t maxLevel = character != nullptr ? character->get_MaxLevel() : INT32_MAX;
    MCharacterLevelTable* found = nullptr;
    EachLevelRow([&found, exp, maxLevel](MCharacterLevelTable* row) {
        if (row->get_TotalExp() <= exp && row->get_Level() <= maxLevel) found = row;
        // Goes through every row and keeps the last match, so rows have to be in ascending order
        // for it to be the highest.
        return true;
    });
    return found;
}

// Gives null for a level the table lacks, which is how UpdateExp notices that there is no next
// level.
MCharacterLevelTable* ExpSelectionPopupView::GetLevelTableFromLevel(int32_t level) {
    MCharacterLevelTable* found = nullptr;
    EachLevelRow([&found, level](MCharacterLevelTable* row) {
        if (row->get_Level() != level) return true;
        found = row;
        return false;
    });
    return found;
}

// Previews the given experience against the character's current level. If that level starts at 100
// and the next at 300, a character at 150 previewed at 250 has a span of 200, 50 left, the text
// "150/200", and bars at 0.25 and 0.75.
void ExpSelectionPopupView::UpdateExp(CharacterModel* character, int32_t exp) {
    if (character == nullptr) return;
    MCharacterLevelTable* reached = GetLevelTableFromExp(exp);
    if (reached == nullptr) return;
    SetText(afterLevelLabel.Get(), S(std::to_string(reached->get_Level())));
    MCharacterLevelTable* cur = GetLevelTableFromLevel(character->get_Level());
    MCharacterLevelTable* next = GetLevelTableFromLevel(character->get_Level() + 1);
    // Chosen where the table lacks the character's level or the next one: the preview stays as it was.
    if (cur == nullptr || next == nullptr) return;
    const int64_t span = int64_t(next->get_TotalExp()) - cur->get_TotalExp();
    // A span of zero or less gives a full bar instead of a division by zero.
    auto ratio = [span](int64_t part) { return span > 0 ? float(double(part) / double(span)) : 1.0f; };
    // Held at 0 once the preview passes the next level, where the difference would turn negative.
    SetText(leftExpLabel.Get(), S(std::to_string(std::max<int64_t>(int64_t(next->get_TotalExp()) - exp, 0))));
    SetText(progressLabel.Get(), S(std::to_string(int64_t(exp) - cur->get_TotalExp()) + "/" + std::to_string(span)));
    isLevelUp = false;
    if (currentExpBar) currentExpBar->set_value(ratio(int64_t(character->get_Exp()) - cur->get_TotalExp()));
    if (additionalExpBar) additionalExpBar->set_value(ratio(int64_t(exp) - cur->get_TotalExp()));
    // A preview that crosses into a higher level fills the bar and caps the text: in the example
    // above, 350 would read "250/200" and is replaced by "200/200". The isLevelUp flag is kept for
    // GaugeAnimationFinished, which picks its animation from it.
    if (reached->get_Level() > character->get_Level() || character->get_Level() >= character->get_MaxLevel()) {
        if (additionalExpBar) additionalExpBar->set_value(1.0f);
        SetText(progressLabel.Get(), S(std::to_string(span) + "/" + std::to_string(span)));
        isLevelUp = true;
    }
}

void ExpSelectionPopupView::CheckLimitMode() {
    // Besides giving the answer, this call publishes the new total, so it is also what refreshes
    // the preview after each counter step.
    const bool limit = command->CheckLevelMax();
    for (int32_t size = 0; size < 3; ++size) {
        // The limit covers all three sizes at once: when the cap is reached through small orbs,
        // medium and large ones cannot be added either.
        if (ExpOrbSelector* selector = Selector(size); managed::IsAlive(selector)) selector->set_IsLimitMode(limit);
    }
    // The balloon marks a selection that reaches the cap, so it stays hidden for a character that
    // is already there.
    if (expMaxBalloonSprite) expMaxBalloonSprite->get_gameObject()->SetActive(limit && !isLevelMaxMode);
}

void ExpSelectionPopupView::SetEnableStrengthenButton(bool enabled) {
    strengthenEnabled = enabled;
    if (strengthenButton) strengthenButton->set_isEnabled(enabled);
}

void ExpSelectionPopupView::OnClickOk() {
    int32_t counts[3];
    // The counts come from the model, which the selectors update on every step.
    for (int32_t size = 0; size < 3; ++size) counts[size] = viewModel->Selection(size)->get_Value();
    command->StrengthenExp(
        counts[0], counts[1], counts[2],
        managed::NewDelegate<ExpSelectionPopupCommand::SuccessAction>(this, &ExpSelectionPopupView::OnStrengthened));
}

// Starts the gauge animation once the server has answered. An animated sprite takes the place of
// the additional bar, and the model keeps the old character until the gauge is full.
void ExpSelectionPopupView::OnStrengthened(bool reachedMaxLevel) {
    if (animatedExpBarSprite) animatedExpBarSprite->get_gameObject()->SetActive(true);
    if (progressWidthTween && additionalExpBar && additionalExpBarSprite) {
        // The tween ends at the width the preview bar covered: a bar value of 0.75 on a sprite 200
        // wide gives 150. The fraction is cut off.
        progressWidthTween->to = int32_t(additionalExpBar->get_value() * float(additionalExpBarSprite->get_width()));
        progressWidthTween->ResetToBeginning();
    }
    if (additionalExpBarSprite) additionalExpBarSprite->get_gameObject()->SetActive(false);
    if (progressLabel) progressLabel->get_gameObject()->SetActive(false);
    // Kept for GaugeAnimationFinished, which shows the reward popup only if this is set.
    beingLevelMax = reachedMaxLevel;
    Widgets::PlaySe(SeEvent::PlayResultExp);
    if (progressWidthTween) progressWidthTween->PlayForward();
    // Blocks input during the animation, so no second request can be started from the popup.
    // AnimationFinished lifts it.
    Widgets::Show(touchBlocker.Get(), true);
}

void ExpSelectionPopupView::GaugeAnimationFinished() {
    Widgets::PlaySe(SeEvent::StopResultExp);
    // This flag has to be read before the selectors are reset below: setting them to 0 redraws the
    // preview through ValueChanged, and UpdateExp then clears it.
    if (isLevelUp) {
        Widgets::Show(gaugeMaxEffect.Get(), true);
        Widgets::Show(levelUpAnimation.Get(), true);
        // Invoke finds its method by name, so these strings must match the names bound at the end
        // of the file. Renaming one of the methods means changing both places.
        Invoke(MORVA_LITERAL("InActiveGaugeMaxEffect"), 0.7f);
        if (afterLevelAlphaTween) {
            afterLevelAlphaTween->ResetToBeginning();
            afterLevelAlphaTween->PlayForward();
        }
        Widgets::PlaySe(SeEvent::ResultRankupLogo);
        if (beingLevelMax) Invoke(MORVA_LITERAL("ShowFirstLevelUpPopup"), 0.6f);
        // The level-up effects get 4 seconds before the display is restored. The gauge effect and
        // the reward popup fall within that time, at 0.7 and 0.6 seconds.
        Invoke(MORVA_LITERAL("AnimationFinished"), 4.0f);
    } else {
        AnimationFinished();
    }
    for (int32_t size = 0; size < 3; ++size) {
        ExpOrbSelector* selector = Selector(size);
        // The spent orbs are no longer selected. Each reset also passes through ValueChanged,
        // which brings the total down to 0 and disables the strengthen button.
        if (managed::IsAlive(selector) && selector->get_CurrentValue() != 0) selector->set_CurrentValue(0);
    }
    // Applied after the counters are cleared, so the new held amounts do not meet the old
    // selection.
    command->UpdateCharacter();
    if (CharacterModel* c = viewModel->get_Character()->get_Value())
        SetText(afterLevelLabel.Get(), S(std::to_string(c->get_Level())));
}

// Undoes what OnStrengthened set up: the animated sprite gives way to the normal bars, the
// progress text returns and input is allowed again. It runs directly when no level was gained and
// after the delay otherwise.
void ExpSelectionPopupView::AnimationFinished() {
    if (animatedExpBarSprite) animatedExpBarSprite->get_gameObject()->SetActive(false);
    if (currentExpBarSprite) currentExpBarSprite->get_gameObject()->SetActive(true);
    if (additionalExpBarSprite) additionalExpBarSprite->get_gameObject()->SetActive(true);
    if (progressLabel) progressLabel->get_gameObject()->SetActive(true);
    if (afterLevelAlphaTween) {
        // Rewinding before disabling leaves the label at the tween's starting alpha instead of
        // somewhere in mid-fade.
        afterLevelAlphaTween->ResetToBeginning();
        afterLevelAlphaTween->set_enabled(false);
    }
    Widgets::Show(touchBlocker.Get(), false);
    Widgets::Show(levelUpAnimation.Get(), false);
    viewModel->get_Character()->ForceUpdate();
}

void ExpSelectionPopupView::InActiveGaugeMaxEffect() { Widgets::Show(gaugeMaxEffect.Get(), false); }

// Shows the gold reward for reaching max level. It runs after UpdateCharacter, so rarity, name and
// max level come from the updated character. The reward model is built only for the popup, and
// nothing is requested from the server here.
void ExpSelectionPopupView::ShowFirstLevelUpPopup() {
    CharacterModel* character = viewModel->get_Character()->get_Value();
    if (character == nullptr) return;
    const std::string rarity = std::to_string(character->get_Rarity());
    // The amount depends on rarity through the constant's name: rarity 5 reads the one ending in
    // "rarity_5". If that constant does not exist, the popup shows 0.
    int32_t amount = 0;
    if (auto* constant = Model::Orvels::MConstant::LoadById(
            ("character.max_level_in_spec.present_content.amount.rarity_" + rarity).c_str()))
        managed::corlib::TryParseInt32(constant->get_Value(), amount);
    auto* reward = managed::New<Model::ReceiveItemModel>();
    reward->set_ContentType(Model::RewardContentType::CommonGold);
    reward->set_ContentId(0);
    reward->set_Amount(amount);
    reward->set_ResourceId(::Vantor::Common::ItemImage::GetCommonGoldResource2DId());
    reward->set_ContentNameKey(MORVA_LITERAL("common_gold"));
    String* maxLevel = S(std::to_string(character->get_MaxLevel()));
    ::Vantor::Common::RewardGetPopup::get_Instance()->Open(
        Message("ui_achievement_reward_lv_max_title", {{"level", maxLevel}}),
        Message("ui_achievement_reward_lv_max_description",
                {{"rarity", S(::Vantor::I18n::GetMessage(MORVA_LITERAL("ui_rarity_star"), nullptr)->ToUTF8() + rarity)},
                 {"name", ::Vantor::I18n::GetMessage(character->get_Name(), nullptr)},
                 {"level", maxLevel}}),
        managed::New<::Vantor::Common::PopupButton>(Message("ui_close"), managed::NewDelegate<System::Action>([] {
                                                        ::Vantor::Common::RewardGetPopup::get_Instance()->Close();
                                                    }),
                                                    ::Vantor::Common::ButtonSoundType::Yes),
        reward, amount, false);
}

}  // namespace Vantor::Menus::SoulPiece::View::PowerUp::Exp

namespace EX = Vantor::Menus::SoulPiece::View::PowerUp::Exp;

// Bound code sees one getter per orb size, while the C++ code above reaches the same values by
// index through Orb, Selection and Possession.
MORVA_BIND(EX::ExpSelectionPopupViewModel) {
    MORVA_GETTER(Character);
    MORVA_GETTER(ExpMaxBalloonTexture);
    MORVA_GETTER(TotalExp);
    MORVA_GETTER(SmallOrb);
    MORVA_GETTER(MediumOrb);
    MORVA_GETTER(LargeOrb);
    MORVA_GETTER(SmallOrbSelectionAmount);
    MORVA_GETTER(MediumOrbSelectionAmount);
    MORVA_GETTER(LargeOrbSelectionAmount);
    MORVA_GETTER(SmallOrbPossession);
    MORVA_GETTER(MediumOrbPossession);
    MORVA_GETTER(LargeOrbPossession);
}

MORVA_BIND(EX::ExpSelectionPopupCommand) {
    MORVA_METHOD(ApplyExpMaxBalloonTexture).Params("texture");
    MORVA_METHOD(ApplyCurrentItemToView);
    MORVA_METHOD(CalculateTotalExp);
    MORVA_METHOD(CheckLevelMax);
    MORVA_METHOD(StrengthenExp);
    MORVA_METHOD(UseSpecialNode);
    MORVA_METHOD(UpdateCharacter);
}

MORVA_BIND(EX::ExpOrbSelector) {
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(possessionLabel);
    MORVA_FIELD(selectionLabel);
    MORVA_FIELD(minusButton);
    MORVA_FIELD(plusButton);
    MORVA_FIELD(ValueChanged);
    MORVA_FIELD(IsLimitMode);
    // The counters are bound as private because a direct write would skip the label update and the
    // ValueChanged call that the setters make.
    MORVA_FIELD(possession, managed::FieldAttr::Private);
    MORVA_FIELD(maxValue, managed::FieldAttr::Private);
    MORVA_FIELD(current, managed::FieldAttr::Private);
    MORVA_METHOD(Initialize).Params("item");
    MORVA_METHOD(set_Possession);
    MORVA_METHOD(set_MaxValue);
    MORVA_METHOD(set_CurrentValue);
    MORVA_METHOD(set_IsCharacterLevelMax);
    MORVA_METHOD(set_IsEnabled);
    MORVA_METHOD(IncreaseAmount);
    MORVA_METHOD(DecreaseAmount);
    MORVA_METHOD(PlusButtonClick);
    MORVA_METHOD(MinusButtonClick);
    MORVA_METHOD(ButtonRelease);
    MORVA_METHOD(Update);
}

MORVA_BIND(EX::ExpSelectionPopupScene) {
    MORVA_FIELD(view);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(OnClickCancel);
}

MORVA_BIND(EX::ExpSelectionPopupView) {
    MORVA_FIELD(totalExpLabel);
    MORVA_FIELD(expMaxBalloonSprite);
    MORVA_FIELD(expMaxTexture);
    MORVA_FIELD(currentLevelLabel);
    MORVA_FIELD(afterLevelLabel);
    MORVA_FIELD(afterLevelAlphaTween);
    MORVA_FIELD(leftExpLabel);
    MORVA_FIELD(smallSelector);
    MORVA_FIELD(mediumSelector);
    MORVA_FIELD(largeSelector);
    MORVA_FIELD(currentExpBar);
    MORVA_FIELD(additionalExpBar);
    MORVA_FIELD(currentExpBarSprite);
    MORVA_FIELD(additionalExpBarSprite);
    MORVA_FIELD(progressLabel);
    MORVA_FIELD(progressWidthTween);
    MORVA_FIELD(animatedExpBarSprite);
    MORVA_FIELD(strengthenButton);
    MORVA_FIELD(levelMaxPanel);
    MORVA_FIELD(gaugeMaxEffect);
    MORVA_FIELD(levelUpAnimation);
    MORVA_FIELD(touchBlocker);
    MORVA_METHOD(Initialize).Params("viewModel, command");
    MORVA_METHOD(OnClickOk);
    MORVA_METHOD(UpdateExp);
    MORVA_METHOD(GetLevelTableFromExp);
    MORVA_METHOD(GetLevelTableFromLevel);
    MORVA_METHOD(CheckLimitMode);
    MORVA_METHOD(SetEnableStrengthenButton);
    MORVA_METHOD(GaugeAnimationFinished);
    // This method and the two after it are started by name from GaugeAnimationFinished, so their
    // entries are needed even though no C++ code refers to the last two directly.
    MORVA_METHOD(AnimationFinished);
    MORVA_METHOD(InActiveGaugeMaxEffect);
    MORVA_METHOD(ShowFirstLevelUpPopup);
}
