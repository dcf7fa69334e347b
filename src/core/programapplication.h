#pragma once

#include <QApplication>

// The program's application object. Every event the toolkit delivers passes
// through it, so that a failure no guard of the program caught never leaves
// an event handler: that would end the program on the spot, without a word.
// Such a failure is told as any other (a line in the error log and the
// standard error box, under the routine "Lorvo_Evento") and the program
// goes on; a failure told already inside an operation's transaction (the
// operation is marked as failed and rolls back at its own boundary) passes
// quietly. A failure left nowhere to go (one leaving a destructor) is told
// the same way before the process ends.
namespace core {

class ProgramApplication : public QApplication {
public:
    ProgramApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace core
