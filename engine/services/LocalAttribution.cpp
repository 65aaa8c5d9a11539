/*
 * Stores each ad revenue record in memory, then writes a flattened form of it to the trace, when
 * tracing is on, and to the attribution file.
 */
#include "engine/services/LocalAttribution.h"

#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/services/LocalServiceScript.h"

namespace engine {

const char* AttributionMediationNetworkName(AttributionMediationNetwork network) {
    // Any network other than MediationSdk gets the second name.
    return network == AttributionMediationNetwork::MediationSdk ? "mediation_sdk" : "second_network";
}

AttributionService& AttributionService::Current() {
    return Engine::Current().Module<LocalAttribution>();
}

LocalAttribution::LocalAttribution(Engine&) {}

LocalAttribution& LocalAttribution::Current() {
    return Engine::Current().Module<LocalAttribution>();
}

void LocalAttribution::LogAdRevenue(const AdRevenueRecord& record) {
    logged.push_back(record);
    // A parameter the record lacks becomes an empty text, so ad_unit and ad_type are present in
    // the output either way.
    auto param = [&record](const char* name) {
        auto it = record.additionalParameters.find(name);
        return it == record.additionalParameters.end() ? std::string() : it->second;
    };
    nlohmann::json fields{{"network", record.monetizationNetwork},
                          {"mediation", AttributionMediationNetworkName(record.mediationNetwork)},
                          {"revenue", record.revenue},
                          {"currency", record.currency},
                          {"ad_unit", param("ad_unit")},
                          {"ad_type", param("ad_type")}};
    if (Trace::On()) Trace::Emit("attribution", fields);
    // Added after the trace is emitted, so the file line carries the time and the trace entry's
    // fields do not.
    fields["time"] = WallClock::FormatWithOffset(WallClock::NowLocal());
    LocalServiceScript::AppendLine(kFileName, fields);
}

}  // namespace engine
