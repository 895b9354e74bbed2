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
inline constexpr int kAdvanced = 950;            // "Advanced": the page of the settings kept apart
inline constexpr int kLimitNavigation = 951;     // "Limit how deep visitors may follow links"
inline constexpr int kMaximumDepth = 952;        // "Maximum depth"
inline constexpr int kRemoteUser = 953;          // "User name for the remote lists"
inline constexpr int kRemotePassword = 954;      // "Password for the remote lists"
inline constexpr int kUseProxy = 955;            // "Use a proxy"
inline constexpr int kProxy = 956;               // "Proxy"
inline constexpr int kPort = 957;                // "Port"
inline constexpr int kNavigation = 958;          // "Navigation"
inline constexpr int kSettingsChanged = 970;     // "Settings saved; changed:"
inline constexpr int kSettingsUnchanged = 971;   // "Settings saved; nothing changed."

inline constexpr int kAdminIdleMinutes = 901;     // "Administration ends after ... minutes without input"
inline constexpr int kClosesWithoutSaving = 902;  // "This dialog closes without saving in": the countdown
inline constexpr int kMinutes = 903;              // "minutes"
inline constexpr int kSeconds = 904;              // "s": after the countdown's number

inline constexpr int kUnstorableCharacters = 906;  // "... cannot hold some characters typed in this field:"

inline constexpr int kKeyOfTheKiosk = 907;     // "The kiosk uses this key itself: choose another one for link"
inline constexpr int kKeyOfAnotherLink = 908;  // "This key is already the hot key of another link: ... for link"

inline constexpr int kSettingsNotWritten = 910;  // "The settings file could not be written:"

inline constexpr int kEngineSettingsMoved = 913;  // where the browser's own settings of old went

inline constexpr int kWarnReturnHome = 1003;  // "Warn before return home (seconds, 0: off)"
inline constexpr int kZoomButtons = 1004;     // "Zoom buttons"
inline constexpr int kMetricsFile = 1005;     // "Metrics file"
inline constexpr int kVisitorsGroup = 1006;   // "Visitors and monitoring"

}  // namespace orbeta::text
