/*
 * Lets the user pick a folder by drive and folder list, or create one, and leaves the answer in a
 * hidden line edit. The constructor builds the controls before it styles, sizes and places the
 * window. A drive change feeds the folder list; an unavailable drive starts a search, whose own
 * changes come back through the same handler and are kept from nesting by searching_. The Ok and
 * Annulla handlers write the answer and only hide the window, so the opener can still read it.
 */
#include "startup/frmChangeDir.h"

#include "core/dialogkeys.h"
#include "core/errorreport.h"
#include "core/files.h"
#include "core/formbuilder.h"
#include "core/helppages.h"
#include "core/hubwindow.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/workingmode.h"
#include "platform/os/files.h"
#include "platform/ui/colors.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/widgets/filelists.h"
#include "platform/widgets/style.h"
#include "platform/widgets/twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using core::make;
using widgets::twips;

namespace {

// In twips: at 96 dpi, 15 to a pixel, 5430 by 4605 is 362 by 307 pixels. The fixed border and the
// settings call both take these values.
constexpr int WindowWidth = 5430;
constexpr int WindowHeight = 4605;

// The characters a folder name may not hold, in the order the message lists
// them.
const QString ForbiddenCharacters = QStringLiteral("\\/*?\"<>|");

bool holdsForbiddenCharacter(const QString& name)
{
    for (const QChar c : ForbiddenCharacters)
        if (name.contains(c))
            return true;
    return false;
}

QString networkTip()
{
    const QStringList lines = {
        QStringLiteral("Suggerimento:"),
        QStringLiteral("Per selezionare una cartella presente su un computer collegato in rete:"),
        QStringLiteral("> Chiudere la finestra di scelta della directory"),
        QStringLiteral("> Selezionare, da Risorse di rete, la cartella dal proprio PC"),
        QStringLiteral("> Fare click destro col mouse"),
        QStringLiteral("> Selezionare la voce Connetti unità di rete"),
        QStringLiteral("> Scegliere la lettera con cui contraddistinguere la cartella"),
        QStringLiteral("> Premere Fine"),
        QStringLiteral("> Riaprire la finestra di scelta della directory e selezionare la lettera precedentemente "
                       "indicata"),
    };
    return lines.join(vb::vbCrLf);
}

} // namespace

frmChangeDir::frmChangeDir(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmChangeDir"));
    Forms::add(this);
    setWindowTitle(QStringLiteral("Cambia directory"));
    // Must come before setDialogButtons and the font loop: the button pointers are null until the
    // controls exist.
    buildControls();
    core::setDialogButtons(this, cmdOk, core::EscapeKey::Closes);
    widgets::Look::apply(this);
    for (QPushButton* button : {cmdSugg, cmdNuova, cmdAnnulla, cmdOk})
        button->setFont(ui::programFont(true));
    core::fixedBorder(this, WindowWidth, WindowHeight);
    ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                 QString::number(WindowWidth), QString::number(WindowHeight));
    ModGenerale::CenterForm(this, core::hub().container());
}

frmChangeDir::~frmChangeDir()
{
    // Saved in the destructor body, while the child controls still exist: QWidget deletes them
    // only afterwards.
    ModGenerale::SaveSettingsForm(this);
}

void frmChangeDir::buildControls()
{
    // The negative top puts the frame's upper line outside the window. Controls inside count from
    // the frame: Label1 at 210 lies 210 - 75 = 135 twips below the window's top.
    Frame1 = make<QFrame>(this, QStringLiteral("Frame1"), {}, 15, -75, 5295, 3630);
    Frame1->setFrameShape(QFrame::Box);

    Label1 = make<QLabel>(Frame1, QStringLiteral("Label1"),
                          QStringLiteral("Scegliere una directory esistente o crearne una nuova"), 75, 210, 5100, 255);
    Label1->setFont(ui::programFont(true));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    cmdSugg = make<QPushButton>(Frame1, QStringLiteral("cmdSugg"), QStringLiteral("&Suggerimento..."), 3600, 465, 1590,
                                315);
    Drive1 = make<widgets::DriveListBox>(Frame1, QStringLiteral("Drive1"), {}, 60, 870, 5175, 315);
    Dir1 = make<widgets::DirListBox>(Frame1, QStringLiteral("Dir1"), {}, 45, 1200, 5160, 2340);

    cmdNuova = make<QPushButton>(this, QStringLiteral("cmdNuova"), QStringLiteral("&Nuova"), 75, 3705, 1140, 435);
    cmdAnnulla = make<QPushButton>(this, QStringLiteral("cmdAnnulla"), QStringLiteral("&Annulla"), 2820, 3705, 1140, 435);
    cmdOk = make<QPushButton>(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"), 4050, 3705, 1140, 435);

    Text1 = make<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setVisible(false);

    // Connected only now, so a change raised while the lists were being built does not reach the
    // handler.
    connect(Drive1, &widgets::DriveListBox::Change, this, &frmChangeDir::Drive1_Change);
    connect(cmdNuova, &QPushButton::clicked, this, &frmChangeDir::cmdNuova_Click);
    connect(cmdSugg, &QPushButton::clicked, this, &frmChangeDir::cmdSugg_Click);
    connect(cmdOk, &QPushButton::clicked, this, &frmChangeDir::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmChangeDir::cmdAnnulla_Click);
}

// The folder list follows the drive list. A drive that cannot be read is
// told once and the lists move to the first drive that can.
void frmChangeDir::Drive1_Change()
{
    try {
        Dir1->setPath(Drive1->drive());
    } catch (const vb::Error& error) {
        // Any other error ends the handler with neither a message nor a search.
        if (error.number != vb::ErrNo::DeviceUnavailable)
            return;
        ModDocumenti::MsgErrore(QStringLiteral("Periferica non disponibile"));
        CercaPeriferica();
    }
}

// While a search runs, each drive it tries raises a drive change; those
// changes only tell about an unreadable drive and leave the search to go on,
// so that a machine whose drives all fail ends the search instead of nesting
// one search in another without end.
void frmChangeDir::CercaPeriferica()
{
    if (searching_)
        return;
    searching_ = true;
    for (int index = 0; index < Drive1->listCount(); ++index) {
        // Drive1_Change catches its own errors, so setPath is called again here to let a failure
        // reach skipFailure. With three drives of which only the second can be read, index 0 gives
        // false, index 1 gives true and the loop stops there.
        const bool found = core::skipFailure([&] {
            Drive1->setListIndex(index);
            Dir1->setPath(Drive1->drive());
        });
        if (found)
            break;
    }
    // Left true, the flag would make each later search return at once.
    searching_ = false;
}

void frmChangeDir::cmdNuova_Click()
{
    const QString name = ModDocumenti::MsgInput(QStringLiteral("Digitare il nome della directory che si vuole creare"),
                                                QStringLiteral("Creazione nuova directory"), QString());
    if (name.isEmpty())
        return;
    // Both separators are in the list, so a name like a\b is refused and cannot span two levels.
    if (holdsForbiddenCharacter(name)) {
        ModDocumenti::MsgErrore(QStringLiteral("Un nome di file non può contenere i seguenti caratteri:\r\n")
                                + ForbiddenCharacters);
        return;
    }
    QString folder = Dir1->path();
    // AddSepDir changes folder in place, so /dati and the name nuovi give /dati/nuovi.
    ModGenerale::AddSepDir(folder);
    folder += name;
    // A folder that exists already is told in the window's own words, any
    // other failure in the older report box.
    try {
        // Created first, then shown: a failed mkDir skips setPath and leaves the list where it
        // was, while after a success &Ok answers with the new folder.
        os::mkDir(folder);
        Dir1->setPath(folder);
    } catch (const vb::Error& error) {
        if (error.number == vb::ErrNo::PathFileAccess)
            ModDocumenti::MsgErrore(QStringLiteral("La directory esiste già!"),
                                    QStringLiteral("Creazione nuova directory"));
        else
            ModGenerale::ViewError(error, QStringLiteral("frmChangeDir"), QStringLiteral("Creazione nuova directory"));
    }
}

void frmChangeDir::cmdSugg_Click()
{
    core::guarded(QStringLiteral("frmChangeDir_cmdSugg_Click"), [] {
        core::help().CaricaInfoSetup(QStringLiteral("Scegli directory da rete locale"), QString(),
                                              networkTip());
    });
}

void frmChangeDir::cmdOk_Click()
{
    // The answer is the folder list's path, so a drive picked in Drive1 counts only once Dir1 has
    // followed it.
    Text1->setText(Dir1->path());
    hide();
}

void frmChangeDir::cmdAnnulla_Click()
{
    // Drops the path an earlier &Ok would have left if the same window is shown again.
    Text1->clear();
    hide();
}
