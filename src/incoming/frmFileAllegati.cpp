/*
 * Shows the files attached to one incoming document as a small tree and lets the user open, add
 * and delete them. Setting the document id fills the tree, and each fill also stores in place_
 * where the files lie. Opening and deleting take that stored place together with the text of the
 * selected node, while adding works the place out afresh. A copy or a deletion that succeeds ends
 * in another fill, so the tree follows the disk and not a list kept in memory. Toolbar, keyboard
 * and double click all lead to the same methods.
 */
#include "incoming/frmFileAllegati.h"

#include "core/datachanges.h"
#include "core/decoders.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/formcontrols.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/levelgate.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/shell.h"
#include "core/sqlliterals.h"
#include "core/toolbars.h"
#include "core/waitcursor.h"
#include "core/workingmode.h"
#include "platform/os/files.h"
#include "platform/os/folders.h"
#include "platform/ui/colors.h"
#include "platform/ui/ui.h"
#include "platform/vb/strings.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/treeview.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>

using core::guarded;
using core::make;

namespace {

// In twips, for width and height alike. The constructor and resizeEvent both take 120 off it,
// which leaves 4650, the width the toolbar is built with.
constexpr int MinimumSize = 4770;
// The one answer from YesNO that lets Elimina go on; any other leaves the file where it is.
constexpr int Yes = 6;
// Shared by the check made before the copy and by the copy's own result, because a file can become
// unreadable between the two.
const QString SourceNotReadable =
    QStringLiteral("Il file scelto non esiste o non può essere letto: sceglierne un altro.");

} // namespace

// The tree is still empty when this ends: no document is known until setIDdoc is called.
frmFileAllegati::frmFileAllegati(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmFileAllegati"));
    setWindowTitle(QStringLiteral("File allegati"));
    Forms::add(this);
    Label1 = make<QLabel>(this, QStringLiteral("Label1"),
                          QStringLiteral("Fare doppio click su un file allegato per aprirlo"), 60, 120, 4500, 270);
    Label1->setFont(ui::programFont(true));
    tvwFile = make<widgets::TreeView>(this, QStringLiteral("tvwFile"), {}, 45, 405, 4515, 3240);
    Toolbar1 = make<widgets::Toolbar>(this, QStringLiteral("Toolbar1"), {}, 0, 3795, 4650, 630);
    ImageList1 = new widgets::ImageList(this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    resize(widgets::twips(MinimumSize - 120), widgets::twips(4425));
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QString::number(MinimumSize), QString::number(MinimumSize));
    ModGenerale::CenterForm(this, core::mainWindowLoaded() ? core::hub().container() : nullptr);
    ModToolBar::CaricaIconeAllegati(ImageList1, Toolbar1);
    // Buttons are told apart by their key, so these strings must match the toolbar's keys; a key
    // not listed here does nothing.
    connect(Toolbar1, &widgets::Toolbar::ButtonClick, this, [this](const QString& key) {
        if (key == QLatin1String("Ricarica"))
            RiempiTreeView();
        else if (key == QLatin1String("Nuovo"))
            Nuovo();
        else if (key == QLatin1String("Elimina"))
            Elimina();
    });
    connect(tvwFile, &widgets::TreeView::DblClick, this, [this] { Apri(); });
    // Both the window and the tree are watched, so the shortcuts work whichever of them receives
    // the key.
    installEventFilter(this);
    tvwFile->installEventFilter(this);
}

frmFileAllegati::~frmFileAllegati()
{
    // Takes back the Forms::add of the constructor.
    Forms::remove(this);
}

void frmFileAllegati::setIDdoc(long fattId)
{
    // Set before the fill, which reads docId_ for both the query and the place.
    docId_ = fattId;
    RiempiTreeView();
}

// The document and, under it, its files, or the line that says it has none.
void frmFileAllegati::RiempiTreeView()
{
    WaitCursor wait;
    tvwFile->clearNodes();
    // Emptied before anything can fail: if the document's row is gone or the query throws, Apri
    // and Elimina find no place instead of the one from an earlier fill.
    place_.reset();
    guarded(QStringLiteral("frmFileAllegati_RiempiTreeView"), [&] {
        ado::Recordset rs = core::queryBound(
            QStringLiteral("SELECT TIPO, CONTO_ID, FATT_NUM, DATA_FATT FROM DOC_ENTRATA WHERE FATT_ID=?"), {docId_});
        if (rs.eof())
            return;
        const auto text = [&rs](const char* field) { return vb::CStr(rs.fields(QString::fromLatin1(field)).value()); };
        tvwFile->addNode(QString(), widgets::Relationship::Last, QStringLiteral("Doc1"),
                         ModDocumenti::DecodeTipoDoc(text("TIPO")) + QStringLiteral(" conto ") + text("CONTO_ID")
                             + QStringLiteral(" n° ") + text("FATT_NUM") + QStringLiteral(" del ")
                             + text("DATA_FATT"));
        rs.close();
        // settleMoves runs ahead of placeOfDocument here and in Nuovo, so both work out the place
        // from the folder as settleMoves leaves it.
        incoming::settleMoves(ModGlobali::DirFileAllegati);
        place_ = incoming::placeOfDocument(ModGlobali::DirFileAllegati, docId_);
        const QStringList names = place_ ? incoming::attachedFiles(*place_) : QStringList();
        // Keys run from File1 upwards, so two files give the nodes Doc1, File1 and File2. File0 is
        // kept for the line that says there are none.
        for (int i = 0; i < names.size(); ++i)
            tvwFile->addNode(QStringLiteral("Doc1"), widgets::Relationship::Child,
                             QStringLiteral("File%1").arg(i + 1), names[i]);
        // Reached both when no place was found and when the place holds no files. The line also
        // guarantees a second node, which the selection below asks for.
        if (names.isEmpty())
            tvwFile->addNode(QStringLiteral("Doc1"), widgets::Relationship::Child, QStringLiteral("File0"),
                             QStringLiteral("[Nessun file allegato.]"));
        // The nodes count from 1: the document, then its first file.
        tvwFile->node(tvwFile->nodeCount()).ensureVisible();
        tvwFile->setSelectedItem(&tvwFile->node(2));
    });
}

// The name of the selected file; empty on the document or the "no file" line.
QString frmFileAllegati::selectedFile() const
{
    const widgets::Node* node = tvwFile->selectedItem();
    // The document's key fails the prefix test, but File0 passes it and needs a test of its own.
    if (!node || !node->key().startsWith(QLatin1String("File")) || node->key() == QLatin1String("File0"))
        return {};
    // The label doubles as the file name used to find the path, so decorating the text in the tree
    // would break opening and deleting.
    return node->text();
}

// The selected file opens with the desktop's viewer; it is never run.
void frmFileAllegati::Apri()
{
    guarded(QStringLiteral("frmFileAllegati_Apri"), [&] {
        const QString name = selectedFile();
        if (name.isEmpty() || !place_)
            return;
        // When attachedPath gives nothing, no file opens and no message appears; Elimina reports
        // the same case.
        if (const std::optional<QString> path = incoming::attachedPath(*place_, name))
            ModGenerale::ApriFile(this, *path);
    });
}

// With no attachments folder the user chooses one; it is kept in the
// settings row for the rest of the session.
bool frmFileAllegati::askForFolder()
{
    // A folder made only of blanks counts as none. The method has no guard of its own: an
    // exception leaves through the guarded block of Nuovo, before anything is copied.
    if (!ModGlobali::DirFileAllegati.trimmed().isEmpty())
        return true;
    const QString folder = incoming::chooseAttachmentsFolder(QStringLiteral("Cartella dei file allegati"),
                                                             os::programFolder() + QStringLiteral("/Allegati"));
    if (folder.isEmpty()) {
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile salvare il file senza directory di salvataggio."));
        return false;
    }
    // The program takes the folder up only once the settings row holds it.
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Cartella dei file allegati"), {QStringLiteral("IMPOSTAZIONI")}));
    // There is no WHERE, so this relies on IMPOSTAZIONI holding just the one settings row.
    core::executeBound(QStringLiteral("UPDATE IMPOSTAZIONI SET DIR_FILE_ALLEGATI=?"), {folder});
    ModGlobali::DirFileAllegati = folder;
    // The folder has changed, so the tree and place_ are brought in line with it.
    RiempiTreeView();
    return true;
}

// The checks run from permission to source, folder, holder and place, and the copy comes last.
// Cancelling the file choice ends it silently. A folder chosen on the way stays set even if a
// later check stops the copy.
void frmFileAllegati::Nuovo()
{
    guarded(QStringLiteral("frmFileAllegati_Nuovo"), [&] {
        if (!levelgate::allowChange())
            return;
        ui::FileChoice choice;
        choice.title = QStringLiteral("Scegli file di origine");
        choice.filter = QStringLiteral("Documenti PDF (*.pdf)|*.pdf|Tutti (*.*)|*.*");
        choice.defaultExtension = QStringLiteral("pdf");
        choice.initialFolder = ModGlobali::DirFileOrig.isEmpty() ? os::programFolder() : ModGlobali::DirFileOrig;
        choice.fileMustExist = true;
        const QString source = ui::current().chooseFile(choice);
        if (source.isEmpty())
            return;
        // Tested before the folder is asked for, so an unusable source does not lead to a needless
        // folder question.
        if (!incoming::readableSource(source)) {
            ModDocumenti::MsgErrore(SourceNotReadable);
            return;
        }
        if (!askForFolder())
            return;
        // The document must have a holder before it can take files; a blank ANA_ID and a zero are
        // both refused.
        const vb::Variant anaId = core::valueBound(QStringLiteral("SELECT ANA_ID FROM DOC_ENTRATA WHERE FATT_ID=?"), {docId_});
        if (ModGenerale::IsBlank(anaId) || anaId.toLong() == 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile allegare il file: inserire un intestatario del documento."));
            return;
        }
        incoming::settleMoves(ModGlobali::DirFileAllegati);
        const std::optional<incoming::AttachmentPlace> place =
            incoming::placeOfDocument(ModGlobali::DirFileAllegati, docId_);
        if (!place) {
            ModDocumenti::MsgErrore(QStringLiteral("Directory non creata."));
            return;
        }
        // Only a finished copy fills the tree again; the other results show a message and leave
        // the tree as it was.
        switch (incoming::attachFile(*place, source)) {
        case incoming::AttachResult::Copied:
            RiempiTreeView();
            break;
        case incoming::AttachResult::FolderNotCreated:
            ModDocumenti::MsgErrore(QStringLiteral("Directory non creata."));
            break;
        case incoming::AttachResult::NotCopied:
            ModDocumenti::MsgErrore(QStringLiteral("File non copiato."));
            break;
        case incoming::AttachResult::SourceNotReadable:
            ModDocumenti::MsgErrore(SourceNotReadable);
            break;
        }
    });
}

void frmFileAllegati::Elimina()
{
    guarded(QStringLiteral("frmFileAllegati_Elimina"), [&] {
        if (!levelgate::allowChange())
            return;
        const QString name = selectedFile();
        // No file selected, no known place and no path for the name all end in the same message.
        const std::optional<QString> path = name.isEmpty() || !place_ ? std::nullopt : incoming::attachedPath(*place_, name);
        if (!path) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile eliminare l'elemento selezionato."));
            return;
        }
        // The path was taken before this question on purpose of order: when the box closes, the
        // window may become active again, and changeEvent then refills the tree and moves the
        // selection to the first file. Reading the selection after the answer could name another
        // file.
        if (ModDocumenti::YesNO(QStringLiteral("Eliminare il file allegato?") + vb::vbCrLf
                                + QStringLiteral("ATTENZIONE: una volta eliminato il file non")
                                + QStringLiteral(" potrà più essere recuperato."))
            != Yes)
            return;
        os::kill(*path);
        // Success is judged by looking at the disk: while the file is still there, the user is
        // told and the tree is not refilled.
        if (QFileInfo::exists(*path)) {
            ModDocumenti::MsgErrore(QStringLiteral("File non eliminato."));
            return;
        }
        RiempiTreeView();
    });
}

// Returning true keeps a handled key from going on to the tree or the window.
bool frmFileAllegati::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // An exact comparison: Ctrl+Shift+R does not refresh. Insert and Delete need only that
        // this is false, so Shift+Insert still adds a file while Ctrl+Insert does not.
        const bool ctrlOnly = key->modifiers() == Qt::ControlModifier;
        if (ctrlOnly && key->key() == Qt::Key_R) {
            RiempiTreeView();
            return true;
        }
        if ((ctrlOnly && key->key() == Qt::Key_N) || (!ctrlOnly && key->key() == Qt::Key_Insert)) {
            Nuovo();
            return true;
        }
        if ((ctrlOnly && key->key() == Qt::Key_E) || (!ctrlOnly && key->key() == Qt::Key_Delete)) {
            Elimina();
            return true;
        }
        // Enter opens a file only when the tree itself received the key.
        if (watched == tvwFile && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            Apri();
            return true;
        }
    } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        guarded(QStringLiteral("frmFileAllegati_Form_KeyUp"), [] { core::help().CaricaGuida(1035); });
    }
    return QWidget::eventFilter(watched, event);
}

// The tree follows the window, which is never smaller than its design.
void frmFileAllegati::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int minimum = widgets::twips(MinimumSize) - 2 * widgets::twips(60);
    // The resize sends another resize event, and that one, now at or above the minimum, does the
    // layout; hence the early return.
    if (width() < minimum || height() < minimum) {
        resize(std::max(width(), minimum), std::max(height(), minimum));
        return;
    }
    // The tree gets what is left after 130 twips of width and, besides label and toolbar, 440 of
    // height. A window 4650 wide gives a tree about 4520 wide.
    tvwFile->resize(width() - widgets::twips(250) + widgets::twips(120),
                    height() - Label1->height() - Toolbar1->height() - widgets::twips(800) + widgets::twips(360));
    Toolbar1->setGeometry(0, height() - Toolbar1->height(), width(), Toolbar1->height());
}

void frmFileAllegati::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The id test avoids a query before a document is set. Since the fill selects node 2, coming
    // back to the window moves the selection to the first file.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && docId_ > 0)
        RiempiTreeView();
}

void frmFileAllegati::closeEvent(QCloseEvent* event)
{
    ModGenerale::SaveSettingsForm(this);
    event->accept();
}
