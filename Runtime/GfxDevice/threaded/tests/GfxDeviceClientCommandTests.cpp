// The operations that travel as their own commands: each is replayed on the worker in order with its
// arguments, with no hand-over of the device, and answers come back through their result slots.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Threads/JobScheduler.h"
#include "Runtime/GfxDevice/FastPropertyName.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/GfxDevice/tests/GraphicsTestSupport.h"
#include "Runtime/GfxDevice/threaded/GfxCommands.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/threaded/ThreadedVBO.h"
#include "Runtime/GfxDevice/threaded/tests/SkinTestFixture.h"
#include "Runtime/Meshes/SkinMeshInfo.h"
#include "Runtime/Shaders/runtime/IntShader.h"
#include "Runtime/Shaders/runtime/MaterialPropertyBlock.h"
#include "Runtime/Shaders/runtime/PropertySheet.h"
#include "Runtime/Shaders/runtime/ShaderBuild.h"
#include "Runtime/Shaders/runtime/ShaderErrors.h"
#include "Runtime/Shaders/runtime/ShaderProgram.h"
#include "Runtime/Shaders/runtime/TexEnv.h"
#include "Runtime/Textures/Image.h"
#include "testsupport/RecordingGfxDevice.h"

namespace threadedcommandtest {

// Records what the call texts cannot show (property values, data bytes) and answers with values a
// result slot must carry back.
class CommandTestDevice : public testsupport::RecordingGfxDevice {
  public:
    // Writes each record as its name, a colon, its values and a semicolon, in block order: a float
    // 3 under name 11 becomes "11: 3;". Values are cut to int, so tests that compare this text
    // should use whole numbers, or differences after the decimal point go unseen.
    void SetMaterialProperties(const MaterialPropertyBlock& block) override {
        RecordingGfxDevice::SetMaterialProperties(block);
        std::string text;
        for (const MaterialPropertyRecord& record : block.GetProperties()) {
            text += std::to_string(record.name) + ":";
            for (int i = 0; i < record.rows * record.cols; ++i)
                text += " " + std::to_string(int(block.GetValues()[record.offset + i]));
            text += ";";
        }
        properties.push_back(text);
    }
    // Copies the bytes while the call runs, so the later comparison does not depend on how long
    // the pointer handed to the device stays valid.
    void SetComputeBufferData(ComputeBufferID id, const void* data, size_t size) override {
        RecordingGfxDevice::SetComputeBufferData(id, data, size);
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        computeBytes.assign(bytes, bytes + size);
    }
    // Fills the caller's memory with a pattern built from the id, wrapping at 256. For id 40 and
    // five bytes the caller must get back 40 41 42 43 44, which shows both that the worker wrote
    // the bytes and that they reached the right place.
    void GetComputeBufferData(ComputeBufferID id, void* destination, size_t size) override {
        RecordingGfxDevice::GetComputeBufferData(id, destination, size);
        for (size_t i = 0; i < size; ++i) static_cast<uint8_t*>(destination)[i] = uint8_t(id + i);
    }
    // The answer mixes the handle with the sum of the other arguments, so a lost argument changes
    // it. For handle 5 and 1, 2, 3, 4, 5 it is 5 * 1000 + 15 = 5015.
    uint64_t ReservedPairQuery(uint64_t handle, int a, int b, int c, int d, int e) override {
        RecordingGfxDevice::ReservedPairQuery(handle, a, b, c, d, e);
        return handle * 1000 + uint64_t(a + b + c + d + e);
    }
    // The answer depends on the width alone, so one operation can ask for both outcomes and show
    // that a false comes back as well as a true.
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override {
        RecordingGfxDevice::ReadbackImage(image, left, bottom, width, height, destX, destY);
        return width > 0;
    }
    // Returns null yet fills in an output field, so a caller can tell whether the output structure
    // came back separately from the returned pointer. The source is kept as a string of its own,
    // which survives the caller's text.
    GpuProgram* CreateGpuProgram(const char* source, CreateGpuProgramOutput& output) override {
        RecordingGfxDevice::CreateGpuProgram(source, output);
        sources.push_back(source);
        output.perFogModeParameters = 7;
        return nullptr;
    }
    std::vector<std::string> properties;
    std::vector<uint8_t> computeBytes;
    std::vector<std::string> sources;
};

// The three ways a client is run: forwarding makes it with threading off, threaded turns threading
// on and passes 0 as the ring size, and the small ring turns threading on with 512 bytes, so that
// commands and their data meet the ring's end early.
enum CommandClientMode { kCommandForwarding, kCommandThreaded, kCommandSmallRing };

// One operation, written against the GfxDevice interface so the same code can drive a bare
// recording device and a client. It runs once on each, so it must do the same thing both times and
// keep no state between runs.
struct WiredOperation {
    const char* name;
    // Runs the operation and returns what the caller got back, as text.
    std::function<std::string(GfxDevice&)> run;
};

// The arrays are static because the lambdas use them without capturing, and run after this
// function has returned. Whatever an operation returns is compared between the direct run and the
// client's, so the text must hold nothing that differs by run, such as an address.
std::vector<WiredOperation> WiredOperations() {
    static const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    static const float vertices[4 * 3] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    static const uint8_t bytes[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    return {
        {"SetMaterialProperties",
         [](GfxDevice& d) {
             // The block dies when the lambda returns, which is before the test calls
             // FinishRendering. A client that only passed on the block's address would have the
             // worker read a destroyed object.
             MaterialPropertyBlock block;
             block.AddPropertyFloat(11, 3.0f);
             const float v[4] = {1, 2, 4, 8};
             block.AddPropertyVector(12, v);
             d.SetMaterialProperties(block);
             return std::string();
         }},
        {"CreateGpuProgram",
         [](GfxDevice& d) {
             CreateGpuProgramOutput output;
             GpuProgram* program = d.CreateGpuProgram("!!GLES\nvoid main(){}", output);
             // Gives "null 7" with the test device: the null is its returned pointer and the 7 the
             // field it set. The output is read right after the call, so the client must have the
             // worker's answer by the time it returns.
             return std::string(program == nullptr ? "null" : "ptr") + " " +
                    std::to_string(output.perFogModeParameters);
         }},
        {"DestroySubProgram",
         [](GfxDevice& d) {
             d.DestroySubProgram(nullptr);
             return std::string();
         }},
        {"SetConstantBufferInfo",
         [](GfxDevice& d) {
             d.SetConstantBufferInfo(3, 64);
             return std::string();
         }},
        {"AddBatchingStats",
         [](GfxDevice& d) {
             d.AddBatchingStats(12, 24, 3);
             return std::string();
         }},
        {"StaticBatching",
         [](GfxDevice& d) {
             ChannelAssigns channels;
             VBO* vbo = d.CreateVBO();
             d.BeginStaticBatching(channels, 0);
             d.StaticBatchMesh(0, 4, indices, 0, 6);
             d.EndStaticBatching(*vbo, Matrix4x4f(), 1, 1);
             // Finishes the batch that names the buffer before the buffer is deleted. The extra
             // FinishRendering appears in the direct run's calls too, so the two lists still
             // match.
             d.FinishRendering();
             d.DeleteVBO(vbo);
             return std::string();
         }},
        {"DynamicBatching",
         [](GfxDevice& d) {
             ChannelAssigns channels;
             d.BeginDynamicBatching(channels, 1, 12, 8, 12, 0);
             d.DynamicBatchMesh(Matrix4x4f(), vertices, 0, 4, indices, 0, 6);
             d.DynamicBatchSprite(nullptr, nullptr, 0, nullptr, 0, 0xFF00FF00u);
             d.EndDynamicBatching(1);
             return std::string();
         }},
        {"ReservedPairQuery", [](GfxDevice& d) { return std::to_string(d.ReservedPairQuery(5, 1, 2, 3, 4, 5)); }},
        {"ReservedDataUpload",
         [](GfxDevice& d) {
             d.ReservedDataUpload(6, 1, 2, 3, bytes, sizeof(bytes), 4);
             return std::string();
         }},
        {"ReservedSyncCall",
         [](GfxDevice& d) {
             // The value needs more than 32 bits, so an argument narrowed on the way through the
             // stream would differ from the direct run's.
             d.ReservedSyncCall(0x123456789ull);
             return std::string();
         }},
        {"ReadbackImage",
         [](GfxDevice& d) {
             ImageReference image;
             // Widths of 3 and 0 make the test device answer true and then false, so the text is
             // "10".
             return std::to_string(d.ReadbackImage(image, 1, 2, 3, 4, 5, 6)) +
                    std::to_string(d.ReadbackImage(image, 1, 2, 0, 4, 5, 6));
         }},
        {"GrabIntoRenderTexture",
         [](GfxDevice& d) {
             d.GrabIntoRenderTexture(nullptr, nullptr, 1, 2, 3, 4);
             return std::string();
         }},
        {"Compute",
         [](GfxDevice& d) {
             d.SetComputeBufferData(3, bytes, sizeof(bytes));
             // Starts as zeros, so bytes the read-back fails to deliver show up as 0 instead of
             // the expected 40 to 44.
             uint8_t back[5] = {};
             d.GetComputeBufferData(40, back, sizeof(back));
             d.CopyComputeBufferCount(1, 2, 8);
             d.SetRandomWriteTargetTexture(1, 77);
             d.SetRandomWriteTargetBuffer(2, 3);
             d.ClearRandomWriteTargets();
             d.CreateComputeBuffer(3, 10, 16, 2);
             d.DestroyComputeBuffer(3);
             d.DrawProcedural(0, 3, 1);
             d.DrawProceduralIndirect(1, 3, 4);
             std::string text;
             // The caller's bytes are turned into text at once, without a FinishRendering in
             // between, so GetComputeBufferData has to return with the memory already filled: "40
             // 41 42 43 44 ".
             for (uint8_t b : back) text += std::to_string(b) + " ";
             return text;
         }},
        {"StereoAndTargetHint",
         [](GfxDevice& d) {
             d.SetStereoTarget(1);
             d.ApplyCameraTargetHint(2);
             return std::string();
         }},
    };
}

}  // namespace threadedcommandtest

using threadedcommandtest::CommandClientMode;
using threadedcommandtest::CommandTestDevice;
using threadedcommandtest::kCommandForwarding;
using threadedcommandtest::kCommandSmallRing;
using threadedcommandtest::WiredOperation;
using threadedcommandtest::WiredOperations;

// Runs its TEST_P bodies once for each client mode. The plain TESTs written under the same name
// can share it because gtest registers these under the instantiation prefix, as
// Modes/GfxDeviceClientCommands, and so keeps the two kinds in separate suites.
class GfxDeviceClientCommands : public ::testing::TestWithParam<CommandClientMode> {};

// Runs each operation on a bare recording device and again through a client over a second one,
// then compares what the two devices recorded and what the two callers got back. An operation
// added to WiredOperations is covered in the three modes without further code.
TEST_P(GfxDeviceClientCommands, EachOperationReplaysInOrderWithItsArgumentsAndNoHandOver) {
    for (const WiredOperation& operation : WiredOperations()) {
        SCOPED_TRACE(operation.name);
        CommandTestDevice direct;
        const std::string directAnswer = operation.run(direct);

        CommandTestDevice real;
        // The small ring is 512 bytes; the other two modes pass 0.
        const uint32_t ring = GetParam() == kCommandSmallRing ? 512 : 0;
        GfxDeviceClient client(&real, false, GetParam() != kCommandForwarding, ring);
        // Completes whatever the client's start sends to the device, then drops those calls, so
        // the record holds only the operation and the finishing call. Clearing without finishing
        // first could let a late start-up call slip into the comparison.
        client.FinishRendering();
        real.ClearCalls();
        const std::string answer = operation.run(client);
        client.FinishRendering();
        // The finishing call closes both runs; the threaded one must not have handed the device over.
        direct.FinishRendering();
        // Call texts carry the arguments and stand in call order, so a single vector comparison
        // checks that nothing was lost, added, changed or moved.
        std::vector<std::string> expected = direct.CallTexts();
        std::vector<std::string> got = real.CallTexts();
        if (GetParam() != kCommandForwarding) {
            EXPECT_TRUE(real.CallTexts("ReleaseThreadOwnership").empty()) << "travelled as a command";
            // Buffers the worker makes and deletes show up as device calls the direct run made too.
        }
        // Must hold when forwarding too: there the client adds no calls of its own and drops none
        // for these operations.
        EXPECT_EQ(got, expected);
        EXPECT_EQ(answer, directAnswer);
        // Compares what the call texts leave out: property values, uploaded bytes and program
        // sources.
        EXPECT_EQ(real.properties, direct.properties);
        EXPECT_EQ(real.computeBytes, direct.computeBytes);
        EXPECT_EQ(real.sources, direct.sources);
    }
}

// Instantiates the TEST_P bodies of this suite, including those further down, since gtest expands
// the list when the tests are registered at start-up.
INSTANTIATE_TEST_SUITE_P(Modes, GfxDeviceClientCommands,
                         ::testing::Values(kCommandForwarding, threadedcommandtest::kCommandThreaded,
                                           kCommandSmallRing));

// Where the client answers by rules of its own rather than by the device's answer.
TEST(GfxDeviceClientCommands, TheClientsOwnRulesHoldInBothModes) {
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded);
        CommandTestDevice real;
        GfxDeviceClient client(&real, false, threaded, 0);
        client.FinishRendering();
        real.ClearCalls();
        // Buffer id 0 stands for no buffer: the client drops the call itself, which is why the
        // expected list below starts with the hint.
        client.DestroyComputeBuffer(0);
        EXPECT_EQ(client.ApplyCameraTargetHint(2), 1) << "true whatever the device answers";
        // Upload data only travels when there is some, so the reader never waits for bytes never sent.
        client.ReservedDataUpload(6, 1, 2, 3, nullptr, 16, 4);
        client.FinishRendering();
        // The two modes differ only in the upload with a null pointer and a size of 16. Forwarding
        // hands both to the device unchanged, while the threaded client sends a size of 0, because
        // a reader told to expect 16 bytes would wait for data that is not in the ring.
        const std::vector<std::string> expected = {
            "ApplyCameraTargetHint(2)",
            threaded ? "ReservedDataUpload(6, 1, 2, 3, null, 0, 4)" : "ReservedDataUpload(6, 1, 2, 3, null, 16, 4)",
            "FinishRendering()"};
        EXPECT_EQ(real.CallTexts(), expected);
    }
}

TEST(GfxDeviceClientCommands, TextureBytesArriveExactWhereverTheRingWraps) {
    // A 512-byte ring: inline uploads (up to 256 bytes) land across the wrap for some of these lead-ins,
    // and a 3000-byte upload passes through in chunks many times the ring's size.
    for (int leadIn = 0; leadIn < 24; ++leadIn) {
        // A new device and client for each size give the ring the same starting state, so the
        // lead-in alone decides where the upload falls.
        for (uint32_t size : {200u, 256u, 3000u}) {
            CommandTestDevice real;
            GfxDeviceClient client(&real, false, true, 512);
            // Each call puts one more small command ahead of the upload and moves its start
            // further along the ring.
            for (int i = 0; i < leadIn; ++i) client.SetInverseScale(float(i));
            std::vector<uint8_t> data(size);
            // Neighbouring bytes differ by 31, and the start depends on the lead-in and the size,
            // so shifted, repeated or stale bytes do not match. For size 200 without lead-in the
            // data begins 200, 231, 6, the last being 262 wrapped at 256.
            for (uint32_t i = 0; i < size; ++i) data[i] = uint8_t(i * 31 + leadIn + size);
            client.UploadTexture2D(12, 2, data.data(), size, 10, 5, 4, 1, 0, 0, 0, 0);
            client.FinishRendering();
            // An upload sent in chunks must still reach the device as a single call holding the
            // whole data.
            ASSERT_EQ(real.GetUploads().size(), 1u);
            EXPECT_EQ(real.GetUploads()[0].bytes, data) << "lead-in " << leadIn << ", " << size << " bytes";
        }
    }
}

TEST(GfxDeviceClientCommands, AMaterialBlockTooBigForTheRingStillReachesTheDevice) {
    CommandTestDevice real;
    GfxDeviceClient client(&real, false, true, 512);
    client.FinishRendering();
    MaterialPropertyBlock block;
    // The forty float values take 160 bytes by themselves, and each also needs a record with its
    // name and shape, which is what makes the block large beside a 512-byte ring.
    for (int i = 0; i < 40; ++i) block.AddPropertyFloat(100 + i, float(i));
    client.SetMaterialProperties(block);
    client.FinishRendering();
    ASSERT_EQ(real.properties.size(), 1u);
    // The first twelve characters cover the whole first record, "100: 0;", and the start of the
    // second, "101: ", so both the names and their order are checked.
    EXPECT_EQ(real.properties[0].substr(0, 12), "100: 0;101: ");
}

namespace threadedcommandtest {
// The far side of a detached client's ring: a worker reading it on a thread of its own, answering the
// capabilities read-back from its own record.
struct DetachedFarSide {
    // Kept apart from the record GetGraphicsCaps() returns, so a value the test sets here can
    // appear there only by travelling through the ring.
    GraphicsCaps caps;
    NullGfxDevice device;
    std::unique_ptr<GfxDeviceWorker> worker;
    std::thread thread;
    std::atomic<bool> stop{false};

    // Matches the callback SetGfxDetachedFarSide takes; userData is the struct's own address. The
    // worker is built and given its device and capabilities before the thread starts, so the
    // thread finds them complete. The thread holds references to this struct and to the ring, so
    // both must outlive it.
    static void Start(CommandStreamBuffer& ring, void* userData) {
        DetachedFarSide& self = *static_cast<DetachedFarSide*>(userData);
        self.worker = std::make_unique<GfxDeviceWorker>(&ring);
        self.worker->StartWithDevice(&self.device, false);
        self.worker->SetCapabilitiesSource(&self.caps);
        // The thread runs a single command and ends, which is what lets the test join it once the
        // client has been created.
        self.thread = std::thread([&self, &ring] {
            // Only the read-back is answered; this far side reads nothing else.
            self.worker->RunCommand(ring);
        });
    }
    // The join covers a test that stops early, since destroying a joinable std::thread ends the
    // process. The real device pointer is cleared while the device member still exists, so it
    // cannot go on naming a destroyed object.
    ~DetachedFarSide() {
        if (thread.joinable()) thread.join();
        SetRealGfxDevice(nullptr);
    }
};
}  // namespace threadedcommandtest

TEST(GfxDeviceClientCreation, ADetachedClientReadsTheCapabilitiesBackThroughItsRing) {
    // 4096 bytes: one slot holds the whole block; 256 bytes: slots of 124 bytes, so the block arrives in
    // pieces and a short last piece ends it.
    for (uint32_t ringSize : {4096u, 256u}) {
        SCOPED_TRACE(ringSize);
        // Puts the client's side back to defaults in each round; otherwise the second ring size
        // could pass on values left by the first. The text set next is a marker that must still be
        // there afterwards.
        ResetGraphicsCaps();
        GetGraphicsCaps().rendererString = "kept here";
        threadedcommandtest::DetachedFarSide farSide;
        farSide.caps.maxTextureSize = 4321;
        farSide.caps.maxRenderTextureSize = 2048;
        farSide.caps.gles.maxSamples = 4;
        farSide.caps.supportsRenderTextureFormat[20] = true;
        farSide.caps.rendererString = "stays far";
        // One static block serves both rounds, of which the client is told to use the first
        // ringSize bytes. It must be at least as large as the largest size in the loop.
        alignas(16) static uint8_t ring[4096];
        // The far side is registered only around the creation, because creating the client is what
        // starts it. Clearing the callback straight after keeps later detached clients from
        // starting this round's struct.
        SetGfxDetachedFarSide(&threadedcommandtest::DetachedFarSide::Start, &farSide);
        std::unique_ptr<GfxDevice> detached(CreateClientGfxDevice(0, kGfxClientDetached, ringSize, ring));
        SetGfxDetachedFarSide(nullptr, nullptr);
        ASSERT_NE(detached, nullptr);
        // The far side is done with the ring before the client (and its stream) goes.
        farSide.thread.join();
        // Read without a further call on the client: the capabilities must be in place once
        // creation has returned. With the 256-byte ring these fields have arrived over several
        // slots.
        EXPECT_EQ(GetGraphicsCaps().maxTextureSize, 4321);
        EXPECT_EQ(GetGraphicsCaps().maxRenderTextureSize, 2048);
        EXPECT_EQ(GetGraphicsCaps().gles.maxSamples, 4);
        EXPECT_TRUE(GetGraphicsCaps().supportsRenderTextureFormat[20]) << "the block's last fields arrived";
        EXPECT_EQ(GetGraphicsCaps().rendererString, "kept here") << "texts do not travel";
        // The client goes before the next round reuses the ring's memory and before farSide is
        // destroyed.
        detached.reset();
    }
    ResetGraphicsCaps();
}

namespace threadedcommandtest {
class ProgramTestGpuProgram : public GpuProgram {
  public:
    // Applying does nothing, because the tests need a program only as a non-null pointer to pass
    // along.
    void ApplyGpuProgram(const GpuProgramParameters&, const uint8_t*) override {}
};
// Makes programs of the "ok" texts and keeps the first values of each stage it is handed.
class ProgramTestDevice : public CommandTestDevice {
  public:
    // The shader parser is given this device's renderer, so the value must be one for which it
    // accepts the test's programs.
    ProgramTestDevice() { m_Renderer = kGfxRendererGLES20; }
    // Texts starting with "ok" yield a new program that the caller owns; other texts yield null.
    // The recorded call carries an empty source in place of the real one. Errors left by the base
    // call are freed and cleared, so the caller does not take the program for a failed one;
    // deleting a null pointer here is harmless.
    GpuProgram* CreateGpuProgram(const char* source, CreateGpuProgramOutput& output) override {
        RecordingGfxDevice::CreateGpuProgram("", output);
        delete output.errors;
        output.errors = nullptr;
        return std::strncmp(source, "ok", 2) == 0 ? new ProgramTestGpuProgram : nullptr;
    }
    // Looks at stage 0's prepared buffer while the call lasts and keeps its start in two readings,
    // as four floats and as one integer. A vector test reads the floats, while the texture and
    // buffer tests read the id. A call without that buffer adds an empty entry to values but none
    // to firstInts, so only values stays in step with the calls.
    void SetShadersThreadable(const ChannelAssigns* channels, GpuProgram* const* programs,
                              const GpuProgramParameters* const* params, const uint8_t* const* buffers) override {
        RecordingGfxDevice::SetShadersThreadable(channels, programs, params, buffers);
        std::vector<float> first;
        if (buffers[0] != nullptr)
            for (int i = 0; i < 4; ++i) first.push_back(reinterpret_cast<const float*>(buffers[0])[i]);
        values.push_back(first);
        if (buffers[0] != nullptr) {
            int32_t texture = 0;
            // memcpy reads an integer out of plain bytes without asking anything of their
            // alignment or type.
            std::memcpy(&texture, buffers[0], sizeof(texture));
            firstInts.push_back(texture);
        }
        stagePrograms.push_back({programs[0] != nullptr, programs[1] != nullptr});
    }
    std::vector<std::vector<float>> values;
    std::vector<int32_t> firstInts;
    std::vector<std::vector<bool>> stagePrograms;
};
// A one-pass shader built from its text on the device that makes programs, and its programs selected
// by stage (the vertex program, stage 1, must be there).
struct BuiltTestShader {
    // Holds what the parse produces together with the shader, so the pieces live equally long. The
    // selected programs are taken from the shader's first pass, so they must not be used once
    // shader has been reset.
    std::vector<int> dependencies;
    std::unique_ptr<Tintora::ParserShader> tree;
    ShaderErrors errors;
    std::unique_ptr<Tintora::IntShader> shader;
    SubProgram* selected[6] = {};
};
// Returns void and fills an out parameter because gtest's ASSERT macros only work in void
// functions. A failed assertion leaves this function only, so callers wrap the call in
// ASSERT_NO_FATAL_FAILURE to stop their test as well.
inline void BuildTestShader(ProgramTestDevice& builder, const std::string& text, BuiltTestShader& out) {
    out.shader = Tintora::ParseAndBuildShader(text.data(), text.size(), out.dependencies, false, out.tree, out.errors,
                                              builder.GetRenderer(), nullptr);
    ASSERT_NE(out.shader, nullptr);
    out.shader->subShaders[0]->passes[0]->state.SelectPrograms(out.selected, nullptr);
    ASSERT_NE(out.selected[1], nullptr);
}

}  // namespace threadedcommandtest

// Sets the same shader twice with a global vector changed in between, in both modes. If the client
// passed references to the property sheet, the worker could read 5, 6, 7, 8 for both calls;
// copying the values at each call gives 1, 2, 3, 4 and then 5, 6, 7, 8.
TEST(GfxDeviceClientCommands, ShaderProgramsTravelWithTheirPreparedValues) {
    using threadedcommandtest::ProgramTestDevice;
    EnsureGraphicsObjectModelForTests();
    ResetGraphicsProcessTables();
    ResetGraphicsCaps();
    ProgramTestDevice builder;
    // The builder is the current device while the shader is parsed and its programs are made. It
    // is a local object, so the test clears the pointer before returning.
    SetGfxDevice(&builder);
    Tintora::StaticInitialize();
    const std::string text =
        "Shader \"T\" { SubShader { Pass { Program \"vp\" { SubProgram { \"ok\" Vector 0 [_ListV] } } } } }";
    threadedcommandtest::BuiltTestShader built;
    ASSERT_NO_FATAL_FAILURE(threadedcommandtest::BuildTestShader(builder, text, built));
    SubProgram* const* selected = built.selected;
    // Moves the programs down one place: SelectPrograms puts the vertex program at index 1, while
    // SetShadersMainThread expects it at 0. So selected[1] becomes stages[0], and the last place
    // is filled with null.
    SubProgram* stages[6] = {selected[1], selected[2], selected[3], selected[4], selected[5], nullptr};
    const int name = FastPropertyName("_ListV").index;

    std::vector<std::vector<std::string>> calls;
    for (bool threaded : {false, true}) {
        ProgramTestDevice real;
        {
            // The client has its own scope inside that of the real device, so it is gone before
            // the recorded values are examined.
            GfxDeviceClient client(&real, false, threaded, 512);
            client.FinishRendering();
            real.ClearCalls();
            Tintora::GetGlobalProperties()->SetVectorComponents(name, 1, 2, 3, 4);
            client.SetShadersMainThread(stages, nullptr);
            // Changed with no FinishRendering since the first call, so the worker may not have
            // replayed that one yet.
            Tintora::GetGlobalProperties()->SetVectorComponents(name, 5, 6, 7, 8);
            client.SetShadersMainThread(stages, nullptr);
            // Asked before FinishRendering, so the client must answer for the stages just set
            // without waiting for the worker. The fragment stage is inactive because the shader
            // has only a vertex program.
            EXPECT_TRUE(client.IsShaderActive(kShaderVertex));
            EXPECT_FALSE(client.IsShaderActive(kShaderFragment));
            client.FinishRendering();
            if (threaded) {
                std::string all;
                for (const std::string& t : real.CallTexts()) all += t + "\n";
                EXPECT_TRUE(real.CallTexts("ReleaseThreadOwnership").empty()) << all;
            }
        }
        const std::vector<std::vector<float>> expected = {{1, 2, 3, 4}, {5, 6, 7, 8}};
        EXPECT_EQ(real.values, expected) << "each call carries the values of its moment; threaded " << threaded;
        // Only the vertex stage holds a program in either call, which also shows that the shifted
        // stage array reached the device in the right order.
        EXPECT_EQ(real.stagePrograms, (std::vector<std::vector<bool>>{{true, false}, {true, false}}));
        std::vector<std::string> texts = real.CallTexts("CreateShaderParameters");
        calls.push_back(texts);
    }
    // calls[0] comes from the forwarding round and calls[1] from the threaded one.
    EXPECT_EQ(calls[0], calls[1]) << "parameters made the same way in both modes";
    // The shader goes before the tables StaticCleanup takes down, and the builder stops being the
    // current device last.
    built.shader.reset();
    Tintora::StaticCleanup();
    SetGfxDevice(nullptr);
}

namespace threadedcommandtest {
// A device skinning record that keeps what it was handed.
class SkinTestInfo : public GPUSkinningInfo {
  public:
    // The overrides do nothing; the tests use only the shape and destination that the base class
    // stores.
    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateSourceBones(int, const Matrix4x4f*) override {}
    void SkinOnGPU(bool) override {}
};
class SkinTestDevice : public CommandTestDevice {
  public:
    // Remembers the record it hands out, so a test can compare it with the client's and inspect
    // what reached it.
    GPUSkinningInfo* CreateGPUSkinningInfo() override {
        RecordingGfxDevice::CreateGPUSkinningInfo();
        return made = new SkinTestInfo;
    }
    void DeleteGPUSkinningInfo(GPUSkinningInfo* info) override {
        RecordingGfxDevice::DeleteGPUSkinningInfo(info);
        // Counts 1 for the right record and 100 for any other, so a final value of 1 means the
        // right record was deleted exactly once. A second deletion of it would give 2, and a wrong
        // one at least 100.
        deleted += info == made ? 1 : 100;
        delete info;
    }
    void SkinOnGPU(GPUSkinningInfo* info, bool last) override {
        RecordingGfxDevice::SkinOnGPU(info, last);
        // Reads the destination at the moment of skinning, because the client sets it on the
        // device's record only then.
        skinnedInto = info->GetDestVBO();
    }
    // Reads through the source pointer during the call. The value goes into an atomic because the
    // test reads it on its own thread right after the client's call, without a FinishRendering.
    void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* influences,
                              bool changed) override {
        RecordingGfxDevice::UpdateSkinSourceData(info, vertices, influences, changed);
        sourceFirst = *static_cast<const float*>(vertices);
    }
    void UpdateSkinBonePoses(GPUSkinningInfo* info, int count, const Matrix4x4f* poses) override {
        RecordingGfxDevice::UpdateSkinBonePoses(info, count, poses);
        // Keeps one element of each pose, which is enough to tell the poses and their order apart.
        for (int i = 0; i < count; ++i) poseCorners.push_back(poses[i].GetPtr()[15]);
    }
    SkinTestInfo* made = nullptr;
    int deleted = 0;
    VBO* skinnedInto = nullptr;
    std::atomic<float> sourceFirst{0.0f};
    std::vector<float> poseCorners;
};
}  // namespace threadedcommandtest

namespace threadedcommandtest {
// The skin fixture, reading a buffer back through the client's proxy to the real buffer's copy.
struct SkinFixture : skintest::SkinFixture {
    // Reads nine floats, that is three vertices of three, from the real buffer's CPU copy. A
    // client's buffer is followed to its real one; anything else is read as it stands. Call it
    // only after FinishRendering, because until then the render thread may still be writing, or
    // may not have made the real buffer.
    static std::vector<float> Contents(VBO* vbo) {
        VBO* real = dynamic_cast<ThreadedVBO*>(vbo) != nullptr ? static_cast<ThreadedVBO*>(vbo)->GetRealVBO() : vbo;
        const float* data = reinterpret_cast<const float*>(static_cast<BufferedVBO*>(real)->GetVertexDataCopy());
        return std::vector<float>(data, data + 9);
    }
};
}  // namespace threadedcommandtest

// Puts mappable buffers, one that cannot be mapped and a record with its own output into a single
// batch, and checks each destination afterwards. The bad buffer stands in the middle, so the check
// on the second buffer also shows that the records after it are still skinned.
TEST_P(GfxDeviceClientCommands, CPUSkinningWritesIntoTheMappedBuffersOnTheRenderThread) {
    // Skinning needs a job scheduler. One made here is destroyed only after the inner scope has
    // closed, when the client that uses it is gone.
    const bool ownScheduler = GetJobScheduler() == nullptr;
    if (ownScheduler) CreateJobScheduler();
    {
        threadedcommandtest::SkinFixture fixture;
        CommandTestDevice real;
        const uint32_t ring = GetParam() == kCommandSmallRing ? 512 : 0;
        GfxDeviceClient client(&real, false, GetParam() != kCommandForwarding, ring);
        VBO* first = fixture.MakeBuffer(client, kStreamModeDynamic);
        VBO* second = fixture.MakeBuffer(client, kStreamModeDynamic);
        VBO* unmappable = fixture.MakeBuffer(client, kStreamModeNoAccess);
        client.FinishRendering();
        real.ClearCalls();

        // The batch is opened for one record but takes four: past the count, jobs run where the batch runs.
        float copy[3][3] = {};
        client.BeginSkinning(1);
        EXPECT_TRUE(client.SkinMesh(fixture.MakeSkin(10, 20), first));
        client.SkinMesh(fixture.MakeSkin(30, 40), unmappable);
        EXPECT_TRUE(client.SkinMesh(fixture.MakeSkin(50, 60), second));
        // A record that names its own output is skinned into it.
        SkinMeshInfo own = fixture.MakeSkin(1, 2);
        // The result goes to local memory instead of a buffer. The render thread writes it, so the
        // array must stay alive until FinishRendering returns.
        own.outputVertices = copy;
        EXPECT_TRUE(client.SkinMesh(own, nullptr));
        client.EndSkinning();
        client.FinishRendering();

        // At rest the vertices are (0,0,0), (1,0,0) and (0,1,0). The skin made with 10 and 20
        // moves the first and third by 10 in x and the second by 20 in y, giving (10,0,0),
        // (1,20,0) and (10,1,0).
        EXPECT_EQ(threadedcommandtest::SkinFixture::Contents(first),
                  (std::vector<float>{10, 0, 0, 1, 20, 0, 10, 1, 0}));
        EXPECT_EQ(threadedcommandtest::SkinFixture::Contents(second),
                  (std::vector<float>{50, 0, 0, 1, 60, 0, 50, 1, 0}));
        EXPECT_EQ(threadedcommandtest::SkinFixture::Contents(unmappable),
                  (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}))
            << "a buffer that cannot be mapped is left alone";
        EXPECT_EQ(std::vector<float>(&copy[0][0], &copy[0][0] + 9), (std::vector<float>{1, 0, 0, 1, 2, 0, 1, 1, 0}));
        if (GetParam() != kCommandForwarding) {
            EXPECT_TRUE(real.CallTexts("SkinMesh").empty()) << "the render thread skins; the device is not asked";
            EXPECT_TRUE(real.CallTexts("ReleaseThreadOwnership").empty()) << "no hand-over";
        }
        // Another batch maps the buffers again: the last one unmapped them.
        client.BeginSkinning(1);
        // Skinning starts from the rest positions, not from the last result, so the first x
        // becomes 7 and not 10 + 7.
        client.SkinMesh(fixture.MakeSkin(7, 8), first);
        client.EndSkinning();
        client.FinishRendering();
        EXPECT_EQ(threadedcommandtest::SkinFixture::Contents(first), (std::vector<float>{7, 0, 0, 1, 8, 0, 7, 1, 0}));
        // The buffers are returned to the client while it still exists, and the following
        // FinishRendering completes their deletion.
        for (VBO* vbo : {first, second, unmappable}) client.DeleteVBO(vbo);
        client.FinishRendering();
    }
    if (ownScheduler) DestroyJobScheduler();
}

// Skins inside a recording. The client gives no list to replay, but the work must not be lost
// either: the buffer still ends up skinned, once. Code that records must therefore accept a false
// from EndRecording as a normal outcome, not as a sign that nothing was drawn.
TEST(GfxDeviceClientCommands, ARecordingThatSkinsIntoABufferYieldsNoListButSkinsOnce) {
    threadedcommandtest::SkinFixture fixture;
    CommandTestDevice real;
    GfxDeviceClient client(&real, false, true, 0);
    VBO* vbo = fixture.MakeBuffer(client, kStreamModeDynamic);
    ASSERT_TRUE(client.BeginRecording());
    client.BeginSkinning(1);
    client.SkinMesh(fixture.MakeSkin(3, 4), vbo);
    client.EndSkinning();
    ThreadedDisplayList* list = nullptr;
    EXPECT_FALSE(client.EndRecording(&list)) << "the replay frees the record's poses, so it may run only once";
    EXPECT_EQ(list, nullptr);
    client.FinishRendering();
    // With 3 and 4 the first vertex moves to x = 3 and the second to y = 4, which shows that the
    // recorded commands ran although no list came back.
    EXPECT_EQ(threadedcommandtest::SkinFixture::Contents(vbo), (std::vector<float>{3, 0, 0, 1, 4, 0, 3, 1, 0}));
    client.DeleteVBO(vbo);
    client.FinishRendering();
}

// Follows one skinning record from creation to deletion in both modes, checking at each step which
// side holds what: the shape goes straight to the device's record, the destination stays with the
// client, and source data and poses are read before their calls return.
TEST(GfxDeviceClientCommands, GPUSkinningGoesThroughTheClientsRecordAndTheDevicesOperations) {
    std::vector<std::vector<std::string>> calls;
    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded);
        threadedcommandtest::SkinTestDevice real;
        GfxDeviceClient client(&real, false, threaded, 0);
        client.FinishRendering();
        real.ClearCalls();
        GPUSkinningInfo* info = client.CreateGPUSkinningInfo();
        ASSERT_NE(info, nullptr);
        // The device's record must already exist when the client's creation call returns, since
        // the setters below write through to it.
        ASSERT_NE(real.made, nullptr);
        EXPECT_NE(static_cast<GPUSkinningInfo*>(real.made), info) << "the client hands out its own record";
        EXPECT_EQ(info->GetBonesPerVertex(), 4);
        info->SetVertexCount(3);
        info->SetStride(24);
        // Checked without a FinishRendering, so the setter must have reached the device's record
        // by the time it returned.
        EXPECT_EQ(real.made->GetVertexCount(), 3) << "shape setters reach the device's record";
        EXPECT_EQ(info->GetStride(), 24);
        VBO* vbo = client.CreateVBO();
        info->SetDestVBO(vbo);
        EXPECT_EQ(info->GetDestVBO(), vbo);
        EXPECT_EQ(real.made->GetDestVBO(), nullptr) << "the destination stays the client's until a skin";

        std::vector<float> vertices(18, 2.5f);
        std::vector<int32_t> influences(3, 0);
        client.UpdateSkinSourceData(info, vertices.data(), influences.data(), true);
        EXPECT_EQ(real.sourceFirst.load(), 2.5f) << "the source was read before the call returned";
        vertices.assign(18, 0.0f);  // the caller's data may go now
        Matrix4x4f poses[3];
        // Gives the poses the distinct marks 10, 11 and 12 in the element that UpdateSkinBonePoses
        // keeps.
        for (int i = 0; i < 3; ++i) poses[i].GetPtr()[15] = float(10 + i);
        client.UpdateSkinBonePoses(info, 3, poses);
        poses[0].GetPtr()[15] = -1.0f;  // copied into the stream, not read later
        client.SkinOnGPU(info, true);
        client.FinishRendering();
        EXPECT_EQ(real.poseCorners, (std::vector<float>{10, 11, 12}));
        ASSERT_NE(real.skinnedInto, nullptr);
        // The cast holds in both modes, as the client hands out a ThreadedVBO either way. When
        // forwarding, its real buffer is the direct one.
        EXPECT_EQ(real.skinnedInto, static_cast<ThreadedVBO*>(vbo)->GetRealVBO()) << "skinned into the real buffer";
        client.DeleteGPUSkinningInfo(info);
        // Deleting null must do nothing, and the count of 1 below confirms it.
        client.DeleteGPUSkinningInfo(nullptr);
        client.DeleteVBO(vbo);
        client.FinishRendering();
        EXPECT_EQ(real.deleted, 1);
        EXPECT_TRUE(real.CallTexts("ReleaseThreadOwnership").empty()) << "no hand-over";
        std::vector<std::string> skinning;
        // Keeps only the skinning calls, so differences in how the two modes create and delete
        // buffers do not enter the comparison.
        for (const std::string& text : real.CallTexts())
            if (text.find("Skin") != std::string::npos) skinning.push_back(text);
        calls.push_back(skinning);
    }
    EXPECT_EQ(calls[0], calls[1]);
}

// Records one use of a shader whose texture comes from the global property sheet, then replays the
// list twice with other textures in place. The id must be looked up at each replay: 77 is current
// while recording, 78 and 79 at the two calls.
TEST(GfxDeviceClientCommands, ADisplayListWithAGlobalTextureReplaysWithTheTextureOfEachCall) {
    using threadedcommandtest::ProgramTestDevice;
    EnsureGraphicsObjectModelForTests();
    ResetGraphicsProcessTables();
    ResetGraphicsCaps();
    ProgramTestDevice builder;
    SetGfxDevice(&builder);
    Tintora::StaticInitialize();
    const std::string text =
        "Shader \"T\" { SubShader { Pass { Program \"vp\" { SubProgram { \"ok\" SetTexture 0 [_ListTex] 2D } } } } }";
    threadedcommandtest::BuiltTestShader built;
    ASSERT_NO_FATAL_FAILURE(threadedcommandtest::BuildTestShader(builder, text, built));
    SubProgram* const* selected = built.selected;
    SubProgram* stages[6] = {selected[1], nullptr, nullptr, nullptr, nullptr, nullptr};
    const int name = FastPropertyName("_ListTex").index;

    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded);
        ProgramTestDevice real;
        {
            GfxDeviceClient client(&real, false, threaded, 0);
            // The client is the current device only while it lives; the builder is put back before
            // the scope ends, so the global pointer is not left naming a destroyed client.
            SetGfxDevice(&client);
            client.FinishRendering();
            Tintora::GetGlobalProperties()->SetRawTexture(name, 77, 4, 4, 0.25f, 0.25f, 1, 1);
            ASSERT_TRUE(client.BeginRecording());
            client.SetShadersMainThread(stages, nullptr);
            ThreadedDisplayList* list = nullptr;
            ASSERT_TRUE(client.EndRecording(&list)) << "a texture from the global sheet is patched, not refused";
            ASSERT_NE(list, nullptr);
            // The first replay must pick this up. A list that had frozen the recorded id would
            // show 77 in the results.
            Tintora::GetGlobalProperties()->SetRawTexture(name, 78, 4, 4, 0.25f, 0.25f, 1, 1);
            client.CallDisplayList(list);
            Tintora::GetGlobalProperties()->SetRawTexture(name, 79, 4, 4, 0.25f, 0.25f, 1, 1);
            client.CallDisplayList(list);
            client.FinishRendering();
            // Gives up the test's hold on the list only after FinishRendering, when the worker has
            // completed both replays.
            list->Release();
            SetGfxDevice(&builder);
        }
        // Each call replays with the texture of its moment (a kept recording does not run by itself).
        EXPECT_EQ(real.firstInts, (std::vector<int32_t>{78, 79}));
    }
    // Teardown runs opposite to the setup: shader first, then the static tables, then the current
    // device.
    built.shader.reset();
    Tintora::StaticCleanup();
    SetGfxDevice(nullptr);
}

namespace threadedcommandtest {
class RendererTestDevice : public CommandTestDevice {
  public:
    // The renderer is fixed in the constructor, so it is in place before a client is made over the
    // device.
    explicit RendererTestDevice(int renderer) { m_Renderer = renderer; }
};
}  // namespace threadedcommandtest

// Checks the two default formats over renderer and capability combinations. With ES 2.0 the plain
// default is the bound surface's 9, and the HDR one is 2 with half-float targets and 9 without.
// The other renderers in the table answer 0 and 2, even where the half-float flag is off.
TEST(GfxDeviceClientCommands, DefaultTargetFormatsAreAnsweredFromTheMirrorsWithoutAHandOver) {
    struct Case {
        int renderer;
        bool halfFloatTargets;
        int format, hdrFormat;
    };
    // Only the ES 2.0 device follows the bound surface; HDR falls back to it without half-float targets.
    const Case cases[] = {{kGfxRendererGLES20, false, 9, 9},
                          {kGfxRendererGLES20, true, 9, 2},
                          {kGfxRendererGLES30, false, 0, 2},
                          {kGfxRendererNull, true, 0, 2}};
    for (const Case& c : cases) {
        for (bool threaded : {false, true}) {
            SCOPED_TRACE(std::to_string(c.renderer) + (threaded ? " threaded" : " forwarding"));
            // The capabilities are process-wide, so each round starts from defaults and then sets
            // the one flag its case needs.
            ResetGraphicsCaps();
            GetGraphicsCaps().supportsRenderTextureFormat[2] = c.halfFloatTargets;
            threadedcommandtest::RendererTestDevice real(c.renderer);
            GfxDeviceClient client(&real, false, threaded, 0);
            // The 9 among the arguments is the format the ES 2.0 cases expect back once this
            // surface is bound.
            RenderSurfaceHandle color = client.CreateRenderColorSurface(5, 8, 8, 1, 2, 9, 0);
            client.SetRenderTarget(1, &color, nullptr, 0, 0, 0);
            client.FinishRendering();
            // The creation and binding above are dropped from the record, so a single call in it
            // afterwards would mean that a question had travelled to the device.
            real.ClearCalls();
            EXPECT_EQ(client.GetDefaultRenderTextureFormat(), c.format);
            EXPECT_EQ(client.GetDefaultHDRRenderTextureFormat(), c.hdrFormat);
            EXPECT_TRUE(real.CallTexts().empty()) << "neither the device nor its worker was asked";
            // The surface is unbound before it is destroyed, so the client's current target does
            // not refer to a surface that is gone.
            client.SetRenderTarget(0, nullptr, nullptr, 0, 0, 0);
            client.DestroyRenderSurface(color);
            client.FinishRendering();
        }
    }
    ResetGraphicsCaps();
}

namespace threadedcommandtest {
// Answers combine-mode questions without recording them (they are asked on the caller's thread while
// the worker may be using the device) and keeps what each combiner call carried.
class CombinerTestDevice : public CommandTestDevice {
  public:
    // Refuses exactly one combiner value, which a test chooses through refusedCombiner.
    bool IsCombineModeSupported(uint32_t combiner) override { return combiner != refusedCombiner; }
    TextureCombinersHandle* CreateTextureCombiners(int count, const Tintora::TextureBinding* texEnvs,
                                                   const Tintora::PropertySheet* props) override {
        TextureCombinersHandle* made = CommandTestDevice::CreateTextureCombiners(count, texEnvs, props);
        // Counted before the refusal is decided, so a creation the device turns down still counts
        // as one that reached it.
        madeCounts.push_back(count);
        return refuseCreation ? nullptr : made;
    }
    void DeleteTextureCombiners(TextureCombinersHandle*& combiners) override {
        CommandTestDevice::DeleteTextureCombiners(combiners);
        ++deleted;
    }
    void SetTextureCombiners(TextureCombinersHandle* combiners, const Tintora::PropertySheet* props) override {
        CommandTestDevice::SetTextureCombiners(combiners, props);
        // Both ways of setting combiners add to the same list, so a test can check which object
        // arrived without knowing which way its mode takes.
        set.push_back(combiners);
    }
    void SetTextureCombinersThreadable(TextureCombinersHandle* combiners, const Tintora::TexEnvData* texEnvData,
                                       const float* texColors) override {
        CommandTestDevice::SetTextureCombinersThreadable(combiners, texEnvData, texColors);
        set.push_back(combiners);
        // Takes eight floats, the colours of two stages, so tests that come this way must use at
        // least two stages.
        colors.assign(texColors, texColors + 8);
    }
    uint32_t refusedCombiner = 0xFFFFFFFFu;
    bool refuseCreation = false;
    std::vector<int> madeCounts;
    std::vector<TextureCombinersHandle*> set;
    std::vector<float> colors;
    int deleted = 0;
};
}  // namespace threadedcommandtest

// Takes a combiner object through creation, use and deletion. The handle the caller holds must
// differ from the one the device sees, because the client wraps the device's object in its own.
TEST_P(GfxDeviceClientCommands, TextureCombinersTravelAsCommandsWithTheClientsOwnObject) {
    ResetGraphicsCaps();
    // Creation refuses more stages than there are texture units, so the limit has to be set before
    // two stages are asked for.
    GetGraphicsCaps().maxTexUnits = 4;
    Tintora::TextureBinding stages[2];
    for (int i = 0; i < 2; ++i) {
        // Stage 0 gets the colour (1, 0, 0, 0.5) and stage 1 gets (2, 0, 0, 0.5), which in stage
        // order are the eight floats expected below.
        stages[i].constantColor.x.val = float(i + 1);
        stages[i].constantColor.w.val = 0.5f;
    }
    threadedcommandtest::CombinerTestDevice real;
    const uint32_t ring = GetParam() == kCommandSmallRing ? 512 : 0;
    GfxDeviceClient client(&real, false, GetParam() != kCommandForwarding, ring);
    client.FinishRendering();
    real.ClearCalls();
    // There is no property sheet, so the colours must come from the bindings themselves.
    TextureCombinersHandle* combiners = client.CreateTextureCombiners(2, stages, nullptr);
    ASSERT_NE(combiners, nullptr);
    client.SetTextureCombiners(combiners, nullptr);
    client.FinishRendering();
    ASSERT_EQ(real.set.size(), 1u);
    EXPECT_NE(real.set[0], combiners) << "the device gets its own object, not the client's";
    EXPECT_NE(real.set[0], nullptr);
    EXPECT_EQ(real.madeCounts, std::vector<int>{2});
    if (GetParam() != kCommandForwarding) {
        EXPECT_EQ(real.colors, (std::vector<float>{1, 0, 0, 0.5f, 2, 0, 0, 0.5f})) << "literal constant colours";
    }
    // The handle is passed by reference and cleared before the call returns, so the caller cannot
    // use it again by accident. The second call finds null, and the deletion count stays at 1.
    client.DeleteTextureCombiners(combiners);
    EXPECT_EQ(combiners, nullptr);
    client.DeleteTextureCombiners(combiners);  // a null handle is nothing
    client.FinishRendering();
    EXPECT_EQ(real.deleted, 1);
    EXPECT_TRUE(real.CallTexts("ReleaseThreadOwnership").empty()) << "no hand-over";
    ResetGraphicsCaps();
}

// Checks the client's own record of which texture units need positions or normals for coordinate
// generation. Setting combiners must rewrite that record for the units they use and clear it for
// the units beyond them.
TEST_P(GfxDeviceClientCommands, SettingCombinersMirrorsTheTexGenOfEachStagesTexture) {
    EnsureGraphicsObjectModelForTests();
    ResetGraphicsCaps();
    GetGraphicsCaps().maxTexUnits = 4;
    Tintora::StaticInitialize();
    {
        // Stage 0 takes eye-linear coordinates (position), stage 1 cube normals (normal), stage 2 a texture
        // without generation.
        Tintora::PropertySheet& sheet = *new Tintora::PropertySheet();
        const int names[3] = {FastPropertyName("_TexGenA").index, FastPropertyName("_TexGenB").index,
                              FastPropertyName("_TexGenC").index};
        const int modes[3] = {kTexGenEyeLinear, kTexGenCubeNormal, kTexGenDisabled};
        Tintora::TextureBinding stages[3];
        for (int i = 0; i < 3; ++i) {
            // The generation mode belongs to the texture property in the sheet, and the stage
            // refers to it by name, so the client has to look it up through the sheet passed with
            // the combiners.
            sheet.SetRawTexture(names[i], 20 + i, 4, 4, 0.25f, 0.25f, 1, 1)->SetTexGen(modes[i]);
            stages[i].textureName = names[i];
        }
        threadedcommandtest::CombinerTestDevice real;
        const uint32_t ring = GetParam() == kCommandSmallRing ? 512 : 0;
        GfxDeviceClient client(&real, false, GetParam() != kCommandForwarding, ring);
        // Earlier transforms left bits on units the combiners take over and on one past them.
        client.SetTextureTransform(1, 2, kTexGenObject, true, nullptr);
        // Leaves a requirement on unit 2, whose new texture generates nothing, so the old one must
        // be cleared and not merely added to.
        client.SetTextureTransform(2, 2, kTexGenSphereMap, true, nullptr);
        client.SetTextureTransform(5, 2, kTexGenObject, true, nullptr);
        TextureCombinersHandle* combiners = client.CreateTextureCombiners(3, stages, &sheet);
        ASSERT_NE(combiners, nullptr);
        client.SetTextureCombiners(combiners, &sheet);
        struct Expected {
            int unit;
            bool position, normal;
        };
        // Unit 1 goes from needing positions to needing normals, unit 2 loses what it had, and
        // unit 5 is cleared although the combiners have only three stages.
        const Expected expected[] = {{0, true, false}, {1, false, true}, {2, false, false}, {5, false, false}};
        for (const Expected& e : expected) {
            EXPECT_EQ(client.IsPositionRequiredForTexGenUnit(e.unit), e.position) << "unit " << e.unit;
            EXPECT_EQ(client.IsNormalRequiredForTexGenUnit(e.unit), e.normal) << "unit " << e.unit;
        }
        // The question over all units is still yes for both: unit 0 needs positions and unit 1
        // needs normals.
        EXPECT_TRUE(client.IsPositionRequiredForTexGen());
        EXPECT_TRUE(client.IsNormalRequiredForTexGen());
        client.DeleteTextureCombiners(combiners);
        client.FinishRendering();
        // The sheet was made with new and is given up by releasing its reference, after the client
        // has finished with the combiners that read from it.
        sheet.Release();
    }
    Tintora::StaticCleanup();
    ResetGraphicsCaps();
}

namespace threadedcommandtest {
// Hands out numbered constant buffers and writes each compute list call out with its arrays' contents.
class ComputeListDevice : public CommandTestDevice {
  public:
    using CommandTestDevice::UpdateComputeConstantBuffers;
    using CommandTestDevice::UpdateComputeResources;
    // Hands out 1001, 1002 and so on, in order of creation, so the log shows exactly which buffer
    // a later call names. It also checks that the array it must fill arrives zeroed.
    void CreateComputeConstantBuffers(int count, const uint32_t* sizes, ConstantBufferHandle* out) override {
        std::string text = "create";
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(out[i], 0u) << "the device gets a zeroed array";
            out[i] = ++m_NextBuffer + 1000;
            text += " " + std::to_string(sizes[i]);
        }
        log.push_back(text);
    }
    // Only logs the handles and leaves the array untouched, so when the caller's entries turn to 0
    // it is the client that cleared them.
    void DestroyComputeConstantBuffers(int count, ConstantBufferHandle* buffers) override {
        log.push_back("destroy" + List(count, buffers));
    }
    // Writes the lists out in full while the call lasts, because the arrays need not stay valid
    // afterwards. The data itself is kept as bytes and appears in the log only by its size.
    void UpdateComputeConstantBuffers(int count, ConstantBufferHandle* buffers, uint32_t bindMask, size_t dataSize,
                                      const uint8_t* data, const int* offsets, const int* sizes,
                                      const int* bindPoints) override {
        log.push_back("update" + List(count, buffers) + " mask " + std::to_string(bindMask) + " offsets" +
                      List(count, offsets) + " sizes" + List(count, sizes) + " points" + List(count, bindPoints) +
                      " data " + std::to_string(dataSize));
        updateBytes.assign(data, data + dataSize);
    }
    // Separates textures, samplers, buffers and targets by a bar, so an entry that slipped into
    // the neighbouring list changes the text.
    void UpdateComputeResources(int textureCount, const uint64_t* textures, const int* textureBindPoints,
                                int samplerCount, const uint32_t* samplers, int bufferCount, const uint64_t* buffers,
                                const int* bufferBindPoints, int targetCount, const uint64_t* targetTextures,
                                const uint64_t* targetBuffers, const int* targetBindPoints) override {
        log.push_back("resources" + List(textureCount, textures) + List(textureCount, textureBindPoints) + " |" +
                      List(samplerCount, samplers) + " |" + List(bufferCount, buffers) +
                      List(bufferCount, bufferBindPoints) + " |" + List(targetCount, targetTextures) +
                      List(targetCount, targetBuffers) + List(targetCount, targetBindPoints));
    }
    std::vector<std::string> log;
    std::vector<uint8_t> updateBytes;

  private:
    // With a count of 0 the pointer is not read, so empty lists may be null.
    template <class T>
    static std::string List(int count, const T* values) {
        std::string text;
        for (int i = 0; i < count; ++i) text += " " + std::to_string(values[i]);
        return text;
    }
    uint64_t m_NextBuffer = 0;
};
}  // namespace threadedcommandtest

// Sends lists of every kind these calls take and compares the device's log word for word. It also
// covers the translation of handles: the caller names buffers by the client's records, while the
// log shows the device's own numbers.
TEST_P(GfxDeviceClientCommands, ComputeConstantBuffersAndResourcesTravelWithTheirLists) {
    threadedcommandtest::ComputeListDevice real;
    const uint32_t ring = GetParam() == kCommandSmallRing ? 512 : 0;
    GfxDeviceClient client(&real, false, GetParam() != kCommandForwarding, ring);
    client.FinishRendering();
    real.ClearCalls();
    GfxDevice& device = client;

    const uint32_t sizes[3] = {16, 32, 48};
    ConstantBufferHandle buffers[3] = {};
    device.CreateComputeConstantBuffers(3, sizes, buffers);
    // The handles must be usable as soon as the call returns, without a FinishRendering.
    for (ConstantBufferHandle handle : buffers) EXPECT_NE(handle, 0u);
    // The update names the buffers by the client's records; the device sees its own handles (0 for none).
    ConstantBufferHandle update[3] = {buffers[2], 0, buffers[0]};
    // 300 bytes: chunks of a quarter of the small ring, so the data crosses its wrap.
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + 1);
    // The three ranges follow one another and fill the data exactly: 0 to 16, 16 to 48, and 48 to
    // 48 + 252 = 300.
    const int offsets[3] = {0, 16, 48}, bufferSizes[3] = {16, 32, 252}, points[3] = {4, 5, 6};
    device.UpdateComputeConstantBuffers(3, update, 0x5u, data.size(), data.data(), offsets, bufferSizes, points);
    // An update naming no buffers is dropped by the client, so the expected log has only one
    // update line.
    device.UpdateComputeConstantBuffers(0, update, 0x5u, 0, nullptr, nullptr, nullptr, nullptr);
    // The second texture id is 4294967296, the first value that does not fit in 32 bits, so a
    // narrowed id would arrive as 0.
    const uint64_t textures[2] = {70, 0x100000000ull}, resourceBuffers[1] = {9}, targetTextures[1] = {11},
                   targetBuffers[1] = {12};
    const int textureBindPoints[2] = {0, 1}, bufferBindPoints[1] = {2}, targetBindPoints[1] = {3};
    const uint32_t samplers[3] = {7, 8, 9};
    device.UpdateComputeResources(2, textures, textureBindPoints, 3, samplers, 1, resourceBuffers, bufferBindPoints, 1,
                                  targetTextures, targetBuffers, targetBindPoints);
    // Unlike the empty update, an empty resource call does reach the device, as the line
    // "resources | | |" shows.
    device.UpdateComputeResources(0, nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr, 0, nullptr, nullptr, nullptr);
    // Mixes the order and includes a 0 to show that the places in the list are kept: the device
    // gets 1002, 0, 1001, 1003.
    ConstantBufferHandle destroy[4] = {buffers[1], 0, buffers[0], buffers[2]};
    device.DestroyComputeConstantBuffers(4, destroy);
    // Checked before FinishRendering, so the clearing must not wait for the worker.
    for (ConstantBufferHandle handle : destroy) EXPECT_EQ(handle, 0u) << "the caller's entries are cleared";
    client.FinishRendering();

    const std::vector<std::string> expected = {
        "create 16 32 48",
        "update 1003 0 1001 mask 5 offsets 0 16 48 sizes 16 32 252 points 4 5 6 data 300",
        "resources 70 4294967296 0 1 | 7 8 9 | 9 2 | 11 12 3",
        "resources | | |",
        "destroy 1002 0 1001 1003",
    };
    EXPECT_EQ(real.log, expected);
    EXPECT_EQ(real.updateBytes, data);
    EXPECT_TRUE(real.CallTexts("ReleaseThreadOwnership").empty()) << "no hand-over";
}

// Covers the limit of sixteen entries from both sides. Creating and destroying can be split, so 20
// buffers go as 16 and 4; an update or a resource call must reach the device whole, so a list of
// 17 is refused with a logged error.
TEST_P(GfxDeviceClientCommands, ComputeListsPastSixteenEntriesAreSplitOrRefused) {
    threadedcommandtest::ComputeListDevice real;
    const uint32_t ring = GetParam() == kCommandSmallRing ? 512 : 0;
    GfxDeviceClient client(&real, false, GetParam() != kCommandForwarding, ring);
    client.FinishRendering();
    // Static because the logging callback is a plain function without captures. It outlives a
    // single run, so each mode clears it first.
    static std::vector<std::string> errors;
    errors.clear();
    SetLogReceivedCallback([](const std::string& message, const std::string&, LogType) { errors.push_back(message); },
                           true);

    // Making and freeing buffers goes in groups the device's arrays hold.
    std::vector<uint32_t> sizes(20, 4);
    std::vector<ConstantBufferHandle> buffers(20, 0);
    client.CreateComputeConstantBuffers(20, sizes.data(), buffers.data());
    for (ConstantBufferHandle handle : buffers) EXPECT_NE(handle, 0u);
    // An update of more buffers, or a resource list longer than that, has no form the device could take.
    std::vector<int> values(20, 0);
    std::vector<uint64_t> wide(20, 1);
    std::vector<uint32_t> samplers(20, 1);
    // One entry over the limit: the device's log gets no line for this call, and the errors get
    // one.
    client.UpdateComputeConstantBuffers(17, buffers.data(), 1, 0, nullptr, values.data(), values.data(), values.data());
    client.UpdateComputeResources(1, wide.data(), values.data(), 17, samplers.data(), 0, nullptr, nullptr, 0, nullptr,
                                  nullptr, nullptr);
    client.DestroyComputeConstantBuffers(20, buffers.data());
    client.FinishRendering();
    // The callback is removed before the assertions, so a failure that leaves the test early does
    // not leave it installed.
    SetLogReceivedCallback(nullptr, true);

    // Two creations and two destructions; a fifth entry would mean that one of the refused calls
    // had got through.
    ASSERT_EQ(real.log.size(), 4u);
    EXPECT_EQ(real.log[0], "create 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4 4");
    EXPECT_EQ(real.log[1], "create 4 4 4 4");
    EXPECT_EQ(real.log[2], "destroy 1001 1002 1003 1004 1005 1006 1007 1008 1009 1010 1011 1012 1013 1014 1015 1016");
    EXPECT_EQ(real.log[3], "destroy 1017 1018 1019 1020");
    EXPECT_EQ(errors.size(), 2u);
    // The clearing holds across the split, for the second group's entries as well as the first's.
    for (ConstantBufferHandle handle : buffers) EXPECT_EQ(handle, 0u);
}

TEST(GfxDeviceClientCommands, ARecordingThatMakesOrFreesConstantBuffersYieldsNoList) {
    // A list replayed twice would make the buffers twice, or free the client's records twice.
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "create");
        threadedcommandtest::ComputeListDevice real;
        GfxDeviceClient client(&real, false, true, 0);
        const uint32_t size = 64;
        ConstantBufferHandle buffer = 0;
        // In the destroy round the buffer is made before recording starts, so the recording holds
        // nothing but the freeing.
        if (destroy) client.CreateComputeConstantBuffers(1, &size, &buffer);
        ASSERT_TRUE(client.BeginRecording());
        if (destroy)
            client.DestroyComputeConstantBuffers(1, &buffer);
        else
            client.CreateComputeConstantBuffers(1, &size, &buffer);
        // Starts from a value that is not null, so the check below shows that EndRecording itself
        // writes null when it refuses a list.
        ThreadedDisplayList* list = reinterpret_cast<ThreadedDisplayList*>(1);
        EXPECT_FALSE(client.EndRecording(&list));
        EXPECT_EQ(list, nullptr);
        // The handle made during the recording is valid although no list was kept, and it is freed
        // here. Both rounds therefore leave the same two log lines, one creation and one
        // destruction.
        if (!destroy) client.DestroyComputeConstantBuffers(1, &buffer);
        client.FinishRendering();
        EXPECT_EQ(real.log, (std::vector<std::string>{"create 64", "destroy 1001"})) << "what was recorded ran once";
    }
}

// Distinguishes refusals by the client from refusals by the device. The caller gets null in the
// three cases; the count of creations on the device tells them apart, being 0 when the client
// stopped the request and 1 when the device itself turned it down.
TEST(GfxDeviceClientCommands, TextureCombinersTheDeviceCannotRunAreRefusedWithNull) {
    struct Case {
        const char* name;
        int count;
        bool modeRefused;
        bool creationRefused;
        size_t madeOnDevice;
    };
    // More stages than units and an unsupported mode are refused before anything is made; a device
    // that refuses the combiners themselves is answered as it answers.
    const Case cases[] = {{"too many stages", 5, false, false, 0},
                          {"mode the device cannot run", 2, true, false, 0},
                          {"device refuses", 2, false, true, 1}};
    for (const Case& c : cases) {
        for (bool threaded : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (threaded ? " threaded" : " forwarding"));
            ResetGraphicsCaps();
            // With four units the case of five stages is one too many, while the cases of two
            // stages pass this check and fail for their own reason.
            GetGraphicsCaps().maxTexUnits = 4;
            Tintora::TextureBinding stages[5];
            threadedcommandtest::CombinerTestDevice real;
            // The refused value is taken from the bindings that are about to be sent, so it is
            // sure to match a mode the client asks about.
            if (c.modeRefused) real.refusedCombiner = stages[1].alphaCombiner;
            real.refuseCreation = c.creationRefused;
            GfxDeviceClient client(&real, false, threaded, 0);
            client.FinishRendering();
            // Creation has to wait for the worker's answer, because a null from the device must
            // reach the caller as null and not as a wrapper around nothing.
            EXPECT_EQ(client.CreateTextureCombiners(c.count, stages, nullptr), nullptr);
            client.FinishRendering();
            EXPECT_EQ(real.madeCounts.size(), c.madeOnDevice);
        }
    }
    ResetGraphicsCaps();
}

// Does for a buffer from the global sheet what the texture test does: 77 is current while
// recording, and the two replays must show 78 and 79. The id sits at the start of the vertex
// stage's prepared values, where the test device reads it as an integer.
TEST(GfxDeviceClientCommands, ADisplayListWithAGlobalBufferReplaysWithTheBufferOfEachCall) {
    using threadedcommandtest::ProgramTestDevice;
    EnsureGraphicsObjectModelForTests();
    ResetGraphicsProcessTables();
    ResetGraphicsCaps();
    ProgramTestDevice builder;
    SetGfxDevice(&builder);
    Tintora::StaticInitialize();
    const std::string text =
        "Shader \"B\" { SubShader { Pass { Program \"vp\" { SubProgram { \"ok\" SetBuffer 0 [_ListBuf] } } } } }";
    threadedcommandtest::BuiltTestShader built;
    ASSERT_NO_FATAL_FAILURE(threadedcommandtest::BuildTestShader(builder, text, built));
    SubProgram* const* selected = built.selected;
    SubProgram* stages[6] = {selected[1], nullptr, nullptr, nullptr, nullptr, nullptr};
    const int name = FastPropertyName("_ListBuf").index;

    for (bool threaded : {false, true}) {
        SCOPED_TRACE(threaded);
        ProgramTestDevice real;
        {
            GfxDeviceClient client(&real, false, threaded, 0);
            SetGfxDevice(&client);
            client.FinishRendering();
            Tintora::GetGlobalProperties()->SetBuffer(name, 77);
            ASSERT_TRUE(client.BeginRecording());
            client.SetShadersMainThread(stages, nullptr);
            ThreadedDisplayList* list = nullptr;
            ASSERT_TRUE(client.EndRecording(&list)) << "a buffer from the global sheet is patched, not refused";
            ASSERT_NE(list, nullptr);
            // No recording is open any more, so this change can reach the device only by being
            // looked up when the list is called.
            Tintora::GetGlobalProperties()->SetBuffer(name, 78);
            client.CallDisplayList(list);
            Tintora::GetGlobalProperties()->SetBuffer(name, 79);
            client.CallDisplayList(list);
            client.FinishRendering();
            list->Release();
            // Puts the builder back as the current device before the client's scope closes.
            SetGfxDevice(&builder);
        }
        EXPECT_EQ(real.firstInts, (std::vector<int32_t>{78, 79}));
    }
    built.shader.reset();
    Tintora::StaticCleanup();
    SetGfxDevice(nullptr);
}

namespace threadedcommandtest {
// Makes a compute program of each non-empty code, keeps the code bytes and the handles it is handed.
class ComputeTestDevice : public CommandTestDevice {
  public:
    // The handle encodes the code's size, so 40 bytes give 540 and 3000 give 3500, and a test can
    // tell the device's handle from the client's. An empty code is refused with 0 and is not kept.
    ComputeProgramHandle CreateComputeProgram(const uint8_t* code, size_t codeSize) override {
        CommandTestDevice::CreateComputeProgram(code, codeSize);
        if (codeSize == 0) return 0;
        codes.emplace_back(code, code + codeSize);
        return ComputeProgramHandle(500 + codeSize);
    }
    // Clears the handle it was given after noting it, so the list of destroyed handles holds the
    // value as it arrived.
    void DestroyComputeProgram(ComputeProgramHandle& program) override {
        destroyed.push_back(program);
        program = 0;
    }
    void DispatchComputeProgram(ComputeProgramHandle& program, int x, int y, int z) override {
        CommandTestDevice::DispatchComputeProgram(program, x, y, z);
        dispatched.push_back(program);
    }
    std::vector<std::vector<uint8_t>> codes;
    std::vector<ComputeProgramHandle> destroyed, dispatched;
};
}  // namespace threadedcommandtest

// Takes programs of 40, 3000 and 0 bytes through creation, dispatch and destruction. The caller
// works only with the client's handle, while the device must see its own handle at each step.
TEST_P(GfxDeviceClientCommands, ComputeProgramsTravelAsCommandsWithTheClientsOwnHandle) {
    // 3000 bytes pass through the small ring in chunks; an empty code is refused by the device, and the
    // client answers as it does.
    for (size_t size : {size_t(40), size_t(3000), size_t(0)}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> code(size);
        for (size_t i = 0; i < size; ++i) code[i] = uint8_t(i * 7);
        threadedcommandtest::ComputeTestDevice real;
        const uint32_t ring = GetParam() == kCommandSmallRing ? 512 : 0;
        GfxDeviceClient client(&real, false, GetParam() != kCommandForwarding, ring);
        client.FinishRendering();
        real.ClearCalls();
        ComputeProgramHandle program = client.CreateComputeProgram(code.data(), code.size());
        if (size == 0) {
            // The device's 0 must come back as 0, with no client handle wrapped around it; there
            // is then nothing to dispatch or destroy.
            EXPECT_EQ(program, 0u);
            continue;
        }
        ASSERT_NE(program, 0u);
        EXPECT_NE(program, ComputeProgramHandle(500 + size)) << "the client hands out its own handle";
        // Overwrites the caller's bytes right after creation. Had the client left the copying for
        // later, the device could have received zeros instead of the pattern.
        code.assign(size, 0);  // the caller's code may go once the call returns
        client.DispatchComputeProgram(program, 4, 2, 1);
        client.DestroyComputeProgram(program);
        EXPECT_EQ(program, 0u);
        // The first call has already cleared the handle, so this one sends nothing, and the
        // device's list of destroyed handles keeps a single entry.
        client.DestroyComputeProgram(program);  // a null handle is nothing
        client.FinishRendering();
        ASSERT_EQ(real.codes.size(), 1u);
        // Compared against the formula, since the caller's copy has been overwritten by now.
        // Stopping at the first wrong byte gives one message with its position instead of
        // thousands.
        for (size_t i = 0; i < size; ++i) ASSERT_EQ(real.codes[0][i], uint8_t(i * 7)) << i;
        const std::vector<ComputeProgramHandle> realHandle = {ComputeProgramHandle(500 + size)};
        EXPECT_EQ(real.dispatched, realHandle);
        EXPECT_EQ(real.destroyed, realHandle);
        // For 40 bytes this is "DispatchComputeProgram(540, 4, 2, 1)": the device's handle
        // followed by the three group counts in order.
        EXPECT_EQ(real.CallTexts("DispatchComputeProgram"),
                  std::vector<std::string>{"DispatchComputeProgram(" + std::to_string(500 + size) + ", 4, 2, 1)"});
        EXPECT_TRUE(real.CallTexts("ReleaseThreadOwnership").empty()) << "no hand-over";
    }
}
