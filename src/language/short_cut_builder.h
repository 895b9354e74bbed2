// Accelerator letters for translated captions, and the names under which languages are listed.
// Texts are Windows-1252, as in the dictionary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "language/dictionary.h"

namespace orbeta {

// Gives the captions of one window or menu different accelerator letters: one builder per
// window or menu, asked for each caption in turn.
class TShortCutBuilder {
 public:
  // The caption with every "&" removed and one "&" put before its first ASCII letter whose
  // upper case is not yet the accelerator of a caption of this builder. A caption without such
  // a letter comes back without "&" and is not recorded.
  std::string BuildCaption(std::string_view caption);

  // The captions given an accelerator so far, with their "&", in order.
  const std::vector<std::string>& Captions() const { return captions_; }

 private:
  std::vector<std::string> captions_;
  std::string accelerators_;  // upper case, one per caption
};

// Language `language` as lists of languages show it: entry `language` in that language (its own
// name), followed by "   (" + entry `language` in the active language + ")" when that text is
// not empty. Reads both texts directly: the active language stays as it is. Empty for a
// language the dictionary has not.
std::string LanguageName(int language, const TDictionary& dictionary = Dictionary());

}  // namespace orbeta
