#include "documents/lineeditor.h"

#include "core/workingmode.h"

#include <QWidget>

namespace {

const QString EditorName = QStringLiteral("frmDettaglio");
const QString DocumentName = QStringLiteral("FrmDocumento");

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

QString ownerTagOf(const QString& editorTag)
{
    QString owner = DocumentName + fromFirstUnderscore(editorTag);
    const qsizetype last = owner.lastIndexOf(QLatin1Char('_'));
    if (last >= 0)
        owner.truncate(last);
    return owner;
}

QWidget* openLineEditorOf(const QString& documentTag)
{
    const QString prefix = EditorName + fromFirstUnderscore(documentTag) + QLatin1Char('_');
    const QList<QWidget*> windows = Forms::loaded();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        const QString tag = Forms::tagOf(*it);
        // The rest must be one line number or "nuova", not more of a longer account.
        if (tag.startsWith(prefix) && !tag.mid(prefix.size()).contains(QLatin1Char('_')))
            return *it;
    }
    return nullptr;
}

} // namespace documents
