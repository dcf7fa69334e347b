#pragma once

#include <QList>
#include <QString>

class QWidget;

// The loaded windows of the program in load order (the main window first),
// the services over them, and the working mode ("ins", "mod", "vis")
// applied to a window's controls.
//
// A window's tag is its "Tag" property (text), its caption its window title.
// Windows add themselves when they load and leave when they unload or are
// destroyed.
namespace Forms {

void add(QWidget* window);
void remove(QWidget* window);
QList<QWidget*> loaded();   // in load order; destroyed windows are left out

QString tagOf(const QWidget* window);
void setTag(QWidget* window, const QString& tag);

} // namespace Forms

// The member that the two document windows offer, so that they re-apply
// their own rules for particular fields after the working mode.
class ImpostaCampiMember {
public:
    virtual ~ImpostaCampiMember() = default;
    virtual void ImpostaCampi() = 0;
};

namespace ModDocumenti {

// More windows are loaded than baseCount.
bool FormsLoaded(long baseCount);
// The caption of the last loaded window (the main window excepted) whose tag
// is exactly tag; empty when none. (Core/windowidentity.h has the search by
// the start of a tag.)
QString FormExist(const QString& tag);
// Focuses the last loaded visible window with exactly this caption (the main
// window excepted) and shows it normal when it is minimised.
void AttivaForm(const QString& caption);
// Closes the main window's child windows one after another, each running its
// own unload; stops at the first that refuses. Failures are skipped.
void ChiudiFinestre(QWidget* mainWindow);
// Moves the focus to the control after position tabIndex (its "TabIndex"
// property) inside frame, passing over labels, frames, disabled controls and
// unselected option buttons. tabIndex and frame come back changed. Ends
// without moving the focus when nothing can take it. Failures are skipped.
void SpostaFocus(long& tabIndex, QWidget* form, QWidget*& frame);
// Applies ModGlobali::OperazioneCorrente to form's controls, then, when asked,
// the window's own ImpostaCampi.
void ImpostaText(QWidget* form, bool callImpostaCampi);

} // namespace ModDocumenti

namespace ModGenerale {

// Text boxes emptied, date pickers at the current date and time, combo boxes
// without selection. Failures are skipped.
void ClearControls(QWidget* form);

} // namespace ModGenerale
