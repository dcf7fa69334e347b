/*
 * Fills a list from a query on places and hands the codes of the chosen row to the places window.
 * The query and its bound values are kept, so that Ricarica can run the same search again. The
 * level in luogo_ decides the headings and how many columns of a row are read; it must be set
 * before the query, which runs as soon as it is given. Double click, Enter and Inserisci all end
 * in Scegli.
 */
#include "places/frmTrovaComuni.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/listviewfill.h"
#include "core/messageboxes.h"
#include "core/pickers.h"
#include "core/placement.h"
#include "core/toolbars.h"
#include "core/waitcursor.h"
#include "core/workingmode.h"
#include "core/query.h"
#include "platform/ui/colors.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/twips.h"

#include <QKeyEvent>

using core::guarded;

namespace {

QString routine(const char* member)
{
    return QStringLiteral("frmTrovaComuni_") + QLatin1String(member);
}

} // namespace

frmTrovaComuni::frmTrovaComuni(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmTrovaComuni"));
    Forms::add(this);
    setWindowTitle(QStringLiteral("Cerca"));
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    guarded(routine("Form_Load"), [&] {
        imlToolbarIcons = new widgets::ImageList(this);
        imlToolbarIcons->setObjectName(QStringLiteral("imlToolbarIcons"));
        Toolbar1 = core::make<widgets::Toolbar>(this, QStringLiteral("Toolbar1"));
        ModToolBar::CaricaIconeTrovaComuni(imlToolbarIcons, Toolbar1);
        Toolbar1->adjustSize();
        connect(Toolbar1, &widgets::Toolbar::ButtonClick, this, &frmTrovaComuni::Toolbar1_ButtonClick);
        lswTrova = core::make<widgets::ListView>(this, QStringLiteral("lswTrova"));
        lswTrova->setView(widgets::ListViewStyle::Report);
        lswTrova->setFullRowSelect(true);
        lswTrova->setHideSelection(false);
        connect(lswTrova, &widgets::ListView::DblClick, this, &frmTrovaComuni::Scegli);
        resize(widgets::twips(6930), widgets::twips(5145));
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QStringLiteral("6930"), QStringLiteral("5145"));
        ModGenerale::CenterForm(this, core::hub().container());
        // Laid out last, once the toolbar has its height and the window its final size, because
        // the list takes what these leave.
        const int top = Toolbar1->height();
        lswTrova->setGeometry(0, top, width() - widgets::twips(245),
                              std::max(height() - top - widgets::twips(500), widgets::twips(600)));
    });
}

frmTrovaComuni::~frmTrovaComuni()
{
    Forms::remove(this);
}

// The empty list replaces the values of an earlier query, which would otherwise be bound to this
// one.
void frmTrovaComuni::setSqlString(const QString& sql)
{
    caricaQuery(sql, {});
}

void frmTrovaComuni::caricaQuery(const QString& sql, std::vector<vb::Variant> valori)
{
    sql_ = sql;
    valori_ = std::move(valori);
    CaricaDati();
}

void frmTrovaComuni::CaricaDati()
{
    guarded(routine("CaricaDati"), [&] {
        ado::Recordset rs = core::queryBound(sql_, valori_);
        guarded(routine("CaricaListViewDaRs"), [&] {
            WaitCursor wait;
            ModListView::CaricaListViewDaRs(lswTrova, rs);
            intestazioni();
            ModListView::ImpostaColonneListView(lswTrova, true);
            // The last column takes what the others leave.
            const int columns = lswTrova->columnCount();
            // Column widths are in twips, widget widths in pixels, hence toTwips. With a list of
            // 6685 twips and the others adding up to 4000, the last column gets 6685 - 4000 - 100
            // = 2585; a negative result is held at 0.
            if (lswTrova->itemCount() > 0 && columns > 0) {
                int others = 0;
                for (int col = 1; col < columns; ++col)
                    others += lswTrova->column(col).width();
                lswTrova->column(columns).setWidth(
                    std::max(widgets::toTwips(lswTrova->width()) - others - 100, 0));
            }
        });
        rs.close();
    });
}

void frmTrovaComuni::intestazioni()
{
    for (int col = 1; col <= lswTrova->columnCount(); ++col) {
        widgets::ColumnHeader& column = lswTrova->column(col);
        // The cut drops the first three characters, so ID_PAESE becomes PAESE. A column without
        // ID_ is headed COMUNE in a search for municipalities and keeps its name at the other
        // levels.
        if (column.text().contains(QLatin1String("ID_")))
            column.setText(column.text().mid(3));
        else if (luogo_ == QLatin1String("comune"))
            column.setText(QStringLiteral("COMUNE"));
    }
}

void frmTrovaComuni::Scegli()
{
    guarded(routine("Scegli"), [&] {
        const widgets::ListItem* row = lswTrova->selectedItem();
        if (!row)
            return;
        static const QStringList levels{QStringLiteral("paese"), QStringLiteral("regione"), QStringLiteral("provincia"),
                                        QStringLiteral("comune")};
        // Columns are matched by position, so the query must list the country first and go down to
        // the level searched. For "provincia" depth is 2: the row's text and subitems 1 and 2 are
        // taken, and values[3] stays empty. An unknown level gives -1 and leaves all four empty.
        const int depth = levels.indexOf(luogo_);
        QString values[4];
        if (depth >= 0) {
            values[0] = row->text();
            for (int i = 1; i <= depth; ++i)
                values[i] = row->subItem(i);
        }
        // Hidden before the call so that this window, shown modally, does not block the places
        // window; the row's values are already copied.
        hide();
        core::pickers().CaricaComuni(nullptr, values[0], values[1], values[2], values[3]);
        close();
    });
}

void frmTrovaComuni::Toolbar1_ButtonClick(const QString& key)
{
    core::skipFailure([&] {
        if (key == QLatin1String("Ricarica")) {
            if (ModDocumenti::YesNO(QStringLiteral("Ricaricare tutti i dati?"), QStringLiteral("Carica dati")) == 6)
                CaricaDati();
        } else if (key == QLatin1String("Inserisci")) {
            Scegli();
        }
    });
}

void frmTrovaComuni::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        core::help().CaricaGuida(1011);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Scegli();
        break;
    // Returns before accept, so the base class decides whether a key not handled here goes on to
    // the parent.
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void frmTrovaComuni::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize can arrive before the constructor has made the children, so both pointers are
    // tested.
    if (lswTrova)
        lswTrova->resize(std::max(0, width() - widgets::twips(245)), lswTrova->height());
    if (Toolbar1)
        Toolbar1->resize(width(), Toolbar1->height());
}

void frmTrovaComuni::closeEvent(QCloseEvent* event)
{
    ModGenerale::SaveSettingsForm(this);
    QWidget::closeEvent(event);
}
