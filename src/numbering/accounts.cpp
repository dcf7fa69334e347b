/*
 * Reads, checks, stores, recodes and deletes the numbering accounts of a year through bound SQL.
 * The rifiuto functions only read and return the message to show; the writes do not repeat their
 * checks, so a caller runs them first. salvaConto and eliminaConto name the tables they write and
 * commit at their end, so leaving earlier keeps nothing. A change of code also moves the files of
 * incoming documents, and its rows are committed only after those moves. cambioCodice describes
 * that change for the open windows and must be built while the documents still bear the old code.
 */
#include "numbering/accounts.h"

#include "core/attachments.h"
#include "core/datachanges.h"
#include "core/globals.h"
#include "core/levelgate.h"
#include "core/messageboxes.h"
#include "core/accountcounters.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/ado/recordset.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/vb/variant.h"

#include <QStringList>
#include <vector>

namespace {

// An empty first value counts as no match, so the SQL passed in has to select a column that is not
// blank, such as an id.
bool esiste(const QString& sql, std::initializer_list<vb::Variant> valori)
{
    return !core::valueBound(sql, valori).isEmpty();
}

// Flags are written as VB writes them, -1 for true and 0 for false; conto() reads them back
// through CBool, where a value other than 0 is true.
vb::Variant siNo(bool valore) { return vb::Variant(valore ? -1L : 0L); }

// The incoming documents of the account of the year, with the keys that
// place their files.
std::vector<incoming::WrittenDocument> documentiInEntrata(long anno, const QString& codice)
{
    // The rows are found by their account code, so this has to run before DOC_ENTRATA is given the
    // new one; afterwards the old code would find nothing.
    std::vector<incoming::WrittenDocument> documenti;
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT FATT_ID FROM DOC_ENTRATA WHERE ANNO=? AND CONTO_ID=? "
                                                        "ORDER BY FATT_ID"),
                                         {vb::Variant(anno), codice});
    for (; !rs.eof(); rs.moveNext()) {
        const long fattId = rs.fields(0).value().toLong();
        documenti.push_back({fattId, incoming::attachmentKeyOf(fattId)});
    }
    return documenti;
}

// The message of a change of code stopped by files that could not move:
// the folders they stay in.
QString fileNonSpostati(const std::vector<incoming::PlaceMove>& moves, const QString& codice)
{
    // Each folder is named once, in the order first met: moves out of A, A and B list A and B.
    QStringList cartelle;
    for (const incoming::PlaceMove& move : moves)
        if (!cartelle.contains(move.from.folder))
            cartelle << move.from.folder;
    return QStringLiteral("Impossibile spostare i file allegati dei documenti in entrata del conto ") + codice
           + QStringLiteral(" dalla cartella:") + vb::vbCrLf + cartelle.join(vb::vbCrLf) + vb::vbCrLf
           + QStringLiteral("Il codice del conto non è stato modificato.");
}

} // namespace

namespace numbering {

std::optional<Conto> conto(long anno, const QString& codice)
{
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT TOP 1 CONTO_ID, DESCRIZIONE, CHAR_SEPARAZIONE, PRE_FATT_NUM, VISIBILE FROM CONTI_FATTURAZIONE "
                       "WHERE ANNO=? AND CONTO_ID=?"),
        {vb::Variant(anno), codice});
    if (rs.eof())
        return std::nullopt;
    const auto testo = [&](int i) { return vb::CStr(vb::Nz(rs.fields(i).value())); };
    // A flag that is NULL in the table reads as false.
    const auto vero = [&](int i) { return vb::CBool(vb::Nz(rs.fields(i).value(), vb::Variant(false))); };
    // The values are taken by position, so the column order of the SELECT and the member order of
    // Conto have to change together.
    return Conto{testo(0), testo(1), testo(2), vero(3), vero(4)};
}

QString rifiutoConto(long anno, const QString& codicePrima, const Conto& conto)
{
    if (conto.codice.isEmpty())
        return QStringLiteral("Inserire un ID.");
    if (conto.descrizione.isEmpty())
        return QStringLiteral("Inserire una descrizione.");
    if (conto.separatore.isEmpty())
        return QStringLiteral("Inserire un carattere di separazione.");
    // Codes are compared as the key compares them: without regard to case.
    const bool stessoConto = !codicePrima.isEmpty() && conto.codice.compare(codicePrima, Qt::CaseInsensitive) == 0;
    // An account that keeps its code, or changes only its case, would find its own row here and be
    // refused; the search is therefore skipped for it. Changing "a1" to "A1" passes, while "a1" to
    // "B2" is looked up.
    if (!stessoConto
        && esiste(QStringLiteral("SELECT TOP 1 CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=? AND CONTO_ID=?"),
                  {vb::Variant(anno), conto.codice}))
        return QStringLiteral("Il codice %1 è già usato da un altro conto dell'anno %2.").arg(conto.codice).arg(anno);
    return {};
}

bool salvaConto(long anno, const QString& codicePrima, const Conto& conto)
{
    if (!levelgate::allowChange())
        return false;
    // Moves of files a write left unfinished are settled before new ones.
    if (!codicePrima.isEmpty() && conto.codice != codicePrima)
        incoming::settleMoves(ModGlobali::DirFileAllegati);
    // Declared before the transaction scope, so it is destroyed after it: the change still counts
    // as running while the transaction ends.
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Salva conto"),
        {QStringLiteral("CONTI_FATTURAZIONE"), QStringLiteral("NUMERAZIONE"), QStringLiteral("DOCTODOC"),
         QStringLiteral("FATTURE"), QStringLiteral("DOC_ENTRATA")}));
    core::TransactionScope scope(ModGlobali::Connessione);
    const vb::Variant y(anno);
    // An empty previous code is the mark of a new account; no separate mode is passed.
    if (codicePrima.isEmpty()) {
        ModApertura::InsertConto(anno, {conto.codice, conto.separatore, conto.descrizione, conto.primaDelNumero,
                                        conto.visibile});
    } else {
        // The account changed must still be there: a save never reports
        // success for a row that is gone.
        if (core::executeBound(QStringLiteral("UPDATE CONTI_FATTURAZIONE SET CONTO_ID=?, DESCRIZIONE=?, "
                                              "CHAR_SEPARAZIONE=?, PRE_FATT_NUM=?, VISIBILE=? WHERE ANNO=? AND CONTO_ID=?"),
                               std::vector<vb::Variant>{conto.codice, conto.descrizione, conto.separatore,
                                                        siNo(conto.primaDelNumero), siNo(conto.visibile), y, codicePrima})
            == 0)
            vb::raise(vb::ErrNo::NoCurrentRecord);
        // This comparison minds case, unlike the one in rifiutoConto: "a1" changed to "A1" is the
        // same account there, but here its documents, counters and files still take the new
        // spelling.
        if (conto.codice != codicePrima) {
            const std::vector<incoming::WrittenDocument> entrata = documentiInEntrata(anno, codicePrima);
            // What names the account in its year follows it; other years
            // keep their own account of that code.
            core::executeBound(QStringLiteral("UPDATE NUMERAZIONE SET CONTO_ID=? WHERE ANNO=? AND CONTO_ID=?"),
                               {conto.codice, y, codicePrima});
            // The account under its new code has its counters, also when
            // the old code had none.
            ModApertura::InsertContatoriConto(anno, conto.codice);
            // The number fills both placeholders, so the first pass sets DOC_CONTO1 where DOC_ID1
            // matches and the second does the same for side 2. Both must run before FATTURE is
            // updated, because the subquery finds the documents by their old code.
            for (const char* lato : {"1", "2"})
                core::executeBound(QStringLiteral("UPDATE DOCTODOC SET DOC_CONTO%1=? WHERE DOC_ID%1 IN "
                                                  "(SELECT FATT_ID FROM FATTURE WHERE ANNO=? AND CONTO_ID=?)")
                                       .arg(QLatin1String(lato)),
                                   {conto.codice, y, codicePrima});
            core::executeBound(QStringLiteral("UPDATE FATTURE SET CONTO_ID=? WHERE ANNO=? AND CONTO_ID=?"),
                               {conto.codice, y, codicePrima});
            core::executeBound(QStringLiteral("UPDATE DOC_ENTRATA SET CONTO_ID=? WHERE ANNO=? AND CONTO_ID=?"),
                               {conto.codice, y, codicePrima});
            // The incoming documents' files follow their new account's
            // folder with the rows, or the code stays as it was.
            if (!entrata.empty()) {
                const QString allegati = ModGlobali::DirFileAllegati;
                // The id of the first incoming document identifies the note of the moves;
                // forgetMove has to be given the same id and folder.
                const long nota = entrata.front().fattId;
                // Worked out after the updates above and inside the same transaction, from the
                // documents and keys collected under the old code.
                const std::vector<incoming::PlaceMove> moves = incoming::movesAfterWrites(allegati, entrata);
                try {
                    incoming::moveWrittenDown(nota, allegati, moves);
                } catch (const vb::Error&) {
                    // Returning without a commit leaves the rows under the old code, in step with
                    // the message, which says the code was not changed. Only a vb::Error is turned
                    // into this message; another exception goes on to the caller.
                    ModDocumenti::MsgErrore(fileNonSpostati(moves, codicePrima), QStringLiteral("Salva conto"));
                    return false;
                }
                scope.commit();
                // The note is dropped only after the commit. Should the commit fail, this line is
                // not reached and the note stays for settleMoves, which runs before the next
                // change of code.
                incoming::forgetMove(nota, allegati);
                return true;
            }
        }
    }
    scope.commit();
    return true;
}

// Lists the documents by querying the old code, so it has to be called before salvaConto; after it
// the queries would find none.
core::DataChange cambioCodice(long anno, const QString& codice, const QString& nuovoCodice, const QString& operazione)
{
    core::DataChange change =
        core::DataChange::accountRecoded(anno, codice, nuovoCodice, operazione)
            .writing({QStringLiteral("CONTI_FATTURAZIONE"), QStringLiteral("NUMERAZIONE"), QStringLiteral("DOCTODOC"),
                      QStringLiteral("FATTURE"), QStringLiteral("DOC_ENTRATA")});
    // Pairs each movement letter with its table: a row of FATTURE with FATT_ID 12 becomes the
    // reference U 12, a row of DOC_ENTRATA with the same id becomes E 12.
    for (const auto& [movimento, tabella] : {std::pair{"U", "FATTURE"}, std::pair{"E", "DOC_ENTRATA"}}) {
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT FATT_ID FROM %1 WHERE ANNO=? AND CONTO_ID=?")
                                                 .arg(QLatin1String(tabella)),
                                             {vb::Variant(anno), codice});
        for (; !rs.eof(); rs.moveNext())
            change.documents.append(core::DocumentRef{QLatin1String(movimento), rs.fields(0).value().toLong()});
    }
    return change;
}

QString rifiutoEliminazione(long anno, const QString& codice)
{
    const vb::Variant y(anno);
    // Looks for another account in the year rather than counting them, so a code that is itself
    // not stored is refused only when the year has no account at all.
    if (!esiste(QStringLiteral("SELECT TOP 1 CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=? AND NOT (CONTO_ID=?)"),
                {y, codice}))
        return QStringLiteral("Impossibile eliminare l'ultimo conto.");
    if (esiste(QStringLiteral("SELECT TOP 1 FATT_ID FROM FATTURE WHERE ANNO=? AND CONTO_ID=?"), {y, codice})
        || esiste(QStringLiteral("SELECT TOP 1 FATT_ID FROM DOC_ENTRATA WHERE ANNO=? AND CONTO_ID=?"), {y, codice}))
        return QStringLiteral("Impossibile eliminare il conto selezionato. Esistono documenti collegati.");
    return {};
}

// Does not ask whether documents use the account or whether it exists: the caller checks with
// rifiutoEliminazione and conto() first. A code without rows deletes nothing and still gives true.
bool eliminaConto(long anno, const QString& codice)
{
    if (!levelgate::allowChange())
        return false;
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Elimina conto"), {QStringLiteral("NUMERAZIONE"), QStringLiteral("CONTI_FATTURAZIONE")}));
    core::TransactionScope scope(ModGlobali::Connessione);
    // Both deletes are limited to the year, so an account with the same code in another year keeps
    // its row and counters.
    core::executeBound(QStringLiteral("DELETE FROM NUMERAZIONE WHERE ANNO=? AND CONTO_ID=?"), {vb::Variant(anno), codice});
    core::executeBound(QStringLiteral("DELETE FROM CONTI_FATTURAZIONE WHERE ANNO=? AND CONTO_ID=?"),
                       {vb::Variant(anno), codice});
    scope.commit();
    return true;
}

} // namespace numbering
