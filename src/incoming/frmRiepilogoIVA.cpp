/*
 * Shows a VAT summary in one grid, either the documents of a month or the months of a year, with
 * totals under the amount columns. The controls are read into a filter, the vat functions turn it
 * into rows and totals, and one loader for each view writes them to the grid. Both loaders clear
 * the grid, set the headings, place the total boxes and then add rows, an order that matters
 * because the boxes are placed from the column widths. In the month view monthRows_ runs parallel
 * to the grid rows, which is how a row leads back to its document. The flag quiet_ keeps the date
 * and account handlers still while code sets those controls.
 */
#include "incoming/frmRiepilogoIVA.h"

#include "core/childwindows.h"
#include "core/controls.h"
#include "core/decoders.h"
#include "core/italiannumbers.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/formcontrols.h"
#include "core/globals.h"
#include "core/documentopeners.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/paymentstate.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/shell.h"
#include "core/waitcursor.h"
#include "core/workingmode.h"
#include "core/sqlliterals.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "platform/ui/colors.h"
#include "platform/vb/format.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "reports/printjobs.h"
#include "reports/unprintedtexts.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <optional>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <algorithm>

using core::guarded;
using core::amountText;
using core::make;
namespace vat = core::vatsummary;

namespace {

// In twips. Both sizes serve as the first size of the window and are handed to GetSettingsForm.
constexpr int WindowWidth = 6750;
constexpr int WindowHeight = 7200;
// Stands first in the account list. filter() and opzioniStampa() recognise it by its position,
// index 0, and not by this text.
const QString AllAccounts = QStringLiteral("**Tutti**");

// Rows that add to the VAT due are red; the others are dark blue.
const QColor DueColour(255, 0, 0);
const QColor CreditColour(0, 0, 128);

// The heading is read as UTF-8, and width is a starting value that widenColToHeadings may raise.
struct Column {
    const char* heading;
    int width;
    widgets::FlexAlign align;
};

// The order must match the fields joined in CaricaDatiMese. The two amounts have to stay last,
// because the total boxes are assigned from the right, and the document number has to stay at
// index 3, which is widened by number.
const Column MonthColumns[] = {
    {"Mov. di cassa", 700, widgets::FlexAlign::LeftTop},
    {"Tipo doc.", 500, widgets::FlexAlign::LeftTop},
    {"Conto doc.", 1000, widgets::FlexAlign::LeftTop},
    {"Numero doc.", 700, widgets::FlexAlign::RightCenter},
    {"Data doc.", 1000, widgets::FlexAlign::LeftTop},
    {"Imponibile iva", 1000, widgets::FlexAlign::RightCenter},
    {"Importo iva", 1000, widgets::FlexAlign::RightCenter},
};

// The order must match the fields joined in CaricaDatiAnno, with the four totalled amounts in the
// last four places.
const Column YearColumns[] = {
    {"Mese", 1150, widgets::FlexAlign::LeftCenter},
    {"Iva a debito", 1200, widgets::FlexAlign::RightCenter},
    {"Iva a credito", 1200, widgets::FlexAlign::RightCenter},
    {"Residuo", 1200, widgets::FlexAlign::RightCenter},
    {"Pagato", 1200, widgets::FlexAlign::RightCenter},
};

// N comes from the table, so the grid gets as many columns as the table has entries. Only the
// heading row is left afterwards.
template <std::size_t N>
void setUpColumns(widgets::FlexGrid* grid, const Column (&columns)[N])
{
    grid->setRows(1);
    grid->setCols(int(N));
    grid->setRow(0);
    for (int c = 0; c < int(N); ++c) {
        // setCellAlignment acts on the current cell, so row 0 and this column are made current
        // first. The heading can then stand differently from the cells below it.
        grid->setCol(c);
        grid->setTextMatrix(0, c, QString::fromUtf8(columns[c].heading));
        grid->setColWidth(c, columns[c].width);
        grid->widenColToHeadings(c);
        grid->setCellAlignment(widgets::FlexAlign::LeftTop);
        grid->setColAlignment(c, columns[c].align);
    }
}

} // namespace

frmRiepilogoIVA::frmRiepilogoIVA(QWidget* parent)
    : QWidget(parent)
{
    windowkinds::mark(this, WindowKind::frmRiepilogoIVA);
    setWindowTitle(QStringLiteral("Riepilogo IVA"));
    // Closing destroys the window, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    Forms::add(this);
    buildControls();
    core::numberTabs(this);
    resize(widgets::twips(WindowWidth), widgets::twips(WindowHeight));
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QString(), QString(), QString::number(WindowWidth),
                                 QString::number(WindowHeight));
    quiet_ = true;
    // The first day of the current month; filter() takes only year and month from the date.
    dtp->setValue(vb::Variant(vb::DateSerial(vb::Year(vb::Today()), vb::Month(vb::Today()), 1)));
    quiet_ = false;
    // Connected only now, so the boxes ticked and the date set while building start no load.
    connectEvents();
    // Nothing has been loaded yet: the accounts and the grid are filled by the activation handler.
    childwindows::followActivationFromFirstShow(this, [this] { Form_Activate(); });
}

frmRiepilogoIVA::~frmRiepilogoIVA()
{
    Forms::remove(this);
}

void frmRiepilogoIVA::buildControls()
{
    Frame1 = make<QGroupBox>(this, QStringLiteral("Frame1"), {}, 30, 0, 6540, 6705);
    // Wide enough for the longest month with its year ("settembre 2026").
    dtp = make<widgets::DatePicker>(Frame1, QStringLiteral("dtp"), {}, 120, 330, 1920, 300);
    dtp->setCustomFormat(QStringLiteral("MMMM yyyy"));
    Label3 = make<QLabel>(Frame1, QStringLiteral("Label3"), QStringLiteral("Conto:"), 2070, 390, 465, 195);
    cmbConto_ID = make<QComboBox>(Frame1, QStringLiteral("cmbConto_ID"), {}, 2610, 323, 1560, 315);
    // Index 0 is the month and 1 the year; viewChosen receives the same index.
    optVisualizza << core::option(Frame1, QStringLiteral("optVisualizza"), QStringLiteral("Mese"), 4515, 375, 855)
                  << core::option(Frame1, QStringLiteral("optVisualizza"), QStringLiteral("Anno"), 5400, 375, 675);
    optVisualizza[0]->setChecked(true);
    Frame2 = make<QGroupBox>(Frame1, QStringLiteral("Frame2"), {}, 255, 690, 2685, 600);
    // Index 0 is the outgoing side and 1 the incoming one, and filter(), opzioniStampa() and
    // movementClicked() all count on that.
    cckMov << core::checkBox(Frame2, QStringLiteral("cckMov"), QStringLiteral("Uscite"), 270, 195, 975)
           << core::checkBox(Frame2, QStringLiteral("cckMov"), QStringLiteral("Entrate"), 1605, 195, 975);
    cckAliq = core::checkBox(Frame1, QStringLiteral("cckAliq"), QStringLiteral("Visualizza aliquote"), 3360, 885, 1725);
    for (QCheckBox* box : {cckMov[0], cckMov[1], cckAliq})
        box->setChecked(true);
    cmdStampa = make<QPushButton>(Frame1, QStringLiteral("cmdStampa"), QStringLiteral("&Stampa"), 5115, 832, 1125, 390);
    fxg = make<widgets::FlexGrid>(Frame1, QStringLiteral("fxg"), {}, 120, 1380, 6270, 4830);
    // Row 0 holds the headings, so grid row r stands for monthRows_[r - 1].
    fxg->setFixedRows(1);
    fxg->setFixedCols(0);
    fxg->setSelectionMode(widgets::FlexSelectionMode::ByRow);
    // With Repeat a cell setting applies to the whole selection; CaricaDatiMese needs this to
    // colour a row with one call.
    fxg->setFillStyle(widgets::FlexFillStyle::Repeat);
    fxg->setFocusRect(false);
    widgets::FlexColours colours = fxg->colours();
    colours.backFixed = ui::toQColor(ui::BackColour);
    colours.backSel = QColor(255, 255, 128);
    colours.foreSel = Qt::black;
    fxg->setColours(colours);
    fxg->setBackColorBkg(ui::toQColor(ui::ButtonColour));
    // The first total box lasts as long as the window. It belongs to the last column, and its top
    // and height are the pattern for the boxes added later.
    txtTot << make<QLineEdit>(Frame1, QStringLiteral("txtTot"), {}, 5460, 6300, 930, 285);
    txtTot[0]->setReadOnly(true);
    txtTot[0]->setAlignment(Qt::AlignRight);
    Label1 = make<QLabel>(Frame1, QStringLiteral("Label1"), QStringLiteral("TOTALE:"), 4485, 6330, 825, 195);
}

void frmRiepilogoIVA::connectEvents()
{
    for (int i = 0; i < 2; ++i) {
        // clicked comes from the user only, so loaders can tick these boxes in code without
        // starting another load.
        connect(cckMov[i], &QCheckBox::clicked, this, [this, i] { movementClicked(i); });
        // toggled also comes when code checks a button, which Invio and VisualizzaAnno rely on. A
        // switch of view toggles both buttons, and only the one turned on acts.
        connect(optVisualizza[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                viewChosen(i);
        });
    }
    // The index also changes while listAccounts refills the list; quiet_ keeps those changes from
    // loading the grid each time.
    connect(cmbConto_ID, &QComboBox::currentIndexChanged, this, [this] {
        if (!quiet_)
            reloadShown();
    });
    connect(dtp, &widgets::DatePicker::change, this, [this] {
        if (!quiet_)
            reloadShown();
    });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(fxg, &widgets::FlexGrid::dblClick, this, [this] { Invio(); });
    connect(fxg, &widgets::FlexGrid::keyPress, this, [this](int keyAscii) {
        if (keyAscii == 13)
            Invio();
    });
    // A right click first selects the row under the pointer, so the menu's commands concern that
    // row. On the heading, row 0, the selection stays as it was. ApriMenu is called for every
    // button and drops all but the right one.
    connect(fxg, &widgets::FlexGrid::mouseUp, this, [this](int button, int, int x, int y) {
        if (button == 2 && fxg->mouseRow() >= 1) {
            fxg->setRow(fxg->mouseRow());
            fxg->setCol(0);
            fxg->setColSel(fxg->cols() - 1);
        }
        ApriMenu(button, widgets::toTwips(fxg->x()) + x, widgets::toTwips(fxg->y()) + y);
    });
    // A selected row keeps the text colour of its row.
    connect(fxg, &widgets::FlexGrid::rowColChange, this, [this] {
        widgets::FlexColours colours = fxg->colours();
        // A cell without a colour of its own gives an invalid one, and black is used instead.
        const QColor fore = fxg->cellForeColor();
        colours.foreSel = fore.isValid() ? fore : QColor(Qt::black);
        fxg->setColours(colours);
    });
    // Every control found here is watched, so F1 and the menu key work wherever among them the
    // focus is.
    for (QWidget* control : core::controlsOf(this))
        control->installEventFilter(this);
}

// ---------------------------------------------------------------------------
// Activation, filters and views

// Each activation lists the accounts afresh, with the first account chosen,
// and reloads the view shown.
void frmRiepilogoIVA::Form_Activate()
{
    guarded(QStringLiteral("frmRiepilogoIVA_Form_Activate"), [&] {
        if (core::mainWindowLoaded())
            core::menus().ImpostaMenu(this);
        listAccounts(QString());
        reloadShown();
    });
}

void frmRiepilogoIVA::listAccounts(const QString& account)
{
    quiet_ = true;
    // The flag is lowered on every way out, an exception included; otherwise the filters would
    // stop reacting. Loading the grid is left to the caller.
    const auto loud = qScopeGuard([this] { quiet_ = false; });
    ModDocumenti::FillComboConti(cmbConto_ID, 0, 0);
    cmbConto_ID->insertItem(0, AllAccounts);
    const int kept = account.isEmpty() ? -1 : int(cmbConto_ID->findText(account, Qt::MatchExactly));
    // The account asked for wins if it is still listed, and index 0 counts as found, so **Tutti**
    // stays chosen. Otherwise the first real account, index 1, is taken, or **Tutti** when it
    // stands alone.
    cmbConto_ID->setCurrentIndex(kept >= 0 ? kept : cmbConto_ID->count() > 1 ? 1 : 0);
}

bool frmRiepilogoIVA::holds(const core::DataChange&) const
{
    // The answer is the same whatever data the change names.
    return true;
}

// The view shown read again with its filters: the accounts listed afresh
// with the one chosen kept while it exists, and in the month view the
// document selected selected again while listed.
void frmRiepilogoIVA::reload(const core::DataChange& change)
{
    // The selected row is copied out before loading, because the month loader empties monthRows_.
    // Grid row 3, for example, is kept as a copy of monthRows_[2]; a heading or placeholder row
    // gives nothing to restore.
    const int index = fxg->row() - 1;
    const std::optional<vat::MonthRow> scelta =
        vistaMese() && index >= 0 && index < int(monthRows_.size()) ? std::optional(monthRows_[std::size_t(index)])
                                                                    : std::nullopt;
    guarded(QStringLiteral("frmRiepilogoIVA_Form_Activate"), [&] {
        const QString scelto = cmbConto_ID->currentText();
        // If the change renamed the account being shown, the choice follows it to the new name. An
        // empty new name makes listAccounts fall back to the first account.
        listAccounts(!change.contoPrima.isEmpty() && scelto == change.contoPrima ? change.contoDopo : scelto);
        reloadShown();
    });
    if (!scelta)
        return;
    // The id alone is not enough: outgoing documents come from FATTURE and incoming ones from
    // DOC_ENTRATA, so the same number can occur on both sides. Without a match the loader's own
    // choice, row 1, remains.
    for (std::size_t i = 0; i < monthRows_.size(); ++i)
        if (monthRows_[i].id == scelta->id && monthRows_[i].mov == scelta->mov)
            selectRow(int(i) + 1);
}

void frmRiepilogoIVA::reloadShown()
{
    if (vistaMese())
        CaricaDatiMese();
    else
        CaricaDatiAnno();
}

vat::Filter frmRiepilogoIVA::filter() const
{
    vat::Filter f;
    f.uscite = cckMov[0]->isChecked();
    f.entrate = cckMov[1]->isChecked();
    // Index 0 is **Tutti** and -1 an empty list; both leave the account unset.
    if (cmbConto_ID->currentIndex() > 0)
        f.conto = cmbConto_ID->currentText();
    const vb::Date date = dtp->value().toDate();
    f.year = vb::Year(date);
    f.month = vb::Month(date);
    return f;
}

// At least one direction stays chosen; the rate box serves only the
// outgoing documents.
void frmRiepilogoIVA::movementClicked(int index)
{
    guarded(QStringLiteral("frmRiepilogoIVA_cckMov_Click"), [&] {
        // Unticking the last box ticks the other one: with only Uscite on, a click on it gives
        // index 0 and turns on box 1, Entrate. Setting it in code sends no clicked signal, so this
        // method is not entered again.
        if (!cckMov[0]->isChecked() && !cckMov[1]->isChecked())
            cckMov[1 - index]->setChecked(true);
        // The month loader can be called directly because both boxes are disabled in the year
        // view.
        CaricaDatiMese();
        // Has to follow the load, which enables the rate box regardless of the direction chosen.
        cckAliq->setEnabled(cckMov[0]->isChecked());
    });
}

void frmRiepilogoIVA::viewChosen(int index)
{
    guarded(QStringLiteral("frmRiepilogoIVA_optVisualizza_Click"), [&] {
        // The picker's date is left alone here and only its format changes, so its month survives
        // a visit to the year view.
        if (index == 1) {
            CaricaDatiAnno();
            dtp->setCustomFormat(QStringLiteral("yyyy"));
            vista_ = QStringLiteral("a");
            return;
        }
        // The month of the selected year row, of the year shown.
        int month = vb::Month(dtp->value().toDate());
        // Year rows stand in month order, so the row number is the month: row 9 of 2026 leads to 1
        // September 2026. Without such a row the picker's own month is used.
        if (!vistaMese() && fxg->row() >= 1 && fxg->row() <= 12)
            month = fxg->row();
        // Setting the date would otherwise call reloadShown through the picker's signal, in
        // addition to the load below.
        quiet_ = true;
        dtp->setValue(vb::Variant(vb::DateSerial(vb::Year(dtp->value().toDate()), month, 1)));
        quiet_ = false;
        CaricaDatiMese();
        dtp->setCustomFormat(QStringLiteral("MMMM yyyy"));
        vista_ = QStringLiteral("m");
    });
}

void frmRiepilogoIVA::VisualizzaAnno()
{
    // The signal of the button does the work through viewChosen(1). If the year is already shown
    // there is no signal and nothing is loaded again.
    optVisualizza[1]->setChecked(true);
}

// ---------------------------------------------------------------------------
// The grid and the totals

void frmRiepilogoIVA::ScaricaDati()
{
    guarded(QStringLiteral("frmRiepilogoIVA_ScaricaDati"), [&] {
        // Cuts the grid to the heading and one row; the heading methods then reduce it to row 0
        // alone.
        fxg->setRows(2);
        fxg->clear();
    });
}

void frmRiepilogoIVA::CaricaIntestazioneMese()
{
    guarded(QStringLiteral("frmRiepilogoIVA_CaricaIntestazioneMese"), [&] {
        // The headings stand on two lines, which their columns are widened to.
        fxg->setRows(1);
        fxg->setRowHeight(0, 480);
        setUpColumns(fxg, MonthColumns);
    });
}

void frmRiepilogoIVA::CaricaIntestazioneAnno()
{
    guarded(QStringLiteral("frmRiepilogoIVA_CaricaIntestazioneAnno"), [&] { setUpColumns(fxg, YearColumns); });
}

// Exactly count boxes, each showing zero, one under each of the last columns
// of the grid, with "TOTALE:" to the left of the leftmost.
void frmRiepilogoIVA::CreaControlliTotale(int count)
{
    // Needs a count of at least 1 and no more than the grid's columns, and headings that are
    // already set, since positions come from the column widths.
    guarded(QStringLiteral("frmRiepilogoIVA_CreaControlliTotale"), [&] {
        // This runs as the window is activated, while the click that
        // activated it is still handing the focus to the box that had it: a
        // box no longer needed is hidden now and goes once that is over.
        while (txtTot.size() > 1) {
            QLineEdit* unneeded = txtTot.takeLast();
            unneeded->hide();
            unneeded->deleteLater();
        }
        txtTot[0]->setText(amountText(vb::Currency()));
        // Adds up the widths to find where each column starts. With the month table's widths
        // unchanged the starts are 0, 700, 1200, 2200, 2900, 3900 and 4900, so txtTot[0] goes 100
        // twips right of 4900, counted from the grid's left edge, and is 950 wide.
        int left = 0;
        QList<int> lefts;
        for (int c = 0; c < fxg->cols(); ++c) {
            lefts << left;
            left += fxg->colWidth(c);
        }
        const int gridLeft = widgets::toTwips(fxg->x());
        const int top = widgets::toTwips(txtTot[0]->y());
        const int height = widgets::toTwips(txtTot[0]->height());
        // Counts from the right: box 0 lies under the last column, box 1 under the one before it.
        for (int i = 0; i < count; ++i) {
            // Only the first box is left at this point, so the others are made anew on each load.
            if (i >= txtTot.size()) {
                auto* box = make<QLineEdit>(Frame1, QStringLiteral("txtTot"), amountText(vb::Currency()));
                box->setReadOnly(true);
                box->setAlignment(Qt::AlignRight);
                txtTot << box;
            }
            const int c = fxg->cols() - (i + 1);
            core::place(txtTot[i], gridLeft + lefts.value(c) + 100, top, fxg->colWidth(c) - 50, height);
            txtTot[i]->show();
        }
        // The highest index is the box furthest left, because boxes are numbered from the right.
        QLineEdit* leftmost = txtTot[count - 1];
        Label1->setText(QStringLiteral("TOTALE:"));
        // The label is fitted to its text before the move, which uses its width and height.
        Label1->adjustSize();
        Label1->move(leftmost->x() - Label1->width() - widgets::twips(50),
                     leftmost->y() + leftmost->height() / 2 - Label1->height() / 2);
    });
}

// Each row as tall as the lines of its cell in the current column.
void frmRiepilogoIVA::SetHeightRow()
{
    guarded(QStringLiteral("frmRiepilogoIVA_SetHeightRow"), [&] {
        for (int r = 0; r < fxg->rows(); ++r) {
            // One line more than there are line breaks: a cell with one break has 2 lines, and its
            // row becomes twice as high. The factor applies to the present height, so a second
            // pass over the same rows would enlarge them again; each loader makes just one.
            const int lines = int(fxg->textMatrix(r, fxg->col()).count(QLatin1Char('\n'))) + 1;
            if (lines > 1)
                fxg->setRowHeight(r, fxg->rowHeight(r) * lines);
        }
    });
}

void frmRiepilogoIVA::selectRow(int row)
{
    // The current cell goes to column 0 first and the selection is then stretched to the last
    // column, which marks the whole row.
    fxg->setRow(row);
    fxg->setCol(0);
    fxg->setColSel(fxg->cols() - 1);
    ModGenerale::ColorGrid(fxg, ui::RGB(255, 255, 255), ui::RGB(240, 240, 240));
}

void frmRiepilogoIVA::CaricaDatiMese()
{
    // Both this object and the wait cursor last until the method returns, so the grid is not
    // redrawn for each step.
    const widgets::RedrawPaused redrawPaused(fxg);
    WaitCursor wait;
    guarded(QStringLiteral("frmRiepilogoIVA_CaricaDatiMese"), [&] {
        // Emptied first, so a load that fails leaves Invio with no rows to open instead of those
        // of the previous month.
        monthRows_.clear();
        ScaricaDati();
        CaricaIntestazioneMese();
        CreaControlliTotale(2);
        monthRows_ = vat::monthRows(filter());
        // The leading tab puts the notice in the second column, which is widened to hold it. It
        // occupies grid row 1 while monthRows_ stays empty, so Invio finds no document there.
        if (monthRows_.empty()) {
            fxg->addItem(QStringLiteral("\t[Nessun imponibile presente!]"));
            fxg->setColWidth(1, 2500);
        }
        QStringList items;
        items.reserve(qsizetype(monthRows_.size()));
        for (const vat::MonthRow& row : monthRows_)
            items << QStringList{row.mov, row.tipo, row.conto, row.numero, vb::CStr(vb::Variant(row.data)),
                                 amountText(row.imponibile), amountText(row.iva)}
                         .join(QLatin1Char('\t'));
        // With documents to show only the heading is present, so first is 1 and monthRows_[i]
        // lands on grid row i + 1. Invio and reload depend on that match, so rows must not be
        // sorted or inserted in the grid alone.
        const int first = fxg->rows();
        fxg->addItems(items);
        fxg->widenColToTexts(3);   // the document numbers
        for (std::size_t i = 0; i < monthRows_.size(); ++i) {
            // The row is selected across all columns so that the colour reaches every cell of it.
            fxg->setRow(first + int(i));
            fxg->setCol(0);
            fxg->setColSel(fxg->cols() - 1);
            fxg->setCellForeColor(monthRows_[i].addsToDue() ? DueColour : CreditColour);
        }
        const vat::MonthTotals totals = vat::monthTotals(monthRows_);
        // Numbered from the right: box 0 is the VAT amount in the last column, box 1 the taxable
        // amount beside it.
        txtTot[1]->setText(amountText(totals.imponibile));
        txtTot[0]->setText(amountText(totals.iva));
        SetHeightRow();
        // Row 1 exists in either case, as the first document or as the notice.
        selectRow(1);
    });
    // Outside the guarded block, so the boxes the year view had disabled are released whatever
    // happened in it.
    for (QCheckBox* box : {cckAliq, cckMov[0], cckMov[1]})
        box->setEnabled(true);
}

void frmRiepilogoIVA::CaricaDatiAnno()
{
    const widgets::RedrawPaused redrawPaused(fxg);
    WaitCursor wait;
    guarded(QStringLiteral("frmRiepilogoIVA_CaricaDatiAnno"), [&] {
        // Year rows belong to no single document, so nothing is kept for opening.
        monthRows_.clear();
        ScaricaDati();
        CaricaIntestazioneAnno();
        CreaControlliTotale(4);
        const std::vector<vat::YearRow> rows = vat::yearRows(filter());
        for (const vat::YearRow& row : rows)
            fxg->addItem(QStringList{ModPagamenti::DecodeMonthName(row.month), amountText(row.due),
                                     amountText(row.credit), amountText(row.residuo), amountText(row.pagato)}
                             .join(QLatin1Char('\t')));
        const vat::YearTotals totals = vat::yearTotals(rows);
        // The boxes count from the right and the fields from the left, hence the falling indexes.
        txtTot[3]->setText(amountText(totals.due));
        txtTot[2]->setText(amountText(totals.credit));
        txtTot[1]->setText(amountText(totals.residuo));
        txtTot[0]->setText(amountText(totals.pagato));
        SetHeightRow();
        // The month the picker names stays selected, so that going back to
        // the month view shows the month that was shown, unless the user
        // chooses another row.
        selectRow(std::min(std::max(vb::Month(dtp->value().toDate()), 1), std::max(fxg->rows() - 1, 1)));
    });
    cckAliq->setEnabled(false);
    // Both directions are ticked and locked in the year view. No clicked signal is sent, so
    // movementClicked does not load a month over the year. CaricaDatiMese unlocks the boxes but
    // leaves them ticked, so a direction switched off before is on again afterwards.
    for (QCheckBox* box : cckMov) {
        box->setChecked(true);
        box->setEnabled(false);
    }
}

// ---------------------------------------------------------------------------
// Opening a row, printing, the popup menu

// A month row opens its document by its id; a year row shows its month.
void frmRiepilogoIVA::Invio()
{
    guarded(QStringLiteral("frmRiepilogoIVA_Invio"), [&] {
        if (!vistaMese()) {
            // Checking the button runs viewChosen(0), which takes the month from the selected row.
            optVisualizza[0]->setChecked(true);
            return;
        }
        const int index = fxg->row() - 1;
        // Turns away the heading and the notice of an empty month, for which no row is kept.
        if (index < 0 || index >= int(monthRows_.size())) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessun documento selezionato."));
            return;
        }
        // Taken as a copy, so it stays valid even if monthRows_ is filled again while the document
        // is being opened.
        const vat::MonthRow row = monthRows_[std::size_t(index)];
        const bool outgoing = row.mov == QLatin1String("U");
        // The list may be older than the data, so the document is looked up again before opening.
        // Outgoing documents marked with ELIMINATO count as gone; for incoming ones the row itself
        // is the test.
        const vb::Variant found = core::valueBound(
            outgoing ? QStringLiteral("SELECT FATT_ID FROM FATTURE WHERE FATT_ID=? AND ELIMINATO=0")
                     : QStringLiteral("SELECT FATT_ID FROM DOC_ENTRATA WHERE FATT_ID=?"),
            {row.id});
        if (found.isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Il documento selezionato non esiste più."));
            return;
        }
        const long anno = vb::Year(row.data);
        if (outgoing)
            core::documentOpeners().ApriDoc(row.tipo, row.conto, anno, row.id);
        else
            core::documentOpeners().ApriDocEntrata(row.tipo, row.conto, anno, row.id);
    });
}

// Reads the same controls as filter(), so a new filter has to be added in both for print and grid
// to agree. An empty Conto_ID stands for **Tutti**.
TypeStampaRiep frmRiepilogoIVA::opzioniStampa() const
{
    TypeStampaRiep opts;
    opts.Mese = vistaMese();
    opts.Uscita = cckMov[0]->isChecked();
    opts.Entrata = cckMov[1]->isChecked();
    opts.PerAliquota = cckAliq->isChecked();
    opts.Conto_ID = cmbConto_ID->currentIndex() > 0 ? cmbConto_ID->currentText() : QString();
    opts.Data = vb::DateValue(dtp->value().toDate());
    return opts;
}

void frmRiepilogoIVA::Stampa()
{
    guarded(QStringLiteral("frmRiepilogoIVA_cmdStampa_Click"), [&] {
        WaitCursor wait;
        const QString path = reports::printTellingUnprinted([&] { return ModStampaRiep::StampaRiep(opzioniStampa()); });
        // An empty path means there is no file to open.
        if (!path.isEmpty())
            ModGenerale::ApriFile(this, path);
    });
}

// The main window's popup for the summary, its items enabled for the view.
void frmRiepilogoIVA::ApriMenu(int button, int x, int y)
{
    // The popup belongs to the main window, so it is offered only while that is loaded and this
    // window is its active child.
    if (button != 2 || !core::mainWindowLoaded() || Forms::activeChild() != this)
        return;
    core::skipFailure([&] {
        const QStringList names = {QStringLiteral("mnuPopRiepilogoRiepilogo"), QStringLiteral("mnuPopRiepilogoTrattino1"),
                                   QStringLiteral("mnuPopRiepilogoDocumento"), QStringLiteral("mnuPopRiepilogoAnno"),
                                   QStringLiteral("mnuPopRiepilogoMese"), QStringLiteral("mnuPopRiepilogoTrattino3"),
                                   QStringLiteral("mnuPopRiepilogoAnnulla")};
        QList<QAction*> items;
        // An item the menu lacks is skipped, and the list holds only those made visible here,
        // which are the ones hidden again later.
        for (const QString& name : names)
            if (QAction* item = core::menus().menuItem(name)) {
                item->setVisible(true);
                item->setEnabled(true);
                items << item;
            }
        const auto enable = [](const QString& name, bool on) {
            if (QAction* item = core::menus().menuItem(name))
                item->setEnabled(on);
        };
        // The commands follow the view: the month view offers the document and the year, the year
        // view only the way back to the month.
        enable(QStringLiteral("mnuPopRiepilogoMese"), !vistaMese());
        enable(QStringLiteral("mnuPopRiepilogoDocumento"), vistaMese());
        enable(QStringLiteral("mnuPopRiepilogoAnno"), vistaMese());
        // Holds its own copy of the list, because it may run after this method has returned.
        const auto hideAgain = [items] {
            for (QAction* item : items) {
                item->setVisible(false);
                item->setEnabled(true);
            }
        };
        // The popup stays open after this returns: its items hide when it
        // closes, or at once when it could not open.
        QMenu* menu = core::menus().menu(QStringLiteral("mnuPopRiepilogo"));
        if (!menu) {
            hideAgain();
            return;
        }
        // Connected before the popup opens so that its closing cannot be missed, and for one
        // closing only, so that calls do not pile up handlers.
        const QMetaObject::Connection closing =
            connect(menu, &QMenu::aboutToHide, this, hideAgain, Qt::SingleShotConnection);
        ModGenerale::ApriPopUpMenu(this, menu, x, y, core::menus().menuItem(QStringLiteral("mnuPopRiepilogoRiepilogo")));
        // A popup that is not showing may send no closing signal. The connection is then removed,
        // or it would fire at some later closing, and the items are hidden here; doing so a second
        // time changes nothing.
        if (!menu->isVisible()) {
            disconnect(closing);
            hideAgain();
        }
    });
}

bool frmRiepilogoIVA::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the frame's empty area or on a label moves the focus on to
    // the next control of the frame, as Tab out of it would.
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
        && (watched == Frame1 || watched == Label1 || watched == Label3)) {
        auto* clicked = static_cast<QWidget*>(watched);
        guarded(QStringLiteral("frmRiepilogoIVA_%1_Click").arg(clicked->objectName()), [&] {
            long tabIndex = clicked->property("TabIndex").toLongLong();
            QWidget* frame = Frame1;
            ModDocumenti::SpostaFocus(tabIndex, this, frame);
        });
        return true;
    }
    // Both keys act on release. The menu key passes as a right click, button 2, with the popup at
    // the top right corner of the grid.
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1)
            guarded(QStringLiteral("frmRiepilogoIVA_Form_KeyUp"), [] { core::help().CaricaGuida(1028); });
        else if (key->key() == Qt::Key_Menu)
            ApriMenu(2, widgets::toTwips(fxg->x() + fxg->width()), widgets::toTwips(fxg->y()));
    }
    return QWidget::eventFilter(watched, event);
}

void frmRiepilogoIVA::closeEvent(QCloseEvent* event)
{
    ModGenerale::SaveSettingsForm(this);
    // Taken off the list before the menus are set for a closed window. The destructor makes the
    // same call again, so remove has to cope with a window already gone from the list.
    Forms::remove(this);
    if (core::mainWindowLoaded())
        core::menus().ImpostaMenuDopoChiusura(this);
    event->accept();
}
