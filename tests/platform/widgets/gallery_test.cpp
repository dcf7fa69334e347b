// Renders each control to a picture under <build>/gallery/ so that anyone can
// look at them, and checks what the pictures must show.
#include "platform/ui/colors.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/monthview.h"
#include "platform/widgets/style.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/updown.h"
#include "support/testpaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// Hands the picture back so that a test can look at single pixels. EXPECT_TRUE is used because a
// function with a result cannot hold an ASSERT; if the file cannot be written, the test still goes
// on with the picture.
QImage save(QWidget& widget, const char* name)
{
    widget.show();
    // The checks use widget coordinates as picture coordinates, which holds while one widget pixel
    // is one picture pixel.
    const QImage image = widget.grab().toImage();
    const QString folder = testpaths::buildFolder() + QStringLiteral("/gallery");
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png")));
    return image;
}

QPixmap statusIcon(const QColor& colour)
{
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(colour);
    painter.drawEllipse(1, 1, 10, 10);
    return picture;
}

} // namespace

TEST(Gallery, DocumentGrid)
{
    QWidget window;
    Look::apply(&window);
    auto* grid = new FlexGrid(&window);
    // At 15 twips to the pixel the grid is 600 by 160 pixels. The window adds 16 each way, which
    // leaves a margin of 8 on every side.
    grid->setGeometry(8, 8, twips(9000), twips(2400));
    window.resize(twips(9000) + 16, twips(2400) + 16);
    grid->setCols(5);
    grid->setSelectionMode(FlexSelectionMode::ByRow);
    grid->setFocusRect(false);
    grid->setBackColorBkg(ui::toQColor(0xCAA2B3));
    const QStringList headings{"", "Numero", "Data", "Cliente", "Totale"};
    // In twips, 6800 together. The grid is 9000 wide, so a strip on the right stays without cells
    // and shows the background colour checked at the end.
    const int widths[] = {300, 900, 1200, 3000, 1400};
    for (int c = 0; c < 5; ++c) {
        grid->setTextMatrix(0, c, headings[c]);
        grid->setColWidth(c, widths[c]);
    }
    // Tabs part the cells. The leading tab leaves column 0 empty, where one row gets its icon
    // later.
    grid->addItem(QStringLiteral("\t1/2024\t15/01/2024\tRossi Mario srl\t1.220,00"));
    grid->addItem(QStringLiteral("\t2/2024\t16/01/2024\tBianchi & C. snc\t85,40"));
    grid->addItem(QStringLiteral("\t3/2024\t20/01/2024\tVerdi Giuseppe\t12.000,00"));
    // A new grid already has an empty row 1 under the headings, and the added rows went in after
    // it. Taking it out moves the three documents to rows 1 to 3, the numbers used from here on.
    grid->removeItem(1);
    grid->setRow(3);
    grid->setCol(0);
    // Picture and strike-through are set while the fill style is still untouched, so they go to
    // the current cell alone: (3, 0) and then (3, 3).
    grid->setCellPicture(statusIcon(Qt::green));
    grid->setCol(3);
    grid->setCellFontStrikeThrough(true);
    // From here a cell setting goes to the whole selection. Row 2 with columns 0 to 4 selected
    // gets its back colour in one call; set earlier, this would also change how the picture and
    // the strike-through are applied.
    grid->setFillStyle(FlexFillStyle::Repeat);
    grid->setRow(2);
    grid->setCol(0);
    grid->setColSel(4);
    grid->setCellBackColor(ui::toQColor(0x80FFFF));
    // The current column is still 0, so stretching the selection to column 4 covers all five
    // headings.
    grid->setRow(0);
    grid->setColSel(4);
    grid->setCellFontBold(true);
    // Leaves row 1 as the selected one for the picture; the check on the selection colour below
    // depends on it.
    grid->setRow(1);

    const QImage image = save(window, "flexgrid");
    // The picture is of the window, so a place in the grid has to be mapped to the window first.
    // Points close to a cell's corner keep clear of its text.
    const QPoint inCell = grid->mapTo(&window, grid->cellRect(2, 3).topLeft() + QPoint(2, 2));
    EXPECT_EQ(image.pixelColor(inCell), ui::toQColor(0x80FFFF)) << "the cell's own back colour";
    const QPoint inHeading = grid->mapTo(&window, grid->cellRect(0, 3).topLeft() + QPoint(3, 3));
    EXPECT_EQ(image.pixelColor(inHeading), grid->colours().backFixed) << "headings are grey";
    // Taken at the right end of the cell, away from the start of the name.
    const QPoint selected = grid->mapTo(&window, grid->cellRect(1, 3).topRight() + QPoint(-3, 3));
    EXPECT_EQ(image.pixelColor(selected), grid->colours().backSel);
    // At 15 twips to the pixel this is the point (570, 148), while the columns end near pixel 453.
    const QPoint beyond = grid->mapTo(&window, QPoint(grid->width() - 30, grid->height() - 12));
    EXPECT_EQ(image.pixelColor(beyond), ui::toQColor(0xCAA2B3)) << "the area beyond the cells";
}

TEST(Gallery, ContactsGridWithMergedKinds)
{
    FlexGrid grid;
    grid.resize(twips(7000), twips(1800));
    grid.setCols(4);
    grid.setTextMatrix(0, 0, QStringLiteral("Nome"));
    grid.setTextMatrix(0, 1, QStringLiteral("Numero"));
    grid.setTextMatrix(0, 2, QStringLiteral("Tipo"));
    grid.setTextMatrix(0, 3, QStringLiteral("Tipo"));
    // Row 1 exists from the start and is filled in place; addItem then appends rows 2 and 3.
    grid.setTextMatrix(1, 0, QStringLiteral("Casa"));
    grid.setTextMatrix(1, 1, QStringLiteral("051 123456"));
    grid.setTextMatrix(1, 2, QStringLiteral("Telefono"));
    grid.setTextMatrix(1, 3, QStringLiteral("Telefono"));
    grid.addItem(QStringLiteral("Ufficio\t051 654321\tTelefono\tTelefono"));
    grid.addItem(QStringLiteral("Mario\tmario@example.it\tE-mail\tE-mail"));
    grid.setMergeCells(FlexMerge::RestrictRows);
    // Row 0 is left out, so the headings are not marked for merging along their row.
    for (int r = 1; r < grid.rows(); ++r)
        grid.setMergeRow(r, true);
    grid.setMergeCol(2, true);
    grid.setMergeCol(3, true);
    grid.setColWidth(1, 2000);
    grid.setColAlignment(2, FlexAlign::CenterCenter);
    save(grid, "flexgrid-merged");
    // Rows 1 and 2 both hold "Telefono" in column 2 and become one cell two rows high. "E-mail" in
    // row 3 ends the run.
    EXPECT_EQ(grid.view()->rowSpan(1, 2), 2);
}

TEST(Gallery, DateControlsAndUpDown)
{
    QWidget window;
    Look::apply(&window);
    auto* layout = new QGridLayout(&window);
    auto* empty = new DatePicker;
    empty->setCheckBox(true);
    // A picker without a date: its text must come out empty, as checked at the end.
    empty->setValue(vb::Variant::null());
    empty->setCustomFormat(QStringLiteral(" "));
    auto* set = new DatePicker;
    set->setCheckBox(true);
    // A date is a count of days with the time as a fraction of one, so the two parts can be added:
    // 45366 for the day plus 510/1440, about 0.354, for 8:30.
    set->setValue(vb::Variant(vb::Date(vb::DateSerial(2024, 3, 15).serial + vb::TimeSerial(8, 30, 0).serial)));
    set->setCustomFormat(QStringLiteral("dd/MM/yyyy   HH:mm:ss"));
    auto* packages = new QLineEdit(QStringLiteral("3"));
    auto* arrows = new UpDown;
    arrows->setBuddy(packages);
    arrows->setFixedSize(twips(255), twips(315));
    auto* calendar = new MonthView;
    calendar->setValue(vb::DateSerial(2024, 3, 15));
    layout->addWidget(new QLabel(QStringLiteral("Data ritiro")), 0, 0);
    layout->addWidget(empty, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Inizio trasporto")), 1, 0);
    layout->addWidget(set, 1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Colli n°")), 2, 0);
    // Without spacing the arrows sit right against the box they belong to.
    auto* packagesRow = new QHBoxLayout;
    packagesRow->setSpacing(0);
    packagesRow->addWidget(packages);
    packagesRow->addWidget(arrows);
    layout->addLayout(packagesRow, 2, 1);
    layout->addWidget(calendar, 3, 0, 1, 2);
    save(window, "dates");
    EXPECT_TRUE(empty->edit()->text().isEmpty());
    EXPECT_TRUE(window.geometry().contains(arrows->geometry()));
}

TEST(Gallery, EditingWindowLook)
{
    QWidget window;
    Look::apply(&window);
    auto* layout = new QGridLayout(&window);
    auto* frame = new QGroupBox(QStringLiteral("Articolo"));
    auto* inner = new QGridLayout(frame);
    auto* code = new QLineEdit(QStringLiteral("ART001"));
    auto* locked = new QLineEdit(QStringLiteral("bloccato"));
    locked->setReadOnly(true);
    auto* rate = new QComboBox;
    rate->addItems({QStringLiteral("22%"), QStringLiteral("10%")});
    auto* disabledRate = new QComboBox;
    disabledRate->addItem(QStringLiteral("4%"));
    disabledRate->setEnabled(false);
    inner->addWidget(new QLabel(QStringLiteral("Codice")), 0, 0);
    inner->addWidget(code, 0, 1);
    inner->addWidget(new QLabel(QStringLiteral("Descrizione")), 1, 0);
    inner->addWidget(locked, 1, 1);
    inner->addWidget(new QLabel(QStringLiteral("Aliquota")), 2, 0);
    inner->addWidget(rate, 2, 1);
    inner->addWidget(disabledRate, 3, 1);
    inner->addWidget(new QCheckBox(QStringLiteral("Sospeso")), 4, 1);
    layout->addWidget(frame, 0, 0, 1, 2);
    layout->addWidget(new QPushButton(QStringLiteral("&Ok")), 1, 0);
    layout->addWidget(new QPushButton(QStringLiteral("&Annulla")), 1, 1);
    window.show();
    window.activateWindow();
    // Focus is drawn in the active window, so the field gets it after the window has become
    // active. If that never happens, the test stops here without a picture.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    code->setFocus();
    save(window, "look");
}
