/*
 * Fills and plays the two enhancement steps of the HUD, tactics and team effects, each as a title
 * band with one panel per side. EnhanceUI hands the same counting delegate to the title and both
 * panels, and the caller's callback runs on the third report. A report starts at an animator
 * bridge, which calls the component's finish handler, which runs the stored callback; panels then
 * hide themselves. Setup has to come before either step, since it loads the title images, picks
 * the animator states and trims the slots to the data. BuffItemsUI stands apart and shows icons
 * for a side's buff items.
 */
#include "game/battle/teambattle/UI/EnhanceUI.h"

#include <string>

#include "framework/core/lang/Callables.h"
#include "game/battle/teambattle/UI/HudCallbacks.h"
#include "game/battle/teambattle/UI/SetupInfo.h"
#include "game/common/AspectCameras.h"
#include "game/common/I18n.h"
#include "game/common/RawImageLoader.h"
#include "game/common/StringUtils.h"
#include "game/masterdata/records/MTeamBattleOrder.h"
#include "game/masterdata/records/MTeamEffect.h"
#include "game/menus/quest-stage-select/prepare/QuestStageSelectPrepareCommand.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/StaticRoot.h"
#include "platform/managed/String.h"
#include "scripting-api/animation/Animator.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/core/widgets/UIWidget.h"

namespace Vantor::Games::TeamBattleCore::UI {

using System::String;
using ::Vantor::I18n;
using ::Vantor::Model::Orvels::MTeamEffect;

namespace enhanceui {
// Shared by the tactics and the team-effect animators, so both need a state of this name.
constexpr const char* kHideStateName = "EnhanceHide";
constexpr MorvaEngine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr MorvaEngine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

String* Text(const char* s) { return String::New(s); }
// From the start, on all layers.
void PlayFromStart(MorvaEngine::Animator* animator, String* state) {
    // The explicit start time of 0 makes a state that is already playing begin again. The title
    // band needs this because both steps play the same state.
    if (animator != nullptr && state != nullptr) animator->Play(state, -1, 0.0f);
}
void SetActive(MorvaEngine::Component* c, bool flag) {
    // Accepts a null or destroyed component, which a direct call through the pointer would not.
    if (managed::IsAlive(c)) c->get_gameObject()->SetActive(flag);
}

// Ties one bonus getter of the team effect to the message key and the sprite name of its line.
struct Stat {
    int32_t (MTeamEffect::*bonus)() const;
    const char* attributeKey;
    const char* icon;
};
// The order of the rows is the order of the lines on screen. A further bonus needs only a further
// row, as GetDescriptionItemsFromModel walks the whole table.
constexpr Stat kStats[] = {{&MTeamEffect::get_Atk, "common_atk", "ico_attack"},
                           {&MTeamEffect::get_Def, "common_def", "ico_defense"},
                           {&MTeamEffect::get_Hp, "common_hp", "ico_hp"},
                           {&MTeamEffect::get_Crt, "common_crt", "ico_critical"},
                           {&MTeamEffect::get_Sp, "common_sp", "ico_skillpoint"}};
}  // namespace enhanceui
using namespace enhanceui;

// ---- title band ----

EnhanceTitleUI::EnhanceTitleUI()
    : tacticsTitleTextureName(Text("tx_operation")), teamEffectsTitleTextureName(Text("tx_teameffect")) {}

// Starts both loads and returns without waiting. An image that arrives after its title has been
// shown only fills the cache; the running band is not refreshed, and the next play picks it up.
void EnhanceTitleUI::Setup() {
    auto* self = this;
    ::Vantor::Common::LocalizeImageLoader::LoadAsync(
        tacticsTitleTextureName,
        managed::NewDelegate<::Vantor::Common::RawImageLoader::Callback>(
            [self](String*, MorvaEngine::Texture2D* texture) { self->tacticsTextureCache = texture; }));
    ::Vantor::Common::LocalizeImageLoader::LoadAsync(
        teamEffectsTitleTextureName,
        managed::NewDelegate<::Vantor::Common::RawImageLoader::Callback>(
            [self](String*, MorvaEngine::Texture2D* texture) { self->teamEffectsTextureCache = texture; }));
}

void EnhanceTitleUI::Show(MorvaEngine::Texture* texture) {
    // Before its image has arrived the band shows no texture.
    if (effectTextTexture) {
        effectTextTexture->set_mainTexture(texture);
        // The widget takes the image's own size, since the two localized titles may differ in
        // width and height. Without an image the previous size stays.
        if (texture != nullptr) {
            effectTextTexture->set_width(texture->get_width());
            effectTextTexture->set_height(texture->get_height());
        }
    }
    if (hightlightTexture) {
        hightlightTexture->set_width(100);
        hightlightTexture->set_height(100);
    }
    PlayFromStart(effectAnimator.Get(), Text(AnimationStateName));
}

void EnhanceTitleUI::PlayTacticsAnimation(System::Action* callback) {
    onCompletedTacticsAnimation = callback;
    // Both titles share one bridge, so the handler is set anew before each play. Otherwise the end
    // of this run would be reported to the other step's callback.
    if (finishedEventBridge)
        finishedEventBridge->Initialize(
            managed::NewDelegate<System::Action>(this, &EnhanceTitleUI::OnFinishedTacticsAnimation));
    Show(tacticsTextureCache.Get());
}

void EnhanceTitleUI::PlayTeamEffectsAnimation(System::Action* callback) {
    onCompletedTeamEffectsAnimation = callback;
    if (finishedEventBridge)
        finishedEventBridge->Initialize(
            managed::NewDelegate<System::Action>(this, &EnhanceTitleUI::OnFinishedTeamEffectsAnimation));
    Show(teamEffectsTextureCache.Get());
}

// The callback stays stored after it has run and is replaced by the next play, unlike in the
// panels, which clear theirs.
void EnhanceTitleUI::OnFinishedTacticsAnimation() { CallIfSet(onCompletedTacticsAnimation.Get()); }
void EnhanceTitleUI::OnFinishedTeamEffectsAnimation() { CallIfSet(onCompletedTeamEffectsAnimation.Get()); }

void EnhanceTitleUI::ReleaseTexture() {
    if (tacticsTextureCache) MorvaEngine::Object::Destroy(tacticsTextureCache.Get());
    if (teamEffectsTextureCache) MorvaEngine::Object::Destroy(teamEffectsTextureCache.Get());
    // With the caches emptied, a second release does nothing and a later play shows the band
    // without a texture.
    tacticsTextureCache = nullptr;
    teamEffectsTextureCache = nullptr;
}

// ---- tactics panel ----

String* TacticsEnhanceUI::BackgroundSpriteName(int32_t tactics) {
    // Orders 1, 2 and 3 have their own background. Another value gives an empty name, so a new
    // order needs a case here.
    switch (tactics) {
        case 1:
            return Text("seat_atk2");
        case 2:
            return Text("seat_hp2");
        case 3:
            return Text("seat_crt2");
        default:
            return String::Empty();
    }
}

// Has to run before PlayAnimation: it sets the state name, and without one the slide does not
// start and the callback does not come.
void TacticsEnhanceUI::Setup(TeamSetupInfo* info) {
    Model::Orvels::MTeamBattleOrder* t = info->get_Tactics();
    if (t == nullptr) {
        // A side without its order row shows an empty panel (the record's set-up warned).
        titleBg->set_spriteName(String::Empty());
        titleLabel->set_text(String::Empty());
        descriptionLabel->set_text(String::Empty());
    } else {
        titleBg->set_spriteName(BackgroundSpriteName(static_cast<int32_t>(t->get_Tactics())));
        titleLabel->set_text(I18n::GetMessage(t->get_Name()));
        // Fills the named placeholder in the localized description: with a bonus of 15, the text
        // "15" goes in for "value".
        auto* values = managed::New<managed::Dictionary<String*, String*>>();
        values->set_Item(Text("value"), String::New(std::to_string(t->get_BonusParam())));
        descriptionLabel->set_text(I18n::GetMessage(t->get_DescriptionShort(), values));
    }
    if (animatorBridge)
        animatorBridge->Initialize(managed::NewDelegate<System::Action>(this, &TacticsEnhanceUI::OnFinishedAnimation));
    // The two sides use separate states, so the animator needs both.
    stateName = Text(info->IsMine ? "TacticsSlideInOut" : "TacticsSlideInOutRev");
}

void TacticsEnhanceUI::PlayAnimation(System::Action* callback) {
    onCompletedAnimation = callback;
    PlayFromStart(tacticsAnimator.Get(), stateName);
}

// The callback runs first, while the panel is still active, and the clearing and hiding follow. A
// callback must therefore not restart this same panel, or its new run would be cleared and hidden
// at once.
void TacticsEnhanceUI::OnFinishedAnimation() {
    CallIfSet(onCompletedAnimation.Get());
    CompleteAnimation();
}

// Serves as the normal clean-up after the slide and as the way to cut it short. In the second case
// the stored callback is dropped without being run, so whoever cuts the step short has to carry on
// by itself.
void TacticsEnhanceUI::CompleteAnimation() {
    onCompletedAnimation = nullptr;
    // The hide state is requested before the object is switched off, while the animator can still
    // take the call.
    if (tacticsAnimator) tacticsAnimator->Play(Text(kHideStateName));
    get_gameObject()->SetActive(false);
}

// ---- one team effect ----

void TeamEffectsDescriptionItemUI::Setup(String* icon, String* attribute, int32_t value) {
    iconSprite->set_spriteName(icon);
    attributeLabel->set_text(attribute);
    valueLabel->set_text(Utils::StringUtils::GetStringValueWithSign(value));
    // Only negative values are red; zero would be green, but GetDescriptionItemsFromModel leaves
    // zero bonuses out.
    valueLabel->set_color(value < 0 ? kRed : kGreen);
}

void TeamEffectsDescriptionItemUI::SetActive(bool flag) { get_gameObject()->SetActive(flag); }

TeamEffectsSingleUI::TeamEffectsSingleUI()
    : descriptionItems(managed::New<managed::List<TeamEffectsDescriptionItemUI*>>()) {}

// Builds one item per bonus that is not zero, in table order. An effect with attack 10, defense 0
// and HP -5 gives two items, attack and then HP.
TeamEffectsSingleUI::ItemList* TeamEffectsSingleUI::GetDescriptionItemsFromModel(MTeamEffect* effect) {
    auto* items = managed::New<ItemList>();
    for (const Stat& stat : kStats) {
        const int32_t value = (effect->*stat.bonus)();
        if (value == 0) continue;
        auto* item = managed::New<Item>();
        item->AttributeName = I18n::GetMessage(Text(stat.attributeKey));
        item->IconName = Text(stat.icon);
        item->Value = value;
        items->Add(item);
    }
    return items;
}

void TeamEffectsSingleUI::Setup(bool isMine, MTeamEffect* effect) {
    ItemList* items = GetDescriptionItemsFromModel(effect);
    // Lines beyond the bonuses are hidden and dropped; bonuses beyond the lines are not shown.
    for (int32_t i = descriptionItems->get_Count() - 1; i >= items->get_Count(); --i) {
        descriptionItems->get_Item(i)->SetActive(false);
        descriptionItems->RemoveAt(i);
    }
    for (int32_t i = 0; i < descriptionItems->get_Count(); ++i) {
        // In range, because the trimming above left no more lines than there are items.
        Item* item = items->get_Item(i);
        descriptionItems->get_Item(i)->Setup(item->IconName, item->AttributeName, item->Value);
    }
    auto* values = managed::New<managed::Dictionary<String*, String*>>();
    // The rarity condition is optional. The key is put in even without a value, so the name's
    // placeholder is still replaced, by an empty text.
    const MTeamEffect::Nullable rarity = effect->get_ConditionRarity();
    values->set_Item(Text("rarity"), rarity.hasValue ? String::New(std::to_string(rarity.value)) : String::Empty());
    title->set_text(I18n::GetMessage(effect->get_EffectName(), values));
    if (animatorBridge)
        animatorBridge->Initialize(
            managed::NewDelegate<System::Action>(this, &TeamEffectsSingleUI::OnFinishedAnimation));
    stateName = Text(isMine ? "TeamEffectsSlideInOut" : "TeamEffectsSlideInOutRev");
}

void TeamEffectsSingleUI::PlayAnimation(System::Action* callback) {
    onCompletedAnimation = callback;
    if (teamEffectsAnimator) teamEffectsAnimator->Play(stateName);
}

// Same order as in the tactics panel: report first, then clear and hide. The report goes to the
// counter in TeamEffectsEnhanceUI::PlayAnimation, which waits for the other slots.
void TeamEffectsSingleUI::OnFinishedAnimation() {
    CallIfSet(onCompletedAnimation.Get());
    CompleteAnimation();
}

void TeamEffectsSingleUI::CompleteAnimation() {
    onCompletedAnimation = nullptr;
    if (teamEffectsAnimator) teamEffectsAnimator->Play(Text(kHideStateName));
    get_gameObject()->SetActive(false);
}

// ---- team-effects panel ----

TeamEffectsEnhanceUI::TeamEffectsEnhanceUI()
    : teamEffectsSingles(managed::New<managed::List<TeamEffectsSingleUI*>>()) {}

// The panel stays hidden until PlayAnimation finds at least one slot to show.
void TeamEffectsEnhanceUI::Awake() { get_gameObject()->SetActive(false); }

int32_t TeamEffectsEnhanceUI::get_TeamEffectsCount() { return teamEffectsSingles->get_Count(); }

void TeamEffectsEnhanceUI::Setup(TeamSetupInfo* info) {
    const int32_t effects = info->TeamEffects->get_Count();
    // Drops the slots that have no effect, last one first so that the indexes stay valid. Three
    // slots and one effect leave slot 0; effects beyond the slots are not shown. The remaining
    // count also decides the layout and how many reports PlayAnimation waits for.
    for (int32_t i = teamEffectsSingles->get_Count() - 1; i >= effects; --i) {
        SetActive(teamEffectsSingles->get_Item(i), false);
        teamEffectsSingles->RemoveAt(i);
    }
    for (int32_t i = 0; i < teamEffectsSingles->get_Count(); ++i)
        teamEffectsSingles->get_Item(i)->Setup(info->IsMine, info->TeamEffects->get_Item(i));
    // Must follow the trimming, because the layout is chosen by the number of slots left.
    AdjustPosition(info->IsMine);
}

// Spreads the slots on a diagonal through the middle, mirrored between the sides. With a
// horizontal offset of 40 and three slots, the own side has its first slot at -40 and its third at
// 40, and the opponent the reverse. The vertical offsets keep their sign on both sides.
void TeamEffectsEnhanceUI::AdjustPosition(bool isMine) {
    const int32_t s = isMine ? -1 : 1;
    auto place = [&](int32_t slot, int32_t h, int32_t v) {
        UIWidget* w = teamEffectsSingles->get_Item(slot)->widget.Get();
        if (w == nullptr) return;
        // The anchors sit one unit to either side of the wanted point, so moving the point moves
        // the slot without changing the distance between its anchors.
        w->leftAnchor->absolute = h - 1;
        w->rightAnchor->absolute = h + 1;
        w->topAnchor->absolute = v + 1;
        w->bottomAnchor->absolute = v - 1;
        // The offsets were written straight into the anchors, so the widget has to be told to work
        // out its rectangle again.
        w->ResetAndUpdateAnchors();
    };
    switch (teamEffectsSingles->get_Count()) {
        case 3:
            place(0, s * threeItemHorizontalOffset, threeItemVirticalOffset);
            place(1, 0, 0);
            place(2, -s * threeItemHorizontalOffset, -threeItemVirticalOffset);
            break;
        case 2:
            place(0, s * twoItemHorizontalOffset, twoItemVirticalOffset);
            place(1, -s * twoItemHorizontalOffset, -twoItemVirticalOffset);
            break;
        case 1:
            place(0, 0, 0);
            break;
        default:
            break;
    }
}

void TeamEffectsEnhanceUI::PlayAnimation(System::Action* callback) {
    const int32_t slots = teamEffectsSingles->get_Count();
    // An empty side reports at once; otherwise EnhanceUI's count would stop at two and the step
    // would not end.
    if (slots == 0) {
        CallIfSet(callback);
        return;
    }
    get_gameObject()->SetActive(true);
    // A one-element list serves as the counter, because the delegates copy what they capture and
    // must all raise the same number.
    auto* counter = managed::New<managed::List<int32_t>>();
    counter->Add(0);
    for (TeamEffectsSingleUI* single : *teamEffectsSingles) {
        single->get_gameObject()->SetActive(true);
        single->PlayAnimation(managed::NewDelegate<System::Action>([counter, slots, callback] {
            counter->set_Item(0, counter->get_Item(0) + 1);
            // With three slots the first two reports only count and the third runs the callback.
            // Testing for equality keeps any further report from running it again.
            if (counter->get_Item(0) == slots) CallIfSet(callback);
        }));
    }
}

// The slots drop their callbacks here, so a run that is cut short does not report to the caller.
// After a normal run the slots have hidden themselves but the panel object is still active, and
// this call switches it off.
void TeamEffectsEnhanceUI::CompleteAnimation() {
    for (TeamEffectsSingleUI* single : *teamEffectsSingles) single->CompleteAnimation();
    get_gameObject()->SetActive(false);
}

// ---- buff items ----

namespace enhanceui {
// Built once, shared by every panel.
managed::Dictionary<String*, String*>* BuffSprites() {
    static managed::StaticRoot<managed::Dictionary<String*, String*>> table{managed::StaticImage::Game};
    if (table.Get() == nullptr) {
        auto* t = managed::New<managed::Dictionary<String*, String*>>();
        // The keys are the content types of the buff items and have to match them exactly:
        // "atk_up" leads to "ico_attack". SpriteNameOf answers a type that is not listed with an
        // empty name.
        const char* rows[][2] = {{"hp_up", "ico_hp"},
                                 {"atk_up", "ico_attack"},
                                 {"def_up", "ico_defense"},
                                 {"crt_up", "ico_critical"},
                                 {"sp_up", "ico_skillpoint"}};
        for (const auto& row : rows) t->set_Item(Text(row[0]), Text(row[1]));
        table = t;
    }
    return table.Get();
}
}  // namespace enhanceui

BuffItemsUI::BuffItemsUI() : buffItemSprites(managed::New<managed::List<UISprite*>>()) {}

String* BuffItemsUI::SpriteNameOf(String* contentType) {
    String* name = nullptr;
    if (contentType != nullptr && BuffSprites()->TryGetValue(contentType, &name)) return name;
    return String::Empty();
}

void BuffItemsUI::Setup(TeamSetupInfo* info) {
    for (int32_t i = 0; i < buffItemSprites->get_Count(); ++i) {
        UISprite* sprite = buffItemSprites->get_Item(i);
        // Switched off first, so an icon from an earlier set-up does not remain when the new list
        // is shorter.
        sprite->set_enabled(false);
        if (i >= info->BuffItems->get_Count()) continue;
        String* type = info->BuffItems->get_Item(i)->get_ContentType();
        // A point-up item has no icon.
        if (String::Equals(type, MORVA_LITERAL("team_battle_point_up"))) continue;
        sprite->set_enabled(true);
        sprite->set_spriteName(SpriteNameOf(type));
    }
}

// Without a widget the alpha reads as 0 and setting it has no effect.
float BuffItemsUI::get_Alpha() { return widget ? widget->get_alpha() : 0.0f; }
void BuffItemsUI::set_Alpha(float value) {
    if (widget) widget->set_alpha(value);
}

// ---- the enhancement steps ----

void EnhanceUI::Setup(TeamSetupInfo* mine, TeamSetupInfo* opponent) {
    title->Setup();
    myTeamTactics->Setup(mine);
    opponentTeamTactics->Setup(opponent);
    myTeamTeamEffects->Setup(mine);
    opponentTeamTeamEffects->Setup(opponent);
    // The title, the own panel and the opponent's panel each report once per step. This number has
    // to change with the parts that are given the counted delegate.
    maxAnimationCount = 3;
}

// Wraps the callback so that it runs on the report that brings the count to maxAnimationCount.
// Every call makes a new counter, so late reports from an earlier step do not add to the next one.
System::Action* EnhanceUI::CountedCompletion(System::Action* callback) {
    auto* counter = managed::New<managed::List<int32_t>>();
    counter->Add(0);
    auto* self = this;
    return managed::NewDelegate<System::Action>([self, counter, callback] {
        counter->set_Item(0, counter->get_Item(0) + 1);
        if (counter->get_Item(0) == self->maxAnimationCount) CallIfSet(callback);
    });
}

void EnhanceUI::PlayTacticsAnimation(System::Action* callback) {
    System::Action* done = CountedCompletion(callback);
    title->PlayTacticsAnimation(done);
    // The panels switched themselves off at the end of their last run, so they are made active
    // before their animators are asked to play.
    myTeamTactics->get_gameObject()->SetActive(true);
    opponentTeamTactics->get_gameObject()->SetActive(true);
    myTeamTactics->PlayAnimation(done);
    opponentTeamTactics->PlayAnimation(done);
}

void EnhanceUI::PlayTeamEffectsAnimation(System::Action* callback) {
    // With nothing to show on either side the title is left out as well, and the caller goes on at
    // once.
    if (get_IsSkipTeamEffectsEnhance()) {
        CallIfSet(callback);
        return;
    }
    System::Action* done = CountedCompletion(callback);
    title->PlayTeamEffectsAnimation(done);
    // A side without effects reports from inside this call, so the count still reaches three when
    // only the other side has something to play.
    myTeamTeamEffects->PlayAnimation(done);
    opponentTeamTeamEffects->PlayAnimation(done);
}

// Hides both panels and drops their callbacks, so the counted callback of a step still running
// will not come. The title band is not touched.
void EnhanceUI::CompleteTacticsAnimation() {
    myTeamTactics->CompleteAnimation();
    opponentTeamTactics->CompleteAnimation();
}

void EnhanceUI::CompleteTeamEffectsAnimation() {
    myTeamTeamEffects->CompleteAnimation();
    opponentTeamTeamEffects->CompleteAnimation();
}

void EnhanceUI::ReleaseTexture() { title->ReleaseTexture(); }

bool EnhanceUI::get_IsSkipMyTeamTeamEffectsEnhance() { return myTeamTeamEffects->get_IsSkipAnimation(); }
bool EnhanceUI::get_IsSkipOpponentTeamTeamEffectsEnhance() { return opponentTeamTeamEffects->get_IsSkipAnimation(); }
bool EnhanceUI::get_IsSkipTeamEffectsEnhance() {
    // Both sides have to agree: one side with something to play is enough for the whole step,
    // title included.
    return get_IsSkipMyTeamTeamEffectsEnhance() && get_IsSkipOpponentTeamTeamEffectsEnhance();
}

}  // namespace Vantor::Games::TeamBattleCore::UI

using namespace Vantor::Games::TeamBattleCore::UI;

// Rows name members by their exact identifiers, odd spellings included, so a member renamed in the
// class has to be renamed here as well.
MORVA_BIND(EnhanceTitleUI) {
    MORVA_FIELD(effectAnimator);
    MORVA_FIELD(finishedEventBridge);
    MORVA_FIELD(hightlightTexture);
    MORVA_FIELD(effectTextTexture);
    MORVA_FIELD(tacticsTitleTextureName);
    MORVA_FIELD(teamEffectsTitleTextureName);
    MORVA_METHOD(Setup);
    MORVA_METHOD(PlayTacticsAnimation);
    MORVA_METHOD(PlayTeamEffectsAnimation);
    MORVA_METHOD(OnFinishedTacticsAnimation);
    MORVA_METHOD(OnFinishedTeamEffectsAnimation);
    MORVA_METHOD(ReleaseTexture);
}

MORVA_BIND(TacticsEnhanceUI) {
    MORVA_FIELD(widget);
    MORVA_FIELD(titleBg);
    MORVA_FIELD(titleLabel);
    MORVA_FIELD(descriptionLabel);
    MORVA_FIELD(tacticsAnimator);
    MORVA_FIELD(animatorBridge);
    MORVA_FIELD(stateName);
    MORVA_METHOD(Setup);
    MORVA_METHOD(PlayAnimation);
    MORVA_METHOD(OnFinishedAnimation);
    MORVA_METHOD(CompleteAnimation);
}

MORVA_BIND(TeamEffectsDescriptionItemUI) {
    MORVA_FIELD(iconSprite);
    MORVA_FIELD(attributeLabel);
    MORVA_FIELD(valueLabel);
    MORVA_METHOD(Setup);
    MORVA_METHOD(SetActive);
}

MORVA_BIND(TeamEffectsSingleUI::Item) {
    MORVA_FIELD(AttributeName);
    MORVA_FIELD(IconName);
    MORVA_FIELD(Value);
}

MORVA_BIND(TeamEffectsSingleUI) {
    MORVA_FIELD(widget);
    MORVA_FIELD(title);
    MORVA_FIELD(descriptionItems);
    MORVA_FIELD(teamEffectsAnimator);
    MORVA_FIELD(animatorBridge);
    MORVA_FIELD(stateName);
    MORVA_METHOD(Setup);
    MORVA_METHOD(GetDescriptionItemsFromModel);
    MORVA_METHOD(PlayAnimation);
    MORVA_METHOD(OnFinishedAnimation);
    MORVA_METHOD(CompleteAnimation);
}

MORVA_BIND(TeamEffectsEnhanceUI) {
    MORVA_FIELD(teamEffectsSingles);
    MORVA_FIELD(threeItemVirticalOffset);
    MORVA_FIELD(threeItemHorizontalOffset);
    MORVA_FIELD(twoItemVirticalOffset);
    MORVA_FIELD(twoItemHorizontalOffset);
    MORVA_METHOD(Awake);
    MORVA_METHOD(Setup);
    MORVA_METHOD(AdjustPosition);
    MORVA_METHOD(PlayAnimation);
    MORVA_METHOD(CompleteAnimation);
    MORVA_GETTER(TeamEffectsCount);
    MORVA_GETTER(IsSkipAnimation);
}

MORVA_BIND(BuffItemsUI) {
    MORVA_FIELD(widget);
    MORVA_FIELD(buffItemSprites);
    MORVA_METHOD(Setup);
    MORVA_METHOD(SpriteNameOf);
    // Bound as a property because alpha can be read and set, while the counts and skip flags of
    // the other classes are bound as getters only.
    MORVA_PROPERTY(Alpha);
}

MORVA_BIND(EnhanceUI) {
    MORVA_FIELD(title);
    MORVA_FIELD(myTeamTactics);
    MORVA_FIELD(opponentTeamTactics);
    MORVA_FIELD(myTeamTeamEffects);
    MORVA_FIELD(opponentTeamTeamEffects);
    MORVA_FIELD(maxAnimationCount);
    MORVA_METHOD(Setup);
    MORVA_METHOD(PlayTacticsAnimation);
    MORVA_METHOD(PlayTeamEffectsAnimation);
    MORVA_METHOD(CompleteTacticsAnimation);
    MORVA_METHOD(CompleteTeamEffectsAnimation);
    MORVA_METHOD(ReleaseTexture);
    MORVA_GETTER(IsSkipMyTeamTeamEffectsEnhance);
    MORVA_GETTER(IsSkipOpponentTeamTeamEffectsEnhance);
    MORVA_GETTER(IsSkipTeamEffectsEnhance);
}
