#pragma once

#include <string>

namespace engine {

// The ad formats the two ad networks serve, named as the local services write them in their
// settings file and in the trace.
enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };

inline constexpr int kAdFormatCount = 5;

inline const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MRec:
            return "mrec";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appopen";
    }
    return "";
}

inline bool IsFullscreenFormat(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded || format == AdFormat::AppOpen;
}

}  // namespace engine
