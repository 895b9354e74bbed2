// The dictionary texts that the settings and extension dialogs show from their code.
#pragma once

namespace orbeta::text {

inline constexpr int kConfiguration = 516;       // "Configuration": the settings dialog's title
inline constexpr int kPasswordMismatch = 729;    // "The password and its confirmation do not match."
inline constexpr int kPasswordEmpty = 730;       // "The password cannot be empty."
inline constexpr int kExtensionManagement = 90;  // "Extension management..."
inline constexpr int kEnterExtension = 747;      // "Please enter an extension."
inline constexpr int kRemoveProgram = 772;       // "Remove this program from the list?"
inline constexpr int kEnterProgram = 773;        // "Please enter the program's name and path."
inline constexpr int kExtensionSeparator = 790;  // an extension may not hold ";"
inline constexpr int kPasswordUntypable = 791;   // a password the password dialog cannot take
inline constexpr int kProgramComma = 792;        // a program's name or path may not hold ","
inline constexpr int kClearSession = 793;        // "Start a fresh session on each return home"
inline constexpr int kValidationServer = 794;    // "Validation server"
inline constexpr int kAddExtension = 795;        // "Add extension"

}  // namespace orbeta::text
