// The site list editor's file commands: a new list, open, save, save as, save and close.
#include "app/settings.h"
#include "ui/error_report.h"
#include "language/dictionary.h"
#include "lists/list_loading.h"
#include "lists/list_state.h"
#include "lists/site_editor.h"
#include "lists/site_list.h"
#include "lists/site_rule_check.h"
#include "platform/codepage.h"

namespace orbeta {
namespace {

constexpr int kOpenTitle = 427;
constexpr int kSaveTitle = 428;
constexpr int kListSaved = 216;
constexpr int kSaveQuestion = 438;
constexpr int kWideRowsFound = 870;
constexpr int kStrictRulesTip = 871;
constexpr int kNotASiteList = 960;
constexpr char kSiteListExt[] = "edn";
constexpr char kOpenFilter[] = "Site lists (*.edn)|*.edn|Comma-separated text (*.txt)|*.txt|All files (*.*)|*";
constexpr char kSaveFilter[] =
    "Site lists (*.edn)|*.edn|Web pages (*.htm, *.html)|*.htm;*.html|Text files (*.txt)|*.txt|All files|*";

}  // namespace

void TFEdSite::NewClick() {
  ReplaceList([] { NewSiteList(); });
}

void TFEdSite::OpenClick() {
  ReplaceList([this] {
    if (!hooks_.chooseOpenFile) return;
    const auto chosen =
        hooks_.chooseOpenFile({Dictionary().GetText(kOpenTitle), kOpenFilter, kSiteListExt, CurrentSiteFile});
    if (!chosen) return;
    const BusyCursor busy;
    // A file that is not a site list is refused before anything changes: opening it would
    // leave an empty list, which the kiosk would then use.
    if (const auto fault = SiteListFileFault(*chosen)) {
      ReportError(Cp1252ToUtf8(*chosen + ": " + Dictionary().GetText(kNotASiteList)) + "\n" + *fault);
      return;
    }
    if (IsSiteListText(*chosen)) {
      ImportSiteListText(*chosen);
      return;
    }
    CurrentSiteFile = *chosen;
    CurrentKeyFile = KeyFileOf(*chosen);
    // The list read is the file's: nothing is left to save, unless the file was missing and
    // a new list stands in for it.
    SiteListModified = false;
    LoadKeywordList();
    LoadSiteList();
  });
}

// Open and New ask first about unsaved edits: Yes saves, No drops them, Cancel keeps them.
void TFEdSite::ReplaceList(const std::function<void()>& replace) {
  const bool goOn = MayReplaceList(
      [this] {
        return hooks_.confirm ? hooks_.confirm(Dictionary().GetText(kSaveQuestion), true) : EditorAnswer::Cancel;
      },
      [this] { return SaveClick(); });
  if (!goOn) return;
  // A read that fails half-way still changed the list: the window shows what it holds.
  try {
    replace();
  } catch (...) {
    history_.Clear();
    AfterFileChange();
    throw;
  }
  history_.Clear();
  AfterFileChange();
}

void TFEdSite::AfterFileChange() {
  ShowGrid();
  UpdateCaption();
  SetStatus(0, FileNamePart(CurrentSiteFile));
}

bool TFEdSite::SaveClick() {
  if (SiteFileUntitled()) return SaveAsClick();
  if (!WriteList([] { SaveSiteList(); })) return false;
  SetStatus(1, Dictionary().GetText(kListSaved));
  return true;
}

bool TFEdSite::SaveAsClick() {
  if (!hooks_.chooseSaveFile) return false;
  const auto chosen =
      hooks_.chooseSaveFile({Dictionary().GetText(kSaveTitle), kSaveFilter, kSiteListExt, CurrentSiteFile});
  if (!chosen) return false;
  // The dialog has added the default extension to a name without one, so the keyword file
  // beside it is never named by cutting into the name.
  const std::string& path = *chosen;
  return WriteList([&] { SaveSiteListAs(path); }) && SaveAsKindOf(path) == SaveAsKind::Lists;
}

// Writes with the busy cursor; a failure is shown, and the list stays modified. The save's sort
// on the names goes through the history first, so that it can be undone like any sort.
bool TFEdSite::WriteList(const std::function<void()>& write) {
  bool written = false;
  {
    const BusyCursor busy;
    try {
      SortForSave(history_);
      write();
      written = true;
    } catch (...) {
      ReportError(CurrentExceptionText());
    }
    // The save's own sort found the rows in order: none moved behind the history.
    history_.Adopt();
  }
  // The save sorted the rows, also when it then failed.
  AfterFileChange();
  if (written) WarnOfWideRows();
  return written;
}

// Rows that let in other hosts are kept as written, but the administrator hears of them.
void TFEdSite::WarnOfWideRows() {
  const bool strict = Settings.StrictSiteRules;
  const auto rows = FindWideSiteRows(SiteList, strict, [](const std::string& url) { return CheckSiteUrl(url); });
  if (rows.empty() || !hooks_.inform) return;
  std::string text = Dictionary().GetText(kWideRowsFound);
  for (const WideSiteRow& row : rows) text += "\n" + WideSiteRowLine(row);
  if (!strict) text += "\n\n" + Dictionary().GetText(kStrictRulesTip);
  hooks_.inform(text);
}

void TFEdSite::SaveCloseClick() {
  SaveClick();
  QuitClick();
}

}  // namespace orbeta
