#pragma once

// The places windows on a small gazetteer, with a main window that has the
// places popup menu and records the place it is asked to show.

#include "places/frmComuni.h"
#include "places/frmModComuni.h"

#include "support/childwindowsandbox.h"

#include "core/globals.h"
#include "platform/widgets/flexgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>

// The places window finds menus and entries by name, so the object names built here must agree
// with those it asks for. Requests to show a place are not carried out but noted in calls.
class PlacesMainWindow : public MainWindowStandIn {
public:
    explicit PlacesMainWindow(QWidget* window) : MainWindowStandIn(window)
    {
        comuni = new QMenu(window);
        comuni->setObjectName(QStringLiteral("mnuPopComuni"));
        add(comuni, "mnuPopComuniComuni");
        for (const char* key : {"Nuovo", "Modifica", "Elimina", "Trova"}) {
            // The names are put together from the key: "Nuovo" gives the menu mnuPopComuniNuovo
            // with the entries mnuPopComuniNuovoNuovo, mnuPopComuniNuovoPaese and so on for the
            // other levels.
            const QString name = QStringLiteral("mnuPopComuni") + QLatin1String(key);
            QMenu* level = comuni->addMenu(QLatin1String(key));
            level->setObjectName(name);
            // The submenu's own action bears the same name, so menu() finds the submenu and
            // menuItem() the entry that opens it.
            level->menuAction()->setObjectName(name);
            add(level, (name + QLatin1String(key)).toLatin1().constData());
            for (const char* item : {"Paese", "Regione", "Provincia", "Comune"})
                add(level, (name + QLatin1String(item)).toLatin1().constData());
        }
        add(comuni, "mnuPopComuniRicarica");
        add(comuni, "mnuPopComuniInserisci");
    }

    QMenu* menu(const QString& name) override
    {
        if (name == comuni->objectName())
            return comuni;
        // addMenu made the level menus children of comuni, so findChild reaches them. Other names
        // are left to the base class.
        auto* found = comuni->findChild<QMenu*>(name);
        return found ? found : MainWindowStandIn::menu(name);
    }
    QAction* menuItem(const QString& name) override
    {
        // Submenus are searched before the root. The result is null when no action has the name.
        for (QMenu* menu : menus())
            for (QAction* action : menu->actions())
                if (action->objectName() == name)
                    return action;
        return nullptr;
    }
    void CaricaComuni(QWidget*, const QString& paese, const QString& regione, const QString& provincia,
                      const QString& comune) override
    {
        // Empty levels stay visible as empty fields: a country alone is noted as
        // CaricaComuni(SM,,,).
        calls << QStringLiteral("CaricaComuni(%1,%2,%3,%4)").arg(paese, regione, provincia, comune);
    }

    // The places popup menu and its level submenus.
    QList<QMenu*> menus() const
    {
        // findChildren does not include comuni itself, which is therefore added, and comes last.
        QList<QMenu*> all = comuni->findChildren<QMenu*>();
        all << comuni;
        return all;
    }

    // Owned by the window given to the constructor, as its parent.
    QMenu* comuni = nullptr;

private:
    static void add(QMenu* menu, const char* name)
    {
        menu->addAction(QLatin1String(name))->setObjectName(QLatin1String(name));
    }
};

// A small gazetteer: Italy with two regions (Lazio holding an empty
// province), France with a region of the same code as Lazio, San Marino
// without regions; accented names, an apostrophe, a double quote and two
// municipalities sharing a postal code.
class PlacesSandbox : public ChildWindowSandbox {
protected:
    // The base class goes first, since the area and the database used here come from it. The main
    // window must be registered before a test opens a places window.
    void SetUp() override
    {
        ChildWindowSandbox::SetUp();
        mainWindow = std::make_unique<PlacesMainWindow>(area->window());
        core::setMainWindow(mainWindow.get());
        // From the lowest level upwards, so no row is left for a moment without the place above
        // it.
        for (const char* table : {"COMUNE", "PROVINCIA", "REGIONE", "PAESE"})
            runSql(database, QStringLiteral("DELETE FROM ") + QLatin1String(table));
        runSql(database, QStringLiteral("INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('I', 'ITALIA'), ('F', 'FRANCIA'), "
                               "('SM', 'SAN MARINO')"));
        runSql(database, QStringLiteral("INSERT INTO REGIONE (ID_PAESE, ID_REGIONE, NOME) VALUES ('I', 'LA', 'LAZIO'), "
                               "('I', 'TO', 'TOSCANA'), ('F', 'LA', 'LANGUEDOC')"));
        runSql(database, QStringLiteral("INSERT INTO PROVINCIA (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME) VALUES "
                               "('I', 'LA', 'RM', 'ROMA'), ('I', 'LA', 'VT', 'VITERBO'), ('I', 'TO', 'FI', 'FIRENZE'), "
                               "('F', 'LA', 'HE', 'HERAULT')"));
        runSql(database, QString::fromUtf8("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES "
                                  "('I', 'LA', 'RM', 'ROMA', '00100'), ('I', 'LA', 'RM', 'L''ARICCIA', '00040'), "
                                  "('I', 'LA', 'RM', 'CIVITÀ', '00020'), ('I', 'LA', 'RM', 'O\"NEILL', '00030'), "
                                  "('I', 'TO', 'FI', 'FIRENZE', '50100'), ('I', 'TO', 'FI', 'FIESOLE', '50100'), "
                                  "('I', 'TO', 'FI', 'EMPOLI', '50053'), ('F', 'LA', 'HE', 'MONTPELLIER', '34000')"));
        // The default place is ROMA in I/LA/RM. Tests overwrite these globals, so each test must
        // start from known values.
        ModGlobali::PAESE = QStringLiteral("I");
        ModGlobali::REGIONE = QStringLiteral("LA");
        ModGlobali::PROVINCIA = QStringLiteral("RM");
        ModGlobali::COMUNE = QStringLiteral("ROMA");
    }

    // The window as the main window opens it: the place set, then shown.
    frmComuni* open(const QString& paese = {}, const QString& regione = {}, const QString& provincia = {},
                    const QString& comune = {})
    {
        // The four setters run before child() shows the window, so the place is known at its first
        // activation. Calling open() again only replaces the pointer: a test that opens several
        // windows gets rid of the earlier one itself.
        places = new frmComuni;
        places->setPaese(paese);
        places->setRegione(regione);
        places->setProvincia(provincia);
        places->setComune(comune);
        child(places);
        // Work posted while the window was being shown is done before the test looks at it.
        QApplication::processEvents();
        return places;
    }

    // What the window shows: the three codes and the current municipality.
    QString shown() const
    {
        // For example "I/LA/RM/ROMA". Levels with empty combo boxes give empty parts, as in
        // "///[Nessun comune presente!]".
        return QStringList{frmComuni::codice(places->cmbPaese), frmComuni::codice(places->cmbRegione),
                           frmComuni::codice(places->cmbProvincia), places->cella(1)}
            .join(QLatin1Char('/'));
    }

    // Starts at 1 to pass over the header. In an empty province the notice that there is no town
    // stands in row 1 and is returned like a name.
    QStringList municipalities() const
    {
        QStringList names;
        for (int r = 1; r < places->fxg()->rows(); ++r)
            names << places->fxg()->textMatrix(r, 1);
        return names;
    }

    // The loop does not stop at a match, so of two rows with the same name the last one becomes
    // current. A failed ASSERT ends this helper, not the test that called it.
    void selectRow(const QString& name)
    {
        for (int r = 1; r < places->fxg()->rows(); ++r)
            if (places->fxg()->textMatrix(r, 1) == name)
                places->fxg()->setRow(r);
        ASSERT_EQ(places->cella(1), name);
    }

    // Null when no editor is open; the cast leaves a null pointer null.
    frmModComuni* editor() const { return static_cast<frmModComuni*>(places->editor()); }

    // One text per row with its fields joined by "|", the yes/no columns as Vero and Falso.
    static QStringList table(const char* sql) { return programRows(QString::fromUtf8(sql)); }

    // Not owned by the fixture. It dangles once a test has deleted or closed the window.
    frmComuni* places = nullptr;
};
