#include "lists/list_loading.h"

#include <ctime>
#include <exception>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/settings.h"
#include "language/dictionary.h"
#include "lists/csv_text.h"
#include "lists/download.h"
#include "lists/grid_file.h"
#include "lists/keyword_list.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "platform/atomic_file.h"
#include "platform/install_layout.h"
#include "platform/paths.h"

namespace orbeta {
namespace {

using S = SiteRecord;

BusyCursorHook& BusyHook() {
  static BusyCursorHook hook;
  return hook;
}

// Whatever a file gives, the list keeps its nine columns, codes and icon numbers out of sight,
// also after a failed read.
struct KeepSiteColumns {
  KeepSiteColumns() { Apply(); }
  ~KeepSiteColumns() { Apply(); }
  KeepSiteColumns(const KeepSiteColumns&) = delete;
  KeepSiteColumns& operator=(const KeepSiteColumns&) = delete;
  static void Apply() {
    if (SiteList.ColCount() < S::ColumnCount) SiteList.ResizeColumns(S::ColumnCount);
    SiteList.SetColWidth(S::Codes, 0);
    SiteList.SetColWidth(S::IconNumber, 0);
  }
};

// After the rows were read: titles in the active language, and the icons.
void FinishSiteRead() {
  if (SiteList.RowCount() > 1 && SiteList.Cell(S::Name, 0) != Dictionary().GetText(S::NameTitle)) WriteSiteListTitles();
  if (Settings.UseGridPictos) {
    for (int row = 1; row < SiteList.RowCount(); ++row) {
      if (const int icon = SiteIcon(row); icon >= 0)
        SiteList.SetPicture(S::Icon, row, GridPicture{icon, HAlign::Center, VAlign::Center});
    }
  }
}

// Replaces the site list's data rows with the file's. Throws what ReadGridFile throws; the
// list then keeps its nine columns and the rows read so far.
void ReadSiteGrid(const std::string& path) {
  SiteList.ResizeRows(1);
  {
    const KeepSiteColumns keepColumns;
    ReadGridFile(SiteList, path);
  }
  FinishSiteRead();
}

// The records of a comma-separated site list, checked: EGridFileError naming the file when it
// cannot be read, is not well-formed, is empty or has a record wider than the list.
CsvRecords ReadSiteCsv(const std::string& path) {
  const std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) throw EGridFileError("File " + path + " not found", path, 0);
  CsvRecords records;
  try {
    records = ParseCsv(*bytes);
  } catch (const std::runtime_error& error) {
    throw EGridFileError("File " + path + ", " + error.what(), path, 0);
  }
  if (records.empty()) throw EGridFileError("File " + path + " holds no row", path, 0);
  for (std::size_t at = 0; at < records.size(); ++at) {
    if (records[at].size() > static_cast<std::size_t>(S::ColumnCount))
      throw EGridFileError("File " + path + ", row " + std::to_string(at + 1) + ": " +
                               std::to_string(records[at].size()) + " fields where a list has " +
                               std::to_string(S::ColumnCount),
                           path, static_cast<int>(at + 1));
  }
  return records;
}

// The five steps of a remote load: download into the kiosk's state folder, read that copy, or
// read the file named before.
void LoadList(std::string& currentFile, const char* downloadName, const std::string& address, bool (*read)()) {
  if (!Settings.UseRemoteSitesFile) {
    read();
    return;
  }
  const std::string remembered = currentFile;
  const std::string target = JoinPath(StateDirectory(), downloadName);
  if (!DownloadToFile(target, address)) {
    read();
    return;
  }
  currentFile = target;
  if (read()) return;
  currentFile = remembered;
  read();
}

}  // namespace

void SetBusyCursorHook(BusyCursorHook hook) { BusyHook() = std::move(hook); }

BusyCursor::BusyCursor() {
  if (BusyHook()) BusyHook()(true);
}

BusyCursor::~BusyCursor() {
  if (BusyHook()) BusyHook()(false);
}

bool ReadSiteFile() {
  const std::string path = ResolveFileName(CurrentSiteFile);
  bool read = false;
  if (!FileExists(path)) {
    NewSiteList();
  } else {
    const BusyCursor busy;
    try {
      ReadSiteGrid(path);
      read = true;
      SiteListLoadedAt = std::time(nullptr);
    } catch (const std::exception&) {
      // The administrator sees nothing: the caller falls back to another file or keeps the
      // rows read so far.
    }
  }
  ListFilesChanged = false;
  return read;
}

namespace {

// What keeps a grid file from being read as `columns` wide at most, or nullopt.
std::optional<std::string> GridFileFault(const std::string& path, int columns) {
  std::ifstream in(path, std::ios::binary);
  const int first = in.get();
  if (!in) return "File " + path + " not found or empty";
  if (first == '\r' || first == '\n') return "File " + path + " has no \"C,R\" header";
  in.close();
  GridTable table;
  try {
    ReadGridFile(table, path);
  } catch (const EGridFileError& error) {
    return error.what();
  }
  if (table.ColCount() > columns)
    return "File " + path + " has " + std::to_string(table.ColCount()) + " columns where a list has " +
           std::to_string(columns);
  return std::nullopt;
}

}  // namespace

bool IsSiteListText(std::string_view path) { return path.ends_with(".txt"); }

void ImportSiteListText(const std::string& path) {
  const CsvRecords records = ReadSiteCsv(ResolveFileName(path));
  if (records.size() > static_cast<std::size_t>(GridTable::kMaxRows))
    throw EGridFileError("File " + path + " has more rows than a list may hold", path, 0);
  {
    const KeepSiteColumns keepColumns;
    SiteList.ResizeRows(1);
    SiteList.ClearRow(0);
    SiteList.ResizeRows(static_cast<int>(records.size()));
    for (std::size_t row = 0; row < records.size(); ++row)
      for (std::size_t col = 0; col < records[row].size(); ++col)
        SiteList.SetCell(static_cast<int>(col), static_cast<int>(row), records[row][col]);
  }
  FinishSiteRead();
  SortSiteListForFilter();
  CurrentSiteFile = Dictionary().GetText(S::UntitledName) + ".edn";
  SiteListModified = true;
}

std::optional<std::string> SiteListFileFault(const std::string& siteFile) {
  if (IsSiteListText(siteFile)) {
    try {
      ReadSiteCsv(ResolveFileName(siteFile));
    } catch (const EGridFileError& error) {
      return error.what();
    }
    return std::nullopt;
  }
  const std::string keyFile = KeyFileOf(siteFile);
  if (keyFile == siteFile) return "a keyword file is not a site list";
  if (auto fault = GridFileFault(ResolveFileName(siteFile), S::ColumnCount)) return fault;
  const std::string keyPath = ResolveFileName(keyFile);
  if (FileExists(keyPath)) return GridFileFault(keyPath, KeywordRecord::ColumnCount);
  return std::nullopt;
}

void LoadSiteList() {
  LoadList(CurrentSiteFile, "tmp.edn", Settings.RemoteSiteFileURL, ReadSiteFile);
  SortSiteListForFilter();
}

void LoadKeywordList() {
  LoadList(CurrentKeyFile, "tmp.key", Settings.RemoteKeyFileURL, ReadKeywordFile);
  KeyListLoadedAt = std::time(nullptr);
}

void ReadListFiles(const std::string& siteFile) {
  const std::string keyFile = KeyFileOf(siteFile);
  const std::string sitePath = ResolveFileName(siteFile);
  if (!FileExists(sitePath)) throw EGridFileError("File " + siteFile + " not found", siteFile, 0);
  CurrentSiteFile = siteFile;
  CurrentKeyFile = keyFile;
  if (FileExists(ResolveFileName(keyFile))) {
    ReadKeywordFile();
  } else {
    KeywordList.ResizeColumns(KeywordRecord::ColumnCount);
    KeywordList.ResizeRows(1);
    KeywordList.Clear();
    WriteKeywordListTitles();
  }
  ReadSiteGrid(sitePath);
  SiteListLoadedAt = KeyListLoadedAt = std::time(nullptr);
}

}  // namespace orbeta
