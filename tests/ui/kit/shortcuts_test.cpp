/*
 * Presses keys in a headless user interface and checks what the shortcut handler does to the
 * program's state. Each frame runs the handler first and then draws a window with one text field,
 * so the same key can be tried with the field focused or not. The helpers feed keys, modifiers and
 * characters to the harness and draw frames through the fixture's build function. The tests then
 * read pages, selections, zoom and the modified flag from the app that all of them share with the
 * handler.
 */
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <string>

#include "main/app_create.h"
#include "main/zoom.h"
#include "support/headless_ui.h"
#include "support/test_app.h"
#include "ui/kit/shortcuts.h"

using namespace vyk;

namespace {

constexpr KeyModifiers CTRL{true, false, false};
constexpr KeyModifiers CTRL_SHIFT{true, true, false};
constexpr KeyModifiers SHIFT{false, true, false};
constexpr KeyModifiers ALT{false, false, true};
constexpr KeyModifiers CTRL_ALT{true, false, true};

// The shortcuts as the frame driver runs them, ahead of a window with one text field.
class ShortcutsTest : public testing::Test {
  protected:
    // Index 2 is the current page of five. It stands in the middle, so a step up, a step down and
    // a removal can all be told apart.
    ShortcutsTest() : app(app_with_pages(5, 2)) {
        harness.backend().set_styles(light_style(), dark_style());
        app.pages[2].selected = true;
    }

    void build() {
        handle_shortcuts(app, harness.ui());
        ImGui::SetNextWindowPos(ImVec2(300, 100));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("form");
        ImGui::InputText("##field", &field);
        // Valid only right after InputText, since the item rectangle belongs to the last item
        // submitted. A click on the field therefore needs a frame drawn before it.
        field_centre = ImVec2((ImGui::GetItemRectMin().x + ImGui::GetItemRectMax().x) / 2,
                              (ImGui::GetItemRectMin().y + ImGui::GetItemRectMax().y) / 2);
        ImGui::End();
    }
    void frame() {
        harness.frame([&] { build(); });
    }
    void press(int key, KeyModifiers modifiers = {}) {
        harness.press_key(key, modifiers, [&] { build(); });
    }
    // Two keys going down together, in one frame.
    void press_together(int first, int second, KeyModifiers modifiers) {
        // Both keys go down before the one frame below, so the handler meets them together. The
        // releases get a frame of their own, which leaves nothing held for the next press.
        harness.set_modifiers(modifiers);
        harness.key_down(first);
        harness.key_down(second);
        frame();
        harness.key_up(first);
        harness.key_up(second);
        harness.set_modifiers({});
        frame();
    }
    void focus_field(std::string text) {
        field = std::move(text);
        // These frames lay out the window and fill field_centre, which aims the click. ASSERT_TRUE
        // needs a function returning void and, on failure, leaves this helper but not the test
        // that called it.
        frame();
        frame();
        harness.click(field_centre, [&] { build(); });
        ASSERT_TRUE(ImGui::GetIO().WantTextInput);
    }

    // Names the pages instead of counting them: {0, 1, 3, 4} says that page 2 went, which the size
    // alone would not.
    std::vector<int> order() const {
        std::vector<int> numbers;
        for (const Page& page : app.pages)
            numbers.push_back(test_page_number(page));
        return numbers;
    }
    std::vector<std::size_t> selected() const {
        std::vector<std::size_t> indices;
        for (std::size_t i = 0; i < app.pages.size(); ++i)
            if (app.pages[i].selected) indices.push_back(i);
        return indices;
    }

    HeadlessUi harness;
    App app;
    std::string field;
    ImVec2 field_centre;
};

TEST_F(ShortcutsTest, ATextFieldKeepsItsEditingKeysWhileCtrlAIsTakenAndCtrlZStillUndoes) {
    app.selected_annotation = AnnotationRef{2, 0};
    focus_field("abc");
    press(GLFW_KEY_BACKSPACE);
    press(GLFW_KEY_DELETE);  // at the end of the text: nothing to delete
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_UP);
    EXPECT_EQ(field, "ab");
    EXPECT_EQ(app.pages.size(), 5u);
    // Down and then Up would end on page 2 even if both had acted. The annotation selection below
    // settles it, because a step to another page clears it.
    EXPECT_EQ(app.current_page, 2u);
    EXPECT_TRUE(app.selected_annotation);

    // Ctrl+A neither selects the pages nor the field's text: the next letter is appended.
    press(GLFW_KEY_A, CTRL);
    EXPECT_EQ(selected(), (std::vector<std::size_t>{2}));
    EXPECT_TRUE(app.selected_annotation);
    harness.type_text("x");
    frame();
    EXPECT_EQ(field, "abx");

    // Ctrl+Z removes the current page's last annotation, not the field's last edit.
    press(GLFW_KEY_Z, CTRL);
    EXPECT_EQ(field, "abx");
    EXPECT_TRUE(app.pages[2].annotations.empty());
    EXPECT_TRUE(app.modified);
    EXPECT_FALSE(app.selected_annotation);

    // Escape is the field's own as well.
    app.selected_annotation = AnnotationRef{2, 0};
    // The undo has already removed that annotation, so the reference points at nothing; what
    // counts here is whether it is still set.
    press(GLFW_KEY_ESCAPE);
    EXPECT_TRUE(app.selected_annotation);
}

TEST_F(ShortcutsTest, ZoomInStepsOnceAFrameByEitherKey) {
    App expected = app_with_pages(1);
    zoom_in(expected);
    const Zoom one_step = expected.zoom;
    zoom_in(expected);
    const Zoom two_steps = expected.zoom;

    press_together(GLFW_KEY_KP_ADD, GLFW_KEY_EQUAL, CTRL);
    EXPECT_EQ(app.zoom.factor, one_step.factor);
    press(GLFW_KEY_EQUAL, CTRL_SHIFT);  // Shift+= types "+" on an English keyboard
    EXPECT_EQ(app.zoom.factor, two_steps.factor);
    press(GLFW_KEY_KP_SUBTRACT, CTRL);
    EXPECT_EQ(app.zoom.factor, one_step.factor);
    press(GLFW_KEY_0, CTRL);
    EXPECT_TRUE(app.zoom.is_fit());
    // Without Ctrl the same keys zoom nothing.
    press(GLFW_KEY_EQUAL);
    EXPECT_TRUE(app.zoom.is_fit());
}

TEST_F(ShortcutsTest, DeleteRemovesTheSelectedAnnotationOrElseThePages) {
    struct Case {
        const char* name;
        std::optional<AnnotationRef> selection;
        int key;
        std::vector<int> pages_after;
        bool annotation_left_on_page_1;
    };
    // The selection lies on page 1 while page 2 is current, so the outcomes differ: a valid one
    // costs page 1 its annotation, a stale one costs the document page 2. Five pages have no index
    // 7, and a page with one annotation has no annotation 1; both act like no selection and are
    // cleared as well.
    const Case cases[] = {
        {"a valid selection", AnnotationRef{1, 0}, GLFW_KEY_DELETE, {0, 1, 2, 3, 4}, false},
        {"Backspace alike", AnnotationRef{1, 0}, GLFW_KEY_BACKSPACE, {0, 1, 2, 3, 4}, false},
        {"a selection on a page that is gone",
         AnnotationRef{7, 0},
         GLFW_KEY_DELETE,
         {0, 1, 3, 4},
         true},
        {"a selection past the page's list",
         AnnotationRef{1, 1},
         GLFW_KEY_DELETE,
         {0, 1, 3, 4},
         true},
        {"no selection", std::nullopt, GLFW_KEY_BACKSPACE, {0, 1, 3, 4}, true},
    };
    for (const Case& c : cases) {
        app = app_with_pages(5, 2);
        app.selected_annotation = c.selection;
        press(c.key, SHIFT);  // Shift is not looked at
        EXPECT_EQ(order(), c.pages_after) << c.name;
        EXPECT_EQ(!app.pages[1].annotations.empty(), c.annotation_left_on_page_1) << c.name;
        EXPECT_TRUE(app.modified) << c.name;
        EXPECT_FALSE(app.selected_annotation) << c.name;
    }
}

TEST_F(ShortcutsTest, DeleteAndBackspaceTogetherActOnce) {
    app.selected_annotation = AnnotationRef{1, 0};
    // Acting twice would take the annotation first and then, with nothing selected, a page,
    // leaving four.
    press_together(GLFW_KEY_DELETE, GLFW_KEY_BACKSPACE, {});
    EXPECT_EQ(app.pages.size(), 5u);
    EXPECT_TRUE(app.pages[1].annotations.empty());
}

TEST_F(ShortcutsTest, PlainKeysDoNothingWithCtrlHeld) {
    app.selected_annotation = AnnotationRef{1, 0};
    press(GLFW_KEY_DELETE, CTRL);
    press(GLFW_KEY_ESCAPE, CTRL);
    press(GLFW_KEY_DOWN, CTRL);
    EXPECT_EQ(app.pages.size(), 5u);
    EXPECT_TRUE(app.selected_annotation);
    EXPECT_EQ(app.current_page, 2u);
}

// AltGr is Ctrl+Alt on Windows: on a German keyboard AltGr+0 types "}" and AltGr++ "~".
TEST_F(ShortcutsTest, KeysWithAltHeldAreNoShortcutsAndAltGrTypesIntoTheField) {
    struct Case {
        int key;
        KeyModifiers modifiers;
        const char* typed;
    };
    const Case cases[] = {
        {GLFW_KEY_0, CTRL_ALT, "}"},
        {GLFW_KEY_KP_ADD, CTRL_ALT, "~"},
        {GLFW_KEY_DOWN, ALT, ""},
        {GLFW_KEY_DELETE, ALT, ""},
    };
    // Key and character are handed over before the same frame. ImGui may spread such input over
    // several frames, so two frames follow the release.
    auto press_typing = [&](const Case& c) {
        harness.set_modifiers(c.modifiers);
        harness.key_down(c.key);
        harness.type_text(c.typed);
        frame();
        harness.key_up(c.key);
        harness.set_modifiers({});
        frame();
        frame();
    };
    // A manual factor of 1 would show either slip: Ctrl+0 would turn it back to fit, and a zoom
    // step would change the factor.
    app.zoom = Zoom::manual(1);
    app.selected_annotation = AnnotationRef{2, 0};
    focus_field("");
    for (const Case& c : cases)
        if (*c.typed) press_typing(c);
    EXPECT_EQ(field, "}~");
    ASSERT_FALSE(app.zoom.is_fit());
    EXPECT_EQ(app.zoom.factor, 1.0f);

    // Without a text field as well.
    harness.click(ImVec2(5, 5), [&] { build(); });
    frame();
    ASSERT_FALSE(ImGui::GetIO().WantTextInput);
    for (const Case& c : cases)
        press_typing(c);
    EXPECT_FALSE(app.zoom.is_fit());
    EXPECT_EQ(app.zoom.factor, 1.0f);
    EXPECT_EQ(app.current_page, 2u);
    EXPECT_EQ(app.pages.size(), 5u);
    EXPECT_TRUE(app.selected_annotation);
}

TEST_F(ShortcutsTest, TheArrowsWalkThePagesAndStopAtBothEnds) {
    struct Case {
        std::size_t current;
        int key;
        std::size_t current_after;
        bool annotation_selection_kept;
    };
    const Case cases[] = {
        {2, GLFW_KEY_DOWN, 3, false},
        {2, GLFW_KEY_UP, 1, false},
        {4, GLFW_KEY_DOWN, 4, true},
        {0, GLFW_KEY_UP, 0, true},
    };
    for (const Case& c : cases) {
        app = app_with_pages(5, c.current);
        // Selecting both end pages tells a step from a stop: a step leaves just the new page
        // selected, a stop keeps {0, 4}. Shift is held below, yet it does not extend the
        // selection.
        app.pages[0].selected = app.pages[4].selected = true;
        app.selected_annotation = AnnotationRef{0, 0};
        press(c.key, SHIFT);
        EXPECT_EQ(app.current_page, c.current_after) << c.current << " " << c.key;
        EXPECT_EQ(app.selected_annotation.has_value(), c.annotation_selection_kept) << c.current;
        if (!c.annotation_selection_kept) {
            EXPECT_EQ(selected(), (std::vector<std::size_t>{c.current_after})) << c.current;
            EXPECT_EQ(app.selection_anchor, c.current_after) << c.current;
        } else {
            EXPECT_EQ(selected(), (std::vector<std::size_t>{0, 4})) << c.current;
        }
    }
}

TEST_F(ShortcutsTest, SelectAllAndUndoClearTheAnnotationSelectionEvenWithNothingToDo) {
    app.selected_annotation = AnnotationRef{0, 0};
    press(GLFW_KEY_A, CTRL_SHIFT);
    EXPECT_EQ(selected(), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(app.current_page, 2u);
    EXPECT_FALSE(app.selected_annotation);

    // Undo looks at the current page alone: page 2 is emptied, and the annotation on page 0 must
    // survive.
    app.pages[2].annotations.clear();
    app.selected_annotation = AnnotationRef{0, 0};
    press(GLFW_KEY_Z, CTRL);
    EXPECT_FALSE(app.modified);
    EXPECT_EQ(app.pages[0].annotations.size(), 1u);
    EXPECT_FALSE(app.selected_annotation);

    app = App{};
    app.selected_annotation = AnnotationRef{0, 0};
    press(GLFW_KEY_A, CTRL);
    EXPECT_FALSE(app.selected_annotation);
}

TEST_F(ShortcutsTest, RotationActsWhileAScanRuns) {
    app.scanning = true;
    // Kept aside because the turn changes the image: after Ctrl+R the old width is the height, and
    // Ctrl+L turns it back. No annotation is selected, so Delete takes a page.
    const std::uint32_t width = app.pages[2].image->width;
    press(GLFW_KEY_R, CTRL);
    EXPECT_EQ(app.pages[2].image->height, width);
    press(GLFW_KEY_L, CTRL);
    EXPECT_EQ(app.pages[2].image->width, width);
    press(GLFW_KEY_DELETE);
    EXPECT_EQ(app.pages.size(), 4u);
}

}  // namespace
