#pragma once
// The keyboard shortcuts of the window, as a table handled in its order once per frame. Each row
// holds its keys, its effect and the hover text of the button that does the same.

#include <cstdint>
#include <optional>
#include <string_view>

#include "main/app.h"
#include "toolkit/input.h"
#include "ui_port/ui_context.h"

namespace vyk {

// How a row treats a text field that holds the keyboard.
enum class WhileTyping : unsigned char {
    Acts,        // the key is taken and acts as always
    TakesOnly,   // the key is taken from the text field, but does nothing
    LeavesKeys,  // the row is skipped: the text field receives the key itself
};

// What a row does, by name: the buttons find their hover text by it.
enum class Action : std::uint8_t {
    Save,
    Scan,
    SelectAllPages,
    AddPictures,
    Undo,
    RotateClockwise,
    RotateCounterClockwise,
    ZoomIn,
    ZoomOut,
    ZoomToFit,
    DeleteSelection,
    ClearAnnotationSelection,
    NextPage,
    PreviousPage,
};

struct Shortcut {
    Action action;
    Key key;
    // Looked at only when no press of `key` came in this frame, so the two act at most once.
    std::optional<Key> or_else;
    // The command modifier (Ctrl) held; else not held. Shift doesn't count; with Alt held (AltGr
    // too, which is Ctrl+Alt) no row matches.
    bool command;
    WhileTyping while_typing;
    // The hover text of the button with the same effect, untranslated; empty without a button.
    std::string_view label;
    void (*effect)(App& app, const UiContext& ui);
};

// The hover text of the button for `action`, in the user-interface language.
std::string_view shortcut_label(Action action);

// Every row in table order: its presses taken out of the frame's input, its effect run once when
// there was at least one.
void handle_shortcuts(App& app, const UiContext& ui);

}  // namespace vyk
