#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Whether the analytics SDK can run on this device.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// How a fetch's task ended: completed (then see the last-fetch status), faulted or cancelled.
enum class FetchTaskResult { Completed, Faulted, Cancelled };
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
const char* FetchFailureReasonName(FetchFailureReason reason);

struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::string fetchTime;  // local time with its offset, empty before the first fetch
};

// A registered default or an event parameter.
using RemoteValue = std::variant<int64_t, bool, std::string>;
using AnalyticsValue = std::variant<std::string, double, int64_t>;
struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

// The analytics and remote-configuration SDK: a dependency check, event logging, registered
// defaults, fetch, activate and typed reads. Every completion arrives through the main-thread
// queue, never inside the call that asked for it.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    static AnalyticsService& Current();

    // May throw when the SDK cannot even start the check.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;

    virtual void SetDefaults(const std::vector<std::pair<std::string, RemoteValue>>& defaults,
                             std::function<void()> completion) = 0;
    virtual void Fetch(double cacheExpirySeconds, std::function<void(FetchTaskResult)> completion) = 0;
    virtual RemoteConfigInfo Info() const = 0;
    virtual void Activate(std::function<void(bool)> completion) = 0;
    virtual int64_t GetLong(const std::string& key) = 0;
    virtual bool GetBool(const std::string& key) = 0;
    virtual std::string GetString(const std::string& key) = 0;
};

}  // namespace engine
