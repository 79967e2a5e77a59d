#pragma once
// Every text of the program's own is a German key; these give it in the language of
// UI_LANGUAGE. Safe on any thread; each call reads the language once, so one text never
// mixes languages.

#include <initializer_list>
#include <string>
#include <string_view>

namespace vyk {

// The text to show for a key: the key itself in German or when the table does not hold it,
// else the English or French text of the table. Allocates nothing.
std::string_view translate(std::string_view key);

// The translated key with its "{}" filled from left to right by the arguments. Surplus
// arguments are dropped, surplus "{}" stay, and inserted arguments are never searched again.
std::string translate_format(std::string_view key, std::initializer_list<std::string_view> args);

}  // namespace vyk
