/*
 * Creates UI objects for the scene builders, with layout, pictures, text and buttons set up in
 * single calls. The layout helpers hand back the new RectTransform, whose game object the caller
 * passes on to AddImage or the text helpers; MakeButton chains these steps itself. The returned
 * pointers are there for further setup, such as a sprite or a listener.
 */
#include "content/kit/UiKit.h"

namespace content {

using engine::Vector2;

engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    auto* go = engine::GameObject::Create(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->uiScaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = Vector2(1280, 720);
    // Weighs width and height equally when scaling from the reference, so neither axis alone sets
    // the scale.
    canvas->matchWidthOrHeight = 0.5f;
    return canvas;
}

engine::RectTransform* UiObject(const std::string& name, engine::Transform* parent, Vector2 anchor,
                                Vector2 position, Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    // The pivot equals the anchor, so an offset runs from a corner or edge of the parent to the
    // matching one of the object: anchor (1, 1) with position (-10, -10) keeps the top right
    // corner 10 in from the parent's.
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

engine::RectTransform* Stretched(const std::string& name, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors(Vector2(0, 0), Vector2(1, 1));
    rect->SetOffsetMin(Vector2(0, 0));
    rect->SetOffsetMax(Vector2(0, 0));
    return rect;
}

engine::Image* AddImage(engine::GameObject* go, engine::Color color, std::shared_ptr<engine::Sprite> sprite) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    image->sprite = std::move(sprite);
    return image;
}

engine::Text* AddText(engine::GameObject* go, const std::string& text, int size, engine::Color color,
                      engine::TextAnchor alignment) {
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = size;
    label->SetColor(color);
    label->alignment = alignment;
    // Text lets clicks through, so a caption does not take them from the button beneath it.
    label->raycastTarget = false;
    return label;
}

engine::RichText* AddRichText(engine::GameObject* go, const std::string& text, float size,
                              engine::Color color, engine::TextAnchor alignment) {
    auto* label = go->AddComponent<engine::RichText>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(alignment);
    label->raycastTarget = false;
    return label;
}

engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Vector2 anchor,
                           Vector2 position, Vector2 size, const std::string& caption, engine::Color color) {
    auto* rect = UiObject(name, parent, anchor, position, size);
    AddImage(rect->gameObject(), color);
    auto* button = rect->gameObject()->AddComponent<engine::Button>();
    // An empty caption makes no "Text" child at all, so a later Find("Text") on such a button has
    // nothing to return.
    if (!caption.empty()) {
        auto* label = Stretched("Text", rect);
        AddText(label->gameObject(), caption, 22, engine::Color::white());
    }
    return button;
}

}  // namespace content
