// The extension dialog: the extensions a visitor may open and those refused, side by side,
// edited as a copy; and the small dialog that asks for one extension.
#pragma once

#include <gtkmm.h>

#include <optional>

#include "admin/extension_lists.h"
#include "ui/modal_dialog.h"

namespace orbeta {

class TF_ExtMgt : public ModalDialog {
 public:
  TF_ExtMgt(Gtk::Window& owner, const ExtensionLists& lists);
  const ExtensionEditor& Editor() const { return editor_; }
  Gtk::TreeView& List(ExtensionEditor::Side side) { return *views_[side]; }
  void Select(ExtensionEditor::Side side, std::size_t index);
  void AddClick(ExtensionEditor::Side side);
  void MoveClick(ExtensionEditor::Side from);
  void MoveAllClick(ExtensionEditor::Side from);
  void DeleteClick(ExtensionEditor::Side side);
  Gtk::CheckButton& AllowOnlyAvailable() { return chbAll_; }

 private:
  std::optional<std::size_t> Selected(ExtensionEditor::Side side) const;
  void Show();
  ExtensionEditor editor_;
  Gtk::TreeView* views_[2] = {};
  Glib::RefPtr<Gtk::ListStore> stores_[2];
  Gtk::CheckButton chbAll_;
  Gtk::ButtonBox buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button ok_, cancel_;
};

// Asks for one extension: the text normalised, or nullopt when cancelled.
class TF_AddExt : public ModalDialog {
 public:
  explicit TF_AddExt(Gtk::Window& owner);
  Gtk::Entry& Entry() { return entry_; }
  void OkClick();
  const std::string& Extension() const { return extension_; }

 private:
  Gtk::Entry entry_;
  Gtk::ButtonBox buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button ok_, cancel_;
  std::string extension_;
};
std::optional<std::string> AskExtension(Gtk::Window& owner);

// The extension dialog over `lists`: the lists as edited after OK, nullopt after Cancel.
std::optional<ExtensionLists> EditExtensions(Gtk::Window& owner, const ExtensionLists& lists);

}  // namespace orbeta
