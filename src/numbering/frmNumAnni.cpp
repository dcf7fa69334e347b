/*
 * Shows the next number of six document types for a chosen year and account, lets the user change
 * them and can create a year. The window holds a transaction from its construction; Ok checks and
 * writes the numbers and commits it, while Annulla or destruction drops it. Choosing a year
 * refills the accounts, and either choice reloads the boxes through CaricaDati(). ricaricaAttiva_
 * is off while the code itself refills the lists, so their signals do not start reloads halfway.
 */
#include "numbering/frmNumAnni.h"

#include "core/controls.h"
#include "core/decoders.h"
#include "core/dialogkeys.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/levelgate.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/waitcursor.h"
#include "core/windowkinds.h"
#include "core/workingmode.h"
#include "numbering/years.h"
#include "platform/ui/colors.h"
#include "platform/widgets/style.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using core::guarded;
using core::make;

namespace {

constexpr long HelpTopic = 1002;
constexpr int ClientWidth = 4560;
constexpr int ClientHeight = 4890;

// The position is the type's index throughout: the option button, the box from caselle(), the rule
// from nextNumberRule() and the entry in ProssimiNumeri all use it. "Nota di credito" is 1 in
// each, so reordering one means reordering all.
const char* const TypeNames[6] = {"Fattura", "Nota di credito", "Ricevuta fiscale", "Documento di trasporto",
                                  "Preventivo", "Ordine"};

// Falls back to the first entry when the text is not in the list, and to no selection when the
// list is empty.
void seleziona(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text, Qt::MatchExactly);
    combo->setCurrentIndex(index >= 0 ? index : (combo->count() > 0 ? 0 : -1));
}

} // namespace

frmNumAnni::frmNumAnni(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    windowkinds::mark(this, WindowKind::frmNumAnni);
    Forms::add(this);
    setWindowTitle(QStringLiteral("Crea anno"));
    // Has to come before the steps below, which use the buttons and boxes it creates.
    buildControls();
    core::setDialogButtons(this, CmdOk, core::EscapeKey::Closes);
    widgets::Look::apply(this);
    for (QPushButton* button : {CmdCreaAnno, CmdOk, CmdAnnulla})
        button->setFont(ui::programFont(true));
    core::fixedBorder(this, ClientWidth, ClientHeight);
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QString::number(ClientWidth), QString::number(ClientHeight));
    ModGenerale::CenterForm(this, core::hub().container());
    ModMaxLength::ImpostaMaxLength(this);
    guarded(QStringLiteral("frmNumAnni_Form_Load"), [&] {
        ModDocumenti::FillComboAnni(cmbAnno);
        riempiConti(QString());
        // Switched on only after both lists are filled; from here on a new choice reloads the
        // boxes.
        ricaricaAttiva_ = true;
        // Opened after the lists are read. If filling them throws, the window has no transaction,
        // and both "&Nuovo..." and "&Ok" return without doing anything.
        transazione_.emplace(ModGlobali::Connessione, core::TransactionScope::Kind::Window);
        optDoc.first()->setChecked(true);
        // Called directly as well, so the boxes get their state without relying on the toggled
        // signal of the line above.
        tipoScelto(0);
        CaricaDati();
    });
}

frmNumAnni::~frmNumAnni()
{
    // Ends a transaction still open when the window is destroyed, before its settings are saved;
    // after Ok or Annulla it is already empty and this does nothing.
    transazione_.reset();
    if (ModGlobali::SALVA_IMPO_FORM)
        ModGenerale::SaveSettingsForm(this);
    Forms::remove(this);
}

void frmNumAnni::buildControls()
{
    Frame2 = make<QFrame>(this, QStringLiteral("Frame2"), {}, 0, 0, ClientWidth, ClientHeight);
    Label1 = core::label(Frame2, QStringLiteral("Label1"), QStringLiteral("Anno:"), 150, 180);
    cmbAnno = make<QComboBox>(Frame2, QStringLiteral("cmbAnno"), {}, 900, 120, 1455, 315);
    CmdCreaAnno = make<QPushButton>(Frame2, QStringLiteral("CmdCreaAnno"), QStringLiteral("&Nuovo..."), 2475, 90, 1155, 375);
    Label2 = core::label(Frame2, QStringLiteral("Label2"), QStringLiteral("Conto:"), 150, 645);
    cmbConto_ID = make<QComboBox>(Frame2, QStringLiteral("cmbConto_ID"), {}, 900, 585, 2730, 315);

    Frame1 = make<QGroupBox>(Frame2, QStringLiteral("Frame1"), QStringLiteral("Prossimo numero"), 150, 1080, 4260, 3030);
    txtF = core::numberBox(Frame1, QStringLiteral("txtF"), numbering::nextNumberRule(0), 2880, 0, 1200);
    txtN = core::numberBox(Frame1, QStringLiteral("txtN"), numbering::nextNumberRule(1), 2880, 0, 1200);
    txtR = core::numberBox(Frame1, QStringLiteral("txtR"), numbering::nextNumberRule(2), 2880, 0, 1200);
    txtB = core::numberBox(Frame1, QStringLiteral("txtB"), numbering::nextNumberRule(3), 2880, 0, 1200);
    txtP = core::numberBox(Frame1, QStringLiteral("txtP"), numbering::nextNumberRule(4), 2880, 0, 1200);
    txtO = core::numberBox(Frame1, QStringLiteral("txtO"), numbering::nextNumberRule(5), 2880, 0, 1200);
    // Carries the tab chain through the loop: from the account list to the first option, its box,
    // the next option and so on.
    QWidget* previous = cmbConto_ID;
    for (int i = 0; i < 6; ++i) {
        // Rows are 435 apart: the first option stands at 360 and the last, index 5, at 360 + 5 *
        // 435 = 2535. The box sits 30 higher, at 2505.
        const int top = 360 + i * 435;
        QRadioButton* option =
            core::option(Frame1, QStringLiteral("optDoc"), QString::fromUtf8(TypeNames[i]), 240, top, 2520);
        optDoc << option;
        QLineEdit* box = caselle()[i];
        // The boxes were created with top 0 and get their real position only here.
        core::place(box, 2880, top - 30, 1200, 300);
        QWidget::setTabOrder(previous, option);
        QWidget::setTabOrder(option, box);
        previous = box;
        // One choice toggles two buttons, the old one off and the new one on; only the second may
        // act.
        connect(option, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                tipoScelto(i);
        });
    }
    CmdOk = make<QPushButton>(Frame2, QStringLiteral("CmdOk"), QStringLiteral("&Ok"), 2070, 4290, 1140, 435);
    CmdAnnulla = make<QPushButton>(Frame2, QStringLiteral("CmdAnnulla"), QStringLiteral("&Annulla"), 3270, 4290, 1140, 435);

    connect(cmbAnno, &QComboBox::currentIndexChanged, this, &frmNumAnni::annoScelto);
    // This signal also comes when code refills the list, which is why the flag is tested before
    // loading.
    connect(cmbConto_ID, &QComboBox::currentIndexChanged, this, [this] {
        if (ricaricaAttiva_)
            guarded(QStringLiteral("frmNumAnni_cmbConto_ID_Click"), [&] { CaricaDati(); });
    });
    connect(CmdCreaAnno, &QPushButton::clicked, this, &frmNumAnni::CmdCreaAnno_Click);
    connect(CmdOk, &QPushButton::clicked, this, &frmNumAnni::CmdOk_Click);
    connect(CmdAnnulla, &QPushButton::clicked, this, &frmNumAnni::CmdAnnulla_Click);
}

void frmNumAnni::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        core::help().CaricaGuida(HelpTopic);
        // Returning here keeps F1 from reaching the default handling, which gets the other keys.
        return;
    }
    QWidget::keyPressEvent(event);
}

// The accounts of the year chosen; the one preferred stays chosen when the
// year has it.
void frmNumAnni::riempiConti(const QString& preferito)
{
    ModDocumenti::FillComboConti(cmbConto_ID, cmbAnno->currentText().toLong(), 0);
    seleziona(cmbConto_ID, preferito);
}

void frmNumAnni::annoScelto()
{
    if (!ricaricaAttiva_)
        return;
    guarded(QStringLiteral("frmNumAnni_cmbAnno_Click"), [&] {
        ricaricaAttiva_ = false;
        // The current account is read before the list is refilled. With A chosen, a year that also
        // has A keeps it; otherwise its first account is taken.
        riempiConti(cmbConto_ID->currentText());
        ricaricaAttiva_ = true;
        // One load for the year and account together, after the flag is back on.
        CaricaDati();
    });
}

void frmNumAnni::CaricaDati()
{
    WaitCursor wait;
    // A database without years or accounts yet has no counters to show;
    // "&Nuovo..." makes the first year.
    if (cmbAnno->currentIndex() < 0 || cmbConto_ID->currentIndex() < 0) {
        // Old numbers are removed rather than left standing beside an empty choice.
        for (QLineEdit* box : caselle())
            box->clear();
        return;
    }
    const numbering::ProssimiNumeri numeri =
        numbering::prossimiNumeri(cmbAnno->currentText().toLong(), cmbConto_ID->currentText());
    for (int i = 0; i < 6; ++i)
        caselle()[i]->setText(numeri[std::size_t(i)]);
}

// Only the chosen type's box is open to typing; all six are checked on "&Ok".
void frmNumAnni::tipoScelto(int index)
{
    // The other boxes become read-only but keep their text, so numbers typed for several types in
    // turn are saved together.
    for (int i = 0; i < 6; ++i)
        caselle()[i]->setReadOnly(i != index);
    ModGenerale::CtrlEnabledText(this);
}

bool frmNumAnni::CtrlDati()
{
    numbering::ProssimiNumeri numeri;
    for (int i = 0; i < 6; ++i)
        numeri[std::size_t(i)] = caselle()[i]->text();
    // The numbers are passed as typed text; judging them is left to rifiutoProssimi, whose
    // message, if any, is shown and stops the save.
    const QString rifiuto = numbering::rifiutoProssimi(cmbAnno->currentText().toLong(), cmbConto_ID->currentText(), numeri);
    if (rifiuto.isEmpty())
        return true;
    ModDocumenti::MsgErrore(rifiuto);
    return false;
}

// Needs an open transaction and input already checked; CmdOk_Click makes sure of both. If the
// write throws, neither the commit nor hide() is reached, so the window stays open with the
// numbers typed.
void frmNumAnni::Salva()
{
    WaitCursor wait;
    numbering::ProssimiNumeri numeri;
    for (int i = 0; i < 6; ++i)
        numeri[std::size_t(i)] = caselle()[i]->text();
    numbering::salvaProssimi(cmbAnno->currentText().toLong(), cmbConto_ID->currentText(), numeri);
    transazione_->commit();
    // Emptied after the commit, so the destructor has nothing left to end and a further Ok does
    // nothing.
    transazione_.reset();
    hide();
}

void frmNumAnni::CmdCreaAnno_Click()
{
    guarded(QStringLiteral("frmNumAnni_CmdCreaAnno_Click"), [&] {
        if (!transazione_ || !levelgate::allowChange())
            return;
        const QString risposta = ModDocumenti::MsgInput(QStringLiteral("Inserire l'anno che si vuole creare."),
                                                        QStringLiteral("Crea nuovo anno"), QString());
        // Created after the input box has closed, so the wait cursor does not show while the user
        // types the year.
        WaitCursor wait;
        const numbering::CreazioneAnno creazione = numbering::creaAnno(risposta);
        if (creazione.esito == numbering::EsitoAnno::Rifiutato) {
            ModDocumenti::MsgErrore(creazione.messaggio);
            return;
        }
        // Only a refusal has a message; an outcome that is neither Rifiutato nor Creato ends
        // quietly and leaves the lists alone.
        if (creazione.esito != numbering::EsitoAnno::Creato)
            return;
        // Rebuilding the years and selecting the new one would each fire annoScelto(); with the
        // flag off the accounts are filled once and the numbers loaded once, at the end.
        ricaricaAttiva_ = false;
        ModDocumenti::FillComboAnni(cmbAnno);
        seleziona(cmbAnno, QString::number(creazione.anno));
        riempiConti(QString());
        ricaricaAttiva_ = true;
        CaricaDati();
    });
}

void frmNumAnni::CmdOk_Click()
{
    guarded(QStringLiteral("frmNumAnni_Salva"), [&] {
        // The transaction is empty after an earlier Ok or Annulla, and then there is nothing to
        // save into.
        if (!transazione_ || !levelgate::allowChange())
            return;
        if (CtrlDati())
            Salva();
    });
}

void frmNumAnni::CmdAnnulla_Click()
{
    // Dropped without a commit, so numbers typed are not stored. The window is only hidden and its
    // remaining cleanup waits for the destructor.
    transazione_.reset();
    hide();
}
