// Incoming documents in the running main window: a supplier's invoice opened
// new, saved with File > Salva, found again instead of opened twice, counted
// by an open VAT summary that its save reloads, and deleted with the
// question about its attached files.

#include "hubsandbox.h"

#include "core/numberingsetup.h"
#include "core/attachments.h"
#include "incoming/frmDocEntrata.h"
#include "incoming/frmRiepilogoIVA.h"
#include "platform/widgets/flexgrid.h"
#include "support/refusedcommit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QStyle>
#include <QPointer>
#include <QMdiSubWindow>

namespace {

class IncomingFlow : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
    }

    void TearDown() override
    {
        dropUnsavedDocuments();
        hub::HubTest::TearDown();
        ModGlobali::DirFileAllegati.clear();
        vb::setClock({});
    }

    frmDocEntrata* activeDocument() const { return dynamic_cast<frmDocEntrata*>(main->ActiveForm()); }
};

TEST_F(IncomingFlow, AnInvoiceSavedFromTheMenuIsFoundAgainAndReloadsTheSummary)
{
    main->CaricaRiepilogoIVA();
    auto* summary = dynamic_cast<frmRiepilogoIVA*>(main->ActiveForm());
    ASSERT_NE(summary, nullptr);
    summary->VisualizzaAnno();

    main->ApriDocEntrata(QStringLiteral("F"), QStringLiteral("001"), 2011, 0);
    frmDocEntrata* document = activeDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->windowTitle(), QStringLiteral("Fattura in entrata conto 001 nuovo"));
    document->txtNumero->setText(QStringLiteral("77"));
    document->txtImp_Iva->setText(QStringLiteral("22"));
    document->CalcolaTot();
    main->Salva();
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    const long id = document->IDdoc();
    ASSERT_GE(id, 1);
    EXPECT_EQ(summary->fxg->textMatrix(3, 2), QStringLiteral("22,00")) << "March's credit, reloaded in the year view";

    main->ApriDocEntrata(QStringLiteral("F"), QStringLiteral("001"), 2011, id);
    EXPECT_EQ(activeDocument(), document) << "one window per document";
}

// The summary rebuilds its totals boxes each time it is activated. A box that
// had the focus is still there while the click on the title hands the focus
// back, so it can take the focus again and no other window loses it.
TEST_F(IncomingFlow, ASummaryWhoseTotalsBoxHadTheFocusComesBackOnAClickOnItsTitle)
{
    main->show();
    main->CaricaRiepilogoIVA();
    auto* summary = dynamic_cast<frmRiepilogoIVA*>(main->ActiveForm());
    ASSERT_NE(summary, nullptr);
    ASSERT_GE(summary->txtTot.size(), 2);
    summary->txtTot[1]->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return summary->txtTot[1]->hasFocus(); }, 1000));
    QPointer<QLineEdit> focused = summary->txtTot[1];

    main->CaricaRiepilogoIVA();   // a second summary comes in front
    ASSERT_NE(main->ActiveForm(), summary);
    auto* frame = qobject_cast<QMdiSubWindow*>(summary->parentWidget());
    ASSERT_NE(frame, nullptr);
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->style()->pixelMetric(QStyle::PM_TitleBarHeight) / 2));

    EXPECT_EQ(main->ActiveForm(), summary);
    EXPECT_TRUE(summary->isAncestorOf(QApplication::focusWidget()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(summary->isAncestorOf(QApplication::focusWidget()));
    EXPECT_TRUE(focused.isNull() || summary->txtTot.contains(focused.data()));
}

TEST_F(IncomingFlow, DeletingADocumentAsksWhetherItsFilesGoToo)
{
    ModGlobali::DirFileAllegati = makeFolder(QStringLiteral("allegati"));
    execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ANA_ID, ALIAS, TOT_FATT) "
                           "VALUES ('F', '001', '5', '2011-03-01', 2011, 1, 'ROSSI', 0)"));
    const long id = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA")).value(0).toLong();
    const incoming::AttachmentPlace place =
        *incoming::placeOf(ModGlobali::DirFileAllegati, *incoming::attachmentKeyOf(id));
    QDir().mkpath(place.folder);
    QFile file(place.folder + QLatin1Char('/') + place.prefix + QStringLiteral("0.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    ui.answerMessage(ui::vbYes);   // delete the document
    ui.answerMessage(ui::vbYes);   // and its files
    main->EliminaDocEntrata(id);
    EXPECT_EQ(messages().value(1), QStringLiteral("Eliminare anche i file allegati al documento?"));
    EXPECT_EQ(programRows(QStringLiteral("SELECT COUNT(*) FROM DOC_ENTRATA")).value(0), QStringLiteral("0"));
    EXPECT_FALSE(QFileInfo::exists(file.fileName()));
}

// Document "45" shares its folder, day and the start of its names with
// document "45-2011": deleting it with its files leaves the other's.
TEST_F(IncomingFlow, DeletingADocumentWithItsFilesLeavesThoseOfANumberThatBeginsWithItsOwn)
{
    ModGlobali::DirFileAllegati = makeFolder(QStringLiteral("allegati"));
    for (const char* numero : {"45", "45-2011"})
        execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ANA_ID, ALIAS, "
                               "TOT_FATT) VALUES ('F', '001', '%1', '2011-03-01', 2011, 1, 'ROSSI', 0)")
                    .arg(QString::fromUtf8(numero)));
    const QString folder = ModGlobali::DirFileAllegati + QStringLiteral("/ROSSI/001/");
    QDir().mkpath(folder);
    for (const char* name : {"F20110301-45-0.pdf", "F20110301-45-2011-0.pdf"}) {
        QFile file(folder + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const long id = programRows(QStringLiteral("SELECT FATT_ID FROM DOC_ENTRATA WHERE FATT_NUM='45'")).value(0).toLong();

    ui.answerMessage(ui::vbYes);   // delete the document
    ui.answerMessage(ui::vbYes);   // and its files
    main->EliminaDocEntrata(id);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("F20110301-45-2011-0.pdf")});
}

// A stored document with two attached files whose number is changed and
// saved, by File > Salva or by Yes to the closing question, while its files
// cannot follow the new number: the attachments folder removed since it was
// chosen (the files gone with it), or a file standing in the way of the
// second file's new name, so that the first must go back. The save says so
// in words, never in the unexpected-error box; the row and the files stay as
// they were, nothing is made where the folder was, and the window stays open
// with the number typed. A commit the database refuses after the files moved
// brings them back as well.
TEST_F(IncomingFlow, ASaveWhoseFilesCannotFollowItsNumberLeavesTheDocumentAndItsFilesAsTheyWere)
{
    const QString base = path(QStringLiteral("allegati"));
    const QString folder = base + QStringLiteral("/ROSSI/001");
    const auto filesUnder = [](const QString& root) {
        QStringList found;
        QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << QDir(root).relativeFilePath(it.next());
        found.sort();
        return found;
    };
    const auto storedRow = [] {
        return programRows(QStringLiteral("SELECT FATT_ID, TIPO, CONTO_ID, ALIAS, FATT_NUM, DATA_FATT, ANNO "
                                          "FROM DOC_ENTRATA"))
            .join(QLatin1Char('|'));
    };
    enum class Obstacle { FolderRemoved, NameInTheWay, CommitRefused };
    const struct {
        const char* what;
        Obstacle obstacle;
    } cases[] = {
        {"the attachments folder removed", Obstacle::FolderRemoved},
        {"a folder in the way of a new name", Obstacle::NameInTheWay},
        {"the commit refused", Obstacle::CommitRefused},
    };
    for (const auto& c : cases)
        for (const bool closing : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (closing ? ", closing" : ", File > Salva"));
            QDir(base).removeRecursively();
            ModGlobali::DirFileAllegati = makeFolder(QStringLiteral("allegati"));
            execute(QStringLiteral("DELETE FROM DOC_ENTRATA"));
            execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ANA_ID, ALIAS, "
                                   "TOT_FATT) VALUES ('F', '001', '5', '2011-03-01', 2011, 1, 'ROSSI', 0)"));
            const long id = programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM DOC_ENTRATA")).value(0).toLong();
            const QString rowBefore = storedRow();
            QDir().mkpath(folder);
            for (const char* name : {"F20110301-5-0.pdf", "F20110301-5-1.pdf"}) {
                QFile file(folder + QLatin1Char('/') + QString::fromLatin1(name));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                file.write(name);
            }
            if (c.obstacle == Obstacle::FolderRemoved)
                QDir(base).removeRecursively();
            if (c.obstacle == Obstacle::NameInTheWay)
                QDir().mkpath(folder + QStringLiteral("/F20110301-6-1.pdf"));
            const QStringList before = filesUnder(base);

            main->ApriDocEntrata(QStringLiteral("F"), QStringLiteral("001"), 2011, id);
            frmDocEntrata* document = activeDocument();
            ASSERT_NE(document, nullptr);
            QPointer<frmDocEntrata> alive(document);
            document->txtNumero->setText(QStringLiteral("6"));
            const qsizetype shownBefore = ui.shown().size();
            if (closing)
                ui.answerMessage(ui::vbYes);   // save?
            ui.answerMessage(ui::vbOK);        // what stopped the save
            {
                std::optional<RefusedCommit> refused;
                if (c.obstacle == Obstacle::CommitRefused)
                    refused.emplace();
                main->menuClick(closing ? QStringLiteral("mnuFileChiudi") : QStringLiteral("mnuFileSalva"));
            }
            EXPECT_EQ(ui.unusedAnswers(), 0);
            ASSERT_EQ(ui.shown().size(), shownBefore + (closing ? 2 : 1));
            if (closing) {
                EXPECT_TRUE(
                    ui.shown()[shownBefore].text.startsWith(QStringLiteral("Salvare il documento in entrata numero 6")));
            }
            const QString told = ui.shown().back().text;
            if (c.obstacle == Obstacle::CommitRefused) {
                EXPECT_TRUE(told.contains(QStringLiteral("bloccato"))) << told.toStdString();
            } else {
                EXPECT_TRUE(told.startsWith(QStringLiteral("Impossibile spostare i file allegati del documento in entrata "
                                                           "dalla cartella:")))
                    << told.toStdString();
                EXPECT_TRUE(told.contains(folder)) << told.toStdString();
                EXPECT_TRUE(told.endsWith(QStringLiteral("Il documento non è stato salvato."))) << told.toStdString();
                EXPECT_FALSE(told.contains(QStringLiteral("Errore: "))) << told.toStdString();
            }
            EXPECT_EQ(storedRow(), rowBefore);
            EXPECT_EQ(filesUnder(base), before);
            EXPECT_EQ(QFileInfo::exists(base), c.obstacle != Obstacle::FolderRemoved);
            ASSERT_TRUE(alive);
            EXPECT_EQ(document->txtNumero->text(), QStringLiteral("6"));
            EXPECT_TRUE(document->Modificato());
            document->Annulla();
        }
}

} // namespace
