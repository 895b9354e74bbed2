/*
 * Builds the two small dialogs of the languages editor from dictionary captions. Both fill their
 * combo box with "Language n" lines through the shared FillLanguages helper. ChosenLanguage reads
 * the active row + 1, so no selection gives 0.
 */
#include "language/languages_editor_dialogs.h"

#include "language/dictionary.h"
#include "language/languages_editing.h"
#include "language/text_ids.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

void FillLanguages(Gtk::ComboBoxText& list, int preselected) {
  for (int language = 1; language <= Dictionary().LanguageCount(); ++language)
    list.append(Cp1252ToUtf8(NumberedLanguage(Dictionary(), language)));
  // A preselected 0 gives -1, which leaves no item active; a preselected 1 gives row 0, "Language
  // 1".
  list.set_active(preselected - 1);
}

}  // namespace

TSelectLanguageForm::TSelectLanguageForm(Gtk::Window& owner, int title, int label, int preselected)
    : ModalDialog(owner) {
  set_title(Caption(title));
  set_resizable(false);
  set_position(Gtk::WIN_POS_CENTER);
  body_.set_border_width(8);
  comboBoxLbl_.set_text(Caption(label));
  comboBoxLbl_.set_halign(Gtk::ALIGN_START);
  FillLanguages(languageCB_, preselected);
  body_.pack_start(comboBoxLbl_, Gtk::PACK_SHRINK);
  body_.pack_start(languageCB_, Gtk::PACK_SHRINK);
  AddOkCancelRow(body_, buttons_, okBtn_, cancelBtn_);
  add(body_);
  show_all_children();
}

TFindForm::TFindForm(Gtk::Window& owner, int preselected) : ModalDialog(owner) {
  set_title(Caption(text::kFind));
  set_resizable(false);
  set_position(Gtk::WIN_POS_CENTER);
  body_.set_border_width(8);
  fields_.set_row_spacing(6);
  fields_.set_column_spacing(8);
  comboBoxLbl_.set_text(Caption(text::kFindLanguage));
  searchForLbl_.set_text(Caption(text::kSearchFor));
  for (Gtk::Label* label : {&comboBoxLbl_, &searchForLbl_}) label->set_halign(Gtk::ALIGN_START);
  FillLanguages(languageCB_, preselected);
  // Enter in the search field activates the dialog's default button.
  searchForEdit_.set_activates_default(true);
  searchForEdit_.set_hexpand(true);
  // Pasted multi-line text is cut to its first line, since a search runs over single texts.
  g_object_set(searchForEdit_.gobj(), "truncate-multiline", TRUE, nullptr);
  fields_.attach(comboBoxLbl_, 0, 0, 1, 1);
  fields_.attach(languageCB_, 1, 0, 1, 1);
  fields_.attach(searchForLbl_, 0, 1, 1, 1);
  fields_.attach(searchForEdit_, 1, 1, 1, 1);
  body_.pack_start(fields_, Gtk::PACK_SHRINK);
  AddOkCancelRow(body_, buttons_, okBtn_, cancelBtn_);
  add(body_);
  show_all_children();
}

// Converted to Windows-1252 so it can be compared with the dictionary's texts.
std::string TFindForm::SearchText() const { return Utf8ToCp1252(searchForEdit_.get_text().raw()); }

}  // namespace orbeta
