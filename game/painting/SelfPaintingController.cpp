/*
 * Lets the player paint the character by pointer: a screen point becomes a ray against a baked
 * collision copy, the hit triangle gives a texture coordinate, and a brush stamp goes into the
 * paint map there. On mobile the stamp is computed in a pixel array and uploaded; elsewhere it is
 * drawn between two render textures that swap roles. Awake builds these parts, LateUpdate handles
 * the pointer, and SetPaintMode decides whether it may paint. The colour picker sets the brush's
 * activeColor and holds painting back while it is armed.
 */
#include "game/painting/SelfPaintingController.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Graphics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/capture/ScreenCapture.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Screen.h"
#include "engine/ui/touch/VirtualInput.h"
#include "game/character/ThirdPersonCamera.h"
#include "game/flow/AudioManager.h"

using engine::Color;
using engine::Color32;
using engine::Vector2;

namespace {

// The surface shader contract and the brush stamp's properties.
struct PaintIds {
    int brushUv = engine::Shader::PropertyToID("_BrushUV");
    int brushColor = engine::Shader::PropertyToID("_BrushColor");
    int brushRadius = engine::Shader::PropertyToID("_BrushRadius");
    int brushHardness = engine::Shader::PropertyToID("_BrushHardness");
    int brushOpacity = engine::Shader::PropertyToID("_BrushOpacity");
    int baseColor = engine::Shader::PropertyToID("_BaseColor");
    int color = engine::Shader::PropertyToID("_Color");
    int paintMap = engine::Shader::PropertyToID("_PaintMap");
    int unpaintedColor = engine::Shader::PropertyToID("_UnpaintedColor");
    int solidPaintColor = engine::Shader::PropertyToID("_SolidPaintColor");
    int solidPaintCoverage = engine::Shader::PropertyToID("_SolidPaintCoverage");
};

const PaintIds& Ids() {
    // A local static is built on the first call, so no property id is asked for during static
    // initialisation.
    static const PaintIds ids;
    return ids;
}

constexpr const char* kMissingReferences =
    "Self Painting is missing one or more scene references. Check the SelfPaintingController on MainCanvas.";
// The picker button's tint while a pick is armed.
const Color kPickerActiveTint(1.0f, 0.78f, 0.2f, 1.0f);
// Limits on the stamps for one frame's stretch of a stroke. A longer stretch gets wider gaps
// instead of more work, and the CPU path has the lower limit.
constexpr int kCpuMaxStrokeStamps = 12;
constexpr int kGpuMaxStrokeStamps = 24;
constexpr double kPreviewInterval = 0.06;  // real seconds between picker previews

float FiniteOrZero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

// A colour whose channels can be turned into bytes: anything not finite counts as 0.
Color Finite(Color c) {
    return {FiniteOrZero(c.r), FiniteOrZero(c.g), FiniteOrZero(c.b), FiniteOrZero(c.a)};
}

// The brush colour as the paint map stores it: linear when the game renders in linear space.
Color BrushColour(Color gamma) {
    Color c = Finite(gamma);
    if (engine::QualitySettings::activeColorSpace() == engine::ColorSpace::Linear) {
        // Only the colour channels are converted; alpha is carried over from the input.
        Color l = c.linear();
        return {l.r, l.g, l.b, c.a};
    }
    return c;
}

int RoundEven(float v) {
    return static_cast<int>(engine::Mathf::RoundHalfToEven(v));
}

// The texel of a stamp's centre, brought into 0..n-1 before it becomes an integer, so that a
// coordinate far outside the map wraps instead of overflowing.
int CentreTexel(float uv, int n) {
    // With n = 512, uv 1 gives texel 511, and uv 1.25 gives 638.75, which rounds to 639 and wraps
    // to 127.
    const float product = uv * static_cast<float>(n - 1);
    if (!std::isfinite(product)) return 0;
    const double c = std::nearbyint(static_cast<double>(product));
    double wrapped = std::fmod(c, static_cast<double>(n));
    // fmod keeps the sign of its first operand: with n = 512, -3 stays -3 and becomes 509 here.
    if (wrapped < 0) wrapped += n;
    return std::clamp(static_cast<int>(wrapped), 0, n - 1);
}

// A 0..1 channel as a byte, rounded half to even as Color32 does, without leaving the loop:
// adding and taking away 2^23 rounds a float in 0..255 to the nearest integer, ties to even.
inline uint8_t ToByte(float channel) {
    float v = channel * 255.0f;
    v = v > 0.0f ? std::min(v, 255.0f) : 0.0f;
    return static_cast<uint8_t>((v + 8388608.0f) - 8388608.0f);
}

// Clears a render texture's colour (not its depth) and puts the previous target back.
void ClearRenderTexture(const std::shared_ptr<engine::RenderTexture>& target, Color color) {
    std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(target);
    engine::Graphics::ClearRenderTarget(false, true, color);
    engine::RenderTexture::SetActive(previous);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

void SelfPaintingController::Awake() {
    // Stopping here leaves validated false, which makes SetPaintMode refuse to turn on and
    // OnEnable return once the cursor is shown.
    if (!ValidateReferences()) {
        engine::Log::Error(kMissingReferences, this);
        enabled = false;
        return;
    }
    validated = true;
    // Has to come before the calls below: CreatePickerCursor takes its parent from brushCanvas,
    // and OnBrushSizeChanged does nothing until brushRectTransform is set.
    PrepareBrushCursor();
    // Kept so that RestorePickerButton can undo the tint of an armed pick.
    normalPickerColor = pickerButton->targetGraphic ? pickerButton->targetGraphic->color() : Color::white();
    CreatePickerCursor();
    AddListeners();
    CreatePaintSurface();
    CreateAnimatedHitSurface();
    SetActiveColor(activeColor);
    // Called by hand with the scrollbar's present value, so that the cursor has its size before
    // the first change event.
    OnBrushSizeChanged(brushSizeScrollbar->value());
    brushImage->gameObject()->SetActive(true);
    // The off branch runs in full even though nothing was on: it hides the paint controls, shows
    // the movement controls and gives the gesture flags a known start.
    SetPaintMode(false);
}

bool SelfPaintingController::ValidateReferences() const {
    // Awake and the set-up methods dereference many of these without another test, so a reference
    // that becomes required there belongs in this list too.
    return renderCamera && playerRenderer && pickerButton && pickerIcon && pickedColorTarget &&
           hexColorLabel && brushImage && brushSizeScrollbar && paintUiRoot && enterPaintModeButton &&
           exitPaintModeButton && movementControlsRoot && paintModeRoot && cameraZoomScrollbar &&
           thirdPersonCamera && lookTrackpad && brushStampShader && paintSurfaceShader;
}

void SelfPaintingController::PrepareBrushCursor() {
    brushRectTransform = brushImage->rectTransform();
    brushCanvas = brushImage->gameObject()->GetComponentInParent<engine::Canvas>(true);
    auto* group = brushImage->gameObject()->GetComponent<engine::CanvasGroup>();
    if (!group) group = brushImage->gameObject()->AddComponent<engine::CanvasGroup>();
    brushCanvasGroup = group;
    // The cursor follows the pointer, so it must not catch the raycasts meant for the controls
    // under it. It starts at alpha 0, and FadeBrush alone brings it into view.
    brushImage->raycastTarget = false;
    group->SetAlpha(0.0f);
    group->blocksRaycasts = false;
    group->interactable = false;
    pickedColorTarget->raycastTarget = false;
    hexColorLabel->raycastTarget = false;
}

void SelfPaintingController::CreatePickerCursor() {
    engine::Transform* parent = brushCanvas ? brushCanvas->transform() : brushImage->transform()->parent();
    engine::Image* copy = engine::Instantiate(pickerIcon.get(), parent);
    // Without a copy pickerCursor stays empty, and the methods that show or move the cursor test
    // for that.
    if (!copy) return;
    engine::GameObject* go = copy->gameObject();
    go->SetName("Runtime Color Picker Cursor");
    go->transform()->SetAsLastSibling();
    copy->raycastTarget = false;
    if (auto* rect = engine::RectTransform::Of(go->transform())) {
        const engine::Rect iconRect = pickerIcon->rectTransform()->rect();
        // With both anchors on one point the size delta is the size itself, so the copy keeps the
        // icon's current size whatever anchors the icon has.
        rect->SetAnchors(Vector2(0.5f, 0.5f), Vector2(0.5f, 0.5f));
        rect->SetPivot(Vector2(0.5f, 0.5f));
        rect->SetSizeDelta(Vector2(iconRect.width, iconRect.height));
        pickerCursorRectTransform = rect;
    }
    pickerCursor = go;
    go->SetActive(false);
}

void SelfPaintingController::AddListeners() {
    // The lambdas hold a bare this, so RemoveListeners must run before the controller goes away.
    pickerListener = pickerButton->onClick.AddListener([this] { BeginColorPicking(); });
    brushSizeListener =
        brushSizeScrollbar->onValueChanged.AddListener([this](float v) { OnBrushSizeChanged(v); });
    enterListener = enterPaintModeButton->onClick.AddListener([this] { EnterPaintMode(); });
    exitListener = exitPaintModeButton->onClick.AddListener([this] { ExitPaintMode(); });
    zoomListener =
        cameraZoomScrollbar->onValueChanged.AddListener([this](float v) { OnCameraZoomChanged(v); });
}

void SelfPaintingController::RemoveListeners() {
    if (pickerButton) pickerButton->onClick.RemoveListener(pickerListener);
    if (brushSizeScrollbar) brushSizeScrollbar->onValueChanged.RemoveListener(brushSizeListener);
    if (enterPaintModeButton) enterPaintModeButton->onClick.RemoveListener(enterListener);
    if (exitPaintModeButton) exitPaintModeButton->onClick.RemoveListener(exitListener);
    if (cameraZoomScrollbar) cameraZoomScrollbar->onValueChanged.RemoveListener(zoomListener);
}

void SelfPaintingController::Start() {
    ShowCursor();
}

void SelfPaintingController::OnEnable() {
    ShowCursor();
    if (!validated) return;
    // OnDisable clears this flag but leaves isPaintMode alone, so a controller that is enabled
    // again returns to the mode it was in.
    PointerModeActive = isPaintMode;
    if (brushImage) brushImage->gameObject()->SetActive(true);
}

void SelfPaintingController::OnDisable() {
    // Ends what is in progress, the stroke sound, the gestures and the look flags, without leaving
    // paint mode itself.
    StopPaintingLoop();
    PointerModeActive = false;
    BlockCameraLook = false;
    LookTrackpadPressed = false;
    brushTargetAlpha = 0.0f;
    paintGestureActive = false;
    orbitGestureActive = false;
    if (brushImage) brushImage->gameObject()->SetActive(false);
    SetPickerCursorVisible(false);
}

void SelfPaintingController::OnDestroy() {
    // Listeners go first, so that no control can call into a controller whose surface is being
    // taken down.
    RemoveListeners();
    if (validated && thirdPersonCamera) thirdPersonCamera->ExitPaintMode();
    if (pickerCursor) engine::Destroy(pickerCursor);
    TearDownPaintSurface();
}

// ---------------------------------------------------------------------------------------------
// The paint surface

void SelfPaintingController::CreatePaintSurface() {
    const PaintIds& ids = Ids();
    brushStampMaterial = std::make_shared<engine::Material>(brushStampShader);
    brushStampMaterial->SetName("Runtime Self Paint Brush");

    // The originals are kept for TearDownPaintSurface to put back. The copies are built in the
    // same order, one entry per slot, because the renderer matches materials to sub-meshes by
    // position.
    originalPlayerMaterials = playerRenderer->sharedMaterials();
    runtimePlayerMaterials.clear();
    for (const auto& source : originalPlayerMaterials) {
        if (!source) {
            // The character is expected to fill every slot; an empty one stays empty.
            runtimePlayerMaterials.push_back(nullptr);
            continue;
        }
        // Taken from _BaseColor, else from _Color, else from the configured colour. It is read
        // from the source because the copy gets another shader, which need not have these
        // properties.
        Color unpainted = unpaintedSurfaceColor;
        if (source->HasProperty(ids.baseColor))
            unpainted = source->GetColor(ids.baseColor);
        else if (source->HasProperty(ids.color))
            unpainted = source->GetColor(ids.color);
        auto copy = std::make_shared<engine::Material>(*source);
        copy->SetName(source->name() + " (Runtime Painted)");
        copy->SetShader(paintSurfaceShader);
        copy->SetColor(ids.unpaintedColor, unpainted);
        runtimePlayerMaterials.push_back(copy);
    }
    playerRenderer->SetSharedMaterials(runtimePlayerMaterials);

    useMobileCpuPainting = engine::Application::isMobilePlatform();
    if (useMobileCpuPainting) {
        // The limit overwrites the resolution itself, since the pixel array, the stamp and the
        // trace all read it. With a setting of 2048 and a limit of 1024, all of them work at 1024.
        paintTextureResolution = std::min(paintTextureResolution, mobileMaxPaintTextureResolution);
        CreateMobilePaintTexture();
        AssignPaintTextureToPlayer();
        return;
    }
    engine::RenderTextureDescriptor d(paintTextureResolution, paintTextureResolution);
    d.depthBufferBits = 0;
    d.msaaSamples = 1;
    d.useMipMap = false;
    // In a linear project an sRGB target encodes on writing and decodes on reading, so the linear
    // value from BrushColour can be handed to the stamp as it is.
    d.sRGB = true;
    auto make = [&d](const char* name) {
        auto rt = std::make_shared<engine::RenderTexture>(d);
        rt->SetName(name);
        rt->SetWrapMode(engine::TextureWrapMode::Clamp);
        rt->SetFilterMode(engine::FilterMode::Bilinear);
        rt->Create();
        return rt;
    };
    paintTexture = make("Player Paint Texture A");
    paintScratchTexture = make("Player Paint Texture B");
    // A new render texture has no defined contents. Clearing one and copying it to the other makes
    // the pair equal, which is why scratchBehind may start empty.
    ClearRenderTexture(paintTexture, Color::clear());
    engine::Graphics::CopyTexture(*paintTexture, *paintScratchTexture);
    scratchBehind.clear();
    AssignPaintTextureToPlayer();
}

void SelfPaintingController::CreateMobilePaintTexture() {
    const int n = paintTextureResolution;
    // BrushColour already gives linear values in a linear project, so the texture is marked linear
    // and its bytes are read without an sRGB decode.
    mobilePaintTexture =
        std::make_shared<engine::Texture2D>(n, n, engine::TextureFormat::RGBA32, false, /*linear*/ true);
    mobilePaintTexture->SetName("Player Paint Texture (Mobile CPU)");
    mobilePaintTexture->SetWrapMode(engine::TextureWrapMode::Clamp);
    mobilePaintTexture->SetFilterMode(engine::FilterMode::Bilinear);
    // Alpha 0 marks a texel without paint; stamps move it towards 1.
    mobilePaintPixels.assign(static_cast<size_t>(n) * static_cast<size_t>(n), Color32(0, 0, 0, 0));
    UploadMobilePaintTexture();
}

// Must run again after each GPU stamp, because the swap changes which texture paintTexture refers
// to. On mobile the texture object stays the same, so the call at creation is enough.
void SelfPaintingController::AssignPaintTextureToPlayer() {
    std::shared_ptr<engine::Texture> map;
    if (useMobileCpuPainting)
        map = mobilePaintTexture;
    else
        map = paintTexture;
    for (const auto& m : runtimePlayerMaterials) {
        if (m) m->SetTexture(Ids().paintMap, map);
    }
}

// Sends the whole map however small the change was, so callers finish their stamps first and call
// this once.
void SelfPaintingController::UploadMobilePaintTexture() {
    if (!mobilePaintTexture || mobilePaintPixels.empty()) return;
    mobilePaintTexture->SetPixels32(mobilePaintPixels);
    mobilePaintTexture->Apply(/*updateMipmaps*/ false);
}

void SelfPaintingController::TearDownPaintSurface() {
    // Also runs after a failed Awake, when the lists and pointers are empty and the tests skip
    // each step. The renderer gets its own materials back before the runtime copies are let go.
    if (playerRenderer && !originalPlayerMaterials.empty())
        playerRenderer->SetSharedMaterials(originalPlayerMaterials);
    if (playerHitCollider) playerHitCollider->SetSharedMesh(nullptr);
    if (playerHitObject) engine::Destroy(playerHitObject);
    playerHitObject = nullptr;
    playerHitCollider = nullptr;
    bakedPlayerMesh.reset();
    runtimePlayerMaterials.clear();
    originalPlayerMaterials.clear();
    brushStampMaterial.reset();
    mobilePaintTexture.reset();
    mobilePaintPixels.clear();
    for (auto* rt : {&paintTexture, &paintScratchTexture}) {
        if (*rt) (*rt)->Release();
        rt->reset();
    }
}

// ---------------------------------------------------------------------------------------------
// The collision copy

void SelfPaintingController::CreateAnimatedHitSurface() {
    bakedPlayerMesh = std::make_shared<engine::Mesh>("Runtime Self Paint Hit Mesh");
    bakedPlayerMesh->MarkDynamic();
    // Tries the shared mesh first. If that is not readable or lacks usable UVs, the first bake
    // below fills the cache instead.
    CachePaintMeshData(playerRenderer->sharedMesh().get());
    auto* go = engine::GameObject::Create("Runtime Self Paint Hit Surface", playerRenderer->transform());
    go->SetLayer(playerRenderer->gameObject()->layer());
    // An identity transform under the renderer gives the copy the renderer's own space, so the
    // baked shape moves along with the character.
    go->transform()->SetLocalPosition(engine::Vector3::zero());
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    go->transform()->SetLocalScale(engine::Vector3::one());
    auto* collider = go->AddComponent<engine::MeshCollider>();
    collider->SetIsTrigger(false);
    collider->enabled = false;
    playerHitObject = go;
    playerHitCollider = collider;
    UpdateAnimatedHitSurface(true);
}

// Bakes at most once per frame, forced or not, and otherwise no more often than
// animatedHitSurfaceUpdatesPerSecond; in between, rays meet the last baked pose. At a rate of 20
// the next unforced bake waits 0.05 seconds. Real time is used, so slowing or stopping game time
// does not change the rate.
void SelfPaintingController::UpdateAnimatedHitSurface(bool force) {
    if (!playerRenderer || !playerHitCollider || !bakedPlayerMesh) return;
    const int frame = engine::Time::frameCount();
    if (lastHitSurfaceUpdateFrame == frame) return;
    const double now = engine::Time::realtimeAsDouble();
    if (!force && now < nextHitSurfaceUpdateTime) return;
    playerRenderer->BakeMesh(*bakedPlayerMesh);
    // The cached UVs must have one entry per baked vertex, or a hit triangle would pick up the
    // wrong ones. If the counts differ, the baked mesh becomes the source.
    if (!HasValidPaintMeshData()) CachePaintMeshData(bakedPlayerMesh.get());
    // The collider keeps a copy of what it is given, so the shape is handed over after each bake;
    // the triangles go in sub-mesh order, which is what a hit's triangle index counts in.
    hitShape.vertices = bakedPlayerMesh->vertices();
    hitShape.indices = bakedPlayerMesh->triangles();
    hitShape.uv0 = bakedPlayerMesh->uv();
    playerHitCollider->SetSharedMesh(hitShape);
    engine::Physics::SyncTransforms();
    lastHitSurfaceUpdateFrame = frame;
    // The floor of 1 keeps a rate of zero or less from dividing by zero or giving a time in the
    // past.
    nextHitSurfaceUpdateTime =
        now + 1.0 / std::max(1.0, static_cast<double>(animatedHitSurfaceUpdatesPerSecond));
    ++hitSurfaceRefreshes;
}

// Leaves the earlier cache in place when the mesh cannot be used. One UV per vertex is required
// because TryGetPaintUv looks UVs up by vertex number, and at least three indices are needed for a
// triangle.
void SelfPaintingController::CachePaintMeshData(const engine::Mesh* mesh) {
    if (!mesh || !mesh->isReadable()) return;
    const std::vector<engine::Vector2>& uvs = mesh->uv();
    std::vector<int> triangles = mesh->triangles();
    if (uvs.empty() || static_cast<int>(uvs.size()) != mesh->vertexCount() || triangles.size() <= 2) return;
    paintMeshUvs = uvs;
    paintMeshTriangles = std::move(triangles);
}

bool SelfPaintingController::HasValidPaintMeshData() const {
    return bakedPlayerMesh && !paintMeshUvs.empty() &&
           static_cast<int>(paintMeshUvs.size()) == bakedPlayerMesh->vertexCount() &&
           paintMeshTriangles.size() > 2;
}

bool SelfPaintingController::TryRaycastPlayer(Vector2 screenPosition, engine::RaycastHit& hit) const {
    if (!renderCamera || !playerHitCollider) return false;
    const engine::Ray ray = renderCamera->ScreenPointToRay(screenPosition);
    // The collider is switched on for its own rays alone, so no other ray or body ever meets it.
    playerHitCollider->enabled = true;
    // The far plane bounds the ray, so a character too far away to be drawn cannot be painted.
    const bool found = playerHitCollider->Raycast(ray, hit, renderCamera->farClipPlane);
    playerHitCollider->enabled = false;
    return found;
}

// Blends the UVs of the hit triangle's corners by the barycentric weights. Triangle 4 reads index
// entries 12, 13 and 14; corners (0,0), (1,0) and (0,1) with weights 0.5, 0.25 and 0.25 give
// (0.25, 0.25). A number outside the cached data or a result that is not finite falls back to the
// hit's own texture coordinate.
bool SelfPaintingController::TryGetPaintUv(const engine::RaycastHit& hit, Vector2& uv) const {
    // Computed in 64 bits so that a large triangle index cannot overflow; a negative one stays
    // negative and fails the range test.
    const int64_t t = 3 * static_cast<int64_t>(hit.triangleIndex);
    const auto indexCount = static_cast<int64_t>(paintMeshTriangles.size());
    const auto uvCount = static_cast<int64_t>(paintMeshUvs.size());
    if (t >= 0 && t + 2 < indexCount) {
        const int a = paintMeshTriangles[static_cast<size_t>(t)];
        const int b = paintMeshTriangles[static_cast<size_t>(t + 1)];
        const int c = paintMeshTriangles[static_cast<size_t>(t + 2)];
        if (a >= 0 && b >= 0 && c >= 0 && a < uvCount && b < uvCount && c < uvCount) {
            const engine::Vector3 w = hit.barycentricCoordinate;
            const Vector2 mapped = paintMeshUvs[static_cast<size_t>(a)] * w.x +
                                   paintMeshUvs[static_cast<size_t>(b)] * w.y +
                                   paintMeshUvs[static_cast<size_t>(c)] * w.z;
            if (std::isfinite(mapped.x) && std::isfinite(mapped.y)) {
                uv = mapped;
                return true;
            }
        }
    }
    uv = hit.textureCoord;
    // uv has been written even when this is false, so callers may use it only after true.
    return std::isfinite(uv.x) && std::isfinite(uv.y);
}

// ---------------------------------------------------------------------------------------------
// Brush size

float SelfPaintingController::BrushSize01() const {
    // The shared source for CursorSize and TextureRadius, which makes the cursor and the stamp
    // grow together. A missing scrollbar or a value that is not finite counts as the middle, 0.5.
    float s = brushSizeScrollbar ? brushSizeScrollbar->value() : 0.5f;
    if (!std::isfinite(s)) s = 0.5f;
    return engine::Mathf::Clamp01(s);
}

float SelfPaintingController::CursorSize() const {
    // With limits of 20 and 100, a scrollbar at 0.25 gives 40.
    return minimumCursorSize + (maximumCursorSize - minimumCursorSize) * BrushSize01();
}

float SelfPaintingController::TextureRadius() const {
    // The radius is a fraction of the map's width: 0.02 on a map of 512 is about 10 texels. The
    // mobile limit matters because the CPU stamp's work grows with the square of the radius.
    float r = minimumTextureRadius + (maximumTextureRadius - minimumTextureRadius) * BrushSize01();
    if (useMobileCpuPainting) r = std::min(r, mobileMaximumTextureRadius);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Stamping

void SelfPaintingController::PaintAtScreenPosition(Vector2 screenPosition) {
    if (useMobileCpuPainting) {
        if (!TryStampMobilePaint(screenPosition)) return;
        UploadMobilePaintTexture();
        // The CPU path asks for the stroke sound here because TryStampMobilePaint does not;
        // TryStampGpu asks for it itself.
        RequestPaintStroke();
        TracePaint(1);
        return;
    }
    if (TryStampGpu(screenPosition)) TracePaint(1);
}

// Places stamps 0.3 cursor widths apart, but no closer than 4 pixels. A cursor of 40 gives a
// spacing of 12, so a move of 100 pixels takes 9 stamps, while one of 600 would need 50 and is cut
// to the path's limit.
void SelfPaintingController::PaintInterpolated(Vector2 start, Vector2 end) {
    const float spacing = std::max(4.0f, 0.3f * CursorSize());
    const float distance = Vector2::Distance(start, end);
    const int cap = useMobileCpuPainting ? kCpuMaxStrokeStamps : kGpuMaxStrokeStamps;
    float steps = std::ceil(distance / spacing);
    // Infinity or NaN would make the conversion to int below undefined, so such a distance counts
    // as one step.
    if (!std::isfinite(steps)) steps = 1.0f;
    const int n = static_cast<int>(std::clamp(steps, 1.0f, static_cast<float>(cap)));
    int landed = 0;
    // The start was the end of the previous frame's segment; the end point is always stamped.
    for (int i = 1; i <= n; ++i) {
        const Vector2 point = start + (end - start) * (static_cast<float>(i) / static_cast<float>(n));
        if (useMobileCpuPainting ? TryStampMobilePaint(point) : TryStampGpu(point)) ++landed;
    }
    // Points that miss the character are simply left out; if all of them miss, there is no upload,
    // sound or trace.
    if (landed == 0) return;
    if (useMobileCpuPainting) {
        UploadMobilePaintTexture();
        RequestPaintStroke();
    }
    TracePaint(landed);
}

bool SelfPaintingController::TryStampGpu(Vector2 screenPosition) {
    // The stamp reads paintTexture and writes paintScratchTexture, because a shader cannot
    // reliably sample the texture it is drawing into. The swap at the end makes the new result the
    // current map.
    if (!brushStampMaterial || !paintTexture || !paintScratchTexture) return false;
    engine::RaycastHit hit;
    Vector2 uv;
    if (!TryRaycastPlayer(screenPosition, hit) || !TryGetPaintUv(hit, uv)) return false;
    const PaintIds& ids = Ids();
    brushStampMaterial->SetVector(ids.brushUv, {uv.x, uv.y, 0.0f, 0.0f});
    brushStampMaterial->SetColor(ids.brushColor, BrushColour(activeColor));
    brushStampMaterial->SetFloat(ids.brushRadius, TextureRadius());
    brushStampMaterial->SetFloat(ids.brushHardness, brushHardness);
    brushStampMaterial->SetFloat(ids.brushOpacity, brushOpacity);
    // The pair differs only where the previous stamp landed: bring that over, then stamp.
    for (const engine::RectInt& r : scratchBehind)
        engine::Graphics::CopyTexture(*paintTexture, r, *paintScratchTexture);
    // The returned rectangles are where the two textures now differ. After the swap the older
    // texture is the scratch one, so the next stamp has to bring these areas over first.
    scratchBehind =
        engine::Graphics::BlitFootprint(paintTexture.get(), paintScratchTexture.get(), *brushStampMaterial);
    std::swap(paintTexture, paintScratchTexture);
    AssignPaintTextureToPlayer();
    RequestPaintStroke();
    return true;
}

// Changes just the pixel array; the caller uploads it afterwards. True means that the ray met the
// character and a texture coordinate was found.
bool SelfPaintingController::TryStampMobilePaint(Vector2 screenPosition) {
    if (!mobilePaintTexture || mobilePaintPixels.empty()) return false;
    engine::RaycastHit hit;
    Vector2 uv;
    if (!TryRaycastPlayer(screenPosition, hit) || !TryGetPaintUv(hit, uv)) return false;
    const int n = paintTextureResolution;
    // Texels are addressed as y * n + x, so an array of any other size would be read with the
    // wrong row length or past its end.
    if (static_cast<size_t>(n) * static_cast<size_t>(n) != mobilePaintPixels.size()) return false;
    // At least one texel, so that the smallest brush still leaves a mark on a small map.
    const float radius = std::max(1.0f, TextureRadius() * static_cast<float>(n));
    if (!std::isfinite(radius)) return false;
    const int extent = static_cast<int>(std::ceil(radius));
    const int cx = CentreTexel(uv.x, n);
    const int cy = CentreTexel(uv.y, n);
    const Color brush = BrushColour(activeColor);
    const float h = brushHardness;
    const float opacity = brushOpacity;
    // Where the stamp is at full strength the result is the brush itself, whatever was there.
    const bool solidCore = engine::Mathf::Clamp01(opacity) >= 1.0f;
    const Color32 solid(Color(brush.r, brush.g, brush.b, 1.0f));
    const float radiusSquared = radius * radius;
    // Wrapping needs at most one step across an edge while the stamp is narrower than the map.
    auto wrap = [n, extent](int v) {
        // The second remainder is needed because % keeps the sign: with n = 8, -11 gives -3, and
        // then 5.
        if (extent >= n) return (v % n + n) % n;
        return v < 0 ? v + n : (v >= n ? v - n : v);
    };
    for (int dy = -extent; dy <= extent; ++dy) {
        const int y = wrap(cy + dy);
        Color32* row = &mobilePaintPixels[static_cast<size_t>(y) * static_cast<size_t>(n)];
        for (int dx = -extent; dx <= extent; ++dx) {
            // Comparing squares drops the corners of the square box before the square root is
            // taken.
            const float squared = static_cast<float>(dx * dx + dy * dy);
            if (squared > radiusSquared) continue;
            const float d = std::sqrt(squared) / radius;
            if (d > 1.0f) continue;
            // d is 0 at the centre and 1 at the rim. m stays 0 up to the hardness and then climbs
            // to 1, and the next line turns it into a smooth falloff: hardness 0.5, opacity 1 and
            // d = 0.75 give m = 0.5 and a strength of 0.5. Hardness 1 has its own case because the
            // division would be by zero.
            const float m = h == 1.0f ? 0.0f : engine::Mathf::Clamp01((d - h) / (1.0f - h));
            float o = opacity * (1.0f - m * m * (3.0f - 2.0f * m));
            // Written as a negation so that a NaN strength is skipped as well as zero and negative
            // ones.
            if (!(o > 0.0f)) continue;
            o = engine::Mathf::Clamp01(o);
            // A stamp across an edge of the map continues at the opposite edge.
            Color32& pixel = row[wrap(cx + dx)];
            if (solidCore && o >= 1.0f) {
                pixel = solid;
                continue;
            }
            constexpr float kByte = 1.0f / 255.0f;
            const float r = pixel.r * kByte, g = pixel.g * kByte, b = pixel.b * kByte, a = pixel.a * kByte;
            // Colour moves towards the brush and alpha towards 1 by the same share. At o = 0.5 an
            // empty texel gets half the brush colour and alpha 0.5, and a second such stamp brings
            // both to about 0.75.
            pixel = Color32(Color(r + o * (brush.r - r), g + o * (brush.g - g), b + o * (brush.b - b),
                                  a + o * (1.0f - a)));
        }
    }
    return true;
}

void SelfPaintingController::RequestPaintStroke() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayPaintStroke();
}

void SelfPaintingController::TracePaint(int stamps) const {
    if (!engine::Trace::On()) return;
    engine::Trace::Emit("paint", {{"path", useMobileCpuPainting ? "cpu" : "gpu"},
                                  {"size", paintTextureResolution},
                                  {"stamps", stamps}});
}

// ---------------------------------------------------------------------------------------------
// The caught look

void SelfPaintingController::SetEliminatedWhite() {
    eliminated = true;
    // Wipes whichever map is in use: the pixel array is empty on the GPU path, and the render
    // textures are missing on the mobile path.
    if (!mobilePaintPixels.empty()) {
        std::fill(mobilePaintPixels.begin(), mobilePaintPixels.end(), Color32(0, 0, 0, 0));
        UploadMobilePaintTexture();
    }
    if (paintTexture) ClearRenderTexture(paintTexture, Color::clear());
    if (paintScratchTexture) ClearRenderTexture(paintScratchTexture, Color::clear());
    // Both textures were just cleared and so are equal; old rectangles would only cause needless
    // copies.
    scratchBehind.clear();
    for (const auto& m : runtimePlayerMaterials) {
        if (!m) continue;
        m->SetColor(Ids().solidPaintColor, Color::white());
        m->SetFloat(Ids().solidPaintCoverage, 1.0f);
    }
    SetActiveColor(Color::white());
    // Caught in paint mode: the player leaves it as if through the exit button.
    if (isPaintMode) SetPaintMode(false);
}

// ---------------------------------------------------------------------------------------------
// Paint mode

void SelfPaintingController::SetPaintMode(bool on) {
    // A caught hider has nothing left to paint, whatever button is still on screen.
    if (on && (eliminated || !validated)) return;
    // The gesture state is reset in both directions, so a press that began before the switch
    // cannot go on as a stroke or an orbit after it.
    isPaintMode = on;
    // A disabled controller does not claim the pointer; OnEnable sets the flag later from
    // isPaintMode.
    PointerModeActive = on && isActiveAndEnabled();
    BlockCameraLook = false;
    LookTrackpadPressed = false;
    paintedLastFrame = false;
    paintGestureActive = false;
    orbitGestureActive = false;
    brushTargetAlpha = 0.0f;
    activePointerId = -1;
    if (engine::Trace::On()) engine::Trace::Emit("paint_mode", {{"on", on}});
    if (on) {
        if (AudioManager* audio = AudioManager::Instance()) audio->PlayPanelOpen();
        if (movementControlsRoot) movementControlsRoot->SetActive(false);
        if (paintModeRoot) paintModeRoot->SetActive(true);
        if (thirdPersonCamera) {
            const float z = thirdPersonCamera->DefaultPaintZoom();
            // Set without notification because isPaintMode is already true: OnCameraZoomChanged
            // would otherwise pass the zoom on before the camera has entered its paint mode. The
            // zoom is sent by hand after that call.
            if (cameraZoomScrollbar) cameraZoomScrollbar->SetValueWithoutNotify(z);
            thirdPersonCamera->EnterPaintMode();
            thirdPersonCamera->SetPaintZoom(z);
        }
    } else {
        // Drops a pick that is still armed. A capture that has already begun is not stopped here
        // and finishes by itself.
        pickingColor = false;
        pickerGestureStarted = false;
        if (previewRunning) StopRoutine(previewRoutine);
        // Cleared by hand, because a routine that is stopped does not reach its own last line.
        previewRunning = false;
        SetPickerCursorVisible(false);
        RestorePickerButton();
        if (thirdPersonCamera) thirdPersonCamera->ExitPaintMode();
        if (paintModeRoot) paintModeRoot->SetActive(false);
        if (movementControlsRoot) movementControlsRoot->SetActive(true);
    }
    ShowCursor();
}

void SelfPaintingController::ShowCursor() {
    engine::VirtualInput::SetCursorLocked(false);
    engine::VirtualInput::SetCursorVisible(true);
}

void SelfPaintingController::OnBrushSizeChanged(float) {
    if (!brushRectTransform) return;
    // The event's value is ignored in favour of CursorSize, which reads the scrollbar and clamps
    // it, so that Awake and the event give the same result.
    const float size = CursorSize();
    brushRectTransform->SetSizeDelta(Vector2(size, size));
}

void SelfPaintingController::OnCameraZoomChanged(float value) {
    if (isPaintMode && thirdPersonCamera) thirdPersonCamera->SetPaintZoom(value);
}

void SelfPaintingController::HandleScrollWheel() {
    const float w = engine::VirtualInput::mouseScrollDelta().y;
    if (!std::isfinite(w) || std::fabs(w) < 0.001f || !brushSizeScrollbar) return;
    // SetValue is used, not the variant without notification, so that the wheel resizes the cursor
    // through OnBrushSizeChanged just as a drag does. With a sensitivity of 0.05, a wheel step of
    // 1 moves 0.5 to 0.55.
    brushSizeScrollbar->SetValue(engine::Mathf::Clamp01(brushSizeScrollbar->value() + w * scrollSensitivity));
}

// ---------------------------------------------------------------------------------------------
// Pointer logic

void SelfPaintingController::LateUpdate() {
    // Comes before the fade, which moves towards the target alpha chosen in this same frame.
    RunPointerLogic();
    FadeBrush();
}

// Handles one frame in a fixed order: an armed pick first, then an orbit, then painting. The press
// decides the gesture: on the character it paints, beside it it turns the camera, and over the
// paint controls it does neither. That choice holds until the release, even if the pointer crosses
// the character's outline meanwhile.
void SelfPaintingController::RunPointerLogic() {
    BlockCameraLook = false;
    LookTrackpadPressed = lookTrackpad && lookTrackpad->IsPressed() && IsPointerInsideLookTrackpad();
    PointerState pointer;
    // Also taken when the followed finger has vanished, so a gesture cannot stay active without a
    // pointer.
    if (!isPaintMode || !TryGetPointerState(pointer)) {
        EndGestures();
        paintedLastFrame = false;
        brushTargetAlpha = 0.0f;
        StopPaintingLoop();
        return;
    }
    const Vector2 p = pointer.position;
    HandleScrollWheel();
    currentPointerScreenPosition = p;
    MoveBrush(p);
    MovePickerCursor(p);
    // Lets the next frame take a new finger; the rest of this frame works on the pointer state
    // already read.
    if (pointer.released) activePointerId = -1;

    if (pickingColor) {
        EndGestures();
        BlockCameraLook = true;
        ReleaseLookTrackpad();
        brushTargetAlpha = 0.0f;
        paintedLastFrame = false;
        // A pick needs its own press outside the paint controls before a release counts. Otherwise
        // the release of the tap on the picker button could take a colour at once.
        if (pointer.pressed && !IsPointerOverPaintUi(p)) {
            pickerGestureStarted = true;
            SetPickerCursorVisible(true);
        }
        if (pointer.released && pickerGestureStarted && !captureInProgress)
            StartRoutine(CaptureColorAtEndOfFrame(p));
        StopPaintingLoop();
        return;
    }

    bool hit = false;
    bool overUi = false;
    engine::RaycastHit rayHit;
    if (engine::Application::isMobilePlatform() && !pointer.pressed && !paintGestureActive &&
        !orbitGestureActive) {
        // A finger down without painting costs neither a bake nor a ray.
        overUi = IsPointerOverPaintUi(p);
    } else {
        // A press forces a new bake, because the choice between painting and orbiting hangs on
        // this ray. Later frames accept a slightly older pose.
        UpdateAnimatedHitSurface(pointer.pressed);
        hit = TryRaycastPlayer(p, rayHit);
        overUi = IsPointerOverPaintUi(p);
        if (pointer.pressed) {
            lastOrbitScreenPosition = p;
            paintGestureActive = hit && !overUi;
            orbitGestureActive = !hit && !overUi;
            paintedLastFrame = false;
        }
    }

    if (orbitGestureActive) {
        paintedLastFrame = false;
        BlockCameraLook = true;
        brushTargetAlpha = 0.0f;
        // On the press frame the last position was just set to p and the delta would be zero, so
        // turning begins with the next held frame. A move from (100, 100) to (110, 100) then
        // passes on (10, 0).
        if (pointer.held && !pointer.pressed && thirdPersonCamera)
            thirdPersonCamera->ApplyPaintOrbitDelta(p - lastOrbitScreenPosition);
        if (pointer.held) lastOrbitScreenPosition = p;
        if (pointer.released) orbitGestureActive = false;
        StopPaintingLoop();
        return;
    }

    const bool canPaint = hit && !overUi;
    if (paintGestureActive) {
        BlockCameraLook = true;
        ReleaseLookTrackpad();
        brushTargetAlpha = brushPaintingAlpha;
        if (canPaint && pointer.held) {
            // A single dab at the press or after a gap, otherwise a line from the last painted
            // point. The test on paintedLastFrame keeps a pointer that left the character and came
            // back from painting across the gap.
            if (pointer.pressed || !paintedLastFrame)
                PaintAtScreenPosition(p);
            else
                PaintInterpolated(lastPaintScreenPosition, p);
            lastPaintScreenPosition = p;
            paintedLastFrame = true;
        } else {
            // The gesture itself goes on, so painting resumes when the pointer returns to the
            // character while still held.
            paintedLastFrame = false;
            StopPaintingLoop();
        }
    } else {
        paintedLastFrame = false;
        StopPaintingLoop();
        brushTargetAlpha = canPaint ? brushHoverAlpha : 0.0f;
    }

    // Has to follow the paint branch, which has just set the painting alpha; on release the brush
    // drops to its hover alpha, or to 0 away from the character.
    if (pointer.released) {
        EndGestures();
        paintedLastFrame = false;
        StopPaintingLoop();
        brushTargetAlpha = canPaint ? brushHoverAlpha : 0.0f;
    }
}

// Touches come before the mouse: while any finger is reported the mouse is not read, even if no
// finger qualifies. False means that there is no pointer to act on, which on mobile is also the
// case without touches.
bool SelfPaintingController::TryGetPointerState(PointerState& state) {
    if (engine::Input::touchCount() > 0) {
        engine::Touch touch;
        if (!TrySelectTouch(touch)) return false;
        state.position = touch.position;
        state.pressed = touch.phase == engine::TouchPhase::Began;
        state.held = touch.phase == engine::TouchPhase::Began || touch.phase == engine::TouchPhase::Moved ||
                     touch.phase == engine::TouchPhase::Stationary;
        state.released =
            touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled;
        return true;
    }
    if (engine::Application::isMobilePlatform()) return false;
    const engine::Vector3 mouse = engine::VirtualInput::mousePosition();
    state.position = Vector2(mouse.x, mouse.y);
    state.pressed = engine::VirtualInput::GetMouseButtonDown(0);
    state.held = engine::VirtualInput::GetMouseButton(0);
    state.released = engine::VirtualInput::GetMouseButtonUp(0);
    return true;
}

// Follows one finger from its first frame to its last. A finger is taken up only in its Began
// phase and off the paint controls, so a second finger does not disturb a stroke, and one that
// started on a slider does not become a brush by sliding off it.
bool SelfPaintingController::TrySelectTouch(engine::Touch& touch) {
    const int count = engine::Input::touchCount();
    if (activePointerId >= 0) {
        for (int i = 0; i < count; ++i) {
            engine::Touch t = engine::Input::GetTouch(i);
            if (t.fingerId == activePointerId) {
                touch = t;
                return true;
            }
        }
        // The followed finger is no longer reported. Forgetting it here lets the loop below take
        // up a new one in the same call.
        activePointerId = -1;
    }
    for (int i = 0; i < count; ++i) {
        engine::Touch t = engine::Input::GetTouch(i);
        if (t.phase == engine::TouchPhase::Began && !IsPointerOverPaintUi(t.position)) {
            activePointerId = t.fingerId;
            touch = t;
            return true;
        }
    }
    return false;
}

bool SelfPaintingController::IsPointerOverPaintUi(Vector2 point) const {
    // Overlay canvases only: their rectangles are tested without a camera.
    if (paintUiRoot && engine::RectTransformUtility::RectangleContainsScreenPoint(paintUiRoot.get(), point))
        return true;
    // Tested on its own so that the zoom scrollbar counts even where it lies outside paintUiRoot's
    // rectangle.
    if (cameraZoomScrollbar) {
        auto* rect = engine::RectTransform::Of(cameraZoomScrollbar->transform());
        if (rect && engine::RectTransformUtility::RectangleContainsScreenPoint(rect, point)) return true;
    }
    return false;
}

// One finger inside the area is enough, but a finger that has ended or been cancelled does not
// count. Without touches the mouse counts only off mobile and while button 0 is held.
bool SelfPaintingController::IsPointerInsideLookTrackpad() const {
    if (!lookTrackpad) return false;
    const engine::Rect area = lookTrackpad->ScreenRect();
    if (area.width <= 0.0f || area.height <= 0.0f) return false;
    const int touches = engine::Input::touchCount();
    if (touches > 0) {
        for (int i = 0; i < touches; ++i) {
            engine::Touch t = engine::Input::GetTouch(i);
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
            if (lookTrackpad->ContainsScreenPoint(t.position)) return true;
        }
        return false;
    }
    if (engine::Application::isMobilePlatform() || !engine::VirtualInput::GetMouseButton(0)) return false;
    const engine::Vector3 mouse = engine::VirtualInput::mousePosition();
    return lookTrackpad->ContainsScreenPoint(Vector2(mouse.x, mouse.y));
}

void SelfPaintingController::MoveBrush(Vector2 point) {
    if (brushRectTransform) brushRectTransform->SetPosition(engine::Vector3(point.x, point.y, 0.0f));
}

void SelfPaintingController::MovePickerCursor(Vector2 point) {
    if (!pickerCursorRectTransform) return;
    // The rectangle is in canvas units and the position in pixels, hence the scale factor: a width
    // of 64 at scale 1.5 puts the centre 48 pixels left of the pointer.
    const float scale = brushCanvas ? brushCanvas->scaleFactor() : 1.0f;
    const engine::Rect r = pickerCursorRectTransform->rect();
    // The pointer sits at the cursor's lower right corner.
    pickerCursorRectTransform->SetPosition(
        engine::Vector3(point.x - 0.5f * r.width * scale, point.y + 0.5f * r.height * scale, 0.0f));
}

void SelfPaintingController::FadeBrush() {
    if (!brushCanvasGroup) return;
    const float current = brushCanvasGroup->alpha();
    // Unscaled time lets the brush fade while game time is stopped. A speed of 8 and a frame of
    // 0.02 seconds change alpha by at most 0.16.
    const float step = brushFadeSpeed * engine::Time::unscaledDeltaTime();
    brushCanvasGroup->SetAlpha(engine::Mathf::MoveTowards(current, brushTargetAlpha, step));
}

void SelfPaintingController::EndGestures() {
    paintGestureActive = false;
    orbitGestureActive = false;
}

void SelfPaintingController::ReleaseLookTrackpad() {
    if (lookTrackpad) lookTrackpad->ReleaseAllTouches();
}

void SelfPaintingController::StopPaintingLoop() {
    if (AudioManager* audio = AudioManager::Instance()) audio->SetPainting(false);
}

// ---------------------------------------------------------------------------------------------
// Colour picker and display

void SelfPaintingController::BeginColorPicking() {
    // A pick may not start while a capture waits for the end of the frame, because the end of that
    // capture would take the tint off the newly armed button.
    if (!isPaintMode || captureInProgress) return;
    EndGestures();
    pickingColor = true;
    pickerGestureStarted = false;
    paintedLastFrame = false;
    // On mobile there is no pointer to follow yet, so RunPointerLogic shows the cursor at the
    // press.
    SetPickerCursorVisible(!engine::Application::isMobilePlatform());
    // The preview of an earlier pick may still be waiting out its interval. Left alone, it would
    // see pickingColor true again and run beside the new one.
    if (previewRunning) StopRoutine(previewRoutine);
    previewRunning = true;
    previewRoutine = StartRoutine(PreviewPickerColor());
    if (pickerButton && pickerButton->targetGraphic) {
        Color tint = kPickerActiveTint;
        tint.a = normalPickerColor.a;
        pickerButton->targetGraphic->SetColor(tint);
    }
}

engine::Routine SelfPaintingController::PreviewPickerColor() {
    while (pickingColor) {
        engine::ScreenCapture::RequestFrame();
        co_await engine::EndOfFrame();
        // The pick may have ended during the wait, and a late preview would then overwrite the
        // colour on display.
        if (!pickingColor) break;
        // Phones show the colour only once it is picked: the preview never captures there.
        if (!engine::Application::isMobilePlatform()) {
            Color c = ReadCapturedScreenColor(currentPointerScreenPosition);
            c.a = 1.0f;
            // Changes just the swatch and its text; activeColor stays the same until
            // CaptureColorAtEndOfFrame sets it.
            SetColorDisplay(c);
        }
        co_await engine::RealSeconds(kPreviewInterval);
    }
    previewRunning = false;
}

engine::Routine SelfPaintingController::CaptureColorAtEndOfFrame(Vector2 screenPosition) {
    // Clearing this ends the preview loop, and captureInProgress takes over as the guard against a
    // second capture or a new pick until this routine is done.
    pickingColor = false;
    pickerGestureStarted = false;
    captureInProgress = true;
    // Hidden before the frame is captured, so that the cursor's own pixels are not what gets
    // picked.
    SetPickerCursorVisible(false);
    engine::ScreenCapture::RequestFrame();
    co_await engine::EndOfFrame();
    // A catch during the capture keeps the white look.
    if (!eliminated) {
        Color c = ReadCapturedScreenColor(screenPosition);
        c.a = 1.0f;
        SetActiveColor(c);
    }
    captureInProgress = false;
    RestorePickerButton();
}

// Goes by the fraction of the screen, so the captured frame may have another size: x = 540 on a
// screen 1080 wide is 0.5, which in a frame 720 wide gives 359.5 and rounds to the even 360.
// Points outside the screen take the nearest edge, and a failed capture gives black.
Color SelfPaintingController::ReadCapturedScreenColor(Vector2 p) {
    std::shared_ptr<engine::Texture2D> frame = engine::ScreenCapture::CaptureScreenshotAsTexture();
    if (!frame || frame->width() <= 0 || frame->height() <= 0) return Color::black();
    const int sw = engine::Screen::width();
    const int sh = engine::Screen::height();
    float fx = sw > 0 ? p.x / static_cast<float>(sw) : 0.0f;
    float fy = sh > 0 ? p.y / static_cast<float>(sh) : 0.0f;
    fx = std::isfinite(fx) ? engine::Mathf::Clamp01(fx) : 0.0f;
    fy = std::isfinite(fy) ? engine::Mathf::Clamp01(fy) : 0.0f;
    const int x = std::clamp(RoundEven(fx * static_cast<float>(frame->width() - 1)), 0, frame->width() - 1);
    const int y = std::clamp(RoundEven(fy * static_cast<float>(frame->height() - 1)), 0, frame->height() - 1);
    const Color c = frame->GetPixel(x, y);
    return {c.r, c.g, c.b, 1.0f};
}

void SelfPaintingController::SetActiveColor(Color color) {
    // Stored as given; channels that are not finite are replaced when the colour is displayed and,
    // in BrushColour, when it is stamped.
    activeColor = color;
    if (brushImage) {
        const Color f = Finite(color);
        brushImage->SetColor(Color(f.r, f.g, f.b, 1.0f));
    }
    SetColorDisplay(color);
}

std::string SelfPaintingController::HexText(Color color) {
    // Alpha is left out of the text: (1, 0.5, 0) gives #FF8000, since 127.5 rounds to the even
    // 128.
    const Color32 bytes(Finite(color));
    return fmt::format("#{:02X}{:02X}{:02X}", bytes.r, bytes.g, bytes.b);
}

bool SelfPaintingController::NeedsDarkText(Color color) {
    // The weighted sum is the relative luminance, which is defined on linear values. Pure green
    // reaches 0.7152 and gets black text; pure red stays at 0.2126 and gets white, as does a mid
    // grey of 0.5, which is about 0.21 in linear terms.
    const Color l = Finite(color).linear();
    return 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b > 0.45f;
}

void SelfPaintingController::SetColorDisplay(Color color) {
    if (pickedColorTarget) pickedColorTarget->SetColor(Finite(color));
    if (hexColorLabel) {
        hexColorLabel->SetText(HexText(color));
        hexColorLabel->SetColor(NeedsDarkText(color) ? Color::black() : Color::white());
    }
}

void SelfPaintingController::SetPickerCursorVisible(bool visible) {
    if (pickerCursor) pickerCursor->SetActive(visible);
}

void SelfPaintingController::RestorePickerButton() {
    if (pickerButton && pickerButton->targetGraphic) pickerButton->targetGraphic->SetColor(normalPickerColor);
}
