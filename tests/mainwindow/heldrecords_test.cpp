// The editors of records in the running main window: the entry editor of a
// party with its contacts, the editors of the reference tables and the line
// editor. An operation that touches what one of them holds (the user's own
// level lowered, a contact of its party deleted in the contacts book, its
// record deleted from its list) asks it first: Yes saves its changes and
// the operation runs, No keeps them and the operation stops with a
// message. Afterwards the editor shows what is stored, or closes when its
// record is gone; an entry editor's save never fails because a row it held
// was removed meanwhile.

#include "hubsandbox.h"

#include "core/passwords.h"
#include "core/query.h"
#include "documents/FrmDocumento.h"
#include "documents/frmDettaglio.h"
#include "platform/widgets/datepicker.h"
#include "registry/frmAnagrafica.h"
#include "registry/frmModAnag.h"
#include "registry/frmRubrAnag.h"
#include "startup/settingsload.h"
#include "support/boxtyping.h"
#include "tables/frmAliquoteIVA.h"
#include "tables/frmArticoli.h"
#include "tables/frmModAliq.h"
#include "tables/frmModArt.h"
#include "tables/frmModUte.h"
#include "tables/frmUtenti.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>

namespace {

const QString Kept = QStringLiteral("modifiche non salvate");

class HeldRecords : public hub::HubTest {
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
        ModGlobali::LivelloUtente = 3;
        acme = party(QStringLiteral("ACME1"), QStringLiteral("Acme"));
        phone = contact(acme, QStringLiteral("06 99"));
        runSql(ModIni::PathDb, QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, "
                                              "IVA, ALIAS) VALUES ('VITE', 0, 'M', 'Vite', 10, 22, 'VITE')"));
    }

    void TearDown() override
    {
        closeAll();
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    // Every window closes asking nothing: a view-only user has nothing to save.
    void closeAll()
    {
        ModGlobali::LivelloUtente = 1;
        dropUnsavedDocuments();
        main->closeChildWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ModGlobali::LivelloUtente = 3;
    }

    static long party(const QString& alias, const QString& name)
    {
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, TIPO, ISCLIENTE) VALUES ('%1', '%2', 1, -1)")
                    .arg(alias, name));
        return core::valueBound(QStringLiteral("SELECT MAX(ANA_ID) FROM ANAGRAFICA"), {}).toLong();
    }

    // A telephone number of the party itself.
    static long contact(long anaId, const QString& numero)
    {
        execute(QStringLiteral("INSERT INTO RUBRICA (ANA_ID, REC_ID, TIPO_ID, NUMERO, DESCRIZIONE) VALUES (%1, 0, 5, '%2', '')")
                    .arg(anaId)
                    .arg(numero));
        return core::valueBound(QStringLiteral("SELECT MAX(RUBR_ID) FROM RUBRICA"), {}).toLong();
    }

    static QString stored(const QString& sql) { return vb::Nz(core::valueBound(sql, {})).toString(); }
    QString storedName() const
    {
        return stored(QStringLiteral("SELECT RAGIONE_SOCIALE FROM ANAGRAFICA WHERE ANA_ID=%1").arg(acme));
    }
    QString storedNumbers() const
    {
        QStringList numbers;
        for (ado::Recordset rs = core::queryBound(
                 QStringLiteral("SELECT NUMERO FROM RUBRICA WHERE ANA_ID=? ORDER BY NUMERO"), {vb::Variant(acme)});
             !rs.eof(); rs.moveNext())
            numbers << rs.fields(0).value().toString();
        return numbers.join(QLatin1Char('|'));
    }

    static void selectRow(widgets::FlexGrid* grid, const QString& key)
    {
        for (int r = 1; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 0) == key && grid->rowHeight(r) > 0) {
                grid->setRow(r);
                return;
            }
        ADD_FAILURE() << "no row " << key.toStdString();
    }

    // The registry list's Modifica on ACME1: its entry editor.
    QPointer<frmModAnag> openParty()
    {
        main->CaricaAnag(QString());
        auto* list = dynamic_cast<frmAnagrafica*>(main->ActiveForm());
        EXPECT_NE(list, nullptr);
        registryList = list;
        selectRow(list->fxg(), QStringLiteral("ACME1"));
        list->Modifica();
        return list->editorAnagrafica();
    }

    // The entry editor holding a new company name.
    QPointer<frmModAnag> partyWithNewName()
    {
        QPointer<frmModAnag> editor = openParty();
        editor->txtRagione_sociale->setText(QStringLiteral("Acme nuova"));
        return editor;
    }

    // The entry editor holding a new company name and a changed phone.
    QPointer<frmModAnag> partyWithNewNameAndPhone()
    {
        QPointer<frmModAnag> editor = partyWithNewName();
        changePhone(*editor, QStringLiteral("06 55"));
        return editor;
    }

    void changePhone(frmModAnag& editor, const QString& numero)
    {
        editor.ApriFrameRubrica();
        editor.VisRubrica();
        selectRow(editor.fxgRec, QString::number(phone));
        editor.Modifica();
        editor.txtNumero->setText(numero);
        editor.OkRubr();
        ASSERT_TRUE(editor.RubrModificato || editor.AnagModificata);
    }

    // The contacts book of ACME1, on its phone.
    frmRubrAnag& contactsBook()
    {
        main->CaricaRubr(acme);
        auto* book = dynamic_cast<frmRubrAnag*>(main->ActiveForm());
        EXPECT_NE(book, nullptr);
        selectRow(book->fxg, QString::number(phone));
        return *book;
    }

    // The articles list's Modifica on VITE, its description changed.
    QPointer<QWidget> articleChanged() { return articleEditor(true); }

    QPointer<QWidget> articleEditor(bool change)
    {
        main->CaricaArt(QString());
        auto* list = dynamic_cast<frmArticoli*>(main->ActiveForm());
        EXPECT_NE(list, nullptr);
        articles = list;
        selectRow(list->fxg(), QStringLiteral("VITE"));
        list->Modifica();
        auto* editor = static_cast<frmModArt*>(list->editor());
        if (change)
            editor->txtDescrizione->setPlainText(QStringLiteral("Vite nuova"));
        return editor;
    }

    // The VAT rates list's Modifica on the 22% rate, its description changed.
    QPointer<QWidget> vatRateChanged()
    {
        main->CaricaIVA();
        auto* list = dynamic_cast<frmAliquoteIVA*>(main->ActiveForm());
        EXPECT_NE(list, nullptr);
        selectRow(list->fxg(), stored(QStringLiteral("SELECT MIN(IVA_ID) FROM ALIQUOTE_IVA WHERE IVA=22")));
        list->Modifica();
        auto* editor = static_cast<frmModAliq*>(list->editor());
        editor->txtDescrizione->setText(QStringLiteral("Ordinaria nuova"));
        return editor;
    }

    // A new invoice dated 12/03/2011 and its line editor holding a line typed,
    // not saved.
    QPointer<QWidget> lineTyped()
    {
        main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0);
        auto* invoice = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        EXPECT_NE(invoice, nullptr);
        invoice->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, 12)));
        main->menuClick(QStringLiteral("mnuDocumentoDettaglioAggiungi"));
        auto* editor = dynamic_cast<frmDettaglio*>(main->ActiveForm());
        EXPECT_NE(editor, nullptr);
        boxtyping::type(editor->txtPrezzo, QStringLiteral("12,35"));
        boxtyping::typeInCombo(editor->cboAliquoteIVA, QStringLiteral("22"));
        EXPECT_TRUE(editor->changed());
        return editor;
    }

    // The user logged in ("io", level 3) lowers their own level to 1 in the
    // users list, answers scripted first.
    QPointer<frmModUte> lowerOwnLevel()
    {
        execute(QStringLiteral("DELETE FROM UTENTI"));
        for (const char* login : {"admin", "io"})
            execute(QStringLiteral("INSERT INTO UTENTI (LOGIN, PASSWORD, LIVELLO) VALUES ('%1', '%2', 3)")
                        .arg(QLatin1String(login), ModLogin::HashPassword(QStringLiteral("segreta"))));
        ModGlobali::LoginUtente = QStringLiteral("io");
        main->CaricaUtenti();
        auto* list = dynamic_cast<frmUtenti*>(main->ActiveForm());
        EXPECT_NE(list, nullptr);
        selectRow(list->fxg(), QStringLiteral("io"));
        list->Modifica();
        QPointer<frmModUte> editor = static_cast<frmModUte*>(list->editor());
        editor->cmbLivello->setCurrentIndex(1);
        editor->Salva();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return editor;
    }

    long acme = 0;
    long phone = 0;
    QPointer<frmAnagrafica> registryList;
    QPointer<frmArticoli> articles;
};

// The user's own level lowered while an editor holds changes not saved, for
// each kind of editor: the editor is asked first, with the rights the
// changes were written with; Yes stores them and the level goes down, No
// keeps them and the level stays.
TEST_F(HeldRecords, LoweringOnesOwnLevelAsksEveryEditorFirst)
{
    struct Kind {
        const char* what;
        std::function<QPointer<QWidget>()> open;
        int questions;   // the questions a Yes answers: the line editor's, then its document's
        std::function<QString()> stored;
        const char* before;
        const char* after;
    };
    const Kind kinds[] = {
        {"party editor", [this]() -> QPointer<QWidget> { return partyWithNewName().data(); }, 1,
         [this] { return storedName(); }, "Acme", "Acme nuova"},
        {"line editor", [this] { return lineTyped(); }, 2,
         [] { return stored(QStringLiteral("SELECT COUNT(*) FROM DETT_FATTURE WHERE IMPORTO=12.35")); }, "0", "1"},
        {"article editor", [this] { return articleChanged(); }, 1,
         [] { return stored(QStringLiteral("SELECT DESCRIZIONE FROM ARTICOLI WHERE ART_ID='VITE'")); }, "Vite",
         "Vite nuova"},
        {"VAT rate editor", [this] { return vatRateChanged(); }, 1,
         [] { return stored(QStringLiteral("SELECT COUNT(*) FROM ALIQUOTE_IVA WHERE DESCRIZIONE='Ordinaria nuova'")); },
         "0", "1"},
    };
    for (const Kind& kind : kinds) {
        for (const int answer : {ui::vbYes, ui::vbNo}) {
            SCOPED_TRACE(std::string(kind.what) + (answer == ui::vbYes ? " / Yes" : " / No"));
            const QPointer<QWidget> editor = kind.open();
            ASSERT_TRUE(editor);
            ASSERT_EQ(kind.stored(), QString::fromUtf8(kind.before));
            const qsizetype shownBefore = messages().size();
            if (answer == ui::vbYes) {
                for (int i = 0; i < kind.questions; ++i)
                    ui.answerMessage(ui::vbYes);
            } else {
                ui.answerMessage(ui::vbNo);
                ui.answerMessage(ui::vbOK);   // the change stops
            }

            const QPointer<frmModUte> users = lowerOwnLevel();

            const QStringList shown = messages().mid(shownBefore);
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Salvare"))) << shown.first().toStdString();
            if (answer == ui::vbYes) {
                EXPECT_EQ(ModGlobali::LivelloUtente, 1);
                EXPECT_EQ(stored(QStringLiteral("SELECT LIVELLO FROM UTENTI WHERE LOGIN='io'")), QStringLiteral("1"));
                EXPECT_EQ(kind.stored(), QString::fromUtf8(kind.after));
            } else {
                EXPECT_TRUE(shown.last().contains(Kept)) << shown.last().toStdString();
                EXPECT_EQ(ModGlobali::LivelloUtente, 3);
                EXPECT_EQ(stored(QStringLiteral("SELECT LIVELLO FROM UTENTI WHERE LOGIN='io'")), QStringLiteral("3"));
                EXPECT_EQ(kind.stored(), QString::fromUtf8(kind.before));
                EXPECT_TRUE(editor) << "the editor keeps its changes";
                ASSERT_TRUE(users);
                EXPECT_TRUE(users->modificato());
            }
            closeAll();
            execute(QStringLiteral("DELETE FROM DETT_FATTURE"));
            execute(QStringLiteral("DELETE FROM FATTURE"));
            execute(QStringLiteral("DELETE FROM PAGAMENTI"));
            execute(QStringLiteral("UPDATE ANAGRAFICA SET RAGIONE_SOCIALE='Acme' WHERE ANA_ID=%1").arg(acme));
            execute(QStringLiteral("UPDATE ARTICOLI SET DESCRIZIONE='Vite' WHERE ART_ID='VITE'"));
            execute(QStringLiteral("UPDATE ALIQUOTE_IVA SET DESCRIZIONE='22%' WHERE DESCRIZIONE='Ordinaria nuova'"));
            ModApertura::InsertNuovoAnnoNumerazione(2011);
        }
    }
}

// The contacts book deletes the phone that the open entry editor of its
// party changed, with a new company name: the editor is asked first. Yes
// stores the name and the phone, then the phone goes; No stops the deletion
// and the editor's own save stores both.
TEST_F(HeldRecords, TheContactsBookAsksTheEntryEditorOfThePartyFirst)
{
    struct Case {
        const char* what;
        int answer;
        const char* numbersAfterDeletion;
    };
    const Case cases[] = {
        {"saved, then deleted", ui::vbYes, ""},
        {"kept: the deletion stops", ui::vbNo, "06 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPointer<frmModAnag> editor = partyWithNewNameAndPhone();
        frmRubrAnag& book = contactsBook();
        ui.answerMessage(ui::vbYes);   // delete the contact?
        ui.answerMessage(c.answer);    // save the party?
        ui.answerMessage(ui::vbOK);    // deleted, or the deletion stops

        book.Elimina();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        EXPECT_EQ(messages()[messages().size() - 2],
                  QStringLiteral("Salvare l'anagrafica codice ACME1 denominazione Acme nuova?"));
        EXPECT_EQ(storedNumbers(), QString::fromUtf8(c.numbersAfterDeletion));
        if (c.answer == ui::vbYes) {
            EXPECT_EQ(messages().last(), QStringLiteral("Eliminazione completata."));
            EXPECT_EQ(storedName(), QStringLiteral("Acme nuova"));
            EXPECT_FALSE(editor) << "saved, the editor closes as its save closes it";
        } else {
            // The stop message names the editor by its caption.
            EXPECT_TRUE(messages().last().contains(QStringLiteral("la finestra \"Inserisci anagrafica\" è aperta con ")
                                                   + Kept))
                << messages().last().toStdString();
            EXPECT_EQ(storedName(), QStringLiteral("Acme"));
            ASSERT_TRUE(editor);
            editor->Salva();
            EXPECT_EQ(storedName(), QStringLiteral("Acme nuova"));
            EXPECT_EQ(storedNumbers(), QStringLiteral("06 55"));
        }
        closeAll();
        execute(QStringLiteral("UPDATE ANAGRAFICA SET RAGIONE_SOCIALE='Acme' WHERE ANA_ID=%1").arg(acme));
        execute(QStringLiteral("DELETE FROM RUBRICA"));
        phone = contact(acme, QStringLiteral("06 99"));
    }
}

// An entry editor without changes is not asked: it shows its contacts as
// stored after the deletion, and a change made afterwards saves.
TEST_F(HeldRecords, AnEntryEditorWithoutChangesShowsTheContactsLeft)
{
    const QPointer<frmModAnag> editor = openParty();
    editor->ApriFrameRubrica();
    editor->VisRubrica();
    frmRubrAnag& book = contactsBook();
    ui.answerMessage(ui::vbYes);   // delete the contact?
    ui.answerMessage(ui::vbOK);    // deleted
    book.Elimina();

    ASSERT_TRUE(editor);
    for (int r = 1; r < editor->fxgRec->rows(); ++r)
        EXPECT_NE(editor->fxgRec->textMatrix(r, 0), QString::number(phone));
    editor->txtRagione_sociale->setText(QStringLiteral("Acme nuova"));
    editor->Salva();
    EXPECT_EQ(storedName(), QStringLiteral("Acme nuova"));
    EXPECT_EQ(storedNumbers(), QString());
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Sei sicuro di voler eliminare il contatto?"),
                                       QStringLiteral("Eliminazione completata.")}));
}

// A contact the editor changed, removed behind it: the save stores the
// party's new name and the changed contact again instead of failing.
TEST_F(HeldRecords, AnEntryEditorsSaveOutlivesARemovedContact)
{
    const QPointer<frmModAnag> editor = partyWithNewNameAndPhone();
    execute(QStringLiteral("DELETE FROM RUBRICA WHERE RUBR_ID=%1").arg(phone));

    editor->Salva();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(messages().isEmpty()) << messages().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(storedName(), QStringLiteral("Acme nuova"));
    EXPECT_EQ(storedNumbers(), QStringLiteral("06 55"));
    EXPECT_FALSE(editor);
}

// A record deleted from its list while its editor is open: the deletion
// asks the editor through the same path, for a table editor and for the
// entry editor. Yes saves and then deletes, and the editor closes; No keeps
// the record and the editor's changes; an editor without changes closes.
TEST_F(HeldRecords, ADeletionFromAListAsksTheEditorOfTheRecordFirst)
{
    struct Kind {
        const char* what;
        std::function<QPointer<QWidget>(bool)> open;
        std::function<void()> remove;
        std::function<QString()> left;
        std::function<QString()> stored;
        const char* unchanged;
    };
    const Kind kinds[] = {
        {"article",
         [this](bool change) { return articleEditor(change); },
         [this] {
             selectRow(articles->fxg(), QStringLiteral("VITE"));
             articles->Elimina();
         },
         [] { return stored(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI WHERE ART_ID='VITE'")); },
         [] { return stored(QStringLiteral("SELECT DESCRIZIONE FROM ARTICOLI WHERE ART_ID='VITE'")); }, "Vite"},
        {"party",
         [this](bool change) -> QPointer<QWidget> {
             return change ? partyWithNewName().data() : openParty().data();
         },
         [this] {
             selectRow(registryList->fxg(), QStringLiteral("ACME1"));
             registryList->Elimina();
         },
         [this] { return stored(QStringLiteral("SELECT COUNT(*) FROM ANAGRAFICA WHERE ANA_ID=%1").arg(acme)); },
         [this] { return storedName(); }, "Acme"},
    };
    for (const Kind& kind : kinds) {
        for (const int answer : {ui::vbYes, ui::vbNo, 0}) {
            const bool changed = answer != 0;
            SCOPED_TRACE(std::string(kind.what) + (answer == ui::vbYes ? " / Yes" : answer == ui::vbNo ? " / No" : " / unchanged"));
            const QPointer<QWidget> editor = kind.open(changed);
            ASSERT_TRUE(editor);
            const qsizetype before = messages().size();
            ui.answerMessage(ui::vbYes);   // delete the record?
            if (changed)
                ui.answerMessage(answer);   // save the editor's changes?
            if (answer == ui::vbNo)
                ui.answerMessage(ui::vbOK);   // the deletion stops

            kind.remove();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            const QStringList shown = messages().mid(before);
            if (answer == ui::vbNo) {
                EXPECT_EQ(kind.left(), QStringLiteral("1"));
                EXPECT_EQ(kind.stored(), QString::fromUtf8(kind.unchanged));
                EXPECT_TRUE(shown.last().contains(Kept)) << shown.last().toStdString();
                EXPECT_TRUE(editor) << "the editor keeps its changes";
            } else {
                EXPECT_EQ(kind.left(), QStringLiteral("0"));
                EXPECT_FALSE(editor && Forms::loaded().contains(editor.data())) << "the editor of a record gone closes";
                EXPECT_EQ(shown.size(), changed ? 2 : 1) << shown.join(QStringLiteral(" | ")).toStdString();
            }
            closeAll();
            execute(QStringLiteral("DELETE FROM ARTICOLI"));
            execute(QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA, ALIAS) "
                                   "VALUES ('VITE', 0, 'M', 'Vite', 10, 22, 'VITE')"));
            execute(QStringLiteral("DELETE FROM ANAGRAFICA"));
            execute(QStringLiteral("DELETE FROM RUBRICA"));
            acme = party(QStringLiteral("ACME1"), QStringLiteral("Acme"));
            phone = contact(acme, QStringLiteral("06 99"));
        }
    }
}

} // namespace
