/*
 * Loads the desktop lock library on first need, binds its exported calls into a Library record,
 * and turns each LockSwitch into the key combinations and desktop item calls listed in one table.
 * Set records a switch value, loads through EnsureLoaded, then makes the calls of that switch's
 * row. Create gives the library the component's message queue as the target of its key reports,
 * and watches the library's event descriptor in the GLib main loop. Reports come back as posted
 * messages, which HandleMessage splits into key and modifier words for OnKeyDown. The destructor
 * drops the watch, detaches key reports and restores what the library changed.
 */
#include "kiosk/desktop_lock.h"

#include <dlfcn.h>
#include <glib-unix.h>
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "../../lib/dwlgina3/dwlgina3.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/virtual_keys.h"

namespace orbeta {

// Owns the dlopen handle and closes it when destroyed; copying is deleted so the handle is closed
// once. The call pointers stay null until BindExports fills them.
struct TdWinlock::Library {
  explicit Library(void* opened) : handle(opened) {}
  ~Library() { dlclose(handle); }
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  void* handle;
  // decltype of the header's declarations keeps each pointer's type equal to the exported call's
  // signature.
  decltype(&::wlVersion) version = nullptr;
  decltype(&::wlDisableKey) disableKey = nullptr;
  decltype(&::wlDisableItem) disableItem = nullptr;
  decltype(&::wlSetPostMessageProc) setPostMessageProc = nullptr;
  decltype(&::wlSetKeyPostMessage) setKeyPostMessage = nullptr;
  decltype(&::wlEventFd) eventFd = nullptr;
  decltype(&::wlProcessEvents) processEvents = nullptr;
  decltype(&::wlRestoreAll) restoreAll = nullptr;
};

namespace {

// One disableKey call: a virtual key and the modifier bits that must be held with it.
struct KeyCombo {
  std::uint32_t key;
  std::uint32_t modifiers;
};

// The library calls of one switch: key combinations, and a desktop item (0: none) and whether
// the item's result counts.
struct SwitchCalls {
  LockSwitch which;
  int item;
  std::vector<KeyCombo> keys;
  bool itemResultCounts = false;
};

// The table is built once, on the first call, and searched linearly. Each LockSwitch enumerator
// has one row; a switch added to the enum without a row makes every Set of it throw
// std::logic_error. Rows with an item number and no keys make only the disableItem call.
const SwitchCalls& CallsOf(LockSwitch which) {
  using S = LockSwitch;
  using vk::kAlt, vk::kCtrl, vk::kShift, vk::kWin;
  static const std::vector<SwitchCalls> table = {
      {S::noAltTab, 0, {{vk::Tab, kAlt}, {vk::Tab, kAlt | kShift}, {vk::Tab, kAlt | kWin}}},
      {S::noAltEsc, 0, {{vk::Escape, kAlt}}},
      {S::noCtrlEsc, 0, {{vk::Escape, kCtrl}}},
      {S::noAltF4, 0, {{vk::F4, kAlt}}},
      {S::noAltReturn, 0, {{vk::Return, kAlt}}},
      {S::noCtrlAltDel, 0, {{vk::Delete, kCtrl | kAlt}}},
      {S::noWinkeys, 0, {{0, kWin}}},  // key 0: every key
      {S::noAppkey, 0, {{vk::Apps, 0}}},
      {S::noRButton, 0, {{vk::RButton, 0}}},
      {S::noTaskbar, 1, {}},
      {S::noDesktop, 2, {}},
      {S::noStartbutton, 3, {}},
      {S::noTaskLinks, 4, {}},
      {S::noTaskTray, 5, {}},
      {S::noItem6, 6, {}},
      {S::noAccessibilityShortcuts, 7, {}},
      {S::noShutdown, 13, {}},
      {S::noStartmenu, 14, {}},
      {S::noServerKeys, WL_ITEM_SERVER_KEYS, {}, true},
  };
  for (const SwitchCalls& calls : table)
    if (calls.which == which) return calls;
  throw std::logic_error("desktop lock switch without calls");
}

// Indexes switches_; this relies on the enumerators having no explicit values, so they run from 0
// to kLockSwitchCount - 1.
std::size_t IndexOf(LockSwitch which) { return static_cast<std::size_t>(which); }

bool IsMouseButton(std::uint16_t key) { return key == vk::LButton || key == vk::RButton || key == vk::MButton; }

// True for an empty string as well, so an empty registry value skips the registered-folder
// attempt.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t") == std::string::npos; }

// The folder part of a path, with its trailing "/"; "" for a bare name.
std::string FolderOf(const std::string& path) {
  // Example: "/opt/lock/lib.so" gives "/opt/lock/", and FileNameOf then gives "lib.so".
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

std::string RegisteredLibraryFolder() {
  reg::Key key;
  std::string folder;
  // Any failure to open the key or read the value gives "", which IsBlank then treats as no
  // folder.
  if (reg::Key::Open(reg::Root::LocalMachine, kDesktopLockKey, false, key) != reg::kSuccess ||
      key.ReadString(kDesktopLockPathValue, folder) != reg::kSuccess)
    return {};
  return folder;
}

void RegisterLibraryFolder(const std::string& folder) {
  // A failed open or write is ignored; the library still loads from the chosen folder in this run.
  reg::Key key;
  if (reg::Key::Open(reg::Root::LocalMachine, kDesktopLockKey, true, key) == reg::kSuccess)
    key.WriteString(kDesktopLockPathValue, folder);
}

// dlopen that keeps the text of its last failure.
class LibraryOpener {
 public:
  // dlerror is read only after a failed open, so LastError holds the text of the most recent
  // failure and Opened the most recent success.
  void* Open(const std::string& file) {
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) {
      opened_ = file;
    } else if (const char* error = dlerror()) {
      lastError_ = error;
    }
    return handle;
  }
  const std::string& Opened() const { return opened_; }
  const std::string& LastError() const { return lastError_; }

 private:
  std::string opened_;
  std::string lastError_;
};

// A missing symbol throws; the Library being built in EnsureLoaded is then destroyed, closing its
// handle, and library_ stays null while loadAttempted_ is already true, so later calls do not load
// again.
template <typename Function>
void Bind(void* handle, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(handle, name));
  if (!out) throw std::runtime_error(std::string("error: method not found:") + name);
}

void BindExports(TdWinlock::Library& library) {
  Bind(library.handle, "wlVersion", library.version);
  Bind(library.handle, "wlDisableKey", library.disableKey);
  Bind(library.handle, "wlDisableItem", library.disableItem);
  Bind(library.handle, "wlSetPostMessageProc", library.setPostMessageProc);
  Bind(library.handle, "wlSetKeyPostMessage", library.setKeyPostMessage);
  Bind(library.handle, "wlEventFd", library.eventFd);
  Bind(library.handle, "wlProcessEvents", library.processEvents);
  Bind(library.handle, "wlRestoreAll", library.restoreAll);
}

// The library posts key reports to the "window" it was given: the component's message queue.
void PostToQueue(void* window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
  // window is the &queue_ passed to setKeyPostMessage in Create; the queue delivers the message to
  // HandleMessage through the constructor's lambda.
  static_cast<MessageQueue*>(window)->Post(message, static_cast<std::intptr_t>(wParam), lParam);
}

// Every hook is filled in here, so EnsureLoaded calls them without checking for empty members.
DesktopLockHooks WithDefaults(DesktopLockHooks hooks) {
  if (!hooks.showMessage)
    hooks.showMessage = [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); };
  if (!hooks.chooseLibraryFile) hooks.chooseLibraryFile = [] { return std::string(); };
  if (!hooks.exitProgram) hooks.exitProgram = [](int code) { std::exit(code); };
  return hooks;
}

}  // namespace

// The queue's handler captures this, which is why copying is deleted.
TdWinlock::TdWinlock(DesktopLockHooks hooks, DesktopLockSearch search)
    : hooks_(WithDefaults(std::move(hooks))),
      search_(std::move(search)),
      queue_([this](const PostedMessage& message) { HandleMessage(message); }) {}

TdWinlock::~TdWinlock() {
  // The watch goes first, so no event callback runs against a library that is being restored and
  // closed.
  if (eventWatch_) g_source_remove(eventWatch_);
  if (!library_) return;
  // Key reports are detached only when a handler was given; queue_ is destroyed with this object
  // and must not receive further posts.
  if (onKeyDown_) library_->setKeyPostMessage(nullptr, 0, 0);
  library_->restoreAll();
}

// Program directory, linker path, registered folder, then the user's choice; without a
// library the program ends.
TdWinlock::Library* TdWinlock::EnsureLoaded() {
  // Only one search is made: after a failure, or after an exitProgram hook that returns, later
  // calls give null without searching again.
  if (library_ || loadAttempted_) return library_.get();
  loadAttempted_ = true;

  const std::string name = kDesktopLockLibrary;
  const std::string firstDirectory = search_.firstDirectory.empty() ? ProgramDirectory() : search_.firstDirectory;
  LibraryOpener opener;
  void* handle = opener.Open(JoinPath(firstDirectory, name));
  // The bare name lets the dynamic linker search its own path.
  if (!handle && search_.byBareName) handle = opener.Open(name);
  std::string folder;
  if (!handle) {
    folder = RegisteredLibraryFolder();
    // The registered folder is joined by plain concatenation, so it must end with "/".
    if (!IsBlank(folder)) handle = opener.Open(folder + name);
  }
  if (!handle) {
    hooks_.showMessage("cannot find " + name + "\n\r" + "please select path to " + name);
    const std::string chosen = hooks_.chooseLibraryFile();
    if (!chosen.empty()) {
      // The chosen folder is registered only when the chosen file's name matches the library name,
      // ignoring case. Otherwise folder keeps the registered value or stays "", and the library
      // name is tried there; choosing "/mnt/x/other.so" never opens that file.
      if (::strcasecmp(FileNameOf(chosen).c_str(), name.c_str()) == 0) {
        folder = FolderOf(chosen);
        RegisterLibraryFolder(folder);
      }
      handle = opener.Open(folder + name);
    }
  }
  if (!handle) {
    hooks_.showMessage("cannot load " + name + "\n" + opener.LastError());
    // exitProgram normally ends the process; when it returns, the component stays unloaded and Set
    // answers false.
    hooks_.exitProgram(1);
    return nullptr;
  }

  auto library = std::make_unique<Library>(handle);
  BindExports(*library);
  // The interface version is passed before library_ is stored; libraryFile_ is the path that
  // succeeded, not the search order.
  library->version(kDesktopLockVersion);
  library_ = std::move(library);
  libraryFile_ = opener.Opened();
  return library_.get();
}

void TdWinlock::Create(OnKeyDown onKeyDown, bool leaveTaskBar) {
  // The task bar switch is set even without a handler, and that alone loads the library.
  if (!leaveTaskBar) Set(LockSwitch::noTaskbar, true);
  onKeyDown_ = std::move(onKeyDown);
  if (!onKeyDown_ || !EnsureLoaded()) return;
  library_->setPostMessageProc(&PostToQueue);
  library_->setKeyPostMessage(&queue_, kLockKeyDownMessage, 0);
  WatchLibraryEvents();
}

void TdWinlock::WatchLibraryEvents() {
  const int fd = library_->eventFd();
  // A negative descriptor means the library has no events to watch; the eventWatch_ check keeps a
  // second Create from adding a second watch.
  if (fd < 0 || eventWatch_) return;
  // The captureless lambda converts to a plain C function pointer, with this passed as data.
  // Events are processed on every wake, including hang-up; on HUP or ERR the source is removed and
  // eventWatch_ is zeroed so the destructor does not remove it again.
  const GUnixFDSourceFunc processEvents = [](gint, GIOCondition condition, gpointer data) -> gboolean {
    auto* self = static_cast<TdWinlock*>(data);
    self->library_->processEvents();
    if (condition & (G_IO_HUP | G_IO_ERR)) {
      self->eventWatch_ = 0;
      return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
  };
  const auto readableOrClosed = static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR);
  eventWatch_ = g_unix_fd_add(fd, readableOrClosed, processEvents, this);
}

// Key reports: lParam low word the virtual key, high word the modifier bits.
void TdWinlock::HandleMessage(const PostedMessage& message) {
  if (message.message != kLockKeyDownMessage || !onKeyDown_) return;
  // Example: lParam 0x00040009 gives key 0x0009 and shift 0x0004.
  const auto key = static_cast<std::uint16_t>(message.lParam & 0xFFFF);
  const auto shift = static_cast<std::uint16_t>((message.lParam >> 16) & 0xFFFF);
  if (IsMouseButton(key)) return;
  onKeyDown_(static_cast<std::uintptr_t>(message.wParam), key, shift);
}

bool TdWinlock::Set(LockSwitch which, bool value) {
  // The value is stored before loading, so Get answers with the requested value even when loading
  // fails.
  switches_[IndexOf(which)] = value;
  Library* library = EnsureLoaded();
  if (!library) return false;
  const SwitchCalls& calls = CallsOf(which);
  bool done = true;
  for (const KeyCombo& combo : calls.keys)
    done = library->disableKey(0, combo.key, combo.modifiers, value) != 0 && done;
  if (calls.item != 0) {
    const bool itemDone = library->disableItem(calls.item, value) != 0;
    if (calls.itemResultCounts) done = itemDone && done;
  }
  return done;
}

bool TdWinlock::Get(LockSwitch which) const { return switches_[IndexOf(which)]; }

void TdWinlock::SetFrontApp(bool value) {
  // frontApp_ changes before the registry key is opened, so FrontApp() follows the request even
  // when the key is missing.
  if (value == frontApp_) return;
  frontApp_ = value;
  reg::Key key;
  if (reg::Key::Open(reg::Root::LocalMachine, kRunOnceKey, false, key) != reg::kSuccess) return;
  if (value)
    key.WriteString(kFrontAppValue, ProgramPath());
  else
    key.Delete(kFrontAppValue);
}

bool TdWinlock::RestoreAll() { return !library_ || library_->restoreAll() != 0; }

bool TdWinlock::Loaded() const { return library_ != nullptr; }

}  // namespace orbeta
