// What a translated message box says, apart from its own text: the title of its type and the
// captions of its buttons, read from the dictionary in the active language (Windows-1252).
#pragma once

#include <string>
#include <vector>

#include "language/dictionary.h"

namespace orbeta {

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

// A set of buttons is the sum of its members.
enum MsgDlgButton : unsigned {
  mbYes = 1,
  mbNo = 2,
  mbOK = 4,
  mbCancel = 8,
  mbAbort = 16,
  mbRetry = 32,
  mbIgnore = 64,
  mbAll = 128,
  mbNoToAll = 256,
  mbYesToAll = 512,
  mbHelp = 1024
};

// An error box's text (UTF-8): what failed, dictionary text `what` in the interface language,
// the field or file at fault, then the system's reason on a line of its own.
std::string FailureText(int what, const std::string& subject, const std::string& reason);

// The system's own reason for the exception being handled: a system error's message without
// the words around it, else the exception's text.
std::string CurrentFailureReason();

// The title of the custom type: the application's own.
inline constexpr const char* kApplicationTitle = "Orbeta";

// The entry numbers of the standard captions and titles in the program's dictionary.
TCommonStrings StandardCommonStrings();

// The box's title: the dictionary text of the type's title number, "Orbeta" for Custom. The
// numbers are the dictionary's common strings; one that is not set takes the standard number.
std::string MessageBoxTitle(MsgDlgType type, const TDictionary& dictionary = Dictionary());

struct MessageBoxButton {
  MsgDlgButton button;
  std::string caption;  // with "&" before its accelerator letter
};

// The buttons of the set in the order Yes, No, OK, Cancel, Abort, Retry, Ignore, All, No to all,
// Yes to all, Help, captioned from the dictionary through one fresh accelerator builder. All,
// No to all and Yes to all have empty captions.
std::vector<MessageBoxButton> MessageBoxButtons(unsigned buttons, const TDictionary& dictionary = Dictionary());

// The button that Enter presses: OK, else Yes, else Retry, else the first of the set.
MsgDlgButton DefaultMessageBoxButton(unsigned buttons);
// The button that Escape and the window's close button press: Cancel, else No, else OK; none
// (0) without these, and the box then closes with Cancel.
MsgDlgButton EscapeMessageBoxButton(unsigned buttons);

}  // namespace orbeta
