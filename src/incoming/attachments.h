#pragma once

#include "platform/vb/date.h"

#include <QString>
#include <QStringList>
#include <optional>

// The files attached to incoming documents. No table lists them: they are
// copies kept in the attachments folder, one folder per supplier code and
// account (attachments folder/ALIAS/CONTO_ID), each named after its document
// (type letter, date as yyyyMMdd, "-", number, "-", a sequence number, the
// extension of the attached file).
//
// Every part of those paths comes from data (a supplier's code, an account, a
// number typed by the user), so each is made safe before it is used, and the
// path built is checked to lie inside the attachments folder. Copies are
// owner-only and never executable; they are opened with the desktop, never
// run.
namespace incoming {

// What places a document's files: the values of its DOC_ENTRATA row.
struct AttachmentKey {
    QString tipo;    // TIPO, one letter
    QString conto;   // CONTO_ID
    QString alias;   // the supplier's code, ALIAS
    QString numero;  // FATT_NUM, free text
    vb::Date data;   // DATA_FATT

    bool operator==(const AttachmentKey&) const = default;
};

// The key of the stored document fattId; nothing when there is no such row.
std::optional<AttachmentKey> attachmentKeyOf(long fattId);

// A path part taken from data, safe as one folder or file name: separators,
// the characters a file name cannot hold (\ / : * ? " < > |) and control
// characters become "_", a leading "." becomes "_" (so neither "." nor ".."
// nor a hidden name can come out), and an empty part is "_".
QString safePathPart(const QString& part);

// Where a document's files are: its folder and the start of their names.
struct AttachmentPlace {
    QString folder;   // absolute, without a final "/"
    QString prefix;   // e.g. "F20110915-123-"
};

// The place of key's files under the attachments folder base; nothing when
// base is empty or the folder built would not lie inside base.
std::optional<AttachmentPlace> placeOf(const QString& base, const AttachmentKey& key);

// The names of the files attached, in alphabetical order: the plain files of
// the place's folder whose names begin with its prefix (letter case ignored).
QStringList attachedFiles(const AttachmentPlace& place);

// The sequence number of the next file: one more than the greatest number
// standing between the prefix and the following "." of the files attached,
// 0 when there is none; names whose remainder is not a number do not count.
int nextSequence(const AttachmentPlace& place);

// The name of the next attachment of a copy of source: prefix, sequence, "."
// and source's extension (made safe); no extension when source has none.
QString nextAttachmentName(const AttachmentPlace& place, const QString& source);

// The outcome of attaching a file.
enum class AttachResult { Copied, FolderNotCreated, NotCopied };

// Copies source into the place's folder as its next attachment, creating the
// supplier's and the account's folders (owner-only) when they are missing;
// the attachments folder itself must exist. The copy is owner-only (0600),
// never executable, and never replaces a file; it is written beside its
// name and renamed into place whole, and the part copies an interrupted
// attachment of the document left are removed first. A copy that fails for
// the file system raises vb::Error.
AttachResult attachFile(const AttachmentPlace& place, const QString& source);

// The path of an attached file named name, checked to be one of the files
// of the place (a name with a separator, or not attached, gives nothing).
std::optional<QString> attachedPath(const AttachmentPlace& place, const QString& name);

// Moves the files of from to the place to, renamed with to's prefix and
// their own sequence and extension, creating to's folders. Either every file
// moves or, after a failure, those already moved go back and vb::Error is
// raised. Nothing happens when the two places are the same.
void moveAttachments(const AttachmentPlace& from, const AttachmentPlace& to);

// The move of a stored document's files that follows a save changing its
// key, which must agree with the database whatever moment the program is
// killed at. Before moving, the move is written down in the attachments
// folder base (a hidden, owner-only note per document, each file's old and
// new name added before it is renamed); the note goes once the save is
// committed. settleMoves, run before the attachments are next used, reads
// the notes a killed or failed save left: where the database holds the new
// key the move is finished, otherwise undone.
void moveWrittenDown(long fattId, const QString& base, const AttachmentPlace& from, const AttachmentPlace& to);
void forgetMove(long fattId, const QString& base);
void settleMoves(const QString& base);

// Deletes the files attached; raises vb::Error on the first that cannot go.
void removeAttachments(const AttachmentPlace& place);

} // namespace incoming
