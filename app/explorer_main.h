#pragma once

#include <functional>

class CMainFrame;

// Runs the Explorer with this command line until its window closes and returns the exit
// code; `started` is called once the main window is up.
int RunExplorer(int argc, char** argv, const std::function<void(CMainFrame&)>& started = {});
