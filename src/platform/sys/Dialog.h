#pragma once
// Message boxes with an OK button. Without a display (or when switched to text) the message
// goes to standard error instead, so headless runs never block on a dialog.
#include <string>

namespace plat {

void ShowMessage(const std::string& caption, const std::string& text);
// A fatal error while the game runs: on standard error, and in an error box when the window
// system is up (and messages are not sent to standard error only).
void ShowError(const std::string& caption, const std::string& text);
// A fatal start-up error, before the game's window exists: on standard error, and in a box
// when a display can be reached. True when the box was shown.
bool ShowErrorBeforeStart(const std::string& caption, const std::string& text);
// Sends every later message to standard error instead of a window.
void SetMessagesToStderr(bool on);

}  // namespace plat
