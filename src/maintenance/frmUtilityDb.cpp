/*
 * Runs a dialog of five pages for backup settings, manual copies, restoring and database upkeep.
 * One button serves them all: its caption tells Esegui whether to save or to run, Pannello says
 * which settings page is saved, and Opzione says which operation runs. The two settings pages keep
 * a picture of their stored values, and leaving the page or closing the window compares the
 * controls with it to decide whether to ask about saving. Signals and keys are connected before
 * the stored values are loaded, so loading already goes through the same handlers as the user's
 * clicks.
 */
#include "maintenance/frmUtilityDb.h"

#include "core/dialogkeys.h"
#include "core/controls.h"
#include "core/errorreport.h"
#include "core/files.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/settingrules.h"
#include "core/sqlliterals.h"
#include "platform/ado/recordset.h"
#include "platform/os/folders.h"
#include "platform/ui/colors.h"
#include "platform/ui/ui.h"
#include "platform/vb/strings.h"
#include "platform/widgets/style.h"
#include "platform/widgets/twips.h"
#include "maintenance/backup.h"
#include "maintenance/backupsettings.h"
#include "maintenance/compaction.h"
#include "maintenance/defaultrows.h"
#include "core/formbuilder.h"
#include "core/inifile.h"
#include "core/pagetabs.h"
#include "maintenance/restore.h"
#include "core/helppages.h"
#include "core/datachanges.h"
#include "core/hubwindow.h"
#include "core/pickers.h"
#include "core/workfiles.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

using core::guarded;
using core::skipFailure;
using core::TailForm;
using core::make;
using core::place;
using core::label;
using core::option;
using core::page;
using widgets::twips;

namespace {

constexpr long HelpTopic = 1033;
constexpr int FormWidth = 9045;
constexpr int FormHeight = 5115;
// More than a caption: Esegui compares the button's text with it to tell saving from running, so
// it must stay different from EseguiCaption.
const QString Salva = QStringLiteral("&Salva");
const QString EseguiCaption = QStringLiteral("&Esegui");

// Every page of the window has the size of the frame that holds them.
constexpr int PageWidth = 8625;
constexpr int PageHeight = 3375;
constexpr int OptionWidth = 6000;

} // namespace

// The order of the steps counts. connectControls installs the event filter on the children that
// exist at that moment, and the filter uses tabs_, so pages and tabs must be built before it.
// Form_Load comes last because it needs the tabs and relies on the connected handlers.
frmUtilityDb::frmUtilityDb(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmUtilityDb"));
    setWindowTitle(QStringLiteral("Manutenzione Database"));
    buildControls();
    core::setDialogButtons(this, cmdOk, core::EscapeKey::Closes);
    widgets::Look::apply(this);
    buildTabs();
    connectControls();
    Form_Load();
}

// Form_Unload: the placement is kept when the settings ask for it.
frmUtilityDb::~frmUtilityDb()
{
    ModGenerale::SaveSettingsForm(this);
}

// ---- Controls --------------------------------------------------------------

void frmUtilityDb::buildControls()
{
    frDb = make<QGroupBox>(this, QStringLiteral("frDb"));
    frDb->setFlat(true);
    place(frDb, 90, 30, 8760, 3870);
    buildAutomaticPage();
    buildManualPage();
    buildCleanUpPage();
    buildRestorePage();
    buildOtherPage();

    cmdOk = make<QPushButton>(this, QStringLiteral("cmdOk"), EseguiCaption);
    place(cmdOk, 6735, 4110, 1005, 480);
    cmdAnnulla = make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"));
    place(cmdAnnulla, 7875, 4110, 1005, 480);
    for (QPushButton* button : {cmdOk, cmdAnnulla})
        button->setFont(ui::programFont(true));
}

void frmUtilityDb::buildAutomaticPage()
{
    frBckAuto = page(frDb, QStringLiteral("frBckAuto"), PageWidth, PageHeight);
    cckBckAuto = make<QCheckBox>(frBckAuto, QStringLiteral("cckBckAuto"),
                                 QStringLiteral("Crea copia di backup automaticamente"));
    place(cckBckAuto, 165, 270, 3195, 240);
    frNumeroBck = make<QGroupBox>(frBckAuto, QStringLiteral("frNumeroBck"));
    place(frNumeroBck, 450, 510, 5625, 2415);
    Label1[0] = label(frNumeroBck, QString::fromLatin1("Label1"), QStringLiteral("Directory di backup:"), 105, 285);
    txtDirBckAuto = make<QLineEdit>(frNumeroBck, QStringLiteral("txtDirBckAuto"));
    place(txtDirBckAuto, 1575, 225, 3525, 300);
    // The numbers of these buttons do not follow the pages: 0 is on the manual page, 1 on the
    // restore page and 2 here. folderBoxOf uses the same numbers to find the folder box.
    CmdTrova[2] = make<QPushButton>(frNumeroBck, QString::fromLatin1("CmdTrova"), QStringLiteral("..."));
    place(CmdTrova[2], 5145, 210, 375, 315);
    optNumeroBck[0] = option(frNumeroBck, QString::fromLatin1("optNumeroBck"),
                             QStringLiteral("Una copia al giorno (il database verrà nominato con la data in formato: "
                                            "AnnoMeseGiorno)"),
                             120, 660, 5370);
    optNumeroBck[1] = option(frNumeroBck, QString::fromLatin1("optNumeroBck"),
                             QStringLiteral("Più copie al giorno (il database verrà nominato con la data e l'ora in "
                                            "formato: AnnoMeseGiorno-OraMinutiSecondi)"),
                             120, 1110, 5370);
    for (QRadioButton* choice : optNumeroBck) {
        choice->resize(twips(5370), twips(375));
    }
    // Radio buttons exclude one another within one parent. The two choices of the moment therefore
    // have a box of their own; beside the two choices of the number, picking one would clear the
    // other pair.
    frQuandoBck = make<QGroupBox>(frNumeroBck, QStringLiteral("frQuandoBck"));
    place(frQuandoBck, 390, 1485, 2775, 855);
    optQuandoBck[0] = option(frQuandoBck, QString::fromLatin1("optQuandoBck"), QStringLiteral("Ad ogni apertura del programma"),
                             60, 180, 2640);
    optQuandoBck[1] = option(frQuandoBck, QString::fromLatin1("optQuandoBck"), QStringLiteral("Ad ogni chiusura del programma"),
                             60, 510, 2640);
    cckCreaOra = make<QCheckBox>(frBckAuto, QStringLiteral("cckCreaOra"),
                                 QStringLiteral("Crea copia di backup al salvataggio delle impostazioni"));
    place(cckCreaOra, 165, 3000, 4275, 240);
}

void frmUtilityDb::buildManualPage()
{
    frBckManu = page(frDb, QStringLiteral("frBckManu"), PageWidth, PageHeight);
    // The index in optUtilityDb is the number of the operation in runOption: 0 on this page, 1 and
    // 2 on the restore page, 3 to 8 on the last one. The pages are separate parents, so buttons on
    // several pages can be checked together, and Opzione, not the buttons, tells which operation
    // is meant.
    optUtilityDb[0] = option(frBckManu, QString::fromLatin1("optUtilityDb"), QStringLiteral("Crea una copia di backup"), 150, 285, OptionWidth);
    // Done before the signals are connected, so Opzione is not set by this; VisFrBckManu sets it
    // when the page is shown.
    optUtilityDb[0]->setChecked(true);
    Label1[1] = label(frBckManu, QString::fromLatin1("Label1"), QStringLiteral("Directory di backup:"), 1230, 615);
    txtDirBackup = make<QLineEdit>(frBckManu, QStringLiteral("txtDirBackup"));
    place(txtDirBackup, 2715, 555, 3525, 300);
    CmdTrova[0] = make<QPushButton>(frBckManu, QString::fromLatin1("CmdTrova"), QStringLiteral("..."));
    place(CmdTrova[0], 6285, 555, 375, 315);
    Label1[2] = label(frBckManu, QString::fromLatin1("Label1"), QStringLiteral("Nome del file:"), 1695, 1005);
    cmbFileName = make<QComboBox>(frBckManu, QStringLiteral("cmbFileName"));
    cmbFileName->setEditable(true);
    // A name typed by the user stays in the edit line and is not added to the list, which shows
    // just the files found in the folder.
    cmbFileName->setInsertPolicy(QComboBox::NoInsert);
    place(cmbFileName, 2715, 975, 3930, 315);
}

void frmUtilityDb::buildCleanUpPage()
{
    frPulBck = page(frDb, QStringLiteral("frPulBck"), PageWidth, PageHeight);
    cckPulBck = make<QCheckBox>(frPulBck, QStringLiteral("cckPulBck"), QStringLiteral("Effettua pulizia backup"));
    place(cckPulBck, 210, 270, 1950, 300);
    Label3 = label(frPulBck, QStringLiteral("Label3"), QStringLiteral("Numero massimo di backup da conservare:"), 480, 675);
    txtNbck = core::numberBox(frPulBck, QStringLiteral("txtNbck"), core::keptCopiesRule(), 3600, 615, 1350, 315);
    Label4 = make<QLabel>(frPulBck, QStringLiteral("Label4"),
                          QStringLiteral("ATTENZIONE: ad ogni creazione di backup verrà controllato il numero dei file "
                                         "nella cartella indicata, nel caso in cui superasse quello indicato verranno "
                                         "eliminate le copie più vecchie"));
    Label4->setWordWrap(true);
    place(Label4, 480, 1020, 6585, 570);
}

void frmUtilityDb::buildRestorePage()
{
    frRecBck = page(frDb, QStringLiteral("frRecBck"), PageWidth, PageHeight);
    Label2 = label(frRecBck, QStringLiteral("Label2"), QStringLiteral("Directory di backup:"), 270, 255);
    txtDirRecuperaBackup = make<QLineEdit>(frRecBck, QStringLiteral("txtDirRecuperaBackup"));
    place(txtDirRecuperaBackup, 1725, 195, 3525, 300);
    CmdTrova[1] = make<QPushButton>(frRecBck, QString::fromLatin1("CmdTrova"), QStringLiteral("..."));
    place(CmdTrova[1], 5295, 195, 375, 315);
    optUtilityDb[1] = option(frRecBck, QString::fromLatin1("optUtilityDb"),
                             QStringLiteral("Recupera la copia di backup più recente"), 255, 600, OptionWidth);
    optUtilityDb[2] = option(frRecBck, QString::fromLatin1("optUtilityDb"), QStringLiteral("Recupera una copia di backup"), 255, 930, OptionWidth);
    lstFileName = make<QListWidget>(frRecBck, QStringLiteral("lstFileName"));
    place(lstFileName, 1740, 1215, 6375, 1815);
    // The list can be used only while option 2 is chosen; optUtilityDb_Click switches it on and
    // off.
    lstFileName->setEnabled(false);
}

void frmUtilityDb::buildOtherPage()
{
    frAltro = page(frDb, QStringLiteral("frAltro"), PageWidth, PageHeight);
    const QString captions[] = {
        QStringLiteral("Compatta il database corrente"),
        QStringLiteral("Ricrea la tabella delle aliquote"),
        QStringLiteral("Ricrea l'articolo 100"),
        QStringLiteral("Ricrea il conto generico"),
        QStringLiteral("Ricrea la tabella delle modalità di pagamento"),
        QStringLiteral("Ricrea la tabella dei mezzi di pagamento"),
    };
    const int tops[] = {180, 555, 885, 1215, 1545, 1905};
    // The captions must stand in the order of cases 3 to 8 in runOption. For i = 2, "Ricrea
    // l'articolo 100" becomes option 5, which runs CreaArt100.
    for (int i = 0; i < 6; ++i)
        optUtilityDb[3 + i] = option(frAltro, QString::fromLatin1("optUtilityDb"), captions[i], 135, tops[i], OptionWidth);
}

void frmUtilityDb::buildTabs()
{
    struct TabText {
        QLabel** label;
        const char* name;
        const char* caption;
        int left;
        int width;
        const char* tooltip;
    };
    // Positions and widths leave a gap of 30 between neighbours: the first label ends at 60 + 2025
    // = 2085 and the second starts at 2115. A changed width means moving the labels to its right.
    const TabText texts[] = {
        {&lblBckAuto, "lblBckAuto", "Backup automatico", 60, 2025,
         "Visualizza opzioni riferite alla creazione automatica del backup (ALT+U)"},
        {&lblBckManu, "lblBckManu", "Backup manuale", 2115, 1830,
         "Visualizza opzioni riferite alla creazione manuale del backup (ALT+M)"},
        {&lblPulBck, "lblPulBck", "Pulizia backup", 3975, 1560,
         "Visualizza opzioni riferite alla pulizia del backup (ALT+P)"},
        {&lblRecBck, "lblRecBck", "Recupera copia", 5565, 1770,
         "Visualizza opzioni riferite al recupero del backup (ALT+R)"},
        {&lblAltro, "lblAltro", "Altro", 7365, 1320, "Visualizza altre opzioni riferite database (ALT+O)"},
    };
    QFont tabFont = ui::programFont(true);
    tabFont.setPointSizeF(9.75);
    for (const TabText& text : texts) {
        QLabel* tab = make<QLabel>(frDb, QString::fromLatin1(text.name), QString::fromUtf8(text.caption));
        tab->setFont(tabFont);
        tab->setToolTip(QString::fromUtf8(text.tooltip));
        place(tab, text.left, 135, text.width, 300);
        *text.label = tab;
    }

    tabs_ = new core::PageTabs(this);
    // Makes the callback that tabs_ runs for a label. It goes through selectPage and not straight
    // to the VisFr method, so that edits not saved are asked about first. The values are captured
    // by copy, since the callback outlives this function.
    auto select = [this](const char* routine, QWidget* page, void (frmUtilityDb::*show)()) {
        return [this, routine, page, show] {
            guarded(QString::fromLatin1(routine), [&] { selectPage(page, show); });
        };
    };
    tabs_->add(lblBckAuto, frBckAuto, Qt::Key_U, select("frmUtilityDb_lblBckAuto_Click", frBckAuto, &frmUtilityDb::VisFrBckAuto));
    tabs_->add(lblBckManu, frBckManu, Qt::Key_M, select("frmUtilityDb_lblBckManu_Click", frBckManu, &frmUtilityDb::VisFrBckManu));
    tabs_->add(lblPulBck, frPulBck, Qt::Key_P, select("frmUtilityDb_lblPulBck_Click", frPulBck, &frmUtilityDb::VisFrPulBck));
    tabs_->add(lblRecBck, frRecBck, Qt::Key_R, select("frmUtilityDb_lblRecBck_Click", frRecBck, &frmUtilityDb::VisFrRecBck));
    tabs_->add(lblAltro, frAltro, Qt::Key_O, select("frmUtilityDb_lblAltro_Click", frAltro, &frmUtilityDb::VisFrAltro));
    for (QLabel* tab : {lblBckAuto, lblRecBck, lblAltro})
        tabs_->setHoverPartner(tab, lblBckManu);
    for (QLabel* tab : {lblBckManu, lblPulBck})
        tabs_->setHoverPartner(tab, lblBckAuto);
    tabs_->watchBackground(frDb);
}

void frmUtilityDb::connectControls()
{
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    for (int i = 0; i < int(optUtilityDb.size()); ++i)
        connect(optUtilityDb[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled is sent both by the button switched off and by the one switched on; only the
            // second may set Opzione.
            if (on)
                optUtilityDb_Click(i);
        });
    connect(cckBckAuto, &QCheckBox::toggled, this, [this] { cckBckAuto_Click(); });
    connect(cckPulBck, &QCheckBox::toggled, this, [this] { cckPulBck_Click(); });
    for (int i = 0; i < int(CmdTrova.size()); ++i)
        connect(CmdTrova[i], &QPushButton::clicked, this, [this, i] { CmdTrova_Click(i); });
    // Follows each change of folder, whether it comes from the chooser or from the INI file.
    // Setting the same text again sends no signal, which is why the page methods also fill the
    // lists themselves.
    connect(txtDirBackup, &QLineEdit::textChanged, this, [this] { FillCmbFileName(); });
    connect(txtDirRecuperaBackup, &QLineEdit::textChanged, this, [this] { FillLstFileName(); });
    // The folder boxes show what the INI file or the chooser gives.
    for (QLineEdit* box : {txtDirBckAuto, txtDirBackup, txtDirRecuperaBackup})
        box->setReadOnly(true);
    // The dialog sees the keys before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // findChildren does not return the dialog itself, so it needs the filter separately for keys
    // that arrive while no control has the focus.
    installEventFilter(this);
}

// ---- Loading, keys and buttons ---------------------------------------------

void frmUtilityDb::Form_Load()
{
    guarded(QStringLiteral("frmUtilityDb_Form_Load"), [&] {
        core::fixedBorder(this, FormWidth, FormHeight);
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QString::number(FormWidth), QString::number(FormHeight));
        ModGenerale::CenterForm(this, core::hub().container());
        const QString folder = CreaStrPathIni();
        txtDirBckAuto->setText(folder);
        txtDirBackup->setText(folder);
        txtDirRecuperaBackup->setText(folder);
        // Only a starting state: VisFrPulBck sets the box from ModGlobali::PULIZIABCK when its
        // page is shown.
        cckPulBck->setChecked(true);
        ado::Recordset rs;
        ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT * FROM IMPOSTAZIONI"));
        cckBckAuto->setChecked(rs.fields(QStringLiteral("CREA_BCK_AUTO")).value().toBool());
        // Called by hand because toggled is sent only on a change: when the stored flag is False,
        // the box was already clear and the controls that depend on it would stay enabled.
        cckBckAuto_Click();
        // A Null flag counts as False.
        const bool oneADay = vb::Nz(rs.fields(QStringLiteral("UNO_AL_GIORNO")).value(), false).toBool();
        const bool atOpening = vb::Nz(rs.fields(QStringLiteral("APERTURA")).value(), false).toBool();
        // In both pairs index 0 stands for a True flag and index 1 for False: UNO_AL_GIORNO False
        // checks "Più copie al giorno".
        optNumeroBck[oneADay ? 0 : 1]->setChecked(true);
        optQuandoBck[atOpening ? 0 : 1]->setChecked(true);
        // A failure in closing the recordset is passed over, so that the first page is still
        // shown.
        skipFailure([&] { rs.close(); });
        // Has to follow the loading of the controls, because it records what they show as the
        // stored settings.
        VisFrBckAuto();
    });
}

// Returns whether the key was used: F1 opens the help topic, and other keys are offered to the
// tabs.
bool frmUtilityDb::Form_KeyUp(const QKeyEvent* key)
{
    bool handled = false;
    guarded(QStringLiteral("frmUtilityDb_Form_KeyUp"), [&] {
        if (key->key() == Qt::Key_F1) {
            core::help().CaricaGuida(HelpTopic);
            handled = true;
        } else {
            handled = tabs_->keyUp(key);
        }
    }, TailForm::B);
    return handled;
}

bool frmUtilityDb::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyRelease:
        if (Form_KeyUp(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    // Pages change when the key is released. The press is swallowed here, so that the control with
    // the focus does not act on it as well.
    case QEvent::KeyPress:
        if (tabs_->isPageKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    // The inner edit line of the editable cmbFileName is a QLineEdit among the filtered children
    // too; the test on the parent leaves it out.
    case QEvent::FocusIn:
        // A box taking the focus has its whole text selected.
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->parent() != cmbFileName)
            ModGenerale::SelectText(box);
        break;
    case QEvent::FocusOut:
        // The number of copies to keep is at least one: an empty box, or a
        // number below 1, becomes 1 as it is left.
        if (watched == txtNbck) {
            // The rule is widened downwards, to minus its maximum, so that a number below 1 can be
            // read at all: "-3" gives -3 and the box becomes 1. Text that yields no number is left
            // as typed, for the save to judge.
            core::NumberRule anyCount = core::keptCopiesRule();
            anyCount.minimum = -anyCount.maximum;
            const std::optional<double> count = core::readNumber(anyCount, txtNbck->text()).value;
            if (txtNbck->text().trimmed().isEmpty() || (count && *count < 1))
                txtNbck->setText(QStringLiteral("1"));
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Every run first closes the child windows, each after its own question, so
// that none holds data of the file being worked on; a window that stays open
// with edits not saved stops the run. The dialog stays open afterwards.
void frmUtilityDb::cmdOk_Click()
{
    if (!core::prepareChange(core::DataChange::database(windowTitle())))
        return;
    // The success message depends on the result alone; when Esegui returns false, nothing is added
    // here.
    if (Esegui())
        ModDocumenti::MsgInfo(QStringLiteral("Operazione eseguita con successo!"), QStringLiteral("Informazione"));
}

// The close box's own path, so that edits not saved are asked about.
void frmUtilityDb::cmdAnnulla_Click()
{
    close();
}

void frmUtilityDb::closeEvent(QCloseEvent* event)
{
    // Starts as true, so that a failure inside leavePage lets the window close instead of holding
    // it open for good.
    bool leaves = true;
    guarded(QStringLiteral("frmUtilityDb_Form_QueryUnload"), [&] { leaves = leavePage(); });
    if (leaves)
        event->accept();
    else
        event->ignore();
}

void frmUtilityDb::optUtilityDb_Click(int index)
{
    guarded(QStringLiteral("frmUtilityDb_optUtilityDb_Click"), [&] {
        lstFileName->setEnabled(index == 2);
        ModGenerale::CtrlEnabledText(this);
        // Records the operation chosen last, which runOption reads later; the page methods set it
        // too when no click has happened.
        Opzione = index;
        // Choosing the newest copy moves the mark in the list to it, in case another row had been
        // picked under option 2.
        if (index == 1)
            showNewestCopy();
    });
}

void frmUtilityDb::cckBckAuto_Click()
{
    guarded(QStringLiteral("frmUtilityDb_cckBckAuto_Click"), [&] {
        const bool on = cckBckAuto->isChecked();
        for (QWidget* control : {static_cast<QWidget*>(optNumeroBck[0]), static_cast<QWidget*>(optNumeroBck[1]),
                                 static_cast<QWidget*>(optQuandoBck[0]), static_cast<QWidget*>(optQuandoBck[1]),
                                 static_cast<QWidget*>(txtDirBckAuto), static_cast<QWidget*>(cckCreaOra)})
            control->setEnabled(on);
        // The button is hidden, not disabled like the other controls, while automatic backups are
        // off.
        CmdTrova[2]->setVisible(on);
        ModGenerale::CtrlEnabledText(this);
    });
}

void frmUtilityDb::cckPulBck_Click()
{
    guarded(QStringLiteral("frmUtilityDb_cckPulBck_Click"), [&] {
        // The count is locked but not cleared: it is still passed to the save, together with the
        // flag, when the clean-up is off.
        txtNbck->setReadOnly(!cckPulBck->isChecked());
        ModGenerale::CtrlEnabledText(this);
    });
}

// Finds the box that belongs to a CmdTrova button: 0 manual, 1 restore, any other index the
// automatic page.
QLineEdit* frmUtilityDb::folderBoxOf(int index) const
{
    switch (index) {
    case 0: return txtDirBackup;
    case 1: return txtDirRecuperaBackup;
    default: return txtDirBckAuto;
    }
}

void frmUtilityDb::CmdTrova_Click(int index)
{
    guarded(QStringLiteral("frmUtilityDb_CmdTrova_Click"), [&] {
        QLineEdit* box = folderBoxOf(index);
        // The chooser starts from the folder in the INI file when that file exists, otherwise from
        // the box. Either may be empty, for instance an INI file without pathBck, and then the
        // program's folder is used.
        QString start = ModGenerale::EsisteFile(ModIni::NomeFileIni()) ? CreaStrPathIni() : box->text();
        if (start.isEmpty()) {
            start = os::programFolder();
            ModGenerale::AddSepDir(start);
        }
        const QString chosen = core::pickers().CaricaChangeDir(start, start);
        // An empty answer or a refused folder leaves the box as it was. On the manual and restore
        // pages a new text also refills the file list through textChanged.
        if (!chosen.isEmpty() && !core::refusedAsWorkFolder(chosen))
            box->setText(chosen);
    });
}

// ---- Pages -----------------------------------------------------------------

QString frmUtilityDb::CreaStrPathIni()
{
    // Stays empty when the reading fails, and the callers then work with an empty folder.
    QString folder;
    guarded(QStringLiteral("frmUtilityDb_CreaStrPathIni"), [&] {
        folder = IniFileModule::GetIniValue(QStringLiteral("Database"), QStringLiteral("pathBck"), ModIni::NomeFileIni());
    });
    return folder;
}

// Shows the page of the label and sets the button for it. False for enabled does not switch the
// button off: the two settings pages do that themselves for users who may not save, and the other
// three pass true to bring it back.
void frmUtilityDb::showPage(QLabel* label, const QString& caption, bool enabled)
{
    tabs_->show(label);
    cmdOk->setText(caption);
    if (enabled)
        cmdOk->setEnabled(true);
}

void frmUtilityDb::VisFrBckAuto()
{
    guarded(QStringLiteral("frmUtilityDb_VisFrBckAuto"), [&] {
        showPage(lblBckAuto, Salva, false);
        skipFailure([&] { cckBckAuto->setFocus(); });
        if (!maintenance::maintenanceAllowed())
            cmdOk->setEnabled(false);
        txtDirBckAuto->setText(CreaStrPathIni());
        // Read by Esegui, which saves the automatic page for this word and the clean-up page for
        // any other.
        Pannello = QStringLiteral("auto");
        // Taken after the folder is set, so that the folder just read does not count as an edit.
        // The other controls enter the picture as they stand, which is why dropEdits must put them
        // back before the page is left.
        automaticStored_ = shownAutomatic();
    });
}

void frmUtilityDb::VisFrBckManu()
{
    guarded(QStringLiteral("frmUtilityDb_VisFrBckManu"), [&] {
        showPage(lblBckManu, EseguiCaption, true);
        optUtilityDb[0]->setFocus();
        txtDirBackup->setText(CreaStrPathIni());
        // Needed although textChanged fills the list too: when the folder is the same as before,
        // no signal is sent and files added since would be missing.
        FillCmbFileName();
        // Set directly, because option 0 is alone on its page and checked from the start, so its
        // toggled signal does not come.
        Opzione = 0;
    });
}

// No trap of its own: a failure goes to the handler that asked for the page.
void frmUtilityDb::VisFrPulBck()
{
    showPage(lblPulBck, Salva, false);
    if (!maintenance::maintenanceAllowed())
        cmdOk->setEnabled(false);
    cckPulBck->setChecked(ModGlobali::PULIZIABCK);
    // -1 marks a database without the clean-up settings.
    const QString count = QString::number(ModGlobali::NBCK);
    txtNbck->setText(count == QLatin1String("-1") ? QStringLiteral("1") : count);
    Pannello = QStringLiteral("pul");
    // The picture is taken from the controls and not from the globals. A count of -1 is shown as
    // 1, and comparing with -1 would report an edit that the user never made.
    cleanUpStored_ = cckPulBck->isChecked();
    countStored_ = txtNbck->text();
}

void frmUtilityDb::VisFrRecBck()
{
    guarded(QStringLiteral("frmUtilityDb_VisFrRecBck"), [&] {
        showPage(lblRecBck, EseguiCaption, true);
        txtDirRecuperaBackup->setFocus();
        optUtilityDb[1]->setChecked(true);
        txtDirRecuperaBackup->setText(CreaStrPathIni());
        FillLstFileName();
        // A button that was already checked sends no signal, and Opzione could still hold the
        // operation of the page shown before, so it is set here in any case.
        Opzione = optUtilityDb[1]->isChecked() ? 1 : 2;
    });
}

void frmUtilityDb::VisFrAltro()
{
    guarded(QStringLiteral("frmUtilityDb_VisFrAltro"), [&] {
        showPage(lblAltro, EseguiCaption, true);
        optUtilityDb[3]->setFocus();
        // Only an option of this page runs from it; with none chosen,
        // "Esegui" does nothing.
        Opzione = -1;
        // Brings back the choice made on an earlier visit: with option 5 still checked, Opzione
        // becomes 5. Buttons checked on other pages lie outside the range and are not considered.
        for (int index = 3; index <= 8; ++index) {
            if (optUtilityDb[index]->isChecked()) {
                Opzione = index;
                break;
            }
        }
    });
}

void frmUtilityDb::SetColoriLabel(const QString& caption)
{
    guarded(QStringLiteral("frmUtilityDb_SetColoriLabel"), [&] { tabs_->hover(caption); });
}

void frmUtilityDb::SetColoriLabel2()
{
    guarded(QStringLiteral("frmUtilityDb_SetColoriLabel2"), [&] { tabs_->clearHover(); });
}

// ---- The button's action ---------------------------------------------------

bool frmUtilityDb::Esegui()
{
    bool result = false;
    guarded(QStringLiteral("frmUtilityDb_Esegui"), [&] {
        // Users who may not change data change nothing here, whatever
        // the state of the menu or of the button.
        if (!maintenance::maintenanceAllowed())
            return;
        // The caption is tested before Pannello, because Pannello keeps the name of the last
        // settings page while one of the other pages is shown.
        if (cmdOk->text() != Salva)
            result = runOption();
        else if (Pannello != QLatin1String("auto"))
            result = saveCleanUpPage();
        else
            result = saveAutomaticPage();
    });
    return result;
}

// The settings stored are what the page holds from now on, also when the
// copy asked for at once was not made: "Crea ora" is no setting, and is
// cleared whatever became of the copy.
bool frmUtilityDb::saveAutomaticPage()
{
    const maintenance::AutomaticBackupSaved saved = CreaCopiaAuto(txtDirBckAuto->text());
    // Must come before shownAutomatic below: a picture taken with the box still checked would
    // differ from the cleared box and count as an edit.
    cckCreaOra->setChecked(false);
    // Tested apart from the result as a whole: the settings can be stored although the copy
    // failed, and then they are no longer edits.
    if (saved.stored)
        automaticStored_ = shownAutomatic();
    return bool(saved);
}

bool frmUtilityDb::saveCleanUpPage()
{
    // Stops before SalvaPulBck, since a database without the clean-up settings has no place for
    // them, although the page shows a count of 1.
    if (ModGlobali::NBCK == -1) {
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile effettuare l'operazione: il database non è aggiornato.")
                                + vb::vbCrLf
                                + QStringLiteral("Per correggere l'errore effettuare l'aggiornamento del database "
                                                 "corrente."));
        return false;
    }
    return SalvaPulBck();
}

// ---- Edits not saved -------------------------------------------------------

maintenance::AutomaticBackup frmUtilityDb::shownAutomatic() const
{
    // Reads the page into one value that can be compared and shown again. Only the first button of
    // each pair is read, as the second is its opposite.
    maintenance::AutomaticBackup settings;
    settings.enabled = cckBckAuto->isChecked();
    settings.oneADay = optNumeroBck[0]->isChecked();
    settings.atOpening = optQuandoBck[0]->isChecked();
    settings.copyNow = cckCreaOra->isChecked();
    settings.folder = txtDirBckAuto->text();
    return settings;
}

void frmUtilityDb::showAutomatic(const maintenance::AutomaticBackup& settings)
{
    // Reverses shownAutomatic. A change of this box runs cckBckAuto_Click, which may disable the
    // controls set next; setting them from code works all the same.
    cckBckAuto->setChecked(settings.enabled);
    optNumeroBck[settings.oneADay ? 0 : 1]->setChecked(true);
    optQuandoBck[settings.atOpening ? 0 : 1]->setChecked(true);
    cckCreaOra->setChecked(settings.copyNow);
    txtDirBckAuto->setText(settings.folder);
}

// Only a user who may save settings has edits to save.
bool frmUtilityDb::editsNotSaved() const
{
    if (!maintenance::maintenanceAllowed())
        return false;
    // isVisibleTo asks whether the page would be seen if the dialog were, so the answer does not
    // depend on the dialog itself being on screen.
    if (frBckAuto->isVisibleTo(this))
        return shownAutomatic() != automaticStored_;
    // The count is compared as text, so "05" in place of "5" already counts as an edit.
    if (frPulBck->isVisibleTo(this))
        return cckPulBck->isChecked() != cleanUpStored_ || txtNbck->text() != countStored_;
    return false;
}

void frmUtilityDb::dropEdits()
{
    // Puts the stored values back into the controls of the page shown. Without this, VisFrBckAuto
    // would take the refused edits as stored values at the next visit.
    if (frBckAuto->isVisibleTo(this))
        showAutomatic(automaticStored_);
    else if (frPulBck->isVisibleTo(this)) {
        cckPulBck->setChecked(cleanUpStored_);
        txtNbck->setText(countStored_);
    }
}

// The page shown may be left: nothing to save, or saved, or dropped, as the
// user answers. A save that refuses or fails keeps the page with its edits.
bool frmUtilityDb::leavePage()
{
    if (!editsNotSaved())
        return true;
    const int answer = ModBox::BoxEx(true, QStringLiteral("Salvare le modifiche?"), ui::vbYesNoCancel | ui::vbQuestion,
                                     windowTitle(), QString())
                           .toInt();
    switch (answer) {
    case ui::vbYes:
        // The result of the save decides: false keeps the page. This includes an automatic page
        // whose settings were stored but whose copy failed; no edits remain then, so the next
        // attempt leaves without a question.
        return frBckAuto->isVisibleTo(this) ? saveAutomaticPage() : saveCleanUpPage();
    case ui::vbNo:
        dropEdits();
        return true;
    default:
        // Cancel, like any answer other than yes or no, keeps the page and its edits.
        return false;
    }
}

// A label shows its page when the page shown may be left; the page already
// shown stays as it is, edits and all.
void frmUtilityDb::selectPage(QWidget* page, void (frmUtilityDb::*show)())
{
    // The page shown is tested first, so that a click on its own label does not ask about saving.
    if (page->isVisibleTo(this) || !leavePage())
        return;
    (this->*show)();
}

bool frmUtilityDb::runOption()
{
    switch (Opzione) {
    case 0: return CreaCopiaManu(txtDirBackup->text());
    case 1: {
        // Stands where option 2 passes a folder, and asks for the newest copy. RecuperaCopia takes
        // a reference that is not const, so both cases need a variable.
        QString path = QStringLiteral("recente");
        return RecuperaCopia(path);
    }
    case 2: {
        QString path = txtDirRecuperaBackup->text();
        return RecuperaCopia(path);
    }
    case 3: return CompattaDb();
    case 4: return CreaTabAliquote();
    case 5: return CreaArt100();
    case 6: return CreaConto001();
    case 7: return CreaTabModPag();
    case 8: return CreaTabMezzPag();
    // Reached with -1, which VisFrAltro sets when none of its options is checked; false then
    // suppresses the success message.
    default: return false;
    }
}

// The maintenance operations report their own failures.
bool frmUtilityDb::runMaintenance(const QString& routine, bool (*operation)())
{
    // Stays false when the operation fails with an exception, so a trapped failure is not taken
    // for success. The routine name identifies the caller to guarded.
    bool result = false;
    guarded(routine, [&] { result = operation(); });
    return result;
}

bool frmUtilityDb::RecuperaCopia(QString& path)
{
    bool result = false;
    guarded(QStringLiteral("frmUtilityDb_RecuperaCopia"), [&] {
        const QListWidgetItem* selected = lstFileName->currentItem();
        // A row can be current without being selected, so both are tested; otherwise a copy that
        // no longer looks chosen could be restored. The file name comes from the row's data, as
        // the caption is made for reading. An empty name means that no row is chosen.
        const QString file = selected && selected->isSelected() ? selected->data(CopyFileRole).toString() : QString();
        result = maintenance::RecuperaCopia(path, txtDirRecuperaBackup->text(), file);
    });
    return result;
}

bool frmUtilityDb::CompattaDb()
{
    return runMaintenance(QStringLiteral("frmUtilityDb_CompattaDb"), &maintenance::CompattaDb);
}

bool frmUtilityDb::CreaTabAliquote()
{
    return runMaintenance(QStringLiteral("frmUtilityDb_CreaTabAliquote"), &maintenance::CreaTabAliquote);
}

bool frmUtilityDb::CreaArt100()
{
    return runMaintenance(QStringLiteral("frmUtilityDb_CreaArt100"), &maintenance::CreaArt100);
}

bool frmUtilityDb::CreaConto001()
{
    return runMaintenance(QStringLiteral("frmUtilityDb_CreaConto001"), &maintenance::CreaConto001);
}

bool frmUtilityDb::CreaTabModPag()
{
    return runMaintenance(QStringLiteral("frmUtilityDb_CreaTabModPag"), &maintenance::CreaTabModPag);
}

bool frmUtilityDb::CreaTabMezzPag()
{
    return runMaintenance(QStringLiteral("frmUtilityDb_CreaTabMezzPag"), &maintenance::CreaTabMezzPag);
}

// ---- Settings, the manual copy and the lists -------------------------------

maintenance::AutomaticBackupSaved frmUtilityDb::CreaCopiaAuto(const QString& folder)
{
    // Returned as first made when the save is stopped by a failure, which saveAutomaticPage then
    // reads in place of a real answer.
    maintenance::AutomaticBackupSaved result;
    guarded(QStringLiteral("frmUtilityDb_CreaCopiaAuto"), [&] {
        maintenance::AutomaticBackup settings;
        settings.enabled = cckBckAuto->isChecked();
        settings.oneADay = optNumeroBck[0]->isChecked();
        settings.atOpening = optQuandoBck[0]->isChecked();
        settings.copyNow = cckCreaOra->isChecked();
        settings.folder = folder;
        result = maintenance::saveAutomaticBackup(settings);
    });
    return result;
}

bool frmUtilityDb::CreaCopiaManu(const QString& folder)
{
    bool result = false;
    guarded(QStringLiteral("frmUtilityDb_CreaCopiaManu"), [&] {
        result = maintenance::makeManualCopy(folder, cmbFileName->currentText());
        // The list is read again so that the new copy appears in it. This also empties the name
        // box, ready for another name.
        if (result)
            FillCmbFileName();
    });
    return result;
}

// A count refused is told by the save, and the box keeps it for mending.
bool frmUtilityDb::SalvaPulBck()
{
    bool result = false;
    // Separates two kinds of false: completed is false when the save broke off with an error,
    // which is told below, while completed with a false result means that the save refused the
    // values.
    const bool completed = guarded(QStringLiteral("frmUtilityDb_SalvaPulBck"), [&] {
        result = maintenance::saveCleanUp(cckPulBck->isChecked(), txtNbck->text());
    });
    if (!completed)
        ModDocumenti::MsgErrore(QStringLiteral("Si è verificato un errore. Impossibile salvare le impostazioni"),
                                QStringLiteral("Pulizia backup"));
    // After a save the values shown become the stored picture, so leaving the page does not ask
    // about them again.
    if (result) {
        cleanUpStored_ = cckPulBck->isChecked();
        countStored_ = txtNbck->text();
    } else if (completed) {
        // Takes the user back to the refused count with its text selected. A failure to do so
        // changes nothing in the result and is passed over.
        skipFailure([&] {
            txtNbck->setFocus();
            ModGenerale::SelectText(txtNbck);
        });
    }
    return result;
}

void frmUtilityDb::FillCmbFileName()
{
    guarded(QStringLiteral("frmUtilityDb_FillCmbFileName"), [&] {
        cmbFileName->clear();
        cmbFileName->addItems(maintenance::filesOf(txtDirBackup->text()));
        // Adding items to an empty combo box makes the first one current. The index and the text
        // are cleared so that the name of an existing copy is not proposed for the new one.
        cmbFileName->setCurrentIndex(-1);
        cmbFileName->setEditText(QString());
    });
}

void frmUtilityDb::FillLstFileName()
{
    guarded(QStringLiteral("frmUtilityDb_FillLstFileName"), [&] {
        lstFileName->clear();
        for (const maintenance::RestorableCopy& copy : maintenance::validCopies(txtDirRecuperaBackup->text())) {
            // Creating the item with the list as parent adds it as a row and gives the list its
            // ownership, so clear() above deletes the rows of the previous filling.
            auto* row = new QListWidgetItem(copy.caption, lstFileName);
            // The bare file name is kept beside the caption, because showNewestCopy compares it
            // and RecuperaCopia passes it on.
            row->setData(CopyFileRole, copy.fileName);
            // Whose a copy is may lie beyond the list's width.
            row->setToolTip(copy.caption);
        }
        // Comes after the loop, since it looks for the newest copy among the rows.
        showNewestCopy();
    });
}

// The row shown as chosen is the copy "Recupera la copia di backup più
// recente" restores: the newest valid copy, wherever its name stands.
void frmUtilityDb::showNewestCopy()
{
    // The rows hold names without a folder, so the path is cut to its last part: "/copie/a.mdb"
    // becomes "a.mdb". An empty path gives an empty name, which the test in the loop keeps from
    // matching a row.
    const QString newest = QFileInfo(maintenance::CopiaPiuRecente(txtDirRecuperaBackup->text())).fileName();
    for (int row = 0; row < lstFileName->count(); ++row) {
        if (!newest.isEmpty() && lstFileName->item(row)->data(CopyFileRole).toString() == newest) {
            lstFileName->setCurrentRow(row);
            return;
        }
    }
    // Without a newest copy, both the current row and the selection are removed, so that
    // RecuperaCopia finds no file chosen.
    lstFileName->setCurrentItem(nullptr);
    lstFileName->clearSelection();
}
