#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/services/AdFormat.h"

namespace engine {

class GameObject;

// What the local ad networks put on screen: one full-screen ad at a time (a canvas "Ad Screen" on
// top of everything, blocking the UI under it, with a "Close Ad" button), and the labelled
// rectangles that stand for banners and the medium rectangle. Belongs to one engine.
class LocalAdScreen final : public EngineModule {
public:
    explicit LocalAdScreen(Engine& engine);
    ~LocalAdScreen() override;
    static LocalAdScreen& Current();

    bool IsUp() const;
    // Puts the full-screen ad up and returns its id. `onClosed` runs when the player closes it
    // (or an unattended run does, after its close delay); it is not run when the network takes
    // the screen down itself. A click on the ad ("Ad Backdrop") runs `onClicked`.
    uint64_t Open(const std::string& network, AdFormat format, const std::string& unit,
                  std::function<void()> onClosed, std::function<void()> onClicked = {});
    uint64_t ShownId() const { return shownId; }
    // Takes the screen down without its close callback (the ad was destroyed).
    void TakeDown(uint64_t id);
    // A player's close: takes the screen down and runs the close callback.
    void CloseByPlayer();

    // A labelled rectangle for an ad view, hidden, under a persistent canvas below the ad screen;
    // a click on it runs `onClicked`.
    GameObject* MakeView(const std::string& network, AdFormat format, const std::string& unit, Vector2 anchor,
                         Vector2 size, std::function<void()> onClicked = {});

    static constexpr const char* kScreenName = "Ad Screen";
    static constexpr const char* kCloseButtonName = "Close Ad";
    static constexpr const char* kAdAreaName = "Ad Backdrop";
    static constexpr int kScreenSortingOrder = 30000;
    static constexpr int kViewsSortingOrder = 29000;

private:
    Ref<GameObject> screen;
    Ref<GameObject> views;
    uint64_t shownId = 0;
    uint64_t nextId = 1;
    std::function<void()> closed;
};

}  // namespace engine
