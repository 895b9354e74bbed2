// An administration host over a test window: it records the help topics and status texts
// asked for, gives the pictures a test sets, and counts the settings calls.
#pragma once

#include <string>
#include <vector>

#include "language/dictionary_loader.h"
#include "support/fake_settings_apply_host.h"
#include "ui/admin_host.h"

namespace orbeta::test {

class FakeAdminHost : public AdminHost {
 public:
  explicit FakeAdminHost(Gtk::Window& window) : window_(window) {}

  Gtk::Window& Window() override { return window_; }
  void ApplySettings() override { settings.ApplySettings(); }
  void ApplyLockState() override { settings.ApplyLockState(); }
  void RebuildLaunchMenu() override { settings.RebuildLaunchMenu(); }
  void Post(std::uint32_t message) override { settings.Post(message); }
  void ShowHelp(int topic) override { helpTopics.push_back(topic); }
  void ShowStatus(const std::string& text) override { statuses.push_back(text); }
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> SiteImages() override { return images; }
  TDictionaryLoader& DictionaryLoader() override { return loader; }

  FakeSettingsApplyHost settings;
  std::vector<int> helpTopics;
  std::vector<std::string> statuses;
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> images;
  TDictionaryLoader loader;

 private:
  Gtk::Window& window_;
};

}  // namespace orbeta::test
