// The loaded-window services and the working mode applied to a window.

#include "core/globals.h"
#include "core/workingmode.h"
#include "platform/ui/scriptedui.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A small editor: a text box, a combo, a date picker, a check box and a button.
class Editor : public QWidget {
public:
    // The controls are made by their member initialisers, so they exist when this body runs. It
    // gives values that a cleared control would not have: a text, index 1 rather than the 0 that
    // addItems leaves, and a date in 2001, not the test clock's 2011.
    Editor()
    {
        auto* layout = new QVBoxLayout(this);
        for (QWidget* control : std::initializer_list<QWidget*>{txtNome, cmbTipo, dtpData, cckAttivo, cmdSalva})
            layout->addWidget(control);
        txtNome->setText(QStringLiteral("Rossi"));
        cmbTipo->addItems({QStringLiteral("A"), QStringLiteral("B")});
        cmbTipo->setCurrentIndex(1);
        dtpData->setValue(vb::Variant(vb::DateSerial(2001, 1, 1)));
    }
    QLineEdit* txtNome = new QLineEdit(this);
    QComboBox* cmbTipo = new QComboBox(this);
    widgets::DatePicker* dtpData = new widgets::DatePicker(this);
    QCheckBox* cckAttivo = new QCheckBox(this);
    QPushButton* cmdSalva = new QPushButton(this);
};

// An editor with a rule of its own: ImpostaCampi locks txtNome, which starts out editable, so its
// effect can be seen on the box as well as in calls.
class DocumentEditor : public Editor, public ImpostaCampiMember {
public:
    void ImpostaCampi() override
    {
        ++calls;
        txtNome->setReadOnly(true);
    }
    int calls = 0;
};

class WorkingModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fixed clock makes two readings of vb::Now equal, so the date a cleared picker takes
        // can be compared exactly.
        vb::setClock([] { return QDateTime(QDate(2011, 3, 7), QTime(10, 30, 0)); });
    }
    ui::ScriptedUi ui_;
};

TEST_F(WorkingModeTest, NewRecordClearsAndUnlocks)
{
    DocumentEditor editor;
    editor.txtNome->setReadOnly(true);
    editor.cckAttivo->setEnabled(false);
    editor.cmdSalva->setVisible(false);
    // ImpostaText reads the mode from this global, not from an argument, so it has to be set
    // before the call. It keeps its value afterwards, which is why each test sets its own.
    ModGlobali::OperazioneCorrente = QStringLiteral("ins");
    ModDocumenti::ImpostaText(&editor, false);

    EXPECT_TRUE(editor.txtNome->text().isEmpty());
    EXPECT_FALSE(editor.txtNome->isReadOnly());
    EXPECT_EQ(editor.cmbTipo->currentIndex(), -1);
    EXPECT_EQ(editor.dtpData->value().toDate().serial, vb::Now().serial);
    EXPECT_TRUE(editor.cckAttivo->isEnabled());
    // isHidden tells whether the button itself was hidden; isVisible would be false in any case,
    // as the editor is never shown.
    EXPECT_FALSE(editor.cmdSalva->isHidden());
    EXPECT_EQ(editor.calls, 0);
}

TEST_F(WorkingModeTest, ViewLocksAndEditUnlocksKeepingTheValues)
{
    Editor editor;
    ModGlobali::OperazioneCorrente = QStringLiteral("vis");
    ModDocumenti::ImpostaText(&editor, true);
    // A text box becomes read-only, which still lets its text be selected and copied. The combo
    // and the check box have no such state and are disabled.
    EXPECT_TRUE(editor.txtNome->isReadOnly());
    EXPECT_FALSE(editor.cmbTipo->isEnabled());
    EXPECT_FALSE(editor.cckAttivo->isEnabled());
    EXPECT_TRUE(editor.cmdSalva->isHidden());

    ModGlobali::OperazioneCorrente = QStringLiteral("mod");
    ModDocumenti::ImpostaText(&editor, true);
    EXPECT_FALSE(editor.txtNome->isReadOnly());
    EXPECT_TRUE(editor.cmbTipo->isEnabled());
    EXPECT_EQ(editor.txtNome->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(editor.cmbTipo->currentIndex(), 1);
    EXPECT_TRUE(ui_.shown().isEmpty());   // a window without ImpostaCampi is passed over
}

TEST_F(WorkingModeTest, UnknownModeLeavesControlsThenWindowRulesApply)
{
    DocumentEditor editor;
    ModGlobali::OperazioneCorrente = QStringLiteral("xyz");
    ModDocumenti::ImpostaText(&editor, true);
    EXPECT_EQ(editor.txtNome->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(editor.cmbTipo->currentIndex(), 1);
    // xyz matches no mode, so the values stay, but the window's own ImpostaCampi still runs: the
    // read-only box is its work, not the mode's.
    EXPECT_EQ(editor.calls, 1);
    EXPECT_TRUE(editor.txtNome->isReadOnly());
}

// The main window with its child windows, registered in load order.
class ChildWindowsTest : public ::testing::Test {
protected:
    ChildWindowsTest()
    {
        main_.setCentralWidget(area_);
        Forms::add(&main_);
        main_.show();
    }
    QWidget* open(const QString& caption, const QString& tag)
    {
        auto* window = new QWidget;
        window->setWindowTitle(caption);
        Forms::setTag(window, tag);
        area_->addSubWindow(window)->show();
        Forms::add(window);
        return window;
    }

    ui::ScriptedUi ui_;
    QMainWindow main_;
    QMdiArea* area_ = new QMdiArea;
};

// Only main_ has the tag 12F1, and the answer is empty. Two windows share 12FA and the later one
// is found. 12F? would match as a pattern, and 12fa if case did not count; neither finds anything.
TEST_F(ChildWindowsTest, FormExistFindsTheLastLoadedExactTagAndNeverTheMainWindow)
{
    Forms::setTag(&main_, QStringLiteral("12F1"));
    EXPECT_EQ(ModDocumenti::FormExist(QStringLiteral("12F1")), QString());
    open(QStringLiteral("Fattura 1"), QStringLiteral("12FA"));
    open(QStringLiteral("Elenco"), QStringLiteral("elenco"));
    open(QStringLiteral("Fattura 2"), QStringLiteral("12FA"));
    EXPECT_EQ(ModDocumenti::FormExist(QStringLiteral("12FA")), QStringLiteral("Fattura 2"));
    EXPECT_EQ(ModDocumenti::FormExist(QStringLiteral("12F?")), QString());
    EXPECT_EQ(ModDocumenti::FormExist(QStringLiteral("12fa")), QString());
    // The test has registered four windows, main_ among them, yet 3 gives true and 4 gives false.
    EXPECT_TRUE(ModDocumenti::FormsLoaded(3));
    EXPECT_FALSE(ModDocumenti::FormsLoaded(4));
}

TEST_F(ChildWindowsTest, AttivaFormRestoresAMinimisedWindow)
{
    QWidget* first = open(QStringLiteral("Fattura 1"), QString());
    open(QStringLiteral("Fattura 2"), QString());
    auto* frame = qobject_cast<QMdiSubWindow*>(first->parentWidget());
    // The frame is minimised, not the widget inside it, so it is the frame's state that AttivaForm
    // has to restore.
    frame->showMinimized();
    ModDocumenti::AttivaForm(QStringLiteral("Fattura 1"));
    EXPECT_FALSE(frame->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(area_->activeSubWindow(), frame);
    ModDocumenti::AttivaForm(QStringLiteral("Nessuna"));
    EXPECT_EQ(area_->activeSubWindow(), frame);
    EXPECT_TRUE(ui_.shown().isEmpty());
}

// A child that refuses to close, as an editor whose user cancels.
class Stubborn : public QWidget {
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

TEST_F(ChildWindowsTest, ChiudiFinestreClosesEveryChildAndStopsAtARefusal)
{
    ModDocumenti::ChiudiFinestre(&main_);   // nothing open: nothing happens
    open(QStringLiteral("a"), QString());
    open(QStringLiteral("b"), QString());
    open(QStringLiteral("c"), QString());
    ModDocumenti::ChiudiFinestre(&main_);
    // Qt may delete a closed subwindow only later, so its frame can still be in the list. The test
    // therefore counts the frames that are not hidden instead of taking the list's length.
    int visible = 0;
    for (QMdiSubWindow* sub : area_->subWindowList())
        visible += sub->isHidden() ? 0 : 1;
    EXPECT_EQ(visible, 0);

    auto* stubborn = new Stubborn;
    area_->addSubWindow(stubborn)->show();
    // The call has to return though the child stays open; a loop that waited for the last child to
    // go would never end here.
    ModDocumenti::ChiudiFinestre(&main_);
    EXPECT_FALSE(stubborn->isHidden());
}

TEST(SpostaFocus, LabelOfADisabledTextBoxMovesToTheNextControlOfItsFrame)
{
    ui::ScriptedUi ui;
    QWidget form;
    auto* frame = new QGroupBox(&form);
    frame->setObjectName(QStringLiteral("fraDati"));
    auto* layout = new QVBoxLayout(frame);
    auto make = [&](QWidget* control, const char* name, long tab) {
        control->setObjectName(QString::fromUtf8(name));
        // Qt widgets have no TabIndex, so it is kept as a dynamic property, stored as qlonglong
        // because QVariant has no constructor for long.
        control->setProperty("TabIndex", qlonglong(tab));
        layout->addWidget(control);
        return control;
    };
    make(new QLabel(QStringLiteral("Nome")), "lblNome", 1);
    QWidget* nome = make(new QLineEdit, "txtNome", 2);
    QWidget* cognome = make(new QLineEdit, "txtCognome", 3);
    nome->setEnabled(false);
    form.show();

    long tabIndex = 1;
    QWidget* container = frame;
    ModDocumenti::SpostaFocus(tabIndex, &form, container);
    // From the label at 1, the search passes txtNome at 2, which is disabled, and gives the focus
    // to txtCognome at 3. tabIndex comes back as 2, the last index passed over, not that of the
    // focused control.
    EXPECT_EQ(form.focusWidget(), cognome);
    EXPECT_EQ(tabIndex, 2);

    cognome->setEnabled(false);   // nothing left that can take the focus: the search ends
    tabIndex = 1;
    ModDocumenti::SpostaFocus(tabIndex, &form, container);
    EXPECT_EQ(container, frame);
    EXPECT_TRUE(ui.shown().isEmpty());
}

} // namespace
