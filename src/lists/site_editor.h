// The site list editor (TFEdSite): the site list itself in an editable grid under a menu bar
// and a tool bar, with a status bar below. One window serves the whole run: the find text and
// options, the running search, the sort direction and the column widths last between showings.
//
// Files: the menus and tool bar in site_editor_menus.cpp, the file commands in
// site_editor_files.cpp, the edit and find commands in site_editor_edit.cpp.
#pragma once

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/choosers.h"
#include "ui/modal_dialog.h"
#include "lists/cell_clipboard.h"
#include "lists/find_dialog.h"
#include "lists/grid_find.h"
#include "ui/grid_widget.h"
#include "lists/keyword_list.h"
#include "lists/site_editor_core.h"
#include "lists/site_list.h"

namespace orbeta {

// What the editor asks of the program around it. Texts given to the boxes are dictionary texts
// (Windows-1252). DefaultSiteEditorHooks gives the program's own boxes, dialogs, picker and
// chooser, the list's print dialog and the printer set-up, and the host's help and pictures.
struct SiteEditorHooks {
  // A confirmation box: Yes and No, and Cancel when asked for.
  std::function<EditorAnswer(const std::string& text, bool withCancel)> confirm;
  // An information box.
  std::function<void(const std::string& text)> inform;
  // The file dialogs; nullopt when cancelled. The save dialog adds the default extension to a
  // name without one and asks before a file is overwritten.
  std::function<std::optional<std::string>(const FileChoice&)> chooseOpenFile, chooseSaveFile;
  // The keyword picker on a row's codes and types text; nullopt when nothing was chosen.
  std::function<std::optional<KeywordSelection>(const std::string& codes, const std::string& types)> pickKeywords;
  // The icon chooser on an icon number; gives the number chosen (the same one after Cancel).
  std::function<int(int icon)> chooseIcon;
  // The list's print dialog and the printer set-up; the items are off while these are empty.
  std::function<void()> print, printerSetup;
  // A help topic.
  std::function<void(int topic)> help;
  // The site icons that icon numbers index.
  std::function<std::vector<Glib::RefPtr<Gdk::Pixbuf>>()> siteImages;
};

class AdminHost;
SiteEditorHooks DefaultSiteEditorHooks(AdminHost& host);

// What a showing of the editor leaves for the main window.
struct SiteEditorResult {
  bool shown = false;
  // The site list's rows differ from those before the showing (order, count or texts), saved
  // or not: the sites grid, which follows table rows, must be refilled.
  bool rowsChanged = false;
  ListRebuild rebuild = ListRebuild::None;
};

class TFEdSite : public ModalDialog {
 public:
  TFEdSite(Gtk::Window& owner, SiteEditorHooks hooks);
  // Keeps the column widths for the next run.
  ~TFEdSite() override;

  // Shows the editor modally on the current site list until it closes.
  SiteEditorResult ShowEditor();
  // Finds the site as the find command does, with the case option only, and shows the editor
  // with the cursor on the name of the row found; the search becomes the running one, so F3
  // goes on from there. `row`, when given, is the table row the caller shows for that name
  // (the sites grid's row): when it holds that very name, the cursor goes there rather than to
  // the first row whose cells contain the name. Nothing found: a beep, and no editor.
  SiteEditorResult ShowEditorAtSite(const std::string& name, int row = -1);
  // The window's texts in the active language (WM_TRANSLATE).
  void Translate();

  // The commands of the menus and tool bar.
  void NewClick();
  void OpenClick();
  // Save and Save As give whether the list was written as a list file (an export is not).
  bool SaveClick();
  bool SaveAsClick();
  void SaveCloseClick();
  // Closes the window after the question about unsaved edits (Quit, Alt+F4, the title bar).
  void QuitClick();
  // Takes back the last edit (cells, paste, cut, rows, sort) or does it again.
  void UndoClick();
  void RedoClick();
  void CutClick();
  void CopyClick();
  void PasteClick();
  void CopyAllClick();
  void PasteAllClick();
  void DeleteRowClick();
  void InsertRowClick();
  void FindClick();
  void FindNextClick();

  GridWidget& Grid() { return ts_; }
  TFindDialog& FindDialog() { return findDlg_; }
  // 0 the file's name, 1 a message or the current site's name, 2 the number of sites.
  std::string StatusText(int panel) const;
  Gtk::MenuBar& MenuBar() { return dbMenu_; }
  Gtk::Toolbar& ToolBar() { return toolBar_; }

 protected:
  void OnShowModal() override;

 private:
  // site_editor_menus.cpp
  void BuildMenus();
  void BuildToolBar();
  void TranslateMenus();

  // site_editor_files.cpp
  bool WriteList(const std::function<void()>& write);
  void WarnOfWideRows();
  void ReplaceList(const std::function<void()>& replace);
  void AfterFileChange();

  // site_editor_edit.cpp
  CellRange Selection() const;
  CellPos CursorCell() const;
  void PutClipboard(const std::string& text);
  std::optional<std::string> ClipboardText();
  void Paste(int col, int row);
  void ActOnCell(int column, int row);
  void ShowMatch(const std::optional<CellPos>& found);
  bool AcceptCellText(int column, const std::string& text);

  void ShowGrid();
  void StyleCell(int column, int row, GridWidget::CellStyle& style) const;
  void ListChanged();
  void SortOn(int column);
  void UpdateCaption();
  Gtk::Label& Panel(int panel);
  void SetStatus(int panel, const std::string& text);
  void ApplyColumnWidths();
  void SaveColumnWidths();
  bool OnKeyPress(GdkEventKey* event);
  bool EditingKey(GdkEventKey* event, unsigned modifiers);
  bool OnEvent(GdkEvent* event);

  SiteEditorHooks hooks_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  Gtk::MenuBar dbMenu_;
  Gtk::Toolbar toolBar_;
  GridWidget ts_;
  Gtk::Box statusBar_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label panel0_, panel1_, panel2_;  // the file, a message, the number of sites
  Glib::RefPtr<Gtk::AccelGroup> accels_;
  std::vector<std::pair<Gtk::MenuItem*, int>> menuTexts_;  // each item with its dictionary text
  std::vector<std::pair<Gtk::ToolButton*, int>> toolHints_;
  TFindDialog findDlg_;

  std::string findText_;
  FindOptions findOptions_;
  GridSearch running_;
  EditorSort sort_;
  EditHistory history_{SiteList};
  std::string editBefore_;                // the text of the cell being edited in place
  std::optional<CellPos> pendingCursor_;  // where ShowEditorAtSite puts the cursor
  std::vector<std::optional<int>> widths_;
  bool gridBuilt_ = false;
};

}  // namespace orbeta
