#include "engine/services/LocalAdScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/services/LocalServiceScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

Canvas* MakeRootCanvas(const std::string& name, int order) {
    auto* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    canvas->uiScaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = Vector2(1280, 720);
    canvas->matchWidthOrHeight = 0.5f;
    DontDestroyOnLoad(go);
    return canvas;
}

RectTransform* Child(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 pivot, Vector2 position, Vector2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rect = go->AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

Text* Label(GameObject* go, const std::string& text, int size) {
    auto* label = go->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = size;
    label->SetColor(Color::white());
    label->alignment = TextAnchor::MiddleCenter;
    // Clicks pass through the text to the button under it; the close caption covers its whole
    // button.
    label->raycastTarget = false;
    return label;
}

}  // namespace

LocalAdScreen::LocalAdScreen(Engine&) {}

LocalAdScreen::~LocalAdScreen() = default;

LocalAdScreen& LocalAdScreen::Current() {
    return Engine::Current().Module<LocalAdScreen>();
}

bool LocalAdScreen::IsUp() const {
    return shownId != 0 && screen;
}

// An ad that is still up is destroyed and replaced, and its close callback is overwritten below
// without being run.
uint64_t LocalAdScreen::Open(const std::string& network, AdFormat format, const std::string& unit,
                             std::function<void()> onClosed, std::function<void()> onClicked) {
    if (screen) Destroy(screen);
    Canvas* canvas = MakeRootCanvas(kScreenName, kScreenSortingOrder);
    screen = canvas->gameObject();
    auto* root = canvas->gameObject()->transform();
    auto* back = Child(kAdAreaName, root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* backImage = back->gameObject()->AddComponent<Image>();
    backImage->SetColor(Color(0.08f, 0.08f, 0.12f, 1.0f));
    backImage->raycastTarget = true;  // the UI under the ad takes no clicks
    if (onClicked) back->gameObject()->AddComponent<Button>()->onClick.AddListener(std::move(onClicked));
    auto* title = Child("Ad Label", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {1000, 200});
    Label(
        title->gameObject(),
        std::string("Test ad\n") + network + " network, " + AdFormatName(format) + "\nunit \"" + unit + "\"",
        36);
    // Anchor and pivot are both the top right corner, so the offset is an inset: on the 1280 by
    // 720 reference canvas the button spans x 1056 to 1256.
    auto* close = Child(kCloseButtonName, root, {1, 1}, {1, 1}, {1, 1}, {-24, -24}, {200, 64});
    auto* closeImage = close->gameObject()->AddComponent<Image>();
    closeImage->SetColor(Color(0.8f, 0.2f, 0.2f, 1.0f));
    auto* button = close->gameObject()->AddComponent<Button>();
    auto* caption = Child("Text", close, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Label(caption->gameObject(), "Close", 26);
    // A click needs an event system; a scene without one (the boot scene) gets the ad's own.
    if (!EventSystem::current()) GameObject::Create("Ad EventSystem", root)->AddComponent<EventSystem>();
    shownId = nextId++;
    closed = std::move(onClosed);
    button->onClick.AddListener([this] { CloseByPlayer(); });
    const LocalServiceScript::Fullscreen& script = LocalServiceScript::Current().fullscreen;
    if (script.autoClose) {
        // The timer carries the id of its own ad: if ad 1 was closed by hand and ad 2 is up when
        // the timer of ad 1 fires, the ids differ and ad 2 stays.
        const uint64_t id = shownId;
        Engine::Current().PostAfterRealSeconds(script.closeSeconds, [id] {
            LocalAdScreen& s = LocalAdScreen::Current();
            if (s.shownId == id) s.CloseByPlayer();
        });
    }
    return shownId;
}

void LocalAdScreen::TakeDown(uint64_t id) {
    // A stale id leaves a newer ad alone; 0 is refused because shownId is 0 while no ad is up.
    if (id == 0 || id != shownId) return;
    shownId = 0;
    closed = nullptr;
    if (screen) Destroy(screen);
    screen = nullptr;
}

void LocalAdScreen::CloseByPlayer() {
    if (shownId == 0) return;
    // The callback is moved out first because TakeDown clears it, and it runs last so that it
    // finds the screen down and can open the next ad.
    auto fn = std::move(closed);
    TakeDown(shownId);
    if (fn) fn();
}

GameObject* LocalAdScreen::MakeView(const std::string& network, AdFormat format, const std::string& unit,
                                    Vector2 anchor, Vector2 size, std::function<void()> onClicked) {
    if (!views) views = MakeRootCanvas("Ad Views", kViewsSortingOrder)->gameObject();
    const std::string name = std::string(format == AdFormat::MRec ? "MRec Ad " : "Banner Ad ") + network;
    // One point serves as both anchors and the pivot, so the rectangle stays inside that edge:
    // (0.5, 0) with a size of 320 by 50 is centred and fills the lowest 50 units.
    auto* rect = Child(name, views->transform(), anchor, anchor, anchor, {0, 0}, size);
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->SetColor(Color(0.15f, 0.15f, 0.15f, 1.0f));
    if (onClicked) rect->gameObject()->AddComponent<Button>()->onClick.AddListener(std::move(onClicked));
    auto* label = Child("Text", rect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Label(label->gameObject(), std::string("Test ") + AdFormatName(format) + " (" + network + ") " + unit,
          16);
    rect->gameObject()->SetActive(false);
    return rect->gameObject();
}

}  // namespace engine
