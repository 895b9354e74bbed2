/*
 * Builds the add-site dialog, fills its entries from PendingSite, and on Add copies them back with
 * the chosen keyword types and codes before closing with OK. Dictionary texts are Windows-1252 and
 * GTK works in UTF-8, so every text crossing between the two is converted. The keyword picker runs
 * through the hook when one is given, otherwise through PickKeywords. Its result is kept in codes_
 * and types_ until Add.
 */
#include "lists/add_site_dialog.h"

#include "ui/error_report.h"
#include "language/dictionary.h"
#include "lists/keyword_editor.h"
#include "lists/site_list.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

constexpr int kCaption = 193;
constexpr int kNameLabel = 194;
constexpr int kTypeLabel = 195;
constexpr int kDomainLabel = 196;
constexpr int kUrlLabel = 197;
constexpr int kNoteLabel = 198;
constexpr int kMenuCaption = 199;
constexpr int kAddCaption = 202;
constexpr int kCancelCaption = 201;
constexpr int kHelpCaption = 203;

Glib::ustring Text(int number) { return Cp1252ToUtf8(Dictionary().GetText(number)); }
std::string Field(const Gtk::Entry& entry) { return Utf8ToCp1252(entry.get_text().raw()); }

// The dialog's own colour, behind its controls.
void SetDialogColour(Gtk::Window& window) {
  auto css = Gtk::CssProvider::create();
  css->load_from_data("window { background-color: rgb(199, 208, 217); }");
  window.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

TFAddSite::TFAddSite(AdminHost& host, Hooks hooks) : ModalDialog(host.Window()), host_(host), hooks_(std::move(hooks)) {
  set_title(Text(kCaption));
  set_resizable(false);
  set_border_width(10);
  SetDialogColour(*this);

  // Types and codes are not loaded from PendingSite. Because codes_ and types_ start empty, Add
  // replaces whatever keywords PendingSite held.
  edNomSite_.set_text(Cp1252ToUtf8(PendingSite.Name));
  edDomaine_.set_text(Cp1252ToUtf8(PendingSite.Domain));
  edURL_.set_text(Cp1252ToUtf8(PendingSite.HomePage));
  edNote_.set_text(Cp1252ToUtf8(PendingSite.Note));
  edMenu_.set_active(PendingSite.Offered);
  // The types come from the keyword picker only.
  edTypes_.set_editable(false);
  edTypes_.set_can_focus(false);
  edTypes_.set_has_frame(false);

  getType_.set_label("...");
  getType_.signal_clicked().connect([this] { Guarded([this] { GetTypeClick(); }); });
  btnAdd_.signal_clicked().connect([this] { Guarded([this] { AddClick(); }); });
  btnCancel_.signal_clicked().connect([this] { Close(ModalResult::Cancel); });
  btnHelp_.signal_clicked().connect([this] { Guarded([this] { host_.ShowHelp(kHelpTopic); }); });
  Layout();
}

// The fields in tab order down the dialog; the types field, which takes no focus, sits in the
// row of its "..." button.
void TFAddSite::Layout() {
  const std::pair<Gtk::Label*, int> labels[] = {{&lSiteName_, kNameLabel},
                                                {&lSiteType_, kTypeLabel},
                                                {&lSiteDomain_, kDomainLabel},
                                                {&lSiteURL_, kUrlLabel},
                                                {&lSiteNote_, kNoteLabel}};
  Gtk::Widget* editors[] = {&edNomSite_, &edTypes_, &edDomaine_, &edURL_, &edNote_};
  fields_.set_row_spacing(6);
  fields_.set_column_spacing(8);
  for (int row = 0; row < 5; ++row) {
    Gtk::Label& label = *labels[row].first;
    label.set_text_with_mnemonic(MnemonicCaption(labels[row].second));
    label.set_xalign(0.0f);
    // The types entry cannot take focus, so its label gets no mnemonic target; every other label
    // moves focus to its entry.
    if (auto* entry = dynamic_cast<Gtk::Entry*>(editors[row]); entry && entry->get_can_focus())
      label.set_mnemonic_widget(*entry);
    editors[row]->set_hexpand(true);
    fields_.attach(label, 0, row);
    // The types entry spans only column 1, leaving column 2 of its row for the "..." button; every
    // other editor spans columns 1 and 2.
    fields_.attach(*editors[row], 1, row, row == 1 ? 1 : 2);
  }
  fields_.attach(getType_, 2, 1);
  edNomSite_.set_width_chars(40);
  edMenu_.set_label(MnemonicCaption(kMenuCaption));
  edMenu_.set_use_underline(true);
  fields_.attach(edMenu_, 1, 5, 2);

  btnAdd_.set_label(MnemonicCaption(kAddCaption));
  btnCancel_.set_label(MnemonicCaption(kCancelCaption));
  btnHelp_.set_label(MnemonicCaption(kHelpCaption));
  buttons_.set_layout(Gtk::BUTTONBOX_END);
  buttons_.set_spacing(6);
  for (Gtk::Button* button : {&btnAdd_, &btnCancel_, &btnHelp_}) {
    button->set_use_underline(true);
    buttons_.pack_start(*button);
  }
  btnAdd_.set_can_default(true);
  body_.set_spacing(12);
  body_.pack_start(fields_, true, true);
  body_.pack_start(buttons_, false, false);
  add(body_);
  body_.show_all();
  // Because the name field activates the default, Enter there presses Add.
  set_default(btnAdd_);
  edNomSite_.set_activates_default(true);
}

void TFAddSite::GetTypeClick() {
  // Works on copies, so a picker that returns false leaves the chosen keywords and the types field
  // as they were.
  std::string codes = codes_;
  std::string types = types_;
  const bool picked = hooks_.pickKeywords ? hooks_.pickKeywords(codes, types) : PickKeywords(host_, codes, types);
  if (!picked) return;
  codes_ = std::move(codes);
  types_ = std::move(types);
  edTypes_.set_text(Cp1252ToUtf8(types_));
}

void TFAddSite::AddClick() {
  PendingSite.Name = Field(edNomSite_);
  PendingSite.HomePage = Field(edURL_);
  PendingSite.Domain = Field(edDomaine_);
  PendingSite.Offered = edMenu_.get_active();
  // Types come from types_ rather than from the read-only entry, which only displays them.
  PendingSite.Types = types_;
  PendingSite.Note = Field(edNote_);
  PendingSite.Codes = codes_;
  Close(ModalResult::OK);
}

bool ShowAddSiteDialog(AdminHost& host) {
  // Only AddClick closes with OK, so any other way out returns false.
  TFAddSite dialog(host);
  return dialog.ShowModal() == ModalResult::OK;
}

}  // namespace orbeta
