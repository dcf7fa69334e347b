/*
 * Shows the program's settings on five tabbed pages and writes them back to the database.
 * Ripristina copies the ModGlobali values into the controls, and shownSettings gathers the
 * controls into a maintenance::Settings for saving. In between, changed_ records that something
 * was edited: the controls' signals raise it, while a reload or a committed save lowers it. The
 * apply button and the closing question both go through ControllaESalva, which checks the period,
 * the places and the folders before it stores anything. Most handlers run inside guarded under
 * their own routine name, so their results are preset to the refusing value in case the body is
 * cut short.
 */
#include "maintenance/frmImpostazioni.h"

#include "core/captionbox.h"
#include "core/controls.h"
#include "core/dialogkeys.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/messageboxes.h"
#include "core/numberboxes.h"
#include "core/pagetabs.h"
#include "core/pickers.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/settingrules.h"
#include "core/transactionscope.h"
#include "core/windowkinds.h"
#include "maintenance/backup.h"
#include "maintenance/settingssave.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/ui/ui.h"
#include "platform/widgets/style.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using core::guarded;
using core::skipFailure;
using core::make;
using core::place;
using core::checkBox;
using core::heading;
using core::label;
using core::page;
using core::textBox;
using widgets::twips;

namespace {

constexpr long HelpTopic = 1021;
constexpr int FormWidth = 7470;
constexpr int FormHeight = 5415;

// Every page of the window has the size of the frame that holds them; a
// check box spans the page.
constexpr int PanelWidth = 7020;
constexpr int PanelHeight = 3345;
constexpr int LineWidth = 6500;

} // namespace

// The order of the calls matters. The tabs need the page frames made by buildControls, and the
// event filter installed by connectControls uses tabs_ as soon as a key arrives. Form_Load comes
// last, so that filling the controls already sets off the connected handlers; Ripristina clears
// the changed flag they raise.
frmImpostazioni::frmImpostazioni(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    windowkinds::mark(this, WindowKind::frmImpostazioni);
    setWindowTitle(QStringLiteral("Impostazioni del programma"));
    buildControls();
    core::setDialogButtons(this, cmdOk, core::EscapeKey::Closes);
    widgets::Look::apply(this);
    buildTabs();
    connectControls();
    Form_Load();
}

frmImpostazioni::~frmImpostazioni() = default;

// ---- Controls --------------------------------------------------------------

void frmImpostazioni::buildControls()
{
    Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Gestione delle impostazioni generali del programma"),
                   135, 75);
    QFont headingFont = ui::programFont(true);
    headingFont.setPointSizeF(9.75);
    Label3->setFont(headingFont);
    Label3->adjustSize();
    Frame4 = make<QGroupBox>(this, QStringLiteral("Frame4"));
    Frame4->setFlat(true);
    // Frame4 is the parent of every page, so it has to exist before the panel builders run.
    place(Frame4, 120, 405, 7170, 3870);
    buildPlacesPanel();
    buildDocumentsPanel();
    buildArticlesPanel();
    buildProgramPanel();
    buildFilesPanel();

    cmdRipristina = make<QPushButton>(this, QStringLiteral("cmdRipristina"), QStringLiteral("&Ripristina"));
    cmdRipristina->setToolTip(QStringLiteral("Annulla l'operazione in corso"));
    place(cmdRipristina, 2025, 4440, 1005, 435);
    cmdAnnulla = make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Chiudi"));
    place(cmdAnnulla, 3150, 4440, 1005, 435);
    cmdOk = make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Applica"));
    place(cmdOk, 4290, 4440, 1005, 435);
    for (QPushButton* button : {cmdRipristina, cmdAnnulla, cmdOk})
        button->setFont(ui::programFont(true));
}

void frmImpostazioni::buildPlacesPanel()
{
    frAnag = page(Frame4, QStringLiteral("frAnag"), PanelWidth, PanelHeight);
    Label2[0] = heading(frAnag, QString::fromLatin1("Label2"),
                        QStringLiteral("Valori di default utilizzati per l'inserimento di nuove anagrafiche"), 135, 180);
    struct Place {
        QLineEdit** box;
        const char* name;
        const char* caption;
        const char* tooltip;
        int labelLeft, fieldLeft, top;
    };
    // The order fixes the index of each label in Label1. eventFilter lists the same four boxes in
    // the same order to find the field for a clicked label, so a change here needs the same change
    // there.
    const Place places[] = {
        {&txtPaese, "txtPaese", "Paese", "Codice del Paese di default", 735, 1635, 578},
        {&txtRegione, "txtRegione", "Regione", "Codice della Regione di default", 735, 1635, 908},
        {&txtProvincia, "txtProvincia", "Provincia", "Codice della Provincia di default", 3150, 4050, 578},
        {&txtComune, "txtComune", "Città", "Comune di default", 3150, 4050, 908},
    };
    for (int i = 0; i < 4; ++i) {
        const Place& p = places[i];
        // The label sits 45 units lower than its box to line up with the text inside it: a box at
        // 578 has its label at 623.
        Label1[i] = label(frAnag, QString::fromLatin1("Label1"), QString::fromUtf8(p.caption), p.labelLeft, p.top + 45);
        *p.box = textBox(frAnag, p.name, p.fieldLeft, p.top, 1350);
        core::showFromStart(*p.box);
        (*p.box)->setToolTip(QString::fromUtf8(p.tooltip));
    }
    cckFillProvincia = checkBox(frAnag, "cckFillProvincia",
                                QStringLiteral("Trova sempre tutti i dati dopo l'inserimento del Comune"), 735, 1320, LineWidth);
    cckFillProvincia->setToolTip(
        QStringLiteral("Selezionare per completare automaticamente l'indirizzo dopo l'inserimento del Comune"));
    cckViewComuni = checkBox(frAnag, "cckViewComuni",
                             QStringLiteral("Apri la finestra Gestione Comuni se non trovi il Comune digitato"), 735, 1620, LineWidth);
    cckViewComuni->setToolTip(
        QStringLiteral("Selezionare per aprire automaticamente la finestra di selezione dei Comuni"));
    Label2[1] = heading(frAnag, QString::fromLatin1("Label2"), QStringLiteral("Controllo immissione dati"), 135, 2040);
    Label2[2] = label(frAnag, QString::fromLatin1("Label2"), QStringLiteral("Partita IVA"), 735, 2400);
    cckCtrlPIva = checkBox(frAnag, "cckCtrlPIva", QStringLiteral("Controlla la sequenza di caratteri inseriti"), 1935,
                           2385, 4500);
    Label2[3] = label(frAnag, QString::fromLatin1("Label2"), QStringLiteral("Cod. Fiscale"), 735, 2760);
    cckCtrlCodFisc = checkBox(frAnag, "cckCtrlCodFisc", QStringLiteral("Controlla la sequenza di caratteri inseriti"),
                              1935, 2745, 4500);
}

void frmImpostazioni::buildDocumentsPanel()
{
    frFatt = page(Frame4, QStringLiteral("frFatt"), PanelWidth, PanelHeight);
    Label7[0] = heading(frFatt, QString::fromLatin1("Label7"),
                        QStringLiteral("Valori di default utilizzati per l'inserimento di nuovi documenti"), 135, 180);
    cckDefaultModPag = checkBox(frFatt, "cckDefaultModPag",
                                QStringLiteral("Utilizza sempre la modalità di pagamento indicata in anagrafica"), 735, 540, LineWidth);
    cckDefaultModPag->setToolTip(
        QStringLiteral("Selezionare per inserire automaticamente la modalità di pagamento indicata in anagrafica al "
                       "momento della creazione di una nuova fattura"));
    cckDefaultSconto = checkBox(frFatt, "cckDefaultSconto",
                                QStringLiteral("Utilizza sempre la percentuale di sconto indicata in anagrafica"), 735, 870, LineWidth);
    cckDefaultSconto->setToolTip(
        QStringLiteral("Selezionare per inserire automaticamente la percentuale di sconto indicata in anagrafica "
                       "durante la compilazione delle fatture"));
    // eventFilter recognises this label by its index 2 and moves a click on it to txtStm_Comune.
    Label7[2] = label(frFatt, QString::fromLatin1("Label7"), QStringLiteral("Comune di emissione"), 735, 1260);
    txtStm_Comune = textBox(frFatt, "txtStm_Comune", 2415, 1215, 2500);
    core::showFromStart(txtStm_Comune);
    Label7[1] = heading(frFatt, QString::fromLatin1("Label7"),
                        QStringLiteral("Valori di default utilizzati per la stampa dei documenti"), 135, 1800);
    cckDefaultLogoText = checkBox(frFatt, "cckDefaultLogoText",
                                  QStringLiteral("Imposta la stampa del testo sotto il logo come default"), 735, 2160, LineWidth);
}

void frmImpostazioni::buildArticlesPanel()
{
    frArt = page(Frame4, QStringLiteral("frArt"), PanelWidth, PanelHeight);
    Label6 = heading(frArt, QStringLiteral("Label6"),
                     QStringLiteral("Valori di default utilizzati per l'inserimento di nuovi articoli e per "
                                    "l'inserimento di nuovi dettagli nei documenti"),
                     135, 180);
    // The caption is too long for one line; wrapping works together with the fixed size of 6700 by
    // 480 set next.
    Label6->setWordWrap(true);
    place(Label6, 135, 180, 6700, 480);
    Label4 = label(frArt, QStringLiteral("Label4"), QStringLiteral("Aliquota"), 735, 900);
    cmbIva = make<QComboBox>(frArt, QStringLiteral("cmbIva"));
    // With free typing off, the box holds either an entry of the list or no selection, and
    // shownSettings distinguishes just these two cases.
    cmbIva->setEditable(false);
    place(cmbIva, 1635, 855, 2500, 315);
}

void frmImpostazioni::buildProgramPanel()
{
    frPrg = page(Frame4, QStringLiteral("frPrg"), PanelWidth, PanelHeight);
    cckNoLogin = checkBox(frPrg, "cckNoLogin",
                          QStringLiteral("Consenti l'avvio del programma al livello minimo senza password"), 135, 180, LineWidth);
    cckVisScadenzario = checkBox(frPrg, "cckVisScadenzario",
                                 QStringLiteral("Visualizza lo scadenzario ad ogni apertura del programma"), 135, 510, LineWidth);
    frScadenzario = make<QGroupBox>(frPrg, QStringLiteral("frScadenzario"));
    frScadenzario->setTitle(QStringLiteral("Periodo di default dello scadenzario"));
    frScadenzario->setFont(ui::programFont(true));
    place(frScadenzario, 135, 840, 6700, 1560);
    // The position of a caption is the meaning of its option: 0 is the month, stored as "m", 1 is
    // the week, stored as "s", and 2 is a number of days. Ripristina, shownSettings and the click
    // handler all rely on these indexes.
    const QString captions[] = {
        QStringLiteral("Mese (dal primo all'ultimo giorno del mese corrente)"),
        QStringLiteral("Settimana (dal Lunedì alla Domenica della settimana corrente)"),
        QStringLiteral("A scelta (dal giorno corrente compreso)"),
    };
    for (int i = 0; i < 3; ++i) {
        optPeriodoScadenzario[i] = make<QRadioButton>(frScadenzario, QString::fromLatin1("optPeriodoScadenzario"), captions[i]);
        optPeriodoScadenzario[i]->setFont(ui::programFont());
        // The third option is narrower to leave room for the number box on its own row: it ends at
        // 240 + 3400 = 3640 and the box begins at 3700. Its top is 330 + 2 * 360 = 1050, close to
        // the box's 1030.
        place(optPeriodoScadenzario[i], 240, 330 + i * 360, i == 2 ? 3400 : 6300, 255);
    }
    // Made with the same rule that PeriodoRifiutato later applies to the text, so the box and the
    // check before saving agree on what is a valid period.
    txtPeriodoScadenzario = core::numberBox(frScadenzario, QStringLiteral("txtPeriodoScadenzario"),
                                            core::schedulePeriodRule(), 3700, 1030, 900);
    txtPeriodoScadenzario->setFont(ui::programFont());
    cckSalvaImpoForm = checkBox(frPrg, "cckSalvaImpoForm",
                                QStringLiteral("Salva la posizione e le dimensioni delle finestre"), 135, 2580, LineWidth);
}

void frmImpostazioni::buildFilesPanel()
{
    frFile = page(Frame4, QStringLiteral("frFile"), PanelWidth, PanelHeight);
    Label5 = heading(frFile, QStringLiteral("Label5"),
                     QStringLiteral("Valori di default utilizzati per il salvataggio dei file allegati ai documenti"), 135,
                     180);
    Label8 = label(frFile, QStringLiteral("Label8"), QStringLiteral("Directory di origine file"), 255, 660);
    txtDirFileOrig = textBox(frFile, "txtDirFileOrig", 2400, 615, 3900);
    // Index 0 belongs to the folder of origin and index 1 to the folder of attachments;
    // CmdTrova_Click picks the box by this index.
    CmdTrova[0] = make<QPushButton>(frFile, QString::fromLatin1("CmdTrova"), QStringLiteral("..."));
    place(CmdTrova[0], 6360, 600, 375, 315);
    Label11 = heading(frFile, QStringLiteral("Label11"), QStringLiteral("Directory di salvataggio dei file riferiti ai:"),
                      135, 1200);
    Label9 = label(frFile, QStringLiteral("Label9"), QStringLiteral("Documenti in entrata"), 255, 1620);
    txtDirFileAllegati = textBox(frFile, "txtDirFileAllegati", 2400, 1575, 3900);
    CmdTrova[1] = make<QPushButton>(frFile, QString::fromLatin1("CmdTrova"), QStringLiteral("..."));
    place(CmdTrova[1], 6360, 1560, 375, 315);
}

void frmImpostazioni::buildTabs()
{
    struct TabText {
        QLabel** label;
        const char* name;
        const char* caption;
        int left;
        const char* tooltip;
    };
    // The shortcut letters in the tooltips are plain text. The keys that really work are the ones
    // given to tabs_->add below, so both have to be changed together.
    const TabText texts[] = {
        {&lblAnag, "lblAnag", "Anagrafiche", 60, "Visualizza opzioni riferite alle anagrafiche (ALT+N)"},
        {&lblFatt, "lblFatt", "Documenti", 1417, "Visualizza opzioni riferite ai documenti (ALT+D)"},
        {&lblArt, "lblArt", "Articoli", 2760, "Visualizza opzioni riferite agli articoli (ALT+T)"},
        {&lblPrg, "lblPrg", "Programma", 4110, "Visualizza opzioni riferite al programma (ALT+P)"},
        {&lblFile, "lblFile", "File allegati", 5460, "Visualizza opzioni riferite ai file allegati (ALT+F)"},
    };
    QFont tabFont = ui::programFont(true);
    tabFont.setPointSizeF(9.75);
    for (const TabText& text : texts) {
        QLabel* tab = make<QLabel>(Frame4, QString::fromLatin1(text.name), QString::fromUtf8(text.caption));
        tab->setFont(tabFont);
        tab->setToolTip(QString::fromUtf8(text.tooltip));
        place(tab, text.left, 165, 1320, 300);
        *text.label = tab;
    }
    tabs_ = new core::PageTabs(this);
    // Wraps a page change so that a failure is reported under the name of the tab's click routine.
    // Both arguments are captured by value, because the returned function is called long after
    // buildTabs has ended.
    auto select = [](const char* routine, auto show) {
        return [routine, show] { guarded(QString::fromLatin1(routine), show); };
    };
    tabs_->add(lblAnag, frAnag, Qt::Key_N, select("frmImpostazioni_lblAnag_Click", [this] { VisFrAnag(); }));
    tabs_->add(lblFatt, frFatt, Qt::Key_D, select("frmImpostazioni_lblFatt_Click", [this] { VisFrFatt(); }));
    tabs_->add(lblArt, frArt, Qt::Key_T, select("frmImpostazioni_lblArt_Click", [this] { VisFrArt(); }));
    tabs_->add(lblPrg, frPrg, Qt::Key_P, select("frmImpostazioni_lblPrg_Click", [this] { VisFrPrg(); }));
    tabs_->add(lblFile, frFile, Qt::Key_F, select("frmImpostazioni_lblFile_Click", [this] { VisFrFile(); }));
    // Documenti is the partner of the other four tabs and takes Anagrafiche as its own, so no tab
    // is paired with itself.
    for (QLabel* tab : {lblAnag, lblArt, lblPrg, lblFile})
        tabs_->setHoverPartner(tab, lblFatt);
    tabs_->setHoverPartner(lblFatt, lblAnag);
    tabs_->watchBackground(Frame4);
}

void frmImpostazioni::connectControls()
{
    for (QLineEdit* box : {txtPaese, txtRegione, txtProvincia, txtComune, txtStm_Comune, txtPeriodoScadenzario,
                           txtDirFileOrig, txtDirFileAllegati})
        connect(box, &QLineEdit::textChanged, this, [this] { markChanged(); });
    // Every check box that edits a setting marks the window changed, so that
    // closing never drops an edit without asking.
    for (QCheckBox* box : {cckNoLogin, cckCtrlPIva, cckCtrlCodFisc, cckDefaultModPag, cckDefaultSconto,
                           cckDefaultLogoText, cckFillProvincia, cckViewComuni, cckSalvaImpoForm})
        connect(box, &QCheckBox::toggled, this, [this] { markChanged(); });
    // Qt selects the first entry when an empty combo box receives it, so filling the list also
    // raises the changed flag. Ripristina runs after the filling and lowers it.
    connect(cmbIva, &QComboBox::currentIndexChanged, this, [this] { markChanged(); });
    connect(cckVisScadenzario, &QCheckBox::toggled, this, [this] { cckVisScadenzario_Click(); });
    for (int i = 0; i < 3; ++i)
        connect(optPeriodoScadenzario[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // A change of option sends toggled twice, once from the button switched off and once
            // from the one switched on. Only the latter is acted on.
            if (on)
                optPeriodoScadenzario_Click(i);
        });
    for (int i = 0; i < 2; ++i)
        connect(CmdTrova[i], &QPushButton::clicked, this, [this, i] { CmdTrova_Click(i); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { cmdAnnulla_Click(); });
    connect(cmdRipristina, &QPushButton::clicked, this, [this] { Ripristina(); });
    // The window sees the keys before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // findChildren does not return the window itself, so its own key events need this separate
    // call.
    installEventFilter(this);
}

void frmImpostazioni::markChanged()
{
    changed_ = true;
}

// ---- Loading ---------------------------------------------------------------

void frmImpostazioni::Form_Load()
{
    guarded(QStringLiteral("frmImpostazioni_Form_Load"), [&] {
        core::fixedBorder(this, FormWidth, FormHeight);
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QString::number(FormWidth), QString::number(FormHeight));
        ModGenerale::CenterForm(this, core::hub().container());
        ModMaxLength::ImpostaMaxLength(this);
        // The list of rates has to be filled before Ripristina looks up the stored rate in it;
        // with an empty list nothing would be found and no rate selected.
        ImpostaForm();
        Ripristina();
    });
}

void frmImpostazioni::ImpostaForm()
{
    guarded(QStringLiteral("frmImpostazioni_ImpostaForm"), [&] {
        FillComboIva();
        SetColoriLabel(lblAnag->text());
        VisFrAnag();
        // The options start disabled; Ripristina then calls cckVisScadenzario_Click, which enables
        // them if the schedule is shown at start.
        for (QRadioButton* option : optPeriodoScadenzario)
            option->setEnabled(false);
    });
}

void frmImpostazioni::FillComboIva()
{
    guarded(QStringLiteral("frmImpostazioni_FillComboIva"), [&] {
        ado::Recordset rs;
        // Only the description is read, because the setting holds the rate as its description and
        // not as a key or a percentage.
        ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT DESCRIZIONE FROM ALIQUOTE_IVA"));
        for (; !rs.eof(); rs.moveNext())
            cmbIva->addItem(rs.fields(QStringLiteral("DESCRIZIONE")).value().toString());
        rs.close();
    });
}

// The controls take the globals' values with the same reactions as the
// user's changes; then nothing counts as changed.
void frmImpostazioni::Ripristina()
{
    // Reads the globals, not the database, so it brings back the values the program is working
    // with. The controls are set through their normal setters, which means the connected handlers
    // run along the way.
    guarded(QStringLiteral("frmImpostazioni_Ripristina"), [&] {
        cckNoLogin->setChecked(ModGlobali::NO_LOGIN);
        cckVisScadenzario->setChecked(ModGlobali::VIS_SCADENZARIO);
        // Called directly because setChecked sends toggled only when the state changes. If the box
        // already has the stored value, the options would otherwise keep whatever state they had.
        cckVisScadenzario_Click();
        const QString& period = ModGlobali::PERIODO_SCADENZARIO;
        // Anything other than "m" or "s" is taken as a number of days: a stored "15" selects the
        // third option and is put into the number box.
        const int option = period == QLatin1String("m") ? 0 : period == QLatin1String("s") ? 1 : 2;
        optPeriodoScadenzario[option]->setChecked(true);
        // Needed for the same reason: selecting an option that is already selected sends no
        // signal, and the number box would keep its old read-only state.
        optPeriodoScadenzario_Click(option);
        if (option == 2)
            txtPeriodoScadenzario->setText(period);
        // A rate whose description is not in the list leaves the list
        // without a selection; saving then keeps the stored rate.
        cmbIva->setCurrentIndex(cmbIva->findText(ModGlobali::IVA, Qt::MatchExactly));
        cckDefaultModPag->setChecked(ModGlobali::MODPAG_CLIENTE);
        cckDefaultSconto->setChecked(ModGlobali::SCONTO_CLIENTE);
        cckDefaultLogoText->setChecked(ModGlobali::STM_TESTO_LOGO);
        txtPaese->setText(ModGlobali::PAESE);
        txtRegione->setText(ModGlobali::REGIONE);
        txtProvincia->setText(ModGlobali::PROVINCIA);
        txtComune->setText(ModGlobali::COMUNE);
        cckFillProvincia->setChecked(ModGlobali::TROVA_DATI_COMUNE);
        cckViewComuni->setChecked(ModGlobali::APRI_GEST_COMUNI);
        txtStm_Comune->setText(ModGlobali::STM_COMUNE);
        cckCtrlPIva->setChecked(ModGlobali::CTR_PIVA);
        cckCtrlCodFisc->setChecked(ModGlobali::CTR_COD_FISC);
        txtDirFileAllegati->setText(ModGlobali::DirFileAllegati);
        txtDirFileOrig->setText(ModGlobali::DirFileOrig);
        cckSalvaImpoForm->setChecked(ModGlobali::SALVA_IMPO_FORM);
        // Has to stay the last step, since the setters above raise the flag through their signals.
        // If one of them fails, the flag keeps the value it had by then.
        changed_ = false;
    });
}

void frmImpostazioni::Annulla()
{
    Ripristina();
}

// ---- Panels ----------------------------------------------------------------

void frmImpostazioni::VisFrAnag()
{
    guarded(QStringLiteral("frmImpostazioni_VisFrAnag"), [&] {
        tabs_->show(lblAnag);
        // ImpostaForm calls this while the window is still being constructed, so a failure to
        // place the focus is not worth reporting and must not stop the loading.
        skipFailure([&] { txtPaese->setFocus(); });
    });
}

void frmImpostazioni::VisFrFatt()
{
    guarded(QStringLiteral("frmImpostazioni_VisFrFatt"), [&] {
        // The page is brought forward first, so that the focus goes to a control the user can see.
        tabs_->show(lblFatt);
        cckDefaultModPag->setFocus();
    });
}

void frmImpostazioni::VisFrArt()
{
    guarded(QStringLiteral("frmImpostazioni_VisFrArt"), [&] {
        tabs_->show(lblArt);
        cmbIva->setFocus();
    });
}

// Level 2 may use the program without restriction but may not open it to
// password-less starts.
void frmImpostazioni::VisFrPrg()
{
    guarded(QStringLiteral("frmImpostazioni_VisFrPrg"), [&] {
        tabs_->show(lblPrg);
        // A disabled check box still reports its state, so a save by such a user writes back the
        // value that was loaded. The focus is left alone here, as a disabled control cannot take
        // it.
        if (ModGlobali::LivelloUtente == 2)
            cckNoLogin->setEnabled(false);
        else
            cckNoLogin->setFocus();
    });
}

void frmImpostazioni::VisFrFile()
{
    // Sets no focus itself; ControllaDati, which also comes here, then chooses the box of the
    // refused folder.
    guarded(QStringLiteral("frmImpostazioni_VisFrFile"), [&] { tabs_->show(lblFile); });
}

// The tab is named by its caption, not by its label object, so the captions have to stay different
// from one another.
void frmImpostazioni::SetColoriLabel(const QString& caption)
{
    guarded(QStringLiteral("frmImpostazioni_SetColoriLabel"), [&] { tabs_->hover(caption); });
}

void frmImpostazioni::SetColoriLabel2()
{
    guarded(QStringLiteral("frmImpostazioni_SetColoriLabel2"), [&] { tabs_->clearHover(); });
}

// ---- Reactions -------------------------------------------------------------

void frmImpostazioni::cckVisScadenzario_Click()
{
    guarded(QStringLiteral("frmImpostazioni_cckVisScadenzario_Click"), [&] {
        // The state is read from the box rather than taken from the signal, which lets Ripristina
        // call this method without a click.
        const bool on = cckVisScadenzario->isChecked();
        for (QRadioButton* option : optPeriodoScadenzario)
            option->setEnabled(on);
        if (!on) {
            txtPeriodoScadenzario->setReadOnly(true);
            ModGenerale::CtrlEnabledText(this);
        }
    });
}

void frmImpostazioni::optPeriodoScadenzario_Click(int index)
{
    guarded(QStringLiteral("frmImpostazioni_optPeriodoScadenzario_Click"), [&] {
        // Only the third option uses a number of days; with index 0 or 1 the box cannot be typed
        // in.
        txtPeriodoScadenzario->setReadOnly(index != 2);
        ModGenerale::CtrlEnabledText(this);
    });
}

void frmImpostazioni::CmdTrova_Click(int index)
{
    guarded(QStringLiteral("frmImpostazioni_CmdTrova_Click"), [&] {
        // The same numbering as in buildFilesPanel: 0 is the folder of origin, anything else the
        // folder of attachments.
        QLineEdit* box = index == 0 ? txtDirFileOrig : txtDirFileAllegati;
        const QString chosen = core::pickers().CaricaChangeDir(box->text(), box->text());
        // An empty answer leaves the box as it was, so a choice not made does not wipe the folder.
        // A new folder is set through setText, which marks the window changed if the text differs.
        if (!chosen.isEmpty())
            box->setText(chosen);
    });
}

// Returns true when the key has been used, and eventFilter then stops the event there. The flag is
// set after the guide has opened, so a failure to open it lets the key travel on.
bool frmImpostazioni::Form_KeyUp(const QKeyEvent* key)
{
    bool handled = false;
    guarded(QStringLiteral("frmImpostazioni_Form_KeyUp"), [&] {
        if (key->key() == Qt::Key_F1) {
            core::help().CaricaGuida(HelpTopic);
            handled = true;
        } else {
            handled = tabs_->keyUp(key);
        }
    });
    return handled;
}

bool frmImpostazioni::eventFilter(QObject* watched, QEvent* event)
{
    // Page changes and F1 act on the release of the key, not on the press.
    if (event->type() == QEvent::KeyRelease && Form_KeyUp(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The press of a page key is swallowed here so that the focused control does not react to
        // it; the release that follows reaches Form_KeyUp, which hands it to the tabs.
        if (tabs_->isPageKey(key))
            return true;
        const QString typed = key->text();
        // Keys such as the arrows carry no text, and Backspace or Enter carry a control character.
        // Both kinds pass through untouched; the test for empty text has to come first because
        // at(0) needs a character.
        const bool printable = !typed.isEmpty() && typed.at(0).isPrint();
        // The place codes and the municipality are always typed in capitals.
        if (printable && (watched == txtPaese || watched == txtRegione || watched == txtProvincia || watched == txtComune)
            && typed != typed.toUpper()) {
            // insert replaces the selected text and works at the cursor, as ordinary typing does,
            // so an "r" arrives as "R". Returning true then keeps the original small letter from
            // being typed as well. A character already in capitals takes the normal way.
            static_cast<QLineEdit*>(watched)->insert(typed.toUpper());
            return true;
        }
    }
    // A box taking the focus has its whole text selected.
    if (event->type() == QEvent::FocusIn)
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->parent() != cmbIva)
            ModGenerale::SelectText(box);
    // A click on a place label moves to its field.
    if (event->type() == QEvent::MouseButtonRelease) {
        // Must follow the order of the places table in buildPlacesPanel, since Label1[i] is
        // matched with fields[i].
        QLineEdit* fields[] = {txtPaese, txtRegione, txtProvincia, txtComune};
        for (int i = 0; i < 4; ++i)
            if (watched == Label1[i])
                fields[i]->setFocus();
        if (watched == Label7[2])
            txtStm_Comune->setFocus();
    }
    // Focus and mouse events are only observed and go on to their control; a return of true here
    // would keep the control from seeing them.
    return QWidget::eventFilter(watched, event);
}

// ---- Buttons and closing ---------------------------------------------------

void frmImpostazioni::cmdOk_Click()
{
    guarded(QStringLiteral("frmImpostazioni_cmdOk_Click"), [&] {
        // Users who may not change data change no setting and add no
        // place, whatever the state of the menu.
        if (!maintenance::maintenanceAllowed())
            return;
        // The result is not needed: after a refusal the window stays open with its input, and
        // after a save it stays open too, since applying does not close it.
        ControllaESalva();
    });
}

// The places the checks add and the settings row are one operation: a
// refusal, a failure or a save that does not go through takes back every row
// and leaves the window as it was, with its input. "&Applica" and Yes to the
// closing question save through here alike, after the same checks. True when
// saved.
bool frmImpostazioni::ControllaESalva()
{
    // Checked before the transaction opens, because it only reads the box and a refusal then has
    // nothing to take back.
    if (PeriodoRifiutato())
        return false;
    core::TransactionScope transaction(ModGlobali::Connessione);
    // The order is part of the rule: the checks may add places, and Salva runs only when both the
    // places and the folders have been accepted. Either refusal leaves without a commit.
    if (!ControllaDati() || !Salva())
        return false;
    transaction.commit();
    // The flag is lowered by the function that Salva leaves for after the commit. If it is still
    // raised here, the commit did not go through, and the caller is told that nothing was saved.
    return !changed_;
}

void frmImpostazioni::cmdAnnulla_Click()
{
    // Lowered before closing so that closeEvent asks nothing: this button leaves without saving,
    // whereas closing the window in another way with pending edits brings up the question.
    changed_ = false;
    close();
}

void frmImpostazioni::closeEvent(QCloseEvent* event)
{
    bool keepOpen = false;
    guarded(QStringLiteral("frmImpostazioni_Form_Unload"), [&] {
        // The conditions are tested from left to right, so the question appears only to a user who
        // may save and only when something has changed.
        if (maintenance::maintenanceAllowed() && changed_
            && ModDocumenti::YesNO(QStringLiteral("Salvare le modifiche effettuate?"), QStringLiteral("Salva impostazioni"))
                   == ui::vbYes) {
            // A refused or failed save keeps the window open with the input.
            keepOpen = true;
            // keepOpen is raised before this call and lowered after it. An exception caught by
            // guarded therefore keeps the window open just as a refusal does.
            if (!ControllaESalva())
                return;
            keepOpen = false;
        }
        // Reached only when the window is really going to close; a refused save returns earlier
        // and skips it.
        ModGenerale::SaveSettingsForm(this);
    });
    // Decided outside guarded, so the event gets its answer even when the body above was cut
    // short.
    if (keepOpen)
        event->ignore();
    else
        event->accept();
}

// ---- Saving and checking ---------------------------------------------------

maintenance::Settings frmImpostazioni::shownSettings() const
{
    // Takes the controls as they stand and checks nothing; ControllaESalva has done the checks
    // before Salva calls this.
    maintenance::Settings s;
    s.noLogin = cckNoLogin->isChecked();
    s.visScadenzario = cckVisScadenzario->isChecked();
    // A disabled option still counts as checked, so the chosen period is kept when the schedule at
    // start is switched off. If no option is checked, periodo keeps its initial value.
    if (optPeriodoScadenzario[0]->isChecked())
        s.periodo = QStringLiteral("m");
    else if (optPeriodoScadenzario[1]->isChecked())
        s.periodo = QStringLiteral("s");
    else if (optPeriodoScadenzario[2]->isChecked())
        s.periodo = txtPeriodoScadenzario->text();
    // A rate chosen, or none: a setting that named no stored rate is not
    // written back.
    s.iva = cmbIva->currentIndex() >= 0 ? cmbIva->currentText() : QString();
    s.modpagCliente = cckDefaultModPag->isChecked();
    s.scontoCliente = cckDefaultSconto->isChecked();
    s.stmTestoLogo = cckDefaultLogoText->isChecked();
    s.paese = txtPaese->text();
    s.regione = txtRegione->text();
    s.provincia = txtProvincia->text();
    s.comune = txtComune->text();
    s.trovaDatiComune = cckFillProvincia->isChecked();
    s.apriGestComuni = cckViewComuni->isChecked();
    s.stmComune = txtStm_Comune->text();
    s.ctrPiva = cckCtrlPIva->isChecked();
    s.ctrCodFisc = cckCtrlCodFisc->isChecked();
    s.dirFileAllegati = txtDirFileAllegati->text();
    s.dirFileOrig = txtDirFileOrig->text();
    s.salvaImpoForm = cckSalvaImpoForm->isChecked();
    return s;
}

bool frmImpostazioni::Salva()
{
    bool saved = false;
    guarded(QStringLiteral("frmImpostazioni_Salva"), [&] {
        // Saved once stored: a refused commit leaves the window changed.
        // The folders then show as they were stored, full and clean.
        saved = maintenance::saveSettings(shownSettings());
        // The follow-up is registered only for settings that were stored; after a failed save the
        // boxes and the flag remain as the user left them.
        if (saved)
            core::afterCommit([window = QPointer<frmImpostazioni>(this)] {
                // The QPointer becomes null when the window is destroyed, so a commit that comes
                // after that does not touch a dead window.
                if (!window)
                    return;
                window->txtDirFileOrig->setText(ModGlobali::DirFileOrig);
                window->txtDirFileAllegati->setText(ModGlobali::DirFileAllegati);
                // Comes after the two setText calls, because a folder shown in a different form
                // than typed sends textChanged and raises the flag again.
                window->changed_ = false;
            });
    });
    return saved;
}

// A period of days the schedule's rule refuses is shown on its page, kept as
// typed.
bool frmImpostazioni::PeriodoRifiutato()
{
    // The text matters only with the third option. With month or week selected, whatever the
    // number box still holds is ignored.
    if (!optPeriodoScadenzario[2]->isChecked() || !core::readNumber(core::schedulePeriodRule(), txtPeriodoScadenzario->text()).refused())
        return false;
    // The user may be on another page when saving, so the one with the number box is brought
    // forward before the refusal is shown.
    VisFrPrg();
    return core::refuseNumbers({txtPeriodoScadenzario});
}

bool frmImpostazioni::ControllaComuni()
{
    bool ok = false;
    guarded(QStringLiteral("frmImpostazioni_ControllaComuni"), [&] {
        // The values go in the order country, region, province, municipality. The call belongs
        // inside the transaction of ControllaESalva, which undoes any place it adds if a later
        // check or the save fails.
        ok = maintenance::checkPlace({txtPaese->text(), txtRegione->text(), txtProvincia->text(), txtComune->text()});
        if (!ok) {
            VisFrAnag();
            txtPaese->setFocus();
        }
    });
    return ok;
}

// Checks the places first and the folders second, and stops at the first refusal, so the user is
// led to one page at a time. An exception leaves ok at false and counts as a refusal.
bool frmImpostazioni::ControllaDati()
{
    bool ok = false;
    guarded(QStringLiteral("frmImpostazioni_ControllaDati"), [&] {
        // ControllaComuni has already brought its own page forward, so nothing more is shown here.
        if (!ControllaComuni())
            return;
        // Gives one answer for both folders. On a refusal the folder of origin is tested again by
        // itself with storedFolder: if it passes, the fault lies with the attachments folder and
        // that box gets the focus, otherwise the box of origin does.
        ok = maintenance::checkFolders(txtDirFileOrig->text(), txtDirFileAllegati->text());
        if (ok)
            return;
        // The folder refused is shown on its page, kept as typed.
        VisFrFile();
        (core::storedFolder(txtDirFileOrig->text()) ? txtDirFileAllegati : txtDirFileOrig)->setFocus();
    });
    return ok;
}
