#pragma once

// A database sandbox with a stand-in for the main window's client area, in
// which list and editor windows live as child windows, so that the windows
// underneath them, their z-order and their activation are real.

#include "databasesandbox.h"

#include "core/globals.h"
#include "core/mainwindowapi.h"
#include "core/windowkinds.h"
#include "core/workingmode.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <QMenu>
#include <memory>

// The main window as the child windows reach it: it records the openers and
// the menu settings asked of it and owns a popup menu with the list windows'
// items, among them the articles' categories.
class MainWindowStandIn : public core::MainWindowApi {
public:
    explicit MainWindowStandIn(QWidget* window) : window_(window)
    {
        popup = new QMenu(window);
        popup->setObjectName(QStringLiteral("mnuPopToolbox"));
        for (const char* name : {"mnuPopToolboxNome", "mnuPopToolboxTrattino1", "mnuPopToolboxRicarica",
                                 "mnuPopToolboxTrattino3", "mnuPopToolboxNuovo", "mnuPopToolboxModifica",
                                 "mnuPopToolboxElimina", "mnuPopToolboxTrattino4", "mnuPopToolboxInserisci",
                                 "mnuPopToolboxTrattino5", "mnuPopToolboxPagamenti", "mnuPopToolboxAnnulla"})
            popup->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
        categorie = popup->addMenu(QStringLiteral("Categorie"));
        categorie->setObjectName(QStringLiteral("mnuPopToolboxCategorie"));
        for (const char* name : {"mnuPopToolboxCategorieCategorie", "mnuPopToolboxCategorieTutte",
                                 "mnuPopToolboxCategorieMerci", "mnuPopToolboxCategorieServizi"})
            categorie->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
        for (QMenu* menu : {popup, categorie})
            for (QAction* item : menu->actions())
                item->setVisible(false);
    }

    QWidget* container() override { return window_; }
    void CaricaGuida(long contextId) override { calls << QStringLiteral("CaricaGuida %1").arg(contextId); }
    void ImpostaMenu(QWidget*) override {}
    void ImpostaMenuDopoChiusura(QWidget*) override {}
    QMenu* menu(const QString& name) override
    {
        if (name == QLatin1String("mnuPopToolbox"))
            return popup;
        return name == QLatin1String("mnuPopToolboxCategorie") ? categorie : nullptr;
    }
    void CaricaArt(QWidget*, const QString& categoria) override { calls << QStringLiteral("CaricaArt ") + categoria; }
    void CaricaDescrLib(QWidget*) override { calls << QStringLiteral("CaricaDescrLib"); }
    void CaricaIVA() override { calls << QStringLiteral("CaricaIVA"); }
    void CaricaConti() override { calls << QStringLiteral("CaricaConti"); }

    QStringList calls;
    QMenu* popup = nullptr;
    QMenu* categorie = nullptr;

private:
    QWidget* window_;
};

class ChildWindowSandbox : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        readResourcesFromBuild();
        database = makeDatabase(QStringLiteral("prova.mdb"));
        openDatabase(database);
        savedLevel_ = ModGlobali::LivelloUtente;
        ModGlobali::LivelloUtente = 3;
        main_ = std::make_unique<QMainWindow>();
        main_->setObjectName(QStringLiteral("MDIForm1"));
        Forms::add(main_.get());
        area = new QMdiArea(main_.get());
        main_->setCentralWidget(area);
        main_->resize(1200, 900);
        main_->show();
        mainWindow = std::make_unique<MainWindowStandIn>(main_.get());
        core::setMainWindow(mainWindow.get());
    }

    void TearDown() override
    {
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
        core::setMainWindow(nullptr);
        mainWindow.reset();
        Forms::remove(main_.get());
        main_.reset();
        ModGlobali::LivelloUtente = savedLevel_;
        DatabaseSandbox::TearDown();
    }

    // Shows window as a child window in front of the others.
    template <class Window>
    Window* child(Window* window)
    {
        QMdiSubWindow* frame = area->addSubWindow(window);
        frame->show();
        area->setActiveSubWindow(frame);
        return window;
    }

    // A plain child window named as a window of the program, and of its
    // kind when the shared code tells that kind apart.
    QWidget* plainChild(const QString& name)
    {
        auto* window = new QWidget;
        window->setObjectName(name);
        if (const std::optional<WindowKind> kind = windowkinds::named(name))
            windowkinds::mark(window, *kind);
        return child(window);
    }

    QWidget* activeChild() const
    {
        QMdiSubWindow* sub = area->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    QMdiArea* area = nullptr;
    QString database;
    std::unique_ptr<MainWindowStandIn> mainWindow;

private:
    std::unique_ptr<QMainWindow> main_;
    long savedLevel_ = 0;
};
