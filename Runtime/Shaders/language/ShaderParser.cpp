/*
 * Turns shader text into a ParserShader tree by recursive descent with one token of lookahead.
 * ParseShader prepares the text and runs a ShaderTextParser, whose methods test the current token,
 * consume it and write into the tree. Render state sits on a stack: a Category, SubShader or Pass
 * copies the top state, commands change the copy, and closing the block drops it. Program blocks
 * gather in shared slots until the enclosing Pass takes them. The first syntax or nesting failure
 * travels up as false, and ParseShader then returns null.
 */
#include "Runtime/Shaders/language/ShaderParser.h"

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/Shaders/language/ShaderScanner.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"

namespace Tintora {

// Shared by the whole program. ParseShader clears it first and the parser sets it once the name is
// read, so after a call it names the latest text even if that parse failed further on.
std::string CurrentShaderName;

// True means the sub-program should be skipped because its platform string lacks the pattern of
// the current platform. With platform 1, "d3d9" is kept and "opengl" is skipped. A null string or
// a platform number not listed here filters nothing.
bool IsSubProgramForOtherPlatform(int platform, const char* platformString) {
    if (platformString == nullptr) return false;
    const char* pattern;
    switch (platform) {
        case 0:
            pattern = "opengl";
            break;
        case 1:
            pattern = "d3d9";
            break;
        case 2:
            pattern = "d3d11";
            break;
        case 3:
            pattern = "ps3";
            break;
        case 6:
            pattern = "xbox360";
            break;
        case 8:
            // The trailing space matters: without it the pattern would also match "glesdesktop ",
            // which belongs to platform 10.
            pattern = "gles ";
            break;
        case 9:
            pattern = "flash";
            break;
        case 10:
            pattern = "glesdesktop ";
            break;
        case 12:
            pattern = "psp2";
            break;
        case 13:
            pattern = "ps4";
            break;
        case 14:
            pattern = "xboxone";
            break;
        default:
            return false;
    }
    return std::strstr(platformString, pattern) == nullptr;
}

namespace {

// What each open construct costs on the parser's stack, as the table-driven form of this grammar
// keeps its symbols: the shader header, and per nested block its keyword, brace and item lists.
enum { kShaderStackHeader = 4, kShaderStackBlock = 4 };

// Each parse method starts with m_Tok on a token not yet consumed and, on success, leaves it on
// the first token after its construct. A false return ends the whole parse, so failing paths do
// not pop states or give back stack cost.
class ShaderTextParser {
  public:
    ShaderTextParser(const char* text, size_t length, int platform, ShaderErrors& errors, ParserShader& shader)
        : m_Scanner(text, length, &errors), m_Errors(errors), m_Platform(platform), m_Shader(shader) {
        // Room for 16 states avoids early reallocation, but deeper nesting can still move them. A
        // reference from Top must therefore not be kept across PushState.
        m_States.reserve(16);
        m_States.push_back(ParserShaderState::MakeRoot());
    }

    // 0 accepted, 1 syntax error, 2 stack exhausted.
    int Run() {
        // Loads the first token, which every later test relies on. The return value of
        // ParseShaderText is not needed, because each failure has already set m_Result.
        Advance();
        ParseShaderText();
        return m_Result;
    }

  private:
    // --- Tokens and failures ---------------------------------------------------------------------
    void Advance() { m_Scanner.Next(m_Tok); }
    bool Is(int kind) const { return m_Tok.kind == kind; }
    void ReportParseError(const char* message) {
        std::string text = "Parse error: ";
        text += message;
        m_Errors.AddShaderError(text, m_Scanner.GetLine(), false, false);
    }
    // Reports only the first failure, so callers higher up can call it again without adding
    // messages or changing the result code. It returns false so that a caller can return it
    // directly.
    bool SyntaxError() {
        if (m_Result == 0) {
            ReportParseError("syntax error");
            m_Result = 1;
        }
        return false;
    }
    bool Expect(int kind) {
        if (m_Tok.kind != kind) return SyntaxError();
        Advance();
        return true;
    }
    bool ExpectText(int kind, std::string& out) {
        if (m_Tok.kind != kind) return SyntaxError();
        // The text is copied before Advance, because the scanner writes the next token into the
        // same m_Tok.
        out.assign(m_Tok.text.data(), m_Tok.text.size());
        Advance();
        return true;
    }
    bool ExpectNumber(float& out) {
        if (m_Tok.kind != kTokNumber) return SyntaxError();
        out = m_Tok.number;
        Advance();
        return true;
    }
    bool ExpectInt(int& out) {
        float value;
        if (!ExpectNumber(value)) return false;
        // The scanner delivers numbers as floats, so integers go through this conversion too.
        out = ShaderFloatToInt(value);
        return true;
    }
    // Charges a construct against the nesting limit, and a total equal to the limit still passes.
    // The header and each open block cost 4, so a Tags block in a Pass in a SubShader in a
    // Category brings the total to 20. Every successful block must call Leave with the same cost,
    // or later siblings would count as nested.
    bool Enter(int cost) {
        m_StackUse += cost;
        if (m_StackUse > kShaderParserMaxStack) {
            if (m_Result == 0) {
                ReportParseError("memory exhausted");
                m_Result = 2;
            }
            return false;
        }
        return true;
    }
    void Leave(int cost) { m_StackUse -= cost; }
    // Reads the current token, so it has to run before Advance. The temporary string supplies the
    // terminating zero that a C string needs.
    int PropertyID() const { return FastPropertyName(std::string(m_Tok.text).c_str()).index; }

    ParserShaderState& Top() { return m_States.back(); }
    bool PushState() {
        if (!Enter(kShaderStackBlock)) return false;
        // The child starts as a full copy of its parent, which is how render state, tags, channels
        // and LOD are inherited. Changes made in the child never reach the parent.
        ParserShaderState copy = m_States.back();
        m_States.push_back(std::move(copy));
        return true;
    }
    void PopState() {
        m_States.pop_back();
        Leave(kShaderStackBlock);
    }

    // --- Values ------------------------------------------------------------------------------------
    // Number or PropertyRef.
    bool ParseValue(ParserValue& out) {
        if (Is(kTokNumber)) {
            // A propertyID of -1 marks a literal; a property reference stores value 0 and its ID
            // instead.
            out = ParserValue{m_Tok.number, -1};
        } else if (Is(kTokPropertyRef)) {
            out = ParserValue{0.0f, PropertyID()};
        } else {
            return SyntaxError();
        }
        Advance();
        return true;
    }
    // PropertyRef or a keyword token carrying its value code.
    bool ParseKeywordValue(int keyword, ParserValue& out) {
        if (Is(keyword)) {
            // The numeric code comes from the token itself, so this method serves every keyword
            // family and only the expected token kind differs.
            out = ParserValue{float(m_Tok.value), -1};
        } else if (Is(kTokPropertyRef)) {
            out = ParserValue{0.0f, PropertyID()};
        } else {
            return SyntaxError();
        }
        Advance();
        return true;
    }
    // PropertyRef, switch-on (1) or switch-off (0).
    bool ParseSwitch(ParserValue& out) {
        if (Is(kTokSwitchOn) || Is(kTokSwitchOff)) {
            out = ParserValue{Is(kTokSwitchOn) ? 1.0f : 0.0f, -1};
            Advance();
            return true;
        }
        // The switch words are handled above, so -1 is passed as the keyword kind to leave just
        // the property reference as a choice.
        return ParseKeywordValue(-1, out);
    }
    // The target is a plain bool with no room for a property ID, so property references are
    // refused here, unlike in ParseSwitch.
    bool ParsePlainSwitch(bool& out) {
        if (!Is(kTokSwitchOn) && !Is(kTokSwitchOff)) return SyntaxError();
        out = Is(kTokSwitchOn);
        Advance();
        return true;
    }
    bool ParseColor(ParserColor& out) {
        if (Is(kTokPropertyRef)) {
            // Starting from an empty colour clears component values left over from an inherited
            // literal.
            out = ParserColor();
            out.propertyName.assign(m_Tok.text.data(), m_Tok.text.size());
            out.propertyID = PropertyID();
            Advance();
            return true;
        }
        ParserColor color;
        if (!Expect('(') || !ParseValue(color.r) || !Expect(',') || !ParseValue(color.g) || !Expect(',') ||
            !ParseValue(color.b))
            return false;
        // A literal with three components is opaque: (1, 0, 0) becomes 1, 0, 0, 1.
        color.a = ParserValue{1.0f, -1};
        if (Is(',')) {
            Advance();
            if (!ParseValue(color.a)) return false;
        }
        if (!Expect(')')) return false;
        // The whole colour is replaced, including propertyID and propertyName. A literal fog
        // colour therefore cuts the link to the fog property that MakeRoot set.
        out = color;
        return true;
    }
    bool ParseVectorLiteral(float values[4]) {
        // The fourth number is optional and defaults to 1, so (0, 2, 0) yields 0, 2, 0, 1. Unlike
        // ParseColor, only plain numbers are accepted.
        values[3] = 1.0f;
        if (!Expect('(') || !ExpectNumber(values[0]) || !Expect(',') || !ExpectNumber(values[1]) || !Expect(',') ||
            !ExpectNumber(values[2]))
            return false;
        if (Is(',')) {
            Advance();
            if (!ExpectNumber(values[3])) return false;
        }
        return Expect(')');
    }
    // Tag pairs of one block: a repeated name keeps its last value; the block then adds only names the
    // target lacks, so earlier (and inherited) tags win.
    bool ParseTagBlock(ParserTagMap& target) {
        if (!Enter(kShaderStackBlock)) return false;
        Advance();  // "Tags"
        if (!Expect('{')) return false;
        ParserTagMap block;
        while (!Is('}')) {
            int nameKind = m_Tok.kind;
            if (nameKind != kTokIdentifier && nameKind != kTokString) return SyntaxError();
            std::string name(m_Tok.text);
            Advance();
            std::string value;
            // The value must have the same token kind as its name: two strings or two identifiers,
            // but not a mix.
            if (!Expect('=') || !ExpectText(nameKind, value)) return false;
            block[GetShaderTagID(name.c_str())] = GetShaderTagID(value.c_str());
        }
        Advance();
        // Map insert skips keys that are already present. If the target holds tag 5 with value 1
        // and the block says 5 is 2, the target keeps 1.
        target.insert(block.begin(), block.end());
        Leave(kShaderStackBlock);
        return true;
    }

    // --- Shader structure ----------------------------------------------------------------------
    bool ParseShaderText() {
        // The header cost is never given back, because the header stays open until the parse ends.
        if (!Enter(kShaderStackHeader) || !Expect(kTokShader)) return false;
        if (!Is(kTokString)) return SyntaxError();
        m_Shader.name.assign(m_Tok.text.data(), m_Tok.text.size());
        // Set as soon as the name is known, so it is already in place while the rest of the text
        // is parsed.
        CurrentShaderName = m_Shader.name;
        Advance();
        if (!Expect('{')) return false;
        if (Is(kTokProperties) && !ParseProperties()) return false;
        if (!ParseBodyItems()) return false;
        if (!Expect('}')) return false;
        // Nothing may follow the closing brace of the shader.
        if (!Is(kTokEnd)) return SyntaxError();
        return true;
    }

    bool ParseProperties() {
        if (!Enter(kShaderStackBlock)) return false;
        Advance();
        if (!Expect('{')) return false;
        // Properties gather in a local list and reach the shader only once the block has closed.
        ParserPropertyList list;
        while (!Is('}'))
            if (!ParseProperty(list)) return false;
        Advance();
        m_Shader.properties = std::move(list);
        Leave(kShaderStackBlock);
        return true;
    }

    bool ParseProperty(ParserPropertyList& list) {
        std::vector<std::string> attributes;
        // Attributes before a property use the same token kind as a property reference, and any
        // number of them may come first.
        while (Is(kTokPropertyRef)) {
            attributes.emplace_back(m_Tok.text);
            Advance();
        }
        std::string name, description;
        if (!ExpectText(kTokIdentifier, name) || !Expect('(') || !ExpectText(kTokString, description) || !Expect(','))
            return false;
        float values[4] = {0, 0, 0, 0};
        switch (m_Tok.kind) {
            case kTokColor:
                Advance();
                if (!Expect(')') || !Expect('=') || !ParseVectorLiteral(values)) return false;
                AddColorProperty(list, name, description, attributes, values);
                return true;
            case kTokVector:
                Advance();
                if (!Expect(')') || !Expect('=') || !ParseVectorLiteral(values)) return false;
                AddVectorProperty(list, name, description, attributes, values);
                return true;
            case kTokFloat:
                Advance();
                if (!Expect(')') || !Expect('=')) return false;
                // A Float property whose default is written as a vector is recorded as a vector
                // property, not as a float.
                if (Is('(')) {
                    if (!ParseVectorLiteral(values)) return false;
                    AddVectorProperty(list, name, description, attributes, values);
                    return true;
                }
                if (!ExpectNumber(values[0])) return false;
                AddFloatProperty(list, name, description, attributes, values[0]);
                return true;
            case kTokRange: {
                Advance();
                float minimum, maximum, value;
                // Two closing parentheses are expected: the first ends the range limits, the
                // second ends the type part of the declaration.
                if (!Expect('(') || !ExpectNumber(minimum) || !Expect(',') || !ExpectNumber(maximum) || !Expect(')') ||
                    !Expect(')') || !Expect('=') || !ExpectNumber(value))
                    return false;
                AddRangeProperty(list, name, description, attributes, value, minimum, maximum);
                return true;
            }
            case kTokTexDimension: {
                ParserTextureDefault texture;
                texture.dimension = m_Tok.value;
                Advance();
                if (!Expect(')') || !Expect('=') || !ExpectText(kTokString, texture.textureName)) return false;
                // The option block is optional. It may set the generation mode and the matrix
                // name, while the dimension comes from the declaration itself.
                if (Is('{') && !ParseTextureOptions(texture)) return false;
                AddTextureProperty(list, name, description, attributes, texture);
                return true;
            }
            default:
                return SyntaxError();
        }
    }

    bool ParseTextureOptions(ParserTextureDefault& texture) {
        Advance();  // "{"
        while (!Is('}')) {
            switch (m_Tok.kind) {
                // These options are accepted and dropped, so the texture record stays unchanged.
                case kTokTexDimension:
                case kTokLightmapMode:
                    Advance();
                    break;
                case kTokTexGen:
                    Advance();
                    if (!Is(kTokTexGenMode)) return SyntaxError();
                    texture.texGenMode = m_Tok.value;
                    Advance();
                    break;
                case kTokMatrix:
                    Advance();
                    if (!ExpectText(kTokPropertyRef, texture.matrixName)) return false;
                    break;
                default:
                    return SyntaxError();
            }
        }
        Advance();
        return true;
    }

    // The body items of the shader and of every Category, with Categories nested on an explicit count
    // rather than the call stack, so deep nesting meets the stack limit and never the thread's stack.
    bool ParseBodyItems() {
        int depth = 0;
        for (;;) {
            switch (m_Tok.kind) {
                case kTokCategory:
                    Advance();
                    if (!Expect('{') || !PushState()) return false;
                    ++depth;
                    // State commands are read only here, straight after the opening brace. One
                    // that follows a SubShader or another item inside the Category falls to the
                    // default case and is a syntax error.
                    while (IsStateCommandStart())
                        if (!ParseStateCommand()) return false;
                    break;
                case kTokSubShader:
                    if (!ParseSubShader()) return false;
                    break;
                case kTokFallback:
                    Advance();
                    // The switch-off form sets a flag and leaves fallbackName alone, so the two
                    // fields are independent.
                    if (Is(kTokSwitchOff)) {
                        m_Shader.fallbackOff = true;
                        Advance();
                        break;
                    }
                    if (!ExpectText(kTokString, m_Shader.fallbackName)) return false;
                    if (Is(',')) {
                        Advance();
                        // A number after the fallback name is part of the accepted syntax, but its
                        // value is not kept.
                        float ignored;
                        if (!ExpectNumber(ignored)) return false;
                    }
                    break;
                case kTokDependency: {
                    Advance();
                    std::string dependency, shaderName;
                    if (!ExpectText(kTokString, dependency) || !Expect('=') || !ExpectText(kTokString, shaderName))
                        return false;
                    m_Shader.dependencies.emplace_back(std::move(dependency), std::move(shaderName));
                    break;
                }
                case kTokCustomEditor:
                    Advance();
                    if (!ExpectText(kTokString, m_Shader.customEditorName)) return false;
                    break;
                case '}':
                    // At depth 0 the brace belongs to the shader and is left for ParseShaderText
                    // to consume. At any greater depth it closes the innermost Category and drops
                    // that state.
                    if (depth == 0) return true;
                    PopState();
                    --depth;
                    Advance();
                    break;
                default:
                    return SyntaxError();
            }
        }
    }

    bool ParseSubShader() {
        Advance();
        if (!Expect('{') || !PushState()) return false;
        auto subShader = std::make_unique<ParserSubShader>();
        // At least one pass is required. State commands may stand before each pass and affect that
        // pass and the later ones, but after the last pass they fail, because ParsePass then meets
        // the closing brace.
        do {
            while (IsStateCommandStart())
                if (!ParseStateCommand()) return false;
            std::unique_ptr<ParserBasePass> pass;
            if (!ParsePass(pass)) return false;
            subShader->passes.push_back(std::move(pass));
        } while (!Is('}'));
        // Tags and LOD are read once all passes are done and must be taken before PopState, which
        // removes the state that holds them.
        subShader->tags = Top().tags;
        subShader->lod = Top().lod;
        m_Shader.subShaders.push_back(std::move(subShader));
        PopState();
        Advance();
        return true;
    }

    bool ParsePass(std::unique_ptr<ParserBasePass>& out) {
        // UsePass is a single reference with no block, so it pushes no state and costs nothing on
        // the nesting count.
        if (Is(kTokUsePass)) {
            Advance();
            auto usePass = std::make_unique<ParserUsePass>();
            if (!ExpectText(kTokString, usePass->passName)) return false;
            out = std::move(usePass);
            return true;
        }
        if (Is(kTokGrabPass)) return ParseGrabPass(out);
        if (!Is(kTokPass)) return SyntaxError();
        Advance();
        if (!Expect('{') || !PushState()) return false;
        // Program is also accepted as a state command outside a pass, and earlier blocks may have
        // filled the slots. Clearing them makes the pass start with its own programs only.
        for (auto& slot : m_Slots) slot.reset();
        while (IsStateCommandStart())
            if (!ParseStateCommand()) return false;
        std::vector<ParserTextureStage> stages;
        // Texture stages come after all state commands. A state command behind a SetTexture fails
        // the brace check below.
        while (Is(kTokSetTexture))
            if (!ParseTextureStage(stages)) return false;
        if (!Is('}')) return SyntaxError();
        auto pass = std::make_unique<ParserPass>();
        // The pass keeps a full copy of the state, inherited values included. It has to be taken
        // before PopState, which uncovers the state of the SubShader.
        pass->state = Top();
        for (int i = 0; i < kProgramSlotCount; ++i) pass->programs[i] = std::move(m_Slots[i]);
        pass->textureStages = std::move(stages);
        PopState();
        Advance();
        out = std::move(pass);
        return true;
    }

    // A grab pass has no render state: its tags go into the pass record, so nothing is inherited
    // and PushState is not needed. Repeated names or textures keep the last value.
    bool ParseGrabPass(std::unique_ptr<ParserBasePass>& out) {
        Advance();
        if (!Expect('{')) return false;
        auto grab = std::make_unique<ParserGrabPass>();
        while (!Is('}')) {
            if (Is(kTokTags)) {
                if (!ParseTagBlock(grab->tags)) return false;
            } else if (Is(kTokName)) {
                Advance();
                if (!ExpectText(kTokString, grab->name)) return false;
                // Only ASCII letters are raised, by subtracting 32: 'a' (97) becomes 'A' (65).
                // Pass names in ParseStateCommand get the same treatment.
                for (char& c : grab->name)
                    if (c >= 'a' && c <= 'z') c = char(c - 32);
            } else if (Is(kTokString)) {
                grab->textureName.assign(m_Tok.text.data(), m_Tok.text.size());
                Advance();
            } else {
                return SyntaxError();
            }
        }
        Advance();
        out = std::move(grab);
        return true;
    }

    // --- State commands --------------------------------------------------------------------------
    bool IsStateCommandStart() const {
        // This list must match the cases in ParseStateCommand. A kind missing here is never
        // offered to it, and a kind missing there ends as a syntax error.
        switch (m_Tok.kind) {
            case kTokLOD:
            case kTokName:
            case kTokTags:
            case kTokBindChannels:
            case kTokMaterial:
            case kTokFog:
            case kTokStencil:
            case kTokColor:
            case kTokLighting:
            case kTokSeparateSpecular:
            case kTokColorMaterial:
            case kTokAlphaToMask:
            case kTokZWrite:
            case kTokZTest:
            case kTokColorMask:
            case kTokAlphaTest:
            case kTokCull:
            case kTokBlend:
            case kTokBlendOp:
            case kTokOffset:
            case kTokGpuProgramID:
            case kTokProgram:
                return true;
            default:
                return false;
        }
    }

    bool ParseStateCommand() {
        // The reference stays valid because no command handled here pushes a state. A handler that
        // did would have to fetch Top again afterwards.
        ParserShaderState& state = Top();
        int command = m_Tok.kind;
        // These blocks consume their own keyword and so are dispatched before the Advance below.
        // The remaining commands start with the token after the keyword.
        switch (command) {
            case kTokTags:
                return ParseTagBlock(state.tags);
            case kTokBindChannels:
                return ParseBindChannels();
            case kTokMaterial:
            case kTokFog:
            case kTokStencil:
                return ParseStateBlock(command);
            case kTokProgram:
                return ParseProgram();
            default:
                break;
        }
        Advance();
        switch (command) {
            case kTokLOD:
                return ExpectInt(state.lod);
            case kTokName:
                if (!ExpectText(kTokString, state.name)) return false;
                for (char& c : state.name)
                    if (c >= 'a' && c <= 'z') c = char(c - 32);
                return true;
            case kTokColor:
                return ParseColor(state.color);
            case kTokLighting:
                return ParsePlainSwitch(state.lighting);
            case kTokSeparateSpecular:
                return ParsePlainSwitch(state.separateSpecular);
            case kTokColorMaterial:
                if (!Is(kTokColorMaterialMode)) return SyntaxError();
                state.colorMaterial = m_Tok.value;
                Advance();
                return true;
            case kTokAlphaToMask:
                return ParseSwitch(state.alphaToMask);
            case kTokZWrite:
                return ParseSwitch(state.zWrite);
            case kTokZTest:
                if (Is(kTokSwitchOn) || Is(kTokSwitchOff)) {
                    // Switch-on stores 4, the same value as the root default.
                    state.zTest = ParserValue{Is(kTokSwitchOn) ? 4.0f : 0.0f, -1};
                    Advance();
                    return true;
                }
                return ParseKeywordValue(kTokCompareFunction, state.zTest);
            case kTokColorMask:
                if (Is(kTokSwitchOff)) {
                    state.colorMask = ParserValue{0.0f, -1};
                    Advance();
                    return true;
                }
                return ParseKeywordValue(kTokColorMaskRun, state.colorMask);
            case kTokAlphaTest:
                if (Is(kTokSwitchOff)) {
                    // Turning the test off changes only the function; an inherited reference value
                    // stays in place.
                    state.alphaTestFunction = ParserValue{0.0f, -1};
                    Advance();
                    return true;
                }
                if (Is(kTokSwitchOn)) {
                    Advance();
                    ParserValue reference;
                    if (!ParseValue(reference)) return false;
                    // Switch-on is followed by a reference value and uses function code 4. The
                    // other form names the function first and then gives the reference.
                    state.alphaTestFunction = ParserValue{4.0f, -1};
                    state.alphaTestReference = reference;
                    return true;
                } else {
                    ParserValue function, reference;
                    if (!ParseKeywordValue(kTokCompareFunction, function) || !ParseValue(reference)) return false;
                    state.alphaTestFunction = function;
                    state.alphaTestReference = reference;
                    return true;
                }
            case kTokCull:
                if (Is(kTokSwitchOff)) {
                    state.cullMode = ParserValue{0.0f, -1};
                    Advance();
                    return true;
                }
                return ParseKeywordValue(kTokCullFace, state.cullMode);
            case kTokBlend: {
                if (Is(kTokSwitchOff)) {
                    // Off restores the root values of 1 for the source and 0 for the destination,
                    // for colour and alpha alike.
                    state.srcBlend = state.srcBlendAlpha = ParserValue{1.0f, -1};
                    state.dstBlend = state.dstBlendAlpha = ParserValue{0.0f, -1};
                    Advance();
                    return true;
                }
                ParserValue src, dst;
                if (!ParseKeywordValue(kTokBlendFactor, src) || !ParseKeywordValue(kTokBlendFactor, dst)) return false;
                // Without a comma the alpha factors repeat the colour factors. With one, both
                // alpha factors have to be given.
                ParserValue srcAlpha = src, dstAlpha = dst;
                if (Is(',')) {
                    Advance();
                    if (!ParseKeywordValue(kTokBlendFactor, srcAlpha) || !ParseKeywordValue(kTokBlendFactor, dstAlpha))
                        return false;
                }
                state.srcBlend = src;
                state.dstBlend = dst;
                state.srcBlendAlpha = srcAlpha;
                state.dstBlendAlpha = dstAlpha;
                return true;
            }
            case kTokBlendOp: {
                ParserValue op;
                if (!ParseKeywordValue(kTokBlendOperation, op)) return false;
                // As with Blend, one operation covers colour and alpha unless a second follows a
                // comma.
                ParserValue opAlpha = op;
                if (Is(',')) {
                    Advance();
                    if (!ParseKeywordValue(kTokBlendOperation, opAlpha)) return false;
                }
                state.blendOp = op;
                state.blendOpAlpha = opAlpha;
                return true;
            }
            case kTokOffset: {
                ParserValue factor, units;
                if (!ParseValue(factor) || !Expect(',') || !ParseValue(units)) return false;
                state.offsetFactor = factor;
                state.offsetUnits = units;
                return true;
            }
            case kTokGpuProgramID:
                return ExpectInt(state.gpuProgramID);
            default:
                return SyntaxError();
        }
    }

    bool ParseBindChannels() {
        if (!Enter(kShaderStackBlock)) return false;
        Advance();
        if (!Expect('{')) return false;
        // The block fills an empty table first, so validation and the final merge see only the
        // pairs written here. The loop demands at least one Bind.
        ParserChannels fresh;
        do {
            std::string source;
            if (!Expect(kTokBind) || !ExpectText(kTokString, source) || !Expect(',')) return false;
            if (!Is(kTokChannelName)) return SyntaxError();
            // A refused pair adds an error but does not stop the parse, since the result is
            // ignored. The slot number is in the current token, so Advance comes afterwards.
            ParserChannels::Bind(fresh, GetShaderChannelFromName(source.c_str()), m_Tok.value, true, &m_Errors);
            Advance();
        } while (!Is('}'));
        Advance();
        // Slots named in this block override inherited ones, and other inherited bindings remain.
        ParserChannels::Merge(Top().channels, fresh);
        Leave(kShaderStackBlock);
        return true;
    }

    // Material, Fog and Stencil blocks set only their own fields of the enclosing state.
    bool ParseStateBlock(int block) {
        if (!Enter(kShaderStackBlock)) return false;
        Advance();
        if (!Expect('{')) return false;
        // No item below pushes a state, so this reference holds for the whole block. Items may
        // come in any order, and a repeated one keeps its last value.
        ParserShaderState& state = Top();
        while (!Is('}')) {
            int item = m_Tok.kind;
            bool ok;
            if (block == kTokMaterial) {
                Advance();
                switch (item) {
                    case kTokAmbient:
                        ok = ParseColor(state.ambient);
                        break;
                    case kTokDiffuse:
                        ok = ParseColor(state.diffuse);
                        break;
                    case kTokSpecular:
                        ok = ParseColor(state.specular);
                        break;
                    case kTokEmission:
                        ok = ParseColor(state.emission);
                        break;
                    case kTokShininess:
                        ok = ParseValue(state.shininess);
                        break;
                    default:
                        ok = SyntaxError();
                        break;
                }
            } else if (block == kTokFog) {
                Advance();
                switch (item) {
                    case kTokColor:
                        ok = ParseColor(state.fogColor);
                        break;
                    case kTokMode:
                        if (!Is(kTokFogMode)) return SyntaxError();
                        state.fogMode = m_Tok.value;
                        Advance();
                        ok = true;
                        break;
                    case kTokDensity:
                        ok = ParseValue(state.fogDensity);
                        break;
                    case kTokRange: {
                        // Start and end are stored together once both have parsed. Setting them
                        // replaces the links to the fog properties that the root state holds.
                        ParserValue start, end;
                        ok = ParseValue(start) && Expect(',') && ParseValue(end);
                        if (ok) {
                            state.fogStart = start;
                            state.fogEnd = end;
                        }
                        break;
                    }
                    default:
                        ok = SyntaxError();
                        break;
                }
            } else {
                // An unknown item yields null and is refused here, so the switch below meets only
                // items that StencilTarget knows.
                ParserValue* target = StencilTarget(state, item);
                if (target == nullptr) return SyntaxError();
                Advance();
                switch (item) {
                    case kTokRef:
                    case kTokReadMask:
                    case kTokWriteMask:
                        ok = ParseValue(*target);
                        break;
                    case kTokComp:
                    case kTokCompFront:
                    case kTokCompBack:
                        ok = ParseKeywordValue(kTokCompareFunction, *target);
                        break;
                    // The items left over are the pass, fail and depth-fail ones in their plain,
                    // front and back forms, and all take a stencil operation.
                    default:
                        ok = ParseKeywordValue(kTokStencilOperation, *target);
                        break;
                }
            }
            if (!ok) return false;
        }
        Advance();
        Leave(kShaderStackBlock);
        return true;
    }

    // Maps each item to one field. The plain items write the plain fields only and leave the front
    // and back fields untouched. A new item needs an entry here and, unless it takes a stencil
    // operation, a case in the switch of ParseStateBlock.
    static ParserValue* StencilTarget(ParserShaderState& state, int item) {
        switch (item) {
            case kTokRef:
                return &state.stencilRef;
            case kTokReadMask:
                return &state.stencilReadMask;
            case kTokWriteMask:
                return &state.stencilWriteMask;
            case kTokComp:
                return &state.stencilComp;
            case kTokCompFront:
                return &state.stencilCompFront;
            case kTokCompBack:
                return &state.stencilCompBack;
            case kTokStencilPass:
                return &state.stencilPass;
            case kTokFail:
                return &state.stencilFail;
            case kTokZFail:
                return &state.stencilZFail;
            case kTokPassFront:
                return &state.stencilPassFront;
            case kTokFailFront:
                return &state.stencilFailFront;
            case kTokZFailFront:
                return &state.stencilZFailFront;
            case kTokPassBack:
                return &state.stencilPassBack;
            case kTokFailBack:
                return &state.stencilFailBack;
            case kTokZFailBack:
                return &state.stencilZFailBack;
            default:
                return nullptr;
        }
    }

    // --- Texture stages ------------------------------------------------------------------------
    bool ParseOperand(int& out) {
        if (Is(kTokCombinerSource)) {
            out = m_Tok.value;
            Advance();
            return true;
        }
        if (!Expect(kTokOne) || !Expect('-')) return false;
        if (!Is(kTokCombinerSource)) return SyntaxError();
        // The form "one - source" is encoded by adding 8 to the source code: source 1 alone gives
        // 1, and one minus source 1 gives 9.
        out = m_Tok.value + 8;
        Advance();
        return true;
    }

    // Packs one combiner expression into a word: scale in bits 24 to 31, first operand in 16 to
    // 23, operation in 8 to 15 and last operand in 0 to 7. With operands 1, 2 and 3 and scale 1,
    // "a * b" gives 0x01010102 and "a * b + c" gives 0x0101A203. A lone operand has operation 0
    // and low byte 0.
    bool ParseCombiner(uint32_t& word) {
        int a, b, c;
        uint32_t operation = 0, low = 0;
        if (!ParseOperand(a)) return false;
        switch (m_Tok.kind) {
            case '*':
                Advance();
                if (!ParseOperand(b)) return false;
                if (Is('+')) {
                    Advance();
                    bool negated = Is('-');
                    if (negated) Advance();
                    if (!ParseOperand(c)) return false;
                    // Three-operand forms have no byte left for b, so it is added to the operation
                    // code. With b equal to 2, adding c gives 0xA2, adding a negated c gives 0xC2,
                    // and subtracting c gives 0xE2.
                    operation = uint32_t((negated ? 0xC0 : 0xA0) + b);
                    low = uint32_t(c);
                } else if (Is('-')) {
                    Advance();
                    if (!ParseOperand(c)) return false;
                    operation = uint32_t(0xE0 + b);
                    low = uint32_t(c);
                } else {
                    operation = 1;
                    low = uint32_t(b);
                }
                break;
            case '+': {
                Advance();
                bool negated = Is('-');
                if (negated) Advance();
                if (!ParseOperand(b)) return false;
                operation = negated ? 3 : 2;
                low = uint32_t(b);
                break;
            }
            case '-':
            case kTokDot3:
            case kTokDot3rgba: {
                // The operation is read from the current token, so it must be worked out before
                // Advance replaces it.
                operation = Is('-') ? 4 : Is(kTokDot3) ? 6 : 7;
                Advance();
                if (!ParseOperand(b)) return false;
                low = uint32_t(b);
                break;
            }
            case kTokLerp: {
                Advance();
                if (!Expect('(')) return false;
                // The lerp factor must be a plain source; the "one -" form is not accepted. Its
                // code goes into the operation byte, so factor 2 gives 0x82.
                if (!Is(kTokCombinerSource)) return SyntaxError();
                int source = m_Tok.value;
                Advance();
                if (!Expect(')') || !ParseOperand(b)) return false;
                operation = uint32_t(0x80 + source);
                low = uint32_t(b);
                break;
            }
            default:
                break;
        }
        // A missing scale word means scale 1, so the top byte is 1 and not 0.
        uint32_t scale = 1;
        if (Is(kTokDouble) || Is(kTokQuad)) {
            scale = uint32_t(m_Tok.value);
            Advance();
        }
        word = (scale << 24) | (uint32_t(a) << 16) | (operation << 8) | low;
        return true;
    }

    bool ParseTextureStage(std::vector<ParserTextureStage>& stages) {
        Advance();  // "SetTexture"
        if (!Is(kTokPropertyRef)) return SyntaxError();
        ParserTextureStage stage;
        stage.textureID = PropertyID();
        // This alpha of 0 remains only when the stage has no constant colour. A parsed
        // three-component colour brings alpha 1 from ParseColor.
        stage.constantColor.a = ParserValue{0.0f, -1};
        Advance();
        if (Is('{')) {
            Advance();
            while (!Is('}')) {
                int command = m_Tok.kind;
                Advance();
                if (command == kTokConstantColor) {
                    if (!ParseColor(stage.constantColor)) return false;
                    stage.hasConstantColor = true;
                } else if (command == kTokCombine) {
                    uint32_t color;
                    if (!ParseCombiner(color)) return false;
                    // Without a comma the alpha word is an exact copy of the colour word, with
                    // none of the bits that the separate form adds.
                    uint32_t alpha = color;
                    if (Is(',')) {
                        Advance();
                        if (!ParseCombiner(alpha)) return false;
                        // Sets bit 2 in both operand bytes. An alpha expression that packs to
                        // 0x01010000 becomes 0x01050004, which is also the default of
                        // alphaCombine.
                        alpha |= 0x00040004u;
                    }
                    stage.colorCombine = color;
                    stage.alphaCombine = alpha;
                } else if (command == kTokMatrix) {
                    if (!Is(kTokPropertyRef)) return SyntaxError();
                    stage.matrixID = PropertyID();
                    Advance();
                } else {
                    return SyntaxError();
                }
            }
            Advance();
        }
        // The stage is stored even without a block; it then has a texture ID and the default
        // combiners.
        stages.push_back(std::move(stage));
        return true;
    }

    // --- Programs ------------------------------------------------------------------------------
    bool ParseProgram() {
        if (!Enter(kShaderStackBlock)) return false;
        Advance();
        std::string kind;
        if (!ExpectText(kTokString, kind) || !Expect('{')) return false;
        // A block with no sub-programs still yields a list. An empty list and a null slot are thus
        // different: the block exists, or it does not.
        auto list = std::make_unique<ParserSubProgramList>();
        while (Is(kTokSubProgram))
            if (!ParseSubProgram(*list)) return false;
        if (!Is('}')) return SyntaxError();
        static const char* const kKinds[kProgramSlotCount] = {nullptr, "vp", "fp", "gp", "hp", "dp"};
        int slot = 0;
        // Starts at 1 because entry 0 is null and must not be compared with a string. The
        // comparison is case-sensitive, and slot stays 0 when nothing matches.
        for (int i = 1; i < kProgramSlotCount; ++i)
            if (kind == kKinds[i]) slot = i;
        // An unknown kind is reported only after its whole body has been read, and the list is
        // then dropped. The parse itself goes on and can still be accepted.
        if (slot == 0) {
            m_Errors.AddShaderError("Shader program had errors", m_Scanner.GetLine(), false, false);
        } else {
            // A second block of the same kind adds an error and then replaces the first, without
            // failing the parse.
            if (m_Slots[slot] != nullptr)
                m_Errors.AddShaderError("Shader program of type '" + kind + "' already exists", m_Scanner.GetLine(),
                                        false, false);
            m_Slots[slot] = std::move(list);
        }
        Advance();
        Leave(kShaderStackBlock);
        return true;
    }

    bool ParseSubProgram(ParserSubProgramList& list) {
        if (!Enter(kShaderStackBlock)) return false;
        Advance();
        // Without a platform string the sub-program is kept for every platform.
        bool skip = false;
        if (Is(kTokString)) {
            skip = IsSubProgramForOtherPlatform(m_Platform, std::string(m_Tok.text).c_str());
            Advance();
        }
        if (!Expect('{')) return false;
        auto program = std::make_unique<ParserSubProgram>();
        while (!Is('}'))
            if (!ParseSubProgramStatement(*program, skip)) return false;
        // The body of a skipped sub-program is parsed like any other, so its syntax errors still
        // fail the shader, but the record is discarded.
        if (!skip) list.push_back(std::move(program));
        Advance();
        Leave(kShaderStackBlock);
        return true;
    }

    bool ParseSubProgramStatement(ParserSubProgram& program, bool skip) {
        int statement = m_Tok.kind;
        // A bare string is the program text. If several appear, the last one stays.
        if (statement == kTokString) {
            program.text.assign(m_Tok.text.data(), m_Tok.text.size());
            Advance();
            return true;
        }
        Advance();
        int index = 0, count = 0;
        std::string name;
        switch (statement) {
            case kTokBind: {
                if (!ExpectText(kTokString, name)) return false;
                if (!Is(kTokChannelName)) return SyntaxError();
                // These bindings go into the sub-program's own table, not the state of the pass.
                // Validation is off and no error set is passed, so an unsuitable pair is not
                // reported.
                ParserChannels::Bind(program.channels, GetShaderChannelFromName(name.c_str()), m_Tok.value, false,
                                     nullptr);
                Advance();
                return true;
            }
            case kTokFloat:
                if (!ExpectInt(index) || !ExpectText(kTokPropertyRef, name)) return false;
                program.AddVectorParameter(kParserParamFloat, index, 1, name);
                return true;
            case kTokVector:
            case kTokMatrix:
            case kTokMatrixHalf:
                if (!ExpectInt(index) || !ExpectText(kTokPropertyRef, name)) return false;
                // The count is optional and defaults to 4. It means components for a vector and
                // rows for a matrix.
                count = 4;
                if (Is(kTokNumber) && !ExpectInt(count)) return false;
                if (statement == kTokVector)
                    program.AddVectorParameter(kParserParamFloat, index, count, name);
                else
                    program.AddMatrixParameter(statement == kTokMatrix ? kParserParamFloat : kParserParamHalf, index,
                                               name, count);
                return true;
            case kTokScalarInt:
            case kTokScalarBool:
            case kTokScalarHalf:
            case kTokScalarShort:
                if (!ExpectInt(index) || !ExpectText(kTokPropertyRef, name)) return false;
                program.AddVectorParameter(ParamType(statement), index, 1, name);
                return true;
            case kTokVectorInt:
            case kTokVectorBool:
            case kTokVectorHalf:
            case kTokVectorShort:
                // Unlike the plain float vector above, these typed vectors must state their count.
                if (!ExpectInt(index) || !ExpectText(kTokPropertyRef, name) || !ExpectInt(count)) return false;
                program.AddVectorParameter(ParamType(statement), index, count, name);
                return true;
            case kTokSetTexture: {
                // Without a number the unit is the count of textures recorded so far, so the third
                // texture gets unit 2.
                int unit = int(program.textures.size()), sampler;
                bool numbered = Is(kTokNumber);
                if (numbered && !ExpectInt(unit)) return false;
                if (!ExpectText(kTokPropertyRef, name)) return false;
                if (!Is(kTokTexDimension)) return SyntaxError();
                int dimension = m_Tok.value;
                Advance();
                sampler = unit;
                // A separate sampler number is allowed only when the unit was numbered too;
                // otherwise the sampler equals the unit. Unit 3 followed by 5 binds texture 3 with
                // sampler 5, and unit 3 alone uses sampler 3.
                if (numbered && Is(kTokNumber) && !ExpectInt(sampler)) return false;
                program.AddTextureBinding(unit, name, dimension, sampler);
                return true;
            }
            case kTokKeywords: {
                if (!Expect('{')) return false;
                std::vector<std::string> names;
                while (Is(kTokString)) {
                    names.emplace_back(m_Tok.text);
                    Advance();
                }
                if (!Expect('}')) return false;
                // Names of a skipped sub-program are not passed to ShaderKeyword::Create, so a
                // block for another platform does not use up keywords.
                if (!skip) SetSubProgramKeywords(program, names);
                return true;
            }
            case kTokConstBuffer:
                if (!ExpectText(kTokString, name) || !ExpectInt(count)) return false;
                // Vector and matrix statements after this one belong to the new buffer, so the
                // order of statements in the text carries meaning.
                program.AddConstantBuffer(name, count);
                return true;
            case kTokBindCB:
                if (!ExpectText(kTokString, name) || !ExpectInt(index)) return false;
                program.AddConstantBufferBind(name, index);
                return true;
            case kTokSetBuffer:
                if (!ExpectInt(index) || !ExpectText(kTokPropertyRef, name)) return false;
                program.AddBufferBinding(index, name);
                return true;
            default:
                return SyntaxError();
        }
    }

    // Only the typed scalar and vector statements call this, so the default case stands for the
    // two short kinds. A new typed token needs its own case or it would be stored as short.
    static int ParamType(int statement) {
        switch (statement) {
            case kTokScalarInt:
            case kTokVectorInt:
                return kParserParamInt;
            case kTokScalarBool:
            case kTokVectorBool:
                return kParserParamBool;
            case kTokScalarHalf:
            case kTokVectorHalf:
                return kParserParamHalf;
            default:
                return kParserParamShort;
        }
    }

    ShaderScanner m_Scanner;
    ShaderScanToken m_Tok;
    ShaderErrors& m_Errors;
    int m_Platform;
    ParserShader& m_Shader;
    // The bottom entry is the root state and stays for the whole parse, so Top always has an
    // element.
    std::vector<ParserShaderState> m_States;
    // Filled by ParseProgram and emptied by ParsePass. Each slot holds at most one list, indexed
    // as in ParserPass.
    std::unique_ptr<ParserSubProgramList> m_Slots[kProgramSlotCount];
    // Keeps the first failure: 1 for syntax, 2 for nesting. Errors about bindings or program kinds
    // leave it at 0.
    int m_Result = 0;
    int m_StackUse = 0;
};

}  // namespace

// Returns the tree, owned by the caller, or null after a syntax or nesting failure. A tree that is
// not null can still come with messages in the error set, so callers who care must look at both.
std::unique_ptr<ParserShader> ParseShader(const char* text, size_t length, int platform, ShaderErrors& errors) {
    // With length 0 the byte checks below never touch a null pointer.
    if (text == nullptr) length = 0;
    // Skips a UTF-8 byte order mark, which is not shader syntax. The length test runs first so
    // that three bytes exist, and the casts are needed because a signed char holding 0xEF would
    // compare as -17. A text of just these three bytes becomes empty.
    if (length > 2 && uint8_t(text[0]) == 0xEF && uint8_t(text[1]) == 0xBB && uint8_t(text[2]) == 0xBF) {
        text += 3;
        length -= 3;
    }
    CurrentShaderName.clear();
    auto shader = std::make_unique<ParserShader>();
    int result;
    {
        // The parser holds references to the tree and the error set, so it lives in this inner
        // scope and is gone before the tree is returned.
        ShaderTextParser parser(text, length, platform, errors, *shader);
        result = parser.Run();
    }
    CurrentShaderName.shrink_to_fit();
    // A failed parse discards the whole tree, including the parts read before the failure, so
    // callers never see a partial one.
    if (result != 0) return nullptr;
    return shader;
}

}  // namespace Tintora
