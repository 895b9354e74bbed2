/*
 * Turns dictionary texts into UTF-8 widget captions, replacing Windows mnemonic markers with GTK's
 * underline markers.
 */
#include "ui/captions.h"

#include <string>

#include "language/dictionary.h"
#include "platform/codepage.h"

namespace orbeta {

Glib::ustring Caption(int textId) { return Cp1252ToUtf8(Dictionary().GetText(textId)); }

Glib::ustring MnemonicCaption(int textId) { return MnemonicCaption(Dictionary().GetText(textId)); }

// Example: "Save && &Exit_now" becomes "Save & _Exit__now". A lone "&" at the end is dropped.
Glib::ustring MnemonicCaption(std::string_view caption) {
  std::string text;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const char c = caption[i];
    if (c == '&') {
      if (i + 1 == caption.size()) break;  // nothing to underline
      if (caption[i + 1] == '&') {
        text += '&';
        ++i;
      } else {
        text += '_';
      }
    } else if (c == '_') {
      text += "__";
    } else {
      text += c;
    }
  }
  return Cp1252ToUtf8(text);
}

}  // namespace orbeta
