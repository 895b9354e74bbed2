// The kiosk's one main window: tool bar band, browser, category tabs with the sites grid, and
// the status bar. It applies the navigation filter's decisions and handles its private
// messages in posting order.
#pragma once

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/admin_password.h"
#include "app/live_changes.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/window_messages.h"
#include "browser/admin_commands.h"
#include "browser/admin_idle_watch.h"
#include "browser/demo_screenshot.h"
#include "browser/input_filter.h"
#include "browser/kiosk_keys.h"
#include "browser/kiosk_timers.h"
#include "browser/page_recovery.h"
#include "browser/page_zoom.h"
#include "browser/popup_manager.h"
#include "browser/popup_window.h"
#include "browser/print_notice.h"
#include "browser/return_home_warning.h"
#include "browser/sites_panel.h"
#include "browser/status_bar.h"
#include "browser/status_reporter.h"
#include "browser/tool_bar.h"
#include "browser/tools_menu.h"
#include "browser/web_engine.h"
#include "kiosk/desktop_lock.h"
#include "navigation/mail_handoff.h"
#include "navigation/navigation_filter.h"
#include "navigation/online_validation.h"
#include "platform/message_queue.h"
#include "platform/message_socket.h"
#include "platform/x11_screen_saver.h"
#include "language/dictionary_loader.h"

namespace orbeta {

class TPasswordDlg;

class TMainForm : public Gtk::Window,
                  public NavigationContext,
                  public ValidationStatus,
                  public SettingsHost,
                  public PopupHost,
                  public AdminHost,
                  public browser::InputFilterTarget {
 public:
  // Builds the widgets and connects their signals; KioskApp starts the kiosk in the window.
  TMainForm();
  ~TMainForm() override;

  // ---- Start-up, in KioskApp's order ----
  TDictionaryLoader& DictionaryLoader() override { return dico_; }
  void CreateDesktopLock();
  void LoadImages();
  void LoadColumnWidths() { sitesPanel_.LoadColumnWidths(); }
  // The messages other processes of the kiosk's user send: closing, and opening a site.
  void ListenForMessages();
  // The settings and list files in use from now on are watched for changes, which the kiosk
  // takes in when it returns home or while it stays untouched on its home page.
  void WatchFiles();
  // Takes changed files in if the moment allows it.
  void TakeChanges(ChangeMoment moment);

  // ---- Operations other parts use ----
  void SetStatusText(const std::string& text, bool refresh) override { statusBar_.SetText(text, refresh); }
  void RunLauncherLink(const std::string& url) override;
  void NavigateTo();
  void CloseAllPopups() { popups_.CloseAll(); }
  void RebuildLaunchMenu() override { menu_.RebuildLaunchMenu(); }
  void ShowUserMessage(const std::string& text) { printNotice_.ShowUserMessage(text); }
  void HideUserMessage() { printNotice_.HideUserMessage(); }
  void Post(std::uint32_t message) override { queue_.Post(message); }
  void ApplySettings() override;
  void ApplyInterfaceTexts();
  void ApplyLockState() override;
  // The administrator password dialog, then the lock state that follows from it.
  void passwordClick();
  // The administrator's Lock: the kiosk locked again, as after a wrong password.
  void LockClick();
  // The settings dialog, then what its changes need rebuilt.
  void optionsClick() {
    if (IsUnlocked()) admin_.OptionsClick();
  }
  // The Language menu's item `language`: the interface, and the site list it names, change.
  void LanguageItemClick(int language);
  std::vector<std::string> LanguageMenuCaptions() { return menu_.LanguageMenuCaptions(); }
  Gtk::Menu& LanguageMenu() { return menu_.LanguageMenu(); }
  // A key the desktop lock reported from anywhere in the session.
  void OnLockKeyDown(std::uint16_t key) { keys_.OnLockKeyDown(key); }
  // The screen saver (or the monitor's power saving) would start: true when it was dropped.
  bool ScreenSaverRequest();
  bool MonitorPowerRequest();
  TPasswordDlg* PasswordDialog() { return passwordDlg_; }
  // The application-wide input filter works now: the kiosk is locked for visitors.
  bool FilterActive() override;
  TdWinlock& DesktopLock() { return dWinlock_; }
  // Tool bar and link bar commands.
  void BackClick();
  void StopClick();
  void RefreshClick() { wb_.Refresh(); }
  void HomeClick() { Post(WM_GOHOME); }
  void MailClick() { orbeta::RunMailProgram(); }
  void ForwardClick();
  void LinkClick(int index);
  bool BackEnabled() const { return menu_.KioskCommands().Enabled("back"); }
  bool ForwardEnabled() const { return menu_.KioskCommands().Enabled("forward"); }
  bool CommandEnabled(const std::string& name) const { return menu_.KioskCommands().Enabled(name); }
  // The Print button: a 5-second notice, then the page goes to the printer without a dialog.
  void PrintClick() { printNotice_.Print(); }
  // ---- Pop-up windows ----
  // The page's new window: a hidden pop-up whose browser the page gets.
  TFIEPopup& CreatePopupWindow();
  void PopupActivated(TFIEPopup& popup) override { popups_.Activated(popup); }
  void PopupClosed(TFIEPopup& popup) override { popups_.Closed(popup); }
  void OpenInMainBrowser(const std::string& address) override;
  std::vector<TFIEPopup*> Popups() const { return popups_.Open(); }
  browser::WebEngine& ActiveBrowser() { return popups_.ActiveBrowser(); }
  // The open pop-up whose browser is the active one; null when it is the main browser.
  TFIEPopup* ActivePopup() const { return popups_.Active(); }

  void ReturnHomeForInactivity() override;
  // The folder the visitors' downloads are saved in.
  static std::string DownloadFolder();
  void PopupMenuAtPointer() override;
  void RepaintStatusIcon() override { statusBar_.RepaintIcon(); }
  void Beep() override;
  bool DemoRunning() const { return timers_.DemoRunning(); }
  // The tour's command, run whatever its enabled state.
  void AutoNavigate() { AutoNavigateClick(); }

  // The help page of a topic, shown only while security is off.
  void ShowHelp(int topic) override;
  Gtk::Window* HelpWindow() { return help_.get(); }

  std::string PendingUrl;
  std::string LastUrl;
  bool JavaScriptFlag = false;
  bool quitRequested = false;  // the settings file is missing: the program ends after creation

  // ---- Read by tests ----
  browser::WebEngine& Browser() { return wb_; }
  const std::string& StatusText() const override { return statusBar_.Text(); }
  Glib::ustring AddressText() { return toolBar_.AddressText(); }
  ToolBar& Tools() { return toolBar_; }
  Gtk::ComboBoxText& AddressBar() { return toolBar_.AddressBar(); }
  browser::ReturnHomeWarning& Warning() { return warning_; }
  double ZoomLevel() const { return zoom_.Level(); }
  std::vector<Glib::ustring> TypedAddresses() const { return toolBar_.TypedAddresses(); }
  int StatusIcon() const;
  Gtk::Notebook& CategoryTabs() { return sitesPanel_.CategoryTabs(); }
  GridWidget& SitesGrid() { return sitesPanel_.SitesGrid(); }
  Gtk::Menu& TabsMenu() { return sitesPanel_.TabsMenu(); }
  bool SitesPanelShown() const { return sitesPanel_.Shown(); }
  void ShowSitesPanel() { sitesPanel_.Show(); }
  void OpenGridRow(int tableRow) { sitesPanel_.OpenGridRow(tableRow); }
  std::vector<std::string> TabCaptions() const { return sitesPanel_.TabCaptions(); }
  std::vector<std::string> LaunchMenuCaptions() const { return menu_.LaunchMenuCaptions(); }
  std::vector<std::string> ToolsMenuCaptions() const { return menu_.ToolsMenuCaptions(); }
  std::string TabCaption(Gtk::Widget& sheet) const { return sitesPanel_.TabCaption(sheet); }
  // The end of an administration left alone, whose time tests shorten.
  browser::AdminIdleWatch& IdleWatch() { return idleWatch_; }

 private:
  // InputFilterTarget
  void PrintSequence() override { PrintClick(); }
  void PasswordClick() override { passwordClick(); }
  void PopupMenuAt(int xRoot, int yRoot) override;

  // PopupHost
  browser::WebEngine& MainBrowser() override { return wb_; }
  NavigationContext& PopupNavigationContext() override { return *this; }

  // AdminHost
  Gtk::Window& Window() override { return *this; }
  void ShowStatus(const std::string& text) override { SetStatusText(text, false); }
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> SiteImages() override { return siteImages_; }

  // SettingsHost
  void RequestQuit(const std::string& missingFile) override;
  // Only the return home that visitor input puts off is announced.
  void ConfigureReturnHomeTimer(std::int32_t intervalMs, bool enabled) override {
    timers_.ConfigureReturnHome(intervalMs, enabled, Settings.ReturnHome ? Settings.WarnBeforeReturnHome * 1000 : 0);
  }
  void EnableMouseSampler(bool enabled) override { timers_.EnableMouseSampler(enabled); }

  void BuildLayout();
  ToolBarHooks ToolHooks();
  ToolsMenuHooks MenuHooks();
  SitesPanelHooks PanelHooks();
  KioskTimerHooks TimerHooks();
  KioskKeyHooks KeyHooks();
  browser::StatusHooks StatusReporterHooks();
  void ConnectBrowser();
  // The tool bar's and the link bar's commands, which their buttons and keys run.
  void AddNavigationCommands();
  void EnableCommand(const std::string& name, bool enabled) { menu_.KioskCommands().SetEnabled(name, enabled); }

  void OnMessage(const PostedMessage& message);
  KioskMoment CurrentMoment() const;
  void OnVisitorInput(GdkEvent* event);
  void GoHome();
  void ForgetVisitorsFiles();
  void PlaceCategories(bool atBottom);

  void OnBeforeNavigate(const std::string& address, const std::string& frame, bool& cancel);
  browser::WebEngine* OnNewWindow(bool& cancel);
  void OnDownloadComplete();
  void AutoInsertDomain();
  bool LoadPictos();
  void LoadMovie();
  // The window's part of ApplySettings: everything before the lock state.
  void ApplyWindowSettings();

  // The administrator left the kiosk alone: every administration window closes without
  // saving and the kiosk locks again.
  void EndIdleAdministration();
  // The status bar's warning while the administrator password is the default one.
  void ShowDefaultPasswordWarning(bool show);
  void AutoNavigateClick();
  void OpenRandomSite();
  bool OnDeleteEvent(GdkEventAny* event);
  bool OnWindowState(GdkEventWindowState* event);
  void SetTaskBarHidden(bool hide);

  // Controls, top to bottom; pop-up windows lie over them, and the return home's warning over
  // everything.
  Gtk::Overlay warningLayer_;
  Gtk::Overlay popupLayer_;
  Gtk::Box root_{Gtk::ORIENTATION_VERTICAL};
  ToolBar toolBar_{ToolHooks()};  // the tool bar bands, the address bar and the link bar
  Gtk::Overlay pnlBack_;
  browser::WebEngine wb_;
  SitesPanel sitesPanel_;  // the category tabs, with the sites grid over the browser
  StatusBar statusBar_{[this] { return StatusIcon(); }};

  // The Tools menu with the window's commands and their keys, the Language and Launch menus.
  ToolsMenu menu_{*this, MenuHooks()};
  PrintNotice printNotice_{*this, wb_, [this](bool enabled) { EnableCommand("print", enabled); }};

  // Pictures.
  std::vector<Glib::RefPtr<Gdk::Pixbuf>> siteImages_;

  // Notes every visitor input before any other event hook may take it.
  browser::StatusReporter status_{StatusReporterHooks()};
  // Timers (stopped at creation).
  KioskTimers timers_{TimerHooks()};
  browser::ReturnHomeWarning warning_{[this] { timers_.RestartReturnHome(); }};
  KioskKeys keys_{KeyHooks(), menu_.KioskCommands()};
  AdminCommands admin_{*this};  // the administrator's windows
  browser::AdminIdleWatch idleWatch_{[] { return AdminMode && !Settings.SecurityOff; },
                                     [this] { EndIdleAdministration(); }};
  DemoScreenshot screenshot_{*this, [this] { Post(WM_CLOSEMAIN); }};

  PopupManager popups_{popupLayer_, wb_, *this};
  // One zoom for every browser of the window, the pop-ups' included.
  browser::PageZoom zoom_{*this, [this](double level) {
                            wb_.SetZoom(level);
                            for (TFIEPopup* popup : popups_.Open()) popup->TWB().SetZoom(level);
                          }};
  // A page's web process that ends brings a fresh visitor session, as a return home does.
  browser::PageRecovery recovery_{wb_, [this] { ReturnHomeForInactivity(); }};
  bool freshSession_ = false;           // the coming return home clears the browsing data first
  bool forgetHistory_ = false;          // the page coming is the first of a fresh session
  bool closeMessage_ = false;           // the close under way was asked by a close message
  std::optional<bool> loggedUnlocked_;  // the lock state the log last told
  std::string passwordWarning_;         // the default password warning as the status bar shows it

  // Changed files.
  ChangeWatch watch_;
  ChangeTiming changeTiming_ = ChangeTimingFromEnvironment();
  std::chrono::steady_clock::time_point lastInput_ = std::chrono::steady_clock::now();
  bool homeRequested_ = false;  // the page coming is the home page, no visitor input since
  std::string homeShown_;       // the address the home page showed at, until the next return
  browser::ScopedEventHook inputSeen_;

  std::unique_ptr<Gtk::Window> help_;

  TdWinlock dWinlock_;
  std::unique_ptr<browser::InputFilter> inputFilter_;
  ScreenSaverWatch screenSaver_;
  TPasswordDlg* passwordDlg_ = nullptr;  // while the dialog is open

  TDictionaryLoader dico_;
  MessageQueue queue_;
  std::unique_ptr<MessageSocket> socket_;
};

}  // namespace orbeta
