/*
 * Builds a fixed-size modal find dialog with a text entry and three check boxes, and runs it. Ask
 * sets the captions through Caption, fills the widgets from the caller's Windows-1252 text and
 * options, and shows the dialog modally. After OK it converts the entry back to Windows-1252.
 */
#include "lists/find_dialog.h"

#include "language/dictionary.h"
#include "language/text_ids.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

constexpr int kFindTitle = 210;
constexpr int kTextToFind = 211;
constexpr int kCaseSensitive = 212;
constexpr int kWholeWord = 213;
constexpr int kPattern = 214;

}  // namespace

TFindDialog::TFindDialog(Gtk::Window& owner) : ModalDialog(owner) {
  set_resizable(false);
  set_border_width(10);
  label_.set_xalign(0.0f);
  // The label's mnemonic moves focus to the entry.
  label_.set_mnemonic_widget(text_);
  text_.set_max_length(static_cast<int>(kMaxFindText));
  // Enter in the entry triggers the default button, which Ask sets to OK.
  text_.set_activates_default(true);
  text_.set_width_chars(36);
  for (Gtk::Widget* widget : std::initializer_list<Gtk::Widget*>{&label_, &text_, &chkcase_, &chkfull_, &chkregular_})
    body_.pack_start(*widget, Gtk::PACK_SHRINK);
  AddOkCancelRow(body_, buttons_, ok_, cancel_);
  add(body_);
  body_.show_all();
  signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        if (event->keyval != GDK_KEY_Escape) return false;
        Close(ModalResult::Cancel);
        return true;
      },
      false);
}

void TFindDialog::Translate() {
  set_title(Caption(kFindTitle));
  label_.set_text_with_mnemonic(MnemonicCaption(kTextToFind));
  chkcase_.set_label(Caption(kCaseSensitive));
  chkfull_.set_label(Caption(kWholeWord));
  chkregular_.set_label(Caption(kPattern));
  CaptionOkCancel(ok_, cancel_);
}

std::optional<TFindDialog::Choice> TFindDialog::Ask(const std::string& text, const FindOptions& options) {
  Translate();
  text_.set_text(Cp1252ToUtf8(text));
  chkcase_.set_active(options.caseSensitive);
  chkfull_.set_active(options.wholeWord);
  chkregular_.set_active(options.pattern);
  text_.grab_focus();
  set_default(ok_);
  if (ShowModal() != ModalResult::OK) return std::nullopt;
  std::string chosen = Utf8ToCp1252(text_.get_text().raw());
  // The converted text is cut again to kMaxFindText bytes, whatever length the conversion
  // produced.
  chosen.resize(std::min(chosen.size(), kMaxFindText));
  return Choice{chosen, FindOptions{chkcase_.get_active(), chkfull_.get_active(), chkregular_.get_active()}};
}

}  // namespace orbeta
