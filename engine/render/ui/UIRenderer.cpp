/*
 * Draws the UI as an overlay pass over the render system's output. Draw walks the UI system's draw
 * list, builds each graphic's geometry into `scratch`, finds or refreshes its cached mesh and
 * queues it in `pending`. Only when all glyphs are placed is the atlas uploaded and the queue sent
 * to the backend. Meshes are kept by graphic and textures by sprite, so unchanged content is not
 * uploaded again. The constructor also installs the loaded fonts as the metrics for label layout,
 * and the destructor takes them out.
 */
#include "engine/render/ui/UIRenderer.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/render/backend/RenderBackend.h"
#include "engine/render/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Screen pixels (origin bottom-left) to clip space; every UI vertex lands on depth 0.
Matrix4x4 ScreenProjection(float width, float height) {
    // Maps 0..width to -1..1: on a screen 1920 wide, x = 960 gives 0 and x = 1920 gives 1.
    Matrix4x4 p = Matrix4x4::identity();
    p(0, 0) = 2.0f / width;
    p(1, 1) = 2.0f / height;
    p(2, 2) = 0.0f;
    p(0, 3) = -1.0f;
    p(1, 3) = -1.0f;
    return p;
}

}  // namespace

UIRenderer::UIRenderer(RenderSystem& system)
    : system(system), active(system.backend().drawsPixels()), material(Shader::Find("UI/Default")) {
    material.SetName("UI Default");
    // A backend that draws no pixels gets no fonts, so the installed metrics are left as they
    // were.
    if (active) LoadFonts();
    // The callback holds `this`, so the destructor has to remove it before the object goes.
    system.SetOverlayPass([this] { Draw(); });
}

UIRenderer::~UIRenderer() {
    system.SetOverlayPass(nullptr);
    // Resets the metrics only if this renderer installed its own.
    if (metricsInstalled) FontMetrics::UseFixed();
}

void UIRenderer::LoadFonts() {
    std::string error;
    fonts.regular = Font::Load(Font::kRegularPath, error);
    // Bold is tried only after the regular face loads, so `error` still holds the reason for the
    // first failure.
    if (fonts.regular) fonts.bold = Font::Load(Font::kBoldPath, error);
    if (!fonts.regular || !fonts.bold) {
        Log::Warning("The UI font is missing (" + error + "); labels are not drawn.");
        if (!fonts.bold) fonts.bold = fonts.regular;  // bold falls back to the regular face
        if (!fonts.regular) return;
    }
    // The functions capture a copy of the shared pointers, which keeps the fonts alive for as long
    // as the metrics stay installed. The italic flag is ignored because italic text is the upright
    // face slanted, with the same advances. Line height and ascent come from the regular face, so
    // bold text keeps the same line spacing.
    LabelFonts installed = fonts;
    FontMetrics::Install(
        [installed](char32_t c, float size, bool bold, bool) { return installed.For(bold).Glyph(c, size); },
        [installed](float size) { return installed.regular->LineHeight(size); },
        [installed](float size) { return installed.regular->Ascent(size); });
    metricsInstalled = true;
}

std::shared_ptr<Texture> UIRenderer::TextureOf(const std::shared_ptr<Sprite>& sprite) {
    if (!sprite || sprite->width() <= 0 || sprite->height() <= 0) return nullptr;
    // The slot is found by address, which a new sprite may reuse after an old one dies. The weak
    // reference tells the two apart, and a changed size also calls for a new texture.
    SpriteTexture& slot = sprites[sprite.get()];
    if (slot.sprite.lock() != sprite || !slot.texture || slot.texture->width() != sprite->width() ||
        slot.texture->height() != sprite->height()) {
        slot = SpriteTexture{};
        slot.sprite = sprite;
        slot.texture = std::make_shared<Texture2D>(sprite->width(), sprite->height());
        slot.texture->SetName(sprite->name());
        slot.texture->SetWrapMode(TextureWrapMode::Clamp);
    }
    // Pixels are copied again only when the sprite's version differs from the one last uploaded.
    if (slot.version != sprite->version()) {
        slot.texture->SetPixels32(sprite->pixels());
        slot.texture->Apply(false);
        slot.version = sprite->version();
    }
    return slot.texture;
}

// Fills `out`, `texture` and `tint` for one graphic and returns false when there is nothing to
// draw. The texture stays null for labels, which use the atlas, and for images without a usable
// sprite.
bool UIRenderer::BuildGeometry(Graphic& graphic, UIGeometry& out, std::shared_ptr<Texture>& texture,
                               Color& tint, float alpha) {
    out.Clear();
    texture = nullptr;
    RectTransform* rt = graphic.rectTransform();
    if (!rt) return false;
    // A label flipped vertically has a negative scale; without the absolute value its glyphs would
    // be clamped to a raster size of one pixel.
    const float pixelScale = std::fabs(rt->lossyScale().y);
    if (graphic.HasKind(UIKind::kImage)) {
        auto* image = static_cast<Image*>(&graphic);
        out.AddImage(*image, rt->rect());
        texture = TextureOf(image->sprite);
        tint = graphic.drawColor();
    } else if (auto* rich = dynamic_cast<RichText*>(&graphic)) {
        // The label's own colour is in its vertex colours; a selectable's tint comes on top.
        TextGeometry::AddRichText(*rich, fonts, atlas, pixelScale, out);
        tint = graphic.tintColor();
    } else if (auto* text = dynamic_cast<Text*>(&graphic)) {
        TextGeometry::AddText(*text, rt->rect(), fonts, atlas, pixelScale, out);
        tint = graphic.drawColor();
    } else {
        return false;
    }
    tint.a *= alpha;
    return !out.empty();
}

Mesh& UIRenderer::MeshFor(Graphic& graphic, const UIGeometry& geometry) {
    Cached& c = meshes[Ref<Graphic>(&graphic)];
    // Marks the mesh as used in this frame, which is what DropUnused goes by.
    c.frame = frame;
    // Unchanged geometry keeps its GPU copy.
    if (c.mesh.vertexCount() == 0 || !(c.geometry == geometry)) {
        // Keeps a copy to compare with next time, since the caller's geometry is overwritten by
        // the next graphic.
        c.geometry = geometry;
        c.mesh.SetName(graphic.name());
        c.mesh.MarkDynamic();
        c.mesh.Clear();
        c.mesh.SetVertices(geometry.positions);
        c.mesh.SetUVs(geometry.uvs);
        c.mesh.SetColors32(geometry.colors);
        c.mesh.SetTriangles(geometry.indices, 0, false);
    }
    return c.mesh;
}

void UIRenderer::DropUnused() {
    // A graphic that wasn't built in this frame loses its mesh and gets a new one when it shows
    // again. Sprite textures last as long as their sprite, shown or not.
    std::erase_if(meshes, [this](const auto& entry) { return !entry.first || entry.second.frame != frame; });
    std::erase_if(sprites, [](const auto& entry) { return entry.second.sprite.expired(); });
}

void UIRenderer::Draw() {
    // Raised before any mesh is stamped, so that older stamps no longer match.
    ++frame;
    drawn = 0;
    UISystem* ui = active ? UISystem::Find() : nullptr;
    if (!ui) return;
    ui->PrepareForDrawing();

    // Every glyph is in the atlas before anything draws; if the atlas had to start again, the
    // labels built before that point are built once more.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The generation also changes when the atlas grows, because that shrinks the uvs already
        // written to earlier labels.
        const uint64_t generation = atlas.generation();
        // The second attempt starts from an empty queue, or graphics would be drawn twice.
        pending.clear();
        for (const UIDrawItem& item : ui->DrawList()) {
            Graphic* g = item.graphic.get();
            if (!g || item.alpha <= 0.0f) continue;
            std::shared_ptr<Texture> texture;
            Color tint;
            if (!BuildGeometry(*g, scratch, texture, tint, item.alpha)) continue;
            // Fully transparent: nothing to see, so no pixels to fill (the pointer still finds it).
            if (tint.a <= 0.0f) continue;
            const bool text = !g->HasKind(UIKind::kImage);
            pending.push_back(
                Pending{&MeshFor(*g, scratch), texture, text, tint, g->transform()->localToWorldMatrix()});
        }
        if (atlas.generation() == generation) break;
    }
    // Has to come before the draws, which sample the uploaded texture and not the CPU copy.
    atlas.Apply();

    RenderBackend& backend = system.backend();
    backend.BeginPass(nullptr, {0, 0, backend.drawableWidth(), backend.drawableHeight()});
    FrameConstants view;
    // Positions are in Screen pixels while the pass covers the backend's drawable size, so the UI
    // still spans the whole target when the two differ.
    view.projection =
        ScreenProjection(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    static const int colorId = Shader::PropertyToID("_Color");
    static const int textureId = Shader::PropertyToID("_MainTex");
    MaterialPropertyBlock block;
    // The queue keeps the draw list's order; with every vertex at the same depth, depth can't sort
    // overlapping graphics.
    for (const Pending& p : pending) {
        block.Clear();
        block.SetColor(colorId, p.tint);
        // The atlas texture is fetched here and not while building, because growing or clearing
        // replaces the texture object.
        block.SetTexture(textureId, p.text ? atlas.texture() : p.texture);
        DrawCommand command;
        command.mesh = p.mesh;
        command.material = &material;
        command.properties = &block;
        command.objectToWorld = p.objectToWorld;
        backend.Draw(view, command);
        ++drawn;
    }
    // Comes after the loop because the queue holds pointers to cached meshes.
    DropUnused();
}

}  // namespace engine
