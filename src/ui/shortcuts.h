#pragma once
// The keyboard shortcuts of the window, as a table handled in its order once per frame.

#include <array>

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

struct Shortcut {
    Key key;
    // Looked at only when no press of `key` came in this frame, so the two act at most once.
    std::optional<Key> or_else;
    // The command modifier (Ctrl) held; else not held. Shift doesn't count; with Alt held (AltGr
    // too, which is Ctrl+Alt) no row matches.
    bool command;
    WhileTyping while_typing;
    void (*effect)(App& app, const UiContext& ui);
};

extern const std::array<Shortcut, 14> SHORTCUTS;

// Every row in table order: its presses taken out of the frame's input, its effect run once when
// there was at least one.
void handle_shortcuts(App& app, const UiContext& ui);

}  // namespace vyk
