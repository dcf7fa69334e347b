#pragma once

#include "core/datachanges.h"
#include "core/recordwindow.h"
#include "core/windowkinds.h"

#include <QString>
#include <QWidget>

class QLineEdit;

// The editor-window template: the child window in which one record of a
// reference table is created ("ins") or changed ("mod"). Its list creates it,
// gives it a mode and the record, and shows it; on its first activation it
// fills its fields; Salva checks them in a fixed order and writes the record,
// then raises salvato, on which the list reloads and closes the editor.
// Closing it with unsaved changes asks whether to save; a save that refuses
// or fails keeps it open with the user's input.
//
// A window's own class gives its fields, its fill, checks and write, its
// closing question and the key of the record it shows.
//
// An operation that deletes the record shown, or changes the user's rights,
// reaches the editor through core::HeldData: its changes are saved after its
// question first, and once the record is gone the editor closes.
class FinestraScheda : public QWidget, public RecordWindow, public core::HeldData {
    Q_OBJECT
public:
    // name: the window's name; width and height: its fixed size in twips;
    // guida: its help context.
    FinestraScheda(const QString& name, int width, int height, long guida, QWidget* parent = nullptr);
    // An editor of the program, named and marked by its kind.
    FinestraScheda(WindowKind kind, int width, int height, long guida, QWidget* parent = nullptr);
    ~FinestraScheda() override;

    // The working mode: "ins" a new record, otherwise the record shown is
    // written in place; "vis" after a save or a cancel.
    QString Operazione() const { return operazione_; }
    virtual void setOperazione(const QString& mode) { operazione_ = mode; }

    // Checks the fields and, when they pass, writes the record and raises
    // salvato. A refusal or a failed write sets salvaFallito.
    void Salva() override = 0;
    // Closes without writing; the closing may still ask to save.
    void Annulla() override { EsciSenzaSalvare(); }
    // Mode "vis", then the window closes (its closing question may still come).
    virtual void EsciSenzaSalvare();

    bool modificato() const { return modificato_; }
    bool salvaFallito() const { return salvaFallito_; }

    // The key of the record the window shows, as column 0 of its list
    // shows it; empty for a record not yet stored.
    virtual QString chiaveMostrata() const = 0;

    // The table of the record and the field that holds its key, given by
    // the list that opens the editor; none: no deletion names the record.
    void setTabella(const QString& tabella, const QString& campoChiave);

    // HeldData: the record shown, by its table and key.
    bool holds(const core::DataChange& change) const override;
    // The changes not saved are saved after the editor's closing question
    // (or the change's own); false when the user declined or the save
    // refused or failed.
    bool settle(const core::DataChange& change) override;
    // The record no longer stored: the editor closes, with nothing to ask.
    void reload(const core::DataChange& change) override;

signals:
    // The record was written; the argument is the text the list looks for
    // (its description, or a user's login).
    void salvato(const QString& descrizione);

protected:
    // Fills the fields (mode "ins": for a new record) at the first
    // activation; false when it failed, so that the next activation tries again.
    virtual bool primaAttivazione() { return true; }
    // The closing asks to save: changed and a user level other than 1.
    virtual bool chiedeSalvataggio() const;
    virtual QString domandaSalvataggio() const = 0;
    virtual QString titoloSalvataggio() const = 0;
    // Releases the window's record set when it closes.
    virtual void chiudiRecordset() {}
    // Whether the record shown is still stored (always for a new one): a
    // row of its table with its key.
    virtual bool recordPresente() const;

    // The user's level lets the editor write, told the user when not; Salva
    // asks it first, whoever calls it.
    virtual bool scritturaConsentita();

    // Before a save in place (mode "mod"): when the record shown is gone
    // (deleted meanwhile), the user reads avviso (which names it) and
    // chooses to store it again, as a new record (the mode turns "ins"), or
    // to close the window without saving. True when the save goes on; false
    // when the window closes (or its closing, which asked, goes on).
    bool salvaSeEliminato(const QString& avviso);
    // The window is closing after its question.
    bool inChiusura() const { return chiusura_; }

    void segnaModificato() { modificato_ = true; }
    void azzeraModificato() { modificato_ = false; }
    void rifiuta(const QString& message, const QString& title);   // a failed check: box, salvaFallito
    // A failed check of what box holds, refused as every box is (core::refuseBox).
    void rifiutaCampo(const QLineEdit* box, const QString& message, const QString& title);
    void setSalvaFallito(bool failed) { salvaFallito_ = failed; }
    QString routine(const char* member) const;

    // The editing behaviour of a field (a text box or a list): every change
    // marks the window changed; entering selects a text box's whole text and
    // highlights the field, leaving takes the highlight off. A single-line
    // text box may filter its keys: capitals only, or numbers only, as every
    // number box filters them (core::filterNumberKey: the point is typed as
    // it is, the keypad's decimal key types a comma).
    enum class Tasti { Tutti, Maiuscole, Numeri };
    void campo(QWidget* field, Tasti tasti = Tasti::Tutti);
    // Runs after a field lost the focus (its own leave rules), or before a
    // command given while the user is still in the field.
    virtual void campoLasciato(QWidget* /*field*/) {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Activate();
    void ripristinaPosizione();
    bool filtraTasto(QLineEdit* box, QKeyEvent* event);
    // Once saved when asked by an operation: the record's new key, told to it.
    void seguiChiave();

    QString operazione_;
    QString tabella_;
    QString campoChiave_;
    QString chiaveChiesta_;    // the key stored when an operation asked to save
    QString modoInterrotto_;   // the mode EsciSenzaSalvare left, while its closing runs
    bool modificato_ = false;
    bool salvaFallito_ = false;
    bool riempita_ = false;   // the fields were filled
    bool chiusura_ = false;   // closeEvent runs
    long guida_ = 0;
};
