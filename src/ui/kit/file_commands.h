#pragma once
// The commands that open one of the system's file dialogs, for the buttons and the shortcuts.

#include "main/app.h"
#include "ui_port/ui_context.h"

namespace vyk {

// Asks for the output file and starts the save thread. Does nothing while the document is
// empty or a scan or save runs; refuses an unusable password with an error status.
void start_pdf_save(App& app);

// The open dialog for picture files, then adding what was chosen. Does nothing while a scan or
// a save runs; a cancelled or failed dialog changes nothing.
void pick_and_add_images(App& app, const UiContext& ui);

}  // namespace vyk
