// Every window of the program, opened as the program opens it, shows its
// texts whole: no caption needs more room than its control has, and no
// control passes the edge of the frame or window that holds it. The modal
// windows are looked at while they are shown.

#include "core/globals.h"
#include "core/listwindow.h"
#include "core/messageboxes.h"
#include "core/numberingsetup.h"
#include "core/windowidentity.h"
#include "core/workingmode.h"
#include "documents/frmDettaglio.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/windowregistry.h"
#include "platform/os/folders.h"
#include "platform/ui/desktopui.h"
#include "platform/ui/ui.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "startup/databasechoice.h"
#include "startup/firstrunpages.h"
#include "startup/frmEntrata.h"
#include "startup/settingsload.h"
#include "support/databasesandbox.h"
#include "support/textfitcheck.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <functional>
#include <memory>
#include <set>

namespace {

// The boxes and modal windows of the program, answered as a user who looks
// and goes on would: each modal window is shown and looked at, then left
// without an answer; each box gets its default answer.
class LookingUi : public ui::Ui {
public:
    LookingUi() : previous_(&ui::current()) { ui::setCurrent(this); }
    ~LookingUi() override { ui::setCurrent(previous_ == this ? nullptr : previous_); }
    LookingUi(const LookingUi&) = delete;
    LookingUi& operator=(const LookingUi&) = delete;

    // A box is shown as the program shows it and looked at: its title must
    // show whole in its title bar.
    int message(const ui::Message& box) override
    {
        QMessageBox dialog;
        ui::buildMessageBox(dialog, box);
        dialog.show();
        if (dialog.width() < ui::titleBarWidth(box.title))
            faults.insert(QStringLiteral("box \"") + box.title + QStringLiteral("\": title cut at ")
                          + QString::number(dialog.width()) + QStringLiteral(" px"));
        dialog.hide();
        ++boxes;
        return ui::defaultAnswerOf(box.style);
    }
    // An input box likewise, and its prompt shows whole inside it.
    QString input(const ui::Input& box) override
    {
        QInputDialog dialog;
        ui::buildInputBox(dialog, box);
        dialog.show();
        if (dialog.width() < ui::titleBarWidth(box.title))
            faults.insert(QStringLiteral("input box \"") + box.title + QStringLiteral("\": title cut at ")
                          + QString::number(dialog.width()) + QStringLiteral(" px"));
        for (const QLabel* prompt : dialog.findChildren<QLabel*>())
            if (prompt->width() < prompt->sizeHint().width() || prompt->geometry().right() >= dialog.width())
                faults.insert(QStringLiteral("input box \"") + box.title + QStringLiteral("\": prompt cut"));
        dialog.hide();
        return typed;
    }
    int showModal(QWidget& window) override
    {
        look(window);
        window.hide();
        return 0;
    }
    QString chooseFile(const ui::FileChoice&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    bool openWithDesktop(const QUrl&) override { return true; }

    // Shows window as the program would and notes what it shows cut.
    void look(QWidget& window)
    {
        window.show();
        looked.insert(window.objectName());
        for (const QString& fault : textfit::faults(&window))
            faults.insert(fault);
    }

    QString typed;
    int boxes = 0;
    std::set<QString> looked;
    std::set<QString> faults;

private:
    ui::Ui* previous_;
};

class TextFitTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        startup::setFirstRunWindows(&pages_);
        openNewDatabase(QStringLiteral("programma.mdb"));
        ModGlobali::LivelloUtente = 3;
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
        ModGlobali::SALVA_IMPO_FORM = false;
        main = &MDIForm1::Load();
        // Room for every child window at its own size, as on a desktop.
        main->showNormal();
        main->resize(1600, 1200);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    void TearDown() override
    {
        // The child windows go without their closing questions.
        for (QWidget* window : Forms::loaded()) {
            if (window != main) {
                Forms::remove(window);
                delete window;
            }
        }
        MDIForm1::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* window : Forms::loaded()) {
            Forms::remove(window);
            delete window;
        }
        startup::setFirstRunWindows(nullptr);
        DatabaseSandbox::TearDown();
    }

    // The windows open now besides the main window, looked at as they are:
    // the child windows and the program's other windows.
    void lookAtOpenWindows()
    {
        for (QMdiSubWindow* frame : main->mdiArea->subWindowList())
            if (frame->widget() && frame->isVisible()) {
                ui_.look(*frame->widget());
                lookMaximised(frame);
            }
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != main && window->isVisible() && !window->objectName().isEmpty())
                ui_.look(*window);
    }

    // A child window shown maximised lays its controls out over the frame's
    // whole area, or is not maximised at all: a window of fixed layout would
    // leave its controls where they were designed, apart from its frame.
    void lookMaximised(QMdiSubWindow* frame)
    {
        QWidget* window = frame->widget();
        // The room the window's own controls take, up to their right and
        // bottom edges.
        const auto taken = [window] {
            QRect room;
            for (const QWidget* control : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!control->isHidden())
                    room = room.united(control->geometry());
            return room;
        };
        const QRect normal = taken();
        frame->showMaximized();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (frame->isMaximized() && taken().bottomRight() == normal.bottomRight())
            ui_.faults.insert(window->objectName() + QStringLiteral(": maximised, its controls stay as designed"));
        frame->showNormal();
    }

    // The line editor of the active document, with a price and a quantity.
    void priceTheLine()
    {
        if (auto* editor = qobject_cast<frmDettaglio*>(main->ActiveForm())) {
            editor->txtPrezzo->setText(QStringLiteral("100,00"));
            editor->txtQuantita->setText(QStringLiteral("2"));
        }
    }

    // The active child window, a list, opens its editor.
    void openEditorOfActiveList()
    {
        if (auto* list = dynamic_cast<ListWindow*>(main->ActiveForm()))
            list->NuovoRecord();
    }

    LookingUi ui_;
    FirstRunPages pages_;
    MDIForm1* main = nullptr;
};

TEST_F(TextFitTest, EveryWindowShowsItsTextsWhole)
{
    const long year = vb::Year(vb::Today());
    const std::function<void()> openers[] = {
        // The start: the welcome pages, the database chooser and the login.
        [] { ModIni::SetDBname(true); },
        [this] {
            frmEntrata login;
            ui_.look(login);
        },
        // The first-run steps of the main window and the folder chooser.
        [this] { main->CaricaNextNumber(true); },
        [this] { main->CaricaIntestazione(true); },
        [this] { main->CaricaChangeDir(os::programFolder(), os::programFolder()); },
        // Settings, maintenance and information.
        [this] { main->mnuStrumentiImpostazioni_Click(); },
        [this] { main->mnuStrumentiManutenzione_Click(); },
        [this] { main->CaricaInfoProgramma(); },
        [this] { main->CaricaInfoNarb(); },
        [this] { main->CaricaGuida(1021); },
        // The New/Open chooser.
        [this] { main->ApriFScelta(QStringLiteral("doc")); },
        // A new document, its line editor and the discount calculator.
        [this, year] { main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), year, 0); },
        [this] { main->AggiungiDett(); },
        [this] {
            priceTheLine();
            main->CalcolaSconto();
        },
        [this] { main->ApriFDettLista(0); },
        // A transport document, its start and pickup ticked as a user
        // ticks them: each picker shows the date with its time.
        [this, year] {
            main->ApriDoc(QStringLiteral("B"), QStringLiteral("001"), year, 0);
            for (const char* name : {"dtpD_Data_Trasporto", "dtpD_Data_Ritiro"}) {
                auto* picker = main->ActiveForm()->findChild<widgets::DatePicker*>(QLatin1String(name));
                ASSERT_NE(picker, nullptr) << name;
                picker->tick()->click();
            }
        },
        // The lists with their editors.
        [this] { main->CaricaArt(QString()); openEditorOfActiveList(); },
        [this] { main->CaricaDescrLib(); openEditorOfActiveList(); },
        [this] { main->CaricaIVA(); openEditorOfActiveList(); },
        [this] { main->CaricaUtenti(); openEditorOfActiveList(); },
        [this] { main->CaricaModalPag(); },
        [this] { main->CaricaMezPag(); },
        [this] { main->CaricaConsegna(); },
        [this] { main->CaricaProd(QString()); },
        [this] { main->CaricaAnag(QStringLiteral("C")); openEditorOfActiveList(); },
        [this] { main->CaricaRecapiti(0); },
        [this] { main->CaricaRubr(0); },
        [this] { main->CaricaComuni(QString(), QString(), QString(), QString()); openEditorOfActiveList(); },
        // The register, the filters, the VAT summary and the print dialog,
        // each in its frame among the child windows.
        [this, year] { main->ApriGrigliaDoc(main->ImpostaFiltroGrigliaDoc(QStringLiteral("F"), QString(), year)); },
        [this] { main->ApriFiltroDoc(); },
        [this] { main->ApriFiltroPag(); },
        [this] { main->CaricaRiepilogoIVA(); },
        [this] { main->menus().item(QStringLiteral("mnuStampeDocumenti"))->trigger(); },
        // Boxes whose title is longer than their text.
        [] {
            ModDocumenti::MsgErrore(QStringLiteral("Ok."), QStringLiteral("Salva aliquota IVA"));
            ModDocumenti::MsgInfo(QStringLiteral("Fatto."));
            ModDocumenti::YesNO(QStringLiteral("Sì?"));
        },
        [this] {
            execute(QStringLiteral("INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('IT', 'Italia')"));
            ui_.typed = QStringLiteral("It");
            main->TrovaComune(QStringLiteral("paese"));
        },
    };
    for (const std::function<void()>& open : openers) {
        open();
        lookAtOpenWindows();
    }
    // A window of the registry that no opener above reaches is made by its
    // name and shown as it is.
    for (const QString& name : WindowRegistry::names()) {
        if (ui_.looked.count(name))
            continue;
        std::unique_ptr<QWidget> window(WindowRegistry::create(name, nullptr));
        if (window)
            ui_.look(*window);
    }

    // Every window the main window opens by name, and every window opened
    // directly.
    QStringList expected = WindowRegistry::names();
    expected << QStringLiteral("frmInfoSetup") << QStringLiteral("frmDatabase") << QStringLiteral("frmEntrata")
             << QStringLiteral("frmChangeDir") << QStringLiteral("frmImpostazioni") << QStringLiteral("frmUtilityDb")
             << QStringLiteral("frmInfoProgramma") << QStringLiteral("frmNarb") << QStringLiteral("frmGuida")
             << QStringLiteral("FrmSceltaFile") << QStringLiteral("frmCalcSconto") << QStringLiteral("frmModArt")
             << QStringLiteral("frmModDescrLib") << QStringLiteral("frmModAliq") << QStringLiteral("frmModUte");
    for (const QString& name : expected)
        EXPECT_TRUE(ui_.looked.count(name)) << "not opened: " << name.toStdString();
    EXPECT_GE(ui_.boxes, 3) << "the boxes are looked at too";
    const QStringList faults(ui_.faults.begin(), ui_.faults.end());
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

} // namespace
