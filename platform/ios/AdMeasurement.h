#pragma once
// The advertising-measurement SDK as a recording layer: the install conversion (with its default settings
// or a given conversion URL), session starts, lifetime-value events by conversion id and user id, the named
// parameters added before an event, and purchase events. Nothing leaves the machine; tests read what the
// game reported. Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ios::admeasure {

struct LtvEvent {
    int32_t conversionId = 0;
    std::string userId;
    // The parameters added since the previous event, in order; an event takes them with it.
    std::vector<std::pair<std::string, std::string>> parameters;
};

struct PurchaseEvent {
    std::string eventName;
    std::string productName;
    int32_t quantity = 0;
    double price = 0.0;
    std::string currency;
};

struct MeasurementRecords {
    // Each install conversion sent: the empty text for the default settings, else the conversion URL.
    std::vector<std::string> conversions;
    int sessions = 0;
    std::vector<LtvEvent> ltvEvents;
    std::vector<PurchaseEvent> purchases;
};

void SendConversion();
void SendConversionWithUrl(const std::string& url);
void StartSession();
void AddParameter(const std::string& name, const std::string& value);
void SendLtv(int32_t conversionId, const std::string& userId);
void SendEvent(const std::string& eventName, const std::string& productName, int32_t quantity, double price,
               const std::string& currency);

const MeasurementRecords& GetMeasurementRecords();
void ResetMeasurementForTests();

}  // namespace ios::admeasure
