#pragma once

#include "core/FinestraScheda.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

// The account editor: one numbering account of a year (code, description,
// the separator between code and number, whether the code stands before the
// number and whether it is printed). Its list gives it the year, the code
// (for a change) and last the mode, which fills the fields. A change of code
// carries the account's documents of the year along: the windows that show
// them are brought to a safe state before it and follow it after.
class frmModConto : public FinestraScheda {
    Q_OBJECT
public:
    explicit frmModConto(QWidget* parent = nullptr);

    long Anno() const { return anno_; }
    void setAnno(long anno) { anno_ = anno; }
    QString ContoID() const { return contoId_; }
    void setContoID(const QString& code) { contoId_ = code; }
    // Stores the mode and fills the fields for it.
    void setOperazione(const QString& mode) override;
    void ImpostaCampi();
    void Salva() override;

    // The account as stored (its code before any change typed); empty for a
    // new one.
    QString chiaveMostrata() const override;

    // HeldData: the account of the year stored, whatever code is typed.
    bool holds(const core::DataChange& change) const override;
    // The account gone: the editor closes; given a new code by another
    // operation: it follows it.
    void reload(const core::DataChange& change) override;

    QLineEdit* txtConto_ID = nullptr;
    QPlainTextEdit* txtDescrizione = nullptr;
    QLineEdit* txtChar_Separazione = nullptr;
    QCheckBox* cckPre_Fatt_Num = nullptr;
    QCheckBox* cckVisibile = nullptr;

protected:
    QString domandaSalvataggio() const override;
    QString titoloSalvataggio() const override;
    bool recordPresente() const override;

private:
    long anno_ = 0;
    QString contoId_;
};
