// The settings dialog "Configuration": seven pages of controls bound to the settings file, the
// administrator password, and OK, which writes the file, reads it again and applies it. It
// closes by itself, without saving, three minutes after it was opened.
#pragma once

#include <gtkmm.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "admin/bound_widgets.h"
#include "admin/settings_model.h"
#include "ui/admin_host.h"
#include "ui/modal_dialog.h"

namespace orbeta {

class Tfparams : public ModalDialog {
 public:
  static constexpr std::chrono::milliseconds kCloseDelay{180000};

  // Opens over the host's window; OK applies through the host.
  explicit Tfparams(AdminHost& host);
  ~Tfparams() override;

  SettingsModel& Model() { return model_; }
  // OK ran to its end (the settings were written and applied).
  bool Applied() const { return applied_; }

  // Commands, also run by the buttons.
  void btn_OkClick();
  void ExtensionsClick();
  void AddProgramClick();
  void RemoveProgramClick();
  // The languages editor; then the list shows the language in use, which the language fields
  // take when the editor moved it to another number.
  void EditLanguagesClick();

  // Widgets, by the name of their control ("IniPrint", "password", "edt_exename", ...).
  Gtk::Widget& Widget(const std::string& name) const;
  template <typename T>
  T& WidgetAs(const std::string& name) const {
    return dynamic_cast<T&>(Widget(name));
  }
  Gtk::Notebook& Pages() { return pages_; }
  // Shown only over the last seconds before the dialog closes by itself.
  Gtk::Label& Countdown() { return countdown_; }
  HotKeyField& HotKey(int index) { return *hotKeys_.at(static_cast<std::size_t>(index)); }

 protected:
  void OnShowModal() override;
  void on_hide() override;

 private:
  friend class SettingsPages;
  void BuildFrame();
  void ApplyEnabling();
  void ShowPrograms();
  // Over the last seconds before the dialog closes by itself, the seconds left.
  void ShowCountdown();

  // A text field, by the name its refusal gives it.
  struct Field {
    Gtk::Entry* entry;
    Glib::ustring name;
    bool address;
  };
  // A key typed into link `link`'s hot-key field: one the kiosk uses, or another link has, is
  // refused with a box naming the link.
  bool AcceptHotKey(std::size_t link, std::uint16_t code);
  // The first hot key refused as it stands (from the file, say) is named and shown: true.
  bool RefuseHotKeys();
  std::array<std::uint16_t, 5> HotKeyCodes() const;
  // The first field whose text the settings file cannot hold is named and shown: true.
  bool RefuseUnstorableField();
  void ShowWidget(Gtk::Widget& widget);

  AdminHost& host_;
  SettingsModel model_;
  std::vector<Field> fields_;
  bool applied_ = false;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Notebook pages_;
  Gtk::ButtonBox buttons_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Button okBtn_, cancelBtn_, helpBtn_;
  Gtk::Label countdown_;
  sigc::connection countdownTimer_;
  std::map<std::string, Gtk::Widget*> widgets_;
  std::vector<HotKeyField*> hotKeys_;
  Glib::RefPtr<Gtk::ListStore> programs_;
};

// Shows the settings dialog, then rebuilds what its changes need, and applies the lock state
// whatever failed; a failure is thrown after that.
void RunOptionsDialog(AdminHost& host, std::chrono::milliseconds closeDelay = Tfparams::kCloseDelay);

}  // namespace orbeta
