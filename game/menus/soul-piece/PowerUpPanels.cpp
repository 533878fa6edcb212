/*
 * Fills the power-up panels of the soul-piece board: exp preview, orb feeding, level limit, link
 * slots and link skill. A caller hands over the character and piece data, and the panels look up
 * master rows and write labels, bars and sprites. Feeding keeps a selection between calls: a popup
 * returns one orb count, OrbSelected trims the other sizes, and Redraw repaints and passes the
 * projected exp to the ExpUpView. UpdatePiece must come first, since it sets the piece and the cap
 * these steps use. The strengthen click only hands the counts to a callback.
 */
#include "game/menus/soul-piece/PowerUpPanels.h"

#include <algorithm>
#include <string>

#include "framework/core/lang/Callables.h"
#include "game/common/CharacterThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/common/StringUtils.h"
#include "game/common/User.h"
#include "game/common/WidgetUtils.h"
#include "game/masterdata/records/MCharacterLevelTable.h"
#include "game/masterdata/records/MCharacterLinkSlot.h"
#include "game/masterdata/records/MItem.h"
#include "game/masterdata/records/MSoulPiece.h"
#include "game/model/CharacterLinkModel.h"
#include "game/model/CharacterModel.h"
#include "game/model/CharacterSkillModel.h"
#include "game/model/ItemModel.h"
#include "platform/managed/Array.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Delegate.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/Iteration.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/physics/Physics.h"
#include "scripting-api/rendering/Texture.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/core/widgets/UISprite.h"
#include "ui-toolkit/core/widgets/UITexture.h"
#include "ui-toolkit/interaction/UIGrid.h"
#include "ui-toolkit/interaction/UIProgressBar.h"

namespace Vantor::Menus::SoulPiece::View::PowerUp {
namespace {
using Model::CharacterModel;
using Model::Orvels::MCharacterLevelTable;
using Model::Orvels::MItem;
using Model::Orvels::MSoulPiece;
using System::String;
using Texts = System::Collections::Generic::Dictionary<String*, String*>;

String* S(const std::string& text) { return String::New(text); }
// Takes 64-bit values so that sums and differences widened by the callers are not cut back to 32
// bits on their way to a label.
String* Pair(int64_t a, int64_t b) { return S(std::to_string(a) + "/" + std::to_string(b)); }

// A label that is not alive is skipped, so a panel with a missing or destroyed widget still
// updates the rest.
void SetText(UILabel* label, String* text) {
    if (managed::IsAlive(label)) label->set_text(text);
}
void SetBar(UIProgressBar* bar, float value) {
    if (managed::IsAlive(bar)) bar->set_value(value);
}
namespace Widgets = ::Vantor::Common::Widgets;
// Without a name the lookup gets a null dictionary instead of an empty one. With a name, the
// dictionary holds that single placeholder and its value.
String* Message(const std::string& key, const char* name = nullptr, String* value = nullptr) {
    Texts* texts = nullptr;
    if (name != nullptr) {
        texts = managed::New<Texts>();
        texts->set_Item(String::New(name), value);
    }
    return ::Vantor::I18n::GetMessage(S(key), texts);
}
// These types are shown as plain amounts; PlayerSkillView adds a percent sign to the others. A
// value of 5 reads "5" for "hp" but "5%" for a type not listed here.
bool IsStatusType(const std::string& type) {
    return type == "hp" || type == "atk" || type == "def" || type == "crt" || type == "sp";
}
bool TypeIs(MSoulPiece* piece, const char* type) {
    return piece != nullptr && managed::ToUTF8(piece->get_Type()) == type;
}

// The first row of a level-table query.
MCharacterLevelTable* FirstLevelRow(const std::string& where) {
    // Returning false from the visitor ends the walk after one row. The query sets no order, so
    // the order LoadAll yields decides which row that is. The result stays null when nothing
    // matches.
    MCharacterLevelTable* found = nullptr;
    if (auto* rows = MCharacterLevelTable::LoadAll(S(where))) {
        managed::ForEach<MCharacterLevelTable*>(rows->GetEnumerator(), [&found](MCharacterLevelTable* row) {
            found = row;
            return false;
        });
    }
    return found;
}

// The Level of the last unlocked row of the node that matches; 0 without one.
int32_t LastUnlockedLevel(PieceList* unlocked, int32_t nodeId, bool (*matches)(MSoulPiece*)) {
    int32_t level = 0;
    for (int32_t i = 0; unlocked != nullptr && i < unlocked->get_Count(); ++i) {
        MSoulPiece* p = unlocked->get_Item(i);
        // There is no break, so a later match overwrites an earlier one: list order decides, not
        // the highest level. The null test comes before matches, because some predicates read the
        // row without checking it.
        if (p != nullptr && p->get_NodeId() == nodeId && matches(p)) level = p->get_Level();
    }
    return level;
}

// Takes the first fit in list order, which is the lowest fitting level only while the rows are
// sorted by level. Returns null when no row of the node fits.
MSoulPiece* FirstMasterFrom(PieceList* master, int32_t nodeId, int32_t fromLevel, bool (*matches)(MSoulPiece*)) {
    for (int32_t i = 0; master != nullptr && i < master->get_Count(); ++i) {
        MSoulPiece* p = master->get_Item(i);
        if (p != nullptr && p->get_NodeId() == nodeId && matches(p) && p->get_Level() >= fromLevel) return p;
    }
    return nullptr;
}

// Stops at the first entry with the orb's id, so several entries for one item would not be added
// up. A null orb, a missing item list and an item not held all give 0, which makes Redraw disable
// that size.
int32_t HeldAmount(MItem* orb) {
    if (orb == nullptr) return 0;
    auto* items = ::Vantor::Common::User::get_Items();
    for (int32_t i = 0; items != nullptr && i < items->get_Count(); ++i) {
        Model::BaseItemModel* item = items->get_Item(i);
        if (item != nullptr && item->get_MItemId() == orb->get_Id()) return item->get_Amount();
    }
    return 0;
}
}  // namespace

// Sits outside the unnamed namespace, so it can be called from other files. A rarity without a row
// gives 0, which LinkSlotView takes as having no slots at all.
int32_t SlotQuantityOfRarity(int32_t rarity) {
    Model::Orvels::MCharacterLinkSlot* found = nullptr;
    if (auto* rows = Model::Orvels::MCharacterLinkSlot::LoadAll(S("rarity='" + std::to_string(rarity) + "'"))) {
        managed::ForEach<Model::Orvels::MCharacterLinkSlot*>(rows->GetEnumerator(),
                                                             [&found](Model::Orvels::MCharacterLinkSlot* row) {
                                                                 found = row;
                                                                 return false;
                                                             });
    }
    return found != nullptr ? found->get_SlotQuantity() : 0;
}

// --- link-slot marker ---

void LinkSlotBaseView::set_IsLocked(bool value) {
    // An unchanged value returns before the sprite is touched, so the sprite has to start out in
    // the state that the field starts with.
    if (value == isLocked) return;
    isLocked = value;
    if (lockedSprite) lockedSprite->get_gameObject()->SetActive(value);
}

void LinkSlotBaseView::set_IsSelected(bool value) {
    if (value == isSelected) return;
    isSelected = value;
    // Switches only the sprite itself, whereas the lock above switches the sprite's whole game
    // object.
    if (selectedSprite) selectedSprite->set_enabled(value);
}

// --- exp and level preview ---

ExpUpView::ExpUpView()
    : expLabelFormat(String::New("{0}/{1}")),
      levelBeforeFormat(String::New("{0}/{1}")),
      levelAfterFormat(String::New("[ffff00]{0}[-]/{1}")) {}

// Walks all rows and keeps the one with the highest total that exp covers, so the table need not
// be sorted. With totals 0, 100 and 250, an exp of 120 gives the row at 100, and 250 gives the row
// at 250. On equal totals the later row wins. Null means there are no rows or exp lies below all
// of them.
MCharacterLevelTable* ExpUpView::ReachedRow(int32_t exp) {
    MCharacterLevelTable* reached = nullptr;
    if (auto* rows = MCharacterLevelTable::get_Levels()) {
        managed::ForEach<MCharacterLevelTable*>(rows->GetEnumerator(), [&reached, exp](MCharacterLevelTable* row) {
            if (row->get_TotalExp() <= exp && (reached == nullptr || row->get_TotalExp() >= reached->get_TotalExp()))
                reached = row;
        });
    }
    return reached;
}

// Wants an exact level, so asking for the level after the table's last one gives null; UpdateExp
// and Reset both test for that.
MCharacterLevelTable* ExpUpView::LevelRow(int32_t level) { return FirstLevelRow("level = " + std::to_string(level)); }

void ExpUpView::Initialize(CharacterModel* shown) {
    // Stored before anything else because UpdateExp reads it. The labels and bars are then cleared
    // ahead of the null check, so a null character leaves an empty panel and not the previous
    // character's numbers.
    character = shown;
    SetText(levelBeforeLabel.Get(), String::Empty());
    SetText(levelAfterLabel.Get(), String::Empty());
    SetBar(currentExpBar.Get(), 0.0f);
    SetBar(additionalExpBar.Get(), 0.0f);
    SetText(expLabel.Get(), Pair(0, 0));
    SetText(nextLevelRestExpLabel.Get(), MORVA_LITERAL("0"));
    if (shown == nullptr) return;
    SetText(levelBeforeLabel.Get(), Pair(shown->get_Level(), shown->get_MaxLevel()));
    // Passing the character's own exp previews a gain of nothing: as long as that exp lies within
    // the current level, both bars get the same ratio.
    UpdateExp(shown->get_Exp());
}

// The argument is the total exp after feeding, not the amount gained, because it is compared with
// the table's running totals.
void ExpUpView::UpdateExp(int32_t exp) {
    if (!character) return;
    MCharacterLevelTable* reached = ReachedRow(exp);
    MCharacterLevelTable* cur = LevelRow(character->get_Level());
    MCharacterLevelTable* next = LevelRow(character->get_Level() + 1);
    // Without all three rows no span can be worked out, for example when the character's level is
    // the last in the table. The labels and bars then keep what was last written to them.
    if (reached == nullptr || cur == nullptr || next == nullptr) return;
    // Widened before subtracting so the difference can't overflow. With this level at 1000, the
    // next at 1500, the character at 1100 and exp 1300, the span is 500: the current bar gets
    // 100/500 = 0.2, the additional bar 300/500 = 0.6, the label "300/500" and the rest is 200.
    const int64_t span = int64_t(next->get_TotalExp()) - cur->get_TotalExp();
    // A level span of 0 draws the bars full.
    auto ratio = [span](int64_t part) { return span > 0 ? float(double(part) / double(span)) : 1.0f; };
    SetText(levelAfterLabel.Get(),
            S("[ffff00]" + std::to_string(reached->get_Level()) + "[-]/" + std::to_string(character->get_MaxLevel())));
    SetBar(currentExpBar.Get(), ratio(int64_t(character->get_Exp()) - cur->get_TotalExp()));
    // Holds while the new total stays inside the current level and the character is below the
    // maximum. In the example above, exp 1500 already reaches the next row, so the other branch
    // fills the bar and shows 0 exp left.
    if (reached->get_Level() <= character->get_Level() && character->get_Level() < character->get_MaxLevel()) {
        SetBar(additionalExpBar.Get(), ratio(int64_t(exp) - cur->get_TotalExp()));
        SetText(expLabel.Get(), Pair(int64_t(exp) - cur->get_TotalExp(), span));
        SetText(nextLevelRestExpLabel.Get(), S(std::to_string(int64_t(next->get_TotalExp()) - exp)));
    } else {
        SetBar(additionalExpBar.Get(), 1.0f);
        SetText(expLabel.Get(), Pair(next->get_TotalExp(), next->get_TotalExp()));
        SetText(nextLevelRestExpLabel.Get(), MORVA_LITERAL("0"));
    }
}

// Takes the preview back to the character's own exp, as after a cancelled choice: 100 into a span
// of 500 reads "100/500". The label for the level before and the current bar are left as they are.
// Without a character or one of the two rows, the exp label goes blank.
void ExpUpView::Reset() {
    SetText(levelAfterLabel.Get(), String::Empty());
    SetBar(additionalExpBar.Get(), 0.0f);
    MCharacterLevelTable* cur = character ? LevelRow(character->get_Level()) : nullptr;
    MCharacterLevelTable* next = character ? LevelRow(character->get_Level() + 1) : nullptr;
    if (cur == nullptr || next == nullptr) {
        SetText(expLabel.Get(), String::Empty());
        return;
    }
    SetText(expLabel.Get(), Pair(int64_t(character->get_Exp()) - cur->get_TotalExp(),
                                 int64_t(next->get_TotalExp()) - cur->get_TotalExp()));
}

// Gives the level that this total exp reaches, which can be the current one. -1 means that no row
// is covered.
int32_t ExpUpView::CalcNextLevel(int32_t exp) {
    MCharacterLevelTable* reached = ReachedRow(exp);
    return reached != nullptr ? reached->get_Level() : -1;
}

// --- exp-orb feeding ---

int32_t SoulPieceLevelUpView::OrbExp(MItem* orb) {
    int32_t exp = 0;
    if (orb == nullptr || !managed::corlib::TryParseInt32(orb->get_EffectQuantity(), exp)) return 0;
    return exp;
}

// Size 0 is small and 1 is medium; any other value falls through to large. The result is null
// until UpdatePiece has set a piece.
MItem* SoulPieceLevelUpView::Orb(int32_t size) {
    if (!currentPiece) return nullptr;
    switch (size) {
        case 0:
            return currentPiece->get_SmallPieceItem();
        case 1:
            return currentPiece->get_MediumPieceItem();
        default:
            return currentPiece->get_LargePieceItem();
    }
}

// Returns a reference so that OrbSelected can write the count through it. As in Orb, values other
// than 0 and 1 mean large.
int32_t& SoulPieceLevelUpView::CountOf(int32_t size) {
    return size == 0 ? smallCount : size == 1 ? mediumCount : largeCount;
}

// Adds up in 64 bits and then clamps, so a huge selection sticks at the int32 limit instead of
// wrapping negative. Three small orbs of 100 and one medium of 500 give 800.
int32_t SoulPieceLevelUpView::TotalExp() {
    int64_t total = 0;
    for (int32_t size = 0; size < 3; ++size) total += int64_t(CountOf(size)) * OrbExp(Orb(size));
    return int32_t(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
}

void SoulPieceLevelUpView::UpdatePiece(MSoulPiece* piece, CharacterModel* shown, ExpUpView* preview,
                                       MorvaEngine::Texture2D* texture) {
    currentPiece = piece;
    character = shown;
    expView = preview;
    expMaxTexture = texture;
    if (expMaxBalloon) expMaxBalloon->set_mainTexture(texture);
    // Asks for this level or above, so a table without a row for the exact maximum still yields a
    // cap from a higher one. Null, with no character or no such row, means no capping in
    // OrbSelected and a hidden balloon in Redraw.
    characterMaxLevel = shown != nullptr ? FirstLevelRow("level >= " + std::to_string(shown->get_MaxLevel())) : nullptr;
    // The old counts belong to the previous piece, so they are cleared before Redraw computes
    // totals with the new orbs.
    smallCount = mediumCount = largeCount = 0;
    Redraw();
}

// Repaints the whole panel from the piece, the character and the three counts. It also reads the
// held amounts afresh, which OrbSelected depends on, so it is more than drawing.
void SoulPieceLevelUpView::Redraw() {
    smallPossession = HeldAmount(Orb(0));
    mediumPossession = HeldAmount(Orb(1));
    largePossession = HeldAmount(Orb(2));
    // Decides for all sizes at once: at the maximum level, or without a character, no orb can be
    // picked and the strengthen button is off, whatever is held.
    const bool belowMax = character && character->get_Level() < character->get_MaxLevel();
    UILabel* countLabels[] = {smallCountLabel.Get(), mediumCountLabel.Get(), largeCountLabel.Get()};
    UILabel* possessionLabels[] = {smallPossessionLabel.Get(), mediumPossessionLabel.Get(), largePossessionLabel.Get()};
    UISprite* selected[] = {smallSelectedSprite.Get(), mediumSelectedSprite.Get(), largeSelectedSprite.Get()};
    UISprite* dimming[] = {smallDisabledSprite.Get(), mediumDisabledSprite.Get(), largeDisabledSprite.Get()};
    MorvaEngine::Collider* colliders[] = {smallCollider.Get(), mediumCollider.Get(), largeCollider.Get()};
    const int32_t held[] = {smallPossession, mediumPossession, largePossession};
    String* prefix = Message("ui_soulpiece_orb_possession_prefix");
    for (int32_t size = 0; size < 3; ++size) {
        SetText(countLabels[size], S(std::to_string(CountOf(size))));
        SetText(possessionLabels[size], S(managed::ToUTF8(prefix) + std::to_string(held[size])));
        if (managed::IsAlive(selected[size])) selected[size]->get_gameObject()->SetActive(CountOf(size) > 0);
        // The collider and the tint follow the same condition, so a size that can't be tapped also
        // looks disabled. The chosen count plays no part: a size at 0 stays selectable while some
        // are held.
        const bool selectable = held[size] > 0 && belowMax;
        if (managed::IsAlive(colliders[size])) colliders[size]->set_enabled(selectable);
        if (managed::IsAlive(dimming[size])) dimming[size]->set_color(selectable ? enabledColor : disabledColor);
    }
    const int32_t total = TotalExp();
    SetText(totalExpLabel.Get(), S(std::to_string(total)));
    const bool canStrengthen = (smallCount > 0 || mediumCount > 0 || largeCount > 0) && belowMax;
    if (strengthenButtonCollider) strengthenButtonCollider->set_enabled(canStrengthen);
    if (strengthenButtonDisabledSprite)
        strengthenButtonDisabledSprite->set_color(canStrengthen ? enabledColor : disabledColor);
    SetText(strengthenStatusLabel.Get(),
            Message(belowMax ? "ui_soulpiece_available_message" : "ui_soulpiece_character-max-level_message"));
    // Added in 64 bits because the character's exp plus a large selection can pass the int32
    // limit. The value is clamped only for the preview; the balloon test below uses the full sum.
    const int64_t reached = character ? int64_t(character->get_Exp()) + total : 0;
    if (expView && character) expView->UpdateExp(int32_t(std::clamp<int64_t>(reached, INT32_MIN, INT32_MAX)));
    if (expMaxBalloon) {
        // Shown as soon as the projected exp meets the cap exactly. With a cap of 10000 and the
        // character at 9000, a selection of 1000 is enough.
        expMaxBalloon->get_gameObject()->SetActive(characterMaxLevel && reached >= characterMaxLevel->get_TotalExp());
    }
}

// Packs the state for the popup into a parameter bag. The keys are plain strings, so a renamed key
// has to change on the reading side too.
void SoulPieceLevelUpView::OpenOrbPopup(MItem* orb, int32_t count) {
    auto* manager = ::Vantor::Common::SceneManager::get_Instance();
    Model::SceneParameter* bag = manager->GetParameter(::Vantor::Common::Scenes::SoulTreeOrbSelectPopup);
    SoulPieceLevelUpView* self = this;
    bag->Set("character", character.Get());
    bag->Set("soul", orb);
    bag->Set("current", count);
    // This is the total over all three sizes, including the count already chosen for the orb being
    // edited, which goes in separately as "current".
    bag->Set("exp", TotalExp());
    // The callback can fire after this panel has been destroyed, so the panel is checked before
    // OrbSelected runs.
    bag->Set("ok_clicked", managed::NewDelegate<Pinwale::Action<MItem*, int32_t>>([self](MItem* item, int32_t n) {
                 if (managed::IsAlive(self)) self->OrbSelected(item, n);
             }));
    bag->Set("expmax_tex", expMaxTexture.Get());
    manager->NextScene(::Vantor::Common::Scenes::SoulTreeOrbSelectPopup, bag, nullptr, true);
}

// Each handler passes the orb together with the count of the same size. The popup returns the
// item, from which OrbSelected works out the size again.
void SoulPieceLevelUpView::OnClickSmallOrb() { OpenOrbPopup(Orb(0), smallCount); }
void SoulPieceLevelUpView::OnClickMediumOrb() { OpenOrbPopup(Orb(1), mediumCount); }
void SoulPieceLevelUpView::OnClickLargeOrb() { OpenOrbPopup(Orb(2), largeCount); }

void SoulPieceLevelUpView::OrbSelected(MItem* orbItem, int32_t count) {
    int32_t changed = -1;
    for (int32_t size = 0; orbItem != nullptr && size < 3; ++size) {
        // Compares ids instead of pointers, so another object for the same item still matches. If
        // two sizes shared an id, the smaller size would take the count. A null or foreign item
        // leaves changed at -1, and the call ends without any effect.
        if (Orb(size) != nullptr && Orb(size)->get_Id() == orbItem->get_Id()) {
            changed = size;
            break;
        }
    }
    if (changed < 0) return;
    CountOf(changed) = count;
    Redraw();  // the held amounts the caps use
    const int32_t held[] = {smallPossession, mediumPossession, largePossession};
    // Trims the sizes the player did not just edit, large first, so the larger orbs give way
    // before the smaller ones. The edited count is never reduced here. Without a character or a
    // cap row, each size is skipped.
    for (int32_t size : {2, 1, 0}) {
        if (size == changed || !character || !characterMaxLevel) continue;
        const int64_t per = OrbExp(Orb(size));
        // An orb without readable exp would divide by zero: that size is not capped.
        if (per <= 0) continue;
        // Exp still open to this size once the other two are counted; its own share is added back
        // because TotalExp includes it. Take orbs of 100, 500 and 1000, a cap of 10000, the
        // character at 9000, medium just set to 1, small at 3 and large at 1. The total is 1800,
        // so large has 10000 + 1000 - 9000 - 1800 = 200 left.
        const int64_t room = int64_t(characterMaxLevel->get_TotalExp()) + int64_t(CountOf(size)) * per -
                             character->get_Exp() - TotalExp();
        // Rounds up, so the last orb may overshoot the cap: 200 left at 1000 per orb allows 1, and
        // large stays at 1. Small then has 10000 + 300 - 9000 - 1800 = -500 left, which gives -5.
        int64_t allowed = room > 0 ? (room + per - 1) / per : room / per;
        // Turns a negative allowance into 0, so small drops from 3 to 0 in this example.
        // std::clamp needs its lower bound at or below the upper, so the held amount must not be
        // negative.
        allowed = std::clamp<int64_t>(allowed, 0, held[size]);
        // TotalExp is computed again for the next size, so a count trimmed here frees room for the
        // smaller orbs.
        CountOf(size) = int32_t(std::clamp<int64_t>(CountOf(size), 0, allowed));
    }
    // The first Redraw drew the counts before trimming; this one shows the final counts and the
    // total that follows from them.
    Redraw();
}

void SoulPieceLevelUpView::OnClickStrengthen() {
    // Passes the counts on and leaves them unchanged. They go back to 0 when UpdatePiece is next
    // called.
    if (strenghenButtonClicked) strenghenButtonClicked->Invoke(smallCount, mediumCount, largeCount);
}

// --- level limit ---

void LevelLimitUpView::Initialize(PieceList* masterRows, PieceList* unlockedRows, CharacterModel* shown,
                                  int32_t nodeId) {
    // Clearing first means each early return leaves no stale text: a null character gives a blank
    // panel, and a node id below 1 shows just the level before.
    Reset();
    if (shown == nullptr) return;
    SetText(levelBeforeLabel.Get(), Pair(shown->get_Level(), shown->get_MaxLevel()));
    if (nodeId < 1) return;
    // Captures nothing, so it converts to the plain function pointer that both lookup helpers
    // take.
    auto isLimit = [](MSoulPiece* p) { return TypeIs(p, MSoulPiece::LevelLimitBreakType); };
    MSoulPiece* row = FirstMasterFrom(masterRows, nodeId, LastUnlockedLevel(unlockedRows, nodeId, isLimit), isLimit);
    if (row != nullptr) {
        SetText(messageLabel.Get(),
                Message(messageKey, "level", Utils::StringUtils::GetStringValueWithSign(row->get_Parameter())));
        // The row's parameter is the rise of the maximum level. Level 50 of 60 with a parameter of
        // 5 reads "50/65", with the 65 in yellow through the label's colour markup.
        SetText(levelAfterLabel.Get(),
                S(std::to_string(shown->get_Level()) + "/[ffff00]" +
                  std::to_string(int64_t(shown->get_MaxLevel()) + row->get_Parameter()) + "[-]"));
    } else {
        SetText(messageLabel.Get(), Message(maxMessageKey));
        SetText(levelAfterLabel.Get(), S(std::to_string(shown->get_Level()) + "/"));
    }
}

void LevelLimitUpView::Reset() {
    for (UILabel* label : {levelBeforeLabel.Get(), levelAfterLabel.Get(), messageLabel.Get()})
        SetText(label, String::Empty());
}

// --- link slots ---

void LinkSlotView::Initialize(PieceList*, PieceList*, CharacterModel* shown, int32_t) {
    // The piece rows and the node id are unnamed because the slots depend on the character alone.
    // A null character returns before anything is touched.
    if (shown == nullptr) return;
    const int32_t slots = SlotQuantityOfRarity(shown->get_Rarity());
    const bool empty = slots <= 0;
    if (emptyMessageLabel) emptyMessageLabel->get_gameObject()->SetActive(empty);
    Widgets::Show(notEmptyObject.Get(), !empty);
    if (empty) return;
    const int32_t open = shown->get_LinkSlotCount();
    for (int32_t i = 0; baseGridList && i < baseGridList->Length(); ++i) {
        LinkSlotBaseView* marker = (*baseGridList)[i];
        if (!managed::IsAlive(marker)) continue;
        // Markers count from 1, to compare directly with the slot counts. With 4 slots and 2 open,
        // markers 1 and 2 are unlocked, 3 is locked and selected as the next to open, 4 is locked,
        // and later ones are hidden. With all 4 open, the selection falls on hidden marker 5, so
        // none is visibly selected.
        const int32_t number = i + 1;
        marker->get_gameObject()->SetActive(number <= slots);
        marker->set_IsLocked(number > open);
        marker->set_IsSelected(number == open + 1);
    }
    Model::CharacterLinkModel* link = shown->get_CharacterLink();
    auto* linked = link != nullptr ? link->get_LinkedCharacters() : nullptr;
    for (int32_t i = 0; thumbnails && i < thumbnails->Length(); ++i) {
        ::Vantor::Common::CharacterThumbnailHolder* holder = (*thumbnails)[i];
        if (!managed::IsAlive(holder)) continue;
        holder->get_gameObject()->SetActive(i + 1 <= slots);
        // The linked array may be missing or shorter than the thumbnails, so the index is checked
        // first. The shared empty character stands for a slot without a partner and is not drawn.
        CharacterModel* c = linked != nullptr && i < linked->Length() ? (*linked)[i] : nullptr;
        if (c != nullptr && c != CharacterModel::get_EmptyCharacter()) holder->Initialize(c);
    }
    // The grids are laid out last, once it is settled which markers and thumbnails are active.
    if (baseGrid) baseGrid->Reposition();
    if (characterGrid) characterGrid->Reposition();
}

// Clears only the selection; locks, visibility and thumbnails stay until the next Initialize.
void LinkSlotView::Reset() {
    for (int32_t i = 0; baseGridList && i < baseGridList->Length(); ++i) {
        if (managed::IsAlive((*baseGridList)[i])) (*baseGridList)[i]->set_IsSelected(false);
    }
}

// --- soul-link skill ---

void PlayerSkillView::Initialize(PieceList* masterRows, PieceList* unlockedRows, CharacterModel* shown,
                                 int32_t nodeId) {
    Reset();
    // Reads the row without a null check, so each caller has to test the row first, as the loops
    // and lookup helpers do.
    auto isLink = [](MSoulPiece* p) { return p->get_IsLinkSkill() == 1; };
    MSoulPiece* skill = nullptr;
    for (int32_t i = 0; masterRows != nullptr && i < masterRows->get_Count(); ++i) {
        // Takes the first link-skill row of any node, since it is needed only for the skill's
        // type. Without one, the panel stays blank from the Reset above.
        if (masterRows->get_Item(i) != nullptr && isLink(masterRows->get_Item(i))) {
            skill = masterRows->get_Item(i);
            break;
        }
    }
    if (skill == nullptr) return;
    const std::string type = managed::ToUTF8(skill->get_Type());
    const std::string suffix = IsStatusType(type) ? "" : "%";
    SetText(skillNameLabel.Get(), Message("soullink_" + type));
    // Only the first unlocked skill is read. A null character, no array and an empty array all
    // count as the skill being locked.
    auto* skills = shown != nullptr ? shown->get_UnlockedSkills() : nullptr;
    Model::CharacterSkillModel* owned = skills != nullptr && skills->Length() > 0 ? (*skills)[0] : nullptr;
    if (owned != nullptr) {
        // Added up unsigned, so an overflow wraps in a defined way, then cast back to signed for
        // display. The sum takes link rows of the same type from all nodes.
        uint32_t sum = 0;
        for (int32_t i = 0; i < masterRows->get_Count(); ++i) {
            MSoulPiece* p = masterRows->get_Item(i);
            if (p != nullptr && isLink(p) && managed::ToUTF8(p->get_Type()) == type)
                sum += uint32_t(p->get_Parameter());
        }
        // The text keys are built from the type, so a new type needs its own name text as well as
        // an _unlocked and a _locked one.
        SetText(skillDetailLabel.Get(),
                Message("soullink_" + type + "_unlocked", "value", S(std::to_string(int32_t(sum)))));
        SetText(abilityBeforeLabel.Get(), S(std::to_string(owned->get_Value()) + suffix));
    } else {
        SetText(skillDetailLabel.Get(), Message("soullink_" + type + "_locked", "value", MORVA_LITERAL("0")));
        SetText(abilityBeforeLabel.Get(), MORVA_LITERAL("--"));
    }
    if (nodeId < 1) return;
    MSoulPiece* row = FirstMasterFrom(masterRows, nodeId, LastUnlockedLevel(unlockedRows, nodeId, isLink), isLink);
    if (row != nullptr) {
        // The preview adds the row's parameter to the current value, or to 0 while the skill is
        // locked. A value of 12 with a parameter of 3 reads "15%", or "15" for a status type.
        const int64_t value = int64_t(owned != nullptr ? owned->get_Value() : 0) + row->get_Parameter();
        SetText(abilityAfterLabel.Get(), S(std::to_string(value) + suffix));
    } else {
        SetText(abilityAfterLabel.Get(), String::Empty());
    }
}

void PlayerSkillView::Reset() {
    for (UILabel* label :
         {skillNameLabel.Get(), abilityBeforeLabel.Get(), abilityAfterLabel.Get(), skillDetailLabel.Get()})
        SetText(label, String::Empty());
}

}  // namespace Vantor::Menus::SoulPiece::View::PowerUp

using namespace Vantor::Menus::SoulPiece::View::PowerUp;

// Registers the members under the names they have in the class, so a rename there has to be
// repeated here. The two state fields are marked private; the properties go through the setters,
// which also update the sprites.
MORVA_BIND(LinkSlotBaseView) {
    MORVA_FIELD(isLocked, managed::FieldAttr::Private);
    MORVA_FIELD(isSelected, managed::FieldAttr::Private);
    MORVA_FIELD(lockedSprite);
    MORVA_FIELD(selectedSprite);
    MORVA_PROPERTY(IsLocked);
    MORVA_PROPERTY(IsSelected);
}

// Lists the format strings, widgets and public calls. The stored character and the row lookups
// ReachedRow and LevelRow are not listed.
MORVA_BIND(ExpUpView) {
    MORVA_FIELD(expLabelFormat);
    MORVA_FIELD(levelBeforeFormat);
    MORVA_FIELD(levelAfterFormat);
    MORVA_FIELD(levelBeforeLabel);
    MORVA_FIELD(levelAfterLabel);
    MORVA_FIELD(expLabel);
    MORVA_FIELD(nextLevelRestExpLabel);
    MORVA_FIELD(currentExpBar);
    MORVA_FIELD(additionalExpBar);
    MORVA_METHOD(Initialize).Params("character");
    MORVA_METHOD(UpdateExp).Params("exp");
    MORVA_METHOD(Reset);
    MORVA_METHOD(CalcNextLevel).Params("exp");
}

// The counts, held amounts and cap row are left out: UpdatePiece and Redraw set them while
// running. OrbSelected gives both parameter names in a single string.
MORVA_BIND(SoulPieceLevelUpView) {
    MORVA_FIELD(enabledColor);
    MORVA_FIELD(disabledColor);
    MORVA_FIELD(smallCountLabel);
    MORVA_FIELD(mediumCountLabel);
    MORVA_FIELD(largeCountLabel);
    MORVA_FIELD(smallPossessionLabel);
    MORVA_FIELD(mediumPossessionLabel);
    MORVA_FIELD(largePossessionLabel);
    MORVA_FIELD(smallSelectedSprite);
    MORVA_FIELD(mediumSelectedSprite);
    MORVA_FIELD(largeSelectedSprite);
    MORVA_FIELD(smallDisabledSprite);
    MORVA_FIELD(mediumDisabledSprite);
    MORVA_FIELD(largeDisabledSprite);
    MORVA_FIELD(smallCollider);
    MORVA_FIELD(mediumCollider);
    MORVA_FIELD(largeCollider);
    MORVA_FIELD(totalExpLabel);
    MORVA_FIELD(strengthenStatusLabel);
    MORVA_FIELD(strengthenButtonCollider);
    MORVA_FIELD(strengthenButtonDisabledSprite);
    MORVA_FIELD(expMaxBalloon);
    MORVA_METHOD(UpdatePiece);
    MORVA_METHOD(OnClickSmallOrb);
    MORVA_METHOD(OnClickMediumOrb);
    MORVA_METHOD(OnClickLargeOrb);
    MORVA_METHOD(OrbSelected).Params("orbItem, count");
    MORVA_METHOD(OnClickStrengthen);
}

// The two message keys that Initialize uses are not listed among the fields.
MORVA_BIND(LevelLimitUpView) {
    MORVA_FIELD(levelBeforeLabel);
    MORVA_FIELD(levelAfterLabel);
    MORVA_FIELD(messageLabel);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Reset);
}

// Each grid is listed beside the array whose entries it lays out: markers for baseGrid, thumbnails
// for characterGrid. Initialize walks the arrays by index, so their order sets the slot numbers.
MORVA_BIND(LinkSlotView) {
    MORVA_FIELD(emptyMessageLabel);
    MORVA_FIELD(notEmptyObject);
    MORVA_FIELD(baseGrid);
    MORVA_FIELD(characterGrid);
    MORVA_FIELD(baseGridList);
    MORVA_FIELD(thumbnails);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Reset);
}

MORVA_BIND(PlayerSkillView) {
    MORVA_FIELD(skillNameLabel);
    MORVA_FIELD(abilityBeforeLabel);
    MORVA_FIELD(abilityAfterLabel);
    MORVA_FIELD(skillDetailLabel);
    MORVA_METHOD(Initialize);
    MORVA_METHOD(Reset);
}
