// The form of a path that Windows' file calls take at any length.

#include <gtest/gtest.h>

#include "platform/long_path.h"

namespace vyk {

TEST(LongPath, PrefixesEveryAbsolutePathInItsNormalForm) {
    const struct {
        const wchar_t* path;
        const wchar_t* form;
    } cases[] = {
        {LR"(C:\Users\Zoë\Bericht.pdf)", LR"(\\?\C:\Users\Zoë\Bericht.pdf)"},
        {LR"(C:/Users/Zoë/./Bilder/../Bericht.pdf)", LR"(\\?\C:\Users\Zoë\Bericht.pdf)"},
        {LR"(\\server\share\Scans\Seite 1.png)", LR"(\\?\UNC\server\share\Scans\Seite 1.png)"},
        {LR"(//server/share/Seite 1.png)", LR"(\\?\UNC\server\share\Seite 1.png)"},
        // Already in that form, the device namespace, and paths the system completes itself.
        {LR"(\\?\C:\a\..\b.pdf)", LR"(\\?\C:\a\..\b.pdf)"},
        {LR"(\\?\UNC\server\share\b.pdf)", LR"(\\?\UNC\server\share\b.pdf)"},
        {LR"(\\.\NUL)", LR"(\\.\NUL)"},
        {LR"(Bilder\Seite.png)", LR"(Bilder\Seite.png)"},
        {LR"(\Bilder\Seite.png)", LR"(\Bilder\Seite.png)"},
        {LR"(C:Seite.png)", LR"(C:Seite.png)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::long_path(c.path).native(), c.form);
    }
}

}  // namespace vyk
