// Attached files: their places built from data made safe and kept inside the
// attachments folder, their numbering, the copies owner-only and never
// executable, the window that lists, opens, attaches and deletes them, and
// the files following their document when its number changes.

#include "incomingfixture.h"

#include "core/transactionscope.h"
#include "core/attachments.h"
#include "incoming/frmFileAllegati.h"
#include "incoming/incomingdocument.h"
#include "platform/os/folders.h"
#include "platform/widgets/treeview.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

using incoming::AttachmentKey;
using incoming::AttachmentPlace;

// Runs the attachment functions and the two windows that use them on real files and rows, then
// compares what is left on disk, by name and content, with what should be there. A document's row
// gives a key, the key and the attachments folder give a place (a folder and a name prefix), and
// listing, copying, renumbering and deleting work from that place. Some tests call the functions
// with base, others go through a window, which takes the folder from a global. Answers to dialogs
// are queued in ui before the call that opens them, and the questions shown are checked
// afterwards.
class AttachmentsTest : public IncomingTest {
protected:
    void SetUp() override
    {
        IncomingTest::SetUp();
        base = makeFolder(QStringLiteral("allegati"));
        // The windows read the folder from this global, while the functions take it as an
        // argument, so both must name the same folder. A test that clears the global still has
        // base for its own checks.
        ModGlobali::DirFileAllegati = base;
    }

    // Writes a file under the test's own folder, making the folders in its name and replacing an
    // earlier file of that name. A name starting with "allegati/" lands inside base, which is how
    // a test plants an attachment by hand; one such as "scan/page.pdf" stays outside and serves as
    // a file to attach. The QFile closes on return, so the content is on disk before the caller
    // uses the path.
    QString makeFile(const QString& name, const QByteArray& content = "%PDF-1.4\n")
    {
        const QString file = path(name);
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return file;
    }

    // A saved incoming document of supplier ROSSI.
    long storedDocument(const QString& numero, const QString& alias = QStringLiteral("ROSSI"))
    {
        // The row is written directly, without the checks of a save, so a test can store two
        // documents with the same number and date and nobody is asked. Type F, account 001 and the
        // date match those of key(), so the files are found under alias/001 with names starting
        // "F20110915-". Both texts go between SQL quotes as they stand and must not contain an
        // apostrophe.
        execute(QStringLiteral("INSERT INTO DOC_ENTRATA (TIPO, CONTO_ID, FATT_NUM, DATA_FATT, ANNO, ANA_ID, ALIAS, TOT_FATT) "
                               "VALUES ('F', '001', '%1', '2011-09-15', 2011, 1, '%2', 0)")
                    .arg(numero, alias));
        return lastId(QStringLiteral("DOC_ENTRATA"), QStringLiteral("FATT_ID"));
    }

    // Every file under the attachments folder, by its path there, with its content.
    std::map<QString, QByteArray> filesOnDisk() const
    {
        // A map sorted by path makes the comparison independent of the order in which the disk
        // lists files, and one equality check catches a missing, an extra, a renamed and an
        // altered file.
        std::map<QString, QByteArray> found;
        // Hidden files are included, so a work file left behind by a copy also makes a comparison
        // fail.
        QDirIterator it(base, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            found[QDir(base).relativeFilePath(file)] = f.readAll();
        }
        return found;
    }

    // The file names the attachments window lists for the document fattId.
    static QStringList listedInTheWindow(long fattId)
    {
        // A new window for each call, so the names come from the disk as it is now and not from a
        // tree filled earlier.
        auto window = std::make_unique<frmFileAllegati>();
        window->setIDdoc(fattId);
        QStringList names;
        // Node 1 is the document's heading, so the files start at 2. For a document without files
        // the result is not empty: it holds the one text "[Nessun file allegato.]".
        for (int i = 2; i <= window->tvwFile->nodeCount(); ++i)
            names << window->tvwFile->node(i).text();
        return names;
    }

    // Only the alias, the number and the account vary; type F and the fixed date give the
    // "F20110915-" that starts each prefix.
    static AttachmentKey key(const QString& alias, const QString& numero, const QString& conto = QStringLiteral("001"))
    {
        return AttachmentKey{QStringLiteral("F"), conto, alias, numero, vb::DateSerial(2011, 9, 15)};
    }

    QString base;
};

TEST_F(AttachmentsTest, PathsFromDataStayInsideTheAttachmentsFolder)
{
    struct Case {
        const char* alias;
        const char* conto;
        const char* numero;
        const char* folder;   // under the attachments folder
        const char* prefix;
    };
    // A first dot, a separator, a reserved character and a control character each become "_", and
    // an empty text becomes a single "_". So "../x" gives "_._x": the first dot is replaced, the
    // second stays, the slash is replaced. Blanks and apostrophes are kept, as in "O_Hara 'x'".
    const Case cases[] = {
        {"ROSSI", "001", "123", "ROSSI/001", "F20110915-123-"},
        {"..", "..", "../x", "_./_.", "F20110915-_._x-"},
        {"a/b", "001", "a\\b", "a_b/001", "F20110915-a_b-"},
        {"", "001", "", "_/001", "F20110915-_-"},
        {"O\"Hara 'x'", "0|1", "1:2*3?", "O_Hara 'x'/0_1", "F20110915-1_2_3_-"},
        {".hidden", "\t", "\n", "_hidden/_", "F20110915-_-"},
    };
    for (const Case& c : cases) {
        const std::optional<AttachmentPlace> place = incoming::placeOf(
            base, key(QString::fromUtf8(c.alias), QString::fromUtf8(c.numero), QString::fromUtf8(c.conto)));
        ASSERT_TRUE(place) << c.alias;
        EXPECT_EQ(place->folder, base + QLatin1Char('/') + QString::fromUtf8(c.folder)) << c.alias;
        EXPECT_EQ(place->prefix, QString::fromUtf8(c.prefix)) << c.alias;
        // cleanPath resolves any ".." first, so the check is on where the path leads and not on
        // how it is written. The slash after base keeps a neighbour whose name merely begins like
        // base from passing.
        EXPECT_TRUE(QDir::cleanPath(place->folder).startsWith(base + QLatin1Char('/'))) << c.alias;
    }
    EXPECT_FALSE(incoming::placeOf(QString(), key(QStringLiteral("ROSSI"), QStringLiteral("1")))) << "no folder set";
}

TEST_F(AttachmentsTest, CopiesAreNumberedOwnerOnlyAndNeverReplaceAFile)
{
    const AttachmentPlace place = *incoming::placeOf(base, key(QStringLiteral("ROSSI"), QStringLiteral("123")));
    const QString scan = makeFile(QStringLiteral("scan/page.pdf"));
    // The source is made executable and readable by others, so that the permission check further
    // down shows the copy does not inherit these bits.
    QFile::setPermissions(scan, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadOther | QFileDevice::ExeOther);
    EXPECT_EQ(incoming::attachFile(place, scan), incoming::AttachResult::Copied);
    EXPECT_EQ(incoming::attachFile(place, makeFile(QStringLiteral("scan/photo.JPG"))), incoming::AttachResult::Copied);
    EXPECT_EQ(incoming::attachFile(place, makeFile(QStringLiteral("scan/noextension"))), incoming::AttachResult::Copied);
    // The numbers run over the whole document and not per extension. The extension keeps its
    // letter case, and a source without one gives a name without a dot.
    EXPECT_EQ(incoming::attachedFiles(place),
              (QStringList{"F20110915-123-0.pdf", "F20110915-123-1.JPG", "F20110915-123-2"}));
    // The mask keeps just the bits a copy must not have; the result has to be empty, so a single
    // one of them fails the test.
    EXPECT_EQ(QFileInfo(place.folder + QStringLiteral("/F20110915-123-0.pdf")).permissions()
                  & (QFileDevice::ExeOwner | QFileDevice::ExeOther | QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    // Numbers 0 to 10 give 11; a hand-placed name that is no number is not
    // the document's (it could be another number's) and does not count;
    // after deletions the highest left counts.
    for (int k = 3; k <= 10; ++k)
        makeFile(QStringLiteral("allegati/ROSSI/001/F20110915-123-%1.pdf").arg(k));
    makeFile(QStringLiteral("allegati/ROSSI/001/F20110915-123-copia.pdf"));
    EXPECT_EQ(incoming::nextSequence(place), 11);
    EXPECT_FALSE(incoming::attachedFiles(place).contains(QStringLiteral("F20110915-123-copia.pdf")));
    for (int k = 5; k <= 10; ++k)
        QFile::remove(place.folder + QStringLiteral("/F20110915-123-%1.pdf").arg(k));
    // With 5 to 10 gone the highest number left is 4, so the next is 5, although 11 was the answer
    // a moment ago: the number is worked out from the names on disk, not kept in a counter.
    EXPECT_EQ(incoming::nextSequence(place), 5);

    // A name gives a path only when it is one of the document's files. The first climbs out of the
    // folder, the second is well formed but has no file, and the third is there.
    EXPECT_FALSE(incoming::attachedPath(place, QStringLiteral("../../prova.mdb")));
    EXPECT_FALSE(incoming::attachedPath(place, QStringLiteral("F20110915-123-99.pdf")));
    EXPECT_TRUE(incoming::attachedPath(place, QStringLiteral("F20110915-123-0.pdf")));
}

TEST_F(AttachmentsTest, AMissingAttachmentsFolderCreatesNothingOutsideIt)
{
    // placeOf only builds the path and does not need the folder to exist; the refusal comes later,
    // from attachFile.
    const std::optional<AttachmentPlace> place =
        incoming::placeOf(path(QStringLiteral("missing")), key(QStringLiteral("ROSSI"), QStringLiteral("1")));
    ASSERT_TRUE(place);
    // The source a.pdf is written beside the missing folder and not in it, so the check below
    // fails only if attachFile made the folder itself.
    EXPECT_EQ(incoming::attachFile(*place, makeFile(QStringLiteral("a.pdf"))), incoming::AttachResult::FolderNotCreated);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("missing"))));
}

TEST_F(AttachmentsTest, TheWindowAttachesOpensAndDeletesTheFilesOfADocument)
{
    const long id = storedDocument(QStringLiteral("123"));
    auto window = std::make_unique<frmFileAllegati>();
    window->setIDdoc(id);
    widgets::TreeView* tree = window->tvwFile;
    // A document without files still has two nodes, its heading and the line saying that nothing
    // is attached.
    ASSERT_EQ(tree->nodeCount(), 2);
    EXPECT_EQ(tree->node(1).text(), QStringLiteral("Fattura conto 001 n° 123 del 15/09/2011"));
    EXPECT_EQ(tree->node(2).text(), QStringLiteral("[Nessun file allegato.]"));
    // There is no file to act on yet. Apri does nothing and says nothing, which the single opened
    // file and the list of messages at the end confirm; Elimina tells the user, hence the queued
    // OK.
    window->Apri();
    ui.answerMessage(ui::vbOK);
    window->Elimina();

    ui.answerFile(QString());   // cancelled: nothing more
    window->Nuovo();
    ui.answerFile(makeFile(QStringLiteral("scan/page.pdf")));
    window->Nuovo();
    ASSERT_EQ(tree->nodeCount(), 2);
    EXPECT_EQ(tree->node(2).text(), QStringLiteral("F20110915-123-0.pdf"));
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/ROSSI/001/F20110915-123-0.pdf")));

    // Apri and Elimina act on the selected node. The selection made here serves both deletions
    // below too, since answering No leaves the file and its node in place.
    tree->setSelectedItem(&tree->node(2));
    window->Apri();
    ASSERT_EQ(ui.opened().size(), 1);
    EXPECT_EQ(ui.opened().front().toLocalFile(), base + QStringLiteral("/ROSSI/001/F20110915-123-0.pdf"));

    ui.answerMessage(ui::vbNo);
    window->Elimina();
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/ROSSI/001/F20110915-123-0.pdf")));
    ui.answerMessage(ui::vbYes);
    window->Elimina();
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/ROSSI/001/F20110915-123-0.pdf")));
    EXPECT_EQ(tree->node(2).text(), QStringLiteral("[Nessun file allegato.]"));
    // One refusal for the line that is no file, then the same question twice, for the No and for
    // the Yes. Cancelling the chooser, copying and opening add no message.
    EXPECT_EQ(messages(), (QStringList{"Impossibile eliminare l'elemento selezionato.",
                                       "Eliminare il file allegato?\r\nATTENZIONE: una volta eliminato il file non "
                                       "potrà più essere recuperato.",
                                       "Eliminare il file allegato?\r\nATTENZIONE: una volta eliminato il file non "
                                       "potrà più essere recuperato."}));
}

// A file the chooser gives is checked before anything is asked or copied:
// one that is not there (gone meanwhile, a name typed) or is no file is told,
// and nothing is copied, with no error box.
TEST_F(AttachmentsTest, AChosenFileThatIsNotThereIsToldAndNothingIsCopied)
{
    const QString refusal = QStringLiteral("Il file scelto non esiste o non può essere letto: sceglierne un altro.");
    makeFile(QStringLiteral("scan/page.pdf"));
    const struct {
        const char* name;
        QString chosen;
    } cases[] = {
        {"a name that is not there", path(QStringLiteral("scan/missing.pdf"))},
        {"a folder", path(QStringLiteral("scan"))},
        {"in a folder that is not there", path(QStringLiteral("nowhere/page.pdf"))},
    };
    const long id = storedDocument(QStringLiteral("123"));
    auto window = std::make_unique<frmFileAllegati>();
    window->setIDdoc(id);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up over the cases, so only those from this position on belong to the
        // current one.
        const qsizetype before = messages().size();
        ui.answerFile(c.chosen);
        ui.answerMessage(ui::vbOK);
        window->Nuovo();
        EXPECT_EQ(messages().mid(before), QStringList{refusal});
        EXPECT_TRUE(filesOnDisk().empty());
        EXPECT_EQ(window->tvwFile->node(2).text(), QStringLiteral("[Nessun file allegato.]"));
    }
}

TEST_F(AttachmentsTest, FilesAddedOrRemovedElsewhereShowWhenTheWindowComesBack)
{
    const long id = storedDocument(QStringLiteral("123"));
    auto window = std::make_unique<frmFileAllegati>();
    window->setIDdoc(id);
    window->show();
    QWidget elsewhere;
    elsewhere.show();
    // Activates the window both through the window system and within Qt, because the list is
    // refreshed when the window becomes the active one.
    const auto toTheFront = [](QWidget* w) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
    };
    // Reads the window that is already open, unlike listedInTheWindow, which makes a new one: here
    // the refresh of an existing tree is what is tested.
    const auto files = [&window] {
        QStringList texts;
        for (int i = 2; i <= window->tvwFile->nodeCount(); ++i)
            texts << window->tvwFile->node(i).text();
        return texts;
    };
    toTheFront(window.get());
    EXPECT_EQ(files(), QStringList{QStringLiteral("[Nessun file allegato.]")});

    // A file put into the document's folder while another window is in front.
    toTheFront(&elsewhere);
    const QString file = makeFile(QStringLiteral("allegati/ROSSI/001/F20110915-123-0.pdf"));
    // Makes sure the file was planted in the very folder the window lists; otherwise a missing
    // entry below would say nothing about the refresh.
    ASSERT_EQ(file, base + QStringLiteral("/ROSSI/001/F20110915-123-0.pdf"));
    toTheFront(window.get());
    EXPECT_EQ(files(), QStringList{QStringLiteral("F20110915-123-0.pdf")});

    // And removed again.
    toTheFront(&elsewhere);
    QFile::remove(file);
    toTheFront(window.get());
    EXPECT_EQ(files(), QStringList{QStringLiteral("[Nessun file allegato.]")});
}

TEST_F(AttachmentsTest, WithoutAFolderTheUserIsAskedAndLevelOneIsRefused)
{
    ModGlobali::DirFileAllegati.clear();
    // The settings table gets a row, where the folder chosen further down is stored and then read
    // back.
    execute(QStringLiteral("INSERT INTO IMPOSTAZIONI (PAESE) VALUES ('I')"));
    const long id = storedDocument(QStringLiteral("9"));
    auto window = std::make_unique<frmFileAllegati>();
    window->setIDdoc(id);

    // Nuovo asks for the file first and, as no folder is set, for the folder next. Cancelling the
    // folder leads to the message, so all three answers are queued.
    ui.answerFile(makeFile(QStringLiteral("a.pdf")));
    ui.answerFolder(QString());
    ui.answerMessage(ui::vbOK);
    window->Nuovo();
    EXPECT_EQ(messages().last(), QStringLiteral("Impossibile salvare il file senza directory di salvataggio."));

    // The file is still there from the attempt above, so its path is enough and it need not be
    // written again.
    ui.answerFile(path(QStringLiteral("a.pdf")));
    ui.answerFolder(base);
    window->Nuovo();
    EXPECT_EQ(ModGlobali::DirFileAllegati, base);
    EXPECT_EQ(value(QStringLiteral("SELECT DIR_FILE_ALLEGATI FROM IMPOSTAZIONI")), base);
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/ROSSI/001/F20110915-9-0.pdf")));

    // No file answer is queued for level 1: the refusal comes before the chooser opens.
    ModGlobali::LivelloUtente = 1;
    ui.answerMessage(ui::vbOK);
    window->Nuovo();
    EXPECT_EQ(messages().last(), QStringLiteral("Utente non autorizzato"));
}

TEST_F(AttachmentsTest, TheProposedFolderIsMadeOwnerOnlyAndStaysOnlyWhenTheUserTakesIt)
{
    const QString proposed = os::programFolder() + QStringLiteral("/Allegati");
    const QString other = makeFolder(QStringLiteral("altrove"));
    execute(QStringLiteral("INSERT INTO IMPOSTAZIONI (PAESE) VALUES ('I')"));
    const long id = storedDocument(QStringLiteral("9"));
    struct Case {
        const char* what;
        QString answer;
        bool proposedStays;
        QString folderKept;
    } cases[] = {
        {"cancelled", QString(), false, QString()},
        {"another folder", other, false, other},
        {"the proposed folder", proposed, true, proposed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModGlobali::DirFileAllegati.clear();
        // The proposed folder must be absent at the start of each case. The window removes it when
        // the user does not take it, and the end of the loop removes the folder that was kept.
        ASSERT_FALSE(QFileInfo::exists(proposed));
        auto window = std::make_unique<frmFileAllegati>();
        window->setIDdoc(id);
        ui.answerFile(makeFile(QStringLiteral("a.pdf")));
        ui.answerFolder(c.answer);
        if (c.answer.isEmpty())
            ui.answerMessage(ui::vbOK);
        window->Nuovo();

        // The records pile up over the cases, so the chooser is counted from the end. It is the
        // last one shown, except after a cancel, when the message that follows it makes it the
        // second to last.
        const ui::ScriptedUi::Record& chooser = ui.shown()[ui.shown().size() - (c.answer.isEmpty() ? 2 : 1)];
        ASSERT_EQ(chooser.kind, ui::ScriptedUi::Kind::Folder);
        EXPECT_EQ(chooser.defaultText, proposed);
        EXPECT_EQ(QFileInfo::exists(proposed), c.proposedStays);
        EXPECT_EQ(ModGlobali::DirFileAllegati, c.folderKept);
        if (c.proposedStays) {
            // In Qt's permission bits 0x7000 stands for the owner's read, write and execute, and
            // 0x0077 for those of the group and of others together. The bits of the current user,
            // 0x0700, are left out of both checks.
            const QFileDevice::Permissions bits = QFileInfo(proposed).permissions();
            EXPECT_EQ(int(bits & 0x7000), 0x7000) << "its owner reads, writes and enters it";
            EXPECT_EQ(int(bits & 0x0077), 0) << "nobody else does";
            EXPECT_TRUE(QFileInfo::exists(proposed + QStringLiteral("/ROSSI/001/F20110915-9-0.pdf")));
        }
        if (!c.folderKept.isEmpty())
            QDir(c.folderKept).removeRecursively();
    }
    // No answer is left over, so each case did ask for the file and the folder, and the cancelled
    // one showed its message.
    EXPECT_EQ(ui.unusedAnswers(), 0);
}

TEST_F(AttachmentsTest, TheFileChooserNamesWhatItLists)
{
    const long id = storedDocument(QStringLiteral("9"));
    auto window = std::make_unique<frmFileAllegati>();
    window->setIDdoc(id);
    // Cancelling is enough here: the record of the chooser keeps the filter it was opened with. In
    // that filter descriptions and patterns alternate, separated by bars.
    ui.answerFile(QString());
    window->Nuovo();
    ASSERT_EQ(ui.shown().size(), 1);
    EXPECT_EQ(ui.shown().first().file.filter, QStringLiteral("Documenti PDF (*.pdf)|*.pdf|Tutti (*.*)|*.*"));
}

TEST_F(AttachmentsTest, FilesFollowTheirDocumentWhenItsNumberChanges)
{
    addSupplier(QStringLiteral("ROSSI"), QStringLiteral("Rossi srl"));
    frmDocEntrata& w = open(QStringLiteral("F"));
    w.txtNumero->setText(QStringLiteral("123"));
    w.txtAlias->setText(QStringLiteral("ROSSI"));
    setDate(w, 2011, 9, 15);
    w.Salva();
    // The key is read from the saved row, so this place has to be taken before the next Salva:
    // afterwards the same id gives the new one. Both dereferences rely on a saved document and a
    // folder that is set.
    const AttachmentPlace before = *incoming::placeOf(base, *incoming::attachmentKeyOf(w.IDdoc()));
    ASSERT_EQ(incoming::attachFile(before, makeFile(QStringLiteral("scan/page.pdf"))), incoming::AttachResult::Copied);

    w.txtNumero->setText(QStringLiteral("124/B"));
    w.Salva();
    ASSERT_TRUE(ui.shown().isEmpty());
    const AttachmentPlace after = *incoming::placeOf(base, *incoming::attachmentKeyOf(w.IDdoc()));
    EXPECT_TRUE(incoming::attachedFiles(before).isEmpty());
    // Only the part made from the document changes: the slash of "124/B" becomes "_", while the
    // sequence number 0 and the extension stay.
    EXPECT_EQ(incoming::attachedFiles(after), QStringList{QStringLiteral("F20110915-124_B-0.pdf")});
}

// A file whose extension is too long for a file name (the name of a copy and
// of its hidden work file hold at most 255 bytes) is attached with its
// extension cut to 32 bytes, whole letters only, through the window and
// without an error box; the copies still fit, and follow their document,
// when its number becomes the longest the window takes.
TEST_F(AttachmentsTest, ALongExtensionIsCutSoThatTheCopyFitsAlsoUnderTheLongestNumber)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");   // 4 bytes, two UTF-16 units
    // The source names fit a file system's 255 bytes, but a copy keeping the whole extension would
    // not: "F20110915-1-0." is 14 bytes, and 250 more make 264. The fourth case has an extension
    // of 33 bytes, where a cut at 32 would split the "è"; the whole letter goes and 31 bytes
    // remain.
    const struct {
        QString source;      // the file chosen
        QString extension;   // the copy's
    } cases[] = {
        {QStringLiteral("a.") + QString(250, QLatin1Char('x')), QString(32, QLatin1Char('x'))},
        {QStringLiteral("b.") + QString(120, QChar(0xE8)), QString(16, QChar(0xE8))},   // "è", 2 bytes each
        {QStringLiteral("c.") + emoji.repeated(60), emoji.repeated(8)},
        {QStringLiteral("d.") + QString(31, QLatin1Char('y')) + QChar(0xE8), QString(31, QLatin1Char('y'))},
        {QStringLiteral("pagina.pdf"), QStringLiteral("pdf")},
    };
    addSupplier(QStringLiteral("ROSSI"), QStringLiteral("Rossi srl"));
    frmDocEntrata& w = open(QStringLiteral("F"));
    w.txtNumero->setText(QStringLiteral("1"));
    w.txtAlias->setText(QStringLiteral("ROSSI"));
    setDate(w, 2011, 9, 15);
    w.Salva();
    auto window = std::make_unique<frmFileAllegati>();
    window->setIDdoc(w.IDdoc());

    QStringList expected;
    for (const auto& c : cases) {
        ui.answerFile(makeFile(QStringLiteral("scan/") + c.source));
        window->Nuovo();
        // The size is taken before the new name is added, so it equals the sequence number of the
        // copy just made: 0 for the first case, 4 for the last.
        expected << QStringLiteral("F20110915-1-%1.").arg(expected.size()) + c.extension;
    }
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    const AttachmentPlace first = *incoming::placeOf(base, *incoming::attachmentKeyOf(w.IDdoc()));
    EXPECT_EQ(incoming::attachedFiles(first), expected);

    // Fifty letters of 3 bytes each: the longest number in bytes.
    const QString longest(50, QChar(0x20AC));   // "€"
    // "F20110915-", the 150 bytes of the number and "-0." make 163 bytes; with the 32 of the
    // extension the name has 195 and fits. With the 250 of the first source it would have had 413.
    w.txtNumero->setText(longest);
    w.Salva();
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    const AttachmentPlace renumbered = *incoming::placeOf(base, *incoming::attachmentKeyOf(w.IDdoc()));
    EXPECT_TRUE(incoming::attachedFiles(first).isEmpty());
    // The expected names are the old ones with the prefix exchanged: mid drops "F20110915-1-" and
    // keeps the sequence number and the cut extension.
    QStringList moved;
    for (const QString& name : expected)
        moved << renumbered.prefix + name.mid(first.prefix.size());
    EXPECT_EQ(incoming::attachedFiles(renumbered), moved);
}

// Neighbours in one folder on one day: a number that begins another one
// ("45", "45-2011"), numbers that differ only in letter case ("a1", "A1"), a
// longer number ("450"). Listing, showing, renumbering and deleting one of
// them touches its own file and no other.
TEST_F(AttachmentsTest, EveryOperationOnADocumentTouchesExactlyItsOwnFiles)
{
    struct Neighbour {
        const char* numero;
        const char* file;
        const char* renumbered;
        const char* moved;   // its file after the renumbering
    };
    // The prefix of "45", "F20110915-45-", also begins the file of "45-2011", but what follows
    // there is "2011-0", which is no number, so the file belongs to the other document. "a1" and
    // "A1" need comparisons that respect letter case, and a disk that holds both names side by
    // side.
    const Neighbour neighbours[] = {
        {"45", "F20110915-45-0.pdf", "46", "F20110915-46-0.pdf"},
        {"45-2011", "F20110915-45-2011-0.pdf", "46-2011", "F20110915-46-2011-0.pdf"},
        {"a1", "F20110915-a1-0.pdf", "b1", "F20110915-b1-0.pdf"},
        {"A1", "F20110915-A1-0.pdf", "B1", "F20110915-B1-0.pdf"},
        {"450", "F20110915-450-0.pdf", "451", "F20110915-451-0.pdf"},
    };
    const QString folder = QStringLiteral("ROSSI/001/");
    std::map<QString, QByteArray> stored;
    std::vector<long> ids;
    // Puts rows, files and the expected map back to the same start before each run, because most
    // operations change them. The ids are in the order of the neighbours, so ids[i] belongs to
    // neighbours[i].
    const auto reset = [&] {
        execute(QStringLiteral("DELETE FROM DOC_ENTRATA"));
        QDir(base).removeRecursively();
        QDir().mkpath(base);
        stored.clear();
        ids.clear();
        for (const Neighbour& n : neighbours) {
            ids.push_back(storedDocument(QString::fromUtf8(n.numero)));
            // Each file contains its document's number, so a comparison also notices two files
            // that changed places.
            const QByteArray content = QByteArray("%PDF-1.4 ") + n.numero;
            makeFile(QStringLiteral("allegati/") + folder + QString::fromUtf8(n.file), content);
            stored[folder + QString::fromUtf8(n.file)] = content;
        }
    };
    // The operations capture by reference, so they see the map and the folder as the latest reset
    // left them. A failed ASSERT inside one leaves just that operation, and the loop goes on with
    // the next neighbour.
    const std::vector<std::pair<const char*, std::function<void(long, const Neighbour&)>>> operations = {
        {"list",
         [&](long id, const Neighbour& n) {
             const std::optional<AttachmentPlace> place = incoming::placeOfDocument(base, id);
             ASSERT_TRUE(place);
             EXPECT_EQ(incoming::attachedFiles(*place), QStringList{QString::fromUtf8(n.file)});
             EXPECT_EQ(filesOnDisk(), stored);
         }},
        {"tree",
         [&](long id, const Neighbour& n) {
             EXPECT_EQ(listedInTheWindow(id), QStringList{QString::fromUtf8(n.file)});
             EXPECT_EQ(filesOnDisk(), stored);
         }},
        {"renumbering",
         [&](long id, const Neighbour& n) {
             incoming::IncomingDocument document = *incoming::loadDocument(id);
             document.numero = QString::fromUtf8(n.renumbered);
             ASSERT_EQ(incoming::saveDocument(document, base), id);
             std::map<QString, QByteArray> expected = stored;
             // The content is copied to the new name before the old one is erased; in the other
             // order, reading the erased name would create an empty entry and the content would be
             // lost.
             expected[folder + QString::fromUtf8(n.moved)] = expected[folder + QString::fromUtf8(n.file)];
             expected.erase(folder + QString::fromUtf8(n.file));
             EXPECT_EQ(filesOnDisk(), expected);
             EXPECT_EQ(listedInTheWindow(id), QStringList{QString::fromUtf8(n.moved)});
         }},
        {"deletion with its files",
         [&](long id, const Neighbour& n) {
             EXPECT_EQ(incoming::filesOf(id, base), QStringList{QString::fromUtf8(n.file)});
             incoming::deleteDocument(id, base, true);
             std::map<QString, QByteArray> expected = stored;
             expected.erase(folder + QString::fromUtf8(n.file));
             EXPECT_EQ(filesOnDisk(), expected);
         }},
        {"deletion keeping its files",
         [&](long id, const Neighbour&) {
             // Without the last flag only the row goes: the document's own file stays on disk like
             // those of its neighbours.
             incoming::deleteDocument(id, base, false);
             EXPECT_EQ(filesOnDisk(), stored);
         }},
        {"deletion in the window",
         [&](long id, const Neighbour& n) {
             auto window = std::make_unique<frmFileAllegati>();
             window->setIDdoc(id);
             ASSERT_EQ(window->tvwFile->node(2).text(), QString::fromUtf8(n.file));
             window->tvwFile->setSelectedItem(&window->tvwFile->node(2));
             ui.answerMessage(ui::vbYes);
             window->Elimina();
             std::map<QString, QByteArray> expected = stored;
             expected.erase(folder + QString::fromUtf8(n.file));
             EXPECT_EQ(filesOnDisk(), expected);
         }},
    };
    for (const auto& [operation, run] : operations)
        for (size_t i = 0; i < std::size(neighbours); ++i) {
            SCOPED_TRACE(std::string(operation) + " of " + neighbours[i].numero);
            reset();
            run(ids[i], neighbours[i]);
        }
    // reset does not clear the record of dialogs, so this counts over all the operations: one
    // question for each of the five neighbours, from the deletion in the window.
    EXPECT_EQ(ui.shown().size(), qsizetype(std::size(neighbours))) << "only the window's deletions asked";
}

// A second document of a supplier with the same number and date is saved
// only when the user agrees, and then keeps files of its own; the older one
// keeps the names it had, and the other takes them over when it goes.
TEST_F(AttachmentsTest, ASecondDocumentWithTheSameNumberAndDateIsAskedForAndKeepsItsFilesApart)
{
    const QString question =
        QStringLiteral("Esiste già un documento di questo fornitore con lo stesso numero e la stessa data. Salvare comunque?");
    const long first = storedDocument(QStringLiteral("45"));
    makeFile(QStringLiteral("allegati/ROSSI/001/F20110915-45-0.pdf"), "first");
    QStringList asked;
    // Makes the callback that saveDocument uses to ask: it notes the question and gives a fixed
    // reply, so the size of asked tells how often somebody was asked.
    const auto answering = [&asked](bool yes) {
        return [&asked, yes](const QString& text) {
            asked << text;
            return yes;
        };
    };
    incoming::IncomingDocument second = *incoming::loadDocument(first);
    // With id 0 the copy is saved as a new document instead of over the first one.
    second.id = 0;
    // A result of 0 means that nothing was saved. The next call passes no callback, which counts
    // as a refusal and leaves the list of questions as it was.
    EXPECT_EQ(incoming::saveDocument(second, base, answering(false)), 0);
    EXPECT_EQ(incoming::saveDocument(second, base), 0) << "nobody to agree";
    EXPECT_EQ(asked, QStringList{question});
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DOC_ENTRATA")), QStringLiteral("1"));

    second.id = incoming::saveDocument(second, base, answering(true));
    ASSERT_GT(second.id, first);
    EXPECT_EQ(asked, (QStringList{question, question}));
    second.note = QStringLiteral("vista");
    // The callback would answer No, and the save would then return 0; getting the id back shows
    // that the question is not repeated for a document already accepted.
    EXPECT_EQ(incoming::saveDocument(second, base, answering(false)), second.id) << "agreed once for all";
    EXPECT_EQ(asked.size(), 2);

    const AttachmentPlace own = *incoming::placeOfDocument(base, second.id);
    // The second document has its id in the prefix. With id 7 its file is
    // "F20110915-45-id7_0.pdf": after the first document's prefix comes "id7_0", which is no
    // number, so the first does not list it.
    EXPECT_EQ(own.prefix, QStringLiteral("F20110915-45-id%1_").arg(second.id));
    EXPECT_TRUE(incoming::attachedFiles(own).isEmpty());
    ASSERT_EQ(incoming::attachFile(own, makeFile(QStringLiteral("scan/second.pdf"), "second")),
              incoming::AttachResult::Copied);
    const QString secondFile = QStringLiteral("F20110915-45-id%1_0.pdf").arg(second.id);
    EXPECT_EQ(listedInTheWindow(first), QStringList{QStringLiteral("F20110915-45-0.pdf")});
    EXPECT_EQ(listedInTheWindow(second.id), QStringList{secondFile});

    // The first renumbered: its file follows it, the second takes the names.
    incoming::IncomingDocument renumbered = *incoming::loadDocument(first);
    renumbered.numero = QStringLiteral("47");
    // Number 47 is free, so the callback is not used. The second document is now alone with number
    // 45, and its file loses the id part.
    ASSERT_EQ(incoming::saveDocument(renumbered, base, answering(false)), first);
    EXPECT_EQ(filesOnDisk(), (std::map<QString, QByteArray>{{"ROSSI/001/F20110915-47-0.pdf", "first"},
                                                            {"ROSSI/001/F20110915-45-0.pdf", "second"}}));
    // And back: the older one takes its names again, the second its own.
    renumbered.numero = QStringLiteral("45");
    ASSERT_EQ(incoming::saveDocument(renumbered, base, answering(true)), first);
    EXPECT_EQ(asked.size(), 3);
    // Both files have a claim on "F20110915-45-0.pdf" during this save, so the second's has to
    // leave that name before the first's takes it. The contents show that neither replaced the
    // other.
    EXPECT_EQ(filesOnDisk(), (std::map<QString, QByteArray>{{"ROSSI/001/F20110915-45-0.pdf", "first"},
                                                            {"ROSSI/001/" + secondFile, "second"}}));

    // Deleting the second with its files leaves the first's.
    incoming::deleteDocument(second.id, base, true);
    EXPECT_EQ(filesOnDisk(), (std::map<QString, QByteArray>{{"ROSSI/001/F20110915-45-0.pdf", "first"}}));

    // A third one, then the first deleted with its files: the third keeps its own.
    incoming::IncomingDocument third = *incoming::loadDocument(first);
    third.id = 0;
    third.id = incoming::saveDocument(third, base, answering(true));
    // The id is higher than that of the document just deleted, so it is not used again; since an
    // id is part of file names, a reused one could match files of a deleted document.
    ASSERT_GT(third.id, second.id);
    ASSERT_EQ(incoming::attachFile(*incoming::placeOfDocument(base, third.id),
                                   makeFile(QStringLiteral("scan/third.pdf"), "third")),
              incoming::AttachResult::Copied);
    incoming::deleteDocument(first, base, true);
    EXPECT_EQ(filesOnDisk(), (std::map<QString, QByteArray>{{"ROSSI/001/F20110915-45-0.pdf", "third"}}));
    EXPECT_EQ(listedInTheWindow(third.id), QStringList{QStringLiteral("F20110915-45-0.pdf")});
}

// The window only asks: No saves nothing and leaves the window as it was.
TEST_F(AttachmentsTest, TheWindowAsksBeforeSavingASecondDocumentWithTheSameNumberAndDate)
{
    addSupplier(QStringLiteral("ROSSI"), QStringLiteral("Rossi srl"));
    const auto fill = [this](frmDocEntrata& w) {
        w.txtNumero->setText(QStringLiteral("45"));
        w.txtAlias->setText(QStringLiteral("ROSSI"));
        leave(w.txtAlias);
        setDate(w, 2011, 9, 15);
    };
    frmDocEntrata& first = open(QStringLiteral("F"));
    fill(first);
    first.Salva();
    // An id of 0 means not yet saved, here and for the second window below.
    ASSERT_GE(first.IDdoc(), 1);
    ASSERT_TRUE(messages().isEmpty());

    frmDocEntrata& second = open(QStringLiteral("F"));
    fill(second);
    ui.answerMessage(ui::vbNo);
    second.Salva();
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Esiste già un documento di questo fornitore con lo stesso numero "
                                                     "e la stessa data. Salvare comunque?")});
    EXPECT_EQ(second.IDdoc(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DOC_ENTRATA")), QStringLiteral("1"));
    // The same window is saved again without being filled in again, so this also shows that the No
    // kept what was typed.
    ui.answerMessage(ui::vbYes);
    second.Salva();
    EXPECT_GT(second.IDdoc(), first.IDdoc());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM DOC_ENTRATA")), QStringLiteral("2"));
}

// A deletion that hands the place of two documents with the same values to
// the one left writes the move down before its commit and makes it after:
// killed in between, the next use of the attachments makes the move when
// the deletion was committed and drops it when it was not.
TEST_F(AttachmentsTest, AMoveWrittenDownIsMadeWhenItsWriteWasCommittedAndDroppedWhenNot)
{
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "committed" : "rolled back");
        execute(QStringLiteral("DELETE FROM DOC_ENTRATA"));
        QDir(base).removeRecursively();
        QDir().mkpath(base);
        const long first = storedDocument(QStringLiteral("45"));
        const long second = storedDocument(QStringLiteral("45"));
        makeFile(QStringLiteral("allegati/ROSSI/001/F20110915-45-0.pdf"), "first");
        const QString secondFile = QStringLiteral("ROSSI/001/F20110915-45-id%1_0.pdf").arg(second);
        makeFile(QStringLiteral("allegati/") + secondFile, "second");
        // The key has to be read while the row still exists: after the deletion the id no longer
        // leads to the place that becomes free.
        const std::optional<AttachmentKey> before = incoming::attachmentKeyOf(first);
        {
            // The scope gives up the deletion when it ends without a commit, which is how the
            // second pass of the loop gets its rolled back case.
            core::TransactionScope transaction(ModGlobali::Connessione);
            execute(QStringLiteral("DELETE FROM DOC_ENTRATA WHERE FATT_ID=%1").arg(first));
            // The moves are worked out after the deletion but inside the transaction, where the
            // second document is already alone with these values. The list therefore has one
            // entry, for the second.
            const std::vector<incoming::PlaceMove> moves = incoming::movesAfterWrite(base, first, before);
            ASSERT_EQ(moves.size(), 1u);
            EXPECT_EQ(moves[0].fattId, second);
            // Noted before the commit, so that there is no moment when the deletion stands and the
            // move it needs is not written down.
            incoming::noteMoves(first, base, moves);
            if (committed)
                transaction.commit();
        }
        // Stands for the removal of the deleted document's file, which frees the plain name for
        // the move. After a rollback the first document still exists and keeps its file.
        if (committed)
            QFile::remove(base + QStringLiteral("/ROSSI/001/F20110915-45-0.pdf"));
        // The program killed here; its next start settles what it left.
        incoming::settleMoves(base);
        // After the commit the second's content has the plain name. After the rollback both
        // documents are there again, so both files keep their names and contents.
        if (committed)
            EXPECT_EQ(filesOnDisk(), (std::map<QString, QByteArray>{{"ROSSI/001/F20110915-45-0.pdf", "second"}}));
        else
            EXPECT_EQ(filesOnDisk(), (std::map<QString, QByteArray>{{"ROSSI/001/F20110915-45-0.pdf", "first"},
                                                                    {secondFile, "second"}}));
    }
}

} // namespace
