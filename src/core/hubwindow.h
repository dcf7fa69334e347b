#pragma once

class QWidget;

// The main window's own life as the start and the windows see it: shown,
// closed, the frame the dialogs centre on, its child windows closed.
namespace core {

class HubWindow {
public:
    virtual ~HubWindow() = default;

    // Brings the loaded window to the front and active.
    virtual void Show();
    // Closes the main window as the user would; its unload runs.
    virtual void unload();
    // The window dialogs centre themselves on; nullptr when there is none.
    virtual QWidget* container();
    // Closes every child window; one that refuses stays open.
    virtual void closeChildWindows();
    // A child window shown in the client area (the one in front when there
    // are several), or nullptr when none is.
    virtual QWidget* shownChildWindow();
};

// The loaded main window, or the stand-in (core/mainwindowapi.h).
HubWindow& hub();
// Whether the main window is loaded (and not the stand-in).
bool mainWindowLoaded();

} // namespace core
