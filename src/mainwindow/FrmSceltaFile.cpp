/*
 * Shows a window with three lists, of document types, archives and tables, and opens what the user
 * picks, or starts a new entry when the global OperazioneCorrente holds "ins". One constant table
 * drives it: its rows fill the lists with text and icon, and a click looks its text up there and
 * stores the row's code and, if it has one, its payment movement. Ok, Enter or a double click then
 * acts on that stored code, handing documents and archives to separate branches that call the
 * SceltaFileAzioni object. The caption labels serve as tabs, and their colours record which page
 * is current and which is hovered.
 */
#include "mainwindow/FrmSceltaFile.h"

#include "core/decoders.h"
#include "core/dialogkeys.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/icons.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/pickprotocol.h"
#include "core/placeswindow.h"
#include "core/listwindow.h"
#include "core/windowidentity.h"
#include "core/windowmembers.h"
#include "platform/ui/colors.h"
#include "platform/vb/date.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/listview.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>

using core::guarded;

namespace {

enum class Pagina { Documenti, Archivi, Tabelle };

// One item of the three lists: its text, key, the code a click stores (and
// the payment movement), and its icon in the Open and in the New set.
struct Voce {
    Pagina pagina;
    // itemClick finds the row by this text, so no two rows may share it, even across pages. It is
    // decoded as UTF-8 both when the lists are filled and when a click is looked up, which keeps
    // "Modalità di pagamento" matching.
    const char* testo;
    // Key of the item in its list. It differs where codice does not: the two payment rows share
    // the code "gestpag" but have the keys "gestpagE" and "gestpagU".
    const char* chiave;
    // For documents the length carries meaning: one letter, as "F", goes to ApriDoc, two letters,
    // as "Fe", to ApriDocEntrata. For the other pages it is the word apriArchivio compares with,
    // so a new row there also needs a branch in that method.
    const char* codice;
    // Empty where the choice has no movement; itemClick then leaves movimento_ as it was.
    const char* movimento;
    // Number of the icon in the image list, where the key is "#" and the number: 26 is looked up
    // as "#26".
    int iconaApri;
    int iconaNuovo;
};

// The order here is the order of the items within each list, and the first documents row is the
// choice the window starts with.
const Voce Voci[] = {
    {Pagina::Documenti, "Fattura", "fattura", "F", "", 26, 47},
    {Pagina::Documenti, "Nota di credito", "nota", "N", "", 26, 47},
    {Pagina::Documenti, "Ricevuta fiscale", "ricevuta", "R", "", 26, 47},
    {Pagina::Documenti, "DDT", "ddt", "B", "", 26, 47},
    {Pagina::Documenti, "Preventivo", "preventivo", "P", "", 26, 47},
    {Pagina::Documenti, "Ordine", "ordini", "O", "", 26, 47},
    {Pagina::Documenti, "Fattura in entrata", "fattura in entrata", "Fe", "", 24, 45},
    {Pagina::Documenti, "Nota di credito in entrata", "nota di debito", "Ne", "", 24, 45},
    {Pagina::Documenti, "Ricevuta fiscale in entrata", "ricevuta in entrata", "Re", "", 24, 45},
    {Pagina::Documenti, "DDT in entrata", "ddtEnt", "Be", "", 24, 45},
    {Pagina::Archivi, "Anagrafica", "anag", "anag", "", 1, 43},
    {Pagina::Archivi, "Articoli", "art", "art", "", 4, 43},
    {Pagina::Archivi, "Descrizioni libere", "descrlib", "descrlib", "", 20, 43},
    {Pagina::Archivi, "Pagamenti - entrate", "gestpagE", "gestpag", "E", 52, 43},
    {Pagina::Archivi, "Pagamenti - uscite", "gestpagU", "gestpag", "U", 52, 43},
    {Pagina::Archivi, "Pagamenti - scadenzario", "gestpagScad", "gestpagScad", "E", 79, 43},
    {Pagina::Tabelle, "Aliquote iva", "iva", "iva", "", 84, 49},
    {Pagina::Tabelle, "Comuni", "comuni", "comuni", "", 84, 49},
    {Pagina::Tabelle, "Conti", "conti", "conti", "", 84, 49},
    {Pagina::Tabelle, "Mezzi di pagamento", "mezpag", "mezpag", "", 84, 49},
    {Pagina::Tabelle, "Modalità di pagamento", "modpag", "modpag", "", 84, 49},
    {Pagina::Tabelle, "Prodotti", "prod", "prod", "", 84, 49},
    {Pagina::Tabelle, "Consegne", "consegne", "consegne", "", 84, 49},
};

// The three label colours are also the state of the tabs: Viola marks the current page, Bianco the
// label under the mouse, Grigio the rest. The mouse handlers and mostraPagina compare against
// these values, so they must stay distinct.
constexpr long Viola = ui::RGB(128, 0, 128);
constexpr long Bianco = ui::RGB(255, 255, 255);
constexpr long Grigio = ui::RGB(128, 128, 128);
constexpr long SfondoPulsanti = ui::RGB(179, 162, 202);

long colore(const QLabel* label)
{
    // Reads back the number colora stored rather than the palette, so it compares exactly with the
    // colour constants.
    return label->property("ForeColor").toLongLong();
}

void colora(QLabel* label, long colour)
{
    // The property and the palette must change together: the first is what colore reads, the
    // second what the user sees. A label coloured through its palette alone would keep its old
    // state.
    label->setProperty("ForeColor", qlonglong(colour));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::toQColor(colour));
    label->setPalette(palette);
}

// The code is one of a document type (the documents page).
bool documento(const QString& codice)
{
    // The first row with the code decides, which is enough because no code is used on two pages. A
    // code found in no row, the empty one included, counts as not a document.
    for (const Voce& voce : Voci)
        if (codice == QLatin1String(voce.codice))
            return voce.pagina == Pagina::Documenti;
    return false;
}

void tinta(QWidget* control, long background)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, ui::toQColor(background));
    palette.setColor(QPalette::Button, ui::toQColor(background));
    control->setPalette(palette);
    // Qt does not paint a child widget's own background from its palette unless this is set.
    control->setAutoFillBackground(true);
}

} // namespace

// The controls must exist before Form_Load fills them. azioni is kept by reference, so the object
// passed in has to outlive the window.
FrmSceltaFile::FrmSceltaFile(SceltaFileAzioni& azioni, QWidget* parent) : QWidget(parent), azioni_(azioni)
{
    setObjectName(QStringLiteral("FrmSceltaFile"));
    buildControls();
    Form_Load();
}

FrmSceltaFile::~FrmSceltaFile() = default;

void FrmSceltaFile::buildControls()
{
    setWindowFlag(Qt::Dialog);
    tinta(this, ui::BackColour);
    setFont(ui::programFont());

    using core::make;
    Frame1 = make<QGroupBox>(this, QStringLiteral("Frame1"), {}, 135, 75, 5235, 3465);
    tinta(Frame1, ui::BackColour);
    // Without tracking Qt reports mouse moves only while a button is held. The frame is watched as
    // well as the labels, so that leaving a label for the bare frame removes its highlight.
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);

    QFont bold = ui::programFont(true);
    bold.setPointSizeF(9.75);
    auto makeLabel = [&](const char* name, const char* caption, const char* tip, int left) {
        auto* label = make<QLabel>(Frame1, QString::fromLatin1(name), QString::fromLatin1(caption), left, 165, 1320, 300);
        label->setToolTip(QString::fromLatin1(tip));
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        // All three labels start as current; the first mostraPagina, run when the window is shown,
        // turns the two others grey.
        colora(label, Viola);
        return label;
    };
    lblDocumenti = makeLabel("lblDocumenti", "Documenti", "Visualizza documenti (ALT+D)", 60);
    lblArchivi = makeLabel("lblArchivi", "Archivi", "Visualizza archivi (ALT+R)", 1417);
    lblTabelle = makeLabel("lblTabelle", "Tabelle", "Visualizza tabelle (ALT+T)", 2760);

    ImageList1 = make<widgets::ImageList>(this, QStringLiteral("ImageList1"));
    auto makeList = [&](const char* name) {
        auto* list = make<widgets::ListView>(Frame1, QString::fromLatin1(name), {}, 60, 515, 5100, 2850);
        // The same image list serves small and large icons, so the one index associaIcone finds is
        // good for both.
        list->setSmallIcons(ImageList1);
        list->setIcons(ImageList1);
        connect(list, &widgets::ListView::ItemClick, this, [this](widgets::ListItem& item) {
            guarded(QStringLiteral("FrmSceltaFile_LstVw_ItemClick"), [&] { itemClick(item.text()); });
        });
        // A double click carries no item of its own to ScegliDoc: it opens whatever code itemClick
        // stored last.
        connect(list, &widgets::ListView::DblClick, this, &FrmSceltaFile::ScegliDoc);
        // The event filter is not installed on the lists, so this signal clears the label
        // highlight when the mouse moves onto one of them.
        connect(list, &widgets::ListView::MouseMove, this, &FrmSceltaFile::SetColoriLabel2);
        return list;
    };
    LstVwDoc = makeList("LstVwDoc");
    LstVwArchivi = makeList("LstVwArchivi");
    LstVwTabelle = makeList("LstVwTabelle");

    auto makeHeading = [&](const char* name, const char* caption, int left, int top) {
        QLabel* label = core::heading(this, QString::fromLatin1(name), QString::fromLatin1(caption), left, top);
        colora(label, Viola);
        return label;
    };
    Label2 = makeHeading("Label2", "ANNO:", 5722, 600);
    cmbAnno = make<QComboBox>(this, QStringLiteral("cmbAnno"), {}, 5490, 885, 1065, 315);
    // Connected before Form_Load fills the years, so a year that becomes current during the
    // filling already loads its accounts.
    connect(cmbAnno, &QComboBox::currentIndexChanged, this, [this] {
        guarded(QStringLiteral("FrmSceltaFile_cmbAnno_Click"), [&] { cmbAnno_Click(); });
    });
    Label1 = makeHeading("Label1", "CONTO:", 5662, 1425);
    cmbConti = make<QComboBox>(this, QStringLiteral("cmbConti"), {}, 5490, 1710, 1065, 315);

    auto makeButton = [&](const char* name, const char* caption, int left, int top) {
        auto* button = make<QPushButton>(this, QString::fromLatin1(name), QString::fromLatin1(caption), left, top, 1005, 480);
        button->setFont(ui::programFont(true));
        tinta(button, SfondoPulsanti);
        return button;
    };
    cmdOk = makeButton("cmdOk", "&Ok", 5520, 2355);
    cmdAnnulla = makeButton("cmdAnnulla", "&Annulla", 5505, 2955);
    // Enter on a list (or anywhere but "&Annulla") chooses as "&Ok" does,
    // Escape closes as the close box (and "&Annulla") does.
    core::setDialogButtons(this, cmdOk, core::EscapeKey::Closes);
    connect(cmdOk, &QPushButton::clicked, this, &FrmSceltaFile::ScegliDoc);
    // Goes through close() rather than hide(), so that closeEvent can save the window's settings.
    connect(cmdAnnulla, &QPushButton::clicked, this, &QWidget::close);

    // Toolbar1 is needed only as an argument of the icon loading; its hidden parent keeps it out
    // of sight.
    frHide = make<QGroupBox>(this, QStringLiteral("frHide"));
    frHide->hide();
    Toolbar1 = make<widgets::Toolbar>(frHide, QStringLiteral("Toolbar1"));

    // Alt+D, Alt+R and Alt+T wherever the focus is in the window.
    const QList<QPair<QKeySequence, void (FrmSceltaFile::*)()>> pages = {
        {QKeySequence(Qt::ALT | Qt::Key_D), &FrmSceltaFile::VisLsvwDoc},
        {QKeySequence(Qt::ALT | Qt::Key_R), &FrmSceltaFile::VisLsvwArch},
        {QKeySequence(Qt::ALT | Qt::Key_T), &FrmSceltaFile::VisLsvwTabelle}};
    for (const auto& [keys, show] : pages) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, show);
    }
}

bool FrmSceltaFile::modoNuovo() const
{
    // Read from the global at each call, not kept: the title and icons are settled in Form_Load,
    // while the year box and the final opening ask again later.
    return ModGlobali::OperazioneCorrente == QLatin1String("ins");
}

void FrmSceltaFile::Form_Load()
{
    guarded(QStringLiteral("FrmSceltaFile_Form_Load"), [&] {
        const int width = 6760;
        const int height = 4020;
        core::fixedBorder(this, width, height);
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                                     QString::number(width), QString::number(height));
        ModGenerale::CenterForm(this, parentWidget());
        setWindowTitle(modoNuovo() ? QStringLiteral("Nuovo...") : QStringLiteral("Apri..."));
        // Has to come before the items are added: associaIcone searches ImageList1 by key, and
        // with an empty list each item would be left without an icon.
        CaricaIcone(ImageList1);
        if (modoNuovo())
            AssociaIconeNew();
        else
            AssociaIconeOpen();
        for (widgets::ListView* list : {LstVwDoc, LstVwArchivi, LstVwTabelle})
            list->setView(widgets::ListViewStyle::List);
        // New mode has no year to choose, so the accounts are filled at once with 0 for the year.
        // In Open mode just the years are filled here, and cmbAnno_Click fills the accounts when
        // the current year changes.
        if (modoNuovo())
            ModDocumenti::FillComboConti(cmbConti, 0, 0);
        else
            ModDocumenti::FillComboAnni(cmbAnno);
        // Items count from 1. itemClick is called directly, so the choice is set to "F" without
        // relying on the selection to raise ItemClick.
        if (LstVwDoc->itemCount() > 0) {
            LstVwDoc->setSelectedItem(&LstVwDoc->item(1));
            itemClick(LstVwDoc->item(1).text());
        }
    });
}

void FrmSceltaFile::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void FrmSceltaFile::Form_Activate()
{
    guarded(QStringLiteral("FrmSceltaFile_Form_Activate"), [&] {
        // visTab_ picks the page shown: "arc" for archives, "tab" for tables, and the documents
        // page for any other value, the empty one included.
        if (visTab_ == QLatin1String("arc"))
            VisLsvwArch();
        else if (visTab_ == QLatin1String("tab"))
            VisLsvwTabelle();
        else
            VisLsvwDoc();
    });
}

void FrmSceltaFile::closeEvent(QCloseEvent* event)
{
    guarded(QStringLiteral("FrmSceltaFile_Form_Unload"), [&] {
        if (ModGlobali::SALVA_IMPO_FORM)
            ModGenerale::SaveSettingsForm(this);
    });
    QWidget::closeEvent(event);
}

bool FrmSceltaFile::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        // The labels are told apart by their caption, which SetColoriLabel compares, so the three
        // captions must differ.
        if (auto* label = qobject_cast<QLabel*>(watched))
            SetColoriLabel(label->text());
        else if (watched == Frame1)
            SetColoriLabel2();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // The page changes on release of the mouse button. The event is not consumed: the base
        // class call below lets the label handle it as well.
        if (watched == lblDocumenti)
            VisLsvwDoc();
        else if (watched == lblArchivi)
            VisLsvwArch();
        else if (watched == lblTabelle)
            VisLsvwTabelle();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Pages and their labels ------------------------------------------------

void FrmSceltaFile::SetColoriLabel(const QString& nome)
{
    guarded(QStringLiteral("FrmSceltaFile_SetColoriLabel"), [&] {
        QLabel* const labels[] = {lblDocumenti, lblArchivi, lblTabelle};
        QLabel* over = nullptr;
        for (QLabel* label : labels)
            if (label->text() == nome)
                over = label;
        if (!over)
            return;
        // The current page's label keeps its colour under the mouse. Another one turns white, and
        // a label still white from before goes back to grey, which covers a mouse passing straight
        // from one label to the next.
        if (colore(over) != Viola) {
            colora(over, Bianco);
            for (QLabel* other : labels)
                if (other != over && colore(other) == Bianco)
                    colora(other, Grigio);
            return;
        }
        colora(over == lblArchivi ? lblDocumenti : lblArchivi, Grigio);
    });
}

void FrmSceltaFile::SetColoriLabel2()
{
    // Ends the hover state: whatever is not the current page becomes grey, and the current page's
    // label is left alone.
    for (QLabel* label : {lblDocumenti, lblArchivi, lblTabelle})
        if (colore(label) != Viola)
            colora(label, Grigio);
}

void FrmSceltaFile::VisLsvwDoc()
{
    guarded(QStringLiteral("FrmSceltaFile_VisLsvwDoc"), [&] { mostraPagina(lblDocumenti, LstVwDoc, true); });
}

void FrmSceltaFile::VisLsvwArch()
{
    guarded(QStringLiteral("FrmSceltaFile_VisLsvwArch"), [&] { mostraPagina(lblArchivi, LstVwArchivi, false); });
}

void FrmSceltaFile::VisLsvwTabelle()
{
    guarded(QStringLiteral("FrmSceltaFile_VisLsvwTabelle"), [&] { mostraPagina(lblTabelle, LstVwTabelle, false); });
}

void FrmSceltaFile::mostraPagina(QLabel* label, widgets::ListView* list, bool documenti)
{
    colora(label, Viola);
    // Only the label that was current is turned grey here. One that is white because the mouse is
    // over it stays white until the mouse handlers change it.
    for (QLabel* other : {lblDocumenti, lblArchivi, lblTabelle})
        if (other != label && colore(other) == Viola)
            colora(other, Grigio);
    // Each list is placed from lblDocumenti, whichever page is shown, so all of them appear in the
    // same spot below the row of labels.
    list->move(lblDocumenti->x(), lblDocumenti->y() + lblDocumenti->height() + widgets::twips(50));
    for (widgets::ListView* other : {LstVwDoc, LstVwArchivi, LstVwTabelle})
        other->setVisible(other == list);
    // Comes after the others are hidden, because Qt moves the focus elsewhere when the widget
    // holding it is hidden.
    list->setFocus();
    // Makes the row selected on this page the choice again; otherwise Ok could still open the item
    // last clicked on the page just left.
    if (widgets::ListItem* selected = list->selectedItem())
        itemClick(selected->text());
    Label1->setVisible(documenti);
    cmbConti->setVisible(documenti);
    // The account matters for documents in both modes, the year only when opening existing ones: a
    // new document takes the current year.
    Label2->setVisible(documenti && !modoNuovo());
    cmbAnno->setVisible(documenti && !modoNuovo());
}

void FrmSceltaFile::itemClick(const QString& text)
{
    for (const Voce& voce : Voci)
        if (text == QString::fromUtf8(voce.testo)) {
            // A row without a movement leaves the old value standing. That does no harm, since
            // apriArchivio reads movimento_ for "gestpag" alone and both rows with that code set
            // it: "Pagamenti - uscite" stores "U".
            if (*voce.movimento)
                movimento_ = QString::fromLatin1(voce.movimento);
            scelta_ = QString::fromLatin1(voce.codice);
            return;
        }
}

void FrmSceltaFile::cmbAnno_Click()
{
    // Text that is empty or no number converts to 0, the same year Form_Load passes in New mode.
    ModDocumenti::FillComboConti(cmbConti, cmbAnno->currentText().toLong(), 0);
}

// ---- Icons -------------------------------------------------------------------

void FrmSceltaFile::CaricaIcone(widgets::ImageList* imageList)
{
    guarded(QStringLiteral("FrmSceltaFile_CaricaIcone"), [&] {
        modEnumResIcons::IconSize = 32;
        modEnumResIcons::IconDepth = 4;
        ModToolBar::GetIconsFromLibrary(imageList, Toolbar1, true);
        modEnumResIcons::IconSize = 32;
        modEnumResIcons::IconDepth = 16;
        ModToolBar::GetIconsFromLibrary(imageList, Toolbar1, false);
    });
}

void FrmSceltaFile::AssociaIconeOpen()
{
    guarded(QStringLiteral("FrmSceltaFile_AssociaIconeOpen"), [&] { associaIcone(false); });
}

void FrmSceltaFile::AssociaIconeNew()
{
    guarded(QStringLiteral("FrmSceltaFile_AssociaIconeNew"), [&] { associaIcone(true); });
}

// An item whose icon the library lacks is listed without one.
void FrmSceltaFile::associaIcone(bool nuove)
{
    for (const Voce& voce : Voci) {
        widgets::ListView* list = voce.pagina == Pagina::Documenti ? LstVwDoc
                                  : voce.pagina == Pagina::Archivi ? LstVwArchivi
                                                                   : LstVwTabelle;
        // For "Fattura" this gives "#26" when opening and "#47" in New mode.
        const QString key = QStringLiteral("#") + QString::number(nuove ? voce.iconaNuovo : voce.iconaApri);
        // Images count from 1, so 0 can stand for not found. The search does not stop at a match:
        // should a key occur twice, the last image is taken.
        int found = 0;
        for (int image = 1; image <= ImageList1->count(); ++image)
            if (ImageList1->item(image).key() == key)
                found = image;
        const widgets::ImageRef icon = found ? widgets::ImageRef(found) : widgets::ImageRef();
        list->addItem(QString::fromLatin1(voce.chiave), QString::fromUtf8(voce.testo), icon, icon);
    }
}

// ---- The choice --------------------------------------------------------------

void FrmSceltaFile::ScegliDoc()
{
    guarded(QStringLiteral("FrmSceltaFile_ScegliDoc"), [&] {
        if (scelta_.isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessun documento o archivio selezionato."));
            return;
        }
        // A year is asked for only when existing documents are to be listed, as it becomes part of
        // their filter. Archives, tables and new documents go on without one.
        if (documento(scelta_) && !modoNuovo() && cmbAnno->currentText().isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare un anno."));
            return;
        }
        // The window is hidden first so that it does not stand in front of what is being opened,
        // but closed only afterwards, because eseguiScelta still reads its choice and combo boxes.
        // Qt sends the close event to a hidden widget too, so closeEvent still runs.
        hide();
        eseguiScelta();
        close();
    });
}

void FrmSceltaFile::eseguiScelta()
{
    if (documento(scelta_))
        apriDocumento(scelta_);
    else
        apriArchivio(scelta_);
}

void FrmSceltaFile::apriDocumento(const QString& codice)
{
    const QString conto = cmbConti->currentText();
    // Two-letter codes are the incoming documents. In New mode the "e" is dropped, since the
    // separate call already says so: "Fe" becomes ApriDocEntrata with "F".
    const bool entrata = codice.size() == 2;
    if (modoNuovo()) {
        const long annoCorrente = vb::Year(vb::Today());
        if (entrata)
            azioni_.ApriDocEntrata(codice.left(1), conto, annoCorrente, 0);
        else
            azioni_.ApriDoc(codice, conto, annoCorrente, 0);
        return;
    }
    // ScegliDoc has already refused an empty year. The code goes to the filter whole, so "F" and
    // "Fe" stay distinct in the list that opens.
    const long anno = cmbAnno->currentText().toLong();
    azioni_.ApriGrigliaDoc(azioni_.ImpostaFiltroGrigliaDoc(codice, conto, anno));
}

void FrmSceltaFile::apriArchivio(const QString& codice)
{
    // Read once before anything is opened, so that a change of the global during the calls below
    // cannot alter the follow-up.
    const bool nuovo = modoNuovo();
    // The follow-up of New mode goes to the list just opened or brought
    // forward, found by its tag: never to another window that came in front
    // meanwhile.
    auto nuovoRecord = [&](const char* tag) {
        if (!nuovo)
            return;
        // When no window carries the tag nothing follows. The tag must belong to a ListWindow; the
        // places window has another interface and is handled in its own branch.
        if (QWidget* list = Forms::withTag(QLatin1String(tag)))
            windowmembers::as<ListWindow>(list).NuovoRecord();
    };
    if (codice == QLatin1String("anag")) {
        azioni_.CaricaAnag(QString());
        nuovoRecord("frmAnagrafica");
    } else if (codice == QLatin1String("art")) {
        azioni_.CaricaArt(QString());
        nuovoRecord("frmArticoli");
    } else if (codice == QLatin1String("descrlib")) {
        azioni_.CaricaDescrLib();
        nuovoRecord("frmDescrLib");
    } else if (codice == QLatin1String("gestpag") || codice == QLatin1String("gestpagScad")) {
        // The schedule uses movement "E" whatever movimento_ holds. The plain payments use the
        // movement of the row clicked, so "Pagamenti - uscite" filters with "U" and false.
        const bool scadenzario = codice == QLatin1String("gestpagScad");
        azioni_.CaricaPagamenti(azioni_.ImpostaFiltroPag(scadenzario ? QStringLiteral("E") : movimento_, scadenzario, 0, 0));
        if (nuovo)
            azioni_.CaricaModPag(Forms::withTag(QStringLiteral("frmPagamenti")));
    } else if (codice == QLatin1String("comuni")) {
        // The list of places opens on the default place held in the settings globals. In New mode
        // the entry window for a Comune is opened from it, through PlacesWindow instead of
        // NuovoRecord.
        azioni_.CaricaComuni(ModGlobali::PAESE, ModGlobali::REGIONE, ModGlobali::PROVINCIA, ModGlobali::COMUNE);
        if (QWidget* places = Forms::withTag(QStringLiteral("frmComuni")); nuovo && places)
            windowmembers::as<PlacesWindow>(places).ApriModComuni(QStringLiteral("Comune"), QStringLiteral("ins"));
    } else if (codice == QLatin1String("mezpag")) {
        azioni_.CaricaMezPag();
        nuovoRecord("frmMezPag");
    } else if (codice == QLatin1String("modpag")) {
        azioni_.CaricaModalPag();
        nuovoRecord("frmModalPag");
    } else if (codice == QLatin1String("conti")) {
        azioni_.CaricaConti();
        nuovoRecord("frmConti");
    } else if (codice == QLatin1String("iva")) {
        azioni_.CaricaIVA();
        nuovoRecord("frmAliquoteIVA");
    } else if (codice == QLatin1String("prod")) {
        azioni_.CaricaProd(QString());
        nuovoRecord("frmProdotti");
    } else if (codice == QLatin1String("consegne")) {
        azioni_.CaricaConsegna();
        nuovoRecord("frmConsegne");
    }
}
