#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/AttributionService.h"

namespace engine {

// Attribution on this desktop: keeps every record, appends it to attribution.jsonl in the data
// directory and traces it.
class LocalAttribution final : public AttributionService, public EngineModule {
public:
    explicit LocalAttribution(Engine& engine);
    static LocalAttribution& Current();
    void LogAdRevenue(const AdRevenueRecord& record) override;
    const std::vector<AdRevenueRecord>& records() const { return logged; }

    static constexpr const char* kFileName = "attribution.jsonl";

private:
    std::vector<AdRevenueRecord> logged;
};

}  // namespace engine
