#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/touch/LookTrackpad.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/painting/SelfPaintingController.h"
#include "tests/engine/ui/UiTestHelpers.h"

// A painting scene small enough to reason about: an orthographic camera 100 pixels a metre
// looking along +Z at a 2 m square "Body" centred on the screen (1280x720), so the body covers
// x 540..740 and y 260..460 and its texture coordinate is ((x - 540) / 200, (y - 260) / 200).
// The paint panel and the zoom bar lie along the right edge; the look trackpad covers the right
// half of the screen on a canvas below.
namespace painting_fixture {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

inline constexpr Vector2 kBodyCentre{640, 360};
inline Vector2 ScreenAt(Vector2 uv) {
    return {540 + 200 * uv.x, 260 + 200 * uv.y};
}

// The process-wide state a painting test changes: the pointer flags. (The platform belongs to
// the engine: each test world starts on a desktop.)
struct Process {
    Process() { Clear(); }
    ~Process() { Clear(); }
    static void Clear() {
        SelfPaintingController::PointerModeActive = false;
        SelfPaintingController::BlockCameraLook = false;
        SelfPaintingController::LookTrackpadPressed = false;
    }
};

// A shader that declares no colour at all.
inline std::shared_ptr<engine::Shader> PlainShader() {
    static std::shared_ptr<engine::Shader> shader = [] {
        engine::Shader::Definition d;
        d.name = "Test/Plain";
        return engine::Shader::Register(d);
    }();
    return shader;
}

// The square in two sub-meshes (one triangle each), uv 0..1 from its lower-left corner.
inline std::shared_ptr<engine::Mesh> SquareMesh() {
    auto mesh = std::make_shared<engine::Mesh>("Square");
    mesh->SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    mesh->SetUVs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles({0, 1, 2}, 0);
    mesh->SetTriangles({0, 2, 3}, 1);
    mesh->RecalculateNormals();
    return mesh;
}

inline std::shared_ptr<engine::Material> MaterialOn(const char* shader, const std::string& name) {
    std::shared_ptr<engine::Shader> s =
        std::string(shader) == "Test/Plain" ? PlainShader() : engine::Shader::Find(shader);
    auto m = std::make_shared<engine::Material>(s);
    m->SetName(name);
    return m;
}

struct Scene {
    SelfPaintingController* painting = nullptr;
    engine::SkinnedMeshRenderer* body = nullptr;
    engine::Camera* camera = nullptr;
    ThirdPersonCamera* gameplayCamera = nullptr;
    engine::Button* enter = nullptr;
    engine::Button* exit = nullptr;
    engine::Button* picker = nullptr;
    engine::Scrollbar* brushSize = nullptr;
    engine::Scrollbar* zoom = nullptr;
    engine::Text* label = nullptr;
    engine::Image* swatch = nullptr;
    engine::Image* brush = nullptr;
    engine::LookTrackpad* trackpad = nullptr;
    GameObject* movement = nullptr;
    GameObject* paintRoot = nullptr;
};

struct Options {
    std::vector<std::shared_ptr<engine::Material>> materials;  // empty: one Lit and one Standard
    bool withBrushSlider = true;
    bool complete = true;  // false leaves the zoom bar out
    bool mobile = false;   // the scene runs as on a phone
    // Another body to paint instead of the square (a character's skinned renderer).
    std::function<engine::SkinnedMeshRenderer*()> makeBody;
};

inline engine::Scrollbar* Bar(const std::string& name, engine::Transform* parent, Vector2 min, Vector2 size,
                              engine::Scrollbar::Direction direction) {
    engine::Image* track = uitest::MakeImage(name, parent, min, size);
    auto* bar = track->gameObject()->AddComponent<engine::Scrollbar>();
    auto* handle = uitest::MakeImage("Handle", track->transform(), {0, 0}, {0, 0})->rectTransform();
    handle->SetAnchors({0, 0}, {1, 1});
    bar->handleRect = handle;
    bar->direction = direction;
    bar->SetSize(0.2f);
    bar->SetValueWithoutNotify(0.5f);
    return bar;
}

inline engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 min,
                                  Vector2 size) {
    engine::Image* image = uitest::MakeImage(name, parent, min, size);
    auto* button = image->gameObject()->AddComponent<engine::Button>();
    button->targetGraphic = image;
    return button;
}

inline Scene Build(const Options& options = {}) {
    Scene s;
    engine::Application::SetMobilePlatform(options.mobile);
    uitest::MakeEventSystem();
    auto* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    s.camera = cameraObject->AddComponent<engine::Camera>();
    s.camera->orthographic = true;
    s.camera->orthographicSize = 3.6f;
    s.gameplayCamera = GameObject::Create("Gameplay Camera")->AddComponent<ThirdPersonCamera>();

    if (options.makeBody) {
        s.body = options.makeBody();
    } else {
        auto* bodyObject = GameObject::Create("Body");
        s.body = bodyObject->AddComponent<engine::SkinnedMeshRenderer>();
        s.body->SetSharedMesh(SquareMesh());
        std::vector<std::shared_ptr<engine::Material>> materials = options.materials;
        if (materials.empty()) materials = {MaterialOn("Lit", "Body"), MaterialOn("Standard", "Visor")};
        s.body->SetSharedMaterials(materials);
    }

    engine::Canvas* controls = uitest::MakeCanvas("Controls Canvas", -1);
    engine::Image* pad = uitest::MakeImage("Look Trackpad", controls->transform(), {640, 0}, {640, 720});
    pad->SetColor(Color(1, 1, 1, 0));  // seen through
    s.trackpad = pad->gameObject()->AddComponent<engine::LookTrackpad>();
    s.movement =
        uitest::MakeImage("Movement Controls", controls->transform(), {20, 20}, {200, 200})->gameObject();

    engine::Canvas* canvas = uitest::MakeCanvas("Match Canvas");
    s.enter = MakeButton("Paint Button", canvas->transform(), {20, 20}, {120, 60});
    s.paintRoot = uitest::MakeImage("Paint Stuff", canvas->transform(), {0, 0}, {0, 0})->gameObject();
    engine::Image* panel =
        uitest::MakeImage("Paint Panel", s.paintRoot->transform(), {1000, 100}, {200, 500});
    s.picker = MakeButton("Color Picker Button", panel->transform(), {20, 420}, {160, 60});
    engine::Image* icon = uitest::MakeImage("Picker Icon", s.picker->transform(), {60, 10}, {40, 40});
    s.swatch = uitest::MakeImage("Picked Color", panel->transform(), {20, 340}, {160, 60});
    s.label = GameObject::Create("Hex Color Text", s.swatch->transform())->AddComponent<engine::Text>();
    if (options.withBrushSlider)
        s.brushSize = Bar("Brush Size Bar", panel->transform(), {20, 260}, {160, 30},
                          engine::Scrollbar::Direction::LeftToRight);
    s.exit = MakeButton("Exit Paint Button", panel->transform(), {20, 20}, {160, 60});
    if (options.complete)
        s.zoom = Bar("Camera Zoom Bar", s.paintRoot->transform(), {1220, 100}, {40, 500},
                     engine::Scrollbar::Direction::BottomToTop);
    s.brush = uitest::MakeImage("Brush Cursor", canvas->transform(), {0, 0}, {50, 50});

    auto* p = canvas->gameObject()->AddComponent<SelfPaintingController>();
    s.painting = p;
    p->renderCamera = s.camera;
    p->playerRenderer = s.body;
    p->pickerButton = s.picker;
    p->pickerIcon = icon;
    p->pickedColorTarget = s.swatch;
    p->hexColorLabel = s.label;
    p->brushImage = s.brush;
    p->brushSizeScrollbar = s.brushSize;
    p->paintUiRoot = panel->rectTransform();
    p->enterPaintModeButton = s.enter;
    p->exitPaintModeButton = s.exit;
    p->movementControlsRoot = s.movement;
    p->paintModeRoot = s.paintRoot;
    p->cameraZoomScrollbar = s.zoom;
    p->thirdPersonCamera = s.gameplayCamera;
    p->lookTrackpad = s.trackpad;
    p->brushStampShader = engine::Shader::Find("Painting/Brush Stamp");
    p->paintSurfaceShader = engine::Shader::Find("Painting/Paint Surface");
    return s;
}

// The left mouse button at a point, fed for the next frame.
inline void Mouse(Vector2 p, int button = -1) {
    engine::Input::FeedMousePosition(p);
    if (button >= 0) engine::Input::FeedMouseButton(0, button == 1);
}

}  // namespace painting_fixture
