// The engine's sensor state and the motion stand-ins: orientation tables, the acceleration queue's
// frames and delta times, and readings that arrive on the motion queue's own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/ios/Application.h"
#include "platform/ios/MotionManager.h"
#include "platform/ios/SensorInput.h"
#include "platform/ios/TouchInput.h"

namespace SensorInputSuite {

// The sine and cosine of 45 degrees, which are the z and w parts of a quaternion for a quarter
// turn about z.
constexpr float kHalfRoot2 = 0.70710677f;

TEST(SensorOrientation, VectorsTurnIntoTheContentOrientationsAxes) {
    struct Case {
        int orientation;
        float x, y, expectedX, expectedY;
    };
    // The two components differ in size and sign, so a swapped axis or a missed negation changes
    // the result. Orientation 3 takes (0.25, -0.5) to (-y, x) = (0.5, 0.25).
    const Case cases[] = {
        {1, 1, 0, 1, 0},
        {1, 0.25f, -0.5f, 0.25f, -0.5f},  // portrait: unchanged
        {2, 1, 0, -1, 0},
        {2, 0.25f, -0.5f, -0.25f, 0.5f},  // upside down: both negated
        {3, 1, 0, 0, 1},
        {3, 0.25f, -0.5f, 0.5f, 0.25f},  // landscape left: (-y, x)
        {4, 1, 0, 0, -1},
        {4, 0.25f, -0.5f, -0.5f, -0.25f},  // landscape right: (y, -x)
        {0, 0.25f, -0.5f, 0.25f, -0.5f},
        {5, 0.25f, -0.5f, 0.25f, -0.5f},  // others: unchanged
    };
    for (const Case& c : cases) {
        float x = c.x, y = c.y;
        ios::RotateSensorVector(c.orientation, x, y);
        EXPECT_FLOAT_EQ(x, c.expectedX) << "orientation " << c.orientation << " (" << c.x << ", " << c.y << ")";
        EXPECT_FLOAT_EQ(y, c.expectedY) << "orientation " << c.orientation << " (" << c.x << ", " << c.y << ")";
    }
}

TEST(SensorOrientation, TheAttitudeIsMultipliedOnTheLeftOfTheOrientationsRotation) {
    struct Case {
        int orientation;
        float attitude[4];
        float expected[4];
    };
    // Components are in the order x, y, z, w. For orientation 3 and the quarter turn about x, with
    // h = 0.7071, the product of (h, 0, 0, h) and (0, 0, h, -h) has the vector part h*(0, 0, h) -
    // h*(h, 0, 0) + (0, -h*h, 0) = (-0.5, -0.5, 0.5) and w = -h*h = -0.5.
    const Case cases[] = {
        // The identity attitude becomes the rotation itself.
        {2, {0, 0, 0, 1}, {0, 0, 1, 0}},
        {3, {0, 0, 0, 1}, {0, 0, kHalfRoot2, -kHalfRoot2}},
        {4, {0, 0, 0, 1}, {0, 0, -kHalfRoot2, -kHalfRoot2}},
        // A quarter turn about x, then the half turn about z: attitude x rotation, not rotation x attitude
        // (which would give (0, +0.707, 0.707, 0)).
        {2, {kHalfRoot2, 0, 0, kHalfRoot2}, {0, -kHalfRoot2, kHalfRoot2, 0}},
        {3, {kHalfRoot2, 0, 0, kHalfRoot2}, {-0.5f, -0.5f, 0.5f, -0.5f}},
        // Portrait and anything else leave it alone.
        {1, {kHalfRoot2, 0, 0, kHalfRoot2}, {kHalfRoot2, 0, 0, kHalfRoot2}},
        {5, {0.1f, 0.2f, 0.3f, 0.9f}, {0.1f, 0.2f, 0.3f, 0.9f}},
    };
    for (const Case& c : cases) {
        float q[4] = {c.attitude[0], c.attitude[1], c.attitude[2], c.attitude[3]};
        ios::RotateAttitude(c.orientation, q);
        // A quaternion and its negative describe the same rotation, but this compares each
        // component, so the sign the function returns matters too.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(q[i], c.expected[i], 1e-6f) << "orientation " << c.orientation << " component " << i;
    }
}

TEST(SensorOrientation, HeadingsAreMeasuredFromTheContentsTop) {
    struct Case {
        int orientation;
        float heading, expected;
    };
    // Orientation 4 adds 270 degrees, 3 adds 90 and 2 adds 180, wrapped below 360: 90 + 270 = 360
    // gives 0, and 300 + 90 = 390 gives 30. Orientations 1 and 5 keep the heading.
    const Case cases[] = {
        {4, 10, 280}, {3, 10, 100}, {2, 10, 190}, {1, 10, 10}, {1, 359.5f, 359.5f}, {4, 90, 0}, {3, 300, 30}, {5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ios::HeadingForOrientation(c.orientation, c.heading), c.expected)
            << "orientation " << c.orientation << " heading " << c.heading;
}

// --- Acceleration queue ---------------------------------------------------------------------------------

class AccelerationQueueTest : public ::testing::Test {
  protected:
    // The queue is shared by the whole process, so each test starts and ends with a reset.
    // Emptying the queue is not enough: the timestamp of the last reading outlives a clear, and
    // would give the next test's first reading a delta.
    void SetUp() override {
        ios::InitInputState();
        ios::ResetAccelerationState();
    }
    void TearDown() override {
        ios::ResetAccelerationState();
        ios::InitInputState();
    }
};

TEST_F(AccelerationQueueTest, TheFirstReadingHasNoDeltaAndLaterOnesMeasureFromThePreviousReading) {
    ios::QueueAccelerationEvent(0.1f, 0.2f, -1.0f, 100.0);
    ios::QueueAccelerationEvent(0.3f, 0.4f, -0.9f, 100.25);
    const std::vector<ios::AccelerationEvent> events = ios::GetAccelerationEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_FLOAT_EQ(events[0].deltaTime, 0);
    EXPECT_FLOAT_EQ(events[1].deltaTime, 0.25f);
    EXPECT_FLOAT_EQ(events[1].x, 0.3f);
    float current[3];
    ios::GetCurrentAcceleration(current);
    EXPECT_FLOAT_EQ(current[0], 0.3f);
    EXPECT_FLOAT_EQ(current[1], 0.4f);
    EXPECT_FLOAT_EQ(current[2], -0.9f);
}

TEST_F(AccelerationQueueTest, AReadingInANewInputFrameDropsTheLastFramesReadingsButKeepsTheDeltaChain) {
    ios::QueueAccelerationEvent(0, 0, -1, 10.0);
    ios::QueueAccelerationEvent(0, 0, -1, 10.5);
    // Closing the frame leaves the queue as it is; the first reading of the new frame is what
    // drops the old ones. Until then the two old readings can still be fetched.
    ios::AdvanceTouchFrame();
    EXPECT_EQ(ios::GetAccelerationEventCount(), 2u) << "the queue waits for the next reading";
    ios::QueueAccelerationEvent(0.5f, 0, -1, 11.0);
    const std::vector<ios::AccelerationEvent> events = ios::GetAccelerationEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0].x, 0.5f);
    // 11.0 - 10.5 = 0.5: the delta is taken from a reading that has already been dropped, so the
    // last timestamp is kept apart from the queue.
    EXPECT_FLOAT_EQ(events[0].deltaTime, 0.5f);

    // Clearing (input start, shutdown) zeroes the current acceleration; the timestamp chain stays.
    ios::ClearAccelerationEvents();
    float current[3];
    ios::GetCurrentAcceleration(current);
    EXPECT_EQ(ios::GetAccelerationEventCount(), 0u);
    EXPECT_FLOAT_EQ(current[0], 0);
    ios::QueueAccelerationEvent(0, 0, -1, 11.125);
    EXPECT_FLOAT_EQ(ios::GetAccelerationEvents()[0].deltaTime, 0.125f);

    ios::InitInputState();
    EXPECT_EQ(ios::GetAccelerationEventCount(), 0u);
}

// The motion queue's thread files readings while the main thread closes input frames: every reading
// lands in one frame, the queue holds only the last frame's, and the delta chain is unbroken.
TEST_F(AccelerationQueueTest, ReadingsFromTheQueueThreadRaceInputFramesSafely) {
    ios::OperationQueue queue;
    constexpr int kReadings = 2000;
    std::atomic<bool> done{false};
    for (int i = 0; i < kReadings; ++i) {
        // x is the reading's index and the timestamps are 1/64 second apart. These multiples of
        // 1/64 are exact in a double, so the timestamps add no rounding to the expected delta.
        queue.AddOperation([i] { ios::QueueAccelerationEvent(float(i), 0, -1, 1.0 + i / 64.0); });
    }
    queue.AddOperation([&done] { done.store(true); });
    int frames = 0;
    while (!done.load()) {
        ios::AdvanceTouchFrame();
        ++frames;
        std::this_thread::yield();
    }
    // done is destroyed before queue, being declared after it, so the operation that refers to it
    // has to be over before the test ends.
    queue.WaitUntilAllOperationsAreFinished();
    const std::vector<ios::AccelerationEvent> events = ios::GetAccelerationEvents();
    ASSERT_FALSE(events.empty());
    ASSERT_LE(events.size(), size_t(kReadings));
    // No reading follows number 1999, so nothing can push it out, however many frames were closed
    // after it.
    EXPECT_FLOAT_EQ(events.back().x, float(kReadings - 1));
    for (size_t i = 1; i < events.size(); ++i) {
        EXPECT_FLOAT_EQ(events[i].x, events[i - 1].x + 1) << "readings of one frame are consecutive";
        EXPECT_FLOAT_EQ(events[i].deltaTime, 1.0f / 64) << i;
    }
    EXPECT_GT(frames, 0);
}

// --- Motion stand-ins -------------------------------------------------------------------------------------

TEST(OperationQueueStandIn, OperationsRunInOrderOnTheQueuesOwnThreadAndTheEndRunsWhatIsLeft) {
    // Written on the queue's thread without a lock. That works because the queue runs its
    // operations one after another and its destructor finishes them before order is read here.
    std::vector<int> order;
    std::atomic<int> onCallerThread{0};
    const std::thread::id caller = std::this_thread::get_id();
    {
        ios::OperationQueue queue;
        for (int i = 0; i < 50; ++i)
            queue.AddOperation([&, i] {
                if (std::this_thread::get_id() == caller) ++onCallerThread;
                order.push_back(i);
            });
    }  // released with operations possibly still queued
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(onCallerThread.load(), 0);
}

// The handler is a plain function with no context argument, so it reports through these globals.
// The counters and the flag are atomic because the handler runs on the queue's thread while the
// test reads them on its own.
std::atomic<int> s_StandInReadings{0};
std::atomic<int> s_StandInErrors{0};
std::atomic<bool> s_StandInOnQueueThread{true};
ios::OperationQueue* s_StandInQueue = nullptr;
void CountStandInReading(const ios::AccelerometerData* data, const ios::ErrorRecord* error) {
    if (!s_StandInQueue->IsQueueThread()) s_StandInOnQueueThread = false;
    if (data != nullptr) ++s_StandInReadings;
    if (error != nullptr) ++s_StandInErrors;
}

TEST(MotionManagerStandIn, ReadingsReachTheHandlerOnTheQueueOnlyWhileUpdatesRun) {
    ios::OperationQueue queue;
    s_StandInQueue = &queue;
    s_StandInReadings = s_StandInErrors = 0;
    ios::MotionManager manager;
    EXPECT_FALSE(manager.InjectAccelerometerReading(0, 0, -1, 1)) << "not started";
    manager.StartAccelerometerUpdatesToQueue(&queue, &CountStandInReading);
    EXPECT_TRUE(manager.InjectAccelerometerReading(0, 0, -1, 1));
    EXPECT_TRUE(manager.InjectAccelerometerError(ios::ErrorRecord{"CMErrorDomain", 102, ""}));
    queue.WaitUntilAllOperationsAreFinished();
    EXPECT_EQ(s_StandInReadings.load(), 1);
    EXPECT_EQ(s_StandInErrors.load(), 1);
    EXPECT_TRUE(s_StandInOnQueueThread.load());
    manager.StopAccelerometerUpdates();
    EXPECT_FALSE(manager.InjectAccelerometerReading(0, 0, -1, 2));

    // Samples read back only while their updates run; absent hardware never starts.
    manager.SetGyroData(ios::GyroData{{1, 2, 3}, 0});
    EXPECT_EQ(manager.gyroData(), nullptr);
    manager.StartGyroUpdates();
    ASSERT_NE(manager.gyroData(), nullptr);
    EXPECT_EQ(manager.gyroData()->rotationRate.y, 2);
    // With this hardware the start below has no effect, so the motion sample set before it stays
    // unreadable.
    ios::SetMotionHardware(ios::MotionHardware{true, true, false});
    manager.SetDeviceMotion(ios::DeviceMotion());
    manager.StartDeviceMotionUpdates();
    EXPECT_FALSE(manager.IsDeviceMotionActive());
    EXPECT_EQ(manager.deviceMotion(), nullptr);
    // The hardware setting is process-wide, so the default is put back for later tests.
    ios::SetMotionHardware(ios::MotionHardware());
    s_StandInQueue = nullptr;
}

}  // namespace SensorInputSuite
