#pragma once
// The question before unsaved pages are lost: a floating window over the middle of the main
// window while App.confirm_close is set, with one sentence and the buttons to cancel, discard
// and quit, or save. The rest of the window stays usable meanwhile.

#include "main/app.h"
#include "ui_port/ui_context.h"

namespace vyk {

// The window itself, titled "Nicht gesicherte Seiten": anchored with its centre on the centre of
// the main window, not movable, collapsible or resizable, without a close button.
void unsaved_dialog(App& app, const UiContext& ui);

// Its content: the sentence, a space, the row of buttons.
void unsaved_dialog_content(App& app, const UiContext& ui);

// "Abbrechen", "Verwerfen und beenden" and the primary "Als PDF sichern …", left to right.
void unsaved_dialog_buttons(App& app, const UiContext& ui);

}  // namespace vyk
