#include "game/menus/present-box/PresentCell.h"

#include <iterator>
#include <string>
#include <vector>

#include "game/common/AppTime.h"
#include "game/common/CommonThumbnail.h"
#include "game/common/I18n.h"
#include "game/common/ObjectImages.h"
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
#include "platform/managed/corlib/CharInfo.h"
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
#include "ui-toolkit/core/widgets/UIWidget.h"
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

// The open text pass's texts: by key (no arguments), and the time line's words by their one argument.
enum class CellWord : int32_t { Days, Hours, Minutes, Earlier, Count };
constexpr struct {
    const char* key;
    const char* name;
} kCellWords[] = {{"friend_day", "day"}, {"ui_hours", "hour"}, {"ui_minutes", "minute"}, {"ui_earlier", "time"}};
static_assert(std::size(kCellWords) == size_t(CellWord::Count));
managed::StaticRoot<CellArguments> passTexts{managed::StaticImage::Game};
managed::StaticRoot<CellArguments> passWords[size_t(CellWord::Count)];
// The text of no key (a present without a description), which a dictionary cannot hold.
managed::StaticRoot<String> passNoKeyText{managed::StaticImage::Game};
int32_t passDepth = 0;
bool passNowRead = false;
bool passDatesReported = false;
DateTime passNow;

// The text of key (no arguments), looked up once a pass.
String* CellText(String* key) {
    if (passTexts.Get() == nullptr) return I18n::GetMessage(key, nullptr);
    if (key == nullptr) {
        if (passNoKeyText.Get() == nullptr) passNoKeyText = I18n::GetMessage(key, nullptr);
        return passNoKeyText.Get();
    }
    String* text = nullptr;
    if (passTexts->TryGetValue(key, &text)) return text;
    text = I18n::GetMessage(key, nullptr);
    passTexts->set_Item(key, text);
    return text;
}

// The word's message with value as its argument, looked up once a pass for each value.
String* CellMessage(CellWord word, String* value) {
    CellArguments* memo = passTexts.Get() != nullptr && value != nullptr ? passWords[size_t(word)].Get() : nullptr;
    String* text = nullptr;
    if (memo != nullptr && memo->TryGetValue(value, &text)) return text;
    auto* arguments = managed::New<CellArguments>();
    arguments->set_Item(String::New(kCellWords[size_t(word)].name), value);
    text = I18n::GetMessage(String::New(kCellWords[size_t(word)].key), arguments);
    if (memo != nullptr) memo->set_Item(value, text);
    return text;
}

// The title line's message with its places numbered for the format: item {0}, amount {1}, unit {2}.
managed::StaticRoot<String> passTitleFormat{managed::StaticImage::Game};
// The pass's format as its pieces when it is text and those places alone (the message's usual form), so each row's
// line is the pieces put together rather than a pass of the composite formatter. A piece of place -1 is the
// format's text [from, from + length).
struct TitlePiece {
    int32_t place;
    int32_t from;
    int32_t length;
};
std::vector<TitlePiece> passTitlePieces;
bool passTitlePlain = false;

// False for a format with anything but text and the places {0} to {2} (a brace escaped or alone, an alignment, a
// format string): the composite formatter reads those.
bool ReadPlainTitleFormat(std::u16string_view format) {
    passTitlePieces.clear();
    size_t text = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'}') return false;
        if (format[i] != u'{') continue;
        if (i + 2 >= format.size() || format[i + 1] < u'0' || format[i + 1] > u'2' || format[i + 2] != u'}')
            return false;
        if (i > text) passTitlePieces.push_back({-1, int32_t(text), int32_t(i - text)});
        passTitlePieces.push_back({int32_t(format[i + 1] - u'0'), 0, 0});
        i += 2;
        text = i + 1;
    }
    if (text < format.size()) passTitlePieces.push_back({-1, int32_t(text), int32_t(format.size() - text)});
    return true;
}
String* CellTitleFormat() {
    if (passTexts.Get() != nullptr && passTitleFormat.Get() != nullptr) return passTitleFormat.Get();
    auto* places = managed::New<CellArguments>();
    places->set_Item(MORVA_LITERAL("item"), MORVA_LITERAL("{0}"));
    places->set_Item(MORVA_LITERAL("amount"), MORVA_LITERAL("{1}"));
    places->set_Item(MORVA_LITERAL("figures"), MORVA_LITERAL("{2}"));
    String* format = I18n::GetMessage(MORVA_LITERAL("present_description_message"), places);
    if (passTexts.Get() != nullptr) {
        passTitleFormat = format;
        passTitlePlain = format != nullptr && ReadPlainTitleFormat(format->View());
    }
    return format;
}

// The title line put together from the pass's plain format: as the composite format writes it, each place its
// text.
String* CellTitleFromPieces(std::u16string_view format, String* const (&values)[3], bool trimStart) {
    static std::u16string line;  // main thread only; kept for its capacity
    line.clear();
    for (const TitlePiece& piece : passTitlePieces) {
        if (piece.place < 0)
            line.append(format.substr(size_t(piece.from), size_t(piece.length)));
        else
            line.append(values[piece.place]->View());
    }
    size_t start = 0;
    if (trimStart)
        while (start < line.size() && managed::corlib::CharInfo::IsWhiteSpace(line[start])) ++start;
    return String::NewUtf16(std::u16string_view(line).substr(start));
}

// The pass's last title line and what it was made of (its name, unit, amount and the amount's form): a row beside an
// alike one (the same content and amount, as a box of alike presents has them) takes its line.
enum class TitleAmount : int32_t { Grouped, Plain, None };
managed::StaticRoot<String> passLastTitle{managed::StaticImage::Game};
managed::StaticRoot<String> passLastName{managed::StaticImage::Game};
managed::StaticRoot<String> passLastUnit{managed::StaticImage::Game};
int32_t passLastAmount = 0;
TitleAmount passLastForm = TitleAmount::Grouped;

void ForgetLastTitle() {
    passLastTitle = nullptr;
    passLastName = nullptr;
    passLastUnit = nullptr;
}

// Now in whole seconds and no zone, as the server's texts are; read once a pass.
DateTime CellNow() {
    if (passTexts.Get() != nullptr && passNowRead) return passNow;
    const std::u16string nowText = Vantor::Common::AppTime::get_LocalTimeNow().ToString(u"yyyy-MM-dd HH:mm:ss");
    const DateTime now = DateTime::Parse(nowText);
    if (passTexts.Get() != nullptr) {
        passNow = now;
        passNowRead = true;
    }
    return now;
}

String* CellDecimal(int32_t value) { return String::New(std::to_string(value)); }

String* CellOrEmpty(String* text) { return text != nullptr ? text : String::Empty(); }

// Days when at least one, else hours when at least one, else the minutes component.
String* CellSpan(TimeSpan span) {
    if (span.Days() >= 1) return CellMessage(CellWord::Days, CellDecimal(span.Days()));
    if (span.Hours() >= 1) return CellMessage(CellWord::Hours, CellDecimal(span.Hours()));
    return CellMessage(CellWord::Minutes, CellDecimal(span.Minutes()));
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
    // Said once: within a pass, the rows after the first one to say it need not ask again.
    if (passTexts.Get() == nullptr || !passDatesReported)
        Vantor::Common::AppTime::ReportUnreadable(text, "a present's dates");
    if (passTexts.Get() != nullptr) passDatesReported = true;
    return false;
}

// Whether b's thumbnail is a's: the same content, and for coins the same picture of their amount.
bool CellSamePicture(Model::Present* a, Model::Present* b) {
    if (a == nullptr || b == nullptr) return false;
    if (!String::Equals(a->get_ContentType(), b->get_ContentType()) || a->get_ContentId() != b->get_ContentId())
        return false;
    if (a->get_ContentType() == nullptr || !a->get_ContentType()->EqualsText(u"coin")) return true;
    return a->get_Amount() == b->get_Amount() || Vantor::Common::ItemImage::GetCoinPictureNumber(a->get_Amount()) ==
                                                     Vantor::Common::ItemImage::GetCoinPictureNumber(b->get_Amount());
}

bool CellIsBraced(String* name) {
    const std::u16string_view text = name != nullptr ? name->View() : std::u16string_view();
    return text.size() >= 2 && text.front() == u'{' && text.back() == u'}';
}
}  // namespace

CellTextPass::CellTextPass() {
    if (passDepth++ > 0) return;
    passTexts = managed::New<CellArguments>();
    for (auto& words : passWords) words = managed::New<CellArguments>();
    passTitleFormat = nullptr;
    passTitlePlain = false;
    passNoKeyText = nullptr;
    ForgetLastTitle();
    passNowRead = false;
    passDatesReported = false;
}

CellTextPass::~CellTextPass() {
    if (--passDepth > 0) return;
    passTexts = nullptr;
    for (auto& words : passWords) words = nullptr;
    passTitleFormat = nullptr;
    passTitlePlain = false;
    passNoKeyText = nullptr;
    ForgetLastTitle();
    passNowRead = false;
    passDatesReported = false;
}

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

bool CellController::Rebind(Model::Present* shown) {
    if (present.Get() == shown) return false;
    present = shown;
    if (!filled) return false;  // its Start builds it, before the frame is drawn
    // The row is rebuilt on the main thread, one at a time: the outlines' buffers are kept.
    static std::vector<int32_t> before;
    static std::vector<int32_t> after;
    before.clear();
    after.clear();
    Outline(before);
    // As a failing Start would be: said in the log, the other rows still built.
    CellController* self = this;
    if (System::Exception* error = managed::CatchManaged([self] { self->Fill(); })) {
        MorvaEngine::Debug::LogException(error, this);
        return true;
    }
    Outline(after);
    return before != after;
}

void CellController::TakeParts() {
    parts = get_gameObject()->GetComponentsInChildren<UIWidget>(true);
    partsView = thumbnail->get_Thumbnail();
}

void CellController::Outline(std::vector<int32_t>& out) {
    if (parts.Get() == nullptr || partsView.Get() != thumbnail->get_Thumbnail()) {
        if (parts.Get() != nullptr) out.push_back(-1);  // another thumbnail's parts: unlike the outline before
        TakeParts();
    }
    // Four numbers a part, a part that is gone -2 and three noughts.
    const int32_t count = parts->Length();
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(count) * 4);
    int32_t* to = out.data() + at;
    UIWidget* const* widgets = parts->Get();
    for (int32_t i = 0; i < count; ++i, to += 4) {
        UIWidget* widget = widgets[i];
        if (!managed::IsAlive(widget)) {
            to[0] = -2;
            continue;
        }
        to[0] = widget->get_enabled() ? 1 : 0;
        to[1] = widget->get_width();
        to[2] = widget->get_height();
        to[3] = static_cast<int32_t>(widget->get_pivot());
    }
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
    }
    // Another present showing the same picture keeps the thumbnail as it is (its pictures loaded or on their
    // way); any other starts from the prefab's look, so nothing the last present showed (an element mark, a
    // picture still loading) stays on this one.
    Vantor::Common::CommonThumbnailView* kept =
        filled && CellSamePicture(pictured.Get(), present.Get()) ? thumbnail->get_Thumbnail() : nullptr;
    if (filled) {
        // The expiry line starts from the prefab's look too (not the last present's red line).
        expiration->set_color(MorvaEngine::Color{restColor[0], restColor[1], restColor[2], restColor[3]});
        expiration->set_effectStyle(UILabel::Effect(restEffect));
        if (kept == nullptr) {
            if (Vantor::Common::CommonThumbnailView* view = thumbnail->get_Thumbnail()) view->ClearForAnother();
        }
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
            if (character != nullptr) name = CellText(character->get_Name());
            break;
        }
        case CellContent::Coin:
            name = CellText(MORVA_LITERAL("common_unit_coin"));
            unit = name;
            break;
        case CellContent::CommonGold:
            name = CellText(MORVA_LITERAL("common_gold"));
            unit = CellText(MORVA_LITERAL("common_unit_item"));
            break;
        case CellContent::FriendPoint:
            name = CellText(MORVA_LITERAL("common_friendpoint_full"));
            unit = CellText(MORVA_LITERAL("common_unit_friend_point"));
            break;
        case CellContent::Ap:
            name = CellText(MORVA_LITERAL("shop_productname_soulticket"));
            unit = CellText(MORVA_LITERAL("common_unit_ticket"));
            break;
        default: {
            Model::Orvels::MItem* item = present->get_MasterItem();
            if (item != nullptr) name = CellText(item->get_Name());
            unit = CellText(MORVA_LITERAL("common_unit_item"));
            break;
        }
    }
    title->set_text(GetDescription(CellOrEmpty(name), CellOrEmpty(unit)));
    expiration->set_text(GetExpration());
    // The thumbnail last: a present whose content has no master row cannot be drawn, and its texts still show.
    if (kept != nullptr) {
        kept->set_Things(present.Get());
        pictured = present.Get();
        return;
    }
    pictured = nullptr;
    thumbnail->Initialize(present.Get());
    if (Vantor::Common::CommonThumbnailView* view = thumbnail->get_Thumbnail()) view->CorrectDepth(10);
    pictured = present.Get();
    // The parts whose outline a later build compares, taken once the thumbnail is made.
    if (parts.Get() == nullptr) TakeParts();
}

String* CellController::GroupedAmount(int32_t amount) {
    // As "{0:#,0}" writes it: the digits in threes from the right, "-" before a negative amount.
    char16_t text[16];
    char16_t* end = text + std::size(text);
    char16_t* at = end;
    uint32_t rest = amount < 0 ? 0u - static_cast<uint32_t>(amount) : static_cast<uint32_t>(amount);
    int digits = 0;
    do {
        if (digits > 0 && digits % 3 == 0) *--at = u',';
        *--at = static_cast<char16_t>(u'0' + rest % 10);
        rest /= 10;
        ++digits;
    } while (rest != 0);
    if (amount < 0) *--at = u'-';
    return String::NewUtf16(std::u16string_view(at, static_cast<size_t>(end - at)));
}

String* CellController::GetDescription(String* name, String* unit) {
    String* type = present->get_ContentType();
    const TitleAmount form = type != nullptr && type->EqualsText(u"character")      ? TitleAmount::None
                             : type != nullptr && type->EqualsText(u"friend_point") ? TitleAmount::Plain
                                                                                    : TitleAmount::Grouped;
    const int32_t value = present->get_Amount();
    String* format = CellTitleFormat();
    const bool passFormat = passTexts.Get() != nullptr && format == passTitleFormat.Get();
    if (passFormat && passLastTitle.Get() != nullptr && name == passLastName.Get() && unit == passLastUnit.Get() &&
        form == passLastForm && (form == TitleAmount::None || value == passLastAmount))
        return passLastTitle.Get();
    String* amount = form == TitleAmount::None    ? String::Empty()
                     : form == TitleAmount::Plain ? CellDecimal(value)
                                                  : GroupedAmount(value);
    // Coins are named by their unit: the line says the word once, after the amount ("100コイン", not
    // "コイン 100コイン").
    const bool namedByUnit = name != nullptr && name->Length() > 0 && String::Equals(name, unit);
    String* line = nullptr;
    if (passFormat && passTitlePlain) {
        String* const texts[] = {namedByUnit ? String::Empty() : CellOrEmpty(name), amount, CellOrEmpty(unit)};
        line = CellTitleFromPieces(format->View(), texts, namedByUnit);
    } else {
        System::Object* const values[] = {namedByUnit ? String::Empty() : name, amount, unit};
        line = managed::corlib::StringFormat(format, values);
        if (namedByUnit) line = managed::StringOps::TrimStart(line);
    }
    if (passFormat) {
        passLastTitle = line;
        passLastName = name;
        passLastUnit = unit;
        passLastAmount = value;
        passLastForm = form;
    }
    return line;
}

String* CellController::GetExpration() {
    // A present whose dates do not read shows no period.
    DateTime expires, created;
    if (!CellReadTime(present->get_Expiration(), expires) || !CellReadTime(present->get_Created(), created))
        return String::Empty();
    const DateTime now = CellNow();
    // Compared on now's side: an expiry at the calendar's start has no four days before it.
    if (expires <= now + TimeSpan::FromDays(4)) {
        expiration->set_color(MorvaEngine::Color::get_red());
        expiration->set_effectStyle(UILabel::Effect::Shadow);
        return String::Concat(CellText(MORVA_LITERAL("ui_quest_prepare_canfollow_time_prefix")),
                              CellSpan(expires - now));
    }
    // A present stamped ahead of the device's corrected clock (the server's clock moved back since) arrived
    // just now, not a negative time ago.
    const TimeSpan age = created <= now ? now - created : TimeSpan();
    return CellMessage(CellWord::Earlier, CellSpan(age));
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
    if (params == nullptr || params->get_Count() == 0) return CellText(key);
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
