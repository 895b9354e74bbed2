// Answering the program's message boxes in window tests, by pressing the box's own button.
#pragma once

#include <functional>
#include <string>

#include "ui/modal_dialog.h"

namespace orbeta::test {

// From now until ResetMessageBoxAnswers, every message box that shows (waited on or not) is
// answered: `answer` gets the box's title and text (Windows-1252, as the dictionary gives them)
// and returns the result whose button is then clicked. A result the box has no button for is a
// test failure, and the box closes with that result all the same.
void AnswerMessageBoxes(std::function<ModalResult(const std::string& title, const std::string& text)> answer);

// Stops answering; boxes then stay until something else closes them.
void ResetMessageBoxAnswers();

}  // namespace orbeta::test
