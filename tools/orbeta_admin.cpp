// orbeta-admin: lets an administrator check, without the kiosk, what the kiosk will read and
// decide.
#include <cstdio>
#include <exception>
#include <functional>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/admin_password.h"
#include "admin/lock_check.h"
#include "app/settings.h"
#include "app/settings_edit.h"
#include "app/settings_report.h"
#include "kiosk/auto_logon.h"
#include "kiosk/launcher.h"
#include "language/dictionary_loader.h"
#include "lists/grid_file.h"
#include "lists/list_loading.h"
#include "lists/list_state.h"
#include "lists/site_list.h"
#include "lists/site_rule_check.h"
#include "navigation/mail_handoff.h"
#include "navigation/navigation_filter.h"
#include "navigation/online_validation.h"
#include "navigation/url_analysis.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"
#include "platform/message_socket.h"
#include "platform/paths.h"
#include "platform/user_switch.h"

namespace {

using namespace orbeta;
using Arguments = std::vector<std::string>;

// Printed on its own for a missing or unknown command, and after the message of every UsageError;
// both cases exit with status 2.
constexpr char kUsage[] =
    "usage: orbeta-admin settings [FILE]\n"
    "       orbeta-admin settings get [SECTION [KEY]] [--settings FILE] [--user NAME]\n"
    "       orbeta-admin settings set SECTION KEY VALUE [--settings FILE] [--user NAME]\n"
    "       orbeta-admin host URL\n"
    "       orbeta-admin explain [--popup] [--admin] [--settings FILE] [--sites FILE.edn]\n"
    "                            [--state FILE] [--run] URL...\n"
    "       orbeta-admin check [--settings FILE] [--sites FILE.edn]\n"
    "       orbeta-admin password set < FILE\n"
    "       orbeta-admin list dump FILE.edn\n"
    "       orbeta-admin list export FILE.edn OUT.html|OUT.htm|OUT.txt\n"
    "       orbeta-admin session install [--root DIR] [--user NAME] [--create-user] [--wayland]\n"
    "                                    [--settings FILE | --registry DIR]\n"
    "       orbeta-admin session remove [--root DIR] [--force] [--keep-user]\n"
    "       orbeta-admin status [--json]\n"
    "\n"
    "  settings  reads the settings file (default: the kiosk's own) as the kiosk does at\n"
    "            start-up, password store included (without writing anything), and prints\n"
    "            every setting as Name=value.\n"
    "            get: prints the keys of the settings file (of one section, or one key's value\n"
    "            alone) as the kiosk uses them; a key the file does not hold is printed as\n"
    "            \";Key=default\". set: checks VALUE against what the key holds (on/off flag,\n"
    "            integer and its range, choice, text, file, address) and writes it, keeping\n"
    "            every other line of the file as it was; a refused value writes nothing (exit\n"
    "            status 2). A running kiosk applies the change when it next returns home.\n"
    "            --user NAME (as root): the settings of the kiosk user NAME, read and written\n"
    "            as that user\n"
    "  host      prints the rule code and host the site list sees in an address\n"
    "  explain   loads the settings and the site list as the kiosk does, then runs the\n"
    "            navigation filter on each address (of the main window, or of a pop-up with\n"
    "            --popup; unlocked with --admin) and prints: address, TAB, decision, TAB,\n"
    "            status-bar text, and for mail and launcher links what would be started.\n"
    "            Each address is judged afresh, unless --state FILE carries the browsing\n"
    "            state (validated host, script flag, status text) from one to the next and\n"
    "            from one run to the next. Nothing is started unless --run is given.\n"
    "  check     loads the settings and the site list as explain does and prints, a line each,\n"
    "            what weakens the lock: the settings that open a door (the unlock gesture,\n"
    "            Security OFF, Site Control OFF, the default password, no forbidden\n"
    "            extension) and the site rows that let in hosts their owner did not name,\n"
    "            each with an address that explain allows; exit status 1 when it finds any\n"
    "  password  set: stores the first line of standard input as the administrator password,\n"
    "            as the kiosk stores it (the kiosk's default password stays in force until then)\n"
    "  list      prints a site list, one row a line, cells TAB-separated; or exports it\n"
    "  session   install (as root): turns the kiosk's log-on values into the automatic log-on\n"
    "            of LightDM and GDM, with the Orbeta session as the kiosk user's session, and\n"
    "            turns off the X server's console switching and server kill. The log-on\n"
    "            values are those the kiosk writes from its settings (default: the default\n"
    "            configuration, ROOT/etc/orbeta/Orbeta.ini), or those it wrote in a registry store\n"
    "            (--registry DIR); --user NAME logs NAME on automatically; --create-user creates\n"
    "            the user when missing; --wayland chooses the session that runs the kiosk\n"
    "            inside the cage compositor. remove: undoes exactly what install did, and deletes\n"
    "            a user that install created (--keep-user keeps it); it changes nothing while the\n"
    "            kiosk user is logged in, unless --force ends that user's session first\n"
    "  status    asks this user's running kiosk over its socket and prints one line per fact:\n"
    "            locked or unlocked, the host of the page shown, seconds since the last\n"
    "            visitor input, visits and refusals since start, web process restarts, the\n"
    "            list files and when they were loaded, version, uptime; --json: one JSON\n"
    "            object. Exit status 1 when no kiosk answers\n";

// Errors the administrator made in the call: usage and exit status 2.
struct UsageError : std::invalid_argument {
  using std::invalid_argument::invalid_argument;
};

// The kiosk keeps its strings in Windows-1252, so every value printed from it goes through this
// conversion.
std::string Utf8(std::string_view text) { return Cp1252ToUtf8(text); }

// Loads the dictionary beside the program and the settings as at start-up; false (after a
// message) when the settings file is missing.
bool LoadSettings(const std::string& file) {
  // The loader is given the dictionary file beside the program and lives until the settings have
  // been read.
  TDictionaryLoader loader;
  loader.SetRunTimeFileName(JoinPath(ProgramDirectory(), "Orbeta.stm"));
  // A checking tool reads only: no log-on values, no default password stored.
  if (ReadSettings(file, SettingsWrites::ReadOnly)) return true;
  // Callers turn the false result into exit status 1.
  std::cerr << "orbeta-admin: settings file not found: " << file << "\n";
  return false;
}

// "settings get" and "settings set": the words, and the values of --settings and --user.
struct SettingsEdit {
  Arguments words;
  std::string file, user;
};

// Scanning starts at 1 because args[0] is "get" or "set"; any other argument, unknown options
// included, becomes a word. For example, "set Main Home x --user kiosk" gives the words Main,
// Home, x and the user kiosk. A valued option as the last argument is a usage error.
SettingsEdit ParseSettingsEdit(const Arguments& args) {
  SettingsEdit edit;
  const std::map<std::string, std::string*> valued = {{"--settings", &edit.file}, {"--user", &edit.user}};
  for (std::size_t i = 1; i < args.size(); ++i) {
    const auto option = valued.find(args[i]);
    if (option == valued.end()) {
      edit.words.push_back(args[i]);
    } else if (i + 1 == args.size()) {
      throw UsageError(args[i] + " needs a value");
    } else {
      *option->second = args[++i];
    }
  }
  // The user is switched before the default file is looked up, so GetSettingsFile runs as that
  // user, and the later reads and writes do too.
  if (!edit.user.empty()) BecomeUser(edit.user);
  if (edit.file.empty()) edit.file = GetSettingsFile();
  return edit;
}

void PrintSetting(const SettingValue& setting) {
  // A setting the file does not hold is printed with a leading semicolon and its default, as the
  // usage text describes.
  std::cout << (setting.set ? "" : ";") << setting.entry->key << "=" << setting.value << "\n";
}

int SettingsGet(const SettingsEdit& edit) {
  if (edit.words.size() > 2) throw UsageError("settings get takes at most a section and a key");
  // A missing file is refused before anything is listed, and main turns the error into exit status
  // 1.
  if (!std::filesystem::is_regular_file(edit.file)) throw std::runtime_error("settings file not found: " + edit.file);
  if (edit.words.size() == 2) {
    // With a section and a key, only the bare value is printed; the listed entries are matched to
    // the key by address.
    const auto& entry = FindSettingKey(edit.words[0], edit.words[1]);
    for (const SettingValue& setting : ListSettings(edit.file, entry.section))
      if (setting.entry == &entry) std::cout << setting.value << "\n";
    return 0;
  }
  // Sections are compared by pointer: a header is printed whenever the entry's section changes,
  // with a blank line before each header but the first.
  const char* section = nullptr;
  for (const SettingValue& setting : ListSettings(edit.file, edit.words.empty() ? "" : edit.words[0])) {
    if (section != setting.entry->section) {
      std::cout << (section ? "\n" : "") << "[" << setting.entry->section << "]\n";
      section = setting.entry->section;
    }
    PrintSetting(setting);
  }
  return 0;
}

int SettingsSet(const SettingsEdit& edit) {
  if (edit.words.size() != 3) throw UsageError("settings set takes a section, a key and a value");
  for (const std::string& line : SetSetting(edit.file, edit.words[0], edit.words[1], edit.words[2]))
    std::cout << "set " << line << "\n";
  return 0;
}

int SettingsCommand(const Arguments& args) {
  // Only get and set are inside the try: a refused value exits with status 2 and the note that
  // nothing was written, while other errors still reach main.
  try {
    if (!args.empty() && args[0] == "get") return SettingsGet(ParseSettingsEdit(args));
    if (!args.empty() && args[0] == "set") return SettingsSet(ParseSettingsEdit(args));
  } catch (const SettingRefused& refused) {
    std::cerr << "orbeta-admin: " << refused.what() << "\norbeta-admin: nothing written\n";
    return 2;
  }
  // Without get or set, the only argument allowed is a settings file path.
  if (args.size() > 1) throw UsageError("settings takes at most one file");
  if (!LoadSettings(args.empty() ? GetSettingsFile() : args[0])) return 1;
  for (const auto& [name, value] : DescribeSettings(orbeta::Settings)) std::cout << name << "=" << Utf8(value) << "\n";
  // AdminMode and SecurityOff follow the described settings, each printed as 1 or 0.
  std::cout << "AdminMode=" << (AdminMode ? 1 : 0) << "\n"
            << "SecurityOff=" << (orbeta::Settings.SecurityOff ? 1 : 0) << "\n";
  return 0;
}

int HostCommand(const Arguments& args) {
  if (args.size() != 1) throw UsageError("host takes one address");
  // The address is converted to Windows-1252 before GetUrlHost reads it, and the host comes back
  // converted to UTF-8.
  const UrlHost host = GetUrlHost(Utf8ToCp1252(args[0]));
  std::cout << "rule=" << host.rule << " host=" << Utf8(host.host) << "\n";
  return 0;
}

// The filter's world for one explain run: the status bar is a field that the filter and the
// validation requests write, and mail and launcher links are described instead of started
// unless asked to run them.
class ExplainContext : public NavigationContext, public ValidationStatus {
 public:
  explicit ExplainContext(bool run) : run_(run) {}
  // The status text is only stored; the second argument plays no part.
  void SetStatusText(const std::string& text, bool) override { status = text; }
  void RunMailProgram(const std::string& url) override {
    // With --run the base class starts the mail program; otherwise only the command line that
    // would be used is noted.
    if (run_) return NavigationContext::RunMailProgram(url);
    note = "mail program not started: " + MailCommandLine(url);
  }
  void RunLauncherLink(const std::string& url) override {
    // This default note stands when no hook is called; a hook that is called overwrites it, and
    // with --run "started if possible" replaces it before RunLauncherLink is entered.
    note = "no program to start";
    LauncherHooks hooks;
    hooks.sendMainWindowToBack = [this] { note = "program already running: kiosk sent to the back"; };
    if (!run_)
      hooks.runCommandLine = [this](std::string_view commandLine, WindowShow) {
        note = "program not started: " + std::string(commandLine);
        return true;
      };
    if (run_) note = "started if possible";
    orbeta::RunLauncherLink(url, hooks);
  }

  std::string status;
  std::string note;
  // The script flags of the main window and of pop-ups are handed to the filter, and --state
  // carries them between runs.
  bool mainScript = false;
  bool popupScript = false;

 private:
  bool run_;
};

struct ExplainOptions {
  bool popup = false, admin = false, run = false;
  std::string settings, sites, state;
  std::vector<std::string> urls;
};

// Options may stand anywhere among the addresses; any other argument starting with "--" is
// refused, so an address can never begin with it.
ExplainOptions ParseExplain(const Arguments& args) {
  ExplainOptions options;
  const std::map<std::string, std::string*> valued = {
      {"--settings", &options.settings}, {"--sites", &options.sites}, {"--state", &options.state}};
  const std::map<std::string, bool*> flags = {
      {"--popup", &options.popup}, {"--admin", &options.admin}, {"--run", &options.run}};
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (auto flag = flags.find(args[i]); flag != flags.end()) {
      *flag->second = true;
    } else if (auto value = valued.find(args[i]); value != valued.end()) {
      // i is advanced onto the value first, so when it runs off the end, args[i - 1] still names
      // the option.
      if (++i == args.size()) throw UsageError(args[i - 1] + " needs a value");
      *value->second = args[i];
    } else if (args[i].starts_with("--")) {
      throw UsageError("unknown option " + args[i]);
    } else {
      options.urls.push_back(args[i]);
    }
  }
  if (options.urls.empty()) throw UsageError("explain needs at least one address");
  return options;
}

// The browsing state that --state carries between addresses and runs.
constexpr char kStateSection[] = "Browsing";

// Keys absent from the file give empty text and 0.
void LoadState(ExplainContext& context, const std::string& file) {
  const IniFile state(file);
  context.lastValidatedHost = state.ReadString(kStateSection, "LastValidatedHost", "");
  context.status = state.ReadString(kStateSection, "StatusText", "");
  context.navigationState = static_cast<NavigationState>(state.ReadInteger(kStateSection, "NavigationState", 0));
  // Only the value 1 sets a flag; SaveState writes the flags as 1 or 0.
  context.mainScript = state.ReadInteger(kStateSection, "JavaScriptFlag", 0) == 1;
  context.popupScript = state.ReadInteger(kStateSection, "PopupJavaScriptFlag", 0) == 1;
}

void SaveState(const ExplainContext& context, const std::string& file) {
  IniFile state(file);
  state.WriteString(kStateSection, "LastValidatedHost", context.lastValidatedHost);
  state.WriteString(kStateSection, "StatusText", context.status);
  // The navigation state is stored as its integer value and cast back by LoadState.
  state.WriteInteger(kStateSection, "NavigationState", context.navigationState);
  state.WriteInteger(kStateSection, "JavaScriptFlag", context.mainScript);
  state.WriteInteger(kStateSection, "PopupJavaScriptFlag", context.popupScript);
}

void LoadLists(const std::string& sites) {
  if (!sites.empty()) {
    // A --sites file takes the place of both the keyword list and the site list read by default.
    ReadListFiles(sites);
  } else {
    LoadKeywordList();
    LoadSiteList();
  }
  // The kiosk puts the rule rows first before it browses, unless the list decides nothing.
  if (!orbeta::Settings.SecurityOff && !orbeta::Settings.SiteControlOff) SortSiteList(SiteRecord::HomePage);
}

int ExplainCommand(const Arguments& args) {
  const ExplainOptions options = ParseExplain(args);
  if (!LoadSettings(options.settings.empty() ? GetSettingsFile() : options.settings)) return 1;
  LoadLists(options.sites);
  if (options.admin) AdminMode = true;
  ExplainContext context(options.run);
  // The same context is written by the filter and by validation requests; later it is only
  // reassigned, never moved, so the registered pointer stays valid.
  SetValidationStatus(&context);
  if (!options.state.empty()) LoadState(context, options.state);
  for (const std::string& url : options.urls) {
    // Without --state each address starts from a fresh context, so no validated host or script
    // flag reaches the next address.
    if (options.state.empty()) context = ExplainContext(options.run);
    // With --state the browsing state carries on, but the note still belongs to one address only.
    context.note.clear();
    const std::string address = Utf8ToCp1252(url);
    // A pop-up is judged with the pop-up script flag, the main window with its own flag.
    const NavigationDecision decision = options.popup ? FilterPopupNavigation(context, address, context.popupScript)
                                                      : FilterMainNavigation(context, address, "", context.mainScript);
    std::cout << url << "\t" << DecisionName(decision) << "\t" << Utf8(context.status);
    if (!context.note.empty()) std::cout << "\t" << Utf8(context.note);
    std::cout << "\n";
  }
  // The state is saved once, after all addresses, so the next run continues from the last one.
  if (!options.state.empty()) SaveState(context, options.state);
  return 0;
}

int ListCommand(const Arguments& args) {
  if (args.size() == 2 && args[0] == "dump") {
    // Both forms read the file into the global SiteList, the table the export functions work from.
    ReadGridFile(SiteList, args[1]);
    for (int row = 0; row < SiteList.RowCount(); ++row) {
      for (int col = 0; col < SiteList.ColCount(); ++col)
        std::cout << (col ? "\t" : "") << Utf8(SiteList.Cell(col, row));
      std::cout << "\n";
    }
    return 0;
  }
  if (args.size() == 3 && args[0] == "export") {
    const std::string& out = args[2];
    ReadGridFile(SiteList, args[1]);
    // The output's extension chooses the format; any other ending is a usage error, and nothing is
    // written.
    if (out.ends_with(".html") || out.ends_with(".htm"))
      ExportSiteListHtml(out);
    else if (out.ends_with(".txt"))
      ExportSiteListText(out);
    else
      throw UsageError("list export writes .html, .htm or .txt files");
    return 0;
  }
  throw UsageError("list takes dump FILE.edn, or export FILE.edn OUT");
}

// The new password comes from standard input, so that it shows in no process list or shell
// history. It must be one the password dialog can take: Windows-1252 text, not empty.
int PasswordCommand(const Arguments& args) {
  if (args.size() != 1 || args[0] != "set") throw UsageError("password takes \"set\"");
  std::string line;
  std::getline(std::cin, line);
  // A trailing carriage return, from a file with Windows line endings, is not part of the
  // password.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::string password = Utf8ToCp1252(line);
  // An empty first line, or no input at all, leaves the stored password unchanged.
  if (password.empty()) throw std::runtime_error("no password on standard input: nothing changed");
  // A line that does not come back unchanged from Windows-1252 holds text the kiosk could not
  // store, and is refused.
  if (Utf8(password) != line)
    throw std::runtime_error("the password holds characters the kiosk cannot take: nothing changed");
  if (password == kDefaultAdminPassword)
    throw std::runtime_error("that is the default password, which anyone can look up: nothing changed");
  StoreAdminPassword(password);
  // The password is read back from the store and compared, so a store that did not take it is
  // reported as an error.
  AdminPassword.clear();
  LoadAdminPassword();
  if (AdminPassword != password) throw std::runtime_error("the password could not be stored");
  std::cout << "administrator password set\n";
  return 0;
}

struct SessionOptions {
  std::string root = "/", user, settings, registry;
  bool createUser = false, wayland = false, force = false, keepUser = false;
};

// args[0] is install or remove, so scanning starts at 1. Each verb accepts only its own options:
// --force given to install, for example, is an unknown option. A valued option with nothing after
// it is reported as incomplete.
SessionOptions ParseSession(const Arguments& args, bool install) {
  SessionOptions options;
  std::map<std::string, std::string*> valued = {{"--root", &options.root}};
  std::map<std::string, bool*> flags;
  if (install) {
    valued.insert({{"--user", &options.user}, {"--settings", &options.settings}, {"--registry", &options.registry}});
    flags.insert({{"--create-user", &options.createUser}, {"--wayland", &options.wayland}});
  } else {
    flags.insert({{"--force", &options.force}, {"--keep-user", &options.keepUser}});
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (auto flag = flags.find(args[i]); flag != flags.end()) {
      *flag->second = true;
    } else if (auto value = valued.find(args[i]); value != valued.end() && i + 1 < args.size()) {
      *value->second = args[++i];
    } else {
      throw UsageError("unknown or incomplete option " + args[i]);
    }
  }
  if (!options.settings.empty() && !options.registry.empty())
    throw UsageError("give --settings or --registry, not both");
  return options;
}

// The log-on values as the kiosk writes them from its settings.
// The log-on values as the kiosk writes them from its settings. The kiosk user's name counts
// without the automatic log-on too: the kiosk session is then that user's session.
LogonChoice ChoiceFromSettings(const std::string& file) {
  // The settings are read without writes, and the log-on values are then taken from the global
  // settings that the read filled in.
  if (!ReadSettings(file, SettingsWrites::ReadOnly)) throw std::runtime_error("settings file not found: " + file);
  const TSettings& settings = orbeta::Settings;
  return {settings.AutomaticLogin, settings.KioskUserName, settings.AppAsFront};
}

LogonChoice SessionChoice(const SessionOptions& options) {
  LogonChoice choice;
  if (!options.registry.empty()) {
    ::setenv("ORBETA_REGISTRY", options.registry.c_str(), 1);
    choice = LogonChoiceFromRegistry();
  } else {
    // The configuration every new kiosk user starts with, on the system being set up.
    const std::string standard = JoinPath(options.root, "etc/orbeta/Orbeta.ini");
    // Without --settings, the configuration below the given root is read; for example, --root /mnt
    // gives /mnt/etc/orbeta/Orbeta.ini.
    choice = ChoiceFromSettings(options.settings.empty() ? standard : options.settings);
  }
  // A --user name overrides whatever the settings or the store chose and turns the automatic
  // log-on on.
  if (!options.user.empty()) {
    choice.automatic = true;
    choice.user = options.user;
  }
  // The session type comes only from the command line.
  choice.wayland = options.wayland;
  return choice;
}

int SessionCommand(const Arguments& args) {
  if (args.empty() || (args[0] != "install" && args[0] != "remove"))
    throw UsageError("session takes install or remove");
  const SessionOptions options = ParseSession(args, args[0] == "install");
  // Install also needs the log-on choice, which reads the settings or the registry store; remove
  // reads neither.
  const std::vector<std::string> done =
      args[0] == "install" ? InstallKioskSession({options.root, SessionChoice(options), options.createUser})
                           : RemoveKioskSession({options.root, options.force, options.keepUser});
  for (const std::string& line : done) std::cout << line << "\n";
  return 0;
}

int CheckCommand(const Arguments& args) {
  std::string settings, sites;
  const std::map<std::string, std::string*> valued = {{"--settings", &settings}, {"--sites", &sites}};
  // Every argument must be --settings or --sites followed by a value; anything else, addresses
  // included, is a usage error.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto option = valued.find(args[i]);
    if (option == valued.end() || i + 1 == args.size()) throw UsageError("unknown or incomplete option " + args[i]);
    *option->second = args[++i];
  }
  if (!LoadSettings(settings.empty() ? GetSettingsFile() : settings)) return 1;
  LoadLists(sites);
  // Findings about the settings come first, then one for each site row found to admit hosts beyond
  // the ones it names.
  std::vector<std::string> findings = SettingsWeaknesses();
  // The Strict Site Rules setting is passed to the row search, and when it is off, this is noted
  // on each finding and in the all-clear line.
  const bool strict = orbeta::Settings.StrictSiteRules;
  for (const WideSiteRow& row : FindWideSiteRows(SiteList, strict, MainWindowAdmits))
    findings.push_back("site \"" + row.name + "\" (" + row.homePage + ") also lets in " + row.example +
                       (strict ? "" : " (Strict Site Rules is off)"));
  for (const std::string& finding : findings) std::cout << Utf8(finding) << "\n";
  if (findings.empty()) std::cout << "nothing found (Strict Site Rules is " << (strict ? "on" : "off") << ")\n";
  // Any finding gives exit status 1; none gives 0.
  return findings.empty() ? 0 : 1;
}

int StatusCommand(const Arguments& args) {
  // --json is accepted only as the sole argument; any other argument is a usage error.
  const bool json = args.size() == 1 && args[0] == "--json";
  if (!args.empty() && !json) throw UsageError("status takes only --json");
  std::string answer, error;
  // When no kiosk answers, the error text ends up in main, which prints it and exits with 1.
  if (!AskMessageWord(json ? "status-json" : "status", answer, error)) throw std::runtime_error(error);
  // The kiosk's answer is printed as received, with no newline added.
  std::cout << answer;
  return 0;
}

// Each command gets the arguments after its own name; main picks the entry by the first argument.
const std::map<std::string, std::function<int(const Arguments&)>> kCommands = {
    {"password", PasswordCommand}, {"settings", SettingsCommand}, {"host", HostCommand},   {"explain", ExplainCommand},
    {"list", ListCommand},         {"session", SessionCommand},   {"check", CheckCommand}, {"status", StatusCommand},
};

}  // namespace

int main(int argc, char** argv) {
  // The program's own name is left out.
  const Arguments args(argv + 1, argv + argc);
  const auto command = args.empty() ? kCommands.end() : kCommands.find(args[0]);
  if (command == kCommands.end()) {
    std::cerr << kUsage;
    return 2;
  }
  try {
    return command->second(Arguments(args.begin() + 1, args.end()));
  } catch (const UsageError& error) {
    // Usage errors print the message and then the whole usage text, and exit with 2.
    std::cerr << "orbeta-admin: " << error.what() << "\n" << kUsage;
    return 2;
  } catch (const std::exception& error) {
    // Any other error message is converted from Windows-1252 and gives exit status 1.
    std::cerr << "orbeta-admin: " << Utf8(error.what()) << "\n";
    return 1;
  }
}
