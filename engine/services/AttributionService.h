#pragma once

#include <map>
#include <string>

namespace engine {

// Which mediation stack an ad-revenue record comes through.
enum class AttributionMediationNetwork { MediationSdk, SecondNetwork };
const char* AttributionMediationNetworkName(AttributionMediationNetwork network);

struct AdRevenueRecord {
    std::string monetizationNetwork;
    AttributionMediationNetwork mediationNetwork = AttributionMediationNetwork::MediationSdk;
    double revenue = 0;
    std::string currency;
    std::map<std::string, std::string> additionalParameters;
};

// The attribution SDK: one record per paid impression.
class AttributionService {
public:
    virtual ~AttributionService() = default;
    static AttributionService& Current();
    virtual void LogAdRevenue(const AdRevenueRecord& record) = 0;
};

}  // namespace engine
