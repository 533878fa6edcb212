/*
 * Passes injected fixes, headings and failures to the delegate while the matching updates run. The
 * return value tells whether updates were running, not whether a delegate was there to hear.
 */
#include "platform/ios/LocationManager.h"

#include "platform/ios/Application.h"

namespace ios {
namespace {
// Shared by all managers and read when heading updates start; changing it does not stop updates
// already running.
bool s_HeadingAvailable = true;
}  // namespace

bool LocationManager::HeadingAvailable() { return s_HeadingAvailable; }
void LocationManager::SetHeadingAvailable(bool available) { s_HeadingAvailable = available; }

bool LocationManager::DeliverLocation(const LocationFix& location) {
    if (!m_UpdatingLocation) return false;
    // Kept before the call: the delegate may stop or restart the updates.
    const std::optional<LocationFix> previous = m_Previous;
    // Stopping does not clear this, so the first fix after a restart still reports the earlier one
    // as previous.
    m_Previous = location;
    if (m_Delegate != nullptr) m_Delegate->DidUpdateToLocation(*this, location, previous ? &*previous : nullptr);
    return true;
}

bool LocationManager::DeliverHeading(const HeadingFix& heading) {
    if (!m_UpdatingHeading) return false;
    if (m_Delegate != nullptr) m_Delegate->DidUpdateHeading(*this, heading);
    return true;
}

bool LocationManager::DeliverFailure(const ErrorRecord& error) {
    if (!m_UpdatingLocation && !m_UpdatingHeading) return false;
    if (m_Delegate != nullptr) m_Delegate->DidFailWithError(*this, error);
    return true;
}

bool LocationManager::AskHeadingCalibration() {
    return m_Delegate != nullptr && m_Delegate->ShouldDisplayHeadingCalibration(*this);
}

}  // namespace ios
