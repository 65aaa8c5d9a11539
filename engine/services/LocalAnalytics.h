#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/AnalyticsService.h"

namespace engine {

// Analytics and remote configuration on this desktop. Every logged event is kept, traced and
// appended to analytics.jsonl in the data directory (collection enabled or not: the game decides
// what it logs). A fetch reads remote-config.json from the data directory after a delay; it fails
// while the internet is unreachable or when the file is missing or not a JSON object. Typed reads
// convert what they can and fall back to the registered default with a warning.
class LocalAnalytics final : public AnalyticsService, public EngineModule {
public:
    explicit LocalAnalytics(Engine& engine);
    static LocalAnalytics& Current();

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override { collection = enabled; }
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;
    void SetDefaults(const std::vector<std::pair<std::string, RemoteValue>>& defaults,
                     std::function<void()> completion) override;
    void Fetch(double cacheExpirySeconds, std::function<void(FetchTaskResult)> completion) override;
    RemoteConfigInfo Info() const override { return info; }
    void Activate(std::function<void(bool)> completion) override;
    int64_t GetLong(const std::string& key) override;
    bool GetBool(const std::string& key) override;
    std::string GetString(const std::string& key) override;

    // Values the local server serves over remote-config.json (the app's --remote): with any, a
    // fetch online succeeds without the file.
    void SetServedValues(const std::vector<std::pair<std::string, std::string>>& values);
    bool HasServedValues() const { return !served.empty(); }
    // Activates what the server serves at once, whatever the network (a run that starts past the
    // boot scene).
    void ActivateServedValues();

    struct LoggedEvent {
        std::string name;
        nlohmann::json params;
    };
    const std::vector<LoggedEvent>& events() const { return logged; }
    std::vector<std::string> EventNames() const;
    bool collectionEnabled() const { return collection; }
    bool activated() const { return isActivated; }

    static constexpr const char* kEventsFileName = "analytics.jsonl";
    static constexpr const char* kConfigFileName = "remote-config.json";

private:
    // The fetched value of a key after activation, or null.
    const nlohmann::json* Active(const std::string& key) const;
    const RemoteValue* Default(const std::string& key) const;
    void WarnBadValue(const std::string& key, const nlohmann::json& value, const std::string& wanted,
                      const std::string& fallback) const;
    // Reads the configuration file; false (with a warning) when it cannot be used.
    bool ReadConfigFile(nlohmann::json& out) const;
    // What the server serves: the file (when there is one, or when nothing else is served) with
    // the served values over it; false when that cannot be read.
    bool ReadServed(nlohmann::json& out) const;

    bool collection = false;
    std::vector<LoggedEvent> logged;
    std::map<std::string, RemoteValue> defaults;
    nlohmann::json served = nlohmann::json::object();
    nlohmann::json fetched;
    nlohmann::json active;
    bool isActivated = false;
    RemoteConfigInfo info;
};

}  // namespace engine
