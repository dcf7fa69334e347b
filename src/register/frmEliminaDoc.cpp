/*
 * Fills a tree with the chosen document and its linked ones, then moves the ticked ones to the
 * trash. setIDdoc stores the id and reloads: CaricaDati makes the root node and CaricaDocColl
 * hangs the linked documents under it. The tree is the only record of the selection: each item
 * carries its id and type code in data roles, and ControllaNote and spuntati read them back with
 * the tick states. Ok asks its questions first and only then calls CestinaDoc, which hides the
 * dialog once the change has gone through.
 */
#include "register/frmEliminaDoc.h"

#include "core/controls.h"
#include "core/datachanges.h"
#include "core/dialogkeys.h"
#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/waitcursor.h"
#include "platform/ui/colors.h"
#include "platform/ui/ui.h"
#include "platform/vb/format.h"
#include "platform/widgets/style.h"
#include "register/trash.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

using core::guarded;

namespace {

constexpr int Larghezza = 5325;
constexpr int Altezza = 3735;
constexpr int IdRole = Qt::UserRole;
constexpr int TipoRole = Qt::UserRole + 1;

// Joins the decoded type, number and date; number 12 dated 5 March 2024 ends as " n. 12 del
// 05/03/2024".
QString testoNodo(const registro::DocumentoCestino& d)
{
    return ModDocumenti::DecodeTipoDoc(d.tipo) + QStringLiteral(" n. ") + QString::number(d.numero)
           + QStringLiteral(" del ") + vb::Format(vb::Variant(d.data), QStringLiteral("dd/MM/yyyy"));
}

// The item is returned without a parent, so the caller must add it to the tree, which then owns
// and deletes it.
QTreeWidgetItem* nodo(const registro::DocumentoCestino& d, const QString& chiave)
{
    auto* item = new QTreeWidgetItem(QStringList{testoNodo(d)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    // Stored as qlonglong; spuntati reads it with toLongLong and narrows it back to long.
    item->setData(0, IdRole, QVariant::fromValue(qlonglong(d.fattId)));
    item->setData(0, TipoRole, d.tipo);
    // The root's key is "Primo"; a linked document's is its type code followed by its id, so type
    // N with id 57 gives "N57".
    item->setData(0, Qt::UserRole + 3, chiave);
    return item;
}

} // namespace

frmEliminaDoc::frmEliminaDoc(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmEliminaDoc"));
    setWindowTitle(QStringLiteral("Elimina documenti"));
    setWindowModality(Qt::ApplicationModal);
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    Label1 = core::label(this, QStringLiteral("Label1"), QStringLiteral("Documento da eliminare e documenti collegati"),
                         120, 120);
    tvwDocumenti = core::make<QTreeWidget>(this, QStringLiteral("tvwDocumenti"), {}, 120, 420, 5085, 2160);
    tvwDocumenti->setHeaderHidden(true);
    cmdOk = core::make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"), 2520, 2760, 1275, 420);
    cmdAnnulla = core::make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), 3930, 2760,
                                         1275, 420);
    cmdAnnulla->setToolTip(QStringLiteral("Annulla l'operazione in corso"));
    widgets::Look::apply(this);
    core::fixedBorder(this, Larghezza, Altezza - 450);
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    // Hiding leaves the tree as it is; the next setIDdoc clears and refills it.
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] { hide(); });
    core::closeOnEscape(this);
    // The document chosen stays open: only the linked ones could fold away.
    connect(tvwDocumenti, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item == tvwDocumenti->topLevelItem(0))
            tvwDocumenti->expandItem(item);
    });
    guarded(routine("Form_Load"), [&] {
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QString::number(Larghezza), QString::number(Altezza));
        // The hub is asked for its container only when the main window is loaded; otherwise the
        // dialog is not centred.
        if (core::mainWindowLoaded())
            ModGenerale::CenterForm(this, core::hub().container());
    });
}

QString frmEliminaDoc::routine(const char* member) const
{
    return QStringLiteral("frmEliminaDoc_") + QLatin1String(member);
}

// The id must be stored before the load, because both loading methods read idDoc_ and take no
// argument.
void frmEliminaDoc::setIDdoc(long fattId)
{
    idDoc_ = fattId;
    CaricaDati();
}

void frmEliminaDoc::CaricaDati()
{
    guarded(routine("CaricaDati"), [&] {
        // Cleared before the lookup, so a lookup that throws leaves no document of the previous id
        // to be ticked and trashed.
        tvwDocumenti->clear();
        const registro::DocumentoCestino d = registro::documentoCestino(idDoc_);
        tvwDocumenti->addTopLevelItem(nodo(d, QStringLiteral("Primo")));
        CaricaDocColl();
    });
}

// Only appends under the existing root and never clears, so it relies on CaricaDati having just
// rebuilt the tree; a second call on its own would list each linked document twice.
void frmEliminaDoc::CaricaDocColl()
{
    guarded(routine("CaricaDocColl"), [&] {
        const WaitCursor wait;
        QTreeWidgetItem* primo = tvwDocumenti->topLevelItem(0);
        if (!primo)
            return;
        for (const registro::DocumentoCestino& d : registro::documentiCollegati(idDoc_))
            primo->addChild(nodo(d, d.tipo + QString::number(d.fattId)));
        tvwDocumenti->expandItem(primo);
    });
}

// With the root ticked, one unticked "N" child is enough for true; unticked children of other
// types do not count. An unticked root gives false, since that document is not going to the trash.
bool frmEliminaDoc::ControllaNote() const
{
    const QTreeWidgetItem* primo = tvwDocumenti->topLevelItem(0);
    if (!primo || primo->checkState(0) != Qt::Checked)
        return false;
    bool nota = false;
    for (int i = 0; i < primo->childCount(); ++i) {
        const QTreeWidgetItem* figlio = primo->child(i);
        if (figlio->data(0, TipoRole).toString() == QLatin1String("N") && figlio->checkState(0) != Qt::Checked)
            nota = true;
    }
    return nota;
}

// The root's tick does not govern its children: root 10 unticked with children 11 and 12 ticked
// gives {11, 12}. A tree without a root gives an empty list.
std::vector<long> frmEliminaDoc::spuntati() const
{
    std::vector<long> ids;
    const QTreeWidgetItem* primo = tvwDocumenti->topLevelItem(0);
    if (!primo)
        return ids;
    if (primo->checkState(0) == Qt::Checked)
        ids.push_back(long(primo->data(0, IdRole).toLongLong()));
    for (int i = 0; i < primo->childCount(); ++i)
        if (primo->child(i)->checkState(0) == Qt::Checked)
            ids.push_back(long(primo->child(i)->data(0, IdRole).toLongLong()));
    return ids;
}

void frmEliminaDoc::cmdOk_Click()
{
    guarded(routine("cmdOk_Click"), [&] {
        // Nothing ticked counts as nothing to do: the dialog goes away without a question.
        if (spuntati().empty()) {
            hide();
            return;
        }
        // Declining here keeps the dialog open, so the ticks can still be changed; declining the
        // final confirmation below hides it.
        if (ControllaNote()
            && ModDocumenti::YesNO(QStringLiteral("Non sono state selezionate note di credito che rimarranno senza "
                                                  "fattura collegata. Continuare?"))
                   != ui::vbYes)
            return;
        if (ModDocumenti::YesNO(QStringLiteral("Sei sicuro di voler spostare nel cestino i documenti selezionati?"))
            != ui::vbYes) {
            hide();
            return;
        }
        CestinaDoc();
    });
}

// The documents leave the program's windows: the windows that show them are
// closed first, each asking its own question, since a document in the trash
// is shown by no window, and one the user keeps open keeps every document out
// of the trash. Then the flags, the links and the counters change together,
// and the other windows that hold the documents (the lists) follow.
void frmEliminaDoc::CestinaDoc()
{
    guarded(routine("CestinaDoc"), [&] {
        // Read once, so the documents announced in the change and the ids passed to cestina are
        // the same list.
        const std::vector<long> ids = spuntati();
        QList<core::DocumentRef> documents;
        for (const long id : ids)
            documents.append(core::DocumentRef{QStringLiteral("U"), id});
        const core::DataChange change =
            core::DataChange::removal(documents, windowTitle())
                .writing({QStringLiteral("FATTURE"), QStringLiteral("DOCTODOC"), QStringLiteral("NUMERAZIONE")});
        // Declared outside the callback so that the counters survive it and can be reported after
        // runChange returns.
        std::optional<std::vector<registro::ProssimoNumero>> contatori;
        const bool done = core::runChange(change, [&] {
            const WaitCursor wait;
            contatori = registro::cestina(ids);
            // An empty result from cestina is passed to runChange as a failure.
            return contatori.has_value();
        });
        // The dialog stays open with its ticks when the change did not go through. Past this point
        // contatori must hold a value, as it is dereferenced below.
        if (!done)
            return;
        const QString messaggio = registro::messaggioNumerazione(*contatori);
        if (!messaggio.isEmpty())
            ModDocumenti::MsgInfo(messaggio);
        hide();
    });
}

void frmEliminaDoc::keyReleaseEvent(QKeyEvent* event)
{
    // F1 is consumed here only while the main window is loaded; other keys go on to QWidget.
    if (event->key() == Qt::Key_F1 && core::mainWindowLoaded())
        core::skipFailure([] { core::help().CaricaGuida(1034); });
    else
        QWidget::keyReleaseEvent(event);
}

// Reached on a real close only: hide(), which the buttons use, sends no close event.
void frmEliminaDoc::closeEvent(QCloseEvent* event)
{
    ModGenerale::SaveSettingsForm(this);
    event->accept();
}
