/*
 * Lists the settings that leave a locked kiosk open, and runs the main window's navigation filter
 * outside any window. Each table entry pairs a test on the settings in force with the line to
 * print. The listing walks the table in order, so its lines always come out in that order.
 */
#include "admin/lock_check.h"

#include <algorithm>

#include "app/admin_password.h"
#include "app/settings.h"
#include "navigation/navigation_filter.h"
#include "navigation/url_analysis.h"

namespace orbeta {
namespace {

struct SettingWeakness {
  bool (*applies)();
  const char* text;
};

constexpr SettingWeakness kSettingWeaknesses[] = {
    {[] { return Settings.HotKeyUnlock; }, kHotKeyUnlockWarning},
    {[] { return Settings.SecurityOff; },
     "\"Security OFF\"=1 in \"Security\": the kiosk is unlocked, visitors open any page and file"},
    {[] { return Settings.SiteControlOff; },
     "\"Site Control OFF\"=1 in \"Security\": the site list is not asked, visitors open every site"},
    {UsesDefaultAdminPassword, kDefaultPasswordWarning},
    {[] {
       // An empty list is reported too, since all_of holds when there are no entries. So is a list
       // whose entries are all empty once TrimControls has trimmed them.
       return std::all_of(Settings.ForbiddenExt.begin(), Settings.ForbiddenExt.end(),
                          [](const std::string& entry) { return TrimControls(entry).empty(); });
     },
     "\"ForbiddenExt\" in \"Security\" is empty: no kind of file is refused, programs included"},
};

// The filter's world for a check: no status bar, and no validation server to ask.
class CheckContext : public NavigationContext {
 public:
  void SetStatusText(const std::string&, bool) override {}
  // The check never reaches a validation server: a site that would need one is treated as not
  // validated.
  bool ValidateSiteOnline(const std::string&, int) override { return false; }
  void RunMailProgram(const std::string&) override {}
  void RunLauncherLink(const std::string&) override {}
};

}  // namespace

std::vector<std::string> SettingsWeaknesses() {
  std::vector<std::string> found;
  for (const SettingWeakness& weakness : kSettingWeaknesses) {
    if (weakness.applies()) found.emplace_back(weakness.text);
  }
  return found;
}

bool MainWindowAdmits(const std::string& url) {
  CheckContext context;
  bool javaScript = false;
  // The filter gets an empty second argument. Any of the three allow decisions counts as admitted;
  // every other decision counts as refused.
  const NavigationDecision decision = FilterMainNavigation(context, url, "", javaScript);
  return decision == ndAllow || decision == ndAllowKeepState || decision == ndAllowUnrestricted;
}

}  // namespace orbeta
