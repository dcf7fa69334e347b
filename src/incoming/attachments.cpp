/*
 * Keeps the files attached to an incoming document on disk under names built from the document's
 * row, so the row alone is enough to find them again. A stored id becomes an AttachmentKey,
 * placeOf turns the key into a folder and a name prefix, and listing, numbering, copying, moving
 * and deleting work on that AttachmentPlace and on what the folder holds at that moment. A move
 * tied to a save goes through moveWrittenDown, which leaves a note in the attachments folder;
 * forgetMove drops the note after the commit, and settleMoves finishes or undoes the moves whose
 * notes remain.
 */
#include "incoming/attachments.h"

#include "core/query.h"
#include "core/sqlliterals.h"
#include "platform/os/files.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace incoming {

namespace {

// A blank value becomes an empty string, which safePathPart later turns into "_".
QString textOf(const ado::Recordset& rs, const char* field)
{
    const vb::Variant value = rs.fields(QString::fromLatin1(field)).value();
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

// The folder inside base, or nothing when it would lie elsewhere (also
// through a link already standing in its place).
std::optional<QString> insideBase(const QString& base, const QString& folder)
{
    const QString root = QDir::cleanPath(QDir(base).absolutePath());
    const QString cleaned = QDir::cleanPath(QDir(folder).absolutePath());
    // The slash after the root matters: with root /dati/all, the folder /dati/all2/X is refused,
    // and so is the root itself.
    if (!cleaned.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    // canonicalFilePath resolves links but is empty for a path that does not exist, so a folder
    // still to be made is judged on its text alone. attachFile therefore asks again once the
    // folder is there.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(cleaned).canonicalFilePath();
    if (!canonicalRoot.isEmpty() && !canonicalFolder.isEmpty()
        && !canonicalFolder.startsWith(canonicalRoot + QLatin1Char('/')))
        return std::nullopt;
    return cleaned;
}

// The file name's extension after its last ".", made safe; empty without one.
QString extensionOf(const QString& source)
{
    const QString name = QFileInfo(source).fileName();
    // "scan.tar.gz" gives "gz"; "scan" and "scan." give nothing.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return {};
    return safePathPart(name.mid(dot + 1));
}

// The sequence number of an attached name, or -1 when its remainder is none.
long sequenceOf(const AttachmentPlace& place, const QString& name)
{
    const QString rest = name.mid(place.prefix.size());
    // With the prefix F20110915-123- the name F20110915-123-4.pdf leaves "4.pdf" and gives 4,
    // while "4 bis.pdf" gives -1.
    const QString digits = rest.left(rest.indexOf(QLatin1Char('.')) < 0 ? rest.size() : rest.indexOf(QLatin1Char('.')));
    bool ok = false;
    const long number = digits.toLong(&ok);
    // toLong alone would accept a sign, so "+4" has to be turned away here.
    const bool allDigits = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
    return ok && allDigits ? number : -1;
}

// Makes the supplier's and the account's folders when they are missing.
bool ensureFolder(const AttachmentPlace& place)
{
    if (QFileInfo(place.folder).isDir())
        return true;
    const QString parent = QFileInfo(place.folder).path();
    try {
        // Two levels at most are made, the supplier's folder before the account's inside it.
        if (!QFileInfo(parent).isDir())
            os::mkDir(parent);
        os::mkDir(place.folder);
    } catch (const vb::Error&) {
        return false;
    }
    return QFileInfo(place.folder).isDir();
}

QString join(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

} // namespace

std::optional<AttachmentKey> attachmentKeyOf(long fattId)
{
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT TIPO, CONTO_ID, ALIAS, FATT_NUM, DATA_FATT FROM DOC_ENTRATA WHERE FATT_ID=?"), {fattId});
    if (rs.eof())
        return std::nullopt;
    AttachmentKey key;
    key.tipo = textOf(rs, "TIPO");
    key.conto = textOf(rs, "CONTO_ID");
    key.alias = textOf(rs, "ALIAS");
    key.numero = textOf(rs, "FATT_NUM");
    const vb::Variant date = rs.fields(QStringLiteral("DATA_FATT")).value();
    key.data = ModGenerale::IsBlank(date) ? vb::Date() : date.toDate();
    return key;
}

QString safePathPart(const QString& part)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString safe;
    safe.reserve(part.size());
    // A bad character is replaced, not dropped: "12/A" becomes "12_A".
    for (const QChar c : part)
        safe += c.category() == QChar::Other_Control || forbidden.contains(c) ? QLatin1Char('_') : c;
    // Changing the first dot is enough: ".." becomes "_.", which no longer means the parent
    // folder.
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

std::optional<AttachmentPlace> placeOf(const QString& base, const AttachmentKey& key)
{
    // QDir takes an empty path as the current directory, so a blank base must stop here, before a
    // path is made of it.
    if (base.trimmed().isEmpty())
        return std::nullopt;
    const QString root = QDir::cleanPath(QDir(base).absolutePath());
    const std::optional<QString> folder =
        insideBase(root, join(join(root, safePathPart(key.alias)), safePathPart(key.conto)));
    if (!folder)
        return std::nullopt;
    // The closing dash keeps numbers apart: 12 gives F20110915-12-, which does not match
    // F20110915-123-0.pdf.
    const QString prefix = safePathPart(key.tipo) + key.data.toQDate().toString(QStringLiteral("yyyyMMdd"))
        + QLatin1Char('-') + safePathPart(key.numero) + QLatin1Char('-');
    return AttachmentPlace{*folder, prefix};
}

QStringList attachedFiles(const AttachmentPlace& place)
{
    QStringList names;
    // QDir::Hidden is left out, so names beginning with a dot, such as hidden part copies, are not
    // taken for attachments. By name, a sequence of 10 sorts before 2.
    const QStringList all = QDir(place.folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : all)
        if (name.startsWith(place.prefix, Qt::CaseInsensitive))
            names << name;
    return names;
}

int nextSequence(const AttachmentPlace& place)
{
    // Starting from -1 makes the first number 0. Gaps are not filled: 0, 1 and 5 give 6.
    long highest = -1;
    for (const QString& name : attachedFiles(place))
        highest = std::max(highest, sequenceOf(place, name));
    return int(highest + 1);
}

QString nextAttachmentName(const AttachmentPlace& place, const QString& source)
{
    // With 0 and 1 already attached to F20110915-123-, the source "scan.PDF" gives
    // F20110915-123-2.PDF.
    const QString extension = extensionOf(source);
    QString name = place.prefix + QString::number(nextSequence(place));
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return name;
}

AttachResult attachFile(const AttachmentPlace& place, const QString& source)
{
    // Two steps up from /all/ROSSI/1001 give /all again. The check comes after the folders are
    // made because only existing folders have their links resolved.
    if (!ensureFolder(place) || !insideBase(QFileInfo(QFileInfo(place.folder).path()).path(), place.folder))
        return AttachResult::FolderNotCreated;
    // A copy the program was killed during left a hidden part copy beside
    // the document's files: nothing else ever clears it.
    os::removePendingCopies(place.folder, [&](const QString& name) {
        return name.startsWith(place.prefix, Qt::CaseInsensitive);
    });
    const QString target = join(place.folder, nextAttachmentName(place, source));
    // attachedFiles passes over links and folders, so the next number can land on a name one of
    // them holds; nothing is copied then.
    if (QFileInfo::exists(target))
        return AttachResult::NotCopied;
    os::fileCopy(source, target);
    return QFileInfo(target).isFile() ? AttachResult::Copied : AttachResult::NotCopied;
}

std::optional<QString> attachedPath(const AttachmentPlace& place, const QString& name)
{
    // The prefix is matched without regard to letter case, but the name asked for must equal a
    // listed one exactly.
    if (name.contains(QLatin1Char('/')) || !attachedFiles(place).contains(name))
        return std::nullopt;
    return join(place.folder, name);
}

void moveAttachments(const AttachmentPlace& from, const AttachmentPlace& to)
{
    if (from.folder == to.folder && from.prefix == to.prefix)
        return;
    const QStringList names = attachedFiles(from);
    if (names.isEmpty())
        return;
    if (!ensureFolder(to))
        vb::raise(vb::ErrNo::PathNotFound);
    std::vector<std::pair<QString, QString>> moved;
    try {
        for (const QString& name : names) {
            // Only the prefix changes: F20110915-123-2.pdf moved to F20111001-7- becomes
            // F20111001-7-2.pdf.
            QString target = join(to.folder, to.prefix + name.mid(from.prefix.size()));
            // A name already taken at the destination is not overwritten; the file gets the next
            // sequence number there instead.
            if (QFileInfo::exists(target))
                target = join(to.folder, nextAttachmentName(to, name));
            os::renameFile(join(from.folder, name), target);
            moved.emplace_back(join(from.folder, name), target);
        }
    } catch (const vb::Error&) {
        // The files already moved go back where they were.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            try {
                // A failure on the way back is swallowed so that the remaining files are still
                // tried.
                os::renameFile(it->second, it->first);
            } catch (const vb::Error&) {
            }
        // Raises again the error that stopped the move, not one met while going back.
        throw;
    }
}

namespace {

// settleMoves finds the notes by this name's fixed beginning, so the two must change together.
QString moveNote(long fattId, const QString& base)
{
    return join(base, QStringLiteral(".spostamento-") + QString::number(fattId));
}

// Adds line to the note and makes it durable before the rename it tells of.
void writeNoteLine(int fd, const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // A short write counts as a failure too. The error is raised before the rename, so no file
    // moves without its line in the note.
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0)
        vb::raise(vb::ErrNo::PathFileAccess);
}

bool exists(const QString& path)
{
    // lstat looks at the name itself, so a link whose target is gone still counts as present;
    // QFileInfo::exists would say it is absent.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// A note holds five lines (document id, old folder, old prefix, new folder, new prefix) and then
// one line per file, old and new name parted by a tab.
void settleNote(const QString& base, const QString& note)
{
    QFile file(note);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    file.close();
    // The five lines are written before the first rename, so a shorter note means that no file was
    // moved.
    if (lines.size() < 5) {
        QFile::remove(note);
        return;
    }
    const long fattId = lines[0].toLong();
    const AttachmentPlace from{lines[1], lines[2]};
    const AttachmentPlace to{lines[3], lines[4]};
    const std::optional<AttachmentKey> key = attachmentKeyOf(fattId);
    // With the row gone there is no place to compare, so the move counts as not committed and is
    // undone.
    const std::optional<AttachmentPlace> now = key ? placeOf(base, *key) : std::nullopt;
    const bool committed = now && now->folder == to.folder && now->prefix == to.prefix;
    for (const QString& line : lines.mid(5)) {
        const QStringList names = line.split(QLatin1Char('\t'));
        if (names.size() != 2)
            continue;
        const QString old = join(from.folder, names[0]);
        const QString moved = join(to.folder, names[1]);
        // A line is written before its rename, so the file may stand under either name. It is
        // renamed only when the wrong name exists and the right one is free, which lets an
        // interrupted settling run again.
        if (committed && exists(old) && !exists(moved))
            os::renameFile(old, moved);
        else if (!committed && exists(moved) && !exists(old))
            os::renameFile(moved, old);
    }
    // Files the killed save had not reached yet.
    if (committed)
        moveAttachments(from, to);
    // Removed last: a rename that raises leaves the note for the next settleMoves.
    QFile::remove(note);
}

} // namespace

void moveWrittenDown(long fattId, const QString& base, const AttachmentPlace& from, const AttachmentPlace& to)
{
    if (from.folder == to.folder && from.prefix == to.prefix)
        return;
    const QStringList names = attachedFiles(from);
    if (names.isEmpty())
        return;
    if (!ensureFolder(to))
        vb::raise(vb::ErrNo::PathNotFound);
    const QString note = moveNote(fattId, base);
    // O_NOFOLLOW makes the open fail when a link stands at the note's name, instead of writing
    // through it.
    const int fd = ::open(QFile::encodeName(note).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        vb::raise(vb::ErrNo::PathFileAccess);
    std::vector<std::pair<QString, QString>> moved;
    try {
        writeNoteLine(fd, QStringList{QString::number(fattId), from.folder, from.prefix, to.folder, to.prefix}
                              .join(QLatin1Char('\n')));
        for (const QString& name : names) {
            QString target = to.prefix + name.mid(from.prefix.size());
            if (exists(join(to.folder, target)))
                target = nextAttachmentName(to, name);
            // Killed between these two steps, the program leaves a line for a file still under its
            // old name, which settleNote recognises by looking at both names.
            writeNoteLine(fd, name + QLatin1Char('\t') + target);
            os::renameFile(join(from.folder, name), join(to.folder, target));
            moved.emplace_back(join(from.folder, name), join(to.folder, target));
        }
    } catch (const vb::Error&) {
        ::close(fd);
        // The files go back; one that cannot is left to the note.
        bool allBack = true;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            try {
                os::renameFile(it->second, it->first);
            } catch (const vb::Error&) {
                allBack = false;
            }
        // With one file still at the new place the note is the only record of where it belongs, so
        // it stays for settleMoves.
        if (allBack)
            QFile::remove(note);
        throw;
    }
    ::close(fd);
}

void forgetMove(long fattId, const QString& base)
{
    if (!base.trimmed().isEmpty())
        QFile::remove(moveNote(fattId, base));
}

void settleMoves(const QString& base)
{
    if (base.trimmed().isEmpty())
        return;
    const QDir folder(base);
    // The notes' names begin with a dot, so entryList would leave them out without QDir::Hidden.
    for (const QString& name : folder.entryList({QStringLiteral(".spostamento-*")}, QDir::Files | QDir::Hidden))
        settleNote(base, folder.filePath(name));
}

void removeAttachments(const AttachmentPlace& place)
{
    // Files deleted before a failure stay deleted; nothing is put back.
    for (const QString& name : attachedFiles(place))
        os::kill(join(place.folder, name));
}

} // namespace incoming
