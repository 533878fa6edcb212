// The declarative samples of platform/managed/README.md, compiled and registered here. A test
// checks that each of the README's code blocks in those sections appears in this file as it is,
// so the README cannot drift from code that compiles.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/managed/Binding.h"
#include "platform/managed/Box.h"
#include "platform/managed/CoreTypes.h"
#include "platform/managed/Invoke.h"
#include "platform/managed/ManagedClass.h"
#include "platform/managed/String.h"

namespace Samples {
// Enemy attaches this attribute to its frames_ field, and the second test looks it up there. The
// first test looks for each README block in this file as one unbroken run of text, so a line added
// inside a sample, even a comment, breaks the match until the README carries it too.
class SampleMarker : public System::Attribute {
    MORVA_CLASS("Samples", SampleMarker, System::Attribute)
};
// An empty body binds no members: the class needs metadata only so that a field can carry it and
// HasAttribute can ask for it.
MORVA_BIND(SampleMarker) {}

// clang-format off
class Enemy : public System::Object {  // a game behaviour names MorvaEngine::MonoBehaviour here
    MORVA_CLASS("Samples", Enemy, System::Object)
  public:
    int32_t health = 100;                                   // public field: serialized
    void Update() { ++frames_; }
    int32_t Fire(int32_t shots, float delay) { return shots + static_cast<int32_t>(delay * 10); }
    int32_t Fire(System::String* pattern) { return pattern ? pattern->Length() : 0; }
    int32_t get_Level() const { return level_; }
    void set_Level(int32_t v) { level_ = v; }
    static int32_t Count() { return 1; }

  private:
    int32_t frames_ = 0;
    int32_t level_ = 0;
};

MORVA_BIND(Enemy) {
    MORVA_FIELD(health);
    MORVA_FIELD(frames_, managed::FieldAttr::Private).Attribute<SampleMarker>();
    MORVA_METHOD(Update);
    // Fire(int shots, float delay = 0.5f): arities 2 and 1, parameter names kept.
    MORVA_OVERLOAD(Fire, (int32_t(int32_t, float)), managed::Defaults(0.5f)).Params("shots, delay");
    MORVA_OVERLOAD(Fire, (int32_t(System::String*))).Params("pattern");
    MORVA_PROPERTY(Level);                                  // get_Level, set_Level and the property
    MORVA_METHOD(Count);                                    // a static member: a static method
}

struct Point {  // plain data, native layout
    MORVA_VALUE_TYPE("Samples", Point)
    float x, y;
};
MORVA_BIND(Point) {
    MORVA_FIELD(x);
    MORVA_FIELD(y);
}

enum class Mood : int32_t { Calm = 0, Angry = 1 };
MORVA_ENUM("Samples", Mood, Calm, Angry)  // at namespace scope after the enumeration

class IGreeter {  // an interface: a C++ mixin of pure virtual members
    MORVA_INTERFACE("Samples", IGreeter)
  public:
    virtual System::String* Greet(int32_t times) = 0;
    virtual ~IGreeter() = default;
};
MORVA_BIND(IGreeter) { MORVA_METHOD(Greet); }  // abstract; invoking it runs the target's Greet

MORVA_GENERIC_DEFINITION("Samples", PoolDefinition, "Pool`2", System::Object);
template <class K, class V>
class Pool : public System::Object {
  public:
    using MorvaSelf = Pool;
    static void Bind(managed::Binder<Pool>& b) {  // runs for each closed type
        MORVA_FIELD(key);
        MORVA_FIELD(value);
    }
    K key{};
    V value{};
};
}  // namespace Samples

using Samples::Pool;
using Samples::PoolDefinition;
template <class K, class V>
struct managed::ClassResolver<Pool<K, V>> {
    static Class* Get() { return CloseGeneric<Pool<K, V>, K, V>(ClassOf<PoolDefinition>(), &BindClosed<Pool<K, V>>); }
};

namespace Samples {
using SampleClasses = managed::ClassList<SampleMarker, Mood, Point, IGreeter, Enemy, PoolDefinition>;
void RegisterSampleClasses(managed::Image* image) { SampleClasses::Register(image); }
static_assert(SampleClasses::kCount == 6);
// clang-format on
}  // namespace Samples

namespace {
// Tries the path as given, then from one and two directories up, so the test runs from the
// repository root or from a directory up to two levels below it. When no candidate opens the
// result is an empty string, which the caller has to check.
std::string ReadSampleFile(const std::string& path) {
    for (const std::string& candidate : {path, "../" + path, "../../" + path}) {
        std::ifstream in(candidate);
        if (!in) continue;
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    return {};
}

// Turns each run of spaces, newlines and tabs into one space and drops it at both ends: "a  {\n
// b }\n" becomes "a { b }". Indentation and line breaks therefore don't matter in the comparison,
// but the presence of a space does: "f(a)" and "f( a )" stay different.
std::string SqueezeSampleSpaces(const std::string& text) {
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\t') {
            // The space is only remembered here and written before the next visible character.
            // Leading whitespace is lost because out is still empty, and trailing whitespace
            // because no character follows it. A README block ends with a newline, so it relies on
            // the latter.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

// The ```cpp blocks between two headings of the README.
std::vector<std::string> ReadmeBlocks(const std::string& readme, const std::string& from, const std::string& to) {
    std::vector<std::string> blocks;
    // If the opening heading is absent, begin is npos, the loop doesn't run and no blocks come
    // back. If only the closing heading is absent, end is npos and blocks are taken up to the end
    // of the text.
    size_t begin = readme.find(from);
    size_t end = readme.find(to, begin);
    while (begin != std::string::npos) {
        size_t open = readme.find("```cpp\n", begin);
        // The search for a fence isn't bounded by the closing heading, so a block that starts
        // after it ends the loop here.
        if (open == std::string::npos || open > end) break;
        // The opening fence with its newline is 7 characters long. With open at 100 and close at
        // 150, the block is the 43 characters from 107 on, including the newline before the
        // closing fence.
        size_t close = readme.find("```", open + 7);
        blocks.push_back(readme.substr(open + 7, close - open - 7));
        begin = close + 3;
    }
    return blocks;
}

TEST(ReadmeSamples, EveryDeclarativeSampleOfTheReadmeIsCompiledHere) {
    std::string readme = ReadSampleFile("platform/managed/README.md");
    std::string source = ReadSampleFile("platform/managed/tests/ReadmeSamplesTest.cpp");
    // These stop the test at once, so a wrong working directory shows up as an unreadable file and
    // not as a wrong number of blocks.
    ASSERT_FALSE(readme.empty());
    ASSERT_FALSE(source.empty());
    std::string squeezed = SqueezeSampleSpaces(source);
    std::vector<std::string> blocks =
        ReadmeBlocks(readme, "### A reference class: declared once", "### A constructor with side effects");
    for (const std::string& b :
         ReadmeBlocks(readme, "### A value type, an enumeration and an interface", "### Checked references")) {
        blocks.push_back(b);
    }
    // Guards the loop below against passing with nothing to check: a renamed heading would yield
    // no blocks. Adding or removing a block in either section means changing this number.
    EXPECT_EQ(blocks.size(), 5u);
    for (const std::string& block : blocks) {
        EXPECT_NE(squeezed.find(SqueezeSampleSpaces(block)), std::string::npos) << "not compiled here:\n" << block;
    }
}

TEST(ReadmeSamples, TheSamplesRegisterWhatTheyDeclare) {
    managed::Image* image = managed::CreateImage("ReadmeSamples.dll");
    // Registers only into an image that has no classes yet, so the classes are not added again if
    // the image already holds them.
    if (image->GetClasses().empty()) Samples::RegisterSampleClasses(image);
    EXPECT_EQ(image->GetClasses().size(), Samples::SampleClasses::kCount);

    managed::Class* enemy = managed::ClassOf<Samples::Enemy>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetFullName(), "Samples.Enemy");
    EXPECT_TRUE(enemy->FindField("frames_")->HasAttribute(managed::ClassOf<Samples::SampleMarker>()));
    // Two parameters single out the int and float overload; the other bound Fire takes one.
    const managed::Method* fire = managed::FindMethod(enemy, "Fire", 2);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->GetParam(1).name, "delay");
    EXPECT_NE(enemy->FindProperty("Level"), nullptr);
    EXPECT_TRUE(managed::FindMethod(enemy, "Count", 0)->IsStatic());

    auto* e = managed::New<Samples::Enemy>();
    System::Exception* error = nullptr;
    int32_t shots = 3;
    void* args[] = {&shots};
    // Two methods called Fire take one parameter: the string overload, and the int and float one
    // with its delay left to the default. Name and count can't tell them apart, so the parameter's
    // type decides.
    for (managed::Method* m : enemy->GetMethods()) {
        if (m->GetName() == "Fire" && m->GetParamCount() == 1 && m->GetParamType(0) == managed::ClassOf<int32_t>()) {
            EXPECT_EQ(managed::Unbox<int32_t>(managed::Invoke(m, e, args, &error)), 8);  // 3 + 0.5 * 10
        }
    }
    EXPECT_EQ(error, nullptr);

    using Pair = Samples::Pool<int32_t, System::String*>;
    // The closed type isn't in SampleClasses. ClassOf reaches it through the ClassResolver
    // specialization, which closes PoolDefinition over int32_t and System::String*, so the field
    // value has the string class as its type.
    managed::Class* pool = managed::ClassOf<Pair>();
    EXPECT_EQ(pool->GetGenericDefinition(), managed::ClassOf<Samples::PoolDefinition>());
    EXPECT_EQ(pool->FindField("value")->GetType(), managed::ClassOf<System::String>());
}
}  // namespace
