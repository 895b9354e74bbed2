// The pages' zoom for visitors who need larger text: the keys and wheel moves that change it,
// and its steps from 50 % to 300 %.
#pragma once

#include <cstdint>

namespace orbeta {

enum class ZoomCommand { None, In, Out, Reset };

inline constexpr double kZoomLevels[] = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

// Ctrl with plus (or the key it is on), minus, or 0, on the main keys or the keypad; not with Alt,
// which types characters.
ZoomCommand ZoomKeyCommand(std::uint16_t virtualKey, bool ctrl, bool alt);
// A wheel move with Ctrl held: away from the visitor zooms in.
ZoomCommand ZoomWheelCommand(double deltaY);
// The step after `level`; the ends stay where they are.
double ZoomAfter(double level, ZoomCommand command);

}  // namespace orbeta
