/*
 * Lists the addresses stored for one party and keeps the one the user confirms for the opener to
 * read. Setting the party id loads the list and copies the first row's key into a hidden box, and
 * clicks and arrow keys keep that box in step with the list. Confirming writes a marker into a
 * second hidden box and hides the window, after which recapitoConfermato returns the key. The id
 * must be set before the window is shown, because a party without addresses makes the picker close
 * itself during the load.
 */
#include "registry/frmRecapiti.h"

#include "core/listviewfill.h"

#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/workingmode.h"
#include "platform/ado/recordset.h"
#include "platform/vb/variant.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/twips.h"
#include "registry/registryshell.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

using core::guarded;

namespace {

constexpr int Yes = 6;

// Builds the name passed along with each guarded block: CaricaDatiRs becomes
// frmRecapiti_CaricaDatiRs.
QString routine(const char* member)
{
    return QStringLiteral("frmRecapiti_") + QLatin1String(member);
}

} // namespace

frmRecapiti::frmRecapiti(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmRecapiti"));
    Forms::add(this);
    setWindowTitle(QStringLiteral("Cambia recapito"));
    guarded(routine("Form_Load"), [&] {
        Toolbar1 = core::make<widgets::Toolbar>(this, QStringLiteral("Toolbar1"));
        Toolbar1->addButton(QStringLiteral("Ricarica")).setToolTipText(QStringLiteral("Ricarica dati  (CTRL+R)"));
        Toolbar1->addButton(QStringLiteral("Inserisci")).setToolTipText(QStringLiteral("Inserisci (INVIO)"));
        connect(Toolbar1, &widgets::Toolbar::ButtonClick, this, &frmRecapiti::Toolbar1_ButtonClick);
        lswRecapiti = core::make<widgets::ListView>(this, QStringLiteral("lswRecapiti"), {}, 60, 450, 6945, 2460);
        lswRecapiti->setView(widgets::ListViewStyle::Report);
        lswRecapiti->setFullRowSelect(true);
        lswRecapiti->setHideSelection(false);
        connect(lswRecapiti, &widgets::ListView::ItemClick, this, [this] { ImpostaRecapito(0); });
        connect(lswRecapiti, &widgets::ListView::DblClick, this, [this] { InserisciIndirizzo(); });
        // The arrow keys pass a step counted from the row selected as the key arrives, while a
        // click passes 0 and takes the selected row itself.
        connect(lswRecapiti, &widgets::ListView::KeyDown, this, [this](QKeyEvent& key) {
            if (key.key() == Qt::Key_Up)
                ImpostaRecapito(-1);
            else if (key.key() == Qt::Key_Down)
                ImpostaRecapito(1);
        });
        // This group is hidden because its two boxes hold the answer, not anything the user edits:
        // the key of the address and the confirmation marker.
        frHide = core::make<QGroupBox>(this, QStringLiteral("frHide"));
        txtRec_ID = core::numberBox(frHide, QStringLiteral("txtRec_ID"), core::NumberRule::code(QStringLiteral("Recapito")),
                                    0, 0, 100);
        Text1 = core::make<QLineEdit>(frHide, QStringLiteral("Text1"));
        frHide->hide();
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QStringLiteral("7170"), QStringLiteral("3510"));
    });
}

void frmRecapiti::setIDanag(long id)
{
    idAnag_ = id;
    // The load has to come first, since ImpostaRecapito reads the row that the load selects. On a
    // new picker whose party has no addresses the list is still empty, and the second call does
    // nothing.
    CaricaDatiRs();
    ImpostaRecapito(0);
}

void frmRecapiti::CaricaDatiRs()
{
    guarded(routine("CaricaDatiRs"), [&] {
        ado::Recordset rs =
            core::queryBound(QStringLiteral("SELECT* FROM RECAPITI WHERE ANA_ID=?"), {vb::Variant(idAnag_)});
        if (rs.recordCount() < 1) {
            rs.close();
            ModDocumenti::MsgErrore(QStringLiteral("Nessun recapito presente.\r\nControllare che la scheda anagrafica esista."),
                                    QStringLiteral("Cambia indirizzo"));
            // Set before close() because the opener may still show the window afterwards, and
            // showEvent decides by this flag.
            chiuso_ = true;
            close();
            return;
        }
        CaricaListViewDaRs(lswRecapiti, rs);
        ImpostaColonneListView(lswRecapiti, true);
        rs.close();
    });
}

void frmRecapiti::CaricaListViewDaRs(widgets::ListView* list, ado::Recordset& rs)
{
    ModListView::CaricaListViewDaRs(list, rs);
    // Items count from 1. Selecting the first one gives InserisciIndirizzo a row to confirm even
    // when the user touches nothing.
    if (list->itemCount() > 0)
        list->setSelectedItem(&list->item(1));
}

void frmRecapiti::ImpostaColonneListView(widgets::ListView* list, bool autoWidth)
{
    if (list->itemCount() == 0)
        return;
    ModListView::ImpostaColonneListView(list, autoWidth);
    // The key columns get width 0 only after the shared routine has set the widths, which could
    // otherwise bring them back into view. They stay in the list as columns.
    for (const char* hidden : {"REC_ID", "ANA_ID"})
        for (int col = 1; col <= list->columnCount(); ++col)
            if (list->column(col).key() == QLatin1String(hidden))
                list->column(col).setWidth(0);
}

void frmRecapiti::ImpostaRecapito(long step)
{
    guarded(routine("ImpostaRecapito"), [&] {
        if (lswRecapiti->itemCount() == 0)
            return;
        const widgets::ListItem* current = lswRecapiti->selectedItem();
        // With 5 rows and row 3 selected, a step of 1 gives 4; from row 5 it gives 6, which is
        // clamped back to 5. With nothing selected the count starts from row 1.
        long position = (current ? current->index() : 1) + step;
        position = std::clamp(position, 1L, long(lswRecapiti->itemCount()));
        txtRec_ID->setText(lswRecapiti->item(int(position)).text());
    });
}

void frmRecapiti::InserisciIndirizzo()
{
    guarded(routine("InserisciIndirizzo"), [&] {
        // The address confirmed is the one the list highlights, however the
        // highlight got there.
        if (const widgets::ListItem* current = lswRecapiti->selectedItem())
            txtRec_ID->setText(current->text());
        if (txtRec_ID->text().isEmpty())
            return;
        // The marker is written before hide(), because the opener reads the answer once the window
        // has gone. Without a key the method has already returned and the picker stays open.
        Text1->setText(QStringLiteral("ok"));
        hide();
    });
}

// Dismissing the window in another way leaves Text1 without the marker, so the caller gets no
// value and can tell a cancelled choice from a made one.
std::optional<long> frmRecapiti::recapitoConfermato() const
{
    if (Text1->text() != QLatin1String("ok"))
        return std::nullopt;
    return txtRec_ID->wholeValue();
}

void frmRecapiti::Toolbar1_ButtonClick(const QString& key)
{
    core::skipFailure([&] {
        if (key == QLatin1String("Ricarica")) {
            // The button asks before reloading, while CTRL+R in keyReleaseEvent does not. A reload
            // selects the first row but leaves txtRec_ID alone; InserisciIndirizzo reads the
            // selected row again, so an old key is not confirmed by mistake.
            if (ModDocumenti::YesNO(QStringLiteral("Ricaricare tutti i dati?"), QStringLiteral("Carica dati")) == Yes)
                CaricaDatiRs();
        } else if (key == QLatin1String("Inserisci")) {
            InserisciIndirizzo();
        }
    });
}

void frmRecapiti::keyReleaseEvent(QKeyEvent* event)
{
    // Only Shift, Ctrl and Alt are kept, so the comparison below accepts Ctrl alone: Ctrl+Shift+R
    // does not reload, and a keypad flag does not matter.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_F1)
        registry::shell::guida(1016);
    else if (event->key() == Qt::Key_R && modifiers == Qt::ControlModifier)
        CaricaDatiRs();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        InserisciIndirizzo();
}

void frmRecapiti::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Only the width follows the window. The pointer is tested because a resize can arrive before
    // the list exists, and a window narrower than the margin gives width 0 instead of a negative
    // one.
    if (lswRecapiti)
        lswRecapiti->resize(std::max(0, width() - widgets::twips(245)), lswRecapiti->height());
}

// The hide is queued so that it runs after the show has finished, not in the middle of it.
void frmRecapiti::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A picker that closed itself for want of addresses is not to be seen:
    // shown anyway, it goes away at once with no answer.
    if (chiuso_)
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
}

void frmRecapiti::closeEvent(QCloseEvent* event)
{
    ModGenerale::SaveSettingsForm(this);
    QWidget::closeEvent(event);
}

frmRecapiti::~frmRecapiti()
{
    Forms::remove(this);
}
