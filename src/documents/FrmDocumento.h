#pragma once

#include "core/datachanges.h"
#include "core/documentcommands.h"
#include "core/documentlines.h"
#include "core/documentwindow.h"
#include "core/documentwindows.h"
#include "core/numberboxes.h"
#include "core/pickprotocol.h"
#include "core/query.h"
#include "core/recordwindow.h"
#include "core/storedrecords.h"
#include "core/workingmode.h"
#include "documents/documentsave.h"
#include "documents/lineeditor.h"
#include "documents/lineset.h"
#include "documents/transportframe.h"
#include "core/parties.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QKeyEvent;
class QLineEdit;

namespace ado {
class Recordset;
}
namespace widgets {
class DatePicker;
class FlexGrid;
class StatusBar;
class Panel;
}

// The window of one outgoing document (fattura, nota di credito, ricevuta
// fiscale, documento di trasporto, preventivo, ordine): its header, parties,
// transport data, lines, VAT breakdown and totals, its save with its number,
// its status panels and links. The main window creates it and sets TipoDoc,
// ContoDoc and IDdoc in this order; IDdoc loads the document (0 prepares a
// new one).
class FrmDocumento : public QWidget,
                     public ImpostaCampiMember,
                     public RecordWindow,
                     public DocumentWindow,
                     public DocumentCommands,
                     public DocumentLines,
                     public PickTaker,
                     public documents::LineEditorOwner,
                     public core::HeldData {
public:
    explicit FrmDocumento(QWidget* parent = nullptr);
    ~FrmDocumento() override;

    // The document: FATT_ID (0 while new), type code, account.
    long IDdoc() const { return idDoc_; }
    void setIDdoc(long fattId) override;
    QString TipoDoc() const { return tipoDoc_; }
    void setTipoDoc(const QString& tipo) override;
    QString ContoDoc() const { return contoDoc_; }
    void setContoDoc(const QString& conto) override;

    // Loading and the layout.
    void CaricaDati() override;
    void ImpostaCampiDoc(ado::Recordset& rs);
    void ImpostaCampi() override;

    // The parties: kind "" holder, "D_" recipient, "V_" carrier.
    void SalvaTypeAnag(ado::Recordset& rs, const QString& kind, bool usePrefix);
    QString CreaStringaAnag(const QString& kind) const;
    void CancellaTypeAnag(const QString& kind);
    void SalvaAnag(ado::Recordset& rs, const QString& prefix) const;
    void InserisciAnag(long anaId) override;
    void CambiaAnag();
    void CambiaRec() override;
    void InserisciIndirizzo(long recId) override;

    // Payment and delivery terms.
    void InserisciModPag(long id) override;
    void InserisciConsegna(long id) override;
    void ApplicaModPag() override;

    // The lines and the totals.
    void ImpostaCampiDett(documents::LineSet& rs) override;
    void ScaricaDati();
    void SetHeightRow();
    void CaricaIntestazione();
    // editor is a new line editor (a documents::LineEditor); modo "ins" for a
    // new line, "mod" for the selected one.
    void ApriDett(QWidget* editor, const QString& modo) override;
    void ApriDett(documents::LineEditor& editor, const QString& modo);
    void EliminaDett() override;
    // Closes the open line editors of the document, each asking its own
    // question; false when one stays open.
    bool ChiudiFormsDett();
    void ImpostaMenuDett(bool focus) override;
    void CalcolaTotali();
    // The document's set of lines as the window shows it now, which its line
    // editors write into; a reload (CaricaDati) replaces it.
    documents::LineSet& rsDett() override { return rsDett_; }
    // NRIGA of the selected line; empty on the placeholder row.
    QString rigaSelezionata() const override;
    bool focusNelleRighe() const override;

    // Saving and closing.
    void Salva() override;
    bool SalvaDocumento() override;
    void Annulla() override;

    // Status panels and document commands.
    void ImpostaPanels() override;
    void VisDocColl() override;
    void VisPag() override;
    void Stampa() override;
    bool soloVisione() const override;
    bool bloccato() const override;
    void Collega() override;
    void Scollega() override;

    // The document holds changes to save; never after a load that failed.
    bool Modificato() const { return load_.changed(modificato_); }

    // Operations on the stored document: the window holds its saved
    // document, or, while new, a document of its type to be filed under its
    // account in the year of its date, and its line editor's line; before an
    // operation its changes (its line editor's first) are saved after the
    // question, after it the window shows the document as stored, under its
    // account, or closes when the document, or the account a new one is to be
    // filed under, no longer exists.
    bool holds(const core::DataChange& change) const override;
    bool settle(const core::DataChange& change) override;
    void reload(const core::DataChange& change) override;
    // The document while new, as the operations reach it: its year that of
    // its date, 0 while it has none.
    core::NewDocumentRef newDocument() const;

    // The window shows its document whole: it closes when the document is
    // removed.
    bool showsWhole() const override { return true; }

    // The transport frame, which only a transport document shows: nullptr
    // until the window needs it.
    documents::TransportFrame* transportFrame() const { return transport_.get(); }
    // The transport frame, built now when it was not, in the state of the
    // window's type, with the recipient's frame, which only a transport
    // document shows too.
    documents::TransportFrame& transport();

    // The controls, by their designed names. The recipient's frame and its
    // controls are nullptr until transport() builds them.
    QLabel* Image1 = nullptr;
    QGroupBox* frDestinatario = nullptr;
    QLabel* Label24 = nullptr;
    QLabel* lblDestinatario = nullptr;
    QLineEdit* txtD_Alias = nullptr;
    QGroupBox* frCessionario = nullptr;
    QLabel* lblCessionario = nullptr;
    QLabel* LblIntestazione = nullptr;
    QLineEdit* txtAlias = nullptr;
    QGroupBox* frNumeroDoc = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtFatt_Num = nullptr;
    QLabel* Label25 = nullptr;
    QLineEdit* txtConto_ID = nullptr;
    QLabel* Label2 = nullptr;
    widgets::DatePicker* DTPdata_fatt = nullptr;
    QLabel* Label27 = nullptr;
    QLineEdit* txtLuogo_emiss = nullptr;
    QCheckBox* cckSospesa = nullptr;
    QCheckBox* cckBloccata = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* TxtRiferimento = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* txtModPag_ID = nullptr;
    QLineEdit* txtDescr_Pag = nullptr;
    QLabel* Label28 = nullptr;
    QLineEdit* txtConsegna_ID = nullptr;
    QLineEdit* txtDescr_Consegna = nullptr;
    QGroupBox* frTotali = nullptr;
    QList<QLineEdit*> TxtImp;
    QList<QLineEdit*> TxtAli;
    QList<QLineEdit*> TxtImpIva;
    QLineEdit* txtTotImpEsente = nullptr;
    QLineEdit* TxtTotImp = nullptr;
    QLineEdit* txtTotIVA = nullptr;
    QLineEdit* TxtTotale = nullptr;
    QGroupBox* FrDettaglio = nullptr;
    widgets::FlexGrid* dbgDoc = nullptr;
    QGroupBox* frHide = nullptr;
    QLineEdit* txtOperazione = nullptr;
    // The ids of the parties shown, kept by the window itself.
    core::NumberBox* txtAna_ID = nullptr;
    core::NumberBox* txtD_Ana_ID = nullptr;
    core::NumberBox* txtV_Ana_ID = nullptr;
    widgets::StatusBar* StatusBar1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct PartyControls;

    void buildControls();
    void buildHeader();
    void buildParties();
    void buildRecipient();
    void buildTotals();
    void connectTransport();
    void connectEvents();
    void watch(QWidget* control);

    // The party of a kind and its controls.
    documents::TypeAnag& partyOf(const QString& kind);
    const documents::TypeAnag& partyOf(const QString& kind) const;
    PartyControls controlsOf(const QString& kind) const;
    QString kindOfActiveControl() const;
    // The party whose address is being picked ("" for the holder), null
    // when none is.
    QString addressFor_;
    // control is the code box of one of the parties.
    bool isPartyCode(const QWidget* control) const;
    void showPartyCaption(const QString& kind);
    void codeChanged(const QString& kind);
    void idChanged(const QString& kind);
    void codeLeft(const QString& kind);

    void lockBoxClicked();
    void termChanged(QLineEdit* idBox, QLineEdit* descriptionBox, bool delivery);
    void mezzoClicked(int index);
    void transportDateChanged(widgets::DatePicker* picker);
    void statusPanelDoubleClicked(widgets::Panel& panel);
    bool refuseLocked();
    bool documentLocked() const;
    // The user may clear the lock and agrees to: a user who only views is
    // refused, a document with payments made asks first.
    bool unlockAgreed();
    // The stored document was locked after the window showed it: the save
    // goes on once the user agrees to change it; otherwise the window shows
    // the lock, with the changes kept.
    bool lockedMeanwhileAgreed();
    // The window's modes: its boxes editable (but those that only show
    // values), or only shown; the mode the user's level and the lock give.
    void enterEditMode();
    void enterViewOnlyMode();
    void enterModeOfLevel();

    // The save, in its steps.
    documents::DocumentRecord documentRecord() const;
    bool yearReady(long anno);
    bool refundAgreed(documents::DocumentRecord& document);
    void showSaved(const documents::SavedDocument& saved);
    void showAccount(const QString& conto);
    void showPanels(const QString& paymentState);
    void showLinksMenuItem(bool linked);
    void showPaymentPanel(const QString& paymentState);
    static QPixmap panelPicture(int number);
    bool saveDocument();
    QString closingQuestion() const;
    void refreshOpenWindows(const QList<long>& alsoWritten);
    void Form_Unload();
    void Form_Activate();
    void frameOrLabelClicked(QWidget* control);
    // The focus is in the lines grid (its cells hold it).
    bool linesHaveFocus() const;
    void focusGained(QWidget* control);
    void focusLost(QWidget* control);
    bool keyPressed(QWidget* control, QKeyEvent* event);
    void keyReleased(QKeyEvent* event);
    void gridDoubleClicked();
    void gridEnter();
    void ApriMenuDett(int button, int x, int y);

    // What the window asks of the main window.
    void requestRegistry(const QString& category);
    void requestAddresses(long anaId);
    void requestTerms(bool delivery);
    void requestMenuState();
    void requestMenuStateAfterClose();
    void setMenuItem(const QString& name, bool enabled);
    void setToolbarButton(const QString& key, bool enabled);
    bool menuItemEnabled(const QString& name) const;
    void requestHelp();
    void requestLinkedList(const core::BoundQuery& query, const QString& title);
    void requestInstalments();
    void requestPrint();
    void requestLink(bool link);

    long idDoc_ = 0;
    QString tipoDoc_;
    QString contoDoc_;
    documents::LineSet rsDett_;
    bool eventiAttivi_ = false;
    bool modificato_ = false;
    // The stored row was locked when the window last read or saved it.
    bool lockSeen_ = false;
    QString operazioneDett_ = QStringLiteral("vis");
    documents::TypeAnag holder_;
    documents::TypeAnag recipient_;
    documents::TypeAnag carrier_;
    bool firstRefill_ = true;
    bool followingActivations_ = false;
    // The frames of the focus moves.
    QWidget* numeroFrame_ = nullptr;
    QWidget* holderFrame_ = nullptr;
    QWidget* recipientFrame_ = nullptr;
    QWidget* linesFrame_ = nullptr;
    std::unique_ptr<documents::TransportFrame> transport_;
    core::RecordLoad load_;
    documentwindows::Closing closing_;
};
