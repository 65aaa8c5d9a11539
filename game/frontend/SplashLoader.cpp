/*
 * Runs the splash from one coroutine begun in Start. Frame by frame, FakeLoad works out the
 * progress from real time, may ask for an app-open ad, updates the label and starts a background
 * fade when one is due. The real scene load begins only after that span and after the wait for a
 * full-screen ad. Fades need the second image made by SetupBackgroundBlend, which therefore runs
 * before the coroutine. Ad state is split: one flag lives with this object, and a static one
 * outlasts it until ResetSessionState.
 */
#include "game/frontend/SplashLoader.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Easing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/ads/Ads_Manager.h"
#include "game/ads/KVX_AdIDs.h"

void SplashLoader::ResetSessionState() {
    splashAppOpenAttemptedThisSession = false;
}

bool SplashLoader::ShouldAttemptSessionAppOpen() const {
    return allowStartupAppOpen && KVX_AdIDs::ifUseAppOpen && KVX_AdIDs::UseAppOpenOnSplash &&
           !appOpenRequestAccepted && !splashAppOpenAttemptedThisSession;
}

int SplashLoader::DisplayedPercentage(float progress) {
    const double value = static_cast<double>(std::clamp(progress, 0.0f, 1.0f)) * 100.0;
    const double below = std::floor(value);
    const double rest = value - below;
    int whole = static_cast<int>(below);
    // A progress of 0.125 gives 12.5 and shows 12, as 12 is even; 0.375 gives 37.5 and shows 38.
    if (rest > 0.5 || (rest == 0.5 && whole % 2 != 0)) ++whole;
    return whole;
}

void SplashLoader::Start() {
    SetupBackgroundBlend();
    StartRoutine(FakeLoad());
}

void SplashLoader::OnDisable() {
    StopBlend();
    subscribedAdsManager = nullptr;
}

void SplashLoader::SetupBackgroundBlend() {
    if (!mainBgImage || bgSprites.empty()) return;
    currentBgIndex = std::clamp(currentBgIndex, 0, static_cast<int>(bgSprites.size()) - 1);
    if (bgSprites[currentBgIndex]) mainBgImage->sprite = bgSprites[currentBgIndex];

    engine::Transform* source = mainBgImage->transform();
    auto* copy =
        engine::GameObject::Create(mainBgImage->gameObject()->name() + kBlendSuffix, source->parent());
    // The copy sits right after the original among its siblings, so no other child of that parent
    // comes between the two.
    copy->transform()->SetSiblingIndex(source->GetSiblingIndex() + 1);
    if (auto* from = engine::RectTransform::Of(source)) {
        auto* rect = copy->AddComponent<engine::RectTransform>();
        rect->SetAnchors(from->anchorMin(), from->anchorMax());
        rect->SetPivot(from->pivot());
        rect->SetAnchoredPosition(from->anchoredPosition());
        rect->SetSizeDelta(from->sizeDelta());
    }
    copy->transform()->SetLocalScale(source->localScale());
    copy->transform()->SetLocalRotation(source->localRotation());
    auto* image = copy->AddComponent<engine::Image>();
    image->sprite = mainBgImage->sprite;
    image->type = mainBgImage->type;
    image->preserveAspect = mainBgImage->preserveAspect;
    image->raycastTarget = false;
    engine::Color color = mainBgImage->color();
    // The overlay has the same picture and tint but starts fully transparent, so adding it changes
    // nothing on screen.
    color.a = 0.0f;
    image->SetColor(color);
    bgBlendImage = image;
}

engine::Routine SplashLoader::FakeLoad() {
    const float start = engine::Time::realtimeSinceStartup();
    // The lower bound keeps the division below away from zero.
    const float duration = std::max(fakeLoadDuration, 0.01f);
    float nextChange = bgChangeInterval;
    float elapsed = 0.0f;
    while ((elapsed = engine::Time::realtimeSinceStartup() - start) < duration) {
        const float progress = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // With the default values attempts begin at 0.3 * 12 = 3.6 s. The call may then repeat
        // every frame, as TryShowSplashAppOpen does the spacing itself.
        if (ShouldAttemptSessionAppOpen() && progress >= appOpenProgressThreshold)
            TryShowSplashAppOpen(false);
        if (progressText)
            progressText->SetText(kLabelPrefix + std::to_string(DisplayedPercentage(progress)) + "%");
        if (elapsed >= nextChange) {
            BlendToNextBackground();
            // The next change is counted from the planned time, not from now, so late frames don't
            // add up: 1.25, 2.5, 3.75 s. The 0.1 s floor moves the plan forward even for a zero or
            // negative interval.
            nextChange += std::max(bgChangeInterval, 0.1f);
        }
        co_await engine::NextFrame();
    }
    if (progressText) progressText->SetText(std::string(kLabelPrefix) + "100%");
    // One last try, which ignores the spacing but not the other conditions.
    TryShowSplashAppOpen(true);

    // The manager is looked up again every frame, and if it is gone the wait ends instead of
    // holding up the splash.
    while (Ads_Manager* ads = RefreshAdsManager()) {
        if (!ads->IsFullscreenAdPresentationInProgress()) break;
        co_await engine::NextFrame();
    }

    StopBlend();
    std::shared_ptr<engine::AsyncOperation> load = engine::SceneManager::LoadSceneAsync(sceneToLoad);
    if (!load) {
        engine::Log::Error("Unable to start loading scene: " + sceneToLoad, this);
        co_return;
    }
    while (!load->isDone())
        co_await engine::NextFrame();
}

Ads_Manager* SplashLoader::RefreshAdsManager() {
    Ads_Manager* current = Ads_Manager::instance();
    // Only a reference is kept here; nothing is subscribed, despite the name.
    if (subscribedAdsManager.get() != current) subscribedAdsManager = current;
    return subscribedAdsManager.get();
}

void SplashLoader::TryShowSplashAppOpen(bool forceAttempt) {
    if (!ShouldAttemptSessionAppOpen()) return;
    Ads_Manager* ads = RefreshAdsManager();
    if (!ads) return;
    const float now = engine::Time::realtimeSinceStartup();
    if (!forceAttempt && now < nextAppOpenAttemptTime) return;
    // The next time is set before availability is known, so a try that finds no ad is spaced too;
    // with no manager nothing is set. Only an accepted show raises the flags, so a refusal leaves
    // later tries open.
    nextAppOpenAttemptTime = now + std::max(appOpenRetryInterval, 0.5f);
    attemptTimes.push_back(now);
    ads->ApplyAppOpenConfiguration();
    if (!ads->IsSelectedAppOpenAdAvailable()) return;
    if (!ads->IsFullscreenAdPresentationInProgress() && ads->TryShowSelectedAppOpen()) {
        appOpenRequestAccepted = true;
        splashAppOpenAttemptedThisSession = true;
    }
}

void SplashLoader::BlendToNextBackground() {
    if (!mainBgImage || !bgBlendImage || bgSprites.size() < 2) return;
    const int next = GetNextBackgroundIndex();
    std::shared_ptr<engine::Sprite> picture = bgSprites[next];
    if (!picture) return;
    StopBlend();
    bgBlendImage->sprite = picture;
    engine::Color color = bgBlendImage->color();
    color.a = 0.0f;
    bgBlendImage->SetColor(color);
    engine::Ref<engine::Image> main = mainBgImage;
    engine::Ref<engine::Image> blend = bgBlendImage;
    engine::Ref<SplashLoader> self = this;
    bgBlendSequence = engine::UITween::Alpha(engine::Ref<engine::Graphic>(bgBlendImage.get()), 1.0f,
                                             std::max(bgBlendDuration, 0.05f));
    bgBlendSequence->SetEase(engine::Ease::InOutSine).OnComplete([self, main, blend, next, picture] {
        // The index advances only once the fade is complete. The main image takes the new picture
        // while the overlay is still opaque, so hiding the overlay again shows no jump.
        if (self) self->currentBgIndex = next;
        if (main) main->sprite = picture;
        if (blend) {
            engine::Color c = blend->color();
            c.a = 0.0f;
            blend->SetColor(c);
        }
    });
}

int SplashLoader::GetNextBackgroundIndex() const {
    const int count = static_cast<int>(bgSprites.size());
    if (count < 2) return currentBgIndex;
    if (randomizeBackgroundOrder) {
        int index = engine::Random::Range(0, count);
        // Drawing the current picture again moves on to the one after it: of 4 pictures, a
        // repeated 3 becomes 0.
        if (index == currentBgIndex) index = (index + 1) % count;
        return index;
    }
    return (currentBgIndex + 1) % count;
}

void SplashLoader::StopBlend() {
    if (bgBlendSequence) bgBlendSequence->Kill(false);
    bgBlendSequence = nullptr;
}
