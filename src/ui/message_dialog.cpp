/*
 * Builds and runs the program's message box. The constructor lays out an icon picked by type, the
 * wrapped text and one button per entry of MessageBoxButtons, keeping each button's kind in kinds_
 * at the same index as the button in order_. ShowModal, from ModalDialog, calls OnShowModal, which
 * places the box and gives the default button focus. A press maps the button's kind to a
 * ModalResult through kResults and ends the box in Finish, which closes the modal loop when one
 * runs, or else hides the box and reports to Answered.
 */
#include "ui/message_dialog.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/codepage.h"
#include "ui/admin_host.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

struct ButtonResult {
  MsgDlgButton button;
  ModalResult result;
};

// mbHelp maps to None; Press never finishes with it and Button skips it.
constexpr ButtonResult kResults[] = {
    {mbYes, ModalResult::Yes},           {mbNo, ModalResult::No},       {mbOK, ModalResult::OK},
    {mbCancel, ModalResult::Cancel},     {mbAbort, ModalResult::Abort}, {mbRetry, ModalResult::Retry},
    {mbIgnore, ModalResult::Ignore},     {mbAll, ModalResult::All},     {mbNoToAll, ModalResult::NoToAll},
    {mbYesToAll, ModalResult::YesToAll}, {mbHelp, ModalResult::None},
};

// A plain search of kResults; a kind that is not listed, 0 among them, gives None.
ModalResult ResultOf(MsgDlgButton button) {
  for (const ButtonResult& entry : kResults)
    if (entry.button == button) return entry.result;
  return ModalResult::None;
}

// A type not listed here leaves the image empty.
constexpr std::pair<MsgDlgType, const char*> kIcons[] = {
    {MsgDlgType::Warning, "dialog-warning"},
    {MsgDlgType::Error, "dialog-error"},
    {MsgDlgType::Information, "dialog-information"},
    {MsgDlgType::Confirmation, "dialog-question"},
};

}  // namespace

Gtk::Window& MessageBoxOwner() {
  if (ModalDialog* innermost = ModalDialog::Innermost()) return *innermost;
  std::vector<Gtk::Window*> shown;
  // Tooltips and other message boxes are left out, so a box is never set over a box shown without
  // waiting.
  for (Gtk::Window* window : Gtk::Window::list_toplevels())
    if (window->get_visible() && window->get_type_hint() != Gdk::WINDOW_TYPE_HINT_TOOLTIP &&
        !dynamic_cast<TMessageBox*>(window))
      shown.push_back(window);
  const auto active = std::find_if(shown.begin(), shown.end(), [](Gtk::Window* w) { return w->is_active(); });
  if (active != shown.end()) return **active;
  if (!shown.empty()) return *shown.front();
  // Created once, never shown, and used only when no window is visible.
  static Gtk::Window* const hidden = new Gtk::Window();  // lives as long as the program
  return *hidden;
}

TMessageBox::TMessageBox(Gtk::Window& owner, const Glib::ustring& text, MsgDlgType type, unsigned buttons,
                         MessageHelp help)
    : ModalDialog(owner), owner_(owner), buttons_(buttons), help_(help) {
  set_title(Cp1252ToUtf8(MessageBoxTitle(type)));
  set_resizable(false);
  set_border_width(12);
  for (const auto& [iconType, name] : kIcons)
    if (iconType == type) icon_.set_from_icon_name(name, Gtk::ICON_SIZE_DIALOG);
  icon_.set_valign(Gtk::ALIGN_START);
  text_.set_text(text);
  text_.set_line_wrap(true);
  text_.set_max_width_chars(60);
  text_.set_xalign(0);
  message_.pack_start(icon_, Gtk::PACK_SHRINK);
  message_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  buttonBox_.set_layout(Gtk::BUTTONBOX_CENTER);
  buttonBox_.set_spacing(6);
  // order_, kinds_ and owned_ grow together, so kinds_[i] is the kind of the button at order_[i].
  for (const MessageBoxButton& entry : MessageBoxButtons(buttons)) {
    auto button = std::make_unique<Gtk::Button>(MnemonicCaption(entry.caption), true);
    // The kind is captured by value, so each button reports its own kind.
    button->signal_clicked().connect([this, kind = entry.button] { Press(kind); });
    buttonBox_.add(*button);
    order_.push_back(button.get());
    kinds_.push_back(entry.button);
    owned_.push_back(std::move(button));
  }
  layout_.pack_start(message_, Gtk::PACK_EXPAND_WIDGET);
  layout_.pack_start(buttonBox_, Gtk::PACK_SHRINK);
  add(layout_);
  layout_.show_all();
  // The false connects before the window's default handler, so Escape reaches OnKeyPress first.
  signal_key_press_event().connect(sigc::mem_fun(*this, &TMessageBox::OnKeyPress), false);
}

// The window forgets its focus and default buttons before they go: it would otherwise still
// point at them while it is released itself.
TMessageBox::~TMessageBox() {
  unset_focus();
  unset_default();
}

Gtk::Button* TMessageBox::Button(ModalResult result) {
  for (std::size_t i = 0; i < kinds_.size(); ++i)
    if (kinds_[i] != mbHelp && ResultOf(kinds_[i]) == result) return order_[i];
  return nullptr;
}

void TMessageBox::OnShowModal() {
  ApplyPlace();
  // When the set lacks the chosen default button, no default or focus is set.
  const MsgDlgButton chosen = DefaultMessageBoxButton(buttons_);
  const auto found = std::find(kinds_.begin(), kinds_.end(), chosen);
  if (found != kinds_.end()) {
    // The distance is the index in kinds_, and so also in order_.
    Gtk::Button& button = *order_[static_cast<std::size_t>(std::distance(kinds_.begin(), found))];
    button.set_can_default(true);
    set_default(button);
    set_focus(button);
  }
}

void TMessageBox::ShowWithoutWaiting() {
  OnShowModal();
  show();
  present();
}

void TMessageBox::ApplyPlace() {
  // With neither coordinate given, centring is left to the window system.
  if (top_ == -1 && left_ == -1) {
    set_position(Gtk::WIN_POS_CENTER_ON_PARENT);
    return;
  }
  Gtk::Requisition minimum;
  Gtk::Requisition natural;
  get_preferred_size(minimum, natural);
  int ownerX = 0;
  int ownerY = 0;
  owner_.get_position(ownerX, ownerY);
  // Example: owner at x 100 with width 800 and a natural box width of 300 gives x = 100 + (800 -
  // 300) / 2 = 350.
  const int x = left_ != -1 ? left_ : ownerX + (owner_.get_width() - natural.width) / 2;
  const int y = top_ != -1 ? top_ : ownerY + (owner_.get_height() - natural.height) / 2;
  set_position(Gtk::WIN_POS_NONE);
  move(x, y);
}

void TMessageBox::Press(MsgDlgButton button) {
  // Help leaves the box open; without a host it does nothing.
  if (button != mbHelp) {
    Finish(ResultOf(button));
  } else if (help_.host) {
    help_.host->ShowHelp(help_.context);
  }
}

void TMessageBox::OnCloseButton() {
  const MsgDlgButton escape = EscapeMessageBoxButton(buttons_);
  // An escape kind of 0 means the set has none of Cancel, No or OK, so Cancel is given.
  Finish(escape != 0 ? ResultOf(escape) : ModalResult::Cancel);
}

void TMessageBox::Finish(ModalResult result) {
  // Open while ShowModal runs; otherwise the box was shown by ShowWithoutWaiting.
  if (IsOpen()) {
    Close(result);
    return;
  }
  hide();
  if (Answered) Answered(result);
}

bool TMessageBox::OnKeyPress(GdkEventKey* event) {
  // Other keys return false, so button mnemonics and the default button still work.
  if (event->keyval != GDK_KEY_Escape) return false;
  OnCloseButton();
  return true;
}

ModalResult TranslatedMessageDlg(const std::string& text, MsgDlgType type, unsigned buttons, MessageHelp help, int top,
                                 int left) {
  // The box lives on the stack; ShowModal returns only after its loop ends.
  TMessageBox box(MessageBoxOwner(), Cp1252ToUtf8(text), type, buttons, help);
  box.Place(top, left);
  return box.ShowModal();
}

}  // namespace orbeta
