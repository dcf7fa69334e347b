#pragma once

#include "core/datachanges.h"
#include "core/lineeditorwindow.h"
#include "core/numberboxes.h"
#include "core/pickprotocol.h"
#include "core/recordwindow.h"
#include "documents/lineamounts.h"
#include "documents/lineeditor.h"
#include "documents/linerate.h"
#include "documents/lineset.h"
#include "platform/vb/currency.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The editor of one line of an outgoing document: article, rate, prices,
// quantity, discount and the line's amounts. It works on the set of lines
// its document window shows (documents::LineEditorOwner::rsDett), asked for
// each time, so that a reload of that window is followed; it reads the
// database only to look values up. Its save writes the line into the set,
// brings the document window to the front and raises Salvataggio, on which
// the main window refills the document's lines and unloads the editor.
class frmDettaglio : public QWidget,
                     public documents::LineEditor,
                     public LineEditorWindow,
                     public RecordWindow,
                     public PickTaker,
                     public core::HeldData {
    Q_OBJECT
public:
    explicit frmDettaglio(QWidget* parent = nullptr);
    ~frmDettaglio() override;

    // Opening (documents::LineEditor): Nriga, IDanag and IDdoc first, then
    // RecordsetDett, which loads the line from the document's set.
    QWidget* form() override { return this; }
    long Nriga() const override { return nriga_; }
    void setNriga(long nriga) override { nriga_ = nriga; }
    long IDanag() const { return idAnag_; }
    void setIDanag(long idAnag) override { idAnag_ = idAnag; }
    long IDdoc() const { return idDoc_; }
    void setIDdoc(long idDoc) override { idDoc_ = idDoc; }
    void setRecordsetDett(const documents::LineSet& lines) override;
    void mostraNumeroDocumento() override;
    bool settleLine() override;

    // Operations on its document: the editor holds a line of the document
    // its window holds, and its line is an edit of that document, which
    // settles it first (FrmDocumento::settle). Once its document is shown
    // again locked (paid), or the user may only view, the line is only shown.
    bool holds(const core::DataChange& change) const override;
    bool settle(const core::DataChange& change) override;
    void reload(const core::DataChange& change) override;

    // Loading the line (from the document's set) and its article.
    void CaricaDati(const documents::LineSet& lines);
    void ImpostaArticolo(const QString& code, int kind) override;
    void ImpostaArticolo(const QString& code);   // a typed code: any kind
    void CaricaDatiArt(ado::Recordset& rs);
    void InserisciArt(const QString& code, int kind) override;
    // FATT_NUM of document fattId, 0 when there is none.
    long DecodeFattID(long fattId);
    // FATT_ID of the first document not in the trash numbered number, 0 when none.
    long DecodeFattNum(const QString& number);

    // The amounts.
    void CalcolaPrezzi();
    void CalcolaTotali() override;
    void ApplicaSconto() override;

    // The rate.
    bool CambiaIva();
    bool ControllaAliquotaIVA();
    // The line's rate in percent as the amounts are computed with it,
    // whether picked from the list or typed; 0 for a line without rate.
    vb::Currency aliquotaRiga() const;

    // Saving.
    void Salva() override;
    void Annulla() override;
    bool TrovaForm();
    bool ControllaNumAliquote();
    long TrovaNriga();

    // A line of a linked document.
    void CaricaRiga() override;
    void CaricaDatiRigaCaricata(long fattId, long nriga) override;

    LineEditorEvents& lineEditorEvents() override { return events_; }
    void setDocumento(QWidget* document) override { document_ = document; }
    QWidget* documento() const override { return document_; }

    // State read by the main window and the tests.
    bool changed() const { return changed_; }
    bool overflow() const { return overflow_; }

    // The controls, by their designed names.
    QGroupBox* Frame3 = nullptr;
    QList<QLabel*> Label4;        // document number, line number
    QLineEdit* txtFatt_Num = nullptr;
    core::NumberBox* txtNRiga = nullptr;
    QGroupBox* fraArt = nullptr;
    QList<QLabel*> Label1;        // the captions of "Dati Articolo"
    QLineEdit* txtArt_ID = nullptr;
    QLineEdit* txtAlias = nullptr;
    QPlainTextEdit* txtDescrizione = nullptr;
    QComboBox* cboAliquoteIVA = nullptr;
    QCheckBox* chkIvaInclusa = nullptr;
    core::NumberBox* txtPrezzo = nullptr;
    core::NumberBox* txtPrezzoLordo = nullptr;
    QLineEdit* txtImportoIva = nullptr;
    QGroupBox* fraQuantita = nullptr;
    QList<QLabel*> Label3;        // quantity, discount
    core::NumberBox* txtQuantita = nullptr;
    core::NumberBox* txtSconto = nullptr;
    QGroupBox* fraTotale = nullptr;
    QList<QLabel*> Label5;        // the five totals
    QLineEdit* txtImportoOrdine = nullptr;
    QLineEdit* txtImportoSconto = nullptr;
    QLineEdit* txtImponibile = nullptr;
    QLineEdit* txtTotaleIva = nullptr;
    QLineEdit* txtIMPORTO = nullptr;
    QGroupBox* frHide = nullptr;
    core::NumberBox* txtIVA = nullptr;
    QLineEdit* txtTipo_Iva = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildArticleFrame();
    void buildOrderFrame();
    void buildTotalsFrame();
    void connectEvents();

    void lookUpArticle(const QString& code, std::optional<int> kind);
    void fillArticleFields(ado::Recordset& rs, bool fromCatalogue);
    QString rateKind() const;
    static bool hasRateKinds();
    void rateListDropping();
    void FillComboAliquote(const QString& select);
    std::optional<QString> selectedRate() const;
    void resolveRateText();
    // A stored line's own rate, held from its loading until the user picks
    // or types another rate, or another article brings its own.
    bool holdsStoredRate() const;
    void holdRate(const documents::HeldRate& rate);
    void releaseRate();
    void CtrlChkIvaInclusa();
    void showDocumentNumber();
    void loadNewLine();
    void loadExistingLine(const documents::LineSet& lines);
    // Whether the document window the editor was opened on is still open.
    bool documentOpen() const;
    // Whether that window shows its document locked.
    bool documentLocked() const;
    // The set of lines that window shows now; raises 3704 when it is gone.
    documents::LineSet& documentLines() const;
    // A user who views and prints only sees the line as the document window
    // shows its document: every field locked, nothing to pick or recompute.
    static bool viewOnly();
    void lockForViewing();

    documents::LineAmounts amounts() const;
    void showAmounts(const documents::LineAmounts& line);
    template <class Compute>
    void compute(const QString& routine, Compute step);

    void codeChanged();
    std::vector<std::pair<core::NumberBox*, documents::LineBox>> numberBoxes() const;
    std::optional<std::pair<core::NumberBox*, QString>> refusedBox() const;
    // Each leaving answers false when it refused the text (told as when says).
    bool boxLeft(core::NumberBox* box, documents::LineBox kind, core::RefusedWhen when);
    // The rate step, its refusal told on leaving the rate box or for a command.
    bool changeRate(core::RefusedWhen when);
    bool quantityLeft(core::RefusedWhen when);
    bool discountLeft(core::RefusedWhen when);
    bool priceLeft(core::NumberBox* box, documents::LineBox kind, core::RefusedWhen when);
    void watchLeavings();
    void focusEntered(QWidget* control, Qt::FocusReason reason);
    void focusLeft(QWidget* control);
    void frameClicked(QWidget* clicked);
    void openArticleList();

    bool checkBeforeWriting();
    void saveLine();
    QString closingQuestion() const;
    void activated();
    void afterClose();

    QPointer<QWidget> document_;
    long nriga_ = 0;
    long idAnag_ = 0;
    long idDoc_ = 0;
    bool changed_ = false;
    bool closeAllowed_ = true;
    bool overflow_ = false;
    bool rateChanged_ = false;
    bool fillingRates_ = false;
    bool saveCompleted_ = false;
    bool followsActivation_ = false;
    std::optional<documents::HeldRate> heldRate_;
    LineEditorEvents events_;
};
