/*
 * Exercises the shared helpers that colour, lock, search and outline the controls of an editing
 * window. The fixture builds one small form on top of the program sandbox, and the tests change
 * its widgets and read back colours, flags or grabbed pixels. Locking and colouring are separate
 * steps: a test that changes a field's state calls CtrlEnabledText or CtrlEnabledFrame before it
 * expects the matching colour. Key filters are checked by the code they return, where 0 means the
 * key is dropped.
 */
#include "core/controls.h"
#include "core/focusgroups.h"

#include "support/programsandbox.h"

#include "platform/ui/colors.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/updown.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

const long Grey = ui::LockedColour;
const long Yellow = ui::FocusColour;

// A small editing window: a control array of two text boxes, a locked one,
// an editable combo, a list, a date picker, an up-down, a check box, an
// option button, a command button and a frame holding a text box and a
// check box.
class Controls : public ProgramSandbox {
protected:
    // The sandbox is set up before any widget is made. Both txtNote boxes get the same object name
    // on purpose: that is how a control array looks to a helper that searches by name.
    void SetUp() override
    {
        ProgramSandbox::SetUp();
        txtNote[0] = add<QLineEdit>("txtNote");
        txtNote[1] = add<QLineEdit>("txtNote");
        txtCodice = add<QLineEdit>("txtCodice");
        txtCodice->setReadOnly(true);
        cboIva = add<QComboBox>("cboIva");
        cboIva->setEditable(true);
        lstCategorie = add<QListWidget>("lstCategorie");
        dtpData = add<widgets::DatePicker>("dtpData");
        updAnno = add<widgets::UpDown>("updAnno");
        chkPagato = add<QCheckBox>("chkPagato");
        optTutti = add<QRadioButton>("optTutti");
        cmdSalva = add<QPushButton>("cmdSalva");
        fraIndirizzo = add<QGroupBox>("fraIndirizzo");
        txtVia = new QLineEdit(fraIndirizzo);
        txtVia->setObjectName(QStringLiteral("txtVia"));
        chkEstero = new QCheckBox(fraIndirizzo);
        chkEstero->setObjectName(QStringLiteral("chkEstero"));
        // Gives the fields a known starting colour, so a later check for WindowColour means "put
        // back" or "left alone" and does not depend on the style's palette.
        for (QWidget* field : {static_cast<QWidget*>(txtNote[0]), static_cast<QWidget*>(txtNote[1]),
                               static_cast<QWidget*>(txtCodice), static_cast<QWidget*>(cboIva),
                               static_cast<QWidget*>(lstCategorie), static_cast<QWidget*>(txtVia)})
            ModGenerale::SetBackColor(field, ModGenerale::WindowColour());
    }

    // Makes the widget a direct child of the form, which then owns it, and names it, since
    // AttivaTextBox finds its fields by object name.
    template <class W>
    W* add(const char* name)
    {
        auto* widget = new W(&form);
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }

    // Owns every widget below through Qt's parent chain; the raw pointers are just handles and
    // must not be deleted.
    QWidget form;
    QLineEdit* txtNote[2] = {};
    QLineEdit* txtCodice = nullptr;
    QComboBox* cboIva = nullptr;
    QListWidget* lstCategorie = nullptr;
    widgets::DatePicker* dtpData = nullptr;
    widgets::UpDown* updAnno = nullptr;
    QCheckBox* chkPagato = nullptr;
    QRadioButton* optTutti = nullptr;
    QPushButton* cmdSalva = nullptr;
    QGroupBox* fraIndirizzo = nullptr;
    QLineEdit* txtVia = nullptr;
    QCheckBox* chkEstero = nullptr;
};

// One call by name reaches both boxes of the array, while txtVia, with another name, keeps its
// colour.
TEST_F(Controls, TheFocusColourGoesToEveryUnlockedFieldOfThatName)
{
    ModGenerale::AttivaTextBox(&form, QStringLiteral("txtNote"), true);
    EXPECT_EQ(ModGenerale::BackColor(txtNote[0]), Yellow);
    EXPECT_EQ(ModGenerale::BackColor(txtNote[1]), Yellow);
    EXPECT_EQ(ModGenerale::BackColor(txtVia), ModGenerale::WindowColour());

    ModGenerale::AttivaTextBox(&form, QStringLiteral("txtNote"), false);
    EXPECT_EQ(ModGenerale::BackColor(txtNote[0]), ModGenerale::WindowColour());

    // CtrlEnabledText first paints the read-only box grey. The focus call that follows must leave
    // that grey, or a locked field would look editable. The disabled combo below goes through the
    // same two steps.
    ModGenerale::CtrlEnabledText(&form);
    ModGenerale::AttivaTextBox(&form, QStringLiteral("txtCodice"), true);
    EXPECT_EQ(ModGenerale::BackColor(txtCodice), Grey);

    cboIva->setEnabled(false);
    ModGenerale::CtrlEnabledText(&form);
    ModGenerale::AttivaTextBox(&form, QStringLiteral("cboIva"), true);
    EXPECT_EQ(ModGenerale::BackColor(cboIva), Grey);
    ModGenerale::AttivaTextBox(&form, QStringLiteral("lstCategorie"), true);
    EXPECT_EQ(ModGenerale::BackColor(lstCategorie), Yellow);
    // A name that no control bears changes nothing and leaves the earlier fields as they were.
    ModGenerale::AttivaTextBox(&form, QStringLiteral("txtNessuno"), true);
    EXPECT_EQ(ModGenerale::BackColor(txtNote[0]), ModGenerale::WindowColour());
}

// AttivaCampo takes the widget itself instead of a name, so one box of an array can be lit while
// its twin stays plain. Locked fields stay grey here as well.
TEST_F(Controls, TheFocusColourOfOneFieldLeavesTheOthersOfItsNameAndALockedField)
{
    ModGenerale::AttivaCampo(txtNote[1], true);
    EXPECT_EQ(ModGenerale::BackColor(txtNote[1]), Yellow);
    EXPECT_EQ(ModGenerale::BackColor(txtNote[0]), ModGenerale::WindowColour());
    ModGenerale::AttivaCampo(txtNote[1], false);
    EXPECT_EQ(ModGenerale::BackColor(txtNote[1]), ModGenerale::WindowColour());

    ModGenerale::CtrlEnabledText(&form);
    ModGenerale::AttivaCampo(txtCodice, true);
    EXPECT_EQ(ModGenerale::BackColor(txtCodice), Grey);
}

TEST_F(Controls, ViewingLocksFieldsDisablesChoicesAndHidesButtons)
{
    // Without this the button would count as invisible whatever the helper did, because
    // isVisible() is false for a child of a window not yet shown.
    form.show();
    ModGenerale::EnabledLockedControls(&form, false);
    EXPECT_TRUE(txtNote[0]->isReadOnly());
    EXPECT_TRUE(txtVia->isReadOnly());
    for (QWidget* choice : std::initializer_list<QWidget*>{cboIva, dtpData, updAnno, chkPagato, optTutti, chkEstero})
        EXPECT_FALSE(choice->isEnabled()) << choice->objectName().toStdString();
    EXPECT_FALSE(cmdSalva->isVisible());
    // The list is neither locked nor disabled in viewing mode, unlike the other choices.
    EXPECT_TRUE(lstCategorie->isEnabled());
    // The text part of the combo belongs to the combo, not to the window.
    EXPECT_FALSE(cboIva->lineEdit()->isReadOnly());

    ModGenerale::CtrlEnabledText(&form);
    EXPECT_EQ(ModGenerale::BackColor(txtNote[1]), Grey);
    EXPECT_EQ(ModGenerale::BackColor(cboIva), Grey);

    // The way back takes the same pair of calls: the first unlocks, enables and shows, the second
    // turns the grey fields back to the window colour.
    ModGenerale::EnabledLockedControls(&form, true);
    ModGenerale::CtrlEnabledText(&form);
    EXPECT_FALSE(txtNote[0]->isReadOnly());
    EXPECT_TRUE(dtpData->isEnabled());
    EXPECT_TRUE(cmdSalva->isVisible());
    EXPECT_EQ(ModGenerale::BackColor(txtNote[1]), ModGenerale::WindowColour());
    EXPECT_EQ(ModGenerale::BackColor(cboIva), ModGenerale::WindowColour());
}

TEST_F(Controls, FieldsOfAFrameFollowTheFrame)
{
    // Disabling the outer frame makes Qt report the inner frame and its box as disabled too. The
    // colour expected of txtCap therefore depends on telling a frame's own setting from one
    // inherited from its parent.
    auto* fraInterna = new QGroupBox(fraIndirizzo);
    auto* txtCap = new QLineEdit(fraInterna);
    fraIndirizzo->setEnabled(false);

    ModComuni::CtrlEnabledFrame(&form);
    EXPECT_EQ(ModGenerale::BackColor(txtVia), Grey);
    EXPECT_FALSE(chkEstero->isEnabled());
    // A frame inside the frame rules its own fields, by its own Enabled.
    EXPECT_EQ(ModGenerale::BackColor(txtCap), ModGenerale::WindowColour());

    fraIndirizzo->setEnabled(true);
    ModComuni::CtrlEnabledFrame(&form);
    EXPECT_EQ(ModGenerale::BackColor(txtVia), ModGenerale::WindowColour());
    EXPECT_TRUE(chkEstero->isEnabled());
}

// A key that passes comes back unchanged, any other becomes 0. Code 8, backspace, must pass or
// typing could not be corrected; code 13, Enter, is dropped.
TEST(KeyFilters, NumbersLetOnlyDigitsAndSignsThrough)
{
    for (int key : std::initializer_list<int>{'0', '9', 8, ',', '-', '.'})
        EXPECT_EQ(ModGenerale::OnlyNumber(key), key);
    for (int key : std::initializer_list<int>{'a', ' ', '+', 13, '/'})
        EXPECT_EQ(ModGenerale::OnlyNumber(key), 0);
}

// Lower and upper case lie 0x20 apart for accented Latin-1 letters as for plain ones: 0xE0 - 0x20
// = 0xC0. A digit has no upper case and comes back as it was.
TEST(KeyFilters, CapsLockRaisesAccentedLettersToo)
{
    EXPECT_EQ(ModGenerale::ActivateCapsLock('a'), 'A');
    EXPECT_EQ(ModGenerale::ActivateCapsLock(0xE0), 0xC0);   // à -> À
    EXPECT_EQ(ModGenerale::ActivateCapsLock('5'), '5');
}

// One key typed at the end of a text. The position judged is the text's length plus one, so six
// characters before the caret test position 7.
struct TaxCodeCase {
    const char* textBefore;   // the caret stands at its end
    int key;
    int expected;
};

class TaxCodeFilter : public ProgramSandbox, public ::testing::WithParamInterface<TaxCodeCase> {};

TEST_P(TaxCodeFilter, LettersAndDigitsByPosition)
{
    const TaxCodeCase& c = GetParam();
    QLineEdit field(QString::fromLatin1(c.textBefore));
    // The filter takes the key by reference and also returns it, so it needs a variable, and both
    // results are compared with the expected code.
    int key = c.key;
    EXPECT_EQ(ModGenerale::CtrlCodiceFiscale(key, &field), c.expected);
    EXPECT_EQ(key, c.expected);
}

// The pairs on one text show both sides of a position: after "RSSMRA" a digit passes and a letter
// gives 0, after "RSSMRA85" it is the reverse. Accepted letters come back in upper case.
INSTANTIATE_TEST_SUITE_P(Positions, TaxCodeFilter, ::testing::Values(
    TaxCodeCase{"", 'r', 'R'},
    TaxCodeCase{"", '5', 0},
    TaxCodeCase{"RSSMRA", '5', '5'},          // position 7
    TaxCodeCase{"RSSMRA", 'A', 0},
    TaxCodeCase{"RSSMRA85", 'a', 'A'},        // position 9
    TaxCodeCase{"RSSMRA85", '5', 0},
    TaxCodeCase{"RSSMRA85T10", 'x', 'X'},     // position 12
    TaxCodeCase{"RSSMRA85T10A562", 's', 'S'}, // position 16
    TaxCodeCase{"RSSMRA85T10A562S", 'Z', 0},  // past 16 only digits
    TaxCodeCase{"RSSMRA85T10A562S", '1', '1'}));

TEST_F(Controls, TheSelectionStartIsThePositionOfTheTaxCodeKey)
{
    QLineEdit field(QStringLiteral("RSSMRA85T10"));
    // The start counts from 0, so 8 stands for the ninth character, the place where a key typed
    // over the selection lands.
    field.setSelection(8, 3);   // position 9 is a letter position
    int key = 'b';
    EXPECT_EQ(ModGenerale::CtrlCodiceFiscale(key, &field), 'B');
}

// An empty combo gives -1. Of two equal items the first index wins, "1" does not match "10", and
// "clienti" skips "Clienti" because case counts.
TEST_F(Controls, ItemsAreFoundByTheirExactText)
{
    EXPECT_EQ(ModGenerale::ItemExist(QStringLiteral("x"), cboIva), -1);
    cboIva->addItems({QStringLiteral("22"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("4")});
    EXPECT_EQ(ModGenerale::ItemExist(QStringLiteral("10"), cboIva), 1);
    EXPECT_EQ(ModGenerale::ItemExist(QStringLiteral("1"), cboIva), -1);
    lstCategorie->addItems({QStringLiteral("Clienti"), QStringLiteral("clienti")});
    EXPECT_EQ(ModGenerale::ItemExist(QStringLiteral("clienti"), lstCategorie), 1);
    EXPECT_FALSE(ModGenerale::CheckSelezionato(lstCategorie));
    lstCategorie->item(1)->setSelected(true);
    EXPECT_TRUE(ModGenerale::CheckSelezionato(lstCategorie));
}

// A search value with the two delimiters around the key. noneIsMinusOne chooses what a failed
// search returns: -1, or 0, which is also the index of the first item.
struct FindCase {
    const char* value;
    const char* open;
    const char* close;
    bool noneIsMinusOne;
    int expected;
};

class TrovaItem : public ProgramSandbox, public ::testing::WithParamInterface<FindCase> {};

TEST_P(TrovaItem, ComparesTheWholeTextOrTheKeyBetweenDelimiters)
{
    QComboBox combo;
    // "RM" and "RMA" share their start, which catches a search that compares by prefix, and the
    // empty last item lets an empty value be found at index 3.
    combo.addItems({QStringLiteral("Roma (RM)"), QStringLiteral("Milano (MI)"), QStringLiteral("Roma (RMA)"),
                    QString()});
    const FindCase& c = GetParam();
    EXPECT_EQ(ModGenerale::TrovaItem(QString::fromUtf8(c.value), &combo, QString::fromUtf8(c.open),
                                     QString::fromUtf8(c.close), c.noneIsMinusOne),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrovaItem, ::testing::Values(
    FindCase{"MI", "(", ")", true, 1},
    FindCase{"RMA", "(", ")", true, 2},
    FindCase{"R", "(", ")", true, -1},          // the start of a key is no match
    FindCase{"R", "(", ")", false, 0},
    FindCase{"Milano (MI)", "", ")", true, 1},  // one empty delimiter: the whole text
    FindCase{"", "", "", true, 3},
    FindCase{"roma (rm)", "", "", true, -1}));

TEST_F(Controls, GridRowsGetStripesAndTheCurrentRowStaysSelected)
{
    widgets::FlexGrid grid(&form);
    grid.setRows(5);
    grid.setCols(3);
    grid.setRow(2);
    const long odd = ui::RGB(240, 240, 240);
    const long even = ui::RGB(255, 255, 255);
    ModGenerale::ColorGrid(&grid, odd, even);

    // Reading a cell's colour means moving the current cell to it, so this loop loses the row
    // selected before. That is why row 3 is set afresh before the selection is checked. Row 0, the
    // title, is left out; rows 1 and 3 take the odd colour.
    for (int r = 1; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            grid.setRow(r);
            grid.setCol(c);
            EXPECT_EQ(ui::fromQColor(grid.cellBackColor()), r % 2 ? odd : even) << r << "," << c;
        }
    }
    grid.setRow(3);
    ModGenerale::ColorGrid(&grid, odd, even);
    EXPECT_EQ(grid.row(), 3);
    // The selection runs from column 0 to the last one, 2, so the whole row is marked. The cell
    // index counts row by row: 3 * 3 columns + 2 = 11.
    EXPECT_EQ(grid.col(), 0);
    EXPECT_EQ(grid.colSel(), 2);
    EXPECT_EQ(ModGenerale::faIndex(3, 2, &grid), 11);
}

// With no row below the title there is nothing to stripe; the current row stays 0 and the
// selection reaches the last of four columns, 3.
TEST_F(Controls, AGridWithOnlyItsTitleRowIsLeftAsItWas)
{
    widgets::FlexGrid grid(&form);
    grid.setRows(1);
    grid.setCols(4);
    ModGenerale::ColorGrid(&grid, ui::RGB(1, 2, 3), ui::RGB(4, 5, 6));
    EXPECT_EQ(grid.row(), 0);
    EXPECT_EQ(grid.colSel(), 3);
}

TEST_F(Controls, TheZeroDateBlanksAPicker)
{
    dtpData->setCheckBox(true);
    ModGenerale::ImpostaDTPicker(dtpData, vb::Date(0.0));
    EXPECT_TRUE(dtpData->value().isNull());
    EXPECT_EQ(dtpData->customFormat(), QStringLiteral(" "));

    // The fraction is the time of day, 0.75 being 18:00. A date with a time still gets the
    // date-only format; SetDTPicker below then switches the format to one with the time.
    ModGenerale::ImpostaDTPicker(dtpData, vb::Date(vb::DateSerial(2024, 3, 5).serial + 0.75));
    EXPECT_FALSE(dtpData->value().isNull());
    EXPECT_EQ(dtpData->customFormat(), QStringLiteral("dd/MM/yyyy"));

    ModGenerale::SetDTPicker(dtpData, true, false, true);
    EXPECT_EQ(dtpData->customFormat(), QStringLiteral("dd/MM/yyyy   HH:mm:ss"));
}

bool isFrameYellow(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y) == QColor(255, 255, 0);
}

// Sample points lie just outside each group, in the form's own coordinates, because the outline is
// drawn around the group and not on it. After the second call the first outline must be gone from
// the next grab.
TEST_F(Controls, OnlyTheLatestFocusFrameIsDrawn)
{
    form.resize(400, 300);
    auto* fraA = new QGroupBox(&form);
    fraA->setGeometry(20, 20, 100, 60);
    auto* fraB = new QGroupBox(&form);
    fraB->setGeometry(200, 150, 120, 80);
    form.show();

    ModGenerale::DrawFrameOn(fraA, fraA, 1, &form);
    QImage image = form.grab().toImage();
    EXPECT_TRUE(isFrameYellow(image, 60, 19));    // top edge, one pixel above the frame
    EXPECT_TRUE(isFrameYellow(image, 19, 50));    // left edge

    ModGenerale::DrawFrameOn(fraB, fraB, 1, &form);
    image = form.grab().toImage();
    EXPECT_FALSE(isFrameYellow(image, 60, 19));
    EXPECT_TRUE(isFrameYellow(image, 250, 149));
    EXPECT_TRUE(isFrameYellow(image, 321, 200));  // right edge
}

// The inner group's place is relative to the outer one, so its top in the form is 20 + 20 = 40 and
// its outline shows at y 39. The outer group's outline shows at y 19. Both groups hold innerBox,
// and the inner one must win although it is listed second.
TEST_F(Controls, TheFocusOutlinesTheInnermostGroupHoldingTheControl)
{
    form.resize(400, 300);
    auto* heading = new QLabel(&form);
    heading->setGeometry(20, 5, 100, 10);
    auto* outer = new QGroupBox(&form);
    outer->setGeometry(20, 20, 300, 200);
    auto* inner = new QGroupBox(outer);
    inner->setGeometry(20, 20, 100, 60);
    auto* innerBox = new QLineEdit(inner);
    auto* outerBox = new QLineEdit(outer);
    outerBox->move(150, 150);
    auto* loose = new QLineEdit(&form);
    loose->move(330, 250);
    form.show();

    EXPECT_TRUE(core::outlineGroupOf(&form, innerBox, {outer, inner}));
    QImage image = form.grab().toImage();
    EXPECT_TRUE(isFrameYellow(image, 80, 39));    // one pixel above the inner group
    EXPECT_FALSE(isFrameYellow(image, 150, 19));

    EXPECT_TRUE(core::outlineGroupOf(&form, outerBox, {outer, inner}));
    image = form.grab().toImage();
    EXPECT_TRUE(isFrameYellow(image, 150, 19));   // one pixel above the outer group
    EXPECT_FALSE(isFrameYellow(image, 80, 39));

    // From the group's heading down to the group itself.
    EXPECT_TRUE(core::outlineGroupOf(&form, outerBox, {{outer, heading, outer}}));
    image = form.grab().toImage();
    EXPECT_TRUE(isFrameYellow(image, 60, 4));
    EXPECT_TRUE(isFrameYellow(image, 200, 220));  // the group's bottom edge

    // A control in none of the groups gives false, and the outline drawn before stays on the form.
    EXPECT_FALSE(core::outlineGroupOf(&form, loose, {outer, inner}));
    EXPECT_TRUE(isFrameYellow(form.grab().toImage(), 60, 4));
}

// An empty combo and one with short items keep a minimum width of 0. The long item has 32
// characters, so the list is widened to (32 - 2) * units, that is 30 font units.
TEST_F(Controls, ADropDownListWidensToItsLongestItem)
{
    ModCombo::SetWidthComboList(&form, cboIva);
    EXPECT_EQ(cboIva->view()->minimumWidth(), 0);
    cboIva->addItems({QStringLiteral("4"), QStringLiteral("22")});
    ModCombo::SetWidthComboList(&form, cboIva);
    EXPECT_EQ(cboIva->view()->minimumWidth(), 0);

    const QString longest = QStringLiteral("Esente art. 10 comma 1 numero 18");
    cboIva->addItem(longest);
    ModCombo::SetWidthComboList(&form, cboIva);
    const long units = ModCombo::GetFontDialogUnits(&form);
    EXPECT_GT(units, 0);
    EXPECT_EQ(cboIva->view()->minimumWidth(), (longest.length() - 2) * units);
}

TEST_F(Controls, APopupMenuOpensAtTheGivenPointWithItsDefaultItem)
{
    form.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Nuovo"));
    QAction* modifica = menu.addAction(QStringLiteral("Modifica"));
    // The point is given in twips from the form's corner, 15 to a pixel: 1500 / 15 = 100 and 750 /
    // 15 = 50. The call returns while the menu is still open, so the test can inspect it and must
    // hide it itself.
    ModGenerale::ApriPopUpMenu(&form, &menu, 1500, 750, modifica);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.defaultAction(), modifica);
    EXPECT_EQ(menu.pos(), form.mapToGlobal(QPoint(100, 50)));
    menu.hide();
}

TEST_F(Controls, AMissingControlIsReportedUnderTheHelpersName)
{
    // The answer is set before the call, since the helper reports the null control in a message
    // box. It then still returns -1, as for an item not found.
    ui.answerMessage(ui::vbOK);
    EXPECT_EQ(ModGenerale::ItemExist(QStringLiteral("x"), nullptr), -1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).contains(QStringLiteral("ModGenerale_ItemExist")));
}

} // namespace
