#include "game/menus/present-box/PresentCell.h"

#include <string>

#include "game/common/AppTime.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/SceneManager.h"
#include "game/common/SceneParameter.h"
#include "game/common/Scenes.h"
#include "game/masterdata/records/MCharacter.h"
#include "game/masterdata/records/MItem.h"
#include "game/menus/present-box/PresentBoxCommand.h"
#include "game/model/PresentModels.h"
#include "platform/managed/Binding.h"
#include "platform/managed/Dictionary.h"
#include "platform/managed/Exception.h"
#include "platform/managed/List.h"
#include "platform/managed/String.h"
#include "platform/managed/corlib/CorlibErrors.h"
#include "platform/managed/corlib/DateTime.h"
#include "platform/managed/corlib/ManagedFormat.h"
#include "platform/managed/corlib/StringOps.h"
#include "platform/managed/json/Json.h"
#include "scripting-api/logging/Debug.h"
#include "scripting-api/math/ValueTypes.h"
#include "scripting-api/object/GameObject.h"
#include "scripting-api/object/Transform.h"
#include "ui-toolkit/core/util/LiroTools.h"
#include "ui-toolkit/core/widgets/UILabel.h"
#include "ui-toolkit/interaction/UIGrid.h"

namespace Vantor::Menus::PresentBox {
namespace {
using managed::corlib::DateTime;
using managed::corlib::TimeSpan;
using System::String;
using CellArguments = System::Collections::Generic::Dictionary<String*, String*>;
using CellTypeTable = System::Collections::Generic::Dictionary<String*, int32_t>;

// The content types' numbers; anything else takes the item branch.
enum class CellContent : int32_t { Character = 0, Coin = 1, CommonGold = 2, FriendPoint = 3, Ap = 4, Item = -1 };

String* CellMessage(const char* key, const char* name, String* value) {
    auto* arguments = managed::New<CellArguments>();
    arguments->set_Item(String::New(name), value);
    return I18n::GetMessage(String::New(key), arguments);
}

String* CellDecimal(int32_t value) { return String::New(std::to_string(value)); }

String* CellOrEmpty(String* text) { return text != nullptr ? text : String::Empty(); }

// Days when at least one, else hours when at least one, else the minutes component.
String* CellSpan(TimeSpan span) {
    if (span.Days() >= 1) return CellMessage("friend_day", "day", CellDecimal(span.Days()));
    if (span.Hours() >= 1) return CellMessage("ui_hours", "hour", CellDecimal(span.Hours()));
    return CellMessage("ui_minutes", "minute", CellDecimal(span.Minutes()));
}

// False (reported once) for a text that does not read.
bool CellReadTime(String* text, DateTime& out) {
    bool read = false;
    try {
        read = text != nullptr && DateTime::TryParse(text->View(), out);
    } catch (const managed::corlib::CorlibError&) {
        read = false;  // parsed but past the calendar
    }
    if (read) return true;
    Vantor::Common::AppTime::ReportUnreadable(text, "a present's dates");
    return false;
}

bool CellIsBraced(String* name) {
    const std::u16string_view text = name != nullptr ? name->View() : std::u16string_view();
    return text.size() >= 2 && text.front() == u'{' && text.back() == u'}';
}
}  // namespace

managed::StaticRoot<CellTypeTable> CellController::contentTypes{managed::StaticImage::Game};

void CellController::Initialize(Model::Present* shown, PresentBoxCommand* presentCommand) {
    present = shown;
    command = presentCommand;
}

void CellController::VisibleTo(UIGrid* grid) {
    get_gameObject()->SetActive(true);
    grid->AddChild(get_transform());
    get_transform()->set_localScale(MorvaEngine::Vector3{1.0f, 1.0f, 1.0f});
}

void CellController::Invisible() {
    if (!get_gameObject()->get_activeInHierarchy()) return;
    get_gameObject()->SetActive(false);
    get_transform()->set_parent(nullptr);
}

void CellController::ReleaseGrid() {
    MorvaEngine::Transform* parent = get_transform()->get_parent();
    if (parent == nullptr) return;
    if (UIGrid* grid = parent->GetComponent<UIGrid>()) grid->RemoveChild(get_transform());
}

void CellController::RemovedFrom(CellList* cells) {
    cells->Remove(this);
    Discard();
}

void CellController::Discard() {
    ReleaseGrid();
    LiroTools::Destroy(get_gameObject());
}

void CellController::Rebind(Model::Present* shown) {
    if (present.Get() == shown) return;
    present = shown;
    if (!filled) return;
    // As a failing Start would be: said in the log, the other rows still built.
    CellController* self = this;
    if (System::Exception* error = managed::CatchManaged([self] { self->Fill(); }))
        MorvaEngine::Debug::LogException(error, this);
}

// The container lays its grid out once after parking, so the grid is not repositioned for each cell.
void CellController::Park() {
    get_gameObject()->SetActive(false);
    get_transform()->set_parent(nullptr);
}

void CellController::Start() { Fill(); }

void CellController::Fill() {
    if (!filled) {
        const MorvaEngine::Color rest = expiration->get_color();
        restColor[0] = rest.r;
        restColor[1] = rest.g;
        restColor[2] = rest.b;
        restColor[3] = rest.a;
        restEffect = int32_t(expiration->get_effectStyle());
    } else {
        // Another present: the expiry line and the thumbnail start from the prefab's look, so nothing the last
        // present showed (the red line, an element mark, a picture still loading) stays on this one.
        expiration->set_color(MorvaEngine::Color{restColor[0], restColor[1], restColor[2], restColor[3]});
        expiration->set_effectStyle(UILabel::Effect(restEffect));
        if (Vantor::Common::CommonThumbnailView* view = thumbnail->get_Thumbnail()) view->ClearForAnother();
    }
    filled = true;
    description->set_text(TranslationDescriptonMessage(present->get_Description(), present->get_DescriptionParams()));
    if (contentTypes.Get() == nullptr) {
        auto* table = managed::New<CellTypeTable>();
        table->Add(MORVA_LITERAL("character"), int32_t(CellContent::Character));
        table->Add(MORVA_LITERAL("coin"), int32_t(CellContent::Coin));
        table->Add(MORVA_LITERAL("common_gold"), int32_t(CellContent::CommonGold));
        table->Add(MORVA_LITERAL("friend_point"), int32_t(CellContent::FriendPoint));
        table->Add(MORVA_LITERAL("ap"), int32_t(CellContent::Ap));
        contentTypes = table;
    }
    // A failed look-up writes 0 (the character's number), so only a found number is taken.
    int32_t kind = int32_t(CellContent::Item);
    int32_t found = 0;
    if (present->get_ContentType() != nullptr && contentTypes->TryGetValue(present->get_ContentType(), &found))
        kind = found;
    String* name = String::Empty();
    String* unit = String::Empty();
    switch (CellContent(kind)) {
        case CellContent::Character: {
            // A character without its master row has no name to show.
            Model::Orvels::MCharacter* character = present->get_MasterCharacter();
            if (character != nullptr) name = I18n::GetMessage(character->get_Name(), nullptr);
            break;
        }
        case CellContent::Coin:
            name = I18n::GetMessage("common_unit_coin");
            unit = I18n::GetMessage("common_unit_coin");
            break;
        case CellContent::CommonGold:
            name = I18n::GetMessage("common_gold");
            unit = I18n::GetMessage("common_unit_item");
            break;
        case CellContent::FriendPoint:
            name = I18n::GetMessage("common_friendpoint_full");
            unit = I18n::GetMessage("common_unit_friend_point");
            break;
        case CellContent::Ap:
            name = I18n::GetMessage("shop_productname_soulticket");
            unit = I18n::GetMessage("common_unit_ticket");
            break;
        default: {
            Model::Orvels::MItem* item = present->get_MasterItem();
            if (item != nullptr) name = I18n::GetMessage(item->get_Name(), nullptr);
            unit = I18n::GetMessage("common_unit_item");
            break;
        }
    }
    title->set_text(GetDescription(CellOrEmpty(name), CellOrEmpty(unit)));
    expiration->set_text(GetExpration());
    // The thumbnail last: a present whose content has no master row cannot be drawn, and its texts still show.
    thumbnail->Initialize(present.Get());
    if (Vantor::Common::CommonThumbnailView* view = thumbnail->get_Thumbnail()) view->CorrectDepth(10);
}

String* CellController::GetDescription(String* name, String* unit) {
    const bool friendPoint =
        present->get_ContentType() != nullptr && present->get_ContentType()->EqualsText(u"friend_point");
    String* amount = friendPoint ? CellDecimal(present->get_Amount())
                                 : managed::corlib::FormatString(u"{0:#,0}", present->get_Amount());
    auto* places = managed::New<CellArguments>();
    places->set_Item(MORVA_LITERAL("item"), MORVA_LITERAL("{0}"));
    places->set_Item(MORVA_LITERAL("amount"), MORVA_LITERAL("{1}"));
    places->set_Item(MORVA_LITERAL("figures"), MORVA_LITERAL("{2}"));
    String* format = I18n::GetMessage(MORVA_LITERAL("present_description_message"), places);
    if (present->get_ContentType() != nullptr && present->get_ContentType()->EqualsText(u"character"))
        amount = String::Empty();
    // Coins are named by their unit: the line says the word once, after the amount ("100コイン", not
    // "コイン 100コイン").
    const bool namedByUnit = name != nullptr && name->Length() > 0 && String::Equals(name, unit);
    System::Object* const values[] = {namedByUnit ? String::Empty() : name, amount, unit};
    String* line = managed::corlib::StringFormat(format, values);
    return namedByUnit ? managed::StringOps::TrimStart(line) : line;
}

String* CellController::GetExpration() {
    // A present whose dates do not read shows no period.
    DateTime expires, created;
    if (!CellReadTime(present->get_Expiration(), expires) || !CellReadTime(present->get_Created(), created))
        return String::Empty();
    // Whole seconds and no zone, as the server's texts are.
    const std::u16string nowText = Vantor::Common::AppTime::get_LocalTimeNow().ToString(u"yyyy-MM-dd HH:mm:ss");
    const DateTime now = DateTime::Parse(nowText);
    // Compared on now's side: an expiry at the calendar's start has no four days before it.
    if (expires <= now + TimeSpan::FromDays(4)) {
        expiration->set_color(MorvaEngine::Color::get_red());
        expiration->set_effectStyle(UILabel::Effect::Shadow);
        return String::Concat(I18n::GetMessage("ui_quest_prepare_canfollow_time_prefix"), CellSpan(expires - now));
    }
    // A present stamped ahead of the device's corrected clock (the server's clock moved back since) arrived
    // just now, not a negative time ago.
    const TimeSpan age = created <= now ? now - created : TimeSpan();
    return CellMessage("ui_earlier", "time", CellSpan(age));
}

void CellController::OnClickReceive() {
    auto* list = managed::New<PresentBoxCommand::PresentList>();
    list->Add(present.Get());
    Vantor::Common::SceneManager::get_Instance()
        ->GetParameter(Vantor::Common::Scenes::ReceiveConfirmPopup)
        ->Set("isReceiveAll", false);
    command->RequestReceive(list);
}

String* CellController::TranslationDescriptonMessage(String* key, Params* params) { return Translate(key, params, 0); }

// Descriptions come from the server: nesting is followed to a fixed depth, so no answer can recurse without end.
String* CellController::Translate(String* key, Params* params, int32_t depth) {
    if (params == nullptr || params->get_Count() == 0) return I18n::GetMessage(key, nullptr);
    auto* arguments = managed::New<CellArguments>();
    for (auto& entry : *params) {
        String* name = entry.key;
        System::Object* value = entry.value;
        String* text = nullptr;
        if (CellIsBraced(name)) {
            name = String::NewUtf16(name->View().substr(1, name->View().size() - 2));
            System::Object* nestedKey = nullptr;
            System::Object* nestedParams = nullptr;
            auto* object =
                managed::json::KindOf(value) == managed::json::Kind::Object ? static_cast<Params*>(value) : nullptr;
            if (object != nullptr && depth < MaxDescriptionDepth &&
                object->TryGetValue(MORVA_LITERAL("key"), &nestedKey) &&
                managed::json::KindOf(nestedKey) == managed::json::Kind::String) {
                object->TryGetValue(MORVA_LITERAL("params"), &nestedParams);
                Params* inner = managed::json::KindOf(nestedParams) == managed::json::Kind::Object
                                    ? static_cast<Params*>(nestedParams)
                                    : nullptr;
                text = Translate(static_cast<String*>(nestedKey), inner, depth + 1);
            }
        }
        if (text == nullptr) text = CellOrEmpty(managed::json::TextForm(value));
        arguments->set_Item(name, text);
    }
    return I18n::GetMessage(key, arguments);
}

MORVA_BIND(CellController) {
    MORVA_FIELD(title);
    MORVA_FIELD(description);
    MORVA_FIELD(thumbnail);
    MORVA_FIELD(expiration);
    MORVA_FIELD(command);
    MORVA_PROPERTY(Present);
    MORVA_METHOD(Initialize).Params("present, command");
    MORVA_METHOD(VisibleTo).Params("grid");
    MORVA_METHOD(Invisible);
    MORVA_METHOD(ReleaseGrid);
    MORVA_METHOD(RemovedFrom).Params("cells");
    MORVA_METHOD(Rebind).Params("shown");
    MORVA_METHOD(Park);
    MORVA_METHOD(Start);
    MORVA_METHOD(OnClickReceive);
    MORVA_METHOD(TranslationDescriptonMessage).Params("key, params");
    MORVA_METHOD(GetDescription).Params("name, unit");
    MORVA_METHOD(GetExpration);
}

}  // namespace Vantor::Menus::PresentBox
