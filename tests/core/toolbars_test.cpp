#include "core/toolbars.h"

#include "support/programsandbox.h"

#include "platform/os/folders.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/toolbar.h"

#include <QAction>
#include <QSignalSpy>
#include <QToolButton>

namespace {

using Builder = void (*)(widgets::ImageList*, widgets::Toolbar*);

class Toolbars : public ResourcesSandbox {
protected:
    // The keys of the buttons from left to right; "|" for a separator.
    QStringList keys() const
    {
        QStringList list;
        for (int i = 1; i <= tb.buttonCount(); ++i) {
            const widgets::Button& b = tb.button(i);
            list << (b.style() == widgets::ButtonStyle::Separator ? QStringLiteral("|") : b.key());
        }
        return list;
    }

    QString iconOf(const QString& key) const
    {
        const widgets::ImageRef& image = tb.button(key).image();
        for (int i = 1; i <= il.count(); ++i)
            if (image == widgets::ImageRef(i))
                return il.item(i).key();
        return {};
    }

    widgets::ImageList il;
    widgets::Toolbar tb;
};

TEST_F(Toolbars, TheMainToolbarHasItsButtonsTooltipsAndIcons)
{
    ModToolBar::CaricaIcone(&il, &tb);
    EXPECT_EQ(keys().join(QLatin1Char(' ')),
              QStringLiteral("Nuovo Apri Modifica Elimina Stampa | Salva Annulla | Trova AnnullaFiltro | "
                             "Artgenerico Artspecifico Descrlibera | Anagrafica Rubrica | Scadenzario Pagamenti | "
                             "DocU DocE Tabelle | Uscita"));
    struct Expected {
        const char* key;
        const char* toolTip;
        const char* icon;
    };
    for (const Expected& e : {Expected{"Nuovo", "Nuovo", "#41"}, Expected{"Elimina", "Elimina", "#18"},
                              Expected{"AnnullaFiltro", "Togli filtro", "#89"},
                              Expected{"Anagrafica", "Anagrafiche", "#1"},
                              Expected{"DocE", "Documenti in entrata", "#24"},
                              Expected{"Uscita", "Esci dal programma", "#90"}}) {
        const widgets::Button& b = tb.button(QString::fromLatin1(e.key));
        EXPECT_EQ(b.toolTipText(), QString::fromLatin1(e.toolTip)) << e.key;
        EXPECT_EQ(b.description, b.toolTipText()) << e.key;
        EXPECT_EQ(iconOf(QString::fromLatin1(e.key)), QString::fromLatin1(e.icon)) << e.key;
    }
    EXPECT_EQ(tb.imageList(), &il);
}

TEST_F(Toolbars, TheMainToolbarsDropDownMenus)
{
    ModToolBar::CaricaIcone(&il, &tb);
    const widgets::Button& stampa = tb.button(QStringLiteral("Stampa"));
    EXPECT_EQ(stampa.style(), widgets::ButtonStyle::DropDown);
    ASSERT_EQ(stampa.buttonMenuCount(), 4);
    EXPECT_EQ(stampa.buttonMenu(3).key(), QStringLiteral("StampaClienti"));
    EXPECT_EQ(stampa.buttonMenu(3).text(), QStringLiteral("Clienti && Fornitori..."));

    const widgets::Button& docU = tb.button(QStringLiteral("DocU"));
    QStringList menuKeys;
    for (int i = 1; i <= docU.buttonMenuCount(); ++i)
        menuKeys << docU.buttonMenu(i).key();
    EXPECT_EQ(menuKeys, (QStringList{"DocumF", "DocumN", "DocumR", "DocumB", "DocumP", "DocumO"}));
    EXPECT_EQ(tb.button(QStringLiteral("DocE")).buttonMenuCount(), 4);
    EXPECT_EQ(tb.button(QStringLiteral("Tabelle")).buttonMenu(5).text(), QStringLiteral("Modalità di pagamento..."));
}

TEST_F(Toolbars, ClicksCarryTheKeyOfTheButtonAndOfTheMenuItem)
{
    ModToolBar::CaricaIcone(&il, &tb);
    QSignalSpy clicks(&tb, &widgets::Toolbar::ButtonClick);
    QSignalSpy menus(&tb, &widgets::Toolbar::ButtonMenuClick);
    tb.button(QStringLiteral("Salva")).toolButton()->click();
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("Salva"));

    tb.button(QStringLiteral("Tabelle")).buttonMenu(QStringLiteral("TabConti")).action()->trigger();
    ASSERT_EQ(menus.count(), 1);
    EXPECT_EQ(menus.at(0).at(0).toString(), QStringLiteral("Tabelle"));
    EXPECT_EQ(menus.at(0).at(1).toString(), QStringLiteral("TabConti"));
}

struct BuilderCase {
    const char* name;
    Builder builder;
    const char* keys;
};

class ListToolbars : public Toolbars, public ::testing::WithParamInterface<BuilderCase> {};

TEST_P(ListToolbars, HaveTheirButtonsOnceHoweverOftenTheyAreBuilt)
{
    const BuilderCase& c = GetParam();
    c.builder(&il, &tb);
    c.builder(&il, &tb);
    EXPECT_EQ(keys().join(QLatin1Char(' ')), QString::fromLatin1(c.keys));
    EXPECT_EQ(tb.imageList(), &il);
}

INSTANTIATE_TEST_SUITE_P(Windows, ListToolbars, ::testing::Values(
    BuilderCase{"Anag", ModToolBar::CaricaIconeAnag,
                "Categorie | Ricarica | Nuovo Modifica Elimina | Inserisci | DocColl Pagamenti Rubrica"},
    BuilderCase{"Articoli", ModToolBar::CaricaIconeArticoli,
                "Filtro | Ricarica | Nuovo Modifica Elimina | Inserisci"},
    BuilderCase{"Descr", ModToolBar::CaricaIconeDescr, "Ricarica | Nuovo Modifica Elimina | Inserisci"},
    BuilderCase{"ModPag", ModToolBar::CaricaIconeModPag, "Ricarica | Nuovo Modifica Elimina | Inserisci"},
    BuilderCase{"MezPag", ModToolBar::CaricaIconeMezPag, "Ricarica | Nuovo Modifica Elimina | Inserisci"},
    BuilderCase{"Prodotti", ModToolBar::CaricaIconeProdotti, "Ricarica | Nuovo Modifica Elimina | Inserisci"},
    BuilderCase{"Aliquote", ModToolBar::CaricaIconeAliquote, "Ricarica | Nuovo Modifica Elimina"},
    BuilderCase{"Utenti", ModToolBar::CaricaIconeUtenti, "Ricarica | Nuovo Modifica Elimina"},
    BuilderCase{"Conti", ModToolBar::CaricaIconeConti, "Ricarica | Nuovo Modifica Elimina | combinata1"},
    BuilderCase{"Comuni", ModToolBar::CaricaIconeComuni,
                "Ricarica | Nuovo Modifica Elimina | Inserisci | Trova"},
    BuilderCase{"Allegati", ModToolBar::CaricaIconeAllegati, "Ricarica | Nuovo Elimina"},
    BuilderCase{"Rateizza", ModToolBar::CaricaIconeRateizza, "Nuovo Modifica Elimina | Salva | Calcola"},
    BuilderCase{"Intestaz", ModToolBar::CaricaIconeIntestaz, "Nuovo Elimina | Precedente Successivo"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Toolbars, AKeyHasOneTooltipAndIconOnEveryListToolbar)
{
    ModToolBar::CaricaIconeAnag(&il, &tb);
    EXPECT_EQ(tb.button(QStringLiteral("Ricarica")).toolTipText(), QStringLiteral("Ricarica dati (CTRL+R)"));
    EXPECT_EQ(iconOf(QStringLiteral("Ricarica")), QStringLiteral("#71"));
    EXPECT_EQ(tb.button(QStringLiteral("Categorie")).toolTipText(), QStringLiteral("Cambia categoria (CTRL+C)"));
    EXPECT_EQ(iconOf(QStringLiteral("DocColl")), QStringLiteral("#15"));
    EXPECT_EQ(tb.button(QStringLiteral("Rubrica")).toolTipText(), QStringLiteral("Visualizza rubrica"));
}

TEST_F(Toolbars, TheOddTooltipsOfTheSmallWindows)
{
    ModToolBar::CaricaIconeRateizza(&il, &tb);
    EXPECT_EQ(tb.button(QStringLiteral("Nuovo")).toolTipText(), QStringLiteral("Nuova"));
    EXPECT_EQ(tb.button(QStringLiteral("Salva")).toolTipText(), QStringLiteral("Inserisci"));
    EXPECT_EQ(iconOf(QStringLiteral("Calcola")), QStringLiteral("#13"));

    ModToolBar::CaricaIconeIntestaz(&il, &tb);
    EXPECT_EQ(tb.button(QStringLiteral("Nuovo")).toolTipText(), QStringLiteral("Inserisci logo"));
    EXPECT_EQ(iconOf(QStringLiteral("Successivo")), QStringLiteral("#83"));

    ModToolBar::CaricaIconeConti(&il, &tb);
    EXPECT_EQ(tb.button(QStringLiteral("combinata1")).style(), widgets::ButtonStyle::Placeholder);
    EXPECT_EQ(tb.button(QStringLiteral("combinata1")).width(), 1500);
}

TEST_F(Toolbars, WithoutTheIconLibraryTheMainToolbarStopsAfterItsFirstButton)
{
    os::setResourceFolder(path(QStringLiteral("vuota")));
    for (int i = 0; i < 3; ++i)
        ui.answerMessage(ui::vbOK);
    ModToolBar::CaricaIcone(&il, &tb);
    ASSERT_EQ(messages().size(), 3);
    EXPECT_EQ(messages().at(0), QStringLiteral("Libreria icone non valida."));
    EXPECT_EQ(messages().at(1), QStringLiteral("Libreria icone non valida."));
    EXPECT_TRUE(messages().at(2).contains(QStringLiteral("ModToolBar_CaricaIcone")));
    EXPECT_EQ(keys(), QStringList{QStringLiteral("Nuovo")});
    EXPECT_TRUE(tb.button(QStringLiteral("Nuovo")).image().isNone());
}

} // namespace
