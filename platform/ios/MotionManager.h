#pragma once
// The motion hardware, headless: an operation queue that runs its operations in order on a thread of
// its own, and a motion manager whose accelerometer readings are injected by tests and delivered to
// the update handler on that queue's thread, as the device's would be. Gyroscope and device-motion
// samples are settable and read back while their updates run. The hardware's presence is a switch.
//
// The queue and the manager are made, used and released on the main thread; only the handler runs
// on the queue's thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace ios {

struct ErrorRecord;

class OperationQueue {
  public:
    OperationQueue();
    // Runs what is already queued, then ends the thread.
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    void WaitUntilAllOperationsAreFinished();
    bool IsQueueThread() const { return std::this_thread::get_id() == m_Thread.get_id(); }

  private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Operations;
    bool m_Running = false;  // an operation is being run
    bool m_Stopping = false;
    std::thread m_Thread;
};

struct MotionVector {
    double x = 0, y = 0, z = 0;
};
struct AccelerometerData {
    MotionVector acceleration;  // units of gravity
    double timestamp = 0;       // seconds since the device started
};
struct GyroData {
    MotionVector rotationRate;  // radians per second
    double timestamp = 0;
};
struct DeviceMotion {
    double attitude[4] = {0, 0, 0, 1};  // quaternion x, y, z, w
    MotionVector rotationRate;
    MotionVector userAcceleration;
    MotionVector gravity;
    double timestamp = 0;
};

// The device's sensors; all present unless a test says otherwise.
struct MotionHardware {
    bool accelerometer = true;
    bool gyro = true;
    bool deviceMotion = true;
};
void SetMotionHardware(const MotionHardware& hardware);
MotionHardware GetMotionHardware();

// data is null when error is set.
using AccelerometerHandler = void (*)(const AccelerometerData* data, const ErrorRecord* error);

class MotionManager {
  public:
    MotionManager();
    ~MotionManager();  // stops every update
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    bool IsAccelerometerAvailable() const { return GetMotionHardware().accelerometer; }
    bool IsGyroAvailable() const { return GetMotionHardware().gyro; }
    bool IsDeviceMotionAvailable() const { return GetMotionHardware().deviceMotion; }

    // The queue must outlive the updates (stop them before releasing it).
    void StartAccelerometerUpdatesToQueue(OperationQueue* queue, AccelerometerHandler handler);
    void StopAccelerometerUpdates();
    bool IsAccelerometerActive() const { return m_AccelerometerQueue != nullptr; }
    void SetAccelerometerUpdateInterval(double seconds) { m_AccelerometerInterval = seconds; }
    double AccelerometerUpdateInterval() const { return m_AccelerometerInterval; }

    void StartGyroUpdates() { m_GyroActive = IsGyroAvailable(); }
    void StopGyroUpdates() { m_GyroActive = false; }
    bool IsGyroActive() const { return m_GyroActive; }
    void SetGyroUpdateInterval(double seconds) { m_GyroInterval = seconds; }
    double GyroUpdateInterval() const { return m_GyroInterval; }

    void StartDeviceMotionUpdates() { m_DeviceMotionActive = IsDeviceMotionAvailable(); }
    void StopDeviceMotionUpdates() { m_DeviceMotionActive = false; }
    bool IsDeviceMotionActive() const { return m_DeviceMotionActive; }
    void SetDeviceMotionUpdateInterval(double seconds) { m_DeviceMotionInterval = seconds; }
    double DeviceMotionUpdateInterval() const { return m_DeviceMotionInterval; }

    // The latest samples: null while their updates are stopped or before the first sample.
    const GyroData* gyroData() const { return m_GyroActive && m_Gyro ? &*m_Gyro : nullptr; }
    const DeviceMotion* deviceMotion() const { return m_DeviceMotionActive && m_Motion ? &*m_Motion : nullptr; }

    // The device measures (tests and tools). A reading goes to the handler on the queue's thread;
    // false when no accelerometer updates run.
    bool InjectAccelerometerReading(double x, double y, double z, double timestamp);
    bool InjectAccelerometerError(const ErrorRecord& error);
    void SetGyroData(std::optional<GyroData> sample) { m_Gyro = sample; }
    void SetDeviceMotion(std::optional<DeviceMotion> sample) { m_Motion = sample; }

    // Managers alive in the process (the application keeps one).
    static int LiveCount();

  private:
    OperationQueue* m_AccelerometerQueue = nullptr;
    AccelerometerHandler m_AccelerometerHandler = nullptr;
    double m_AccelerometerInterval = 0.01;
    double m_GyroInterval = 0.01;
    double m_DeviceMotionInterval = 0.01;
    bool m_GyroActive = false;
    bool m_DeviceMotionActive = false;
    std::optional<GyroData> m_Gyro;
    std::optional<DeviceMotion> m_Motion;
};

}  // namespace ios
