// Dictionary texts as the captions of GTK widgets. Dictionary texts are Windows-1252, with "&"
// before a caption's mnemonic letter and "&&" for a literal "&"; GTK widgets take UTF-8, and
// those that use underlines take "_" before the mnemonic letter and "__" for a literal "_".
#pragma once

#include <glibmm/ustring.h>

#include <string_view>

namespace orbeta {

// The text as it stands, in UTF-8.
Glib::ustring Caption(int textId);

// The text in GTK's mnemonic form, for a widget that uses underlines.
Glib::ustring MnemonicCaption(int textId);
Glib::ustring MnemonicCaption(std::string_view caption);

}  // namespace orbeta
