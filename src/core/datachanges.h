#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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

// A numbering account of a year (CONTI_FATTURAZIONE): codes are the
// account's within its year only. Year 0 is a year not chosen yet (a new
// document without its date), which may become that of any year's account
// of the code.
struct AccountRef {
    long anno = 0;
    QString codice;
    friend bool operator==(const AccountRef&, const AccountRef&) = default;
};

// A document not yet saved, as its window holds it: its movement ("U", "E")
// and the account of the year it is to be filed and numbered under (the
// year of the date it shows).
struct NewDocumentRef {
    QString movimento;
    AccountRef conto;
};

// A record of a table as the operations name it: the table and the record's
// key as its list shows it (a party by ANAGRAFICA and its ANA_ID stands for
// the party with its addresses and contacts). A record not yet stored has an
// empty key.
struct RecordRef {
    QString tabella;
    QString chiave;
    friend bool operator==(const RecordRef&, const RecordRef&) = default;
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

    // The window whose own save the change is: it shows what it stored
    // already, so the mechanism neither asks nor reloads it. Only compared,
    // never followed.
    const QWidget* savedBy = nullptr;
    // The documents named leave the windows that show them whole (moved to
    // the trash, deleted): before the change each such window closes after
    // its own closing question, and one the user keeps open stops it. The
    // windows that list the documents follow as after any change.
    bool removes = false;
    // Only the links between the documents named changed, or their
    // instalments with the payment state and lock that follow from them (the
    // refund instalment a link with a credit note carries, instalments
    // another operation wrote: core/documentwrites.h): their lines, totals
    // and what the user typed in their windows stay, so a document window
    // shows its links and payment panels again and keeps its edits.
    bool soloCollegamenti = false;

    // The save of document by its own window.
    static DataChange save(const QWidget* window, const DocumentRef& document, const QString& operazione);
    // The documents leave the program's windows.
    static DataChange removal(const QList<DocumentRef>& documents, const QString& operazione);
    // A link between documents made or removed, or their instalments
    // written by an operation that names other documents.
    static DataChange links(const QList<DocumentRef>& documents, const QString& operazione);

    // Whether the change touches document: every document unless the change
    // names its documents.
    bool touches(const DocumentRef& document) const;
    // Whether the change reaches the window of document. A new document
    // (id 0) holds nothing stored: only a change of every document (the
    // whole database, the user's rights) reaches its window.
    bool reachesWindowOf(const DocumentRef& document) const;

    // The account of a year whose code the change turns into contoDopo, or
    // which it deletes (contoEliminato); anno 0 when the change touches no
    // account. A document not yet saved is filed under its account only as
    // its save stores it: the change reaches its window by the account.
    AccountRef conto;
    bool contoEliminato = false;

    // The change of code of the account of the year, and its documents
    // (named apart, as they are stored).
    static DataChange accountRecoded(long anno, const QString& codice, const QString& nuovoCodice,
                                     const QString& operazione);
    static DataChange accountDeleted(long anno, const QString& codice, const QString& operazione);

    // Whether the change gives account a new code, or deletes it.
    bool recodes(const AccountRef& account) const;
    bool deletes(const AccountRef& account) const;
    // Whether account may be the account the change touches.
    bool touchesAccount(const AccountRef& account) const;
    // Whether the change reaches the window of a document not yet saved: a
    // change of every document, or of the account it is to be filed under.
    bool reachesWindowOf(const NewDocumentRef& document) const;

    // The records of tables the operation changes or deletes (a contact of
    // a party, a party, an article...), besides the documents it names.
    QList<RecordRef> records;

    static DataChange record(const QString& tabella, const QString& chiave, const QString& operazione);

    // Whether the change reaches the window that holds record: the whole
    // database and a change of the user's rights reach every record, a new
    // one as well (its edits were written with the rights the user had);
    // otherwise only the records the change names.
    bool touchesRecord(const RecordRef& record) const;

    // The tables the operation writes, stated before it runs: while it runs
    // (RunningChange), a write on the program's connection to any other
    // table is a fault of the program (core/writecheck.h).
    QStringList tabelle;

    // The change, stating tables besides those it stated.
    DataChange writing(const QStringList& tables) const;
    // A change that writes tables and touches nothing any window holds.
    static DataChange writes(const QString& operazione, const QStringList& tables);
};

// The change whose operation runs while the scope lasts: every write on the
// program's connection meanwhile must go to a table it stated. Changes nest
// (a window's save asked for by another operation): the writes are then the
// inner change's.
// runChange runs its operation in one; an operation run otherwise (a window's
// own save, a change prepared and told apart) opens its own around its
// writes.
class RunningChange {
public:
    explicit RunningChange(const DataChange& change);
    ~RunningChange();
    RunningChange(const RunningChange&) = delete;
    RunningChange& operator=(const RunningChange&) = delete;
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
    // Whether the window shows what it holds whole (a document's own
    // window), rather than listing it among others: it closes when a change
    // removes what it holds.
    virtual bool showsWhole() const { return false; }
    // The records the window's edits name besides what it holds (a party
    // editor its products, a place editor the places above its own): a
    // change of one of them reaches the window as a change of what it holds.
    virtual QList<RecordRef> pointsAt() const { return {}; }
};

// Whether change reaches the window held: what it holds or what it points at.
bool reaches(const HeldData& held, const DataChange& change);

// Brings every window that holds what change touches to a safe state. For the
// whole database every child window of the main window closes, each after its
// own question; for a removal, every window that shows a removed document
// whole. False, after a message titled with the operation's name,
// when a window stays open with edits not saved: the operation must not run.
bool prepareChange(const DataChange& change);

// After the operation: every loaded window that holds what change touched
// shows it as stored.
void changeDone(const DataChange& change);
// How many changes have been done so far: an operation that leaves it as
// it was stored nothing through a change.
unsigned long changesDone();

// The windows that show whole what change removes, in load order: each is
// closed by prepareChange, or refuses the change while open.
QList<QWidget*> windowsShowing(const DataChange& change);

// prepareChange, then operation when it may run, then changeDone; false when
// the operation did not run or reported false.
bool runChange(const DataChange& change, const std::function<bool()>& operation);

// A window's save that stored a record under a new key (a code retyped)
// says so once it is stored. An operation whose preparation asked that
// window names the record by the key stored from then on: a delete the user
// confirmed takes the record chosen, whatever key its editor gave it meanwhile.
void recordRekeyed(const RecordRef& before, const RecordRef& after);
// The same for an account of a year given a new code.
void accountRekeyed(const AccountRef& before, const QString& nuovoCodice);

// prepareChange, giving in followed the change with its records named by the
// keys the windows' saves stored them under while they were asked.
bool prepareChange(const DataChange& change, DataChange& followed);

// runChange whose operation acts on the change as prepared (followed): the
// records it names are those the user chose, by the keys stored now.
bool runChange(const DataChange& change, const std::function<bool(const DataChange& followed)>& operation);

} // namespace core
