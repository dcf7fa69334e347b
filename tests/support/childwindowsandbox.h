#pragma once

// A database sandbox with a stand-in for the main window's client area, in
// which list and editor windows live as child windows, so that the windows
// underneath them, their z-order and their activation are real.

#include "databasesandbox.h"

#include "core/globals.h"
#include "core/workingmode.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMainWindow>
#include <memory>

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
    }

    void TearDown() override
    {
        for (QMdiSubWindow* sub : area->subWindowList())
            delete sub;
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

    // A plain child window named as a window of the program.
    QWidget* plainChild(const QString& name)
    {
        auto* window = new QWidget;
        window->setObjectName(name);
        return child(window);
    }

    QWidget* activeChild() const
    {
        QMdiSubWindow* sub = area->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    QMdiArea* area = nullptr;
    QString database;

private:
    std::unique_ptr<QMainWindow> main_;
    long savedLevel_ = 0;
};
