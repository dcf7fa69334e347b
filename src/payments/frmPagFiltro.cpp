/*
 * Holds the payment filter's criteria in on-screen controls, turns them into a query and a
 * description, and remembers the last applied set. Applying copies the controls into salvato_,
 * hides the window and passes the query text on to open the payments list. On activation the
 * account list is refilled and salvato_ is written back to the controls, so edits that were not
 * applied are dropped. The party and payment-means boxes look each other up through their change
 * handlers, which eventiAttivi_ switches off during construction and while a means lookup runs.
 */
#include "payments/frmPagFiltro.h"

#include "core/captionbox.h"
#include "core/childwindows.h"
#include "core/controls.h"
#include "core/dialogkeys.h"
#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/numberboxes.h"
#include "core/helppages.h"
#include "core/menustate.h"
#include "core/pickers.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/windowkinds.h"
#include "core/windowopeners.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/vb/variant.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/style.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QSignalBlocker>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using core::guarded;
using core::skipFailure;
using payments::FiltroPag;
using payments::RigaDate;

namespace {

// Window size in twips; widgets::twips converts it where the window is sized, while
// GetSettingsForm receives the plain numbers.
constexpr int Width = 8235;
constexpr int Height = 8145;

// These texts are stored in the filter and compared literally in formatoPeriodo, and mostraFiltro
// finds the saved one by its position here. A changed text must be changed in both places.
const QStringList Periodi{QStringLiteral("Per Anno"), QStringLiteral("Per Mese"), QStringLiteral("Per Data")};

// A partially checked box counts as not ticked.
bool spuntato(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

void spunta(QCheckBox* box, bool ticked)
{
    box->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Gives the position of the checked button in its list, which is also the option index because
// buildControls appends them in index order. With none checked it gives -1, so callers must handle
// that before using it as an index.
int scelta(const QList<QRadioButton*>& options)
{
    for (int i = 0; i < options.size(); ++i)
        if (options.at(i)->isChecked())
            return i;
    return -1;
}

// The day a picker holds, with the time cut off: 10 March 15:30 becomes 10 March 00:00. A null or
// empty value gives the zero date. dataMostrata keeps the time instead.
vb::Date dataDi(const widgets::DatePicker* picker)
{
    const vb::Variant value = picker->value();
    return value.isNull() || value.isEmpty() ? vb::Date() : vb::DateValue(value.toDate());
}

// The date and time a picker shows, the zero date when it shows none.
vb::Date dataMostrata(const widgets::DatePicker* picker)
{
    const vb::Variant value = picker->value();
    return value.isNull() ? vb::Date() : value.toDate();
}

// The id a code box holds; 0 when it holds none.
long idIn(const QLineEdit* box)
{
    return long(core::asNumberBox(box)->value().value_or(0));
}

// Chooses how a date is displayed for a period kind: a year, a month with its year, or the full
// day. A text other than the first two kinds gets the full day. Only the display format depends on
// this; the picker still holds a whole date.
QString formatoPeriodo(const QString& periodo)
{
    if (periodo == QLatin1String("Per Anno"))
        return QStringLiteral("yyyy");
    if (periodo == QLatin1String("Per Mese"))
        return QStringLiteral("MM/yyyy");
    return QStringLiteral("dd/MM/yyyy");
}

} // namespace

// The order matters: controls first, then default choices and an empty saved filter, then one
// explicit pass of aggiornaStato to match the inputs to their boxes. Activation is followed last,
// when there is a saved filter to show.
frmPagFiltro::frmPagFiltro(QWidget* parent) : QWidget(parent)
{
    windowkinds::mark(this, WindowKind::frmPagFiltro);
    setWindowTitle(QStringLiteral("Cerca scadenza/e"));
    buildControls();
    guarded(QStringLiteral("frmPagFiltro_Form_Load"), [&] {
        resize(widgets::twips(Width), widgets::twips(Height));
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QString::number(Width), QString::number(Height));
        // Fixed after GetSettingsForm, so the window keeps the design size whatever size that call
        // gave it.
        setFixedSize(widgets::twips(Width), widgets::twips(Height));
        optMovimento[0]->setChecked(true);
        optTipoDoc[2]->setChecked(true);
        optStatoPag[0]->setChecked(true);
        CancellaImpostazioni();
    });
    aggiornaStato();
    // Until this point the party and means handlers return at once, so building and resetting the
    // form starts no database lookup.
    eventiAttivi_ = true;
    childwindows::followActivationFromFirstShow(this, [this] { Form_Activate(); });
}

frmPagFiltro::~frmPagFiltro()
{
    ModGenerale::SaveSettingsForm(this);
}

// Creates the controls first and connects their signals afterwards, so the texts and list entries
// set while building do not reach the handlers connected here.
void frmPagFiltro::buildControls()
{
    using core::make;
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    auto* frMov = make<QGroupBox>(this, QStringLiteral("frMovimento"), QStringLiteral("Movimento"), 120, 60, 3900, 600);
    const char* const movimenti[] = {"Entrate", "Uscite", "Tutte"};
    for (int i = 0; i < 3; ++i)
        optMovimento << core::option(frMov, QStringLiteral("optMovimento"), QLatin1String(movimenti[i]),
                                     240 + i * 1300, 270, 1200);
    // The third option exists but cannot be picked by the user. filtroCorrente treats index 2 as
    // 0, and SalvaImpostazioni keeps the earlier saved choice in that case.
    optMovimento[2]->setVisible(false);
    auto* frTipo = make<QGroupBox>(this, QStringLiteral("frTipoDoc"), QStringLiteral("Tipo Documenti"), 4140, 60,
                                   3960, 600);
    const char* const tipi[] = {"Fatture", "Ricevute fiscali", "Tutti"};
    const int tipiLeft[] = {120, 1320, 3000};
    for (int i = 0; i < 3; ++i)
        optTipoDoc << core::option(frTipo, QStringLiteral("optTipoDoc"), QLatin1String(tipi[i]), tipiLeft[i], 270,
                                   i == 1 ? 1650 : 1000);

    auto* frame = make<QGroupBox>(this, QStringLiteral("Frame1"), {}, 120, 720, 7980, 6600);
    const auto etichetta = [&](const char* text, int top) {
        core::label(frame, QString(), QString::fromUtf8(text), 120, top + 30);
    };
    etichetta("Cliente", 240);
    cckTuttiClienti = core::checkBox(frame, QStringLiteral("cckTuttiClienti"), QStringLiteral("Tutti"), 1560, 240, 800);
    txtAlias = core::textBox(frame, QStringLiteral("txtAlias"), 2400, 220, 1380);
    core::showFromStart(txtAlias);
    CmdCercaAnag = make<QPushButton>(frame, QStringLiteral("CmdCercaAnag"), QStringLiteral("..."), 3800, 220, 330, 300);
    txtCliente = make<QPlainTextEdit>(frame, QStringLiteral("txtCliente"), {}, 4200, 120, 3660, 960);
    txtCliente->setReadOnly(true);

    etichetta("Conto", 1200);
    cckTuttiContoDoc = core::checkBox(frame, QStringLiteral("cckTuttiContoDoc"), QStringLiteral("Tutti"), 1560, 1200,
                                      800);
    cmbConto_ID = make<QComboBox>(frame, QStringLiteral("cmbConto_ID"), {}, 2400, 1170, 1380, 315);
    cmbConto_ID->setEditable(true);

    etichetta("Numero", 1680);
    cckTuttiNumDoc = core::checkBox(frame, QStringLiteral("cckTuttiNumDoc"), QStringLiteral("Tutti"), 1560, 1680, 800);
    txtFatt_Num = core::textBox(frame, QStringLiteral("txtFatt_Num"), 2400, 1660, 1380);

    // Builds one date row: the "all" box, the period kind and the two pickers. The last four
    // parameters are references to the member pointers, so each call fills in the members for its
    // row. The suffix makes the object names: "DataDoc" gives cmbSetDataDoc, dtpDataDocDal and
    // dtpDataDocAl.
    const auto rigaData = [&](const char* text, const char* suffix, int top, QCheckBox*& box, QComboBox*& combo,
                              widgets::DatePicker*& dal, widgets::DatePicker*& al) {
        etichetta(text, top);
        box = core::checkBox(frame, QStringLiteral("cckTutti%1").arg(QLatin1String(suffix)), QStringLiteral("Tutte"),
                             1560, top, 800);
        combo = make<QComboBox>(frame, QStringLiteral("cmbSet%1").arg(QLatin1String(suffix)), {}, 2400, top - 30, 1380,
                                315);
        combo->addItems(Periodi);
        core::label(frame, QString(), QStringLiteral("dal"), 3900, top + 30);
        dal = make<widgets::DatePicker>(frame, QStringLiteral("dtp%1Dal").arg(QLatin1String(suffix)), {}, 4260,
                                        top - 30, 1600, 315);
        core::label(frame, QString(), QStringLiteral("al"), 5980, top + 30);
        al = make<widgets::DatePicker>(frame, QStringLiteral("dtp%1Al").arg(QLatin1String(suffix)), {}, 6240, top - 30,
                                       1600, 315);
    };
    rigaData("Data documento", "DataDoc", 2160, cckTuttiDataDoc, cmbSetDataDoc, dtpDataDocDal, dtpDataDocAl);
    cckTuttiDataDoc->setObjectName(QStringLiteral("cckTuttiDataDoc"));
    rigaData("Data scadenza", "DataScad", 2640, cckTuttiDataScad, cmbSetDataScad, dtpDataScadDal, dtpDataScadAl);
    cckTuttiDataScad->setObjectName(QStringLiteral("cckTuttiDataScad"));
    rigaData("Data pagamento", "DataPag", 3120, cckTuttiDataPag, cmbSetDataPag, dtpDataPagDal, dtpDataPagAl);
    cckTuttiDataPag->setObjectName(QStringLiteral("cckTuttiDataPag"));

    etichetta("Mezzo di pagamento", 3600);
    cckTuttiMezPag = core::checkBox(frame, QStringLiteral("cckTuttiMezPag"), QStringLiteral("Tutti"), 1560, 3720, 800);
    txtMezPagID = core::numberBox(frame, QStringLiteral("txtMezPagID"),
                                  core::NumberRule::code(QStringLiteral("Mezzo di pagamento")), 2400, 3700, 700);
    CmdCercaMezPag = make<QPushButton>(frame, QStringLiteral("CmdCercaMezPag"), QStringLiteral("..."), 3120, 3700, 330,
                                       300);
    txtMezPag = make<QPlainTextEdit>(frame, QStringLiteral("txtMezPag"), {}, 3540, 3600, 4320, 540);
    txtMezPag->setReadOnly(true);

    etichetta("Stato del pagamento", 4260);
    // Created in index order, placed in the order they stand on screen.
    const int posizione[] = {0, 3, 2, 5, 6, 1, 4, 7};
    // The list index is the state number given to statoPagamento, while posizione gives the row on
    // screen. State 1 stands in row 3, at 4260 + 3 * 270 = 5070, and state 5 in row 1, at 4530.
    // Reordering the screen means changing posizione, not the order of creation, because saved
    // filters and presets use the index.
    for (int i = 0; i < 8; ++i) {
        const QString caption = i == 0 ? QStringLiteral("Qualunque") : payments::statoPagamento(i);
        optStatoPag << core::option(frame, QStringLiteral("optStatoPag"), caption, 2400, 4260 + posizione[i] * 270,
                                    5400);
    }

    CmdOk = make<QPushButton>(this, QStringLiteral("CmdOk"), QStringLiteral("&Applica"), 4920, 7500, 1500, 375);
    CmdAnnulla = make<QPushButton>(this, QStringLiteral("CmdAnnulla"), QStringLiteral("&Chiudi"), 6540, 7500, 1500, 375);
    // The hidden group keeps the party id in a real number box, so that setting the id from code
    // sends textChanged and runs the lookup in txtAna_ID_Change.
    frHide = make<QGroupBox>(this, QStringLiteral("frHide"), {}, 0, 0, 100, 100);
    frHide->setVisible(false);
    txtAna_ID = core::numberBox(frHide, QStringLiteral("txtAna_ID"), core::NumberRule::code(QStringLiteral("Cliente")),
                                0, 0, 100, 100);
    Text1 = make<QLineEdit>(frHide, QStringLiteral("Text1"), {}, 0, 0, 100, 100);
    widgets::Look::apply(this);

    for (QCheckBox* box : {cckTuttiClienti, cckTuttiContoDoc, cckTuttiNumDoc, cckTuttiDataDoc, cckTuttiDataScad,
                           cckTuttiDataPag, cckTuttiMezPag})
        connect(box, &QCheckBox::toggled, this, [this] { aggiornaStato(); });
    for (int i = 0; i < 3; ++i) {
        const RigaData riga = righe(i);
        // The row is captured by value: it is a local of this loop pass, and its pointers stay
        // valid as long as the controls do. Both pickers change format together.
        connect(riga.periodo, &QComboBox::currentTextChanged, this, [riga](const QString& periodo) {
            riga.dal->setCustomFormat(formatoPeriodo(periodo));
            riga.al->setCustomFormat(formatoPeriodo(periodo));
        });
        // The filter goes on the picker's inner edit, since eventFilter compares the sender of
        // FocusOut with that edit and not with the picker.
        for (widgets::DatePicker* picker : {riga.dal, riga.al})
            picker->edit()->installEventFilter(this);
    }
    // An emptied number means all numbers. Ticking the box also runs aggiornaStato, which makes
    // the field read-only until the box is unticked.
    connect(txtFatt_Num, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            spunta(cckTuttiNumDoc, true);
    });
    connect(txtAlias, &QLineEdit::textChanged, this, [this] { txtAlias_Change(); });
    connect(txtAna_ID, &QLineEdit::textChanged, this, [this] { txtAna_ID_Change(); });
    connect(txtMezPagID, &QLineEdit::textChanged, this, [this] { txtMezPagID_Change(); });
    connect(txtMezPag, &QPlainTextEdit::textChanged, this, [this] { txtMezPag_Change(); });
    connect(CmdCercaAnag, &QPushButton::clicked, this,
            [this] { skipFailure([this] { core::pickers().CaricaAnag(this, {}); }); });
    connect(CmdCercaMezPag, &QPushButton::clicked, this,
            [this] { skipFailure([this] { core::pickers().CaricaMezPag(this); }); });
    connect(CmdOk, &QPushButton::clicked, this, [this] { AttivaFiltro(); });
    connect(CmdAnnulla, &QPushButton::clicked, this, [this] {
        // The same mark that closeEvent leaves in Text1, so leaving by the button and by the close
        // box look alike to a reader of that field.
        Text1->setText(QStringLiteral("annulla"));
        childwindows::hide(this);
    });
    core::closeOnEscape(this);
    for (QLineEdit* box : {txtAlias, txtMezPagID})
        box->installEventFilter(this);
}

// Maps a row index to its controls: 0 document date, 1 due date, any other value payment date. The
// arrays of criteria in the methods below list their rows in this same order, and eventFilter
// gives row 1 its own comparison, so the order must not change in one place alone.
frmPagFiltro::RigaData frmPagFiltro::righe(int index) const
{
    switch (index) {
    case 0: return {cckTuttiDataDoc, cmbSetDataDoc, dtpDataDocDal, dtpDataDocAl};
    case 1: return {cckTuttiDataScad, cmbSetDataScad, dtpDataScadDal, dtpDataScadAl};
    default: return {cckTuttiDataPag, cmbSetDataPag, dtpDataPagDal, dtpDataPagAl};
    }
}

// Derives the state of the inputs from the "all" boxes; it runs on each toggle of such a box. A
// ticked box makes its text inputs read-only, and disables its lists, pickers and search buttons.
// The values stay in place, so unticking brings them back into use.
void frmPagFiltro::aggiornaStato()
{
    txtAlias->setReadOnly(spuntato(cckTuttiClienti));
    CmdCercaAnag->setEnabled(!spuntato(cckTuttiClienti));
    cmbConto_ID->setEnabled(!spuntato(cckTuttiContoDoc));
    txtFatt_Num->setReadOnly(spuntato(cckTuttiNumDoc));
    for (int i = 0; i < 3; ++i) {
        const RigaData riga = righe(i);
        const bool on = !spuntato(riga.tutte);
        riga.periodo->setEnabled(on);
        riga.dal->setEnabled(on);
        riga.al->setEnabled(on);
    }
    txtMezPagID->setReadOnly(spuntato(cckTuttiMezPag));
    CmdCercaMezPag->setEnabled(!spuntato(cckTuttiMezPag));
    skipFailure([this] { ModGenerale::CtrlEnabledText(this); });
}

void frmPagFiltro::Form_Activate()
{
    guarded(QStringLiteral("frmPagFiltro_Form_Activate"), [&] {
        // The list is filled before the restore, because mostraFiltro looks the saved account up
        // in it.
        ModDocumenti::FillComboConti(cmbConto_ID, 0, 0);
        RipristinaImpostazioni();
        skipFailure([this] { core::menus().ImpostaMenu(this); });
    });
}

// Reads the controls as they stand now, not salvato_. Values are taken even when their "all" box
// is ticked; the flag travels beside them. Where no option is checked the -1 from scelta becomes
// 0, so the indices are never negative.
FiltroPag frmPagFiltro::filtroCorrente() const
{
    FiltroPag f;
    f.movimentoIdx = scelta(optMovimento) == 1 ? 1 : 0;
    f.tipoDocIdx = std::max(0, scelta(optTipoDoc));
    f.tuttiClienti = spuntato(cckTuttiClienti);
    f.alias = txtAlias->text();
    f.anaId = idIn(txtAna_ID);
    f.tuttiConti = spuntato(cckTuttiContoDoc);
    f.conto = cmbConto_ID->currentText();
    f.tuttiNumeri = spuntato(cckTuttiNumDoc);
    f.numero = txtFatt_Num->text();
    RigaDate* rows[] = {&f.dataDoc, &f.dataScad, &f.dataPag};
    for (int i = 0; i < 3; ++i) {
        const RigaData riga = righe(i);
        rows[i]->tutte = spuntato(riga.tutte);
        rows[i]->periodo = riga.periodo->currentText();
        rows[i]->dal = dataDi(riga.dal);
        rows[i]->al = dataDi(riga.al);
    }
    f.tuttiMezzi = spuntato(cckTuttiMezPag);
    f.mezPagId = txtMezPagID->text();
    f.mezPag = txtMezPag->toPlainText();
    f.statoPagIdx = std::max(0, scelta(optStatoPag));
    return f;
}

// Writes a filter back mostly through the controls' own handlers. The party id and the means id
// are not written here: the alias text and the means description lead to them through
// txtAlias_Change and txtMezPag_Change. An option index outside its list falls back to a default
// button.
void frmPagFiltro::mostraFiltro(const FiltroPag& f)
{
    // Each control on its own: one that refuses its value leaves the rest
    // to be restored; a box before its inputs, a kind before its dates.
    skipFailure([&] { optMovimento.value(f.movimentoIdx, optMovimento[0])->setChecked(true); });
    skipFailure([&] { optTipoDoc.value(f.tipoDocIdx, optTipoDoc[2])->setChecked(true); });
    skipFailure([&] { spunta(cckTuttiClienti, f.tuttiClienti); });
    skipFailure([&] { txtAlias->setText(f.alias); });
    skipFailure([&] { spunta(cckTuttiContoDoc, f.tuttiConti); });
    skipFailure([&] {
        const int index = cmbConto_ID->findText(f.conto, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        // findText gives -1 for an account that is not in the list. That clears the selection, and
        // the saved name is then put in as typed text so that the criterion is not lost.
        cmbConto_ID->setCurrentIndex(index);
        if (index < 0)
            cmbConto_ID->setEditText(f.conto);
    });
    skipFailure([&] { spunta(cckTuttiNumDoc, f.tuttiNumeri); });
    skipFailure([&] { txtFatt_Num->setText(f.numero); });
    const RigaDate* rows[] = {&f.dataDoc, &f.dataScad, &f.dataPag};
    for (int i = 0; i < 3; ++i) {
        const RigaData riga = righe(i);
        skipFailure([&] { spunta(riga.tutte, rows[i]->tutte); });
        // An unknown period text has index -1, which is raised to 0, the yearly kind.
        skipFailure([&] { riga.periodo->setCurrentIndex(std::max(0, int(Periodi.indexOf(rows[i]->periodo)))); });
        skipFailure([&] {
            // A zero date means none was saved, so the picker keeps what it shows. After a reset
            // that is today, set by CancellaImpostazioni.
            if (rows[i]->dal != vb::Date())
                ModGenerale::ImpostaDTPicker(riga.dal, rows[i]->dal);
        });
        skipFailure([&] {
            if (rows[i]->al != vb::Date())
                ModGenerale::ImpostaDTPicker(riga.al, rows[i]->al);
        });
    }
    skipFailure([&] { spunta(cckTuttiMezPag, f.tuttiMezzi); });
    skipFailure([&] { txtMezPag->setPlainText(f.mezPag); });
    skipFailure([&] { optStatoPag.value(f.statoPagIdx, optStatoPag[0])->setChecked(true); });
}

// Resets salvato_ and the date pickers only. The other controls follow when RipristinaImpostazioni
// next shows salvato_.
void frmPagFiltro::CancellaImpostazioni()
{
    guarded(QStringLiteral("frmPagFiltro_CancellaImpostazioni"), [&] {
        FiltroPag reset;
        // Saved dates are zeroed while the pickers get today: mostraFiltro skips zero dates, so a
        // restore after the reset leaves today standing.
        for (RigaDate* riga : {&reset.dataDoc, &reset.dataScad, &reset.dataPag})
            riga->dal = riga->al = vb::Date();
        salvato_ = reset;
        const vb::Date oggi = vb::Today();
        for (int i = 0; i < 3; ++i) {
            ModGenerale::ImpostaDTPicker(righe(i).dal, oggi);
            ModGenerale::ImpostaDTPicker(righe(i).al, oggi);
        }
    });
}

void frmPagFiltro::RipristinaImpostazioni()
{
    mostraFiltro(salvato_);
}

// Takes the current controls as the new saved filter. The three option indices are read again
// through scelta, since filtroCorrente has already turned "none checked" into 0; here an absent
// choice keeps the earlier saved one.
void frmPagFiltro::SalvaImpostazioni()
{
    guarded(QStringLiteral("frmPagFiltro_SalvaImpostazioni"), [&] {
        const int movimento = scelta(optMovimento);
        const int tipo = scelta(optTipoDoc);
        const int stato = scelta(optStatoPag);
        FiltroPag f = filtroCorrente();
        f.movimentoIdx = movimento == 0 || movimento == 1 ? movimento : salvato_.movimentoIdx;
        f.tipoDocIdx = tipo >= 0 ? tipo : salvato_.tipoDocIdx;
        f.statoPagIdx = stato >= 0 ? stato : salvato_.statoPagIdx;
        // An empty number is saved as "0". Writing an empty text back on restore could fire the
        // handler that ticks the "all numbers" box; "0" does not.
        if (f.numero.isEmpty())
            f.numero = QStringLiteral("0");
        salvato_ = f;
    });
}

// Built from the controls at the moment of the call, so it also reflects edits that were not
// applied. If building throws, the assignment does not take place and the query is still the empty
// one declared above.
core::BoundQuery frmPagFiltro::CreaQueryFiltro()
{
    core::BoundQuery query;
    guarded(QStringLiteral("frmPagFiltro_CreaStringaFiltro"), [&] { query = payments::queryPagamenti(filtroCorrente()); });
    return query;
}

// Gives the SQL text alone; callers that need the whole bound query use CreaQueryFiltro.
QString frmPagFiltro::CreaStringaFiltro()
{
    return CreaQueryFiltro().sql;
}

// Describes the same live criteria that CreaQueryFiltro turns into a query, so the two agree when
// called without a change between them.
QString frmPagFiltro::CreaStringaLabel()
{
    QString text;
    guarded(QStringLiteral("frmPagFiltro_CreaStringaLabel"),
            [&] { text = payments::descrizioneFiltro(filtroCorrente()); });
    return text;
}

// Reports the controls closer to what they show than filtroCorrente does: an option group with
// nothing checked is nullopt instead of 0, movement index 2 stays 2, ids stay text, and dates keep
// their time of day.
FilterDialog::CriteriPagamenti frmPagFiltro::criteriPagamenti() const
{
    const auto opzione = [](const QList<QRadioButton*>& options) -> std::optional<int> {
        const int index = scelta(options);
        return index >= 0 ? std::optional<int>(index) : std::nullopt;
    };
    CriteriPagamenti c;
    c.movimento = opzione(optMovimento);
    c.tipoDoc = opzione(optTipoDoc);
    c.tuttiClienti = spuntato(cckTuttiClienti);
    c.anaId = txtAna_ID->text();
    c.alias = txtAlias->text();
    c.tuttiConti = spuntato(cckTuttiContoDoc);
    c.conto = cmbConto_ID->currentText();
    c.tuttiNumeri = spuntato(cckTuttiNumDoc);
    c.numero = txtFatt_Num->text();
    PeriodoCriteri* periodi[] = {&c.dataDoc, &c.dataScad, &c.dataPag};
    for (int i = 0; i < 3; ++i) {
        const RigaData riga = righe(i);
        PeriodoCriteri& periodo = *periodi[i];
        periodo.tutte = spuntato(riga.tutte);
        periodo.tipo = riga.periodo->currentIndex();
        // With the "all" box ticked the row reports the widest range its pickers allow, from the
        // minimum of the first to the maximum of the second, and ignores the dates shown.
        periodo.dal = periodo.tutte ? riga.dal->minDate() : dataMostrata(riga.dal);
        periodo.al = periodo.tutte ? riga.al->maxDate() : dataMostrata(riga.al);
    }
    c.tuttiMezzi = spuntato(cckTuttiMezPag);
    c.mezPagId = txtMezPagID->text();
    c.statoPag = opzione(optStatoPag);
    return c;
}

// Written as the user would: each box before its inputs, a kind before its
// dates, so that the controls' own rules run.
bool frmPagFiltro::rinominaConto(const QString& prima, const QString& dopo)
{
    bool rinominato = false;
    guarded(QStringLiteral("frmPagFiltro_rinominaConto"), [&] {
        // The account can be in two places, the box on screen and the saved filter, and they may
        // differ while edits are not applied. Each is renamed only if it held the old name; if
        // neither did, nothing is refilled and the result is false.
        const bool scelto = cmbConto_ID->currentText() == prima;
        const bool tenuto = salvato_.conto == prima;
        if (!scelto && !tenuto)
            return;
        // Read before the refill, which may change the text in the box. If only the saved filter
        // held the old name, the user's current text is put back as it was.
        const QString mostrato = scelto ? dopo : cmbConto_ID->currentText();
        // Keeps the combo silent while its list is rebuilt and the text reselected.
        const QSignalBlocker blocker(cmbConto_ID);
        ModDocumenti::FillComboConti(cmbConto_ID, 0, 0);
        const int index = int(cmbConto_ID->findText(mostrato, Qt::MatchFixedString | Qt::MatchCaseSensitive));
        cmbConto_ID->setCurrentIndex(index);
        if (index < 0)
            cmbConto_ID->setEditText(mostrato);
        if (tenuto)
            salvato_.conto = dopo;
        // Set last, so true means that the list, the box and the saved filter were all dealt with.
        rinominato = true;
    });
    return rinominato;
}

// Writes a caller's preset into the controls alone. salvato_ stays as it was until
// SalvaImpostazioni runs, so an activation before that shows the saved filter again. Optional
// parts that are absent leave their controls untouched, whereas the document type is set on every
// call, with index 2 for a value outside the list.
void frmPagFiltro::preimpostaPagamenti(const PresetPagamenti& preset)
{
    guarded(QStringLiteral("frmPagFiltro_preimpostaPagamenti"), [&] {
        if (preset.movimento)
            optMovimento.value(*preset.movimento, optMovimento[0])->setChecked(true);
        optTipoDoc.value(preset.tipoDoc, optTipoDoc[2])->setChecked(true);
        if (preset.dataDoc)
            preimpostaRiga(righe(0), *preset.dataDoc);
        if (preset.anaId > 0) {
            spunta(cckTuttiClienti, false);
            // Setting the id runs txtAna_ID_Change, which fills in the alias and the caption; an
            // id of 0 or less is taken as no party and skipped.
            txtAna_ID->setText(QString::number(preset.anaId));
        }
        if (preset.conto) {
            // The list must be filled first, because TrovaItem searches the entries of the combo.
            ModDocumenti::FillComboConti(cmbConto_ID, 0, 0);
            spunta(cckTuttiContoDoc, false);
            cmbConto_ID->setCurrentIndex(ModGenerale::TrovaItem(*preset.conto, cmbConto_ID, QString(), QString(), true));
        }
        if (preset.numero) {
            spunta(cckTuttiNumDoc, false);
            txtFatt_Num->setText(*preset.numero);
        }
        if (preset.dataScad)
            preimpostaRiga(righe(1), *preset.dataScad);
        if (preset.statoPag)
            optStatoPag.value(*preset.statoPag, optStatoPag[0])->setChecked(true);
    });
}

// The period kind comes before the dates, since its change sets the display format of both
// pickers.
void frmPagFiltro::preimpostaRiga(const RigaData& riga, const RigaDataPreset& preset)
{
    spunta(riga.tutte, preset.tutte);
    riga.periodo->setCurrentIndex(ModGenerale::TrovaItem(preset.periodo, riga.periodo, QString(), QString(), true));
    ModGenerale::ImpostaDTPicker(riga.dal, preset.dal);
    ModGenerale::ImpostaDTPicker(riga.al, preset.al);
}

// An empty account is turned into "all accounts" before anything is read, so the saved filter and
// the query both see it. Saving comes before the window hides, because the next activation
// restores from salvato_. The query text is then built from the controls, which still hold their
// values while hidden.
void frmPagFiltro::AttivaFiltro()
{
    guarded(QStringLiteral("frmPagFiltro_AttivaFiltro"), [&] {
        if (cmbConto_ID->currentText().isEmpty())
            spunta(cckTuttiContoDoc, true);
        SalvaImpostazioni();
        childwindows::hide(this);
        core::openers().CaricaPagamenti(CreaStringaFiltro());
    });
}

// ---------------------------------------------------------------------------
// Party and means of payment

void frmPagFiltro::txtAlias_Change()
{
    if (!eventiAttivi_)
        return;
    guarded(QStringLiteral("frmPagFiltro_txtAlias_Change"), [&] {
        if (txtAlias->text().isEmpty()) {
            // Cleared before the id is set, because that change runs txtAna_ID_Change at once.
            anagFiltro_ = {};
            txtAna_ID->setText(QStringLiteral("0"));
            txtCliente->setPlainText(documents::partyCaption(anagFiltro_));
            return;
        }
        const std::optional<long> id = documents::partyIdOfCode(txtAlias->text());
        // An unknown code empties the id box, and txtAna_ID_Change then turns the empty text into
        // "0" and clears the caption. The typed alias is not touched, so a code can be entered
        // letter by letter.
        txtAna_ID->setText(id ? QString::number(*id) : QString());
    });
}

// Settles the party from its id: an empty box becomes "0", an id below 1 clears the party, and a
// valid id loads the record and fills alias and caption. Its setText calls re-enter this handler
// or txtAlias_Change; the chain ends because QLineEdit sends textChanged only when the text really
// differs.
void frmPagFiltro::txtAna_ID_Change()
{
    if (!eventiAttivi_)
        return;
    guarded(QStringLiteral("frmPagFiltro_txtAna_ID_Change"), [&] {
        const QString text = txtAna_ID->text();
        const std::optional<double> typed = core::asNumberBox(txtAna_ID)->value();
        if (!typed) {
            txtAna_ID->setText(QStringLiteral("0"));
            return;
        }
        const long id = long(*typed);
        if (id < 1) {
            anagFiltro_ = {};
            // Texts such as "-3" are normalised to "0"; the check stops a text that is already "0"
            // from being written again.
            if (text != QLatin1String("0"))
                txtAna_ID->setText(QStringLiteral("0"));
            txtCliente->setPlainText(documents::partyCaption(anagFiltro_));
            return;
        }
        const std::optional<documents::TypeAnag> found =
            documents::partyWithAddress(id, ModDocumenti::IndirizzoFatturazione);
        if (!found) {
            // A party deleted since it was chosen: the code stays, as the
            // documents keep it in their own copy, and the caption says why.
            txtAna_ID->setText(QStringLiteral("0"));
            // Written after the id is reset, because the nested change caused by "0" first writes
            // the caption of an empty party and would otherwise replace this one.
            txtCliente->setPlainText(documents::partyGoneCaption());
            return;
        }
        const documents::TypeAnag& record = *found;
        anagFiltro_ = record;
        // If the stored alias differs from the typed one, txtAlias_Change runs and looks up the id
        // again; the same id causes no further change.
        txtAlias->setText(record.ALIAS);
        txtCliente->setPlainText(documents::partyCaption(record));
        if (record.ANA_ID != id)
            txtAna_ID->setText(QString::number(record.ANA_ID));
    });
}

// Keeps the description in step with the id. The flag is off during the work because setting the
// description would run txtMezPag_Change, which would write the id back. The returns inside leave
// only the lambda, so the flag is switched on again after it.
void frmPagFiltro::txtMezPagID_Change()
{
    if (!eventiAttivi_)
        return;
    eventiAttivi_ = false;
    guarded(QStringLiteral("frmPagFiltro_txtMezPagID_Change"), [&] {
        const QString id = txtMezPagID->text();
        if (id.isEmpty()) {
            txtMezPag->clear();
            return;
        }
        const std::optional<double> value = core::asNumberBox(txtMezPagID)->value();
        if (!value)
            return;
        const vb::Variant descr = core::valueBound(
            QStringLiteral("SELECT DESCRIZIONE FROM MEZZI_PAGAMENTO WHERE MEZ_ID=?"), {vb::Variant(long(*value))});
        txtMezPag->setPlainText(descr.isNull() || descr.isEmpty() ? QString() : descr.toString());
    });
    eventiAttivi_ = true;
}

// The opposite direction, used when mostraFiltro restores a description. If several means share
// it, the lowest MEZ_ID is taken: rows 3 and 7 with the same text give 3. An unknown description
// empties the id.
void frmPagFiltro::txtMezPag_Change()
{
    if (!eventiAttivi_)
        return;
    eventiAttivi_ = false;
    guarded(QStringLiteral("frmPagFiltro_txtMezPag_Change"), [&] {
        const QString descr = txtMezPag->toPlainText();
        if (descr.isEmpty()) {
            txtMezPagID->clear();
            return;
        }
        const vb::Variant id = core::valueBound(
            QStringLiteral("SELECT MEZ_ID FROM MEZZI_PAGAMENTO WHERE DESCRIZIONE=? ORDER BY MEZ_ID"), {descr});
        txtMezPagID->setText(id.isNull() || id.isEmpty() ? QString() : id.toString());
    });
    eventiAttivi_ = true;
}

// Takes a party id only while the window is visible. Unticking the "all" box afterwards runs
// aggiornaStato, which makes the alias editable and enables the search button.
void frmPagFiltro::InserisciAnag(long anaId)
{
    if (!isVisible())
        return;
    txtAna_ID->setText(QString::number(anaId));
    spunta(cckTuttiClienti, false);
}

// Refused also while the id box is read-only, which is how aggiornaStato leaves it when all means
// are selected.
void frmPagFiltro::InserisciMezPag(long mezId)
{
    if (!isVisible() || txtMezPagID->isReadOnly())
        return;
    txtMezPagID->setText(QString::number(mezId));
    spunta(cckTuttiMezPag, false);
}

// ---------------------------------------------------------------------------
// Window events

bool frmPagFiltro::eventFilter(QObject* watched, QEvent* event)
{
    // Both the main Enter key and the one on the numeric keypad count. On the alias and the means
    // id, Enter or a double click opens the picker, and the event is consumed so that the box does
    // not handle it too.
    const bool enter = event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    const bool doppio = event->type() == QEvent::MouseButtonDblClick;
    if ((enter || doppio) && watched == txtAlias) {
        skipFailure([this] { core::pickers().CaricaAnag(this, {}); });
        return true;
    }
    if ((enter || doppio) && watched == txtMezPagID) {
        skipFailure([this] { core::pickers().CaricaMezPag(this); });
        return true;
    }
    if (event->type() == QEvent::FocusOut) {
        // An "al" date before its "dal" date takes the "dal" date.
        for (int i = 0; i < 3; ++i) {
            const RigaData riga = righe(i);
            if (watched != riga.dal->edit() && watched != riga.al->edit())
                continue;
            skipFailure([&] {
                const vb::Variant dal = riga.dal->value();
                const vb::Variant al = riga.al->value();
                if (dal.isNull() || al.isNull())
                    return;
                // Due dates are compared by day, the other two rows with their time. With "dal" at
                // 10 March 15:00 and "al" at 10 March 08:00, the due-date row stays as it is,
                // while in the other rows "al" becomes 15:00.
                const bool prima = i == 1 ? vb::DateValue(al.toDate()) < vb::DateValue(dal.toDate())
                                          : al.toDate() < dal.toDate();
                if (prima)
                    riga.al->setValue(dal);
            });
        }
    }
    // Reached after a FocusOut as well, so the edit still gets its own handling once the dates
    // have been corrected.
    return QWidget::eventFilter(watched, event);
}

void frmPagFiltro::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        skipFailure([] { core::help().CaricaGuida(1020); });
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void frmPagFiltro::closeEvent(QCloseEvent* event)
{
    // Closed by the user it only hides; the main window's closing destroys it.
    Text1->setText(QStringLiteral("annulla"));
    // Ignoring the event keeps the object alive, and with it salvato_, which the next activation
    // shows again.
    event->ignore();
    childwindows::hide(this);
}
