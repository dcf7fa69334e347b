/*
 * Runs the print dialog: four tab labels choose a family of documents, showFamilyPage asks that
 * family's page to set itself up, and Stampa lets the page print and opens the resulting file. The
 * frames for kind, period, account and number are built once here and shared by the pages, which
 * is why the handlers test tipoStampa_ before applying rules meant for documents; an empty
 * tipoStampa_ counts as "doc". A preset document stays tied to the dialog only while the boxes
 * still show it, so that holds and reload can follow changes to its stored data.
 */
#include "printing/frmStampe.h"

#include "core/childwindows.h"
#include "core/controls.h"
#include "core/dialogkeys.h"
#include "core/decoders.h"
#include "core/documentlists.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/helppages.h"
#include "core/menustate.h"
#include "core/numberboxes.h"
#include "core/pagetabs.h"
#include "core/pickers.h"
#include "core/placement.h"
#include "core/shell.h"
#include "core/waitcursor.h"
#include "core/windowkinds.h"
#include "platform/ui/colors.h"
#include "platform/widgets/datepicker.h"
#include "printing/archivechoice.h"
#include "printing/archivespage.h"
#include "printing/clientspage.h"
#include "printing/documentspage.h"
#include "printing/numbersearch.h"
#include "printing/partyfields.h"
#include "printing/paymentspage.h"
#include "printing/printpage.h"
#include "printing/registrypage.h"
#include "printing/tablespage.h"
#include "reports/documentselection.h"
#include "reports/printjobs.h"
#include "reports/unprintedtexts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using core::guarded;
using core::make;

namespace {

// The dialog's own background, then the two states SetColorSelect gives to an option or check box:
// not chosen and chosen.
constexpr long kBackColour = ui::RGB(210, 201, 224);
constexpr long kOptionColour = ui::RGB(203, 169, 231);
constexpr long kSelectedColour = ui::RGB(173, 137, 197);

// The type letters of the document-kind options and check boxes, in their orders.
const QStringList kOptDocLetters{QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("F"),
                                 QStringLiteral("O"), QStringLiteral("N"), QStringLiteral("R")};
// The same index means another kind in the two lists: optDoc[0] is "P" but cckDoc[0] is "F". Each
// list must keep the order of its captions in buildSharedFrames, or a search would look for the
// wrong kind.
const QStringList kCckDocLetters{QStringLiteral("F"), QStringLiteral("R"), QStringLiteral("N"),
                                 QStringLiteral("B"), QStringLiteral("P"), QStringLiteral("O")};

QLabel* tabLabel(QWidget* parent, const QString& name, const QString& text, int left)
{
    QLabel* label = core::heading(parent, name, text, left, 120);
    // A copy is changed and set again, since a widget gives out its font read-only; the fractional
    // size needs setPointSizeF.
    QFont font = label->font();
    font.setPointSizeF(9.75);
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The highlight of a selected option or ticked box.
void SetColorSelect(QAbstractButton* control)
{
    // Colour and weight are both derived from the checked state on each call, so calling this
    // again is harmless and no earlier state has to be remembered.
    const bool on = control->isChecked();
    ModGenerale::SetBackColor(control, on ? kSelectedColour : kOptionColour);
    QFont font = control->font();
    font.setBold(on);
    control->setFont(font);
}

// The controls of frame and of the frames inside it shown again, as a page
// may have hidden them; the parts of a control (a date picker's box, the
// drop-down of a list or of a calendar) keep their own state.
void showControlsOf(QWidget* frame)
{
    // Only direct children are visited, and the descent goes on through group boxes alone. A full
    // recursive search would also reach the inner widgets of composite controls and force them
    // visible.
    for (QWidget* inner : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (inner->isWindow())
            continue;
        // frTipoDocCCk lies on the same spot as frTipoDocOpt, so showing both would cover one with
        // the other; it keeps its state until a page decides. Its contents are still shown again
        // by the descent below.
        if (inner->objectName() != QLatin1String("frTipoDocCCk"))
            inner->setVisible(true);
        if (qobject_cast<QGroupBox*>(inner))
            showControlsOf(inner);
    }
}

} // namespace

// The order matters: shared frames before the pages, which receive this dialog when they are made,
// then the tabs, and the event filters once the controls exist. No family is chosen here; the
// dialog starts with its frames hidden by SvuotaForm.
frmStampe::frmStampe(QWidget* parent) : QWidget(parent)
{
    windowkinds::mark(this, WindowKind::frmStampe);
    setWindowTitle(QStringLiteral("Stampa"));
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, kBackColour);
    resize(widgets::twips(7905), widgets::twips(8300));

    lblDocumenti = tabLabel(this, QStringLiteral("lblDocumenti"), QStringLiteral("Documenti"), 165);
    lblDocumenti->setToolTip(QStringLiteral("Visualizza opzioni di stampa dei documenti (ALT+D)"));
    lblPagamenti = tabLabel(this, QStringLiteral("lblPagamenti"), QStringLiteral("Pagamenti"), 1500);
    lblClienti = tabLabel(this, QStringLiteral("lblClienti"), QStringLiteral("Clienti & Fornitori"), 2850);
    lblClienti->setToolTip(QStringLiteral("Visualizza opzioni di stampa degli intestatari dei documenti (ALT+I)"));
    lblArchivi = tabLabel(this, QStringLiteral("lblArchivi"), QStringLiteral("Archivi & Tabelle"), 4950);
    lblArchivi->setToolTip(QStringLiteral("Visualizza opzioni di stampa degli archivi (ALT+R)"));
    // All four start in the current colour; the first markTab returns the other three to normal,
    // as it looks for exactly this colour.
    for (QLabel* tab : {lblDocumenti, lblPagamenti, lblClienti, lblArchivi})
        core::PageTabs::setColour(tab, core::PageTabs::CurrentColour);

    Frame1 = make<QGroupBox>(this, QStringLiteral("Frame1"), {}, 60, 475, 6600, 7450);
    cmdStampa = make<QPushButton>(this, QStringLiteral("cmdStampa"), QStringLiteral("&Stampa"), 6700, 7300, 1100, 375);
    cmdAnnulla = make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), 6700, 7700, 1100, 375);
    connect(cmdStampa, &QPushButton::clicked, this, &frmStampe::Stampa);
    // Closed as its frame's close box closes it: the dialog only hides, and
    // its frame in the main window goes with it.
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { childwindows::close(this); });
    core::closeOnEscape(this);
    // The key is taken from the caption's mnemonic, so "&Stampa" gives S and "&Annulla" gives A,
    // and a changed caption moves the key with it. A hidden or disabled button ignores its key.
    for (QPushButton* button : {cmdStampa, cmdAnnulla})
        buttonKeys_.add(QKeySequence::mnemonic(button->text())[0].key(), [button] {
            if (button->isVisible() && button->isEnabled())
                button->click();
        });

    buildSharedFrames();
    // tabs_ is not made yet, so addPage installs no event filters for these pages; the single
    // watchControls call further down covers them together.
    addPage(std::make_unique<DocumentsPage>(*this));
    addPage(std::make_unique<PaymentsPage>(*this));
    addPage(std::make_unique<ClientsPage>(*this));
    archiveChoice = new ArchiveChoice(*this);
    addPage(std::make_unique<ArchivesPage>(*this));
    addPage(std::make_unique<RegistryPage>(*this));
    addPage(std::make_unique<TablesPage>(*this));

    tabs_ = new core::PageTabs(this);
    // Ties a label and its Alt key to a family. There are six pages but four tabs, so the
    // remaining families are reached from elsewhere, "anag" for instance through ImpostaFinestra.
    const auto tab = [this](QLabel* label, int key, const QString& family) {
        // The pages are the families' frames, shown by their set-up: the tabs
        // keep colours and keys only.
        auto* placeholder = new QWidget(this);
        placeholder->setGeometry(0, 0, 0, 0);
        placeholder->hide();
        tabs_->add(label, placeholder, key, [this, family, label] { showFamilyPage(family, label); });
    };
    tab(lblDocumenti, Qt::Key_D, QStringLiteral("doc"));
    tab(lblPagamenti, Qt::Key_G, QStringLiteral("pag"));
    tab(lblClienti, Qt::Key_I, QStringLiteral("cli"));
    tab(lblArchivi, Qt::Key_R, QStringLiteral("arc"));
    tabs_->setHoverPartner(lblDocumenti, lblPagamenti);
    tabs_->setHoverPartner(lblPagamenti, lblDocumenti);
    tabs_->setHoverPartner(lblClienti, lblPagamenti);
    tabs_->setHoverPartner(lblArchivi, lblPagamenti);
    tabs_->watchBackground(this);
    tabs_->watchBackground(Frame1);
    // Needed after the last control is made: the filter goes only on widgets that exist at this
    // moment.
    watchControls();

    // The last two values repeat the width and height given to resize above; change them together.
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QString(), QString(), QStringLiteral("7905"),
                                 QStringLiteral("8300"));
    SvuotaForm();
    childwindows::followActivationFromFirstShow(this, [this] { Form_Activate(); });
}

frmStampe::~frmStampe()
{
    // The counterpart of GetSettingsForm in the constructor, called while the dialog is still
    // whole.
    guarded(QStringLiteral("frmStampe_Form_Unload"), [&] { ModGenerale::SaveSettingsForm(this); });
}

// Frames placed directly on the dialog need names beginning with "fr", because SvuotaForm finds
// the ones to hide by that prefix. Buttons of a group share one object name, which is how
// ResetColor finds them.
void frmStampe::buildSharedFrames()
{
    frTipoDoc = make<QGroupBox>(this, QStringLiteral("frTipoDoc"), QStringLiteral("Tipo documento"), 165, 2240, 6420, 2025);
    optMov[0] = core::option(frTipoDoc, QStringLiteral("optMov"), QStringLiteral("In uscita"), 240, 300, 1900);
    optMov[1] = core::option(frTipoDoc, QStringLiteral("optMov"), QStringLiteral("In entrata"), 240, 605, 1900);
    cckPrevTotale = core::checkBox(frTipoDoc, QStringLiteral("cckPrevTotale"), QStringLiteral("Stampa totale preventivi"), 240, 910, 2100);
    // A frame of its own keeps the kinds apart from optMov: radio buttons exclude one another
    // within the same parent, so in one frame choosing a kind would clear the direction.
    frTipoDocOpt = make<QGroupBox>(frTipoDoc, QStringLiteral("frTipoDocOpt"), {}, 2400, 120, 3705, 1845);
    static const char* const optTexts[] = {"Preventivo", "DDT", "Fattura", "Ordine", "Nota di credito", "Ricevuta fiscale"};
    for (int i = 0; i < 6; ++i)
        optDoc[std::size_t(i)] = core::option(frTipoDocOpt, QStringLiteral("optDoc"), QString::fromUtf8(optTexts[i]), 200, 120 + i * 280, 3300);
    // Placed over frTipoDocOpt: one frame offers a single kind, the other several.
    // cmdCercaNumDoc_Click goes by which of them is visible.
    frTipoDocCCk = make<QGroupBox>(frTipoDoc, QStringLiteral("frTipoDocCCk"), {}, 2400, 120, 3735, 1845);
    static const char* const cckTexts[] = {"Fattura", "Ricevuta fiscale", "Nota di credito", "DDT", "Preventivo", "Ordine"};
    for (int i = 0; i < 6; ++i)
        cckDoc[std::size_t(i)] = core::checkBox(frTipoDocCCk, QStringLiteral("cckDoc"), QString::fromUtf8(cckTexts[i]), 200, 120 + i * 280, 3300);
    // Moving from one option to the other emits toggled twice, once for the option going off; the
    // test on "on" lets the handler run once. It also runs when code checks an option.
    for (int i = 0; i < 2; ++i)
        connect(optMov[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) { if (on) optMov_Click(i); });
    for (int i = 0; i < 6; ++i) {
        connect(optDoc[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) { if (on) optDoc_Click(i); });
        // Connected to clicked, not toggled, so that only the user's clicks arrive here.
        // cckDoc_Click can then tick a box itself without being called again.
        connect(cckDoc[std::size_t(i)], &QCheckBox::clicked, this, [this, i] { cckDoc_Click(i); });
    }
    connect(cckPrevTotale, &QCheckBox::toggled, this, [this] { ResetColor(); });

    frPeriodo = make<QGroupBox>(this, QStringLiteral("frPeriodo"), {}, 265, 4315, 6180, 540);
    core::label(frPeriodo, QStringLiteral("Label1"), QStringLiteral("Selezione"), 120, 180);
    cmbSetData = make<QComboBox>(frPeriodo, QStringLiteral("cmbSetData"), {}, 1000, 120, 1400, 315);
    // The positions carry meaning: cmbSetData_Click picks a date format by them, and
    // cmdCercaNumDoc_Click selects 2 for "Per Data".
    cmbSetData->addItems({QStringLiteral("Per Anno"), QStringLiteral("Per Mese"), QStringLiteral("Per Data")});
    core::label(frPeriodo, QStringLiteral("Label2"), QStringLiteral("dal"), 2550, 180);
    dtpDal = make<widgets::DatePicker>(frPeriodo, QStringLiteral("dtpDal"), {}, 2900, 120, 1450, 315);
    core::label(frPeriodo, QStringLiteral("Label3"), QStringLiteral("al"), 4450, 180);
    dtpAl = make<widgets::DatePicker>(frPeriodo, QStringLiteral("dtpAl"), {}, 4700, 120, 1450, 315);
    // Connected after the list is filled and both pickers exist: adding items to an empty combo
    // box moves its index from -1 to 0, and the handler would then use pickers not yet made.
    connect(cmbSetData, &QComboBox::currentIndexChanged, this, [this] { cmbSetData_Click(); });

    // The account on the first line, so that a page that hides the number
    // keeps the account within the frame's first 500 twips.
    frNumDoc = make<QGroupBox>(this, QStringLiteral("frNumDoc"), {}, 265, 4905, 6180, 930);
    core::label(frNumDoc, QStringLiteral("Label5"), QStringLiteral("per Conto:"), 120, 180);
    cmbConto_ID = make<QComboBox>(frNumDoc, QStringLiteral("cmbConto_ID"), {}, 2400, 120, 1500, 315);
    lblFatt_Num = core::label(frNumDoc, QStringLiteral("Label4"), QStringLiteral("per Numero documento:"), 120, 560);
    txtFatt_Num = core::textBox(frNumDoc, QStringLiteral("txtFatt_Num"), 2400, 500, 1500);
    cmdCercaNumDoc = make<QPushButton>(frNumDoc, QStringLiteral("cmdCercaNumDoc"), QStringLiteral("..."), 3950, 500, 350, 300);
    connect(cmdCercaNumDoc, &QPushButton::clicked, this, &frmStampe::cmdCercaNumDoc_Click);

    // The direction is asked for through a function, so the party fields read the options as they
    // stand at that moment: 0 for outgoing, 1 for incoming, -1 while neither is checked.
    parties = new PartyFields(this, [this] { return optMov[0]->isChecked() ? 0 : optMov[1]->isChecked() ? 1 : -1; });
}

// ---------------------------------------------------------------- pages

void frmStampe::addPage(std::unique_ptr<PrintPage> newPage)
{
    // Read before the move, which leaves newPage empty. A second page of the same family replaces
    // and destroys the first.
    const QString family = newPage->family();
    pages_[family] = std::move(newPage);
    // The keys of the dialog reach it from the page's controls too.
    if (tabs_)
        watchControls();
}

// The map keeps ownership. Callers must expect null for a family without a page.
PrintPage* frmStampe::page(const QString& family) const
{
    const auto found = pages_.find(family);
    return found == pages_.end() ? nullptr : found->second.get();
}

void frmStampe::setTipoStampa(const QString& family)
{
    guarded(QStringLiteral("frmStampe_TipoStampa"), [&] {
        tipoStampa_ = family;
        ImpostaFinestra();
    });
}

void frmStampe::ImpostaFinestra()
{
    // "arc" and "anag" both mark lblArchivi, having no separate tabs. A value not listed here
    // leaves the page on view unchanged, although setTipoStampa has already stored it.
    guarded(QStringLiteral("frmStampe_ImpostaFinestra"), [&] {
        if (tipoStampa_.isEmpty() || tipoStampa_ == QLatin1String("doc"))
            showFamilyPage(QStringLiteral("doc"), lblDocumenti);
        else if (tipoStampa_ == QLatin1String("cli"))
            showFamilyPage(QStringLiteral("cli"), lblClienti);
        else if (tipoStampa_ == QLatin1String("pag"))
            showFamilyPage(QStringLiteral("pag"), lblPagamenti);
        else if (tipoStampa_ == QLatin1String("arc"))
            showFamilyPage(QStringLiteral("arc"), lblArchivi);
        else if (tipoStampa_ == QLatin1String("anag"))
            showFamilyPage(QStringLiteral("anag"), lblArchivi);
    });
}

// Shows the page of family with its defaults and marks its tab; a family
// whose page the dialog lacks shows the empty page area.
void frmStampe::showFamilyPage(const QString& family, QLabel* tab)
{
    guarded(QStringLiteral("frmStampe_Visualizza"), [&] {
        PrintPage* shown = page(family);
        // Set before visualizza, because options the page checks while setting itself up run
        // optMov_Click and optDoc_Click, and these choose their rules by tipoStampa_.
        tipoStampa_ = family;
        if (shown) {
            shown->visualizza();
        } else {
            // Without this the previous family's frames would stay on view under the newly marked
            // tab.
            SvuotaForm();
        }
        markTab(tab);
        ResetColor();
    });
}

void frmStampe::markTab(QLabel* tab)
{
    // Only a tab in the current colour is put back to normal; one showing some other colour is
    // left alone.
    for (QLabel* other : {lblDocumenti, lblPagamenti, lblClienti, lblArchivi})
        if (other != tab && core::PageTabs::colourOf(other) == core::PageTabs::CurrentColour)
            core::PageTabs::setColour(other, core::PageTabs::NormalColour);
    core::PageTabs::setColour(tab, core::PageTabs::CurrentColour);
}

void frmStampe::SvuotaForm()
{
    // Every frame standing on the dialog is a page's: hidden until its page
    // shows it; what stands inside a frame shows with its frame.
    for (QObject* child : children()) {
        // The prefix test is case-sensitive, so "frPeriodo" matches and "Frame1" does not: the
        // background frame is never hidden here.
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || !widget->objectName().startsWith(QLatin1String("fr")))
            continue;
        // Hidden first, so the controls shown again inside it do not appear until a page shows the
        // frame itself. This undoes whatever the previous page had hidden within.
        widget->hide();
        showControlsOf(widget);
    }
    for (QWidget* always : std::initializer_list<QWidget*>{lblDocumenti, lblPagamenti, lblClienti, lblArchivi, cmdStampa,
                                                          cmdAnnulla, Frame1})
        always->show();
    // The pages' frames are siblings of Frame1 that lie over its area, so it has to be at the
    // bottom of the stack or it would cover them.
    Frame1->lower();
}

void frmStampe::ResetColor()
{
    guarded(QStringLiteral("frmStampe_ResetColor"), [&] {
        // Buttons are found by object name at any depth. A button on a page joins the highlighting
        // by bearing one of these names; others keep their look.
        for (const char* group : {"optTipoStampaDoc", "optTipoStampaCli", "optTipoStampaArc", "optMov", "optDoc", "cckDoc"})
            for (QAbstractButton* button : findChildren<QAbstractButton*>(QLatin1String(group)))
                SetColorSelect(button);
    });
}

// ---------------------------------------------------------------- shared handlers

void frmStampe::optMov_Click(int index)
{
    guarded(QStringLiteral("frmStampe_optMov_Click"), [&] {
        // The page hears of the new direction first, whatever its family; the rules on kinds below
        // are for documents only.
        if (PrintPage* shown = page(tipoStampa_.isEmpty() ? QStringLiteral("doc") : tipoStampa_))
            shown->directionChanged(index);
        if (tipoStampa_.isEmpty() || tipoStampa_ == QLatin1String("doc")) {
            // Preventivo (0) and Ordine (3) are offered for outgoing documents only. Incoming
            // always moves the choice to Fattura (2), even from a kind that stays enabled, and
            // going back to outgoing does not restore the earlier kind. Checking Fattura runs
            // optDoc_Click(2) within this call if it was not already checked.
            optDoc[0]->setEnabled(index == 0);
            optDoc[3]->setEnabled(index == 0);
            if (index == 1)
                optDoc[2]->setChecked(true);
        }
        applyCarrierRule();
        ResetColor();
        movValue = index;
    });
}

void frmStampe::applyCarrierRule()
{
    // Stays -1 when no kind is checked, and is passed on as such.
    int kind = -1;
    for (int i = 0; i < 6; ++i)
        if (optDoc[std::size_t(i)]->isChecked())
            kind = i;
    // Off the documents page the carrier never applies, whatever options are still checked in the
    // shared frames. There, a direction not yet chosen counts as outgoing, 0.
    const bool documents = tipoStampa_.isEmpty() || tipoStampa_ == QLatin1String("doc");
    parties->setApplies(PartyFields::Carrier,
                        documents && ModStampaDoc::carrierApplies(optMov[1]->isChecked() ? 1 : 0, kind));
}

void frmStampe::optDoc_Click(int index)
{
    guarded(QStringLiteral("frmStampe_optDoc_Click"), [&] {
        if (tipoStampa_.isEmpty() || tipoStampa_ == QLatin1String("doc")) {
            // The total belongs to Preventivo alone: index 0 enables and ticks it, index 2
            // disables and unticks it. A tick the user removed therefore comes back when
            // Preventivo is chosen anew.
            cckPrevTotale->setEnabled(index == 0);
            cckPrevTotale->setChecked(index == 0);
        }
        applyCarrierRule();
        ModGenerale::CtrlEnabledText(this);
        ResetColor();
        docValue = index;
    });
}

void frmStampe::cckDoc_Click(int index)
{
    guarded(QStringLiteral("frmStampe_cckDoc_Click"), [&] {
        bool any = false;
        for (QCheckBox* box : cckDoc)
            any = any || box->isChecked();
        // At least one kind must remain. If only DDT (3) was ticked and the user clears it, no box
        // is left and box 3 is ticked again.
        if (!any)
            cckDoc[std::size_t(index)]->setChecked(true);
        ResetColor();
    });
}

void frmStampe::cmbSetData_Click()
{
    guarded(QStringLiteral("frmStampe_cmbSetData_Click"), [&] {
        static const char* const formats[] = {"yyyy", "MMMM yyyy", "dd/MM/yyyy"};
        const int position = cmbSetData->currentIndex();
        // The index is -1 when nothing is selected, and the formats then stay as they were. Only
        // the display changes, to "MMMM yyyy" for position 1 for example; the dates are not set
        // here.
        if (position >= 0 && position < 3) {
            dtpDal->setCustomFormat(QLatin1String(formats[position]));
            dtpAl->setCustomFormat(QLatin1String(formats[position]));
        }
        ResetColor();
    });
}

void frmStampe::fillAccounts(long firstYear, long lastYear, const QString& kept)
{
    ModDocumenti::FillComboConti(cmbConto_ID, firstYear, lastYear);
    // Every account takes position 0, so a position above 0 means a particular account;
    // cmdCercaNumDoc_Click relies on this.
    cmbConto_ID->insertItem(0, kTutti);
    // By its code: a list of other years holds other accounts at the same place.
    const int position = kept.isEmpty() ? 0 : int(cmbConto_ID->findText(kept, Qt::MatchExactly));
    // An account missing from the new list gives -1 from findText, which becomes 0: the choice
    // falls back to every account instead of none.
    cmbConto_ID->setCurrentIndex(std::max(0, position));
}

QString frmStampe::documentNumber() const
{
    return txtFatt_Num->text();
}

void frmStampe::cmdCercaNumDoc_Click()
{
    guarded(QStringLiteral("frmStampe_cmdCercaNumDoc_Click"), [&] {
        printing::NumberSearch search;
        search.outgoing = optMov[0]->isChecked();
        // Asked relative to the dialog, so the answer depends on what the page shows. Options give
        // one letter, optDoc[2] being "F"; boxes may give several, 0 and 3 giving "F" and "B".
        // With neither frame shown the list of kinds stays empty.
        if (frTipoDocOpt->isVisibleTo(this) && frTipoDoc->isVisibleTo(this)) {
            for (int i = 0; i < 6; ++i)
                if (optDoc[std::size_t(i)]->isChecked()) {
                    search.kinds << kOptDocLetters[i];
                    break;
                }
        } else if (frTipoDocCCk->isVisibleTo(this) && frTipoDoc->isVisibleTo(this)) {
            for (int i = 0; i < 6; ++i)
                if (cckDoc[std::size_t(i)]->isChecked())
                    search.kinds << kCckDocLetters[i];
        }
        search.periodKind = cmbSetData->currentIndex();
        // A picker without a value passes a default date, since a null value has no date to
        // convert.
        search.from = dtpDal->value().isNull() ? vb::Date() : dtpDal->value().toDate();
        search.to = dtpAl->value().isNull() ? vb::Date() : dtpAl->value().toDate();
        if (cmbConto_ID->currentIndex() > 0)
            search.account = cmbConto_ID->currentText();
        const long id = core::pickers().CaricaListaDocModal(printing::numberSearchQuery(search),
                                                         QStringLiteral("Lista documenti da stampare"));
        // Without a picked document the boxes keep what they held.
        if (id <= 0)
            return;
        const auto picked = printing::pickedDocument(search.outgoing, id);
        if (!picked)
            return;
        txtFatt_Num->setText(picked->number);
        dtpDal->setValue(vb::Variant(picked->date));
        dtpAl->setValue(vb::Variant(picked->date));
        // Both dates now hold the document's day, so the period must be "Per Data"; with "Per
        // Anno" left selected they would stand for a year. The change also runs cmbSetData_Click,
        // which sets the full date format.
        cmbSetData->setCurrentIndex(2);
        // Not found, or found at 0, selects every account.
        const int position = ModGenerale::TrovaItem(picked->account, cmbConto_ID, QString(), QString(), false);
        cmbConto_ID->setCurrentIndex(position > 0 ? position : 0);
    });
}

// ---------------------------------------------------------------- presets

void frmStampe::presetDocument(const DocumentPrintPreset& preset)
{
    // Dropped first, so an earlier document is no longer followed. The new one is kept only with
    // an identifier of 1 or more, as holds and reload look it up by that.
    presetDocument_.reset();
    if (PrintPage* documents = page(QStringLiteral("doc")))
        documents->presetDocument(preset);
    if (preset.fattId >= 1)
        presetDocument_ = preset;
}

bool frmStampe::showsDocument(const DocumentPrintPreset& preset) const
{
    // Compares whole days, since DateValue drops the time: 10:30 and midnight of one day match. An
    // empty picker matches no date.
    const auto shows = [](const widgets::DatePicker* picker, vb::Date date) {
        const vb::Variant value = picker->value();
        return !value.isNull() && !value.isEmpty() && vb::DateValue(value.toDate()) == vb::DateValue(date);
    };
    return txtFatt_Num->text() == preset.numero && cmbConto_ID->currentText() == preset.contoId
           && shows(dtpDal, preset.data) && shows(dtpAl, preset.data);
}

bool frmStampe::holds(const core::DataChange& change) const
{
    // Once the user changes the number, the account or a date, the dialog no longer counts as
    // holding the document, and its own choices are not taken for the stored ones. "U" stands for
    // outgoing, "E" for incoming.
    return presetDocument_
           && change.touches(core::DocumentRef{presetDocument_->outgoing ? QStringLiteral("U") : QStringLiteral("E"),
                                               presetDocument_->fattId})
           && showsDocument(*presetDocument_);
}

// The document's number, date and account as stored now; a document that
// is gone leaves the boxes as they are, no longer tied to it.
void frmStampe::reload(const core::DataChange&)
{
    if (!presetDocument_)
        return;
    // A reference into presetDocument_, so the stored values update the preset itself; it must not
    // be used after a reset.
    DocumentPrintPreset& preset = *presetDocument_;
    const std::optional<core::StoredDocument> stored = core::storedDocument(
        core::DocumentRef{preset.outgoing ? QStringLiteral("U") : QStringLiteral("E"), preset.fattId});
    if (!stored || !stored->live()) {
        presetDocument_.reset();
        return;
    }
    preset.contoId = stored->conto;
    preset.numero = stored->numero;
    preset.data = stored->data.toDate();
    // The preset is brought up to date before the boxes are filled from it, so the final
    // showsDocument can differ only where a box could not take its value.
    fillAccounts(0, 0, preset.contoId);
    txtFatt_Num->setText(preset.numero);
    dtpDal->setValue(vb::Variant(preset.data));
    dtpAl->setValue(vb::Variant(preset.data));
    // An account the list does not have leaves the dialog on every account,
    // no longer on the document.
    if (!showsDocument(preset))
        presetDocument_.reset();
}

void frmStampe::presetParty(const PartyPrintPreset& preset)
{
    // The registry page takes the party; without that page the preset is dropped silently.
    if (PrintPage* registry = page(QStringLiteral("anag")))
        registry->presetParty(preset);
}

void frmStampe::presetPayments(const PaymentPrintPreset& preset)
{
    if (PrintPage* payments = page(QStringLiteral("pag")))
        payments->presetPayments(preset);
}

void frmStampe::presetOption(int option)
{
    guarded(QStringLiteral("frmStampe_presetOption"), [&] {
        // Goes through archiveChoice rather than showFamilyPage, so the tab is marked here.
        archiveChoice->select(option);
        markTab(lblArchivi);
    });
}

void frmStampe::InserisciAnag(long anaId)
{
    parties->InserisciAnag(anaId);
}

void frmStampe::InserisciModPag(long id)
{
    guarded(QStringLiteral("frmStampe_InserisciModPag"), [&] {
        // Passed to each page, not only the one on view, so the pages themselves decide whether
        // the identifier concerns them.
        for (const auto& [family, each] : pages_)
            each->InserisciModPag(id);
    });
}

void frmStampe::InserisciMezPag(long id)
{
    guarded(QStringLiteral("frmStampe_InserisciMezPag"), [&] {
        for (const auto& [family, each] : pages_)
            each->InserisciMezPag(id);
    });
}

// ---------------------------------------------------------------- print

void frmStampe::Stampa()
{
    guarded(QStringLiteral("frmStampe_cmdStampa_Click"), [&] {
        const WaitCursor wait;
        const QString family = tipoStampa_.isEmpty() ? QStringLiteral("doc") : tipoStampa_;
        // A family prints only from its own page, with the options the user
        // chose there: without a page nothing is printed.
        PrintPage* shown = page(family);
        // Cleared before anything can return, so a print that does not take place cannot leave the
        // path of an earlier one.
        resultPath.clear();
        if (!shown)
            return;
        const QString path = reports::printTellingUnprinted([&] { return shown->stampa(); });
        resultPath = path;
        // An empty path opens nothing, yet printed is still emitted with it; a receiver has to
        // allow for that. With no page the signal is not sent at all.
        if (!path.isEmpty())
            ModGenerale::ApriFile(this, path);
        emit printed(path);
    });
}

// ---------------------------------------------------------------- window

// Each time the dialog becomes the active child window, the window in
// front: an activation of the main window while the dialog stands behind
// another child is none of its own.
void frmStampe::Form_Activate()
{
    guarded(QStringLiteral("frmStampe_Form_Activate"), [&] {
        core::menus().ImpostaMenu(this);
        // Refilled at each activation so that the list follows the stored accounts. The current
        // text is read before the list is rebuilt, which keeps the choice, and the page's activate
        // runs after with the list ready.
        if (tipoStampa_.isEmpty() || tipoStampa_ == QLatin1String("doc"))
            fillAccounts(0, 0, cmbConto_ID->currentText());
        if (PrintPage* shown = page(tipoStampa_.isEmpty() ? QStringLiteral("doc") : tipoStampa_))
            shown->activate();
        ResetColor();
    });
}

void frmStampe::watchControls()
{
    // May be called again when a page is added: installing the same filter on an object twice does
    // not make it run twice.
    installEventFilter(this);
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

bool frmStampe::isOwnKey(const QKeyEvent* key)
{
    // tabs_ is tested because it is made late in the constructor, after the pages.
    return (tabs_ && tabs_->isPageKey(key)) || buttonKeys_.isShortcut(key);
}

bool frmStampe::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // The dialog's Alt keys come before the main window's letters.
        if (isOwnKey(static_cast<QKeyEvent*>(event))) {
            // Accepting the override makes Qt deliver the key as an ordinary key press instead of
            // triggering a shortcut; the press and the release then come through this filter.
            event->accept();
            return true;
        }
        break;
    case QEvent::KeyPress:
        // The press is swallowed so that the focused control does not react to it; the action
        // itself happens on release, through keyUp.
        if (isOwnKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            guarded(QStringLiteral("frmStampe_Form_KeyUp"), [&] { core::help().CaricaGuida(1030); });
            return true;
        }
        // The tabs are asked first; a key they handle never reaches the buttons.
        if ((tabs_ && tabs_->keyUp(key)) || buttonKeys_.keyUp(key))
            return true;
        break;
    }
    case QEvent::FocusIn:
        // Marks the number box and selects its text on entry. The event is not consumed, so the
        // box still gets its focus as usual.
        if (watched == txtFatt_Num) {
            ModGenerale::AttivaTextBox(this, txtFatt_Num->objectName(), true);
            ModGenerale::SelectText(txtFatt_Num);
        }
        break;
    case QEvent::FocusOut:
        if (watched == txtFatt_Num)
            ModGenerale::AttivaTextBox(this, txtFatt_Num->objectName(), false);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmStampe::closeEvent(QCloseEvent* event)
{
    // The close box only hides the dialog; the main window's end unloads it.
    if (event->spontaneous()) {
        event->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(event);
}
