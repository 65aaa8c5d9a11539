#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A plain text label: its text is shown as written (no markup). Changing the text writes a
// "text" trace event.
class Text : public Graphic {
public:
    PLEXO_COMPONENT(Text, 0)

    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    const std::string& text() const { return value; }
    void SetText(std::string text);

    // Set with the scene.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;

    // The width and height of the text with the headless font metrics.
    float preferredWidth() const;
    float preferredHeight() const;

private:
    std::string value;
};

}  // namespace engine
