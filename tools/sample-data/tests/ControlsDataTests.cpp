// The controls a person meets in the sample's screens, read from their descriptions: every list scrolls the way
// its screen lays it out (a wheel's drag moves it), the bulk receive grid's last row can be brought into view, and
// the quest battle's top bar buttons call what they show.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/sample-data/game/GameDescriptions.h"
#include "tools/sample-data/masterdb/MasterTables.h"

namespace {

using namespace SampleData;

// One described scroll view: where it is and the movement its screen asks for and the one it ends up with.
struct DescribedScroll {
    std::string where;  // "levels/TeamEdit: UI Root/List"
    int described = 0;  // the stored movement (0 horizontal, 1 vertical, 2 unrestricted, 3 custom)
    int effective = 0;  // the movement once the scroll view has woken
};

const rapidjson::Value* Member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

std::string Text(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = Member(object, name);
    return value != nullptr && value->IsString() ? value->GetString() : std::string();
}

// The component's script or engine class name.
std::string KindOf(const rapidjson::Value& component) {
    const std::string script = Text(component, "script");
    return script.empty() ? Text(component, "class") : script;
}

// Every object of a description with its path of names from the root.
void ForEachObject(const rapidjson::Value& object, const std::string& parent,
                   const std::function<void(const rapidjson::Value&, const std::string&)>& each) {
    if (!object.IsObject()) return;
    const std::string name = Text(object, "name");
    const std::string path = parent.empty() ? name : parent + "/" + name;
    each(object, path);
    if (const rapidjson::Value* children = Member(object, "children"); children != nullptr && children->IsArray())
        for (const rapidjson::Value& child : children->GetArray()) ForEachObject(child, path, each);
}

void ForEachRoot(const Description& d, const std::function<void(const rapidjson::Value&, const std::string&)>& each) {
    if (const rapidjson::Value* objects = Member(d.Root(), "objects"); objects != nullptr && objects->IsArray()) {
        for (const rapidjson::Value& object : objects->GetArray()) ForEachObject(object, "", each);
        return;
    }
    ForEachObject(d.Root(), "", each);
}

// The movement a scroll view has after waking: the toolkit converts a stored legacy scale that is not zero (its
// default is (1, 0, 0)) into the movement it describes, over whatever movement was stored, unless that was custom.
int EffectiveMovement(const rapidjson::Value& fields) {
    const rapidjson::Value* movement = Member(fields, "movement");
    const int described = movement != nullptr ? movement->GetInt() : 0;
    float scale[3] = {1, 0, 0};
    if (const rapidjson::Value* stored = Member(fields, "scale"); stored != nullptr && stored->IsArray())
        for (rapidjson::SizeType i = 0; i < stored->Size() && i < 3; ++i) scale[i] = (*stored)[i].GetFloat();
    if (described == 3 || scale[0] * scale[0] + scale[1] * scale[1] + scale[2] * scale[2] <= 0.001f) return described;
    if (scale[0] == 1 && scale[1] == 0) return 0;
    if (scale[0] == 0 && scale[1] == 1) return 1;
    if (scale[0] == 1 && scale[1] == 1) return 2;
    return 3;
}

std::vector<DescribedScroll> ScrollViews(const DescriptionSet& set) {
    std::vector<DescribedScroll> out;
    const auto collect = [&out](const char* kind, const Description& d) {
        ForEachRoot(d, [&](const rapidjson::Value& object, const std::string& path) {
            const rapidjson::Value* components = Member(object, "components");
            if (components == nullptr || !components->IsArray()) return;
            for (const rapidjson::Value& component : components->GetArray()) {
                if (KindOf(component) != "UIScrollView") continue;
                static const rapidjson::Value kNoFields(rapidjson::kObjectType);
                const rapidjson::Value* fields = Member(component, "fields");
                const rapidjson::Value& f = fields != nullptr ? *fields : kNoFields;
                const rapidjson::Value* movement = Member(f, "movement");
                out.push_back({std::string(kind) + "/" + d.name + ": " + path,
                               movement != nullptr ? movement->GetInt() : 0, EffectiveMovement(f)});
            }
        });
    };
    for (const Description& d : set.levels) collect("levels", d);
    for (const Description& d : set.prefabs) collect("prefabs", d);
    return out;
}

class ScreenControls : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(ReadDescriptions(MORVA_GAME_DESCRIPTIONS_DIR, set, error)) << error;
    }
    // The object at a path of names in a description, or null.
    const rapidjson::Value* Find(const Description& d, const std::string& wanted) {
        const rapidjson::Value* found = nullptr;
        ForEachRoot(d, [&](const rapidjson::Value& object, const std::string& path) {
            if (path == wanted && found == nullptr) found = &object;
        });
        return found;
    }
    const rapidjson::Value* Component(const rapidjson::Value& object, const std::string& kind) {
        const rapidjson::Value* components = Member(object, "components");
        if (components == nullptr || !components->IsArray()) return nullptr;
        for (const rapidjson::Value& component : components->GetArray())
            if (KindOf(component) == kind) return &component;
        return nullptr;
    }
    const rapidjson::Value& Fields(const rapidjson::Value& component) {
        static const rapidjson::Value kNone(rapidjson::kObjectType);
        const rapidjson::Value* fields = Member(component, "fields");
        return fields != nullptr ? *fields : kNone;
    }
    DescriptionSet set;
};

// A wheel is a finger dragging the list under the pointer along its length. Screens laid out with a vertical list
// kept the legacy scale's default and woke as horizontal lists, so the drag moved the team edit's list, the bulk
// receive grid and ten more sideways by a few points and never along their rows.
TEST_F(ScreenControls, EveryListScrollsTheWayItsScreenLaysItOut) {
    const std::vector<DescribedScroll> scrolls = ScrollViews(set);
    std::map<std::string, int> effective;
    for (const DescribedScroll& s : scrolls) {
        EXPECT_EQ(s.effective, s.described) << s.where << " wakes moving another way than its screen describes";
        effective[s.where] = s.effective;
    }
    // The lists a person scrolls with the wheel in the default play's screens, each along its rows.
    const struct {
        const char* where;
        int movement;
    } kLists[] = {
        {"levels/TeamEdit: UI Root/List", 1},
        {"levels/PresentBox: UI Root/PresentBox/Container_0/Scroll", 1},
        {"levels/PresentBox: UI Root/PresentBox/Container_1/Scroll", 1},
        {"levels/PresentBox: UI Root/PresentBox/Container_2/Scroll", 1},
        {"prefabs/ReceiveConfirmPopup: ReceiveConfirmPopup/Window/Scroll", 1},
        {"levels/ItemBox: UI Root/ItemBox/Tabs/Container_0/Scroll", 1},
        {"levels/Mission: UI Root/Mission/Tabs/Container_0/Scroll", 1},
        {"prefabs/QuestWorldMapPopup: QuestWorldMapPopup/Main/Scroll", 0},
    };
    for (const auto& list : kLists) {
        auto it = effective.find(list.where);
        ASSERT_NE(it, effective.end()) << list.where << " has no scroll view";
        EXPECT_EQ(it->second, list.movement) << list.where;
    }
}

// The bulk receive grid shows six a row in a clip that holds two rows and a half: the third row was cut off. Dragged
// to its end, a vertical list that stays within its panel brings its content's foot to the clip's foot, so every row
// is reachable when the grid lies inside the scroll view, its rows are no taller than the clip and a row fits across.
TEST_F(ScreenControls, TheBulkReceiveGridsLastRowCanBeDraggedIntoView) {
    const Description* popup = set.Find(set.prefabs, "ReceiveConfirmPopup");
    const Description* item = set.Find(set.prefabs, "ReceiveItem");
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(item, nullptr);
    const rapidjson::Value* scroll = Find(*popup, "ReceiveConfirmPopup/Window/Scroll");
    const rapidjson::Value* grid = Find(*popup, "ReceiveConfirmPopup/Window/Scroll/Grid");
    ASSERT_NE(scroll, nullptr);
    ASSERT_NE(grid, nullptr) << "the grid moves with the scroll view only inside it";
    const rapidjson::Value* view = Component(*scroll, "UIScrollView");
    const rapidjson::Value* panel = Component(*scroll, "UIPanel");
    const rapidjson::Value* layout = Component(*grid, "UIGrid");
    ASSERT_TRUE(view != nullptr && panel != nullptr && layout != nullptr);
    EXPECT_EQ(EffectiveMovement(Fields(*view)), 1);
    const rapidjson::Value* restrict = Member(Fields(*view), "restrictWithinPanel");
    EXPECT_TRUE(restrict == nullptr || restrict->GetBool()) << "a list that may leave its panel stops anywhere";

    const rapidjson::Value& clip = Fields(*panel)["mClipRange"];
    const float clipWidth = clip[2].GetFloat(), clipHeight = clip[3].GetFloat();
    const rapidjson::Value* softness = Member(Fields(*panel), "mClipSoftness");
    const float soft = softness != nullptr ? (*softness)[1].GetFloat() : 0;
    const rapidjson::Value& g = Fields(*layout);
    const float cellWidth = g["cellWidth"].GetFloat(), cellHeight = g["cellHeight"].GetFloat();
    const int perLine = g["maxPerLine"].GetInt();
    // A cell's own extent: its collider, which its thumbnail, name and amount lie within.
    const rapidjson::Value* collider = Component(item->Root(), "BoxCollider");
    ASSERT_NE(collider, nullptr);
    const float itemHeight = Fields(*collider)["m_Size"][1].GetFloat();
    EXPECT_LE(itemHeight, cellHeight);
    EXPECT_LE(cellHeight, clipHeight - 2 * soft) << "a row taller than the clip is never wholly in view";
    EXPECT_LE(cellWidth * float(perLine), clipWidth) << "a row wider than the clip is cut at its sides";
    // The three rows the sample's eighteen presents make overflow the clip: the list must move to show them.
    EXPECT_GT(3 * cellHeight, clipHeight);
}

// The quest battle's top bar: each button a person sees takes a touch (its collider) and calls the top bar's
// handler of that button. The pause button had a collider and an event trigger calling nothing, so it never opened
// its popup; the chat button had neither.
TEST_F(ScreenControls, TheQuestBattlesTopBarButtonsCallTheirHandlers) {
    const Description* level = set.Find(set.levels, "QuestBattle");
    ASSERT_NE(level, nullptr);
    const struct {
        const char* button;
        const char* handler;
    } kButtons[] = {
        {"Pause", "PauseButtonPressed"},
        {"Chat", "ChatButtonPressed"},
        {"Auto", "AutoplayButtonPressed"},
    };
    for (const auto& b : kButtons) {
        SCOPED_TRACE(b.button);
        const rapidjson::Value* object = Find(*level, std::string("UI Root/HUD/OptionsUI/Right/") + b.button);
        ASSERT_NE(object, nullptr);
        const rapidjson::Value* collider = Component(*object, "BoxCollider");
        ASSERT_NE(collider, nullptr) << "nothing takes the touch";
        const rapidjson::Value& size = Fields(*collider)["m_Size"];
        EXPECT_GE(size[0].GetFloat(), 40.0f);
        EXPECT_GE(size[1].GetFloat(), 40.0f);
        const rapidjson::Value* button = Component(*object, "UIButton");
        ASSERT_NE(button, nullptr) << "nothing answers the tap";
        const rapidjson::Value* clicks = Member(Fields(*button), "onClick");
        ASSERT_TRUE(clicks != nullptr && clicks->IsArray() && clicks->Size() == 1);
        const rapidjson::Value& call = (*clicks)[0];
        EXPECT_EQ(Text(call, "mMethodName"), b.handler);
        EXPECT_EQ(Text(call["mTarget"], "ref"), "UI Root/HUD/OptionsUI");
        EXPECT_EQ(Text(call["mTarget"], "component"), "Vantor.Games.QuestBattle.UI.OptionsUI");
    }
}

// The goal arrow under the character points at the next goal. The quest controller turns the arrow's root to the yaw
// that looks from the goal back to the character (the yaw of the look rotation of character - goal), and the arrow's
// mesh points along its own +z (BattleField's goal arrow): so each arrow in the prefab must lie on the root's -z side
// and be turned to point along -z. Laid out along +z, the arrow pointed away from every goal: into the fence behind
// the tutorial's start while its first group stood the other way.
TEST_F(ScreenControls, TheGoalArrowPointsAtTheGoalFromTheCharacter) {
    const Description* prefab = set.Find(set.prefabs, "QuestNavigatorArrow3D");
    ASSERT_NE(prefab, nullptr);
    const float kPi = 3.14159265f;
    // Goals around the character at (0, 0): the tutorial's first group ahead of it, its second group, the block's end
    // and goals on every side.
    const struct {
        float x, z;
    } kGoals[] = {{0, -12}, {12, -19}, {0, -14}, {10, 0}, {-10, 0}, {0, 15}, {7, -7}, {-20, 20}};
    for (const char* name : {"NavigatorArrow3D/Arrow", "NavigatorArrow3D/Arrow2"}) {
        SCOPED_TRACE(name);
        const rapidjson::Value* arrow = Find(*prefab, name);
        ASSERT_NE(arrow, nullptr);
        const rapidjson::Value* position = Member(*arrow, "position");
        const rapidjson::Value* rotation = Member(*arrow, "rotation");
        ASSERT_NE(position, nullptr);
        const float px = (*position)[0].GetFloat(), pz = (*position)[2].GetFloat();
        const float turn = rotation != nullptr ? (*rotation)[1].GetFloat() * kPi / 180 : 0.0f;
        if (rotation != nullptr) {
            EXPECT_EQ((*rotation)[0].GetFloat(), 0.0f) << "the arrow lies flat";
            EXPECT_EQ((*rotation)[2].GetFloat(), 0.0f) << "the arrow lies flat";
        }
        for (const auto& goal : kGoals) {
            SCOPED_TRACE(std::to_string(goal.x) + ", " + std::to_string(goal.z));
            const float yaw = std::atan2(0 - goal.x, 0 - goal.z);
            // The mesh's +z and the arrow's place, both turned by the arrow's own turn and then the root's.
            const float tipYaw = yaw + turn;
            const float tipX = std::sin(tipYaw), tipZ = std::cos(tipYaw);
            const float atX = px * std::cos(yaw) + pz * std::sin(yaw), atZ = -px * std::sin(yaw) + pz * std::cos(yaw);
            const float length = std::hypot(goal.x, goal.z);
            const float toX = goal.x / length, toZ = goal.z / length;
            EXPECT_GT(tipX * toX + tipZ * toZ, 0.999f) << "the arrow points elsewhere than at the goal";
            EXPECT_GT(atX * toX + atZ * toZ, 1.0f) << "the arrow lies behind the character";
        }
    }
}

class FieldLayout : public ScreenControls {};

// The follow camera stands behind and above the party, on its +z side (its offset is (0, 0, distance) turned down by
// the elevation), so the way ahead it frames is -z, up the screen. Every map's blocks lead that way: every group, box
// and boss lies up the map from the start, and the end marker the block leads to lies beyond the top edge. Laid out
// towards +z, the tutorial's heroine stood at the screen's top edge with the way on below her and the boss below the
// screen's bottom, out of sight until she reached it; the gate map's party walked down towards its gate, behind the
// camera of the gate's cut scene, which looks along -z from the court's middle.
TEST_F(FieldLayout, EveryMapsBlocksLeadAwayFromTheFollowCamera) {
    std::vector<MasterTable> tables;
    std::string error;
    ASSERT_TRUE(ReadMasterTables(MORVA_GAME_DESCRIPTIONS_DIR, tables, error)) << error;
    const MasterTable *blocks = nullptr, *events = nullptr;
    for (const MasterTable& t : tables) {
        if (t.name == "m_quest_block") blocks = &t;
        if (t.name == "m_quest_block_event") events = &t;
    }
    ASSERT_TRUE(blocks != nullptr && events != nullptr);
    const auto column = [](const MasterTable& t, const std::string& name) {
        for (size_t c = 0; c < t.columns.size(); ++c)
            if (t.columns[c].name == name) return c;
        ADD_FAILURE() << t.name << " has no " << name;
        return size_t{0};
    };
    // "x&z" or "x&z&angle" in hundredths; false for an empty place.
    const auto place = [](const std::optional<std::string>& cell, float& x, float& z, float& angle) {
        if (!cell || cell->empty()) return false;
        const size_t a = cell->find('&');
        if (a == std::string::npos) return false;
        const size_t b = cell->find('&', a + 1);
        x = std::stof(cell->substr(0, a)) / 100;
        z = std::stof(cell->substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1)) / 100;
        angle = b == std::string::npos ? 0 : std::stof(cell->substr(b + 1));
        return true;
    };
    std::map<std::string, int> mapBlocks;  // by map model
    for (const auto& row : blocks->rows) {
        SCOPED_TRACE("block " + *row[0]);
        ++mapBlocks[row[column(*blocks, "model_id")].value_or("")];
        float sx = 0, sz = 0, sa = 0;
        ASSERT_TRUE(place(row[column(*blocks, "start_point")], sx, sz, sa));
        EXPECT_EQ(sa, 180.0f) << "the party starts facing up the field";
        int goals = 0;
        for (size_t c = 0; c < blocks->columns.size(); ++c) {
            const std::string& name = blocks->columns[c].name;
            if (name == "start_point" || name.find("location") == std::string::npos) continue;
            float x = 0, z = 0, a = 0;
            if (!place(row[c], x, z, a)) continue;
            ++goals;
            EXPECT_LT(z, sz - 1.0f) << name << " lies behind the start, where the camera does not look";
        }
        EXPECT_GE(goals, 1);
        for (const auto& e : events->rows) {
            if (e[0] != row[0]) continue;
            float x = 0, z = 0, a = 0;
            if (!place(e[column(*events, "event1_location")], x, z, a)) continue;  // a boss block
            const float markerZ = z - std::cos(a * 3.14159265f / 180) * 20;
            EXPECT_LT(z, sz - 1.0f) << "the block's end lies behind the start";
            EXPECT_LT(markerZ, -20.0f) << "the block leads out beyond the top edge";
        }
    }
    EXPECT_GE(mapBlocks["1"], 2) << "the tutorial's two blocks are the field's";
    EXPECT_GE(mapBlocks["2"], 2) << "the gate map's";
    // The gate stands at the top edge, where the gate map's blocks lead and its cut scene's camera looks.
    const Description* gateMap = set.Find(set.prefabs, "QuestMap002");
    ASSERT_NE(gateMap, nullptr);
    const rapidjson::Value* gate = Find(*gateMap, "MAP_002_pfb/Gate");
    ASSERT_TRUE(gate != nullptr && gate->HasMember("position"));
    EXPECT_LT((*gate)["position"][2].GetFloat(), -15.0f) << "the gate at the top edge";
}

}  // namespace
