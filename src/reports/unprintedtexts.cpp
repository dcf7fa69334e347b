/*
 * Gathers the texts that PDF writers had to alter during a print job and turns them into one
 * message for the user. A file-wide pointer marks the innermost living UnprintedTexts; collect
 * adds to that one, and printTellingUnprinted creates one around a job and shows the message
 * afterwards.
 */
#include "reports/unprintedtexts.h"

#include "core/messageboxes.h"
#include "platform/ui/ui.h"
#include "platform/vb/strings.h"

#include <QStringList>
#include <algorithm>

namespace reports {

namespace {

UnprintedTexts* gathering = nullptr;

// A message names this many texts at most, each cut to this many characters.
constexpr qsizetype MostTexts = 10;
constexpr qsizetype LongestText = 60;

} // namespace

// Remembers the previous gatherer before taking its place, which lets jobs nest.
UnprintedTexts::UnprintedTexts() : outer_(gathering)
{
    gathering = this;
}

// Gatherers must end in the reverse order of their creation, or the pointer would go back to the
// wrong one.
UnprintedTexts::~UnprintedTexts()
{
    gathering = outer_;
}

void UnprintedTexts::collect(const clsPDF& writer)
{
    if (!gathering)
        return;
    for (const ReplacedText& replaced : writer.ReplacedTexts()) {
        // A text met again, in the same file or a later one, is listed once, with the characters
        // of its first appearance.
        if (gathering->seen_.contains(replaced.text))
            continue;
        gathering->seen_.insert(replaced.text);
        gathering->texts_.push_back(replaced);
    }
}

QString unprintedMessage(const std::vector<ReplacedText>& texts)
{
    if (texts.empty())
        return {};
    QStringList lines;
    lines << QStringLiteral("Alcuni caratteri non sono disponibili nei font di stampa e sono stati stampati come \"?\":")
          << QString();
    const qsizetype shown = std::min<qsizetype>(qsizetype(texts.size()), MostTexts);
    for (qsizetype i = 0; i < shown; ++i) {
        const ReplacedText& replaced = texts[std::size_t(i)];
        // The dots count towards the limit: 61 characters become the first 57 plus "...", while 60
        // stay whole.
        const QString text = replaced.text.size() > LongestText
            ? replaced.text.left(LongestText - 3) + QStringLiteral("...")
            : replaced.text;
        QStringList characters;
        for (qsizetype at = 0; at < replaced.characters.size(); ++at) {
            // A character outside the basic plane takes two QChars and must stay in one piece; the
            // step after it skips its second half.
            const qsizetype length = replaced.characters.at(at).isHighSurrogate() ? 2 : 1;
            characters << replaced.characters.mid(at, length);
            at += length - 1;
        }
        lines << QLatin1Char('"') + text + QStringLiteral("\": ") + characters.join(QLatin1Char(' '));
    }
    // With 12 texts, 10 are listed and this line reports the other 2.
    if (qsizetype(texts.size()) > shown)
        lines << QStringLiteral("... e altri %1 testi.").arg(qsizetype(texts.size()) - shown);
    lines << QString()
          << QStringLiteral("Per stampare questi testi correttamente, scriverli con lettere disponibili nei font di "
                            "stampa.");
    return lines.join(vb::vbCrLf);
}

QString printTellingUnprinted(const std::function<QString()>& job)
{
    // Must exist before the job runs, since collect drops everything while there is no gatherer.
    UnprintedTexts unprinted;
    const QString path = job();
    // An empty path means there is no file to open, so nothing is told even if texts were
    // gathered.
    if (!path.isEmpty() && !unprinted.texts().empty())
        ModBox::BoxEx(true, unprintedMessage(unprinted.texts()), ui::vbOKOnly | ui::vbExclamation, QStringLiteral("Stampa"),
                      QString());
    return path;
}

} // namespace reports
