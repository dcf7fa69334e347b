#pragma once

#include "platform/vb/date.h"

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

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

// Asks the user for the attachments folder, proposing proposed. A proposed
// folder that is not there yet is made (owner-only) for the chooser to open
// on, so that the user can accept it as it stands; unless the user chose it,
// it goes again when it is still empty. The chosen folder, or an empty text
// when the user cancelled.
QString chooseAttachmentsFolder(const QString& title, const QString& proposed);

// The key of the stored document fattId; nothing when there is no such row.
std::optional<AttachmentKey> attachmentKeyOf(long fattId);

// A path part taken from data, safe as one folder or file name: separators,
// the characters a file name cannot hold (\ / : * ? " < > |) and control
// characters become "_", a leading "." becomes "_" (so neither "." nor ".."
// nor a hidden name can come out), and an empty part is "_".
QString safePathPart(const QString& part);

// Where a document's files are: its folder and the start of their names.
// A file is the document's when its name is exactly the prefix, a sequence
// number and, when it has one, "." and an extension holding neither "." nor
// "-" (letter case counts): so "F20110915-45-2011-0.pdf" is a file of
// number "45-2011", never of number "45".
struct AttachmentPlace {
    QString folder;   // absolute, without a final "/"
    QString prefix;   // e.g. "F20110915-123-", or "F20110915-123-id57_"
};

// The place of key's files under the attachments folder base; nothing when
// base is empty or the folder built would not lie inside base.
std::optional<AttachmentPlace> placeOf(const QString& base, const AttachmentKey& key);

// Whether name is the name of one of the place's files (see AttachmentPlace).
bool isAttachmentName(const AttachmentPlace& place, const QString& name);

// A stored document's key.
struct StoredKey {
    long fattId = 0;
    AttachmentKey key;
};

// The places of documents. Documents whose keys give the same place (the
// same supplier, account, type, date and number saved twice) keep their
// files apart: the oldest (lowest FATT_ID) has the place of its key, each
// other one that place with "id", its FATT_ID and "_" added to the prefix.
std::map<long, AttachmentPlace> placesOf(const QString& base, const std::vector<StoredKey>& documents);

// The stored documents whose keys give the same place as key.
std::vector<StoredKey> documentsSharing(const QString& base, const AttachmentKey& key);

// The place of the stored document fattId's files; nothing when there is no
// such row or no place.
std::optional<AttachmentPlace> placeOfDocument(const QString& base, long fattId);

// The names of the files attached, in alphabetical order: the plain files of
// the place's folder whose names are the place's (isAttachmentName).
QStringList attachedFiles(const AttachmentPlace& place);

// The sequence number of the next file: one more than the greatest number
// standing between the prefix and the following "." of the files attached,
// 0 when there is none.
int nextSequence(const AttachmentPlace& place);

// The name of the next attachment of a copy of source: prefix, sequence, "."
// and source's extension (made safe, a "-" in it becoming "_", and cut to 32
// bytes so that the name fits the file system whatever the document's
// number); no extension when source has none.
QString nextAttachmentName(const AttachmentPlace& place, const QString& source);

// The outcome of attaching a file.
enum class AttachResult { Copied, FolderNotCreated, NotCopied, SourceNotReadable };

// source is a file that is there and can be read: a file a chooser gives may
// be gone, be a folder, or be a name typed into the chooser.
bool readableSource(const QString& source);

// Copies source into the place's folder as its next attachment, creating the
// supplier's and the account's folders (owner-only) when they are missing;
// the attachments folder itself must exist. The copy is owner-only (0600),
// never executable, and never replaces a file; it is written beside its
// name and renamed into place whole, and the part copies an interrupted
// attachment of the document left are removed first. A source that is not a
// readable file copies nothing. A copy that fails for the file system raises
// vb::Error.
AttachResult attachFile(const AttachmentPlace& place, const QString& source);

// The path of an attached file named name, checked to be one of the files
// of the place (a name with a separator, or not attached, gives nothing).
std::optional<QString> attachedPath(const AttachmentPlace& place, const QString& name);

// Moves the files of from to the place to, renamed with to's prefix and
// their own sequence and extension, creating to's folders. Either every file
// moves or, after a failure, those already moved go back and vb::Error is
// raised. Nothing happens when the two places are the same.
void moveAttachments(const AttachmentPlace& from, const AttachmentPlace& to);

// A document's files going from one place to another.
struct PlaceMove {
    long fattId = 0;
    AttachmentPlace from;
    AttachmentPlace to;
};

// The moves that follow a write of the stored document fattId whose key was
// before (nothing for a new row): its own files follow its new key, and the
// documents that shared its old or its new place take the places they have
// now (the oldest of them the place of the key). For a deleted row only the
// others move. In the order they can be made in: none lands in a place that
// another has still to leave. Read inside the write's transaction.
std::vector<PlaceMove> movesAfterWrite(const QString& base, long fattId, const std::optional<AttachmentKey>& before);

// A stored document written, with its key as it was before the write.
struct WrittenDocument {
    long fattId = 0;
    std::optional<AttachmentKey> before;
};

// The same for a write of several documents at once (an account's new code
// given to every document of it): each one's files follow its new key, and
// the documents that shared an old or a new place of any of them take the
// places they have now.
std::vector<PlaceMove> movesAfterWrites(const QString& base, const std::vector<WrittenDocument>& written);

// The moves of the files that follow a write, which must agree with the
// database whatever moment the program is killed at. Before moving, the
// moves are written down in the attachments folder base (a hidden,
// owner-only note named after the written document fattId: every move
// planned, then each file's old and new name added before it is renamed,
// and the end of each move); the note goes once the write is committed.
// After a failure the files already moved go back and vb::Error is raised.
// settleMoves, run before the attachments are next used, reads the notes a
// killed or failed write left: where the database holds the new places the
// moves are finished, otherwise undone.
void moveWrittenDown(long fattId, const QString& base, const std::vector<PlaceMove>& moves);
// Only writes the moves down, for settleMoves to make once the write is
// committed.
void noteMoves(long fattId, const QString& base, const std::vector<PlaceMove>& moves);
void forgetMove(long fattId, const QString& base);
void settleMoves(const QString& base);

// Deletes the files of the place named in names that are still attached;
// raises vb::Error on the first that cannot go.
void removeAttachments(const AttachmentPlace& place, const QStringList& names);

} // namespace incoming
