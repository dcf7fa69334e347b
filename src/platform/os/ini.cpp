#include "platform/os/ini.h"

#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace os {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArray trimmed(QByteArray text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

// A name as the file holds it: blanks and tabs around it do not count, any
// other character does (QString::trimmed would also drop line feeds, form
// feeds and Unicode spaces).
QString trimmedName(const QString& name)
{
    qsizetype begin = 0;
    qsizetype end = name.size();
    while (begin < end && (name.at(begin) == u' ' || name.at(begin) == u'\t'))
        ++begin;
    while (end > begin && (name.at(end - 1) == u' ' || name.at(end - 1) == u'\t'))
        --end;
    return name.mid(begin, end - begin);
}

QString decoded(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

bool sameName(const QByteArray& bytes, const QString& name)
{
    return decoded(trimmed(bytes)).compare(trimmedName(name), Qt::CaseInsensitive) == 0;
}

// One line of the file as read, without its line end.
struct Line {
    QByteArray text;

    std::optional<QByteArray> sectionName() const
    {
        const QByteArray body = trimmed(text);
        if (!body.startsWith('['))
            return std::nullopt;
        const qsizetype close = body.indexOf(']');
        if (close < 0)
            return std::nullopt;
        return body.mid(1, close - 1);
    }
    std::optional<QByteArray> keyName() const
    {
        const qsizetype equals = text.indexOf('=');
        if (equals < 0 || sectionName())
            return std::nullopt;
        return text.left(equals);
    }
    QByteArray value() const { return trimmed(text.mid(text.indexOf('=') + 1)); }
};

// The file as a list of lines, with the line end it uses.
struct IniText {
    QList<Line> lines;
    QByteArray lineEnd = "\r\n";
    bool endsWithLineEnd = true;

    static IniText parse(const QByteArray& bytes)
    {
        IniText ini;
        if (bytes.isEmpty())
            return ini;
        if (!bytes.contains("\r\n"))
            ini.lineEnd = "\n";
        ini.endsWithLineEnd = bytes.endsWith('\n');
        for (QByteArray text : bytes.split('\n')) {
            if (text.endsWith('\r'))
                text.chop(1);
            ini.lines.append(Line{text});
        }
        if (ini.endsWithLineEnd)
            ini.lines.removeLast(); // the empty piece after the last line end
        return ini;
    }

    QByteArray serialize() const
    {
        QByteArray bytes;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            bytes += lines.at(i).text;
            if (i + 1 < lines.size() || endsWithLineEnd)
                bytes += lineEnd;
        }
        return bytes;
    }

    // Index of the first line of the named section's header, or -1.
    qsizetype findSection(const QString& section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const auto name = lines.at(i).sectionName();
            if (name && sameName(*name, section))
                return i;
        }
        return -1;
    }

    // One past the last line of the section whose header is at header.
    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines.size() && !lines.at(i).sectionName())
            ++i;
        return i;
    }

    qsizetype findKey(qsizetype header, const QString& key) const
    {
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            const auto name = lines.at(i).keyName();
            if (name && sameName(*name, key))
                return i;
        }
        return -1;
    }

    // Where a new key goes: after the section's last non-empty line, so that
    // the blank lines that separate it from the next section stay there.
    qsizetype insertionPoint(qsizetype header) const
    {
        qsizetype end = sectionEnd(header);
        while (end > header + 1 && trimmed(lines.at(end - 1).text).isEmpty())
            --end;
        return end;
    }
};

bool holdsLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

// A key that starts with "[" would be read back as a section header.
bool changesStructure(const QString& section, const QString& key, const QString& value)
{
    return trimmedName(section).isEmpty() || trimmedName(key).isEmpty() || holdsLineBreak(section)
        || holdsLineBreak(key) || holdsLineBreak(value) || key.contains(QLatin1Char('='))
        || trimmedName(key).startsWith(QLatin1Char('[')) || section.contains(QLatin1Char(']'));
}

QString cutToOldBuffer(QString value)
{
    if (value.size() <= IniValueMaxLength)
        return value;
    qsizetype length = IniValueMaxLength;
    if (value.at(length - 1).isHighSurrogate())
        --length; // never leave half a character
    value.truncate(length);
    return value;
}

std::optional<QByteArray> readBytes(const QString& file)
{
    QFile in(file);
    if (!in.exists())
        return QByteArray();
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt;
    return in.readAll();
}

} // namespace

QString readIniValue(const QString& file, const QString& section, const QString& key)
{
    const auto bytes = readBytes(file);
    if (!bytes)
        return {};
    const IniText ini = IniText::parse(*bytes);
    const qsizetype header = ini.findSection(section);
    if (header < 0)
        return {};
    const qsizetype line = ini.findKey(header, key);
    if (line < 0)
        return {};
    return cutToOldBuffer(decoded(ini.lines.at(line).value()));
}

bool writeIniValue(const QString& file, const QString& section, const QString& key, const QString& value)
{
    if (changesStructure(section, key, value))
        return false;
    const auto bytes = readBytes(file);
    if (!bytes)
        return false;
    IniText ini = IniText::parse(*bytes);

    qsizetype header = ini.findSection(section);
    if (header < 0) {
        ini.endsWithLineEnd = true;
        ini.lines.append(Line{"[" + trimmedName(section).toUtf8() + "]"});
        header = ini.lines.size() - 1;
    }
    const qsizetype existing = ini.findKey(header, key);
    if (existing >= 0) {
        // The key keeps the spelling the file gave it.
        Line& line = ini.lines[existing];
        line.text = trimmed(*line.keyName()) + "=" + value.toUtf8();
    } else {
        ini.lines.insert(ini.insertionPoint(header), Line{trimmedName(key).toUtf8() + "=" + value.toUtf8()});
        if (ini.lines.size() == 1)
            ini.endsWithLineEnd = true;
    }

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Only its owner reads the file, whatever the umask: it names the
    // databases and the folders of their copies.
    if (!out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    out.write(ini.serialize());
    return out.commit();
}

} // namespace os
