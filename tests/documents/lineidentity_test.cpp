// The identity of a line editor and of the document window that owns it.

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

TEST(LineEditorTag, IsBuiltFromTheDocumentTagAndGivesItBack)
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
        EXPECT_EQ(documents::ownerTagOf(editor), QString::fromUtf8(c.documentTag));
    }
}

class OpenLineEditorTest : public ::testing::Test {
protected:
    QWidget* load(const QString& tag)
    {
        windows.push_back(std::make_unique<QWidget>());
        QWidget* window = windows.back().get();
        Forms::setTag(window, tag);
        Forms::add(window);
        return window;
    }
    void TearDown() override
    {
        for (auto& window : windows)
            Forms::remove(window.get());
    }
    std::vector<std::unique_ptr<QWidget>> windows;
};

TEST_F(OpenLineEditorTest, FindsOnlyTheEditorsOfThatDocument)
{
    const QString document = QStringLiteral("FrmDocumento_5_F_A*");
    load(document);
    load(QStringLiteral("frmDettaglio_5_F_AB_nuova"));     // A* would match it as a pattern
    load(QStringLiteral("frmDettaglio_5_F_A*_x_2"));       // a longer account
    load(QStringLiteral("frmDettaglio_50_F_A*_1"));
    EXPECT_EQ(documents::openLineEditorOf(document), nullptr);

    QWidget* first = load(QStringLiteral("frmDettaglio_5_F_A*_3"));
    EXPECT_EQ(documents::openLineEditorOf(document), first);
    QWidget* newer = load(QStringLiteral("frmDettaglio_5_F_A*_nuova"));
    EXPECT_EQ(documents::openLineEditorOf(document), newer);
}

} // namespace
