// The program's entry point, its start-up sequence and the frame loop.
#pragma once

#include <string>
#include <string_view>

// The program's version: in the window title, and what the update check compares.
inline constexpr std::u16string_view kVersion = u"0.5.1";

// Runs once: the start-up and the frame loop; returns 0 when the loop ends.
int AppEntry();
int AppMain();
// For the tests' reset: both run again, as in a fresh process.
void ForgetAppRuns();

// The start-up sequence without the frame loop: built-in files, lists, window, icon,
// loading frame, frame timer, "bank", pictures, fonts and screens. Ends the program
// with a non-zero status when the window cannot be opened.
void StartUp();
// One frame of the loop: clear, run the current screen, show.
void RunFrame();

// "Qel 2013 - " + the site label + " [" + kVersion + "]".
std::u16string AppTitle();
