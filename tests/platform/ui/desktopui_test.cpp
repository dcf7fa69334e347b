/*
 * Drives real modal boxes of ui::DesktopUi without a user. message(), input() and showModal()
 * block until their window closes, so a test first queues an action with whenBoxShows() or a
 * timer, and the event loop run by the blocking call then fires it. The action reads the box or
 * presses a button and stores what it saw in the test's locals; the checks follow once the call
 * returns. The last test leaves windows aside and checks the conversion of colour numbers.
 */
#include "platform/ui/colors.h"
#include "platform/ui/desktopui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// State shared by the successive timer callbacks of one whenBoxShows() call; attempts counts the
// polls that found no visible box.
struct BoxWatch {
    std::function<void(QDialog&)> act;
    int attempts = 0;
};

void pollForBox(const std::shared_ptr<BoxWatch>& watch)
{
    // During the blocking call the box under test is the active modal widget; a modal widget that
    // isn't a QDialog gives null here and counts as not found.
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box && box->isVisible()) {
        watch->act(*box);
        if (box->isVisible())
            box->reject();
        return;
    }
    // 200 polls 10 ms apart give the box about two seconds to appear.
    if (++watch->attempts < 200) {
        QTimer::singleShot(10, [watch] { pollForBox(watch); });
        return;
    }
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
}

// Acts on the real box once it is up; when it never shows up (or the action
// leaves it open) every dialog is rejected, so a test can fail but never hang.
// Only the pending timer holds the watch, so it goes once the box is handled.
void whenBoxShows(std::function<void(QDialog&)> act)
{
    auto watch = std::make_shared<BoxWatch>(BoxWatch{std::move(act)});
    // A zero delay merely queues the poll; it runs once an event loop spins, so whenBoxShows() has
    // to come before the blocking call and not after it.
    QTimer::singleShot(0, [watch] { pollForBox(watch); });
}

// Compares the caption exactly, mnemonic sign included, so Yes is found as &Sì and not as Sì;
// gives null when no button matches.
QAbstractButton* buttonCaptioned(QDialog& box, const QString& caption)
{
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

} // namespace

TEST(DesktopUi, MessageBoxHasItalianButtonsTheProgramLookAndAnswersThePressedButton)
{
    ui::DesktopUi desktop;
    QStringList captions;
    QColor back;
    QPoint centreOffset;
    // Capturing locals by reference works because the action runs inside message(), while they are
    // still alive.
    whenBoxShows([&](QDialog& box) {
        for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
            captions << button->text();
        back = box.palette().color(QPalette::Window);
        const QRect screen = box.screen()->geometry();
        centreOffset = box.frameGeometry().center() - screen.center();
        if (QAbstractButton* no = buttonCaptioned(box, QStringLiteral("&No")))
            no->click();
    });

    const int answer = desktop.message({QStringLiteral("Continuare?"), ui::vbYesNoCancel + ui::vbQuestion,
                                        QStringLiteral("Richiesta di decisione")});

    EXPECT_EQ(answer, ui::vbNo);
    // Button order depends on the platform style, so the captions are sorted before comparing; &
    // sorts ahead of letters, which puts Annulla last.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("&No"), QStringLiteral("&Sì"), QStringLiteral("Annulla")}));
    EXPECT_EQ(back, ui::toQColor(ui::BackColour));
    EXPECT_LE(std::abs(centreOffset.x()), 1);
    EXPECT_LE(std::abs(centreOffset.y()), 1);
}

// A box stands in the middle of the screen at the size it is shown at: a
// text long enough to be wrapped gives the box its size only as it shows.
TEST(DesktopUi, BoxesStandInTheMiddleOfTheScreenWhateverTheirText)
{
    struct Case {
        const char* name;
        QString text;
        int style;
    };
    const Case cases[] = {
        {"one short line", QStringLiteral("Operazione effettuata."), ui::vbOKOnly + ui::vbInformation},
        {"a question wrapped",
         QStringLiteral("Recuperando la copia di backup \"/home/utente/Documenti/Backup/dati-20261217.mdb\" del "
                        "17/12/2026 11:08:56 il database corrente verrà eliminato. Continuare?"),
         ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2},
        {"two lines, the second wrapped",
         QStringLiteral("La directory di backup non contiene copie del database in uso.\r\nPer recuperare "
                        "un'altra copia scegliere \"Recupera una copia di backup\" e la copia nell'elenco."),
         ui::vbOKOnly + ui::vbCritical},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::DesktopUi desktop;
        // A start value far off centre makes the checks below fail if the action never ran.
        QPoint centreOffset(9999, 9999);
        whenBoxShows([&](QDialog& box) {
            const QRect screen = box.screen()->geometry();
            centreOffset = box.frameGeometry().center() - screen.center();
            // Closes the box without pressing a button; the answer isn't looked at here, just the
            // position.
            box.done(0);
        });
        desktop.message({c.text, c.style, QStringLiteral("Recupero backup")});
        EXPECT_LE(std::abs(centreOffset.x()), 1) << centreOffset.x();
        EXPECT_LE(std::abs(centreOffset.y()), 1) << centreOffset.y();
    }
}

TEST(DesktopUi, ClosingABoxWithCancelAnswersCancel)
{
    ui::DesktopUi desktop;
    whenBoxShows([](QDialog& box) { box.reject(); });
    EXPECT_EQ(desktop.message({QStringLiteral("Riprovare?"), ui::vbRetryCancel, QStringLiteral("Alert")}), ui::vbCancel);
}

namespace {

// How a user dismisses a box without choosing: the Escape key, or the close
// box of its title bar, which the window system delivers to the box's window.
enum class Dismiss { Escape, CloseBox };

void dismiss(QDialog& box, Dismiss how)
{
    if (how == Dismiss::Escape) {
        // Sends the key to where a user's typing would go; without a focused child the box itself
        // gets it.
        QWidget* focused = box.focusWidget() ? box.focusWidget() : &box;
        QTest::keyClick(focused, Qt::Key_Escape);
    } else {
        ASSERT_NE(box.windowHandle(), nullptr);
        QCloseEvent close;
        QCoreApplication::sendEvent(box.windowHandle(), &close);
    }
}

} // namespace

// A box with Cancel gives Cancel, a box with OK alone gives OK; any other box
// cannot be dismissed without a choice: it stays up and waits for a button.
TEST(DesktopUi, EscapeAndTheCloseBoxGiveCancelOrOkAloneAndNothingElse)
{
    // Either dismissed holds the answer and the last two fields go unused, or it is 0 and
    // pressedAfter names the button that ends the box. For Yes/No, dismissal must leave the box
    // up, then &Sì is clicked and vbYes comes back.
    struct Case {
        const char* name;
        int style;
        int dismissed;   // the answer, or 0 when the box stays up
        const char* pressedAfter;   // the button pressed when it stays up
        int pressedAnswer;
    };
    const Case cases[] = {
        {"OK", ui::vbOKOnly + ui::vbInformation, ui::vbOK, "", 0},
        {"OK/Cancel", ui::vbOKCancel + ui::vbQuestion, ui::vbCancel, "", 0},
        {"Yes/No", ui::vbYesNo + ui::vbQuestion, 0, "&Sì", ui::vbYes},
        {"Yes/No, No the default", ui::vbYesNo + ui::vbDefaultButton2, 0, "&No", ui::vbNo},
        {"Yes/No/Cancel", ui::vbYesNoCancel + ui::vbQuestion, ui::vbCancel, "", 0},
        {"Retry/Cancel", ui::vbRetryCancel + ui::vbExclamation, ui::vbCancel, "", 0},
        {"Abort/Retry/Ignore", ui::vbAbortRetryIgnore + ui::vbCritical, 0, "&Riprova", ui::vbRetry},
    };
    for (const Case& c : cases) {
        for (const Dismiss how : {Dismiss::Escape, Dismiss::CloseBox}) {
            SCOPED_TRACE(std::string(c.name) + (how == Dismiss::Escape ? ", Escape" : ", close box"));
            ui::DesktopUi desktop;
            bool stayedUp = false;
            whenBoxShows([&](QDialog& box) {
                dismiss(box, how);
                // Lets events queued by the dismissal take effect before visibility is read.
                QCoreApplication::processEvents();
                stayedUp = box.isVisible();
                if (!stayedUp)
                    return;
                QAbstractButton* button = buttonCaptioned(box, QString::fromUtf8(c.pressedAfter));
                ASSERT_NE(button, nullptr);
                button->click();
            });
            const int answer = desktop.message({QStringLiteral("Salvare il nuovo documento in uscita?"), c.style,
                                                QStringLiteral("Richiesta di decisione")});
            EXPECT_EQ(stayedUp, c.dismissed == 0);
            EXPECT_EQ(answer, c.dismissed == 0 ? c.pressedAnswer : c.dismissed);
        }
    }
}

TEST(DesktopUi, InputBoxReturnsTheTextOrEmptyWhenCancelled)
{
    ui::DesktopUi desktop;
    whenBoxShows([](QDialog& box) {
        // Replaces the text before accepting, so the result has to come from the edit field and
        // not from the R passed in.
        box.findChild<QLineEdit*>()->setText(QStringLiteral("Rossi"));
        box.accept();
    });
    EXPECT_EQ(desktop.input({QStringLiteral("Nome"), QStringLiteral("Cerca "), QStringLiteral("R")}), QStringLiteral("Rossi"));

    // The same text is entered but the box is rejected, so Rossi must be discarded. In Qt a null
    // QString equals an empty one, so the check accepts either.
    whenBoxShows([](QDialog& box) {
        box.findChild<QLineEdit*>()->setText(QStringLiteral("Rossi"));
        box.reject();
    });
    EXPECT_EQ(desktop.input({QStringLiteral("Nome"), QStringLiteral("Cerca "), QStringLiteral("R")}), QString());
}

// The program's input boxes, titles and prompts as their callers give them:
// each box is wide enough for its title in the title bar's bold font beside
// the window's icon and buttons, and shows its prompt whole, inside the box.
TEST(DesktopUi, InputBoxesShowTheirTitlesAndPromptsWhole)
{
    const struct {
        const char* title;
        const char* prompt;
    } boxes[] = {
        {"Inserisci Paese", "Inserire il nome del Paese"},
        {"Inserisci Regione", "Inserire il nome della Regione"},
        {"Inserisci Provincia", "Inserire il nome della Provincia"},
        {"Inserisci Comune", "Inserire il cap del Comune"},
        {"Creazione nuova directory", "Digitare il nome della directory che si vuole creare"},
        {"Cerca Comune", "Inserire il luogo da ricercare."},
        {"Cerca Provincia", "Inserire il luogo da ricercare."},
        {"Crea nuovo anno", "Inserire l'anno che si vuole creare."},
        {"Aggiungi prodotto", "Inserire la descrizione del prodotto da aggiungere"},
        {"Modifica prodotto", "Inserire la nuova descrizione del prodotto con ID: 12345"},
        {"Aggiungi mezzo di pagamento", "Inserire la descrizione del mezzo di pagamento da aggiungere"},
        {"Modifica mezzo di pagamento", "Inserire la nuova descrizione del mezzo di pagamento con ID: 12"},
        {"Aggiungi consegna", "Inserire la descrizione della consegna da aggiungere"},
        {"Modifica consegna", "Inserire la nuova descrizione della consegna con ID: 3"},
        {"Aggiungi modalità di pagamento", "Inserire la descrizione della modalità di pagamento da aggiungere"},
        {"Modifica modalità di pagamento", "Inserire la nuova descrizione della modalità con ID: 7"},
        {"Cerca ", "Nome"},
    };
    // The icon and the minimise, maximise and close buttons of a title bar.
    constexpr int IconAndButtons = 4 * 24;
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    ui::DesktopUi desktop;
    for (const auto& box : boxes) {
        const QString title = QString::fromUtf8(box.title), prompt = QString::fromUtf8(box.prompt);
        SCOPED_TRACE(title.toStdString());
        int width = 0;
        // Stays empty if the box never shows or no label carries the prompt, and the comparison
        // with the prompt then fails.
        QString label;
        int labelNeeds = 0, labelHas = 0, labelRight = 0;
        whenBoxShows([&](QDialog& dialog) {
            width = dialog.width();
            for (QLabel* each : dialog.findChildren<QLabel*>()) {
                if (each->text() != prompt)
                    continue;
                label = each->text();
                // A wrapped label is judged by height, since its text grows downwards at a given
                // width, and an unwrapped one by width. labelNeeds and labelHas thus hold the same
                // dimension and can be compared.
                labelNeeds = each->wordWrap() ? each->heightForWidth(each->width()) : each->sizeHint().width();
                labelHas = each->wordWrap() ? each->height() : each->width();
                labelRight = each->geometry().right();
            }
            dialog.reject();
        });
        desktop.input({prompt, title, QString()});
        // The least width is that of the bold title text plus 4 * 24 = 96 pixels.
        EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(title) + IconAndButtons);
        EXPECT_EQ(label, prompt) << "the prompt shown";
        EXPECT_GE(labelHas, labelNeeds) << "the prompt shown whole";
        EXPECT_LT(labelRight, width) << "the prompt inside the box";
    }
}

TEST(DesktopUi, ModalPlainWindowReturnsWhenItIsHidden)
{
    ui::DesktopUi desktop;
    QWidget window;
    // A plain QWidget has no accept() or reject(), so hiding it is what has to end showModal();
    // the timer fires while that call is running.
    QTimer::singleShot(20, &window, [&window] { window.hide(); });
    EXPECT_EQ(desktop.showModal(window), 0);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
}

TEST(Colors, OldColourNumbersHaveRedInTheLowByte)
{
    // The value is red + green * 256 + blue * 65536, so RGB(128, 0, 128) is 128 + 128 * 65536 =
    // 8388736.
    EXPECT_EQ(ui::RGB(128, 0, 128), 8388736);
    EXPECT_EQ(ui::RGB(210, 201, 224), 14731730);
    // Read from the low byte up, 0x80FFFF gives red 0xFF, green 0xFF and blue 0x80; taken as the
    // usual 0xRRGGBB, red and blue would be swapped.
    EXPECT_EQ(ui::toQColor(0x80FFFF), QColor(255, 255, 128));
    EXPECT_EQ(ui::fromQColor(QColor(179, 162, 202)), ui::ButtonColour);
}
