/*
 * Turns short lists of button plans into toolbar buttons. A builder names its buttons as
 * ButtonPlan values, many of them shared through the list namespace, and passes them to build with
 * its own name and the icon classes to load. Under core::guarded, build loads the icons first,
 * then empties the toolbar and lets addButton create the buttons in the order of the list. That
 * order matters, because addButton looks each icon up in the image list just loaded. Icon size and
 * depth reach the loader through the modEnumResIcons variables, which build sets before each load.
 */
#include "core/toolbars.h"

#include "core/errorreport.h"
#include "core/icons.h"
#include "platform/vb/error.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/toolbar.h"

#include <QList>
#include <QString>
#include <utility>

namespace {

using widgets::ButtonStyle;

// Both pointers must outlive the plan, which copies no characters; here they point to string
// literals.
struct MenuItem {
    const char* key;
    const char* text;
};

// One button of a toolbar as its builder creates it.
struct ButtonPlan {
    // The helpers below fill these fields by position, so a field added or moved here must be
    // added or moved in each of them too.
    ButtonStyle style = ButtonStyle::Default;
    const char* key = nullptr;
    const char* toolTip = nullptr;
    int icon = 0;
    QList<MenuItem> menu;
    int widthTwips = 0;   // placeholders only
};

// One load from the icon library; a list of these is loaded in its order.
struct IconClass {
    short size;
    short depth;
};

ButtonPlan button(const char* key, const char* toolTip, int icon)
{
    return {ButtonStyle::Default, key, toolTip, icon, {}, 0};
}

// The menu is taken by value and moved into the plan; its order is the order of the entries on the
// toolbar.
ButtonPlan dropDown(const char* key, const char* toolTip, int icon, QList<MenuItem> menu)
{
    return {ButtonStyle::DropDown, key, toolTip, icon, std::move(menu), 0};
}

// Carries null pointers for key and tooltip, which addButton never reads for this style.
ButtonPlan separator()
{
    return {ButtonStyle::Separator, nullptr, nullptr, 0, {}, 0};
}

// Keeps a space of the given width on the toolbar, under a key but without tooltip or icon.
ButtonPlan placeholder(const char* key, int widthTwips)
{
    return {ButtonStyle::Placeholder, key, nullptr, 0, {}, widthTwips};
}

// The list windows' buttons: a key has the same tooltip and icon on every
// toolbar that has it.
namespace list {
// These plans are built at program start, so no builder may be called from the static
// initialisation of another source file.
const ButtonPlan Ricarica = button("Ricarica", "Ricarica dati (CTRL+R)", 71);
const ButtonPlan Nuovo = button("Nuovo", "Nuovo (CTRL+N)", 40);
const ButtonPlan Modifica = button("Modifica", "Modifica (CTRL+M)", 35);
const ButtonPlan Elimina = button("Elimina", "Elimina (CTRL+E)", 19);
const ButtonPlan Inserisci = button("Inserisci", "Inserisci (INVIO)", 55);
const ButtonPlan Categorie = button("Categorie", "Cambia categoria (CTRL+C)", 29);
// Looks just like Categorie, but has a key of its own: the window that uses it must dispatch on
// "Filtro".
const ButtonPlan Filtro = button("Filtro", "Cambia categoria (CTRL+C)", 29);
const ButtonPlan DocColl = button("DocColl", "Visualizza i documenti collegati (CTRL+V)", 15);
const ButtonPlan Pagamenti = button("Pagamenti", "Visualizza pagamenti (CTRL+P)", 53);
const ButtonPlan Rubrica = button("Rubrica", "Visualizza rubrica", 74);
const ButtonPlan Trova = button("Trova", "Trova", 30);
} // namespace list

const QList<IconClass> Small = {{16, 4}};

// The literals hold accented letters, such as the one in "Modalità", so they are read as UTF-8 and
// not as Latin-1.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

void addButton(widgets::ImageList& il, widgets::Toolbar& tb, const ButtonPlan& plan)
{
    // Separators and placeholders return early, before the icon lookup: their icon number is 0 and
    // names no image.
    if (plan.style == ButtonStyle::Separator) {
        tb.addButton(QString(), ButtonStyle::Separator);
        return;
    }
    if (plan.style == ButtonStyle::Placeholder) {
        tb.addButton(text(plan.key), ButtonStyle::Placeholder).setWidth(plan.widthTwips);
        return;
    }
    // A drop-down also starts as a plain button. Its icon is looked up under "#" and the number,
    // so 71 becomes "#71"; if that raises, the button is already on the toolbar with its tooltip,
    // but without image or menu.
    widgets::Button& made = tb.addButton(text(plan.key), ButtonStyle::Default);
    made.setToolTipText(text(plan.toolTip));
    made.description = made.toolTipText();
    // A missing icon raises here: the toolbar keeps the buttons made so far.
    made.setImage(il.item(QStringLiteral("#") + QString::number(plan.icon)).index());
    if (plan.style != ButtonStyle::DropDown)
        return;
    // Reached only once the icon is set; the style is changed before the menu entries are added.
    made.setStyle(ButtonStyle::DropDown);
    for (const MenuItem& item : plan.menu)
        made.addMenu(text(item.key), text(item.text));
}

// The common procedure of every builder.
void build(const char* routine, widgets::ImageList* il, widgets::Toolbar* tb, const QList<IconClass>& classes,
           const QList<ButtonPlan>& buttons, bool clearImagesFirst = false)
{
    core::guarded(QString::fromLatin1(routine), [&] {
        // Raised inside the guard, so a null argument is handled like any other failure of the
        // builder and nothing is touched.
        if (!il || !tb)
            vb::raise(91);
        if (clearImagesFirst)
            il->clear();
        // True for the first class only: with two classes the loader is called with true, then
        // with false, so that the second load does not ask for the first one's icons to be
        // cleared.
        bool clear = true;
        for (const IconClass& iconClass : classes) {
            // The loader takes no size or depth argument, so both must be set before the call.
            modEnumResIcons::IconSize = iconClass.size;
            modEnumResIcons::IconDepth = iconClass.depth;
            ModToolBar::GetIconsFromLibrary(il, tb, clear);
            clear = false;
        }
        // Emptying the toolbar first lets a builder run again without doubling its buttons.
        tb->clearButtons();
        for (const ButtonPlan& plan : buttons)
            addButton(*il, *tb, plan);
    });
}

} // namespace

namespace ModToolBar {

void CaricaIcone(widgets::ImageList* il, widgets::Toolbar* tb)
{
    // In menu texts a single & marks the shortcut letter, so && is written to show one ampersand.
    const QList<MenuItem> stampa = {{"StampaDocumenti", "Documenti..."},
                                    {"StampaPagamenti", "Pagamenti..."},
                                    {"StampaClienti", "Clienti && Fornitori..."},
                                    {"StampaArchivi", "Archivi && Tabelle..."}};
    // The menu of the DocU button; the button with the key "Uscita" is a different one, which
    // leaves the program.
    const QList<MenuItem> uscita = {{"DocumF", "Fatture..."},          {"DocumN", "Note di credito..."},
                                    {"DocumR", "Ricevute fiscali..."}, {"DocumB", "Bolle..."},
                                    {"DocumP", "Preventivi..."},       {"DocumO", "Ordini..."}};
    // The captions repeat those of the outgoing documents, so the final "e" in the keys is what
    // tells them apart: "DocumF" is an outgoing invoice, "DocumFe" an incoming one.
    const QList<MenuItem> entrata = {{"DocumFe", "Fatture..."},
                                     {"DocumNe", "Note di credito..."},
                                     {"DocumRe", "Ricevute fiscali..."},
                                     {"DocumBe", "Bolle..."}};
    const QList<MenuItem> tabelle = {{"TabAliquote", "Aliquote IVA..."},
                                     {"TabConti", "Conti..."},
                                     {"TabComuni", "Comuni..."},
                                     {"TabMezpag", "Mezzi di pagamento..."},
                                     {"TabModpag", "Modalità di pagamento..."},
                                     {"TabProd", "Prodotti..."},
                                     {"TabConsegne", "Consegne..."}};
    // Loads two icon classes, and is the only builder here that has the image list cleared
    // beforehand.
    build("ModToolBar_CaricaIcone", il, tb, {{32, 4}, {32, 16}},
          {button("Nuovo", "Nuovo", 41),
           button("Apri", "Apri", 50),
           button("Modifica", "Modifica", 34),
           button("Elimina", "Elimina", 18),
           dropDown("Stampa", "Stampa", 61, stampa),
           separator(),
           button("Salva", "Salva", 75),
           button("Annulla", "Annulla", 87),
           separator(),
           button("Trova", "Trova", 31),
           button("AnnullaFiltro", "Togli filtro", 89),
           separator(),
           button("Artgenerico", "Articolo generico", 2),
           button("Artspecifico", "Articolo specifico", 4),
           button("Descrlibera", "Descrizione libera", 20),
           separator(),
           button("Anagrafica", "Anagrafiche", 1),
           button("Rubrica", "Rubrica", 73),
           separator(),
           button("Scadenzario", "Scadenzario", 79),
           button("Pagamenti", "Pagamenti", 52),
           separator(),
           dropDown("DocU", "Documenti in uscita", 26, uscita),
           dropDown("DocE", "Documenti in entrata", 24, entrata),
           dropDown("Tabelle", "Tabelle ausiliarie", 84, tabelle),
           separator(),
           button("Uscita", "Esci dal programma", 90)},
          true);
}

void CaricaIconeAnag(widgets::ImageList* il, widgets::Toolbar* tb)
{
    using namespace list;
    build("ModToolBar_CaricaIconeAnag", il, tb, Small,
          {Categorie, separator(), Ricarica, separator(), Nuovo, Modifica, Elimina, separator(), Inserisci,
           separator(), DocColl, Pagamenti, Rubrica});
}

// Starts with Filtro where CaricaIconeAnag has Categorie.
void CaricaIconeArticoli(widgets::ImageList* il, widgets::Toolbar* tb)
{
    using namespace list;
    build("ModToolBar_CaricaIconeArticoli", il, tb, Small,
          {Filtro, separator(), Ricarica, separator(), Nuovo, Modifica, Elimina, separator(), Inserisci});
}

namespace {

// The plain list windows share one set of buttons.
void buildPlainList(const char* routine, widgets::ImageList* il, widgets::Toolbar* tb)
{
    using namespace list;
    // The routine name is passed through, so that each window's builder keeps its own name in the
    // guard although the buttons are the same.
    build(routine, il, tb, Small, {Ricarica, separator(), Nuovo, Modifica, Elimina, separator(), Inserisci});
}

// The plain list without Inserisci and the separator before it.
void buildShortList(const char* routine, widgets::ImageList* il, widgets::Toolbar* tb)
{
    using namespace list;
    build(routine, il, tb, Small, {Ricarica, separator(), Nuovo, Modifica, Elimina});
}

} // namespace

void CaricaIconeDescr(widgets::ImageList* il, widgets::Toolbar* tb)
{
    buildPlainList("ModToolBar_CaricaIconeDescr", il, tb);
}

void CaricaIconeModPag(widgets::ImageList* il, widgets::Toolbar* tb)
{
    buildPlainList("ModToolBar_CaricaIconeModPag", il, tb);
}

void CaricaIconeMezPag(widgets::ImageList* il, widgets::Toolbar* tb)
{
    buildPlainList("ModToolBar_CaricaIconeMezPag", il, tb);
}

void CaricaIconeProdotti(widgets::ImageList* il, widgets::Toolbar* tb)
{
    buildPlainList("ModToolBar_CaricaIconeProdotti", il, tb);
}

void CaricaIconeAliquote(widgets::ImageList* il, widgets::Toolbar* tb)
{
    buildShortList("ModToolBar_CaricaIconeAliquote", il, tb);
}

void CaricaIconeUtenti(widgets::ImageList* il, widgets::Toolbar* tb)
{
    buildShortList("ModToolBar_CaricaIconeUtenti", il, tb);
}

void CaricaIconeConti(widgets::ImageList* il, widgets::Toolbar* tb)
{
    using namespace list;
    // The placeholder's 1500 twips are 100 pixels at 96 dots per inch, where a pixel is 15 twips.
    build("ModToolBar_CaricaIconeConti", il, tb, Small,
          {Ricarica, separator(), Nuovo, Modifica, Elimina, separator(), placeholder("combinata1", 1500)});
}

void CaricaIconeComuni(widgets::ImageList* il, widgets::Toolbar* tb)
{
    using namespace list;
    build("ModToolBar_CaricaIconeComuni", il, tb, Small,
          {Ricarica, separator(), Nuovo, Modifica, Elimina, separator(), Inserisci, separator(), Trova});
}

void CaricaIconeTrovaComuni(widgets::ImageList* il, widgets::Toolbar* tb)
{
    using namespace list;
    // Keeps the key and icon of Inserisci but needs another tooltip, so the plan is made here and
    // not taken from list.
    build("ModToolBar_CaricaIconeTrovaComuni", il, tb, Small,
          {Ricarica, separator(), button("Inserisci", "Cerca (INVIO)", 55)});
}

void CaricaIconeAllegati(widgets::ImageList* il, widgets::Toolbar* tb)
{
    using namespace list;
    // Has no Modifica button, so its window gets no such key from the toolbar.
    build("ModToolBar_CaricaIconeAllegati", il, tb, Small, {Ricarica, separator(), Nuovo, Elimina});
}

void CaricaIconeRateizza(widgets::ImageList* il, widgets::Toolbar* tb)
{
    // The button with the tooltip "Inserisci" and icon 55 has the key "Salva" here, so the window
    // must not wait for "Inserisci".
    build("ModToolBar_CaricaIconeRateizza", il, tb, Small,
          {button("Nuovo", "Nuova", 40), button("Modifica", "Modifica", 35), button("Elimina", "Elimina", 19),
           separator(), button("Salva", "Inserisci", 55), separator(), button("Calcola", "Calcola rate", 13)});
}

void CaricaIconeIntestaz(widgets::ImageList* il, widgets::Toolbar* tb)
{
    // Loads two classes of the same size, the second added to the first; the image list is not
    // cleared separately beforehand.
    build("ModToolBar_CaricaIconeIntestaz", il, tb, {{16, 4}, {16, 16}},
          {button("Nuovo", "Inserisci logo", 40), button("Elimina", "Elimina logo", 19), separator(),
           button("Precedente", "Precedente", 60), button("Successivo", "Successivo", 83)});
}

} // namespace ModToolBar
