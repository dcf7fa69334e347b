#include "core/shell.h"

#include "core/errorreport.h"
#include "core/messageboxes.h"
#include "core/waitcursor.h"
#include "platform/os/desktop.h"
#include "platform/ui/ui.h"
#include "platform/vb/strings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {


void showLinkError(const QString& link, os::ShellError code)
{
    ui::Message box;
    box.text = QStringLiteral("Errore di apertura del link ") + link + vb::vbCrLf + vb::vbCrLf
        + QString::number(int(code));
    box.title = QStringLiteral("Apri link");
    box.look = ui::BoxLook::Plain;
    ui::current().message(box);
}

// Hands a checked address to the desktop under the hourglass.
os::ShellError openAddress(const std::optional<QUrl>& url)
{
    WaitCursor wait;
    if (!url)
        return os::ShellError::AccessDenied;
    return ui::current().openWithDesktop(*url) ? os::ShellError::None : os::ShellError::NoAssociation;
}

// A refused address and a failure of the desktop are told the same way,
// once the pointer is back to the arrow.
void openLink(const QString& link, const std::optional<QUrl>& url)
{
    const os::ShellError code = openAddress(url);
    if (code != os::ShellError::None)
        showLinkError(link, code);
}

// What the user is told when no program of the desktop opens a file (a
// print with no PDF viewer installed): the file stays where it was written,
// and the user can open it by hand from its folder.
QString whereTheFileIs(const QString& path)
{
    const QFileInfo file(path);
    return QStringLiteral("Nessun programma installato apre il file \"") + file.fileName() + QStringLiteral("\".")
           + vb::vbCrLf + vb::vbCrLf + QStringLiteral("Il file si trova nella cartella:") + vb::vbCrLf
           + QDir::toNativeSeparators(file.absolutePath());
}

} // namespace

namespace ModShell {

QString ShellErrorText(int code)
{
    static const QHash<int, QString> texts = {
        {2, QStringLiteral("File Non Trovato")},
        {3, QStringLiteral("Path Non Trovata")},
        {5, QStringLiteral("Accesso negato alla risorsa")},
        {8, QStringLiteral("Out of memory")},
        {11, QStringLiteral("File EXE non valido o Errore immagine")},
        {26, QStringLiteral("Violazione di condivisione del file")},
        {27, QStringLiteral("Associazione File non valida o Incompleta")},
        {28, QStringLiteral("DDE Time out")},
        {29, QStringLiteral("DDE transazione fallita")},
        {30, QStringLiteral("DDE occupato")},
        {31, QStringLiteral("Nessuna associazione per l'estensione del file")},
        {32, QStringLiteral("DLL Non Trovata")},
    };
    if (code > 32)
        return {};
    return texts.value(code, QStringLiteral("Mi arrendo Errore sconosciuto"));
}

QString ShellOpen(QWidget* owner, const QString& path)
{
    Q_UNUSED(owner)   // the desktop places its viewer itself
    QString result;
    core::guarded(QStringLiteral("ModShell_ShellOpen"), [&] {
        os::ShellError code = os::checkFileToOpen(path);
        if (code == os::ShellError::None && !ui::current().openWithDesktop(*os::fileUrl(path)))
            code = os::ShellError::NoAssociation;
        result = code == os::ShellError::None ? QString() : ShellErrorText(int(code));
    });
    return result;
}

void ApriLink(const QString& link)
{
    core::skipFailure([&] { openLink(link, os::webUrl(link)); });
}

} // namespace ModShell

namespace ModGenerale {

void ApriFile(QWidget* form, const QString& path)
{
    core::guarded(QStringLiteral("ModGenerale_ApriFile"), [&] {
        if (os::wouldRunRatherThanOpen(path)) {
            ModDocumenti::MsgErrore(QStringLiteral("Il file ") + path
                                    + QStringLiteral(" è un programma o uno script: per sicurezza non viene aperto."));
            return;
        }
        const QString failure = ModShell::ShellOpen(form, path);
        if (failure == ModShell::ShellErrorText(int(os::ShellError::NoAssociation)))
            ModDocumenti::MsgInfo(whereTheFileIs(path));
        else if (!failure.isEmpty())
            ModDocumenti::MsgErrore(failure);
    });
}

void ApriWeb(const QString& address)
{
    ModShell::ApriLink(address);
}

void InviaMail(const QString& address)
{
    core::skipFailure([&] { openLink(QStringLiteral("mailto:") + address, os::mailUrl(address)); });
}

} // namespace ModGenerale
