#pragma once

#include <QString>

class QWidget;

// Each window's placement (normal, minimised or maximised and, when normal,
// position and size) kept between runs in the per-user settings store, under
// the executable's name, one section per window named after the window's
// objectName, with the keys "WindowState" ("0" normal, "1" minimised, "2"
// maximised), "WindowTop", "WindowLeft", "WindowWidth" and "WindowHeight" in
// twips. A window inside the main window is placed by its sub-window, and
// measured from the main window's work area.
namespace ModGenerale {

// The stored value of key in section, or defaultValue.
QString GetRegistryString(const QString& section, const QString& key, const QString& defaultValue);

// Restores the window's placement when it loads; each default stands for a
// missing key, and for a stored value that cannot be used (a state other
// than the three, a number no place or size can be, a negative size): a
// window always opens, never with an error. A window stored minimised opens normal; a child window stored
// maximised opens maximised over its normal place and size (those stored
// when it last closed normal, or the defaults), which it takes again when the
// user restores it. An empty left or top keeps the position the window has. The sizes are the window's own,
// without the frame of a child window. Once shown, the window stands wholly
// on its work area (core::keepInWorkArea).
void GetSettingsForm(QWidget* form, const QString& defState, const QString& defLeft, const QString& defTop,
                     const QString& defWidth, const QString& defHeight);

// Stores the window's placement when it unloads (the size without the
// frame of a child window, as GetSettingsForm takes it), only when the user's
// settings ask for it (ModGlobali::SALVA_IMPO_FORM), so callers need not
// check. A minimised or maximised window stores only its state. Failures are
// skipped.
void SaveSettingsForm(QWidget* form);

// Centres form over container (its outer rectangle), or on the screen when
// there is none. A window inside the main window is centred in its work area.
void CenterForm(QWidget* form, QWidget* container = nullptr);
void CenterFormOnScreen(QWidget* form);

} // namespace ModGenerale

namespace core {

// Centres form now and again each time it is shown: over container while
// that is on the screen, in the middle of the screen otherwise. A dialog
// shown again stands in the middle, wherever the user had moved it.
void centreOnEachShow(QWidget* form, QWidget* container);

// Moves window wholly inside its work area, and shrinks it to that area
// when it is larger: a window of its own inside its screen's available area,
// a child window's frame (pass the frame) inside the main window's client
// area. A window that cannot shrink so far (a fixed size) stands at the
// area's top-left. A minimised or maximised window is left alone. Every
// child window's frame is kept so by childwindows whenever it opens or comes
// back to normal.
void keepInWorkArea(QWidget* window);

} // namespace core
