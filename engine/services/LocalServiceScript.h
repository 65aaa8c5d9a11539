#pragma once

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/services/AdFormat.h"

namespace engine {

// How the local stand-ins for the ad networks, analytics and remote configuration behave in one
// engine: their delays, fills and failures. Read from services.json in the data directory when
// first used (a missing file means the defaults); tests change the fields directly.
class LocalServiceScript final : public EngineModule {
public:
    struct Format {
        double loadSeconds = 1.0;  // real seconds from a load request to its answer
        bool fill = true;          // false: every load answers "NoFill"
        int failLoads = 0;         // the next this many loads fail with "NoFill"
        int failShows = 0;         // the next this many shows fail to display
        int throwShows = 0;        // the next this many show calls throw

        // Why a load asked for now fails ("" when it fills), the same for both local networks;
        // a scripted failure is used up by the load it fails.
        std::string LoadError(bool reachable, const std::string& unit, bool initialized);
    };
    struct Network {
        double initSeconds = 0.5;      // real seconds from the start request to its answer
        bool answerStart = true;       // false: the start is never answered
        double revenue = 0.001;        // per impression, in dollars (the second network: in `currency`)
        std::string currency = "USD";  // the second network's paid values are in this currency
        std::array<Format, kAdFormatCount> formats{};
        // The second network's adapters by class name: ready or not, with a description.
        std::map<std::string, std::pair<bool, std::string>> adapters;
        Format& operator[](AdFormat f) { return formats[static_cast<size_t>(f)]; }
    };
    struct Analytics {
        std::string dependency = "Available";
        double fetchSeconds = 0.5;
        std::string fetchOutcome = "success";  // success, error, cancelled, failure, pending
        bool throwOnCheck = false;             // the dependency check throws when started
    };
    struct Fullscreen {
        double rewardSeconds = 5.0;     // real seconds on screen before a rewarded ad grants
        double closeSeconds = 6.0;      // real seconds after which an unattended run closes an ad
        bool autoClose = false;         // headless runs close ads by themselves
        bool rewardAfterClose = false;  // the reward arrives only after the ad has closed
    };

    explicit LocalServiceScript(Engine& engine);
    static LocalServiceScript& Current();

    // Reads a settings file: unknown keys and bad values are warnings and keep the default.
    // A missing file changes nothing; false when the file is there but unusable.
    bool LoadFile(const std::string& path);
    void Apply(const nlohmann::json& settings, const std::string& source);

    Analytics analytics;
    Network mediation;
    Network second;
    Fullscreen fullscreen;

    // Writes one "ad" trace event: net, format (none for SDK starts), unit, what and extras.
    static void TraceAd(const char* net, const char* format, const std::string& unit, const char* what,
                        nlohmann::json extra = nlohmann::json::object());
    // Appends one JSON line to a file in the data directory.
    static void AppendLine(const std::string& fileName, const nlohmann::json& line);
};

}  // namespace engine
