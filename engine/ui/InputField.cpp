/*
 * Edits a string from the keyboard and mirrors it in a label and a placeholder. A click focuses
 * the field, ProcessKeyboard then turns input into edits, and each edit goes through Set, which
 * applies the limit, refreshes the display and notifies last. Focus is held twice, in `focused`
 * and in the UI system's `focusedField`, and ActivateInputField and DeactivateInputField keep the
 * two in step.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Text and listeners are copied but focus is not, so a copy of a focused field starts unfocused.
InputField::InputField(const InputField& other)
    : Selectable(other),
      textComponent(other.textComponent),
      placeholder(other.placeholder),
      contentType(other.contentType),
      characterLimit(other.characterLimit),
      onValueChanged(other.onValueChanged),
      onEndEdit(other.onEndEdit),
      onSubmit(other.onSubmit),
      value(other.value) {}

void InputField::SetText(std::string text) {
    Set(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Set(std::move(text), false);
}

void InputField::Set(std::string text, bool notify) {
    if (characterLimit > 0) {
        std::u32string chars = FontMetrics::DecodeUtf8(text);
        if (chars.size() > static_cast<size_t>(characterLimit)) {
            chars.resize(static_cast<size_t>(characterLimit));
            text = FontMetrics::EncodeUtf8(chars);
        }
    }
    // Compared after trimming: with a limit of 3 and the value "abc", setting "abcd" raises
    // nothing. The display is still refreshed, in case the label or placeholder no longer matches.
    if (text == value) {
        ShowText();
        return;
    }
    value = std::move(text);
    ShowText();
    if (notify) onValueChanged.Invoke(value);
}

void InputField::ShowText() {
    if (Text* t = textComponent.get()) t->SetText(value);
    if (Graphic* p = placeholder.get()) {
        bool show = value.empty();
        if (p->gameObject()->activeSelf() != show) p->gameObject()->SetActive(show);
    }
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UISystem& ui = UISystem::Get();
    // The other field ends its edit first, so its onEndEdit runs before this field takes the
    // focus.
    if (InputField* other = ui.focusedField.get(); other && other != this) other->DeactivateInputField();
    focused = true;
    ui.focusedField = this;
    EventSystem* es = EventSystem::current();
    if (es && es->currentSelectedGameObject() != gameObject()) es->SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the listeners run, so a nested call from onEndEdit or from a deselection
    // returns at once and the event is raised once.
    focused = false;
    if (UISystem* ui = UISystem::Find(); ui && ui->focusedField == this) ui->focusedField = nullptr;
    onEndEdit.Invoke(value);
}

// Judges a character against the present value, as typing appends at the end: '-' passes only into
// an empty field, and '.' only while there is none, so "1.5" refuses a second one. Control
// characters are refused for each content type. SetText does not come through here.
bool InputField::Accepts(char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
            return true;
        case ContentType::IntegerNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && value.empty());
        case ContentType::DecimalNumber:
            return (c >= U'0' && c <= U'9') || (c == U'-' && value.empty()) ||
                   (c == U'.' && value.find('.') == std::string::npos);
        case ContentType::Alphanumeric:
            return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
    return false;
}

void InputField::Insert(char32_t c) {
    if (!Accepts(c)) return;
    if (characterLimit > 0 && FontMetrics::DecodeUtf8(value).size() >= static_cast<size_t>(characterLimit))
        return;
    char32_t one[1] = {c};
    Set(value + FontMetrics::EncodeUtf8(std::u32string_view(one, 1)), true);
}

// Works on bytes: "aé" is 61 C3 A9, so the cut moves from 2 back to 1 and leaves "a".
void InputField::Backspace() {
    if (value.empty()) return;
    size_t cut = value.size() - 1;
    // Step back over continuation bytes to the start of the last character.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut;
    Set(value.substr(0, cut), true);
}

// Listeners get onSubmit first and onEndEdit after it, while the field still counts as focused
// during onSubmit.
void InputField::Submit() {
    onSubmit.Invoke(value);
    DeactivateInputField();
}

void InputField::ProcessKeyboard(std::string_view typed, bool backspace, bool enter) {
    if (!focused) return;
    bool typedBackspace = false, typedEnter = false;
    for (char32_t c : FontMetrics::DecodeUtf8(typed)) {
        // An Enter in the text, or a listener, can end the focus midway; the characters after it
        // are dropped.
        if (!focused) return;
        if (c == U'\b') {
            typedBackspace = true;
            Backspace();
        } else if (c == U'\n' || c == U'\r') {
            typedEnter = true;
            Submit();
        } else {
            Insert(c);
        }
    }
    // One key press can arrive both as a character and as a key flag. The flag counts only when
    // the text held no such character, so a press is not applied twice.
    if (focused && backspace && !typedBackspace) Backspace();
    if (focused && enter && !typedEnter) Submit();
}

bool InputField::HandlesPointerEvent(PointerEventType type) const {
    return type == PointerEventType::PointerClick || Selectable::HandlesPointerEvent(type);
}

void InputField::OnPointerEvent(PointerEventType type, PointerEventData& data) {
    Selectable::OnPointerEvent(type, data);
    if (type == PointerEventType::PointerClick) ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    ShowText();
}

void InputField::OnDisable() {
    // Disabling a focused field ends its edit, so onEndEdit is raised here too.
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace engine
