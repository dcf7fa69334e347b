/*
 * Runs the numbering jobs on outgoing documents in one window: filling gaps, changing a number,
 * moving a document to another account, and restoring or deleting from the trash. The string
 * operazione_ picks the job, and CaricaDati rebuilds lists, title and layout from it. The type,
 * year and account boxes form the key passed to the numbering functions, while each list line
 * carries its own data in item roles. Esegui passes the chosen lines one by one to the line
 * function of the job and then reloads. operazione_ must be set before setIDdoc, which does the
 * first filling, and ricaricaAttiva_ stays down while code fills the boxes.
 */
#include "numbering/frmNumerazione.h"

#include "core/chosenrows.h"
#include "core/controls.h"
#include "core/decoders.h"
#include "core/dialogkeys.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/waitcursor.h"
#include "core/windowidentity.h"
#include "core/workingmode.h"
#include "numbering/numberingoperations.h"
#include "platform/ui/colors.h"
#include "platform/ui/ui.h"
#include "platform/vb/date.h"
#include "platform/widgets/style.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using core::guarded;
using core::make;
using numbering::Documento;
using numbering::NumeroLibero;

namespace {

constexpr long HelpTopic = 1019;
// Client areas of the two layouts: one column of lists with the buttons in
// a row under the options, or two columns with the buttons on the right.
constexpr int NarrowWidth = 7155, NarrowHeight = 4215;
constexpr int WideWidth = 8325, WideHeight = 5865;

// Documents and free numbers share these roles, so one aggiungi serves both. A document has one
// date and stores it in both RuoloDal and RuoloAl; a free number stores the two ends of its window
// of dates and has no id.
enum Ruolo { RuoloId = Qt::UserRole, RuoloNumero, RuoloDal, RuoloAl, RuoloNuovo };

// Writes everything the line functions need later into the item itself, so that no list of
// documents is kept beside the widget. The readers documentoDi and numeroDi must keep to the same
// roles and types.
void aggiungi(QListWidget* list, const QString& text, long id, long numero, vb::Date dal, vb::Date al, bool nuovo)
{
    // Made whole before it joins the list, so that filling raises no check
    // events.
    auto* item = new QListWidgetItem(text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    item->setData(RuoloId, qlonglong(id));
    item->setData(RuoloNumero, qlonglong(numero));
    // Dates are stored as their serial, a double that QVariant holds directly; the readers turn it
    // back with vb::Date(double).
    item->setData(RuoloDal, dal.serial);
    item->setData(RuoloAl, al.serial);
    item->setData(RuoloNuovo, nuovo);
    list->addItem(item);
}

void aggiungiDocumento(QListWidget* list, const Documento& d)
{
    aggiungi(list, numbering::rigaDocumento(d), d.id, d.numero, d.data, d.data, false);
}

// Rebuilds the document from its line. It suits lines added by aggiungiDocumento; on a free
// number's line the id would be 0.
Documento documentoDi(const QListWidgetItem* item)
{
    return {long(item->data(RuoloId).toLongLong()), long(item->data(RuoloNumero).toLongLong()),
            vb::Date(item->data(RuoloDal).toDouble())};
}

// Rebuilds the free number from its line. In "riempi" such lines sit in lstDoc, in "cambia" and
// "sposta" in lstNum, so the operation decides which reader fits a list.
NumeroLibero numeroDi(const QListWidgetItem* item)
{
    return {long(item->data(RuoloNumero).toLongLong()),
            {vb::Date(item->data(RuoloDal).toDouble()), vb::Date(item->data(RuoloAl).toDouble())},
            item->data(RuoloNuovo).toBool()};
}

QList<QListWidgetItem*> spuntate(const QListWidget* list)
{
    QList<QListWidgetItem*> items;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            items << list->item(i);
    return items;
}

QString testoData(vb::Date date) { return vb::dateText(date); }

// A text that is not in the box leaves the current choice as it was, so a caller can't take it for
// granted that the text asked for is now shown.
void selezionaTesto(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// The document of the active outgoing document window, read from its tag; 0
// for any other window.
long documentoDellaFinestraAttiva()
{
    QWidget* active = Forms::activeChild();
    if (!active)
        return 0;
    const std::optional<windowtags::DocumentoNominato> documento = windowtags::documentoDelTag(Forms::tagOf(active));
    // Short-circuit keeps the tag's fields from being read when the tag names no document.
    return documento && documento->movimento == QLatin1String("U") ? documento->fattId : 0;
}

} // namespace

// Builds the controls and the look but loads no types, years, accounts or lines: that waits for
// setIDdoc, because what is loaded depends on the operation.
frmNumerazione::frmNumerazione(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmNumerazione"));
    Forms::add(this);
    buildControls();
    core::setDialogButtons(this, nullptr, core::EscapeKey::Closes);
    widgets::Look::apply(this);
    for (QPushButton* button : {CmdAnnulla, CmdOk, cmdElim})
        button->setFont(ui::programFont(true));
    // A free number's line, with its two dates, fits the list's width in
    // the program's font.
    for (QListWidget* list : {lstDoc, lstNum})
        list->setFont(ui::programFont());
    core::fixedBorder(this, WideWidth, WideHeight);
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QString::number(WideWidth), QString::number(WideHeight));
    ModGenerale::CenterForm(this, core::hub().container());
}

frmNumerazione::~frmNumerazione()
{
    if (ModGlobali::SALVA_IMPO_FORM)
        ModGenerale::SaveSettingsForm(this);
    Forms::remove(this);
}

// The places given here are those of the two-column layout. layoutDueColonne sets no positions of
// its own, so it relies on these, while layoutUnaColonna moves the frames and buttons away from
// them.
void frmNumerazione::buildControls()
{
    Frame3 = make<QFrame>(this, QStringLiteral("Frame3"), {}, 15, 15, 8310, 5790);
    Label6 = core::label(Frame3, QStringLiteral("Label6"), QStringLiteral("Tipo:"), 60, 180);
    cmbTipoDoc = make<QComboBox>(Frame3, QStringLiteral("cmbTipoDoc"), {}, 570, 120, 2160, 315);
    Label1 = core::label(Frame3, QStringLiteral("Label1"), QStringLiteral("Anno:"), 3600, 180);
    cmbAnno = make<QComboBox>(Frame3, QStringLiteral("cmbAnno"), {}, 4155, 120, 1335, 315);

    Frame1 = make<QGroupBox>(Frame3, QStringLiteral("Frame1"), QStringLiteral("Scegli documento"), 60, 570, 3510, 5145);
    Label2 = core::label(Frame1, QStringLiteral("Label2"), QStringLiteral("Conto:"), 45, 375);
    cmbContoDoc = make<QComboBox>(Frame1, QStringLiteral("cmbContoDoc"), {}, 645, 300, 2775, 315);
    lstDoc = make<QListWidget>(Frame1, QStringLiteral("lstDoc"), {}, 60, 690, 3360, 4335);

    Frame2 = make<QGroupBox>(Frame3, QStringLiteral("Frame2"), QStringLiteral("Scegli numero disponibile"), 3600, 570,
                             3510, 3525);
    Label4 = core::label(Frame2, QStringLiteral("Label4"), QStringLiteral("Conto:"), 45, 360);
    cmbContoNum = make<QComboBox>(Frame2, QStringLiteral("cmbContoNum"), {}, 645, 285, 2775, 315);
    lstNum = make<QListWidget>(Frame2, QStringLiteral("lstNum"), {}, 60, 690, 3360, 2760);

    frOpzioni = make<QFrame>(Frame3, QStringLiteral("frOpzioni"), {}, 3600, 4050, 3510, 1665);
    auto* shape = make<QFrame>(frOpzioni, QStringLiteral("Shape2"), {}, 60, 150, 3405, 1470);
    shape->setAutoFillBackground(true);
    QPalette panel = shape->palette();
    panel.setColor(QPalette::Window, ui::toQColor(0xE7A9CB));
    shape->setPalette(panel);
    Label5 = core::heading(frOpzioni, QStringLiteral("Label5"), QStringLiteral("Opzioni:"), 195, 240);
    cckMsg = core::checkBox(frOpzioni, QStringLiteral("cckMsg"), QStringLiteral("Visualizza messaggi"), 195, 675, 2415);
    cckProblemi = core::checkBox(frOpzioni, QStringLiteral("cckProblemi"), QStringLiteral("Risolvi eventuali problemi"),
                                 195, 1095, 2400);

    CmdAnnulla = make<QPushButton>(Frame3, QStringLiteral("CmdAnnulla"), QStringLiteral("&Chiudi"), 7230, 915, 1005, 480);
    CmdOk = make<QPushButton>(Frame3, QStringLiteral("CmdOk"), QStringLiteral("&Esegui"), 7230, 1530, 1005, 480);
    cmdElim = make<QPushButton>(Frame3, QStringLiteral("cmdElim"), QStringLiteral("&Elimina"), 7230, 2160, 1005, 480);

    // These signals also fire when code fills the boxes, not just when the user chooses;
    // CaricaDati and annoScelto both test ricaricaAttiva_ for that reason. The year has its own
    // slot because the accounts listed depend on it.
    connect(cmbTipoDoc, &QComboBox::currentIndexChanged, this, &frmNumerazione::comboScelto);
    connect(cmbContoDoc, &QComboBox::currentIndexChanged, this, &frmNumerazione::comboScelto);
    connect(cmbContoNum, &QComboBox::currentIndexChanged, this, &frmNumerazione::comboScelto);
    connect(cmbAnno, &QComboBox::currentIndexChanged, this, &frmNumerazione::annoScelto);
    connect(lstDoc, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { SoloUnCheck(lstDoc, item); });
    connect(lstNum, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { SoloUnCheck(lstNum, item); });
    connect(CmdOk, &QPushButton::clicked, this, &frmNumerazione::CmdOk_Click);
    connect(cmdElim, &QPushButton::clicked, this, &frmNumerazione::cmdElim_Click);
    // Closing by this button hides the window without destroying it, so the destructor, which
    // saves the form's settings, does not run at this point.
    connect(CmdAnnulla, &QPushButton::clicked, this, &QWidget::hide);
}

void frmNumerazione::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        core::help().CaricaGuida(HelpTopic);
        return;
    }
    QWidget::keyPressEvent(event);
}

// Entry point for a new use of the window. An id below 1 means that no document was given; for
// "cambia" and "sposta" CaricaForm then tries the active window.
void frmNumerazione::setIDdoc(long fattId)
{
    idDoc_ = fattId;
    guarded(QStringLiteral("frmNumerazione_CaricaForm"), [&] { CaricaForm(); });
}

// The first filling: types, years and accounts, both options ticked; opened
// on a document, the boxes show its type, year and account.
void frmNumerazione::CaricaForm()
{
    // Each clear, addItem and selection below would otherwise start CaricaDati on half-filled
    // boxes, with a key made of a new type and an old year or account.
    ricaricaAttiva_ = false;
    // Filling gaps and the trash do not start from one document, so for them the active window is
    // not looked at.
    if (idDoc_ < 1 && (operazione_ == QLatin1String("cambia") || operazione_ == QLatin1String("sposta")))
        idDoc_ = documentoDellaFinestraAttiva();
    cmbTipoDoc->clear();
    for (const QString& tipo : numbering::tipiDocumento())
        cmbTipoDoc->addItem(ModDocumenti::DecodeTipoDoc(tipo));
    cmbTipoDoc->setCurrentIndex(0);
    ModDocumenti::FillComboAnni(cmbAnno);
    // When the id has no key the boxes keep their first choices, and the window opens as if on no
    // particular document.
    const std::optional<numbering::Chiave> delDocumento =
        idDoc_ > 0 ? numbering::chiaveDi(idDoc_) : std::optional<numbering::Chiave>();
    if (delDocumento) {
        selezionaTesto(cmbTipoDoc, ModDocumenti::DecodeTipoDoc(delDocumento->tipo));
        selezionaTesto(cmbAnno, QString::number(delDocumento->anno));
    }
    // The year must be chosen before this point, because riempiConti reads it from cmbAnno; the
    // document's account can be selected only after its box is filled.
    riempiConti(cmbContoDoc);
    riempiConti(cmbContoNum);
    if (delDocumento)
        selezionaTesto(cmbContoDoc, delDocumento->conto);
    cckMsg->setChecked(true);
    cckProblemi->setChecked(true);
    // The flag goes up before the call, since CaricaDati returns at once while it is down.
    ricaricaAttiva_ = true;
    CaricaDati();
}

// Lists the accounts for the year shown. An empty or non-numeric year text becomes 0 through
// toLong.
void frmNumerazione::riempiConti(QComboBox* combo)
{
    ModDocumenti::FillComboConti(combo, cmbAnno->currentText().toLong(), 0);
}

// DecodeTipoDoc is used in both directions: CaricaForm turns type codes into the names shown, and
// here the name shown goes back to the code. The account is a parameter because a move needs two
// keys that differ only in it, one for the source and one for the destination.
numbering::Chiave frmNumerazione::chiave(const QString& conto) const
{
    return {ModDocumenti::DecodeTipoDoc(cmbTipoDoc->currentText()), conto, cmbAnno->currentText().toLong()};
}

QString frmNumerazione::tipoNome() const { return cmbTipoDoc->currentText(); }
bool frmNumerazione::messaggi() const { return cckMsg->isChecked(); }

// With messages switched off the question is skipped and counts as answered yes. This holds for
// the final delete from the trash too, which then goes ahead without asking.
bool frmNumerazione::chiedi(const QString& domanda) const
{
    return !messaggi() || ModDocumenti::YesNO(domanda) == ui::vbYes;
}

// Rebuilds the window for the current operation. "ripristina" and "elimina" match no branch here,
// so Esegui must put "cestino" back before calling it.
void frmNumerazione::CaricaDati()
{
    if (!ricaricaAttiva_)
        return;
    guarded(QStringLiteral("frmNumerazione_CaricaDati"), [&] {
        ricaricaAttiva_ = false;
        // The destructor raises the flag again on every way out, an exception included; otherwise
        // one failed load would leave the boxes dead to later choices.
        struct Riattiva {
            bool& flag;
            ~Riattiva() { flag = true; }
        } riattiva{ricaricaAttiva_};
        if (operazione_ == QLatin1String("riempi")) {
            setWindowTitle(QStringLiteral("Riempi vuoti nella numerazione"));
            // The free numbers go into lstDoc, the list Esegui walks, so several gaps can be
            // ticked and filled in one run.
            CaricaNumDispo(lstDoc, cmbContoDoc->currentText());
            lstNum->clear();
            layoutUnaColonna(false);
        } else if (operazione_ == QLatin1String("cambia")) {
            setWindowTitle(QStringLiteral("Cambia numero documento"));
            // A change of number keeps the document in its account.
            riempiConti(cmbContoNum);
            // The refill may change the choice, so the account is selected again before
            // CaricaNumDispo reads it below.
            selezionaTesto(cmbContoNum, cmbContoDoc->currentText());
            cmbContoNum->setEnabled(false);
            CaricaDocValidi();
            CaricaNumDispo(lstNum, cmbContoNum->currentText());
            layoutDueColonne();
        } else if (operazione_ == QLatin1String("sposta")) {
            setWindowTitle(QStringLiteral("Sposta documento su un altro conto"));
            // The document's own account is never a target.
            const QString scelto = cmbContoNum->currentText();
            // The target chosen earlier is read before this refill and looked up again after the
            // own account is removed. With accounts A, B, C, document in A and target C, the box
            // becomes B, C and C stays chosen at index 1. If the document's account becomes C, C
            // is removed and the first entry, A, is taken. With one account in all, the box ends
            // empty at index -1 and Esegui refuses the move.
            riempiConti(cmbContoNum);
            const int proprio = cmbContoNum->findText(cmbContoDoc->currentText(), Qt::MatchExactly);
            if (proprio >= 0)
                cmbContoNum->removeItem(proprio);
            const int index = cmbContoNum->findText(scelto, Qt::MatchExactly);
            cmbContoNum->setCurrentIndex(index >= 0 ? index : (cmbContoNum->count() > 0 ? 0 : -1));
            CaricaDocValidi();
            if (cmbContoNum->count() == 0)
                lstNum->clear();
            else
                CaricaNumDispo(lstNum, cmbContoNum->currentText());
            layoutDueColonne();
        } else if (operazione_ == QLatin1String("cestino")) {
            setWindowTitle(QStringLiteral("Cestino"));
            CaricaCestino();
            lstNum->clear();
            layoutUnaColonna(true);
        }
    });
    // Centring comes last because the layouts above change the window's size.
    ModGenerale::CenterForm(this, core::hub().container());
}

void frmNumerazione::layoutUnaColonna(bool cestino)
{
    Frame2->setVisible(false);
    core::place(Frame1, 60, 570, 3510, 3525);
    core::place(lstDoc, 60, 690, 3360, 2760);
    core::place(frOpzioni, 3600, 570, 3510, 1665);
    // Frame1 ends at 570 + 3525 = 4095. The buttons start at 3595 and are 480 high, so they end at
    // 4075, just above the frame's lower edge.
    constexpr int top = 570 + 3525 - 500;
    if (cestino) {
        // The three buttons start at 3650, 4855 and 6055, each 1005 wide, which leaves gaps of 200
        // and 195 and ends at 7060, inside the options frame's right edge at 7110.
        core::place(CmdOk, 3600 + 50, top, 1005, 480);
        core::place(cmdElim, 3600 + 1005 + 250, top, 1005, 480);
        core::place(CmdAnnulla, 3600 + 3510 - 1005 - 50, top, 1005, 480);
        CmdOk->setText(QStringLiteral("&Ripristina"));
    } else {
        // The division is between integers: 3510 / 7 is 501, so CmdAnnulla starts at 4101 and
        // CmdOk at 5306, 200 after the first one ends.
        core::place(CmdOk, 3600 + 3510 / 7 + 1005 + 200, top, 1005, 480);
        core::place(CmdAnnulla, 3600 + 3510 / 7, top, 1005, 480);
        CmdOk->setText(QStringLiteral("&Esegui"));
    }
    cmdElim->setVisible(cestino);
    core::fixedBorder(this, NarrowWidth, NarrowHeight);
}

void frmNumerazione::layoutDueColonne()
{
    Frame2->setVisible(true);
    cmdElim->setVisible(false);
    CmdOk->setText(QStringLiteral("&Esegui"));
    core::fixedBorder(this, WideWidth, WideHeight);
}

// The account is passed in rather than read from a box, because the list may show the source
// account's numbers or the destination's. The id is 0, as no document holds these numbers.
void frmNumerazione::CaricaNumDispo(QListWidget* list, const QString& conto)
{
    list->clear();
    for (const NumeroLibero& n : numbering::numeriLiberi(chiave(conto)))
        aggiungi(list, numbering::rigaNumero(n), 0, n.numero, n.finestra.dal, n.finestra.al, n.nuovo);
}

// The live documents of the account. Opened on one of them, that document
// is ticked alone and the boxes that would change the list are locked.
void frmNumerazione::CaricaDocValidi()
{
    lstDoc->clear();
    for (const Documento& d : numbering::documentiValidi(chiave(cmbContoDoc->currentText())))
        aggiungiDocumento(lstDoc, d);
    if (lstDoc->count() == 0)
        return;
    lstDoc->setCurrentRow(0);
    if (idDoc_ < 1)
        return;
    for (int i = 0; i < lstDoc->count(); ++i) {
        // If the document is not among those listed, the loop ends with nothing ticked and nothing
        // locked, and the user chooses freely.
        if (documentoDi(lstDoc->item(i)).id != idDoc_)
            continue;
        // This raises itemChanged, so SoloUnCheck runs here as it does for a click by the user.
        lstDoc->item(i)->setCheckState(Qt::Checked);
        lstDoc->setCurrentRow(i);
        for (QWidget* control : std::initializer_list<QWidget*>{lstDoc, cmbContoDoc, cmbTipoDoc, cmbAnno})
            control->setEnabled(false);
        return;
    }
}

void frmNumerazione::CaricaCestino()
{
    lstDoc->clear();
    for (const Documento& d : numbering::documentiCestino(chiave(cmbContoDoc->currentText())))
        aggiungiDocumento(lstDoc, d);
}

// In "cambia" and "sposta" each list has one ticked line at most: the one
// ticked last, which a click does not untick.
void frmNumerazione::SoloUnCheck(QListWidget* list, QListWidgetItem* item)
{
    // The setCheckState calls below raise itemChanged and come back into this method;
    // controlloSingolo_ stops that second entry. In the other operations several lines may be
    // ticked, so nothing is corrected.
    if (controlloSingolo_ || (operazione_ != QLatin1String("cambia") && operazione_ != QLatin1String("sposta")))
        return;
    controlloSingolo_ = true;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i) != item && list->item(i)->checkState() == Qt::Checked)
            list->item(i)->setCheckState(Qt::Unchecked);
    // Ticking B while A is ticked unticks A in the loop and leaves B. Unticking B when it stands
    // alone leaves no ticked line, so B is ticked again here.
    if (spuntate(list).isEmpty())
        item->setCheckState(Qt::Checked);
    controlloSingolo_ = false;
}

void frmNumerazione::comboScelto() { CaricaDati(); }

void frmNumerazione::annoScelto()
{
    if (!ricaricaAttiva_)
        return;
    // Without this, refilling the two account boxes would reload the lists for each change of
    // index, before both boxes belong to the new year.
    ricaricaAttiva_ = false;
    riempiConti(cmbContoDoc);
    riempiConti(cmbContoNum);
    ricaricaAttiva_ = true;
    CaricaDati();
}

void frmNumerazione::CmdOk_Click()
{
    // In the trash this button reads "&Ripristina". The name of the operation is changed just for
    // the run, and Esegui sets it back.
    if (operazione_ == QLatin1String("cestino"))
        operazione_ = QStringLiteral("ripristina");
    Esegui();
}

void frmNumerazione::cmdElim_Click()
{
    operazione_ = QStringLiteral("elimina");
    Esegui();
}

// Checks the whole choice before touching any document, then runs the lines in order. A refusal up
// here leaves all documents unchanged.
void frmNumerazione::Esegui()
{
    // However the run ends, the trash is the trash again.
    struct Cestino {
        // Holds a reference, so it tests and corrects the member itself, also on the early returns
        // below.
        QString& operazione;
        ~Cestino()
        {
            if (operazione == QLatin1String("ripristina") || operazione == QLatin1String("elimina"))
                operazione = QStringLiteral("cestino");
        }
    } cestino{operazione_};
    if (lstDoc->count() == 0) {
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile effettuare l'operazione: selezionare un documento"));
        return;
    }
    // The ticked lines, or the highlighted one when none is ticked.
    const QList<QListWidgetItem*> righe = core::chosenItems(lstDoc);
    if (righe.isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Selezionare almeno un elemento della lista."));
        return;
    }
    const bool sposta = operazione_ == QLatin1String("sposta");
    QListWidgetItem* target = nullptr;
    if (sposta || operazione_ == QLatin1String("cambia")) {
        if (sposta && cmbContoNum->currentText().isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessun conto di destinazione selezionato."));
            return;
        }
        const QList<QListWidgetItem*> numeri = core::chosenItems(lstNum);
        // One free number can go to one document, so just the first is taken; in these two
        // operations SoloUnCheck keeps the ticks of each list to one.
        target = numeri.isEmpty() ? nullptr : numeri.first();
        if (!target) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare almeno un elemento della lista."));
            return;
        }
    }
    {
        WaitCursor wait;
        guarded(QStringLiteral("frmNumerazione_Esegui"), [&] {
            // The rows are pointers to items owned by lstDoc, and clearing that list deletes them.
            // Nothing may refill it until the loop is over, which is why the reload waits for the
            // end.
            for (QListWidgetItem* item : righe) {
                // Makes the line being worked on the current one, so the list shows which document
                // or number a question is about.
                lstDoc->setCurrentItem(item);
                if (operazione_ == QLatin1String("riempi"))
                    lineaRiempi(item);
                else if (operazione_ == QLatin1String("cambia") || sposta)
                    lineaCambia(item, target, sposta);
                else if (operazione_ == QLatin1String("ripristina") || operazione_ == QLatin1String("elimina"))
                    lineaCestino(item, operazione_ == QLatin1String("ripristina"));
            }
        });
    }
    // What was done stays done also when a later line failed: the tool's
    // lists show it (the open windows were told of each document as it
    // changed).
    const QString modo = operazione_;
    // The guard above acts only when the method returns, after CaricaDati has run. The name must
    // be back by now or the reload would match no branch and show the old lines.
    if (modo == QLatin1String("ripristina") || modo == QLatin1String("elimina"))
        operazione_ = QStringLiteral("cestino");
    CaricaDati();
}

// The window's title, set by CaricaDati, serves as the name of the operation. A restore and a
// delete therefore both carry "Cestino".
core::DataChange frmNumerazione::cambio(long id) const
{
    // A renumbering, a move, a restore or a delete from the trash of the
    // document, its links and counters; a delete takes its lines and
    // instalments too.
    return core::DataChange::document(QStringLiteral("U"), id, windowTitle())
        .writing({QStringLiteral("NUMERAZIONE"), QStringLiteral("FATTURE"), QStringLiteral("DOCTODOC"),
                  QStringLiteral("PAGAMENTI"), QStringLiteral("DETT_FATTURE")});
}

void frmNumerazione::lineaRiempi(QListWidgetItem* item)
{
    const NumeroLibero numero = numeroDi(item);
    const QString conto = cmbContoDoc->currentText();
    // An existing gap is filled on the first day its window allows: for a window from 10 to 15
    // March, the 10th.
    vb::Date giorno = numero.finestra.dal;
    if (numero.nuovo) {
        if (!chiedi(QStringLiteral("Riempire il nuovo ") + tipoNome() + QStringLiteral("?")))
            return;
        // The newest live document's date, or 1 January of the tool's year:
        // the document lands in the year whose counter numbers it.
        giorno = numbering::dataUltimoValido(chiave(conto));
    } else if (!chiedi(QStringLiteral("Riempire ") + tipoNome() + QStringLiteral(" numero ") + QString::number(numero.numero)
                       + QStringLiteral(" del ") + testoData(giorno) + QStringLiteral("?"))) {
        return;
    }
    // The new document is named once it exists: no window holds it before.
    core::DataChange nuovo;
    nuovo.operazione = windowTitle();
    // Comes after the question and before the creation, so a refusal here leaves no new document
    // behind.
    if (!core::prepareChange(nuovo))
        return;
    // A new number is passed as 0 in place of a number of its own; the one really given comes back
    // in esito and is what the message shows.
    const std::optional<numbering::Esito> esito = numbering::riempi(chiave(conto), numero.nuovo ? 0 : numero.numero, giorno);
    if (esito)
        nuovo.documents = {core::DocumentRef{QStringLiteral("U"), esito->id}};
    core::changeDone(nuovo);
    if (esito && messaggi())
        ModDocumenti::MsgInfo(tipoNome() + QStringLiteral(" conto ") + conto + QStringLiteral(" numero ")
                              + QString::number(esito->numero) + QStringLiteral(" del ") + testoData(esito->data)
                              + QStringLiteral(" creato."));
}

void frmNumerazione::lineaCambia(QListWidgetItem* item, QListWidgetItem* target, bool sposta)
{
    const Documento documento = documentoDi(item);
    const NumeroLibero numero = numeroDi(target);
    const QString contoDoc = cmbContoDoc->currentText();
    const QString contoNum = sposta ? cmbContoNum->currentText() : contoDoc;
    // The date is worked out against the destination's key, which in a move is another account's
    // numbering. No date means that the line is dropped before any question is asked.
    const std::optional<vb::Date> giorno =
        numbering::dataPerNumero(documento.data, numero, chiave(contoNum), cckProblemi->isChecked());
    if (!giorno) {
        if (messaggi())
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile effettuare l'operazione: la data del")
                                    + QStringLiteral(" documento selezionato non è valida."));
        return;
    }
    const QString origine = QStringLiteral("Cambiare ") + tipoNome() + QStringLiteral(" conto ") + contoDoc
                            + QStringLiteral(" numero ") + QString::number(documento.numero) + QStringLiteral(" del ")
                            + testoData(documento.data);
    // For a new number the question names neither number nor date, as the number is known only
    // once the operation has run.
    const QString domanda = numero.nuovo
                                ? origine + QStringLiteral(" con un nuovo ") + tipoNome() + QStringLiteral(" conto ")
                                      + contoNum + QStringLiteral("?")
                                : origine + QStringLiteral(" con ") + tipoNome() + QStringLiteral(" conto ") + contoNum
                                      + QStringLiteral(" numero ") + QString::number(numero.numero)
                                      + QStringLiteral(" del ") + testoData(*giorno) + QStringLiteral("?");
    if (!chiedi(domanda))
        return;
    // An open window of the document saves its changes first, after the
    // tool's own question, or the document is left as it is.
    core::DataChange change = cambio(documento.id);
    change.domanda = QStringLiteral("Salvare il documento") + QStringLiteral(" numero ") + QString::number(documento.numero)
                     + QStringLiteral(" del ") + testoData(documento.data) + QStringLiteral("?");
    const long nuovoNumero = numero.nuovo ? 0 : numero.numero;
    // Filled inside the lambda and tested after it. It stays empty if the lambda does not run, if
    // the document has left the numbering or if the operation gives no result, so one test covers
    // the three cases.
    std::optional<numbering::Esito> esito;
    core::runChange(change, [&] {
        // The window's save may have moved the document to another year or
        // account: it stays as saved, out of this numbering.
        if (!ancoraNellaNumerazione(documento.id, chiave(contoDoc)))
            return false;
        esito = sposta ? numbering::sposta(chiave(contoDoc), documento.id, contoNum, nuovoNumero, *giorno)
                       : numbering::cambia(chiave(contoDoc), documento.id, nuovoNumero, *giorno);
        return esito.has_value();
    });
    if (!esito)
        return;
    // The old number and date come from the copy read off the line before the change, the new ones
    // from esito, so the message can show both.
    if (messaggi())
        ModDocumenti::MsgInfo(tipoNome() + QStringLiteral(" conto ") + contoDoc + QStringLiteral(" numero ")
                              + QString::number(documento.numero) + QStringLiteral(" del ") + testoData(documento.data)
                              + (sposta ? QStringLiteral(" modificato con conto ") + contoNum + QStringLiteral(" numero ")
                                        : QStringLiteral(" modificato con numero "))
                              + QString::number(esito->numero) + QStringLiteral(" del ") + testoData(esito->data));
}

bool frmNumerazione::ancoraNellaNumerazione(long id, const numbering::Chiave& numerazione) const
{
    // An empty optional never equals a key, so a document for which chiaveDi finds nothing also
    // counts as out of the numbering.
    if (numbering::chiaveDi(id) == numerazione)
        return true;
    if (messaggi())
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile effettuare l'operazione: il documento salvato non fa "
                                               "più parte della numerazione scelta."));
    return false;
}

void frmNumerazione::lineaCestino(QListWidgetItem* item, bool ripristina)
{
    const Documento documento = documentoDi(item);
    const QString conto = cmbContoDoc->currentText();
    const QString nome = tipoNome() + QStringLiteral(" conto ") + conto + QStringLiteral(" numero ")
                         + QString::number(documento.numero) + QStringLiteral(" del ") + testoData(documento.data);
    if (!ripristina) {
        // The order of the conditions is the order of the work: ask, delete, and report only if
        // the delete succeeded. Turning messages off skips the report, not the delete.
        if (chiedi(QStringLiteral("Eliminare definitivamente ") + nome + QStringLiteral("?"))
            && core::runChange(cambio(documento.id), [&] { return numbering::eliminaDefinitivo(chiave(conto), documento.id); })
            && messaggi())
            ModDocumenti::MsgInfo(nome + QStringLiteral(" eliminato dal cestino."));
        return;
    }
    // The way to restore is settled before the question, so a document that can't come back is
    // refused without asking. The tick in cckProblemi takes part in the decision.
    const numbering::Ripristino modo = numbering::modoRipristino(chiave(conto), documento.numero, cckProblemi->isChecked());
    if (modo == numbering::Ripristino::Rifiutato) {
        if (messaggi())
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile effettuare l'operazione: il documento")
                                    + QStringLiteral(" selezionato già esiste."));
        return;
    }
    if (!chiedi(QStringLiteral("Ripristinare ") + nome + QStringLiteral("?")))
        return;
    std::optional<numbering::Esito> esito;
    core::runChange(cambio(documento.id), [&] {
        esito = numbering::ripristina(chiave(conto), documento.id, modo == numbering::Ripristino::NuovoNumero);
        return esito.has_value();
    });
    // The number is taken from esito because, with Ripristino::NuovoNumero, it may differ from the
    // one the document had in the trash, which nome still shows.
    if (esito && messaggi())
        ModDocumenti::MsgInfo(nome + QStringLiteral(" ripristinato con numero ") + QString::number(esito->numero)
                              + QStringLiteral(" del ") + testoData(esito->data));
}
