/*
 * Builds the site list's GTK print dialog. The constructor sets captions from the dictionary,
 * fills the title and font fields, and connects each button. Layout then places the labels and
 * fields in a grid above a row of buttons. Preview and Print pass the current Choice to the report
 * functions and leave the dialog open; only Cancel closes it. Dictionary texts are converted from
 * Windows-1252 to UTF-8 for GTK, and the title is converted back for the report.
 */
#include "lists/print_dialog.h"

#include "ui/choosers.h"
#include "ui/error_report.h"
#include "language/dictionary.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

// Dictionary text numbers for the dialog's captions and its default title.
constexpr int kCaption = 235;
constexpr int kTitleLabel = 236;
constexpr int kFontLabel = 237;
constexpr int kPreviewCaption = 238;
constexpr int kPrintCaption = 239;
constexpr int kCancelCaption = 201;
constexpr int kDefaultTitle = 242;

// Dictionary texts are Windows-1252, while GTK widgets take UTF-8.
Glib::ustring Text(int number) { return Cp1252ToUtf8(Dictionary().GetText(number)); }
}  // namespace

TPrintDlg::TPrintDlg(Gtk::Window& owner) : ModalDialog(owner) {
  set_title(Text(kCaption));
  set_resizable(false);
  set_border_width(10);
  auto css = Gtk::CssProvider::create();
  css->load_from_data("window { background-color: rgb(199, 208, 217); }");
  get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

  edTitre_.set_text(Text(kDefaultTitle));
  edFont_.set_text(font_);
  edFont_.set_editable(false);  // the font comes from the font dialog
  getFont_.set_label("...");
  getFont_.signal_clicked().connect([this] { Guarded([this] { GetFontClick(); }); });
  // Choice() is read at click time, so any title edits and any font chosen since opening are used.
  btnPreview_.signal_clicked().connect([this] { Guarded([this] { PreviewSiteListReport(*this, Choice()); }); });
  btnPrint_.signal_clicked().connect([this] { Guarded([this] { PrintSiteListReport(*this, Choice()); }); });
  btnCancel_.signal_clicked().connect([this] { Close(ModalResult::Cancel); });
  Layout();
}

void TPrintDlg::Layout() {
  lTitle_.set_text_with_mnemonic(MnemonicCaption(kTitleLabel));
  lTitle_.set_mnemonic_widget(edTitre_);
  lFont_.set_text_with_mnemonic(MnemonicCaption(kFontLabel));
  for (Gtk::Label* label : {&lTitle_, &lFont_}) label->set_xalign(0.0f);
  fields_.set_row_spacing(6);
  fields_.set_column_spacing(8);
  fields_.attach(lTitle_, 0, 0);
  fields_.attach(edTitre_, 1, 0, 2);
  fields_.attach(lFont_, 0, 1);
  fields_.attach(edFont_, 1, 1);
  fields_.attach(getFont_, 2, 1);
  edTitre_.set_width_chars(40);
  edTitre_.set_hexpand(true);

  btnPreview_.set_label(MnemonicCaption(kPreviewCaption));
  btnPrint_.set_label(MnemonicCaption(kPrintCaption));
  btnCancel_.set_label(MnemonicCaption(kCancelCaption));
  buttons_.set_layout(Gtk::BUTTONBOX_END);
  buttons_.set_spacing(6);
  for (Gtk::Button* button : {&btnPreview_, &btnPrint_, &btnCancel_}) {
    button->set_use_underline(true);
    buttons_.pack_start(*button);
  }
  // Print is the default button, and set_activates_default on the title field makes Enter there
  // print.
  btnPrint_.set_can_default(true);
  body_.set_spacing(12);
  body_.pack_start(fields_, true, true);
  body_.pack_start(buttons_, false, false);
  add(body_);
  body_.show_all();
  set_default(btnPrint_);
  edTitre_.set_activates_default(true);
}

// The title goes back to Windows-1252 for the report, while the font name is passed as chosen.
ReportChoice TPrintDlg::Choice() const { return {Utf8ToCp1252(edTitre_.get_text().raw()), font_}; }

void TPrintDlg::GetFontClick() {
  // A cancelled font dialog gives no value, leaving both the font and its field unchanged.
  if (const auto chosen = ChooseFont(font_)) {
    font_ = *chosen;
    edFont_.set_text(font_);
  }
}

void ShowSiteListPrintDialog(Gtk::Window& owner) {
  TPrintDlg dialog(owner);
  dialog.ShowModal();
}

}  // namespace orbeta
