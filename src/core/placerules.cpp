/*
 * Checks whether a place may be saved, and inserts it. The checks return the message of the first
 * refusal, or empty text when there is none: rifiutoLuogo runs rifiutoCodiciLuogo for the codes
 * and the places above, then looks at the name and at keys already taken. inserisciLuogo checks
 * nothing itself, so the refusals have to be asked for before it. Levels are clamped to 0 to 3,
 * where 3 is a town.
 */
#include "core/placerules.h"

#include "core/query.h"
#include "platform/vb/variant.h"

#include <QStringList>
#include <algorithm>

namespace core {

namespace {

const char* const Tabelle[] = {"PAESE", "REGIONE", "PROVINCIA", "COMUNE"};
// A town has no code of its own, so the code arrays stop at level 2 and level 3 is handled apart.
const char* const Codici[] = {"ID_PAESE", "ID_REGIONE", "ID_PROVINCIA"};

// The longest code of each level, a town's name and postal code, as the
// gazetteer's columns hold them.
constexpr int LunghezzaCodice[] = {3, 2, 2};
constexpr int LunghezzaNome = 50;
constexpr int LunghezzaCap = 10;

// The words of the refusals, as the place editor says them.
const char* const SiglaMancante[] = {"Inserire la sigla del Paese.", "Inserire la sigla della Regione.",
                                     "Inserire la sigla della Provincia."};
const char* const NomeMancante[] = {"Inserire il nome del Paese.", "Inserire il nome della Regione.",
                                    "Inserire il nome della Provincia."};
// These texts hold accented letters, so they are read with fromUtf8; as Latin-1 they would come
// out garbled.
const char* const SiglaLunga[] = {"La sigla del Paese non può superare %1 caratteri.",
                                  "La sigla della Regione non può superare %1 caratteri.",
                                  "La sigla della Provincia non può superare %1 caratteri."};
const char* const Assente[] = {"Il Paese %1 non è presente.", "La Regione %1 non è presente.",
                               "La Provincia %1 non è presente."};

QString codice(const Comune& place, int i)
{
    return i == 0 ? place.paese : i == 1 ? place.regione : place.provincia;
}

// " WHERE ..." naming the country, region or province of level n by its
// codes down to its own.
QString chiave(int n)
{
    QStringList parts;
    for (int i = 0; i <= n; ++i)
        parts << QLatin1String(Codici[i]) + QStringLiteral("=?");
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// One value for each ? of chiave(n), in the same order: level 1 gives country, then region.
std::vector<vb::Variant> codici(const Comune& place, int n)
{
    std::vector<vb::Variant> values;
    for (int i = 0; i <= n; ++i)
        values.emplace_back(codice(place, i));
    return values;
}

} // namespace

QString rifiutoCodiciLuogo(const Comune& place, int livello, Sopra sopra)
{
    const int n = std::clamp(livello, 0, 3);
    // For a town the loop ends at the province, the last of the three codes above it.
    const int ultimo = std::min(n, 2);
    for (int i = 0; i <= ultimo; ++i) {
        if (codice(place, i).isEmpty()) {
            // Abroad, a region or province above the place may be none.
            if (sopra == Sopra::Estero && i > 0 && i < n)
                continue;
            return QString::fromUtf8(SiglaMancante[i]);
        }
        if (codice(place, i).size() > LunghezzaCodice[i])
            return QString::fromUtf8(SiglaLunga[i]).arg(LunghezzaCodice[i]);
        // Only a code skipped by the abroad exemption can be empty here: a town with a province
        // but no region is refused, asking for the region, while one with neither passes. The
        // lookups below thus never seek a province under an empty region.
        if (i > 0 && codice(place, i - 1).isEmpty())
            return QString::fromUtf8(SiglaMancante[i - 1]);
    }
    if (n == 3) {
        if (place.nome.isEmpty())
            return QStringLiteral("Inserire il nome del Comune.");
        if (place.nome.size() > LunghezzaNome)
            return QStringLiteral("Il nome del Comune non può superare %1 caratteri.").arg(LunghezzaNome);
    }
    // Every place above is stored: a place never hangs under a code no place
    // has. An empty region or province (abroad) is none.
    for (int i = 0; i < n; ++i)
        if (!codice(place, i).isEmpty() && !luogoPresente(place, i))
            return QString::fromUtf8(Assente[i]).arg(codice(place, i));
    return {};
}

QString rifiutoLuogo(const Comune& place, int livello, const QString& nome, const std::optional<Comune>& prima,
                     Sopra sopra)
{
    const int n = std::clamp(livello, 0, 3);
    // Comes first so that the count below runs on codes that are filled in and within their
    // lengths.
    if (const QString refusal = rifiutoCodiciLuogo(place, n, sopra); !refusal.isEmpty())
        return refusal;
    bool taken = false;
    bool same = false;
    if (n == 3) {
        if (place.cap.isEmpty())
            return QStringLiteral("Inserire il Cap del comune.");
        if (place.cap.size() > LunghezzaCap)
            return QStringLiteral("Il Cap del Comune non può superare %1 caratteri.").arg(LunghezzaCap);
        // A town's name and postal code are its own in the whole gazetteer.
        taken = !comuniConNomeECap(place.nome, place.cap).isEmpty();
        // An edit that leaves name and postal code as in prima finds its own row, which is no
        // duplicate. Without prima, a new town, every match is one.
        same = prima && place.nome == prima->nome && place.cap == prima->cap;
    } else {
        if (nome.isEmpty())
            return QString::fromUtf8(NomeMancante[n]);
        if (nome.size() > LunghezzaNome)
            return QStringLiteral("Il nome non può superare %1 caratteri.").arg(LunghezzaNome);
        // For n = 1 this counts the rows of REGIONE with that country and region, so the same
        // region code under another country is no clash.
        taken = valueBound(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(Tabelle[n]) + chiave(n), codici(place, n))
                    .toLong()
                > 0;
        same = prima && codice(place, n) == codice(*prima, n);
    }
    if (taken && !same)
        return QStringLiteral("La sigla immessa è già esistente. Impossibile salvarla.");
    return {};
}

void inserisciLuogo(const Comune& place, int livello, const QString& nome, const SegniComune& segni)
{
    const int n = std::clamp(livello, 0, 3);
    if (n == 3) {
        // A town's name comes from place.nome; the nome parameter serves the other levels, and
        // segni is used only here.
        executeBound(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP, CAPOLUOGOPROVINCIA, "
                                    "CAPOLUOGOREGIONE, CAPITALE, CITTASTATO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     std::vector<vb::Variant>{place.paese, place.regione, place.provincia, place.nome, place.cap,
                                              segni.capoluogoProvincia, segni.capoluogoRegione, segni.capitale,
                                              segni.cittaStato});
        return;
    }
    QStringList fields;
    for (int i = 0; i <= n; ++i)
        fields << QLatin1String(Codici[i]);
    fields << QStringLiteral("NOME");
    std::vector<vb::Variant> values = codici(place, n);
    values.emplace_back(nome);
    // For n = 1: INSERT INTO REGIONE (ID_PAESE, ID_REGIONE, NOME) VALUES (?, ?, ?). The marks are
    // counted from values, which must stay in the order of fields.
    executeBound(QStringLiteral("INSERT INTO ") + QLatin1String(Tabelle[n]) + QStringLiteral(" (")
                     + fields.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                     + QStringList(int(values.size()), QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'),
                 values);
}

} // namespace core
