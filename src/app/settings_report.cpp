/*
 * Builds the name and value pairs that describe a settings record. Report keeps pairs in insertion
 * order, and its Add overloads write flags as "1" or "0", numbers in decimal, and string lists
 * joined by ";" through JoinExtList. DescribeSettings first walks the flag and text tables of
 * settings_fields through member pointers. It then adds the converted fields by hand, using
 * AddSlots for arrays of two-member records.
 */
#include "app/settings_report.h"

#include "app/settings_fields.h"
#include "lists/list_state.h"

namespace orbeta {
namespace {

class Report {
 public:
  void Add(std::string name, std::string value) { lines.emplace_back(std::move(name), std::move(value)); }
  // The explicit std::string is needed because a bare literal would convert to bool before
  // std::string, so this overload would call itself.
  void Add(std::string name, bool flag) { Add(std::move(name), std::string(flag ? "1" : "0")); }
  // The call sites cast integers to long long because a plain int converts equally well to long
  // long and to bool, which would make the call ambiguous.
  void Add(std::string name, long long number) { Add(std::move(name), std::to_string(number)); }
  void Add(std::string name, const std::vector<std::string>& list) { Add(std::move(name), JoinExtList(list)); }
  std::vector<std::pair<std::string, std::string>> lines;
};

template <typename Slots, typename Member>
void AddSlots(Report& report, const char* name, const Slots& slots, const char* firstName, Member first,
              const char* secondName, Member second) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Slot names count from 1, so index 0 gives "LinkButtons[1].".
    const std::string slot = std::string(name) + "[" + std::to_string(i + 1) + "].";
    // Both member pointers share one Member type, so the two members of a slot must have the same
    // type, and that type needs an Add overload.
    report.Add(slot + firstName, slots[i].*first);
    report.Add(slot + secondName, slots[i].*second);
  }
}

}  // namespace

std::vector<std::pair<std::string, std::string>> DescribeSettings(const TSettings& s) {
  using namespace settings_fields;
  Report r;
  // The flags and texts read as they stand, from the reader's own tables.
  for (const auto& table : kAllFlags)
    for (const FlagKey& flag : table) r.Add(flag.name, s.*flag.field);
  for (const auto& table : kAllTexts)
    for (const TextKey& text : table) r.Add(text.name, s.*text.field);
  // The fields that the settings load converts or combines.
  r.Add("ReturnHomeInterval", static_cast<long long>(s.ReturnHomeInterval));
  r.Add("WarnBeforeReturnHome", static_cast<long long>(s.WarnBeforeReturnHome));
  r.Add("VisibleLines", static_cast<long long>(s.VisibleLines));
  r.Add("UseGridPictos", s.UseGridPictos);
  r.Add("TabPosition", static_cast<long long>(s.TabPosition));
  r.Add("UseTabPictos", s.UseTabPictos);
  r.Add("UseWhiteList", static_cast<long long>(s.UseWhiteList));
  r.Add("AvailableExt", s.AvailableExt);
  r.Add("ForbiddenExt", s.ForbiddenExt);
  r.Add("AdminIdleMinutes", static_cast<long long>(s.AdminIdleMinutes));
  // The two list file names come from the shared list state, not from the record.
  r.Add("CurrentSiteFile", CurrentSiteFile);
  r.Add("CurrentKeyFile", CurrentKeyFile);
  r.Add("Language", static_cast<long long>(s.Language));
  AddSlots(r, "LinkButtons", s.LinkButtons, "Name", &URL_Button::Name, "URL", &URL_Button::URL);
  std::vector<std::string> hotKeys;
  // Hot keys are written as decimal numbers and joined by ";" like the other lists.
  for (auto key : s.LinkHotKeys) hotKeys.push_back(std::to_string(key));
  r.Add("LinkHotKeys", hotKeys);
  r.Add("UserCanChangeLanguage", s.UserCanChangeLanguage);
  AddSlots(r, "LaunchList", s.LaunchList, "Name", &ProgramEntry::Name, "Path", &ProgramEntry::Path);
  return r.lines;
}

}  // namespace orbeta
