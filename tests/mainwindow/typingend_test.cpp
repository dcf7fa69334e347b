// A save given from the main window while the user is still in a box whose
// leaving fills other boxes: the box is left first, as if the user had
// pressed Tab, and the save stores what the window then shows, with no
// question afterwards. Each such box of the editors, by each way of giving
// Salva.

#include "documentflow.h"
#include "hubsandbox.h"
#include "savecommands.h"

#include "core/childwindows.h"
#include "core/numberingsetup.h"
#include "documents/FrmDocumento.h"
#include "documents/frmDettaglio.h"
#include "places/frmComuni.h"
#include "registry/frmModAnag.h"
#include "tables/frmArticoli.h"
#include "tables/frmDescrLib.h"
#include "tables/frmModArt.h"
#include "tables/frmModDescrLib.h"
#include "platform/widgets/toolbar.h"
#include "support/boxtyping.h"
#include "explorer/walk/hand.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// A box, what is typed into it, and what the save stores once its leaving
// has run (worked out by hand).
struct TypedBox {
    const char* name;
    const char* typed;
    QStringList stored;
};

void PrintTo(const TypedBox& c, std::ostream* out)
{
    *out << c.name;
}

using savecommands::SaveCommand;
using savecommands::saveCommands;

const TypedBox boxes[] = {
    // The article's code fills its printed code.
    {"ArticleCode", "VITE10", {"VITE10|VITE10"}},
    // The free description's code fills its printed code.
    {"DescriptionCode", "NOTA1", {"NOTA1|NOTA1"}},
    // The line's quantity: 3 at 10,00 is 30,00.
    {"LineQuantity", "3", {"3|10|30"}},
    // The line's price with VAT: 12,20 at 22% is 10,00 before it.
    {"LineGrossPrice", "12,20", {"1|10|10"}},
    // The line's discount: 10% off 10,00 is 9,00.
    {"LineDiscount", "10", {"1|10|9"}},
    // A party's town fills its postal code, country, region and province.
    {"PartyTown", "ROMA", {"ROMA|00100|I|LA|RM"}},
};

// The running main window, where the user types into the boxes of its
// editors.
class TypingFlow : public linesflow::DocumentFlow {
protected:
    void SetUp() override
    {
        linesflow::DocumentFlow::SetUp();
        main->show();
        QApplication::setActiveWindow(main);
    }

    // The user clicks into box and types text over what it holds; the
    // cursor stays there.
    static void typeIn(QWidget* box, const char* text)
    {
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), box);
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        QTest::keyClicks(box, QString::fromUtf8(text));
    }

    // The box of the case, in the window it belongs to, with what the save
    // needs besides it filled in; the query of what the save stores.
    QString openAndType(const TypedBox& c)
    {
        const QString name = QString::fromLatin1(c.name);
        if (name == QLatin1String("ArticleCode") || name == QLatin1String("DescriptionCode")) {
            const bool article = name == QLatin1String("ArticleCode");
            if (article)
                main->CaricaArt(QString());
            else
                main->CaricaDescrLib();
            auto* list = dynamic_cast<FinestraElenco*>(main->ActiveForm());
            EXPECT_NE(list, nullptr);
            list->NuovoRecord();
            auto* editor = dynamic_cast<SchedaArticolo*>(main->ActiveForm());
            EXPECT_NE(editor, nullptr);
            editor->txtDescrizione->setPlainText(QStringLiteral("Riga libera"));
            typeIn(editor->txtArt_ID, c.typed);
            return QStringLiteral("SELECT ART_ID, ALIAS FROM ARTICOLI WHERE TIPOLOGIA=%1").arg(article ? 0 : 2);
        }
        if (name == QLatin1String("PartyTown"))
            return typeTown(c.typed);
        main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0);
        document_ = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        EXPECT_NE(document_, nullptr);
        main->menuClick(QStringLiteral("mnuDocumentoDettaglioAggiungi"));
        auto* editor = dynamic_cast<frmDettaglio*>(main->ActiveForm());
        EXPECT_NE(editor, nullptr);
        boxtyping::type(editor->txtDescrizione, QStringLiteral("Vite"));
        boxtyping::typeInCombo(editor->cboAliquoteIVA, QStringLiteral("22"));
        if (name == QLatin1String("LineGrossPrice"))
            editor->chkIvaInclusa->click();   // the price is typed with its VAT
        else
            boxtyping::type(editor->txtPrezzo, QStringLiteral("10,00"));
        QWidget* box = name == QLatin1String("LineQuantity")     ? editor->txtQuantita
                       : name == QLatin1String("LineGrossPrice") ? editor->txtPrezzoLordo
                                                                  : editor->txtSconto;
        typeIn(box, c.typed);
        return {};
    }

    // A new party's first address, its town typed with the look-up of the
    // town's place on.
    QString typeTown(const char* typed)
    {
        ModGlobali::TROVA_DATI_COMUNE = true;
        main->CaricaAnag(QString());
        auto* list = dynamic_cast<FinestraElenco*>(main->ActiveForm());
        EXPECT_NE(list, nullptr);
        list->NuovoRecord();
        auto* editor = dynamic_cast<frmModAnag*>(main->ActiveForm());
        EXPECT_NE(editor, nullptr);
        editor->txtRagione_sociale->setText(QStringLiteral("Acme"));
        editor->GeneraID();
        editor->VisLblRecapiti();
        for (int row = 1; row < editor->fxgRec->rows(); ++row)
            if (editor->fxgRec->textMatrix(row, 1) == QLatin1String("R"))
                editor->fxgRec->setRow(row);
        editor->fxgRec->setFocus();
        editor->Inserisci();
        editor->txtIndirizzo->setText(QStringLiteral("Via Po"));
        for (QLineEdit* box : {editor->txtPaese, editor->txtRegione, editor->txtProvincia, editor->txtCap})
            box->clear();
        typeIn(editor->txtCitta, typed);
        return QStringLiteral("SELECT CITTA, CAP, PAESE, REGIONE, PROVINCIA FROM RECAPITI");
    }

    // The lines the document window holds: quantity, price and amount.
    QStringList documentLines() const
    {
        QStringList lines;
        documents::LineSet& set = document_->rsDett();
        for (set.moveFirst(); !set.eof(); set.moveNext()) {
            QStringList fields;
            for (const char* field : {"QUANTITA", "PREZZO", "IMPORTO"})
                fields << set.fields(QString::fromLatin1(field)).value().toString();
            lines << fields.join(u'|');
        }
        return lines;
    }

    QStringList told() const
    {
        QStringList texts;
        for (const auto& record : ui.shown())
            texts << record.text;
        return texts;
    }

    FrmDocumento* document_ = nullptr;
};

class SaveWhileTyping : public TypingFlow, public testing::WithParamInterface<std::tuple<TypedBox, SaveCommand>> {};

TEST_P(SaveWhileTyping, LeavesTheBoxFirst)
{
    const auto& [c, command] = GetParam();
    const QString query = openAndType(c);
    ASSERT_FALSE(HasFailure());
    command.give(*main);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(query.isEmpty() ? documentLines() : programRows(query), c.stored);
    EXPECT_TRUE(told().isEmpty()) << told().join(u'|').toStdString();
}

// An editor closed by its close box while the user is still in the code,
// Yes to its question: the question and the save take the printed code that
// leaving the code fills.
using CloseWhileTyping = SaveWhileTyping;

TEST_F(CloseWhileTyping, TheCloseBoxLeavesTheCodeFirst)
{
    for (const TypedBox& c : {boxes[0], boxes[1]}) {
        SCOPED_TRACE(c.name);
        const QString query = openAndType(c);
        QWidget* editor = main->ActiveForm();
        ASSERT_NE(editor, nullptr);
        const qsizetype before = ui.shown().size();
        ui.answerMessage(ui::vbYes);
        EXPECT_TRUE(childwindows::close(editor));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(programRows(query), c.stored);
        EXPECT_EQ(ui.shown().size(), before + 1) << "the closing question only";
    }
}

// A town that is not known, typed into a new party's address with the
// settings that open the places window for it; the user still in the town
// when a command comes.
class UnknownTown : public TypingFlow {
protected:
    void SetUp() override
    {
        TypingFlow::SetUp();
        ModGlobali::APRI_GEST_COMUNI = true;
        ModGlobali::PAESE = QStringLiteral("I");
        ModGlobali::REGIONE = QStringLiteral("LA");
        ModGlobali::PROVINCIA = QStringLiteral("RM");
        ModGlobali::COMUNE = QStringLiteral("ROMA");
        execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                               "VALUES ('I', 'LA', 'RM', 'ANZIO', '00042')"));
        query_ = typeTown("XYZVILLE");
        editor = dynamic_cast<frmModAnag*>(main->ActiveForm());
        ASSERT_NE(editor, nullptr);
    }

    void TearDown() override
    {
        // A test that failed half-way leaves the editor asking nothing.
        if (editor)
            editor->AnagModificata = editor->RecModificato = editor->RubrModificato = false;
        TypingFlow::TearDown();
    }

    // The places window in front, open for the editor.
    frmComuni* placesForTheEditor() const
    {
        auto* places = dynamic_cast<frmComuni*>(main->ActiveForm());
        if (places) {
            EXPECT_EQ(places->richiedente(), editor.data());
        }
        return places;
    }

    // The user picks town in the places window, by its Inserisci button.
    static void pick(frmComuni& places, const QString& town)
    {
        for (int row = 1; row < places.fxg()->rows(); ++row)
            if (places.fxg()->textMatrix(row, 1) == town)
                places.fxg()->setRow(row);
        ASSERT_EQ(places.cella(1), town);
        places.Toolbar(QStringLiteral("Inserisci"));
        QApplication::processEvents();
    }

    // The parties and the addresses stored.
    QStringList stored() const
    {
        return programRows(QStringLiteral("SELECT RAGIONE_SOCIALE FROM ANAGRAFICA")) + programRows(query_);
    }

    QString query_;
    QPointer<frmModAnag> editor;
};

// The ways of giving a command that closes the editor with its address:
// the save's, and the editor's close box (Yes to its question).
struct Way {
    const char* name;
    bool closeBox;
};

void PrintTo(const Way& way, std::ostream* out)
{
    *out << way.name;
}

class UnknownTownCommand : public UnknownTown, public testing::WithParamInterface<Way> {
protected:
    void give(const Way& way)
    {
        if (way.closeBox) {
            auto* frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
            ASSERT_NE(frame, nullptr);
            ASSERT_TRUE(explorer::hand::press(frame, explorer::hand::closeButton(frame).center()));
        } else {
            for (const SaveCommand& command : saveCommands)
                if (qstrcmp(command.name, way.name) == 0)
                    command.give(*main);
        }
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // On a desktop a menu that closes hands the activation back to the
        // window under it; the offscreen platform leaves it with the hidden
        // menu, where no key the test sends next would arrive.
        QWidget* active = QApplication::activeWindow();
        if (active && !active->isVisible()) {
            main->activateWindow();
            QApplication::processEvents();
        }
    }
};

const Way ways[] = {{"MenuItem", false}, {"MenuKeys", false}, {"ToolbarButton", false}, {"CloseBox", true}};

// The command waits for the user in the places window, and given again
// after a town picked there it stores the town picked with its place.
TEST_P(UnknownTownCommand, WaitsForThePlacesWindowAndStoresThePlacePickedThere)
{
    const Way& way = GetParam();
    give(way);
    ASSERT_FALSE(editor.isNull()) << "the editor closed";
    EXPECT_EQ(stored(), QStringList());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu stayed down";
    EXPECT_TRUE(told().isEmpty()) << told().join(u'|').toStdString();
    frmComuni* places = placesForTheEditor();
    ASSERT_NE(places, nullptr) << "the places window is not in front";

    pick(*places, QStringLiteral("ANZIO"));
    EXPECT_EQ(main->ActiveForm(), editor.data());
    EXPECT_EQ(editor->txtCitta->text(), QStringLiteral("ANZIO"));
    if (way.closeBox)
        ui.answerMessage(ui::vbYes);
    give(way);
    EXPECT_TRUE(editor.isNull()) << "the editor stayed open";
    EXPECT_EQ(stored(), (QStringList{"Acme", "ANZIO|00042|I|LA|RM"}));
    EXPECT_EQ(told().size(), way.closeBox ? 1 : 0) << told().join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(PartyTown, UnknownTownCommand, testing::ValuesIn(ways),
                         [](const auto& info) { return std::string(info.param.name); });

// Back in the editor with nothing picked, the command given again runs, on
// the town as typed; the places window does not open again.
TEST_F(UnknownTown, TheCommandGivenAgainWithNothingPickedRuns)
{
    main->menuItem(QStringLiteral("mnuFileSalva"))->trigger();
    ASSERT_FALSE(editor.isNull());
    QPointer<frmComuni> places = placesForTheEditor();
    ASSERT_FALSE(places.isNull());
    bringForward(editor);
    ASSERT_EQ(QApplication::focusWidget(), editor->txtCitta) << "the user is not back in the town";
    main->menuItem(QStringLiteral("mnuFileSalva"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(stored(), (QStringList{"Acme", "XYZVILLE||||"}));
    EXPECT_TRUE(told().isEmpty()) << told().join(u'|').toStdString();
}

// A town picked for an editor closed since is told, and goes nowhere.
TEST_F(UnknownTown, APlacePickedForAnEditorClosedSinceIsToldAndWritesNothing)
{
    // Left with Tab, the town opens the places window for the editor.
    QTest::keyClick(editor->txtCitta, Qt::Key_Tab);
    QPointer<frmComuni> places = placesForTheEditor();
    ASSERT_FALSE(places.isNull());
    ui.answerMessage(ui::vbNo);
    ASSERT_TRUE(childwindows::close(editor));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(editor.isNull());
    ASSERT_FALSE(places.isNull());

    ui.answerMessage(ui::vbOK);
    pick(*places, QStringLiteral("ANZIO"));
    ASSERT_EQ(told().size(), 2);
    EXPECT_TRUE(told().front().startsWith(QStringLiteral("Salvare l'anagrafica"))) << told().front().toStdString();
    EXPECT_EQ(told().back(),
              QStringLiteral("La finestra che ha aperto l'elenco è stata chiusa: la scelta non è stata inserita."));
    EXPECT_EQ(stored(), QStringList());
    // A second pick goes as a pick no window asked for: to no window here.
    pick(*places, QStringLiteral("ANZIO"));
    EXPECT_EQ(told().size(), 2);
}

// The places window already open and brought in front again by another
// unknown town takes the keys where the user left them: Enter picks.
TEST_F(UnknownTown, ThePlacesWindowBroughtInFrontAgainTakesTheKeys)
{
    QTest::keyClick(editor->txtCitta, Qt::Key_Tab);
    QPointer<frmComuni> places = placesForTheEditor();
    ASSERT_FALSE(places.isNull());
    QPointer<QWidget> keys = QApplication::focusWidget();
    ASSERT_TRUE(keys && places->isAncestorOf(keys)) << "the places window opened without the keys";

    bringForward(editor);
    editor->txtCitta->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), editor->txtCitta);
    editor->txtCitta->clear();
    QTest::keyClicks(editor->txtCitta, QStringLiteral("ZZZVILLE"));
    QTest::keyClick(editor->txtCitta, Qt::Key_Tab);
    ASSERT_EQ(placesForTheEditor(), places.data());
    EXPECT_EQ(QApplication::focusWidget(), keys.data()) << "the keys stayed away from the places window";

    const QString town = places->cella(1);
    ASSERT_FALSE(town.isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(editor->txtCitta->text(), town);
}

INSTANTIATE_TEST_SUITE_P(Editors, SaveWhileTyping, testing::Combine(testing::ValuesIn(boxes), testing::ValuesIn(saveCommands)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
                         });

} // namespace
