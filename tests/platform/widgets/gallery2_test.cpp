/*
 * Fills the project's own list, tree, bar and folder widgets with sample data and saves a PNG of
 * each through one helper, which also rejects a nearly blank picture. Widgets are filled
 * completely before they are handed over, because the picture is taken at once. Nothing is
 * compared with a stored picture, so a changed look still passes if enough colours remain. Icons
 * are drawn in memory and need no image files.
 */
#include "platform/widgets/filelists.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/statusbar.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/treeview.h"
#include "support/testpaths.h"

#include <QDir>
#include <QPainter>
#include <QSet>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace widgets;

// Pictures of the list, tree, toolbar, status bar and drive/folder/file
// lists as a window would show them, written to the build folder's gallery
// so that a person can look at them; each must at least show something.
namespace {

// The block is drawn one pixel in from every side, so at size 16 it covers 14 by 14 pixels and its
// smoothed corners stay inside the picture.
QPixmap badge(Qt::GlobalColor color, const QString& letter, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(color));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(pixmap.rect().adjusted(1, 1, -1, -1), 4, 4);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letter);
    return pixmap;
}

// Looks at every second pixel of every second row: 210 x 75 = 15,750 looks for a 420 by 150
// picture. A colour found only on skipped pixels is not counted.
int colourCount(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

// Returns nothing because ASSERT_TRUE needs a void function. When it fails it ends save, not the
// test that called it.
void save(QWidget& widget, const QString& name)
{
    widget.show();
    const QString folder = testpaths::buildFolder() + QStringLiteral("/gallery");
    QDir().mkpath(folder);
    const QPixmap picture = widget.grab();
    ASSERT_TRUE(picture.save(folder + "/" + name + ".png"));
    EXPECT_GT(colourCount(picture.toImage()), 2) << name.toStdString();
}

TEST(Gallery2, ListViewReportAndList)
{
    ImageList small;
    small.add("#26", badge(Qt::darkBlue, "U", 16));
    small.add("#24", badge(Qt::darkGreen, "E", 16));

    ListView report;
    report.resize(420, 150);
    report.setFullRowSelect(true);
    report.setGridLines(true);
    // Widths are in twips, 1440 to the inch. At 96 dots per inch 15 twips make a pixel, so the
    // columns take 60 + 80 + 160 + 60 = 360 of the 420 pixels.
    report.addColumn("PAESE", "PAESE", 900);
    report.addColumn("PROVINCIA", "PROVINCIA", 1200);
    report.addColumn("NOME", "NOME", 2400, ColumnAlignment::Left);
    report.addColumn("CAP", "CAP", 900, ColumnAlignment::Right);
    const char* rows[][4] = {{"IT", "TO", "Torino", "10100"}, {"IT", "MI", "Milano", "20100"},
                             {"IT", "AO", "Aosta", "11100"}, {"FR", "", "Nizza", "06000"}};
    for (const auto& row : rows) {
        // Items without a key never clash. The first text is the item's own and fills the first
        // column, so the sub-items start at 1.
        ListItem& item = report.addItem({}, row[0]);
        for (int i = 1; i < 4; ++i)
            item.setSubItem(i, row[i]);
    }
    save(report, "listview-report");

    ListView choices;
    choices.resize(340, 120);
    // Bound before the items are added: an icon key is looked up in this list, and without one the
    // addition fails.
    choices.setSmallIcons(&small);
    choices.setView(ListViewStyle::List);
    choices.addItem("fattura", "Fattura", {}, "#26");
    choices.addItem("nota", "Nota di credito", {}, "#26");
    choices.addItem("ricevuta", "Ricevuta fiscale", {}, "#26");
    choices.addItem("fattura in entrata", "Fattura in entrata", {}, "#24");
    choices.addItem("ddtEnt", "DDT in entrata", {}, "#24");
    save(choices, "listview-list");
}

TEST(Gallery2, TreeViewWithTicks)
{
    TreeView tree;
    tree.resize(340, 120);
    tree.setCheckboxes(true);
    // The root comes first because the other two nodes name it as their parent.
    tree.addNode({}, Relationship::Last, "Primo", "Fattura n. 12 del 03/02/2011");
    tree.addNode("Primo", Relationship::Child, "N57", "Nota di credito n. 3 del 10/02/2011");
    tree.addNode("Primo", Relationship::Child, "B20", "Documento di trasporto n. 8 del 01/02/2011");
    // Nodes count from 1. Numbers 1 and 3 are ticked and 2 is not, so both states of the box are
    // in the picture.
    for (int i = 1; i <= tree.nodeCount(); ++i)
        tree.node(i).setChecked(i != 2);
    tree.node("B20").ensureVisible();
    tree.setSelectedItem(&tree.node("Primo"));
    save(tree, "treeview");
}

TEST(Gallery2, ToolbarAndStatusBar)
{
    // Declared before the window, so it outlives the toolbar that is given its address.
    ImageList icons;
    icons.add("#41", badge(Qt::darkGreen, "N", 32));
    icons.add("#50", badge(Qt::darkBlue, "A", 32));
    icons.add("#61", badge(Qt::darkMagenta, "S", 32));
    icons.add("#90", badge(Qt::darkRed, "X", 32));

    QWidget window;
    window.resize(420, 120);
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new Toolbar;
    bar->setImageList(&icons);
    bar->addButton("Nuovo", ButtonStyle::Default, "#41").setToolTipText("Nuovo");
    bar->addButton("Apri", ButtonStyle::Default, "#50").setToolTipText("Apri");
    Button& print = bar->addButton("Stampa", ButtonStyle::DropDown, "#61");
    print.addMenu("StampaDocumenti", "Documenti...");
    bar->addButton({}, ButtonStyle::Separator);
    bar->addButton("Uscita", ButtonStyle::Default, "#90").setEnabled(false);
    bar->addButton("combinata1", ButtonStyle::Placeholder).setWidth(1500);
    layout->addWidget(bar);
    // Takes up the spare height, which keeps the toolbar at the top and the status bar at the
    // bottom.
    layout->addStretch(1);

    auto* status = new StatusBar;
    Panel& paid = status->addPanel(0, "F", "Documento con pagamenti parziali", PanelStyle::Text,
                                   badge(Qt::darkYellow, "P", 16));
    paid.setAutoSize(PanelAutoSize::Spring);
    Panel& links = status->addPanel(0, "D", "Esitono documenti collegati", PanelStyle::Text,
                                    badge(Qt::darkCyan, "L", 16));
    links.setAutoSize(PanelAutoSize::Spring);
    status->addPanel(0, "data", {}, PanelStyle::Date).setAutoSize(PanelAutoSize::Contents);
    layout->addWidget(status);
    save(window, "toolbar-statusbar");
}

TEST(Gallery2, DriveFolderAndFileLists)
{
    QWidget window;
    window.resize(360, 300);
    auto* layout = new QVBoxLayout(&window);
    auto* drives = new DriveListBox;
    auto* folders = new DirListBox;
    auto* files = new FileListBox;
    folders->setPath(testpaths::buildFolder());
    files->setPath(testpaths::buildFolder());
    // Reads the path back from the folder list, which must therefore have been set first.
    drives->setDrive(folders->path());
    layout->addWidget(drives);
    // Spare height is shared 2 to 1 between folders and files.
    layout->addWidget(folders, 2);
    layout->addWidget(files, 1);
    save(window, "filelists");
}

} // namespace
