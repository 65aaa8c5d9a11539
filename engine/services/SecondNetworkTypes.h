#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

// Value types of the second ad network's SDK.

struct AdapterStatus {
    enum class State { NotReady, Ready };
    State initializationState = State::NotReady;
    std::string description;
    int latencyMillis = 0;
};

// Adapters by class name, as the network reports them when it has started.
struct InitializationStatus {
    std::map<std::string, AdapterStatus> adapterStatusMap;
};

struct AdError {
    int code = 0;
    std::string message;
};

// A paid impression: the value in millionths of the currency unit.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    Precision precision = Precision::Estimated;
    int64_t value = 0;
    std::string currencyCode;
};

struct AdapterResponseInfo {
    std::string adSourceName;
    std::string adapterClassName;
};

struct ResponseInfo {
    std::optional<AdapterResponseInfo> loadedAdapterResponseInfo;
    std::string responseId;
};

// A load request; the game sends plain ones (no keywords, extras or targeting).
struct AdRequest {};

// A banner view's size; the network knows a few standard ones.
struct AdSize {
    int width = 320;
    int height = 50;
    std::string name = "Banner";
    static AdSize Banner() { return {320, 50, "Banner"}; }
    static AdSize SmartBanner() { return {0, 50, "SmartBanner"}; }
    static AdSize Leaderboard() { return {728, 90, "Leaderboard"}; }
    // Anchored adaptive: the given width, a height that suits it.
    static AdSize AnchoredAdaptive(int width) { return {width, width >= 728 ? 90 : 50, "Adaptive"}; }
};

// Where a banner view sits; the numbers are the network's own.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

}  // namespace engine
