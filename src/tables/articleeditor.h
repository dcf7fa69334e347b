#pragma once

#include "core/FinestraScheda.h"
#include "platform/ado/recordset.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;

// What the editors of ARTICOLI rows share (articles, TIPOLOGIA 0, and free
// descriptions, TIPOLOGIA 2): the row read by its code, the check that no
// other row of the same TIPOLOGIA has the typed code, and the write of the
// row in one update. A window's own class adds its fields.
class SchedaArticolo : public FinestraScheda {
    Q_OBJECT
public:
    // The code of the row shown (empty for a new one): its row is read.
    void setArtID(const QString& code);
    QString artID() const { return artId_; }

    // Another row of this TIPOLOGIA has the typed code; nothing when the
    // check itself failed (reported). The edited row is not another.
    std::optional<bool> ControllaArtID();

    QString chiaveMostrata() const override;

    // The level, the code and the description checked, then the window's own
    // checks; the row written, the window's list reloaded and salvato raised.
    void Salva() override;

    QLineEdit* txtArt_ID = nullptr;
    QLineEdit* txtAlias = nullptr;
    QPlainTextEdit* txtDescrizione = nullptr;

protected:
    SchedaArticolo(WindowKind kind, int width, int height, long guida, int tipologia, QWidget* parent);

    void CaricaRs();
    // Checks the code: empty, taken; true when it passes (refusals told).
    bool codiceValido(const QString& titolo);
    // Writes the row: the window's own fields through scriviCampi; false
    // (reported) when the write failed.
    bool scriviRecord(const char* routineName);
    virtual void scriviCampi() = 0;
    // The window's own checks of the save, each refusal told; true when all
    // pass.
    virtual bool controlliPropri() { return true; }
    // The window's write of the row (its named save); false when it failed.
    virtual bool salvaRecord() = 0;
    // Brings the window's list forward reloaded.
    virtual void ricaricaElenco() = 0;
    bool primaAttivazione() override;
    virtual void nuovo() = 0;
    virtual bool leggi() = 0;
    void chiudiRecordset() override;
    void campoLasciato(QWidget* field) override;
    // The row of its code among the rows of its kind (TIPOLOGIA).
    bool recordPresente() const override;

    ado::Recordset rs_;

private:
    QString artId_;
    int tipologia_;
};
