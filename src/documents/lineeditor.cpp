/*
 * Builds the tag and caption that tie a line editor to its document window, and finds the editor
 * open for a given window. When the document is saved or reloaded, documentShownAgain finds that
 * editor and rebuilds both from the window's current title and tag, so that they follow a changed
 * id.
 */
#include "documents/lineeditor.h"

#include "core/lineeditorwindow.h"
#include "core/workingmode.h"

#include <QWidget>

namespace {

const QString EditorName = QStringLiteral("frmDettaglio");

// The tag from its first "_" on ("_" included); empty when it has none.
QString fromFirstUnderscore(const QString& tag)
{
    const qsizetype at = tag.indexOf(QLatin1Char('_'));
    return at < 0 ? QString() : tag.mid(at);
}

} // namespace

namespace documents {

QString lineEditorTag(const QString& documentTag, long nriga)
{
    const QString line = nriga < 1 ? QStringLiteral("nuova") : QString::number(nriga);
    return EditorName + fromFirstUnderscore(documentTag) + QLatin1Char('_') + line;
}

QString lineEditorCaption(const QString& documentCaption, long nriga)
{
    const QString line = nriga < 1 ? QStringLiteral("nuova") : QStringLiteral("numero ") + QString::number(nriga);
    return documentCaption + QStringLiteral(". Riga di dettaglio ") + line;
}

QWidget* openLineEditorOf(const QWidget* document)
{
    if (!document)
        return nullptr;
    const QList<QWidget*> windows = Forms::loaded();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const auto* editor = dynamic_cast<const LineEditorWindow*>(*it);
        if (editor && *it != document && editor->documento() == document)
            return *it;
    }
    return nullptr;
}

void documentShownAgain(QWidget* document, long fattId)
{
    QWidget* editor = openLineEditorOf(document);
    auto* line = dynamic_cast<LineEditor*>(editor);
    // The cast of a null pointer is null as well, so this one test also covers a document without
    // an open editor.
    if (!line)
        return;
    // The id goes in first, because mostraNumeroDocumento shows the number of the document it
    // names.
    line->setIDdoc(fattId);
    line->mostraNumeroDocumento();
    editor->setWindowTitle(lineEditorCaption(document->windowTitle(), line->Nriga()));
    Forms::setTag(editor, lineEditorTag(Forms::tagOf(document), line->Nriga()));
}

} // namespace documents
