#include "platform/ui/desktopui.h"

#include "platform/ui/colors.h"
#include "platform/os/desktop.h"
#include "platform/ui/filefilter.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace ui {

namespace {

// Moves a box to the middle of the screen at the size it is shown at: the
// program's boxes stand in the centre of the screen, not of their owner. A
// box's own show handling, which follows its show event, may size it again
// (a message box gives a wrapped text its width only then): a new size that
// comes while the box is being shown is centred too.
class CentreOnScreen : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            showing_ = true;
            centre(box);
            QTimer::singleShot(0, this, [this] { showing_ = false; });
        } else if (event->type() == QEvent::Resize && showing_) {
            centre(box);
        }
        return false;
    }

private:
    static void centre(QWidget* box)
    {
        QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->geometry();
        const QSize size = box->frameGeometry().size();
        box->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }

    bool showing_ = false;
};

void giveProgramLook(QWidget& box)
{
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, toQColor(BackColour));
    palette.setColor(QPalette::WindowText, toQColor(TextColour));
    box.setPalette(palette);
    box.setFont(programFont());
    box.installEventFilter(new CentreOnScreen(&box));
}

QString captionOf(int answer)
{
    switch (answer) {
    case vbOK: return QStringLiteral("OK");
    case vbCancel: return QStringLiteral("Annulla");
    case vbAbort: return QStringLiteral("&Interrompi");
    case vbRetry: return QStringLiteral("&Riprova");
    case vbIgnore: return QStringLiteral("&Ignora");
    case vbYes: return QStringLiteral("&Sì");
    default: return QStringLiteral("&No");
    }
}

QMessageBox::ButtonRole roleOf(int answer)
{
    switch (answer) {
    case vbOK:
    case vbYes: return QMessageBox::AcceptRole;
    case vbCancel:
    case vbAbort: return QMessageBox::RejectRole;
    case vbNo: return QMessageBox::NoRole;
    default: return QMessageBox::ActionRole;
    }
}

QMessageBox::Icon qtIconOf(int style)
{
    switch (iconOf(style)) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

// Keeps a box up until one of its buttons is pressed: Escape and the close
// box are swallowed. Qt would otherwise take a No or an Abort button as the
// box's way out.
class OnlyAButtonAnswers : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        return false;
    }
};

// Ends a local event loop when the window it watches is hidden or goes away.
class EndWhenHidden : public QObject {
public:
    EndWhenHidden(QEventLoop& loop, QObject* parent) : QObject(parent), loop_(loop) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};

} // namespace

int titleBarWidth(const QString& title)
{
    // The window manager draws the title in a font of its own, which no
    // program can ask for: measured in the desktop's title bar font, bold and
    // a fifth larger, beside the icon and the three window buttons.
    constexpr int IconAndButtons = 130;
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) * 6 / 5 + IconAndButtons;
}

namespace {

// A blank as wide as the title needs, across the bottom of a box whose
// layout sizes it: the layout gives the box its least size from what it
// holds, over any minimum width the box was given.
void keepTitleWhole(QLayout* layout, const QString& title)
{
    auto* blank = new QSpacerItem(titleBarWidth(title), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(blank, grid->rowCount(), 0, 1, grid->columnCount());
    else if (layout)
        layout->addItem(blank);
    else
        delete blank;
}

} // namespace

QList<QAbstractButton*> buildMessageBox(QMessageBox& dialog, const Message& box)
{
    dialog.setIcon(qtIconOf(box.style));
    dialog.setWindowTitle(box.title);
    dialog.setText(box.text);
    if (box.look == BoxLook::Program)
        giveProgramLook(dialog);
    const int defaultAnswer = defaultAnswerOf(box.style);
    const QList<int> answers = answersOf(box.style);
    QList<QAbstractButton*> buttons;
    for (int answer : answers) {
        QPushButton* button = dialog.addButton(captionOf(answer), roleOf(answer));
        buttons << button;
        if (answer == defaultAnswer)
            dialog.setDefaultButton(button);
    }
    // Escape and the close box give Cancel when there is one, OK in a box
    // with OK alone; otherwise the box cannot be dismissed without a choice
    // (a Yes/No question never answers No by itself).
    if (answers.contains(vbCancel))
        dialog.setEscapeButton(buttons[answers.indexOf(vbCancel)]);
    else if (answers == QList<int>{vbOK})
        dialog.setEscapeButton(buttons.first());
    else
        dialog.installEventFilter(new OnlyAButtonAnswers(&dialog));
    // The box sizes itself to its text and buttons, fixed, when it is shown.
    keepTitleWhole(dialog.layout(), box.title);
    return buttons;
}

void buildInputBox(QInputDialog& dialog, const Input& box)
{
    giveProgramLook(dialog);
    dialog.setWindowTitle(box.title);
    dialog.setLabelText(box.prompt);
    dialog.setTextValue(box.defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annulla"));
    keepTitleWhole(dialog.layout(), box.title);
}

int DesktopUi::message(const Message& box)
{
    QMessageBox dialog;
    const QList<int> answers = answersOf(box.style);
    const QList<QAbstractButton*> buttons = buildMessageBox(dialog, box);
    dialog.exec();
    const qsizetype pressed = buttons.indexOf(dialog.clickedButton());
    return pressed >= 0 ? answers[pressed] : (answers.contains(vbCancel) ? vbCancel : answers.first());
}

QString DesktopUi::input(const Input& box)
{
    QInputDialog dialog;
    buildInputBox(dialog, box);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

int DesktopUi::showModal(QWidget& window)
{
    if (auto* dialog = qobject_cast<QDialog*>(&window))
        return dialog->exec();
    QPointer<QWidget> guard(&window);
    QEventLoop loop;
    auto* watcher = new EndWhenHidden(loop, &window);
    window.installEventFilter(watcher);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();
    loop.exec();
    if (guard) {
        window.removeEventFilter(watcher);
        delete watcher;
        window.setWindowModality(Qt::NonModal);
    }
    return 0;
}

QString DesktopUi::chooseFile(const FileChoice& choice)
{
    QFileDialog dialog(nullptr, choice.title, choice.initialFolder);
    const bool saving = choice.mode == FileChoice::Mode::Save;
    dialog.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !choice.overwritePrompt);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    dialog.setDefaultSuffix(choice.defaultExtension);
    QStringList nameFilters;
    for (const FileFilter& filter : parseFileFilter(choice.filter))
        nameFilters << filter.qtNameFilter();
    if (!nameFilters.isEmpty()) {
        dialog.setNameFilters(nameFilters);
        dialog.selectNameFilter(nameFilters.value(choice.filterIndex - 1, nameFilters.first()));
    }
    if (!choice.fileName.isEmpty())
        dialog.selectFile(choice.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString DesktopUi::chooseFolder(const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(nullptr, title, startFolder);
}

bool DesktopUi::openWithDesktop(const QUrl& url)
{
    // Only pages, mail and documents that would not run are handed over.
    return os::openUrlWithDesktop(url);
}

} // namespace ui
