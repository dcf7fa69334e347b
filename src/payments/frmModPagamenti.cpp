/*
 * Edits one instalment of a document, or inserts a new one, in an application-modal window.
 * setMovCassa starts the load, whose outcome in load_ decides whether Ok and Salva may work at
 * all. From then on the change signals raise changed_, except while filling_ is set. Ok runs
 * ControllaCampi and then Salva, which hands the fields to payments::salvaRata; closing with
 * changes can call Salva directly. The amount is split throughout: its absolute value in
 * txtImporto_Scad, its sign in txtSegno, joined again by conSegno. The outcome is left in Text1
 * for confermato.
 */
#include "payments/frmModPagamenti.h"

#include "core/amounts.h"
#include "core/captionbox.h"
#include "core/controls.h"
#include "core/dialogkeys.h"
#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/italiannumbers.h"
#include "core/messageboxes.h"
#include "core/numberboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/storedrecords.h"
#include "core/windowkinds.h"
#include "payments/instalments.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/style.h"
#include "platform/widgets/typingend.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using core::guarded;

namespace {

constexpr int Width = 5895;
constexpr int Height = 6150;
constexpr int MaxTipo = 100;
constexpr int MaxNote = 255;

// A null or empty field reads as an empty text, so callers can join the result into a sentence or
// put it in a box without testing it first.
QString testo(const vb::Variant& v)
{
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}

bool blank(const vb::Variant& v)
{
    return testo(v).trimmed().isEmpty();
}

QString importo(vb::Currency value)
{
    return core::typedAmountText(value);
}

// The amount: money of either kind of instalment, its sign kept apart in
// the sign box, so never below zero; said in the editor's own words (a
// fraction of a cent keeps the money's).
core::NumberRule regolaImporto()
{
    core::NumberRule rule = core::NumberRule::money(QStringLiteral("Importo"), false)
                                .sayingWhenBlank(QStringLiteral("Inserire un importo!"))
                                .sayingForAnyNumber(QStringLiteral("Inserire un importo corretto."));
    rule.minimum = 0;
    return rule;
}

// An amount with the sign its sign box shows.
vb::Currency conSegno(const QString& segno, vb::Currency amount)
{
    // With "-" an amount of 50 becomes -50; any other sign text, an empty one included, leaves it
    // at 50.
    return segno == QLatin1String("-") ? -amount : amount;
}

} // namespace

frmModPagamenti::frmModPagamenti(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    windowkinds::mark(this, WindowKind::frmModPagamenti);
    setWindowTitle(QStringLiteral("Modifica pagamento"));
    setWindowModality(Qt::ApplicationModal);
    buildControls();
    guarded(QStringLiteral("frmModPagamenti_Form_Load"), [&] {
        core::fixedBorder(this, Width, Height);
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QString::number(Width), QString::number(Height));
        ModGenerale::CenterForm(this, core::hub().container());
        ModMaxLength::ImpostaMaxLength(this);
    });
    // The change signals are connected at the end of buildControls, so the set-up above may
    // already have raised the flag; it is lowered last.
    changed_ = false;
}

frmModPagamenti::~frmModPagamenti()
{
    ModGenerale::SaveSettingsForm(this);
}

void frmModPagamenti::buildControls()
{
    using core::make;
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    lblRiepilogo = make<QLabel>(this, QStringLiteral("lblRiepilogo"), {}, 120, 120, 5600, 285);
    core::label(this, QString(), QStringLiteral("Cliente"), 120, 510);
    txtCliente = core::textBox(this, QStringLiteral("txtCliente"), 1000, 480, 4700);
    core::showFromStart(txtCliente);
    txtCliente->setReadOnly(true);

    frRata = make<QGroupBox>(this, QStringLiteral("frRata"), QStringLiteral("Rata"), 120, 900, 5600, 1800);
    core::label(frRata, QString(), QStringLiteral("Tipo"), 120, 360);
    cbTipo_Descr = make<QComboBox>(frRata, QStringLiteral("cbTipo_Descr"), {}, 900, 330, 2000, 315);
    cbTipo_Descr->setEditable(true);
    cbTipo_Descr->lineEdit()->setMaxLength(MaxTipo);
    core::label(frRata, QString(), QStringLiteral("Scad."), 3050, 360);
    dtpData_Scad = make<widgets::DatePicker>(frRata, QStringLiteral("dtpData_Scad"), {}, 3600, 330, 1800, 315);
    core::label(frRata, QString(), QStringLiteral("Segno"), 120, 810);
    txtSegno = core::textBox(frRata, QStringLiteral("txtSegno"), 900, 780, 350);
    txtSegno->setReadOnly(true);
    txtSegno->setAlignment(Qt::AlignCenter);
    txtSegno->setMaxLength(1);
    core::label(frRata, QString(), QStringLiteral("Importo"), 1400, 810);
    txtImporto_Scad = core::numberBox(frRata, QStringLiteral("txtImporto_Scad"), regolaImporto(), 2100, 780, 1500);
    txtImporto_Scad->setAlignment(Qt::AlignRight);
    cmdSaldo = make<QPushButton>(frRata, QStringLiteral("cmdSaldo"), QStringLiteral("&Saldo"), 3750, 750, 1000, 375);
    cckBloccata = core::checkBox(frRata, QStringLiteral("cckBloccata"), QStringLiteral("Bloccata"), 900, 1320, 1500);

    frPagamento = make<QGroupBox>(this, QStringLiteral("frPagamento"), QStringLiteral("Pagamento"), 120, 2800, 5600,
                                  1600);
    cckPagato = core::checkBox(frPagamento, QStringLiteral("cckPagato"), QStringLiteral("Pagato"), 120, 360, 1000);
    Label2 = core::label(frPagamento, QStringLiteral("Label2"), QStringLiteral("in data"), 1300, 360);
    dtpData_Pag = make<widgets::DatePicker>(frPagamento, QStringLiteral("dtpData_Pag"), {}, 2000, 330, 1800, 315);
    core::label(frPagamento, QString(), QStringLiteral("Mezzo"), 120, 810);
    cbMez_Pag = make<QComboBox>(frPagamento, QStringLiteral("cbMez_Pag"), {}, 1500, 780, 3900, 315);
    cbMez_Pag->setEditable(true);
    core::label(frPagamento, QString(), QStringLiteral("Conto bancario"), 120, 1230);
    txtConto_bancario = core::textBox(frPagamento, QStringLiteral("txtConto_bancario"), 1500, 1200, 3900);

    core::label(this, QString(), QStringLiteral("Note"), 120, 4500);
    txtNote = make<QPlainTextEdit>(this, QStringLiteral("txtNote"), {}, 120, 4740, 5600, 660);
    cmdOk = make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"), 2700, 5560, 1400, 375);
    cmdAnnulla = make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), 4300, 5560, 1400,
                                   375);
    // Text1 lives in a frame that is never shown; it only carries "ok" or "annulla" to confermato.
    frHide = make<QGroupBox>(this, QStringLiteral("frHide"), {}, 0, 0, 100, 100);
    frHide->setVisible(false);
    Text1 = make<QLineEdit>(frHide, QStringLiteral("Text1"), {}, 0, 0, 100, 100);
    widgets::Look::apply(this);
    for (QPushButton* button : {cmdOk, cmdAnnulla}) {
        button->setAutoFillBackground(true);
        ModGenerale::SetBackColor(button, 0xCAA2B3);
    }
    // The toggled signal comes only when the box changes, so the state that goes with an unticked
    // "Pagato" has to be set by hand here.
    Label2->setVisible(false);
    dtpData_Pag->setVisible(false);

    // Shared by the signals below. While ImpostaPagamento fills the controls filling_ is set, so
    // showing a stored row does not count as an edit.
    const auto cambiato = [this] {
        if (!filling_)
            changed_ = true;
    };
    // The text changes with each key typed as well as with a choice from the list, and the balance
    // is worked out once it reads exactly "Saldo". tipiCaricati_ holds this back while the list is
    // being filled.
    connect(cbTipo_Descr, &QComboBox::currentTextChanged, this, [this, cambiato](const QString& text) {
        cambiato();
        if (tipiCaricati_ && text == QLatin1String("Saldo"))
            CalcolaSaldo();
    });
    connect(cbMez_Pag->lineEdit(), &QLineEdit::textEdited, this, cambiato);
    connect(dtpData_Scad, &widgets::DatePicker::change, this, cambiato);
    connect(dtpData_Pag, &widgets::DatePicker::change, this, cambiato);
    connect(txtImporto_Scad, &QLineEdit::textChanged, this, cambiato);
    connect(txtSegno, &QLineEdit::textChanged, this, cambiato);
    connect(txtConto_bancario, &QLineEdit::textChanged, this, cambiato);
    connect(txtNote, &QPlainTextEdit::textChanged, this, [this, cambiato] {
        // QPlainTextEdit has no length limit of its own, so a longer text is cut after the fact.
        // setPlainText calls this handler again, this time with 255 characters, so the cut is not
        // repeated. It also puts the cursor at the start, hence the move to the end.
        if (txtNote->toPlainText().size() > MaxNote) {
            QString text = txtNote->toPlainText().left(MaxNote);
            txtNote->setPlainText(text);
            QTextCursor cursor = txtNote->textCursor();
            cursor.movePosition(QTextCursor::End);
            txtNote->setTextCursor(cursor);
        }
        cambiato();
    });
    connect(cckPagato, &QCheckBox::toggled, this, [this, cambiato](bool paid) {
        Label2->setVisible(paid);
        dtpData_Pag->setVisible(paid);
        cambiato();
    });
    connect(cckBloccata, &QCheckBox::toggled, this, [this, cambiato] {
        bloccaCampi();
        cambiato();
    });
    // Setting the text to "Saldo" works out the balance through the combo's signal, but only if
    // the text changes. The direct call makes the button work also when the kind already reads
    // "Saldo".
    connect(cmdSaldo, &QPushButton::clicked, this, [this] {
        CalcolaSaldo();
        cbTipo_Descr->setEditText(QStringLiteral("Saldo"));
    });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    // Escape asks to save changes, as the close box does; "&Annulla" drops them.
    core::closeOnEscape(this);
    // The sign box is read-only, so its clicks and its Enter key are caught in eventFilter to flip
    // the sign.
    for (QObject* watched : {static_cast<QObject*>(txtImporto_Scad), static_cast<QObject*>(txtSegno),
                             static_cast<QObject*>(cbTipo_Descr->lineEdit())})
        watched->installEventFilter(this);
    // What leaving the amount and the type does runs also before Ok or the
    // closing, when the user is still in the box.
    widgets::watchLeaving(txtImporto_Scad, [this](widgets::Ending) {
        importoLasciato();
        return true;
    });
    widgets::watchLeaving(cbTipo_Descr, [this](widgets::Ending) {
        ImpostaSegno();
        return true;
    });
}

// An amount read is written again in the one format; a text its rule
// refuses stays as typed for Ok to refuse. A "Saldo" follows the amount.
void frmModPagamenti::importoLasciato()
{
    // The amount is rewritten before saldoCoerente runs, because that method reads the box again
    // and may put its text back.
    if (const std::optional<vb::Currency> amount = txtImporto_Scad->exactValue())
        txtImporto_Scad->setText(importo(*amount));
    saldoCoerente();
}

// This call starts the load, which queries by docId_ and pagId_ as well, so both have to be set
// before it.
void frmModPagamenti::setMovCassa(const QString& movement)
{
    movCassa_ = movement;
    ImpostaPagamento();
}

// An instalment that cannot be shown whole offers no save: Ok is disabled
// and the closing asks nothing, so that what the window shows is never
// written over the stored row.
void frmModPagamenti::ImpostaPagamento()
{
    // Raised before the first control is touched and lowered only after the last, so that no
    // signal sent in between marks the window as changed.
    filling_ = true;
    load_.run(QStringLiteral("frmModPagamenti_ImpostaPagamento"), changed_, [&] {
        // "E" takes the document from FATTURE, where deleted ones are left out; any other movement
        // takes it from DOC_ENTRATA.
        const bool entrate = movCassa_ == QLatin1String("E");
        const QString documento =
            entrate ? QStringLiteral("SELECT TIPO, FATT_NUM, DATA_FATT, ALIAS FROM FATTURE WHERE FATT_ID=? AND "
                                     "ELIMINATO=0")
                    : QStringLiteral("SELECT TIPO, FATT_NUM, DATA_FATT, ALIAS FROM DOC_ENTRATA WHERE FATT_ID=?");
        ado::Recordset doc = core::queryBound(documento, {vb::Variant(docId_)});
        ado::Recordset rata;
        // The row must also match the document and the movement, so an id that belongs to another
        // document finds nothing and the load fails below.
        if (pagId_ > 0)
            rata = core::queryBound(QStringLiteral("SELECT * FROM PAGAMENTI WHERE PAG_ID=? AND FATT_ID=? AND "
                                                   "MOV_CASSA=?"),
                                    {vb::Variant(pagId_), vb::Variant(docId_), vb::Variant(movCassa_)});
        // With pagId_ at 0 no instalment was queried, so rata may be asked for its end only behind
        // the pagId_ test.
        if (doc.eof() || (pagId_ > 0 && rata.eof()))
            throw vb::Error(-2147221503, QStringLiteral("Impossibile trovare il valore dati"));
        const vb::Variant dataFatt = doc.fields(QStringLiteral("DATA_FATT")).value();
        lblRiepilogo->setText(ModDocumenti::DecodeTipoDoc(testo(doc.fields(QStringLiteral("TIPO")).value()))
                              + QStringLiteral(" n° ") + testo(doc.fields(QStringLiteral("FATT_NUM")).value())
                              + QStringLiteral(" del ")
                              + (dataFatt.isNull() ? QString() : vb::Format(dataFatt, QStringLiteral("dd/MM/yyyy"))));
        const vb::Variant alias = doc.fields(QStringLiteral("ALIAS")).value();
        txtCliente->setText(blank(alias) ? QString() : alias.toString());
        // A new instalment starts from the document's date as due date, a "+" sign, an empty
        // amount and today as payment date. The operation "ins" leads here even if pagId_ holds an
        // id.
        if (ModGlobali::OperazioneCorrente == QLatin1String("ins") || pagId_ == 0) {
            cckBloccata->setChecked(false);
            if (!dataFatt.isNull())
                core::showStoredDate(dtpData_Scad, dataFatt.toDate());
            txtSegno->setText(QStringLiteral("+"));
            txtImporto_Scad->clear();
            cckPagato->setChecked(false);
            ModGenerale::ImpostaDTPicker(dtpData_Pag, vb::Today());
            FillTipo_Descr({});
            FillMez_Pag({});
            txtConto_bancario->clear();
            txtNote->clear();
            setWindowTitle(QStringLiteral("Inserisci scadenza"));
        } else {
            const auto campo = [&](const char* name) { return rata.fields(QLatin1String(name)).value(); };
            const vb::Variant scad = campo("DATA_SCAD");
            if (!scad.isNull())
                core::showStoredDate(dtpData_Scad, scad.toDate());
            // A row stored with more decimals shows, and is saved again, to the cent.
            const vb::Currency valore = core::roundToCents(campo("IMPORTO_SCAD"));
            // A stored -50 shows as "-" beside 50, as the amount box takes nothing below zero.
            // Zero shows "+".
            txtSegno->setText(valore < vb::Currency() ? QStringLiteral("-") : QStringLiteral("+"));
            txtImporto_Scad->setText(importo(valore < vb::Currency() ? -valore : valore));
            // A null PAGATO counts as not paid.
            const bool pagata = !campo("PAGATO").isNull() && campo("PAGATO").toBool();
            cckPagato->setChecked(pagata);
            const vb::Variant pag = campo("DATA_PAG");
            // An instalment without a payment date of its own gets the due date in the hidden
            // picker, which is then the day proposed when "Pagato" is ticked. With both dates null
            // the picker is left as it is.
            if (pagata && !pag.isNull())
                core::showStoredDate(dtpData_Pag, pag.toDate());
            else if (!scad.isNull())
                core::showStoredDate(dtpData_Pag, scad.toDate());
            FillTipo_Descr(testo(campo("TIPO_DESCR")));
            cckBloccata->setChecked(!campo("BLOCCATO").isNull() && campo("BLOCCATO").toBool());
            FillMez_Pag(blank(campo("MEZ_PAG")) ? QString() : testo(campo("MEZ_PAG")));
            txtConto_bancario->setText(blank(campo("CONTO_BANCARIO")) ? QString() : testo(campo("CONTO_BANCARIO")));
            txtNote->setPlainText(blank(campo("NOTE")) ? QString() : testo(campo("NOTE")));
            setWindowTitle(QStringLiteral("Modifica scadenza"));
        }
        // Called directly because ticking the box sends its signal only on a change: a row with
        // the same lock state as the box already shows would otherwise leave the controls as they
        // were.
        bloccaCampi();
    });
    filling_ = false;
    // What has just been shown is the state that later edits are measured against.
    changed_ = false;
    cmdOk->setEnabled(load_.whole());
}

void frmModPagamenti::FillTipo_Descr(const QString& tipo)
{
    guarded(QStringLiteral("frmModPagamenti_FillTipo_Descr"), [&] {
        // While this is false a "Saldo" put in the combo does not work out the balance. The load
        // has already shown the stored amount by now, and it would be overwritten by the balance
        // of today.
        tipiCaricati_ = false;
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT DESCRIZIONE FROM TIPO WHERE TABELLA=? ORDER BY "
                                                            "DESCRIZIONE"),
                                             {QStringLiteral("PAGAMENTI")});
        if (rs.eof()) {
            ModDocumenti::MsgErrore(QStringLiteral("I tipi nella tabella pagamenti sono stati eliminati. Impossibile "
                                                   "caricare il combo corrispondente."));
        } else {
            // The combo is emptied only once there are rows to put in it, so an empty table leaves
            // its entries in place.
            cbTipo_Descr->clear();
            for (; !rs.eof(); rs.moveNext())
                cbTipo_Descr->addItem(testo(rs.fields(0).value()));
            // The whole text has to match, case included. findText gives -1 when nothing does, and
            // for an empty kind max(0, -1) then picks the first entry, so a new instalment opens
            // with a kind already chosen.
            const int index = cbTipo_Descr->findText(tipo, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            // A stored kind no longer listed is shown and kept as stored.
            if (index >= 0 || tipo.isEmpty())
                cbTipo_Descr->setCurrentIndex(std::max(0, index));
            else
                cbTipo_Descr->setEditText(tipo);
            cbTipo_Descr->setEnabled(true);
        }
    });
    // Set outside the guarded block, so that it comes back also after a failed query; otherwise
    // "Saldo" would no longer work out the balance in this window.
    tipiCaricati_ = true;
}

void frmModPagamenti::FillMez_Pag(const QString& mezzo)
{
    guarded(QStringLiteral("frmModPagamenti_FillMez_Pag"), [&] {
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT DESCRIZIONE FROM MEZZI_PAGAMENTO"), {});
        if (rs.eof()) {
            ModDocumenti::MsgErrore(QStringLiteral("I mezzi di pagamento sono stati eliminati. Impossibile caricare "
                                                   "il combo corrispondente."));
            // Leaves before the clear below, so the combo keeps what it held.
            return;
        }
        cbMez_Pag->clear();
        for (; !rs.eof(); rs.moveNext())
            cbMez_Pag->addItem(testo(rs.fields(0).value()));
        // Chosen as in FillTipo_Descr: an exact match, else the first entry for an empty text,
        // else the stored text itself, even though the list does not have it.
        const int index = cbMez_Pag->findText(mezzo, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index >= 0 || mezzo.isEmpty())
            cbMez_Pag->setCurrentIndex(std::max(0, index));
        else
            cbMez_Pag->setEditText(mezzo);
    });
}

void frmModPagamenti::bloccaCampi()
{
    // The lock box is not in the list, nor are Ok and Annulla: a locked instalment can be unlocked
    // again, and the lock itself saved.
    const bool on = !cckBloccata->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{dtpData_Scad, cbTipo_Descr, txtSegno, txtImporto_Scad,
                                                            cmdSaldo, cckPagato, dtpData_Pag, cbMez_Pag,
                                                            txtConto_bancario, txtNote})
        control->setEnabled(on);
    core::skipFailure([this] { ModGenerale::CtrlEnabledText(this); });
}

void frmModPagamenti::ImpostaSegno()
{
    // The kind proposes a sign only while there is no amount. Once one is typed or loaded, its
    // sign is the user's or the row's and a change of kind must not turn it.
    if (!txtImporto_Scad->text().isEmpty())
        return;
    txtSegno->setText(cbTipo_Descr->currentText().compare(QLatin1String("Rimborso"), Qt::CaseInsensitive) == 0
                          ? QStringLiteral("-")
                          : QStringLiteral("+"));
}

void frmModPagamenti::CambiaSegno()
{
    // The sign belongs to the amount, so it cannot be flipped where the amount cannot be edited,
    // as on a locked instalment.
    if (!txtImporto_Scad->isEnabled() || txtImporto_Scad->isReadOnly())
        return;
    txtSegno->setText(txtSegno->text() == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+"));
    // With the focus in the amount box, leaving it later runs importoLasciato, which checks a
    // "Saldo" against the new sign.
    txtImporto_Scad->setFocus();
}

void frmModPagamenti::CalcolaSaldo()
{
    guarded(QStringLiteral("frmModPagamenti_CalcolaSaldo"), [&] {
        const vb::Currency saldo = payments::saldoDocumento(docId_, movCassa_, pagId_);
        // A balance of -120 is written as 120 with "-" beside it, the same split the load uses. If
        // the balance cannot be worked out, neither box is touched.
        txtImporto_Scad->setText(importo(saldo < vb::Currency() ? -saldo : saldo));
        txtSegno->setText(saldo < vb::Currency() ? QStringLiteral("-") : QStringLiteral("+"));
    });
}

// A "Saldo" keeps its kind only with the amount that settles the document.
void frmModPagamenti::saldoCoerente()
{
    if (cbTipo_Descr->currentText() != QLatin1String("Saldo"))
        return;
    guarded(QStringLiteral("frmModPagamenti_txtImporto_Scad_LostFocus"), [&] {
        // An amount that is no money is left as typed, for the save to
        // refuse with its message; nothing is compared with it.
        const std::optional<vb::Currency> typed = txtImporto_Scad->exactValue();
        if (!typed)
            return;
        // CalcolaSaldo writes over both boxes, so what the user typed is kept here to be put back
        // if it differs.
        const QString typedText = txtImporto_Scad->text();
        const QString typedSign = txtSegno->text();
        CalcolaSaldo();
        const std::optional<vb::Currency> proposed = txtImporto_Scad->exactValue();
        // The comparison includes the sign. With a balance of 100, a typed "+" 100 stays "Saldo",
        // while 80, or 100 with "-", is restored and its kind becomes "Rata".
        if (proposed && conSegno(txtSegno->text(), *proposed) == conSegno(typedSign, *typed))
            return;
        txtImporto_Scad->setText(typedText);
        txtSegno->setText(typedSign);
        // This sends the combo's change signal again, but "Rata" does not start a new calculation,
        // so the restored amount stays.
        cbTipo_Descr->setEditText(QStringLiteral("Rata"));
    });
}

bool frmModPagamenti::ControllaCampi()
{
    // The result is true when something is wrong, and cmdOk_Click stops on true. The three checks
    // below all run, so the user hears of each field to correct in one go.
    bool failed = false;
    const QString title = QStringLiteral("Salva pagamento");
    if (const core::NumberReading amount = txtImporto_Scad->reading(); amount.refused()) {
        core::refuseBox(txtImporto_Scad, amount.refusal, title);
        failed = true;
    }
    if (cbTipo_Descr->currentText().isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Inserire un tipo!"), title);
        failed = true;
    }
    if (cbMez_Pag->currentText().isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Inserire un mezzo di pagamento!"), title);
        failed = true;
    }
    // The offers to store a new kind or means come only when the fields have passed, so nobody is
    // asked about an instalment that will not be saved yet.
    if (!failed && !nuoviCodici())
        failed = true;
    return failed;
}

// A kind or means typed that no row has is offered for later use; the rows
// are written by the save, in the instalment's own transaction. False when
// the look-up failed (and was told).
bool frmModPagamenti::nuoviCodici()
{
    // Both are emptied first, so that an offer accepted in an earlier attempt does not reach this
    // save after the text was changed.
    nuovoTipo_.clear();
    nuovoMezzo_.clear();
    return guarded(QStringLiteral("frmModPagamenti_ControllaCampi"), [&] {
        const QString tipo = cbTipo_Descr->currentText();
        // The question is asked only when no row has the text, and only the answer 6 records it in
        // nuovoTipo_. Any other answer still lets the instalment be saved with the typed kind,
        // which is just not added to the list.
        if (core::valueBound(QStringLiteral("SELECT COUNT(*) FROM TIPO WHERE DESCRIZIONE=?"), {tipo}).toLong() == 0
            && ModDocumenti::YesNO(QStringLiteral("Il tipo selezionato non esiste. Si desidera salvarlo per un "
                                                  "successivo utilizzo?"),
                                   QStringLiteral("Salva pagamento"))
                   == 6)
            nuovoTipo_ = tipo;
        // The means goes through the same steps on its own, so one of the two texts can be
        // accepted and the other declined.
        const QString mezzo = cbMez_Pag->currentText();
        if (core::valueBound(QStringLiteral("SELECT COUNT(*) FROM MEZZI_PAGAMENTO WHERE DESCRIZIONE=?"), {mezzo})
                    .toLong()
                == 0
            && ModDocumenti::YesNO(QStringLiteral("Il mezzo di pagamento selezionato non esiste. Si desidera salvarlo "
                                                  "per un successivo utilizzo?"),
                                   QStringLiteral("Salva pagamento"))
                   == 6)
            nuovoMezzo_ = mezzo;
    });
}

// The save's own check of the amount, in its words: an empty box asks for
// an amount, a text that is no amount for a correct one.
bool frmModPagamenti::importoSalvabile()
{
    // After Ok the amount has already passed ControllaCampi; this check matters for the save on
    // closing, which skips that method.
    const core::NumberReading amount = txtImporto_Scad->reading();
    if (!amount.refused())
        return true;
    ModDocumenti::MsgErrore(txtImporto_Scad->text().trimmed().isEmpty() ? QStringLiteral("Inserire un importo.")
                                                                         : amount.refusal);
    return false;
}

bool frmModPagamenti::Salva()
{
    // It turns true only at the very end of the guarded block, so a refused amount, a failed write
    // and an error on the way all return false.
    bool saved = false;
    if (!load_.whole())
        return false;
    guarded(QStringLiteral("frmModPagamenti_Salva"), [&] {
        if (!importoSalvabile())
            return;
        // Read again after importoSalvabile has accepted it, which is what allows amount.exact to
        // be used below without a test.
        const core::NumberReading amount = txtImporto_Scad->reading();
        payments::RataEditor r;
        // In an insert the id goes out as 0, whatever pagId_ holds, so that no existing instalment
        // is named.
        r.pagId = ModGlobali::OperazioneCorrente == QLatin1String("ins") ? 0 : pagId_;
        r.fattId = docId_;
        r.movimento = movCassa_;
        r.dataScad = dtpData_Scad->value().toDate();
        r.importo = conSegno(txtSegno->text(), *amount.exact);
        r.tipo = cbTipo_Descr->currentText();
        r.pagata = cckPagato->isChecked();
        // The picker holds a date even when hidden, so it is passed on only for a paid instalment;
        // otherwise dataPag keeps its default.
        if (r.pagata)
            r.dataPag = dtpData_Pag->value().toDate();
        r.mezPag = cbMez_Pag->currentText();
        r.contoBancario = txtConto_bancario->text();
        r.note = txtNote->toPlainText();
        r.bloccata = cckBloccata->isChecked();
        // Empty unless the user accepted the offers in nuoviCodici.
        r.nuovoTipo = nuovoTipo_;
        r.nuovoMezzo = nuovoMezzo_;
        if (!payments::salvaRata(r, QStringLiteral("frmModPagamenti_Salva")))
            return;
        // Lowered only after the write has succeeded: after a failure the window still knows that
        // it holds unsaved input.
        changed_ = false;
        saved = true;
    });
    return saved;
}

void frmModPagamenti::cmdOk_Click()
{
    if (ControllaCampi())
        return;
    if (!Salva())
        return;
    // Set only after a successful save, because the caller takes "ok" to mean that the row was
    // written. Hiding instead of closing keeps closeEvent and its question out of the way.
    Text1->setText(QStringLiteral("ok"));
    hide();
}

void frmModPagamenti::cmdAnnulla_Click()
{
    // The edits are given up on purpose, so the flag goes down before the window hides.
    changed_ = false;
    Text1->setText(QStringLiteral("annulla"));
    hide();
}

bool frmModPagamenti::confermato()
{
    // An empty text counts as no, so a window closed without a save is not confirmed.
    return Text1->text() == QLatin1String("ok");
}

QString frmModPagamenti::domandaChiusura() const
{
    // The table name is one of two fixed texts, chosen by the same "E" test as in the load; the
    // document's id is bound as a parameter.
    const bool entrate = movCassa_ == QLatin1String("E");
    const QString table = entrate ? QStringLiteral("FATTURE") : QStringLiteral("DOC_ENTRATA");
    ado::Recordset doc = core::queryBound(QStringLiteral("SELECT CONTO_ID, FATT_NUM, DATA_FATT FROM ") + table
                                              + QStringLiteral(" WHERE FATT_ID=?"),
                                          {vb::Variant(docId_)});
    // Fields are read by position: 0 is the account, 1 the number, 2 the date. If the document is
    // not found the pieces stay empty, and the question can still be put together.
    const auto campo = [&](int i) { return doc.eof() ? QString() : testo(doc.fields(i).value()); };
    const vb::Variant data = doc.eof() ? vb::Variant() : doc.fields(2).value();
    const QString dataFatt = data.isNull() || data.isEmpty() ? QString() : vb::Format(data, QStringLiteral("dd/MM/yyyy"));
    QString text = QStringLiteral("Salvare la scadenza tipo ") + cbTipo_Descr->currentText() + QStringLiteral(" del ")
                   + vb::Format(dtpData_Scad->value(), QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" di ")
                   + txtImporto_Scad->text() + QStringLiteral("\r\n");
    // The two movements word the sentence differently: an outgoing document names its account
    // first, an incoming one names it last, as the destination account.
    if (entrate)
        text += QStringLiteral(" del documento in uscita conto ") + campo(0) + QStringLiteral(" numero ") + campo(1)
                + QStringLiteral(" del ") + dataFatt;
    else
        text += QStringLiteral(" del documento in entrata numero ") + campo(1) + QStringLiteral(" del ") + dataFatt
                + QStringLiteral(" conto di destinazione ") + campo(0);
    return text + QStringLiteral("?");
}

void frmModPagamenti::closeEvent(QCloseEvent* event)
{
    // The closing asks about what was typed, the box the user is in left
    // first.
    if (!widgets::finishTypingInFocus(this)) {
        event->ignore();
        return;
    }
    if (modificato()) {
        QString question;
        core::guarded(QStringLiteral("frmModPagamenti_Form_Unload"), [&] { question = domandaChiusura(); });
        // Any answer but 6 goes on to the accept below: the edits are dropped and Text1 is not set
        // to "ok".
        if (ModDocumenti::YesNO(question, QStringLiteral("Salva scadenza")) == 6) {
            // The save asked on closing is the save alone, without Ok's
            // checks and its offers of a new type or means: it checks the
            // amount in its own words. An amount it refuses, or a write that
            // failed, keeps the window open with the user's input.
            nuovoTipo_.clear();
            nuovoMezzo_.clear();
            if (!Salva()) {
                event->ignore();
                return;
            }
            Text1->setText(QStringLiteral("ok"));
        }
    }
    // Lowered on each path that really closes, so a later close of the same window does not ask
    // again about input already saved or dropped.
    changed_ = false;
    event->accept();
}

void frmModPagamenti::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        // A failure to open the help page is skipped, so it does not disturb the editing.
        core::skipFailure([] { core::help().CaricaGuida(1020); });
        return;
    }
    QWidget::keyReleaseEvent(event);
}

bool frmModPagamenti::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtImporto_Scad) {
        if (event->type() == QEvent::FocusIn) {
            // The whole amount is selected on entry, so that typing replaces it.
            ModGenerale::SelectText(txtImporto_Scad);
        } else if (event->type() == QEvent::FocusOut) {
            // Reports the leaving, which the callback registered in buildControls answers with
            // importoLasciato.
            widgets::typingLeft(txtImporto_Scad);
        }
    } else if (watched == txtSegno) {
        if (event->type() == QEvent::MouseButtonRelease) {
            // The flip comes first and the check second: a "Saldo" of 100 turned to -100 may no
            // longer settle the document, and saldoCoerente then restores the typed values as a
            // "Rata".
            CambiaSegno();
            saldoCoerente();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                CambiaSegno();
                // The key is used up here, so Enter on the sign box only flips the sign. The check
                // of a "Saldo" follows when the amount box, which now has the focus, is left.
                return true;
            }
        }
    } else if (watched == cbTipo_Descr->lineEdit() && event->type() == QEvent::FocusOut) {
        widgets::typingLeft(cbTipo_Descr);
    }
    // What was only observed above goes on to its control as usual.
    return QWidget::eventFilter(watched, event);
}
