/*
 * Shows a fixed-size window with a logo and five rows of contact data taken from one constant
 * record. buildControls creates a title and a value for each row, keeps the values of the last two
 * rows as links and installs the window's event filter on those two alone. A mouse release on a
 * link goes through eventFilter to its click method, which hands on the label's own text, so the
 * address shown is the one used.
 */
#include "maintenance/frmNarb.h"

#include "core/errorreport.h"
#include "core/placement.h"
#include "core/shell.h"
#include "platform/ui/colors.h"
#include "platform/widgets/style.h"
#include "core/formbuilder.h"
#include "core/hubwindow.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

using core::guarded;
using core::make;
using core::place;
using widgets::twips;

namespace {

// The maker's data, shown as they are. The owner of the program fills them
// in; the addresses below are reserved placeholders that reach nobody.
struct Maker {
    const char* company;
    const char* address;
    const char* telephone;
    const char* fax;
    const char* mail;
    const char* web;
};

constexpr Maker TheMaker{
    "Titolare del programma Lorvo",
    "Indirizzo del titolare",
    "Telefono del titolare",
    "Fax del titolare",
    "info@example.com",
    "www.example.com",
};

QFont sizedFont(double points, bool bold, bool underline = false)
{
    QFont f = ui::programFont(bold);
    f.setPointSizeF(points);
    f.setUnderline(underline);
    return f;
}

} // namespace

frmNarb::frmNarb(QWidget* parent)
    : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmNarb"));
    setWindowTitle(QString::fromUtf8(TheMaker.company));
    core::fixedBorder(this, 7305, 4260);
    buildControls();
    widgets::Look::apply(this);
    guarded(QStringLiteral("frmNarb_Form_Load"), [&] { ModGenerale::CenterForm(this, core::hub().container()); });
}

frmNarb::~frmNarb() = default;

void frmNarb::buildControls()
{
    Image1 = make<QLabel>(this, QStringLiteral("Image1"));
    Image1->setPixmap(QApplication::windowIcon().pixmap(twips(885), twips(885)));
    Image1->setScaledContents(true);
    place(Image1, 2235, 180, 2835, 885);

    // The order of the rows matters: tops is matched to them by index, and rows 3 and 4 are picked
    // below as the mail and web links.
    const struct {
        const char* title;
        const char* value;
        const char* valueName;
    } lines[] = {
        {"Indirizzo:", TheMaker.address, "Label3"},
        {"Telefono:", TheMaker.telephone, "Label4"},
        {"Fax:", TheMaker.fax, "Label5"},
        {"E-Mail:", TheMaker.mail, "Label7"},
        {"Web:", TheMaker.web, "Label9"},
    };
    const int tops[] = {1530, 2010, 2505, 2955, 3480};
    for (int i = 0; i < 5; ++i) {
        // The titles are numbered on from 10, so the five rows get Label10 to Label14, names that
        // do not meet those of the values.
        auto* title = core::label(this, QStringLiteral("Label%1").arg(10 + i),
                                                 QString::fromUtf8(lines[i].title), 3075, tops[i]);
        title->setFont(sizedFont(9.75, false));
        title->adjustSize();
        // The value has a smaller font than its title and starts 30 lower: 1530 and 1560 in the
        // first row.
        auto* value = core::label(this, QString::fromLatin1(lines[i].valueName),
                                                 QString::fromUtf8(lines[i].value), 4065, tops[i] + 30);
        value->setFont(sizedFont(8.25, true));
        value->adjustSize();
        if (i == 3)
            Label7 = value;
        if (i == 4)
            Label9 = value;
    }
    // Runs after the loop, when both pointers are set. The underline changes the font, so the
    // labels are measured again.
    for (QLabel* link : {Label7, Label9}) {
        link->setFont(sizedFont(8.25, true, true));
        link->adjustSize();
        link->setCursor(Qt::PointingHandCursor);
        link->installEventFilter(this);
    }
}

void frmNarb::Label7_Click()
{
    guarded(QStringLiteral("frmNarb_Label7_Click"), [&] { ModGenerale::InviaMail(Label7->text()); });
}

void frmNarb::Label9_Click()
{
    guarded(QStringLiteral("frmNarb_Label9_Click"), [&] { ModGenerale::ApriWeb(Label9->text()); });
}

bool frmNarb::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label7)
            Label7_Click();
        else if (watched == Label9)
            Label9_Click();
    }
    // The release is not consumed, so the label still gets it after the click method has run.
    return QWidget::eventFilter(watched, event);
}
