// The zoom's keys, wheel and steps: the keys a visitor presses on the main keys or the keypad,
// and the ends at 50 % and 300 %, also from a level between two steps.
#include "app/zoom_steps.h"

#include <gtest/gtest.h>

#include "platform/virtual_keys.h"

namespace orbeta {
namespace {

// Only Ctrl without Alt zooms. '+', '=' and keypad Add zoom in, '-' and keypad Subtract zoom out,
// and '0' and keypad 0 reset; any other key gives None.
TEST(ZoomStepsTest, KeysWithCtrlAloneZoom) {
  struct Case {
    std::uint16_t key;
    bool ctrl, alt;
    ZoomCommand expected;
  };
  const Case cases[] = {
      {vk::FromKeysym('+'), true, false, ZoomCommand::In},
      {vk::FromKeysym('='), true, false, ZoomCommand::In},
      {vk::Add, true, false, ZoomCommand::In},
      {vk::FromKeysym('-'), true, false, ZoomCommand::Out},
      {vk::Subtract, true, false, ZoomCommand::Out},
      {'0', true, false, ZoomCommand::Reset},
      {vk::Numpad0, true, false, ZoomCommand::Reset},
      {vk::FromKeysym('+'), false, false, ZoomCommand::None},
      {vk::FromKeysym('-'), true, true, ZoomCommand::None},
      {'1', true, false, ZoomCommand::None},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZoomKeyCommand(c.key, c.ctrl, c.alt), c.expected) << "key " << c.key << " ctrl " << c.ctrl;
  // A negative wheel delta zooms in, a positive one zooms out, and zero does nothing.
  EXPECT_EQ(ZoomWheelCommand(-1), ZoomCommand::In);
  EXPECT_EQ(ZoomWheelCommand(1), ZoomCommand::Out);
  EXPECT_EQ(ZoomWheelCommand(0), ZoomCommand::None);
}

// Twenty steps each way stop at 3.0 and 0.5. From 1.0 one step moves by 0.1 either way.
TEST(ZoomStepsTest, StepsStopAtFiftyAndThreeHundredPercent) {
  double level = 1.0;
  for (int i = 0; i < 20; ++i) level = ZoomAfter(level, ZoomCommand::In);
  EXPECT_DOUBLE_EQ(level, 3.0);
  for (int i = 0; i < 20; ++i) level = ZoomAfter(level, ZoomCommand::Out);
  EXPECT_DOUBLE_EQ(level, 0.5);
  EXPECT_DOUBLE_EQ(ZoomAfter(1.0, ZoomCommand::In), 1.1);
  EXPECT_DOUBLE_EQ(ZoomAfter(1.0, ZoomCommand::Out), 0.9);
  // From 1.3, which lies between steps, In goes up to the next step, 1.5, and Out goes down to the
  // previous one, 1.25.
  EXPECT_DOUBLE_EQ(ZoomAfter(1.3, ZoomCommand::In), 1.5) << "between two steps";
  EXPECT_DOUBLE_EQ(ZoomAfter(1.3, ZoomCommand::Out), 1.25);
  EXPECT_DOUBLE_EQ(ZoomAfter(2.5, ZoomCommand::Reset), 1.0);
  EXPECT_DOUBLE_EQ(ZoomAfter(2.5, ZoomCommand::None), 2.5);
}

}  // namespace
}  // namespace orbeta
