#include "startup/frmInfoSetup.h"

#include "core/dialogkeys.h"
#include "core/formbuilder.h"
#include "core/icons.h"
#include "core/placement.h"
#include "core/workingmode.h"
#include "platform/ui/colors.h"
#include "platform/widgets/style.h"
#include "platform/widgets/twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

using widgets::twips;

namespace {

constexpr int PageHeight = 6000;
constexpr int PictureLeft = -30;
constexpr int PictureTop = 1455;
constexpr int PictureWidth = 5895;
constexpr int PictureHeight = 4140;
constexpr int LabelGap = 250;

constexpr long PageColour = ui::RGB(206, 199, 231);

// A label whose text wraps and grows downwards from its place.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& designText, const QFont& font, int left,
                  int top, int width)
{
    auto* label = core::make<QLabel>(parent, QString::fromLatin1(name), designText, left, top, width, 0);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

// Where the page's own face is missing, Liberation Sans (Arial's widths)
// stands in, so that the texts wrap as designed; left to itself the system
// would pick a wider face and push the reminder onto the "Avanti" button.
QFont fontOf(const char* family, qreal points, bool bold = false, bool italic = false)
{
    QFont font;
    font.setFamilies({QString::fromLatin1(family), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace

frmInfoSetup::frmInfoSetup(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmInfoSetup"));
    Forms::add(this);
    setWindowTitle(QStringLiteral("Informazioni"));
    buildControls();
    core::setDialogButtons(this, cmdAvanti, core::EscapeKey::Ignored);
    widgets::Look::apply(this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ui::toQColor(PageColour));
    setPalette(palette);
    core::fixedBorder(this, PictureWidth, PageHeight);
    arrangeLabels();
    ModGenerale::CenterForm(this);
}

void frmInfoSetup::buildControls()
{
    Image1 = core::make<QLabel>(this, QStringLiteral("Image1"), {}, PictureLeft, PictureTop, PictureWidth,
                                PictureHeight);
    // The page's own picture, drawn for its place: documents on the left,
    // where the page has no text, over a band of the program's colours.
    Image1->setPixmap(core::windowPicture(objectName()));

    lblTitolo = makeLabel(this, "lblTitolo", QStringLiteral("TITOLO"), fontOf("Comic Sans MS", 14.25, true), 45, 75,
                          5700);
    lblTitolo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblTitolo->setFrameShape(QFrame::Box);

    lblInfo = makeLabel(this, "lblInfo", QStringLiteral("Informazioni"), fontOf("MS Sans Serif", 12), 2445, 675, 3225);
    lblRicorda = makeLabel(this, "lblRicorda", QStringLiteral("Ricorda"), fontOf("Arial", 9.75, false, true), 2445, 0,
                           3225);

    cmdAvanti = core::make<QPushButton>(this, QStringLiteral("cmdAvanti"), QStringLiteral("&Avanti"), 4725, 5040, 1005,
                                        435);
    cmdAvanti->setFont(ui::programFont(true));
    // "Avanti" only hides the page: the opener reads the answer afterwards.
    connect(cmdAvanti, &QPushButton::clicked, this, &QWidget::hide);

    Text1 = core::make<QLineEdit>(this, QStringLiteral("Text1"));
    Text1->setVisible(false);
}

void frmInfoSetup::setTitolo(const QString& text)
{
    titolo_ = text;
    setLabelText(lblTitolo, text);
}

void frmInfoSetup::setInfo(const QString& text)
{
    info_ = text;
    setLabelText(lblInfo, text);
}

void frmInfoSetup::setRicorda(const QString& text)
{
    ricorda_ = text;
    setLabelText(lblRicorda, text);
}

// The texts join their lines with CR LF; the label breaks the line on LF.
void frmInfoSetup::setLabelText(QLabel* label, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    label->setText(shown);
    arrangeLabels();
}

// Each label grows downwards to fit its text; the reminder stands under the
// title, or under the information text when there is one.
void frmInfoSetup::arrangeLabels()
{
    for (QLabel* label : {lblTitolo, lblInfo, lblRicorda})
        label->resize(label->width(), label->heightForWidth(label->width()));
    const int underTitle = lblTitolo->geometry().bottom() + 1 + twips(LabelGap);
    const int top = info_.isEmpty() ? underTitle : underTitle + lblInfo->height() + twips(LabelGap);
    lblRicorda->move(lblInfo->x(), top);
}

void frmInfoSetup::showEvent(QShowEvent* event)
{
    arrangeLabels();
    core::fixedBorder(this, widgets::toTwips(Image1->width()), PageHeight);
    QWidget::showEvent(event);
}

// The close box (or the system's close keys) does not unload the page: it
// answers "annulla" and hides, so the opener can read the answer.
void frmInfoSetup::closeEvent(QCloseEvent* event)
{
    event->ignore();
    Text1->setText(QStringLiteral("annulla"));
    hide();
}
