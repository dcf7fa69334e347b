/*
 * Keeps the files attached to an incoming document in folders below a base folder, naming each one
 * from the document's stored key, so no table lists them: a document's files are found by matching
 * file names. A key becomes a place (folder and name prefix), and every listing, copy, rename or
 * removal works on a place. When a write changes keys, movesAfterWrites compares the places before
 * and after it, and moveWrittenDown renames the files, telling each step to a note in the base
 * folder first. The note stays until forgetMove drops it or settleMoves finishes or undoes the
 * renames, according to what the database then holds.
 */
#include "core/attachments.h"

#include "core/query.h"
#include "core/sqlliterals.h"
#include "platform/os/files.h"
#include "platform/ui/ui.h"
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

QString textOf(const ado::Recordset& rs, const char* field)
{
    const vb::Variant value = rs.fields(QString::fromLatin1(field)).value();
    return ModGenerale::IsBlank(value) ? QString() : value.toString();
}

// The folder inside base, or nothing when it would lie elsewhere (also
// through a link already standing in its place).
std::optional<QString> insideBase(const QString& base, const QString& folder)
{
    // Both paths are made absolute and cleaned before they are compared, so a ".." in the folder
    // cannot climb out of base unnoticed. The "/" added to the root keeps a sibling such as
    // /data/docs2 from passing as part of /data/docs.
    const QString root = QDir::cleanPath(QDir(base).absolutePath());
    const QString cleaned = QDir::cleanPath(QDir(folder).absolutePath());
    if (!cleaned.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    // canonicalFilePath resolves links but is empty for a path that does not exist, so a folder
    // still to be made passes on its spelling alone. This is why attachFile asks again once the
    // folder is there.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    const QString canonicalFolder = QFileInfo(cleaned).canonicalFilePath();
    if (!canonicalRoot.isEmpty() && !canonicalFolder.isEmpty()
        && !canonicalFolder.startsWith(canonicalRoot + QLatin1Char('/')))
        return std::nullopt;
    return cleaned;
}

// The longest extension a copy keeps, in bytes of its file name. A file name
// holds at most 255 bytes, and the copy is first written under a hidden name
// 8 bytes longer; the longest prefix a document can have (a number of 50
// characters of 3 bytes each, the mark of a second document with its id)
// takes under 200 of them with the sequence number and its ".". An extension
// within the bound leaves every copy room, also when its document's number
// later grows and its files follow it; a longer one is no type that any
// program knows.
constexpr qsizetype LongestExtension = 32;

// text without the characters that take it past bytes in a file name.
QString cutToFileNameBytes(QString text, qsizetype bytes)
{
    // The limit is on encoded bytes, not characters, so the text is measured again after each cut.
    // A surrogate pair goes as a whole, since half of one is no character.
    while (QFile::encodeName(text).size() > bytes)
        text.chop(text.size() >= 2 && text.back().isLowSurrogate() ? 2 : 1);
    return text;
}

// The file name's extension after its last ".", made safe and cut to
// LongestExtension; empty without one.
QString extensionOf(const QString& source)
{
    const QString name = QFileInfo(source).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == name.size() - 1)
        return {};
    // A "-" would make the name read as one of another number's files.
    return cutToFileNameBytes(safePathPart(name.mid(dot + 1)).replace(QLatin1Char('-'), QLatin1Char('_')),
                              LongestExtension);
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The sequence number of an attached name, or -1 when it is too long to count.
long sequenceOf(const AttachmentPlace& place, const QString& name)
{
    // Expects a name that isAttachmentName accepted: after the prefix come digits, then the end or
    // a ".". With the prefix "F20240305-12-", the name "F20240305-12-3.pdf" gives 3.
    const QString rest = name.mid(place.prefix.size());
    bool ok = false;
    const long number = rest.left(rest.indexOf(QLatin1Char('.')) < 0 ? rest.size() : rest.indexOf(QLatin1Char('.')))
                            .toLong(&ok);
    return ok ? number : -1;
}

// Makes the supplier's and the account's folders when they are missing.
bool ensureFolder(const AttachmentPlace& place)
{
    if (QFileInfo(place.folder).isDir())
        return true;
    // At most two levels are made, the supplier's folder and the account's in it. A failure
    // becomes false, so each caller picks its own way to report it.
    const QString parent = QFileInfo(place.folder).path();
    try {
        if (!QFileInfo(parent).isDir())
            os::mkDir(parent);
        os::mkDir(place.folder);
    } catch (const vb::Error&) {
        return false;
    }
    return QFileInfo(place.folder).isDir();
}

AttachmentKey keyOf(const ado::Recordset& rs)
{
    AttachmentKey key;
    key.tipo = textOf(rs, "TIPO");
    key.conto = textOf(rs, "CONTO_ID");
    key.alias = textOf(rs, "ALIAS");
    key.numero = textOf(rs, "FATT_NUM");
    const vb::Variant date = rs.fields(QStringLiteral("DATA_FATT")).value();
    // A document without a date gets the default date, so that it still has a key and a place.
    key.data = ModGenerale::IsBlank(date) ? vb::Date() : date.toDate();
    return key;
}

QString join(const QString& folder, const QString& name)
{
    return folder + QLatin1Char('/') + name;
}

} // namespace

// Reads the key as the database holds it at the moment of the call, so before and after a write it
// gives different answers. Nothing comes back when no row has the id.
std::optional<AttachmentKey> attachmentKeyOf(long fattId)
{
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT TIPO, CONTO_ID, ALIAS, FATT_NUM, DATA_FATT FROM DOC_ENTRATA WHERE FATT_ID=?"), {fattId});
    if (rs.eof())
        return std::nullopt;
    return keyOf(rs);
}

QString safePathPart(const QString& part)
{
    // Separators and wildcards become "_", so a supplier's alias or a document number stays a
    // single path level. Different values can therefore meet: "12/A" and "12:A" both give "12_A",
    // and documentsSharing has to allow for it.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString safe;
    safe.reserve(part.size());
    for (const QChar c : part)
        safe += c.category() == QChar::Other_Control || forbidden.contains(c) ? QLatin1Char('_') : c;
    // A leading "." is replaced so that no part can be "." or "..", nor make a hidden name that
    // attachedFiles would skip.
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    return safe.isEmpty() ? QStringLiteral("_") : safe;
}

// The folder is base/alias/account and the prefix is type, day, number: type F, 5 March 2024 and
// number 12/A give "F20240305-12_A-". This is the place of the key alone; when several documents
// share it, placesOf decides who keeps it.
std::optional<AttachmentPlace> placeOf(const QString& base, const AttachmentKey& key)
{
    if (base.trimmed().isEmpty())
        return std::nullopt;
    const QString root = QDir::cleanPath(QDir(base).absolutePath());
    const std::optional<QString> folder =
        insideBase(root, join(join(root, safePathPart(key.alias)), safePathPart(key.conto)));
    if (!folder)
        return std::nullopt;
    const QString prefix = safePathPart(key.tipo) + key.data.toQDate().toString(QStringLiteral("yyyyMMdd"))
        + QLatin1Char('-') + safePathPart(key.numero) + QLatin1Char('-');
    return AttachmentPlace{*folder, prefix};
}

bool isAttachmentName(const AttachmentPlace& place, const QString& name)
{
    if (!name.startsWith(place.prefix))
        return false;
    // The checks below keep apart numbers that begin alike. For document 1 the file
    // "F20240305-1-2-0.pdf" of document 1-2 leaves "2-0.pdf", where the digits end at a "-" and
    // not at a ".", so it is refused.
    const QStringView rest = QStringView(name).mid(place.prefix.size());
    qsizetype digits = 0;
    while (digits < rest.size() && isDigit(rest[digits]))
        ++digits;
    if (digits == 0)
        return false;
    if (digits == rest.size())
        return true;
    // The ban on "-" covers a number such as "1-2.A": its file without extension leaves "2.A-0"
    // for document 1, which would otherwise read as sequence 2 with the extension "A-0".
    // extensionOf writes no "-" for the same reason.
    const QStringView extension = rest.mid(digits + 1);
    return rest[digits] == QLatin1Char('.') && !extension.isEmpty() && !extension.contains(QLatin1Char('.'))
        && !extension.contains(QLatin1Char('-'));
}

namespace {

// Document 57 gets names like "F20240305-12-id57_0.pdf". The letter after the plain prefix, where
// isAttachmentName wants a digit, keeps these files out of the list of the document that holds the
// plain prefix.
AttachmentPlace sharedPlace(const AttachmentPlace& place, long fattId)
{
    return {place.folder, place.prefix + QStringLiteral("id") + QString::number(fattId) + QLatin1Char('_')};
}

bool samePlace(const AttachmentPlace& a, const AttachmentPlace& b)
{
    return a.folder == b.folder && a.prefix == b.prefix;
}

} // namespace

// Of the documents with the same place the one with the lowest FATT_ID keeps the plain prefix and
// the others get their id in it. The answer holds only if the list has every document sharing a
// place, because an older one left out would give its prefix to another. A document without a
// place gets no entry.
std::map<long, AttachmentPlace> placesOf(const QString& base, const std::vector<StoredKey>& documents)
{
    std::vector<std::pair<long, AttachmentPlace>> own;
    for (const StoredKey& document : documents)
        if (const std::optional<AttachmentPlace> place = placeOf(base, document.key))
            own.emplace_back(document.fattId, *place);
    std::map<long, AttachmentPlace> places;
    for (const auto& document : own) {
        const long fattId = document.first;
        const AttachmentPlace& place = document.second;
        const bool older = std::any_of(own.begin(), own.end(), [&](const auto& other) {
            return other.first < fattId && samePlace(other.second, place);
        });
        places[fattId] = older ? sharedPlace(place, fattId) : place;
    }
    return places;
}

std::vector<StoredKey> documentsSharing(const QString& base, const AttachmentKey& key)
{
    const std::optional<AttachmentPlace> place = placeOf(base, key);
    if (!place)
        return {};
    // The query narrows by day alone, from midnight up to the next midnight, so a stored time of
    // day does not matter. The other parts are compared as places in the loop, because SQL would
    // not see that "12/A" and "12:A" end in the same file names.
    const vb::Date day = vb::DateValue(key.data);
    ado::Recordset rs = core::queryBound(
        QStringLiteral("SELECT FATT_ID, TIPO, CONTO_ID, ALIAS, FATT_NUM, DATA_FATT FROM DOC_ENTRATA "
                       "WHERE DATA_FATT >= ? AND DATA_FATT < ? ORDER BY FATT_ID"),
        {vb::Variant(day), vb::Variant(vb::Date(day.serial + 1))});
    std::vector<StoredKey> documents;
    for (; !rs.eof(); rs.moveNext()) {
        const StoredKey document{rs.fields(QStringLiteral("FATT_ID")).value().toLong(), keyOf(rs)};
        const std::optional<AttachmentPlace> other = placeOf(base, document.key);
        if (other && samePlace(*other, *place))
            documents.push_back(document);
    }
    return documents;
}

// Gives the place the document really uses, with the id mark when an older document holds the
// plain prefix; placeOf alone would name the older one's files.
std::optional<AttachmentPlace> placeOfDocument(const QString& base, long fattId)
{
    const std::optional<AttachmentKey> key = attachmentKeyOf(fattId);
    if (!key)
        return std::nullopt;
    // A document stored without a date matches no day range, so the search does not return it and
    // it is added by hand.
    std::vector<StoredKey> documents = documentsSharing(base, *key);
    if (std::none_of(documents.begin(), documents.end(), [&](const StoredKey& d) { return d.fattId == fattId; }))
        documents.push_back({fattId, *key});
    const std::map<long, AttachmentPlace> places = placesOf(base, documents);
    const auto found = places.find(fattId);
    return found == places.end() ? std::nullopt : std::optional<AttachmentPlace>(found->second);
}

QStringList attachedFiles(const AttachmentPlace& place)
{
    QStringList names;
    // Links are left out, and so are hidden names, which include the part copies. A folder that
    // does not exist gives an empty list. The order is by name, so sequence 10 comes before 2.
    const QStringList all = QDir(place.folder).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : all)
        if (isAttachmentName(place, name))
            names << name;
    return names;
}

int nextSequence(const AttachmentPlace& place)
{
    // Starting at -1 makes the first file number 0. Gaps are not filled: with 0, 1 and 4 present
    // the next is 5. The extension plays no part, so "3.pdf" and "3.xml" cannot both arise from
    // this count.
    long highest = -1;
    for (const QString& name : attachedFiles(place))
        highest = std::max(highest, sequenceOf(place, name));
    return int(highest + 1);
}

QString nextAttachmentName(const AttachmentPlace& place, const QString& source)
{
    const QString extension = extensionOf(source);
    QString name = place.prefix + QString::number(nextSequence(place));
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return name;
}

bool readableSource(const QString& source)
{
    const QFileInfo info(source);
    if (source.isEmpty() || !info.isFile())
        return false;
    // Opening the file is the real test of the right to read it; it closes again when the function
    // returns.
    QFile file(source);
    return file.open(QIODevice::ReadOnly);
}

// Refuses an unreadable source before any folder is made, so a wrong path leaves no empty folders
// behind. The base is recovered as the folder two levels above the place's own. An error raised by
// the copy itself goes on to the caller.
AttachResult attachFile(const AttachmentPlace& place, const QString& source)
{
    if (!readableSource(source))
        return AttachResult::SourceNotReadable;
    if (!ensureFolder(place) || !insideBase(QFileInfo(QFileInfo(place.folder).path()).path(), place.folder))
        return AttachResult::FolderNotCreated;
    // A copy the program was killed during left a hidden part copy beside
    // the document's files: nothing else ever clears it.
    os::removePendingCopies(place.folder, [&](const QString& name) { return isAttachmentName(place, name); });
    const QString target = join(place.folder, nextAttachmentName(place, source));
    // The sequence counts only plain files, so a folder or a link may already stand under the
    // chosen name; it is not written over.
    if (QFileInfo::exists(target))
        return AttachResult::NotCopied;
    os::fileCopy(source, target);
    return QFileInfo(target).isFile() ? AttachResult::Copied : AttachResult::NotCopied;
}

std::optional<QString> attachedPath(const AttachmentPlace& place, const QString& name)
{
    // Only a name that is in the document's list at this moment is turned into a path, so a name
    // from elsewhere cannot lead to another document's file.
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
            // The sequence number and the extension are kept: "F20240305-12-3.pdf" moved to number
            // 13 becomes "F20240305-13-3.pdf". Only when that name is taken does the file get the
            // next free number of the new place.
            QString target = join(to.folder, to.prefix + name.mid(from.prefix.size()));
            if (QFileInfo::exists(target))
                target = join(to.folder, nextAttachmentName(to, name));
            os::renameFile(join(from.folder, name), target);
            // Recorded after the rename has succeeded, so the way back touches only files that did
            // move.
            moved.emplace_back(join(from.folder, name), target);
        }
    } catch (const vb::Error&) {
        // The files already moved go back where they were.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            try {
                // A file that cannot go back stays under its new name, and the rest are still
                // tried. The caller gets the first error, not this one.
                os::renameFile(it->second, it->first);
            } catch (const vb::Error&) {
            }
        throw;
    }
}

std::vector<PlaceMove> movesAfterWrite(const QString& base, long fattId, const std::optional<AttachmentKey>& before)
{
    return movesAfterWrites(base, {WrittenDocument{fattId, before}});
}

// Must run once the write is visible to queries, since it reads the present keys from the database
// and takes the former ones from the caller. A document without a former key is new and has
// nothing to move; one without a present key is gone and gets no move, though its going can move
// others.
std::vector<PlaceMove> movesAfterWrites(const QString& base, const std::vector<WrittenDocument>& written)
{
    const auto listed = [](const std::vector<StoredKey>& documents, long fattId) {
        return std::any_of(documents.begin(), documents.end(), [&](const StoredKey& d) { return d.fattId == fattId; });
    };
    // Every document whose place the write may change, as it is stored now.
    std::vector<StoredKey> documents;
    for (const WrittenDocument& document : written) {
        const std::optional<AttachmentKey> now = attachmentKeyOf(document.fattId);
        if (document.before && now && *document.before == *now)
            continue;
        // Both places matter: leaving the old one can hand the plain prefix to the next document
        // there, and entering the new one can take it from a younger document. If 40 and 57 share
        // a place and 40 is renumbered, 57 loses its id mark.
        for (const std::optional<AttachmentKey>& key : {document.before, now}) {
            if (!key)
                continue;
            for (const StoredKey& sharing : documentsSharing(base, *key))
                if (!listed(documents, sharing.fattId))
                    documents.push_back(sharing);
        }
    }
    // The same documents as they stood before the write.
    const auto writtenBefore = [&](long fattId) {
        return std::find_if(written.begin(), written.end(), [&](const WrittenDocument& d) { return d.fattId == fattId; });
    };
    // Documents the write did not touch had the same key before. The written ones enter with their
    // former key, also those deleted since, because an older document now gone explains why
    // another carried the id mark.
    std::vector<StoredKey> previous;
    for (const StoredKey& document : documents)
        if (writtenBefore(document.fattId) == written.end())
            previous.push_back(document);
    for (const WrittenDocument& document : written)
        if (document.before && (listed(documents, document.fattId) || !attachmentKeyOf(document.fattId)))
            previous.push_back({document.fattId, *document.before});
    const std::map<long, AttachmentPlace> from = placesOf(base, previous);
    const std::map<long, AttachmentPlace> to = placesOf(base, documents);
    std::vector<PlaceMove> pending;
    for (const auto& [id, place] : to) {
        const auto old = from.find(id);
        if (old != from.end() && !samePlace(old->second, place))
            pending.push_back({id, old->second, place});
    }
    // A move waits for the one that empties its place.
    std::vector<PlaceMove> ordered;
    // With 40 leaving place P and 57 moving into P, the move of 57 waits until 40's is taken.
    // Otherwise the files of both would lie under one prefix and could no longer be told apart.
    while (!pending.empty()) {
        auto next = std::find_if(pending.begin(), pending.end(), [&](const PlaceMove& move) {
            return std::none_of(pending.begin(), pending.end(), [&](const PlaceMove& other) {
                return &other != &move && samePlace(other.from, move.to);
            });
        });
        if (next == pending.end())
            next = pending.begin();
        ordered.push_back(*next);
        pending.erase(next);
    }
    return ordered;
}

namespace {

QString moveNote(long fattId, const QString& base)
{
    // One note for each write, named after the document it was made for, such as
    // ".spostamento-57". It lies in the base folder itself, where settleMoves looks.
    return join(base, QStringLiteral(".spostamento-") + QString::number(fattId));
}

// Adds line to the note and makes it durable before the rename it tells of.
void writeNoteLine(int fd, const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    // A short write counts as a failure too, because a rename may follow only when its whole line
    // is on disk.
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0)
        vb::raise(vb::ErrNo::PathFileAccess);
}

bool exists(const QString& path)
{
    // lstat looks at the name itself, so a link counts as present even when its target is missing.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// A note: every move planned ("@" and the document's FATT_ID, then the two
// places' folders and prefixes, a line each), then for each file renamed
// the move's position, its old and its new name, and "=" with the position
// once a move has renamed all its files.
struct NotedMove {
    PlaceMove move;
    // Old and new file names without their folders, which are those of the move's two places.
    std::vector<std::pair<QString, QString>> renamed;
    bool done = false;
};

std::vector<NotedMove> readNote(const QStringList& lines)
{
    std::vector<NotedMove> moves;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // A plan entry takes five lines and is accepted only when all are there. Rename lines
        // start with the move's position, a digit, so they cannot be mistaken for the "@" or "="
        // lines.
        if (line.startsWith(QLatin1Char('@')) && i + 4 < lines.size()) {
            moves.push_back({{line.mid(1).toLong(), {lines[i + 1], lines[i + 2]}, {lines[i + 3], lines[i + 4]}}, {}, false});
            i += 4;
        } else if (line.startsWith(QLatin1Char('='))) {
            const qsizetype at = line.mid(1).toLongLong();
            if (at >= 0 && at < qsizetype(moves.size()))
                moves[size_t(at)].done = true;
        } else {
            // Tab can separate the names because safePathPart turns control characters into "_" in
            // the names made here. A line without exactly three parts, or with a position outside
            // the plan, is ignored.
            const QStringList parts = line.split(QLatin1Char('\t'));
            const qsizetype at = parts.size() == 3 ? parts[0].toLongLong() : -1;
            if (at >= 0 && at < qsizetype(moves.size()))
                moves[size_t(at)].renamed.emplace_back(parts[1], parts[2]);
        }
    }
    return moves;
}

void settleNote(const QString& base, const QString& note)
{
    QFile file(note);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::vector<NotedMove> moves =
        readNote(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    file.close();
    // No file is renamed before the whole plan is on disk, so a note without a readable move has
    // nothing to finish or undo.
    if (moves.empty()) {
        QFile::remove(note);
        return;
    }
    // The moves of one write were committed together or not at all.
    const PlaceMove& first = moves.front().move;
    // The first move's document tells whether the write was committed: if its present place is the
    // planned one, the renames are completed, otherwise they are taken back.
    const std::optional<AttachmentPlace> now = placeOfDocument(base, first.fattId);
    if (now && samePlace(*now, first.to)) {
        // Finished in the order they were planned: a move's place is left
        // before another moves in.
        for (const NotedMove& noted : moves) {
            for (const auto& [oldName, newName] : noted.renamed) {
                const QString old = join(noted.move.from.folder, oldName);
                const QString moved = join(noted.move.to.folder, newName);
                // A line is written before its rename, so the rename may not have happened.
                // Testing both names makes that case complete here, and makes a second run over
                // the same note do nothing more.
                if (exists(old) && !exists(moved))
                    os::renameFile(old, moved);
            }
            // Files the killed write had not reached yet.
            if (!noted.done)
                moveAttachments(noted.move.from, noted.move.to);
        }
    } else {
        // Last rename first: if 40 left place P and 57 then moved into it, 57's files must be out
        // of P before 40's come back to their old names.
        for (auto noted = moves.rbegin(); noted != moves.rend(); ++noted)
            for (auto it = noted->renamed.rbegin(); it != noted->renamed.rend(); ++it) {
                const QString old = join(noted->move.from.folder, it->first);
                const QString moved = join(noted->move.to.folder, it->second);
                if (exists(moved) && !exists(old))
                    os::renameFile(moved, old);
            }
    }
    // Reached only when every rename went through; an error before this leaves the note for the
    // next settleMoves.
    QFile::remove(note);
}

} // namespace

namespace {

// Opens the note of the write of fattId with the moves planned in it.
int openNote(long fattId, const QString& base, const std::vector<PlaceMove>& moves)
{
    const QString note = moveNote(fattId, base);
    // A note still there for the same document is emptied, so it has to be settled before a new
    // write of that document begins. A link under the note's name makes the open fail instead of
    // being followed.
    const int fd = ::open(QFile::encodeName(note).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        vb::raise(vb::ErrNo::PathFileAccess);
    QStringList plan;
    for (const PlaceMove& move : moves)
        plan << QLatin1Char('@') + QString::number(move.fattId) << move.from.folder << move.from.prefix
             << move.to.folder << move.to.prefix;
    try {
        writeNoteLine(fd, plan.join(QLatin1Char('\n')));
    } catch (const vb::Error&) {
        ::close(fd);
        // Nothing has been renamed yet, so a plan that could not be written whole is simply
        // dropped. On success the descriptor stays open and the caller closes it.
        QFile::remove(note);
        throw;
    }
    return fd;
}

} // namespace

// Writes the plan without renaming anything. As no move is marked done, settleMoves carries them
// all out if the write was committed, and has nothing to take back if it was not.
void noteMoves(long fattId, const QString& base, const std::vector<PlaceMove>& moves)
{
    if (!moves.empty())
        ::close(openNote(fattId, base, moves));
}

// Renames the files with every step noted first. The note is kept on success, because the database
// write can still fail afterwards: settleMoves would then put the files back. Call forgetMove once
// the outcome is certain.
void moveWrittenDown(long fattId, const QString& base, const std::vector<PlaceMove>& moves)
{
    if (moves.empty())
        return;
    const QString note = moveNote(fattId, base);
    const int fd = openNote(fattId, base, moves);
    std::vector<std::pair<QString, QString>> moved;
    try {
        for (size_t at = 0; at < moves.size(); ++at) {
            const PlaceMove& move = moves[at];
            // Listed only when the move's turn comes, after the earlier moves have emptied or
            // filled their places.
            const QStringList names = attachedFiles(move.from);
            if (!names.isEmpty() && !ensureFolder(move.to))
                vb::raise(vb::ErrNo::PathNotFound);
            for (const QString& name : names) {
                QString target = move.to.prefix + name.mid(move.from.prefix.size());
                if (exists(join(move.to.folder, target)))
                    target = nextAttachmentName(move.to, name);
                writeNoteLine(fd, QString::number(at) + QLatin1Char('\t') + name + QLatin1Char('\t') + target);
                os::renameFile(join(move.from.folder, name), join(move.to.folder, target));
                moved.emplace_back(join(move.from.folder, name), join(move.to.folder, target));
            }
            // Without this mark settling would move the place again. If 57's files have meanwhile
            // entered the place 40 left, they would be carried off to 40's new place.
            writeNoteLine(fd, QLatin1Char('=') + QString::number(at));
        }
    } catch (const vb::Error&) {
        ::close(fd);
        // The files go back; one that cannot is left to the note.
        bool allBack = true;
        // Undone in reverse, so that a name taken over by a later move is free again before its
        // former file returns.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it)
            try {
                os::renameFile(it->second, it->first);
            } catch (const vb::Error&) {
                allBack = false;
            }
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
    // A blank base would make QDir look in the current folder.
    if (base.trimmed().isEmpty())
        return;
    const QDir folder(base);
    // The notes begin with a "." and are listed only with QDir::Hidden. An error in one note ends
    // the loop and leaves that note and the following ones for a later call.
    for (const QString& name : folder.entryList({QStringLiteral(".spostamento-*")}, QDir::Files | QDir::Hidden))
        settleNote(base, folder.filePath(name));
}

void removeAttachments(const AttachmentPlace& place, const QStringList& names)
{
    // Names that are not among the document's files now, for example because they are already
    // gone, are passed over without an error.
    for (const QString& name : names)
        if (const std::optional<QString> file = attachedPath(place, name))
            os::kill(*file);
}

QString chooseAttachmentsFolder(const QString& title, const QString& proposed)
{
    // Remembers that the proposed folder was made here, since only then may it be removed again; a
    // folder that was there before is left alone.
    bool made = false;
    if (!QFileInfo::exists(proposed)) {
        try {
            os::mkDir(proposed);
            made = true;
        } catch (const vb::Error&) {
            // The chooser then opens where it can; the user picks a folder.
        }
    }
    const QString chosen = ui::current().chooseFolder(title, proposed);
    // Both paths are cleaned so that a trailing "/" does not make the accepted folder look like
    // another one and get it removed.
    if (made && QDir::cleanPath(chosen) != QDir::cleanPath(proposed)) {
        try {
            os::rmDir(proposed);
        } catch (const vb::Error&) {
            // Something was put into it meanwhile: it stays.
        }
    }
    return chosen;
}

} // namespace incoming
