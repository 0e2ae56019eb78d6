#pragma once

#include <QString>

class CMainFrame;

// Drives the main window to a named state ("start", "views", "settings", "menu", "attributes",
// "enumerations", "components", "retrieve") and saves a picture of it, then ends the program: what
// tools/screenshot runs under a virtual display.
void TakeScreenshotLater(CMainFrame& frame, const QString& scenario, const QString& file);
