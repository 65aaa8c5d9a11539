/*
 * Drives a text input field with fed characters, key presses and scripted clicks, and compares its
 * text, focus, placeholder and event lists with exact expectations. Typed input is queued through
 * the static Input calls and takes effect in the next world.Step(), while a scripted click changes
 * focus at once. The vectors that listeners append to are declared before the world, so they
 * outlive the components holding those listeners. The last test passes characters and key flags
 * straight to the field instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestHelpers.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

using Texts = std::vector<std::string>;

struct Field {
    InputField* field;
    Text* text;
    Text* placeholder;
};

// Called with a TestWorld already alive. The labels are children of the box that carries the
// field, and "Elsewhere" lies apart from it, giving tests something else to click. The returned
// pointers own nothing.
Field MakeField() {
    uitest::MakeEventSystem();
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    uitest::MakeImage("Elsewhere", canvas->transform(), {600, 100}, {100, 100});
    Image* box = uitest::MakeImage("User Name", canvas->transform(), {100, 100}, {300, 60});
    auto* field = box->gameObject()->AddComponent<InputField>();
    auto* text = GameObject::Create("Text", box->transform())->AddComponent<Text>();
    auto* placeholder = GameObject::Create("Placeholder", box->transform())->AddComponent<Text>();
    // With both labels out of raycasting, a click in the middle of the box meets the box's own
    // image and not a label drawn over it.
    placeholder->raycastTarget = false;
    text->raycastTarget = false;
    placeholder->SetText("Enter your name");
    field->textComponent = text;
    field->placeholder = placeholder;
    return {field, text, placeholder};
}

// Press and release are fed before one step, so a call counts as one full key press and leaves no
// key held for later frames.
void Key(TestWorld& world, KeyCode key) {
    Input::FeedKey(key, true);
    Input::FeedKey(key, false);
    world.Step();
}

}  // namespace

TEST(InputField, AClickFocusesItAndEveryTypedOrErasedCharacterIsOneEdit) {
    Texts changes, ends, submits;
    TestWorld world;
    Field f = MakeField();
    f.field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    f.field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
    f.field->onSubmit.AddListener([&](const std::string& t) { submits.push_back(t); });

    // Text arriving before focus is dropped, not kept for later: the first recorded change below
    // is "Z".
    Input::FeedText("ignored");
    world.Step();
    EXPECT_EQ(f.field->text(), "") << "not focused yet";

    EXPECT_TRUE(EventSystem::ClickObject("User Name"));
    EXPECT_TRUE(f.field->isFocused());
    // Both characters come in one frame but are applied one by one, which is why "Z" is reported
    // before "Zo".
    Input::FeedText("Zo");
    world.Step();
    EXPECT_EQ(f.field->text(), "Zo");
    EXPECT_EQ(f.text->text(), "Zo");
    EXPECT_FALSE(f.placeholder->gameObject()->activeSelf());

    Input::FeedText("\xC3\xAB");  // a two-byte character
    world.Step();
    Key(world, KeyCode::Backspace);  // removes the whole character
    Key(world, KeyCode::Backspace);
    EXPECT_EQ(f.field->text(), "Z");
    // The first backspace goes from four bytes to two in one edit, so no half character is ever
    // reported.
    EXPECT_EQ(changes, (Texts{"Z", "Zo", "Zo\xC3\xAB", "Zo", "Z"}));

    // Return submits, ends the edit and gives up focus, so the "x" typed afterwards adds no sixth
    // change.
    Key(world, KeyCode::Return);
    EXPECT_EQ(submits, Texts{"Z"});
    EXPECT_EQ(ends, Texts{"Z"});
    EXPECT_FALSE(f.field->isFocused());
    Input::FeedText("x");
    world.Step();
    EXPECT_EQ(f.field->text(), "Z");
    EXPECT_EQ(changes.size(), 5u);
}

TEST(InputField, SettingTheTextWithoutNotifyingRaisesNothing) {
    Texts changes;
    TestWorld world;
    Field f = MakeField();
    world.Step();
    EXPECT_TRUE(f.placeholder->gameObject()->activeSelf());
    f.field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    // The quiet setter still refreshes the label and the placeholder; it leaves out just the
    // event.
    f.field->SetTextWithoutNotify("Player 437");
    EXPECT_EQ(f.field->text(), "Player 437");
    EXPECT_EQ(f.text->text(), "Player 437");
    EXPECT_FALSE(f.placeholder->gameObject()->activeSelf());
    EXPECT_TRUE(changes.empty());
    f.field->SetText("Player 437");
    EXPECT_TRUE(changes.empty()) << "no change, no event";
    f.field->SetText("");
    EXPECT_EQ(changes, Texts{""});
    EXPECT_TRUE(f.placeholder->gameObject()->activeSelf());
}

TEST(InputField, PressingElsewhereEndsTheEdit) {
    Texts ends;
    TestWorld world;
    Field f = MakeField();
    f.field->onEndEdit.AddListener([&](const std::string& t) { ends.push_back(t); });
    EventSystem::ClickObject("User Name");
    Input::FeedText("ab");
    world.Step();
    EventSystem::ClickObject("Elsewhere");
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(ends, Texts{"ab"});
    Input::FeedText("c");
    world.Step();
    EXPECT_EQ(f.field->text(), "ab");

    // Focus moves from one field to another.
    EventSystem::ClickObject("User Name");
    // This field has neither a text component nor a placeholder, and still takes focus and keeps
    // its own text.
    Image* otherBox = uitest::MakeImage("Age", f.field->transform()->parent(), {100, 300}, {300, 60});
    auto* other = otherBox->gameObject()->AddComponent<InputField>();
    EventSystem::ClickObject("Age");
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_TRUE(other->isFocused());
    Input::FeedText("25");
    world.Step();
    EXPECT_EQ(other->text(), "25");
    EXPECT_EQ(f.field->text(), "ab");
}

TEST(InputField, ContentTypeAndLimitFilterWhatIsTyped) {
    struct Case {
        InputField::ContentType type;
        int limit;
        const char* typed;
        const char* kept;
    };
    // A limit of 0 means no limit. The integer row keeps a minus at the front alone, so "-2a5-"
    // loses the 'a' and the last '-'. The decimal row keeps the first point and drops the second.
    // The limit of 3 counts characters, not bytes: Z, o and the two-byte character fill it, and
    // '!' is dropped.
    const Case cases[] = {
        {InputField::ContentType::Standard, 0, "a b!", "a b!"},
        {InputField::ContentType::IntegerNumber, 0, "-2a5-", "-25"},
        {InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23"},
        {InputField::ContentType::Alphanumeric, 0, "a b!c", "abc"},
        {InputField::ContentType::Standard, 3, "Zo\xC3\xAB!", "Zo\xC3\xAB"},
        {InputField::ContentType::Standard, 0, "tab\tstays out", "tabstays out"},
    };
    for (const Case& c : cases) {
        TestWorld world;
        Field f = MakeField();
        f.field->contentType = c.type;
        f.field->characterLimit = c.limit;
        f.field->ActivateInputField();
        Input::FeedText(c.typed);
        world.Step();
        EXPECT_EQ(f.field->text(), c.kept) << c.typed;
    }
}

TEST(InputField, BackspaceAndEnterInTheTypedTextCountOnce) {
    Texts changes, submits;
    TestWorld world;
    Field f = MakeField();
    f.field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    f.field->onSubmit.AddListener([&](const std::string& t) { submits.push_back(t); });
    f.field->ActivateInputField();
    f.field->ProcessKeyboard("abc\b", true, false);  // the key press is the '\b' already typed
    EXPECT_EQ(f.field->text(), "ab");
    // The newline and the enter flag stand for one key press: one submit, and no newline in the
    // text.
    f.field->ProcessKeyboard("d\n", false, true);
    EXPECT_EQ(submits, Texts{"abd"});
    EXPECT_EQ(changes, (Texts{"a", "ab", "abc", "ab", "abd"}));
}
