#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/math/Color32.h"
#include "engine/math/Vector2.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RectInt.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/touch/LookTrackpad.h"

class ThirdPersonCamera;

// The player hider's camouflage. The body's materials become copies on the paint surface shader,
// whose paint map is laid over the body's own texture coordinates; soft round brush stamps land in
// that map where the pointer's ray meets a collision copy of the animated body. Phones stamp on
// the CPU into a pixel array, everything else on the GPU into a pair of render textures. In paint
// mode a drag that starts on the body paints, one that starts beside it orbits the camera, and
// the picker takes the brush colour from any point of the rendered screen. The three pointer
// flags tell locomotion, climbing and the camera who owns the pointer this frame.
class SelfPaintingController final : public engine::Behaviour {
public:
    PLEXO_COMPONENT(SelfPaintingController, -100)

    // Paint mode is on: the pointer paints instead of moving and looking.
    static inline bool PointerModeActive = false;
    // A paint gesture, an orbit gesture or the colour picker owns the pointer this frame.
    static inline bool BlockCameraLook = false;
    // A pointer is held inside the look trackpad.
    static inline bool LookTrackpadPressed = false;

    void EnterPaintMode() { SetPaintMode(true); }
    void ExitPaintMode() { SetPaintMode(false); }
    void SetPaintMode(bool on);
    void BeginColorPicking();
    void SetActiveColor(engine::Color color);
    // The caught look: the paint gone, the whole body white, the brush white; paint mode ends
    // and cannot be entered again.
    void SetEliminatedWhite();

    // The brush size mapping, from the brush-size slider.
    float BrushSize01() const;
    float CursorSize() const;     // screen pixels
    float TextureRadius() const;  // paint-map widths

    // The surface and stamping steps, public for the pointer logic's tests and the benchmarks.
    void UpdateAnimatedHitSurface(bool force);
    bool TryRaycastPlayer(engine::Vector2 screenPosition, engine::RaycastHit& hit) const;
    bool TryGetPaintUv(const engine::RaycastHit& hit, engine::Vector2& uv) const;
    void PaintAtScreenPosition(engine::Vector2 screenPosition);
    void PaintInterpolated(engine::Vector2 start, engine::Vector2 end);
    // The CPU path's stamp into the pixels alone, and their upload.
    bool TryStampMobilePaint(engine::Vector2 screenPosition);
    void UploadMobilePaintTexture();
    // The screen colour at a point of the finished frame, alpha 1.
    static engine::Color ReadCapturedScreenColor(engine::Vector2 screenPosition);
    // "#RRGGBB" of a colour, and whether black text reads best on it.
    static std::string HexText(engine::Color color);
    static bool NeedsDarkText(engine::Color color);

    bool IsPaintMode() const { return isPaintMode; }
    bool IsPickingColor() const { return pickingColor; }
    bool IsCaptureInProgress() const { return captureInProgress; }
    bool IsPaintGestureActive() const { return paintGestureActive; }
    bool IsOrbitGestureActive() const { return orbitGestureActive; }
    bool UsesCpuPainting() const { return useMobileCpuPainting; }
    engine::Color ActiveColor() const { return activeColor; }
    float BrushTargetAlpha() const { return brushTargetAlpha; }
    int HitSurfaceRefreshes() const { return hitSurfaceRefreshes; }
    const std::shared_ptr<engine::RenderTexture>& PaintTexture() const { return paintTexture; }
    const std::shared_ptr<engine::RenderTexture>& PaintScratchTexture() const { return paintScratchTexture; }
    const std::shared_ptr<engine::Texture2D>& MobilePaintTexture() const { return mobilePaintTexture; }
    const std::vector<engine::Color32>& MobilePaintPixels() const { return mobilePaintPixels; }
    const std::vector<std::shared_ptr<engine::Material>>& RuntimePlayerMaterials() const {
        return runtimePlayerMaterials;
    }
    const std::shared_ptr<engine::Material>& BrushStampMaterial() const { return brushStampMaterial; }
    engine::GameObject* PlayerHitObject() const { return playerHitObject.get(); }
    engine::GameObject* PickerCursor() const { return pickerCursor.get(); }

    // Set with the scene.
    // Scene References
    engine::Ref<engine::Camera> renderCamera;
    engine::Ref<engine::SkinnedMeshRenderer> playerRenderer;
    engine::Ref<engine::Button> pickerButton;
    engine::Ref<engine::Image> pickerIcon;
    engine::Ref<engine::Image> pickedColorTarget;
    engine::Ref<engine::Text> hexColorLabel;
    engine::Ref<engine::Image> brushImage;
    engine::Ref<engine::Scrollbar> brushSizeScrollbar;
    engine::Ref<engine::RectTransform> paintUiRoot;
    engine::Ref<engine::Button> enterPaintModeButton;
    engine::Ref<engine::Button> exitPaintModeButton;
    engine::Ref<engine::GameObject> movementControlsRoot;
    engine::Ref<engine::GameObject> paintModeRoot;
    engine::Ref<engine::Scrollbar> cameraZoomScrollbar;
    engine::Ref<ThirdPersonCamera> thirdPersonCamera;
    engine::Ref<engine::LookTrackpad> lookTrackpad;
    std::shared_ptr<engine::Shader> brushStampShader;
    std::shared_ptr<engine::Shader> paintSurfaceShader;
    // Paint Texture
    int paintTextureResolution = 1024;                 // pixels a side
    int mobileMaxPaintTextureResolution = 512;         // the cap of that side on the CPU path
    float mobileMaximumTextureRadius = 0.09f;          // the cap of the brush radius on the CPU path
    float animatedHitSurfaceUpdatesPerSecond = 12.0f;  // real seconds
    // Paint Visibility
    engine::Color unpaintedSurfaceColor{0.68f, 0.70f, 0.73f, 1.0f};
    // Brush
    float minimumCursorSize = 28.0f;  // screen pixels
    float maximumCursorSize = 140.0f;
    float minimumTextureRadius = 0.012f;  // paint-map widths
    float maximumTextureRadius = 0.085f;
    float brushHardness = 0.55f;  // share of the radius painted at full strength
    float brushOpacity = 1.0f;
    float scrollSensitivity = 0.075f;  // brush size per unit of mouse wheel
    float brushHoverAlpha = 0.24f;
    float brushPaintingAlpha = 0.42f;
    float brushFadeSpeed = 10.0f;  // cursor opacity per real second

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct PointerState {
        engine::Vector2 position;
        bool pressed = false;
        bool held = false;
        bool released = false;
    };

    // Creation.
    bool ValidateReferences() const;
    void PrepareBrushCursor();
    void CreatePickerCursor();
    void AddListeners();
    void RemoveListeners();
    void CreatePaintSurface();
    void CreateMobilePaintTexture();
    void AssignPaintTextureToPlayer();
    void CreateAnimatedHitSurface();
    void CachePaintMeshData(const engine::Mesh* mesh);
    bool HasValidPaintMeshData() const;
    void TearDownPaintSurface();

    // Stamping.
    bool TryStampGpu(engine::Vector2 screenPosition);
    void TracePaint(int stamps) const;
    static void RequestPaintStroke();

    // Pointer logic.
    void RunPointerLogic();
    bool TryGetPointerState(PointerState& state);
    bool TrySelectTouch(engine::Touch& touch);
    bool IsPointerOverPaintUi(engine::Vector2 point) const;
    bool IsPointerInsideLookTrackpad() const;
    void HandleScrollWheel();
    void MoveBrush(engine::Vector2 point);
    void MovePickerCursor(engine::Vector2 point);
    void FadeBrush();
    void EndGestures();
    void ReleaseLookTrackpad();
    static void StopPaintingLoop();
    static void ShowCursor();

    // Sliders and picker.
    void OnBrushSizeChanged(float value);
    void OnCameraZoomChanged(float value);
    void SetColorDisplay(engine::Color color);
    void SetPickerCursorVisible(bool visible);
    void RestorePickerButton();
    engine::Routine PreviewPickerColor();
    engine::Routine CaptureColorAtEndOfFrame(engine::Vector2 screenPosition);

    bool validated = false;
    bool eliminated = false;

    // Surface.
    engine::Color activeColor = engine::Color::white();
    std::shared_ptr<engine::Material> brushStampMaterial;
    std::vector<std::shared_ptr<engine::Material>> originalPlayerMaterials;
    std::vector<std::shared_ptr<engine::Material>> runtimePlayerMaterials;
    bool useMobileCpuPainting = false;
    std::shared_ptr<engine::RenderTexture> paintTexture;
    std::shared_ptr<engine::RenderTexture> paintScratchTexture;
    std::vector<engine::RectInt> scratchBehind;  // where the scratch texture lags the paint map
    std::shared_ptr<engine::Texture2D> mobilePaintTexture;
    std::vector<engine::Color32> mobilePaintPixels;
    std::shared_ptr<engine::Mesh> bakedPlayerMesh;
    engine::PhysicsMesh hitShape;
    engine::Ref<engine::GameObject> playerHitObject;
    engine::Ref<engine::MeshCollider> playerHitCollider;
    std::vector<engine::Vector2> paintMeshUvs;
    std::vector<int> paintMeshTriangles;
    int lastHitSurfaceUpdateFrame = -1;
    double nextHitSurfaceUpdateTime = 0.0;  // real seconds
    int hitSurfaceRefreshes = 0;

    // Paint mode and pointer.
    engine::Color normalPickerColor = engine::Color::white();
    engine::Ref<engine::RectTransform> brushRectTransform;
    engine::Ref<engine::Canvas> brushCanvas;
    engine::Ref<engine::CanvasGroup> brushCanvasGroup;
    engine::Ref<engine::GameObject> pickerCursor;
    engine::Ref<engine::RectTransform> pickerCursorRectTransform;
    bool isPaintMode = false;
    bool paintGestureActive = false;
    bool orbitGestureActive = false;
    bool paintedLastFrame = false;
    bool pickingColor = false;
    bool pickerGestureStarted = false;
    bool captureInProgress = false;
    float brushTargetAlpha = 0.0f;
    engine::Vector2 lastPaintScreenPosition;
    engine::Vector2 lastOrbitScreenPosition;
    engine::Vector2 currentPointerScreenPosition;
    int activePointerId = -1;
    engine::RoutineHandle previewRoutine;
    bool previewRunning = false;

    engine::ListenerHandle pickerListener;
    engine::ListenerHandle brushSizeListener;
    engine::ListenerHandle enterListener;
    engine::ListenerHandle exitListener;
    engine::ListenerHandle zoomListener;
};
