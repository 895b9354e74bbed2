#include "browser/main_window.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/admin_password.h"
#include "app/kiosk_status.h"
#include "app/language_choice.h"
#include "app/steps_then_lock.h"
#include "browser/about_box.h"
#include "browser/desktop_lock_dialogs.h"
#include "ui/error_report.h"
#include "platform/event_log.h"
#include "admin/live_reload.h"
#include "admin/password_dialog.h"
#include "app/input_rules.h"
#include "app/startup.h"
#include "app/window_layout.h"
#include "app/window_messages.h"
#include "browser/help_window.h"
#include "ui/picture_resources.h"
#include "browser/popup_window.h"
#include "browser/settings_pictures.h"
#include "kiosk/kiosk_setup.h"
#include "kiosk/launcher.h"
#include "language/dictionary.h"
#include "language/text_ids.h"
#include "ui/modal_dialog.h"
#include "lists/download.h"
#include "lists/keyword_list.h"
#include "lists/list_loading.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "navigation/mail_handoff.h"
#include "navigation/visit_log.h"
#include "platform/codepage.h"
#include "platform/install_layout.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/x11_dock.h"
#include "platform/x11_key_sender.h"

namespace orbeta {
namespace {

// Text in the kiosk's code page, as GTK wants it.
Glib::ustring U(const std::string& text) { return Cp1252ToUtf8(text); }

constexpr int kMainHelpTopic = 10;

}  // namespace

TMainForm::TMainForm()
    : sitesPanel_(PanelHooks()),
      dWinlock_(DesktopLockDialogs()),
      queue_([this](const PostedMessage& message) { Guarded([&] { OnMessage(message); }); }) {
  set_title("Orbeta");
  SetErrorBoxParent(this);
  SetSettingsHost(this);
  SetValidationStatus(this);
  BuildLayout();
  ConnectBrowser();
  wb_.StartWebProcess();  // while the settings, lists and tabs are read and built
}

TMainForm::~TMainForm() {
  // Timers would outlive the fields they use.
  timers_.StopAll();
  idleWatch_.Stop();
  SetSettingsHost(nullptr);
  SetValidationStatus(nullptr);
  SetErrorBoxParent(nullptr);
  SetDownloadProgress(nullptr);
}

void TMainForm::ListenForMessages() {
  try {
    socket_ = std::make_unique<MessageSocket>(
        std::map<std::string, std::uint32_t>{{"closemain", WM_CLOSEMAIN}, {"gotosite", WM_GOTOSITE}},
        [this](std::uint32_t message) { Post(message); });
    status_.AnswerOn(*socket_);
  } catch (const std::exception&) {
    // Another kiosk of this user listens already; this one simply takes no outside messages.
  }
}

// ---- Widgets ----

void TMainForm::BuildLayout() {
  add(warningLayer_);
  warningLayer_.add(popupLayer_);
  warningLayer_.add_overlay(warning_.Widget());
  popupLayer_.add(root_);
  root_.pack_start(toolBar_.Bands(), Gtk::PACK_SHRINK);
  pnlBack_.add(wb_.Widget());
  pnlBack_.add_overlay(sitesPanel_.DropDown());
  root_.pack_start(pnlBack_, Gtk::PACK_EXPAND_WIDGET);
  root_.pack_start(sitesPanel_.Mask(), Gtk::PACK_SHRINK);
  root_.pack_start(sitesPanel_.CategoryTabs(), Gtk::PACK_SHRINK);
  root_.pack_end(statusBar_.Bar(), Gtk::PACK_SHRINK);
  menu_.AttachTo(toolBar_);
  AddNavigationCommands();
  signal_delete_event().connect(sigc::mem_fun(*this, &TMainForm::OnDeleteEvent), false);
  signal_window_state_event().connect(sigc::mem_fun(*this, &TMainForm::OnWindowState));
  signal_key_press_event().connect([this](GdkEventKey* event) { return keys_.OnKeyPreview(*this, *event); }, false);
  // Before the input filter, which may take the event: a refused key still shows a visitor.
  inputSeen_ = browser::ScopedEventHook([this](GdkEvent* event) {
    OnVisitorInput(event);
    return false;
  });
  inputFilter_ = std::make_unique<browser::InputFilter>(*this);
  screenSaver_.SetScreenSaverRequest([this] { return ScreenSaverRequest(); });
  screenSaver_.SetMonitorPowerRequest([this] { return MonitorPowerRequest(); });
  show_all_children();
}

void TMainForm::ConnectBrowser() {
  wb_.BeforeNavigate = [this](const std::string& address, const std::string& frame, bool& cancel) {
    OnBeforeNavigate(address, frame, cancel);
  };
  wb_.NewWindow = [this](const std::string&, bool& cancel) { return OnNewWindow(cancel); };
  wb_.FocusIn = [this] { popups_.MainBrowserActivated(); };
  wb_.StatusTextChange = [this](const std::string& text) {
    SetStatusText(text, false);
    // Empty means that no page activity has been seen yet: leaving a link is activity too.
    if (!text.empty()) LastUrl = text;
  };
  wb_.TitleChange = [](const std::string& title) { PendingSite.Name = title; };
  wb_.DownloadBegin = [this] { toolBar_.StartLogo(); };
  wb_.DownloadComplete = [this] { OnDownloadComplete(); };
  wb_.DocumentComplete = [this] {
    // The first page of a fresh session is the start of its history.
    if (std::exchange(homeRequested_, false)) homeShown_ = wb_.Location();
    if (std::exchange(forgetHistory_, false)) {
      wb_.ForgetHistory();
      EnableCommand("back", false);
      EnableCommand("forward", false);
    }
    toolBar_.ShowAddress(ActiveBrowser().Location());
    screenshot_.PageLoaded();
  };
  // A page may not close the kiosk's browser, and no menu of the engine is shown.
  wb_.WindowClosing = [](bool& cancel) { cancel = true; };
  wb_.ContextMenu = [](int, int, bool& cancel) { cancel = true; };
  browser::RefuseUntrustedPages(wb_, *this, [this] { statusBar_.RepaintIcon(); });
  wb_.SetDownloadFolder(DownloadFolder());
}

void TMainForm::LoadImages() {
  using namespace browser;
  statusBar_.LoadImages();
  siteImages_ = CutStrip(LoadPicResource("PICTSYS"), kPictoImageSize);
  sitesPanel_.SitesGrid().SetImages(siteImages_);
  toolBar_.LoadImages();
}

// ---- Settings and texts ----

void TMainForm::ApplySettings() {
  RunStepsThenLock({[this] { ApplyWindowSettings(); }}, [this] {
    ApplyLockState();
    ApplyBrowserSecuritySettings(Settings);
    wb_.KeepNextSessionReady(Settings.ClearSession);
  });
  if (!Settings.MovieFile.empty() && FileExists(ResolveFileName(Settings.MovieFile))) LoadMovie();
  SortSiteListForFilter();
  statusBar_.RepaintIcon();
  status_.SetMetricsFile(Settings.MetricsFile);
}

void TMainForm::ApplyWindowSettings() {
  if (dico_.ActiveLanguage() != Settings.Language && Settings.Language > 0 && Settings.Language <= 0xFFFF) {
    dico_.SetActiveLanguage(static_cast<TLanguage>(Settings.Language));
    Post(WM_TRANSLATE);
  }
  set_title(U(Settings.ApplicationName));
  SetWindowIcon(*this, Settings.IconFile);
  SetBackgroundPicture(toolBar_.Bands(), Settings.BackgroundFile);
  const WindowLayout layout = ComputeWindowLayout(Settings, toolBar_.LinkCaptions());
  toolBar_.ApplyLayout(layout);
  zoom_.SetEnabled(Settings.ZoomButtons);
  statusBar_.Bar().set_visible(layout.statusBar);
  PlaceCategories(layout.tabsAtBottom);
  sitesPanel_.ApplyLayout(layout);
  if (!Settings.PictosFileName.empty() && FileExists(ResolveFileName(Settings.PictosFileName))) LoadPictos();
}

void TMainForm::ApplyInterfaceTexts() {
  toolBar_.ApplyInterfaceTexts(Settings.LinkButtons);
  menu_.ApplyInterfaceTexts();
  sitesPanel_.ApplyInterfaceTexts();
}

void TMainForm::ApplyLockState() {
  const bool unlocked = IsUnlocked();
  if (loggedUnlocked_ != unlocked)
    LogKioskEvent(unlocked ? KioskEvent::Unlocked : KioskEvent::Locked, unlocked ? "unlocked" : "locked");
  loggedUnlocked_ = unlocked;
  menu_.ApplyLockState(unlocked, Settings.UserCanQuit);
  sitesPanel_.ApplyLockState(unlocked);
  toolBar_.ApplyLockState(unlocked);
  wb_.SetLocked(!unlocked);
  idleWatch_.FollowLockState(Settings.AdminIdleMinutes);
  const auto setTaskBar = [this](bool hide) { SetTaskBarHidden(hide); };
  ShowDefaultPasswordWarning(AdminMode && UsesDefaultAdminPassword());
  if (unlocked)
    ReleaseLock(dWinlock_, setTaskBar);
  else if (!Settings.UserCanQuit)
    // A failing library call leaves the kiosk locked all the same: the window's own filter
    // and commands follow the state, not the library.
    EngageLock(dWinlock_, Settings, setTaskBar);
}

// ---- Lock-down ----

// The warning stays only while its cause does: once the password changed or the kiosk locked,
// the status bar no longer shows it (unless something else was shown since).
void TMainForm::ShowDefaultPasswordWarning(bool show) {
  if (show) {
    passwordWarning_ = Dictionary().GetText(text::kDefaultPasswordStatus);
    SetStatusText(passwordWarning_, true);
  } else if (!passwordWarning_.empty() && StatusText() == passwordWarning_) {
    SetStatusText("", true);
  }
  if (!show) passwordWarning_.clear();
}

void TMainForm::EndIdleAdministration() {
  AdminMode = false;
  ModalDialog::CloseAll(ModalResult::Cancel);
  ApplyLockState();
  SetStatusText(Dictionary().GetText(text::kAdministrationEnded), true);
  LogEvent("administration ended after a time without input");
}

// The desktop lock is created once the settings are read: a kiosk that lets visitors quit
// leaves the desktop's task bar alone. Key reports come in every state.
void TMainForm::CreateDesktopLock() {
  dWinlock_.Create([this](std::uintptr_t, std::uint16_t key, std::uint16_t) { OnLockKeyDown(key); },
                   Settings.UserCanQuit);
}

void TMainForm::SetTaskBarHidden(bool hide) {
  if (auto* display = XDisplayOf(get_display()->gobj())) SetDockWindowsShown(display, !hide);
}

bool TMainForm::FilterActive() { return InputFilterActive(); }

// The menu opens where the pointer is, which is where the button went down.
void TMainForm::PopupMenuAt(int, int) { PopupMenuAtPointer(); }

void TMainForm::passwordClick() {
  {
    // `orbeta-admin password set` changes the store while the kiosk runs: each attempt reads it.
    TPasswordDlg dialog(*this, PasswordDlgHooks{[this] { ReturnHomeForInactivity(); },
                                                [] { LoadAdminPassword(PasswordStore::ReadOnly); }});
    passwordDlg_ = &dialog;
    dialog.ShowModal();
    passwordDlg_ = nullptr;
  }
  ApplyLockState();
  statusBar_.Repaint();
}

void TMainForm::LockClick() {
  AdminMode = false;
  ApplyLockState();
  statusBar_.Repaint();
}

// The window the visitor works in answers: the password dialog, an active pop-up, or the
// main window's own rule.
bool TMainForm::ScreenSaverRequest() {
  if (passwordDlg_) return passwordDlg_->ScreenSaverRequest();
  if (TFIEPopup* popup = ActivePopup()) return popup->ScreenSaverRequest();
  return DropsSystemCommand(Settings, AdminMode, SystemCommand::kScreenSave);
}

bool TMainForm::MonitorPowerRequest() { return DropsSystemCommand(Settings, AdminMode, SystemCommand::kMonitorPower); }

// What the administrator's windows ask of the window.
// What the keys and the logo's gestures ask of the window.
KioskKeyHooks TMainForm::KeyHooks() {
  KioskKeyHooks hooks;
  hooks.unlocked = [] { return IsUnlocked(); };
  hooks.restartReturnHome = [this] { timers_.RestartReturnHome(); };
  hooks.unlock = [this] {
    AdminMode = true;
    ApplyLockState();
    Beep();
    statusBar_.RepaintIcon();
  };
  hooks.passwordDialog = [this] { passwordClick(); };
  return hooks;
}

// What the status for the owner reads of the window.
browser::StatusHooks TMainForm::StatusReporterHooks() {
  return {[] { return !IsUnlocked(); }, [this] { return ActiveBrowser().Location(); }, [this] { return lastInput_; }};
}

// A minimised or maximised window is put back unless the command may pass.
bool TMainForm::OnWindowState(GdkEventWindowState* event) {
  const auto changed = event->changed_mask & event->new_window_state;
  if ((changed & GDK_WINDOW_STATE_ICONIFIED) && DropsSystemCommand(Settings, AdminMode, SystemCommand::kMinimize))
    deiconify();
  if ((changed & GDK_WINDOW_STATE_MAXIMIZED) && DropsSystemCommand(Settings, AdminMode, SystemCommand::kMaximize))
    unmaximize();
  return false;
}

// ---- Status bar ----

int TMainForm::StatusIcon() const { return StatusIconIndex(AdminMode, Settings.SiteControlOff, navigationState); }

// ---- Navigation ----

void TMainForm::RunLauncherLink(const std::string& url) {
  LauncherHooks hooks;
  // The program runs already: the kiosk steps back so that its window shows.
  hooks.sendMainWindowToBack = [this] {
    if (auto window = get_window()) window->lower();
  };
  orbeta::RunLauncherLink(url, hooks);
}

void TMainForm::NavigateTo() {
  if (TFIEPopup* popup = ActivePopup()) popup->Close();
  popups_.MainBrowserActivated();
  LastUrl = PendingUrl;
  try {
    wb_.Navigate(PendingUrl);
  } catch (const std::exception&) {
    SetStatusText(Dictionary().GetText(184), false);
  }
}

void TMainForm::OnBeforeNavigate(const std::string& address, const std::string& frame, bool& cancel) {
  const NavigationDecision decision = FilterMainNavigation(*this, address, frame, JavaScriptFlag);
  cancel = CancelsNavigation(decision);
  if (decision == ndRefuseItem || decision == ndRefuseSite) {
    ++refusalCount;
    LogEvent("refused " + address + ": " + StatusText());
  }
  if (EnablesBackButton(decision) && !BackEnabled()) EnableCommand("back", true);
  statusBar_.RepaintIcon();
}

// A page that asks for a window before anything happened in the kiosk gets none.
TFIEPopup& TMainForm::CreatePopupWindow() {
  TFIEPopup& popup = popups_.Create();
  popup.TWB().SetZoom(zoom_.Level());
  return popup;
}

browser::WebEngine* TMainForm::OnNewWindow(bool& cancel) {
  if (LastUrl.empty()) {
    cancel = true;
    return nullptr;
  }
  return &CreatePopupWindow().TWB();
}

void TMainForm::OpenInMainBrowser(const std::string& address) {
  PendingUrl = address;
  NavigateTo();
}

void TMainForm::PopupMenuAtPointer() { menu_.PopupAtPointer(); }

void TMainForm::ReturnHomeForInactivity() {
  freshSession_ = true;
  Post(WM_GOHOME);
}

void TMainForm::OnDownloadComplete() {
  toolBar_.StopLogo();
  AutoInsertDomain();
}

void TMainForm::AutoInsertDomain() {
  if (!AdminMode || !menu_.AutoInsertDomains() || FindDomainRow(PendingSite.Domain)) return;
  PendingSite.Name = Dictionary().GetText(185);
  PendingSite.Offered = false;
  PendingSite.Types.clear();
  PendingSite.Note = Dictionary().GetText(179);
  AddSiteRow(PendingSite);
  SetStatusText(Dictionary().GetText(181) + " " + PendingSite.Domain + " " + Dictionary().GetText(182), false);
}

std::string TMainForm::DownloadFolder() { return JoinPath(StateDirectory(), "downloads"); }

// What the visitor copied and downloaded stays outside the engine's data: the clipboards are
// taken and let go, so that they hold nothing, and the download folder is emptied.
void TMainForm::ForgetVisitorsFiles() {
  for (GdkAtom selection : {GDK_SELECTION_CLIPBOARD, GDK_SELECTION_PRIMARY}) {
    const Glib::RefPtr<Gtk::Clipboard> clipboard = Gtk::Clipboard::get(selection);
    clipboard->set_text("");
    clipboard->clear();
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(DownloadFolder(), error)) {
    std::filesystem::remove_all(entry.path(), error);
    if (error)
      LogWarning("cannot remove the last visitor's download " + entry.path().string() + ": " + error.message());
  }
}

void TMainForm::GoHome() {
  CloseAllPopups();
  // The visitor has gone: the files changed meanwhile are taken in before the home page opens.
  if (freshSession_) TakeChanges(ChangeMoment::ReturnedHome);
  homeRequested_ = true;
  homeShown_.clear();
  const auto openHome = [this] {
    PendingUrl = Settings.HomePage.empty() ? std::string("about:blank") : Settings.HomePage;
    NavigateTo();
  };
  if (!std::exchange(freshSession_, false)) return openHome();
  // The visitor's session has ended: the next visitor starts at 100 %.
  zoom_.Reset();
  if (!Settings.ClearSession) return openHome();
  // Cookies, storage, cache and history of the last visitor go before the home page is
  // requested, and so do the addresses the visitor typed.
  toolBar_.ForgetTypedAddresses();
  ForgetVisitorsFiles();
  wb_.ClearBrowsingData();
  forgetHistory_ = true;
  openHome();
}

void TMainForm::LinkClick(int index) {
  const std::string& url = Settings.LinkButtons[index].URL;
  if (url.empty()) return;
  PendingUrl = url;
  NavigateTo();
}

void TMainForm::StopClick() {
  wb_.Stop();
  OnDownloadComplete();
}

void TMainForm::BackClick() {
  try {
    wb_.GoBack();
    if (!ForwardEnabled()) EnableCommand("forward", true);
  } catch (const std::exception&) {
    EnableCommand("back", false);
  }
}

void TMainForm::ForwardClick() {
  try {
    wb_.GoForward();
    if (!BackEnabled()) EnableCommand("back", true);
  } catch (const std::exception&) {
    EnableCommand("forward", false);
  }
}

// A language chosen in the Language menu: the windows re-caption themselves by their messages.
void TMainForm::LanguageItemClick(int language) {
  LanguageChoiceHooks hooks;
  hooks.activate = [this](int chosen) { dico_.SetActiveLanguage(static_cast<TLanguage>(chosen)); };
  hooks.translate = [this] { Post(WM_TRANSLATE); };
  hooks.buildTabs = [this] { Post(WM_BUILDTABS); };
  hooks.reportError = [](const std::string& text) { ReportError(text); };
  orbeta::LanguageItemClick(language, hooks);
}

// ---- Help ----

// Help is for administrators: it shows only while security is off.
void TMainForm::ShowHelp(int topic) {
  if (!Settings.SecurityOff) return;
  help_ = std::make_unique<THelpWindow>(*this, topic);
}

// ---- Changed files ----

void TMainForm::WatchFiles() {
  watch_.Watch(WatchedFile::Settings, SettingsFile);
  watch_.Watch(WatchedFile::SiteList, ResolveFileName(CurrentSiteFile));
  watch_.Watch(WatchedFile::KeywordList, ResolveFileName(CurrentKeyFile));
  timers_.StartChangeCheck(changeTiming_.check);
}

KioskMoment TMainForm::CurrentMoment() const {
  KioskMoment moment;
  moment.unlocked = IsUnlocked();
  moment.dialogOpen = passwordDlg_ || ModalDialog::RunningLoops() > 0;
  moment.showsHomePage = popups_.Open().empty() && !homeShown_.empty() && wb_.Location() == homeShown_;
  moment.sinceInput =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastInput_);
  return moment;
}

void TMainForm::OnVisitorInput(GdkEvent* event) {
  if (!browser::IsPersonsInput(event)) return;
  lastInput_ = std::chrono::steady_clock::now();
  homeRequested_ = false;
}

void TMainForm::TakeChanges(ChangeMoment moment) {
  if (!MayTakeChanges(moment, CurrentMoment(), changeTiming_)) return;
  const std::vector<FileChange> changes = watch_.Changes();
  if (changes.empty()) return;
  const bool listsChanged = std::any_of(changes.begin(), changes.end(),
                                        [](const FileChange& change) { return change.file != WatchedFile::Settings; });
  ReloadResult result;
  try {
    result = ReloadChangedFiles(listsChanged, *this);
  } catch (...) {
    ReportError(CurrentExceptionText());
  }
  for (const FileChange& change : changes) watch_.Seen(change);
  if (!result.applied) return;
  // The settings may name other list files.
  watch_.Watch(WatchedFile::SiteList, ResolveFileName(CurrentSiteFile));
  watch_.Watch(WatchedFile::KeywordList, ResolveFileName(CurrentKeyFile));
  // On the home page, a new home page replaces it; a return home opens it anyway.
  if (moment == ChangeMoment::Check && result.homePageChanged) Post(WM_GOHOME);
}

// ---- Private messages ----

void TMainForm::OnMessage(const PostedMessage& message) {
  switch (message.message) {
    case WM_GOHOME:
      GoHome();
      break;
    case WM_BUILDTABS:
      sitesPanel_.RebuildCategories();
      sitesPanel_.FillSitesGrid(SitesPanel::kAllSitesPage);
      break;
    case WM_FILLGRID:
      sitesPanel_.RefillSitesGrid();
      break;
    case WM_TRANSLATE:
      ApplyInterfaceTexts();
      admin_.Translate();
      break;
    case WM_CLOSEMAIN:
      // Another process of the kiosk's user asks: it closes whatever the lock.
      closeMessage_ = true;
      close();
      break;
    case WM_GOTOSITE:
      PendingUrl = PendingSite.HomePage;
      NavigateTo();
      break;
    case WM_BUILDLAUNCHMENU:
      if (Settings.CanLaunchPrograms) menu_.AppendLaunchItems(LaunchMenuEntries(true));
      break;
    default:
      break;
  }
}

// ---- The category tabs' place and the parts' hooks ----

void TMainForm::PlaceCategories(bool atBottom) {
  // Tabs and mask strip stand below the browser or above it.
  const int browserPosition = 1;
  root_.reorder_child(sitesPanel_.Mask(), atBottom ? browserPosition + 1 : browserPosition);
  root_.reorder_child(sitesPanel_.CategoryTabs(), atBottom ? browserPosition + 2 : browserPosition);
}

// The navigation commands join the window's commands; Back and Forward start off, until the
// history has somewhere to go.
void TMainForm::AddNavigationCommands() {
  Commands& commands = menu_.KioskCommands();
  commands.Add("back", [this] { BackClick(); });
  commands.Add("forward", [this] { ForwardClick(); });
  commands.Add("stop", [this] { StopClick(); });
  commands.Add("refresh", [this] { RefreshClick(); });
  commands.Add("home", [this] { HomeClick(); });
  commands.Add("print", [this] { PrintClick(); });
  commands.Add("mail", [this] { MailClick(); });
  commands.Add("zoomout", [this] { zoom_.Run(ZoomCommand::Out); });
  commands.Add("zoomin", [this] { zoom_.Run(ZoomCommand::In); });
  for (int i = 0; i < 5; ++i) commands.Add(LinkCommand(i), [this, i] { LinkClick(i); });
  toolBar_.BindCommands(commands);
  EnableCommand("back", false);
  EnableCommand("forward", false);
}

// What the tool bar asks of the window besides its commands: the logo's gestures, and the
// address the visitor typed.
ToolBarHooks TMainForm::ToolHooks() {
  ToolBarHooks hooks;
  hooks.logoPress = [this](GdkEventButton* event) { return keys_.OnLogoButtonPress(*event); };
  hooks.addressEdited = [this](const std::string& address) { PendingUrl = address; };
  hooks.openAddress = [this](const std::string& address) {
    PendingUrl = address;
    NavigateTo();
  };
  hooks.languageMenuOpening = [this] { menu_.FillLanguageMenu(); };
  hooks.toolsClick = [this] {
    if (IsUnlocked()) admin_.DatabaseClick();
  };
  return hooks;
}

// What the Tools menu's commands do in the window.
ToolsMenuHooks TMainForm::MenuHooks() {
  ToolsMenuHooks hooks;
  hooks.password = [this] { passwordClick(); };
  hooks.lock = [this] { LockClick(); };
  hooks.options = [this] { optionsClick(); };
  hooks.autoNavigate = [this] { AutoNavigateClick(); };
  hooks.language = [this](int language) { LanguageItemClick(language); };
  hooks.database = [this] { admin_.DatabaseClick(); };
  hooks.thePage = [this] { admin_.ThePageClick(); };
  hooks.theDomain = [this] { admin_.TheDomainClick(); };
  hooks.help = [this] { ShowHelp(kMainHelpTopic); };
  hooks.about = [this] { ShowAboutBox(*this); };
  hooks.quit = [this] { close(); };
  return hooks;
}

// What the sites panel asks of the window: the settings, the site pictures, the status bar for
// its hints, and the main browser for the sites it opens.
SitesPanelHooks TMainForm::PanelHooks() {
  SitesPanelHooks hooks;
  hooks.settings = []() -> const TSettings& { return Settings; };
  hooks.siteImages = [this]() -> const std::vector<Glib::RefPtr<Gdk::Pixbuf>>& { return siteImages_; };
  hooks.siteSelected = [this](const std::string& address) { LastUrl = address; };
  hooks.editKeywords = [this] { admin_.EditKeywords(); };
  hooks.editSite = [this](const std::string& name, int row) { admin_.EditSite(name, row); };
  hooks.openSite = [this](const std::string& address) {
    PendingUrl = address;
    NavigateTo();
  };
  hooks.showHint = [this](const std::string& text) { SetStatusText(text, false); };
  return hooks;
}

// The site pictures of the settings' strip. False when the file holds no picture.
bool TMainForm::LoadPictos() {
  auto pictos = LoadPictoStrip(Settings.PictosFileName);
  if (!pictos) return false;
  siteImages_ = std::move(*pictos);
  sitesPanel_.SitesGrid().SetImages(siteImages_);
  return !siteImages_.empty();
}

void TMainForm::LoadMovie() {
  if (auto frames = LoadMovieFrames(Settings.MovieFile)) toolBar_.SetLogoFrames(std::move(*frames));
}

// ---- Timers and closing ----

void TMainForm::RequestQuit(const std::string& missingFile) {
  std::fprintf(stderr, "orbeta: settings file not found: %s\n", missingFile.c_str());
  quitRequested = true;
}

// What the kiosk timers ask of the window: the lock state, the pointer, the return home, and
// the automatic navigation's next site.
KioskTimerHooks TMainForm::TimerHooks() {
  KioskTimerHooks hooks;
  hooks.isUnlocked = [] { return IsUnlocked(); };
  hooks.returnHome = [this] { ReturnHomeForInactivity(); };
  hooks.pointerPosition = [this](int& x, int& y) {
    get_display()->get_default_seat()->get_pointer()->get_position(x, y);
  };
  hooks.demoTick = [this] { OpenRandomSite(); };
  hooks.changeCheck = [this] { Guarded([this] { TakeChanges(ChangeMoment::Check); }); };
  hooks.warn = [this](int secondsLeft) { warning_.Show(secondsLeft); };
  hooks.endWarning = [this] { warning_.Hide(); };
  return hooks;
}

// The administrator's unattended tour: every 15 seconds a random site of the category shown.
void TMainForm::AutoNavigateClick() {
  if (AdminMode) {
    timers_.ToggleDemo();
    SetStatusText(timers_.DemoRunning() ? "Demo ON" : "Demo OFF", false);
    Beep();
  }
  // The item's own toggle is undone: its check mark shows the tour.
  menu_.ShowTourRunning(timers_.DemoRunning());
}

void TMainForm::OpenRandomSite() {
  CloseAllPopups();
  const std::string address = sitesPanel_.RandomShownSite();
  if (address.empty()) return;
  PendingUrl = address;
  NavigateTo();
}

void TMainForm::Beep() { get_display()->beep(); }

bool TMainForm::OnDeleteEvent(GdkEventAny*) {
  if (!std::exchange(closeMessage_, false) && DropsSystemCommand(Settings, AdminMode, SystemCommand::kClose))
    return true;
  hide();
  CloseAllPopups();
  UpdateInternetZone(true);
  sitesPanel_.StopFoldTimer();
  timers_.StopAll();
  if (Settings.ReturnHome) {
    // The counts of this run are lost; the user is told, then the kiosk goes on closing.
    bool written = false;
    try {
      written = WriteVisitLog();
    } catch (...) {
    }
    if (!written) ReportErrorAndWait(Dictionary().GetText(599));
  }
  return false;
}

}  // namespace orbeta
