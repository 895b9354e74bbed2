/*
 * Builds two modal dialogs for editing lists of file extensions. TF_ExtMgt lays out an available
 * list and a forbidden list side by side, with add and delete buttons under each list and move
 * buttons between them. Every button passes its side to an ExtensionEditor that holds the lists,
 * and Show then rebuilds both list stores from the editor, so the views mirror it after each
 * action. TF_AddExt asks for one extension, normalizes it and refuses invalid input with a
 * translated message. AskExtension and EditExtensions run these dialogs modally and return nothing
 * unless OK was chosen.
 */
#include "admin/extension_dialog.h"

#include "admin/settings_texts.h"
#include "ui/error_report.h"
#include "language/dictionary.h"
#include "ui/message_dialog.h"
#include "language/text_ids.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

// A single text column, built once in a function-local static and shared by both stores and views.
struct ExtColumns : Gtk::TreeModelColumnRecord {
  ExtColumns() { add(text); }
  Gtk::TreeModelColumn<Glib::ustring> text;
};
const ExtColumns& Columns() {
  static const ExtColumns columns;
  return columns;
}

Gtk::Button* NewButton(int text, std::function<void()> action) {
  auto* button = Gtk::manage(new Gtk::Button(MnemonicCaption(text), true));
  // Each click runs its action through Guarded, the same way row activation does.
  button->signal_clicked().connect([action = std::move(action)] { Guarded(action); });
  return button;
}

}  // namespace

// The dialog edits editor_, which is built from the caller's const lists; EditExtensions returns
// the editor's lists only after OK.
TF_ExtMgt::TF_ExtMgt(Gtk::Window& owner, const ExtensionLists& lists) : ModalDialog(owner), editor_(lists) {
  using Side = ExtensionEditor::Side;
  set_title(Caption(text::kExtensionManagement));
  set_resizable(false);
  set_default_size(322, 321);
  auto* body = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6));
  body->set_border_width(6);
  auto* frame = Gtk::manage(new Gtk::Frame(Caption(82)));
  auto* grid = Gtk::manage(new Gtk::Grid());
  grid->set_column_spacing(6);
  grid->set_row_spacing(4);
  grid->set_border_width(6);
  frame->add(*grid);
  body->pack_start(*frame);
  for (Side side : {Side::Available, Side::Forbidden}) {
    // Available takes grid column 0 and Forbidden takes column 2; the move buttons sit between
    // them in column 1.
    const int column = side == Side::Available ? 0 : 2;
    grid->attach(*Gtk::manage(new Gtk::Label(Caption(side == Side::Available ? 83 : 84))), column, 0, 1, 1);
    stores_[side] = Gtk::ListStore::create(Columns());
    views_[side] = Gtk::manage(new Gtk::TreeView(stores_[side]));
    views_[side]->set_headers_visible(false);
    views_[side]->append_column("", Columns().text);
    views_[side]->set_size_request(110, 180);
    // Activating a row, for example by double-clicking it, moves it to the other side just as that
    // side's move button does.
    views_[side]->signal_row_activated().connect(
        [this, side](const Gtk::TreePath&, Gtk::TreeViewColumn*) { Guarded([&] { MoveClick(side); }); });
    grid->attach(*views_[side], column, 1, 1, 1);
    auto* below = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 4));
    below->pack_start(*NewButton(202, [this, side] { AddClick(side); }), Gtk::PACK_SHRINK);
    below->pack_start(*NewButton(748, [this, side] { DeleteClick(side); }), Gtk::PACK_SHRINK);
    grid->attach(*below, column, 2, 1, 1);
  }
  auto* moves = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4));
  moves->set_valign(Gtk::ALIGN_CENTER);
  // From top to bottom: move the selected entry out of Available, move all of Available, move all
  // of Forbidden, move the selected entry out of Forbidden.
  moves->pack_start(*NewButton(85, [this] { MoveClick(Side::Available); }), Gtk::PACK_SHRINK);
  moves->pack_start(*NewButton(86, [this] { MoveAllClick(Side::Available); }), Gtk::PACK_SHRINK);
  moves->pack_start(*NewButton(87, [this] { MoveAllClick(Side::Forbidden); }), Gtk::PACK_SHRINK);
  moves->pack_start(*NewButton(88, [this] { MoveClick(Side::Forbidden); }), Gtk::PACK_SHRINK);
  grid->attach(*moves, 1, 1, 1, 1);
  auto* info = Gtk::manage(new Gtk::Label(Caption(89)));
  info->set_line_wrap(true);
  grid->attach(*info, 0, 3, 3, 1);
  chbAll_.set_label(Caption(745));
  // The editor receives the checkbox state only when OK is pressed, so Cancel leaves it as it was.
  chbAll_.set_active(lists.allowOnlyAvailable);
  grid->attach(chbAll_, 0, 4, 3, 1);
  AddOkCancelRow(*body, buttons_, ok_, cancel_, [this] {
    editor_.SetAllowOnlyAvailable(chbAll_.get_active());
    Close(ModalResult::OK);
  });
  add(*body);
  // The stores are filled before the widgets are shown.
  Show();
  show_all_children();
}

void TF_ExtMgt::Show() {
  for (auto side : {ExtensionEditor::Available, ExtensionEditor::Forbidden}) {
    // Clearing the store also drops its selection, so no row stays selected after an action.
    stores_[side]->clear();
    for (const std::string& entry : editor_.List(side))
      (*stores_[side]->append())[Columns().text] = Cp1252ToUtf8(entry);
  }
}

std::optional<std::size_t> TF_ExtMgt::Selected(ExtensionEditor::Side side) const {
  auto row = views_[side]->get_selection()->get_selected();
  if (!row) return std::nullopt;
  // A top-level row's path in a list store is its index, so "3" gives 3. With no selection the
  // result is nullopt, and Move and Delete receive it unchanged.
  return static_cast<std::size_t>(std::stoul(stores_[side]->get_path(row).to_string()));
}

void TF_ExtMgt::Select(ExtensionEditor::Side side, std::size_t index) {
  views_[side]->get_selection()->select(Gtk::TreePath(std::to_string(index)));
}

void TF_ExtMgt::AddClick(ExtensionEditor::Side side) {
  // A cancelled prompt adds nothing, but the lists are still redrawn.
  if (auto extension = AskExtension(*this)) editor_.Add(side, *extension);
  Show();
}

void TF_ExtMgt::MoveClick(ExtensionEditor::Side from) {
  editor_.Move(from, Selected(from));
  Show();
}

void TF_ExtMgt::MoveAllClick(ExtensionEditor::Side from) {
  editor_.MoveAll(from);
  Show();
}

void TF_ExtMgt::DeleteClick(ExtensionEditor::Side side) {
  editor_.Delete(side, Selected(side));
  Show();
}

TF_AddExt::TF_AddExt(Gtk::Window& owner) : ModalDialog(owner) {
  set_title(Caption(text::kAddExtension));
  set_resizable(false);
  set_default_size(289, 75);
  auto* body = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6));
  body->set_border_width(6);
  auto* row = Gtk::manage(new Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 6));
  row->pack_start(*Gtk::manage(new Gtk::Label(Caption(746))), Gtk::PACK_SHRINK);
  // Pasted multi-line text is cut to its first line; Enter activates the window's default widget.
  g_object_set(entry_.gobj(), "truncate-multiline", TRUE, nullptr);
  entry_.set_activates_default(true);
  row->pack_start(entry_);
  body->pack_start(*row);
  AddOkCancelRow(*body, buttons_, ok_, cancel_, [this] { OkClick(); });
  add(*body);
  show_all_children();
}

void TF_AddExt::OkClick() {
  // The text is converted to CP1252 before it is normalized. A refusal is a text id shown through
  // the dictionary, and the dialog stays open for another try.
  const ExtensionEntry entry = NormalizeExtension(Utf8ToCp1252(entry_.get_text().raw()));
  if (entry.refusal) {
    TranslatedMessageDlg(Dictionary().GetText(entry.refusal), MsgDlgType::Confirmation, mbOK);
    return;
  }
  // extension_ is set only for accepted input.
  extension_ = entry.text;
  Close(ModalResult::OK);
}

std::optional<std::string> AskExtension(Gtk::Window& owner) {
  TF_AddExt dialog(owner);
  // Any result other than OK, closing the window included, gives nullopt.
  if (dialog.ShowModal() != ModalResult::OK) return std::nullopt;
  return dialog.Extension();
}

std::optional<ExtensionLists> EditExtensions(Gtk::Window& owner, const ExtensionLists& lists) {
  TF_ExtMgt dialog(owner, lists);
  if (dialog.ShowModal() != ModalResult::OK) return std::nullopt;
  return dialog.Editor().Lists();
}

}  // namespace orbeta
