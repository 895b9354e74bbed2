#include "language/languages_editor_dialogs.h"

#include "admin/password_dialog.h"
#include "language/dictionary.h"
#include "language/languages_editing.h"
#include "language/text_ids.h"
#include "platform/codepage.h"

namespace orbeta {
namespace {

Glib::ustring Caption(int id) { return Cp1252ToUtf8(Dictionary().GetText(id)); }

void FillLanguages(Gtk::ComboBoxText& list, int preselected) {
  for (int language = 1; language <= Dictionary().LanguageCount(); ++language)
    list.append(Cp1252ToUtf8(NumberedLanguage(Dictionary(), language)));
  list.set_active(preselected - 1);
}

// OK (the default button) and Cancel, at the bottom of `body`.
void AddButtons(ModalDialog& dialog, Gtk::Box& body, Gtk::ButtonBox& box, Gtk::Button& ok, Gtk::Button& cancel) {
  ok.set_label(MnemonicCaption(Dictionary().GetText(text::kOk)));
  cancel.set_label(MnemonicCaption(Dictionary().GetText(text::kCancel)));
  for (Gtk::Button* button : {&ok, &cancel}) {
    button->set_use_underline(true);
    box.add(*button);
  }
  box.set_layout(Gtk::BUTTONBOX_END);
  box.set_spacing(6);
  body.pack_end(box, Gtk::PACK_SHRINK);
  ok.set_can_default(true);
  dialog.set_default(ok);
  ok.signal_clicked().connect([&dialog] { dialog.Close(ModalResult::OK); });
  cancel.signal_clicked().connect([&dialog] { dialog.Close(ModalResult::Cancel); });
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
  AddButtons(*this, body_, buttons_, okBtn_, cancelBtn_);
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
  searchForEdit_.set_activates_default(true);
  searchForEdit_.set_hexpand(true);
  g_object_set(searchForEdit_.gobj(), "truncate-multiline", TRUE, nullptr);
  fields_.attach(comboBoxLbl_, 0, 0, 1, 1);
  fields_.attach(languageCB_, 1, 0, 1, 1);
  fields_.attach(searchForLbl_, 0, 1, 1, 1);
  fields_.attach(searchForEdit_, 1, 1, 1, 1);
  body_.pack_start(fields_, Gtk::PACK_SHRINK);
  AddButtons(*this, body_, buttons_, okBtn_, cancelBtn_);
  add(body_);
  show_all_children();
}

std::string TFindForm::SearchText() const { return Utf8ToCp1252(searchForEdit_.get_text().raw()); }

}  // namespace orbeta
