/*
 * Sets up the environment first, then creates applications from command lines and drives them
 * through the harness, every frame building the full window interface. Settings land in the
 * temporary folder, where tests read them back.
 */
#include "support/whole_window.h"

#include <fstream>
#include <iterator>

#include "i18n/ui_language.h"
#include "support/test_app.h"
#include "ui/frame.h"

namespace vyk {

WholeWindowTest::WholeWindowTest() {
    env.set("APPDATA", dir.path().string()).set("HOME", dir.path().string());
    env.set("LANGUAGE", "de_DE");
}

WholeWindowTest::~WholeWindowTest() {
    // The language is global to the process and would carry over into the next test.
    UI_LANGUAGE.store(0);
}

App* WholeWindowTest::start(std::vector<std::string> arguments) {
    apps.push_back(started_app(std::move(arguments), harness.ui()));
    // The pointer stays valid when the vector grows, since only the owning pointers move.
    return apps.back().get();
}

void WholeWindowTest::frames(App& app, int count) {
    harness.frames(count, [&] { build_frame_ui(app, harness.ui()); });
}

void WholeWindowTest::click(App& app, ImVec2 at) {
    harness.click(at, [&] { build_frame_ui(app, harness.ui()); });
}

std::filesystem::path WholeWindowTest::settings_file() const {
    return dir / "Vyk Orvel" / "settings.txt";
}

std::string WholeWindowTest::settings_text() const {
    // A file that does not exist gives an empty string.
    std::ifstream in(settings_file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vyk
