/*
 * Runs queued operations one at a time on a worker thread and passes injected accelerometer
 * readings and errors through it to a handler. The queue's mutex guards its deque and both flags;
 * one condition wakes the worker, the other wakes threads waiting for the queue to drain. The
 * manager only borrows the queue, and its own fields have no lock, so starting, stopping and
 * injecting belong on one thread.
 */
#include "platform/ios/MotionManager.h"

#include <atomic>

#include "platform/ios/Application.h"

namespace ios {
namespace {

std::atomic<int> s_LiveMotionManagers{0};

MotionHardware& MotionHardwareSwitches() {
    static MotionHardware s_Hardware;
    return s_Hardware;
}

}  // namespace

// --- Operation queue ---------------------------------------------------------------------------------

OperationQueue::OperationQueue() : m_Thread([this] { Run(); }) {}

// Must not run on the queue's own thread, which cannot join itself.
OperationQueue::~OperationQueue() {
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void OperationQueue::AddOperation(std::function<void()> operation) {
    // An empty function would throw when the worker called it.
    if (!operation) return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Operations.push_back(std::move(operation));
    }
    m_Wake.notify_one();
}

void OperationQueue::WaitUntilAllOperationsAreFinished() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    // The worker pops an operation before running it, so an empty deque alone does not mean the
    // work is done. An operation that waits here would wait for itself forever.
    m_Idle.wait(lock, [this] { return m_Operations.empty() && !m_Running; });
}

void OperationQueue::Run() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Operations.empty(); });
        // Stopping alone does not end the loop: with three operations queued at that moment, all
        // three run first.
        if (m_Operations.empty()) break;  // stopping, nothing left
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        m_Running = true;
        // Unlocked during the call, so the operation can itself add others without deadlock.
        lock.unlock();
        operation();
        lock.lock();
        m_Running = false;
        if (m_Operations.empty()) m_Idle.notify_all();
    }
    m_Idle.notify_all();
}

// --- Motion manager ----------------------------------------------------------------------------------

void SetMotionHardware(const MotionHardware& hardware) { MotionHardwareSwitches() = hardware; }
MotionHardware GetMotionHardware() { return MotionHardwareSwitches(); }

MotionManager::MotionManager() { ++s_LiveMotionManagers; }

MotionManager::~MotionManager() {
    StopAccelerometerUpdates();
    StopGyroUpdates();
    StopDeviceMotionUpdates();
    --s_LiveMotionManagers;
}

int MotionManager::LiveCount() { return s_LiveMotionManagers.load(); }

void MotionManager::StartAccelerometerUpdatesToQueue(OperationQueue* queue, AccelerometerHandler handler) {
    // A refused start changes nothing: updates already running keep their queue and handler.
    if (queue == nullptr || handler == nullptr || !IsAccelerometerAvailable()) return;
    m_AccelerometerQueue = queue;
    m_AccelerometerHandler = handler;
}

// Readings already queued still reach the handler, because each operation carries its own copy of
// the pointer.
void MotionManager::StopAccelerometerUpdates() {
    m_AccelerometerQueue = nullptr;
    m_AccelerometerHandler = nullptr;
}

bool MotionManager::InjectAccelerometerReading(double x, double y, double z, double timestamp) {
    if (m_AccelerometerQueue == nullptr) return false;
    AccelerometerData data;
    data.acceleration = MotionVector{x, y, z};
    data.timestamp = timestamp;
    AccelerometerHandler handler = m_AccelerometerHandler;
    // The reading is captured by value; the handler's pointer to it is good only during the call.
    m_AccelerometerQueue->AddOperation([handler, data] { handler(&data, nullptr); });
    return true;
}

bool MotionManager::InjectAccelerometerError(const ErrorRecord& error) {
    if (m_AccelerometerQueue == nullptr) return false;
    AccelerometerHandler handler = m_AccelerometerHandler;
    m_AccelerometerQueue->AddOperation([handler, error] { handler(nullptr, &error); });
    return true;
}

}  // namespace ios
