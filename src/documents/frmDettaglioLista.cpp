/*
 * Fills a modal grid with the lines of one document and turns the user's pick into a text in
 * Text1. setIDdoc starts the loading: CaricaDati queries the lines, empties the grid, lays the
 * headings and adds the rows. Ok, a double click and Enter meet in confirm, while Annulla goes
 * straight to answer. Answering only hides the window, so the grid and its selected row are still
 * there when rigaConfermata reads them; the opener has to ask before it destroys the form.
 */
#include "documents/frmDettaglioLista.h"

#include "core/dialogkeys.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/hubwindow.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/waitcursor.h"
#include "documents/linegrid.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/style.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using core::guarded;

namespace {
constexpr int RigaColumn = 1;
constexpr int EnterKey = 13;
}

frmDettaglioLista::frmDettaglioLista(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmDettaglioLista"));
    setWindowTitle(QStringLiteral("Dettaglio fattura"));
    setWindowModality(Qt::ApplicationModal);
    fxgDett = core::make<widgets::FlexGrid>(this, QStringLiteral("fxgDett"), {}, 120, 120, 9405, 2640);
    cmdOk = core::make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"), 6900, 2880, 1200, 400);
    cmdAnnulla = core::make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), 8280, 2880,
                                         1200, 400);
    frHide = core::make<QGroupBox>(this, QStringLiteral("frHide"), {}, 120, 2880, 1000, 400);
    frHide->setVisible(false);
    Text1 = core::make<QLineEdit>(frHide, QStringLiteral("Text1"), {}, 0, 0, 900, 300);
    widgets::Look::apply(this);

    connect(cmdOk, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { answer(QStringLiteral("annulla")); });
    connect(fxgDett, &widgets::FlexGrid::dblClick, this, [this] { confirm(); });
    connect(fxgDett, &widgets::FlexGrid::keyPress, this, [this](int keyAscii) {
        if (keyAscii == EnterKey)
            confirm();
    });
    core::setDialogButtons(this, cmdOk, core::EscapeKey::Closes);

    guarded(QStringLiteral("frmDettaglioLista_Form_Load"), [&] {
        core::fixedBorder(this, 9765, 3855);
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QStringLiteral("9765"), QStringLiteral("3855"));
        ModGenerale::CenterForm(this, core::hub().container());
        documents::styleLineGrid(fxgDett);
    });
}

// Unloaded by its opener, whether or not it was closed first.
frmDettaglioLista::~frmDettaglioLista()
{
    ModGenerale::SaveSettingsForm(this);
}

// Loads at once, so each call runs the query again, even for the id already shown.
void frmDettaglioLista::setIDdoc(long idDoc)
{
    idDoc_ = idDoc;
    CaricaDati();
}

void frmDettaglioLista::CaricaDati()
{
    const WaitCursor wait;
    guarded(QStringLiteral("frmDettaglioLista_CaricaDati"), [&] {
        // Opened before the grid is emptied: if the query throws, the rows shown until then stay.
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT* FROM DETT_FATTURE WHERE FATT_ID=?"),
                                             {vb::Variant(idDoc_)}, ado::adLockOptimistic);
        ScaricaDati();
        fxgDett->setRow(0);
        documents::setLineGridBackground(fxgDett);
        CaricaIntestazione();
        // The doubling starts from the current height, so the flag keeps it to the first load.
        if (firstLoad_) {
            fxgDett->setRowHeight(0, fxgDett->rowHeight(0) * 2);
            firstLoad_ = false;
        }
        if (rs.eof()) {
            fxgDett->addItem(documents::NoLinesRow);
        } else {
            fxgDett->addRows(documents::lineRows(rs, documents::BlankCells::Percent));
            SetHeightRow();
            // The selection starts on the first line, so Enter can confirm it at once; setColSel
            // below then stretches it to the last column.
            fxgDett->setCol(0);
            fxgDett->setRow(1);
        }
        fxgDett->setColSel(fxgDett->cols() - 1);
        documents::stripeLineGrid(fxgDett);
    });
}

void frmDettaglioLista::ScaricaDati()
{
    documents::emptyLineGrid(fxgDett);
}

void frmDettaglioLista::SetHeightRow()
{
    documents::fitLineRows(fxgDett);
}

void frmDettaglioLista::CaricaIntestazione()
{
    documents::loadLineGridHeadings(fxgDett);
}

void frmDettaglioLista::confirm()
{
    const int row = fxgDett->row();
    // Row 0 is the headings, and the placeholder of a document without lines has an empty Riga
    // cell. Neither can be confirmed: the window just stays open.
    if (row >= 1 && row < fxgDett->rows() && !fxgDett->textMatrix(row, RigaColumn).isEmpty())
        answer(QStringLiteral("ok"));
}

std::optional<long> frmDettaglioLista::rigaConfermata() const
{
    if (Text1->text() != QLatin1String("ok"))
        return std::nullopt;
    // Read from the grid at the time of the call, so a reload between the confirmation and this
    // call would change the result.
    return fxgDett->textMatrix(fxgDett->row(), RigaColumn).toLong();
}

void frmDettaglioLista::answer(const QString& text)
{
    // Set before hiding, so whoever reacts to the hiding finds the answer in place.
    Text1->setText(text);
    hide();
}

bool frmDettaglioLista::event(QEvent* event)
{
    // Selection and stripes are laid once more when the window first becomes active. Later
    // activations leave the grid alone, and the event goes on to QWidget in either case.
    if (event->type() == QEvent::WindowActivate && firstActivation_) {
        firstActivation_ = false;
        fxgDett->setColSel(fxgDett->cols() - 1);
        documents::stripeLineGrid(fxgDett);
    }
    return QWidget::event(event);
}

