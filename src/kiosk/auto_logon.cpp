/*
 * Installs and removes a kiosk's automatic log-on in a Linux system tree under `options.root`.
 * Installation turns a `LogonChoice` into a list of `Change`s, each a relative path plus a
 * function that builds the new bytes from the old. Before each target is written, its old and new
 * bytes are copied into the record folder and the record is rewritten, so removal can follow even
 * a run that stopped part-way. Removal reads the record, ends or refuses a logged-in kiosk
 * session, then restores files in reverse by comparing their current bytes with the saved copies.
 * It then deletes a user the tools created and removes the folders made once they are empty;
 * `kCreatedUsersFile` keeps the tools' own users across installations.
 */
#include "kiosk/auto_logon.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/settings.h"
#include "kiosk/user_processes.h"
#include "platform/atomic_file.h"
#include "platform/registry.h"

// Handed to posix_spawnp so the spawned program inherits this process's environment.
extern char** environ;

namespace orbeta {
namespace fs = std::filesystem;
namespace {

using Lines = std::vector<std::string>;

// Heads only the files written whole (the LightDM drop-in and the X server snippet); files edited
// in place through WithIniKeys do not get it.
constexpr char kHeader[] = "# Written by orbeta-admin session install; orbeta-admin session remove takes it away.\n";
// All paths are relative, with no leading slash, because `root / path` with an absolute right side
// would drop the root; messages put the "/" in front themselves.
constexpr char kLightDmDropIn[] = "etc/lightdm/lightdm.conf.d/60-orbeta-kiosk.conf";
constexpr char kGdmConfig[] = "etc/gdm3/daemon.conf";
constexpr char kXorgSnippet[] = "etc/X11/xorg.conf.d/50-orbeta-kiosk.conf";
constexpr char kAccountsFolder[] = "var/lib/AccountsService";
constexpr char kStateFolder[] = "var/lib/orbeta";
constexpr char kRecordFolder[] = "var/lib/orbeta/session-install";

std::string Lower(std::string text) {
  // ASCII-only lower-casing, independent of the locale.
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  // Strips spaces, tabs and carriage returns at both ends, so "  a=b\r" gives "a=b"; a line of
  // only blanks gives an empty string.
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The key of a "key=value" line, lower-cased; empty for comments and other lines.
std::string KeyOf(const std::string& line) {
  const std::string trimmed = Trimmed(line);
  const auto equals = trimmed.find('=');
  // A comment line that holds "=", such as "# a=b", still yields an empty key.
  if (equals == std::string::npos || trimmed.starts_with("#") || trimmed.starts_with(";")) return {};
  return Lower(Trimmed(trimmed.substr(0, equals)));
}

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  // getline drops the final newline, so "a\nb\n" gives two lines, not a third empty one.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs a program without a shell and waits for it; throws when it fails.
void RunProgram(std::vector<std::string> argv) {
  std::vector<char*> args;
  // The pointers point into `argv`, which this function owns by value, so they stay valid until
  // the child has been waited for.
  for (std::string& arg : argv) args.push_back(arg.data());
  args.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp returns its error number instead of setting errno.
  if (const int error = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ); error != 0)
    throw std::runtime_error(argv[0] + " could not be started: " + std::strerror(error));
  int status = 0;
  // Retries only when a signal interrupted the wait.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Death by a signal and a non-zero exit status both count as failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed for the kiosk user");
}

// useradd and userdel work on the files of another root with --prefix.
std::vector<std::string> AccountCommand(const std::string& program, const std::string& root, Lines args) {
  std::vector<std::string> argv{program};
  // Only for a root other than "/" do the account tools get --prefix.
  if (fs::path(root) != fs::path("/")) argv.insert(argv.end(), {"--prefix", root});
  argv.insert(argv.end(), args.begin(), args.end());
  return argv;
}

// Whether etc/passwd or etc/group under the root has an entry of that name.
bool AccountExists(const std::string& root, const char* file, const std::string& name) {
  // A missing passwd or group file counts as having no entry.
  const std::optional<std::string> entries = ReadWholeFile((fs::path(root) / "etc" / file).string());
  if (!entries) return false;
  for (const std::string& line : SplitLines(*entries))
    if (line.starts_with(name + ":")) return true;
  return false;
}

bool UserExists(const std::string& root, const std::string& user) { return AccountExists(root, "passwd", user); }

// The user's id in etc/passwd under the root.
std::optional<uid_t> UserId(const std::string& root, const std::string& user) {
  const std::optional<std::string> entries = ReadWholeFile((fs::path(root) / "etc/passwd").string());
  if (!entries) return std::nullopt;
  for (const std::string& line : SplitLines(*entries)) {
    if (!line.starts_with(user + ":")) continue;
    std::istringstream fields(line);
    std::string name, password;
    uid_t uid = 0;
    // Reads name, password, then the third field as a number:
    // "kiosk:x:1001:1001::/home/kiosk:/bin/sh" gives 1001; a malformed line gives nothing.
    if (std::getline(fields, name, ':') && std::getline(fields, password, ':') && fields >> uid) return uid;
  }
  return std::nullopt;
}

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // With PATH unset, a fixed list of system folders is searched.
  std::istringstream folders(path ? path : "/usr/sbin:/usr/bin:/sbin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');)
    if (!folder.empty() && ::access((fs::path(folder) / program).c_str(), X_OK) == 0) return true;
  return false;
}

// The users the installations created (kCreatedUsersFile), which a package purge deletes.
Lines CreatedUsers(const std::string& root) {
  const std::optional<std::string> text = ReadWholeFile((fs::path(root) / kCreatedUsersFile).string());
  // A missing file means no users were created.
  return text ? SplitLines(*text) : Lines{};
}

bool WasCreated(const std::string& root, const std::string& user) {
  const Lines users = CreatedUsers(root);
  return std::find(users.begin(), users.end(), user) != users.end();
}

void WriteCreatedUsers(const std::string& root, const Lines& users) {
  const std::string path = (fs::path(root) / kCreatedUsersFile).string();
  // An empty list removes the file instead of leaving it empty.
  if (users.empty()) {
    fs::remove(path);
    return;
  }
  std::string text;
  for (const std::string& user : users) text += user + "\n";
  ReplaceFileAtomically(path, text, FileAccess::OwnerOnly);
}

void RememberCreatedUser(const std::string& root, const std::string& user) {
  Lines users = CreatedUsers(root);
  // A name is stored once, however often it is remembered.
  if (std::find(users.begin(), users.end(), user) == users.end()) users.push_back(user);
  WriteCreatedUsers(root, users);
}

void ForgetCreatedUser(const std::string& root, const std::string& user) {
  Lines users = CreatedUsers(root);
  std::erase(users, user);
  WriteCreatedUsers(root, users);
}

// One file the installation writes: its place under the root and its new bytes from the old.
struct Change {
  std::string path;
  // `before` is empty when the file does not exist.
  std::string (*content)(const std::optional<std::string>& before, const LogonChoice& choice);
};

std::string LightDmDropIn(const std::optional<std::string>&, const LogonChoice& choice) {
  // The old content is ignored; the drop-in is always written whole, with a zero timeout.
  std::string text = std::string(kHeader) + "[Seat:*]\nautologin-user=" + choice.user + "\nautologin-user-timeout=0\n";
  // The session line appears only when the kiosk session is asked for.
  if (choice.kioskSession) text += std::string("autologin-session=") + KioskSessionName(choice) + "\n";
  return text;
}

std::string GdmConfig(const std::optional<std::string>& before, const LogonChoice& choice) {
  // Other contents of daemon.conf stay; only the two keys in [daemon] are set.
  return WithIniKeys(before.value_or(""), "daemon",
                     {{"AutomaticLoginEnable", "true"}, {"AutomaticLogin", choice.user}});
}

std::string AccountsUser(const std::optional<std::string>& before, const LogonChoice& choice) {
  const std::string session = KioskSessionName(choice);
  // A new file starts as "[User]" so WithIniKeys finds the section instead of appending one; both
  // keys get the same session name.
  return WithIniKeys(before.value_or("[User]\n"), "User", {{"XSession", session}, {"Session", session}});
}

// The X server acts on Ctrl+Alt+F1…F12 and Ctrl+Alt+Backspace itself, before any client: a
// visitor would reach a text console's log-in prompt or end the session. The kiosk takes them
// out of the keymap while locked; the server's own flags turn them off for good.
std::string XorgServerFlags(const std::optional<std::string>&, const LogonChoice&) {
  return std::string(kHeader) +
         "Section \"ServerFlags\"\n"
         "    Option \"DontVTSwitch\" \"true\"\n"
         "    Option \"DontZap\" \"true\"\n"
         "EndSection\n";
}

bool IsFolder(const fs::path& path) {
  std::error_code error;
  // Errors such as a missing path count as "not a folder" and throw nothing.
  return fs::is_directory(path, error);
}

std::vector<Change> PlannedChanges(const fs::path& root, const LogonChoice& choice) {
  std::vector<Change> changes;
  // Each display manager's file is planned only when its etc folder exists.
  if (choice.automatic && IsFolder(root / "etc/lightdm")) changes.push_back({kLightDmDropIn, LightDmDropIn});
  if (choice.automatic && IsFolder(root / "etc/gdm3")) changes.push_back({kGdmConfig, GdmConfig});
  // The AccountsService file is named after the user, e.g. var/lib/AccountsService/users/kiosk.
  if (choice.kioskSession && IsFolder(root / kAccountsFolder))
    changes.push_back({std::string(kAccountsFolder) + "/users/" + choice.user, AccountsUser});
  return changes;
}

// The folders of `path` (under the root) that do not exist yet, outermost first.
Lines MissingFolders(const fs::path& root, const fs::path& path) {
  Lines missing;
  // Walks up until a folder exists or the relative path runs out: for
  // var/lib/orbeta/session-install/record with only var/lib present, it gives "var/lib/orbeta"
  // then "var/lib/orbeta/session-install".
  for (fs::path folder = path.parent_path(); !folder.empty() && !IsFolder(root / folder); folder = folder.parent_path())
    missing.insert(missing.begin(), folder.string());
  return missing;
}

void MakeFolders(const fs::path& root, const Lines& folders, Lines& made) {
  for (const std::string& folder : folders) {
    // A folder made earlier in the same run is passed over, so it is recorded only once.
    if (IsFolder(root / folder)) continue;
    // One level at a time, outermost first, so each parent exists already.
    fs::create_directory(root / folder);
    made.push_back(folder);
  }
}

// The record: "user NAME", "created-user 0|1", "folder PATH" per folder made, "file N PATH"
// per file written, with N.before (when the file was there) and N.after beside it.
struct Record {
  std::string user;
  bool createdUser = false;
  // In order of making; removal walks them backwards so inner folders go before outer ones.
  Lines folders;
  // Position i is the N of the i.before and i.after copies.
  Lines files;
};

void WriteRecord(const fs::path& folder, const Record& record) {
  std::string text = "user " + record.user + "\ncreated-user " + (record.createdUser ? "1" : "0") + "\n";
  for (const std::string& made : record.folders) text += "folder " + made + "\n";
  for (std::size_t i = 0; i < record.files.size(); ++i)
    text += "file " + std::to_string(i) + " " + record.files[i] + "\n";
  // The whole record is replaced each time, never appended to.
  ReplaceFileAtomically((folder / "record").string(), text, FileAccess::OwnerOnly);
}

Record ReadRecord(const fs::path& folder) {
  const std::optional<std::string> text = ReadWholeFile((folder / "record").string());
  // A missing record stops removal before anything changes.
  if (!text) throw std::runtime_error("no kiosk session installation is recorded in " + folder.string());
  Record record;
  for (const std::string& line : SplitLines(*text)) {
    const auto space = line.find(' ');
    const std::string word = line.substr(0, space), rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (word == "user") record.user = rest;
    if (word == "created-user") record.createdUser = rest == "1";
    if (word == "folder") record.folders.push_back(rest);
    // Keeps what follows the number: "2 etc/X11/xorg.conf.d/50-orbeta-kiosk.conf" gives the path.
    // The number itself is dropped and the position used instead, which matches because
    // WriteRecord writes 0, 1, 2… in order.
    if (word == "file") record.files.push_back(rest.substr(rest.find(' ') + 1));
  }
  return record;
}

// A logged-in kiosk user stops the removal, unless it may end their session first.
void EndOrRefuseSession(const SessionRemoveOptions& options, const std::string& user, Lines& done) {
  const std::optional<uid_t> uid = UserId(options.root, user);
  // A user no longer in passwd has no processes to end.
  if (!uid) return;
  const std::size_t processes = ProcessesOfUser(*uid).size();
  if (processes == 0) return;
  if (!options.force)
    throw std::runtime_error("the kiosk user " + user + " is logged in (" + std::to_string(processes) +
                             " processes): nothing changed. Log the user out, or add --force to end the "
                             "session first");
  // Processes of user id 0 are never ended here.
  if (*uid == 0) throw std::runtime_error("the kiosk user " + user + " has the user id 0: nothing changed");
  // The log-in manager ends the session as a log-out would; what is left ends by signal.
  if (fs::path(options.root) == fs::path("/") && OnPath("loginctl")) {
    try {
      RunProgram({"loginctl", "terminate-user", user});
    } catch (const std::exception&) {
      // No log-in manager running: the signals below end the processes.
    }
  }
  // Checked before any file is touched, so the "nothing changed" message holds.
  if (!EndProcessesOfUser(*uid))
    throw std::runtime_error("the session of the kiosk user " + user + " did not end: nothing changed");
  done.push_back("ended the session of the user " + user);
}

// Gives file `index` of the record back. A file that already holds its bytes from before the
// installation (a run that failed part-way gave it back) is passed over; one changed since the
// installation stays as it is.
std::string RestoreFile(const fs::path& root, const fs::path& recordFolder, const Lines& files, std::size_t index) {
  // Three-way comparison between the file now, its bytes before (absent when the installation
  // created it) and its bytes after the installation.
  const std::string path = (root / files[index]).string(), shown = "/" + files[index];
  const std::string number = std::to_string(index);
  const std::optional<std::string> before = ReadWholeFile((recordFolder / (number + ".before")).string());
  const std::optional<std::string> now = ReadWholeFile(path);
  // Two empty optionals are equal, so a created file that is gone already counts as removed.
  if (now == before) return (before ? "already restored " : "already removed ") + shown;
  if (now != ReadWholeFile((recordFolder / (number + ".after")).string()))
    return "left " + shown + ": it was changed after the installation";
  if (!before) {
    fs::remove(path);
    return "removed " + shown;
  }
  ReplaceFileAtomically(path, *before);
  return "restored " + shown;
}

}  // namespace

LogonChoice LogonChoiceFromValues(const std::string& autoAdminLogon, const std::string& defaultUserName,
                                  const std::string& shell) {
  // `wayland` stays false. An empty Shell means the desktop, as does "Explorer.EXE " after
  // trimming and lower-casing; "1", " kiosk ", "orbeta.exe" give an automatic log-on of "kiosk"
  // into the kiosk session.
  return {Trimmed(autoAdminLogon) == "1", Trimmed(defaultUserName),
          !shell.empty() && Lower(Trimmed(shell)) != "explorer.exe"};
}

LogonChoice LogonChoiceFromRegistry() {
  reg::Key key;
  std::string autoAdminLogon, user, shell;
  if (reg::Key::Open(reg::Root::LocalMachine, kWinlogonKey, false, key) != reg::kSuccess ||
      key.ReadString("AutoAdminLogon", autoAdminLogon) != reg::kSuccess)
    throw std::runtime_error("the registry store in " + reg::RegistryDirectory() + " holds no log-on values");
  // The status of these two reads is not checked, so a missing value stays an empty string: an
  // empty user, which installation rejects, or no kiosk session.
  key.ReadString("DefaultUserName", user);
  key.ReadString("Shell", shell);
  return LogonChoiceFromValues(autoAdminLogon, user, shell);
}

bool IsValidKioskUserName(const std::string& name) {
  if (name.empty() || name.size() > 32 || name == "root") return false;
  if (!(name[0] == '_' || (name[0] >= 'a' && name[0] <= 'z'))) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

std::string WithIniKeys(const std::string& text, const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& values) {
  Lines lines = SplitLines(text);
  // Headers compare trimmed and lower-cased, so "[Daemon]" matches "daemon".
  const std::string header = "[" + Lower(section) + "]";
  std::size_t start = 0;
  while (start < lines.size() && Lower(Trimmed(lines[start])) != header) ++start;
  if (start == lines.size()) {
    // An appended section is separated by one blank line unless the text already ends with one;
    // its header keeps the caller's case.
    if (!lines.empty() && !Trimmed(lines.back()).empty()) lines.emplace_back();
    start = lines.size();
    lines.push_back("[" + section + "]");
  }
  // New keys are inserted after the header in the order given; insertAt grows so they do not
  // reverse.
  std::size_t insertAt = start + 1;
  for (const auto& [key, value] : values) {
    std::size_t line = start + 1;
    while (line < lines.size() && !Trimmed(lines[line]).starts_with("[") && KeyOf(lines[line]) != Lower(key)) ++line;
    if (line < lines.size() && KeyOf(lines[line]) == Lower(key)) {
      lines[line] = key + "=" + value;
    } else {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt++), key + "=" + value);
    }
  }
  std::string out;
  // The output always ends with a newline.
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

std::vector<std::string> InstallKioskSession(const SessionInstallOptions& options) {
  const fs::path root(options.root);
  const LogonChoice& choice = options.choice;
  // Every check comes before the first write, so a refusal changes nothing.
  if (IsFolder(root / kRecordFolder))
    throw std::runtime_error("a kiosk session is already installed: remove it first (orbeta-admin session remove)");
  if (!IsValidKioskUserName(choice.user))
    throw std::runtime_error("\"" + choice.user + "\" cannot be the kiosk user: give one with --user NAME");
  const bool userExists = UserExists(options.root, choice.user);
  if (!userExists && !options.createUser)
    throw std::runtime_error("there is no user \"" + choice.user + "\": create it, or add --create-user");
  std::vector<Change> changes = PlannedChanges(root, choice);
  // With no display manager's folder there, that is named as the reason; otherwise the values
  // asked for nothing.
  if (changes.empty())
    throw std::runtime_error(IsFolder(root / "etc/lightdm") || IsFolder(root / "etc/gdm3")
                                 ? "the log-on values ask for neither an automatic log-on nor the kiosk session"
                                 : "no display manager found (LightDM: /etc/lightdm, GDM: /etc/gdm3)");
  // The X server flags are added to every installation, and only once something else is planned.
  changes.push_back({kXorgSnippet, XorgServerFlags});

  Record record;
  record.user = choice.user;
  std::vector<std::string> done;
  // The record folder and a first record exist before the user or any file is touched, so removal
  // can always find out what a failed run did.
  MakeFolders(root, MissingFolders(root, kRecordFolder + std::string("/record")), record.folders);
  const fs::path recordFolder = root / kRecordFolder;
  // The record holds copies of system files, so only the owner may enter it.
  fs::permissions(recordFolder, fs::perms::owner_all);
  WriteRecord(recordFolder, record);
  if (!userExists) {
    RunProgram(AccountCommand("useradd", options.root,
                              {"--create-home", "--user-group", "--comment", "Orbeta kiosk", choice.user}));
    record.createdUser = true;
    // Recorded right after useradd succeeds, before any file is written.
    WriteRecord(recordFolder, record);
    RememberCreatedUser(options.root, choice.user);
    done.push_back("created the user " + choice.user);
  } else if (WasCreated(options.root, choice.user)) {
    // Created by an earlier installation whose removal kept it: still the tools' own user.
    record.createdUser = true;
    WriteRecord(recordFolder, record);
  }
  for (const Change& change : changes) {
    const std::string path = (root / change.path).string();
    const std::optional<std::string> before = ReadWholeFile(path);
    const std::string after = change.content(before, choice);
    const std::string number = std::to_string(record.files.size());
    // The copies and the record entry come before the target is written, so every file changed is
    // in the record with both copies beside it.
    if (before) ReplaceFileAtomically((recordFolder / (number + ".before")).string(), *before, FileAccess::OwnerOnly);
    ReplaceFileAtomically((recordFolder / (number + ".after")).string(), after, FileAccess::OwnerOnly);
    MakeFolders(root, MissingFolders(root, change.path), record.folders);
    record.files.push_back(change.path);
    WriteRecord(recordFolder, record);
    ReplaceFileAtomically(path, after);
    done.push_back((before ? "changed " : "wrote ") + ("/" + change.path));
  }
  return done;
}

std::vector<std::string> RemoveKioskSession(const SessionRemoveOptions& options) {
  const fs::path root(options.root);
  const fs::path recordFolder = root / kRecordFolder;
  const Record record = ReadRecord(recordFolder);
  const bool userThere = UserExists(options.root, record.user);
  // A user is deleted only if the tools created it, it is not to be kept, and it is still there
  // (an earlier run may have deleted it).
  const bool deleteUser = record.createdUser && !options.keepUser && userThere;
  // Checked up front so a missing userdel stops the removal before any file is restored.
  if (deleteUser && !OnPath("userdel"))
    throw std::runtime_error("userdel is missing, so the user " + record.user + " cannot be deleted: nothing changed");
  std::vector<std::string> done;
  EndOrRefuseSession(options, record.user, done);
  // Counts down from the last file to the first, undoing the writes in reverse order.
  for (std::size_t i = record.files.size(); i-- > 0;) done.push_back(RestoreFile(root, recordFolder, record.files, i));
  if (deleteUser) {
    RunProgram(AccountCommand("userdel", options.root, {"--remove", record.user}));
    // The user's own group came with it; userdel leaves it where the system does not say so.
    if (AccountExists(options.root, "group", record.user))
      RunProgram(AccountCommand("groupdel", options.root, {record.user}));
    done.push_back("deleted the user " + record.user);
  } else if (record.createdUser && userThere) {
    done.push_back("kept the user " + record.user + ", whom the installation created");
  }
  // Forgotten even when the user was already gone, so a later purge does not look for it.
  if (record.createdUser && !options.keepUser) ForgetCreatedUser(options.root, record.user);
  // The record goes only after every file and the user are dealt with, so a failure before this
  // point leaves it for a rerun.
  fs::remove_all(recordFolder);
  // The tools' own state folder goes once empty, whichever installation made it.
  Lines folders = record.folders;
  // Appended last, so the reverse walk tries it first; folders that still hold files stay.
  if (std::find(folders.begin(), folders.end(), kStateFolder) == folders.end()) folders.push_back(kStateFolder);
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) {
    std::error_code error;
    // Failures are ignored: a folder that cannot be removed simply stays.
    if (IsFolder(root / *folder) && fs::is_empty(root / *folder, error)) fs::remove(root / *folder, error);
  }
  return done;
}

}  // namespace orbeta
