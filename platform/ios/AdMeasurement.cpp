/*
 * Appends each reported call to one process-wide record that tests read back. Named parameters
 * wait in a separate list until the next lifetime-value event takes them, so they must be added
 * before it. Purchase events leave that list alone.
 */
#include "platform/ios/AdMeasurement.h"

namespace ios::admeasure {
namespace {
MeasurementRecords g_records;
std::vector<std::pair<std::string, std::string>> g_pendingParameters;
}  // namespace

void SendConversion() { g_records.conversions.emplace_back(); }
void SendConversionWithUrl(const std::string& url) { g_records.conversions.push_back(url); }
void StartSession() { ++g_records.sessions; }

void AddParameter(const std::string& name, const std::string& value) { g_pendingParameters.emplace_back(name, value); }

void SendLtv(int32_t conversionId, const std::string& userId) {
    LtvEvent event;
    event.conversionId = conversionId;
    event.userId = userId;
    // The swap with the new event's empty list also empties the pending one, so the next event
    // starts without parameters.
    event.parameters.swap(g_pendingParameters);
    g_records.ltvEvents.push_back(std::move(event));
}

void SendEvent(const std::string& eventName, const std::string& productName, int32_t quantity, double price,
               const std::string& currency) {
    g_records.purchases.push_back(PurchaseEvent{eventName, productName, quantity, price, currency});
}

const MeasurementRecords& GetMeasurementRecords() { return g_records; }

void ResetMeasurementForTests() {
    g_records = MeasurementRecords();
    g_pendingParameters.clear();
}

}  // namespace ios::admeasure
