#include "core/documentwrites.h"

#include "core/datachanges.h"
#include "core/documentlists.h"
#include "core/paymentstate.h"
#include "core/transactionscope.h"

#include <QList>
#include <vector>

namespace core::documentwrites {

namespace {

struct Noted {
    DocumentRef document;
    // Its instalments were written: its payment state follows.
    bool instalments = false;
};

std::vector<Noted> noted;
// While the documents noted are followed, the writes that follow them name
// nothing new.
bool following = false;

const QString Instalments = QStringLiteral("PAGAMENTI");
const QString Links = QStringLiteral("DOCTODOC");

void note(const DocumentRef& document, bool instalments)
{
    if (document.id < 1)
        return;
    for (Noted& n : noted)
        if (n.document == document) {
            n.instalments = n.instalments || instalments;
            return;
        }
    noted.push_back({document, instalments});
}

// The document an instalment's FATT_ID and MOV_CASSA name; id 0 for a
// movement of neither kind.
DocumentRef documentOfInstalment(const std::vector<vb::Variant>& values)
{
    if (values.size() < 2 || values[0].isNull() || values[1].isNull())
        return {};
    const QString movimento = values[1].toString();
    if (movimento.compare(QLatin1String("E"), Qt::CaseInsensitive) != 0
        && movimento.compare(QLatin1String("U"), Qt::CaseInsensitive) != 0)
        return {};
    return ModPagamenti::documentOf(values[0].toLong(), ModPagamenti::movCassaOf(movimento));
}

} // namespace

ado::WatchedColumns watchedColumns()
{
    return {{Instalments, {QStringLiteral("FATT_ID"), QStringLiteral("MOV_CASSA")}},
            {Links, {QStringLiteral("DOC_ID1"), QStringLiteral("DOC_ID2")}}};
}

void noteWrite(const ado::Write& write, const ado::WrittenValues& values)
{
    if (following)
        return;
    if (write.table.compare(Instalments, Qt::CaseInsensitive) == 0) {
        for (const std::vector<vb::Variant>* row : {&values.before, &values.after})
            note(documentOfInstalment(*row), true);
        return;
    }
    // A link made or removed; a link's other columns are copies that no
    // window shows.
    if (write.table.compare(Links, Qt::CaseInsensitive) == 0 && write.kind != ado::WriteKind::Update) {
        for (const std::vector<vb::Variant>* row : {&values.before, &values.after})
            for (const vb::Variant& id : *row)
                if (!id.isNull())
                    note(DocumentRef{QStringLiteral("U"), id.toLong()}, false);
    }
}

bool follow()
{
    if (following || noted.empty())
        return true;
    const std::vector<Noted> documents = std::move(noted);
    noted.clear();
    following = true;
    bool done = true;
    try {
        for (const Noted& n : documents) {
            if (!n.instalments)
                continue;
            const ModPagamenti::MovCassa movement = n.document.movimento == QLatin1String("U")
                                                        ? ModPagamenti::MovCassa::Entrate
                                                        : ModPagamenti::MovCassa::Uscite;
            if (!ModPagamenti::AggiornaStatoPag(n.document.id, movement)) {
                done = false;
                break;
            }
        }
    } catch (...) {
        following = false;
        throw;
    }
    following = false;
    if (!done)
        return false;
    // A document gone with the change is no longer shown anywhere: its
    // windows follow the change that removed it.
    QList<DocumentRef> named;
    for (const Noted& n : documents)
        if (storedDocument(n.document))
            named.append(n.document);
    if (!named.isEmpty())
        afterCommit([named] { changeDone(DataChange::links(named, QStringLiteral("Stato pagamenti"))); });
    return true;
}

Following::Following() : was_(following)
{
    following = true;
}

Following::~Following()
{
    following = was_;
}

std::size_t mark()
{
    return noted.size();
}

void forgetSince(std::size_t mark)
{
    if (mark < noted.size())
        noted.resize(mark);
}

void reset()
{
    noted.clear();
    following = false;
}

} // namespace core::documentwrites
