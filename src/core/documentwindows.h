#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace core {
struct DataChange;
struct DocumentRef;
struct NewDocumentRef;
}

class QCloseEvent;
class QWidget;

// What the outgoing and the incoming document windows share: the refusals
// of a change to a locked document or without a party, what follows a save,
// and the closing with its question whether to save.
namespace documentwindows {

// A locked document refuses a change: true, after the message, when locked.
bool refuseLocked(bool locked);

// The message of a change that needs a party while none is chosen.
void tellNoParty();

// The message of a change that needs the registry's party while it no
// longer exists: the document keeps its own copy of it.
void tellPartyGone();

// After a document's save by its own window: every other window that holds
// the document shows it as stored, as after any change of it
// (core::changeDone). With bringListsForward the register, the instalments
// and the VAT summary, when open, then come to the front in turn and the last
// stays in front; otherwise the saving window stays in front. The other
// documents whose rows the save wrote as well (their links' dates, the refund
// a credit note carries into them) show their links and payments again in
// their windows, which keep what the user typed.
void followSave(const QWidget* window, const core::DocumentRef& document, bool bringListsForward,
                const QList<core::DocumentRef>& alsoWritten = {});

// The account a document not yet saved is to be filed under once change has
// run: its own while its year has it, the new code a change of its code gave
// it, or empty when its year no longer has it (the window holds nothing it
// can save).
QString accountAfter(const core::DataChange& change, const core::NewDocumentRef& document);

// The closing of a document window. A changed document brings the question
// whether to save it (a view-only user is not asked); "Sì" runs the window's
// save, and a save that refuses or fails keeps the window open with its
// input. The window's unload runs once, however many close events the
// window and its frame send.
class Closing {
public:
    struct Steps {
        std::function<bool()> modified;      // the document holds changes not saved
        std::function<QString()> question;   // the closing question
        std::function<void()> save;          // the window's save; a stored document is no longer modified
        std::function<void()> unload;        // settings, the list of windows, the menus
    };

    explicit Closing(Steps steps);

    // The window's close event, accepted or ignored.
    void closeEvent(QCloseEvent* event);

    // The closing question; false when the user wanted the document saved
    // and the save did not complete.
    bool askToSave() const;

    // Before an operation on the document: its changes not saved are saved
    // after question (the closing question when empty). True when nothing is
    // left unsaved, a view-only user having nothing to save; false when the
    // user answered No or the save did not complete: the window keeps its
    // changes.
    bool settle(const QString& question) const;

private:
    Steps steps_;
    bool unloaded_ = false;
};

} // namespace documentwindows
