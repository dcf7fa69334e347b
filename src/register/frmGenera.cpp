/*
 * Collects a source document and a target type and account, and has registro::genera create the
 * new document. setIDdoc fills the combos and picks the mode: an id of 1 or more shows that stored
 * document with its fields locked, while a lower one leaves them open for the user to describe the
 * source. The constructor does not fill the combos, so setIDdoc must run before the dialog is of
 * use. Changes in the four combos pass through regolaCollegamento, which decides whether a link
 * may be made. The outcome is left in the hidden Text1, where confermato reads it after the dialog
 * has hidden.
 */
#include "register/frmGenera.h"

#include "core/controls.h"
#include "core/dialogkeys.h"
#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/storedrecords.h"
#include "core/waitcursor.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/style.h"
#include "register/generation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using core::guarded;

namespace {

constexpr int Larghezza = 6630;
constexpr int Altezza = 3765;
// The order matters: it fixes the combo positions, and regolaCollegamento passes those positions,
// not the codes, to ControllaTipiDoc. "F" is at 0 and is the default in both type combos.
const char* const Codici[] = {"F", "N", "R", "B", "P", "O"};

} // namespace

frmGenera::frmGenera(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmGenera"));
    setWindowTitle(QStringLiteral("Genera..."));
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    using core::make;
    core::heading(this, QStringLiteral("Label1"), QStringLiteral("Documento originale"), 547, 240);
    core::label(this, QStringLiteral("Label3"), QStringLiteral("Tipo"), 210, 765);
    cmbTipo = make<QComboBox>(this, QStringLiteral("cmbTipo"), {}, 900, 705, 1950, 315);
    core::label(this, QStringLiteral("Label5"), QStringLiteral("Conto"), 210, 1215);
    cmbContoID = make<QComboBox>(this, QStringLiteral("cmbContoID"), {}, 900, 1155, 1950, 315);
    core::label(this, QStringLiteral("Label4"), QStringLiteral("Numero"), 210, 1665);
    txtNumero = core::numberBox(this, QStringLiteral("txtNumero"), registro::regolaNumero(), 900, 1605, 1065);
    core::label(this, QStringLiteral("Label6"), QStringLiteral("Data"), 210, 2115);
    dtpData = make<widgets::DatePicker>(this, QStringLiteral("dtpData"), {}, 900, 2055, 1950, 315);
    core::heading(this, QStringLiteral("Label2"), QStringLiteral("Documento da generare"), 3630, 240);
    core::label(this, QStringLiteral("Label7"), QStringLiteral("Tipo"), 3615, 645);
    cmbTipoDuplicato = make<QComboBox>(this, QStringLiteral("cmbTipoDuplicato"), {}, 4155, 600, 1950, 315);
    core::label(this, QStringLiteral("Label8"), QStringLiteral("Conto"), 3630, 1050);
    cmbContoIDDuplicato = make<QComboBox>(this, QStringLiteral("cmbContoIDDuplicato"), {}, 4155, 990, 1950, 315);
    frData = make<QGroupBox>(this, QStringLiteral("frData"), QStringLiteral("Data"), 3615, 1335, 2490, 900);
    // Both options share frData as parent, which makes them exclude each other; DocGenerato
    // therefore needs to read only optData0.
    optData0 = core::option(frData, QStringLiteral("optData"), QStringLiteral("Ultima data utile"), 105, 255, 1900);
    optData1 = core::option(frData, QStringLiteral("optData"), QStringLiteral("Uguale a originale"), 120, 555, 1900);
    optData0->setChecked(true);
    cckCollega = core::checkBox(this, QStringLiteral("cckCollega"), QStringLiteral("Collega al documento originale"), 3615,
                                2310, 2700);
    cckCollega->setChecked(true);
    cmdOk = make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Genera"), 2190, 2835, 1005, 435);
    cmdAnnulla = make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), 3323, 2835, 1005, 435);
    cmdAnnulla->setToolTip(QStringLiteral("Annulla l'operazione in corso"));
    auto* frHide = make<QGroupBox>(this, QStringLiteral("frHide"), {}, 0, 0, 100, 100);
    frHide->hide();
    // The answer field sits inside its hidden frame, so that the frame never
    // grows around it and pushes the controls below it (and Genera with
    // them) down, out of line with Annulla.
    Text1 = make<QLineEdit>(frHide, QStringLiteral("Text1"), {}, 0, 0, 100, 100);
    widgets::Look::apply(this);
    core::fixedBorder(this, Larghezza, Altezza - 450);

    // Whether a link is allowed depends on both types and both accounts, so a change in any of the
    // four combos repeats the check.
    for (QComboBox* combo : {cmbTipo, cmbContoID, cmbTipoDuplicato, cmbContoIDDuplicato})
        connect(combo, &QComboBox::currentIndexChanged, this, [this] { regolaCollegamento(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        // When generation fails the dialog stays open with its entries, and Text1 is not touched.
        if (DocGenerato()) {
            Text1->setText(QStringLiteral("ok"));
            hide();
        }
    });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] {
        Text1->setText(QStringLiteral("annulla"));
        hide();
    });
    core::closeOnEscape(this);
    guarded(QStringLiteral("frmGenera_Form_Load"), [&] {
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QString::number(Larghezza), QString::number(Altezza));
        if (core::mainWindowLoaded())
            ModGenerale::CenterForm(this, core::hub().container());
    });
}

void frmGenera::setIDdoc(long fattId)
{
    idDoc_ = fattId;
    CaricaDati();
}

// Depends on the exact text written by the Genera button's handler; other text, such as "annulla",
// reads as not confirmed.
bool frmGenera::confermato() const
{
    return Text1->text() == QLatin1String("ok");
}

void frmGenera::FillCombosTipo()
{
    for (QComboBox* combo : {cmbTipo, cmbTipoDuplicato}) {
        // Signals are held back while the list is rebuilt, so that the link check does not run on
        // half-filled combos; CaricaDati runs it once at the end.
        const QSignalBlocker blocker(combo);
        combo->clear();
        for (const char* codice : Codici)
            combo->addItem(ModDocumenti::DecodeTipoDoc(QLatin1String(codice)));
        combo->setCurrentIndex(0);
    }
}

// Choice mode: resets the fields to their defaults and unlocks the source ones, which an earlier
// load of a stored document may have locked.
void frmGenera::modoScelta()
{
    cmbTipo->setCurrentIndex(0);
    // An empty account list has no item 0 to select, so -1 leaves the combo without a selection.
    cmbContoID->setCurrentIndex(cmbContoID->count() > 0 ? 0 : -1);
    txtNumero->clear();
    dtpData->setValue(vb::Variant(vb::Today()));
    cmbTipoDuplicato->setCurrentIndex(0);
    cmbContoIDDuplicato->setCurrentIndex(cmbContoIDDuplicato->count() > 0 ? 0 : -1);
    optData0->setChecked(true);
    cmbTipo->setEnabled(true);
    cmbContoID->setEnabled(true);
    txtNumero->setReadOnly(false);
    dtpData->setEnabled(true);
}

void frmGenera::CaricaDati()
{
    guarded(QStringLiteral("frmGenera_CaricaDati"), [&] {
        // The combos are filled before the document is read, because its type and account are
        // shown by finding them among the items.
        for (QComboBox* combo : {cmbContoID, cmbContoIDDuplicato}) {
            const QSignalBlocker blocker(combo);
            ModDocumenti::FillComboConti(combo, 0, 0);
            combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
        }
        FillCombosTipo();
        // Ids start at 1 here; 0 or less means that no source document was given.
        if (idDoc_ >= 1) {
            ado::Recordset rs = core::queryBound(
                QStringLiteral("SELECT TIPO, CONTO_ID, FATT_NUM, DATA_FATT FROM FATTURE WHERE FATT_ID=?"),
                {vb::Variant(idDoc_)});
            if (rs.eof()) {
                ModDocumenti::MsgErrore(QStringLiteral("Documento non trovato"));
                // Re-enters CaricaDati with id 0, which ends in choice mode and cannot recurse
                // again. The return then stops this outer call from reading fields of an empty
                // recordset.
                setIDdoc(0);
                return;
            }
            // The stored code is decoded first, since the combo lists decoded texts. A negative
            // search result is raised to 0, the first type; the account below has no such floor.
            cmbTipo->setCurrentIndex(
                std::max(0, ModGenerale::TrovaItem(ModDocumenti::DecodeTipoDoc(rs.fields(0).value().toString()), cmbTipo,
                                                   {}, {}, false)));
            cmbContoID->setCurrentIndex(ModGenerale::TrovaItem(rs.fields(1).value().toString(), cmbContoID, {}, {}, false));
            txtNumero->setText(rs.fields(2).value().toString());
            core::showStoredDate(dtpData, rs.fields(3).value().toDate());
            // The source is now fixed by its id, so the fields that describe it are for display
            // only.
            cmbTipo->setEnabled(false);
            cmbContoID->setEnabled(false);
            txtNumero->setReadOnly(true);
            dtpData->setEnabled(false);
        } else {
            modoScelta();
        }
        // Comes after both branches, when the enabled and read-only states are settled.
        ModGenerale::CtrlEnabledText(this);
        // Needed even though the combos signal their changes: the refills were blocked, and
        // setting an index that is already current emits nothing.
        regolaCollegamento();
    });
}

// Sets the tick as well as the enabled state, so a change of type or account overrides the user's
// choice: a box unticked by hand is ticked again if the new combination is allowed. When it is not
// allowed, the box is unticked and disabled, and DocGenerato asks for no link.
void frmGenera::regolaCollegamento()
{
    guarded(QStringLiteral("frmGenera_cmbTipo_Click"), [&] {
        const bool ammesso = ModDocumenti::ControllaTipiDoc(cmbTipo->currentIndex(), cmbTipoDuplicato->currentIndex(),
                                                            cmbContoID->currentText(),
                                                            cmbContoIDDuplicato->currentText(), idDoc_);
        cckCollega->setChecked(ammesso);
        cckCollega->setEnabled(ammesso);
    });
}

bool frmGenera::DocGenerato()
{
    const WaitCursor wait;
    registro::RichiestaGenerazione r;
    // In choice mode this is 0, and the source is described by the type, account, number and date
    // that follow.
    r.sorgente = idDoc_;
    // The same function that turned codes into the combo texts is given the text here, for the
    // original and for the new document alike.
    r.tipo = ModDocumenti::DecodeTipoDoc(cmbTipo->currentText());
    r.conto = cmbContoID->currentText();
    r.numero = txtNumero->text();
    const vb::Variant data = dtpData->value();
    // A picker without a date gives a default vb::Date, because toDate is called only on a value
    // that is neither null nor empty.
    r.data = data.isNull() || data.isEmpty() ? vb::Date{} : data.toDate();
    r.tipoNuovo = ModDocumenti::DecodeTipoDoc(cmbTipoDuplicato->currentText());
    r.contoNuovo = cmbContoIDDuplicato->currentText();
    r.ultimaDataUtile = optData0->isChecked();
    r.collega = cckCollega->isChecked();
    const std::optional<registro::Generato> generato = registro::genera(r);
    // No message is shown here on failure; false only tells the Genera handler to keep the dialog
    // open.
    if (!generato)
        return false;
    // The user learns of a replaced date before the success message; the document already exists
    // at this point.
    if (generato->dataCambiata)
        ModDocumenti::MsgInfo(QStringLiteral("La data del documento è stata modifica con l'ultima disponibile in quanto"
                                             " quella dell'originale era successiva a quella dell'ultimo documento."));
    ModDocumenti::MsgInfo(QStringLiteral("Documento generato con successo."));
    return true;
}

void frmGenera::keyReleaseEvent(QKeyEvent* event)
{
    // Without the main window the help is not asked for, and F1 is handled by QWidget like other
    // keys.
    if (event->key() == Qt::Key_F1 && core::mainWindowLoaded())
        core::skipFailure([] { core::help().CaricaGuida(1018); });
    else
        QWidget::keyReleaseEvent(event);
}

// Saves the form's settings on a real close; the Genera and Annulla handlers only hide the window
// and do not come through here.
void frmGenera::closeEvent(QCloseEvent* event)
{
    ModGenerale::SaveSettingsForm(this);
    event->accept();
}
