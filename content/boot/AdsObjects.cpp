/*
 * Builds the two service objects the app needs from the start: the ad manager and the
 * remote-settings handler. The ad manager gets its unit names first, then a canvas with a loading
 * panel, and finally pointers to that panel and its fill image, through which it can show the wait
 * before an ad.
 */
#include "content/boot/AdsObjects.h"

#include "content/kit/UiKit.h"
#include "engine/ui/Image.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/KVX_FirebaseHandler.h"

namespace content {

using engine::Color;
using engine::Vector2;

engine::GameObject* MakeAdsManager() {
    auto* go = engine::GameObject::Create("Ads Manager");
    auto* ads = go->AddComponent<Ads_Manager>();
    ads->MaxSdkKey = "local-mediation-sdk-key";
    // The plain banner field is the right one and the field with a 2 is the left; the second set
    // of ids below keeps the same order.
    ads->LovinBanner = "mediation-banner-right";
    ads->LovinBanner2 = "mediation-banner-left";
    ads->LovinMRec = "mediation-mrec";
    ads->LovinInterstitial = "mediation-interstitial";
    ads->LovinRewarded = "mediation-rewarded";
    ads->LovinAppOpen = "mediation-appopen";
    ads->ADMOB_ID.ADMOB_APP_ID = "second-app";
    ads->ADMOB_ID.ADMOB_BANNER_AD_ID = "second-banner-right";
    ads->ADMOB_ID.ADMOB_BANNER2_AD_ID = "second-banner-left";
    ads->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID = "second-interstitial";
    ads->ADMOB_ID.ADMOB_AppOpen_AD_ID = "second-appopen";
    ads->ADMOB_ID.ADMOB_AppOpen_AD_ID2 = "second-appopen-2";
    ads->ADMOB_ID.ADMOB_AppOpen_AD_ID3 = "second-appopen-3";

    // Above the game's own canvases, under the ad screen.
    auto* canvas = MakeCanvas("Ads Canvas", 20000);
    // As a child of the manager, the canvas lives and dies with it, so `panelDelay` and
    // `fillImage` stay valid across scene changes.
    canvas->transform()->SetParent(go->transform(), false);
    auto* panel = Stretched("Loading Panel", canvas->transform());
    // Being a raycast target, the full-screen panel catches presses meant for the screen behind
    // it.
    AddImage(panel->gameObject(), Color(0, 0, 0, 0.85f))->raycastTarget = true;
    auto* caption = UiObject("Loading Text", panel, Vector2(0.5f, 0.5f), Vector2(0, 40), Vector2(600, 60));
    AddText(caption->gameObject(), "Loading Ad...", 34, Color::white());
    auto* bar = UiObject("Fill Back", panel, Vector2(0.5f, 0.5f), Vector2(0, -30), Vector2(500, 24));
    AddImage(bar->gameObject(), Color(0.25f, 0.25f, 0.25f, 1));
    auto* fillRect = Stretched("Fill", bar);
    auto* fill = AddImage(fillRect->gameObject(), Color(0.95f, 0.62f, 0.15f, 1));
    // Progress shows through the fill amount, from 0 to 1, while the rectangle keeps the full size
    // of the bar.
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    fill->SetFillAmount(0);
    // Hidden only as a whole: the children stay active themselves, so activating the panel brings
    // back caption and bar together.
    panel->gameObject()->SetActive(false);
    ads->panelDelay = panel->gameObject();
    ads->fillImage = fill;
    return go;
}

engine::GameObject* MakeFirebaseHandler() {
    auto* go = engine::GameObject::Create("Firebase Handler");
    go->AddComponent<KVX_FirebaseHandler>();
    return go;
}

}  // namespace content
