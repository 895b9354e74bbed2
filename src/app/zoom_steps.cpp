/*
 * Maps keys and wheel moves to zoom commands and steps a zoom level along kZoomLevels. ZoomAfter
 * accepts levels that are not in the table and snaps them to the nearest step in the chosen
 * direction.
 */
#include "app/zoom_steps.h"

#include <algorithm>
#include <iterator>

#include "platform/virtual_keys.h"

namespace orbeta {
namespace {

constexpr std::uint16_t kOemPlus = 0xBB, kOemMinus = 0xBD;  // the main keys of "+" / "=" and "-"
constexpr double kSame = 0.001;                             // levels closer than this are one

}  // namespace

ZoomCommand ZoomKeyCommand(std::uint16_t virtualKey, bool ctrl, bool alt) {
  // Ctrl is required and Alt is excluded; any other key gives None.
  if (!ctrl || alt) return ZoomCommand::None;
  switch (virtualKey) {
    case kOemPlus:
    case vk::Add:
      return ZoomCommand::In;
    case kOemMinus:
    case vk::Subtract:
      return ZoomCommand::Out;
    case vk::Char('0'):
    case vk::Numpad0:
      return ZoomCommand::Reset;
    default:
      return ZoomCommand::None;
  }
}

ZoomCommand ZoomWheelCommand(double deltaY) {
  // A negative delta means a move away from the visitor.
  if (deltaY < 0) return ZoomCommand::In;
  if (deltaY > 0) return ZoomCommand::Out;
  return ZoomCommand::None;
}

double ZoomAfter(double level, ZoomCommand command) {
  const auto first = std::begin(kZoomLevels), last = std::end(kZoomLevels);
  switch (command) {
    case ZoomCommand::In: {
      // The tolerance kSame treats a level within 0.001 of a step as that step. So 1.0004 goes to
      // 1.1, 1.2 goes to 1.25, and 3.0 finds nothing above and stays at the last step.
      const auto next = std::find_if(first, last, [&](double step) { return step > level + kSame; });
      return next == last ? *(last - 1) : *next;
    }
    case ZoomCommand::Out: {
      const auto below = std::find_if(std::make_reverse_iterator(last), std::make_reverse_iterator(first),
                                      [&](double step) { return step < level - kSame; });
      return below == std::make_reverse_iterator(first) ? *first : *below;
    }
    case ZoomCommand::Reset:
      return 1.0;
    case ZoomCommand::None:
      break;
  }
  return level;
}

}  // namespace orbeta
