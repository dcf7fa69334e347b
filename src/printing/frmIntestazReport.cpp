/*
 * Edits the letterhead of the reports (company name, logo with its label, three footer lines),
 * manages the stored logos and copies the letterhead onto existing documents chosen in a fold-out
 * panel. Form_Load fills the controls; later edits set changed_, which Ok and closing consult
 * before saving, while logoId_ holds the chosen logo. Saving and copying both take their data from
 * shownLetterhead, so a copy carries edits not yet saved. While the panel is open, Ok and Annulla
 * are disabled. The right to change data is tested both when controls are enabled and when an
 * action runs.
 */
#include "printing/frmIntestazReport.h"

#include "core/captionbox.h"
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
#include "core/numberboxes.h"
#include "core/placement.h"
#include "core/toolbars.h"
#include "core/windowkinds.h"
#include "platform/ui/ui.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/style.h"
#include "platform/widgets/toolbar.h"
#include "printing/logos.h"
#include "reports/printoptions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

using core::guarded;
using core::label;
using core::make;
using core::textBox;

namespace {

constexpr long HelpTopic = 1023;
// The client area with the option panel closed, and what the panel adds.
constexpr int FormWidth = 6750;
constexpr int ClosedHeight = 5880;
constexpr int PanelHeight = 2760;
constexpr int FieldLeft = 2520;
constexpr int FieldWidth = 4080;

QString routine(const char* name)
{
    return QStringLiteral("frmIntestazReport_") + QLatin1String(name);
}

// The document types of the panel's list after "Tutti i tipi", in order.
constexpr const char* TipiDoc[] = {"F", "R", "N", "B", "O", "P"};

} // namespace

// The order matters: cmdOk must exist before it is named as the dialog's button, and the controls
// before they are connected. Form_Load runs with the signals already live, so filling the boxes
// sets changed_ and CercaIntestazione has to clear it again.
frmIntestazReport::frmIntestazReport(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    windowkinds::mark(this, WindowKind::frmIntestazReport);
    setWindowTitle(QStringLiteral("Cambia intestazione dei documenti"));
    setWindowModality(Qt::ApplicationModal);
    buildControls();
    core::setDialogButtons(this, cmdOk, core::EscapeKey::Closes);
    widgets::Look::apply(this);
    connectControls();
    Form_Load();
}

frmIntestazReport::~frmIntestazReport() = default;

// ---- Controls --------------------------------------------------------------

void frmIntestazReport::buildControls()
{
    imlToolbarIcons = new widgets::ImageList(this);
    imlToolbarIcons->setObjectName(QStringLiteral("imlToolbarIcons"));
    Toolbar1 = make<widgets::Toolbar>(this, QStringLiteral("Toolbar1"));
    core::place(Toolbar1, 0, 0, FormWidth, 420);

    label(this, QStringLiteral("lblSocieta"), QStringLiteral("Nome società:"), 120, 600);
    txtSocieta = textBox(this, QStringLiteral("txtSocieta"), FieldLeft, 540, FieldWidth);
    core::showFromStart(txtSocieta);
    label(this, QStringLiteral("lblLogo"), QStringLiteral("Logo:"), 120, 1020);
    Image1 = make<QLabel>(this, QStringLiteral("Image1"), QString(), FieldLeft, 960, 3000, 1800);
    // The border takes part of the label's area, which is why showLogo measures contentsRect and
    // not the full size.
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label(this, QStringLiteral("lblLogo_Testo"), QStringLiteral("Etichetta per logo società:"), 120, 2940);
    txtLogo_Testo = textBox(this, QStringLiteral("txtLogo_Testo"), FieldLeft, 2880, FieldWidth);
    core::heading(this, QStringLiteral("lblPie_di_Pagina"), QStringLiteral("Piè di pagina report"), 120, 3420);
    label(this, QStringLiteral("lblPie_di_Pagina1"), QStringLiteral("Prima riga:"), 240, 3840);
    txtPie_di_Pagina1 = textBox(this, QStringLiteral("txtPie_di_Pagina1"), FieldLeft, 3780, FieldWidth);
    label(this, QStringLiteral("lblPie_di_Pagina2"), QStringLiteral("Seconda riga:"), 240, 4260);
    txtPie_di_Pagina2 = textBox(this, QStringLiteral("txtPie_di_Pagina2"), FieldLeft, 4200, FieldWidth);
    label(this, QStringLiteral("lblPie_di_Pagina3"), QStringLiteral("Terza riga:"), 240, 4680);
    txtPie_di_Pagina3 = textBox(this, QStringLiteral("txtPie_di_Pagina3"), FieldLeft, 4620, FieldWidth);

    cmdOpzioni = make<QPushButton>(this, QStringLiteral("cmdOpzioni"), QStringLiteral("A&pplica a..."), 120, 5280,
                                   1455, 435);
    cmdOk = make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"), 4020, 5280, 1215, 435);
    cmdAnnulla = make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), 5385, 5280, 1215,
                                   435);
    buildOptionPanel();
}

void frmIntestazReport::buildOptionPanel()
{
    // Created at the place it has when open, just below the closed window's height. With a margin
    // of 120 on each side it is 6750 - 240 = 6510 wide, and 2760 - 120 = 2640 high; TogliOpz uses
    // the same figures and must change with them. The controls inside are positioned relative to
    // this frame.
    frOpzioni = make<QGroupBox>(this, QStringLiteral("frOpzioni"), QStringLiteral("Applica l'intestazione ai documenti:"),
                                120, ClosedHeight, FormWidth - 240, PanelHeight - 120);
    label(frOpzioni, QStringLiteral("lblTipo"), QStringLiteral("tipo:"), 120, 420);
    cmbTipo = make<QComboBox>(frOpzioni, QStringLiteral("cmbTipo"), QString(), 720, 360, 2520, 315);
    label(frOpzioni, QStringLiteral("lblConti"), QStringLiteral("conto:"), 3420, 420);
    cmbConti = make<QComboBox>(frOpzioni, QStringLiteral("cmbConti"), QString(), 4080, 360, 2280, 315);
    optOpzioni[0] = core::option(frOpzioni, QStringLiteral("optOpzioni"), QStringLiteral("tutti"), 120, 840, 1200);
    optOpzioni[1] = core::option(frOpzioni, QStringLiteral("optOpzioni"), QStringLiteral("con numero:"), 1440, 840,
                                 1440);
    txtFatt_Num = core::numberBox(frOpzioni, QStringLiteral("txtFatt_Num"), printing::copyNumberRule(), 2940, 810, 1200);
    label(frOpzioni, QStringLiteral("lblDal"), QStringLiteral("data dal:"), 120, 1320);
    dtpData_Fatt_Dal = make<widgets::DatePicker>(frOpzioni, QStringLiteral("dtpData_Fatt_Dal"), QString(), 1080, 1260,
                                                 1500, 315);
    label(frOpzioni, QStringLiteral("lblAl"), QStringLiteral("al:"), 2760, 1320);
    dtpData_Fatt_Al = make<widgets::DatePicker>(frOpzioni, QStringLiteral("dtpData_Fatt_Al"), QString(), 3120, 1260,
                                                1500, 315);
    for (widgets::DatePicker* picker : {dtpData_Fatt_Dal, dtpData_Fatt_Al})
        picker->setCustomFormat(QStringLiteral("dd/MM/yyyy"));
    cckEliminato = core::checkBox(frOpzioni, QStringLiteral("cckEliminato"), QStringLiteral("compresi eliminati"), 4800,
                                  1290, 1620);
    cmdEsegui = make<QPushButton>(frOpzioni, QStringLiteral("cmdEsegui"), QStringLiteral("&Esegui"), 3780, 1980, 1215,
                                  435);
    cmdAnnullaOpz = make<QPushButton>(frOpzioni, QStringLiteral("cmdAnnullaOpz"), QStringLiteral("&Annulla"), 5130,
                                      1980, 1215, 435);
}

void frmIntestazReport::connectControls()
{
    // textChanged also fires when code fills a box, so loading counts as an edit until changed_ is
    // cleared.
    for (QLineEdit* box : {txtSocieta, txtLogo_Testo, txtPie_di_Pagina1, txtPie_di_Pagina2, txtPie_di_Pagina3})
        connect(box, &QLineEdit::textChanged, this, [this] { changed_ = true; });
    // The buttons lead to the same four actions as the Ctrl keys in Form_KeyDown. A key not in the
    // table does nothing.
    connect(Toolbar1, &widgets::Toolbar::ButtonClick, this, [this](const QString& key) {
        static const std::pair<const char*, const char*> actions[] = {
            {"Nuovo", "ins"}, {"Elimina", "elim"}, {"Precedente", "prec"}, {"Successivo", "succ"}};
        for (const auto& [button, action] : actions)
            if (key == QLatin1String(button))
                ActionLogo(QLatin1String(action));
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmIntestazReport::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmIntestazReport::cmdAnnulla_Click);
    // The argument means hide: false opens the panel, true closes it.
    connect(cmdOpzioni, &QPushButton::clicked, this, [this] { TogliOpz(false); });
    connect(cmdAnnullaOpz, &QPushButton::clicked, this, [this] { TogliOpz(true); });
    connect(cmdEsegui, &QPushButton::clicked, this, &frmIntestazReport::cmdEsegui_Click);
    // clicked comes from the user, not from setChecked. Code that selects an option must call
    // optOpzioni_Click itself, as ImpostaCampiOpz does.
    for (int i = 0; i < 2; ++i)
        connect(optOpzioni[i], &QRadioButton::clicked, this, [this, i] { optOpzioni_Click(i); });
    // The window sees every key first; the fields light up while focused.
    installEventFilter(this);
    // The search goes down through nested widgets but finds only those that exist now. A control
    // created later would handle its keys before the window could see them.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// ---- Loading ---------------------------------------------------------------

void frmIntestazReport::Form_Load()
{
    guarded(routine("Form_Load"), [&] {
        sizeForPanel(false);
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QString::number(FormWidth), QString::number(ClosedHeight));
        // Set again after the stored settings have been read, so the closed size holds whatever
        // they brought.
        sizeForPanel(false);
        ModGenerale::CenterForm(this, core::hub().container());
        ModToolBar::CaricaIconeIntestaz(imlToolbarIcons, Toolbar1);
        ModMaxLength::ImpostaMaxLength(this);
        // A user who views and prints only changes neither the letterhead
        // nor the documents nor the logos; the actions check it again.
        const bool mayChange = levelgate::mayChangeData();
        cmdOpzioni->setEnabled(mayChange);
        // Each button is its own step, so a failure on one does not keep the other from being set.
        for (const char* key : {"Nuovo", "Elimina"})
            core::skipFailure([&] { Toolbar1->button(QLatin1String(key)).setEnabled(mayChange); });
        for (QLineEdit* box : {txtSocieta, txtLogo_Testo, txtPie_di_Pagina1, txtPie_di_Pagina2, txtPie_di_Pagina3})
            box->setReadOnly(!mayChange);
        ModGenerale::CtrlEnabledText(this);
        TogliOpz(true);
        // Comes last because it ends by clearing changed_: a letterhead just loaded counts as
        // unedited.
        CercaIntestazione();
    });
}

void frmIntestazReport::sizeForPanel(bool open)
{
    // Open, the height is 5880 + 2760 = 8640; the width stays the same.
    core::fixedBorder(this, FormWidth, open ? ClosedHeight + PanelHeight : ClosedHeight);
}

void frmIntestazReport::CercaIntestazione()
{
    guarded(routine("CercaIntestazione"), [&] {
        const printing::Letterhead letterhead = printing::loadLetterhead();
        txtSocieta->setText(letterhead.societa);
        logoId_ = letterhead.logoId;
        // An id below 1 means no logo. The empty bytes then make showLogo clear the frame instead
        // of leaving an earlier picture.
        showLogo(logoId_ >= 1 ? printing::letterheadLogoBytes(logoId_) : QByteArray());
        txtLogo_Testo->setText(letterhead.logoTesto);
        txtPie_di_Pagina1->setText(letterhead.pieDiPagina[0]);
        txtPie_di_Pagina2->setText(letterhead.pieDiPagina[1]);
        txtPie_di_Pagina3->setText(letterhead.pieDiPagina[2]);
    });
    // Outside the guarded step, so the flag is cleared even when loading stopped half way; closing
    // then does not offer to save fields the user never touched.
    changed_ = false;
}

// Only draws: the callers keep logoId_ in step themselves. Empty bytes, or bytes that cannot be
// read as BMP, clear the picture.
void frmIntestazReport::showLogo(const QByteArray& bytes)
{
    QImage picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes, "BMP")) {
        Image1->clear();
        return;
    }
    // The picture at its size, shrunk only to fit its frame.
    const QSize room = Image1->contentsRect().size();
    // One side too large is enough to shrink, and the proportions are kept: a picture of 400 x 120
    // in a room of 200 x 120 becomes 200 x 60.
    if (picture.width() > room.width() || picture.height() > room.height())
        picture = picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image1->setPixmap(QPixmap::fromImage(picture));
}

printing::Letterhead frmIntestazReport::shownLetterhead() const
{
    printing::Letterhead letterhead;
    letterhead.societa = txtSocieta->text();
    // The logo goes by its id. The picture on screen may have been shrunk and is never read back.
    letterhead.logoId = logoId_;
    letterhead.logoTesto = txtLogo_Testo->text();
    letterhead.pieDiPagina = {txtPie_di_Pagina1->text(), txtPie_di_Pagina2->text(), txtPie_di_Pagina3->text()};
    return letterhead;
}

// ---- Saving and closing ----------------------------------------------------

bool frmIntestazReport::Salva()
{
    // Stays false when saving fails inside the guarded step. changed_ then remains set, and both
    // callers keep the window open so the edits are not lost.
    bool saved = false;
    guarded(routine("Salva"), [&] { saved = printing::saveLetterhead(shownLetterhead()); });
    if (saved)
        changed_ = false;
    return saved;
}

void frmIntestazReport::cmdOk_Click()
{
    // Salva runs only for a user who may change data and has edits; if it fails, the window stays
    // open.
    if (levelgate::mayChangeData() && changed_ && !Salva())
        return;
    // close() leads to closeEvent, which asks about saving as long as this flag is set.
    changed_ = false;
    close();
}

void frmIntestazReport::cmdAnnulla_Click()
{
    // Dropping the flag lets closeEvent pass without its question. Only the unsaved letterhead is
    // given up: a logo already removed through EliminaLogo does not come back.
    changed_ = false;
    close();
}

void frmIntestazReport::closeEvent(QCloseEvent* event)
{
    bool keepOpen = false;
    guarded(routine("Form_Unload"), [&] {
        // The tests run from left to right: the question appears only for a user with the right
        // and with edits, and Salva runs only after a yes. Any other answer closes the window
        // without saving; a yes whose save fails keeps it open.
        if (levelgate::mayChangeData() && changed_
            && ModDocumenti::YesNO(QStringLiteral("Salvare le modifiche effettuate?"),
                                   QStringLiteral("Salva intestazione report"))
                   == ui::vbYes
            && !Salva()) {
            keepOpen = true;
            return;
        }
        // Reached only when the window is really going to close.
        ModGenerale::SaveSettingsForm(this);
    });
    if (keepOpen)
        event->ignore();
    else
        event->accept();
}

// ---- Keys and focus --------------------------------------------------------

bool frmIntestazReport::Form_KeyDown(const QKeyEvent* key)
{
    // True tells eventFilter to swallow the key, so the focused field never receives it. False
    // lets it through, which keeps keys such as Ctrl+C working in the text boxes.
    if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier) {
        guarded(routine("Form_KeyDown"), [&] { core::help().CaricaGuida(HelpTopic); });
        return true;
    }
    // The comparison is exact: Ctrl together with Shift or Alt is not taken.
    if (key->modifiers() != Qt::ControlModifier)
        return false;
    static const std::pair<int, const char*> keys[] = {
        {Qt::Key_N, "ins"}, {Qt::Key_E, "elim"}, {Qt::Key_P, "prec"}, {Qt::Key_S, "succ"}};
    for (const auto& [code, action] : keys) {
        if (key->key() == code) {
            ActionLogo(QLatin1String(action));
            return true;
        }
    }
    return false;
}

bool frmIntestazReport::eventFilter(QObject* watched, QEvent* event)
{
    // isAncestorOf is true only for widgets within the same window, so keys pressed in a child
    // that is a window of its own are left alone.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && (watched == this || isAncestorOf(static_cast<QWidget*>(watched)))) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(key))
            return true;
    }
    // Focus changes are only watched: control goes on to the base class, and the field still
    // handles the event itself.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        const bool in = event->type() == QEvent::FocusIn;
        QWidget* fields[] = {txtSocieta, txtLogo_Testo, txtPie_di_Pagina1, txtPie_di_Pagina2, txtPie_di_Pagina3,
                             txtFatt_Num, cmbTipo, cmbConti};
        for (QWidget* field : fields) {
            if (watched != field)
                continue;
            ModGenerale::AttivaCampo(field, in);
            // The cast yields null for the two combo boxes, which are highlighted but have no text
            // to select here.
            if (auto* box = qobject_cast<QLineEdit*>(field); box && in)
                ModGenerale::SelectText(box);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Option panel ----------------------------------------------------------

void frmIntestazReport::TogliOpz(bool hide)
{
    guarded(routine("TogliOpz"), [&] {
        // Closed, the panel waits inside the window's smaller size; open,
        // it stands below the letterhead in the part the window grows by.
        sizeForPanel(!hide);
        core::place(frOpzioni, 120, hide ? 0 : ClosedHeight, FormWidth - 240, PanelHeight - 120);
        frOpzioni->setVisible(!hide);
        // Exactly one pair of closing buttons is live at a time: Ok and Annulla with the panel
        // closed, Esegui and its own Annulla with it open. The right is tested again here because
        // this line would otherwise undo what Form_Load set.
        cmdOpzioni->setEnabled(hide && levelgate::mayChangeData());
        cmdOk->setEnabled(hide);
        cmdAnnulla->setEnabled(hide);
        cmdEsegui->setEnabled(!hide);
        cmdAnnullaOpz->setEnabled(!hide);
        // Every opening starts from the defaults; the choices of the previous time are not kept.
        if (!hide)
            ImpostaCampiOpz();
        // The window has just changed height, so it is centred again.
        ModGenerale::CenterForm(this, core::hub().container());
    });
}

void frmIntestazReport::ImpostaCampiOpz()
{
    guarded(routine("ImpostaCampiOpz"), [&] {
        FillComboTipoDoc();
        optOpzioni[0]->setChecked(true);
        optOpzioni_Click(0);
        cckEliminato->setChecked(true);
        ModDocumenti::FillComboConti(cmbConti, 0, 0);
        // Must follow the filling of the list and stay at index 0, since shownCopy takes an index
        // above 0 as a particular account.
        cmbConti->insertItem(0, kTutti);   // every account
        cmbConti->setCurrentIndex(0);
        txtFatt_Num->clear();
        dtpData_Fatt_Dal->setValue(vb::Today());
        dtpData_Fatt_Al->setValue(vb::Today());
    });
}

// The entries have to keep the order of TipiDoc, one place further down because of the first
// entry: shownCopy gets the letter back from the position, not from the text shown.
void frmIntestazReport::FillComboTipoDoc()
{
    guarded(routine("FillComboTipoDoc"), [&] {
        cmbTipo->clear();
        cmbTipo->addItem(QStringLiteral("Tutti i tipi"));
        for (const char* tipo : TipiDoc)
            cmbTipo->addItem(ModDocumenti::DecodeTipoDoc(QLatin1String(tipo)));
        cmbTipo->setCurrentIndex(0);
    });
}

// Option 0 takes all numbers and locks the number box; option 1 frees it. Text already typed stays
// in the locked box.
void frmIntestazReport::optOpzioni_Click(int index)
{
    txtFatt_Num->setReadOnly(index == 0);
    ModGenerale::CtrlEnabledText(this);
}

printing::LetterheadCopy frmIntestazReport::shownCopy() const
{
    printing::LetterheadCopy copy;
    // The first entry, or no selection at all, leaves the account unset in the record; the same
    // holds for the type below.
    if (cmbConti->currentIndex() > 0)
        copy.conto = cmbConti->currentText();
    // The shift by one skips "Tutti i tipi": entry 3 reads TipiDoc[2], which is "N".
    if (cmbTipo->currentIndex() > 0)
        copy.tipo = QLatin1String(TipiDoc[cmbTipo->currentIndex() - 1]);
    copy.conNumero = optOpzioni[1]->isChecked();
    // Passed on even when option 0 is chosen; conNumero tells whether it counts.
    copy.numero = txtFatt_Num->text();
    copy.dal = vb::DateValue(dtpData_Fatt_Dal->value().toDate());
    copy.al = vb::DateValue(dtpData_Fatt_Al->value().toDate());
    copy.compresiEliminati = cckEliminato->isChecked();
    return copy;
}

void frmIntestazReport::cmdEsegui_Click()
{
    bool done = false;
    guarded(routine("cmdEsegui_Click"), [&] { done = Applica(); });
    // The panel closes when Applica returns true, which includes a question answered with no.
    if (done)
        TogliOpz(true);
}

bool frmIntestazReport::Applica()
{
    // Turns false only where the user has something to correct: a refused number or criteria with
    // a problem. The panel then stays open with what was entered. The other ways out leave it
    // true.
    bool accepted = true;
    guarded(routine("Applica"), [&] {
        if (!levelgate::allowChange())
            return;
        const printing::LetterheadCopy copy = shownCopy();
        // A number the box refuses is kept as typed, with the focus.
        if (copy.conNumero && core::refuseNumbers({txtFatt_Num}, QStringLiteral("Applica intestazione"))) {
            accepted = false;
            return;
        }
        if (const auto problem = printing::copyProblem(copy)) {
            ModDocumenti::MsgErrore(*problem, QStringLiteral("Applica intestazione"));
            accepted = false;
            return;
        }
        // Counted beforehand so the question can name the number. With no matching document it is
        // still asked, with 0 in the plural form.
        const long targets = printing::countCopyTargets(copy);
        const QString question =
            targets == 1 ? QStringLiteral("L'intestazione verrà applicata a 1 documento. Continuare?")
                         : QStringLiteral("L'intestazione verrà applicata a %1 documenti. Continuare?").arg(targets);
        if (ModDocumenti::YesNO(question, QStringLiteral("Applica intestazione")) != ui::vbYes)
            return;
        const long changed = printing::copyLetterhead(shownLetterhead(), copy);
        // A negative result ends without the closing message, whereas 0 is reported as a number of
        // documents like any other.
        if (changed < 0)
            return;
        ModDocumenti::MsgInfo(QStringLiteral("Applicazione intestazione effettuata.") + QStringLiteral("\r\n")
                              + (changed == 1 ? QStringLiteral("Documenti modificati: 1.")
                                              : QStringLiteral("Documenti modificati: %1.").arg(changed)));
    });
    return accepted;
}

// ---- Logos -----------------------------------------------------------------

void frmIntestazReport::ActionLogo(const QString& action)
{
    // The window's logo actions go on past a failed step, as the browsing
    // of the logos always did.
    core::skipFailure([&] {
        if (action == QLatin1String("ins")) {
            NuovoLogo();
        } else if (action == QLatin1String("elim")) {
            EliminaLogo();
        } else if (action == QLatin1String("prec") || action == QLatin1String("succ")) {
            // Read again at each step, so browsing follows the logos stored at that moment.
            const std::vector<long> ids = printing::logoIds();
            if (ids.empty()) {
                ModDocumenti::MsgErrore(action == QLatin1String("prec") ? QStringLiteral("Nessun logo precedente")
                                                                          : QStringLiteral("Nessun logo successivo"));
                Image1->clear();
            } else {
                const auto here = std::find(ids.begin(), ids.end(), logoId_);
                // With ids 3, 7 and 9 and logo 7 shown, "prec" goes to 3 and "succ" to 9. At 3,
                // "prec" only gives its message; the index stays 0 and 3 is shown again.
                std::size_t at = 0;
                if (action == QLatin1String("prec")) {
                    // From no logo, the last one.
                    if (here == ids.end())
                        at = ids.size() - 1;
                    else if (here == ids.begin())
                        ModDocumenti::MsgErrore(QStringLiteral("Nessun logo precedente"));
                    else
                        at = static_cast<std::size_t>(here - ids.begin()) - 1;
                } else {
                    // The test for the end has to come first: here + 1 may be formed only when the
                    // logo was found.
                    if (here == ids.end() || here + 1 == ids.end()) {
                        ModDocumenti::MsgErrore(QStringLiteral("Nessun logo successivo"));
                        at = ids.size() - 1;
                    } else {
                        at = static_cast<std::size_t>(here - ids.begin()) + 1;
                    }
                }
                logoId_ = ids[at];
                showLogo(printing::logoBytes(logoId_));
            }
        }
    });
    // A change of logo passes through no text box, so the edit is marked here. This happens after
    // every action, also one the user cancelled.
    changed_ = true;
}

void frmIntestazReport::VisLogo(long logoId)
{
    guarded(routine("VisLogo"), [&] {
        showLogo(printing::logoBytes(logoId));
        // Written after the bytes have been fetched, so if that fails the former logo remains the
        // chosen one.
        logoId_ = logoId;
    });
    changed_ = true;
}

void frmIntestazReport::NuovoLogo()
{
    guarded(routine("NuovoLogo"), [&] {
        // The test is needed here too: Ctrl+N reaches this method even when the toolbar button is
        // disabled.
        if (!levelgate::allowChange())
            return;
        ui::FileChoice choice;
        choice.title = QStringLiteral("Inserisci logo");
        choice.filter = QStringLiteral("Immagine (*.bmp)|*.bmp");
        choice.defaultExtension = QStringLiteral("bmp");
        choice.fileMustExist = true;
        const QString path = ui::current().chooseFile(choice);
        // An empty path means that no file was chosen; the present logo stays.
        if (path.isEmpty())
            return;
        const long id = printing::addLogo(path);
        // Only a positive id stands for a logo that was added. With any other result both the id
        // and the picture stay as they were.
        if (id > 0) {
            logoId_ = id;
            showLogo(printing::logoBytes(id));
        }
    });
}

void frmIntestazReport::EliminaLogo()
{
    guarded(routine("EliminaLogo"), [&] {
        if (!levelgate::allowChange())
            return;
        // This list must be kept unchanged until the end: here points into it, and the position of
        // the deleted logo is worked out from it after the deletion.
        const std::vector<long> ids = printing::logoIds();
        const auto here = std::find(ids.begin(), ids.end(), logoId_);
        // There is something to delete only if the id is among the stored logos and its picture
        // has content; an id of 0, left when no logo remains, ends here with the message.
        if (here == ids.end() || printing::logoBytes(logoId_).isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare il logo da eliminare."));
            return;
        }
        if (ModDocumenti::YesNO(QStringLiteral("Eliminare il logo corrente?"), QStringLiteral("Elimina logo"))
            != ui::vbYes)
            return;
        if (!printing::deleteLogo(logoId_))
            return;
        // The logo before the deleted one; the new first when it was first.
        const std::vector<long> left = printing::logoIds();
        if (left.empty()) {
            // 0 is the "no logo" value, which CercaIntestazione shows as an empty frame.
            logoId_ = 0;
            Image1->clear();
            return;
        }
        const auto position = static_cast<std::size_t>(here - ids.begin());
        // From 3, 7, 9, deleting 9 (position 2) leaves 3, 7 and picks left[1], which is 7.
        // Deleting 3 (position 0) picks left[0], again 7. The test for 0 is essential, because
        // position is unsigned and 0 - 1 would wrap round to a huge index.
        logoId_ = left[position == 0 ? 0 : position - 1];
        showLogo(printing::logoBytes(logoId_));
    });
}
