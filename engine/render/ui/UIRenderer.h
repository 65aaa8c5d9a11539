#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ui/GlyphAtlas.h"
#include "engine/render/ui/TextGeometry.h"
#include "engine/render/ui/UIGeometry.h"

namespace engine {

class Graphic;
class RenderSystem;
class Sprite;
class Texture2D;

// Draws the UI in a RenderSystem's overlay pass, over the scene: the canvases in the UI's draw
// order, each graphic as a mesh in screen pixels with the "UI/Default" shader. Images show their
// sprite (or plain colour) and fill; labels draw DejaVu Sans glyphs; the alpha of the canvas
// groups above a graphic multiplies its colour.
//
// While one draws pixels, labels lay out with the font's real metrics, so what is measured is
// what is drawn; on a null backend it draws nothing and the fixed headless metrics stay.
// Destroy it before its RenderSystem.
class UIRenderer {
public:
    explicit UIRenderer(RenderSystem& system);
    ~UIRenderer();
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    // False when there is nothing to draw with (a null backend) or the fonts are missing; labels
    // are then not drawn.
    bool drawsText() const { return fonts.loaded(); }
    // Graphics drawn in the last frame.
    int drawnLastFrame() const { return drawn; }

    // The overlay pass: lays the UI out and draws it.
    void Draw();

private:
    struct Cached {
        UIGeometry geometry;
        Mesh mesh;
        int frame = 0;
    };
    // A graphic ready to draw, once every label's glyphs are in the atlas.
    struct Pending {
        Mesh* mesh;
        std::shared_ptr<Texture> texture;
        bool text;
        Color tint;
        Matrix4x4 objectToWorld;
    };
    struct SpriteTexture {
        std::weak_ptr<Sprite> sprite;
        uint64_t version = 0;
        std::shared_ptr<Texture2D> texture;
    };

    bool BuildGeometry(Graphic& graphic, UIGeometry& out, std::shared_ptr<Texture>& texture, Color& tint,
                       float alpha);
    std::shared_ptr<Texture> TextureOf(const std::shared_ptr<Sprite>& sprite);
    Mesh& MeshFor(Graphic& graphic, const UIGeometry& geometry);
    void DropUnused();
    void LoadFonts();

    RenderSystem& system;
    bool active = false;  // the backend draws pixels
    bool metricsInstalled = false;
    LabelFonts fonts;
    GlyphAtlas atlas;
    Material material;
    std::map<Ref<Graphic>, Cached> meshes;
    std::map<const Sprite*, SpriteTexture> sprites;
    UIGeometry scratch;
    std::vector<Pending> pending;  // kept between frames
    int frame = 0;
    int drawn = 0;
};

}  // namespace engine
