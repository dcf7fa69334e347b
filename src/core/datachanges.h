#pragma once

#include <QList>
#include <QString>
#include <functional>

class QWidget;

// Operations that change, replace or reload data that other open windows
// hold: a renumbering, a change of account code, a generation, a payment, a
// deletion, the maintenance operations and the backups, a change of user
// level. Each runs through one mechanism: before it, every open window that
// holds what it touches is brought to a safe state (its edits saved after its
// question, or, when the whole database is touched, the window closed with
// its question); a window that keeps edits not saved stops the operation with
// a message. After it, every open window that holds what it touched shows it
// as stored (reloaded together with its line editors, or closed when what it
// showed no longer exists).
namespace core {

// A document as the operations name it: movement "U" an outgoing document
// (FATTURE, FATT_ID), "E" an incoming one (DOC_ENTRATA, DOC_ID); the two
// number their ids apart.
struct DocumentRef {
    QString movimento;
    long id = 0;
    friend bool operator==(const DocumentRef&, const DocumentRef&) = default;
};

// What an operation is about to touch, and its name for the messages.
struct DataChange {
    enum class Reach {
        // The whole database: compacted, rebuilt, restored, copied under a
        // reopened connection, or read with other rights.
        Database,
        // Every document, its window left open: what the user may do with
        // the documents changes (a change of the user's own level).
        EveryDocument,
        // The documents listed (numbers, dates, accounts, lines, payments, or
        // the documents themselves removed), and the lists that show
        // documents.
        Documents,
    };

    Reach reach = Reach::Documents;
    // The account code the operation changed (a change of code in the
    // accounts list), empty when none: what a window holds under the old
    // code, a filter's or a list's chosen account, takes the new one.
    QString contoPrima;
    QString contoDopo;
    QList<DocumentRef> documents;
    // The title of the operation's messages ("Compatta database").
    QString operazione;
    // The question the operation puts to a window holding edits not saved of
    // what it touches, in place of the window's own closing question; empty:
    // the window asks its own.
    QString domanda;
    // What the operation did and keeps before the step that a window stops,
    // said at the start of the message of the stop in place of "Operazione
    // annullata"; empty: nothing.
    QString fatto;

    static DataChange database(const QString& operazione);
    static DataChange document(const QString& movimento, long id, const QString& operazione);
    static DataChange everyDocument(const QString& operazione);

    // Whether the change touches document: every document unless the change
    // names its documents.
    bool touches(const DocumentRef& document) const;
    // Whether the change reaches the window of document. A new document
    // (id 0) holds nothing stored: only a change of every document (the
    // whole database, the user's rights) reaches its window.
    bool reachesWindowOf(const DocumentRef& document) const;
};

// A window that holds data an operation may change takes part in the
// mechanism through this protocol; the mechanism asks every loaded window
// that takes part.
class HeldData {
public:
    virtual ~HeldData() = default;

    // Whether the window holds something change touches.
    virtual bool holds(const DataChange& change) const = 0;
    // Before the change: the window's edits not saved are saved after its
    // question. True when the window holds none any more; false when it keeps
    // them (the user declined, or the save refused or failed), which stops
    // the operation.
    virtual bool settle(const DataChange& change)
    {
        (void)change;
        return true;
    }
    // After the change: the window shows what is stored now, together with
    // its line editors, or closes when what it showed no longer exists.
    virtual void reload(const DataChange& change) = 0;
};

// Brings every window that holds what change touches to a safe state. For the
// whole database every child window of the main window closes, each after its
// own question. False, after a message titled with the operation's name,
// when a window stays open with edits not saved: the operation must not run.
bool prepareChange(const DataChange& change);

// After the operation: every loaded window that holds what change touched
// shows it as stored.
void changeDone(const DataChange& change);

// prepareChange, then operation when it may run, then changeDone; false when
// the operation did not run or reported false.
bool runChange(const DataChange& change, const std::function<bool()>& operation);

} // namespace core
