#pragma once

#include <string>

// The second network's identifiers, set with the scene. The application identifier and the two
// further app-open units are configuration that no operation reads.
struct AdmobId {
    std::string ADMOB_APP_ID;
    std::string ADMOB_BANNER_AD_ID;
    std::string ADMOB_BANNER2_AD_ID;
    std::string ADMOB_INTERTITIAL_AD_ID;
    std::string ADMOB_AppOpen_AD_ID;
    std::string ADMOB_AppOpen_AD_ID2;
    std::string ADMOB_AppOpen_AD_ID3;
};
