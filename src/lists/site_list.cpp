#include "lists/site_list.h"

#include <langinfo.h>
#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <numeric>

#include "app/settings.h"
#include "language/dictionary.h"
#include "lists/csv_text.h"
#include "lists/grid_file.h"
#include "lists/keyword_list.h"
#include "lists/list_state.h"
#include "lists/site_filter.h"
#include "navigation/url_analysis.h"
#include "platform/atomic_file.h"
#include "platform/codepage.h"
#include "platform/html_text.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

using S = SiteRecord;
constexpr std::string_view kOfferedMark = ">";
constexpr std::string_view kNotOfferedMark = " ";

}  // namespace

GridTable NewSiteListTable() {
  GridTable table(S::ColumnCount, 1);
  table.SetColWidth(S::Codes, 0);
  table.SetColWidth(S::IconNumber, 0);
  return table;
}

namespace {

// What an address that no row admits may still be: a local page, an allowed scheme, a share
// or a drive path.
bool UnlistedAllowed(std::string_view address) {
  if (Settings.SecurityOff) return false;
  const std::string scheme = UrlScheme(address);
  return scheme == "file" || (Settings.UseMailTo && scheme == "mailto") || (Settings.UseFtp && scheme == "ftp") ||
         address.starts_with("\\\\") || address.substr(1).starts_with(":\\");
}

// --- Sorting -------------------------------------------------------------------------------

struct Collation {
  locale_t locale = nullptr;
  std::string name;
};

bool IsUtf8(locale_t locale) { return std::strcmp(nl_langinfo_l(CODESET, locale), "UTF-8") == 0; }

// The user's locale when it is a UTF-8 one, else en_US.UTF-8, else C.UTF-8, else C.
const Collation& ListCollation() {
  static const Collation collation = [] {
    for (const char* wanted : {"", "en_US.UTF-8", "C.UTF-8"}) {
      locale_t locale = newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, wanted, nullptr);
      if (!locale) continue;
      if (IsUtf8(locale)) return Collation{locale, nl_langinfo_l(_NL_LOCALE_NAME(LC_COLLATE), locale)};
      freelocale(locale);
    }
    return Collation{newlocale(LC_COLLATE_MASK | LC_CTYPE_MASK, "C", nullptr), "C"};
  }();
  return collation;
}

// Letters and digits of Windows-1252; everything else (blanks, punctuation, symbols, the rule
// characters) sorts before them.
bool IsWordByte(unsigned char c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  switch (c) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA:
      return true;
    case 0xD7:
    case 0xF7:
      return false;
    default:
      return c >= 0xC0;
  }
}

std::wstring Widen(std::string_view cp1252) {
  const std::string utf8 = Cp1252ToUtf8(cp1252);
  std::wstring wide;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    std::uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < utf8.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    wide.push_back(static_cast<wchar_t>(code));
    i += static_cast<std::size_t>(extra) + 1;
  }
  return wide;
}

// A key whose plain comparison orders texts as the site list sorts them. The text is cut into
// runs of word characters and runs of other characters; each run adds a marker (other runs
// before word runs), its content and an end mark that sorts before any content. Other runs
// compare by character code; word runs, upper-cased, by the locale's collation key. Collating
// whole texts instead would not do: UTF-8 locales ignore punctuation at the first level, so
// "*zoo" would land among the Zs rather than before the letters.
std::u32string SortKey(std::string_view text) {
  constexpr char32_t kEnd = 1, kOtherRun = 2, kWordRun = 3, kContent = 4;
  const locale_t locale = ListCollation().locale;
  std::u32string key;
  for (std::size_t start = 0; start < text.size();) {
    const bool word = IsWordByte(static_cast<unsigned char>(text[start]));
    std::size_t end = start;
    while (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end])) == word) ++end;
    std::wstring run = Widen(text.substr(start, end - start));
    key.push_back(word ? kWordRun : kOtherRun);
    if (word) {
      for (wchar_t& c : run) c = static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), locale));
      std::wstring collated(run.size() * 4 + 16, L'\0');
      std::size_t length = wcsxfrm_l(collated.data(), run.c_str(), collated.size(), locale);
      if (length >= collated.size()) {
        collated.resize(length + 1);
        length = wcsxfrm_l(collated.data(), run.c_str(), collated.size(), locale);
      }
      collated.resize(length);
      run = std::move(collated);
    }
    for (wchar_t c : run) key.push_back(static_cast<char32_t>(c) + kContent);
    key.push_back(kEnd);
    start = end;
  }
  return key;
}

// --- Exports -------------------------------------------------------------------------------

struct HtmlStyle {
  const char* align;
  const char* colour;
};

// The cell as the editor shows it: a title row, read-only columns, names of offered sites.
HtmlStyle HtmlStyleOf(int col, int row) {
  constexpr const char* kTitle = "#C7D0D9";
  constexpr const char* kReadOnly = "#F1F3F5";
  constexpr const char* kPlain = "#FFFFFF";
  if (row == 0) return {"center", kTitle};
  switch (col) {
    case S::Offered:
      return {"center", kReadOnly};
    case S::Icon:
    case S::Types:
    case S::Codes:
    case S::IconNumber:
      return {"left", kReadOnly};
    case S::Name:
      if (SiteList.ColCount() > S::Offered && SiteList.Cell(S::Offered, row) == kNotOfferedMark)
        return {"right", kReadOnly};
      return {"left", kPlain};
    default:
      return {"left", kPlain};
  }
}

}  // namespace

GridTable SiteList = NewSiteListTable();
This_Site PendingSite;

std::string KeyFileOf(const std::string& siteFile) {
  return siteFile.substr(0, siteFile.size() >= 4 ? siteFile.size() - 4 : 0) + ".key";
}

void WriteSiteListTitles() {
  for (int col = 0; col < S::ColumnCount && col < SiteList.ColCount(); ++col)
    SiteList.SetCell(col, 0, Dictionary().GetText(S::Titles[col]));
}

void NewSiteList() {
  SiteList.ResizeColumns(S::ColumnCount);
  SiteList.SetColWidth(S::Codes, 0);
  SiteList.SetColWidth(S::IconNumber, 0);
  SiteList.ResizeRows(2);
  SiteList.Clear();
  WriteSiteListTitles();
  CurrentSiteFile = Dictionary().GetText(S::UntitledName) + ".edn";
  CurrentKeyFile = KeyFileOf(CurrentSiteFile);
  SiteListModified = true;
  NewKeywordList();
}

void AddSiteRow(const This_Site& site) {
  const int row = SiteList.AppendRow();
  SiteList.SetCell(S::Name, row, site.Name);
  SiteList.SetCell(S::Offered, row, std::string(site.Offered ? kOfferedMark : kNotOfferedMark));
  SiteList.SetCell(S::Types, row, site.Types);
  SiteList.SetCell(S::Domain, row, site.Domain);
  SiteList.SetCell(S::HomePage, row, site.HomePage);
  SiteList.SetCell(S::Note, row, site.Note);
  SiteList.SetCell(S::Codes, row, site.Codes);
  SiteListModified = true;
}

std::optional<int> FindDomainRow(std::string_view domain) {
  const std::string wanted = LowerAscii(domain);
  for (int row = 1; row < SiteList.RowCount(); ++row) {
    if (EqualsLowered(wanted, SiteList.Cell(S::Domain, row))) return row;
  }
  return std::nullopt;
}

int SiteIcon(int row) {
  constexpr int kFirstSiteIcon = 5;
  const int icon = CellNumber(SiteList.Cell(SiteRecord::IconNumber, row));
  return icon >= kFirstSiteIcon ? icon : -1;
}

namespace {

// The index of the list as it stands: rebuilt at the first lookup after any change, so an edit
// in the editor counts at once.
const SiteRuleIndex& SiteListIndex() {
  static std::unique_ptr<SiteRuleIndex> index;
  const SiteRuleMode mode = Settings.StrictSiteRules ? SiteRuleMode::Strict : SiteRuleMode::Contains;
  if (!index || index->Revision() != SiteList.Revision() || index->Mode() != mode) {
    index.reset();  // the old one goes before the new one takes its memory
    index = std::make_unique<SiteRuleIndex>(SiteList, mode);
  }
  return *index;
}

}  // namespace

bool CheckSiteUrl(std::string_view url) {
  const SiteAddress address = ReadSiteAddress(url);
  if (address.address.empty() || address.host == "about:blank") return true;
  // A refusing row only ends the look through the list: the unlisted allowances still count.
  if (SiteListIndex().Decide(address).allowed) return true;
  return UnlistedAllowed(address.address);
}

std::vector<int> ListCategorySites(std::optional<std::string_view> code) {
  std::vector<int> rows;
  for (int row = 1; row < SiteList.RowCount(); ++row) {
    if (SiteList.Cell(S::Offered, row) != kOfferedMark || SiteList.Cell(S::Name, row).empty()) continue;
    if (code) {
      // Whole 3-character pieces from the start: a code never matches across two pieces.
      const std::string_view codes = SiteList.Cell(S::Codes, row);
      bool member = false;
      for (std::size_t at = 0; !member && at + 3 <= codes.size(); at += 3) member = codes.substr(at, 3) == *code;
      if (!member) continue;
    }
    rows.push_back(row);
  }
  return rows;
}

int CompareListTexts(std::string_view a, std::string_view b) { return SortKey(a).compare(SortKey(b)); }

std::u32string ListSortKey(std::string_view text) { return SortKey(text); }

const std::string& ListCollationLocale() { return ListCollation().name; }

std::vector<int> SiteListOrder(int column) {
  const int count = SiteList.RowCount() - 1;
  std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
  std::iota(order.begin(), order.end(), 0);
  if (count < 2) return order;
  std::vector<std::u32string> keys;
  keys.reserve(static_cast<std::size_t>(count));
  for (int row = 1; row <= count; ++row) keys.push_back(SortKey(SiteList.Cell(column, row)));
  // A stable sort gives the order of the exchange sort that swaps neighbours only when the
  // first is greater: equal rows keep their order. It stays quick on long lists.
  const bool descending = SiteList.Direction() == SortDirection::Descending;
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
    const auto& first = keys[static_cast<std::size_t>(x)];
    const auto& second = keys[static_cast<std::size_t>(y)];
    return descending ? second < first : first < second;
  });
  return order;
}

void SortSiteList(int column) {
  if (SiteList.RowCount() < 3) return;
  SiteList.PermuteRows(1, SiteListOrder(column));
}

void SortSiteListForFilter() {
  if (Settings.SecurityOff || Settings.SiteControlOff) return;
  // A list unchanged since its last sort here is in the filter's order already: a load and the
  // settings applied after it sort once.
  static std::uint64_t sortedAt = 0;
  if (sortedAt != 0 && SiteList.Revision() == sortedAt) return;
  const SortDirection direction = SiteList.Direction();
  SiteList.SetDirection(SortDirection::Ascending);
  SortSiteList(S::HomePage);
  SiteList.SetDirection(direction);
  sortedAt = SiteList.Revision();
}

namespace {

// The file as it was before a save, beside it under "<name>.bak", so that a list saved with
// a wrong edit can be taken back by hand. The copy is a help, not a part of the save: one that
// cannot be written does not stop the save.
void KeepBackup(const std::string& path) {
  const std::optional<std::string> before = ReadWholeFile(path);
  if (!before) return;
  try {
    ReplaceFileAtomically(path + ".bak", *before);
  } catch (const std::exception&) {
  }
}

}  // namespace

void SaveSiteList() {
  SortSiteList(S::Name);
  const std::string path = ResolveFileName(CurrentSiteFile);
  KeepBackup(path);
  WriteGridFile(SiteList, path);
  if (SiteListModified) SitesChanged = true;
  SiteListModified = false;
}

void SaveSiteListAs(const std::string& path) {
  SortSiteList(S::Name);
  if (path.ends_with(".html") || path.ends_with(".htm")) {
    ExportSiteListHtml(path);
    return;
  }
  if (path.ends_with(".txt")) {
    ExportSiteListText(path);
    return;
  }
  // Names change only once the list is on disk: a failed write leaves them as they were.
  KeepBackup(path);
  WriteGridFile(SiteList, path);
  CurrentSiteFile = path;
  if (SiteListModified) SitesChanged = true;
  SiteListModified = false;
  CurrentKeyFile = KeyFileOf(path);
  WriteGridFile(KeywordList, CurrentKeyFile);
}

void ExportSiteListHtml(const std::string& path) {
  std::string out = "<table border=1>\r\n";
  for (int row = 0; row < SiteList.RowCount(); ++row) {
    out += "<tr>";
    for (int col = 0; col < SiteList.ColCount(); ++col) {
      const HtmlStyle style = HtmlStyleOf(col, row);
      out += "<td nowrap align=\"";
      out += style.align;
      out += "\" bgcolor=\"";
      out += style.colour;
      out += "\">";
      const std::string_view text = SiteList.Cell(col, row);
      if (text.empty()) {
        out += "<br>";
      } else {
        AppendHtmlEscaped(out, text, HtmlLineBreaks::AsBr);
      }
      out += "</td>";
    }
    out += "</tr>\r\n";
  }
  out += "</table><p>\r\n";
  ReplaceFileAtomically(path, out);
}

void ExportSiteListText(const std::string& path) {
  std::string out;
  std::vector<std::string_view> fields;
  for (int row = 0; row < SiteList.RowCount(); ++row) {
    fields.clear();
    for (int col = 0; col < SiteList.ColCount(); ++col) fields.push_back(SiteList.Cell(col, row));
    AppendCsvRecord(out, fields);
  }
  ReplaceFileAtomically(path, out);
}

}  // namespace orbeta
