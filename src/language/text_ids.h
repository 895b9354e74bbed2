// The numbers of the dictionary texts that the code shows itself, by what they say. The
// dictionary source (data/dictionary.tsv) holds the texts in every language.
#pragma once

namespace orbeta::text {

// Start-up and lists.
inline constexpr int kDownloadingLists = 95;     // "Downloading lists: "
inline constexpr int kAllCategories = 133;       // "All": the tab of every site
inline constexpr int kEllipsis = 135;            // "..."
inline constexpr int kSiteList = 179;            // "Site list"
inline constexpr int kAutoInsertedDomain = 185;  // "Automatically inserted domain"

// The status bar.
inline constexpr int kThePage = 180;             // "The site"
inline constexpr int kTheDomain = 181;           // "The domain"
inline constexpr int kAddedToTheList = 182;      // "has been added to the list"
inline constexpr int kAddressCannotOpen = 184;   // "This address cannot be opened"
inline constexpr int kRefusedItem = 186;         // "Access denied: this kind of link or file is not allowed"
inline constexpr int kNotAllowed = 187;          // "is not allowed"
inline constexpr int kCheckingOnline = 737;      // "Checking the site online..."
inline constexpr int kCertificateRefused = 881;  // "is refused: its certificate is not trusted"
inline constexpr int kPrintingWait = 249;        // "Printing, please wait..."
inline constexpr int kVisitLogUnwritable = 599;  // "The visit log cannot be written."

// Buttons and boxes.
inline constexpr int kOk = 200;              // "&Ok"
inline constexpr int kCancel = 201;          // "&Cancel"
inline constexpr int kAbout = 160;           // "About"
inline constexpr int kVersion = 205;         // "Version: "
inline constexpr int kFileVersion = 206;     // "File version: "
inline constexpr int kDesign = 207;          // "Design: "
inline constexpr int kDevelopment = 208;     // "Development: "
inline constexpr int kPhysicalMemory = 209;  // "Physical memory: "
inline constexpr int kAdministration = 315;  // "Administration": the password dialog's title
inline constexpr int kReplaceFile = 313;     // "This file already exists. Do you want to replace it?"

// The sites grid and its menus.
inline constexpr int kSiteName = 441;    // "Site name"
inline constexpr int kCategories = 444;  // "Categories"
inline constexpr int kHomePage = 445;    // "Home page"
inline constexpr int kNotes = 446;       // "Notes"
inline constexpr int kEdit = 217;        // "Edit..."
inline constexpr int kNavigate = 218;    // "Navigate"

// The kiosk's own pages.
inline constexpr int kHome = 104;                   // "Home"
inline constexpr int kPageCannotBeReached = 860;    // "This page cannot be reached right now"
inline constexpr int kPageComesBackByItself = 861;  // "It will appear by itself as soon as ..."
inline constexpr int kOutOfOrder = 862;             // "Out of order"
inline constexpr int kOutOfOrderRetries = 863;      // "... It tries again by itself every minute."
inline constexpr int kPageNotShown = 872;           // "This page is not shown"
inline constexpr int kCertificateNotTrusted = 873;  // "The kiosk does not open it: ... is not trusted."

// Why a certificate is not trusted, on the kiosk's refusal page.
inline constexpr int kCertificateUnknownAuthority = 874;  // "It was not issued by an authority that the kiosk trusts."
inline constexpr int kCertificateWrongHost = 875;         // "It was issued for another site."
inline constexpr int kCertificateExpired = 876;           // "It has expired."
inline constexpr int kCertificateNotYetValid = 877;       // "It is not valid yet."
inline constexpr int kCertificateRevoked = 878;           // "It has been revoked."
inline constexpr int kCertificateInsecure = 879;          // "It uses an algorithm that is no longer secure."
inline constexpr int kCertificateUnchecked = 880;         // "It could not be checked."

// The end of an administration left alone.
inline constexpr int kAdministrationEnded = 900;  // "The administration ended after a time without input: ..."

// The status bar's warning while the administrator password is the default one.
inline constexpr int kDefaultPasswordStatus = 909;  // "The administrator password is still the default one..."

// Errors, naming what failed.
inline constexpr int kPictureNotRead = 911;      // "The picture of this setting could not be read:"
inline constexpr int kDictionaryNotSaved = 912;  // "The dictionary could not be saved:"
inline constexpr int kPictosFileSetting = 467;   // "Icons filename"
inline constexpr int kMovieSetting = 473;        // "Movie filename"

}  // namespace orbeta::text
