// What the editors point at, in the running main window: a change of an
// account's code moves its incoming documents' files with the rows; a place
// deleted from the places window reaches the editors of it and of the places
// below it; a product deleted from its list reaches the party editors that
// link it; the account editor is reached by the account it stores, not by the
// code typed; a save whose record is gone says so; and a document is filed
// only under an account of the year of its date.

#include "accountrename.h"
#include "hubsandbox.h"

#include "core/attachments.h"
#include "core/numberingsetup.h"
#include "documents/FrmDocumento.h"
#include "incoming/frmDocEntrata.h"
#include "incoming/incomingdocument.h"
#include "places/frmComuni.h"
#include "places/frmModComuni.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "registry/frmAnagrafica.h"
#include "registry/frmModAnag.h"
#include "registry/frmProdotti.h"
#include "startup/settingsload.h"
#include "tables/frmModalPag.h"
#include "support/pickerkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>

namespace {

const QString Kept = QStringLiteral("modifiche non salvate");

class PointedRecords : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        ModApertura::ModDatabase();
        ModApertura::CaricaGlobali();
        ModGlobali::SALVA_IMPO_FORM = false;
        ModGlobali::IVA = QStringLiteral("22%");
        main->show();
    }

    void TearDown() override
    {
        closeAll();
        hub::HubTest::TearDown();
        ModGlobali::DirFileAllegati.clear();
        vb::setClock({});
    }

    // Every window closes asking nothing: a view-only user has nothing to save.
    void closeAll()
    {
        ModGlobali::LivelloUtente = 1;
        dropUnsavedDocuments();
        for (QWidget* window : Forms::loaded())
            if (auto* editor = qobject_cast<frmModAnag*>(window))
                editor->AnagModificata = editor->RecModificato = editor->RubrModificato = false;
        main->closeChildWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModGlobali::LivelloUtente = 3;
    }

    template <class Window>
    Window* active() const
    {
        return dynamic_cast<Window*>(main->ActiveForm());
    }

    static QString stored(const QString& sql) { return programRows(sql).join(QLatin1Char('|')); }

    template <class Window>
    static bool loaded(const QPointer<Window>& window)
    {
        return window && Forms::loaded().contains(window.data());
    }

    static void selectRow(widgets::FlexGrid* grid, int col, const QString& text)
    {
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, col) == text && grid->rowHeight(r) > 0) {
                grid->setRow(r);
                return;
            }
        ADD_FAILURE() << "no row " << text.toStdString();
    }

    // The account of the year with its counters.
    static void account(long anno, const QString& codice)
    {
        execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO, DESCRIZIONE, CHAR_SEPARAZIONE, "
                               "PRE_FATT_NUM, VISIBILE) VALUES ('%1', %2, 'Conto %1', '/', 0, -1)")
                    .arg(codice)
                    .arg(anno));
        execute(QStringLiteral("INSERT INTO NUMERAZIONE (ANNO, CONTO_ID, F, R, N, B, O, P) VALUES (%2, '%1', 1, 1, 1, 1, "
                               "1, 1)")
                    .arg(codice)
                    .arg(anno));
    }
};

// ---------------------------------------------------------------------------
// A change of code moves the incoming documents' files

class RecodedFiles : public PointedRecords {
protected:
    void SetUp() override
    {
        PointedRecords::SetUp();
        base = makeFolder(QStringLiteral("allegati"));
        ModGlobali::DirFileAllegati = base;
        // The third document repeats the first one's number and date: its
        // files keep apart under a name of their own.
        for (const char* number : {"5", "6", "5"})
            execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ANA_ID, ALIAS, "
                                   "TOT_FATT) VALUES ('F', '001', '%1', '2011-03-01', 2011, 1, 'ROSSI', 0)")
                        .arg(QLatin1String(number)));
        const QStringList ids = programRows(QStringLiteral("SELECT FATT_ID FROM DOC_ENTRATA ORDER BY FATT_ID"));
        first = ids.value(0).toLong();
        second = ids.value(1).toLong();
        repeated = ids.value(2).toLong();
        repeatedFile = QStringLiteral("F20110301-5-id%1_0.pdf").arg(repeated);
        // Two files of the first document, one of the second, in ROSSI/001.
        write(QStringLiteral("ROSSI/001/F20110301-5-0.pdf"));
        write(QStringLiteral("ROSSI/001/F20110301-5-1.txt"));
        write(QStringLiteral("ROSSI/001/F20110301-6-0.pdf"));
        write(QStringLiteral("ROSSI/001/") + repeatedFile);
    }

    void write(const QString& name) const
    {
        const QString path = base + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name.toUtf8());
    }

    bool there(const QString& name) const { return QFileInfo::exists(base + QLatin1Char('/') + name); }

    QString base;
    long first = 0;
    long second = 0;
    long repeated = 0;
    QString repeatedFile;
};

TEST_F(RecodedFiles, AnAccountRecodedTakesItsIncomingDocumentsFilesAlong)
{
    hub::renameAccount(*main, ui, QStringLiteral("001"), QStringLiteral("A01"));

    EXPECT_EQ(stored(QStringLiteral("SELECT DISTINCT CONTO_ID FROM DOC_ENTRATA")), QStringLiteral("A01"));
    EXPECT_EQ(incoming::filesOf(first, base), (QStringList{QStringLiteral("F20110301-5-0.pdf"),
                                                           QStringLiteral("F20110301-5-1.txt")}));
    EXPECT_EQ(incoming::filesOf(second, base), QStringList{QStringLiteral("F20110301-6-0.pdf")});
    EXPECT_EQ(incoming::filesOf(repeated, base), QStringList{repeatedFile});
    EXPECT_TRUE(there(QStringLiteral("ROSSI/A01/") + repeatedFile));
    EXPECT_TRUE(there(QStringLiteral("ROSSI/A01/F20110301-5-1.txt")));
    EXPECT_FALSE(there(QStringLiteral("ROSSI/001/F20110301-5-0.pdf")));
    EXPECT_FALSE(there(QStringLiteral("ROSSI/001/F20110301-6-0.pdf")));
    EXPECT_TRUE(QDir(base).entryList({QStringLiteral(".spostamento-*")}, QDir::Files | QDir::Hidden).isEmpty())
        << "the note of the moves goes once the change is committed";

    // The delete with its files finds them where they are now; the
    // document that repeated its number takes its place over.
    ui.answerMessage(ui::vbYes);   // delete the document
    ui.answerMessage(ui::vbYes);   // and its files
    main->EliminaDocEntrata(first);
    EXPECT_FALSE(there(QStringLiteral("ROSSI/A01/F20110301-5-1.txt")));
    EXPECT_EQ(incoming::filesOf(repeated, base), QStringList{QStringLiteral("F20110301-5-0.pdf")});
    EXPECT_TRUE(there(QStringLiteral("ROSSI/A01/F20110301-6-0.pdf")));
}

// A folder the files cannot go to (a file stands where the new account's
// folder must be made): nothing moves and the code stays, after a message
// naming the folder the files stay in.
TEST_F(RecodedFiles, FilesThatCannotMoveStopTheChangeOfCode)
{
    write(QStringLiteral("ROSSI/A01"));

    hub::renameAccount(*main, ui, QStringLiteral("001"), QStringLiteral("A01"),
                       [this] { ui.answerMessage(ui::vbOK); });   // the files stay

    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().startsWith(
        QStringLiteral("Impossibile spostare i file allegati dei documenti in entrata del conto 001 dalla cartella:")))
        << messages().last().toStdString();
    EXPECT_TRUE(messages().last().contains(QDir(base).absoluteFilePath(QStringLiteral("ROSSI/001"))))
        << messages().last().toStdString();
    EXPECT_EQ(stored(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=2011")), QStringLiteral("001"));
    EXPECT_EQ(stored(QStringLiteral("SELECT DISTINCT CONTO_ID FROM DOC_ENTRATA")), QStringLiteral("001"));
    EXPECT_EQ(incoming::filesOf(first, base).size(), 2);
    EXPECT_TRUE(there(QStringLiteral("ROSSI/001/F20110301-6-0.pdf")));
}

// ---------------------------------------------------------------------------
// Places

class PlaceEditors : public PointedRecords {
protected:
    void SetUp() override
    {
        PointedRecords::SetUp();
        for (const char* table : {"COMUNE", "PROVINCIA", "REGIONE", "PAESE"})
            execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        execute(QStringLiteral("INSERT INTO PAESE (ID_PAESE, NOME) VALUES ('I', 'ITALIA')"));
        execute(QStringLiteral("INSERT INTO REGIONE (ID_PAESE, ID_REGIONE, NOME) VALUES ('I', 'LA', 'LAZIO')"));
        for (const char* province : {"('RM', 'ROMA')", "('LT', 'LATINA')"})
            execute(QStringLiteral("INSERT INTO PROVINCIA (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME) VALUES ('I', 'LA', ")
                    + QLatin1String(province).mid(1));
        execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                               "VALUES ('I', 'LA', 'RM', 'ROMA', '00100')"));
        execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                               "VALUES ('I', 'LA', 'LT', 'LATINA', '04100')"));
        ModGlobali::PAESE = QStringLiteral("I");
        ModGlobali::REGIONE = QStringLiteral("LA");
        ModGlobali::PROVINCIA = QStringLiteral("RM");
        ModGlobali::COMUNE = QStringLiteral("ROMA");
        openPlaces();
    }

    // The places window from the toolbar, on the province LT.
    void openPlaces()
    {
        main->Toolbar1_ButtonMenuClick(QStringLiteral("TabComuni"));
        places = active<frmComuni>();
        ASSERT_NE(places, nullptr);
        QApplication::processEvents();
        places->cmbProvincia->setCurrentIndex(places->cmbProvincia->findData(QStringLiteral("LT")));
        ASSERT_EQ(places->cella(1), QStringLiteral("LATINA"));
    }

    // The new-town editor of province LT holding SABAUDIA 04016, unsaved.
    QPointer<QWidget> newTown(bool typed)
    {
        main->menuClick(QStringLiteral("mnuPopComuniNuovoComune"));
        auto* editor = active<frmModComuni>();
        EXPECT_NE(editor, nullptr);
        if (editor && typed) {
            editor->txtNome_Comune->setText(QStringLiteral("SABAUDIA"));
            editor->txtCap->setText(QStringLiteral("04016"));
        }
        return editor;
    }

    // The editor of the town LATINA, made the province's chief town or not.
    QPointer<QWidget> townLatina(bool typed)
    {
        selectRow(places->fxg(), 1, QStringLiteral("LATINA"));
        main->menuClick(QStringLiteral("mnuPopComuniModificaComune"));
        auto* editor = active<frmModComuni>();
        EXPECT_NE(editor, nullptr);
        if (editor && typed)
            editor->cckCapoluogoProvincia->click();
        return editor;
    }

    void deleteProvince()
    {
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(places->parentWidget()));
        places->cmbProvincia->setCurrentIndex(places->cmbProvincia->findData(QStringLiteral("LT")));
        main->menuClick(QStringLiteral("mnuPopComuniEliminaProvincia"));
    }

    void deleteTown()
    {
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(places->parentWidget()));
        places->cmbProvincia->setCurrentIndex(places->cmbProvincia->findData(QStringLiteral("LT")));
        selectRow(places->fxg(), 1, QStringLiteral("LATINA"));
        main->menuClick(QStringLiteral("mnuPopComuniEliminaComune"));
    }

    static QString townsOfLT()
    {
        return stored(QStringLiteral("SELECT NOME & ' ' & CAP FROM COMUNE WHERE ID_PROVINCIA='LT' ORDER BY NOME"));
    }

    frmComuni* places = nullptr;
};

// A place deleted from the places window while an editor holds it or points
// at it: the editor is asked first. Yes stores its changes, then the place
// goes with what lies below it; No keeps the place and the editor; an editor
// without changes closes once its place, or the place above it, is gone.
TEST_F(PlaceEditors, ADeletedPlaceReachesTheEditorsThatHoldOrPointAtIt)
{
    struct Case {
        const char* what;
        std::function<QPointer<QWidget>(bool)> open;
        std::function<void()> remove;
        const char* question;
        const char* townsIfKept;
    };
    const Case cases[] = {
        {"province under a new town", [this](bool typed) { return newTown(typed); }, [this] { deleteProvince(); },
         "Salvare il Comune nome SABAUDIA cap 04016?", "LATINA 04100"},
        {"town under its editor", [this](bool typed) { return townLatina(typed); }, [this] { deleteTown(); },
         "Salvare il Comune nome LATINA cap 04100?", "LATINA 04100"},
        {"province under a town's editor", [this](bool typed) { return townLatina(typed); },
         [this] { deleteProvince(); }, "Salvare il Comune nome LATINA cap 04100?", "LATINA 04100"},
    };
    for (const Case& c : cases) {
        for (const int answer : {ui::vbYes, ui::vbNo, 0}) {
            const bool typed = answer != 0;
            SCOPED_TRACE(std::string(c.what) + (answer == ui::vbYes ? " / Yes" : answer == ui::vbNo ? " / No" : " / unchanged"));
            const QPointer<QWidget> editor = c.open(typed);
            ASSERT_TRUE(editor);
            const qsizetype before = messages().size();
            ui.answerMessage(ui::vbYes);   // delete the place?
            if (typed)
                ui.answerMessage(answer);   // save the editor's changes?
            if (answer == ui::vbNo)
                ui.answerMessage(ui::vbOK);   // the delete stops

            c.remove();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            const QStringList shown = messages().mid(before);
            if (typed) {
                ASSERT_GE(shown.size(), 2);
                EXPECT_EQ(shown[1], QString::fromUtf8(c.question));
            }
            if (answer == ui::vbNo) {
                EXPECT_TRUE(shown.last().contains(Kept)) << shown.last().toStdString();
                EXPECT_EQ(townsOfLT(), QString::fromUtf8(c.townsIfKept));
                EXPECT_TRUE(loaded(editor)) << "the editor keeps its changes";
            } else {
                EXPECT_EQ(shown.size(), typed ? 2 : 1) << shown.join(QStringLiteral(" | ")).toStdString();
                EXPECT_FALSE(loaded(editor)) << "the editor of a place gone closes";
                EXPECT_EQ(townsOfLT(), QString()) << "saved first, then deleted with the place";
                EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("ID_PROVINCIA NOT IN (SELECT ID_PROVINCIA FROM "
                                                                         "PROVINCIA)")),
                          0);
            }
            closeAll();
            execute(QStringLiteral("DELETE FROM COMUNE WHERE ID_PROVINCIA='LT'"));
            execute(QStringLiteral("DELETE FROM PROVINCIA WHERE ID_PROVINCIA='LT'"));
            execute(QStringLiteral("INSERT INTO PROVINCIA (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME) "
                                   "VALUES ('I', 'LA', 'LT', 'LATINA')"));
            execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                                   "VALUES ('I', 'LA', 'LT', 'LATINA', '04100')"));
            openPlaces();
        }
    }
}

// The place editor is captioned "Inserisci" and its level, for a place
// added and for one changed alike.
TEST_F(PlaceEditors, ThePlaceEditorIsCaptionedInserisciAndItsLevelInBothModes)
{
    const struct {
        const char* command;
        const char* caption;
    } cases[] = {
        {"mnuPopComuniNuovoComune", "Inserisci Comune"},
        {"mnuPopComuniModificaComune", "Inserisci Comune"},
        {"mnuPopComuniNuovoProvincia", "Inserisci Provincia"},
        {"mnuPopComuniModificaProvincia", "Inserisci Provincia"},
        {"mnuPopComuniNuovoRegione", "Inserisci Regione"},
        {"mnuPopComuniModificaRegione", "Inserisci Regione"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(places->parentWidget()));
        places->cmbProvincia->setCurrentIndex(places->cmbProvincia->findData(QStringLiteral("LT")));
        selectRow(places->fxg(), 1, QStringLiteral("LATINA"));
        main->menuClick(QLatin1String(c.command));
        auto* editor = active<frmModComuni>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->windowTitle(), QString::fromUtf8(c.caption));
        closeAll();
        openPlaces();
    }
}

// A town deleted behind its editor (by another copy of the program, or a
// path that reaches no window): the save says so and stores the town again
// or closes the editor, as the user chooses; it never fails with an error
// box, from the save command or from the closing question alike.
TEST_F(PlaceEditors, ASaveOfATownGoneMeanwhileStoresItAgainOrCloses)
{
    struct Case {
        const char* what;
        bool closing;   // asked by the closing question rather than the save command
        int answer;
        const char* towns;
    };
    const Case cases[] = {
        {"saved again", false, ui::vbYes, "LATINA 04100"},
        {"closed", false, ui::vbNo, ""},
        {"saved again at its closing", true, ui::vbYes, "LATINA 04100"},
        {"closed at its closing", true, ui::vbNo, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointer<QWidget> editor = townLatina(true);
        ASSERT_TRUE(editor);
        execute(QStringLiteral("DELETE FROM COMUNE WHERE NOME='LATINA'"));
        const qsizetype before = messages().size();
        if (c.closing)
            ui.answerMessage(ui::vbYes);   // Salvare il Comune…?
        ui.answerMessage(c.answer);        // gone: store it again?

        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editor->parentWidget()));
        if (c.closing)
            editor->parentWidget()->close();
        else
            main->Salva();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QStringList shown = messages().mid(before);
        ASSERT_EQ(shown.size(), c.closing ? 2 : 1) << shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Il Comune LATINA cap 04100 è stato eliminato.")))
            << shown.last().toStdString();
        EXPECT_EQ(townsOfLT(), QString::fromUtf8(c.towns));
        if (c.answer == ui::vbYes) {
            EXPECT_EQ(count(QStringLiteral("COMUNE"), QStringLiteral("NOME='LATINA' AND CAPOLUOGOPROVINCIA<>0")), 1)
                << "stored again as the editor held it";
        }
        EXPECT_FALSE(loaded(editor)) << "saved or not, the editor closes";
        closeAll();
        execute(QStringLiteral("DELETE FROM COMUNE WHERE ID_PROVINCIA='LT'"));
        execute(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) "
                               "VALUES ('I', 'LA', 'LT', 'LATINA', '04100')"));
        openPlaces();
    }
}

// ---------------------------------------------------------------------------
// Products

class ProductLinks : public PointedRecords {
protected:
    void SetUp() override
    {
        PointedRecords::SetUp();
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE) "
                               "VALUES ('ACME1', 'Acme', 1, -1)"));
        acme = stored(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA")).toLong();
        execute(QStringLiteral("INSERT INTO PRODOTTI (DESCRIZIONE) VALUES ('Viti')"));
        viti = stored(QStringLiteral("SELECT MAX(PROD_ID) FROM PRODOTTI"));
    }

    // The party editor of ACME1 with Viti linked, stored or only picked.
    QPointer<frmModAnag> partyLinkingViti(bool storedLink)
    {
        if (storedLink)
            execute(QStringLiteral("INSERT INTO PRODTOANAG (ANA_ID, PROD_ID) VALUES (%1, %2)").arg(acme).arg(viti));
        main->CaricaAnag(QString());
        auto* list = active<frmAnagrafica>();
        EXPECT_NE(list, nullptr);
        if (!list)
            return {};
        selectRow(list->fxg(), 0, QStringLiteral("ACME1"));
        list->Modifica();
        QPointer<frmModAnag> editor = list->editorAnagrafica();
        if (!storedLink && editor) {
            // The product picked from the products list into the editor.
            editor->ApriFrameProdotti();
            main->CaricaProd(QString());
            auto* products = active<frmProdotti>();
            EXPECT_NE(products, nullptr);
            selectRow(products->fxg(), 0, viti);
            products->Toolbar(QStringLiteral("Inserisci"));
            EXPECT_TRUE(editor->AnagModificata);
        }
        return editor;
    }

    void deleteViti()
    {
        main->CaricaProd(QString());
        auto* products = active<frmProdotti>();
        ASSERT_NE(products, nullptr);
        selectRow(products->fxg(), 0, viti);
        products->Elimina();
    }

    QString links() const { return stored(QStringLiteral("SELECT PROD_ID FROM PRODTOANAG")); }

    long acme = 0;
    QString viti;
};

// "Viti" deleted from the products list under a party editor that links
// it: an editor with a link not saved is asked first (Yes stores it, then
// the product goes with its links; No stops the delete); an editor whose
// link is stored shows the products left. No link ever names a product gone.
TEST_F(ProductLinks, AProductDeletedReachesThePartyEditorsThatLinkIt)
{
    struct Case {
        const char* what;
        bool storedLink;
        int answer;   // to the party's question; 0: none is asked
        const char* productsLeft;
    };
    const Case cases[] = {
        {"picked, saved first", false, ui::vbYes, ""},
        {"picked, kept", false, ui::vbNo, "Viti"},
        {"stored, editor unchanged", true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointer<frmModAnag> editor = partyLinkingViti(c.storedLink);
        ASSERT_TRUE(editor);
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbYes);   // delete the product?
        if (c.answer != 0)
            ui.answerMessage(c.answer);   // save the party?
        if (c.answer == ui::vbNo)
            ui.answerMessage(ui::vbOK);   // the delete stops
        else
            ui.answerMessage(ui::vbYes);   // its links to parties go too

        deleteViti();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QStringList shown = messages().mid(before);
        EXPECT_EQ(stored(QStringLiteral("SELECT DESCRIZIONE FROM PRODOTTI")), QString::fromUtf8(c.productsLeft));
        EXPECT_EQ(count(QStringLiteral("PRODTOANAG"), QStringLiteral("PROD_ID NOT IN (SELECT PROD_ID FROM PRODOTTI)")), 0);
        if (c.answer == ui::vbNo) {
            EXPECT_TRUE(shown.last().contains(Kept)) << shown.last().toStdString();
            ASSERT_TRUE(editor);
            editor->Salva();
            EXPECT_EQ(links(), viti) << "the editor's own save stores its link to the product kept";
        } else if (c.answer == ui::vbYes) {
            ASSERT_GE(shown.size(), 2);
            EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Salvare l'anagrafica"))) << shown[1].toStdString();
            EXPECT_FALSE(editor) << "saved, the editor closes as its save closes it";
        } else {
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->fxgProd->textMatrix(1, 1), QString()) << "the products grid shows none";
            editor->txtRagione_sociale->setText(QStringLiteral("Acme nuova"));
            editor->Salva();
            EXPECT_EQ(links(), QString());
        }
        closeAll();
        execute(QStringLiteral("DELETE FROM PRODTOANAG"));
        execute(QStringLiteral("DELETE FROM PRODOTTI"));
        execute(QStringLiteral("INSERT INTO PRODOTTI (DESCRIZIONE) VALUES ('Viti')"));
        viti = stored(QStringLiteral("SELECT MAX(PROD_ID) FROM PRODOTTI"));
    }
}

// ---------------------------------------------------------------------------
// Payment terms

class PartyTerms : public PointedRecords {
protected:
    void SetUp() override
    {
        PointedRecords::SetUp();
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE, MODPAG_ID) "
                               "VALUES ('ACME1', 'Acme', 1, -1, 2)"));
        // Another party stored with term 5, in no window.
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE, MODPAG_ID) "
                               "VALUES ('BETA2', 'Beta', 1, -1, 5)"));
    }

    // The party editor of ACME1, its stored term made 5 or term 5 picked
    // from the list into it with its name changed.
    QPointer<frmModAnag> partyWithTerm5(bool storedTerm)
    {
        if (storedTerm)
            execute(QStringLiteral("UPDATE ANAGRAFICA SET MODPAG_ID=5 WHERE ALIAS='ACME1'"));
        main->CaricaAnag(QString());
        auto* list = active<frmAnagrafica>();
        EXPECT_NE(list, nullptr);
        if (!list)
            return {};
        selectRow(list->fxg(), 0, QStringLiteral("ACME1"));
        list->Modifica();
        QPointer<frmModAnag> editor = list->editorAnagrafica();
        if (!storedTerm && editor) {
            editor->txtRagione_sociale->setText(QStringLiteral("Acme nuova"));
            main->CaricaModalPag();
            auto* terms = active<frmModalPag>();
            EXPECT_NE(terms, nullptr);
            selectRow(terms->fxg(), 0, QStringLiteral("5"));
            terms->Toolbar(QStringLiteral("Inserisci"));
            EXPECT_EQ(editor->txtModPag_ID->text(), QStringLiteral("5"));
        }
        return editor;
    }

    void deleteTerm5()
    {
        main->CaricaModalPag();
        auto* terms = active<frmModalPag>();
        ASSERT_NE(terms, nullptr);
        selectRow(terms->fxg(), 0, QStringLiteral("5"));
        terms->Elimina();
    }

    static QString termsOfParties() { return stored(QStringLiteral("SELECT ALIAS & '=' & IFNULL(MODPAG_ID, '-') FROM ANAGRAFICA ORDER BY ALIAS")); }
};

// Term 5 deleted from the payment terms list under a party editor that names
// it: the delete asks its own question only and changes nothing else. The
// parties keep the term's id, the editor keeps what it shows, and its save
// stores the term it was loaded with as it is; a term picked in the editor
// since, now gone, is refused by the save as a code typed would be.
TEST_F(PartyTerms, ADeletedPaymentTermChangesNothingElse)
{
    const QString unknown =
        QStringLiteral("Il valore di \"Modalità di pagamento\" non corrisponde a nessuna modalità di pagamento.");
    struct Case {
        const char* what;
        bool storedTerm;
        const char* partiesAfterDelete;
        const char* partiesAfterSave;   // none: the save is refused
    };
    const Case cases[] = {
        {"stored, editor unchanged", true, "ACME1=5|BETA2=5", "ACME1=5|BETA2=5"},
        {"picked in the editor", false, "ACME1=2|BETA2=5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointer<frmModAnag> editor = partyWithTerm5(c.storedTerm);
        ASSERT_TRUE(editor);
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbYes);   // delete the term?
        deleteTerm5();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(messages().size(), before + 1) << messages().mid(before).join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(count(QStringLiteral("MOD_PAGAMENTO"), QStringLiteral("MODPAG_ID=5")), 0);
        EXPECT_EQ(termsOfParties(), QString::fromUtf8(c.partiesAfterDelete));
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->txtModPag_ID->text(), QStringLiteral("5"));

        editor->txtRagione_sociale->setText(QStringLiteral("Acme salvata"));
        if (!c.partiesAfterSave)
            ui.answerMessage(ui::vbOK);
        const qsizetype beforeSave = messages().size();
        editor->Salva();
        if (c.partiesAfterSave) {
            EXPECT_EQ(messages().size(), beforeSave);
            EXPECT_EQ(termsOfParties(), QString::fromUtf8(c.partiesAfterSave));
            EXPECT_EQ(count(QStringLiteral("ANAGRAFICA"), QStringLiteral("RAGIONE_SOCIALE='Acme salvata'")), 1);
        } else {
            EXPECT_EQ(messages().mid(beforeSave), QStringList{unknown});
            EXPECT_EQ(termsOfParties(), QString::fromUtf8(c.partiesAfterDelete));
            ASSERT_TRUE(editor);
            editor->AnagModificata = editor->RecModificato = editor->RubrModificato = false;
        }
        closeAll();
        execute(QStringLiteral("UPDATE ANAGRAFICA SET MODPAG_ID=2 WHERE ALIAS='ACME1'"));
        execute(QStringLiteral("UPDATE ANAGRAFICA SET MODPAG_ID=5 WHERE ALIAS='BETA2'"));
        execute(QStringLiteral("UPDATE ANAGRAFICA SET RAGIONE_SOCIALE='Acme' WHERE ALIAS='ACME1'"));
        execute(QStringLiteral("INSERT INTO MOD_PAGAMENTO (MODPAG_ID, DESCRIZIONE) VALUES (5, '2 RATE')"));
    }
}

// A party whose term no longer exists opens with an empty description and
// is saved with that term as it is, asking nothing; only a code the user
// types must name a term.
TEST_F(PartyTerms, APartyOfATermGoneOpensWithoutADescriptionAndSavesAsItIs)
{
    execute(QStringLiteral("UPDATE ANAGRAFICA SET MODPAG_ID=77 WHERE ALIAS='ACME1'"));
    main->CaricaAnag(QString());
    auto* list = active<frmAnagrafica>();
    ASSERT_NE(list, nullptr);
    selectRow(list->fxg(), 0, QStringLiteral("ACME1"));
    list->Modifica();
    QPointer<frmModAnag> editor = list->editorAnagrafica();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->txtModPag_ID->text(), QStringLiteral("77"));
    EXPECT_EQ(editor->txtModPag_Descrizione->text(), QString());
    EXPECT_FALSE(editor->AnagModificata);

    // A code typed that names no term is refused, the box keeping it.
    editor->txtModPag_ID->setText(QStringLiteral("78"));
    ui.answerMessage(ui::vbOK);
    editor->Salva();
    EXPECT_EQ(messages().last(),
              QStringLiteral("Il valore di \"Modalità di pagamento\" non corrisponde a nessuna modalità di pagamento."));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->txtModPag_ID->text(), QStringLiteral("78"));

    // The term it was loaded with is saved as it is.
    editor->txtModPag_ID->setText(QStringLiteral("77"));
    editor->txtRagione_sociale->setText(QStringLiteral("Acme nuova"));
    const qsizetype before = messages().size();
    editor->Salva();
    EXPECT_EQ(messages().size(), before);
    EXPECT_EQ(termsOfParties(), QStringLiteral("ACME1=77|BETA2=5"));
    EXPECT_EQ(count(QStringLiteral("ANAGRAFICA"), QStringLiteral("RAGIONE_SOCIALE='Acme nuova'")), 1);
}

// ---------------------------------------------------------------------------
// The account editor

class AccountEditor : public PointedRecords {
protected:
    void SetUp() override
    {
        PointedRecords::SetUp();
        account(2011, QStringLiteral("002"));
    }

    // The editor of account 002, its description or its code changed.
    QPointer<frmModConto> editorOf002(const QString& code, const QString& description)
    {
        frmConti* conti = hub::accountsListOn(*main, QStringLiteral("002"));
        EXPECT_NE(conti, nullptr);
        if (!conti)
            return {};
        conti->Modifica();
        QPointer<frmModConto> editor = static_cast<frmModConto*>(conti->editor());
        if (editor && !code.isEmpty())
            editor->txtConto_ID->setText(code);
        if (editor && !description.isEmpty())
            editor->txtDescrizione->setPlainText(description);
        return editor;
    }

    static QString accounts() { return stored(QStringLiteral("SELECT CONTO_ID FROM CONTI_FATTURAZIONE WHERE ANNO=2011 ORDER BY CONTO_ID")); }
};

// Account 002 deleted from the accounts list while its editor is open: the
// editor is asked before anything is deleted, whatever code it shows typed.
// No keeps the account and the editor; an editor without changes closes
// once the account is gone.
TEST_F(AccountEditor, TheDeleteAsksTheEditorOfTheStoredAccountFirst)
{
    struct Case {
        const char* what;
        const char* code;
        const char* description;
        const char* question;   // empty: none
        const char* accountsAfter;
    };
    const Case cases[] = {
        {"new code typed, kept", "X02", "", "Salvare il conto codice X02 descrizione Conto 002?", "001|002"},
        {"new description typed, kept", "", "Nuovo", "Salvare il conto codice 002 descrizione Nuovo?", "001|002"},
        {"unchanged", "", "", "", "001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointer<frmModConto> editor = editorOf002(QString::fromUtf8(c.code), QString::fromUtf8(c.description));
        ASSERT_TRUE(editor);
        const bool asked = *c.question != '\0';
        const qsizetype before = messages().size();
        hub::deleteAccount(*main, ui, QStringLiteral("002"), [&] {
            if (asked) {
                ui.answerMessage(ui::vbNo);   // save the account?
                ui.answerMessage(ui::vbOK);   // the delete stops
            }
        });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QStringList shown = messages().mid(before);
        EXPECT_EQ(accounts(), QString::fromUtf8(c.accountsAfter));
        if (asked) {
            ASSERT_EQ(shown.size(), 3) << shown.join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(shown[1], QString::fromUtf8(c.question));
            EXPECT_TRUE(shown[2].contains(Kept)) << shown[2].toStdString();
            EXPECT_TRUE(loaded(editor));
        } else {
            EXPECT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
            EXPECT_FALSE(loaded(editor));
        }
        closeAll();
        if (!asked)
            account(2011, QStringLiteral("002"));
    }
}

// The account deleted behind its editor: the save says so and stores the
// account again (with its counters) or closes, never ending in view mode
// with no row.
TEST_F(AccountEditor, ASaveOfAnAccountGoneMeanwhileStoresItAgainOrCloses)
{
    for (const int answer : {ui::vbYes, ui::vbNo}) {
        SCOPED_TRACE(answer == ui::vbYes ? "saved again" : "closed");
        const QPointer<frmModConto> editor = editorOf002(QString(), QStringLiteral("Nuovo"));
        ASSERT_TRUE(editor);
        execute(QStringLiteral("DELETE FROM NUMERAZIONE WHERE CONTO_ID='002'"));
        execute(QStringLiteral("DELETE FROM CONTI_FATTURAZIONE WHERE CONTO_ID='002'"));
        const qsizetype before = messages().size();
        ui.answerMessage(answer);

        editor->Salva();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QStringList shown = messages().mid(before);
        ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Il conto 002 dell'anno 2011 è stato eliminato.")))
            << shown[0].toStdString();
        EXPECT_EQ(stored(QStringLiteral("SELECT DESCRIZIONE FROM CONTI_FATTURAZIONE WHERE CONTO_ID='002'")),
                  answer == ui::vbYes ? QStringLiteral("Nuovo") : QString());
        EXPECT_EQ(count(QStringLiteral("NUMERAZIONE"), QStringLiteral("CONTO_ID='002' AND ANNO=2011")),
                  answer == ui::vbYes ? 1 : 0);
        EXPECT_FALSE(loaded(editor));
        closeAll();
        execute(QStringLiteral("DELETE FROM NUMERAZIONE WHERE CONTO_ID='002'"));
        execute(QStringLiteral("DELETE FROM CONTI_FATTURAZIONE WHERE CONTO_ID='002'"));
        account(2011, QStringLiteral("002"));
    }
}

// ---------------------------------------------------------------------------
// A document is filed only under an account of the year of its date

class AccountOfTheYear : public PointedRecords {
protected:
    void SetUp() override
    {
        PointedRecords::SetUp();
        // 002 exists in 2011 only; 2012 has 001 alone.
        account(2011, QStringLiteral("002"));
        account(2012, QStringLiteral("001"));
        ModApertura::CaricaGlobali();   // the years kept reach 2012
    }
};

TEST_F(AccountOfTheYear, ADocumentDatedInAYearItsAccountLacksIsRefused)
{
    const QString refusal = QStringLiteral("Il conto 002 non esiste nell'anno 2012. Scegliere un conto dell'anno 2012.");
    struct Case {
        const char* what;
        std::function<void()> save;
        const char* table;
    };
    const Case cases[] = {
        {"new invoice",
         [this] {
             main->ApriDoc(QStringLiteral("F"), QStringLiteral("002"), 2011, 0);
             auto* invoice = active<FrmDocumento>();
             ASSERT_NE(invoice, nullptr);
             invoice->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2012, 3, 12)));
             main->Salva();
         },
         "FATTURE"},
        {"stored invoice moved to 2012",
         [this] {
             execute(QStringLiteral("INSERT INTO FATTURE (TIPO, CONTO_ID, ANNO, FATT_NUM, DATA_FATT, ELIMINATO, TOT_FATT) "
                                    "VALUES ('F', '002', 2011, 1, '2011-03-01', 0, 0)"));
             const long id = stored(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).toLong();
             main->ApriDoc(QStringLiteral("F"), QStringLiteral("002"), 2011, id);
             auto* invoice = active<FrmDocumento>();
             ASSERT_NE(invoice, nullptr);
             invoice->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2012, 3, 1)));
             main->Salva();
         },
         "FATTURE"},
        {"new incoming invoice",
         [this] {
             main->ApriDocEntrata(QStringLiteral("F"), QStringLiteral("002"), 2011, 0);
             auto* document = active<frmDocEntrata>();
             ASSERT_NE(document, nullptr);
             document->txtNumero->setText(QStringLiteral("77"));
             typeIntoPicker(document->dtpData_Doc, "12032012<Tab>");
             ASSERT_EQ(document->dtpData_Doc->value().toDate().toQDate(), QDate(2012, 3, 12));
             // The account box offers every account of every year, the one
             // the window was opened on still chosen.
             QStringList offered;
             for (int i = 0; i < document->cmbConto->count(); ++i)
                 offered << document->cmbConto->itemText(i);
             offered.sort();
             EXPECT_EQ(offered, (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
             EXPECT_EQ(document->cmbConto->currentText(), QStringLiteral("002"));
             main->Salva();
         },
         "DOC_ENTRATA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = messages().size();
        ui.answerMessage(ui::vbOK);
        c.save();
        const QStringList shown = messages().mid(before);
        EXPECT_EQ(shown.value(shown.size() - 1), refusal);
        EXPECT_EQ(count(QLatin1String(c.table), QStringLiteral("ANNO=2012")), 0);
        closeAll();
        execute(QStringLiteral("DELETE FROM FATTURE"));
    }
}

} // namespace
