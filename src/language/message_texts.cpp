/*
 * Supplies the translated texts that message boxes need: failure texts, titles by dialog type,
 * button captions with shortcuts, and the default and escape buttons chosen from a button bitmask.
 * Text ids come from the dictionary's CommonStrings, and StandardCommonStrings fills any id that
 * is 0.
 */
#include "language/message_texts.h"

#include <cstdint>
#include <exception>
#include <system_error>
#include <utility>

#include "language/short_cut_builder.h"
#include "platform/codepage.h"

namespace orbeta {

std::string FailureText(int what, const std::string& subject, const std::string& reason) {
  return AsUtf8(Dictionary().GetText(what)) + " " + AsUtf8(subject) + "\n" + AsUtf8(reason);
}

std::string CurrentFailureReason() {
  try {
    // Rethrows the active exception, so this must be called inside a catch handler; with none
    // active, std::terminate runs.
    throw;
  } catch (const std::system_error& error) {
    // Caught before std::exception, from which it derives, so the error code's message wins.
    return error.code().message();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "unknown error";
  }
}

namespace {

using IdOf = std::int32_t TCommonStrings::*;

struct ButtonText {
  MsgDlgButton button;
  IdOf id;  // null: an empty caption
};

// In the order the buttons stand in the box.
constexpr ButtonText kButtons[] = {
    {mbYes, &TCommonStrings::YesId},
    {mbNo, &TCommonStrings::NoId},
    {mbOK, &TCommonStrings::OkId},
    {mbCancel, &TCommonStrings::CancelId},
    {mbAbort, &TCommonStrings::AbortId},
    {mbRetry, &TCommonStrings::RetryId},
    {mbIgnore, &TCommonStrings::IgnoreId},
    {mbAll, nullptr},
    {mbNoToAll, nullptr},
    {mbYesToAll, nullptr},
    {mbHelp, &TCommonStrings::HelpId},
};

constexpr std::pair<MsgDlgType, IdOf> kTitles[] = {
    {MsgDlgType::Warning, &TCommonStrings::WarningId},
    {MsgDlgType::Error, &TCommonStrings::ErrorId},
    {MsgDlgType::Information, &TCommonStrings::InformationId},
    {MsgDlgType::Confirmation, &TCommonStrings::ConfirmationId},
};

std::string TextOf(const TDictionary& dictionary, IdOf id) {
  std::int32_t number = dictionary.CommonStrings().*id;
  // An id of 0 means the dictionary sets none for this text; for example, OkId 0 falls back to
  // 200.
  if (number == 0) number = StandardCommonStrings().*id;
  return dictionary.GetText(number);
}

// Returns the first choice present in the mask, or 0 when none is.
MsgDlgButton FirstOf(unsigned buttons, std::initializer_list<MsgDlgButton> choices) {
  for (const MsgDlgButton choice : choices)
    if (buttons & choice) return choice;
  return MsgDlgButton{0};
}

}  // namespace

TCommonStrings StandardCommonStrings() {
  TCommonStrings ids;
  ids.OkId = 200;
  ids.CancelId = 201;
  ids.HelpId = 304;
  ids.YesId = 311;
  ids.NoId = 307;
  ids.AbortId = 300;
  ids.RetryId = 309;
  ids.IgnoreId = 305;
  ids.AllId = 301;
  ids.NoToAllId = 308;
  ids.YesToAllId = 312;
  ids.WarningId = 310;
  ids.ErrorId = 303;
  ids.InformationId = 306;
  ids.ConfirmationId = 302;
  return ids;
}

std::string MessageBoxTitle(MsgDlgType type, const TDictionary& dictionary) {
  for (const auto& [titleType, id] : kTitles)
    if (titleType == type) return TextOf(dictionary, id);
  // Types without a row in kTitles get the application title.
  return kApplicationTitle;
}

std::vector<MessageBoxButton> MessageBoxButtons(unsigned buttons, const TDictionary& dictionary) {
  TShortCutBuilder builder;
  std::vector<MessageBoxButton> result;
  for (const ButtonText& text : kButtons) {
    if (!(buttons & text.button)) continue;
    // Buttons come out in kButtons order, whatever their bit order. mbAll, mbNoToAll and
    // mbYesToAll have a null id and get an empty caption.
    result.push_back({text.button, text.id ? builder.BuildCaption(TextOf(dictionary, text.id)) : std::string()});
  }
  return result;
}

MsgDlgButton DefaultMessageBoxButton(unsigned buttons) {
  // OK wins, then Yes, then Retry; otherwise the first button in box order, and 0 for an empty
  // mask. mbYes|mbNo|mbCancel gives mbYes.
  if (const MsgDlgButton chosen = FirstOf(buttons, {mbOK, mbYes, mbRetry})) return chosen;
  for (const ButtonText& text : kButtons)
    if (buttons & text.button) return text.button;
  return MsgDlgButton{0};
}

// mbYes|mbNo gives mbNo, and a mask without Cancel, No or OK gives 0.
MsgDlgButton EscapeMessageBoxButton(unsigned buttons) { return FirstOf(buttons, {mbCancel, mbNo, mbOK}); }

}  // namespace orbeta
