#include "core/errorreport.h"

#include "core/failclosed.h"
#include "core/messageboxes.h"
#include "core/programstate.h"
#include "core/transactionscope.h"
#include "platform/os/appendfile.h"
#include "platform/os/files.h"
#include "platform/os/folders.h"
#include "platform/vb/date.h"
#include "platform/vb/strings.h"

#include <QStringList>

namespace {

constexpr long OutOfMemory = 7;
constexpr long InternalError = 51;
// The mark of a failure that was told already (errorFromException).
constexpr long AlreadyReported = 0;
const QString AlreadyReportedSource = QStringLiteral("<told>");

QString timestampText(vb::Date now)
{
    return now.toQDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// True while the standard tail is showing its box: a failure in that moment
// (the box itself failing, or a handler run by the box's event loop) is
// logged but shows no second box, so one fault never chains boxes without end.
bool showingErrorBox = false;

class ErrorBoxScope {
public:
    ErrorBoxScope() { showingErrorBox = true; }
    ~ErrorBoxScope() { showingErrorBox = false; }
    ErrorBoxScope(const ErrorBoxScope&) = delete;
    ErrorBoxScope& operator=(const ErrorBoxScope&) = delete;
};

} // namespace

namespace ModGenerale {

void WriteErrorLog(long errNumber, const QString& description, const QString& routine, long line)
{
    const QString path = core::errorLogPath();
    QString text;
    if (!os::fileExists(path))
        text += QStringLiteral("Errori trovati in Lorvo dal ")
            + vb::Today().toQDate().toString(QStringLiteral("dd/MM/yyyy")) + vb::vbCrLf + vb::vbCrLf;
    text += timestampText(vb::Now()) + vb::vbCrLf;
    text += QStringLiteral("---------Errore: ") + QString::number(errNumber) + vb::vbCrLf;
    text += QStringLiteral("---------Descrizione: ") + description + vb::vbCrLf;
    text += QStringLiteral("---------Routine: ") + routine + vb::vbCrLf;
    if (line > 0)
        text += QStringLiteral("---------Riga: ") + QString::number(line) + vb::vbCrLf;
    text += vb::vbCrLf;
    os::appendToFile(path, text.toUtf8());
}

void ViewError(const vb::Error& error, const QString& routine, const QString& module)
{
    QStringList lines{QStringLiteral("Programma: ") + error.source};
    if (error.number > 0) {
        lines << QStringLiteral("Errore: ") + QString::number(error.number);
        lines << QStringLiteral("Descrizione: ") + error.description;
        if (!routine.isEmpty())
            lines << QStringLiteral("Routine: ") + routine;
        if (!module.isEmpty())
            lines << QStringLiteral("Modulo: ") + module;
    }
    ModDocumenti::MsgErrore(lines.join(vb::vbCrLf));
}

} // namespace ModGenerale

namespace core {

QString errorLogPath()
{
    return os::programFolder() + QLatin1Char('/') + os::exeName() + QStringLiteral(".log");
}

QString standardErrorText(long number, const QString& description, const QString& routine, TailForm form)
{
    const bool programA = form != TailForm::B;
    const bool routineA = form == TailForm::A;
    const QStringList lines{
        QStringLiteral("Si è verificato un errore inaspettato."),
        QStringLiteral("Si prega di contattare al più presto la Narb srl e di segnalare i seguenti dati:"),
        programA ? QStringLiteral("Programma:  Lorvo") : QStringLiteral("Programma: Lorvo"),
        QStringLiteral("Errore: ") + QString::number(number),
        QStringLiteral("Descrizione: ") + description,
        QStringLiteral("Routine: ") + routine + (routineA ? QStringLiteral(" ") : QString()),
    };
    return lines.join(vb::vbCrLf);
}

void runErrorTail(const vb::Error& error, const QString& routine, TailForm form)
{
    // A failure told before, met again by an outer guard: nothing to tell;
    // so is a failure a look-up reported where it happened.
    if ((error.number == AlreadyReported && error.source == AlreadyReportedSource)
        || dynamic_cast<const LookupFailure*>(&error))
        return;
    // The log is a record for later; failing to write it must not hide the
    // failure from the user.
    skipFailure([&] { ModGenerale::WriteErrorLog(error.number, error.description, routine, 0); });
    if (showingErrorBox)
        return;
    ErrorBoxScope scope;
    try {
        ModDocumenti::MsgErrore(standardErrorText(error.number, error.description, routine, form));
    } catch (const vb::Error& boxFailure) {
        skipFailure([&] {
            ModGenerale::WriteErrorLog(boxFailure.number, boxFailure.description, routine, 0);
        });
    }
    // Told inside an operation's transaction: the operation ends here.
    endOperationAfterReport();
}

vb::Error errorFromException(const std::exception& fault)
{
    // A failure told inside an operation reaches a guard: one that began
    // inside the operation lets it go on ending it; one that began outside
    // (its scopes are gone) ends it quietly, as the tail knows by this mark.
    if (const auto* reported = dynamic_cast<const ReportedFailure*>(&fault)) {
        if (reported->level() <= openTransactionScopes())
            throw ReportedFailure(*reported);
        return vb::Error(AlreadyReported, QString(), AlreadyReportedSource);
    }
    if (dynamic_cast<const std::bad_alloc*>(&fault))
        return vb::Error(OutOfMemory, QStringLiteral("Memoria esaurita"));
    return vb::Error(InternalError, QStringLiteral("Errore interno"));
}

} // namespace core

void core::resetErrorReport()
{
    showingErrorBox = false;
}
