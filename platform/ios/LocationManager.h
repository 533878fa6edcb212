#pragma once
// Location and compass services, headless: a location manager with its delegate, accuracy and
// distance filter, and location and heading updates that tests deliver while those updates run, on
// the main thread as the platform does. No positioning happens: every fix is injected.

#include <optional>

namespace ios {

struct ErrorRecord;
class LocationManager;

constexpr double kLocationAccuracyBest = -1.0;
constexpr double kLocationAccuracyKilometer = 1000.0;

struct LocationFix {
    double latitude = 0, longitude = 0;  // degrees
    double altitude = 0;                 // metres
    double horizontalAccuracy = 0, verticalAccuracy = 0;
    double timestamp = 0;  // seconds since 1970
};

struct HeadingFix {
    double magneticHeading = 0, trueHeading = 0;  // degrees
    double x = 0, y = 0, z = 0;                   // raw magnetometer
    double timestamp = 0;                         // seconds since 1970
};

class LocationManagerDelegate {
  public:
    virtual ~LocationManagerDelegate() = default;
    // previous: the fix delivered before this one, null for the first.
    virtual void DidUpdateToLocation(LocationManager& /*manager*/, const LocationFix& /*location*/,
                                     const LocationFix* /*previous*/) {}
    virtual void DidUpdateHeading(LocationManager& /*manager*/, const HeadingFix& /*heading*/) {}
    virtual bool ShouldDisplayHeadingCalibration(LocationManager& /*manager*/) { return false; }
    virtual void DidFailWithError(LocationManager& /*manager*/, const ErrorRecord& /*error*/) {}
};

class LocationManager {
  public:
    void SetDelegate(LocationManagerDelegate* delegate) { m_Delegate = delegate; }
    LocationManagerDelegate* Delegate() const { return m_Delegate; }
    void SetDesiredAccuracy(double metres) { m_DesiredAccuracy = metres; }
    double DesiredAccuracy() const { return m_DesiredAccuracy; }
    void SetDistanceFilter(double metres) { m_DistanceFilter = metres; }
    double DistanceFilter() const { return m_DistanceFilter; }

    void StartUpdatingLocation() { m_UpdatingLocation = true; }
    void StopUpdatingLocation() { m_UpdatingLocation = false; }
    bool IsUpdatingLocation() const { return m_UpdatingLocation; }
    void StartUpdatingHeading() { m_UpdatingHeading = HeadingAvailable(); }
    void StopUpdatingHeading() { m_UpdatingHeading = false; }
    bool IsUpdatingHeading() const { return m_UpdatingHeading; }

    static bool HeadingAvailable();
    static void SetHeadingAvailable(bool available);  // tests

    // The device (tests and tools): each reaches the delegate only while its updates run; false
    // otherwise. A failure stops nothing, as on the platform.
    bool DeliverLocation(const LocationFix& location);
    bool DeliverHeading(const HeadingFix& heading);
    bool DeliverFailure(const ErrorRecord& error);
    // The compass wants calibrating: true when the delegate lets the calibration screen show.
    bool AskHeadingCalibration();

  private:
    LocationManagerDelegate* m_Delegate = nullptr;
    double m_DesiredAccuracy = kLocationAccuracyBest;
    double m_DistanceFilter = -1.0;  // none
    bool m_UpdatingLocation = false;
    bool m_UpdatingHeading = false;
    std::optional<LocationFix> m_Previous;
};

}  // namespace ios
