#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry. A click on it gives it the keyboard focus (one field at a time has it);
// pressing anywhere else, or Enter, takes it away. While focused it takes the UTF-8 text typed
// this frame, Backspace removes the last character and Enter submits. Every edit (a character
// typed or removed) raises onValueChanged once with the new text; SetTextWithoutNotify never
// does. Its text shows in `textComponent`, and `placeholder` shows while the text is empty.
class InputField : public Selectable {
public:
    PLEXO_COMPONENT(InputField, 0)
    InputField() = default;
    InputField(const InputField& other);

    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    // Set with the scene.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0 for none; counted in characters, not bytes

    const std::string& text() const { return value; }
    // Raises onValueChanged when the text changes.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);

    bool isFocused() const { return focused; }
    void ActivateInputField();
    // Ends editing (onEndEdit) when it was focused.
    void DeactivateInputField();

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;

    // One frame of keyboard input while focused: the typed text (which may itself hold '\b' for
    // Backspace and '\n' or '\r' for Enter), then a Backspace and an Enter key press.
    void ProcessKeyboard(std::string_view typed, bool backspace, bool enter);

    bool HandlesPointerEvent(PointerEventType type) const override;
    void OnPointerEvent(PointerEventType type, PointerEventData& data) override;
    void OnDeselect() override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Set(std::string text, bool notify);
    bool Accepts(char32_t c) const;
    void Insert(char32_t c);
    void Backspace();
    void Submit();
    void ShowText();

    std::string value;
    bool focused = false;
};

}  // namespace engine
