#pragma once

#include "core/datachanges.h"
#include "core/documentcommands.h"
#include "core/documentwindow.h"
#include "core/documentwindows.h"
#include "core/numberboxes.h"
#include "core/parties.h"
#include "core/pickprotocol.h"
#include "core/recordwindow.h"
#include "core/storedrecords.h"
#include "core/workingmode.h"
#include "incoming/incomingdocument.h"

#include <QList>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace widgets {
class DatePicker;
}

// The window of one incoming document: what a supplier sent, with its
// number, date, account, supplier, payment terms, note and amounts per VAT
// class. The main window creates it and sets TipoDoc, ContoDoc and IDdoc in
// this order; IDdoc loads the document (0 prepares a new one).
class frmDocEntrata : public QWidget,
                      public ImpostaCampiMember,
                      public RecordWindow,
                      public DocumentWindow,
                      public DocumentCommands,
                      public PickTaker,
                      public core::HeldData {
public:
    explicit frmDocEntrata(QWidget* parent = nullptr);
    ~frmDocEntrata() override;

    long IDdoc() const { return idDoc_; }
    void setIDdoc(long fattId) override;
    QString TipoDoc() const { return tipoDoc_; }
    void setTipoDoc(const QString& tipo) override;
    QString ContoDoc() const { return contoDoc_; }
    void setContoDoc(const QString& conto) override;

    void CaricaDati() override;
    void ImpostaCampi() override;

    // The supplier.
    QString CreaStringaAnag() const;
    void CancellaTypeAnag();
    void InserisciAnag(long anaId) override;
    void CambiaAnag();
    void CambiaRec() override;
    void InserisciIndirizzo(long recId) override;
    const documents::TypeAnag& fornitore() const { return supplier_; }

    // Payment terms and instalments.
    void InserisciModPag(long id) override;
    void ApplicaModPag() override;
    void VisPag() override;
    bool soloVisione() const override;
    bool bloccato() const override;

    // The totals from the typed amounts; false (after its message) when a
    // typed amount is no number, which then goes back to its previous value.
    bool CalcolaTot();

    void Salva() override;
    void Annulla() override;

    // The document holds changes to save; never after a load that failed.
    bool Modificato() const { return load_.changed(modificato_); }

    // Operations on the stored document: the window holds its saved
    // document, or, while new, a document to be filed under the account it
    // shows in the year of its date; before an operation its changes are
    // saved after the question, after it the window shows the document as
    // stored, or closes when the document, or the account a new one is to be
    // filed under, no longer exists.
    bool holds(const core::DataChange& change) const override;
    bool settle(const core::DataChange& change) override;
    void reload(const core::DataChange& change) override;
    // The document while new, as the operations reach it.
    core::NewDocumentRef newDocument() const;

    // The window shows its document whole: it closes when the document is
    // removed.
    bool showsWhole() const override { return true; }

    // The controls, by their designed names.
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* txtNumero = nullptr;
    widgets::DatePicker* dtpData_Doc = nullptr;
    QCheckBox* cckSospesa = nullptr;
    QCheckBox* cckBloccata = nullptr;
    QLineEdit* txtAlias = nullptr;
    QPlainTextEdit* txtFornitore = nullptr;
    QPushButton* CmdCercaAnag = nullptr;
    QLineEdit* txtModPag_ID = nullptr;
    QPlainTextEdit* txtModPag_Descr = nullptr;
    QPushButton* CmdCercaModalPag = nullptr;
    QPlainTextEdit* txtNote = nullptr;
    QComboBox* cmbConto = nullptr;
    QPushButton* cmdAllegaFile = nullptr;
    QGroupBox* frImponibile = nullptr;
    QGroupBox* frNonImponibile = nullptr;
    core::NumberBox* txtImponibile_iva = nullptr;
    core::NumberBox* txtImp_Iva = nullptr;
    core::NumberBox* txtImponibileNonDetr = nullptr;
    core::NumberBox* txtIvaNonDetr = nullptr;
    QLineEdit* txtTotImponibili = nullptr;
    QLineEdit* txtTotIVA = nullptr;
    core::NumberBox* txtNonImponibile = nullptr;
    core::NumberBox* txtEsente = nullptr;
    core::NumberBox* txtAltroNonImp = nullptr;
    QLineEdit* txtTotNonImponibile = nullptr;
    QLineEdit* txtImp_Tot = nullptr;
    QGroupBox* frHide = nullptr;
    core::NumberBox* txtAna_ID = nullptr;   // the supplier's id, kept by the window
    QLineEdit* txtOperazione = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildAmounts();
    void connectEvents();

    QList<core::NumberBox*> typedAmounts() const;
    QList<QLineEdit*> amountBoxes() const;
    void fillNew();
    void showAccount(const QString& conto);
    void fillAccounts(const QString& conto);
    void fillStored(const incoming::IncomingDocument& document);
    void checkStoredTotal(vb::Currency storedTotal);
    incoming::IncomingDocument documentShown() const;
    incoming::Amounts amountsShown() const;
    void showAmount(QLineEdit* box, vb::Currency value);
    bool amountLeft(QLineEdit* box);
    // CalcolaTot, a refused amount told as a leaving or a command tells it.
    bool workOutTotals(core::RefusedWhen when);

    void codeChanged();
    void idChanged();
    void codeLeft();
    void showSupplier();
    void termChanged();
    void lockBoxClicked();
    // The mode the lock gives: only shown when locked, editable otherwise.
    void enterModeOfLock(bool locked);
    bool refuseLocked();
    // The supplier a change of address or terms applies to; 0, after the
    // message, when the document is locked or has no supplier.
    long supplierForChange();
    void attachClicked();
    QString closingQuestion() const;
    void refreshOpenWindows();
    void Form_Activate();
    void Form_Unload();
    void labelClicked(QWidget* label);
    bool keyPressed(QWidget* control, QKeyEvent* event);

    long idDoc_ = 0;
    QString tipoDoc_;
    QString contoDoc_;
    QString contoFuoriAnno_;   // the document's account, absent from every year
    documents::TypeAnag supplier_;
    bool pronto_ = false;
    bool modificato_ = false;
    core::RecordLoad load_;
    documentwindows::Closing closing_;
};
