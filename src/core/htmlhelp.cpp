/*
 * Turns help requests into paths of HTML pages and hands them to frmGuida::showPage, whose number
 * goes back to the caller; only PopUp shows a tooltip instead. Pages are looked for in the folder
 * of the help file, so that file has to be set before a page is requested. The Display members run
 * under core::guarded with their routine name, PopUp and the two HelpContext members under
 * core::skipFailure.
 */
#include "core/htmlhelp.h"

#include "core/errorreport.h"
#include "core/frmGuida.h"
#include "platform/os/folders.h"
#include "platform/vb/error.h"
#include "platform/widgets/twips.h"

#include <QApplication>
#include <QFileInfo>
#include <QToolTip>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace {

const QString TopicSeparator = QStringLiteral("::/");
const QString WindowSeparator = QStringLiteral(" >");
const QString ContentsPage = QStringLiteral("indice.html");

// The help file as the viewer receives it, "file >window" when a help
// window type is named: the pages lie in the file's folder.
QString fileWithoutWindow(const QString& file)
{
    // The window part has to go before the folder is taken: "/r/Guida/indice.html >main" gives
    // "/r/Guida/indice.html", and a file without " >" passes unchanged.
    const qsizetype at = file.indexOf(WindowSeparator);
    return at < 0 ? file : file.left(at);
}

QString helpFolder(const QString& file)
{
    return QFileInfo(fileWithoutWindow(file)).absolutePath() + QLatin1Char('/');
}

QString contextPage(const QString& file, long context)
{
    return helpFolder(file) + QString::number(context) + QStringLiteral(".html");
}

long reported(const char* routine, const std::function<long()>& request)
{
    // Stays 0 when request raises, since the assignment is then never reached; callers read that 0
    // as nothing shown.
    long result = 0;
    core::guarded(QString::fromLatin1(routine), [&] { result = request(); }, core::TailForm::B);
    return result;
}

long skipped(const std::function<long()>& request)
{
    long result = 0;
    core::skipFailure([&] { result = request(); });
    return result;
}

} // namespace

QString cHtmlHelp::SoloCHM() const
{
    QString file;
    core::guarded(
        QStringLiteral("cHtmlHelp_SoloCHM"),
        [&] {
            // Filled outside the lambda's own scope, so the text reached so far is still there to
            // return. "/r/Guida/indice.html::/1004.html" becomes "/r/Guida/indice.html"; without
            // "::/" the file is kept untrimmed.
            file = helpFile_;
            const qsizetype at = file.indexOf(TopicSeparator);
            if (at >= 0)
                file = file.left(at).trimmed();
        },
        core::TailForm::B);
    return file;
}

long cHtmlHelp::DisplayContext(long topicNum)
{
    return reported("cHtmlHelp_DisplayContext",
                    [&] { return frmGuida::showPage(owner_, contextPage(SoloCHM(), topicNum)); });
}

long cHtmlHelp::DisplayTopic(const QString& topicName)
{
    return reported("cHtmlHelp_DisplayTopic", [&] {
        const QString file = SoloCHM();
        // A topic replaces the contents page's name rather than following it: "1004.html" becomes
        // "/r/Guida/1004.html".
        return frmGuida::showPage(owner_, topicName.isEmpty() ? file : helpFolder(file) + topicName);
    });
}

long cHtmlHelp::PopUp(const QString& text)
{
    return skipped([&] {
        const QWidget* active = QApplication::activeWindow();
        if (!active)
            vb::raise(91);
        const int tx = widgets::TwipsPerPixel;
        const int ty = widgets::TwipsPerPixel;
        const int left = widgets::toTwips(active->x());
        const int top = widgets::toTwips(active->y());
        const int height = widgets::toTwips(active->height());
        // Worked out in twips and divided back to the screen pixels showText takes: 360 twips
        // right of the window's left edge, 240 below its vertical middle.
        const QPoint at((left + 360) / tx, (top + height / 2 + 240) / ty);
        QToolTip::showText(at, text);
        return long(QToolTip::isVisible());
    });
}

long cHtmlHelp::DisplaySearch()
{
    return reported("cHtmlHelp_DisplaySearch", [&] { return frmGuida::showPage(owner_, SoloCHM()); });
}

long cHtmlHelp::DisplayTOC()
{
    return reported("cHtmlHelp_DisplayTOC", [&] { return frmGuida::showPage(owner_, SoloCHM()); });
}

long cHtmlHelp::DisplayIndex(const QString& sKeyWord)
{
    return reported("cHtmlHelp_DisplayIndex", [&] { return frmGuida::showPage(owner_, SoloCHM(), sKeyWord); });
}

long cHtmlHelp::HelpContextPop(QWidget* elControl)
{
    return skipped([&] {
        QWidget* control = elControl ? elControl : QApplication::focusWidget();
        if (!control)
            vb::raise(91);
        bool isNumber = false;
        // A control without the property yields an invalid variant, which leaves isNumber false; a
        // context of 0 counts as no help too. Both raise, so the member returns 0.
        const long context = control->property("HelpContextID").toLongLong(&isNumber);
        if (!isNumber || context == 0)
            vb::raise(vb::ErrNo::InvalidProcedureCall);
        // The whole help file, page path included, as the request was made.
        return frmGuida::showPage(control, contextPage(helpFile_, context));
    });
}

long cHtmlHelp::HelpContext(long contextNumber, const QString& laVentana)
{
    return skipped([&] {
        QString file = SoloCHM();
        if (!laVentana.isEmpty())
            file += WindowSeparator + laVentana;
        // contextPage cuts the window name off again, so laVentana does not change the page:
        // context 1004 gives "1004.html" with or without it.
        return frmGuida::showPage(owner_, contextPage(file, contextNumber));
    });
}

namespace ModGuida {

cHtmlHelp Guida;

QString HelpFilePath()
{
    return os::resourceFolder() + QStringLiteral("/Guida/") + ContentsPage;
}

} // namespace ModGuida
