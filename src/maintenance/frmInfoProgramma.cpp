/*
 * Builds a fixed-size information window whose three underlined labels act as links to text files
 * in the ReadMe folder of the program's resources. The constructor creates the controls first, and
 * Form_Load then centres the window, works out the folder and fills in the version. The window
 * filters the events of its children, so a click on a link and a Ctrl shortcut both end in
 * openInfoFile, which joins the file name to infoFolder_. The link colours are shared work: the
 * event filter sets the hover colour, and mouseMoveEvent takes it off again.
 */
#include "maintenance/frmInfoProgramma.h"

#include "core/errorreport.h"
#include "core/files.h"
#include "core/icons.h"
#include "core/placement.h"
#include "core/shell.h"
#include "platform/os/folders.h"
#include "platform/ui/colors.h"
#include "platform/widgets/style.h"
#include "core/formbuilder.h"
#include "core/helppages.h"
#include "core/hubwindow.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

using core::guarded;
using core::make;
using core::place;
using widgets::twips;

namespace {

constexpr long HelpTopic = 1022;
constexpr long TitleColour = ui::RGB(128, 0, 128);
constexpr long HeadingColour = ui::RGB(192, 0, 0);
constexpr long LinkColour = ui::RGB(192, 0, 192);
constexpr long LinkHoverColour = ui::RGB(255, 0, 255);
constexpr long LineColour = ui::RGB(128, 128, 255);

// Replaces the label's whole style sheet, so any other style rule given to the label would be
// lost. The colour is written as Qt names it: RGB(128, 0, 128) gives "color: #800080;".
void setTextColour(QLabel* label, long colour)
{
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ui::toQColor(colour).name()));
}

QFont labelFont(bool underline = false)
{
    QFont font = ui::programFont(true);
    font.setPointSizeF(9.75);
    font.setUnderline(underline);
    return font;
}

// The label is measured again once the bold 9.75 point font is set, or the text could be cut off.
// A caller that changes the font afterwards has to call adjustSize again, as buildControls does
// for the title and the links.
QLabel* textLabel(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = core::label(parent, QString::fromLatin1(name), text, left, top);
    label->setFont(labelFont());
    label->adjustSize();
    return label;
}

// Left edge and width are fixed: 120 + 6975 = 7095, which leaves 120 of the 7215 given to
// fixedBorder, the same margin as on the left.
QFrame* line(QWidget* parent, const char* name, int top)
{
    auto* frame = make<QFrame>(parent, QString::fromLatin1(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setStyleSheet(QStringLiteral("color: %1;").arg(ui::toQColor(LineColour).name()));
    place(frame, 120, top, 6975, 30);
    return frame;
}

} // namespace

frmInfoProgramma::frmInfoProgramma(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmInfoProgramma"));
    setWindowTitle(QStringLiteral("Informazioni sul programma"));
    core::fixedBorder(this, 7215, 5610);
    // Without tracking, Qt sends move events only while a button is held, and mouseMoveEvent could
    // not take the hover colour off as the pointer passes.
    setMouseTracking(true);
    // Must come before Form_Load, which writes the version into Label14.
    buildControls();
    widgets::Look::apply(this);
    Form_Load();
}

frmInfoProgramma::~frmInfoProgramma() = default;

void frmInfoProgramma::buildControls()
{
    Image1 = make<QLabel>(this, QStringLiteral("Image1"));
    Image1->setPixmap(core::programIcon().scaled(twips(480), twips(480), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    place(Image1, 120, 90, 480, 480);
    Label1 = textLabel(this, "Label1", QStringLiteral("LORVO - Gestione dei documenti"), 1410, 165);
    QFont titleFont = labelFont();
    titleFont.setPointSizeF(13.5);
    Label1->setFont(titleFont);
    Label1->adjustSize();
    setTextColour(Label1, TitleColour);
    Label2 = textLabel(this, "Label2", QStringLiteral("Proprietà:"), 120, 720);
    Label3 = textLabel(this, "Label3", QStringLiteral("programma proprietario del suo titolare. Tutti i diritti riservati."),
                       1500, 720);
    Line1 = line(this, "Line1", 1260);
    Label12 = textLabel(this, "Label12", QStringLiteral("Versione:"), 120, 1410);
    Label14 = textLabel(this, "Label14", QStringLiteral("Numero versione"), 1500, 1410);
    Line2 = line(this, "Line2", 2520);
    Label7 = textLabel(this, "Label7", QStringLiteral("File di informazioni sul programma"), 1890, 2730);
    setTextColour(Label7, HeadingColour);

    struct Link {
        QLabel** label;
        const char* name;
        const char* caption;
        int left, top;
        const char* tooltip;
    };
    // Each entry holds the address of a label member, so that one loop both creates the link and
    // stores it where eventFilter and mouseMoveEvent look for it.
    const Link links[] = {
        {&Label9, "Label9", "Licenza", 3270, 3150, "Apri file Licenza.txt (CTRL+L)"},
        {&Label10, "Label10", "Garanzia", 3210, 3600, "Apri file Garanzia.txt (CTRL+G)"},
        {&Label11, "Label11", "Leggimi", 3255, 4050, "Apri file Leggimi.txt (CTRL+E)"},
    };
    for (const Link& link : links) {
        QLabel* label = textLabel(this, link.name, QString::fromLatin1(link.caption), link.left, link.top);
        label->setFont(labelFont(true));
        label->adjustSize();
        label->setToolTip(QString::fromLatin1(link.tooltip));
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        setTextColour(label, LinkColour);
        *link.label = label;
    }
    // The window sees the keys before its controls, and the links their
    // clicks and the mouse.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// Brings the version to exactly three numbers: missing parts become 0, parts after the third are
// dropped, and a part that is not a number counts as 0. "2.05" is split into "2" and "05", padded
// with "0", and comes out as "2.5.0".
QString frmInfoProgramma::versionText()
{
    QStringList parts = QStringLiteral(LORVO_VERSION).split(QLatin1Char('.'));
    while (parts.size() < 3)
        parts << QStringLiteral("0");
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << QString::number(parts[i].toInt());
    return numbers.join(QLatin1Char('.'));
}

// The information files are installed, read-only, with the program's other
// resources.
void frmInfoProgramma::Form_Load()
{
    guarded(QStringLiteral("frmInfoProgramma_Form_Load"), [&] {
        ModGenerale::CenterForm(this, core::hub().container());
        // AddSepDir changes the string it is given, so its result can be ignored here; the second
        // call also returns it, with the separator that openInfoFile relies on.
        QString folder = os::resourceFolder();
        ModGenerale::AddSepDir(folder);
        folder += QStringLiteral("ReadMe");
        infoFolder_ = ModGenerale::AddSepDir(folder);
        Label14->setText(versionText());
        // The label was measured for its first text, "Numero versione", and has to fit the version
        // now.
        Label14->adjustSize();
    });
}

void frmInfoProgramma::openInfoFile(const QString& name)
{
    ModGenerale::ApriFile(this, infoFolder_ + name);
}

// Returns whether the key was used. A return inside the lambda leaves only the lambda, and handled
// is set after the action, so an action that fails leaves the key unhandled.
bool frmInfoProgramma::Form_KeyUp(const QKeyEvent* key)
{
    bool handled = false;
    guarded(QStringLiteral("frmInfoProgramma_Form_KeyUp"), [&] {
        if (key->key() == Qt::Key_F1) {
            core::help().CaricaGuida(HelpTopic);
            handled = true;
            return;
        }
        // The modifiers must be Ctrl and nothing else: Ctrl+Shift+L is not taken, nor is L when
        // Ctrl was let go first, because the keys are read on release.
        if (key->modifiers() != Qt::ControlModifier)
            return;
        const char* file = nullptr;
        switch (key->key()) {
        case Qt::Key_V: file = "Versione.txt"; break;
        case Qt::Key_L: file = "Licenza.txt"; break;
        case Qt::Key_G: file = "Garanzia.txt"; break;
        case Qt::Key_E: file = "Leggimi.txt"; break;
        default: return;
        }
        openInfoFile(QString::fromLatin1(file));
        handled = true;
    });
    return handled;
}

// The event filter sits on the children only, so a key released while the window itself has the
// focus is taken here.
void frmInfoProgramma::keyReleaseEvent(QKeyEvent* event)
{
    if (!Form_KeyUp(event))
        QWidget::keyReleaseEvent(event);
}

// The mouse over the window's background: every link back to its colour.
void frmInfoProgramma::mouseMoveEvent(QMouseEvent* event)
{
    for (QLabel* link : {Label9, Label10, Label11})
        setTextColour(link, LinkColour);
    QWidget::mouseMoveEvent(event);
}

bool frmInfoProgramma::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first, which makes the cast to QKeyEvent valid. A key that was used stops
    // here and does not reach the child.
    if (event->type() == QEvent::KeyRelease && Form_KeyUp(static_cast<QKeyEvent*>(event)))
        return true;
    // Built from the members at each call; they are already set, because buildControls installs
    // the filter after creating the links.
    const struct {
        QLabel* label;
        const char* file;
        const char* routine;
    } links[] = {
        {Label9, "Licenza.txt", "frmInfoProgramma_Label9_Click"},
        {Label10, "Garanzia.txt", "frmInfoProgramma_Label10_Click"},
        {Label11, "Leggimi.txt", "frmInfoProgramma_Label11_Click"},
    };
    for (const auto& link : links) {
        if (watched != link.label)
            continue;
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
            setTextColour(link.label, LinkHoverColour);
            // Kept from the window, whose background would take the colour off.
            return event->type() == QEvent::MouseMove;
        }
        else if (event->type() == QEvent::MouseButtonRelease)
            guarded(QString::fromLatin1(link.routine), [&] { openInfoFile(QString::fromLatin1(link.file)); });
    }
    // Enter and button release events also come down to here, so the label still receives them
    // after the window has acted.
    return QWidget::eventFilter(watched, event);
}
