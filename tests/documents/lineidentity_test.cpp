// The identity of a line editor and of the document window that owns it.

#include "core/lineeditorwindow.h"
#include "core/workingmode.h"
#include "documents/lineeditor.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

namespace {

struct TagCase {
    const char* documentTag;
    long nriga;
    const char* editorTag;
};

TEST(LineEditorTag, IsBuiltFromTheDocumentTag)
{
    const TagCase cases[] = {
        {"FrmDocumento_12_F_1", 3, "frmDettaglio_12_F_1_3"},
        {"FrmDocumento_12_F_1", 0, "frmDettaglio_12_F_1_nuova"},
        {"FrmDocumento_0_B_2", -1, "frmDettaglio_0_B_2_nuova"},
        // An account with pattern characters and an underscore of its own.
        {"FrmDocumento_7_N_A*[#]_x", 10, "frmDettaglio_7_N_A*[#]_x_10"},
    };
    for (const TagCase& c : cases) {
        const QString editor = documents::lineEditorTag(QString::fromUtf8(c.documentTag), c.nriga);
        EXPECT_EQ(editor, QString::fromUtf8(c.editorTag));
    }
}

// A line editor tied to its document window as the main window ties it.
class Editor : public QWidget, public LineEditorWindow, public documents::LineEditor {
public:
    LineEditorEvents& lineEditorEvents() override { return events; }
    void setDocumento(QWidget* document) override { owner = document; }
    QWidget* documento() const override { return owner; }
    QWidget* form() override { return this; }
    void setNriga(long line) override { nriga = line; }
    long Nriga() const override { return nriga; }
    void setIDanag(long) override {}
    void setIDdoc(long id) override { idDoc = id; }
    void setRecordsetDett(const documents::LineSet&) override {}
    void mostraNumeroDocumento() override { ++numbersShown; }
    bool settleLine() override { return true; }
    LineEditorEvents events;
    QWidget* owner = nullptr;
    long nriga = 0;
    long idDoc = 0;
    int numbersShown = 0;
};

class OpenLineEditorTest : public ::testing::Test {
protected:
    template <class Window = QWidget>
    Window* load(const QString& tag)
    {
        auto window = std::make_unique<Window>();
        Window* loaded = window.get();
        Forms::setTag(loaded, tag);
        Forms::add(loaded);
        windows.push_back(std::move(window));
        return loaded;
    }
    Editor* editorOf(QWidget* document, const QString& tag)
    {
        Editor* editor = load<Editor>(tag);
        editor->setDocumento(document);
        return editor;
    }
    void TearDown() override
    {
        for (auto& window : windows)
            Forms::remove(window.get());
    }
    std::vector<std::unique_ptr<QWidget>> windows;
};

// An editor belongs to the window it was tied to, whatever tags say: tags
// that look alike, or an editor tagged with its document's own tag, count
// for nothing.
TEST_F(OpenLineEditorTest, FindsOnlyTheEditorsOfThatDocument)
{
    const QString tag = QStringLiteral("FrmDocumento_5_F_A*");
    QWidget* document = load(tag);
    QWidget* other = load(QStringLiteral("FrmDocumento_5_F_AB"));
    editorOf(other, QStringLiteral("frmDettaglio_5_F_A*_nuova"));
    editorOf(nullptr, QStringLiteral("frmDettaglio_5_F_A*_2"));
    load(QStringLiteral("frmDettaglio_5_F_A*_3"));
    EXPECT_EQ(documents::openLineEditorOf(document), nullptr);
    EXPECT_EQ(documents::openLineEditorOf(nullptr), nullptr);

    Editor* first = editorOf(document, QStringLiteral("frmDettaglio_5_F_AB_3"));
    EXPECT_EQ(documents::openLineEditorOf(document), first);
    Editor* newer = editorOf(document, QStringLiteral("frmDettaglio_5_F_AB_nuova"));
    EXPECT_EQ(documents::openLineEditorOf(document), newer);
}

// A new document saved for the first time takes a new tag; its open editor
// is still its own, and takes the document's id, its number, and a caption
// and a tag that name the document as it is now.
TEST_F(OpenLineEditorTest, AnEditorStaysItsDocumentsAcrossTheFirstSave)
{
    QWidget* document = load(QStringLiteral("FrmDocumento_0_F_001"));
    document->setWindowTitle(QStringLiteral("Fattura conto 001 nuovo"));
    Editor* editor = editorOf(document, documents::lineEditorTag(QStringLiteral("FrmDocumento_0_F_001"), 0));
    editor->setNriga(4);
    Forms::setTag(document, QStringLiteral("FrmDocumento_12_F_001"));
    document->setWindowTitle(QStringLiteral("Fattura conto 001 numero 3 del 10/03/2011"));
    EXPECT_EQ(documents::openLineEditorOf(document), editor);
    documents::documentShownAgain(document, 12);
    EXPECT_EQ(Forms::tagOf(editor), QStringLiteral("frmDettaglio_12_F_001_4"));
    EXPECT_EQ(editor->windowTitle(),
              QStringLiteral("Fattura conto 001 numero 3 del 10/03/2011. Riga di dettaglio numero 4"));
    EXPECT_EQ(editor->idDoc, 12);
    EXPECT_EQ(editor->numbersShown, 1);
}

} // namespace
