/*
 * Builds the modal settings dialog around a SettingsModel bound to SettingsFile and keeps its
 * widgets in step with that model. The constructor builds the frame, lets SettingsPages fill the
 * pages and the widgets_ map, hooks the model's enabling and program-grid callbacks, and only then
 * loads the model. While the dialog is shown, a 250 ms timer redraws the close countdown. OK
 * checks the password, then unstorable fields, then hot keys, and copies the hot-key codes into
 * the model. It lists the pending changes before the model writes the file and applies it through
 * a wrapper host that marks the dialog applied and closes it. RunOptionsDialog runs the dialog as
 * one step and passes the applied flag to the options follow-up.
 */
#include "admin/settings_dialog.h"

#include "admin/extension_dialog.h"
#include "admin/field_text.h"
#include "admin/hot_key_rules.h"
#include "admin/options_sequence.h"
#include "admin/settings_pages.h"
#include "admin/settings_texts.h"
#include "app/admin_idle.h"
#include "app/settings.h"
#include "app/steps_then_lock.h"
#include "ui/error_report.h"
#include "language/dictionary.h"
#include "language/language_list.h"
#include "language/languages_editor.h"
#include "ui/message_dialog.h"
#include "language/text_ids.h"
#include "platform/codepage.h"
#include "ui/captions.h"

namespace orbeta {
namespace {

// Shows dictionary text `id` in a warning box with an OK button only.
void Warn(int id) { TranslatedMessageDlg(Dictionary().GetText(id), MsgDlgType::Warning, mbOK); }

// The status line after OK: what changed, as the kiosk reads it.
std::string ChangesText(const std::vector<std::string>& changes) {
  // With no changes this returns the unchanged text alone. Otherwise the first item follows a
  // space and each later one follows "; ", so {"A: 0 -> 1", "B"} appends " A: 0 -> 1; B".
  if (changes.empty()) return Dictionary().GetText(text::kSettingsUnchanged);
  std::string text = Dictionary().GetText(text::kSettingsChanged);
  for (std::size_t i = 0; i < changes.size(); ++i) text += (i ? "; " : " ") + changes[i];
  return text;
}

// The warning for a field whose text the settings file cannot hold, naming the field.
void WarnUnstorable(const Glib::ustring& field) {
  // The field name is held as UTF-8 and converted with Utf8ToCp1252 before it is joined to the
  // dictionary text.
  TranslatedMessageDlg(Dictionary().GetText(text::kUnstorableCharacters) + " " + Utf8ToCp1252(field.raw()),
                       MsgDlgType::Warning, mbOK);
}

constexpr int kDialogHelp = 20;
// Pressing F1 on page index 0 to 4 opens help 21 to 25, so page 2 gives 23; any other page, and
// the Help button, give kDialogHelp.
constexpr int kFirstPageHelp = 21;  // pages 1 to 5: 21 to 25
constexpr int kPagesWithHelp = 5;
// How often ShowCountdown redraws the countdown while the dialog is shown.
constexpr unsigned kCountdownTickMs = 250;

}  // namespace

Tfparams::Tfparams(AdminHost& host) : ModalDialog(host.Window()), host_(host), model_(SettingsFile) {
  set_resizable(false);
  set_default_size(738, 544);
  set_title(Caption(text::kConfiguration));
  SetCloseDelay(kCloseDelay);
  BuildFrame();
  SettingsPages::Build(*this);
  // The callbacks are set before Load, so values that change while loading already redraw the
  // enabling and the grid.
  model_.OnEnablingChanged = [this] { ApplyEnabling(); };
  model_.Programs().Observe([this] { ShowPrograms(); });
  // The controls load once every widget is bound: loaded values run their reactions.
  model_.Load();
  // Called once more after Load so the loaded state is drawn even if no observed value fired
  // during loading.
  ApplyEnabling();
  ShowPrograms();
}

// Stops the timeout so it cannot call ShowCountdown on a destroyed dialog.
Tfparams::~Tfparams() { countdownTimer_.disconnect(); }

void Tfparams::BuildFrame() {
  body_.pack_start(pages_, Gtk::PACK_EXPAND_WIDGET);
  okBtn_.set_label(MnemonicCaption(text::kOk));
  okBtn_.set_use_underline(true);
  cancelBtn_.set_label(MnemonicCaption(text::kCancel));
  cancelBtn_.set_use_underline(true);
  helpBtn_.set_label(MnemonicCaption(203));
  helpBtn_.set_use_underline(true);
  buttons_.set_layout(Gtk::BUTTONBOX_END);
  buttons_.set_spacing(6);
  buttons_.set_border_width(6);
  // OK, Cancel and Help sit at the end of the row; the countdown label is a secondary child and so
  // sits apart from them.
  for (Gtk::Button* button : {&okBtn_, &cancelBtn_, &helpBtn_}) buttons_.add(*button);
  buttons_.add(countdown_);
  buttons_.set_child_secondary(countdown_);
  // Keeps show_all_children in OnShowModal from revealing the label; ShowCountdown alone decides
  // whether it is visible.
  countdown_.set_no_show_all(true);
  body_.pack_end(buttons_, Gtk::PACK_SHRINK);
  add(body_);
  okBtn_.set_can_default(true);
  set_default(okBtn_);
  okBtn_.signal_clicked().connect([this] { Guarded([this] { btn_OkClick(); }); });
  cancelBtn_.signal_clicked().connect([this] { Close(ModalResult::Cancel); });
  helpBtn_.signal_clicked().connect([this] { Guarded([this] { host_.ShowHelp(kDialogHelp); }); });
  // Connected with after set to false, so this runs before the default key handlers; F1 returns
  // true and goes no further, and every other key passes on.
  signal_key_press_event().connect(
      [this](GdkEventKey* event) {
        if (event->keyval != GDK_KEY_F1) return false;
        const int page = pages_.get_current_page();
        // get_current_page gives -1 when no page is shown, which falls to the dialog's own help.
        Guarded([&] { host_.ShowHelp(page >= 0 && page < kPagesWithHelp ? kFirstPageHelp + page : kDialogHelp); });
        return true;
      },
      false);
}

// Each showing restarts on the first page. Two widgets are hidden again after show_all_children
// has revealed them. The old timer is dropped before a new one is connected, so a second showing
// does not run two timers.
void Tfparams::OnShowModal() {
  pages_.set_current_page(0);
  show_all_children();
  Widget("none_tabposition").hide();
  Widget("none_whitelist").hide();
  countdownTimer_.disconnect();
  countdownTimer_ = Glib::signal_timeout().connect(
      [this] {
        ShowCountdown();
        return true;
      },
      kCountdownTickMs);
  // Drawn at once so the label is right before the first tick.
  ShowCountdown();
}

void Tfparams::on_hide() {
  countdownTimer_.disconnect();
  ModalDialog::on_hide();
}

void Tfparams::ShowCountdown() {
  // An empty result means the countdown is not due yet; the label stays hidden.
  const auto seconds = CloseCountdownSeconds(ShownFor(), CloseDelay());
  countdown_.set_visible(seconds.has_value());
  if (!seconds) return;
  const Glib::ustring text =
      Caption(text::kClosesWithoutSaving) + " " + std::to_string(*seconds) + " " + Caption(text::kSeconds);
  // The text is escaped so characters such as < or & in the captions cannot break the markup
  // around it.
  countdown_.set_markup("<b><span foreground=\"red\">" + Glib::Markup::escape_text(text) + "</span></b>");
}

// An unknown name throws std::out_of_range; WidgetAs then casts to a reference, which throws
// std::bad_cast when the widget has another type.
Gtk::Widget& Tfparams::Widget(const std::string& name) const {
  auto found = widgets_.find(name);
  if (found == widgets_.end()) throw std::out_of_range("no settings widget " + name);
  return *found->second;
}

void Tfparams::ApplyEnabling() {
  const Enabling on = model_.CurrentEnabling();
  // Unlike Widget, this skips any name missing from widgets_ without throwing.
  const auto enable = [this](std::initializer_list<const char*> names, bool enabled) {
    for (const char* name : names)
      if (auto found = widgets_.find(name); found != widgets_.end()) found->second->set_sensitive(enabled);
  };
  enable({"IniURLSbar"}, on.urlsBar);
  enable({"IniTabAuto", "IniTabTop", "IniTabBottom"}, on.tabOptions);
  enable({"IniControlOFF", "IniMailTo", "IniFTP", "IniHotKey", "ini_nodesktop", "ini_nostartbutton", "ini_notasktray",
          "ini_notasklinks", "ini_notaskbar", "ini_noalttab"},
         on.securityOptions);
  enable({"Onlinevalidate", "rdWhite", "rdBlack"}, on.onlineValidation);
  enable({"iniSitesFileURL", "iniKeysFileURL", "lbl_urlsites", "lbl_urlkeys"}, on.remoteUrls);
  enable({"ini_username", "ini_password", "lbl_username1", "lbl_password1"}, on.kioskLogon);
  // The security switches are drawn red while the protection they stand for is on.
  for (const char* name : {"IniSecurityOFF", "IniControlOFF"}) {
    auto& box = WidgetAs<Gtk::CheckButton>(name);
    const bool checked = model_.Flag(name).Checked();
    // Only a plain Label child is recoloured; the markup is rebuilt from its plain text, so
    // repeated calls never nest tags.
    if (auto* label = dynamic_cast<Gtk::Label*>(box.get_child()))
      label->set_markup("<b><span foreground=\"" + std::string(checked ? "black" : "red") + "\">" +
                        Glib::Markup::escape_text(label->get_text()) + "</span></b>");
  }
}

void Tfparams::ShowPrograms() {
  // Does nothing until the pages have set programs_.
  if (!programs_) return;
  const GridControl& grid = model_.Programs();
  auto rows = programs_->children();
  // The store must already hold at least grid.Rows() rows; this overwrites their cells and appends
  // none. Cells are converted from Windows-1252 for display.
  for (int row = 0; row < grid.Rows(); ++row) {
    Gtk::TreeRow line = rows[static_cast<unsigned>(row)];
    line.set_value(0, Glib::ustring(Cp1252ToUtf8(grid.Cell(row, 0))));
    line.set_value(1, Glib::ustring(Cp1252ToUtf8(grid.Cell(row, 1))));
  }
  auto& view = WidgetAs<Gtk::TreeView>("ini_gridprograms");
  // Selects the model's current row, the one Add and Remove act on.
  view.get_selection()->select(Gtk::TreePath(std::to_string(model_.currentProgramRow)));
}

std::array<std::uint16_t, 5> Tfparams::HotKeyCodes() const {
  std::array<std::uint16_t, 5> codes{};
  // Fills up to five codes; any slot without a field stays 0.
  for (std::size_t i = 0; i < hotKeys_.size() && i < codes.size(); ++i) codes[i] = hotKeys_[i]->Code();
  return codes;
}

bool Tfparams::AcceptHotKey(std::size_t link, std::uint16_t code) {
  const int refusal = HotKeyRefusal(link, code, HotKeyCodes());
  if (refusal)
    TranslatedMessageDlg(Dictionary().GetText(refusal) + " " + std::to_string(link + 1), MsgDlgType::Warning, mbOK);
  return refusal == 0;
}

bool Tfparams::RefuseHotKeys() {
  const auto codes = HotKeyCodes();
  for (std::size_t link = 0; link < hotKeys_.size(); ++link) {
    // Each field is checked against all five codes, its own included; only the first refused one
    // is reported.
    if (HotKeyRefusal(link, codes[link], codes) == 0) continue;
    // The page holding the field is brought forward and the field focused before AcceptHotKey
    // shows the box naming the link.
    ShowWidget(*hotKeys_[link]);
    AcceptHotKey(link, codes[link]);
    return true;
  }
  return false;
}

bool Tfparams::RefuseUnstorableField() {
  for (const Field& field : fields_) {
    // A field passes when FieldTextForFile gives a text for it; the address flag is passed through
    // for address fields.
    if (FieldTextForFile(field.entry->get_text().raw(), field.address)) continue;
    ShowWidget(*field.entry);
    WarnUnstorable(field.name);
    return true;
  }
  return false;
}

void Tfparams::ShowWidget(Gtk::Widget& widget) {
  // Selects the page whose subtree holds the widget; if no page holds it, the page stays as it
  // was.
  for (int page = 0; page < pages_.get_n_pages(); ++page)
    if (widget.is_ancestor(*pages_.get_nth_page(page))) pages_.set_current_page(page);
  widget.grab_focus();
}

void Tfparams::AddProgramClick() {
  std::string name, path;
  // The name is checked before the path; the first unstorable one stops the Add with the grid
  // unchanged.
  for (const auto& [entryName, text, value] :
       {std::tuple{"edt_exename", 766, &name}, std::tuple{"edt_exepath", 767, &path}}) {
    auto& entry = WidgetAs<Gtk::Entry>(entryName);
    const auto stored = FieldTextForFile(entry.get_text().raw(), false);
    if (!stored) {
      ShowWidget(entry);
      WarnUnstorable(Caption(text));
      return;
    }
    *value = *stored;
  }
  // A refusal from the model is shown as information; the grid is redrawn either way.
  if (const int refusal = model_.AddProgram(name, path))
    TranslatedMessageDlg(Dictionary().GetText(refusal), MsgDlgType::Information, mbOK);
  ShowPrograms();
}

void Tfparams::RemoveProgramClick() {
  // The model clears its row only on Yes; ShowPrograms redraws the grid after either answer.
  if (TranslatedMessageDlg(Dictionary().GetText(text::kRemoveProgram), MsgDlgType::Confirmation, mbYes | mbNo) ==
      ModalResult::Yes)
    model_.RemoveProgram();
  ShowPrograms();
}

void Tfparams::EditLanguagesClick() {
  const int before = Settings.Language;
  // StartLanguage first writes any pending list choice into the language fields, so the comparison
  // after the editor includes that choice.
  const int startBefore = model_.StartLanguage();
  std::int32_t start = startBefore;
  // The languages editor opens over this dialog, the innermost modal window.
  EditLanguages(*this, {&host_.DictionaryLoader(), &start});
  // The fields are renumbered only when the editor moved the language in use or the start
  // language.
  if (Settings.Language != before || start != startBefore) model_.LanguagesRenumbered(Settings.Language, start);
  auto& list = WidgetAs<TWsListBox>("SLanguages");
  list.FillLanguages();
  list.SetSelectedLanguage(Settings.Language);
}

void Tfparams::ExtensionsClick() {
  // When EditExtensions gives no lists, the model keeps its extensions.
  if (auto lists = EditExtensions(*this, model_.Extensions())) model_.SetExtensions(*lists);
}

void Tfparams::btn_OkClick() {
  auto& password = WidgetAs<Gtk::Entry>("password");
  auto& confirm = WidgetAs<Gtk::Entry>("confirm");
  model_.password = password.get_text().raw();
  model_.confirm = confirm.get_text().raw();
  // The entries are copied into the model before the check, so a refused OK still leaves the typed
  // text in the model.
  if (const int refusal = PasswordRefusal(model_.password, model_.confirm)) {
    Warn(refusal);
    // A mismatch empties the confirmation and focuses it; an empty or untypable password focuses
    // the password entry instead.
    if (refusal == text::kPasswordMismatch) {
      confirm.set_text("");
      confirm.grab_focus();
    } else {
      password.grab_focus();
    }
    return;
  }
  // These run only after the password passed; each shows its own box and stops OK at the first
  // refusal.
  if (RefuseUnstorableField() || RefuseHotKeys()) return;
  // The codes are copied into the model here because Confirm writes model_.hotKeys into the hk
  // fields.
  for (std::size_t i = 0; i < hotKeys_.size(); ++i) model_.hotKeys[i] = hotKeys_[i]->Code();
  // Once the file is written the dialog closes, whatever fails after it.
  struct CloseAfterSave {
    Tfparams& dialog;
    bool saved = false;
    // Runs on a normal return and during unwinding alike, so a failure after the write still
    // closes the dialog.
    ~CloseAfterSave() {
      if (saved) dialog.Close(ModalResult::OK);
    }
  } closer{*this};
  // Reaching the host means the file was written.
  struct SavedThenHost : SettingsApplyHost {
    AdminHost& host;
    std::function<void()> saved;
    SavedThenHost(AdminHost& h, std::function<void()> s) : host(h), saved(std::move(s)) {}
    // The comma operator records the save first, then forwards to the real host; the rebuild and
    // post calls only forward.
    void ApplySettings() override { saved(), host.ApplySettings(); }
    void ApplyLockState() override { saved(), host.ApplyLockState(); }
    void RebuildLaunchMenu() override { host.RebuildLaunchMenu(); }
    void Post(std::uint32_t message) override { host.Post(message); }
  } afterSave{host_, [&] { closer.saved = applied_ = true; }};
  // Taken before Confirm because Confirm writes the file, after which the before and after
  // readings would match.
  const std::vector<std::string> changes = model_.PendingChanges();
  model_.Confirm(afterSave);
  // Reached only when Confirm returns without throwing.
  host_.ShowStatus(ChangesText(changes));
}

void RunOptionsDialog(AdminHost& host, std::chrono::milliseconds closeDelay) {
  bool applied = false;
  // The follow-up applies the lock state last, whatever the dialog threw.
  RunStepsThenLock({[&] {
                     // The dialog is built inside the step, so it is destroyed before the
                     // follow-up runs; only the applied flag is copied out.
                     Tfparams dialog(host);
                     dialog.SetCloseDelay(closeDelay);
                     dialog.ShowModal();
                     applied = dialog.Applied();
                   }},
                   [&] { OptionsFollowUp(applied, host); });
}

}  // namespace orbeta
