/*
 * Turns the kiosk's key reports, previewed keys and logo clicks into actions. Each handler reduces
 * its event to plain values (a virtual key, modifier flags, facts about the button) and asks a
 * rule function (KeyReportActions, PreviewKey or LogoGesture) what to do, then carries out the
 * answer. Navigation answers run the window's commands by name, and the others call the hooks. No
 * handler keeps state between events.
 */
#include "browser/kiosk_keys.h"

#include "app/input_rules.h"
#include "browser/commands.h"
#include "app/settings.h"
#include "platform/virtual_keys.h"
#include "platform/x11_key_sender.h"

namespace orbeta {
namespace {

constexpr int kAltPressesForWindowsKey = 5;

// True when any bit of `modifier` is set in `state`, so for a mask of several buttons one held
// button is enough.
bool Has(guint state, Gdk::ModifierType modifier) { return (static_cast<Gdk::ModifierType>(state) & modifier) != 0; }

}  // namespace

void KioskKeys::OnLockKeyDown(std::uint16_t key) {
  // One key may yield several actions, which are carried out in the order given. They depend on
  // the lock state and the settings at this moment.
  for (const KeyReportAction& action : KeyReportActions(key, hooks_.unlocked(), Settings)) {
    switch (action.kind) {
      case KeyReportAction::ClickBack:
        commands_.Activate("back");
        break;
      case KeyReportAction::ClickForward:
        commands_.Activate("forward");
        break;
      case KeyReportAction::ClickHome:
        commands_.Activate("home");
        break;
      case KeyReportAction::ClickStop:
        commands_.Activate("stop");
        break;
      case KeyReportAction::ClickRefresh:
        commands_.Activate("refresh");
        break;
      case KeyReportAction::ClickLink:
        // `action.link` counts from 1 while LinkCommand takes an index from 0, so link 1 runs
        // LinkCommand(0).
        commands_.Activate(LinkCommand(action.link - 1));
        break;
      case KeyReportAction::RestartReturnHomeTimer:
        hooks_.restartReturnHome();
        break;
    }
  }
}

// A Windows key is answered with Alt presses so that it opens nothing; Alt with an arrow walks
// the history.
bool KioskKeys::OnKeyPreview(Gtk::Widget& window, const GdkEventKey& event) {
  const bool ctrl = Has(event.state, Gdk::CONTROL_MASK), shift = Has(event.state, Gdk::SHIFT_MASK);
  const bool alt = Has(event.state, Gdk::MOD1_MASK);
  // The keyval is used as GDK translated it, with the held modifiers applied.
  switch (PreviewKey(vk::FromKeysym(event.keyval), ctrl, shift, alt)) {
    case KeyPreviewAction::SendAltPresses:
      // Returning true consumes the key, so the window never handles it itself.
      SendAltPresses(XDisplayOf(window.get_display()->gobj()), kAltPressesForWindowsKey);
      return true;
    case KeyPreviewAction::Back:
      commands_.Activate("back");
      return true;
    case KeyPreviewAction::Forward:
      commands_.Activate("forward");
      return true;
    case KeyPreviewAction::None:
      break;
  }
  return false;
}

bool KioskKeys::OnLogoButtonPress(const GdkEventButton& event) {
  LogoPress press;
  press.button = event.button;
  // True when any of the first three buttons is already down at this press.
  press.otherButtonHeld = Has(event.state, Gdk::BUTTON1_MASK | Gdk::BUTTON2_MASK | Gdk::BUTTON3_MASK);
  press.ctrl = Has(event.state, Gdk::CONTROL_MASK);
  press.shift = Has(event.state, Gdk::SHIFT_MASK);
  press.alt = Has(event.state, Gdk::MOD1_MASK);
  // Only a GDK_2BUTTON_PRESS counts as a double click; a triple press does not.
  press.doubleClick = event.type == GDK_2BUTTON_PRESS;
  switch (LogoGesture(press, Settings.HotKeyUnlock)) {
    case LogoAction::Unlock:
      hooks_.unlock();
      return true;
    case LogoAction::PasswordDialog:
      hooks_.passwordDialog();
      return true;
    case LogoAction::None:
      break;
  }
  return false;
}

}  // namespace orbeta
