/*
 * Edits one ARTICOLI row through a recordset that stays open from the read to the write. setArtID
 * stores the code and runs the query, and primaAttivazione then prepares a new row or reads the
 * stored one, depending on Operazione. Salva runs the checks, has the window write through
 * salvaRecord, then reloads the list and raises salvato. The code box and artId_ may differ while
 * the user types; scriviRecord brings them together once the write has succeeded.
 */
#include "tables/articleeditor.h"

#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/query.h"

#include <QLineEdit>
#include <QPlainTextEdit>

SchedaArticolo::SchedaArticolo(WindowKind kind, int width, int height, long guida, int tipologia, QWidget* parent)
    : FinestraScheda(kind, width, height, guida, parent), tipologia_(tipologia)
{
}

QString SchedaArticolo::chiaveMostrata() const
{
    // The code stored, whatever the code box holds while it is edited.
    return artId_;
}

bool SchedaArticolo::recordPresente() const
{
    // A new row, or one without a code, has nothing stored to look for and counts as present.
    if (Operazione() == QLatin1String("ins") || artId_.isEmpty())
        return true;
    return core::valueBound(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI WHERE ART_ID=? AND TIPOLOGIA=?"),
                            {artId_, tipologia_})
               .toLong()
        > 0;
}

void SchedaArticolo::Salva()
{
    core::guarded(routine("Salva"), [&] {
        if (!scritturaConsentita()) {
            setSalvaFallito(true);
            return;
        }
        if (!codiceValido(titoloSalvataggio()))
            return;
        if (txtDescrizione->toPlainText().isEmpty())
            return rifiuta(QStringLiteral("Inserire una descrizione."), titoloSalvataggio());
        if (!controlliPropri())
            return;
        // The failure mark is cleared only after the checks have passed and set again if the write
        // fails, so the list reload and salvato follow a successful write only.
        setSalvaFallito(false);
        if (!salvaRecord()) {
            setSalvaFallito(true);
            return;
        }
        ricaricaElenco();
        emit salvato(txtDescrizione->toPlainText());
    });
}

void SchedaArticolo::setArtID(const QString& code)
{
    artId_ = code;
    CaricaRs();
}

void SchedaArticolo::CaricaRs()
{
    core::guarded(routine("CaricaRs"), [&] {
        // scriviRecord adds to or updates this same recordset, so the query must have run before a
        // save, for a new row too.
        rs_ = core::queryBound(QStringLiteral("SELECT* FROM ARTICOLI WHERE ART_ID=? AND TIPOLOGIA=?"), {artId_, tipologia_},
                               ado::adLockOptimistic);
    });
}

bool SchedaArticolo::primaAttivazione()
{
    if (Operazione() == QLatin1String("ins")) {
        nuovo();
        return true;
    }
    return leggi();
}

std::optional<bool> SchedaArticolo::ControllaArtID()
{
    std::optional<bool> exists;
    core::guarded(routine("ControllaArtID"), [&] {
        // The last condition leaves out the row being edited. With artId_ "A1", typing "A1" finds
        // nothing, while "B2" gives true if another row of this TIPOLOGIA has it. In "ins" there
        // is no stored row to leave out, so an empty code is passed.
        ado::Recordset rs = core::queryBound(
            QStringLiteral("SELECT ART_ID FROM ARTICOLI WHERE ART_ID=? AND TIPOLOGIA=? AND NOT ART_ID=?"),
            {txtArt_ID->text(), tipologia_, Operazione() == QLatin1String("ins") ? QString() : artId_});
        exists = rs.recordCount() > 0;
        rs.close();
    });
    return exists;
}

bool SchedaArticolo::codiceValido(const QString& titolo)
{
    if (txtArt_ID->text().isEmpty()) {
        rifiuta(QStringLiteral("Inserire un codice."), titolo);
        return false;
    }
    const std::optional<bool> duplicate = ControllaArtID();
    // No answer means the query failed and guarded has reported it; the save stops, because the
    // code could be a duplicate.
    if (!duplicate) {
        setSalvaFallito(true);
        return false;
    }
    if (*duplicate) {
        rifiuta(QStringLiteral("Il codice inserito già esiste."), titolo);
        return false;
    }
    return true;
}

bool SchedaArticolo::scriviRecord(const char* routineName)
{
    return core::guarded(routine(routineName), [&] {
        const core::RunningChange running(
            core::DataChange::writes(QStringLiteral("Salva articolo"), {QStringLiteral("ARTICOLI")}));
        if (Operazione() == QLatin1String("ins"))
            rs_.addNew();
        try {
            rs_.fields(QStringLiteral("ART_ID")).setValue(txtArt_ID->text());
            rs_.fields(QStringLiteral("TIPOLOGIA")).setValue(tipologia_);
            scriviCampi();
            rs_.update();
        } catch (...) {
            // The snapshot's row goes back to what was stored.
            core::skipFailure([&] { rs_.cancelUpdate(); });
            // Rethrown so that guarded reports the error and the lines below are skipped: artId_,
            // the modified mark and the mode stay as they were.
            throw;
        }
        artId_ = txtArt_ID->text();
        azzeraModificato();
        // Leaving "ins" matters: a further save then updates this row instead of calling addNew
        // again.
        setOperazione(QStringLiteral("vis"));
    });
}

void SchedaArticolo::chiudiRecordset()
{
    core::skipFailure([&] { rs_.close(); });
}

void SchedaArticolo::campoLasciato(QWidget* field)
{
    // The printed code takes the code when it is empty (cut to its length).
    if (field == txtArt_ID && txtAlias->text().isEmpty())
        txtAlias->setText(txtArt_ID->text());
}
