/*
 * Records analytics events and plays the part of a remote configuration server, with outcomes and
 * delays taken from LocalServiceScript. Configuration moves through three stages: what is served
 * (the file with the served values over it), what the last successful Fetch stored in fetched, and
 * what Activate copied to active. The typed getters read active first and then the registered
 * defaults, so fetched values stay invisible until they are activated. Fetch and Activate
 * communicate through info.lastFetchStatus, and completions are handed to the engine's queue
 * instead of being called directly.
 */
#include "engine/services/LocalAnalytics.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/services/ApplicationServices.h"
#include "engine/services/LocalServiceScript.h"

namespace engine {

namespace {

using Json = nlohmann::json;

void TraceConfig(const char* what, Json result) {
    if (Trace::On()) Trace::Emit("config", {{"what", what}, {"result", std::move(result)}});
}

bool Reachable() {
    return ApplicationServices::internetReachability() != NetworkReachability::NotReachable;
}

// Read in both directions: status to name for traces, and name to status for the scripted
// dependency, which has to match one of these spellings exactly.
const std::pair<DependencyStatus, const char*> kStatusNames[] = {
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
};

std::string DefaultText(const RemoteValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return "\"" + std::get<std::string>(v) + "\"";
}

// "60", "-3": an optional sign and decimal digits only.
bool ParseWhole(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // A sign alone is not a number.
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); ++k) {
        // The cast matters because isdigit is undefined for negative char values. Checking each
        // character also rejects "12.5" and " 60", which stoll alone would accept in part.
        if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
    }
    // Only digits get this far, so what stoll can still throw on is size: "9223372036854775808" is
    // one above the int64 maximum and gives false, with out left unchanged.
    try {
        out = std::stoll(text);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    for (const auto& [s, name] : kStatusNames) {
        if (s == status) return name;
    }
    return "UnavailableOther";
}

const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid:
            return "Invalid";
        case FetchFailureReason::Throttled:
            return "Throttled";
        case FetchFailureReason::Error:
            return "Error";
    }
    return "Invalid";
}

AnalyticsService& AnalyticsService::Current() {
    return Engine::Current().Module<LocalAnalytics>();
}

LocalAnalytics::LocalAnalytics(Engine&) {}

LocalAnalytics& LocalAnalytics::Current() {
    return Engine::Current().Module<LocalAnalytics>();
}

// A scripted throw leaves the call at once and the completion is not run. Otherwise the status is
// fixed now and delivered through a post; a scripted name that is not in the table counts as
// UnavailableOther.
void LocalAnalytics::CheckAndFixDependencies(std::function<void(DependencyStatus)> completion) {
    LocalServiceScript::Analytics& script = LocalServiceScript::Current().analytics;
    if (script.throwOnCheck) throw std::runtime_error("the local analytics SDK could not start its check");
    DependencyStatus status = DependencyStatus::UnavailableOther;
    for (const auto& [s, name] : kStatusNames) {
        if (script.dependency == name) status = s;
    }
    Engine::Current().Post([status, completion = std::move(completion)] {
        TraceConfig("dependency", DependencyStatusName(status));
        if (completion) completion(status);
    });
}

void LocalAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    Json params = Json::object();
    for (const auto& p : parameters) {
        // The visit stores the value with its own JSON type, so a number stays a number. Two
        // parameters with the same name leave the later one.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    logged.push_back({name, params});
    if (Trace::On()) Trace::Emit("analytics", {{"name", name}, {"params", params}});
    LocalServiceScript::AppendLine(
        kEventsFileName,
        {{"time", WallClock::FormatWithOffset(WallClock::NowLocal())}, {"name", name}, {"params", params}});
}

std::vector<std::string> LocalAnalytics::EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : logged)
        names.push_back(e.name);
    return names;
}

// The defaults are merged before this returns, so a getter called right afterwards sees them; only
// the completion is posted. Keys from earlier calls stay unless they are given again.
void LocalAnalytics::SetDefaults(const std::vector<std::pair<std::string, RemoteValue>>& values,
                                 std::function<void()> completion) {
    for (const auto& [key, value] : values)
        defaults[key] = value;
    const size_t count = values.size();
    Engine::Current().Post([count, completion = std::move(completion)] {
        TraceConfig("defaults", count);
        if (completion) completion();
    });
}

bool LocalAnalytics::ReadConfigFile(Json& out) const {
    const std::string path = DataDirectory::File(kConfigFileName);
    std::error_code ec;
    // With the error code overload a failed lookup does not throw and is treated as a missing
    // file.
    if (!std::filesystem::exists(path, ec)) {
        Log::Warning("Remote configuration: " + path + " is missing; the fetch fails.");
        return false;
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // An empty file ends up here too, since empty text is not valid JSON.
    try {
        out = Json::parse(text.str());
    } catch (const Json::parse_error& e) {
        Log::Warning("Remote configuration: " + path + " is not JSON (" + e.what() + "); the fetch fails.");
        return false;
    }
    if (!out.is_object()) {
        Log::Warning("Remote configuration: " + path + " is not a JSON object; the fetch fails.");
        return false;
    }
    return true;
}

void LocalAnalytics::SetServedValues(const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values)
        served[key] = value;
}

bool LocalAnalytics::ReadServed(Json& out) const {
    std::error_code ec;
    const bool file = std::filesystem::exists(DataDirectory::File(kConfigFileName), ec);
    out = Json::object();
    // A file that exists must be usable even when there are served values. Without a file, served
    // values alone are enough; with neither, ReadConfigFile is still called, for its warning and
    // its false.
    if ((file || served.empty()) && !ReadConfigFile(out)) return false;
    // Served values win and are texts: a file with {"a": 1, "b": 2} and a served a of "5" gives
    // {"a": "5", "b": 2}, and GetLong turns the "5" into 5.
    for (const auto& [key, value] : served.items())
        out[key] = value;
    return true;
}

void LocalAnalytics::ActivateServedValues() {
    Json values;
    // An unusable file is not fatal here: the served values are activated alone, even if there are
    // none.
    if (!ReadServed(values)) values = served;
    // Keeping a copy in fetched, together with the Success status below, lets a later Activate
    // succeed with the same values.
    fetched = values;
    active = std::move(values);
    isActivated = true;
    info.lastFetchStatus = LastFetchStatus::Success;
    TraceConfig("activate", true);
}

// The cache expiry is ignored, so each call goes through the scripted delay. The script is copied,
// which means that changes made to it during the delay do not affect this fetch.
void LocalAnalytics::Fetch(double, std::function<void(FetchTaskResult)> completion) {
    const LocalServiceScript::Analytics script = LocalServiceScript::Current().analytics;
    const bool offlineAtRequest = !Reachable();
    Engine::Current().PostAfterRealSeconds(
        script.fetchSeconds, [this, script, offlineAtRequest, completion = std::move(completion)] {
            FetchTaskResult result = FetchTaskResult::Completed;
            const std::string& outcome = script.fetchOutcome;
            // Cancelled leaves info as the previous fetch set it. "failure" and "pending" still
            // complete the task and show up in info alone, so a caller has to check both the
            // result and Info().
            if (outcome == "cancelled") {
                result = FetchTaskResult::Cancelled;
            } else if (outcome == "error") {
                result = FetchTaskResult::Faulted;
            } else if (outcome == "failure") {
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Error;
            } else if (outcome == "pending") {
                info.lastFetchStatus = LastFetchStatus::Pending;
            } else {
                Json file;
                // The network must be reachable at the request and again at the answer; losing it
                // at either moment faults the fetch. The values of an earlier fetch stay in
                // fetched.
                if (offlineAtRequest || !Reachable()) {
                    result = FetchTaskResult::Faulted;
                } else if (!ReadServed(file)) {
                    result = FetchTaskResult::Faulted;
                } else {
                    fetched = std::move(file);
                    info.lastFetchStatus = LastFetchStatus::Success;
                    info.fetchTime = WallClock::FormatWithOffset(WallClock::NowLocal());
                }
            }
            if (result == FetchTaskResult::Faulted) {
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Error;
            }
            // Cancelled has to be tested before the status, which may still say Success from an
            // earlier fetch.
            const char* name = result == FetchTaskResult::Cancelled               ? "cancelled"
                               : result == FetchTaskResult::Faulted               ? "error"
                               : info.lastFetchStatus == LastFetchStatus::Success ? "success"
                               : info.lastFetchStatus == LastFetchStatus::Failure ? "failure"
                                                                                  : "pending";
            TraceConfig("fetch", name);
            if (completion) completion(result);
        });
}

void LocalAnalytics::Activate(std::function<void(bool)> completion) {
    Engine::Current().Post([this, completion = std::move(completion)] {
        // Checked when the posted step runs, so a fetch that finishes after the call but before
        // this step counts. The result is true after a successful fetch even if the values equal
        // the active ones; when it is false, the active values stay.
        const bool changed = info.lastFetchStatus == LastFetchStatus::Success && fetched.is_object();
        if (changed) {
            active = fetched;
            isActivated = true;
        }
        TraceConfig("activate", changed);
        if (completion) completion(changed);
    });
}

// The pointer leads into active and must not be kept across an activation, which replaces that
// object.
const Json* LocalAnalytics::Active(const std::string& key) const {
    if (!isActivated || !active.is_object()) return nullptr;
    auto it = active.find(key);
    return it == active.end() ? nullptr : &*it;
}

const RemoteValue* LocalAnalytics::Default(const std::string& key) const {
    auto it = defaults.find(key);
    return it == defaults.end() ? nullptr : &it->second;
}

void LocalAnalytics::WarnBadValue(const std::string& key, const Json& value, const std::string& wanted,
                                  const std::string& fallback) const {
    Log::Warning("Remote configuration: \"" + key + "\" is " + value.dump() + ", not " + wanted + "; using " +
                 fallback + ".");
}

int64_t LocalAnalytics::GetLong(const std::string& key) {
    const RemoteValue* d = Default(key);
    int64_t fallback = 0;
    if (d) {
        // A bool default counts as 1 or 0. A text default is parsed, and if that fails the
        // fallback stays 0.
        if (auto* i = std::get_if<int64_t>(d))
            fallback = *i;
        else if (auto* b = std::get_if<bool>(d))
            fallback = *b ? 1 : 0;
        else
            ParseWhole(std::get<std::string>(*d), fallback);
    }
    const Json* v = Active(key);
    if (!v) return fallback;
    // The values 60 and "60" both give 60. Others, such as 60.0, "60s" or true, are reported and
    // the fallback is returned.
    if (v->is_number_integer()) return v->get<int64_t>();
    int64_t parsed = 0;
    if (v->is_string() && ParseWhole(v->get<std::string>(), parsed)) return parsed;
    WarnBadValue(key, *v, "a whole number", d ? DefaultText(*d) : "0");
    return fallback;
}

bool LocalAnalytics::GetBool(const std::string& key) {
    const RemoteValue* d = Default(key);
    bool fallback = false;
    if (d) {
        if (auto* b = std::get_if<bool>(d))
            fallback = *b;
        else if (auto* i = std::get_if<int64_t>(d))
            fallback = *i != 0;
        else
            fallback = std::get<std::string>(*d) == "true";
    }
    const Json* v = Active(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    // The match is exact: "True", "1" and the number 1 are reported and give the fallback,
    // although a nonzero integer default does count as true.
    if (v->is_string() && v->get<std::string>() == "true") return true;
    if (v->is_string() && v->get<std::string>() == "false") return false;
    WarnBadValue(key, *v, "true or false", d ? DefaultText(*d) : "false");
    return fallback;
}

std::string LocalAnalytics::GetString(const std::string& key) {
    const RemoteValue* d = Default(key);
    std::string fallback;
    if (d) {
        if (auto* s = std::get_if<std::string>(d))
            fallback = *s;
        else if (auto* i = std::get_if<int64_t>(d))
            fallback = std::to_string(*i);
        else
            fallback = std::get<bool>(*d) ? "true" : "false";
    }
    const Json* v = Active(key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    // Numbers and booleans become their JSON text, 60 giving "60"; null, arrays and objects are
    // reported and give the fallback.
    if (v->is_number() || v->is_boolean()) return v->dump();
    WarnBadValue(key, *v, "a text", d ? DefaultText(*d) : "\"\"");
    return fallback;
}

}  // namespace engine
